// Every window of the program, each a row of one table (EveryWindow.h): every value box refuses
// a text that is not a number, and every box, label and button is as large as its text needs,
// with the window inside a 1366 x 768 screen at 96 dpi and at twice that scale.
#include "EveryWindow.h"
#include "EveryWindowFixture.h"

#include "ModalMessageUi.h"
#include "TempEnvironment.h"
#include "WindowRecordingUi.h"

#include "files/core/AnalysisFile.h"
#include "frame/core/Startup.h"
#include "frame/plain/NumberText.h"
#include "frame/plain/TypedEntry.h"
#include "frame/ui/SplashForm.h"
#include "units/core/SeedUnits.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <memory>
#include <sstream>
#include <tuple>

namespace vx::test {
namespace {

constexpr int kScreenWidth = 1366;
constexpr int kScreenHeight = 768;

// ---------------------------------------------------------------- typed numbers

// A number the box takes: the number it shows, else 0 (an empty box stays empty, infinite
// degrees of freedom stay infinite).
QString ValidNumberFor(const QLineEdit* box) {
    double value = 0;
    const std::string shown = box->text().toStdString();
    if (TrimBlanks(shown).empty() || !ReadTypedNumber(shown, value)) {
        value = 0;
    }
    return QString::fromStdString(GeneralNumberText(value));
}

struct EditOutcome;

class EveryValueBox : public EveryWindowFixture {
protected:
    ModalMessageUi modal;

    // The window opened afresh in one of its settings over the example analysis, with its value
    // boxes; nullptr when it does not open.
    QWidget* openAfresh(const WindowRow& row, const WindowSetting& setting,
                        const AnalysisState& example, std::vector<QLineEdit*>& boxes);
    // One edit of the window's value box of that index, in the window opened afresh: the edit
    // (false when it cannot be made there), then the box left by a click into the next box or
    // by Tab, then the window's OK where it has one.
    EditOutcome editAfresh(const WindowRow& row, const WindowSetting& setting,
                           const AnalysisState& example, std::size_t index,
                           const std::function<bool(QLineEdit*)>& edit, bool leaveByClick);

