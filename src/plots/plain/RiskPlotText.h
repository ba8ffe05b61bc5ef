// The decision risk plot window's texts that depend on the swept variable (RiskPlotVariable):
// its titles, the header's suffix and the uncertainty texts.
#pragma once

#include "engine/AnalysisState.h"
#include "frame/plain/NumberFormat.h"

#include <string>

namespace vx {

struct RiskPlotTitles {
    std::string longTitle;   // header and the chart's horizontal axis
    std::string shortTitle;  // window caption, after "Risk vs. "
    std::string pointsTitle; // range header, after "  Plot "
    std::string suffix;      // header after the curve option's prefix
};

// The titles of the variable ("MTEPctInTol" reads MTESpecMode); all empty for a variable
// that no opener sets.
RiskPlotTitles RiskPlotTitlesFor(const std::string& variable, int mteSpecMode);

// The header's prefix for the curve option: "Decision Risk ", "False Accept Risk ", "False
// Reject Risk ".
const char* RiskHeaderPrefix(int curveOption); // 0 both, 1 false accept, 2 false reject

// " (Consumer Option)" for the consumer's convention (0), else " (Producer Option)".
std::string ConventionSuffix(int falseAcceptConvention);

// The title of the chart's horizontal axis for the stored curve: longTitle (the variable's),
// or for x values that are uncertainties (RiskPlotXIsUncertainty) "Subject Parameter Standard
// Uncertainty" or "Measuring Parameter Standard Uncertainty" with the parameter's display units
// in brackets.
std::string RiskPlotXTitle(const AnalysisState& s, const std::string& longTitle);

// An x value as Copy Data writes it: with "#.##0" (no digit before the separator below 1), or
// "0.000" for an uncertainty (a leading zero), and, where three decimals would round it, with
// the decimals that show the value itself (decimals::Within), so that the risks beside it are the
// risks at the value written.
std::string RiskPlotXText(double x, bool uncertainty, NumberSeparators seps);
// The decimals RiskPlotXText writes x with: three, or those that show the value itself.
int RiskPlotXDecimals(double x);

// The resolution of a computed risk, in percent: the risk integrals agree with an independent
// rule to about 1e-14 absolute (engine/RiskIntegration.h), and a false reject risk is the
// difference of two probabilities near 1, whose last bits are rounding. A risk holds its digits
// down to this place and no further; a smaller one holds none.
inline constexpr double kRiskResolutionPercent = 1e-12;
// How Copy Data writes a risk below that resolution.
inline constexpr const char* kBelowRiskResolutionText = "< 1E-12";
// The most significant digits Copy Data writes of a risk.
inline constexpr int kRiskCopyDigits = 7;

// A risk in percent as Copy Data writes it: its general text (GeneralNumberText) with the
// significant digits it holds (decimals::Resolved), kRiskCopyDigits at most and none past
// kRiskResolutionPercent (1.137644E-12 is written 1E-12, 0.71286127 as 0.7128613); a risk below the
// resolution, one computed as 0 included, kBelowRiskResolutionText.
std::string RiskPlotRiskText(double percent, NumberSeparators seps);

// The Copy Data text of the stored curve (RiskPlotPointCount points; empty when there are
// none): the column heads (an uncertainty column headed "SU Standard Uncertainty" or "MTE
// Standard Uncertainty" with its units in brackets), one line per point (x by RiskPlotXText, the
// two risks in percent by RiskPlotRiskText; a uniform SU distribution's false accept risk, 0 by
// its model, "0"), each ending in CR LF, fields separated by TAB; then,
// when the variable has one, an
// empty line and the footer (no line end after it). The footer reads the include box of the
// other process uncertainty (includeMTESigma) and the caption of pnl_ProcessUncertainty
// (processCaption).
std::string RiskPlotDataText(const AnalysisState& s, bool includeMTESigma,
                             const std::string& processCaption);

} // namespace vx
