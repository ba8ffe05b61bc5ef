// The reliability model worksheet "ReliabilityModelCoefficients": for the subject parameter or
// the measuring parameter, one of eight reliability models, its interval, the in-tolerance
// probabilities at the beginning, on average over and at the end of the interval, and the
// model's coefficients, fitted from the probabilities or typed; the curve R(t) with a time, its
// probability and the plot limit; OK commits the model and refreshes the opener.
//
// Modal; loaded when shown, unloaded by OK, Cancel or the close box (which runs Cancel). The
// rules without a window are worksheets/plain/ReliabilityWorksheet.h and ReliabilityPlot.h; the
// worksheet's variables are the ReliabilityWorksheetState member W. Entries are stored only
// while KeyTyped is set (the user changed an entry box's text, by a key or an edit command), so
// texts the window writes itself, and keys that change no text, store nothing; the model list
// and the parameter options do nothing while SuppressEvents is set.
#pragma once

#include "engine/AnalysisState.h"
#include "frame/ui/TypedNumberBoxes.h"
#include "plots/ui/ImageSurface.h"
#include "worksheets/plain/ReliabilityWorksheetState.h"

#include <QDialog>

#include <array>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace vx {

class ReliabilityModelCoefficients : public QDialog {
    Q_OBJECT
public:
    ReliabilityModelCoefficients();
    ~ReliabilityModelCoefficients() override;

    // ---- routines of the worksheet
    void Compute_Click();              // the coefficient fit
    void cmdComputePct_Click();        // probabilities from the typed coefficients, then a refit
    bool ComputePctFromCoefficients(); // false when a check stopped it
    // The same while a coefficient is being typed: without a message; the probabilities the
    // model gives, or none (empty boxes, 0 held; a value outside 0..1 empties its box alone);
    // false when it gave none or one outside 0..1.
    bool ComputePctWhileTyping();
    void ShowModelValues();
    void TakeDisplaySnapshot();
    void DetectWorksheetChanges();
    void ClearCoefficients();
    void ClearModelDisplay();
    void FillIntervalUnits();
    void ModelChosen(); // the model list's exit
    void optParameter_Click(int index);
    void txt_RPlotData_LostFocus(int index);
    void mnu_Exit_Click(int index); // 0 OK, 1 Cancel
    void reject() override;         // Escape and the close box run Cancel

    const ReliabilityWorksheetState& worksheet() const { return W; }
    ReliabilityWorksheetState& worksheet() { return W; }
    const ImageSurface& plotSurface() const { return Plot; }

    // ---- controls
    QRadioButton* optParameter0 = nullptr;
    QRadioButton* optParameter1 = nullptr;
    QLabel* ReliabilityModelID = nullptr;
    QComboBox* cbo_RModels = nullptr;
    QLabel* ReliabilityModelCaption = nullptr;
    QLineEdit* CalibrationIntervalBox = nullptr;
    QComboBox* IntervalUnitsBox = nullptr;
    QLabel* BOPLabel = nullptr;
    QLabel* AOPLabel = nullptr;
    QLabel* EOPLabel = nullptr;
    QLineEdit* BOPBox = nullptr;
    QLineEdit* AOPBox = nullptr;
    QLineEdit* EOPBox = nullptr;
    QPushButton* Compute = nullptr;
    std::array<QLabel*, 3> thetaLabel{};
    std::array<QLineEdit*, 3> thetaBox{};
    QPushButton* cmdComputePct = nullptr;
    QLabel* pic_RPlot = nullptr;
    std::array<QLineEdit*, 3> txt_RPlotData{};

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Building, one panel or menu each.
    QWidget* BuildParameterPanel();
    QWidget* BuildModelPanel();
    QWidget* BuildProbabilityPanel();
    QWidget* BuildCoefficientPanel();
    QWidget* BuildPlotPanel();
    void BuildMenus();
    void ConnectEntries();

