// The powers of ten of the unit factors: how many decimals a value held in mode units gains or
// loses when it is shown in the SU offset units or the MTE units. The displays subtract them
// from the decimals of a mode-unit mask.
#pragma once

#include "engine/AnalysisState.h"

namespace vx {

// SUUnitsExponent from the SU offset units and SUOffsetScale: 0 without a measurement area or
// with "ppm" mode units; for "ppm" offset units the power of ten of 1,000,000 / |SUMode| (6 for
// a zero mode); otherwise the power of ten of SUOffsetScale (a scale of 0 becomes 1 first).
void ComputeSUUnitsExponent(AnalysisState& s);

// MTEUnitsExponent likewise from the MTE units and MTEOffsetScale; "ppm" MTE units give 6.
void ComputeMTEUnitsExponent(AnalysisState& s);

} // namespace vx
