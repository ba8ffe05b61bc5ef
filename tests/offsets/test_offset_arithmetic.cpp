// The tolerance offset worksheet's arithmetic over its box texts: unit factors, offsets and
// their decimals, the MTE uncertainty conversions, the bias uncertainties and the change
// detection against the load copy.
#include "frame/plain/FigureDecimals.h"
#include "frame/plain/NumberText.h"
#include "offsets/plain/BiasUncertainty.h"
#include "offsets/plain/MTEUncertaintyMode.h"
#include "offsets/plain/OffsetArithmetic.h"
#include "offsets/plain/WorksheetSnapshot.h"

#include "PointSeparators.h"
#include "RecordingUi.h"

#include <boost/math/distributions/normal.hpp>
#include <boost/math/distributions/students_t.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace vx::offsets {
namespace {

// Two-sided factors computed here with Boost, independently of the engine.
double NormalFactor(double p) {
    return boost::math::quantile(boost::math::normal(), (1 + p) / 2);
}
double TFactor(double df, double p) {
    return boost::math::quantile(boost::math::students_t(df), (1 + p) / 2);
}

// An area whose units are V (position 0), mV (1), uV (2) and ppm (3).
const UnitListChoice V{0, "V"}, mV{1, "mV"}, uV{2, "uV"}, ppm{3, "ppm"}, none{-1, ""};

AnalysisState VoltState(double mode) {
    AnalysisState s;
    s.SUMode = mode;
    s.UnitMultipliers.resize(4);
    s.UnitMultipliers.set(0, 1);
    s.UnitMultipliers.set(1, 0.001);
    s.UnitMultipliers.set(2, 0.000001);
    s.UnitMultipliers.set(3, 1);
    return s;
}

UnitsView Units(UnitListChoice mode, UnitListChoice su, UnitListChoice mte, bool tolerance,
                std::string area = "DC Voltage") {
    return {std::move(area), mode, su, mte, tolerance};
}

TEST(OffsetArithmetic, UnitFactorsAndExponents) {
    struct Case {
        const char* what;
        UnitsView units;
        double mode;
        double factor; // closed form
    };
    const Case cases[] = {
        {"V mode, mV offsets", Units(V, mV, V, false), 10, 1000},
        {"ppm of 250", Units(V, ppm, V, false), 250, 4000},
        {"ppm of -250: the magnitude", Units(V, ppm, V, false), -250, 4000},
        {"ppm mode units", Units(ppm, mV, mV, false), 10, 1},
        {"no area", Units(V, mV, mV, false, ""), 10, 1},
        {"a list without selection", Units(V, none, V, false), 10, 1},
        {"mode list without selection", Units(none, mV, V, false), 10, 1},
    };
    for (const Case& c : cases) {
        const AnalysisState s = VoltState(c.mode);
        EXPECT_DOUBLE_EQ(UnitFactor(s, c.units, true), c.factor) << c.what;
    }
    // log10 rounded half to even, also below 1 (ln 0.001 / ln 10 is just above -3).
    EXPECT_EQ(RoundedExponent(1000), 3);
    EXPECT_EQ(RoundedExponent(3000), 3);
    EXPECT_EQ(RoundedExponent(4000), 4);
    EXPECT_EQ(RoundedExponent(0.001), -3);
    EXPECT_EQ(FixedDecimalsMask(0), "0");
    EXPECT_EQ(FixedDecimalsMask(-2), "0");
    EXPECT_EQ(FixedDecimalsMask(1), "0.0");
    EXPECT_EQ(FixedDecimalsMask(3), "0.000");
}

TEST(OffsetArithmetic, OffsetsTheirTextsAndLimits) {
    const test::PointSeparators point; // the cases are a point desktop's texts
    struct Case {
        const char* what;
        UnitsView units;
        double mode;
        const char* modeText;
        PartTexts upper;
        const char* box;
        double offset; // closed form F / f + p / 100 x |mode|
        int exponent;
    };
    const Case cases[] = {
        // The sum's parts: 5 mV is 0.005 V (0 + e 3 decimals), 0.01 % of 10 is 0.001 (three):
        // three decimals, no zero the sum does not need (never 0.0060).
        {"mode units",
         Units(V, mV, V, false),
         10,
         "10",
         {"5", "0.01", 5, 0.01},
         "0.006 V",
         0.006,
         0},
        // 5 mV and 1 mV: none (never 6.0).
        {"tolerance units",
         Units(V, mV, V, true),
         10,
         "10",
         {"5", "0.01", 5, 0.01},
         "6 mV",
         0.006,
         3},
        {"8 ppm of 250", Units(V, ppm, V, true), 250, "250", {"8", "", 8, 0}, "8 ppm", 0.002, 4},
        {"empty boxes", Units(V, mV, V, true), 10, "10", {"", "", 0, 0}, "0 mV", 0, 3},
        {"negative mode",
         Units(V, mV, V, false),
         -10,
         "-10",
         {"5", "1", 5, 1},
         "0.105 V",
         0.105,
         0},
        {"V offsets of mV mode, % gains 3",
         Units(mV, V, V, true),
         10,
         "10",
         {"", "1", 0, 1},
         "0.0001 V", // 1 % of 10 mV is 0.1 mV
         0.1,
         -3},
        {"no area",
         Units(V, mV, V, true, ""),
         10,
         "10.5",
         {"0.25", "", 0.25, 0},
         "0.25 mV",
         0.25,
         0},
    };
    for (const Case& c : cases) {
        const AnalysisState s = VoltState(c.mode);
        const auto r = ComputeSUUpperOffset(s, c.units, c.upper, c.modeText);
        ASSERT_TRUE(r) << c.what;
        EXPECT_EQ(r->box, OffsetBox::SUUpperOffsetBox);
        EXPECT_EQ(r->boxText, c.box) << c.what;
        EXPECT_NEAR(r->offset, c.offset, 1e-15) << c.what;
        EXPECT_NEAR(r->limit, c.mode + c.offset, 1e-12) << c.what;
        EXPECT_EQ(r->displayExponent, c.exponent) << c.what;
    }
}

TEST(OffsetArithmetic, LowerOffsetBySidednessAndPreconditions) {
    const test::PointSeparators point; // the cases are a point desktop's texts
    const AnalysisState s = VoltState(10);
    const PartTexts upper{"5", "", 5, 0}, lower{"2", "", 2, 0};
    const auto two =
        ComputeSULowerOffset(s, Units(V, mV, V, false), Sidedness::TwoSided, upper, lower, "10");
    ASSERT_TRUE(two);
    EXPECT_EQ(two->box, OffsetBox::SULowerOffsetBox);
    EXPECT_EQ(two->boxText, "-0.002 V");
    EXPECT_DOUBLE_EQ(two->limit, 10 - 0.002);

    // Single-sided lower: the first row, shown negative in the upper box.
    const auto single =
        ComputeSULowerOffset(s, Units(V, mV, V, true), Sidedness::SingleLower, upper, lower, "10");
    ASSERT_TRUE(single);
    EXPECT_EQ(single->box, OffsetBox::SUUpperOffsetBox);
    EXPECT_EQ(single->boxText, "-5 mV");
    EXPECT_DOUBLE_EQ(single->limit, 10 - 0.005);

    // Single-sided upper: only the exponent.
    const auto upperOnly =
        ComputeSULowerOffset(s, Units(V, mV, V, true), Sidedness::SingleUpper, upper, lower, "10");
    ASSERT_TRUE(upperOnly);
    EXPECT_EQ(upperOnly->box, OffsetBox::None);
    EXPECT_EQ(upperOnly->displayExponent, 3);

    // Outside the preconditions nothing is computed.
    const AnalysisState zero = VoltState(0);
    EXPECT_FALSE(ComputeSUUpperOffset(zero, Units(V, ppm, V, false), upper, "0"));
    EXPECT_FALSE(ComputeSUUpperOffset(s, Units(V, none, V, false), upper, "10"));
    EXPECT_FALSE(ComputeMTEOffset(s, Units(none, V, V, false), upper, "10"));
    AnalysisState badMultiplier = VoltState(10);
    badMultiplier.UnitMultipliers.set(1, 0);
    EXPECT_FALSE(ComputeMTEOffset(badMultiplier, Units(V, V, mV, false), upper, "10"));
    // ... but "ppm" mode units need none of them.
    EXPECT_TRUE(ComputeSUUpperOffset(zero, Units(ppm, ppm, ppm, false), upper, "0"));
}

TEST(OffsetArithmetic, MTEOffsetDecimals) {
    const test::PointSeparators point; // the cases are a point desktop's texts
    const AnalysisState s = VoltState(10);
    // A fixed part of 0 gives no fixed decimals; a % of 0 none either.
    auto r = ComputeMTEOffset(s, Units(V, V, mV, false), {"0", "0.05", 0, 0.05}, "10");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->boxText, "0.005 V"); // 0.05 % of 10: the amount's three decimals
    EXPECT_EQ(r->mask, "0.000");
    r = ComputeMTEOffset(s, Units(V, V, mV, true), {"1.5", "", 1.5, 0}, "10");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->boxText, "1.5 mV");
    EXPECT_EQ(r->displayExponent, 3);
    // The exponent the MTE masks count with, as MTEUnitsExponent: ppm of 10 gives 5; V shown
    // for a mode in mV (0.001) gives -3, its own power of ten, as the units exponent the main
    // window shows the mask with (0.0025 V is one mode-unit decimal, four again in V).
    r = ComputeMTEOffset(s, Units(V, V, ppm, true), {"0.25", "", 0.25, 0}, "10");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->boxText, "0.25 ppm");
    EXPECT_EQ(r->displayExponent, 5);
    r = ComputeMTEOffset(s, Units(mV, V, V, true), {"0.0025", "", 0.0025, 0}, "10");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->boxText, "0.0025 V");
    EXPECT_EQ(r->displayExponent, -3);
    EXPECT_EQ(MTEMaskExponent(Units(mV, V, V, true), 0.001), -3);
    EXPECT_EQ(MTEMaskExponent(Units(V, V, ppm, true), 1e6 / 5e6), -1); // rounded, as the SU's
}

