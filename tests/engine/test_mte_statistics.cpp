// MTE standard uncertainty, combined process uncertainty, effective degrees of freedom, MTE
// plot spread and range, and the ratio captions.
#include "engine/MTEStatistics.h"

#include "engine/MathLibrary.h"
#include "engine/StatisticsPrimitives.h"
#include "frame/plain/NumberFormat.h"

#include "RecordingUi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace vx {
namespace {

// References below: mpmath at 30 digits unless a closed form is shown.
constexpr double kK95 = 1.95996398454005423552; // InvNorm(0.975)
constexpr double kU95 = 0.127553364231163477;   // 0.25 / kK95

AnalysisState MTE(double limit, double df = 0) {
    AnalysisState s;
    s.MTETotalErrorLimit = limit;
    s.MTEDegreesOfFreedom = df;
    s.MTENominal = 5;
    return s;
}

// Includes error-source row r with standard uncertainty u and degrees of freedom df.
void IncludeRow(AnalysisState& s, int row, const std::string& u, const std::string& df = "0") {
    s.ErrorSourceTable[row][3] = u;
    s.ErrorSourceTable[row][4] = "1";
    s.ErrorSourceTable[row][6] = df;
}

TEST(ComputeMTEStatistics, CoverageFactorFromPctInTolAndDegreesOfFreedom) {
    struct Case {
        double pct, df, k, u;
        bool busy; // hourglass for a Student t solve above 250 degrees of freedom
    };
    const Case cases[] = {
        {95, 0, kK95, kU95, false},
        {100, 0, std::sqrt(3.0), 0.144337567297406441, false}, // 0.25 / sqrt(3)
        {95, 5000, kK95, kU95, false},
        {95, 10, 2.22813885198627422, 0.25 / 2.22813885198627422, false}, // t table
        {95, 4999.5, StudentTFactor(4999.5, 0.95), 0, true},
    };
    for (const auto& c : cases) {
        test::RecordingUi ui;
        AnalysisState s = MTE(0.25, c.df);
        double testU = -1;
        ComputeMTEStatistics(s, c.pct, testU);
        SCOPED_TRACE(c.df);
        EXPECT_FALSE(s.OperationFailed);
        EXPECT_NEAR(s.MTECoverageFactor, c.k, 1e-13);
        if (c.df == 4999.5) {
            EXPECT_NE(s.MTECoverageFactor, kK95); // the Student t factor, not the normal one
        }
        const double u = c.u != 0 ? c.u : 0.25 / c.k;
        EXPECT_NEAR(s.MTEStandardUncertainty, u, 1e-15);
        // No process rows: the test uncertainty is the MTE standard uncertainty.
        EXPECT_NEAR(testU, u, 1e-15);
        EXPECT_EQ(s.ProcessUncertainty, 0);
        EXPECT_EQ(ui.events.size() == 2 && ui.events[0] == "busy on", c.busy);
        EXPECT_TRUE(ui.messages.empty());
    }
}

// The MTE given as a standard uncertainty u: the error limit is its expansion k u. The typed u
// stands, whether the limit is k u to the last bit or to the 15 digits a file used to hold
// (0.1 k = 0.195996398454005, whose quotient by k is 0.0999999999999998); a limit that is
// another figure gives limit / k.
TEST(ComputeMTEStatistics, AStandardUncertaintyWhoseExpansionTheLimitIsStands) {
    const struct {
        double typed, limit, u;
    } cases[] = {
        {0.1, 0.1 * kK95, 0.1},
        {0.1, 0.195996398454005, 0.1},
        {0.7, 1.37197478917804, 0.7},
        {2e-9, 2e-9 * kK95, 2e-9},
        {123456.7, 123456.7 * kK95, 123456.7},
        {0.1, 0.25, kU95},  // the limit was changed
        {0, 0.25, kU95},    // nothing typed
        {0.25, 0.25, kU95}, // the old figure of a limit typed
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        test::RecordingUi ui;
        AnalysisState s = MTE(c.limit);
        s.MTEStandardUncertainty = c.typed;
        double testU = -1;
        ComputeMTEStatistics(s, 95, testU);
        EXPECT_NEAR(s.MTEStandardUncertainty, c.u, 1e-16 * c.u);
        if (c.typed == c.u) {
            EXPECT_EQ(s.MTEStandardUncertainty, c.typed);
            EXPECT_EQ(testU, c.typed);
        }
    }
}

TEST(ComputeMTEStatistics, PctInTolOutsideTheRangeDerivesNothing) {
    for (double pct : {0.0, -5.0, 100.5}) {
        AnalysisState s = MTE(0.25);
        s.MTEStandardUncertainty = 7;
        double testU = 7;
        ComputeMTEStatistics(s, pct, testU);
        EXPECT_EQ(testU, 7);
        EXPECT_EQ(s.MTEStandardUncertainty, 7);
        EXPECT_FALSE(s.OperationFailed);
    }
}

TEST(ComputeMTEStatistics, ZeroCoverageFactorFails) {
    // Degrees of freedom too small for a Student t quantile: the factor comes back 0.
    AnalysisState s = MTE(0.25, 1e-300);
    double testU = 7;
    ComputeMTEStatistics(s, 95, testU);
    EXPECT_EQ(s.MTECoverageFactor, 0);
    EXPECT_TRUE(s.OperationFailed);
    EXPECT_EQ(testU, 7);
}

// The process uncertainty of rows 0.01 and 0.02 is sqrt(0.0005) = 0.022360679774997897; held
// as a file of 15 digits held it (0.0223606797749979) it stays, held as another figure it is
// derived again.
TEST(CombineUncertainties, AProcessUncertaintyTheRowsGiveAgainStaysAsHeld) {
    const struct {
        double held, after;
    } cases[] = {{0.0223606797749979, 0.0223606797749979},
                 {0.022360679774997897, 0.022360679774997897},
                 {0.0223606797749, 0.022360679774997897},
                 {0, 0.022360679774997897}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.held);
        test::RecordingUi ui;
        AnalysisState s = MTE(0.25);
        IncludeRow(s, 3, "0.01");
        IncludeRow(s, 4, "0.02");
        s.ProcessUncertainty = c.held;
        double process = 0, combined = 0;
        ASSERT_TRUE(CombineUncertainties(s, process, combined));
        EXPECT_EQ(s.ProcessUncertainty, c.after);
        EXPECT_EQ(process, c.after);
    }
}

