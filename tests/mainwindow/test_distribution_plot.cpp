// Readying a distribution plot without the window: the message for a parameter that is not
// defined, and which plot is marked as the one on show.
#include "engine/AnalysisState.h"
#include "mainwindow/plain/DistributionPlot.h"

#include "PlotAnalysis.h"
#include "RecordingUi.h"

#include <gtest/gtest.h>

namespace vx {
namespace {

TEST(DistributionPlot, AnUndefinedParameterIsExplainedAndNothingIsMarked) {
    // The function under test is not handed this object, yet its message and busy pointer are
    // recorded here, so it has to exist before the call.
    test::RecordingUi ui;
    AnalysisState s;
    // The second argument picks the plot: false readies the MTE plot, true the SU plot. A state
    // with nothing entered is refused with false.
    EXPECT_FALSE(PrepareDistributionPlot(s, false));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text,
              "The measuring parameter is not properly defined.\r\n\r\nTo define the parameter, "
              "enter tolerance limits \r\nand a non-zero % in-tolerance or error containment "
              "\r\nlimits and a % confidence level.");
    EXPECT_EQ(ui.messages[0].title, "Measuring Parameter Not Defined");
    EXPECT_EQ(ui.messages[0].style, msg::Information);
    // A refusal leaves neither a failure, nor silent validation, nor a busy pointer behind.
    EXPECT_FALSE(s.OperationFailed);
    EXPECT_FALSE(s.SilentValidation);
    EXPECT_FALSE(ui.busy);
    EXPECT_FALSE(s.MTEPlotOpen || s.PlotShowsMTE);
}

TEST(DistributionPlot, TheReadiedPlotIsTheOneOnShow) {
    test::RecordingUi ui;
    AnalysisState s;
    test::EnterPlotAnalysis(s);
    // Starts with the SU plot on show and both recomputations due, so the MTE call must move the
    // marks and clear just its own recompute flag.
    s.SUPlotOpen = s.PlotShowsSU = true;
    s.MTEPlotRecompute = s.SUPlotRecompute = true;
    ASSERT_TRUE(PrepareDistributionPlot(s, false));
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(s.AnalysisScope, "MTE");
    EXPECT_TRUE(s.MTEPlotOpen && s.PlotShowsMTE);
    EXPECT_FALSE(s.SUPlotOpen || s.PlotShowsSU || s.MTEPlotRecompute);
    EXPECT_TRUE(s.SUPlotRecompute) << "the other plot's recomputation stays due";
    EXPECT_TRUE(ui.busy) << "the plot window ends the busy pointer";

    // Runs on the state the first call left: the marks swap back, and the SU recomputation still
    // due is now used up.
    ASSERT_TRUE(PrepareDistributionPlot(s, true));
    EXPECT_TRUE(s.SUPlotOpen && s.PlotShowsSU);
    EXPECT_FALSE(s.MTEPlotOpen || s.PlotShowsMTE || s.SUPlotRecompute);
    EXPECT_EQ(s.SUDistribution, "Normal");
}

} // namespace
} // namespace vx