// The mask of the limit an SU offset box gives: the nominal's decimals and those of the offset's
// figure in the nominal's units (worked out by hand: 121.5 + 1 = 122.5; 0.5 degF = 0.2778 degC;
// 2 ppm of 10.5 = 0.000021; 2 ppm of 1,000,010 = 2.00002).
TEST(OffsetArithmetic, LimitFormatOfOffset) {
    const test::PointSeparators point; // the cases are a point desktop's texts
    struct Case {
        const char* text;
        int displayExponent;
        double offset; // in mode units
        double scale;  // mode units to offset units
        double mode;
        int modeDecimals;
        bool ppm;
        const char* mask;
    };
    const Case cases[] = {
        {"1", 0, 1, 1, 121.5, 1, false, "#,##0.0"},
        {"0.5", 0, 0.5 / 1.8, 1.8, 100, 0, false, "#,##0.0000"},
        {"2", 5, 2e-6 * 10.5, 1e6 / 10.5, 10.5, 1, true, "#,##0.000000"},
        {"2", 0, 2e-6 * 1000010, 1e6 / 1000010, 1000010, 0, true, "#,##0.00000"},
        {"0.001", -3, 1, 0.001, 10, 0, false, "#,##0"}, // 0.001 kV on a nominal in V
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LimitFormatOfOffset(c.text, c.displayExponent, c.offset, c.scale, c.mode,
                                      c.modeDecimals, c.ppm),
                  c.mask)
            << c.text << " at " << c.mode;
    }
}

