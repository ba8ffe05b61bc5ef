// Cost of one 31-point decision risk curve (the sweep behind the risk plot): guardband
// multipliers on a two-sided Normal analysis, on a single-sided upper LogNormal one, and the SU
// % in-tolerance sweep, which re-derives the SU statistics at every point. Goal: 2 ms a curve.
#include "engine/AnalysisState.h"
#include "engine/ValidateAndPrepare.h"
#include "plots/plain/RiskCurve.h"

#include <benchmark/benchmark.h>

namespace {

struct NoProgress final : vx::RiskSweepProgress {
    void advance(double) override {}
    void yield() override {}
    bool cancelRequested() override { return false; }
};

// 10 with the tolerance 9..11 (or the single-sided upper limit 11 over the physical limit 9)
// at 95 %, measured to +-0.25 at 95 %.
vx::AnalysisState Analysis(bool singleSidedLogNormal) {
    vx::AnalysisState s;
    s.SUMode = 10;
    s.SUUpperLimit = 11;
    s.SULowerLimit = 9;
    s.SUUpperOffset = 1;
    s.SULowerOffset = 1;
    s.SUPctInTol = 95;
    if (singleSidedLogNormal) {
        s.ToleranceTwoSided = false;
        s.ToleranceSingleUpper = true;
        s.PhysLimitRequired = true;
        s.PhysLimitEntered = true;
        s.SUPhysLimit = 9;
    }
    s.MTENominal = 10;
    s.MTETotalErrorLimit = 0.25;
    s.MTEFixedErrorLimit = 0.25;
    s.MTEUpperLimit = 10.25;
    s.MTELowerLimit = 9.75;
    s.MTEPctInTol = 95;
    s.InputsChanged = true;
    s.AnalysisScope = "Both";
    vx::ValidateAndPrepare(s);
    return s;
}

void Curve(benchmark::State& state, bool logNormal, const char* variable, double lower,
           double upper) {
    vx::AnalysisState s = Analysis(logNormal);
    s.RiskPlotVariable = variable;
    vx::RiskSweepRequest request;
    request.variable = variable;
    request.lower = lower;
    request.upper = upper;
    NoProgress progress;
    if (vx::SweepRiskCurve(s, request, progress).count != vx::kRiskPlotPoints) {
        state.SkipWithError("the curve lost points");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(vx::SweepRiskCurve(s, request, progress));
    }
}

void BM_NormalGuardbands(benchmark::State& state) {
    Curve(state, false, "Guardbands", 0.5, 1.2);
}
void BM_LogNormalSingleSidedGuardbands(benchmark::State& state) {
    Curve(state, true, "Guardbands", 0.5, 1.2);
}
void BM_SUPercentInTolerance(benchmark::State& state) {
    Curve(state, false, "SUPctInTol", 60, 99);
}

BENCHMARK(BM_NormalGuardbands)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LogNormalSingleSidedGuardbands)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SUPercentInTolerance)->Unit(benchmark::kMicrosecond);

} // namespace
