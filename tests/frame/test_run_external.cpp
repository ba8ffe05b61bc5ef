// The external applications window: loading the list, keeping it, and the three ways of
// starting a program, with a recorded user interface standing in for dialogs and the launcher.
#include "engine/AnalysisState.h"
#include "frame/core/Startup.h"
#include "frame/ui/QtUiService.h"
#include "frame/ui/ToolbarImages.h"
#include "frame/ui/form_RunExternal.h"

#include "KeptAnalysis.h"
#include "RecordingUi.h"
#include "TempEnvironment.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <signal.h>

namespace vx {
namespace {

using test::ProgramStart;
using test::RecordingUi;

class RunExternalTest : public ::testing::Test {
    // First: put back after everything else has gone.
    test::KeptAnalysis keptAnalysis_;

protected:
    void SetUp() override {
        savedHome_ = state().HomeDirectory;
        state().HomeDirectory = (env_.root() + QStringLiteral("/home")).toStdString();
        listFile_ = ExternalAppListPath();
    }
    void TearDown() override {
        if (window_) {
            delete window_;
        }
        state().HomeDirectory = savedHome_;
    }

    void writeList(const QByteArray& text) {
        ExternalAppList().save(listFile_); // creates the folder
        QFile f(listFile_);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    QByteArray listOnDisk() const {
        QFile f(listFile_);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    form_RunExternal* open() {
        window_ = form_RunExternalInstance();
        window_->show();
        return window_;
    }
    template <class T> T* get(const char* name) {
        T* w = window_->findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QLineEdit* box(const char* name) { return get<QLineEdit>(name); }
    QString text(const char* name) { return box(name)->text(); }
    void press(const char* name) { get<QPushButton>(name)->click(); }
    void menu(const char* name) { get<QAction>(name)->trigger(); }
    QStringList listed() {
        QStringList names;
        auto* list = get<QListWidget>("Lst_Apps");
        for (int i = 0; i < list->count(); ++i) {
            names << list->item(i)->text();
        }
        return names;
    }
    void select(int row) {
        get<QListWidget>("Lst_Apps")->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    }

    test::TempEnvironment env_;
    RecordingUi ui_;
    QString listFile_;
    QPointer<form_RunExternal> window_;
    std::string savedHome_;
};

TEST_F(RunExternalTest, LoadsTheListInNameOrderAndShowsTheFirstEntry) {
    writeList("Sheet\t/opt/sheet\tcsv\r\nCalc\t/usr/bin/calc\t\r\neditor\t/usr/bin/ed\ttxt\r\n");
    open();
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("Run External Application"));
    EXPECT_EQ(listed(), QStringList({"Calc", "editor", "Sheet"}));
    EXPECT_EQ(text("txt_AppName"), QStringLiteral("Calc"));
    EXPECT_EQ(text("txt_AppPath"), QStringLiteral("/usr/bin/calc"));
    EXPECT_EQ(text("txt_AppExt"), QString());
    // A program without a file type always starts without a file.
    EXPECT_TRUE(get<QCheckBox>("chk_NewFile")->isChecked());
    EXPECT_FALSE(get<QCheckBox>("chk_NewFile")->isEnabled());

    select(2);
    EXPECT_EQ(text("txt_AppName"), QStringLiteral("Sheet"));
    EXPECT_EQ(text("txt_AppPath"), QStringLiteral("/opt/sheet"));
    EXPECT_EQ(text("txt_AppExt"), QStringLiteral("csv"));
    EXPECT_FALSE(get<QCheckBox>("chk_NewFile")->isChecked());
    EXPECT_TRUE(get<QCheckBox>("chk_NewFile")->isEnabled());
    EXPECT_TRUE(ui_.messages.empty());
    // The buttons show the program's hover pointer.
    EXPECT_EQ(get<QPushButton>("cmd_Run")->cursor().shape(), HoverPointer().shape());
}

TEST_F(RunExternalTest, AddDeleteAndRenameKeepTheListAndItsFile) {
    open(); // no list file yet: an empty list
    EXPECT_TRUE(listed().isEmpty());

    box("txt_AppName")->setText(QStringLiteral("Viewer"));
    box("txt_AppPath")->setText(QStringLiteral("/usr/bin/viewer"));
    box("txt_AppExt")->setText(QStringLiteral("pdf"));
    menu("mnu_Edit(0)");
    box("txt_AppName")->setText(QStringLiteral("Atlas"));
    box("txt_AppPath")->setText(QStringLiteral("/usr/bin/atlas"));
    box("txt_AppExt")->setText(QStringLiteral("map"));
    menu("mnu_Edit(0)");
    EXPECT_EQ(listed(), QStringList({"Atlas", "Viewer"}));
    EXPECT_EQ(get<QListWidget>("Lst_Apps")->currentRow(), 0); // the new entry is selected
    EXPECT_EQ(listOnDisk(), QByteArray("Atlas\t/usr/bin/atlas\tmap\r\n"
                                       "Viewer\t/usr/bin/viewer\tpdf\r\n"));

    // A refused add changes neither the list nor the file.
    box("txt_AppExt")->setText(QStringLiteral("pdf"));
    box("txt_AppName")->setText(QStringLiteral("Other"));
    menu("mnu_Edit(0)");
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].text, "The File Extension is already in the list");
    EXPECT_EQ(listed(), QStringList({"Atlas", "Viewer"}));

