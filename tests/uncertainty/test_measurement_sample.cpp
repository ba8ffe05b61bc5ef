// The statistics of a measurement sample typed into the data entry grid, the panels, the
// values <-> deviations rewriting, the snapshot and the commit into the worksheet row.
#include "uncertainty/plain/MeasurementSample.h"

#include "engine/AnalysisState.h"

#include "LocalNumber.h"

#include <boost/math/distributions/students_t.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace vx::uncertainty {
namespace {

// The grid's and the panels' number texts are the user's: written as on a point-decimal desktop
// and taken into the program's separators (Local).
using test::Local;

// Two-sided Student t factor from Boost's quantile, independent of the code under test.
double TwoSidedT(double df, double p) {
    return boost::math::quantile(boost::math::students_t(df), (1 + p) / 2);
}

// The cells in the program's separators.
std::vector<std::string> LocalTexts(std::vector<std::string> cells) {
    for (std::string& cell : cells) {
        cell = Local(cell);
    }
    return cells;
}

struct StatisticsCase {
    const char* name;
    std::vector<std::string> cells;
    SampleEntryMode mode;
    double confidence;
    bool meanStdDev;
    int n;
    double mean, sd, factor, limits;
};

TEST(MeasurementSample, StatisticsOfTheGridTexts) {
    const double t2 = TwoSidedT(2, 0.95); // 4.302653
    EXPECT_NEAR(t2, 4.302653, 1e-6);
    const std::vector<std::string> three{"10.0", "10.2", "10.4"};
    const StatisticsCase cases[] = {
        {"values", three, MeasuredValues, 0.95, false, 3, 10.2, 0.2, t2, 0.2 * t2},
        {"mean option", three, MeasuredValues, 0.95, true, 3, 10.2, 0.2 / std::sqrt(3.0), t2,
         0.2 * t2},
        {"no confidence", three, MeasuredValues, 0, false, 3, 10.2, 0.2, t2, 0.2 * t2},
        {"blank rows",
         {"10.0", "", "10.2", "  ", "", "", "10.4"},
         MeasuredValues,
         0.95,
         false,
         3,
         10.2,
         0.2,
         t2,
         0.2 * t2},
        {"deviations", {"0.0", "0.2", "0.4"}, Deviations, 0.95, false, 3, 10.2, 0.2, t2, 0.2 * t2},
        {"one reading", {"5.5"}, MeasuredValues, 0.95, false, 1, 5.5, 0, 0, 0},
        {"not a number",
         {"10.0", "abc", "10.2", "10,5", "1 00", "- 5", "10.4"}, // never read as 105, 1, 5
         MeasuredValues,
         0.95,
         false,
         3,
         10.2,
         0.2,
         t2,
         0.2 * t2},
        {"far from zero",
         {"10000000.001", "10000000.002", "10000000.003"},
         MeasuredValues,
         0.95,
         false,
         3,
         10000000.002,
         0.001,
         t2,
         0.001 * t2},
    };
    for (const StatisticsCase& c : cases) {
        SCOPED_TRACE(c.name);
        AnalysisState s;
        s.SUMode = 10;
        s.SampleConfidence[1] = c.confidence;
        const SampleComputation r =
            ComputeStatisticsFromTexts(s, 1, LocalTexts(c.cells), c.mode, c.meanStdDev);
        EXPECT_EQ(s.SampleSize[1], c.n);
        EXPECT_NEAR(s.SampleMean[1], c.mean, 1e-9);
        EXPECT_NEAR(s.SampleStdDev[1], c.sd, 1e-9);
        EXPECT_NEAR(s.SampleCoverageFactor[1], c.factor, 1e-6);
        EXPECT_NEAR(s.SampleLimits[1], c.limits, 1e-6);
        EXPECT_NEAR(r.sd, c.n > 1 ? c.limits / c.factor : 0, 1e-9);
    }
    // Blank rows drop out: the readings are numbered without gaps.
    AnalysisState s;
    ComputeStatisticsFromTexts(s, 2, {"", Local("1.5"), "", Local("2.25")}, MeasuredValues, false);
    EXPECT_EQ(s.SampleReadings[1][2], 1.5);
    EXPECT_EQ(s.SampleReadings[2][2], 2.25);
    EXPECT_EQ(s.SampleReadingDecimals[2][2], 2);

    // An empty grid empties the sample but keeps its coverage factor.
    s.SampleCoverageFactor[2] = 2.5;
    const SampleComputation empty =
        ComputeStatisticsFromTexts(s, 2, {"", " "}, MeasuredValues, false);
    EXPECT_EQ(empty.maxDecimals, 0);
    EXPECT_EQ(s.SampleSize[2], 0);
    EXPECT_EQ(s.SampleMean[2], 0);
    EXPECT_EQ(s.SampleStdDev[2], 0);
    EXPECT_EQ(s.SampleLimits[2], 0);
    EXPECT_EQ(s.SampleCoverageFactor[2], 2.5);
}

TEST(MeasurementSample, PanelsAndCommitIntoTheRow) {
    AnalysisState s;
    s.MTEOffsetUnits = "V";
    s.SampleConfidence[1] = 0; // an empty % confidence box
    const SampleComputation r = ComputeStatisticsFromTexts(
        s, 1, {Local("10.0"), Local("10.2"), Local("10.4")}, MeasuredValues, false);
    EXPECT_EQ(r.maxDecimals, 2);
    const SamplePanels p = SamplePanelTexts(s, 1, MeasuredValues, r.sd, r.maxDecimals, "V");
    EXPECT_EQ(p.MeanValuePanel, Local("10.20 V"));
    EXPECT_EQ(p.SampleSizePanel, "3");
    // Four significant digits at least: 0.2 and 0.2 / sqrt(3) = 0.11547 (closed form).
    EXPECT_EQ(p.StdDeviationPanel, Local("0.2000 V"));
    EXPECT_EQ(p.pnl_MeanSigma, Local("0.1155 V"));

    const SampleRowTexts row = CommitSample(s, 1, MeasuredValues, r.maxDecimals);
    EXPECT_EQ(row.LimitsBox, Local("0.8605")); // 4.302653 x 0.2, four decimals at least
    EXPECT_EQ(row.ConfidenceBox, Local("95.00"));
    EXPECT_EQ(row.UncertaintyBox, Local("0.2000"));
    EXPECT_EQ(row.txt_DegreesFreedom, Local("2.00"));
    EXPECT_EQ(s.ErrorSourceTable[1][1], Local("0.8605"));
    EXPECT_EQ(s.ErrorSourceTable[1][2], Local("95.00"));
    EXPECT_EQ(s.ErrorSourceTable[1][3], Local("0.2000"));
    EXPECT_TRUE(s.RowUncertaintyEntered[1]);

    // An empty sample: no limits, no uncertainty, the degrees of freedom box left alone.
    AnalysisState e;
    ComputeStatisticsFromTexts(e, 2, {}, MeasuredValues, false);
    const SampleRowTexts none = CommitSample(e, 2, MeasuredValues, 0);
    EXPECT_EQ(none.LimitsBox, "");
    EXPECT_EQ(none.UncertaintyBox, "");
    EXPECT_EQ(none.txt_DegreesFreedom, "");
    EXPECT_TRUE(e.RowUncertaintyEntered[7]);
    const SamplePanels zero = SamplePanelTexts(e, 2, MeasuredValues, 0, 0, "V");
    EXPECT_EQ(zero.MeanValuePanel, Local("0.0000 V"));
    EXPECT_EQ(zero.SampleSizePanel, "0");
}

// A sample of small spread hands its row an uncertainty of four significant digits, more than
// the four decimals of its readings' mask: readings 10.001, 10.002 and 10.004 have the standard
// deviation 0.001 sqrt(7/3) = 0.00152753 and, with t(2) = 4.302653, limits of 0.00657244.
TEST(MeasurementSample, TheRowTakesFourSignificantDigitsOfASmallSpread) {
    AnalysisState s;
    s.SampleConfidence[1] = 0.95;
    const SampleComputation r = ComputeStatisticsFromTexts(
        s, 1, {Local("10.001"), Local("10.002"), Local("10.004")}, MeasuredValues, false);
    const SampleRowTexts row = CommitSample(s, 1, MeasuredValues, r.maxDecimals);
    EXPECT_EQ(row.UncertaintyBox, Local("0.001528"));
    EXPECT_EQ(row.LimitsBox, Local("0.006572"));
    EXPECT_EQ(s.ErrorSourceTable[1][3], Local("0.001528"));
    EXPECT_EQ(s.SampleFormat[1], "#,##0.0000"); // the sample's own mask is kept
}

// A change of units after the sample was committed: the readings keep their numbers in the
// nominal's units, and what they give in the MTE offset units is derived again. Readings 10.0,
// 10.2, 10.4 (standard deviation 0.2, closed form) committed in volts, the nominal's units then
// mV with the MTE units still V (scale 0.001, the exponent -2 the units' rule gives it): the
// row shows 0.0002 and t(2) x 0.0002, as the same readings committed under those units do; with
// "Use Std Deviation in the Mean" the uncertainty is 0.2 / sqrt(3) x 0.001. A row whose
// uncertainty was typed keeps it, and the units moved back give the first figures again.
TEST(MeasurementSample, ARowFollowsTheUnitsItsReadingsAreIn) {
    const std::vector<std::string> cells = {Local("10.0"), Local("10.2"), Local("10.4")};
    auto committed = [&](double scale, int exponent, bool meanStdDev) {
        AnalysisState s;
        s.MTEOffsetScale = scale;
        s.MTEUnitsExponent = exponent;
        s.SampleConfidence[1] = s.SampleConfidence[2] = 0.95;
        s.SampleUseMeanStdDev[1] = s.SampleUseMeanStdDev[2] = meanStdDev ? 1 : 0;
        for (const int k : {1, 2}) {
            const SampleComputation r =
                ComputeStatisticsFromTexts(s, k, cells, MeasuredValues, meanStdDev);
            CommitSample(s, k, MeasuredValues, r.maxDecimals);
            s.ErrorSourceTable[k == 1 ? 1 : 7][6] = Local("2.00"); // as the worksheet files it
        }
        return s;
    };
    for (const bool meanStdDev : {false, true}) {
        SCOPED_TRACE(meanStdDev);
        AnalysisState s = committed(1, 0, meanStdDev);
        s.SampleUncertaintyTyped[2] = true; // row 7 typed over
        s.ErrorSourceTable[7][3] = Local("0.5");
        const AnalysisState before = s;
        EXPECT_FALSE(OffsetUnitsMoved(s, 0, 0)); // a scale of 0 counts as 1
        s.MTEOffsetScale = 0.001;
        s.MTEUnitsExponent = -2;
        ASSERT_TRUE(OffsetUnitsMoved(s, before.MTEOffsetScale, before.MTEUnitsExponent));
        const std::vector<RederivedSampleRow> rows = RederiveSamplesInOffsetUnits(s);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].row, 1);
        const double sd = meanStdDev ? 0.2 / std::sqrt(3.0) : 0.2;
        EXPECT_NEAR(s.SampleStdDev[1], sd * 0.001, 1e-15 * sd);
        EXPECT_NEAR(s.SampleLimits[1], TwoSidedT(2, 0.95) * 0.2 * 0.001, 1e-12 * 0.2 * 0.001);
        const AnalysisState direct = committed(0.001, -2, meanStdDev);
        EXPECT_EQ(s.ErrorSourceTable[1][3], direct.ErrorSourceTable[1][3]);
        EXPECT_EQ(s.ErrorSourceValues[1][3].value, direct.ErrorSourceValues[1][3].value);
        // The row's limits as the worksheet derives them from u: t(2) u, with u's decimals.
        const double limits = TwoSidedT(2, 0.95) * sd * 0.001;
        EXPECT_NEAR(s.ErrorSourceValues[1][1].value, limits, 1e-12 * limits);
        EXPECT_EQ(s.ErrorSourceTable[1][1], Local(meanStdDev ? "0.0004968" : "0.0008605"));
        EXPECT_EQ(rows[0].texts.UncertaintyBox, s.ErrorSourceTable[1][3]);
        EXPECT_EQ(rows[0].texts.LimitsBox, s.ErrorSourceTable[1][1]);
        EXPECT_EQ(s.ErrorSourceTable[1][2], before.ErrorSourceTable[1][2]); // % confidence
        EXPECT_EQ(s.ErrorSourceTable[7][3], Local("0.5"));
        EXPECT_EQ(s.SampleStdDev[2], direct.SampleStdDev[2]); // the sample, not its row
        s.MTEOffsetScale = 1;
        s.MTEUnitsExponent = 0;
        RederiveSamplesInOffsetUnits(s);
        EXPECT_EQ(s.ErrorSourceTable[1][3], before.ErrorSourceTable[1][3]);
        EXPECT_NEAR(s.SampleStdDev[1], before.SampleStdDev[1], 1e-15 * before.SampleStdDev[1]);
    }
}

