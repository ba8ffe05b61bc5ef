// Where the program keeps its files on this system.
#pragma once

#include <QString>

namespace vx {

// The default home folder: the user's data folder for Veltrax (for example
// ~/.local/share/Veltrax), created when missing.
QString DefaultHomeDirectory();

// The settings file "Morvane16.ini" in the user's configuration folder (for example
// ~/.config/Veltrax/Morvane16.ini). The folder is created when missing.
QString SettingsFilePath();

} // namespace vx
