// The masks the baseline's entries were typed with, which the layout does not hold: an analysis
// file opens with each entry shown at its figure's decimals (no mask), and an entry typed with
// more decimals than its figure has (2.3750) is filed with its mask in the record of the texts
// shown and opens with it; a mask that rounds its figure is not filed.
#include "engine/AnalysisState.h"
#include "files/core/AnalysisFile.h"
#include "files/core/NewAnalysis.h"

#include "RecordingUi.h"
#include "TempEnvironment.h"

#include <gtest/gtest.h>

#include <string>

namespace vx {
namespace {

TEST(BaselineMasks, EachEntryOpensWithTheMaskItWasTypedWith) {
    test::TempEnvironment env;
    test::RecordingUi ui;
    const struct {
        double figure;
        const char* typedMask;
        const char* opened;
    } cases[] = {
        {2.375, "#,##0.0000", "#,##0.0000"}, // typed 2.3750: filed in the record
        {2.375, "#,##0.000", ""},            // the figure's own decimals: nothing to file
        {2.375, "#,##0.00", ""},             // a mask that rounds its figure is not filed
        {4, "#,##0.00", "#,##0.00"},         // typed 4.00
        {4, "", ""},
    };
    const std::string file = (env.root() + "/baseline.qvz").toStdString();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.figure) + " " + c.typedMask);
        AnalysisState s;
        NewAnalysis(s);
        s.BaselineRatioNumerator = c.figure;
        s.BaselineRatioNumeratorFormat = c.typedMask;
        s.BaselineSUPctInTol = 90.25;
        s.BaselineSUPctInTolFormat = "#,##0.000";
        SaveAnalysisFile(s, file);
        ASSERT_FALSE(s.OperationFailed);
        AnalysisState opened;
        NewAnalysis(opened);
        opened.BaselineRatioNumeratorFormat = "#,##0.0"; // an earlier analysis's
        OpenAnalysisFile(opened, file);
        ASSERT_FALSE(opened.OperationFailed);
        EXPECT_EQ(opened.BaselineRatioNumerator, c.figure);
        EXPECT_EQ(opened.BaselineRatioNumeratorFormat, c.opened);
        EXPECT_EQ(opened.BaselineSUPctInTolFormat, "#,##0.000");
        EXPECT_TRUE(ui.messages.empty());
    }
}

} // namespace
} // namespace vx