TEST(MeasurementSample, ValuesAndDeviationsRewriteTheirDecimals) {
    AnalysisState s;
    s.SUMode = 10;
    s.MTEOffsetScale = 1000; // mV deviations of volts
    s.MTEUnitsExponent = 3;
    const DeviationUnits u = SampleDeviationUnits(s, 1);
    EXPECT_EQ(ValueTextToDeviation(s, u, Local("10.00123")), Local("1.23"));
    EXPECT_EQ(DeviationTextToValue(s, u, Local("1.23")), Local("10.00123"));
    EXPECT_EQ(ValueTextToDeviation(s, u, Local("10.1")), "100");
    EXPECT_EQ(DeviationTextToValue(s, u, "100"), Local("10.100"));
    EXPECT_EQ(ValueTextToDeviation(s, u, ""), "");

    // A committed deviation sample counts its decimals on the measured values again.
    s.SampleConfidence[1] = 0.95;
    ComputeStatisticsFromTexts(s, 1, {Local("1.23"), Local("1.25")}, Deviations, false);
    EXPECT_NEAR(s.SampleReadings[1][1], 10.00123, 1e-12);
    CommitSample(s, 1, Deviations, 3);
    EXPECT_EQ(s.SampleReadingDecimals[1][1], 5);
    EXPECT_EQ(s.SampleReadingFormat[1][1], "#,##0.00000");
    std::string mask;
    EXPECT_EQ(ReadingText(s, 1, 1, Deviations, mask), Local("1.23"));
    EXPECT_EQ(ReadingText(s, 1, 1, MeasuredValues, mask), Local("10.00123"));
}

