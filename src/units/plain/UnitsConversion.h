// The powers of ten of the unit factors: how many decimals a value held in mode units gains or
// loses when it is shown in the SU offset units or the MTE units. The displays subtract them
// from the decimals of a mode-unit mask.
#pragma once

#include "engine/AnalysisState.h"

#include <string>

namespace vx {

// What a units list shows: its selected position (-1 for none) and its text.
struct UnitListChoice {
    int position = -1;
    std::string text;
};

// SUOffsetScale and MTEOffsetScale from the three units lists of the tolerance offset
// worksheet, filled for one area (their positions index UnitMultipliers). Nothing changes
// unless both offset units lists have a selection. Without a measurement area, or with "ppm"
// mode units, a factor is 1; "ppm" offset units give 1,000,000 / |SUMode| (1 while the mode is
// 0); an offset unit whose multiplier is not positive gives 1; otherwise the mode unit's
// multiplier over the offset unit's (0 when the mode list has no selection, which the
// exponent routines read as 1).
void ComputeOffsetScales(AnalysisState& s, const UnitListChoice& modeUnits,
                         const UnitListChoice& suOffsetUnits, const UnitListChoice& mteOffsetUnits);

// SUUnitsExponent from the SU offset units and SUOffsetScale: 0 without a measurement area or
// with "ppm" mode units; for "ppm" offset units the power of ten of 1,000,000 / |SUMode| (6 for
// a zero mode); otherwise the power of ten of SUOffsetScale (a scale of 0 becomes 1 first).
void ComputeSUUnitsExponent(AnalysisState& s);

// MTEUnitsExponent likewise from the MTE units and MTEOffsetScale; "ppm" MTE units give 6.
void ComputeMTEUnitsExponent(AnalysisState& s);

} // namespace vx
