// The process error plot window on the offscreen platform: reference lines and ranges by
// reference and zoom, the distribution name by the degrees of freedom, the bias option and the
// changed-data mark, the Options menu by the data, opening from the SU window and its return,
// and the main window's command.
#include "plots/plain/PlotWindowRules.h"

#include "LocalNumber.h"
#include "PlotWindowTestSupport.h"
#include "RecordingSurface.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace vx {
namespace {

constexpr ColorValue kDarkRed = 0x000080;

// The plot analysis with one process error source of 0.25 V included, the MTE bias excluded and
// the first sample's mean 10 V.
void AddProcessError(AnalysisState& s) {
    s.ErrorSourceTable[1][3] = "0.25";
    s.ErrorSourceTable[1][4] = "1";
    s.ProcessUncertainty = 0.25;
    s.IncludeMTEBias = 0;
    s.SampleMean[1] = 10;
}

int DarkRedLines(const test::RecordingSurface& surface) {
    return static_cast<int>(std::count_if(surface.lines.begin(), surface.lines.end(),
                                          [](const auto& l) { return l.color == kDarkRed; }));
}

class ErrorPlotTest : public test::PlotWindowFixture {
protected:
    void SetUp() override {
        PlotWindowFixture::SetUp();
        AddProcessError(state());
        ready();
    }