struct UncertaintyMode : ::testing::Test {
    const test::PointSeparators point; // the cases are a point desktop's texts
    test::RecordingUi ui;
    AnalysisState s = VoltState(10);
};

TEST_F(UncertaintyMode, CoverageFactorFromConfidence) {
    struct Case {
        double p, nu;
        const char* confidenceText;
        double k; // reference
        const char* text;
    };
    const Case cases[] = {
        // The decimals of the confidence text plus 2, at least four significant digits.
        {100, 12, "100", std::sqrt(3.0), "1.732"},
        {95, 0, "95", NormalFactor(0.95), "1.960"},
        {95, 4999, "95", NormalFactor(0.95), "1.960"},
        {95, 4998, "95.00", TFactor(4998, 0.95), "1.9604"},
        {95, 12, "95", TFactor(12, 0.95), "2.179"},
        {95, 12, "95.000", TFactor(12, 0.95), "2.17881"},
    };
    for (const Case& c : cases) {
        s.MTEPctInTol = c.p;
        s.MTEDegreesOfFreedom = c.nu;
        EXPECT_EQ(ComputeCoverageFactor(s, c.confidenceText), c.text) << c.nu;
        EXPECT_NEAR(s.MTECoverageFactor, c.k, 1e-7) << c.nu;
    }
    EXPECT_NEAR(TFactor(4998, 0.95), 1.960439, 1e-6);

    // The busy pointer only while nu > 250.
    s.MTEPctInTol = 95;
    s.MTEDegreesOfFreedom = 250;
    ui.events.clear();
    ComputeCoverageFactor(s, "95");
    EXPECT_EQ(std::count(ui.events.begin(), ui.events.end(), "busy on"), 0);
    EXPECT_FALSE(ui.busy);
    s.MTEDegreesOfFreedom = 251;
    ComputeCoverageFactor(s, "95");
    EXPECT_EQ(std::count(ui.events.begin(), ui.events.end(), "busy on"), 1);
    EXPECT_FALSE(ui.busy);

    s.MTEPctInTol = 0; // no confidence: nothing
    s.MTECoverageFactor = 3;
    EXPECT_FALSE(ComputeCoverageFactor(s, "0"));
    EXPECT_EQ(s.MTECoverageFactor, 3);
}

