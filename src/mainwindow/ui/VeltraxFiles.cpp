// The File menu's analysis commands (New, Open, Save, Save As) and Exit.
#include "mainwindow/ui/Veltrax.h"

#include "engine/AnalysisState.h"
#include "files/core/FileCommands.h"
#include "mainwindow/core/ExitCommand.h"

namespace vx {

// The refresh goes in as a callback, so the command decides whether and when it runs.
void Veltrax::NewAnalysisFile_Click() {
    NewAnalysisCommand(state(), [this] { RefreshMainScreen(); });
}

void Veltrax::mnu_File_Open_Click() {
    OpenAnalysisCommand(state(), [this] { RefreshMainScreen(); });
}

// Gets the state alone, with no screen refresh to call back.
void Veltrax::mnu_File_Save_Click() {
    SaveAnalysisCommand(state());
}

void Veltrax::mnu_File_SaveAs_Click() {
    SaveAnalysisAsCommand(state());
}

// EndProgram is handed over, not called here: RunExit decides whether it runs.
void Veltrax::ExitAnalysis_Click() {
    RunExit(state(), [] { EndProgram(); });
}

// Runs last in registerComputeAndFileCommands. Unlike ComputeResults, these commands are added
// without an availability test.
void Veltrax::registerFileCommands() {
    addCommand(QStringLiteral("NewAnalysisFile"), [this] { NewAnalysisFile_Click(); });
    addCommand(QStringLiteral("mnu_File_Open"), [this] { mnu_File_Open_Click(); });
    addCommand(QStringLiteral("mnu_File_Save"), [this] { mnu_File_Save_Click(); });
    addCommand(QStringLiteral("mnu_File_SaveAs"), [this] { mnu_File_SaveAs_Click(); });
    addCommand(QStringLiteral("ExitAnalysis"), [this] { ExitAnalysis_Click(); });
}

} // namespace vx