    // Rename by path: the list follows, in name order.
    select(1);
    box("txt_AppName")->setText(QStringLiteral("Reader"));
    menu("mnu_Update(0)");
    EXPECT_EQ(listed(), QStringList({"Atlas", "Reader"}));
    EXPECT_TRUE(listOnDisk().contains("Reader\t/usr/bin/viewer\tpdf\r\n"));

    // Delete with nothing selected asks nothing; with a selection it asks first.
    press("cmd_NewApp");
    ui_.messages.clear();
    menu("mnu_Edit(2)");
    EXPECT_TRUE(ui_.messages.empty());
    select(0);
    ui_.answer(6);
    menu("mnu_Edit(2)");
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].title, "Remove Application");
    EXPECT_EQ(listed(), QStringList({"Reader"}));
    EXPECT_EQ(text("txt_AppName"), QString());
    EXPECT_EQ(listOnDisk(), QByteArray("Reader\t/usr/bin/viewer\tpdf\r\n"));

    // Closing writes the list again even when nothing changed.
    QFile::remove(listFile_);
    menu("mnu_Close");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window_.isNull());
    EXPECT_EQ(listOnDisk(), QByteArray("Reader\t/usr/bin/viewer\tpdf\r\n"));
}

TEST_F(RunExternalTest, RunsAProgramWithAFileAsOneArgument) {
    writeList("Editor\t/usr/bin/editor\ttxt\r\n");
    open();
    ui_.chooseFile(std::string("/data/my docs/-rf; notes.txt"));
    press("cmd_Run");
    ASSERT_EQ(ui_.fileDialogs.size(), 1u);
    EXPECT_EQ(ui_.fileDialogs[0].filter, "Editor (*.txt)|*.txt");
    ASSERT_EQ(ui_.programsStarted.size(), 1u);
    const ProgramStart& s = ui_.programsStarted[0];
    EXPECT_EQ(s.program, "/usr/bin/editor");
    EXPECT_EQ(s.arguments, std::vector<std::string>{"/data/my docs/-rf; notes.txt"});
    EXPECT_EQ(s.workingFolder, "/data/my docs");
    EXPECT_TRUE(ui_.messages.empty());

    // A program that cannot be started: the association message.
    ui_.startSucceeds = false;
    ui_.chooseFile(std::string("/data/a.txt"));
    press("cmd_Run");
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].text,
              "Please associate the 'txt' file extension with the desired application");
    EXPECT_EQ(ui_.messages[0].style, 0);
    EXPECT_FALSE(state().OperationFailed);

    // A cancelled file dialog starts nothing.
    press("cmd_Run");
    EXPECT_EQ(ui_.programsStarted.size(), 2u);
}

