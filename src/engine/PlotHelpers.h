// Small helpers that the plots share with the engine's plot-range computations.
#pragma once

namespace vx {

// The smaller of two single-precision values (a when they are equal).
inline float MinSingle(float a, float b) {
    return a > b ? b : a;
}

// The larger of two single-precision values (a when they are equal).
inline float MaxSingle(float a, float b) {
    return a < b ? b : a;
}

} // namespace vx
