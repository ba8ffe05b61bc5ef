// The % in-tolerance worksheet's entries, Compute, the guardband worksheet button, OK, Cancel
// and the close box.
#include "worksheets/ui/ObservedPctWorksheet.h"

#include "engine/ChangeDetection.h"
#include "engine/UiService.h"
#include "engine/ValidateAndPrepare.h"
#include "frame/plain/FigureDecimals.h"
#include "frame/plain/HelpContexts.h"
#include "frame/plain/NumberFormat.h"
#include "frame/plain/NumberText.h"
#include "frame/ui/FocusedEdit.h"
#include "frame/ui/NumberControls.h"
#include "frame/ui/WindowInstance.h"
#include "mainwindow/ui/VeltraxEntryHelpers.h"
#include "worksheets/ui/WorksheetControls.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace vx {

using entry::q;
using entry::text;

namespace {

// The main window's ratio panels as they stand: a computation or a statistics entry here
// validates and prepares the analysis for the worksheet's values, which writes the ratios of
// those values there; they are put back when it ends, so that a worksheet figure reaches the main
// window only through OK.
class KeepMainWindowRatios {
public:
    KeepMainWindowRatios() : ur_(ui().caption(kUR)), tur_(ui().caption(kTUR)) {}
    ~KeepMainWindowRatios() {
        ui().setCaption(kUR, ur_);
        ui().setCaption(kTUR, tur_);
    }
    KeepMainWindowRatios(const KeepMainWindowRatios&) = delete;
    KeepMainWindowRatios& operator=(const KeepMainWindowRatios&) = delete;

private:
    static constexpr const char* kUR = "pnl_UncRatio";
    static constexpr const char* kTUR = "pnlTUR";
    std::string ur_;
    std::string tur_;
};

} // namespace

void ObservedPctWorksheet::connectHandlers() {
    entries_.setValueBoxes({TruePctBox, ObservedPctBox, StatsData[0], StatsData[1]});
    for (QLineEdit* box : {TruePctBox, ObservedPctBox, StatsData[0], StatsData[1], ObsID[0],
                           ObsID[1], ObsID[2], ObsID[3]}) {
        box->installEventFilter(this);
    }
    for (int i = 0; i < 2; ++i) {
        connect(ObservingUnitOption[i], &QRadioButton::clicked, this,
                [this, i] { ObservingUnitOption_Click(i); });
        connect(opt_Limits[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) {
                opt_Limits_Click(i);
            }
        });
        connect(StatsData[i], &QLineEdit::textEdited, this, [this] { StatsKeyTyped = true; });
        connect(StatsData[i], &QLineEdit::textChanged, this, [this] { StatsDataChange(); });
    }
    // An edit of a % box is its changed text, by a key or an edit command (Undo, Cut, Paste or
    // Delete of the box's own menu); so in the statistics boxes above, before their change
    // handler. A key that changes no text is no edit.
    connect(TruePctBox, &QLineEdit::textEdited, this, [this] { PctBoxKey(false); });
    connect(ObservedPctBox, &QLineEdit::textEdited, this, [this] { PctBoxKey(true); });
    for (int i = 0; i < 3; ++i) {
        connect(opt_UseGuardbands[i], &QRadioButton::toggled, this,
                [this, i](bool on) { opt_UseGuardbands_Click(i, on); });
    }
    // The commands run through the one gate, which first ends the focused box's edit.
    ConnectCommand(CmdCompute, this, [this] { CmdCompute_Click(); });
    ConnectCommand(cmd_Update, this, [this] { cmd_Update_Click(); });
}

QString ObservedPctWorksheet::actionText() const {
    return CmdCompute->toolTip();
}

