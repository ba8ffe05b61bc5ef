// The check of a value the uncertainty worksheet derives against an independent reference: the
// same to four significant digits, that is within half a unit of the reference's fourth
// significant digit.
#pragma once

#include <gtest/gtest.h>

#include <cmath>

namespace vx::test {

inline ::testing::AssertionResult SameToFourDigits(double value, double reference) {
    const double unit = std::pow(10.0, std::floor(std::log10(std::fabs(reference))) - 3);
    if (std::fabs(value - reference) <= unit / 2) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << value << " is not " << reference << " to four significant digits";
}

} // namespace vx::test
