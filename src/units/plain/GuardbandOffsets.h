// Guardband distances. Every window shows guardband limits and distances with the decimals
// decimals::GuardbandLimit and GuardbandDistance give (frame/plain/FigureDecimals.h): the main
// window's "Show Limits", both views of the guardband worksheet and the % in-tolerance
// worksheet's guardband panels.
#pragma once

#include "engine/AnalysisState.h"

#include <string>

namespace vx {

// For each side the tolerance has (upper: two-sided or single-sided upper; lower: two-sided or
// single-sided lower): the distance of the acceptance limit from the nominal value in the
// offset units, multiplier x offset x SUOffsetScale, and its mask (decimals::GuardbandDistance
// with the decimals of the side's multiplier mask). The outputs of a missing side are left as
// passed. A zero SUOffsetScale is replaced by 1 (stored).
void ComputeGuardbandOffsets(AnalysisState& s, double& upper, std::string& upperFormat,
                             double& lower, std::string& lowerFormat);

} // namespace vx
