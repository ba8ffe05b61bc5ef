// Cost of each guardband solver on the normal two-sided case: +-1.959964 at 95 % in tolerance
// (SU standard deviation 1), test uncertainty 0.25 (4 : 1). Each solve is a few dozen risk
// integrations; the goal is at most 5 ms per solve.
#include "engine/AnalysisState.h"
#include "worksheets/plain/GuardbandSolvers.h"

#include <benchmark/benchmark.h>

namespace {

// Fills the derived fields by hand, so no statistics step runs before the solvers.
vx::AnalysisState NormalCase() {
    vx::AnalysisState s;
    s.SUDistribution = "Normal";
    s.SUDistributionCase = 6;
    s.SUMode = 10;
    s.SUBiasStdDev = 1;
    // Offsets and limits are set separately and must agree about the mode: 10 + 1.959964 =
    // 11.959964 and 10 - 1.959964 = 8.040036.
    s.SUUpperOffset = s.SULowerOffset = 1.959964;
    s.SUUpperLimit = 10 + 1.959964;
    s.SULowerLimit = 10 - 1.959964;
    s.TestUncertainty = 0.25;
    return s;
}

// The state and both outputs are made once, so whatever a solve leaves in them carries into the
// next pass.
template <class Solve> void Run(benchmark::State& st, Solve solve) {
    vx::AnalysisState s = NormalCase();
    // Built before the loop, so its construction stays out of the measured time.
    const vx::RiskEvaluator evaluate = vx::StateRiskEvaluator(s);
    double lower = 0, upper = 0;
    for (auto _ : st) {
        if (!solve(s, evaluate, lower, upper)) {
            st.SkipWithError("solve failed");
            // SkipWithError does not leave the loop by itself.
            break;
        }
        benchmark::DoNotOptimize(upper);
    }
}

void BM_EqualRiskMultipliers(benchmark::State& st) {
    // Run holds the evaluator const, so auto& deduces a const type for e.
    Run(st, [](auto& s, auto& e, double& l, double& u) {
        return vx::SolveEqualRiskMultipliers(s, e, l, u);
    });
}

void BM_EqualRiskKFactors(benchmark::State& st) {
    Run(st, [](auto& s, auto& e, double& l, double& u) {
        return vx::SolveEqualRiskKFactors(s, e, l, u);
    });
}

void BM_MultipliersForRisk(benchmark::State& st) {
    Run(st, [](auto& s, auto& e, double& l, double& u) {
        return vx::SolveMultipliersForRisk(s, e, vx::RiskKey::FalseAccept, 0.005, l, u);
    });
}

void BM_KFactorsForRisk(benchmark::State& st) {
    Run(st, [](auto& s, auto& e, double& l, double& u) {
        // Fresh for each solve and not read afterwards; only the returned bool can stop Run.
        bool zero = false;
        return vx::SolveKFactorsForRisk(s, e, vx::RiskKey::FalseAccept, 0.005, l, u, zero);
    });
}

BENCHMARK(BM_EqualRiskMultipliers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EqualRiskKFactors)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MultipliersForRisk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KFactorsForRisk)->Unit(benchmark::kMillisecond);

} // namespace
