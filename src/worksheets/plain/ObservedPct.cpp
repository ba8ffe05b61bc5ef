#include "worksheets/plain/ObservedPct.h"

#include "engine/ChangeDetection.h"
#include "engine/StatisticsPrimitives.h"
#include "engine/UiService.h"
#include "engine/ValidateAndPrepare.h"
#include "frame/plain/FigureDecimals.h"
#include "frame/plain/NumberFormat.h"
#include "frame/plain/NumberText.h"
#include "mainwindow/plain/MainScreenText.h"
#include "units/plain/GuardbandOffsets.h"

#include <algorithm>
#include <cmath>

namespace vx {

namespace {

constexpr const char* kSolvedFormat = "#,##0.0000000";

bool unableToCompute(AnalysisState& s) {
    MsgBox("Unable to compute risks.", msg::OkOnly, "Compute Failed");
    s.OperationFailed = true;
    return false;
}

// The MTE's values kept for the length of one step and put back at its end.
class KeptMTEValues {
public:
    explicit KeptMTEValues(AnalysisState& s)
        : s_(s), pct_(s.MTEPctInTol), limit_(s.MTETotalErrorLimit) {}
    ~KeptMTEValues() {
        s_.MTEPctInTol = pct_;
        s_.MTETotalErrorLimit = limit_;
    }
    KeptMTEValues(const KeptMTEValues&) = delete;
    KeptMTEValues& operator=(const KeptMTEValues&) = delete;

private:
    AnalysisState& s_;
    double pct_;
    double limit_;
};

// The observing parameter's values as the MTE's.
void takeObserving(AnalysisState& s, const ObservingValues& observing) {
    if (s.MTEOffsetScale == 0) {
        s.MTEOffsetScale = 1;
    }
    s.MTEPctInTol = observing.pct;
    s.MTETotalErrorLimit = observing.limit / s.MTEOffsetScale;
}

// The analysis validated and prepared at the true fraction p; false when that failed.
bool prepareAt(AnalysisState& s, double p) {
    s.SUPctInTol = 100 * p;
    s.InputsChanged = true;
    s.AnalysisScope = "Both";
    ValidateAndPrepare(s);
    return !s.OperationFailed;
}

double fraction(double value, const std::string& units) {
    return value / (TrimBlanks(units) == "ppm" ? 1e6 : 100);
}

} // namespace

double ObservedFromTrue(double p, double FA, double FR, int falseAcceptConvention) {
    return falseAcceptConvention == 0 ? (p - FR) / (1 - FA) : FA + p - FR;
}

double TrueFromObserved(double o, double FA, double FR, int falseAcceptConvention) {
    return falseAcceptConvention == 0 ? (1 - FA) * o + FR : o - FA + FR;
}

bool SolveObservedGuardbands(AnalysisState& s, const RiskEvaluator& evaluate, double target,
                             double& m, double& FA, double& FR) {
    if (target == 0) {
        s.OperationFailed = true;
        return false;
    }
    s.OperationFailed = false;
    const RiskDifference g = [&](double x, double& d) {
        if (!evaluate(x * s.SULowerOffset, x * s.SUUpperOffset, FA, FR)) {
            return false;
        }
        FA = std::max(FA, 0.0);
        FR = std::max(FR, 0.0);
        d = FA - FR / target;
        return true;
    };
    const auto fail = [&s](const char* message) {
        MsgBox(message, msg::OkOnly, "");
        s.OperationFailed = true;
        return false;
    };
    constexpr const char* kBracket = "Could not compute guardbands for equalized risks.";
    double x1 = 0.5, x2 = 1.5;
    bool failed = true;
    if (!ExpandBracket(g, x1, x2, failed) || failed) {
        return fail(kBracket);
    }
    double dB = 0, dA = 0, result = 0;
    if (!g(x2, dB) || !g(x1, dA)) {
        return fail(kBracket);
    }
    switch (Bisect(g, x2, dB, x1, dA, result)) {
    case SolveStatus::Solved:
        break;
    case SolveStatus::Imprecise:
        return fail("Could not compute precise guardbands for equalized risks.");
    default:
        return fail(kBracket);
    }
    double d = 0;
    if (!g(result, d)) { // the risks at the result
        return fail(kBracket);
    }
    m = result;
    return true;
}

std::optional<double> ComputeObservedPct(AnalysisState& s, double p, ObservedGuardbands option,
                                         const ObservingValues& observing, bool& guardbandsSolved) {
    takeObserving(s, observing);
    // The risks belong to this true % and these observing values: prepare them first.
    if (!prepareAt(s, p)) {
        return std::nullopt;
    }
    const RiskEvaluator evaluate = StateRiskEvaluator(s);
    double FA = 0, FR = 0;
    if (option == ObservedGuardbands::EqualizeObsToTrue) {
        double m = 0;
        const double target = s.FalseAcceptConvention == 0 ? p : 1.0;
        if (!SolveObservedGuardbands(s, evaluate, target, m, FA, FR)) {
            return std::nullopt;
        }
        s.LowerGuardbandMultiplier = s.UpperGuardbandMultiplier = m;
        s.LowerGuardbandFormat = s.UpperGuardbandFormat = kSolvedFormat;
        s.GuardbandResultsStale = false;
        guardbandsSolved = true;
    } else {
        const double mL = option == ObservedGuardbands::Use ? s.LowerGuardbandMultiplier : 1;
        const double mU = option == ObservedGuardbands::Use ? s.UpperGuardbandMultiplier : 1;
        if (!evaluate(mL * s.SULowerOffset, mU * s.SUUpperOffset, FA, FR)) {
            unableToCompute(s);
            return std::nullopt;
        }
    }
    return std::max(0.0, ObservedFromTrue(p, FA, FR, s.FalseAcceptConvention));
}

TrueRiskStep ObservedRiskStep(AnalysisState& s, ObservedGuardbands option, bool otherObserving,
                              const ObservingValues& observing) {
    return [&s, option, otherObserving, observing](double p, double& FA, double& FR) {
        const KeptMTEValues kept(s);
        if (otherObserving) {
            takeObserving(s, observing);
        }
        if (!prepareAt(s, p)) {
            return false;
        }
        if (option == ObservedGuardbands::Use) {
            if (!StateRiskEvaluator(s)(s.LowerGuardbandMultiplier * s.SULowerOffset,
                                       s.UpperGuardbandMultiplier * s.SUUpperOffset, FA, FR)) {
                return unableToCompute(s);
            }
            return true;
        }
        if (!ComputeObservedRisks(s)) {
            return false;
        }
        FA = fraction(s.FalseAcceptRisk, s.FalseAcceptUnits);
        FR = fraction(s.FalseRejectRisk, s.FalseRejectUnits);
        return true;
    };
}

double TruePctTolerance(std::string_view observedText) {
    // The true % is to show the observed %'s decimals, at least the four of a stored %: as a
    // fraction two more. Below 1e-15 the risks themselves carry no more digits.
    const int shown = decimals::Sum({decimals::Typed(observedText), 4});
    return std::max(decimals::SolvedTolerance(decimals::Shifted(shown, -2)), 1e-15);
}

TruePctResult IterateTruePct(double o, double tolerance, int falseAcceptConvention,
                             const TrueRiskStep& risks) {
    // Observed rises with true, and the next estimate lies above the present one exactly when
    // the present one observes less than o: every step narrows a bracket [lo, hi] of the root.
    // A next estimate outside the bracket, or one that would not halve it, gives way to the
    // bracket's middle, so the estimate never leaves the range [kTruePctEndGap, 1 -
    // kTruePctEndGap] and never cycles. lo = 0 and hi = 1 mean that side is still open.
    const double bottom = kTruePctEndGap;
    const double top = 1 - kTruePctEndGap;
    double lo = 0, hi = 1;
    double p = std::clamp(o, std::max(tolerance, bottom), std::min(1 - tolerance, top));
    // A step shorter than a quarter of the tolerance says little of how far the root is (the
    // iteration converges slowly where observed barely moves with true, and its steps shrink
    // as well towards a value no true % observes): the point half the tolerance past the
    // present one is evaluated instead, and after one such probe fell short, the end of an
    // open side. The answer is only given once the root is bracketed within the tolerance.
    bool probing = false;
    bool probeUp = false;
    bool probeFellShort = false;
    for (int step = 0; step < kMaxTruePctSteps; ++step) {
        double FA = 0, FR = 0;
        if (!risks(p, FA, FR)) {
            return {TruePctOutcome::StepFailed, p};
        }
        const double next = TrueFromObserved(o, FA, FR, falseAcceptConvention);
        if (!std::isfinite(next)) {
            return {TruePctOutcome::StepFailed, p};
        }
        if (next == p) {
            return {TruePctOutcome::Converged, p};
        }
        const bool rootAbove = next > p;
        if ((p >= top || p <= bottom) && rootAbove == (p > 0.5)) {
            // Even the end observes short of o (or beyond it, at 0): no true % in the range does.
            return {TruePctOutcome::Infeasible, next};
        }
        (rootAbove ? lo : hi) = p;
        if (probing && rootAbove == probeUp) {
            probeFellShort = true;
        }
        probing = false;
        const bool within = next >= lo && next <= hi;
        if (lo > 0 && hi < 1 && hi - lo <= tolerance && within) {
            // Bracketed within the tolerance, and the estimate inside the bracket.
            return {TruePctOutcome::Converged, next};
        }
        const double middle = (lo + hi) / 2;
        const bool closed = hi - lo < tolerance || middle == lo || middle == hi;
        if (closed && (hi == 1 || lo == 0)) {
            // Pressed against an end that was never evaluated: whether the root lies in this
            // last bracket is told by the observed value at the end itself.
            p = hi == 1 ? top : bottom;
            continue;
        }
        if (middle == lo || middle == hi) {
            // Both ends evaluated and next to each other among the doubles: the root lies
            // between them. So it ends where observed rises so steeply with true (within about
            // 1e-11 of 100 %) that one step of the true fraction moves it by more than the
            // tolerance, or where the estimate keeps leaving the bracket.
            return {TruePctOutcome::Converged, within ? next : middle};
        }
        const double past = p + (rootAbove ? tolerance : -tolerance) / 2;
        if (std::fabs(next - p) < tolerance / 4 && past > lo && past < hi) {
            const bool sideOpen = rootAbove ? hi == 1 : lo == 0;
            p = (probeFellShort && sideOpen) || past >= top || past <= bottom
                    ? (rootAbove ? top : bottom)
                    : past;
            probing = true;
            probeUp = rootAbove;
            continue;
        }
        const bool inside = next > lo && next < hi && std::fabs(next - p) <= (hi - lo) / 2;
        p = std::clamp(inside ? next : middle, bottom, top);
    }
    return {TruePctOutcome::NoConvergence, p};
}

ObservingValues ObservingValuesAtLoad(const AnalysisState& s) {
    const bool currentMTE = s.ObservingUnitOption != 1;
    const double offset = currentMTE ? s.MTETotalErrorLimit : s.ObsToleranceOffset;
    const double aop = currentMTE ? s.MTEPctInTol / 100 : s.ObsAOPInTol;
    return {offset > 0 ? s.MTEOffsetScale * offset : 0, aop > 0 ? 100 * aop : 0};
}

void ObservingRecordAtLoad(AnalysisState& s) {
    if (s.ObservingUnitOption == 1) {
        return;
    }
    s.ObsOffsetUnits = s.MTEOffsetUnits;
    s.ObsManufacturer = ui().caption("MTESystemIDBox");
    s.ObsModelNumber = ui().caption("MTEModelNumberBox");
    s.ObsDescription = ui().caption("MTEDescriptionBox");
    s.ObsParameterName = ui().caption("MTEParameterIDBox");
    s.ObsAOPInTol = s.MTEPctInTol / 100;
    s.ObsToleranceOffset = s.MTETotalErrorLimit;
}

std::string ObservedPctFormatFor(std::string_view trueText) {
    return DecimalFormatMask(std::max(CountTypedDecimals(trueText), 4));
}

bool RefreshObservedPct(AnalysisState& s, bool useGuardbands, const ObservingValues& observing) {
    const char* captions[] = {"pnl_UncRatio", "pnlTUR"};
    const std::string ratios[] = {ui().caption(captions[0]), ui().caption(captions[1])};
    std::optional<double> observed;
    {
        AnalysisState c = s;
        c.WorksheetActive = true;
        bool solved = false;
        observed =
            ComputeObservedPct(c, s.SUPctInTol / 100,
                               useGuardbands ? ObservedGuardbands::Use : ObservedGuardbands::Ignore,
                               observing, solved);
    }
    for (int i = 0; i < 2; ++i) {
        ui().setCaption(captions[i], ratios[i]);
    }
    if (!observed) {
        s.ObservedPctInTol = 0;
        return false;
    }
    const double pct = 100 * *observed;
    const std::string format = ObservedPctFormatFor(FormatNumber(s.SUPctInTol, s.SUPctInTolFormat));
    // The held figure stays when it is the computed one at the decimals it is shown with (the
    // numbers rounded, not their texts compared: a figure never depends on the digits shown).
    const int decimals = std::max(CountDecimals(s.SUPctInTolFormat), 4);
    // A held figure that stays is shown as it was, where its mask shows it whole (an observed %
    // typed 93.5, from which the true % was computed, is not shown 93.5000).
    const bool stays =
        RoundedToDecimals(pct, decimals) == RoundedToDecimals(s.ObservedPctInTol, decimals);
    if (!stays) {
        s.ObservedPctInTol = pct;
    }
    if (!stays || s.ObservedPctFormat.empty() ||
        RoundedToDecimals(s.ObservedPctInTol, CountDecimals(s.ObservedPctFormat)) !=
            s.ObservedPctInTol) {
        s.ObservedPctFormat = format;
    }
    return true;
}

std::string ObservingUnitsCaption(const AnalysisState& s) {
    return " " + s.MTEOffsetUnits;
}

std::string CurrentMTELimitText(const AnalysisState& s) {
    return s.MTETotalErrorLimit > 0 ? MTETotalNumber(s) : std::string();
}

std::string CurrentMTEPctText(const AnalysisState& s) {
    return s.MTEPctInTol > 0 ? PctInTolText(s.MTEPctInTol, s.MTEPctInTolFormat) : std::string();
}

std::string ObservedGuardbandText(AnalysisState& s, GuardSide side, bool showLimits) {
    if (s.SUOffsetScale == 0) {
        s.SUOffsetScale = 1;
    }
    if (!HasGuardSide(s, side)) {
        return {};
    }
    const bool upper = side == GuardSide::Upper;
    const double T = upper ? s.SUUpperOffset : s.SULowerOffset;
    const double m = upper ? s.UpperGuardbandMultiplier : s.LowerGuardbandMultiplier;
    const std::string& G = upper ? s.UpperGuardbandFormat : s.LowerGuardbandFormat;
    const int multiplierDecimals = CountDecimals(G);
    if (showLimits) {
        const double value = upper ? s.SUMode + m * T : s.SUMode - m * T;
        return FormatNumber(value, DecimalFormatMask(
                                       decimals::GuardbandLimit(s, upper, multiplierDecimals))) +
               " " + s.ModeUnits;
    }
    return FormatNumber(m * T * s.SUOffsetScale, DecimalFormatMask(decimals::GuardbandDistance(
                                                     s, upper, multiplierDecimals))) +
           " " + s.SUOffsetUnits;
}

std::string ObservedMultiplierText(const AnalysisState& s, GuardSide side) {
    if (!HasGuardSide(s, side)) {
        return {};
    }
    return side == GuardSide::Upper
               ? FormatNumber(s.UpperGuardbandMultiplier, s.UpperGuardbandFormat)
               : FormatNumber(s.LowerGuardbandMultiplier, s.LowerGuardbandFormat);
}

} // namespace vx
