/*
 * Keeps the guardband multiplier and the k-factor of each tolerance side in step, whichever of the
 * two leads. The public functions bind one side of the AnalysisState into a Side and hand it to
 * shared code, so the upper and lower formulas exist once. Revalidation goes by the entered flag:
 * a k-factor that leads is tested by CheckKFactor before the multiplier is derived from it,
 * otherwise the k-factor is recomputed. TestUncertainty and the offsets must therefore be up to
 * date before these functions are called.
 */
#include "engine/KFactorLimits.h"

#include "engine/ArithmeticFault.h"
#include "engine/UiService.h"
#include "frame/plain/NumberFormat.h"
#include "frame/plain/NumberText.h"

#include <cmath>

namespace vx {

namespace {

constexpr const char* kKFactorMask = "#,##0.000000";

// One side of the tolerance as the k-factor routines see it.
struct Side {
    const char* name; // "upper" or "lower", as the messages write it
    // The reference members write straight into the AnalysisState even though Side is passed by
    // value; the offset is a copy taken when the Side is built.
    double& multiplier;
    double offset;
    double& kFactor;
    std::string& kFactorFormat;
    bool& entered;
    const char* zeroMask; // the mask of a k-factor of 0 (no guardband)
    bool present;         // the tolerance has this side
};

Side UpperSide(AnalysisState& s) {
    return {"upper",
            s.UpperGuardbandMultiplier,
            s.SUUpperOffset,
            s.UpperKFactor,
            s.UpperKFactorFormat,
            s.UpperKFactorEntered,
            "",
            !s.ToleranceSingleLower};
}

Side LowerSide(AnalysisState& s) {
    return {"lower",        s.LowerGuardbandMultiplier, s.SULowerOffset,
            s.LowerKFactor, s.LowerKFactorFormat,       s.LowerKFactorEntered,
            "#,##0.0000",   !s.ToleranceSingleUpper};
}

// With multiplier 0.9, offset 2 and u 0.1, k = 0.1 x 2 / 0.1 = 2.
void KFactorFromMultiplier(const AnalysisState& s, Side side) {
    const double u = s.TestUncertainty;
    if (u == 0 || !side.present) {
        return;
    }
    // Rounding residue in a multiplier of 1 would otherwise give a tiny k-factor, which the mask
    // step below would then show with many decimals.
    if (std::fabs(side.multiplier - 1.0) < 1e-12) {
        side.kFactor = 0;
        side.kFactorFormat = side.zeroMask;
        return;
    }
    // The finite check comes before any write, so a fault leaves the old k-factor and mask in
    // place.
    const double k = RequireFinite((1.0 - side.multiplier) * side.offset / u);
    const NumberSeparators seps{s.DecimalSeparator, s.ThousandSeparator};
    std::string mask = kKFactorMask;
    // Formatting and parsing back tests what the user would see: 0.0000003 shows as 0.000000 and
    // reads back as 0.
    if (ParseNumber(FormatNumber(k, kKFactorMask, seps), seps) == 0) {
        // Enough decimals that a small non-zero k-factor does not show as 0.
        mask = side.kFactorFormat;
        EnsureVisibleDecimals(k, kKFactorMask, mask, seps);
    }
    side.kFactor = k;
    side.kFactorFormat = mask;
}

void MultiplierFromKFactor(const AnalysisState& s, Side side) {
    if (side.offset == 0 || !side.present) {
        return;
    }
    side.multiplier = RequireFinite(1.0 - s.TestUncertainty * side.kFactor / side.offset);
}

void Revalidate(AnalysisState& s, Side side, const char* sideArgument, const char* newTitle) {
    if (!side.entered) {
        if (side.present) {
            KFactorFromMultiplier(s, side);
        }
        return;
    }
    bool invalid = false;
    CheckKFactor(s, side.kFactor, sideArgument, false, "", invalid);
    if (!invalid) {
        MultiplierFromKFactor(s, side);
        return;
    }
    const std::string name = side.name;
    const int answer =
        MsgBox("Changes in uncertainty or tolerances have made the current " + name + " k-factor " +
                   "invalid.  Do you want to solve for the largest allowable "
                   "k-factor?",
               msg::YesNo + msg::Question, "Invalid k-factor");
    // The derivation below then gives offset / u; offset 2 and u 0.5 give k = 4.
    if (answer == msg::Yes) {
        side.multiplier = 0;
    } else {
        MsgBox("You elected not to compute a maximum allowable " + name +
                   " k-factor.  Veltrax will " + "now solve for the " + name +
                   " k-factor from the current " + name + " guardband multiplier.",
               msg::OkOnly + msg::Information, newTitle);
    }
    // Clearing the entered flag makes later revalidations follow the multiplier without asking
    // again. On a No answer that multiplier is still the one held before, since an invalid
    // k-factor never reaches MultiplierFromKFactor.
    s.SymmetricKFactors = false;
    side.entered = false;
    KFactorFromMultiplier(s, side);
}

} // namespace

void CheckKFactor(AnalysisState& s, double k, const std::string& side, bool showMessage,
                  const std::string& kText, bool& invalid) {
    invalid = false;
    const double u = s.TestUncertainty;
    const double mode = s.SUMode;
    if (side == "Upper") {
        const double offset = s.SUUpperOffset;
        if (u == 0 || offset == 0) {
            return;
        }
        // Mode 10, offset 2 and u 0.5: k = 5 gives 10 + 2 x (1 - 1.25) = 9.5, invalid; k = 4 gives
        // exactly 10 and passes.
        const double testLimit = mode + offset * (1.0 - u * k / offset);
        invalid = testLimit < mode;
    } else if (side == "Lower") {
        const double offset = s.SULowerOffset;
        if (u == 0 || offset == 0) {
            return;
        }
        const double testLimit = mode - offset * (1.0 - u * k / offset);
        invalid = testLimit > mode;
    }
    if (invalid && showMessage) {
        const std::string text = side == "Upper"
                                     ? "Using " + kText + " for the upper k-factor value " +
                                           "sets the upper test limit below the mode value."
                                     : "Using " + kText + " for the lower k-factor value " +
                                           "sets the lower test limit above the mode value.";
        MsgBox(text, msg::OkOnly + msg::Information, "Invalid k-Factor");
    }
}

void RevalidateKFactors(AnalysisState& s) {
    Revalidate(s, UpperSide(s), "Upper", "New Upper k-factor");
    Revalidate(s, LowerSide(s), "Lower", "New Lower k-factor");
    // Reached only when both sides went through; a fault in either leaves the flag as it was.
    s.ResultsStale = false;
}

void UpperKFactorFromMultiplier(AnalysisState& s) {
    KFactorFromMultiplier(s, UpperSide(s));
}

void LowerKFactorFromMultiplier(AnalysisState& s) {
    KFactorFromMultiplier(s, LowerSide(s));
}

void UpperMultiplierFromKFactor(AnalysisState& s) {
    MultiplierFromKFactor(s, UpperSide(s));
}

void LowerMultiplierFromKFactor(AnalysisState& s) {
    MultiplierFromKFactor(s, LowerSide(s));
}

} // namespace vx
