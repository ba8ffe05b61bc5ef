// The commands of the measurement process uncertainty worksheet: menu items, toolbar buttons
// and the source-name panels of the table. Commands that show another window by name, or hand
// over to a routine of another part, stay disabled while that window or routine is absent.
#include "uncertainty/ui/MTEError.h"

#include "engine/ErrorSourceRows.h"
#include "engine/UiService.h"
#include "engine/ValidateAndPrepare.h"
#include "files/core/NotesFile.h"
#include "files/core/SiblingLink.h"
#include "frame/core/PreferredApps.h"
#include "frame/plain/HelpContexts.h"
#include "frame/plain/NumberText.h"
#include "frame/ui/EditCommands.h"
#include "frame/ui/FocusedEdit.h"
#include "frame/ui/ToolbarImages.h"
#include "uncertainty/core/SaveErrorTable.h"
#include "uncertainty/plain/WorksheetCommands.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QToolBar>

namespace vx {

namespace {

const QString kNotAvailable = QStringLiteral("Not available in this version of Veltrax.");

} // namespace

// ------------------------------------------------------------------------------ the table

QAction* MTEError::addMenuItem(QWidget* menu, const char* name, const char* caption,
                               const char* shortcut) {
    auto* item = new QAction(tr(caption), this);
    item->setObjectName(QLatin1String(name));
    if (*shortcut) {
        item->setShortcut(QKeySequence(QLatin1String(shortcut)));
    }
    menu->addAction(item);
    const std::string command = name;
    ConnectCommand(item, this, [this, command] { RunCommand(command); });
    menuActions_[command] = item;
    return item;
}

// Each button runs the menu command of its key through the one gate, asked by that command's
// name (the edit commands, notes, help and the programs leave the edit alone) and Cancel mark.
void MTEError::connectToolbar() {
    for (QAction* button : tb_Sigma->actions()) {
        const char* command = uncertainty::SigmaToolbarCommand(ToolbarKey(button));
        if (!command) {
            continue;
        }
        button->setObjectName(QLatin1String(command));
        if (const auto item = menuActions_.find(command);
            item != menuActions_.end() && IsCancelCommand(item->second)) {
            MarkAsCancel(button);
        }
        const std::string name = command;
        ConnectCommand(button, this, [this, name] { RunCommand(name); });
    }
}

void MTEError::addCommand(const std::string& name, std::function<void()> run, std::string window) {
    commands_[name] = Command{std::move(run), std::move(window), {}};
}

void MTEError::registerCommands() {
    AnalysisState& s = state();
    addCommand("mnu_Exit(1)", [this] { mnu_Exit_Click(1); });
    addCommand("mnu_Exit(2)", [this] { mnu_Exit_Click(2); });
    for (const int i : {0, 1}) {
        addCommand("mnu_PrintOptions(" + std::to_string(i) + ")",
                   [this, i] { mnu_PrintOptions_Click(i); });
        commands_["mnu_PrintOptions(" + std::to_string(i) + ")"].available = [] {
            return bool(uncertainty::worksheetHooks().PrintUncertaintyFromWorksheet);
        };
    }
    addCommand("mnu_Edit_Undo", [this] { mnu_Edit_Undo_Click(); });
    addCommand("mnu_Edit_Cut", [] { EditCut(); });
    addCommand("mnu_Edit_Copy", [] { EditCopy(); });
    addCommand("mnu_Edit_Paste", [this] {
        EntryEdited_ = EntryEdited_ || FocusTakesTyping();
        EditPaste();
    });
    addCommand("mnu_Edit_Delete", [this] {
        EntryEdited_ = EntryEdited_ || FocusTakesTyping();
        EditDelete();
    });
    addCommand("mnu_Edit_Notes", [&s] { OpenNotesFile(s); });
    addCommand(
        "mnu_Data_Specifications", [] { ui().showWindowModal("OffsetCalc"); }, "OffsetCalc");
    for (const int k : {1, 2}) {
        addCommand(
            "mnu_Data_Sample_Enter(" + std::to_string(k) + ")",
            [this, k] { mnu_Data_Sample_Enter_Click(k); }, "DataEntryWorksheet");
        addCommand(
            "cmd_Random(" + std::to_string(k) + ")", [this, k] { cmd_Random_Click(k); },
            "DataEntryWorksheet");
    }
    addCommand(
        "cmd_Tolerances(1)", [this] { cmd_Tolerances_Click(); }, "OffsetCalc");
    addCommand(
        "mnu_Correlations", [this] { mnu_Correlations_Click(); }, "CorrelationList");
    addCommand("mnu_Import", [this] { mnu_Import_Click(); });
    addCommand(
        "mnu_ViewDistribution", [this] { mnu_ViewDistribution_Click(); }, "ErrorPlot");
    addCommand(
        "mnu_Run_Options(0)", [] { RunMenuOption(0); }, "form_RunExternal");
    addCommand("mnu_Run_Options(1)", [] { RunMenuOption(1); });
    addCommand("mnu_Run_Options(2)", [] { RunMenuOption(2); });
    addCommand("mnu_RunSetups(0)", [] { SetUpApplication(0); });
    addCommand("mnu_RunSetups(1)", [] { SetUpApplication(1); });
    addCommand("mnu_Help", [] { ShowWindowHelp("MTEError"); });
}

bool MTEError::CommandAvailable(const std::string& name) const {
    const auto it = commands_.find(name);
    if (it == commands_.end() || !it->second.run) {
        return false;
    }
    const Command& c = it->second;
    return (c.window.empty() || ui().hasWindow(c.window)) && (!c.available || c.available());
}

// The dispatch by name, under the gate of the item, button or panel that gave the command
// (which ended the edit of the focused cell first, unless the command leaves it alone). While
// the window loads (a message of its bias analysis runs an event loop) no command runs.
bool MTEError::RunCommand(const std::string& name) {
    if (!CommandAvailable(name)) {
        return false;
    }
    if (Loading_ || unloading_) {
        return true;
    }
    const auto run = commands_.at(name).run; // a copy: the command may unload the window
    run();
    return true;
}

void MTEError::UpdateCommandStates() {
    for (const auto& [name, item] : menuActions_) {
        const bool on = CommandAvailable(name);
        item->setEnabled(on);
        item->setToolTip(on ? QString() : kNotAvailable);
    }
    for (QAction* button : tb_Sigma->actions()) {
        const char* command = uncertainty::SigmaToolbarCommand(ToolbarKey(button));
        if (!command) {
            continue;
        }
        const bool on = CommandAvailable(command);
        button->setEnabled(on);
        const QString tip = button->statusTip(); // the button's own tooltip
        button->setToolTip(on ? tip : tip + QStringLiteral("\n") + kNotAvailable);
    }
    for (QLabel* source : sourcePanels_) {
        const bool on = CommandAvailable(source->objectName().toStdString());
        source->setEnabled(on);
        source->setToolTip(on ? QString() : kNotAvailable);
    }
}

void MTEError::tb_Sigma_ButtonClick(const std::string& key) {
    if (const char* command = uncertainty::SigmaToolbarCommand(key)) {
        RunCommand(command);
    }
}

// A source-name panel is a command button that takes no focus: its click goes through the gate.
void MTEError::sourcePanelClick(const std::string& command) {
    if (!unloading_ && CommandMayRun(this, command)) {
        RunCommand(command);
    }
}

// ------------------------------------------------------------------------------ source panels

void MTEError::cmd_Random_Click(int index) {
    mnu_Data_Sample_Enter_Click(index);
    if (unloading_) {
        return;
    }
    // The row's uncertainty as the data entry worksheet left it is checked and recomputed.
    EntryEdited_ = true;
    CellLeaveCheck(Column::Uncertainty, RandomRow);
}

void MTEError::mnu_Data_Sample_Enter_Click(int index) {
    AnalysisState& s = state();
    RandomRow = index == 1 ? 1 : 7;
    s.DataEntryTarget = index;
    // Nothing runs between the close of the data entry and what its caller reads next: a key
    // queued meanwhile would edit the row's box before the check reads it.
    ui().showWindowModal("DataEntryWorksheet");
}

void MTEError::cmd_Tolerances_Click() {
    state().BiasRowPending = true;
    ui().showWindowModal("OffsetCalc");
    if (unloading_) {
        return;
    }
    // Row 0 follows the MTE data however the offset worksheet was left.
    RewriteMTEBiasRow();
}

// The hover look of a source-name panel: the table's colour and a raised frame while the
// pointer is over it, the name boxes' colour and the sunken frame again when it leaves.
void MTEError::sourcePanelHover(QWidget* panel, bool entering) {
    auto* label = qobject_cast<QLabel*>(panel);
    const QWidget* table = findChild<QWidget*>(QStringLiteral("pnl_Table"));
    if (!label || !table) {
        return;
    }
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, entering
                                           ? table->palette().color(QPalette::Window)
                                           : txt_Description[2]->palette().color(QPalette::Base));
    label->setPalette(palette);
    label->setFrameShadow(entering ? QFrame::Raised : QFrame::Sunken);
}

