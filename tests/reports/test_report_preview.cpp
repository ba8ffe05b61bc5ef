// The report pages painted to PDF and read back with pdftotext, and the report preview window:
// its menus, copy, close and the fresh window of the next job.
#include "engine/AnalysisState.h"
#include "frame/ui/WindowInstance.h"
#include "frame/ui/form_RunExternal.h"
#include "reports/ui/Print_SS.h"
#include "reports/ui/ReportPainter.h"

#include "KeptAnalysis.h"
#include "TempEnvironment.h"
#include "WindowRecordingUi.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QFrame>
#include <QGraphicsView>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPicture>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

namespace vx {
namespace {

// Two pages as the summary report heads them, with a table on the first.
void WriteTwoPages(ReportDocument& doc) {
    doc.SetHdrFontSize(9);
    doc.SetHdrFontBold(true);
    doc.StartDoc();
    doc.SetFooter("|- %d -|");
    doc.SetHeader("Measurement Decision Risk Analysis||Summary Report");
    doc.SetFontSize(18);
    doc.SetFontBold(true);
    doc.Text("Risk Analysis Report");
    doc.SetFontSize(10);
    doc.Text("\n");
    doc.SetFontBold(false);
    doc.SetIndentLeft(360);
    doc.AddTable("<5200|<3600;Parameter:|DC Volts;Qualifier 1:|10 V;");
    doc.NewPage();
    doc.Text("Second page\n");
    doc.EndDoc();
}

// The text of each page of a PDF file as pdftotext reads it: in -layout mode (columns kept) or
// in -raw mode (the texts in the order written, every gap between words one blank).
QStringList PdfPages(const QString& path, const char* mode = "-layout") {
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QLatin1String(mode), path, QStringLiteral("-")});
    if (!process.waitForFinished(20000) || process.exitCode() != 0) {
        return {};
    }
    QStringList pages = QString::fromUtf8(process.readAllStandardOutput()).split(QChar('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) {
        pages.removeLast();
    }
    return pages;
}

struct PdfWord {
    double xMin = 0;
    double yMin = 0;
    double xMax = 0;
    QString text;
};

// The words of one page (1-based) with their boxes in points, as pdftotext -bbox gives them.
std::vector<PdfWord> PdfWords(const QString& path, int page) {
    QProcess process;
    const QString number = QString::number(page);
    process.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-bbox"), QStringLiteral("-f"), number, QStringLiteral("-l"),
                   number, path, QStringLiteral("-")});
    std::vector<PdfWord> words;
    if (!process.waitForFinished(20000)) {
        return words;
    }
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="[\d.]+">([^<]*)</word>)re"));
    auto it = word.globalMatch(QString::fromUtf8(process.readAllStandardOutput()));
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        words.push_back({m.captured(1).toDouble(), m.captured(2).toDouble(),
                         m.captured(3).toDouble(), m.captured(4)});
    }
    return words;
}

QString LineWith(const QString& page, const QString& text) {
    for (const QString& line : page.split(QChar('\n'))) {
        if (line.contains(text)) {
            return line;
        }
    }
    return {};
}

