// The progress window's runs: the risk computation with its ratio search, the worksheet ratio
// run, activation and Cancel, against a recorded window and user interface.
#include "engine/ComputationRun.h"

#include "engine/ChangeDetection.h"

#include "FakeProgress.h"
#include "RecordingUi.h"
#include "RiskTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vx {
namespace {

using test::FakeProgress;
using test::RecordingUi;

// The worked Normal example (95 % in tolerance, +-1.959964 s, u = 0.25 s): FA 0.0092390,
// FR 0.0159539 (consumer's convention). Against a 95/95 baseline its equivalent ratio is 4
// (the baseline model at 4 : 1 has these risks; mpmath). The MTE limit 0.4 starts the search
// at 4.9 : 1 and the MTE level 90 % keeps the analysis from being its own baseline.
AnalysisState Analysis(RecordingUi& ui) {
    AnalysisState s = test::NormalTwoSided(10, 1.959964, 1, 0.25);
    s.SUPctInTol = 95;
    s.MTEPctInTol = 90;
    s.MTENominal = 10;
    s.MTEUpperLimit = 10.4;
    s.MTELowerLimit = 9.6;
    s.MTETotalErrorLimit = 0.4;
    s.BaselineRatioNumerator = 4;
    s.BaselineRatioDenominator = 1;
    s.BaselineSUPctInTol = 95;
    s.BaselineMTEPctInTol = 95;
    s.EquivalentRatioText = "";
    s.ComputePending = true;
    ui.values["PhysLimitRequired"] = 0;
    ui.values["chk_IncludeGuardbands"] = 0;
    return s;
}

// The state after a successful run whose stored risks are the given display values.
void MarkUpToDate(AnalysisState& s, double fa, const char* faUnits, double fr,
                  const char* frUnits) {
    s.FalseAcceptRisk = fa;
    s.FalseAcceptUnits = faUnits;
    s.FalseRejectRisk = fr;
    s.FalseRejectUnits = frUnits;
    s.FalseAcceptFormat = s.FalseAcceptUnits == "ppm" ? "##0" : "##0.00";
    s.FalseRejectFormat = s.FalseRejectUnits == "ppm" ? "##0" : "##0.00";
    s.RisksUpToDate = s.RisksUpToDate2 = s.BaselineUpToDate = true;
    s.RiskOptionChanged = false;
}

TEST(RunRiskComputation, StoresTheRisksSearchesTheRatioAndRecordsTheInputs) {
    RecordingUi ui;
    AnalysisState s = Analysis(ui);
    FakeProgress form;
    ActivateComputing(s, form);

    EXPECT_FALSE(s.ComputePending);
    EXPECT_FALSE(s.OperationFailed);
    EXPECT_NEAR(s.FalseAcceptRisk, 0.92390, 5e-6);
    EXPECT_EQ(s.FalseAcceptUnits, "%");
    EXPECT_EQ(s.FalseAcceptFormat, "##0.00");
    EXPECT_NEAR(s.FalseRejectRisk, 1.59539, 5e-6);
    EXPECT_EQ(s.FalseRejectUnits, "%");
    EXPECT_NEAR(s.EquivalentRatio, 4, 1e-3);
    EXPECT_EQ(s.EquivalentRatioText, "1.00");

    const std::vector<std::string> shown = {
        "Computing Risks", "False Accept Risk: 0.92 %\r\nFalse Reject Risk: 1.60 %"};
    EXPECT_EQ(form.message1History, shown);
    EXPECT_EQ(form.color1, kProgressBlack);
    EXPECT_TRUE(form.meterTitleVisible);
    EXPECT_EQ(form.closes, std::vector<ProgressEnd>{ProgressEnd::Hide});
    EXPECT_TRUE(form.cancelEnabled);
    EXPECT_EQ(ui.beeps, 1);
    EXPECT_FALSE(ui.busy);
    EXPECT_TRUE(ui.messages.empty());

    // Recorded as up to date: the next request finds nothing changed.
    EXPECT_TRUE(s.RisksUpToDate && s.RisksUpToDate2 && s.BaselineUpToDate);
    EXPECT_EQ(s.LastNominal, 10);
    EXPECT_EQ(s.LastMTEUpperLimit, 10.4);
    CheckInputsChanged(s);
    CheckSavedIntegers(s);
    EXPECT_TRUE(s.RisksUpToDate && s.RisksUpToDate2 && s.BaselineUpToDate);

    // A re-activation (after a message box, say) runs nothing.
    ActivateComputing(s, form);
    EXPECT_EQ(form.closes.size(), 1u);
}

TEST(RunRiskComputation, GuardbandLimitsApplyWhileTheBoxIsChecked) {
    RecordingUi ui;
    AnalysisState s = Analysis(ui);
    s.UpperGuardbandMultiplier = s.LowerGuardbandMultiplier = 0.9;
    s.EqRatioCompute = false;
    FakeProgress form;
    RunRiskComputation(s, form);
    EXPECT_NEAR(s.FalseAcceptRisk, 0.92390, 5e-6); // the box is clear: tolerance limits

    ui.values["chk_IncludeGuardbands"] = 1;
    RunRiskComputation(s, form);
    // The worked example at multiplier 0.9: FA 0.0031550, FR 0.0399062.
    EXPECT_NEAR(s.FalseAcceptRisk, 0.31550, 5e-6);
    EXPECT_NEAR(s.FalseRejectRisk, 3.99062, 5e-6);
    EXPECT_EQ(form.closes, (std::vector<ProgressEnd>{ProgressEnd::Unload, ProgressEnd::Unload}));
}

// Risks that are up to date are taken back from their display values; a spread of 0 makes
// any computation fail, so a run that computes shows it.
TEST(RunRiskComputation, UpToDateRisksAreNotComputedAgain) {
    RecordingUi ui;

    // Ratio option off: nothing computed, nothing yielded, the window unloads.
    AnalysisState off = Analysis(ui);
    off.SUBiasStdDev = 0;
    off.EqRatioCompute = false;
    MarkUpToDate(off, 0.92390, "%", 1.59539, "%");
    off.BaselineUpToDate = false;
    FakeProgress form1;
    RunRiskComputation(off, form1);
    EXPECT_EQ(ui.yields, 0);
    EXPECT_TRUE(form1.message1History.empty());
    EXPECT_EQ(off.FalseAcceptRisk, 0.92390);
    EXPECT_EQ(form1.closes, std::vector<ProgressEnd>{ProgressEnd::Unload});
    EXPECT_FALSE(off.BaselineUpToDate); // flags unchanged on this path
    EXPECT_TRUE(ui.messages.empty());

    // Baseline changed: only the search runs, on the stored risks.
    AnalysisState base = Analysis(ui);
    base.SUBiasStdDev = 0;
    MarkUpToDate(base, 0.92390, "%", 15953.9, "ppm");
    base.BaselineUpToDate = false;
    FakeProgress form2;
    RunRiskComputation(base, form2);
    EXPECT_EQ(
        form2.message1History,
        std::vector<std::string>{"False Accept Risk: 0.92 %\r\nFalse Reject Risk: 15954 ppm"});
    EXPECT_NEAR(base.EquivalentRatio, 4, 1e-3);
    EXPECT_TRUE(base.BaselineUpToDate);
    EXPECT_TRUE(ui.messages.empty());

    // Everything up to date: no search either.
    AnalysisState all = Analysis(ui);
    all.SUBiasStdDev = 0;
    MarkUpToDate(all, 0.92390, "%", 1.59539, "%");
    all.EquivalentRatio = 3.5;
    FakeProgress form3;
    RunRiskComputation(all, form3);
    EXPECT_EQ(all.EquivalentRatio, 3.5);
    EXPECT_EQ(form3.message2, "");
    EXPECT_EQ(form3.closes, std::vector<ProgressEnd>{ProgressEnd::Unload});

    // A unit text that is neither "%" nor "ppm" abandons the shortcut: the computation runs
    // (and fails here).
    AnalysisState odd = Analysis(ui);
    odd.SUBiasStdDev = 0;
    MarkUpToDate(odd, 0.92390, "%", 1.59539, "pct");
    FakeProgress form4;
    RunRiskComputation(odd, form4);
    EXPECT_EQ(form4.message1History, std::vector<std::string>{"Computing Risks"});
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].title, "Compute Failed");
}