TEST_F(UncertaintyMode, ConfidenceFromCoverage) {
    // k 2 with infinite degrees of freedom: (2 Phi(2) - 1) x 100 = 95.449974 %.
    EXPECT_EQ(ComputeConfidenceFromCoverage(s, {2, "2"}, 0), "95.45");
    EXPECT_NEAR(s.MTEPctInTol, 95.449973610364, 1e-9);
    EXPECT_EQ(s.MTEPctInTolFormat, "#,##0.00");
    EXPECT_EQ(ComputeConfidenceFromCoverage(s, {2, "2.00000"}, 0), "95.450"); // 5 - 2 decimals

    // k 0: only k and the degrees of freedom are stored.
    s.MTEPctInTol = 90;
    EXPECT_FALSE(ComputeConfidenceFromCoverage(s, {0, "0"}, 12));
    EXPECT_EQ(s.MTECoverageFactor, 0);
    EXPECT_EQ(s.MTEDegreesOfFreedom, 12);
    EXPECT_EQ(s.MTEPctInTol, 90);
}

TEST_F(UncertaintyMode, ExpandedAndStandardUncertainty) {
    s.ModeUnits = "V";
    s.MTEOffsetUnits = "mV";
    s.MTEPctInTol = 95;
    s.MTECoverageFactor = 0; // derived from p
    auto expanded = ExpandedFromStandardUncertainty(s, Units(V, V, mV, false), {0.5, "0.50"});
    // U = 0.5 x 1.959964 with u's decimals, more for four significant digits.
    EXPECT_EQ(expanded.text, "0.9800 V");
    EXPECT_DOUBLE_EQ(s.MTEStandardUncertainty, 0.5);
    EXPECT_NEAR(s.MTECoverageFactor, NormalFactor(0.95), 1e-12);
    // u 0.1 at 95 %: U 0.195996 shows "0.1960", not "0.2".
    EXPECT_EQ(ExpandedFromStandardUncertainty(s, Units(V, V, mV, false), {0.1, "0.1"}).text,
              "0.1960 V");

    // Tolerance units: u typed in mV, stored in V; U shown in mV.
    expanded = ExpandedFromStandardUncertainty(s, Units(V, V, mV, true), {2, "2.0"});
    EXPECT_EQ(expanded.text, "3.920 mV");
    EXPECT_EQ(expanded.displayExponent, 3);
    EXPECT_DOUBLE_EQ(s.MTEStandardUncertainty, 0.002);

    const auto standard =
        StandardFromExpandedUncertainty(s, Units(V, V, mV, true), {3.92, "3.920"});
    EXPECT_EQ(standard.text, "2.000 mV");
    EXPECT_EQ(standard.distribution, "Normal");
    EXPECT_NEAR(s.MTEStandardUncertainty, 0.00392 / NormalFactor(0.95), 1e-15);

    // U typed while k and p are 0: u stays.
    s.MTECoverageFactor = 0;
    s.MTEPctInTol = 0;
    s.MTEStandardUncertainty = 0.123;
    const auto nothing = StandardFromExpandedUncertainty(s, Units(V, V, mV, false), {5, "5"});
    EXPECT_FALSE(nothing.text);
    EXPECT_EQ(s.MTEStandardUncertainty, 0.123);

    s.MTESpecMode = 1;
    s.MTEDegreesOfFreedom = 12;
    s.MTECoverageFactor = 2;
    EXPECT_EQ(StandardFromExpandedUncertainty(s, Units(V, V, mV, false), {1, "1"}).distribution,
              "Student's t");
}

