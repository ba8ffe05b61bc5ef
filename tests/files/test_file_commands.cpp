// The main window's file commands against a recorded user interface and real files: the save
// question, the dialogs and their names, untitled analyses, the analysis extension, failed and
// cancelled saves, and what Open leaves behind.
#include "files/core/FileCommands.h"

#include "engine/ChangeDetection.h"
#include "engine/ValidateAndPrepare.h"
#include "files/core/AnalysisFile.h"
#include "files/core/NewAnalysis.h"
#include "files/core/SavedState.h"
#include "frame/plain/NumberFormat.h"
#include "frame/plain/NumberText.h"

#include "DiskRoom.h"
#include "RecordingUi.h"
#include "TempEnvironment.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace vx {
namespace {

using test::RecordingUi;

QByteArray contents(const std::string& path) {
    QFile f(QString::fromStdString(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeFile(const std::string& path, const QByteArray& bytes) {
    QFile f(QString::fromStdString(path));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A folder in which no file can be created or replaced: read-only, and for a user whom the
// permissions do not stop (root) immutable as well. Undone when it goes out of scope.
class UnwritableFolder {
public:
    explicit UnwritableFolder(const QString& path) : path_(path) {
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        if (writable()) {
            setImmutable(true);
        }
    }
    ~UnwritableFolder() {
        setImmutable(false);
        QFile::setPermissions(path_, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                         QFileDevice::ExeOwner);
    }
    bool writable() const {
        QFile probe(path_ + QStringLiteral("/probe"));
        if (!probe.open(QIODevice::WriteOnly)) {
            return false;
        }
        probe.remove();
        return true;
    }

private:
    void setImmutable(bool on) {
        const int fd = ::open(path_.toLocal8Bit().constData(), O_RDONLY | O_DIRECTORY);
        if (fd < 0) {
            return;
        }
        int flags = 0;
        if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            (void)::ioctl(fd, FS_IOC_SETFLAGS, &flags);
        }
        ::close(fd);
    }
    QString path_;
};

class FileCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        NewAnalysis(s);
        ui.setBusy(false);
        ui.messages.clear();
        ui.events.clear();
    }
    std::string path(const char* name) const { return (dir.path() + "/" + name).toStdString(); }
    // An analysis with a value of its own, saved to file, shown as titled and unchanged.
    void savedAnalysis(const std::string& file, double nominal) {
        s.SUMode = nominal;
        SaveAnalysisFile(s, file);
        ASSERT_FALSE(s.OperationFailed);
        s.AnalysisFileName = file;
        ui.setCaption("Veltrax", "Veltrax - " + file);
        RecordSavedState(s);
        s.DataChanged = false;
    }
    void refresh() { ++refreshes; }
    // The one message shown: the question Save and Save As ask before replacing another file.
    void expectReplaceQuestion(const std::string& file) {
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, file + " already exists.\r\nDo you want to replace it?");
        EXPECT_EQ(ui.messages[0].title, "Save Analysis As");
        EXPECT_EQ(ui.messages[0].style, msg::YesNo + msg::Exclamation);
    }

    test::TempEnvironment env;
    QTemporaryDir dir;
    RecordingUi ui;
    AnalysisState s;
    int refreshes = 0;
};

// ------------------------------------------------------------------------------ Save, Save As

TEST_F(FileCommandsTest, SaveOfAnUntitledAnalysisAsksForAName) {
    for (const char* name : {"(Untitled)", " (untitled).Qvz ", "", "  "}) {
        SCOPED_TRACE(name);
        ui.fileDialogs.clear();
        s.AnalysisFileName = name;
        ui.chooseFile(std::nullopt);
        EXPECT_EQ(SaveAnalysisCommand(s), SaveOutcome::Cancelled);
        ASSERT_EQ(ui.fileDialogs.size(), 1u);
        EXPECT_TRUE(ui.fileDialogs[0].save);
        EXPECT_EQ(ui.fileDialogs[0].title, "Save Analysis As");
        EXPECT_EQ(ui.fileDialogs[0].filter, "Analysis Files (*.qvz)|*.qvz");
        EXPECT_EQ(ui.fileDialogs[0].initialName, "*.qvz");
        EXPECT_TRUE(s.OperationFailed);
        EXPECT_EQ(s.AnalysisFileName, name);
    }
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST_F(FileCommandsTest, SaveWritesAnOlderFileUnderTheAnalysisExtension) {
    const std::string dat = path("pump.dat");
    writeFile(dat, "version 1.2 data");
    s.AnalysisFileName = dat;
    ui.setCaption("Veltrax", "Veltrax - " + dat);
    s.SUMode = 12.5;
    EXPECT_EQ(SaveAnalysisCommand(s), SaveOutcome::Saved);

    EXPECT_TRUE(ui.fileDialogs.empty()) << "Save asks nothing";
    EXPECT_TRUE(ui.messages.empty()) << "no file is replaced";
    EXPECT_EQ(s.AnalysisFileName, path("pump.qvz"));
    EXPECT_EQ(contents(dat), "version 1.2 data");
    EXPECT_TRUE(contents(path("pump.qvz")).startsWith("\"KTZDRF\""));
    EXPECT_EQ(ui.caption("Veltrax"), "Veltrax - " + dat) << "the caption keeps its name";
    EXPECT_FALSE(s.OperationFailed);
    EXPECT_FALSE(s.DataChanged);
    AnalysisChangedSinceSave(s);
    EXPECT_FALSE(s.DataChanged) << "the snapshot holds what was saved";
}

// An older analysis opened from pump.dat in a folder that holds another pump.qvz: Save asks,
// as Save As does, before the analysis extension makes it replace that file.
TEST_F(FileCommandsTest, SaveAsksBeforeTheAnalysisExtensionReplacesAnotherFile) {
    const std::string dat = path("pump.dat");
    const std::string qvz = path("pump.qvz");
    writeFile(dat, "version 1.2 data");
    writeFile(qvz, "another analysis");
    s.AnalysisFileName = dat;
    ui.setCaption("Veltrax", "Veltrax - " + dat);
    RecordSavedState(s);
    s.SUMode = 12.5; // an unsaved change

    for (const int declined : {msg::No, msg::Cancel}) {
        SCOPED_TRACE(declined);
        ui.messages.clear();
        ui.answer(declined);
        EXPECT_EQ(SaveAnalysisCommand(s), SaveOutcome::Cancelled);
        expectReplaceQuestion(qvz);
        EXPECT_EQ(contents(dat), "version 1.2 data");
        EXPECT_EQ(contents(qvz), "another analysis");
        EXPECT_EQ(s.AnalysisFileName, dat) << "the next Save's target is unchanged";
        EXPECT_EQ(ui.caption("Veltrax"), "Veltrax - " + dat);
        EXPECT_TRUE(s.OperationFailed);
        EXPECT_TRUE(s.DataChanged) << "the next save question is still asked";
    }

    // Yes replaces it; from then on the analysis is that file's, and Save asks no more.
    ui.messages.clear();
    ui.answer(msg::Yes);
    EXPECT_EQ(SaveAnalysisCommand(s), SaveOutcome::Saved);
    EXPECT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(contents(qvz).startsWith("\"KTZDRF\""));
    EXPECT_EQ(contents(dat), "version 1.2 data");
    EXPECT_EQ(s.AnalysisFileName, qvz);
    EXPECT_FALSE(s.DataChanged);
    s.SUMode = 13;
    EXPECT_EQ(SaveAnalysisCommand(s), SaveOutcome::Saved);
    EXPECT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.fileDialogs.empty());
}

TEST_F(FileCommandsTest, SaveAsGivesTheChosenNameTheAnalysisExtension) {
    struct Case {
        const char* typed;
        const char* written;
    };
    for (const Case& c : {Case{"pump", "pump.qvz"}, Case{"pump.txt", "pump.txt.qvz"},
                          Case{"gauge.qvz", "gauge.qvz"}}) {
        SCOPED_TRACE(c.typed);
        ui.chooseFile(" " + path(c.typed) + " ");
        s.SUMode = 3;
        EXPECT_EQ(SaveAnalysisAsCommand(s), SaveOutcome::Saved);
        EXPECT_EQ(s.AnalysisFileName, path(c.written));
        EXPECT_EQ(ui.caption("Veltrax"), "Veltrax - " + path(c.written));
        EXPECT_TRUE(QFile::exists(QString::fromStdString(path(c.written))));
        EXPECT_FALSE(s.DataChanged);
        EXPECT_FALSE(s.OperationFailed);
    }
    // A titled analysis proposes its own name with the analysis extension; a cancel keeps it.
    s.AnalysisFileName = path("old.dat");
    ui.chooseFile(std::nullopt);
    EXPECT_EQ(SaveAnalysisAsCommand(s), SaveOutcome::Cancelled);
    EXPECT_EQ(ui.fileDialogs.back().initialName, path("old.qvz"));
    EXPECT_EQ(s.AnalysisFileName, path("old.dat"));
    EXPECT_TRUE(s.OperationFailed);
}

// The dialog asks about replacing the name as typed; when only the added extension makes it
// the name of an existing analysis, Save As asks before writing over it.
TEST_F(FileCommandsTest, SaveAsAsksBeforeTheAddedExtensionReplacesAFile) {
    const std::string existing = path("pump.qvz");
    writeFile(existing, "another analysis");
    s.AnalysisFileName = path("mine.qvz");
    ui.chooseFile(path("pump"));
    ui.answer(msg::No);
    EXPECT_EQ(SaveAnalysisAsCommand(s), SaveOutcome::Cancelled);
    expectReplaceQuestion(existing);
    EXPECT_EQ(contents(existing), "another analysis");
    EXPECT_EQ(s.AnalysisFileName, path("mine.qvz"));

    ui.chooseFile(path("pump"));
    ui.answer(msg::Yes);
    EXPECT_EQ(SaveAnalysisAsCommand(s), SaveOutcome::Saved);
    EXPECT_TRUE(contents(existing).startsWith("\"KTZDRF\""));
}

TEST_F(FileCommandsTest, AFailedSaveKeepsThePreviousFileAndTheChange) {
    const std::string file = path("pump.qvz");
    savedAnalysis(file, 10);
    const QByteArray previous = contents(file);
    s.SUMode = 11; // an unsaved change
    UnwritableFolder folder(dir.path());
    if (folder.writable()) {
        GTEST_SKIP() << "no folder can be made unwritable here";
    }

    EXPECT_EQ(SaveAnalysisCommand(s), SaveOutcome::Failed);
    ASSERT_EQ(ui.messages.size(), 1u);
    // The reason follows: permission denied, or for root an operation not permitted.
    EXPECT_EQ(ui.messages[0].text.rfind(
                  "Error Writing Analysis Data\r\nCannot create a file in the folder: ", 0),
              0u)
        << ui.messages[0].text;
    EXPECT_EQ(ui.messages[0].title, file);
    EXPECT_EQ(ui.messages[0].style, msg::Exclamation);
    EXPECT_EQ(contents(file), previous);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"pump.qvz"});
    EXPECT_TRUE(s.OperationFailed);
    EXPECT_TRUE(s.DataChanged) << "the next save question is still asked";
    EXPECT_EQ(s.SavedNominal, 10) << "the snapshot is unchanged";

    // Save As into the same folder: the analysis keeps its name and caption.
    ui.chooseFile(path("copy"));
    EXPECT_EQ(SaveAnalysisAsCommand(s), SaveOutcome::Failed);
    EXPECT_EQ(s.AnalysisFileName, file);
    EXPECT_EQ(ui.caption("Veltrax"), "Veltrax - " + file);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"pump.qvz"});
    EXPECT_TRUE(s.DataChanged);
}

