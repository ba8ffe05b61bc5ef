/*
 * Estimates each parameter's bias by weighing its prior spread against the difference of the two
 * sample means. The preparation fills the prior deviations and mean uncertainties, which both
 * passes then read; each pass swaps the roles of the two parameters and leaves its results in the
 * work structure, from where they are copied to the state.
 */
#include "engine/BiasAnalysis.h"

#include "engine/ArithmeticFault.h"
#include "engine/MathLibrary.h"

#include <cmath>

namespace vx {

void PrepareBiasUncertainties(AnalysisState& s, BiasAnalysisWork& w) {
    s.OperationFailed = false;
    for (int i = 1; i <= 2; ++i) {
        // At 0 % the quantile below would be InvNorm(0.5) = 0, a zero divisor.
        const double pct = BiasPriorPctInTol(s)[i];
        if (pct == 0) {
            s.OperationFailed = true;
            return;
        }
        // A limit of 1 at 95 % gives 1 / 1.96, about 0.51.
        const double sigma =
            RequireFinite(BiasToleranceLimit(s)[i] / InvNorm((pct / 100.0 + 1.0) / 2.0));
        w.priorStdDev[i] = sigma;
        if (s.SampleSize[i] == 0) {
            s.SampleSize[i] = 1;
        }
        const double sd = s.SampleStdDev[i];
        BiasMeanUncertainty(s)[i] = RequireFinite(std::sqrt(
            sd * sd / s.SampleSize[i] + sigma * sigma + s.BiasProcessRSS * s.BiasProcessRSS));
    }
}

void ComputeBiasPassRatios(AnalysisState& s, BiasAnalysisWork& w) {
    w.meanDifference = s.SampleMean[w.j] - s.SampleMean[w.o];
    w.ratio = RequireFinite(w.priorStdDev[w.j] / BiasMeanUncertainty(s)[w.o]);
}

void ComputeBiasPosterior(AnalysisState& s, BiasAnalysisWork& w, double sd) {
    const double g2 = w.ratio * w.ratio;
    // The weight g2 / (1 + g2) shrinks the difference: with ratio 1 and a difference of 0.2, m is
    // 0.1 and the bias -0.1.
    const double m = g2 * w.meanDifference / (1.0 + g2);
    const double q = RequireFinite(std::sqrt(1.0 + g2) / w.priorStdDev[w.j]);
    const double limit = BiasToleranceLimit(s)[w.j];
    // Probability that a normal value with mean m and standard deviation 1 / q lies within
    // +-limit.
    w.inTolProb = RequireFinite(Normal((limit + m) * q) + Normal((limit - m) * q) - 1.0);
    w.bias = -m;
    w.biasUncertainty = RequireFinite(g2 * sd / (1.0 + g2));
    const double k = s.BiasCoverageFactorEntered ? s.BiasCoverageFactor
                                                 : InvNorm((s.BiasConfidence + 1.0) / 2.0);
    w.biasLimit = RequireFinite(k * w.biasUncertainty);
}

void ComputeSampleStatistics(AnalysisState& s) {
    BiasAnalysisWork w;
    // Which samples hold readings, read before the preparation turns a count of 0 into 1.
    for (int i = 1; i <= 2; ++i) {
        w.present[i] = s.SampleSizeLong[i] > 0 ? 1.0 : 0.0;
    }
    PrepareBiasUncertainties(s, w);
    if (s.OperationFailed) {
        return;
    }
    const auto& u = BiasMeanUncertainty(s);
    if (u[1] == 0) {
        return;
    }
    // A sample without readings adds nothing here, although its count is now 1.
    const double sd = std::sqrt(w.present[1] * u[1] * u[1] + w.present[2] * u[2] * u[2]);

    // MTE pass, then SU pass.
    for (int j = 1; j <= 2; ++j) {
        w.j = j;
        w.o = 3 - j;
        ComputeBiasPassRatios(s, w);
        ComputeBiasPosterior(s, w, sd);
        BiasPostTestInTolProb(s)[j] = w.inTolProb;
        BiasEstimate(s)[j] = w.bias;
        BiasEstimateLimit(s)[j] = w.biasLimit;
        (j == 1 ? MTEBiasEstimateUncertainty(s) : SUBiasEstimateUncertainty(s)) = w.biasUncertainty;
    }
    // Needs the MTE estimate, so it follows the passes.
    s.EstimatedDeviation = s.SampleMean[1] - s.SUMode - BiasEstimate(s)[1];
}

} // namespace vx
