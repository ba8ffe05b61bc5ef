// The arithmetic of the tolerance offset worksheet: the unit factor of the SU and MTE offset
// units, the SU upper and lower offsets and the MTE offset (a fixed part in the offset units
// plus a % of the mode's magnitude), and the decimals they are shown with.
//
// The functions take what the worksheet's boxes show (the numbers they hold, their texts for the
// decimals typed, list selections, the display option) and return what the worksheet writes: the
// offset box's text and figure, the limit, the mask and the display exponent. They read no number
// from a text and change nothing themselves; the window stores the results and then asks for the
// bias uncertainty (BiasUncertainty.h).
#pragma once

#include "engine/AnalysisState.h"
#include "units/plain/UnitsConversion.h"

#include <optional>
#include <string>
#include <string_view>

namespace vx::offsets {

// The units side of the worksheet as shown: the measurement area box's text, the three units
// lists (positions index UnitMultipliers) and the display option.
struct UnitsView {
    std::string area;            // MeasAreaBox
    UnitListChoice mode;         // ModeUnitsBox
    UnitListChoice su;           // SUOffsetUnitsBox
    UnitListChoice mte;          // MTEOffsetUnitsBox
    bool toleranceUnits = false; // OffsetUnitsButton selected ("Tolerance Units")
};

// One row of part entries: the texts of the fixed part and the % of reading (their decimals give
// the masks) and the numbers the boxes hold (the figure a box was shown with, or the number
// typed; 0 for an empty box).
struct PartTexts {
    std::string fixed;
    std::string pct;
    double fixedValue = 0;
    double pctValue = 0;
};

// opt_Tolerance: 0 "Two-Sided", 1 "Single-Sided Upper", 2 "Single-Sided Lower".
enum class Sidedness { TwoSided = 0, SingleUpper = 1, SingleLower = 2 };

// The box a computation writes.
enum class OffsetBox { None, SUUpperOffsetBox, SULowerOffsetBox, MTEOffsetBox };

struct OffsetResult {
    OffsetBox box = OffsetBox::None; // None: only displayExponent is meaningful
    std::string boxText;             // shown value with mask, one blank, the units shown
    double boxFigure = 0;            // the number the text shows, in the units shown
    double offset = 0;               // the offset's magnitude in mode units
    double shownValue = 0;           // the value the box shows, signed, in mode units
    double limit = 0;                // SUUpperLimit / SULowerLimit (SU only)
    std::string mask;                // UpperLimitFormat / LowerLimitFormat / MTEOffsetFormat
    int displayExponent = 0;         // SUOffsetDisplayExponent / MTEOffsetDisplayExponent
};

// An offset box as it stands: its text (its decimals give masks), the number it shows in the
// units shown (its figure), and, while it still shows the text a computation wrote, the value
// behind that text at full precision (signed, in mode units). A total derived from parts is
// stored as computed, never as read back from its rounded text.
struct ShownOffset {
    std::string text;
    double shown = 0;
    std::optional<double> value = {};
};

// The box's value in mode units: the computed value while the box shows it, else the number it
// shows (divided by scale while tolerance units are shown; a scale of 0 counts as 1).
double ShownOffsetValue(const ShownOffset& box, bool toleranceUnits, double scale);

// "0" for n <= 0, else "0." followed by n zeros.
std::string FixedDecimalsMask(int n);

// The unit factor f of the SU (su true) or the MTE offset units as the worksheet shows them.
double UnitFactor(const AnalysisState& s, const UnitsView& units, bool su);

// The nominal value while the SU (su true) or the MTE offset units are "ppm" of it, as the unit
// factor takes them (an area, mode units other than "ppm"); none otherwise.
std::optional<double> PpmNominal(const AnalysisState& s, const UnitsView& units, bool su);

// The display exponent of a factor f: UnitsExponentOf(f) rounded (log10 f to the nearest
// integer, ties to even; a power of ten its own).
int RoundedExponent(double f);

// The power of ten MTEOffsetDisplayExponent takes for an MTE factor f shown in tolerance units:
// the one the MTE masks count with (MTEUnitsExponent's rule), so that a mask the worksheet
// writes from the decimals it shows gives them back wherever the figure is shown in the MTE
// units: a "ppm" factor's rounded half to even (PpmUnitsExponent), any other's cut toward zero
// when negative (UnitsExponentOf, as MTEUnitsExponent; 0.001 gives -3 in both).
int MTEMaskExponent(const UnitsView& units, double f);

// SUUpperOffsetBox from the upper row; limit SUMode + U. No result outside the preconditions
// ("ppm" offset units of a zero mode, a list without selection, a multiplier not positive).
std::optional<OffsetResult> ComputeSUUpperOffset(const AnalysisState& s, const UnitsView& units,
                                                 const PartTexts& upper,
                                                 const std::string& modeText);

// The lower offset, shown negative: from the lower row into SULowerOffsetBox (two-sided) or
// from the upper row into SUUpperOffsetBox (single-sided lower); limit SUMode - L. For a
// single-sided upper tolerance only the display exponent (box None).
std::optional<OffsetResult> ComputeSULowerOffset(const AnalysisState& s, const UnitsView& units,
                                                 Sidedness sidedness, const PartTexts& upper,
                                                 const PartTexts& lower,
                                                 const std::string& modeText);

// MTEOffsetBox from MTEFixedBox and MTEPctBox with the MTE unit factor (no limit).
std::optional<OffsetResult> ComputeMTEOffset(const AnalysisState& s, const UnitsView& units,
                                             const PartTexts& parts, const std::string& modeText);

// The mask of the limit an SU offset box gives, from the box's text (in offset units of
// displayExponent) and the offset it stands for in mode units: a Sum of the nominal value's
// modeDecimals and the offset in mode units (121.5 + 1 is 122.5, not 123), the offset with the
// decimals of its figure converted into mode units (decimals::Converted: 0.5 °F is 0.2778 °C, four
// decimals where the text's count gives one), an offset shown in "ppm" of the nominal value mode
// (ppm) with those of its amount (decimals::PartsPerMillion of offset x offsetScale: 2 ppm of 10.5
// is 0.000021, six decimals where the exponent counts five; 2 ppm of 1,000,010 is 2.00002, five).
std::string LimitFormatOfOffset(std::string_view offsetText, int displayExponent, double offset,
                                double offsetScale, double mode, int modeDecimals, bool ppm);

} // namespace vx::offsets
