// Whether the risks on show still belong to the inputs, and the risk run without the progress
// window.
//
// After every successful risk computation the inputs it used are copied into the snapshot
// (the Last... members of the analysis state); before the next one the inputs are compared
// with it, so that an unchanged analysis is not computed again.
#pragma once

#include "engine/AnalysisState.h"

namespace vx {

// Sets RisksUpToDate (the risk inputs and the guardband switch match the snapshot) and
// RisksUpToDate2 (no guardband setting changed; meaningful only while RisksUpToDate holds).
// Compared exactly unless noted: SUMode, SUUpperLimit (not for a single-sided lower
// tolerance), SULowerLimit (not for single-sided upper), SUPctInTol, SUPhysLimit (not for
// two-sided), MTENominal, MTEUpperLimit, MTEPctInTol, MTEDegreesOfFreedom,
// MTEStandardUncertainty (within 1e-13), TestUncertainty (as 15-significant-digit number
// texts), the three sidedness flags, the main window's PhysLimitRequired check box and
// IncludeProcessUncertainty; then IncludeGuardbands (a change clears both flags) and, while
// guardbands are included, GuardbandsChanged and the two multipliers (a change clears
// RisksUpToDate2 only). Reads the check box through the UI service.
void CheckInputsChanged(AnalysisState& s);

// True when the computed risks belong to the current entries: CheckInputsChanged's comparison
// finds both RisksUpToDate and RisksUpToDate2 holding. Changes nothing (the two flags keep
// their values). Every command that writes the risks out (the data summary, the reports) asks
// this, so they never disagree.
bool RisksMatchEntries(const AnalysisState& s);

// Sets BaselineUpToDate: the four whole-number baseline copies equal the current baseline
// ratio numerator and denominator and MTE and SU % in-tolerance (a current value with a
// fractional part never matches).
void CheckSavedIntegers(AnalysisState& s);

// Copy the inputs of a successful risk computation into the snapshot (the check box value
// through the UI service), and the baseline values rounded half to even.
void RecordComputeSnapshot(AnalysisState& s);
void RecordBaselineSnapshot(AnalysisState& s);

// The analysis risks without the progress window (the % in-tolerance worksheet's run): sets
// InputsChanged unless WorksheetActive, validates and prepares, and computes the risks at the
// guardband limits when the main window's chk_IncludeGuardbands is checked and
// IgnoreGuardbandsOption is clear, else at the tolerance limits; stores them with the risk
// units rule in FalseAcceptRisk/Units/Format and FalseRejectRisk/Units/Format. Runs no pass of
// the event loop: its callers are the % in-tolerance worksheet's commands (Compute, OK), whose
// boxes a key queued meanwhile would edit while they read them. Returns true when the risks were
// stored. A failed validation (its messages shown) or a failed computation stores nothing, leaves
// OperationFailed set and returns false; an arithmetic fault is reported as "Illegal Input
// Combination". The snapshot and the up-to-date flags are never touched.
bool ComputeObservedRisks(AnalysisState& s);

} // namespace vx
