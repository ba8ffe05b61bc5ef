#include "offsets/plain/OffsetArithmetic.h"

#include "frame/plain/NumberFormat.h"
#include "frame/plain/NumberText.h"
#include "mainwindow/plain/EntryDerivations.h"

#include <algorithm>
#include <cmath>

namespace vx::offsets {

namespace {

const UnitListChoice& OffsetList(const UnitsView& units, bool su) {
    return su ? units.su : units.mte;
}

bool FactorDefined(const AnalysisState& s, const UnitsView& units, bool su) {
    return OffsetUnitFactorDefined(units.area, s.SUMode, s.UnitMultipliers, units.mode,
                                   OffsetList(units, su));
}

// One offset F / f + p / 100 x |mode| of a row, with its box text and mask; the lower offset
// is shown negative. The mask has the decimals of the entries, or those the figure needs where
// they round it (ConvertedValueDecimals: 0.3 °C is 0.54 °F, not 0.5400).
OffsetResult RowOffset(const AnalysisState& s, const UnitsView& units, bool su,
                       const PartTexts& row, const std::string& modeText, bool lower) {
    const double f = UnitFactor(s, units, su);
    const int e = RoundedExponent(f);
    OffsetResult r;
    r.offset = row.fixedValue / f + row.pctValue / 100.0 * std::fabs(s.SUMode);
    r.displayExponent = units.toleranceUnits ? (su ? e : MTEMaskExponent(units, f)) : 0;
    r.shownValue = lower ? -r.offset : r.offset;
    const double shown = units.toleranceUnits ? r.shownValue * f : r.shownValue;
    const std::optional<double> ppmOf = PpmNominal(s, units, su);
    r.mask = FixedDecimalsMask(ConvertedValueDecimals(
        shown, OffsetDecimals({e, units.toleranceUnits, row.fixed, row.pct, modeText, !su, lower,
                               row.fixedValue, row.pctValue, ppmOf})));
    const std::string& unitsText =
        units.toleranceUnits ? OffsetList(units, su).text : units.mode.text;
    r.boxText = FormatNumber(shown, r.mask) + " " + unitsText;
    r.boxFigure = shown;
    return r;
}

} // namespace

double ShownOffsetValue(const ShownOffset& box, bool toleranceUnits, double scale) {
    if (box.value) {
        return *box.value;
    }
    return toleranceUnits && scale != 0 ? box.shown / scale : box.shown;
}

std::string FixedDecimalsMask(int n) {
    return n <= 0 ? std::string("0") : "0." + std::string(static_cast<std::size_t>(n), '0');
}

double UnitFactor(const AnalysisState& s, const UnitsView& units, bool su) {
    return OffsetUnitFactor(units.area, s.SUMode, s.UnitMultipliers, units.mode,
                            OffsetList(units, su));
}

std::optional<double> PpmNominal(const AnalysisState& s, const UnitsView& units, bool su) {
    if (TrimBlanks(units.area).empty() || units.mode.text == "ppm" ||
        OffsetList(units, su).text != "ppm") {
        return std::nullopt;
    }
    return s.SUMode;
}

int RoundedExponent(double f) {
    if (!(f > 0) || !std::isfinite(f)) {
        return 0;
    }
    return static_cast<int>(
        std::clamp(std::nearbyint(std::log(f) / std::log(10.0)), -300.0, 300.0));
}

int MTEMaskExponent(const UnitsView& units, double f) {
    return units.mte.text == "ppm" ? RoundedExponent(f) : UnitsExponentOf(f);
}

int PpmDecimalsInModeUnits(double ppm, int ppmDecimals, double mode) {
    const int least = ppmDecimals + PpmUnitsExponent(mode);
    if (mode == 0 || !std::isfinite(ppm) || ppmDecimals < 0) {
        return least;
    }
    // The amount of the figure as shown in ppm, whose digits the nominal's units show.
    return std::max(least, PpmOffsetDecimals(ppmDecimals, ExactDecimals(mode, 15),
                                             RoundedToDecimals(ppm, ppmDecimals), mode));
}

int PpmDecimalsOfModeUnits(double value, int shownDecimals, double mode) {
    const int exponent = PpmUnitsExponent(mode);
    if (mode == 0 || !std::isfinite(value)) {
        return shownDecimals - exponent;
    }
    const double perPpm = std::fabs(mode) / 1000000.0;
    const double ppm = value / perPpm;
    const double shown = RoundedToDecimals(value, shownDecimals);
    for (int n = 0; n <= std::min(shownDecimals - exponent, 15); ++n) {
        const double figure = RoundedToDecimals(ppm, n);
        if (PpmDecimalsInModeUnits(figure, n, mode) == shownDecimals &&
            std::fabs(RoundedToDecimals(figure * perPpm, shownDecimals) - shown) <=
                1e-9 * std::fabs(shown)) {
            return n;
        }
    }
    return shownDecimals - exponent;
}

int OffsetDecimals(const DecimalsInputs& in) {
    const double fixed = in.fixed;
    const double pct = in.pct;
    const int typedFixed = CountTypedDecimals(in.fixedText);
    int fixedDecimals = typedFixed + (in.toleranceUnits ? 0 : in.e);
    if (in.ppmOf && !in.toleranceUnits) {
        fixedDecimals = PpmDecimalsInModeUnits(fixed, typedFixed, *in.ppmOf);
    }
    if (in.mte && fixed == 0) {
        fixedDecimals = 0;
    }
    const bool pctCounts = in.lower ? pct > 0 : pct != 0;
    int pctDecimals = 0;
    if (pctCounts) {
        pctDecimals = CountTypedDecimals(in.pctText) + CountValueDecimals(in.modeText) + 2 -
                      (in.toleranceUnits ? in.e : 0);
    } else if (!in.mte) {
        return fixedDecimals;
    }
    return std::max(fixedDecimals, pctDecimals);
}

std::string LimitFormatOfOffset(const std::string& offsetText, int displayExponent,
                                int modeDecimals, double offset, bool ppm) {
    const int typed = CountTypedDecimals(offsetText);
    const int converted = ConvertedValueDecimals(offset, typed + displayExponent);
    // A part per million of a nominal of so many decimals has at most six more than both.
    const int amount =
        ppm ? ExactDecimals(offset, std::max(typed, 0) + std::max(modeDecimals, 0) + 6) : 0;
    return DecimalFormatMask(std::max({converted, modeDecimals, amount}));
}

std::optional<OffsetResult> ComputeSUUpperOffset(const AnalysisState& s, const UnitsView& units,
                                                 const PartTexts& upper,
                                                 const std::string& modeText) {
    if (!FactorDefined(s, units, true)) {
        return std::nullopt;
    }
    OffsetResult r = RowOffset(s, units, true, upper, modeText, false);
    r.box = OffsetBox::SUUpperOffsetBox;
    r.limit = s.SUMode + r.offset;
    return r;
}

std::optional<OffsetResult> ComputeSULowerOffset(const AnalysisState& s, const UnitsView& units,
                                                 Sidedness sidedness, const PartTexts& upper,
                                                 const PartTexts& lower,
                                                 const std::string& modeText) {
    if (!FactorDefined(s, units, true)) {
        return std::nullopt;
    }
    if (sidedness == Sidedness::SingleUpper) {
        OffsetResult r;
        r.displayExponent = units.toleranceUnits ? RoundedExponent(UnitFactor(s, units, true)) : 0;
        return r;
    }
    const bool singleLower = sidedness == Sidedness::SingleLower;
    OffsetResult r = RowOffset(s, units, true, singleLower ? upper : lower, modeText, true);
    r.box = singleLower ? OffsetBox::SUUpperOffsetBox : OffsetBox::SULowerOffsetBox;
    r.limit = s.SUMode - r.offset;
    return r;
}

std::optional<OffsetResult> ComputeMTEOffset(const AnalysisState& s, const UnitsView& units,
                                             const PartTexts& parts, const std::string& modeText) {
    if (!FactorDefined(s, units, false)) {
        return std::nullopt;
    }
    OffsetResult r = RowOffset(s, units, false, parts, modeText, false);
    r.box = OffsetBox::MTEOffsetBox;
    return r;
}

} // namespace vx::offsets
