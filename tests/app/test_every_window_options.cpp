// Every option of every window does something: each check box, option button and checkable menu
// item a window of the table (EveryWindow.h) offers, and each menu command whose effect shows in
// the window itself, toggled on a prepared analysis in the window opened afresh, changes what the
// window draws or shows (its picture, the toggled control and the other options of its group left
// out; the texts, states and menus of its controls) or what it files once its OK has handed its
// entries back (the analysis file, the settings file, the data summary and the printed report),
// unless it is listed with the reason it may not. Every other menu command is listed with what
// it does instead (opens another window, files, closes, starts a program ...), so that a new item
// is either swept or named.
#include "EveryWindowFixture.h"
#include "OpenedWindows.h"
#include "WindowTexts.h"

#include "EventQueue.h"
#include "LocalNumber.h"
#include "ModalMessageUi.h"

#include "engine/ValidateAndPrepare.h"
#include "files/core/AnalysisFile.h"
#include "frame/core/AppPaths.h"
#include "frame/ui/WindowInstance.h"
#include "mainwindow/plain/DistributionPlot.h"
#include "offsets/ui/OffsetCalc.h"
#include "reports/core/PrintSubs.h"
#include "reports/core/SummaryFile.h"
#include "reports/ui/ReportPlotImage.h"
#include "uncertainty/ui/DataEntryWorksheet.h"

