// The equivalent accuracy ratio: the accuracy ratio (tolerance over MTE error limit) that the
// baseline model (Normal SU bias, symmetric two-sided tolerance, Normal measurement error,
// acceptance at the tolerance limits, the analysis's baseline in-tolerance levels) would need
// to carry the same false accept risk as the analysis or, on the other basis, the same false
// reject risk.
#pragma once

#include "engine/AnalysisState.h"
#include "engine/ComputeProgress.h"

namespace vx {

inline constexpr const char* kEqRatioHeading = "Solving for Equivalent Accuracy Ratio";
inline constexpr int kEqRatioMaxSteps = 10000;

// Searches the ratio at which the baseline model's false accept risk equals FA (consumer's or
// producer's by FalseAcceptConvention) when EqRatioBasisFalseAccept is set, else its false
// reject risk equals FR; FA and FR are fractions.
//
//   - MTETotalErrorLimit <= 0: returns at once; Ratio and Failed untouched.
//   - An analysis that is its own baseline (guardband multipliers exactly 1, no process
//     uncertainty included, SUPctInTol and MTEPctInTol equal to the baseline's, the symmetric
//     Normal SU distribution (case 6), MTEPlotIncludeProcess off) gives SUUpperOffset /
//     MTETotalErrorLimit without a search; Failed untouched, nothing shown.
//   - A Uniform SU distribution (case 9, no false accept risk) searches on FR and leaves
//     EqRatioBasisFalseAccept clear.
//   - Otherwise the search starts at the tolerance half-width over MTETotalErrorLimit with a
//     step of half that ratio, steps while the residual exceeds the target / 5000, keeps the
//     ratio within [exp(-30 pS), 1e6], grows the step by 1.5 after more than three improving
//     steps in a row and divides it by sqrt(Pi) on each reversal. It shows its progress on the
//     form (ShowIterationProgress) and yields twice per step. Within that tolerance the ratio
//     may still be off in its second decimal, so the solution is then bracketed and halved
//     until the ratio is settled to the two decimals every window and report shows.
// Failed is cleared when the search starts and set when it gives up: the step fell below
// 1/20000 of the first step, or kEqRatioMaxSteps steps did not reach the tolerance. A Cancel
// (OperationFailed set at a yield) ends the search with Failed clear and Ratio at the last
// trial; so does a failed integration (its message shown), which sets OperationFailed. A
// fault in the quantiles or the closed forms (an in-tolerance level of 0 or 100 %, no
// probability of acceptance) throws ArithmeticFault.
void SolveEquivalentAccRat(AnalysisState& s, ComputeProgress& form, double FA, double FR,
                           double& Ratio, bool& Failed);

} // namespace vx
