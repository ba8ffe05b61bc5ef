// The value typed last is the value a command uses: menus, menu bar items, tool buttons, keys and
// buttons pressed from code give a command without taking the focus, and every command that
// reads, stores, computes, prints, plots or closes first ends the edit of the focused box as Tab
// would. Every value box of every window (EveryWindow.h, grid cells included), typed in and
// followed at once by each such command of its window, gives the analysis, before and after the
// window's OK, and the messages that typing, Tab and the same command give; a refused text stops
// the command with one message, the box keeping the focus and nothing stored.
#include "EveryWindowFixture.h"

#include "EventQueue.h"
#include "LocalNumber.h"
#include "ModalMessageUi.h"

#include "frame/ui/Computing.h"
#include "frame/ui/ToolbarImages.h"
#include "uncertainty/plain/WorksheetCommands.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>
#include <QtTest/qtestspontaneevent.h>

#include <gtest/gtest.h>

#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace vx::test {
namespace {

// A command given without moving the focus: a menu item or tool button (an action, by its name or
// by its tool button's key), a button pressed from code (as its access key or another window
// presses it; a hidden one only another window presses), or the window's close box.
struct Command {
    const char* name;
    enum Kind { Action, ToolButton, Button, HiddenButton, CloseBox } kind = Action;
};

// The commands of each window that read, store, compute, print, plot or close (those the window
// shows only with a window of its own registered are disabled here and skipped).
std::vector<Command> CommandsOf(const std::string& window) {
    using K = Command;
    if (window == "Veltrax") {
        return {{"mnu_File_Save"},
                {"save", K::ToolButton},
                {"mnu_FileSaveSummary"},
                {"ComputeResults", K::Button}};
    }
    if (window == "BaselineAnalysis") {
        return {{"mnu_Exit(0)"},
                {"cmd_OK", K::HiddenButton}, // the main window's false accept option presses it
                {"ComputeBaselineResults", K::Button},
                {"mnu_Plot"},
                {"", K::CloseBox}};
    }
    if (window == "GuardbandAnalysis") {
        return {{"mnu_Exit(0)"},
                {"CmdCompute", K::Button},
                {"cmdComputeGuardbands", K::Button},
                {"CmdPlot", K::Button},
                {"cmd_RoundOff", K::Button},
                {"", K::CloseBox}};
    }
    if (window == "ObservedPctWorksheet") {
        return {{"mnu_Exit(0)"},
                {"CmdCompute", K::Button},
                {"cmd_Update", K::Button},
                {"", K::CloseBox}};
    }
    if (window == "ReliabilityModelCoefficients") {
        return {{"mnu_Exit(0)"},
                {"Compute", K::Button},
                {"cmdComputePct", K::Button},
                {"", K::CloseBox}};
    }
    // The uncertainty, data entry and correlation worksheets' close box is their Cancel, which
    // reads nothing typed.
    if (window == "MTEError") {
        return {{"mnu_Exit(1)"},
                {"OK", K::ToolButton},
                {"mnu_ViewDistribution"},
                {"mnu_PrintOptions(1)"}};
    }
    if (window == "DataEntryWorksheet") {
        return {{"mnu_Exit(0)"}};
    }
    if (window == "CorrelationList") {
        return {{"mnu(0)"}};
    }
    if (window == "OffsetCalc") {
        return {{"mnu_OK"},      {"OK", K::ToolButton},      {"mnu_View(1)"},
                {"mnu_View(2)"}, {"plotMTE", K::ToolButton}, {"mnu_Bias(1)"},
                {"mnu_Bias(2)"}, {"", K::CloseBox}};
    }
    if (window == "BiasCalcOption") {
        return {{"mnu(1)"}}; // its close box is its Cancel, which reads nothing typed
    }
    if (window == "UnitsRevision") {
        // Return first: the refusal walk gives each window's first command, its OK (Update reads
        // the multiplier box itself and refuses a mistyped text without the gate).
        return {{"mnu_Return"}, {"mnu_Update"}, {"", K::CloseBox}};
    }
    if (window == "PrintDialog") {
        return {{"mnu_Close"}, {"", K::CloseBox}};
    }
    return {};
}

std::string NameOf(const Command& c) {
    switch (c.kind) {
    case Command::ToolButton:
        return std::string("tool button ") + c.name;
    case Command::Button:
    case Command::HiddenButton:
        return std::string("button ") + c.name;
    case Command::CloseBox:
        return "close box";
    case Command::Action:
        break;
    }
    return std::string("menu item ") + c.name;
}

// Gives the command; false when the window has no such command enabled.
bool Give(QWidget* w, const Command& c) {
    switch (c.kind) {
    case Command::Action:
        return TriggerMenuItem(w, c.name);
    case Command::ToolButton:
        return TriggerToolButton(w, c.name);
    case Command::Button:
    case Command::HiddenButton:
        if (auto* b = w->findChild<QAbstractButton*>(QLatin1String(c.name));
            b && b->isEnabled() && (b->isVisible() || c.kind == Command::HiddenButton)) {
            b->click();
            return true;
        }
        return false;
    case Command::CloseBox: {
        QCloseEvent closeBox;
        QSpontaneKeyEvent::setSpontaneous(&closeBox);
        qApp->notify(w, &closeBox); // as the window system sends it (sendEvent is no close box)
        return true;
    }
    }
    return false;
}

// What typing a value and then a command left: the analysis once the command ran and once the
// window closed with its OK (when it was still open), and the messages.
struct Outcome {
    bool ran = false;
    bool leftAsByTab = false; // the box typed into was left as Tab leaves it when the command came
    QByteArray afterCommand;
    QByteArray afterOK;
    std::vector<std::string> messages;
};

// Whether a box is left as Tab leaves it (the focus moved away with Tab's reason), as the one
// command gate ends the edit before a command that reads it.
class TabLeave final : public QObject {
public:
    explicit TabLeave(QWidget* box) : box_(box) {
        if (box) {
            box->installEventFilter(this);
        }
    }
    ~TabLeave() override {
        if (box_) {
            box_->removeEventFilter(this);
        }
    }
    bool seen = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::FocusOut &&
            static_cast<QFocusEvent*>(event)->reason() == Qt::TabFocusReason) {
            seen = true;
        }
        return false;
    }

