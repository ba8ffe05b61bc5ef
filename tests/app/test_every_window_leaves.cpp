// A leave lets no event run: in every value box of every window (EveryWindow.h, the grids' number
// cells too), a number typed and applied by Enter (in the box, or by the command Enter presses),
// or the box left by Tab with a number or a text it refuses, run their handlers (the check, what
// they store and derive, editingFinished) without a pass of the event loop, so that a key the
// user typed meanwhile reaches a box only once they are over. An event posted just before the
// key is still waiting when the key has been handled.
//
// And a leave is a leave however it comes: a number applied by Enter, left by Tab or by a click
// into another box stores the same, says the same and presses the same buttons.
#include "EveryWindowFixture.h"

#include "EventQueue.h"
#include "ModalMessageUi.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace vx::test {
namespace {

class EveryLeave : public EveryWindowFixture {
protected:
    void SetUp() override {
        EveryWindowFixture::SetUp();
        example = state();
    }

    // The window opened afresh over the example analysis in a setting, and the names of its value
    // boxes (then "cell r,c" for each number cell of its grid).
    QWidget* openAfresh(const WindowRow& row, const WindowSetting& setting,
                        std::vector<std::string>& names) {
        RunQueuedEvents();
        state() = example;
        QWidget* w = showWith(row, setting);
        names.clear();
        if (w) {
            for (QLineEdit* box : ValueBoxes(w, row)) {
                names.push_back(box->objectName().toStdString());
            }
            for (const auto& [r, c] : row.numberCells) {
                names.push_back("cell " + std::to_string(r) + "," + std::to_string(c));
            }
        }
        return w;
    }

    // The control text is typed into for the box or cell of that index (an empty text: another
    // number than the one shown): the box, or the grid's cell editor.
    static QWidget* typeInto(QWidget* w, const WindowRow& row, std::size_t index,
                             const QString& text) {
        const std::vector<QLineEdit*> boxes = ValueBoxes(w, row);
        if (index < boxes.size()) {
            QLineEdit* box = boxes[index];
            box->setFocus(Qt::TabFocusReason);
            RunQueuedEvents();
            box->selectAll();
            QTest::keyClicks(box, text.isEmpty() ? OtherNumberFor(box) : text);
            return box;
        }
        auto* grid = w->findChild<QTableWidget*>(QStringLiteral("ss"));
        const std::size_t cell = index - boxes.size();
        if (!grid || cell >= row.numberCells.size()) {
            return nullptr;
        }
        const auto [r, c] = row.numberCells[cell];
        QLineEdit* editor = OpenCellEditor(grid, r, c);
        if (editor) {
            QTest::keyClicks(editor, text.isEmpty() ? QStringLiteral("0.25") : text);
        }
        return editor;
    }

