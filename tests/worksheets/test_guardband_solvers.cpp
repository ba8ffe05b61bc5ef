// The guardband solvers: bracket expansion and bisection on analytic fakes, the stop at the
// first failed evaluation, and the four solvers on the real engine against an independent
// quadrature of the normal two-sided case.
#include "worksheets/plain/GuardbandSolvers.h"

#include "engine/MathLibrary.h"
#include "engine/RiskComputation.h"
#include "engine/ValidateAndPrepare.h"
#include "frame/plain/NumberFormat.h"
#include "worksheets/plain/GuardbandModel.h"

#include "RecordingUi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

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
    // d exactly 0 at an end: that end at once.
    EXPECT_EQ(Bisect(line, 0, -1, 1, 0, r), SolveStatus::Solved);
    EXPECT_EQ(r, 1);
    EXPECT_EQ(Bisect(line, 1, 0, 3, 2, r), SolveStatus::Solved);
    EXPECT_EQ(r, 1);
    EXPECT_EQ(Bisect(line, 0, -1, 2, -0.5, r), SolveStatus::NoSignChange);
    // A bracket too wide for 100 halvings to settle, and a difference that jumps across 0: not
    // a precise solve.
    EXPECT_EQ(Bisect(line, 0, -1, 1e20, 1e20, r), SolveStatus::Imprecise);
    const RiskDifference jump = [](double x, double& v) {
        return v = x < 0.7 ? -0.01 : 0.01, true;
    };
    EXPECT_EQ(Bisect(jump, 1.5, 0.01, 0.5, -0.01, r), SolveStatus::Imprecise);
    // The root is settled to 1e-14 whatever the size of the difference: a risk difference of
    // 1e-12 per unit (a difference below 1e-8 everywhere) and one of 1e6 per unit alike.
    // Reference: the root the fakes are built on.
    const double root = 0.943054421736;
    for (const double slope : {1e-12, 1.0, 1e6}) {
        const RiskDifference d = [&](double x, double& v) { return v = slope * (x - root), true; };
        double dA = 0, dB = 0;
        d(0.5, dA);
        d(1.5, dB);
        ASSERT_EQ(Bisect(d, 1.5, dB, 0.5, dA, r), SolveStatus::Solved) << slope;
        EXPECT_NEAR(r, root, 2e-14) << slope;
    }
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

