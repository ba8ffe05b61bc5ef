// The commands of the measurement process uncertainty worksheet: the toolbar, the source-name
// panels and the Enter Data items with stand-ins for the windows they open, correlations, the
// process error plot, the import from Kestrium and the Edit menu.
#include "LocalNumber.h"
#include "UncertaintyWorksheetTest.h"

#include "engine/ErrorSourceRows.h"
#include "files/core/AnalysisFile.h"
#include "files/core/FileCommands.h"
#include "files/core/LinkTransport.h"
#include "files/core/SiblingLink.h"
#include "frame/plain/NumberText.h"
#include "frame/ui/NumberControls.h"
#include "frame/ui/ToolbarImages.h"
#include "reports/core/PrintSubs.h"
#include "uncertainty/plain/WorksheetCommands.h"

#include "CommaLocale.h"
#include "KeyPress.h"
#include "ReportRecording.h"
#include "SiblingStandIn.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include <boost/math/distributions/students_t.hpp>

#include <cmath>
#include <memory>
#include <optional>
#include <tuple>

namespace vx {
namespace {

using test::indexed;
using test::PressKeyInFront;

class CommandsTest : public test::UncertaintyWorksheetTest {
protected:
    // Stand-ins for the windows the commands open: registered, shown as a no-op; the test's
    // onShowWindow plays their part.
    void registerStandIns() {
        for (const char* name :
             {"DataEntryWorksheet", "OffsetCalc", "CorrelationList", "ErrorPlot"}) {
            ui.qt().registerWindow(name, [] {});
        }
    }
    QAction* item(const char* name) { return get<QAction>(QLatin1String(name)); }
    QLabel* sourcePanel(const char* name) { return get<QLabel>(QLatin1String(name)); }
    void clickPanel(QLabel* panel) {
        QTest::mouseClick(panel, Qt::LeftButton, {}, panel->rect().center());
        QApplication::processEvents();
    }
    double value(const char* name, int row) {
        return ParseNumber(box(name, row)->text().toStdString());
    }
    // The home folders of this program and of a stand-in sibling, made.
    std::string siblingHome() {
        state().HomeDirectory = env.root().toStdString();
        const QString home = env.root() + QStringLiteral("/kestrium");
        QDir().mkpath(home);
        return home.toStdString();
    }
};

// A link over which no program ever answers.
class SilentTransport final : public LinkTransport {
public:
    SilentTransport() { previous_ = setLinkTransport(this); }
    ~SilentTransport() override { setLinkTransport(previous_); }
    std::unique_ptr<LinkConversation> initiate(const std::string&, LinkStatus& status) override {
        status = LinkStatus::NoApplication;
        return nullptr;
    }

private:
    LinkTransport* previous_ = nullptr;
};

TEST_F(CommandsTest, ToolbarFollowsItsTableAndComparesKeysExactly) {
    // Key (empty: separator) and tooltip of each button from left to right.
    const std::vector<std::pair<std::string, std::string>> expected{
        {"", ""},
        {"OK", "Accept Changes"},
        {"cancel", "Cancel Changes"},
        {"", ""},
        {"print", "Print Report"},
        {"printPreview", "Preview Report"},
        {"", ""},
        {"undo", "Undo"},
        {"cut", "Cut"},
        {"copy", "Copy"},
        {"paste", "Paste"},
        {"delete", "Delete"},
        {"", ""},
        {"notes", "View Notes"},
        {"", ""},
        {"correlations", "Account for Correlations"},
        {"", ""},
        {"import", "Import from Kestrium"},
        {"", ""},
        {"plotError", "Plot Process Error Distribution"},
        {"", ""},
        {"run", "Run External Application"},
        {"spreadsheet", "Run External Spreadsheet"},
        {"calculator", "Run External Calculator"},
        {"", ""},
        {"help", "Help"},
        {"", ""},
    };
    inWorksheet([&](MTEError& sheet) {
        const QList<QAction*> buttons = get<QToolBar>(QStringLiteral("tb_Sigma"))->actions();
        ASSERT_EQ(size_t(buttons.size()), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            QAction* b = buttons[qsizetype(i)];
            EXPECT_EQ(b->isSeparator(), expected[i].first.empty()) << i;
            EXPECT_EQ(ToolbarKey(b), expected[i].first) << i;
            EXPECT_EQ(b->statusTip().toStdString(), expected[i].second) << i;
        }
        // Without their windows or the report routine the commands are disabled and say so.
        EXPECT_FALSE(item("mnu_Correlations")->isEnabled());
        EXPECT_EQ(item("mnu_Correlations")->toolTip(),
                  QStringLiteral("Not available in this version of Veltrax."));
        EXPECT_FALSE(item("mnu_PrintOptions(0)")->isEnabled());
        EXPECT_FALSE(sourcePanel("cmd_Random(1)")->isEnabled());
        EXPECT_FALSE(sourcePanel("cmd_Tolerances(1)")->isEnabled());
        EXPECT_TRUE(item("mnu_Import")->isEnabled());
        EXPECT_TRUE(item("mnu_Edit_Notes")->isEnabled());
        EXPECT_TRUE(item("mnu_Run_Options(1)")->isEnabled());
        EXPECT_TRUE(get<QMenu>(QStringLiteral("mnu_Run"))->menuAction()->isEnabled());

        sheet.tb_Sigma_ButtonClick("ok");
        sheet.tb_Sigma_ButtonClick("");
        EXPECT_TRUE(MTEErrorLoaded());
        EXPECT_EQ(uncertainty::SigmaToolbarCommand("Cancel"), nullptr);
        buttons[1]->trigger(); // "OK"
        EXPECT_FALSE(MTEErrorLoaded());
    });
    EXPECT_EQ(ui.windowsUnloaded.back(), "form_RunExternal"); // the end of OK
}

TEST_F(CommandsTest, RandomPanelsOpenTheDataEntryAndRecheckTheRowTheMenuDoesNot) {
    registerStandIns();
    AnalysisState& s = state();
    inWorksheet([&](MTEError& sheet) {
        EXPECT_TRUE(sourcePanel("cmd_Random(1)")->isEnabled());
        int seenRow = -1;
        int seenTarget = -1;
        // The stand-in writes the row as the data entry worksheet's OK would: the sample's
        // figures beside their texts.
        ui.onShowWindow = [&](const std::string& window) {
            ASSERT_EQ(window, "DataEntryWorksheet");
            seenRow = sheet.RandomRow;
            seenTarget = s.DataEntryTarget;
            ShowFigure(box("ConfidenceBox", seenRow), 95, QStringLiteral("95"));
            ShowFigure(box("UncertaintyBox", seenRow), 0.05, QStringLiteral("0.050"));
            box("LimitsBox", seenRow)->clear();
        };
        item("mnu_Data_Sample_Enter(2)")->trigger();
        EXPECT_EQ(seenRow, 7);
        EXPECT_EQ(seenTarget, 2);
        EXPECT_EQ(box("LimitsBox", 7)->text(), QString()); // the menu does not recheck

        clickPanel(sourcePanel("cmd_Random(1)"));
        EXPECT_EQ(seenRow, 1);
        EXPECT_EQ(seenTarget, 1);
        EXPECT_NEAR(value("LimitsBox", 1), 0.05 * 1.959964, 0.001); // the row rechecked
        EXPECT_FALSE(sheet.entryEdited());
        EXPECT_EQ(ui.windowsShown, (std::vector<std::string>{"MTEError", "DataEntryWorksheet",
                                                             "DataEntryWorksheet"}));
    });
}

TEST_F(CommandsTest, BiasPanelRewritesRowZeroAndTheTotalsHoweverTheOffsetsWereLeft) {
    registerStandIns();
    AnalysisState& s = state();
    inWorksheet([&](MTEError&) {
        QLabel* panel = sourcePanel("cmd_Tolerances(1)");
        // Hover: the table's colour while the pointer is over the panel, the name boxes'
        // colour after it has left.
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(panel, &enter);
        EXPECT_EQ(panel->palette().color(QPalette::Window),
                  get<QWidget>(QStringLiteral("pnl_Table"))->palette().color(QPalette::Window));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(panel, &leave);
        EXPECT_EQ(panel->palette().color(QPalette::Window),
                  box("txt_Description", 2)->palette().color(QPalette::Base));

        get<QCheckBox>(indexed("IncludeBox", 0))->setChecked(true);
        box("LimitsBox", 0)->setText(QStringLiteral("9.9999"));
        box("UncertaintyBox", 0)->setText(QStringLiteral("5.0000"));
        box("MTEErrorSigmaBox")->setText(QStringLiteral("stale"));
        bool pending = false;
        ui.onShowWindow = [&](const std::string& window) {
            EXPECT_EQ(window, "OffsetCalc");
            pending = s.BiasRowPending; // the stand-in is cancelled: the MTE data stay
        };
        clickPanel(panel);
        EXPECT_TRUE(pending);
        EXPECT_EQ(box("LimitsBox", 0)->text(), test::Local(QStringLiteral("0.25"))); // as typed
        EXPECT_EQ(box("UncertaintyBox", 0)->text(),
                  test::Local(QStringLiteral("0.1276"))); // 0.25 / 1.96
        EXPECT_NEAR(ParseNumber(box("MTEErrorSigmaBox")->text().toStdString()), 0.1276, 1e-4);
    });
}

TEST_F(CommandsTest, CorrelationsTakeTheTrimmedNamesBeforeTheWorksheetOpens) {
    registerStandIns();
    AnalysisState& s = state();
    inWorksheet([&](MTEError&) {
        box("txt_Description", 3)->setText(QStringLiteral("  DAQ card "));
        box("txt_Description", 8)->setText(QStringLiteral("Readout "));
        std::array<std::string, 11> seen{};
        ui.onShowWindow = [&](const std::string&) { seen = s.CorrelationVariableNames; };
        item("mnu_Correlations")->trigger();
        EXPECT_EQ(seen[5], "Readout");
        EXPECT_EQ(seen[6], "MTE Resolution");
        EXPECT_EQ(seen[7], "DAQ card");
        EXPECT_EQ(seen[8], "Stress Response");
        EXPECT_EQ(ui.windowsShown.back(), "CorrelationList");
    });
}

// "&Cancel" and "&Correlations" share Alt+C, the "&Print" menu and "&Plot" Alt+P: a press runs
// neither but highlights the next of them (a menu with its drop-down open), Enter runs the
// highlighted command and Escape clears it. A key one item holds alone still runs at once.
TEST_F(CommandsTest, SharedAltKeysHighlightTheirItemsInTurn) {
    registerStandIns();
    inWorksheet([&](MTEError& sheet) {
        auto* bar = sheet.findChild<QMenuBar*>();
        ASSERT_NE(bar, nullptr);
        type(box("txt_Description", 3), "DAQ card");
        box("txt_Description", 3)->setFocus();

        PressKeyInFront(Qt::Key_C);
        ASSERT_TRUE(MTEErrorLoaded());
        EXPECT_TRUE(sheet.isVisible());
        EXPECT_EQ(bar->activeAction(), item("mnu_Exit(2)"));
        PressKeyInFront(Qt::Key_C, Qt::AltModifier | Qt::ShiftModifier);
        EXPECT_EQ(bar->activeAction(), item("mnu_Correlations"));
        EXPECT_EQ(ui.windowsShown.back(), "MTEError");
        PressKeyInFront(Qt::Key_Return, Qt::NoModifier);
        EXPECT_EQ(ui.windowsShown.back(), "CorrelationList");
        EXPECT_EQ(bar->activeAction(), nullptr);

        // The next press starts at the first sharer again; a space typed on is text for the
        // box, not a command; Escape clears and closes nothing.
        PressKeyInFront(Qt::Key_C);
        EXPECT_EQ(bar->activeAction(), item("mnu_Exit(2)"));
        box("txt_Description", 3)->end(false);
        QTest::keyClicks(box("txt_Description", 3), QStringLiteral(" "));
        ASSERT_TRUE(MTEErrorLoaded());
        EXPECT_EQ(box("txt_Description", 3)->text(), QStringLiteral("DAQ card "));
        box("txt_Description", 3)->backspace();
        PressKeyInFront(Qt::Key_C);
        EXPECT_EQ(bar->activeAction(), item("mnu_Exit(2)"));
        PressKeyInFront(Qt::Key_Escape, Qt::NoModifier);
        EXPECT_EQ(bar->activeAction(), nullptr);
        ASSERT_TRUE(MTEErrorLoaded());
        EXPECT_TRUE(sheet.isVisible());
        EXPECT_EQ(box("txt_Description", 3)->text(), QStringLiteral("DAQ card"));

        // A menu sharer shows its drop-down; the next press closes it and moves on.
        auto* print = sheet.findChild<QMenu*>(QStringLiteral("mnu_Print"));
        PressKeyInFront(Qt::Key_P);
        EXPECT_EQ(QApplication::activePopupWidget(), print);
        EXPECT_EQ(print->activeAction(), nullptr);
        PressKeyInFront(Qt::Key_P);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_EQ(bar->activeAction(), item("mnu_ViewDistribution"));
        EXPECT_EQ(ui.windowsShown.back(), "CorrelationList"); // no plot
        EXPECT_TRUE(ui.messages.empty());
        // Another key clears the highlight and goes on to the box.
        box("txt_Description", 3)->end(false);
        PressKeyInFront(Qt::Key_Home, Qt::NoModifier);
        EXPECT_EQ(bar->activeAction(), nullptr);
        EXPECT_EQ(box("txt_Description", 3)->cursorPosition(), 0);

        // "&OK" holds Alt+O alone: it runs at once.
        PressKeyInFront(Qt::Key_O);
        EXPECT_FALSE(MTEErrorLoaded());
    });
}

TEST_F(CommandsTest, PlotNeedsAnUncertaintyThenSavesTheTableAndKeepsTheScope) {
    registerStandIns();
    AnalysisState& s = state();
    inWorksheet([&](MTEError&) {
        s.TestUncertainty = 0;
        s.ProcessUncertainty = 0;
        s.AnalysisScope = "MTE";
        s.PlotShowsSU = true;
        item("mnu_ViewDistribution")->trigger();
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, "No data to plot.");
        EXPECT_EQ(ui.messages[0].title, "No Data Available");
        EXPECT_EQ(ui.messages[0].style, msg::Information);
        EXPECT_TRUE(s.PlotShowsSU);
        EXPECT_EQ(ui.windowsShown.back(), "MTEError");

        type(box("ConfidenceBox", 3), "95");
        type(box("UncertaintyBox", 3), "0.0123");
        s.TestUncertainty = 0.1;
        s.PlotShowsMTE = true;
        std::string reference, scope;
        bool showsSU = true, showsMTE = true;
        ui.onShowWindow = [&](const std::string&) {
            reference = s.ErrorPlotReference;
            scope = s.AnalysisScope;
            showsSU = s.PlotShowsSU;
            showsMTE = s.PlotShowsMTE;
        };
        ui.messages.clear();
        MTEErrorInstance()->tb_Sigma_ButtonClick("plotError");
        EXPECT_EQ(ui.windowsShown.back(), "ErrorPlot");
        EXPECT_EQ(reference, "Error");
        EXPECT_EQ(scope, "MTE");
        EXPECT_FALSE(showsSU);
        EXPECT_FALSE(showsMTE);
        EXPECT_EQ(s.ErrorSourceTable[3][3], test::Local("0.0123")); // the table was saved
        EXPECT_FALSE(ui.busy);
    });
}

TEST_F(CommandsTest, ImportOffersAKestriumFileOnlyWhileNoHomeFolderIsKnown) {
    SilentTransport link;
    AnalysisState& s = state();
    inWorksheet([&](MTEError&) {
        s.KestriumHomeDirectory.clear();
        const auto table = s.ErrorSourceTable;
        ui.chooseFile(std::nullopt);
        item("mnu_Import")->trigger();
        ASSERT_EQ(ui.fileDialogs.size(), 1u);
        EXPECT_EQ(ui.fileDialogs[0].title, "Open Kestrium File");
        EXPECT_EQ(ui.fileDialogs[0].filter, "Kestrium Files (*.jzq)|*.jzq");
        EXPECT_TRUE(s.KestriumHomeDirectory.empty());
        EXPECT_TRUE(ui.documentsOpened.empty());
        EXPECT_EQ(s.ErrorSourceTable, table);
        EXPECT_FALSE(ui.busy);

        s.KestriumHomeDirectory = env.root().toStdString();
        MTEErrorInstance()->tb_Sigma_ButtonClick("import");
        EXPECT_EQ(ui.fileDialogs.size(), 1u);
        EXPECT_FALSE(ui.busy);
    });
}

// The sibling's rows in its unit: included rows 1, 2, 4, 5, 7, 8 (KestriumData).
double ImportedProcessUncertainty() {
    double squares = 0;
    for (const double u : {0.0077, 0.00058, 0.0016, 0.001, 0.0107, 0.00029}) {
        squares += u * u;
    }
    return std::sqrt(squares);
}

bool Near(double value, double reference, double rel = 1e-13) {
    return std::fabs(value - reference) <= rel * std::fabs(reference);
}

// Millivolt data taken in from the main window, then microvolt data taken in from the worksheet:
// the rows, their totals and the MTE Bias row show microvolts at once, the window tells that what
// it took in stays, and Cancel leaves the analysis as the second import made it (rows, units and
// process uncertainty agreeing), never the rows of one import beside the units of the other.
TEST_F(CommandsTest, AWorksheetImportIsTakenWholeAndCancelKeepsIt) {
    AnalysisState& s = state();
    test::SiblingStandIn sibling(siblingHome());
    sibling.data.mteUnits = sibling.data.suUnits = "mV";
    ui.answers({msg::Yes, msg::No, msg::No});
    ASSERT_TRUE(ImportKestriumData(s));
    EXPECT_EQ(s.MTEOffsetUnits, "mV");

    sibling.data.mteUnits = sibling.data.suUnits = "uV";
    sibling.data.mteScale = sibling.data.suScale = 1e6;
    inWorksheet([&](MTEError&) {
        ui.messages.clear();
        ui.answers({msg::Yes, msg::No, msg::No});
        item("mnu_Import")->trigger();
        ASSERT_EQ(ui.messages.size(), 3u);
        EXPECT_EQ(s.MTEOffsetUnits, "uV");
        EXPECT_EQ(ShownFigure(box("UncertaintyBox", 1)), 0.0077);
        EXPECT_EQ(ShownFigure(box("LimitsBox", 4)), 0.004);
        const std::optional<double> process = ShownFigure(box("txt_ProcessUncertainty"));
        ASSERT_TRUE(process);
        EXPECT_TRUE(Near(*process, ImportedProcessUncertainty())) << *process;
        EXPECT_TRUE(box("txt_ProcessUncertainty")->text().endsWith(QStringLiteral(" uV")));
        // The measuring system's own figure in the units now in use.
        const std::optional<double> bias = ShownFigure(box("UncertaintyBox", 0));
        ASSERT_TRUE(bias);
        EXPECT_TRUE(Near(*bias, s.MTEStandardUncertainty * 1e6)) << *bias;
        EXPECT_TRUE(caption("pnl_ControlsHdr(0)").contains(QStringLiteral("Cancel keeps")));
    });
    EXPECT_EQ(s.MTEOffsetUnits, "uV");
    EXPECT_DOUBLE_EQ(ErrorSourceCell(s, 1, 3), 0.0077);
    EXPECT_TRUE(Near(s.ProcessUncertainty, ImportedProcessUncertainty() / 1e6))
        << s.ProcessUncertainty;
    EXPECT_TRUE(s.DataChanged);
}

// Figures the sibling writes with an exponent (upper and lower case) show the digits that make
// them in the worksheet's cells, the totals take them, the printed report shows them, and so does
// the worksheet of the analysis saved and opened again. Expected texts by hand (the numbers
// written out); the process total hypot(6.3e-6, 1.15e-5) as a closed form, shown with four
// significant digits, 0.00001311.
TEST_F(CommandsTest, FiguresWrittenWithAnExponentShowTheirDigitsEverywhere) {
    AnalysisState& s = state();
    test::SiblingStandIn sibling(siblingHome());
    test::KestriumData& d = sibling.data;
    d.mteUnits = d.suUnits = "V";
    d.mteScale = d.suScale = 1;
    d.suUnitsExponent = 0;
    for (auto& row : d.rows) {
        row = {"", "", "", "0"};
    }
    d.rows[1] = {"1.23456789012345E-5", "95", "6.3E-6", "1"};
    d.rows[2] = {"2.31e-5", "95", "1.15e-5", "1"};
    d.readings1.clear();
    d.readings2.clear();
    d.correlation.fill(0);
    const double process = std::hypot(6.3e-6, 1.15e-5);
    const auto expectCells = [&] {
        EXPECT_EQ(box("LimitsBox", 1)->text(),
                  test::Local(QStringLiteral("0.0000123456789012345")));
        EXPECT_EQ(box("LimitsBox", 1)->cursorPosition(), 0); // wider than its cell: its beginning
        EXPECT_EQ(box("UncertaintyBox", 1)->text(), test::Local(QStringLiteral("0.0000063")));
        EXPECT_EQ(box("LimitsBox", 2)->text(), test::Local(QStringLiteral("0.0000231")));
        EXPECT_EQ(box("UncertaintyBox", 2)->text(), test::Local(QStringLiteral("0.0000115")));
        EXPECT_EQ(box("txt_ProcessUncertainty")->text(),
                  test::Local(QStringLiteral("0.00001311 V")));
        const std::optional<double> total = ShownFigure(box("txt_ProcessUncertainty"));
        ASSERT_TRUE(total);
        EXPECT_TRUE(Near(*total, process)) << *total;
    };
    inWorksheet([&](MTEError&) {
        ui.messages.clear();
        ui.answers({msg::Yes, msg::No, msg::No});
        item("mnu_Import")->trigger();
        ASSERT_EQ(ui.messages.size(), 3u) << ui.messages.back().text;
        expectCells();
    });
    EXPECT_TRUE(Near(s.ProcessUncertainty, process)) << s.ProcessUncertainty;

    ReportDocument doc(std::make_shared<FixedTextMeasurer>());
    doc.StartDoc();
    s.IncludeMTEBias = 0; // the total printed is the process's alone
    PrintUncertaintyReport(doc, s);
    doc.EndDoc();
    ResetReportPorts();
    std::vector<std::vector<std::string>> printed;
    for (const ReportOperation& op : doc.Operations()) {
        if (op.op == ReportOp::Table) {
            for (const auto& row : op.table->rows) {
                if (!row.empty() && (row[0] == "MTE Random" || row[0] == "MTE Resolution")) {
                    printed.push_back(row);
                }
            }
        }
    }
    ASSERT_EQ(printed.size(), 2u);
    EXPECT_EQ(printed[0][1], test::Local("0.0000063"));
    EXPECT_EQ(printed[0][3], test::Local("0.0000123456789012345"));
    EXPECT_EQ(printed[1][1], test::Local("0.0000115"));
    const std::vector<std::string> texts = test::WrittenTexts(doc);
    const auto label = std::find(texts.begin(), texts.end(), "Total Process Uncertainty:");
    ASSERT_TRUE(label != texts.end() && label + 1 != texts.end());
    EXPECT_TRUE(Near(ParseNumber(*(label + 1)), process, 5e-4)) << *(label + 1);

    const std::string file = (env.root() + QStringLiteral("/exponents.qvz")).toStdString();
    AnalysisState saved = s;
    SaveAnalysisFile(saved, file);
    ASSERT_TRUE(test::NewAnalysisOverUnsaved(w));
    ASSERT_TRUE(OpenAnalysisByName(s, file, [this] { w->RefreshMainScreen(); }));
    inWorksheet([&](MTEError&) { expectCells(); });
}

// An import with tolerance data in the worksheet: the "MTE Bias" row shows the measuring system's
// uncertainty rounded and keeps it whole, and the totals take it whole. MTE limits 10 +- 0.0012 V
// and +- 0.00002 V at 99.73 % with 24 degrees of freedom: u = limit / t(24, 0.99865), t from
// Boost's Student t quantile here.
TEST_F(CommandsTest, AnImportedMTEBiasRowKeepsItsFigureForTheTotals) {
    AnalysisState& s = state();
    s.IncludeMTEBias = 1;
    test::SiblingStandIn sibling(siblingHome());
    sibling.data.mteUnits = sibling.data.suUnits = "V";
    sibling.data.mteScale = sibling.data.suScale = 1;
    sibling.data.suUnitsExponent = 0;
    sibling.data.mteSpecMode = 0;
    sibling.data.mteDegreesOfFreedom = 24;
    const double t = boost::math::quantile(boost::math::students_t(24.0), 0.99865);
    for (const auto& [upper, lower, limit] :
         {std::tuple{"10.0012", "9.9988", 0.0012}, std::tuple{"10.00002", "9.99998", 0.00002}}) {
        SCOPED_TRACE(upper);
        sibling.data.mteUpper = upper;
        sibling.data.mteLower = lower;
        inWorksheet([&](MTEError&) {
            ui.messages.clear();
            ui.answers({msg::Yes, msg::Yes, msg::No});
            item("mnu_Import")->trigger();
            ASSERT_EQ(ui.messages.size(), 3u) << ui.messages.back().text;
            const std::optional<double> u0 = ShownFigure(box("UncertaintyBox", 0));
            ASSERT_TRUE(u0);
            EXPECT_TRUE(Near(*u0, limit / t, 1e-9)) << *u0 << " " << limit / t;
            const double process = ImportedProcessUncertainty();
            const std::optional<double> total = ShownFigure(box("MTEErrorSigmaBox"));
            ASSERT_TRUE(total);
            EXPECT_TRUE(Near(*total, std::sqrt(*u0 * *u0 + process * process))) << *total;
        });
    }
}

// The worksheet's Import with a No to the tolerance data keeps the analysis's own SU tolerance,
// as the main window's does: its symmetric flag and the parts behind its limits, in their units;
// a Yes takes the sibling's. The worksheet closes with its OK.
TEST_F(CommandsTest, AWorksheetImportTakesTheToleranceOnlyWithTheToleranceData) {
    AnalysisState& s = state();
    test::SiblingStandIn sibling(siblingHome()); // symmetric, +/-500 mV
    for (const bool tolerances : {false, true}) {
        SCOPED_TRACE(tolerances ? "tolerance data too" : "uncertainty data alone");
        s.SymmetricTolerances = false;
        s.SUOffsetUnits = "V";
        s.SUOffsetScale = 1;
        s.SUUnitsExponent = 0;
        s.SUUpperFixedOffset = s.SULowerFixedOffset = 1.959964;
        s.SUUpperFixedFormat = s.SULowerFixedFormat = "#,##0.000000";
        s.SULowerPctOfReading = 0.25;
        inWorksheet([&](MTEError&) {
            ui.messages.clear();
            ui.answers({msg::Yes, tolerances ? msg::Yes : msg::No, msg::No});
            item("mnu_Import")->trigger();
            ASSERT_EQ(ui.messages.size(), 3u) << ui.messages.back().text;
            MTEErrorInstance()->mnu_Exit_Click(1);
        });
        EXPECT_EQ(s.SymmetricTolerances, tolerances);
        EXPECT_EQ(s.SUOffsetUnits, tolerances ? "mV" : "V");
        EXPECT_EQ(s.SUOffsetScale, tolerances ? 1000 : 1);
        EXPECT_EQ(s.SUUpperFixedOffset, tolerances ? 500 : 1.959964);
        EXPECT_EQ(s.SULowerFixedFormat, tolerances ? "#,##0" : "#,##0.000000");
        EXPECT_EQ(s.SULowerPctOfReading, tolerances ? 0 : 0.25);
        // The rows are converted from the sibling's SU unit all the same (mV to mV).
        EXPECT_DOUBLE_EQ(ErrorSourceCell(s, 1, 3), 0.0077);
    }
}

// On a comma-decimal desktop the worksheet opened after an import ticks every imported row that
// has an uncertainty, as on a point-decimal one, and totals them.
TEST_F(CommandsTest, ACommaDesktopKeepsTheImportedIncludeTicks) {
    test::CommaLocale comma;
    ASSERT_TRUE(comma.ok()) << "the locale de_DE.UTF-8 is missing";
    AnalysisState& s = state();
    test::SiblingStandIn sibling(siblingHome());
    sibling.data.mteUnits = sibling.data.suUnits = "V";
    sibling.data.mteScale = sibling.data.suScale = 1;
    ui.answers({msg::Yes, msg::No, msg::No});
    ASSERT_TRUE(ImportKestriumData(s));
    inWorksheet([&](MTEError&) {
        for (int row = 1; row <= 8; ++row) {
            const bool has = row != 3 && row != 6;
            EXPECT_EQ(get<QCheckBox>(indexed("IncludeBox", row))->isChecked(), has) << row;
        }
        const std::optional<double> process = ShownFigure(box("txt_ProcessUncertainty"));
        ASSERT_TRUE(process);
        EXPECT_TRUE(Near(*process, ImportedProcessUncertainty())) << *process;
    });
}

TEST_F(CommandsTest, UndoTakesBackTheTypingOnceAndPasteFollowsTheClipboard) {
    inWorksheet([&](MTEError& sheet) {
        QLineEdit* name = box("txt_Description", 3);
        QTest::mouseClick(name, Qt::LeftButton);
        name->selectAll();
        QTest::keyClicks(name, QStringLiteral("Probe"));
        EXPECT_EQ(name->text(), QStringLiteral("Probe"));
        sheet.mnu_Edit_Opening();
        ASSERT_TRUE(item("mnu_Edit_Undo")->isEnabled());
        item("mnu_Edit_Undo")->trigger();
        EXPECT_EQ(name->text(), QStringLiteral("Data Acquisition"));
        sheet.mnu_Edit_Opening();
        EXPECT_FALSE(item("mnu_Edit_Undo")->isEnabled());
        sheet.tb_Sigma_ButtonClick("undo"); // the button runs the command regardless
        EXPECT_EQ(name->text(), QStringLiteral("Data Acquisition"));

        QApplication::clipboard()->clear();
        sheet.mnu_Edit_Opening();
        EXPECT_FALSE(item("mnu_Edit_Paste")->isEnabled());
        QApplication::clipboard()->setText(QStringLiteral("0.5"));
        sheet.mnu_Edit_Opening();
        EXPECT_TRUE(item("mnu_Edit_Paste")->isEnabled());
    });
}

} // namespace
} // namespace vx

