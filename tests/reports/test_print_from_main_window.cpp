// Print and Print Preview from the main window on a computed analysis: the preview window's
// document, a PDF printed through the printer chooser, validation before a job, events held
// back while a job runs, and a printer that cannot be opened.
#include "engine/AnalysisState.h"
#include "frame/ui/Computing.h"
#include "frame/ui/PrinterChooser.h"
#include "frame/ui/WindowInstance.h"
#include "mainwindow/ui/Veltrax.h"
#include "plots/ui/GuardPlot.h"
#include "reports/core/PrintSubs.h"
#include "reports/ui/Print_SS.h"
#include "reports/ui/ReportPrinting.h"
#include "uncertainty/ui/MTEError.h"

#include "FreshMainWindow.h"
#include "KeptAnalysis.h"
#include "KeptMainWindowOptions.h"
#include "LocalNumber.h"
#include "MainWindowEntry.h"
#include "TempEnvironment.h"
#include "ToolOutput.h"
#include "WindowRecordingUi.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "frame/ui/NumberControls.h"

#include <gtest/gtest.h>

namespace vx {
namespace {

// Counts the key presses that reach a widget.
class KeyCounter : public QObject {
public:
    // Raised only in eventFilter, so a test can read it at two moments and tell from the change
    // when a posted key was delivered.
    int presses = 0;

protected:
    // Installed on a widget, the filter sees each event before that widget does. It counts key
    // presses alone, not releases, and hands the event to the base filter, which returns false, so
    // the widget still receives it.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            ++presses;
        }
        return QObject::eventFilter(watched, event);
    }
};

