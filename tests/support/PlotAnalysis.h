// The analysis the plot and report tests start from.
#pragma once

#include "engine/AnalysisState.h"

namespace vx::test {

// 10 V with limits 9 V and 11 V at 95 % in-tolerance, measured to +/- 0.25 V at 95 %.
inline void EnterPlotAnalysis(AnalysisState& s) {
    s.SUMode = 10;
    s.SUUpperLimit = 11;
    s.SULowerLimit = 9;
    s.SUUpperOffset = 1;
    s.SULowerOffset = 1;
    s.SUPctInTol = 95;
    s.MTENominal = 10;
    s.MTETotalErrorLimit = 0.25;
    s.MTEFixedErrorLimit = 0.25;
    s.MTEUpperLimit = 10.25;
    s.MTELowerLimit = 9.75;
    s.MTEPctInTol = 95;
    s.ModeUnits = "V";
    s.SUOffsetUnits = "V";
    s.MTEOffsetUnits = "V";
    s.InputsChanged = true;
}

} // namespace vx::test
