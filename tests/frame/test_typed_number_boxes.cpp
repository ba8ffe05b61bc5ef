// The one refusal of a typed number and the entry into a box however the focus came, on real
// boxes under the offscreen platform.
#include "frame/ui/EditCommands.h"
#include "frame/ui/EntryFilter.h"
#include "frame/ui/TypedNumberBoxes.h"

#include "LocalNumber.h"
#include "RecordingUi.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QString>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>

#include <gtest/gtest.h>

namespace vx {
namespace {

// Only the user's typing is read: a text the program wrote is never refused, whatever it holds,
// and a refused text puts back the text from the entry, which then counts as untouched.
TEST(TypedNumberRefused, ReadsOnlyTheUsersTyping) {
    test::RecordingUi ui;
    QLineEdit box;
    struct Row {
        const char* text;
        bool typed;
        bool refused;
    };
    const Row rows[] = {
        // The program's own texts: infinite degrees of freedom, with units, empty, refused ones.
        {"\xE2\x88\x9E", false, false},
        {"> 5000", false, false},
        {"0.4900 V", false, false},
        {"", false, false},
        {"abc", false, false},
        // The user's typing.
        {"12.5 mV", true, false},
        {"-1.5E-3", true, false},
        {"", true, false},
        {"abc", true, true},
        {"1.2.3", true, true},
        {"\xE2\x88\x9E", true, true},
    };
    // The rows' texts in the run's separators ("1.2.3" is no number in any).
    const QString atEntry = test::Local(QStringLiteral("0.25"));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const QString text = test::Local(QString::fromUtf8(row.text));
        ui.messages.clear();
        box.setText(atEntry);
        if (row.typed) {
            box.selectAll();
            box.del();
            box.insert(text);
        } else {
            box.setText(text);
        }
        EXPECT_EQ(TypedNumberRefused(&box, atEntry, "Title"), row.refused);
        if (row.refused) {
            ASSERT_EQ(ui.messages.size(), 1u);
            EXPECT_EQ(ui.messages[0].text, text.toStdString() + " is not a valid number.");
            EXPECT_EQ(ui.messages[0].title, "Title");
            EXPECT_EQ(ui.messages[0].style, msg::Exclamation);
            EXPECT_EQ(box.text(), atEntry);
            EXPECT_FALSE(TypedByUser(&box)) << "the text put back is the program's";
        } else {
            EXPECT_TRUE(ui.messages.empty());
            EXPECT_EQ(box.text(), text);
        }
    }
}

// What an edit command leaves in a box is read as typing is when it is not the box's text from
// the entry: a mistyped number that Undo takes back (also after Undo has emptied the box's
// history, as the windows' Undo does), or that Cut, Delete or Paste leave, is refused and the
// entry's text comes back. The box's text from the entry, the program's own included, taken back
// by Undo or pasted back after a Cut, is never refused.
TEST(TypedNumberRefused, ReadsWhatTheEditCommandsLeave) {
    test::RecordingUi ui;
    QWidget window;
    auto* box = new QLineEdit(&window);
    (new QVBoxLayout(&window))->addWidget(box);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    box->setFocus(Qt::OtherFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), box);

