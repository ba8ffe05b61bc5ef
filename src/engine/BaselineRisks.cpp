/*
 * Reduces the idealised baseline test to one numerical integral J, the probability of being in
 * tolerance and accepted, and derives both risks from it in closed form. The integration can be
 * cancelled, so OperationFailed is cleared before it and tested after it. Converting the stored
 * default needs no integration: J is recovered from the stored percentages, and the false accept
 * risk is then re-expressed through it.
 */
#include "engine/BaselineRisks.h"

#include "engine/ArithmeticFault.h"
#include "engine/MathLibrary.h"
#include "engine/RiskComputation.h"
#include "engine/RiskIntegration.h"
#include "engine/UiService.h"

#include <cmath>
#include <optional>

namespace vx {

namespace {

bool Unrealistic(const AnalysisState& s) {
    if (!s.SolvingEqRatio) {
        MsgBox(kBaselineUnrealisticText, msg::OkOnly, kComputeFailedTitle);
    }
    ui().setBusy(false);
    return false;
}

} // namespace

bool ComputeBaselineRisk(AnalysisState& s, double ratio, double pSU, double pMTE, double& FA,
                         double& FR) {
    // The negated ranges also reject NaN, for which every comparison is false.
    if (!(pSU > 0 && pSU < 1) || !(pMTE > 0 && pMTE < 1)) {
        return false;
    }
    const double zSU = InvNorm((1.0 + pSU) / 2.0);
    const double zMTE = InvNorm((1.0 + pMTE) / 2.0);

    s.OperationFailed = false;
    const std::optional<double> integral = IntegrateNormalRisk(s, ratio, zSU, zMTE);
    if (!integral) {
        ui().setBusy(false);
        return false;
    }
    const double J = std::fabs(*integral);
    if (s.OperationFailed) {
        s.OperationFailed = false;
        ui().setBusy(false);
        return false;
    }
    if (J == 0) {
        return Unrealistic(s);
    }

    const double k = ratio * zMTE;
    const double spread = RequireFinite(std::sqrt(1.0 + RequireFinite((k / zSU) * (k / zSU))));
    // In units of the measurement uncertainty the tolerance is k and the observed spread is sqrt(1
    // + (k / zSU)^2). With ratio 4 and both probabilities 0.95, k is 7.84, spread 4.123 and Pacc
    // about 0.943.
    const double Pacc = 2.0 * Normal(k / spread) - 1.0;
    const double Pin = 2.0 * Normal(zSU) - 1.0;
    if (Pin == 0) {
        return Unrealistic(s);
    }
    double falseAccept = 0;
    if (s.FalseAcceptConvention == 1) {
        falseAccept = Pacc - J;
    } else {
        falseAccept = 1.0 - CheckedDivide(J, Pacc);
    }
    // Checked before either output is assigned, so a throw leaves FA and FR untouched.
    FA = RequireFinite(falseAccept);
    FR = Pin - J;
    return true;
}

bool ConvertDefaultFalseAcceptRisk(
    AnalysisState& s, const std::function<void(const AnalysisState&)>& writeBaselineDefaults) {
    const double pIn = s.DefaultSUPctInTol / 100.0;
    double fa = s.DefaultFalseAcceptRisk / (s.DefaultFalseAcceptUnits == "ppm" ? 1000000.0 : 100.0);
    const double fr =
        s.DefaultFalseRejectRisk / (s.DefaultFalseRejectUnits == "ppm" ? 1000000.0 : 100.0);
    const int c = s.FalseAcceptConvention;
    const double J = pIn - fr; // in tolerance and accepted
    if (c == 1 && s.DefaultProducerCriterion == 0) {
        // Stored under the consumer's convention: Pacc = J / (1 - fa).
        if (!(fa < 1)) {
            return false;
        }
        // This is Pacc - J: with J = 0.94, a consumer's risk of 0.02 becomes about 0.0192.
        fa = J * fa / (1.0 - fa);
    } else if (c == 0 && s.DefaultProducerCriterion == 1) {
        // Stored under the producer's convention: Pacc = J + fa.
        const double accepted = pIn + fa - fr;
        if (!(accepted > 0)) {
            return false;
        }
        fa = 1.0 - J / accepted;
    }
    if (!std::isfinite(fa)) {
        return false;
    }
    s.DefaultProducerCriterion = c;
    // 0.0005 is stored as 500 ppm, 0.02 as 2 %.
    if (fa < 0.001) {
        s.DefaultFalseAcceptRisk = fa * 1000000.0;
        s.DefaultFalseAcceptUnits = "ppm";
        s.DefaultFalseAcceptFormat = "##0";
    } else {
        s.DefaultFalseAcceptRisk = fa * 100.0;
        s.DefaultFalseAcceptUnits = "%";
        s.DefaultFalseAcceptFormat = "##0.00";
    }
    if (writeBaselineDefaults) {
        writeBaselineDefaults(s);
    }
    return true;
}

} // namespace vx