TEST(GuardbandSolvers, KFactorSearchWalksOnTheSelectedRisk) {
    test::RecordingUi ui;
    AnalysisState s = FakeState();
    // In k: FA = 0.05 e^-k falls, FR = 0.01 k rises; the upper limit is 1 - 0.1 k, and the
    // limits would meet at k = 10. At the start k = 1: FA 0.0184, FR 0.01.
    const auto kOf = [](double upper) { return (1 - upper) / 0.1; };
    FakeRisks risks{[&](double u) { return 0.05 * std::exp(-kOf(u)); },
                    [&](double u) { return 0.01 * kOf(u); }};
    struct Case {
        RiskKey key;
        double target, kLow, kHigh, root;
    };
    const Case cases[] = {
        {RiskKey::FalseReject, 0.02, 1, 4, 2},    // FR rises to the target: steps 1, 2 up
        {RiskKey::FalseReject, 0.005, 0, 1, 0.5}, // FR above it at the start: a step down
        {RiskKey::FalseAccept, 0.01, 1, 2, std::log(5.0)},
        {RiskKey::FalseAccept, 0.04, 0, 1, std::log(1.25)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        double kLow = -1, kHigh = -1;
        bool failed = true;
        SolveKFactorForRisk(s, risks.evaluator(), c.key, c.target, kLow, kHigh, failed);
        EXPECT_FALSE(failed);
        EXPECT_DOUBLE_EQ(kLow, c.kLow);
        EXPECT_DOUBLE_EQ(kHigh, c.kHigh);
        double k1 = 0, k2 = 0;
        bool zero = true;
        ASSERT_TRUE(SolveKFactorsForRisk(s, risks.evaluator(), c.key, c.target, k1, k2, zero));
        EXPECT_FALSE(zero);
        EXPECT_NEAR(k1, c.root, 1e-6);
        EXPECT_EQ(k1, k2);
    }
    // A false reject target above what FR reaches where the limits meet (k = 10): the walk
    // closes in on k = 10 and gives up after 51 steps.
    double k1 = 0, k2 = 0;
    bool zero = false;
    risks.calls = 0;
    EXPECT_FALSE(
        SolveKFactorsForRisk(s, risks.evaluator(), RiskKey::FalseReject, 0.2, k1, k2, zero));
    EXPECT_EQ(risks.calls, 1 + 51);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Could not compute guardbands for the entered risk.");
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
    ASSERT_TRUE(ComputeRisks(s, upper * T, upper * T, FA, FR));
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

// ------------------------------------------------------------------ the sweep of setups

// An analysis prepared by the engine: mode 10, limits 10 - L and 10 + U (unequal offsets take
// the LogNormal model), the SU % in tolerance, and the MTE +-limit at 95 %; singleUpper: the
// upper limit alone, without a physical limit (Normal).
AnalysisState Prepared(double L, double U, double pct, double limit, int convention,
                       bool singleUpper = false) {
    AnalysisState s;
    s.ToleranceTwoSided = !singleUpper;
    s.ToleranceSingleUpper = singleUpper;
    s.SUMode = 10;
    if (!singleUpper) {
        s.SULowerLimit = 10 - L;
        s.SULowerOffset = L;
    }
    s.SUUpperLimit = 10 + U;
    s.SUUpperOffset = U;
    s.SUPctInTol = pct;
    s.MTENominal = 10;
    s.MTEUpperLimit = 10 + limit;
    s.MTELowerLimit = 10 - limit;
    s.MTETotalErrorLimit = s.MTEFixedErrorLimit = limit;
    s.MTEPctInTol = 95;
    s.FalseAcceptConvention = convention;
    s.InputsChanged = true;
    ValidateAndPrepare(s);
    return s;
}

// A solved guardband shows only right digits: the multipliers with the eight decimals the
// worksheet shows them with, and the k-factors it derives from them, are those of the test's own
// root of the engine's risks (a bisection to 1e-15), and the risks at the multiplier shown meet
// their target to the digits the worksheet shows risks with. A risk difference of 1e-8 as the
// end of the search left a multiplier for a 0.1 % risk wrong in its seventh decimal.
TEST(GuardbandSolvers, SolvedGuardbandsShowOnlyRightDigits) {
    test::RecordingUi ui;
    enum class Solve { EqualMultipliers, EqualKFactors, RiskMultipliers, RiskKFactors };
    struct Case {
        bool twoSided;
        Solve solve;
        RiskKey key;
        double target; // the entered risk (fraction); unused for equal risks
    };
    constexpr RiskKey FA = RiskKey::FalseAccept, FR = RiskKey::FalseReject;
    const Case cases[] = {
        {true, Solve::EqualMultipliers, FA, 0},    {true, Solve::EqualKFactors, FA, 0},
        {true, Solve::RiskMultipliers, FA, 1e-3},  {true, Solve::RiskMultipliers, FR, 0.01},
        {true, Solve::RiskKFactors, FA, 1e-3},     {true, Solve::RiskKFactors, FR, 0.01},
        {false, Solve::EqualMultipliers, FA, 0},   {false, Solve::RiskMultipliers, FA, 1e-3},
        {false, Solve::RiskMultipliers, FR, 0.01},
    };
    const char* kSolvedMask = "#,##0.00000000";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.twoSided ? "two-sided " : "single-sided upper ") +
                     std::to_string(static_cast<int>(c.solve)) + (c.key == FA ? " FA " : " FR ") +
                     std::to_string(c.target));
        AnalysisState s =
            c.twoSided ? Prepared(1, 1, 95, 0.25, 0) : Prepared(0, 1, 95, 0.25, 0, true);
        ASSERT_FALSE(s.OperationFailed);
        const RiskEvaluator evaluate = StateRiskEvaluator(s);
        const bool inK = c.solve == Solve::EqualKFactors || c.solve == Solve::RiskKFactors;
        const bool equal = c.solve == Solve::EqualMultipliers || c.solve == Solve::EqualKFactors;
        double lower = 0, upper = 0;
        bool zero = false;
        switch (c.solve) {
        case Solve::EqualMultipliers:
            ASSERT_TRUE(SolveEqualRiskMultipliers(s, evaluate, lower, upper));
            break;
        case Solve::EqualKFactors:
            ASSERT_TRUE(SolveEqualRiskKFactors(s, evaluate, lower, upper));
            break;
        case Solve::RiskMultipliers:
            ASSERT_TRUE(SolveMultipliersForRisk(s, evaluate, c.key, c.target, lower, upper));
            break;
        case Solve::RiskKFactors:
            ASSERT_TRUE(SolveKFactorsForRisk(s, evaluate, c.key, c.target, lower, upper, zero));
            lower = 1 - lower * s.TestUncertainty / s.SULowerOffset;
            upper = 1 - upper * s.TestUncertainty / s.SUUpperOffset;
            break;
        }
        // The reference: the difference as a function of the multiplier or k-factor, bisected
        // from a bracket of the test's own.
        const auto risksAt = [&](double x, double& fa, double& fr) {
            const double lo = inK ? s.SULowerOffset - x * s.TestUncertainty : x * s.SULowerOffset;
            const double up = inK ? s.SUUpperOffset - x * s.TestUncertainty : x * s.SUUpperOffset;
            ASSERT_TRUE(ComputeRisks(s, lo, up, fa, fr));
            fa = std::max(fa, 0.0);
            fr = std::max(fr, 0.0);
        };
        const auto difference = [&](double x) {
            double fa = 0, fr = 0;
            risksAt(x, fa, fr);
            return equal ? fa - fr : (c.key == FA ? fa : fr) - c.target;
        };
        double a = inK ? -2.0 : 0.2;
        double b =
            inK ? (s.SULowerOffset + s.SUUpperOffset) / (2 * s.TestUncertainty) * 0.999 : 2.0;
        const bool negativeAtA = difference(a) < 0;
        ASSERT_NE(negativeAtA, difference(b) < 0) << "the reference bracket holds the root";
        while (b - a > 1e-15 * std::max(1.0, std::fabs(a))) {
            const double mid = (a + b) / 2;
            ((difference(mid) < 0) == negativeAtA ? a : b) = mid;
        }
        const double root = (a + b) / 2;
        const double refUpper = inK ? 1 - root * s.TestUncertainty / s.SUUpperOffset : root;
        const double refLower = inK ? 1 - root * s.TestUncertainty / s.SULowerOffset : root;

        // Every digit shown right: the multipliers, and the k-factors derived from them.
        const std::string shownUpper = FormatNumber(upper, kSolvedMask);
        EXPECT_EQ(shownUpper, FormatNumber(refUpper, kSolvedMask));
        AnalysisState ref = s;
        s.UpperGuardbandMultiplier = upper;
        ref.UpperGuardbandMultiplier = refUpper;
        EXPECT_EQ(KFactorFromMultiplier(s, GuardSide::Upper, shownUpper),
                  KFactorFromMultiplier(ref, GuardSide::Upper, shownUpper));
        if (c.twoSided) {
            const std::string shownLower = FormatNumber(lower, kSolvedMask);
            EXPECT_EQ(shownLower, FormatNumber(refLower, kSolvedMask));
            s.LowerGuardbandMultiplier = lower;
            ref.LowerGuardbandMultiplier = refLower;
            EXPECT_EQ(KFactorFromMultiplier(s, GuardSide::Lower, shownLower),
                      KFactorFromMultiplier(ref, GuardSide::Lower, shownLower));
        }
        // The risks at the multipliers shown meet the target as the worksheet shows risks.
        double fa = 0, fr = 0;
        ASSERT_TRUE(ComputeRisks(s, RoundedToDecimals(lower, 8) * s.SULowerOffset,
                                 RoundedToDecimals(upper, 8) * s.SUUpperOffset, fa, fr));
        const WorksheetRiskDisplay shown = ComputedRiskDisplay(c.key == FA ? fa : fr);
        const WorksheetRiskDisplay wanted = ComputedRiskDisplay(equal ? fr : c.target);
        EXPECT_EQ(shown.text + shown.units, wanted.text + wanted.units);
    }
    EXPECT_TRUE(ui.messages.empty());
}

