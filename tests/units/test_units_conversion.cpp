// The powers of ten of the SU and MTE unit factors.
#include "units/plain/UnitsConversion.h"

#include <gtest/gtest.h>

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
    // Expected values: the quotient ln(f) / ln(10) in double precision, truncated when
    // negative and rounded half to even otherwise (ln(1000)/ln(10) = 2.9999999999999996,
    // ln(0.001)/ln(10) = -2.9999999999999996).
    const Case cases[] = {
        {"", "V", "mV", 1, 1000, 0},  // no area
        {" ", "V", "mV", 1, 1000, 0}, // a single blank is no area
        {"DC Voltage", "ppm", "mV", 1, 1000, 0},
        {"DC Voltage", "V", "ppm", 2.5, 400000, 6}, // 1E6 / 2.5: 5.60 rounds to 6
        {"DC Voltage", "V", "ppm", 0, 1, 6},
        {"DC Voltage", "V", "mV", 1, 1000, 3},
        {"DC Voltage", "mV", "V", 1, 0.001, -2},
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

    s.MTEOffsetUnits = "ppm";
    s.SUMode = 2.5;
    ComputeMTEUnitsExponent(s);
    EXPECT_EQ(s.MTEUnitsExponent, 6); // whatever the mode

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

} // namespace
} // namespace vx
