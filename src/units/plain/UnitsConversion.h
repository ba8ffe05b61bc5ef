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

// The unit factor f of an offset units list against the mode units list: a value typed in the
// offset units divided by f is in mode units (mV offsets of V mode units: 1000). 1 without a
// measurement area (areaText blank) or with "ppm" mode units; 1,000,000 / |mode| for "ppm"
// offset units (1 for a zero mode, which the worksheet refuses before it gets here); otherwise
// the mode unit's multiplier over the offset unit's, where a list without selection or an
// offset unit whose multiplier is not positive gives 1.
double OffsetUnitFactor(const std::string& areaText, double mode,
                        const UnitMultiplierList& multipliers, const UnitListChoice& modeUnits,
                        const UnitListChoice& offsetUnits);

// Whether OffsetUnitFactor computes f by its rule rather than falling back to 1: false for
// "ppm" offset units of a zero mode, a list without selection or a multiplier that is not
// positive (while an area is set and the mode units are not "ppm").
bool OffsetUnitFactorDefined(const std::string& areaText, double mode,
                             const UnitMultiplierList& multipliers, const UnitListChoice& modeUnits,
                             const UnitListChoice& offsetUnits);

// The power of ten of a unit factor as the exponents take it: log10 (natural logarithms)
// rounded half to even when 0 or more, cut toward zero when negative; 0 for a factor that is
// not positive.
int UnitsExponentOf(double factor);

// SUOffsetScale and MTEOffsetScale from the three units lists of the tolerance offset
// worksheet, filled for one area (their positions index UnitMultipliers): OffsetUnitFactor of
// MeasurementArea and SUMode for each offset list. Nothing changes unless both offset units
// lists have a selection.
void ComputeOffsetScales(AnalysisState& s, const UnitListChoice& modeUnits,
                         const UnitListChoice& suOffsetUnits, const UnitListChoice& mteOffsetUnits);

// SUUnitsExponent from the SU offset units and SUOffsetScale: 0 without a measurement area or
// with "ppm" mode units; for "ppm" offset units the power of ten of 1,000,000 / |SUMode| (6 for
// a zero mode); otherwise the power of ten of SUOffsetScale (a scale of 0 becomes 1 first).
void ComputeSUUnitsExponent(AnalysisState& s);

// MTEUnitsExponent likewise from the MTE units and MTEOffsetScale; "ppm" MTE units give 6.
void ComputeMTEUnitsExponent(AnalysisState& s);

} // namespace vx