// Fixture for printing and previewing from the real main window. SetUp replaces the showing of the
// preview with a callback that copies its document into previewTexts and previewPages. Each test
// then enters an analysis, runs a command and checks those copies, the recorded messages or a PDF
// file.
class PrintFromMainWindowTest : public ::testing::Test {
    // First: put back after everything else has gone.
    test::KeptAnalysis keptAnalysis_;
    // Members are destroyed in reverse order of declaration, so the options are put back after the
    // recorder and the temporary folders below have gone, and just before the kept analysis.
    test::KeptMainWindowOptions keptOptions_;

protected:
    void SetUp() override {
        ui.qt().registerWindow(
            "Computing", [] { ShowComputing(); }, [] { UnloadComputing(); });
        // The preview is shown without waiting for the user: its document is read here.
        ui.qt().registerWindow(
            "Print_SS",
            [this] {
                // RefreshPreview comes before the pages are read, so the copies hold the document
                // as just laid out. The texts are cleared first and the pages assigned, so a
                // second preview in one test replaces the first instead of adding to it. The
                // copied pages remain readable after the window is unloaded.
                Print_SS* window = Print_SSInstance();
                window->RefreshPreview();
                previewTexts.clear();
                previewPages = window->vs_Print().Pages();
                for (const ReportPage& page : window->vs_Print().Pages()) {
                    for (const ReportItem& item : page.items) {
                        previewTexts.push_back(item.text);
                    }
                }
            },
            [] { UnloadPrint_SS(); });
        ConnectReportPorts();
        w = VeltraxInstance();
        w->show();
        // A fatal failure here ends SetUp and googletest then skips the test body, so no test
        // types into a window that is not shown and active. TearDown still runs.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        state().HomeDirectory = home.path().toStdString();
        state().EqRatioBeep = false;
        w->UpdateCommandStates();
    }
    void TearDown() override {
        // The chooser doubles are lambdas, and some capture locals of the test body by reference.
        // Those locals are gone by now, so the double must not stay installed for a later test.
        SetPrinterChooser({});
        ResetReportPorts();
        UnloadPrint_SS();
        // processEvents does not carry out deferred deletes outside an event loop, so they are
        // sent explicitly. Otherwise a window released with deleteLater would live on into the
        // next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void enter(QLineEdit* box, const QString& typed) { test::EnterInMainWindow(w, box, typed); }
    // The ASSERT ends only this helper, not the calling test, which carries on after recording the
    // failure. Events are processed afterwards, so work the command has queued is done before the
    // caller checks anything.
    void command(const char* name) {
        ASSERT_TRUE(w->RunCommand(QLatin1String(name))) << name;
        QApplication::processEvents();
    }
    // A 10 V nominal with +-1 V at 95 %, measured with +-0.25 V at 95 %, computed.
    void computeAnalysis() {
        ASSERT_TRUE(test::NewAnalysisOverUnsaved(w)); // what an earlier test left is not saved
        QApplication::processEvents();
        enter(w->SystemIDBox, QStringLiteral("Acme"));
        enter(w->ParameterIDBox, QStringLiteral("DC Volts"));
        test::EnterTenWithinOneAnalysis(w);
        QTest::mouseClick(w->ComputeResults, Qt::LeftButton);
        QApplication::processEvents();
        // A risk above zero shows that the computation really gave a result; without it the report
        // tests would run on an empty analysis.
        ASSERT_GT(state().FalseAcceptRisk, 0);
        // Clears what entry and computation recorded, so tests can compare the messages and shown
        // windows exactly with what their own command caused.
        ui.messages.clear();
        ui.windowsShown.clear();
    }
    // Prints to this PDF file through the chooser's double.
    void printTo(const QString& path, int copies = 1) {
        // Path and copy count are captured by value because the chooser is called later, when a
        // print command runs and printTo has already returned. Returning true stands for the user
        // accepting the dialog.
        SetPrinterChooser([path, copies](QPrinter& printer, int& chosen) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(path);
            chosen = copies;
            return true;
        });
    }
    // Reads the number after "Pages:" in the output of pdfinfo: "Pages:   2" loses its first 6
    // characters, is trimmed and gives 2. The result is -1 when the tool does not start, takes
    // longer than 20 seconds or prints no such line, so it cannot pass for a real count.
    static int PdfPageCount(const QString& path) {
        QProcess process;
        process.start(QStringLiteral("pdfinfo"), {path});
        if (!process.waitForFinished(20000)) {
            return -1;
        }
        for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split('\n')) {
            if (line.startsWith(QStringLiteral("Pages:"))) {
                return line.mid(6).trimmed().toInt();
            }
        }
        return -1;
    }

    test::TempEnvironment env;
    QTemporaryDir home;
    QTemporaryDir files;
    test::WindowRecordingUi ui;
    Veltrax* w = nullptr;
    // The item texts of all pages in one flat list, in page order; use previewPages when it
    // matters which page a text is on.
    std::vector<std::string> previewTexts;
    std::vector<ReportPage> previewPages;
};

TEST_F(PrintFromMainWindowTest, PreviewShowsTheSummaryWithTheRisksShown) {
    computeAnalysis();
    EXPECT_TRUE(w->CommandAvailable(QStringLiteral("mnu_Preview")));
    command("mnu_Preview");
    EXPECT_EQ(ui.windowsShown, std::vector<std::string>{"Print_SS"});
    EXPECT_EQ(state().PrintCaller, "Veltrax");
    EXPECT_TRUE(state().IncludeRiskReport);
    // Compares whole item texts, not parts of them, so a label that gains a unit or a trailing
    // space is no longer found.
    auto has = [this](const std::string& text) {
        return std::find(previewTexts.begin(), previewTexts.end(), text) != previewTexts.end();
    };
    EXPECT_TRUE(has("Risk Analysis Report"));
    EXPECT_TRUE(has("Measurement Decision Risk Analysis"));
    // The expected text is built from what the main window shows, so the report must agree with
    // the screen digit for digit. A box reading 1.23 with units % would have to appear as "1.23%
    // *".
    const std::string accept = w->AcceptRisk->text().trimmed().toStdString() +
                               w->AcceptUnits->text().trimmed().toStdString() + " *";
    EXPECT_TRUE(has(accept)) << accept;
    EXPECT_TRUE(has("Acme"));
}

