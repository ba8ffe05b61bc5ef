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

// The power of ten of the "ppm" factor 1,000,000 / |mode| (natural logarithms), rounded half to
// even; 6 for a zero mode. "ppm" SU and MTE units alike take it: at a nominal of 10 the factor
// is 100,000 and a figure in ppm has five decimals more in mode units, not six.
int PpmUnitsExponent(double mode);

// The power of ten of a unit factor, the one every shift of decimals by a unit asks for: a
// factor that only moves the decimal point (DecimalShiftFactor) gives its own power, whatever
// the last bit of its logarithm (0.001 gives -3, not the -2.9999999999999996 of ln 0.001 / ln 10
// cut to -2; 1,000 gives 3); any other factor log10 (natural logarithms) rounded half to even
// when 0 or more and, when negative, cut toward zero (the units exponents) or, with rounded set,
// rounded half to even as well (the offset worksheet's display exponents). 0 for a factor that
// is not positive or not finite.
int UnitsExponentOf(double factor, bool rounded = false);

// Whether a unit factor only moves the decimal point (a power of ten, to the rounding of the
// units' multipliers; 0 counts as 1): mV on V does, so a figure keeps its digits in either unit.
// °F on °C (1.8), in on mm (0.0394) or "ppm" of 10.5 V do not: a figure typed in the one takes
// decimals of its own in the other.
bool DecimalShiftFactor(double factor);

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

// MTEUnitsExponent likewise from the MTE units and MTEOffsetScale (the trimmed area taken for
// its absence); "ppm" MTE units give PpmUnitsExponent of SUMode, as the SU's do.
void ComputeMTEUnitsExponent(AnalysisState& s);

// An analysis read from a file whose "ppm" MTE exponent is not the one the nominal gives: files
// written while "ppm" MTE units counted 6 at every nominal. Its MTE masks (MTETotalFormat,
// MTEFixedFormat, MTEStandardUncertaintyFormat) count decimals in mode units, some with that 6
// (those the main window's entries and the fixed part of an OK wrote), some with the power of
// ten of the factor (the total and u an OK in tolerance units wrote), and the file does not say
// which. Each mask is re-expressed for the exponent of the nominal so that it shows what it
// showed with the stored exponent, and, where that was fewer decimals than the power of ten of
// the factor gives, as many more of those as the figure itself needs (0.25 ppm at 10 V, stored
// as seven mode-unit decimals and shown as "0.3", shows "0.25" again; a fixed part of 0.25
// stored as eight shows "0.25", not "0.250"). MTEUnitsExponent then holds the nominal's
// exponent, so that saving writes it. Any other analysis is left as it is.
void AdoptPpmMTEUnitsExponent(AnalysisState& s);

// A nominal value (SUMode) just taken while the masks count with the exponents of the one before
// it: for "ppm" MTE units the MTE masks, for "ppm" SU offset units the limit masks
// (UpperLimitFormat, LowerLimitFormat) are re-expressed for the exponent of the nominal now, each
// showing exactly the decimals it showed (the figures in ppm do not change), and
// MTEUnitsExponent and SUUnitsExponent take that exponent; so every window, report and the file
// count with the nominal's exponent, and an analysis saved and opened again shows the same. Any
// other units are left as they are.
void BringPpmUnitsExponentsToNominal(AnalysisState& s);

} // namespace vx