    const auto typeOver = [box](const char* typed) { // in the run's separators
        box->selectAll();
        QTest::keyClicks(box, test::Local(QString::fromLatin1(typed)));
    };
    const auto mistypeThenEdit = [&](const char* typed) { // "1.2.3", Home, "9"
        typeOver(typed);
        QTest::keyClick(box, Qt::Key_Home);
        QTest::keyClicks(box, QStringLiteral("9"));
    };
    const QString infinity = QString::fromUtf8("\xE2\x88\x9E");
    struct Row {
        const char* what;
        QString atEntry; // written by the program
        std::function<void()> edit;
        QString left;
        bool refused;
    };
    const Row rows[] = {
        {"Undo of a mistyped number", QStringLiteral("1"),
         [&] {
             mistypeThenEdit("1.2.3");
             EditUndo();
         },
         test::Local(QStringLiteral("1.2.3")), true},
        {"the box's own Undo (Ctrl+Z)", QStringLiteral("1"),
         [&] {
             mistypeThenEdit("1.2.3");
             QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
         },
         test::Local(QStringLiteral("1.2.3")), true},
        {"Undo of a typed number", QStringLiteral("1"),
         [&] {
             mistypeThenEdit("1.25");
             EditUndo();
         },
         test::Local(QStringLiteral("1.25")), false},
        {"Undo back to the program's infinity", infinity,
         [&] {
             typeOver("5");
             EditUndo();
         },
         infinity, false},
        {"the program's infinity cut and pasted back", infinity,
         [&] {
             box->selectAll();
             EditCut();
             EditPaste();
         },
         infinity, false},
        {"Cut inside a grouped number", test::Local(QStringLiteral("1,234.5")),
         [&] {
             box->setSelection(2, 1);
             EditCut();
         },
         test::Local(QStringLiteral("1,34.5")), true},
        {"Delete inside a grouped number", test::Local(QStringLiteral("1,234.5")),
         [&] {
             box->setCursorPosition(2);
             EditDelete();
         },
         test::Local(QStringLiteral("1,34.5")), true},
        {"Cut, then Undo of the cut", test::Local(QStringLiteral("1,234.5")),
         [&] {
             box->setSelection(2, 1);
             EditCut();
             EditUndo();
         },
         test::Local(QStringLiteral("1,234.5")), false},
        {"Paste of a mistyped number", QStringLiteral("12"),
         [&] {
             QApplication::clipboard()->setText(test::Local(QStringLiteral("1.2.3")));
             box->selectAll();
             EditPaste();
         },
         test::Local(QStringLiteral("1.2.3")), true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        box->setText(row.atEntry);
        ui.messages.clear();
        row.edit();
        ASSERT_EQ(box->text(), row.left);
        EXPECT_EQ(TypedNumberRefused(box, row.atEntry, "Title"), row.refused);
        if (row.refused) {
            ASSERT_EQ(ui.messages.size(), 1u);
            EXPECT_EQ(ui.messages[0].text, row.left.toStdString() + " is not a valid number.");
            EXPECT_EQ(box->text(), row.atEntry);
        } else {
            EXPECT_TRUE(ui.messages.empty());
            EXPECT_EQ(box->text(), row.left);
        }
    }

    // After an Undo nothing is left to undo: a second Undo changes nothing.
    box->setText(QStringLiteral("1"));
    mistypeThenEdit("1.2.3");
    EditUndo();
    EXPECT_FALSE(box->isUndoAvailable());
    EditUndo();
    EXPECT_EQ(box->text(), test::Local(QStringLiteral("1.2.3")));
    EXPECT_TRUE(TypedByUser(box));
}

// A move inside the window enters the box it reaches; the focus coming from outside the window
// (a message, a menu) enters a box only when it is not the one the user was in; a leave ends it.
TEST(EnteredControl, TellsAnEntryFromAReturn) {
    QLineEdit a;
    QLineEdit b;
    entry::EnteredControl entered;
    EXPECT_TRUE(entered.focusIn(&a, Qt::ActiveWindowFocusReason)) << "the window came up in it";
    EXPECT_FALSE(entered.focusOut(&a, Qt::PopupFocusReason)) << "a menu is no leave";
    EXPECT_FALSE(entered.focusIn(&a, Qt::PopupFocusReason)) << "back from the menu";
    EXPECT_FALSE(entered.focusIn(&a, Qt::ActiveWindowFocusReason)) << "back from a message";
    EXPECT_TRUE(entered.focusOut(&a, Qt::TabFocusReason));
    EXPECT_EQ(entered.current(), nullptr);
    // The move's own event never came (a refusal's message took the activation): the box is
    // entered when the window is active again.
    EXPECT_TRUE(entered.focusIn(&b, Qt::ActiveWindowFocusReason));
    EXPECT_EQ(entered.current(), &b);
    EXPECT_TRUE(entered.focusIn(&a, Qt::MouseFocusReason));
    EXPECT_TRUE(entered.focusIn(&a, Qt::OtherFocusReason)) << "a move inside always enters";
}

} // namespace
} // namespace vx
