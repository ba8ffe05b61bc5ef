// Comparisons of figures that scale with the unit (positions, offsets, uncertainties): a
// difference that is only the rounding of the figures is no difference, at every magnitude. An
// absolute bound would hold at one magnitude only: 1e-13 is a real change of a figure in
// nanovolts and less than the rounding of one in pascals about a million.
#pragma once

#include "engine/AnalysisState.h"

#include <algorithm>
#include <cmath>

namespace vx {

// The rounding a derived figure may carry, relative to the magnitude of the figures it was
// derived from: about 450 binary places, or the fifteenth significant digit of a file written
// before figures were kept whole. At figures of magnitude 1 it is 1e-13.
inline constexpr double kFigureTolerance = 1e-13;

// a and b are the same figure: they differ by no more than `relative` of the larger.
inline bool SameFigure(double a, double b, double relative = kFigureTolerance) {
    return std::fabs(a - b) <= relative * std::max(std::fabs(a), std::fabs(b));
}

// The offsets a and b (magnitudes) of a tolerance from its mode are the same offset: they
// differ by no more than the rounding of figures of the magnitude reach (the offsets are
// differences of the limits and the mode, and carry those figures' rounding).
inline bool SameOffsets(double a, double b, double reach) {
    return std::fabs(a - b) <= kFigureTolerance * std::fabs(reach);
}

// The largest magnitude among the SU limits and mode: the scale of their rounding.
inline double ToleranceReach(const AnalysisState& s) {
    return std::max({std::fabs(s.SUUpperLimit), std::fabs(s.SULowerLimit), std::fabs(s.SUMode)});
}

// The two-sided tolerance's offsets from the mode, |upper - mode| and |mode - lower|, are the
// same offset: 1037.9 and 938.1 about 988 (offsets 1.1e-13 apart), or 1,000,000 +- 123,456.789,
// are symmetric; 11 and 8.9 about 10 are not.
inline bool SymmetricOffsets(const AnalysisState& s) {
    return SameOffsets(std::fabs(s.SUUpperLimit - s.SUMode), std::fabs(s.SUMode - s.SULowerLimit),
                       ToleranceReach(s));
}

} // namespace vx
