#include "units/plain/GuardbandOffsets.h"

#include "engine/StatisticsPrimitives.h"
#include "frame/plain/NumberText.h"

#include <cmath>

namespace vx {

namespace {
// The base-10 power of a shown offset, rounded to the nearest whole number with halves to the
// even neighbour (the default rounding of nearbyint); 0 for a value that is not positive.
int powerOfTen(double shownOffset) {
    return int(std::nearbyint(Log10(shownOffset)));
}

void side(double multiplier, double offset, double scale, const std::string& limitFormat,
          const std::string& multiplierFormat, int unitsExponent, double& distance,
          std::string& format) {
    distance = multiplier * offset * scale;
    const int k = powerOfTen(offset * scale);
    const int d = CountDecimals(limitFormat) - unitsExponent + CountDecimals(multiplierFormat) - k;
    format = DecimalFormatMask(d);
}
} // namespace

void ComputeGuardbandOffsets(AnalysisState& s, double& upper, std::string& upperFormat,
                             double& lower, std::string& lowerFormat) {
    if (s.SUOffsetScale == 0) {
        s.SUOffsetScale = 1;
    }
    if (s.ToleranceTwoSided || s.ToleranceSingleUpper) {
        side(s.UpperGuardbandMultiplier, s.SUUpperOffset, s.SUOffsetScale, s.UpperLimitFormat,
             s.UpperGuardbandFormat, s.SUUnitsExponent, upper, upperFormat);
    }
    if (s.ToleranceTwoSided || s.ToleranceSingleLower) {
        side(s.LowerGuardbandMultiplier, s.SULowerOffset, s.SUOffsetScale, s.LowerLimitFormat,
             s.LowerGuardbandFormat, s.SUUnitsExponent, lower, lowerFormat);
    }
}

} // namespace vx
