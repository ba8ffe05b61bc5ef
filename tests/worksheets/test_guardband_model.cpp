// The guardband worksheet's model: conversions between multipliers and k-factors with their
// masks, the guardband limit texts, the displayed resolution, the risk texts and the texts of a
// freshly loaded worksheet.
#include "worksheets/plain/GuardbandModel.h"

#include "frame/plain/NumberText.h"

#include "PointSeparators.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace vx {
namespace {

// Two-sided, T = 2 on both sides, u = 0.5 (T / u = 4).
AnalysisState TwoSided() {
    AnalysisState s;
    s.SUMode = 10;
    s.SUUpperOffset = s.SULowerOffset = 2;
    s.SUUpperLimit = 12;
    s.SULowerLimit = 8;
    s.TestUncertainty = 0.5;
    return s;
}

TEST(GuardbandModel, KFactorFollowsTheMultiplierWithItsTypedDecimals) {
    const test::PointSeparators points;
    struct Case {
        double u;
        double m;
        const char* typed;
        const char* shown;
        double k; // (1 - m) x T / u, T = 2
    };
    // A derived k-factor shows at least four significant digits, whatever decimals the
    // multiplier was typed with: (1 - 0.804007) x 2 / 0.5 = 0.783972 is "0.7840", never "0.8".
    const Case cases[] = {
        {0.5, 0.9, "0.9", "0.4000", 0.4},
        {0.5, 0.95, "0.95", "0.2000", 0.2},
        {0.5, 0.804007, "0.8", "0.7840", 0.783972},
        {0.5, 0.804007, "0.80400700", "0.78397200", 0.783972},
        {0.05, 0.5, "0.5", "20.00", 20},
        // 0.02 shows as 0.0 with one decimal: six decimals instead.
        {10, 0.9, "0.9", "0.020000", 0.02},
        // 2e-8 does not show with six decimals: the longest mask, eleven decimals.
        {1e7, 0.9, "0.9", "0.00000002000", 2e-8},
    };
    for (const Case& c : cases) {
        AnalysisState s = TwoSided();
        s.TestUncertainty = c.u;
        s.LowerGuardbandMultiplier = c.m;
        EXPECT_EQ(KFactorFromMultiplier(s, GuardSide::Lower, c.typed), c.shown) << c.typed;
        EXPECT_NEAR(s.LowerKFactor, c.k, 1e-12) << c.typed;
    }
}

TEST(GuardbandModel, KFactorOfAUnitMultiplierAZeroUncertaintyAndAMissingSide) {
    AnalysisState s = TwoSided();
    s.UpperKFactor = s.LowerKFactor = 7;
    EXPECT_EQ(KFactorFromMultiplier(s, GuardSide::Upper, "1"), "0.0000");
    EXPECT_EQ(KFactorFromMultiplier(s, GuardSide::Lower, "1"), "");
    EXPECT_EQ(s.UpperKFactor, 0);
    EXPECT_EQ(s.LowerKFactor, 0);

    s.TestUncertainty = 0;
    s.UpperKFactor = 7;
    s.UpperGuardbandMultiplier = 0.5;
    EXPECT_EQ(KFactorFromMultiplier(s, GuardSide::Upper, "0.5"), "0.0000");
    EXPECT_EQ(s.UpperKFactor, 7) << "the stored k-factor is left alone";

    s = TwoSided();
    s.ToleranceTwoSided = false;
    s.ToleranceSingleUpper = true;
    s.LowerKFactor = 7;
    s.LowerGuardbandMultiplier = 0.5;
    EXPECT_FALSE(KFactorFromMultiplier(s, GuardSide::Lower, "0.5"));
    EXPECT_EQ(s.LowerKFactor, 7);
}

TEST(GuardbandModel, MultiplierFollowsTheKFactor) {
    const test::PointSeparators points;
    AnalysisState s = TwoSided();
    // m = 1 - 0.5 x 1.5 / 2 = 0.625, shown with at least four decimals as a typed multiplier
    // (the k-factor's one decimal showed 0.6, not the value the limits use), and with more
    // when the k-factor was typed with more: 1 - 0.5 x 1.23456 / 2 = 0.69136.
    EXPECT_EQ(MultiplierFromKFactor(s, GuardSide::Upper, 1.5, "1.5"), "0.6250");
    EXPECT_DOUBLE_EQ(s.UpperGuardbandMultiplier, 0.625);
    EXPECT_EQ(MultiplierFromKFactor(s, GuardSide::Upper, 1.23456, "1.23456"), "0.69136");
    // 1 - 0.5 x 3.8 / 2 = 0.05: four decimals would show three significant digits.
    EXPECT_EQ(MultiplierFromKFactor(s, GuardSide::Upper, 3.8, "3.8"), "0.05000");
    s.SULowerOffset = 0;
    s.LowerGuardbandMultiplier = 0.3;
    EXPECT_FALSE(MultiplierFromKFactor(s, GuardSide::Lower, 1.5, "1.5"));
    EXPECT_EQ(s.LowerGuardbandMultiplier, 0.3);
}

TEST(GuardbandModel, GuardbandLimitAndOffsetTexts) {
    const test::PointSeparators points;
    AnalysisState s = TwoSided();
    s.ModeUnits = "V";
    s.SUOffsetUnits = "mV";
    s.LowerLimitFormat = "#,##0.00";
    s.LowerGuardbandMultiplier = 0.9;
    s.SUOffsetScale = 0; // read as 1
    // The tolerance's two decimals (8.00 V); 0.9 x 2 = 1.8 needs fewer.
    auto t = GuardbandLimitTexts(s, GuardSide::Lower, "0.9");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->limit, "8.20 V");
    EXPECT_EQ(t->offset, "-1.80 mV");
    EXPECT_EQ(s.SUOffsetScale, 1);

