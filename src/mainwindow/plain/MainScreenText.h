// The texts the main window shows: SU limit, offset and physical limit texts, the computed and
// baseline risk panels, the panel headings, the MTE captions of the two entry modes (error
// limits or uncertainty), and which computed-risk labels are enabled. Plain functions of the
// analysis state, so that the refresh and the entry handlers write the same texts and tests can
// check them directly.
#pragma once

#include "engine/AnalysisState.h"

#include <string>

namespace vx {

// A value formatted with a mask, one blank and a units text ("10.0000 V"; "10.0000 " when the
// units text is empty). Throws std::domain_error for a value that is not finite, so that a
// caller that skips failing steps never shows "NaN".
std::string ValueWithUnits(double value, const std::string& mask, const std::string& units);

// The number text alone, with the same check.
std::string FormatFinite(double value, const std::string& mask);

// A % in-tolerance as its boxes and the data summary show it: with the decimals of its mask, at
// least four (decimals::PctInTol), so a typed zero stays.
std::string PctInTolText(double value, const std::string& format);

// A % in-tolerance as the printed report shows it (decimals::PctInTolPrinted): 95, 95.45, or
// with every decimal typed past the fourth (93.100030); no group separator.
std::string PctInTolPrintedText(double value, const std::string& format);

// Limit text of a side: the absolute limit with its own mask and the nominal value's units.
std::string UpperLimitText(const AnalysisState& s);
std::string LowerLimitText(const AnalysisState& s);

// Offset text of a side: the offset from the nominal value in the offset units, with the
// decimals decimals::SUOffset gives it.
std::string UpperOffsetText(const AnalysisState& s);
std::string LowerOffsetText(const AnalysisState& s);
// The number of that text alone.
std::string UpperOffsetNumber(const AnalysisState& s);
std::string LowerOffsetNumber(const AnalysisState& s);

// The MTE error limit (the expanded uncertainty in the uncertainty mode) as MTEOffsetBox shows
// it: in the MTE offset units, with the decimals of MTETotalFormat less MTEUnitsExponent
// (decimals::MTETotal).
std::string MTETotalNumber(const AnalysisState& s);
// The MTE standard uncertainty as MTEFixedOffsetBox shows it in the uncertainty mode: in the MTE
// offset units, with the decimals of MTEStandardUncertaintyFormat less MTEUnitsExponent.
std::string MTEStandardNumber(const AnalysisState& s);

// The physical limit with its mask and the nominal value's units.
std::string PhysicalLimitText(const AnalysisState& s);

// The caption over a limit box, naming what the box holds: "Upper Tolerance Limit" (an
// absolute value) while limits are displayed (ShowLimitsNotOffsets 0, the "Limits" option),
// "Upper Tolerance" (an offset from the nominal) while offsets are (any other value, the
// "Tolerances" option).
std::string UpperSideCaption(int showLimitsNotOffsets);
std::string LowerSideCaption(int showLimitsNotOffsets);
// The box text that goes with that caption: the limit text or the offset text of the side.
std::string UpperSideText(const AnalysisState& s);
std::string LowerSideText(const AnalysisState& s);
// The figure such a box stands for, kept beside its text: the absolute limit, or the offset
// times SUOffsetScale.
double UpperSideValue(const AnalysisState& s);
double LowerSideValue(const AnalysisState& s);

// Display mask of a risk held in "ppm" ("##0.0") or in "%" ("##0.0000").
std::string RiskDisplayFormat(const std::string& units);

// The computed false accept risk text: " < 1" for a ppm value below 1 that is not 0, else the
// value with its display mask. The false reject risk text: " < 1" for any ppm value below 1,
// 0 included.
std::string ComputedFalseAcceptText(double risk, const std::string& units);
std::string ComputedFalseRejectText(double risk, const std::string& units);

// The panel headings, which name the false accept convention (0 consumer, else producer).
std::string BaselineHeading(int falseAcceptConvention);
std::string ComputedHeading(int falseAcceptConvention);

// Enabled state of the computed-risk labels: while the equivalent accuracy ratio is computed,
// the label of the risk that is not its basis is greyed.
struct RiskLabelStates {
    bool falseAccept = true;
    bool falseReject = true;
    bool equivalentRatio = true;
};
RiskLabelStates ComputedRiskLabelStates(bool eqRatioCompute, bool eqRatioBasisFalseAccept);

// The captions over the four MTE boxes and the two signs between them, by MTESpecMode (0 error
// limits, any other value uncertainty).
struct MTECaptions {
    std::string limit;      // pnl_MTELimit
    std::string fixed;      // pnl_MTEFixed
    std::string pctReading; // pnl_PctReading
    std::string pctInTol;   // LbL_MTEPctInTol
    std::string equals;     // Lbl_Equals
    std::string plus;       // Lbl_Plus
};
MTECaptions MTECaptionsForMode(int mteSpecMode);

// A value rounded to a whole number, a half going to the even neighbour (12.5 gives 12, 13.5
// gives 14).
double RoundHalfEven(double value);

} // namespace vx
