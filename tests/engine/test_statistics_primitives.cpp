// Student t factor, incomplete beta and gamma, Log10 and the lognormal limit residual.
#include "engine/StatisticsPrimitives.h"

#include "RecordingUi.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vx {
namespace {

TEST(StudentTFactor, MatchesTheTwoSidedTable) {
    struct Case {
        double df, p, expected, tol;
    };
    // Two-sided t-table values (the first two as the t-table prints them; the rest computed
    // independently with mpmath at 30 digits, root of I_x(df/2, 1/2) = 1 - p). The large-df
    // case tends to the normal 97.5 % quantile 1.959964.
    const Case cases[] = {
        {10, 0.95, 2.228139, 5e-7},
        {1, 0.95, 12.7062, 5e-5},
        {10, 0.95, 2.22813885198627422, 1e-9},
        {1e6, 0.95, 1.95996635681410666, 1e-8},
        {5, 0.90, 2.01504837333302441, 1e-9},
        {30, 0.90, 1.69726088659395796, 1e-9},
        {2.5, 0.95, 3.57465484200368176, 1e-9},
        {20, 0.99, 2.84533970978610807, 1e-9},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(StudentTFactor(c.df, c.p), c.expected, c.tol) << c.df << " " << c.p;
    }
}

TEST(StudentTFactor, ZeroEstimateIsPassedThrough) {
    // No degrees of freedom: the library gives no quantile and the factor is 0.
    EXPECT_EQ(StudentTFactor(0, 0.95), 0.0);
}

TEST(BetaI, EndpointsAndSymmetry) {
    test::RecordingUi ui;
    EXPECT_EQ(BetaI(2.5, 0.5, 0.0), 0.0);
    EXPECT_EQ(BetaI(2.5, 0.5, 1.0), 1.0);
    // I_x(a, b) = 1 - I_(1-x)(b, a); I_x(1, 1) = x; I_x(2, 1) = x^2.
    EXPECT_NEAR(BetaI(1, 1, 0.3), 0.3, 1e-12);
    EXPECT_NEAR(BetaI(2, 1, 0.3), 0.09, 1e-12);
    EXPECT_NEAR(BetaI(3, 4, 0.6) + BetaI(4, 3, 0.4), 1.0, 1e-12);
    EXPECT_TRUE(ui.messages.empty());
}

TEST(BetaI, ArgumentOutsideTheUnitIntervalIsReported) {
    for (double x : {-0.1, 1.5}) {
        test::RecordingUi ui;
        EXPECT_EQ(BetaI(2, 3, x), 0.0);
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, "Bad argument in the incomplete beta function (BetaI).");
        EXPECT_EQ(ui.messages[0].title, "Bad Ju-Ju");
        EXPECT_EQ(ui.messages[0].style, 48);
    }
}

TEST(IncompleteGamma, ClosedFormsHoldOverTheWholeRange) {
    test::RecordingUi ui;
    // gamma(1, x) = 1 - e^-x; gamma(0.5, x) = sqrt(pi) erf(sqrt(x)); gamma(2, x) = 1 - (1 + x)
    // e^-x.
    for (double x = 0.0; x <= 100.0; x += 0.5) {
        EXPECT_NEAR(IncompleteGamma(1, x), 1.0 - std::exp(-x), 1e-12) << x;
        EXPECT_NEAR(IncompleteGamma(0.5, x), std::sqrt(M_PI) * std::erf(std::sqrt(x)), 1e-12) << x;
        EXPECT_NEAR(IncompleteGamma(2, x), 1.0 - (1.0 + x) * std::exp(-x), 1e-12) << x;
    }
    // gamma(1, 40) is 1 to double precision (the plain alternating series gave 4.17 here).
    EXPECT_NEAR(IncompleteGamma(1, 40), 1.0, 1e-15);
    // Large shape: gamma(5, 200) = Gamma(5) = 24.
    EXPECT_NEAR(IncompleteGamma(5, 200), 24.0, 1e-10);
    EXPECT_TRUE(ui.messages.empty());
}

TEST(IncompleteGamma, ZeroShapeIsReported) {
    test::RecordingUi ui;
    EXPECT_EQ(IncompleteGamma(0, 2), 0.0);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Error in Incomplete Gamma Function Argument");
    EXPECT_EQ(ui.messages[0].title, "Illegal Math Operation");
    EXPECT_EQ(ui.messages[0].style, 48);
}

TEST(Log10, NonPositiveGivesZero) {
    EXPECT_EQ(Log10(0), 0.0);
    EXPECT_EQ(Log10(-5), 0.0);
    EXPECT_NEAR(Log10(1000), 3.0, 1e-15);
    EXPECT_NEAR(Log10(0.01), -2.0, 1e-15);
}

TEST(LogNormalLimitResidual, FloorsTheModeDistanceAndTheRatio) {
    AnalysisState s;
    s.SUMode = 10;
    s.SULowerQuantile = -1.959963984540054;
    const double sigma = 0.25;
    const double m = 1e-6;
    // Ordinary point: ln((L - x) / (mode - x)) / sigma - sigma - q.
    EXPECT_NEAR(LogNormalLimitResidual(s, 5, 9, sigma, m),
                std::log(4.0 / 5.0) / sigma - sigma + 1.959963984540054, 1e-14);
    // x at the mode: d = +m.
    EXPECT_NEAR(LogNormalLimitResidual(s, 10, 12, sigma, m),
                std::log(2.0 / m) / sigma - sigma + 1.959963984540054, 1e-9);
    // Ratio below the floor: m / 100 is used.
    EXPECT_NEAR(LogNormalLimitResidual(s, 5, 4, sigma, m),
                std::log(m / 100) / sigma - sigma + 1.959963984540054, 1e-12);
}

} // namespace
} // namespace vx
