/*
 * Stores the offsets shown on a worksheet as SU or MTE limits, has the engine derive the
 * statistics and formats the resulting bias uncertainty. Both computations take the same path:
 * check the entries, store units and offsets in mode units, set AnalysisScope, call
 * ValidateAndPrepare, then convert the derived figure back to the units shown. OperationFailed in
 * the shared state carries the outcome from step to step and is tested before going on. An early
 * return leaves the result texts unset, but what was already written to the analysis stays.
 */
#include "offsets/plain/BiasUncertainty.h"

#include "engine/UiService.h"
#include "engine/ValidateAndPrepare.h"
#include "frame/plain/FigureDecimals.h"
#include "frame/plain/NumberText.h"
#include "frame/plain/TextCase.h"
#include "offsets/plain/MTEUncertaintyMode.h"
#include "units/plain/UnitsConversion.h"

#include <algorithm>

namespace vx::offsets {

namespace {

// A shown value in mode units: divided by the scale in tolerance units. A scale of 0 is a
// step that cannot be done: the target keeps its value.
// The computed value while the box shows it; sign -1 for the lower offset, stored as a magnitude.
void StoreShown(double& target, const ShownOffset& box, double sign, bool toleranceUnits,
                double scale) {
    // A computed value is taken without scaling, since it is already in mode units and has not
    // been rounded to the box's decimals.
    if (box.value) {
        target = sign * *box.value;
        return;
    }
    const double shown = sign * box.shown;
    if (!toleranceUnits) {
        target = shown;
    } else if (scale != 0) {
        // With a scale of 1000 and sign -1, a shown 0.5 is stored as -0.0005.
        target = shown / scale;
    }
}

} // namespace

std::optional<std::string> ValidateOffsetEntries(AnalysisState& s, const PartEntries& e) {
    s.OperationFailed = false;
    struct Check {
        double value;
        bool tested;
        const char* box;
        const char* title;
    };
    // The order decides which box is reported when several are negative, as the loop stops at the
    // first. A lower fixed offset left over from a two-sided tolerance does not block a one-sided
    // one.
    const Check checks[] = {
        {e.SUUpperFixedBox, true, "SUUpperFixedBox", "Subject Parameter Upper Fixed Offset"},
        {e.SULowerFixedBox, s.ToleranceTwoSided, "SULowerFixedBox",
         "Subject Parameter Lower Fixed Offset"},
        {e.MTEFixedBox, true, "MTEFixedBox", "MTE Fixed Offset"},
        {e.SUUpperPctBox, true, "SUUpperPctBox", "Subject Parameter Upper Percent of Reading Spec"},
        {e.SULowerPctBox, true, "SULowerPctBox", "Subject Parameter Lower Percent of Reading Spec"},
        {e.MTEPctBox, true, "MTEPctBox", "MTE Percent of Reading Spec"},
    };
    for (const Check& c : checks) {
        // Zero passes, so an empty box, which counts as 0, is accepted.
        if (c.tested && c.value < 0) {
            MsgBox(JoinLines({"Must be greater than or equal to zero.", "Try again."}),
                   msg::Critical, c.title);
            s.OperationFailed = true;
            return std::string(c.box);
        }
    }
    return std::nullopt;
}

std::string SUDistributionCaption(const AnalysisState& s) {
    // Upper case serves the comparison only; other names are returned in their own spelling.
    return UpperCase(s.SUDistribution) == "LOGNORMAL" ? std::string("Lognormal") : s.SUDistribution;
}

BiasResult ComputeSUBiasUncertainty(AnalysisState& s, const UnitsView& units, Sidedness sidedness,
                                    const PartEntries& entries, const SUOffsetTexts& offsets) {
    BiasResult result;
    s.OperationFailed = false;
    result.focus = ValidateOffsetEntries(s, entries);
    // Tested even after a refused entry, which keeps its focus. If this is the only failure, focus
    // stays unset and the window has no box to return to.
    if (s.SUPctInTol <= 0) {
        s.OperationFailed = true;
    }
    if (s.OperationFailed) {
        ui().setBusy(false);
        return result;
    }
    s.OffsetsInUse = true;
    s.ModeUnits = units.mode.text;
    s.MeasurementArea = units.area;
    // The MTE nominal follows the SU mode value in both computations, so the two specifications
    // refer to one nominal.
    s.MTENominal = s.SUMode;
    s.SUOffsetUnits = units.su.text;
    const std::string& unitsText = units.toleranceUnits ? s.SUOffsetUnits : s.ModeUnits;

    const bool tol = units.toleranceUnits;
    int decimals = 0;
    // A single lower limit is shown in the upper box, so that box is read but stored as a negative
    // lower offset: 0.25 becomes -0.25. The scale is used as it stands in the analysis; unlike the
    // MTE computation, this one does not derive it, so it must be current before the call.
    if (sidedness == Sidedness::SingleLower) {
        StoreShown(s.SULowerOffset, offsets.upper, -1, tol, s.SUOffsetScale);
        decimals = CountTypedDecimals(offsets.upper.text);
    } else if (sidedness == Sidedness::TwoSided) {
        StoreShown(s.SUUpperOffset, offsets.upper, 1, tol, s.SUOffsetScale);
        StoreShown(s.SULowerOffset, offsets.lower, -1, tol, s.SUOffsetScale);
        // The finer of the two boxes sets the precision: 0.5 and 0.125 give 3 decimals, which the
        // floor of 4 below then raises.
        decimals = std::max(CountTypedDecimals(offsets.upper.text),
                            CountTypedDecimals(offsets.lower.text));
    } else {
        StoreShown(s.SUUpperOffset, offsets.upper, 1, tol, s.SUOffsetScale);
        decimals = CountTypedDecimals(offsets.upper.text);
    }

    // Scope and flag are set before the call, which takes only the state and so must find its
    // instructions there.
    s.AnalysisScope = "SU";
    s.InputsChanged = false;
    ValidateAndPrepare(s);
    if (s.OperationFailed) {
        ui().setBusy(false);
        return result;
    }
    // Reverses the division made when the offsets were stored: 0.0005 in mode units with a scale
    // of 1000 shows as 0.5.
    const double shown = tol ? s.SUBiasStdDev * s.SUOffsetScale : s.SUBiasStdDev;
    result.biasText =
        FormatNumber(shown, DecimalFormatMask(decimals::Derived(shown, std::max(decimals, 4)))) +
        " " + unitsText;
    result.biasFigure = shown;
    ui().setBusy(false);
    // Read after the derivation, so the caption names the distribution the analysis holds at the
    // end.
    result.distribution = SUDistributionCaption(s);
    return result;
}

BiasResult ComputeMTEBiasUncertainty(AnalysisState& s, const UnitsView& units,
                                     const PartEntries& entries, const ShownOffset& mteOffset,
                                     const std::string& totalFormat) {
    BiasResult result;
    result.focus = ValidateOffsetEntries(s, entries);
    if (s.MTEPctInTol <= 0) {
        s.OperationFailed = true;
    }
    if (s.OperationFailed) {
        ui().setBusy(false);
        return result;
    }
    s.OffsetsInUse = true;
    s.MeasurementArea = units.area;
    s.ModeUnits = units.mode.text;
    s.MTENominal = s.SUMode;
    s.MTEOffsetUnits = units.mte.text;
    // Both scales must be settled before StoreShown divides the limit by MTEOffsetScale. Without
    // an area they are 1, and a figure in tolerance units is stored undivided.
    if (!s.MeasurementArea.empty()) {
        ComputeOffsetScales(s, units.mode, units.su, units.mte);
    } else {
        s.SUOffsetScale = 1;
        s.MTEOffsetScale = 1;
    }
    const bool tol = units.toleranceUnits;
    // One positive limit is stored, with no sign to apply as for a lower SU offset.
    StoreShown(s.MTETotalErrorLimit, mteOffset, 1, tol, s.MTEOffsetScale);
    const int typed = CountTypedDecimals(mteOffset.text);
    s.MTETotalFormat = totalFormat;

    s.AnalysisScope = "MTE";
    s.InputsChanged = false;
    ValidateAndPrepare(s);
    if (s.OperationFailed) {
        ui().setBusy(false);
        return result;
    }
    // The uncertainty derived shows at least four significant digits (85 uV at 95 % gave
    // "0.0000 V" for 4.34E-5 V with four decimals).
    if (tol) {
        const double shown = s.MTEStandardUncertainty * s.MTEOffsetScale;
        result.biasText = FormatNumber(shown, DecimalFormatMask(decimals::Derived(shown, 4))) +
                          " " + s.MTEOffsetUnits;
        result.biasFigure = shown;
    } else {
        const double shown = s.MTEStandardUncertainty;
        // In mode units the box's own precision counts as well: six typed decimals ask for at
        // least 6, two for 4. In tolerance units the starting point is 4 whatever was typed.
        result.biasText =
            FormatNumber(shown, DecimalFormatMask(decimals::Derived(shown, std::max(4, typed)))) +
            " " + s.ModeUnits;
        result.biasFigure = shown;
    }
    result.distribution = MTEDistributionCaption(s);
    return result;
}

} // namespace vx::offsets
