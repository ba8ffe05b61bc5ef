// The preferred spreadsheet and calculator: the settings keys, the questions, locating a
// program from an example file, and the calculator found along the PATH when none is set.
#include "engine/AnalysisState.h"
#include "files/core/IniFile.h"
#include "frame/core/PreferredApps.h"

#include "KeptAnalysis.h"
#include "RecordingUi.h"
#include "TempEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace vx {
namespace {

using test::RecordingUi;

// Test code compares this text for exact equality, so the two spaces after the full stop count.
const char* kSpreadsheetQuestion =
    "Unable to locate a spreadsheet application.  Do you want to set this up?";
const char* kCalculatorQuestion =
    "Unable to locate the preferred calculator.  Do you want to find this yourself?";

// Each test gets its own temporary folders, settings and recorder. SetUp puts bin_ first on PATH,
// a test queues answers and file choices in ui_, then calls the code under test and checks what
// ui_ recorded and what the settings hold.
class PreferredAppsTest : public ::testing::Test {
    // First: put back after everything else has gone.
    test::KeptAnalysis keptAnalysis_;

protected:
    void SetUp() override {
        // PATH belongs to the whole process, so the value taken here is put back in TearDown for
        // the tests that follow.
        savedPath_ = qgetenv("PATH");
        bin_ = env_.root() + QStringLiteral("/bin");
        // program() creates files in this folder, and opening a file for writing does not create a
        // missing folder.
        QDir().mkpath(bin_);
        // Only the test's own programs, and the tools the document look-up needs.
        qputenv("PATH", (bin_ + QStringLiteral(":/usr/bin:/bin")).toUtf8());
        // The flag lives in shared state, so a failure left by earlier code must not be taken for
        // a result of this test.
        state().OperationFailed = false;
    }
    void TearDown() override { qputenv("PATH", savedPath_); }

    // Creates a script with nothing but its interpreter line, so starting it would do nothing. The
    // full path comes back for comparison with the stored or started program.
    QString program(const QString& name) {
        const QString path = bin_ + QLatin1Char('/') + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
        f.close();
        // A newly written file has no execute permission. Adding the bit to the present ones keeps
        // it readable and writable.
        f.setPermissions(f.permissions() | QFile::ExeOwner);
        return path;
    }
    // Opens the settings afresh on each call, so it sees what the code under test has just
    // written. An empty result means that no path is stored.
    std::string stored(const char* section) {
        return SettingsFile().readString(section, "Path", "", 4097);
    }
    // A document whose type the desktop opens with the given program.
    QString documentOpenedBy(const QString& programPath) {
        // Builds the chain from document to program: budget.csv has the type text/csv,
        // mimeapps.list gives that type to veltrax-test-sheet.desktop, and the Exec line of that
        // entry names programPath.
        QDir().mkpath(env_.dataDir() + QStringLiteral("/applications"));
        QFile entry(env_.dataDir() + QStringLiteral("/applications/veltrax-test-sheet.desktop"));
        EXPECT_TRUE(entry.open(QIODevice::WriteOnly));
        // The path goes into Exec without quotes, so it must contain no spaces. The %f stands for
        // the opened file and must not end up in the stored path.
        entry.write("[Desktop Entry]\nType=Application\nName=Sheet\nExec=" + programPath.toUtf8() +
                    " %f\n");
        entry.close();
        QFile list(env_.configDir() + QStringLiteral("/mimeapps.list"));
        EXPECT_TRUE(list.open(QIODevice::WriteOnly));
        list.write("[Default Applications]\ntext/csv=veltrax-test-sheet.desktop\n");
        // Closing writes the buffered text to disk before any look-up reads it.
        list.close();
        const QString doc = env_.root() + QStringLiteral("/budget.csv");
        QFile d(doc);
        EXPECT_TRUE(d.open(QIODevice::WriteOnly));
        // The destructor closes this file on return, so the document is complete when the caller
        // uses its path.
        d.write("a,b\n1,2\n");
        return doc;
    }

