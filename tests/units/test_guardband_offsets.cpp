// Guardband distances in the SU offset units and their display masks.
#include "units/plain/GuardbandOffsets.h"

#include <gtest/gtest.h>

namespace vx {
namespace {

TEST(GuardbandOffsets, SingleSidedUpperFillsOnlyTheUpperSide) {
    AnalysisState s;
    s.ToleranceTwoSided = false;
    s.ToleranceSingleUpper = true;
    s.UpperLimitFormat = "#,##0.00";
    s.UpperGuardbandFormat = "#,##0.0";
    s.SUUnitsExponent = 0;
    s.SUUpperOffset = 0.05;
    s.SUOffsetScale = 1;
    s.UpperGuardbandMultiplier = 0.8;
    double upper = -1, lower = -1;
    std::string upperMask = "u", lowerMask = "l";
    ComputeGuardbandOffsets(s, upper, upperMask, lower, lowerMask);
    // 0.8 x 0.05 = 0.04; decimals 2 - 0 + 1 - round(log10 0.05 = -1.3) = 4
    EXPECT_DOUBLE_EQ(upper, 0.04);
    EXPECT_EQ(upperMask, "#,##0.0000");
    EXPECT_EQ(lower, -1) << "the missing side is left as passed";
    EXPECT_EQ(lowerMask, "l");
}

TEST(GuardbandOffsets, TwoSidedInOffsetUnitsWithAZeroScaleReadAsOne) {
    AnalysisState s; // two-sided
    s.SUOffsetScale = 0;
    s.SUUpperOffset = 250;
    s.SULowerOffset = 0.5;
    s.UpperLimitFormat = "#,##0.0";
    s.LowerLimitFormat = "#,##0.0000";
    s.UpperGuardbandFormat = "#,##0.00";
    s.LowerGuardbandFormat = "#,###";
    s.UpperGuardbandMultiplier = 0.9;
    s.LowerGuardbandMultiplier = 1;
    double upper = 0, lower = 0;
    std::string upperMask, lowerMask;
    ComputeGuardbandOffsets(s, upper, upperMask, lower, lowerMask);
    EXPECT_EQ(s.SUOffsetScale, 1);
    EXPECT_DOUBLE_EQ(upper, 225);
    // 1 + 2 - round(log10 250 = 2.40) = 1
    EXPECT_EQ(upperMask, "#,##0.0");
    EXPECT_DOUBLE_EQ(lower, 0.5);
    // 4 + 0 - round(-0.30) = 4; a zero offset counts as 10^0
    EXPECT_EQ(lowerMask, "#,##0.0000");
    s.SULowerOffset = 0;
    ComputeGuardbandOffsets(s, upper, upperMask, lower, lowerMask);
    EXPECT_EQ(lowerMask, "#,##0.0000");
}

} // namespace
} // namespace vx
