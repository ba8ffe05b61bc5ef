// The rules of the print set-up window that need no window: whether anything is asked for, the
// zoom lists (the plot windows' zoom table, both ways, compared exactly), the printer font list
// entry that a font name selects, the margins' range and units label, the MTE option captions, the
// error plot reference of each limit option and the MTE bias include cell.
#pragma once

#include "engine/AnalysisState.h"

#include <string>
#include <vector>

namespace vx {

// True when at least one of IncludeRiskReport, IncludeParameterPlots, IncludeErrorPlot and
// IncludeUncertaintyReport is set (the flags, not the window's check boxes).
bool somethingToPrint(const AnalysisState& s);

// A zoom list's new selection: the range factor of items 0..6 ("400%" 0.25 ... "25%" 4.0);
// any other index (no selection) leaves the factor as it is.
void SetRangeFactorFromZoomItem(int item, double& factor);
// The zoom list item whose range factor equals the factor exactly; -1 (no selection) when none
// does.
int ZoomItemForRangeFactor(double factor);

// The list entry a font name selects: the last entry equal to it (exact, case-sensitive), else
// entry 0; -1 for an empty list.
int FontListIndex(const std::vector<std::string>& fonts, const std::string& name);

// The units label of a margin box whose value is given: "inch" up to 1 (a text that is no
// number has the value 0), "inches" above.
const char* MarginUnitsLabel(double value);

// A margin the report can be printed with: from 0 to kMostMarginInches inches (with the
// design's right and bottom margins this leaves a body on every usual paper); a margin outside
// is refused with MarginRangeText.
inline constexpr double kMostMarginInches = 3;
bool MarginInRange(double inches);
std::string MarginRangeText();

// The caption of the two MTE limit options: "Use MTE Uncertainty Limits" when the MTE is given
// by uncertainties (MTESpecMode 1), else "Use MTE Tolerance Limits".
const char* MTELimitsCaption(int mteSpecMode);

// The error plot limit options: 0 "Use 2-Sigma Limits" ("Error"), 1 the MTE limits ("MTE"),
// 2 the SU limits ("SU"). A reference other than "SU" and "MTE" selects option 0.
int ErrorToleranceOption(const std::string& reference);
const char* ErrorPlotReferenceOf(int option);

// The MTE bias check: IncludeMTEBias takes the box's value, and the include cell of the MTE
// Bias row of ReportErrorSourceTable its number text with a leading blank when not negative
// (" 1", " 0").
void SetIncludeMTEBias(AnalysisState& s, int value);

} // namespace vx
