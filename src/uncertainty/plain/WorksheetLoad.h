// The measurement process uncertainty worksheet's table and bias panel as the worksheet loads
// them from the analysis state. The window fills its boxes from these cells; the data summary
// builds the same texts on a copy of the state without loading the window.
#pragma once

#include "engine/AnalysisState.h"
#include "uncertainty/plain/BiasAnalysisPanel.h"
#include "uncertainty/plain/ProcessUncertainty.h"

namespace vx::uncertainty {

// Rows 0..8 of the table from ErrorSourceTable (limits, confidence, uncertainty, degrees of
// freedom shown as the worksheet shows them, the include flags; row 0's flag is IncludeMTEBias);
// TotalDecimals grows to the most decimals typed in an uncertainty.
void LoadTableRows(ProcessUncertaintyTable& table);

// The name boxes of rows 2..6 and 8 from the stored names (an empty name keeps the box's).
void LoadNameBoxes(ProcessUncertaintyTable& table);

// How the "MTE Bias" row shows the MTE's standard uncertainty (in MTE offset units), a derived
// figure: four decimals, more when a small value needs them for four significant digits.
std::string MTEBiasRowText(double value, NumberSeparators seps);

// How the "MTE Bias" row shows the MTE's error limits (in MTE offset units): the total error limit
// (or expanded uncertainty) as the main window shows it, with the decimals it was typed or derived
// with (decimals::MTETotal: 0.4899910 stays 0.4899910, 0.25 stays 0.25), never rounded to or
// padded to four; more only where a small limit would show as 0.
std::string MTEBiasRowLimitText(const AnalysisState& s, NumberSeparators seps);

// The "MTE Bias" row from the MTE data (the uncertainty with four decimals, more when a small
// value needs them for four significant digits; the limits with their own decimals). At load
// (always false) only when the MTE has a standard uncertainty, else from the stored row 0 when it
// holds one, else empty.
void LoadMTEBiasRow(ProcessUncertaintyTable& table, bool always);

// The bias panel exactly as the worksheet shows it right after loading over s: the table
// loaded, the totals combined, and the bias analysis run when a sample is present. s is changed
// as the worksheet's load changes it: pass a copy to leave the analysis alone.
BiasPanelAtLoad BiasPanelAfterLoad(AnalysisState& s);

} // namespace vx::uncertainty