TEST(CombineUncertainties, CorrelatedRowsAndTheMTEBias) {
    test::RecordingUi ui;
    AnalysisState s = MTE(0.25);
    // Row 1 "MTE Random" (index 4) 0.1 and row 2 "MTE Resolution" (index 6) 0.2, rho = 0.5:
    // sqrt(0.01 + 0.04 + 2 * 0.5 * 0.02) = 0.264575131106459. An excluded row adds nothing.
    IncludeRow(s, 1, "0.1");
    IncludeRow(s, 2, "0.2");
    s.ErrorSourceTable[3][3] = "5";
    s.ErrorSourceTable[3][4] = "0";
    s.CorrelationMatrix[4][6] = 0.5;
    s.CorrelationMatrix[6][4] = 0.9; // the lower triangle is not used
    s.IncludeProcessUncertainty = 1;
    double testU = 0;
    ComputeMTEStatistics(s, 95, testU);
    EXPECT_NEAR(s.ProcessUncertainty, 0.264575131106459059, 1e-15);
    // The MTE bias (index 2) is uncorrelated here: sqrt(0.07 + u^2) = 0.293717314312057.
    EXPECT_NEAR(testU, 0.293717314312057290, 1e-15);

    // Display units: the worksheet's values are 1000 times the mode units.
    s.MTEOffsetScale = 1000;
    IncludeRow(s, 1, "100");
    IncludeRow(s, 2, "200");
    double process = 0;
    double combined = 0;
    ASSERT_TRUE(CombineUncertainties(s, process, combined));
    EXPECT_NEAR(process, 0.264575131106459059, 1e-15);
    EXPECT_NEAR(combined, 0.293717314312057290, 1e-15);
    EXPECT_TRUE(ui.messages.empty());
}

