/*
 * Copies the analysis values that the uncertainty worksheet may change into a record and writes
 * them back on request. One template, CopyValues, lists the fields for both directions, so a field
 * added there is saved and restored together. SnapshotState adds the names and offset units, which
 * RestoreState reads or leaves alone but does not put back. StoreSampleStatistics is separate and
 * returns only the borrowed sample sizes and deviations.
 */
#include "uncertainty/plain/WorksheetSnapshot.h"

#include "uncertainty/plain/MeasurementSample.h"

namespace vx::uncertainty {

namespace {

// Copies every restorable value of the snapshot; the snapshot and the state name them alike,
// so one list serves both directions.
template <class From, class To> void CopyValues(const From& from, To& to) {
    to.ProcessUncertainty = from.ProcessUncertainty;
    to.IncludeProcessUncertainty = from.IncludeProcessUncertainty;
    for (int row = 1; row < kErrorSourceRows; ++row) {
        // A row's texts and the figures kept beside them travel together; restoring only one would
        // leave texts standing for other numbers.
        to.ErrorSourceTable[row] = from.ErrorSourceTable[row];
        to.ErrorSourceValues[row] = from.ErrorSourceValues[row];
    }
    to.BiasInput2 = from.BiasInput2;
    to.BiasInput3 = from.BiasInput3;
    to.BiasInput4 = from.BiasInput4;
    to.EstimatedBiasA = from.EstimatedBiasA;
    to.EstimatedBiasB = from.EstimatedBiasB;
    to.BiasCoverageFactor = from.BiasCoverageFactor;
    to.BiasCoverageFactorFormat = from.BiasCoverageFactorFormat;
    to.BiasConfidenceFormat = from.BiasConfidenceFormat;
    to.BiasConfidence = from.BiasConfidence;
    to.EstimatedDeviation = from.EstimatedDeviation;
    to.BiasCoverageFactorEntered = from.BiasCoverageFactorEntered;
    to.BiasAnalysisDone = from.BiasAnalysisDone;
    to.TotalEffectiveDf = from.TotalEffectiveDf;
    // This flag belongs to row 0, so it is restored although that row's texts are not.
    to.IncludeMTEBias = from.IncludeMTEBias;
    to.SampleReadings = from.SampleReadings;
    to.SampleReadingDecimals = from.SampleReadingDecimals;
    to.SampleReadingFormat = from.SampleReadingFormat;
    to.SampleSize = from.SampleSize;
    to.SampleSizeLong = from.SampleSizeLong;
    to.SampleMean = from.SampleMean;
    to.SampleStdDev = from.SampleStdDev;
    to.SampleCoverageFactor = from.SampleCoverageFactor;
    to.SampleLimits = from.SampleLimits;
    to.SampleSpareValue1 = from.SampleSpareValue1;
    to.SampleSpareValue2 = from.SampleSpareValue2;
    to.SampleFormat = from.SampleFormat;
    to.SampleEntryMode = from.SampleEntryMode;
    to.SampleUseMeanStdDev = from.SampleUseMeanStdDev;
    to.SampleUncertaintyTyped = from.SampleUncertaintyTyped;
    to.CorrelationMatrix = from.CorrelationMatrix;
    to.CorrelationVariableNames = from.CorrelationVariableNames;
}

} // namespace

WorksheetSnapshot SnapshotState(const AnalysisState& s) {
    WorksheetSnapshot snapshot;
    CopyValues(s, snapshot);
    // Set outside CopyValues on purpose: anything in that list would also be written back by
    // RestoreState.
    snapshot.ErrorSourceNames = s.ErrorSourceNames;
    snapshot.MTEOffsetScale = s.MTEOffsetScale;
    snapshot.MTEUnitsExponent = s.MTEUnitsExponent;
    return snapshot;
}

void RestoreState(const WorksheetSnapshot& snapshot, AnalysisState& s) {
    CopyValues(snapshot, s);
    // The units a tolerance offset worksheet accepted meanwhile stay: the samples put back give
    // their rows in them.
    if (OffsetUnitsMoved(s, snapshot.MTEOffsetScale, snapshot.MTEUnitsExponent)) {
        // Must follow CopyValues, because it works on the samples just put back.
        RederiveSamplesInOffsetUnits(s);
    }
}

void StoreSampleStatistics(const SavedSampleStatistics& saved, AnalysisState& s) {
    // The arrays are indexed by sample number, 1 and 2; element 0 is left untouched.
    for (int k = 1; k <= 2; ++k) {
        s.SampleSize[k] = saved.SavedSampleSize[k];
        s.SampleStdDev[k] = saved.SavedSampleStdDev[k];
    }
    s.OffsetsInUse = false;
}

} // namespace vx::uncertainty