// A Save As whose write fails (a full disk, a folder that is not there) leaves the analysis
// named as before: its name, the caption (so the save question and every window showing the
// name) and the next Save's target, which for an untitled analysis is a new Save As. Nothing
// appears at the failed target.
TEST_F(FileCommandsTest, AFailedSaveAsKeepsTheAnalysisName) {
    struct Target {
        const char* name;
        const char* chosen;
        bool fullDisk;
    };
    const Target targets[] = {{"a full disk", "copy", true},
                              {"a missing folder", "missing/copy", false}};
    const std::string titled = path("pump.qvz");
    for (const std::string& name : {titled, std::string("(Untitled)")}) {
        for (const Target& target : targets) {
            SCOPED_TRACE(name + ", " + target.name);
            if (name == titled) {
                savedAnalysis(titled, 10);
            } else {
                NewAnalysis(s);
                RecordSavedState(s);
            }
            const QByteArray before = contents(titled);
            const std::string caption = ui.caption("Veltrax");
            ASSERT_EQ(caption, "Veltrax - " + name);
            const double snapshot = s.SavedNominal;
            s.SUMode = 11; // an unsaved change
            ui.messages.clear();
            ui.fileDialogs.clear();
            ui.chooseFile(path(target.chosen));
            SaveOutcome outcome = SaveOutcome::Saved;
            {
                std::optional<test::DiskRoom> room;
                if (target.fullDisk) {
                    room.emplace(1024); // the file needs several kilobytes
                    ASSERT_TRUE(room->ok());
                }
                outcome = SaveAnalysisAsCommand(s); // checked once the room is back
            }
            EXPECT_EQ(outcome, SaveOutcome::Failed);
            ASSERT_EQ(ui.messages.size(), 1u);
            EXPECT_EQ(ui.messages[0].text.rfind("Error Writing Analysis Data\r\n", 0), 0u);
            EXPECT_EQ(s.AnalysisFileName, name);
            EXPECT_EQ(ui.caption("Veltrax"), caption);
            EXPECT_TRUE(s.DataChanged);
            EXPECT_EQ(s.SavedNominal, snapshot) << "the snapshot is unchanged";
            EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(path(target.chosen) + ".qvz")));
            EXPECT_EQ(contents(titled), before);

            // The next Save: over the analysis's own file, or a new Save As.
            ui.fileDialogs.clear();
            if (name == titled) {
                EXPECT_EQ(SaveAnalysisCommand(s), SaveOutcome::Saved);
                EXPECT_TRUE(ui.fileDialogs.empty());
                EXPECT_NE(contents(titled), before);
            } else {
                ui.chooseFile(std::nullopt);
                EXPECT_EQ(SaveAnalysisCommand(s), SaveOutcome::Cancelled);
                ASSERT_EQ(ui.fileDialogs.size(), 1u);
                EXPECT_EQ(ui.fileDialogs[0].initialName, "*.qvz");
            }
            EXPECT_EQ(
                QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                QStringList{"pump.qvz"});
        }
    }
}