#include <QAbstractButton>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace vx::test {
namespace {

// ---------------------------------------------------------------- what the sweep knows of a window

// Why a command may change nothing in its window: it does its work elsewhere.
const char* const kOpens = "opens another window (whose options are swept there)";
const char* const kCloses = "closes the window (its OK hands the entries back and is swept so)";
const char* const kFiles = "a file, print or database command: its result follows the entries";
const char* const kEdits = "an edit command on the focused box or cell (walked by "
                           "test_every_window.cpp and the window's own tests)";
const char* const kHelp = "opens the help or notes (walked by test_every_window_help.cpp)";
const char* const kRuns = "starts another program or chooses it";
const char* const kCopies = "puts the picture or data on the clipboard";
const char* const kRedraws = "draws again what is drawn";
const char* const kDefault = "stores the choices as the defaults of a new analysis";

// What an option changed when it changed nothing but its stored choice.
const char* const kStoredOnly = "(its stored choice alone)";

// Menu commands by their caption (without the access key mark), in every window.
const std::map<std::string, const char*>& CommonCommands() {
    static const std::map<std::string, const char*> commands{
        {"OK", kCloses},
        {"Cancel", kCloses},
        {"Return", kCloses},
        {"Close", kCloses},
        {"Help", kHelp},
        {"Help...", kHelp},
        {"Contents", kHelp},
        {"Using Help", kHelp},
        {"The Main Screen", kHelp},
        {"Notes", kHelp},
        {"About Veltrax...", kOpens},
        {"Undo", kEdits},
        {"Cut", kEdits},
        {"Copy", kEdits},
        {"Paste", kEdits},
        {"Delete", kEdits},
        {"External Application", kRuns},
        {"Exteranal Application", kRuns},
        {"Exernal Application", kRuns},
        {"Spreadsheet", kRuns},
        {"Calculator", kRuns},
        {"Copy Plot", kCopies},
        {"Redraw", kRedraws},
    };
    return commands;
}

// How the sweep opens a window and what it knows of it beyond the table's row.
struct SweepWindow {
    // Inputs the window's options act on, set before it opens (over the table's own).
    std::function<void(AnalysisState&)> prepare = {};
    // Steps after it has opened (a curve drawn), and after each toggle (the option applied as the
    // window applies it: a curve drawn again).
    std::function<void(QWidget*)> ready = {};
    std::function<void(QWidget*)> apply = {};
    // What the main window shows beyond the analysis (texts held by its boxes alone), set before
    // the window opens.
    std::function<void(Veltrax*)> inMain = {};
    // The menu item of its OK, when the row has no accept of its own.
    const char* ok = nullptr;
    // Menu commands whose effect shows in the window itself: swept as options.
    std::set<std::string> shownCommands = {};
    // Menu commands of this window (by name) and why they change nothing here.
    std::map<std::string, const char*> commands = {};
    // Options that may change nothing here, and why.
    std::map<std::string, std::string> unchanged = {};
    // Options whose effect may be their stored choice alone (nothing else the window shows, the
    // report prints, the data summary files or the main window shows changes), and why.
    std::map<std::string, std::string> storedOnly = {};
};

SweepWindow SweepOf(const std::string& window);

// ---------------------------------------------------------------- what a window shows and files

struct Look {
    QImage image;
    std::vector<std::string> lines;
};

// The picture of the window (the controls given painted over: the option toggled and the others
// of its group, whose own marks change by the toggle), and every text, state and menu item of its
// controls (the checks of those controls aside).
Look LookOf(QWidget* w, const std::set<QObject*>& toggled) {
    Look look;
    look.image = w->grab().toImage();
    {
        QPainter painter(&look.image);
        for (QObject* o : toggled) {
            if (auto* c = qobject_cast<QWidget*>(o)) {
                painter.fillRect(QRect(c->mapTo(w, QPoint(0, 0)), c->size()), Qt::magenta);
            }
        }
    }
    for (const ShownText& t : ShownTexts(w, false)) {
        look.lines.push_back(t.where + ": " + t.text);
    }
    for (QWidget* c : w->findChildren<QWidget*>()) {
        if (c->window() != w || c->objectName().isEmpty() || c->objectName().startsWith("qt_")) {
            continue;
        }
        auto* button = qobject_cast<QAbstractButton*>(c);
        look.lines.push_back(c->objectName().toStdString() +
                             (c->isVisibleTo(w) ? " shown" : " hidden") +
                             (c->isEnabled() ? " enabled" : " disabled") +
                             (button && button->isCheckable() && !toggled.count(c)
                                  ? (button->isChecked() ? " checked" : " clear")
                                  : ""));
    }
    for (QAction* a : w->findChildren<QAction*>()) {
        if (!a->objectName().isEmpty() && !toggled.count(a)) {
            look.lines.push_back(
                a->objectName().toStdString() + " \"" + a->text().toStdString() + "\"" +
                (a->isVisible() ? " shown" : " hidden") +
                (a->isEnabled() ? " enabled" : " disabled") +
                (a->isCheckable() ? (a->isChecked() ? " checked" : " clear") : ""));
        }
    }
    return look;
}

std::string FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

// The printed report's operations as text.
std::string ReportText(const ReportDocument& doc) {
    std::ostringstream out;
    out.precision(17);
    for (const ReportOperation& op : doc.Operations()) {
        out << static_cast<int>(op.op) << " " << op.text;
        for (double v : op.values) {
            out << " " << v;
        }
        if (op.table) {
            for (const auto& row : op.table->rows) {
                for (const std::string& cell : row) {
                    out << " |" << cell;
                }
            }
        }
        if (op.picture) {
            out << " picture " << std::hash<std::string>{}(op.picture->png);
        }
        out << "\n";
    }
    return out.str();
}

// What the program files from the analysis as it stands: the analysis file, the settings file,
// the data summary and the printed report (every section), each headed by its name.
std::string Filed(const QString& folder) {
    const QString analysis = folder + QStringLiteral("/sweep.vxa");
    const QString summary = folder + QStringLiteral("/sweep.txt");
    AnalysisState copy = state();
    SaveAnalysisFile(copy, analysis.toStdString());
    const DateTimeFields now{2024, 5, 6, 7, 8, 9};
    (void)WriteSummaryFile(state(), summary.toStdString(), now);
    AnalysisState printed = state();
    printed.PrintPreviewMode = true;
    ReportDocument report;
    report.SetMargins(1260, 1080, 1080, 770);
    reportPorts().document = [&report]() -> ReportDocument& { return report; };
    reportPorts().now = [now] { return now; };
    ReportPlotImage plots(48); // the plots drawn, as pictures of a low resolution
    SetReportPlotSurface(&plots);
    PrintReport(printed);
    SetReportPlotSurface(nullptr);
    ResetReportPorts();
    if (qEnvironmentVariableIsSet("VELTRAX_SWEEP_DUMP")) {
        QFile dump(qEnvironmentVariable("VELTRAX_SWEEP_DUMP"));
        if (dump.open(QIODevice::WriteOnly)) {
            dump.write(QByteArray::fromStdString(ReportText(report)));
        }
    }
    return "[analysis file]\n" + FileBytes(analysis) + "\n[settings file]\n" +
           FileBytes(SettingsFilePath()) + "\n[data summary]\n" + FileBytes(summary) +
           "\n[report]\n" + ReportText(report);
}

// What the program files beyond the choices it stores: the data summary, the printed report and
// the main window.
std::string Effects(const std::string& filed) {
    const std::size_t at = filed.find("\n[data summary]\n");
    return at == std::string::npos ? std::string() : filed.substr(at);
}

// The first line of what differs between two texts, or empty.
std::string FirstDifference(const std::string& before, const std::string& after) {
    std::istringstream a(before);
    std::istringstream b(after);
    std::string was;
    std::string is;
    for (int line = 1;; ++line) {
        const bool more = static_cast<bool>(std::getline(a, was));
        const bool moreAfter = static_cast<bool>(std::getline(b, is));
        if (!more && !moreAfter) {
            return "";
        }
        if (!more || !moreAfter || was != is) {
            return "line " + std::to_string(line) + ": \"" + was.substr(0, 160) + "\" -> \"" +
                   is.substr(0, 160) + "\"";
        }
    }
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& l : lines) {
        all += l + "\n";
    }
    return all;
}