TEST_F(PrintFromMainWindowTest, PreviewWithThePlotPagesDrawsThemAtPrintResolution) {
    computeAnalysis();
    state().IncludeParameterPlots = true;
    state().IncludeErrorPlot = true;
    state().ErrorSourceTable[7][3] = "0.05"; // SU Random, included
    state().ErrorSourceTable[7][4] = "1";
    state().IncludeMTEBias = 0;
    command("mnu_Preview");
    // The streamed part is evaluated only when the expectation fails, so messages[0] is not
    // touched while the list is empty.
    EXPECT_TRUE(ui.messages.empty()) << ui.messages[0].text;
    // Fatal on purpose, because pages 1 and 2 are indexed below. Page 0 is the one before the two
    // plot pages.
    ASSERT_EQ(previewPages.size(), 3u);
    EXPECT_EQ(previewPages[1].header,
              "Measurement Decision Risk Analysis||Parameter Bias Distributions");
    EXPECT_EQ(previewPages[2].header,
              "Measurement Decision Risk Analysis||Measurement Process Error Distribution");
    // Expected picture heights in twips (1440 to the inch), in the order the pictures are met
    // across both plot pages. n runs on from one page to the next and is not reset.
    const double heights[] = {6000, 6000, 12000};
    int n = 0;
    for (std::size_t page = 1; page < 3; ++page) {
        for (const ReportItem& item : previewPages[page].items) {
            if (item.kind != ReportItem::Kind::Picture) {
                continue;
            }
            // Stops before a fourth picture would read past the end of heights.
            ASSERT_LT(n, 3);
            EXPECT_EQ(item.x, 2622);
            EXPECT_EQ(item.y2 - item.y, heights[n]);
            // A 300 dpi picture with the curve drawn on it.
            const QImage image =
                QImage::fromData(QByteArray::fromStdString(item.picture->png), "PNG");
            EXPECT_EQ(image.width(), 1458);
            // Twips to pixels at 300 dpi: 6000 * 300 / 1440 = 1250, and 12000 gives 2500.
            EXPECT_EQ(image.height(), static_cast<int>(std::lround(heights[n] * 300 / 1440)));
            // The blank image takes the same size and format, so a difference can come only from
            // the pixels, meaning something was drawn.
            QImage blank(image.size(), image.format());
            blank.fill(Qt::white);
            EXPECT_NE(image, blank);
            ++n;
        }
    }
    // Needed besides the checks in the loop, which would all pass unnoticed if the pages held no
    // pictures.
    EXPECT_EQ(n, 3);
}

TEST_F(PrintFromMainWindowTest, WorksheetPrintPreviewShowsTheUncertaintyReport) {
    computeAnalysis();
    state().IncludeErrorPlot = false;
    MTEError* worksheet = MTEErrorInstance();
    // A source typed and included but not yet confirmed with OK is printed as shown.
    auto* uncertainty = worksheet->findChild<QLineEdit*>(QStringLiteral("UncertaintyBox(7)"));
    auto* include = worksheet->findChild<QCheckBox*>(QStringLiteral("IncludeBox(7)"));
    ASSERT_TRUE(uncertainty && include);
    uncertainty->setText(QStringLiteral("0.03"));
    // Setting the text from code does not send QLineEdit's textEdited signal, so the mark that the
    // user typed it is set by hand, after the text.
    SetTextIsUsers(uncertainty, true); // typed
    include->setChecked(true);
    ASSERT_TRUE(worksheet->RunCommand("mnu_PrintOptions(1)"));
    EXPECT_EQ(ui.windowsShown, std::vector<std::string>{"Print_SS"});
    EXPECT_EQ(state().PrintCaller, "MTEError");
    EXPECT_NE(
        std::find(previewTexts.begin(), previewTexts.end(), "Measurement Uncertainty Analysis"),
        previewTexts.end());
    EXPECT_NE(std::find(previewTexts.begin(), previewTexts.end(), "0.03"), previewTexts.end());
    // TearDown unloads only the preview, so the worksheet with its unconfirmed entry is closed
    // here.
    UnloadMTEError();
}

