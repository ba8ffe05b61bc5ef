// The checks that guard every computation: whether any data were entered at all, whether the
// subject unit (SU) entries describe a usable tolerance, and whether the measuring system
// (MTE) entries are complete and in range.
//
// Each check clears OperationFailed on entry and sets it at its first failure; a passing check
// leaves it false. A failure normally tells the user why in a message box, turning the
// offending box of the main window yellow while the message is up and giving it the focus
// afterwards. Boxes are marked and focused only while none of OffsetsInUse, WorksheetActive
// and GuardbandWorksheetOpen is set (those worksheets work on their own copy of the entries).
// While SilentValidation is set no message is shown and no question asked: a question counts
// as answered Cancel and the check fails where it would have reported.
//
// The questions about a non-physical entry (100 % in-tolerance, a physical limit at the mode)
// are asked at most once between two edits of the SU entries; the once-flags
// WarnedPctInTol100, WarnedUpperPhysLimit and WarnedPhysLimitAtMode record that, and the main
// window's SU entry boxes clear them when a key goes down.
//
// None of the checks changes a value of the analysis.
#pragma once

#include "engine/AnalysisState.h"

#include <string>

namespace vx {

// Fails when no SU data (mode, limits and % in-tolerance all 0) or no MTE data were entered,
// with an "Insufficient Data Available" message. Its messages are shown also while
// SilentValidation is set.
void CheckDataEntered(AnalysisState& s);

// The SU entries: limits on the right side of the mode, a % in-tolerance in (0, 100] (100
// only for a symmetric two-sided tolerance, after a question), the physical limit of a
// single-sided tolerance, and above 50 % for a single-sided tolerance without one.
void ValidateSUData(AnalysisState& s);

// What the SU checks would refuse, found without a message, a question, a marked box or a
// changed flag: nothing; the % in-tolerance alone (the limits describe a tolerance); or the
// tolerance itself (no SU data, a limit on the wrong side of the mode, both limits at the mode,
// a single-sided limit at the mode, a physical limit missing or on the wrong side). A question
// the checks would ask (100 %, a physical limit at the mode) is no refusal. The quiet
// derivation shows no ratio that stands on refused entries.
enum class SURefusal { None, PctInTol, Tolerance };
SURefusal SUEntriesRefused(const AnalysisState& s);

// The MTE entries: some data, a positive total error limit, a fixed part of at least 0, a %
// in-tolerance strictly between 0 and 100 and a process uncertainty of at least 0. Most of its
// messages and all its box marking appear only while ComputeRequested is set; the failures
// happen whenever the data are wrong. A negative process uncertainty opens the uncertainty
// worksheet ("MTEError") so that the user can correct it.
void ValidateMTEData(AnalysisState& s);

// The quiet test whether a parameter is defined well enough for its statistics: fails (sets
// OperationFailed) when pctInTol is 0, when the limit of its sidedness coincides with the
// other reference (two-sided: upper = lower; upper only: nominal = upper; lower only:
// nominal = lower), or when no sidedness flag is set. No message, no box marking.
void CheckParameterDefined(AnalysisState& s, double pctInTol, double nominal, double lower,
                           double upper, bool twoSided, bool upperOnly, bool lowerOnly);

// Whether the checks and the derivations may mark and focus main-window boxes: none of
// OffsetsInUse, WorksheetActive and GuardbandWorksheetOpen is set.
bool MainBoxesAvailable(const AnalysisState& s);

// A message about one main-window box. With mark set the box is yellow while the message is
// up, then takes the back colour of restorePanel (for nullptr the colour it had before, the
// screen appearance's, so that it looks as its neighbours do) and the focus. The
// message is shown only with show set; the box is marked either way.
void MessageAboutBox(bool mark, const char* box, const char* restorePanel, bool show,
                     const std::string& text, int style, const std::string& title);

} // namespace vx
