// Using the help viewer as a user does, through the window system's input, which a window held by
// a modal window of the program does not get: the viewer comes to the front and takes the keys,
// Page Down scrolls its page, a click on Contents shows the contents at its top, and its close box
// closes it.
#pragma once

#include "EventQueue.h"

#include "frame/ui/HelpWindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>

#include <gtest/gtest.h>

#include <string>

namespace vx::test {

// Uses and closes the viewer of the help file, which a help command has just brought to the front
// or, `behind`, which the user brings to the front (as a click on its frame does); the failures
// name `where`.
inline void UseAndCloseHelpViewer(const std::string& helpFile, const std::string& where,
                                  bool behind = false) {
    HelpWindow* viewer = HelpViewer(helpFile);
    ASSERT_NE(viewer, nullptr) << where;
    ASSERT_TRUE(viewer->isVisible()) << where;
    if (behind) {
        viewer->activateWindow();
    }
    EXPECT_TRUE(QTest::qWaitForWindowActive(viewer, 1000)) << where << ": not in front";
    auto* browser = viewer->findChild<QTextBrowser*>(QStringLiteral("txt_Topic"));
    auto* contents = viewer->findChild<QPushButton*>(QStringLiteral("cmd_Contents"));
    ASSERT_TRUE(browser && contents) << where;
    viewer->resize(320, 180); // the page longer than the window
    RunQueuedEvents();
    QScrollBar* bar = browser->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << where;
    bar->setValue(0);

    QWindow* window = viewer->windowHandle();
    QTest::keyClick(window, Qt::Key_PageDown);
    EXPECT_GT(bar->value(), 0) << where << ": Page Down did not reach the page";
    QTest::mouseClick(window, Qt::LeftButton, {},
                      contents->mapTo(viewer, contents->rect().center()));
    RunQueuedEvents();
    EXPECT_TRUE(viewer->currentPage().toString().endsWith(QStringLiteral("contents.html")))
        << where << ": the click on Contents did not reach the viewer";
    EXPECT_EQ(bar->value(), 0) << where;

    QCloseEvent closeBox;
    QSpontaneKeyEvent::setSpontaneous(&closeBox);
    QCoreApplication::instance()->notify(window, &closeBox); // as the window system sends it
    RunQueuedEvents();
    EXPECT_EQ(HelpViewer(helpFile), nullptr) << where << ": the viewer did not close";
}

} // namespace vx::test
