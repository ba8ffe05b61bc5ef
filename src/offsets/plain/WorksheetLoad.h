// The rules by which the tolerance offset worksheet fills its boxes when it opens: the unit
// exponents of the lists chosen, the formats of the SU fixed parts and the choice between the
// texts the user typed last time and the stored numbers.
#pragma once

#include "engine/AnalysisState.h"
#include "offsets/plain/OffsetArithmetic.h"

#include <optional>
#include <string>
#include <string_view>

namespace vx::offsets {

// The mask of a shown text (fromText), or the held mask while the text is what the held mask
// shows for the figure: a worksheet opened and closed with nothing typed keeps every mask, and
// so every saved byte, as it was.
std::string MaskOfShown(const std::string& held, double value, const std::string& shown,
                        const std::string& fromText);

// The mask of the MTE fixed part in the MTE units: empty for a fixed part of 0, else the decimals
// of MTEFixedFormat (held in mode units) less MTEUnitsExponent, as the main window shows it.
std::string HeldFixedPartMask(const AnalysisState& s);

// SUUnitsExponent of the lists shown: 0 with "ppm" mode units or no area; for "ppm" SU units
// 6 for a zero mode, else log10(1,000,000 / |mode|) rounded half to even; otherwise the power
// of ten of the mode unit's multiplier over the SU unit's, cut toward zero when negative.
int SUUnitsExponentOfLists(const AnalysisState& s, const UnitsView& units);

// MTEOffsetDisplayExponent at load, the exponent MTEUnitsExponent takes for the lists shown: 0
// with "ppm" mode units or no area, for "ppm" MTE units the power of ten of 1,000,000 / |mode|
// as the SU's (PpmUnitsExponent), otherwise the power of ten of the multiplier ratio, cut toward
// zero when negative.
int MTEDisplayExponentOfLists(const AnalysisState& s, const UnitsView& units);

// One side's fixed-part format: d is 0 when the side's % is not 0, else the decimals typed in
// the main window's limit box of the side (plus the SU units exponent while that box shows an
// offset). A fixed part of 0 has the general format ""; a % of 0 FixedDecimalsMask(d - exp)
// (decimals::Shifted), for a part in "ppm" of the nominal shown as a limit the decimals in ppm
// that show so (decimals::PpmOfNominalUnits: 25 ppm of 5 MHz is 5.000125 MHz, six decimals where
// the exponent counts five, and 25, not 25.0), for units whose factor is no power of ten no more
// of them than the part needs beyond the decimals it was held with (0.5 °F beside a limit of
// 20.2778 °C is 0.5, not 0.5000); otherwise "" when ModeDecimals - exp + (decimals of the % as
// text) + 2 reaches d, else the same mask.
struct FixedFormatInputs {
    double fixed = 0;
    double pct = 0;
    std::string mainLimitText;        // UpperLimitBox / LowerLimitBox
    bool mainShowsOffsets = false;    // the main window's optOffsets(1)
    int unitsExponent = 0;            // SUUnitsExponent
    int modeDecimals = 0;             // ModeDecimals
    std::optional<double> ppmOf = {}; // the nominal value, for SU units in "ppm" of it
    bool decimalShift = true;         // the SU unit factor is a power of ten (DecimalShiftFactor)
    std::string heldFormat = {};      // the side's fixed-part format held so far
};
std::string FixedPartFormat(const FixedFormatInputs& in);

// A side's stored fixed part (in the SU units) as the figure its digits make. The main window
// derives it from a typed limit (limit - nominal), which carries the subtraction's binary
// remainder far below the decimals the limit shows (10 - 9.999 is 0.000999999999999446): within a
// billionth of itself of the part at the decimals of the side's limit mask (limitFormat, in the
// nominal's units) less unitsExponent, and one more (AtTypedDecimals), it is that part (0.001). A
// part finer than its limit shows stays as it is.
double FixedPartFigure(double fixed, const std::string& limitFormat, int unitsExponent);

// The text a fixed part box shows for a stored part: that figure with the part's format, so that
// no box shows a subtraction's remainder (the general format wrote all of it) and no offset or
// bias uncertainty counts its digits. The box keeps the stored part beside the text, so a
// worksheet opened and accepted with nothing typed stores nothing new.
std::string FixedPartText(double fixed, const std::string& fixedFormat,
                          const std::string& limitFormat, int unitsExponent);

// The text a % of reading box shows for a stored part: the part with the mask it was typed with
// (filed with the analysis), where that mask shows the figure whole ("0.50"), else its general
// text: a mask that rounds the figure ("##0", a new analysis's, shows 0.5 as 1) never stands for
// it, and a part of 0 reads "0".
std::string PctPartText(double pct, const std::string& format);

// The number part of a text a box shows: trimmed, up to its first blank (the main window shows
// a limit as its number, one blank and the units).
std::string ShownNumberText(std::string_view text);

// The texts of a row fed from one side: the typed texts while a typed text is stored and the
// main window's limit box still shows the stored limit text (its number part); else the fixed
// part as FixedPartText and the % as PctPartText show them. Either way the boxes hold the stored
// numbers as their figures (a text put back is the program's write).
struct SideTexts {
    const std::string& typedFixed;
    const std::string& typedPct;
    const std::string& storedLimitText; // SUUpperOffsetText / SULowerOffsetText
    std::string mainLimitText;
    double fixed = 0;
    const std::string& fixedFormat;
    double pct = 0;
    const std::string& pctFormat;
    const std::string& limitFormat; // UpperLimitFormat / LowerLimitFormat
    int unitsExponent = 0;          // SUUnitsExponent
};
PartTexts RowTexts(const SideTexts& side);

// The upper and lower sides of the analysis.
SideTexts UpperSide(const AnalysisState& s, std::string mainLimitText);
SideTexts LowerSide(const AnalysisState& s, std::string mainLimitText);

} // namespace vx::offsets
