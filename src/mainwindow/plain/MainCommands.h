// The main window's menu tree and toolbar as data: every menu item with its name, caption and
// shortcut in menu order, and the toolbar's entries left to right with the command each key
// runs. The window builds its menus and toolbar from these tables and dispatches toolbar
// clicks through them.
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

// What a toolbar entry does when clicked.
enum class ToolbarAction {
    Separator, // no key, does nothing
    Command,   // runs the click handler of the menu item `target`
    Popup,     // drops down the menu `target` at the pointer
};

struct ToolbarEntry {
    ToolbarAction action;
    const char* key;     // "" for a separator
    const char* tooltip; // also the button's description
    const char* target;  // menu item or menu name
};

// The 44 toolbar entries, left to right.
std::span<const ToolbarEntry> MainToolbarEntries();

// The entry with this key (exact, case-sensitive), or nullptr for an unknown key.
const ToolbarEntry* FindToolbarEntry(std::string_view key);

} // namespace vx