private:
    QPointer<QWidget> box_;
};

class EveryWindowCommand : public EveryWindowFixture {
protected:
    void SetUp() override {
        EveryWindowFixture::SetUp();
        example = state();
        // A save writes its file without a dialog.
        example.AnalysisFileName = (env.root() + QStringLiteral("/walk.qvz")).toStdString();
        // COMPUTE RISKS runs its progress window.
        modal.qt().registerWindow(
            "Computing", [] { ShowComputing(); }, [] { UnloadComputing(); });
        // The windows the tolerance offset worksheet's plots and bias reference show, as
        // stand-ins that show nothing: those commands are enabled and run to their end (the bias
        // reference as if OK had kept the % in-tolerance).
        for (const char* shown : {"SUPlot", "MTEPlot", "BiasCalcOption"}) {
            modal.qt().registerWindow(shown, [] {});
        }
        // The decision risk plot (the guardband worksheet's View Plot, the baseline window's
        // Plot), shown and closed at once, not modally; what it took as it loaded (the baseline
        // window's % in-tolerance boxes as they show) is told as a message.
        modal.qt().registerWindow(
            "GuardPlot",
            [this] {
                GuardPlot* plot = LoadWindowInstance<GuardPlot>();
                modal.messages.push_back({"SU % " + plot->txt_SUPctInTol->text().toStdString() +
                                              ", MTE % " +
                                              plot->txt_MTEPctInTol->text().toStdString(),
                                          0, "GuardPlot", 0});
                plot->show();
                RunQueuedEvents();
                UnloadGuardPlot();
            },
            [] { UnloadGuardPlot(); });
        // The uncertainty worksheet's process error plot and report printing, stand-ins (the plot
        // window and the report have walks of their own): its Plot and Print Preview run.
        modal.qt().registerWindow("ErrorPlot", [] {});
        uncertainty::worksheetHooks().PrintUncertaintyFromWorksheet = [](AnalysisState&) {};
        main->UpdateCommandStates();
    }
    void TearDown() override {
        uncertainty::worksheetHooks().PrintUncertaintyFromWorksheet = nullptr;
        EveryWindowFixture::TearDown();
    }

