// The report header fields: fixed widths, the key rule of the boxes, the header copy and the
// change marking of the report options window.
#include "reports/core/ReportHeader.h"

#include "frame/plain/NumberText.h"

#include <gtest/gtest.h>

namespace vx {
namespace {

TEST(ReportHeader, FixedWidthFieldsCutOrPadAndShowTrimmed) {
    struct Case {
        const char* text;
        std::size_t width;
        std::string field;
    };
    const Case cases[] = {
        {"Lab", 5, "Lab  "},  {"Laboratory", 5, "Labor"},
        {"", 3, "   "},       {"Café Ω", 6, "Café Ω"}, // characters, not bytes
        {"ΩΩΩΩ", 2, "ΩΩ"},                             // a character is never split
        {"  x ", 5, "  x  "},                          // leading blanks are kept in the field
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FixedWidthText(c.text, c.width), c.field) << c.text;
    }
    AnalysisState s;
    const HeaderTextBox& dept = *FindHeaderTextBox("txt_Department");
    StoreHeaderText(s, dept, "  Metrology  ");
    EXPECT_EQ(s.ReportDepartment.size(), 60u);
    EXPECT_EQ(ShownHeaderText(s, dept), "Metrology");
    const HeaderTextBox& remarks = *FindHeaderTextBox("txt_Remarks");
    StoreHeaderText(s, remarks, std::string(95, 'r'));
    EXPECT_EQ(s.ReportRemarks, std::string(90, 'r'));
}

TEST(ReportHeader, ChangesAreMarkedAgainstTheCopyAndCancelPutsItBack) {
    AnalysisState s;
    s.DataChanged = false;
    s.TabDelimited = true;
    const ReportHeaderCopy copy = KeepHeaderCopy(s);

    // An edit undone before leaving marks nothing.
    const HeaderTextBox& org = *FindHeaderTextBox("txt_Organization");
    StoreHeaderText(s, org, "Acme");
    StoreHeaderText(s, org, "");
    MarkHeaderChanges(s, copy);
    EXPECT_FALSE(s.DataChanged);

    // Texts compare as stored, flags one by one.
    using Edit = void (*)(AnalysisState&);
    const Edit edits[] = {
        [](AnalysisState& a) { a.ReportApprover[59] = 'x'; },
        [](AnalysisState& a) { a.ReportRemarks = " "; },
        [](AnalysisState& a) { a.IncludeFileName = true; },
        [](AnalysisState& a) { a.IncludeApprovingDept = true; },
        [](AnalysisState& a) { a.TabDelimited = false; },
        // The comma flag alone chooses the data summary's delimiter (a file read with neither).
        [](AnalysisState& a) { a.CommaDelimited = true; },
    };
    for (Edit edit : edits) {
        AnalysisState t = s;
        edit(t);
        MarkHeaderChanges(t, copy);
        EXPECT_TRUE(t.DataChanged);
        // Marking never clears the flag.
        MarkHeaderChanges(t, KeepHeaderCopy(t));
        EXPECT_TRUE(t.DataChanged);
        t.DataChanged = false;
        RestoreHeaderCopy(t, copy);
        EXPECT_EQ(KeepHeaderCopy(t), copy);
    }
}

// Cancel puts the header back and leaves the changed flag telling whether the analysis differs
// from its file: a mark another window set meanwhile stays, the mark of the opening comes back
// unless a save took it away, and after a save of the edited header the analysis is marked.
TEST(ReportHeader, CancelLeavesTheChangedFlagTellingWhetherTheFileDiffers) {
    struct Case {
        const char* name;
        bool changedAtOpening;
        bool markedMeanwhile; // by another window
        bool saved;           // the analysis was saved meanwhile (clearing the mark)
        bool edited;          // the header differs from the copy when Cancel runs
        bool changedAfter;
    };
    const Case cases[] = {
        {"an edit taken back", false, false, false, true, false},
        {"the opening's mark", true, false, false, true, true},
        {"another window's mark", false, true, false, true, true},
        {"the edit saved", false, false, true, true, true},
        {"saved with the opening's header", true, false, true, false, false},
        {"saved with the opening's header, marked again", true, true, true, false, true},
    };
    const HeaderTextBox& dept = *FindHeaderTextBox("txt_Department");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnalysisState s;
        StoreHeaderText(s, dept, "Metrology");
        s.DataChanged = c.changedAtOpening;
        s.AnalysisFileWrites = 3;
        const ReportHeaderCopy copy = KeepHeaderCopy(s);
        if (c.edited) {
            StoreHeaderText(s, dept, "Metrology Lab");
            s.IncludeDepartment = true;
        }
        if (c.saved) {
            ++s.AnalysisFileWrites;
            s.DataChanged = false;
        }
        s.DataChanged = s.DataChanged || c.markedMeanwhile;
        RestoreHeaderCopy(s, copy);
        EXPECT_EQ(ShownHeaderText(s, dept), "Metrology");
        EXPECT_FALSE(s.IncludeDepartment);
        EXPECT_EQ(s.DataChanged, c.changedAfter);
    }
}

} // namespace
} // namespace vx