TEST(RunRiskComputation, FailedComputationLeavesEverythingAsItWas) {
    RecordingUi ui;
    AnalysisState s = Analysis(ui);
    s.SUBiasStdDev = 0; // ComputeRisks returns false with OperationFailed clear
    s.FalseAcceptRisk = 7;
    FakeProgress form;
    RunRiskComputation(s, form);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Unable to compute risks.  Guardband may be unrealistic.");
    EXPECT_EQ(ui.messages[0].style, msg::OkOnly);
    EXPECT_EQ(ui.messages[0].title, "Compute Failed");
    EXPECT_TRUE(s.OperationFailed);
    EXPECT_EQ(s.FalseAcceptRisk, 7);
    EXPECT_EQ(s.LastNominal, 0); // no snapshot
    EXPECT_FALSE(s.RisksUpToDate);
    EXPECT_EQ(form.closes, std::vector<ProgressEnd>{ProgressEnd::Unload});
    EXPECT_FALSE(ui.busy);
    EXPECT_EQ(ui.beeps, 0);
}

TEST(RunRiskComputation, CancelAroundTheComputation) {
    // A click handled at the yield before the computation is forgotten (the computation clears
    // the flag); at the yield after it, the run fails.
    for (int clickAt : {1, 2}) {
        RecordingUi ui;
        AnalysisState s = Analysis(ui);
        s.EqRatioCompute = false;
        FakeProgress form;
        ui.onYield = [&] {
            if (ui.yields == clickAt) {
                CancelComputation(s, form);
            }
        };
        RunRiskComputation(s, form);
        EXPECT_EQ(s.OperationFailed, clickAt == 2) << clickAt;
        EXPECT_EQ(ui.messages.size(), clickAt == 2 ? 1u : 0u) << clickAt;
        EXPECT_EQ(s.LastNominal, clickAt == 2 ? 0 : 10) << clickAt;
        EXPECT_TRUE(form.cancelEnabled);
        EXPECT_FALSE(ui.busy);
    }
}

