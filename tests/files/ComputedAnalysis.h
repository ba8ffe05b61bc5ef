// An analysis computed as COMPUTE RISKS computes it, and opened as File > Open opens it, for the
// tests that save an analysis and open it again. Computed: prepared (scope "Both"), guardbanded
// when asked as the held-figures scenarios type it (an upper multiplier 0.8 and a lower
// k-factor 1.5), its risks computed at the acceptance limits and stored, and the inputs of the
// computation and the baseline recorded.
#pragma once

#include "engine/ChangeDetection.h"
#include "engine/RiskComputation.h"
#include "engine/ValidateAndPrepare.h"
#include "files/core/FileCommands.h"
#include "files/core/NewAnalysis.h"
#include "worksheets/plain/GuardbandModel.h"

#include <gtest/gtest.h>

#include <string>

namespace vx::test {

inline void ComputeAndRecord(AnalysisState& s, bool guardbands) {
    s.AnalysisScope = "Both";
    s.InputsChanged = true;
    ValidateAndPrepare(s);
    EXPECT_FALSE(s.OperationFailed);
    double lower = s.SULowerOffset; // the acceptance limits' distances from the mode
    double upper = s.SUUpperOffset;
    if (guardbands) {
        s.IncludeGuardbands = true;
        s.UpperGuardbandMultiplier = 0.8;
        EXPECT_TRUE(KFactorFromMultiplier(s, GuardSide::Upper, "0.8").has_value());
        s.LowerKFactor = 1.5;
        s.LowerKFactorEntered = true;
        EXPECT_TRUE(MultiplierFromKFactor(s, GuardSide::Lower, 1.5, "1.5").has_value());
        lower = s.SULowerOffset * s.LowerGuardbandMultiplier;
        upper = s.SUUpperOffset * s.UpperGuardbandMultiplier;
    }
    double fa = 0;
    double fr = 0;
    EXPECT_TRUE(ComputeRisks(s, lower, upper, fa, fr));
    StoreComputedRisks(s, fa, fr);
    RecordComputeSnapshot(s);
    RecordBaselineSnapshot(s);
}

// The analysis file opened as File > Open opens it, over a new analysis in the program's
// separators.
inline AnalysisState OpenedAnalysis(const std::string& file) {
    AnalysisState s;
    s.DecimalSeparator = state().DecimalSeparator;
    s.ThousandSeparator = state().ThousandSeparator;
    NewAnalysis(s);
    EXPECT_TRUE(OpenAnalysisByName(s, file, {}));
    return s;
}

} // namespace vx::test