TEST(CombineUncertainties, TableTextsFollowTheUsersSeparators) {
    AnalysisState s = MTE(0.25);
    s.DecimalSeparator = ',';
    s.ThousandSeparator = '.';
    IncludeRow(s, 1, "0,1", "4");
    IncludeRow(s, 2, "0,2", "9");
    s.CorrelationMatrix[4][6] = 0.5;
    double process = 0;
    double combined = 0;
    ASSERT_TRUE(CombineUncertainties(s, process, combined));
    EXPECT_NEAR(process, 0.264575131106459059, 1e-15);
    EXPECT_NEAR(s.ProcessEffectiveDf, 12.3287671232876712, 1e-9);
}

TEST(CombineUncertainties, ZeroScaleBecomesOne) {
    AnalysisState s = MTE(0.25);
    s.MTEOffsetScale = 0;
    IncludeRow(s, 7, "0.3"); // "SU Random"
    double process = 0;
    double combined = 0;
    ASSERT_TRUE(CombineUncertainties(s, process, combined));
    EXPECT_EQ(s.MTEOffsetScale, 1);
    EXPECT_NEAR(process, 0.3, 1e-15);
}

TEST(CombineUncertainties, NegativeVarianceFromCorrelationsIsAFailureNotANaN) {
    // Three rows of 0.1 with pairwise correlation -0.9: 0.03 - 0.054 < 0.
    for (bool silent : {false, true}) {
        test::RecordingUi ui;
        AnalysisState s = MTE(0.25);
        s.SilentValidation = silent;
        for (int row : {1, 2, 3}) {
            IncludeRow(s, row, "0.1");
        }
        s.CorrelationMatrix[4][6] = s.CorrelationMatrix[4][7] = s.CorrelationMatrix[6][7] = -0.9;
        s.ProcessUncertainty = 0.5;
        double testU = 0;
        ComputeMTEStatistics(s, 95, testU);
        EXPECT_TRUE(s.OperationFailed);
        EXPECT_EQ(s.ProcessUncertainty, 0.5);
        EXPECT_TRUE(std::isfinite(testU));
        ASSERT_EQ(ui.messages.size(), silent ? 0u : 1u);
        if (!silent) {
            EXPECT_EQ(ui.messages[0].title, "Measurement Process Uncertainty");
            EXPECT_EQ(ui.messages[0].style, 48);
        }
    }
}

TEST(CombineUncertainties, PerfectNegativeCorrelationCancelsToZero) {
    AnalysisState s = MTE(0.25);
    IncludeRow(s, 1, "0.3");
    IncludeRow(s, 2, "0.3");
    s.CorrelationMatrix[4][6] = -1;
    double process = -1;
    double combined = -1;
    ASSERT_TRUE(CombineUncertainties(s, process, combined));
    EXPECT_EQ(process, 0);
    EXPECT_EQ(combined, 0); // no MTE bias yet
}

TEST(CombineDegreesOfFreedom, WelchSatterthwaiteWithLimits) {
    struct Case {
        const char* name;
        double u1, df1, u2, df2, mteU, mteDf;
        double process, total;
    };
    const Case cases[] = {
        // (0.01 + 0.04)^2 / (0.1^4/4 + 0.2^4/9) = 12.3287671232877; with the MTE (u 0.1275...,
        // 10 df) 19.1569072236139 (mpmath).
        {"two rows and the MTE", 0.1, 4, 0.2, 9, kU95, 10, 12.3287671232876712,
         19.1569072236139213},
        {"4999 stays", 1, 4999, 0, 0, 0, 0, 4999, 4999},
        {"above 4999 is infinite", 1, 5000, 0, 0, 0, 0, 0, 0},
        {"the total is kept below 5000", 1, 4999.5, 0, 0, 0, 0, 0, 4999.5},
        {"no degrees of freedom given", 0.1, 0, 0.2, 0, kU95, 0, 0, 0},
        {"MTE alone", 0, 0, 0, 0, kU95, 7, 0, 7},
    };
    for (const auto& c : cases) {
        AnalysisState s;
        // The table's texts in the analysis's separators (a point).
        IncludeRow(s, 1, GeneralNumberText(c.u1, kPointSeparators),
                   GeneralNumberText(c.df1, kPointSeparators));
        IncludeRow(s, 2, GeneralNumberText(c.u2, kPointSeparators),
                   GeneralNumberText(c.df2, kPointSeparators));
        s.MTEStandardUncertainty = c.mteU;
        s.MTEDegreesOfFreedom = c.mteDf;
        s.ProcessEffectiveDf = s.TotalEffectiveDf = -7;
        CombineDegreesOfFreedom(s);
        EXPECT_NEAR(s.ProcessEffectiveDf, c.process, 1e-9) << c.name;
        EXPECT_NEAR(s.TotalEffectiveDf, c.total, 1e-9) << c.name;
    }
    // A total of exactly 5000 counts as infinite.
    AnalysisState s;
    IncludeRow(s, 1, "1", "5000");
    CombineDegreesOfFreedom(s);
    EXPECT_EQ(s.TotalEffectiveDf, 0);
}

