/*
 * Saves the part of the analysis state that the worksheet may edit, puts it back, and tells
 * whether it has since changed. Saving and restoring run through one shared field list, while the
 * comparison keeps its own grouped lists, because the group a difference falls in decides which
 * flags are raised. A new field therefore needs a member in the record, a line in the copy list
 * and, if editing it should count as a change, a term in the comparison.
 */
#include "offsets/plain/WorksheetSnapshot.h"

#include "frame/plain/NumberText.h"

#include <cmath>

namespace vx::offsets {

namespace {

// Copies every value of the snapshot; the snapshot and the state name them alike, so one list
// serves both directions (DataChanged apart: it is restored last).
template <class From, class To> void CopyValues(const From& from, To& to) {
    // Both directions instantiate this template, so each name must exist in both types; a field
    // left out still compiles, but Cancel would then keep its edited value.
    to.MTEOffsetUnits = from.MTEOffsetUnits;
    to.MTETotalErrorLimit = from.MTETotalErrorLimit;
    to.MTEUpperLimit = from.MTEUpperLimit;
    to.MTELowerLimit = from.MTELowerLimit;
    to.MTEFixedErrorLimit = from.MTEFixedErrorLimit;
    to.TestUncertainty = from.TestUncertainty;
    to.MTEStandardUncertainty = from.MTEStandardUncertainty;
    to.MTEPctOfReading = from.MTEPctOfReading;
    to.MTEPctInTol = from.MTEPctInTol;
    to.MTEPctInTolFormat = from.MTEPctInTolFormat;
    // The limits are held apart from their scale: the worksheet shows MTEFixedErrorLimit times
    // this factor, so 0.002 with scale 1000 appears as 2. Units, scale and limit must travel
    // together.
    to.MTEOffsetScale = from.MTEOffsetScale;
    to.MTEDegreesOfFreedom = from.MTEDegreesOfFreedom;
    to.SUOffsetUnits = from.SUOffsetUnits;
    to.SUPctInTol = from.SUPctInTol;
    to.SUPctInTolFormat = from.SUPctInTolFormat;
    to.SUUpperOffset = from.SUUpperOffset;
    to.SULowerOffset = from.SULowerOffset;
    to.SUUpperLimit = from.SUUpperLimit;
    to.SULowerLimit = from.SULowerLimit;
    to.UpperLimitFormat = from.UpperLimitFormat;
    to.LowerLimitFormat = from.LowerLimitFormat;
    to.SUUpperFixedOffset = from.SUUpperFixedOffset;
    to.SULowerFixedOffset = from.SULowerFixedOffset;
    to.SUUpperFixedFormat = from.SUUpperFixedFormat;
    to.SULowerFixedFormat = from.SULowerFixedFormat;
    to.SUUpperPctOfReading = from.SUUpperPctOfReading;
    to.SULowerPctOfReading = from.SULowerPctOfReading;
    to.SUUpperPctFormat = from.SUUpperPctFormat;
    to.SULowerPctFormat = from.SULowerPctFormat;
    to.SUPhysLimit = from.SUPhysLimit;
    to.PhysicalLimitFormat = from.PhysicalLimitFormat;
    to.SUOffsetScale = from.SUOffsetScale;
    to.SUBiasStdDev = from.SUBiasStdDev;
    to.SUMode = from.SUMode;
    to.SUModeFormat = from.SUModeFormat;
    to.ModeUnits = from.ModeUnits;
    to.MeasurementArea = from.MeasurementArea;
    to.OffsetDisplayToleranceUnits = from.OffsetDisplayToleranceUnits;
    // The window picks its sidedness from the single-sided flags, upper before lower, and lays out
    // its rows by the two-sided one, so the three are kept as a set.
    to.ToleranceTwoSided = from.ToleranceTwoSided;
    to.ToleranceSingleUpper = from.ToleranceSingleUpper;
    to.ToleranceSingleLower = from.ToleranceSingleLower;
    to.SymmetricTolerances = from.SymmetricTolerances;
    to.MTECoverageFactor = from.MTECoverageFactor;
    // Tells which figure was typed: when set, loading derives the confidence from the coverage
    // factor, otherwise the factor from the confidence.
    to.MTECoverageFactorEntered = from.MTECoverageFactorEntered;
    to.MTEStandardUncertaintyEntered = from.MTEStandardUncertaintyEntered;
    to.MTESpecMode = from.MTESpecMode;
    to.PhysLimitRequired = from.PhysLimitRequired;
    to.PhysLimitEntered = from.PhysLimitEntered;
    to.MTETotalFormat = from.MTETotalFormat;
    to.MTEFixedFormat = from.MTEFixedFormat;
    to.MTEPctOfReadingFormat = from.MTEPctOfReadingFormat;
    to.MTEStandardUncertaintyFormat = from.MTEStandardUncertaintyFormat;
    to.MTENominal = from.MTENominal;
    to.ModeDecimals = from.ModeDecimals;
    to.SUUnitsExponent = from.SUUnitsExponent;
    to.MTEUnitsExponent = from.MTEUnitsExponent;
    to.SUUpperOffsetText = from.SUUpperOffsetText;
    to.SULowerOffsetText = from.SULowerOffsetText;
    to.SUUpperFixedText = from.SUUpperFixedText;
    to.SULowerFixedText = from.SULowerFixedText;
    to.SUUpperPctText = from.SUUpperPctText;
    to.SULowerPctText = from.SULowerPctText;
    to.MTEOffsetText = from.MTEOffsetText;
    to.MTEFixedCompareText = from.MTEFixedCompareText;
    to.MTEFixedText = from.MTEFixedText;
}

// Narrowing hides differences below float resolution: 95.3 and 95.300001 round to the same float
// and count as equal, while 95.30001 does not.
bool SingleDiffers(double a, double b) {
    return static_cast<float>(a) != static_cast<float>(b);
}

} // namespace

WorksheetSnapshot SnapshotState(const AnalysisState& s) {
    WorksheetSnapshot snapshot;
    CopyValues(s, snapshot);
    // Outside the shared list, so it needs its own line here and in RestoreState.
    snapshot.DataChanged = s.DataChanged;
    return snapshot;
}

void RestoreState(const WorksheetSnapshot& snapshot, AnalysisState& s) {
    CopyValues(snapshot, s);
    // The flag is not part of the snapshot. While it is false, the next LoadWorksheetValues takes
    // a fresh comparison copy.
    s.OffsetsInUse = false;
    // Gives back the mark held when the copy was taken, so undone edits do not leave the analysis
    // marked as changed.
    s.DataChanged = snapshot.DataChanged;
}

// Every group is evaluated before the result is returned, so the flags are raised even when an
// earlier group already differs.
bool DetectChanges(AnalysisState& s, const WorksheetSnapshot& w) {
    const bool su =
        s.SUOffsetUnits != w.SUOffsetUnits || SingleDiffers(s.SUPctInTol, w.SUPctInTol) ||
        s.SUPctInTolFormat != w.SUPctInTolFormat || s.SUUpperOffset != w.SUUpperOffset ||
        s.SULowerOffset != w.SULowerOffset || s.SUUpperLimit != w.SUUpperLimit ||
        s.SULowerLimit != w.SULowerLimit || s.SUUpperFixedOffset != w.SUUpperFixedOffset ||
        s.SUUpperFixedFormat != w.SUUpperFixedFormat ||
        s.SULowerFixedOffset != w.SULowerFixedOffset ||
        s.SULowerFixedFormat != w.SULowerFixedFormat ||
        s.SUUpperPctOfReading != w.SUUpperPctOfReading ||
        s.SUUpperPctFormat != w.SUUpperPctFormat ||
        s.SULowerPctOfReading != w.SULowerPctOfReading ||
        s.SULowerPctFormat != w.SULowerPctFormat || s.SUPhysLimit != w.SUPhysLimit ||
        s.PhysicalLimitFormat != w.PhysicalLimitFormat || s.SUOffsetScale != w.SUOffsetScale;
    // Kept apart from the other SU values because it alone among them raises a flag.
    const bool suBias = s.SUBiasStdDev != w.SUBiasStdDev;
    const bool shared = s.ModeUnits != w.ModeUnits || s.MeasurementArea != w.MeasurementArea ||
                        s.OffsetDisplayToleranceUnits != w.OffsetDisplayToleranceUnits ||
                        s.ToleranceTwoSided != w.ToleranceTwoSided ||
                        s.ToleranceSingleUpper != w.ToleranceSingleUpper ||
                        s.ToleranceSingleLower != w.ToleranceSingleLower;
    const bool mte =
        s.MTEOffsetUnits != w.MTEOffsetUnits || s.MTETotalErrorLimit != w.MTETotalErrorLimit ||
        s.MTEUpperLimit != w.MTEUpperLimit || s.MTELowerLimit != w.MTELowerLimit ||
        s.MTEFixedErrorLimit != w.MTEFixedErrorLimit || s.MTEPctOfReading != w.MTEPctOfReading ||
        SingleDiffers(s.MTEPctInTol, w.MTEPctInTol) || s.MTEPctInTolFormat != w.MTEPctInTolFormat ||
        s.MTEOffsetScale != w.MTEOffsetScale || s.MTEDegreesOfFreedom != w.MTEDegreesOfFreedom ||
        s.MTECoverageFactor != w.MTECoverageFactor ||
        s.MTECoverageFactorEntered != w.MTECoverageFactorEntered ||
        s.MTEStandardUncertaintyEntered != w.MTEStandardUncertaintyEntered ||
        s.MTESpecMode != w.MTESpecMode;
    const bool testUncertainty = s.TestUncertainty != w.TestUncertainty;
    // Counts decimals in the state's current mask, not the snapshot's, so a format changed by an
    // edit also changes the tolerance below.
    const int n = CountDecimals(s.MTEStandardUncertaintyFormat);
    // With three decimals the threshold is 0.001: going from 0.0120 to 0.0125 is no change, to
    // 0.0140 is one. With no decimals the difference must exceed 1.
    const bool mteStd =
        std::fabs(s.MTEStandardUncertainty - w.MTEStandardUncertainty) > std::pow(10.0, -n);
    if (suBias || testUncertainty || mteStd) {
        s.GuardbandsChanged = true;
    }
    // A bias change alone stops at GuardbandsChanged and leaves ResultsStale as it was.
    if (testUncertainty || mteStd) {
        s.ResultsStale = true;
    }
    return su || suBias || shared || mte || testUncertainty || mteStd;
}

} // namespace vx::offsets
