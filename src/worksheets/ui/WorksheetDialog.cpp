/*
 * Puts the Notes and Help commands on a worksheet's menu bar and asks whether to keep changes when
 * it is cancelled. The menu actions call virtual methods, so a derived window's override answers
 * the click.
 */
#include "worksheets/ui/WorksheetDialog.h"

#include "engine/AnalysisState.h"
#include "engine/UiService.h"
#include "files/core/NotesFile.h"
#include "frame/ui/FocusedEdit.h"

#include <QMenuBar>

namespace vx {

WorksheetDialog::WorksheetDialog(const QString& name, const QString& title)
    : ExitMenuDialog(name, title) {}

void WorksheetDialog::AddNotesAndHelp(QMenuBar* menuBar) {
    QAction* notes = menuBar->addAction(QStringLiteral("&Notes"));
    notes->setObjectName(QStringLiteral("mnu_Notes"));
    ConnectCommand(notes, this, [this] { mnu_Notes_Click(); });
    QAction* help = menuBar->addAction(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnu_Help"));
    ConnectCommand(help, this, [this] { mnu_Help_Click(); });
}

void WorksheetDialog::mnu_Notes_Click() {
    OpenNotesFile(state());
}

WorksheetDialog::Retain WorksheetDialog::AskRetainChanges(const char* title) {
    const int answer =
        MsgBox("Do you want to retain changes?", msg::YesNoCancel + msg::Question, title);
    CancelClose = answer == msg::Cancel;
    // Relies on CancelClose having just been set from the same answer. Anything other than Yes or
    // Cancel counts as Discard, and only StayOpen goes with CancelClose true.
    return answer == msg::Yes ? Retain::Keep : CancelClose ? Retain::StayOpen : Retain::Discard;
}

} // namespace vx
