/*
 * Computes the risk curve point by point and prepares the texts that go with it. SweepRiskCurve
 * builds an AnalysisSweep, which owns a private copy of the analysis, and hands it as the
 * evaluator to SweepPoints, which chooses the values, drops unusable points, reports progress and
 * handles cancelling. The evaluator keeps its spread and uncertainty between points, so the points
 * must be evaluated one after another. The caller's analysis changes only when StoreRiskCurve is
 * called with the result. The remaining functions check the range beforehand and format limits and
 * uncertainties.
 */
#include "plots/plain/RiskCurve.h"

#include "engine/ArithmeticFault.h"
#include "engine/BaselineRisks.h"
#include "engine/ErrorSourceRows.h"
#include "engine/MTEStatistics.h"
#include "engine/RiskComputation.h"
#include "engine/SUStatistics.h"
#include "engine/UiService.h"
#include "frame/plain/FigureDecimals.h"
#include "frame/plain/NumberFormat.h"
#include "frame/plain/NumberText.h"
#include "plots/plain/RiskPlotText.h"

#include <cmath>
#include <memory>

namespace vx {

// The index counts from 1, so 50 to 80 gives 50, 51, 52 and so on. The last point returns the
// upper limit itself, which keeps it free of the rounding applied to the others.
double SweepValue(double lower, double upper, int index) {
    if (index >= kRiskPlotPoints) {
        return upper;
    }
    const double v = lower + (index - 1) * ((upper - lower) / (kRiskPlotPoints - 1));
    // The value as Copy Data writes it (0.966666667, not 0.96666666666666667), so that the
    // risks beside it are the risks at the value written to every digit they show.
    return RoundedToDecimals(v, RiskPlotXDecimals(v));
}

// Kept points are packed without gaps: if point 4 is dropped, point 5 is stored at index 4. The
// index passed to the evaluator therefore counts sweep positions, while result.count counts stored
// points.
RiskSweepResult SweepPoints(const RiskSweepRequest& request, RiskSweepProgress& progress,
                            const RiskPointEvaluator& evaluate) {
    RiskSweepResult result;
    result.lower = request.lower;
    const bool baseline = request.variable == "Veltrax";
    int leadingDropped = 0;
    for (int i = 1; i <= kRiskPlotPoints; ++i) {
        const PointRisks p = evaluate(i, SweepValue(request.lower, request.upper, i));
        if (p.outcome == PointOutcome::Failed) {
            // A fresh result is returned, so the points gathered so far are discarded and its end
            // keeps the default Cancelled. The caller sees no difference between a failure and a
            // cancel.
            return RiskSweepResult{.lower = request.lower};
        }
        if (p.outcome == PointOutcome::Computed && p.FA >= 0 && p.FR >= 0) {
            const int c = ++result.count;
            result.x[c] = p.x;
            result.falseAccept[c] = p.FA * 100.0;
            result.falseReject[c] = p.FR * 100.0;
        } else {
            result.dropped = true;
            // Counts drops only while nothing has been kept. Later gaps set the dropped flag but
            // do not move the lower limit.
            leadingDropped += result.count == 0 ? 1 : 0;
        }
        if (!baseline) {
            progress.advance(100.0 / kRiskPlotPoints);
            progress.yield();
            // The request is tested after the yield, because it is during the yield that a press
            // of Cancel can be handled.
            if (progress.cancelRequested()) {
                return RiskSweepResult{.lower = request.lower};
            }
        }
    }
    result.end = SweepEnd::Complete;
    // With 50 to 80 and the first two points dropped, the lower limit moves to point 3, which is
    // 52. If every point was dropped there is no first kept point, and the limit stays as
    // requested.
    if (result.count > 0 && leadingDropped > 0) {
        result.lower = SweepValue(request.lower, request.upper, leadingDropped + 1);
    }
    return result;
}

namespace {

bool IsPctSweep(const std::string& variable) {
    return variable == "SUPctInTol" || variable == "MTEPctInTol";
}

// Translates the engine's outcome into the sweep's: a value that cannot be computed costs one
// point, while a failure ends the whole sweep. The risks are passed on only when they were
// computed.
PointRisks FromOutcome(RiskOutcome outcome, double x, double FA, double FR) {
    switch (outcome) {
    case RiskOutcome::Computed:
        return {PointOutcome::Computed, x, FA, FR};
    case RiskOutcome::Failed:
        return {PointOutcome::Failed, x, 0, 0};
    case RiskOutcome::NotComputable:
        break;
    }
    return {PointOutcome::Dropped, x, 0, 0};
}

// The per-point computation on the sweep's own copy of the analysis.
class AnalysisSweep {
public:
    // The copy lives on the heap and c_ refers to it, so copy_ must stay declared before c_. The
    // request is held by reference and must outlive this object. The fields set here are the
    // starting values that Evaluate writes back into the copy at each point.
    AnalysisSweep(const AnalysisState& s, const RiskSweepRequest& request)
        : copy_(std::make_unique<AnalysisState>(s)), c_(*copy_), request_(request) {
        const std::string& v = request.variable;
        // The baseline routine's "Compute Failed" stays quiet, as while the ratio is solved.
        c_.SolvingEqRatio = true;
        sigma_ = c_.SUBiasStdDev;
        testUncertainty_ = c_.TestUncertainty;
        // Only the % sweeps take the analysis's guardband multipliers. The guardband and k-factor
        // sweeps work out their own at each point, and without the option both stay at 1.
        if (IsPctSweep(v) && request.includeGuardbands) {
            lowerM_ = c_.LowerGuardbandMultiplier;
            upperM_ = c_.UpperGuardbandMultiplier;
        }
        if (v == "SUPctInTol") {
            if (c_.MTEOffsetScale == 0) {
                c_.MTEOffsetScale = 1;
            }
            // The analysis's test uncertainty, with the process uncertainty it includes: the
            // MTE's alone left out the process uncertainty the analysis computes with.
            if (request.includeMTESigma) {
                // The SU sweep does not vary the MTE side, so the combined uncertainty is worked
                // out once here. A constructor has no outcome to return, so a failure is
                // remembered and reported as Failed at the first point, which ends the sweep.
                const std::optional<double> combined =
                    CombineOtherUncertainty(c_, c_.MTEStandardUncertainty);
                setupFailed_ = !combined;
                testUncertainty_ = combined.value_or(0);
            }
        }
    }

