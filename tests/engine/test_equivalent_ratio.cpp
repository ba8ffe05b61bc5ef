// The equivalent accuracy ratio search and the progress it shows.
#include "engine/EquivalentRatio.h"

#include "engine/ArithmeticFault.h"
#include "frame/plain/NumberFormat.h"

#include "FakeProgress.h"
#include "RecordingUi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>

namespace vx {
namespace {

using test::FakeProgress;
using test::RecordingUi;

// Two-sided tolerance +-1 with an MTE limit of 0.1 (the search starts at 10 : 1), at
// in-tolerance levels unlike the baseline's so that the search runs.
AnalysisState SearchState(double baselineSU, double baselineMTE) {
    AnalysisState s;
    s.ToleranceTwoSided = true;
    s.SUUpperOffset = 1;
    s.SULowerOffset = 1;
    s.MTETotalErrorLimit = 0.1;
    s.SUPctInTol = 90;
    s.MTEPctInTol = 90;
    s.SUDistributionCase = 6;
    s.BaselineSUPctInTol = baselineSU;
    s.BaselineMTEPctInTol = baselineMTE;
    return s;
}

struct Outcome {
    double ratio = -1;
    bool failed = true;
    int steps = -1;
};

Outcome Solve(AnalysisState& s, double FA, double FR) {
    FakeProgress form;
    Outcome o;
    SolveEquivalentAccRat(s, form, FA, FR, o.ratio, o.failed);
    o.steps = form.stepsShown();
    return o;
}

// The baseline model's risks at 4 : 1, from mpmath at 30 digits (quad of the Normal joint
// density over the tolerance, Pacc and Pin in closed form): 95/95 consumer FA
// 0.00923897630556979, producer 0.00871010188138951, FR 0.0159539356881123; 72/85 consumer
// 0.0410477553106235, producer 0.0292124775266954, FR 0.0375419536299855. The search must
// land within 1e-3 of 4; the seven-digit targets are the worked figures.
TEST(SolveEquivalentAccRat, FindsTheRatioOfKnownBaselineRisks) {
    struct Case {
        const char* name;
        double baselineSU, baselineMTE;
        bool basisFalseAccept;
        int convention;
        double FA, FR;
    };
    const Case cases[] = {
        {"95/95 FA 0.0092390", 95, 95, true, 0, 0.0092390, 0.5},
        {"72/85 FA 0.0410478", 72, 85, true, 0, 0.0410478, 0.5},
        {"95/95 producer FA", 95, 95, true, 1, 0.00871010188138951, 0.5},
        {"72/85 producer FA", 72, 85, true, 1, 0.0292124775266954, 0.5},
        {"95/95 FR", 95, 95, false, 0, 0.5, 0.0159539356881123},
        {"72/85 FR", 72, 85, false, 0, 0.5, 0.0375419536299855},
    };
    RecordingUi ui;
    for (const Case& c : cases) {
        AnalysisState s = SearchState(c.baselineSU, c.baselineMTE);
        s.EqRatioBasisFalseAccept = c.basisFalseAccept;
        s.FalseAcceptConvention = c.convention;
        const Outcome o = Solve(s, c.FA, c.FR);
        std::cout << "[ ratio search ] " << c.name << ": ratio " << o.ratio << " after " << o.steps
                  << " steps\n";
        EXPECT_FALSE(o.failed) << c.name;
        EXPECT_NEAR(o.ratio, 4.0, 1e-3) << c.name;
        EXPECT_GT(o.steps, 0) << c.name;
        EXPECT_FALSE(s.OperationFailed) << c.name;
    }
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(ui.yields % 3, 0); // two per step and one in each integral
}

// The ratio is shown with two decimals, so the search must settle it to them: within target /
// 5000 of the risk the ratio is still a few thousandths off. 10 V, SU +-(50 uV + 0.0035 % of
// reading) = +-400 uV at 90 %, MTE +-(5 uV + 0.0008 % of reading) = +-85 uV at 95 %, baseline
// 72 / 85: the analysis's consumer FA risk 0.0136863582561609 and FR risk 0.0176256579014641;
// the baseline model reaches them at 13.0145195700026 (FA) and 8.04088958359376 (FR). A third
// target, the FA risk at 19.683 : 1 (0.00916693378936582), sits next to the rounding of the
// second decimal too. Independent computation: python3 mpmath at 30 digits (quad of the Normal
// joint density over the tolerance, Pacc and Pin in closed form, findroot on the ratio).
TEST(SolveEquivalentAccRat, SettlesTheRatioToTheDecimalsShown) {
    struct Case {
        const char* name;
        bool basisFalseAccept;
        double FA, FR;
        double ratio; // the reference
        const char* shown;
    };
    const Case cases[] = {
        {"FA 13.0145", true, 0.0136863582561609, 0.5, 13.0145195700026, "13.01"},
        {"FR 8.0409", false, 0.5, 0.0176256579014641, 8.04088958359376, "8.04"},
        {"FA 19.683", true, 0.00916693378936582, 0.5, 19.683, "19.68"},
    };
    RecordingUi ui;
    for (const Case& c : cases) {
        AnalysisState s;
        s.ToleranceTwoSided = true;
        s.SUUpperOffset = 400e-6;
        s.SULowerOffset = 400e-6;
        s.MTETotalErrorLimit = 85e-6;
        s.SUPctInTol = 90;
        s.MTEPctInTol = 95;
        s.SUDistributionCase = 6;
        s.BaselineSUPctInTol = 72;
        s.BaselineMTEPctInTol = 85;
        s.EqRatioBasisFalseAccept = c.basisFalseAccept;
        const Outcome o = Solve(s, c.FA, c.FR);
        EXPECT_FALSE(o.failed) << c.name;
        EXPECT_EQ(FormatNumber(o.ratio, "0.00"), c.shown) << c.name << ": " << o.ratio;
        EXPECT_NEAR(o.ratio, c.ratio, 0.004) << c.name;
    }
    EXPECT_EQ(ui.yields % 3, 0); // every trial yields before and after its integral
}

TEST(SolveEquivalentAccRat, ShowsItsProgress) {
    RecordingUi ui;
    AnalysisState s = SearchState(95, 95);
    FakeProgress form;
    form.meterTitleVisible = false;
    double ratio = 0;
    bool failed = true;
    SolveEquivalentAccRat(s, form, 0.0092390, 0, ratio, failed);
    EXPECT_TRUE(form.meterTitleVisible);
    EXPECT_EQ(form.color2, kProgressDarkRed);
    EXPECT_EQ(form.message2.rfind("Solving for Equivalent Accuracy Ratio\r\nIteration  ", 0), 0u)
        << form.message2;
    EXPECT_NE(form.message2.find(" = 4.00 : 1"), std::string::npos) << form.message2;
    EXPECT_EQ(form.meter, 100); // within the tolerance
    EXPECT_EQ(form.iterationShows, form.stepsShown() + 1);
}

// An analysis equal to its baseline, and one without an MTE limit, need no search.
TEST(SolveEquivalentAccRat, ShortcutsTouchNeitherTheWindowNorTheFailureFlag) {
    RecordingUi ui;
    AnalysisState own = SearchState(95, 95);
    own.SUPctInTol = 95;
    own.MTEPctInTol = 95;
    own.SUUpperOffset = 2; // the ratio comes from the upper offset alone
    FakeProgress form;
    double ratio = 0;
    bool failed = true;
    SolveEquivalentAccRat(own, form, 0.3, 0.3, ratio, failed);
    EXPECT_DOUBLE_EQ(ratio, 20);
    EXPECT_TRUE(failed);
    EXPECT_EQ(form.message2, "(untouched)");
    EXPECT_EQ(ui.yields, 0);

    // Any difference from the baseline makes it a search.
    const auto searches = [&](auto edit) {
        AnalysisState s = own;
        edit(s);
        return Solve(s, 0.0092390, 0.0159539).steps >= 0;
    };
    EXPECT_TRUE(searches([](AnalysisState& s) { s.UpperGuardbandMultiplier = 0.9; }));
    EXPECT_TRUE(searches([](AnalysisState& s) {
        s.ProcessUncertainty = 0.01;
        s.IncludeProcessUncertainty = 1;
    }));
    EXPECT_FALSE(searches([](AnalysisState& s) { s.ProcessUncertainty = 0.01; })); // not included
    EXPECT_TRUE(searches([](AnalysisState& s) { s.MTEPlotIncludeProcess = true; }));
    EXPECT_TRUE(searches([](AnalysisState& s) { s.SUDistributionCase = 3; }));

    for (double limit : {0.0, -0.1}) {
        AnalysisState none = SearchState(95, 95);
        none.MTETotalErrorLimit = limit;
        ratio = 7;
        failed = true;
        SolveEquivalentAccRat(none, form, 0.0092390, 0, ratio, failed);
        EXPECT_EQ(ratio, 7);
        EXPECT_TRUE(failed);
    }
}

TEST(SolveEquivalentAccRat, StartsFromTheToleranceOfEachSidedness) {
    RecordingUi ui;
    // Target = the 95/95 risk at 4 : 1 (mpmath above); a start at the solution takes no step.
    struct Case {
        bool two, upper;
        double lowerOffset, upperOffset;
    };
    for (const Case& c :
         {Case{true, false, 0.3, 0.5}, Case{false, true, 9, 0.4}, Case{false, false, 0.4, 9}}) {
        AnalysisState s = SearchState(95, 95);
        s.ToleranceTwoSided = c.two;
        s.ToleranceSingleUpper = c.upper;
        s.ToleranceSingleLower = !c.two && !c.upper;
        s.SULowerOffset = c.lowerOffset;
        s.SUUpperOffset = c.upperOffset;
        const Outcome o = Solve(s, 0.00923897630556979, 0);
        EXPECT_FALSE(o.failed);
        EXPECT_EQ(o.steps, 0);
        EXPECT_DOUBLE_EQ(o.ratio, 4);
    }
}

TEST(SolveEquivalentAccRat, UniformDistributionSearchesOnTheFalseRejectRisk) {
    RecordingUi ui;
    AnalysisState s = SearchState(95, 95);
    s.SUDistributionCase = 9;
    s.EqRatioBasisFalseAccept = true;
    const Outcome o = Solve(s, 0, 0.0159539356881123);
    EXPECT_FALSE(s.EqRatioBasisFalseAccept);
    EXPECT_FALSE(o.failed);
    EXPECT_NEAR(o.ratio, 4, 1e-3);
}

TEST(SolveEquivalentAccRat, CancelEndsTheSearchWithoutFailure) {
    RecordingUi ui;
    AnalysisState s = SearchState(95, 95);
    ui.onYield = [&] {
        if (ui.yields == 7) {
            s.OperationFailed = true;
        }
    };
    double ratio = 0;
    bool failed = true;
    FakeProgress form;
    SolveEquivalentAccRat(s, form, 0.0092390, 0, ratio, failed);
    EXPECT_FALSE(failed);
    EXPECT_TRUE(s.OperationFailed);
    EXPECT_EQ(form.stepsShown(), 2); // step 2's last yield saw the click; no third step
    EXPECT_NE(ratio, 10);
    EXPECT_NE(ratio, 4);
}

// A target the model cannot reach within the bounds holds the ratio at a bound, where the
// residual no longer changes: the step limit runs out and that is a failure.
TEST(SolveEquivalentAccRat, ReachingTheStepLimitIsAFailure) {
    RecordingUi ui;
    AnalysisState s = SearchState(95, 95);
    const Outcome o = Solve(s, 1e-12, 0);
    std::cout << "[ ratio search ] unreachable target: ratio " << o.ratio << " after " << o.steps
              << " steps\n";
    EXPECT_TRUE(o.failed);
    EXPECT_EQ(o.steps, kEqRatioMaxSteps);
    EXPECT_EQ(o.ratio, 1000000.0);
    EXPECT_FALSE(s.OperationFailed);
}

TEST(SolveEquivalentAccRat, StepBelowTheSmallestStepIsAFailure) {
    RecordingUi ui;
    // Starting at 1000 : 1 the smallest step (1000 / 40000) is too coarse for a tolerance of
    // 1/5000 of a risk near 4 : 1, so the search keeps crossing the solution.
    AnalysisState s = SearchState(95, 95);
    s.MTETotalErrorLimit = 0.001;
    const Outcome o = Solve(s, 0.0092390, 0);
    std::cout << "[ ratio search ] coarse start: ratio " << o.ratio << " after " << o.steps
              << " steps\n";
    EXPECT_TRUE(o.failed);
    EXPECT_LT(o.steps, kEqRatioMaxSteps);
    EXPECT_NEAR(o.ratio, 4, 0.1);
}

TEST(SolveEquivalentAccRat, QuantileAndClosedFormFaultsAreThrown) {
    RecordingUi ui;
    AnalysisState s = SearchState(100, 95); // InvNorm(1): an overflow
    double ratio = 0;
    bool failed = false;
    FakeProgress form;
    EXPECT_THROW(SolveEquivalentAccRat(s, form, 0.01, 0.01, ratio, failed), ArithmeticFault);

    // A tolerance of zero width starts the search at ratio 0, where nothing is accepted: the
    // consumer's false accept risk 1 - J / Pacc divides by zero.
    AnalysisState z = SearchState(95, 95);
    z.SUUpperOffset = z.SULowerOffset = 0;
    z.EqRatioBasisFalseAccept = true;
    z.FalseAcceptConvention = 0;
    try {
        SolveEquivalentAccRat(z, form, 0.01, 0.01, ratio, failed);
        ADD_FAILURE() << "no fault";
    } catch (const ArithmeticFault& fault) {
        EXPECT_STREQ(fault.what(), "Division by zero");
    }
}

TEST(PrecisionMeter, FallsByDecadesOfResidual) {
    struct Case {
        double residual, meter;
    };
    // L = log10(q + 1), q the whole part of residual / tolerance.
    const Case cases[] = {
        {0, 100},
        {0.5, 100},
        {4, 100 - 20 * std::log10(5.0)},
        {9, 80},
        {99, 60},
        {999, 60 - 6.67 * 3},
        {9999, 20},
        {99998.5, 40 - 5 * std::log10(99999.0)},
        {99999, 0},
        {1e300, 0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(PrecisionMeter(c.residual, 1.0), c.meter, 1e-12) << c.residual;
    }
    EXPECT_EQ(PrecisionMeter(0, 0), 100);
    EXPECT_EQ(PrecisionMeter(1e-9, 0), 0);
}

TEST(ShowIterationProgress, WritesTheIterationLine) {
    FakeProgress form;
    ShowIterationProgress(form, "Heading", 0, 3.14159, 0, 1);
    EXPECT_EQ(form.message2, "Heading\r\nIteration  0 = 3.14 : 1");
    ShowIterationProgress(form, "Heading", 125, 1234.5, 0, 1);
    EXPECT_EQ(form.message2, "Heading\r\nIteration  125 = 1234.50 : 1");
    ShowIterationProgress(form, "Heading", -1, 0.004, 0, 1);
    EXPECT_EQ(form.message2, "Heading\r\nIteration -1 = 0.00 : 1");
    EXPECT_EQ(form.repaints, 3);
}

} // namespace
} // namespace vx