TEST(ReportPdf, TwoPagesWithHeadersFootersAndTableColumns) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    }
    test::TempEnvironment env;
    ReportDocument doc(ReportTextMeasurer());
    doc.SetMargins(1260, 1080, 1080, 770);
    WriteTwoPages(doc);
    ASSERT_EQ(doc.Pages().size(), 2u);
    const QString path = env.root() + QStringLiteral("/report.pdf");
    QString error;
    ASSERT_TRUE(WriteReportPdf(doc, path, &error)) << error.toStdString();

    const QStringList pages = PdfPages(path);
    const QStringList rawPages = PdfPages(path, "-raw");
    ASSERT_EQ(pages.size(), 2);
    ASSERT_EQ(rawPages.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const QString header = LineWith(pages[i], QStringLiteral("Measurement Decision"));
        const qsizetype left = header.indexOf(QStringLiteral("Measurement Decision Risk Analysis"));
        const qsizetype right = header.indexOf(QStringLiteral("Summary Report"));
        ASSERT_GE(left, 0) << pages[i].toStdString();
        ASSERT_GT(right, 0) << pages[i].toStdString();
        EXPECT_LT(left, 3) << header.toStdString();
        EXPECT_GT(right, left + 40) << header.toStdString();
        // The footer's blanks are narrower than a layout column, so -layout closes them up;
        // -raw keeps them, and the words' boxes show the number centred between the margins
        // (63 and 558 points) below the bottom margin (753.5 points).
        const QString number = QStringLiteral("- %1 -").arg(i + 1);
        EXPECT_FALSE(LineWith(rawPages[i], number).isEmpty()) << rawPages[i].toStdString();
        const std::vector<PdfWord> words = PdfWords(path, i + 1);
        ASSERT_GE(words.size(), 3u);
        const PdfWord& open = words[words.size() - 3];
        const PdfWord& close = words.back();
        EXPECT_EQ(open.text + words[words.size() - 2].text + close.text,
                  QStringLiteral("-%1-").arg(i + 1));
        EXPECT_NEAR((open.xMin + close.xMax) / 2, (63 + 558) / 2.0, 1);
        EXPECT_GT(open.yMin, 753.5);
        int headerWords = 0;
        for (const PdfWord& w : words) {
            if (w.text == QStringLiteral("Measurement")) {
                EXPECT_NEAR(w.xMin, 63, 1); // at the left margin
                ++headerWords;
            } else if (w.text == QStringLiteral("Report") && w.yMin < 54) {
                EXPECT_NEAR(w.xMax, 558, 1); // the header's right part ends at the right margin
                ++headerWords;
            }
        }
        EXPECT_EQ(headerWords, 2);
    }
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Risk Analysis Report")));
    const QString row1 = LineWith(pages[0], QStringLiteral("Parameter:"));
    const QString row2 = LineWith(pages[0], QStringLiteral("Qualifier 1:"));
    ASSERT_TRUE(row1.contains(QStringLiteral("DC Volts"))) << pages[0].toStdString();
    ASSERT_TRUE(row2.contains(QStringLiteral("10 V"))) << pages[0].toStdString();
    EXPECT_EQ(row1.indexOf(QStringLiteral("Parameter:")),
              row2.indexOf(QStringLiteral("Qualifier")));
    EXPECT_EQ(row1.indexOf(QStringLiteral("DC Volts")), row2.indexOf(QStringLiteral("10 V")));
    EXPECT_GT(row1.indexOf(QStringLiteral("DC Volts")),
              row1.indexOf(QStringLiteral("Parameter:")) + 20);
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Second page")));
}