// A cancelled search is no ratio: 0 is kept, and the next request must search again rather
// than answer that nothing changed.
TEST(RunRiskComputation, CancelledSearchIsNotRecordedAsUpToDate) {
    RecordingUi ui;
    AnalysisState s = Analysis(ui);
    FakeProgress form;
    std::vector<bool> cancelStates;
    ui.onYield = [&] {
        if (ui.yields == 8) {
            CancelComputation(s, form);
            cancelStates.push_back(form.cancelEnabled);
        }
    };
    RunRiskComputation(s, form);
    EXPECT_EQ(cancelStates, std::vector<bool>{false});
    EXPECT_TRUE(form.cancelEnabled); // enabled again before the window hides
    EXPECT_TRUE(s.OperationFailed);
    EXPECT_EQ(s.EquivalentRatio, 0);
    EXPECT_EQ(s.EquivalentRatioText, "");
    EXPECT_NEAR(s.FalseAcceptRisk, 0.92390, 5e-6); // the risks themselves stand
    EXPECT_EQ(form.closes, std::vector<ProgressEnd>{ProgressEnd::Hide});
    EXPECT_FALSE(ui.busy);
    EXPECT_TRUE(ui.messages.empty());

    CheckInputsChanged(s);
    CheckSavedIntegers(s);
    EXPECT_TRUE(s.RisksUpToDate && s.RisksUpToDate2);
    EXPECT_FALSE(s.BaselineUpToDate);

    // The next run computes no risks and finds the ratio.
    s.OperationFailed = false;
    ui.onYield = nullptr;
    FakeProgress again;
    RunRiskComputation(s, again);
    EXPECT_EQ(again.message1History.size(), 1u);
    EXPECT_NEAR(s.EquivalentRatio, 4, 1e-3);
    CheckSavedIntegers(s);
    EXPECT_TRUE(s.BaselineUpToDate);
}

