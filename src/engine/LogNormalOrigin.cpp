#include "engine/LogNormalOrigin.h"

#include "engine/ArithmeticFault.h"
#include "engine/InputValidation.h"
#include "engine/MathLibrary.h"
#include "engine/StatisticsPrimitives.h"
#include "engine/UiService.h"
#include "frame/plain/NumberFormat.h"

#include <cmath>
#include <string>

namespace vx {

namespace {

constexpr int kMaxSearchSteps = 1000;
constexpr double kResidualTolerance = 1e-5;
// How far the refinement may widen its bracket (distances doubled or halved this many times).
constexpr int kMaxBracketDoublings = 64;

// The search's residual at a trial origin: the shape for the two limits (raised to the floor e)
// and the near limit's standardised position less its target. A non-finite value would end
// the search quietly, so it is a fault.
struct OriginTrial {
    const AnalysisState& s;
    double near, far, e, scale;

    double residual(double x0, double& sigma) const {
        sigma = LogNormalSigmaFromLimits(s, x0, near, far, e * scale);
        if (sigma < e) {
            sigma = e;
        }
        const double r = LogNormalLimitResidual(s, x0, near, sigma, e, scale);
        RequireFinite(sigma);
        RequireFinite(r);
        return r;
    }
    double residual(double x0) const {
        double sigma = 0;
        return residual(x0, sigma);
    }
};

// The origin at `distance` beyond the near limit, on the origin's side.
double OriginAt(double near, double outward, double distance) {
    return near + outward * distance;
}

// Refines the origin the stepping search found to the root of the residual, as close as the
// figures resolve it. The residual is negative while the origin lies too close to the near
// limit and positive beyond the root; a bracket is made by doubling or halving the distance
// from the near limit (never inside the start point), then bisected until no double lies
// between its ends. Without a bracket the origin stays as found.
double RefineOrigin(const OriginTrial& trial, double x0, double r, double start, double outward) {
    if (r == 0) {
        return x0;
    }
    const double nearest = std::fabs(start - trial.near);
    double inner = x0; // residual < 0: too close
    double outer = x0; // residual > 0: too far
    double rInner = r;
    double rOuter = r;
    // A trial point becomes the inner or the outer end by the sign of its residual.
    const auto keep = [&](double x, double rx) {
        (rx < 0 ? inner : outer) = x;
        (rx < 0 ? rInner : rOuter) = rx;
    };
    double distance = std::fabs(x0 - trial.near);
    bool bracketed = false;
    for (int i = 0; i < kMaxBracketDoublings && !bracketed; ++i) {
        const bool widen = r < 0;
        if (!widen && distance <= nearest) {
            break;
        }
        distance = widen ? distance * 2 : std::max(distance / 2, nearest);
        const double x = OriginAt(trial.near, outward, distance);
        const double rx = trial.residual(x);
        keep(x, rx);
        bracketed = widen ? rx >= 0 : rx <= 0;
    }
    if (!bracketed) {
        return x0;
    }
    while (rInner != 0 && rOuter != 0) {
        const double middle = inner + (outer - inner) / 2;
        if (middle == inner || middle == outer) {
            break;
        }
        keep(middle, trial.residual(middle));
    }
    return std::fabs(rInner) <= std::fabs(rOuter) ? inner : outer;
}

} // namespace

double LogNormalSigmaFromLimits(const AnalysisState& s, double x0, double a, double b,
                                double floor) {
    double d1 = a - x0;
    // ln((b - x0) / d1) as log1p(((b - x0) - d1) / d1), whose numerator is the limits' span
    // b - a unless d1 is floored: taken as b - a, it keeps its digits however far beyond the
    // limits the origin lies (b - x0 and a - x0 each carry the rounding of the origin's
    // magnitude, which their difference would leave as a relative error of the span).
    double numerator = b - a;
    if (std::fabs(d1) < floor) {
        const double d2 = b - x0;
        const double sign = d1 != 0 ? (d1 < 0 ? -1.0 : 1.0) : (d2 < 0 ? -1.0 : 1.0);
        d1 = sign * floor;
        numerator = d2 - d1;
    }
    return std::log1p(numerator / d1) / (s.SUUpperQuantile - s.SULowerQuantile);
}

double FitTwoSidedLogNormal(AnalysisState& s, double pctInTol, double near, double far,
                            double upperOffset, double lowerOffset) {
    const double e = std::exp(-pctInTol / 3.0);
    // Every length of the search is measured in the tolerance's span, so that the same
    // tolerance in a unit a million times smaller is searched in the same steps.
    const double span = std::fabs(far - near);
    const bool below = s.SULimitFlagA; // the origin lies below the near limit
    const double outward = below ? -1.0 : 1.0;
    double step = span * span / std::fabs(upperOffset - lowerOffset);
    double direction = outward;
    const double start = near + outward * e * span; // the origin never crosses it
    const OriginTrial trial{s, near, far, e, span};

    double x0 = RequireFinite(start + direction * step);
    double r = trial.residual(x0);

    int steps = 0;
    while (std::fabs(r) >= kResidualTolerance && steps <= kMaxSearchSteps) {
        ++steps;
        x0 += direction * step;
        if (below && x0 > start) {
            x0 = start;
        } else if (!below && x0 < start) {
            x0 = start;
        }
        const double previous = std::fabs(r);
        const int previousSign = Sign(r);
        r = trial.residual(x0);
        const int sign = Sign(r);
        if (sign == previousSign) {
            if (std::fabs(r) > previous) {
                direction = -direction;
            }
        } else if (sign == -previousSign) {
            direction = -direction;
            step /= std::sqrt(s.Pi);
        }
    }
    x0 = RefineOrigin(trial, x0, r, start, outward);

    const double q = s.SUUpperQuantile - s.SULowerQuantile;
    const double result = RequireFinite(std::log1p((far - near) / (near - x0)) / q);
    s.SUPhysLimit = x0;
    return result;
}

void ReportPhysicalLimitViolation(AnalysisState& s, double t, double lim) {
    const double k = std::exp(-(t / 2.0) * (t / 2.0));
    const double x = RequireFinite((s.SUMode * k - lim) / (k - 1.0));
    const NumberSeparators seps{s.DecimalSeparator, s.ThousandSeparator};
    const std::string mode = FormatNumber(s.SUMode, s.SUModeFormat, seps);
    const std::string bound = GeneralNumberText(x, seps);
    const std::string range = x > s.SUPhysLimit ? mode + " to " + bound : bound + " to " + mode;

    const bool upperTolerance = s.ToleranceSingleUpper;
    const bool shown = !s.SilentValidation; // a silent derivation fails without a word
    MessageAboutBox(
        shown && MainBoxesAvailable(s), upperTolerance ? "LowerLimitBox" : "UpperLimitBox",
        upperTolerance ? "pnl_LowerLimit" : "pnl_UpperLimit", shown,
        std::string("The Physical Limit must lie outside the range") + kCrLf + range + ".",
        msg::Information, "Physical Limit Violation");
    s.OperationFailed = true;
    if (!s.WorksheetActive) {
        ui().setBusy(false);
    }
}

} // namespace vx
