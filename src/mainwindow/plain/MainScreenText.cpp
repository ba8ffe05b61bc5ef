#include "mainwindow/plain/MainScreenText.h"

#include "frame/plain/NumberFormat.h"
#include "frame/plain/NumberText.h"
#include "units/plain/UnitsConversion.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <stdexcept>

namespace vx {

std::string FormatFinite(double value, const std::string& mask) {
    if (!std::isfinite(value)) {
        throw std::domain_error("Overflow");
    }
    return FormatNumber(value, mask);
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

namespace {
// The offset in its units with the limit's decimals less the units' exponent. An offset shown in
// other units than the nominal's (in ppm of the nominal value, in units whose factor is no power
// of ten, or a power of ten other than 1) shows no more of them than its figure needs beyond the
// fixed part's: the limit in nominal units may need more (2 ppm of 1,000,010 V is 2.00002 V; 0.5
// °F is 0.2778 °C; 0.5 kPa is 500 Pa, whose limit's decimals would pad 0.5 kPa to 0.500). A power
// of ten whose exponent counts one too few (the logarithm of 0.001 comes out -2.99... and is cut to
// -2) counts its own, so that the offset shows the decimal its figure has: 1 mV in V is 0.001, not
// 0.00.
int offsetDecimals(double offset, const std::string& limitMask, const std::string& fixedMask,
                   const AnalysisState& s) {
    const double scale = s.SUOffsetScale;
    int decimals = CountDecimals(limitMask) - s.SUUnitsExponent;
    const double shown = offset * scale;
    const bool ppm = s.SUOffsetUnits == "ppm" && s.ModeUnits != "ppm";
    const bool decimalShift = DecimalShiftFactor(scale);
    if (!ppm && decimalShift && scale > 0 &&
        UnitsExponentOf(scale) != std::lround(std::log10(scale))) {
        decimals = CountDecimals(limitMask) - int(std::lround(std::log10(scale)));
    }
    if ((ppm || !decimalShift || scale != 1) && decimals > 0) {
        decimals =
            std::min(decimals, std::max(CountDecimals(fixedMask), ExactDecimals(shown, decimals)));
    }
    return decimals;
}
} // namespace

int UpperOffsetDecimals(const AnalysisState& s) {
    return offsetDecimals(s.SUUpperOffset, s.UpperLimitFormat, s.SUUpperFixedFormat, s);
}

int LowerOffsetDecimals(const AnalysisState& s) {
    return offsetDecimals(s.SULowerOffset, s.LowerLimitFormat, s.SULowerFixedFormat, s);
}

std::string UpperOffsetNumber(const AnalysisState& s) {
    return FormatFinite(s.SUUpperOffset * s.SUOffsetScale,
                        DecimalFormatMask(UpperOffsetDecimals(s)));
}

std::string LowerOffsetNumber(const AnalysisState& s) {
    return FormatFinite(s.SULowerOffset * s.SUOffsetScale,
                        DecimalFormatMask(LowerOffsetDecimals(s)));
}

std::string UpperOffsetText(const AnalysisState& s) {
    return UpperOffsetNumber(s) + " " + s.SUOffsetUnits;
}

std::string LowerOffsetText(const AnalysisState& s) {
    return LowerOffsetNumber(s) + " " + s.SUOffsetUnits;
}

int MTETotalDecimals(const AnalysisState& s) {
    return CountDecimals(s.MTETotalFormat) - s.MTEUnitsExponent;
}

std::string MTETotalNumber(const AnalysisState& s) {
    return FormatFinite(s.MTETotalErrorLimit * s.MTEOffsetScale,
                        DecimalFormatMask(MTETotalDecimals(s)));
}

std::string MTEStandardNumber(const AnalysisState& s) {
    const std::string mask =
        DecimalFormatMask(CountDecimals(s.MTEStandardUncertaintyFormat) - s.MTEUnitsExponent);
    return FormatFinite(s.MTEStandardUncertainty * s.MTEOffsetScale, mask);
}

std::string PhysicalLimitText(const AnalysisState& s) {
    return ValueWithUnits(s.SUPhysLimit, s.PhysicalLimitFormat, s.ModeUnits);
}

std::string UpperSideCaption(int showLimitsNotOffsets) {
    return showLimitsNotOffsets == 0 ? "Upper Tolerance" : "Upper Tolerance Limit";
}

std::string LowerSideCaption(int showLimitsNotOffsets) {
    return showLimitsNotOffsets == 0 ? "Lower Tolerance" : "Lower Tolerance Limit";
}

std::string UpperSideText(const AnalysisState& s) {
    return s.ShowLimitsNotOffsets == 0 ? UpperLimitText(s) : UpperOffsetText(s);
}

std::string LowerSideText(const AnalysisState& s) {
    return s.ShowLimitsNotOffsets == 0 ? LowerLimitText(s) : LowerOffsetText(s);
}

double UpperSideValue(const AnalysisState& s) {
    return s.ShowLimitsNotOffsets == 0 ? s.SUUpperLimit : s.SUUpperOffset * s.SUOffsetScale;
}

double LowerSideValue(const AnalysisState& s) {
    return s.ShowLimitsNotOffsets == 0 ? s.SULowerLimit : s.SULowerOffset * s.SUOffsetScale;
}

std::string RiskDisplayFormat(const std::string& units) {
    return units == "ppm" ? "##0.0" : "##0.0000";
}

std::string ComputedFalseAcceptText(double risk, const std::string& units) {
    if (units == "ppm" && risk < 1 && risk != 0) {
        return " < 1";
    }
    return FormatFinite(risk, RiskDisplayFormat(units));
}

std::string ComputedFalseRejectText(double risk, const std::string& units) {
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
    if (eqRatioCompute) {
        states.falseAccept = eqRatioBasisFalseAccept;
        states.falseReject = !eqRatioBasisFalseAccept;
    }
    return states;
}

MTECaptions MTECaptionsForMode(int mteSpecMode) {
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
