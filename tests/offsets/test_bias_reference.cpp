// The bias reference arithmetic: the time-unit ratio, the probability display, the elapsed
// time at load and what OK stores.
#include "offsets/plain/BiasReference.h"

#include "KeptAnalysis.h"
#include "RecordingUi.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vx {
namespace {

// Time units: 0 "", 1 Hours, 2 Days, 3 Weeks, 4 Months, 5 Years (days per unit 0, 1/24, 1, 7,
// 365/12, 365).
TEST(BiasReference, TimeUnitRatio) {
    struct Case {
        int time, interval;
        double ratio;
    };
    for (const Case& c :
         {Case{4, 5, 1.0 / 12}, Case{1, 2, 1.0 / 24}, Case{0, 5, 0}, Case{1, 0, 1.0 / 24},
          Case{5, 0, 365}, Case{5, 4, 12}, Case{-1, 5, 1}, Case{3, -1, 1}}) {
        EXPECT_DOUBLE_EQ(ComputeTimeUnitRatio(c.time, c.interval), c.ratio)
            << c.time << " against " << c.interval;
    }
    EXPECT_EQ(TimeUnitIndex("Months"), 4);
    EXPECT_EQ(TimeUnitIndex("Fortnights"), 0) << "not in the list";
}

TEST(BiasReference, ProbabilityDisplayDecimals) {
    EXPECT_EQ(ProbabilityDisplayMask("#,##0"), "#,##0.00");
    EXPECT_EQ(ProbabilityDisplayMask("##0.000"), "#,##0.000");
    EXPECT_EQ(ProbabilityDisplayMask("##0.000000"), "#,##0.0000");
}

// A stored time in interval units opens rounded to four decimals; the user's time is derived
// again from it with the units then selected (months against years: 12 per year).
TEST(BiasReference, LoadRoundsTheMasterTime) {
    AnalysisState s;
    s.RelIntervalUnits[1] = "Years";
    s.ElapsedTimeUnits[1] = "Months";
    s.ElapsedTimeInIntervalUnits[1] = 0.123456;
    ElapsedTimeShown shown = NormalisedElapsedTime(s, 1);
    EXPECT_EQ(shown.units, "Months");
    EXPECT_DOUBLE_EQ(shown.inIntervalUnits, 0.1235);
    EXPECT_NEAR(shown.time, 0.1235 * 12, 1e-12);

    // Empty elapsed-time units take the interval's.
    s.ElapsedTimeUnits[1].clear();
    shown = NormalisedElapsedTime(s, 1);
    EXPECT_EQ(shown.units, "Years");
    EXPECT_DOUBLE_EQ(shown.time, 0.1235);
    // What is shown is not stored.
    EXPECT_EQ(s.ElapsedTimeUnits[1], "");
    EXPECT_EQ(s.ElapsedTimeInIntervalUnits[1], 0.123456);
}

class StoreTest : public ::testing::Test {
    // First: put back after everything else has gone.
    test::KeptAnalysis keptAnalysis_;

protected:
    void SetUp() override {
        s.SUMode = 10;
        s.SULowerLimit = 9;
        s.SUUpperLimit = 11;
        s.SUPctInTol = 95;
        s.ElapsedTime[0] = 6;
        s.ElapsedTimeFormat[0] = "#,##0";
        s.RelPctSource[0] = "EOP";
        kept = {95, 6, "#,##0", "EOP"};
        entry.elapsedTime = 6;
        entry.elapsedTimeFormat = "#,##0";
        entry.elapsedTimeUnits = "Months";
        entry.timeUnitRatio = 1.0 / 12;
        entry.basisIndex = 0;
        entry.shownPct = 95;
    }
    test::RecordingUi ui;
    AnalysisState s;
    BiasReferenceKept kept;
    BiasReferenceEntry entry;
};

TEST_F(StoreTest, DataChangedAndResultsStaleRules) {
    struct Case {
        const char* what;
        double time;
        const char* format;
        int basis;
        double pct;
        bool dataChanged, stale;
    };
    for (const Case& c : {Case{"nothing changed", 6, "#,##0", 0, 95, false, false},
                          Case{"time within 1e-13", 6 + 1e-14, "#,##0", 0, 95, false, false},
                          Case{"time moved", 6.001, "#,##0", 0, 95, true, false},
                          Case{"format alone", 6, "#,##0.0", 0, 95, true, false},
                          Case{"basis", 6, "#,##0", 1, 95, true, false},
                          Case{"percentage alone", 6, "#,##0", 0, 94.5, false, true}}) {
        SetUp();
        s.DataChanged = s.ResultsStale = false;
        entry.elapsedTime = c.time;
        entry.elapsedTimeFormat = c.format;
        entry.basisIndex = c.basis;
        entry.shownPct = c.pct;
        StoreBiasReference(s, 0, entry, kept);
        EXPECT_EQ(s.DataChanged, c.dataChanged) << c.what;
        EXPECT_EQ(s.ResultsStale, c.stale) << c.what;
        EXPECT_EQ(s.SUPctInTol, c.pct) << c.what;
        EXPECT_DOUBLE_EQ(s.ElapsedTimeInIntervalUnits[0], c.time / 12) << c.what;
        EXPECT_EQ(s.ElapsedTimeUnits[0], "Months") << c.what;
    }
}

// With no basis acted on the empty display is no value: the % in-tolerance, its statistics and
// ResultsStale stay; the time fields are stored.
TEST_F(StoreTest, NoBasisKeepsThePctInTolerance) {
    s.SUBiasStdDev = 0.42;
    s.OperationFailed = true;
    s.RelPctSource[0].clear();
    kept.pctSource.clear();
    entry.basisIndex = kNoBasis;
    entry.shownPct = 0;
    entry.elapsedTime = 3;
    StoreBiasReference(s, 0, entry, kept);
    EXPECT_EQ(s.SUPctInTol, 95);
    EXPECT_EQ(s.SUBiasStdDev, 0.42);
    EXPECT_FALSE(s.ResultsStale);
    EXPECT_FALSE(s.OperationFailed);
    EXPECT_TRUE(s.RelPctSource[0].empty());
    EXPECT_EQ(s.ElapsedTime[0], 3);
    EXPECT_TRUE(s.DataChanged);
}

// The MTE is taken as two-sided: equal limits write the percentage and skip the statistics,
// whatever the SU's sidedness.
TEST_F(StoreTest, MteWithEqualLimitsSkipsTheStatistics) {
    s.ToleranceTwoSided = false;
    s.ToleranceSingleUpper = true;
    s.MTENominal = 10;
    s.MTELowerLimit = s.MTEUpperLimit = 10;
    s.MTETotalErrorLimit = 0;
    s.TestUncertainty = 0.123;
    s.MTEPctInTol = 90;
    kept.pctInTolAtLoad = 90;
    entry.shownPct = 95.12;
    s.OperationFailed = true;
    StoreBiasReference(s, 1, entry, kept);
    EXPECT_EQ(s.MTEPctInTol, 95.12);
    EXPECT_EQ(s.TestUncertainty, 0.123);
    EXPECT_FALSE(s.OperationFailed);
    EXPECT_TRUE(s.ResultsStale);
}

} // namespace
} // namespace vx
