/*
 * Decides whether stored risks still belong to the current inputs by comparing the state, and one
 * check box of the main window, with a snapshot of an earlier computation. One comparison serves
 * both the routine that sets the up-to-date flags and the one that only answers, so the two cannot
 * disagree. The baseline values have their own whole-number copies. The risk run at the end
 * validates, chooses the acceptance limits, computes and stores, leaving the snapshot to its
 * callers.
 */
#include "engine/ChangeDetection.h"

#include "engine/ArithmeticFault.h"
#include "engine/FigureTolerance.h"
#include "engine/RiskComputation.h"
#include "engine/UiService.h"
#include "engine/ValidateAndPrepare.h"
#include "frame/plain/NumberFormat.h"

#include <cmath>

namespace vx {

namespace {

constexpr const char* kPhysLimitBox = "PhysLimitRequired";
constexpr const char* kIncludeGuardbandsBox = "chk_IncludeGuardbands";

// Equal as the program's default number texts (at most 15 significant digits).
bool SameNumberText(double a, double b) {
    // Ignores differences beyond the printed digits: 0.1 + 0.2 and 0.3 are unequal as doubles but
    // give the same text.
    return GeneralNumberText(a, kPointSeparators) == GeneralNumberText(b, kPointSeparators);
}

// A value as a 16-bit whole number, rounded half to even; a value out of range or not a number
// gives a copy that never matches it.
int RoundedCopy(double v) {
    // The negated test catches NaN as well, which falls through to -32768. It also keeps the cast
    // below within the range of int.
    if (!(v >= -32768.5 && v <= 32767.5)) {
        return v > 0 ? 32767 : -32768;
    }
    // In the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    return static_cast<int>(std::nearbyint(v));
}

// A limit that the current sidedness does not use is skipped, so editing it does not make the
// risks stale. The sidedness flags are compared themselves, so switching to another kind of
// tolerance is still noticed.
bool RiskInputsMatch(const AnalysisState& s) {
    return s.LastNominal == s.SUMode &&
           (s.ToleranceSingleLower || s.LastUpperLimit == s.SUUpperLimit) &&
           (s.ToleranceSingleUpper || s.LastLowerLimit == s.SULowerLimit) &&
           s.LastSUPctInTol == s.SUPctInTol &&
           (s.ToleranceTwoSided || s.LastPhysicalLimit == s.SUPhysLimit) &&
           s.LastMTENominal == s.MTENominal && s.LastMTEUpperLimit == s.MTEUpperLimit &&
           s.LastMTEPctInTol == s.MTEPctInTol &&
           s.LastMTEDegreesOfFreedom == s.MTEDegreesOfFreedom &&
           SameFigure(s.LastMTEStandardUncertainty, s.MTEStandardUncertainty) &&
           SameNumberText(s.LastTestUncertainty, s.TestUncertainty) &&
           s.LastTwoSided == s.ToleranceTwoSided && s.LastSingleUpper == s.ToleranceSingleUpper &&
           s.LastSingleLower == s.ToleranceSingleLower &&
           s.LastPhysLimitRequired == ui().controlValue(kPhysLimitBox) &&
           s.LastIncludeUncertainty == s.IncludeProcessUncertainty;
}

// CheckInputsChanged's two results: the risk inputs and the guardband switch match the snapshot
// (inputs), and no guardband setting changed (guardbands; true whenever the inputs differ).
struct SnapshotMatch {
    bool inputs = true;
    bool guardbands = true;
};

// The tests run from the broadest change to the narrowest and the first mismatch decides. A
// changed risk input therefore hides any guardband change, and the second result has meaning only
// when the first is true.
SnapshotMatch CompareWithSnapshot(const AnalysisState& s) {
    if (!RiskInputsMatch(s)) {
        return {false, true};
    }
    if (s.LastIncludeGuardbands != s.IncludeGuardbands) {
        return {false, false};
    }
    // With guardbands off in both the state and the snapshot, the multipliers have no effect and
    // are not compared. With them on, GuardbandsChanged alone forces a mismatch, even if the
    // multipliers are back at their old values.
    if (s.IncludeGuardbands &&
        (s.GuardbandsChanged || s.LastUpperGuardband != s.UpperGuardbandMultiplier ||
         s.LastLowerGuardband != s.LowerGuardbandMultiplier)) {
        return {true, false};
    }
    return {};
}

} // namespace

void CheckInputsChanged(AnalysisState& s) {
    const SnapshotMatch match = CompareWithSnapshot(s);
    s.RisksUpToDate = match.inputs;
    s.RisksUpToDate2 = match.guardbands;
}

bool RisksMatchEntries(const AnalysisState& s) {
    const SnapshotMatch match = CompareWithSnapshot(s);
    return match.inputs && match.guardbands;
}

void CheckSavedIntegers(AnalysisState& s) {
    // The integer copy is widened rather than the current value rounded, so 95.5, saved as 96,
    // does not match.
    s.BaselineUpToDate = static_cast<double>(s.LastBaselineRatioA) == s.BaselineRatioNumerator &&
                         static_cast<double>(s.LastBaselineRatioB) == s.BaselineRatioDenominator &&
                         static_cast<double>(s.LastBaselineMTEPctInTol) == s.BaselineMTEPctInTol &&
                         static_cast<double>(s.LastBaselineSUPctInTol) == s.BaselineSUPctInTol;
}

// Must cover every value the comparison reads: an input compared there but not copied here would
// leave the risks looking stale after each run. GuardbandsChanged is not cleared here.
void RecordComputeSnapshot(AnalysisState& s) {
    s.LastNominal = s.SUMode;
    s.LastUpperLimit = s.SUUpperLimit;
    s.LastLowerLimit = s.SULowerLimit;
    s.LastSUPctInTol = s.SUPctInTol;
    s.LastPhysicalLimit = s.SUPhysLimit;
    s.LastMTENominal = s.MTENominal;
    s.LastMTEUpperLimit = s.MTEUpperLimit;
    s.LastMTELowerLimit = s.MTELowerLimit;
    s.LastMTEPctInTol = s.MTEPctInTol;
    s.LastProcessUncertainty = s.ProcessUncertainty;
    s.LastTestUncertainty = s.TestUncertainty;
    s.LastMTEDegreesOfFreedom = s.MTEDegreesOfFreedom;
    s.LastMTEStandardUncertainty = s.MTEStandardUncertainty;
    s.LastTwoSided = s.ToleranceTwoSided;
    s.LastSingleUpper = s.ToleranceSingleUpper;
    s.LastSingleLower = s.ToleranceSingleLower;
    s.LastPhysLimitRequired = ui().controlValue(kPhysLimitBox);
    s.LastIncludeUncertainty = s.IncludeProcessUncertainty;
    s.LastIncludeGuardbands = s.IncludeGuardbands;
    s.LastUpperGuardband = s.UpperGuardbandMultiplier;
    s.LastLowerGuardband = s.LowerGuardbandMultiplier;
}

void RecordBaselineSnapshot(AnalysisState& s) {
    s.LastBaselineRatioA = RoundedCopy(s.BaselineRatioNumerator);
    s.LastBaselineRatioB = RoundedCopy(s.BaselineRatioDenominator);
    s.LastBaselineMTEPctInTol = RoundedCopy(s.BaselineMTEPctInTol);
    s.LastBaselineSUPctInTol = RoundedCopy(s.BaselineSUPctInTol);
}

bool ComputeObservedRisks(AnalysisState& s) {
    if (!s.WorksheetActive) {
        s.InputsChanged = true;
    }
    // Reports failure through OperationFailed, so the flag is tested before the offsets are used.
    ValidateAndPrepare(s);
    if (s.OperationFailed) {
        return false;
    }
    // The acceptance limits as distances from the mode.
    double lower = s.SULowerOffset;
    double upper = s.SUUpperOffset;
    if (!s.IgnoreGuardbandsOption && ui().controlValue(kIncludeGuardbandsBox) != 0) {
        // Each side has its own multiplier: 0.9 on an offset of 10 accepts only up to 9 from the
        // mode.
        lower = s.LowerGuardbandMultiplier * s.SULowerOffset;
        upper = s.UpperGuardbandMultiplier * s.SUUpperOffset;
    }
    double fa = 0;
    double fr = 0;
    try {
        if (!ComputeRisks(s, lower, upper, fa, fr)) {
            // Set here because a false return need not have left the flag set, and callers are
            // promised that it is.
            s.OperationFailed = true;
            return false;
        }
        StoreComputedRisks(s, fa, fr);
    } catch (const ArithmeticFault& fault) {
        // The busy pointer is cleared before the message box waits for an answer.
        ui().setBusy(false);
        MsgBox(IllegalInputCombinationText(fault), msg::OkOnly + msg::Critical,
               kIllegalInputCombinationTitle);
        s.OperationFailed = true;
        return false;
    }
    return true;
}

} // namespace vx
