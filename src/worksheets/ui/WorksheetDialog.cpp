#include "worksheets/ui/WorksheetDialog.h"

#include "engine/AnalysisState.h"
#include "engine/UiService.h"
#include "files/core/NotesFile.h"

#include <QCloseEvent>
#include <QMenuBar>

namespace vx {

WorksheetDialog::WorksheetDialog(const QString& name, const QString& title) {
    setObjectName(name);
    setWindowTitle(title);
    setModal(true);
}

QMenuBar* WorksheetDialog::BuildExitMenus() {
    auto* menuBar = new QMenuBar(this);
    const char* exits[] = {"&OK", "&Cancel"};
    for (int i = 0; i < 2; ++i) {
        QAction* a = menuBar->addAction(QString::fromUtf8(exits[i]));
        a->setObjectName(QStringLiteral("mnu_Exit(%1)").arg(i));
        connect(a, &QAction::triggered, this, [this, i] { mnu_Exit_Click(i); });
    }
    return menuBar;
}

void WorksheetDialog::AddNotesAndHelp(QMenuBar* menuBar) {
    QAction* notes = menuBar->addAction(QStringLiteral("&Notes"));
    notes->setObjectName(QStringLiteral("mnu_Notes"));
    connect(notes, &QAction::triggered, this, [this] { mnu_Notes_Click(); });
    QAction* help = menuBar->addAction(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnu_Help"));
    connect(help, &QAction::triggered, this, [this] { mnu_Help_Click(); });
}

void WorksheetDialog::mnu_Notes_Click() {
    OpenNotesFile(state());
}

WorksheetDialog::Retain WorksheetDialog::AskRetainChanges(const char* title) {
    const int answer =
        MsgBox("Do you want to retain changes?", msg::YesNoCancel + msg::Question, title);
    CancelClose = answer == msg::Cancel;
    return answer == msg::Yes ? Retain::Keep : CancelClose ? Retain::StayOpen : Retain::Discard;
}

void WorksheetDialog::UnloadSelf() {
    if (unloading_) {
        return;
    }
    unloading_ = true;
    done(QDialog::Accepted);
    deleteLater();
}

void WorksheetDialog::closeEvent(QCloseEvent* event) {
    if (unloading_) {
        event->accept();
        return;
    }
    CancelClose = false;
    mnu_Exit_Click(1);
    if (CancelClose) {
        event->ignore();
        return;
    }
    event->accept();
}

void WorksheetDialog::reject() {
    close();
}

} // namespace vx
