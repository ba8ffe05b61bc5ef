// The progress window "Computing": the small modal window in which a requested computation
// runs. A caller sets ComputePending (and ComputeWorksheetEqRatio for the guardband
// worksheet's ratio), shows the window modally and, when the modal display returns, reads the
// results from the analysis state and unloads the window. The runs themselves are
// engine/ComputationRun.h; this window shows them and offers Cancel.
#pragma once

#include "engine/ComputeProgress.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace vx {

class Computing : public QDialog, public ComputeProgress {
public:
    Computing();

    // The window's activation: runs the pending computation once (nothing without one).
    void Form_Activate();
    // Cancel: the run ends at its next test of the failure flag.
    void Cmd_Cancel_Click();

    bool running() const { return running_; }

    // ComputeProgress
    void setText(ProgressLabel label, const std::string& text) override;
    void setTextColor(ProgressLabel label, ColorValue color) override;
    void setMeterTitleVisible(bool visible) override;
    void setMeter(double percent) override;
    void setCancelEnabled(bool enabled) override;
    void repaint() override;
    void close(ProgressEnd how) override;
    using QDialog::close;

    // The close box and Escape cancel a run; without one they hide the window.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void placeWindow();
    QLabel* label(ProgressLabel which) const;

    bool running_ = false;
    QLabel* Lbl_Message1_ = nullptr;
    QLabel* Lbl_Message2_ = nullptr;
    QLabel* Lbl_MeterTitle_ = nullptr;
    QProgressBar* Meter_ = nullptr;
    QPushButton* Cmd_Cancel_ = nullptr;
};

// The window's instance, created on first use.
Computing* ComputingInstance();
// Shows the window modally (its activation runs the pending computation) and returns when it
// has been hidden or unloaded.
void ShowComputing();
// Unloads the window when it is loaded.
void UnloadComputing();

} // namespace vx
