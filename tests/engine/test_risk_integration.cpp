// The risk integrals: integration limits, outward walks, failures and faults.
#include "engine/RiskIntegration.h"

#include "RecordingUi.h"
#include "RiskTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

namespace vx {
namespace {

constexpr double kProbe = 1e-14;

// Arguments of one integral, as ComputeRisks passes them for the analysis in s.
struct Call {
    std::string dist;
    double A = 0, B = 0;
    const AnalysisState* s = nullptr;

    std::optional<double> Integrate(AnalysisState& st, std::string_view mode) const {
        return IntegrateRisk(st, mode, dist, A, B, st.SUBiasStdDev, st.ToleranceTwoSided,
                             st.ToleranceSingleUpper, st.SULowerOffset, st.SUUpperOffset,
                             st.TestUncertainty, kProbe);
    }
    double F(AnalysisState& st, double x) const {
        return RiskIntegrand(st, dist, x, A, B, st.SUBiasStdDev, st.ToleranceTwoSided,
                             st.ToleranceSingleUpper, st.SULowerOffset, st.SUUpperOffset,
                             st.TestUncertainty);
    }
    bool InTolerance(AnalysisState& st, double& lower, double& upper) const {
        return FindInToleranceLimits(st, dist, A, B, st.SUBiasStdDev, st.ToleranceTwoSided,
                                     st.ToleranceSingleUpper, st.SULowerOffset, st.SUUpperOffset,
                                     st.TestUncertainty, kProbe, lower, upper);
    }
    bool FullRange(AnalysisState& st, double& lower, double& upper) const {
        return FindFullRangeLimits(st, dist, A, B, st.SUBiasStdDev, st.ToleranceTwoSided,
                                   st.ToleranceSingleUpper, st.SULowerOffset, st.SUUpperOffset,
                                   st.TestUncertainty, kProbe, lower, upper);
    }
};

// Two-sided Normal at 95 % (+-1.959964 s), acceptance at the tolerance limits.
TEST(RiskIntegration, NormalInToleranceIntegralTendsToTheInToleranceProbability) {
    test::RecordingUi ui;
    const double d = 1.959964;
    for (double u : {1e-3, 1e-6}) {
        AnalysisState s = test::NormalTwoSided(0, d, 1, u);
        const Call c{"Normal", -d, d};
        const std::optional<double> J = c.Integrate(s, "xy");
        ASSERT_TRUE(J.has_value());
        // 2 Phi(d) - 1 = 0.95000 (closed form); the shortfall is about 0.47 phi(d) u.
        const double pin = 2 * test::Phi(d) - 1;
        EXPECT_NEAR(*J, pin, u * 0.05) << u;
        EXPECT_LT(*J, pin);
        EXPECT_FALSE(s.OperationFailed);
    }
    // u = 0: the integrand has no value; the integral fails quietly.
    AnalysisState s = test::NormalTwoSided(0, d, 1, 0);
    const Call c{"Normal", -d, d};
    EXPECT_FALSE(c.Integrate(s, "xy").has_value());
    EXPECT_TRUE(s.OperationFailed);
    EXPECT_TRUE(ui.messages.empty());
}

TEST(RiskIntegration, NormalSingleSidedLimitsWalkOutwardInTenthsOfTheStart) {
    AnalysisState s = test::NormalSingle(true, 10, 3.3, 2, 0.4); // D/s = 1.65
    const Call c{"Normal", -7.9, 1.65};
    double lower = 0, upper = 0;
    ASSERT_TRUE(c.InTolerance(s, lower, upper));
    EXPECT_EQ(upper, 3.3 / 2);
    // The walk starts at -D/s and moves outward in steps of (D/s)/10 until the integrand has
    // fallen fourteen decades below its value at the start.
    const double steps = (-lower - 1.65) / 0.165;
    EXPECT_NEAR(steps, std::round(steps), 1e-9);
    EXPECT_LT(lower, -7.5);
    const double f0 = c.F(s, -1.65);
    EXPECT_LE(c.F(s, lower), kProbe * f0);
    EXPECT_GT(c.F(s, lower + 0.165), kProbe * f0);

    // Single-sided lower: the mirror image.
    AnalysisState t = test::NormalSingle(false, 10, 3.3, 2, 0.4);
    const Call m{"Normal", -1.65, 7.9};
    ASSERT_TRUE(m.InTolerance(t, lower, upper));
    EXPECT_EQ(lower, -3.3 / 2);
    EXPECT_NEAR((upper - 1.65) / 0.165, std::round((upper - 1.65) / 0.165), 1e-9);

    // A tolerance at the mode makes the walk start at 0; the minimum step still ends it.
    AnalysisState z = test::NormalSingle(true, 10, 0, 2, 0.4);
    const Call zc{"Normal", -7.9, 0};
    ASSERT_TRUE(zc.InTolerance(z, lower, upper));
    EXPECT_EQ(upper, 0);
    EXPECT_LT(lower, -7);
}

TEST(RiskIntegration, NormalFullRangeCoversBothTailsOfASingleSidedTest) {
    // Single-sided upper: accepted below B whatever the SU value, so the full range must reach
    // the lower tail too; its integral is the closed-form acceptance probability.
    AnalysisState s = test::NormalSingle(true, 0, 1.644854, 1, 0.25);
    const Call c{"Normal", -7.9, 1.644854};
    double lower = 0, upper = 0;
    ASSERT_TRUE(c.FullRange(s, lower, upper));
    EXPECT_LT(lower, -7.5);
    EXPECT_GT(upper, 1.644854);
    const std::optional<double> pacc = c.Integrate(s, "y");
    ASSERT_TRUE(pacc.has_value());
    // Pacc = Phi(B / sqrt(1 + t^2)) with t = u / s (closed form).
    EXPECT_NEAR(*pacc, test::Phi(1.644854 / std::sqrt(1 + 0.0625)), 1e-12);
}

TEST(RiskIntegration, LogNormalSingleSidedIntervalsStartOrEndAtTheToleranceScore) {
    struct Case {
        const char* name;
        bool upper;
        double mode, limit, phys, p;
        bool code2;
    };
    const Case cases[] = {
        {"code 2, bound below", true, 10, 11, 9, 0.95, true},
        {"code 2, bound above", false, -10, -11, -9, 0.95, true},
        {"code 2 below 50 %", true, 10, 11, 9, 0.30, true},
        {"code 1, bound below", false, 11, 10, 5, 0.95, false},
        {"code 1, bound above", true, -11, -10, -5, 0.95, false},
    };
    for (const Case& k : cases) {
        AnalysisState s = test::LogNormalSingle(k.upper, k.mode, k.limit, k.phys, k.p, 0.01);
        ASSERT_EQ(s.SUDistributionCase, k.code2 ? 2 : 1) << k.name;
        const double r = (k.limit - k.phys) / (k.mode - k.phys);
        const double z = std::log(r / s.SULogNormalW) / s.SULogNormalSigma;
        // Acceptance at the tolerance limit, normalised: r (between the bound and r for code 2,
        // beyond r for code 1).
        const Call c{"LogNormal", k.code2 ? 0.0 : r, k.code2 ? r : 7.9};
        double lower = 0, upper = 0;
        ASSERT_TRUE(c.InTolerance(s, lower, upper)) << k.name;
        if (k.code2) {
            EXPECT_DOUBLE_EQ(upper, z) << k.name;
            EXPECT_LT(lower, -7) << k.name;
        } else {
            EXPECT_DOUBLE_EQ(lower, z) << k.name;
            EXPECT_GT(upper, 7) << k.name;
        }
        // The walked end is the first point of the walk (from |z| outward in steps of |z| / 10,
        // doubled every 100 steps) whose integrand is at or below 1e-14 of the reference: the
        // integrand at z for the walk down, at the start for the walk up. A walk that passes
        // points by a bound of the integrand ends there all the same.
        const double sign = k.code2 ? -1 : 1;
        const double reference = kProbe * c.F(s, k.code2 ? z : std::fabs(z));
        double x = std::fabs(z);
        double step = x / 10;
        double previous = x;
        for (int n = 1; std::fabs(x - std::fabs(k.code2 ? lower : upper)) > 1e-9 && n < 1000; ++n) {
            previous = x;
            x += step;
            step *= n % 100 == 0 ? 2 : 1;
        }
        EXPECT_NEAR(x, std::fabs(k.code2 ? lower : upper), 1e-9) << k.name;
        EXPECT_LE(c.F(s, sign * x), reference) << k.name;
        EXPECT_GT(c.F(s, sign * previous), reference) << k.name;
        // The in-tolerance probability is Phi(z) (code 2) or 1 - Phi(z) (code 1), p itself;
        // with a sharp measurement J comes close to it.
        EXPECT_NEAR(k.code2 ? test::Phi(z) : 1 - test::Phi(z), k.p, 1e-9) << k.name;
        const std::optional<double> J = c.Integrate(s, "xy");
        ASSERT_TRUE(J.has_value()) << k.name;
        EXPECT_NEAR(*J, k.p, 0.01) << k.name;
    }
}

// A single-sided LogNormal accepted beyond its tolerance limit (code 1, 95 % in tolerance, TUR 4)
// with the acceptance edge guardbanded half an offset beyond the limit (multiplier 1.5): the full
// range's walk down from the limit's score crosses the edge into the units rejected. It ends at
// the first point of its walk whose integrand is at or below 1e-14 of the integrand at its start,
// the integrand computed here in parameter units (the normal density of the score times the
// probability that a Normal measurement of the unit's value falls beyond the edge), and the full
// range's integral is the independent reference's accepted probability.
TEST(RiskIntegration, AFullRangeWalkAcrossAGuardbandedEdgeEndsAtItsFirstPointBelowTheProbe) {
    for (const bool upper : {false, true}) {
        const double sign = upper ? -1 : 1; // the upper tolerance is the mirror image
        AnalysisState s = test::LogNormalSingle(upper, 11 * sign, 10 * sign, 5 * sign, 0.95, 0.125);
        ASSERT_EQ(s.SUDistributionCase, 1);
        const double edge = 9.5 * sign;
        const Call c{"LogNormal", (edge - s.SUPhysLimit) / (s.SUMode - s.SUPhysLimit), 7.9};
        const double sigma = s.SULogNormalSigma;
        const auto integrand = [&](double x) {
            const double v =
                s.SUPhysLimit + (s.SUMode - s.SUPhysLimit) * s.SULogNormalW * std::exp(sigma * x);
            const double beyond = upper ? test::Phi((edge - v) / s.TestUncertainty)
                                        : 1 - test::Phi((edge - v) / s.TestUncertainty);
            return std::exp(-x * x / 2) / std::sqrt(2 * std::numbers::pi) * beyond;
        };
        double lower = 0, top = 0;
        ASSERT_TRUE(c.FullRange(s, lower, top)) << upper;
        // The walk: from the limit's score z in steps of z / 10, doubled every 100 steps.
        const double z = std::log((10.0 - 5.0) / (11.0 - 5.0) / s.SULogNormalW) / sigma;
        const double reference = kProbe * integrand(z);
        double x = z;
        double step = z / 10;
        double previous = x;
        for (int n = 0; x - lower > 1e-9 && n < 1000; ++n) {
            if (n > 0 && n % 100 == 0) {
                step *= 2;
            }
            previous = x;
            x += step;
        }
        EXPECT_NEAR(x, lower, 1e-9) << upper;
        EXPECT_LT(lower, std::log((9.5 - 5.0) / (11.0 - 5.0) / s.SULogNormalW) / sigma) << upper;
        EXPECT_LE(integrand(lower), reference) << upper;
        EXPECT_GT(integrand(previous), reference) << upper;
        EXPECT_NEAR(*c.Integrate(s, "y"),
                    test::Reference(s, upper ? 0 : edge, upper ? edge : 0).Pacc, 1e-10)
            << upper;
    }
}

TEST(RiskIntegration, AWalkWhoseReferenceVanishesEndsWhereTheDensityIsNegligible) {
    // LogNormal code 2 at TUR 1000 with acceptance at 1.7 of the normalised limit 2: the
    // integrand is 0 at the tolerance limit, the reference of the in-tolerance walk.
    const double negligible = -std::sqrt(-2 * std::log(1e-30)); // phi(x) / phi(0) = 1e-30
    for (double p : {0.95, 0.30}) {
        AnalysisState s = test::LogNormalSingle(true, 10, 11, 9, p, 0.0005);
        const Call c{"LogNormal", 0, 1.7};
        ASSERT_EQ(c.F(s, std::log(2 / s.SULogNormalW) / s.SULogNormalSigma), 0) << p;
        double lower = 0, upper = 0;
        ASSERT_TRUE(c.InTolerance(s, lower, upper)) << p;
        // Neither run out to underflow (about -39) nor stopped at the start (the tolerance
        // limit's own score below 50 %).
        EXPECT_DOUBLE_EQ(lower, negligible) << p;
        EXPECT_NEAR(*c.Integrate(s, "xy"), test::Reference(s, 0, 10.7).J, 1e-13) << p;
    }
}

TEST(RiskIntegration, ExponentialIntervals) {
    AnalysisState s = test::ExponentialSingle(true, 0, 1, 0.95, 0.05); // code 8
    const Call c{"Exponential", 0, 1};
    double lower = -5, upper = -5;
    ASSERT_TRUE(c.InTolerance(s, lower, upper));
    EXPECT_EQ(lower, 0);
    EXPECT_EQ(upper, 1);
    ASSERT_TRUE(c.FullRange(s, lower, upper));
    EXPECT_EQ(lower, 0);
    EXPECT_GT(upper, 1);
    EXPECT_LE(c.F(s, upper), kProbe * c.F(s, 1));
    EXPECT_GT(c.F(s, upper - 0.1), kProbe * c.F(s, 1));

    // Mode texts: exactly "xy" is the in-tolerance integral, anything else the full range.
    const double J = *c.Integrate(s, "xy");
    const double P = *c.Integrate(s, "y");
    EXPECT_LT(J, P);
    EXPECT_EQ(*c.Integrate(s, "XY"), P);
    EXPECT_EQ(*c.Integrate(s, ""), P);

    // Two-sided: nothing to integrate.
    AnalysisState t = s;
    t.ToleranceTwoSided = true;
    t.ToleranceSingleUpper = false;
    t.SULowerOffset = 1;
    lower = upper = 7;
    ASSERT_TRUE(c.InTolerance(t, lower, upper));
    EXPECT_EQ(lower, 7);
    EXPECT_EQ(upper, 7);
    EXPECT_EQ(*c.Integrate(t, "xy"), 0);
}

TEST(RiskIntegration, UniformIntegrandAndInterval) {
    AnalysisState s = test::Uniform(0, 2, 0.1);
    const Call c{"Uniform", -2, 2};
    EXPECT_EQ(c.F(s, 2.0001), 0);
    EXPECT_EQ(c.F(s, -2.0001), 0);
    // Inside: (Phi((B - x) / u) - Phi((A - x) / u)) / (2 D).
    EXPECT_NEAR(c.F(s, 1.9), (test::Phi(1) - test::Phi(-39)) / 4, 1e-15);
    double lower = 0, upper = 0;
    ASSERT_TRUE(c.InTolerance(s, lower, upper));
    EXPECT_EQ(lower, -2);
    EXPECT_EQ(upper, 2);
}

TEST(RiskIntegration, AReversedIntervalGivesTheNegativeIntegral) {
    // Two-sided LogNormal (acceptance limits as offsets from the mode over mode - phys): the
    // orientation flags choose [z(rl), z(ru)] or [z(ru), z(rl)].
    AnalysisState s = test::LogNormalTwoSided(10, 9.5, 11.5, 8, 0.3, 0.05);
    const Call c{"LogNormal", -0.25, 0.75};
    const double forward = *c.Integrate(s, "xy");
    std::swap(s.SULimitFlagA, s.SULimitFlagB);
    double lower = 0, upper = 0;
    ASSERT_TRUE(c.InTolerance(s, lower, upper));
    EXPECT_GT(lower, upper);
    EXPECT_NEAR(*c.Integrate(s, "xy"), -forward, 1e-15);
    EXPECT_GT(forward, 0.5);
}

TEST(RiskIntegration, ZeroSpreadFailsQuietlyAndArithmeticFaultsAreReported) {
    struct Case {
        const char* name;
        AnalysisState s;
        Call call;
        bool quiet; // OperationFailed, no message; else the integration fault message
    };
    AnalysisState normal0 = test::NormalTwoSided(0, 2, 0, 0.1);
    AnalysisState lognormal0 = test::LogNormalTwoSided(10, 9.5, 11.5, 8, 0, 0.05);
    AnalysisState lognormalU = test::LogNormalTwoSided(10, 9.5, 11.5, 8, 0.3, 0);
    AnalysisState lognormalSpan = test::LogNormalTwoSided(10, 9.5, 11.5, 8, 0.3, 0.05);
    lognormalSpan.SUPhysLimit = 10; // mode - phys = 0
    AnalysisState exponentialU = test::ExponentialSingle(true, 0, 1, 0.95, 0);
    AnalysisState exponentialD = test::ExponentialSingle(true, 0, 1, 0.95, 0.1);
    exponentialD.SUUpperOffset = 0;
    AnalysisState uniformU = test::Uniform(0, 2, 0);
    const Case cases[] = {
        {"Normal s = 0", normal0, {"Normal", -1, 1}, true},
        {"LogNormal sigma = 0", lognormal0, {"LogNormal", -0.25, 0.75}, true},
        {"LogNormal u = 0", lognormalU, {"LogNormal", -0.25, 0.75}, false},
        {"LogNormal mode = phys", lognormalSpan, {"LogNormal", -0.25, 0.75}, false},
        {"Exponential u = 0", exponentialU, {"Exponential", 0, 1}, false},
        {"Exponential D = 0", exponentialD, {"Exponential", 0, 1}, false},
        {"Uniform u = 0", uniformU, {"Uniform", -2, 2}, false},
    };
    for (const Case& k : cases) {
        for (const char* mode : {"xy", "y"}) {
            test::RecordingUi ui;
            AnalysisState s = k.s;
            if (k.s.SUDistribution == "Uniform" && std::string(mode) == "y") {
                continue; // the acceptance integral is never asked for
            }
            EXPECT_FALSE(k.call.Integrate(s, mode).has_value()) << k.name << mode;
            if (k.quiet) {
                EXPECT_TRUE(s.OperationFailed) << k.name << mode;
                EXPECT_TRUE(ui.messages.empty()) << k.name << mode;
            } else {
                EXPECT_FALSE(s.OperationFailed) << k.name << mode;
                ASSERT_EQ(ui.messages.size(), 1u) << k.name << mode;
                EXPECT_EQ(ui.messages[0].text, "A fatal math error occurred during integration.  "
                                               "Please try a different set of inputs.");
                EXPECT_EQ(ui.messages[0].title, "Function Integration Error");
                EXPECT_EQ(ui.messages[0].style, msg::Critical);
            }
        }
    }
    // The integrand itself: a zero spread sets the flag and gives no value.
    AnalysisState s = normal0;
    EXPECT_EQ(RiskIntegrand(s, "Normal", 0.5, -1, 1, 0, true, false, 2, 2, 0.1), 0);
    EXPECT_TRUE(s.OperationFailed);
    EXPECT_TRUE(
        std::isnan(RiskIntegrand(uniformU, "Uniform", 0.5, -2, 2, 1, true, false, 2, 2, 0)));
}

TEST(RiskIntegration, AWalkThatNeverEndsIsAFault) {
    // In tolerance beyond the limit (code 7) with a rate so small that the integrand does not
    // fall within any reach.
    test::RecordingUi ui;
    AnalysisState s = test::ExponentialSingle(true, 0, -1, 0.8, 0.05);
    ASSERT_EQ(s.SUDistributionCase, 7);
    s.SUExpRateNorm = 1e-300;
    const Call c{"Exponential", 1, 7.9};
    EXPECT_FALSE(c.Integrate(s, "y").has_value());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].title, "Function Integration Error");
    double lower = 0, upper = 0;
    EXPECT_FALSE(c.FullRange(s, lower, upper));
}

