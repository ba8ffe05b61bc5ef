// Change detection against the computation snapshot, and the observed-risk run.
#include "engine/ChangeDetection.h"

#include "RecordingUi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace vx {
namespace {

// Two-sided 10 +/- 1 at 95 %, MTE +/- 0.25 at 95 % (a 4 : 1 test), prepared as a computation
// would leave it, with its snapshot recorded.
AnalysisState Computed(test::RecordingUi& ui) {
    AnalysisState s;
    s.SUMode = 10;
    s.SULowerLimit = 9;
    s.SUUpperLimit = 11;
    s.SUUpperOffset = 1;
    s.SULowerOffset = 1;
    s.SUPctInTol = 95;
    s.SUPhysLimit = 3;
    s.MTENominal = 10;
    s.MTELowerLimit = 9.75;
    s.MTEUpperLimit = 10.25;
    s.MTETotalErrorLimit = 0.25;
    s.MTEFixedErrorLimit = 0.25;
    s.MTEPctInTol = 95;
    // The MTE limit of 0.25 at 95 % divided by InvNorm(0.975) = 1.959964 gives 0.127553. The SU
    // deviation is 1 / 1.959964 = 0.510213, four times as large.
    s.MTEStandardUncertainty = 0.127553;
    s.MTEDegreesOfFreedom = 0;
    s.TestUncertainty = 0.127553;
    s.ProcessUncertainty = 0.01;
    // Four whole numbers, so that their rounded copies in the baseline snapshot equal them
    // exactly.
    s.BaselineRatioNumerator = 4;
    s.BaselineRatioDenominator = 1;
    s.BaselineMTEPctInTol = 95;
    s.BaselineSUPctInTol = 72;
    // Set before the snapshot is taken, so that the case that ticks the box later differs from the
    // recorded state.
    ui.values["PhysLimitRequired"] = 0;
    RecordComputeSnapshot(s);
    RecordBaselineSnapshot(s);
    return s;
}

// Each case edits one entry of a freshly computed state and names the two flags expected
// afterwards. The first flag answers for the tolerance, MTE and uncertainty entries, the second
// for the guardband settings. Switching guardbands on clears both.
TEST(CheckInputsChanged, ComparesEachInputByItsOwnRule) {
    struct Case {
        const char* name;
        std::function<void(AnalysisState&, test::RecordingUi&)> edit;
        bool upToDate, upToDate2;
    };
    const Case cases[] = {
        {"nothing", [](AnalysisState&, test::RecordingUi&) {}, true, true},
        {"nominal", [](AnalysisState& s, test::RecordingUi&) { s.SUMode = 10.5; }, false, true},
        {"upper limit", [](AnalysisState& s, test::RecordingUi&) { s.SUUpperLimit = 12; }, false,
         true},
        {"upper limit of a single-sided lower tolerance (the physical limit box)",
         [](AnalysisState& s, test::RecordingUi&) {
             // The Last... fields change along with the current ones, so the tolerance type itself
             // still matches the snapshot and the edited limit is the one difference left to
             // judge.
             s.ToleranceTwoSided = false;
             s.ToleranceSingleLower = true;
             s.LastTwoSided = false;
             s.LastSingleLower = true;
             s.SUUpperLimit = 12;
         },
         true, true},
        {"lower limit of a single-sided upper tolerance",
         [](AnalysisState& s, test::RecordingUi&) {
             s.ToleranceTwoSided = s.LastTwoSided = false;
             s.ToleranceSingleUpper = s.LastSingleUpper = true;
             s.SULowerLimit = 2;
         },
         true, true},
        {"physical limit of a two-sided tolerance",
         [](AnalysisState& s, test::RecordingUi&) { s.SUPhysLimit = 4; }, true, true},
        {"physical limit of a single-sided tolerance",
         [](AnalysisState& s, test::RecordingUi&) {
             // The same edit of the physical limit, 3 to 4, passes unnoticed for a two-sided
             // tolerance but counts here, where the tolerance is single-sided.
             s.ToleranceTwoSided = s.LastTwoSided = false;
             s.ToleranceSingleUpper = s.LastSingleUpper = true;
             s.SUPhysLimit = 4;
         },
         false, true},
        {"% in-tolerance", [](AnalysisState& s, test::RecordingUi&) { s.SUPctInTol = 95.5; }, false,
         true},
        {"MTE upper limit", [](AnalysisState& s, test::RecordingUi&) { s.MTEUpperLimit = 10.3; },
         false, true},
        {"MTE lower limit (not compared)",
         [](AnalysisState& s, test::RecordingUi&) { s.MTELowerLimit = 9.7; }, true, true},
        {"process uncertainty (not compared)",
         [](AnalysisState& s, test::RecordingUi&) { s.ProcessUncertainty = 0.02; }, true, true},
        {"MTE standard uncertainty by 1e-14",
         [](AnalysisState& s, test::RecordingUi&) { s.MTEStandardUncertainty += 1e-14; }, true,
         true},
        {"MTE standard uncertainty by 1e-12",
         [](AnalysisState& s, test::RecordingUi&) { s.MTEStandardUncertainty += 1e-12; }, false,
         true},
        {"test uncertainty beyond the 15th digit",
         [](AnalysisState& s, test::RecordingUi&) {
             // Both sides start equal, then the current value moves up by one floating-point step,
             // about 1.4e-17. That is far below the 15th digit, so the two must still count as
             // equal.
             s.TestUncertainty = s.LastTestUncertainty = 0.123456789012345;
             s.TestUncertainty = std::nextafter(s.TestUncertainty, 1.0);
         },
         true, true},
        {"test uncertainty in the 15th digit",
         [](AnalysisState& s, test::RecordingUi&) {
             // A difference of 1e-15 counts here, although the MTE standard uncertainty above
             // tolerates 1e-14. The two entries are compared by different rules: significant
             // digits here, an absolute margin there.
             s.LastTestUncertainty = 0.123456789012345;
             s.TestUncertainty = 0.123456789012346;
         },
         false, true},
        {"MTE degrees of freedom",
         [](AnalysisState& s, test::RecordingUi&) { s.MTEDegreesOfFreedom = 30; }, false, true},
        {"physical-limit check box",
         [](AnalysisState&, test::RecordingUi& ui) { ui.values["PhysLimitRequired"] = 1; }, false,
         true},
        {"include uncertainty",
         [](AnalysisState& s, test::RecordingUi&) { s.IncludeProcessUncertainty = 1; }, false,
         true},
        {"guardbands turned on",
         [](AnalysisState& s, test::RecordingUi&) { s.IncludeGuardbands = true; }, false, false},
        {"multiplier edited while guardbands are off",
         [](AnalysisState& s, test::RecordingUi&) {
             // With guardbands off the multipliers have no effect on the risks, so neither the new
             // value nor the changed flag may make them stale.
             s.UpperGuardbandMultiplier = 0.8;
             s.GuardbandsChanged = true;
         },
         true, true},
        {"multiplier edited while guardbands are on",
         [](AnalysisState& s, test::RecordingUi&) {
             // Current and recorded switch are both on, otherwise the switch itself would differ
             // and clear the first flag too.
             s.IncludeGuardbands = s.LastIncludeGuardbands = true;
             s.LowerGuardbandMultiplier = 0.8;
         },
         true, false},
        {"guardband entry changed while on",
         [](AnalysisState& s, test::RecordingUi&) {
             s.IncludeGuardbands = s.LastIncludeGuardbands = true;
             // No multiplier differs from the snapshot here; the changed flag alone is enough to
             // clear the second flag.
             s.GuardbandsChanged = true;
         },
         true, false},
    };
    for (const Case& k : cases) {
        test::RecordingUi ui;
        AnalysisState s = Computed(ui);
        k.edit(s, ui);
        // Both flags start opposite to the expected result. CheckInputsChanged must therefore
        // write each of them, setting it as well as clearing it, and a flag left alone fails the
        // test.
        s.RisksUpToDate = !k.upToDate;
        s.RisksUpToDate2 = !k.upToDate2;
        // The question the reports and the data summary ask: the same answer, no flag set.
        EXPECT_EQ(RisksMatchEntries(s), k.upToDate && k.upToDate2) << k.name;
        // Still the opposite values set above, which shows that the question was answered without
        // touching the state.
        EXPECT_EQ(s.RisksUpToDate, !k.upToDate) << k.name;
        EXPECT_EQ(s.RisksUpToDate2, !k.upToDate2) << k.name;
        CheckInputsChanged(s);
        EXPECT_EQ(s.RisksUpToDate, k.upToDate) << k.name;
        EXPECT_EQ(s.RisksUpToDate2, k.upToDate2) << k.name;
    }
}

// The baseline snapshot keeps rounded copies, and the check compares the current entries with
// those copies, not with the values they were taken from.
TEST(CheckSavedIntegers, WholeNumberCopiesOfTheBaseline) {
    test::RecordingUi ui;
    AnalysisState s = Computed(ui); // 4 : 1, 95 %, 72 %
    CheckSavedIntegers(s);
    EXPECT_TRUE(s.BaselineUpToDate);
    s.BaselineSUPctInTol = 95.5;
    RecordBaselineSnapshot(s); // a fractional value never matches its copy
    CheckSavedIntegers(s);
    EXPECT_FALSE(s.BaselineUpToDate);
    // No new snapshot is taken here: the entry now equals the copy 96 left by 95.5.
    s.BaselineSUPctInTol = 96;
    CheckSavedIntegers(s);
    EXPECT_TRUE(s.BaselineUpToDate); // 95.5 rounds half to even: 96

    // The pair settles the rounding rule: half to even gives 2 and 4, while rounding halves up
    // would give 3 and 4 and truncating 2 and 3.
    s.BaselineRatioNumerator = 2.5;
    s.BaselineRatioDenominator = 3.5;
    RecordBaselineSnapshot(s);
    EXPECT_EQ(s.LastBaselineRatioA, 2);
    EXPECT_EQ(s.LastBaselineRatioB, 4);
}

// The analysis of Computed() needs no more than the SU and MTE entries to validate.
AnalysisState Observed(test::RecordingUi& ui) {
    AnalysisState s = Computed(ui);
    s.InputsChanged = false;
    // Marker values that no computation here produces, so a failed run can be shown to have stored
    // nothing.
    s.FalseAcceptRisk = 123;
    s.FalseAcceptUnits = "x";
    s.FalseRejectRisk = 456;
    s.FalseRejectUnits = "y";
    return s;
}

// The two conventions are tied by the accepted share: 0.95 - 0.015954 + 0.008710 = 0.942756, and
// 0.008710 / 0.942756 = 0.009239. The false reject risk is the same under both, so its expected
// value does not depend on the loop.
TEST(ComputeObservedRisks, StoresTheRisksInDisplayUnits) {
    // 95 % / 95 % at 4 : 1 (mpmath): consumer's FA 0.00923897630557, producer's
    // 0.00871010188139, FR 0.0159539356881.
    for (int convention : {0, 1}) {
        test::RecordingUi ui;
        AnalysisState s = Observed(ui);
        s.FalseAcceptConvention = convention;
        ASSERT_TRUE(ComputeObservedRisks(s));
        EXPECT_FALSE(s.OperationFailed);
        // The stored figure is in percent, 100 times the fraction: 0.00923897630557 becomes
        // 0.923897630557.
        EXPECT_NEAR(s.FalseAcceptRisk, convention == 0 ? 0.923897630557 : 0.871010188139, 1e-9);
        EXPECT_EQ(s.FalseAcceptUnits, "%");
        EXPECT_EQ(s.FalseAcceptFormat, "##0.00");
        EXPECT_NEAR(s.FalseRejectRisk, 1.59539356881, 1e-9);
        EXPECT_EQ(s.FalseRejectUnits, "%");
        EXPECT_FALSE(s.InputsChanged); // validated and prepared again
        EXPECT_EQ(ui.yields, 0);       // no pass of the event loop under a command
        EXPECT_TRUE(ui.messages.empty());
    }
}

// The check box turns guardbands on, and the ignore option overrides it.
TEST(ComputeObservedRisks, AcceptanceLimitsFollowTheGuardbandSwitches) {
    struct Case {
        int checkBox;
        bool ignore;
        bool guardbanded;
    };
    const Case cases[] = {{0, false, false}, {1, false, true}, {1, true, false}};
    double tolerance = 0, guardbanded = 0;
    for (const Case& k : cases) {
        test::RecordingUi ui;
        AnalysisState s = Observed(ui);
        ui.values["chk_IncludeGuardbands"] = k.checkBox;
        s.IgnoreGuardbandsOption = k.ignore;
        // Set in each case, so the cases without guardbands also show that the multipliers are
        // then left out of the acceptance limits.
        s.UpperGuardbandMultiplier = s.LowerGuardbandMultiplier = 0.5;
        ASSERT_TRUE(ComputeObservedRisks(s));
        (k.guardbanded ? guardbanded : tolerance) = s.FalseRejectRisk;
    }
    EXPECT_NEAR(tolerance, 1.59539356881, 1e-9);
    // Acceptance at 10 +/- 0.5 is 0.98 SU deviations. Readings scatter by sqrt(1 + 1/16) = 1.031
    // of them, so about 34 % fall outside; at most 5 % of units are out of tolerance, which leaves
    // roughly 29 % false rejects.
    EXPECT_GT(guardbanded, 10); // half the tolerance rejects a large share of good units
}

TEST(ComputeObservedRisks, AFailedComputationStoresNothing) {
    test::RecordingUi ui;
    AnalysisState s = Observed(ui);
    ui.values["chk_IncludeGuardbands"] = 1;
    // With an offset of 1 the upper acceptance limit becomes 10 - 5 = 5 and the lower one 10 + 5 =
    // 15, so no reading can lie between them.
    s.UpperGuardbandMultiplier = -5; // acceptance limits crossed over
    s.LowerGuardbandMultiplier = -5;
    EXPECT_FALSE(ComputeObservedRisks(s));
    EXPECT_TRUE(s.OperationFailed);
    EXPECT_EQ(s.FalseAcceptRisk, 123);
    EXPECT_EQ(s.FalseAcceptUnits, "x");
    EXPECT_EQ(s.FalseRejectRisk, 456);
    EXPECT_EQ(s.FalseRejectUnits, "y");
}

// Validation comes before any risk is computed, so a bad entry ends the run with the old risks
// still in place.
TEST(ComputeObservedRisks, AFailedValidationComputesNothing) {
    test::RecordingUi ui;
    AnalysisState s = Observed(ui);
    s.SUUpperLimit = 9.5; // below the mode
    EXPECT_FALSE(ComputeObservedRisks(s));
    EXPECT_TRUE(s.OperationFailed);
    // Observed() starts this flag at false, so the failed validation must have raised it; the
    // entries still count as changed.
    EXPECT_TRUE(s.InputsChanged);
    EXPECT_EQ(ui.yields, 0);
    EXPECT_EQ(s.FalseAcceptRisk, 123);
    ASSERT_FALSE(ui.messages.empty()); // the check's own message

    // In a worksheet the recompute flag is left as the worksheet has it.
    test::RecordingUi quiet;
    AnalysisState w = Observed(quiet);
    w.WorksheetActive = true;
    ASSERT_TRUE(ComputeObservedRisks(w));
    EXPECT_FALSE(w.InputsChanged);
}

} // namespace
} // namespace vx
