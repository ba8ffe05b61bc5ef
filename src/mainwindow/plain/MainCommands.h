// The main window's menu tree and toolbar commands as data: every menu item with its name,
// caption and shortcut in menu order, and for each toolbar key the command it runs. The window
// builds its menus from the tree and dispatches toolbar clicks through the commands (the
// toolbar's buttons, pictures and tooltips come from the shared toolbar pictures).
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace vx {

struct MenuEntry {
    int level;            // 0 menu bar, 1 item of a menu, 2 item of a submenu
    const char* name;     // control name; array items carry their index: "mnu_Plot_Risk(1)"
    const char* caption;  // "-" for a separator
    const char* shortcut; // "" when none (Qt key sequence text otherwise)
    bool visible = true;
    bool isSeparator() const { return std::string_view(caption) == "-"; }
};

// The menu tree, in order: each item follows the menu it belongs to.
std::span<const MenuEntry> MainMenuEntries();

// What a toolbar button does when clicked.
enum class ToolbarAction {
    Command, // runs the click handler of the menu item `target`
    Popup,   // drops down the menu `target` at the pointer
};

struct ToolbarCommand {
    ToolbarAction action;
    const char* key;    // the button's key (the name of its picture)
    const char* target; // menu item or menu name
};

// The commands of the main toolbar's 28 buttons, left to right.
std::span<const ToolbarCommand> MainToolbarCommands();

// The command of the button with this key (exact, case-sensitive), or nullptr for an unknown
// key.
const ToolbarCommand* FindToolbarCommand(std::string_view key);

} // namespace vx
