// The units editor window: opening and locating its database, the area list and the four unit
// lists in step, the boxes, captions and flags, the primary unit and Return.
#include "engine/AnalysisState.h"
#include "files/core/IniFile.h"
#include "frame/core/AppPaths.h"
#include "frame/ui/WindowInstance.h"
#include "mainwindow/ui/Veltrax.h"
#include "units/ui/UnitsRevision.h"

#include "EventQueue.h"
#include "KeptAnalysis.h"
#include "KeptMainWindowOptions.h"
#include "KeyPress.h"
#include "LocalNumber.h"
#include "RecordingUi.h"
#include "TempEnvironment.h"
#include "UnitsTestSupport.h"
#include "WindowRecordingUi.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace vx {
namespace {

using test::PressKeyInFront;
using test::unitRow;

// Drives the units editor window as a user would, by clicks and keys, against a small database
// built anew for each test, and checks its widgets, its public fields and the shared analysis
// state. SetUp points the state at that database; a test then calls open(), which must come before
// the lookup helpers because they search inside window_. Messages and answers pass through the
// recording UI, where a test queues its answers before the step that asks. TearDown unloads the
// window before it restores the state.
class UnitsRevisionTest : public ::testing::Test {
    // First: put back after everything else has gone.
    test::KeptAnalysis keptAnalysis_;
    test::KeptMainWindowOptions keptOptions_;

protected:
    void SetUp() override {
        saved_ = state();
        path_ = test::buildDatabase(env_.root() + QStringLiteral("/units.db"), rows());
        state().UnitsDatabasePath = path_;
    }
    // The order matters: unloading may leave the window waiting for a deferred deletion, so that
    // event is delivered here, and the window is destroyed while the test's state is still in
    // place. The saved state goes back last.
    void TearDown() override {
        UnloadUnitsRevision();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state() = saved_;
    }
    // The rows cover the choice of a primary unit: DC Voltage has two units with multiplier 1
    // ("ppm" and "V"), Ratio has "PPM" alone at 1, and Scale has none at 1. The order differs from
    // the displayed one, so a list filled without sorting would show.
    static std::vector<UnitRecord> rows() {
        return {unitRow("DC Voltage", "ppm", 1, "", "parts per million"),
                unitRow("DC Voltage", "µV", 1e-6, "", "microvolt"),
                unitRow("DC Voltage", "mV", 0.001, "", "millivolt"),
                unitRow("DC Voltage", "V", 1, "", "volt"),
                unitRow("DC Voltage", "kV", 1000, "HV"),
                unitRow("Mass", "kg", 1),
                unitRow("Mass", "lb", 0.45359237, "US", "pound"),
                unitRow("Ratio", "PPM", 1),
                unitRow("Ratio", "part", 0.5),
                unitRow("Scale", "x", 2)};
    }
    // Returns null when the editor declines to load, which the tests of unusable databases rely
    // on. The wait for activation is needed because focus and key presses reach an active window.
    UnitsRevision* open() {
        window_ = LoadUnitsRevision();
        if (window_) {
            window_->show();
            window_->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(window_));
        }
        return window_;
    }
    // Finds a child by type and object name. A missing one is recorded as a failure but null is
    // still returned, so a caller that uses the result at once would crash.
    template <class T> T* get(const char* name) const {
        T* w = window_->findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // List0 holds the areas; List1 to List4 hold the units, multipliers, groups and descriptions
    // of the chosen area. The temporary byte array behind the name lives until the call has
    // returned.
    QListWidget* list(int i) const {
        return get<QListWidget>(QStringLiteral("List%1").arg(i).toLatin1().constData());
    }
    QStringList column(int i) const {
        QStringList texts;
        for (int r = 0; r < list(i)->count(); ++r) {
            texts << list(i)->item(r)->text();
        }
        return texts;
    }
    QString text(const char* box) const { return get<QLineEdit>(box)->text(); }
    // Item views take mouse events on their viewport, and visualItemRect gives its rectangle in
    // the viewport's coordinates. The row must exist, since item() returns null for one out of
    // range.
    void click(QListWidget* l, int row) {
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {},
                          l->visualItemRect(l->item(row)).center());
    }

    test::TempEnvironment env_;
    test::RecordingUi ui_;
    AnalysisState saved_;
    std::string path_;
    // Becomes null by itself when the window is deleted, so tests can check for the deletion
    // without holding a dangling pointer.
    QPointer<UnitsRevision> window_;
};