// The expanded uncertainty taken as the fixed part when the measuring parameter is given by
// tolerances again: in the MTE units, with U's decimals moved by the units' power of ten.
TEST_F(UncertaintyMode, ExpandedUncertaintyAsTheFixedPart) {
    struct Case {
        const char* what;
        UnitsView units;
        ShownNumber expanded;
        const char* text;
        double value; // U in the MTE units, closed form
    };
    const Case cases[] = {
        {"V shown, V parts", Units(V, V, V, false), {0.5, "0.5 V"}, "0.5", 0.5},
        {"V shown, mV parts", Units(V, V, mV, false), {0.5, "0.5 V"}, "500", 500},
        {"a derived U",
         Units(V, V, V, false),
         {0.19599639845400542, "0.1960 V"},
         "0.196",
         0.19599639845400542},
        {"mV shown, mV parts", Units(V, V, mV, true), {3.92, "3.920 mV"}, "3.92", 3.92},
    };
    for (const Case& c : cases) {
        const FixedPartText fixed = FixedPartFromExpanded(s, c.units, c.expanded);
        EXPECT_EQ(fixed.text, c.text) << c.what;
        EXPECT_NEAR(fixed.value, c.value, 1e-12 * c.value) << c.what;
    }
}

TEST_F(UncertaintyMode, DisplayUnitsSwitch) {
    s.ModeUnits = "V";
    // The one typed last (here U) keeps its digits: to tolerance units (mV) x 1000, decimals less
    // 3, a zero typed a digit of the figure; u is derived from it as the entries derive it (its
    // decimals, four significant digits at least).
    auto t =
        ConvertMTEDisplayUnits(s, Units(V, V, mV, true), {0.0025, "0.0025 V"}, {0.001, "0.0010 V"});
    EXPECT_EQ(t.expanded, "2.5 mV");
    EXPECT_EQ(t.standard, "1.000 mV");
    EXPECT_EQ(t.displayExponent, 3);
    // Back to mode units, with the digits the figures had; u typed last, U derived.
    s.MTEStandardUncertaintyEntered = true;
    t = ConvertMTEDisplayUnits(s, Units(V, V, mV, false), {2.94, "2.94 mV"}, {1.50, "1.50 mV"});
    EXPECT_EQ(t.expanded, "0.002940 V");
    EXPECT_EQ(t.standard, "0.00150 V");
    EXPECT_DOUBLE_EQ(t.standardValue, 0.0015);
    s.MTEStandardUncertaintyEntered = false;
    // "ppm" MTE units: the power of ten of 1E6 / 10, as the SU's; no area: numbers unchanged.
    EXPECT_EQ(ConvertMTEDisplayUnits(s, Units(V, V, ppm, true), {1, "1"}, {1, "1"}).displayExponent,
              5);
    t = ConvertMTEDisplayUnits(s, Units(V, V, mV, true, ""), {1.25, "1.25 V"}, {0.5, "0.5 V"});
    EXPECT_EQ(t.expanded, "1.25 mV");
    EXPECT_EQ(t.displayExponent, 0);
    // The exponent U's and u's masks are written with: MTEMaskExponent in tolerance units.
    EXPECT_EQ(UncertaintyDisplayExponent(s, Units(V, V, ppm, true)), 5);
    EXPECT_EQ(UncertaintyDisplayExponent(s, Units(mV, V, V, true)), -3);
    EXPECT_EQ(UncertaintyDisplayExponent(s, Units(mV, V, V, false)), 0);
}

