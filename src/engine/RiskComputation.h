// The false accept and false reject risks of a test with given acceptance limits, and the rule
// by which every window turns a risk fraction into a shown value with "%" or "ppm".
//
// Three probabilities, all fractions: J (a unit is in tolerance and accepted), Pacc (accepted)
// and Pin (in tolerance). Under the consumer's convention (FalseAcceptConvention other than 1)
// the false accept risk is FA = 1 - J / Pacc, the probability that an accepted unit is out of
// tolerance; under the producer's convention (1) FA = Pacc - J, the probability that a unit is
// both out of tolerance and accepted. The false reject risk FR = Pin - |J| is the same under
// both. A Uniform SU distribution has FA = 0.
#pragma once

#include "engine/AnalysisState.h"

#include <optional>
#include <string_view>

namespace vx {

inline constexpr const char* kComputeFailedTitle = "Compute Failed";
inline constexpr const char* kGuardbandUnrealisticText =
    "Unable to compute risks.  Guardband may be unrealistic.";
inline constexpr const char* kLimitsUnrealisticText =
    "Unable to compute risks.  Limits may be unrealistic.";

// The false accept and false reject risks (fractions) of the prepared analysis (the SU
// distribution, spread, case code and orientation flags, TestUncertainty) for the acceptance
// limits given as their distances from the mode in parameter units: the lower acceptance limit
// lies lowerAcceptOffset below the mode, the upper one upperAcceptOffset above it (for a
// single-sided tolerance the offset of the open side is ignored). A caller works each offset out
// from its parts (m x offset, offset - k u), never as a limit less the mode: near a large
// nominal such a difference keeps the rounding of the limit, and a root solved on the risks
// would show it.
//
// Returns true when FA and FR were written. Every other exit returns false and leaves FA and
// FR as they were; a caller that stores or shows results must test the returned value, since
// most failures leave OperationFailed clear:
//   - zero or negative spread, or an Exponential tolerance offset <= 0: at once, no message,
//     pointer untouched;
//   - the in-tolerance integral failed or came out negative, or an integration fault (its
//     message shown by the integral): OperationFailed clear, pointer restored;
//   - the in-tolerance integral exactly 0: OperationFailed and ZeroResultFailure set (the
//     guardband solvers read them), no message;
//   - the acceptance integral failed or negative: quiet; exactly 0: "Unable to compute risks.
//     Guardband may be unrealistic." ("Compute Failed");
//   - Pin = 0: "Unable to compute risks.  Limits may be unrealistic." ("Compute Failed").
// OperationFailed is cleared on entry. A fault in the closed forms (a zero divisor such as
// Pacc = 0 under the consumer's convention, the logarithm of a non-positive ratio) throws
// ArithmeticFault before anything is written. Nothing is allocated or shown on success.
bool ComputeRisks(AnalysisState& s, double lowerAcceptOffset, double upperAcceptOffset, double& FA,
                  double& FR);

// How a risk computation for one pair of acceptance offsets ended.
enum class RiskOutcome {
    Computed,      // FA and FR written
    NotComputable, // these acceptance limits give no risk: J <= 0, Pacc <= 0, Pin = 0
    Failed,        // the model cannot be integrated at all: a zero or negative spread, an
                   // Exponential offset <= 0, an integration fault (its message shown)
};

// ComputeRisks for one point of a risk plot sweep: the same computation, flags and pointer, but
// the outcome tells a point that cannot be computed (the sweep drops it) from a failure that
// ends the sweep, and the two "Compute Failed" messages are not shown. Throws ArithmeticFault
// as ComputeRisks does.
RiskOutcome ComputeSweepRisks(AnalysisState& s, double lowerAcceptOffset, double upperAcceptOffset,
                              double& FA, double& FR);

// A risk fraction as shown: value in the unit, unit text and number format.
struct RiskDisplay {
    double value = 0;
    std::string_view units;
    std::string_view format;
};

// The risk units rule: a negative fraction becomes 4e-7 (0.4 ppm); below 0.001 the fraction
// is shown times 1,000,000 in "ppm" with "##0", otherwise times 100 in "%" with "##0.00".
// A non-finite fraction throws ArithmeticFault.
RiskDisplay RiskUnits(double fraction);

// Stores the analysis's computed risks (FalseAcceptRisk and FalseRejectRisk with their unit
// texts and formats) from the two fractions by the risk units rule. A non-finite fraction
// throws ArithmeticFault before anything is stored.
void StoreComputedRisks(AnalysisState& s, double FA, double FR);

// The reverse: a shown value back to a fraction ("ppm": / 1,000,000, "%": / 100); no value for
// any other unit text.
std::optional<double> RiskFraction(double value, std::string_view units);

} // namespace vx