// ------------------------------------------------------------------------------ New

TEST_F(FileCommandsTest, NewAsksOnlyForAChangedAnalysis) {
    const auto refreshHook = [this] { refresh(); };
    // Unchanged: no question, a new analysis at once.
    s.AnalysisFileName = path("a.qvz");
    NewAnalysisCommand(s, refreshHook);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(s.AnalysisFileName, "(Untitled)");
    EXPECT_EQ(ui.caption("Veltrax"), "Veltrax - (Untitled)");
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(ui.focused, "SystemIDBox");
    EXPECT_FALSE(ui.busy);

    // Changed and answered Cancel: everything stays.
    ui.setCaption("SystemIDBox", "Fluke");
    s.SUMode = 4;
    ui.answer(msg::Cancel);
    NewAnalysisCommand(s, refreshHook);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Save changes to (Untitled)?");
    EXPECT_EQ(ui.messages[0].title, "Save Analysis");
    EXPECT_EQ(ui.messages[0].style, msg::YesNoCancel);
    EXPECT_EQ(s.SUMode, 4);
    EXPECT_EQ(ui.caption("SystemIDBox"), "Fluke");
    EXPECT_EQ(refreshes, 1);

    // Yes on an untitled analysis shows Save As; cancelling it keeps the analysis, unsaved.
    ui.answer(msg::Yes);
    ui.chooseFile(std::nullopt);
    NewAnalysisCommand(s, refreshHook);
    ASSERT_EQ(ui.fileDialogs.size(), 1u);
    EXPECT_EQ(s.SUMode, 4);
    EXPECT_EQ(ui.caption("SystemIDBox"), "Fluke");
    EXPECT_EQ(refreshes, 1);
    EXPECT_TRUE(s.DataChanged);

    // No starts the new analysis.
    ui.answer(msg::No);
    NewAnalysisCommand(s, refreshHook);
    EXPECT_EQ(s.SUMode, 0);
    EXPECT_EQ(ui.caption("SystemIDBox"), "");
    EXPECT_EQ(refreshes, 2);
    EXPECT_FALSE(s.DataChanged);

    // An edit of a model number alone is a change too.
    ui.setCaption("SUModelNumberBox", "8508A");
    ui.answer(msg::No);
    NewAnalysisCommand(s, refreshHook);
    EXPECT_EQ(ui.messages.back().text, "Save changes to (Untitled)?");
    EXPECT_EQ(ui.caption("SUModelNumberBox"), "");
}

