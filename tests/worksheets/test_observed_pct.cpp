// True and observed % in-tolerance: the relations, the true-% iteration (tolerance, bound,
// staying inside (0, 1)), the equal-% guardband solve on the real engine, and the worksheet's
// guardband texts.
#include "worksheets/plain/ObservedPct.h"

#include "engine/ValidateAndPrepare.h"
#include "frame/plain/NumberText.h"

#include "AcceptanceReference.h"
#include "LocalNumber.h"
#include "PointSeparators.h"
#include "RecordingUi.h"

#include <boost/math/distributions/normal.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace vx {
namespace {

// Two-sided 10 +-T at the true %, the MTE +-mteLimit at 95 % (u = mteLimit / 1.959964).
AnalysisState Analysis(double truePct, double T, double mteLimit, int convention = 0) {
    AnalysisState s;
    s.SUMode = 10;
    s.SUUpperLimit = 10 + T;
    s.SULowerLimit = 10 - T;
    s.SUUpperOffset = s.SULowerOffset = T;
    s.SUPctInTol = truePct;
    s.MTENominal = 10;
    s.MTEUpperLimit = 10 + mteLimit;
    s.MTELowerLimit = 10 - mteLimit;
    s.MTETotalErrorLimit = s.MTEFixedErrorLimit = mteLimit;
    s.MTEPctInTol = 95;
    s.FalseAcceptConvention = convention;
    s.InputsChanged = true;
    ValidateAndPrepare(s);
    return s;
}

TEST(ObservedPct, RelationsAndTolerance) {
    EXPECT_DOUBLE_EQ(ObservedFromTrue(0.9, 0.01, 0.02, 0), 8.0 / 9.0);
    EXPECT_DOUBLE_EQ(ObservedFromTrue(0.9, 0.01, 0.02, 1), 0.89);
    // The inverses give p back.
    EXPECT_DOUBLE_EQ(TrueFromObserved(8.0 / 9.0, 0.01, 0.02, 0), 0.9);
    EXPECT_DOUBLE_EQ(TrueFromObserved(0.89, 0.01, 0.02, 1), 0.9);
    // A thousandth of the last digit the true % is shown in (four decimals at least).
    EXPECT_DOUBLE_EQ(TruePctTolerance(test::Local("90.5")), 1e-9);
    EXPECT_DOUBLE_EQ(TruePctTolerance(test::Local("90.123456")), 1e-11);
    EXPECT_DOUBLE_EQ(TruePctTolerance("90"), 1e-9);
    EXPECT_DOUBLE_EQ(TruePctTolerance(test::Local("90.123456789012")), 1e-15);
}

TEST(ObservedPct, AnOscillatingEstimateEndsWhereObservedCrossesTheTypedValue) {
    int calls = 0;
    // Consumer's: next = o + FR; FR flips the estimate between 0.2 and 0.8 around o = 0.5, and
    // the observed value jumps across o at 0.5. Every step halves the bracket at least, so the
    // iteration ends at the crossing once no double lies between the bracket's ends.
    const TrueRiskStep flip = [&](double p, double& FA, double& FR) {
        ++calls;
        FA = 0;
        FR = p < 0.5 ? 0.3 : -0.3;
        return true;
    };
    const TruePctResult r = IterateTruePct(0.5, 1e-5, 0, flip);
    EXPECT_EQ(r.outcome, TruePctOutcome::Converged);
    EXPECT_NEAR(r.p, 0.5, 1e-15);
    EXPECT_LE(calls, 60);

    // No true % gives o = 0.99 when FR is always 0.2: the iteration presses against 1.
    const TrueRiskStep high = [](double, double& FA, double& FR) { return FA = 0, FR = 0.2, true; };
    EXPECT_EQ(IterateTruePct(0.99, 1e-5, 0, high).outcome, TruePctOutcome::Infeasible);
    // A tolerance finer than the doubles next to 1: the bracket closes when its middle can no
    // longer part from its ends.
    EXPECT_EQ(IterateTruePct(0.99, 1e-20, 0, high).outcome, TruePctOutcome::Infeasible);
    const TrueRiskStep failing = [](double, double&, double&) { return false; };
    EXPECT_EQ(IterateTruePct(0.9, 1e-5, 0, failing).outcome, TruePctOutcome::StepFailed);
}

// Where observed barely moves with true, each step goes a small fraction of the way to the root
// (next = p + rate (root - p) in the producer's convention) and the very first one is shorter
// than the tolerance, though the root lies 0.1 away, above or below. A short step is no answer:
// the estimate is the root's, to the tolerance, only once a bracket holds it.
TEST(ObservedPct, AShortStepFarFromTheRootIsNoAnswer) {
    for (const double root : {0.6, 0.4}) {
        for (const double rate : {0.1, 0.03}) {
            SCOPED_TRACE(testing::Message() << "root " << root << ", rate " << rate);
            const TrueRiskStep slow = [&](double p, double& FA, double& FR) {
                FA = 0;
                FR = p - 0.5 + rate * (root - p);
                return true;
            };
            const TruePctResult r = IterateTruePct(0.5, 1e-5, 1, slow);
            EXPECT_EQ(r.outcome, TruePctOutcome::Converged);
            EXPECT_NEAR(r.p, root, 1e-5);
        }
    }
}

TEST(ObservedPct, RealEngineTrueToObservedAndBack) {
    test::RecordingUi ui;
    for (int convention : {0, 1}) {
        AnalysisState s = Analysis(95, 1.959964, 0.489991, convention);
        bool solved = false;
        const ObservingValues mte{s.MTETotalErrorLimit, s.MTEPctInTol};
        const auto o = ComputeObservedPct(s, 0.95, ObservedGuardbands::Ignore, mte, solved);
        ASSERT_TRUE(o);
        EXPECT_FALSE(solved);
        const double tolerance = TruePctTolerance(test::Local("0.000000")); // six decimals
        const TruePctResult r = IterateTruePct(
            *o, tolerance, convention, ObservedRiskStep(s, ObservedGuardbands::Ignore, false, mte));
        ASSERT_EQ(r.outcome, TruePctOutcome::Converged) << convention;
        EXPECT_NEAR(r.p, 0.95, tolerance) << convention;
    }
    EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().text;
}

TEST(ObservedPct, TrueFromObservedStaysBelowOne) {
    // TUR 1, consumer's: a typed observed 90 % has a true % just below 100, although the first
    // step of the plain iteration goes above 1.
    test::RecordingUi ui;
    const double T = 1.959964;
    AnalysisState s = Analysis(95, T, T);
    const ObservingValues mte{s.MTETotalErrorLimit, s.MTEPctInTol};
    const TruePctResult r =
        IterateTruePct(0.9, 1e-7, 0, ObservedRiskStep(s, ObservedGuardbands::Ignore, false, mte));
    ASSERT_EQ(r.outcome, TruePctOutcome::Converged);
    EXPECT_LT(r.p, 1);
    EXPECT_NEAR(r.p, 0.9975, 5e-4);
    bool solved = false;
    const auto o = ComputeObservedPct(s, r.p, ObservedGuardbands::Ignore, mte, solved);
    ASSERT_TRUE(o);
    EXPECT_NEAR(*o, 0.9, 1e-6) << "the true % found gives the typed observed %";
}

using test::AcceptanceReference;

TEST(ObservedPct, TrueFromObservedAgainstTheInverseOfTheAcceptanceProbability) {
    test::RecordingUi ui;
    const double T = 1.959964; // SU standard deviation 1 at 95 %
    const double z975 = boost::math::quantile(boost::math::normal(), 0.975);
    struct Case {
        double u;   // measurement uncertainty (MTE limit u x z(0.975) at 95 %)
        double gap; // 1 - the true fraction the observed one is made from (0: o given)
        double o;   // the observed fraction, when gap is 0
        bool feasible;
        double tolerance;
    };
    const Case cases[] = {
        // 4 : 1, a true 90 %.
        {0.25, 0.1, 0, true, 1e-5},
        // TUR 1: an observed 90 % comes from a true 99.75 %.
        {1.0, 0, 0.9, true, 1e-7},
        // True values within 1e-6 of 100 %: the bracket closes against 1 narrower than the
        // tolerance before they are found.
        {1.0, 1e-6, 0, true, 1e-5},
        {1.0, 4e-7, 0, true, 1e-5},
        {1.0, 1e-9, 0, true, 1e-7},
        {1.0, 1e-6, 0, true, 1e-7},
        {2.0, 1e-7, 0, true, 1e-5},
        // At or above 2 Phi(T / u) - 1 (0.95 for u = 1, 0.67 for u = 2): no true %.
        {1.0, 0, 0.96, false, 1e-5},
        {1.0, 0, 0.9501, false, 1e-7},
        {2.0, 0, 0.7, false, 1e-5},
    };
    for (const Case& c : cases) {
        for (int convention : {0, 1}) {
            const AcceptanceReference ref{T, c.u};
            const double o = c.gap > 0 ? ref.observedAt(c.gap) : c.o;
            std::ostringstream what;
            what << "u " << c.u << " gap " << c.gap << " o " << o << " convention " << convention;
            SCOPED_TRACE(what.str());
            AnalysisState s = Analysis(95, T, c.u * z975, convention);
            s.IgnoreGuardbandsOption = true;
            ASSERT_NEAR(s.TestUncertainty, c.u, 1e-12);
            const double gap = ref.trueGap(o);
            ASSERT_EQ(gap >= 0, c.feasible);
            const ObservingValues mte{s.MTETotalErrorLimit, s.MTEPctInTol};
            const TruePctResult r =
                IterateTruePct(o, c.tolerance, convention,
                               ObservedRiskStep(s, ObservedGuardbands::Ignore, false, mte));
            if (!c.feasible) {
                EXPECT_EQ(r.outcome, TruePctOutcome::Infeasible);
                continue;
            }
            ASSERT_EQ(r.outcome, TruePctOutcome::Converged);
            EXPECT_LT(r.p, 1);
            EXPECT_NEAR(1 - r.p, gap, c.tolerance);
            // The last step moved less than the tolerance, so the true % found observes o to
            // within a few tolerances: close to 100 %, where observed rises steeply with true,
            // a far stricter bound on the true % than the line above.
            EXPECT_NEAR(ref.observedAt(1 - r.p), o, 3 * c.tolerance);
        }
    }
    EXPECT_TRUE(ui.messages.empty());
}

// The true % of a typed observed %, shown in the observed %'s decimals (four at least), is
// right to every digit shown. A 200 g balance of tolerance +-0.5 mg measured with a standard
// uncertainty u (mg): the SU and the measurement error are normal, so under either convention
// the observed fraction is the share accepted, 2 Phi(m 0.5 / sqrt(s^2 + u^2)) - 1 with
// s = 0.5 / z((1 + p) / 2) and m the guardband multiplier (1: none). References: that equation
// solved for p in closed form with mpmath at 40 digits, confirmed by mpmath's findroot on it;
// a bound of a thousandth of the last digit shown.
TEST(ObservedPct, TrueFromObservedIsRightToEveryDigitShown) {
    test::RecordingUi ui;
    const double z975 = boost::math::quantile(boost::math::normal(), 0.975);
    struct Case {
        const char* observed; // as typed, point-decimal
        double observedPct;   // its figure
        double multiplier;    // guardbands at both limits; 1: none
        double u;
        double truePct; // reference
    };
    const Case cases[] = {
        {"92", 92, 1, 0.18695, 97.942800032512222141},
        {"92.000000", 92, 1, 0.18695, 97.942800032512222141},
        {"92.000000", 92, 0.8, 0.18695, 99.985907073914717551},
        {"92.000000", 92, 1.25, 0.18695, 89.982029913258993804},
        {"85.5", 85.5, 0.9, 0.18695, 95.81210347707395445},
        // A measurement nearly as wide as the tolerance: observed barely moves with true.
        {"70.123456", 70.123456, 1, 0.4, 93.841694266934513912},
        {"70.123456", 70.123456, 0.9, 0.4, 99.740663238916581877},
    };
    for (const Case& c : cases) {
        for (int convention : {0, 1}) {
            std::ostringstream what;
            what << c.observed << " m " << c.multiplier << " u " << c.u << " convention "
                 << convention;
            SCOPED_TRACE(what.str());
            AnalysisState s;
            s.SUMode = 200000; // mg
            s.SUUpperLimit = s.SUMode + 0.5;
            s.SULowerLimit = s.SUMode - 0.5;
            s.SUUpperOffset = s.SULowerOffset = 0.5;
            s.SUPctInTol = 95;
            s.MTENominal = s.SUMode;
            s.MTETotalErrorLimit = s.MTEFixedErrorLimit = c.u * z975;
            s.MTEUpperLimit = s.MTENominal + s.MTETotalErrorLimit;
            s.MTELowerLimit = s.MTENominal - s.MTETotalErrorLimit;
            s.MTEPctInTol = 95;
            s.UpperGuardbandMultiplier = s.LowerGuardbandMultiplier = c.multiplier;
            s.FalseAcceptConvention = convention;
            s.IgnoreGuardbandsOption = c.multiplier == 1;
            s.InputsChanged = true;
            ValidateAndPrepare(s);
            ASSERT_NEAR(s.TestUncertainty, c.u, 1e-12 * c.u);
            const ObservingValues mte{s.MTETotalErrorLimit, s.MTEPctInTol};
            const std::string typed = test::Local(c.observed);
            const TruePctResult r = IterateTruePct(
                c.observedPct / 100, TruePctTolerance(typed), convention,
                ObservedRiskStep(
                    s, c.multiplier == 1 ? ObservedGuardbands::Ignore : ObservedGuardbands::Use,
                    false, mte));
            ASSERT_EQ(r.outcome, TruePctOutcome::Converged);
            // The true % shows the observed %'s decimals, at least four.
            const double digit = std::pow(10.0, -std::max(4, CountTypedDecimals(typed)));
            EXPECT_EQ(std::round(100 * r.p / digit), std::round(c.truePct / digit));
            EXPECT_NEAR(100 * r.p, c.truePct, 1e-3 * digit);
        }
    }
    EXPECT_TRUE(ui.messages.empty());
}

// The largest observable value is the one the engine gives at the iteration's highest true
// fraction, 1 - 1e-12 (94.122469 % at 1 : 1), which the closed form above confirms to within
// the rounding of a true fraction that close to 1 (1e-7). An observed value above it by a
// fraction of it, however small, is infeasible and said so within a few dozen steps (the steps
// towards it shrink below any tolerance, since the iteration nears a value it cannot reach);
// one below it by as much converges to the true fraction the closed form gives. Tolerances of
// an observed % typed with 3, 5 and 7 decimals.
TEST(ObservedPct, TrueFromObservedAtTheEdgeOfWhatCanBeObserved) {
    test::RecordingUi ui;
    const double T = 1.959964;
    const double z975 = boost::math::quantile(boost::math::normal(), 0.975);
    for (const double tur : {1.0, 2.0, 4.0}) {
        const AcceptanceReference ref{T, 1 / tur};
        for (const int convention : {0, 1}) {
            AnalysisState s = Analysis(95, T, z975 / tur, convention);
            s.IgnoreGuardbandsOption = true;
            const ObservingValues mte{s.MTETotalErrorLimit, s.MTEPctInTol};
            bool solved = false;
            const auto end =
                ComputeObservedPct(s, 1 - kTruePctEndGap, ObservedGuardbands::Ignore, mte, solved);
            ASSERT_TRUE(end);
            const double largest = *end;
            ASSERT_NEAR(largest, ref.observedAt(kTruePctEndGap), 1e-7);
            if (tur == 1) {
                ASSERT_NEAR(100 * largest, 94.122469, 5e-7);
            }
            int steps = 0;
            const TrueRiskStep step = ObservedRiskStep(s, ObservedGuardbands::Ignore, false, mte);
            const TrueRiskStep counted = [&](double p, double& FA, double& FR) {
                ++steps;
                return step(p, FA, FR);
            };
            for (const double by : {1e-7, 2e-6, 5e-6, 1e-4}) {
                for (const double tolerance : {1e-5, 1e-7, 1e-9}) {
                    for (const int side : {1, -1}) {
                        const double o = largest * (1 + side * by);
                        std::ostringstream what;
                        what << "TUR " << tur << " convention " << convention << " o " << o
                             << (side > 0 ? " above" : " below") << " by " << by << " tolerance "
                             << tolerance;
                        SCOPED_TRACE(what.str());
                        steps = 0;
                        const TruePctResult r = IterateTruePct(o, tolerance, convention, counted);
                        if (side > 0) {
                            EXPECT_EQ(r.outcome, TruePctOutcome::Infeasible);
                            EXPECT_LE(steps, 60);
                            continue;
                        }
                        ASSERT_EQ(r.outcome, TruePctOutcome::Converged);
                        EXPECT_LT(r.p, 1);
                        EXPECT_NEAR(1 - r.p, ref.trueGap(o), tolerance);
                    }
                }
            }
        }
    }
    EXPECT_TRUE(ui.messages.empty());
}

TEST(ObservedPct, EqualizeObservedToTrue) {
    test::RecordingUi ui;
    for (int convention : {0, 1}) {
        AnalysisState s = Analysis(90, 1.959964, 0.489991, convention);
        bool solved = false;
        const ObservingValues mte{s.MTETotalErrorLimit, s.MTEPctInTol};
        const auto o =
            ComputeObservedPct(s, 0.9, ObservedGuardbands::EqualizeObsToTrue, mte, solved);
        ASSERT_TRUE(o) << convention;
        EXPECT_TRUE(solved);
        const double m = s.UpperGuardbandMultiplier;
        EXPECT_EQ(s.LowerGuardbandMultiplier, m);
        EXPECT_EQ(s.UpperGuardbandFormat, "#,##0.0000000");
        EXPECT_EQ(s.LowerGuardbandFormat, "#,##0.0000000");
        double FA = 0, FR = 0;
        ASSERT_TRUE(StateRiskEvaluator(s)(m * 1.959964, m * 1.959964, FA, FR));
        if (convention == 0) {
            EXPECT_NEAR(FR, 0.9 * FA, 1e-8);
        } else {
            EXPECT_NEAR(FA, FR, 1e-8);
        }
        EXPECT_NEAR(*o, 0.9, 1e-7) << "observed equals true";
    }
    EXPECT_TRUE(ui.messages.empty());
}

TEST(ObservedPct, AFailedEqualPctSolveShowsItsMessageOnceAndKeepsTheMultipliers) {
    struct Case {
        const char* what;
        int failAt; // the evaluation that fails (0: none)
        int evaluations;
    };
    // FA - FR / target keeps one sign (0.02 - 0.01 / 1): 2 + 51 evaluations; or the third
    // evaluation fails: no fourth.
    const Case cases[] = {{"no sign change", 0, 53}, {"a failed evaluation", 3, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::RecordingUi ui;
        AnalysisState s;
        s.SUUpperOffset = s.SULowerOffset = 1;
        s.LowerGuardbandMultiplier = s.UpperGuardbandMultiplier = 0.8;
        int calls = 0;
        const RiskEvaluator evaluate = [&](double, double, double& FA, double& FR) {
            ++calls;
            FA = 0.02;
            FR = 0.01;
            return c.failAt == 0 || calls < c.failAt;
        };
        double m = 0.7, FA = 0, FR = 0;
        EXPECT_FALSE(SolveObservedGuardbands(s, evaluate, 1.0, m, FA, FR));
        EXPECT_EQ(calls, c.evaluations);
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, "Could not compute guardbands for equalized risks.");
        EXPECT_TRUE(s.OperationFailed);
        EXPECT_EQ(m, 0.7);
        EXPECT_EQ(s.LowerGuardbandMultiplier, 0.8);
        EXPECT_EQ(s.UpperGuardbandMultiplier, 0.8);
    }
}

TEST(ObservedPct, GuardbandTexts) {
    const test::PointSeparators points;
    AnalysisState s;
    s.SUMode = 100;
    s.SUUpperOffset = s.SULowerOffset = 10;
    s.SUOffsetScale = 1;
    s.UpperGuardbandMultiplier = 0.8;
    s.UpperGuardbandFormat = "#,##0.0";
    s.ModeUnits = "V";
    s.SUOffsetUnits = "mV";
    s.MTEOffsetUnits = "mV";
    s.UpperLimitFormat = "#,##0";
    // The tolerance shows no decimals, nor needs 0.8 x 10 = 8 any.
    EXPECT_EQ(ObservedGuardbandText(s, GuardSide::Upper, false), "8 mV");
    EXPECT_EQ(ObservedGuardbandText(s, GuardSide::Upper, true), "108 V");
    s.ToleranceTwoSided = false;
    s.ToleranceSingleUpper = true;
    EXPECT_EQ(ObservedGuardbandText(s, GuardSide::Lower, true), "");
    EXPECT_EQ(ObservedMultiplierText(s, GuardSide::Upper), "0.8");
    EXPECT_EQ(ObservingUnitsCaption(s), " mV");
}

// The guardband panels take the guardband worksheet's decimals: the tolerance's, and four more
// for a solved multiplier (seven decimals held with more digits), never its seven on top of the
// limit's (12.0151047844).
TEST(ObservedPct, GuardbandTextsShowTheGuardbandWorksheetsDecimals) {
    const test::PointSeparators points;
    struct Case {
        GuardSide side;
        double m;
        const char* mFormat;
        double scale;
        int exponent;
        const char* limit;
        const char* offset;
    };
    // Mode 10, T = 2, limit formats "#,##0.000"; 10 + 2 x 1.0075523922 = 12.0151047844.
    const Case cases[] = {
        // 3 + 4 decimals.
        {GuardSide::Upper, 1.0075523922, "#,##0.0000000", 1, 0, "12.0151048 V", "2.0151048 V"},
        // Offsets in mV: the tolerance offset 2,000 mV has none, the guardband 0 + 4.
        {GuardSide::Upper, 1.0075523922, "#,##0.0000000", 1000, 3, "12.0151048 V", "2,015.1048 mV"},
        // 0.8 x 2 = 1.6 with the tolerance's three decimals.
        {GuardSide::Lower, 0.8, "#,##0.0", 1, 0, "8.400 V", "1.600 V"},
    };
    for (const Case& c : cases) {
        AnalysisState s;
        s.SUMode = 10;
        s.SUUpperOffset = s.SULowerOffset = 2;
        s.UpperLimitFormat = s.LowerLimitFormat = "#,##0.000";
        s.UpperGuardbandMultiplier = s.LowerGuardbandMultiplier = c.m;
        s.UpperGuardbandFormat = s.LowerGuardbandFormat = c.mFormat;
        s.SUOffsetScale = c.scale;
        s.SUUnitsExponent = c.exponent;
        s.ModeUnits = "V";
        s.SUOffsetUnits = c.scale == 1 ? "V" : "mV";
        EXPECT_EQ(ObservedGuardbandText(s, c.side, true), c.limit) << c.limit;
        EXPECT_EQ(ObservedGuardbandText(s, c.side, false), c.offset) << c.offset;
    }
}

} // namespace
} // namespace vx