    std::vector<QLineEdit*> valueBoxes(QWidget* w, const WindowRow& row) const {
        return ValueBoxes(w, row);
    }
};

// Every editable box of every window that is not a name, description or units box takes a
// number: "abc" and "1.2.3" typed into it and left with Tab are refused with "<text> is not a
// valid number.", the box shows its text again and the analysis is as before. The refusal
// traps nobody and keeps no refused text: after "abc" the focus goes on by Tab to the next box,
// which refuses "1.2.3" in turn (clicked into, as the user does) and puts back its own text, and
// the box the focus reaches then takes a number; after "1.2.3" a click into the next box of the
// walk, which takes a number. Each box is walked in the window opened afresh, closed with its
// OK where it has one; opened again, the window shows no refused text.
TEST_F(EveryValueBox, RefusesATextThatIsNotANumber) {
    const QString saved = env.root() + QStringLiteral("/state.vxa");
    const AnalysisState example = state();
    for (const WindowRow& row : EveryWindow()) {
        const bool main = std::string(row.name) == "Veltrax";
        if (!main) {
            state() = example;
        }
        std::ostringstream faults;
        QWidget* w = nullptr;
        std::vector<QLineEdit*> boxes;
        const auto open = [&] {
            w = show(row);
            boxes.clear();
            if (!w) {
                faults << "\n  the window does not open";
                return false;
            }
            boxes = valueBoxes(w, row);
            for (QLineEdit* box : w->findChildren<QLineEdit*>()) {
                if (box->text() == QStringLiteral("abc") ||
                    box->text() == QStringLiteral("1.2.3")) {
                    faults << "\n  opened again, " << box->objectName().toStdString() << " shows \""
                           << box->text().toStdString() << "\"";
                }
            }
            return true;
        };
        const auto close = [&] {
            BackTo(w);
            modal.messages.clear();
            if (row.accept) {
                row.accept(w);
                QCoreApplication::processEvents();
            }
            if (!main) {
                row.unload();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            }
        };
        const auto walked = [&boxes](const QWidget* c) {
            return c && std::find(boxes.begin(), boxes.end(), c) != boxes.end();
        };
        // Types a text into a box with the focus and leaves it with Tab: the messages it gave.
        const auto typeAndTab = [&](QLineEdit* into, const QString& text) {
            modal.messages.clear();
            into->selectAll();
            QTest::keyClicks(into, text);
            QTest::keyClick(into, Qt::Key_Tab);
            BackTo(w);
            return modal.messages;
        };
        // A text that is not a number, typed into the box with the focus and left with Tab: one
        // message calls it so, the box shows its text again and the analysis is as before.
        const auto refuse = [&](QLineEdit* into, const char* typed, const std::string& how) {
            const std::string name = into->objectName().toStdString() + how;
            const QString before = into->text();
            const QByteArray analysis = SavedAnalysis(saved);
            const std::vector<MessageRecord> messages = typeAndTab(into, QLatin1String(typed));
            if (messages.size() != 1 || messages[0].text != NotANumberMessage(typed)) {
                faults << "\n  " << name << ": \"" << typed << "\" not refused once"
                       << Messages(messages);
            }
            if (into->text() != before) {
                faults << "\n  " << name << ": shows \"" << into->text().toStdString()
                       << "\" after \"" << typed << "\", not \"" << before.toStdString() << "\"";
                into->setText(before);
            }
            if (SavedAnalysis(saved) != analysis) {
                faults << "\n  " << name << ": \"" << typed << "\" changed the analysis";
            }
        };
        // A number typed into the box with the focus and left with Tab is taken: no message.
        const auto takeNumber = [&](const std::string& how) {
            auto* into = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            if (!walked(into)) {
                return;
            }
            const QString number = ValidNumberFor(into);
            const std::vector<MessageRecord> messages = typeAndTab(into, number);
            if (!messages.empty()) {
                faults << "\n  " << into->objectName().toStdString() << how << ": \""
                       << number.toStdString() << "\" not taken" << Messages(messages);
            }
        };

        if (!open()) {
            ADD_FAILURE() << row.name << ": the window does not open";
            continue;
        }
        const std::size_t count = boxes.size();
        for (std::size_t i = 0; i < count && w; ++i) {
            if (i > 0) {
                close();
                if (!open() || boxes.size() != count) {
                    faults << "\n  the window opened again has other value boxes";
                    break;
                }
            }
            QLineEdit* box = boxes[i];
            const std::string name = box->objectName().toStdString();

            // "abc", then Tab on to the next box (a second Tab when the refused box kept the
            // focus), which refuses "1.2.3" in turn; then a number where the focus is.
            BackTo(w);
            box->setFocus(Qt::TabFocusReason);
            QCoreApplication::processEvents();
            refuse(box, "abc", "");
            if (QApplication::focusWidget() == box) {
                const std::vector<MessageRecord> messages = typeAndTab(box, QString());
                if (!messages.empty()) {
                    faults << "\n  " << name << " refused, then Tab:" << Messages(messages);
                }
            }
            if (auto* reached = qobject_cast<QLineEdit*>(QApplication::focusWidget());
                walked(reached)) {
                QTest::mouseClick(reached, Qt::LeftButton, {}, reached->rect().center());
                BackTo(w);
                refuse(reached, "1.2.3", " (Tab from the refused " + name + ")");
                takeNumber(" (after the refusal in " + reached->objectName().toStdString() + ")");
            }

            // "1.2.3", then a click into the next box of the walk, which takes a number.
            BackTo(w);
            box->setFocus(Qt::TabFocusReason);
            QCoreApplication::processEvents();
            refuse(box, "1.2.3", "");
            QLineEdit* next = boxes[(i + 1) % count];
            if (next != box && next->isVisible() && next->isEnabled()) {
                modal.messages.clear();
                QTest::mouseClick(next, Qt::LeftButton, {}, next->rect().center());
                BackTo(w);
                if (!modal.messages.empty()) {
                    faults << "\n  " << name << " refused, then a click into "
                           << next->objectName().toStdString() << ":" << Messages(modal.messages);
                }
                takeNumber(" (clicked after the refusal in " + name + ")");
            }
        }
        auto* grid = w ? w->findChild<QTableWidget*>(QStringLiteral("ss")) : nullptr;
        for (const auto& [r, c] : row.numberCells) {
            const std::string cell = "ss(" + std::to_string(r) + ", " + std::to_string(c) + ")";
            if (!grid || r >= grid->rowCount() || c >= grid->columnCount()) {
                faults << "\n  " << cell << ": no such cell";
                continue;
            }
            for (const char* typed : {"abc", "1.2.3"}) {
                BackTo(w);
                const QString before = grid->item(r, c) ? grid->item(r, c)->text() : QString();
                const QByteArray analysis = SavedAnalysis(saved);
                modal.messages.clear();
                grid->setFocus(Qt::OtherFocusReason);
                grid->setCurrentCell(r, c);
                if (!grid->item(r, c)) {
                    grid->setItem(r, c, new QTableWidgetItem);
                }
                grid->editItem(grid->item(r, c));
                QCoreApplication::processEvents();
                auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
                if (!editor) {
                    faults << "\n  " << cell << ": cannot be typed into";
                    break;
                }
                editor->selectAll();
                QTest::keyClicks(editor, QLatin1String(typed));
                QTest::keyClick(editor, Qt::Key_Tab);
                BackTo(w);
                bool refused = false;
                for (const MessageRecord& m : modal.messages) {
                    refused = refused || m.text == NotANumberMessage(typed);
                }
                if (!refused) {
                    faults << "\n  " << cell << ": \"" << typed << "\" not refused";
                }
                const QString after = grid->item(r, c) ? grid->item(r, c)->text() : QString();
                if (after != before) {
                    faults << "\n  " << cell << ": shows \"" << after.toStdString() << "\" after \""
                           << typed << "\", not \"" << before.toStdString() << "\"";
                }
                if (SavedAnalysis(saved) != analysis) {
                    faults << "\n  " << cell << ": \"" << typed << "\" changed the analysis";
                }
            }
        }
        if (w) {
            close();
            open();
        }
        const std::size_t walkedBoxes = count + row.numberCells.size();
        EXPECT_TRUE(faults.str().empty())
            << row.name << " (" << walkedBoxes << " value boxes):" << faults.str();
        std::cout << "[ walked   ] " << row.name << ": " << walkedBoxes << " value boxes\n";
        if (!main) {
            row.unload();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        modal.messages.clear();
    }
}

// Undo is read as typing is in every value box of every window: "1.2.3" typed, the caret Home
// and "9" typed, then the window's Edit > Undo (the main window and the uncertainty and
// tolerance offset worksheets; it also empties the box's undo history) or, in a window without one,
// the box's own Undo (Ctrl+Z), gives "1.2.3" back, and Tab refuses it once: the box shows its text
// again and the analysis is as before.
TEST_F(EveryValueBox, RefusesAMistypedNumberAnUndoTakesBack) {
    const QString saved = env.root() + QStringLiteral("/state.vxa");
    const AnalysisState example = state();
    for (const WindowRow& row : EveryWindow()) {
        const bool main = std::string(row.name) == "Veltrax";
        if (!main) {
            state() = example;
        }
        QWidget* w = show(row);
        if (!w) {
            ADD_FAILURE() << row.name << ": the window does not open";
            continue;
        }
        auto* undo = w->findChild<QAction*>(QStringLiteral("mnu_Edit_Undo"));
        QMenu* edit = nullptr;
        for (QObject* o : undo ? undo->associatedObjects() : QObjectList{}) {
            edit = edit ? edit : qobject_cast<QMenu*>(o);
        }
        std::ostringstream faults;
        int walked = 0;
        for (QLineEdit* box : valueBoxes(w, row)) {
            const std::string name = box->objectName().toStdString();
            if (!box->isVisible() || !box->isEnabled()) {
                continue; // an earlier refusal's steps changed the window's layout
            }
            ++walked;
            BackTo(w);
            box->setFocus(Qt::TabFocusReason);
            QCoreApplication::processEvents();
            const QString before = box->text();
            const QByteArray analysis = SavedAnalysis(saved);
            modal.messages.clear();
            box->selectAll();
            QTest::keyClicks(box, QStringLiteral("1.2.3"));
            QTest::keyClick(box, Qt::Key_Home);
            QTest::keyClicks(box, QStringLiteral("9"));
            if (undo && edit) {
                emit edit->aboutToShow();
                undo->trigger();
            } else {
                QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
            }
            if (box->text() != QStringLiteral("1.2.3")) {
                faults << "\n  " << name << ": Undo left \"" << box->text().toStdString() << "\"";
                box->setText(before);
                continue;
            }
            QTest::keyClick(box, Qt::Key_Tab);
            BackTo(w);
            if (modal.messages.size() != 1 ||
                modal.messages[0].text != NotANumberMessage("1.2.3")) {
                faults << "\n  " << name << ": \"1.2.3\" not refused once"
                       << Messages(modal.messages);
            }
            if (box->text() != before) {
                faults << "\n  " << name << ": shows \"" << box->text().toStdString()
                       << "\", not \"" << before.toStdString() << "\"";
                box->setText(before);
            }
            if (SavedAnalysis(saved) != analysis) {
                faults << "\n  " << name << ": the undone \"1.2.3\" changed the analysis";
            }
        }
        const char* how = undo && edit ? "Edit > Undo" : "Ctrl+Z";
        EXPECT_TRUE(faults.str().empty()) << row.name << " (" << how << "):" << faults.str();
        std::cout << "[ undone   ] " << row.name << ": " << walked << " value boxes, " << how
                  << "\n";
        BackTo(w);
        modal.messages.clear();
        if (!main) {
            row.unload();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

// ---------------------------------------------------------------- edit commands

// What the window shows: the text of every box and label, the bits of every picture and the
// caption and tip of every button (the % in-tolerance worksheet's action text), in the window's
// own order of controls, each named.
std::vector<std::pair<std::string, std::string>> Shown(QWidget* w) {
    std::vector<std::pair<std::string, std::string>> shown;
    for (QWidget* c : w->findChildren<QWidget*>()) {
        const std::string name = c->objectName().toStdString();
        if (auto* box = qobject_cast<QLineEdit*>(c)) {
            shown.emplace_back(name, box->text().toStdString());
        } else if (auto* label = qobject_cast<QLabel*>(c)) {
            const QImage picture = label->pixmap().toImage();
            shown.emplace_back(
                name, label->text().toStdString() + " [picture " +
                          std::to_string(qHashBits(picture.constBits(), picture.sizeInBytes())) +
                          "]");
        } else if (auto* button = qobject_cast<QAbstractButton*>(c)) {
            shown.emplace_back(name, button->text().toStdString() + " [" +
                                         button->toolTip().toStdString() + "]");
        }
    }
    return shown;
}

// Runs a command of the box's own context menu, as a right-click and a choice there do.
bool RunContextCommand(QLineEdit* box, const QString& caption) {
    const std::unique_ptr<QMenu> menu(box->createStandardContextMenu());
    for (QAction* action : menu->actions()) {
        if (action->text().section(QLatin1Char('\t'), 0, 0) == caption && action->isEnabled()) {
            action->trigger();
            return true;
        }
    }
    return false;
}

// One edit of a value box, made with keys and with an edit command (the box's own context
// menu, Ctrl+V), and how the box is then left.
struct EditRoute {
    const char* name;
    std::function<void(QLineEdit*, const QString&)> byKeys;
    std::function<bool(QLineEdit*, const QString&)> byCommand; // false: the command cannot run
    bool leaveByClick;
};

std::vector<EditRoute> EditRoutes() {
    const auto typeOver = [](QLineEdit* box, const QString& number) {
        box->selectAll();
        QTest::keyClicks(box, number);
    };
    const auto pasteOver = [](QLineEdit* box, const QString& number) {
        QApplication::clipboard()->setText(number);
        box->selectAll();
        return RunContextCommand(box, QStringLiteral("&Paste"));
    };
    // The first character selected (a box's number with another first digit, sign or point).
    const auto firstCharacter = [](QLineEdit* box) {
        box->setSelection(0, 1);
        return !box->text().isEmpty();
    };
    return {
        {"menu Paste, Tab", typeOver, pasteOver, false},
        {"menu Paste, click", typeOver, pasteOver, true},
        {"Ctrl+V, Tab", typeOver,
         [](QLineEdit* box, const QString& number) {
             QApplication::clipboard()->setText(number);
             box->selectAll();
             QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
             return true;
         },
         false},
        {"typed, menu Undo, Tab",
         [typeOver](QLineEdit* box, const QString& number) {
             typeOver(box, number);
             QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
         },
         [typeOver](QLineEdit* box, const QString& number) {
             typeOver(box, number);
             return RunContextCommand(box, QStringLiteral("&Undo"));
         },
         false},
        {"menu Delete, click",
         [firstCharacter](QLineEdit* box, const QString&) {
             if (firstCharacter(box)) {
                 QTest::keyClick(box, Qt::Key_Delete);
             }
         },
         [firstCharacter](QLineEdit* box, const QString&) {
             return firstCharacter(box) && RunContextCommand(box, QStringLiteral("Delete"));
         },
         true},
        {"menu Cut, Tab",
         [firstCharacter](QLineEdit* box, const QString&) {
             if (firstCharacter(box)) {
                 QTest::keyClick(box, Qt::Key_X, Qt::ControlModifier);
             }
         },
         [firstCharacter](QLineEdit* box, const QString&) {
             return firstCharacter(box) && RunContextCommand(box, QStringLiteral("Cu&t"));
         },
         false},
    };
}

// What one edit of a box did: the messages, what the window showed and the analysis once the
// box was left, and the analysis once the window closed with its OK.
struct EditOutcome {
    bool ran = true;
    QString textAtEntry;
    QString textLeft;
    std::vector<std::pair<std::string, std::string>> shown;
    QByteArray analysisLeft;
    QByteArray analysis;
    std::vector<std::string> messages;
};

QWidget* EveryValueBox::openAfresh(const WindowRow& row, const WindowSetting& setting,
                                   const AnalysisState& example, std::vector<QLineEdit*>& boxes) {
    QCoreApplication::processEvents(); // the main window's activation after the last
    if (std::string(row.name) == "Veltrax") {
        // The main window is not opened afresh: the box the last edit left the focus in is left
        // now, before the analysis is set back, so each edit starts from the same entries.
        if (auto* name = main->findChild<QLineEdit*>(QStringLiteral("SystemIDBox"))) {
            name->setFocus(Qt::TabFocusReason);
            QCoreApplication::processEvents();
        }
    }
    state() = example;
    QWidget* w = showWith(row, setting);
    if (w) {
        boxes = valueBoxes(w, row);
    }
    modal.messages.clear();
    return w;
}

EditOutcome EveryValueBox::editAfresh(const WindowRow& row, const WindowSetting& setting,
                                      const AnalysisState& example, std::size_t index,
                                      const std::function<bool(QLineEdit*)>& edit,
                                      bool leaveByClick) {
    const QString saved = env.root() + QStringLiteral("/state.vxa");
    const auto close = [&row] {
        row.unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    EditOutcome out;
    std::vector<QLineEdit*> boxes;
    QWidget* w = openAfresh(row, setting, example, boxes);
    if (!w || index >= boxes.size()) {
        out.ran = false;
        close();
        return out;
    }
    QLineEdit* box = boxes[index];
    box->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    out.textAtEntry = box->text();
    out.ran = edit(box);
    QLineEdit* next = boxes[(index + 1) % boxes.size()];
    if (leaveByClick && next != box && next->isVisible() && next->isEnabled()) {
        QTest::mouseClick(next, Qt::LeftButton, {}, next->rect().center());
    } else {
        QTest::keyClick(box, Qt::Key_Tab);
    }
    BackTo(w);
    out.textLeft = box->text();
    out.shown = Shown(w);
    out.analysisLeft = SavedAnalysis(saved);
    if (row.accept) {
        row.accept(w);
        QCoreApplication::processEvents();
    }
    out.analysis = SavedAnalysis(saved);
    for (const MessageRecord& m : modal.messages) {
        out.messages.push_back(m.text);
    }
    modal.messages.clear();
    close();
    return out;
}

// A text that an edit command leaves in a value box is the user's text, as a typed one is: in
// every value box of every window (the main window aside, which is not opened afresh: its own
// tests hold its edits), a number pasted with the box's own menu or with Ctrl+V, a typed number
// taken back with the menu's Undo, and a character removed with the menu's Delete or Cut, then
// the box left by Tab or by a click into the next box, give the messages, the window's displays
// (derived values, plots, the action to compute) and the analysis, once the box is left and once
// the window closes with its OK, that the same edit made with keys gives. A mistyped "1.2.3"
// pasted with the box's menu is refused with one message, the box shows its text again and the
// analysis is what the refusal of the typed text leaves. Each edit runs in the window opened
// afresh over the example analysis.
TEST_F(EveryValueBox, TakesATextAnEditCommandLeavesAsTyped) {
    const AnalysisState example = state();
    for (const WindowRow& row : EveryWindow()) {
        if (std::string(row.name) == "Veltrax") {
            continue;
        }
        for (const WindowSetting& setting : SettingsOf(row)) {
            const auto edit = [&](std::size_t index, const EditRoute& route, const QString& typed,
                                  bool byCommand) {
                return editAfresh(
                    row, setting, example, index,
                    [&](QLineEdit* box) {
                        const QString text = typed.isEmpty() ? OtherNumberFor(box) : typed;
                        if (byCommand) {
                            return route.byCommand(box, text);
                        }
                        route.byKeys(box, text);
                        return true;
                    },
                    route.leaveByClick);
            };

            std::vector<QLineEdit*> boxes;
            std::vector<std::string> names;
            if (!openAfresh(row, setting, example, boxes)) {
                ADD_FAILURE() << row.name << setting.name << ": the window does not open";
                continue;
            }
            for (const QLineEdit* box : boxes) {
                names.push_back(box->objectName().toStdString());
            }
            row.unload();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            std::ostringstream faults;
            for (std::size_t i = 0; i < names.size(); ++i) {
                for (const EditRoute& route : EditRoutes()) {
                    const std::string where = "\n  " + names[i] + " (" + route.name + "): ";
                    const EditOutcome keys = edit(i, route, {}, false);
                    const EditOutcome command = edit(i, route, {}, true);
                    if (!keys.ran || !command.ran) {
                        continue; // nothing to cut or delete
                    }
                    for (std::size_t k = 0; k < command.shown.size() && k < keys.shown.size();
                         ++k) {
                        if (command.shown[k] != keys.shown[k]) {
                            faults << where << command.shown[k].first << " shows \""
                                   << command.shown[k].second << "\", by keys \""
                                   << keys.shown[k].second << "\"";
                        }
                    }
                    if (command.analysisLeft != keys.analysisLeft) {
                        faults << where << "the box left, the analysis is not the keys' one";
                    }
                    if (command.analysis != keys.analysis) {
                        faults << where << "after OK, the analysis is not the keys' one";
                    }
                    if (command.messages != keys.messages) {
                        faults << where << command.messages.size() << " messages, by keys "
                               << keys.messages.size();
                    }
                }
                const EditRoute paste = EditRoutes().front();
                const std::string where = "\n  " + names[i] + " (menu Paste \"1.2.3\", Tab): ";
                const EditOutcome typed = edit(i, paste, QStringLiteral("1.2.3"), false);
                const EditOutcome pasted = edit(i, paste, QStringLiteral("1.2.3"), true);
                if (pasted.messages != std::vector<std::string>{NotANumberMessage("1.2.3")}) {
                    faults << where << "not refused once:" << pasted.messages.size() << " messages";
                }
                if (pasted.textLeft != pasted.textAtEntry) {
                    faults << where << "shows \"" << pasted.textLeft.toStdString() << "\"";
                }
                if (pasted.analysis != typed.analysis) {
                    faults << where << "the analysis is not the one the typed text leaves";
                }
            }
            EXPECT_TRUE(faults.str().empty()) << row.name << setting.name << " (" << names.size()
                                              << " value boxes):" << faults.str();
            std::cout << "[ edited   ] " << row.name << setting.name << ": " << names.size()
                      << " value boxes\n";
        }
    }
}

// ---------------------------------------------------------------- what the check reads is stored

// A text pasted over the whole text of a box (its own menu's Paste, as a right-click and a choice
// there do) and the box left with Tab: the messages it gave.
std::vector<std::string> PasteAndTab(QWidget* w, QLineEdit* box, const QString& text,
                                     ModalMessageUi& modal) {
    BackTo(w);
    box->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    modal.messages.clear();
    QApplication::clipboard()->setText(text);
    box->selectAll();
    EXPECT_TRUE(RunContextCommand(box, QStringLiteral("&Paste")))
        << box->objectName().toStdString();
    EXPECT_EQ(box->text(), text) << "the box holds the text pasted";
    QTest::keyClick(box, Qt::Key_Tab);
    BackTo(w);
    std::vector<std::string> messages;
    for (const MessageRecord& m : modal.messages) {
        messages.push_back(m.text);
    }
    modal.messages.clear();
    return messages;
}

// What a value box's check takes is what the box stores. Each text below, pasted into the main
// window's nominal value and into the uncertainty worksheet's MTE Random uncertainty (a cell whose
// text the analysis keeps for the engine to read as a stored text), is either refused with its
// one message and stores nothing, or stored as exactly the number the strict reading read
// (ReadTypedNumber, the reference here), in a point, a comma and a blank-thousands locale:
// numbers among words and units, the forms the reader refuses, and tabs and no-break spaces.
TEST_F(EveryValueBox, StoresTheNumberItsCheckRead) {
    const char* const pointTexts[] = {"12.5 mV",
                                      "approx 12.5",
                                      "+/- 0.5",
                                      "\xC2\xB1 0.5",
                                      "$1,234",
                                      "45 %",
                                      "-1.5E-3",
                                      "2D3",
                                      "1.5D-7",
                                      "1,234.5",
                                      "12.5 eV",
                                      "1,234,567.25 V",
                                      "1.5 E-3",
                                      "1 e3",
                                      "5 x10",
                                      ". 5",
                                      "-. 5",
                                      "-- 5",
                                      "-$ 5",
                                      "$- 5",
                                      "\xE2\x88\x92 5",
                                      "\xE2\x80\x93 5",
                                      "1 ,5",
                                      "12 ,5",
                                      "1 000",
                                      "12 5",
                                      "- 5",
                                      "4%5",
                                      "Mean\t10.02",
                                      "Ref\t12.5",
                                      "12.5\tV",
                                      "Vref\xC2\xA0"
                                      "2.5",
                                      "2.5\xC2\xA0V"};
    const char* const blankTexts[] = {"1 000,5",
                                      "1\xC2\xA0"
                                      "000",
                                      "1\xE2\x80\xAF"
                                      "000,25",
                                      "1\t000",
                                      "Vref\xC2\xA0"
                                      "2,5",
                                      "1 234 567 mV",
                                      "Mean\t10,02",
                                      "1,5 E-3",
                                      "ca. 12,5",
                                      "12 5",
                                      "1 00 0",
                                      "\xE2\x88\x92 5",
                                      ", 5"};
    // The same text with its separators swapped, for the comma locale.
    const auto swapped = [](std::string text) {
        for (char& c : text) {
            c = c == '.' ? ',' : c == ',' ? '.' : c;
        }
        return text;
    };
    struct Locale {
        const char* name;
        NumberSeparators seps;
        std::vector<std::string> texts;
    };
    std::vector<Locale> locales{
        {"point", {'.', ','}, {}}, {"comma", {',', '.'}, {}}, {"blank thousands", {',', ' '}, {}}};
    for (const char* text : pointTexts) {
        locales[0].texts.emplace_back(text);
        locales[1].texts.push_back(swapped(text));
    }
    for (const char* text : blankTexts) {
        locales[2].texts.emplace_back(text);
    }
    const AnalysisState example = state();
    std::ostringstream faults;
    int stored = 0;
    int refused = 0;
    for (const Locale& locale : locales) {
        for (const std::string& text : locale.texts) {
            const QString typed = QString::fromStdString(text);
            double read = 0;
            const bool taken = ReadTypedNumber(text, read, locale.seps);
            (taken ? stored : refused) += 1;
            const std::string where = std::string("\n  ") + locale.name + " \"" + text + "\" ";
            const auto check = [&](const std::vector<std::string>& messages, double value,
                                   const std::string& box) {
                if (!taken && messages != std::vector<std::string>{NotANumberMessage(text)}) {
                    faults << where << box << ": not refused once" << messages.size();
                } else if (taken && !messages.empty()) {
                    faults << where << box << ": " << messages.front();
                } else if (taken && value != read) {
                    faults << where << box << " holds "
                           << GeneralNumberText(value, kPointSeparators) << ", the check read "
                           << GeneralNumberText(read, kPointSeparators);
                }
            };

            // The main window's nominal value.
            state() = example;
            state().DecimalSeparator = locale.seps.decimal;
            state().ThousandSeparator = locale.seps.thousands;
            main->RefreshMainScreen();
            auto* mode = main->findChild<QLineEdit*>(QStringLiteral("ModeBox"));
            ASSERT_NE(mode, nullptr);
            const double before = state().SUMode;
            const std::vector<std::string> messages = PasteAndTab(main, mode, typed, modal);
            check(messages, taken ? state().SUMode : before, "ModeBox");
            if (!taken && state().SUMode != before) {
                faults << where << "ModeBox: a refused text changed the nominal value";
            }

            // The MTE Random uncertainty, kept as its text (a positive number there).
            if (taken && read <= 0) {
                continue;
            }
            const WindowRow* sheet = nullptr;
            const std::vector<WindowRow> rows = EveryWindow();
            for (const WindowRow& row : rows) {
                sheet = std::string(row.name) == "MTEError" ? &row : sheet;
            }
            ASSERT_NE(sheet, nullptr);
            QWidget* w = show(*sheet);
            ASSERT_NE(w, nullptr);
            auto* cell = w->findChild<QLineEdit*>(QStringLiteral("UncertaintyBox(1)"));
            ASSERT_NE(cell, nullptr);
            const std::string kept = state().ErrorSourceTable[1][3];
            const std::vector<std::string> cellMessages = PasteAndTab(w, cell, typed, modal);
            sheet->accept(w);
            QCoreApplication::processEvents();
            const std::string held = state().ErrorSourceTable[1][3];
            check(cellMessages, ParseNumber(held, locale.seps), "UncertaintyBox(1)");
            if (!taken && held != kept) {
                faults << where << "UncertaintyBox(1): a refused text changed the table";
            }
            sheet->unload();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    EXPECT_TRUE(faults.str().empty()) << faults.str();
    EXPECT_GT(stored, 10);
    EXPECT_GT(refused, 10);
}

// What every value box of every window stores is the number its check read. A number pasted
// among words and units ("ca. <n> V", and "k2V <n>%" whose word holds a digit and whose number
// a "%" follows, with the box's own menu) gives the messages, the other
// displays and the analysis, once the box is left and once the window closes with its OK, that
// the number pasted alone gives (the box itself may keep the words); two cells of a pasted row
// ("Mean<tab><n>") and a word joined to the number by a no-break space ("Vref<no-break
// space><n>"), which the stored reading would read as another number, are refused with one
// message, the box shows its text again and the analysis is what the refusal of a typed "1.2.3"
// leaves. Where the desktop groups thousands with a blank (fr_FR), a no-break space is a blank
// and "Vref<no-break space><n>" a word before the number, which gives what the number alone
// gives. Each edit runs in the window opened afresh over the example analysis.
TEST_F(EveryValueBox, StoresTheNumberItsCheckReadInEveryBox) {
    const AnalysisState example = state();
    using Worded = std::tuple<QString, QString, const char*>;
    using Refused = std::pair<QString, const char*>;
    std::vector<Worded> wordedForms{{QStringLiteral("ca. "), QStringLiteral(" V"), "ca. <n> V"},
                                    {QStringLiteral("k2V "), QStringLiteral("%"), "k2V <n>%"}};
    std::vector<Refused> refusedForms{{QStringLiteral("Mean\t"), "Mean<tab><n>"}};
    const Worded noBreakWord{QStringLiteral("Vref\u00A0"), QString(), "Vref<no-break space><n>"};
    if (example.ThousandSeparator == ' ') {
        wordedForms.push_back(noBreakWord);
    } else {
        refusedForms.emplace_back(std::get<0>(noBreakWord), std::get<2>(noBreakWord));
    }
    for (const WindowRow& row : EveryWindow()) {
        for (const WindowSetting& setting : SettingsOf(row)) {
            std::vector<QLineEdit*> boxes;
            if (!openAfresh(row, setting, example, boxes)) {
                ADD_FAILURE() << row.name << setting.name << ": the window does not open";
                continue;
            }
            std::vector<std::string> names;
            for (const QLineEdit* box : boxes) {
                names.push_back(box->objectName().toStdString());
            }
            row.unload();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            // An edit: the text made from the number the box takes, typed or pasted.
            const auto edit = [&](std::size_t index, const QString& before, const QString& after,
                                  bool pasted) {
                return editAfresh(
                    row, setting, example, index,
                    [&](QLineEdit* box) {
                        const QString text = before + OtherNumberFor(box) + after;
                        box->selectAll();
                        if (!pasted) {
                            QTest::keyClicks(box, text);
                            return true;
                        }
                        QApplication::clipboard()->setText(text);
                        return RunContextCommand(box, QStringLiteral("&Paste")) &&
                               box->text() == text;
                    },
                    false);
            };
            std::ostringstream faults;
            for (std::size_t i = 0; i < names.size(); ++i) {
                const std::string where = "\n  " + names[i] + ": ";
                const EditOutcome typed = edit(i, {}, {}, true);
                if (!typed.ran) {
                    faults << where << "cannot be pasted into";
                    continue;
                }
                // Words and units around the number, a word with a digit before it and a percent
                // sign joined to it: the box's rewrite keeps the number read.
                for (const auto& [before, after, shownAs] : wordedForms) {
                    const EditOutcome worded = edit(i, before, after, true);
                    if (!worded.ran) {
                        faults << where << shownAs << " cannot be pasted";
                        continue;
                    }
                    for (std::size_t k = 0; k < worded.shown.size() && k < typed.shown.size();
                         ++k) {
                        // The box itself may keep the words as the user gave them.
                        if (worded.shown[k] != typed.shown[k] &&
                            worded.shown[k].first != names[i]) {
                            faults << where << shownAs << ": " << worded.shown[k].first
                                   << " shows \"" << worded.shown[k].second << "\", typed <n> \""
                                   << typed.shown[k].second << "\"";
                        }
                    }
                    if (worded.messages != typed.messages) {
                        faults << where << shownAs << ": " << worded.messages.size()
                               << " messages, <n> alone " << typed.messages.size();
                    }
                    if (worded.analysisLeft != typed.analysisLeft ||
                        worded.analysis != typed.analysis) {
                        faults << where << shownAs << ": the analysis is not the number's alone";
                    }
                }
                const EditOutcome mistyped = editAfresh(
                    row, setting, example, i,
                    [](QLineEdit* box) {
                        box->selectAll();
                        QTest::keyClicks(box, QStringLiteral("1.2.3"));
                        return true;
                    },
                    false);
                for (const auto& [before, shownAs] : refusedForms) {
                    const EditOutcome pasted = edit(i, before, {}, true);
                    if (pasted.messages.size() != 1 ||
                        pasted.messages[0].rfind(" is not a valid number.") == std::string::npos) {
                        faults << where << shownAs
                               << " not refused once: " << pasted.messages.size() << " messages";
                    }
                    if (pasted.textLeft != pasted.textAtEntry) {
                        faults << where << shownAs << " leaves \"" << pasted.textLeft.toStdString()
                               << "\"";
                    }
                    if (pasted.analysis != mistyped.analysis) {
                        faults << where << shownAs
                               << ": the analysis is not the one a refusal leaves";
                    }
                }
            }
            EXPECT_TRUE(faults.str().empty()) << row.name << setting.name << " (" << names.size()
                                              << " value boxes):" << faults.str();
            std::cout << "[ stored   ] " << row.name << setting.name << ": " << names.size()
                      << " value boxes\n";
        }
    }
}

// A refused entry leaves its window where it was and as large as it was (the return from the
// message box is no activation of the window that re-centres it): each window with value
// boxes, the tolerance offset worksheet also with the MTE given by an uncertainty, whose
// captions ask for another width.
TEST_F(EveryValueBox, ARefusalLeavesTheWindowWhereItIs) {
    for (const WindowRow& row : EveryWindow()) {
        const bool offsets = std::string(row.name) == "OffsetCalc";
        for (const bool uncertaintyMode : {false, true}) {
            if (uncertaintyMode && !offsets) {
                continue;
            }
            QWidget* w = show(row);
            if (!w) {
                ADD_FAILURE() << row.name << ": the window does not open";
                continue;
            }
            BackTo(w);
            if (uncertaintyMode) {
                static_cast<OffsetCalc*>(w)->opt_MTETolerance[1]->click();
                BackTo(w);
            }
            std::vector<QLineEdit*> boxes = valueBoxes(w, row);
            if (uncertaintyMode) {
                boxes = {static_cast<OffsetCalc*>(w)->txt_PctInTol[1]}; // Confidence (%)
            }
            if (!boxes.empty()) {
                const QRect placed = w->frameGeometry();
                QLineEdit* box = boxes.front();
                box->setFocus(Qt::TabFocusReason);
                box->selectAll();
                QTest::keyClicks(box, QStringLiteral("abc"));
                QTest::keyClick(box, Qt::Key_Tab);
                BackTo(w);
                ASSERT_FALSE(modal.messages.empty()) << row.name;
                EXPECT_EQ(w->frameGeometry(), placed)
                    << row.name << (uncertaintyMode ? " (MTE uncertainty)" : "") << ", "
                    << box->objectName().toStdString() << " refused";
                modal.messages.clear();
            }
            if (std::string(row.name) != "Veltrax") {
                row.unload();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            }
        }
    }
}

// ---------------------------------------------------------------- sizes at two scales

// What is smaller than its text needs in the window, one line each.
std::string SizeFaults(QWidget* w, bool (*own)(QWidget*, QWidget*)) {
    std::ostringstream faults;
    const auto report = [&faults](QWidget* c, const char* what, int has, int needs) {
        if (has < needs) {
            faults << "\n  " << c->metaObject()->className() << " " << c->objectName().toStdString()
                   << ": " << what << " " << has << " < " << needs;
        }
    };
    for (QWidget* c : w->findChildren<QWidget*>()) {
        if (!own(w, c)) {
            continue;
        }
        if (auto* box = qobject_cast<QLineEdit*>(c)) {
            if (box->width() <= 1 || box->height() <= 1) {
                continue; // an unseen focus holder
            }
            report(c, "height", box->height(), box->sizeHint().height());
            if (box->isReadOnly() || !box->isEnabled()) { // a display: its text cannot scroll
                const QFontMetrics fm = box->fontMetrics();
                const int frame = box->sizeHint().height() - fm.height();
                report(c, "width", box->width(), fm.horizontalAdvance(box->text()) + frame);
            }
        } else if (auto* label = qobject_cast<QLabel*>(c)) {
            if (label->text().trimmed().isEmpty() || label->width() <= 1) {
                continue;
            }
            if (label->wordWrap()) {
                report(c, "height", label->height(), label->heightForWidth(label->width()));
            } else {
                report(c, "width", label->width(), label->sizeHint().width());
                report(c, "height", label->height(), label->sizeHint().height());
            }
        } else if (auto* button = qobject_cast<QAbstractButton*>(c)) {
            if (button->text().isEmpty()) {
                continue;
            }
            report(c, "width", button->width(), button->sizeHint().width());
            report(c, "height", button->height(), button->sizeHint().height());
        } else if (auto* list = qobject_cast<QComboBox*>(c)) {
            report(c, "height", list->height(), list->sizeHint().height());
        } else if (auto* area = qobject_cast<QScrollArea*>(c)) {
            if (area->horizontalScrollBar()->isVisible()) {
                faults << "\n  " << area->objectName().toStdString() << ": scrolls horizontally";
            }
        }
    }
    const QRect frame = w->frameGeometry();
    if (frame.width() > kScreenWidth || frame.height() > kScreenHeight) {
        faults << "\n  the window is " << frame.width() << " x " << frame.height()
               << " with its frame";
    }
    return faults.str();
}

class EveryWindowOnThisScreen : public EveryWindowFixture {};

// Run by EveryWindow.FitsItsTextsAndTheScreenAt96DpiAndTwiceThat on a screen of its own.
TEST_F(EveryWindowOnThisScreen, FitsItsTexts) {
    if (!qEnvironmentVariableIsSet("VELTRAX_SCREEN_CHECK")) {
        GTEST_SKIP() << "run on a configured screen by EveryWindow.FitsItsTexts...";
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_EQ(screen->geometry().size(), QSize(kScreenWidth, kScreenHeight));
    for (const WindowRow& row : EveryWindow()) {
        QWidget* w = show(row);
        if (!w) {
            ADD_FAILURE() << row.name << ": the window does not open";
            continue;
        }
        const std::string faults = SizeFaults(w, &EveryWindowFixture::ownControl);
        EXPECT_TRUE(faults.empty())
            << row.name << " at " << screen->devicePixelRatio() << " x:" << faults;
        if (std::string(row.name) != "Veltrax") {
            row.unload();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

// Each window at 96 dpi and at 192 dpi (twice the scale) on a 1366 x 768 screen with window
// frames: each configuration runs the check above in a program of its own, since a screen's
// configuration is read when the program starts.
TEST(EveryWindow, FitsItsTextsAndTheScreenAt96DpiAndTwiceThat) {
    if (qEnvironmentVariableIsSet("VELTRAX_SCREEN_CHECK")) {
        GTEST_SKIP();
    }
    QTemporaryDir dir;
    for (const int scale : {1, 2}) {
        SCOPED_TRACE(scale);
        const QString config = dir.filePath(QStringLiteral("screen%1.json").arg(scale));
        QFile file(config);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral(R"({"synchronousWindowSystemEvents": false,)"
                                  R"( "windowFrameMargins": true, "screens": [{"name": "Laptop",)"
                                  R"( "x": 0, "y": 0, "width": %1, "height": %2,)"
                                  R"( "logicalDpi": %3, "logicalBaseDpi": 96, "dpr": 1}]})")
                       .arg(kScreenWidth * scale)
                       .arg(kScreenHeight * scale)
                       .arg(96 * scale)
                       .toUtf8());
        file.close();
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"),
                           QStringLiteral("offscreen:configfile=") + config);
        environment.insert(QStringLiteral("VELTRAX_SCREEN_CHECK"), QString::number(scale));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=EveryWindowOnThisScreen.*")});
        ASSERT_TRUE(child.waitForFinished(600000));
        const QString output = QString::fromUtf8(child.readAll());
        EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    }
}

} // namespace
} // namespace vx::test
