// A reliability model record the reliability worksheet's tests start from.
#pragma once

#include "engine/AnalysisState.h"

namespace vx::test {

// A Weibull record for the SU (12 months, 98 / 90 / 80 %), so that every box of the
// reliability worksheet is open and a typed coefficient has a model to act on.
inline void EnterWeibullRecord(AnalysisState& s) {
    s.RelModelIndex[0] = 3;
    s.RelModelName[0] = "Weibull";
    s.RelInterval[0] = 12;
    s.RelIntervalUnits[0] = "Months";
    s.RelBOP[0] = 0.98;
    s.RelAOP[0] = 0.9;
    s.RelEOP[0] = 0.8;
    s.RelCoefficients[0] = {0, 0.98, 0.05, 1.5};
}

} // namespace vx::test
