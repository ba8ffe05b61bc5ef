// The process uncertainty worksheet's arithmetic over its cell texts: row conversions, the
// correlated totals, the effective degrees of freedom, and the snapshot and save of the table.
#include "uncertainty/core/SaveErrorTable.h"
#include "uncertainty/plain/ProcessUncertainty.h"
#include "uncertainty/plain/WorksheetLoad.h"
#include "uncertainty/plain/WorksheetSnapshot.h"

#include "engine/ErrorSourceRows.h"
#include "engine/MTEStatistics.h"
#include "frame/plain/NumberText.h"

#include "FourDigits.h"
#include "LocalNumber.h"
#include "RecordingUi.h"

#include <boost/math/distributions/normal.hpp>
#include <boost/math/distributions/students_t.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace vx::uncertainty {
namespace {

// Whose a text of the error-source table is decides how it reads without a value kept beside it:
// the user's typing strictly, a file's as it is written, and a text the program wrote without its
// number is reported (the tests' handler fails the test) before its rounded text is read.
TEST(ErrorSourceText, AProgramsTextWithoutItsNumberIsReported) {
    std::vector<std::string> reported;
    const ProgramTableTextReadHandler before =
        SetProgramTableTextReadHandler([&](const std::string& text) { reported.push_back(text); });
    const NumberSeparators point{'.', ','};
    struct Case {
        const char* text;
        KeptFigure record;
        double value;
        bool reports;
    } cases[] = {
        {"0.5102", KeptFigure{"0.5102", 0.510213456924654, true}, 0.510213456924654, false},
        {"0.5102", KeptFigure{"0.5102", 0, false, true}, 0.5102, false},   // typed
        {"1,234.5", KeptFigure{"1,234.5", 0, false, true}, 1234.5, false}, // typed, grouped
        {"0.5102", KeptFigure{}, 0.5102, false},                           // a file's
        {"0.5102", KeptFigure{"0.5", 0.5, true}, 0.5102, false},           // another text's
        {"0.5102", KeptFigure{"0.5102", 0, false, false}, 0.5102, true},   // the program's
        {"", KeptFigure{"", 0, false, false}, 0, false},
    };
    for (const Case& c : cases) {
        reported.clear();
        EXPECT_EQ(ReadErrorSourceText(c.text, c.record, point), c.value) << c.text;
        EXPECT_EQ(reported.size(), c.reports ? 1u : 0u) << c.text;
    }

    // A worksheet cell written by the program without its number, saved: every reader of the
    // table hears of it.
    AnalysisState s;
    s.DecimalSeparator = '.';
    s.ThousandSeparator = ',';
    ProcessUncertaintyTable table(s);
    table.cells.UncertaintyBox[3] = "0.0123";
    table.cells.figure(Column::Uncertainty, 3) = KeptFigure{"0.0123", 0, false, false};
    table.cells.IncludeBox[3] = 1;
    SaveErrorTable(table.cells, s);
    reported.clear();
    EXPECT_EQ(ErrorSourceCell(s, 3, 3), 0.0123);
    EXPECT_EQ(reported, std::vector<std::string>{"0.0123"});
    SetProgramTableTextReadHandler(before);
}

// Two-sided coverage factors and probabilities computed here with Boost, independently of the
// engine's own routines.
double TFactor(double df, double p) {
    return boost::math::quantile(boost::math::students_t(df), (1 + p) / 2);
}
double NormalFactor(double p) {
    return boost::math::quantile(boost::math::normal(), (1 + p) / 2);
}
double TCoverage(double df, double k) {
    return 2 * boost::math::cdf(boost::math::students_t(df), k) - 1;
}
double NormalCoverage(double k) {
    return 2 * boost::math::cdf(boost::math::normal(), k) - 1;
}

using test::SameToFourDigits;
// The table's number texts are the user's: written as on a point-decimal desktop and taken into
// the program's separators (Local).
using test::Local;

struct Table : ::testing::Test {
    test::RecordingUi ui;
    AnalysisState s;
    ProcessUncertaintyTable t{s};
    Table() {
        s.MTEOffsetUnits = "V";
        s.SymbolFontName = "Symbol";
    }
    void Row(int row, const std::string& u, const std::string& df = "", bool include = true) {
        t.cells.UncertaintyBox[row] = u;
        t.cells.txt_DegreesFreedom[row] = df;
        t.cells.IncludeBox[row] = include ? 1 : 0;
    }
};

TEST_F(Table, RowLimitsFromTheUncertaintyFollowTheCoverageRule) {
    struct Case {
        int row;
        std::string u, confidence, df, limits;
        double sampleK; // SampleCoverageFactor of the row's sample afterwards (rows 1, 7)
    };
    const double root3 = std::sqrt(3.0);
    auto text = [](double v, int decimals) { return FormatNumber(v, DecimalFormatMask(decimals)); };
    const Case cases[] = {
        // The decimals typed in u, more for four significant digits of the limits: 0.0123 x
        // 1.959964 = 0.024108; t(5 degrees, 95 %) 2.570582 x 0.15 = 0.385587 (t table).
        {3, Local("0.0123"), "95", "", Local("0.02411"), 0},
        {3, Local("0.15"), "95", "5", Local("0.3856"), 0},
        {3, Local("0.0123"), "100", "", text(0.0123 * root3, 5), 0},
        {3, Local("1.000000"), "95", "4999", text(TFactor(4999, 0.95), 6), 0},
        {3, Local("1.000000"), "95", "5000", text(NormalFactor(0.95), 6), 0},
        {3, Local("1.000000"), "95", "0", text(NormalFactor(0.95), 6), 0},
        {1, Local("1.000000"), "95", "9", text(TFactor(9, 0.95), 6), TFactor(9, 0.95)},
        {1, Local("1.000000"), "100", "9", text(root3, 6), 0},
        {7, Local("1.000000"), "95", "", text(NormalFactor(0.95), 6), 0},
        // No uncertainty: the limits are emptied; a small one raises the decimals until it shows.
        {3, "0", "95", "", "", 0},
        {3, Local("0.00000001"), "95", "", Local("0.00000001960"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.u + " " + c.confidence + " " + c.df);
        s.SampleCoverageFactor = {-1, -1, -1};
        Row(c.row, c.u, c.df, false);
        t.cells.ConfidenceBox[c.row] = c.confidence;
        t.cells.LimitsBox[c.row] = "x";
        t.ComputeRowLimits(c.row);
        EXPECT_EQ(t.cells.LimitsBox[c.row], c.limits);
        if (c.row == 1 || c.row == 7) {
            EXPECT_NEAR(s.SampleCoverageFactor[c.row == 1 ? 1 : 2], c.sampleK, 1e-9);
        }
    }
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(t.cells.txt_ProcessUncertainty, ""); // excluded rows leave the totals alone
}

TEST_F(Table, RowUncertaintyFromTheLimitsAndAnIncludedRowRecomputesTheTotals) {
    Row(3, "", "");
    t.cells.LimitsBox[3] = Local("0.0241");
    t.cells.ConfidenceBox[3] = "95";
    t.ComputeRowUncertainty(3);
    EXPECT_EQ(t.cells.UncertaintyBox[3], Local("0.01230")); // 0.0241 / 1.959964 = 0.012296
    EXPECT_EQ(t.cells.txt_ProcessUncertainty, Local("0.01230 V"));
    // The total is the uncertainty as computed, not the 0.0123 its cell shows.
    EXPECT_NEAR(s.ProcessUncertainty, 0.0241 / NormalFactor(0.95), 1e-15);
}

// The limits -> uncertainty conversion of the "MTE Random" row, included with nothing else: the
// uncertainty shown, the totals and ProcessUncertainty are the limits over the coverage factor
// to four significant digits, however many decimals the limits were typed with, and keep the
// typed decimals when they are more.
TEST_F(Table, AnUncertaintyDerivedFromTheLimitsKeepsFourSignificantDigits) {
    // The coverage factors: Boost's quantiles, which agree with the tabled two-sided 95 % values
    // (NIST/SEMATECH e-Handbook of Statistical Methods, 1.3.6.7.1 and 1.3.6.7.2: z = 1.960,
    // t(9) = 2.262, t(37) = 2.026) and sqrt(3) for the limits of a uniform distribution.
    struct Distribution {
        const char* confidence;
        const char* df;
        double k;
        double tabled;
    };
    const Distribution distributions[] = {
        {"95", "", NormalFactor(0.95), 1.960},
        {"95", "9", TFactor(9, 0.95), 2.262},
        {"95", "37", TFactor(37, 0.95), 2.026},
        {"100", "", std::sqrt(3.0), 1.732},
    };
    // Limits typed with 1 to 6 decimals, of small and large magnitudes.
    const std::string limits[] = {Local("0.3"),      Local("7.5"),     Local("0.03"),
                                  Local("25.00"),    Local("0.003"),   Local("1234.567"),
                                  Local("0.3000"),   Local("0.0300"),  Local("0.00300"),
                                  Local("0.030000"), Local("0.000012")};
    for (const Distribution& d : distributions) {
        EXPECT_NEAR(d.k, d.tabled, 0.0005);
        for (const std::string& typed : limits) {
            SCOPED_TRACE(typed + " at " + d.confidence + " % with " + d.df + " df");
            Row(1, "", d.df);
            t.cells.LimitsBox[1] = typed;
            t.cells.ConfidenceBox[1] = d.confidence;
            t.ComputeRowUncertainty(1);
            const double u = ParseNumber(typed) / d.k;
            const std::string& shown = t.cells.UncertaintyBox[1];
            EXPECT_TRUE(SameToFourDigits(ParseNumber(shown), u)) << shown;
            EXPECT_GE(CountTypedDecimals(shown), CountTypedDecimals(typed));
            EXPECT_TRUE(SameToFourDigits(ParseNumber(t.cells.txt_ProcessUncertainty), u));
            EXPECT_TRUE(SameToFourDigits(ParseNumber(t.cells.MTEErrorSigmaBox), u));
            EXPECT_TRUE(SameToFourDigits(t.TotalUncertaintyShown, u));
            EXPECT_TRUE(SameToFourDigits(s.ProcessUncertainty, u));
        }
    }
    EXPECT_TRUE(ui.messages.empty());
}

// The worksheet's own figures: "MTE Random" of limits 0.03 at 95 % with 9 degrees of freedom
// (0.03 / 2.262157 = 0.013262) beside a typed uncertainty of 0.1020 totals
// sqrt(0.1020^2 + 0.013262^2) = 0.102859; limits of 0.3 at 95 % give 0.3 / 1.959964 = 0.153064
// and a total of 0.183936, not the 0.183966 of the 0.1531 shown: the totals combine the
// uncertainty as computed.
TEST_F(Table, TheTotalsFollowTheDerivedUncertaintyWhateverDecimalsWereTyped) {
    struct Case {
        std::string limits, confidence, df, uncertainty, total;
    };
    const Case cases[] = {
        {Local("0.03"), "95", "9", Local("0.01326"), Local("0.10286 V")},
        {Local("0.030000"), "95", "9", Local("0.013262"), Local("0.102859 V")},
        {Local("0.3"), "95", "", Local("0.1531"), Local("0.1839 V")},
        {Local("0.3000"), "95", "", Local("0.1531"), Local("0.1839 V")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limits);
        Row(3, Local("0.1020"));
        Row(1, "", c.df);
        t.cells.LimitsBox[1] = c.limits;
        t.cells.ConfidenceBox[1] = c.confidence;
        t.ComputeRowUncertainty(1);
        EXPECT_EQ(t.cells.UncertaintyBox[1], c.uncertainty);
        EXPECT_EQ(t.cells.txt_ProcessUncertainty, c.total);
        const double k = !c.df.empty() ? TFactor(9, 0.95) : NormalFactor(0.95);
        const double total = std::hypot(0.1020, ParseNumber(c.limits) / k);
        EXPECT_NEAR(s.ProcessUncertainty, total, 1e-15);
        EXPECT_NEAR(t.TotalUncertaintyShown, total, 1e-15);
    }
}

// A table saved before derived uncertainties kept four significant digits loads as it was
// stored: the row is not converted again, and the totals read its texts.
TEST_F(Table, AStoredTableLoadsAsItWasSaved) {
    s.ErrorSourceTable[1] = {"", Local("0.03"), Local("95.00"), Local("0.01"), " 1",
                             "", Local("9.00")};
    LoadTableRows(t);
    ASSERT_TRUE(t.ComputeProcessUncertainty());
    EXPECT_EQ(t.cells.LimitsBox[1], Local("0.03"));
    EXPECT_EQ(t.cells.UncertaintyBox[1], Local("0.01"));
    EXPECT_EQ(t.cells.txt_ProcessUncertainty, Local("0.01000 V")); // four significant digits
    EXPECT_DOUBLE_EQ(s.ProcessUncertainty, 0.01);
}

TEST_F(Table, AConfidenceOutsideZeroToHundredIsRefusedAndChangesNothing) {
    int focused = -1;
    t.focusCell = [&](Column column, int row) {
        EXPECT_EQ(column, Column::Confidence);
        focused = row;
    };
    Row(4, Local("0.5"));
    t.cells.LimitsBox[4] = Local("1.0");
    for (const char* confidence : {"150", "-1"}) {
        t.cells.ConfidenceBox[4] = confidence;
        t.ComputeRowLimits(4);
        t.ComputeRowUncertainty(4);
    }
    ASSERT_EQ(ui.messages.size(), 4u);
    EXPECT_EQ(ui.messages[0].text, "Must be between 0 and 100.");
    EXPECT_EQ(ui.messages[0].title, "Confidence Level");
    EXPECT_EQ(ui.messages[0].style, msg::Exclamation);
    EXPECT_EQ(focused, 4);
    EXPECT_EQ(t.cells.LimitsBox[4], Local("1.0"));
    EXPECT_EQ(t.cells.UncertaintyBox[4], Local("0.5"));
    EXPECT_EQ(t.cells.txt_ProcessUncertainty, "");

    focused = -1;
    t.Loading = true; // while the window loads the focus stays where it is
    t.ComputeRowLimits(4);
    EXPECT_EQ(focused, -1);
}

TEST_F(Table, RowConfidenceFromLimitsAndUncertainty) {
    struct Case {
        std::string df;
        double expected; // percent
        int decimals;
    };
    const Case cases[] = {
        {Local("9.5"), 100 * TCoverage(9.5, 2.5), 2},
        // Three decimals: with two, 98.76 % would give the row's next conversion 2.5005.
        {"0", 100 * NormalCoverage(2.5), 3},
        {"", 100 * NormalCoverage(2.5), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.df);
        Row(7, Local("1.0"), c.df, false);
        t.cells.LimitsBox[7] = Local("2.5");
        t.ComputeRowConfidence(7);
        EXPECT_NEAR(ParseNumber(t.cells.ConfidenceBox[7]), c.expected,
                    0.5 * std::pow(10.0, -c.decimals));
        EXPECT_EQ(CountTypedDecimals(t.cells.ConfidenceBox[7]), c.decimals);
        EXPECT_DOUBLE_EQ(s.SampleCoverageFactor[2], 2.5);
    }
    // Nothing to convert without both values.
    t.cells.ConfidenceBox[7] = "keep";
    t.cells.LimitsBox[7] = "";
    t.ComputeRowConfidence(7);
    EXPECT_EQ(t.cells.ConfidenceBox[7], "keep");
}

// A % confidence found from the limits and the uncertainty is read back by the row's next
// conversion: the coverage factor it gives is the one it was found from, to four significant
// digits, also at the steep ends of the distributions where two decimals are too few.
TEST_F(Table, ADerivedConfidenceGivesTheNextConversionItsCoverageFactor) {
    struct Case {
        std::string limits; // over an uncertainty of 1.000
        const char* df;
        double percent;
    };
    const Case cases[] = {
        {Local("2.000"), "", 100 * NormalCoverage(2)},   // 95.45
        {Local("2.500"), "", 100 * NormalCoverage(2.5)}, // 98.758: 98.76 gives 2.5005
        {Local("4.000"), "", 100 * NormalCoverage(4)},   // 99.99367: 99.99 gives 3.891
        {Local("6.000"), "", 100 * NormalCoverage(6)},   // 100.00 would give sqrt(3)
        {Local("4.000"), "9", 100 * TCoverage(9, 4)},
        {Local("0.0100"), "", 100 * NormalCoverage(0.01)}, // 0.7979: 0.80 gives 0.01003
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limits + " with " + c.df + " df");
        Row(3, Local("1.000"), c.df);
        t.cells.LimitsBox[3] = c.limits;
        t.ComputeRowConfidence(3);
        const std::string confidence = t.cells.ConfidenceBox[3];
        EXPECT_NEAR(ParseNumber(confidence), c.percent,
                    0.5 * std::pow(10.0, -CountTypedDecimals(confidence)));
        // The limits entered again: the uncertainty comes back from the confidence shown.
        t.ComputeRowUncertainty(3);
        EXPECT_TRUE(SameToFourDigits(ParseNumber(t.cells.UncertaintyBox[3]), 1.0)) << confidence;
    }
}

TEST_F(Table, TotalsWithCorrelationsAndEffectiveDegreesOfFreedom) {
    struct Case {
        const char* what;
        double rho78;       // CorrelationMatrix(7, 8): rows 3 and 4
        std::string u3, u4; // rows 3 and 4 (included)
        std::string df3, df4;
        std::string process, processDf, totalDf;
        double processEffectiveDf, totalEffectiveDf;
    };
    const std::string inf = kInfinityText;
    const Case cases[] = {
        // The totals show the decimals typed, more for four significant digits: sqrt(3) and
        // sqrt(2) (closed forms) as 1.732 and 1.414, 10 as 10.00; 0 as typed.
        {"rho 0.5", 0.5, Local("1.0"), Local("1.0"), "", "", Local("1.732 V"), inf, inf, 0, 0},
        {"rho -1", -1, Local("1.0"), Local("1.0"), "", "", Local("0.0 V"), inf, inf, 0, 0},
        {"two rows nu 10", 0, "1", "1", "10", "10", Local("1.414 V"), Local("20.00"),
         Local("20.00"), 20, 20},
        {"one row of finite nu", 0, "1", "1", "", "10", Local("1.414 V"), Local("40.00"),
         Local("40.00"), 40, 40},
        // 2 nu: 5000.5 is infinite in both boxes, 4999.5 only in the total.
        {"5000.5", 0, "1", "1", Local("2500.25"), Local("2500.25"), Local("1.414 V"), inf, inf, 0,
         0},
        {"4999.5", 0, "1", "1", Local("2499.75"), Local("2499.75"), Local("1.414 V"),
         Local("4,999.50"), inf, 4999.5, 0},
        // Exactly 5000 (10^4 / (10^4 / 5000)) stays in the bias-excluded figure only.
        {"5000", 0, "10", "", "5000", "", Local("10.00 V"), Local("5,000.00"), inf, 5000, 0},
        // A small effective figure shows four significant digits: 1.5 as 1.500.
        {"1.5", 0, "1", "", Local("1.5"), "", Local("1.000 V"), Local("1.500"), Local("1.500"), 1.5,
         1.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        s.CorrelationMatrix[7][8] = c.rho78;
        Row(3, c.u3, c.df3);
        Row(4, c.u4, c.df4);
        ASSERT_TRUE(t.ComputeProcessUncertainty());
        EXPECT_EQ(t.cells.txt_ProcessUncertainty, c.process);
        EXPECT_EQ(t.cells.MTEErrorSigmaBox, c.process); // row 0 excluded: the same text
        EXPECT_EQ(t.cells.txt_ProcessDf, c.processDf);
        EXPECT_EQ(t.cells.txt_TotalDegFreedom, c.totalDf);
        EXPECT_DOUBLE_EQ(s.ProcessEffectiveDf, c.processEffectiveDf);
        EXPECT_DOUBLE_EQ(s.TotalEffectiveDf, c.totalEffectiveDf);
    }
    s.CorrelationMatrix[7][8] = 0;
    Row(3, "1");
    Row(4, "1");
    t.ComputeProcessUncertainty();
    EXPECT_NEAR(s.ProcessUncertainty, std::sqrt(2.0), 1e-15);
    s.CorrelationMatrix[7][8] = 0.5;
    Row(3, Local("1.0"));
    Row(4, Local("1.0"));
    t.ComputeProcessUncertainty();
    EXPECT_NEAR(s.ProcessUncertainty, std::sqrt(3.0), 1e-15);
    EXPECT_EQ(s.ProcessUncertaintyFormat, "#,##0.0");
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(Table, TheProcessUncertaintyFormatLessTheUnitsExponent) {
    // Four decimals typed: the mask of ProcessUncertainty (mode units) has 4 - exponent.
    const std::pair<int, std::string> cases[] = {
        {0, "#,##0.0000"}, {3, "#,##0.0"}, {-2, "#,##0.000000"}, {6, "#,##0"}};
    Row(3, Local("0.1234"));
    for (const auto& [exponent, mask] : cases) {
        SCOPED_TRACE(exponent);
        s.MTEUnitsExponent = exponent;
        s.ProcessUncertaintyFormat.clear();
        ASSERT_TRUE(t.ComputeProcessUncertainty());
        EXPECT_EQ(s.ProcessUncertaintyFormat, mask);
        // The display keeps its decimals.
        EXPECT_EQ(t.cells.txt_ProcessUncertainty, Local("0.1234 V"));
    }
}

TEST_F(Table, RowZeroEntersTheTotalOnlyWhenIncludedButAlwaysTheShownTotalAndItsDf) {
    Row(3, Local("0.30"), "");
    Row(0, Local("0.4000"), "8", false);
    t.ComputeProcessUncertainty();
    EXPECT_EQ(t.cells.txt_ProcessUncertainty, Local("0.3000 V")); // four significant digits
    EXPECT_EQ(t.cells.MTEErrorSigmaBox, Local("0.3000 V"));
    EXPECT_DOUBLE_EQ(t.TotalUncertaintyShown, 0.5); // sqrt(0.09 + 0.16), four decimals
    EXPECT_EQ(t.TotalDecimals, 4);
    EXPECT_EQ(t.cells.txt_ProcessDf, kInfinityText);
    // nu = 0.25^2 / (0.4^4 / 8) = 19.53125
    EXPECT_EQ(t.cells.txt_TotalDegFreedom, Local("19.53"));
    t.cells.IncludeBox[0] = 1;
    t.ComputeProcessUncertainty();
    EXPECT_EQ(t.cells.MTEErrorSigmaBox, Local("0.5000 V"));
}

TEST_F(Table, AllRowsExcludedAndAZeroScale) {
    s.MTEOffsetScale = 0;
    Row(3, Local("0.5"), "", false);
    ASSERT_TRUE(t.ComputeProcessUncertainty());
    EXPECT_EQ(t.cells.txt_ProcessUncertainty, "0 V");
    EXPECT_EQ(t.cells.txt_ProcessDf, "");
    EXPECT_EQ(t.cells.txt_TotalDegFreedom, "");
    EXPECT_EQ(s.ProcessUncertainty, 0);
    EXPECT_EQ(s.MTEOffsetScale, 1.0);

    s.MTEOffsetScale = 0;
    Row(3, Local("0.5"));
    t.ComputeProcessUncertainty();
    EXPECT_EQ(s.MTEOffsetScale, 1.0);
    EXPECT_EQ(s.ProcessUncertainty, 0.5); // equals the shown total
}

TEST_F(Table, CorrelationsThatMakeTheVarianceNegativeAreRefusedWithoutNaN) {
    // u = 1 on indices 3, 4, 5 (rows 7, 1, 8) with rho(3,4) = rho(4,5) = -1: S1 = -1.
    Row(7, "1");
    Row(1, "1");
    Row(8, "1");
    t.cells.txt_ProcessUncertainty = "before";
    t.cells.MTEErrorSigmaBox = "before";
    s.ProcessUncertainty = 0.25;
    s.CorrelationMatrix[3][4] = -1;
    s.CorrelationMatrix[4][5] = -1;
    EXPECT_FALSE(t.ComputeProcessUncertainty());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text,
              "The correlation coefficients entered make the variance of the combined error "
              "sources negative.\r\nPlease check the correlation coefficients.");
    EXPECT_EQ(ui.messages[0].title, "Measurement Process Uncertainty");
    EXPECT_EQ(t.cells.txt_ProcessUncertainty, "before");
    EXPECT_EQ(t.cells.MTEErrorSigmaBox, "before");
    EXPECT_EQ(s.ProcessUncertainty, 0.25);
    EXPECT_TRUE(std::isfinite(t.TotalUncertaintyShown));
}

TEST_F(Table, DegreesOfFreedomDisplayAndItsReadingBack) {
    Row(2, Local("0.1"), "12");
    t.ShowRowDf(2);
    EXPECT_EQ(t.cells.txt_DegreesFreedom[2], Local("12.00"));
    t.cells.txt_DegreesFreedom[2] = "5000";
    t.ShowRowDf(2);
    EXPECT_EQ(t.cells.txt_DegreesFreedom[2], kInfinityText);
    EXPECT_EQ(t.Value(kInfinityText), 0); // infinity reads back as 0
    s.SymbolFontName.clear();
    t.ShowRowDf(2);
    EXPECT_EQ(t.cells.txt_DegreesFreedom[2], "> 5000");
    EXPECT_EQ(t.Value("> 5000"), 5000);
    Row(2, "", "12");
    t.ShowRowDf(2);
    EXPECT_EQ(t.cells.txt_DegreesFreedom[2], "");
}

// The "MTE Bias" row is the MTE's standard uncertainty and limits in the display units: the
// uncertainty, derived, with four decimals or as many more as four significant digits need, the
// limits with the decimals they were typed with (MTETotalFormat, in mode units, less the units'
// power of ten), never rounded or padded to four; and the total reads the row back.
TEST_F(Table, TheMTEBiasRowShowsTheMTEsLimitsAsTypedAndItsUncertaintyDerived) {
    const double z = NormalFactor(0.95);
    struct Case {
        double limits, scale;
        int exponent;
        const char* format; // MTETotalFormat, in mode units
        std::string uncertainty, limitsText;
    };
    const Case cases[] = {
        {0.25, 1, 0, "#,##0.00", Local("0.1276"), Local("0.25")}, // 0.25 / 1.959964 = 0.127553
        {0.025, 1, 0, "#,##0.000", Local("0.01276"), Local("0.025")},
        {0.00025, 1, 0, "#,##0.00000", Local("0.0001276"), Local("0.00025")},
        {0.000025, 1000, 3, "#,##0.000000", Local("0.01276"), Local("0.025")}, // V shown in mV
        {2500, 1, 0, "#,##0", Local("1,275.5336"), Local("2,500")},
        {0.4899910, 1, 0, "#,##0.0000000", Local("0.2500"), Local("0.4899910")}, // 0.2500003
        {0.0001, 1, 0, "#,##0.0000", Local("0.000051021"), Local("0.0001")},
    };
    s.MTEPctInTol = 95;
    s.MTEPctInTolFormat = "#,##0.00";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limitsText);
        s.MTEOffsetScale = c.scale;
        s.MTEUnitsExponent = c.exponent;
        s.MTETotalFormat = c.format;
        s.MTETotalErrorLimit = c.limits;
        s.MTEStandardUncertainty = c.limits / z;
        LoadMTEBiasRow(t, true);
        EXPECT_EQ(t.cells.UncertaintyBox[0], c.uncertainty);
        EXPECT_EQ(t.cells.LimitsBox[0], c.limitsText);
        t.cells.IncludeBox[0] = 1;
        ASSERT_TRUE(t.ComputeProcessUncertainty());
        EXPECT_TRUE(
            SameToFourDigits(ParseNumber(t.cells.MTEErrorSigmaBox), c.limits * c.scale / z));
        EXPECT_TRUE(SameToFourDigits(t.TotalUncertaintyShown, c.limits * c.scale / z));
    }
}

