// Cost of one false accept / false reject risk computation per SU distribution, and of one
// baseline risk: typical analyses (accuracy ratio 4), soft ones (ratio 1) and sharp ones
// (ratio 1000) with and without guardbands and with acceptance just beyond the tolerance.
#include "engine/AnalysisState.h"
#include "engine/BaselineRisks.h"
#include "engine/MathLibrary.h"
#include "engine/RiskComputation.h"
#include "engine/SUStatistics.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// Two-sided Normal at 95 % in tolerance (+-1.959964 s), measurement uncertainty u.
vx::AnalysisState NormalTest(double u) {
    vx::AnalysisState s;
    s.SUDistribution = "Normal";
    s.SUDistributionCase = 6;
    s.SUMode = 10;
    s.SUBiasStdDev = 1;
    s.SUUpperOffset = s.SULowerOffset = 1.959964;
    s.SUUpperLimit = 10 + 1.959964;
    s.SULowerLimit = 10 - 1.959964;
    s.TestUncertainty = u;
    return s;
}

// Single-sided upper LogNormal: limit 11, mode 10, physical limit 9, 95 % in tolerance.
vx::AnalysisState LogNormalTest(double u) {
    vx::AnalysisState s;
    s.SUDistribution = "LogNormal";
    s.SUDistributionCase = 2;
    s.SULimitFlagA = true;
    s.ToleranceTwoSided = false;
    s.ToleranceSingleUpper = true;
    s.SUMode = 10;
    s.SUPhysLimit = 9;
    s.SUUpperLimit = 11;
    s.SUUpperOffset = 1;
    const double h = vx::InvNorm(0.95) / 2;
    s.SULogNormalSigma = std::sqrt(h * h + std::log(2.0)) - h;
    s.SULogNormalW = std::exp(s.SULogNormalSigma * s.SULogNormalSigma);
    s.SUBiasStdDev = std::sqrt(std::pow(s.SULogNormalW, 3) * (s.SULogNormalW - 1));
    s.TestUncertainty = u;
    return s;
}

// Two-sided LogNormal: limits 9.5 and 11.5 about the mode 10, origin 8, shape 0.3.
vx::AnalysisState TwoSidedLogNormalTest(double u) {
    vx::AnalysisState s;
    s.SUDistribution = "LogNormal";
    s.SUDistributionCase = 3;
    s.SULimitFlagA = true;
    s.SUMode = 10;
    s.SUPhysLimit = 8;
    s.SUUpperLimit = 11.5;
    s.SULowerLimit = 9.5;
    s.SUUpperOffset = 1.5;
    s.SULowerOffset = 0.5;
    s.SULogNormalSigma = 0.3;
    s.SULogNormalW = std::exp(0.09);
    s.SUBiasStdDev = 0.7;
    s.TestUncertainty = u;
    return s;
}

// Single-sided upper Exponential from the mode (= physical limit) 0, limit 1, 95 %.
vx::AnalysisState ExponentialTest(double u) {
    vx::AnalysisState s;
    s.SUDistribution = "Exponential";
    s.SUDistributionCase = 8;
    s.SULimitFlagA = true;
    s.ToleranceTwoSided = false;
    s.ToleranceSingleUpper = true;
    s.SUUpperLimit = 1;
    s.SUUpperOffset = 1;
    s.SUExpRateNorm = -std::log(0.05);
    s.SUBiasStdDev = 1 / s.SUExpRateNorm;
    s.TestUncertainty = u;
    return s;
}

// Skewed single-sided upper LogNormal: the physical limit 9.99 close to the mode 10, limit 11,
// 95 % in tolerance (shape about 1.5).
vx::AnalysisState SkewedLogNormalTest(double u) {
    vx::AnalysisState s = LogNormalTest(u);
    s.SUPhysLimit = 9.99;
    const double h = vx::InvNorm(0.95) / 2;
    s.SULogNormalSigma = std::sqrt(h * h + std::log(101.0)) - h;
    s.SULogNormalW = std::exp(s.SULogNormalSigma * s.SULogNormalSigma);
    s.SUBiasStdDev = 0.01 * std::sqrt(std::pow(s.SULogNormalW, 3) * (s.SULogNormalW - 1));
    return s;
}

// Two-sided LogNormal about 10 at 95 % in tolerance as the SU statistics fit it (origin and shape
// by the origin search), offsets above and below, measurement uncertainty u.
vx::AnalysisState FittedLogNormalTest(double above, double below, double u) {
    vx::AnalysisState s;
    s.ToleranceTwoSided = true;
    s.SUMode = 10;
    s.SUUpperLimit = 10 + above;
    s.SULowerLimit = 10 - below;
    s.SUUpperOffset = above;
    s.SULowerOffset = below;
    double sd = 0;
    vx::ComputeSUStatistics(s, 95, sd);
    s.SUBiasStdDev = sd;
    s.TestUncertainty = u;
    return s;
}

// Single-sided lower LogNormal in tolerance beyond its limit, away from the physical limit:
// limit 10, mode 11, physical limit 5, 95 % in tolerance, as the SU statistics fit it.
vx::AnalysisState BeyondLimitLogNormalTest(double u) {
    vx::AnalysisState s;
    s.ToleranceTwoSided = false;
    s.ToleranceSingleLower = true;
    s.SUMode = 11;
    s.SULowerLimit = 10;
    s.SULowerOffset = 1;
    s.PhysLimitRequired = true;
    s.PhysLimitEntered = true;
    s.SUPhysLimit = 5;
    double sd = 0;
    vx::ComputeSUStatistics(s, 95, sd);
    s.SUBiasStdDev = sd;
    s.TestUncertainty = u;
    return s;
}