    PointRisks operator()(double v) {
        if (setupFailed_) {
            return {PointOutcome::Failed, v, 0, 0};
        }
        // An arithmetic fault belongs to one value of the variable, so it drops that point and
        // lets the sweep go on to the next.
        try {
            return Evaluate(v);
        } catch (const ArithmeticFault&) {
            return {PointOutcome::Dropped, v, 0, 0};
        }
    }

private:
    // Each branch settles the multipliers, the spread or the uncertainty for this value, and the
    // common tail then writes them into the copy and computes the risks. The baseline ratio needs
    // none of this and returns early. An unknown variable drops every point.
    PointRisks Evaluate(double v) {
        const std::string& var = request_.variable;
        double FA = 0;
        double FR = 0;
        if (var == "Veltrax") {
            // The request holds percentages and the routine is given fractions, so 95 is passed as
            // 0.95.
            const bool computed = ComputeBaselineRisk(c_, v, request_.suPctInTol / 100.0,
                                                      request_.mtePctInTol / 100.0, FA, FR);
            return {computed ? PointOutcome::Computed : PointOutcome::Dropped, v, FA, FR};
        }
        double x = v;
        double lowerM = lowerM_;
        double upperM = upperM_;
        if (var == "Guardbands") {
            lowerM = v;
            upperM = v;
        } else if (var == "kFactors") {
            // The multiplier is chosen so that offset times multiplier equals the offset minus v
            // times the uncertainty. With an offset of 10, an uncertainty of 0.5 and v = 2 it is
            // 0.9, which puts the limit at 9. A negative v moves a positive offset outward
            // instead.
            lowerM = 1.0 - CheckedDivide(v * c_.TestUncertainty, c_.SULowerOffset);
            upperM = 1.0 - CheckedDivide(v * c_.TestUncertainty, c_.SUUpperOffset);
        } else if (var == "SUPctInTol") {
            if (!DeriveSUStatistics(v)) {
                return {PointOutcome::Dropped, v, 0, 0};
            }
            // Must follow the derivation, which sets sigma_ for this point. The scale turns it
            // into display units, the form in which it is plotted and copied.
            x = request_.showPct ? v : sigma_ * c_.SUOffsetScale;
        } else if (var == "MTEPctInTol") {
            if (!DeriveMTEStatistics(v)) {
                return {PointOutcome::Dropped, v, 0, 0};
            }
            x = request_.showPct ? v : c_.MTEStandardUncertainty * c_.MTEOffsetScale;
        } else {
            return {PointOutcome::Dropped, v, 0, 0};
        }
        // Both values are written at every point, so the risk routine works with the ones this
        // sweep holds, whether they were derived just now or fixed at the start.
        c_.SUBiasStdDev = sigma_;
        c_.TestUncertainty = testUncertainty_;
        // The acceptance limits as distances from the mode.
        const double lower = c_.SULowerOffset * lowerM;
        const double upper = c_.SUUpperOffset * upperM;
        const RiskOutcome outcome = ComputeSweepRisks(c_, lower, upper, FA, FR);
        return FromOutcome(outcome, x, FA, FR);
    }