// A cell the worksheet wrote stands for the reading it was written from, never for the number its
// text spells: with every mask writing ten further decimals (the texts then carry the binary
// rounding of (x - 10) x 1000), stored readings shown as deviations and rewritten as values are
// still the readings stored, exactly; a cell typed beside them is read as typed.
TEST(MeasurementSample, AHeldCellIsTheReadingItWasWrittenFrom) {
    AnalysisState s;
    s.SUMode = 10;
    s.MTEOffsetScale = 1000;
    s.MTEUnitsExponent = 3;
    s.SampleSize[1] = 2;
    s.SampleReadings[1][1] = 10.00123;
    s.SampleReadingDecimals[1][1] = 5;
    s.SampleReadings[2][1] = 10.1;
    s.SampleReadingDecimals[2][1] = 1;
    const DeviationUnits u = SampleDeviationUnits(s, 1);
    SetFurtherShownDecimals(10);
    std::vector<SampleCell> cells;
    for (int j = 1; j <= 2; ++j) {
        std::string mask;
        const SampleCell shown = StoredReadingCell(s, 1, j, Deviations, mask);
        cells.push_back(CellInMode(s, u, shown, MeasuredValues));
    }
    SetFurtherShownDecimals(0);
    cells.push_back(SampleCell{Local("10.2")});
    ComputeStatisticsFromCells(s, 1, cells, MeasuredValues, false);
    EXPECT_EQ(s.SampleSize[1], 3);
    EXPECT_EQ(s.SampleReadings[1][1], 10.00123);
    EXPECT_EQ(s.SampleReadings[2][1], 10.1);
    EXPECT_EQ(s.SampleReadings[3][1], 10.2);
    // The decimals the values were written with: 3 + (5 - 3) and 3 + max(1 - 3, 0).
    EXPECT_EQ(s.SampleReadingDecimals[1][1], 5);
    EXPECT_EQ(s.SampleReadingDecimals[2][1], 3);
}

TEST(MeasurementSample, SnapshotPutsBackTheSampleOptionAndChangedFlag) {
    AnalysisState s;
    ComputeStatisticsFromTexts(s, 2, {"1", "2"}, MeasuredValues, false);
    s.DataChanged = false;
    const SampleSnapshot snap = SaveSampleSnapshot(s, 2);
    ComputeStatisticsFromTexts(s, 2, {"7", "8", "9"}, Deviations, true);
    s.SampleEntryMode[2] = 1;
    s.SampleUseMeanStdDev[2] = 1;
    s.DataChanged = true;
    RestoreSampleSnapshot(snap, s, 2);
    EXPECT_EQ(s.SampleSize[2], 2);
    EXPECT_EQ(s.SampleReadings[1][2], 1);
    EXPECT_EQ(s.SampleReadings[3][2], 0);
    EXPECT_NEAR(s.SampleStdDev[2], std::sqrt(0.5), 1e-12);
    EXPECT_EQ(s.SampleEntryMode[2], 0);
    EXPECT_EQ(s.SampleUseMeanStdDev[2], 0);
    EXPECT_FALSE(s.DataChanged);
}

} // namespace
} // namespace vx::uncertainty