    // The window shown by the main window's process error command.
    void open(const std::function<void(ErrorPlot*)>& steps) {
        test::WhenDrawn<ErrorPlot>(&context, steps);
        ASSERT_TRUE(main->RunCommand(QStringLiteral("mnu_Plots_ProcessError")));
    }
};

TEST(NoErrorSourceIncluded, OnlyRowsOneToEightWithBothCells) {
    AnalysisState s;
    EXPECT_TRUE(NoErrorSourceIncluded(s));
    s.ErrorSourceTable[0][3] = "1";
    s.ErrorSourceTable[0][4] = "1";
    EXPECT_TRUE(NoErrorSourceIncluded(s)) << "the MTE bias row is not looked at";
    s.ErrorSourceTable[8][3] = "0.1";
    EXPECT_TRUE(NoErrorSourceIncluded(s)) << "not included";
    s.ErrorSourceTable[8][4] = "yes";
    EXPECT_TRUE(NoErrorSourceIncluded(s)) << "not a number counts as 0";
    s.ErrorSourceTable[8][4] = "-1";
    EXPECT_FALSE(NoErrorSourceIncluded(s));
    s.ErrorSourceTable[8][3] = "0";
    EXPECT_TRUE(NoErrorSourceIncluded(s)) << "no uncertainty";
}

// Reference "Error", s = 0.25: lines at m +/- 0.5, range m +/- 1 at 100 %, m +/- 4 at 25 %.
// Reference "SU" on a single-sided upper tolerance of 1: upper line m + 1, range m +/- 1.2;
// the lower line at m - 2.4 is drawn only at 25 %. The upper line's mark shows the tolerance
// offset as the main window shows it, with the decimals of its limit's mask: +1.00 V.
TEST_F(ErrorPlotTest, ReferenceLinesAndRanges) {
    AnalysisState& s = state();
    s.ErrorPlotReference = "Error";
    test::RecordingSurface surface;
    bool ran = false;
    open([&](ErrorPlot* w) {
        ran = true;
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Process Error Distribution"));
        EXPECT_EQ(s.ErrorPlotTitle, "Probability Density vs. Measurement Error");
        EXPECT_TRUE(w->mnu_TwoSigmaReference->isChecked());
        EXPECT_DOUBLE_EQ(s.ErrorPlotLowerRef, 9.5);
        EXPECT_DOUBLE_EQ(s.ErrorPlotUpperRef, 10.5);
        EXPECT_DOUBLE_EQ(s.ErrorPlotXMin, 9);
        EXPECT_DOUBLE_EQ(s.ErrorPlotXMax, 11);
        const QRect area = QGuiApplication::primaryScreen()->geometry();
        EXPECT_EQ(w->frameGeometry().left(), area.left() + (area.width() - area.width() / 2) / 2)
            << "centred with no distribution window beneath";
        w->mnu_ZoomFactor[6]->trigger(); // "25%"
        EXPECT_DOUBLE_EQ(s.ErrorPlotXMin, 6);
        EXPECT_DOUBLE_EQ(s.ErrorPlotXMax, 14);
        EXPECT_EQ(w->DrawCount(), 2);

        s.ToleranceTwoSided = false;
        s.ToleranceSingleUpper = true;
        s.SULowerOffset = 0;
        s.UpperLimitFormat = "#,##0.00";
        w->mnu_ZoomFactor[3]->trigger();
        w->SetDrawingSurface(&surface);
        w->mnu_SUReference->trigger();
        EXPECT_EQ(s.ErrorPlotReference, "SU");
        EXPECT_TRUE(w->mnu_SUReference->isChecked());
        EXPECT_FALSE(w->mnu_TwoSigmaReference->isChecked());
        EXPECT_DOUBLE_EQ(s.ErrorPlotUpperRef, 11);
        EXPECT_DOUBLE_EQ(s.ErrorPlotLowerRef, 10 - 2.4);
        EXPECT_DOUBLE_EQ(s.ErrorPlotXMax, 11.2);
        EXPECT_EQ(DarkRedLines(surface), 2) << "the centre and the upper line";
        EXPECT_NE(surface.findText(test::Local("+1.00 V")), nullptr);
        w->mnu_ZoomFactor[6]->trigger();
        EXPECT_DOUBLE_EQ(s.ErrorPlotXMin, 10 - 4.8);
        EXPECT_EQ(DarkRedLines(surface), 3) << "the lower line is in range at 25 %";
        w->SetDrawingSurface(nullptr);
    });
    EXPECT_TRUE(ran);
}

TEST_F(ErrorPlotTest, DistributionByDegreesOfFreedom) {
    AnalysisState& s = state();
    struct Case {
        double df;
        const char* name;
        bool dfLine;
    };
    for (const Case c :
         {Case{0, "Normal", false}, Case{5000, "Normal", false}, Case{30, "Student's t", true}}) {
        s.ProcessEffectiveDf = c.df;
        test::RecordingSurface surface;
        bool ran = false;
        open([&](ErrorPlot* w) {
            ran = true;
            w->SetDrawingSurface(&surface);
            w->redrawCommand->trigger();
            w->SetDrawingSurface(nullptr);
        });
        ASSERT_TRUE(ran);
        EXPECT_NE(surface.findText(std::string("Distribution: ") + c.name), nullptr) << c.df;
        EXPECT_EQ(surface.findText("Degrees of Freedom: 30") != nullptr, c.dfLine) << c.df;
    }
}

TEST_F(ErrorPlotTest, BiasOptionAndTheChangedMark) {
    AnalysisState& s = state();
    s.MTEStandardUncertainty = 0.125;
    // No row included: the option is off limits, the bias is included, nothing changes.
    s.ErrorSourceTable[1][4] = "0";
    s.IncludeMTEBias = 0;
    bool ran = false;
    open([&](ErrorPlot* w) {
        ran = true;
        EXPECT_FALSE(w->mnu_InclMTEBias->isEnabled());
        EXPECT_EQ(w->mnu_InclMTEBias->text(), QStringLiteral("&Exclude MTE Bias Uncertainty"));
        EXPECT_EQ(s.IncludeMTEBias, -1);
    });
    EXPECT_TRUE(ran);
    EXPECT_FALSE(s.DataChanged);

    s.ErrorSourceTable[1][4] = "1";
    s.IncludeMTEBias = 0;
    for (int toggles : {1, 2}) {
        s.DataChanged = false;
        s.ProcessUncertainty = 0.25; // the last drawing recombined it
        ran = false;
        open([&](ErrorPlot* w) {
            ran = true;
            EXPECT_EQ(w->mnu_InclMTEBias->text(), QStringLiteral("&Include MTE Bias Uncertainty"));
            for (int i = 0; i < toggles; ++i) {
                w->mnu_InclMTEBias->trigger();
            }
            EXPECT_EQ(w->DrawCount(), 1 + toggles);
        });
        EXPECT_TRUE(ran);
        EXPECT_EQ(s.DataChanged, toggles == 1) << toggles;
        s.IncludeMTEBias = 0;
    }
}

TEST_F(ErrorPlotTest, OptionsFollowTheData) {
    AnalysisState& s = state();
    s.MTEStandardUncertainty = 0;
    s.ErrorPlotReference = "SU";
    s.SUPctInTol = 0; // the SU data fail the silent check
    bool ran = false;
    open([&](ErrorPlot* w) {
        ran = true;
        ui.messages.clear(); // the main window's own check of the SU data
        EXPECT_FALSE(w->mnu_MTEReference->isVisible());
        EXPECT_FALSE(w->mnu_InclMTEBias->isVisible());
        EXPECT_FALSE(w->mnu_Sep1->isVisible());
        EXPECT_FALSE(w->mnu_ComparePlot->isVisible());
        EXPECT_FALSE(w->mnu_SUReference->isEnabled());
        EXPECT_EQ(s.ErrorPlotReference, "Error");
        EXPECT_TRUE(w->mnu_TwoSigmaReference->isChecked());
        // No SU spread and no offsets.
        s.SUBiasStdDev = 0;
        s.SUUpperOffset = 0;
        s.SULowerOffset = 0;
        w->mnu_SUReference_Click();
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, "Subject parameter limits not available.");
        EXPECT_EQ(ui.messages[0].title, "Non-viable Option");
        EXPECT_EQ(ui.messages[0].style, msg::Exclamation);
        EXPECT_EQ(s.ErrorPlotReference, "Error");
    });
    EXPECT_TRUE(ran);
}

