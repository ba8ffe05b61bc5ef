// The main window's file commands, New, Open, Save and Save As: the user's side of the
// analysis file (the save question, the file dialogs, the untitled analysis, the caption and
// the saved-state snapshot) around its reader and writer. They reach the window only through
// the UI service and the refresh routine the caller passes.
#pragma once

#include "engine/AnalysisState.h"
#include "files/core/AnalysisFile.h"

#include <functional>
#include <optional>
#include <string>

namespace vx {

inline constexpr const char* kSaveAnalysisTitle = "Save Analysis";
inline constexpr const char* kOpenAnalysisDialogTitle = "Open Analysis File";
inline constexpr const char* kSaveAnalysisAsDialogTitle = "Save Analysis As";
inline constexpr const char* kOpenAnalysisFilter =
    "Analysis Files (*.qvz)|*.qvz|Analysis Files (*.dat)| *.dat";
inline constexpr const char* kSaveAnalysisAsFilter = "Analysis Files (*.qvz)|*.qvz";
inline constexpr const char* kFalseAcceptReminderTitle = "False Accept Risk Option Reminder";

// How a save ended: written, the save dialog cancelled (or an overwrite declined), or the
// write failed (the writer has shown its message).
enum class SaveOutcome { Saved, Cancelled, Failed };

// "Save changes to " followed by the file name and "?".
std::string SaveChangesQuestion(const std::string& fileName);

// The save question before a command replaces or ends the analysis on the screen (New, Open,
// Exit), with the command's title: whether the command may go on. Cancel ends it; Yes saves
// (Save, so Save As for an untitled analysis) and ends the command unless the analysis was
// saved: a cancelled save dialog, a replace answered No or a failed write keep the analysis,
// its name and its change; No goes on without saving.
bool OfferToSaveChanges(AnalysisState& s, const char* title);

// The question before a save replaces an existing file that is not the analysis's own:
// the path, " already exists.", and on a second line "Do you want to replace it?".
std::string ReplaceFileQuestion(const std::string& path);

// Whether an analysis has no file yet: its name is "(Untitled)", or "(UNTITLED).QVZ" in any
// letter case once trimmed, or blank.
bool IsUntitledAnalysis(const std::string& fileName);

// The reminder shown after opening an analysis whose false accept convention differs from the
// default one (convention non-zero: producer's).
std::string FalseAcceptReminder(int convention);

// Save: an untitled analysis runs Save As. Otherwise writes the file over the one of the
// analysis's name with the analysis extension; once written, AnalysisFileName takes that
// extension (a ".dat" name now ends in ".qvz"; the caption is left as it was). When the
// extension makes the name another existing file's, the user is asked first, as Save As asks
// (ReplaceFileQuestion); No writes nothing and leaves the name. A successful write takes the
// snapshot and clears DataChanged; a failed or declined one leaves both, and the name, so the
// next save question is still asked.
// OperationFailed is set unless the analysis was saved.
SaveOutcome SaveAnalysisCommand(AnalysisState& s);

// Save As: asks for a file name (proposing "*.qvz" for an untitled analysis, else its own name
// with the analysis extension) and writes the analysis there; the chosen name gets the
// analysis extension, and when that names another existing file the user is asked before it
// is replaced. A cancel leaves the name, caption and file alone. After a successful write the
// analysis takes the new name, the caption shows it, the snapshot is taken and DataChanged
// cleared; a failed write leaves the name, the caption (so the next Save's target, the save
// question and every window showing the name), the snapshot and DataChanged as they were.
// OperationFailed is set unless the analysis was saved.
SaveOutcome SaveAnalysisAsCommand(AnalysisState& s);

// New: asks whether to save a changed analysis (OfferToSaveChanges: Cancel, or Yes and a save
// that did not happen, ends the command, so that nothing is lost), then starts a new analysis,
// refreshes the main window, focuses SystemIDBox and takes the snapshot of the refreshed window.
void NewAnalysisCommand(AnalysisState& s, const std::function<void()>& refreshMainScreen);

// Open: asks whether to save a changed analysis as New does, then the open dialog; a cancel
// there leaves the analysis as it was. The chosen file, trimmed, is opened with
// OpenAnalysisByName.
void OpenAnalysisCommand(AnalysisState& s, const std::function<void()>& refreshMainScreen);

// Reads an analysis file over the analysis given (reset by the caller), without touching the
// analysis or the window: ReadAnalysisFile, or start-up's reader hook. Nothing when the file
// was refused, the question before converting it cancelled, or the read failed (the reader has
// said why).
using AnalysisFileReader =
    std::function<std::optional<ReadAnalysis>(const AnalysisState& start, const std::string&)>;

// Opens the analysis file fileName as the analysis on the screen. File > Open runs it on the
// chosen file and start-up on the file named on the command line, so that an analysis shows
// the same values, ratios, results and reminder however it was opened, and as it showed when
// it was saved. The file is read into a new analysis (NewAnalysis, then ResetAnalysisData
// again, on a copy: the window's part of the new analysis waits), which is put in place only
// once the file was read whole. Then: the caption names the file, the analysis counts as
// unchanged, a false accept convention other than the default one is pointed out, the MTE and
// SU statistics and the ratio captions are derived from the file's values without any check
// or message (the figures the file holds to 15 significant digits are then the derivation's,
// whole, but a typed MTE standard uncertainty keeps the file's value where the derivation gives
// the same number to those digits), the questions about a non-physical entry count as answered
// when the file's risks belong to its entries (they were answered for them before the save),
// the window is refreshed with
// the focus in SystemIDBox and the snapshot is taken; AnalysisScope is then "SU" and
// InputsChanged clear. A file that is refused, whose conversion question is cancelled or that
// cannot be read changes nothing but OperationFailed, which it sets: the analysis, its name,
// whether it is changed, the caption and the window stay as they were. Returns whether the
// file was read. The busy pointer is left to the caller.
bool OpenAnalysisByName(AnalysisState& s, const std::string& fileName,
                        const std::function<void()>& refreshMainScreen,
                        const AnalysisFileReader& read = ReadAnalysisFile);

} // namespace vx
