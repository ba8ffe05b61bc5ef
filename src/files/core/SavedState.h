// The saved-state snapshot of the main window's entries, which tells whether the analysis on
// screen differs from what was last opened or saved. The worksheets and option windows set
// DataChanged themselves; the main window's identification boxes and values are caught here.
#pragma once

#include "engine/AnalysisState.h"

namespace vx {

// Copies the main window's twelve identification texts (model numbers and descriptions
// included), its check boxes and the compared values into the snapshot (the Saved... members).
void RecordSavedState(AnalysisState& s);

// Sets DataChanged when a compared value differs from the snapshot; never clears it.
void AnalysisChangedSinceSave(AnalysisState& s);

} // namespace vx
