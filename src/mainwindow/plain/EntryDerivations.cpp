#include "mainwindow/plain/EntryDerivations.h"

#include "engine/ArithmeticFault.h"
#include "engine/MathLibrary.h"
#include "engine/StatisticsPrimitives.h"
#include "engine/UiService.h"
#include "frame/plain/FigureDecimals.h"
#include "frame/plain/NumberFormat.h"
#include "frame/plain/NumberText.h"
#include "mainwindow/plain/MainScreenText.h"
#include "units/plain/UnitsConversion.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace vx {

namespace {

// Runs one step; a step that fails is skipped.
template <typename F> void skipOnFault(F&& f) {
    try {
        f();
    } catch (const std::exception&) {
    }
}

} // namespace

double AtTypedDecimals(double offset, int typedDecimals) {
    if (typedDecimals < 0 || typedDecimals > 14 || !std::isfinite(offset)) {
        return offset;
    }
    const double typed = RoundedToDecimals(offset, typedDecimals);
    return std::fabs(typed - offset) <= 1e-9 * std::fabs(offset) ? typed : offset;
}

int WholeNumber(double value) {
    RequireFinite(value);
    const double r = RoundHalfEven(value);
    if (r < -32768.0 || r > 32767.0) {
        throw ArithmeticFault(kOverflowFault);
    }
    return int(r);
}

int ModeMagnitudeOf(double mode) {
    const double a = std::fabs(mode);
    if (!(a > 1)) {
        return 0;
    }
    return WholeNumber(std::log10(a));
}

std::string TypedFigureFormat(const std::string& typed) {
    return DecimalFormatMask(decimals::Typed(typed));
}

void UpdateSUOffsetScale(AnalysisState& s) {
    if (s.ModeUnits == "ppm") {
        s.SUOffsetScale = 1;
    } else if (s.SUOffsetUnits == "ppm") {
        s.SUOffsetScale = CheckedDivide(1000000.0, std::fabs(s.SUMode));
    }
}

void RederiveToleranceSide(AnalysisState& s, bool upper) {
    const double fixed = upper ? s.SUUpperFixedOffset : s.SULowerFixedOffset;
    const double pct = upper ? s.SUUpperPctOfReading : s.SULowerPctOfReading;
    double& limit = upper ? s.SUUpperLimit : s.SULowerLimit;
    double& offset = upper ? s.SUUpperOffset : s.SULowerOffset;
    std::string& format = upper ? s.UpperLimitFormat : s.LowerLimitFormat;

    // The limit from the parts; the % of reading part uses the magnitude of the nominal value.
    skipOnFault([&] {
        const double part = CheckedDivide(fixed, s.SUOffsetScale) +
                            RequireFinite(pct / 100.0 * std::fabs(s.SUMode));
        const double newLimit = RequireFinite(upper ? s.SUMode + part : s.SUMode - part);
        // The offset is its parts, never the difference of the limit and the nominal, which
        // carries the binary rounding of a figure near the nominal (near 12,345 into the
        // thirteenth decimal).
        limit = newLimit;
        offset = part;
    });

    // The decimals the limit needs: a Sum of the side's parts and the nominal, each part with the
    // decimals of its own figure (the fixed part's typed ones in the nominal's units, the % of
    // reading part's amount). A fixed part in units whose factor is no power of ten has those of
    // its figure converted into the nominal's units (0.5 °F is 0.2778 °C), not the digits a binary
    // fraction runs to.
    const std::string& fixedFormat = upper ? s.SUUpperFixedFormat : s.SULowerFixedFormat;
    const bool converted = s.SUOffsetUnits != "ppm" && !DecimalShiftFactor(s.SUOffsetScale);
    int d = 0;
    const auto convertedDecimals = [&](int typed) {
        return iMax(d, decimals::Converted(CheckedDivide(fixed, s.SUOffsetScale), typed));
    };
    int q = 0;
    skipOnFault([&] {
        if (pct != 0) {
            const int k = UnitsExponentOf(CheckedDivide(1.0, s.SUOffsetScale));
            d = decimals::Shifted(
                decimals::Held(AtTypedDecimals(fixed, CountDecimals(fixedFormat))), k);
            if (converted) {
                d = convertedDecimals(d);
            }
            q = decimals::PctOfReading(pct, decimals::Held(pct), s.SUMode, s.ModeControlDecimals);
        } else {
            if (offset > 0 && converted) {
                d = convertedDecimals(CountDecimals(fixedFormat) + s.SUUnitsExponent);
            } else if (offset > 0) {
                // The decimals that reproduce the part the limit was built from, not the
                // difference limit - nominal, which carries the subtraction's binary rounding
                // (1001.959964 - 1000 is 1.95996399999992): a fixed part kept without its mask
                // (an opened analysis) would otherwise show fourteen decimals.
                const double part = RoundedToDecimals(
                    AtTypedDecimals(
                        CheckedDivide(fixed, s.SUOffsetScale),
                        iMax(CountDecimals(fixedFormat) + s.SUUnitsExponent, s.ModeDecimals)),
                    14);
                d = decimals::Exact(part, 14);
                if (std::fabs(part - offset) <= 1e-9 * std::fabs(offset)) {
                    offset = part;
                }
            }
            q = s.ModeDecimals;
        }
    });
    skipOnFault([&] {
        format = DecimalFormatMask(decimals::Capped(limit, decimals::Sum({d, q, s.ModeDecimals})));
    });
}

