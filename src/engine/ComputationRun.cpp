/*
 * Drives the progress window through a computation: the analysis risks followed by the equivalent
 * accuracy ratio, or the ratio alone for the worksheet. Activation consumes the pending request
 * and picks the run. Cancel does no more than set OperationFailed, which the runs test after
 * yielding to events and after the search. Each run clears that flag at its start and again just
 * before searching, so a leftover failure is not taken for a new one.
 */
#include "engine/ComputationRun.h"

#include "engine/ArithmeticFault.h"
#include "engine/ChangeDetection.h"
#include "engine/EquivalentRatio.h"
#include "engine/RiskComputation.h"
#include "engine/ValidateAndPrepare.h"
#include "frame/plain/NumberFormat.h"
#include "frame/plain/NumberText.h"

#include <optional>

namespace vx {

namespace {

constexpr const char* kIncludeGuardbandsBox = "chk_IncludeGuardbands";

// An unexpected fault of a run: its message, the failure flag, the default pointer. The run
// then goes on with its next step, whose tests of OperationFailed lead it to its end.
void ReportRunFault(AnalysisState& s, const ArithmeticFault& fault) {
    MsgBox(IllegalInputCombinationText(fault), msg::OkOnly + msg::Critical,
           kIllegalInputCombinationTitle);
    s.OperationFailed = true;
    ui().setBusy(false);
}

std::string RiskLine(const char* label, double value, const std::string& format,
                     const std::string& units, bool lessThanOne) {
    // A ppm value of 0.4, or a negative one, is shown as "< 1 ppm" instead of as a rounded number.
    if (lessThanOne && units == "ppm" && value < 1) {
        return std::string(label) + " < 1 " + units;
    }
    return std::string(label) + FormatNumber(value, format) + " " + units;
}

void StartRun(AnalysisState& s, ComputeProgress& form) {
    s.OperationFailed = false;
    form.setMeterTitleVisible(false);
    form.setText(ProgressLabel::Message2, "");
    form.setMeter(0);
    ui().setBusy(true);
}

void ShowResults(AnalysisState& s, ComputeProgress& form, const std::string& lines) {
    form.setText(ProgressLabel::Message1, lines);
    form.setTextColor(ProgressLabel::Message1, kProgressBlack);
    form.repaint();
    // Cleared last so that the search following this call starts without a failure flag; callers
    // must test the flag before they call.
    s.OperationFailed = false;
}

void EndRun(AnalysisState& s, ComputeProgress& form, ProgressEnd how) {
    ui().setBusy(false);
    if (s.EqRatioBeep) {
        ui().beep();
    }
    // Undoes the disabling done by a Cancel, so the button works again the next time the window is
    // used.
    form.setCancelEnabled(true);
    form.close(how);
}

// Names the basis that failed and offers the other one; the caller flips the basis only on a Yes.
std::string RetryQuestion(bool basisFalseAccept) {
    const std::string lines[] = {
        "Unable to compute a precise equivalent accuracy ratio",
        basisFalseAccept ? "based on false accept risks.  Basing the equivalent"
                         : "based on false reject risks.  Basing the equivalent",
        basisFalseAccept ? "accuracy search on false reject risks might provide"
                         : "accuracy search on false accept risks might provide",
        "better results.",
        basisFalseAccept ? "Try again using false reject?" : "Try again using false accept?",
    };
    std::string text;
    for (const auto& line : lines) {
        text += (text.empty() ? "" : kCrLf) + line;
    }
    return text;
}

// The risk fractions of the analysis: the stored ones while they are up to date, else
// computed. Returns false after a failed computation (message shown, window unloaded).
bool RiskFractions(AnalysisState& s, ComputeProgress& form, double& fa, double& fr) {
    // All three conditions are needed, since a changed risk option makes the stored figures
    // unusable even when the inputs match. If either stored risk cannot be turned into a fraction,
    // both are computed afresh.
    if (s.RisksUpToDate && s.RisksUpToDate2 && !s.RiskOptionChanged) {
        const std::optional<double> accept = RiskFraction(s.FalseAcceptRisk, s.FalseAcceptUnits);
        const std::optional<double> reject = RiskFraction(s.FalseRejectRisk, s.FalseRejectUnits);
        if (accept && reject) {
            fa = *accept;
            fr = *reject;
            return true;
        }
    }

    form.setText(ProgressLabel::Message1, "Computing Risks");
    form.setTextColor(ProgressLabel::Message1, kProgressRed);
    form.repaint();
    // Cleared before the yield, so that a Cancel handled during the yield is not wiped out here.
    s.OperationFailed = false;
    ui().yieldEvents();

    // The acceptance limits as distances from the mode.
    double lower = s.SULowerOffset;
    double upper = s.SUUpperOffset;
    if (ui().controlValue(kIncludeGuardbandsBox) != 0) {
        // The offsets are distances from the mode, so a multiplier below 1 moves that acceptance
        // limit inwards.
        lower = s.SULowerOffset * s.LowerGuardbandMultiplier;
        upper = s.SUUpperOffset * s.UpperGuardbandMultiplier;
    }
    bool computed = false;
    try {
        computed = ComputeRisks(s, lower, upper, fa, fr);
    } catch (const ArithmeticFault& fault) {
        ReportRunFault(s, fault);
    }
    // Lets a Cancel clicked late in the computation be handled before the flag is tested.
    ui().yieldEvents();

    // Every exit of the computation that wrote no risks is a failure, whatever the flag says.
    if (!computed || s.OperationFailed) {
        MsgBox(kGuardbandUnrealisticText, msg::OkOnly, kComputeFailedTitle);
        s.OperationFailed = true;
        ui().setBusy(false);
        // The window is closed here, so the caller must return without touching it again.
        form.setCancelEnabled(true);
        form.close(ProgressEnd::Unload);
        return false;
    }

    try {
        // Storing comes first: if it throws, the snapshot is not taken and later comparisons do
        // not treat these inputs as computed. The function still returns true in that case, and
        // the caller ends the run on OperationFailed.
        StoreComputedRisks(s, fa, fr);
        RecordComputeSnapshot(s);
    } catch (const ArithmeticFault& fault) {
        ReportRunFault(s, fault);
    }
    // The search works on the risks as stored: a negative one counts as 0.4 ppm.
    if (fa < 0) {
        fa = 4e-7;
    }
    if (fr < 0) {
        fr = 4e-7;
    }
    return true;
}

} // namespace

std::string RiskResultLines(double faValue, const std::string& faFormat, const std::string& faUnits,
                            double frValue, const std::string& frFormat, const std::string& frUnits,
                            bool uniform) {
    // For the uniform case only the accept line loses the "< 1" form and prints its number; the
    // reject line keeps it.
    return RiskLine("False Accept Risk: ", faValue, faFormat, faUnits, !uniform) + kCrLf +
           RiskLine("False Reject Risk: ", frValue, frFormat, frUnits, true);
}

void ActivateComputing(AnalysisState& s, ComputeProgress& form) {
    if (!s.ComputePending) {
        return;
    }
    const bool worksheet = s.ComputeWorksheetEqRatio;
    // Cleared before the run starts, because the run yields to events and a further activation of
    // the window would otherwise start a second run inside the first.
    s.ComputePending = false;
    if (worksheet) {
        RunWorksheetEqRatio(s, form);
    } else {
        RunRiskComputation(s, form);
    }
}

// Stops nothing by itself: the run notices the flag at its next test. Until then the button stays
// disabled and the pointer busy, showing that the click was taken.
void CancelComputation(AnalysisState& s, ComputeProgress& form) {
    s.OperationFailed = true;
    form.setCancelEnabled(false);
    ui().setBusy(true);
}

void RunRiskComputation(AnalysisState& s, ComputeProgress& form) {
    StartRun(s, form);
    double fa = 0;
    double fr = 0;
    // The window and the pointer have already been dealt with on this path.
    if (!RiskFractions(s, form, fa, fr)) {
        return;
    }
    ui().setBusy(false);

    // Three cases end the run without a search: no ratio is wanted, storing the risks failed, or
    // the risks and the baseline are both unchanged, so that the ratio already held still applies.
    if (!s.EqRatioCompute || s.OperationFailed ||
        (s.BaselineUpToDate && s.RisksUpToDate && s.RisksUpToDate2 && !s.RiskOptionChanged)) {
        if (s.EqRatioBeep) {
            ui().beep();
        }
        form.setCancelEnabled(true);
        form.close(ProgressEnd::Unload);
        return;
    }

    ShowResults(s, form,
                RiskResultLines(s.FalseAcceptRisk, s.FalseAcceptFormat, s.FalseAcceptUnits,
                                s.FalseRejectRisk, s.FalseRejectFormat, s.FalseRejectUnits,
                                s.SUDistributionCase == 9));

    bool declined = false;
    try {
        bool failed = false;
        // Repeats until a search succeeds or the user declines. Each Yes switches to the other
        // basis, and the switch stays in the state after the run.
        for (;;) {
            SolveEquivalentAccRat(s, form, fa, fr, s.EquivalentRatio, failed);
            if (!failed) {
                break;
            }
            if (MsgBox(RetryQuestion(s.EqRatioBasisFalseAccept), msg::YesNo + msg::Question,
                       kEqRatioFailureTitle) == msg::Yes) {
                s.EqRatioBasisFalseAccept = !s.EqRatioBasisFalseAccept;
                form.setMeter(0);
                continue;
            }
            s.EquivalentRatio = 0;
            declined = true;
            break;
        }
    } catch (const ArithmeticFault& fault) {
        ReportRunFault(s, fault);
    }

    if (s.OperationFailed) {
        // A cancelled or faulted search may have left a trial value in EquivalentRatio, which it
        // writes directly.
        s.EquivalentRatio = 0;
    } else {
        s.EquivalentRatioText = "1.00";
    }

    // The risks are those of the inputs now; the ratio is only when a search found it.
    s.RisksUpToDate = true;
    s.RisksUpToDate2 = true;
    s.RiskOptionChanged = false;
    if (declined || s.OperationFailed) {
        // CheckSavedIntegers works the flag out again from the copies, so clearing
        // BaselineUpToDate alone would not last; one copy is overwritten as well.
        s.LastBaselineMTEPctInTol = kStaleBaselineCopy;
        s.BaselineUpToDate = false;
    } else {
        RecordBaselineSnapshot(s);
        s.BaselineUpToDate = true;
    }

    EndRun(s, form, ProgressEnd::Hide);
}

void RunWorksheetEqRatio(AnalysisState& s, ComputeProgress& form) {
    StartRun(s, form);

    // Worksheet risks are held as fractions and scaled only for display: 0.00005 in ppm is 50,
    // 0.02 in % is 2. The search below receives the fractions.
    const double faValue =
        s.WorksheetFalseAcceptRisk * (s.WorksheetFalseAcceptUnits == "ppm" ? 1000000.0 : 100.0);
    const double frValue =
        s.WorksheetFalseRejectRisk * (s.WorksheetFalseRejectUnits == "ppm" ? 1000000.0 : 100.0);
    const auto formatFor = [](double value) {
        std::string format = "#,##0.0000";
        // Too small to show a digit with four decimals: 0.00003 would print as 0.0000.
        if (value < 0.0001) {
            return std::string("Scientific");
        }
        EnsureVisibleDecimals(value, "#,##0.0000", format);
        return format;
    };
    ShowResults(s, form,
                RiskResultLines(faValue, formatFor(faValue), s.WorksheetFalseAcceptUnits, frValue,
                                formatFor(frValue), s.WorksheetFalseRejectUnits,
                                s.SUDistributionCase == 9));

    // Starts as true so that a risk of zero or less skips the search and still ends in the failure
    // message.
    bool failed = true;
    if (faValue > 0 && frValue > 0) {
        try {
            // Reset just before the call, so a fault that leaves it false is reported once, by the
            // handler, and then takes the branch that only clears the ratio.
            failed = false;
            SolveEquivalentAccRat(s, form, s.WorksheetFalseAcceptRisk, s.WorksheetFalseRejectRisk,
                                  s.WorksheetEqRatio, failed);
        } catch (const ArithmeticFault& fault) {
            ReportRunFault(s, fault);
        }
    }

    if (failed) {
        s.OperationFailed = true;
        s.WorksheetEqRatio = 0;
        MsgBox(std::string("Unable to compute a precise equivalent ") + kCrLf +
                   (s.EqRatioBasisFalseAccept ? "accuracy ratio based on false accept risks."
                                              : "accuracy ratio based on false reject risks."),
               msg::OkOnly, kEqRatioFailureTitle);
    } else if (s.OperationFailed) {
        s.WorksheetEqRatio = 0; // cancelled: no trial value is kept as the ratio
    }

    EndRun(s, form, ProgressEnd::Hide);
}

} // namespace vx