// ---------------------------------------------------------------- the options of a window

// An option of the window: a check box or option button of its own, or a checkable menu item
// or a command that shows its effect in the window.
struct Option {
    std::string name;
    QAbstractButton* button = nullptr;
    QAction* action = nullptr;

    bool checked() const { return button ? button->isChecked() : action->isChecked(); }
    bool checkable() const { return button ? button->isCheckable() : action->isCheckable(); }
    void toggle() const {
        if (button) {
            button->click();
        } else {
            action->trigger();
        }
        RunQueuedEvents();
    }
};

std::string Caption(const QAction* a) {
    QString text = a->text();
    text = text.left(text.indexOf(QLatin1Char('\t')) < 0 ? text.size()
                                                         : text.indexOf(QLatin1Char('\t')));
    return text.remove(QLatin1Char('&')).trimmed().toStdString();
}

void MenuItems(QMenu* menu, std::vector<QAction*>& items) {
    for (QAction* a : menu->actions()) {
        if (a->isSeparator() || !a->isVisible()) {
            continue;
        }
        if (a->menu()) {
            MenuItems(a->menu(), items);
        } else {
            items.push_back(a);
        }
    }
}

// The window's menu items a user can reach (menus of its menu bar, followed down).
std::vector<QAction*> MenuItemsOf(QWidget* w) {
    std::vector<QAction*> items;
    for (QMenuBar* bar : w->findChildren<QMenuBar*>()) {
        if (bar->window() != w) {
            continue;
        }
        for (QAction* a : bar->actions()) {
            if (!a->isVisible()) {
                continue;
            }
            if (a->menu()) {
                MenuItems(a->menu(), items);
            } else {
                items.push_back(a);
            }
        }
    }
    return items;
}

// The options of the window; the menu commands that are neither options nor listed are faults.
std::vector<Option> OptionsOf(QWidget* w, const SweepWindow& sweep, std::ostringstream& faults) {
    std::vector<Option> options;
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
        if ((qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b)) && OwnControl(w, b)) {
            options.push_back({b->objectName().toStdString(), b, nullptr});
        }
    }
    for (QAction* a : MenuItemsOf(w)) {
        const std::string name = a->objectName().toStdString();
        if (a->isCheckable() || sweep.shownCommands.count(name)) {
            options.push_back({name, nullptr, a});
        } else if (!sweep.commands.count(name) && !CommonCommands().count(Caption(a))) {
            faults << "\n  menu item " << name << " \"" << Caption(a)
                   << "\" is neither swept nor listed";
        }
    }
    return options;
}

// The option of that name in the window, as OptionsOf finds it.
Option Find(QWidget* w, const std::string& name) {
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
        if (b->objectName().toStdString() == name && b->window() == w) {
            return {name, b, nullptr};
        }
    }
    for (QAction* a : MenuItemsOf(w)) {
        if (a->objectName().toStdString() == name) {
            return {name, nullptr, a};
        }
    }
    return {name};
}

