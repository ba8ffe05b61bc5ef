// Start-up through the splash window with a temporary home and configuration folder: the
// settings written, the run-wide values, the main window shown on the timer's tick, an analysis
// opened from the command line, and a failed open that leaves a new untitled analysis.
#include "KeptAnalysis.h"
#include "KeptMainWindowOptions.h"
#include "RecordingUi.h"
#include "TempEnvironment.h"
#include "engine/AnalysisState.h"
#include "files/core/AnalysisFile.h"
#include "files/core/IniFile.h"
#include "files/core/NewAnalysis.h"
#include "frame/core/AppPaths.h"
#include "frame/core/Startup.h"
#include "frame/ui/SplashForm.h"
#include "frame/ui/ToolbarImages.h"
#include "mainwindow/ui/Veltrax.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace vx {
namespace {

// The separators start-up takes from the locale the test runs in (TestLocale.h: C.UTF-8, or a
// locale VELTRAX_TEST_LOCALE names): decimal and thousands, a French narrow no-break space held
// as a blank. Nothing for a locale not listed.
std::optional<std::pair<char, char>> TestLocaleSeparators() {
    // LC_ALL may be unset, and building a std::string from a null pointer is undefined, so the
    // pointer is tested first. An unset variable becomes an empty name, which the table below does
    // not hold.
    const std::string locale = std::getenv("LC_ALL") ? std::getenv("LC_ALL") : "";
    const std::map<std::string, std::pair<char, char>> known = {
        {"C.UTF-8", {'.', ','}}, {"de_DE.UTF-8", {',', '.'}}, {"fr_FR.UTF-8", {',', ' '}}};
    const auto it = known.find(locale);
    // An unlisted locale gives nullopt rather than a guess, and the caller then skips its
    // separator checks instead of failing.
    return it == known.end() ? std::nullopt : std::optional(it->second);
}

// Runs StartVeltrax with most of its hooks replaced by fakes. Each fake that stands for a start-up
// step adds a line to order, so a test can check which steps ran and in what sequence. The
// temporary environment is a member, so it is in place before any test body touches the settings
// file.
class Startup : public ::testing::Test {
    // First: put back after everything else has gone.
    test::KeptAnalysis keptAnalysis_;
    test::KeptMainWindowOptions keptOptions_;

protected:
    // The analysis state is shared by the whole test program. It is saved and then reset to
    // defaults, so a value left by an earlier test cannot make an expectation pass by accident.
    void SetUp() override {
        saved = state();
        state() = AnalysisState{};
    }
    void TearDown() override {
        // Tests that never fire the tick end with the splash window still open, its timer running.
        // It is closed here so that the timer cannot go off during a later test.
        if (SplashForm* splash = SplashFormInstance()) {
            splash->close();
        }
        // Start-up does not own the fake window, so the fixture deletes it. The pointer is null if
        // the window was never loaded, and deleting null does nothing.
        delete main.data();
        // No event loop runs in these tests, so objects waiting for deferred deletion would stay
        // alive unless their events are delivered by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Comes last, so that anything written to the state while the windows close is overwritten
        // too.
        state() = saved;
    }

