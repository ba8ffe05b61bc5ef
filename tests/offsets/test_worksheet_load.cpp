// The load rules of the tolerance offset worksheet: unit exponents of the lists, the formats of
// the SU fixed parts and the typed-text rule.
#include "offsets/plain/WorksheetLoad.h"

#include "PointSeparators.h"

#include <gtest/gtest.h>

namespace vx::offsets {
namespace {

TEST(WorksheetLoad, ExponentsOfTheLists) {
    AnalysisState s;
    s.UnitMultipliers.resize(4);
    s.UnitMultipliers.set(0, 1);           // V
    s.UnitMultipliers.set(1, 0.001);       // mV
    s.UnitMultipliers.set(2, 1);           // ppm
    s.UnitMultipliers.set(3, 100.0 / 3.0); // a ratio of 0.03 against V
    const UnitListChoice V{0, "V"}, mV{1, "mV"}, ppm{2, "ppm"}, big{3, "x"};
    struct Case {
        const char* what;
        UnitsView units;
        double mode;
        int su, mte;
    };
    const Case cases[] = {
        {"mV of V", {"A", V, mV, mV, false}, 10, 3, 3},
        {"V of mV: 0.001 is -3, not cut to -2", {"A", mV, V, V, false}, 10, -3, -3},
        {"ppm of 2000: log10 500 = 2.70", {"A", V, ppm, ppm, false}, 2000, 3, 3},
        {"ppm of 10", {"A", V, ppm, ppm, false}, 10, 5, 5},
        {"ppm of 5E6: log10 0.2 = -0.70 rounded", {"A", V, ppm, ppm, false}, 5e6, -1, -1},
        {"ppm of a zero mode", {"A", V, ppm, ppm, false}, 0, 6, 6},
        {"ratio 0.03 (-1.52) cut toward zero", {"A", V, big, big, false}, 10, -1, -1},
        {"ppm mode units", {"A", ppm, mV, mV, false}, 10, 0, 0},
        {"no area", {"", V, mV, mV, false}, 10, 0, 0},
    };
    for (const Case& c : cases) {
        s.SUMode = c.mode;
        EXPECT_EQ(SUUnitsExponentOfLists(s, c.units), c.su) << c.what;
        EXPECT_EQ(MTEDisplayExponentOfLists(s, c.units), c.mte) << c.what;
    }
}

TEST(WorksheetLoad, FixedPartFormats) {
    const test::PointSeparators point; // the cases are a point desktop's texts
    struct Case {
        FixedFormatInputs in;
        const char* format;
    };
    const Case cases[] = {
        {{0, 0, "10.25", false, 0, 0}, ""},     // no fixed part: general format
        {{1, 0, "10.25", false, 0, 0}, "0.00"}, // the main limit's decimals
        {{1, 0, "10.25", false, 3, 0}, "0"},    // 2 - 3 decimals in mV
        {{1, 0, "0.25", true, 3, 0}, "0.00"},   // an offset shown in mV: 2 + 3 - 3
        {{1, 0.1, "10.25", false, 0, 0}, ""},   // a % part: d is 0
        // A part in ppm of the nominal: the ppm decimals its limit shows, the amount's digits
        // more than the exponent counts (25 ppm of 5 is 0.000125; 2.5 ppm of 5 0.0000125).
        {{25, 0, "4.999875", false, 5, 0, 5.0}, "0"},
        {{2.5, 0, "4.9999875", false, 5, 0, 5.0}, "0.0"},
        {{25, 0, "9.99975", false, 5, 0, 10.0}, "0"},
        {{25, 0, "9.9997500", false, 5, 0, 10.0}, "0.00"}, // the nominal's decimals
        // A part in units whose factor is no power of ten (0.5 °F beside a limit of 20.2778 °C):
        // the decimals it was held with and those its figure needs, not the limit's four.
        {{0.5, 0, "20.2778", false, 0, 0, {}, false, ""}, "0.0"},
        {{0.5, 0, "20.2778", false, 0, 0, {}, false, "#,##0.00"}, "0.00"}, // typed 0.50
        {{0.3, 0, "20.1667", false, 0, 0, {}, false, "#,##0.0"}, "0.0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FixedPartFormat(c.in), c.format) << c.in.mainLimitText;
    }
}

TEST(WorksheetLoad, TypedTextsWhileTheMainLimitIsUnchanged) {
    const test::PointSeparators point; // the cases are a point desktop's texts
    AnalysisState s;
    s.SUUpperFixedOffset = 5;
    s.SUUpperFixedFormat = "0.0";
    s.SUUpperPctOfReading = 0.25;
    s.SUUpperOffsetText = "15.0";
    EXPECT_EQ(RowTexts(UpperSide(s, "15.0")).fixed, "5.0"); // nothing typed ("wazoo")
    s.SUUpperFixedText = "5.000";
    s.SUUpperPctText = "0.250";
    const PartTexts typed = RowTexts(UpperSide(s, "15.0"));
    EXPECT_EQ(typed.fixed, "5.000");
    EXPECT_EQ(typed.pct, "0.250");
    // The texts come back with the numbers stored from them: the boxes hold those figures.
    EXPECT_EQ(typed.fixedValue, 5);
    EXPECT_EQ(typed.pctValue, 0.25);
    const PartTexts stored = RowTexts(UpperSide(s, "16.0")); // changed in the main window
    EXPECT_EQ(stored.fixed, "5.0");
    EXPECT_EQ(stored.pct, "0.25");
}

} // namespace
} // namespace vx::offsets