// A risk as a function of the k-factor, from ComputeRisks (a negative risk counts as 0).
using RiskOfK = std::function<double(double k)>;

RiskOfK Risk(AnalysisState& s, std::function<double(double FA, double FR)> of) {
    return [&s, of](double k) {
        const double ku = k * s.TestUncertainty;
        double FA = 0, FR = 0;
        EXPECT_TRUE(ComputeRisks(s, s.SULowerOffset - ku, s.SUUpperOffset - ku, FA, FR));
        return of(std::max(FA, 0.0), std::max(FR, 0.0));
    };
}

// The test's own root finder: the zeros of f below the ceiling, by a scan of a grid (60 even
// steps from kMin, then 12 points closing in on the ceiling by halves) and a bisection of each
// sign change to 1e-13.
std::vector<double> ReferenceRoots(const RiskOfK& f, double kMin, double ceiling) {
    std::vector<double> grid;
    const double h = (ceiling - kMin) / 60;
    for (int i = 0; i < 60; ++i) {
        grid.push_back(kMin + i * h);
    }
    for (int i = 1; i <= 12; ++i) {
        grid.push_back(ceiling - h / std::pow(2.0, i));
    }
    std::vector<double> roots;
    double a = grid[0];
    double fa = f(a);
    for (std::size_t i = 1; i < grid.size(); ++i) {
        const double b = grid[i];
        const double fb = f(b);
        if (fa * fb <= 0 && !(fa == 0 && fb == 0)) {
            double lo = a, hi = b, flo = fa;
            while (hi - lo > 1e-13 * std::max(1.0, std::fabs(hi))) {
                const double mid = (lo + hi) / 2;
                const double fm = f(mid);
                if ((fm < 0) == (flo < 0)) {
                    lo = mid;
                    flo = fm;
                } else {
                    hi = mid;
                }
            }
            roots.push_back((lo + hi) / 2);
        }
        a = b;
        fa = fb;
    }
    return roots;
}

