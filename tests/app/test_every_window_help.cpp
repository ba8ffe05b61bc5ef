// Help from every window (EveryWindow.h), each shown modally as the worksheets are (the main
// window aside): each of its help commands (its Help menu item or tool button, F1 in its listed
// boxes), given while a number is being typed in one of its value boxes (a text in its first
// text box, in a window without value boxes), opens the viewer at the window's topic (F1 at the
// contents); the viewer comes to the front, takes a key and a click and closes, while the window
// stays open; then the window is as it was: the same box has the focus with the same text, caret
// and selection (a key typed next goes on with the text), the analysis is unchanged and nothing
// was said. The windows that
// open no help have no help command.
#include "EveryWindowFixture.h"

#include "EventQueue.h"
#include "HelpViewerUse.h"
#include "LocalNumber.h"
#include "ModalMessageUi.h"

#include "frame/plain/HelpContexts.h"
#include "frame/ui/HelpWindow.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QPointer>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vx::test {
namespace {

// The scripted service over the real windows, with the program's own help viewer and the
// progress window (COMPUTE RISKS is enabled).
class ViewerUi : public ModalMessageUi {
public:
    ViewerUi() {
        qt().registerWindow(
            "Computing", [] { ShowComputing(); }, [] { UnloadComputing(); });
    }
    void showHelp(const std::string& helpFile, int command, int context) override {
        ModalMessageUi::showHelp(helpFile, command, context);
        ShowHelpViewer(helpFile, command, context);
    }
};

// A help command of a window: a menu item, a tool button, or F1 in a box (the contents).
struct HelpCommand {
    const char* name;
    enum Kind { MenuItem, ToolButton, F1 } kind = MenuItem;
};

std::vector<HelpCommand> HelpCommandsOf(const std::string& window) {
    using K = HelpCommand;
    if (window == "Veltrax") {
        return {{"mnu_Help_MainScreen"},
                {"mnu_HelpContents"},
                {"SystemIDBox", K::F1},
                {"ComputeResults", K::F1}};
    }
    if (window == "BaselineAnalysis") {
        return {{"mnu_Help"}, {"BaseAccRat1", K::F1}};
    }
    if (window == "MTEError" || window == "OffsetCalc") {
        return {{"mnu_Help"}, {"help", K::ToolButton}};
    }
    if (window == "PrintDialog") {
        return {{"mnuHelp"}};
    }
    if (window == "BiasCalcOption") {
        return {{"mnu(4)"}};
    }
    if (window == "SUPlot" || window == "MTEPlot" || window == "ErrorPlot" ||
        window == "Print_SS" || window == "AboutBox" || window == "Computing") {
        return {};
    }
    return {{"mnu_Help"}};
}

// The page the command opens.
QUrl PageOf(const std::string& window, const HelpCommand& command) {
    if (command.kind == HelpCommand::F1 || std::string(command.name) == "mnu_HelpContents") {
        return QUrl(QStringLiteral("qrc:/frame/help/contents.html"));
    }
    return HelpTopicPage(window == "GuardPlot" ? GuardPlotHelpContext(state().RiskPlotVariable)
                                               : WindowHelpContext(window));
}

// The box a number (a text, in a window without value boxes) is typed in before help.
QLineEdit* TypedBox(QWidget* w, const WindowRow& row) {
    const std::vector<QLineEdit*> boxes = ValueBoxes(w, row);
    if (!boxes.empty()) {
        return boxes.front();
    }
    for (QLineEdit* box : w->findChildren<QLineEdit*>()) {
        if (OwnControl(w, box) && box->isEnabled() && !box->isReadOnly() &&
            row.takesText(box->objectName().toStdString())) {
            return box;
        }
    }
    return nullptr;
}

// Makes ready for the command: the focus in its box for F1, else a number (or a text) being
// typed in the window's first value box (text box), not yet left.
void PrepareFor(QWidget* w, const WindowRow& row, const HelpCommand& c) {
    QLineEdit* typed = c.kind == HelpCommand::F1 ? nullptr : TypedBox(w, row);
    QWidget* box = c.kind == HelpCommand::F1 ? w->findChild<QWidget*>(QLatin1String(c.name))
                                             : static_cast<QWidget*>(typed);
    if (!box) {
        return;
    }
    box->setFocus(Qt::TabFocusReason);
    RunQueuedEvents();
    if (typed) {
        typed->selectAll();
        QTest::keyClicks(typed, row.takesText(typed->objectName().toStdString())
                                    ? QStringLiteral("ACME Lab")
                                    : OtherNumberFor(typed));
    }
}

// The text, caret and selection of a box.
struct Caret {
    QString text;
    int position = 0;
    QString selected;
    bool operator==(const Caret&) const = default;
};

Caret CaretOf(const QLineEdit* box) {
    return {box->text(), box->cursorPosition(), box->selectedText()};
}

// Gives the command; false when the window has no such command enabled.
bool Give(QWidget* w, const HelpCommand& c) {
    if (c.kind == HelpCommand::F1) {
        QWidget* box = w->findChild<QWidget*>(QLatin1String(c.name));
        if (!box || QApplication::focusWidget() != box) {
            return false;
        }
        QTest::keyClick(box, Qt::Key_F1);
        return true;
    }
    return c.kind == HelpCommand::ToolButton ? TriggerToolButton(w, c.name)
                                             : TriggerMenuItem(w, c.name);
}

// The texts of the window's boxes, each as "name=text".
std::vector<std::string> BoxTexts(QWidget* w) {
    std::vector<std::string> texts;
    for (QLineEdit* box : w->findChildren<QLineEdit*>()) {
        if (OwnControl(w, box)) {
            texts.push_back(box->objectName().toStdString() + "=" + box->text().toStdString());
        }
    }
    return texts;
}

using EveryWindowHelp = EveryWindowFixture;

TEST_F(EveryWindowHelp, OpensAViewerUsableWhileTheWindowStaysOpenAsItWas) {
    ViewerUi viewerUi;
    main->UpdateCommandStates();
    state().HelpFilePath = HelpFilePathFor(env.root().toStdString());
    const AnalysisState example = state();
    const QString file = env.root() + QStringLiteral("/help.vlx");
    for (const WindowRow& row : EveryWindow()) {
        const std::string name = row.name;
        if (HelpCommandsOf(name).empty()) {
            QWidget* w = show(row);
            ASSERT_NE(w, nullptr) << name;
            for (QAction* a : w->findChildren<QAction*>()) {
                EXPECT_FALSE(a->objectName().contains(QStringLiteral("help"), Qt::CaseInsensitive))
                    << name << " " << a->objectName().toStdString();
            }
            row.unload();
            continue;
        }
        for (const HelpCommand& command : HelpCommandsOf(name)) {
            const std::string where = name + " " + command.name;
            RunQueuedEvents();
            state() = example;
            main->RefreshMainScreen();
            if (row.opensOver) {
                row.opensOver(state());
            }
            QWidget* w = row.load();
            ASSERT_NE(w, nullptr) << where;
            if (name != "Veltrax") {
                w->setWindowModality(Qt::ApplicationModal);
            }
            w->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(w)) << where;
            RunQueuedEvents();
            BackTo(w);
            PrepareFor(w, row, command);
            QWidget* focus = QApplication::focusWidget();
            auto* focusBox = qobject_cast<QLineEdit*>(focus);
            const Caret caret = focusBox ? CaretOf(focusBox) : Caret{};
            const std::vector<std::string> texts = BoxTexts(w);
            const QByteArray saved = SavedAnalysis(file);
            const std::size_t messages = viewerUi.messages.size();

            ASSERT_TRUE(Give(w, command)) << where;
            RunQueuedEvents();
            HelpWindow* viewer = HelpViewer(state().HelpFilePath);
            ASSERT_NE(viewer, nullptr) << where;
            EXPECT_EQ(viewer->currentPage(), PageOf(name, command)) << where;
            UseAndCloseHelpViewer(state().HelpFilePath, where);

            EXPECT_TRUE(w->isVisible()) << where;
            if (name != "Veltrax") {
                EXPECT_EQ(QApplication::activeModalWidget(), w) << where;
            }
            BackTo(w);
            EXPECT_EQ(QApplication::focusWidget(), focus) << where;
            EXPECT_EQ(BoxTexts(w), texts) << where;
            if (focusBox && QApplication::focusWidget() == focusBox) {
                // The caret where it was, nothing selected that was not: the next key goes on
                // with what was being typed (a "5" after "6" gives "65", not "5").
                EXPECT_TRUE(CaretOf(focusBox) == caret)
                    << where << " " << focusBox->objectName().toStdString() << " caret "
                    << focusBox->cursorPosition() << " of " << caret.position << ", selected \""
                    << focusBox->selectedText().toStdString() << "\"";
                if (caret.selected.isEmpty()) {
                    QTest::keyClick(focusBox, Qt::Key_5);
                    EXPECT_EQ(focusBox->text(), caret.text + QStringLiteral("5")) << where;
                    QTest::keyClick(focusBox, Qt::Key_Backspace);
                    EXPECT_EQ(focusBox->text(), caret.text) << where;
                }
            }
            EXPECT_EQ(SavedAnalysis(file), saved)
                << where << Differences(saved, SavedAnalysis(file));
            EXPECT_EQ(viewerUi.messages.size(), messages) << where << Messages(viewerUi.messages);
            if (name != "Veltrax") {
                row.unload();
            }
        }
    }
}