TEST_F(PrintFromMainWindowTest, ExportFromThePreviewWritesOpensAndRebuilds) {
    computeAnalysis();
    command("mnu_Preview");
    Print_SS* window = Print_SSIfLoaded();
    ASSERT_NE(window, nullptr);
    // The fixture's callback fills the preview without showing it. A child of a hidden window
    // reports isVisible() as false, so the window must be on screen for the visibility checks
    // below to mean anything.
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    auto* exportAction = window->findChild<QAction*>(QStringLiteral("mnu_Export"));
    auto* view = window->findChild<QWidget*>(QStringLiteral("vs_Print"));
    ASSERT_TRUE(exportAction && view);
    EXPECT_TRUE(exportAction->isEnabled());
    // The status panel replaces the document while the preview is rebuilt.
    bool statusShown = false;
    bool viewHidden = false;
    // The port is copied before it is replaced, so the wrapper can look at the window and then
    // still do the real yield. Both flags latch: once true at one yield they stay true, since the
    // panel is up only for part of the rebuild.
    const std::function<void()> yield = reportPorts().yieldWithoutInput;
    reportPorts().yieldWithoutInput = [&] {
        statusShown = statusShown || window->pnl_Status()->isVisible();
        viewHidden = viewHidden || !view->isVisible();
        yield();
    };
    // Given without an extension to check that the export adds one: "results" becomes
    // "results.doc", both on disk and in the document that is opened.
    const std::string path = files.path().toStdString() + "/results";
    ui.chooseFile(path);
    exportAction->trigger();
    QApplication::processEvents();

    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(QFile::exists(QString::fromStdString(path + ".doc")));
    ASSERT_EQ(ui.documentsOpened.size(), 1u);
    EXPECT_EQ(ui.documentsOpened[0].path, path + ".doc");
    EXPECT_TRUE(statusShown);
    EXPECT_TRUE(viewHidden);
    EXPECT_FALSE(window->pnl_Status()->isVisible());
    EXPECT_TRUE(view->isVisible());
    // Rebuilt in the same window, not written into the file again, and not shown a second time.
    EXPECT_EQ(Print_SSIfLoaded(), window);
    EXPECT_TRUE(window->vs_Print().ExportFile.empty());
    EXPECT_EQ(ui.windowsShown, std::vector<std::string>{"Print_SS"});
    EXPECT_GE(window->pageCount(), 1);
    EXPECT_FALSE(state().ExportInProgress);
}

TEST_F(PrintFromMainWindowTest, PrintWritesAOnePagePdfThroughTheChooser) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty()) {
        GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
    }
    computeAnalysis();
    const QString path = files.path() + QStringLiteral("/report.pdf");
    printTo(path);
    command("PrintAnalysisResults");
    EXPECT_TRUE(ui.messages.empty());
    // Printing goes straight to the chooser and the printer, with no preview window on the way.
    EXPECT_TRUE(ui.windowsShown.empty());
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_EQ(PdfPageCount(path), 1);

    // Two copies follow each other in the file.
    printTo(path, 2);
    command("PrintAnalysisResults");
    // The second job writes the same path and replaces the first file, so one page in two copies
    // counts 2, not 3.
    EXPECT_EQ(PdfPageCount(path), 2);
}

