// What the main window gives the program's start-up: its loading (hidden, with the screen
// scheme on it) and its refresh once the analysis named on the command line is open.
#pragma once

#include "frame/ui/SplashForm.h"

namespace vx {

// The start-up hooks of the program: DefaultStartupHooks with the main window's loader and
// refresh.
StartupHooks VeltraxStartupHooks();

} // namespace vx
