// The report header of an analysis as the report options window edits it: the fixed-width
// text fields (organization, departments, submitter, approver: 60 characters; remarks: 90),
// their include flags, the file-name flag and the summary file delimiter.
//
// A field keeps the first characters of a longer text and fills a shorter one with blanks on
// the right; whoever shows or prints a field removes the blanks around it. A text stored
// otherwise (the remarks of an analysis file are read whole; a file edited by hand may put
// blanks before a heading) is kept as it is until the user edits its box. The window keeps a
// copy of the header (with the changed flag) from the moment it is opened: Cancel puts it back,
// and leaving the window marks the analysis changed when the header differs from it.
#pragma once

#include "engine/AnalysisState.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace vx {

inline constexpr std::size_t kHeaderFieldWidth = 60;
inline constexpr std::size_t kRemarksFieldWidth = 90;

// One text box of the window and the field it edits; the box takes at most the field's width.
struct HeaderTextBox {
    const char* box; // the box's name
    std::string AnalysisState::*field;
    std::size_t width; // the field's width
};
// The six boxes: txt_Organization, txt_Department, txt_ApprovingDept, txt_Submitter,
// txt_Approver, txt_Remarks.
const std::array<HeaderTextBox, 6>& HeaderTextBoxes();
// The box of that name, or nullptr.
const HeaderTextBox* FindHeaderTextBox(std::string_view box);

// Stores a box's text into its field (cut or blank-padded to the field's width).
void StoreHeaderText(AnalysisState& s, const HeaderTextBox& box, std::string_view text);
// The text a box shows of its field: the field without the blanks around it.
std::string ShownHeaderText(const AnalysisState& s, const HeaderTextBox& box);

// The header copy: the header variables, the changed flag and the count of analysis files
// written, which tells whether the analysis was saved since the copy was taken.
struct ReportHeaderCopy {
    std::string ReportOrganization;
    std::string ReportDepartment;
    std::string ReportApprovingDept;
    std::string ReportSubmitter;
    std::string ReportApprover;
    std::string ReportRemarks;
    bool IncludeOrganization = false;
    bool IncludeDepartment = false;
    bool IncludeApprovingDept = false;
    bool IncludeSubmitter = false;
    bool IncludeApprover = false;
    bool IncludeRemarks = false;
    bool IncludeFileName = false;
    bool TabDelimited = false;
    bool CommaDelimited = false;
    bool DataChanged = false;
    int AnalysisFileWrites = 0;
    bool operator==(const ReportHeaderCopy&) const = default;
};
ReportHeaderCopy KeepHeaderCopy(const AnalysisState& s);
// Puts every header variable and both delimiter flags back. DataChanged is never cleared
// here: a mark set since the copy (by another window) stays; the copy's mark comes back unless
// a save has taken it away since; and after a save since the copy, the analysis is marked
// changed when the entries put back differ from those it held at this call (the saved file
// may hold those).
void RestoreHeaderCopy(AnalysisState& s, const ReportHeaderCopy& copy);
// Sets DataChanged when a header entry differs from the copy (texts as stored, blanks
// included); never clears it.
void MarkHeaderChanges(AnalysisState& s, const ReportHeaderCopy& copy);

} // namespace vx