TEST_F(Table, IncludeFlagsZeroEntriesAndTheBiasProcessRSS) {
    t.cells.UncertaintyBox = {Local("0.1"),   "",   "0",          "abc",       "2",
                              Local("0.3 V"), "-1", Local("0.2"), Local("0.4")};
    t.cells.LimitsBox = {"0", "1", "", Local("0.0"), "2", "", "", "", ""};
    t.SyncIncludeFlags();
    EXPECT_EQ(t.cells.IncludeBox, (std::array<int, 9>{1, 0, 0, 0, 1, 1, 0, 1, 1}));
    t.BlankZeroEntries();
    EXPECT_EQ(t.cells.LimitsBox[0], "");
    EXPECT_EQ(t.cells.LimitsBox[3], "");
    EXPECT_EQ(t.cells.LimitsBox[1], "1");
    EXPECT_EQ(t.cells.UncertaintyBox[2], "");
    EXPECT_EQ(t.cells.UncertaintyBox[3], ""); // no number reads as 0
    s.MTEOffsetScale = 10;
    t.ComputeBiasProcessRSS(); // rows 4, 5, 8 included: 2, 0.3, 0.4 (rows 0, 1, 7 never)
    EXPECT_NEAR(s.BiasProcessRSS, std::sqrt(4 + 0.09 + 0.16) / 10, 1e-15);
    // Row 1 ("MTE Random") stays out even when included.
    t.cells.UncertaintyBox[1] = "5";
    t.cells.IncludeBox[1] = 1;
    t.ComputeBiasProcessRSS();
    EXPECT_NEAR(s.BiasProcessRSS, std::sqrt(4 + 0.09 + 0.16) / 10, 1e-15);
}

