// Pressing a key where a user's key goes: to the open drop-down menu, else to the focus.
#pragma once

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace vx::test {

// Alt with the key unless other modifiers are given.
inline void PressKeyInFront(Qt::Key key, Qt::KeyboardModifiers mods = Qt::AltModifier) {
    QWidget* to = QApplication::activePopupWidget();
    to = to ? to : QApplication::focusWidget();
    ASSERT_NE(to, nullptr);
    QTest::keyClick(to, key, mods);
}

} // namespace vx::test
