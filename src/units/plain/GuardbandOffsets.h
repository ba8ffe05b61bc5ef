// Guardband limits and distances, and the one rule of the decimals every window shows them with:
// the main window's "Show Limits", both views of the guardband worksheet and the % in-tolerance
// worksheet's guardband panels take their masks from GuardbandSideMasks.
#pragma once

#include "engine/AnalysisState.h"

#include <string>

namespace vx {

// The decimals of a guardband limit (mode +- m x T) or distance (m x T). toleranceDecimals: those
// the side's tolerance shows in the same units (its limit for a limit, its offset for a
// distance); offset: T in those units; multiplierDecimals: those the multiplier is shown with.
// The guardband shows at least the tolerance's decimals, and more where the product m x offset
// needs them: all of them for a multiplier that is the figure its decimals show (a typed one:
// 0.83 x 25 = 20.75), at most four further for one held with more digits than it shows (solved,
// or derived from a k-factor); never a zero the product does not need (1.0000 x 5.25 shows
// 5.25, 1 x 0.002 beside a limit of 1,000.002 shows 0.002).
int GuardbandDecimals(int toleranceDecimals, double multiplier, int multiplierDecimals,
                      double offset);

// A side's guardband masks for its multiplier variable shown with multiplierDecimals: the
// limit's in the mode units (at least the decimals of the side's limit mask) and the distance's
// in the offset units (at least those of the side's offset as the main window shows it,
// UpperOffsetDecimals). A zero SUOffsetScale counts as 1.
struct GuardbandMasks {
    std::string limit;
    std::string distance;
};
GuardbandMasks GuardbandSideMasks(const AnalysisState& s, bool upper, int multiplierDecimals);

// For each side the tolerance has (upper: two-sided or single-sided upper; lower: two-sided or
// single-sided lower): the distance of the acceptance limit from the nominal value in the
// offset units, multiplier x offset x SUOffsetScale, and its mask (GuardbandSideMasks with the
// decimals of the side's multiplier mask). The outputs of a missing side are left as passed. A
// zero SUOffsetScale is replaced by 1 (stored).
void ComputeGuardbandOffsets(AnalysisState& s, double& upper, std::string& upperFormat,
                             double& lower, std::string& lowerFormat);

} // namespace vx
