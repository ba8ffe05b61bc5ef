// A report changes nothing: previewed, exported and printed with every section ticked (the SU
// plot at 50 %), from the print set-up window the report options window opened, it leaves the
// font the user chose selected and in the printed PDF, the analysis as saved, the settings file,
// the windows shown, and every plot command of the main window as they were.
#include "engine/AnalysisState.h"
#include "files/core/AnalysisFile.h"
#include "frame/core/AppPaths.h"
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
#include "ToolOutput.h"
#include "WindowRecordingUi.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace vx {
namespace {

QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}

// The program's windows on the screen, by name.
QStringList ShownWindows() {
    QStringList shown;
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible()) {
            shown << window->objectName();
        }
    }
    shown.sort();
    return shown;
}

class ReportsChangeNothing : public ::testing::Test {
    // First: put back after everything else has gone.
    test::KeptAnalysis keptAnalysis_;
    test::KeptMainWindowOptions keptOptions_;

protected:
    void SetUp() override {
        ASSERT_TRUE(test::RunQueuedEvents());
        ui.qt().registerWindow(
            "Computing", [] { ShowComputing(); }, [] { UnloadComputing(); });
        ui.qt().registerWindow(
            "PrintDialog", [] { ShowPrintDialog(); }, [] { UnloadPrintDialog(); });
        ui.qt().registerWindow(
            "PrintOpt", [] { ShowPrintOpt(); }, [] { UnloadPrintOpt(); });
        // The preview as the user meets it: its document read, then, when asked, the export run
        // from it; the plot windows are only recorded as shown.
        ui.qt().registerWindow(
            "Print_SS",
            [this] {
                Print_SS* window = Print_SSInstance();
                window->RefreshPreview();
                previews.push_back(window->vs_Print().Pages());
                if (exportTo) {
                    ui.chooseFile(exportTo->toStdString());
                    window->mnu_Export_Click();
                    exportTo.reset();
                }
            },
            [] { UnloadPrint_SS(); });
        for (const char* plot : {"SUPlot", "MTEPlot", "ErrorPlot"}) {
            ui.qt().registerWindow(
                plot, [] {}, [] {});
        }
        ResetPrinterPort(); // the system's fonts
        ConnectReportPorts();
        w = VeltraxInstance();
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        state().HomeDirectory = home.path().toStdString();
        state().EqRatioBeep = false;
        state().DefaultReportFont.clear();
        w->UpdateCommandStates();
    }
    void TearDown() override {
        UnloadPrintDialog();
        UnloadPrintOpt();
        UnloadPrint_SS();
        SetPrinterChooser({});
        ResetReportPorts();
        test::RunQueuedEvents();
    }

    // 10 V within 9 V and 11 V at 95 %, measured with 0.25 V at 95 %, a process uncertainty of
    // 0.05 V (SU Random), computed.
    void computeAnalysis() {
        ASSERT_TRUE(test::NewAnalysisOverUnsaved(w));
        ASSERT_TRUE(test::RunQueuedEvents());
        test::EnterTenWithinOneAnalysis(w);
        AnalysisState& s = state();
        s.ErrorSourceTable[7][1] = "0.1";
        s.ErrorSourceTable[7][2] = "95";
        s.ErrorSourceTable[7][3] = "0.05";
        s.ErrorSourceTable[7][4] = "1";
        s.ProcessUncertainty = 0.05;
        QTest::mouseClick(w->ComputeResults, Qt::LeftButton);
        ASSERT_TRUE(test::RunQueuedEvents());
        ASSERT_GT(s.FalseAcceptRisk, 0);
        ui.messages.clear();
        ui.windowsShown.clear();
    }
    QByteArray savedAnalysis(const char* name) {
        const QString path = files.filePath(QLatin1String(name));
        SaveAnalysisFile(state(), path.toStdString());
        return FileBytes(path);
    }
    // The user picks a font in the list with the mouse.
    static void pickFont(PrintDialog* d, const QString& family) {
        const QList<QListWidgetItem*> items = d->Combo1->findItems(family, Qt::MatchExactly);
        ASSERT_FALSE(items.isEmpty()) << family.toStdString();
        d->Combo1->scrollToItem(items.front());
        QTest::mouseClick(d->Combo1->viewport(), Qt::LeftButton, {},
                          d->Combo1->visualItemRect(items.front()).center());
        ASSERT_EQ(d->Combo1->currentItem(), items.front());
    }
    // The main window's plot commands each open their window, with no message.
    void expectPlotCommandsOpenTheirWindows() {
        for (const auto& [command, window] : {std::pair{"SUPlotScreenControl", "SUPlot"},
                                              std::pair{"MTEPlotScreenControl", "MTEPlot"},
                                              std::pair{"mnu_Plots_ProcessError", "ErrorPlot"}}) {
            ui.messages.clear();
            ui.windowsShown.clear();
            AnalysisState& s = state();
            // Each opener leaves its window's flags as the window's Return would.
            const bool suOpen = s.SUPlotOpen;
            const bool mteOpen = s.MTEPlotOpen;
            const bool showsSU = s.PlotShowsSU;
            const bool showsMTE = s.PlotShowsMTE;
            ASSERT_TRUE(w->RunCommand(QLatin1String(command))) << command;
            ASSERT_TRUE(test::RunQueuedEvents());
            EXPECT_TRUE(ui.messages.empty()) << command << ": " << ui.messages.front().text;
            EXPECT_EQ(ui.windowsShown, std::vector<std::string>{window}) << command;
            s.SUPlotOpen = suOpen;
            s.MTEPlotOpen = mteOpen;
            s.PlotShowsSU = showsSU;
            s.PlotShowsMTE = showsMTE;
        }
    }

