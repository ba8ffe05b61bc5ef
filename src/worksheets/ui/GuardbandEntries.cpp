// The guardband worksheet's entries: the multiplier and k-factor boxes, the symmetry checks, the
// limit display options, the ratio include check and the key options; and the routines that
// keep the two forms of each side's guardband in step.
#include "worksheets/ui/GuardbandAnalysis.h"

#include "engine/KFactorLimits.h"
#include "frame/plain/NumberFormat.h"
#include "frame/plain/NumberText.h"
#include "frame/ui/FocusedEdit.h"
#include "frame/ui/NumberControls.h"
#include "mainwindow/ui/VeltraxEntryHelpers.h"
#include "worksheets/ui/WorksheetControls.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBrowser>

namespace vx {

using entry::q;
using entry::text;

namespace {

// The number a box stands for as it is kept for a put-back: the figure it shows, or the number
// the user typed there (a text put back is the program's write, which keeps that number beside
// it); none for an empty box or a text that is no number.
std::optional<double> KeptNumber(const QLineEdit* box) {
    if (const std::optional<double> figure = ShownFigure(box)) {
        return figure;
    }
    if (TextIsUsers(box) && !box->text().trimmed().isEmpty() && IsTypedNumber(box)) {
        return GetControlValue(box);
    }
    return std::nullopt;
}

// A box's text back as it was kept, with the number it stood for then, if it stood for one; a box
// that still shows that text for that number (a text the user typed and no typing elsewhere
// rewrote) is left as it is, the user's.
void PutBackText(QLineEdit* box, const QString& text, std::optional<double> figure) {
    if (box->text() == text && KeptNumber(box) == figure) {
        return;
    }
    if (figure) {
        ShowFigure(box, *figure, text);
    } else {
        box->setText(text);
    }
}

} // namespace

void GuardbandAnalysis::connectHandlers() {
    entries_.setValueBoxes({UpperMultiplierBox, LowerMultiplierBox, txt_kFactor[0], txt_kFactor[1],
                            txt_DisplayedResolution, FARiskBox, FRRiskBox});
    for (QLineEdit* box :
         {UpperMultiplierBox, LowerMultiplierBox, txt_kFactor[0], txt_kFactor[1],
          txt_DisplayedResolution, FARiskBox, FRRiskBox, FARiskUnitsBox, FRRiskUnitsBox}) {
        box->installEventFilter(this);
    }
    // A multiplier, k-factor or risk box is typed in when its text changes: by a key or by an
    // edit command (Undo, Cut, Paste or Delete of the box's own menu), stored and followed alike;
    // a key that changes no text types nothing. Before the change handlers: an edit's textEdited
    // comes first.
    for (QLineEdit* box : {UpperMultiplierBox, LowerMultiplierBox, txt_kFactor[0], txt_kFactor[1],
                           FARiskBox, FRRiskBox}) {
        connect(box, &QLineEdit::textEdited, this, [this] { KeyTyped = true; });
    }
    connect(LowerMultiplierBox, &QLineEdit::textChanged, this,
            [this] { LowerMultiplierBox_Change(); });
    connect(txt_kFactor[0], &QLineEdit::textChanged, this,
            [this] { KFactorChange(GuardSide::Upper); });
    connect(txt_kFactor[1], &QLineEdit::textChanged, this,
            [this] { KFactorChange(GuardSide::Lower); });
    connect(FARiskBox, &QLineEdit::textChanged, this, [this] { RiskBoxChange(FARiskBox); });
    connect(FRRiskBox, &QLineEdit::textChanged, this, [this] { RiskBoxChange(FRRiskBox); });
    connect(SymmetryCheckBox, &QCheckBox::toggled, this,
            [this](bool on) { SymmetryCheckBox_Click(on); });
    connect(chk_SymmetricK, &QCheckBox::toggled, this,
            [this](bool on) { chk_SymmetricK_Click(on); });
    connect(LimitsOptionButton, &QRadioButton::toggled, this,
            [this](bool on) { LimitsOptionButton_Click(on); });
    connect(OffsetsOptionButton, &QRadioButton::toggled, this,
            [this](bool on) { OffsetsOptionButton_Click(on); });
    connect(IncludeEqAccRatBox, &QCheckBox::toggled, this,
            [this](bool on) { IncludeEqAccRatBox_Click(on); });
    // The key options are not guarded: selecting one from code also sets its caption.
    connect(opt_EqualizeRisks, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            pnl_RiskKey->setText(QStringLiteral("Equalizing Risks"));
        }
    });
    connect(opt_FARisk, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            pnl_RiskKey->setText(state().FalseAcceptConvention == 0
                                     ? QStringLiteral("False Accept Risk - Consumer Option")
                                     : QStringLiteral("False Accept Risk - Producer Option"));
        }
    });
    connect(opt_FRRisk, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            pnl_RiskKey->setText(QStringLiteral("False Reject Risk"));
        }
    });
    // The commands run through the one gate, which first ends the focused box's edit.
    ConnectCommand(CmdCompute, this, [this] { CmdCompute_Click(); });
    ConnectCommand(cmdComputeGuardbands, this, [this] { cmdComputeGuardbands_Click(); });
    ConnectCommand(CmdPlot, this, [this] { CmdPlot_Click(); });
    ConnectCommand(cmd_RoundOff, this, [this] { cmd_RoundOff_Click(); });
    connect(txt_Procedure, &QTextBrowser::anchorClicked, this,
            [this](const QUrl& link) { txt_Procedure_LinkClick(ProcedureLinkText(link)); });
}

