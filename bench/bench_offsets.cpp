// Cost of one SU entry on the tolerance offset worksheet: both offsets from the typed parts (mV
// offsets of a 10 V mode), then the SU bias uncertainty through the engine, for a symmetric
// tolerance (normal SU) and an asymmetric one (lognormal SU). Target: 100 us each.
#include "offsets/plain/BiasUncertainty.h"
#include "offsets/plain/OffsetArithmetic.h"

#include <benchmark/benchmark.h>

namespace {

void RunEntry(benchmark::State& st, const char* lowerFixed, double lowerFixedValue) {
    using namespace vx::offsets;
    vx::AnalysisState s;
    s.SUMode = 10;
    s.SUPctInTol = 95;
    s.UnitMultipliers.resize(2);
    s.UnitMultipliers.set(0, 1);
    s.UnitMultipliers.set(1, 0.001);
    const UnitsView units{"DC Voltage", {0, "V"}, {1, "mV"}, {0, "V"}, true};
    const PartTexts upper{"5", "0.01", 5, 0.01}, lower{lowerFixed, "0.01", lowerFixedValue, 0.01};
    PartEntries entries;
    entries.SUUpperFixedBox = upper.fixedValue;
    entries.SUUpperPctBox = upper.pctValue;
    entries.SULowerFixedBox = lower.fixedValue;
    entries.SULowerPctBox = lower.pctValue;
    for (auto _ : st) {
        const auto up = ComputeSUUpperOffset(s, units, upper, "10");
        s.SUUpperLimit = up->limit;
        const auto low = ComputeSULowerOffset(s, units, Sidedness::TwoSided, upper, lower, "10");
        s.SULowerLimit = low->limit;
        const BiasResult r =
            ComputeSUBiasUncertainty(s, units, Sidedness::TwoSided, entries,
                                     {{up->boxText, up->boxFigure, up->shownValue},
                                      {low->boxText, low->boxFigure, low->shownValue}});
        benchmark::DoNotOptimize(r.biasText);
    }
    st.SetLabel(s.SUDistribution);
}

void BM_SUEntryNormal(benchmark::State& st) {
    RunEntry(st, "5", 5);
}
void BM_SUEntryLognormal(benchmark::State& st) {
    RunEntry(st, "2", 2);
}
BENCHMARK(BM_SUEntryNormal)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SUEntryLognormal)->Unit(benchmark::kMicrosecond);

} // namespace
