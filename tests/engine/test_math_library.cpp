// The mathematics library: normal distribution, its inverse, Student t and log-gamma.
// Reference values: standard tables (Abramowitz & Stegun 26.2, 26.7) and closed forms,
// with the tolerance given beside each.
#include "engine/MathLibrary.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vx {
namespace {

TEST(MathLibrary, NormalMeetsItsDefiningProperties) {
    EXPECT_DOUBLE_EQ(Normal(0), 0.5);
    // Phi(1.959963984540054) = 0.975 (table), Phi(-x) = 1 - Phi(x).
    EXPECT_NEAR(Normal(1.959963984540054), 0.975, 1e-15);
    for (double x : {0.1, 1.0, 2.5, 5.0, 8.0}) {
        EXPECT_NEAR(Normal(-x), 1.0 - Normal(x), 1e-15) << x;
    }
    // Far tail keeps relative accuracy: Phi(-10) = 7.61985302416e-24 (A&S 26.2).
    EXPECT_NEAR(Normal(-10) / 7.61985302416e-24, 1.0, 1e-10);
    EXPECT_EQ(Normal(-40), 0.0);
    EXPECT_EQ(Normal(40), 1.0);
}

TEST(MathLibrary, InvNormIsTheInverseToFullPrecision) {
    EXPECT_NEAR(InvNorm(0.975), 1.959963984540054, 1e-15); // table, 16 digits
    EXPECT_NEAR(InvNorm(0.5), 0.0, 1e-16);
    EXPECT_LT(InvNorm(0.2), 0.0);
    EXPECT_NEAR(InvNorm(0.8413447460685429), 1.0, 1e-14); // Phi(1)
    for (double p : {1e-300, 1e-12, 0.001, 0.3, 0.7, 0.999, 1.0 - 1e-12}) {
        EXPECT_NEAR(Normal(InvNorm(p)) / p, 1.0, 1e-12) << p;
    }
    EXPECT_TRUE(std::isinf(InvNorm(0.0)) && InvNorm(0.0) < 0);
    EXPECT_TRUE(std::isinf(InvNorm(1.0)) && InvNorm(1.0) > 0);
}

TEST(MathLibrary, StudentsTIsTheOneSidedQuantile) {
    // t-table: t(0.975, 10) = 2.228138851986, t(0.975, 1) = 12.70620473617; t(0.95, 5) =
    // 2.015048373333 (mpmath, 30 digits).
    EXPECT_NEAR(StudentsT(10, 0.975), 2.228138851986, 1e-11);
    EXPECT_NEAR(StudentsT(1, 0.975), 12.70620473617, 1e-9);
    EXPECT_NEAR(StudentsT(5, 0.95), 2.015048373333, 1e-11);
    EXPECT_NEAR(StudentsT(10, 0.025), -2.228138851986, 1e-11);
    // Fractional degrees of freedom are allowed (Welch-Satterthwaite gives them).
    EXPECT_GT(StudentsT(7.5, 0.975), StudentsT(8, 0.975));
    EXPECT_NEAR(StudentsT(INFINITY, 0.975), 1.959963984540054, 1e-14);
    EXPECT_EQ(StudentsT(0, 0.975), 0.0);
    EXPECT_EQ(StudentsT(-3, 0.975), 0.0);
    EXPECT_EQ(StudentsT(10, 1.0), 0.0);
}

TEST(MathLibrary, tDistributionIsTheTwoSidedCoverage) {
    EXPECT_NEAR(tDistribution(2.228138851986, 10), 0.95, 1e-12);
    EXPECT_NEAR(tDistribution(-2.228138851986, 10), 0.95, 1e-12);
    EXPECT_NEAR(tDistribution(12.70620473617, 1), 0.95, 1e-12);
    // Unlimited degrees of freedom: the normal coverage, 2 Phi(2) - 1 = 0.9544997361036416.
    EXPECT_NEAR(tDistribution(2, 0), 0.9544997361036416, 1e-15);
    EXPECT_NEAR(tDistribution(2, INFINITY), 0.9544997361036416, 1e-15);
    EXPECT_EQ(tDistribution(0, 5), 0.0);
}

TEST(MathLibrary, GammlnAndMinMax) {
    EXPECT_NEAR(Gammln(1), 0.0, 1e-15);
    EXPECT_NEAR(Gammln(0.5), 0.5 * std::log(3.141592653589793), 1e-15);
    EXPECT_NEAR(Gammln(11), std::log(3628800.0), 1e-12);
    EXPECT_EQ(dMax(1.5, -2), 1.5);
    EXPECT_EQ(dMin(1.5, -2), -2);
    EXPECT_EQ(iMax(3, 7), 7);
    EXPECT_EQ(iMin(3, 7), 3);
}

} // namespace
} // namespace vx
