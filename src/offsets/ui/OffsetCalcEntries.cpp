// The entry boxes of the tolerance offset worksheet: the sidedness option, the SU rows (fixed
// and % of reading parts, offsets), the mode, the two % in-tolerance boxes and the two bias
// uncertainty boxes.
//
// One edit flag (EntryEdited) and one saved text (EntryOldText) serve every box: entering a box
// saves its text, an edit (a changed text, never a key alone) marks it, and leaving a box acts
// only on a marked edit and consumes it; Enter runs the leave processing with the focus left in
// the box. A text written
// from code runs the box's change handler at once, as typing does: the % boxes store while
// they are typed.
#include "offsets/ui/OffsetCalc.h"

#include "engine/UiService.h"
#include "frame/plain/NumberText.h"
#include "frame/ui/EntryFilter.h"
#include "frame/ui/NumberControls.h"
#include "frame/ui/TypedNumberBoxes.h"
#include "mainwindow/ui/VeltraxEntryHelpers.h"
#include "offsets/plain/WorksheetLoad.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <cmath>
#include <optional>

namespace vx {

using entry::text;

namespace {

bool isPpm(const std::string& units) {
    return units == "ppm";
}

} // namespace

// ------------------------------------------------------------------------------ wiring

void OffsetCalc::connectEntryHandlers() {
    const auto markEdit = [this] { EntryEdited = true; };
    // The fixed and % boxes of the SU rows.
    for (QLineEdit* box : {SUUpperFixedBox, SULowerFixedBox, SUUpperPctBox, SULowerPctBox}) {
        const auto leave = strictLeave(box, [this, box] { RunLeaveProcessing(box); });
        entries_->SetEntryHandlers(box, {keepFocusText(box, [this, box] { saveEntryText(box); }),
                                         leave, entry::valueBoxKey(leave), markEdit});
    }
    connect(SUUpperPctBox, &QLineEdit::textChanged, this, [this] { SUUpperPctBox_Change(); });
    connect(SULowerPctBox, &QLineEdit::textChanged, this, [this] { SULowerPctBox_Change(); });

    // Boxes that only show computed values: typing is refused (they are read-only).
    for (QLineEdit* box : {SUUpperOffsetBox, SULowerOffsetBox}) {
        entries_->SetEntryHandlers(box, {[box] { entry::selectAllText(box); }, {}, {}});
    }

    // The mode: an edit lets the SU checks ask again; only a text other than the one at entry
    // marks the edit (its change handler).
    const auto modeLeave = strictLeave(txt_Mode, [this] { txt_Mode_LostFocus(); });
    entries_->SetEntryHandlers(txt_Mode,
                               {keepFocusText(txt_Mode, [this] { saveEntryText(txt_Mode); }),
                                modeLeave, entry::valueBoxKey(modeLeave), [] {
                                    state().WarnedPctInTol100 = false;
                                    state().WarnedUpperPhysLimit = false;
                                }});
    connect(txt_Mode, &QLineEdit::textChanged, this, [this] { txt_Mode_Change(); });

    for (int i = 0; i < 2; ++i) {
        QLineEdit* box = txt_PctInTol[size_t(i)];
        const auto leave = strictLeave(box, [this, i] { txt_PctInTol_LostFocus(i); });
        entries_->SetEntryHandlers(box, {keepFocusText(box, [this, box] { saveEntryText(box); }),
                                         leave, entry::valueBoxKey(leave),
                                         [this, i] { txt_PctInTol_Edited(i); }});
        connect(box, &QLineEdit::textChanged, this, [this, i] { txt_PctInTol_Change(i); });
    }

    // The SU bias uncertainty only shows its value: leaving it consumes an edit mark left by
    // another box; Enter does nothing there.
    entries_->SetEntryHandlers(txt_SUBiasUncertainty,
                               {[this] { saveEntryText(txt_SUBiasUncertainty); },
                                [this] { txt_SUBiasUncertainty_LostFocus(); },
                                [](QKeyEvent* e) { return entry::isEnter(e); }});

    // The MTE bias uncertainty takes a standard uncertainty in uncertainty mode; a "-" is never
    // typed.
    const auto uncertaintyLeave =
        strictLeave(txt_MTEBiasUncertainty, [this] { txt_MTEBiasUncertainty_LostFocus(); });
    const auto uncertaintyKey = entry::valueBoxKey(uncertaintyLeave);
    entries_->SetEntryHandlers(
        txt_MTEBiasUncertainty,
        {keepFocusText(txt_MTEBiasUncertainty,
                       [this] { entry::selectAllText(txt_MTEBiasUncertainty); }),
         uncertaintyLeave,
         [uncertaintyKey](QKeyEvent* e) {
             return uncertaintyKey(e) || e->text() == QStringLiteral("-");
         },
         markEdit});
}

std::function<void()> OffsetCalc::keepFocusText(QLineEdit* box, std::function<void()> gotFocus) {
    return [this, box, gotFocus = std::move(gotFocus)] {
        focusTexts_.insert(box, box->text());
        focusSnapshot_ = offsets::SnapshotState(state());
        if (gotFocus) {
            gotFocus();
        }
    };
}

std::function<void()> OffsetCalc::strictLeave(QLineEdit* box, std::function<void()> leave) {
    return [this, box, leave = std::move(leave)] {
        if (!typedNumberRefused(box)) {
            leave();
        }
    };
}

bool OffsetCalc::typedNumberRefused(QLineEdit* box) {
    // The text the box had when the user entered it, however the focus came (the entry filter
    // runs the box's GotFocus also when the window comes back from the message of a refusal
    // that the move to this box showed).
    const QString kept = focusTexts_.value(box);
    const bool refused =
        TypedNumberRefused(box, kept, "Illegal Entry", [this, box](const QString& text) {
            // The % boxes store while they are typed and copy themselves to the other side: the
            // text put back runs their change handlers as typing does (no box holds the control
            // character), and then the analysis gets back what it held when the box took the focus
            // (the typed keys set flags and masks too).
            AnalysisState& s = state();
            const std::string savedOld = EntryOldText;
            EntryOldText.assign(1, char(1));
            EntryEdited = true;
            putBack(box, text);
            EntryOldText = savedOld;
            const bool inUse = s.OffsetsInUse;
            offsets::RestoreState(focusSnapshot_, s);
            s.OffsetsInUse = inUse;
        });
    if (refused) {
        EntryEdited = false;
    }
    return refused;
}

void OffsetCalc::putBack(QLineEdit* box, const QString& text) {
    puttingBack_ = true;
    box->setText(text);
    puttingBack_ = false;
    RestoreShownFigure(box);
    runChangeHandler(box);
}

// The box's number rewritten with its typed decimals (ReformatControlText): a text of the user's
// stays the user's; an empty text of the program's (an Undo back to an empty box) becomes "0"
// with that number kept beside it. The change handler then runs on it as on a text written from
// code.
void OffsetCalc::reformat(QLineEdit* box) {
    const double value = valueOf(box);
    const bool users = TextIsUsers(box);
    puttingBack_ = true;
    ReformatControlText(box);
    puttingBack_ = false;
    if (!users) {
        KeepFigure(box, value);
    }
    runChangeHandler(box);
}

void OffsetCalc::runChangeHandler(QLineEdit* box) {
    if (box == SUUpperPctBox) {
        SUUpperPctBox_Change();
    } else if (box == SULowerPctBox) {
        SULowerPctBox_Change();
    } else if (box == txt_Mode) {
        txt_Mode_Change();
    } else if (box == txt_PctInTol[0] || box == txt_PctInTol[1]) {
        txt_PctInTol_Change(box == txt_PctInTol[0] ? 0 : 1);
    }
}

void OffsetCalc::saveEntryText(QLineEdit* box) {
    EntryOldText = text(box);
    entry::selectAllText(box);
}

void OffsetCalc::RunLeaveProcessing(QLineEdit* box) {
    if (box == SUUpperFixedBox) {
        SUUpperFixedBox_LostFocus();
    } else if (box == SULowerFixedBox) {
        SULowerFixedBox_LostFocus();
    } else if (box == SUUpperPctBox) {
        SUUpperPctBox_LostFocus();
    } else if (box == SULowerPctBox) {
        SULowerPctBox_LostFocus();
    }
}

// ModeUnits and MeasurementArea from their lists, and the unit factors when there is an area;
// a factor of 0 becomes 1 when asked.
void OffsetCalc::refreshUnitFactors(bool zeroScaleToOne) {
    AnalysisState& s = state();
    s.ModeUnits = ModeUnitsBox->currentText().toStdString();
    s.MeasurementArea = areaText();
    if (!s.MeasurementArea.empty()) {
        ConvertOffsetUnits();
    }
    if (zeroScaleToOne && s.SUOffsetScale == 0) {
        s.SUOffsetScale = 1;
    }
}

bool OffsetCalc::symmetricTwoSided() const {
    return opt_Tolerance[0]->isChecked() && chk_Symmetric->isChecked();
}

// A fixed or % box's leave: only after an edit, which it consumes; the analysis is marked
// changed before anything else.
bool OffsetCalc::consumeEdit() {
    if (!EntryEdited) {
        return false;
    }
    EntryEdited = false;
    state().DataChanged = true;
    return true;
}

void OffsetCalc::clearSUWarnings() {
    state().WarnedPctInTol100 = false;
    state().WarnedUpperPhysLimit = false;
    ui().setBusy(false);
}

// ------------------------------------------------------------------------------ sidedness

void OffsetCalc::opt_Tolerance_Click(int index, bool value) {
    AnalysisState& s = state();
    if (!value) {
        return;
    }
    pnl_SULowerOffset->hide();
    s.ToleranceTwoSided = index == 0;
    s.ToleranceSingleUpper = index == 1;
    s.ToleranceSingleLower = index == 2;
    const bool two = index == 0;
    if (two) {
        pnl_SULowerOffset->show();
    } else {
        chk_Symmetric->hide();
        SULowerOffsetBox->hide();
        chk_PhysicalLimit->show();
        chk_PhysicalLimit->setChecked(s.PhysLimitRequired);
        pnl_PhysLimitUnits->show();
        pnl_Plus[1]->hide();
        pnl_SULowerPct->hide();
    }
    Lbl_SUUpper->setText(index == 2 ? QStringLiteral("Lower Tolerance")
                                    : QStringLiteral("Upper Tolerance"));
    fillSURow(SUUpperFixedBox, SUUpperOffsetBox, SUUpperPctBox, index == 2);
    Lbl_SULower->setText(two ? QStringLiteral("Lower Tolerance")
                             : QStringLiteral("Physical Limit"));
    if (two) {
        pnl_SULowerPct->show();
        SULowerOffsetBox->show();
        pnl_PhysLimitUnits->hide();
        pnl_Plus[1]->show();
        fillSURow(SULowerFixedBox, SULowerOffsetBox, SULowerPctBox, true);
        chk_Symmetric->show();
        const bool symmetric = chk_Symmetric->isChecked();
        for (QLineEdit* box : {SULowerFixedBox, SULowerPctBox, SULowerOffsetBox}) {
            box->setEnabled(!symmetric);
        }
        if (symmetric) {
            copyBox(SUUpperFixedBox, SULowerFixedBox);
            copyBox(SUUpperPctBox, SULowerPctBox);
        }
        chk_PhysicalLimit->hide();
    } else {
        const bool physical = chk_PhysicalLimit->isChecked();
        SULowerFixedBox->setEnabled(physical);
        showPhysicalLimit(physical);
    }
    if (!WorksheetLoading) {
        s.InputsChanged = true;
        s.DataChanged = true;
        if (index != 2) {
            ComputeSUUpperOffset();
        }
        if (index != 1) {
            ComputeSULowerOffset();
        }
    }
    ui().setBusy(false);
}

// Writes a row from the stored upper or lower values: the fixed part, the offset (the lower
// one as its magnitude, no units: the recomputation rewrites it signed with its units) and the
// % of reading.
void OffsetCalc::fillSURow(QLineEdit* fixed, QLineEdit* offset, QLineEdit* pct, bool lower) {
    const AnalysisState& s = state();
    const double fixedValue = lower ? s.SULowerFixedOffset : s.SUUpperFixedOffset;
    const std::string& fixedFormat = lower ? s.SULowerFixedFormat : s.SUUpperFixedFormat;
    const double offsetValue = lower ? s.SULowerOffset : s.SUUpperOffset;
    const std::string& limitFormat = lower ? s.LowerLimitFormat : s.UpperLimitFormat;
    showFigure(fixed, fixedValue,
               offsets::FixedPartText(fixedValue, fixedFormat,
                                      lower ? s.LowerLimitFormat : s.UpperLimitFormat,
                                      s.SUUnitsExponent));
    if (ModeUnitsButton->isChecked()) {
        showFigure(offset, offsetValue, FormatNumber(offsetValue, limitFormat));
    } else {
        const double shown = offsetValue * s.SUOffsetScale;
        showFigure(
            offset, shown,
            FormatNumber(shown, DecimalFormatMask(CountDecimals(limitFormat) - s.SUUnitsExponent)));
    }
    const double pctValue = lower ? s.SULowerPctOfReading : s.SUUpperPctOfReading;
    showFigure(pct, pctValue,
               offsets::PctPartText(pctValue, lower ? s.SULowerPctFormat : s.SUUpperPctFormat));
}

// ------------------------------------------------------------------------------ SU rows

void OffsetCalc::SUUpperFixedBox_LostFocus() {
    AnalysisState& s = state();
    if (!consumeEdit()) {
        return;
    }
    refreshUnitFactors(true);
    if (text(SUUpperFixedBox) == EntryOldText || WorksheetLoading) {
        return;
    }
    const bool lowerSide = opt_Tolerance[2]->isChecked();
    const double value = valueOf(SUUpperFixedBox);
    const std::string mask = FormatMaskFromText(text(SUUpperFixedBox));
    if (lowerSide) {
        s.SULowerFixedOffset = value;
        s.SULowerFixedFormat = mask;
        ComputeSULowerOffset();
    } else {
        s.SUUpperFixedOffset = value;
        s.SUUpperFixedFormat = mask;
        copyUpperFixedWhenSymmetric();
        ComputeSUUpperOffset();
        if (opt_Tolerance[0]->isChecked()) {
            copyUpperFixedWhenSymmetric();
            ComputeSULowerOffset();
        }
    }
    ComputeSUBiasUncertainty();
    clearSUWarnings();
}

void OffsetCalc::copyUpperFixedWhenSymmetric() {
    if (!symmetricTwoSided()) {
        return;
    }
    AnalysisState& s = state();
    copyBox(SUUpperFixedBox, SULowerFixedBox);
    s.SULowerFixedOffset = s.SUUpperFixedOffset;
    s.SULowerFixedFormat = s.SUUpperFixedFormat;
}

void OffsetCalc::SULowerFixedBox_LostFocus() {
    AnalysisState& s = state();
    if (!consumeEdit() || WorksheetLoading || text(SULowerFixedBox) == EntryOldText) {
        return;
    }
    const double value = valueOf(SULowerFixedBox);
    const std::string mask = FormatMaskFromText(text(SULowerFixedBox));
    const bool two = opt_Tolerance[0]->isChecked();
    if (two) {
        s.SULowerFixedOffset = value;
        s.SULowerFixedFormat = mask;
    } else {
        s.PhysLimitEntered = !SULowerFixedBox->text().isEmpty();
        s.SUPhysLimit = value;
        s.PhysicalLimitFormat = mask;
    }
    refreshUnitFactors(true);
    if (two) {
        ComputeSULowerOffset();
    }
    ComputeSUBiasUncertainty();
    clearSUWarnings();
}

void OffsetCalc::SUUpperPctBox_Change() {
    AnalysisState& s = state();
    if (puttingBack_ || text(SUUpperPctBox) == EntryOldText || WorksheetLoading) {
        return;
    }
    EntryEdited = true;
    const double value = valueOf(SUUpperPctBox);
    const std::string mask = FormatMaskFromText(text(SUUpperPctBox));
    if (opt_Tolerance[2]->isChecked()) {
        s.SULowerPctOfReading = value;
        s.SULowerPctFormat = mask;
        return;
    }
    s.SUUpperPctOfReading = value;
    s.SUUpperPctFormat = mask;
    if (symmetricTwoSided()) {
        copyBox(SUUpperPctBox, SULowerPctBox);
        s.SULowerPctOfReading = s.SUUpperPctOfReading;
        s.SULowerPctFormat = s.SUUpperPctFormat;
    }
}

// Typing in the lower % box of a two-sided tolerance that is not symmetric. A text written
// while the worksheet loads is no edit: it would round the stored value to its display mask.
void OffsetCalc::SULowerPctBox_Change() {
    AnalysisState& s = state();
    if (puttingBack_ || !opt_Tolerance[0]->isChecked() || chk_Symmetric->isChecked() ||
        WorksheetLoading || text(SULowerPctBox) == EntryOldText) {
        return;
    }
    EntryEdited = true;
    s.SULowerPctOfReading = valueOf(SULowerPctBox);
    s.SULowerPctFormat = FormatMaskFromText(text(SULowerPctBox));
}

void OffsetCalc::SUUpperPctBox_LostFocus() {
    if (!consumeEdit()) {
        return;
    }
    reformat(SUUpperPctBox);
    if (opt_Tolerance[2]->isChecked()) {
        ComputeSULowerOffset();
    } else {
        ComputeSUUpperOffset();
    }
    if (symmetricTwoSided()) {
        ComputeSULowerOffset();
    }
    refreshUnitFactors(false);
    clearSUWarnings();
}

void OffsetCalc::SULowerPctBox_LostFocus() {
    if (!consumeEdit()) {
        return;
    }
    reformat(SULowerPctBox);
    ComputeSULowerOffset();
    refreshUnitFactors(false);
    clearSUWarnings();
}

// ------------------------------------------------------------------------------ mode

void OffsetCalc::txt_Mode_Change() {
    if (!puttingBack_ && text(txt_Mode) != EntryOldText && !WorksheetLoading) {
        EntryEdited = true;
        state().InputsChanged = true;
    }
}

// The edit flag stays set: leaving the box again repeats the processing.
void OffsetCalc::txt_Mode_LostFocus() {
    AnalysisState& s = state();
    if (!EntryEdited) {
        return;
    }
    const double v = valueOf(txt_Mode);
    if (v == 0 && (ModeUnitsBox->currentText() == QStringLiteral("ppm") ||
                   isPpm(s.MTEOffsetUnits) || isPpm(s.SUOffsetUnits))) {
        MsgBox(JoinLines({"The mode value cannot be zero when units are expressed in ppm.", "",
                          "You may need to change the units on the Veltrax screen or on the "
                          "Tolerance Offset Worksheet."}),
               msg::Critical | msg::OkOnly, "Illegal Mode Value");
        // The text the box had when it was entered, shown for the mode kept.
        showFigure(txt_Mode, s.SUMode, EntryOldText);
        s.OperationFailed = true;
        return;
    }
    // In uncertainty mode U and u are figures of the MTE units: shown in the nominal's units,
    // they are taken in the MTE units at the nominal before, and shown again for the new one
    // (read back as shown, 0.25 ppm at 10 V became 0.025 ppm at 100 V).
    const bool tolerance = opt_MTETolerance[0]->isChecked();
    std::optional<offsets::DisplayUnitsTexts> held;
    if (!tolerance && !toleranceUnitsShown()) {
        held = mteFiguresInToleranceUnits();
    }
    entry::step([&] { reformat(txt_Mode); });
    s.ModeChanged = true;
    entry::step([&] {
        s.SUMode = valueOf(txt_Mode);
        s.ModeDecimals = CountTypedDecimals(text(txt_Mode));
        GetControlDecimals(txt_Mode, s.ModeControlDecimals);
        s.SUModeFormat = DecimalFormatMask(s.ModeDecimals);
        showFigure(txt_Mode, s.SUMode, FormatNumber(s.SUMode, s.SUModeFormat));
        const double magnitude = std::fabs(s.SUMode);
        s.ModeMagnitude =
            magnitude <= 1 ? 0 : static_cast<int>(std::nearbyint(std::log10(magnitude)));
    });
    // A figure shown in ppm of the nominal stays the figure it shows: the unit factors are the
    // new nominal's, and what a box shows stands for the new nominal (the value an offset box
    // was computed with at the nominal before is dropped), before anything is derived from them.
    // The masks need no re-expressing here: OK writes every mask the analysis shows, and the
    // exponents, from the boxes with the new nominal's power of ten.
    entry::step([&] { refreshUnitFactors(false); });
    computedOffsets_.clear();
    if (held) {
        entry::step([&] {
            reexpressMTEFigures({held->expandedValue, held->expanded},
                                {held->standardValue, held->standard});
        });
    }
    // In uncertainty mode the MTE boxes hold the degrees of freedom and k, no limit parts: U and
    // u are taken again from the figures shown, and the MTE statistics follow them before the SU
    // side derives the ratio.
    if (!tolerance) {
        entry::step([&] { followUncertaintyFigures(); });
    }
    entry::step([&] { ComputeSUUpperOffset(); });
    entry::step([&] { ComputeSULowerOffset(); });
    entry::step([&] { ComputeSUBiasUncertainty(); });
    if (tolerance) {
        entry::step([&] { ComputeMTEOffset(); });
    }
}

// ------------------------------------------------------------------------------ % in-tolerance

// An edit of a % box (a changed text, by a key or an edit command): the SU checks ask about
// 100 % again, and the confidence level typed in uncertainty mode gives the coverage factor again.
void OffsetCalc::txt_PctInTol_Edited(int index) {
    AnalysisState& s = state();
    s.WarnedPctInTol100 = false;
    EntryEdited = true;
    if (index == 1 && opt_MTETolerance[1]->isChecked()) {
        s.MTECoverageFactor = 0;
        s.MTECoverageFactorEntered = false;
    }
}

// The range check while typing. A refusal puts back the text the box had when it took the
// focus, which is checked and stored in turn; when that text is itself out of range it is
// left as it is, without asking again. A text that is no number as typed ("1.", "1.2.3") is
// neither checked nor stored: the leave refuses it as every value box does, and its lenient
// reading, another number ("1.2.3" reads 123 where "." groups thousands), is never taken.
void OffsetCalc::txt_PctInTol_Change(int index) {
    AnalysisState& s = state();
    if (!EntryEdited || puttingBack_) {
        return;
    }
    s.InputsChanged = true;
    if (!IsTypedNumber(txt_PctInTol[size_t(index)])) {
        return;
    }
    const double v = valueOf(txt_PctInTol[size_t(index)]);
    const bool accepted = index == 0 ? (v >= 0 && v <= 100) : (v >= 0 && v < 100);
    if (accepted) {
        (index == 0 ? s.SUPctInTol : s.MTEPctInTol) = v;
        return;
    }
    if (pctRefusing_) {
        return;
    }
    MsgBox(index == 0 ? "Must be greater than or equal to 0 and less than or equal to 100%."
                      : "Must be greater than or equal to 0 and less than 100%.",
           msg::Information | msg::OkOnly, "Illegal Entry");
    pctRefusing_ = true;
    putBack(txt_PctInTol[size_t(index)], QString::fromStdString(EntryOldText));
    pctRefusing_ = false;
}

void OffsetCalc::txt_PctInTol_LostFocus(int index) {
    AnalysisState& s = state();
    if (!EntryEdited) {
        return;
    }
    EntryEdited = false;
    const std::string typed = text(txt_PctInTol[size_t(index)]);
    if (index == 0) {
        s.SUPctInTolFormat = FormatMaskFromText(typed);
        ComputeSUBiasUncertainty();
        return;
    }
    s.MTEPctInTolFormat = FormatMaskFromText(typed);
    if (opt_MTETolerance[0]->isChecked()) {
        ComputeMTEBiasUncertainty();
        return;
    }
    deriveUncertainty();
    showFigure(
        MTEPctBox, s.MTECoverageFactor,
        FormatNumber(s.MTECoverageFactor, offsets::CoverageFactorMask(s.MTECoverageFactor, typed)));
}

// ------------------------------------------------------------------------------ bias boxes

// The box only shows its value (it is read-only, so no key changes its text): leaving it
// consumes the edit mark of its keys and keeps its own text. The saved text of the box entered
// before (the % text, when a refusal's message kept this box's entry from running) never
// reaches it.
void OffsetCalc::txt_SUBiasUncertainty_LostFocus() {
    if (!EntryEdited) {
        return;
    }
    EntryEdited = false;
}

// A typed standard uncertainty u: shown with its typed decimals and the units, U = k u
// derived. In tolerance mode the box only shows the bias uncertainty computed from the limit
// (it is read-only): leaving it consumes an edit mark another box left and derives nothing.
void OffsetCalc::txt_MTEBiasUncertainty_LostFocus() {
    AnalysisState& s = state();
    if (!EntryEdited) {
        return;
    }
    EntryEdited = false;
    if (txt_MTEBiasUncertainty->isReadOnly()) {
        return;
    }
    s.MTEStandardUncertaintyEntered = true;
    // The number typed, kept beside the text it is shown with.
    const double u = valueOf(txt_MTEBiasUncertainty);
    const std::string mask = FormatMaskFromText(text(txt_MTEBiasUncertainty));
    const std::string& units = ModeUnitsButton->isChecked() ? s.ModeUnits : s.MTEOffsetUnits;
    showFigure(txt_MTEBiasUncertainty, u, FormatNumber(u, mask) + " " + units);
    // U follows at once, and the statistics and ratios with U and u.
    followUncertaintyFigures();
}

} // namespace vx