TEST(RiskIntegration, UnknownDistributionIntegratesToZero) {
    AnalysisState s = test::NormalTwoSided(0, 2, 1, 0.1);
    const Call c{"Student's t", -2, 2};
    EXPECT_EQ(c.F(s, 0), 0);
    EXPECT_EQ(*c.Integrate(s, "xy"), 0);
    EXPECT_EQ(*c.Integrate(s, "y"), 0);
}

TEST(RiskIntegration, SuccessfulIntegralsTouchNoUserInterface) {
    test::RecordingUi ui;
    AnalysisState s = test::LogNormalSingle(true, 10, 11, 9, 0.95, 0.01);
    const Call c{"LogNormal", 0, 2};
    EXPECT_TRUE(c.Integrate(s, "xy").has_value());
    EXPECT_TRUE(c.Integrate(s, "y").has_value());
    EXPECT_TRUE(ui.events.empty());
}

// The baseline model's J by the composite rule, written out in the test.
double BaselineReference(double ratio, double zSU, double zMTE) {
    const double k = ratio * zMTE;
    const auto f = [&](double x) {
        return std::exp(-x * x / 2) / std::sqrt(2 * std::numbers::pi) *
               (test::Phi(k * (1 + x / zSU)) - test::Phi(-k * (1 - x / zSU)));
    };
    const double h = std::min(0.01, 0.25 * zSU / k);
    return test::Composite(f, -zSU, zSU, static_cast<int>(std::ceil(2 * zSU / h)));
}