    // The SU distribution for the point's % in-tolerance; false when none fits (its message
    // shown by the derivation).
    bool DeriveSUStatistics(double pct) {
        // The flag is cleared first so that a failure at an earlier point is not taken for a
        // failure at this one.
        c_.OperationFailed = false;
        double sd = sigma_;
        ComputeSUStatistics(c_, pct, sd);
        if (c_.OperationFailed) {
            return false;
        }
        // sigma_ is replaced only on success, so a dropped point leaves the last good value as the
        // start for the next.
        sigma_ = sd;
        return true;
    }

    // The measurement uncertainty for the point's MTE % in-tolerance: the MTE standard
    // uncertainty (combined with the process uncertainty as the analysis includes it), or,
    // with the other process uncertainty ticked, the MTE standard uncertainty combined with
    // all other sources (the process uncertainty counted once).
    bool DeriveMTEStatistics(double pct) {
        c_.OperationFailed = false;
        double u = testUncertainty_;
        ComputeMTEStatistics(c_, pct, u);
        if (c_.OperationFailed) {
            return false;
        }
        // Has to come after ComputeMTEStatistics, because it combines the MTE standard uncertainty
        // held in the copy for this point. The combined figure then replaces the u that the
        // derivation gave.
        if (request_.includeMTESigma) {
            const std::optional<double> combined =
                CombineOtherUncertainty(c_, c_.MTEStandardUncertainty);
            if (!combined) {
                return false;
            }
            u = *combined;
        }
        // Reached only when both the derivation and any combination succeeded, so a dropped point
        // leaves the previous uncertainty in place.
        testUncertainty_ = u;
        return true;
    }