    // Starts from the default hooks and replaces those a test needs to watch or steer. The lambdas
    // hold this, so the returned hooks must not be used after the fixture has gone.
    StartupHooks hooks() {
        StartupHooks h = DefaultStartupHooks();
        // A plain window stands in for the real one, but it carries the object name "Veltrax",
        // under which the failed-open test later looks up its caption.
        h.loadMainWindow = [this] {
            order.push_back("main loaded");
            main = new QMainWindow;
            main->setObjectName(QStringLiteral("Veltrax"));
            return main.data();
        };
        // Builds its result on the state it is handed and sets both flags to true on purpose. A
        // test that finds them false afterwards has shown that start-up cleared them after the
        // read. SUMode 5 serves the same way as a marker for the saved nominal.
        h.readAnalysisFile = [this](const AnalysisState& start,
                                    const std::string& path) -> std::optional<ReadAnalysis> {
            order.push_back("open " + path);
            if (openFails) {
                // The message ends up in the recording ui member, where the failed-open test reads
                // it back.
                MsgBox("Not a valid Analysis file.", msg::Exclamation, "Open Analysis");
                return std::nullopt;
            }
            ReadAnalysis read{start, {}};
            read.analysis.SUMode = 5;
            read.analysis.DataChanged = true;
            read.analysis.OffsetsInUse = true;
            return read;
        };
        // Records the step and then runs the real NewAnalysis, so the untitled name and the
        // defaults that tests check come from the program's own code.
        h.newAnalysis = [this] {
            order.push_back("new");
            NewAnalysis(state());
        };
        // The file name is read at the moment of the call. The recorded line therefore shows that
        // the name was already settled when the link endpoint was loaded.
        h.loadLinkEndpoint = [this] { order.push_back("link " + state().AnalysisFileName); };
        h.symbolsShown = [this] { return symbolsShown; };
        // Fixed figures make the scale and size expectations independent of the screen the tests
        // run on. Heights and widths are in pixels, and start-up turns them into twips.
        h.screenMetrics = [] {
            ScreenMetrics m;
            m.fullScreenWidth = 1024;
            m.fullScreenHeight = 738;
            m.twipsPerPixelX = 15;
            m.twipsPerPixelY = 15;
            m.captionHeight = 20;
            m.frameHeight = 4;
            m.frameWidth = 4;
            m.menuHeight = 19;
            m.verticalScrollWidth = 16;
            return m;
        };
        return h;
    }

    // Has no trailing '/', unlike the stored folder in the command-line test, so paths built on it
    // need their own separator.
    QString dataHome() const { return env.dataDir() + QStringLiteral("/Veltrax"); }