// A plot picture on a page recorded for the preview and replayed at a screen's size keeps its
// thin lines: a 300-dot picture with a two-dot line, replayed at 69 dots an inch, shows the line
// wherever it lies (a plain reduction samples about every fourth dot and misses some).
double DarkestAtLine(int lineX) {
    QImage plot(3000, 600, QImage::Format_RGB32); // 10 by 2 inches at 300 dots an inch
    plot.fill(Qt::white);
    for (int y = 0; y < plot.height(); ++y) {
        plot.setPixel(lineX, y, qRgb(0, 0, 0));
        plot.setPixel(lineX + 1, y, qRgb(0, 0, 0));
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    plot.save(&buffer, "PNG");
    auto picture = std::make_shared<ReportPicture>();
    picture->png.assign(png.constData(), static_cast<std::size_t>(png.size()));
    ReportPage page;
    page.width = 10 * 1440;
    page.height = 2 * 1440;
    ReportItem item;
    item.kind = ReportItem::Kind::Picture;
    item.x2 = page.width;
    item.y2 = page.height;
    item.picture = picture;
    page.items.push_back(item);

    QPicture recorded;
    {
        QPainter painter(&recorded);
        PaintReportPage(painter, page, 1200, 1200); // the preview's printer resolution
    }
    QImage screen(690, 138, QImage::Format_RGB32);
    screen.fill(Qt::white);
    {
        QPainter painter(&screen);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.scale(69.0 / 1200, 69.0 / 1200);
        painter.drawPicture(0, 0, recorded);
    }
    const int centre = static_cast<int>(lineX * 690.0 / 3000);
    int darkest = 255;
    for (int x = centre - 3; x <= centre + 3; ++x) {
        darkest = std::min(darkest, qGray(screen.pixel(x, 69)));
    }
    return darkest;
}

TEST(ReportPreviewPicture, ThinLineOfAPlotSurvivesTheReplayAtScreenSize) {
    for (int lineX = 1500; lineX < 1505; ++lineX) {
        EXPECT_LT(DarkestAtLine(lineX), 230) << "line at dot " << lineX;
    }
}

TEST(ReportPdf, MissingFolderIsAFailureWithItsReason) {
    ReportDocument doc(ReportTextMeasurer());
    WriteTwoPages(doc);
    QString error;
    EXPECT_FALSE(WriteReportPdf(doc, QStringLiteral("/nonexistent-folder/x/report.pdf"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("/nonexistent-folder/x"))) << error.toStdString();
}

class PreviewWindowTest : public ::testing::Test {
    // First: put back after everything else has gone.
    test::KeptAnalysis keptAnalysis_;

protected:
    void SetUp() override {
        // A preview window of the test's own: one an earlier test left loaded keeps the
        // document it laid out on that test's paper.
        UnloadPrint_SS();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        savedHome_ = state().HomeDirectory;
        state().HomeDirectory = (env_.root() + QStringLiteral("/home")).toStdString();
        ui_.qt().registerWindow(
            "form_RunExternal", [] { ShowRunExternal(); }, [] { UnloadRunExternal(); });
    }
    void TearDown() override {
        UnloadPrint_SS();
        UnloadRunExternal();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state().HomeDirectory = savedHome_;
    }

    // Loads the window with a two-page document and shows it (not modally).
    Print_SS* openPreview() {
        Print_SS* window = Print_SSInstance();
        WriteTwoPages(window->vs_Print());
        window->RefreshPreview();
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        return window;
    }

    test::TempEnvironment env_;
    test::WindowRecordingUi ui_;
    std::string savedHome_;
};

TEST_F(PreviewWindowTest, LoadsMaximisedWithTheMenusByName) {
    Print_SS* window = Print_SSInstance();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Print Preview"));
    EXPECT_TRUE(window->windowState() & Qt::WindowMaximized);
    EXPECT_TRUE(window->isModal());
    EXPECT_FALSE(window->isVisible()); // loaded hidden until a preview shows it
    EXPECT_EQ(window->vs_Print().MarginLeft(), 1260);
    EXPECT_EQ(window->vs_Print().MarginRight(), 1080);
    EXPECT_EQ(window->vs_Print().MarginTop(), 1080);
    EXPECT_EQ(window->vs_Print().MarginBottom(), 770);
    const char* enabled[] = {"mnu_Exit",          "mnu_Copy",          "mnu_Export",
                             "mnu_Run_Option(0)", "mnu_Run_Option(1)", "mnu_Run_Option(2)",
                             "mnu_Run_Option(4)", "mnu_RunSetups(0)",  "mnu_RunSetups(1)"};
    for (const char* name : enabled) {
        auto* action = window->findChild<QAction*>(QLatin1String(name));
        ASSERT_NE(action, nullptr) << name;
        EXPECT_TRUE(action->isEnabled()) << name;
    }
    EXPECT_TRUE(window->findChild<QAction*>(QStringLiteral("mnu_Run_Option(3)"))->isSeparator());
    EXPECT_EQ(window->findChild<QAction*>(QStringLiteral("mnu_Run_Option(4)"))->text(),
              QStringLiteral("Run &Options"));
    EXPECT_EQ(window->findChild<QAction*>(QStringLiteral("mnu_Export"))->text(),
              QStringLiteral("&Export in MS &Word Format"));
    auto* status = window->findChild<QFrame*>(QStringLiteral("pnl_Status"));
    ASSERT_NE(status, nullptr);
    EXPECT_FALSE(status->isVisibleTo(window));
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("pnl_Message"))->text(),
              QStringLiteral("Please wait while the export is in-progress."));
}

