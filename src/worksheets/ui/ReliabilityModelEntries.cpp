// The reliability model worksheet's entries: the probability, interval and coefficient boxes,
// the interval units, the model list's exit and the plot-data boxes.
#include "worksheets/ui/ReliabilityModelCoefficients.h"

#include "engine/Reliability.h"
#include "frame/plain/NumberText.h"
#include "frame/ui/EntryFilter.h"
#include "frame/ui/FocusHelpers.h"
#include "frame/ui/NumberControls.h"
#include "mainwindow/plain/EntryDerivations.h"
#include "mainwindow/ui/VeltraxEntryHelpers.h"
#include "worksheets/plain/ReliabilityPlot.h"
#include "worksheets/plain/ReliabilityWorksheet.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace vx {

namespace {

std::string Text(const QLineEdit* box) {
    return box->text().toStdString();
}

} // namespace

void ReliabilityModelCoefficients::ConnectEntries() {
    entries_.setValueBoxes({BOPBox, AOPBox, EOPBox, CalibrationIntervalBox, thetaBox[0],
                            thetaBox[1], thetaBox[2], txt_RPlotData[0], txt_RPlotData[1],
                            txt_RPlotData[2]});
    for (QLineEdit* box :
         {BOPBox, AOPBox, EOPBox, CalibrationIntervalBox, thetaBox[0], thetaBox[1], thetaBox[2]}) {
        box->installEventFilter(this);
        connect(box, &QLineEdit::textChanged, this, [this, box] { EntryChanged(box); });
    }
    for (QLineEdit* box : txt_RPlotData) {
        box->installEventFilter(this);
    }
    // A box is typed in when its text changes, by a key or an edit command (Undo, Cut, Paste or
    // Delete of the box's own menu): stored by the change handler that follows, applied by the
    // plot-data box's leave. A key that changes no text types nothing.
    for (QLineEdit* box : {BOPBox, AOPBox, EOPBox, CalibrationIntervalBox, thetaBox[0], thetaBox[1],
                           thetaBox[2], txt_RPlotData[0], txt_RPlotData[1], txt_RPlotData[2]}) {
        connect(box, &QLineEdit::textEdited, this, [this] { W.KeyTyped = true; });
    }
    cbo_RModels->installEventFilter(this);
    IntervalUnitsBox->installEventFilter(this);
    connect(IntervalUnitsBox, &QComboBox::currentIndexChanged, this,
            [this] { IntervalUnitsChanged(); });
}

// A box's steps run only when the user leaves it (entries_.leave): a focus move inside the
// window while no other box's check runs. A list's exit runs when it loses the focus, but not
// to its own pop-up, nor to a message or another window that takes the activation, nor while a
// box's check runs. The message of a refusal takes the focus from the box or list that the
// focus was moving to: nothing runs there, so one refusal gives one message.
bool ReliabilityModelCoefficients::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if (watched == cbo_RModels || watched == IntervalUnitsBox) {
        const Qt::FocusReason reason = type == QEvent::FocusOut
                                           ? static_cast<QFocusEvent*>(event)->reason()
                                           : Qt::OtherFocusReason;
        if (type == QEvent::FocusOut && !entry::isFocusMoveOutsideWindow(reason) &&
            !entries_.checking()) {
            if (watched == cbo_RModels) {
                ModelChosen();
            } else if (IntervalUnitsBox->currentText().toStdString() != W.LastIntervalUnits) {
                W.KeyTyped = true;
                IntervalUnitsChanged();
            }
        }
        return QDialog::eventFilter(watched, event);
    }
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (box == nullptr) {
        return QDialog::eventFilter(watched, event);
    }
    const int plotIndex = box == txt_RPlotData[0]   ? 0
                          : box == txt_RPlotData[1] ? 1
                          : box == txt_RPlotData[2] ? 2
                                                    : -1;
    if (type == QEvent::FocusIn) {
        if (entries_.focusIn(box, static_cast<QFocusEvent*>(event)->reason())) {
            entry::selectAllText(box); // also when a click gave the focus
        }
    } else if (type == QEvent::KeyPress) {
        // Enter applies a plot-data box in place. A key marks no edit: its changed text does
        // (textEdited above).
        if (plotIndex >= 0 && entry::isEnter(static_cast<QKeyEvent*>(event))) {
            entries_.applyInPlace(box, [&] { txt_RPlotData_LostFocus(plotIndex); });
            return true;
        }
    } else if (type == QEvent::FocusOut) {
        entries_.leave(box, static_cast<QFocusEvent*>(event)->reason(), [&] {
            if (plotIndex >= 0) {
                txt_RPlotData_LostFocus(plotIndex);
            } else if (box == CalibrationIntervalBox) {
                W.KeyTyped = false;
                SayCoefficientFailure();
            } else if (box == thetaBox[0] || box == thetaBox[1] || box == thetaBox[2]) {
                SayCoefficientFailure();
            }
        });
    }
    return QDialog::eventFilter(watched, event);
}

