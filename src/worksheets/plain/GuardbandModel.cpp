/*
 * Converts each tolerance side's guardband between a multiplier and a k-factor, and turns the
 * analysis state into the texts a worksheet shows. The state object is shared and is written as
 * well as read: a conversion stores its result there, and later steps read it back. At load,
 * PrepareGuardbandWorksheet comes first, to replace zero multipliers and settle the stored
 * results. GuardbandWorksheetLoadTexts then brings multiplier and k-factor into step on both sides
 * before it builds the guardband limits from the resulting multipliers.
 */
#include "worksheets/plain/GuardbandModel.h"

#include "engine/StatisticsPrimitives.h"
#include "frame/plain/FigureDecimals.h"
#include "frame/plain/NumberFormat.h"
#include "frame/plain/NumberText.h"
#include "mainwindow/plain/MainScreenText.h"
#include "units/plain/GuardbandOffsets.h"
#include "units/plain/UnitsConversion.h"

#include <algorithm>
#include <cmath>

namespace vx {

namespace {

constexpr const char* kFourDecimals = "#,##0.0000";

// Returns a reference into the state, so assigning to the result stores the side's multiplier;
// kFactorOf works the same way.
double& multiplierOf(AnalysisState& s, GuardSide side) {
    return side == GuardSide::Upper ? s.UpperGuardbandMultiplier : s.LowerGuardbandMultiplier;
}

double& kFactorOf(AnalysisState& s, GuardSide side) {
    return side == GuardSide::Upper ? s.UpperKFactor : s.LowerKFactor;
}

// Both offsets are distances from the mode, the lower one too; code that shows the lower offset
// adds the minus sign itself.
double offsetOf(const AnalysisState& s, GuardSide side) {
    return side == GuardSide::Upper ? s.SUUpperOffset : s.SULowerOffset;
}

std::string withUnits(double value, const std::string& mask, const std::string& units) {
    return FormatNumber(value, mask) + " " + units;
}

// The mask of a multiplier derived from a k-factor: the k-factor's decimals, at least four (as
// a typed multiplier is shown) and at least four significant digits, so that the multiplier the
// limits use shows as it is.
std::string derivedMultiplierMask(double m, const std::string& kMask) {
    return DecimalFormatMask(decimals::Derived(m, std::max(CountDecimals(kMask), 4)));
}

// A derived box's text shown again at load: the derived value with the decimals its text has or
// the leading box's mask has, whichever are more, and at least four significant digits.
std::string derivedText(double value, const std::string& text, const std::string& leadMask) {
    // A text with four decimals beside a leading mask with six gives n = 6, which Derived may
    // raise further for a small value.
    const int n = std::max(CountDecimals(FormatMaskFromText(text)), CountDecimals(leadMask));
    return FormatNumber(value, DecimalFormatMask(decimals::Derived(value, n)));
}

void resetStoredResults(AnalysisState& s) {
    s.WorksheetFalseAcceptRisk = 0;
    s.WorksheetFalseAcceptUnits = "%";
    s.WorksheetFalseRejectRisk = 0;
    s.WorksheetFalseRejectUnits = "%";
    s.WorksheetEqRatio = 0;
    s.WorksheetEqRatioComputed = false;
}

} // namespace

void KeepOrResetStoredResults(AnalysisState& s, bool includeGuardbands) {
    // Changed guardbands win over the keep branch below, whatever the other flags say. With
    // neither GuardbandsChanged nor GuardbandResultsStale set, the stored results stay as they
    // are. The flags are only read here, so a repeated call takes the same branch.
    if (s.GuardbandsChanged) {
        resetStoredResults(s);
    } else if (includeGuardbands && s.GuardbandResultsStale && !s.RiskOptionChanged) {
        // Keeping touches only the two ratio flags; the risks and the ratio itself must already be
        // in the worksheet fields.
        s.WorksheetIncludeEqRatio = s.EqRatioCompute;
        s.WorksheetEqRatioComputed = s.WorksheetIncludeEqRatio;
    } else if (s.GuardbandResultsStale) {
        // Reached when the stale results came from a computation without guardbands, or when the
        // risk option has changed since.
        resetStoredResults(s);
    }
}

namespace {

// The tolerance limits and offsets as the main window shows them in its two displays (the
// offsets with decimals::SUOffset, whichever display its boxes are in), so that the guardbands
// beside them take the same decimals.
void toleranceTexts(const AnalysisState& s, GuardbandWorksheetTexts& t) {
    if (HasGuardSide(s, GuardSide::Upper)) {
        t.upperTolLimit = withUnits(s.SUUpperLimit, s.UpperLimitFormat, s.ModeUnits);
        t.upperTolOffset =
            withUnits(s.SUOffsetScale * s.SUUpperOffset,
                      DecimalFormatMask(decimals::SUOffset(s, true)), s.SUOffsetUnits);
    }
    if (HasGuardSide(s, GuardSide::Lower)) {
        t.lowerTolLimit = withUnits(s.SULowerLimit, s.LowerLimitFormat, s.ModeUnits);
        t.lowerTolOffset =
            withUnits(-s.SULowerOffset * s.SUOffsetScale,
                      DecimalFormatMask(decimals::SUOffset(s, false)), s.SUOffsetUnits);
    }
}

// The process uncertainty in the offset units: a derived figure, with at least four decimals
// and at least four significant digits (0.000051 V shows 0.00005102, never 0.0001).
std::string processUncertaintyText(const AnalysisState& s) {
    const double x = s.TestUncertainty * s.SUOffsetScale;
    return withUnits(x, DecimalFormatMask(decimals::Derived(x, 4)), s.SUOffsetUnits);
}

// One side's multiplier and k-factor texts, the leading value's mask given to both.
void sideTexts(AnalysisState& s, GuardSide side, GuardbandWorksheetTexts& t) {
    const int i = static_cast<int>(side);
    const bool upper = side == GuardSide::Upper;
    const bool kLeads = upper ? s.UpperKFactorEntered : s.LowerKFactorEntered;
    if (kLeads) {
        const std::string& kMask = upper ? s.UpperKFactorFormat : s.LowerKFactorFormat;
        t.kFactorValue[i] = kFactorOf(s, side);
        t.kFactor[i] = FormatNumber(t.kFactorValue[i], kMask);
        // Besides giving the text, this call rewrites the side's multiplier variable, which the
        // next lines read. When it gives no value, because the offset is 0 or the side is absent,
        // the multiplier already stored is shown.
        if (auto m = MultiplierFromKFactor(s, side, t.kFactorValue[i], t.kFactor[i])) {
            t.multiplier[i] = *m;
        }
        t.multiplierValue[i] = multiplierOf(s, side);
        t.multiplier[i] = derivedText(t.multiplierValue[i], t.multiplier[i], kMask);
    } else {
        const std::string& mMask = upper ? s.UpperGuardbandFormat : s.LowerGuardbandFormat;
        t.multiplierValue[i] = multiplierOf(s, side);
        t.multiplier[i] = FormatNumber(t.multiplierValue[i], mMask);
        if (auto k = KFactorFromMultiplier(s, side, t.multiplier[i])) {
            // With a zero uncertainty the k-factor variable may still hold an earlier figure, so 0
            // is used to agree with the "0.0000" text.
            t.kFactor[i] = *k;
            // The k-factor the multiplier gave (none is stored without a test uncertainty).
            t.kFactorValue[i] = s.TestUncertainty == 0 ? 0.0 : kFactorOf(s, side);
        }
        // A multiplier of 1 gives no guardband: the lower box is left empty, as typing 1 leaves
        // it, not the figure 0.
        if (!t.kFactor[i].empty()) {
            t.kFactor[i] = derivedText(t.kFactorValue[i], t.kFactor[i], mMask);
        }
    }
}

void riskTexts(const AnalysisState& s, const GuardbandMainWindowTexts& main,
               GuardbandWorksheetTexts& t) {
    // A uniform distribution leaves the false accept risk empty, and its units then come from the
    // main window's caption below.
    if (s.SUDistribution != "Uniform") {
        t.faRisk = WorksheetRiskText(s.WorksheetFalseAcceptRisk, s.WorksheetFalseAcceptUnits);
        t.faUnits = s.WorksheetFalseAcceptUnits;
    }
    t.frRisk = WorksheetRiskText(s.WorksheetFalseRejectRisk, s.WorksheetFalseRejectUnits);
    t.frUnits = s.WorksheetFalseRejectUnits;
    // A ratio of 0 means there is none, as after a reset, and both ratio boxes stay empty.
    if (s.WorksheetEqRatio != 0) {
        t.eqRatio = FormatNumber(s.WorksheetEqRatio, "#,##0.00");
        t.eqRatio2 = "1";
    }
    if (TrimBlanks(t.faUnits).empty()) {
        t.faUnits = main.acceptUnits;
    }
    if (TrimBlanks(t.frUnits).empty()) {
        t.frUnits = main.rejectUnits;
    }
}

} // namespace

bool HasGuardSide(const AnalysisState& s, GuardSide side) {
    return side == GuardSide::Upper ? !s.ToleranceSingleLower : !s.ToleranceSingleUpper;
}

std::optional<std::string> KFactorFromMultiplier(AnalysisState& s, GuardSide side,
                                                 std::string_view multiplierText) {
    const double u = s.TestUncertainty;
    // Tested before the side, so with no uncertainty even a side the tolerance lacks gets the zero
    // text. It also guards the division by u below.
    if (u == 0) {
        return FormatNumber(0.0, "#,##0.0000");
    }
    if (!HasGuardSide(s, side)) {
        return std::nullopt;
    }
    // The value comes from the state and multiplierText supplies only decimals, so a newly entered
    // multiplier must be stored before this call.
    const double m = multiplierOf(s, side);
    double& k = kFactorOf(s, side);
    // The multiplier may itself be the result of 1 - u x k / T, so rounding error could defeat an
    // exact comparison with 1.
    if (std::fabs(m - 1) < 1e-12) {
        k = 0;
        return side == GuardSide::Upper ? FormatNumber(0.0, "#,##0.0000") : std::string();
    }
    // With m = 0.9, T = 0.5 and u = 0.02, k = 0.1 x 0.5 / 0.02 = 2.5.
    k = (1 - m) * offsetOf(s, side) / u;
    std::string mask = FormatMaskFromText(multiplierText);
    // A k of 0.00003 under a four-decimal mask would read as zero, so the mask restarts at six
    // decimals and is lengthened from there if needed.
    if (RoundedToDecimals(k, CountDecimals(mask)) == 0) {
        mask = "#,##0.000000";
        EnsureVisibleDecimals(k, "#,##0.000000", mask);
    }
    return FormatNumber(k, DecimalFormatMask(decimals::Derived(k, CountDecimals(mask))));
}

std::optional<std::string> MultiplierFromKFactor(AnalysisState& s, GuardSide side, double k,
                                                 std::string_view kText) {
    const double T = offsetOf(s, side);
    if (T == 0 || !HasGuardSide(s, side)) {
        return std::nullopt;
    }
    // The inverse of the k-factor formula: k = 2.5, u = 0.02 and T = 0.5 give 1 - 0.05 / 0.5 =
    // 0.9. The result is not clamped: a k above T / u gives a negative multiplier. Only the
    // multiplier is stored; keeping k in the state is left to the caller.
    const double m = 1 - s.TestUncertainty * k / T;
    multiplierOf(s, side) = m;
    return FormatNumber(m, derivedMultiplierMask(m, FormatMaskFromText(kText)));
}

std::optional<GuardbandSideTexts> GuardbandLimitTexts(AnalysisState& s, GuardSide side,
                                                      std::string_view multiplierText) {
    if (s.SUOffsetScale == 0) {
        s.SUOffsetScale = 1;
    }
    if (!HasGuardSide(s, side)) {
        return std::nullopt;
    }
    const bool upper = side == GuardSide::Upper;
    const double T = offsetOf(s, side);
    const double m = multiplierOf(s, side);
    const int multiplierDecimals = decimals::Typed(multiplierText);
    // With mode 10, T = 0.5 and m = 0.9 the limits are 10.45 above and 9.55 below; with an offset
    // scale of 1000 the offsets are 450 and -450.
    const double limit = upper ? s.SUMode + m * T : s.SUMode - m * T;
    const double offset = (upper ? 1 : -1) * T * s.SUOffsetScale * m;
    return GuardbandSideTexts{
        withUnits(limit, DecimalFormatMask(decimals::GuardbandLimit(s, upper, multiplierDecimals)),
                  s.ModeUnits),
        withUnits(offset,
                  DecimalFormatMask(decimals::GuardbandDistance(s, upper, multiplierDecimals)),
                  s.SUOffsetUnits)};
}

int DisplayedResolution(double value) {
    // Clamping comes before the cast because converting an out-of-range double to int is
    // undefined. So 20 gives 15 and -3 gives 0, while an infinity or NaN gives 0.
    const double r = RoundHalfEven(value);
    return std::isfinite(r) ? static_cast<int>(std::clamp(r, 0.0, 15.0)) : 0;
}

std::string WorksheetRiskText(double value, const std::string& units) {
    // Written as a negated comparison so that NaN also gives an empty text.
    if (!(value > 0)) {
        return {};
    }
    return FormatNumber(value, TrimBlanks(units) == "%" ? kFourDecimals : "#,##0.0");
}

WorksheetRiskDisplay ComputedRiskDisplay(double fraction) {
    // The boundary itself is shown in percent: 0.001 gives 0.1 %, while 0.0005 gives 500.0 ppm.
    if (fraction >= 0.001) {
        const double value = fraction * 100;
        std::string mask = kFourDecimals;
        EnsureVisibleDecimals(value, kFourDecimals, mask);
        return {FormatNumber(value, mask), "%", value};
    }
    return {FormatNumber(fraction * 1e6, "#,##0.0"), "ppm", fraction * 1e6};
}

void PrepareGuardbandWorksheet(AnalysisState& s, bool includeGuardbands) {
    // A multiplier of 0 would put the guardband limit on the mode itself, whereas 1 leaves it at
    // the tolerance limit.
    if (s.UpperGuardbandMultiplier == 0) {
        s.UpperGuardbandMultiplier = 1;
    }
    if (s.LowerGuardbandMultiplier == 0) {
        s.LowerGuardbandMultiplier = 1;
    }
    KeepOrResetStoredResults(s, includeGuardbands);
}

GuardbandWorksheetTexts GuardbandWorksheetLoadTexts(AnalysisState& s,
                                                    const GuardbandMainWindowTexts& main) {
    GuardbandWorksheetTexts t;
    ComputeSUUnitsExponent(s);
    t.mode = withUnits(s.SUMode, s.SUModeFormat, s.ModeUnits);
    toleranceTexts(s, t);
    t.processUncertainty = processUncertaintyText(s);
    // Must precede the guardband texts below: a side led by its k-factor gets its multiplier
    // variable recalculated here.
    sideTexts(s, GuardSide::Upper, t);
    sideTexts(s, GuardSide::Lower, t);
    if (s.ToleranceTwoSided) {
        // Copies the upper box's text and figure only; the lower variable in the state is not
        // changed. The copied text then sets the decimals of the lower guardband.
        if (s.SymmetricGuardbandLimits) {
            t.multiplier[1] = t.multiplier[0];
            t.multiplierValue[1] = t.multiplierValue[0];
        }
        // With an upper multiplier of 1 this puts the upper side's zero text in the lower box,
        // which would otherwise be empty.
        if (s.SymmetricKFactors) {
            t.kFactor[1] = t.kFactor[0];
            t.kFactorValue[1] = t.kFactorValue[0];
        }
    }
    riskTexts(s, main, t);
    for (GuardSide side : {GuardSide::Upper, GuardSide::Lower}) {
        const int i = static_cast<int>(side);
        if (auto g = GuardbandLimitTexts(s, side, t.multiplier[i])) {
            t.guardband[i] = *g;
        }
    }
    return t;
}

} // namespace vx
