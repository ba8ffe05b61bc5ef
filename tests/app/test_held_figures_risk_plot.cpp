// The decision risk plot's held figures: a sweep that drops its first point moves From past it
// and shows it rounded; the next sweep starts from the value swept, never from the number the
// rounded text reads as.
#include "HeldFigures.h"
#include "LocalNumber.h"

#include "EventQueue.h"
#include "WindowRecordingUi.h"

#include "engine/AnalysisState.h"
#include "engine/ValidateAndPrepare.h"
#include "frame/core/Startup.h"
#include "frame/ui/WindowInstance.h"
#include "plots/ui/GuardPlot.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <string>
#include <vector>

namespace vx::test {
namespace {

void Type(QLineEdit* box, const char* text) {
    box->setFocus(Qt::TabFocusReason);
    box->selectAll();
    QTest::keyClicks(box, test::Local(QLatin1String(text)));
    QTest::keyClick(box, Qt::Key_Tab);
    RunQueuedEvents();
}

// 10 V within 9 and 11 V at 95 %, measured to +-0.25 V at 95 %. Guardband multipliers from
// 0.0001 (no acceptance region: dropped, From moved to 0.0500967 and shown as 0.05010) to 1.5,
// Plot Graph twice.
const bool kRegistered = AddHeldFigureScenario(
    "GuardPlot: guardbands 0.0001 to 1.5, a point dropped, plotted again", [] {
        AnalysisState& s = state();
        s = AnalysisState{};
        SetRunDefaults(s);
        s.SUMode = 10;
        s.SUUpperLimit = 11;
        s.SULowerLimit = 9;
        s.SUUpperOffset = s.SULowerOffset = 1;
        s.SUPctInTol = 95;
        s.MTENominal = 10;
        s.MTETotalErrorLimit = s.MTEFixedErrorLimit = 0.25;
        s.MTEUpperLimit = 10.25;
        s.MTELowerLimit = 9.75;
        s.MTEPctInTol = 95;
        s.InputsChanged = true;
        s.AnalysisScope = "Both";
        ValidateAndPrepare(s);
        WindowRecordingUi ui;
        s.RiskPlotVariable = "Guardbands";
        GuardPlot* w = LoadWindowInstance<GuardPlot>();
        w->show();
        w->activateWindow();
        (void)QTest::qWaitForWindowActive(w);
        RunQueuedEvents();

        Type(w->LowerLimitBox, "0.0001");
        Type(w->UpperLimitBox, "1.5");
        QTest::mouseClick(w->CmdPlotGraph, Qt::LeftButton);
        RunQueuedEvents();
        EXPECT_EQ(s.RiskPlotPointCount, 30); // the scenario ran as described
        EXPECT_EQ(ui.titles(), std::vector<std::string>{"Automatic Plot Modifications"});
        HeldFigures held;
        held["first sweep: points"] = s.RiskPlotPointCount;
        held["first sweep: first x"] = s.RiskPlotX[1];
        QTest::mouseClick(w->CmdPlotGraph, Qt::LeftButton);
        RunQueuedEvents();
        EXPECT_EQ(s.RiskPlotPointCount, 31);
        held["second sweep: points"] = s.RiskPlotPointCount;
        for (const int i : {1, 2, 16}) {
            const std::string point = "second sweep: point " + std::to_string(i);
            held[point + " x"] = s.RiskPlotX[static_cast<std::size_t>(i)];
            held[point + " FA"] = s.RiskPlotFalseAccept[static_cast<std::size_t>(i)];
            held[point + " FR"] = s.RiskPlotFalseReject[static_cast<std::size_t>(i)];
        }
        w->mnu_Exit_Click();
        RunQueuedEvents();
        return held;
    });

} // namespace
} // namespace vx::test
