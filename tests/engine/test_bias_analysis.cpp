// Post-test bias estimation of the MTE and SU from two samples and their prior tolerances.
#include "engine/BiasAnalysis.h"

#include "engine/ArithmeticFault.h"

#include <gtest/gtest.h>

namespace vx {
namespace {

// Parameter 1 (MTE) and 2 (SU): tolerance limit, prior % in-tolerance, count, standard
// deviation of the readings, mean.
struct Sample {
    double limit, pct;
    int count;
    double sd, mean;
};

AnalysisState Prepared(const Sample& mte, const Sample& su, double rss = 0) {
    AnalysisState s;
    const Sample* samples[] = {nullptr, &mte, &su};
    for (int i = 1; i <= 2; ++i) {
        BiasToleranceLimit(s)[i] = samples[i]->limit;
        BiasPriorPctInTol(s)[i] = samples[i]->pct;
        s.SampleSize[i] = samples[i]->count;
        s.SampleSizeLong[i] = samples[i]->count;
        s.SampleStdDev[i] = samples[i]->sd;
        s.SampleMean[i] = samples[i]->mean;
    }
    s.BiasProcessRSS = rss;
    s.BiasConfidence = 0.95;
    return s;
}

// Equal priors (limit 1 at 95 %), single readings 0.3 (MTE) and 0.1 (SU), no process
// uncertainty: sigma = u = 1 / InvNorm(0.975), g = 1, so the MTE bias is -0.1 and the SU
// bias +0.1. References from mpmath (30 digits): sigma 0.510213456924654, P_in
// 0.992547451449037 (the same for Y and -Y), u_b = sqrt(2) sigma / 2 = 0.360775395244053,
// U = 1.959964 u_b = 0.707106781186548.
TEST(ComputeSampleStatistics, EqualPriorsSplitTheDifferenceOfTheMeans) {
    AnalysisState s = Prepared({1, 95, 1, 0, 0.3}, {1, 95, 1, 0, 0.1});
    ComputeSampleStatistics(s);
    ASSERT_FALSE(s.OperationFailed);
    for (int i = 1; i <= 2; ++i) {
        EXPECT_NEAR(BiasMeanUncertainty(s)[i], 0.510213456924654, 1e-12);
        EXPECT_NEAR(BiasPostTestInTolProb(s)[i], 0.992547451449037, 1e-12);
        EXPECT_NEAR(BiasEstimateLimit(s)[i], 0.707106781186548, 1e-12);
    }
    EXPECT_NEAR(BiasEstimate(s)[1], -0.1, 1e-14);
    EXPECT_NEAR(BiasEstimate(s)[2], 0.1, 1e-14);
    EXPECT_NEAR(MTEBiasEstimateUncertainty(s), 0.360775395244053, 1e-12);
    EXPECT_NEAR(SUBiasEstimateUncertainty(s), 0.360775395244053, 1e-12);
    EXPECT_NEAR(s.EstimatedDeviation, 0.4, 1e-14); // 0.3 - mode 0 - (-0.1)
    // The results live in the arrays the analysis file and the worksheet know.
    EXPECT_EQ(s.BiasInput3[1], BiasEstimate(s)[1]);
    EXPECT_EQ(s.EstimatedBiasB, MTEBiasEstimateUncertainty(s));
    EXPECT_EQ(s.EstimatedBiasA, SUBiasEstimateUncertainty(s));
}

// Unequal priors, several readings and a process uncertainty. References from an mpmath
// transcription of the estimator (30 digits), tolerance 1e-12.
TEST(ComputeSampleStatistics, UnequalPriorsWithReadingsAndProcessUncertainty) {
    AnalysisState s = Prepared({0.25, 95, 4, 0.2, 10.05}, {0.5, 90, 5, 0.3, 9.98}, 0.05);
    s.SUMode = 10;
    ComputeSampleStatistics(s);
    ASSERT_FALSE(s.OperationFailed);
    EXPECT_NEAR(BiasMeanUncertainty(s)[1], 0.169616805555015, 1e-12);
    EXPECT_NEAR(BiasMeanUncertainty(s)[2], 0.336010234021300, 1e-12);
    EXPECT_NEAR(BiasPostTestInTolProb(s)[1], 0.963448054491566, 1e-12);
    EXPECT_NEAR(BiasPostTestInTolProb(s)[2], 0.998622867437122, 1e-12);
    EXPECT_NEAR(BiasEstimate(s)[1], -0.00881680041528339, 1e-12);
    EXPECT_NEAR(BiasEstimate(s)[2], 0.0533800054158201, 1e-12);
    EXPECT_NEAR(MTEBiasEstimateUncertainty(s), 0.0474084889848559, 1e-12);
    EXPECT_NEAR(SUBiasEstimateUncertainty(s), 0.287027638096548, 1e-12);
    EXPECT_NEAR(BiasEstimateLimit(s)[1], 0.0929189309717814, 1e-12);
    EXPECT_NEAR(BiasEstimateLimit(s)[2], 0.562563833236830, 1e-12);
    EXPECT_NEAR(s.EstimatedDeviation, 0.0588168004152834, 1e-12);
}

TEST(ComputeSampleStatistics, EmptySampleCountsOnlyTheOtherInTheDifference) {
    // The SU sample holds no readings: s = u(1) = sigma, so u_b = sigma / 2 with g = 1, and
    // its count is left at 1.
    AnalysisState s = Prepared({1, 95, 1, 0, 0.3}, {1, 95, 0, 0, 0.1});
    ComputeSampleStatistics(s);
    ASSERT_FALSE(s.OperationFailed);
    EXPECT_EQ(s.SampleSize[2], 1);
    EXPECT_EQ(s.SampleSizeLong[2], 0);
    EXPECT_NEAR(MTEBiasEstimateUncertainty(s), 0.510213456924654 / 2, 1e-12);
    EXPECT_NEAR(SUBiasEstimateUncertainty(s), 0.510213456924654 / 2, 1e-12);
}

TEST(ComputeSampleStatistics, EnteredCoverageFactorScalesTheLimits) {
    AnalysisState s = Prepared({0.25, 95, 4, 0.2, 10.05}, {0.5, 90, 5, 0.3, 9.98}, 0.05);
    s.BiasCoverageFactorEntered = true;
    s.BiasCoverageFactor = 2;
    s.BiasConfidence = 0.5; // ignored
    ComputeSampleStatistics(s);
    EXPECT_EQ(BiasEstimateLimit(s)[1], 2 * MTEBiasEstimateUncertainty(s));
    EXPECT_EQ(BiasEstimateLimit(s)[2], 2 * SUBiasEstimateUncertainty(s));
}

TEST(ComputeSampleStatistics, MissingPriorPctInTolWritesNoEstimate) {
    for (int missing : {1, 2}) {
        AnalysisState s = Prepared({1, 95, 0, 0, 0.3}, {1, 95, 0, 0, 0.1});
        BiasPriorPctInTol(s)[missing] = 0;
        BiasEstimate(s) = {7, 7, 7};
        s.EstimatedDeviation = 7;
        ComputeSampleStatistics(s);
        EXPECT_TRUE(s.OperationFailed) << missing;
        EXPECT_EQ(BiasEstimate(s)[1], 7);
        EXPECT_EQ(BiasEstimate(s)[2], 7);
        EXPECT_EQ(s.EstimatedDeviation, 7);
        // Parameter 1 is prepared before parameter 2 fails.
        EXPECT_EQ(s.SampleSize[1], missing == 2 ? 1 : 0);
    }
}

TEST(ComputeSampleStatistics, ZeroMTEMeanUncertaintyEndsQuietly) {
    AnalysisState s = Prepared({0, 95, 1, 0, 0.3}, {1, 95, 1, 0, 0.1});
    BiasEstimate(s) = {7, 7, 7};
    ComputeSampleStatistics(s);
    EXPECT_FALSE(s.OperationFailed);
    EXPECT_EQ(BiasMeanUncertainty(s)[1], 0);
    EXPECT_EQ(BiasEstimate(s)[1], 7);
    EXPECT_EQ(BiasEstimate(s)[2], 7);
}

TEST(ComputeSampleStatistics, ZeroPriorSpreadInAPassIsAFault) {
    // The SU prior has no spread (limit 0) but its mean has scatter: the MTE pass completes,
    // the SU pass divides by the zero prior deviation.
    AnalysisState s = Prepared({1, 95, 1, 0, 0.3}, {0, 95, 4, 0.2, 0.1});
    BiasEstimate(s) = {7, 7, 7};
    EXPECT_THROW(ComputeSampleStatistics(s), ArithmeticFault);
    EXPECT_NE(BiasEstimate(s)[1], 7);
    EXPECT_EQ(BiasEstimate(s)[2], 7);
}

} // namespace
} // namespace vx
