// Saves on a file system that runs out of room: the analysis file, a settings key and the
// external applications list each keep the old file byte for byte, leave no temporary file
// behind and tell their caller. The full disk is a file size limit (RLIMIT_FSIZE) with the
// signal it raises ignored, so that a write past the limit fails with EFBIG as a full disk
// fails with ENOSPC; the program itself catches that signal from its start, which the program
// started under such a limit shows.
#include "engine/AnalysisState.h"
#include "files/core/AnalysisFile.h"
#include "files/core/FileCommands.h"
#include "files/core/IniFile.h"
#include "files/core/LocalLink.h"
#include "files/core/NewAnalysis.h"
#include "files/core/SettingsFile.h"
#include "files/core/TextFile.h"
#include "files/core/VxTempFile.h"
#include "frame/core/AppPaths.h"
#include "frame/core/ExternalApps.h"
#include "frame/core/Startup.h"

#include "DiskRoom.h"
#include "FileBytes.h"
#include "RecordingUi.h"
#include "TempEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string>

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
    SaveOutcome outcome = SaveOutcome::Saved;
    {
        DiskRoom room(1024); // the file needs several kilobytes
        ASSERT_TRUE(room.ok());
        outcome = SaveAnalysisCommand(s); // checked once the room is back
    }
    EXPECT_EQ(outcome, SaveOutcome::Failed);
    EXPECT_EQ(fileBytes(path), oldContent());
    EXPECT_EQ(entries(folder), QStringList({QStringLiteral("bench.qvz")}));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text,
              "Error Writing Analysis Data\r\nWrite failed: " + std::string(std::strerror(EFBIG)));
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

// The program itself, started under a file-size limit of 4 KiB (prlimit --fsize=4096): its
// start-up's process set-up keeps a write past the limit from ending it. Kestrium, played by the
// test over the link, asks for VXTemp of an analysis with two samples of 200 readings (some
// 8 KB); the write fails, and while the program shows its message about it (its link then
// answers a further poke with "NAK busy": a poke's handler is running, and it has passed the
// write) it still runs, with no VXTemp and no temporary file left in its home folder.
TEST_F(SafeSaveTest, TheProgramLivesOnWritesPastTheFileSizeLimitItStartedUnder) {
    // Settings, home folder and units database in place, so that the start-up writes nothing.
    AnalysisState home;
    SetStartupPaths(home);
    const QString homeFolder = QString::fromStdString(home.HomeDirectory);
    ASSERT_TRUE(QFileInfo(QString::fromStdString(home.UnitsDatabasePath)).isFile());
    const QStringList homeBefore = entries(homeFolder);

    const QString path = env.root() + QStringLiteral("/analyses/samples.qvz");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    AnalysisState& s = state();
    s = AnalysisState{};
    NewAnalysis(s);
    for (int k = 1; k <= 2; ++k) {
        s.SampleSize[size_t(k)] = kMaxSampleReadings;
        for (int j = 1; j <= kMaxSampleReadings; ++j) {
            s.SampleReadings[size_t(j)][size_t(k)] = 10 + j / 1000.0;
            s.SampleReadingDecimals[size_t(j)][size_t(k)] = 3;
        }
    }
    s.AnalysisFileName = path.toStdString();
    s.DataChanged = true;
    ASSERT_EQ(SaveAnalysisCommand(s), SaveOutcome::Saved);
    std::size_t vxTempBytes = 0;
    for (const std::string& line : VxTempLines(s)) {
        vxTempBytes += line.size() + 2;
    }
    ASSERT_GT(vxTempBytes, 6000u) << "VXTemp must pass the limit well";

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.setChildProcessModifier([] {
        const rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
    });
    program.start(QStringLiteral(VELTRAX_PROGRAM_PATH), {path});
    ASSERT_TRUE(program.waitForStarted(10000));
    const auto stillRuns = [&program] {
        return !program.waitForFinished(0) && program.state() == QProcess::Running;
    };

    // The request, once the link window listens (the last step of the start-up's load).
    const QString address = LinkSocketPath("Veltrax|DDE_Form");
    QLocalSocket request;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            if (!stillRuns()) {
                return true;
            }
            request.connectToServer(address);
            return request.waitForConnected(200);
        },
        30000));
    ASSERT_TRUE(stillRuns()) << "the program ended during its start-up";
    const QByteArray folder = env.root().toUtf8();
    request.write("POKE txt_ReceiveRequest " + QByteArray::number(folder.size()) + "\n" + folder);
    ASSERT_TRUE(request.waitForBytesWritten(5000));

    // Further pokes, until one meets the request's handler running.
    QByteArray answer;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            if (!stillRuns()) {
                return true;
            }
            QLocalSocket probe;
            probe.connectToServer(address);
            if (!probe.waitForConnected(1000)) {
                return false;
            }
            probe.write("POKE txt_RequestAcknowledged 0\n");
            if (!probe.waitForReadyRead(2000) || !probe.canReadLine()) {
                return false;
            }
            answer = probe.readLine();
            return answer == "NAK busy\n";
        },
        30000));
    EXPECT_TRUE(stillRuns()) << "the program ended (SIGXFSZ at the write)";
    EXPECT_EQ(answer.toStdString(), "NAK busy\n");
    EXPECT_FALSE(QFile::exists(homeFolder + QStringLiteral("/VXTemp")));
    EXPECT_EQ(entries(homeFolder).join(QLatin1Char('|')).toStdString(),
              homeBefore.join(QLatin1Char('|')).toStdString());
    program.kill();
    program.waitForFinished(5000);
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
    std::string why;
    bool baselineWritten = true, settingWritten = true, listSaved = true;
    {
        DiskRoom room(1024);
        ASSERT_TRUE(room.ok());
        baselineWritten = WriteBaselineDefaults(s, &why); // checked once the room is back
        settingWritten = SettingsFile().writeString("Home Location", "Directory", "/lab");
        listSaved = apps.save(list);
    }
    EXPECT_FALSE(baselineWritten);
    EXPECT_EQ(why, "Write failed: " + std::string(std::strerror(EFBIG)));
    EXPECT_FALSE(settingWritten);
    EXPECT_FALSE(listSaved);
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
