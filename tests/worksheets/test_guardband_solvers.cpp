// The guardband solvers: bracket expansion and bisection on analytic fakes, the stop at the
// first failed evaluation, and the four solvers on the real engine against an independent
// quadrature of the normal two-sided case.
#include "worksheets/plain/GuardbandSolvers.h"

#include "engine/MathLibrary.h"
#include "engine/RiskComputation.h"

#include "RecordingUi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

namespace vx {
namespace {

// A state whose trial limits are the trial values themselves: mode 0, offsets 1, u = 0.1, so a
// multiplier m gives the upper limit m and a k-factor k the upper limit 1 - 0.1 k.
AnalysisState FakeState() {
    AnalysisState s;
    s.SUMode = 0;
    s.SUUpperOffset = s.SULowerOffset = 1;
    s.TestUncertainty = 0.1;
    return s;
}

// A fake evaluator from the risks as functions of the upper limit; counts its calls and fails
// from call failAt on (0: never).
struct FakeRisks {
    FakeRisks(std::function<double(double)> fa, std::function<double(double)> fr, int fail = 0)
        : FA(std::move(fa)), FR(std::move(fr)), failAt(fail) {}
    std::function<double(double)> FA;
    std::function<double(double)> FR;
    int failAt = 0;
    int calls = 0;

