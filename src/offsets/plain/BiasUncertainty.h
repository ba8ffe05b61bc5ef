// The bias uncertainties of the tolerance offset worksheet: the check that no fixed or % of
// reading part is negative, and the two computations that store what the worksheet shows
// (offsets, limit, units) and let the engine derive the SU or MTE statistics, returning the
// texts of the bias uncertainty box and the distribution caption.
#pragma once

#include "engine/AnalysisState.h"
#include "offsets/plain/OffsetArithmetic.h"

#include <optional>
#include <string>

namespace vx::offsets {

// The numbers the six part boxes hold (the figure a box was shown with, or the number typed; 0
// for an empty box).
struct PartEntries {
    double SUUpperFixedBox = 0;
    double SULowerFixedBox = 0;
    double MTEFixedBox = 0;
    double SUUpperPctBox = 0;
    double SULowerPctBox = 0;
    double MTEPctBox = 0;
};

// Clears OperationFailed; then, in order, SUUpperFixedBox, SULowerFixedBox (only while
// ToleranceTwoSided), MTEFixedBox, SUUpperPctBox, SULowerPctBox, MTEPctBox must not be
// negative. The first that is shows "Must be greater than or equal to zero." / "Try again."
// (critical icon) titled with the entry's name, sets OperationFailed and is returned by name
// for the window to focus; nullopt when all pass.
std::optional<std::string> ValidateOffsetEntries(AnalysisState& s, const PartEntries& entries);

// What a bias computation leaves for the window: the box to focus after a refused entry, and
// the bias uncertainty text and distribution caption after a success (both unset otherwise:
// the window keeps what it showed).
struct BiasResult {
    std::optional<std::string> focus;
    std::optional<std::string> biasText;
    double biasFigure = 0; // the number biasText shows, in the units shown
    std::optional<std::string> distribution;
};

// The result boxes of the SU offsets as shown.
struct SUOffsetTexts {
    ShownOffset upper; // SUUpperOffsetBox
    ShownOffset lower; // SULowerOffsetBox
};

// Validates the entries and SUPctInTol > 0 (no message); stores OffsetsInUse, ModeUnits,
// MeasurementArea, MTENominal, SUOffsetUnits and the SU offsets the boxes show by sidedness (in
// mode units, the computed values while the boxes show them); derives the SU statistics ("SU"
// scope, InputsChanged cleared); shows SUBiasStdDev with the offset box's decimals, at least 4
// and more for four significant digits (decimals::Derived), one blank and the units. No pass of
// the event loop: the leave of an entry runs this under a command, which reads the boxes next.
BiasResult ComputeSUBiasUncertainty(AnalysisState& s, const UnitsView& units, Sidedness sidedness,
                                    const PartEntries& entries, const SUOffsetTexts& offsets);

// The MTE counterpart: validates, MTEPctInTol > 0; stores OffsetsInUse, MeasurementArea,
// ModeUnits, MTENominal, MTEOffsetUnits, both scales (ComputeOffsetScales, 1 without an area),
// MTETotalErrorLimit from MTEOffsetBox (its computed value while it shows it) and MTETotalFormat
// (totalFormat: the mask of the limit's figure in the MTE units, which the window takes as OK
// does, never from the decimals the nominal's units show); derives the MTE statistics; shows
// MTEStandardUncertainty.
BiasResult ComputeMTEBiasUncertainty(AnalysisState& s, const UnitsView& units,
                                     const PartEntries& entries, const ShownOffset& mteOffset,
                                     const std::string& totalFormat);

// The SU distribution as the worksheet names it: "Lognormal" for the engine's "LogNormal" (any
// case), else the engine's name.
std::string SUDistributionCaption(const AnalysisState& s);

} // namespace vx::offsets
