#include "engine/RiskComputation.h"

#include "engine/ArithmeticFault.h"
#include "engine/MathLibrary.h"
#include "engine/RiskIntegration.h"
#include "engine/UiService.h"

#include <cmath>

namespace vx {

namespace {

constexpr double kProbeRatio = 1e-14;

// The LogNormal integration variable of a tolerance limit: ln(r / W) / sigma with
// r = (limit - phys) / (mode - phys) and W = exp(sigma^2), taken as
// (log1p(g) - sigma^2) / sigma with the offset g = r - 1 = (limit - mode) / (mode - phys),
// which keeps its digits when the origin lies far beyond the limits.
double LogScoreOf(const AnalysisState& s, double limit) {
    const double g = CheckedDivide(limit - s.SUMode, s.SUMode - s.SUPhysLimit);
    if (!(g > -1.0)) {
        throw ArithmeticFault(kInvalidArgumentFault); // the log of a ratio not above 0
    }
    const double sigma = s.SULogNormalSigma;
    return CheckedDivide(std::log1p(g) - sigma * sigma, sigma);
}

// The in-tolerance probability by the distribution case code.
double InTolerance(const AnalysisState& s) {
    const bool flagA = s.SULimitFlagA;
    const double sd = s.SUBiasStdDev;
    switch (s.SUDistributionCase) {
    case 1:
        return 1.0 - Normal(LogScoreOf(s, flagA ? s.SULowerLimit : s.SUUpperLimit));
    case 2:
        return Normal(LogScoreOf(s, flagA ? s.SUUpperLimit : s.SULowerLimit));
    case 3: {
        const double zu = LogScoreOf(s, s.SUUpperLimit);
        const double zl = LogScoreOf(s, s.SULowerLimit);
        return flagA ? Normal(zu) - Normal(zl) : Normal(zl) - Normal(zu);
    }
    case 4:
        return Normal(CheckedDivide(s.SULowerOffset, sd));
    case 5:
        return Normal(CheckedDivide(s.SUUpperOffset, sd));
    case 6:
        return 2.0 * Normal(CheckedDivide(s.SUUpperOffset, sd)) - 1.0;
    case 7:
        return std::exp(-s.SUExpRateNorm);
    case 8:
        return 1.0 - std::exp(-s.SUExpRateNorm);
    case 9:
        return 1.0;
    default:
        return 0.0;
    }
}

// A quiet failure after the first integral: the default pointer back, nothing written.
bool FailQuietly(AnalysisState& s) {
    s.OperationFailed = false;
    ui().setBusy(false);
    return false;
}

// The pointer back after a "Compute Failed" message (none for a null text).
bool FailWithMessage(const char* text) {
    if (text) {
        MsgBox(text, msg::OkOnly, kComputeFailedTitle);
    }
    ui().setBusy(false);
    return false;
}

// The acceptance limits in the units of the distribution's model: the integration limits A and B
// (zStar stands for an unbounded limit; a two-sided LogNormal's limits are offsets from the mode,
// those of a single-sided one ratios). The acceptance limits come as their distances from the
// mode, lo below and up above, and no limit is formed: its distance from the mode taken back
// from it would carry the rounding of a limit far from zero. False when the model allows no
// limits (an Exponential offset or a Normal standard deviation that is not above 0).
bool ModelLimits(const AnalysisState& s, double lo, double up, double zStar, double& A, double& B) {
    const std::string& dist = s.SUDistribution;
    const double C = s.SULowerOffset;
    const double D = s.SUUpperOffset;
    const double sd = s.SUBiasStdDev;
    const bool flagA = s.SULimitFlagA;
    if (dist == "LogNormal") {
        const double span = s.SUMode - s.SUPhysLimit;
        // (limit - phys) / (mode - phys) of the limit at distance d from the mode, with
        // limit - phys taken as (mode - phys) + d.
        const auto n = [span](double d) { return CheckedDivide(span + d, span); };
        // (limit - mode) / (mode - phys).
        const auto g = [span](double d) { return CheckedDivide(d, span); };
        if (s.ToleranceSingleUpper) {
            A = flagA ? 0.0 : n(up);
            B = flagA ? n(up) : zStar;
        } else if (s.ToleranceSingleLower) {
            A = flagA ? n(-lo) : 0.0;
            B = flagA ? zStar : n(-lo);
        } else if (s.ToleranceTwoSided) {
            A = flagA ? g(-lo) : g(up);
            B = flagA ? g(up) : g(-lo);
        }
    } else if (dist == "Exponential") {
        if (s.ToleranceSingleUpper) {
            if (D <= 0) {
                return false;
            }
            A = flagA ? 0.0 : CheckedDivide(-up, D);
            B = flagA ? CheckedDivide(up, D) : zStar;
        } else if (s.ToleranceSingleLower) {
            if (C <= 0) {
                return false;
            }
            A = flagA ? CheckedDivide(-lo, C) : 0.0;
            B = flagA ? zStar : CheckedDivide(lo, C);
        }
    } else if (dist == "Normal") {
        if (sd <= 0) {
            return false;
        }
        if (s.ToleranceSingleUpper) {
            A = -zStar;
            B = CheckedDivide(up, sd);
        } else if (s.ToleranceSingleLower) {
            A = CheckedDivide(-lo, sd);
            B = zStar;
        } else {
            A = CheckedDivide(-lo, sd);
            B = CheckedDivide(up, sd);
        }
    } else if (dist == "Uniform") {
        A = RequireFinite(-lo);
        B = RequireFinite(up);
    }
    return true;
}

} // namespace

namespace {

// ComputeRisks with the outcome told apart. With sweep set the "Compute Failed" messages are
// not shown (a risk plot sweep drops such points quietly).
RiskOutcome Risks(AnalysisState& s, double lo, double up, double& FA, double& FR, bool sweep) {
    // The standard score at which the normal density falls to 1e-14: an unbounded limit.
    const double zStar = std::sqrt(-2.0 * std::log(kProbeRatio * std::sqrt(2.0 * s.Pi)));
    s.OperationFailed = false;
    const double sd = s.SUBiasStdDev;
    if (sd == 0) {
        return RiskOutcome::Failed;
    }

    // The acceptance limits in the units of the distribution's model.
    const std::string& dist = s.SUDistribution;
    const double C = s.SULowerOffset;
    const double D = s.SUUpperOffset;
    double A = 0;
    double B = 0;
    if (!ModelLimits(s, lo, up, zStar, A, B)) {
        return RiskOutcome::Failed;
    }

    const double u = s.TestUncertainty;
    const bool twoSided = s.ToleranceTwoSided;
    const bool singleUpper = s.ToleranceSingleUpper;

    // J: in tolerance and accepted.
    s.OperationFailed = false;
    InToleranceIntegral kept;
    const std::optional<double> inTolerance =
        IntegrateInTolerance(s, dist, A, B, sd, twoSided, singleUpper, C, D, u, kProbeRatio, kept);
    if (!inTolerance) {
        FailQuietly(s);
        return RiskOutcome::Failed;
    }
    if (*inTolerance < 0) {
        FailQuietly(s);
        return RiskOutcome::NotComputable;
    }
    const double J = *inTolerance;
    if (J == 0) {
        s.OperationFailed = true;
        s.ZeroResultFailure = true;
        ui().setBusy(false);
        return RiskOutcome::NotComputable;
    }

    // Pacc: accepted.
    double Pacc = 0;
    if (dist == "Normal") {
        const double total = std::sqrt(u * u + sd * sd);
        if (singleUpper) {
            Pacc = Normal(CheckedDivide(up, total));
        } else if (s.ToleranceSingleLower) {
            Pacc = Normal(CheckedDivide(lo, total));
        } else {
            Pacc = Normal(CheckedDivide(up, total)) + Normal(CheckedDivide(lo, total)) - 1.0;
        }
    } else if (dist != "Uniform") {
        s.OperationFailed = false;
        const std::optional<double> accepted =
            IntegrateAccepted(s, dist, A, B, sd, twoSided, singleUpper, C, D, u, kProbeRatio, kept);
        if (!accepted) {
            FailQuietly(s);
            return RiskOutcome::Failed;
        }
        if (*accepted < 0) {
            FailQuietly(s);
            return RiskOutcome::NotComputable;
        }
        Pacc = *accepted;
        if (Pacc == 0) {
            FailWithMessage(sweep ? nullptr : kGuardbandUnrealisticText);
            return RiskOutcome::NotComputable;
        }
    }

    // Pin: in tolerance.
    const double Pin = InTolerance(s);
    if (Pin == 0) {
        FailWithMessage(sweep ? nullptr : kLimitsUnrealisticText);
        return RiskOutcome::NotComputable;
    }

    double falseAccept = 0;
    if (dist == "Uniform") {
        falseAccept = 0;
    } else if (s.FalseAcceptConvention == 1) {
        falseAccept = Pacc - J;
    } else {
        falseAccept = 1.0 - CheckedDivide(J, Pacc);
    }
    const double falseReject = RequireFinite(Pin - std::fabs(J));
    FA = RequireFinite(falseAccept);
    FR = falseReject;
    return RiskOutcome::Computed;
}

} // namespace

bool ComputeRisks(AnalysisState& s, double lowerAcceptOffset, double upperAcceptOffset, double& FA,
                  double& FR) {
    return Risks(s, lowerAcceptOffset, upperAcceptOffset, FA, FR, false) == RiskOutcome::Computed;
}

RiskOutcome ComputeSweepRisks(AnalysisState& s, double lowerAcceptOffset, double upperAcceptOffset,
                              double& FA, double& FR) {
    return Risks(s, lowerAcceptOffset, upperAcceptOffset, FA, FR, true);
}

RiskDisplay RiskUnits(double fraction) {
    double r = RequireFinite(fraction);
    if (r < 0) {
        r = 4e-7;
    }
    if (r < 0.001) {
        return {r * 1000000.0, "ppm", "##0"};
    }
    return {r * 100.0, "%", "##0.00"};
}

void StoreComputedRisks(AnalysisState& s, double FA, double FR) {
    const RiskDisplay accept = RiskUnits(FA);
    const RiskDisplay reject = RiskUnits(FR);
    s.FalseAcceptRisk = accept.value;
    s.FalseAcceptUnits = accept.units;
    s.FalseAcceptFormat = accept.format;
    s.FalseRejectRisk = reject.value;
    s.FalseRejectUnits = reject.units;
    s.FalseRejectFormat = reject.format;
}

std::optional<double> RiskFraction(double value, std::string_view units) {
    if (units == "ppm") {
        return value / 1000000.0;
    }
    if (units == "%") {
        return value / 100.0;
    }
    return std::nullopt;
}

} // namespace vx
