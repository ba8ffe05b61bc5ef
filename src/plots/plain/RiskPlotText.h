// The decision risk plot window's texts that depend on the swept variable (RiskPlotVariable):
// its titles, the header's suffix and the uncertainty texts.
#pragma once

#include "engine/AnalysisState.h"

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

// The Copy Data text of the stored curve (RiskPlotPointCount points; empty when there are
// none): the column heads, one line per point (x with "#.##0", the two risks in percent as the
// general text of a single-precision value, seven significant digits), each ending in CR LF,
// fields separated by TAB; then, when the variable has one, an empty line and the footer (no
// line end after it). The footer reads the include box of the other process uncertainty
// (includeMTESigma) and the caption of pnl_ProcessUncertainty (processCaption).
std::string RiskPlotDataText(const AnalysisState& s, bool includeMTESigma,
                             const std::string& processCaption);

} // namespace vx
