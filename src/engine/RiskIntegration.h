// The probability integrals behind every false accept and false reject risk.
//
// RiskIntegrand is the joint density of "the SU bias is x" and "the measured value is
// accepted" for the SU distributions "Normal", "LogNormal", "Exponential" and "Uniform", with
// a Normal measurement error. The integration variable and the units of the acceptance
// limits A, B depend on the distribution:
//
//   Normal       x = (v - mode) / s       A, B = (limit - mode) / s      scale u / s
//   LogNormal    x = score of the log,    A, B = (limit - phys)           scale
//                m(x) = W exp(sigma x)           / (mode - phys)           u / |mode - phys|
//                                         single-sided; two-sided
//                                         (limit - mode) / (mode - phys)
//   Exponential  x = distance from the    the same normalisation          scale u / D (upper)
//                mode in tolerance offsets                                 or u / C (lower)
//   Uniform      x = v - mode             A, B = limit - mode             scale u
//
// A two-sided LogNormal's limits are offsets from the mode, so that those of a tolerance a hair
// from symmetric (a far origin, a small sigma) keep all their digits; the model works in such
// offsets throughout (m(x) - 1 = expm1(sigma^2 + sigma x), scores (log1p(g) - sigma^2) / sigma)
// and so agrees in every unit to about 1e-13 of the risks.
//
// s is the SU standard deviation, u the measurement standard uncertainty, C and D the lower
// and upper tolerance offsets (positive magnitudes). The distribution's own parameters
// (SULogNormalSigma, SULogNormalW, SUExpRateNorm, SUMode, SUPhysLimit, the tolerance limits,
// the orientation flags and ToleranceSingleLower) are read from the analysis state, so a
// caller with its own s and u (the decision risk plot) still integrates the analysis's
// distribution.
//
// FindInToleranceLimits and FindFullRangeLimits give the integration interval of the
// in-tolerance region and of the whole effective range; where a region is unbounded they walk
// outward from a start point until the integrand has fallen to probeRatio times its value at
// a reference point. A walk's step is at least kWalkMinStep, doubles after every
// kWalkStepsPerDoubling steps, and a walk that has not ended after kWalkMaxSteps steps fails.
// A walk also ends where the density has fallen below 1e-30 of its peak, and a walk whose
// reference value is 0 (an acceptance limit far inside the tolerance) ends there directly.
//
// IntegrateRisk integrates RiskIntegrand over that interval. The Normal model's integral is a
// bivariate normal probability, computed in closed form (a value below 1e-5 is summed in
// panels instead, to keep its relative digits). For the other models the acceptance
// probability is constant outside a zone of ten measurement widths about each acceptance
// edge, whether the edge lies inside the interval or just outside it; there the density is
// integrated in closed form, and only the zones are summed, in kRiskNodes-point
// Gauss-Legendre panels of at most 30 edge widths and a few units of the density's own scale.
// Against an independent composite rule the risks agree to about 1e-14 absolute for accuracy
// ratios from 1 to several thousand, acceptance limits inside or just beyond the tolerance and
// skewed LogNormal shapes. Nothing is allocated and nothing is shown on the success path.
//
// Failures:
//   - a zero spread (s = 0 for "Normal", sigma = 0 for "LogNormal") or, for "Normal", a zero
//     measurement scale sets OperationFailed; no message;
//   - an arithmetic fault (a zero divisor such as a zero measurement uncertainty in the other
//     models, an overflow, the logarithm of a non-positive ratio, a walk that never ends)
//     shows "A fatal math error occurred during integration.  Please try a different set of
//     inputs." ("Function Integration Error", critical icon) and leaves OperationFailed as it
//     was;
// both return no value (std::nullopt): no partial sum is ever returned as a result.
#pragma once

#include "engine/AnalysisState.h"

#include <optional>
#include <string_view>