void ReliabilityModelCoefficients::KeepEntry(QLineEdit*) {
    const int p = W.ShownParameter;
    EntryKept& k = entryKept_;
    for (int i = 0; i < 3; ++i) {
        QLineEdit* box = ProbabilityBox(i);
        k.probabilityTexts[size_t(i)] = box->text();
        k.probabilityValues[size_t(i)] = GetControlValue(box);
        k.shownFractions[size_t(i)] = ProbabilityIn(i); // a typed one's too, once put back
    }
    k.bop = S.RelBOP[p];
    k.aop = S.RelAOP[p];
    k.eop = S.RelEOP[p];
    k.interval = S.RelInterval[p];
    k.intervalFormat = S.RelIntervalFormat[p];
    k.bopFormat = S.RelBOPFormat[p];
    k.aopFormat = S.RelAOPFormat[p];
    k.eopFormat = S.RelEOPFormat[p];
    k.suPctFormat = S.SUPctInTolFormat;
    k.mtePctFormat = S.MTEPctInTolFormat;
    k.coefficients = S.RelCoefficients[p];
    k.coefficientFormats = S.RelCoefficientFormat[p];
    k.coefficientsTyped = CoefficientsTyped;
    k.plotA = W.PlotA;
    k.plotB = W.PlotB;
    k.plotC = W.PlotC;
    k.plotTime = W.PlotTime;
    k.plotSpan = W.PlotSpan;
    k.plotReliability = W.PlotReliability;
    k.lastPlotTime = W.LastPlotTime;
    k.lastPlotSpan = W.LastPlotSpan;
    k.plotTimeFormat = W.PlotTimeFormat;
    k.plotSpanFormat = W.PlotSpanFormat;
    k.plotReliabilityFormat = W.PlotReliabilityFormat;
}

// The keystrokes stored into the shown parameter's record: what they did goes back. The other
// probability boxes (a typed coefficient rewrote them) show their texts again with the numbers
// they stood for; the refused box's own figure the refusal restores.
void ReliabilityModelCoefficients::PutBackEntry(QLineEdit* box, const QString& text) {
    W.KeyTyped = false; // putting the kept text back stores nothing
    box->setText(text);
    const int p = W.ShownParameter;
    const EntryKept& k = entryKept_;
    for (int i = 0; i < 3; ++i) {
        QLineEdit* probability = ProbabilityBox(i);
        if (probability != box) {
            probability->setText(k.probabilityTexts[size_t(i)]);
            if (!probability->text().trimmed().isEmpty()) {
                KeepFigure(probability, k.probabilityValues[size_t(i)]);
            }
        }
    }
    ShownFraction = k.shownFractions;
    S.RelBOP[p] = k.bop;
    S.RelAOP[p] = k.aop;
    S.RelEOP[p] = k.eop;
    S.RelInterval[p] = k.interval;
    S.RelIntervalFormat[p] = k.intervalFormat;
    S.RelBOPFormat[p] = k.bopFormat;
    S.RelAOPFormat[p] = k.aopFormat;
    S.RelEOPFormat[p] = k.eopFormat;
    S.SUPctInTolFormat = k.suPctFormat;
    S.MTEPctInTolFormat = k.mtePctFormat;
    S.RelCoefficients[p] = k.coefficients;
    S.RelCoefficientFormat[p] = k.coefficientFormats;
    // The curve and the plot-data boxes that typed coefficients or an interval had moved.
    if (box != txt_RPlotData[0] && box != txt_RPlotData[1] && box != txt_RPlotData[2]) {
        CoefficientsTyped = k.coefficientsTyped;
        W.PlotA = k.plotA;
        W.PlotB = k.plotB;
        W.PlotC = k.plotC;
        W.PlotTime = k.plotTime;
        W.PlotSpan = k.plotSpan;
        W.PlotReliability = k.plotReliability;
        W.LastPlotTime = k.lastPlotTime;
        W.LastPlotSpan = k.lastPlotSpan;
        W.PlotTimeFormat = k.plotTimeFormat;
        W.PlotSpanFormat = k.plotSpanFormat;
        W.PlotReliabilityFormat = k.plotReliabilityFormat;
        RefreshPlotData();
    }
}

