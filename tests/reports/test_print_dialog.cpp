// The print set-up window on the real main window, with a stand-in printer port: the printer check
// and its answers, the font list and the default font, the margins, the plot choices shared
// with the plot windows, the include boxes, Print and Preview, and the report options window's
// Print / Preview through this window.
#include "engine/AnalysisState.h"
#include "files/core/IniFile.h"
#include "files/core/SettingsFile.h"
#include "frame/ui/PrinterChooser.h"
#include "frame/ui/PrinterPort.h"
#include "frame/ui/ScreenScaling.h"
#include "mainwindow/ui/Veltrax.h"
#include "reports/core/PrintSubs.h"
#include "reports/ui/PrintDialog.h"
#include "reports/ui/PrintOpt.h"
#include "reports/ui/Print_SS.h"
#include "reports/ui/ReportPrinting.h"

#include "FreshMainWindow.h"
#include "KeptAnalysis.h"
#include "KeptMainWindowOptions.h"
#include "LocalNumber.h"
#include "PlotAnalysis.h"
#include "PointSeparators.h"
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
#include <QLineEdit>
#include <QListWidget>
#include <QPointF>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <stdexcept>

namespace vx {
namespace {

class PrintDialogTest : public ::testing::Test {
    // First: put back after everything else has gone.
    test::KeptAnalysis keptAnalysis_;
    test::KeptMainWindowOptions keptOptions_;

protected:
    void SetUp() override {
        ui.qt().registerWindow(
            "PrintDialog", [] { ShowPrintDialog(); }, [] { UnloadPrintDialog(); });
        ui.qt().registerWindow(
            "PrintOpt", [] { ShowPrintOpt(); }, [] { UnloadPrintOpt(); });
        // The preview is read here instead of waiting for the user.
        ui.qt().registerWindow(
            "Print_SS", [this] { previewPages = Print_SSInstance()->vs_Print().Pages(); },
            [] { UnloadPrint_SS(); });
        ConnectReportPorts();
        PrinterPort& port = printerPort();
        port.fontNames = [this] {
            ++fontChecks;
            if (failedChecks > 0) {
                --failedChecks;
                return std::vector<std::string>{};
            }
            return fonts;
        };
        port.useFont = [this](const std::string& name) {
            given.push_back(name);
            if (name == refused) {
                throw std::runtime_error("refused");
            }
            const auto it = substitutes.find(name);
            return it == substitutes.end() ? name : it->second;
        };
        port.setUp = [this] { ++setUps; };
        w = VeltraxInstance();
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        state().HomeDirectory = home.path().toStdString();
        // The default font, the font chosen and the margins live for the whole run: an earlier
        // test's must not carry over.
        state().DefaultReportFont.clear();
        state().ReportFontName.clear();
        state().LeftMargin = kReportMarginLeft / 1440;
        state().TopMargin = kReportMarginTop / 1440;
        ASSERT_TRUE(test::NewAnalysisOverUnsaved(w));
        QApplication::processEvents();
        w->UpdateCommandStates();
        ui.messages.clear();
        ui.windowsShown.clear();
    }
    void TearDown() override {
        UnloadPrintDialog();
        UnloadPrintOpt();
        UnloadPrint_SS();
        ResetPrinterPort();
        ResetReportPorts();
        SetPrinterChooser({});
        state().PrintCommandsDisabled = false;
        // The font chosen and the margins typed live for the whole run.
        state().ReportFontName.clear();
        state().LeftMargin = kReportMarginLeft / 1440;
        state().TopMargin = kReportMarginTop / 1440;
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }

