// Putting the analysis state into its new-analysis values.
#pragma once

#include "engine/AnalysisState.h"

namespace vx {

// Resets the worksheets, options, plots, printing and report heading, clears the SU and MTE
// manufacturer, model number and description boxes of the main window, and reloads the user's
// error-source names from the settings file.
void ResetAnalysisData(AnalysisState& s);

// A new, untitled, unchanged analysis: runs ResetAnalysisData, then sets the SU and MTE data,
// tolerance options, results, the baseline (from the settings file's baseline defaults), the
// file name and flags, clears the main window's identification boxes, sets its caption,
// unloads the report option windows and takes the saved-state snapshot. Leaves the busy
// pointer on for the caller to restore.
void NewAnalysis(AnalysisState& s);

// The tolerance offset worksheet's memories of typed texts are emptied (kNoTypedText). A new
// analysis and every analysis file read do it.
void ForgetTypedOffsetTexts(AnalysisState& s);

// The analysis baseline takes the baseline defaults last read from the settings file, with
// its display formats ("##0" for risks in "ppm", exactly so written, else "##0.00"). Start-up
// and every new analysis use it.
void TakeBaselineDefaults(AnalysisState& s);

} // namespace vx
