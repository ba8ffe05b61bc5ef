// The subject unit's % in-tolerance and identification entries, and the tolerance sidedness,
// symmetry and physical limit options.
#include "mainwindow/ui/Veltrax.h"

#include "engine/AnalysisState.h"
#include "engine/MTEStatistics.h"
#include "engine/UiService.h"
#include "engine/ValidateAndPrepare.h"
#include "frame/plain/NumberFormat.h"
#include "frame/ui/FocusHelpers.h"
#include "frame/ui/FocusedEdit.h"
#include "frame/ui/HelpWindow.h"
#include "frame/ui/NumberControls.h"
#include "mainwindow/plain/EntryDerivations.h"
#include "mainwindow/plain/MainScreenText.h"
#include "mainwindow/ui/VeltraxEntryHelpers.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTimer>

#include <exception>

namespace vx {

using entry::q;
using entry::selectAllText;
using entry::step;

void Veltrax::connectHandlers() {
    // The focus sink passes the focus on to the SU manufacturer box at once.
    SetEntryHandlers(txt_LostFocus,
                     {[this] { SystemIDBox->setFocus(Qt::OtherFocusReason); }, {}, {}});

    // SU % in-tolerance.
    SetEntryHandlers(PctInTolBox,
                     {[this] {
                          SavedPctInTolText = PctInTolBox->text().toStdString();
                          selectAllText(PctInTolBox);
                      },
                      [this] { PctInTolEntry(); }, entry::valueBoxKey([this] { PctInTolEntry(); }),
                      [] { state().WarnedPctInTol100 = false; }});
    connect(PctInTolBox, &QLineEdit::textChanged, this, [] { state().InputsChanged = true; });

    // Identification boxes: the whole text is selected on entry; four of the SU boxes and four
    // of the MTE boxes offer the help key.
    const auto helpKey = [](QKeyEvent* e) {
        HelpKeyPressed(e);
        return false;
    };
    for (QLineEdit* box : {SystemIDBox, ParameterIDBox, Qualifier1Box, Qualifier2Box,
                           MTESystemIDBox, MTEParameterIDBox, MTEQualifier1Box, MTEQualifier2Box}) {
        SetEntryHandlers(box, {[box] { selectAllText(box); }, {}, helpKey});
    }
    for (QLineEdit* box :
         {SUModelNumberBox, SUDescriptionBox, MTEModelNumberBox, MTEDescriptionBox}) {
        SetEntryHandlers(box, {[box] { selectAllText(box); }, {}, {}});
    }

    // Tolerance sidedness, symmetry and physical limit.
    connect(TwoSideOption, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            TwoSideOptionClick();
        }
    });
    connect(SingleUpperOption, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            SingleUpperOptionClick();
        }
    });
    connect(SingleLowerOption, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            SingleLowerOptionClick();
        }
    });
    connect(PhysLimitRequired, &QCheckBox::toggled, this,
            [this](bool on) { PhysLimitRequiredClick(on ? 1 : 0); });
    connect(chk_Symmetric, &QCheckBox::toggled, this, [this](bool on) { SymmetricClick(on); });
    // A sidedness option the user presses (the mouse, Space or an arrow onto it; a key that
    // presses no option is none) lets the SU checks ask their questions again, before the
    // option's own handler runs them.
    for (QRadioButton* option : {TwoSideOption, SingleUpperOption, SingleLowerOption}) {
        connect(option, &QRadioButton::pressed, this, [] {
            state().WarnedPctInTol100 = false;
            state().WarnedUpperPhysLimit = false;
        });
    }

    // Nominal value and limits, measuring system, guardbands.
    connectToleranceHandlers();
    connectMeasuringSystemHandlers();
    connectGuardbandHandlers();

    // The hidden "Form Control" button only repaints the window.
    ConnectCommand(cmd_Form, this, [this] { update(); });
}

// ------------------------------------------------------------------------------ % in-tolerance

