// The effective degrees of freedom of the uncertainty data (Welch-Satterthwaite), computed
// from the texts of the error-source table as the uncertainty worksheet left them.
#pragma once

#include "engine/AnalysisState.h"

namespace vx {

// Recomputes ProcessEffectiveDf (the included rows 1 to 8) and TotalEffectiveDf (those rows
// and row 0, whatever its include flag) from ErrorSourceTable: column 3 the standard
// uncertainty, column 4 the include flag (a number, non-zero included), column 6 the degrees
// of freedom (0, empty or the infinity sign: infinitely many). A row of infinite degrees of
// freedom adds nothing to the fourth-power sum. 0 stands for infinite: ProcessEffectiveDf
// above 5000 and TotalEffectiveDf above 4999 become 0. Shows nothing.
void SumSquares(AnalysisState& s);

} // namespace vx
