// A report never prints risks that were not computed from the entries it prints: Print, Print
// Preview, the print set-up window's Preview and Print, the report options window's Print /
// Preview and the preview's export refuse, once and with nothing started or changed, while the
// risks on show belong to other entries; after COMPUTE RISKS they print, and an analysis never
// computed prints "Not Computed" without a word.
#include "engine/AnalysisState.h"
#include "frame/ui/Computing.h"
#include "frame/ui/PrinterChooser.h"
#include "frame/ui/PrinterPort.h"
#include "mainwindow/ui/Veltrax.h"
#include "reports/core/PrintSubs.h"
#include "reports/ui/PrintDialog.h"
#include "reports/ui/PrintOpt.h"
#include "reports/ui/Print_SS.h"
#include "reports/ui/ReportPrinting.h"

#include "EventQueue.h"
#include "FreshMainWindow.h"
#include "KeptAnalysis.h"
#include "KeptMainWindowOptions.h"
#include "MainWindowEntry.h"
#include "TempEnvironment.h"
#include "WindowRecordingUi.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>

namespace vx {
namespace {

const char* const kRefusal = "Computed False Accept and False Reject risks\r\n"
                             "were not generated from these entries.\r\n"
                             "Press COMPUTE RISKS before printing or exporting the report.";

// What a refused command must leave as it was.
struct Kept {
    bool dataChanged, previewMode, includeRisk, upToDate, upToDate2;
    std::string caller;
    double falseAccept, suPct;
    bool operator==(const Kept&) const = default;
};

void PrintTo(const Kept& k, std::ostream* os) {
    *os << "DataChanged " << k.dataChanged << ", PrintPreviewMode " << k.previewMode
        << ", IncludeRiskReport " << k.includeRisk << ", RisksUpToDate " << k.upToDate << "/"
        << k.upToDate2 << ", PrintCaller \"" << k.caller << "\", FalseAcceptRisk " << k.falseAccept
        << ", SUPctInTol " << k.suPct;
}

Kept Keep(const AnalysisState& s) {
    return {s.DataChanged,    s.PrintPreviewMode, s.IncludeRiskReport, s.RisksUpToDate,
            s.RisksUpToDate2, s.PrintCaller,      s.FalseAcceptRisk,   s.SUPctInTol};
}

class StaleRisksTest : public ::testing::Test {
    // First: put back after everything else has gone.
    test::KeptAnalysis keptAnalysis_;
    test::KeptMainWindowOptions keptOptions_;

protected:
    void SetUp() override {
        ui.qt().registerWindow(
            "Computing", [] { ShowComputing(); }, [] { UnloadComputing(); });
        ui.qt().registerWindow(
            "PrintDialog", [] { ShowPrintDialog(); }, [] { UnloadPrintDialog(); });
        ui.qt().registerWindow(
            "PrintOpt", [] { ShowPrintOpt(); }, [] { UnloadPrintOpt(); });
        // The preview's document is read here instead of waiting for the user.
        ui.qt().registerWindow(
            "Print_SS",
            [this] {
                previewTexts.clear();
                for (const ReportPage& page : Print_SSInstance()->vs_Print().Pages()) {
                    for (const ReportItem& item : page.items) {
                        previewTexts.push_back(item.text);
                    }
                }
            },
            [] { UnloadPrint_SS(); });
        ConnectReportPorts();
        printerPort().fontNames = [] { return std::vector<std::string>{"Courier"}; };
        printerPort().useFont = [](const std::string& name) { return name; };
        SetPrinterChooser([this](QPrinter& printer, int& copies) {
            ++choosers;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf());
            copies = 1;
            return true;
        });
        w = VeltraxInstance();
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        state().HomeDirectory = home.path().toStdString();
        state().EqRatioBeep = false;
        ASSERT_TRUE(test::NewAnalysisOverUnsaved(w)); // without the question to save
        test::RunQueuedEvents();
        test::EnterTenWithinOneAnalysis(w);
        w->UpdateCommandStates();
        clearRecords();
    }
    void TearDown() override {
        UnloadPrintDialog();
        UnloadPrintOpt();
        UnloadPrint_SS();
        SetPrinterChooser({});
        ResetPrinterPort();
        ResetReportPorts();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void enter(QLineEdit* box, const char* typed) {
        test::EnterInMainWindow(w, box, QLatin1String(typed));
    }
    void command(const char* name) {
        ASSERT_TRUE(w->RunCommand(QLatin1String(name))) << name;
        test::RunQueuedEvents();
    }
    void computeRisks() {
        QTest::mouseClick(w->ComputeResults, Qt::LeftButton);
        test::RunQueuedEvents();
        ASSERT_GT(state().FalseAcceptRisk, 0);
        clearRecords();
    }
    // The SU % in-tolerance changed from 95 to 90 without COMPUTE RISKS.
    void changeAnEntry() {
        enter(w->PctInTolBox, "90");
        ASSERT_EQ(state().SUPctInTol, 90);
        clearRecords();
    }
    // Computed, an entry changed, and report mailboxes that no refused command may write.
    void computeThenChangeAnEntry() {
        computeRisks();
        changeAnEntry();
        AnalysisState& s = state();
        s.PrintPreviewMode = true;
        s.PrintCaller = "MTEError";
        s.IncludeRiskReport = false;
    }
    void clearRecords() {
        ui.messages.clear();
        ui.windowsShown.clear();
        choosers = 0;
        QFile::remove(pdf());
    }
    // The refusal once, after the events the command queued, and nothing started.
    void expectRefusedOnce(const char* what) {
        test::RunQueuedEvents();
        ASSERT_EQ(ui.messages.size(), 1u) << what;
        EXPECT_EQ(ui.messages[0].text, kRefusal) << what;
        EXPECT_EQ(ui.messages[0].title, "Risks Not Computed") << what;
        EXPECT_EQ(ui.messages[0].style, msg::Information) << what;
        EXPECT_TRUE(ui.windowsShown.empty()) << what;
        EXPECT_EQ(choosers, 0) << what;
        EXPECT_FALSE(QFile::exists(pdf())) << what;
        ui.messages.clear();
    }
    bool previewHas(const std::string& text) const {
        return std::find(previewTexts.begin(), previewTexts.end(), text) != previewTexts.end();
    }
    QString pdf() const { return files.filePath(QStringLiteral("report.pdf")); }

    test::TempEnvironment env;
    QTemporaryDir home;
    QTemporaryDir files;
    test::WindowRecordingUi ui;
    Veltrax* w = nullptr;
    int choosers = 0;
    std::vector<std::string> previewTexts;
};

TEST_F(StaleRisksTest, MainWindowPrintAndPreviewRefuseUntilComputeRisks) {
    computeThenChangeAnEntry();
    const Kept kept = Keep(state());
    for (const char* name : {"PrintAnalysisResults", "mnu_Preview"}) {
        command(name);
        expectRefusedOnce(name);
        EXPECT_EQ(Keep(state()), kept) << name;
        EXPECT_EQ(Print_SSIfLoaded(), nullptr) << name;
    }
    // The data summary refuses in the same state, in its own words.
    command("mnu_FileSaveSummary");
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].title, "Invalid Save");

