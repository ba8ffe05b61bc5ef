#include "mainwindow/plain/MainCommands.h"

#include <array>

namespace vx {

namespace {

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

constexpr ToolbarEntry sep() {
    return {ToolbarAction::Separator, "", "", ""};
}
constexpr ToolbarEntry cmd(const char* key, const char* tip, const char* target) {
    return {ToolbarAction::Command, key, tip, target};
}
constexpr ToolbarEntry pop(const char* key, const char* tip, const char* target) {
    return {ToolbarAction::Popup, key, tip, target};
}

constexpr std::array kToolbar = {
    sep(),
    cmd("exit", "Exit Veltrax", "ExitAnalysis"),
    sep(),
    sep(),
    cmd("new", "New Analysis", "NewAnalysisFile"),
    cmd("open", "Open Analysis File", "mnu_File_Open"),
    cmd("save", "Save Analysis", "mnu_File_Save"),
    cmd("saveAs", "Save Analysis As...", "mnu_File_SaveAs"),
    sep(),
    sep(),
    cmd("reportOpts", "Format Report", "PrintOptions"),
    cmd("printPreview", "Preview Report", "mnu_Preview"),
    cmd("print", "Print Report", "PrintAnalysisResults"),
    sep(),
    sep(),
    cmd("undo", "Undo", "mnu_Edit_Undo"),
    cmd("cut", "Cut", "mnu_Edit_Cut"),
    cmd("copy", "Copy", "mnu_Edit_Copy"),
    cmd("paste", "Paste", "mnu_Edit_Paste"),
    cmd("delete", "Delete", "mnu_Edit_Delete"),
    sep(),
    sep(),
    cmd("units", "Update Units", "mnu_Units"),
    sep(),
    cmd("run", "Run External Application", "mnu_Run_Options(0)"),
    cmd("import", "Import from Kestrium", "mnu_File_ImportUncerData"),
    cmd("notes", "View Notes", "mnu_Notes"),
    sep(),
    cmd("plotSU", "Plot SU Distribution", "SUPlotScreenControl"),
    cmd("plotMTE", "Plot MTE Distribution", "MTEPlotScreenControl"),
    cmd("plotError", "Plot Process Error Distribution", "mnu_Plots_ProcessError"),
    sep(),
    pop("reliability", "Define Reliability Model", "mnu_Reliability"),
    pop("biasRef", "Set Bias Reference", "mnu_BiasRef"),
    cmd("faRisk", "Select False Accept Risk Option", "FalseAcceptOptions"),
    cmd("eqAccRat", "Select Equivalent Accuracy Ratio Key", "EqAccRatOptions"),
    sep(),
    cmd("trueVsObs", "Compute True vs. Observed % In-tol", "CtrlSURel"),
    cmd("guardbands", "Establish Guardbands", "CtrlGuardband"),
    sep(),
    cmd("uncertainty", "Estimate Process Uncertainty", "mnu_Uncertainty"),
    sep(),
    pop("help", "Help", "mnu_Help"),
    sep(),
};

static_assert(kToolbar.size() == 44);

} // namespace

std::span<const MenuEntry> MainMenuEntries() {
    return kMenu;
}

std::span<const ToolbarEntry> MainToolbarEntries() {
    return kToolbar;
}

const ToolbarEntry* FindToolbarEntry(std::string_view key) {
    if (key.empty()) {
        return nullptr;
    }
    for (const ToolbarEntry& e : kToolbar) {
        if (key == e.key) {
            return &e;
        }
    }
    return nullptr;
}

} // namespace vx
