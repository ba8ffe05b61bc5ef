// Context help: the topic of each window, the risk plot's topic by its variable, the F1 test,
// the closing at exit, and the help viewer with the pages shipped with the program, usable over
// the modal windows of the program.
#include "HelpViewerUse.h"
#include "KeptAnalysis.h"
#include "ModalMessageUi.h"
#include "RecordingUi.h"
#include "engine/AnalysisState.h"
#include "frame/plain/HelpContexts.h"
#include "frame/ui/HelpWindow.h"
#include "frame/ui/QtUiService.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <memory>

namespace vx {
namespace {

using test::HelpRecord;

TEST(HelpContexts, TopicsOfWindowsAndOfTheRiskPlot) {
    const std::pair<const char*, int> windows[] = {{"Veltrax", 1030},
                                                   {"BaselineAnalysis", 1015},
                                                   {"EqRatio", 1062},
                                                   {"MTEError", 20},
                                                   {"PrintOpt", 1066},
                                                   {"FAFORM", 1063},
                                                   {"OffsetCalc", 1094},
                                                   {"PrintDialog", 1038},
                                                   {"ColorScheme", 1018},
                                                   {"ObservedPctWorksheet", 17},
                                                   {"GuardbandAnalysis", 1092},
                                                   {"BiasCalcOption", 1002},
                                                   {"ReliabilityModelCoefficients", 1073},
                                                   {"CorrelationList", 1007},
                                                   {"DataEntryWorksheet", 1093},
                                                   {"form_RunExternal", 1053},
                                                   {"UnitsRevision", 21},
                                                   {"SplashForm", 0},
                                                   {"AboutBox", 0},
                                                   {"colorscheme", 0}};
    for (const auto& [window, context] : windows) {
        EXPECT_EQ(WindowHelpContext(window), context) << window;
    }
    const std::pair<const char*, int> variables[] = {{"Guardbands", 1090}, {"kFactors", 1090},
                                                     {"SUPctInTol", 27},   {"MTEPctInTol", 27},
                                                     {"Veltrax", 44},      {"", 0},
                                                     {"kfactors", 0},      {"Ratio", 0}};
    for (const auto& [variable, context] : variables) {
        EXPECT_EQ(GuardPlotHelpContext(variable), context) << variable;
    }
    EXPECT_EQ(HelpFilePathFor("/home/ann/Veltrax/"), "/home/ann/Veltrax/Help/morvane.hlp");
    EXPECT_EQ(HelpFilePathFor("/home/ann/Veltrax"), "/home/ann/Veltrax/Help/morvane.hlp");
    EXPECT_EQ(HelpFilePathFor("/data//"), "/data//Help/morvane.hlp") << "one '/' only";
}

TEST(HelpContexts, CommandsReachTheHelpOfTheHelpFile) {
    const test::KeptAnalysis kept; // the help file's path set here
    test::RecordingUi ui;
    state().HelpFilePath = "/home/ann/Veltrax/Help/morvane.hlp";
    const std::string file = state().HelpFilePath;

    ShowWindowHelp("ColorScheme");
    ShowHelpContents();
    ShowHelpOnHelp();
    // F1 alone opens the contents; with Shift, Ctrl or Alt, or another key, nothing.
    EXPECT_TRUE(HelpKeyDown(112, 0));
    EXPECT_FALSE(HelpKeyDown(112, 1));
    EXPECT_FALSE(HelpKeyDown(112, 2));
    EXPECT_FALSE(HelpKeyDown(112, 4));
    EXPECT_FALSE(HelpKeyDown(113, 0));
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QKeyEvent ctrlF1(QEvent::KeyPress, Qt::Key_F1, Qt::ControlModifier);
    QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    EXPECT_TRUE(HelpKeyPressed(&f1));
    EXPECT_FALSE(HelpKeyPressed(&ctrlF1));
    EXPECT_FALSE(HelpKeyPressed(&f2));
    // Exit closes both, opened or not.
    CloseHelp();

    const std::vector<HelpRecord> expected{
        {file, help::ShowTopic, 1018},    {file, help::Contents, 0}, {file, help::HelpOnHelp, 0},
        {file, help::Contents, 0},        {file, help::Contents, 0}, {file, help::Close, 0},
        {"usinghelp.hlp", help::Close, 0}};
    EXPECT_EQ(ui.helpCalls, expected);
}

TEST(HelpViewer, EveryTopicHasARealPageAndTheContentsLinksResolve) {
    std::vector<int> contexts{1030, 1015, 1062, 20,   1066, 1063, 1094, 1038, 1018, 17,
                              1092, 1002, 1073, 1007, 1093, 1053, 21,   1090, 27,   44};
    for (int context : contexts) {
        const QUrl page = HelpTopicPage(context);
        ASSERT_FALSE(page.isEmpty()) << context;
        QFile file(QLatin1Char(':') + page.path());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << context;
        QTextDocument doc;
        doc.setHtml(QString::fromUtf8(file.readAll()));
        EXPECT_FALSE(doc.metaInformation(QTextDocument::DocumentTitle).isEmpty()) << context;
        EXPECT_GT(doc.toPlainText().size(), 200) << context;
    }
    EXPECT_TRUE(HelpTopicPage(9999).isEmpty());
    EXPECT_TRUE(HelpTopicPage(0).isEmpty());

    QFile contents(QStringLiteral(":/frame/help/contents.html"));
    ASSERT_TRUE(contents.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(contents.readAll());
    QRegularExpression link(QStringLiteral("href=\"([^\"]+)\""));
    int links = 0;
    for (auto it = link.globalMatch(html); it.hasNext(); ++links) {
        const QString target = it.next().captured(1);
        EXPECT_TRUE(QFile::exists(QStringLiteral(":/frame/help/") + target))
            << target.toStdString();
    }
    EXPECT_GE(links, int(contexts.size()));
}

TEST(HelpViewer, OpensAtTheContextAndClosesPerHelpFile) {
    const test::KeptAnalysis kept; // the help file's path set here
    QtUiService service;
    UiService* previous = setUi(&service);
    const std::string file = "/tmp/Veltrax/Help/morvane.hlp";

    ui().showHelp(file, help::ShowTopic, 1018);
    HelpWindow* viewer = HelpViewer(file);
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(viewer->currentPage(), HelpTopicPage(1018));
    EXPECT_TRUE(viewer->windowTitle().startsWith(QStringLiteral("Screen Appearance Options")));
    auto* browser = viewer->findChild<QTextBrowser*>(QStringLiteral("txt_Topic"));
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(browser->toPlainText().contains(QStringLiteral("Set as Default")));

    // The same viewer moves to the contents, and reports a topic it does not have.
    ui().showHelp(file, help::Contents, 0);
    EXPECT_EQ(HelpViewer(file), viewer);
    EXPECT_TRUE(viewer->currentPage().toString().endsWith(QStringLiteral("contents.html")));
    EXPECT_EQ(viewer->windowTitle(), QStringLiteral("Veltrax Help")) << "not named twice";
    ui().showHelp(file, help::ShowTopic, 4242);
    EXPECT_TRUE(browser->toPlainText().contains(QStringLiteral("4242")));

    // How to use help opens in a viewer of its own; exit closes both.
    ui().showHelp(file, help::HelpOnHelp, 0);
    HelpWindow* helpOnHelp = HelpViewer(kHelpOnHelpFile);
    ASSERT_NE(helpOnHelp, nullptr);
    EXPECT_NE(helpOnHelp, viewer);
    EXPECT_TRUE(helpOnHelp->currentPage().toString().endsWith(QStringLiteral("usinghelp.html")));
    state().HelpFilePath = file;
    CloseHelp();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(HelpViewer(file), nullptr);
    EXPECT_EQ(HelpViewer(kHelpOnHelpFile), nullptr);
    CloseHelp(); // nothing open: nothing happens
    setUi(previous);
}

// A modal window with a box being typed in, shown as the program shows its worksheets.
struct ModalWindow {
    ModalWindow() {
        window->setModal(true);
        box->setText(QStringLiteral("12.5"));
        window->show();
        (void)QTest::qWaitForWindowExposed(window.get());
        test::BackTo(window.get());
        box->setFocus();
        box->setCursorPosition(2);
    }
    // The window open, modal and active again with its box, text and cursor as they were.
    void expectAsItWas(const char* where) {
        EXPECT_TRUE(window->isVisible()) << where;
        EXPECT_EQ(QApplication::activeModalWidget(), window.get()) << where;
        test::BackTo(window.get());
        EXPECT_EQ(QApplication::focusWidget(), box) << where;
        EXPECT_EQ(box->text(), QStringLiteral("12.5")) << where;
        EXPECT_EQ(box->cursorPosition(), 2) << where;
    }
    std::unique_ptr<QDialog> window = std::make_unique<QDialog>();
    QLineEdit* box = new QLineEdit(window.get());
};

// The viewer is never held by a modal window: one open when help is asked for, or one opened
// later over the viewer; the window it was asked from stays open as it was, and the viewer
// outlives it.
TEST(HelpViewer, IsUsableOverTheModalWindowsAndOutlivesThem) {
    QtUiService service;
    UiService* previous = setUi(&service);
    const std::string file = "/tmp/Veltrax/Help/morvane.hlp";
    {
        ModalWindow worksheet;
        ui().showHelp(file, help::ShowTopic, 20);
        test::UseAndCloseHelpViewer(file, "help asked for in a modal window");
        worksheet.expectAsItWas("after help asked for in it");
    }
    ui().showHelp(file, help::Contents, 0);
    QPointer<HelpWindow> viewer = HelpViewer(file);
    {
        ModalWindow later; // opened over the viewer
        test::BackTo(later.window.get());
        ui().showHelp(file, help::ShowTopic, 1094); // the same viewer, a topic of the window
        EXPECT_EQ(HelpViewer(file), viewer.data());
    }
    // The window that owned the viewer is gone; the viewer stays, and a modal window opened
    // next holds it no more than the one before.
    ASSERT_FALSE(viewer.isNull());
    EXPECT_TRUE(viewer->isVisible());
    {
        ModalWindow next;
        test::UseAndCloseHelpViewer(file, "a modal window opened while the viewer is open", true);
        next.expectAsItWas("after the viewer opened before it closed");
    }
    setUi(previous);
}

} // namespace
} // namespace vx
