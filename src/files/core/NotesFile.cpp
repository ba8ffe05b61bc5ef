#include "files/core/NotesFile.h"

#include "engine/UiService.h"
#include "files/core/TextFile.h"
#include "files/plain/FileNames.h"
#include "frame/plain/TextCase.h"

#include <QFileInfo>
#include <QString>

#include <algorithm>
#include <cctype>

namespace vx {

namespace {

// Creates an empty notes file when none exists; a failure is passed over (the open is still
// asked for).
void ensureNotesFile(const std::string& path) {
    const QString file = QString::fromStdString(path);
    if (QFileInfo::exists(file)) {
        return;
    }
    WriteFileBytes(file, QByteArray());
}

// Lets the user name an untitled analysis. False when the user cancels or the name is unusable;
// otherwise the analysis carries the name and the caption shows it.
bool nameAnalysis(AnalysisState& s) {
    if (MsgBox("Please enter a file name and location for the current analysis.",
               msg::OkCancel + msg::Exclamation, "Analysis File Name") == msg::Cancel) {
        return false;
    }
    std::string chosen;
    if (!ui().saveFileDialog("Veltrax Analysis File Name", "(*.qvz)|*.qvz", "", chosen)) {
        return false;
    }
    std::string title = GetFileTitle(chosen);
    if (title.find_first_not_of(' ') == std::string::npos || UpperCase(title) == "(UNTITLED)") {
        return false;
    }
    // A name typed without extension takes the analysis extension, as the dialog's default.
    if (title.find('.') == std::string::npos) {
        chosen += ".qvz";
    }
    std::string extension = kAnalysisExtension;
    s.AnalysisFileName = ChangeExtension(chosen, extension);
    ui().setCaption("Veltrax", "Veltrax - " + s.AnalysisFileName);
    return true;
}

} // namespace

void OpenNotesFile(AnalysisState& s) {
    const std::string extension = LowerCase(GetFileExtension(s.AnalysisFileName));
    if (extension != kAnalysisExtension && extension != kOldAnalysisExtension) {
        if (!nameAnalysis(s)) {
            return;
        }
    }
    std::string rtf = "rtf";
    const std::string notesPath = ChangeExtension(s.AnalysisFileName, rtf);
    ensureNotesFile(notesPath);
    ui().openDocument(notesPath, GetFileDirectory(s.AnalysisFileName));
    ui().yieldEvents();
}

} // namespace vx