    // The window shown as from the report options window or the main window.
    PrintDialog* open() {
        ShowPrintDialog();
        PrintDialog* d = PrintDialogIfLoaded();
        EXPECT_NE(d, nullptr);
        if (d) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(d));
        }
        return d;
    }
    static void unload() {
        UnloadPrintDialog();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Hidden with OK and shown again: a new activation and paint, no new load.
    static void okAndShowAgain(PrintDialog* d) {
        d->mnu_Close->trigger();
        EXPECT_FALSE(d->isVisible());
        ShowPrintDialog();
        EXPECT_EQ(PrintDialogIfLoaded(), d);
    }
    static std::string storedDefaultFont() {
        return SettingsFile().readString("ReportFormat", "DefCurrentFont", "(none)", 255);
    }

    test::TempEnvironment env;
    // The margins show in the point separators; the run's come back when the test ends.
    test::PointSeparators point;
    QTemporaryDir home;
    QTemporaryDir files;
    test::WindowRecordingUi ui;
    Veltrax* w = nullptr;
    // The stand-in printer port.
    std::vector<std::string> fonts = {"Courier", "Arial", "Helvetica", "Arial"};
    std::map<std::string, std::string> substitutes;
    std::string refused = "(none)";
    int failedChecks = 0;
    int fontChecks = 0;
    int setUps = 0;
    std::vector<std::string> given;
    std::vector<ReportPage> previewPages;
};

// Alt+R is the access key of "&Report Options" and of " &Risk analysis report": the command
// wins on every press and the check box is left as it was.
TEST_F(PrintDialogTest, AltROpensTheReportOptionsOnEveryPress) {
    for (int round = 0; round < 2; ++round) {
        PrintDialog* d = open();
        ASSERT_NE(d, nullptr);
        d->activateWindow();
        d->Chk_IncludePlots->setFocus();
        ui.windowsShown.clear();
        QTest::keyClick(d->Chk_IncludePlots, Qt::Key_R, Qt::AltModifier);
        EXPECT_FALSE(d->isVisible()) << "round " << round;
        EXPECT_EQ(ui.windowsShown, std::vector<std::string>{"PrintOpt"}) << "round " << round;
        EXPECT_FALSE(d->Chk_IncludeRiskAnalysis->isChecked());
        EXPECT_FALSE(d->Chk_IncludeRiskAnalysis->hasFocus());
    }
}

TEST_F(PrintDialogTest, LoadSelectsTheDefaultFontAndShowsTheMargins) {
    SettingsFile().writeString("ReportFormat", "DefCurrentFont", "Arial");
    substitutes["Arial"] = "Liberation Sans"; // the printer uses another face
    PrintDialog* d = open();
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(d->isModal());
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Print Analysis"));
    ASSERT_EQ(d->Combo1->count(), 4);
    EXPECT_EQ(d->Combo1->currentRow(), 3); // the later of two equal entries
    EXPECT_EQ(d->currentFontName(), "Liberation Sans");
    EXPECT_EQ(d->PrintSample->text(), QStringLiteral("AaBbCc 123 $&#"));
    EXPECT_EQ(d->PrintSample->font().family(), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(reportPorts().sampleFontName(), "Liberation Sans"); // the report's font
    EXPECT_EQ(given.back(), "Liberation Sans"); // the paint gave the printer the current font
    EXPECT_FALSE(d->Chk_FontDefault->isChecked());

    // The margins the report is printed with (the design's, at start-up).
    EXPECT_EQ(d->Txt_LMargin->text(), test::Local(QStringLiteral("0.875")));
    EXPECT_EQ(d->Lbl_LUnits->text(), QStringLiteral("inch"));
    EXPECT_EQ(d->Txt_TMargin->text(), test::Local(QStringLiteral("0.75")));
    EXPECT_EQ(d->Lbl_TUnits->text(), QStringLiteral("inch"));
    const std::pair<const char*, const char*> margins[] = {
        {"1", "inch"}, {"1.25", "inches"}, {"abc", "inch"}, {"2", "inches"}};
    d->activateWindow();
    for (const auto& [typed, units] : margins) {
        d->Txt_TMargin->setFocus();
        d->Txt_TMargin->selectAll();
        QTest::keyClicks(d->Txt_TMargin, test::Local(QLatin1String(typed)));
        EXPECT_EQ(d->Lbl_TUnits->text(), QLatin1String(units)) << typed;
    }

    // A font the printer refuses blanks the sample and keeps the font it had.
    refused = "Helvetica";
    d->Combo1->setCurrentRow(2);
    EXPECT_TRUE(d->PrintSample->text().isEmpty());
    EXPECT_EQ(d->currentFontName(), "Liberation Sans");

    // A default that is not in the list, or differs only in case, selects the first entry.
    for (const char* name : {"Palatino", "arial"}) {
        unload();
        SettingsFile().writeString("ReportFormat", "DefCurrentFont", name);
        d = open();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->Combo1->currentRow(), 0) << name;
        EXPECT_EQ(d->currentFontName(), "Courier");
    }
}

// Font names are family names: the list shows suffixed names without their makers (a family
// once), the stored default is the family, a stored name with a suffix is read as its family,
// and the export's font table names the family. With no default stored, the report font is the
// sans family the plots are drawn with, not the list's first entry.
TEST_F(PrintDialogTest, FontNamesAreFamilyNamesInTheListTheSettingsAndTheExport) {
    const std::string sans = ArialFontFamily().toStdString();
    fonts = {"C059 [UKWN]", "DejaVu Sans [PfEd]", "DejaVu Sans [Misc]", sans + " [1ASC]",
             "Nimbus Sans [urw]"};
    PrintDialog* d = open();
    ASSERT_NE(d, nullptr);
    QStringList listed;
    for (int i = 0; i < d->Combo1->count(); ++i) {
        listed << d->Combo1->item(i)->text();
    }
    const QStringList expected = {QStringLiteral("C059"), QStringLiteral("DejaVu Sans"),
                                  QString::fromStdString(sans), QStringLiteral("Nimbus Sans")};
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(d->Combo1->currentRow(), 2); // the plots' sans family, not "C059"
    EXPECT_EQ(d->currentFontName(), sans);

    d->Combo1->setCurrentRow(1);
    d->Chk_FontDefault->click();
    EXPECT_EQ(storedDefaultFont(), "DejaVu Sans");

    unload();
    SettingsFile().writeString("ReportFormat", "DefCurrentFont", "DejaVu Sans [PfEd]");
    d = open();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Combo1->currentRow(), 1);
    EXPECT_EQ(state().DefaultReportFont, "DejaVu Sans");

