// The one refusal of a typed number and the entry into a box however the focus came, on real
// boxes under the offscreen platform.
#include "frame/ui/EntryFilter.h"
#include "frame/ui/TypedNumberBoxes.h"

#include "RecordingUi.h"

#include <QLineEdit>
#include <QString>
#include <QTest>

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
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        ui.messages.clear();
        box.setText(QStringLiteral("0.25"));
        if (row.typed) {
            box.selectAll();
            box.del();
            box.insert(QString::fromUtf8(row.text));
        } else {
            box.setText(QString::fromUtf8(row.text));
        }
        EXPECT_EQ(TypedNumberRefused(&box, QStringLiteral("0.25"), "Title"), row.refused);
        if (row.refused) {
            ASSERT_EQ(ui.messages.size(), 1u);
            EXPECT_EQ(ui.messages[0].text, std::string(row.text) + " is not a valid number.");
            EXPECT_EQ(ui.messages[0].title, "Title");
            EXPECT_EQ(ui.messages[0].style, msg::Exclamation);
            EXPECT_EQ(box.text(), QStringLiteral("0.25"));
            EXPECT_FALSE(TypedByUser(&box)) << "the text put back is the program's";
        } else {
            EXPECT_TRUE(ui.messages.empty());
            EXPECT_EQ(box.text(), QString::fromUtf8(row.text));
        }
    }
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