bool ReliabilityModelCoefficients::FocusedEntryRefused() {
    return entries_.focusedRefused(focusWidget());
}

void ReliabilityModelCoefficients::EntryChanged(QLineEdit* box) {
    if (!W.KeyTyped) {
        return;
    }
    const int p = W.ShownParameter;
    W.KeyTyped = false;
    if (!TextIsUsers(box)) {
        RestoreShownFigure(box); // an Undo took the text back to the figure the program showed
    }
    if (!IsTypedNumber(box)) {
        return; // a text that is no number yet stores nothing (its leave refuses it)
    }
    if (box == BOPBox) {
        CoefficientsTyped = false;
        StoreBOPEntry(S, p, GetControlValue(box), Text(box));
    } else if (box == AOPBox) {
        CoefficientsTyped = false;
        StoreAOPEntry(S, p, GetControlValue(box), Text(box));
    } else if (box == EOPBox) {
        CoefficientsTyped = false;
        StoreEOPEntry(S, p, GetControlValue(box), Text(box));
    } else if (box == CalibrationIntervalBox) {
        S.RelInterval[p] = GetControlValue(box);
        S.RelIntervalFormat[p] = TypedFigureFormat(Text(box)); // a typed zero stays
        if (CoefficientsTyped) {
            FollowTypedCoefficients();
        }
    } else {
        for (int i = 0; i < 3; ++i) {
            S.RelCoefficients[p][i + 1] = GetControlValue(thetaBox[i]);
            if (box == thetaBox[i]) {
                S.RelCoefficientFormat[p][i + 1] = TypedFigureFormat(Text(box));
            }
        }
        // Every coefficient typed counts, a as well as b and c. While it is typed: a coefficient
        // half typed ("0" on the way to "0.8") may leave the model without probabilities; no
        // message takes the keys that follow.
        FollowTypedCoefficients();
    }
}

// The leave of a coefficient box (or of the interval they follow) whose typed coefficients gave
// no probabilities, or one outside 0..1 (those boxes are empty): with the model, interval and
// units given and every coefficient the model uses typed (none still 0, as c is while the natural
// order a, b, c has not reached it), the message says why; the boxes stay empty.
void ReliabilityModelCoefficients::SayCoefficientFailure() {
    if (!UnsaidCoefficientFailure) {
        return;
    }
    UnsaidCoefficientFailure = false;
    const int p = W.ShownParameter;
    const auto& c = S.RelCoefficients[p];
    const bool usesC = thetaBox[2]->isEnabled();
    if (TrimBlanks(S.RelModelName[p]).empty() || S.RelInterval[p] <= 0 ||
        S.RelIntervalUnits[p].empty() || c[1] == 0 || c[2] == 0 || (usesC && c[3] == 0)) {
        return;
    }
    if (const auto given =
            ProbabilitiesOfCoefficients(S, p, ReliabilityModelNumber(S.RelModelName[p]))) {
        if (!IsModelProbability(given->BOP) || !IsModelProbability(given->AOP) ||
            !IsModelProbability(given->EOP)) {
            const bool failed = S.OperationFailed;
            ReportOutsideModel(S);
            S.OperationFailed = failed;
        }
        return;
    }
    double bop = 0, aop = 0, eop = 0;
    EvaluateReliabilityModel(S, S.RelModelName[p], c[1], c[2], c[3], S.RelInterval[p], bop, aop,
                             eop);
}

