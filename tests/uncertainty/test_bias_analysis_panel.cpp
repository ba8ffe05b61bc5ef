// The parameter bias analysis run over the analysis state and the texts of its panel: the
// results, the ends where the estimation cannot run, and the panel as the window loads it.
#include "uncertainty/plain/BiasAnalysisPanel.h"
#include "uncertainty/plain/WorksheetLoad.h"

#include "LocalNumber.h"
#include "RecordingUi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace vx::uncertainty {
namespace {

using test::Local;

// An analysis with SU and MTE data and one reading per sample.
struct Analysis {
    test::RecordingUi ui;
    AnalysisState s;
    ProcessUncertaintyTable table{s};
    SavedSampleStatistics saved;
    Analysis() {
        // SU 10 +-1 at 95 %, MTE +-1 at 95 %; one MTE reading of 10.3, one SU reading of 10.1.
        s.SUMode = 10;
        s.SUUpperLimit = 11;
        s.SULowerLimit = 9;
        s.SUUpperOffset = s.SULowerOffset = 1;
        s.SUPctInTol = 95;
        s.MTENominal = 10;
        s.MTEUpperLimit = 11;
        s.MTELowerLimit = 9;
        s.MTETotalErrorLimit = s.MTEFixedErrorLimit = 1;
        s.MTEPctInTol = 95;
        s.SilentValidation = true;
        s.SampleSize = {0, 1, 1};
        s.SampleMean = {0, 10.3, 10.1};
        s.BiasInput3 = {0, 9, 9};
    }
    bool AllFinite() const {
        for (int i = 1; i <= 2; ++i) {
            for (double v : {s.BiasInput1[i], s.BiasInput2[i], s.BiasInput3[i], s.BiasInput4[i],
                             s.BiasInput5[i]}) {
                if (!std::isfinite(v)) {
                    return false;
                }
            }
        }
        return std::isfinite(s.EstimatedBiasA) && std::isfinite(s.EstimatedBiasB);
    }
};

TEST(BiasRun, ResultsTheirTextsAndTheSamplesPutBack) {
    Analysis a;
    AnalysisState& s = a.s;
    const BiasRun run = RunBiasAnalysis(s, a.table, Local("1.9600"), a.saved);
    ASSERT_EQ(run.update, BiasPanelUpdate::Show);
    EXPECT_TRUE(s.BiasAnalysisDone);
    EXPECT_EQ(run.texts.MTEBiasBox, Local("-0.1000")); // -G Y / (1 + G), G = 1, Y = 0.2
    EXPECT_EQ(run.texts.SUBiasBox, Local("0.1000"));
    EXPECT_EQ(run.texts.TrueValueBox, Local("0.4000")); // 10.3 - 10 - (-0.1)
    EXPECT_EQ(s.SampleSize, (std::array<int, 3>{0, 1, 1}));
    EXPECT_FALSE(s.OffsetsInUse);
}

TEST(BiasRun, EndsWithoutAnEstimate) {
    struct Case {
        const char* what;
        void (*change)(AnalysisState&);
        BiasPanelUpdate update;
        bool done;
    };
    const Case cases[] = {
        // SU % in-tolerance 100: no normal prior (the prior limit would be infinite).
        {"SU 100 %", [](AnalysisState& a) { a.SUPctInTol = 100; }, BiasPanelUpdate::Show, false},
        // A % in-tolerance of 0 fails the validation: zeros shown, no analysis done.
        {"MTE 0 %", [](AnalysisState& a) { a.MTEPctInTol = 0; }, BiasPanelUpdate::Show, false},
        // Both samples empty: empty captions, results cleared.
        {"no samples",
         [](AnalysisState& a) {
             a.SampleSize = {0, 0, 0};
         },
         BiasPanelUpdate::Show, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Analysis fresh;
        fresh.s.BiasAnalysisDone = true;
        c.change(fresh.s);
        const BiasRun run = RunBiasAnalysis(fresh.s, fresh.table, "2", fresh.saved);
        EXPECT_EQ(run.update, c.update);
        EXPECT_EQ(fresh.s.BiasAnalysisDone, c.done);
        EXPECT_TRUE(fresh.AllFinite());
        EXPECT_FALSE(fresh.s.OperationFailed);
    }
}

TEST(BiasRun, ThePanelAtLoadComesFromTheState) {
    Analysis a;
    AnalysisState& s = a.s;
    s.BiasCoverageFactor = 0;
    s.BiasConfidence = 0.95;
    s.BiasConfidenceFormat = "";
    s.MTEOffsetUnits = "";
    s.SUOffsetUnits = "mV";
    s.SUOffsetScale = 1000;
    s.BiasInput3 = {0, -0.0001, 0.0001};
    BiasPanelAtLoad panel = LoadBiasPanel(s);
    EXPECT_EQ(panel.UncerUnitsBox, "mV");
    EXPECT_EQ(panel.entries.PctConfidenceBox, Local("95.00"));
    EXPECT_EQ(panel.entries.CoverageFactorBox, Local("1.9600"));
    EXPECT_EQ(panel.results.MTEBiasBox, Local("-0.1000")); // scaled to mV
    // A small figure shows four significant digits: 1.23e-7 V as 0.0001230 mV, not 0.0001.
    s.BiasInput3[2] = 1.23e-7;
    panel = LoadBiasPanel(s);
    EXPECT_EQ(panel.results.SUBiasBox, Local("0.0001230"));
    s.SampleSize = {0, 0, 0};
    panel = LoadBiasPanel(s);
    EXPECT_EQ(panel.results.MTEBiasBox, "");
    EXPECT_EQ(s.BiasInput3[1], 0);
}

// No text of the panel names an infinite or undefined number.
bool NoInfiniteText(const BiasPanelAtLoad& panel) {
    const auto& r = panel.results;
    for (const std::string& text :
         {panel.entries.PctConfidenceBox, panel.entries.CoverageFactorBox, r.MTEBiasBox,
          r.MTEUncertaintyBox, r.MTEUncertaintyLimitsBox, r.TrueValueBox, r.SUBiasBox,
          r.SUUncertaintyBox, r.SUUncertaintyLimitsBox, r.pnl_InTolProbability[1],
          r.pnl_InTolProbability[2]}) {
        for (const char* word : {"inf", "Inf", "INF", "nan", "NaN", "NAN"}) {
            if (text.find(word) != std::string::npos) {
                return false;
            }
        }
    }
    return true;
}

TEST(BiasRun, AStoredConfidenceOutsideZeroToHundredIsRefusedAtLoad) {
    struct Case {
        const char* what;
        double confidence, coverageFactor;
        bool entered, refused;
        const char* coverageText;
        bool done; // the analysis at load: finite confidence limits
    };
    const Case cases[] = {
        {"100 %, factor to derive", 1.0, 0, false, true, "", false},
        {"100 %, a factor kept", 1.0, 2.5, false, true, "", false}, // the run takes InvNorm(1)
        {"above 100 %", 1.5, 0, false, true, "", false},
        {"0 %", 0.0, 0, false, true, "", true}, // limits of width 0
        // A large entered factor shows as 100.00 % and is the one the limits use.
        {"factor 9 entered", 1.0, 9, true, false, "9.0000", true},
        {"95 %", 0.95, 0, false, false, "1.9600", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Analysis a;
        AnalysisState& s = a.s;
        s.BiasConfidence = c.confidence;
        s.BiasCoverageFactor = c.coverageFactor;
        s.BiasCoverageFactorEntered = c.entered;
        s.BiasConfidenceFormat = "##0.00";
        s.BiasCoverageFactorFormat = "#,##0.0000";
        // The data summary's path: the whole worksheet load, with the bias analysis run.
        const BiasPanelAtLoad panel = BiasPanelAfterLoad(s);
        EXPECT_EQ(panel.entries.confidenceRefused, c.refused);
        EXPECT_EQ(panel.entries.CoverageFactorBox, Local(c.coverageText));
        if (c.refused) {
            EXPECT_EQ(panel.entries.PctConfidenceBox, "");
        }
        EXPECT_EQ(s.BiasAnalysisDone, c.done);
        EXPECT_TRUE(NoInfiniteText(panel));
        EXPECT_TRUE(a.AllFinite());
        // The stored values are not rewritten.
        EXPECT_EQ(s.BiasConfidence, c.confidence);
        if (c.refused) {
            EXPECT_EQ(s.BiasCoverageFactor, c.coverageFactor);
        }
        EXPECT_TRUE(a.ui.messages.empty()); // the window shows the message, not the load
    }
}

} // namespace
} // namespace vx::uncertainty
