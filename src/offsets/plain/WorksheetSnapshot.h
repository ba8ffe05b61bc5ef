// What the tolerance offset worksheet may change in the analysis state, copied when the window
// has filled itself so that Cancel can put it back, and the comparison with that copy that
// tells Cancel and OK whether anything changed.
#pragma once

#include "engine/AnalysisState.h"

#include <string>

namespace vx::offsets {

// The copy of what the worksheet may change (the uncertainty worksheet has a record of the same
// name in vx::uncertainty): taken before the opening changes anything, it is what Cancel gives
// back, so a Cancel changes no value, format or text; taken again once the window has filled
// itself, it is what the change detection compares with. The % in-tolerance values are kept at full
// precision, so a restore gives back 95.3 exactly; the physical limit flags are kept because the
// worksheet writes them while editing and later derivations read them.
struct WorksheetSnapshot {
    std::string MTEOffsetUnits;
    double MTETotalErrorLimit = 0;
    double MTEUpperLimit = 0;
    double MTELowerLimit = 0;
    double MTEFixedErrorLimit = 0;
    double TestUncertainty = 0;
    double MTEStandardUncertainty = 0;
    double MTEPctOfReading = 0;
    double MTEPctInTol = 0;
    std::string MTEPctInTolFormat;
    double MTEOffsetScale = 0;
    double MTEDegreesOfFreedom = 0;
    std::string SUOffsetUnits;
    double SUPctInTol = 0;
    std::string SUPctInTolFormat;
    double SUUpperOffset = 0;
    double SULowerOffset = 0;
    double SUUpperLimit = 0;
    double SULowerLimit = 0;
    std::string UpperLimitFormat;
    std::string LowerLimitFormat;
    double SUUpperFixedOffset = 0;
    double SULowerFixedOffset = 0;
    std::string SUUpperFixedFormat;
    std::string SULowerFixedFormat;
    double SUUpperPctOfReading = 0;
    double SULowerPctOfReading = 0;
    std::string SUUpperPctFormat;
    std::string SULowerPctFormat;
    double SUPhysLimit = 0;
    std::string PhysicalLimitFormat;
    double SUOffsetScale = 0;
    double SUBiasStdDev = 0;
    double SUMode = 0;
    std::string SUModeFormat;
    std::string ModeUnits;
    std::string MeasurementArea;
    bool OffsetDisplayToleranceUnits = false;
    bool ToleranceTwoSided = false;
    bool ToleranceSingleUpper = false;
    bool ToleranceSingleLower = false;
    bool SymmetricTolerances = false;
    double MTECoverageFactor = 0;
    bool MTECoverageFactorEntered = false;
    bool MTEStandardUncertaintyEntered = false;
    int MTESpecMode = 0;
    bool PhysLimitRequired = false;
    bool PhysLimitEntered = false;
    // Written by the entries and the load, put back by Cancel, never compared.
    std::string MTETotalFormat;
    std::string MTEFixedFormat;
    std::string MTEPctOfReadingFormat;
    std::string MTEStandardUncertaintyFormat;
    double MTENominal = 0;
    int ModeDecimals = 0;
    int SUUnitsExponent = 0;
    int MTEUnitsExponent = 0;
    std::string SUUpperOffsetText;
    std::string SULowerOffsetText;
    std::string SUUpperFixedText;
    std::string SULowerFixedText;
    std::string SUUpperPctText;
    std::string SULowerPctText;
    std::string MTEOffsetText;
    std::string MTEFixedCompareText;
    std::string MTEFixedText;
    bool DataChanged = false;

    bool operator==(const WorksheetSnapshot&) const = default;
};

WorksheetSnapshot SnapshotState(const AnalysisState& s);

// Puts every value back, then clears OffsetsInUse; DataChanged is written last.
void RestoreState(const WorksheetSnapshot& snapshot, AnalysisState& s);

// Whether any compared value differs from the snapshot: numbers exactly, texts exactly, the two
// % in-tolerance values in single precision, MTEStandardUncertainty only beyond 10^-n (n the
// decimals of MTEStandardUncertaintyFormat). SUMode, the limit masks and SymmetricTolerances
// are not compared. A changed SUBiasStdDev raises GuardbandsChanged; a changed TestUncertainty
// or MTEStandardUncertainty raises GuardbandsChanged and ResultsStale. Nothing is cleared.
bool DetectChanges(AnalysisState& s, const WorksheetSnapshot& snapshot);

} // namespace vx::offsets