// The preview lays the report out on the paper of the program's printer, as chosen in the
// printer set-up, and the export from it names that paper.
TEST_F(PrintFromMainWindowTest, PreviewAndExportTakeThePrintersPaper) {
    computeAnalysis();
    QPrinter& printer = ProgramPrinter();
    const PrinterLayoutKeeper keeper; // the paper put back, however the test ends
    struct Paper {
        QPageSize::PageSizeId id;
        QPageLayout::Orientation orientation;
        double width; // twips: 210 x 297 mm, 8.5 x 11 in
        double height;
        const char* rtf;
    };
    // Twips are millimetres / 25.4 * 1440: 210 mm gives 11905.5 and 297 mm gives 16837.8, which
    // the RTF rounds to 11906 and 16838. Letter is 8.5 * 1440 = 12240 wide. Each RTF text runs on
    // to the margin word, so the portrait rows also prove that no landscape word stands between.
    const Paper papers[] = {
        {QPageSize::A4, QPageLayout::Portrait, 11905.5, 16837.8,
         "\\paperw11906\\paperh16838\\margl"},
        {QPageSize::Letter, QPageLayout::Portrait, 12240, 15840,
         "\\paperw12240\\paperh15840\\margl"},
        {QPageSize::A4, QPageLayout::Landscape, 16837.8, 11905.5,
         "\\paperw16838\\paperh11906\\landscape\\margl"},
    };
    for (const Paper& paper : papers) {
        printer.setPageSize(QPageSize(paper.id));
        printer.setPageOrientation(paper.orientation);
        command("mnu_Preview");
        ASSERT_FALSE(previewPages.empty());
        for (const ReportPage& page : previewPages) {
            EXPECT_NEAR(page.width, paper.width, 0.1) << paper.rtf;
            EXPECT_NEAR(page.height, paper.height, 0.1) << paper.rtf;
        }
        Print_SS* window = Print_SSIfLoaded();
        ASSERT_NE(window, nullptr);
        const std::string path = files.path().toStdString() + "/paper.doc";
        ui.chooseFile(path);
        window->mnu_Export_Click();
        QFile exported(QString::fromStdString(path));
        ASSERT_TRUE(exported.open(QIODevice::ReadOnly));
        EXPECT_NE(exported.readAll().toStdString().find(paper.rtf), std::string::npos) << paper.rtf;
        // The export rebuilds the preview, so the paper is checked once more on the rebuilt
        // document.
        EXPECT_NEAR(window->vs_Print().Pages().front().width, paper.width, 0.1);
        // Unloading and deleting the window makes the next paper start with a new preview, not one
        // laid out for the previous paper.
        UnloadPrint_SS();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The top of a word of a printed PDF (first page), in points from the paper's top; -1 when
// the word is not there.
double WordTop(const QString& pdf, const QString& word) {
    const QString boxes = test::ToolOutput(QStringLiteral("pdftotext"),
                                           {QStringLiteral("-bbox"), QStringLiteral("-l"),
                                            QStringLiteral("1"), pdf, QStringLiteral("-")});
    // Each word in the tool's output is an element whose yMin attribute is its top edge. The
    // pattern cannot run past the end of one tag, so the number belongs to the word searched for,
    // and the first occurrence counts. The word is escaped, so its characters are taken literally.
    const QRegularExpression box(QStringLiteral("<word [^>]*yMin=\"([0-9.]+)\"[^>]*>") +
                                 QRegularExpression::escape(word) + QStringLiteral("</word>"));
    const QRegularExpressionMatch match = box.match(boxes);
    return match.hasMatch() ? match.captured(1).toDouble() : -1;
}

// Print Graph of the decision risk plot prints its heading inside the printer's margins, where
// it prints it in a fresh session, also once a report (printed from the paper's corner) has been
// printed on the program's one printer.
TEST_F(PrintFromMainWindowTest, PrintGraphHeadingStaysInsideTheMarginsAfterAReport) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    }
    computeAnalysis();
    state().RiskPlotVariable = "Guardbands";
    auto* plot = LoadWindowInstance<GuardPlot>();
    plot->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(plot));
    for (auto [box, text] :
         {std::pair{plot->LowerLimitBox, "0.9"}, std::pair{plot->UpperLimitBox, "1.2"}}) {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, test::Local(QLatin1String(text)));
    }
    plot->CmdPlotGraph->click();
    ASSERT_EQ(state().RiskPlotPointCount, 31);
    const QString heading = plot->pnl_Header->text();
    ASSERT_TRUE(heading.startsWith(QStringLiteral("Decision ")));
    // Asked for in points, the unit WordTop returns, so the two can be compared. It must be above
    // zero, or a heading printed from the paper's corner could also pass as inside the margin.
    const double margin = ProgramPrinter().pageLayout().margins(QPageLayout::Point).top();
    ASSERT_GT(margin, 0);

    auto printGraph = [&](const char* name) {
        const QString path = files.path() + QLatin1Char('/') + QLatin1String(name);
        printTo(path);
        plot->mnu_PrintGraph->trigger();
        return WordTop(path, QStringLiteral("Decision"));
    };
    // Must be measured before the report is printed, because it is the reference for the heading
    // printed afterwards on the same printer.
    const double fresh = printGraph("fresh.pdf");
    EXPECT_GT(fresh, margin);

    const QString report = files.path() + QStringLiteral("/report.pdf");
    printTo(report);
    command("PrintAnalysisResults");
    ASSERT_TRUE(ui.messages.empty()) << ui.messages[0].text;
    // The report is printed from the paper's corner: its header stands in the top margin.
    const double reportHeader = WordTop(report, QStringLiteral("Measurement"));
    ASSERT_GT(reportHeader, 0);
    // 1080 twips at 20 to the point are 54 points. The check above has already ruled out -1, the
    // value for a word not found, which would pass here as well.
    EXPECT_LT(reportHeader, 1080 / 20.0);
    EXPECT_FALSE(ProgramPrinter().fullPage());

    EXPECT_NEAR(printGraph("after-report.pdf"), fresh, 0.5);
    plot->mnu_Exit_Click();
}

