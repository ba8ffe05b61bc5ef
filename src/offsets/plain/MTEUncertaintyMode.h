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

// MTECoverageFactor from MTEPctBox and MTEDegreesOfFreedom from MTEFixedBox; for k > 0 the
// confidence p into MTEPctInTol and its mask (typed decimals of k less 2, at least 2) into
// MTEPctInTolFormat; returns the text of txt_PctInTol(1).
std::optional<std::string> ComputeConfidenceFromCoverage(AnalysisState& s,
                                                         const std::string& coverageText,
                                                         const std::string& dofText);

// For MTEPctInTol > 0, MTECoverageFactor by the coverage rule; returns the text of MTEPctBox
// (decimals typed in the confidence text plus 2).
std::optional<std::string> ComputeCoverageFactor(AnalysisState& s,
                                                 const std::string& confidenceText);

struct UncertaintyText {
    std::optional<std::string> text; // the box to write
    int displayExponent = 0;         // MTEOffsetDisplayExponent
};

// MTEStandardUncertainty from the u text (in mode units), then U = k u (k derived from p when
// it is not positive; nothing more when p is not positive either); returns MTEOffsetBox's text.
UncertaintyText ExpandedFromStandardUncertainty(AnalysisState& s, const UnitsView& units,
                                                const std::string& standardText);

// The reverse: U from MTEOffsetBox's text, u = U / k stored; returns txt_MTEBiasUncertainty's
// text and the distribution caption ("Student's t" for MTESpecMode 1 with nu > 0, else
// "Normal"), both unset when k and p are not positive.
struct StandardUncertaintyText : UncertaintyText {
    std::optional<std::string> distribution; // pnl_Distribution(1)
};
StandardUncertaintyText StandardFromExpandedUncertainty(AnalysisState& s, const UnitsView& units,
                                                        const std::string& expandedText);

// MTEOffsetDisplayExponent of the two uncertainty boxes: the power of ten of the MTE unit
// factor (rounded half to even; a factor of 0 counts as 1) while they show tolerance units,
// else 0.
int UncertaintyDisplayExponent(const AnalysisState& s, const UnitsView& units);

// The distribution caption of the MTE: "Student's t" or "Normal".
std::string MTEDistributionCaption(const AnalysisState& s);

// The texts of MTEOffsetBox and txt_MTEBiasUncertainty re-expressed in the display units now
// chosen (units.toleranceUnits), with the exponent of the MTE unit factor (0 without an area or
// with "ppm" mode units, 6 for "ppm" MTE units, else log10 f cut toward zero when negative).
struct DisplayUnitsTexts {
    std::string expanded;
    std::string standard;
    int displayExponent = 0;
};
DisplayUnitsTexts ConvertMTEDisplayUnits(const AnalysisState& s, const UnitsView& units,
                                         const std::string& expandedText,
                                         const std::string& standardText);

} // namespace vx::offsets