TEST_F(UnitsRevisionTest, AnAreaFillsTheFourListsRowByRow) {
    state().MeasurementArea = "Mass";
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("Update Measurement Units"));
    EXPECT_EQ(column(0), QStringList({"DC Voltage", "Mass", "Ratio", "Scale"}));
    EXPECT_EQ(list(0)->currentRow(), 1); // the analysis's area
    EXPECT_EQ(column(1), QStringList({"kg", "lb"}));
    EXPECT_EQ(column(2), QStringList({"1", test::Local(QStringLiteral("0.45359237"))}));
    EXPECT_EQ(column(3), QStringList({"", "US"}));
    EXPECT_EQ(column(4), QStringList({"", "pound"}));
    EXPECT_EQ(text("txt_PrimaryUnits"), QStringLiteral(" kg"));
    EXPECT_EQ(text("MeasAreaBox"), QStringLiteral("Mass"));
    EXPECT_EQ(text("UnitsBox"), QStringLiteral("kg"));
    EXPECT_EQ(get<QLabel>("Text1")->text(), QStringLiteral("Mass"));
    EXPECT_EQ(window_->EditTarget, "Area");
    EXPECT_TRUE(window_->UnitEdited);
    EXPECT_FALSE(window_->AreaEdited);
    EXPECT_TRUE(ui_.messages.empty());

    // Another area: group first (none before "HV"), then multiplier.
    click(list(0), 0);
    EXPECT_EQ(column(1), QStringList({"µV", "mV", "ppm", "V", "kV"}));
    EXPECT_EQ(column(2), QStringList({test::Local(QStringLiteral("1.00E-06")),
                                      test::Local(QStringLiteral("0.001")), "1", "1", "1000"}));
    EXPECT_EQ(column(4), QStringList({"microvolt", "millivolt", "parts per million", "volt", ""}));
    // Both "ppm" and "V" have multiplier 1 and "ppm" is listed first, yet "V" is the primary unit.
    EXPECT_EQ(text("txt_PrimaryUnits"), QStringLiteral(" V"));

    // A click in List2 selects that row in every list and fills the boxes from it.
    click(list(2), 3);
    // Rows count from 0, so row 3 is the fourth of the five units, "V".
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(list(i)->currentRow(), 3) << i;
    }
    EXPECT_EQ(window_->CurrentUnitRow, 3);
    EXPECT_EQ(text("UnitsBox"), QStringLiteral("V"));
    EXPECT_EQ(text("MultipliersBox"), QStringLiteral("1"));
    EXPECT_EQ(text("txt_Description"), QStringLiteral("volt"));
    EXPECT_EQ(window_->EditTarget, "Units");
    // The expected index is looked up in the database, because a row's place in the sorted list
    // says nothing about its stored index.
    EXPECT_EQ(window_->PositionedUnitsIndex,
              GetUnitsIndex(path_, GetAreaIndex(path_, "DC Voltage"), "V"));
    click(list(3), 4);
    EXPECT_EQ(list(1)->currentRow(), 4);
    EXPECT_EQ(text("UnitsBox"), QStringLiteral("kV"));
    EXPECT_EQ(text("txt_UnitsGroup"), QStringLiteral("HV"));
}

TEST_F(UnitsRevisionTest, AnAreaWithoutUnitsSaysSo) {
    // Adds an area row with no unit rows. The list is in alphabetical order, so "Empty" lands at
    // row 1, between "DC Voltage" and "Mass".
    test::RawDatabase(QString::fromStdString(path_))
        .exec(QStringLiteral("INSERT INTO Areas ([Measurement Area]) VALUES ('Empty')"));
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(list(0)->currentRow(), 0);
    click(list(0), 1); // "Empty"
    // Fatal, because the next lines index the first message.
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].text, "No units found");
    EXPECT_EQ(ui_.messages[0].title, "Empty Record Set");
    EXPECT_EQ(ui_.messages[0].style, msg::Information);
    EXPECT_EQ(list(1)->count(), 0);
    EXPECT_TRUE(list(1)->isEnabled());
    EXPECT_EQ(text("txt_PrimaryUnits"), QStringLiteral(" V")); // kept
}

