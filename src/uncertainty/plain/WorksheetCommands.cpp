/*
 * Connects the worksheet's toolbar to its menu by looking a button's key up in a fixed table, and
 * holds the one set of hooks through which other parts lend their routines. The lookup touches no
 * state; the hooks are shared by the whole program.
 */
#include "uncertainty/plain/WorksheetCommands.h"

#include <array>
#include <utility>

namespace vx::uncertainty {

const char* SigmaToolbarCommand(std::string_view key) {
    // The size is part of the type: a row added without raising 17 fails to compile.
    static constexpr std::array<std::pair<std::string_view, const char*>, 17> kCommands{{
        {"OK", "mnu_Exit(1)"},
        {"cancel", "mnu_Exit(2)"},
        {"print", "mnu_PrintOptions(0)"},
        {"printPreview", "mnu_PrintOptions(1)"},
        {"undo", "mnu_Edit_Undo"},
        {"cut", "mnu_Edit_Cut"},
        {"copy", "mnu_Edit_Copy"},
        {"paste", "mnu_Edit_Paste"},
        {"delete", "mnu_Edit_Delete"},
        {"notes", "mnu_Edit_Notes"},
        {"correlations", "mnu_Correlations"},
        {"import", "mnu_Import"},
        {"plotError", "mnu_ViewDistribution"},
        {"run", "mnu_Run_Options(0)"},
        {"spreadsheet", "mnu_Run_Options(1)"},
        {"calculator", "mnu_Run_Options(2)"},
        {"help", "mnu_Help"},
    }};
    for (const auto& [k, command] : kCommands) {
        if (k == key) {
            return command;
        }
    }
    return nullptr;
}

// The object is built on the first call, so a part may connect its routine even during static
// initialisation.
WorksheetHooks& worksheetHooks() {
    static WorksheetHooks hooks;
    return hooks;
}

} // namespace vx::uncertainty
