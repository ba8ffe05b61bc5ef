#include "units/plain/UnitsConversion.h"

#include "frame/plain/NumberText.h"

#include <algorithm>
#include <cmath>

namespace vx {

namespace {

// A 16-bit integer as the program stores an exponent; out-of-range values cannot arise from
// a real unit factor and are held at the limits.
int toExponent(double e) {
    if (!std::isfinite(e)) {
        return 0;
    }
    return static_cast<int>(std::clamp(e, -32768.0, 32767.0));
}

} // namespace

// The quotient of natural logarithms (not a direct base-10 logarithm, so 0.001 gives just
// above -3).
int UnitsExponentOf(double factor) {
    if (!(factor > 0)) {
        return 0;
    }
    const double e = std::log(factor) / std::log(10.0);
    return toExponent(e < 0 ? std::trunc(e) : std::nearbyint(e));
}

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
        return mode == 0 ? 1 : 1000000.0 / std::fabs(mode);
    }
    if (modeUnits.position < 0 || offsetUnits.position < 0) {
        return 1;
    }
    const double divisor = multipliers[offsetUnits.position];
    return divisor > 0 ? multipliers[modeUnits.position] / divisor : 1;
}

void ComputeOffsetScales(AnalysisState& s, const UnitListChoice& modeUnits,
                         const UnitListChoice& suOffsetUnits,
                         const UnitListChoice& mteOffsetUnits) {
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
        if (s.SUMode == 0) {
            s.SUUnitsExponent = 6;
        } else {
            const double e = std::log(1000000.0 / std::fabs(s.SUMode)) / std::log(10.0);
            s.SUUnitsExponent = toExponent(std::nearbyint(e));
        }
        return;
    }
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
        s.MTEUnitsExponent = 6;
        return;
    }
    if (s.MTEOffsetScale == 0) {
        s.MTEOffsetScale = 1;
    }
    s.MTEUnitsExponent = UnitsExponentOf(s.MTEOffsetScale);
}

} // namespace vx