TEST_F(RunExternalTest, RunsAProgramWithoutAFile) {
    writeList("Calc\t/usr/bin/calc\t\r\n");
    open();
    press("cmd_Run");
    ASSERT_EQ(ui_.programsStarted.size(), 1u);
    EXPECT_EQ(ui_.programsStarted[0].program, "/usr/bin/calc");
    EXPECT_TRUE(ui_.programsStarted[0].arguments.empty());
    EXPECT_TRUE(ui_.fileDialogs.empty());

    // A failed start is reported; the program goes on.
    ui_.startSucceeds = false;
    press("cmd_Run");
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].title, "No Application");

    // New File with an entry that is not in the list.
    press("cmd_NewApp");
    box("txt_AppName")->setText(QStringLiteral("Unlisted"));
    box("txt_AppPath")->setText(QStringLiteral("/opt/unlisted"));
    box("txt_AppExt")->setText(QStringLiteral("u"));
    get<QCheckBox>("chk_NewFile")->setChecked(true);
    press("cmd_Run");
    ASSERT_EQ(ui_.messages.size(), 2u);
    EXPECT_EQ(ui_.messages[1].text,
              "If adding a new application, you must add it to the list before it can be "
              "launched.\r\nOtherwise, select the application to be run from the list.");
    EXPECT_EQ(ui_.messages[1].title, "No Action");
}

TEST_F(RunExternalTest, ExecutableModePicksAnyProgram) {
    writeList("Editor\t/usr/bin/editor\ttxt\r\n");
    open();
    auto* exe = get<QCheckBox>("chk_Exe");
    exe->setChecked(true);
    EXPECT_FALSE(get<QListWidget>("Lst_Apps")->isEnabled());
    EXPECT_TRUE(get<QListWidget>("Lst_Apps")->selectedItems().isEmpty());
    EXPECT_FALSE(box("txt_AppName")->isEnabled());
    EXPECT_FALSE(get<QAction>("mnu_Edit(0)")->isEnabled());

    ui_.chooseFile(std::string("/opt/tool/run me"));
    press("cmd_Run");
    ASSERT_EQ(ui_.programsStarted.size(), 1u);
    EXPECT_EQ(ui_.programsStarted[0].program, "/opt/tool/run me");
    EXPECT_EQ(ui_.fileDialogs[0].filter, "Executable Files (*)|*");

    press("cmd_Run"); // cancelled
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].text, "No application was selected.");
    EXPECT_EQ(ui_.messages[0].title, "No Application");
    EXPECT_FALSE(state().OperationFailed);

    // Leaving the mode brings the selection and its fields back.
    exe->setChecked(false);
    EXPECT_TRUE(get<QListWidget>("Lst_Apps")->isEnabled());
    EXPECT_EQ(get<QListWidget>("Lst_Apps")->currentRow(), 0);
    EXPECT_EQ(text("txt_AppName"), QStringLiteral("Editor"));
    EXPECT_EQ(text("txt_AppPath"), QStringLiteral("/usr/bin/editor"));
    EXPECT_TRUE(get<QAction>("mnu_Edit(0)")->isEnabled());
}

TEST_F(RunExternalTest, EmptyPathAndNameShowOnlyThePicksMessage) {
    open();
    press("cmd_Run");
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].text, "An Application Name must be entered or selected.");
    EXPECT_EQ(ui_.messages[0].title, "No Application");
    EXPECT_EQ(ui_.messages[0].style, 64);
    EXPECT_TRUE(ui_.fileDialogs.empty());
    EXPECT_TRUE(ui_.programsStarted.empty());
}

TEST_F(RunExternalTest, ExampleFileMustCarryTheExtension) {
    open();
    press("cmd_BrowseFiles");
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].text,
              "You need to enter a file extension for the file type of interest.");
    EXPECT_EQ(ui_.messages[0].style, 48);

    box("txt_AppExt")->setText(QStringLiteral("docx"));
    const struct {
        const char* file;
        const char* title; // nullptr: accepted
    } cases[] = {
        {"/d/README", "No Extension"},
        {"/d/report.DOCX", "Extension Mismatch"}, // letter case counts
        {"/d/report.doc", "Extension Mismatch"},
        {"/d/report.docx", nullptr}, // any length of extension is allowed
    };
    for (const auto& c : cases) {
        ui_.messages.clear();
        ui_.chooseFile(std::string(c.file));
        press("cmd_BrowseFiles");
        EXPECT_EQ(ui_.fileDialogs.back().filter, "Application Files (*.docx)|*.docx");
        EXPECT_EQ(text("txt_FilePath"), QLatin1String(c.file));
        if (c.title) {
            ASSERT_EQ(ui_.messages.size(), 1u) << c.file;
            EXPECT_EQ(ui_.messages[0].title, c.title) << c.file;
        } else {
            EXPECT_TRUE(ui_.messages.empty()) << c.file;
        }
    }
}

