#include "frame/ui/ExitMenuDialog.h"

#include "frame/ui/FocusedEdit.h"

#include <QCloseEvent>
#include <QMenuBar>

namespace vx {

ExitMenuDialog::ExitMenuDialog(const QString& name, const QString& title) {
    setObjectName(name);
    setWindowTitle(title);
    setModal(true);
}

QMenuBar* ExitMenuDialog::BuildExitMenus() {
    auto* menuBar = new QMenuBar(this);
    const char* exits[] = {"&OK", "&Cancel"};
    for (int i = 0; i < 2; ++i) {
        QAction* a = menuBar->addAction(QString::fromUtf8(exits[i]));
        a->setObjectName(QStringLiteral("mnu_Exit(%1)").arg(i));
        if (i == 1) {
            MarkAsCancel(a);
        }
        // OK through the one gate, which first ends the focused box's edit; Cancel, marked as
        // such, takes nothing typed.
        ConnectCommand(a, this, [this, i] { mnu_Exit_Click(i); });
    }
    return menuBar;
}

void ExitMenuDialog::UnloadSelf() {
    if (unloading_) {
        return;
    }
    unloading_ = true;
    done(QDialog::Accepted);
    deleteLater();
}

// The close box: the Cancel command, which may keep the window open. The close box asks the one
// gate once, as a command that ends the edit of the focused box as Tab would (a refused text
// keeps the window open), so that what was typed is asked about; Escape, like Cancel, takes
// nothing typed.
void ExitMenuDialog::closeEvent(QCloseEvent* event) {
    if (unloading_) {
        event->accept();
        return;
    }
    if (event->spontaneous() && !CommandMayRun(this, "Form_QueryUnload")) {
        event->ignore();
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

void ExitMenuDialog::reject() {
    close();
}

} // namespace vx
