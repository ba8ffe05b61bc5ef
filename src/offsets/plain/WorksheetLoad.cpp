#include "offsets/plain/WorksheetLoad.h"

#include "frame/plain/FigureDecimals.h"
#include "frame/plain/NumberFormat.h"
#include "frame/plain/NumberText.h"
#include "mainwindow/plain/EntryDerivations.h"
#include "units/plain/UnitsConversion.h"

#include <algorithm>
#include <cmath>

namespace vx::offsets {

std::string MaskOfShown(const std::string& held, double value, const std::string& shown,
                        const std::string& fromText) {
    return FormatNumber(value, held) == shown ? held : fromText;
}

std::string HeldFixedPartMask(const AnalysisState& s) {
    if (s.MTEFixedErrorLimit == 0) {
        return {};
    }
    return FixedDecimalsMask(decimals::MTEFixed(s));
}

namespace {

bool NoFactor(const UnitsView& units) {
    return TrimBlanks(units.area).empty() || units.mode.text == "ppm";
}

// The power of ten of the mode unit's multiplier over the list's (0 without a usable ratio).
int ListExponent(const AnalysisState& s, const UnitsView& units, const UnitListChoice& list) {
    const double divisor = s.UnitMultipliers[list.position];
    if (list.position < 0 || units.mode.position < 0 || !(divisor > 0)) {
        return 0;
    }
    return UnitsExponentOf(s.UnitMultipliers[units.mode.position] / divisor);
}

} // namespace

int SUUnitsExponentOfLists(const AnalysisState& s, const UnitsView& units) {
    if (NoFactor(units)) {
        return 0;
    }
    if (units.su.text == "ppm") {
        return PpmUnitsExponent(s.SUMode);
    }
    return ListExponent(s, units, units.su);
}

int MTEDisplayExponentOfLists(const AnalysisState& s, const UnitsView& units) {
    if (NoFactor(units)) {
        return 0;
    }
    if (units.mte.text == "ppm") {
        return PpmUnitsExponent(s.SUMode);
    }
    return ListExponent(s, units, units.mte);
}

std::string FixedPartFormat(const FixedFormatInputs& in) {
    int d = 0;
    if (in.pct == 0) {
        d = CountTypedDecimals(in.mainLimitText) + (in.mainShowsOffsets ? in.unitsExponent : 0);
    }
    if (in.fixed == 0) {
        return {};
    }
    const int shifted = decimals::Shifted(d, in.unitsExponent);
    const std::string mask = FixedDecimalsMask(shifted);
    if (in.pct == 0) {
        if (in.ppmOf && !in.mainShowsOffsets) {
            // The limit shows every digit of the part's amount in the nominal's units, more
            // than the power of ten counts where it is rounded (5.000125 MHz for 25 ppm of 5).
            return FixedDecimalsMask(decimals::PpmOfNominalUnits(
                in.fixed * std::fabs(*in.ppmOf) / 1000000.0, d, *in.ppmOf));
        }
        // Converted back from the limit's decimals, or moved by a power of ten from a limit
        // in other units: those the part was held with and those its figure needs, never the
        // zeros of the conversion's digits nor those of the limit's last place (0.5 kPa beside
        // a limit of whole Pa is 0.5, not 0.500).
        const bool moved = in.unitsExponent != 0 && !in.mainShowsOffsets;
        if ((!in.decimalShift || moved) && shifted > 0) {
            return FixedDecimalsMask(
                std::min(shifted, decimals::Sum({CountDecimals(in.heldFormat, kPointSeparators),
                                                 decimals::Exact(in.fixed, shifted)})));
        }
        return mask;
    }
    const int x = in.modeDecimals - in.unitsExponent +
                  CountDecimals(GeneralNumberText(in.pct, kPointSeparators), kPointSeparators) + 2;
    return x >= d ? std::string() : mask;
}

double FixedPartFigure(double fixed, const std::string& limitFormat, int unitsExponent) {
    // One decimal more where a rounded power of ten ("ppm" of the nominal) counts one too few.
    const int limitDecimals = CountDecimals(limitFormat, kPointSeparators);
    return AtTypedDecimals(fixed, std::max(decimals::Shifted(limitDecimals, unitsExponent), 0) + 1);
}

std::string FixedPartText(double fixed, const std::string& fixedFormat,
                          const std::string& limitFormat, int unitsExponent) {
    return FormatNumber(FixedPartFigure(fixed, limitFormat, unitsExponent), fixedFormat);
}

std::string PctPartText(double pct, const std::string& format) {
    const bool showsWhole =
        pct != 0 && std::isfinite(pct) && format.find_first_not_of("#0,.") == std::string::npos &&
        decimals::Exact(pct, decimals::kMost) <= CountDecimals(format, kPointSeparators);
    return showsWhole ? FormatNumber(pct, format) : GeneralNumberText(pct);
}

std::string ShownNumberText(std::string_view text) {
    const std::string trimmed = TrimBlanks(text);
    return trimmed.substr(0, trimmed.find(' '));
}

PartTexts RowTexts(const SideTexts& side) {
    if (side.typedFixed == kNoTypedText ||
        side.storedLimitText != ShownNumberText(side.mainLimitText)) {
        return {FixedPartText(side.fixed, side.fixedFormat, side.limitFormat, side.unitsExponent),
                PctPartText(side.pct, side.pctFormat), side.fixed, side.pct};
    }
    // The texts typed last time come back with the numbers stored from them beside them.
    return {side.typedFixed, side.typedPct, side.fixed, side.pct};
}

SideTexts UpperSide(const AnalysisState& s, std::string mainLimitText) {
    return {s.SUUpperFixedText,       s.SUUpperPctText,     s.SUUpperOffsetText,
            std::move(mainLimitText), s.SUUpperFixedOffset, s.SUUpperFixedFormat,
            s.SUUpperPctOfReading,    s.SUUpperPctFormat,   s.UpperLimitFormat,
            s.SUUnitsExponent};
}

SideTexts LowerSide(const AnalysisState& s, std::string mainLimitText) {
    return {s.SULowerFixedText,       s.SULowerPctText,     s.SULowerOffsetText,
            std::move(mainLimitText), s.SULowerFixedOffset, s.SULowerFixedFormat,
            s.SULowerPctOfReading,    s.SULowerPctFormat,   s.LowerLimitFormat,
            s.SUUnitsExponent};
}

} // namespace vx::offsets