TEST(WorksheetSnapshot, SaveRestoreAndTheBorrowedSampleStatistics) {
    test::RecordingUi ui;
    AnalysisState s;
    s.ProcessUncertainty = 0.1;
    s.ErrorSourceTable[0][3] = "row 0";
    s.ErrorSourceTable[3][1] = "2.0";
    s.BiasInput3 = {0, 0.5, -0.5};
    s.TotalEffectiveDf = 12;
    s.ProcessEffectiveDf = 7;
    const WorksheetSnapshot snap = SnapshotState(s);

    WorksheetCells cells;
    cells.UncertaintyBox[3] = "0.5";
    cells.IncludeBox[3] = 0;
    cells.IncludeBox[0] = 1;
    cells.txt_Description[2] = "  Scale reading ";
    cells.txt_Description[8] = " Display ";
    cells.txt_DegreesFreedom[3] = kInfinityText;
    cells.OptUncertainty = 1;
    s.MTEOffsetScale = 0;
    SaveErrorTable(cells, s);
    struct Case {
        std::string got, expected;
    };
    const Case saved[] = {
        {s.ErrorSourceTable[3][4], " 0"},
        {s.ErrorSourceTable[0][4], " 1"},
        {s.ErrorSourceTable[3][1], ""},
        {s.ErrorSourceTable[3][6], kInfinityText},
        {s.ErrorSourceTable[2][5], "  Scale reading "},
        {s.ErrorSourceTable[8][5], ""}, // row 8's name goes only to the correlation names
        {s.CorrelationVariableNames[6], "Scale reading"},
        {s.CorrelationVariableNames[5], "Display"},
    };
    for (const Case& c : saved) {
        EXPECT_EQ(c.got, c.expected);
    }
    EXPECT_EQ(s.IncludeMTEBias, 1);
    EXPECT_EQ(s.IncludeProcessUncertainty, 1);
    EXPECT_EQ(s.MTEOffsetScale, 1.0);

    s.ProcessUncertainty = 0.2;
    s.BiasInput3 = {0, 1, 1};
    s.TotalEffectiveDf = 3;
    s.ProcessEffectiveDf = 4;
    s.ErrorSourceNames[3] = "Renamed";
    s.ErrorSourceTable[0][3] = "row 0 changed";
    RestoreState(snap, s);
    EXPECT_EQ(s.ProcessUncertainty, 0.1);
    EXPECT_EQ(s.BiasInput3, (std::array<double, 3>{0, 0.5, -0.5}));
    EXPECT_EQ(s.TotalEffectiveDf, 12);
    EXPECT_EQ(s.ErrorSourceTable[3][1], "2.0");
    EXPECT_EQ(s.ErrorSourceTable[3][4], "");
    EXPECT_EQ(s.IncludeProcessUncertainty, 0);
    // Not part of what Restore puts back:
    EXPECT_EQ(s.ProcessEffectiveDf, 4);
    EXPECT_EQ(s.ErrorSourceNames[3], "Renamed");
    EXPECT_EQ(s.ErrorSourceTable[0][3], "row 0 changed");
    EXPECT_EQ(snap.ErrorSourceNames[3], "Data Acquisition");
    // The correlation names the save wrote come back with the rest of the load's state.
    EXPECT_EQ(s.CorrelationVariableNames[6], "");

    s.SampleSize = {0, 1, 1};
    s.SampleStdDev = {0, 9, 9};
    s.SampleMean = {0, 4, 4};
    s.OffsetsInUse = true;
    StoreSampleStatistics({{0, 3, 0}, {0, 0.25, 0}}, s);
    EXPECT_EQ(s.SampleSize, (std::array<int, 3>{0, 3, 0}));
    EXPECT_EQ(s.SampleStdDev, (std::array<double, 3>{0, 0.25, 0}));
    EXPECT_EQ(s.SampleMean[2], 4); // the means are not put back
    EXPECT_FALSE(s.OffsetsInUse);
}

} // namespace
} // namespace vx::uncertainty
