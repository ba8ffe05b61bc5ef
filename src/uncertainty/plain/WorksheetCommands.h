// The commands of the measurement process uncertainty worksheet that the toolbar reaches, and
// the report printing it hands over to.
#pragma once

#include "engine/AnalysisState.h"

#include <functional>
#include <string_view>

namespace vx::uncertainty {

// The menu command (the item's name, "mnu_Exit(1)", "mnu_Edit_Undo", ...) that the tb_Sigma
// button of a key runs; nullptr for a key of no command. Keys compare exactly, case included.
const char* SigmaToolbarCommand(std::string_view key);

// Routines of other parts that the worksheet's commands call, connected by the program when
// those parts are present; a command whose routine is not connected stays disabled.
struct WorksheetHooks {
    // Prints the uncertainty report with the process error plot, or shows it in the report
    // preview while PrintPreviewMode is set.
    std::function<void(AnalysisState&)> PrintUncertaintyFromWorksheet;
};
WorksheetHooks& worksheetHooks();

} // namespace vx::uncertainty