// The other options of an option button's group (those a click of it clears).
std::vector<QAbstractButton*> GroupOf(QAbstractButton* b) {
    std::vector<QAbstractButton*> group;
    if (!qobject_cast<QRadioButton*>(b)) {
        return group;
    }
    if (b->group()) {
        for (QAbstractButton* other : b->group()->buttons()) {
            if (other != b) {
                group.push_back(other);
            }
        }
        return group;
    }
    for (QObject* o : b->parent()->children()) {
        auto* other = qobject_cast<QRadioButton*>(o);
        if (other && other != b && other->autoExclusive()) {
            group.push_back(other);
        }
    }
    return group;
}

// The checkable items of a menu item's menu (the others an option item may clear).
std::vector<QAction*> MenuGroupOf(QAction* a) {
    std::vector<QAction*> group;
    for (QObject* o : a->associatedObjects()) {
        if (auto* menu = qobject_cast<QMenu*>(o)) {
            for (QAction* other : menu->actions()) {
                if (other != a && other->isCheckable()) {
                    group.push_back(other);
                }
            }
        }
    }
    return group;
}

// ---------------------------------------------------------------- the windows

void SweepOfPlotsAndReports(const std::string& window, SweepWindow& sweep);

SweepWindow SweepOf(const std::string& window) {
    SweepWindow sweep;
    if (window == "Veltrax") {
        for (const char* name :
             {"NewAnalysisFile", "mnu_File_Open", "mnu_File_Save", "mnu_File_SaveAs",
              "mnu_FileSaveSummary", "PrintAnalysisResults", "mnu_Preview",
              "mnu_File_ImportUncerData", "mnu_FindUncer", "mnu_Link"}) {
            sweep.commands[name] = kFiles;
        }
        for (const char* name : {"mnu_File_RunExternal",
                                 "mnu_Units",
                                 "BaselineAnalysisScreen",
                                 "mnu_Reliability_Parameter(1)",
                                 "mnu_Reliability_Parameter(2)",
                                 "mnu_BiasRef_Parameter(1)",
                                 "mnu_BiasRef_Parameter(2)",
                                 "SUPlotScreenControl",
                                 "MTEPlotScreenControl",
                                 "mnu_Plots_ProcessError",
                                 "mnu_Plot_Risk(1)",
                                 "mnu_Plot_Risk(2)",
                                 "FalseAcceptOptions",
                                 "EqAccRatOptions",
                                 "PrintOptions",
                                 "CtrlFormColor",
                                 "CtrlSURel",
                                 "CtrlGuardband",
                                 "mnu_ToleranceLimits",
                                 "mnu_Uncertainty"}) {
            sweep.commands[name] = kOpens;
        }
        sweep.commands["ExitAnalysis"] = kCloses;
    } else if (window == "BaselineAnalysis") {
        sweep.commands["mnu_Plot"] = kOpens;
        sweep.shownCommands = {"mnu_ShowDefaults"};
    } else if (window == "GuardbandAnalysis") {
        sweep.shownCommands = {"mnu_Procedure"};
        sweep.storedOnly["IncludeEqAccRatBox"] = "read by Compute, which then searches the "
                                                 "equivalent ratio at the guardbands";
    } else if (window == "MTEError") {
        // A figure, left out, in every row beside the data acquisition's: its Include adds it.
        sweep.prepare = [](AnalysisState& s) {
            for (int row = 1; row < kErrorSourceRows; ++row) {
                if (s.ErrorSourceTable[row][3].empty()) {
                    s.ErrorSourceTable[row][3] = Local("0.01");
                    s.ErrorSourceTable[row][4] = "0";
                }
            }
        };
        for (const char* name :
             {"mnu_Data_Specifications", "mnu_Data_Sample_Enter(1)", "mnu_Data_Sample_Enter(2)",
              "mnu_Correlations", "mnu_ViewDistribution"}) {
            sweep.commands[name] = kOpens;
        }
        for (const char* name : {"mnu_PrintOptions(0)", "mnu_PrintOptions(1)", "mnu_Import"}) {
            sweep.commands[name] = kFiles;
        }
    } else if (window == "DataEntryWorksheet") {
        sweep.ok = "mnu_Exit(0)";
        // Readings pasted into the grid, whose statistics the options act on.
        sweep.ready = [](QWidget* w) {
            auto* grid = w->findChild<QTableWidget*>(QStringLiteral("ss"));
            QApplication::clipboard()->setText(
                Local(QStringLiteral("10.00012\n9.99998\n10.00005\n10.00001\n9.99996\n")));
            grid->setFocus(Qt::OtherFocusReason);
            grid->setCurrentCell(0, 0);
            static_cast<DataEntryWorksheet*>(w)->EditCommand("Paste");
            RunQueuedEvents();
        };
        for (const char* name : {"CtrlDeleteRow", "CtrlInsert", "CtrlFillDown"}) {
            sweep.commands[name] = kEdits;
        }
    } else if (window == "CorrelationList") {
        sweep.ok = "mnu(0)";
    } else if (window == "OffsetCalc") {
        // Tolerances in units other than the nominal's, chosen in the worksheet (from the units of
        // the measurement area), which the units option shows.
        sweep.prepare = [](AnalysisState& s) { s.MeasurementArea = "DC Voltage"; };
        sweep.ready = [](QWidget* w) {
            auto* list = static_cast<OffsetCalc*>(w)->SUOffsetUnitsBox;
            list->setFocus(Qt::TabFocusReason);
            list->setCurrentIndex(list->findText(QStringLiteral("mV")));
            QTest::keyClick(list, Qt::Key_Tab);
            RunQueuedEvents();
        };
        for (const char* name : {"mnu_Edit(6)", "mnu_Reliability(1)", "mnu_Reliability(2)",
                                 "mnu_Bias(1)", "mnu_Bias(2)", "mnu_View(1)", "mnu_View(2)"}) {
            sweep.commands[name] = kOpens;
        }
    } else if (window == "UnitsRevision") {
        for (const char* name : {"mnu_NewDatabase", "mnu_OpenDatabase", "mnu_SaveDatabase",
                                 "mnu_CloseDatabase", "mnu_Add", "mnu_Update"}) {
            sweep.commands[name] = kFiles;
        }
    } else {
        SweepOfPlotsAndReports(window, sweep);
    }
    return sweep;
}

