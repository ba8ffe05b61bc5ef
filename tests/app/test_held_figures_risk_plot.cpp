// The decision risk plot's held figures: a sweep that drops its first points moves From past them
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

// 10 V below 11 V at 95 %, measured to +-0.25 V at 95 %. SU % in-tolerance from 40 to 99.9
// (below a single-sided limit no SU distribution is 50 % or less in tolerance: 40 to 49.98 %
// dropped, From moved to 51.98 and shown as 52.0), Plot Graph twice.
const bool kRegistered = AddHeldFigureScenario(
    "GuardPlot: SU % in-tolerance 40 to 99.9, points dropped, plotted again", [] {
        AnalysisState& s = state();
        s = AnalysisState{};
        SetRunDefaults(s);
        s.SUMode = 10;
        s.SUUpperLimit = 11;
        s.SULowerLimit = 0;
        s.SUUpperOffset = 1;
        s.SULowerOffset = 0;
        s.ToleranceTwoSided = false;
        s.ToleranceSingleUpper = true;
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
        s.RiskPlotVariable = "SUPctInTol";
        GuardPlot* w = LoadWindowInstance<GuardPlot>();
        w->show();
        w->activateWindow();
        (void)QTest::qWaitForWindowActive(w);
        RunQueuedEvents();

        Type(w->LowerLimitBox, "40");
        Type(w->UpperLimitBox, "99.9");
        QTest::mouseClick(w->CmdPlotGraph, Qt::LeftButton);
        RunQueuedEvents();
        EXPECT_EQ(s.RiskPlotPointCount, 25); // the scenario ran as described
        std::vector<std::string> titles(6, "Subject Parameter % In-Tolerance");
        titles.emplace_back("Automatic Plot Modifications");
        EXPECT_EQ(ui.titles(), titles);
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
