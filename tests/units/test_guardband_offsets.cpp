// Guardband distances in the SU offset units, and the one rule of a guardband's decimals.
#include "units/plain/GuardbandOffsets.h"

#include <gtest/gtest.h>

namespace vx {
namespace {

// A guardband shows the decimals of its tolerance, more where the product of the multiplier and
// the offset needs them, and no zero the product does not need. Reference: the product worked
// out by hand in decimals.
TEST(GuardbandOffsets, AGuardbandShowsItsTolerancesDecimalsAndTheWholeProduct) {
    struct Case {
        int tolerance; // decimals the tolerance shows
        double m;      // multiplier
        int mDecimals; // decimals the multiplier shows
        double offset; // in the units shown
        int decimals;  // of the guardband
    };
    constexpr double kSolved = 0.943054421736; // held with more digits than its eight decimals
    const Case cases[] = {
        {2, 1, 0, 5.25, 2},       // 5.25, not 5.3
        {2, 1, 4, 5.25, 2},       // 1.0000 x 5.25 = 5.25: no zero added
        {1, 1, 0, 17.5, 1},       // 17.5 ppm, not 18
        {4, 1, 0, 10.9375, 4},    // 10.9375 mV, not 10.938
        {5, 1, 0, 0.00025, 5},    // 10.00025 V, not 10.0003
        {3, 1, 4, 0.002, 3},      // 999.998 beside 1,000.002, not 999.99800000
        {0, 0.83, 2, 25, 2},      // 20.75
        {2, 0.83, 2, 5.25, 4},    // 4.3575
        {2, 0.8, 1, 5.25, 2},     // 4.2 shows the tolerance's 4.20
        {5, 0.83, 2, 0.00025, 7}, // 0.0002075
        {0, 0.9, 1, 2000, 0},     // 1,800
        {-1, 0.9, 1, 2000, 0},    // a tolerance shown with no decimals counts none
        {2, kSolved, 8, 5.25, 6}, // four of a solved multiplier's decimals beyond the tolerance's
        {0, kSolved, 8, 25, 4},   // 23.5764 ppm
        {2, 0.94305442, 8, 5.25, 9}, // a multiplier that is its eight decimals: 4.951035705
        {2, 1, 0, 0, 2},             // no offset
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GuardbandDecimals(c.tolerance, c.m, c.mDecimals, c.offset), c.decimals)
            << c.tolerance << " " << c.m << " " << c.mDecimals << " " << c.offset;
    }
}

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
    // 0.8 x 0.05 = 0.04: the tolerance offset's two decimals hold it.
    EXPECT_DOUBLE_EQ(upper, 0.04);
    EXPECT_EQ(upperMask, "#,##0.00");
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
    s.UpperGuardbandMultiplier = 0.91;
    s.LowerGuardbandMultiplier = 1;
    double upper = 0, lower = 0;
    std::string upperMask, lowerMask;
    ComputeGuardbandOffsets(s, upper, upperMask, lower, lowerMask);
    EXPECT_EQ(s.SUOffsetScale, 1);
    EXPECT_DOUBLE_EQ(upper, 227.5); // 0.91 x 250
    EXPECT_EQ(upperMask, "#,##0.0");
    EXPECT_DOUBLE_EQ(lower, 0.5);
    EXPECT_EQ(lowerMask, "#,##0.0000");
    s.SULowerOffset = 0;
    ComputeGuardbandOffsets(s, upper, upperMask, lower, lowerMask);
    EXPECT_EQ(lowerMask, "#,##0.0000");
}

} // namespace
} // namespace vx