// Yes, and the write fails: the analysis the user wanted to keep is not thrown away.
TEST_F(FileCommandsTest, NewAndOpenStopWhenTheSaveFails) {
    const std::string file = path("pump.qvz");
    savedAnalysis(file, 10);
    s.SUMode = 11;
    UnwritableFolder folder(dir.path());
    if (folder.writable()) {
        GTEST_SKIP() << "no folder can be made unwritable here";
    }
    ui.answers({msg::Yes, msg::Yes});
    NewAnalysisCommand(s, [this] { refresh(); });
    OpenAnalysisCommand(s, [this] { refresh(); });
    EXPECT_EQ(ui.titles(),
              (std::vector<std::string>{"Save Analysis", file, "Save Analysis", file}));
    EXPECT_TRUE(ui.fileDialogs.empty());
    EXPECT_EQ(s.SUMode, 11);
    EXPECT_EQ(s.AnalysisFileName, file);
    EXPECT_TRUE(s.DataChanged);
    EXPECT_EQ(refreshes, 0);
    EXPECT_FALSE(ui.busy);
}

// ------------------------------------------------------------------------------ Open

TEST_F(FileCommandsTest, OpenReadsTheChosenFileIntoANewAnalysis) {
    const std::string file = path("gauge.qvz");
    ui.setCaption("SystemIDBox", "Mitutoyo");
    savedAnalysis(file, 25.4);
    NewAnalysis(s);
    ui.setBusy(false);
    RecordSavedState(s);

    ui.chooseFile(" " + file + " ");
    OpenAnalysisCommand(s, [this] { refresh(); });
    EXPECT_TRUE(ui.messages.empty()) << "an unchanged analysis is replaced without a question";
    ASSERT_EQ(ui.fileDialogs.size(), 1u);
    EXPECT_FALSE(ui.fileDialogs[0].save);
    EXPECT_EQ(ui.fileDialogs[0].title, "Open Analysis File");
    EXPECT_EQ(ui.fileDialogs[0].filter,
              "Analysis Files (*.qvz)|*.qvz|Analysis Files (*.dat)| *.dat");
    EXPECT_EQ(s.AnalysisFileName, file);
    EXPECT_EQ(ui.caption("Veltrax"), "Veltrax - " + file);
    EXPECT_EQ(s.SUMode, 25.4);
    EXPECT_EQ(ui.caption("SystemIDBox"), "Mitutoyo");
    EXPECT_EQ(s.AnalysisScope, "SU");
    EXPECT_FALSE(s.InputsChanged);
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(ui.focused, "SystemIDBox");
    EXPECT_FALSE(s.DataChanged);
    AnalysisChangedSinceSave(s);
    EXPECT_FALSE(s.DataChanged);
    EXPECT_FALSE(ui.busy);
}