    // The window opened afresh over the example analysis in a setting; its value boxes.
    QWidget* openAfresh(const WindowRow& row, const WindowSetting& setting,
                        std::vector<QWidget*>& boxes) {
        RunQueuedEvents();
        if (std::string(row.name) == "Veltrax") {
            // The main window stays: the box the last pass left the focus in is left first.
            if (auto* name = main->findChild<QLineEdit*>(QStringLiteral("SystemIDBox"))) {
                name->setFocus(Qt::TabFocusReason);
                RunQueuedEvents();
            }
        }
        state() = example;
        QWidget* w = showWith(row, setting);
        if (w) {
            boxes.clear();
            for (QLineEdit* box : ValueBoxes(w, row)) {
                boxes.push_back(box);
            }
            if (auto* grid = w->findChild<QTableWidget*>(QStringLiteral("ss"))) {
                for (std::size_t k = 0; k < row.numberCells.size(); ++k) {
                    boxes.push_back(grid);
                }
            }
        }
        modal.messages.clear();
        return w;
    }

    // Types text (empty: a new value) into the value box of that index (a grid: its number cell,
    // after the boxes); the control that has the focus then (a grid: its cell editor).
    static QWidget* typeInto(const WindowRow& row, const std::vector<QWidget*>& boxes,
                             std::size_t index, const QString& text) {
        if (auto* grid = qobject_cast<QTableWidget*>(boxes[index])) {
            const std::size_t cell = index - (boxes.size() - row.numberCells.size());
            const auto [r, c] = row.numberCells[cell];
            QLineEdit* editor = OpenCellEditor(grid, r, c);
            if (!editor) {
                ADD_FAILURE() << "no cell editor";
                return nullptr;
            }
            QTest::keyClicks(editor, text.isEmpty() ? Local(QStringLiteral("0.25")) : text);
            return editor;
        }
        auto* box = static_cast<QLineEdit*>(boxes[index]);
        box->setFocus(Qt::TabFocusReason);
        RunQueuedEvents();
        box->selectAll();
        QTest::keyClicks(box, text.isEmpty() ? OtherNumberFor(box) : text);
        return box;
    }

    // A new value typed into the box (a grid: its number cell of that index) and left in it, or
    // followed by Tab, then the command, then the window's OK when it is still open.
    Outcome pass(const WindowRow& row, const WindowSetting& setting, std::size_t index,
                 const Command& command, bool tabFirst) {
        const QString saved = env.root() + QStringLiteral("/state.vxa");
        Outcome out;
        std::vector<QWidget*> boxes;
        QPointer<QWidget> w = openAfresh(row, setting, boxes);
        if (!w || index >= boxes.size()) {
            row.unload();
            RunQueuedEvents();
            return out;
        }
        QWidget* typedIn = typeInto(row, boxes, index, {});
        if (tabFirst && typedIn) {
            QTest::keyClick(typedIn, Qt::Key_Tab);
        }
        BackTo(w);
        {
            const TabLeave leave(tabFirst ? nullptr : typedIn);
            out.ran = Give(w, command);
            out.leftAsByTab = leave.seen;
        }
        RunQueuedEvents();
        out.afterCommand = SavedAnalysis(saved);
        if (w && w->isVisible() && row.accept) {
            BackTo(w);
            row.accept(w);
            RunQueuedEvents();
        }
        out.afterOK = SavedAnalysis(saved);
        for (const MessageRecord& m : modal.messages) {
            out.messages.push_back(m.title + ": " + m.text);
        }
        modal.messages.clear();
        if (std::string(row.name) != "Veltrax") {
            row.unload();
        }
        RunQueuedEvents();
        return out;
    }

    ModalMessageUi modal;
    AnalysisState example;
};

std::string Joined(const std::vector<std::string>& messages) {
    std::string all;
    for (const std::string& m : messages) {
        all += " [" + m + "]";
    }
    return all;
}