// The plots, the print and options windows.
void SweepOfPlotsAndReports(const std::string& window, SweepWindow& sweep) {
    if (window == "SUPlot" || window == "MTEPlot" || window == "ErrorPlot") {
        for (const char* name :
             {"Cmd_ShowMTEPlot", "Cmd_ShowSUPlot", "mnu_ErrorPlot", "mnu_ComparePlot"}) {
            sweep.commands[name] = kOpens;
        }
        sweep.shownCommands = {"CmdIncludeUncertainty", "mnu_InclMTEBias"};
    } else if (window == "ObservedPctWorksheet") {
        // The guardbands in the analysis, and the option read by Compute.
        sweep.prepare = [](AnalysisState& s) { s.IncludeGuardbands = true; };
        sweep.apply = [](QWidget* w) {
            static_cast<ObservedPctWorksheet*>(w)->CmdCompute->click();
            RunQueuedEvents();
        };
    } else if (window == "GuardPlot") {
        // The other process uncertainty left out of the analysis, which the option adds.
        sweep.prepare = [](AnalysisState& s) { s.IncludeProcessUncertainty = 0; };
        sweep.ready = DrawRiskCurve;
        // The x values' option is read by the next sweep.
        sweep.apply = [](QWidget* w) {
            static_cast<GuardPlot*>(w)->CmdPlotGraph->click();
            RunQueuedEvents();
        };
        sweep.commands["mnu_CopyGraph"] = kCopies;
        sweep.commands["mnu_CopyData"] = kCopies;
        sweep.commands["mnu_PrintGraph"] = kFiles;
    } else if (window == "PrintDialog") {
        // Its choices are read by Print and Preview (its OK only hides it); every report asked
        // for.
        sweep.ok = "mnu_Preview";
        sweep.ready = [](QWidget* w) {
            for (const char* name : {"Chk_IncludeRiskAnalysis", "Chk_IncludePlots",
                                     "Chk_IncludeUncer", "Chk_IncludeErrPlot"}) {
                auto* box = w->findChild<QCheckBox*>(QLatin1String(name));
                if (box && !box->isChecked()) {
                    box->click();
                }
            }
        };
        sweep.commands["mnu_Print"] = kFiles;
        sweep.commands["mnu_Preview"] = kFiles;
        sweep.commands["mnu_Close"] = kCloses;
        sweep.commands["mnu_Setup"] = kOpens;
        sweep.commands["mnu_Options"] = kOpens;
    } else if (window == "PrintOpt") {
        sweep.ok = "mnu_OK";
        // Entries other than the defaults, which "Apply Current Defaults" puts back, and a text in
        // every heading, which its option prints.
        sweep.prepare = [](AnalysisState& s) {
            s.TabDelimited = false;
            s.CommaDelimited = true;
            s.IncludeFileName = true;
            s.ReportOrganization = "Standards Laboratory";
            s.ReportDepartment = "Electrical";
            s.ReportApprovingDept = "Quality";
            s.ReportSubmitter = "A. Metrologist";
            s.ReportApprover = "B. Reviewer";
            s.ReportRemarks = "Annual calibration.";
            s.IncludeSubmitter = s.IncludeApprover = true;
        };
        sweep.storedOnly["opt_Defaults(1)"] = kDefault;
        sweep.commands["mnu_Print"] = kOpens;
    } else if (window == "Print_SS") {
        sweep.commands["mnu_Export"] = kFiles;
    } else if (window == "ColorScheme") {
        sweep.ok = "mnu_Done";
        // Identification boxes with a text, which their bold option shows.
        sweep.inMain = [](Veltrax* main) {
            main->SystemIDBox->setText(QStringLiteral("Meter 7"));
            main->MTESystemIDBox->setText(QStringLiteral("Calibrator 5"));
        };
        sweep.commands["mnu_SetDefault"] = kFiles;
        sweep.shownCommands = {"mnu_UseDefault"};
    } else if (window == "EqRatio") {
        sweep.ok = "mnu_Exit(0)";
        // The basis of the search is chosen where the ratio is computed.
        sweep.prepare = [](AnalysisState& s) { s.EqRatioCompute = true; };
        sweep.storedOnly["BeepOn"] = "a sound when the search ends";
    } else if (window == "FAFORM") {
        sweep.ok = "mnu_Exit(1)";
        // "Set as default" stores a convention that differs from the default.
        sweep.prepare = [](AnalysisState& s) { s.FalseAcceptConvention = 1; };
        sweep.storedOnly["Chk_SetDefault"] = kDefault;
    } else if (window == "form_RunExternal") {
        sweep.commands["mnu_Edit(0)"] = kFiles;
        for (const char* name : {"mnu_Update(0)", "mnu_Update(1)", "mnu_Update(2)"}) {
            sweep.commands[name] = kFiles;
        }
        sweep.commands["mnu_Edit(2)"] = kFiles;
        sweep.unchanged["chk_NewFile"] = "read by the Run button, which starts the program "
                                         "without a file (test_run_external.cpp)";
    }
}

