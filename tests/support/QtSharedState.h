// The pieces of shared state of the Qt program for the shared-state check (SharedStateCheck.h):
// Qt's default locale, the environment's home and XDG folders, the settings file and the units
// database (their bytes where they are), and the main window's options (every checkable button
// and menu item of the main window, when it is loaded before and after the test).
#pragma once

#include "SharedStateCheck.h"

namespace vx::test {

std::vector<SharedStatePiece> QtSharedState();

} // namespace vx::test