void MirrorUpperTolerance(AnalysisState& s) {
    s.SULowerOffset = s.SUUpperOffset;
    skipOnFault([&] { s.SULowerLimit = RequireFinite(s.SUMode - s.SULowerOffset); });
    s.SULowerFixedOffset = s.SUUpperFixedOffset;
    s.SULowerPctOfReading = s.SUUpperPctOfReading;
    s.SULowerFixedText = s.SUUpperFixedText;
    s.SULowerPctText = s.SUUpperPctText;
    s.LowerLimitFormat = s.UpperLimitFormat;
}

void DeriveMTELimits(AnalysisState& s) {
    const double upper = RequireFinite(s.MTENominal + s.MTETotalErrorLimit);
    const double lower = RequireFinite(s.MTENominal - s.MTETotalErrorLimit);
    s.MTEUpperLimit = upper;
    s.MTELowerLimit = lower;
}

void DeriveMTETotalFromParts(AnalysisState& s) {
    s.MTETotalErrorLimit =
        RequireFinite(s.MTEFixedErrorLimit + s.MTEPctOfReading / 100.0 * std::fabs(s.SUMode));
    DeriveMTELimits(s);
}

double CoverageFactorRule(double p, double v) {
    if (p == 100) {
        return std::sqrt(3.0);
    }
    if (v > 0 && v < 4999) {
        if (v > 250) {
            ui().setBusy(true);
        }
        const double k = StudentTFactor(v, p / 100.0);
        ui().setBusy(false);
        return RequireFinite(k);
    }
    return RequireFinite(InvNorm((p / 100.0 + 1.0) / 2.0));
}

double ConfidenceFromCoverage(double k, double v) {
    if (v <= 0 || v >= 4999) {
        return RequireFinite((2.0 * Normal(k) - 1.0) * 100.0);
    }
    if (v > 250) {
        ui().setBusy(true);
    }
    const double p = tDistribution(k, v) * 100.0;
    ui().setBusy(false);
    return RequireFinite(p);
}

bool GuardbandMultiplierFromLimitValue(double g, double offset, double scale,
                                       const std::string& limitFormat, int unitsExponent,
                                       int typedDecimals, double& multiplier, std::string& format) {
    if (offset == 0) {
        return false;
    }
    const double m = CheckedDivide(CheckedDivide(g, offset), scale);
    const int e = WholeNumber(Log10(RequireFinite(offset * scale)));
    format = DecimalFormatMask(
        decimals::Sum({decimals::Shifted(CountDecimals(limitFormat), unitsExponent),
                       decimals::Shifted(typedDecimals, -e)}));
    multiplier = m;
    return true;
}

} // namespace vx
