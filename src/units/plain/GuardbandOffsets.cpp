/*
 * Gives each side of the tolerance its guardband distance and the mask to show it with, taking the
 * sides independently.
 */
#include "units/plain/GuardbandOffsets.h"

#include "frame/plain/FigureDecimals.h"
#include "frame/plain/NumberText.h"

#include <algorithm>
#include <cmath>

namespace vx {

void ComputeGuardbandOffsets(AnalysisState& s, double& upper, std::string& upperFormat,
                             double& lower, std::string& lowerFormat) {
    // A zero scale would put the acceptance limits on the nominal itself.
    if (s.SUOffsetScale == 0) {
        s.SUOffsetScale = 1;
    }
    if (s.ToleranceTwoSided || s.ToleranceSingleUpper) {
        // For example, multiplier 0.9, offset 2 and scale 1000 give 1800.
        upper = s.UpperGuardbandMultiplier * s.SUUpperOffset * s.SUOffsetScale;
        upperFormat = DecimalFormatMask(
            decimals::GuardbandDistance(s, true, CountDecimals(s.UpperGuardbandFormat)));
    }
    if (s.ToleranceTwoSided || s.ToleranceSingleLower) {
        lower = s.LowerGuardbandMultiplier * s.SULowerOffset * s.SUOffsetScale;
        lowerFormat = DecimalFormatMask(
            decimals::GuardbandDistance(s, false, CountDecimals(s.LowerGuardbandFormat)));
    }
}

} // namespace vx