    // Offsets shown in millivolts: the tolerance offset 2,000 mV shows none of the limit's two
    // decimals (2 - 3), nor does the guardband 1,800 mV.
    s.SUOffsetScale = 1000;
    s.SUUnitsExponent = 3;
    t = GuardbandLimitTexts(s, GuardSide::Lower, "0.9");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->limit, "8.20 V");
    EXPECT_EQ(t->offset, "-1,800 mV");

    // A multiplier typed with more decimals than the limit needs: the whole product, no zero
    // beyond it (0.8250 x 2 = 1.65).
    s.LowerGuardbandMultiplier = 0.825;
    t = GuardbandLimitTexts(s, GuardSide::Lower, "0.8250");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->limit, "8.35 V");

    s.ToleranceTwoSided = false;
    s.ToleranceSingleUpper = true;
    EXPECT_FALSE(GuardbandLimitTexts(s, GuardSide::Lower, "0.9"));
}

TEST(GuardbandModel, DisplayedResolutionIsAWholeNumberFrom0To15) {
    const std::pair<double, int> cases[] = {{2, 2},   {2.5, 2}, {3.5, 4},    {0, 0},
                                            {40, 15}, {-3, 0},  {1e300, 15}, {-1e300, 0}};
    for (const auto& [value, r] : cases) {
        EXPECT_EQ(DisplayedResolution(value), r) << value;
    }
}

TEST(GuardbandModel, RiskTexts) {
    const test::PointSeparators points;
    EXPECT_EQ(WorksheetRiskText(0, "%"), "");
    EXPECT_EQ(WorksheetRiskText(1.23, " % "), "1.2300");
    EXPECT_EQ(WorksheetRiskText(512.34, "ppm"), "512.3");
    // The computed-risk display rule.
    const struct {
        double fraction;
        const char* text;
        const char* units;
    } cases[] = {{0.0005, "500.0", "ppm"},
                 {0.0123, "1.2300", "%"},
                 {1e-7, "0.1", "ppm"},
                 {0.001, "0.1000", "%"}};
    for (const auto& c : cases) {
        const WorksheetRiskDisplay d = ComputedRiskDisplay(c.fraction);
        EXPECT_EQ(d.text, c.text) << c.fraction;
        EXPECT_EQ(d.units, c.units) << c.fraction;
    }
}