    test::TempEnvironment env_;
    RecordingUi ui_;
    QString bin_;
    QByteArray savedPath_;
};

TEST_F(PreferredAppsTest, CalculatorFallsBackToTheFirstOneOnThePath) {
    // Both calculators lie in the same folder, so folder order cannot choose between them; kcalc
    // is expected. As bin_ comes first on PATH, an installed copy does not get in the way.
    const QString kcalc = program(QStringLiteral("kcalc"));
    program(QStringLiteral("qalculate-gtk"));
    RunCalculator();
    EXPECT_TRUE(ui_.messages.empty());
    // An assertion that stops the test is needed here, because the next lines index the list.
    ASSERT_EQ(ui_.programsStarted.size(), 1u);
    EXPECT_EQ(ui_.programsStarted[0].program, kcalc.toStdString());
    EXPECT_TRUE(ui_.programsStarted[0].arguments.empty());
    // The program is started in its own folder, not in the current one.
    EXPECT_EQ(ui_.programsStarted[0].workingFolder, bin_.toStdString());
    EXPECT_EQ(ui_.yields, 1);

    // A preferred calculator wins over the PATH.
    const QString mine = program(QStringLiteral("my calc"));
    // The name contains a space, so this also checks that the path is stored and started as one
    // piece.
    SettingsFile().writeString("Preferred Calculator", "Path", mine.toStdString());
    RunCalculator();
    ASSERT_EQ(ui_.programsStarted.size(), 2u);
    EXPECT_EQ(ui_.programsStarted[1].program, mine.toStdString());
}

TEST_F(PreferredAppsTest, MissingCalculatorIsOfferedToBeFound) {
    // The system folders are left out because the machine running the test may have a calculator
    // there. At this point bin_ is still empty.
    qputenv("PATH", bin_.toUtf8()); // no calculator anywhere
    ui_.answer(msg::No);
    RunCalculator();
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].text, kCalculatorQuestion);
    EXPECT_EQ(ui_.messages[0].title, "Missing Calculator");
    EXPECT_EQ(ui_.messages[0].style, msg::YesNo + msg::Question);
    EXPECT_TRUE(ui_.programsStarted.empty());

    // A stored calculator whose file is gone: Yes, then a program picked itself is stored.
    qputenv("PATH", (bin_ + QStringLiteral(":/usr/bin:/bin")).toUtf8());
    // The setting is not empty but names no file, and the same question is expected as when
    // nothing is set.
    SettingsFile().writeString("Preferred Calculator", "Path", "/gone/calc");
    const QString calc = program(QStringLiteral("found calc"));
    ui_.answer(msg::Yes);
    // The chosen file is itself executable, so no document type has to be set up for it.
    ui_.chooseFile(calc.toStdString());
    RunCalculator();
    // The recorder keeps adding: one message from the first half and one from this call, so the
    // new one has index 1.
    ASSERT_EQ(ui_.messages.size(), 2u);
    EXPECT_EQ(ui_.messages[1].text, kCalculatorQuestion);
    ASSERT_EQ(ui_.fileDialogs.size(), 1u);
    EXPECT_EQ(ui_.fileDialogs[0].title, "Locate an Example Calculator File");
    EXPECT_EQ(stored("Preferred Calculator"), calc.toStdString());
    ASSERT_EQ(ui_.programsStarted.size(), 1u);
    EXPECT_EQ(ui_.programsStarted[0].program, calc.toStdString());
}

