// Typing into the main window as a user does, for tests that drive the real window.
#pragma once

#include "mainwindow/ui/Veltrax.h"

#include "LocalNumber.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace vx::test {

// Tabs into a box, types over its text (a number in the program's separators: Local) and clicks
// into the next field.
inline void EnterInMainWindow(Veltrax* w, QLineEdit* box, const QString& typed) {
    // The offscreen platform gives the focus back to no window when the progress window
    // hides; a user's click into the window (through the window manager) activates it.
    if (!w->isActiveWindow()) {
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }
    box->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(box, Local(typed));
    QTest::mouseClick(w->ParameterIDBox, Qt::LeftButton);
}

// The analysis most main-window tests start from, typed box by box: a two-sided tolerance
// (both limits open to entry, whatever an earlier test left chosen), a nominal of 10 within 9
// and 11 at 95 % in-tolerance, measured with a fixed limit of 0.25 at 95 %.
inline void EnterTenWithinOneAnalysis(Veltrax* w) {
    w->TwoSideOption->setChecked(true);
    w->TwoSideOptionClick();
    EnterInMainWindow(w, w->ModeBox, QStringLiteral("10"));
    EnterInMainWindow(w, w->UpperLimitBox, QStringLiteral("11"));
    EnterInMainWindow(w, w->LowerLimitBox, QStringLiteral("9"));
    EnterInMainWindow(w, w->PctInTolBox, QStringLiteral("95"));
    EnterInMainWindow(w, w->MTEFixedOffsetBox, QStringLiteral("0.25"));
    EnterInMainWindow(w, w->MTEPctInTolBox, QStringLiteral("95"));
}

} // namespace vx::test
