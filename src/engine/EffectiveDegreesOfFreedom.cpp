#include "engine/EffectiveDegreesOfFreedom.h"

#include "frame/plain/NumberText.h"

#include <cmath>

namespace vx {

namespace {

struct Sums {
    double squares = 0; // sum of u^2
    double fourth = 0;  // sum of u^4 / nu over the rows of finite nu
};

void addRow(const AnalysisState& s, int row, Sums& sums) {
    const double u = ParseNumber(s.ErrorSourceTable[row][3]);
    const double nu = ParseNumber(s.ErrorSourceTable[row][6]);
    sums.squares += u * u;
    if (nu > 0) {
        sums.fourth += u * u * u * u / nu;
    }
}

// Sigma2^2 / Sigma4, or 0 (infinite) when there is no finite contribution or the quotient is
// not a finite number.
double effectiveDf(const Sums& sums) {
    if (!(sums.fourth > 0)) {
        return 0;
    }
    const double df = sums.squares * sums.squares / sums.fourth;
    return std::isfinite(df) ? df : 0;
}

} // namespace

void SumSquares(AnalysisState& s) {
    Sums sums;
    for (int row = 1; row <= 8; ++row) {
        if (ParseNumber(s.ErrorSourceTable[row][4]) != 0) {
            addRow(s, row, sums);
        }
    }
    s.ProcessEffectiveDf = effectiveDf(sums);
    if (s.ProcessEffectiveDf > 5000) {
        s.ProcessEffectiveDf = 0;
    }

    addRow(s, 0, sums);
    const double total = effectiveDf(sums);
    s.TotalEffectiveDf = (total != 0 && total <= 4999) ? total : 0;
}

} // namespace vx
