// Cost of the statistics primitives the risk computations call in their inner loops.
#include "engine/GaussLegendre.h"
#include "engine/SUStatistics.h"
#include "engine/StatisticsPrimitives.h"

#include <benchmark/benchmark.h>

#include <array>

namespace {

void BM_GaussLegendre100(benchmark::State& st) {
    std::array<double, 102> x{};
    std::array<double, 102> w{};
    for (auto _ : st) {
        vx::GaussLegendre(-1.5, 2.5, x.data(), w.data(), 100);
        benchmark::DoNotOptimize(w.data());
    }
}
BENCHMARK(BM_GaussLegendre100);

void BM_StudentTFactor(benchmark::State& st) {
    double df = 10;
    for (auto _ : st) {
        benchmark::DoNotOptimize(vx::StudentTFactor(df, 0.95));
    }
}
BENCHMARK(BM_StudentTFactor);

// The SU statistics of an asymmetric two-sided tolerance: the lognormal origin search and its
// refinement to the root, for 10 +1/-2 and the nearly symmetric 10 +1/-1.001, at a scale of 1
// and of a million.
void BM_TwoSidedLogNormal(benchmark::State& st, double lower, double scale) {
    vx::AnalysisState s;
    s.ToleranceTwoSided = true;
    s.SUMode = 10 * scale;
    s.SUUpperLimit = 11 * scale;
    s.SULowerLimit = lower * scale;
    double sd = 0;
    for (auto _ : st) {
        vx::ComputeSUStatistics(s, 95, sd);
        benchmark::DoNotOptimize(sd);
    }
}
BENCHMARK_CAPTURE(BM_TwoSidedLogNormal, Skewed, 8.0, 1.0);
BENCHMARK_CAPTURE(BM_TwoSidedLogNormal, NearlySymmetric, 8.999, 1.0);
BENCHMARK_CAPTURE(BM_TwoSidedLogNormal, SkewedInAMillion, 8.0, 1e6);
// Offsets 1e-8 of the offset apart: the origin about 1.5e8 spans away.
BENCHMARK_CAPTURE(BM_TwoSidedLogNormal, AHairFromSymmetric, 8.99999999, 1.0);

} // namespace
