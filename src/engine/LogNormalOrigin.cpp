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

} // namespace

double LogNormalSigmaFromLimits(const AnalysisState& s, double x0, double a, double b,
                                double floor) {
    double d1 = a - x0;
    const double d2 = b - x0;
    if (std::fabs(d1) < floor) {
        const double sign = d1 != 0 ? (d1 < 0 ? -1.0 : 1.0) : (d2 < 0 ? -1.0 : 1.0);
        d1 = sign * floor;
    }
    return std::log(d2 / d1) / (s.SUUpperQuantile - s.SULowerQuantile);
}

double FitTwoSidedLogNormal(AnalysisState& s, double pctInTol, double near, double far,
                            double upperOffset, double lowerOffset) {
    const double e = std::exp(-pctInTol / 3.0);
    const bool below = s.SULimitFlagA; // the origin lies below the near limit
    double step = std::fabs(far - near) / std::fabs(upperOffset - lowerOffset);
    double direction = below ? -1.0 : 1.0;
    const double start = below ? near - e : near + e; // the origin never crosses it

    // Shape and residual at a trial origin; a non-finite value would end the search quietly,
    // so it is a fault.
    auto evaluate = [&](double x0, double& sigma, double& r) {
        sigma = LogNormalSigmaFromLimits(s, x0, near, far, e);
        if (sigma < e) {
            sigma = e;
        }
        r = LogNormalLimitResidual(s, x0, near, sigma, e);
        RequireFinite(sigma);
        RequireFinite(r);
    };

    double x0 = RequireFinite(start + direction * step);
    double sigma = 0;
    double r = 0;
    evaluate(x0, sigma, r);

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
        evaluate(x0, sigma, r);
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

    const double q = s.SUUpperQuantile - s.SULowerQuantile;
    const double result = RequireFinite(std::log((far - x0) / (near - x0)) / q);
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
