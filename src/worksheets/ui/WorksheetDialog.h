// The modal worksheet windows' common frame: the menu bar with "&OK" and "&Cancel" (mnu_Exit(0),
// mnu_Exit(1)), "&Notes" and "&Help"; the close box, Escape and the unloading are those of
// every window with the exit commands (ExitMenuDialog).
#pragma once

#include "frame/ui/ExitMenuDialog.h"

class QMenuBar;

namespace vx {

class WorksheetDialog : public ExitMenuDialog {
    Q_OBJECT
public:
    WorksheetDialog(const QString& name, const QString& title);

    virtual void mnu_Notes_Click(); // the analysis's notes
    virtual void mnu_Help_Click() = 0;

protected:
    // After BuildExitMenus and the window's own menus: Notes and Help.
    void AddNotesAndHelp(QMenuBar* menuBar);
    // Cancel's question "Do you want to retain changes?" (Yes, No, Cancel; question icon) with
    // the window's title for it; a Cancel answer sets CancelClose, the others clear it.
    enum class Retain { Keep, Discard, StayOpen };
    Retain AskRetainChanges(const char* title);
};

} // namespace vx