    test::TempEnvironment env;
    QTemporaryDir home;
    QTemporaryDir files;
    test::WindowRecordingUi ui;
    Veltrax* w = nullptr;
    std::vector<std::vector<ReportPage>> previews;
    std::optional<QString> exportTo;
};

TEST_F(ReportsChangeNothing, PreviewExportAndPrintOfEverySection) {
    const QString chosen = QStringLiteral("DejaVu Sans");
    if (!QFontDatabase::hasFamily(chosen)) {
        GTEST_SKIP() << "DejaVu Sans (fonts-dejavu-core) is not installed";
    }
    computeAnalysis();
    AnalysisState& s = state();
    expectPlotCommandsOpenTheirWindows();
    const QByteArray analysis = savedAnalysis("before.qvz");
    const QByteArray settings = FileBytes(SettingsFilePath());
    const QStringList windows = ShownWindows();

    // Options > Report Format > Print / Preview: the print set-up window.
    ASSERT_TRUE(w->RunCommand(QStringLiteral("PrintOptions")));
    ASSERT_NE(PrintOptIfLoaded(), nullptr);
    PrintOptInstance()->mnu_Print_Click();
    PrintDialog* d = PrintDialogIfLoaded();
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(d->isVisible());
    pickFont(d, chosen);
    for (QCheckBox* check : {d->Chk_IncludeRiskAnalysis, d->Chk_IncludePlots, d->Chk_IncludeUncer,
                             d->Chk_IncludeErrPlot}) {
        ASSERT_TRUE(check->isEnabled());
        check->click();
    }
    d->cbo_SUZoom->setCurrentIndex(5); // "50%"
    const std::string zoomedAnalysis = savedAnalysis("zoomed.qvz").toStdString();

    // Preview, with the export run from it; then the window again, and Print.
    exportTo = files.filePath(QStringLiteral("report.doc"));
    d->mnu_Preview->trigger();
    ASSERT_TRUE(test::RunQueuedEvents());
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_TRUE(QFile::exists(files.filePath(QStringLiteral("report.doc"))));
    EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().text;
    ASSERT_TRUE(w->RunCommand(QStringLiteral("PrintOptions")));
    ASSERT_TRUE(d->isVisible()) << "the print set-up window, shown in this analysis";
    EXPECT_EQ(d->Combo1->currentItem()->text(), chosen);
    EXPECT_EQ(d->PrintSample->font().family(), chosen);
    const QString pdf = files.filePath(QStringLiteral("report.pdf"));
    SetPrinterChooser([pdf](QPrinter& printer, int& copies) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        copies = 1;
        return true;
    });
    d->mnu_Print->trigger();
    ASSERT_TRUE(test::RunQueuedEvents());
    EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().text;
    ASSERT_TRUE(QFile::exists(pdf));

    // The font the user chose stays selected, and is the face of the report.
    ASSERT_TRUE(w->RunCommand(QStringLiteral("PrintOptions")));
    EXPECT_EQ(d->Combo1->currentItem()->text(), chosen);
    EXPECT_EQ(d->PrintSample->font().family(), chosen);
    EXPECT_EQ(reportPorts().sampleFontName(), chosen.toStdString());
    d->mnu_Close->trigger();
    if (!QStandardPaths::findExecutable(QStringLiteral("pdffonts")).isEmpty()) {
        const QString fonts = test::ToolOutput(QStringLiteral("pdffonts"), {pdf});
        EXPECT_TRUE(fonts.contains(QStringLiteral("DejaVuSans-Bold"))) << fonts.toStdString();
        EXPECT_TRUE(fonts.contains(QRegularExpression(QStringLiteral("DejaVuSans\\s"))))
            << fonts.toStdString();
    }

    // Nothing else changed: the analysis (with the zoom chosen), the settings, the windows, the
    // report font the analysis had, and every plot command.
    EXPECT_EQ(savedAnalysis("after.qvz").toStdString(), zoomedAnalysis);
    d->cbo_SUZoom->setCurrentIndex(3); // "100%" again
    EXPECT_EQ(savedAnalysis("again.qvz"), analysis);
    EXPECT_EQ(FileBytes(SettingsFilePath()), settings);
    EXPECT_EQ(ShownWindows(), windows);
    EXPECT_EQ(s.DefaultReportFont, "");
    expectPlotCommandsOpenTheirWindows();
}

} // namespace
} // namespace vx
