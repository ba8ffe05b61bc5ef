// The commands that offer to save the analysis before they replace or end it (New, Open, Exit):
// answered Yes, they go on only once the analysis is in its file. A replace answered No, a
// cancelled save dialog or a failed write ends the command with the analysis, its name and
// every file as they were, against a recorded user interface and real files.
#include "engine/AnalysisState.h"
#include "engine/UiService.h"
#include "files/core/AnalysisFile.h"
#include "files/core/FileCommands.h"
#include "files/core/NewAnalysis.h"
#include "files/core/SavedState.h"
#include "mainwindow/core/ExitCommand.h"

#include "KeptAnalysis.h"
#include "RecordingUi.h"
#include "TempEnvironment.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vx {
namespace {

using test::RecordingUi;

QByteArray Bytes(const std::string& path) {
    QFile f(QString::fromStdString(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

class SaveFirst : public ::testing::Test {
    // First: put back after everything else has gone.
    test::KeptAnalysis keptAnalysis_;

protected:
    std::string path(const std::string& name) const {
        return (dir.path() + QStringLiteral("/")).toStdString() + name;
    }
    // An analysis of that nominal value written to name.
    void writeAnalysis(const std::string& name, double nominal) {
        AnalysisState other;
        NewAnalysis(other);
        other.SUMode = nominal;
        SaveAnalysisFile(other, path(name));
        ASSERT_FALSE(other.OperationFailed) << name;
    }

    test::TempEnvironment env;
    QTemporaryDir dir;
    QTemporaryDir home;
    RecordingUi quiet; // for writing the files
    AnalysisState s;
};

// An older "x.dat" beside a different "x.qvz", and a third analysis that Open is given: every
// offering command, answered Yes, and a save that does not happen (the replace of x.qvz answered
// No, the Save As dialog of an untitled analysis cancelled, a write into a folder that is gone)
// leaves the edited analysis, its name, the caption and both files as they were, and goes no
// further (no new analysis, no file opened, the program not ended).
TEST_F(SaveFirst, ASaveThatDidNotHappenStopsTheCommand) {
    struct Command {
        const char* name;
        std::function<void(AnalysisState&, int&)> run; // counts how often it went on
        bool confirms;                                 // Exit's confirmation comes first
    };
    const Command commands[] = {
        {"New", [](AnalysisState& st, int& on) { NewAnalysisCommand(st, [&on] { ++on; }); }, false},
        {"Open", [](AnalysisState& st, int& on) { OpenAnalysisCommand(st, [&on] { ++on; }); },
         false},
        {"Exit", [](AnalysisState& st, int& on) { RunExit(st, [&on] { ++on; }); }, true},
    };
    struct Save {
        const char* name;
        std::string file;         // the analysis's name before the command
        std::vector<int> answers; // after the save question's Yes
    };
    writeAnalysis("x.dat", 10);
    writeAnalysis("x.qvz", 99);
    writeAnalysis("other.qvz", 55);
    const QByteArray dat = Bytes(path("x.dat"));
    const QByteArray qvz = Bytes(path("x.qvz"));
    const Save saves[] = {
        {"the replace answered No", path("x.dat"), {msg::No}},
        {"the save dialog cancelled", "(Untitled)", {}},
        {"a failed write", path("gone/x.dat"), {}},
    };
    for (const Command& command : commands) {
        for (const Save& save : saves) {
            SCOPED_TRACE(std::string(command.name) + ", " + save.name);
            RecordingUi ui; // this row's answers and records
            NewAnalysis(s);
            s.HomeDirectory = home.path().toStdString();
            s.AnalysisFileName = save.file;
            ui.setCaption("Veltrax", "Veltrax - " + save.file);
            RecordSavedState(s);
            s.DataChanged = false;
            s.SUMode = 11; // the edits
            ui.setCaption("SystemIDBox", "Edited");
            if (command.confirms) {
                ui.answer(msg::Ok);
            }
            ui.answer(msg::Yes);
            for (const int a : save.answers) {
                ui.answer(a);
            }
            const bool untitled = save.file == "(Untitled)";
            if (untitled) {
                ui.chooseFile(std::nullopt); // the Save As dialog
            }
            ui.chooseFile(path("other.qvz")); // the open dialog, if it shows
            int wentOn = 0;
            command.run(s, wentOn);

            EXPECT_EQ(wentOn, 0) << "the command went on";
            EXPECT_EQ(s.SUMode, 11);
            EXPECT_EQ(ui.caption("SystemIDBox"), "Edited");
            EXPECT_EQ(s.AnalysisFileName, save.file);
            EXPECT_EQ(ui.caption("Veltrax"), "Veltrax - " + save.file);
            EXPECT_TRUE(s.DataChanged) << "the next save question is still asked";
            EXPECT_EQ(Bytes(path("x.dat")), dat);
            EXPECT_EQ(Bytes(path("x.qvz")), qvz);
            EXPECT_FALSE(s.ExitInProgress);
            EXPECT_EQ(ui.fileDialogs.size(), untitled ? 1u : 0u) << "only the save dialog showed";
        }
    }
}

} // namespace
} // namespace vx
