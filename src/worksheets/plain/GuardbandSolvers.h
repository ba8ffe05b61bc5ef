// The guardband solvers: guardbands (one multiplier or one k-factor for both sides) at which the
// false accept risk equals the false reject risk, or at which the selected risk equals an
// entered risk. Each is a one-dimensional root search: a bracket in which a risk difference d
// changes sign, then a bisection.
//
// Trial acceptance limits, given to the evaluator as their distances below and above the mode:
// for a multiplier m, m x lower offset and m x upper offset; for a k-factor k, lower offset -
// k x u and upper offset - k x u.
// Risks come from a RiskEvaluator (ComputeRisks on the prepared analysis unless a test gives
// another); a negative risk counts as 0. The first evaluation that fails ends the solve as
// failed, with its bracket message once and no further evaluation. k-factor trials stay below
// (lower offset + upper offset) / (2 u), where the two acceptance limits would meet: a step
// that would reach it goes halfway to it instead.
//
// The solvers clear OperationFailed when they start and set it on failure; their messages are
// OK-only boxes with the program's own title. They never validate: the caller prepares the
// analysis first.
#pragma once

#include "engine/AnalysisState.h"

#include <functional>
#include <string>

namespace vx {

// Acceptance limits in, as their distances below and above the mode (each worked out from its
// parts), risks (fractions) out; false when nothing was computed.
using RiskEvaluator =
    std::function<bool(double lowerAcceptOffset, double upperAcceptOffset, double& FA, double& FR)>;

// ComputeRisks on s (an arithmetic fault counts as a failure).
RiskEvaluator StateRiskEvaluator(AnalysisState& s);

// A risk difference at a trial value; false when it could not be computed.
using RiskDifference = std::function<bool(double x, double& d)>;

// A root is settled when its bracket is narrower than kRootResolution times its size (at least
// 1): far below the last of the eight decimals a solved multiplier or the k-factor derived from
// it shows, whatever the risk's size (a difference of risks is no measure of how well the root
// is known: 1e-8 left a multiplier for a 0.1 % risk wrong in its seventh decimal).
inline constexpr double kRootResolution = 1e-14;
inline constexpr int kMaxHalvings = 100;
// A settled bracket whose ends' differences still lie further apart than this share of the
// first bracket's is a jump of the difference, not a root.
inline constexpr double kJumpRatio = 1e-6;
inline constexpr int kMaxBracketSteps = 50; // tested before each step: at most 51 steps
inline constexpr double kExpansionFactor = 1.6;
inline constexpr double kEndFloor = 1e-7;

enum class SolveStatus { Solved, NoSignChange, Imprecise, EvaluationFailed };

// Widens [x1, x2] until d changes sign: evaluates x2 then x1, then moves the end with the
// smaller |d| (x2 on equal magnitudes) away from the other by 1.6 times the width, an end that
// becomes negative going to 1e-7; at most 51 moves. failed is false when the signs differ.
// Returns false when an evaluation failed.
bool ExpandBracket(const RiskDifference& d, double& x1, double& x2, bool& failed);

// The shared bisection of the bracket [B, A] whose differences are dB (evaluated first) and
// dA: halves from the negative end until the bracket is settled (SettledRootWidth) or a
// difference is exactly 0, at most 100 halvings. Imprecise when they run out first, or when the
// settled bracket's differences still differ by more than kJumpRatio of the first bracket's (the
// difference jumps across it: no root). An end whose difference is exactly 0 is the root at
// once. result receives the root when Solved: the last point evaluated, within the settled
// width of the root.
SolveStatus Bisect(const RiskDifference& d, double B, double dB, double A, double dA,
                   double& result);

// The bracket width that settles a root near x: kRootResolution x max(1, |x|).
double SettledRootWidth(double x);

// Which risk an entered-risk solver matches.
enum class RiskKey { FalseAccept, FalseReject };

// The target of an entered-risk solver: the value of the selected risk box in its units ("%"
// or "ppm", the trimmed units text); 0 for any other units.
double TargetRisk(double boxValue, const std::string& unitsText);

// The four solvers. Results go to lowerResult and upperResult (multipliers, or k-factors for
// SolveKFactorsForRisk) and are to be ignored when the solver returns false.
bool SolveEqualRiskMultipliers(AnalysisState& s, const RiskEvaluator& evaluate, double& lowerResult,
                               double& upperResult);
bool SolveEqualRiskKFactors(AnalysisState& s, const RiskEvaluator& evaluate, double& lowerResult,
                            double& upperResult);
bool SolveMultipliersForRisk(AnalysisState& s, const RiskEvaluator& evaluate, RiskKey key,
                             double target, double& lowerResult, double& upperResult);
// With a zero test uncertainty the k-factor has no effect: no search, the results are left as
// they were, zeroUncertainty is set and the solve counts as done.
bool SolveKFactorsForRisk(AnalysisState& s, const RiskEvaluator& evaluate, RiskKey key,
                          double target, double& k1, double& k2, bool& zeroUncertainty);

// The bracket searches of the solvers (failed set when no bracket was found).
void BracketEqualRiskK(AnalysisState& s, const RiskEvaluator& evaluate, double& kLow, double& kHigh,
                       bool& failed);
void BracketMultiplierForRisk(AnalysisState& s, const RiskEvaluator& evaluate, RiskKey key,
                              double target, double& x1, double& x2, bool& failed);
// The k bracket of SolveKFactorsForRisk: steps up from k = 1 (or from halfway to the ceiling
// when that is lower) while the selected risk has not passed the target in the direction it
// moves with k (the false accept risk falls with k, the false reject risk rises), then steps
// down from the same start while it has not passed it the other way; each walk's steps are
// 1, 2, 4, 8, ... long, at most 51 steps in all.
void SolveKFactorForRisk(AnalysisState& s, const RiskEvaluator& evaluate, RiskKey key,
                         double target, double& kLow, double& kHigh, bool& failed);

} // namespace vx
