// The validate-and-prepare driver: which checks and derivations each scope runs, the recompute
// flag, the failure flag, and arithmetic faults of the derivations.
#include "engine/ValidateAndPrepare.h"

#include "RecordingUi.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vx {
namespace {

using test::RecordingUi;

// InvNorm(0.975), mpmath to 16 digits.
constexpr double kZ975 = 1.959963984540054;

// Two-sided 10 +/- 1 at 95 %, MTE +/- 0.25 at 95 %; the derived values start as sentinels so
// that a derivation that did not run shows.
AnalysisState ValidAnalysis() {
    AnalysisState s;
    s.SUMode = 10;
    s.SULowerLimit = 9;
    s.SUUpperLimit = 11;
    s.SUUpperOffset = 1;
    s.SULowerOffset = 1;
    s.SUPctInTol = 95;
    s.MTENominal = 10;
    s.MTELowerLimit = 9.75;
    s.MTEUpperLimit = 10.25;
    s.MTETotalErrorLimit = 0.25;
    s.MTEFixedErrorLimit = 0.25;
    s.MTEPctInTol = 95;
    s.TestUncertainty = -1;
    s.SUBiasStdDev = -1;
    s.MTEPlotXMax = -1;
    s.InputsChanged = true;
    s.ComputeRequested = true;
    return s;
}

constexpr double kUnchanged = -1;

TEST(ValidateAndPrepare, ScopeSelectsChecksAndDerivations) {
    struct Case {
        const char* scope;
        bool suDerived;
        bool mteDerived;
        const char* ratioCaption; // nullptr: not checked (it divides the SU sentinel)
    };
    // References: SD = 1 / z and u = 0.25 / z (closed forms); their ratio is 4, the test
    // uncertainty ratio 1 / (u z) is 4 as well.
    const Case cases[] = {
        {"Both", true, true, "4 : 1"}, {"SU", true, false, ""}, {"MTE", false, true, nullptr},
        {"both", false, false, ""},    {"", false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scope);
        RecordingUi ui;
        AnalysisState s = ValidAnalysis();
        // Invalid SU and MTE entries: a scope that checks them reports them.
        s.SUUpperLimit = 9.5;
        s.MTEPctInTol = 0;
        s.AnalysisScope = c.scope;
        ValidateAndPrepare(s);
        EXPECT_EQ(s.OperationFailed, c.suDerived || c.mteDerived);
        EXPECT_EQ(ui.titles().size(), c.suDerived || c.mteDerived ? 1u : 0u);
        if (c.suDerived) {
            EXPECT_EQ(ui.titles(), std::vector<std::string>{"Subject Parameter Upper Limit"});
        }
        EXPECT_EQ(s.InputsChanged, c.suDerived || c.mteDerived);
        EXPECT_EQ(s.AnalysisScope, c.scope);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("valid, ") + c.scope);
        RecordingUi ui;
        AnalysisState s = ValidAnalysis();
        s.AnalysisScope = c.scope;
        ValidateAndPrepare(s);
        EXPECT_FALSE(s.OperationFailed);
        EXPECT_FALSE(s.InputsChanged);
        EXPECT_TRUE(ui.messages.empty());
        if (c.suDerived) {
            EXPECT_NEAR(s.SUBiasStdDev, 1 / kZ975, 1e-14);
        } else {
            EXPECT_EQ(s.SUBiasStdDev, kUnchanged);
        }
        if (c.mteDerived) {
            EXPECT_NEAR(s.TestUncertainty, 0.25 / kZ975, 1e-14);
            EXPECT_NE(s.MTEPlotXMax, kUnchanged);
        } else {
            EXPECT_EQ(s.TestUncertainty, kUnchanged);
            EXPECT_EQ(s.MTEPlotXMax, kUnchanged);
        }
        // The captions are rewritten after every call.
        EXPECT_EQ(ui.captions.count("pnl_UncRatio"), 1u);
        EXPECT_EQ(ui.captions.count("pnlTUR"), 1u);
        if (c.ratioCaption) {
            EXPECT_EQ(ui.captions["pnl_UncRatio"], c.ratioCaption);
            EXPECT_EQ(ui.captions["pnlTUR"], c.ratioCaption);
        }
    }
}