TEST(ComputeMTEStatistics, PlotSpreadIncludesTheProcessWhenAsked) {
    AnalysisState s = MTE(0.25, 10);
    s.MTEDegreesOfFreedom = 10;
    IncludeRow(s, 1, "0.1", "4");
    IncludeRow(s, 2, "0.2", "9");
    s.CorrelationMatrix[4][6] = 0.5;
    double testU = 0;
    s.MTEPlotIncludeProcess = false;
    ComputeMTEStatistics(s, 100, testU); // k = sqrt(3): no Student t solve
    const double u = 0.25 / std::sqrt(3.0);
    EXPECT_DOUBLE_EQ(s.MTEPlotStdDev, u);
    EXPECT_EQ(s.MTEPlotDf, 10);
    EXPECT_DOUBLE_EQ(testU, u); // the process is not included in the test uncertainty

    s.MTEPlotIncludeProcess = true;
    ComputeMTEStatistics(s, 100, testU);
    const double c = std::sqrt(0.07 + u * u);
    EXPECT_NEAR(s.MTEPlotStdDev, c, 1e-15);
    // C^4 / (u^4 / 10 + P^4 / T), T from the rows and the MTE (closed form from the pieces).
    const double total = s.TotalEffectiveDf;
    EXPECT_NEAR(s.MTEPlotDf, std::pow(c, 4) / (std::pow(u, 4) / 10 + 0.0049 / total), 1e-9);

    // Infinite degrees of freedom on one side take the other's.
    s.MTEDegreesOfFreedom = 0;
    ComputeMTEStatistics(s, 100, testU);
    EXPECT_EQ(s.MTEPlotDf, s.TotalEffectiveDf);
}

TEST(ComputeMTEStatistics, PlotRange) {
    struct Case {
        const char* name;
        bool useSU;
        double suSD, factor, halfRange;
    };
    // MTE limit 0.25 at 95 %: u = 0.12755; SU offsets 1 and 0.8.
    const Case cases[] = {
        {"own spread", false, 0, 1, 4 * kU95},
        {"own spread zoomed", false, 0, 2, 2 * 4 * kU95},
        {"SU tolerance, no SU spread", true, 0, 1, 2.0},
        {"SU spread", true, 0.3, 1, 1.2},
        {"SU tolerance smaller", true, 0.6, 1, 2.0},
    };
    for (const auto& c : cases) {
        AnalysisState s = MTE(0.25);
        s.MTEPlotUseSUTols = c.useSU;
        s.SUBiasStdDev = c.suSD;
        s.SUUpperOffset = 1;
        s.SULowerOffset = 0.8;
        s.MTEPlotRangeFactor = c.factor;
        double testU = 0;
        ComputeMTEStatistics(s, 95, testU);
        // Compared at single precision: the half-range is the smaller of two singles.
        EXPECT_NEAR(s.MTEPlotXMax, 5 + c.halfRange, 1e-6) << c.name;
        EXPECT_NEAR(s.MTEPlotXMin, 5 - c.halfRange, 1e-6) << c.name;
    }
    // A tiny limit: ten times the limit is the smaller.
    AnalysisState s = MTE(0.25);
    s.MTEPlotIncludeProcess = true;
    IncludeRow(s, 1, "100");
    double testU = 0;
    ComputeMTEStatistics(s, 95, testU);
    EXPECT_NEAR(s.MTEPlotXMax, 5 + 2.5, 1e-6);
}

