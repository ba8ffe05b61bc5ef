// Effective degrees of freedom of the error-source table (Welch-Satterthwaite).
#include "engine/EffectiveDegreesOfFreedom.h"

#include <gtest/gtest.h>

#include <cmath>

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

// The table holds the texts in the analysis's own separators, as MTE statistics read them; the
// effective degrees of freedom read them the same way, not by the program-wide separators.
TEST(EffectiveDegreesOfFreedom, ReadsTheTableByTheAnalysisSeparators) {
    struct Case {
        char decimal, thousands;
        const char *u1, *df1, *u2, *df2;
    };
    // Closed form: (0.05^2 + 0.02^2)^2 / (0.05^4 / 37.43 + 0.02^4 / 10) = 45.9617...
    const double expected = std::pow(0.0025 + 0.0004, 2) / (std::pow(0.05, 4) / 37.43 + 1.6e-8);
    const Case cases[] = {{',', '.', "0,05", "37,43", "0,020", "10"},
                          {'.', ',', "0.05", "37.43", "0.020", "10"}};
    for (const Case& c : cases) {
        state().DecimalSeparator = c.decimal == ',' ? '.' : ','; // the other separators
        state().ThousandSeparator = c.decimal == ',' ? ',' : '.';
        AnalysisState s;
        s.DecimalSeparator = c.decimal;
        s.ThousandSeparator = c.thousands;
        setRow(s, 1, c.u1, "1", c.df1);
        setRow(s, 2, c.u2, "1", c.df2);
        SumSquares(s);
        EXPECT_NEAR(s.ProcessEffectiveDf, expected, 1e-9) << c.u1;
    }
    state().DecimalSeparator = '.';
    state().ThousandSeparator = ',';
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

    setRow(s, 1, "1", "1", "4999.5"); // between the two limits
    SumSquares(s);
    EXPECT_DOUBLE_EQ(s.ProcessEffectiveDf, 4999.5);
    EXPECT_DOUBLE_EQ(s.TotalEffectiveDf, 0);

    AnalysisState none;
    SumSquares(none);
    EXPECT_EQ(none.ProcessEffectiveDf, 0);
    EXPECT_EQ(none.TotalEffectiveDf, 0);
}

TEST(EffectiveDegreesOfFreedom, OneSumWithTheCallersCutoffs) {
    const DfComponent rows[] = {{0.1, 4}, {0.2, 9}, {0.3, 0}};
    // (0.01 + 0.04 + 0.09)^2 / (0.1^4 / 4 + 0.2^4 / 9) and, with (0.5, 20),
    // (0.14 + 0.25)^2 / (... + 0.5^4 / 20): closed forms.
    const double fourth = 1e-4 / 4 + 16e-4 / 9;
    const EffectiveDf df = WelchSatterthwaiteDf(rows, {0.5, 20}, {1000, true}, {1000, true});
    EXPECT_DOUBLE_EQ(df.processSums.squares, 0.14);
    EXPECT_DOUBLE_EQ(df.processSums.fourth, fourth);
    EXPECT_DOUBLE_EQ(df.process, 0.14 * 0.14 / fourth);
    EXPECT_DOUBLE_EQ(df.totalSums.squares, 0.39);
    EXPECT_DOUBLE_EQ(df.total, 0.39 * 0.39 / (fourth + 0.0625 / 20));

    // A cut-off keeps its limit only when it says so.
    const DfComponent one[] = {{1, 30}};
    EXPECT_EQ(WelchSatterthwaiteDf(one, {}, {30, true}, {30, false}).process, 30);
    EXPECT_EQ(WelchSatterthwaiteDf(one, {}, {30, true}, {30, false}).total, 0);

    // An overflowing addition is skipped; an overflowing quotient means infinitely many.
    const DfComponent huge[] = {{1, 10}, {1e200, 5}};
    const EffectiveDf skipped = WelchSatterthwaiteDf(huge, {}, {1e300, true}, {1e300, true});
    EXPECT_DOUBLE_EQ(skipped.process, 10);
    const DfComponent tiny[] = {{1e100, 0}, {1, 1}}; // (1e200)^2 / 1
    EXPECT_EQ(WelchSatterthwaiteDf(tiny, {}, {1e300, true}, {1e300, true}).process, 0);
}

} // namespace
} // namespace vx
