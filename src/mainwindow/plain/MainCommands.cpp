/*
 * Holds the main window's menu tree and its toolbar as constant tables and hands them out as
 * read-only views. The shape of the menu tree comes from the order and the levels of its rows, so
 * moving a row can move an item into another menu. A toolbar row points to a menu row by name, as
 * plain text, so an item renamed in one table has to be renamed in the other. A click is resolved
 * by looking up the button's key and then acting on the action and target of the row found.
 */
#include "mainwindow/plain/MainCommands.h"

#include <array>

namespace vx {

namespace {

// A row belongs to the nearest row above it that has a lower level: "Spreadsheet" (2) hangs under
// "Se&lect" (1), which hangs under "Ru&n" (0). A level 0 row followed at once by another one, such
// as "&Baseline", is a menu bar item without a menu. A separator inside an array of items uses up
// an index, as mnu_Run_Options(3) does.
constexpr std::array kMenu = {
    MenuEntry{0, "FileAnalysis", "&File", ""},
    MenuEntry{1, "NewAnalysisFile", "&New Analysis", ""},
    MenuEntry{1, "mnu_File_Open", "&Open...", ""},
    MenuEntry{1, "mnu_File_Save", "&Save", ""},
    MenuEntry{1, "mnu_File_SaveAs", "Save &As...", ""},
    MenuEntry{1, "mnu_FileSaveSummary", "Save &Data Summary...", ""},
    MenuEntry{1, "sep1", "-", ""},
    MenuEntry{1, "PrintAnalysisResults", "&Print...", ""},
    MenuEntry{1, "mnu_Preview", "Print Pre&view", ""},
    MenuEntry{1, "sep2", "-", ""},
    MenuEntry{1, "mnu_File_RunExternal", "&Run External Application", ""},
    MenuEntry{1, "mnu_Link", "&Link to Kestrium", "", false},
    MenuEntry{1, "mnu_File_ImportUncerData", "&Import Kestrium Data", ""},
    MenuEntry{1, "mnu_FindUncer", "Locate &Kestrium", ""},
    MenuEntry{1, "FileSep2", "-", ""},
    MenuEntry{1, "mnu_Notes", "&Notes", ""},
    MenuEntry{1, "FileSep3", "-", ""},
    MenuEntry{1, "ExitAnalysis", "E&xit", ""},
    MenuEntry{0, "mnu_Edit", "&Edit", ""},
    MenuEntry{1, "mnu_Edit_Undo", "&Undo", ""},
    MenuEntry{1, "UndoSep", "-", ""},
    MenuEntry{1, "mnu_Edit_Cut", "Cu&t", "Ctrl+X"},
    MenuEntry{1, "mnu_Edit_Copy", "&Copy", "Ctrl+C"},
    MenuEntry{1, "mnu_Edit_Paste", "&Paste", "Ctrl+V"},
    MenuEntry{1, "mnu_Edit_Delete", "&Delete", "Del"},
    MenuEntry{1, "mnu_Edit_Dash1", "-", ""},
    MenuEntry{1, "mnu_Units", "Measurement &Units", ""},
    MenuEntry{0, "BaselineAnalysisScreen", "&Baseline", ""},
    MenuEntry{0, "mnu_Reliability", "&Reliability", ""},
    MenuEntry{1, "mnu_Reliability_Parameter(1)", "&Subject Parameter", ""},
    MenuEntry{1, "mnu_Reliability_Parameter(2)", "&Measuring Parameter", ""},
    MenuEntry{0, "mnu_BiasRef", "% &In-Tol Reference", ""},
    MenuEntry{1, "mnu_BiasRef_Parameter(1)", "&Subject Parameter", ""},
    MenuEntry{1, "mnu_BiasRef_Parameter(2)", "&Measuring Parameter", ""},
    MenuEntry{0, "PlotControl", "&Plots", ""},
    MenuEntry{1, "SUPlotScreenControl", "&Subject Parameter Bias Distribution", ""},
    MenuEntry{1, "MTEPlotScreenControl", "&Measuring Parameter Bias Distribution", ""},
    MenuEntry{1, "sep3", "-", ""},
    MenuEntry{1, "mnu_Plots_ProcessError", "&Process Error Distribution", ""},
    MenuEntry{1, "sep4", "-", ""},
    MenuEntry{1, "mnu_Plot_Risk(1)", "&Risk vs. Subject Parameter % In-Tol", ""},
    MenuEntry{1, "mnu_Plot_Risk(2)", "Risk &vs. Measuring Parameter % In-Tol", ""},
    MenuEntry{0, "UserOptions", "&Options", ""},
    MenuEntry{1, "FalseAcceptOptions", "&False Accept Risk", ""},
    MenuEntry{1, "EqAccRatOptions", "&Equivalent Accuracy Ratio", ""},
    MenuEntry{1, "sep5", "-", ""},
    MenuEntry{1, "PrintOptions", "&Report Format", ""},
    MenuEntry{1, "OptSep2", "-", ""},
    MenuEntry{1, "CtrlFormColor", "Screen &Appearance", ""},
    MenuEntry{1, "OptSep3", "-", ""},
    MenuEntry{1, "CtrlSURel", "&True vs. Observed % In-Tolerance", ""},
    MenuEntry{1, "OptSep4", "-", ""},
    MenuEntry{1, "CtrlGuardband", "&Guardband", ""},
    MenuEntry{0, "mnu_ToleranceLimits", "&Tolerance Limits", ""},
    MenuEntry{0, "mnu_Uncertainty", "&Uncertainty", ""},
    MenuEntry{0, "mnu_Run", "Ru&n", ""},
    MenuEntry{1, "mnu_Run_Options(0)", "&External Application", ""},
    MenuEntry{1, "mnu_Run_Options(1)", "&Spreadsheet", ""},
    MenuEntry{1, "mnu_Run_Options(2)", "&Calculator", ""},
    MenuEntry{1, "mnu_Run_Options(3)", "-", ""},
    MenuEntry{1, "mnu_Run_Options(4)", "Se&lect", ""},
    MenuEntry{2, "mnu_RunSetup(0)", "Spreadsheet", ""},
    MenuEntry{2, "mnu_RunSetup(1)", "Calculator", ""},
    MenuEntry{0, "mnu_Help", "&Help", ""},
    MenuEntry{1, "mnu_HelpContents", "&Contents", ""},
    MenuEntry{1, "mnu_Help_MainScreen", "The &Main Screen", ""},
    MenuEntry{1, "sep7", "-", ""},
    MenuEntry{1, "mnu_Help_Using", "Using &Help", ""},
    MenuEntry{1, "sep8", "-", ""},
    MenuEntry{1, "mnu_Help_About", "&About Veltrax...", ""},
};

// The target may also be a menu bar item when that has no items below it, as mnu_Uncertainty; a
// bar item that has a menu goes through pop instead.
constexpr ToolbarCommand cmd(const char* key, const char* target) {
    return {ToolbarAction::Command, key, target};
}
// The target needs items below it in kMenu, as mnu_Reliability, mnu_BiasRef and mnu_Help have, or
// there would be nothing to drop down.
constexpr ToolbarCommand pop(const char* key, const char* target) {
    return {ToolbarAction::Popup, key, target};
}

constexpr std::array kToolbar = {
    cmd("exit", "ExitAnalysis"),
    cmd("new", "NewAnalysisFile"),
    cmd("open", "mnu_File_Open"),
    cmd("save", "mnu_File_Save"),
    cmd("saveAs", "mnu_File_SaveAs"),
    cmd("reportOpts", "PrintOptions"),
    cmd("printPreview", "mnu_Preview"),
    cmd("print", "PrintAnalysisResults"),
    cmd("undo", "mnu_Edit_Undo"),
    cmd("cut", "mnu_Edit_Cut"),
    cmd("copy", "mnu_Edit_Copy"),
    cmd("paste", "mnu_Edit_Paste"),
    cmd("delete", "mnu_Edit_Delete"),
    cmd("units", "mnu_Units"),
    cmd("run", "mnu_Run_Options(0)"),
    cmd("import", "mnu_File_ImportUncerData"),
    cmd("notes", "mnu_Notes"),
    cmd("plotSU", "SUPlotScreenControl"),
    cmd("plotMTE", "MTEPlotScreenControl"),
    cmd("plotError", "mnu_Plots_ProcessError"),
    pop("reliability", "mnu_Reliability"),
    pop("biasRef", "mnu_BiasRef"),
    cmd("faRisk", "FalseAcceptOptions"),
    cmd("eqAccRat", "EqAccRatOptions"),
    cmd("trueVsObs", "CtrlSURel"),
    cmd("guardbands", "CtrlGuardband"),
    cmd("uncertainty", "mnu_Uncertainty"),
    pop("help", "mnu_Help"),
};

// The array takes its size from its rows, so a row lost or added by mistake would otherwise
// compile unnoticed. A deliberate change of the toolbar has to change this number too.
static_assert(kToolbar.size() == 28);

} // namespace

// The span refers to static storage: it stays valid for the whole run and may be kept.
std::span<const MenuEntry> MainMenuEntries() {
    return kMenu;
}

std::span<const ToolbarCommand> MainToolbarCommands() {
    return kToolbar;
}

// Scans the rows in order and compares the characters, not the pointers. The result points into
// the table, so the caller must not delete it and may keep it.
const ToolbarCommand* FindToolbarCommand(std::string_view key) {
    // Taken by reference, because the address of a loop copy would be dangling after the return.
    for (const ToolbarCommand& c : kToolbar) {
        if (key == c.key) {
            return &c;
        }
    }
    // "Save" ends here because the key is "save", and an empty key does too, since no row has one.
    return nullptr;
}

} // namespace vx