void Veltrax::PctInTolEntry() {
    AnalysisState& s = state();
    if (typedNumberRefused(PctInTolBox, "Illegal Entry")) {
        return;
    }
    // Left without an edit: the value shown is the analysis's, nothing is stored or derived.
    if (!edited(PctInTolBox)) {
        if (s.OffsetsInUse) {
            step([&] { ShowFormModal("OffsetCalc"); });
        }
        return;
    }
    const auto kept = qScopeGuard([this] { keepEntryText(PctInTolBox); });
    double x = 0;
    step([&] { x = GetControlValue(PctInTolBox); });
    if (!(x >= 0 && x <= 100)) {
        MsgBox("The Subject Parameter % In-Tolerance must be greater than 0 and less than or "
               "equal to 100.",
               msg::Information, "Illegal Entry");
        PctInTolBox->setText(q(SavedPctInTolText));
        RestoreShownFigure(PctInTolBox); // the figure it showed, when it showed one
        return;
    }
    s.SilentValidation = true;
    // Stored as typed, and shown so everywhere with at least four decimals: a figure of more
    // decimals, or a zero typed past the fourth, is the analysis's (93.100030 is not 93.1000).
    const double old = s.SUPctInTol;
    s.SUPctInTol = x;
    s.SUPctInTolFormat = TypedFigureFormat(entry::text(PctInTolBox));
    step([&] { showPctInTol(PctInTolBox, s.SUPctInTol, s.SUPctInTolFormat); });
    if (s.OffsetsInUse) {
        step([&] { ShowFormModal("OffsetCalc"); });
    } else if (s.SUPctInTol != old) {
        // The SU statistics follow quietly, whatever scope the last operation left: no check
        // runs and no message comes up mid-entry (the data-entered check of a "Both" scope
        // reported the MTE data not typed yet), and the uncertainty ratio shows the new SU
        // standard deviation (none when the derivation fails). COMPUTE RISKS checks the
        // inputs, which stay marked as changed.
        step([&] { RederiveStatisticsQuietly(s, "SU"); });
        step([&] { RefreshMainScreen(); });
    }
    s.SilentValidation = false;
}

// ------------------------------------------------------------------------------ sidedness

void Veltrax::placeGuardbandRows(int visibleSide) {
    QGridLayout* g = guardbandGrid_;
    for (QWidget* w :
         {static_cast<QWidget*>(Lbl_Guardbands[0]), static_cast<QWidget*>(Lbl_Guardbands[1]),
          static_cast<QWidget*>(pnl_GuardbandMultiplier[0]),
          static_cast<QWidget*>(pnl_GuardbandMultiplier[1]),
          static_cast<QWidget*>(chk_SymmetricGBands),
          static_cast<QWidget*>(chk_IncludeGuardbands)}) {
        g->removeWidget(w);
    }
    if (visibleSide < 0) {
        // Two rows: the symmetric box beside the upper row, the include box beside the lower.
        for (int i = 0; i < 2; ++i) {
            g->addWidget(Lbl_Guardbands[size_t(i)], i, 0);
            g->addWidget(pnl_GuardbandMultiplier[size_t(i)], i, 1);
            Lbl_Guardbands[size_t(i)]->show();
            pnl_GuardbandMultiplier[size_t(i)]->show();
        }
        g->addWidget(chk_SymmetricGBands, 0, 2);
        g->addWidget(chk_IncludeGuardbands, 1, 2);
        chk_SymmetricGBands->show();
        return;
    }
    // One row, centred in the panel, with the include box beside it.
    const size_t shown = size_t(visibleSide);
    const size_t hidden = 1 - shown;
    g->addWidget(Lbl_Guardbands[shown], 0, 0, 2, 1, Qt::AlignVCenter);
    g->addWidget(pnl_GuardbandMultiplier[shown], 0, 1, 2, 1, Qt::AlignVCenter);
    g->addWidget(chk_IncludeGuardbands, 0, 2, 2, 1, Qt::AlignVCenter);
    Lbl_Guardbands[shown]->show();
    pnl_GuardbandMultiplier[shown]->show();
    Lbl_Guardbands[hidden]->hide();
    pnl_GuardbandMultiplier[hidden]->hide();
    chk_SymmetricGBands->hide();
}

void Veltrax::fillUpperSide() {
    const AnalysisState& s = state();
    pnl_SUUpper->setText(q(UpperSideCaption(s.ShowLimitsNotOffsets)));
    step([&] { showUpperSide(); });
}

void Veltrax::fillLowerSide() {
    const AnalysisState& s = state();
    pnl_SULower->setText(q(LowerSideCaption(s.ShowLimitsNotOffsets)));
    step([&] { showLowerSide(); });
}

void Veltrax::showNominal() {
    const AnalysisState& s = state();
    ShowFigure(ModeBox, s.SUMode, q(ValueWithUnits(s.SUMode, s.SUModeFormat, s.ModeUnits)));
}

void Veltrax::showUpperSide() {
    const AnalysisState& s = state();
    ShowFigure(UpperLimitBox, UpperSideValue(s), q(UpperSideText(s)));
}

void Veltrax::showLowerSide() {
    const AnalysisState& s = state();
    ShowFigure(LowerLimitBox, LowerSideValue(s), q(LowerSideText(s)));
}

void Veltrax::showPhysicalLimit(QLineEdit* box) {
    const AnalysisState& s = state();
    ShowFigure(box, s.SUPhysLimit, q(PhysicalLimitText(s)));
}

void Veltrax::showPctInTol(QLineEdit* box, double value, const std::string& format) {
    ShowFigure(box, value, q(PctInTolText(value, format)));
}

