// The guardband worksheet's OK, Cancel and close box, its menus and the links of its procedure
// text.
#include "mainwindow/ui/VeltraxEntryHelpers.h"
#include "worksheets/ui/GuardbandAnalysis.h"

#include "engine/UiService.h"
#include "frame/plain/HelpContexts.h"
#include "frame/plain/NumberFormat.h"
#include "frame/plain/NumberText.h"
#include "frame/ui/NumberControls.h"
#include "frame/ui/QtUiService.h"
#include "frame/ui/ScrolledControls.h"
#include "frame/ui/WindowInstance.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include <algorithm>

namespace vx {

using entry::q;
using entry::text;

namespace {

constexpr const char* kObservedWorksheet = "ObservedPctWorksheet";

// Whether the observed % in-tolerance worksheet shows the guardbands as absolute limits (its
// option opt_Limits(0) selected).
bool ObservedWorksheetShowsLimits() {
    QWidget* window = windowWidget(kObservedWorksheet);
    auto* option =
        window ? window->findChild<QAbstractButton*>(QStringLiteral("opt_Limits(0)")) : nullptr;
    return option && option->isChecked();
}

} // namespace

bool GuardbandAnalysis::KeptValuesChanged() const {
    const AnalysisState& s = state();
    const AnalysisState& k = loaded_;
    return s.UpperGuardbandMultiplier != k.UpperGuardbandMultiplier ||
           s.UpperGuardbandFormat != k.UpperGuardbandFormat ||
           s.LowerGuardbandMultiplier != k.LowerGuardbandMultiplier ||
           s.LowerGuardbandFormat != k.LowerGuardbandFormat ||
           s.SymmetricGuardbandLimits != k.SymmetricGuardbandLimits ||
           s.WorksheetFalseAcceptRisk != k.WorksheetFalseAcceptRisk ||
           s.WorksheetFalseRejectRisk != k.WorksheetFalseRejectRisk ||
           s.GuardbandLimitsOption != k.GuardbandLimitsOption;
}

// Run under the command gate (the menu items through ConnectCommand, the close box through
// CommandMayRun): OK finds the focused box's edit ended, Cancel finds it as typed.
void GuardbandAnalysis::mnu_Exit_Click(int index) {
    if (index == 0) {
        OkCommand();
    } else {
        // Cancel takes nothing typed; a refused box is put back and Cancel goes on.
        FocusedEntryRefused();
        CancelCommand();
    }
}

bool GuardbandAnalysis::RisksShownAreCurrent() const {
    const AnalysisState& s = state();
    const bool uniform = s.SUDistribution == "Uniform";
    return risksComputedHere_ && risksFor_ && risksFor_->first == s.UpperGuardbandMultiplier &&
           risksFor_->second == s.LowerGuardbandMultiplier && ShownFigure(FRRiskBox) &&
           (uniform || ShownFigure(FARiskBox));
}

void GuardbandAnalysis::OkCommand() {
    AnalysisState& s = state();
    s.SymmetricGuardbandLimits = SymmetryCheckBox->isChecked();
    s.GuardbandLimitsOption = LimitsOptionButton->isChecked();
    s.WorksheetFalseAcceptRisk = GetControlValue(FARiskBox);
    s.WorksheetFalseRejectRisk = GetControlValue(FRRiskBox);
    s.WorksheetFalseAcceptUnits = text(FARiskUnitsBox);
    s.WorksheetFalseRejectUnits = text(FRRiskUnitsBox);
    if (IncludeEqAccRatBox->isChecked()) {
        s.WorksheetIncludeEqRatio = true;
        if (EqRatioCurrent) {
            s.WorksheetEqRatioComputed = true;
        } else if (GetControlValue(EqAccRatBox) == 0) {
            // No ratio shown (emptied when the guardbands changed, or the 0.00 of a search that
            // failed): none is kept as computed.
            s.WorksheetEqRatioComputed = false;
        }
    } else {
        s.WorksheetIncludeEqRatio = false;
        s.WorksheetEqRatioComputed = false;
    }
    s.WorksheetEqRatio = GetControlValue(EqAccRatBox);
    s.UpperGuardbandFormat = FormatMaskFromText(text(UpperMultiplierBox));
    s.LowerGuardbandFormat = FormatMaskFromText(text(LowerMultiplierBox));
    s.UpperKFactorFormat = FormatMaskFromText(text(txt_kFactor[0]));
    s.LowerKFactorFormat = FormatMaskFromText(text(txt_kFactor[1]));

    s.GuardbandMode = opt_FARisk->isChecked() ? 0 : opt_FRRisk->isChecked() ? 1 : 2;

    if (s.WorksheetActive) {
        OkToObservedWorksheet();
    } else {
        if (s.IncludeGuardbands) {
            // Only risks computed here for the guardbands OK keeps go to the main window: not
            // a risk typed as a solver's target, nor risks emptied by a later guardband edit.
            if (s.RisksUpToDate && RisksShownAreCurrent()) {
                s.FalseAcceptRisk = s.WorksheetFalseAcceptRisk;
                s.FalseRejectRisk = s.WorksheetFalseRejectRisk;
                s.FalseAcceptUnits = s.WorksheetFalseAcceptUnits;
                s.FalseRejectUnits = s.WorksheetFalseRejectUnits;
            }
            // A ratio computed here goes with the inputs of the main window's last computation
            // only (else its risks there belong to other inputs than the ratio), and never a
            // ratio the worksheet only showed: marking the main window's risks as of these
            // guardbands and options would keep a changed false accept option from being
            // computed.
            if (EqRatioCurrent && ratioComputedHere_ && s.RisksUpToDate) {
                s.EquivalentRatio = s.WorksheetEqRatio;
                s.LastIncludeGuardbands = s.IncludeGuardbands;
                s.LastUpperGuardband = s.UpperGuardbandMultiplier;
                s.LastLowerGuardband = s.LowerGuardbandMultiplier;
                s.RiskOptionChanged = false;
                s.RisksUpToDate2 = true;
            }
        }
        if (auto* button = qobject_cast<QAbstractButton*>(mainWindowControl("cmd_Form"))) {
            button->click();
        }
    }
    Close();
}

void GuardbandAnalysis::OkToObservedWorksheet() {
    const AnalysisState& s = state();
    const bool limits = ObservedWorksheetShowsLimits();
    std::array<std::string, 2> kText, mText, limitText;
    for (int i = 0; i < 2; ++i) {
        const GuardSide side = i == 0 ? GuardSide::Upper : GuardSide::Lower;
        if (!HasGuardSide(s, side)) {
            continue;
        }
        const bool upper = i == 0;
        kText[i] = FormatNumber(upper ? s.UpperKFactor : s.LowerKFactor,
                                upper ? s.UpperKFactorFormat : s.LowerKFactorFormat);
        mText[i] = FormatNumber(upper ? s.UpperGuardbandMultiplier : s.LowerGuardbandMultiplier,
                                upper ? s.UpperGuardbandFormat : s.LowerGuardbandFormat);
        limitText[i] = limits ? guardbandTexts_[i].limit : guardbandTexts_[i].offset;
    }
    for (int i = 0; i < 2; ++i) {
        const std::string index = "(" + std::to_string(i) + ")";
        ui().setWindowControlText(kObservedWorksheet, "pnl_kFactor" + index, kText[i]);
        ui().setWindowControlText(kObservedWorksheet, "pnl_Multiplier" + index, mText[i]);
        ui().setWindowControlText(kObservedWorksheet, "pnl_Limit" + index, limitText[i]);
    }
}

void GuardbandAnalysis::CancelCommand() {
    AnalysisState& s = state();
    if (KeptValuesChanged()) {
        const Retain retain = AskRetainChanges("Changes Made");
        if (retain == Retain::Keep) {
            OkCommand();
            return;
        }
        if (retain == Retain::StayOpen) {
            return;
        }
    }
    PutBackOpeningValues(s, opening_);
    Close();
}

// Everything the worksheet's load, entries, options and commands may have changed, as it was
// before the worksheet opened: the multipliers and their formats, the k-factors, their formats and
// entered flags (the next opening would otherwise rebuild a multiplier from a k-factor typed here),
// both symmetry flags, the limits option, the Key On choice, the stored risks, units and ratio and
// their flags (the include flag the load takes from the main window's option too), the plotted
// variable, and the offset scale and units exponent the load refreshes.
void GuardbandAnalysis::PutBackOpeningValues(AnalysisState& s, const AnalysisState& k) {
    s.UpperGuardbandMultiplier = k.UpperGuardbandMultiplier;
    s.UpperGuardbandFormat = k.UpperGuardbandFormat;
    s.LowerGuardbandMultiplier = k.LowerGuardbandMultiplier;
    s.LowerGuardbandFormat = k.LowerGuardbandFormat;
    s.UpperKFactor = k.UpperKFactor;
    s.LowerKFactor = k.LowerKFactor;
    s.UpperKFactorFormat = k.UpperKFactorFormat;
    s.LowerKFactorFormat = k.LowerKFactorFormat;
    s.UpperKFactorEntered = k.UpperKFactorEntered;
    s.LowerKFactorEntered = k.LowerKFactorEntered;
    s.SymmetricKFactors = k.SymmetricKFactors;
    s.SymmetricGuardbandLimits = k.SymmetricGuardbandLimits;
    s.SymmetricGuardbandMultipliers = k.SymmetricGuardbandMultipliers;
    s.GuardbandLimitsOption = k.GuardbandLimitsOption;
    s.GuardbandMode = k.GuardbandMode;
    s.WorksheetFalseAcceptRisk = k.WorksheetFalseAcceptRisk;
    s.WorksheetFalseRejectRisk = k.WorksheetFalseRejectRisk;
    s.WorksheetFalseAcceptUnits = k.WorksheetFalseAcceptUnits;
    s.WorksheetFalseRejectUnits = k.WorksheetFalseRejectUnits;
    s.WorksheetEqRatio = k.WorksheetEqRatio;
    s.WorksheetIncludeEqRatio = k.WorksheetIncludeEqRatio;
    s.WorksheetEqRatioComputed = k.WorksheetEqRatioComputed;
    s.GuardbandResultsStale = k.GuardbandResultsStale;
    s.RiskPlotVariable = k.RiskPlotVariable;
    s.SUOffsetScale = k.SUOffsetScale;
    s.SUUnitsExponent = k.SUUnitsExponent;
}

void GuardbandAnalysis::Close() {
    AnalysisState& s = state();
    s.GuardbandWorksheetOpen = false;
    ReleaseWindowInstance(this);
    UnloadSelf();
}

// ------------------------------------------------------------------------------- menus

void GuardbandAnalysis::mnu_Procedure_Click() {
    if (ProcedureShown) {
        pnl_Procedure->hide();
        // Never wider than with the procedure (a screen narrower than the panels holds both).
        NarrowWidth = std::min(HoldControlsForScreen(this, scr_Controls).width(), WideWidth);
        resize(NarrowWidth, height());
        ProcedureShown = false;
        mnu_Procedure->setText(QStringLiteral("Show Procedure"));
    } else {
        pnl_Procedure->show();
        HoldControlsForScreen(this, scr_Controls);
        resize(WideWidth, height());
        ProcedureShown = true;
        mnu_Procedure->setText(QStringLiteral("Hide Procedure"));
    }
    if (QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.left() + (area.width() - frameGeometry().width()) / 2, y());
    }
}