    AnalysisState& s = state();
    d->Chk_IncludeRiskAnalysis->setChecked(true);
    d->mnu_Preview->trigger();
    EXPECT_EQ(s.ReportFontName, "DejaVu Sans");
    ReportDocument& doc = Print_SSInstance()->vs_Print();
    doc.ExportFile = files.filePath(QStringLiteral("names.doc")).toStdString();
    doc.ExportFormat = 4;
    ExportReport(doc, s);
    doc.ExportFile.clear();
    QFile exported(files.filePath(QStringLiteral("names.doc")));
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
    const std::string rtf = exported.readAll().toStdString();
    EXPECT_NE(rtf.find("\\fswiss DejaVu Sans;}"), std::string::npos) << rtf.substr(0, 300);
    EXPECT_EQ(rtf.find('['), std::string::npos);
}

TEST_F(PrintDialogTest, DefaultFontIsStoredAtOnceAndAnotherChoiceUnticksTheBox) {
    PrintDialog* d = open();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Combo1->currentRow(), 0);
    d->Combo1->setCurrentRow(2);
    d->Chk_FontDefault->click();
    EXPECT_EQ(storedDefaultFont(), "Helvetica");
    EXPECT_EQ(state().DefaultReportFont, "Helvetica");

    d->Combo1->setCurrentRow(0);
    EXPECT_FALSE(d->Chk_FontDefault->isChecked());
    EXPECT_EQ(storedDefaultFont(), "Helvetica");
}

TEST_F(PrintDialogTest, NothingIncludedStopsPreviewAndPrintAndTheWindowStays) {
    PrintDialog* d = open();
    ASSERT_NE(d, nullptr);
    d->Chk_IncludePlots->click();
    EXPECT_TRUE(state().IncludeParameterPlots); // set at once
    d->Chk_IncludePlots->click();
    state().IncludeRiskReport = true; // the boxes count, not what the main window left
    for (QAction* command : {d->mnu_Preview, d->mnu_Print}) {
        ui.messages.clear();
        command->trigger();
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, "Please include one or more reports.");
        EXPECT_EQ(ui.messages[0].title, "Nothing Selected");
        EXPECT_EQ(ui.messages[0].style, msg::Information);
        EXPECT_TRUE(d->isVisible());
        EXPECT_FALSE(state().IncludeRiskReport);
    }
    EXPECT_EQ(d->mnu_Print->text(), QStringLiteral("&Print"));
    EXPECT_TRUE(ui.windowsShown.empty());
}

