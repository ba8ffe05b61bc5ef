// The save of the measurement process uncertainty worksheet's table into the analysis state,
// done by OK and before the process error plot.
#pragma once

#include "engine/AnalysisState.h"
#include "uncertainty/plain/ProcessUncertainty.h"

namespace vx::uncertainty {

// IncludeMTEBias from the row 0 check box; ErrorSourceTable rows 0..8 from the cells exactly as
// shown (column 4 the check state as " 1" / " 0", column 5 the untrimmed names of rows 2..6
// only) with the values computed for them beside them (ErrorSourceValues); the report's
// error-source list; CorrelationVariableNames(5..10) from the trimmed names of rows 8, 2, 3, 4, 5,
// 6; MTEOffsetScale 0 becomes 1; IncludeProcessUncertainty from OptUncertainty.
void SaveErrorTable(const WorksheetCells& cells, AnalysisState& s);

} // namespace vx::uncertainty
