// The reliability model worksheet's computations on its boxes: the coefficient fit, the
// probabilities from typed coefficients, the display of a model, the display snapshot and its
// change detection, clearing, and the curve.
#include "worksheets/ui/ReliabilityModelCoefficients.h"

#include "engine/Reliability.h"
#include "frame/plain/FigureDecimals.h"
#include "frame/plain/NumberFormat.h"
#include "frame/plain/NumberText.h"
#include "frame/ui/NumberControls.h"
#include "worksheets/plain/ReliabilityPlot.h"
#include "worksheets/plain/ReliabilityWorksheet.h"
#include "worksheets/ui/WorksheetControls.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QSignalBlocker>

namespace vx {

namespace {

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

std::string Text(const QLineEdit* box) {
    return box->text().toStdString();
}

// Clears a flag when the scope ends, however it ends.
struct ClearOnExit {
    bool& flag;
    ~ClearOnExit() { flag = false; }
};

} // namespace

// The checks the fit and the probabilities share, in order: a model, an interval above 0,
// interval units. A missing model is silent when noModelQuiet; the other two while
// SuppressEvents is set.
bool ReliabilityModelCoefficients::ModelIntervalUnitsChecks(int p, bool noModelQuiet) {
    if (TrimBlanks(S.RelModelName[p]).empty()) {
        if (!noModelQuiet) {
            MissingData("Please specify a Reliability Model.", cbo_RModels);
        }
        return false;
    }
    if (S.RelInterval[p] <= 0) {
        if (!W.SuppressEvents) {
            MissingData("Please specify a Calibration Interval.", CalibrationIntervalBox);
        }
        return false;
    }
    if (S.RelIntervalUnits[p].empty()) {
        if (!W.SuppressEvents) {
            MissingData("Please select the Calibration Interval units.", IntervalUnitsBox);
        }
        return false;
    }
    return true;
}

// The checks of the fit after the interval, units, BOP and EOP were read; false ends the fit.
bool ReliabilityModelCoefficients::FitChecks(int p) {
    const bool quiet = W.SuppressEvents;
    if (!ModelIntervalUnitsChecks(p, W.Initializing)) {
        return false;
    }
    // Compute % In-Tolerance refits the probabilities its coefficients gave, which a rising
    // model (a Warranty with a < 0) gives in that order: it keeps them, no fit runs.
    if (S.RelBOP[p] < S.RelEOP[p] && !W.KeepCoefficientTexts) {
        if (!quiet) {
            MissingData("Can't have End-of-Period reliability higher than Beginning-of-Period "
                        "reliability.",
                        BOPBox);
            S.OperationFailed = true;
        }
        return false;
    }
    if (W.ModelNumber == 2) {
        S.RelBOP[p] = 1;
    }
    const int m = W.ModelNumber;
    if (m == 1 || m == 4 || m == 6 || m == 7) {
        S.RelAOP[p] = 0;
        if (!(S.RelBOP[p] > 0)) {
            if (!quiet) {
                MissingData("Please input a Beginning of Period % in-tolerance", BOPBox);
            }
            return false;
        }
        if (!(S.RelEOP[p] > 0)) {
            if (!quiet) {
                MissingData("Please input an End of Period % in-tolerance", EOPBox);
            }
            return false;
        }
    } else if (!(S.RelAOP[p] > 0)) {
        if (!quiet) {
            MissingData("Please input an Average over Period % in-tolerance", AOPBox);
        }
        return false;
    }
    return true;
}

// The fit. Coefficients that already give the probabilities it takes are kept as they are (typed
// ones, or the coefficients of the analysis file, whose refit would move them by the rounding of
// the probabilities or the tolerance of the search); any other probabilities are fitted.
void ReliabilityModelCoefficients::Compute_Click() {
    ClearOnExit keep{W.KeepCoefficientTexts};
    const int p = W.ShownParameter;
    S.RelInterval[p] = GetControlValue(CalibrationIntervalBox);
    S.RelIntervalUnits[p] = TrimBlanks(IntervalUnitsBox->currentText().toStdString());
    S.RelBOP[p] = ProbabilityIn(0);
    S.RelEOP[p] = ProbabilityIn(2);
    const double heldAop = S.RelAOP[p];
    if (!FitChecks(p)) {
        return;
    }
    auto& c = S.RelCoefficients[p];
    const bool fitted =
        CoefficientsFitProbabilities(S, p, W.ModelNumber, S.RelBOP[p], S.RelAOP[p], S.RelEOP[p]);
    if (!fitted) {
        SolveReliabilityCoefficients(S, S.RelBOP[p], S.RelAOP[p], S.RelEOP[p], S.RelInterval[p],
                                     c[1], c[2], c[3], W.ModelNumber);
        if (S.OperationFailed) {
            S.OperationFailed = false;
            return;
        }
    }
    if (!W.KeepCoefficientTexts) {
        // Coefficients kept as they are keep the decimals they were typed with.
        if (!fitted) {
            S.RelCoefficientFormat[p] = {};
        }
        for (int i = 0; i < 3; ++i) {
            ShowFigure(thetaBox[i], c[i + 1], Q(CoefficientText(S, p, i + 1)));
        }
        CoefficientsTyped = false;
    }
    W.KeepCoefficientTexts = false;
    W.PlotA = c[1];
    W.PlotB = c[2];
    W.PlotC = c[3];
    if (S.RelAOP[p] == 0) { // always so for the two-point models: their AOP is the model's
        if (fitted) {
            S.RelAOP[p] = heldAop;
        }
        // Coefficients kept keep the probabilities held that they give (those the analysis
        // file gave back with 15 digits), so an opening stores nothing new.
        ShowPctFromCoefficients(fitted);
    }
    W.PlotReliability = S.RelEOP[p] * 100;
    ShowIntervalPlotData();
    W.LastPlotTime = W.PlotTime;
}

// The plot-data boxes at the interval: its time, the end-of-period reliability and the plot
// span the model gives; then the curve.
void ReliabilityModelCoefficients::ShowIntervalPlotData() {
    SetPlotTimeToInterval(W, S.RelInterval[W.ShownParameter],
                          S.RelIntervalFormat[W.ShownParameter]);
    ComputePlotData(S, W);
    RefreshPlotData();
}

// Without a curve, the reliability at the interval is the end-of-period one held.
void ReliabilityModelCoefficients::RefreshPlotData() {
    const int p = W.ShownParameter;
    if (!ComputePlotReliability() && W.PlotTime == S.RelInterval[p] &&
        W.PlotReliabilityFormat.empty()) {
        ShowFigure(txt_RPlotData[1], S.RelEOP[p] * 100,
                   Q(PercentDisplayText(S.RelEOP[p], S.RelEOPFormat[p])));
    }
}

void ReliabilityModelCoefficients::FollowTypedCoefficients() {
    const int p = W.ShownParameter;
    CoefficientsTyped = true;
    UnsaidCoefficientFailure = !ComputePctWhileTyping();
    W.PlotA = S.RelCoefficients[p][1];
    W.PlotB = S.RelCoefficients[p][2];
    W.PlotC = S.RelCoefficients[p][3];
    ShowIntervalPlotData();
    const std::optional<double> r = PlotTimeReliability(S, W);
    W.PlotReliability = r ? *r * 100 : -10;
    W.LastPlotTime = W.PlotTime;
    W.LastPlotSpan = W.PlotSpan;
}

bool ReliabilityModelCoefficients::ShowModelProbabilities(double bop, double aop, double eop) {
    const int p = W.ShownParameter;
    const std::array<double*, 3> held{&S.RelBOP[p], &S.RelAOP[p], &S.RelEOP[p]};
    const std::array<const std::string*, 3> formats{&S.RelBOPFormat[p], &S.RelAOPFormat[p],
                                                    &S.RelEOPFormat[p]};
    const std::array<double, 3> values{bop, aop, eop};
    bool inside = true;
    for (int i : {0, 2, 1}) {
        const double v = values[size_t(i)];
        if (IsModelProbability(v)) {
            *held[size_t(i)] = v;
            ShowProbability(i, v, *formats[size_t(i)]);
        } else {
            *held[size_t(i)] = 0;
            ShownFraction[size_t(i)] = 0;
            ProbabilityBox(i)->clear();
            inside = false;
        }
    }
    return inside;
}

QLineEdit* ReliabilityModelCoefficients::ProbabilityBox(int i) const {
    return i == 0 ? BOPBox : i == 1 ? AOPBox : EOPBox;
}

void ReliabilityModelCoefficients::ShowProbability(int i, double fraction,
                                                   const std::string& fractionFormat) {
    ShownFraction[size_t(i)] = fraction;
    ShowFigure(ProbabilityBox(i), fraction * 100, Q(PercentDisplayText(fraction, fractionFormat)));
}

double ReliabilityModelCoefficients::ProbabilityIn(int i) const {
    QLineEdit* box = ProbabilityBox(i);
    return ShownFigure(box) ? ShownFraction[size_t(i)] : GetControlValue(box) / 100;
}

bool ReliabilityModelCoefficients::ComputePctFromCoefficients() {
    return ShowPctFromCoefficients(false);
}

bool ReliabilityModelCoefficients::ComputePctWhileTyping() {
    const int p = W.ShownParameter;
    S.RelInterval[p] = GetControlValue(CalibrationIntervalBox);
    S.RelIntervalUnits[p] = TrimBlanks(IntervalUnitsBox->currentText().toStdString());
    if (TrimBlanks(S.RelModelName[p]).empty() || S.RelInterval[p] <= 0 ||
        S.RelIntervalUnits[p].empty()) {
        return false;
    }
    const std::optional<ModelProbabilities> derived =
        ProbabilitiesOfCoefficients(S, p, ReliabilityModelNumber(S.RelModelName[p]));
    if (!derived) {
        // The coefficients as they stand give none: no probabilities of others stay shown or
        // held (OK would commit them).
        for (int i = 0; i < 3; ++i) {
            ProbabilityBox(i)->clear();
        }
        ShownFraction = {};
        S.RelBOP[p] = S.RelAOP[p] = S.RelEOP[p] = 0;
        return false;
    }
    return ShowModelProbabilities(derived->BOP, derived->AOP, derived->EOP);
}

// The probabilities of the coefficients as they stand, at full precision; with keepSame a
// probability held that they give (SameProbability) stays as held.
bool ReliabilityModelCoefficients::ShowPctFromCoefficients(bool keepSame) {
    const int p = W.ShownParameter;
    S.RelInterval[p] = GetControlValue(CalibrationIntervalBox);
    S.RelIntervalUnits[p] = TrimBlanks(IntervalUnitsBox->currentText().toStdString());
    if (!ModelIntervalUnitsChecks(p, W.SuppressEvents)) {
        return false;
    }
    const auto& c = S.RelCoefficients[p];
    ModelProbabilities derived{S.RelBOP[p], S.RelAOP[p], S.RelEOP[p]};
    EvaluateReliabilityModel(S, S.RelModelName[p], c[1], c[2], c[3], S.RelInterval[p], derived.BOP,
                             derived.AOP, derived.EOP);
    if (keepSame) {
        TakeDerivedProbabilities(S, p, derived);
        derived = {S.RelBOP[p], S.RelAOP[p], S.RelEOP[p]};
    }
    // A value outside 0..1 is no probability: its box is empty, 0 is held, and the message says
    // why (once; it also stops the refit of Compute % In-Tolerance).
    if (!ShowModelProbabilities(derived.BOP, derived.AOP, derived.EOP) && !W.SuppressEvents) {
        ReportOutsideModel(S);
    }
    return true;
}

// The typed coefficients stay in their boxes and in the record; the curve comes from the fit of
// the probabilities they give.
void ReliabilityModelCoefficients::cmdComputePct_Click() {
    S.OperationFailed = false;
    if (!ComputePctFromCoefficients() || S.OperationFailed) {
        return;
    }
    std::array<double, 3> typed{};
    for (int i = 0; i < 3; ++i) {
        typed[size_t(i)] = GetControlValue(thetaBox[i]);
    }
    W.KeepCoefficientTexts = true; // the fit leaves the three boxes as they are
    Compute_Click();
    const int p = W.ShownParameter;
    for (int i = 0; i < 3; ++i) {
        S.RelCoefficients[p][i + 1] = typed[size_t(i)];
    }
    W.LastPlotTime = W.PlotTime;
}

void ReliabilityModelCoefficients::ShowModelValues() {
    const int p = W.ShownParameter;
    const std::string& name = S.RelModelName[p];
    ReliabilityModelID->setText(Q(name));
    ReliabilityModelCaption->setText(Q(W.FormulaCaption));
    FillIntervalUnits();
    const bool threePoint =
        name == "Weibull" || name == "Mortality Drift" || name == "Restricted Random Walk";
    const bool mixed = name == "Mixed Exponential";
    thetaBox[2]->setEnabled(threePoint);
    thetaLabel[2]->setEnabled(threePoint);
    BOPBox->setEnabled(!mixed);
    BOPLabel->setEnabled(!mixed);
    AOPBox->setEnabled(threePoint || mixed);
    AOPLabel->setEnabled(threePoint || mixed);
    if (mixed) {
        S.RelBOP[p] = 1;
        S.RelCoefficients[p][3] = 0;
        S.RelCoefficientFormat[p][3].clear();
    }
    ShowFigure(CalibrationIntervalBox, S.RelInterval[p],
               Q(IntervalText(S.RelInterval[p], S.RelIntervalFormat[p])));
    ShowProbability(2, S.RelEOP[p], S.RelEOPFormat[p]);
    ShowProbability(0, S.RelBOP[p], S.RelBOPFormat[p]);
    ShowProbability(1, S.RelAOP[p], S.RelAOPFormat[p]);
    // Coefficients held that give a value outside 0..1 there show no probability in its box.
    if (const auto given = ProbabilitiesOfCoefficients(S, p, ReliabilityModelNumber(name))) {
        const std::array<double, 3> values{given->BOP, given->AOP, given->EOP};
        for (int i = 0; i < 3; ++i) {
            if (!IsModelProbability(values[size_t(i)])) {
                ShownFraction[size_t(i)] = 0;
                ProbabilityBox(i)->clear();
            }
        }
    }
    for (int i = 0; i < 3; ++i) {
        ShowFigure(thetaBox[i], S.RelCoefficients[p][i + 1], Q(" " + CoefficientText(S, p, i + 1)));
    }
    // No pass of the event loop: the model list's leave shows the values, and a command may
    // read them next.
    ShowIntervalPlotData();
    ui().setBusy(false);
}

void ReliabilityModelCoefficients::FillIntervalUnits() {
    const QSignalBlocker quiet(IntervalUnitsBox);
    IntervalUnitsBox->clear();
    for (const std::string& units : kReliabilityIntervalUnits) {
        IntervalUnitsBox->addItem(Q(units));
    }
    IntervalUnitsBox->setCurrentIndex(IntervalUnitsBox->findText(
        Q(S.RelIntervalUnits[W.ShownParameter]), Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void ReliabilityModelCoefficients::TakeDisplaySnapshot() {
    W.SnapModelIndex = cbo_RModels->currentIndex() + 1;
    W.SnapModelText = cbo_RModels->currentText().toStdString();
    W.SnapIntervalText = Text(CalibrationIntervalBox);
    W.SnapUnitsText = IntervalUnitsBox->currentText().toStdString();
    W.SnapTheta1Text = Text(thetaBox[0]);
    W.SnapTheta2Text = Text(thetaBox[1]);
    W.SnapTheta3Text = Text(thetaBox[2]);
    W.SnapBOPText = Text(BOPBox);
    W.SnapAOPText = Text(AOPBox);
    W.SnapEOPText = Text(EOPBox);
    W.SnapPctFormat = W.ShownPctFormat;
    KeepSnapshotRecord(S, W);
}

void ReliabilityModelCoefficients::DetectWorksheetChanges() {
    W.ChangesMade = cbo_RModels->currentText().toStdString() != W.SnapModelText ||
                    Text(CalibrationIntervalBox) != W.SnapIntervalText ||
                    IntervalUnitsBox->currentText().toStdString() != W.SnapUnitsText ||
                    Text(thetaBox[0]) != W.SnapTheta1Text ||
                    Text(thetaBox[1]) != W.SnapTheta2Text ||
                    Text(thetaBox[2]) != W.SnapTheta3Text || Text(BOPBox) != W.SnapBOPText ||
                    Text(AOPBox) != W.SnapAOPText || Text(EOPBox) != W.SnapEOPText;
}

void ReliabilityModelCoefficients::ClearModelDisplay() {
    Plot.Clear();
    ShowPlot();
    for (QLineEdit* box : {BOPBox, AOPBox, EOPBox, thetaBox[0], thetaBox[1], thetaBox[2],
                           txt_RPlotData[0], txt_RPlotData[1], txt_RPlotData[2]}) {
        box->clear();
    }
    ShownFraction = {};
    auto& c = S.RelCoefficients[W.ShownParameter];
    c[1] = c[2] = c[3] = 0;
    S.RelCoefficientFormat[W.ShownParameter] = {};
}

void ReliabilityModelCoefficients::ClearCoefficients() {
    CoefficientsTyped = false;
    auto& c = S.RelCoefficients[W.ShownParameter];
    c[1] = c[2] = c[3] = 0;
    S.RelCoefficientFormat[W.ShownParameter] = {};
    W.PlotA = W.PlotB = W.PlotC = 0;
    ClearModelDisplay();
}

// No curve of other coefficients stays drawn, and no reliability of another time stays shown.
bool ReliabilityModelCoefficients::ComputePlotReliability() {
    std::array<std::optional<PlotDataFigure>, 3> figures;
    Plot.Clear();
    const bool drawn = vx::ComputePlotReliability(S, W, Plot, figures);
    ShowPlot();
    if (!drawn) {
        figures[0] = PlotDataFigure{W.PlotTime, PlotDataText(W.PlotTime, W.PlotTimeFormat)};
        figures[2] = PlotDataFigure{W.PlotSpan, PlotDataText(W.PlotSpan, W.PlotSpanFormat)};
    }
    for (size_t i = 0; i < figures.size(); ++i) {
        if (figures[i]) {
            ShowFigure(txt_RPlotData[i], figures[i]->value, Q(figures[i]->text));
        } else {
            txt_RPlotData[i]->clear();
        }
    }
    return drawn;
}

void ReliabilityModelCoefficients::ShowPlot() {
    pic_RPlot->setPixmap(QPixmap::fromImage(Plot.image()));
}

} // namespace vx