TEST(RiskIntegration, NormalBaselineIntegral) {
    const double zSU = InvNorm(0.86);
    const double zMTE = InvNorm(0.925);
    for (double ratio : {1.0, 4.0, 100.0, 1000.0}) {
        test::RecordingUi ui;
        AnalysisState s;
        const std::optional<double> J = IntegrateNormalRisk(s, ratio, zSU, zMTE);
        ASSERT_TRUE(J.has_value());
        EXPECT_NEAR(*J, BaselineReference(ratio, zSU, zMTE), 1e-12) << ratio;
        EXPECT_EQ(ui.yields, 1); // once, at the end
        EXPECT_TRUE(ui.messages.empty());
    }
    // ratio 4 at 72 % / 85 %: J = 0.68245804637 (mpmath, 30 digits).
    AnalysisState s;
    EXPECT_NEAR(*IntegrateNormalRisk(s, 4, zSU, zMTE), 0.68245804637, 1e-11);

    // A tolerance of zero standard deviations divides by zero: the fault message, no value.
    test::RecordingUi ui;
    EXPECT_FALSE(IntegrateNormalRisk(s, 4, 0, zMTE).has_value());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].title, "Function Integration Error");
    EXPECT_EQ(ui.yields, 0);
}

} // namespace
} // namespace vx
