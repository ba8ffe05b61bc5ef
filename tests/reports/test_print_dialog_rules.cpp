// The print set-up window's rules without the window: the zoom table both ways, the font list
// entry a name selects, the margin units, the limit options and the MTE bias include cell.
#include "engine/AnalysisState.h"
#include "reports/core/PrintDialogRules.h"

#include <gtest/gtest.h>

namespace vx {
namespace {

TEST(PrintDialogRules, ZoomTableBothWaysComparedExactly) {
    // Item, factor (the reciprocal of the zoom, computed in double precision).
    const std::pair<int, double> table[] = {{0, 0.25},     {1, 0.5}, {2, 1 / 1.5}, {3, 1.0},
                                            {4, 1 / 0.75}, {5, 2.0}, {6, 4.0}};
    for (const auto& [item, factor] : table) {
        double f = 99;
        SetRangeFactorFromZoomItem(item, f);
        EXPECT_EQ(f, factor) << item;
        EXPECT_EQ(ZoomItemForRangeFactor(factor), item);
    }
    // No selection, or an index past the table, leaves the factor.
    for (int item : {-1, 7}) {
        double f = 1 / 1.5;
        SetRangeFactorFromZoomItem(item, f);
        EXPECT_EQ(f, 1 / 1.5);
    }
    // Nearly 1 / 1.5 is not 1 / 1.5: the list shows no selection.
    EXPECT_EQ(ZoomItemForRangeFactor(0.6666666666666), -1);
    EXPECT_EQ(ZoomItemForRangeFactor(0.3), -1);
}

TEST(PrintDialogRules, FontEntryIsTheLastExactMatchElseTheFirst) {
    const std::vector<std::string> fonts = {"Courier", "Arial", "Times", "Arial"};
    EXPECT_EQ(FontListIndex(fonts, "Arial"), 3);
    EXPECT_EQ(FontListIndex(fonts, "Times"), 2);
    EXPECT_EQ(FontListIndex(fonts, "arial"), 0); // case counts
    EXPECT_EQ(FontListIndex(fonts, "Arial "), 0);
    EXPECT_EQ(FontListIndex(fonts, ""), 0);
    EXPECT_EQ(FontListIndex({}, "Arial"), -1);
}

TEST(PrintDialogRules, MarginUnitsCaptionsAndErrorReferences) {
    EXPECT_STREQ(MarginUnitsLabel(1), "inch");
    EXPECT_STREQ(MarginUnitsLabel(1.25), "inches");
    EXPECT_STREQ(MarginUnitsLabel(0), "inch"); // a text that is no number
    EXPECT_STREQ(MarginUnitsLabel(1.0000001), "inches");

    EXPECT_STREQ(MTELimitsCaption(1), "Use MTE Uncertainty Limits");
    EXPECT_STREQ(MTELimitsCaption(0), "Use MTE Tolerance Limits");

    const std::pair<const char*, int> references[] = {
        {"SU", 2}, {"MTE", 1}, {"Error", 0}, {"", 0}, {"su", 0}};
    for (const auto& [reference, option] : references) {
        EXPECT_EQ(ErrorToleranceOption(reference), option) << reference;
    }
    EXPECT_STREQ(ErrorPlotReferenceOf(0), "Error");
    EXPECT_STREQ(ErrorPlotReferenceOf(1), "MTE");
    EXPECT_STREQ(ErrorPlotReferenceOf(2), "SU");
}

TEST(PrintDialogRules, IncludeFlagsAndMteBiasCell) {
    AnalysisState s;
    EXPECT_FALSE(somethingToPrint(s));
    for (bool AnalysisState::*flag :
         {&AnalysisState::IncludeRiskReport, &AnalysisState::IncludeParameterPlots,
          &AnalysisState::IncludeUncertaintyReport, &AnalysisState::IncludeErrorPlot}) {
        AnalysisState one;
        one.*flag = true;
        EXPECT_TRUE(somethingToPrint(one));
    }

    SetIncludeMTEBias(s, 0);
    EXPECT_EQ(s.IncludeMTEBias, 0);
    EXPECT_EQ(s.ReportErrorSourceTable[0][4], " 0");
    SetIncludeMTEBias(s, 1);
    EXPECT_EQ(s.IncludeMTEBias, 1);
    EXPECT_EQ(s.ReportErrorSourceTable[0][4], " 1");
    SetIncludeMTEBias(s, -1);
    EXPECT_EQ(s.ReportErrorSourceTable[0][4], "-1");
}

} // namespace
} // namespace vx
