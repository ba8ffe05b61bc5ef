#include "engine/SUStatistics.h"

#include "engine/ArithmeticFault.h"
#include "engine/FigureTolerance.h"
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
// colour back and the focus. A silent derivation (an entry's quiet one) fails without either.
void ReportFieldError(AnalysisState& s, const FieldError& e) {
    const bool shown = !s.SilentValidation;
    MessageAboutBox(shown && MainBoxesAvailable(s), e.box, e.panel, shown,
                    std::string(e.line1) + kCrLf + e.line2, msg::Critical, e.title);
    s.OperationFailed = true;
    DefaultPointer(s);
}

// The tolerance's shape as the derivation needs it: the distribution's name, the offsets of a
// two-sided tolerance from the mode, and the limit of a single-sided one.
struct ToleranceShape {
    std::string dist;
    bool singleUpper = false;
    double a = 0;   // two-sided: upper offset from the mode
    double b = 0;   // two-sided: lower offset from the mode
    double lim = 0; // single-sided: the limit
};

// Chooses the distribution from the tolerance's shape and sets the limit flags.
ToleranceShape ChooseDistribution(AnalysisState& s, double pctInTol) {
    const double mode = s.SUMode;
    ToleranceShape t;
    t.singleUpper = !s.ToleranceTwoSided && s.ToleranceSingleUpper;
    if (s.ToleranceTwoSided) {
        t.a = std::fabs(s.SUUpperLimit - mode);
        t.b = std::fabs(s.SULowerLimit - mode);
        if (SymmetricOffsets(s)) {
            t.b = t.a;
        }
        if (t.a == t.b) {
            t.dist = pctInTol == 100.0 ? "Uniform" : "Normal";
        } else {
            t.dist = "LogNormal";
            s.SULimitFlagA = t.a > t.b;
            s.SULimitFlagB = !s.SULimitFlagA;
        }
        return t;
    }
    if (!s.PhysLimitRequired) {
        t.dist = "Normal";
    } else if (s.SUPhysLimit == mode) {
        t.dist = "Exponential";
    } else {
        t.dist = "LogNormal";
    }
    t.lim = t.singleUpper ? s.SUUpperLimit : s.SULowerLimit;
    if (t.dist != "Normal") {
        s.SULimitFlagA = t.lim > s.SUPhysLimit;
        s.SULimitFlagB = t.lim <= s.SUPhysLimit;
    }
    return t;
}

// The lognormal case codes 1 to 3: sigma of the log, w and the standard deviation.
bool DeriveLogNormal(AnalysisState& s, double pctInTol, const ToleranceShape& t, double& sd) {
    const double p = pctInTol / 100.0;
    const double mode = s.SUMode;
    double sigma = 0;
    if (s.ToleranceTwoSided) {
        s.SUDistributionCase = 3;
        const double near = s.SULimitFlagA ? s.SULowerLimit : s.SUUpperLimit;
        const double far = s.SULimitFlagA ? s.SUUpperLimit : s.SULowerLimit;
        sigma = FitTwoSidedLogNormal(s, pctInTol, near, far, t.a, t.b);
    } else {
        const int code = t.singleUpper ? (s.SULimitFlagA ? 2 : 1) : (s.SULimitFlagA ? 1 : 2);
        s.SUDistributionCase = code;
        const double ratio = (t.lim - s.SUPhysLimit) / (mode - s.SUPhysLimit);
        if (code == 2) {
            const double h = InvNorm(p) / 2.0;
            sigma = std::sqrt(h * h + std::log(ratio)) - h;
        } else {
            const double q = InvNorm(1.0 - p);
            if (q >= 0) {
                if (t.singleUpper) {
                    DefaultPointer(s);
                }
                ReportFieldError(s, kPctInTolError1);
                return false;
            }
            const double h = q / 2.0;
            const double d = h * h + std::log(RequireFinite(ratio));
            if (std::isnan(d)) {
                throw ArithmeticFault(kInvalidArgumentFault);
            }
            if (d < 0) {
                ReportPhysicalLimitViolation(s, q, t.lim);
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
    // w - 1 as expm1(sigma^2): a nearly symmetric tolerance has a small sigma, whose w - 1
    // would keep few digits.
    sd = RequireFinite(std::fabs(mode - s.SUPhysLimit) *
                       std::sqrt(w * w * w * std::expm1(sigma * sigma)));
    s.SULogNormalSigma = sigma;
    s.SULogNormalW = w;
    return true;
}

// The normal case codes 4 to 6; z is the two-sided quantile of the % in-tolerance.
bool DeriveNormal(AnalysisState& s, double pctInTol, const ToleranceShape& t, double z,
                  double& sd) {
    const double p = pctInTol / 100.0;
    const double mode = s.SUMode;
    if (s.ToleranceTwoSided) {
        s.SUDistributionCase = 6;
        sd = RequireFinite((s.SUUpperLimit - mode) / z);
    } else if (!t.singleUpper) {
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
    return true;
}

// The exponential case codes 7 and 8: the rate and the standard deviation.
void DeriveExponential(AnalysisState& s, double pctInTol, const ToleranceShape& t, double& sd) {
    const double p = pctInTol / 100.0;
    const double d = std::fabs(t.lim - s.SUMode);
    const bool decaysUpward = t.singleUpper ? s.SULimitFlagA : s.SULimitFlagB;
    double rateNorm = 0;
    if (decaysUpward) {
        s.SUDistributionCase = 8;
        rateNorm = -std::log(1.0 - p);
    } else {
        s.SUDistributionCase = 7;
        rateNorm = -std::log(p);
    }
    RequireFinite(rateNorm);
    const double rate = RequireFinite(rateNorm / (t.lim - s.SUMode));
    sd = RequireFinite(d / rateNorm);
    s.SUExpRateNorm = rateNorm;
    s.SUExpRate = rate;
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

    const ToleranceShape t = ChooseDistribution(s, pctInTol);
    s.SUDistribution = t.dist;
    if (t.dist == "LogNormal") {
        return DeriveLogNormal(s, pctInTol, t, sd);
    }
    if (t.dist == "Normal") {
        return DeriveNormal(s, pctInTol, t, z, sd);
    }
    if (t.dist == "Exponential") {
        DeriveExponential(s, pctInTol, t, sd);
        return true;
    }
    s.SUDistributionCase = 9; // Uniform
    sd = (s.SUUpperLimit - s.SULowerLimit) / (2.0 * std::sqrt(3.0));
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
    // No pass of the event loop: the derivation runs inside the entries' leaves and after the
    // command gate, where a key queued meanwhile would edit the box the gate has just left.
}

} // namespace vx
