// The SU and MTE distribution plot windows on the offscreen platform, opened from the main
// window's commands: placement, the draw-once protocol, zoom, Copy Plot, the options, opening
// the MTE window from the SU window and its close box, captions, refusals and failures.
#include "files/core/AnalysisFile.h"

#include "LocalNumber.h"
#include "PlotWindowTestSupport.h"
#include "RecordingSurface.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

namespace vx {
namespace {

QRect Screen() {
    return QGuiApplication::primaryScreen()->geometry();
}

class PlotWindowTest : public test::PlotWindowFixture {
protected:
    void SetUp() override {
        PlotWindowFixture::SetUp();
        ready();
    }

    void openSU(const std::function<void(SUPlot*)>& steps) {
        test::WhenDrawn<SUPlot>(&context, steps);
        ASSERT_TRUE(main->RunCommand(QStringLiteral("SUPlotScreenControl")));
    }
    void openMTE(const std::function<void(MTEPlot*)>& steps) {
        test::WhenDrawn<MTEPlot>(&context, steps);
        ASSERT_TRUE(main->RunCommand(QStringLiteral("MTEPlotScreenControl")));
    }
};

TEST_F(PlotWindowTest, SUWindowDrawsOnceZoomsAndCopies) {
    AnalysisState& s = state();
    bool ran = false;
    openSU([&](SUPlot* w) {
        ran = true;
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Subject Parameter Bias Distribution"));
        EXPECT_EQ(s.SUPlotTitle, "Probability Density vs. Parameter Value");
        const QRect area = Screen();
        EXPECT_EQ(w->frameGeometry().left(), area.left());
        EXPECT_EQ(w->frameGeometry().width(), area.width() / 2);
        EXPECT_EQ(w->frameGeometry().height(), std::lround(0.95 * area.height()));
        EXPECT_EQ(w->pic_Plot->size(), w->pic_Plot->image().size()) << "fills the client area";
        // Paint events that only uncover the window draw nothing.
        w->pic_Plot->repaint();
        QCoreApplication::processEvents();
        EXPECT_EQ(w->DrawCount(), 1);
        EXPECT_TRUE(w->mnu_ZoomFactor[3]->isChecked());

        const double span = s.SUPlotXMax - s.SUPlotXMin;
        w->mnu_ZoomFactor[1]->trigger(); // "200%"
        EXPECT_EQ(s.SUPlotRangeFactor, 0.5);
        EXPECT_EQ(w->DrawCount(), 2);
        EXPECT_TRUE(w->mnu_ZoomFactor[1]->isChecked());
        EXPECT_FALSE(w->mnu_ZoomFactor[3]->isChecked());
        EXPECT_NEAR(s.SUPlotXMax - s.SUPlotXMin, 0.5 * span, 1e-12) << "recomputed";
        w->mnu_ZoomFactor[1]->trigger();
        EXPECT_EQ(w->DrawCount(), 2) << "the item in force changes nothing";
        EXPECT_TRUE(w->mnu_ZoomFactor[1]->isChecked());

        QGuiApplication::clipboard()->setText(QStringLiteral("old"));
        w->mnu_CopyPlot->trigger();
        EXPECT_EQ(QGuiApplication::clipboard()->image(), w->pic_Plot->image());
        EXPECT_FALSE(QGuiApplication::clipboard()->mimeData()->hasText());
        EXPECT_EQ(w->DrawCount(), 2) << "copying does not redraw";

        // The limits choice redraws at once.
        auto* tolerances = w->findChild<QAction*>(QStringLiteral("Cmd_ShowTolerances"));
        tolerances->trigger();
        EXPECT_FALSE(s.SUPlotShowLimits);
        EXPECT_EQ(w->DrawCount(), 3);
        EXPECT_TRUE(tolerances->isChecked());
        EXPECT_FALSE(w->Cmd_ShowOffsets->isChecked());
    });
    EXPECT_TRUE(ran);
    EXPECT_FALSE(s.SUPlotOpen || s.PlotShowsSU) << "Return clears the flags";
    EXPECT_TRUE(ui.messages.empty());

    // The next opening shows the choice and the zoom again.
    ran = false;
    openSU([&](SUPlot* w) {
        ran = true;
        EXPECT_TRUE(w->Cmd_ShowTolerances->isChecked());
        EXPECT_FALSE(w->Cmd_ShowOffsets->isChecked());
        EXPECT_TRUE(w->mnu_ZoomFactor[1]->isChecked());
        EXPECT_TRUE(w->mnu_ZoomFactor[0]->isEnabled());
    });
    EXPECT_TRUE(ran);
}

// Each limits option draws what it names, in the SU and the MTE window alike: "Show Tolerance
// &Limits" (a new analysis's choice) the limits' values under "Lower/Upper Limit", "Show
// &Tolerances" the offsets from the nominal under "Lower/Upper Tolerance" (SU 10 +- 1 V, MTE
// +- 0.25 V), each with the four decimals its mask holds, as the main window shows it.
TEST_F(PlotWindowTest, EachLimitsOptionDrawsWhatItNames) {
    struct Case {
        bool su;
        const char* lower;  // the limit's value, point-decimal
        const char* offset; // the lower offset, point-decimal
    };
    for (const Case& c : {Case{true, "9.0000", "-1.0000 V"}, Case{false, "9.7500", "-0.2500 V"}}) {
        test::RecordingSurface surface;
        const auto count = [&](const std::string& text) {
            const std::vector<std::string> texts = surface.textList();
            return std::count(texts.begin(), texts.end(), text);
        };
        bool ran = false;
        const auto steps = [&](ParameterPlotWindow* w) {
            ran = true;
            EXPECT_TRUE(w->Cmd_ShowOffsets->isChecked()) << "a new analysis's choice";
            w->SetDrawingSurface(&surface);
            w->Cmd_ShowOffsets->trigger();
            EXPECT_EQ(count("Limit"), 2) << c.su;
            EXPECT_EQ(count("Tolerance"), 0) << c.su;
            EXPECT_EQ(count(test::Local(c.lower)), 1) << c.su;
            EXPECT_EQ(count(test::Local(c.offset)), 0) << c.su;
            w->Cmd_ShowTolerances->trigger();
            EXPECT_EQ(count("Limit"), 0) << c.su;
            EXPECT_EQ(count("Tolerance"), 2) << c.su;
            EXPECT_EQ(count(test::Local(c.lower)), 0) << c.su;
            EXPECT_EQ(count(test::Local(c.offset)), 1) << c.su;
            w->Cmd_ShowOffsets->trigger();
            w->SetDrawingSurface(nullptr);
        };
        if (c.su) {
            openSU(steps);
        } else {
            openMTE(steps);
        }
        EXPECT_TRUE(ran) << c.su;
    }
}

TEST_F(PlotWindowTest, UniformSUDistributionCannotZoomIn) {
    AnalysisState& s = state();
    s.SUPctInTol = 100;
    s.WarnedPctInTol100 = true; // no question about 100 %
    bool ran = false;
    openSU([&](SUPlot* w) {
        ran = true;
        EXPECT_EQ(s.SUCurvePoints, 6);
        EXPECT_FALSE(w->mnu_ZoomFactor[0]->isEnabled());
        EXPECT_FALSE(w->mnu_ZoomFactor[1]->isEnabled());
        EXPECT_TRUE(w->mnu_ZoomFactor[2]->isEnabled());
    });
    EXPECT_TRUE(ran);
}

// From the SU window, MTE Plot opens the MTE window on the right half above it; the MTE
// window's close box acts as Return.
TEST_F(PlotWindowTest, MTEWindowOpenedFromTheSUWindowAndClosedByItsCloseBox) {
    AnalysisState& s = state();
    s.ProcessUncertainty = 0;
    bool ran = false;
    openSU([&](SUPlot* su) {
        ASSERT_TRUE(su->otherCommand->isEnabled());
        EXPECT_EQ(su->otherCommand->text(), QStringLiteral("&MTE Plot"));
        EXPECT_FALSE(su->mnu_ErrorPlot->isEnabled()) << "no process uncertainty";
        test::WhenDrawn<MTEPlot>(&context, [&](MTEPlot* mte) {
            ran = true;
            EXPECT_TRUE(s.SUPlotOpen && s.MTEPlotOpen && s.PlotShowsMTE);
            EXPECT_FALSE(s.PlotShowsSU);
            for (QAction* a : {su->otherCommand, su->mnu_ErrorPlot, su->returnCommand,
                               su->optionsMenu->menuAction(), su->redrawCommand}) {
                EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
            }
            EXPECT_EQ(mte->frameGeometry().left(), Screen().width() / 2);
            EXPECT_EQ(mte->otherCommand->text(), QStringLiteral("Re&draw SU Plot"));
            EXPECT_TRUE(mte->otherCommand->isEnabled());
            EXPECT_FALSE(mte->mnu_ErrorPlot->isEnabled());
            // Redraw SU Plot redraws the window beneath at once.
            const int suDraws = su->DrawCount();
            mte->otherCommand->trigger();
            EXPECT_EQ(su->DrawCount(), suDraws + 1);
            EXPECT_TRUE(s.PlotShowsMTE);
            const int drawsBefore = su->DrawCount();
            mte->close(); // the close box
            EXPECT_EQ(MTEPlotIfLoaded(), nullptr);
            EXPECT_EQ(su->DrawCount(), drawsBefore + 1) << "the SU window redraws as active";
        });
        su->otherCommand->trigger();
        EXPECT_TRUE(s.SUPlotOpen && s.PlotShowsSU);
        EXPECT_FALSE(s.MTEPlotOpen || s.PlotShowsMTE);
        EXPECT_TRUE(s.SUPlotPaintGuard);
        for (QAction* a : {su->otherCommand, su->returnCommand, su->optionsMenu->menuAction(),
                           su->redrawCommand}) {
            EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
        }
        EXPECT_FALSE(su->mnu_ErrorPlot->isEnabled()) << "no process uncertainty";
    });
    EXPECT_TRUE(ran);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(PlotWindowTest, MTEWindowCaptionsAndOptions) {
    AnalysisState& s = state();
    s.MTESpecMode = 1;
    bool ran = false;
    openMTE([&](MTEPlot* w) {
        ran = true;
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Measuring Parameter Bias Distribution"));
        EXPECT_EQ(s.MTEPlotTitle, "Probability Density vs. MTE Bias");
        EXPECT_EQ(w->Cmd_ShowTolerances->text(), QStringLiteral("Show Error &Boundaries"));
        EXPECT_EQ(w->Cmd_ShowOffsets->text(), QString::fromUtf8("Show \u00B1 Error &Limits"));
        EXPECT_EQ(w->mnu_UseMTETols->text(), QStringLiteral("Use MTE &Expanded Uncertainty"));
        EXPECT_EQ(w->mnu_UseSUTols->text(), QStringLiteral("Use &Subject Parameter Tolerances"));
        EXPECT_EQ(w->frameGeometry().left(), Screen().left()) << "left half when alone";

        const int draws = w->DrawCount();
        w->CmdIncludeUncertainty->trigger();
        EXPECT_TRUE(s.MTEPlotIncludeProcess);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Total Measurement Error Distribution"));
        EXPECT_EQ(s.MTEPlotTitle, "Probability Density vs. Measurement Error");
        EXPECT_EQ(w->CmdIncludeUncertainty->text(), QStringLiteral("&Exclude Process Uncertainty"));
        w->CmdIncludeUncertainty->trigger();
        EXPECT_EQ(w->windowTitle(), QStringLiteral("MTE Bias Error Distribution"));
        EXPECT_EQ(s.MTEPlotTitle, "Probability Density vs. MTE Bias");
        EXPECT_EQ(w->DrawCount(), draws + 2);

        // Without SU spread and offsets the SU limits cannot be used.
        s.SUBiasStdDev = 0;
        s.SUUpperOffset = 0;
        s.SULowerOffset = 0;
        w->mnu_UseSUTols->trigger();
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, "Subject parameter limits not available.");
        EXPECT_EQ(ui.messages[0].title, "Non-viable Option");
        EXPECT_EQ(ui.messages[0].style, msg::Exclamation);
        EXPECT_FALSE(s.MTEPlotUseSUTols);
        EXPECT_FALSE(w->mnu_UseSUTols->isChecked());
        EXPECT_TRUE(w->mnu_UseMTETols->isChecked());
        EXPECT_EQ(w->DrawCount(), draws + 2);
    });
    EXPECT_TRUE(ran);

    // Opened with the process uncertainty included: Load's texts.
    ran = false;
    s.MTEPlotIncludeProcess = true;
    openMTE([&](MTEPlot* w) {
        ran = true;
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Total Measurement Error Distribution"));
        EXPECT_EQ(s.MTEPlotTitle, "Probability Density vs. Measured Value");
    });
    EXPECT_TRUE(ran);
}

// Referred to the SU tolerances, the MTE plot spans the SU distribution's reach whatever the
// analysis held before: four SU standard deviations about the nominal 10 V, here
// 4 x 1 / 3.290527 (limits +-1 V at 99.9 % in-tolerance, normal), at the first opening of a
// fresh analysis (no SU spread computed yet) and again after the SU plot has computed it.
TEST_F(PlotWindowTest, MTEPlotOnSUTolerancesShowsOneRangeAtEveryOpening) {
    AnalysisState& s = state();
    s.SUPctInTol = 99.9;
    s.MTEPlotUseSUTols = true;
    s.SUBiasStdDev = 0;
    const double reach = 4 / 3.290527;
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        bool ran = false;
        openMTE([&](MTEPlot*) {
            ran = true;
            EXPECT_NEAR(s.MTEPlotXMin, 10 - reach, 1e-5);
            EXPECT_NEAR(s.MTEPlotXMax, 10 + reach, 1e-5);
        });
        EXPECT_TRUE(ran);
        openSU([](SUPlot*) {});
    }
}

// A distribution the renderer does not know: its message, the zoom back to 100 % and the
// window returned.
TEST_F(PlotWindowTest, UnknownSUDistributionReturnsTheWindow) {
    AnalysisState& s = state();
    s.SUPlotRangeFactor = 0.5;
    bool ran = false;
    openSU([&](SUPlot* w) {
        ran = true;
        s.SUDistribution = "Triangular";
        w->redrawCommand->trigger();
        ASSERT_FALSE(ui.messages.empty());
        EXPECT_EQ(ui.messages.back().text, "Unknown Distribution type: Triangular");
        EXPECT_EQ(s.SUPlotRangeFactor, 1.0);
        EXPECT_TRUE(w->isVisible()) << "the Return is queued";
        EXPECT_TRUE(QTest::qWaitFor([] { return SUPlotIfLoaded() == nullptr; }));
    });
    EXPECT_TRUE(ran);
    EXPECT_FALSE(s.SUPlotOpen);
}

// Rounded with the MTE limit's mask, SU offsets of 0.05 would read "+0.1"; each is rounded
// with its own limit's mask.
TEST_F(PlotWindowTest, SULimitsOnTheMTEPlotKeepTheirOwnDecimals) {
    AnalysisState& s = state();
    s.SUUpperOffset = s.SULowerOffset = 0.05;
    s.SUUpperLimit = 10.05;
    s.SULowerLimit = 9.95;
    s.SUPctInTol = 95;
    s.MTETotalErrorLimit = s.MTEFixedErrorLimit = 0.0125;
    s.MTEUpperLimit = 10.0125;
    s.MTELowerLimit = 9.9875;
    s.MTETotalFormat = "#,##0.0";
    s.UpperLimitFormat = s.LowerLimitFormat = "#,##0.00";
    s.MTEPlotUseSUTols = true;
    s.MTEPlotShowLimits = false; // "Show Tolerances": the offsets
    test::RecordingSurface surface;
    bool ran = false;
    openMTE([&](MTEPlot* w) {
        ran = true;
        w->SetDrawingSurface(&surface);
        w->redrawCommand->trigger();
        EXPECT_NE(surface.findText(test::Local("+0.05 V")), nullptr);
        EXPECT_NE(surface.findText(test::Local("-0.05 V")), nullptr);
        EXPECT_EQ(surface.findText(test::Local("+0.1 V")), nullptr);
        w->SetDrawingSurface(nullptr);
    });
    EXPECT_TRUE(ran);
}

// The SU window's tolerance source: the item that holds is ticked at every opening, and "Use
// MTE Tolerances" marks the MTE limits (10 +- 0.25 V) about the SU mode in the SU window's
// units, where the SU tolerances (10 +- 1 V, held with four decimals) were marked; "Use Subject
// Parameter Tolerances" marks those again.
TEST_F(PlotWindowTest, SUWindowMarksTheToleranceSourceItNames) {
    AnalysisState& s = state();
    s.MTETotalFormat = "#,##0.00";
    s.SUPlotShowLimits = false; // "Show Tolerances": the offsets
    test::RecordingSurface surface;
    // The dark red limit lines drawn (the centre's aside), at their places in the plot range.
    const auto limitLines = [&] {
        std::vector<double> at;
        for (const test::SurfaceLine& l : surface.lines) {
            if (l.color == 0x000080 && std::fabs(l.x1 - s.SUCurveMarks[3]) > 1e-6) {
                at.push_back(s.SUPlotXMin + l.x1 * (s.SUPlotXMax - s.SUPlotXMin));
            }
        }
        return at;
    };
    bool ran = false;
    openSU([&](SUPlot* w) {
        ran = true;
        EXPECT_TRUE(w->mnu_SUPlotTolOption[0]->isChecked()) << "a new analysis's source";
        EXPECT_FALSE(w->mnu_SUPlotTolOption[1]->isChecked());
        w->SetDrawingSurface(&surface);
        w->mnu_SUPlotTolOption[1]->trigger();
        EXPECT_TRUE(s.SUPlotUseMTETols);
        EXPECT_TRUE(w->mnu_SUPlotTolOption[1]->isChecked());
        EXPECT_FALSE(w->mnu_SUPlotTolOption[0]->isChecked());
        EXPECT_NE(surface.findText(test::Local("+0.25 V")), nullptr);
        EXPECT_NE(surface.findText(test::Local("-0.25 V")), nullptr);
        EXPECT_EQ(surface.findText(test::Local("+1.0000 V")), nullptr);
        const std::vector<double> mte = limitLines();
        ASSERT_EQ(mte.size(), 2U);
        EXPECT_NEAR(mte[0], 9.75, 1e-5);
        EXPECT_NEAR(mte[1], 10.25, 1e-5);

        w->mnu_SUPlotTolOption[0]->trigger();
        EXPECT_FALSE(s.SUPlotUseMTETols);
        EXPECT_NE(surface.findText(test::Local("+1.0000 V")), nullptr);
        const std::vector<double> su = limitLines();
        ASSERT_EQ(su.size(), 2U);
        EXPECT_NEAR(su[0], 9, 1e-5);
        EXPECT_NEAR(su[1], 11, 1e-5);
        w->mnu_SUPlotTolOption[1]->trigger();
        w->SetDrawingSurface(nullptr);
    });
    EXPECT_TRUE(ran);
    ran = false;
    openSU([&](SUPlot* w) {
        ran = true;
        EXPECT_TRUE(w->mnu_SUPlotTolOption[1]->isChecked()) << "held at the next opening";
        EXPECT_FALSE(w->mnu_SUPlotTolOption[0]->isChecked());
        w->SetDrawingSurface(&surface);
        w->redrawCommand->trigger();
        EXPECT_NE(surface.findText(test::Local("+0.25 V")), nullptr);
        w->SetDrawingSurface(nullptr);
    });
    EXPECT_TRUE(ran);
    // Held across a reopening of the analysis: saved, read back, opened.
    const QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("tolerance source.vxa")).toStdString();
    SaveAnalysisFile(s, path);
    ASSERT_FALSE(s.OperationFailed);
    std::optional<ReadAnalysis> read = ReadAnalysisFile(AnalysisState{}, path);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->analysis.SUPlotUseMTETols);
    ShowReadAnalysis(s, std::move(*read));
    ready();
    ran = false;
    openSU([&](SUPlot* w) {
        ran = true;
        EXPECT_TRUE(w->mnu_SUPlotTolOption[1]->isChecked()) << "held across the reopening";
        w->SetDrawingSurface(&surface);
        w->redrawCommand->trigger();
        EXPECT_NE(surface.findText(test::Local("-0.25 V")), nullptr);
        w->mnu_SUPlotTolOption[0]->trigger();
        w->SetDrawingSurface(nullptr);
    });
    EXPECT_TRUE(ran);
    SaveAnalysisFile(s, path);
    read = ReadAnalysisFile(AnalysisState{}, path);
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->analysis.SUPlotUseMTETols) << "the SU tolerances held as well";
    // Without MTE data there are no MTE limits: the item is off and the SU tolerances hold.
    s.MTETotalErrorLimit = s.MTEFixedErrorLimit = 0;
    ready();
    ran = false;
    openSU([&](SUPlot* w) {
        ran = true;
        EXPECT_FALSE(w->mnu_SUPlotTolOption[1]->isEnabled());
        EXPECT_TRUE(w->mnu_SUPlotTolOption[0]->isChecked());
        EXPECT_FALSE(s.SUPlotUseMTETols);
    });
    EXPECT_TRUE(ran);
}

} // namespace
} // namespace vx