TEST_F(RunExternalTest, HelpOpensItsTopic) {
    const std::string savedHelp = state().HelpFilePath;
    state().HelpFilePath = "/home/ann/Help/morvane.hlp";
    open();
    menu("mnu_Help");
    ASSERT_EQ(ui_.helpCalls.size(), 1u);
    EXPECT_EQ(ui_.helpCalls[0],
              (test::HelpRecord{"/home/ann/Help/morvane.hlp", help::ShowTopic, 1053}));
    state().HelpFilePath = savedHelp;
}

// SIGXFSZ in a /proc/<pid>/status text: whether it is ignored, and whether it is caught.
struct FileSizeSignal {
    bool ignored = false;
    bool caught = false;
};
FileSizeSignal FileSizeSignalIn(const QByteArray& status) {
    const auto bit = [&status](const char* field) {
        for (const QByteArray& line : status.split('\n')) {
            if (line.startsWith(field)) {
                const quint64 mask =
                    line.mid(int(qstrlen(field))).trimmed().toULongLong(nullptr, 16);
                return (mask >> (SIGXFSZ - 1) & 1) != 0;
            }
        }
        ADD_FAILURE() << "no " << field << " in " << status.toStdString();
        return false;
    };
    return {bit("SigIgn:"), bit("SigCgt:")};
}

// The program's own set-up keeps a write past the file-size limit from ending it, and what it
// starts through the runner does not inherit SIGXFSZ ignored: a script
// in the list writes its signal lines of /proc/self/status, started by the program launcher of
// the running program.
TEST_F(RunExternalTest, StartedProgramsSeeTheFileSizeSignalAtItsDefault) {
    struct sigaction before {};
    sigaction(SIGXFSZ, nullptr, &before);
    CatchFileSizeSignal();
    QFile own(QStringLiteral("/proc/self/status"));
    ASSERT_TRUE(own.open(QIODevice::ReadOnly));
    const FileSizeSignal parent = FileSizeSignalIn(own.readAll());
    EXPECT_TRUE(parent.caught) << "the program itself is not ended by it";

    const QString folder = env_.root() + QStringLiteral("/programs");
    const QString script = folder + QStringLiteral("/report-signals");
    const QString report = folder + QStringLiteral("/signals.txt");
    ASSERT_TRUE(QDir().mkpath(folder));
    {
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n"
                "grep '^Sig' /proc/self/status > \"$0.part\" && mv \"$0.part\" \"" +
                report.toUtf8() + "\"\n");
    }
    ASSERT_TRUE(
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    writeList("Signals\t" + script.toUtf8() + "\t\r\n");

    // The runner with the program's own launcher.
    struct LaunchingUi : RecordingUi {
        bool startProgram(const std::string& program, const std::vector<std::string>& arguments,
                          const std::string& workingFolder) override {
            RecordingUi::startProgram(program, arguments, workingFolder);
            return launcher.startProgram(program, arguments, workingFolder);
        }
        QtUiService launcher;
    } launching;
    open();
    press("cmd_Run");
    ASSERT_EQ(launching.programsStarted.size(), 1u);
    EXPECT_TRUE(launching.messages.empty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(report); }, 10000));
    QFile f(report);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const FileSizeSignal child = FileSizeSignalIn(f.readAll());
    // Only an ignored signal can be handed on: a started program runs its own code in place of
    // Veltrax's, so Veltrax's handler is gone there and a caught signal is always back at its
    // default; an ignored one would stay ignored.
    EXPECT_FALSE(child.ignored) << "the started program inherits the ignored signal";
    sigaction(SIGXFSZ, &before, nullptr);
}

} // namespace
} // namespace vx