// ---------------------------------------------------------------- the sweep

class EveryWindowOption : public EveryWindowFixture,
                          public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override {
        EveryWindowFixture::SetUp();
        ResetReportPorts();
        // A caret that does not blink: a picture taken twice shows it alike.
        flashTime = QApplication::cursorFlashTime();
        QApplication::setCursorFlashTime(0);
        RegisterOpenedWindows(ui.qt());
        for (const WindowRow& r : EveryWindow()) {
            if (r.name == GetParam()) {
                row = r;
            }
        }
        sweep = SweepOf(GetParam());
        PrepareSweep(state());
        if (row.opensOver) {
            row.opensOver(state());
        }
        // The risks computed as COMPUTE RISKS computes them, so that every figure the windows,
        // the plots and the report derive from them is there.
        main->RefreshMainScreen();
        BackTo(main);
        main->ComputeResults->click();
        RunQueuedEvents();
        ui.messages.clear();
        if (sweep.prepare) {
            sweep.prepare(state());
        }
        prepared = state();
        preparedSettings = FileBytes(SettingsFilePath());
    }

    void TearDown() override {
        EveryWindowFixture::TearDown();
        ResetReportPorts();
        QApplication::setCursorFlashTime(flashTime);
    }

    bool isMain() const { return GetParam() == "Veltrax"; }
    bool files() const { return isMain() || row.accept || sweep.ok; }

    // The window opened afresh over the prepared analysis (and the settings file as it was), as
    // the program opens it.
    QWidget* open() {
        state() = prepared;
        QFile settings(SettingsFilePath());
        if (settings.open(QIODevice::WriteOnly)) {
            settings.write(QByteArray::fromStdString(preparedSettings));
        }
        settings.close();
        if (isMain()) {
            main = FreshMainWindow();
            main->show();
            (void)QTest::qWaitForWindowExposed(main);
            RunQueuedEvents();
            if (sweep.inMain) {
                sweep.inMain(main);
            }
            return main;
        }
        main->RefreshMainScreen();
        if (sweep.inMain) {
            sweep.inMain(main);
        }
        QWidget* w = OpenAsTheProgramDoes(row, main);
        if (!w) {
            return nullptr;
        }
        if (sweep.ready) {
            sweep.ready(w);
            BackTo(w);
        }
        return w;
    }

    // Closes the window with its OK, where it has one: what the program then files.
    std::string closeWithOK(QWidget* w) {
        std::string filed;
        if (isMain()) {
            return Filed(env.root());
        }
        if (files()) {
            BackTo(w);
            if (row.accept) {
                row.accept(w);
            } else {
                TriggerMenuItem(w, sweep.ok);
            }
            RunQueuedEvents();
            // What it handed back: the files, and the main window showing it.
            const Look shown = LookOf(main, {});
            filed = Filed(env.root()) + "\n[main window]\npicture " +
                    std::to_string(qHashBits(shown.image.constBits(),
                                             static_cast<size_t>(shown.image.sizeInBytes()))) +
                    "\n" + Joined(shown.lines);
        }
        row.unload();
        RunQueuedEvents();
        return filed;
    }

    // Unloads the window, storing nothing (the main window stays).
    void close(QWidget*) {
        if (!isMain()) {
            row.unload();
            RunQueuedEvents();
        }
    }

    std::string toggled(const std::string& name, const std::string& first);
    std::string sweepOption(const std::string& name, const std::vector<std::string>& group);

    WindowRow row{};
    int flashTime = 0;
    SweepWindow sweep;
    AnalysisState prepared;
    std::string preparedSettings;
    std::map<std::string, std::string> filedAfter; // by the option toggled first ("" none)
};

