// Checked arithmetic for the reliability routines: each operation throws ArithmeticFault where
// the result would be an overflow, a division by zero, the logarithm or root of a value out of
// range, or a fractional power of a negative number, so that a fault is reported where it
// happens instead of travelling on as an infinity or a NaN. Underflow to 0 is not a fault.
#pragma once

#include "engine/ArithmeticFault.h"
#include "engine/MathLibrary.h"

#include <cmath>

namespace vx::reliability {

[[noreturn]] inline void Fault(const char* what = kInvalidArgumentFault) {
    throw ArithmeticFault(what);
}

inline double Fin(double v) {
    return RequireFinite(v);
}

inline double Div(double n, double d) {
    return CheckedDivide(n, d);
}

inline double Exp(double x) {
    return Fin(std::exp(x));
}

inline double Log(double x) {
    return CheckedLog(x);
}

inline double Sqrt(double x) {
    if (!(x >= 0)) {
        Fault();
    }
    return Fin(std::sqrt(x));
}

inline double Pow(double x, double y) {
    if (x == 0 && y < 0) {
        Fault(kDivisionByZeroFault);
    }
    return Fin(std::pow(x, y));
}

// 2 / InvNorm((1 + P) / 2)^2: the random-walk variance term of an in-tolerance probability P.
// P = 1 gives its limit 0; P above 1 has no quantile and P = 0 a zero quantile (faults).
inline double RandomWalkTerm(double P) {
    const double p = (1.0 + P) / 2.0;
    if (p == 1.0) {
        return 0.0;
    }
    if (!(p > 0 && p < 1)) {
        Fault();
    }
    const double q = InvNorm(p);
    return Div(2.0, q * q);
}

} // namespace vx::reliability
