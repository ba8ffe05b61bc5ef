// What the held-figures scenarios of the risk worksheets share: the program as it starts (the
// run defaults, a seed units database in the scenario's home, the main window shown over a new
// analysis), typing in the main window, and the worksheets shown and commanded as a user does.
#pragma once

#include "EventQueue.h"
#include "FreshMainWindow.h"
#include "HeldFigures.h"
#include "LocalNumber.h"
#include "MainWindowEntry.h"
#include "WindowRecordingUi.h"

#include "engine/AnalysisState.h"
#include "frame/core/Startup.h"
#include "frame/ui/Computing.h"
#include "frame/ui/SplashForm.h"
#include "mainwindow/ui/Veltrax.h"
#include "units/core/SeedUnits.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace vx::test {

// The program as it starts in the scenario's home: messages recorded and answered with their
// first button, the progress window registered, the main window shown over a new analysis.
class StartedProgram {
public:
    StartedProgram() {
        ui.qt().registerWindow(
            "Computing", [] { ShowComputing(); }, [] { UnloadComputing(); });
        AnalysisState& s = state();
        s = AnalysisState{};
        SetRunDefaults(s);
        s.HomeDirectory = QDir::homePath().toStdString();
        s.EqRatioBeep = false;
        s.EqRatioCompute = false;
        const std::string units = s.HomeDirectory + "/Measurement Units.db";
        std::string error;
        EXPECT_TRUE(WriteSeedUnitsDatabase(units, error)) << error;
        s.UnitsDatabasePath = units;
        SetScreenMetrics(s, CurrentScreenMetrics());
        main = FreshMainWindow();
        main->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(main));
        RunQueuedEvents();
    }
    ~StartedProgram() {
        delete VeltraxIfLoaded();
        RunQueuedEvents();
    }
    StartedProgram(const StartedProgram&) = delete;
    StartedProgram& operator=(const StartedProgram&) = delete;

    // Typed into a main window box and left by a click elsewhere.
    void enter(QLineEdit* box, const char* text) {
        EnterInMainWindow(main, box, QString::fromLatin1(text));
        RunQueuedEvents();
    }

    // The window made active, as a click into it makes it.
    static void activate(QWidget* w) {
        RunQueuedEvents();
        if (!w->isActiveWindow()) {
            w->activateWindow();
            (void)QTest::qWaitForWindowActive(w);
        }
        RunQueuedEvents();
    }

    // A value typed into a worksheet's box and the box left by Tab.
    static void type(QWidget* w, QLineEdit* box, const char* text) {
        activate(w);
        box->setFocus(Qt::TabFocusReason);
        box->selectAll();
        QTest::keyClicks(box, Local(QString::fromLatin1(text)));
        QTest::keyClick(box, Qt::Key_Tab);
        RunQueuedEvents();
    }

    // A command button pressed with the mouse.
    static void press(QWidget* w, QPushButton* button) {
        activate(w);
        QTest::mouseClick(button, Qt::LeftButton);
        RunQueuedEvents();
    }

    // A menu item of the window chosen.
    static void choose(QWidget* w, const char* item) {
        activate(w);
        auto* action = w->findChild<QAction*>(QLatin1String(item));
        EXPECT_TRUE(action && action->isEnabled()) << item;
        if (action) {
            action->trigger();
        }
        RunQueuedEvents();
    }

    void computeRisks() { press(main, main->ComputeResults); }

    WindowRecordingUi ui;
    Veltrax* main = nullptr;
};

} // namespace vx::test