TEST(ValidateAndPrepare, FirstFailingCheckEndsTheCall) {
    struct Case {
        const char* name;
        void (*spoil)(AnalysisState&);
        std::vector<std::string> titles;
    };
    const Case cases[] = {
        {"no data at all: only the data-entered check reports",
         [](AnalysisState& s) {
             s.SUMode = s.SULowerLimit = s.SUUpperLimit = s.SUPctInTol = 0;
             s.MTENominal = s.MTELowerLimit = s.MTEUpperLimit = s.MTEPctInTol = 0;
             s.MTETotalErrorLimit = 0;
         },
         {"Insufficient Data Available"}},
        {"SU and MTE faulty: the MTE check does not run",
         [](AnalysisState& s) {
             s.SULowerLimit = 10.5;
             s.MTEPctInTol = 100;
         },
         {"Subject Parameter Lower Limit"}},
        {"MTE faulty", [](AnalysisState& s) { s.MTEPctInTol = 100; }, {"MTE % In-Tolerance"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingUi ui;
        AnalysisState s = ValidAnalysis();
        c.spoil(s);
        ValidateAndPrepare(s);
        EXPECT_EQ(ui.titles(), c.titles);
        EXPECT_TRUE(s.OperationFailed);
        EXPECT_TRUE(s.InputsChanged);
        EXPECT_EQ(s.SUBiasStdDev, kUnchanged);
        EXPECT_EQ(s.TestUncertainty, kUnchanged);
        EXPECT_TRUE(ui.captions.empty());
    }
}

TEST(ValidateAndPrepare, WithoutInputsChangedDerivesWithoutChecks) {
    RecordingUi ui;
    AnalysisState s = ValidAnalysis();
    s.MTENominal = s.MTELowerLimit = s.MTEUpperLimit = s.MTEPctInTol = 0; // no MTE data
    s.InputsChanged = false;
    s.OperationFailed = true;
    ValidateAndPrepare(s);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_FALSE(s.OperationFailed);
    EXPECT_NEAR(s.SUBiasStdDev, 1 / kZ975, 1e-14);
    EXPECT_EQ(s.TestUncertainty, kUnchanged); // nothing to derive at 0 %
    EXPECT_EQ(ui.captions["pnl_UncRatio"], "");
}

TEST(ValidateAndPrepare, SecondRunWithoutAnEditDoesNotAskAgain) {
    RecordingUi ui;
    AnalysisState s = ValidAnalysis();
    s.SUPctInTol = 100;
    ui.answer(msg::Ok);
    ValidateAndPrepare(s);
    EXPECT_EQ(ui.titles(), std::vector<std::string>{"Non-Physical Situation"});
    EXPECT_FALSE(s.OperationFailed);
    EXPECT_EQ(s.SUDistribution, "Uniform");

    s.InputsChanged = true;
    ValidateAndPrepare(s);
    EXPECT_EQ(ui.messages.size(), 1u);
    EXPECT_FALSE(s.OperationFailed);
}

// A failed MTE derivation reaches the caller even though the SU derivation after it succeeds
// (and starts by clearing the flag): otherwise a computation would use a stale test
// uncertainty.
TEST(ValidateAndPrepare, MTEDerivationFailureSurvivesTheSUDerivation) {
    RecordingUi ui;
    AnalysisState s = ValidAnalysis();
    // Accepted by the checks (above 0), but the coverage factor InvNorm((p + 1) / 2) of
    // p = 1e-20 is InvNorm(0.5) = 0.
    s.MTEPctInTol = 1e-18;
    ValidateAndPrepare(s);
    ASSERT_EQ(s.MTECoverageFactor, 0);
    EXPECT_NEAR(s.SUBiasStdDev, 1 / kZ975, 1e-14);
    EXPECT_EQ(s.TestUncertainty, kUnchanged);
    EXPECT_TRUE(s.OperationFailed);
}

TEST(ValidateAndPrepare, ArithmeticFaultOfADerivationIsAFailure) {
    // An SU % in-tolerance of 1e-300 passes the checks, but its central quantile is 0 and the
    // spread (U - M) / z overflows.
    struct Case {
        const char* name;
        bool inputsChanged;
        bool silent;
        bool message;
    };
    const Case cases[] = {
        {"computation", true, false, true},
        {"silent caller", true, true, false},
        {"quiet derivation", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingUi ui;
        AnalysisState s = ValidAnalysis();
        s.SUPctInTol = 1e-300;
        s.InputsChanged = c.inputsChanged;
        s.SilentValidation = c.silent;
        ValidateAndPrepare(s);
        EXPECT_TRUE(s.OperationFailed);
        EXPECT_EQ(s.SUBiasStdDev, kUnchanged);
        EXPECT_FALSE(ui.busy);
        if (c.message) {
            ASSERT_EQ(ui.messages.size(), 1u);
            EXPECT_EQ(ui.messages[0].text,
                      "Overflow\r\n\r\nThe combination of input values has resulted in a fatal "
                      "execution error.  Please check inputs for validity.");
            EXPECT_EQ(ui.messages[0].title, "Illegal Input Combination");
            EXPECT_EQ(ui.messages[0].style, msg::Critical);
        } else {
            EXPECT_TRUE(ui.messages.empty());
        }
    }
}

// The quiet derivation shows no ratio that stands on SU entries COMPUTE RISKS would refuse,
// whichever side it derives: a refused tolerance (the +/-1 of a user typed as the limits 1 and
// -1 of 10) empties both panels, a refused % in-tolerance the uncertainty ratio alone (the TUR,
// the upper offset over U = 0.25, stays 4 : 1, closed form). No message, and the caller's
// flags are kept.
TEST(RederiveStatisticsQuietly, ShowsNoRatioOnRefusedSUEntries) {
    struct Case {
        const char* name;
        const char* scope;
        void (*edit)(AnalysisState&);
        const char* ratio;
        const char* tur;
    };
    const Case cases[] = {
        {"valid", "Both", [](AnalysisState&) {}, "4 : 1", "4 : 1"},
        {"limits 1 and -1", "Both",
         [](AnalysisState& s) { s.SUUpperLimit = 1, s.SULowerLimit = -1; }, "", ""},
        {"limits 1 and -1, the MTE side derived", "MTE",
         [](AnalysisState& s) { s.SUUpperLimit = 1, s.SULowerLimit = -1; }, "", ""},
        {"% of 0", "Both", [](AnalysisState& s) { s.SUPctInTol = 0; }, "", "4 : 1"},
        {"% of 0, the MTE side derived", "MTE", [](AnalysisState& s) { s.SUPctInTol = 0; }, "",
         "4 : 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingUi ui;
        AnalysisState s = ValidAnalysis();
        RederiveStatisticsQuietly(s); // the valid analysis first: both panels show 4 : 1
        c.edit(s);
        s.AnalysisScope = "SU";
        s.InputsChanged = true;
        s.OperationFailed = false;
        const bool derived = RederiveStatisticsQuietly(s, c.scope);
        EXPECT_EQ(ui.captions["pnl_UncRatio"], c.ratio);
        EXPECT_EQ(ui.captions["pnlTUR"], c.tur);
        EXPECT_EQ(derived, std::string(c.scope) == "MTE" || std::string(c.ratio) != "");
        EXPECT_TRUE(ui.messages.empty());
        EXPECT_EQ(s.AnalysisScope, "SU");
        EXPECT_TRUE(s.InputsChanged);
        EXPECT_FALSE(s.OperationFailed);
    }
}

} // namespace
} // namespace vx