    AnalysisState saved;
    test::TempEnvironment env;
    test::RecordingUi ui;
    // Becomes null by itself when the window is destroyed, so TearDown cannot delete the same
    // window twice.
    QPointer<QMainWindow> main;
    std::vector<std::string> order;
    bool openFails = false;
    bool symbolsShown = true;
};

TEST_F(Startup, FirstRunWritesTheHomeLocationAndShowsTheMainWindowOnTheTick) {
    // An empty command line means there is nothing to open, so start-up takes the new-analysis
    // path.
    StartVeltrax(QString(), hooks());
    AnalysisState& s = state();
    // A QPointer rather than a plain pointer, because the test later checks that the window has
    // really been destroyed.
    QPointer<SplashForm> splash = SplashFormInstance();
    ASSERT_FALSE(splash.isNull());

    // No settings file: the user's data folder, written back with the default units database.
    const std::string home = dataHome().toStdString();
    EXPECT_EQ(s.HomeDirectory, home);
    EXPECT_EQ(s.UnitsDatabasePath, home + "/Measurement Units.db");
    EXPECT_EQ(s.HelpFilePath, home + "/Help/morvane.hlp");
    // Reads the settings file afresh instead of relying on the state, so these checks cover what
    // was written out.
    const IniFile ini(SettingsFilePath());
    EXPECT_EQ(ini.value("Home Location", "Directory", 256), home);
    EXPECT_EQ(ini.value("Home Location", "Units Database", 256), home + "/Measurement Units.db");

    // Run-wide values.
    EXPECT_EQ(s.Pi, 3.14159265358979);
    EXPECT_DOUBLE_EQ(s.Ln10, 2.302585092994045684); // ln 10, closed form
    if (const auto seps = TestLocaleSeparators()) { // the test locale's (TestLocale.h)
        EXPECT_EQ(s.DecimalSeparator, seps->first);
        EXPECT_EQ(s.ThousandSeparator, seps->second);
    }
    // 1024 x 738 pixels at 15 twips per pixel.
    EXPECT_DOUBLE_EQ(s.ScreenScaleX, 1.25);
    // Works out as 0.9609375 * 1.25 = 1.201171875. Width and height are scaled separately, so the
    // two factors may differ.
    EXPECT_DOUBLE_EQ(s.ScreenScaleY, 738.0 / 768.0 * 15.0 / 12.0);
    EXPECT_EQ(s.TwipsPerPixelY, 15);
    // Pixels times 15 twips: 20 gives 300 here, and below 19 gives 285 and 16 gives 240.
    EXPECT_EQ(s.CaptionHeight, 300);
    EXPECT_EQ(s.MenuHeight, 285);
    EXPECT_EQ(s.VScrollWidth, 240);
    EXPECT_EQ(s.ErrorPlotReference, "SU");
    EXPECT_TRUE(s.InputsChanged);
    EXPECT_TRUE(s.EqRatioBasisFalseAccept);
    EXPECT_EQ(s.MTEPctInTolFormat, "##0.0000");
    EXPECT_EQ(s.CorrelationVariableNames[1], "SU Bias");
    EXPECT_EQ(ImageList().count(), 34);
    EXPECT_EQ(s.BaselineFalseAcceptFormat, "##0.00");
    EXPECT_EQ(s.SymbolFontName, "Symbol");
    EXPECT_TRUE(s.StartupPending);
    EXPECT_EQ(s.AnalysisFileName, "(Untitled)");
    EXPECT_TRUE(ui.messages.empty());

    // The main window is loaded hidden, then the new analysis, then the link endpoint.
    EXPECT_EQ(order, (std::vector<std::string>{"main loaded", "new", "link (Untitled)"}));
    ASSERT_FALSE(main.isNull());
    EXPECT_FALSE(main->isVisible());

    // The splash window is up with its panels; the busy pointer shows until the tick.
    EXPECT_TRUE(splash->isVisible());
    EXPECT_EQ(splash->findChild<QLabel*>(QStringLiteral("LoadingBox"))->text(),
              QStringLiteral("Loading Veltrax"));
    const QString date = splash->findChild<QLabel*>(QStringLiteral("DatePanel"))->text();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d-\\d\\d-\\d{4}$")).match(date).hasMatch())
        << date.toStdString();
    // Yesterday is accepted as well, because midnight may pass between the splash window filling
    // its panel and this check.
    EXPECT_TRUE(date == QDate::currentDate().toString(QStringLiteral("MM-dd-yyyy")) ||
                date == QDate::currentDate().addDays(-1).toString(QStringLiteral("MM-dd-yyyy")));
    const QString time = splash->findChild<QLabel*>(QStringLiteral("TimePanel"))->text();
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^\\d{1,2}:\\d\\d (AM|PM)$")).match(time).hasMatch())
        << time.toStdString();
    auto* timer = splash->findChild<QTimer*>(QStringLiteral("Timer1"));
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    // In milliseconds, so the splash window stays up for three seconds.
    EXPECT_EQ(timer->interval(), 3000);
    EXPECT_TRUE(ui.busy);

    // The tick shows the main window and unloads the splash window.
    state().OffsetsInUse = true;
    // The handler is called directly, which spares the test the three-second wait. OffsetsInUse
    // was set just before, so finding it false at the end shows that the tick clears it.
    splash->Timer1_Timer();
    // Closing only schedules the deletion. Without this call the QPointer would still be set and
    // the null check below would fail.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(splash.isNull());
    EXPECT_EQ(SplashFormInstance(), nullptr);
    EXPECT_FALSE(ui.busy);
    EXPECT_FALSE(s.OffsetsInUse);
}

TEST_F(Startup, StoredHomeFolderAndAnAnalysisNamedOnTheCommandLine) {
    // A stored home folder with a trailing '/', a units database that is not there, and
    // baseline defaults in ppm (exactly so written) and PPM.
    const QString data = env.root() + QStringLiteral("/Data/");
    // The folder is created so that the stored home location names one that exists.
    QDir().mkpath(data);
    IniFile ini(SettingsFilePath());
    ini.writeString("Home Location", "Directory", data.toStdString());
    ini.writeString("Home Location", "Units Database", "/nowhere/units.mdb");
    ini.writeString("BaselineDefaults", "FalseAcceptUnits", "ppm");
    ini.writeString("BaselineDefaults", "FalseRejectUnits", "PPM");

    // Both the leading blank and the blank inside the folder name matter: the expectations below
    // want the text back unchanged, neither trimmed nor split.
    const QString commandLine = QStringLiteral(" /tmp/Risk Files/pump test.vxa");
    StartVeltrax(commandLine, hooks());
    const AnalysisState& s = state();
    EXPECT_EQ(s.HomeDirectory, data.toStdString());
    EXPECT_EQ(s.HelpFilePath, data.toStdString() + "Help/morvane.hlp");
    // Home already ends in '/', and this path adds another, giving "/Data//Measurement Units.db".
    // The help path above adds none. The stored "/nowhere/units.mdb" is replaced, and the
    // replacement is written back to the settings.
    EXPECT_EQ(s.UnitsDatabasePath, data.toStdString() + "/Measurement Units.db");
    EXPECT_EQ(IniFile(SettingsFilePath()).value("Home Location", "Units Database", 256),
              s.UnitsDatabasePath);
    EXPECT_EQ(s.BaselineFalseAcceptUnits, "ppm");
    // The comparison is case-sensitive: "ppm" selects the format without decimals, while "PPM" on
    // the next line keeps the two-decimal one.
    EXPECT_EQ(s.BaselineFalseAcceptFormat, "##0");
    EXPECT_EQ(s.BaselineFalseRejectFormat, "##0.00");

    // The path as the shell passed it, opened once; no new analysis; the saved state taken
    // after the open.
    EXPECT_EQ(order, (std::vector<std::string>{"main loaded", "open " + commandLine.toStdString(),
                                               "link " + commandLine.toStdString()}));
    EXPECT_EQ(s.AnalysisFileName, commandLine.toStdString());
    // The fake reader returned both flags as true, so start-up must reset them after taking over
    // the analysis.
    EXPECT_FALSE(s.DataChanged);
    EXPECT_FALSE(s.OffsetsInUse);
    // This is the reader's SUMode. A copy taken before the open would hold the default instead.
    EXPECT_EQ(s.SavedNominal, 5);
    EXPECT_TRUE(SplashFormInstance()->findChild<QTimer*>(QStringLiteral("Timer1"))->isActive());
}

TEST_F(Startup, AFailedOpenLeavesANewUntitledAnalysis) {
    openFails = true;
    StartVeltrax(QStringLiteral("/tmp/broken.vxa"), hooks());
    const AnalysisState& s = state();
    ASSERT_EQ(ui.texts(), (std::vector<std::string>{"Not a valid Analysis file."}));
    // The open is tried once, and "new" follows it. The link endpoint comes last and already sees
    // the untitled name, not the broken path.
    EXPECT_EQ(order, (std::vector<std::string>{"main loaded", "open /tmp/broken.vxa", "new",
                                               "link (Untitled)"}));
    EXPECT_EQ(s.AnalysisFileName, "(Untitled)");
    EXPECT_EQ(ui.caption("Veltrax"), "Veltrax - (Untitled)");
    EXPECT_FALSE(s.DataChanged);
    EXPECT_TRUE(SplashFormInstance()->findChild<QTimer*>(QStringLiteral("Timer1"))->isActive());
}

TEST_F(Startup, MissingSymbolsGiveTheWarningAndStartUpGoesOn) {
    symbolsShown = false;
    StartVeltrax(QString(), hooks());
    // An ASSERT, because the lines below index the first message and must not run on an empty
    // list.
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].title, "Missing Font");
    EXPECT_EQ(ui.messages[0].text, "You need to install the TrueType Symbol font to report and "
                                   "view uncertainty analysis results.");
    EXPECT_EQ(ui.messages[0].style, msg::Exclamation);
    // The name is left empty, where the first-run test finds "Symbol". The warning does not stop
    // start-up, as the last recorded step shows.
    EXPECT_EQ(state().SymbolFontName, "");
    EXPECT_EQ(order.back(), "link (Untitled)");
}

