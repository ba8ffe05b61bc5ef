// The program's main window built afresh for a test that must not see what an earlier test in
// the same program left in it.
#pragma once

#include "engine/AnalysisState.h"
#include "files/core/SavedState.h"
#include "mainwindow/ui/Veltrax.h"

#include <QCoreApplication>
#include <QEvent>
#include <QString>

namespace vx::test {

// The window an earlier test kept (the texts of its boxes and their undo histories, its marks of
// a pending edit, its command states, its focus) deleted, and a new one loaded over the analysis
// state as it stands, as the program loads it at its start.
inline Veltrax* FreshMainWindow() {
    delete VeltraxIfLoaded();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return VeltraxInstance();
}

// A new analysis by the main window's New over whatever an earlier test left: that analysis
// counts as saved, so New asks no save question (whose Yes would now keep it when its save dialog
// is cancelled) and always replaces it.
inline bool NewAnalysisOverUnsaved(Veltrax* w) {
    RecordSavedState(state());
    state().DataChanged = false;
    return w->RunCommand(QStringLiteral("NewAnalysisFile"));
}

} // namespace vx::test
