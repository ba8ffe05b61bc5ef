// A leave lets no event run: in every value box of every window (EveryWindow.h, the grids' number
// cells too), a number typed and applied by Enter (in the box, or by the command Enter presses),
// or the box left by Tab with a number or a text it refuses, run their handlers (the check, what
// they store and derive, editingFinished) without a pass of the event loop, so that a key the
// user typed meanwhile reaches a box only once they are over. An event posted just before the
// key is still waiting when the key has been handled.
#include "EveryWindowFixture.h"

#include "EventQueue.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <iostream>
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

} // namespace
} // namespace vx::test
