// The reliability worksheet's rules without a window: percent display, typed probabilities,
// the copies Cancel puts back, the revert from the snapshot, the commit and the completeness
// test.
#include "engine/AnalysisState.h"
#include "mainwindow/plain/EntryDerivations.h"
#include "worksheets/plain/ReliabilityWorksheet.h"

#include "PointSeparators.h"
#include "RecordingUi.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

namespace vx {
namespace {

TEST(ReliabilityWorksheet, PercentShowsTwoDecimalsFewerThanTheFractionWithinTwoToFour) {
    const test::PointSeparators points;
    const std::pair<const char*, const char*> cases[] = {{"#,##0.000000", "95.1235"},
                                                         {"#,##0.00000", "95.123"},
                                                         {"#,##0.0000", "95.12"},
                                                         {"#,##0.00000000", "95.1235"},
                                                         {"", "95.12"}};
    for (const auto& [format, shown] : cases) {
        EXPECT_EQ(PercentDisplayText(0.95123456, format), shown) << format;
    }
}

TEST(ReliabilityWorksheet, TypedProbabilities) {
    const test::PointSeparators points;
    test::RecordingUi ui;
    AnalysisState s;
    s.MTEPctInTolFormat = "##0.0000";
    StoreEOPEntry(s, 1, 97, "97");
    EXPECT_DOUBLE_EQ(s.RelEOP[1], 0.97);
    EXPECT_EQ(s.RelEOPFormat[1], "#,##0.0000");
    EXPECT_EQ(s.RelAOPFormat[1], "#,##0.0000");
    EXPECT_EQ(s.MTEPctInTolFormat, "#,##0") << "the parameter's format from the text";
    EXPECT_EQ(s.SUPctInTolFormat, "##0.0000");

    StoreEOPEntry(s, 0, 97.1234, "97.1234"); // four decimals: six in the fraction
    EXPECT_EQ(s.RelEOPFormat[0], "#,##0.000000");
    EXPECT_DOUBLE_EQ(s.RelEOP[0], 0.971234);
    EXPECT_EQ(s.SUPctInTolFormat, "#,##0.0000");
    StoreBOPEntry(s, 0, 99.99999, "99.99999"); // five decimals: six at most, rounded
    EXPECT_EQ(s.RelBOPFormat[0], "#,##0.000000");
    EXPECT_DOUBLE_EQ(s.RelBOP[0], 1.0);

    s.RelBOP[0] = 0.9;
    s.RelBOPFormat[0] = "#,##0.0000";
    StoreBOPEntry(s, 0, 150, "150");
    EXPECT_DOUBLE_EQ(s.RelBOP[0], 0.9) << "above 100 % stores nothing";
    EXPECT_EQ(s.RelBOPFormat[0], "#,##0.0000");
    StoreAOPEntry(s, 0, 150, "150");
    EXPECT_DOUBLE_EQ(s.RelAOP[0], 1.5) << "no upper test";
    EXPECT_TRUE(ui.messages.empty());
}

struct CommitCase {
    std::string name;
    int p;
    std::string source;
    double elapsed;
    double pctBefore;
    double pctAfter;
};

// Record of the commit cases: BOP 0.95, AOP 0.9, EOP 0.85, Exponential a = 0.95, b = 0.01.
TEST(ReliabilityWorksheet, CommitFillsAnEmptyPctInTolerance) {
    const CommitCase cases[] = {
        {"EOP", 0, "EOP", 0, 0, 85},
        {"AOP", 0, "AOP", 0, 0, 90},
        {"User at 0", 0, "User", 0, 0, 95},
        // 100 x 0.95 e^(-0.01 x 6), closed form.
        {"User at 6", 1, "User", 6, 0, 95 * std::exp(-0.06)},
        {"none, SU", 0, "", 0, 0, 85},
        {"none, MTE", 1, "", 0, 0, 90},
        {"already set", 0, "EOP", 0, 72, 72},
    };
    for (const CommitCase& c : cases) {
        test::RecordingUi ui;
        AnalysisState s;
        ReliabilityWorksheetState w;
        w.ShownParameter = c.p;
        w.ShownPctFormat = "##0.00";
        w.SnapModelIndex = 1;
        s.RelBOP[c.p] = 0.95;
        s.RelAOP[c.p] = 0.9;
        s.RelEOP[c.p] = 0.85;
        s.RelCoefficients[c.p] = {0, 0.95, 0.01, 0};
        s.RelPctSource[c.p] = c.source;
        s.ElapsedTimeInIntervalUnits[c.p] = c.elapsed;
        (c.p == 0 ? s.SUPctInTol : s.MTEPctInTol) = c.pctBefore;
        CommitReliabilityModel(s, w, 0, "Exponential");
        EXPECT_NEAR(c.p == 0 ? s.SUPctInTol : s.MTEPctInTol, c.pctAfter, 1e-12) << c.name;
        EXPECT_EQ(c.p == 0 ? s.MTEPctInTol : s.SUPctInTol, 0) << c.name;
        const std::string& format = c.p == 0 ? s.SUPctInTolFormat : s.MTEPctInTolFormat;
        EXPECT_EQ(format, c.pctBefore == 0 ? "##0.00" : "##0.0000") << c.name;
        EXPECT_EQ(s.RelModelIndex[c.p], 1);
        EXPECT_EQ(s.RelModelName[c.p], "Exponential");
        EXPECT_FALSE(s.DataChanged) << "the model number is the snapshot's";
    }
    test::RecordingUi ui;
    AnalysisState s;
    ReliabilityWorksheetState w;
    w.SnapModelIndex = 1;
    CommitReliabilityModel(s, w, 2, "Weibull");
    EXPECT_TRUE(s.DataChanged);
    EXPECT_EQ(s.RelModelIndex[0], 3);
}

// The revert puts back the record as the snapshot found it, number for number, whatever the
// texts showed: a coefficient shown with 15 digits, a probability shown with two decimals of a
// fraction kept with six, and the formats the typing changed (the parameter's % in-tolerance
// format too, which a typed EOP sets, and the masks of a typed interval and coefficient).
TEST(ReliabilityWorksheet, RevertPutsTheSnapshotRecordBack) {
    AnalysisState s;
    ReliabilityWorksheetState w;
    w.ShownParameter = 1;
    s.RelInterval[1] = 1200;
    s.RelBOP[1] = 0.951234;
    s.RelBOPFormat[1] = "#,##0.000000";
    s.RelAOP[1] = 0.9052;
    s.RelAOPFormat[1] = "#,##0.0000";
    s.RelEOP[1] = 0.853744;
    s.RelEOPFormat[1] = "#,##0.000000";
    s.RelCoefficients[1] = {0, 0.98, 0.0123437582593646, 1.49959208366867};
    s.RelCoefficientFormat[1] = {"", "#,##0.0000", "", ""};
    s.RelIntervalFormat[1] = "#,##0.00";
    s.MTEPctInTolFormat = "##0.0000";
    const AnalysisState snapped = s;
    KeepSnapshotRecord(s, w);
    w.SnapModelIndex = 3;
    w.SnapModelText = "Weibull";
    w.SnapUnitsText = "Days";
    w.SnapBOPText = "95.12"; // the texts shown, which are not read
    w.SnapTheta2Text = " 0.0123437582593646";
    w.SnapPctFormat = "#,##0.00";

    s.RelInterval[1] = 6;
    s.RelBOP[1] = 0.9;
    s.RelBOPFormat[1] = "#,##0.0000";
    s.RelEOP[1] = 0.97;
    s.RelEOPFormat[1] = "#,##0.0000";
    s.MTEPctInTolFormat = "#,##0";
    s.RelCoefficients[1] = {0, 1, 2, 3};
    s.RelCoefficientFormat[1] = {"", "#,##0", "#,##0", "#,##0"};
    s.RelIntervalFormat[1] = "#,##0";
    RevertToSnapshot(s, w);
    EXPECT_EQ(s.RelModelIndex[1], 3);
    EXPECT_EQ(s.RelModelName[1], "Weibull");
    EXPECT_EQ(s.RelIntervalUnits[1], "Days");
    EXPECT_EQ(s.RelInterval[1], snapped.RelInterval[1]);
    EXPECT_EQ(s.RelBOP[1], snapped.RelBOP[1]);
    EXPECT_EQ(s.RelBOPFormat[1], snapped.RelBOPFormat[1]);
    EXPECT_EQ(s.RelAOP[1], snapped.RelAOP[1]);
    EXPECT_EQ(s.RelEOP[1], snapped.RelEOP[1]);
    EXPECT_EQ(s.RelEOPFormat[1], snapped.RelEOPFormat[1]);
    EXPECT_EQ(s.RelCoefficients[1], snapped.RelCoefficients[1]);
    EXPECT_EQ(s.RelCoefficientFormat[1], snapped.RelCoefficientFormat[1]);
    EXPECT_EQ(s.RelIntervalFormat[1], "#,##0.00");
    EXPECT_EQ(s.MTEPctInTolFormat, "##0.0000");
    EXPECT_EQ(w.ShownPctFormat, "#,##0.00");
    EXPECT_EQ(s.RelModelName[0], "") << "the other parameter is left alone";
    EXPECT_EQ(s.SUPctInTolFormat, snapped.SUPctInTolFormat);
}

// Cancel's copies include the % in-tolerance values: a model committed into an empty value by
// a parameter switch does not stay after Cancel.
TEST(ReliabilityWorksheet, KeptCopiesRestoreBothParametersAndThePctInTolerance) {
    AnalysisState s;
    s.RelModelName = {"Exponential", "Gamma"};
    s.RelCoefficients[1] = {0, 1, 2, 3};
    s.RelCoefficientFormat[1] = {"", "#,##0.00", "", ""};
    s.RelIntervalFormat = {"#,##0.00", "#,##0"};
    s.SUPctInTolFormat = "##0.0";
    s.DataChanged = false;
    ReliabilityWorksheetState w;
    KeepReliabilityRecords(s, w);
    s.RelModelName = {"Weibull", "Warranty"};
    s.RelCoefficients[1] = {0, 4, 5, 6};
    s.RelCoefficientFormat[1] = {};
    s.RelIntervalFormat = {"#,##0", "#,##0.000"};
    s.RelBOP[0] = 0.5;
    s.SUPctInTol = 85;
    s.SUPctInTolFormat = "##0.00";
    s.MTEPctInTol = 90;
    s.DataChanged = true;
    RestoreReliabilityRecords(s, w);
    EXPECT_EQ(s.RelModelName, (std::array<std::string, 2>{"Exponential", "Gamma"}));
    EXPECT_EQ(s.RelCoefficients[1], (std::array<double, 4>{0, 1, 2, 3}));
    EXPECT_EQ(s.RelCoefficientFormat[1][1], "#,##0.00");
    EXPECT_EQ(s.RelIntervalFormat, (std::array<std::string, 2>{"#,##0.00", "#,##0"}));
    EXPECT_EQ(s.RelBOP[0], 0);
    EXPECT_EQ(s.SUPctInTol, 0);
    EXPECT_EQ(s.MTEPctInTol, 0);
    EXPECT_EQ(s.SUPctInTolFormat, "##0.0");
    EXPECT_FALSE(s.DataChanged);
}

// The interval and the coefficients show as typed: the decimals of their masks, a typed zero
// kept, or those of the general text where they are more (an interval of 12.3 under the mask
// "#,##0" a new analysis gives), at most fifteen significant digits; a coefficient without a
// mask (fitted) with the 12 significant digits a fit holds.
TEST(ReliabilityWorksheet, IntervalAndCoefficientsShowAsTyped) {
    const test::PointSeparators points;
    struct Case {
        double figure;
        const char* format;
        const char* interval;    // IntervalText; nullptr: not an interval
        const char* coefficient; // CoefficientText
    };
    const Case cases[] = {
        {12.3, "#,##0.00", "12.30", "12.30"},
        {12.3, "#,##0", "12.3", "12.3"},
        {0.963, "#,##0.0000", "0.9630", "0.9630"},
        {0.02468880961333, "#,##0.000000000000000", "0.024688809613330", "0.024688809613330"},
        {1234.5, "#,##0.00", "1234.50", "1234.50"},
        {0.024688809613337, "", "0.024688809613337", "0.0246888096133"},
        {0.0012345678901234, "#,##0.0000000000000000", nullptr, "0.0012345678901234"},
        {1e-20, "#,##0.00000000000000000000", nullptr, "0.00000000000000000001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coefficient);
        AnalysisState s;
        s.RelCoefficients[1][2] = c.figure;
        s.RelCoefficientFormat[1][2] = c.format;
        if (c.interval) {
            EXPECT_EQ(IntervalText(c.figure, c.format), c.interval);
        }
        EXPECT_EQ(CoefficientText(s, 1, 2), c.coefficient);
    }
    EXPECT_EQ(TypedFigureFormat("12.30"), "#,##0.00");
    EXPECT_EQ(TypedFigureFormat("1.5E-3"), "#,##0.0000");
}

TEST(ReliabilityWorksheet, InputsComplete) {
    struct Case {
        int model;
        double interval, bop, aop, eop;
        bool complete;
    };
    const Case cases[] = {
        {1, 12, 95, 0, 80, true},   {1, 0, 95, 0, 80, false},   {1, 12, 0, 0, 80, false},
        {1, 12, 95, 0, 0, false},   {2, 12, 95, 0, 80, false},  {2, 12, 95, 90, 80, true},
        {3, 12, 95, 0, 80, false},  {5, 12, 95, -1, 80, false}, {8, 12, 95, 90, 80, true},
        {4, -12, 95, 0, 80, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(InputsComplete(c.model, c.interval, c.bop, c.aop, c.eop), c.complete)
            << c.model << " " << c.interval << " " << c.bop << " " << c.aop << " " << c.eop;
    }
}

// A number as the analysis file keeps it: 15 significant digits.
double AsInTheFile(double v) {
    return QByteArray::number(v, 'g', 15).toDouble();
}

// The coefficients fit the probabilities they give, also as the analysis file gives both back;
// a probability the fit takes that differs by a billionth does not fit. References: the closed
// form EOP = a e^(-b T) (Exponential), and for the Weibull a = 0.99, b = 0.02, c = 1.5 over 12
// EOP = a e^(-(b T)^c) and AOP = (a / T) x the integral of e^(-(b t)^c) over [0, T] (mpmath,
// 40 digits, quad), to 15 significant digits.
TEST(ReliabilityWorksheet, CoefficientsFitTheProbabilitiesTheyGive) {
    test::RecordingUi ui;
    struct Case {
        std::string name;
        int model;
        std::array<double, 4> coefficients;
        double bop, aop, eop;
        bool fits;
    };
    const double e = 0.99 * std::exp(-0.0123456 * 12);
    const double we = 0.880182643593631;
    const double wa = 0.945103162747016;
    const Case cases[] = {
        {"Exponential, as typed", 1, {0, 0.99, 0.0123456, 0}, 0.99, 0, e, true},
        {"Exponential, from the file",
         1,
         {0, 0.99, 0.0123456, 0},
         AsInTheFile(0.99),
         0,
         AsInTheFile(e),
         true},
        {"Exponential, the AOP is not the fit's", 1, {0, 0.99, 0.0123456, 0}, 0.99, 0.5, e, true},
        {"Exponential, EOP a billionth off", 1, {0, 0.99, 0.0123456, 0}, 0.99, 0, e + 1e-9, false},
        {"Exponential, shown with two decimals",
         1,
         {0, 0.99, 0.0123456, 0},
         0.99,
         0,
         0.8537,
         false},
        {"Weibull", 3, {0, 0.99, 0.02, 1.5}, 0.99, wa, we, true},
        {"Weibull, AOP a billionth off", 3, {0, 0.99, 0.02, 1.5}, 0.99, wa - 1e-9, we, false},
        {"Weibull, BOP shown", 3, {0, 0.99, 0.02, 1.5}, 0.9901, wa, we, false},
        {"no coefficients", 1, {0, 0, 0, 0}, 0.99, 0, e, false},
        {"a model that faults (Mixed Exponential, 1 + a T / b < 0)",
         2,
         {0, -1, 0.5, 0},
         1,
         0.5,
         0.5,
         false},
    };
    for (const Case& c : cases) {
        AnalysisState s;
        s.RelInterval[0] = 12;
        s.RelCoefficients[0] = c.coefficients;
        EXPECT_EQ(CoefficientsFitProbabilities(s, 0, c.model, c.bop, c.aop, c.eop), c.fits)
            << c.name;
    }
    EXPECT_TRUE(ui.messages.empty()) << "the model is evaluated without a message";
}

// Derived probabilities replace the held ones, except where they are the same (within 1e-12):
// those stay as held, so the file's numbers are written again as read.
TEST(ReliabilityWorksheet, DerivedProbabilitiesKeepTheSameOnesHeld) {
    AnalysisState s;
    s.RelBOP[1] = 0.95;
    s.RelAOP[1] = 0.9;
    s.RelEOP[1] = 0.853744;
    TakeDerivedProbabilities(s, 1, {0.95 * (1 + 1e-15), 0.8, 0.853744 * (1 - 5e-13)});
    EXPECT_EQ(s.RelBOP[1], 0.95);
    EXPECT_EQ(s.RelAOP[1], 0.8);
    EXPECT_EQ(s.RelEOP[1], 0.853744);
    TakeDerivedProbabilities(s, 1, {0.96, 0.8, 0.853744 * (1 - 2e-12)});
    EXPECT_EQ(s.RelBOP[1], 0.96);
    EXPECT_EQ(s.RelEOP[1], 0.853744 * (1 - 2e-12));
}

} // namespace
} // namespace vx
