// The runs of the progress window "Computing". A caller asks for a run by setting
// ComputePending (and ComputeWorksheetEqRatio for the guardband worksheet's ratio) and showing
// the window modally; the window's activation runs it once, and the caller reads the results
// and OperationFailed from the state when the modal display returns.
#pragma once

#include "engine/AnalysisState.h"
#include "engine/ComputeProgress.h"

#include <string>

namespace vx {

inline constexpr const char* kEqRatioFailureTitle = "Equivalent Accuracy Ratio Failure";

// The value a stale baseline copy of the snapshot holds: no baseline % in-tolerance equals
// it, so the next compute request searches the ratio again.
inline constexpr int kStaleBaselineCopy = -1;

// The window's activation: with ComputePending set, clears it and runs RunWorksheetEqRatio
// when ComputeWorksheetEqRatio is set, else RunRiskComputation. Without it nothing happens, so
// a re-activation (after a message box) never starts a second run.
void ActivateComputing(AnalysisState& s, ComputeProgress& form);

// The Cancel button: sets OperationFailed (the run and the search end at their next test),
// disables the button and shows the hourglass until the run ends.
void CancelComputation(AnalysisState& s, ComputeProgress& form);

// The risk computation run:
//   - risks up to date (RisksUpToDate, RisksUpToDate2, no RiskOptionChanged) with "%" or "ppm"
//     units: the stored risks are taken back as fractions; otherwise ComputeRisks at the
//     acceptance limits (the guardband limits while the main window's chk_IncludeGuardbands
//     is checked), yielding before and after. A failure or a Cancel there shows "Unable to
//     compute risks.  Guardband may be unrealistic." ("Compute Failed"), leaves the stored
//     risks, snapshot and flags as they were, sets OperationFailed and unloads the window.
//     Else the risks are stored by the risk units rule and the inputs recorded.
//   - Without the ratio option, or with everything up to date including the baseline, the run
//     beeps (EqRatioBeep) and unloads the window; the up-to-date flags stay as they were.
//   - Otherwise it shows the two result lines and searches the equivalent ratio into
//     EquivalentRatio, asking whether to try the other basis after each failed search (No
//     gives 0). A found ratio records the baseline copies and marks everything up to date; a
//     declined or cancelled search gives the ratio 0 and leaves the baseline copies stale, so
//     that the next compute request searches again. The run ends by hiding the window.
// An arithmetic fault shows "Illegal Input Combination", sets OperationFailed and the run
// goes on to its end as after a failure.
void RunRiskComputation(AnalysisState& s, ComputeProgress& form);

// The guardband worksheet's ratio run: shows the worksheet's risks (WorksheetFalseAcceptRisk,
// WorksheetFalseRejectRisk, fractions, with their units) and searches their equivalent ratio
// into WorksheetEqRatio, without a retry. A zero or negative risk is not searched and counts
// as failed. A failure shows "Unable to compute a precise equivalent ..." and, like a Cancel
// or an arithmetic fault, leaves OperationFailed set and WorksheetEqRatio 0. The analysis's
// own risks, ratio, snapshot and flags are not touched. Ends by hiding the window.
void RunWorksheetEqRatio(AnalysisState& s, ComputeProgress& form);

// The two result lines of a run: "False Accept Risk: " and "False Reject Risk: " followed by
// " < 1 " and the unit for a "ppm" value below 1 (not on the false accept line for a Uniform
// SU distribution), else the value formatted with its mask, a blank and the unit.
std::string RiskResultLines(double faValue, const std::string& faFormat, const std::string& faUnits,
                            double frValue, const std::string& frFormat, const std::string& frUnits,
                            bool uniform);

} // namespace vx