// Every value box of every window and every command of its window that reads, stores, computes,
// prints, plots or closes: a new value typed and the command given at once end the box's edit as
// Tab would (the one command gate), and leave the analysis (once the command ran, and once the
// window closed with its OK) and the messages that the same value typed, Tab and the same command
// leave.
TEST_F(EveryWindowCommand, TakesTheValueTypedLast) {
    int walked = 0;
    std::set<std::string> given; // the commands that were enabled and given
    for (const WindowRow& row : EveryWindow()) {
        const std::vector<Command> commands = CommandsOf(row.name);
        if (commands.empty()) {
            continue;
        }
        for (const WindowSetting& setting : SettingsOf(row)) {
            std::vector<QWidget*> boxes;
            if (!openAfresh(row, setting, boxes)) {
                ADD_FAILURE() << row.name << setting.name << ": the window does not open";
                continue;
            }
            std::vector<std::string> names;
            for (std::size_t i = 0; i < boxes.size(); ++i) {
                const std::size_t cells = row.numberCells.size();
                names.push_back(i + cells >= boxes.size() && qobject_cast<QTableWidget*>(boxes[i])
                                    ? "cell " + std::to_string(i + cells - boxes.size())
                                    : boxes[i]->objectName().toStdString());
            }
            if (std::string(row.name) != "Veltrax") {
                row.unload();
            }
            RunQueuedEvents();
            std::ostringstream faults;
            for (std::size_t i = 0; i < names.size(); ++i) {
                for (const Command& command : commands) {
                    const Outcome tabbed = pass(row, setting, i, command, true);
                    const Outcome typed = pass(row, setting, i, command, false);
                    if (!typed.ran || !tabbed.ran) {
                        continue; // not enabled in this window here
                    }
                    ++walked;
                    given.insert(std::string(row.name) + " " + NameOf(command));
                    const std::string where = "\n  " + names[i] + ", " + NameOf(command) + ": ";
                    if (!typed.leftAsByTab) {
                        faults << where << "the command did not end the edit as Tab would";
                    }
                    if (typed.messages != tabbed.messages) {
                        faults << where << "messages" << Joined(typed.messages)
                               << ", with Tab first" << Joined(tabbed.messages);
                    }
                    if (typed.afterCommand != tabbed.afterCommand) {
                        faults << where << "the command left"
                               << Differences(tabbed.afterCommand, typed.afterCommand);
                    } else if (typed.afterOK != tabbed.afterOK) {
                        faults << where << "OK left" << Differences(tabbed.afterOK, typed.afterOK);
                    }
                }
            }
            EXPECT_TRUE(faults.str().empty())
                << row.name << setting.name << " (" << names.size() << " boxes, " << commands.size()
                << " commands):" << faults.str();
            std::cout << "[ commands ] " << row.name << setting.name << ": " << names.size()
                      << " boxes, " << commands.size() << " commands\n";
        }
    }
    EXPECT_GT(walked, 300);
    for (const std::string& command : given) {
        std::cout << "[ given    ] " << command << "\n";
    }
}

// A refused text ("1.2.3") in the first value box of each window (a grid: its first number
// cell), then the window's OK (the main window: Save): one message, the window stays open, the box
// (the grid) keeps the focus, and nothing is stored or saved.
TEST_F(EveryWindowCommand, StopsAtARefusedText) {
    const QString saved = env.root() + QStringLiteral("/state.vxa");
    int windows = 0;
    for (const WindowRow& row : EveryWindow()) {
        const std::vector<Command> commands = CommandsOf(row.name);
        if (commands.empty()) {
            continue;
        }
        const Command& ok = commands.front();
        std::vector<QWidget*> boxes;
        QWidget* w = openAfresh(row, {""}, boxes);
        if (!w || boxes.empty()) {
            row.unload();
            continue;
        }
        ++windows;
        const QByteArray before = SavedAnalysis(saved);
        QFile::remove(QString::fromStdString(example.AnalysisFileName));
        typeInto(row, boxes, 0, QStringLiteral("1.2.3"));
        EXPECT_TRUE(Give(w, ok)) << row.name;
        RunQueuedEvents();
        BackTo(w);
        const std::string where = std::string(row.name) + ", " + NameOf(ok) + ": ";
        EXPECT_EQ(modal.messages.size(), 1u) << where << Messages(modal.messages);
        if (!modal.messages.empty()) {
            EXPECT_EQ(modal.messages.front().text, "1.2.3 is not a valid number.") << where;
        }
        EXPECT_TRUE(w->isVisible()) << where << "the window closed";
        QWidget* focus = QApplication::focusWidget();
        EXPECT_TRUE(focus == boxes.front() || (focus && boxes.front()->isAncestorOf(focus)))
            << where << "the box lost the focus";
        EXPECT_EQ(SavedAnalysis(saved), before) << where << "something was stored";
        EXPECT_FALSE(QFile::exists(QString::fromStdString(example.AnalysisFileName)))
            << where << "the analysis was saved";
        if (std::string(row.name) != "Veltrax") {
            row.unload();
        }
        RunQueuedEvents();
    }
    EXPECT_GE(windows, 12) << "every window with value boxes and a command";
}

} // namespace
} // namespace vx::test