void GuardbandAnalysis::mnu_Help_Click() {
    ShowWindowHelp("GuardbandAnalysis");
}

void GuardbandAnalysis::txt_Procedure_LinkClick(const QString& link) {
    const auto select = [](QRadioButton* option) { option->setChecked(true); };
    const auto press = [](QPushButton* button) {
        if (button->isEnabled()) {
            button->click();
        }
    };
    if (link == QStringLiteral("False Accept")) {
        select(opt_FARisk);
    } else if (link == QStringLiteral("False Reject")) {
        select(opt_FRRisk);
    } else if (link == QStringLiteral("Equalize Risks")) {
        select(opt_EqualizeRisks);
    } else if (link == QStringLiteral("Compute Guardbands")) {
        press(cmdComputeGuardbands);
    } else if (link == QStringLiteral("Compute Risks")) {
        press(CmdCompute);
    } else if (link == QStringLiteral("View Plot")) {
        press(CmdPlot);
    } else if (link == QStringLiteral("Displayed Resolution")) {
        txt_DisplayedResolution->setFocus(Qt::OtherFocusReason);
    } else if (link == QStringLiteral("Round Off")) {
        press(cmd_RoundOff);
    } else if (link == QStringLiteral("Symmetric Multipliers")) {
        if (SymmetryCheckBox->isEnabled()) {
            SymmetryCheckBox->setChecked(true);
        }
    } else if (link == QStringLiteral("Symmetric k-Factors")) {
        if (chk_SymmetricK->isEnabled()) {
            chk_SymmetricK->setChecked(true);
        }
    }
}

} // namespace vx