// How far a root found to |f| < 1e-8 may lie from the exact one: 1e-8 over the slope there.
double RootTolerance(const RiskOfK& f, double root) {
    const double h = 1e-4;
    const double slope = std::fabs(f(root + h) - f(root - h)) / (2 * h);
    return 1.2e-8 / slope + 1e-9;
}

double Nearest(const std::vector<double>& roots, double k) {
    double best = roots.front();
    for (double r : roots) {
        if (std::fabs(r - k) < std::fabs(best - k)) {
            best = r;
        }
    }
    return best;
}

TEST(GuardbandSolvers, KFactorsOnUnequalOffsetsReachBeyondTheSmallerOffset) {
    // 10 with limits 9.4 and 11.0 (LogNormal), 72 % in tolerance, the MTE +-1.0 at 95 %,
    // producer's convention, false accept risk 0.5 %: k = 1.3791 (acceptance limits 10.1036
    // and 10.2964), above 0.6 / u = 1.176 and below (0.6 + 1.0) / (2 u) = 1.568.
    test::RecordingUi ui;
    AnalysisState s = Prepared(0.6, 1.0, 72, 1.0, 1);
    ASSERT_FALSE(s.OperationFailed);
    ASSERT_EQ(s.SUDistribution, "LogNormal");
    const double u = s.TestUncertainty;
    double k = 0, k2 = 0;
    bool zero = false;
    ASSERT_TRUE(
        SolveKFactorsForRisk(s, StateRiskEvaluator(s), RiskKey::FalseAccept, 0.005, k, k2, zero));
    EXPECT_NEAR(k, 1.3791, 5e-5);
    EXPECT_GT(k, 0.6 / u);
    EXPECT_LT(k, 1.6 / (2 * u));
    EXPECT_NEAR(10 - (0.6 - k * u), 10.1036, 5e-5);
    EXPECT_NEAR(10 + (1.0 - k * u), 10.2964, 5e-5);
    const RiskOfK fa = Risk(s, [](double FA, double) { return FA; });
    EXPECT_NEAR(fa(k), 0.005, 1e-8);
    EXPECT_TRUE(ui.messages.empty());
}