// ComputeRisks with each acceptance limit at multiplier times its offset from the mode (1: at
// the tolerance limits; below 1: guardbands; above 1: acceptance beyond the tolerance).
void ComputeRisks(benchmark::State& st, vx::AnalysisState s, double multiplier) {
    const double lower = multiplier * s.SULowerOffset;
    const double upper = multiplier * s.SUUpperOffset;
    double fa = 0, fr = 0;
    for (auto _ : st) {
        benchmark::DoNotOptimize(vx::ComputeRisks(s, lower, upper, fa, fr));
        benchmark::DoNotOptimize(fa);
    }
}

vx::AnalysisState UniformTest(double u) {
    vx::AnalysisState s = NormalTest(u);
    s.SUDistribution = "Uniform";
    s.SUDistributionCase = 9;
    return s;
}

// Accuracy ratio (tolerance offset over twice the uncertainty) 4 unless named.
BENCHMARK_CAPTURE(ComputeRisks, Normal, NormalTest(0.25), 1.0);
BENCHMARK_CAPTURE(ComputeRisks, NormalGuardband, NormalTest(0.25), 0.9);
BENCHMARK_CAPTURE(ComputeRisks, NormalTUR1, NormalTest(0.98), 1.0);
BENCHMARK_CAPTURE(ComputeRisks, NormalTUR1000, NormalTest(0.00098), 1.0);
BENCHMARK_CAPTURE(ComputeRisks, NormalTUR1000Guardband, NormalTest(0.00098), 0.9);
BENCHMARK_CAPTURE(ComputeRisks, NormalTUR1000Beyond, NormalTest(0.00098), 1.001);
BENCHMARK_CAPTURE(ComputeRisks, LogNormal, LogNormalTest(0.125), 1.0);
BENCHMARK_CAPTURE(ComputeRisks, LogNormalTwoSided, TwoSidedLogNormalTest(0.0625), 1.0);
BENCHMARK_CAPTURE(ComputeRisks, LogNormalTUR1, LogNormalTest(0.5), 1.0);
BENCHMARK_CAPTURE(ComputeRisks, LogNormalTUR1000, LogNormalTest(0.0005), 1.0);
BENCHMARK_CAPTURE(ComputeRisks, LogNormalTUR1000Guardband, LogNormalTest(0.0005), 0.9);
BENCHMARK_CAPTURE(ComputeRisks, LogNormalTUR1000Beyond, LogNormalTest(0.0005), 1.001);
BENCHMARK_CAPTURE(ComputeRisks, LogNormalTwoSidedTUR1000, TwoSidedLogNormalTest(0.00025), 1.0);
BENCHMARK_CAPTURE(ComputeRisks, LogNormalAHairFromSymmetric,
                  FittedLogNormalTest(1, 1.00000001, 0.125), 1.0);
BENCHMARK_CAPTURE(ComputeRisks, LogNormalSkewedTUR1000Guardband, SkewedLogNormalTest(0.0005), 0.7);
BENCHMARK_CAPTURE(ComputeRisks, LogNormalFitted, FittedLogNormalTest(2, 1, 0.125), 1.0);
BENCHMARK_CAPTURE(ComputeRisks, LogNormalBeyondLimit, BeyondLimitLogNormalTest(0.125), 1.0);
BENCHMARK_CAPTURE(ComputeRisks, Exponential, ExponentialTest(0.125), 1.0);
BENCHMARK_CAPTURE(ComputeRisks, ExponentialTUR1, ExponentialTest(0.5), 1.0);
BENCHMARK_CAPTURE(ComputeRisks, ExponentialTUR1000, ExponentialTest(0.0005), 1.0);
BENCHMARK_CAPTURE(ComputeRisks, ExponentialTUR1000Guardband, ExponentialTest(0.0005), 0.9);
BENCHMARK_CAPTURE(ComputeRisks, ExponentialTUR1000Beyond, ExponentialTest(0.0005), 1.001);
BENCHMARK_CAPTURE(ComputeRisks, Uniform, UniformTest(0.25), 1.0);
BENCHMARK_CAPTURE(ComputeRisks, UniformTUR1000, UniformTest(0.00098), 1.0);

void BM_ComputeBaselineRisk(benchmark::State& st) {
    vx::AnalysisState s;
    double fa = 0, fr = 0;
    for (auto _ : st) {
        benchmark::DoNotOptimize(vx::ComputeBaselineRisk(s, 4, 0.72, 0.85, fa, fr));
        benchmark::DoNotOptimize(fa);
    }
}

void BM_ComputeBaselineRiskRatio1000(benchmark::State& st) {
    vx::AnalysisState s;
    double fa = 0, fr = 0;
    for (auto _ : st) {
        benchmark::DoNotOptimize(vx::ComputeBaselineRisk(s, 1000, 0.72, 0.85, fa, fr));
        benchmark::DoNotOptimize(fa);
    }
}

BENCHMARK(BM_ComputeBaselineRisk);
BENCHMARK(BM_ComputeBaselineRiskRatio1000);

} // namespace
