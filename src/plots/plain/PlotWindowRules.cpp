#include "plots/plain/PlotWindowRules.h"

#include "engine/ArithmeticFault.h"
#include "engine/DensityCurves.h"
#include "engine/ErrorSourceRows.h"
#include "engine/InputValidation.h"
#include "engine/MTEStatistics.h"
#include "engine/UiService.h"
#include "engine/ValidateAndPrepare.h"
#include "frame/plain/FigureDecimals.h"
#include "frame/plain/NumberFormat.h"
#include "frame/plain/NumberText.h"
#include "mainwindow/plain/MainScreenText.h"

#include <array>
#include <cmath>

namespace vx {

double ZoomRangeFactor(int item) {
    switch (item) {
    case 0:
        return 0.25;
    case 1:
        return 0.5;
    case 2:
        return 1.0 / 1.5;
    case 3:
        return 1.0;
    case 4:
        return 1.0 / 0.75;
    case 5:
        return 2.0;
    case 6:
        return 4.0;
    default:
        return 0;
    }
}

int ZoomItemForFactor(double factor) {
    for (int item = 0; item < kZoomItemCount; ++item) {
        if (ZoomRangeFactor(item) == factor) {
            return item;
        }
    }
    return -1;
}

const char* ZoomItemCaption(int item) {
    static constexpr std::array<const char*, kZoomItemCount> captions{
        "400%", "200%", "150%", "100%", "75%", "50%", "25%"};
    return item >= 0 && item < kZoomItemCount ? captions[static_cast<std::size_t>(item)] : "";
}

PlotMenuState DistributionPlotMenuState(const PlotMenuInputs& in) {
    const std::string other = in.su ? "MTE" : "SU";
    PlotMenuState m;
    if (in.otherOpen) {
        m.errorEnabled = false;
        m.otherEnabled = in.ownActive;
        m.otherCaption = !in.ownActive  ? "&" + other + " Plot"
                         : in.maximised ? "&Compare " + other + " Plot"
                                        : "Re&draw " + other + " Plot";
    } else if (in.errorFromPlot) {
        m.otherEnabled = false;
        m.errorEnabled = in.ownActive;
        m.errorCaption = !in.ownActive  ? "&Error Plot"
                         : in.maximised ? "&Compare Error Plot"
                                        : "Re&draw Error Plot";
    } else {
        m.errorEnabled = in.processUncertainty;
        m.errorCaption = "&Error Plot";
        m.otherEnabled = in.otherAvailable;
        m.otherCaption = "&" + other + " Plot";
    }
    m.optionsEnabled = in.ownActive;
    if (!in.ownActive) {
        m.errorEnabled = false;
        m.otherEnabled = false;
    }
    return m;
}

void FillPlotCurve(AnalysisState& s, bool withParameters) {
    try {
        if (withParameters) {
            SetDistributionParameters(s);
        }
        FillDensityCurve(s);
    } catch (const ArithmeticFault&) {
        if (s.AnalysisScope != "MTE") {
            s.SUCurvePeak = 0;
        }
        if (s.AnalysisScope != "SU") {
            s.MTECurvePeak = 0;
        }
    }
}

bool PrepareOtherDistribution(AnalysisState& s, bool otherSU) {
    s.AnalysisScope = otherSU ? "SU" : "MTE";
    ui().setBusy(true);
    s.InputsChanged = true;
    ValidateAndPrepare(s);
    ui().yieldEvents();
    if (s.OperationFailed) {
        ui().setBusy(false);
        s.OperationFailed = false;
        s.AnalysisScope = otherSU ? "MTE" : "SU";
        s.PlotShowsSU = !otherSU;
        s.PlotShowsMTE = otherSU;
        return false;
    }
    FillPlotCurve(s, otherSU);
    ui().setBusy(false);
    if (otherSU) {
        s.SUPlotRecompute = false;
    } else {
        s.MTEPlotRecompute = false;
    }
    return true;
}

const char* PlotDistributionName(double df) {
    return df > 0 && df < 5000 ? "Student's t" : "Normal";
}

namespace {

// A value rounded to the decimals its mask shows ("#,##0.00": two), as the mask rounds it; a
// value whose mask is no decimal mask (the general format) is taken as it is.
double Rounded(double value, const std::string& mask) {
    const bool decimalMask = !mask.empty() && mask.find_first_not_of("#0,.") == std::string::npos;
    return decimalMask ? RoundedToDecimals(value, CountDecimals(mask, kPointSeparators)) : value;
}

// Silently checks one parameter's data; false (the flag cleared) when they fail.
bool DataPass(AnalysisState& s, void (*validate)(AnalysisState&)) {
    validate(s);
    if (s.OperationFailed) {
        s.OperationFailed = false;
        return false;
    }
    return true;
}

} // namespace

namespace {
// A figure rounded to the decimals it shows in its display units, back in nominal units: a mask
// counted in nominal units can hold fewer digits than the figure shows where the scale is no
// power of ten (0.25 ppm of 5 MHz is 0.00000125 MHz, seven decimals rounding it to 0.26 ppm).
double RoundedAsShown(double value, double scale, int shownDecimals) {
    const double k = scale == 0 ? 1 : scale;
    return Rounded(value * k, DecimalFormatMask(shownDecimals)) / k;
}

// The MTE total error limit as the MTE plot marks it: rounded to the decimals it shows in the
// MTE units.
double ShownMTEErrorLimit(const AnalysisState& s) {
    return RoundedAsShown(s.MTETotalErrorLimit, s.MTEOffsetScale, decimals::MTETotal(s));
}

int MaskDecimals(const std::string& mask) {
    return CountDecimals(mask, kPointSeparators);
}

// The decimals the marks of the SU tolerance hold: the nominal's as typed, each limit's mask and
// each side's offset as the main window shows it.
PlotMarkDecimals SUToleranceDecimals(const AnalysisState& s) {
    return {s.ModeDecimals, MaskDecimals(s.LowerLimitFormat), MaskDecimals(s.UpperLimitFormat),
            decimals::SUOffset(s, false), decimals::SUOffset(s, true)};
}

// The same for limits at the MTE error limit about the nominal, the offsets in units a power of
// ten exponent from the nominal's.
PlotMarkDecimals MTELimitDecimals(const AnalysisState& s, int exponent) {
    const int total = MaskDecimals(s.MTETotalFormat);
    const int limit = decimals::Sum({s.ModeDecimals, total});
    const int offset = decimals::Shifted(total, exponent);
    return {s.ModeDecimals, limit, limit, offset, offset};
}

// A value's place in a plot range from origin over span, as the curve routines mark it; outside
// the plot (not drawn) for an empty range.
float MarkIn(double value, double origin, double span) {
    const double mark = (value - origin) / span;
    return std::isfinite(mark) ? static_cast<float>(mark) : -1.0f;
}
} // namespace

MTEPlotReference MTEPlotReferenceLimits(const AnalysisState& s) {
    MTEPlotReference r;
    r.centre = Rounded(s.SUMode, DecimalFormatMask(s.ModeDecimals));
    if (s.MTEPlotUseSUTols) {
        r.upper = r.centre +
                  RoundedAsShown(s.SUUpperOffset, s.SUOffsetScale, decimals::SUOffset(s, true));
        r.lower = r.centre -
                  RoundedAsShown(s.SULowerOffset, s.SUOffsetScale, decimals::SUOffset(s, false));
        r.offsetUnits = s.SUOffsetUnits;
        r.offsetScale = s.SUOffsetScale;
        r.least = SUToleranceDecimals(s);
    } else {
        const double e = ShownMTEErrorLimit(s);
        r.upper = r.centre + e;
        r.lower = r.centre - e;
        r.offsetUnits = s.MTEOffsetUnits;
        r.offsetScale = s.MTEOffsetScale;
        r.least = MTELimitDecimals(s, s.MTEUnitsExponent);
    }
    return r;
}

SUPlotReference SUPlotReferenceLimits(const AnalysisState& s) {
    SUPlotReference r;
    r.marks = s.SUCurveMarks;
    r.lower = s.SULowerLimit;
    r.upper = s.SUUpperLimit;
    r.least = SUToleranceDecimals(s);
    const double e = s.SUPlotUseMTETols ? ShownMTEErrorLimit(s) : 0;
    if (!(e > 0) || !std::isfinite(e)) {
        return r; // no MTE limit to mark (no MTE data): the SU tolerances
    }
    r.least = MTELimitDecimals(s, s.SUUnitsExponent);
    r.lower = s.SUMode - e;
    r.upper = s.SUMode + e;
    const double span = s.SUPlotXMax - s.SUPlotXMin;
    r.marks[4] = MarkIn(r.lower, s.SUPlotXMin, span);
    r.marks[5] = MarkIn(r.upper, s.SUPlotXMin, span);
    r.bothSides = true;
    return r;
}

DistributionPlotData SUPlotData(const AnalysisState& s, const SUPlotReference& ref, float axisMax,
                                float scaleFactor) {
    return {"SU",           s.SUCurve,           s.SUCurvePoints,
            axisMax,        scaleFactor,         ref.marks,
            s.SUPlotXMin,   s.SUPlotXMax,        s.SUMode,
            ref.lower,      ref.upper,           s.SUDistribution,
            s.SUBiasStdDev, !s.SUPlotShowLimits, s.SUOffsetScale,
            s.ModeUnits,    s.SUOffsetUnits,     ref.bothSides,
            ref.least};
}

PlotMarkDecimals ErrorPlotMarkDecimals(const AnalysisState& s) {
    PlotMarkDecimals least;
    if (s.ErrorPlotReference == "SU") {
        least.lowerOffset = decimals::SUOffset(s, false);
        least.upperOffset = decimals::SUOffset(s, true);
    } else if (s.ErrorPlotReference == "MTE") {
        least.lowerOffset = least.upperOffset = decimals::MTETotal(s);
    }
    return least;
}

ErrorPlotDataChecks CheckErrorPlotData(AnalysisState& s) {
    ErrorPlotDataChecks checks;
    s.SilentValidation = true;
    checks.su = DataPass(s, ValidateSUData);
    if (!checks.su && s.ErrorPlotReference == "SU") {
        s.ErrorPlotReference = "Error";
    }
    checks.mte = DataPass(s, ValidateMTEData);
    if (!checks.mte && s.ErrorPlotReference == "MTE") {
        s.ErrorPlotReference = "Error";
    }
    s.SilentValidation = false;
    return checks;
}

void PrepareProcessErrorPlot(AnalysisState& s, double& sigma, double& df) {
    s.SUModeFormat = DecimalFormatMask(s.ModeDecimals);
    s.ErrorPlotShowLimits = true;
    sigma = 0;
    if (s.IncludeMTEBias != 0) {
        double combined = 0;
        if (CombineUncertainties(s, s.ProcessUncertainty, combined)) {
            sigma = combined;
        }
        df = s.TotalEffectiveDf;
    } else {
        sigma = s.ProcessUncertainty;
        df = s.ProcessEffectiveDf;
    }
    const std::string scope = s.AnalysisScope;
    try {
        if (s.ErrorPlotReference == "SU") {
            s.AnalysisScope = "SU";
            SetDistributionParameters(s);
            s.AnalysisScope = scope;
        }
        SetErrorPlotRange(s, sigma);
        FillErrorCurve(s, sigma);
    } catch (const ArithmeticFault&) {
        s.AnalysisScope = scope;
        s.ErrorCurvePeak = 0; // a zero span or a failed step: nothing to draw
    }
}

} // namespace vx

namespace vx {

bool NoErrorSourceIncluded(const AnalysisState& s) {
    for (int row = 1; row < kErrorSourceRows; ++row) {
        // Included (column 4) with a standard uncertainty (column 3), as the table holds them.
        if (ErrorSourceCell(s, row, 4) != 0 && ErrorSourceCell(s, row, 3) != 0) {
            return false;
        }
    }
    return true;
}

} // namespace vx
