// The masks of the SU % of reading parts, which the layout does not hold: an analysis file opens
// with the mask of each part's figure (0.5 shows as 0.5, never with the "##0" of a new analysis,
// which shows it as 1), and a part typed with more decimals than its figure has (0.50) is filed
// with its mask in the record of the texts shown and opens with it. A mask the record gives that
// does not show its figure whole gives way to the figure's.
#include "engine/AnalysisState.h"
#include "files/core/AnalysisFile.h"
#include "files/core/NewAnalysis.h"

#include "FileBytes.h"
#include "RecordingUi.h"
#include "TempEnvironment.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <string>

namespace vx {
namespace {

class PctOfReadingMasksTest : public ::testing::Test {
protected:
    std::string file(const char* name) const { return (env.root() + '/' + name).toStdString(); }
    // Saves the SU % of reading parts with their masks and opens the file into a new analysis
    // (whose masks are "##0").
    AnalysisState saveAndOpen(double upper, const char* upperMask, double lower,
                              const char* lowerMask) {
        AnalysisState s;
        NewAnalysis(s);
        s.SUUpperPctOfReading = upper;
        s.SUUpperPctFormat = upperMask;
        s.SULowerPctOfReading = lower;
        s.SULowerPctFormat = lowerMask;
        SaveAnalysisFile(s, file("pct.qvz"));
        EXPECT_FALSE(s.OperationFailed);
        AnalysisState opened;
        NewAnalysis(opened);
        EXPECT_EQ(opened.SUUpperPctFormat, "##0");
        OpenAnalysisFile(opened, file("pct.qvz"));
        EXPECT_FALSE(opened.OperationFailed);
        return opened;
    }
    test::TempEnvironment env;
    test::RecordingUi ui;
};

TEST_F(PctOfReadingMasksTest, EachPartOpensWithTheMaskItWasTypedWith) {
    struct Case {
        double pct;
        const char* typedMask;
        const char* opened;
    };
    const Case cases[] = {
        {0.5, "#,##0.0", "#,##0.0"},       {0.05, "#,##0.00", "#,##0.00"},
        {0.031, "#,##0.000", "#,##0.000"}, {0.0005, "#,##0.0000", "#,##0.0000"},
        {0.5, "#,##0.00", "#,##0.00"}, // typed 0.50: filed in the record
        {0.5, "##0", "#,##0.0"},       // a mask that rounds its figure is not filed
        {0, "#,##0.000", "#,##0"},     // nothing to show of a part of 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.pct) + " " + c.typedMask);
        const AnalysisState opened = saveAndOpen(c.pct, c.typedMask, 0.25, "#,##0.00");
        EXPECT_EQ(opened.SUUpperPctFormat, c.opened);
        EXPECT_EQ(opened.SULowerPctFormat, "#,##0.00");
        EXPECT_TRUE(ui.messages.empty());
    }
}

// A record line that holds a mask its figure does not show whole (a file another writer
// changed) opens with the figure's mask.
TEST_F(PctOfReadingMasksTest, ARecordMaskThatRoundsItsFigureGivesWay) {
    saveAndOpen(0.5, "#,##0.00", 0, "##0");
    QByteArray bytes = test::fileBytes(QString::fromStdString(file("pct.qvz")));
    const QByteArray filed = "\"SUUpperPctFormat\",\"#,##0.00\"";
    ASSERT_TRUE(bytes.contains(filed));
    bytes.replace(filed, "\"SUUpperPctFormat\",\"##0\"");
    test::putBytes(QString::fromStdString(file("changed.qvz")), bytes);
    AnalysisState opened;
    NewAnalysis(opened);
    OpenAnalysisFile(opened, file("changed.qvz"));
    EXPECT_EQ(opened.SUUpperPctFormat, "#,##0.0");
}

} // namespace
} // namespace vx