// Stored risks of 1e-12 cannot be matched within the ratio bounds on either basis: each search
// runs out of steps and the user is offered the other basis.
TEST(RunRiskComputation, FailedSearchOffersTheOtherBasis) {
    const std::string faQuestion = "Unable to compute a precise equivalent accuracy ratio\r\n"
                                   "based on false accept risks.  Basing the equivalent\r\n"
                                   "accuracy search on false reject risks might provide\r\n"
                                   "better results.\r\n"
                                   "Try again using false reject?";
    const std::string frQuestion = "Unable to compute a precise equivalent accuracy ratio\r\n"
                                   "based on false reject risks.  Basing the equivalent\r\n"
                                   "accuracy search on false accept risks might provide\r\n"
                                   "better results.\r\n"
                                   "Try again using false accept?";
    struct Case {
        std::vector<int> answers;
        std::vector<std::string> questions;
        bool basisAfter;
    };
    const Case cases[] = {
        {{msg::No}, {faQuestion}, true},
        {{msg::Yes, msg::No}, {faQuestion, frQuestion}, false},
    };
    for (const Case& c : cases) {
        RecordingUi ui;
        for (int a : c.answers) {
            ui.answer(a);
        }
        AnalysisState s = Analysis(ui);
        MarkUpToDate(s, 0.000001, "ppm", 0.000001, "ppm");
        s.BaselineUpToDate = false;
        s.EquivalentRatio = 3;
        FakeProgress form;
        RunRiskComputation(s, form);
        EXPECT_EQ(ui.texts(), c.questions);
        for (const auto& m : ui.messages) {
            EXPECT_EQ(m.title, "Equivalent Accuracy Ratio Failure");
            EXPECT_EQ(m.style, msg::YesNo + msg::Question);
        }
        EXPECT_EQ(s.EqRatioBasisFalseAccept, c.basisAfter);
        EXPECT_EQ(s.EquivalentRatio, 0);
        EXPECT_FALSE(s.OperationFailed);
        EXPECT_EQ(s.EquivalentRatioText, "1.00");
        EXPECT_FALSE(s.BaselineUpToDate);
        CheckSavedIntegers(s);
        EXPECT_FALSE(s.BaselineUpToDate); // a declined ratio is searched again next time
        EXPECT_EQ(form.closes, std::vector<ProgressEnd>{ProgressEnd::Hide});
    }
}

TEST(RunRiskComputation, ArithmeticFaultIsReportedAndEndsTheRun) {
    RecordingUi ui;
    AnalysisState s = Analysis(ui);
    s.BaselineSUPctInTol = 100; // the search's SU quantile overflows
    s.EquivalentRatio = 3;
    FakeProgress form;
    RunRiskComputation(s, form);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text,
              "Overflow\r\n\r\nThe combination of input values has resulted in a fatal execution "
              "error.  Please check inputs for validity.");
    EXPECT_EQ(ui.messages[0].style, msg::OkOnly + msg::Critical);
    EXPECT_EQ(ui.messages[0].title, "Illegal Input Combination");
    EXPECT_TRUE(s.OperationFailed);
    EXPECT_EQ(s.EquivalentRatio, 0);
    EXPECT_FALSE(s.BaselineUpToDate);
    EXPECT_EQ(form.closes, std::vector<ProgressEnd>{ProgressEnd::Hide});
    EXPECT_FALSE(ui.busy);
}

