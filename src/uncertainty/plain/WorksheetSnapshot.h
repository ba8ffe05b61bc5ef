// What the measurement process uncertainty worksheet may change in the analysis state, copied
// when the window loads so that Cancel can put it back, and the sample statistics that the
// parameter bias analysis borrows while it runs.
#pragma once

#include "engine/AnalysisState.h"

#include <array>
#include <string>

namespace vx::uncertainty {

// The copy taken at load (the tolerance offset worksheet has a record of the same name in
// vx::offsets). Rows 1..8 of ErrorSourceTable (with the values kept beside their texts) only;
// row 0 is neither copied nor restored.
struct WorksheetSnapshot {
    double ProcessUncertainty = 0;
    int IncludeProcessUncertainty = 0;
    std::array<std::array<std::string, 7>, kErrorSourceRows> ErrorSourceTable;
    std::array<std::array<KeptFigure, 7>, kErrorSourceRows> ErrorSourceValues;
    std::array<double, 3> BiasInput2{};
    std::array<double, 3> BiasInput3{};
    std::array<double, 3> BiasInput4{};
    double EstimatedBiasA = 0;
    double EstimatedBiasB = 0;
    double BiasCoverageFactor = 0;
    std::string BiasCoverageFactorFormat;
    std::string BiasConfidenceFormat;
    double BiasConfidence = 0;
    double EstimatedDeviation = 0;
    bool BiasCoverageFactorEntered = false;
    bool BiasAnalysisDone = false;
    double TotalEffectiveDf = 0;
    int IncludeMTEBias = 0;
    // What the data entry and correlation worksheets commit while this one is open, so that
    // Cancel leaves rows 1 and 7 with their samples and the totals with their correlations.
    std::array<std::array<double, 3>, kMaxSampleReadings + 1> SampleReadings{};
    std::array<std::array<int, 3>, kMaxSampleReadings + 1> SampleReadingDecimals{};
    std::array<std::array<std::string, 3>, kMaxSampleReadings + 1> SampleReadingFormat;
    std::array<int, 3> SampleSize{};
    std::array<long, 3> SampleSizeLong{};
    std::array<double, 3> SampleMean{};
    std::array<double, 3> SampleStdDev{};
    std::array<double, 3> SampleCoverageFactor{};
    std::array<double, 3> SampleLimits{};
    std::array<double, 3> SampleSpareValue1{};
    std::array<double, 3> SampleSpareValue2{};
    std::array<std::string, 3> SampleFormat{};
    std::array<int, 3> SampleEntryMode{};
    std::array<int, 3> SampleUseMeanStdDev{};
    std::array<bool, 3> SampleUncertaintyTyped{};
    std::array<std::array<double, kCorrelationSize>, kCorrelationSize> CorrelationMatrix{};
    std::array<std::string, kCorrelationSize> CorrelationVariableNames{};
    // Copied but not restored: OK compares the names typed with these.
    std::array<std::string, kErrorSourceRows> ErrorSourceNames{};
    // Copied but not restored (a tolerance offset worksheet opened from this one changes them for
    // good): the units the rows of the samples put back were derived in.
    double MTEOffsetScale = 0;
    int MTEUnitsExponent = 0;
};

WorksheetSnapshot SnapshotState(const AnalysisState& s);
// Puts every copied value back except ErrorSourceNames, the units scale and exponent; samples put
// back in other units than the current ones give their rows in the current ones
// (RederiveSamplesInOffsetUnits).
void RestoreState(const WorksheetSnapshot& snapshot, AnalysisState& s);

// SampleSize(1..2) and SampleStdDev(1..2) as the bias analysis found them at its start.
struct SavedSampleStatistics {
    std::array<int, 3> SavedSampleSize{};
    std::array<double, 3> SavedSampleStdDev{};
};

// Puts SampleSize and SampleStdDev of both samples back from the saved copy and clears
// OffsetsInUse; the sample means and the other sample values are not put back.
void StoreSampleStatistics(const SavedSampleStatistics& saved, AnalysisState& s);

} // namespace vx::uncertainty