    computeRisks();
    command("mnu_Preview");
    EXPECT_TRUE(ui.messages.empty()) << ui.messages[0].text;
    EXPECT_EQ(ui.windowsShown, std::vector<std::string>{"Print_SS"});
    EXPECT_TRUE(previewHas("90"));
    EXPECT_FALSE(previewHas("Not Computed"));
    command("PrintAnalysisResults");
    EXPECT_TRUE(ui.messages.empty()) << ui.messages[0].text;
    EXPECT_EQ(choosers, 1);
    EXPECT_TRUE(QFile::exists(pdf()));
}

TEST_F(StaleRisksTest, ANeverComputedAnalysisPrintsNotComputed) {
    ASSERT_EQ(state().FalseAcceptRisk, 0);
    ASSERT_EQ(state().FalseRejectRisk, 0);
    command("mnu_Preview");
    EXPECT_TRUE(ui.messages.empty()) << ui.messages[0].text;
    EXPECT_EQ(ui.windowsShown, std::vector<std::string>{"Print_SS"});
    EXPECT_TRUE(previewHas("Not Computed"));
}

// The print set-up window's Preview and Print, and the report options window's Print / Preview
// with the set-up window up (it would press its Print) and hidden (it would show it): refused
// while the risk analysis report is among the sections; a job without it prints.
TEST_F(StaleRisksTest, PrintSetUpAndReportOptionsRefuseTheRiskReport) {
    computeThenChangeAnEntry();
    AnalysisState& s = state();
    ShowPrintDialog();
    PrintDialog* d = PrintDialogIfLoaded();
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
    d->Chk_IncludeRiskAnalysis->click();
    test::RunQueuedEvents();
    s.DataChanged = false;
    clearRecords();
    Kept kept = Keep(s);
    for (QAction* action : {d->mnu_Preview, d->mnu_Print}) {
        action->trigger();
        expectRefusedOnce(action->objectName().toUtf8().constData());
        EXPECT_EQ(Keep(s), kept);
        EXPECT_TRUE(d->isVisible());
        EXPECT_TRUE(s.PrintDialogActive);
        EXPECT_EQ(d->mnu_Print->text(), QStringLiteral("&Print"));
        EXPECT_TRUE(d->mnu_Print->isEnabled() && d->mnu_Close->isEnabled());
    }

    ShowPrintOpt();
    PrintOpt* options = PrintOptInstance();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(options));
    options->txt_Submitter->setText(QStringLiteral("J. Smith")); // an edit not yet marked
    test::RunQueuedEvents();
    kept = Keep(s);
    for (bool setUpWindowUp : {true, false}) {
        if (!setUpWindowUp) {
            d->mnu_Close->trigger();
            ASSERT_FALSE(s.PrintDialogActive);
        }
        options->mnu_Print_Click();
        expectRefusedOnce(setUpWindowUp ? "report options, set-up window up"
                                        : "report options, set-up window hidden");
        EXPECT_EQ(Keep(s), kept);
        EXPECT_TRUE(options->isVisible());
        EXPECT_EQ(d->isVisible(), setUpWindowUp);
    }

    // The parameter plots alone hold no risks: they print.
    options->mnu_OK_Click();
    ShowPrintDialog();
    d->Chk_IncludeRiskAnalysis->click();
    d->Chk_IncludePlots->click();
    clearRecords();
    d->mnu_Print->trigger();
    test::RunQueuedEvents();
    EXPECT_TRUE(ui.messages.empty()) << ui.messages[0].text;
    EXPECT_EQ(choosers, 1);

    // After COMPUTE RISKS the risk analysis report prints from both windows.
    computeRisks();
    ShowPrintDialog();
    d->Chk_IncludeRiskAnalysis->click();
    d->Chk_IncludePlots->click();
    d->mnu_Preview->trigger();
    test::RunQueuedEvents();
    EXPECT_TRUE(ui.messages.empty()) << ui.messages[0].text;
    EXPECT_EQ(ui.windowsShown, std::vector<std::string>{"Print_SS"});
    EXPECT_TRUE(previewHas("90"));
    clearRecords();
    ShowPrintDialog();
    ShowPrintOpt();
    PrintOptInstance()->mnu_Print_Click();
    test::RunQueuedEvents();
    EXPECT_TRUE(ui.messages.empty()) << ui.messages[0].text;
    EXPECT_EQ(choosers, 1);
    EXPECT_TRUE(QFile::exists(pdf()));
}

