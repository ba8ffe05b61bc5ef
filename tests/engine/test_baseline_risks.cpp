// Baseline risks and the conversion of the stored default false accept risk.
#include "engine/BaselineRisks.h"

#include "engine/RiskComputation.h"

#include "BaselineModel.h"
#include "RecordingUi.h"
#include "RiskTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vx {
namespace {

struct Risks {
    bool ok = false;
    double FA = -1;
    double FR = -1;
};

Risks Baseline(AnalysisState& s, double ratio, double pSU, double pMTE, int convention) {
    s.FalseAcceptConvention = convention;
    Risks r;
    r.ok = ComputeBaselineRisk(s, ratio, pSU, pMTE, r.FA, r.FR);
    return r;
}

// Reference values: the program's worked baseline figures (seven digits) and mpmath at 30
// digits.
TEST(BaselineRisk, WorkedValues) {
    struct Case {
        double ratio, pSU, pMTE;
        double consumerFA, producerFA, FR;
    };
    const Case cases[] = {
        {4, 0.72, 0.85, 0.0410478, 0.0292125, 0.0375420},
        {4, 0.95, 0.95, 0.0092390, 0.0087101, 0.0159539},
        // mpmath: ratio 1000, 72 % / 85 %
        {1000, 0.72, 0.85, 0.000185011048314, 0.000133207929731, 0.000133343353137},
    };
    for (const Case& k : cases) {
        test::RecordingUi ui;
        AnalysisState s;
        const Risks consumer = Baseline(s, k.ratio, k.pSU, k.pMTE, 0);
        const Risks producer = Baseline(s, k.ratio, k.pSU, k.pMTE, 1);
        ASSERT_TRUE(consumer.ok && producer.ok) << k.ratio;
        const double tol = k.ratio == 4 ? 5e-8 : 1e-12;
        EXPECT_NEAR(consumer.FA, k.consumerFA, tol) << k.ratio;
        EXPECT_NEAR(producer.FA, k.producerFA, tol) << k.ratio;
        EXPECT_NEAR(consumer.FR, k.FR, tol) << k.ratio;
        EXPECT_EQ(consumer.FR, producer.FR);
        EXPECT_TRUE(ui.messages.empty());
    }
}

TEST(BaselineRisk, SameModelAsTheAnalysisRisks) {
    // 95 % / 95 % at 4 : 1 is the two-sided Normal analysis with u = 0.25 s.
    AnalysisState base;
    const Risks b = Baseline(base, 4, 0.95, 0.95, 0);
    AnalysisState s = test::NormalTwoSided(0, InvNorm(0.975), 1, 0.25);
    double fa = 0, fr = 0;
    ASSERT_TRUE(ComputeRisks(s, InvNorm(0.975), InvNorm(0.975), fa, fr));
    // The MTE limit at 95 % is InvNorm(0.975) u and the tolerance 4 times that, so s = 1 and
    // u = 1.959964 / (4 x 1.959964) = 0.25: the same test.
    EXPECT_NEAR(b.FA, fa, 1e-13);
    EXPECT_NEAR(b.FR, fr, 1e-13);
}

TEST(BaselineRisk, ProbabilitiesOutsideTheOpenIntervalComputeNothing) {
    for (auto [pSU, pMTE] :
         {std::pair{1.0, 0.85}, {0.72, 0.0}, {0.0, 0.85}, {0.72, 1.0}, {std::nan(""), 0.85}}) {
        test::RecordingUi ui;
        AnalysisState s;
        s.OperationFailed = true;
        const Risks r = Baseline(s, 4, pSU, pMTE, 0);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.FA, -1);
        EXPECT_TRUE(s.OperationFailed); // no flag changes
        EXPECT_TRUE(ui.events.empty());
    }
}

TEST(BaselineRisk, AMoreReliableMeasuringSystemLowersBothRisks) {
    AnalysisState s;
    double lastFA = 1, lastFR = 1;
    for (double pMTE : {0.6, 0.8, 0.9, 0.95, 0.99}) {
        const Risks r = Baseline(s, 4, 0.72, pMTE, 0);
        ASSERT_TRUE(r.ok);
        EXPECT_LT(r.FA, lastFA);
        EXPECT_LT(r.FR, lastFR);
        lastFA = r.FA;
        lastFR = r.FR;
    }
}

