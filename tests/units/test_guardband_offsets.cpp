// Guardband distances in the SU offset units (the rule of their decimals:
// frame/plain/FigureDecimals, tests/frame/test_figure_decimals.cpp).
#include "units/plain/GuardbandOffsets.h"

#include <gtest/gtest.h>

namespace vx {
namespace {

TEST(GuardbandOffsets, SingleSidedUpperFillsOnlyTheUpperSide) {
    AnalysisState s;
    s.ToleranceTwoSided = false;
    s.ToleranceSingleUpper = true;
    s.UpperLimitFormat = "#,##0.00";
    // One decimal would show 0.04 as 0.0, so the two-decimal mask expected below has to come from
    // the limit format, not from this one.
    s.UpperGuardbandFormat = "#,##0.0";
    s.SUUnitsExponent = 0;
    s.SUUpperOffset = 0.05;
    s.SUOffsetScale = 1;
    s.UpperGuardbandMultiplier = 0.8;
    // Start values that these inputs cannot produce, so a write to the lower pair would show up.
    double upper = -1, lower = -1;
    std::string upperMask = "u", lowerMask = "l";
    ComputeGuardbandOffsets(s, upper, upperMask, lower, lowerMask);
    // 0.8 x 0.05 = 0.04: the tolerance offset's two decimals hold it.
    EXPECT_DOUBLE_EQ(upper, 0.04);
    EXPECT_EQ(upperMask, "#,##0.00");
    EXPECT_EQ(lower, -1) << "the missing side is left as passed";
    EXPECT_EQ(lowerMask, "l");
}

TEST(GuardbandOffsets, TwoSidedInOffsetUnitsWithAZeroScaleReadAsOne) {
    AnalysisState s; // two-sided
    // The call replaces the zero in the state with 1, so the distances below are plain multiplier
    // times offset and the second call starts from a scale of 1.
    s.SUOffsetScale = 0;
    s.SUUpperOffset = 250;
    s.SULowerOffset = 0.5;
    s.UpperLimitFormat = "#,##0.0";
    s.LowerLimitFormat = "#,##0.0000";
    s.UpperGuardbandFormat = "#,##0.00";
    s.LowerGuardbandFormat = "#,###";
    s.UpperGuardbandMultiplier = 0.91;
    s.LowerGuardbandMultiplier = 1;
    double upper = 0, lower = 0;
    std::string upperMask, lowerMask;
    ComputeGuardbandOffsets(s, upper, upperMask, lower, lowerMask);
    EXPECT_EQ(s.SUOffsetScale, 1);
    EXPECT_DOUBLE_EQ(upper, 227.5); // 0.91 x 250
    // 227.5 fits the limit format's single decimal, so the guardband format's two are not used.
    EXPECT_EQ(upperMask, "#,##0.0");
    EXPECT_DOUBLE_EQ(lower, 0.5);
    EXPECT_EQ(lowerMask, "#,##0.0000");
    // A zero distance has no leading digit to count decimals from; the limit format's four are
    // expected.
    s.SULowerOffset = 0;
    ComputeGuardbandOffsets(s, upper, upperMask, lower, lowerMask);
    EXPECT_EQ(lowerMask, "#,##0.0000");
}

} // namespace
} // namespace vx
