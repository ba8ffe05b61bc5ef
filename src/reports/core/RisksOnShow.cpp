/*
 * Blocks report output whose risks are out of date: the staleness test decides, and the refusal
 * turns its answer into a message and a stop flag.
 */
#include "reports/core/RisksOnShow.h"

#include "engine/ChangeDetection.h"
#include "engine/UiService.h"

namespace vx {

std::string RisksNotFromEntriesText(const char* lastLine) {
    return JoinLines({"Computed False Accept and False Reject risks",
                      "were not generated from these entries.", lastLine});
}

bool ReportRisksStale(const AnalysisState& s) {
    // One nonzero risk is enough: 0 for false accept with 2.5 for false reject still counts as
    // computed.
    const bool computed = s.FalseAcceptRisk != 0 || s.FalseRejectRisk != 0;
    return computed && !RisksMatchEntries(s);
}

bool RefuseStaleReportRisks(const AnalysisState& s) {
    if (!ReportRisksStale(s)) {
        return false;
    }
    MsgBox(RisksNotFromEntriesText("Press COMPUTE RISKS before printing or exporting the report."),
           msg::Information, "Risks Not Computed");
    return true;
}

} // namespace vx