TEST(GuardbandModel, LoadTurnsZeroMultipliersIntoOneAndResetsStaleResults) {
    AnalysisState s = TwoSided();
    s.UpperGuardbandMultiplier = 0;
    s.LowerGuardbandMultiplier = 0;
    s.GuardbandsChanged = true;
    s.WorksheetFalseAcceptRisk = 3;
    s.WorksheetFalseAcceptUnits = "ppm";
    s.WorksheetEqRatio = 4;
    s.WorksheetIncludeEqRatio = true;
    PrepareGuardbandWorksheet(s, true);
    EXPECT_EQ(s.UpperGuardbandMultiplier, 1);
    EXPECT_EQ(s.LowerGuardbandMultiplier, 1);
    EXPECT_EQ(s.WorksheetFalseAcceptRisk, 0);
    EXPECT_EQ(s.WorksheetFalseAcceptUnits, "%");
    EXPECT_EQ(s.WorksheetEqRatio, 0);
    EXPECT_TRUE(s.WorksheetIncludeEqRatio) << "the include choice is kept";

    // Results the main window copied in with the guardbands included are kept.
    s.GuardbandsChanged = false;
    s.GuardbandResultsStale = true;
    s.WorksheetFalseRejectRisk = 2.5;
    s.EqRatioCompute = true;
    PrepareGuardbandWorksheet(s, true);
    EXPECT_EQ(s.WorksheetFalseRejectRisk, 2.5);
    EXPECT_TRUE(s.WorksheetEqRatioComputed);
    PrepareGuardbandWorksheet(s, false);
    EXPECT_EQ(s.WorksheetFalseRejectRisk, 0);

    // Copies of risks that a changed false accept option or baseline cleared are reset.
    s.WorksheetFalseRejectRisk = 2.5;
    s.WorksheetEqRatio = 4;
    s.RiskOptionChanged = true;
    PrepareGuardbandWorksheet(s, true);
    EXPECT_EQ(s.WorksheetFalseRejectRisk, 0);
    EXPECT_EQ(s.WorksheetEqRatio, 0);
    EXPECT_FALSE(s.WorksheetEqRatioComputed);
}

TEST(GuardbandModel, LoadTexts) {
    const test::PointSeparators points;
    AnalysisState s = TwoSided();
    s.ModeUnits = "V";
    s.SUOffsetUnits = "V";
    s.SUModeFormat = "#,##0.0";
    s.UpperLimitFormat = s.LowerLimitFormat = "#,##0.00";
    s.UpperGuardbandMultiplier = 0.8;
    s.UpperGuardbandFormat = "#,##0.0";
    s.LowerKFactorEntered = true;
    s.LowerKFactor = 1;
    s.LowerKFactorFormat = "#,##0.00";
    s.TestUncertainty = 0.00002; // reads as 0 with four decimals: a longer mask
    s.SUDistribution = "Uniform";
    s.WorksheetFalseRejectRisk = 150;
    s.WorksheetFalseRejectUnits = "ppm";
    s.WorksheetEqRatio = 4.256;
    GuardbandMainWindowTexts main{"%", "%"};
    const GuardbandWorksheetTexts t = GuardbandWorksheetLoadTexts(s, main);
    EXPECT_EQ(t.mode, "10.0 V");
    EXPECT_EQ(t.processUncertainty, "0.000020000 V");
    EXPECT_EQ(t.upperTolLimit, "12.00 V");
    EXPECT_EQ(t.upperTolOffset, "2.00 V");
    EXPECT_EQ(t.lowerTolOffset, "-2.00 V") << "as the main window shows the offset";
    // Upper: the multiplier leads; k = 0.2 x 2 / 0.00002 = 20000, shown with the multiplier's
    // one decimal.
    EXPECT_EQ(t.multiplier[0], "0.8");
    EXPECT_EQ(t.kFactor[0], "20,000.0");
    // Lower: the entered k-factor leads; m = 1 - 0.00002 x 1 / 2 = 0.99999, shown with the
    // four decimals of a multiplier (the k-factor has two).
    EXPECT_EQ(t.kFactor[1], "1.00");
    EXPECT_EQ(t.multiplier[1], "1.0000");
    EXPECT_DOUBLE_EQ(s.LowerGuardbandMultiplier, 0.99999);
    EXPECT_EQ(t.faRisk, "");
    EXPECT_EQ(t.faUnits, "%") << "an empty units box takes the main window's units";
    EXPECT_EQ(t.frRisk, "150.0");
    EXPECT_EQ(t.frUnits, "ppm");
    EXPECT_EQ(t.eqRatio, "4.26");
    EXPECT_EQ(t.eqRatio2, "1");
    // Upper guardband: 10 + 0.8 x 2 with the tolerance's two decimals.
    EXPECT_EQ(t.guardband[0].limit, "11.60 V");
}

