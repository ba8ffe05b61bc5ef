// Effective degrees of freedom of the error-source table (Welch-Satterthwaite).
#include "engine/EffectiveDegreesOfFreedom.h"

#include <gtest/gtest.h>

namespace vx {
namespace {

void setRow(AnalysisState& s, int row, const char* u, const char* include, const char* df) {
    s.ErrorSourceTable[row][3] = u;
    s.ErrorSourceTable[row][4] = include;
    s.ErrorSourceTable[row][6] = df;
}

TEST(EffectiveDegreesOfFreedom, WelchSatterthwaite) {
    // Closed form: (sum u^2)^2 / sum(u^4 / nu) over the rows of finite nu.
    AnalysisState s;
    setRow(s, 1, "1", "1", "10");
    setRow(s, 3, "1", "-1", "10");
    setRow(s, 5, "7", "0", "1"); // excluded
    SumSquares(s);
    EXPECT_DOUBLE_EQ(s.ProcessEffectiveDf, 20); // 2^2 / 0.2
    EXPECT_DOUBLE_EQ(s.TotalEffectiveDf, 20);

    setRow(s, 3, "1", "1", ""); // infinite: adds to sum u^2 only
    SumSquares(s);
    EXPECT_DOUBLE_EQ(s.ProcessEffectiveDf, 40); // 2^2 / 0.1

    setRow(s, 3, "1", "1", "\u221E"); // the infinity sign reads as infinite
    SumSquares(s);
    EXPECT_DOUBLE_EQ(s.ProcessEffectiveDf, 40);

    setRow(s, 0, "2", "0", "4"); // row 0 counts in the total whatever its flag
    SumSquares(s);
    EXPECT_DOUBLE_EQ(s.ProcessEffectiveDf, 40);
    EXPECT_DOUBLE_EQ(s.TotalEffectiveDf, 36.0 / (0.1 + 16.0 / 4)); // (2 + 4)^2 / 4.1
}

TEST(EffectiveDegreesOfFreedom, LargeValuesMeanInfinite) {
    AnalysisState s;
    setRow(s, 1, "1", "1", "5000");
    SumSquares(s);
    EXPECT_DOUBLE_EQ(s.ProcessEffectiveDf, 5000); // kept up to 5000
    EXPECT_DOUBLE_EQ(s.TotalEffectiveDf, 0);      // the total only up to 4999

    setRow(s, 1, "1", "1", "5000.5");
    SumSquares(s);
    EXPECT_DOUBLE_EQ(s.ProcessEffectiveDf, 0);

    setRow(s, 1, "1", "1", "4999");
    SumSquares(s);
    EXPECT_DOUBLE_EQ(s.TotalEffectiveDf, 4999);

    AnalysisState none;
    SumSquares(none);
    EXPECT_EQ(none.ProcessEffectiveDf, 0);
    EXPECT_EQ(none.TotalEffectiveDf, 0);
}

} // namespace
} // namespace vx