bool GuardbandAnalysis::eventFilter(QObject* watched, QEvent* event) {
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!box || unloading()) {
        return QDialog::eventFilter(watched, event);
    }
    const bool multiplier = box == UpperMultiplierBox || box == LowerMultiplierBox;
    const bool kFactor = box == txt_kFactor[0] || box == txt_kFactor[1];
    const GuardSide side =
        (box == UpperMultiplierBox || box == txt_kFactor[0]) ? GuardSide::Upper : GuardSide::Lower;
    switch (event->type()) {
    case QEvent::FocusIn:
        if (entries_.focusIn(box, static_cast<QFocusEvent*>(event)->reason())) {
            if (kFactor) {
                KFactorFocusText = box->text();
            }
            entry::selectAllText(box);
        }
        break;
    case QEvent::FocusOut:
        entries_.leave(box, static_cast<QFocusEvent*>(event)->reason(), [&] {
            if (multiplier) {
                MultiplierLostFocus(side);
            } else if (kFactor) {
                KFactorLostFocus(side);
            } else if (box == FARiskBox || box == FRRiskBox) {
                ReformatControlText(box);
            } else if (box == FARiskUnitsBox || box == FRRiskUnitsBox) {
                const QString units = box->text().trimmed();
                box->setText(units == QStringLiteral("%") ? units : QStringLiteral("ppm"));
            }
        });
        break;
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (entry::isNavigationKey(key)) {
            break;
        }
        // A key marks no edit: its changed text does (textEdited above).
        if ((multiplier || kFactor) && entry::isEnter(key)) {
            entries_.applyInPlace(
                box, [&] { multiplier ? MultiplierLostFocus(side) : KFactorLostFocus(side); });
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

QLineEdit* GuardbandAnalysis::multiplierBox(GuardSide side) const {
    return side == GuardSide::Upper ? UpperMultiplierBox : LowerMultiplierBox;
}

void GuardbandAnalysis::KeepEntry(QLineEdit*) {
    const AnalysisState& s = state();
    EntryKept& k = entryKept_;
    k.guardbandBoxes = {UpperMultiplierBox->text(), LowerMultiplierBox->text(),
                        txt_kFactor[0]->text(), txt_kFactor[1]->text()};
    k.guardbandFigures = {KeptNumber(UpperMultiplierBox), KeptNumber(LowerMultiplierBox),
                          KeptNumber(txt_kFactor[0]), KeptNumber(txt_kFactor[1])};
    k.risks = {FARiskBox->text(), FRRiskBox->text()};
    k.riskFigures = {KeptNumber(FARiskBox), KeptNumber(FRRiskBox)};
    k.ratio = {EqAccRatBox->text(), EqAccRat2Box->text()};
    k.ratioFigure = ShownFigure(EqAccRatBox);
    k.ratioComputedHere = ratioComputedHere_;
    k.risksFor = risksFor_;
    k.risksComputedHere = risksComputedHere_;
    k.riskUnits = {FARiskUnitsBox->text(), FRRiskUnitsBox->text()};
    k.guardbandTexts = guardbandTexts_;
    k.multiplier = {s.UpperGuardbandMultiplier, s.LowerGuardbandMultiplier};
    k.kFactor = {s.UpperKFactor, s.LowerKFactor};
    k.kFactorFormat = {s.UpperKFactorFormat, s.LowerKFactorFormat};
    k.kFactorEntered = {s.UpperKFactorEntered, s.LowerKFactorEntered};
    k.eqRatioCurrent = EqRatioCurrent;
}

// Every keystroke of the lower multiplier and the k-factors acted: what they did goes back.
void GuardbandAnalysis::PutBackEntry(QLineEdit* box, const QString& text) {
    KeyTyped = false; // putting the kept text back stores nothing
    box->setText(text);
    AnalysisState& s = state();
    const EntryKept& k = entryKept_;
    const std::array<QLineEdit*, 4> boxes{UpperMultiplierBox, LowerMultiplierBox, txt_kFactor[0],
                                          txt_kFactor[1]};
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (boxes[i] != box) {
            PutBackText(boxes[i], k.guardbandBoxes[i], k.guardbandFigures[i]);
        }
    }
    // A risk typed as a solver's target is never rewritten by typing elsewhere: only computed
    // risks (figures) come back here.
    const std::array<QLineEdit*, 2> risks{FARiskBox, FRRiskBox};
    for (std::size_t i = 0; i < risks.size(); ++i) {
        if (risks[i] != box) {
            PutBackText(risks[i], k.risks[i], k.riskFigures[i]);
        }
    }
    KeyTyped = false;
    if (k.ratioFigure) {
        ShowFigure(EqAccRatBox, *k.ratioFigure, k.ratio[0]);
    } else {
        EqAccRatBox->setText(k.ratio[0]);
    }
    EqAccRat2Box->setText(k.ratio[1]);
    ratioComputedHere_ = k.ratioComputedHere;
    risksFor_ = k.risksFor;
    risksComputedHere_ = k.risksComputedHere;
    FARiskUnitsBox->setText(k.riskUnits[0]);
    FRRiskUnitsBox->setText(k.riskUnits[1]);
    s.UpperGuardbandMultiplier = k.multiplier[0];
    s.LowerGuardbandMultiplier = k.multiplier[1];
    guardbandTexts_ = k.guardbandTexts;
    ShowGuardbandPanels();
    s.UpperKFactor = k.kFactor[0];
    s.LowerKFactor = k.kFactor[1];
    s.UpperKFactorFormat = k.kFactorFormat[0];
    s.LowerKFactorFormat = k.kFactorFormat[1];
    s.UpperKFactorEntered = k.kFactorEntered[0];
    s.LowerKFactorEntered = k.kFactorEntered[1];
    EqRatioCurrent = k.eqRatioCurrent;
}

bool GuardbandAnalysis::FocusedEntryRefused() {
    return entries_.focusedRefused(focusWidget());
}

void GuardbandAnalysis::setChecked(QCheckBox* box, bool checked) {
    const bool setting = SettingControls;
    SettingControls = true;
    box->setChecked(checked);
    SettingControls = setting;
}

// ------------------------------------------------------------------------------- conversions

// The k-factor a side's multiplier gave, shown with its value kept beside its text (none is
// stored without a test uncertainty: the box then shows 0).
void GuardbandAnalysis::ShowKFactorFromMultiplier(GuardSide side) {
    AnalysisState& s = state();
    const bool upper = side == GuardSide::Upper;
    if (auto k = KFactorFromMultiplier(s, side, text(multiplierBox(side)))) {
        const double value =
            s.TestUncertainty == 0 ? 0.0 : (upper ? s.UpperKFactor : s.LowerKFactor);
        ShowFigure(txt_kFactor[upper ? 0 : 1], value, q(*k));
    }
}

void GuardbandAnalysis::UpdateUpperKFromMultiplier() {
    ShowKFactorFromMultiplier(GuardSide::Upper);
    if (!HasGuardSide(state(), GuardSide::Upper) || state().TestUncertainty == 0) {
        return;
    }
    if (SymmetryCheckBox->isChecked()) {
        CopyFigure(txt_kFactor[0], txt_kFactor[1]);
        UpdateLowerKFromMultiplier();
    }
}

void GuardbandAnalysis::UpdateLowerKFromMultiplier() {
    ShowKFactorFromMultiplier(GuardSide::Lower);
}

// A side's multiplier from the k-factor its box holds (the figure shown, or the number typed).
bool GuardbandAnalysis::ShowMultiplierFromK(GuardSide side) {
    AnalysisState& s = state();
    const bool upper = side == GuardSide::Upper;
    QLineEdit* kBox = txt_kFactor[upper ? 0 : 1];
    auto m = MultiplierFromKFactor(s, side, GetControlValue(kBox), text(kBox));
    if (!m) {
        return false;
    }
    ShowFigure(multiplierBox(side), upper ? s.UpperGuardbandMultiplier : s.LowerGuardbandMultiplier,
               q(*m));
    return true;
}

void GuardbandAnalysis::UpdateUpperMultiplierFromK() {
    AnalysisState& s = state();
    if (!ShowMultiplierFromK(GuardSide::Upper)) {
        return;
    }
    ShowUpperGuardbandLimit();
    if (SymmetryCheckBox->isChecked()) {
        CopyFigure(UpperMultiplierBox, LowerMultiplierBox);
        s.LowerGuardbandMultiplier = s.UpperGuardbandMultiplier;
        ShowLowerGuardbandLimit();
        // The lower multiplier leads its side: its k-factor box follows it.
        s.LowerKFactorEntered = false;
        UpdateLowerKFromMultiplier();
    }
    ShowGuardbandPanels();
}

void GuardbandAnalysis::UpdateLowerMultiplierFromK() {
    if (ShowMultiplierFromK(GuardSide::Lower)) {
        ShowLowerGuardbandLimit();
    }
}

void GuardbandAnalysis::ShowUpperGuardbandLimit() {
    if (auto t = GuardbandLimitTexts(state(), GuardSide::Upper, text(UpperMultiplierBox))) {
        guardbandTexts_[0] = *t;
        UpperGuardbandBox->setText(q(LimitsOptionButton->isChecked() ? t->limit : t->offset));
    }
}

void GuardbandAnalysis::ShowLowerGuardbandLimit() {
    if (auto t = GuardbandLimitTexts(state(), GuardSide::Lower, text(LowerMultiplierBox))) {
        guardbandTexts_[1] = *t;
        LowerGuardbandBox->setText(q(LimitsOptionButton->isChecked() ? t->limit : t->offset));
    }
}

void GuardbandAnalysis::ShowGuardbandPanels() {
    const bool limits = LimitsOptionButton->isChecked();
    UpperGuardbandBox->setText(q(limits ? guardbandTexts_[0].limit : guardbandTexts_[0].offset));
    LowerGuardbandBox->setText(q(limits ? guardbandTexts_[1].limit : guardbandTexts_[1].offset));
    EmptyStaleRisks();
}

void GuardbandAnalysis::CopyFigure(QLineEdit* from, QLineEdit* to) {
    ShowFigure(to, GetControlValue(from), from->text());
}

// The risks and the ratio shown belong to the guardbands they were computed (or loaded) for:
// once the multipliers differ, the computed figures go (a risk the user typed as a target
// stays).
void GuardbandAnalysis::EmptyStaleRisks() {
    const AnalysisState& s = state();
    if (!risksFor_ || (risksFor_->first == s.UpperGuardbandMultiplier &&
                       risksFor_->second == s.LowerGuardbandMultiplier)) {
        return;
    }
    risksFor_.reset();
    risksComputedHere_ = false;
    const bool typing = KeyTyped;
    for (QLineEdit* box : {FARiskBox, FRRiskBox}) {
        if (ShownFigure(box)) {
            box->clear();
        }
    }
    KeyTyped = typing;
    EqAccRatBox->clear();
    EqAccRat2Box->clear();
    EqRatioCurrent = false;
}

void GuardbandAnalysis::CheckMultipliers() {
    AnalysisState& s = state();
    s.OperationFailed = true;
    const int r = DisplayedResolution(GetControlValue(txt_DisplayedResolution));
    if (r != LastResolution) {
        LastResolution = r;
        s.OperationFailed = false;
        return;
    }
    const double upper = GetControlValue(UpperMultiplierBox);
    const double lower = GetControlValue(LowerMultiplierBox);
    if (s.ToleranceSingleUpper) {
        if (upper != LastUpperMultiplier) {
            LastUpperMultiplier = upper;
            s.OperationFailed = false;
        }
    } else if (s.ToleranceSingleLower) {
        if (lower != LastLowerMultiplier) {
            LastLowerMultiplier = lower;
            s.OperationFailed = false;
        }
    } else if (upper != LastUpperMultiplier || lower != LastLowerMultiplier) {
        LastUpperMultiplier = upper;
        LastLowerMultiplier = lower;
        s.OperationFailed = false;
    }
}

// ------------------------------------------------------------------------------- boxes

void GuardbandAnalysis::MultiplierLostFocus(GuardSide side) {
    if (!KeyTyped) {
        return;
    }
    AnalysisState& s = state();
    KeyTyped = false;
    EqRatioCurrent = false;
    const bool upper = side == GuardSide::Upper;
    QLineEdit* box = multiplierBox(side);
    // A typed multiplier shows the decimals typed (0.83, never 0.8300); the k-factor it gives is a
    // derived figure, shown as while the multiplier was typed: the multiplier's decimals, at
    // least four significant digits (decimals::Derived).
    ReformatControlText(box);
    const double m = GetControlValue(box);
    if (!upper) {
        UpdateLowerKFromMultiplier();
        return;
    }
    s.UpperKFactorEntered = false;
    s.UpperGuardbandMultiplier = m;
    const bool symmetric = SymmetryCheckBox->isChecked();
    const auto copyToLower = [&] {
        CopyFigure(UpperMultiplierBox, LowerMultiplierBox);
        s.LowerGuardbandMultiplier = s.UpperGuardbandMultiplier;
    };
    if (symmetric) {
        copyToLower();
    }
    ShowUpperGuardbandLimit();
    if (symmetric) {
        copyToLower();
        ShowLowerGuardbandLimit();
    }
    ShowGuardbandPanels();
    UpdateUpperKFromMultiplier();
    if (symmetric) {
        CopyFigure(txt_kFactor[0], txt_kFactor[1]);
    }
}

void GuardbandAnalysis::LowerMultiplierBox_Change() {
    if (!KeyTyped || !IsTypedNumber(LowerMultiplierBox)) {
        return; // a text that is no number yet stores nothing (its leave refuses it)
    }
    AnalysisState& s = state();
    KeyTyped = false;
    EqRatioCurrent = false;
    s.LowerKFactorEntered = false;
    s.LowerGuardbandMultiplier = GetControlValue(LowerMultiplierBox);
    ShowLowerGuardbandLimit();
    ShowGuardbandPanels();
    UpdateLowerKFromMultiplier();
    KeyTyped = true;
}

void GuardbandAnalysis::KFactorChange(GuardSide side) {
    const bool upper = side == GuardSide::Upper;
    QLineEdit* box = txt_kFactor[upper ? 0 : 1];
    if (!KeyTyped) {
        return;
    }
    AnalysisState& s = state();
    KeyTyped = false;
    if (!IsTypedNumber(box)) {
        return; // a text that is no number yet stores nothing (its leave refuses it)
    }
    const std::string typed = text(box);
    const double k = GetControlValue(box);
    bool invalid = false;
    CheckKFactor(s, k, upper ? "Upper" : "Lower", true, typed, invalid);
    if (!invalid && upper && s.SymmetricKFactors) {
        CheckKFactor(s, k, "Lower", true, typed, invalid);
    }
    if (invalid) {
        box->setText(KFactorFocusText);
        RestoreShownFigure(box);
        return;
    }
    const std::string mask = FormatMaskFromText(typed);
    if (upper) {
        s.UpperKFactor = k;
        s.UpperKFactorFormat = mask;
        s.UpperKFactorEntered = true;
        UpdateUpperMultiplierFromK();
        if (s.SymmetricKFactors) {
            s.LowerKFactor = k;
            s.LowerKFactorFormat = mask;
            s.LowerKFactorEntered = true;
            CopyFigure(box, txt_kFactor[1]);
            UpdateLowerMultiplierFromK();
        }
    } else {
        s.LowerKFactor = k;
        s.LowerKFactorFormat = mask;
        s.LowerKFactorEntered = true;
        UpdateLowerMultiplierFromK();
    }
    ShowGuardbandPanels();
    EqRatioCurrent = false;
}

void GuardbandAnalysis::KFactorLostFocus(GuardSide side) {
    QLineEdit* box = txt_kFactor[side == GuardSide::Upper ? 0 : 1];
    ReformatControlText(box); // the decimals typed (1.5, never 1.5000)
    if (side == GuardSide::Upper && state().SymmetricKFactors) {
        CopyFigure(box, txt_kFactor[1]);
    } else if (side == GuardSide::Upper && SymmetryCheckBox->isChecked() &&
               HasGuardSide(state(), GuardSide::Lower) && !txt_kFactor[1]->text().isEmpty()) {
        // The lower k-factor that follows the symmetric multiplier: derived from it, as it was
        // shown while the upper k-factor was typed.
        UpdateLowerKFromMultiplier();
    }
}

// ------------------------------------------------------------------------------- checks

void GuardbandAnalysis::SymmetryCheckBox_Click(bool checked) {
    if (SettingControls) {
        return;
    }
    AnalysisState& s = state();
    s.SymmetricGuardbandLimits = checked;
    EqRatioCurrent = false;
    if (!checked) {
        LowerMultiplierBox->setEnabled(true);
        txt_kFactor[1]->setEnabled(true);
        return;
    }
    s.SymmetricGuardbandMultipliers = false;
    CopyFigure(UpperMultiplierBox, LowerMultiplierBox);
    s.LowerGuardbandMultiplier = s.UpperGuardbandMultiplier;
    ShowLowerGuardbandLimit();
    ShowGuardbandPanels();
    s.LowerKFactorEntered = false;
    LowerMultiplierBox->setEnabled(false);
    txt_kFactor[1]->setEnabled(false);
    s.SymmetricKFactors = false;
    setChecked(chk_SymmetricK, false);
    UpdateLowerKFromMultiplier();
}

void GuardbandAnalysis::chk_SymmetricK_Click(bool checked) {
    if (SettingControls) {
        return;
    }
    AnalysisState& s = state();
    EqRatioCurrent = false;
    if (!checked) {
        s.SymmetricKFactors = false;
        txt_kFactor[1]->setEnabled(true);
        LowerMultiplierBox->setEnabled(true);
        return;
    }
    const double k = GetControlValue(txt_kFactor[0]);
    bool invalid = false;
    CheckKFactor(s, k, "Lower", true, text(txt_kFactor[0]), invalid);
    if (invalid) {
        setChecked(chk_SymmetricK, false);
        return;
    }
    CopyFigure(txt_kFactor[0], txt_kFactor[1]);
    s.SymmetricKFactors = true;
    s.SymmetricGuardbandLimits = false;
    setChecked(SymmetryCheckBox, false);
    s.LowerKFactor = k;
    s.LowerKFactorFormat = FormatMaskFromText(text(txt_kFactor[0]));
    s.LowerKFactorEntered = true;
    UpdateLowerMultiplierFromK();
    txt_kFactor[1]->setEnabled(false);
    LowerMultiplierBox->setEnabled(false);
    UpdateUpperMultiplierFromK();
    ShowGuardbandPanels();
}

void GuardbandAnalysis::LimitsOptionButton_Click(bool value) {
    if (SettingControls) {
        return;
    }
    state().GuardbandLimitsOption = value;
    if (!value) {
        return;
    }
    UpperTolLimitBox->setText(q(UpperTolLimitText));
    LowerTolLimitBox->setText(q(LowerTolLimitText));
    ShowUpperGuardbandLimit();
    ShowLowerGuardbandLimit();
    LowerLimitLabel->setText(QStringLiteral("Lower Limit:"));
    UpperLimitLabel->setText(QStringLiteral("Upper Limit:"));
    LowerGuardbandLabel->setText(QStringLiteral("Lower Guardband Limit:"));
    UpperGuardbandLabel->setText(QStringLiteral("Upper Guardband Limit:"));
}

void GuardbandAnalysis::OffsetsOptionButton_Click(bool value) {
    if (SettingControls || !value) {
        return;
    }
    UpperTolLimitBox->setText(q(UpperTolOffsetText));
    LowerTolLimitBox->setText(q(LowerTolOffsetText));
    ShowUpperGuardbandLimit();
    ShowLowerGuardbandLimit();
    LowerLimitLabel->setText(QStringLiteral("Lower Tolerance:"));
    UpperLimitLabel->setText(QStringLiteral("Upper Tolerance:"));
    LowerGuardbandLabel->setText(QStringLiteral("Lower Guardband:"));
    UpperGuardbandLabel->setText(QStringLiteral("Upper Guardband:"));
}

void GuardbandAnalysis::IncludeEqAccRatBox_Click(bool checked) {
    if (SettingControls) {
        return;
    }
    if (checked) {
        EqRatioCurrent = false;
    } else {
        EqAccRatBox->clear();
        EqAccRat2Box->clear();
    }
}

void GuardbandAnalysis::RiskBoxChange(QLineEdit* box) {
    if (!KeyTyped) {
        return;
    }
    KeyTyped = false;
    if (!IsTypedNumber(box)) {
        return;
    }
    if (GetControlValue(box) >= 100) {
        (box == FARiskBox ? FARiskUnitsBox : FRRiskUnitsBox)->setText(QStringLiteral("ppm"));
    }
}

} // namespace vx