    RiskEvaluator evaluator() {
        return [this](double, double upper, double& fa, double& fr) {
            ++calls;
            if (failAt != 0 && calls >= failAt) {
                return false;
            }
            fa = FA(upper);
            fr = FR(upper);
            return true;
        };
    }
};

TEST(GuardbandSolvers, BracketExpansionAndBisectionOnFakes) {
    // One sign at 0.5 and 1.5, |d| smaller at 1.5: x2 moves to 1.5 + 1.6 x 1 = 3.1.
    {
        double x1 = 0.5, x2 = 1.5;
        bool failed = true;
        const RiskDifference d = [](double x, double& v) { return v = x - 3, true; };
        ASSERT_TRUE(ExpandBracket(d, x1, x2, failed));
        EXPECT_FALSE(failed);
        EXPECT_DOUBLE_EQ(x2, 3.1);
        EXPECT_EQ(x1, 0.5);
    }
    // |d| smaller at 0.5: x1 moves below 0 and is put at 1e-7; no sign change in 51 moves.
    {
        double x1 = 0.5, x2 = 1.5;
        bool failed = false;
        int evaluations = 0;
        const RiskDifference d = [&](double x, double& v) { return ++evaluations, v = x, true; };
        ASSERT_TRUE(ExpandBracket(d, x1, x2, failed));
        EXPECT_TRUE(failed);
        EXPECT_EQ(x1, 1e-7);
        EXPECT_EQ(evaluations, 2 + 51);
    }
    const RiskDifference line = [](double x, double& v) { return v = x - 1, true; };
    double r = -1;
    // d exactly 0 at the second end: the bracket is accepted and bisected to it.
    EXPECT_EQ(Bisect(line, 0, -1, 1, 0, r), SolveStatus::Solved);
    EXPECT_NEAR(r, 1, 1e-8);
    // |d(B)| below 1e-8: B at once.
    EXPECT_EQ(Bisect(line, 0.7, 5e-9, 0, -1, r), SolveStatus::Solved);
    EXPECT_EQ(r, 0.7);
    EXPECT_EQ(Bisect(line, 0, -1, 2, -0.5, r), SolveStatus::NoSignChange);
    // One halving of a 1.5e-10 bracket lands on the root and takes the step below 1e-10 at
    // once: not a precise solve.
    const RiskDifference atMid = [](double x, double& v) { return v = x - 7.5e-11, true; };
    EXPECT_EQ(Bisect(atMid, 0, -1, 1.5e-10, 1, r), SolveStatus::Imprecise);
}

TEST(GuardbandSolvers, SolverMessagesAndTheStopAtTheFirstFailedEvaluation) {
    test::RecordingUi ui;
    AnalysisState s = FakeState();
    double lower = 0, upper = 0;

    // FA - FR never changes sign: 2 + 51 evaluations, then the message.
    FakeRisks constant{[](double) { return 0.02; }, [](double) { return 0.01; }};
    EXPECT_FALSE(SolveEqualRiskMultipliers(s, constant.evaluator(), lower, upper));
    EXPECT_EQ(constant.calls, 53);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Could not compute guardbands to equalize risks.");
    EXPECT_TRUE(s.OperationFailed);

    // A failure at the third evaluation: one message, no fourth evaluation.
    ui.messages.clear();
    FakeRisks failing{[](double m) { return 0.01 * m; }, [](double) { return 1.0; }, 3};
    EXPECT_FALSE(SolveEqualRiskMultipliers(s, failing.evaluator(), lower, upper));
    EXPECT_EQ(failing.calls, 3);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Could not compute guardbands to equalize risks.");

    // An entered false accept risk equal to the risk at m = 1: the multiplier 1.
    ui.messages.clear();
    FakeRisks linear{[](double m) { return 0.0123 * m; }, [](double m) { return 0.02 / m; }};
    EXPECT_TRUE(
        SolveMultipliersForRisk(s, linear.evaluator(), RiskKey::FalseAccept, 0.0123, lower, upper));
    EXPECT_EQ(lower, 1);
    EXPECT_EQ(upper, 1);
    // No target: silent failure.
    EXPECT_FALSE(
        SolveMultipliersForRisk(s, linear.evaluator(), RiskKey::FalseAccept, 0, lower, upper));
    EXPECT_TRUE(s.OperationFailed);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(TargetRisk(1.5, " % "), 0.015);
    EXPECT_EQ(TargetRisk(150, "ppm"), 1.5e-4);
    EXPECT_EQ(TargetRisk(150, "pct"), 0);
}

TEST(GuardbandSolvers, KFactorSearchForAFalseRejectTargetStepsOnFalseAccept) {
    test::RecordingUi ui;
    AnalysisState s = FakeState();
    // In k: FA = 0.05 e^-k falls, FR = 0.01 k rises; the upper limit is 1 - 0.1 k.
    const auto kOf = [](double upper) { return (1 - upper) / 0.1; };
    FakeRisks risks{[&](double u) { return 0.05 * std::exp(-kOf(u)); },
                    [&](double u) { return 0.01 * kOf(u); }};
    double kLow = 0, kHigh = 0;
    bool failed = false;
    // k = 1: FA 0.0184 < 0.02, no upward step; down to k = 0 where FA > 0.02; FR - 0.02 is
    // negative at both, so the expansion moves kHigh to 1 + 1.6 x 1 = 2.6.
    SolveKFactorForRisk(s, risks.evaluator(), RiskKey::FalseReject, 0.02, kLow, kHigh, failed);
    EXPECT_FALSE(failed);
    EXPECT_NEAR(kLow, 0, 1e-12);
    EXPECT_NEAR(kHigh, 2.6, 1e-12);
    double k1 = 0, k2 = 0;
    bool zero = true;
    ASSERT_TRUE(
        SolveKFactorsForRisk(s, risks.evaluator(), RiskKey::FalseReject, 0.02, k1, k2, zero));
    EXPECT_FALSE(zero);
    EXPECT_NEAR(k1, 2, 1e-6); // FR = 0.01 k = 0.02
    EXPECT_EQ(k1, k2);
    EXPECT_TRUE(ui.messages.empty());
}

// ------------------------------------------------------------------ the real engine

double Phi(double x) {
    return 0.5 * std::erfc(-x / std::sqrt(2.0));
}

// Normal SU N(0, sd) with tolerance +-T, measurement error N(0, u), acceptance limits +-a:
// the consumer's false accept risk 1 - J / Pacc (or the joint Pacc - J) and the false reject
// risk Pin - J, J by Simpson's rule over [-T, T] (4000 panels).
struct Reference {
    double T, sd, u;
    bool producer = false;

    void risks(double a, double& FA, double& FR) const {
        const int n = 4000;
        const double h = 2 * T / n;
        double J = 0;
        for (int i = 0; i <= n; ++i) {
            const double x = -T + i * h;
            const double w = (i == 0 || i == n) ? 1 : (i % 2 ? 4 : 2);
            const double f = std::exp(-0.5 * (x / sd) * (x / sd)) / (sd * std::sqrt(2 * M_PI)) *
                             (Phi((a - x) / u) - Phi((-a - x) / u));
            J += w * f;
        }
        J *= h / 3;
        const double Pacc = 2 * Phi(a / std::sqrt(sd * sd + u * u)) - 1;
        const double Pin = 2 * Phi(T / sd) - 1;
        FA = producer ? Pacc - J : 1 - J / Pacc;
        FR = Pin - J;
    }