TEST_F(UnitsRevisionTest, TypingAnAreaNameSwitchesTheCommandCaptions) {
    ASSERT_NE(open(), nullptr);
    auto* area = get<QLineEdit>("MeasAreaBox");
    area->setFocus();
    QTest::keyClicks(area, "Current");
    EXPECT_TRUE(window_->AreaEdited);
    EXPECT_EQ(get<QAction>("mnu_Add")->text(), QStringLiteral("&Add Measurement Area"));
    EXPECT_EQ(get<QAction>("mnu_Update")->text(), QStringLiteral("&Update Measurement Area"));
    EXPECT_EQ(get<QAction>("mnu_Delete")->text(), QStringLiteral("&Delete Measurement Area"));
    EXPECT_EQ(window_->EditTarget, "Area");
    // A unit box keeps the area captions while the area edit is pending.
    get<QLineEdit>("UnitsBox")->setFocus();
    EXPECT_EQ(get<QAction>("mnu_Add")->text(), QStringLiteral("&Add Measurement Area"));
    // The Delete caption follows the focused box at once, as EditTarget does, while the pending
    // area edit holds the Add caption.
    EXPECT_EQ(get<QAction>("mnu_Delete")->text(), QStringLiteral("&Delete Unit"));
    EXPECT_EQ(window_->EditTarget, "Units");
}

// A box focused by a click is selected whole, so a typed multiplier replaces the shown one
// rather than being inserted where the click put the cursor ("1E-06" becoming "1E-0650").
TEST_F(UnitsRevisionTest, AClickedBoxIsSelectedWhole) {
    ASSERT_NE(open(), nullptr);
    for (const char* name : {"MultipliersBox", "MeasAreaBox"}) {
        auto* box = get<QLineEdit>(name);
        ASSERT_FALSE(box->text().isEmpty()) << name;
        // Focus is moved elsewhere first, so that the click below is what brings it to the box
        // under test.
        get<QLineEdit>("txt_Description")->setFocus(Qt::TabFocusReason);
        // Four pixels from the right edge the click would put the cursor near the end of the box,
        // where unselected text would be added to instead of replaced.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 4, box->height() / 2));
        test::RunQueuedEvents(); // the selection the click queued
        ASSERT_TRUE(box->hasFocus()) << name;
        EXPECT_EQ(box->selectedText(), box->text()) << name;
    }
    // The last pass of the loop left this box focused with its text selected, so the typed word
    // replaces "DC Voltage" without any clearing.
    QTest::keyClicks(get<QLineEdit>("MeasAreaBox"), QStringLiteral("Current"));
    EXPECT_EQ(text("MeasAreaBox"), QStringLiteral("Current"));
}

// Each text box takes what its field of the database holds and no more, and Backspace works at
// the limit; a longer paste is cut to what fits.
TEST_F(UnitsRevisionTest, EachBoxTakesWhatItsFieldHolds) {
    ASSERT_NE(open(), nullptr);
    const std::pair<const char*, int> boxes[] = {
        {"MeasAreaBox", 120},   {"txt_PrimaryUnits", 80}, {"UnitsBox", 80},
        {"txt_UnitsGroup", 10}, {"txt_Description", 255},
    };
    for (const auto& [name, width] : boxes) {
        auto* box = get<QLineEdit>(name);
        box->setFocus();
        box->clear();
        // Three keys more than the field holds: for the group box 13 are typed and 10 stay.
        QTest::keyClicks(box, QString(width + 3, QLatin1Char('u')));
        EXPECT_EQ(box->text().size(), width) << name;
        QTest::keyClick(box, Qt::Key_Backspace);
        EXPECT_EQ(box->text().size(), width - 1) << name;
        // 300 characters exceed the widest field, 255, so the paste has to be cut in each box.
        QApplication::clipboard()->setText(QString(300, QLatin1Char('p')));
        // The box still holds one character less than its limit; without the selection the paste
        // could add just one "p".
        box->selectAll();
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(box->text(), QString(width, QLatin1Char('p'))) << name;
    }
}

TEST_F(UnitsRevisionTest, MultiplierTextAndPrimaryUnit) {
    // The table straddles the limits of the plain form. 0.00001 and 100000 are still inside it,
    // while 1e-6 and 100000.5 just outside take an exponent with two decimals. So does -1, being
    // below the lower limit, but 0 shows as "0".
    const std::pair<double, const char*> shown[] = {
        {0, "0"},           {0.00001, "1E-05"},     {100000, "100000"},
        {1e-6, "1.00E-06"}, {100000.5, "1.00E+05"}, {-1, "-1.00E+00"},
        {0.5, "0.5"}};
    for (const auto& [m, t] : shown) {
        EXPECT_EQ(UnitsRevision::MultiplierText(m), test::Local(t)) << m;
    }
    ASSERT_NE(open(), nullptr);
    // Row by row: "V" is preferred to "ppm" though both are 1, "kg" is the one unit at 1, "PPM" is
    // taken when no other unit has 1, and Scale, whose unit is 2, leaves a single blank.
    const std::pair<int, const char*> primary[] = {{0, " V"}, {1, " kg"}, {2, " PPM"}, {3, " "}};
    for (const auto& [row, unit] : primary) {
        list(0)->setCurrentRow(row);
        EXPECT_EQ(text("txt_PrimaryUnits"), QString::fromUtf8(unit)) << row;
    }
}