// The program's own main window and analysis file reader.
class StartupWithMainWindow : public ::testing::Test {
    // First: put back after everything else has gone.
    test::KeptAnalysis keptAnalysis_;
    test::KeptMainWindowOptions keptOptions_;

protected:
    void SetUp() override {
        saved = state();
        state() = AnalysisState{};
    }
    void TearDown() override {
        if (SplashForm* splash = SplashFormInstance()) {
            splash->close();
        }
        // The main window the start-up loaded goes with the test: a later test's own window
        // named "Veltrax" is the one the program's routines find.
        delete VeltraxIfLoaded();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state() = saved;
    }
    StartupHooks hooks() {
        // The reader and new-analysis hooks keep their defaults here, so files go through the
        // program's own code. Only the window loader and the link endpoint are replaced.
        StartupHooks h = DefaultStartupHooks();
        h.loadMainWindow = [] { return static_cast<QWidget*>(VeltraxInstance()); };
        h.loadLinkEndpoint = [] {};
        return h;
    }

    AnalysisState saved;
    test::TempEnvironment env;
    test::RecordingUi ui;
};

TEST_F(StartupWithMainWindow, OpensTheCommandLineAnalysisAndShowsTheWindowOnTheTick) {
    const std::string path = (env.root() + QStringLiteral("/Pump Test.vxa")).toStdString();
    {
        // A separate object, not the shared state, so the values can reach the state only by way
        // of the saved file.
        AnalysisState analysis;
        analysis.SUMode = 12.5;
        analysis.SUUpperLimit = 0.25;
        analysis.SULowerLimit = -0.25;
        analysis.SUPctInTol = 95;
        SaveAnalysisFile(analysis, path);
        ASSERT_FALSE(analysis.OperationFailed);
    }
    StartVeltrax(QString::fromStdString(path), hooks());
    const AnalysisState& s = state();
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(ui.messages.empty()) << ui.texts().front();
    EXPECT_EQ(s.AnalysisFileName, path);
    EXPECT_EQ(s.SUMode, 12.5);
    EXPECT_EQ(s.SUPctInTol, 95);
    EXPECT_FALSE(s.DataChanged);
    EXPECT_EQ(s.SavedNominal, 12.5);
    Veltrax* window = VeltraxIfLoaded();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->isVisible());
    SplashFormInstance()->Timer1_Timer();
    EXPECT_TRUE(window->isVisible());
}