TEST_F(PreviewWindowTest, PagesTurnAndActivationCentresTheStatusPanel) {
    Print_SS* window = openPreview();
    EXPECT_EQ(window->pageCount(), 2);
    EXPECT_EQ(window->currentPage(), 1);
    window->findChild<QAction*>(QStringLiteral("mnu_NextPage"))->trigger();
    EXPECT_EQ(window->currentPage(), 2);
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("lbl_Page"))->text(),
              QStringLiteral("Page 2 of 2"));
    window->findChild<QAction*>(QStringLiteral("mnu_FirstPage"))->trigger();
    EXPECT_EQ(window->currentPage(), 1);

    window->resize(900, 700);
    window->Form_Activate();
    const QFrame* status = window->pnl_Status();
    const QRect inner = window->contentsRect();
    EXPECT_LE(std::abs(status->geometry().center().x() - inner.center().x()), 1);
    EXPECT_LE(std::abs(status->geometry().center().y() - inner.center().y()), 1);
    EXPECT_FALSE(status->isVisible());
}

// Both letters the Export caption underlines ("&Export in MS &Word Format") run it; the export's
// save dialog is cancelled (no scripted file).
TEST_F(PreviewWindowTest, AltEAndAltWBothExport) {
    Print_SS* window = openPreview();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    auto* exportAction = window->findChild<QAction*>(QStringLiteral("mnu_Export"));
    ASSERT_NE(exportAction, nullptr);
    const QSignalSpy runs(exportAction, &QAction::triggered);
    for (const Qt::Key key : {Qt::Key_E, Qt::Key_W}) {
        const qsizetype before = runs.count();
        QTest::keyClick(window, key, Qt::AltModifier);
        EXPECT_EQ(runs.count(), before + 1) << "Alt+" << char(key);
    }
}

TEST_F(PreviewWindowTest, ScrollStepsFollowTheViewSize) {
    Print_SS* window = openPreview();
    window->resize(900, 700);
    QCoreApplication::processEvents();
    window->ApplyScrollSteps();
    auto* view = window->findChild<QGraphicsView*>();
    ASSERT_NE(view, nullptr);
    const int tpp = state().TwipsPerPixelY;
    const double large = std::max(1.0, std::floor(view->viewport()->height() * double(tpp) / 5));
    EXPECT_EQ(view->verticalScrollBar()->pageStep(), std::max(1L, std::lround(large / tpp)));
    EXPECT_EQ(view->verticalScrollBar()->singleStep(), std::max(1L, std::lround(large / 10 / tpp)));
}

TEST_F(PreviewWindowTest, CopyPutsThePageShownOnTheClipboard) {
    Print_SS* window = openPreview();
    QApplication::clipboard()->clear();
    window->findChild<QAction*>(QStringLiteral("mnu_NextPage"))->trigger();
    window->findChild<QAction*>(QStringLiteral("mnu_Copy"))->trigger();
    const QImage image = QApplication::clipboard()->image();
    ASSERT_FALSE(image.isNull());
    EXPECT_NEAR(double(image.width()) / image.height(), 8.5 / 11, 0.01); // a Letter page
    // The page has dark text on white.
    bool dark = false;
    for (int y = 0; y < image.height() && !dark; y += 2) {
        for (int x = 0; x < image.width() && !dark; x += 2) {
            dark = qGray(image.pixel(x, y)) < 100;
        }
    }
    EXPECT_TRUE(dark);
}

TEST_F(PreviewWindowTest, CloseUnloadsTheExternalApplicationsWindowAndTheNextJobGetsANewWindow) {
    QPointer<Print_SS> first = openPreview();
    QPointer<form_RunExternal> external = form_RunExternalInstance();
    external->show();
    first->findChild<QAction*>(QStringLiteral("mnu_Exit"))->trigger();
    EXPECT_EQ(Print_SSIfLoaded(), nullptr);
    EXPECT_EQ(WindowInstance<form_RunExternal>(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(external.isNull());

    Print_SS* next = Print_SSInstance();
    EXPECT_TRUE(next->vs_Print().Pages().empty());

    // The close box acts as Close.
    QPointer<Print_SS> second = openPreview();
    QPointer<form_RunExternal> external2 = form_RunExternalInstance();
    external2->show();
    second->close();
    EXPECT_EQ(Print_SSIfLoaded(), nullptr);
    EXPECT_EQ(WindowInstance<form_RunExternal>(), nullptr);
}

} // namespace
} // namespace vx
