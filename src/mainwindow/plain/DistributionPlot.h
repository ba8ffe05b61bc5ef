// Readying the distribution plot of the subject parameter (SU) or of the measuring parameter
// (MTE) for the main window's plot commands, once the field being edited has been left.
#pragma once

#include "engine/AnalysisState.h"

namespace vx {

// Validates and prepares the parameter silently with the busy pointer, and lets events run.
// When the parameter is not properly defined, shows the message that says how to define it,
// with the default pointer, and returns false (OperationFailed clear). Otherwise fills the
// parameter's density curve (the SU after its distribution parameters), marks its plot as the
// one on show and returns true, the busy pointer still on. An arithmetic fault of the
// derivations reaches the caller.
bool PrepareDistributionPlot(AnalysisState& s, bool su);

} // namespace vx