TEST(BaselineRisk, CancelDuringTheIntegralWritesNothing) {
    test::RecordingUi ui;
    AnalysisState s;
    ui.onYield = [&s] { s.OperationFailed = true; }; // Cancel pressed at the yield
    const Risks r = Baseline(s, 4, 0.72, 0.85, 0);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.FA, -1);
    EXPECT_FALSE(s.OperationFailed);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(ui.events.back(), "busy off");
}

TEST(BaselineRisk, AZeroIntegralIsReportedUnlessSolvingTheRatio) {
    for (bool solving : {false, true}) {
        test::RecordingUi ui;
        AnalysisState s;
        s.SolvingEqRatio = solving;
        const Risks r = Baseline(s, 0, 0.72, 0.85, 0); // ratio 0: nothing is ever accepted
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.FA, -1);
        EXPECT_FALSE(s.OperationFailed);
        ASSERT_EQ(ui.messages.size(), solving ? 0u : 1u);
        if (!solving) {
            EXPECT_EQ(ui.messages[0].text,
                      "Unable to compute risks.  Baseline may be unrealistic.");
            EXPECT_EQ(ui.messages[0].title, "Compute Failed");
            EXPECT_EQ(ui.messages[0].style, msg::OkOnly);
        }
        EXPECT_EQ(ui.events.back(), "busy off");
    }
}

// The shipped default baseline is the model's figure at its inputs (4 : 1, SU 72 %, MTE 85 %,
// the consumer's convention), so that a new analysis shows, prints and files the baseline that
// Compute Baseline Risks gives on the same inputs (it showed 4.1000 % / 3.7500 % where the model
// gives 4.1048 % / 3.7542 %). Reference: the model computed in the test (BaselineModel), itself
// checked against mpmath at 40 digits.
TEST(BaselineRisk, TheShippedDefaultsAreTheModelsFigures) {
    const test::BaselineModelRisks model = test::BaselineModel(4, 0.72, 0.85, 0);
    EXPECT_NEAR(model.falseAccept, 4.104775531062354574, 1e-12);
    EXPECT_NEAR(model.falseReject, 3.754195362998549263, 1e-12);
    const AnalysisState fresh;
    EXPECT_EQ(fresh.DefaultRatioNumerator / fresh.DefaultRatioDenominator, 4);
    EXPECT_EQ(fresh.DefaultSUPctInTol, 72);
    EXPECT_EQ(fresh.DefaultMTEPctInTol, 85);
    EXPECT_EQ(fresh.DefaultProducerCriterion, 0);
    for (const double shipped : {fresh.DefaultFalseAcceptRisk, fresh.BaselineFalseAcceptRisk,
                                 fresh.SavedBaselineFalseAcceptRisk}) {
        EXPECT_NEAR(shipped, model.falseAccept, 1e-12);
    }
    for (const double shipped : {fresh.DefaultFalseRejectRisk, fresh.BaselineFalseRejectRisk,
                                 fresh.SavedBaselineFalseRejectRisk}) {
        EXPECT_NEAR(shipped, model.falseReject, 1e-12);
    }
    // The engine's own figures on the same inputs, to its integration's precision.
    test::RecordingUi ui;
    AnalysisState s;
    const Risks engine = Baseline(s, 4, 0.72, 0.85, 0);
    ASSERT_TRUE(engine.ok);
    EXPECT_NEAR(100 * engine.FA, fresh.DefaultFalseAcceptRisk, 1e-9);
    EXPECT_NEAR(100 * engine.FR, fresh.DefaultFalseRejectRisk, 1e-9);
}

