// A key that changes no text is no edit, and a box entered and left without one changes nothing,
// in every box of every window (EveryWindow.h): a box clicked into, Ctrl+C, the caret moved
// (Home, End, the arrows), Backspace at the start and Delete at the end, Shift alone, and in a
// box that only shows a value a letter too, then the box left by Tab or by a click into another
// box and the window closed with its OK (else as it closes): the analysis file is byte for byte
// the one of the window opened and closed untouched, no run mark moved and no message came.
#include "EveryWindowFixture.h"

#include "ModalMessageUi.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace vx::test {
namespace {

struct Key {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

// Keys that change no box's text: a copy, caret moves, Backspace with the caret at the start and
// Delete with it at the end, a modifier alone.
const Key kKeysThatChangeNoText[] = {
    {"Ctrl+C", Qt::Key_C, Qt::ControlModifier},
    {"Home", Qt::Key_Home},
    {"Backspace", Qt::Key_Backspace},
    {"End", Qt::Key_End},
    {"Delete", Qt::Key_Delete},
    {"Left", Qt::Key_Left},
    {"Right", Qt::Key_Right},
    {"Up", Qt::Key_Up},
    {"Down", Qt::Key_Down},
    {"Shift", Qt::Key_Shift},
};

// In a box that only shows a value no key changes the text: a letter too.
const Key kKeysInADisplay[] = {{"a", Qt::Key_A}, {"Delete", Qt::Key_Delete}};

class EveryWindowKeys : public EveryWindowFixture {
protected:
    void SetUp() override {
        EveryWindowFixture::SetUp();
        example = state();
    }

    // The window opened afresh over the analysis held, the main window showing it.
    QWidget* open(const WindowRow& row) {
        QCoreApplication::processEvents();
        main->RefreshMainScreen();
        QWidget* w = show(row);
        if (w) {
            BackTo(w);
        }
        return w;
    }

    void close(const WindowRow& row, QWidget* w) {
        BackTo(w);
        if (row.accept) {
            row.accept(w);
            QCoreApplication::processEvents();
        }
        if (std::string(row.name) != "Veltrax") {
            row.unload();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        } else if (QWidget* focus = QApplication::focusWidget()) {
            focus->clearFocus(); // the box the focus went on to is left too
            BackTo(w);
        }
    }

    // The boxes of the window the user can click into, those that only show a value included;
    // and the window's grid, when it has one.
    static std::vector<QWidget*> boxes(QWidget* w) {
        std::vector<QWidget*> found;
        for (QWidget* c : w->findChildren<QWidget*>()) {
            const bool box = qobject_cast<QLineEdit*>(c) || qobject_cast<QTableWidget*>(c);
            if (box && ownControl(w, c) && c->isEnabled() && (c->focusPolicy() & Qt::ClickFocus) &&
                c->width() > 1 && c->height() > 1) {
                found.push_back(c);
            }
        }
        return found;
    }

    // Clicks into the box (a grid: its first cell).
    static void clickInto(QWidget* box) {
        if (auto* grid = qobject_cast<QTableWidget*>(box)) {
            const QRect cell = grid->visualItemRect(grid->item(0, 0));
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                              cell.isValid() ? cell.center() : QPoint(5, 5));
        } else {
            QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
        }
    }

    ModalMessageUi modal;
    AnalysisState example;
};

// The marks of the run that later leaves, OKs and computations act on and the analysis file does
// not keep: the once-only questions asked, the nominal value's protection of the offsets' parts,
// the total typed in the main window, the analysis changed.
struct RunMarks {
    bool warnedPctInTol100 = true;
    bool warnedUpperPhysLimit = true;
    bool warnedPhysLimitAtMode = true;
    bool modeChanged = true;
    bool mteOffsetBoxTyped = false;
    bool dataChanged = false;

