#include "engine/EquivalentRatio.h"

#include "engine/ArithmeticFault.h"
#include "engine/MathLibrary.h"
#include "engine/RiskIntegration.h"

#include <cmath>
#include <optional>

namespace vx {

namespace {

constexpr double kMaxRatio = 1000000.0;

bool IsOwnBaseline(const AnalysisState& s) {
    return s.UpperGuardbandMultiplier == 1.0 && s.LowerGuardbandMultiplier == 1.0 &&
           (s.ProcessUncertainty == 0 || s.IncludeProcessUncertainty == 0) &&
           s.SUPctInTol == s.BaselineSUPctInTol && s.MTEPctInTol == s.BaselineMTEPctInTol &&
           s.SUDistributionCase == 6 && !s.MTEPlotIncludeProcess;
}

// The baseline model at one trial ratio: its distance from the target risk, or no value when
// the integral failed.
struct Residual {
    AnalysisState& s;
    double zS;
    double zM;
    double pS;
    double FA;
    double FR;

    std::optional<double> operator()(double ratio) const {
        const std::optional<double> g = IntegrateNormalRisk(s, ratio, zS, zM);
        if (!g) {
            return std::nullopt;
        }
        double r = 0;
        if (s.EqRatioBasisFalseAccept) {
            const double t = zM * ratio;
            const double pA = 2 * Normal(t / std::sqrt((t / zS) * (t / zS) + 1)) - 1;
            if (s.FalseAcceptConvention == 0) {
                r = (1 - CheckedDivide(*g, pA)) - FA;
            } else {
                r = (pA - *g) - FA;
            }
        } else {
            r = (pS - *g) - FR;
        }
        return RequireFinite(r);
    }
};

// The ratio as the windows and reports show it: two decimals.
double ShownHundredths(double ratio) {
    return std::floor(ratio * 100 + 0.5);
}

// One trial of the settling: the residual's sign at a ratio, yielding around the integral as a
// search step does; no value when the integral failed or a Cancel came.
std::optional<int> SignAt(const Residual& residual, double ratio) {
    ui().yieldEvents();
    const std::optional<double> r = residual(ratio);
    ui().yieldEvents();
    if (!r) {
        residual.s.OperationFailed = true;
        return std::nullopt;
    }
    if (residual.s.OperationFailed) {
        return std::nullopt;
    }
    return Sign(*r);
}

// The search stops within target / 5000 of the risk, which leaves the ratio uncertain in its
// second decimal (the risk changes by about 1/5000 for a few thousandths of a ratio near
// 13 : 1). From there the solution is bracketed (steps of 1/10000 of the ratio, doubled until
// the residual's sign changes) and the bracket halved until both of its ends show the same two
// decimals, or it is narrower than a double can tell apart. Ratio is left at the end on the
// search's side (the search's own ratio when it showed the solution's decimals already); a
// residual that never changes sign leaves Ratio as the search left it.
void SettleShownDecimals(const Residual& residual, double& Ratio, int sign, double lowerBound) {
    if (sign == 0) {
        return;
    }
    double near = Ratio;
    double far = Ratio;
    bool bracketed = false;
    for (double h = Ratio * 1e-4; !bracketed && h <= Ratio; h *= 2) {
        for (const double trial : {Ratio + h, Ratio - h}) {
            if (trial < lowerBound || trial > kMaxRatio) {
                continue;
            }
            const std::optional<int> t = SignAt(residual, trial);
            if (!t) {
                return;
            }
            if (*t != sign) {
                far = trial;
                bracketed = true;
                break;
            }
        }
    }
    if (!bracketed) {
        return;
    }
    for (int i = 0; i < 200 && ShownHundredths(near) != ShownHundredths(far); ++i) {
        const double middle = (near + far) / 2;
        if (middle == near || middle == far) {
            break;
        }
        const std::optional<int> t = SignAt(residual, middle);
        if (!t) {
            return;
        }
        if (*t == 0) {
            near = far = middle;
        } else if (*t == sign) {
            near = middle;
        } else {
            far = middle;
        }
    }
    Ratio = near;
}

} // namespace

void SolveEquivalentAccRat(AnalysisState& s, ComputeProgress& form, double FA, double FR,
                           double& Ratio, bool& Failed) {
    if (s.MTETotalErrorLimit <= 0) {
        return;
    }
    if (IsOwnBaseline(s)) {
        Ratio = RequireFinite(s.SUUpperOffset / s.MTETotalErrorLimit);
        return;
    }

    form.setText(ProgressLabel::Message2,
                 std::string(kEqRatioHeading) + kCrLf + "Initializing Search");
    form.setTextColor(ProgressLabel::Message2, kProgressDarkRed);
    form.setMeterTitleVisible(true);
    form.repaint();

    const double pSb = s.BaselineSUPctInTol / 100;
    const double pMb = s.BaselineMTEPctInTol / 100;
    const double zS = RequireFinite(InvNorm((pSb + 1) / 2));
    const double zM = RequireFinite(InvNorm((pMb + 1) / 2));
    const double pS = 2 * Normal(zS) - 1;

    if (s.SUDistributionCase == 9) {
        s.EqRatioBasisFalseAccept = false; // a Uniform SU distribution has no false accept risk
    }

    double halfWidth = s.SULowerOffset;
    if (s.ToleranceTwoSided) {
        halfWidth = (s.SULowerOffset + s.SUUpperOffset) / 2;
    } else if (s.ToleranceSingleUpper) {
        halfWidth = s.SUUpperOffset;
    }
    Ratio = RequireFinite(halfWidth / s.MTETotalErrorLimit);

    const Residual residual{s, zS, zM, pS, FA, FR};
    std::optional<double> r = residual(Ratio);
    if (!r) {
        s.OperationFailed = true;
        return;
    }
    const double target = s.EqRatioBasisFalseAccept ? FA : FR;
    const double tol = target / 5000;
    double a = std::fabs(*r);
    int sign = Sign(*r);
    double d = 1;
    double step = Ratio / 2;
    const double smallestStep = step / 20000;
    const double lowerBound = std::exp(-30 * pS);
    int n = 0;
    int k = 0;
    Failed = false;
    ShowIterationProgress(form, kEqRatioHeading, n, Ratio, a, tol);

    while (a > tol && n < kEqRatioMaxSteps && !s.OperationFailed) {
        if (step < smallestStep) {
            Failed = true;
            return;
        }
        Ratio += d * step;
        ++n;
        if (Ratio > kMaxRatio) {
            Ratio = kMaxRatio;
        }
        if (Ratio < lowerBound) {
            Ratio = lowerBound;
        }

        const double previousA = a;
        const int previousSign = sign;
        ui().yieldEvents();
        r = residual(Ratio);
        if (!r) {
            s.OperationFailed = true;
            return;
        }
        ui().yieldEvents();
        a = std::fabs(*r);
        sign = Sign(*r);
        ShowIterationProgress(form, kEqRatioHeading, n, Ratio, a, tol);

        if (a < previousA && sign == previousSign) {
            ++k;
            if (k > 3) {
                step *= 1.5;
            }
        } else if ((a > previousA && sign == previousSign) || sign == -previousSign) {
            d = -d;
            k = 0;
            step /= std::sqrt(s.Pi);
        }
    }
    // Running out of steps short of the tolerance (a ratio held at a bound, where the residual
    // no longer changes) is no solution either.
    if (a > tol && !s.OperationFailed) {
        Failed = true;
        return;
    }
    if (!s.OperationFailed) {
        SettleShownDecimals(residual, Ratio, sign, lowerBound);
    }
}

} // namespace vx
