// The windows of the table (EveryWindow.h) opened as the program opens them, for the sweeps over
// every window: the distribution plots and the decision risk plot through the main window's
// commands (which prepare what they draw), the others by their loaders; the windows a command
// shows modally shown here without waiting, so that the sweep goes on in them.
#pragma once

#include "EveryWindow.h"

#include "EventQueue.h"
#include "LocalNumber.h"
#include "ModalMessageUi.h"

#include "frame/ui/Computing.h"
#include "frame/ui/QtUiService.h"
#include "mainwindow/ui/Veltrax.h"
#include "offsets/ui/OffsetCalc.h"
#include "plots/ui/GuardPlot.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <string>

namespace vx::test {

// The main window's command that opens the window as the program does, or nullptr.
inline const char* OpeningCommand(const std::string& window) {
    return window == "SUPlot"      ? "SUPlotScreenControl"
           : window == "MTEPlot"   ? "MTEPlotScreenControl"
           : window == "ErrorPlot" ? "mnu_Plots_ProcessError"
           : window == "GuardPlot" ? "mnu_Plot_Risk(1)"
                                   : nullptr;
}

// Registers the windows the main window's and the worksheets' commands show (the plots, the
// progress window of COMPUTE RISKS, the tolerance offset worksheet, the bias reference, the data
// entry and correlation worksheets), each shown without waiting.
inline void RegisterOpenedWindows(QtUiService& qt) {
    for (const WindowRow& row : EveryWindow()) {
        const std::string name = row.name;
        if (OpeningCommand(name) || name == "OffsetCalc" || name == "BiasCalcOption" ||
            name == "DataEntryWorksheet" || name == "CorrelationList") {
            qt.registerWindow(
                name, [load = row.load] { load()->show(); }, row.unload);
        }
    }
    qt.registerWindow(
        "Computing", [] { ShowComputing(); }, [] { UnloadComputing(); });
}

// The analysis every window is swept over: the table's example with a process uncertainty
// included, guardband multipliers of 0.8 (not yet included) and every report section asked for,
// so that the options that act on those have something to act on.
inline void PrepareSweep(AnalysisState& s) {
    // The "Data Acquisition" row of the uncertainty worksheet: 0.05 V, included.
    s.ErrorSourceTable[3][3] = Local("0.05");
    s.ErrorSourceTable[3][4] = "1";
    s.ProcessUncertainty = 0.05;
    s.IncludeProcessUncertainty = 1;
    s.UpperGuardbandMultiplier = s.LowerGuardbandMultiplier = 0.8;
    s.UpperGuardbandFormat = s.LowerGuardbandFormat = "0.0";
    s.IncludeRiskReport = s.IncludeParameterPlots = true;
    s.IncludeErrorPlot = true;
}

// Types a number (a point text, typed in the run's separators) into a box of the window and
// leaves it with Tab.
inline void TypeInto(QWidget* w, QLineEdit* box, const char* text) {
    BackTo(w);
    box->setFocus(Qt::TabFocusReason);
    box->selectAll();
    QTest::keyClicks(box, Local(QString::fromLatin1(text)));
    QTest::keyClick(box, Qt::Key_Tab);
    RunQueuedEvents();
}

// The decision risk plot's curve over the SU % in-tolerance from 60 to 99 %.
inline void DrawRiskCurve(QWidget* w) {
    auto* plot = static_cast<GuardPlot*>(w);
    TypeInto(w, plot->LowerLimitBox, "60");
    TypeInto(w, plot->UpperLimitBox, "99");
    plot->CmdPlotGraph->click();
    RunQueuedEvents();
}

// The window (not the main one) opened over the analysis as it stands, as the program opens it,
// and shown: nullptr when it does not open.
inline QWidget* OpenAsTheProgramDoes(const WindowRow& row, Veltrax* main) {
    row.unload();
    RunQueuedEvents();
    QWidget* w = nullptr;
    if (const char* command = OpeningCommand(row.name)) {
        BackTo(main);
        main->RunCommand(QLatin1String(command));
        RunQueuedEvents();
        w = row.load();
    } else {
        w = row.load();
        w->show();
    }
    if (!w || !w->isVisible() || !QTest::qWaitForWindowExposed(w)) {
        return nullptr;
    }
    RunQueuedEvents();
    BackTo(w);
    return w;
}

} // namespace vx::test