// The editors of a grid window's cells: in the data entry and correlation worksheets the editor
// each number cell opens, in the uncertainty worksheet every value box of its table.
std::vector<QPointer<QLineEdit>> CellEditors(QWidget* w, const WindowRow& row) {
    std::vector<QPointer<QLineEdit>> editors;
    auto* grid = w->findChild<QTableWidget*>(QStringLiteral("ss"));
    for (const auto& [r, c] : row.numberCells) {
        editors.emplace_back(grid ? OpenCellEditor(grid, r, c) : nullptr);
    }
    if (row.numberCells.empty()) {
        for (QLineEdit* box : ValueBoxes(w, row)) {
            editors.emplace_back(box);
        }
    }
    return editors;
}

// Help by the window's menu item and by its access key (Alt with the item's letter), given while
// "10.00" is half typed in a cell, in every cell of every grid window: the viewer opens and
// closes, and the cell is still being typed in with "10.00" and the caret after it, so that a
// "1" typed next makes 10.001 (it made 1: help had committed the cell and closed its editor).
TEST_F(EveryWindowHelp, CellEditorsKeepAHalfTypedNumber) {
    ViewerUi viewerUi;
    state().HelpFilePath = HelpFilePathFor(env.root().toStdString());
    const AnalysisState example = state();
    const QString typed = Local(QStringLiteral("10.00"));
    for (const WindowRow& row : EveryWindow()) {
        const std::string name = row.name;
        if (name != "MTEError" && name != "DataEntryWorksheet" && name != "CorrelationList") {
            continue;
        }
        for (const bool byKey : {false, true}) {
            state() = example;
            main->RefreshMainScreen();
            QWidget* w = show(row);
            ASSERT_NE(w, nullptr) << name;
            auto* help = w->findChild<QAction*>(QStringLiteral("mnu_Help"));
            ASSERT_NE(help, nullptr) << name;
            const QKeySequence accessKey = QKeySequence::mnemonic(help->text());
            ASSERT_FALSE(accessKey.isEmpty()) << name;
            const std::size_t cells = CellEditors(w, row).size();
            ASSERT_GT(cells, 0u) << name;
            for (std::size_t i = 0; i < cells; ++i) {
                BackTo(w);
                const QPointer<QLineEdit> editor = CellEditors(w, row)[i];
                ASSERT_TRUE(editor) << name << " cell " << i;
                const std::string where = name + " " + editor->objectName().toStdString() +
                                          " cell " + std::to_string(i) +
                                          (byKey ? " (access key)" : " (menu)");
                editor->setFocus(Qt::TabFocusReason);
                RunQueuedEvents(); // the entry's selection made
                editor->selectAll();
                QTest::keyClicks(editor, typed);
                if (byKey) {
                    QTest::keySequence(editor, accessKey);
                } else {
                    help->trigger();
                }
                RunQueuedEvents();
                ASSERT_NE(HelpViewer(state().HelpFilePath), nullptr) << where;
                UseAndCloseHelpViewer(state().HelpFilePath, where);
                BackTo(w);
                ASSERT_TRUE(editor) << where << ": the cell's editor closed";
                EXPECT_EQ(QApplication::focusWidget(), editor.data()) << where;
                EXPECT_EQ(editor->text(), typed) << where;
                EXPECT_EQ(editor->cursorPosition(), typed.size()) << where;
                QTest::keyClick(editor, Qt::Key_1);
                EXPECT_EQ(editor->text(), typed + QStringLiteral("1")) << where;
            }
            row.unload();
            RunQueuedEvents();
        }
    }
}

} // namespace
} // namespace vx::test
