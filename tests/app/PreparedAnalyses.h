// The analyses the sweeps over every window prepare as a user prepares them (a tolerance in
// ppm, one given as a % of reading, °F on a nominal in °C, a lognormal SU, guardbands solved in
// the guardband worksheet, an uncertainty budget with a correlation, a reliability model fitted
// and used, ...), and the steps they are prepared with: a list's entry chosen, a button pressed,
// a menu item triggered, the SU and MTE typed into the main window, the tolerance offset
// worksheet used and accepted.
#pragma once

#include "EveryWindowFixture.h"
#include "OpenedWindows.h"

#include "EventQueue.h"
#include "MainWindowEntry.h"

#include "engine/AnalysisState.h"
#include "frame/ui/WindowInstance.h"
#include "mainwindow/ui/Veltrax.h"
#include "offsets/ui/OffsetCalc.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QString>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

namespace vx::test {

// A list's entry chosen by its text, and the list left.
inline void Choose(QWidget* w, QComboBox* list, const char* text) {
    BackTo(w);
    list->setFocus(Qt::TabFocusReason);
    list->setCurrentIndex(list->findText(QString::fromUtf8(text)));
    QTest::keyClick(list, Qt::Key_Tab);
    RunQueuedEvents();
}

inline void Press(QWidget* w, QAbstractButton* button) {
    BackTo(w);
    button->click();
    RunQueuedEvents();
}

inline void Trigger(QWidget* w, const char* item) {
    BackTo(w);
    EXPECT_TRUE(TriggerMenuItem(w, item)) << item;
    RunQueuedEvents();
}

// The SU and the MTE typed into the main window: two-sided, nominal, limits, % in-tolerance, the
// MTE's limit and % in-tolerance.
inline void EnterInMain(Veltrax* main, const char* nominal, const char* upper, const char* lower,
                        const char* mteLimit) {
    BackTo(main);
    main->TwoSideOption->click();
    EnterInMainWindow(main, main->ModeBox, QLatin1String(nominal));
    EnterInMainWindow(main, main->UpperLimitBox, QLatin1String(upper));
    EnterInMainWindow(main, main->LowerLimitBox, QLatin1String(lower));
    EnterInMainWindow(main, main->PctInTolBox, QStringLiteral("95"));
    EnterInMainWindow(main, main->MTEFixedOffsetBox, QLatin1String(mteLimit));
    EnterInMainWindow(main, main->MTEPctInTolBox, QStringLiteral("95"));
    RunQueuedEvents();
}

// COMPUTE RISKS pressed. The button's state is brought up to date first: the progress window
// it shows is registered after the fixture made the main window, and a press on a button left
// disabled would compute nothing.
inline void ComputeRisks(Veltrax* main) {
    main->UpdateCommandStates();
    ASSERT_TRUE(main->ComputeResults->isEnabled());
    Press(main, main->ComputeResults);
}

// The tolerance offset worksheet opened from the main window, the steps taken there, OK.
inline void InOffsetWorksheet(Veltrax* main, const std::function<void(OffsetCalc*)>& steps) {
    BackTo(main);
    ASSERT_TRUE(main->RunCommand(QStringLiteral("mnu_ToleranceLimits")));
    RunQueuedEvents();
    OffsetCalc* o = WindowInstance<OffsetCalc>();
    ASSERT_NE(o, nullptr);
    BackTo(o);
    steps(o);
    BackTo(o);
    o->mnu_OK_Click();
    RunQueuedEvents();
}

// The measurement area and the nominal's units, as the worksheet's lists choose them.
inline void AreaAndUnits(AnalysisState& s, const char* area, const char* units) {
    s.MeasurementArea = area;
    s.ModeUnits = s.SUOffsetUnits = s.MTEOffsetUnits = units;
}

struct PreparedAnalysis {
    const char* name;
    std::function<void(Veltrax*)> prepare; // over a new analysis in the main window
};

inline void PrintTo(const PreparedAnalysis& analysis, std::ostream* out) {
    *out << analysis.name;
}

// The analyses of the figures sweep (test_every_window_figures.cpp), for the sweeps that go over
// the same analyses.
std::vector<PreparedAnalysis> FiguresSweepAnalyses();

} // namespace vx::test
