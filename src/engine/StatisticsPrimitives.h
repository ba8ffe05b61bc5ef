// Small numerical routines the whole engine leans on: the Student t coverage factor, the
// incomplete beta and gamma functions, base-10 logarithms and the residual of the lognormal
// origin search.
#pragma once

#include "engine/AnalysisState.h"

namespace vx {

// Two-sided Student t factor t with P(-t < T < t) = p for df degrees of freedom, refined from
// the library's one-sided quantile by bisection on the exact coverage.
double StudentTFactor(double df, double p);

// Regularised incomplete beta function I_x(a, b). x outside [0, 1] shows "Bad Ju-Ju" and gives 0.
double BetaI(double a, double b, double x);

// The continued fraction of BetaI (even/odd recurrence, at most 1000 terms).
double BetaContinuedFraction(double a, double b, double x);

// Lower incomplete gamma function gamma(a, x) (not divided by Gamma(a)).
// a = 0 shows "Error in Incomplete Gamma Function Argument" and gives 0.
double IncompleteGamma(double a, double x);

// log10(x), 0 when x <= 0.
double Log10(double x);

// Standard score of limit L under the three-parameter lognormal with threshold x, mode SUMode
// and shape sigma, less the target lower quantile SULowerQuantile. m is a small floor: of the
// ratio (L - x) / (SUMode - x), and, times scale (the length the tolerance's figures are
// measured in), of the distance SUMode - x, so that the floors scale with the figures.
double LogNormalLimitResidual(const AnalysisState& s, double x, double L, double sigma, double m,
                              double scale = 1);

} // namespace vx