TEST_F(PrintFromMainWindowTest, InvalidEntriesGiveTheValidationMessageAndNoJob) {
    ASSERT_TRUE(test::NewAnalysisOverUnsaved(w)); // what an earlier test left is not saved
    QApplication::processEvents();
    ui.messages.clear();
    bool chooserShown = false;
    // Only records that it was asked. Returning false acts as Cancel, so nothing would be printed
    // even if validation let the command through.
    SetPrinterChooser([&](QPrinter&, int&) {
        chooserShown = true;
        return false;
    });
    command("mnu_Preview");
    command("PrintAnalysisResults");
    EXPECT_FALSE(ui.messages.empty());
    EXPECT_TRUE(state().OperationFailed);
    EXPECT_TRUE(ui.windowsShown.empty());
    EXPECT_FALSE(chooserShown);
}

// A key press (and a second Print command) arriving while the job runs waits until it is over.
TEST_F(PrintFromMainWindowTest, EventPostedMidJobRunsAfterIt) {
    computeAnalysis();
    printTo(files.path() + QStringLiteral("/report.pdf"));
    KeyCounter counter;
    w->ParameterIDBox->installEventFilter(&counter);
    // Kept so that the replacement can still produce the real section, and so that it can be put
    // back after the job.
    const ReportSection summary = reportSections().summary;
    // Starts at -1, so the 0 expected later also proves that the replaced section ran.
    int pressesDuringJob = -1;
    reportSections().summary = [&](ReportDocument& doc, AnalysisState& s) {
        summary(doc, s);
        // Posted, not sent, so the key waits in the queue, and Qt takes ownership of the event.
        // The yield that follows would deliver it at once if it let input through.
        QCoreApplication::postEvent(
            w->ParameterIDBox,
            new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a")));
        reportPorts().yieldWithoutInput();
        pressesDuringJob = counter.presses;
    };
    ASSERT_TRUE(w->RunCommand(QStringLiteral("PrintAnalysisResults")));
    // Put back before any expectation, since the replacement refers to locals of this test and
    // must not be called after it ends.
    reportSections().summary = summary;
    EXPECT_EQ(pressesDuringJob, 0);
    QApplication::processEvents();
    EXPECT_EQ(counter.presses, 1);
}

TEST_F(PrintFromMainWindowTest, PdfInAMissingFolderIsReported) {
    computeAnalysis();
    printTo(files.path() + QStringLiteral("/missing/report.pdf"));
    command("PrintAnalysisResults");
    // Exactly one message, so the failure is reported and not repeated; being fatal, it also
    // guards the [0] below.
    ASSERT_EQ(ui.messages.size(), 1u);
    // rfind from position 0 matches only at the start, so this is a prefix test; the detail after
    // the line break may vary.
    EXPECT_EQ(ui.messages[0].text.rfind("Error Printing Report\r\n", 0), 0u) << ui.messages[0].text;
    EXPECT_EQ(ui.messages[0].style, msg::OkOnly);
    EXPECT_FALSE(QFile::exists(files.path() + QStringLiteral("/missing/report.pdf")));
}

} // namespace
} // namespace vx
