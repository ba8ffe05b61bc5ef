// The units lists of the tolerance offset worksheet and the measuring parameter's boxes: the
// mode, SU and MTE units (a unit the user chooses is processed at once, a position set from
// code when its list is left; each new position once), the "ppm" rules, the MTE given by
// tolerances or by an uncertainty, and the fixed, % and total boxes of the MTE row.
#include "offsets/ui/OffsetCalc.h"

#include "engine/UiService.h"
#include "frame/plain/NumberText.h"
#include "frame/ui/EntryFilter.h"
#include "frame/ui/NumberControls.h"
#include "mainwindow/ui/VeltraxEntryHelpers.h"
#include "offsets/plain/MTEUncertaintyMode.h"
#include "units/plain/UnitsConversion.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <cmath>

namespace vx {

using entry::text;

namespace {

bool isPpm(const QComboBox* list) {
    return list->currentText() == QStringLiteral("ppm");
}

} // namespace

// ------------------------------------------------------------------------------ wiring

void OffsetCalc::connectUnitsHandlers() {
    struct List {
        QComboBox* box;
        int* oldIndex;
        void (OffsetCalc::*change)();
    };
    const List lists[] = {
        {ModeUnitsBox, &ModeUnitsBoxOldIndex, &OffsetCalc::ModeUnitsBox_Event9},
        {SUOffsetUnitsBox, &SUOffsetUnitsBoxOldIndex, &OffsetCalc::SUOffsetUnitsBox_Event9},
        {MTEOffsetUnitsBox, &MTEOffsetUnitsBoxOldIndex, &OffsetCalc::MTEOffsetUnitsBox_Event9}};
    for (const List& l : lists) {
        entries_->SetEntryHandlers(l.box, {[this, l] { *l.oldIndex = l.box->currentIndex(); },
                                           [this, l] { UnitsListExit(l.box, *l.oldIndex); },
                                           {}});
        connect(l.box, &QComboBox::currentIndexChanged, this, [this, l] { (this->*l.change)(); });
        // A unit the user chooses (from the drop-down, by key or wheel) is processed at once, so
        // every box shows the new units while the list still has the focus, and a command
        // given next (OK) finds nothing left to process.
        connect(l.box, &QComboBox::activated, this,
                [this, l] { UnitsListExit(l.box, *l.oldIndex); });
    }

    // The MTE row: Enter runs the leave processing in place; an edit (a changed text, by a key
    // or an edit command) marks it.
    struct Box {
        QLineEdit* box;
        void (OffsetCalc::*leave)();
    };
    const Box boxes[] = {{MTEFixedBox, &OffsetCalc::MTEFixedBox_LostFocus},
                         {MTEPctBox, &OffsetCalc::MTEPctBox_LostFocus},
                         {MTEOffsetBox, &OffsetCalc::MTEOffsetBox_LostFocus}};
    for (const Box& b : boxes) {
        const auto leave = strictLeave(b.box, [this, b] { (this->*b.leave)(); });
        // A coverage factor typed in uncertainty mode is the one entered.
        const auto edited = [this, b] {
            EntryEdited = true;
            if (b.box == MTEPctBox && opt_MTETolerance[1]->isChecked()) {
                state().MTECoverageFactorEntered = true;
            }
        };
        auto key = entry::valueBoxKey(leave);
        if (b.box == MTEOffsetBox) {
            // An expanded uncertainty is never negative (in tolerance mode the box is
            // read-only).
            key = [key](QKeyEvent* e) { return key(e) || e->text() == QStringLiteral("-"); };
        }
        entries_->SetEntryHandlers(
            b.box, {keepFocusText(b.box, [box = b.box] { entry::selectAllText(box); }), leave, key,
                    edited});
    }
}

// A list on another position than it had on entry, or when it was last processed, processes
// the new unit once: when the user chooses it, or when the list is left.
void OffsetCalc::UnitsListExit(QComboBox* list, int& oldIndex) {
    if (list->currentIndex() == oldIndex) {
        return;
    }
    EntryEdited = true;
    if (list == ModeUnitsBox) {
        ModeUnitsBox_Event9();
    } else if (list == SUOffsetUnitsBox) {
        SUOffsetUnitsBox_Event9();
    } else {
        MTEOffsetUnitsBox_Event9();
    }
    oldIndex = list->currentIndex();
}

// The scales of the three lists as shown (MeasurementArea as stored).
void OffsetCalc::ConvertOffsetUnits() {
    const offsets::UnitsView v = unitsView();
    ComputeOffsetScales(state(), v.mode, v.su, v.mte);
}

std::string OffsetCalc::mteDisplayUnits() const {
    return (ModeUnitsButton->isChecked() ? ModeUnitsBox : MTEOffsetUnitsBox)
        ->currentText()
        .toStdString();
}

// The box's number with the decimals it was typed with, a blank and the MTE display units;
// the number is not converted (a figure the box shows stays that figure).
void OffsetCalc::relabelMTEBox(QLineEdit* box) {
    const offsets::ShownNumber shown = shownNumber(box);
    showFigure(box, shown.value,
               FormatNumber(shown.value, FormatMaskFromText(shown.text)) + " " + mteDisplayUnits());
}

// The uncertainty boxes after a units change: the numbers stay and are read in the units now
// shown, with the display exponent of those units (OK adds it to the typed decimals).
void OffsetCalc::relabelUncertaintyBoxes() {
    MTEOffsetDisplayExponent = offsets::UncertaintyDisplayExponent(state(), unitsView());
    relabelMTEBox(txt_MTEBiasUncertainty);
    relabelMTEBox(MTEOffsetBox);
}

// "ppm" of a zero mode while the mode units are not "ppm": refused, the list back on the mode
// units. Returns whether it refused.
bool OffsetCalc::RelativeUnitRefused(QComboBox* list) {
    const AnalysisState& s = state();
    if (!isPpm(list) || s.SUMode != 0 || isPpm(ModeUnitsBox)) {
        return false;
    }
    MsgBox(JoinLines({list == SUOffsetUnitsBox
                          ? "Subject Parameter units cannot be \"ppm\" when the Mode"
                          : "MTE units cannot be \"ppm\" when the Mode.",
                      "is zero.  Please select another unit."}),
           msg::OkOnly, "Undefined Relative Unit");
    list->setCurrentIndex(ModeUnitsBox->currentIndex());
    ui().setBusy(false);
    return true;
}

// The multiplier of a "ppm" offset unit: the mode over a million (with its sign), 1 for a zero
// mode in "ppm" mode units.
void OffsetCalc::StorePpmMultiplier(const QComboBox* list) {
    AnalysisState& s = state();
    if (!isPpm(list)) {
        return;
    }
    s.UnitMultipliers.set(list->currentIndex(), s.SUMode == 0 ? 1.0 : s.SUMode / 1000000.0);
}

// ------------------------------------------------------------------------------ change processing

void OffsetCalc::ModeUnitsBox_Event9() {
    AnalysisState& s = state();
    if (UnitListsReloading || !EntryEdited) {
        return;
    }
    EntryEdited = false;
    s.DataChanged = true;
    const bool modePpm = isPpm(ModeUnitsBox);
    for (QComboBox* list : {SUOffsetUnitsBox, MTEOffsetUnitsBox}) {
        if (modePpm) {
            list->setCurrentIndex(ModeUnitsBox->currentIndex());
        }
        list->setEnabled(!modePpm);
    }
    pnl_PhysLimitUnits->setText(QStringLiteral(" ") + ModeUnitsBox->currentText());
    s.ModeUnits = ModeUnitsBox->currentText().toStdString();
    if (WorksheetLoading) {
        return;
    }
    s.MTEOffsetUnits = MTEOffsetUnitsBox->currentText().toStdString();
    ConvertOffsetUnits();
    ComputeSUUpperOffset();
    ComputeSULowerOffset();
    if (opt_MTETolerance[0]->isChecked()) {
        ComputeMTEOffset();
    } else {
        relabelUncertaintyBoxes();
    }
}

void OffsetCalc::SUOffsetUnitsBox_Event9() {
    AnalysisState& s = state();
    if (UnitListsReloading || !EntryEdited) {
        return;
    }
    EntryEdited = false;
    if (RelativeUnitRefused(SUOffsetUnitsBox)) {
        return;
    }
    StorePpmMultiplier(SUOffsetUnitsBox);
    s.ModeUnits = ModeUnitsBox->currentText().toStdString();
    s.MeasurementArea = areaText();
    if (!s.MeasurementArea.empty()) {
        ConvertOffsetUnits();
    }
    if (!WorksheetLoading) {
        ComputeSULowerOffset();
        ComputeSUUpperOffset();
        ui().setBusy(false);
    }
}

// Runs also while the worksheet loads. The new units and scales are taken first: the MTE
// limit and bias uncertainty are then shown, and stored, in them.
void OffsetCalc::MTEOffsetUnitsBox_Event9() {
    AnalysisState& s = state();
    if (UnitListsReloading || !EntryEdited) {
        return;
    }
    EntryEdited = false;
    if (RelativeUnitRefused(MTEOffsetUnitsBox)) {
        return;
    }
    StorePpmMultiplier(MTEOffsetUnitsBox);
    s.MeasurementArea = areaText();
    s.ModeUnits = ModeUnitsBox->currentText().toStdString();
    s.MTEOffsetUnits = MTEOffsetUnitsBox->currentText().toStdString();
    if (!s.MeasurementArea.empty()) {
        ConvertOffsetUnits();
    }
    if (opt_MTETolerance[0]->isChecked()) {
        ComputeMTEOffset();
    } else {
        relabelUncertaintyBoxes();
    }
    ui().setBusy(false);
}

// ------------------------------------------------------------------------------ MTE mode

void OffsetCalc::opt_MTETolerance_Click(int index, bool value) {
    AnalysisState& s = state();
    if (!value) {
        return;
    }
    const bool tolerance = index == 0;
    s.MTESpecMode = tolerance ? 0 : 1;
    Lbl_MTE->setText(tolerance ? QStringLiteral("\u00B1 Tolerance Limit")
                               : QStringLiteral("Expanded Uncertainty"));
    pnl_Label[4]->setText(tolerance ? QStringLiteral("Fixed") : QStringLiteral("Deg. Freedom"));
    pnl_Label[5]->setText(tolerance ? QStringLiteral("% of Reading")
                                    : QStringLiteral("Cov. Factor"));
    pnl_Label[7]->setText(tolerance ? QStringLiteral("% In-Tolerance")
                                    : QStringLiteral("Confidence (%)"));
    pnl_Label[8]->setText(tolerance ? QStringLiteral("Bias Uncertainty")
                                    : QStringLiteral("Standard Uncertainty"));
    pnl_Equals[2]->setText(tolerance ? QStringLiteral("=") : QString());
    pnl_Plus[2]->setText(tolerance ? QStringLiteral("+") : QString());
    MTEOffsetBox->setReadOnly(tolerance);
    txt_MTEBiasUncertainty->setReadOnly(tolerance);
    if (tolerance) {
        s.MTEDegreesOfFreedom = 0;
        // The degrees of freedom and k would otherwise be read as a fixed limit and a %; the
        // limit shown would stay the expanded uncertainty while its parts read 0 (OK stored
        // "0.5 = 0 + 0", and a new nominal value then made the limit 0).
        if (!WorksheetLoading) {
            expandedToToleranceLimit();
        }
        return;
    }
    setBoxText(MTEFixedBox, "");
    if (!WorksheetLoading) {
        ComputeCoverageFactor();
    }
}

// k in MTEPctBox with two decimals more than the confidence text (more for four significant
// digits); empty without a confidence.
void OffsetCalc::showCoverageFactor() {
    const std::string confidence = text(txt_PctInTol[1]);
    if (valueOf(txt_PctInTol[1]) <= 0) {
        setBoxText(MTEPctBox, std::string());
        return;
    }
    const double k = state().MTECoverageFactor;
    showFigure(MTEPctBox, k, FormatNumber(k, offsets::CoverageFactorMask(k, confidence)));
}

void OffsetCalc::expandedToToleranceLimit() {
    const offsets::FixedPartText fixed =
        offsets::FixedPartFromExpanded(state(), unitsView(), shownNumber(MTEOffsetBox));
    showFigure(MTEFixedBox, fixed.value, fixed.text);
    showFigure(MTEPctBox, 0, "0");
    ComputeMTEOffset();
}

void OffsetCalc::deriveUncertainty() {
    if (state().MTEStandardUncertaintyEntered) {
        ExpandedFromStandardUncertainty();
    } else {
        StandardFromExpandedUncertainty();
    }
}

void OffsetCalc::followUncertaintyFigures() {
    AnalysisState& s = state();
    deriveUncertainty();
    s.MTETotalErrorLimit =
        shownOffsetValue(MTEOffsetBox, s.MTEOffsetScale == 0 ? 1 : s.MTEOffsetScale);
    deriveUncertaintyStatistics();
}

// The limit of tolerance mode recomputed, with the units and factors of the lists.
void OffsetCalc::recomputeMTELimit() {
    AnalysisState& s = state();
    ComputeMTEOffset();
    s.ModeUnits = ModeUnitsBox->currentText().toStdString();
    s.MeasurementArea = areaText();
    if (!s.MeasurementArea.empty()) {
        ConvertOffsetUnits();
    }
}

// ------------------------------------------------------------------------------ MTE boxes

void OffsetCalc::MTEFixedBox_LostFocus() {
    AnalysisState& s = state();
    if (WorksheetLoading || !EntryEdited) {
        return;
    }
    EntryEdited = false;
    s.DataChanged = true;
    // No pass of the event loop before the box is read: a command ends its edit here, and a key
    // queued behind the command would be typed into the box first (12 and a queued "5" stored
    // 125).
    reformat(MTEFixedBox);
    if (opt_MTETolerance[0]->isChecked()) {
        recomputeMTELimit();
    } else {
        // Whole degrees of freedom, halves to even.
        s.MTEDegreesOfFreedom = std::nearbyint(valueOf(MTEFixedBox));
        showDegreesOfFreedom();
        if (s.MTECoverageFactorEntered) {
            ComputeConfidenceFromCoverage();
        } else {
            ComputeCoverageFactor();
        }
        deriveUncertainty();
        showCoverageFactor();
    }
    ui().setBusy(false);
}

// In tolerance mode the box only shows the limit computed from its parts (it is read-only):
// leaving it consumes an edit mark another box left and derives nothing from its rounded text.
void OffsetCalc::MTEOffsetBox_LostFocus() {
    if (!EntryEdited) {
        return;
    }
    EntryEdited = false;
    if (MTEOffsetBox->isReadOnly()) {
        return;
    }
    relabelMTEBox(MTEOffsetBox);
    state().MTEStandardUncertaintyEntered = false;
    // u follows at once, and the statistics and ratios with U and u.
    followUncertaintyFigures();
    if (opt_MTETolerance[1]->isChecked()) {
        showCoverageFactor();
    }
}

void OffsetCalc::MTEPctBox_LostFocus() {
    AnalysisState& s = state();
    if (!EntryEdited) {
        return;
    }
    EntryEdited = false;
    s.DataChanged = true;
    reformat(MTEPctBox);
    if (opt_MTETolerance[0]->isChecked()) {
        recomputeMTELimit();
        return;
    }
    s.MTECoverageFactor = valueOf(MTEPctBox);
    ComputeConfidenceFromCoverage();
    deriveUncertainty();
}

} // namespace vx
