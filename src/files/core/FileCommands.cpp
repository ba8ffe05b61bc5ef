#include "files/core/FileCommands.h"

#include "engine/ChangeDetection.h"
#include "engine/FigureTolerance.h"
#include "engine/MTEStatistics.h"
#include "engine/UiService.h"
#include "engine/ValidateAndPrepare.h"
#include "files/core/AnalysisFile.h"
#include "files/core/HeldWindowWrites.h"
#include "files/core/NewAnalysis.h"
#include "files/core/SavedState.h"
#include "files/core/SettingsFile.h"
#include "files/plain/FileNames.h"
#include "frame/plain/NumberText.h"
#include "frame/plain/TextCase.h"

#include <QFileInfo>
#include <QString>

#include <algorithm>
#include <cctype>
#include <exception>

namespace vx {

namespace {

// Runs one step of a command whose run-time errors do not stop it: a step that fails is
// skipped and the command goes on with the next.
template <typename F> void step(F&& f) {
    try {
        f();
    } catch (const std::exception&) {
    }
}

void setCaptionTo(const std::string& fileName) {
    ui().setCaption("Veltrax", "Veltrax - " + fileName);
}

bool fileExists(const std::string& path) {
    return QFileInfo::exists(QString::fromUtf8(path.c_str()));
}

// Whether the analysis may be written to target, a name other than the one the user gave or
// opened: yes when no file is there, else the user's answer to the replace question (the one
// Save As asks).
bool mayReplace(const std::string& target) {
    return !fileExists(target) || MsgBox(ReplaceFileQuestion(target), msg::YesNo + msg::Exclamation,
                                         kSaveAnalysisAsDialogTitle) == msg::Yes;
}

// Whether a figure read from the file and the figure derived from the file's entries are the
// same figure: they agree to the 15 significant digits files used to hold (within 1e-14 of
// the larger).
bool sameToFileDigits(double fromFile, double derived) {
    return SameFigure(fromFile, derived, 1e-14);
}

// The statistics of an analysis just read, derived without any check or message: the SU
// statistics and the MTE coverage factor, which the file does not hold, and the MTE statistics
// with them, since the ratio captions need the effective degrees of freedom of the MTE bias
// with the process uncertainty. A figure the file holds that the derivation writes again (the
// MTE standard uncertainty, the test uncertainty, the process uncertainty, the origin of a
// two-sided lognormal) stays as the file holds it when the derivation agrees with it to the
// file's digits: the analysis opened is the analysis saved, held whole or, in a file written
// before figures were kept whole, to 15 digits, and saved again it writes the same figures. A
// figure the derivation contradicts was saved before its entries changed; the derivation from
// the entries stands.
void deriveOpenedStatistics(AnalysisState& s) {
    struct Held {
        double& figure;
        const double fromFile;
    };
    Held held[] = {{s.MTEStandardUncertainty, s.MTEStandardUncertainty},
                   {s.TestUncertainty, s.TestUncertainty},
                   {s.ProcessUncertainty, s.ProcessUncertainty},
                   {s.SUPhysLimit, s.SUPhysLimit}};
    s.AnalysisScope = "SU";
    s.InputsChanged = false;
    step([&] { RederiveStatisticsQuietly(s); });
    for (Held& h : held) {
        if (sameToFileDigits(h.fromFile, h.figure)) {
            h.figure = h.fromFile;
        }
    }
    step([&] { FormatUncertaintyRatio(s); });
}

} // namespace

std::string SaveChangesQuestion(const std::string& fileName) {
    return "Save changes to " + fileName + "?";
}

bool OfferToSaveChanges(AnalysisState& s, const char* title) {
    const int answer = MsgBox(SaveChangesQuestion(s.AnalysisFileName), msg::YesNoCancel, title);
    if (answer == msg::Cancel) {
        return false;
    }
    // Yes goes on only once the analysis is in its file: a save dialog cancelled, a replace
    // answered No or a failed write leave it only on the screen.
    return answer != msg::Yes || SaveAnalysisCommand(s) == SaveOutcome::Saved;
}

std::string ReplaceFileQuestion(const std::string& path) {
    return path + " already exists." + kCrLf + "Do you want to replace it?";
}

bool IsUntitledAnalysis(const std::string& fileName) {
    if (fileName == kUntitledFileName) {
        return true;
    }
    const std::string name = UpperCase(TrimBlanks(fileName));
    return name.empty() || name == "(UNTITLED).QVZ";
}

std::string FalseAcceptReminder(int convention) {
    const bool producer = convention != 0;
    return std::string("Notice: In this analysis, the False Accept Risk Option is") + kCrLf +
           (producer ? "referenced to the producer's perspective."
                     : "referenced to the consumer's perspective.") +
           kCrLf + kCrLf + "The default False Accept Risk Option is referenced to the" + kCrLf +
           (producer ? "consumer's perspective." : "producer's perspective.");
}

SaveOutcome SaveAnalysisCommand(AnalysisState& s) {
    if (IsUntitledAnalysis(s.AnalysisFileName)) {
        return SaveAnalysisAsCommand(s);
    }
    AnalysisChangedSinceSave(s);
    // An older file's name becomes the analysis extension's once that file is written; a file
    // of that name is another analysis, replaced only when the user says so.
    std::string target = s.AnalysisFileName;
    EnsureAnalysisExtension(target);
    if (target != s.AnalysisFileName && !mayReplace(target)) {
        s.OperationFailed = true;
        return SaveOutcome::Cancelled;
    }
    s.OperationFailed = false;
    SaveAnalysisFile(s, target);
    if (s.OperationFailed) {
        return SaveOutcome::Failed;
    }
    s.AnalysisFileName = target;
    RecordSavedState(s);
    s.DataChanged = false;
    return SaveOutcome::Saved;
}

SaveOutcome SaveAnalysisAsCommand(AnalysisState& s) {
    s.OperationFailed = false;
    std::string proposed = "*." + std::string(kAnalysisExtension);
    if (!IsUntitledAnalysis(s.AnalysisFileName)) {
        proposed = s.AnalysisFileName;
        EnsureAnalysisExtension(proposed);
    }

    std::string chosen;
    if (!ui().saveFileDialog(kSaveAnalysisAsDialogTitle, kSaveAnalysisAsFilter, proposed, chosen)) {
        s.OperationFailed = true;
        return SaveOutcome::Cancelled;
    }

    // The dialog asked about the name as it was typed; a name that only the analysis extension
    // makes into an existing file's name is asked about here.
    const std::string typed = TrimBlanks(chosen);
    std::string target = typed;
    EnsureAnalysisExtension(target);
    if (target != typed && !mayReplace(target)) {
        s.OperationFailed = true;
        return SaveOutcome::Cancelled;
    }

    // The analysis takes the new name only once the file is written: after a failed write the
    // name, the caption and the next Save's target are those of before.
    AnalysisChangedSinceSave(s);
    SaveAnalysisFile(s, target);
    if (s.OperationFailed) {
        return SaveOutcome::Failed;
    }
    s.AnalysisFileName = target;
    setCaptionTo(s.AnalysisFileName);
    RecordSavedState(s);
    s.DataChanged = false;
    return SaveOutcome::Saved;
}

void NewAnalysisCommand(AnalysisState& s, const std::function<void()>& refreshMainScreen) {
    AnalysisChangedSinceSave(s);
    if (s.DataChanged && !OfferToSaveChanges(s, kSaveAnalysisTitle)) {
        ui().setBusy(false);
        return;
    }
    NewAnalysis(s);
    step([&] { refreshMainScreen(); });
    ui().setBusy(false);
    ui().setFocus("SystemIDBox");
    RecordSavedState(s);
}

void OpenAnalysisCommand(AnalysisState& s, const std::function<void()>& refreshMainScreen) {
    AnalysisChangedSinceSave(s);
    if (s.AnalysisFileVersion == 1.0f) {
        s.DataChanged = true; // a converted version 1.0 file has not been saved in its new form
    }
    if (s.DataChanged && !OfferToSaveChanges(s, kSaveAnalysisTitle)) {
        ui().setBusy(false);
        return;
    }

    // A cancelled open dialog leaves the analysis, and whether it is saved, as they were.
    std::string chosen;
    if (!ui().openFileDialog(kOpenAnalysisDialogTitle, kOpenAnalysisFilter, chosen)) {
        ui().setBusy(false);
        return;
    }

    OpenAnalysisByName(s, TrimBlanks(chosen), refreshMainScreen);
    ui().setBusy(false);
}

bool OpenAnalysisByName(AnalysisState& s, const std::string& fileName,
                        const std::function<void()>& refreshMainScreen,
                        const AnalysisFileReader& read) {
    // The new analysis the file is read into, with its part on the window held back.
    AnalysisState fresh = s;
    HeldWindowWrites newAnalysisOnWindow;
    NewAnalysis(fresh);
    ResetAnalysisData(fresh);
    fresh.AnalysisFileName = fileName;
    fresh.OperationFailed = false;
    newAnalysisOnWindow.Stop();
    std::optional<ReadAnalysis> opened = read(fresh, fileName);
    if (!opened) {
        // The analysis on the screen stays, with its name, its change and its window.
        s.OperationFailed = true;
        return false;
    }

    // The new analysis in place and on the window (the option handlers act on it, as they do
    // for New), then what the file holds.
    s = std::move(fresh);
    newAnalysisOnWindow.Replay();
    ShowReadAnalysis(s, std::move(*opened));
    s.DataChanged = false;
    s.RiskOptionChanged = false;
    s.OffsetsInUse = false;
    s.BaselineComputed = false;
    setCaptionTo(s.AnalysisFileName);
    s.InputsChanged = true;
    if ((s.FalseAcceptConvention != 0) != (ReadFalseAcceptConvention() != 0)) {
        MsgBox(FalseAcceptReminder(s.FalseAcceptConvention), msg::Information,
               kFalseAcceptReminderTitle);
    }
    deriveOpenedStatistics(s);
    // The risks the file holds were computed from these entries, so the questions about a
    // non-physical entry (a physical limit at the mode, 100 % in-tolerance) were answered for
    // them before the save: they count as answered, and a command that validates silently (a
    // distribution plot) works on the analysis opened as it did on the analysis saved.
    if (RisksMatchEntries(s)) {
        s.WarnedPctInTol100 = s.WarnedUpperPhysLimit = s.WarnedPhysLimitAtMode = true;
    }
    ui().setFocus("SystemIDBox");
    if (refreshMainScreen) {
        step([&] { refreshMainScreen(); });
    }
    RecordSavedState(s);
    return true;
}

} // namespace vx
