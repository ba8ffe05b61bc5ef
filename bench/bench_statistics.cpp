// Cost of the statistics primitives the risk computations call in their inner loops.
#include "engine/GaussLegendre.h"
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

} // namespace