TEST_F(FileCommandsTest, ACancelledOpenRestoresTheChangedFlag) {
    s.SUMode = 2; // changed
    ui.answer(msg::No);
    ui.chooseFile(std::nullopt);
    OpenAnalysisCommand(s, [this] { refresh(); });
    EXPECT_EQ(ui.titles(), std::vector<std::string>{"Save Analysis"});
    EXPECT_TRUE(s.DataChanged) << "No, then a cancelled dialog: still changed";
    EXPECT_EQ(s.SUMode, 2);
    EXPECT_EQ(refreshes, 0);

    // Yes saves; the cancelled dialog then leaves the analysis saved and unchanged.
    s.AnalysisFileName = path("kept.qvz");
    ui.answer(msg::Yes);
    ui.chooseFile(std::nullopt);
    OpenAnalysisCommand(s, [this] { refresh(); });
    EXPECT_NE(contents(path("kept.qvz")), "<missing>");
    EXPECT_FALSE(s.DataChanged);
    EXPECT_EQ(s.AnalysisFileName, path("kept.qvz"));

    // After a converted version 1.0 file Open asks even without an edit.
    RecordSavedState(s);
    s.DataChanged = false;
    s.AnalysisFileVersion = 1.0f;
    ui.answer(msg::Cancel);
    OpenAnalysisCommand(s, [this] { refresh(); });
    EXPECT_EQ(ui.messages.size(), 3u);
    EXPECT_TRUE(ui.fileDialogs.size() == 2u) << "Cancel ends the command";
}

