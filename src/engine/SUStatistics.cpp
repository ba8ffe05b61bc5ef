#include "engine/SUStatistics.h"

#include "engine/ArithmeticFault.h"
#include "engine/InputValidation.h"
#include "engine/LogNormalOrigin.h"
#include "engine/MathLibrary.h"
#include "engine/UiService.h"

#include <cmath>
#include <string>

namespace vx {

namespace {

void DefaultPointer(const AnalysisState& s) {
    if (!s.WorksheetActive) {
        ui().setBusy(false);
    }
}

struct FieldError {
    const char* box;
    const char* panel;
    const char* line1;
    const char* line2;
    const char* title;
};

const FieldError kLowerLimitError{"LowerLimitBox", "pnl_LowerLimit", "Must be less than the",
                                  "Mode for the case in question.",
                                  "Subject Parameter Lower Limit"};
const FieldError kUpperLimitError{"UpperLimitBox", "pnl_UpperLimit",
                                  "Must be greater than the Mode", "for the case in question.",
                                  "Subject Parameter Upper Limit"};
const FieldError kPctInTolError1{"PctInTolBox", "pnl_PctInTol", "Must be greater than 50% for ",
                                 "the case in question.", "Subject Parameter % In-Tolerance"};
const FieldError kPctInTolError2{"PctInTolBox", "pnl_PctInTol", "Must be greater than 50% for",
                                 "the case in question.", "Subject Parameter % In-Tolerance"};

// Shows a field error: the box turns yellow while the message is up, then takes its panel's
// colour back and the focus.
void ReportFieldError(AnalysisState& s, const FieldError& e) {
    MessageAboutBox(MainBoxesAvailable(s), e.box, e.panel, true,
                    std::string(e.line1) + kCrLf + e.line2, msg::Critical, e.title);
    s.OperationFailed = true;
    DefaultPointer(s);
}

// Returns false after a field error or a physical limit report (OperationFailed set);
// otherwise stores the distribution's parameters and its standard deviation in sd.
bool Derive(AnalysisState& s, double pctInTol, double& sd) {
    const double p = pctInTol / 100.0;
    s.OperationFailed = false;

    double z = 0;
    if (p != 1.0) {
        const double lower = RequireFinite(InvNorm((1.0 - p) / 2.0));
        const double upper = RequireFinite(InvNorm(1.0 - (1.0 - p) / 2.0));
        z = InvNorm((p + 1.0) / 2.0);
        s.SULowerQuantile = lower;
        s.SUUpperQuantile = upper;
    }

    const double mode = s.SUMode;
    const bool singleUpper = !s.ToleranceTwoSided && s.ToleranceSingleUpper;
    double a = 0; // two-sided: upper offset from the mode
    double b = 0; // two-sided: lower offset from the mode
    double lim = 0;

    // ---- the distribution
    std::string dist;
    if (s.ToleranceTwoSided) {
        a = std::fabs(s.SUUpperLimit - mode);
        b = std::fabs(s.SULowerLimit - mode);
        if (std::fabs(b - a) < 1e-13) {
            b = a;
        }
        if (a == b) {
            dist = pctInTol == 100.0 ? "Uniform" : "Normal";
        } else {
            dist = "LogNormal";
            s.SULimitFlagA = a > b;
            s.SULimitFlagB = !s.SULimitFlagA;
        }
    } else {
        if (!s.PhysLimitRequired) {
            dist = "Normal";
        } else if (s.SUPhysLimit == mode) {
            dist = "Exponential";
        } else {
            dist = "LogNormal";
        }
        lim = singleUpper ? s.SUUpperLimit : s.SULowerLimit;
        if (dist != "Normal") {
            s.SULimitFlagA = lim > s.SUPhysLimit;
            s.SULimitFlagB = lim <= s.SUPhysLimit;
        }
    }
    s.SUDistribution = dist;

    // ---- case code and spread
    if (dist == "LogNormal") {
        double sigma = 0;
        if (s.ToleranceTwoSided) {
            s.SUDistributionCase = 3;
            const double near = s.SULimitFlagA ? s.SULowerLimit : s.SUUpperLimit;
            const double far = s.SULimitFlagA ? s.SUUpperLimit : s.SULowerLimit;
            sigma = FitTwoSidedLogNormal(s, pctInTol, near, far, a, b);
        } else {
            const int code = singleUpper ? (s.SULimitFlagA ? 2 : 1) : (s.SULimitFlagA ? 1 : 2);
            s.SUDistributionCase = code;
            const double ratio = (lim - s.SUPhysLimit) / (mode - s.SUPhysLimit);
            if (code == 2) {
                const double h = InvNorm(p) / 2.0;
                sigma = std::sqrt(h * h + std::log(ratio)) - h;
            } else {
                const double t = InvNorm(1.0 - p);
                if (t >= 0) {
                    if (singleUpper) {
                        DefaultPointer(s);
                    }
                    ReportFieldError(s, kPctInTolError1);
                    return false;
                }
                const double h = t / 2.0;
                const double d = h * h + std::log(RequireFinite(ratio));
                if (std::isnan(d)) {
                    throw ArithmeticFault(kInvalidArgumentFault);
                }
                if (d < 0) {
                    ReportPhysicalLimitViolation(s, t, lim);
                    return false;
                }
                sigma = -std::sqrt(d) - h;
                if (sigma < 0) {
                    sigma = std::sqrt(d) - h;
                }
            }
        }
        RequireFinite(sigma);
        const double w = RequireFinite(std::exp(sigma * sigma));
        sd = RequireFinite(std::fabs(mode - s.SUPhysLimit) * std::sqrt(w * w * w * (w - 1.0)));
        s.SULogNormalSigma = sigma;
        s.SULogNormalW = w;
    } else if (dist == "Normal") {
        if (s.ToleranceTwoSided) {
            s.SUDistributionCase = 6;
            sd = RequireFinite((s.SUUpperLimit - mode) / z);
        } else if (!singleUpper) {
            s.SUDistributionCase = 4;
            if (!(s.SULowerLimit < mode)) {
                ReportFieldError(s, kLowerLimitError);
                return false;
            }
            if (!(p > 0.5)) {
                ReportFieldError(s, kPctInTolError1);
                return false;
            }
            sd = RequireFinite((mode - s.SULowerLimit) / InvNorm(p));
        } else {
            s.SUDistributionCase = 5;
            if (!(s.SUUpperLimit > mode)) {
                ReportFieldError(s, kUpperLimitError);
                return false;
            }
            if (!(p > 0.5)) {
                ReportFieldError(s, kPctInTolError2);
                return false;
            }
            sd = RequireFinite((s.SUUpperLimit - mode) / InvNorm(p));
        }
    } else if (dist == "Exponential") {
        const double d = std::fabs(lim - mode);
        const bool decaysUpward = singleUpper ? s.SULimitFlagA : s.SULimitFlagB;
        double rateNorm = 0;
        if (decaysUpward) {
            s.SUDistributionCase = 8;
            rateNorm = -std::log(1.0 - p);
        } else {
            s.SUDistributionCase = 7;
            rateNorm = -std::log(p);
        }
        RequireFinite(rateNorm);
        const double rate = RequireFinite(rateNorm / (lim - mode));
        sd = RequireFinite(d / rateNorm);
        s.SUExpRateNorm = rateNorm;
        s.SUExpRate = rate;
    } else { // Uniform
        s.SUDistributionCase = 9;
        sd = (s.SUUpperLimit - s.SULowerLimit) / (2.0 * std::sqrt(3.0));
    }
    return true;
}

} // namespace

void ComputeSUStatistics(AnalysisState& s, double pctInTol, double& stdDev) {
    ui().setBusy(true);
    double sd = 0;
    try {
        if (!Derive(s, pctInTol, sd)) {
            return;
        }
    } catch (const ArithmeticFault&) {
        DefaultPointer(s);
        throw;
    }
    stdDev = sd;
    s.SUPlotRecompute = true;
    DefaultPointer(s);
    ui().yieldEvents();
}

} // namespace vx