// The preview's export after an entry changed under the preview: refused before the save
// dialog, no file, the preview as it was; after COMPUTE RISKS a fresh preview exports.
TEST_F(StaleRisksTest, ExportFromThePreviewRefusesUntilComputeRisks) {
    computeRisks();
    command("mnu_Preview");
    Print_SS* window = Print_SSIfLoaded();
    ASSERT_NE(window, nullptr);
    const std::vector<std::string> shown = previewTexts;
    ASSERT_TRUE(std::find(shown.begin(), shown.end(), "95") != shown.end());
    changeAnEntry();
    const Kept kept = Keep(state());
    const std::string path = files.path().toStdString() + "/results.doc";
    const std::size_t dialogs = ui.fileDialogs.size();
    ui.chooseFile(path);
    window->mnu_Export_Click();
    expectRefusedOnce("export");
    EXPECT_EQ(ui.fileDialogs.size(), dialogs);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));
    EXPECT_TRUE(ui.documentsOpened.empty());
    EXPECT_EQ(Keep(state()), kept);
    EXPECT_EQ(Print_SSIfLoaded(), window);
    std::vector<std::string> still;
    for (const ReportPage& page : window->vs_Print().Pages()) {
        for (const ReportItem& item : page.items) {
            still.push_back(item.text);
        }
    }
    EXPECT_EQ(still, shown);

    computeRisks();
    command("mnu_Preview");
    ASSERT_NE(Print_SSIfLoaded(), nullptr);
    Print_SSIfLoaded()->mnu_Export_Click();
    test::RunQueuedEvents();
    EXPECT_TRUE(ui.messages.empty()) << ui.messages[0].text;
    EXPECT_TRUE(QFile::exists(QString::fromStdString(path)));
}

} // namespace
} // namespace vx
