/*
 * Turns the chosen units into factors from mode units to offset units, the factors' powers of ten,
 * and number masks that fit them, all kept in AnalysisState. ComputeOffsetScales comes first,
 * since the exponents of units other than "ppm" are read from the scales it stores. A "ppm"
 * exponent follows the nominal instead. AdoptPpmMTEUnitsExponent and
 * BringPpmUnitsExponentsToNominal rewrite masks from the stored exponent to the present one, so
 * they must run before that stored exponent is overwritten.
 */
#include "units/plain/UnitsConversion.h"

#include "frame/plain/FigureDecimals.h"
#include "frame/plain/NumberFormat.h"
#include "frame/plain/NumberText.h"

#include <algorithm>
#include <cmath>

namespace vx {

namespace {

// A 16-bit integer as the program stores an exponent; out-of-range values cannot arise from
// a real unit factor and are held at the limits.
int toExponent(double e) {
    // A value that is not a number would pass through the clamp, and converting it to int is
    // undefined.
    if (!std::isfinite(e)) {
        return 0;
    }
    return static_cast<int>(std::clamp(e, -32768.0, 32767.0));
}

// Must make the same choice as ComputeMTEUnitsExponent, or masks would be rewritten for an
// exponent that is not the nominal's.
bool MTEUnitsArePpm(const AnalysisState& s) {
    return !TrimBlanks(s.MeasurementArea).empty() && s.ModeUnits != "ppm" &&
           s.MTEOffsetUnits == "ppm";
}

bool SUUnitsArePpm(const AnalysisState& s) {
    return !s.MeasurementArea.empty() && s.MeasurementArea != " " && s.ModeUnits != "ppm" &&
           s.SUOffsetUnits == "ppm";
}

// One mask written for the stored exponent, for the exponent now: the decimals it showed in the
// scaled units, raised (up to those the factor's own power of ten gives) while the figure needs
// them when raise is set.
std::string Reexpressed(const std::string& mask, double figure, int stored, int now, bool raise) {
    if (mask.empty()) {
        return mask;
    }
    const int c = CountDecimals(mask, kPointSeparators);
    // A mask cannot show fewer than no decimals, so a negative result of the shift is held at 0.
    int d = std::max(decimals::Shifted(c, stored), 0);
    const int most = decimals::Shifted(c, now);
    // The figure is looked at only when raise is set; callers that do not raise may pass 0 for it.
    if (raise && d < most) {
        d = std::max(d, decimals::Exact(figure, most));
    }
    return DecimalFormatMask(decimals::Shifted(d, -now));
}

// The MTE masks re-expressed from MTEUnitsExponent for the nominal's "ppm" exponent, which
// MTEUnitsExponent then holds.
void ReexpressPpmMTEMasks(AnalysisState& s, bool raise) {
    const int stored = s.MTEUnitsExponent;
    const int now = PpmUnitsExponent(s.SUMode);
    // With the exponent unchanged the masks already fit, so a repeated call does nothing.
    if (now == stored) {
        return;
    }
    // A zero scale is read as 1 here but not stored.
    const double scale = s.MTEOffsetScale == 0 ? 1 : s.MTEOffsetScale;
    s.MTETotalFormat =
        Reexpressed(s.MTETotalFormat, s.MTETotalErrorLimit * scale, stored, now, raise);
    s.MTEFixedFormat =
        Reexpressed(s.MTEFixedFormat, s.MTEFixedErrorLimit * scale, stored, now, raise);
    s.MTEStandardUncertaintyFormat = Reexpressed(
        s.MTEStandardUncertaintyFormat, s.MTEStandardUncertainty * scale, stored, now, raise);
    // The exponent has to move with the masks; otherwise the next call would shift them a second
    // time.
    s.MTEUnitsExponent = now;
}

} // namespace

int PpmUnitsExponent(double mode) {
    // A zero nominal has no ppm factor; 6 is the exponent that a nominal of 1 gives.
    if (mode == 0) {
        return 6;
    }
    // A nominal of 20 gives the factor 50000, whose logarithm 4.7 rounds to 5. The sign of the
    // nominal does not matter.
    return toExponent(std::nearbyint(std::log(1000000.0 / std::fabs(mode)) / std::log(10.0)));
}

int UnitsExponentOf(double factor, bool rounded) {
    // Written as a negated comparison so that a factor that is not a number also gives 0.
    if (!(factor > 0) || !std::isfinite(factor)) {
        return 0;
    }
    const double e = std::log(factor) / std::log(10.0);
    // A true power of ten is rounded because its computed logarithm can fall just short of the
    // integer: truncating could turn 0.001 into -2 instead of -3.
    if (DecimalShiftFactor(factor) || rounded || e >= 0) {
        return toExponent(std::nearbyint(e));
    }
    // Other factors below 1 are cut toward zero: 0.02 has the logarithm -1.7 and gives -1, where
    // rounded would give -2.
    return toExponent(std::trunc(e));
}

bool DecimalShiftFactor(double factor) {
    if (factor == 0) {
        return true;
    }
    if (!std::isfinite(factor)) {
        return false;
    }
    const double e = std::log10(std::fabs(factor));
    // The tolerance absorbs the rounding of the logarithm: 1000 passes, while 60, at 1.778, does
    // not.
    return std::fabs(e - std::nearbyint(e)) <= 1e-9;
}

// Tells a real factor from the 1 that OffsetUnitFactor falls back on. The cases stand in the same
// order in both and must be kept in step.
bool OffsetUnitFactorDefined(const std::string& areaText, double mode,
                             const UnitMultiplierList& multipliers, const UnitListChoice& modeUnits,
                             const UnitListChoice& offsetUnits) {
    if (TrimBlanks(areaText).empty() || modeUnits.text == "ppm") {
        return true;
    }
    if (offsetUnits.text == "ppm") {
        return mode != 0;
    }
    return modeUnits.position >= 0 && offsetUnits.position >= 0 &&
           multipliers[modeUnits.position] > 0 && multipliers[offsetUnits.position] > 0;
}

double OffsetUnitFactor(const std::string& areaText, double mode,
                        const UnitMultiplierList& multipliers, const UnitListChoice& modeUnits,
                        const UnitListChoice& offsetUnits) {
    if (TrimBlanks(areaText).empty() || modeUnits.text == "ppm") {
        return 1;
    }
    if (offsetUnits.text == "ppm") {
        // At a nominal of 10 the factor is 100000, so an offset of 0.001 in mode units is 100 ppm.
        return mode == 0 ? 1 : 1000000.0 / std::fabs(mode);
    }
    if (modeUnits.position < 0 || offsetUnits.position < 0) {
        return 1;
    }
    const double divisor = multipliers[offsetUnits.position];
    // From L/min (1) to mL/min (0.001) the factor is 1 / 0.001 = 1000.
    return divisor > 0 ? multipliers[modeUnits.position] / divisor : 1;
}

void ComputeOffsetScales(AnalysisState& s, const UnitListChoice& modeUnits,
                         const UnitListChoice& suOffsetUnits,
                         const UnitListChoice& mteOffsetUnits) {
    // Without a selection in either offset list both scales keep their values, so one is not
    // renewed without the other.
    if (suOffsetUnits.position < 0 || mteOffsetUnits.position < 0) {
        return;
    }
    if (s.MeasurementArea.empty()) {
        s.SUOffsetScale = 1;
        s.MTEOffsetScale = 1;
        return;
    }
    s.SUOffsetScale =
        OffsetUnitFactor(s.MeasurementArea, s.SUMode, s.UnitMultipliers, modeUnits, suOffsetUnits);
    s.MTEOffsetScale =
        OffsetUnitFactor(s.MeasurementArea, s.SUMode, s.UnitMultipliers, modeUnits, mteOffsetUnits);
}

void ComputeSUUnitsExponent(AnalysisState& s) {
    if (s.MeasurementArea.empty() || s.MeasurementArea == " " || s.ModeUnits == "ppm") {
        s.SUUnitsExponent = 0;
        return;
    }
    if (s.SUOffsetUnits == "ppm") {
        s.SUUnitsExponent = PpmUnitsExponent(s.SUMode);
        return;
    }
    // The replacement is stored, so later products with this scale do not become zero.
    if (s.SUOffsetScale == 0) {
        s.SUOffsetScale = 1;
    }
    s.SUUnitsExponent = UnitsExponentOf(s.SUOffsetScale);
}

void ComputeMTEUnitsExponent(AnalysisState& s) {
    if (TrimBlanks(s.MeasurementArea).empty() || s.ModeUnits == "ppm") {
        s.MTEUnitsExponent = 0;
        return;
    }
    if (s.MTEOffsetUnits == "ppm") {
        s.MTEUnitsExponent = PpmUnitsExponent(s.SUMode);
        return;
    }
    if (s.MTEOffsetScale == 0) {
        s.MTEOffsetScale = 1;
    }
    s.MTEUnitsExponent = UnitsExponentOf(s.MTEOffsetScale);
}

// Raising is allowed here: the MTE masks may gain decimals that their figures need at the new
// exponent.
void AdoptPpmMTEUnitsExponent(AnalysisState& s) {
    if (MTEUnitsArePpm(s)) {
        ReexpressPpmMTEMasks(s, true);
    }
}

// Nothing is raised here, so the masks keep the decimals they showed in the scaled units.
void BringPpmUnitsExponentsToNominal(AnalysisState& s) {
    if (MTEUnitsArePpm(s)) {
        ReexpressPpmMTEMasks(s, false);
    }
    if (SUUnitsArePpm(s)) {
        const int stored = s.SUUnitsExponent;
        const int now = PpmUnitsExponent(s.SUMode);
        s.UpperLimitFormat = Reexpressed(s.UpperLimitFormat, 0, stored, now, false);
        s.LowerLimitFormat = Reexpressed(s.LowerLimitFormat, 0, stored, now, false);
        s.SUUnitsExponent = now;
    }
}

} // namespace vx
