// Saves on a file system that runs out of room: the analysis file, a settings key and the
// external applications list each keep the old file byte for byte, leave no temporary file
// behind and tell their caller. The full disk is a file size limit (RLIMIT_FSIZE) with the
// signal it raises ignored, so that a write past the limit fails with EFBIG as a full disk
// fails with ENOSPC; the program ignores that signal from its start, which a save in a second
// process started under such a limit shows.
#include "engine/AnalysisState.h"
#include "files/core/AnalysisFile.h"
#include "files/core/FileCommands.h"
#include "files/core/IniFile.h"
#include "files/core/NewAnalysis.h"
#include "files/core/SettingsFile.h"
#include "files/core/TextFile.h"
#include "frame/core/AppPaths.h"
#include "frame/core/ExternalApps.h"

#include "DiskRoom.h"
#include "FileBytes.h"
#include "RecordingUi.h"
#include "TempEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

namespace vx {
namespace {

using test::DiskRoom;
using test::fileBytes;
using test::putBytes;

// An old file of 2,000 bytes in its own folder, and the folder's entries.
class SafeSaveTest : public ::testing::Test {
protected:
    static QByteArray oldContent() {
        QByteArray old;
        for (int i = 0; old.size() < 2000; ++i) {
            old += "old line " + QByteArray::number(i) + "\r\n";
        }
        return old;
    }
    QStringList entries(const QString& folder) const {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    test::TempEnvironment env;
    test::RecordingUi ui;
};

TEST_F(SafeSaveTest, AnalysisSaveOnAFullDiskKeepsTheOldFileAndTheChangedMark) {
    const QString folder = env.root() + QStringLiteral("/analyses");
    const QString path = folder + QStringLiteral("/bench.qvz");
    putBytes(path, oldContent());
    AnalysisState& s = state();
    s = AnalysisState{};
    NewAnalysis(s);
    s.AnalysisFileName = path.toStdString();
    s.SUMode = 10;
    s.DataChanged = true;
    ui.messages.clear();
    {
        DiskRoom room(1024); // the file needs several kilobytes
        ASSERT_TRUE(room.ok());
        EXPECT_EQ(SaveAnalysisCommand(s), SaveOutcome::Failed);
    }
    EXPECT_EQ(fileBytes(path), oldContent());
    EXPECT_EQ(entries(folder), QStringList({QStringLiteral("bench.qvz")}));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Error Writing Analysis Data\r\nWrite failed: File too large");
    EXPECT_EQ(ui.messages[0].title, path.toStdString());
    EXPECT_TRUE(s.OperationFailed);
    EXPECT_TRUE(s.DataChanged);

    // With room again the same save goes through.
    ui.messages.clear();
    EXPECT_EQ(SaveAnalysisCommand(s), SaveOutcome::Saved);
    EXPECT_TRUE(fileBytes(path).startsWith("\"KTZDRF\",1.512\r\n"));
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(entries(folder), QStringList({QStringLiteral("bench.qvz")}));
}

// The program started under a file-size limit of 4 KiB (prlimit --fsize=4096): a save and a
// VXTemp write that pass it fail as on a full disk and are reported, and the program lives on.
// The saving program runs as a second process with the limit set before it starts.
TEST_F(SafeSaveTest, WritesPastTheFileSizeLimitTheProgramStartedUnderAreReported) {
    const QString folder = env.root() + QStringLiteral("/analyses");
    const QString path = folder + QStringLiteral("/bench.qvz");
    const QString home = env.root() + QStringLiteral("/home");
    putBytes(path, oldContent());
    ASSERT_TRUE(QDir().mkpath(home));
    QProcess child;
    child.setChildProcessModifier([] {
        const rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
    });
    child.start(QStringLiteral(SAVE_UNDER_LIMIT_PATH), {path, home});
    ASSERT_TRUE(child.waitForFinished(20000));
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << "ended by a signal";
    EXPECT_EQ(child.exitCode(), 0);
    const QString out = QString::fromUtf8(child.readAllStandardOutput());
    EXPECT_EQ(out, QStringLiteral("MESSAGE %1: Error Writing Analysis Data | Write failed: File "
                                  "too large\n"
                                  "MESSAGE VXTemp: Error Writing Data for Kestrium | Write "
                                  "failed: File too large\n")
                       .arg(path));
    EXPECT_EQ(fileBytes(path), oldContent());
    EXPECT_EQ(entries(folder), QStringList({QStringLiteral("bench.qvz")}));
    EXPECT_EQ(entries(home), QStringList());
}

TEST_F(SafeSaveTest, SettingsAndListWritesOnAFullDiskReportFalse) {
    const QString settings = SettingsFilePath();
    putBytes(settings, oldContent());
    const QString list = env.root() + QStringLiteral("/lists/apps.txt");
    putBytes(list, oldContent());
    std::vector<ExternalApp> rows;
    for (int i = 0; i < 100; ++i) { // about 2,500 bytes
        rows.push_back({QStringLiteral("Editor %1").arg(i), QStringLiteral("/usr/bin/ed"), {}});
    }
    const ExternalAppList apps(rows);
    AnalysisState s;
    s.DefaultBaselineOption = "Z540";
    {
        DiskRoom room(1024);
        ASSERT_TRUE(room.ok());
        std::string why;
        EXPECT_FALSE(WriteBaselineDefaults(s, &why));
        EXPECT_EQ(why, "Write failed: File too large");
        EXPECT_FALSE(SettingsFile().writeString("Home Location", "Directory", "/lab"));
        EXPECT_FALSE(apps.save(list));
    }
    EXPECT_EQ(fileBytes(settings), oldContent());
    EXPECT_EQ(entries(QFileInfo(settings).absolutePath()),
              QStringList({QFileInfo(settings).fileName()}));
    EXPECT_EQ(fileBytes(list), oldContent());
    EXPECT_EQ(entries(QFileInfo(list).absolutePath()), QStringList({QStringLiteral("apps.txt")}));

    EXPECT_TRUE(WriteBaselineDefaults(s));
    EXPECT_EQ(SettingsFile().readString("BaselineDefaults", "UserOption", "", 60), "Z540");
    EXPECT_TRUE(apps.save(list));
}

TEST_F(SafeSaveTest, ReplacingKeepsPermissionsAndWritesThroughALink) {
    const QString target = env.root() + QStringLiteral("/real.ini");
    const QString link = env.root() + QStringLiteral("/link.ini");
    putBytes(target, "old\r\n");
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    ASSERT_TRUE(QFile::link(target, link));
    ASSERT_TRUE(WriteTextLines(link, {QStringLiteral("new")}));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(fileBytes(target), QByteArray("new\r\n"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

} // namespace
} // namespace vx
