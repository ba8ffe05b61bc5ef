/*
 * Turns figures of the analysis state into the texts the main window shows, without changing the
 * state. The number texts go through one finite check before they are formatted, so a failed
 * computation surfaces as an exception and not as odd text in a box. The offsets and MTE figures
 * are stored in the nominal value's units and are multiplied by their offset scale on the way out.
 * Limit or offset display is chosen in one way for the caption, the text and the figure, so that
 * the three of a side agree.
 */
#include "mainwindow/plain/MainScreenText.h"

#include "frame/plain/FigureDecimals.h"
#include "frame/plain/NumberFormat.h"
#include "frame/plain/NumberText.h"
#include "units/plain/UnitsConversion.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <stdexcept>

namespace vx {

std::string FormatFinite(double value, const std::string& mask) {
    // Catches infinities as well as NaN, before the mask is applied.
    if (!std::isfinite(value)) {
        throw std::domain_error("Overflow");
    }
    return FormatNumber(value, mask);
}

std::string PctInTolText(double value, const std::string& format) {
    return FormatFinite(value, DecimalFormatMask(decimals::PctInTol(CountDecimals(format))));
}

std::string PctInTolPrintedText(double value, const std::string& format) {
    // The count of decimals depends on the value as well as on its mask, unlike in PctInTolText.
    const int n = decimals::PctInTolPrinted(value, CountDecimals(format));
    // With n = 2 the mask is "##0.00"; with n = 0 it has no point at all, so that no bare
    // separator trails the number.
    return FormatFinite(value, n > 0 ? "##0." + std::string(size_t(n), '0') : "##0");
}

std::string ValueWithUnits(double value, const std::string& mask, const std::string& units) {
    return FormatFinite(value, mask) + " " + units;
}

std::string UpperLimitText(const AnalysisState& s) {
    return ValueWithUnits(s.SUUpperLimit, s.UpperLimitFormat, s.ModeUnits);
}

std::string LowerLimitText(const AnalysisState& s) {
    return ValueWithUnits(s.SULowerLimit, s.LowerLimitFormat, s.ModeUnits);
}

std::string UpperOffsetNumber(const AnalysisState& s) {
    // The scale brings the stored offset into its display units: 0.0002 at a nominal of 100 with
    // ppm offsets has the scale 1,000,000 / 100 = 10,000 and shows as 2.
    return FormatFinite(s.SUUpperOffset * s.SUOffsetScale,
                        DecimalFormatMask(decimals::SUOffset(s, true)));
}

std::string LowerOffsetNumber(const AnalysisState& s) {
    return FormatFinite(s.SULowerOffset * s.SUOffsetScale,
                        DecimalFormatMask(decimals::SUOffset(s, false)));
}

std::string UpperOffsetText(const AnalysisState& s) {
    return UpperOffsetNumber(s) + " " + s.SUOffsetUnits;
}

std::string LowerOffsetText(const AnalysisState& s) {
    return LowerOffsetNumber(s) + " " + s.SUOffsetUnits;
}

std::string MTETotalNumber(const AnalysisState& s) {
    return FormatFinite(s.MTETotalErrorLimit * s.MTEOffsetScale,
                        DecimalFormatMask(decimals::MTETotal(s)));
}

std::string MTEStandardNumber(const AnalysisState& s) {
    return FormatFinite(s.MTEStandardUncertainty * s.MTEOffsetScale,
                        DecimalFormatMask(decimals::MTEStandard(s)));
}

std::string PhysicalLimitText(const AnalysisState& s) {
    return ValueWithUnits(s.SUPhysLimit, s.PhysicalLimitFormat, s.ModeUnits);
}

std::string UpperSideCaption(int showLimitsNotOffsets) {
    return showLimitsNotOffsets == 0 ? "Upper Tolerance Limit" : "Upper Tolerance";
}

std::string LowerSideCaption(int showLimitsNotOffsets) {
    return showLimitsNotOffsets == 0 ? "Lower Tolerance Limit" : "Lower Tolerance";
}

std::string UpperSideText(const AnalysisState& s) {
    return s.ShowLimitsNotOffsets == 0 ? UpperLimitText(s) : UpperOffsetText(s);
}

std::string LowerSideText(const AnalysisState& s) {
    return s.ShowLimitsNotOffsets == 0 ? LowerLimitText(s) : LowerOffsetText(s);
}

double UpperSideValue(const AnalysisState& s) {
    // Has to branch exactly as UpperSideText does, or the figure kept beside the box would be in
    // other units than its text.
    return s.ShowLimitsNotOffsets == 0 ? s.SUUpperLimit : s.SUUpperOffset * s.SUOffsetScale;
}

double LowerSideValue(const AnalysisState& s) {
    return s.ShowLimitsNotOffsets == 0 ? s.SULowerLimit : s.SULowerOffset * s.SUOffsetScale;
}

std::string RiskDisplayFormat(const std::string& units) {
    return units == "ppm" ? "##0.0" : "##0.0000";
}

std::string ComputedFalseAcceptText(double risk, const std::string& units) {
    // A risk of 0.4 ppm gives " < 1" while an exact 0 goes on and is shown as a number. NaN fails
    // the comparison and so reaches the finite check below.
    if (units == "ppm" && risk < 1 && risk != 0) {
        return " < 1";
    }
    return FormatFinite(risk, RiskDisplayFormat(units));
}

std::string ComputedFalseRejectText(double risk, const std::string& units) {
    // There is no exception for 0 here, unlike in the false accept text.
    if (units == "ppm" && risk < 1) {
        return " < 1";
    }
    return FormatFinite(risk, RiskDisplayFormat(units));
}

std::string BaselineHeading(int falseAcceptConvention) {
    return falseAcceptConvention == 0 ? "    BASELINE RISKS (Consumer Option)"
                                      : "    BASELINE RISKS (Producer Option)";
}

std::string ComputedHeading(int falseAcceptConvention) {
    return falseAcceptConvention == 0 ? "    COMPUTED RISKS (Consumer Option)"
                                      : "    COMPUTED RISKS (Producer Option)";
}

RiskLabelStates ComputedRiskLabelStates(bool eqRatioCompute, bool eqRatioBasisFalseAccept) {
    RiskLabelStates states;
    // Exactly one of the two risk labels is greyed while the ratio is computed; equivalentRatio
    // keeps its default in both cases.
    if (eqRatioCompute) {
        states.falseAccept = eqRatioBasisFalseAccept;
        states.falseReject = !eqRatioBasisFalseAccept;
    }
    return states;
}

MTECaptions MTECaptionsForMode(int mteSpecMode) {
    // The braces fill MTECaptions by position, so these texts must keep the order of its fields.
    // The uncertainty mode leaves both signs empty, as its boxes are not the terms of a sum.
    if (mteSpecMode == 0) {
        return {"Tolerance Limit", "Fixed Limit", "% of Reading", "% In-Tolerance", "=", "+"};
    }
    return {
        "Expanded Uncertainty", "Standard Uncertainty", "Deg Freedom", "Confidence Level", "", ""};
}

double RoundHalfEven(double value) {
    // nearbyint rounds in the current mode; the program never changes it from to-nearest, whose
    // ties go to the even neighbour.
    const int mode = std::fegetround();
    // The mode is switched and put back just when it differs, so the usual call makes no change to
    // the thread's floating-point state. NaN and infinities pass through unchanged.
    if (mode != FE_TONEAREST) {
        std::fesetround(FE_TONEAREST);
    }
    const double r = std::nearbyint(value);
    if (mode != FE_TONEAREST) {
        std::fesetround(mode);
    }
    return r;
}

} // namespace vx
