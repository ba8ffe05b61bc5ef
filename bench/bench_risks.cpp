// Cost of one false accept / false reject risk computation per SU distribution, and of one
// baseline risk. Typical analyses (accuracy ratio about 4) and a sharp one (ratio 1000).
#include "engine/AnalysisState.h"
#include "engine/BaselineRisks.h"
#include "engine/MathLibrary.h"
#include "engine/RiskComputation.h"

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

void Run(benchmark::State& st, vx::AnalysisState s, double guardband) {
    const double lower = s.SUMode - guardband * s.SULowerOffset;
    const double upper = s.SUMode + guardband * s.SUUpperOffset;
    double fa = 0, fr = 0;
    for (auto _ : st) {
        benchmark::DoNotOptimize(vx::ComputeRisks(s, lower, upper, fa, fr));
        benchmark::DoNotOptimize(fa);
    }
}

void BM_ComputeRisks_Normal(benchmark::State& st) {
    Run(st, NormalTest(0.25), 1);
}
void BM_ComputeRisks_NormalGuardband(benchmark::State& st) {
    Run(st, NormalTest(0.25), 0.9);
}
void BM_ComputeRisks_NormalTUR1000(benchmark::State& st) {
    Run(st, NormalTest(0.00098), 0.9);
}
void BM_ComputeRisks_LogNormal(benchmark::State& st) {
    Run(st, LogNormalTest(0.125), 1);
}
void BM_ComputeRisks_LogNormalTwoSided(benchmark::State& st) {
    Run(st, TwoSidedLogNormalTest(0.0625), 1);
}
void BM_ComputeRisks_LogNormalTUR1000(benchmark::State& st) {
    Run(st, LogNormalTest(0.0005), 0.9);
}
void BM_ComputeRisks_Exponential(benchmark::State& st) {
    Run(st, ExponentialTest(0.125), 1);
}
void BM_ComputeRisks_ExponentialTUR1000(benchmark::State& st) {
    Run(st, ExponentialTest(0.0005), 0.9);
}
void BM_ComputeRisks_Uniform(benchmark::State& st) {
    vx::AnalysisState s = NormalTest(0.25);
    s.SUDistribution = "Uniform";
    s.SUDistributionCase = 9;
    Run(st, s, 1);
}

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

BENCHMARK(BM_ComputeRisks_Normal);
BENCHMARK(BM_ComputeRisks_NormalGuardband);
BENCHMARK(BM_ComputeRisks_NormalTUR1000);
BENCHMARK(BM_ComputeRisks_LogNormal);
BENCHMARK(BM_ComputeRisks_LogNormalTwoSided);
BENCHMARK(BM_ComputeRisks_LogNormalTUR1000);
BENCHMARK(BM_ComputeRisks_Exponential);
BENCHMARK(BM_ComputeRisks_ExponentialTUR1000);
BENCHMARK(BM_ComputeRisks_Uniform);
BENCHMARK(BM_ComputeBaselineRisk);
BENCHMARK(BM_ComputeBaselineRiskRatio1000);

} // namespace