    static RunMarks Of(const AnalysisState& s) {
        return {s.WarnedPctInTol100, s.WarnedUpperPhysLimit, s.WarnedPhysLimitAtMode,
                s.ModeChanged,       s.MTEOffsetBoxTyped,    s.DataChanged};
    }
    // Set as a run leaves them after the questions were asked and the nominal value changed.
    void SetIn(AnalysisState& s) const {
        s.WarnedPctInTol100 = warnedPctInTol100;
        s.WarnedUpperPhysLimit = warnedUpperPhysLimit;
        s.WarnedPhysLimitAtMode = warnedPhysLimitAtMode;
        s.ModeChanged = modeChanged;
        s.MTEOffsetBoxTyped = mteOffsetBoxTyped;
        s.DataChanged = dataChanged;
    }
};

// The marks that the keys moved and the pass without them left as they were set.
std::string MovedMarks(const RunMarks& withKeys, const RunMarks& withoutKeys) {
    const RunMarks set;
    std::string moved;
    const auto check = [&](bool RunMarks::*mark, const char* name) {
        if (withKeys.*mark != set.*mark && withoutKeys.*mark == set.*mark) {
            moved += std::string(" ") + name;
        }
    };
    check(&RunMarks::warnedPctInTol100, "WarnedPctInTol100");
    check(&RunMarks::warnedUpperPhysLimit, "WarnedUpperPhysLimit");
    check(&RunMarks::warnedPhysLimitAtMode, "WarnedPhysLimitAtMode");
    check(&RunMarks::modeChanged, "ModeChanged");
    check(&RunMarks::mteOffsetBoxTyped, "MTEOffsetBoxTyped");
    check(&RunMarks::dataChanged, "DataChanged");
    return moved;
}

// What one pass over a box did: the window opened over the analysis held, the box clicked
// into, the keys pressed (or none), the box left and the window closed.
struct Pass {
    bool ran = false;
    QString shown;    // the box's text before the keys
    QString shownNow; // and after them
    std::vector<MessageRecord> messages;
    RunMarks marks;
};

// Every box of every window the user can click into (those that only show a value too, and the
// grids), over the example analysis, in every setting that shows boxes of its own (the hidden
// panels): the box clicked into, Ctrl+C, Home, Backspace (the caret at the start), End, Delete
// (the caret at the end), the arrows and Shift alone, and in a box that only shows a value a
// letter and Delete, then the box left by Tab or by a click into the next box and the window
// closed with its OK (else as it closes). The analysis file is byte for byte the one the window
// leaves when it is opened and closed with no box entered, both without a key and with the keys:
// a box entered and left with no text changed rewrites no value and no format (the example holds
// shown texts that are rounded, an MTE bias uncertainty of 0.1531 V beside a limit of 0.3 V at
// 95 %, so a value derived again from a shown text changes the file). No message comes, the box
// shows what it showed, and no mark that a later leave, OK or computation acts on moved where the
// pass without a key left it.
TEST_F(EveryWindowKeys, AKeyThatChangesNoTextIsNoEdit) {
    const QString saved = env.root() + QStringLiteral("/state.vxa");
    for (const WindowRow& row : EveryWindow()) {
        for (const WindowSetting& setting : SettingsOf(row)) {
            const auto openChosen = [&]() -> QWidget* {
                if (setting.analysis) {
                    setting.analysis(state());
                }
                QWidget* w = open(row);
                if (w && setting.chosen) {
                    setting.chosen(w);
                    BackTo(w);
                }
                return w;
            };
            state() = example;
            QWidget* w = openChosen();
            if (!w) {
                ADD_FAILURE() << row.name << ": the window does not open";
                continue;
            }
            std::vector<std::string> names;
            for (const QWidget* box : boxes(w)) {
                names.push_back(box->objectName().toStdString());
            }
            close(row, w);
            // The analysis as the window leaves it when no box is entered.
            RunMarks().SetIn(state());
            const QByteArray untouched = SavedAnalysis(saved);

            // The box left (by Tab or by a click into another box), with the keys pressed in it
            // or without a key, over the analysis held.
            const auto pass = [&](std::size_t i, bool byClick, bool keys) {
                Pass out;
                RunMarks().SetIn(state());
                QWidget* w = openChosen();
                const std::vector<QWidget*> walked = w ? boxes(w) : std::vector<QWidget*>{};
                if (i >= walked.size() || walked[i]->objectName().toStdString() != names[i]) {
                    if (w) {
                        close(row, w);
                    }
                    return out;
                }
                out.ran = true;
                modal.messages.clear();
                QWidget* box = walked[i];
                clickInto(box);
                BackTo(w);
                auto* line = qobject_cast<QLineEdit*>(box);
                out.shown = line ? line->text() : QString();
                if (keys) {
                    for (const Key& key : kKeysThatChangeNoText) {
                        QTest::keyClick(QApplication::focusWidget(), key.key, key.modifiers);
                    }
                    if (line && line->isReadOnly()) {
                        for (const Key& key : kKeysInADisplay) {
                            QTest::keyClick(line, key.key, key.modifiers);
                        }
                    }
                }
                out.shownNow = line ? line->text() : QString();
                QWidget* next = nullptr;
                for (std::size_t k = 1; byClick && !next && k < walked.size(); ++k) {
                    QWidget* other = walked[(i + k) % walked.size()];
                    next = other->isVisible() && other->isEnabled() ? other : nullptr;
                }
                if (next) {
                    clickInto(next);
                } else {
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                }
                BackTo(w);
                close(row, w);
                out.messages = modal.messages;
                out.marks = RunMarks::Of(state());
                return out;
            };

            std::ostringstream faults;
            for (std::size_t i = 0; i < names.size(); ++i) {
                for (const bool byClick : {false, true}) {
                    const std::string where = "\n  " + names[i] +
                                              (byClick ? " (left by a click)" : " (left by Tab)") +
                                              ": ";
                    state() = example;
                    const Pass without = pass(i, byClick, false);
                    const QByteArray entered = SavedAnalysis(saved);
                    const Pass with = pass(i, byClick, true);
                    if (!without.ran || !with.ran) {
                        faults << where << "not found when the window opened again";
                        continue;
                    }
                    if (with.shownNow != with.shown) {
                        faults << where << "shows \"" << with.shownNow.toStdString() << "\", not \""
                               << with.shown.toStdString() << "\"";
                    }
                    if (!without.messages.empty() || !with.messages.empty()) {
                        faults << where << Messages(without.messages) << Messages(with.messages);
                    }
                    if (const std::string moved = MovedMarks(with.marks, without.marks);
                        !moved.empty()) {
                        faults << where << "the keys moved" << moved;
                    }
                    if (entered != untouched) {
                        faults << where << "entered and left, the analysis is not the untouched one"
                               << Differences(untouched, entered);
                    }
                    if (const QByteArray after = SavedAnalysis(saved); after != entered) {
                        faults << where << "the analysis is not the one without a key"
                               << Differences(entered, after);
                    }
                }
            }
            EXPECT_TRUE(faults.str().empty())
                << row.name << setting.name << " (" << names.size() << " boxes):" << faults.str();
            std::cout << "[ keys     ] " << row.name << setting.name << ": " << names.size()
                      << " boxes\n";
        }
    }
}

} // namespace
} // namespace vx::test
