/*
 * Overrides two of the default start-up hooks; both lambdas capture nothing and fetch the window
 * when called.
 */
#include "mainwindow/ui/VeltraxStartup.h"

#include "frame/ui/ScreenScheme.h"
#include "mainwindow/ui/Veltrax.h"

namespace vx {

StartupHooks VeltraxStartupHooks() {
    StartupHooks hooks = DefaultStartupHooks();
    hooks.loadMainWindow = []() -> QWidget* {
        // Fetched before the schemes are applied, so that they reach it.
        Veltrax* window = VeltraxInstance();
        ApplyColorScheme();
        ApplyBoldScheme();
        return window;
    };
    hooks.refreshMainScreen = [] { VeltraxInstance()->RefreshMainScreen(); };
    return hooks;
}

} // namespace vx