TEST(GuardbandSolvers, KFactorsForAFalseRejectRiskMatchTheMultiplier) {
    // 10 +-1 at 99 %, the MTE +-0.25 at 95 % (TUR 4), consumer's convention, false reject
    // risk 2 %: the multiplier 0.8907, so k = (1 - m) x 1 / u.
    test::RecordingUi ui;
    AnalysisState s = Prepared(1, 1, 99, 0.25, 0);
    ASSERT_FALSE(s.OperationFailed);
    const RiskEvaluator evaluate = StateRiskEvaluator(s);
    double m = 0, m2 = 0, k = 0, k2 = 0;
    bool zero = false;
    ASSERT_TRUE(SolveMultipliersForRisk(s, evaluate, RiskKey::FalseReject, 0.02, m, m2));
    EXPECT_NEAR(m, 0.8907, 5e-5);
    ASSERT_TRUE(SolveKFactorsForRisk(s, evaluate, RiskKey::FalseReject, 0.02, k, k2, zero));
    EXPECT_NEAR(k, (1 - m) / s.TestUncertainty, 1e-6);
    EXPECT_TRUE(ui.messages.empty());
}

// Over a sweep of two-sided setups (equal and unequal offsets, 72 to 99.9 % in tolerance, TUR
// 0.5 to 100, both conventions), k-factors for equal risks and for an entered false accept or
// false reject risk: wherever the test's own root finder sees a root below the ceiling
// (L + U) / (2 u), the solver finds it, to the solvers' tolerance of 1e-8 in the risk; on equal
// offsets it is the root the multiplier solver finds, k = (1 - m) T / u.
TEST(GuardbandSolvers, KFactorSolversOverASweepOfSetups) {
    test::RecordingUi ui;
    struct Offsets {
        double L, U;
    };
    int found = 0, withoutRoot = 0;
    // One solve checked against the reference: d the risk difference of the solve as a
    // function of k, multiplierK the k of the multiplier solver's root (NaN: not compared).
    const auto check = [&](const RiskOfK& d, double ceiling, bool solved, double k,
                           const std::function<double()>& multiplierK) {
        const std::vector<double> roots = ReferenceRoots(d, -64, ceiling);
        if (roots.empty()) {
            ++withoutRoot;
            if (solved) { // a root closer to the ceiling than the grid looked: still a root
                EXPECT_LT(std::fabs(d(k)), 1e-8);
            }
            return;
        }
        ++found;
        ASSERT_TRUE(solved) << "root " << roots.front() << ", ceiling " << ceiling;
        EXPECT_EQ(roots.size(), 1u);
        EXPECT_LT(k, ceiling);
        const double root = Nearest(roots, k);
        EXPECT_NEAR(k, root, RootTolerance(d, root));
        if (multiplierK) {
            EXPECT_NEAR(k, multiplierK(), 2 * RootTolerance(d, root));
        }
    };
    for (const Offsets o : {Offsets{1, 1}, Offsets{0.6, 1.0}, Offsets{1.0, 0.6}}) {
        const bool symmetric = o.L == o.U;
        for (double pct : {72.0, 90.0, 95.0, 99.0, 99.9}) {
            for (double tur : {0.5, 1.0, 2.0, 4.0, 10.0, 100.0}) {
                for (int convention : {0, 1}) {
                    // TUR = T / (1.96 u) = T / limit, with T the mean offset.
                    AnalysisState s = Prepared(o.L, o.U, pct, (o.L + o.U) / 2 / tur, convention);
                    ASSERT_FALSE(s.OperationFailed);
                    const double u = s.TestUncertainty;
                    const double ceiling = (o.L + o.U) / (2 * u);
                    const RiskEvaluator evaluate = StateRiskEvaluator(s);
                    std::ostringstream setup;
                    setup << "L " << o.L << " U " << o.U << " pct " << pct << " TUR " << tur
                          << " convention " << convention;
                    const auto toK = [&](double m) { return (1 - m) * o.U / u; };
                    {
                        SCOPED_TRACE(setup.str() + " equal risks");
                        double mL = 0, mU = 0;
                        const bool solved = SolveEqualRiskKFactors(s, evaluate, mL, mU);
                        const double k = (1 - mL) * o.L / u;
                        if (solved) {
                            EXPECT_NEAR(toK(mU), k, 1e-12 * std::max(1.0, std::fabs(k)));
                        }
                        std::function<double()> multiplierK;
                        if (symmetric) {
                            multiplierK = [&] {
                                double m = 0, m2 = 0;
                                EXPECT_TRUE(SolveEqualRiskMultipliers(s, evaluate, m, m2));
                                return toK(m);
                            };
                        }
                        check(Risk(s, [](double FA, double FR) { return FA - FR; }), ceiling,
                              solved, k, multiplierK);
                    }
                    for (RiskKey key : {RiskKey::FalseAccept, RiskKey::FalseReject}) {
                        for (double target : {0.005, 0.02}) {
                            SCOPED_TRACE(setup.str() +
                                         (key == RiskKey::FalseAccept ? " FA " : " FR ") +
                                         std::to_string(target));
                            double k = 0, k2 = 0;
                            bool zero = false;
                            const bool solved =
                                SolveKFactorsForRisk(s, evaluate, key, target, k, k2, zero);
                            std::function<double()> multiplierK;
                            if (symmetric) {
                                multiplierK = [&] {
                                    double m = 0, m2 = 0;
                                    EXPECT_TRUE(
                                        SolveMultipliersForRisk(s, evaluate, key, target, m, m2));
                                    return toK(m);
                                };
                            }
                            check(Risk(s,
                                       [key, target](double FA, double FR) {
                                           return (key == RiskKey::FalseAccept ? FA : FR) - target;
                                       }),
                                  ceiling, solved, k, multiplierK);
                        }
                    }
                }
            }
        }
    }
    // Most cases have a root to find (the others ask for a risk the setup never reaches).
    EXPECT_GT(found, 3 * withoutRoot);
}

