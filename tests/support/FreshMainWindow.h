// The program's main window built afresh for a test that must not see what an earlier test in
// the same program left in it.
#pragma once

#include "mainwindow/ui/Veltrax.h"

#include <QCoreApplication>
#include <QEvent>

namespace vx::test {

// The window an earlier test kept (the texts of its boxes and their undo histories, its marks of
// a pending edit, its command states, its focus) deleted, and a new one loaded over the analysis
// state as it stands, as the program loads it at its start.
inline Veltrax* FreshMainWindow() {
    delete VeltraxIfLoaded();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return VeltraxInstance();
}

} // namespace vx::test
