// Welch-Satterthwaite effective degrees of freedom: the one sum behind the uncertainty data's
// process and total degrees of freedom, and the recomputation from the error-source table's
// texts as the uncertainty worksheet left them.
#pragma once

#include "engine/AnalysisState.h"

#include <span>

namespace vx {

// One contribution: a standard uncertainty and its degrees of freedom (0 or less: infinitely
// many, so it adds to the sum of squares only).
struct DfComponent {
    double uncertainty = 0;
    double degreesOfFreedom = 0;
};

// The largest effective degrees of freedom kept as a finite count; a larger one stands for
// infinitely many (0). limitIncluded tells whether the limit itself is kept.
struct DfCutoff {
    double limit = 0;
    bool limitIncluded = true;

    bool keeps(double df) const { return df > 0 && (limitIncluded ? df <= limit : df < limit); }
};

// Sum of u^2 and sum of u^4 / nu over the contributions of finite nu.
struct DfSums {
    double squares = 0;
    double fourth = 0;
};

struct EffectiveDf {
    double process = 0; // 0: infinitely many
    double total = 0;   // 0: infinitely many
    DfSums processSums; // the process rows alone
    DfSums totalSums;   // the process rows and the bias contribution
};

// (sum u^2)^2 / sum(u^4 / nu) of the process rows, then of those rows with the bias
// contribution, each 0 (infinitely many) when no contribution has finite degrees of freedom or
// when its cut-off does not keep it. An addition that overflows is skipped and the sum goes on;
// a quotient that overflows counts as infinitely many.
EffectiveDf WelchSatterthwaiteDf(std::span<const DfComponent> processRows, DfComponent bias,
                                 DfCutoff processCutoff, DfCutoff totalCutoff);

// Recomputes ProcessEffectiveDf (the included rows 1 to 8) and TotalEffectiveDf (those rows
// and row 0, whatever its include flag) from ErrorSourceTable: column 3 the standard
// uncertainty, column 4 the include flag (a number, non-zero included), column 6 the degrees
// of freedom (0, empty or the infinity sign: infinitely many). ProcessEffectiveDf is kept up
// to 5000 and TotalEffectiveDf up to 4999; larger values become 0. Shows nothing.
void SumSquares(AnalysisState& s);

} // namespace vx