// For a Normal model the risks depend on the offsets alone, not on the nominal: the same offsets
// about any nominal (or all of it in units a thousand times smaller) give the same risks and the
// same solved multiplier as about a nominal of 0, where nothing is lost. Offsets of 0.0125 +
// 0.00004 % of 12345.678 (SU) and 0.0031 + 0.00004 % (MTE), both at 95 %.
TEST(GuardbandSolvers, RisksAndSolvedMultipliersDoNotDependOnTheNominal) {
    test::RecordingUi ui;
    const double offset = 0.0125 + 12345.678 * 4e-7;
    const double mteOffset = 0.0031 + 12345.678 * 4e-7;
    const auto state = [&](double mode, double scale) {
        AnalysisState s;
        s.SUDistribution = "Normal";
        s.SUDistributionCase = 6;
        s.ToleranceTwoSided = true;
        s.SUMode = mode;
        s.SUUpperOffset = s.SULowerOffset = offset * scale;
        s.SUUpperLimit = mode + offset * scale;
        s.SULowerLimit = mode - offset * scale;
        s.SUBiasStdDev = offset * scale / InvNorm(0.975);
        s.TestUncertainty = mteOffset * scale / InvNorm(0.975);
        return s;
    };
    struct Results {
        double m = 0, FA = 0, FR = 0;
    };
    const auto solve = [](AnalysisState& s) {
        Results r;
        double lower = 0;
        const RiskEvaluator evaluate = StateRiskEvaluator(s);
        EXPECT_TRUE(SolveMultipliersForRisk(s, evaluate, RiskKey::FalseAccept, 0.005, lower, r.m));
        EXPECT_TRUE(evaluate(0.9 * s.SULowerOffset, 0.9 * s.SUUpperOffset, r.FA, r.FR));
        return r;
    };
    AnalysisState at0 = state(0, 1);
    const Results ref = solve(at0);
    const struct {
        double mode, scale;
    } cases[] = {{10, 1}, {12345.678, 1}, {1234567.891, 1}, {12345678, 1000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        AnalysisState s = state(c.mode, c.scale);
        const Results r = solve(s);
        EXPECT_NEAR(r.m, ref.m, 1e-13 * ref.m);
        EXPECT_NEAR(r.FA, ref.FA, 1e-13 * ref.FA);
        EXPECT_NEAR(r.FR, ref.FR, 1e-13 * ref.FR);
    }
    EXPECT_TRUE(ui.messages.empty());
}

} // namespace
} // namespace vx