void ReliabilityModelCoefficients::IntervalUnitsChanged() {
    if (!W.KeyTyped) {
        return;
    }
    W.KeyTyped = false;
    const std::string units = IntervalUnitsBox->currentText().toStdString();
    S.RelIntervalUnits[W.ShownParameter] = units;
    W.LastIntervalUnits = units;
    if (CoefficientsTyped) {
        FollowTypedCoefficients();
    }
}

bool ReliabilityModelCoefficients::InputsComplete() const {
    return vx::InputsComplete(W.ModelNumber, GetControlValue(CalibrationIntervalBox),
                              GetControlValue(BOPBox), GetControlValue(AOPBox),
                              GetControlValue(EOPBox));
}

// A time, a probability or a plot limit applied. No pass of the event loop: a command that ended
// the edit reads the boxes next.
void ReliabilityModelCoefficients::txt_RPlotData_LostFocus(int index) {
    if (!W.KeyTyped) {
        return;
    }
    W.KeyTyped = false;
    const double v = GetControlValue(txt_RPlotData[index]);
    const std::string typedMask = FormatMaskFromText(Text(txt_RPlotData[index]));
    if (index == 0) {
        if (v == W.LastPlotTime) {
            W.PlotTime = v;
            W.PlotTimeFormat = typedMask;
            return;
        }
        ApplyPlotTime(v, typedMask);
        return;
    }
    if (index == 1) {
        if (!(v > 0 && v < 100)) {
            ui().messageBox("Must be between 0 and 100.", msg::OkOnly, "");
            return;
        }
        if (v == W.PlotReliability) {
            return;
        }
        ApplyPlotReliability(v, typedMask);
        return;
    }
    W.PlotSpan = v;
    W.PlotSpanFormat = typedMask;
    if (v == W.LastPlotSpan) {
        return;
    }
    W.LastPlotSpan = v;
    RefreshPlotData();
}

// A typed time: the reliability the curve gives there beside it, or, where the model gives none
// (a fault, or a value outside 0..1), an empty box and the message that says why.
void ReliabilityModelCoefficients::ApplyPlotTime(double t, const std::string& typedMask) {
    W.PlotTime = W.LastPlotTime = t;
    W.PlotTimeFormat = typedMask; // a typed time keeps its decimals
    W.PlotReliabilityFormat.clear();
    const std::optional<double> r = PlotTimeReliability(S, W);
    W.PlotReliability = r ? *r * 100 : -10;
    RefreshPlotData();
    if (r || (W.PlotA == 0 && W.PlotB == 0 && W.PlotC == 0)) {
        return; // no coefficients: no model to say anything of
    }
    const bool failed = S.OperationFailed;
    try {
        ReliabilityFunction(S.RelModelName[W.ShownParameter], t, W.PlotA, W.PlotB, W.PlotC);
        ReportOutsideModel(S);
    } catch (const ArithmeticFault&) {
        ReportEvaluationFault(S);
    }
    S.OperationFailed = failed;
}

// A typed reliability in percent: shown as typed beside the time at which the curve reaches it.
// Where no time is found (the solve says why) the pair shown before stays.
void ReliabilityModelCoefficients::ApplyPlotReliability(double pct, const std::string& typedMask) {
    constexpr double kNoTime = -1; // the solve writes a time only when it finds one
    double t = kNoTime;
    try {
        SolveIntervalFromEOP(S.RelModelName[W.ShownParameter], t, W.PlotA, W.PlotB, W.PlotC,
                             pct / 100);
    } catch (const ArithmeticFault&) {
        t = kNoTime;
    }
    if (t != kNoTime) {
        W.PlotReliability = pct;
        W.PlotReliabilityFormat = typedMask;
        W.PlotTime = W.LastPlotTime = t;
        W.PlotTimeFormat.clear(); // derived: at least four significant digits
    }
    RefreshPlotData();
}

} // namespace vx