// The process uncertainty is a derived figure: it shows at least four decimals and at least
// four significant digits of the test uncertainty it is made of (here an MTE limit at 95 %,
// u = limit / 1.959964), as the uncertainty worksheet shows its totals (decimals::Derived), never
// a figure rounded to the MTE limit's text (0.0001 for 0.000051).
TEST(GuardbandModel, TheProcessUncertaintyShowsItsSignificantDigits) {
    const test::PointSeparators points;
    for (const double limit : {1e-9, 3e-7, 1e-4, 0.0123, 1.0, 47.0, 1234.5, 1e6}) {
        AnalysisState s = TwoSided();
        s.SUOffsetUnits = "V";
        s.SUOffsetScale = 1;
        s.TestUncertainty = limit / 1.959964;
        const std::string text =
            GuardbandWorksheetLoadTexts(s, GuardbandMainWindowTexts{"%", "%"}).processUncertainty;
        ASSERT_EQ(text.substr(text.size() - 2), " V") << text;
        const std::string number = text.substr(0, text.size() - 2);
        // At least four significant digits and four decimals, right to the last one shown.
        const int exponent = static_cast<int>(std::floor(std::log10(s.TestUncertainty)));
        const int decimals = CountDecimals(number);
        EXPECT_GE(decimals, std::max(4, 3 - exponent)) << text;
        EXPECT_NEAR(ParseNumber(number), s.TestUncertainty, 0.5 * std::pow(10.0, -decimals))
            << text;
    }
    // The example: 0.0001 V at 95 % is u = 0.000051021 V, not the limit's 0.0001.
    AnalysisState s = TwoSided();
    s.SUOffsetUnits = "V";
    s.SUOffsetScale = 1;
    s.TestUncertainty = 0.0001 / 1.959964;
    EXPECT_EQ(GuardbandWorksheetLoadTexts(s, GuardbandMainWindowTexts{"%", "%"}).processUncertainty,
              "0.000051021 V");
}

TEST(GuardbandModel, LoadShowsTheDerivedBoxWithFourSignificantDigits) {
    const test::PointSeparators points;
    struct Case {
        bool kLeads;
        double value; // the leading multiplier or k-factor
        const char* mask;
        const char* multiplier;
        const char* kFactor;
    };
    // T = 2, u = 0.5: k = (1 - m) x 4, m = 1 - k / 4.
    const Case cases[] = {
        // m = 0.804007 typed with one decimal: k = 0.783972.
        {false, 0.804007, "#,##0.0", "0.8", "0.7840"},
        // m = 0.99 with two decimals: k = 0.04, "0.04" with the multiplier's decimals.
        {false, 0.99, "#,##0.00", "0.99", "0.04000"},
        // k = 0.004 reads as 0 with one decimal: six decimals, as while typing.
        {false, 0.999, "#,##0.0", "1.0", "0.004000"},
        // k = 3.8 typed with one decimal: m = 0.05.
        {true, 3.8, "#,##0.0", "0.05000", "3.8"},
        {true, 1.23456, "#,##0.00000", "0.69136", "1.23456"},
    };
    for (const Case& c : cases) {
        AnalysisState s = TwoSided();
        s.UpperKFactorEntered = c.kLeads;
        (c.kLeads ? s.UpperKFactor : s.UpperGuardbandMultiplier) = c.value;
        (c.kLeads ? s.UpperKFactorFormat : s.UpperGuardbandFormat) = c.mask;
        const GuardbandWorksheetTexts t =
            GuardbandWorksheetLoadTexts(s, GuardbandMainWindowTexts{"%", "%"});
        EXPECT_EQ(t.multiplier[0], c.multiplier) << c.value;
        EXPECT_EQ(t.kFactor[0], c.kFactor) << c.value;
    }
}

} // namespace
} // namespace vx
