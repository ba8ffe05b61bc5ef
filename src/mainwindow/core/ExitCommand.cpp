/*
 * Ends the program in two stages: questions that can still call the exit off, then a teardown that
 * runs to the end. RunExit drives both, and ConfirmExit hands its answer back through
 * OperationFailed in the shared AnalysisState. ExitInProgress is raised before the first question
 * and lowered again on the paths that keep the program running. The ending itself is a routine
 * that can be replaced.
 */
#include "mainwindow/core/ExitCommand.h"

#include "engine/UiService.h"
#include "files/core/FileCommands.h"
#include "files/core/SavedState.h"
#include "files/core/VxTempFile.h"
#include "frame/plain/HelpContexts.h"

#include <QCoreApplication>

#include <exception>

namespace vx {

namespace {

std::function<void()>& endRoutine() {
    static std::function<void()> routine;
    return routine;
}

void unloadAll(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        // The try sits inside the loop, so the names after a failing one are still unloaded.
        try {
            ui().unloadWindow(name);
        } catch (const std::exception&) {
            // A window that fails to unload does not keep the program running.
        }
    }
}

} // namespace

void ConfirmExit(AnalysisState& s) {
    s.OperationFailed = false;
    if (MsgBox(kExitConfirmText, msg::OkCancel + msg::Exclamation, kExitConfirmTitle) ==
        msg::Cancel) {
        s.OperationFailed = true;
        return;
    }
    // This runs before the save question, so the file is written even when the user then cancels
    // there.
    WriteVxTempFile(s);
}

const std::vector<std::string>& ExitUnloadOrder() {
    static const std::vector<std::string> names = {
        "DummyForm", "AboutBox",          "form_RunExternal", "BaselineAnalysis", "MTEPlot",
        "SUPlot",    "PrintDialog",       "MTEError",         "FAFORM",           "EqRatio",
        "GuardPlot", "GuardbandAnalysis", "SplashForm",       "CommonDialogue"};
    return names;
}

const std::vector<std::string>& ExitFinalUnloadOrder() {
    static const std::vector<std::string> names = {"DDE_Form", "BiasCalcOption",
                                                   "ReliabilityModelCoefficients", "Veltrax"};
    return names;
}

bool RunExit(AnalysisState& s, const std::function<void()>& endProgram) {
    s.ExitInProgress = true;
    ConfirmExit(s);
    if (s.OperationFailed) {
        // The flag only carried the Cancel answer out of ConfirmExit; left set, it would look like
        // a failure to later code.
        s.OperationFailed = false;
        s.ExitInProgress = false;
        return false;
    }

    AnalysisChangedSinceSave(s);
    // The save question carries the application's default title.
    if (s.DataChanged && !OfferToSaveChanges(s, "")) {
        s.ExitInProgress = false;
        return false;
    }

    CloseHelp();
    unloadAll(ExitUnloadOrder());
    try {
        ui().yieldEvents();
    } catch (const std::exception&) {
    }
    unloadAll(ExitFinalUnloadOrder());
    endProgram();
    return true;
}

void SetEndProgramRoutine(std::function<void()> routine) {
    endRoutine() = std::move(routine);
}

void EndProgram() {
    // An empty std::function tests false here; calling it would throw std::bad_function_call.
    if (endRoutine()) {
        endRoutine()();
        return;
    }
    QCoreApplication::exit(0);
}

} // namespace vx