    AnalysisState example;
};

TEST_F(EveryLeave, LetsNoEventRun) {
    int walked = 0;
    for (const WindowRow& row : EveryWindow()) {
        for (const WindowSetting& setting : SettingsOf(row)) {
            std::vector<std::string> names;
            if (!openAfresh(row, setting, names)) {
                ADD_FAILURE() << row.name << setting.name << ": the window does not open";
                continue;
            }
            std::ostringstream faults;
            for (std::size_t i = 0; i < names.size(); ++i) {
                if (i > 0) {
                    if (std::string(row.name) != "Veltrax") {
                        row.unload();
                    }
                    openAfresh(row, setting, names);
                }
                QPointer<QWidget> w = row.load();
                if (!w) {
                    faults << "\n  " << names[i] << ": the window does not open";
                    continue;
                }
                BackTo(w);
                // A number applied by Enter, one left by Tab, a text refused when left.
                const std::pair<QString, Qt::Key> entries[] = {
                    {QString(), Qt::Key_Return},
                    {QString(), Qt::Key_Tab},
                    {QStringLiteral("abc"), Qt::Key_Tab}};
                for (const auto& [text, key] : entries) {
                    QWidget* typed = w ? typeInto(w, row, i, text) : nullptr;
                    if (!typed) {
                        break;
                    }
                    const int yields = ui.yields;
                    const PostedEventProbe probe;
                    QTest::keyClick(typed, key);
                    ++walked;
                    if (probe.ran() || ui.yields != yields) {
                        faults << "\n  " << names[i] << ", "
                               << (text.isEmpty() ? "a number" : "abc")
                               << (key == Qt::Key_Tab ? " and Tab" : " and Enter")
                               << ": the handlers let queued events run";
                    }
                    RunQueuedEvents();
                    BackTo(w);
                }
            }
            EXPECT_TRUE(faults.str().empty()) << row.name << setting.name << faults.str();
            std::cout << "[ leaves   ] " << row.name << setting.name << ": " << names.size()
                      << " boxes\n";
            if (std::string(row.name) != "Veltrax") {
                row.unload();
            }
            RunQueuedEvents();
        }
    }
    EXPECT_GT(walked, 100);
}

// ---------------------------------------------------------------- Enter, Tab and a click alike

enum class Leave { Enter, Tab, Click };

const char* NameOf(Leave leave) {
    return leave == Leave::Enter ? "Enter" : leave == Leave::Tab ? "Tab" : "a click";
}

// What one leave of a box did: the analysis once the box was left (by Enter: once applied, and
// again once the box was left by Tab afterwards) and once OK closed the window, the messages
// and the buttons of the window that the leave pressed.
struct LeaveOutcome {
    bool ran = false;
    QByteArray left;
    QByteArray leftAgain;
    QByteArray afterOK;
    std::vector<std::string> messages;
    std::vector<std::string> pressed;
};

class EveryLeaveAlike : public EveryLeave {
protected:
    // The control a click leaves the typed box or cell for: the next value box of the walk (or
    // another box the user can click into), or the next cell of the grid; with the point to
    // click. nullptr when there is none.
    static QWidget* clickTarget(QWidget* w, const WindowRow& row, std::size_t index,
                                const QWidget* typed, QPoint& at) {
        const std::vector<QLineEdit*> boxes = ValueBoxes(w, row);
        if (index >= boxes.size()) {
            auto* grid = w->findChild<QTableWidget*>(QStringLiteral("ss"));
            const auto [r, c] = row.numberCells[index - boxes.size()];
            const QRect cell = grid->visualRect(grid->model()->index(r + 1, c));
            at = cell.center();
            return cell.isValid() ? grid->viewport() : nullptr;
        }
        std::vector<QLineEdit*> others;
        for (std::size_t k = 1; k < boxes.size(); ++k) {
            others.push_back(boxes[(index + k) % boxes.size()]);
        }
        for (QLineEdit* box : w->findChildren<QLineEdit*>()) {
            if (ownControl(w, box) && box->isEnabled() && (box->focusPolicy() & Qt::ClickFocus)) {
                others.push_back(box);
            }
        }
        for (QLineEdit* box : others) {
            if (box != typed && box->isVisible()) {
                at = box->rect().center();
                return box;
            }
        }
        return nullptr;
    }

    // A text (empty: another number than the one shown) typed into the box or cell of that index
    // in the window opened afresh, then the box left.
    LeaveOutcome leaveAfresh(const WindowRow& row, const WindowSetting& setting, std::size_t index,
                             const QString& text, Leave leave) {
        const QString saved = env.root() + QStringLiteral("/state.vxa");
        const bool mainWindow = std::string(row.name) == "Veltrax";
        LeaveOutcome out;
        if (mainWindow) {
            // The main window is not opened afresh: the box the last walk left the focus in is
            // left now, before the analysis is set back.
            if (auto* name = main->findChild<QLineEdit*>(QStringLiteral("SystemIDBox"))) {
                name->setFocus(Qt::TabFocusReason);
                RunQueuedEvents();
            }
        }
        std::vector<std::string> names;
        QPointer<QWidget> w = openAfresh(row, setting, names);
        if (w && index < names.size()) {
            BackTo(w);
            std::vector<std::string> pressed;
            QObject presses; // the buttons' connections end with it
            for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
                QObject::connect(b, &QAbstractButton::clicked, &presses, [&pressed, b] {
                    pressed.push_back(b->objectName().toStdString());
                });
            }
            QPointer<QWidget> typed = typeInto(w, row, index, text);
            QPoint at;
            QWidget* target = typed ? clickTarget(w, row, index, typed, at) : nullptr;
            out.ran = typed && (leave != Leave::Click || target);
            if (out.ran) {
                modal.messages.clear();
                pressed.clear();
                if (leave == Leave::Click) {
                    QTest::mouseClick(target, Qt::LeftButton, {}, at);
                } else {
                    QTest::keyClick(typed, leave == Leave::Enter ? Qt::Key_Return : Qt::Key_Tab);
                }
                RunQueuedEvents();
                BackTo(w);
                out.left = SavedAnalysis(saved);
                out.pressed = pressed;
                if (leave == Leave::Enter && typed && typed->hasFocus()) {
                    QTest::keyClick(typed, Qt::Key_Tab);
                    RunQueuedEvents();
                    BackTo(w);
                }
                out.leftAgain = SavedAnalysis(saved);
                for (const MessageRecord& m : modal.messages) {
                    out.messages.push_back(m.text);
                }
                modal.messages.clear();
                if (row.accept && w) {
                    row.accept(w);
                    RunQueuedEvents();
                }
                out.afterOK = SavedAnalysis(saved);
            }
        }
        if (!mainWindow) {
            row.unload();
        }
        RunQueuedEvents();
        return out;
    }

