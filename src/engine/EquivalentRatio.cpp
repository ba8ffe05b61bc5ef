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
    }
}

} // namespace vx