    void Load();
    void FirstActivation();
    void LoadParameterModel();
    void SetCaptionFor(int parameter);
    void SelectParameterOption(int parameter);
    bool ModelIntervalUnitsChecks(int p, bool noModelQuiet);
    bool FitChecks(int p);
    bool ShowPctFromCoefficients(bool keepSame);
    bool InputsComplete() const;
    void EntryChanged(QLineEdit* box);
    // The strict number check of a value box that the user leaves (or that has the focus when
    // a command acts, entries_): a refused text puts back the box and what its typing stored,
    // as KeepEntry kept it when the user entered the box.
    void KeepEntry(QLineEdit* box);
    void PutBackEntry(QLineEdit* box, const QString& text);
    bool FocusedEntryRefused();
    void IntervalUnitsChanged();
    // The curve and the plot-data boxes from the curve's variables; false when there is no curve
    // (no coefficients): the time and the limit then show as they stand, the reliability empty.
    bool ComputePlotReliability();
    // The same, with the end-of-period reliability held shown at the interval when there is no
    // curve.
    void RefreshPlotData();
    void ShowIntervalPlotData();
    // Typed coefficients are the model: the probabilities they give over the interval (quietly),
    // the curve and the plot-data boxes at the interval follow each key in a coefficient box and
    // each change of the interval or its units while they stand.
    void FollowTypedCoefficients();
    // Shows the model's probabilities (BOP, AOP, EOP) and holds them; one outside 0..1 (no
    // probability) empties its box and holds 0. False when one was outside.
    bool ShowModelProbabilities(double bop, double aop, double eop);
    void ApplyPlotTime(double t, const std::string& typedMask);
    void ApplyPlotReliability(double pct, const std::string& typedMask);
    // The probability boxes (0 BOP, 1 AOP, 2 EOP): a fraction shown in percent by the display
    // rule, kept beside its text (ShowFigure) and remembered as the fraction it was shown for;
    // read back as that fraction while the box shows it, else as the number the user typed / 100.
    QLineEdit* ProbabilityBox(int i) const;
    void ShowProbability(int i, double fraction, const std::string& fractionFormat);
    double ProbabilityIn(int i) const;
    void ShowPlot();
    void RunOK();
    bool RunCancel(); // false when the window stays open

    AnalysisState& S;
    ReliabilityWorksheetState W;
    ImageSurface Plot;
    bool Activated = false;
    std::array<double, 3> ShownFraction{}; // the fraction each probability box was shown for
    // What a value box's typing may change, as it was when the box took the focus: the
    // probability boxes (their texts, the numbers they read as and the fractions behind them)
    // and the shown parameter's record.
    struct EntryKept {
        std::array<QString, 3> probabilityTexts; // BOP, AOP, EOP
        std::array<double, 3> probabilityValues{};
        std::array<double, 3> shownFractions{}; // the fractions they stand for
        double bop = 0, aop = 0, eop = 0, interval = 0;
        std::string bopFormat, aopFormat, eopFormat, suPctFormat, mtePctFormat, intervalFormat;
        std::array<double, 4> coefficients{};
        std::array<std::string, 4> coefficientFormats;
        bool coefficientsTyped = false;
        // The curve's variables.
        double plotA = 0, plotB = 0, plotC = 0, plotTime = 0, plotSpan = 0, plotReliability = 0;
        double lastPlotTime = 0, lastPlotSpan = 0;
        std::string plotTimeFormat, plotSpanFormat, plotReliabilityFormat;
    };
    EntryKept entryKept_;
    ValueBoxEntries entries_{
        "Illegal Entry", [this](QLineEdit* box) { KeepEntry(box); },
        [this](QLineEdit* box, const QString& text) { PutBackEntry(box, text); }};
    bool Closing = false;
    // The coefficients typed gave no probabilities, not yet said (the box's leave says it).
    bool UnsaidCoefficientFailure = false;
    // The coefficients shown were typed (not fitted): the probabilities follow them.
    bool CoefficientsTyped = false;
    void SayCoefficientFailure();
};

// The single instance, created on first use.
ReliabilityModelCoefficients* ReliabilityModelCoefficientsInstance();
// Shows the worksheet modally (registered as "ReliabilityModelCoefficients").
void ShowReliabilityModelCoefficients();
void UnloadReliabilityModelCoefficients();

} // namespace vx