// A figure in "ppm" of the nominal shows every digit of its amount in the nominal's units, where
// the power of ten of 1E6 / |nominal| (rounded) counts fewer, and switched back it is the figure
// typed with its decimals, a zero typed among them. Amounts are the decimal products (closed
// forms): 0.25 x 5 / 1E6 = 0.00000125.
TEST_F(UncertaintyMode, PpmFigureShowsEveryDigitInTheNominalUnits) {
    s.ModeUnits = "V";
    struct Case {
        double nominal;
        const char* ppmText;
        double ppm;
        const char* inNominalUnits; // the amount, every digit of it and the zeros typed
    };
    const Case cases[] = {
        {5, "0.25", 0.25, "0.00000125"},      // log10 200,000 = 5.30 counts 7 decimals
        {250, "0.25", 0.25, "0.0000625"},     // log10 4,000 = 3.60 counts 6
        {3, "0.25", 0.25, "0.00000075"},      // 5.52 counts 8, the amount has 8
        {3, "0.125", 0.125, "0.000000375"},   // 9
        {1000010, "0.25", 0.25, "0.2500025"}, // -0.000004 counts 2
        {10, "0.20", 0.2, "0.0000020"},       // a power of ten: the zero typed is a digit
        {5, "0.2", 0.2, "0.000001"},          // the amount has 6, the exponent counts 6
        {5, "0.20", 0.2, "0.0000010"},        // and the zero typed one more
        {-100, "2", 2, "0.0002"},             // the magnitude
        {10.5, "2", 2, "0.000021"},           // 5 counted, the amount has 6
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ppmText) + " ppm of " + std::to_string(c.nominal));
        s.SUMode = c.nominal;
        const double amount = c.ppm * std::fabs(c.nominal) / 1e6;
        // Typed as U, u derived from it.
        s.MTEStandardUncertaintyEntered = false;
        const std::string typed = std::string(c.ppmText) + " ppm";
        auto t = ConvertMTEDisplayUnits(s, Units(V, V, ppm, false), {c.ppm, typed}, {c.ppm, typed});
        EXPECT_EQ(t.expanded, std::string(c.inNominalUnits) + " V");
        EXPECT_NEAR(t.expandedValue, amount, 1e-12 * amount);
        t = ConvertMTEDisplayUnits(s, Units(V, V, ppm, true), {t.expandedValue, t.expanded},
                                   {t.standardValue, t.standard});
        EXPECT_EQ(t.expanded, typed);
        // Typed as u: the same digits, U derived.
        s.MTEStandardUncertaintyEntered = true;
        t = ConvertMTEDisplayUnits(s, Units(V, V, ppm, false), {c.ppm, typed}, {c.ppm, typed});
        EXPECT_EQ(t.standard, std::string(c.inNominalUnits) + " V");
        t = ConvertMTEDisplayUnits(s, Units(V, V, ppm, true), {t.expandedValue, t.expanded},
                                   {t.standardValue, t.standard});
        EXPECT_EQ(t.standard, typed);
        // The fixed part of a limit likewise, and the limit's own figure.
        const auto r =
            ComputeMTEOffset(s, Units(V, V, ppm, false), {c.ppmText, "", c.ppm, 0}, "10");
        ASSERT_TRUE(r);
        EXPECT_EQ(r->boxText, std::string(c.inNominalUnits) + " V");
        // A figure typed in the nominal's units is the ppm figure with those digits.
        EXPECT_EQ(
            decimals::PpmOfNominalUnits(amount, CountTypedDecimals(c.inNominalUnits), c.nominal),
            CountTypedDecimals(c.ppmText));
    }
}

struct Bias : ::testing::Test {
    const test::PointSeparators point; // the cases are a point desktop's texts
    test::RecordingUi ui;
    AnalysisState s = [] {
        AnalysisState st = VoltState(10);
        st.SUUpperLimit = 10.006;
        st.SULowerLimit = 9.994;
        st.SUPctInTol = 95;
        st.MTEPctInTol = 95;
        return st;
    }();
    PartEntries entries;
};

TEST_F(Bias, ValidationReportsTheFirstNegativeEntry) {
    entries.MTEFixedBox = -1;
    entries.SUUpperPctBox = -2;
    EXPECT_EQ(ValidateOffsetEntries(s, entries), "MTEFixedBox");
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Must be greater than or equal to zero.\r\nTry again.");
    EXPECT_EQ(ui.messages[0].title, "MTE Fixed Offset");
    EXPECT_EQ(ui.messages[0].style, msg::Critical);
    EXPECT_TRUE(s.OperationFailed);

    // The lower fixed part only counts for a two-sided tolerance; its % always.
    entries = {};
    entries.SULowerFixedBox = -1;
    s.ToleranceTwoSided = false;
    EXPECT_FALSE(ValidateOffsetEntries(s, entries));
    EXPECT_FALSE(s.OperationFailed);
    entries.SULowerPctBox = -1;
    EXPECT_EQ(ValidateOffsetEntries(s, entries), "SULowerPctBox");
    EXPECT_EQ(ui.messages.back().title, "Subject Parameter Lower Percent of Reading Spec");
}