// A sidedness, physical-limit or symmetry choice changes what the SU figures stand for: its
// statistics and the ratio panels follow quietly, as after a limit entry (a single-sided
// tolerance has no TUR: "N/A").
void Veltrax::toleranceShapeFollows() {
    AnalysisState& s = state();
    if (!s.FormLoading) {
        step([&] { RederiveStatisticsQuietly(s, "SU"); });
    }
}

void Veltrax::TwoSideOptionClick() {
    AnalysisState& s = state();
    s.ToleranceTwoSided = true;
    s.ToleranceSingleUpper = false;
    s.ToleranceSingleLower = false;
    placeGuardbandRows(-1);
    fillUpperSide();
    UpperLimitBox->setEnabled(true);
    fillLowerSide();
    LowerLimitBox->setEnabled(!s.SymmetricTolerances);
    chk_Symmetric->show();
    PhysLimitRequired->hide();
    s.SUPhysLimit = 0;
    s.PhysicalLimitFormat = "#,##0.0000";
    if (!s.FormLoading) {
        s.PhysLimitEntered = false;
        s.InputsChanged = true;
        s.DataChanged = true;
    }
    toleranceShapeFollows();
}

void Veltrax::SingleUpperOptionClick() {
    AnalysisState& s = state();
    s.ToleranceTwoSided = false;
    s.ToleranceSingleUpper = true;
    s.ToleranceSingleLower = false;
    placeGuardbandRows(0);
    PhysLimitRequired->show();
    chk_Symmetric->hide();
    pnl_SULower->setText(QStringLiteral("Physical Limit"));
    step([&] {
        if (PhysLimitRequired->isChecked() && s.PhysLimitEntered) {
            showPhysicalLimit(LowerLimitBox);
        } else {
            LowerLimitBox->clear();
        }
    });
    fillUpperSide();
    UpperLimitBox->setEnabled(true);
    LowerLimitBox->setEnabled(PhysLimitRequired->isChecked());
    s.InputsChanged = true;
    s.DataChanged = true;
    toleranceShapeFollows();
}

void Veltrax::SingleLowerOptionClick() {
    AnalysisState& s = state();
    s.ToleranceTwoSided = false;
    s.ToleranceSingleUpper = false;
    s.ToleranceSingleLower = true;
    placeGuardbandRows(1);
    PhysLimitRequired->show();
    chk_Symmetric->hide();
    pnl_SUUpper->setText(QStringLiteral("Physical Limit"));
    step([&] {
        if (PhysLimitRequired->isChecked() && s.PhysLimitEntered) {
            showPhysicalLimit(UpperLimitBox);
        } else {
            UpperLimitBox->clear();
        }
    });
    fillLowerSide();
    LowerLimitBox->setEnabled(true);
    UpperLimitBox->setEnabled(PhysLimitRequired->isChecked());
    s.InputsChanged = true;
    s.DataChanged = true;
    toleranceShapeFollows();
}

void Veltrax::PhysLimitRequiredClick(int value) {
    AnalysisState& s = state();
    s.PhysLimitRequired = value != 0;
    QLineEdit* physBox = SingleUpperOption->isChecked() ? LowerLimitBox : UpperLimitBox;
    // A two-sided tolerance has no physical-limit box (the value is then set by New or Open):
    // both limit boxes stay as they are.
    const bool single = !TwoSideOption->isChecked();
    if (single && value != 0) {
        UpperLimitBox->setEnabled(true);
        LowerLimitBox->setEnabled(true);
        step([&] {
            if (s.PhysLimitEntered) {
                showPhysicalLimit(physBox);
            } else {
                physBox->clear();
            }
        });
    } else if (single) {
        physBox->setEnabled(false);
        physBox->clear();
    }
    if (!s.FormLoading) {
        s.InputsChanged = true;
        s.DataChanged = true;
    }
    toleranceShapeFollows();
}

void Veltrax::SymmetricClick(bool checked) {
    AnalysisState& s = state();
    if (s.FormLoading) {
        return;
    }
    if (checked != s.SymmetricTolerances) {
        s.ResultsStale = true;
    }
    s.SymmetricTolerances = checked;
    if (checked) {
        MirrorUpperTolerance(s);
        step([&] {
            showLowerSide();
            LowerLimitBoxOldText = LowerLimitBox->text().toStdString();
        });
        LowerLimitBox->setEnabled(false);
        showGuardbandLimits(false); // the lower limit shown follows the lower tolerance
    } else {
        LowerLimitBox->setEnabled(true);
    }
    toleranceShapeFollows();
    if (s.OffsetsInUse) {
        ShowFormModal("OffsetCalc");
    }
    if (s.ResultsStale) {
        update();
    }
}

} // namespace vx
