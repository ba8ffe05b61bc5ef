// The dialog "FAFORM": the false accept convention of the analysis (consumer's or producer's
// false accept risk), and whether it becomes the default for new analyses. The caller relies on
// FalseAcceptConvention, RiskOptionChanged (the convention was changed and applied) and
// OperationFailed (the dialog was left through Cancel without a change being kept).
#pragma once

#include <QDialog>

class QCheckBox;
class QRadioButton;

namespace vx {

class FAFORM : public QDialog {
public:
    FAFORM();

    // Index 1 OK, 2 Cancel.
    void mnu_Exit_Click(int index);
    void mnu_Help_Click();
    // Escape runs the close box's path.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Load();
    void unload();

    int SelectedConvention = 0;
    int InitialConvention = 0;
    bool LoadingDialog = false;
    bool CancelClose = false;
    bool appliedChange_ = false; // this opening has applied a new convention
    bool unloading_ = false;
    QRadioButton* ConsumerRiskOption_ = nullptr;
    QRadioButton* ProducerRiskOption_ = nullptr;
    QCheckBox* Chk_SetDefault_ = nullptr;
};

// The dialog's instance, created (and loaded) on first use; released when it unloads.
FAFORM* FAFORMInstance();
// Shows the dialog modally; returns when it has unloaded.
void ShowFAFORM();
// Unloads the dialog when it is loaded, storing nothing.
void UnloadFAFORM();

} // namespace vx
