// The worksheet windows' test fixture: the real main window, the progress window and both
// worksheets registered by name on a recording UI, and the normal two-sided example analysis.
#pragma once

#include "engine/AnalysisState.h"
#include "engine/ChangeDetection.h"
#include "files/core/AnalysisFile.h"
#include "files/core/TextFile.h"
#include "frame/ui/Computing.h"
#include "mainwindow/ui/Veltrax.h"
#include "worksheets/ui/GuardbandAnalysis.h"
#include "worksheets/ui/ObservedPctWorksheet.h"

#include "KeptAnalysis.h"
#include "KeptMainWindowOptions.h"
#include "TempEnvironment.h"
#include "WindowRecordingUi.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace vx::test {

// 10 +-1.959964 at 95 % in tolerance (SU standard deviation 1), the MTE +-0.489991 at 95 %
// (test uncertainty 0.25, 4 : 1); no equivalent ratio search, no beep.
inline constexpr double kExampleT = 1.959964;
inline constexpr double kExampleMTELimit = 0.489991;

inline void EnterExample(AnalysisState& s, double pctInTol = 95) {
    s.SUMode = 10;
    s.SUUpperLimit = 10 + kExampleT;
    s.SULowerLimit = 10 - kExampleT;
    s.SUUpperOffset = s.SULowerOffset = kExampleT;
    s.SUPctInTol = pctInTol;
    s.MTENominal = 10;
    s.MTEUpperLimit = 10 + kExampleMTELimit;
    s.MTELowerLimit = 10 - kExampleMTELimit;
    s.MTETotalErrorLimit = s.MTEFixedErrorLimit = kExampleMTELimit;
    s.MTEPctInTol = 95;
    s.EqRatioBeep = false;
    s.EqRatioCompute = false;
    s.InputsChanged = true;
}

// The bytes of the analysis file the state saves as (saved from a copy, which the save marks).
inline QByteArray SavedAnalysisBytes(const AnalysisState& s, const QString& path) {
    AnalysisState copy = s;
    SaveAnalysisFile(copy, path.toStdString());
    return ReadFileBytes(path, 1 << 22).value_or(QByteArray());
}

class WorksheetWindowTest : public ::testing::Test {
    // First: put back after everything else has gone.
    KeptAnalysis keptAnalysis_;
    KeptMainWindowOptions keptOptions_;

protected:
    void SetUp() override {
        ui.qt().registerWindow(
            "Computing", [] { ShowComputing(); }, [] { UnloadComputing(); });
        ui.qt().registerWindow(
            "GuardbandAnalysis", [] { ShowGuardbandAnalysis(); },
            [] { UnloadGuardbandAnalysis(); });
        ui.qt().registerWindow(
            "ObservedPctWorksheet", [] { ShowObservedPctWorksheet(); },
            [] { UnloadObservedPctWorksheet(); });
        main = VeltraxInstance();
        if (!main->isVisible()) {
            main->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
        }
        // What earlier tests left queued (a closed window's main window activation, which
        // refreshes it from the analysis state) runs now, before this fixture's analysis.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        // The tolerance options as the program's New leaves them (two-sided, neither
        // "Symmetric Tolerances" nor "Enter Physical Limit?" ticked, so that both limit boxes
        // take entries): a tick an earlier test left would keep the lower box disabled and
        // following the upper one. Their handlers act on a new analysis, then the fixture's own.
        state() = AnalysisState{};
        main->TwoSideOption->setChecked(true);
        main->chk_Symmetric->setChecked(false);
        main->PhysLimitRequired->setChecked(false);
        main->chk_IncludeGuardbands->setChecked(false);
        state() = AnalysisState{};
        // The commands as this fixture's windows make them: an earlier test's fixture without
        // the progress window left COMPUTE RISKS and the commands that need it disabled.
        main->UpdateCommandStates();
    }

    void TearDown() override {
        UnloadObservedPctWorksheet();
        UnloadGuardbandAnalysis();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // COMPUTE RISKS pressed as the user presses it; the test goes on only when the risks it
    // then shows were computed for the entries as they stand (a disabled button, a failed
    // validation or run computes nothing).
    void computeInMainWindow() {
        ASSERT_TRUE(main->ComputeResults->isEnabled()) << "COMPUTE RISKS is disabled";
        AnalysisState& s = state();
        s.FalseRejectRisk = -1; // no risk: only a computation writes one
        main->ComputeResults->click();
        ASSERT_FALSE(s.OperationFailed);
        ASSERT_GE(s.FalseRejectRisk, 0) << "COMPUTE RISKS computed nothing";
        ASSERT_TRUE(RisksMatchEntries(s));
    }

    // The window loaded from the state and shown (not modally), active; messages cleared.
    template <class Window> Window* openWindow(Window* w) {
        w->show();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        ui.messages.clear();
        ui.windowsShown.clear();
        return w;
    }

    TempEnvironment env;
    WindowRecordingUi ui;
    Veltrax* main = nullptr;
};

} // namespace vx::test