TEST(FormatUncertaintyRatio, CaptionsOfTheRatios) {
    struct Case {
        const char* name;
        double u, suSD, upper, lower;
        bool twoSided;
        int includeProcess;
        double totalDf, mtePct;
        const char* ratio;
        const char* tur;
    };
    // TUR = offset / (u k), each ratio rounded by its own mask (the fewest decimals within
    // 0.1 %). References by mpmath (30 digits; k = InvNorm(0.975) 1.959964, t(10) 2.2281389,
    // t(38.58) 2.0233952, sqrt(3)): 1 / (0.25 k) = 2.040854 -> "2.04"; with t(10) 1.795220 ->
    // "1.795"; with sqrt(3) 2.309401 -> "2.31". An SD ratio of exactly 4 (no decimals) beside
    // the TURs 2.575829 / (0.25 k) = 5.256890, with t(38.58) 5.092093, with sqrt(3) 5.948622,
    // and 1.866866 / (0.25 k) = 3.810001: "5.26", "5.09", "5.95", "3.81", never "5", "5", "6"
    // and "4" by the SD ratio's mask.
    const Case cases[] = {
        {"symmetric", 0.25, 0.3, 1, 1, true, 0, 0, 95, "1.2 : 1", "2.04 : 1"},
        {"symmetric, finer mask", 0.25, 0.510213456924654, 1, 1, true, 0, 0, 95, "2.04 : 1",
         "2.04 : 1"},
        {"process df", 0.25, 0.3, 1, 1, true, 1, 10, 95, "1.2 : 1", "1.795 : 1"},
        {"process df not included", 0.25, 0.3, 1, 1, true, 0, 10, 95, "1.2 : 1", "2.04 : 1"},
        {"uniform MTE", 0.25, 0.3, 1, 1, true, 0, 0, 100, "1.2 : 1", "2.31 : 1"},
        {"whole SD ratio", 0.25, 1, 2.575829, 2.575829, true, 0, 0, 95, "4 : 1", "5.26 : 1"},
        {"whole SD ratio, process df", 0.25, 1, 2.575829, 2.575829, true, 1, 38.58, 95, "4 : 1",
         "5.09 : 1"},
        {"whole SD ratio, uniform MTE", 0.25, 1, 2.575829, 2.575829, true, 0, 0, 100, "4 : 1",
         "5.95 : 1"},
        {"whole SD ratio, TUR 3.81", 0.25, 1, 1.866866, 1.866866, true, 0, 0, 95, "4 : 1",
         "3.81 : 1"},
        // Limits 12.575829 and 7.424171 typed about 10: offsets a binary place apart.
        {"symmetric limits about 10", 0.25, 1, 12.575829 - 10, 10 - 7.424171, true, 0, 0, 95,
         "4 : 1", "5.26 : 1"},
        {"asymmetric", 0.25, 0.3, 1, 0.8, true, 0, 0, 95, "1.2 : 1", "N/A"},
        {"asymmetric by a millionth", 0.25, 0.3, 1, 1 - 1e-6, true, 0, 0, 95, "1.2 : 1", "N/A"},
        {"single-sided", 0.25, 0.3, 1, 1, false, 0, 0, 95, "1.2 : 1", "N/A"},
        {"no uncertainty", 0, 0.3, 1, 1, true, 0, 0, 95, "", ""},
        {"zero offsets", 0.25, 0.3, 0, 0, true, 0, 0, 95, "1.2 : 1", ""},
        // SU statistics not derived yet: no ratio, and the TUR with its own mask.
        {"no SU statistics", 0.25, 0, 1, 1, true, 0, 0, 95, "", "2.04 : 1"},
    };
    for (const auto& c : cases) {
        test::RecordingUi ui;
        AnalysisState s;
        s.TestUncertainty = c.u;
        s.SUBiasStdDev = c.suSD;
        s.SUUpperOffset = c.upper;
        s.SULowerOffset = c.lower;
        s.ToleranceTwoSided = c.twoSided;
        s.IncludeProcessUncertainty = c.includeProcess;
        s.TotalEffectiveDf = c.totalDf;
        s.MTEPctInTol = c.mtePct;
        ui.captions["pnlTUR"] = "old";
        FormatUncertaintyRatio(s);
        EXPECT_EQ(ui.caption("pnl_UncRatio"), c.ratio) << c.name;
        EXPECT_EQ(ui.caption("pnlTUR"), c.tur) << c.name;
    }
}

} // namespace
} // namespace vx
