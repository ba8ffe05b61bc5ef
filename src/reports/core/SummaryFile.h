// The data summary file (".sum"): the analysis as the user sees it, one "label<TAB>value" line
// per item (or "label,value" when the report options choose "Comma Delimited": SummaryInCommas),
// every line ended by CR LF and the file by one more CR LF; figures in the units their
// labels name, with the decimals their windows show. The main window's texts are read as shown
// (through the UI service); every other window's texts are built by its worksheet's own
// routines on a copy of the analysis state, exactly as the window shows them right after
// loading, so the save loads no window and changes nothing in the analysis.
#pragma once

#include "engine/AnalysisState.h"
#include "frame/plain/NumberFormat.h"

#include <string>

namespace vx {

// Whether the summary's cells are separated by commas: the report options' "Comma Delimited"
// (CommaDelimited, also where a file edited by hand sets both delimiter flags, as the window then
// shows it); otherwise by tabs. In the comma form a cell that holds a comma (a decimal comma, a
// thousands separator, a free text), a quotation mark or a line break is put within quotation
// marks, each quotation mark in it doubled, so that a spreadsheet opens the same columns on
// every desktop.
bool SummaryInCommas(const AnalysisState& s);

// The whole text of the summary at the time now. Throws what a worksheet routine throws
// (std::exception) when the text cannot be built.
std::string BuildSummaryText(const AnalysisState& s, const DateTimeFields& now);

// Writes the summary to path (replacing the file whole, or leaving the old one as it was):
// Windows-1252, or UTF-8 after a byte order mark when a text needs a letter outside it. A fault
// while the text is built or a failed write shows "Error Writing Summary Data", CR LF and the
// reason (OK only, titled with the file name) and leaves any file alone; returns false then.
bool WriteSummaryFile(const AnalysisState& s, const std::string& path, const DateTimeFields& now);
// The same at the current time.
bool WriteSummaryFile(const AnalysisState& s, const std::string& path);

// The main window's "Save Data Summary..." command: validation, the check that the shown risks
// belong to the current entries ("Invalid Save" otherwise), the save dialog, the file.
void SaveDataSummary(AnalysisState& s);

} // namespace vx
