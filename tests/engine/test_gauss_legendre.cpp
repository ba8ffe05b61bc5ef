// Gauss-Legendre nodes and weights.
#include "engine/GaussLegendre.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace vx {
namespace {

TEST(GaussLegendre, HundredPointMomentsOnTheUnitInterval) {
    std::array<double, 102> x{};
    std::array<double, 102> w{};
    x[0] = x[101] = w[0] = w[101] = 12345.0; // sentinels: never written
    GaussLegendre(-1, 1, x.data(), w.data(), 100);
    double m0 = 0, m2 = 0, m4 = 0, m199 = 0;
    for (int i = 1; i <= 100; ++i) {
        m0 += w[i];
        m2 += w[i] * x[i] * x[i];
        m4 += w[i] * std::pow(x[i], 4);
        m199 += w[i] * std::pow(x[i], 198);
        EXPECT_DOUBLE_EQ(w[i], w[101 - i]);
        if (i > 1) {
            EXPECT_LT(x[i - 1], x[i]);
        }
    }
    // Exact moments: 2, 2/3, 2/5; the rule is exact to degree 199 (2/199 for x^198).
    EXPECT_NEAR(m0, 2.0, 1e-14);
    EXPECT_NEAR(m2, 2.0 / 3.0, 1e-14);
    EXPECT_NEAR(m4, 2.0 / 5.0, 1e-14);
    EXPECT_NEAR(m199, 2.0 / 199.0, 1e-14);
    EXPECT_EQ(x[0], 12345.0);
    EXPECT_EQ(x[101], 12345.0);
    EXPECT_EQ(w[101], 12345.0);
}

TEST(GaussLegendre, FortyPointsOnAnInterval) {
    std::array<double, 42> x{};
    std::array<double, 42> w{};
    const double T = 365.0;
    GaussLegendre(0, T, x.data(), w.data(), 40);
    double sum = 0, integral = 0;
    for (int i = 1; i <= 40; ++i) {
        sum += w[i];
        integral += w[i] * std::exp(-x[i] / 100.0);
    }
    EXPECT_NEAR(sum, T, 1e-11);
    EXPECT_GT(x[1], 0.0);
    EXPECT_LT(x[40], T);
    // Integral of e^(-t/100) over [0, 365] = 100 (1 - e^-3.65).
    EXPECT_NEAR(integral, 100.0 * (1.0 - std::exp(-3.65)), 1e-10);
}

TEST(GaussLegendre, DegenerateAndReversedIntervals) {
    std::array<double, 102> x{};
    std::array<double, 102> w{};
    GaussLegendre(2.5, 2.5, x.data(), w.data(), 100);
    for (int i = 1; i <= 100; ++i) {
        EXPECT_EQ(x[i], 2.5);
        EXPECT_EQ(w[i], 0.0);
    }
    // From 1 down to -2: nodes run from 1 toward -2, weights are negative, and the sum is the
    // integral from 1 to -2 of x^2 = (-8 - 1) / 3 = -3.
    GaussLegendre(1, -2, x.data(), w.data(), 100);
    double s = 0;
    for (int i = 1; i <= 100; ++i) {
        EXPECT_LT(w[i], 0.0);
        if (i > 1) {
            EXPECT_GT(x[i - 1], x[i]);
        }
        s += w[i] * x[i] * x[i];
    }
    EXPECT_NEAR(x[1], 1.0, 0.01);
    EXPECT_NEAR(s, -3.0, 1e-13);
}

TEST(GaussLegendre, OddPointCountHasTheMidpoint) {
    std::array<double, 7> x{};
    std::array<double, 7> w{};
    GaussLegendre(0, 2, x.data(), w.data(), 5);
    EXPECT_NEAR(x[3], 1.0, 1e-15);
    // Five-point weights on [-1, 1]: 128/225 at the centre.
    EXPECT_NEAR(w[3], 128.0 / 225.0, 1e-14);
}

} // namespace
} // namespace vx