TEST_F(PrintDialogTest, UncertaintyBoxStaysOffUntilTheWindowLoadsAgain) {
    state().ProcessUncertainty = 0;
    PrintDialog* d = open();
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(d->Chk_IncludeUncer->isChecked());
    EXPECT_FALSE(d->Chk_IncludeUncer->isEnabled());

    state().ProcessUncertainty = 0.05;
    okAndShowAgain(d);
    EXPECT_FALSE(d->Chk_IncludeUncer->isEnabled());

    // A new analysis unloads the window; the next load looks again. (The changed analysis is
    // not saved: No to the save question.)
    ui.answer(msg::No);
    ASSERT_TRUE(w->RunCommand(QStringLiteral("NewAnalysisFile")));
    EXPECT_EQ(PrintDialogIfLoaded(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    state().ProcessUncertainty = 0.05;
    d = open();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->Chk_IncludeUncer->isEnabled());
}

TEST_F(PrintDialogTest, PaintShowsThePlotChoicesAndChoicesWriteThemBack) {
    AnalysisState& s = state();
    s.MTESpecMode = 1;
    s.SUPlotRangeFactor = 1 / 1.5;
    s.MTEPlotRangeFactor = 1 / 0.75;
    s.ErrorPlotRangeFactor = 0.3; // in no list: nothing selected, kept
    s.MTEPlotUseSUTols = true;
    s.ErrorPlotReference = "SU";
    s.IncludeMTEBias = -1;
    PrintDialog* d = open();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(s.PrintDialogActive);
    EXPECT_TRUE(s.PrintDialogShown);
    EXPECT_EQ(d->opt_ParamTolerance[0]->text(), QStringLiteral("Use MTE Uncertainty Limits"));
    EXPECT_EQ(d->opt_ErrorTolerance[1]->text(), QStringLiteral("Use MTE Uncertainty Limits"));
    EXPECT_EQ(d->cbo_SUZoom->currentText(), QStringLiteral("150%"));
    EXPECT_EQ(d->cbo_MTEZoom->currentText(), QStringLiteral("75%"));
    EXPECT_EQ(d->cbo_ErrorZoom->currentIndex(), -1);
    EXPECT_EQ(s.ErrorPlotRangeFactor, 0.3);
    EXPECT_TRUE(d->opt_ParamTolerance[1]->isChecked());
    EXPECT_TRUE(d->opt_ErrorTolerance[2]->isChecked());
    EXPECT_TRUE(d->chk_IncludeMTEBias->isChecked());
    EXPECT_EQ(s.IncludeMTEBias, -1); // showing it writes nothing

    // Choices made elsewhere show at the next paint.
    s.MTESpecMode = 0;
    const std::pair<const char*, int> references[] = {{"MTE", 1}, {"Error", 0}, {"SU", 2}};
    for (const auto& [reference, option] : references) {
        s.ErrorPlotReference = reference;
        okAndShowAgain(d);
        EXPECT_TRUE(d->opt_ErrorTolerance[static_cast<std::size_t>(option)]->isChecked())
            << reference;
    }
    EXPECT_EQ(d->opt_ParamTolerance[0]->text(), QStringLiteral("Use MTE Tolerance Limits"));

    // Choices made here.
    d->cbo_SUZoom->setCurrentIndex(6);
    EXPECT_EQ(s.SUPlotRangeFactor, 4.0);
    d->cbo_ErrorZoom->setCurrentIndex(2);
    EXPECT_EQ(s.ErrorPlotRangeFactor, 1 / 1.5);
    d->opt_ParamTolerance[0]->click();
    EXPECT_FALSE(s.MTEPlotUseSUTols);
    d->opt_ErrorTolerance[1]->click();
    EXPECT_EQ(s.ErrorPlotReference, "MTE");
    d->chk_IncludeMTEBias->click();
    EXPECT_EQ(s.IncludeMTEBias, 0);
    EXPECT_EQ(s.ReportErrorSourceTable[0][4], " 0");

    // The setup command reaches the printer's dialog; help its topic.
    d->mnu_Setup->trigger();
    EXPECT_EQ(setUps, 1);
    d->mnuHelp->trigger();
    ASSERT_EQ(ui.helpCalls.size(), 1u);
    EXPECT_EQ(ui.helpCalls[0].context, 1038);
}

TEST_F(PrintDialogTest, PrintRestoresItsMenusWhenTheDriverFails) {
    PrintDialog* d = open();
    ASSERT_NE(d, nullptr);
    d->Chk_IncludeRiskAnalysis->click();
    bool sawPrinting = false;
    reportPorts().choosePrinter = [&](int&) -> bool {
        sawPrinting = d->mnu_Print->text() == QStringLiteral("Printing") &&
                      !d->mnu_Print->isEnabled() && !d->mnu_Close->isEnabled() &&
                      !d->mnu_Setup->isEnabled() && !d->mnu_Options->isEnabled();
        throw std::runtime_error("driver failed");
    };
    d->mnu_Print->trigger();
    EXPECT_TRUE(sawPrinting);
    EXPECT_EQ(d->mnu_Print->text(), QStringLiteral("&Print"));
    for (QAction* a : {d->mnu_Print, d->mnu_Close, d->mnu_Setup, d->mnu_Options}) {
        EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
    }
    EXPECT_FALSE(d->isVisible());
    EXPECT_FALSE(state().PrintDialogActive);
    EXPECT_FALSE(state().PrintPreviewMode);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(PrintDialogTest, PrinterErrorRetryAbortAndIgnore) {
    const std::string text = "Veltrax cannot access your printer.\r\n"
                             "This usually means that you haven't selected\r\n"
                             "a printer from the Windows Control Panel.";
    // Retry looks again and goes on with the fonts found.
    failedChecks = 1;
    ui.answer(msg::Retry);
    PrintDialog* d = open();
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, text);
    EXPECT_EQ(ui.messages[0].title, "Printer Error");
    EXPECT_EQ(ui.messages[0].style, msg::AbortRetryIgnore + msg::Exclamation + msg::DefaultButton3);
    EXPECT_EQ(d->Combo1->count(), 4);
    EXPECT_EQ(d->cbo_SUZoom->count(), 7);

    // Abort ends the load: no fonts, no zoom table.
    unload();
    failedChecks = 1;
    ui.answer(msg::Abort);
    d = open();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->Combo1->count(), 0);
    EXPECT_EQ(d->cbo_SUZoom->count(), 0);
    EXPECT_FALSE(state().OperationFailed);
    EXPECT_TRUE(w->CommandAvailable(QStringLiteral("PrintAnalysisResults")));

    // Ignore goes on without a printer: the main window's Print and Print Preview go off.
    unload();
    failedChecks = 1;
    ui.answer(msg::Ignore);
    state().OperationFailed = false;
    d = open();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(state().OperationFailed);
    for (const char* name : {"PrintAnalysisResults", "mnu_Preview"}) {
        EXPECT_FALSE(w->CommandAvailable(QLatin1String(name))) << name;
        auto* action = w->findChild<QAction*>(QLatin1String(name));
        ASSERT_NE(action, nullptr);
        EXPECT_FALSE(action->isEnabled()) << name;
        w->UpdateCommandStates();
        EXPECT_FALSE(action->isEnabled()) << name;
    }
}