    // The multiplier at which g(FA, FR) = 0, by the test's own bisection (g rising in m).
    template <class G> double root(G g) const {
        double lo = 0.3, hi = 1.7;
        for (int i = 0; i < 80; ++i) {
            const double m = (lo + hi) / 2;
            double FA = 0, FR = 0;
            risks(m * T, FA, FR);
            (g(FA, FR) < 0 ? lo : hi) = m;
        }
        return (lo + hi) / 2;
    }
};

AnalysisState NormalCase(double T, double sd, double u) {
    AnalysisState s;
    s.SUDistribution = "Normal";
    s.SUDistributionCase = 6;
    s.SUMode = 10;
    s.SUBiasStdDev = sd;
    s.SUUpperOffset = s.SULowerOffset = T;
    s.SUUpperLimit = 10 + T;
    s.SULowerLimit = 10 - T;
    s.TestUncertainty = u;
    return s;
}

TEST(GuardbandSolvers, RealEngineNormalTwoSided) {
    test::RecordingUi ui;
    const double T = 1.959964;
    AnalysisState s = NormalCase(T, 1, 0.25);
    const RiskEvaluator evaluate = StateRiskEvaluator(s);
    const Reference ref{T, 1, 0.25};

    double lower = 0, upper = 0;
    ASSERT_TRUE(SolveEqualRiskMultipliers(s, evaluate, lower, upper));
    EXPECT_EQ(lower, upper);
    double FA = 0, FR = 0;
    ASSERT_TRUE(ComputeRisks(s, 10 - upper * T, 10 + upper * T, FA, FR));
    EXPECT_LT(std::fabs(FA - FR), 1e-8);
    const double equal = ref.root([](double fa, double fr) { return fa - fr; });
    EXPECT_NEAR(upper, equal, 1e-6);

    // Equal-risk k-factors give the same multiplier on a symmetric tolerance.
    double kLower = 0, kUpper = 0;
    ASSERT_TRUE(SolveEqualRiskKFactors(s, evaluate, kLower, kUpper));
    EXPECT_NEAR(kLower, equal, 1e-6);
    EXPECT_NEAR(kUpper, equal, 1e-6);

    // An entered false accept risk of 0.5 %.
    ASSERT_TRUE(SolveMultipliersForRisk(s, evaluate, RiskKey::FalseAccept, 0.005, lower, upper));
    ref.risks(upper * T, FA, FR);
    EXPECT_NEAR(FA, 0.005, 1e-7);
    EXPECT_TRUE(ui.messages.empty());
}

TEST(GuardbandSolvers, KFactorSearchStaysBelowWhereTheLimitsMeet) {
    // Producer's convention, TUR 1 (u = T / 1.959964), 72 % in tolerance: the false accept
    // targets are met inside the tolerance; k-factors above T / u = 1.96 would cross the
    // acceptance limits.
    test::RecordingUi ui;
    const double T = 1;
    const double sd = T / InvNorm(0.86);
    const double u = T / 1.959964;
    for (double target : {0.005, 0.01}) {
        AnalysisState s = NormalCase(T, sd, u);
        s.FalseAcceptConvention = 1;
        const RiskEvaluator evaluate = StateRiskEvaluator(s);
        double m = 0, m2 = 0, k = 0, k2 = 0;
        bool zero = false;
        ASSERT_TRUE(SolveMultipliersForRisk(s, evaluate, RiskKey::FalseAccept, target, m, m2))
            << target;
        ASSERT_TRUE(SolveKFactorsForRisk(s, evaluate, RiskKey::FalseAccept, target, k, k2, zero))
            << target;
        EXPECT_LT(k, T / u);
        EXPECT_NEAR(1 - k * u / T, m, 1e-6) << target;
        const Reference ref{T, sd, u, true};
        double FA = 0, FR = 0;
        ref.risks(m * T, FA, FR);
        EXPECT_NEAR(FA, target, 1e-7);
    }
    EXPECT_TRUE(ui.messages.empty());
}

} // namespace
} // namespace vx
