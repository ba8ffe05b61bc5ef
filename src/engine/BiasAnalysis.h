// Post-test bias analysis: estimates the biases of the measuring system (MTE, parameter 1)
// and of the subject unit (SU, parameter 2) from one sample of readings per parameter and
// from each parameter's tolerance limit and % in-tolerance before the test.
//
// For one parameter the bias has a normal prior (standard deviation from its tolerance limit
// and % in-tolerance), updated with the difference between the two sample means; the reported
// bias is the negative of the posterior mean.
#pragma once

#include "engine/AnalysisState.h"

#include <array>

namespace vx {

// The analysis-state arrays of the bias analysis, by meaning (elements 1 MTE, 2 SU).
// Inputs:
inline std::array<double, 3>& BiasToleranceLimit(AnalysisState& s) {
    return s.BiasInput5;
}
inline std::array<double, 3>& BiasPriorPctInTol(AnalysisState& s) {
    return s.BiasInput6;
}
// Results:
inline std::array<double, 3>& BiasMeanUncertainty(AnalysisState& s) {
    return s.BiasInput1;
}
inline std::array<double, 3>& BiasPostTestInTolProb(AnalysisState& s) {
    return s.BiasInput2;
}
inline std::array<double, 3>& BiasEstimate(AnalysisState& s) {
    return s.BiasInput3;
}
inline std::array<double, 3>& BiasEstimateLimit(AnalysisState& s) {
    return s.BiasInput4;
}
inline double& MTEBiasEstimateUncertainty(AnalysisState& s) {
    return s.EstimatedBiasB;
}
inline double& SUBiasEstimateUncertainty(AnalysisState& s) {
    return s.EstimatedBiasA;
}

// Working values of one run (elements 1 and 2 used).
struct BiasAnalysisWork {
    std::array<double, 3> priorStdDev{}; // sigma(i) of the prior
    std::array<double, 3> present{};     // w(i): 1 when the sample holds readings, else 0
    // The current pass: parameter j estimated against the other parameter o.
    int j = 1;
    int o = 2;
    double meanDifference = 0; // Y = SampleMean(j) - SampleMean(o)
    double ratio = 0;          // g = sigma(j) / u(o)
    // Results of the current pass.
    double inTolProb = 0;       // P_in
    double bias = 0;            // b
    double biasUncertainty = 0; // u_b
    double biasLimit = 0;       // U
};

// Runs the whole analysis on SampleSizeLong, SampleSize, SampleMean, SampleStdDev, the prior
// tolerance limits and % in-tolerance, BiasProcessRSS, BiasConfidence, BiasCoverageFactor(Entered)
// and SUMode. Sets OperationFailed (writing no estimate) when a prior % in-tolerance is 0; ends
// quietly when the MTE mean's uncertainty is 0. Throws ArithmeticFault on a fault (for example a
// prior standard deviation of 0).
void ComputeSampleStatistics(AnalysisState& s);

// Prior standard deviations and the combined standard uncertainties of the means; a sample
// count of 0 becomes 1. Clears OperationFailed, sets it on a prior % in-tolerance of 0.
void PrepareBiasUncertainties(AnalysisState& s, BiasAnalysisWork& w);

// Y and g of the current pass (w.j, w.o).
void ComputeBiasPassRatios(AnalysisState& s, BiasAnalysisWork& w);

// The pass results for the standard uncertainty sd of the difference of the means.
void ComputeBiasPosterior(AnalysisState& s, BiasAnalysisWork& w, double sd);

} // namespace vx
