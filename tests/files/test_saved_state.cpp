// The saved-state snapshot: which changes of the main window's entries make the analysis
// count as changed since it was last saved.
#include "files/core/SavedState.h"

#include "RecordingUi.h"

#include <functional>

#include <gtest/gtest.h>

namespace vx {
namespace {

struct Change {
    const char* name;
    std::function<void(AnalysisState&, test::RecordingUi&)> change;
    bool counts;
};

TEST(SavedState, WhichChangesCount) {
    const Change changes[] = {
        {"SU manufacturer typed", [](auto&, auto& u) { u.captions["SystemIDBox"] = "Fluke"; },
         true},
        {"letter case of an identification box",
         [](auto&, auto& u) { u.captions["ParameterIDBox"] = "dc volts"; }, true},
        // The model number and description boxes are saved in the file: editing them alone is
        // a change too.
        {"SU model number only", [](auto&, auto& u) { u.captions["SUModelNumberBox"] = "8508A"; },
         true},
        {"MTE description only",
         [](auto&, auto& u) { u.captions["MTEDescriptionBox"] = "Reference"; }, true},
        {"MTE qualifier", [](auto&, auto& u) { u.captions["MTEQualifier2Box"] = "10 V"; }, true},
        {"mode units", [](auto& s, auto&) { s.ModeUnits = "V"; }, true},
        {"SU % in-tolerance", [](auto& s, auto&) { s.SUPctInTol = 95.45; }, true},
        {"physical limit of a two-sided SU", [](auto& s, auto&) { s.SUPhysLimit = 3; }, false},
        {"physical limit of a one-sided SU",
         [](auto& s, auto& u) {
             u.values["TwoSideOption"] = 0;
             s.SUPhysLimit = 3;
         },
         true},
        // The process uncertainty (0.001) changes when it moves by more than 1e-14 of itself:
        // the rounding of a recomputed total is no change, in nanovolts as in kilopascals.
        {"process uncertainty by 1e-15 of itself",
         [](auto& s, auto&) { s.ProcessUncertainty *= 1 + 1e-15; }, false},
        {"process uncertainty by 1e-13 of itself",
         [](auto& s, auto&) { s.ProcessUncertainty *= 1 + 1e-13; }, true},
        {"process uncertainty by 1e-15 in nanovolts",
         [](auto& s, auto&) {
             s.ProcessUncertainty = s.SavedProcessUncertainty = 2e-9;
             s.ProcessUncertainty += 1e-15;
         },
         true},
        {"process uncertainty by 1e-10 in megapascals",
         [](auto& s, auto&) {
             s.ProcessUncertainty = s.SavedProcessUncertainty = 125000;
             s.ProcessUncertainty += 1e-10;
         },
         false},
        {"uncertainty check box disagrees with its variable",
         [](auto&, auto& u) { u.values["chk_IncludeUncertainty"] = 1; }, true},
        {"symmetric check box", [](auto&, auto& u) { u.values["chk_Symmetric"] = 1; }, true},
        {"MTE bias included", [](auto& s, auto&) { s.IncludeMTEBias = 0; }, true},
        {"equivalent ratio text", [](auto& s, auto&) { s.EquivalentRatioText = ">10"; }, true},
        {"baseline ratio denominator", [](auto& s, auto&) { s.BaselineRatioDenominator = 2; },
         true},
        {"guardbands included", [](auto& s, auto&) { s.IncludeGuardbands = true; }, true},
        {"lower guardband format", [](auto& s, auto&) { s.LowerGuardbandFormat = "#,##0.00"; },
         true},
        {"a worksheet-only value", [](auto& s, auto&) { s.BiasConfidence = 0.99; }, false},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        test::RecordingUi u;
        u.values["TwoSideOption"] = 1;
        u.captions["ParameterIDBox"] = "DC Volts";
        AnalysisState s;
        s.ProcessUncertainty = 0.001;
        RecordSavedState(s);
        AnalysisChangedSinceSave(s);
        ASSERT_FALSE(s.DataChanged);
        c.change(s, u);
        AnalysisChangedSinceSave(s);
        EXPECT_EQ(s.DataChanged, c.counts);
    }
}

TEST(SavedState, OnlyASnapshotOrTheCallerClearsTheFlag) {
    test::RecordingUi u;
    AnalysisState s;
    RecordSavedState(s);
    u.captions["SystemIDBox"] = "Fluke";
    AnalysisChangedSinceSave(s);
    EXPECT_TRUE(s.DataChanged);
    u.captions["SystemIDBox"] = ""; // typed back: the flag stays
    AnalysisChangedSinceSave(s);
    EXPECT_TRUE(s.DataChanged);

    // Typing the earlier text back before the question is asked counts as no change.
    s.DataChanged = false;
    u.captions["SystemIDBox"] = "Fluke";
    u.captions["SystemIDBox"] = "";
    AnalysisChangedSinceSave(s);
    EXPECT_FALSE(s.DataChanged);

    // A worksheet's own flag is never cleared by the comparison.
    s.DataChanged = true;
    RecordSavedState(s);
    AnalysisChangedSinceSave(s);
    EXPECT_TRUE(s.DataChanged);
}

} // namespace
} // namespace vx
