// The guardband worksheet's commands: Compute Risks, Compute Guardbands, View Plot, Round Off.
#include "mainwindow/ui/VeltraxEntryHelpers.h"
#include "worksheets/ui/GuardbandAnalysis.h"

#include "engine/ChangeDetection.h"
#include "engine/UiService.h"
#include "engine/ValidateAndPrepare.h"
#include "frame/plain/NumberFormat.h"
#include "frame/plain/NumberText.h"
#include "frame/ui/NumberControls.h"
#include "worksheets/plain/GuardbandSolvers.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace vx {

using entry::q;
using entry::text;

namespace {

constexpr const char* kSolvedMask = "#,##0.00000000";
constexpr const char* kSymmetricOnly = "Only works for symmetric multipliers or k-Factors.";

// The busy pointer for the rest of a command, the normal one at every end.
class BusyPointer {
public:
    BusyPointer() { ui().setBusy(true); }
    ~BusyPointer() { ui().setBusy(false); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};

// A shown risk back to a fraction: "ppm" and "%" divide, other units leave it.
double BoxFraction(const QLineEdit* box, const QLineEdit* units) {
    const double value = GetControlValue(box);
    const std::string u = TrimBlanks(units->text().toStdString());
    return u == "ppm" ? value / 1e6 : u == "%" ? value / 100 : value;
}

// The worksheet's stored risks are the main window's risks (handed over by an OK, or taken over
// from the main window's computation with the guardbands included).
bool StoredRisksAreTheMainWindows(const AnalysisState& s) {
    return s.WorksheetFalseAcceptRisk == s.FalseAcceptRisk &&
           s.WorksheetFalseRejectRisk == s.FalseRejectRisk &&
           TrimBlanks(s.WorksheetFalseAcceptUnits) == TrimBlanks(s.FalseAcceptUnits) &&
           TrimBlanks(s.WorksheetFalseRejectUnits) == TrimBlanks(s.FalseRejectUnits);
}

} // namespace

void GuardbandAnalysis::EnableCommands() {
    const bool plot = ui().hasWindow("GuardPlot");
    CmdPlot->setEnabled(plot);
    CmdPlot->setToolTip(plot ? QString()
                             : QStringLiteral("Not available in this version of Veltrax."));
}

bool GuardbandAnalysis::ValidateForCommand() {
    AnalysisState& s = state();
    KeyTyped = false;
    s.InputsChanged = true;
    s.AnalysisScope = "Both";
    ValidateAndPrepare(s);
    return !s.OperationFailed;
}

// ------------------------------------------------------------------------------- compute risks

// The commands run under the command gate (ConnectCommand): the focused box's edit has ended
// when they start.
void GuardbandAnalysis::CmdCompute_Click() {
    AnalysisState& s = state();
    if (!ValidateForCommand()) {
        return;
    }
    BusyPointer busy;
    CheckInputsChanged(s);
    // The risks shown belong to the inputs of the main window's last computation when they were
    // computed in this opening or are that computation's own; risks an earlier opening computed
    // and kept, while the inputs differed from it, belong to no inputs the main window tells.
    const bool shownOfMain = risksComputedHere_ || StoredRisksAreTheMainWindows(s);
    const bool current = s.RisksUpToDate && s.RisksUpToDate2 && !s.RiskOptionChanged &&
                         !s.GuardbandResultsStale && shownOfMain;
    CheckMultipliers();
    const bool changed = !s.OperationFailed;
    if (changed) {
        EqRatioCurrent = false;
    }
    s.OperationFailed = false;
    double FA = 0, FR = 0;
    if (current && !changed) {
        if (!IncludeEqAccRatBox->isChecked() || EqRatioCurrent) {
            MsgBox("No changes have been made to guardband limits.", msg::OkOnly,
                   "Compute Not Required");
            return;
        }
        FR = BoxFraction(FRRiskBox, FRRiskUnitsBox);
        FA = BoxFraction(FARiskBox, FARiskUnitsBox);
    } else if (ComputeWindowRisks(FA, FR)) {
        // A ratio shown belongs to the risks it was computed from: with new risks (of other
        // inputs, a false accept option changed, other guardbands) it is computed again.
        EqRatioCurrent = false;
    } else {
        return;
    }
    ComputeRatio(FA, FR);
}

bool GuardbandAnalysis::ComputeWindowRisks(double& FA, double& FR) {
    AnalysisState& s = state();
    s.UpperGuardbandMultiplier = GetControlValue(UpperMultiplierBox);
    s.LowerGuardbandMultiplier = GetControlValue(LowerMultiplierBox);
    const double lower = s.SULowerOffset * s.LowerGuardbandMultiplier;
    const double upper = s.SUUpperOffset * s.UpperGuardbandMultiplier;
    if (!StateRiskEvaluator(s)(lower, upper, FA, FR)) {
        MsgBox("Unable to compute risks.  Guardband may be unrealistic.", msg::OkOnly,
               "Compute Failed");
        return false;
    }
    ShowComputedRisks(FA, FR);
    return true;
}

void GuardbandAnalysis::ShowComputedRisks(double& FA, double& FR) {
    const bool uniform = state().SUDistribution == "Uniform";
    const bool invalid = !uniform && (FA < -1e-9 || FA > 1);
    FA = std::max(FA, 0.0);
    FR = std::max(FR, 0.0);
    KeyTyped = false;
    // Each risk is kept beside its text as computed: OK stores it, not its four decimals.
    if (uniform) {
        FARiskBox->clear();
        FARiskUnitsBox->clear();
    } else {
        const WorksheetRiskDisplay fa = ComputedRiskDisplay(FA);
        ShowFigure(FARiskBox, fa.value, q(fa.text));
        FARiskUnitsBox->setText(q(fa.units));
    }
    const WorksheetRiskDisplay fr = ComputedRiskDisplay(FR);
    ShowFigure(FRRiskBox, fr.value, q(fr.text));
    FRRiskUnitsBox->setText(q(fr.units));
    const AnalysisState& s = state();
    risksFor_ = std::make_pair(s.UpperGuardbandMultiplier, s.LowerGuardbandMultiplier);
    risksComputedHere_ = true;
    if (invalid) {
        MsgBox("Computed false accept risk is not valid.  Guardband multiplier is probably too "
               "small.",
               msg::Information, "Invalid Calculated Risk");
    }
}

void GuardbandAnalysis::ComputeRatio(double FA, double FR) {
    AnalysisState& s = state();
    const double keptFA = s.WorksheetFalseAcceptRisk;
    const double keptFR = s.WorksheetFalseRejectRisk;
    s.WorksheetFalseAcceptRisk = FA;
    s.WorksheetFalseRejectRisk = FR;
    if (EqRatioCurrent) {
        // the ratio shown belongs to these guardbands
    } else if (!IncludeEqAccRatBox->isChecked()) {
        s.WorksheetEqRatio = 0;
        EqAccRatBox->clear();
        EqAccRat2Box->clear();
    } else {
        s.OperationFailed = false;
        s.ComputeWorksheetEqRatio = true;
        s.ComputePending = true;
        ui().showWindowModal("Computing");
        ui().unloadWindow("Computing");
        s.ComputeWorksheetEqRatio = false;
        if (!s.OperationFailed) {
            EqRatioCurrent = true;
            ratioComputedHere_ = true;
            ShowFormattedFigure(EqAccRatBox, s.WorksheetEqRatio, "#,##0.00");
            EqAccRat2Box->setText(QStringLiteral("1"));
        } else {
            s.OperationFailed = false;
            s.WorksheetEqRatio = 0;
            ShowFormattedFigure(EqAccRatBox, 0, "#,##0.00");
        }
    }
    s.WorksheetFalseAcceptRisk = keptFA;
    s.WorksheetFalseRejectRisk = keptFR;
    s.GuardbandResultsStale = false;
}

// ------------------------------------------------------------------------------- guardbands

void GuardbandAnalysis::cmdComputeGuardbands_Click() {
    AnalysisState& s = state();
    if (!ValidateForCommand()) {
        return;
    }
    BusyPointer busy;
    txt_DisplayedResolution->clear();
    const RiskEvaluator evaluate = StateRiskEvaluator(s);
    const bool twoSided = s.ToleranceTwoSided;
    const bool symmetricM = SymmetryCheckBox->isChecked();
    const bool symmetricK = chk_SymmetricK->isChecked();
    if (twoSided && !symmetricM && !symmetricK) {
        MsgBox(kSymmetricOnly, msg::Exclamation, "Guardband Calculation");
        s.OperationFailed = true;
        return;
    }
    double lower = 1, upper = 1;
    bool solved = false;
    if (opt_EqualizeRisks->isChecked()) {
        solved = twoSided && symmetricK ? SolveEqualRiskKFactors(s, evaluate, lower, upper)
                                        : SolveEqualRiskMultipliers(s, evaluate, lower, upper);
    } else {
        const bool fa = opt_FARisk->isChecked();
        const RiskKey key = fa ? RiskKey::FalseAccept : RiskKey::FalseReject;
        const double target =
            TargetRisk(GetControlValue(fa ? FARiskBox : FRRiskBox),
                       (fa ? FARiskUnitsBox : FRRiskUnitsBox)->text().toStdString());
        if (twoSided && symmetricK) {
            if (s.SULowerOffset == 0 || s.SUUpperOffset == 0) {
                MsgBox("Subject parameter tolerance offsets must be nonzero.", msg::OkOnly, "");
                return;
            }
            double k = 0, k2 = 0;
            bool zeroUncertainty = false;
            solved = SolveKFactorsForRisk(s, evaluate, key, target, k, k2, zeroUncertainty);
            if (zeroUncertainty) {
                ShowFigure(txt_kFactor[1], 0, q(FormatNumber(0.0, "#,##0.0000")));
            }
            lower = 1 - k * s.TestUncertainty / s.SULowerOffset;
            upper = 1 - k * s.TestUncertainty / s.SUUpperOffset;
        } else {
            solved = SolveMultipliersForRisk(s, evaluate, key, target, lower, upper);
        }
    }
    if (!solved) {
        s.ZeroResultFailure = false;
        s.OperationFailed = false;
        return;
    }
    WriteSolvedMultipliers(lower, upper);
}

void GuardbandAnalysis::WriteSolvedMultipliers(double lower, double upper) {
    AnalysisState& s = state();
    KeyTyped = false;
    s.UpperKFactorEntered = false;
    s.LowerKFactorEntered = false;
    s.UpperGuardbandMultiplier = upper;
    ShowFormattedFigure(UpperMultiplierBox, upper, kSolvedMask);
    ShowUpperGuardbandLimit();
    UpdateUpperKFromMultiplier();
    if (SymmetryCheckBox->isChecked()) {
        CopyFigure(UpperMultiplierBox, LowerMultiplierBox);
        s.LowerGuardbandMultiplier = s.UpperGuardbandMultiplier;
    } else {
        s.LowerGuardbandMultiplier = lower;
        ShowFormattedFigure(LowerMultiplierBox, lower, kSolvedMask);
    }
    ShowLowerGuardbandLimit();
    UpdateLowerKFromMultiplier();
    ShowGuardbandPanels();
}

// ------------------------------------------------------------------------------- plot

void GuardbandAnalysis::CmdPlot_Click() {
    AnalysisState& s = state();
    const bool valid = ValidateForCommand();
    BusyPointer busy;
    if (s.ToleranceTwoSided) {
        if (SymmetryCheckBox->isChecked()) {
            s.RiskPlotVariable = "Guardbands";
        } else if (chk_SymmetricK->isChecked()) {
            s.RiskPlotVariable = "kFactors";
        } else {
            if (valid) {
                MsgBox(kSymmetricOnly, msg::Exclamation, "Guardband Plot Function");
            }
            return;
        }
    } else {
        s.RiskPlotVariable = "Guardbands";
    }
    ui().showWindowModal("GuardPlot");
}

// ------------------------------------------------------------------------------- round off

// Round Off: each side's multiplier to the displayed resolution (from the k-factor rounded to it
// first, where the k-factors lead), and the k-factor the rounded multiplier gives, shown with the
// resolution's decimals; the multipliers then lead, so the k-factors always belong to the
// multipliers the risks are recomputed for.
void GuardbandAnalysis::cmd_RoundOff_Click() {
    AnalysisState& s = state();
    const int n = DisplayedResolution(GetControlValue(txt_DisplayedResolution));
    SettingControls = true;
    KeyTyped = false;
    if (s.ToleranceTwoSided) {
        RoundOffSide(GuardSide::Upper, n, s.UpperKFactorEntered);
        if (SymmetryCheckBox->isChecked()) {
            // The lower side keeps the upper multiplier, and takes the k-factor it gives.
            CopyFigure(UpperMultiplierBox, LowerMultiplierBox);
            s.LowerGuardbandMultiplier = s.UpperGuardbandMultiplier;
            s.LowerKFactorEntered = false;
            RoundOffSide(GuardSide::Lower, n, false);
        } else {
            RoundOffSide(GuardSide::Lower, n, s.LowerKFactorEntered);
        }
        if (s.SymmetricKFactors && s.UpperKFactor != s.LowerKFactor) {
            // Unequal offsets: the rounded multipliers give each side a k-factor of its own.
            s.SymmetricKFactors = false;
            chk_SymmetricK->setChecked(false);
            LowerMultiplierBox->setEnabled(true);
            txt_kFactor[1]->setEnabled(true);
        }
    } else if (s.ToleranceSingleUpper) {
        RoundOffSide(GuardSide::Upper, n, s.UpperKFactorEntered);
    } else {
        RoundOffSide(GuardSide::Lower, n, s.LowerKFactorEntered);
    }
    ShowGuardbandPanels();
    SettingControls = false;
    CmdCompute_Click();
}

void GuardbandAnalysis::RoundOffSide(GuardSide side, int decimals, bool kLeads) {
    AnalysisState& s = state();
    const bool upper = side == GuardSide::Upper;
    const std::string mask = DecimalFormatMask(decimals);
    QLineEdit* mBox = multiplierBox(side);
    QLineEdit* kBox = txt_kFactor[upper ? 0 : 1];
    double& m = upper ? s.UpperGuardbandMultiplier : s.LowerGuardbandMultiplier;
    double& k = upper ? s.UpperKFactor : s.LowerKFactor;
    if (kLeads) {
        ShowFormattedFigure(kBox, RoundedToDecimals(GetControlValue(kBox), decimals), mask);
        ShowMultiplierFromK(side);
    } else {
        m = GetControlValue(mBox);
    }
    m = RoundedToDecimals(m, decimals);
    ShowFormattedFigure(mBox, m, mask);
    if (KFactorFromMultiplier(s, side, text(mBox))) {
        ShowFormattedFigure(kBox, s.TestUncertainty == 0 ? 0.0 : k, mask);
    }
    (upper ? s.UpperKFactorEntered : s.LowerKFactorEntered) = false;
    upper ? ShowUpperGuardbandLimit() : ShowLowerGuardbandLimit();
}

} // namespace vx
