/*
 * Maps window names and risk plot variables to help topic numbers, and sends help requests to
 * ui().showHelp. ShowWindowHelp looks up its number and passes it through ShowHelpTopic, while a
 * plain F1 goes to the contents instead. The show functions read HelpFilePath from the shared
 * state at each call, so it must be set before them.
 */
#include "frame/plain/HelpContexts.h"

#include "engine/AnalysisState.h"
#include "engine/UiService.h"

#include <array>
#include <utility>

namespace vx {

std::string HelpFilePathFor(const std::string& homeDirectory) {
    std::string folder = homeDirectory;
    // One trailing slash is dropped, so "/opt/app/" and "/opt/app" both give
    // "/opt/app/Help/morvane.hlp"; an empty folder gives "/Help/morvane.hlp".
    if (!folder.empty() && folder.back() == '/') {
        folder.pop_back();
    }
    return folder + "/Help/morvane.hlp";
}

int WindowHelpContext(std::string_view window) {
    static constexpr std::array<std::pair<std::string_view, int>, 17> topics{{
        {"Veltrax", 1030},
        {"BaselineAnalysis", 1015},
        {"EqRatio", 1062},
        {"MTEError", 20},
        {"PrintOpt", 1066},
        {"FAFORM", 1063},
        {"OffsetCalc", 1094},
        {"PrintDialog", 1038},
        {"ColorScheme", 1018},
        {"ObservedPctWorksheet", 17},
        {"GuardbandAnalysis", 1092},
        {"BiasCalcOption", 1002},
        {"ReliabilityModelCoefficients", 1073},
        {"CorrelationList", 1007},
        {"DataEntryWorksheet", 1093},
        {"form_RunExternal", 1053},
        {"UnitsRevision", 21},
    }};
    // Names match exactly, case included; ShowWindowHelp passes the 0 of an unlisted name on as
    // its topic.
    for (const auto& [name, context] : topics) {
        if (name == window) {
            return context;
        }
    }
    return 0;
}

// Not interchangeable with WindowHelpContext: "Veltrax" gives 44 here, 1030 there.
int GuardPlotHelpContext(std::string_view riskPlotVariable) {
    if (riskPlotVariable == "Guardbands" || riskPlotVariable == "kFactors") {
        return 1090;
    }
    if (riskPlotVariable == "SUPctInTol" || riskPlotVariable == "MTEPctInTol") {
        return 27;
    }
    if (riskPlotVariable == "Veltrax") {
        return 44;
    }
    return 0;
}

void ShowHelpTopic(int context) {
    ui().showHelp(state().HelpFilePath, help::ShowTopic, context);
}

void ShowWindowHelp(std::string_view window) {
    ShowHelpTopic(WindowHelpContext(window));
}

void ShowHelpContents() {
    ui().showHelp(state().HelpFilePath, help::Contents, 0);
}

void ShowHelpOnHelp() {
    ui().showHelp(state().HelpFilePath, help::HelpOnHelp, 0);
}

void CloseHelp() {
    ui().showHelp(state().HelpFilePath, help::Close, 0);
    ui().showHelp(kHelpOnHelpFile, help::Close, 0);
}

bool HelpKeyDown(int keyCode, int shift) {
    // F1 with any modifier returns false and opens nothing.
    if (keyCode != kKeyF1 || shift != 0) {
        return false;
    }
    ShowHelpContents();
    return true;
}

} // namespace vx
