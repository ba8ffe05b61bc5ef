// The one rule of how many decimals a figure shows, decided from how the figure was made: one
// table of cases. Every expected count is worked out by hand from the figure written in decimals
// (the product or sum done on paper, the conversion factor applied with a calculator to ten
// digits), never read from the code under test.
#include "frame/plain/FigureDecimals.h"

#include "PointSeparators.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace vx {
namespace {

using namespace decimals;

struct Case {
    const char* made; // how the figure was made, and the figure worked by hand
    std::function<int()> rule;
    int decimals;
};

// A solved guardband multiplier, held with more digits than its eight decimals.
constexpr double kSolved = 0.943054421736;
constexpr double kInf = std::numeric_limits<double>::infinity();

const Case kCases[] = {
    // Typed, or read as a text: the decimals typed, trailing zeros included.
    {"typed 0.50", [] { return Typed("0.50"); }, 2},
    {"typed 0.5 with its units", [] { return Typed("0.5 kPa"); }, 1},
    {"typed 1.5E-3 is 0.0015", [] { return Typed("1.5E-3"); }, 4},
    {"typed 0.4899910", [] { return Typed("0.4899910"); }, 7},
    {"typed 25", [] { return Typed("25"); }, 0},
    // Kept without its text: its general text written out.
    {"held 0.031", [] { return Held(0.031); }, 3},
    {"held 1.5E-7 is 0.00000015", [] { return Held(1.5e-7); }, 8},
    {"held 0.2 % of 260, 0.52000000000000002", [] { return Held(0.2 / 100 * 260); }, 2},
    // The fewest decimals that show a value as it stands at so many.
    {"0.125 at 14", [] { return Exact(0.125, 14); }, 3},
    {"0.1 + 0.2 at 14 is 0.3", [] { return Exact(0.1 + 0.2, 14); }, 1},
    {"1234.5 at 14", [] { return Exact(1234.5, 14); }, 1},
    {"1001.959964 - 1000 at 6 is 1.959964", [] { return Exact(1001.959964 - 1000, 6); }, 6},
    {"12,345.12345 at 9: no digit lost to its size", [] { return Exact(12345.12345, 9); }, 5},
    {"1,000,010.00001 at 6", [] { return Exact(1000010.00001, 6); }, 5},
    {"0 has none", [] { return Exact(0, 5); }, 0},
    // No rule given the figure shows more significant digits than a double holds: fifteen.
    {"123,456.8508827156 at 10 is 123,456.850882716", [] { return Capped(123456.8508827156, 10); },
     9},
    {"12,345.6920961654486 at 15 is 12,345.6920961654",
     [] { return Capped(12345.69209616545, 15); }, 10},
    {"0.0140961654486 at 13 keeps them", [] { return Capped(0.0140961654486, 13); }, 13},
    {"1E15 shows none", [] { return Capped(1e15, 3); }, 0},
    {"99,999.5 at 12: five digits before the point", [] { return Capped(99999.5, 12); }, 10},
    {"0 keeps its decimals", [] { return Capped(0, 4); }, 4},
    {"123,456.789 + 0.0125 + 0.0493827156 at 10: fifteen digits",
     [] { return Exact(123456.789 + 0.0125 + 0.0493827156, 10); }, 9},
    {"12,345.6920961654486 within 0 at 15", [] { return Within(12345.69209616545, 0, 15); }, 10},
    // Within a relative tolerance: a figure written to the digits that matter.
    {"98.57333333333333 within 1E-9", [] { return Within(80 + 28 * (19.9 / 30), 1e-9, 15); }, 7},
    {"1.2345 within 1E-3", [] { return Within(1.2345, 1e-3, 14); }, 3},
    {"1.2345 within 0", [] { return Within(1.2345, 0, 14); }, 4},
    {"1.2345 within less than 0: the most", [] { return Within(1.2345, -1, 14); }, 14},
    // A sum or difference: the most decimals of its parts.
    {"0.5 + 0.52 = 1.02",
     [] {
         return Sum({1, 2});
     },
     2},
    {"0.5 + 0.5 = 1.0: the parts' decimals",
     [] {
         return Sum({1, 1});
     },
     1},
    {"260 + 1.02 = 261.02",
     [] {
         return Sum({0, 2});
     },
     2},
    {"a part of no decimals counts none",
     [] {
         return Sum({-2, 0});
     },
     0},
    // A product: exactly, at most the factors' decimals together; a held factor gives at most
    // four of its own. Beside a tolerance (a guardband m x T): the Sum of the two.
    {"0.83 x 25 = 20.75", [] { return Product(0.83, 2, 25, 0); }, 2},
    {"0.83 x 5.25 = 4.3575", [] { return Product(0.83, 2, 5.25, 2); }, 4},
    {"1.0000 x 5.25 = 5.25: no zero added", [] { return Product(1, 4, 5.25, 2); }, 2},
    {"0.8 x 5.25 = 4.2, beside the tolerance's 4.20",
     [] {
         return Sum({2, Product(0.8, 1, 5.25, 2)});
     },
     2},
    {"0.83 x 0.00025 = 0.0002075", [] { return Product(0.83, 2, 0.00025, 5); }, 7},
    {"0.9 x 2,000 = 1,800", [] { return Product(0.9, 1, 2000, 0); }, 0},
    {"1 x 0.002 beside 1,000.002",
     [] {
         return Sum({3, Product(1, 4, 0.002, 3)});
     },
     3},
    {"a solved multiplier x 5.25: four of its decimals beyond the tolerance's",
     [] {
         return Sum({2, Product(kSolved, 8, 5.25, 2)});
     },
     6},
    {"a solved multiplier x 25 ppm = 23.5764", [] { return Product(kSolved, 8, 25, 0); }, 4},
    {"0.94305442 (its eight decimals) x 5.25 = 4.951035705",
     [] { return Product(0.94305442, 8, 5.25, 2); }, 9},
    // The % of reading part pct / 100 x |mode|: its amount, never the padding of the factors'
    // decimals.
    {"0.2 % of 250 = 0.5", [] { return PctOfReading(0.2, 1, 250, 0); }, 1},
    {"0.2 % of 260 = 0.52", [] { return PctOfReading(0.2, 1, 260, 0); }, 2},
    {"0.0235 % of 250 = 0.05875", [] { return PctOfReading(0.0235, 4, 250, 0); }, 5},
    {"0.0005 % of 10 = 0.00005", [] { return PctOfReading(0.0005, 4, 10, 0); }, 5},
    {"0.0002 % of -10 = 0.00002", [] { return PctOfReading(0.0002, 4, -10, 0); }, 5},
    {"0.20 % of 1 = 0.002", [] { return PctOfReading(0.2, 2, 1, 0); }, 3},
    {"0.01 % of 150 = 0.015", [] { return PctOfReading(0.01, 2, 150, 0); }, 3},
    {"1.2345 % of 1,000,010 = 12,345.12345", [] { return PctOfReading(1.2345, 4, 1000010, 0); }, 5},
    {"0.1 % of 12.5 = 0.0125", [] { return PctOfReading(0.1, 1, 12.5, 1); }, 4},
    {"0 % adds none", [] { return PctOfReading(0, 3, 250, 0); }, 0},
    {"0.00004 % of 123,456.789 = 0.0493827156",
     [] { return PctOfReading(0.00004, 5, 123456.789, 3); }, 10},
    // Parts per million of the nominal: the amount, and in the nominal's units no fewer than the
    // ppm decimals moved by the power of ten of 1E6 / |mode|.
    {"2 ppm of 10.5 = 0.000021", [] { return PartsPerMillion(2, 0, 10.5, 1); }, 6},
    {"0.25 ppm of 5 MHz = 0.00000125 MHz", [] { return PpmInNominalUnits(0.25, 2, 5); }, 8},
    {"0.20 ppm of 10 V = 0.0000020 V: the typed zero stays",
     [] { return PpmInNominalUnits(0.2, 2, 10); }, 7},
    {"2 ppm of 1,000,010 V = 2.00002 V", [] { return PpmInNominalUnits(2, 0, 1000010); }, 5},
    {"0.00000125 MHz at 5 MHz is 0.25 ppm", [] { return PpmOfNominalUnits(0.00000125, 8, 5); }, 2},
    {"0.0000020 V at 10 V is 0.20 ppm", [] { return PpmOfNominalUnits(0.000002, 7, 10); }, 2},
    // Units a power of ten apart.
    {"4 decimals in V are 1 in mV", [] { return Shifted(4, 3); }, 1},
    {"1 decimal in mV is 4 in V", [] { return Shifted(1, -3); }, 4},
    // A unit conversion: its decimals where they show it, else the fewest that do, up to four
    // significant digits.
    {"0.5 °F is 0.2778 °C", [] { return Converted(0.5 / 1.8, 1); }, 4},
    {"0.001 in is 0.0254 mm, not 0.02540", [] { return Converted(0.0254, 3); }, 4},
    {"0.1 psi is 0.6895 kPa", [] { return Converted(0.1 * 6.894757293, 1); }, 4},
    {"0.3 °C is 0.54 °F, not 0.5400", [] { return Converted(0.3 * 1.8, 1); }, 2},
    {"5 mV is 0.005 V", [] { return Converted(0.005, 3); }, 3},
    {"123,456.8508827156 of 10 decimals: fifteen digits",
     [] { return Converted(123456.8508827156, 10); }, 9},
    // Derived: four significant digits at least.
    {"0.013262 derived", [] { return Derived(0.013262); }, 5},
    {"2.5 derived", [] { return Derived(2.5); }, 3},
    {"1234.5 derived", [] { return Derived(1234.5); }, 0},
    {"0.000051021 derived beside four decimals: shown, then its digits",
     [] { return Derived(0.000051021, 4); }, 9},
    {"0.0001235 derived beside four decimals", [] { return Derived(0.0001235, 4); }, 7},
    {"0.04472 derived beside four decimals", [] { return Derived(0.0447213595, 4); }, 5},
    {"0 derived keeps its decimals", [] { return Derived(0, 3); }, 3},
    {"0.135 of 2-decimal entries is 0.1350", [] { return DerivedUnlessExact(0.135, 2); }, 4},
    {"0.14 of 2-decimal entries", [] { return DerivedUnlessExact(0.14, 2); }, 2},
    {"1 / 3 of 2-decimal entries", [] { return DerivedUnlessExact(1.0 / 3.0, 2); }, 4},
    {"0.000043368 of 4-decimal entries", [] { return DerivedUnlessExact(0.000043368, 4); }, 8},
    {"12345.678 of whole entries", [] { return DerivedUnlessExact(12345.678, 0); }, 0},
    {"12,345.6920961654486 of 14-decimal entries: fifteen digits",
     [] { return DerivedUnlessExact(12345.69209616545, 14); }, 10},
    {"0.30000000000000004 of 1-decimal entries", [] { return DerivedUnlessExact(0.1 + 0.2, 1); },
     1},
    {"an infinite value keeps its decimals", [] { return DerivedUnlessExact(kInf, 2); }, 2},
    // Shown at all: a small figure does not show as 0.
    {"0.5 at 2", [] { return Visible(0.5, 2); }, 2},
    {"0.000123 at 2", [] { return Visible(-0.000123, 2); }, 6},
    {"1E-20 at 2: eleven at most", [] { return Visible(1e-20, 2); }, 11},
    {"0 at 2", [] { return Visible(0, 2); }, 2},
    // Solved or fitted: the digits its solution holds.
    {"a root settled to 1E-11", [] { return Solved(1e-11); }, 8},
    {"a root settled to 4E-12", [] { return Solved(4e-12); }, 9},
    {"a root settled to 0.5", [] { return Solved(0.5); }, 0},
    {"an exact root", [] { return Solved(0); }, kMost},
    // Computed to a resolution: the significant digits down to it (a risk to 1E-12 %).
    {"a risk of 0.71286127 % to 1E-12, at most 7", [] { return Resolved(0.71286127, 1e-12, 7); },
     7},
    {"a risk of 1.137644E-12 % holds one digit", [] { return Resolved(1.137644e-12, 1e-12, 7); },
     1},
    {"a risk of 6.93E-11 % holds two", [] { return Resolved(6.934363e-11, 1e-12, 7); }, 2},
    {"a risk below the resolution holds none", [] { return Resolved(6.9e-14, 1e-12, 7); }, 0},
    {"a risk of 0 holds none", [] { return Resolved(0, 1e-12, 7); }, 0},
    {"a risk not finite holds none", [] { return Resolved(std::nan(""), 1e-12, 7); }, 0},
};

TEST(FigureDecimals, OneRuleFromHowTheFigureWasMade) {
    const test::PointSeparators point; // the typed texts are a point desktop's
    for (const Case& c : kCases) {
        EXPECT_EQ(c.rule(), c.decimals) << c.made;
    }
    // The tolerance a solution needs for the decimals it shows, and back.
    for (int d : {0, 4, 8, 12}) {
        EXPECT_EQ(Solved(SolvedTolerance(d)), d) << d;
    }
    EXPECT_DOUBLE_EQ(SolvedTolerance(6), 1e-9);
}

// The analysis's figures as the windows show them: the stored masks count decimals in the
// nominal's units, the units' power of ten moves them.
TEST(FigureDecimals, TheAnalysisFiguresInTheirUnits) {
    AnalysisState s;
    s.MTETotalFormat = "#,##0.00000"; // 0.00025 V
    s.MTEFixedFormat = "#,##0.0000";
    s.MTEStandardUncertaintyFormat = "#,##0.000000";
    s.MTEUnitsExponent = 3; // shown in mV
    EXPECT_EQ(MTETotal(s), 2);
    EXPECT_EQ(MTEFixed(s), 1);
    EXPECT_EQ(MTEStandard(s), 3);

    // 10 V +/- 2 ppm at 1,000,010 V: the limit 1,000,012.00002 V shows five decimals, the offset
    // 2 ppm none beyond its fixed part's.
    s.ModeUnits = "V";
    s.SUOffsetUnits = "ppm";
    s.SUMode = 1000010;
    s.SUOffsetScale = 1000000.0 / 1000010;
    s.SUUnitsExponent = 0;
    s.UpperLimitFormat = "#,##0.00000";
    s.SUUpperOffset = 2.00002;
    s.SUUpperFixedFormat = "#,##0";
    EXPECT_EQ(SUOffset(s, true), 0);
    // mV offsets of a V limit: the decimals move by the power of ten.
    s.SUOffsetUnits = "mV";
    s.SUOffsetScale = 1000;
    s.SUUnitsExponent = 3;
    s.LowerLimitFormat = "#,##0.0000";
    s.SULowerOffset = 0.0025;
    EXPECT_EQ(SUOffset(s, false), 1);

    // The guardband 0.83 x 25 beside a limit of 125 and an offset of 25 (no decimals): 20.75.
    s.SUOffsetUnits = "V";
    s.SUOffsetScale = 1;
    s.SUUnitsExponent = 0;
    s.UpperLimitFormat = "#,##0";
    s.SUUpperOffset = 25;
    s.UpperGuardbandMultiplier = 0.83;
    EXPECT_EQ(GuardbandLimit(s, true, 2), 2);
    EXPECT_EQ(GuardbandDistance(s, true, 2), 2);
    // A multiplier of 1 shown with four decimals adds none: 25.
    s.UpperGuardbandMultiplier = 1;
    EXPECT_EQ(GuardbandDistance(s, true, 4), 0);

    // 12,345.678 within 0.0125 + 0.00004 % (0.0174382712, ten decimals), a solved multiplier
    // of eight decimals: the limit 12,345.6920961654486 shows the fifteen digits a double holds
    // (ten decimals), not the fourteen the product m x T has.
    s.SUMode = 12345.678;
    s.UpperLimitFormat = "#,##0.0000000000";
    s.SUUpperOffset = 0.0125 + 0.0049382712;
    s.UpperGuardbandMultiplier = 0.808346503418;
    EXPECT_EQ(GuardbandLimit(s, true, 8), 10);
    s.SULowerOffset = s.SUUpperOffset;
    s.LowerLimitFormat = s.UpperLimitFormat;
    s.LowerGuardbandMultiplier = s.UpperGuardbandMultiplier;
    EXPECT_EQ(GuardbandLimit(s, false, 8), 10);
}

} // namespace
} // namespace vx