// The option toggled in the window opened afresh (another of its group first, when given): what
// changed ("" nothing), or "(not toggled)" when the toggle left it as it was.
std::string EveryWindowOption::toggled(const std::string& name, const std::string& first) {
    QWidget* w = open();
    if (!w) {
        return "(not opened)";
    }
    if (!first.empty()) {
        Find(w, first).toggle();
        BackTo(w);
        if (sweep.apply) {
            sweep.apply(w);
            BackTo(w);
        }
    }
    const Option option = Find(w, name);
    std::set<QObject*> masked;
    if (option.button) {
        masked.insert(option.button);
        for (QAbstractButton* b : GroupOf(option.button)) {
            masked.insert(b);
        }
    } else {
        masked.insert(option.action);
        for (QAction* a : MenuGroupOf(option.action)) {
            masked.insert(a);
        }
    }
    const bool was = option.checked();
    if (option.checkable() && !first.empty() && was) {
        closeWithOK(w);
        return "(not toggled)"; // the first option did not clear it
    }
    if (sweep.apply) {
        sweep.apply(w); // the window as the option's effect is shown, before the toggle
        BackTo(w);
    }
    const Look before = LookOf(w, masked);
    const std::string filedBefore = isMain() ? Filed(env.root()) : std::string();
    option.toggle();
    BackTo(w);
    if (sweep.apply) {
        sweep.apply(w);
        BackTo(w);
    }
    const Option after = Find(w, name);
    if (option.checkable() && (after.button || after.action) && after.checked() == was) {
        closeWithOK(w);
        return "(not toggled)";
    }
    const Look now = LookOf(w, masked);
    std::string changed;
    if (before.image != now.image) {
        changed = "picture";
    }
    const std::string text = FirstDifference(Joined(before.lines), Joined(now.lines));
    if (!text.empty()) {
        changed += (changed.empty() ? "" : ", ") + std::string("shown ") + text;
    }
    const std::string filed = closeWithOK(w);
    if (files()) {
        std::string base = filedBefore;
        if (!isMain()) {
            if (!filedAfter.count(first)) {
                QWidget* again = open();
                if (again && !first.empty()) {
                    Find(again, first).toggle();
                    if (sweep.apply) {
                        sweep.apply(again);
                    }
                }
                if (again && sweep.apply) {
                    sweep.apply(again);
                }
                filedAfter[first] = again ? closeWithOK(again) : std::string();
            }
            base = filedAfter[first];
        }
        const std::string file = FirstDifference(base, filed);
        if (!file.empty()) {
            changed += (changed.empty() ? "" : ", ") + std::string("filed ") + file;
            if (changed.rfind("filed ", 0) == 0 &&
                FirstDifference(Effects(base), Effects(filed)).empty()) {
                changed += std::string(" ") + kStoredOnly;
            }
        }
    }
    return changed;
}