TEST(RiskResultLines, LessThanOnePpmExceptForAUniformFalseAccept) {
    struct Case {
        double fa;
        const char *faFormat, *faUnits;
        double fr;
        const char *frFormat, *frUnits;
        bool uniform;
        const char* text;
    };
    const Case cases[] = {
        {990, "##0", "ppm", 0.1, "##0.00", "%", false,
         "False Accept Risk: 990 ppm\r\nFalse Reject Risk: 0.10 %"},
        {0.4, "##0", "ppm", 1.5, "##0.00", "%", false,
         "False Accept Risk:  < 1 ppm\r\nFalse Reject Risk: 1.50 %"},
        {0.4, "##0", "ppm", 0.4, "##0", "ppm", true,
         "False Accept Risk: 0 ppm\r\nFalse Reject Risk:  < 1 ppm"},
        {0.4, "##0.00", "%", 0.4, "##0.00", "%", false,
         "False Accept Risk: 0.40 %\r\nFalse Reject Risk: 0.40 %"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(
            RiskResultLines(c.fa, c.faFormat, c.faUnits, c.fr, c.frFormat, c.frUnits, c.uniform),
            c.text);
    }
}

TEST(RunWorksheetEqRatio, SearchesTheWorksheetRisksOnly) {
    RecordingUi ui;
    AnalysisState s = Analysis(ui);
    s.ComputeWorksheetEqRatio = true;
    s.WorksheetFalseAcceptRisk = 0.0092390;
    s.WorksheetFalseAcceptUnits = "%";
    s.WorksheetFalseRejectRisk = 0.0000159539;
    s.WorksheetFalseRejectUnits = "ppm";
    s.EquivalentRatio = 3;
    FakeProgress form;
    ActivateComputing(s, form);
    EXPECT_TRUE(s.ComputeWorksheetEqRatio); // left as the caller set it
    EXPECT_EQ(form.message1, "False Accept Risk: 0.9239 %\r\nFalse Reject Risk: 15.9539 ppm");
    EXPECT_NEAR(s.WorksheetEqRatio, 4, 1e-3);
    EXPECT_FALSE(s.OperationFailed);
    EXPECT_EQ(s.EquivalentRatio, 3); // the analysis's own results are not touched
    EXPECT_EQ(s.FalseAcceptRisk, 0);
    EXPECT_EQ(s.LastNominal, 0);
    EXPECT_EQ(form.closes, std::vector<ProgressEnd>{ProgressEnd::Hide});
    EXPECT_EQ(ui.beeps, 1);
    EXPECT_TRUE(ui.messages.empty());

    // Values below 0.0001 are shown in scientific form.
    s.ComputePending = true;
    s.WorksheetFalseAcceptRisk = 0.0000005; // 0.00005 %
    FakeProgress small;
    ActivateComputing(s, small);
    EXPECT_EQ(small.message1, "False Accept Risk: 5.00E-05 %\r\nFalse Reject Risk: 15.9539 ppm");
}

TEST(RunWorksheetEqRatio, FailuresLeaveNoRatio) {
    const std::string faText = "Unable to compute a precise equivalent \r\n"
                               "accuracy ratio based on false accept risks.";
    const std::string frText = "Unable to compute a precise equivalent \r\n"
                               "accuracy ratio based on false reject risks.";
    // A zero risk: the search is not tried.
    for (bool basis : {true, false}) {
        RecordingUi ui;
        AnalysisState s = Analysis(ui);
        s.EqRatioBasisFalseAccept = basis;
        s.WorksheetFalseAcceptRisk = 0;
        s.WorksheetFalseRejectRisk = 0.01;
        s.WorksheetEqRatio = 5;
        FakeProgress form;
        RunWorksheetEqRatio(s, form);
        EXPECT_EQ(form.message2, "");
        EXPECT_EQ(ui.texts(), std::vector<std::string>{basis ? faText : frText});
        EXPECT_EQ(ui.messages[0].title, "Equivalent Accuracy Ratio Failure");
        EXPECT_EQ(ui.messages[0].style, msg::OkOnly);
        EXPECT_TRUE(s.OperationFailed);
        EXPECT_EQ(s.WorksheetEqRatio, 0);
        EXPECT_EQ(form.closes, std::vector<ProgressEnd>{ProgressEnd::Hide});
    }

    // A cancelled search keeps no trial ratio.
    RecordingUi ui;
    AnalysisState s = Analysis(ui);
    s.WorksheetFalseAcceptRisk = 0.0092390;
    s.WorksheetFalseRejectRisk = 0.0159539;
    FakeProgress form;
    ui.onYield = [&] {
        if (ui.yields == 4) {
            CancelComputation(s, form);
        }
    };
    RunWorksheetEqRatio(s, form);
    EXPECT_TRUE(s.OperationFailed);
    EXPECT_EQ(s.WorksheetEqRatio, 0);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(form.cancelEnabled);
    EXPECT_FALSE(ui.busy);
}

} // namespace
} // namespace vx
