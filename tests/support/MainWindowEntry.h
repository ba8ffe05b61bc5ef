// Typing into the main window as a user does, for tests that drive the real window.
#pragma once

#include "mainwindow/ui/Veltrax.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace vx::test {

// Tabs into a box, types over its text and clicks into the next field.
inline void EnterInMainWindow(Veltrax* w, QLineEdit* box, const QString& typed) {
    // The offscreen platform gives the focus back to no window when the progress window
    // hides; a user's click into the window (through the window manager) activates it.
    if (!w->isActiveWindow()) {
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }
    box->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(box, typed);
    QTest::mouseClick(w->ParameterIDBox, Qt::LeftButton);
}

} // namespace vx::test
