// What the plot window tests share: the analysis they start from, a fixture with the three
// distribution plot windows registered on the real main window, and a runner of steps once a
// window shown modally has drawn.
#pragma once

#include "engine/AnalysisState.h"
#include "mainwindow/ui/Veltrax.h"
#include "plots/ui/ErrorPlot.h"
#include "plots/ui/MTEPlot.h"
#include "plots/ui/SUPlot.h"

#include "KeptAnalysis.h"
#include "KeptMainWindowOptions.h"
#include "PlotAnalysis.h"
#include "TempEnvironment.h"
#include "WindowRecordingUi.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace vx::test {

template <class Window> Window* LoadedPlot();
template <> inline SUPlot* LoadedPlot<SUPlot>() {
    return SUPlotIfLoaded();
}
template <> inline MTEPlot* LoadedPlot<MTEPlot>() {
    return MTEPlotIfLoaded();
}
template <> inline ErrorPlot* LoadedPlot<ErrorPlot>() {
    return ErrorPlotIfLoaded();
}

// Runs the steps once the window is shown and has run its first paint (the queued one), then
// returns it when it is still open. Polls while the context lives.
template <class Window>
void WhenDrawn(QObject* context, const std::function<void(Window*)>& steps) {
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [context, steps, poll] {
        Window* w = LoadedPlot<Window>();
        if (!w || !w->isVisible() || w->DrawCount() == 0) {
            QTimer::singleShot(1, context, *poll);
            return;
        }
        steps(w);
        if (Window* still = LoadedPlot<Window>(); still == w && w->isVisible()) {
            w->Return();
        }
        *poll = nullptr;
    };
    QTimer::singleShot(0, context, *poll);
}

class PlotWindowFixture : public ::testing::Test {
    // First: put back after everything else has gone.
    KeptAnalysis keptAnalysis_;
    KeptMainWindowOptions keptOptions_;

protected:
    void SetUp() override {
        ui.qt().registerWindow(
            "SUPlot", [] { ShowSUPlot(); }, [] { UnloadSUPlot(); });
        ui.qt().registerWindow(
            "MTEPlot", [] { ShowMTEPlot(); }, [] { UnloadMTEPlot(); });
        ui.qt().registerWindow(
            "ErrorPlot", [] { ShowErrorPlot(); }, [] { UnloadErrorPlot(); });
        main = VeltraxInstance();
        if (!main->isVisible()) {
            main->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
        }
        state() = AnalysisState{};
        EnterPlotAnalysis(state());
    }

    // Call after changing the state in SetUp: the main window's commands follow it.
    void ready() {
        main->UpdateCommandStates();
        ui.messages.clear();
    }

    void TearDown() override {
        UnloadErrorPlot();
        UnloadMTEPlot();
        UnloadSUPlot();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    TempEnvironment env;
    WindowRecordingUi ui;
    Veltrax* main = nullptr;
    QObject context; // the pending polls end with the test
};

} // namespace vx::test
