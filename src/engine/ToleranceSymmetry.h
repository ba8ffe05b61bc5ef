// Whether the two offsets of a two-sided tolerance from its mode are the same offset. The
// offsets are differences of the limits and the mode, so they carry the rounding of those
// figures: one binary place of a limit, or the fifteenth significant digit of a file written
// before figures were kept whole. A difference within 1e-13 of the largest of the limits and
// the mode (in magnitude) is such rounding, at every magnitude: 1037.9 and 938.1 about 988
// (offsets 1.1e-13 apart), or 1,000,000 +- 123,456.789, are symmetric; 11 and 8.9 about 10 are
// not. At figures of magnitude 1 the bound is 1e-13.
#pragma once

#include "engine/AnalysisState.h"

#include <algorithm>
#include <cmath>

namespace vx {

inline constexpr double kSymmetryTolerance = 1e-13;

// The offsets a and b (magnitudes) differ by no more than the rounding of figures of the
// magnitude reach.
inline bool SameOffsets(double a, double b, double reach) {
    return std::fabs(a - b) <= kSymmetryTolerance * std::fabs(reach);
}

// The largest magnitude among the SU limits and mode: the scale of their rounding.
inline double ToleranceReach(const AnalysisState& s) {
    return std::max({std::fabs(s.SUUpperLimit), std::fabs(s.SULowerLimit), std::fabs(s.SUMode)});
}

// The two-sided tolerance's offsets from the mode, |upper - mode| and |mode - lower|, are the
// same offset.
inline bool SymmetricOffsets(const AnalysisState& s) {
    return SameOffsets(std::fabs(s.SUUpperLimit - s.SUMode), std::fabs(s.SUMode - s.SULowerLimit),
                       ToleranceReach(s));
}

} // namespace vx
