// Cost of a full recompute of the process uncertainty worksheet: nine included rows converted
// from their uncertainties (degrees of freedom from 5 to 4998, so each takes the Student t
// factor), each followed, as in the window, by both totals with three correlations and both
// effective degrees of freedom. Target: 0.5 ms.
//
// Cost of the statistics of a full data entry grid: 200 reading texts parsed, mean, standard
// deviation and the Student t coverage factor. Target: 0.5 ms.
#include "uncertainty/plain/MeasurementSample.h"
#include "uncertainty/plain/ProcessUncertainty.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

void BM_FullRecompute(benchmark::State& st) {
    vx::AnalysisState s;
    s.MTEOffsetUnits = "V";
    s.SymbolFontName = "Symbol";
    s.CorrelationMatrix[3][4] = 0.3;
    s.CorrelationMatrix[6][7] = -0.2;
    s.CorrelationMatrix[2][9] = 0.5;
    vx::uncertainty::ProcessUncertaintyTable t{s};
    const char* df[] = {"5", "12", "40", "150", "600", "1200", "2500", "4000", "4998"};
    for (int row = 0; row < vx::kErrorSourceRows; ++row) {
        t.cells.UncertaintyBox[row] = "0.0" + std::to_string(row + 1) + "25";
        t.cells.ConfidenceBox[row] = "95";
        t.cells.txt_DegreesFreedom[row] = df[row];
        t.cells.IncludeBox[row] = 1;
    }
    for (auto _ : st) {
        // Each conversion of an included row recombines the totals, as in the window.
        for (int row = 0; row < vx::kErrorSourceRows; ++row) {
            t.ComputeRowLimits(row);
        }
        benchmark::DoNotOptimize(s.TotalEffectiveDf);
    }
}
BENCHMARK(BM_FullRecompute)->Unit(benchmark::kMicrosecond);

void BM_SampleStatistics(benchmark::State& st) {
    vx::AnalysisState s;
    s.SampleConfidence[1] = 0.95;
    std::vector<std::string> cells;
    for (int j = 0; j < vx::uncertainty::kSampleGridRows; ++j) {
        cells.push_back("10." + std::to_string(1000 + (j * 37) % 1000));
    }
    for (auto _ : st) {
        const auto r = vx::uncertainty::ComputeStatisticsFromTexts(
            s, 1, cells, vx::uncertainty::MeasuredValues, false);
        benchmark::DoNotOptimize(r.sd);
    }
}
BENCHMARK(BM_SampleStatistics)->Unit(benchmark::kMicrosecond);

} // namespace
