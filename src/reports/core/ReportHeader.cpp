/*
 * Moves the report header between the analysis state and the window's boxes, field by field and as
 * a whole snapshot. One table pairs box names with state members, so storing and showing go
 * through a box's member pointer. The snapshot taken before editing serves both ways out:
 * restoring writes it back, marking only compares against it.
 */
#include "reports/core/ReportHeader.h"

#include "frame/plain/NumberText.h"

namespace vx {

const std::array<HeaderTextBox, 6>& HeaderTextBoxes() {
    // Static storage keeps the pointers handed out by FindHeaderTextBox valid after the call.
    static const std::array<HeaderTextBox, 6> boxes{{
        {"txt_Organization", &AnalysisState::ReportOrganization, kHeaderFieldWidth},
        {"txt_Department", &AnalysisState::ReportDepartment, kHeaderFieldWidth},
        {"txt_ApprovingDept", &AnalysisState::ReportApprovingDept, kHeaderFieldWidth},
        {"txt_Submitter", &AnalysisState::ReportSubmitter, kHeaderFieldWidth},
        {"txt_Approver", &AnalysisState::ReportApprover, kHeaderFieldWidth},
        {"txt_Remarks", &AnalysisState::ReportRemarks, kRemarksFieldWidth},
    }};
    return boxes;
}

const HeaderTextBox* FindHeaderTextBox(std::string_view box) {
    for (const HeaderTextBox& b : HeaderTextBoxes()) {
        if (box == b.box) {
            return &b;
        }
    }
    return nullptr;
}

void StoreHeaderText(AnalysisState& s, const HeaderTextBox& box, std::string_view text) {
    s.*box.field = FixedWidthText(text, box.width);
}

std::string ShownHeaderText(const AnalysisState& s, const HeaderTextBox& box) {
    return TrimBlanks(s.*box.field);
}

ReportHeaderCopy KeepHeaderCopy(const AnalysisState& s) {
    // Filled by position, so the order must match the members of ReportHeaderCopy; two swapped
    // flags would still compile.
    return {s.ReportOrganization,   s.ReportDepartment, s.ReportApprovingDept, s.ReportSubmitter,
            s.ReportApprover,       s.ReportRemarks,    s.IncludeOrganization, s.IncludeDepartment,
            s.IncludeApprovingDept, s.IncludeSubmitter, s.IncludeApprover,     s.IncludeRemarks,
            s.IncludeFileName,      s.TabDelimited,     s.CommaDelimited,      s.DataChanged,
            s.AnalysisFileWrites};
}

namespace {

// The header entries of a copy alone: the changed flag and the count of writes left out.
ReportHeaderCopy entriesOf(ReportHeaderCopy c) {
    // The argument is a copy, so levelling these two members leaves the caller's intact and lets
    // the default comparison see entries alone.
    c.DataChanged = false;
    c.AnalysisFileWrites = 0;
    return c;
}

} // namespace

void RestoreHeaderCopy(AnalysisState& s, const ReportHeaderCopy& c) {
    const bool savedSince = s.AnalysisFileWrites != c.AnalysisFileWrites;
    // Must be worked out before the assignments below, after which the state would equal the copy.
    const bool entriesDiffer = entriesOf(KeepHeaderCopy(s)) != entriesOf(c);
    s.ReportOrganization = c.ReportOrganization;
    s.ReportDepartment = c.ReportDepartment;
    s.ReportApprovingDept = c.ReportApprovingDept;
    s.ReportSubmitter = c.ReportSubmitter;
    s.ReportApprover = c.ReportApprover;
    s.ReportRemarks = c.ReportRemarks;
    s.IncludeOrganization = c.IncludeOrganization;
    s.IncludeDepartment = c.IncludeDepartment;
    s.IncludeApprovingDept = c.IncludeApprovingDept;
    s.IncludeSubmitter = c.IncludeSubmitter;
    s.IncludeApprover = c.IncludeApprover;
    s.IncludeRemarks = c.IncludeRemarks;
    s.IncludeFileName = c.IncludeFileName;
    s.TabDelimited = c.TabDelimited;
    s.CommaDelimited = c.CommaDelimited;
    // With a count of 2 in the copy and 3 now, a save came between and only differing entries set
    // the mark; with 2 in both, the copy's own mark decides.
    if (savedSince ? entriesDiffer : c.DataChanged) {
        s.DataChanged = true;
    }
}

void MarkHeaderChanges(AnalysisState& s, const ReportHeaderCopy& c) {
    // Both delimiter flags count: the comma one alone chooses the data summary's delimiter (an
    // analysis read with neither flag set, given "Comma Delimited").
    if (entriesOf(KeepHeaderCopy(s)) != entriesOf(c)) {
        s.DataChanged = true;
    }
}

} // namespace vx
