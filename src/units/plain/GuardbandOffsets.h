// Guardband distances in the SU offset units, for showing guardbands as limits.
#pragma once

#include "engine/AnalysisState.h"

#include <string>

namespace vx {

// For each side the tolerance has (upper: two-sided or single-sided upper; lower: two-sided or
// single-sided lower): the distance of the acceptance limit from the nominal value in the
// offset units, multiplier x offset x SUOffsetScale, and the mask that shows it with the
// decimals of the limit mask less SUUnitsExponent, plus those of the multiplier mask, less the
// power of ten of the shown offset. The outputs of a missing side are left as passed. A zero
// SUOffsetScale is replaced by 1 (stored).
void ComputeGuardbandOffsets(AnalysisState& s, double& upper, std::string& upperFormat,
                             double& lower, std::string& lowerFormat);

} // namespace vx