namespace vx {

inline constexpr int kRiskNodes = 64;             // points of the rule on each panel
inline constexpr double kWalkMinStep = 1e-3;      // smallest step of an outward walk
inline constexpr int kWalkStepsPerDoubling = 100; // the step doubles after this many steps
inline constexpr int kWalkMaxSteps = 10000;       // a walk that needs more fails

inline constexpr const char* kIntegrationFaultText =
    "A fatal math error occurred during integration.  Please try a different set of inputs.";
inline constexpr const char* kIntegrationFaultTitle = "Function Integration Error";

// The integrand at x. On a zero spread (see above) it sets OperationFailed and returns 0; on
// an arithmetic fault it returns NaN (the integrals report it); any other distribution name
// gives 0.
double RiskIntegrand(AnalysisState& s, std::string_view distribution, double x, double A, double B,
                     double sd, bool twoSided, bool singleUpper, double C, double D, double u);

// The in-tolerance interval [lower, upper] in the integration variable. A distribution or a
// configuration with nothing to set leaves lower and upper as they came in. Returns false on a
// failure: OperationFailed set for a zero spread, or an arithmetic fault (no message here; the
// integral reports it).
bool FindInToleranceLimits(AnalysisState& s, std::string_view distribution, double A, double B,
                           double sd, bool twoSided, bool singleUpper, double C, double D, double u,
                           double probeRatio, double& lower, double& upper);

// The interval of the whole effective range (used for the probability of acceptance), with
// the same arguments and failures.
bool FindFullRangeLimits(AnalysisState& s, std::string_view distribution, double A, double B,
                         double sd, bool twoSided, bool singleUpper, double C, double D, double u,
                         double probeRatio, double& lower, double& upper);

// The integral of RiskIntegrand over the in-tolerance interval (mode exactly "xy") or over the
// full range (any other mode text). A reversed interval gives the negative of the integral.
// On success OperationFailed is clear.
std::optional<double> IntegrateRisk(AnalysisState& s, std::string_view mode,
                                    std::string_view distribution, double A, double B, double sd,
                                    bool twoSided, bool singleUpper, double C, double D, double u,
                                    double probeRatio);

// The in-tolerance integral of one analysis, with its interval, kept for the accepted integral.
struct InToleranceIntegral {
    double value = 0;
    double lower = 0;
    double upper = 0;
};

// IntegrateRisk over the in-tolerance interval (mode "xy"), keeping the integral and its
// interval in kept on success.
std::optional<double> IntegrateInTolerance(AnalysisState& s, std::string_view distribution,
                                           double A, double B, double sd, bool twoSided,
                                           bool singleUpper, double C, double D, double u,
                                           double probeRatio, InToleranceIntegral& kept);

// IntegrateRisk over the full range (any mode but "xy") for the same model as kept: kept's
// integral plus the integrand over the rest of the full range, which takes no second look at
// the in-tolerance interval. Where the in-tolerance interval ends in an outward walk (a
// single-sided LogNormal, an Exponential in tolerance beyond its limit), the full range ends
// there too instead of at a walk of its own from the same start: that walk ends within a step
// of it, where the integrand is negligible either way. The same failures as IntegrateRisk.
std::optional<double> IntegrateAccepted(AnalysisState& s, std::string_view distribution, double A,
                                        double B, double sd, bool twoSided, bool singleUpper,
                                        double C, double D, double u, double probeRatio,
                                        const InToleranceIntegral& kept);

// The baseline model's probability that a unit is in tolerance and accepted: SU Normal with
// the tolerance at +-zSU standard deviations, acceptance at the tolerance limits, measurement
// error Normal with (tolerance / uncertainty) = ratio * zMTE. Yields to the event loop once at
// its end (a Cancel there sets OperationFailed; the caller tests it). An arithmetic fault (zSU
// = 0, a non-finite value) shows the integration fault message and returns no value.
std::optional<double> IntegrateNormalRisk(AnalysisState& s, double ratio, double zSU, double zMTE);

} // namespace vx
