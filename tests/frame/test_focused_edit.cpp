// A command first ends the edit of the focused box as Tab would: the box's own leave runs, a
// refusal stops the command with the box keeping the focus, and otherwise the focus comes back
// into the box. Enter in a box does the same and presses no button. On a small dialog of real
// boxes under the offscreen platform.
#include "frame/ui/EntryFilter.h"
#include "frame/ui/FocusedEdit.h"
#include "frame/ui/TypedNumberBoxes.h"

#include "EventQueue.h"
#include "LocalNumber.h"
#include "RecordingUi.h"

#include "engine/UiService.h"
#include "frame/ui/NumberControls.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace vx {
namespace {

// A window with a value box that stores its number when left (refusing a text that is no
// number), a box whose leave keeps the focus for a number out of range, and a button: a dialog,
// whose first button is its default one.
class Window : public QDialog {
public:
    QLineEdit* value = new QLineEdit;
    QLineEdit* percent = new QLineEdit;
    QPushButton* button = new QPushButton(QStringLiteral("Compute"));
    double stored = 1.5;
    std::vector<std::string> events; // the boxes' focus changes, in order
    QString valueAtEntry;
    std::function<void()> percentLeft; // run when the percent box is left

    Window() {
        WatchFocusArrivals(); // as every window's entry handling does when it is built
        ShowFigure(value, 1.5, QStringLiteral("1.5")); // the stored figures, shown
        ShowFigure(percent, 95, QStringLiteral("95"));
        auto* layout = new QVBoxLayout(this);
        value->setObjectName(QStringLiteral("value"));
        button->setObjectName(QStringLiteral("button"));
        percent->setObjectName(QStringLiteral("percent"));
        for (QWidget* w : {static_cast<QWidget*>(value), static_cast<QWidget*>(percent),
                           static_cast<QWidget*>(button)}) {
            layout->addWidget(w);
            w->installEventFilter(this);
        }
        show();
        activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(this));
        button->setFocus(Qt::TabFocusReason); // the boxes are entered when typed in
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        const bool in = event->type() == QEvent::FocusIn;
        if (!in && event->type() != QEvent::FocusOut) {
            return false;
        }
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (entry::isFocusMoveOutsideWindow(reason)) {
            return false; // another window, a menu or a message: no leave, no entry
        }
        events.push_back(watched->objectName().toStdString() + (in ? " in" : " out") +
                         (reason == Qt::TabFocusReason ? " (Tab)" : ""));
        if (watched == percent && !in && percentLeft) {
            percentLeft();
        }
        if (watched == value && in) {
            valueAtEntry = value->text();
        } else if (watched == value && !TypedNumberRefused(value, valueAtEntry, "Value")) {
            stored = GetControlValue(value);
        } else if (watched == percent && !in && GetControlValue(percent) > 100) {
            MsgBox("Must be between 0 and 100.", msg::Exclamation, "Percent");
            percent->setFocus(Qt::OtherFocusReason);
        }
        return false;
    }

    void type(QLineEdit* box, const QString& text) {
        box->setFocus(Qt::TabFocusReason);
        box->selectAll();
        QTest::keyClicks(box, text);
        events.clear();
    }
};

TEST(EndFocusedEdit, RunsTheLeaveOfTheFocusedBoxAsTabWould) {
    test::RecordingUi ui;
    Window w;
    w.type(w.value, test::Local(QStringLiteral("2.25")));
    EXPECT_TRUE(EndFocusedEdit(&w));
    EXPECT_EQ(w.stored, 2.25);
    EXPECT_EQ(QApplication::focusWidget(), w.value) << "the focus comes back into the box";
    const std::vector<std::string> left = {"value out (Tab)", "value in"};
    EXPECT_EQ(w.events, left);
    EXPECT_TRUE(ui.messages.empty());

    // A command through its action or button runs once the edit has ended.
    std::vector<double> seen;
    QAction action(&w);
    ConnectCommand(&action, &w, [&] { seen.push_back(w.stored); });
    ConnectCommand(w.button, &w, [&] { seen.push_back(w.stored); });
    w.type(w.value, test::Local(QStringLiteral("3.5")));
    action.trigger();
    w.type(w.value, test::Local(QStringLiteral("4.75")));
    w.button->click();
    EXPECT_EQ(seen, (std::vector<double>{3.5, 4.75}));
}