    ModalMessageUi modal;
};

// The faults of a leave against the leave by Tab: what it stored, said and pressed otherwise.
std::string Unlike(const LeaveOutcome& tab, const LeaveOutcome& other, Leave leave) {
    std::ostringstream faults;
    const std::string by = std::string(" by ") + NameOf(leave) + ", ";
    if (other.left != tab.left) {
        faults << by << "the box left:" << Differences(tab.left, other.left);
    }
    if (other.leftAgain != tab.left) {
        faults << by << "then Tab:" << Differences(tab.left, other.leftAgain);
    }
    if (other.afterOK != tab.afterOK) {
        faults << by << "after OK:" << Differences(tab.afterOK, other.afterOK);
    }
    if (other.messages != tab.messages) {
        faults << by << other.messages.size() << " messages, by Tab " << tab.messages.size() << ":";
        for (const std::string& m : other.messages) {
            faults << " [" << m << "]";
        }
    }
    if (other.pressed != tab.pressed) {
        faults << by << "pressed";
        for (const std::string& b : other.pressed) {
            faults << " " << b;
        }
        faults << "; by Tab";
        for (const std::string& b : tab.pressed) {
            faults << " " << b;
        }
    }
    return faults.str();
}

// In every value box and number cell of every window, a number left by Enter (the focus kept in
// the box, then left by Tab), by Tab and by a click into another box stores the same analysis,
// before and after OK, gives the same messages and presses the same buttons: Enter presses no
// button of the window that Tab does not, the window's default button included. A text the box
// refuses is refused alike by Enter and by Tab. Each leave runs in the window opened afresh.
TEST_F(EveryLeaveAlike, StoresSaysAndPressesTheSame) {
    int walked = 0;
    for (const WindowRow& row : EveryWindow()) {
        for (const WindowSetting& setting : SettingsOf(row)) {
            std::vector<std::string> names;
            if (!openAfresh(row, setting, names)) {
                ADD_FAILURE() << row.name << setting.name << ": the window does not open";
                continue;
            }
            if (std::string(row.name) != "Veltrax") {
                row.unload();
            }
            std::ostringstream faults;
            for (std::size_t i = 0; i < names.size(); ++i) {
                std::map<Leave, LeaveOutcome> number;
                for (const Leave leave : {Leave::Tab, Leave::Enter, Leave::Click}) {
                    number[leave] = leaveAfresh(row, setting, i, QString(), leave);
                }
                if (!number[Leave::Tab].ran || !number[Leave::Enter].ran) {
                    faults << "\n  " << names[i] << ": cannot be typed into";
                    continue;
                }
                ++walked;
                for (const Leave leave : {Leave::Enter, Leave::Click}) {
                    if (number[leave].ran) {
                        if (const std::string f = Unlike(number[Leave::Tab], number[leave], leave);
                            !f.empty()) {
                            faults << "\n  " << names[i] << ", a number" << f;
                        }
                    }
                }
                const LeaveOutcome tab = leaveAfresh(row, setting, i, "abc", Leave::Tab);
                const LeaveOutcome enter = leaveAfresh(row, setting, i, "abc", Leave::Enter);
                if (const std::string f = Unlike(tab, enter, Leave::Enter); !f.empty()) {
                    faults << "\n  " << names[i] << ", abc" << f;
                }
            }
            EXPECT_TRUE(faults.str().empty()) << row.name << setting.name << faults.str();
            std::cout << "[ alike    ] " << row.name << setting.name << ": " << names.size()
                      << " boxes\n";
        }
    }
    EXPECT_GT(walked, 50);
}

} // namespace
} // namespace vx::test
