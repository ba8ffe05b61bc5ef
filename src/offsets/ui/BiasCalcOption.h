// The bias reference dialog "BiasCalcOption": the % in-tolerance of the subject parameter
// (AnalysisScope "SU") or the measuring parameter (any other scope) taken from its reliability
// model at the end of the interval, averaged over it, or at a time elapsed since calibration.
// OK writes it as the parameter's % in-tolerance and re-derives the statistics; Cancel and the
// close box set OperationFailed and store nothing. The opener tests OperationFailed afterwards.
#pragma once

#include "frame/ui/EntryFilter.h"
#include "offsets/plain/BiasReference.h"

#include <QDialog>
#include <QString>

#include <array>
#include <optional>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace vx {

class BiasCalcOption : public QDialog {
public:
    BiasCalcOption();

    // Index 1 OK, 2 Cancel, 3 Notes, 4 Help; other values do nothing.
    void mnu_Click(int index);
    // Escape runs the close box's path.
    void reject() override;

    // The controls, by their names.
    std::array<QRadioButton*, 3> BiasOption{};
    QLineEdit* TimeBox = nullptr;
    QComboBox* TimeUnitsBox = nullptr;
    QComboBox* IntervalUnitsBox = nullptr;
    QLabel* IntervalPanel = nullptr;
    QLabel* InTolPanel = nullptr;
    QLineEdit* txt_Focus = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenu();
    void buildControls();
    void Form_Load();
    void txt_Focus_GotFocus();
    void BiasOption_Click(int index);
    // The probability at the time shown when a recompute is pending; while the time is being
    // typed (typing) the model is evaluated without a message, and a time at which it gives no
    // probability leaves the display empty until the box is left, which says why.
    void TimeBox_Change(bool typing = false);
    void TimeUnitsBox_Exit();
    double TimeUnitRatio() const;
    // The probability shown, or an empty display where the model gave none (no value for OK).
    void showProbability(std::optional<double> fraction);
    // The strict number check of the time box when the user leaves it or presses OK: a refused
    // text puts back the box and the probability shown when it took the focus.
    bool TimeBoxRefused();
    void RunOK();
    void unload();

    int ParamIndex = 0;
    std::string PctInTolFormat;
    int BasisIndex = kNoBasis;
    bool RecalcPending = false;
    bool UnsaidFailure = false; // a typed time gave no probability, not yet said
    bool FirstFocusDone = false;
    bool Unloading = false;
    std::string LastTimeUnits;
    QString TimeFocusText;
    QString InTolFocusText;
    std::optional<double> InTolFocusFigure;
    bool InLeaveCheck = false;
    entry::EnteredControl TimeBoxEntered; // the three focus values above belong to it
    BiasReferenceKept Kept;
    ElapsedTimeShown Shown; // the elapsed time shown at load, stored only by OK
};

// The dialog's instance, created (and loaded) on first use; released when it unloads.
BiasCalcOption* BiasCalcOptionInstance();
// Shows the dialog modally; returns when it has unloaded.
void ShowBiasCalcOption();
// Unloads the dialog when it is loaded, storing nothing.
void UnloadBiasCalcOption();

} // namespace vx
