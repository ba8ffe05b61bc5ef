#include "offsets/plain/OffsetArithmetic.h"

#include "frame/plain/FigureDecimals.h"
#include "frame/plain/NumberFormat.h"
#include "frame/plain/NumberText.h"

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

// The decimals of a row's offset in the units shown (e the power of ten of the unit factor f,
// toleranceUnits the offset units shown): a Sum of its parts, each with its own decimals. The
// fixed part has those typed, in the mode units Shifted by e (for a part in "ppm" of the nominal,
// every digit of its amount: decimals::PpmInNominalUnits; an MTE fixed part of 0 none); the % of
// reading part those of its amount (decimals::PctOfReading: 0.2 % of 250 is 0.5, not 0.500),
// in tolerance units Shifted by e; a % of 0 (a lower % of 0 or less) adds none.
int RowDecimals(const AnalysisState& s, const PartTexts& row, int e, bool toleranceUnits,
                const std::string& modeText, bool mte, bool lower,
                const std::optional<double>& ppmOf) {
    const int typedFixed = decimals::Typed(row.fixed);
    int fixedDecimals = toleranceUnits ? typedFixed : decimals::Shifted(typedFixed, -e);
    if (ppmOf && !toleranceUnits) {
        fixedDecimals = decimals::PpmInNominalUnits(row.fixedValue, typedFixed, *ppmOf);
    }
    if (mte && row.fixedValue == 0) {
        fixedDecimals = 0;
    }
    const bool pctCounts = lower ? row.pctValue > 0 : row.pctValue != 0;
    if (!pctCounts) {
        return mte ? decimals::Sum({fixedDecimals}) : fixedDecimals;
    }
    const int pctDecimals =
        decimals::Shifted(decimals::PctOfReading(row.pctValue, decimals::Typed(row.pct), s.SUMode,
                                                 CountValueDecimals(modeText)),
                          toleranceUnits ? e : 0);
    return decimals::Sum({fixedDecimals, pctDecimals});
}

// One offset F / f + p / 100 x |mode| of a row, with its box text and mask; the lower offset
// is shown negative. The mask has the decimals of the entries, or those the figure needs where
// they round it (decimals::Converted: 0.3 °C is 0.54 °F, not 0.5400).
OffsetResult RowOffset(const AnalysisState& s, const UnitsView& units, bool su,
                       const PartTexts& row, const std::string& modeText, bool lower) {
    const double f = UnitFactor(s, units, su);
    const int e = RoundedExponent(f);
    OffsetResult r;
    r.offset = row.fixedValue / f + row.pctValue / 100.0 * std::fabs(s.SUMode);
    r.displayExponent = units.toleranceUnits ? (su ? e : MTEMaskExponent(units, f)) : 0;
    r.shownValue = lower ? -r.offset : r.offset;
    const double shown = units.toleranceUnits ? r.shownValue * f : r.shownValue;
    r.mask = FixedDecimalsMask(
        decimals::Converted(shown, RowDecimals(s, row, e, units.toleranceUnits, modeText, !su,
                                               lower, PpmNominal(s, units, su))));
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
    return UnitsExponentOf(f, true);
}

int MTEMaskExponent(const UnitsView& units, double f) {
    return units.mte.text == "ppm" ? RoundedExponent(f) : UnitsExponentOf(f);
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

std::string LimitFormatOfOffset(std::string_view offsetText, int displayExponent, double offset,
                                double offsetScale, double mode, int modeDecimals, bool ppm) {
    const int typed = decimals::Typed(offsetText);
    const int converted = decimals::Converted(offset, decimals::Shifted(typed, -displayExponent));
    const int amount =
        ppm ? decimals::PartsPerMillion(offset * offsetScale, typed, mode, modeDecimals) : 0;
    // No more than a double holds of either limit, mode + offset or mode - offset.
    const double limit = std::fabs(mode) + std::fabs(offset);
    return DecimalFormatMask(
        decimals::Capped(limit, decimals::Sum({converted, modeDecimals, amount})));
}

} // namespace vx::offsets
