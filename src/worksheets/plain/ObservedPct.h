// True and observed % in-tolerance. With p the true in-tolerance probability and FA, FR the
// risks at the acceptance limits (fractions), the share of tests that accept the SU parameter is
//   consumer's convention:  observed = (p - FR) / (1 - FA)
//   producer's convention:  observed = FA + p - FR
// and, the risks held fixed, an observed fraction o gives the next estimate of p:
//   consumer's: p = (1 - FA) x o + FR        producer's: p = o - FA + FR.
//
// The % in-tolerance worksheet's computations and the texts it shows after loading, over the
// analysis state; the box values come in as arguments.
#pragma once

#include "engine/AnalysisState.h"
#include "worksheets/plain/GuardbandModel.h"
#include "worksheets/plain/GuardbandSolvers.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vx {

double ObservedFromTrue(double p, double FA, double FR, int falseAcceptConvention);
double TrueFromObserved(double o, double FA, double FR, int falseAcceptConvention);

// The worksheet's guardband options (opt_UseGuardbands).
enum class ObservedGuardbands { Ignore = 0, Use = 1, EqualizeObsToTrue = 2 };

// The observing parameter's values as typed: its +- limit in the MTE offset units and its AOP %.
struct ObservingValues {
    double limit = 0;
    double pct = 0;
    friend bool operator==(const ObservingValues&, const ObservingValues&) = default;
};

// The common multiplier m (both sides) at which observed equals true: g(m) = FA - FR / target =
// 0 on the guardband solvers' expansion from [0.5, 1.5] and bisection. FA and FR receive the
// risks at m. The first failed evaluation ends the search: "Could not compute guardbands for
// equalized risks." once; a bisection that is not precise: "Could not compute precise
// guardbands for equalized risks."; a target of 0: no message. OperationFailed is set on
// failure; the multipliers in the state are not touched.
bool SolveObservedGuardbands(AnalysisState& s, const RiskEvaluator& evaluate, double target,
                             double& m, double& FA, double& FR);

// The observed fraction for the true fraction p: the observing values become the MTE's limit
// and % (kept in the state), the analysis is validated and prepared, and the risks are taken at
// the tolerance limits, at the guardband limits, or at the multiplier solved for observed =
// true (stored in both multipliers with "#,##0.0000000", GuardbandResultsStale cleared,
// guardbandsSolved set). A negative result becomes 0. No value when a computation failed
// (its message shown).
std::optional<double> ComputeObservedPct(AnalysisState& s, double p, ObservedGuardbands option,
                                         const ObservingValues& observing, bool& guardbandsSolved);

// The risks (fractions) of the analysis at the true fraction p: false when they could not be
// computed.
using TrueRiskStep = std::function<bool(double p, double& FA, double& FR)>;

// The step of the true-% iteration over the state: SUPctInTol = 100 p, the MTE's values from
// the observing values under "Other" (put back after the step), validate and prepare, then the
// risks at the guardband limits ("Use Guardbands", "Unable to compute risks." on failure) or
// the observed risks (tolerance or main-window guardband limits).
TrueRiskStep ObservedRiskStep(AnalysisState& s, ObservedGuardbands option, bool otherObserving,
                              const ObservingValues& observing);

// The tolerance of the true-% iteration: a thousandth of the last digit the true % is to show, the
// observed %'s typed decimals, at least four (decimals::SolvedTolerance: 10^-(d + 5) as a
// fraction), at least 1e-15, so that the figure shown is right to every digit: it shows the
// digits its solution holds (decimals::Solved of the tolerance, in percent).
double TruePctTolerance(std::string_view observedText);

enum class TruePctOutcome { Converged, Infeasible, StepFailed, NoConvergence };
struct TruePctResult {
    TruePctOutcome outcome = TruePctOutcome::StepFailed;
    double p = 0;
};

inline constexpr int kMaxTruePctSteps = 1000;
// How far inside (0, 1) the end probe of the true-% iteration lies: the true % nearest 0 or
// 100 at which the risks are still computed with the model of the fractions inside (at 100 %
// itself a two-sided SU is uniform).
inline constexpr double kTruePctEndGap = 1e-12;

