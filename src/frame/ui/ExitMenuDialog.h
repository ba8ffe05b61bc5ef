// A modal window of the program with the exit commands OK and Cancel (mnu_Exit(0),
// mnu_Exit(1)): the close box and Escape run Cancel, and the window stays open when Cancel sets
// CancelClose; the window unloads itself once, ending its modal loop.
#pragma once

#include <QDialog>

class QMenuBar;

namespace vx {

class ExitMenuDialog : public QDialog {
    Q_OBJECT
public:
    // A modal window with its object name and title.
    ExitMenuDialog(const QString& name, const QString& title);

    virtual void mnu_Exit_Click(int index) = 0; // 0 OK, 1 Cancel
    // Escape runs the close box's path.
    void reject() override;

protected:
    // The menu bar with "&OK" and "&Cancel"; the caller adds its own menus.
    QMenuBar* BuildExitMenus();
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
