// The dialog "EqRatio": whether a risk computation also searches the equivalent accuracy
// ratio, on which risk the search is based, and whether a beep sounds when a computation ends.
// The options change only through OK (or Yes to the retain question of Cancel and the close
// box).
#pragma once

#include "frame/ui/ExitMenuDialog.h"

class QCheckBox;
class QRadioButton;

namespace vx {

class EqRatio : public ExitMenuDialog {
public:
    EqRatio();

    // Index 0 OK, 1 Cancel.
    void mnu_Exit_Click(int index) override;
    void mnu_Help_Click();

private:
    void Form_Load();
    void opt_Compute_Click(int index);
    bool ChangesMade() const;
    void unload();

    QRadioButton* opt_Compute_[2] = {};
    QRadioButton* OptFalseAccept_ = nullptr;
    QRadioButton* OptFalseReject_ = nullptr;
    QCheckBox* BeepOn_ = nullptr;
};

// The dialog's instance, created (and loaded) on first use; released when it unloads.
EqRatio* EqRatioInstance();
// Shows the dialog modally; returns when it has unloaded.
void ShowEqRatio();
// Unloads the dialog when it is loaded, storing nothing.
void UnloadEqRatio();

} // namespace vx