TEST_F(FileCommandsTest, OpenRemindsOfAnotherFalseAcceptConvention) {
    const std::string file = path("producer.qvz");
    s.FalseAcceptConvention = 1;
    savedAnalysis(file, 1);
    NewAnalysis(s);
    RecordSavedState(s);
    ui.chooseFile(file);
    OpenAnalysisCommand(s, [this] { refresh(); });
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Notice: In this analysis, the False Accept Risk Option is\r\n"
                                   "referenced to the producer's perspective.\r\n\r\n"
                                   "The default False Accept Risk Option is referenced to the\r\n"
                                   "consumer's perspective.");
    EXPECT_EQ(ui.messages[0].title, "False Accept Risk Option Reminder");
    EXPECT_EQ(ui.messages[0].style, msg::Information);
    // The caption names the file before the reminder shows.
    const auto caption =
        std::find(ui.events.begin(), ui.events.end(), "caption Veltrax Veltrax - " + file);
    const auto reminder =
        std::find(ui.events.begin(), ui.events.end(), "message False Accept Risk Option Reminder");
    EXPECT_LT(caption, reminder);
}

// The uncertainty ratio and the test uncertainty ratio of an analysis with the process
// uncertainty included (one process row of 37.43 degrees of freedom, the MTE bias with
// infinitely many, so that the total's are beyond 5000 and count as infinitely many), as the
// derivation showed them when the analysis was saved, and again once it is opened. The same in
// ohms and in hertz, where the MTE standard uncertainty is some hundreds: the analysis still
// compares with its last computation as unchanged.
TEST_F(FileCommandsTest, OpenShowsTheRatiosTheAnalysisWasSavedWith) {
    struct Case {
        const char* units;
        double nominal, tolerance, mteLimit, processUncertainty;
    };
    for (const Case& c : {Case{"ohms", 10, 1, 0.39, 0.05}, Case{"hertz", 1e7, 1000, 397, 50}}) {
        SCOPED_TRACE(c.units);
        NewAnalysis(s);
        s.SUMode = c.nominal;
        s.SUUpperLimit = c.nominal + c.tolerance;
        s.SULowerLimit = c.nominal - c.tolerance;
        s.SUUpperOffset = s.SULowerOffset = c.tolerance;
        s.SUPctInTol = 95;
        s.MTENominal = c.nominal;
        s.MTETotalErrorLimit = c.mteLimit;
        s.MTEUpperLimit = c.mteLimit;
        s.MTELowerLimit = -c.mteLimit;
        s.MTEPctInTol = 95;
        s.IncludeProcessUncertainty = 1;
        // The table's texts as typed on this desktop.
        s.ErrorSourceTable[1][3] = GeneralNumberText(c.processUncertainty);
        s.ErrorSourceTable[1][4] = "1";
        s.ErrorSourceTable[1][6] = GeneralNumberText(37.43);
        s.FalseAcceptConvention = 0;
        s.AnalysisScope = "Both";
        s.InputsChanged = false;
        ValidateAndPrepare(s);
        ASSERT_FALSE(s.OperationFailed);
        RecordComputeSnapshot(s); // the risks belong to these inputs
        const std::string ratio = ui.caption("pnl_UncRatio");
        const std::string tur = ui.caption("pnlTUR");

        // Closed form: u = sqrt((L / z)^2 + u_p^2), z = 1.959963984540054 the two-sided 95 %
        // normal factor (the total's degrees of freedom are infinite); the SU bias standard
        // deviation is T / z, so both ratios are T / (u z).
        const double z = 1.959963984540054;
        const double u = std::hypot(c.mteLimit / z, c.processUncertainty);
        const double expected = c.tolerance / (u * z);
        EXPECT_NEAR(ParseNumber(tur.substr(0, tur.find(' '))), expected, 0.0005) << tur;
        EXPECT_EQ(ratio, tur);

        const std::string file = path("ratios.qvz");
        savedAnalysis(file, c.nominal);
        s = AnalysisState{}; // a fresh start
        NewAnalysis(s);
        ui.captions.erase("pnl_UncRatio");
        ui.captions.erase("pnlTUR");
        ui.chooseFile(file);
        OpenAnalysisCommand(s, [this] { refresh(); });
        EXPECT_TRUE(ui.messages.empty());
        EXPECT_EQ(ui.caption("pnl_UncRatio"), ratio);
        EXPECT_EQ(ui.caption("pnlTUR"), tur);
        EXPECT_EQ(s.AnalysisScope, "SU");
        EXPECT_FALSE(s.InputsChanged);
        CheckInputsChanged(s);
        EXPECT_TRUE(s.RisksUpToDate) << "COMPUTE RISKS finds no change";
    }
}

