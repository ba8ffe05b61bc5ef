/*
 * Checks the subject parameter and MTE entries and reports the first fault found. ValidateSUData
 * and ValidateMTEData run their tests in a fixed order, where later tests build on the earlier
 * ones having passed, and leave the verdict in OperationFailed. Messages, box colours and focus go
 * through small helpers, muted according to the flags for open worksheets, silent runs and the
 * compute command; a muted error still fails the check. SUEntriesRefused repeats the SU tests
 * without any window or change of state, so a rule changed in one place must be changed in the
 * other.
 */
#include "engine/InputValidation.h"

#include "engine/FigureTolerance.h"
#include "engine/UiService.h"

#include <cmath>
#include <initializer_list>
#include <string>

namespace vx {

namespace {

constexpr const char* kInsufficientData = "Insufficient Data Available";
constexpr const char* kNoData = "No data have been entered for analysis.";
constexpr const char* kNoSUData = "No subject parameter data have been entered for analysis.";
constexpr const char* kNoMTEData = "No MTE data have been entered for analysis.";
constexpr const char* kNonPhysical = "Non-Physical Situation";
constexpr const char* kSUUpperTitle = "Subject Parameter Upper Limit";
constexpr const char* kSULowerTitle = "Subject Parameter Lower Limit";
constexpr const char* kSUPctTitle = "Subject Parameter % In-Tolerance";
constexpr const char* kPhysViolation = "Physical Limit Violation";
constexpr const char* kMTEPctTitle = "MTE % In-Tolerance";

constexpr int kErrorStyle = msg::OkOnly + msg::Critical;
constexpr int kInformationStyle = msg::OkOnly + msg::Information;
constexpr int kQuestionStyle = msg::OkCancel + msg::Question;

// Zeros stand for "nothing entered", so one nonzero figure is enough to count as data. A two-sided
// entry with mode and limits 0 and 95 % in tolerance gets past this test and is stopped later,
// because both limits equal the mode.
bool NoSUData(const AnalysisState& s) {
    return s.SUMode == 0 && s.SUUpperLimit == 0 && s.SULowerLimit == 0 && s.SUPctInTol == 0;
}

// Looks at the entered limits, not at MTETotalErrorLimit; CheckDataEntered makes its own test with
// the total when the SU data are missing too.
bool NoMTEData(const AnalysisState& s) {
    return s.MTEPctInTol == 0 && s.MTENominal == 0 && s.MTEUpperLimit == 0 && s.MTELowerLimit == 0;
}

// The error unless silent.
void ShowError(const AnalysisState& s, const std::string& text, const char* title) {
    if (!s.SilentValidation) {
        MsgBox(text, kErrorStyle, title);
    }
}

// An SU error about one box, marked while the boxes are available; the box then takes the
// restore colour (white, or the colour of the named panel).
void MarkedError(AnalysisState& s, const char* box, const char* restorePanel,
                 const std::string& text, const char* title) {
    MessageAboutBox(MainBoxesAvailable(s), box, restorePanel, !s.SilentValidation, text,
                    kErrorStyle, title);
    s.OperationFailed = true;
}

// An error about the SU % in-tolerance box, marked unless the offset worksheet defines the
// tolerance; the caller has already dealt with the worksheets that make it silent.
void PctInTolError(AnalysisState& s, const std::string& text, const char* restorePanel) {
    // Testing OffsetsInUse alone is enough: the callers come here only with the other two
    // worksheets closed, so this amounts to MainBoxesAvailable.
    MessageAboutBox(!s.OffsetsInUse, "PctInTolBox", restorePanel, !s.SilentValidation, text,
                    kErrorStyle, kSUPctTitle);
    s.OperationFailed = true;
}

// The question about a physical limit equal to the mode, asked about the box that holds the
// physical limit. Returns true when the check may go on (answered OK). Records that the
// question has been dealt with, whatever the answer.
bool AskPhysLimitAtMode(AnalysisState& s, const char* box) {
    // Stays false in a silent run, where nobody can answer, so the check is then refused as if
    // Cancel had been chosen. A refusal does not set OperationFailed here; the false result
    // travels up to ValidateSUData, which sets it.
    bool accepted = false;
    if (!s.SilentValidation) {
        const bool mark = MainBoxesAvailable(s);
        // The colour is read before the box turns yellow, so that the box gets back exactly what
        // it had.
        const ColorValue boxColor = mark ? ui().backColor(box) : kWhite;
        if (mark) {
            ui().setBackColor(box, kYellow);
        }
        const int answer = MsgBox(JoinLines({"You have set the Physical Limit equal to the Mode.",
                                             "This is non-physical.  Continue?"}),
                                  kQuestionStyle, kNonPhysical);
        if (mark) {
            ui().setBackColor(box, boxColor);
        }
        accepted = answer == msg::Ok;
        if (!accepted && MainBoxesAvailable(s)) {
            ui().setFocus(box);
        }
    }
    s.WarnedPhysLimitAtMode = true;
    return accepted;
}

const std::string& MissingPhysLimitText() {
    static const std::string text = JoinLines(
        {"You indicated an Physical Limit was to entered,", "but did not enter one.  Try again."});
    return text;
}

const std::string& FiftyPercentText() {
    static const std::string text = JoinLines(
        {"Must be greater than 50% for single-sided", "cases with an unspecified Physical Limit."});
    return text;
}

// The checks of a single-sided lower tolerance; the upper box holds the physical limit.
// Returns true when the data pass.
bool SingleLowerPasses(AnalysisState& s) {
    // The physical limit figure means nothing until it has been entered, so this test comes before
    // the ones that compare it. Each comparison also asks for PhysLimitRequired, which keeps a
    // leftover SUPhysLimit from failing an analysis that does not use it.
    if (s.PhysLimitRequired && !s.PhysLimitEntered) {
        MarkedError(s, "UpperLimitBox", nullptr, MissingPhysLimitText(), "Missing Physical Limit");
        return false;
    }
    // The physical limit may lie at or above the mode, or below the whole tolerance, but not in
    // between. With mode 10 and lower limit 8, a physical limit of 9 or of 8 is refused, while 7
    // passes.
    if (s.SUPhysLimit < s.SUMode && s.SUPhysLimit >= s.SULowerLimit && s.PhysLimitRequired) {
        MarkedError(s, "UpperLimitBox", nullptr,
                    JoinLines({"If the Physical Limit is less than the Mode,",
                               "it must also be less than the lower tolerance limit."}),
                    kPhysViolation);
        return false;
    }
    // With either worksheet open the question is not asked and the remaining tests decide.
    // Otherwise an earlier question, or an OK now, ends the check with a pass, and the tests below
    // are not reached.
    if (s.SUPhysLimit == s.SUMode && s.PhysLimitRequired && !s.WorksheetActive &&
        !s.GuardbandWorksheetOpen) {
        if (s.WarnedPhysLimitAtMode) {
            return true;
        }
        return AskPhysLimitAtMode(s, "UpperLimitBox");
    }
    if (s.SUMode != s.SULowerLimit) {
        // With no physical limit, the open side of a distribution symmetric about its mode already
        // holds half of it, so a limit beyond the mode must give more than 50 %. Exactly 50 is
        // refused and 50.1 passes. A physical limit cuts that side off and lifts the rule.
        if (s.SUPctInTol <= 50 && !s.PhysLimitRequired) {
            if (!s.WorksheetActive && !s.GuardbandWorksheetOpen) {
                PctInTolError(s, FiftyPercentText(), nullptr);
            }
            // Needed for the worksheet case, where PctInTolError is skipped and nothing else would
            // record the failure at this point.
            s.OperationFailed = true;
            return false;
        }
        return true;
    }
    MarkedError(s, "LowerLimitBox", nullptr,
                JoinLines({"Must be less than the Mode for", "single-sided lower limit cases."}),
                kSULowerTitle);
    return false;
}

// The checks of a single-sided upper tolerance; the lower box holds the physical limit.
bool SingleUpperPasses(AnalysisState& s) {
    if (s.PhysLimitRequired && !s.PhysLimitEntered) {
        MarkedError(s, "LowerLimitBox", nullptr, MissingPhysLimitText(), "Missing Physical Limit");
        return false;
    }
    // Mirror image of the lower case: with mode 10 and upper limit 12, a physical limit of 11 or
    // of 12 is refused, while 13 passes.
    if (s.SUPhysLimit > s.SUMode && s.SUPhysLimit <= s.SUUpperLimit && s.PhysLimitRequired) {
        MarkedError(s, "LowerLimitBox", nullptr,
                    JoinLines({"If the Physical Limit is greater than the Mode,",
                               "it must also be greater than upper tolerance limit."}),
                    kPhysViolation);
        return false;
    }
    // Unlike the lower case, this does not look at the worksheet flags. Either of the two flags
    // being set already is enough to pass without a question; WarnedUpperPhysLimit is raised
    // before asking, so the next check with the same entries goes straight through.
    if (s.SUPhysLimit == s.SUMode && s.PhysLimitRequired) {
        if (s.WarnedUpperPhysLimit) {
            return true;
        }
        s.WarnedUpperPhysLimit = true;
        if (s.WarnedPhysLimitAtMode) {
            return true;
        }
        return AskPhysLimitAtMode(s, "LowerLimitBox");
    }
    if (s.SUMode == s.SUUpperLimit) {
        MarkedError(
            s, "UpperLimitBox", nullptr,
            JoinLines({"Must be greater than the Mode for", "single-sided upper limit cases."}),
            kSUUpperTitle);
        return false;
    }
    // The same 50 % rule as for a lower limit. The limit has been shown to differ from the mode
    // just above, so the percentage is the only thing left to fault.
    if (s.SUPctInTol <= 50 && !s.PhysLimitRequired) {
        if (!s.WorksheetActive && !s.GuardbandWorksheetOpen) {
            PctInTolError(s, FiftyPercentText(), "pnl_PctInTol");
        }
        s.OperationFailed = true;
        return false;
    }
    return true;
}

// The SU checks in their order; returns true when the data pass.
bool SUDataPasses(AnalysisState& s) {
    if (NoSUData(s)) {
        // An open worksheet mutes the message and the focus change, but the check fails all the
        // same.
        if (!s.WorksheetActive) {
            if (!s.SilentValidation) {
                MsgBox(kNoSUData, kInformationStyle, kInsufficientData);
            }
            if (!s.OffsetsInUse) {
                ui().setFocus("ModeBox");
            }
        }
        s.OperationFailed = true;
        return false;
    }

    // Symmetry of the two tolerance offsets, within the rounding of their figures.
    const bool symmetric = SymmetricOffsets(s);

    // The flag goes up before the conditions are looked at, so a single pass uses it up whether or
    // not the question appears.
    if (!s.WarnedPctInTol100) {
        s.WarnedPctInTol100 = true;
        if (s.SUPctInTol == 100 && symmetric && s.ToleranceTwoSided && !s.WorksheetActive &&
            !s.GuardbandWorksheetOpen) {
            if (s.SilentValidation) {
                s.OperationFailed = true;
                return false;
            }
            // The condition above has already ruled out the other two worksheets, so OffsetsInUse
            // alone tells whether the main boxes can be touched.
            const bool mark = !s.OffsetsInUse;
            if (mark) {
                ui().setBackColor("PctInTolBox", kYellow);
            }
            const int answer = MsgBox(JoinLines({"You have indicated 100% in-tolerance.",
                                                 "This is a non-physical situation.",
                                                 "(Note that continuing will cause the computed",
                                                 "equivalent accuracy ratio to be based on",
                                                 "the false reject risk.)  Continue anyway?"}),
                                      kQuestionStyle, kNonPhysical);
            if (mark) {
                ui().setBackColor("PctInTolBox", ui().backColor("pnl_MTEPctInTol"));
            }
            // Anything other than OK counts as a refusal. After OK the check does not pass at
            // once: the tests below still run.
            if (answer != msg::Ok) {
                if (mark) {
                    ui().setFocus("PctInTolBox");
                }
                s.OperationFailed = true;
                return false;
            }
        }
    }

    // In a single-sided lower case the upper limit is not a tolerance limit, so its place relative
    // to the mode is not judged. Equality passes here; it is dealt with further down, by the
    // two-sided test or by SingleUpperPasses.
    if (s.SUUpperLimit < s.SUMode && !s.ToleranceSingleLower) {
        MarkedError(s, "UpperLimitBox", nullptr, "Must be greater than or equal to the mode.",
                    kSUUpperTitle);
        return false;
    }
    if (s.SULowerLimit > s.SUMode && !s.ToleranceSingleUpper) {
        MarkedError(s, "LowerLimitBox", nullptr, "Must be less than or equal to the mode.",
                    kSULowerTitle);
        return false;
    }
    // Runs on every pass, whatever was answered to the question above. With mode 10, offsets of 1
    // and 1.1 are refused at 100 %, while offsets equal to within rounding pass.
    if (s.SUPctInTol == 100 && (!s.ToleranceTwoSided || !symmetric)) {
        MarkedError(s, "PctInTolBox", nullptr,
                    JoinLines({"Cannot be 100% unless you select Two-Sided",
                               "with equal upper and lower tolerance offsets."}),
                    kSUPctTitle);
        return false;
    }
    // Only a tolerance of zero width is refused. Limits of 10 and 12 about a mode of 10 pass,
    // since one side is still open.
    if (s.ToleranceTwoSided && s.SUUpperLimit == s.SUMode && s.SULowerLimit == s.SUMode) {
        const bool mark = MainBoxesAvailable(s);
        const ColorValue upperColor = mark ? ui().backColor("UpperLimitBox") : kWhite;
        const ColorValue lowerColor = mark ? ui().backColor("LowerLimitBox") : kWhite;
        if (mark) {
            ui().setBackColor("UpperLimitBox", kYellow);
            ui().setBackColor("LowerLimitBox", kYellow);
        }
        ShowError(s, "Both tolerance limits cannot equal Mode.",
                  "Subject Parameter Tolerance Violation");
        if (mark) {
            ui().setBackColor("UpperLimitBox", upperColor);
            ui().setBackColor("LowerLimitBox", lowerColor);
            ui().setFocus("UpperLimitBox");
        }
        // ShowError only shows the message, unlike MarkedError, so the failure has to be recorded
        // here.
        s.OperationFailed = true;
        return false;
    }
    // A value of exactly 100 reaches this point only for a two-sided, symmetric tolerance, so it
    // is let through.
    if (s.SUPctInTol <= 0 || s.SUPctInTol > 100) {
        if (!s.WorksheetActive && !s.GuardbandWorksheetOpen) {
            PctInTolError(
                s, s.SUPctInTol <= 0 ? "Must be greater than zero." : "Must be less than 100%.",
                "pnl_PctInTol");
        }
        s.OperationFailed = true;
        return false;
    }

    // The case is chosen by the two single-sided flags, with lower tested first; neither of them
    // set means two-sided, without looking at ToleranceTwoSided.
    if (s.ToleranceSingleLower) {
        return SingleLowerPasses(s);
    }
    if (!s.ToleranceSingleUpper) {
        return true; // two-sided
    }
    return SingleUpperPasses(s);
}

// An MTE error about one box, marked only while the COMPUTE RISKS command runs: yellow while
// the message (if any) is up, then the colour of its panel and the focus.
void MarkedUnderCompute(AnalysisState& s, const char* box, const char* panel, bool showMessage,
                        const std::string& text, const char* title) {
    // Outside the compute command no box is touched. Whether the message appears is decided
    // separately by the caller, so it can still show when the boxes are unavailable.
    MessageAboutBox(s.ComputeRequested && MainBoxesAvailable(s), box, panel, showMessage, text,
                    kErrorStyle, title);
    s.OperationFailed = true;
}

// The MTE checks in their order; returns true when the data pass.
bool MTEDataPasses(AnalysisState& s) {
    if (NoMTEData(s)) {
        if (!s.WorksheetActive) {
            if (!s.SilentValidation) {
                MsgBox(kNoMTEData, kInformationStyle, kInsufficientData);
            }
            if (MainBoxesAvailable(s) && ui().activeControlName() == "MTEOffsetBox") {
                ui().setFocus("MTEOffsetBox");
            }
        }
        s.OperationFailed = true;
        return false;
    }
    if (s.MTETotalErrorLimit <= 0) {
        const bool showMessage = s.ComputeRequested && !s.ExitInProgress;
        // A total limit of 0 that comes only from a % of reading of a zero mode is a fault of
        // the mode, not of the limit: then the mode box is the one to correct.
        if (s.MTEFixedErrorLimit == 0 && s.MTEPctOfReading > 0 && s.SUMode == 0) {
            MarkedUnderCompute(s, "ModeBox", "pnl_Mode", showMessage, "Must be nonzero.",
                               "Mode or Reading");
        } else {
            MarkedUnderCompute(s, "MTEOffsetBox", "pnl_MTEOffset", showMessage,
                               "Must be greater than zero.", "MTE Tolerance Offset");
        }
        return false;
    }
    // Reached only with a positive total, so it catches a negative fixed part that the total does
    // not reveal.
    if (s.MTEFixedErrorLimit < 0) {
        MarkedUnderCompute(s, "MTEFixedOffsetBox", "pnl_MTEFixedOffset",
                           s.ComputeRequested && !s.SilentValidation,
                           "Must be greater than or equal to zero.", "MTE Fixed Offset");
        return false;
    }
    if (s.MTEPctInTol <= 0) {
        if (s.ComputeRequested && MainBoxesAvailable(s)) {
            ui().setBackColor("MTEPctInTolBox", kYellow);
        }
        if (!s.WorksheetActive) {
            if (s.ComputeRequested) {
                MsgBox("Must be greater than zero.", kErrorStyle, kMTEPctTitle);
            }
            // Together with the enclosing test this is the very condition under which the box was
            // turned yellow, so a marked box always gets its colour back. Change the two
            // conditions together.
            if (s.ComputeRequested && !s.GuardbandWorksheetOpen && !s.OffsetsInUse) {
                ui().setBackColor("MTEPctInTolBox", ui().backColor("pnl_MTEPctInTol"));
                ui().setFocus("MTEPctInTolBox");
            }
        }
        s.OperationFailed = true;
        return false;
    }
    // Here 100 itself is refused, unlike the SU percentage: a Normal error keeps 100 % within
    // finite limits only if it has no spread at all.
    if (s.MTEPctInTol >= 100) {
        MarkedUnderCompute(s, "MTEPctInTolBox", "pnl_MTEPctInTol", s.ComputeRequested,
                           "Must be less than 100%.", kMTEPctTitle);
        return false;
    }
    if (s.ProcessUncertainty < 0) {
        if (s.ComputeRequested) {
            MsgBox("Must be greater than or equal to zero.", kErrorStyle,
                   "Measurement Process Uncertainty");
        }
        // The worksheet lets the user correct the uncertainty data. When it is the window
        // that asked for the check it is already on screen: it is neither shown a second
        // time nor unloaded from under the user's edits.
        if (!s.UncertaintyScreenOpen) {
            ui().showWindowModal("MTEError");
            ui().unloadWindow("MTEError");
        }
        // The check fails even if the user has just corrected the figure in that window;
        // ProcessUncertainty is not tested again until the next run.
        s.OperationFailed = true;
        return false;
    }
    return true;
}

} // namespace

// Each of the three worksheet flags alone makes the main boxes off limits; callers ask this before
// they read or set a colour or move the focus.
bool MainBoxesAvailable(const AnalysisState& s) {
    return !s.OffsetsInUse && !s.WorksheetActive && !s.GuardbandWorksheetOpen;
}

// Order matters: the old colour is read first, the box is yellow while the modal message is up,
// and colour and focus follow once it closes. Without a restorePanel the box returns to its own
// earlier colour. With mark false no box is touched at all; with show false a marked box still
// receives the focus.
void MessageAboutBox(bool mark, const char* box, const char* restorePanel, bool show,
                     const std::string& text, int style, const std::string& title) {
    const ColorValue boxColor = mark ? ui().backColor(box) : kWhite;
    if (mark) {
        ui().setBackColor(box, kYellow);
    }
    if (show) {
        MsgBox(text, style, title);
    }
    if (mark) {
        ui().setBackColor(box, restorePanel ? ui().backColor(restorePanel) : boxColor);
        ui().setFocus(box);
    }
}

// Tests only whether data are there, not whether they make sense, and pays no heed to
// SilentValidation.
void CheckDataEntered(AnalysisState& s) {
    s.OperationFailed = false;
    if (NoSUData(s)) {
        if (s.MTEPctInTol == 0 && s.MTENominal == 0 && s.MTETotalErrorLimit == 0) {
            // When both sides are empty the check fails even while exiting or under a worksheet;
            // only the message is dropped.
            if (!s.ExitInProgress && !s.WorksheetActive) {
                MsgBox(kNoData, kInformationStyle, kInsufficientData);
                if (MainBoxesAvailable(s)) {
                    ui().setFocus("ModeBox");
                }
            }
            s.OperationFailed = true;
            return;
        }
        // Missing SU data alone are no failure while the uncertainty screen is open or the program
        // is closing: OperationFailed stays false from the start of the function.
        if (s.UncertaintyScreenOpen || s.ExitInProgress) {
            return;
        }
        MsgBox(kNoSUData, kInformationStyle, kInsufficientData);
        if (MainBoxesAvailable(s)) {
            ui().setFocus("ModeBox");
        }
        s.OperationFailed = true;
        return;
    }
    if (NoMTEData(s) && !s.UncertaintyScreenOpen) {
        MsgBox(kNoMTEData, kInformationStyle, kInsufficientData);
        if (MainBoxesAvailable(s)) {
            ui().setFocus("MTEOffsetBox");
        }
        s.OperationFailed = true;
    }
}

namespace {

// The single-sided checks of SingleLowerPasses and SingleUpperPasses, in their order.
SURefusal SingleSidedRefusal(const AnalysisState& s, bool lower) {
    // Takes both directions in one body; limit is the tolerance limit in use, and the comparisons
    // with the physical limit turn round with lower.
    const double limit = lower ? s.SULowerLimit : s.SUUpperLimit;
    if (s.PhysLimitRequired && !s.PhysLimitEntered) {
        return SURefusal::Tolerance;
    }
    const bool physWrongSide = lower ? s.SUPhysLimit < s.SUMode && s.SUPhysLimit >= limit
                                     : s.SUPhysLimit > s.SUMode && s.SUPhysLimit <= limit;
    if (physWrongSide && s.PhysLimitRequired) {
        return SURefusal::Tolerance;
    }
    // Ends the tests here, as an OK to the question does in the interactive checks, so the limit
    // and the percentage are not looked at.
    if (s.SUPhysLimit == s.SUMode && s.PhysLimitRequired) {
        return SURefusal::None; // a question, not a refusal
    }
    if (s.SUMode == limit) {
        return SURefusal::Tolerance;
    }
    if (s.SUPctInTol <= 50 && !s.PhysLimitRequired) {
        return SURefusal::PctInTol;
    }
    return SURefusal::None;
}

} // namespace

// Follows the order of SUDataPasses without the 100 % question, and the first fault decides the
// answer: an upper limit below the mode together with 0 % gives Tolerance, not PctInTol. Faults of
// the physical limit count as Tolerance.
SURefusal SUEntriesRefused(const AnalysisState& s) {
    if (NoSUData(s)) {
        return SURefusal::Tolerance;
    }
    const bool symmetric = SymmetricOffsets(s);
    if (s.SUUpperLimit < s.SUMode && !s.ToleranceSingleLower) {
        return SURefusal::Tolerance;
    }
    if (s.SULowerLimit > s.SUMode && !s.ToleranceSingleUpper) {
        return SURefusal::Tolerance;
    }
    if (s.SUPctInTol == 100 && (!s.ToleranceTwoSided || !symmetric)) {
        return SURefusal::PctInTol;
    }
    if (s.ToleranceTwoSided && s.SUUpperLimit == s.SUMode && s.SULowerLimit == s.SUMode) {
        return SURefusal::Tolerance;
    }
    if (s.SUPctInTol <= 0 || s.SUPctInTol > 100) {
        return SURefusal::PctInTol;
    }
    if (s.ToleranceSingleLower) {
        return SingleSidedRefusal(s, true);
    }
    if (s.ToleranceSingleUpper) {
        return SingleSidedRefusal(s, false);
    }
    return SURefusal::None;
}

void ValidateSUData(AnalysisState& s) {
    s.OperationFailed = false;
    // The returned verdict overwrites whatever the helpers left in the flag, which is how a
    // declined physical limit question becomes a failure.
    s.OperationFailed = !SUDataPasses(s);
}

void ValidateMTEData(AnalysisState& s) {
    s.OperationFailed = false;
    s.OperationFailed = !MTEDataPasses(s);
}

// Works on the figures passed in, not on those in the state, and only writes OperationFailed. The
// flags are tried in the order two-sided, upper, lower, and the first one set decides which
// figures must differ; with none set the parameter counts as undefined. Only equality is tested,
// not which limit is the larger.
void CheckParameterDefined(AnalysisState& s, double pctInTol, double nominal, double lower,
                           double upper, bool twoSided, bool upperOnly, bool lowerOnly) {
    bool failed = pctInTol == 0;
    if (twoSided) {
        failed = failed || upper == lower;
    } else if (upperOnly) {
        failed = failed || nominal == upper;
    } else if (lowerOnly) {
        failed = failed || nominal == lower;
    } else {
        failed = true;
    }
    s.OperationFailed = failed;
}

} // namespace vx