TEST_F(StartupWithMainWindow, AFileThatIsNoAnalysisLeavesANewUntitledOne) {
    const QString path = env.root() + QStringLiteral("/notes.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("These are not the numbers you are looking for.\r\n");
    // Closed before start-up so that the buffered text is on disk when the reader opens the file.
    file.close();
    StartVeltrax(path, hooks());
    ASSERT_EQ(ui.texts(), (std::vector<std::string>{"Not a valid Analysis file."}));
    EXPECT_EQ(state().AnalysisFileName, "(Untitled)");
    EXPECT_FALSE(state().DataChanged);
}

// Each scale is pixels over the design size of 1024 by 768, times twips per pixel over 12. For
// example, 1920 / 1024 * 12 / 12 = 1.875, and 1024 pixels at 15 twips give 1.25.
TEST(StartupValues, ScreenScaleAgainstTheDesignScreen) {
    const struct {
        int width, height;
        double twips;
        double scaleX, scaleY;
    } cases[] = {
        {1024, 768, 12, 1.0, 1.0},
        {1024, 768, 15, 1.25, 1.25},
        {1920, 1050, 12, 1.875, 1050.0 / 768.0},
        {800, 570, 12, 0.78125, 570.0 / 768.0},
    };
    for (const auto& c : cases) {
        AnalysisState s;
        ScreenMetrics m;
        m.fullScreenWidth = c.width;
        m.fullScreenHeight = c.height;
        // Both axes get the same twips value, so any difference between the two scales comes from
        // the pixel sizes alone.
        m.twipsPerPixelX = m.twipsPerPixelY = c.twips;
        SetScreenMetrics(s, m);
        EXPECT_DOUBLE_EQ(s.ScreenScaleX, c.scaleX) << c.width;
        EXPECT_DOUBLE_EQ(s.ScreenScaleY, c.scaleY) << c.height;
    }
}

} // namespace
} // namespace vx