// The true fraction whose observed fraction is o: the iteration of the estimate from o and the
// risks at the previous estimate, safeguarded by a bracket of the root that every step narrows
// (a next estimate outside it, or one that would not halve it, gives way to its middle), so
// the estimate stays inside [1e-12, 1 - 1e-12]; the largest observable value is the one at
// 1 - 1e-12. Converged once the root is bracketed between two evaluated points no more than the
// tolerance apart and the next estimate lies between them (it is the answer), or between two
// neighbouring doubles. A step shorter than a quarter of the tolerance is not taken: the point
// half the tolerance beyond the present estimate is evaluated (after one such probe fell short,
// the end of a side not yet bracketed), since the steps also shrink where observed barely moves
// with true and as they approach a value that no true % observes. When the bracket closes
// against 0 or 1 narrower than the tolerance, the end itself is evaluated. An end that observes
// short of o (at 1 - 1e-12; beyond it at 1e-12): Infeasible. StepFailed when the risks could
// not be computed; NoConvergence after 1,000 steps (the end probes and checks count as steps).
TruePctResult IterateTruePct(double o, double tolerance, int falseAcceptConvention,
                             const TrueRiskStep& risks);

// ---- what the worksheet shows after loading (the data summary writes it too)

// The observing parameter's limit and AOP % as the worksheet's statistics boxes hold them after
// loading (the figures they show): the current MTE's (ObservingUnitOption 0) or the other
// instrument's; 0 for an empty box.
ObservingValues ObservingValuesAtLoad(const AnalysisState& s);

// The observing parameter's record as the worksheet's load leaves it: under "Current MTE"
// (ObservingUnitOption 0) the MTE's limit and % in-tolerance as its tolerance offset and AOP,
// the MTE's offset units and the main window's MTE identification; under "Other" the record as
// held. An observed % is computed from this record, so it is written beside it.
void ObservingRecordAtLoad(AnalysisState& s);

// The format an observed % is shown in beside a true % whose text is trueText: the true %'s
// decimals, at least four (as Compute shows it).
std::string ObservedPctFormatFor(std::string_view trueText);

// The observed % in-tolerance of the true % (SUPctInTol) with every other input as it stands:
// the observing values given, at the main window's guardband limits (useGuardbands) or at the
// tolerance limits. It is computed on a copy of the analysis with the worksheet open, so
// nothing else in the analysis changes, and the main window's ratio captions are written back
// as they were. It is shown in ObservedPctFormatFor the true % as shown (SUPctInTolFormat),
// which becomes ObservedPctFormat; the held ObservedPctInTol stays when it rounds to the same
// number at the true %'s decimals, at least four (it was computed from these inputs, or it is
// the typed observed % that the true % was computed from), and keeps its own mask where that
// mask shows it whole (as typed), otherwise the computed value takes its place. Without a result
// (failed validation or risk computation; the messages are shown unless SilentValidation is
// set) ObservedPctInTol becomes 0 and the result is false: no observed % belongs to these
// inputs.
bool RefreshObservedPct(AnalysisState& s, bool useGuardbands, const ObservingValues& observing);

// ---- the texts the worksheet shows after loading (the data summary writes them too)

// " " followed by MTEOffsetUnits: the units of the observing parameter's limit.
std::string ObservingUnitsCaption(const AnalysisState& s);
// The current MTE's +- limit as the worksheet shows it under "Current MTE": in the MTE offset
// units with the digits the main window shows it with (a typed 0.4899910 keeps its last zero);
// empty for no limit.
std::string CurrentMTELimitText(const AnalysisState& s);

// The current MTE's % in-tolerance, the AOP of the observing parameter it is, as the main window
// shows it (a typed 93.100030 keeps its zero); empty where it is not above 0.
std::string CurrentMTEPctText(const AnalysisState& s);
// A side's guardband text: with showLimits ("Show Guardband Limits") the guardband limit (mode
// +- m x T) in the mode units, else ("Show Guardbands") the guardband distance m x T x
// SUOffsetScale in the offset units; the masks the guardband worksheet gives them
// (decimals::GuardbandLimit and GuardbandDistance with the multiplier
// format's decimals), so a solved multiplier's seven
// decimals add no noise. Empty for a side the tolerance does not have. A zero SUOffsetScale
// becomes 1 (stored).
std::string ObservedGuardbandText(AnalysisState& s, GuardSide side, bool showLimits);
// A side's multiplier as the worksheet shows it (empty for a missing side).
std::string ObservedMultiplierText(const AnalysisState& s, GuardSide side);

} // namespace vx