// A file that is not an analysis file changes nothing: the analysis keeps its name, so a later
// Save writes its own file, never the one that failed to load. (The main window's side, with
// the other ways an open fails: test_opened_analysis.cpp.)
TEST_F(FileCommandsTest, AFileThatCannotBeReadChangesNothing) {
    const std::string own = path("own.qvz");
    savedAnalysis(own, 7);
    const std::string file = path("notes.qvz");
    writeFile(file, "\"Shopping\",1\r\n");
    ui.chooseFile(file);
    OpenAnalysisCommand(s, [this] { refresh(); });
    EXPECT_EQ(ui.titles().back(), file);
    EXPECT_EQ(ui.texts().back(), "Not a valid Analysis file.");
    EXPECT_EQ(s.AnalysisFileName, own);
    EXPECT_EQ(ui.caption("Veltrax"), "Veltrax - " + own);
    EXPECT_EQ(s.SUMode, 7);
    EXPECT_TRUE(s.OperationFailed);
    EXPECT_EQ(refreshes, 0);
    EXPECT_FALSE(ui.busy);
    s.SUMode = 8;
    EXPECT_EQ(SaveAnalysisCommand(s), SaveOutcome::Saved);
    EXPECT_EQ(contents(file), "\"Shopping\",1\r\n");
    AnalysisState reread;
    OpenAnalysisFile(reread, own);
    EXPECT_EQ(reread.SUMode, 8);
}

} // namespace
} // namespace vx
