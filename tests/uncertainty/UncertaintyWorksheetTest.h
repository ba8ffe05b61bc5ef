// The measurement process uncertainty worksheet opened as a user opens it: through the main
// window's Uncertainty command, on a new analysis of SU 10 V +-1 V at 95 % and MTE +-0.25 V at
// 95 %, with the scripted user-interface service over the real windows.
#pragma once

#include "uncertainty/ui/MTEError.h"

#include "engine/AnalysisState.h"
#include "mainwindow/ui/Veltrax.h"

#include "FreshMainWindow.h"
#include "LocalNumber.h"
#include "TempEnvironment.h"
#include "WindowRecordingUi.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace vx::test {

inline QString indexed(const char* name, int index) {
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

class UncertaintyWorksheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui.qt().registerWindow(
            "MTEError", [] { ShowMTEError(); }, [] { UnloadMTEError(); });
        w = VeltraxInstance();
        if (!w->isVisible()) {
            w->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        }
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        ASSERT_TRUE(NewAnalysisOverUnsaved(w));
        w->UpdateCommandStates();
        ASSERT_TRUE(w->CommandAvailable(QStringLiteral("mnu_Uncertainty")));
        // SU 10 V +-1 V at 95 %, MTE +-0.25 V at 95 %.
        enterMain(w->ModeBox, "10");
        enterMain(w->UpperLimitBox, "11");
        enterMain(w->LowerLimitBox, "9");
        enterMain(w->PctInTolBox, "95");
        enterMain(w->MTEFixedOffsetBox, "0.25");
        enterMain(w->MTEPctInTolBox, "95");
        state().MTEOffsetUnits = "V";
        ui.messages.clear();
        ui.fileDialogs.clear(); // a save offered by New when an earlier test left changes
        ui.windowsShown.clear();
    }
    void TearDown() override {
        UnloadMTEError();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void enterMain(QLineEdit* box, const char* typed) {
        box->setFocus(Qt::TabFocusReason);
        box->selectAll();
        QTest::keyClicks(box, Local(QLatin1String(typed)));
        QTest::mouseClick(w->ParameterIDBox, Qt::LeftButton);
    }

    // Opens the worksheet through the Uncertainty command and runs steps while it is up; a
    // worksheet the steps left open is cancelled.
    void inWorksheet(const std::function<void(MTEError&)>& steps) {
        bool ran = false;
        auto* poll = new QTimer;
        poll->setInterval(5);
        QObject::connect(poll, &QTimer::timeout, [&, poll] {
            if (!MTEErrorLoaded() || !MTEErrorInstance()->isVisible() ||
                MTEErrorInstance()->loading()) {
                return;
            }
            poll->stop();
            poll->deleteLater();
            m = MTEErrorInstance();
            m->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(m));
            EXPECT_TRUE(QTest::qWaitFor(
                [this] { return QGuiApplication::focusWindow() == m->windowHandle(); }));
            steps(*m);
            ran = true;
            if (MTEErrorLoaded()) {
                MTEErrorInstance()->mnu_Exit_Click(2);
            }
        });
        // The offscreen platform gives the focus back to no window when a worksheet closes; a
        // user's click on the main window activates it again.
        if (!w->isActiveWindow()) {
            w->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        }
        poll->start();
        ASSERT_TRUE(w->RunCommand(QStringLiteral("mnu_Uncertainty")));
        EXPECT_TRUE(ran);
        EXPECT_FALSE(MTEErrorLoaded());
    }

    template <class T> T* get(const QString& name) {
        T* control = m->findChild<T*>(name);
        EXPECT_NE(control, nullptr) << name.toStdString();
        return control;
    }
    QLineEdit* box(const char* name, int row) { return get<QLineEdit>(indexed(name, row)); }
    QLineEdit* box(const char* name) { return get<QLineEdit>(QLatin1String(name)); }
    QString caption(const char* name) { return get<QLabel>(QLatin1String(name))->text(); }

    // Types over a cell's text (a number in the program's separators); then Tab leaves it (or
    // Enter checks it in place).
    void type(QLineEdit* cell, const char* typed, Qt::Key end = Qt::Key_Tab) {
        QTest::mouseClick(cell, Qt::LeftButton);
        cell->selectAll();
        QTest::keyClicks(cell, Local(QLatin1String(typed)));
        QTest::keyClick(cell, end);
    }

    test::TempEnvironment env;
    test::WindowRecordingUi ui;
    Veltrax* w = nullptr;
    MTEError* m = nullptr;
};

} // namespace vx::test
