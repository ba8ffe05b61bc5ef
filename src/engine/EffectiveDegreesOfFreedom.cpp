/*
 * Computes effective degrees of freedom by accumulating two sums, of u^2 and of u^4 / nu, and
 * dividing the square of the first by the second. WelchSatterthwaiteDf takes the process figure
 * before it adds the bias to a copy of the sums for the total. SumSquares feeds it from the
 * error-source table and stores both results in the state.
 */
#include "engine/EffectiveDegreesOfFreedom.h"

#include "engine/ErrorSourceRows.h"
#include "frame/plain/NumberText.h"

#include <array>
#include <cmath>

namespace vx {

namespace {

// Adds one contribution; an addition whose result overflows is skipped.
void addComponent(DfSums& sums, const DfComponent& c) {
    const double u = c.uncertainty;
    const double squares = sums.squares + u * u;
    if (std::isfinite(squares)) {
        sums.squares = squares;
    }
    if (c.degreesOfFreedom > 0) {
        const double fourth = sums.fourth + u * u * u * u / c.degreesOfFreedom;
        if (std::isfinite(fourth)) {
            sums.fourth = fourth;
        }
    }
}

// An overflowing quotient is +infinity, which no cut-off keeps.
double effectiveDf(const DfSums& sums, DfCutoff cutoff) {
    if (!(sums.fourth > 0)) {
        return 0;
    }
    // Example: u = 3 with 10 degrees of freedom and u = 4 with infinitely many give squares 25 and
    // fourth 8.1, so df is 625 / 8.1, about 77.
    const double df = sums.squares * sums.squares / sums.fourth;
    return cutoff.keeps(df) ? df : 0;
}

} // namespace

EffectiveDf WelchSatterthwaiteDf(std::span<const DfComponent> processRows, DfComponent bias,
                                 DfCutoff processCutoff, DfCutoff totalCutoff) {
    EffectiveDf out;
    for (const DfComponent& row : processRows) {
        addComponent(out.processSums, row);
    }
    out.process = effectiveDf(out.processSums, processCutoff);
    out.totalSums = out.processSums;
    addComponent(out.totalSums, bias);
    out.total = effectiveDf(out.totalSums, totalCutoff);
    return out;
}

void SumSquares(AnalysisState& s) {
    const auto cell = [&s](int row, int column) { return ErrorSourceCell(s, row, column); };
    std::array<DfComponent, 8> rows{};
    std::size_t count = 0;
    for (int row = 1; row <= 8; ++row) {
        // Included rows are packed to the front of the array, so count alone bounds the span
        // passed on.
        if (cell(row, 4) != 0) {
            rows[count++] = {cell(row, 3), cell(row, 6)};
        }
    }
    // The worksheet's own limits: the process figure is kept up to 5000, the total up to 4999.
    const EffectiveDf df =
        WelchSatterthwaiteDf(std::span(rows.data(), count), {cell(0, 3), cell(0, 6)},
                             DfCutoff{5000, true}, DfCutoff{4999, true});
    s.ProcessEffectiveDf = df.process;
    s.TotalEffectiveDf = df.total;
}

} // namespace vx
