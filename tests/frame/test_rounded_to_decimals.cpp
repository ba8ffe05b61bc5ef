// A figure rounded to a resolution is the number its mask shows, whatever further decimals the
// test seam writes. Half-way cases worked with python3's decimal module on the value's 15
// significant digits (ROUND_HALF_UP: 2.675 -> 2.68 although the double is below 2.675).
#include "frame/plain/NumberFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vx {
namespace {

TEST(RoundedToDecimals, IsTheNumberTheMaskShowsWhateverTheShownDecimals) {
    struct Row {
        double value;
        int decimals;
        double rounded;
    };
    const Row rows[] = {
        {2.675, 2, 2.68},
        {0.876, 2, 0.88},
        {-0.125, 2, -0.13},
        {0.004, 2, 0.0},
        {9.995, 2, 10.0},
        {0.15 / (10 - 9.8), 2, 0.75}, // 0.750000000000003
        {0.8724466357688365, 4, 0.8724},
        {1234.5, -1, 1235.0}, // a negative count: whole numbers
        {0.1 + 0.2, 15, 0.3}, // 15 significant digits: 0.300000000000000
    };
    for (int further : {0, 10}) {
        SetFurtherShownDecimals(further);
        for (const Row& row : rows) {
            SCOPED_TRACE(::testing::Message() << row.value << " to " << row.decimals << ", "
                                              << further << " further decimals shown");
            EXPECT_EQ(RoundedToDecimals(row.value, row.decimals), row.rounded);
        }
    }
    SetFurtherShownDecimals(0);
    EXPECT_TRUE(std::isnan(RoundedToDecimals(std::numeric_limits<double>::quiet_NaN(), 2)));
    EXPECT_EQ(RoundedToDecimals(std::numeric_limits<double>::infinity(), 2),
              std::numeric_limits<double>::infinity());
}

} // namespace
} // namespace vx
