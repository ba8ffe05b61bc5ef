// Arithmetic faults of the engine's numerical routines.
//
// Floating-point arithmetic in C++ does not stop on an overflow, a division by zero or the
// logarithm of a non-positive number; it quietly yields inf or NaN. A routine whose result
// would be such a value throws ArithmeticFault instead, before anything is stored, so that no
// NaN or inf reaches the analysis state or a display. The routine's caller (the window command
// or the computation run) catches it and reports the failure in its own terms; what() holds a
// short description of the fault.
#pragma once

#include <cmath>
#include <stdexcept>
#include <string>

namespace vx {

class ArithmeticFault : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr const char* kInvalidArgumentFault = "Invalid procedure call or argument";
inline constexpr const char* kOverflowFault = "Overflow";
inline constexpr const char* kDivisionByZeroFault = "Division by zero";

// x when it is a finite number; otherwise throws ArithmeticFault (an infinite value counts as
// an overflow, NaN as an invalid argument).
inline double RequireFinite(double x) {
    if (std::isnan(x)) {
        throw ArithmeticFault(kInvalidArgumentFault);
    }
    if (std::isinf(x)) {
        throw ArithmeticFault(kOverflowFault);
    }
    return x;
}

// numerator / denominator; throws ArithmeticFault for a zero denominator (a division by zero)
// or a quotient that is not finite.
inline double CheckedDivide(double numerator, double denominator) {
    if (denominator == 0) {
        throw ArithmeticFault(kDivisionByZeroFault);
    }
    return RequireFinite(numerator / denominator);
}

// ln x; throws ArithmeticFault for x that is not above 0 (or not finite).
inline double CheckedLog(double x) {
    if (!(x > 0)) {
        throw ArithmeticFault(kInvalidArgumentFault);
    }
    return RequireFinite(std::log(x));
}

} // namespace vx