// "&Return" and the "&Run" menu share Alt+R: a press highlights the next of them and returns
// from nothing; Enter runs Return. "&Database" holds Alt+D alone and opens at once.
TEST_F(UnitsRevisionTest, AltRHighlightsReturnAndRunInTurn) {
    ASSERT_NE(open(), nullptr);
    auto* bar = window_->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    auto* returnItem = get<QAction>("mnu_Return");
    auto* run = get<QMenu>("mnu_Run");
    // The second round shows that the highlight wraps from Run back to Return.
    for (int round = 0; round < 2; ++round) {
        PressKeyInFront(Qt::Key_R);
        // Had the key press run Return instead of highlighting it, the window could be gone and
        // the next lines would use a null pointer.
        ASSERT_FALSE(window_.isNull());
        EXPECT_TRUE(window_->isVisible());
        EXPECT_EQ(bar->activeAction(), returnItem) << round;
        PressKeyInFront(Qt::Key_R);
        EXPECT_EQ(QApplication::activePopupWidget(), run) << round;
    }
    PressKeyInFront(Qt::Key_Escape, Qt::NoModifier);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(bar->activeAction(), nullptr);
    EXPECT_TRUE(window_->isVisible());

    PressKeyInFront(Qt::Key_D);
    EXPECT_EQ(QApplication::activePopupWidget(), get<QMenu>("mnu_Database"));
    PressKeyInFront(Qt::Key_Escape, Qt::NoModifier);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

    // Cleared first, so that finding it set afterwards proves that Return ran.
    state().OperationFailed = false;
    PressKeyInFront(Qt::Key_R);
    PressKeyInFront(Qt::Key_Return, Qt::NoModifier);
    EXPECT_TRUE(state().OperationFailed); // Return ran: nothing was edited
    EXPECT_EQ(WindowInstance<UnitsRevision>(), nullptr);
}

