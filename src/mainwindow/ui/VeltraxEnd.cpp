/*
 * Takes down the link window and the UI service before the main window.
 */
#include "mainwindow/ui/VeltraxEnd.h"

#include "engine/UiService.h"
#include "files/core/SiblingLink.h"
#include "mainwindow/ui/Veltrax.h"

namespace vx {

void EndVeltrax() {
    UnloadLinkWindow();
    setUi(nullptr);
    // Deleting null does nothing.
    delete VeltraxIfLoaded();
}

} // namespace vx