TEST(ConvertDefaultFalseAcceptRisk, RoundTripBetweenConventions) {
    AnalysisState s; // shipped defaults, the consumer's convention
    int writes = 0;
    const auto writer = [&writes](const AnalysisState& st) {
        ++writes;
        EXPECT_EQ(st.DefaultProducerCriterion, st.FalseAcceptConvention);
    };
    const double consumer = s.DefaultFalseAcceptRisk;
    s.FalseAcceptConvention = 1;
    ASSERT_TRUE(ConvertDefaultFalseAcceptRisk(s, writer));
    // The model's producer's figure at the same inputs: 2.9212 % shown, as computed.
    EXPECT_NEAR(s.DefaultFalseAcceptRisk, test::BaselineModel(4, 0.72, 0.85, 1).falseAccept, 1e-12);
    EXPECT_EQ(s.DefaultFalseAcceptUnits, "%");
    EXPECT_EQ(s.DefaultFalseAcceptFormat, "##0.00");
    EXPECT_EQ(s.DefaultProducerCriterion, 1);
    EXPECT_EQ(s.DefaultFalseRejectRisk, kShippedBaselineFalseRejectRisk);

    s.FalseAcceptConvention = 0;
    ASSERT_TRUE(ConvertDefaultFalseAcceptRisk(s, writer));
    EXPECT_NEAR(s.DefaultFalseAcceptRisk, consumer, 1e-12);
    EXPECT_EQ(s.DefaultProducerCriterion, 0);

    // Already under the current convention: unchanged, still written.
    ASSERT_TRUE(ConvertDefaultFalseAcceptRisk(s, writer));
    EXPECT_NEAR(s.DefaultFalseAcceptRisk, consumer, 1e-12);
    EXPECT_EQ(writes, 3);

    // A stored 4.1 % with 3.75 % converts by the closed form: J = 0.72 - 0.0375, the producer's
    // FA = J x 0.041 / 0.959 = 2.9178832 %.
    s.DefaultFalseAcceptRisk = 4.1;
    s.DefaultFalseRejectRisk = 3.75;
    s.FalseAcceptConvention = 1;
    ASSERT_TRUE(ConvertDefaultFalseAcceptRisk(s, writer));
    EXPECT_NEAR(s.DefaultFalseAcceptRisk, 2.9178832116788, 1e-10);
}

TEST(ConvertDefaultFalseAcceptRisk, UnitsFollowTheThreshold) {
    AnalysisState s;
    s.DefaultFalseRejectRisk = 3.75;
    s.DefaultFalseAcceptRisk = 0.12; // 0.12 % consumer = 0.0012
    s.FalseAcceptConvention = 1;     // producer's: 0.6825 x 0.0012 / 0.9988 = 0.00082 -> ppm
    ASSERT_TRUE(ConvertDefaultFalseAcceptRisk(s, nullptr));
    EXPECT_NEAR(s.DefaultFalseAcceptRisk, 0.6825 * 0.0012 / 0.9988 * 1e6, 1e-9);
    EXPECT_EQ(s.DefaultFalseAcceptUnits, "ppm");
    EXPECT_EQ(s.DefaultFalseAcceptFormat, "##0");
    s.FalseAcceptConvention = 0;
    ASSERT_TRUE(ConvertDefaultFalseAcceptRisk(s, nullptr));
    EXPECT_NEAR(s.DefaultFalseAcceptRisk, 0.12, 1e-12);
    EXPECT_EQ(s.DefaultFalseAcceptUnits, "%");
}

TEST(ConvertDefaultFalseAcceptRisk, UndefinedConversionsAreRejected) {
    int writes = 0;
    const auto writer = [&writes](const AnalysisState&) { ++writes; };
    AnalysisState s;
    s.DefaultFalseAcceptRisk = 100; // every accepted unit out of tolerance
    s.FalseAcceptConvention = 1;
    EXPECT_FALSE(ConvertDefaultFalseAcceptRisk(s, writer));
    EXPECT_EQ(s.DefaultFalseAcceptRisk, 100);
    EXPECT_EQ(s.DefaultProducerCriterion, 0);

    AnalysisState p;
    p.DefaultProducerCriterion = 1;
    p.DefaultSUPctInTol = 3; // Pacc = J + fa = (0.03 - 0.0375) + 0.004 < 0
    p.DefaultFalseAcceptRisk = 0.4;
    p.FalseAcceptConvention = 0;
    EXPECT_FALSE(ConvertDefaultFalseAcceptRisk(p, writer));
    EXPECT_EQ(p.DefaultProducerCriterion, 1);
    EXPECT_EQ(writes, 0);
}

} // namespace
} // namespace vx
