// Exit: the orderly end of the program, run by File > Exit, the toolbar's exit button and the
// main window's close box. The user confirms, the exchange file for the sibling program is
// written, a changed analysis is offered for saving, the help windows close, the program's
// windows are unloaded and the program ends.
#pragma once

#include "engine/AnalysisState.h"

#include <functional>
#include <string>
#include <vector>

namespace vx {

inline constexpr const char* kExitConfirmText = "This will end your Veltrax session.";
inline constexpr const char* kExitConfirmTitle = "Exit Veltrax";

// Asks "This will end your Veltrax session." (OK, Cancel). Cancel (also Escape or the close
// box of the message) sets OperationFailed; OK clears it and writes VXTemp in the home folder.
void ConfirmExit(AnalysisState& s);

// The windows Exit unloads by name, in order, before and after one pass of the event loop.
const std::vector<std::string>& ExitUnloadOrder();
const std::vector<std::string>& ExitFinalUnloadOrder();

// The Exit sequence. Returns false when the program keeps running: the confirmation or the
// save question was cancelled, or Yes did not save (OfferToSaveChanges: its dialog cancelled,
// a replace answered No, a failed write; ExitInProgress is clear again, the analysis as it
// was). Otherwise closes the help windows, unloads the
// windows and calls endProgram, and returns true.
bool RunExit(AnalysisState& s, const std::function<void()>& endProgram);

// What ending the program does: by default the event loop ends (the program's main then
// closes the link and deletes the main window). Tests put a recorder in its place; an empty
// routine restores the default.
void SetEndProgramRoutine(std::function<void()> routine);
void EndProgram();

} // namespace vx