bool ObservedPctWorksheet::eventFilter(QObject* watched, QEvent* event) {
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!box || unloading()) {
        return QDialog::eventFilter(watched, event);
    }
    const int obsIndex = int(std::find(ObsID.begin(), ObsID.end(), box) - ObsID.begin());
    if (event->type() == QEvent::FocusIn &&
        entries_.focusIn(box, static_cast<QFocusEvent*>(event)->reason())) {
        entry::selectAllText(box);
        if (box == ObservedPctBox) {
            FocusObservedPct = GetControlValue(box);
            FocusObservedFormat = state().ObservedPctFormat;
            FocusBoxName = "MTEObsPctBox";
        } else if (box == StatsData[0] || box == StatsData[1]) {
            const bool limit = box == StatsData[0];
            (limit ? FocusMTELimit : FocusMTEPctInTol) = GetControlValue(box);
            FocusBoxName = limit ? "MTELimBox" : "MTEPctBox";
        }
    } else if (event->type() == QEvent::FocusOut) {
        entries_.leave(box, static_cast<QFocusEvent*>(event)->reason(), [&] {
            // Typed identification is kept in the box only under "Other".
            if (obsIndex < 4 && state().ObservingUnitOption == 0 && !EnterNewObsID) {
                box->clear();
            }
        });
    } else if (event->type() == QEvent::KeyPress) {
        // A key marks no edit: its changed text does (textEdited above).
        if (entry::isAltChord(static_cast<QKeyEvent*>(event))) {
            return true; // no menu took it: it is no character for the box either
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ObservedPctWorksheet::KeepEntry(QLineEdit*) {
    const AnalysisState& s = state();
    EntryKept& k = entryKept_;
    k.actionText = CmdCompute->toolTip();
    k.observedBoxEdited = ObservedBoxEdited;
    k.noChange = NoChange;
    k.obsPctFromMain = s.ObsPctFromMain;
    k.dataChanged = s.DataChanged;
    k.analysisScope = s.AnalysisScope;
    k.obsToleranceOffset = s.ObsToleranceOffset;
    k.obsAOPInTol = s.ObsAOPInTol;
    k.mteTotalErrorLimit = s.MTETotalErrorLimit;
    k.mtePctInTol = s.MTEPctInTol;
    k.statsStored = false;
}

void ObservedPctWorksheet::PutBackEntry(QLineEdit* box, const QString& text) {
    StatsKeyTyped = false; // putting the kept text back stores nothing
    box->setText(text);
    AnalysisState& s = state();
    EntryKept& k = entryKept_;
    CmdCompute->setToolTip(k.actionText);
    ObservedBoxEdited = k.observedBoxEdited;
    NoChange = k.noChange;
    s.ObsPctFromMain = k.obsPctFromMain;
    s.DataChanged = k.dataChanged;
    s.ObsToleranceOffset = k.obsToleranceOffset;
    s.ObsAOPInTol = k.obsAOPInTol;
    s.MTETotalErrorLimit = k.mteTotalErrorLimit;
    s.MTEPctInTol = k.mtePctInTol;
    if (k.statsStored) {
        // The statistics of the observing parameter follow its values again.
        const KeepMainWindowRatios ratios;
        s.AnalysisScope = "MTE";
        s.InputsChanged = true;
        ValidateAndPrepare(s);
        k.statsStored = false;
    }
    s.AnalysisScope = k.analysisScope;
}

bool ObservedPctWorksheet::FocusedEntryRefused() {
    return entries_.focusedRefused(focusWidget());
}

void ObservedPctWorksheet::PctBoxKey(bool observed) {
    AnalysisState& s = state();
    ObservedBoxEdited = observed;
    NoChange = false;
    s.AnalysisScope = "SU";
    s.ObsPctFromMain = false;
    s.DataChanged = true;
    const bool equalize = opt_UseGuardbands[2]->isChecked();
    CmdCompute->setToolTip(equalize   ? QStringLiteral("Compute Guardbands")
                           : observed ? QStringLiteral("Compute True %")
                                      : QStringLiteral("Compute Observed %"));
}

void ObservedPctWorksheet::StatsDataChange() {
    if (!StatsKeyTyped || !IsTypedNumber(StatsData[0]) || !IsTypedNumber(StatsData[1])) {
        return; // a text that is no number yet stores nothing (its leave refuses it)
    }
    AnalysisState& s = state();
    const KeepMainWindowRatios ratios;
    StatsKeyTyped = false;
    entryKept_.statsStored = true;
    prepared_ = true;
    NoChange = false;
    s.AnalysisScope = "MTE";
    if (s.MTEOffsetScale == 0) {
        s.MTEOffsetScale = 1;
    }
    s.ObsToleranceOffset = GetControlValue(StatsData[0]) / s.MTEOffsetScale;
    s.ObsAOPInTol = GetControlValue(StatsData[1]) / 100;
    s.MTETotalErrorLimit = s.ObsToleranceOffset;
    s.MTEPctInTol = 100 * s.ObsAOPInTol;
    s.InputsChanged = true;
    ValidateAndPrepare(s);
}

void ObservedPctWorksheet::opt_UseGuardbands_Click(int index, bool value) {
    if (index == 0) {
        state().IgnoreGuardbandsOption = value;
    }
    if (!value || Loading) {
        return;
    }
    if (index == 0) {
        NoChange = false;
    } else {
        InputsEdited();
    }
}

void ObservedPctWorksheet::InputsEdited() {
    NoChange = false;
    CmdCompute->setToolTip(opt_UseGuardbands[2]->isChecked() ? QStringLiteral("Compute Guardbands")
                           : ObservedBoxEdited               ? QStringLiteral("Compute True %")
                                               : QStringLiteral("Compute Observed %"));
}

// ------------------------------------------------------------------------------- compute

ObservedGuardbands ObservedPctWorksheet::GuardbandOption() const {
    return opt_UseGuardbands[2]->isChecked()   ? ObservedGuardbands::EqualizeObsToTrue
           : opt_UseGuardbands[1]->isChecked() ? ObservedGuardbands::Use
                                               : ObservedGuardbands::Ignore;
}

ObservingValues ObservedPctWorksheet::Observing() const {
    return {GetControlValue(StatsData[0]), GetControlValue(StatsData[1])};
}

// An entry the Compute needs that holds no figure above 0, said with where it is (true when
// one is missing): the other observing parameter's two statistics (no observed % belongs to it
// then: the box is emptied), and the % the computation starts from when neither % box holds one
// (the observed % when it was edited last and the guardbands are not being equalized, else the
// true %). The current MTE's statistics are the main window's, which checks them.
bool ObservedPctWorksheet::EntryMissing() {
    if (ObservingUnitOption[1]->isChecked()) {
        const int empty = !(GetControlValue(StatsData[0]) > 0)   ? 0
                          : !(GetControlValue(StatsData[1]) > 0) ? 1
                                                                 : -1;
        if (empty >= 0) {
            ShowObserved(false);
            MissingData(empty == 0 ? "Please input a ± Limit under Observing Parameter Statistics."
                                   : "Please input an Error Confidence Level under Observing "
                                     "Parameter Statistics.",
                        StatsData[empty]);
            return true;
        }
    }
    const bool equalize = GuardbandOption() == ObservedGuardbands::EqualizeObsToTrue;
    if (GetControlValue(TruePctBox) > 0 || (!equalize && GetControlValue(ObservedPctBox) > 0)) {
        return false;
    }
    if (!equalize && ObservedBoxEdited) {
        MissingData("Please input an Observed % In-Tolerance.", ObservedPctBox);
    } else {
        MissingData("Please input a True % In-Tolerance.", TruePctBox);
    }
    return true;
}

void ObservedPctWorksheet::CmdCompute_Click() {
    AnalysisState& s = state();
    if (NoChange && observedCurrent_) {
        MsgBox("No changes have been made.", msg::Information, "No Change");
        CmdCompute->setToolTip(QString());
        return;
    }
    if (EntryMissing()) {
        return;
    }
    if (s.SUDistribution.empty()) {
        s.OperationFailed = false;
        s.InputsChanged = true;
        s.AnalysisScope = "Both";
        ValidateAndPrepare(s);
        if (s.OperationFailed) {
            return;
        }
    }
    s.IgnoreGuardbandsOption = opt_UseGuardbands[0]->isChecked();
    prepared_ = true;
    const KeepMainWindowRatios ratios;
    ui().setBusy(true);
    observedCurrent_ = false;
    if (GuardbandOption() == ObservedGuardbands::EqualizeObsToTrue) {
        ComputeFromTruePct();
    } else if (!ObservedBoxEdited || NoChange) {
        // (Nothing edited, but the box shows no observed % of the true %: it is computed.)
        const double t = GetControlValue(TruePctBox);
        t > 0 && t <= 100 ? ComputeFromTruePct() : ComputeTruePct();
    } else {
        const double o = GetControlValue(ObservedPctBox);
        o > 0 && o < 100 ? ComputeTruePct() : ComputeFromTruePct();
    }
    // No pass of the event loop here: a key queued meanwhile is an edit after this Compute.
    ui().setBusy(false);
    NoChange = true;
    CmdCompute->setToolTip(QString());
}

void ObservedPctWorksheet::StoreTruePct() {
    AnalysisState& s = state();
    s.SUPctInTol = GetControlValue(TruePctBox);
    if (!ShownFigure(TruePctBox)) {
        s.SUPctInTolFormat = FormatMaskFromText(text(TruePctBox)); // as typed
    }
}

void ObservedPctWorksheet::ComputeFromTruePct() {
    AnalysisState& s = state();
    const double t = GetControlValue(TruePctBox);
    if (!(t > 0)) {
        ShowObserved(false); // no observed % belongs to it
        return;
    }
    StoreTruePct();
    bool solved = false;
    observedBasis_.reset();
    const std::optional<double> o =
        ComputeObservedPct(s, t / 100, GuardbandOption(), Observing(), solved);
    s.ObservedPctInTol = o ? 100 * *o : 0;
    s.SUPctInTol = t;
    if (solved) {
        GuardbandsSolved = true;
        ShowGuardbandTexts();
    }
    s.ObservedPctFormat = ObservedPctFormatFor(text(TruePctBox));
    ShowObserved(o.has_value());
    if (o) {
        ObservedComputedForShown();
    }
}

void ObservedPctWorksheet::ShowObserved(bool belongs) {
    const AnalysisState& s = state();
    observedCurrent_ = belongs;
    if (belongs) {
        ShowFormattedFigure(ObservedPctBox, s.ObservedPctInTol, s.ObservedPctFormat);
    } else {
        ObservedPctBox->clear();
    }
}

void ObservedPctWorksheet::ComputeTruePct() {
    AnalysisState& s = state();
    const std::string observedText = text(ObservedPctBox);
    const double observed = GetControlValue(ObservedPctBox);
    if (!(observed > 0)) {
        return;
    }
    const double oldTrue = GetControlValue(TruePctBox);
    observedBasis_.reset(); // the held observed % is the typed one
    s.ObservedPctInTol = observed;
    s.ObservedPctFormat = FormatMaskFromText(observedText);
    const TruePctResult r = IterateTruePct(
        observed / 100, TruePctTolerance(observedText), s.FalseAcceptConvention,
        ObservedRiskStep(s, GuardbandOption(), s.ObservingUnitOption == 1, Observing()));
    s.SUPctInTol = oldTrue;
    switch (r.outcome) {
    case TruePctOutcome::Converged:
        s.SUPctInTol = 100 * r.p;
        observedCurrent_ = true; // the true % of the observed % shown
        break;
    case TruePctOutcome::Infeasible:
        PutBackAfterInfeasible();
        break;
    case TruePctOutcome::NoConvergence:
        MsgBox("Could not compute the true % in-tolerance.", msg::OkOnly, "Compute Failed");
        break;
    case TruePctOutcome::StepFailed:
        break;
    }
    s.InputsChanged = true; // the SU statistics belong to the last estimate
    // A solved figure: the digits its solution holds, in percent.
    s.SUPctInTolFormat =
        DecimalFormatMask(decimals::Shifted(decimals::Solved(TruePctTolerance(observedText)), 2));
    ShowFormattedFigure(TruePctBox, s.SUPctInTol, s.SUPctInTolFormat);
    if (r.outcome == TruePctOutcome::Converged) {
        ObservedComputedForShown(); // the pair shown: the typed observed % and its true %
    }
}

ObservedPctWorksheet::ObservedBasis ObservedPctWorksheet::BasisNow(double truePct) const {
    const AnalysisState& s = state();
    return {truePct, Observing(), s.UpperGuardbandMultiplier, s.LowerGuardbandMultiplier};
}

void ObservedPctWorksheet::ObservedComputedForShown() {
    observedBasis_ = BasisNow(GetControlValue(TruePctBox));
}

void ObservedPctWorksheet::CommitObservedPct() {
    AnalysisState& s = state();
    if (observedBasis_ == BasisNow(s.SUPctInTol)) {
        return;
    }
    // A true % typed and committed without Compute, or inputs changed since: the observed % of
    // the analysis as it is committed, as the next load or the data summary computes it.
    const bool silent = s.SilentValidation;
    s.SilentValidation = true;
    RefreshObservedPct(s, ui().controlValue("chk_IncludeGuardbands") != 0, Observing());
    s.SilentValidation = silent;
}

void ObservedPctWorksheet::PutBackAfterInfeasible() {
    AnalysisState& s = state();
    const char* kNotObservable = "Can't observe the indicated % in-tolerance.";
    if (FocusBoxName == "MTELimBox") {
        MsgBox(kNotObservable, msg::OkOnly, "Unrealistic measuring parameter limits.");
        StatsKeyTyped = false;
        if (FocusMTELimit > 0) {
            ShowFigure(StatsData[0], FocusMTELimit, q(GeneralNumberText(FocusMTELimit)));
        } else {
            StatsData[0]->clear();
        }
        s.ObsToleranceOffset = FocusMTELimit / (s.MTEOffsetScale == 0 ? 1 : s.MTEOffsetScale);
    } else if (FocusBoxName == "MTEPctBox") {
        MsgBox(kNotObservable, msg::OkOnly, "Unrealistic measuring parameter % in-tolerance.");
        StatsKeyTyped = false;
        if (FocusMTEPctInTol > 0) {
            ShowFigure(StatsData[1], FocusMTEPctInTol, q(GeneralNumberText(FocusMTEPctInTol)));
        } else {
            StatsData[1]->clear();
        }
        s.MTEPctInTol = FocusMTEPctInTol;
        s.ObsAOPInTol = FocusMTEPctInTol / 100;
    } else {
        MsgBox("Observed % in-tolerance not feasible.", msg::OkOnly,
               "Unrealistic observed % in-tolerance.");
        s.ObservedPctInTol = FocusObservedPct;
        s.ObservedPctFormat = FocusObservedFormat;
        ShowFormattedFigure(ObservedPctBox, s.ObservedPctInTol, s.ObservedPctFormat);
    }
}

void ObservedPctWorksheet::cmd_Update_Click() {
    const AnalysisState& s = state();
    const double upper = s.UpperGuardbandMultiplier;
    const double lower = s.LowerGuardbandMultiplier;
    ui().showWindowModal("GuardbandAnalysis");
    if (!opt_UseGuardbands[0]->isChecked() &&
        (s.UpperGuardbandMultiplier != upper || s.LowerGuardbandMultiplier != lower)) {
        InputsEdited(); // the observed % shown was computed with the earlier guardbands
    }
}

// ------------------------------------------------------------------------------- OK, Cancel

bool ObservedPctWorksheet::AnalysisValuesChanged() const {
    const AnalysisState& s = state();
    const AnalysisState& k = snapshot_;
    return s.ObsManufacturer != k.ObsManufacturer || s.ObsModelNumber != k.ObsModelNumber ||
           s.ObsDescription != k.ObsDescription || s.ObsParameterName != k.ObsParameterName ||
           s.ObsToleranceOffset != k.ObsToleranceOffset ||
           s.ObservingUnitOption != k.ObservingUnitOption || s.ObsAOPInTol != k.ObsAOPInTol ||
           s.SUPctInTol != k.SUPctInTol || s.SUPctInTolFormat != k.SUPctInTolFormat ||
           s.MTEPctInTol != k.MTEPctInTol || s.MTEPctInTolFormat != k.MTEPctInTolFormat ||
           s.ObservedPctInTol != k.ObservedPctInTol || s.ObservedPctFormat != k.ObservedPctFormat ||
           s.ObsPctValue2 != k.ObsPctValue2 || s.ObsPctFormat2 != k.ObsPctFormat2 ||
           s.MTETotalErrorLimit != LoadMTETotalErrorLimit || s.MTEPctInTol != LoadMTEPctInTol ||
           s.SUPctInTol != LoadSUPctInTol || s.FalseAcceptRisk != k.FalseAcceptRisk ||
           s.FalseAcceptUnits != k.FalseAcceptUnits || s.FalseRejectRisk != k.FalseRejectRisk ||
           s.FalseRejectUnits != k.FalseRejectUnits;
}

void ObservedPctWorksheet::RestoreAnalysisValues() {
    AnalysisState& s = state();
    const AnalysisState& k = opening_;
    s.ObsManufacturer = k.ObsManufacturer;
    s.ObsModelNumber = k.ObsModelNumber;
    s.ObsDescription = k.ObsDescription;
    s.ObsParameterName = k.ObsParameterName;
    s.ObsToleranceOffset = k.ObsToleranceOffset;
    s.ObservingUnitOption = k.ObservingUnitOption;
    s.ObsOffsetUnits = k.ObsOffsetUnits;
    s.ObsAOPInTol = k.ObsAOPInTol;
    s.SUPctInTolFormat = k.SUPctInTolFormat;
    s.MTEPctInTolFormat = k.MTEPctInTolFormat;
    s.ObservedPctInTol = HeldObservedPct;
    s.ObservedPctFormat = HeldObservedFormat;
    s.ObsPctValue2 = k.ObsPctValue2;
    s.ObsPctFormat2 = k.ObsPctFormat2;
    s.DataChanged = k.DataChanged;
    s.FalseAcceptRisk = k.FalseAcceptRisk;
    s.FalseAcceptUnits = k.FalseAcceptUnits;
    s.FalseRejectRisk = k.FalseRejectRisk;
    s.FalseRejectUnits = k.FalseRejectUnits;
    s.UpperGuardbandMultiplier = k.UpperGuardbandMultiplier;
    s.UpperGuardbandFormat = k.UpperGuardbandFormat;
    s.LowerGuardbandMultiplier = k.LowerGuardbandMultiplier;
    s.LowerGuardbandFormat = k.LowerGuardbandFormat;
    s.SymmetricGuardbandLimits = k.SymmetricGuardbandLimits;
    s.WorksheetFalseAcceptRisk = k.WorksheetFalseAcceptRisk;
    s.WorksheetFalseRejectRisk = k.WorksheetFalseRejectRisk;
    s.GuardbandLimitsOption = k.GuardbandLimitsOption;
    s.MTETotalErrorLimit = LoadMTETotalErrorLimit;
    s.MTEPctInTol = LoadMTEPctInTol;
    s.SUPctInTol = LoadSUPctInTol;
}

// Run under the command gate (the menu items through ConnectCommand, the close box through
// CommandMayRun): OK finds the focused box's edit ended; Cancel takes nothing typed, and goes on
// with a refused box put back.
void ObservedPctWorksheet::mnu_Exit_Click(int index) {
    if (index != 0) {
        FocusedEntryRefused();
    }
    AnalysisState& s = state();
    s.IgnoreGuardbandsOption = false;
    s.MTETotalErrorLimit = LoadMTETotalErrorLimit;
    s.MTEPctInTol = LoadMTEPctInTol;
    const bool changed = AnalysisValuesChanged();
    if (GetControlValue(TruePctBox) != LoadSUPctInTol) {
        s.ObsPctFromMain = false;
    }
    if (index == 0) {
        if (changed) {
            s.DataChanged = true;
        }
        OkCommand();
        return;
    }
    if (changed) {
        const Retain retain = AskRetainChanges("Change Made");
        if (retain == Retain::Keep) {
            s.DataChanged = true;
            OkCommand();
            return;
        }
        if (retain == Retain::StayOpen) {
            return;
        }
    }
    RestoreAnalysisValues();
    if (prepared_) {
        // The statistics follow the values put back (the main window's ratios show them): the
        // one quiet derivation, with its one failure rule.
        RederiveStatisticsQuietly(s);
        s.InputsChanged = snapshot_.InputsChanged;
        s.AnalysisScope = snapshot_.AnalysisScope;
    }
    s.OperationFailed = false;
    // Everything the worksheet did is undone: the main window has nothing to recompute.
    s.ObsPctFromMain = true;
    s.WorksheetActive = false;
    ui().setBusy(false);
    Unload();
}

void ObservedPctWorksheet::OkCommand() {
    AnalysisState& s = state();
    StoreTruePct(); // a true % typed and not computed is kept with its decimals too
    if (EnterNewObsID) {
        std::string* ids[] = {&s.ObsManufacturer, &s.ObsModelNumber, &s.ObsDescription,
                              &s.ObsParameterName};
        for (int i = 0; i < 4; ++i) {
            std::string t = text(ObsID[i]);
            t.erase(0, t.find_first_not_of(' ') == std::string::npos ? t.size()
                                                                     : t.find_first_not_of(' '));
            *ids[i] = t;
        }
    }
    if (s.MTEOffsetScale == 0) {
        s.MTEOffsetScale = 1;
    }
    s.ObsToleranceOffset = GetControlValue(StatsData[0]) / s.MTEOffsetScale;
    s.ObsAOPInTol = GetControlValue(StatsData[1]) / 100;
    CommitObservedPct();
    if (!s.ObsPctFromMain) {
        // The analysis's risks for the committed true % with the MTE of the opening.
        s.AnalysisScope = "Both";
        s.InputsChanged = true;
        ComputeObservedRisks(s);
    } else if (prepared_) {
        // Nothing committed changes the analysis, but the worksheet's computations prepared it
        // for their own values: its statistics (and the main window's ratios) follow it again,
        // by the one quiet derivation.
        RederiveStatisticsQuietly(s);
        s.InputsChanged = snapshot_.InputsChanged;
        s.AnalysisScope = snapshot_.AnalysisScope;
    }
    s.OperationFailed = false;
    s.WorksheetActive = false;
    if (GuardbandsSolved) {
        s.GuardbandResultsStale = false;
    }
    ui().setBusy(false);
    Unload();
}

void ObservedPctWorksheet::Unload() {
    closedByCommand_ = true;
    ReleaseWindowInstance(this);
    UnloadSelf();
}

void ObservedPctWorksheet::mnu_Help_Click() {
    ShowWindowHelp("ObservedPctWorksheet");
}

} // namespace vx