TEST_F(UnitsRevisionTest, TheCloseBoxActsAsReturn) {
    ASSERT_NE(open(), nullptr);
    state().OperationFailed = false;
    window_->close();
    EXPECT_TRUE(state().OperationFailed); // nothing was edited
    // The instance is given up as soon as the window closes, while the object itself lasts until
    // its deferred deletion is delivered below.
    EXPECT_EQ(WindowInstance<UnitsRevision>(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window_.isNull());
}

TEST_F(UnitsRevisionTest, AMissingOrRefusedDatabaseIsLocatedOrTheWindowIsNotShown) {
    // The settings name a file that is not there; Cancel at the question: no window.
    const std::string gone = env_.root().toStdString() + "/gone.db";
    IniFile(SettingsFilePath()).writeString("Home Location", "Units Database", gone);
    // Queued before open(), because the question is asked while the window loads.
    ui_.answer(msg::Cancel);
    EXPECT_EQ(open(), nullptr);
    EXPECT_EQ(ui_.titles(), std::vector<std::string>{"Database Unavailable"});
    EXPECT_EQ(ui_.messages[0].text, "Unable to find " + gone + ".\r\nPlease locate the database.");
    EXPECT_EQ(WindowInstance<UnitsRevision>(), nullptr);

    // A text file: its message, then the question; the located file is shown.
    const QString textFile = env_.root() + QStringLiteral("/text.db");
    QFile f(textFile);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("text\r\n");
    // Closed so that the text is on disk before the editor tries the file.
    f.close();
    // This file exists but is no database, so the question changes from "Unable to find" to
    // "Unable to use" and follows a message about the failed opening.
    IniFile(SettingsFilePath())
        .writeString("Home Location", "Units Database", textFile.toStdString());
    // Starts the count afresh, so that the indexes below refer to this second attempt.
    ui_.messages.clear();
    ui_.answer(msg::Ok);
    ui_.chooseFile(path_);
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(ui_.titles(),
              (std::vector<std::string>{"Failure Opening Database", "Database Unavailable"}));
    EXPECT_EQ(ui_.messages[1].text,
              "Unable to use " + textFile.toStdString() + ".\r\nPlease locate the database.");
    // The file located by the user replaces the one from the settings in the state.
    EXPECT_EQ(state().UnitsDatabasePath, path_);
    EXPECT_EQ(column(0).size(), 4);
}

TEST_F(UnitsRevisionTest, ADamagedOrLockedDatabaseIsCalledSoAndNeverCalledMissing) {
    // Cut short: called damaged, then asked for another file without being called missing.
    const QString cut = env_.root() + QStringLiteral("/cut.db");
    QFile whole(QString::fromStdString(path_));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    // Keeps the start of the file, where SQLite's header stands, and drops the rest, so it still
    // looks like a database, unlike the text file of the test before.
    const QByteArray cutBytes = whole.readAll().left(4096);
    whole.close();
    QFile f(cut);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(cutBytes);
    f.close();
    IniFile(SettingsFilePath()).writeString("Home Location", "Units Database", cut.toStdString());
    ui_.answer(msg::Cancel);
    EXPECT_EQ(open(), nullptr);
    ASSERT_EQ(ui_.messages.size(), 2u);
    EXPECT_EQ(ui_.messages[0].text,
              cut.toStdString() + "\r\nis damaged and cannot be read as a units database.");
    EXPECT_EQ(ui_.messages[1].text,
              "Unable to use " + cut.toStdString() + ".\r\nPlease locate the database.");
    EXPECT_EQ(ui_.messages[1].title, "Database Unavailable");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Compares the bytes to show that the failed opening wrote nothing into the damaged file.
    EXPECT_EQ(f.readAll(), cutBytes);
    f.close();

    // Locked by another connection: called in use, and nothing is asked; the file unchanged.
    IniFile(SettingsFilePath()).writeString("Home Location", "Units Database", path_);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    // Read before the lock is taken, as the reference for the comparison once it is released.
    const QByteArray before = whole.readAll();
    whole.close();
    ui_.messages.clear();
    {
        test::RawDatabase holder(QString::fromStdString(path_));
        // An exclusive transaction keeps other connections from reading the database. It changes
        // nothing and is rolled back, so the file must stay byte for byte the same.
        holder.exec(QStringLiteral("BEGIN EXCLUSIVE"));
        EXPECT_EQ(open(), nullptr);
        holder.exec(QStringLiteral("ROLLBACK"));
    }
    // One message and no question: no answer was queued for this attempt, since another file is
    // not what the user needs.
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].text, path_ + "\r\nis in use by another program. Please try again "
                                            "when that program has finished with it.");
    EXPECT_EQ(ui_.messages[0].title, "Failure Opening Database");
    EXPECT_EQ(WindowInstance<UnitsRevision>(), nullptr);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    EXPECT_EQ(whole.readAll(), before);
    whole.close();
    // Released: the editor opens on it.
    ui_.messages.clear();
    ASSERT_NE(open(), nullptr);
    EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(UnitsRevisionTest, OpensThroughTheMainWindowsMeasurementUnitsCommand) {
    test::WindowRecordingUi ui;
    ui.qt().registerWindow(
        "UnitsRevision", [] { ShowUnitsRevision(); }, [] { UnloadUnitsRevision(); });
    Veltrax* main = VeltraxInstance();
    // Comes after the registration, so that the command's enabled state is worked out with the
    // editor's window known.
    main->UpdateCommandStates();
    auto* command = main->findChild<QAction*>(QStringLiteral("mnu_Units"));
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->text(), QStringLiteral("Measurement &Units"));
    EXPECT_TRUE(command->isEnabled());
    QStringList seen;
    QTimer poll;
    // trigger() below blocks while the editor is open, so the timer does the test's work from
    // inside the editor's own event loop.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        UnitsRevision* w = WindowInstance<UnitsRevision>();
        // Until the editor exists, is visible and is the active modal window, a tick does nothing
        // and the next one tries again.
        if (w && w->isVisible() && QApplication::activeModalWidget() == w) {
            // Stopped before Return closes the window, so that no later tick reads the list a
            // second time.
            poll.stop();
            auto* areas = w->findChild<QListWidget*>(QStringLiteral("List0"));
            for (int r = 0; r < areas->count(); ++r) {
                seen << areas->item(r)->text();
            }
            w->mnu_Return_Click();
        }
    });
    poll.start(10);
    command->trigger(); // returns once the editor has closed
    // If the editor never opened, the list stays empty and this comparison fails.
    EXPECT_EQ(seen, QStringList({"DC Voltage", "Mass", "Ratio", "Scale"}));
    EXPECT_EQ(WindowInstance<UnitsRevision>(), nullptr);
}

} // namespace
} // namespace vx
