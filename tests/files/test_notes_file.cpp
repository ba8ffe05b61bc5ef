// The Notes command: the notes file beside the analysis file, created empty when missing and
// handed to the desktop's opener; an untitled analysis is first given a name.
#include "files/core/NotesFile.h"

#include "RecordingUi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vx {
namespace {

using test::RecordingUi;

// Each test puts a file name in the state or queues the user's answers in the recording UI, runs
// OpenNotesFile, then checks the folder, the name left in the state and what the UI recorded.
// OpenNotesFile is handed only the state, so the answers must be queued before the call.
// GoogleTest builds a new fixture for each test, so files, answers and records never carry over.
class NotesFileTest : public ::testing::Test {
protected:
    std::string path(const char* name) const { return (dir.path() + "/" + name).toStdString(); }
    static bool exists(const std::string& p) {
        return QFileInfo::exists(QString::fromStdString(p));
    }
    static QByteArray contents(const std::string& p) {
        QFile f(QString::fromStdString(p));
        // The marker keeps a file that cannot be opened apart from an empty one, so a comparison
        // with "" fails when the notes are missing.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
    }

    QTemporaryDir dir;
    RecordingUi ui;
    AnalysisState s;
};

TEST_F(NotesFileTest, SavedAnalysisGetsItsNotesCreatedOnceAndOpened) {
    s.AnalysisFileName = path("pump.qvz");
    OpenNotesFile(s);
    ASSERT_TRUE(exists(path("pump.rtf")));
    EXPECT_EQ(contents(path("pump.rtf")), "");
    // A fatal check, because the next lines index element 0.
    ASSERT_EQ(ui.documentsOpened.size(), 1u);
    EXPECT_EQ(ui.documentsOpened[0].path, path("pump.rtf"));
    EXPECT_EQ(ui.documentsOpened[0].workingFolder, dir.path().toStdString());
    EXPECT_TRUE(ui.messages.empty());

    // The notes written since are kept by the next Notes command.
    QFile notes(QString::fromStdString(path("pump.rtf")));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("{\\rtf1 kept}");
    // Closing flushes the buffered text to disk before the command and contents() look at the
    // file.
    notes.close();
    OpenNotesFile(s);
    EXPECT_EQ(contents(path("pump.rtf")), "{\\rtf1 kept}");
    // The record is not cleared between the calls: one opening from each makes 2.
    EXPECT_EQ(ui.documentsOpened.size(), 2u);
}

TEST_F(NotesFileTest, OldAnalysisFileNamesItsNotesAlike) {
    s.AnalysisFileName = path("pump.DAT");
    OpenNotesFile(s);
    EXPECT_TRUE(exists(path("pump.rtf")));
    // Only the notes take a new extension; the analysis keeps its .DAT name.
    EXPECT_EQ(s.AnalysisFileName, path("pump.DAT"));
}

TEST_F(NotesFileTest, FailureToOpenShowsNothing) {
    ui.openSucceeds = false;
    s.AnalysisFileName = path("pump.qvz");
    OpenNotesFile(s);
    EXPECT_TRUE(ui.messages.empty());
    // The notes file is there even though the opener failed.
    EXPECT_TRUE(exists(path("pump.rtf")));
}

TEST_F(NotesFileTest, UntitledAnalysisCancelledChangesNothing) {
    ui.answer(msg::Cancel);
    OpenNotesFile(s);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text,
              "Please enter a file name and location for the current analysis.");
    EXPECT_EQ(ui.messages[0].style, msg::OkCancel + msg::Exclamation);
    EXPECT_EQ(ui.messages[0].title, "Analysis File Name");
    EXPECT_TRUE(ui.fileDialogs.empty());

    ui.chooseFile(std::nullopt); // OK, then the dialog cancelled
    OpenNotesFile(s);
    // The count covers both calls: the cancelled message led to no dialog, this one to the first.
    EXPECT_EQ(ui.fileDialogs.size(), 1u);
    EXPECT_EQ(s.AnalysisFileName, "(Untitled)");
    EXPECT_TRUE(ui.documentsOpened.empty());
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST_F(NotesFileTest, UntitledAnalysisIsNamedThroughASaveDialogWithoutSaving) {
    s.DataChanged = true;
    // Chosen without an extension: "pump" becomes "pump.qvz" in the state, and its notes are
    // "pump.rtf".
    ui.chooseFile(path("pump"));
    OpenNotesFile(s);
    ASSERT_EQ(ui.fileDialogs.size(), 1u);
    EXPECT_TRUE(ui.fileDialogs[0].save); // asks before an existing file is chosen
    EXPECT_EQ(ui.fileDialogs[0].title, "Veltrax Analysis File Name");
    EXPECT_EQ(s.AnalysisFileName, path("pump.qvz"));
    EXPECT_EQ(ui.captions["Veltrax"], "Veltrax - " + path("pump.qvz"));
    // Set before the call, so a command that cleared the flag would show here.
    EXPECT_TRUE(s.DataChanged);
    EXPECT_FALSE(exists(path("pump.qvz"))); // nothing saved
    EXPECT_TRUE(exists(path("pump.rtf")));
    ASSERT_EQ(ui.documentsOpened.size(), 1u);
    EXPECT_EQ(ui.documentsOpened[0].path, path("pump.rtf"));
}

TEST_F(NotesFileTest, ExistingNotesOfAChosenNameAreKept) {
    QFile notes(QString::fromStdString(path("old.rtf")));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("{\\rtf1 old notes}");
    notes.close();
    s.AnalysisFileName = "/elsewhere/pump.txt"; // not an analysis file name
    ui.chooseFile(path("old.qvz"));
    OpenNotesFile(s);
    EXPECT_EQ(s.AnalysisFileName, path("old.qvz"));
    EXPECT_EQ(contents(path("old.rtf")), "{\\rtf1 old notes}");
}

TEST_F(NotesFileTest, UntitledNameIsRefused) {
    // The case differs from the state's "(Untitled)" and a folder precedes it, yet the name is
    // still refused.
    ui.chooseFile(path("(untitled)"));
    OpenNotesFile(s);
    EXPECT_EQ(s.AnalysisFileName, "(Untitled)");
    EXPECT_TRUE(ui.documentsOpened.empty());
}

} // namespace
} // namespace vx
