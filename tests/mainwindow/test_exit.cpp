// Exit: the confirmation, the exchange file for the sibling program, the save question, the
// help windows, the windows unloaded in order, and every way back to a running program; and
// the main window's close box, which runs the same sequence.
#include "engine/AnalysisState.h"
#include "files/core/AnalysisFile.h"
#include "files/core/NewAnalysis.h"
#include "files/core/SavedState.h"
#include "mainwindow/core/ExitCommand.h"
#include "mainwindow/ui/Veltrax.h"

#include "KeptAnalysis.h"
#include "KeptMainWindowOptions.h"
#include "RecordingUi.h"
#include "TempEnvironment.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtTest/qtestspontaneevent.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace vx {
namespace {

using test::RecordingUi;

class ExitTest : public ::testing::Test {
    // First: put back after everything else has gone.
    test::KeptAnalysis keptAnalysis_;
    test::KeptMainWindowOptions keptOptions_;

protected:
    void SetUp() override {
        NewAnalysis(s);
        s.HomeDirectory = home.path().toStdString();
        ui.messages.clear();
        ui.windowsUnloaded.clear();
    }
    bool exit() {
        return RunExit(s, [this] { ++ended; });
    }
    std::string vxTemp() const { return s.HomeDirectory + "/VXTemp"; }
    QByteArray vxTempText() const {
        QFile f(QString::fromStdString(vxTemp()));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    test::TempEnvironment env;
    QTemporaryDir home;
    RecordingUi ui;
    AnalysisState s;
    int ended = 0;
};

TEST_F(ExitTest, AnUnchangedAnalysisEndsAfterOneConfirmation) {
    EXPECT_TRUE(exit());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "This will end your Veltrax session.");
    EXPECT_EQ(ui.messages[0].title, "Exit Veltrax");
    EXPECT_EQ(ui.messages[0].style, msg::OkCancel + msg::Exclamation);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(vxTemp())));
    // Both help viewers close.
    const std::vector<test::HelpRecord> help = {{state().HelpFilePath, help::Close, 0},
                                                {"usinghelp.hlp", help::Close, 0}};
    EXPECT_EQ(ui.helpCalls, help);
    std::vector<std::string> unloaded = ExitUnloadOrder();
    unloaded.insert(unloaded.end(), ExitFinalUnloadOrder().begin(), ExitFinalUnloadOrder().end());
    EXPECT_EQ(ui.windowsUnloaded, unloaded);
    EXPECT_EQ(unloaded.front(), "DummyForm");
    EXPECT_EQ(unloaded.back(), "Veltrax");
    EXPECT_EQ(ended, 1);
}

TEST_F(ExitTest, EveryCancelKeepsTheProgramRunning) {
    struct Case {
        const char* name;
        std::vector<int> answers;
        bool changed;
        bool vxTempWritten;
    };
    const Case cases[] = {
        {"confirmation cancelled", {msg::Cancel}, true, false},
        {"save question cancelled", {msg::Ok, msg::Cancel}, true, true},
        {"save dialog of an untitled analysis cancelled", {msg::Ok, msg::Yes}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        QFile::remove(QString::fromStdString(vxTemp()));
        ui.helpCalls.clear();
        ended = 0;
        ui.setCaption("SystemIDBox", "Fluke");
        for (int a : c.answers) {
            ui.answer(a);
        }
        ui.chooseFile(std::nullopt);
        EXPECT_FALSE(exit());
        EXPECT_EQ(ended, 0);
        EXPECT_FALSE(s.ExitInProgress) << "validation messages show again";
        EXPECT_EQ(QFile::exists(QString::fromStdString(vxTemp())), c.vxTempWritten);
        EXPECT_TRUE(ui.windowsUnloaded.empty());
        EXPECT_TRUE(ui.helpCalls.empty());
        if (c.answers.size() > 1) {
            EXPECT_EQ(ui.messages[1].text, "Save changes to (Untitled)?");
            EXPECT_EQ(ui.messages[1].title, "");
            EXPECT_EQ(ui.messages[1].style, msg::YesNoCancel);
        } else {
            EXPECT_FALSE(s.OperationFailed);
        }
        EXPECT_EQ(ui.caption("SystemIDBox"), "Fluke");
    }
}

TEST_F(ExitTest, NoEndsWithoutSavingAndTheExchangeFileHoldsTheUnsavedAnalysis) {
    ui.setCaption("MTEDescriptionBox", "Unsaved reference standard");
    ui.answers({msg::Ok, msg::No});
    EXPECT_TRUE(exit());
    EXPECT_EQ(ui.messages.size(), 2u);
    EXPECT_TRUE(ui.fileDialogs.empty());
    EXPECT_TRUE(vxTempText().contains("Unsaved reference standard"));
    EXPECT_EQ(ended, 1);
}

TEST_F(ExitTest, YesSavesATitledAnalysisAndEnds) {
    QTemporaryDir dir;
    const std::string file = (dir.path() + QStringLiteral("/pump.qvz")).toStdString();
    s.AnalysisFileName = file;
    s.SUMode = 3.5;
    ui.answers({msg::Ok, msg::Yes});
    EXPECT_TRUE(exit());
    EXPECT_EQ(ui.messages[1].text, "Save changes to " + file + "?");
    AnalysisState reread;
    OpenAnalysisFile(reread, file);
    EXPECT_EQ(reread.SUMode, 3.5);
    EXPECT_EQ(ended, 1);

    // A save that fails keeps the program running.
    SetUp();
    ended = 0;
    s.AnalysisFileName = dir.path().toStdString() + "/missing folder/pump.qvz";
    s.SUMode = 4;
    ui.answers({msg::Ok, msg::Yes});
    EXPECT_FALSE(exit());
    EXPECT_EQ(ui.messages.back().text,
              "Error Writing Analysis Data\r\nCannot create a file in the folder: " +
                  std::string(std::strerror(ENOENT)));
    EXPECT_EQ(ended, 0);
    EXPECT_FALSE(s.ExitInProgress);
    EXPECT_TRUE(s.DataChanged);
}

// The close box of the main window runs Exit; Cancel leaves the window open and unchanged.
TEST(ExitWindow, TheCloseBoxRunsExit) {
    // Put back when the test goes: the analysis and the main window's options it changes.
    const test::KeptAnalysis keptAnalysis;
    const test::KeptMainWindowOptions keptOptions;
    test::TempEnvironment env;
    RecordingUi ui;
    int ended = 0;
    SetEndProgramRoutine([&ended] { ++ended; });
    Veltrax* w = VeltraxInstance();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    state() = AnalysisState{}; // nothing to save, whatever an earlier test left
    state().HomeDirectory = env.root().toStdString();

    ui.answer(msg::Cancel);
    // The close box: a close request that comes from the window system.
    QCloseEvent closeBox;
    QSpontaneKeyEvent::setSpontaneous(&closeBox);
    qApp->notify(w, &closeBox);
    EXPECT_FALSE(closeBox.isAccepted());
    ASSERT_EQ(ui.titles(), std::vector<std::string>{"Exit Veltrax"});
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(ended, 0);

    // File > Exit runs the same sequence.
    ui.answer(msg::Ok);
    EXPECT_TRUE(w->RunCommand(QStringLiteral("ExitAnalysis")));
    EXPECT_EQ(ended, 1);
    SetEndProgramRoutine({});
}

} // namespace
} // namespace vx
