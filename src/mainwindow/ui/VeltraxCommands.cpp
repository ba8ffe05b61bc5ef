// The main window's menus, toolbar and part buttons: building them, and the commands they
// run. A command whose window or routine is not part of this version stays disabled and says
// so in its tooltip.
#include "mainwindow/ui/Veltrax.h"

#include "engine/AnalysisState.h"
#include "engine/UiService.h"
#include "engine/ValidateAndPrepare.h"
#include "files/core/NotesFile.h"
#include "files/core/SiblingLink.h"
#include "frame/core/PreferredApps.h"
#include "frame/core/QtText.h"
#include "frame/plain/HelpContexts.h"
#include "frame/ui/EditCommands.h"
#include "frame/ui/FocusHelpers.h"
#include "frame/ui/FocusedEdit.h"
#include "frame/ui/ToolbarImages.h"
#include "mainwindow/plain/DistributionPlot.h"
#include "mainwindow/plain/MainCommands.h"
#include "mainwindow/ui/BaselineAnalysis.h"
#include "reports/core/PrintSubs.h"
#include "reports/core/SummaryFile.h"
#include "reports/ui/PrintOpt.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolBar>

#include <utility>

namespace vx {

namespace {

const QString kNotAvailable = QStringLiteral("Not available in this version of Veltrax.");

} // namespace

// ------------------------------------------------------------------------------ building

void Veltrax::buildMenus() {
    QMenuBar* bar = menuBar();
    QMenu* level1 = nullptr;
    QMenu* level2 = nullptr;
    const auto entries = MainMenuEntries();
    for (size_t i = 0; i < entries.size(); ++i) {
        const MenuEntry& e = entries[i];
        const bool hasChildren = i + 1 < entries.size() && entries[i + 1].level > e.level;
        const QString name = qs(e.name);
        QAction* action = nullptr;
        if (hasChildren) {
            auto* menu = new QMenu(qs(e.caption), this);
            menu->setObjectName(name);
            menu->setToolTipsVisible(true);
            menus_.insert(name, menu);
            if (e.level == 0) {
                action = bar->addMenu(menu);
                level1 = menu;
            } else {
                action = level1->addMenu(menu);
                level2 = menu;
            }
        } else {
            QMenu* parent = e.level == 1 ? level1 : level2;
            if (e.level == 0) {
                action = bar->addAction(qs(e.caption));
                action->setObjectName(name);
            } else if (e.isSeparator()) {
                action = parent->addSeparator();
                action->setObjectName(name);
            } else {
                action = parent->addAction(qs(e.caption));
                action->setObjectName(name);
            }
            if (*e.shortcut) {
                action->setShortcut(QKeySequence(qs(e.shortcut)));
            }
            if (!e.isSeparator()) {
                // Through the one command gate: the command runs once the focused box's edit
                // has ended as Tab ends it, and not after a refused text.
                ConnectCommand(action, this, [this, name] { RunCommand(name); });
            }
        }
        action->setVisible(e.visible);
        menuActions_.insert(name, action);
    }

    // "&Undo" shares its access key with "Measurement &Units" and is disabled while there is
    // nothing to undo.
    for (QMenu* menu : std::as_const(menus_)) {
        LetAccessKeysPassDisabledItems(menu);
    }

    // Opening these menus ends the pending field edit first.
    for (const char* name : {"FileAnalysis", "mnu_Reliability", "PlotControl", "UserOptions"}) {
        connect(menus_.value(qs(name)), &QMenu::aboutToShow, this,
                [this, name] { menuOpening(qs(name)); });
    }
    connect(menus_.value(QStringLiteral("mnu_Edit")), &QMenu::aboutToShow, this,
            &Veltrax::editMenuOpening);
}

void Veltrax::SetUpToolbar() {
    tb_Main = new QToolBar(this);
    tb_Main->setObjectName(QStringLiteral("tb_Main"));
    tb_Main->setMovable(false);
    tb_Main->setFloatable(false);
    tb_Main->setToolButtonStyle(Qt::ToolButtonIconOnly);
    tb_Main->setIconSize(QSize(20, 20));
    tb_Main->setContextMenuPolicy(Qt::PreventContextMenu);
    addToolBar(Qt::TopToolBarArea, tb_Main);
    BuildToolbar(tb_Main, ToolbarKind::Main);
    connect(tb_Main, &QToolBar::actionTriggered, this, [this](QAction* a) {
        const std::string key = ToolbarKey(a);
        if (!key.empty()) {
            ToolbarButtonClick(QString::fromStdString(key));
        }
    });
}

// ------------------------------------------------------------------------------ dispatch

void Veltrax::addCommand(const QString& name, std::function<void()> run,
                         std::function<bool()> available) {
    commands_.insert(name, Command{std::move(run), std::move(available)});
}

bool Veltrax::windowAvailable(const std::string& window) {
    return ui().hasWindow(window);
}

void Veltrax::addWindowCommand(const QString& name, const std::string& window,
                               std::function<void()> before) {
    addCommand(
        name,
        [this, window, before] {
            if (before) {
                before();
            }
            ShowFormModal(window);
        },
        [window] { return windowAvailable(window); });
}

bool Veltrax::CommandAvailable(const QString& name) const {
    const auto it = commands_.constFind(name);
    if (it == commands_.constEnd() || !it->run) {
        return false;
    }
    return !it->available || it->available();
}

// The dispatch by name under the command gate: the menu items, tool buttons, keys, part buttons
// and the close box reach it through the gate (ConnectCommand, CommandMayRun), which has ended
// the focused box's edit first; it ends none itself.
bool Veltrax::RunCommand(const QString& name) {
    if (!CommandAvailable(name)) {
        return false;
    }
    const auto run = commands_.value(name).run; // a copy: the handler may change the table
    emit commandStarted(name);
    run();
    return true;
}

void Veltrax::ToolbarButtonClick(const QString& key) {
    const ToolbarCommand* e = FindToolbarCommand(key.toStdString());
    if (!e) {
        return;
    }
    if (e->action == ToolbarAction::Command) {
        // The button gives its menu item's command, through the item's gate.
        const QString target = qs(e->target);
        if (QAction* item = menuActions_.value(target)) {
            if (item->isEnabled()) {
                item->trigger();
            }
        } else if (CommandMayRun(this, e->target)) {
            RunCommand(target);
        }
    } else if (e->action == ToolbarAction::Popup) {
        if (QMenu* menu = menus_.value(qs(e->target))) {
            menu->popup(QCursor::pos());
        }
    }
}

void Veltrax::UpdateCommandStates() {
    for (auto it = menuActions_.constBegin(); it != menuActions_.constEnd(); ++it) {
        QAction* a = it.value();
        if (a->isSeparator() || a->menu()) {
            continue;
        }
        const bool on = CommandAvailable(it.key());
        a->setEnabled(on);
        a->setToolTip(on ? QString() : kNotAvailable);
    }
    for (QAction* a : tb_Main->actions()) {
        const ToolbarCommand* e = FindToolbarCommand(ToolbarKey(a));
        if (!e) {
            continue;
        }
        const bool on = e->action == ToolbarAction::Popup || CommandAvailable(qs(e->target));
        a->setEnabled(on);
        const QString tip = a->statusTip(); // the button's own tooltip, kept as its description
        a->setToolTip(on ? tip : tip + QStringLiteral("\n") + kNotAvailable);
    }
    for (QPushButton* b : {cmdSU, cmdMTE, cmd_Baseline, ComputeResults}) {
        const bool on = CommandAvailable(b->objectName());
        b->setEnabled(on);
        b->setToolTip(on ? QString() : kNotAvailable);
    }
}

// ------------------------------------------------------------------------------ commands

void Veltrax::registerCommands() {
    // Report Format: the report options window, or the print set-up window once it was shown.
    addCommand(
        qs("PrintOptions"), [] { ReportFormatCommand(state()); },
        [] { return windowAvailable("PrintOpt"); });
    addCommand(QStringLiteral("mnu_FileSaveSummary"), [] { SaveDataSummary(state()); });
    // Print and Print Preview stay off once the user went on without a printer.
    const auto printing = [] { return !state().PrintCommandsDisabled; };
    addCommand(
        qs("PrintAnalysisResults"), [] { PrintFromMainWindow(state(), false); }, printing);
    addCommand(
        qs("mnu_Preview"), [] { PrintFromMainWindow(state(), true); }, printing);

    // COMPUTE RISKS, New, Open, Save, Save As and Exit.
    registerComputeAndFileCommands();

    registerSiblingAndNotesCommands();
    registerEditCommands();
    registerReliabilityCommands();
    registerPlotCommands();
    registerBaselineCommands();
    registerOptionsCommands();
    registerWorksheetCommands();
    registerRunCommands();
    registerHelpCommands();
    registerPartButtons();
}

// File: the sibling program and the external applications window.
void Veltrax::registerSiblingAndNotesCommands() {
    AnalysisState& s = state();
    addCommand(QStringLiteral("mnu_Link"), [&s] { LinkToKestrium(s); });
    addCommand(QStringLiteral("mnu_File_ImportUncerData"), [&s] { ImportKestriumData(s); });
    addCommand(QStringLiteral("mnu_FindUncer"), [&s] { LocateKestrium(s); });
    addCommand(QStringLiteral("mnu_Notes"), [&s] { OpenNotesFile(s); });
    addWindowCommand(QStringLiteral("mnu_File_RunExternal"), "form_RunExternal");
}

// Edit. A guardband box's text that cutting, deleting or pasting changes marks its pending edit
// through the box's own edit handler, as typing does; an edit command in another box marks no
// guardband edit.
void Veltrax::registerEditCommands() {
    addCommand(QStringLiteral("mnu_Edit_Undo"), [this] { editUndo(); });
    addCommand(QStringLiteral("mnu_Edit_Cut"), [] { EditCut(); });
    addCommand(QStringLiteral("mnu_Edit_Copy"), [] { EditCopy(); });
    addCommand(QStringLiteral("mnu_Edit_Paste"), [] { EditPaste(); });
    addCommand(QStringLiteral("mnu_Edit_Delete"), [] { EditDelete(); });
    addCommand(
        QStringLiteral("mnu_Units"),
        [this] {
            try {
                ShowFormModal("UnitsRevision");
            } catch (const std::exception&) {
                // A failure of the units editor is not reported here.
            }
        },
        [] { return windowAvailable("UnitsRevision"); });
}

// Reliability models and the in-tolerance reference, for the SU (1) or the MTE (2).
void Veltrax::registerReliabilityCommands() {
    AnalysisState& s = state();
    for (int i = 1; i <= 2; ++i) {
        addWindowCommand(QStringLiteral("mnu_Reliability_Parameter(%1)").arg(i),
                         "ReliabilityModelCoefficients", [&s, i] {
                             s.CallingFormName = "Veltrax";
                             s.ReliabilityParameter = i - 1;
                         });
        addWindowCommand(QStringLiteral("mnu_BiasRef_Parameter(%1)").arg(i), "BiasCalcOption",
                         [&s, i] {
                             s.CallingFormName = "Veltrax";
                             s.AnalysisScope = i == 1 ? "SU" : "MTE";
                         });
    }
}

// Plots.
void Veltrax::registerPlotCommands() {
    AnalysisState& s = state();
    addCommand(
        QStringLiteral("SUPlotScreenControl"), [this] { plotCommand(true); },
        [] { return windowAvailable("SUPlot"); });
    addCommand(
        QStringLiteral("MTEPlotScreenControl"), [this] { plotCommand(false); },
        [] { return windowAvailable("MTEPlot"); });
    addCommand(
        QStringLiteral("mnu_Plots_ProcessError"),
        [this, &s] {
            if (s.ProcessUncertainty == 0) {
                ui().setBusy(false);
                MsgBox("No data to plot.", msg::Information, "No Data Available");
                return;
            }
            const std::string scope = s.AnalysisScope;
            s.PlotShowsSU = false;
            s.PlotShowsMTE = false;
            s.InputsChanged = true;
            s.AnalysisScope = "SU";
            ui().setBusy(true);
            ValidateAndPrepare(s);
            ui().setBusy(false);
            s.AnalysisScope = scope;
            ShowFormModal("ErrorPlot");
            ui().setBusy(false);
        },
        [] { return windowAvailable("ErrorPlot"); });
    for (int i = 1; i <= 2; ++i) {
        addCommand(
            QStringLiteral("mnu_Plot_Risk(%1)").arg(i),
            [this, &s, i] {
                s.InputsChanged = true;
                s.AnalysisScope = "Both";
                s.OperationFailed = false;
                ValidateAndPrepare(s);
                if (s.OperationFailed) {
                    return;
                }
                ui().setBusy(true);
                s.RiskPlotVariable = i == 1 ? "SUPctInTol" : "MTEPctInTol";
                ShowFormModal("GuardPlot");
                ui().setBusy(false);
            },
            [] { return windowAvailable("GuardPlot"); });
    }
}

// The baseline window, shown without waiting; its closing refreshes this window.
void Veltrax::registerBaselineCommands() {
    AnalysisState& s = state();
    const auto baseline = [this, &s] {
        s.InputsChanged = false;
        s.BaselineOptionChanged = false;
        ShowBaselineAnalysis();
        refreshWhenClosed(BaselineAnalysisInstance());
    };
    addCommand(QStringLiteral("BaselineAnalysisScreen"), baseline);
    addCommand(QStringLiteral("cmd_Baseline"), baseline);
}

// Options. A changed false accept convention recomputes the baseline risks through the
// baseline window and then the risks.
void Veltrax::registerOptionsCommands() {
    AnalysisState& s = state();
    addCommand(
        QStringLiteral("FalseAcceptOptions"),
        [this, &s] {
            s.OperationFailed = false;
            ShowFormModal("FAFORM");
            if (!s.RiskOptionChanged) {
                return;
            }
            ShowBaselineAnalysis();
            BaselineAnalysis* baselineWindow = BaselineAnalysisInstance();
            refreshWhenClosed(baselineWindow);
            baselineWindow->repaint();
            for (const char* button : {"ComputeBaselineResults", "cmd_OK"}) {
                if (auto* b = baselineWindow->findChild<QPushButton*>(QLatin1String(button))) {
                    b->click();
                }
            }
            ShowBaselineRisksPanel();
            ComputeResults->click();
        },
        [this] {
            return windowAvailable("FAFORM") && CommandAvailable(QStringLiteral("ComputeResults"));
        });
    addCommand(
        QStringLiteral("EqAccRatOptions"),
        [this, &s] {
            const bool basis = s.EqRatioBasisFalseAccept;
            ShowFormModal("EqRatio");
            if (s.EqRatioBasisFalseAccept != basis) {
                ComputeResults->click();
            }
        },
        [this] {
            return windowAvailable("EqRatio") && CommandAvailable(QStringLiteral("ComputeResults"));
        });
    addWindowCommand(QStringLiteral("CtrlFormColor"), "ColorScheme");
    addCommand(
        QStringLiteral("CtrlSURel"),
        [this, &s] {
            s.OperationFailed = false;
            s.ObsPctFromMain = true;
            s.ObsPctParameter = "SU";
            ui().unloadWindow("ObservedPctWorksheet");
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            ShowFormModal("ObservedPctWorksheet");
            if (!s.ObsPctFromMain) {
                ComputeResults->click();
            }
        },
        [this] {
            return windowAvailable("ObservedPctWorksheet") &&
                   CommandAvailable(QStringLiteral("ComputeResults"));
        });
    addWindowCommand(QStringLiteral("CtrlGuardband"), "GuardbandAnalysis", [this] {
        RunLeaveCheck(txt_GuardbandMultiplier[0]);
        RunLeaveCheck(txt_GuardbandMultiplier[1]);
    });
}

// The tolerance offset and uncertainty worksheets.
void Veltrax::registerWorksheetCommands() {
    AnalysisState& s = state();
    addWindowCommand(QStringLiteral("mnu_ToleranceLimits"), "OffsetCalc",
                     [&s] { s.InputsChanged = false; });
    addCommand(
        QStringLiteral("mnu_Uncertainty"),
        [this, &s] {
            s.UncertaintyScreenOpen = true;
            s.InputsChanged = false;
            s.UncertaintyWorksheetOpen = true;
            ShowFormModal("MTEError");
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            s.UncertaintyWorksheetOpen = false;
        },
        [] { return windowAvailable("MTEError"); });
}

// Run: the external applications window, the preferred spreadsheet and calculator.
void Veltrax::registerRunCommands() {
    addWindowCommand(QStringLiteral("mnu_Run_Options(0)"), "form_RunExternal");
    addCommand(QStringLiteral("mnu_Run_Options(1)"), [] { RunSpreadsheet(); });
    addCommand(QStringLiteral("mnu_Run_Options(2)"), [] { RunCalculator(); });
    addCommand(QStringLiteral("mnu_RunSetup(0)"), [] { SetUpApplication(0); });
    addCommand(QStringLiteral("mnu_RunSetup(1)"), [] { SetUpApplication(1); });
}

// Help.
void Veltrax::registerHelpCommands() {
    addCommand(QStringLiteral("mnu_HelpContents"), [] { ShowHelpContents(); });
    addCommand(QStringLiteral("mnu_Help_MainScreen"), [] { ShowWindowHelp("Veltrax"); });
    addCommand(QStringLiteral("mnu_Help_Using"), [] { ShowHelpOnHelp(); });
    addWindowCommand(QStringLiteral("mnu_Help_About"), "AboutBox");
}

// Part buttons.
void Veltrax::registerPartButtons() {
    addCommand(
        QStringLiteral("cmdSU"), [this] { partButtonClick(SystemIDBox); },
        [] { return windowAvailable("OffsetCalc"); });
    addCommand(
        QStringLiteral("cmdMTE"), [this] { partButtonClick(MTESystemIDBox); },
        [] { return windowAvailable("OffsetCalc"); });
    for (QPushButton* b : {cmdSU, cmdMTE, cmd_Baseline}) {
        ConnectCommand(b, this, [this, name = b->objectName()] { RunCommand(name); });
    }
    // Like COMPUTE RISKS, the baseline button's edit is ended by the gate; taking the focus on a
    // click would run the field's leave check between the press and the release.
    cmd_Baseline->setFocusPolicy(Qt::TabFocus);
}

// The SU (su true) or MTE distribution plot. A run-time fault on the way is reported as an
// illegal combination of inputs.
void Veltrax::plotCommand(bool su) {
    AnalysisState& s = state();
    try {
        s.OperationFailed = false;
        if (su ? s.PlotShowsMTE : s.PlotShowsSU) {
            MsgBox(su ? "Please activate the subject parameter plot from the measuring "
                        "parameter plot."
                      : "Please activate the measuring parameter plot from the subject "
                        "parameter plot.",
                   msg::OkOnly, "");
            s.OperationFailed = true;
            return;
        }
        if (!PrepareDistributionPlot(s, su)) {
            return;
        }
        ShowFormModal(su ? "SUPlot" : "MTEPlot");
    } catch (const std::exception& e) {
        s.SilentValidation = false;
        MsgBox(IllegalInputCombinationText(e), msg::Critical, kIllegalInputCombinationTitle);
        s.OperationFailed = true;
        ui().setBusy(false);
    }
}

void Veltrax::partButtonClick(QLineEdit* focusAfter) {
    // Painting only: no input reaches a box before the worksheet shows.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    ShowFormModal("OffsetCalc");
    if (!state().FormLoading) {
        focusAfter->setFocus(Qt::OtherFocusReason);
    }
}

// Opening the menu ends the edit through the gate, so that a refused text is said before a
// command is chosen; a refused text is put back, and each command of the menu passes the gate
// again.
void Veltrax::menuOpening(const QString& menu) {
    state().InputsChanged = false;
    CommandMayRun(this, menu.toStdString());
}

void Veltrax::editMenuOpening() {
    if (QAction* paste = menuActions_.value(QStringLiteral("mnu_Edit_Paste"))) {
        const bool hasText = !QApplication::clipboard()->text().isEmpty();
        paste->setEnabled(hasText && CommandAvailable(QStringLiteral("mnu_Edit_Paste")));
    }
    if (QAction* undo = menuActions_.value(QStringLiteral("mnu_Edit_Undo"))) {
        const auto* box = qobject_cast<const QLineEdit*>(focusWidget());
        undo->setEnabled(box && box->isUndoAvailable());
    }
}

void Veltrax::editUndo() {
    // Nothing is left to undo after an undo; a mistyped number taken back is refused when the
    // box is left, as typing is.
    EditUndo();
}

} // namespace vx