// From the SU window: Error Plot opens the error window on the right half above it; its Return
// gives the SU window its commands back, and the SU window redraws at its next paint.
TEST_F(ErrorPlotTest, OpenedFromTheSUWindow) {
    AnalysisState& s = state();
    bool ran = false;
    test::WhenDrawn<SUPlot>(&context, [&](SUPlot* su) {
        ASSERT_TRUE(su->mnu_ErrorPlot->isEnabled());
        test::WhenDrawn<ErrorPlot>(&context, [&](ErrorPlot* w) {
            ran = true;
            EXPECT_TRUE(s.ErrorPlotFromSUPlot && s.SUPlotOpen);
            EXPECT_FALSE(s.PlotShowsSU);
            EXPECT_FALSE(su->returnCommand->isEnabled());
            EXPECT_FALSE(su->mnu_ErrorPlot->isEnabled());
            EXPECT_EQ(w->frameGeometry().left(),
                      QGuiApplication::primaryScreen()->geometry().width() / 2);
            const int suDraws = su->DrawCount();
            w->Return();
            EXPECT_EQ(su->DrawCount(), suDraws) << "not pressed";
            EXPECT_FALSE(s.SUPlotPainted);
            EXPECT_TRUE(QTest::qWaitFor([&] { return su->DrawCount() > suDraws; }))
                << "redrawn at its next paint";
            EXPECT_EQ(su->DrawCount(), suDraws + 1) << "once";
        });
        su->mnu_ErrorPlot->trigger();
        EXPECT_FALSE(s.ErrorPlotFromSUPlot);
        EXPECT_TRUE(s.PlotShowsSU);
        for (QAction* a : {su->otherCommand, su->mnu_ErrorPlot, su->returnCommand,
                           su->optionsMenu->menuAction(), su->redrawCommand}) {
            EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
        }

        // Without a process uncertainty the drawing disables the command; reached anyway it
        // explains.
        s.ProcessUncertainty = 0;
        su->redrawCommand->trigger();
        EXPECT_FALSE(su->mnu_ErrorPlot->isEnabled());
        ui.messages.clear();
        su->mnu_ErrorPlot_Click();
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, "No data to plot.");
        EXPECT_EQ(ui.messages[0].title, "No Data Available");
        EXPECT_EQ(ui.messages[0].style, msg::Information);
        EXPECT_TRUE(s.PlotShowsSU);
    });
    ASSERT_TRUE(main->RunCommand(QStringLiteral("SUPlotScreenControl")));
    EXPECT_TRUE(ran);
}

} // namespace
} // namespace vx