TEST_F(PrintDialogTest, PreviewOfAllFourSectionsAndPrintFromTheReportOptions) {
    AnalysisState& s = state();
    test::EnterPlotAnalysis(s);
    s.ErrorSourceTable[7][3] = "0.05"; // SU Random, included
    s.ErrorSourceTable[7][4] = "1";
    s.ProcessUncertainty = 0.05;
    s.IncludeMTEBias = 0;
    PrintDialog* d = open();
    ASSERT_NE(d, nullptr);
    for (QCheckBox* check : {d->Chk_IncludeRiskAnalysis, d->Chk_IncludePlots, d->Chk_IncludeUncer,
                             d->Chk_IncludeErrPlot}) {
        check->click();
    }
    d->mnu_Preview->trigger();
    EXPECT_FALSE(d->isVisible());
    EXPECT_FALSE(s.PrintDialogActive);
    EXPECT_EQ(s.PrintCaller, "PrintDialog");
    EXPECT_TRUE(s.PrintPreviewMode);
    EXPECT_EQ(ui.windowsShown, std::vector<std::string>{"Print_SS"});
    std::vector<std::string> headers;
    for (const ReportPage& page : previewPages) {
        if (headers.empty() || headers.back() != page.header) {
            headers.push_back(page.header);
        }
    }
    const std::string title = "Measurement Decision Risk Analysis||";
    EXPECT_EQ(headers, (std::vector<std::string>{
                           title + "Summary Report", title + "Parameter Bias Distributions",
                           title + "Uncertainty Analysis Results",
                           title + "Measurement Process Error Distribution"}));
    EXPECT_EQ(s.ReportFontName, "Courier"); // the font sample's

    // The report options window's Print / Preview, while this window is up, prints from here.
    const QString pdf = files.filePath(QStringLiteral("report.pdf"));
    SetPrinterChooser([pdf](QPrinter& printer, int& copies) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        copies = 1;
        return true;
    });
    ui.messages.clear();
    ShowPrintDialog();
    EXPECT_TRUE(s.PrintDialogActive);
    ShowPrintOpt();
    PrintOptInstance()->mnu_Print_Click();
    EXPECT_TRUE(ui.messages.empty()) << ui.messages[0].text;
    EXPECT_FALSE(s.PrintPreviewMode);
    EXPECT_FALSE(d->isVisible());
    QFile printed(pdf);
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    EXPECT_TRUE(printed.read(4) == "%PDF");

    // Without this window up it shows this window instead; so does "&Report Format" once this
    // window has been shown in the analysis.
    ui.windowsShown.clear();
    ShowPrintOpt();
    PrintOptInstance()->mnu_Print_Click();
    EXPECT_EQ(ui.windowsShown, std::vector<std::string>{"PrintDialog"});
    EXPECT_TRUE(d->isVisible());
    d->mnu_Close->trigger();
    ASSERT_TRUE(w->RunCommand(QStringLiteral("PrintOptions")));
    EXPECT_TRUE(d->isVisible());
}

