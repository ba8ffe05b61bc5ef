// The arithmetic behind the main window's value entries, without the window.
#include "engine/AnalysisState.h"
#include "engine/ArithmeticFault.h"
#include "mainwindow/plain/EntryDerivations.h"

#include "RecordingUi.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vx {
namespace {

TEST(EntryDerivations, MagnitudeRoundsLikeTheDisplays) {
    EXPECT_EQ(ModeMagnitudeOf(1), 0);
    EXPECT_EQ(ModeMagnitudeOf(-0.5), 0);
    EXPECT_EQ(ModeMagnitudeOf(-200), 2);
    // log10 of 10^2.5 and 10^3.5 are halves: they go to the even neighbour.
    EXPECT_EQ(ModeMagnitudeOf(std::pow(10.0, 2.5)), 2);
    EXPECT_EQ(ModeMagnitudeOf(std::pow(10.0, 3.5)), 4);
    EXPECT_THROW(CheckedDivide(1, 0), ArithmeticFault);
}

// Each side re-derived after a new nominal value shows the decimals that reproduce its own
// offset, never those another side or the measuring system's total left (the lower side of
// 20 +/- 0.125 / 0.5 showed 19.500).
TEST(EntryDerivations, EachToleranceSideKeepsItsOwnDecimals) {
    AnalysisState s;
    s.SUMode = 20;
    s.SUOffsetScale = 1;
    s.ModeDecimals = 0;
    s.SUUpperFixedOffset = 0.125;
    s.SULowerFixedOffset = 0.5;
    RederiveToleranceSide(s, true);
    EXPECT_DOUBLE_EQ(s.SUUpperLimit, 20.125);
    EXPECT_EQ(s.UpperLimitFormat, "#,##0.000");
    RederiveToleranceSide(s, false);
    EXPECT_DOUBLE_EQ(s.SULowerLimit, 19.5);
    EXPECT_EQ(s.LowerLimitFormat, "#,##0.0");

    // A zero scale cannot divide: the limit keeps its value, the rest goes on.
    s.SUOffsetScale = 0;
    RederiveToleranceSide(s, true);
    EXPECT_DOUBLE_EQ(s.SUUpperLimit, 20.125);
}

TEST(EntryDerivations, ASymmetricToleranceMirrorsTheUpperSide) {
    AnalysisState s;
    s.SUMode = 10;
    s.SUUpperOffset = 0.5;
    s.SUUpperFixedOffset = 0.4;
    s.SUUpperPctOfReading = 1;
    s.SUUpperFixedText = "0.4";
    s.SUUpperPctText = "1";
    s.UpperLimitFormat = "#,##0.00";
    s.SULowerOffset = 0.2;
    s.SULowerLimit = 9.8;
    MirrorUpperTolerance(s);
    EXPECT_EQ(s.SULowerOffset, 0.5);
    EXPECT_EQ(s.SULowerLimit, 9.5);
    EXPECT_EQ(s.SULowerFixedOffset, 0.4);
    EXPECT_EQ(s.SULowerPctOfReading, 1);
    EXPECT_EQ(s.SULowerFixedText, "0.4");
    EXPECT_EQ(s.SULowerPctText, "1");
    EXPECT_EQ(s.LowerLimitFormat, "#,##0.00");

    // A limit that would overflow is not stored; the rest of the side is still mirrored.
    s.SUMode = -1.5e308;
    s.SUUpperOffset = 1.5e308;
    MirrorUpperTolerance(s);
    EXPECT_EQ(s.SULowerOffset, 1.5e308);
    EXPECT_EQ(s.SULowerLimit, 9.5);
}

TEST(EntryDerivations, CoverageFactorAndConfidenceLevelAreInverse) {
    test::RecordingUi ui;
    // Two-sided t factor for 95 % and 10 degrees of freedom: 2.2281388519862747 (mpmath).
    const double k = CoverageFactorRule(95, 10);
    EXPECT_NEAR(k, 2.2281388519862747, 1e-9);
    EXPECT_NEAR(ConfidenceFromCoverage(k, 10), 95, 1e-7);
    // v of 4999 or more counts as infinitely many: (2 Normal(2) - 1) x 100 = 95.44997361036416
    // (mpmath, erf(sqrt 2) x 100).
    EXPECT_NEAR(ConfidenceFromCoverage(2, 5000), 95.44997361036416, 1e-10);
    EXPECT_NEAR(CoverageFactorRule(100, 10), std::sqrt(3.0), 1e-15);
}

TEST(EntryDerivations, GuardbandLimitAsMultiplier) {
    double m = 0.8;
    std::string format = "#,##0.0";
    // 0.25 V of a 0.5 V offset; the mask takes the larger of 2 - 0 and 2 + round(log10 0.5).
    ASSERT_TRUE(GuardbandMultiplierFromLimitValue(0.25, 0.5, 1, "#,##0.00", 0, 2, m, format));
    EXPECT_EQ(m, 0.5);
    EXPECT_EQ(format, "#,##0.00");
    // 100 ppm of a 0.002 V offset shown at 50,000 ppm per volt: e = round(log10 100) = 2.
    ASSERT_TRUE(GuardbandMultiplierFromLimitValue(50, 0.002, 50000, "#,##0.0000", 5, 0, m, format));
    EXPECT_DOUBLE_EQ(m, 0.5);
    EXPECT_EQ(format, "#,##0.00");
    // Without a tolerance on the side nothing changes.
    EXPECT_FALSE(GuardbandMultiplierFromLimitValue(0.1, 0, 1, "#,##0.00", 0, 1, m, format));
    EXPECT_DOUBLE_EQ(m, 0.5);
}

} // namespace
} // namespace vx