TEST(EndFocusedEdit, ARefusalStopsTheCommandAndTheBoxKeepsTheFocus) {
    test::RecordingUi ui;
    Window w;
    int ran = 0;
    QAction action(&w);
    ConnectCommand(&action, &w, [&] { ++ran; });

    // Not a number: the one refusal, the text from the entry back, nothing stored.
    w.type(w.value, QStringLiteral("1.2.3"));
    action.trigger();
    test::RunQueuedEvents();
    EXPECT_EQ(ran, 0);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "1.2.3 is not a valid number.");
    EXPECT_EQ(w.value->text(), QStringLiteral("1.5"));
    EXPECT_EQ(w.stored, 1.5);
    EXPECT_EQ(QApplication::focusWidget(), w.value);

    // A range message whose box takes the focus back stops the command too.
    ui.messages.clear();
    w.type(w.percent, QStringLiteral("150"));
    action.trigger();
    EXPECT_EQ(ran, 0);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Must be between 0 and 100.");
    EXPECT_EQ(QApplication::focusWidget(), w.percent);

    // Mended, the command runs.
    ui.messages.clear();
    w.type(w.percent, QStringLiteral("90"));
    action.trigger();
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(ui.messages.empty());
}

// A button pressed without the focus (its key, a link, code) takes the focus as a click gives
// it: the box is left for it and not entered again. A command run while a focus move is under
// way (from the leave of the control the focus comes from, as a list's exit that presses a
// button) ends no edit of the control the focus goes to.
TEST(EndFocusedEdit, APressedButtonTakesTheFocusAndAFocusMoveUnderWayIsLeftAlone) {
    test::RecordingUi ui;
    Window w;
    w.type(w.value, test::Local(QStringLiteral("2.5")));
    EXPECT_TRUE(EndFocusedEdit(&w, w.button));
    EXPECT_EQ(w.stored, 2.5);
    EXPECT_EQ(QApplication::focusWidget(), w.button);
    EXPECT_EQ(w.events, (std::vector<std::string>{"value out (Tab)", "button in (Tab)"}));

    w.percent->setFocus(Qt::TabFocusReason);
    bool ended = false;
    w.percentLeft = [&] { ended = EndFocusedEdit(&w); };
    w.events.clear();
    w.value->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(ended);
    EXPECT_EQ(QApplication::focusWidget(), w.value);
    EXPECT_EQ(w.events, (std::vector<std::string>{"percent out (Tab)", "value in (Tab)"}));
}

// Nothing to end: a focused button, or a window that is not the active one (a button pressed
// there from code), sees no focus change, and the command runs.
TEST(EndFocusedEdit, LeavesControlsOtherThanBoxesAndInactiveWindowsAlone) {
    test::RecordingUi ui;
    Window w;
    w.button->setFocus(Qt::TabFocusReason);
    w.events.clear();
    EXPECT_TRUE(EndFocusedEdit(&w));
    EXPECT_TRUE(w.events.empty());
    EXPECT_EQ(QApplication::focusWidget(), w.button);

    w.type(w.value, QStringLiteral("7"));
    Window other; // now the active window
    ASSERT_FALSE(w.isActiveWindow());
    w.events.clear();
    EXPECT_TRUE(EndFocusedEdit(&w));
    EXPECT_TRUE(w.events.empty());
    EXPECT_EQ(w.stored, 1.5);
}

// Enter in a box applies the entry as Tab would (the leave, its check and one refusal message)
// with the focus left in the box, and never presses the dialog's default button; keypad Enter
// alike. A box that gives Enter its own meaning keeps it, and Enter on a button presses it.
TEST(EnterInABox, AppliesTheEntryAsTabWouldAndPressesNoButton) {
    test::RecordingUi ui;
    Window w;
    ASSERT_TRUE(w.button->isDefault()) << "the dialog's default button";
    int pressed = 0;
    QObject::connect(w.button, &QPushButton::clicked, [&] { ++pressed; });

    w.type(w.value, test::Local(QStringLiteral("2.25")));
    QTest::keyClick(w.value, Qt::Key_Return);
    EXPECT_EQ(w.stored, 2.25);
    EXPECT_EQ(QApplication::focusWidget(), w.value);
    EXPECT_EQ(w.events, (std::vector<std::string>{"value out (Tab)", "value in"}));
    w.type(w.value, test::Local(QStringLiteral("3.5")));
    QTest::keyClick(w.value, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(w.stored, 3.5);

    w.type(w.value, QStringLiteral("abc"));
    QTest::keyClick(w.value, Qt::Key_Return);
    test::RunQueuedEvents();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "abc is not a valid number.");
    EXPECT_EQ(w.value->text(), test::Local(QStringLiteral("3.5")));
    EXPECT_EQ(w.stored, 3.5);
    EXPECT_EQ(QApplication::focusWidget(), w.value);
    EXPECT_EQ(pressed, 0);

    // The box's own Enter: the leave does not run.
    struct OwnEnter : QObject {
        int applied = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            const bool enter = event->type() == QEvent::KeyPress &&
                               static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return;
            applied += enter ? 1 : 0;
            return enter;
        }
    } own;
    w.percent->installEventFilter(&own);
    w.type(w.percent, QStringLiteral("150"));
    QTest::keyClick(w.percent, Qt::Key_Return);
    EXPECT_EQ(own.applied, 1);
    EXPECT_TRUE(w.events.empty());
    EXPECT_EQ(pressed, 0);
    w.percent->removeEventFilter(&own);
    w.percent->setText(QStringLiteral("95"));

    w.button->setFocus(Qt::TabFocusReason);
    QTest::keyClick(w.button, Qt::Key_Return);
    EXPECT_EQ(pressed, 1);
}

