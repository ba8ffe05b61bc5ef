// The powers of ten of the SU and MTE unit factors.
#include "units/plain/UnitsConversion.h"

#include "frame/plain/NumberFormat.h"
#include "frame/plain/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

namespace vx {
namespace {

TEST(UnitsConversion, SUUnitsExponent) {
    struct Case {
        const char* area;
        const char* modeUnits;
        const char* offsetUnits;
        double mode;
        double scale;
        int exponent;
    };
    // Expected values: a power of ten its own (ln(1000)/ln(10) = 2.9999999999999996 is 3,
    // ln(0.001)/ln(10) = -2.9999999999999996 is -3, not -2 cut toward zero); any other factor
    // the quotient ln(f) / ln(10) truncated when negative, rounded half to even otherwise.
    const Case cases[] = {
        {"", "V", "mV", 1, 1000, 0},  // no area
        {" ", "V", "mV", 1, 1000, 0}, // a single blank is no area
        {"DC Voltage", "ppm", "mV", 1, 1000, 0},
        {"DC Voltage", "V", "ppm", 2.5, 400000, 6}, // 1E6 / 2.5: 5.60 rounds to 6
        {"DC Voltage", "V", "ppm", 0, 1, 6},
        {"DC Voltage", "V", "mV", 1, 1000, 3},
        {"DC Voltage", "mV", "V", 1, 0.001, -3},
        {"Pressure", "Pa", "kPa", 1, 0.001, -3},
        {"Length", "nm", "mm", 1, 1e-6, -6},
        {"DC Voltage", "V", "V", 1, 0.5, 0},
        {"DC Voltage", "V", "V", 1, 0.04, -1},
        {"DC Voltage", "V", "V", 1, 50, 2},
        {"DC Voltage", "V", "V", 1, -5, 0},
    };
    for (const Case& c : cases) {
        AnalysisState s;
        s.MeasurementArea = c.area;
        s.ModeUnits = c.modeUnits;
        s.SUOffsetUnits = c.offsetUnits;
        s.SUMode = c.mode;
        s.SUOffsetScale = c.scale;
        s.SUUnitsExponent = 99;
        ComputeSUUnitsExponent(s);
        EXPECT_EQ(s.SUUnitsExponent, c.exponent)
            << c.area << " " << c.offsetUnits << " " << c.scale;
    }

    AnalysisState s;
    s.MeasurementArea = "DC Voltage";
    s.SUOffsetScale = 0;
    ComputeSUUnitsExponent(s);
    EXPECT_EQ(s.SUOffsetScale, 1);
    EXPECT_EQ(s.SUUnitsExponent, 0);
}

TEST(UnitsConversion, MTEUnitsExponent) {
    AnalysisState s;
    s.MeasurementArea = " ";
    s.MTEOffsetScale = 1000;
    ComputeMTEUnitsExponent(s);
    EXPECT_EQ(s.MTEUnitsExponent, 0); // the trimmed area is empty

    s.MeasurementArea = "DC Voltage";
    ComputeMTEUnitsExponent(s);
    EXPECT_EQ(s.MTEUnitsExponent, 3);

    // "ppm" MTE units: the power of ten of 1E6 / |mode| rounded half to even, as the SU's (a
    // figure in ppm has that many decimals more in mode units).
    s.MTEOffsetUnits = "ppm";
    const std::pair<double, int> ppm[] = {{2.5, 6}, {0.001, 9}, {1, 6},    {10, 5},
                                          {-10, 5}, {100, 4},   {1000, 3}, {1000010, 0},
                                          {2e6, 0}, {5e6, -1},  {0, 6}};
    for (const auto& [mode, exponent] : ppm) {
        s.SUMode = mode;
        s.MTEUnitsExponent = 99;
        ComputeMTEUnitsExponent(s);
        EXPECT_EQ(s.MTEUnitsExponent, exponent) << mode;
        EXPECT_EQ(PpmUnitsExponent(mode), exponent) << mode;
    }

    s.ModeUnits = "ppm";
    ComputeMTEUnitsExponent(s);
    EXPECT_EQ(s.MTEUnitsExponent, 0);

    s.ModeUnits = "V";
    s.MTEOffsetUnits = "mV";
    s.MTEOffsetScale = 0;
    ComputeMTEUnitsExponent(s);
    EXPECT_EQ(s.MTEOffsetScale, 1);
    EXPECT_EQ(s.MTEUnitsExponent, 0);
}

TEST(UnitsConversion, OffsetScalesFromTheThreeUnitLists) {
    // Units listed at positions 0..3 with multipliers 0.001 (mV), 1 (V), 1 (ppm), 0 (bad).
    const auto state = [] {
        AnalysisState s;
        s.MeasurementArea = "DC Voltage";
        s.SUMode = 2.5;
        s.SUOffsetScale = 7;
        s.MTEOffsetScale = 7;
        s.UnitMultipliers.resize(4);
        s.UnitMultipliers.set(0, 0.001);
        s.UnitMultipliers.set(1, 1);
        s.UnitMultipliers.set(2, 1);
        return s;
    };
    const UnitListChoice mV{0, "mV"}, V{1, "V"}, ppm{2, "ppm"}, bad{3, "x"}, none{-1, ""};
    struct Case {
        const char* what;
        UnitListChoice mode, su, mte;
        double suScale, mteScale; // closed forms: m(mode) / m(offset), 1E6 / |mode|
    };
    const Case cases[] = {
        {"V shown in mV, MTE in V", V, mV, V, 1 / 0.001, 1},
        {"mV shown in V", mV, V, V, 0.001, 0.001},
        {"ppm offsets of the mode 2.5", V, ppm, ppm, 400000, 400000},
        {"ppm mode units", ppm, mV, ppm, 1, 1},
        {"an offset unit of multiplier 0", V, bad, mV, 1, 1000},
        {"no mode unit selected", none, mV, V, 1, 1},
    };
    for (const Case& c : cases) {
        AnalysisState s = state();
        ComputeOffsetScales(s, c.mode, c.su, c.mte);
        EXPECT_DOUBLE_EQ(s.SUOffsetScale, c.suScale) << c.what;
        EXPECT_DOUBLE_EQ(s.MTEOffsetScale, c.mteScale) << c.what;
    }

    AnalysisState s = state();
    ComputeOffsetScales(s, V, none, mV); // an offset list without selection changes nothing
    EXPECT_EQ(s.SUOffsetScale, 7);
    s.MeasurementArea.clear(); // no area: both 1
    ComputeOffsetScales(s, V, mV, mV);
    EXPECT_EQ(s.SUOffsetScale, 1);
    EXPECT_EQ(s.MTEOffsetScale, 1);
    s = state();
    s.SUMode = 0; // ppm of a zero mode is left open: 1
    ComputeOffsetScales(s, V, ppm, ppm);
    EXPECT_EQ(s.SUOffsetScale, 1);
    EXPECT_EQ(s.MTEOffsetScale, 1);
    EXPECT_EQ(s.UnitMultipliers[-1], 0);
    EXPECT_EQ(s.UnitMultipliers[4], 0); // outside the list
}

// A file written while "ppm" MTE units counted 6 decimals at every nominal: the masks of its
// MTE figures are re-expressed for the nominal's exponent. The fixed part a user typed counts
// its decimals + 6, the total an OK in ppm wrote its decimals + the power of ten of the factor
// (5 at 10 V, 4 at 100 V, 0 at 1,000,010 V); either shows the decimals typed, each mask then
// counting them + the nominal's exponent (the rule the masks follow, written out here).
TEST(UnitsConversion, AFileOfTheOldPpmExponentShowsTheTypedFigures) {
    struct Case {
        const char* what;
        double mode;
        double typed; // the figure typed, in ppm
        int typedDecimals;
        int totalDecimals; // mode-unit decimals of the total's mask in the file
        int fixedDecimals;
        int exponent; // the nominal's
    };
    const Case cases[] = {
        {"0.25 ppm of 10 V (shown 0.3)", 10, 0.25, 2, 2 + 5, 2 + 6, 5},
        {"1.5 ppm of 10 V (shown 2)", 10, 1.5, 1, 1 + 5, 1 + 6, 5},
        {"0.125 ppm of 100 V (shown 0.1)", 100, 0.125, 3, 3 + 4, 3 + 6, 4},
        {"0.25 ppm of 1,000,010 V (shown 0)", 1000010, 0.25, 2, 2 + 0, 2 + 6, 0},
        {"0.0625 ppm of -1000 V", -1000, 0.0625, 4, 4 + 3, 4 + 6, 3},
        // Typed in the main window: both masks count + 6; a trailing zero typed stays.
        {"0.250 typed in the main window", 10, 0.25, 3, 3 + 6, 3 + 6, 5},
        // Below 1 V the stored 6 showed the decimals typed, which the factor's 9 keeps.
        {"0.25 ppm of 0.001 V", 0.001, 0.25, 2, 2 + 6, 2 + 6, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AnalysisState s;
        s.MeasurementArea = "DC Voltage";
        s.ModeUnits = "V";
        s.MTEOffsetUnits = "ppm";
        s.SUMode = c.mode;
        s.MTEOffsetScale = 1000000.0 / std::abs(c.mode);
        s.MTEUnitsExponent = 6;
        s.MTETotalErrorLimit = c.typed / s.MTEOffsetScale;
        s.MTEFixedErrorLimit = s.MTETotalErrorLimit;
        s.MTETotalFormat = DecimalFormatMask(c.totalDecimals);
        s.MTEFixedFormat = DecimalFormatMask(c.fixedDecimals);
        s.MTEStandardUncertaintyFormat = "";
        AdoptPpmMTEUnitsExponent(s);
        EXPECT_EQ(s.MTEUnitsExponent, c.exponent);
        EXPECT_EQ(CountDecimals(s.MTEFixedFormat, kPointSeparators) - s.MTEUnitsExponent,
                  c.typedDecimals);
        EXPECT_EQ(CountDecimals(s.MTETotalFormat, kPointSeparators) - s.MTEUnitsExponent,
                  c.typedDecimals);
        EXPECT_EQ(s.MTEStandardUncertaintyFormat, "");
    }

    // Left alone: an exponent that is already the nominal's, MTE units other than "ppm".
    AnalysisState s;
    s.MeasurementArea = "DC Voltage";
    s.ModeUnits = "V";
    s.MTEOffsetUnits = "ppm";
    s.SUMode = 10;
    s.MTEOffsetScale = 100000;
    s.MTEUnitsExponent = 5;
    s.MTETotalErrorLimit = 2.5e-6;
    s.MTETotalFormat = DecimalFormatMask(6);
    AdoptPpmMTEUnitsExponent(s);
    EXPECT_EQ(s.MTETotalFormat, DecimalFormatMask(6));
    s.MTEOffsetUnits = "mV";
    s.MTEUnitsExponent = 6;
    AdoptPpmMTEUnitsExponent(s);
    EXPECT_EQ(s.MTEUnitsExponent, 6);
    EXPECT_EQ(s.MTETotalFormat, DecimalFormatMask(6));
}

} // namespace
} // namespace vx
