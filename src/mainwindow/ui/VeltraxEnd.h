// The program's end after its event loop: what the program's main and the tests' main both do
// before the application goes.
#pragma once

namespace vx {

// The link endpoint closed, no UI service installed, and the main window deleted while the
// application still exists (a window left past the application keeps the fonts its texts
// were drawn with).
void EndVeltrax();

} // namespace vx
