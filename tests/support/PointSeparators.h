// The program's separators of a point-decimal desktop (a decimal point, a grouping comma) for
// the span of a test, whatever the run's locale, put back after: for tests whose cases are
// written as such a desktop's texts and that try no separator rule (a window's tests type in the
// run's separators through test::Local instead).
#pragma once

#include "engine/AnalysisState.h"

namespace vx::test {

class PointSeparators {
public:
    PointSeparators() : decimal_(state().DecimalSeparator), thousands_(state().ThousandSeparator) {
        state().DecimalSeparator = '.';
        state().ThousandSeparator = ',';
    }
    ~PointSeparators() {
        state().DecimalSeparator = decimal_;
        state().ThousandSeparator = thousands_;
    }
    PointSeparators(const PointSeparators&) = delete;
    PointSeparators& operator=(const PointSeparators&) = delete;

private:
    char decimal_, thousands_;
};

// The same, also for the analysis states a test builds of its own (which start with the run's
// separators, StartingSeparators).
class PointRunSeparators {
public:
    PointRunSeparators() : starting_(StartingSeparators()) {
        StartingSeparators().decimal = '.';
        StartingSeparators().thousands = ',';
    }
    ~PointRunSeparators() { StartingSeparators() = starting_; }
    PointRunSeparators(const PointRunSeparators&) = delete;
    PointRunSeparators& operator=(const PointRunSeparators&) = delete;

private:
    PointSeparators state_;
    RunSeparators starting_;
};

} // namespace vx::test