TEST_F(PreferredAppsTest, SpreadsheetSetUpFromAnExampleFile) {
    ui_.answer(msg::No);
    RunSpreadsheet();
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].text, kSpreadsheetQuestion);
    EXPECT_EQ(ui_.messages[0].title, "Missing Application");
    EXPECT_EQ(ui_.messages[0].style, msg::YesNo + msg::Question);
    EXPECT_TRUE(ui_.programsStarted.empty());
    EXPECT_EQ(stored("Preferred Spreadsheet"), "");
    // The busy state must be switched off again even when the user answers No and nothing is
    // started.
    EXPECT_EQ(ui_.events.front(), "busy on");
    EXPECT_EQ(ui_.events.back(), "busy off");

    // Yes: the program that opens the example is stored whole and started.
    const QString sheet = program(QStringLiteral("sheet.application"));
    ui_.answer(msg::Yes);
    // The user picks a document, not the program; the program is found through the desktop entry
    // written here.
    ui_.chooseFile(documentOpenedBy(sheet).toStdString());
    RunSpreadsheet();
    EXPECT_EQ(ui_.fileDialogs.back().title, "Locate an Example Spreadsheet File");
    // The dot in the file name must survive, with nothing cut off after it.
    EXPECT_EQ(stored("Preferred Spreadsheet"), sheet.toStdString());
    ASSERT_EQ(ui_.programsStarted.size(), 1u);
    EXPECT_EQ(ui_.programsStarted[0].program, sheet.toStdString());

    // From now on it starts without a question.
    ui_.messages.clear();
    // No answer or file is queued for this call, so it has to rely on the stored path alone.
    RunSpreadsheet();
    EXPECT_TRUE(ui_.messages.empty());
    EXPECT_EQ(ui_.programsStarted.size(), 2u);
}

TEST_F(PreferredAppsTest, LocatingFailsOnCancelAndOnFilesNoProgramOpens) {
    // No file has been queued, so the dialog counts as cancelled. That sets the failure flag but
    // shows no message.
    LocateApplication("Spreadsheet"); // cancelled
    EXPECT_TRUE(state().OperationFailed);
    EXPECT_TRUE(ui_.messages.empty());

    // This test writes no desktop entry, and the file is not executable itself, so there is no
    // program to store.
    const QString odd = env_.root() + QStringLiteral("/blob.veltraxtest");
    QFile f(odd);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray("\x01\x02\x03\x04", 4));
    f.close();
    ui_.chooseFile(odd.toStdString());
    LocateApplication("Spreadsheet");
    EXPECT_TRUE(state().OperationFailed);
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].text, "The application is not executable.");
    EXPECT_EQ(ui_.messages[0].title, "Improper Application");
    EXPECT_EQ(ui_.messages[0].style, msg::Critical);
    EXPECT_EQ(stored("Preferred Spreadsheet"), "");

    // Only the exact kind "Spreadsheet" names the spreadsheet.
    const QString calc = program(QStringLiteral("calc"));
    ui_.chooseFile(calc.toStdString());
    // The comparison is case-sensitive: with a small s the path goes to the calculator's section,
    // and the spreadsheet's stays empty.
    LocateApplication("spreadsheet");
    // The flag was true before this call, so success must clear it.
    EXPECT_FALSE(state().OperationFailed);
    EXPECT_EQ(stored("Preferred Calculator"), calc.toStdString());
    EXPECT_EQ(stored("Preferred Spreadsheet"), "");
}

TEST_F(PreferredAppsTest, SetUpStartsOnlyWhatWasLocated) {
    // A number outside the two known choices does nothing at all, not even switching the busy
    // state.
    SetUpApplication(2);
    EXPECT_TRUE(ui_.events.empty());

    SetUpApplication(0); // cancelled: nothing starts
    EXPECT_TRUE(ui_.programsStarted.empty());
    EXPECT_TRUE(ui_.messages.empty());

    const QString calc = program(QStringLiteral("calc"));
    ui_.chooseFile(calc.toStdString());
    SetUpApplication(1);
    // One start in total shows that the calls with 2 and 0 started nothing.
    ASSERT_EQ(ui_.programsStarted.size(), 1u);
    EXPECT_EQ(ui_.programsStarted[0].program, calc.toStdString());
}

} // namespace
} // namespace vx