TEST_F(Bias, SUBiasUncertaintyFromTheShownOffsets) {
    s.SUOffsetScale = 1000;
    const double sd = 0.006 / NormalFactor(0.95); // two-sided normal, symmetric limits
    struct Case {
        bool tolerance;
        SUOffsetTexts offsets;
        const char* text;
    };
    const Case cases[] = {
        // At least four decimals and four significant digits.
        {false, {{"0.006 V", 0.006}, {"-0.006 V", -0.006}}, "0.003061 V"},
        {false, {{"0.006000 V", 0.006}, {"-0.006 V", -0.006}}, "0.003061 V"}, // six typed: six
        {true, {{"6.00 mV", 6}, {"-6.00 mV", -6}}, "3.0613 mV"},              // x the scale
    };
    for (const Case& c : cases) {
        const auto r = ComputeSUBiasUncertainty(s, Units(V, mV, V, c.tolerance),
                                                Sidedness::TwoSided, entries, c.offsets);
        ASSERT_FALSE(s.OperationFailed) << c.text;
        EXPECT_EQ(r.biasText, c.text);
        EXPECT_EQ(r.distribution, "Normal");
        EXPECT_NEAR(s.SUBiasStdDev, sd, 1e-12);
        EXPECT_DOUBLE_EQ(s.SUUpperOffset, 0.006);
        EXPECT_DOUBLE_EQ(s.SULowerOffset, 0.006);
    }
    EXPECT_TRUE(s.OffsetsInUse);
    EXPECT_EQ(s.AnalysisScope, "SU");
    EXPECT_FALSE(s.InputsChanged);
    EXPECT_EQ(s.SUOffsetUnits, "mV");
    EXPECT_EQ(s.ModeUnits, "V");
    EXPECT_EQ(s.MTENominal, 10);

    // A lower box of -2.5 shown in mV with a factor of 1000 is 0.0025 V.
    ComputeSUBiasUncertainty(s, Units(V, mV, V, true), Sidedness::TwoSided, entries,
                             {{"6 mV", 6}, {"-2.5 mV", -2.5}});
    EXPECT_DOUBLE_EQ(s.SULowerOffset, 0.0025);

    // Single-sided lower: the upper box carries the lower offset; SUUpperOffset stays.
    s.SUUpperOffset = 7;
    ComputeSUBiasUncertainty(s, Units(V, mV, V, true), Sidedness::SingleLower, entries,
                             {{"-3 mV", -3}, {"", 0}});
    EXPECT_DOUBLE_EQ(s.SULowerOffset, 0.003);
    EXPECT_EQ(s.SUUpperOffset, 7);
}

TEST_F(Bias, RefusalsLeaveTheBiasBox) {
    s.SUPctInTol = 0; // no message, nothing stored
    s.SUUpperOffset = 5;
    auto r = ComputeSUBiasUncertainty(s, Units(V, mV, V, false), Sidedness::TwoSided, entries,
                                      {{"1 V", 1}, {"-1 V", -1}});
    EXPECT_TRUE(s.OperationFailed);
    EXPECT_FALSE(r.biasText);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(s.SUUpperOffset, 5);
    EXPECT_FALSE(s.OffsetsInUse);

    s.SUPctInTol = 95;
    entries.SUUpperFixedBox = -1;
    r = ComputeSUBiasUncertainty(s, Units(V, mV, V, false), Sidedness::TwoSided, entries,
                                 {{"1 V", 1}, {"-1 V", -1}});
    EXPECT_EQ(r.focus, "SUUpperFixedBox");
    EXPECT_FALSE(r.biasText);
    EXPECT_FALSE(ui.busy);
}

TEST_F(Bias, MTEBiasUncertainty) {
    s.MeasurementArea = "DC Voltage";
    // Mode units: decimals of the offset box, at least 4 and four significant digits; the limit
    // stored as shown, with the mask of its figure the window hands (OK's).
    auto r = ComputeMTEBiasUncertainty(s, Units(V, mV, mV, false), entries, {"0.00200 V", 0.002},
                                       "#,##0.00000");
    ASSERT_FALSE(s.OperationFailed);
    EXPECT_DOUBLE_EQ(s.MTETotalErrorLimit, 0.002);
    EXPECT_EQ(s.MTETotalFormat, "#,##0.00000");
    EXPECT_NEAR(s.MTEStandardUncertainty, 0.002 / NormalFactor(0.95), 1e-15);
    EXPECT_EQ(r.biasText, "0.001020 V");
    EXPECT_EQ(r.distribution, "Normal");
    EXPECT_DOUBLE_EQ(s.MTEOffsetScale, 1000);
    // Tolerance units: always four decimals, x the scale; the limit / the scale.
    r = ComputeMTEBiasUncertainty(s, Units(V, mV, mV, true), entries, {"2 mV", 2}, "#,##0.000");
    EXPECT_DOUBLE_EQ(s.MTETotalErrorLimit, 0.002);
    EXPECT_EQ(s.MTETotalFormat, "#,##0.000");
    EXPECT_EQ(r.biasText, "1.0204 mV");
    EXPECT_EQ(s.MTEOffsetUnits, "mV");

    // A limit of 85 uV shown in V: u = 4.3368E-5 V shows four significant digits, not
    // "0.0000 V"; in uV (tolerance units) four decimals are plenty.
    s.MTEOffsetUnits = "uV";
    r = ComputeMTEBiasUncertainty(s, Units(V, mV, uV, false), entries, {"0.000085 V", 85e-6},
                                  "#,##0.000000");
    EXPECT_NEAR(s.MTEStandardUncertainty, 85e-6 / NormalFactor(0.95), 1e-18);
    EXPECT_EQ(r.biasText, "0.00004337 V");
    EXPECT_NEAR(r.biasFigure, 85e-6 / NormalFactor(0.95), 1e-18);
    r = ComputeMTEBiasUncertainty(s, Units(V, mV, uV, true), entries, {"85 uV", 85},
                                  "#,##0.000000");
    EXPECT_EQ(r.biasText, "43.3681 uV");

    // Without an area both scales are 1.
    r = ComputeMTEBiasUncertainty(s, Units(V, mV, mV, false, ""), entries, {"0.002 V", 0.002},
                                  "#,##0.000");
    EXPECT_EQ(s.SUOffsetScale, 1);
    EXPECT_EQ(s.MTEOffsetScale, 1);

    s.MTEPctInTol = 0;
    r = ComputeMTEBiasUncertainty(s, Units(V, mV, mV, false), entries, {"9 V", 9}, "#,##0");
    EXPECT_TRUE(s.OperationFailed);
    EXPECT_FALSE(r.biasText);
    EXPECT_DOUBLE_EQ(s.MTETotalErrorLimit, 0.002);
}

