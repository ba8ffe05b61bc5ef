// The plot surface helpers: the vertical display range of a plot, axis divisions, the split
// into mantissa and power of ten, and text placement by lines.
#include "engine/PlotHelpers.h"
#include "plots/plain/Plots.h"

#include "RecordingSurface.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vx {
namespace {

struct ScaleCase {
    float value;
    float factor;
    float axisMax;
};

// Worked values of the display range: the band table rounds the peak plus 2 % up to its step
// (0.37 x 1.02 = 0.3774 -> 0.38; 6 x 1.02 = 6.12 -> 6.2; 123 x 1.02 = 125.46 -> 130;
// 1000 x 1.02 = 1020 -> 1100; 25,000 = 2.5 x 10^4, 2.55 -> 2.6).
TEST(SetPlotScale, ChoosesTheFactorAndRoundsTheAxisMaximumUp) {
    const ScaleCase cases[] = {
        {0.37f, 1, 0.38f},    {0.06f, 0.01f, 6.2f},     {123, 1, 130},          {1000, 1, 1100},
        {25000, 10000, 2.6f}, {0.0004f, 0.0001f, 4.1f}, {500000, 100000, 5.1f},
    };
    for (const ScaleCase& c : cases) {
        test::RecordingSurface surface;
        float axisMax = 0, factor = 0, left = 0, right = 0;
        SetPlotScale(surface, "SU", c.value, axisMax, factor, left, right);
        EXPECT_FLOAT_EQ(factor, c.factor) << c.value;
        EXPECT_FLOAT_EQ(axisMax, c.axisMax) << c.value;
        EXPECT_FLOAT_EQ(left, -0.2f);
        EXPECT_FLOAT_EQ(right, 1.1f);
    }
}

TEST(SetPlotScale, ScreenReportAndControlMargins) {
    test::RecordingSurface screen;
    float axisMax = 0, factor = 0, left = 0, right = 0;
    SetPlotScale(screen, "SU", 0.37f, axisMax, factor, left, right);
    EXPECT_FLOAT_EQ(screen.scaleX1, -0.2f);
    EXPECT_FLOAT_EQ(screen.scaleY1, 1.2f * 0.38f);
    EXPECT_FLOAT_EQ(screen.scaleX2, 1.1f);
    EXPECT_FLOAT_EQ(screen.scaleY2, -0.35f * 0.38f);

    // A picture high enough for the title and the legend keeps 1.2 and -0.45.
    test::RecordingSurface report(640, 960);
    SetPlotScaleReport(report, "SU", 0.37f, axisMax, factor, left, right);
    EXPECT_FLOAT_EQ(report.scaleY1, 1.2f * 0.38f);
    EXPECT_FLOAT_EQ(report.scaleY2, -0.45f * 0.38f);
    // The report's 6996 x 6000-twip picture at 300 dots per inch (1458 x 1250 pixels): its
    // 0.2 / 1.65 of 1250 = 152 pixels above the axis maximum cannot hold the title, 4 lines of
    // 10 points (16 pixels a line at 96 dpi, 50 at 300) and a quarter line: 212.5 pixels. The
    // top rises to hold them, the bottom keeps at least its 8.5 lines of 8 points (340 pixels)
    // and 0.45 axis maxima.
    test::RecordingSurface print(1458, 1250, 300);
    SetPlotScaleReport(print, "SU", 0.37f, axisMax, factor, left, right);
    const float height = print.scaleY1 - print.scaleY2;
    const float pixel = height / 1250;
    EXPECT_NEAR((print.scaleY1 - axisMax) / pixel, 212.5f, 0.01f);
    EXPECT_GE(-print.scaleY2 / pixel, 340 - 0.01f);
    EXPECT_GE(-print.scaleY2, 0.45f * axisMax);
    EXPECT_FLOAT_EQ(print.scaleX1, -0.2f);
    EXPECT_FLOAT_EQ(print.scaleX2, 1.1f);

    test::RecordingSurface control;
    SetPlotScale(control, "Control", 1, axisMax, factor, left, right);
    EXPECT_FLOAT_EQ(left, -0.25f);
    EXPECT_FLOAT_EQ(right, 1.15f);
    EXPECT_FLOAT_EQ(axisMax, 1.1f); // 1.02 -> 1.1
}

TEST(PlotAxisMaximum, IsStrictlyAboveAWholeStep) {
    EXPECT_FLOAT_EQ(PlotAxisMaximum(2.0f), 2.1f);
    EXPECT_FLOAT_EQ(PlotAxisMaximum(0.5f), 0.51f);
    EXPECT_FLOAT_EQ(PlotAxisMaximum(0.0005f), 0.00051f);
    EXPECT_FLOAT_EQ(PlotAxisMaximum(50), 51);
    EXPECT_FLOAT_EQ(PlotAxisMaximum(123456), 130000);
}

TEST(GetAxisDivisions, DivisibleByFourFiveOrThreeElseOneOrTwo) {
    const std::pair<float, int> cases[] = {
        {0, 4}, {12, 4}, {400, 4}, {15, 5},    {30, 5},
        {9, 3}, {7, 1},  {14, 2},  {38000, 4}, {12.5f, 4} /* 12.5 rounds to even 12 */};
    for (const auto& [span, n] : cases) {
        EXPECT_EQ(GetAxisDivisions(span), n) << span;
    }
}

// Ranges worked by hand: the smallest step of 1, 2 or 5 times a power of ten that covers the
// range in at most six divisions, both ends whole multiples of it.
TEST(RoundAxisRange, EndsAtRoundNumbersInAtMostSixDivisions) {
    struct Case {
        double lower, upper;
        double roundLower, roundUpper;
        int divisions, decimals;
    };
    const Case cases[] = {
        {0.8315, 3.879, 0, 4, 4, 0},  // a risk chart's 0.9 x min to 1.1 x max (step 1)
        {90, 550, 0, 600, 6, 0},      // in ppm (step 100; 50 would need ten divisions)
        {0.015, 0.11, 0, 0.12, 6, 2}, // step 0.02
        {0.15, 0.55, 0.1, 0.6, 5, 1}, // step 0.1; 0.15 is a whole 0.05 but 0.05 needs eight
        {12.1, 12.9, 12, 13, 5, 1},   // step 0.2, far from zero
        {0, 1, 0, 1, 5, 1},           // already round: step 0.2
        {-1.3, 0.4, -1.5, 0.5, 4, 1}, // below zero too (step 0.5; 0.2 needs nine)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.lower << " .. " << c.upper);
        const RoundAxis a = RoundAxisRange(c.lower, c.upper);
        EXPECT_NEAR(a.lower, c.roundLower, 1e-12);
        EXPECT_NEAR(a.upper, c.roundUpper, 1e-12);
        EXPECT_EQ(a.divisions, c.divisions);
        EXPECT_EQ(a.decimals, c.decimals);
        EXPECT_LE(a.lower, c.lower);
        EXPECT_GE(a.upper, c.upper);
    }
    // Nothing to round: the range as given, one division.
    const RoundAxis empty = RoundAxisRange(2, 2);
    EXPECT_EQ(empty.lower, 2);
    EXPECT_EQ(empty.upper, 2);
    EXPECT_EQ(empty.divisions, 1);
}

TEST(SplitPowerOfTen, MantissaAndPowerOrOutputsLeftAlone) {
    float mantissa = -1, power = -1;
    SplitPowerOfTen(1000, mantissa, power);
    EXPECT_FLOAT_EQ(mantissa, 1);
    EXPECT_FLOAT_EQ(power, 1000);
    SplitPowerOfTen(0.06f, mantissa, power);
    EXPECT_NEAR(mantissa, 6, 1e-5);
    EXPECT_FLOAT_EQ(power, 0.01f);
    mantissa = 7;
    power = 8;
    SplitPowerOfTen(-3, mantissa, power);
    SplitPowerOfTen(0, mantissa, power);
    SplitPowerOfTen(std::nanf(""), mantissa, power);
    EXPECT_EQ(mantissa, 7);
    EXPECT_EQ(power, 8);
}

TEST(SingleMinMax, EqualValuesGiveTheFirst) {
    EXPECT_EQ(MaxSingle(2, 3), 3);
    EXPECT_EQ(MinSingle(2, 3), 2);
    EXPECT_TRUE(std::signbit(MaxSingle(-0.0f, 0.0f))); // equal: the first
    EXPECT_FALSE(std::signbit(MinSingle(0.0f, -0.0f)));
}

// Text placement: top edge lines x TextHeight("") from y (negative heights move up), left
// edge at x or centred on it.
TEST(PlotText, PlacesTextsByLines) {
    test::RecordingSurface surface(100, 100);
    surface.Scale(0, 10, 10, 0); // one pixel = 0.1 units; a line at size 10 is 16 px = -1.6
    surface.SetFontSize(10);
    PrintTextAt(surface, "ab", 2, 5, 1);
    PrintCentered(surface, "abcd", 5, 5, -1);
    PrintCenteredAt(surface, "abcd", 5, 5, 2.5f);
    ASSERT_EQ(surface.texts.size(), 3u);
    EXPECT_FLOAT_EQ(surface.texts[0].x, 2);
    EXPECT_FLOAT_EQ(surface.texts[0].y, 5 - 1.6f);
    EXPECT_FLOAT_EQ(surface.texts[1].x, 5 - 1.2f); // 4 chars x 6 px = 2.4 units wide
    EXPECT_FLOAT_EQ(surface.texts[1].y, 5 + 1.6f);
    EXPECT_FLOAT_EQ(surface.texts[2].x, 5 - 1.2f);
    EXPECT_FLOAT_EQ(surface.texts[2].y, 5 - 4.0f);
    EXPECT_FLOAT_EQ(surface.CurrentX(), 5 + 1.2f) << "the print position ends after the text";
    EXPECT_FLOAT_EQ(MaxTextWidth3(surface, "a", "abc", "ab"), 1.8f);
}

} // namespace
} // namespace vx
