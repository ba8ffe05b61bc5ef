// Whether the risks a report or the data summary would write out belong to the entries beside
// them. Both ask RisksMatchEntries (engine/ChangeDetection.h), the comparison with the inputs of
// the last risk computation, so the reports and "Save Data Summary..." never disagree.
#pragma once

#include "engine/AnalysisState.h"

#include <string>

namespace vx {

// The message of a refusal: "Computed False Accept and False Reject risks", "were not
// generated from these entries." and the given last line, joined by CR LF.
std::string RisksNotFromEntriesText(const char* lastLine);

// True when a report's summary would print computed risks (not both 0) that do not belong to
// the current entries. An analysis never computed prints "Not Computed" and is never stale.
bool ReportRisksStale(const AnalysisState& s);

// The check every report command makes before its job starts, when its report holds the
// summary: with stale risks it shows "Risks Not Computed" (the two lines above and "Press
// COMPUTE RISKS before printing or exporting the report.", information icon, OK) and returns
// true, the command then doing nothing more; otherwise it shows nothing and returns false.
// Changes nothing in the analysis.
bool RefuseStaleReportRisks(const AnalysisState& s);

} // namespace vx