// The first text item equal to text on the pages, or nullptr.
const ReportItem* TextOf(const std::vector<ReportPage>& pages, const std::string& text) {
    for (const ReportPage& page : pages) {
        for (const ReportItem& item : page.items) {
            if (item.kind == ReportItem::Kind::Text && item.text == text) {
                return &item;
            }
        }
    }
    return nullptr;
}

// The place of a word's n-th occurrence (from 0) in a PDF, in points from the page's top-left
// corner (pdftotext -bbox); x -1 when it is not there.
QPointF PdfWordAt(const QString& pdf, const QString& word, int n) {
    const QString boxes = test::ToolOutput(QStringLiteral("pdftotext"),
                                           {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    const QRegularExpression at(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>") +
        QRegularExpression::escape(word) + QStringLiteral("</word>"));
    QRegularExpressionMatchIterator it = at.globalMatch(boxes);
    for (int i = 0; it.hasNext(); ++i) {
        const QRegularExpressionMatch m = it.next();
        if (i == n) {
            return {m.captured(1).toDouble(), m.captured(2).toDouble()};
        }
    }
    return {-1, -1};
}

// A font and margins set in the window are what every job prints with, the main window's too:
// chosen, typed and the window closed by its close box, the main window's preview lays every
// text out in that font inside those margins, the title moved by what the margins moved
// (1260 to 3600 twips across, 1080 to 2880 down); the window loaded again shows them; the PDF
// printed from it embeds that font and has its words moved alike. A margin outside 0 to 3
// inches is refused, and the margin stays.
TEST_F(PrintDialogTest, TheFontAndMarginsSetArePrintedByEveryJob) {
    ResetPrinterPort(); // the system's fonts
    const QString serif = QStringLiteral("DejaVu Serif");
    if (!QFontDatabase::hasFamily(serif)) {
        GTEST_SKIP() << "DejaVu Serif is not installed";
    }
    const bool pdfTools = !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() &&
                          !QStandardPaths::findExecutable(QStringLiteral("pdffonts")).isEmpty();
    AnalysisState& s = state();
    test::EnterPlotAnalysis(s);
    const QString pdfBefore = files.filePath(QStringLiteral("before.pdf"));
    const QString pdfAfter = files.filePath(QStringLiteral("after.pdf"));
    const auto printTo = [](const QString& pdf) {
        SetPrinterChooser([pdf](QPrinter& printer, int& copies) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            copies = 1;
            return true;
        });
    };
    PrintFromMainWindow(s, true);
    const std::vector<ReportPage> before = previewPages;
    const ReportItem* title = TextOf(before, "Risk Analysis Report");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->x, 1260);
    printTo(pdfBefore);
    PrintFromMainWindow(s, false);

    PrintDialog* d = open();
    ASSERT_NE(d, nullptr);
    const QList<QListWidgetItem*> found = d->Combo1->findItems(serif, Qt::MatchExactly);
    ASSERT_FALSE(found.isEmpty());
    d->Combo1->setCurrentItem(found.back());
    d->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(d));
    const auto type = [&](QLineEdit* box, const char* text) {
        box->setFocus(Qt::TabFocusReason);
        box->selectAll();
        QTest::keyClicks(box, test::Local(QLatin1String(text)));
        QTest::keyClick(box, Qt::Key_Tab);
    };
    type(d->Txt_LMargin, "2.5");
    type(d->Txt_TMargin, "2");
    EXPECT_EQ(s.LeftMargin, 2.5);
    EXPECT_EQ(s.TopMargin, 2);
    EXPECT_TRUE(ui.messages.empty());
    for (const char* refused : {"3.5", "-1"}) {
        type(d->Txt_LMargin, refused);
        ASSERT_EQ(ui.messages.size(), 1u) << refused;
        EXPECT_EQ(ui.messages[0].text, "A margin must be from 0 to 3 inches.");
        EXPECT_EQ(ui.messages[0].title, "Illegal Entry");
        EXPECT_EQ(d->Txt_LMargin->text(), test::Local(QStringLiteral("2.5")));
        EXPECT_EQ(d->Lbl_LUnits->text(), QStringLiteral("inches"));
        EXPECT_EQ(s.LeftMargin, 2.5);
        ui.messages.clear();
    }
    d->close(); // the close box: OK, and the window unloads
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(PrintDialogIfLoaded(), nullptr);

    PrintFromMainWindow(s, true);
    const ReportItem* moved = TextOf(previewPages, "Risk Analysis Report");
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->x, 3600);
    EXPECT_EQ(moved->y, title->y + 1800);
    for (const ReportPage& page : previewPages) {
        std::vector<std::string> furniture = SplitText(page.header, '|');
        for (const std::string& part : SplitText(page.footer, '|')) {
            furniture.push_back(part);
        }
        for (const ReportItem& item : page.items) {
            if (item.kind != ReportItem::Kind::Text ||
                std::find(furniture.begin(), furniture.end(), item.text) != furniture.end()) {
                continue; // the page header and footer, in their own font
            }
            EXPECT_EQ(item.font.name, serif.toStdString()) << item.text;
            EXPECT_GE(item.x, 3600) << item.text;
            EXPECT_LE(item.x2, page.width - 1080) << item.text;
            EXPECT_GE(item.y, 2880) << item.text;
        }
    }

    d = open();
    ASSERT_NE(d, nullptr);
    ASSERT_NE(d->Combo1->currentItem(), nullptr);
    EXPECT_EQ(d->Combo1->currentItem()->text(), serif);
    EXPECT_EQ(d->Txt_LMargin->text(), test::Local(QStringLiteral("2.5")));
    EXPECT_EQ(d->Txt_TMargin->text(), QStringLiteral("2"));
    d->Chk_IncludeRiskAnalysis->setChecked(true);
    printTo(pdfAfter);
    d->mnu_Print->trigger();
    EXPECT_TRUE(ui.messages.empty());
    if (!pdfTools) {
        GTEST_SKIP() << "pdftotext or pdffonts is missing: the PDF is not read";
    }
    const QString fonts = test::ToolOutput(QStringLiteral("pdffonts"), {pdfAfter});
    EXPECT_TRUE(fonts.contains(QStringLiteral("DejaVuSerif"))) << fonts.toStdString();
    EXPECT_FALSE(test::ToolOutput(QStringLiteral("pdffonts"), {pdfBefore})
                     .contains(QStringLiteral("DejaVuSerif")));
    // The title's first word (the page header's "Risk" comes first).
    const QPointF was = PdfWordAt(pdfBefore, QStringLiteral("Risk"), 1);
    const QPointF is = PdfWordAt(pdfAfter, QStringLiteral("Risk"), 1);
    ASSERT_GE(was.x(), 0);
    ASSERT_GE(is.x(), 0);
    EXPECT_NEAR(was.x(), 1260 / 20.0, 0.5); // points: twips / 20
    EXPECT_NEAR(is.x(), 3600 / 20.0, 0.5);
    EXPECT_NEAR(is.y() - was.y(), 1800 / 20.0, 2); // the two fonts' ascents differ a little
}

} // namespace
} // namespace vx
