/*
 * Starts the user's spreadsheet or calculator and lets the user choose which program that is. A
 * run function reads the stored path and launches it when the file exists; otherwise it asks
 * whether to set one up, calls LocateApplication and reads the settings again. LocateApplication
 * returns nothing: the program it finds travels through the settings file, and its outcome through
 * state().OperationFailed, which SetUpApplication checks before it runs anything.
 */
#include "frame/core/PreferredApps.h"

#include "engine/AnalysisState.h"
#include "engine/UiService.h"
#include "files/core/SettingsFile.h"
#include "frame/core/ProgramLookup.h"

#include <QFileInfo>

namespace vx {

const QStringList kCalculatorPrograms = {QStringLiteral("gnome-calculator"),
                                         QStringLiteral("kcalc"), QStringLiteral("galculator"),
                                         QStringLiteral("qalculate-gtk"), QStringLiteral("xcalc")};

namespace {

constexpr const char* kSpreadsheet = "Spreadsheet";
constexpr const char* kCalculator = "Calculator";

std::string trimmed(const std::string& s) {
    return QString::fromStdString(s).trimmed().toStdString();
}

bool fileExists(const std::string& path) {
    // A folder of that name does not count, while a link that leads to a file does.
    return !path.empty() && QFileInfo(QString::fromStdString(path)).isFile();
}

// Starts the program in its own folder; a failed start is not reported.
void launch(const std::string& program) {
    const QFileInfo info(QString::fromStdString(program));
    ui().startProgram(program, {}, info.absolutePath().toStdString());
}

} // namespace

void RunSpreadsheet() {
    ui().setBusy(true);
    const std::string path = trimmed(ReadPreferredApplication(kSpreadsheet));
    if (fileExists(path)) {
        launch(path);
    } else if (MsgBox("Unable to locate a spreadsheet application.  Do you want to set this up?",
                      msg::YesNo + msg::Question, "Missing Application") == msg::Yes) {
        LocateApplication("Spreadsheet");
        const std::string located = trimmed(ReadPreferredApplication(kSpreadsheet));
        if (!located.empty()) {
            launch(located);
        }
    }
    ui().setBusy(false);
}

void RunCalculator() {
    const std::string path = ReadPreferredApplication(kCalculator);
    std::string program = path;
    // Only an empty setting starts the search along the PATH. A stored path whose file is gone is
    // not replaced by another calculator but leads to the question below, as does a search that
    // finds nothing.
    if (path.empty()) {
        program = FindFirstProgram(kCalculatorPrograms).toStdString();
    }
    if (fileExists(program)) {
        launch(program);
    } else if (MsgBox("Unable to locate the preferred calculator.  Do you want to find this "
                      "yourself?",
                      msg::YesNo + msg::Question, "Missing Calculator") == msg::Yes) {
        LocateApplication("Calculator");
        const std::string located = trimmed(ReadPreferredApplication(kCalculator));
        if (!located.empty()) {
            launch(located);
        }
    }
    ui().yieldEvents();
    ui().setBusy(false);
}

void LocateApplication(const std::string& kind) {
    // Cleared first, so that SetUpApplication judges this call and not a failure left by an
    // earlier operation.
    state().OperationFailed = false;
    std::string chosen;
    if (!ui().openFileDialog("Locate an Example " + kind + " File", "All File Types (*)|*",
                             chosen)) {
        state().OperationFailed = true;
        return;
    }
    const std::string example = trimmed(chosen);
    // A dialog accepted with a blank name is no failure: the flag stays clear and the stored
    // program is kept, so SetUpApplication goes on to run that one.
    if (example.empty()) {
        return;
    }
    const std::string program =
        FindProgramForFile(QString::fromStdString(example)).trimmed().toStdString();
    if (program.empty()) {
        MsgBox("The application is not executable.", msg::OkOnly + msg::Critical,
               "Improper Application");
        state().OperationFailed = true;
        return;
    }
    std::string why;
    if (!WritePreferredApplication(kind == kSpreadsheet ? kSpreadsheet : kCalculator, program,
                                   &why)) {
        // A settings file that cannot be written counts as a failure too, although a program was
        // found, so SetUpApplication then starts nothing.
        ShowSettingsWriteError(why);
        state().OperationFailed = true;
    }
}

void SetUpApplication(int which) {
    if (which == 0) {
        LocateApplication("Spreadsheet");
        if (!state().OperationFailed) {
            RunSpreadsheet();
        }
    } else if (which == 1) {
        LocateApplication("Calculator");
        if (!state().OperationFailed) {
            RunCalculator();
        }
    }
}

void RunMenuOption(int index) {
    switch (index) {
    case 0:
        ui().showWindowModal("form_RunExternal");
        break;
    case 1:
        RunSpreadsheet();
        break;
    case 2:
        RunCalculator();
        break;
    default:
        break;
    }
}

} // namespace vx