TEST(CommandLeavesEditAlone, CancelTheEditCommandsHelpNotesAndExternalPrograms) {
    struct Case {
        const char* name;
        bool cancel; // marked as its window's Cancel
        bool alone;
    };
    const Case cases[] = {
        {"mnu_Edit_Undo", false, true},
        {"mnu_Edit_Cut", false, true},
        {"mnu_Edit_Copy", false, true},
        {"mnu_Edit_Paste", false, true},
        {"mnu_Edit_Delete", false, true},
        {"mnu_HelpContents", false, true},
        {"mnu_Help", false, true},
        {"mnuHelp", false, true},
        {"mnu_Notes", false, true},
        {"mnu_Edit_Notes", false, true},
        {"mnu_Run_Options(1)", false, true},
        {"mnu_RunSetups(0)", false, true},
        {"mnu_File_RunExternal", false, true},
        {"CtrlPaste", false, true}, // the data entry grid's edit commands
        {"CtrlDelete", false, true},
        {"mnu_Edit_Action(3)", false, true}, // the correlation grid's Paste
        {"mnu_Edit_Action(6)", false, true}, // and its notes
        {"CtrlDeleteRow", false, false},     // rows go: the cell's edit is taken first
        {"CtrlFillDown", false, false},
        {"mnu_Cancel", false, true},
        {"cmd_Cancel", false, true},
        {"mnu_Exit(2)", true, true},
        {"mnu_Exit(1)", true, true},
        {"mnu_Exit(1)", false, false}, // OK in the windows whose Cancel is mnu_Exit(2)
        {"mnu_File_Save", false, false},
        {"ComputeResults", false, false},
        {"mnu_Units", false, false},
        {"mnu_Uncertainty", false, false},
        {"mnu_Edit_Units", false, false},
        {"PrintAnalysisResults", false, false},
        {"mnuHelpless", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CommandLeavesEditAlone(c.name, c.cancel), c.alone) << c.name << " " << c.cancel;
    }
}

// A Cancel is known by its mark or its name, never by its caption, which a translation changes.
TEST(IsCancelCommand, ByItsMarkOrNameNotItsCaption) {
    QAction marked(QStringLiteral("&Abbrechen"));
    marked.setObjectName(QStringLiteral("mnu_Exit(1)"));
    QAction captioned(QStringLiteral("&Cancel"));
    captioned.setObjectName(QStringLiteral("mnu_Exit(1)"));
    QAction named(QStringLiteral("&Annuler"));
    named.setObjectName(QStringLiteral("mnu_Cancel"));
    MarkAsCancel(&marked);
    EXPECT_TRUE(IsCancelCommand(&marked));
    EXPECT_FALSE(IsCancelCommand(&captioned));
    EXPECT_TRUE(IsCancelCommand(&named));
}

// A window's action connected as a command asks the one list: its Cancel and its help run with
// the edit left as typed, its OK ends the edit first.
TEST(ConnectCommand, AnActionThatLeavesTheEditAloneRunsWithTheTextAsTyped) {
    test::RecordingUi ui;
    Window w;
    std::vector<std::string> ran;
    const auto connect = [&](const char* name, const char* caption) {
        auto* action = new QAction(QLatin1String(caption), &w);
        action->setObjectName(QLatin1String(name));
        if (QLatin1String(caption) == QLatin1String("&Cancel")) {
            MarkAsCancel(action);
        }
        ConnectCommand(action, &w, [&ran, &w, name] {
            ran.push_back(std::string(name) + " " + w.value->text().toStdString() + " " +
                          QString::number(w.stored).toStdString());
        });
        return action;
    };
    QAction* cancel = connect("mnu_Exit(1)", "&Cancel");
    QAction* help = connect("mnuHelp", "&Help");
    QAction* ok = connect("mnu_Exit(0)", "&OK");
    for (QAction* a : {cancel, help, ok}) {
        w.type(w.value, QStringLiteral("1.2.3"));
        a->trigger();
        test::RunQueuedEvents();
    }
    EXPECT_EQ(ran, (std::vector<std::string>{"mnu_Exit(1) 1.2.3 1.5", "mnuHelp 1.2.3 1.5"}));
    ASSERT_EQ(ui.messages.size(), 1u) << "OK ends the edit, which refuses the text";
}

} // namespace
} // namespace vx