// ------------------------------------------------------------------------------ menus

void MTEError::mnu_Correlations_Click() {
    AnalysisState& s = state();
    for (const int r : {8, 2, 3, 4, 5, 6}) {
        s.CorrelationVariableNames[kCorrelationIndex[r]] =
            TrimBlanks(txt_Description[r]->text().toStdString());
    }
    ui().showWindowModal("CorrelationList");
}

void MTEError::mnu_ViewDistribution_Click() {
    AnalysisState& s = state();
    if (s.TestUncertainty == 0 && s.ProcessUncertainty == 0) {
        ui().setBusy(false);
        MsgBox("No data to plot.", msg::OkOnly + msg::Information, "No Data Available");
        return;
    }
    ReadCells();
    uncertainty::SaveErrorTable(table_.cells, s);
    s.PlotShowsSU = false;
    s.PlotShowsMTE = false;
    s.InputsChanged = true;
    const std::string scope = s.AnalysisScope;
    s.AnalysisScope = "SU";
    s.ErrorPlotReference = "Error";
    ui().setBusy(true);
    ValidateAndPrepare(s);
    ui().setBusy(false);
    s.AnalysisScope = scope;
    ui().showWindowModal("ErrorPlot");
    ui().setBusy(false);
}

void MTEError::mnu_PrintOptions_Click(int index) {
    AnalysisState& s = state();
    // The report prints the table as shown, as the error plot does (Cancel puts it back).
    ReadCells();
    uncertainty::SaveErrorTable(table_.cells, s);
    s.PrintPreviewMode = index == 1;
    s.PrintCaller = "MTEError";
    if (const auto& print = uncertainty::worksheetHooks().PrintUncertaintyFromWorksheet) {
        print(s);
    }
}

void MTEError::mnu_Import_Click() {
    if (ImportKestriumData(state(), false)) {
        TakeImport();
    }
}

bool MTEError::FocusTakesTyping() const {
    const auto* box = qobject_cast<const QLineEdit*>(focusWidget());
    return box && !box->isReadOnly();
}

void MTEError::mnu_Edit_Opening() {
    QAction* paste = menuActions_.at("mnu_Edit_Paste");
    paste->setEnabled(!QApplication::clipboard()->text().isEmpty() && FocusTakesTyping());
    const auto* box = qobject_cast<const QLineEdit*>(focusWidget());
    menuActions_.at("mnu_Edit_Undo")->setEnabled(box && box->isUndoAvailable());
}

void MTEError::mnu_Edit_Undo_Click() {
    // A second Undo does nothing; the text taken back is the cell's edit (its textEdited).
    EditUndo();
}

} // namespace vx
