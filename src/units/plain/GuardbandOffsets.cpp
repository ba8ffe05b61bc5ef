#include "units/plain/GuardbandOffsets.h"

#include "frame/plain/NumberFormat.h"
#include "frame/plain/NumberText.h"
#include "mainwindow/plain/MainScreenText.h"

#include <algorithm>
#include <cmath>

namespace vx {

namespace {
// The further decimals a multiplier held with more digits than it shows gives a guardband: those
// a multiplier box shows by default.
constexpr int kHeldMultiplierDecimals = 4;

// Whether the multiplier is the figure its decimals show (its binary rounding aside).
bool shownWhole(double multiplier, int decimals) {
    return std::fabs(RoundedToDecimals(multiplier, decimals) - multiplier) <=
           1e-12 * std::fabs(multiplier);
}
} // namespace

int GuardbandDecimals(int toleranceDecimals, double multiplier, int multiplierDecimals,
                      double offset) {
    const int floor = std::max(toleranceDecimals, 0);
    multiplierDecimals = std::max(multiplierDecimals, 0);
    const int further = shownWhole(multiplier, multiplierDecimals)
                            ? multiplierDecimals
                            : std::min(multiplierDecimals, kHeldMultiplierDecimals);
    return std::max(floor, ExactDecimals(multiplier * offset, floor + further));
}

GuardbandMasks GuardbandSideMasks(const AnalysisState& s, bool upper, int multiplierDecimals) {
    const double scale = s.SUOffsetScale == 0 ? 1 : s.SUOffsetScale;
    const double T = upper ? s.SUUpperOffset : s.SULowerOffset;
    const double m = upper ? s.UpperGuardbandMultiplier : s.LowerGuardbandMultiplier;
    const int limitDecimals = CountDecimals(upper ? s.UpperLimitFormat : s.LowerLimitFormat);
    const int offsetDecimals = upper ? UpperOffsetDecimals(s) : LowerOffsetDecimals(s);
    return {DecimalFormatMask(GuardbandDecimals(limitDecimals, m, multiplierDecimals, T)),
            DecimalFormatMask(GuardbandDecimals(offsetDecimals, m, multiplierDecimals, T * scale))};
}

void ComputeGuardbandOffsets(AnalysisState& s, double& upper, std::string& upperFormat,
                             double& lower, std::string& lowerFormat) {
    if (s.SUOffsetScale == 0) {
        s.SUOffsetScale = 1;
    }
    if (s.ToleranceTwoSided || s.ToleranceSingleUpper) {
        upper = s.UpperGuardbandMultiplier * s.SUUpperOffset * s.SUOffsetScale;
        upperFormat = GuardbandSideMasks(s, true, CountDecimals(s.UpperGuardbandFormat)).distance;
    }
    if (s.ToleranceTwoSided || s.ToleranceSingleLower) {
        lower = s.LowerGuardbandMultiplier * s.SULowerOffset * s.SUOffsetScale;
        lowerFormat = GuardbandSideMasks(s, false, CountDecimals(s.LowerGuardbandFormat)).distance;
    }
}

} // namespace vx