namespace vx {
namespace {

// The load lets no other event run: its bias analysis once yielded to the event loop, where a
// key or a click arrived (a Cancel then unloaded the window in the middle of its load, which went
// on over the released window and crashed), and a command given meanwhile runs nothing.
TEST_F(CommandsTest, NoCommandRunsWhileTheWorksheetLoads) {
    AnalysisState& s = state();
    s.SampleSize[1] = 2; // the load runs the bias analysis
    s.SampleStdDev[1] = 0.01;
    bool duringLoad = false;
    QTimer during;
    during.setInterval(0);
    QObject::connect(&during, &QTimer::timeout, [&] {
        if (!duringLoad && MTEErrorLoaded() && MTEErrorInstance()->loading()) {
            duringLoad = true;
            MTEError* loading = MTEErrorInstance();
            loading->findChild<QAction*>(QStringLiteral("mnu_Exit(2)"))->trigger();
            loading->tb_Sigma_ButtonClick("OK");
        }
    });
    during.start();
    inWorksheet([&](MTEError& sheet) {
        during.stop();
        EXPECT_FALSE(duringLoad);
        EXPECT_TRUE(sheet.isVisible());
        EXPECT_TRUE(s.UncertaintyScreenOpen);
    });
}

} // namespace
} // namespace vx
