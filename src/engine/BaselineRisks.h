// Baseline risks: the false accept and false reject risks of the idealised test against which
// an analysis is judged. The SU bias is Normal about the mode with a symmetric tolerance of
// +-zSU standard deviations (zSU = InvNorm((1 + pSU) / 2)), the measuring system's error is
// Normal with its limit at zMTE standard deviations (zMTE = InvNorm((1 + pMTE) / 2)), the
// acceptance limits are the tolerance limits, and the accuracy ratio (SU tolerance over MTE
// limit) fixes tolerance / measurement uncertainty = ratio * zMTE. The equivalent accuracy
// ratio search uses the same model.
#pragma once

#include "engine/AnalysisState.h"

#include <functional>

namespace vx {

inline constexpr const char* kBaselineUnrealisticText =
    "Unable to compute risks.  Baseline may be unrealistic.";

// The baseline false accept and false reject risks (fractions, FalseAcceptConvention as in
// ComputeRisks) for one accuracy ratio and the SU and MTE in-tolerance probabilities
// (fractions). Returns true when FA and FR were written; every other exit returns false and
// writes nothing:
//   - pSU or pMTE not strictly between 0 and 1: at once, no flag changed;
//   - Cancel during the integration (OperationFailed set at its yield): the flag is cleared;
//   - an integration fault: its message was shown by the integral;
//   - a zero in-tolerance-and-accepted or in-tolerance probability: "Unable to compute risks.
//     Baseline may be unrealistic." ("Compute Failed"), not shown while SolvingEqRatio.
// The default pointer is restored on every failure after the integration. A fault in the
// closed forms (Pacc = 0 under the consumer's convention) throws ArithmeticFault.
bool ComputeBaselineRisk(AnalysisState& s, double ratio, double pSU, double pMTE, double& FA,
                         double& FR);

// Re-expresses the stored default baseline false accept risk (DefaultFalseAcceptRisk with
// DefaultFalseAcceptUnits, held under the convention DefaultProducerCriterion) under the
// current FalseAcceptConvention, re-chooses its units and format by the risk units threshold,
// records the new criterion, and calls writeBaselineDefaults (the settings writer) with the
// state. A stored value for which the conversion is undefined (a consumer's risk of 100 % or
// more, or a producer's risk that leaves no probability of acceptance) is rejected: nothing
// changes, nothing is written, and the call returns false.
bool ConvertDefaultFalseAcceptRisk(
    AnalysisState& s, const std::function<void(const AnalysisState&)>& writeBaselineDefaults);

} // namespace vx