// What toggling the option changes: first by itself, then, where that leaves it as it was (an
// option button already chosen), after each other option of its group.
std::string EveryWindowOption::sweepOption(const std::string& name,
                                           const std::vector<std::string>& group) {
    std::vector<std::string> firsts{""};
    firsts.insert(firsts.end(), group.begin(), group.end());
    for (const std::string& other : firsts) {
        const std::string changed = toggled(name, other);
        if (changed != "(not toggled)") {
            return changed.empty() || other.empty() ? changed : changed + " (after " + other + ")";
        }
    }
    return "(not toggled)";
}

// The other options of the option's group a user can choose (those that may clear it).
std::vector<std::string> ChoosableGroup(QWidget* w, const Option& option) {
    std::vector<std::string> group;
    if (option.button) {
        for (QAbstractButton* b : GroupOf(option.button)) {
            if (b->isEnabled() && OwnControl(w, b)) {
                group.push_back(b->objectName().toStdString());
            }
        }
    } else {
        for (QAction* a : MenuGroupOf(option.action)) {
            if (a->isEnabled() && a->isVisible()) {
                group.push_back(a->objectName().toStdString());
            }
        }
    }
    return group;
}

std::vector<std::string> WindowNames() {
    std::vector<std::string> names;
    for (const WindowRow& row : EveryWindow()) {
        names.push_back(row.name);
    }
    return names;
}

// Each option of the window, toggled in the window opened afresh over the prepared analysis,
// changes what it shows, draws or files; those that may not are listed with their reason, and
// every menu command is an option or listed. VELTRAX_SWEEP_REPORT=1 prints what each changed.
TEST_P(EveryWindowOption, ChangesWhatTheWindowShowsOrFiles) {
    QWidget* w = open();
    ASSERT_NE(w, nullptr) << GetParam() << ": the window does not open";
    std::ostringstream faults;
    struct Swept {
        std::string name;
        bool enabled;
        std::vector<std::string> group;
    };
    std::vector<Swept> swept;
    for (const Option& o : OptionsOf(w, sweep, faults)) {
        swept.push_back({o.name, o.button ? o.button->isEnabled() : o.action->isEnabled(),
                         ChoosableGroup(w, o)});
    }
    close(w);
    const bool report = qEnvironmentVariableIsSet("VELTRAX_SWEEP_REPORT");
    for (const Swept& option : swept) {
        const std::string changed =
            option.enabled ? sweepOption(option.name, option.group) : "(disabled)";
        const bool nothing = changed.empty() || changed[0] == '(';
        const bool stored = changed.find(kStoredOnly) != std::string::npos;
        if (stored && !sweep.storedOnly.count(option.name)) {
            faults << "\n  " << option.name << ": toggled, changes " << changed
                   << " (nothing shown, printed or filed follows it)";
        } else if (!nothing && !stored && sweep.storedOnly.count(option.name)) {
            faults << "\n  " << option.name << ": listed as its stored choice alone ("
                   << sweep.storedOnly.at(option.name) << "), but changes " << changed;
        }
        if (report) {
            std::cout << "[sweep] " << GetParam() << " " << option.name << ": "
                      << (changed.empty() ? "(nothing changed)" : changed) << "\n";
        }
        if (nothing && !sweep.unchanged.count(option.name)) {
            faults << "\n  " << option.name << ": "
                   << (changed.empty() ? "toggled, changes nothing shown, drawn or filed"
                                       : changed);
        } else if (!nothing && sweep.unchanged.count(option.name)) {
            faults << "\n  " << option.name << ": listed as changing nothing ("
                   << sweep.unchanged.at(option.name) << "), but changes " << changed;
        }
    }
    EXPECT_TRUE(faults.str().empty()) << GetParam() << faults.str();
}

INSTANTIATE_TEST_SUITE_P(Window, EveryWindowOption, ::testing::ValuesIn(WindowNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return info.param;
                         });

} // namespace
} // namespace vx::test
