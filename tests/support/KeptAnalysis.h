// The shared analysis state as a test found it, put back whole when the guard goes (a fixture's
// first member, or a test's first line): the separators, the masks, the run-wide values and every
// figure the test set or computed, so that the shared-state check (SharedStateCheck.h) finds it
// as it was.
#pragma once

#include "engine/AnalysisState.h"

namespace vx::test {

class KeptAnalysis {
public:
    KeptAnalysis() : analysis_(state()), starting_(StartingSeparators()) {}
    ~KeptAnalysis() {
        state() = analysis_;
        StartingSeparators() = starting_;
    }
    KeptAnalysis(const KeptAnalysis&) = delete;
    KeptAnalysis& operator=(const KeptAnalysis&) = delete;

private:
    AnalysisState analysis_;
    RunSeparators starting_;
};

} // namespace vx::test
