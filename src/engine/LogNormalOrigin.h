// The lognormal pieces of the SU distribution model: the origin search for an asymmetric
// two-sided tolerance, the shape from two limits, and the report of a physical limit that
// leaves no single-sided lognormal.
//
// The lognormal with origin x0, shape sigma and mode M has ln|x - x0| normal with mean mu and
// standard deviation sigma, where ln|M - x0| = mu - sigma^2; it lies above x0 when SULimitFlagA
// is set and below it when SULimitFlagB is set.
#pragma once

#include "engine/AnalysisState.h"

namespace vx {

// Searches the origin x0 beyond the near tolerance limit (the one on the origin's side) such
// that the lognormal with mode SUMode puts both limits at the central quantiles of pctInTol
// (percent). upperOffset and lowerOffset are the distances of the two limits from the mode.
// Writes SUPhysLimit = x0 and returns sigma. Needs SUMode, the quantiles and the orientation
// flags written by the SU statistics. The search takes at most 1,001 steps.
double FitTwoSidedLogNormal(AnalysisState& s, double pctInTol, double near, double far,
                            double upperOffset, double lowerOffset);

// The shape that puts a and b at SULowerQuantile and SUUpperQuantile for origin x0:
// ln((b - x0) / (a - x0)) / (SUUpperQuantile - SULowerQuantile), with |a - x0| kept at least
// floor (its sign kept; the sign of b - x0 when a = x0).
double LogNormalSigmaFromLimits(const AnalysisState& s, double x0, double a, double b,
                                double floor);

// Tells the user which range the physical limit must stay out of for a single-sided lognormal
// whose physical limit lies beyond the tolerance limit lim; t = InvNorm(1 - p) (negative).
// Marks the physical limit box of the main window unless a worksheet is active, and sets
// OperationFailed.
void ReportPhysicalLimitViolation(AnalysisState& s, double t, double lim);

} // namespace vx
