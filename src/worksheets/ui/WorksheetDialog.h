// The modal worksheet windows' common frame: the menu bar with "&OK" and "&Cancel" (mnu_Exit(0),
// mnu_Exit(1)), "&Notes" and "&Help"; the close box and Escape run Cancel, and the window stays
// open when Cancel says so; a window unloads itself once, ending its modal loop.
#pragma once

#include <QDialog>

class QMenuBar;

namespace vx {

class WorksheetDialog : public QDialog {
    Q_OBJECT
public:
    WorksheetDialog(const QString& name, const QString& title);

    virtual void mnu_Exit_Click(int index) = 0; // 0 OK, 1 Cancel
    virtual void mnu_Notes_Click();             // the analysis's notes
    virtual void mnu_Help_Click() = 0;
    // Escape runs the close box's path.
    void reject() override;

protected:
    // The menu bar with OK and Cancel; the caller adds its own menus, then AddNotesAndHelp.
    QMenuBar* BuildExitMenus();
    void AddNotesAndHelp(QMenuBar* menuBar);
    // Cancel's question "Do you want to retain changes?" (Yes, No, Cancel; question icon) with
    // the window's title for it; a Cancel answer sets CancelClose, the others clear it.
    enum class Retain { Keep, Discard, StayOpen };
    Retain AskRetainChanges(const char* title);
    // Set by Cancel when the user chose to keep the window open.
    bool CancelClose = false;
    bool unloading() const { return unloading_; }
    // Ends the modal loop and deletes the window once control returns to the event loop (the
    // caller has released its instance first).
    void UnloadSelf();
    void closeEvent(QCloseEvent* event) override;

private:
    bool unloading_ = false;
};

} // namespace vx