TEST(OffsetCaptions, LognormalAnyCase) {
    AnalysisState s;
    for (const char* name : {"LogNormal", "LOGNORMAL", "lognormal"}) {
        s.SUDistribution = name;
        EXPECT_EQ(SUDistributionCaption(s), "Lognormal");
    }
    s.SUDistribution = "Uniform";
    EXPECT_EQ(SUDistributionCaption(s), "Uniform");
}

TEST(OffsetSnapshot, ChangeDetectionAndRestore) {
    AnalysisState s;
    s.SUPctInTol = 95;
    s.MTEPctInTol = 95.3;
    s.MTEStandardUncertainty = 1;
    s.MTEStandardUncertaintyFormat = "#,##0.0000";
    const WorksheetSnapshot w = SnapshotState(s);

    // Single precision for the % values; the standard uncertainty within 10^-4.
    s.SUPctInTol = 95.0000000001;
    s.MTEStandardUncertainty = 1.00004;
    EXPECT_FALSE(DetectChanges(s, w));
    EXPECT_FALSE(s.GuardbandsChanged);
    EXPECT_FALSE(s.ResultsStale);
    s.MTEStandardUncertainty = 1.0002;
    EXPECT_TRUE(DetectChanges(s, w));
    EXPECT_TRUE(s.GuardbandsChanged);
    EXPECT_TRUE(s.ResultsStale);

    // Values not compared, and flags never cleared.
    s = AnalysisState();
    s.GuardbandsChanged = true;
    const WorksheetSnapshot fresh = SnapshotState(s);
    s.SUMode = 12;
    s.SymmetricTolerances = true;
    s.UpperLimitFormat = "0.0";
    EXPECT_FALSE(DetectChanges(s, fresh));
    EXPECT_TRUE(s.GuardbandsChanged);
    s.SUBiasStdDev = 2; // guardbands only
    EXPECT_TRUE(DetectChanges(s, fresh));
    EXPECT_FALSE(s.ResultsStale);

    // The restore gives back exactly what was copied, both physical limit flags included.
    AnalysisState before;
    before.SUPctInTol = 95.3;
    before.PhysLimitRequired = true;
    before.PhysLimitEntered = true;
    before.DataChanged = false;
    before.OffsetsInUse = true;
    const WorksheetSnapshot copy = SnapshotState(before);
    AnalysisState after = before;
    after.SUPctInTol = 90;
    after.PhysLimitRequired = false;
    after.PhysLimitEntered = false;
    after.ToleranceTwoSided = false;
    after.DataChanged = true;
    RestoreState(copy, after);
    EXPECT_EQ(after.SUPctInTol, 95.3);
    EXPECT_TRUE(after.PhysLimitRequired);
    EXPECT_TRUE(after.PhysLimitEntered);
    EXPECT_TRUE(after.ToleranceTwoSided);
    EXPECT_FALSE(after.DataChanged);
    EXPECT_FALSE(after.OffsetsInUse);
}

} // namespace
} // namespace vx::offsets
