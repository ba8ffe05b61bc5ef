// False accept and false reject risks, their failures, and the risk units rule.
#include "engine/RiskComputation.h"

#include "engine/ArithmeticFault.h"
#include "engine/RiskIntegration.h"

#include "RecordingUi.h"
#include "RiskTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

namespace vx {
namespace {

// One outcome of ComputeRisks. Both risks start at -1, which no risk can be, so a value still at
// -1 shows that the call wrote nothing.
struct Risks {
    bool ok = false;
    double FA = -1;
    double FR = -1;
};

// The risks at the acceptance limits lower and upper (in parameter units, as the reference takes
// them), passed as their distances from the mode; the modes here are small, so the differences
// lose nothing the tolerances see.
Risks Compute(AnalysisState& s, double lower, double upper, int convention) {
    // The convention is stored in the caller's state and stays there after the call, so s cannot
    // be const.
    s.FalseAcceptConvention = convention;
    Risks r;
    // Both distances are positive when the mode lies between the limits: mode 10 with limits 8.04
    // and 11.96 gives 1.96 and 1.96. A lower limit above the mode gives a negative first distance.
    r.ok = ComputeRisks(s, s.SUMode - lower, upper - s.SUMode, r.FA, r.FR);
    return r;
}

// Two-sided Normal at 95 % in tolerance (+-1.959964 s) with u = 0.25 s: the worked example
// (values to the seven digits given with it; mpmath gives J = 0.934046066555560 at 30 digits).
TEST(ComputeRisks, WorkedNormalExample) {
    struct Case {
        double multiplier;
        double consumerFA, producerFA, FR;
    };
    const Case cases[] = {
        {1.0, 0.0092390, 0.0087101, 0.0159539},
        {0.9, 0.0031550, 0.0028805, 0.0399062},
    };
    const double d = 1.959964;
    for (const Case& k : cases) {
        // The three calls per multiplier share this state, so the convention is all that differs
        // between them.
        AnalysisState s = test::NormalTwoSided(10, d, 1, 0.25);
        // With multiplier 0.9 the acceptance limits are 10 -+ 1.7639676, that is 8.2360324 and
        // 11.7639676, while the tolerance stays at 10 -+ 1.959964.
        const double lower = 10 - k.multiplier * d;
        const double upper = 10 + k.multiplier * d;
        const Risks consumer = Compute(s, lower, upper, 0);
        const Risks producer = Compute(s, lower, upper, 1);
        // Stops the test here, since after a failure the risks hold -1 and the comparisons below
        // would say nothing useful.
        ASSERT_TRUE(consumer.ok && producer.ok);
        EXPECT_NEAR(consumer.FA, k.consumerFA, 5e-8) << k.multiplier;
        EXPECT_NEAR(producer.FA, k.producerFA, 5e-8) << k.multiplier;
        EXPECT_NEAR(consumer.FR, k.FR, 5e-8) << k.multiplier;
        EXPECT_EQ(consumer.FR, producer.FR);                    // the convention changes FA only
        EXPECT_EQ(Compute(s, lower, upper, 2).FA, consumer.FA); // 2 counts as the consumer's
        if (k.multiplier == 1.0) {
            // J and Pacc behind them.
            const double J = 0.95 - consumer.FR;
            // FR is the in-tolerance probability less J, so J = 0.95 - 0.0159539 = 0.9340461.
            // Adding the producer's FA gives Pacc = 0.0087101 + 0.9340461 = 0.9427562, and the
            // consumer's FA is their ratio, 0.0087101 / 0.9427562 = 0.0092390.
            EXPECT_NEAR(J, 0.9340461, 5e-8);
            EXPECT_NEAR(producer.FA + J, 0.9427562, 5e-8);
            // Calls the integral directly, with limits as distances from the mode, so J is checked
            // far more tightly than the seven-digit table allows.
            EXPECT_NEAR(*IntegrateRisk(s, "xy", "Normal", -d, d, 1, true, false, d, d, 0.25, 1e-14),
                        0.934046066555560, 1e-14);
        }
    }
}

// Every distribution against the independent reference of the test support, at accuracy
// ratios up to 1000 (TUR = tolerance offset / (2 u)), with and without guardbands.
TEST(ComputeRisks, AgreesWithAnIndependentReferenceAtHighAccuracyRatios) {
    // Each case owns its state, because Compute changes the convention in it.
    struct Case {
        std::string name;
        AnalysisState s;
        double lower, upper; // acceptance limits
    };
    const double d = 1.959964;
    std::vector<Case> cases;
    for (double tur : {1.0, 4.0, 30.0, 100.0, 1000.0}) {
        // Solves TUR = d / (2 u) for u: TUR 4 gives u = 1.959964 / 8 = 0.2449955, and TUR 1000
        // gives about 0.00098, a very narrow measurement distribution beside s = 1.
        const double u = d / (2 * tur);
        const std::string t = " TUR " + std::to_string(static_cast<int>(tur));
        cases.push_back({"Normal" + t, test::NormalTwoSided(0, d, 1, u), -d, d});
        cases.push_back(
            {"Normal, guardbands 0.9" + t, test::NormalTwoSided(0, d, 1, u), -0.9 * d, 0.9 * d});
    }
    const double u100 = 1.0 / 200; // TUR 100 for a tolerance offset of 1
    // For an upper tolerance the lower acceptance limit of 0 is only a filler. The upper one is 10
    // + 0.9 * 1.644854 = 11.4803686.
    cases.push_back({"Normal upper, guardband 0.9 TUR 100",
                     test::NormalSingle(true, 10, 1.644854, 1, 1.644854 / 200), 0,
                     10 + 0.9 * 1.644854});
    // Unequal guardbands, with limits at -1.8619658 and 1.3719748, would expose a mix-up of the
    // lower and upper distances, which the symmetric cases cannot.
    cases.push_back({"Normal, asymmetric guardbands TUR 100",
                     test::NormalTwoSided(0, d, 1, d / 200), -0.95 * d, 0.7 * d});
    // g = 1 accepts right at the tolerance limit; g = 0.9 pulls the limit in by a tenth of the
    // tolerance offset.
    for (double g : {1.0, 0.9}) {
        const std::string t = g == 1.0 ? " TUR 100" : ", guardband 0.9 TUR 100";
        cases.push_back({"LogNormal code 2" + t, test::LogNormalSingle(true, 10, 11, 9, 0.95, u100),
                         0, 10 + g});
        // The mirrored case negates the mode, the limit and the physical limit and switches the
        // toleranced side.
        cases.push_back({"LogNormal code 2 mirrored" + t,
                         test::LogNormalSingle(false, -10, -11, -9, 0.95, u100), -10 - g, 0});
        cases.push_back({"LogNormal code 2 at 30 %" + t,
                         test::LogNormalSingle(true, 10, 11, 9, 0.30, u100), 0, 10 + g});
        cases.push_back({"LogNormal code 1" + t,
                         test::LogNormalSingle(false, 11, 10, 5, 0.95, u100), 11 - g, 0});
        cases.push_back({"LogNormal code 1 mirrored" + t,
                         test::LogNormalSingle(true, -11, -10, -5, 0.95, u100), 0, -11 + g});
        // The offsets are 0.5 below and 1.5 above the mode. u is halved to 0.0025 so that the
        // smaller offset still has TUR 0.5 / (2 * 0.0025) = 100. With g = 0.9 acceptance runs from
        // 9.55 to 11.35.
        cases.push_back({"LogNormal code 3" + t,
                         test::LogNormalTwoSided(10, 9.5, 11.5, 8, 0.3, 0.5 * u100), 10 - 0.5 * g,
                         10 + 1.5 * g});
        // The same shape turned over: the physical limit, 12, now lies above the upper tolerance
        // limit, and the larger offset is the lower one.
        cases.push_back({"LogNormal code 3 bounded above" + t,
                         test::LogNormalTwoSided(10, 8.5, 10.5, 12, 0.3, 0.5 * u100), 10 - 1.5 * g,
                         10 + 0.5 * g});
        cases.push_back(
            {"Exponential code 8" + t, test::ExponentialSingle(true, 0, 1, 0.95, u100), 0, g});
        cases.push_back({"Exponential code 8 lower" + t,
                         test::ExponentialSingle(false, 0, -1, 0.95, u100), -g, 0});
        // The upper limit -1 lies below the mode 0, so a guardband must move it further down: g =
        // 0.9 gives -1.1. Scaling the offset as in the other cases would give -0.9 and loosen
        // acceptance.
        cases.push_back({"Exponential code 7" + t, test::ExponentialSingle(true, 0, -1, 0.8, u100),
                         0, -1 - (1 - g)});
        cases.push_back({"Uniform" + t, test::Uniform(0, 1, u100), -g, g});
    }
    for (Case& k : cases) {
        // The reference supplies Pin (in tolerance), Pacc (accepted) and J (both at once), from
        // which the expected risks follow.
        const test::Probabilities ref = test::Reference(k.s, k.lower, k.upper);
        const Risks producer = Compute(k.s, k.lower, k.upper, 1);
        const Risks consumer = Compute(k.s, k.lower, k.upper, 0);
        ASSERT_TRUE(producer.ok && consumer.ok) << k.name;
        // For Uniform the engine reports a false accept risk of exactly 0, so the reference's Pacc
        // and J are not used for FA there.
        const bool uniform = k.s.SUDistribution == "Uniform";
        // The producer's FA is the share of all items that are accepted but out of tolerance; the
        // consumer's divides it by Pacc, the share among accepted items.
        EXPECT_NEAR(producer.FA, uniform ? 0 : ref.Pacc - ref.J, 1e-10) << k.name;
        EXPECT_NEAR(consumer.FA, uniform ? 0 : 1 - ref.J / ref.Pacc, 1e-10) << k.name;
        EXPECT_NEAR(producer.FR, ref.Pin - ref.J, 1e-10) << k.name;
        // The in-tolerance probability of the case code agrees with the reference's.
        EXPECT_NEAR(producer.FR + ref.J, ref.Pin, 1e-10) << k.name;
    }
}

// Acceptance limits just beyond the tolerance (guardband multipliers above 1, or the tolerance
// limit plus k u) at accuracy ratios 100 to 1000, in every distribution and sidedness, and a
// skewed LogNormal whose integrand vanishes at the tolerance limit (acceptance well inside):
// every false accept and false reject risk within 1e-9 of the independent reference.
TEST(ComputeRisks, AgreesWithTheReferenceWithAcceptanceBeyondTheTolerance) {
    struct Config {
        std::string name;
        // A plain function pointer takes only lambdas without captures, which is why the two-sided
        // Normal repeats 1.959964 instead of using d.
        AnalysisState (*make)(double u); // the analysis at measurement uncertainty u
        // Where the two offsets differ, as in LogNormal code 3, this is the smaller one.
        double offset;                   // tolerance offset that sets the accuracy ratio
    };
    const double d = 1.959964;
    const Config configs[] = {
        {"Normal two-sided", [](double u) { return test::NormalTwoSided(0, 1.959964, 1, u); }, d},
        {"Normal upper", [](double u) { return test::NormalSingle(true, 10, 1.644854, 1, u); },
         1.644854},
        {"Normal lower", [](double u) { return test::NormalSingle(false, 10, 1.644854, 1, u); },
         1.644854},
        {"LogNormal code 2 upper",
         [](double u) { return test::LogNormalSingle(true, 10, 11, 9, 0.95, u); }, 1},
        {"LogNormal code 2 lower",
         [](double u) { return test::LogNormalSingle(false, -10, -11, -9, 0.95, u); }, 1},
        {"LogNormal code 1 lower",
         [](double u) { return test::LogNormalSingle(false, 11, 10, 5, 0.95, u); }, 1},
        {"LogNormal code 3",
         [](double u) { return test::LogNormalTwoSided(10, 9.5, 11.5, 8, 0.3, u); }, 0.5},
        {"Exponential code 8 upper",
         [](double u) { return test::ExponentialSingle(true, 0, 1, 0.95, u); }, 1},
        {"Exponential code 8 lower",
         [](double u) { return test::ExponentialSingle(false, 0, -1, 0.95, u); }, 1},
        {"Exponential code 7",
         [](double u) { return test::ExponentialSingle(true, 0, -1, 0.8, u); }, 1},
        {"Uniform", [](double u) { return test::Uniform(0, 1, u); }, 1},
    };
    // Acceptance limits: each tolerance limit moved outward by (multiplier - 1) offsets, or by
    // k measurement uncertainties.
    struct Acceptance {
        // Each row uses one way of moving the limit and leaves the other neutral, with multiplier
        // 1 or k 0.
        std::string name;
        double multiplier;
        double k;
    };
    // For an offset of 1 at TUR 100, u is 0.005, so x 1.0002 moves the limit by 0.04 u and x 1.01
    // by 2 u. At TUR 1000 the latter is 20 u, so the rows span shifts from a small part of u to
    // many u.
    const Acceptance acceptances[] = {
        {"x 1.0002", 1.0002, 0}, {"x 1.0005", 1.0005, 0}, {"x 1.001", 1.001, 0},
        {"x 1.01", 1.01, 0},     {"+ 0.5 u", 1, 0.5},     {"+ 1 u", 1, 1},
        {"+ 2 u", 1, 2},
    };
    double worst = 0;
    // Takes the state by value because Compute modifies it and the callers hold const ones. A
    // failed ASSERT leaves only this lambda, so the remaining combinations still run.
    const auto check = [&worst](AnalysisState s, double lower, double upper,
                                const std::string& name) {
        const test::Probabilities ref = test::Reference(s, lower, upper);
        const Risks producer = Compute(s, lower, upper, 1);
        const Risks consumer = Compute(s, lower, upper, 0);
        ASSERT_TRUE(producer.ok && consumer.ok) << name;
        const bool uniform = s.SUDistribution == "Uniform";
        const double errors[] = {
            producer.FA - (uniform ? 0 : ref.Pacc - ref.J),
            consumer.FA - (uniform ? 0 : 1 - ref.J / ref.Pacc),
            producer.FR - (ref.Pin - ref.J),
        };
        // A NaN error fails the expectation, because the comparison is false, but it does not
        // enter worst: std::max keeps its first argument then.
        for (const double e : errors) {
            EXPECT_LE(std::fabs(e), 1e-9) << name;
            worst = std::max(worst, std::fabs(e));
        }
    };
    for (const Config& c : configs) {
        for (double tur : {100.0, 250.0, 1000.0}) {
            const double u = c.offset / (2 * tur);
            for (const Acceptance& a : acceptances) {
                const AnalysisState s = c.make(u);
                // One of the two terms is zero in each row, so the shift is either a share of this
                // side's own offset or a multiple of u.
                const double outU = (a.multiplier - 1) * s.SUUpperOffset + a.k * u;
                const double outL = (a.multiplier - 1) * s.SULowerOffset + a.k * u;
                // The limit of the open side of a single-sided tolerance is ignored.
                const double upper = s.ToleranceSingleLower ? 0 : s.SUUpperLimit + outU;
                const double lower = s.ToleranceSingleUpper ? 0 : s.SULowerLimit - outL;
                check(s, lower, upper,
                      c.name + " TUR " + std::to_string(static_cast<int>(tur)) + " " + a.name);
            }
        }
    }
    // LogNormal code 2 with acceptance well inside, so that the integrand vanishes at the
    // tolerance limit: skewed (the physical limit close to the mode), and below 50 % in
    // tolerance (the in-tolerance walk starts at the tolerance limit itself).
    for (const auto& [phys, p] : {std::pair{9.9, 0.95}, {9.99, 0.95}, {9.0, 0.3}}) {
        for (double tur : {100.0, 250.0, 1000.0}) {
            // The acceptance limit is 10.7 or 10.8 against a tolerance limit of 11. Even the
            // closest case, 0.2 at u = 0.005, is 40 u inside.
            for (double g : {0.7, 0.8}) {
                // The tolerance offset is 11 - 10 = 1, hence u = 1 / (2 TUR).
                const AnalysisState s = test::LogNormalSingle(true, 10, 11, phys, p, 1 / (2 * tur));
                check(s, 0, 10 + g,
                      "LogNormal code 2 phys " + std::to_string(phys) + " at " + std::to_string(p) +
                          " TUR " + std::to_string(static_cast<int>(tur)) + " x " +
                          std::to_string(g));
            }
        }
    }
    RecordProperty("worst", std::to_string(worst));
    // Three significant digits keep an error near 1e-10 readable in the test output.
    std::printf("worst error against the reference: %.3g\n", worst);
}

// The whole Uniform population lies within its tolerance, so Pin is 1: nothing accepted can be out
// of tolerance, and FR is simply 1 - J. Both conventions must agree on this.
TEST(ComputeRisks, UniformHasNoFalseAcceptRisk) {
    AnalysisState s = test::Uniform(5, 1, 0.1);
    const double J =
        *IntegrateRisk(s, "xy", "Uniform", -1, 1, s.SUBiasStdDev, true, false, 1, 1, 0.1, 1e-14);
    for (int convention : {0, 1}) {
        const Risks r = Compute(s, 4, 6, convention);
        ASSERT_TRUE(r.ok);
        EXPECT_EQ(r.FA, 0);
        EXPECT_DOUBLE_EQ(r.FR, 1 - std::fabs(J));
    }
}

// Each row makes ComputeRisks stop at a different point and lists the flags, message and pointer
// state it must leave behind. Code that changes the order of the checks can change these
// expectations.
TEST(ComputeRisks, FailureExitsWriteNothingAndReturnFalse) {
    struct Case {
        const char* name;
        AnalysisState s;
        double lower, upper;
        // pointerRestored tells whether the busy pointer was switched on and off again, meaning
        // that the failure came after integration had begun.
        bool operationFailed, zeroResult, pointerRestored;
        std::string message; // "" none
    };
    const double d = 1.959964;
    AnalysisState noSpread = test::NormalTwoSided(0, d, 0, 0.25);
    AnalysisState negativeSpread = test::NormalTwoSided(0, d, -1, 0.25);
    AnalysisState noOffset = test::ExponentialSingle(true, 0, 1, 0.95, 0.1);
    // Zeroed after construction, so that only the offset is unusual and the rest of the state
    // stays as built.
    noOffset.SUUpperOffset = 0;
    AnalysisState noUncertainty = test::NormalTwoSided(0, d, 1, 0);
    AnalysisState lognormalNoUncertainty = test::LogNormalSingle(true, 10, 11, 9, 0.95, 0);
    AnalysisState badCase = test::NormalTwoSided(0, d, 1, 0.25);
    badCase.SUDistributionCase = 0;
    // The text is compared exactly, including the two spaces between the sentences.
    const std::string fault = "A fatal math error occurred during integration.  Please try a "
                              "different set of inputs.";
    // The first three rows fail on their inputs, before any user interface event. Later ones fail
    // during or after integration: limits 1 and -1 reverse the interval and make J negative, while
    // acceptance from 5 to 6 at u = 0.01 starts about 304 u beyond the tolerance, so J is 0. Only
    // that zero sets both flags.
    const Case cases[] = {
        {"s = 0", noSpread, -d, d, false, false, false, ""},
        {"s < 0", negativeSpread, -d, d, false, false, false, ""},
        {"Exponential offset 0", noOffset, 0, 1, false, false, false, ""},
        {"u = 0 (integrand fails)", noUncertainty, -d, d, false, false, true, ""},
        {"crossed guardbands (negative J)", test::NormalTwoSided(0, d, 1, 0.25), 1, -1, false,
         false, true, ""},
        {"acceptance outside the tolerance (J = 0)", test::NormalTwoSided(0, d, 1, 0.01), 5, 6,
         true, true, true, ""},
        {"integration fault", lognormalNoUncertainty, 0, 11, false, false, true, fault},
        {"case code 0 (Pin = 0)", badCase, -d, d, false, false, true,
         "Unable to compute risks.  Limits may be unrealistic."},
    };
    for (const Case& k : cases) {
        // A new recorder for each row, so messages and events from one failure cannot count
        // towards the next.
        test::RecordingUi ui;
        AnalysisState s = k.s;
        s.OperationFailed = true; // cleared on entry
        Risks r;
        r.ok = ComputeRisks(s, s.SUMode - k.lower, k.upper - s.SUMode, r.FA, r.FR);
        EXPECT_FALSE(r.ok) << k.name;
        EXPECT_EQ(r.FA, -1) << k.name;
        EXPECT_EQ(r.FR, -1) << k.name;
        EXPECT_EQ(s.OperationFailed, k.operationFailed) << k.name;
        EXPECT_EQ(s.ZeroResultFailure, k.zeroResult) << k.name;
        if (k.message.empty()) {
            EXPECT_TRUE(ui.messages.empty()) << k.name;
        } else {
            // The size must be asserted before messages[0] is read, since indexing an empty list
            // is undefined.
            ASSERT_EQ(ui.messages.size(), 1u) << k.name;
            EXPECT_EQ(ui.messages[0].text, k.message) << k.name;
            if (k.message != fault) {
                EXPECT_EQ(ui.messages[0].title, "Compute Failed");
                EXPECT_EQ(ui.messages[0].style, msg::OkOnly);
            }
        }
        // The emptiness test comes first because back() on an empty list is undefined.
        const bool restored = !ui.events.empty() && ui.events.back() == "busy off";
        EXPECT_EQ(restored, k.pointerRestored) << k.name;
        // Without integration there must be no events at all, which is stricter than the last one
        // not being "busy off".
        if (!k.pointerRestored) {
            EXPECT_TRUE(ui.events.empty()) << k.name;
        }
    }
}

// OperationFailed is cleared on each entry, but ZeroResultFailure is not: after a zero result, a
// later successful call leaves it set. A caller that reads it must therefore clear it first.
TEST(ComputeRisks, ZeroResultFailureStaysSetUntilCleared) {
    AnalysisState s = test::NormalTwoSided(0, 1.959964, 1, 0.01);
    double fa = 0, fr = 0;
    // The lower distance is negative because the acceptance region starts above the mode.
    EXPECT_FALSE(ComputeRisks(s, -5, 6, fa, fr)); // acceptance from 5 to 6 above the mode
    EXPECT_TRUE(ComputeRisks(s, 1.9, 1.9, fa, fr));
    EXPECT_TRUE(s.ZeroResultFailure);
    EXPECT_FALSE(s.OperationFailed);
}

TEST(ComputeRisks, ClosedFormFaultsAreThrownBeforeAnythingIsWritten) {
    AnalysisState s = test::LogNormalSingle(true, 10, 11, 9, 0.95, 0.01);
    s.SUPhysLimit = s.SUMode; // (v - phys) / (mode - phys) divides by zero
    double fa = -1, fr = -1;
    // This fault reaches the caller as an exception, not as a false return, so callers must be
    // ready for both. The outputs keep their old values.
    EXPECT_THROW(ComputeRisks(s, 10, 1, fa, fr), ArithmeticFault);
    EXPECT_EQ(fa, -1);
    EXPECT_EQ(fr, -1);
}

// The busy pointer belongs to the failure path: an ordinary two-sided computation must leave no
// event, not even a matched on and off pair.
TEST(ComputeRisks, SuccessTouchesNoUserInterface) {
    test::RecordingUi ui;
    AnalysisState s = test::LogNormalTwoSided(10, 9.5, 11.5, 8, 0.3, 0.01);
    double fa = 0, fr = 0;
    EXPECT_TRUE(ComputeRisks(s, 0.45, 1.4, fa, fr)); // acceptance from 9.55 to 11.4
    EXPECT_TRUE(ui.events.empty());
}

TEST(RiskUnits, ThresholdAndFormats) {
    struct Case {
        double fraction;
        double value;
        const char* units;
        const char* format;
    };
    // Fractions below 0.001 are shown in ppm and the rest in percent: 0.00099 * 1e6 = 990 ppm,
    // while 0.001 itself already gives 0.1 %. The slightly negative fraction becomes 0.4 ppm,
    // which the format "##0" shows as 0.
    const Case cases[] = {
        {0.0009999, 999.9, "ppm", "##0"},    {0.00099, 990, "ppm", "##0"},
        {0.001, 0.1, "%", "##0.00"},         {-1e-9, 0.4, "ppm", "##0"},
        {0.0410478, 4.10478, "%", "##0.00"}, {0, 0, "ppm", "##0"},
    };
    for (const Case& k : cases) {
        const RiskDisplay d = RiskUnits(k.fraction);
        EXPECT_DOUBLE_EQ(d.value, k.value) << k.fraction;
        EXPECT_EQ(d.units, k.units) << k.fraction;
        EXPECT_EQ(d.format, k.format) << k.fraction;
        // The negative fraction cannot make the round trip, since 0.4 ppm converts back to 4e-7
        // and not to -1e-9.
        if (k.fraction >= 0) {
            EXPECT_DOUBLE_EQ(*RiskFraction(d.value, d.units), k.fraction);
        }
    }
    // Unit names are matched exactly, including case; an unknown one yields no value instead of a
    // guess.
    EXPECT_FALSE(RiskFraction(1, "ppb").has_value());
    EXPECT_FALSE(RiskFraction(1, "PPM").has_value());
    // NaN belongs to neither unit range and is reported as a fault.
    EXPECT_THROW(RiskUnits(std::nan("")), ArithmeticFault);
}

} // namespace
} // namespace vx
