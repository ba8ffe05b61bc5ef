#include "frame/plain/FigureDecimals.h"

#include "frame/plain/NumberText.h"
#include "units/plain/UnitsConversion.h"

#include <algorithm>
#include <cmath>

namespace vx::decimals {

namespace {

// Whether value is the figure its decimals show: its fifteen significant digits (its binary
// rounding aside) need no more.
bool ShowsWhole(double value, int decimals) {
    return RoundedToDecimals(value, decimals) == RoundedToDecimals(value, kMost);
}

// The decimal exponent of a positive finite a (floor of log10 a), put right where log10 rounds
// across a power of ten.
int DecimalExponent(double a) {
    int exponent = static_cast<int>(std::floor(std::log10(a)));
    if (std::pow(10.0, exponent) > a) {
        --exponent;
    } else if (std::pow(10.0, exponent + 1) <= a) {
        ++exponent;
    }
    return exponent;
}

} // namespace

int Capped(double value, int decimals) {
    const double a = std::fabs(value);
    if (!(a > 0) || !std::isfinite(a)) {
        return decimals;
    }
    return std::min(decimals, std::max(kMost - 1 - DecimalExponent(a), 0));
}

int Typed(std::string_view text, NumberSeparators seps) {
    return CountTypedDecimals(text, seps);
}

int Held(double figure) {
    return CountTypedDecimals(GeneralNumberText(figure, kPointSeparators), kPointSeparators);
}

int Exact(double value, int most) {
    most = Capped(value, std::clamp(most, 0, kMost));
    const double a = std::fabs(value);
    if (!(a > 0) || !std::isfinite(a)) {
        return 0;
    }
    // Both roundings are decimal numbers read back: equal digits give equal doubles, so a digit
    // is never lost however large the value (a tolerance relative to it would drop the last
    // decimals of 12,345.12345).
    const double exact = RoundedToDecimals(a, most);
    for (int k = 0; k < most; ++k) {
        if (RoundedToDecimals(a, k) == exact) {
            return k;
        }
    }
    return most;
}

int Within(double value, double relative, int most) {
    most = Capped(value, std::clamp(most, 0, kMost));
    const double a = std::fabs(value);
    if (!(a > 0) || !std::isfinite(a)) {
        return 0;
    }
    const double figure = RoundedToDecimals(a, most);
    for (int k = 0; k < most; ++k) {
        if (std::fabs(RoundedToDecimals(a, k) - figure) <= relative * figure) {
            return k;
        }
    }
    return most;
}

int Sum(std::initializer_list<int> parts) {
    int most = 0;
    for (const int d : parts) {
        most = std::max(most, d);
    }
    return most;
}

int Product(double factor, int factorDecimals, double figure, int figureDecimals) {
    factorDecimals = std::max(factorDecimals, 0);
    const int further = ShowsWhole(factor, factorDecimals)
                            ? factorDecimals
                            : std::min(factorDecimals, kHeldFactorDecimals);
    return Exact(factor * figure, std::max(figureDecimals, 0) + further);
}

int PctOfReading(double pct, int pctDecimals, double mode, int modeDecimals) {
    // The product of two figures of so many decimals has at most their sum (a percentage two
    // more).
    return Exact(pct / 100.0 * mode, std::max(pctDecimals, 0) + std::max(modeDecimals, 0) + 2);
}

int PartsPerMillion(double ppm, int ppmDecimals, double mode, int modeDecimals) {
    return PctOfReading(ppm / 10000.0, std::max(ppmDecimals, 0) + 4, mode, modeDecimals);
}

int Shifted(int decimals, int exponent) {
    return decimals - exponent;
}

int PpmInNominalUnits(double ppm, int ppmDecimals, double mode) {
    const int least = Shifted(ppmDecimals, -PpmUnitsExponent(mode));
    if (mode == 0 || !std::isfinite(ppm) || ppmDecimals < 0) {
        return least;
    }
    // The amount of the figure as shown in ppm, whose digits the nominal's units show.
    return Sum({least, PartsPerMillion(RoundedToDecimals(ppm, ppmDecimals), ppmDecimals, mode,
                                       Exact(mode, kMost))});
}

int PpmOfNominalUnits(double value, int shownDecimals, double mode) {
    const int fallback = Shifted(shownDecimals, PpmUnitsExponent(mode));
    if (mode == 0 || !std::isfinite(value)) {
        return fallback;
    }
    const double perPpm = std::fabs(mode) / 1000000.0;
    const double ppm = value / perPpm;
    const double shown = RoundedToDecimals(value, shownDecimals);
    for (int n = 0; n <= std::min(fallback, kMost); ++n) {
        const double figure = RoundedToDecimals(ppm, n);
        if (PpmInNominalUnits(figure, n, mode) == shownDecimals &&
            std::fabs(RoundedToDecimals(figure * perPpm, shownDecimals) - shown) <=
                1e-9 * std::fabs(shown)) {
            return n;
        }
    }
    return fallback;
}

int PctInTol(int decimals) {
    return std::min(std::max(decimals, kPctInTolDecimals), kMost);
}

int PctInTolPrinted(double value, int maskDecimals) {
    return maskDecimals > kPctInTolDecimals ? std::min(maskDecimals, kMost)
                                            : Exact(value, kPctInTolDecimals);
}

int Kept(double figure, int maskDecimals) {
    return Capped(figure, std::max(maskDecimals, Held(figure)));
}

int Significant(double value, int digits) {
    const double a = std::fabs(value);
    if (!(a > 0) || !std::isfinite(a)) {
        return 0;
    }
    return std::max(digits - 1 - DecimalExponent(a), 0);
}

int Derived(double value, int least) {
    return std::max(Visible(value, least), Significant(value));
}

int DerivedUnlessExact(double value, int decimals) {
    if (value == 0 || !std::isfinite(value) || ShowsWhole(value, decimals)) {
        return Capped(value, decimals);
    }
    return Capped(value, std::max(decimals, std::min(Significant(value), kMost)));
}

int Converted(double value, int decimals) {
    return Capped(value, std::max(decimals, Exact(value, DerivedUnlessExact(value, decimals))));
}

int Visible(double value, int decimals) {
    if (value == 0) {
        return decimals;
    }
    double a = std::fabs(value);
    int k = decimals;
    if (std::floor(std::pow(10.0, k) * a) > 0) {
        return decimals;
    }
    while (k <= 10 && std::floor(a) == 0) {
        a *= 10;
        ++k;
    }
    return k;
}

int Solved(double tolerance) {
    const double t = std::fabs(tolerance);
    if (!(t > 0) || !std::isfinite(t)) {
        return t == 0 ? kMost : 0;
    }
    return std::clamp(-DecimalExponent(t) - 3, 0, kMost);
}

double SolvedTolerance(int decimals) {
    return std::pow(10.0, -(decimals + 3));
}

int Resolved(double value, double resolution, int most) {
    const double a = std::fabs(value);
    if (!std::isfinite(a) || !(a >= resolution) || !(resolution > 0)) {
        return 0;
    }
    const int held = static_cast<int>(std::floor(std::log10(a / resolution))) + 1;
    return std::clamp(held, 1, std::max(most, 1));
}

int MTETotal(const AnalysisState& s) {
    return Shifted(CountDecimals(s.MTETotalFormat, kPointSeparators), s.MTEUnitsExponent);
}

int MTEFixed(const AnalysisState& s) {
    return Shifted(CountDecimals(s.MTEFixedFormat, kPointSeparators), s.MTEUnitsExponent);
}

int MTEStandard(const AnalysisState& s) {
    return Shifted(CountDecimals(s.MTEStandardUncertaintyFormat, kPointSeparators),
                   s.MTEUnitsExponent);
}

int SUOffset(const AnalysisState& s, bool upper) {
    const std::string& limitFormat = upper ? s.UpperLimitFormat : s.LowerLimitFormat;
    const double scale = s.SUOffsetScale;
    const bool ppm = s.SUOffsetUnits == "ppm" && s.ModeUnits != "ppm";
    const bool decimalShift = DecimalShiftFactor(scale);
    const int shifted = Shifted(CountDecimals(limitFormat, kPointSeparators), s.SUUnitsExponent);
    // In other units than the nominal's (a power of ten other than 1 too: 0.5 kPa is 500 Pa,
    // whose limit's decimals would pad 0.5 kPa to 0.500), no more than the figure needs.
    if ((!ppm && decimalShift && scale == 1) || shifted <= 0) {
        return shifted;
    }
    // Back in the units the fixed part was typed in: its decimals, and those the figure needs.
    const double shown = (upper ? s.SUUpperOffset : s.SULowerOffset) * s.SUOffsetScale;
    const std::string& fixedFormat = upper ? s.SUUpperFixedFormat : s.SULowerFixedFormat;
    return Capped(shown, std::min(shifted, Sum({CountDecimals(fixedFormat, kPointSeparators),
                                                Exact(shown, shifted)})));
}

namespace {

// The guardband m x T beside a tolerance of toleranceDecimals: Sum of the tolerance and the
// Product.
int Guardband(double multiplier, int multiplierDecimals, double offset, int toleranceDecimals) {
    const int tolerance = std::max(toleranceDecimals, 0);
    return Sum({tolerance, Product(multiplier, multiplierDecimals, offset, tolerance)});
}

double Multiplier(const AnalysisState& s, bool upper) {
    return upper ? s.UpperGuardbandMultiplier : s.LowerGuardbandMultiplier;
}

double Offset(const AnalysisState& s, bool upper) {
    return upper ? s.SUUpperOffset : s.SULowerOffset;
}

} // namespace

int GuardbandLimit(const AnalysisState& s, bool upper, int multiplierDecimals) {
    const std::string& limitFormat = upper ? s.UpperLimitFormat : s.LowerLimitFormat;
    const double distance = Multiplier(s, upper) * Offset(s, upper);
    return Capped(upper ? s.SUMode + distance : s.SUMode - distance,
                  Guardband(Multiplier(s, upper), multiplierDecimals, Offset(s, upper),
                            CountDecimals(limitFormat, kPointSeparators)));
}

int GuardbandDistance(const AnalysisState& s, bool upper, int multiplierDecimals) {
    const double scale = s.SUOffsetScale == 0 ? 1 : s.SUOffsetScale;
    return Capped(Multiplier(s, upper) * Offset(s, upper) * scale,
                  Guardband(Multiplier(s, upper), multiplierDecimals, Offset(s, upper) * scale,
                            SUOffset(s, upper)));
}

} // namespace vx::decimals
