// The measuring parameter given by an uncertainty on the tolerance offset worksheet: the
// coverage rule that ties the confidence level p, the coverage factor k and the degrees of
// freedom together, the four conversions that keep the expanded uncertainty U and the standard
// uncertainty u consistent with them (U = k u), and the re-expression of the two uncertainty
// texts when the display switches between mode units and tolerance units.
//
// In uncertainty mode the MTE row's boxes mean: MTEFixedBox the degrees of freedom, MTEPctBox
// k, txt_PctInTol(1) p in %, MTEOffsetBox U, txt_MTEBiasUncertainty u. Each conversion reads
// the texts it needs, stores into the analysis state and returns the texts the window writes
// (nullopt: the box keeps its text). k and p follow the coverage rule of the main window's
// entries (CoverageFactorRule, ConfidenceFromCoverage); a value that comes out not finite
// changes nothing further.
#pragma once

#include "engine/AnalysisState.h"
#include "offsets/plain/OffsetArithmetic.h"

#include <optional>
#include <string>

namespace vx::offsets {

// A box's number as the window reads it (the figure it was shown with while it still shows that
// text, else the number typed: GetControlValue) beside its text, whose decimals give masks.
struct ShownNumber {
    double value = 0;
    std::string text;
};

// MTECoverageFactor from MTEPctBox and MTEDegreesOfFreedom (the number MTEFixedBox holds); for
// k > 0 the confidence p into MTEPctInTol and its mask (typed decimals of k less 2, at least 2,
// more for four significant digits) into MTEPctInTolFormat; returns the text of txt_PctInTol(1)
// (showing MTEPctInTol).
std::optional<std::string> ComputeConfidenceFromCoverage(AnalysisState& s,
                                                         const ShownNumber& coverage,
                                                         double degreesOfFreedom);

// The mask of a coverage factor derived from a confidence level: the decimals typed in the
// confidence text plus 2, more for four significant digits (decimals::Derived).
std::string CoverageFactorMask(double k, const std::string& confidenceText);

// For MTEPctInTol > 0, MTECoverageFactor by the coverage rule; returns the text of MTEPctBox
// (CoverageFactorMask), which shows MTECoverageFactor.
std::optional<std::string> ComputeCoverageFactor(AnalysisState& s,
                                                 const std::string& confidenceText);

// The expanded uncertainty as the fixed part of a tolerance limit, when the measuring parameter
// given by an uncertainty is given by tolerances again: U in the MTE offset units (the fixed part
// is typed in them), shown with the decimals of U's text shifted by the power of ten between the
// units U is shown in and the MTE units, trailing zeros dropped.
struct FixedPartText {
    std::string text;
    double value = 0;
};
FixedPartText FixedPartFromExpanded(const AnalysisState& s, const UnitsView& units,
                                    const ShownNumber& expanded);

// A derived U or u as a box shows it: the decimals of the text it is derived from (fromText, the
// other's), more for four significant digits, a blank and the units.
std::string DerivedUncertaintyText(double shown, const std::string& fromText,
                                   const std::string& unitsText);

struct UncertaintyText {
    std::optional<std::string> text; // the box to write
    double shownValue = 0;           // the figure it shows, in the units shown
    int displayExponent = 0;         // MTEOffsetDisplayExponent
};

// MTEStandardUncertainty from the u box (its number in the units shown), then U = k u (k derived
// from p when it is not positive; nothing more when p is not positive either); returns
// MTEOffsetBox's text, with the decimals of u's text (more for four significant digits of U),
// and the U it shows.
UncertaintyText ExpandedFromStandardUncertainty(AnalysisState& s, const UnitsView& units,
                                                const ShownNumber& standard);

// The reverse: U from MTEOffsetBox, u = U / k stored; returns txt_MTEBiasUncertainty's text (the
// decimals of U, more for four significant digits of u), the u it shows and the distribution
// caption ("Student's t" for MTESpecMode 1 with nu > 0, else "Normal"), all unset when k and p
// are not positive.
struct StandardUncertaintyText : UncertaintyText {
    std::optional<std::string> distribution; // pnl_Distribution(1)
};
StandardUncertaintyText StandardFromExpandedUncertainty(AnalysisState& s, const UnitsView& units,
                                                        const ShownNumber& expanded);

// MTEOffsetDisplayExponent of the two uncertainty boxes: MTEMaskExponent of the MTE unit factor
// (a factor of 0 counts as 1) while they show tolerance units, else 0.
int UncertaintyDisplayExponent(const AnalysisState& s, const UnitsView& units);

// The distribution caption of the MTE: "Student's t" or "Normal".
std::string MTEDistributionCaption(const AnalysisState& s);

// The numbers of MTEOffsetBox and txt_MTEBiasUncertainty re-expressed in the display units now
// chosen (units.toleranceUnits), with the exponent of the MTE unit factor (0 without an area or
// with "ppm" mode units, PpmUnitsExponent of the mode for "ppm" MTE units, else log10 f cut
// toward zero when negative): the texts and the figures they show. The one typed last
// (MTEStandardUncertaintyEntered) keeps its digits: its decimals shifted by the exponent, and for
// "ppm" of the nominal every digit of its amount in the nominal's units (0.25 ppm of 5 MHz is
// 0.00000125 MHz, and back 0.25 ppm: decimals::PpmInNominalUnits, PpmOfNominalUnits); the other
// is derived from it as the units shown derive it (DerivedUncertaintyText). Taken in the tolerance
// units, these are the figures whose decimals the MTE masks count, whatever the display.
struct DisplayUnitsTexts {
    std::string expanded;
    std::string standard;
    int displayExponent = 0;
    double expandedValue = 0;
    double standardValue = 0;
};
DisplayUnitsTexts ConvertMTEDisplayUnits(const AnalysisState& s, const UnitsView& units,
                                         const ShownNumber& expanded, const ShownNumber& standard);

} // namespace vx::offsets