    std::unique_ptr<AnalysisState> copy_;
    AnalysisState& c_;
    const RiskSweepRequest& request_;
    double sigma_ = 0;
    double testUncertainty_ = 0;
    double lowerM_ = 1;
    double upperM_ = 1;
    bool setupFailed_ = false;
};

} // namespace

RiskSweepResult SweepRiskCurve(const AnalysisState& s, const RiskSweepRequest& request,
                               RiskSweepProgress& progress) {
    AnalysisSweep sweep(s, request);
    // The lambda refers to the local sweep object, which is sound because SweepPoints finishes
    // before this function returns.
    RiskSweepResult result =
        SweepPoints(request, progress, [&sweep](int, double v) { return sweep(v); });
    result.xIsUncertainty = IsPctSweep(request.variable) && !request.showPct;
    return result;
}

// Does not look at result.end, so the caller must pass only completed sweeps. Entries above the
// new count keep their old contents, and readers must stop at RiskPlotPointCount.
void StoreRiskCurve(AnalysisState& s, const RiskSweepResult& result, const std::string& lowerText,
                    const std::string& upperText) {
    s.RiskPlotPointCount = result.count;
    s.RiskPlotXIsUncertainty = result.xIsUncertainty;
    for (int i = 1; i <= result.count; ++i) {
        s.RiskPlotX[i] = result.x[i];
        s.RiskPlotFalseAccept[i] = result.falseAccept[i];
        s.RiskPlotFalseReject[i] = result.falseReject[i];
    }
    s.RiskPlotLowerText = lowerText;
    s.RiskPlotUpperText = upperText;
    s.RiskPlotStale = false;
}

// ---------------------------------------------------------------- range and texts

std::optional<RangeMessage> CheckSweepRange(const std::string& variable, double lower,
                                            double upper) {
    const bool signedRange = variable == "kFactors";
    if (lower <= 0 && !signedRange) {
        return RangeMessage{"Must be greater than zero.", "Lower Limit Multiplier",
                            msg::Information};
    }
    if (upper <= 0 && !signedRange) {
        return RangeMessage{"Must be between greater than zero.", "Upper Limit Multiplier",
                            msg::Information};
    }
    // Equal limits are refused too, since all points would fall on one value. This check comes
    // last, so a range of 0 to 0 is reported as a bad lower limit unless the variable is kFactors.
    if (upper <= lower) {
        return RangeMessage{"Must be greater than the lower multiplier.", "Upper Limit Multiplier",
                            msg::Information};
    }
    return std::nullopt;
}

std::optional<RangeMessage> PctInTolTooHigh(double value) {
    if (value >= 100) {
        return RangeMessage{kPctInTolTooHigh, "Illegal Input", msg::Exclamation};
    }
    return std::nullopt;
}

// If "50" was typed and the sweep moved the limit to 51.5, no decimals would show 52, so one
// decimal is added. When nothing was dropped, the typed format is kept as it is.
std::string SweptLowerText(const std::string& typedText, double lower, bool dropped) {
    const int decimals = CountTypedDecimals(typedText);
    std::string mask = FormatMaskFromText(typedText);
    if (dropped && RoundedToDecimals(lower, decimals) != lower) {
        mask = DecimalFormatMask(decimals + 1);
    }
    return FormatNumber(lower, mask);
}

// Puts u into the table's units, sums the variances with their correlations, and converts the root
// back. With a scale of 1000, a u of 0.003 becomes 3; one uncorrelated source of 4 gives 5,
// returned as 0.005.
std::optional<double> CombineOtherUncertainty(const AnalysisState& s, double u) {
    const double scale = s.MTEOffsetScale == 0 ? 1.0 : s.MTEOffsetScale;
    std::array<double, kCorrelationSize> c = ErrorSourceComponents(s);
    // The first slot is overwritten rather than added to, so the MTE's own contribution counts
    // once, with the u given.
    c[kCorrelationIndex[0]] = scale * u;
    const bool guardbandPlot =
        s.RiskPlotVariable == "Guardbands" || s.RiskPlotVariable == "kFactors";
    if (guardbandPlot && s.IncludeProcessUncertainty == 0) {
        // Zeroing the later components removes the other sources from the sum and leaves only the
        // MTE's slot to contribute.
        for (int i = kCorrelationIndex[0] + 1; i < kCorrelationSize; ++i) {
            c[i] = 0;
        }
    }
    const double sum = VarianceSum(s, c, kCorrelationIndex[0]);
    // Written as a negation so that a NaN is refused as well as a negative sum; the root below
    // then always gets a finite, non-negative number.
    if (!(sum >= 0) || !std::isfinite(sum)) {
        return std::nullopt;
    }
    return std::sqrt(sum) / scale;
}

std::string UncertaintyFormatter::operator()(double v) {
    // A derived figure: four decimals at least, and four significant digits (0.04472, not
    // 0.0447); a zero keeps the mask the last figure left.
    if (v != 0) {
        mask_ = DecimalFormatMask(decimals::Derived(v, 4));
    }
    return FormatNumber(v, mask_);
}

std::string FormatProcessUncertainty(const AnalysisState& s, bool includeMTESigma) {
    const double scale = s.MTEOffsetScale == 0 ? 1.0 : s.MTEOffsetScale;
    // When no combination exists the caption shows 0 rather than failing. The sweep takes the same
    // inputs but ends as Cancelled in that case.
    const double u = includeMTESigma
                         ? CombineOtherUncertainty(s, s.MTEStandardUncertainty).value_or(0)
                         : s.TestUncertainty;
    UncertaintyFormatter F;
    std::string text = "Measurement Uncertainty:  " + F(scale * u) + " " + s.MTEOffsetUnits;
    if (!includeMTESigma) {
        text += kCrLf;
    }
    return text;
}

std::string LoadProcessUncertaintyText(const AnalysisState& s) {
    UncertaintyFormatter F;
    if (s.RiskPlotVariable == "SUPctInTol") {
        return "Measuring Parameter Bias Uncertainty:  " +
               F(s.MTEStandardUncertainty * s.MTEOffsetScale) + " " + s.MTEOffsetUnits;
    }
    if (s.RiskPlotVariable == "MTEPctInTol") {
        // The first figure is formatted in its own statement so that it sets the mask before the
        // second. A process uncertainty of exactly 0 is then shown with the decimals of the line
        // above it.
        std::string text =
            "Subject Parameter Standard Uncertainty:  " + F(s.SUBiasStdDev * s.SUOffsetScale) +
            " " + s.SUOffsetUnits;
        return text + kCrLf +
               "Measurement Process Uncertainty:  " + F(s.ProcessUncertainty * s.MTEOffsetScale) +
               " " + s.MTEOffsetUnits;
    }
    return {};
}

} // namespace vx
