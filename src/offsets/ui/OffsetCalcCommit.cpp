// OK, Cancel and the menu commands of the tolerance offset worksheet, and the handlers that
// the load's own option and check box settings run.
#include "offsets/ui/OffsetCalc.h"

#include "engine/UiService.h"
#include "engine/ValidateAndPrepare.h"
#include "files/core/NotesFile.h"
#include "frame/plain/FigureDecimals.h"
#include "frame/plain/NumberText.h"
#include "frame/ui/EditCommands.h"
#include "frame/ui/EntryFilter.h"
#include "frame/ui/FocusedEdit.h"
#include "frame/ui/NumberControls.h"
#include "frame/ui/QtUiService.h"
#include "frame/ui/ToolbarImages.h"
#include "offsets/plain/MTEUncertaintyMode.h"
#include "offsets/plain/WorksheetLoad.h"
#include "uncertainty/plain/MeasurementSample.h"
#include "units/plain/UnitsConversion.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>

namespace vx {

namespace {

std::string text(const QLineEdit* box) {
    return box->text().toStdString();
}

// A figure written into a main window box, its value kept beside its text.
void showInMainWindow(const char* control, double value, const std::string& shown) {
    ShowFigure(mainWindowControl(control), value, QString::fromStdString(shown));
}

void setMainVisible(const char* control, bool visible) {
    if (QWidget* w = mainWindowControl(control)) {
        w->setVisible(visible);
    }
}

} // namespace

void OffsetCalc::connectHandlers() {
    entries_ = new EntryFilter(this);
    connectEntryHandlers();
    connectUnitsHandlers();
    entries_->SetEntryHandlers(MeasAreaBox, {[this] { MeasAreaBox_Event0(); },
                                             [this] { MeasAreaBox_Event13(); }, nullptr});
    connect(MeasAreaBox, &QComboBox::currentIndexChanged, this, [this] { MeasAreaBox_Event9(); });
    connect(chk_PhysicalLimit, &QCheckBox::toggled, this,
            [this](bool on) { chk_PhysicalLimit_Click(on); });
    connect(chk_Symmetric, &QCheckBox::toggled, this, [this](bool on) { chk_Symmetric_Click(on); });
    // Pressed from code by the windows that change the % in-tolerance under the worksheet.
    cmd_Form->setFocusPolicy(Qt::NoFocus);
    ConnectCommand(cmd_Form, this, [this] { cmd_Form_Click(); });
    for (int i = 0; i < 3; ++i) {
        connect(opt_Tolerance[i], &QRadioButton::toggled, this,
                [this, i](bool on) { opt_Tolerance_Click(i, on); });
    }
    for (int i = 0; i < 2; ++i) {
        connect(opt_MTETolerance[i], &QRadioButton::toggled, this,
                [this, i](bool on) { opt_MTETolerance_Click(i, on); });
    }
    connect(ModeUnitsButton, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            ModeUnitsButton_Click();
        }
    });
    connect(OffsetUnitsButton, &QRadioButton::toggled, this, [this](bool on) {
        if (on) {
            OffsetUnitsButton_Click();
        }
    });
}

// ------------------------------------------------------------------------------ OK

// The gate that runs OK (its menu item, tool button, or Cancel's Yes after the close box) has
// ended the edit of the focused box as Tab would; no pass of the event loop follows before the
// boxes are read (a key queued behind OK would be typed into a box first).
void OffsetCalc::mnu_OK_Click() {
    AnalysisState& s = state();
    s.OffsetDisplayToleranceUnits = !ModeUnitsButton->isChecked();
    if (s.OffsetDisplayToleranceUnits != snapshot_.OffsetDisplayToleranceUnits) {
        s.DataChanged = true;
    }
    s.OperationFailed = false;
    ValidateOffsetEntries();
    if (s.OperationFailed) {
        s.OffsetsInUse = false;
        return;
    }
    s.InputsChanged = true;
    s.MeasurementArea = areaText();
    if (s.MeasurementArea == "None") {
        s.MeasurementArea.clear();
        s.ModeUnits.clear();
    } else {
        s.ModeUnits = ModeUnitsBox->currentText().toStdString();
    }
    ui().setCaption("MTEParameterUnitsBox", s.MTEOffsetUnits);
    ComputeMTEUnitsExponent(s);
    CommitMainWindow();
    CommitReadBack();
    CommitFormats();
    CommitMTEParts();
    CommitTexts();
    deriveUncertaintyStatistics();
    showInMainWindow("PctInTolBox", s.SUPctInTol, text(txt_PctInTol[0]));
    showInMainWindow("MTEPctInTolBox", s.MTEPctInTol, text(txt_PctInTol[1]));
    CommitSidedness();
    s.SUUnitsExponent = offsets::SUUnitsExponentOfLists(s, unitsView());
    followUnitsInSamples();
    if (s.UncertaintyScreenOpen) {
        s.BiasRowPending = true;
        s.FormControlCommand.clear();
        if (QWidget* worksheet = windowWidget("MTEError")) {
            if (auto* b =
                    worksheet->findChild<QAbstractButton*>(QStringLiteral("cmdFormControl"))) {
                b->click();
            }
        }
    }
    DetectChanges();
    if (ChangesDetected) {
        s.DataChanged = true;
    }
    PressMainWindowButton("cmd_Form");
    s.OffsetsInUse = false;
    EntryEdited = false;
    ui().unloadWindow("form_RunExternal");
    Unload();
}

// Step 9: the MTE mode and the main window's MTE captions.
void OffsetCalc::CommitMainWindow() {
    AnalysisState& s = state();
    const bool tolerance = opt_MTETolerance[0]->isChecked();
    s.MTESpecMode = tolerance ? 0 : 1;
    const char* controls[] = {"pnl_MTELimit",    "pnl_MTEFixed", "pnl_PctReading",
                              "LbL_MTEPctInTol", "Lbl_Equals",   "Lbl_Plus"};
    const char* toleranceCaptions[] = {"Tolerance Limit", "Fixed Limit", "% of Reading",
                                       "% In-Tolerance",  "=",           "+"};
    const char* uncertaintyCaptions[] = {
        "Expanded Uncertainty", "Standard Uncertainty", "Deg Freedom", "Confidence Level", "", ""};
    for (int i = 0; i < 6; ++i) {
        ui().setCaption(controls[i], tolerance ? toleranceCaptions[i] : uncertaintyCaptions[i]);
    }
}

// Step 10: the shown results back in mode units.
bool OffsetCalc::CommitReadBack() {
    AnalysisState& s = state();
    s.MTETotalErrorLimit = shownOffsetValue(MTEOffsetBox, s.MTEOffsetScale);
    if (s.MTESpecMode == 1) {
        s.MTEStandardUncertainty = shownOffsetValue(txt_MTEBiasUncertainty, s.MTEOffsetScale);
        s.MTEStandardUncertaintyFormat = mteFigureMask(true);
        // A typed k is the k the box holds (a derivation from p since may have moved it by
        // its last bit). A typed u gives U = k u at full precision, not the rounded U on screen;
        // a typed U gives u = U / k likewise (the uncertainty worksheet's "MTE Bias" row reads
        // it).
        if (s.MTECoverageFactorEntered && valueOf(MTEPctBox) > 0) {
            s.MTECoverageFactor = valueOf(MTEPctBox);
        }
        if (s.MTECoverageFactor > 0) {
            if (s.MTEStandardUncertaintyEntered) {
                s.MTETotalErrorLimit = s.MTECoverageFactor * s.MTEStandardUncertainty;
            } else {
                s.MTEStandardUncertainty = s.MTETotalErrorLimit / s.MTECoverageFactor;
            }
        }
    }
    if (const QLineEdit* box = sideOffsetBox(true)) {
        s.SUUpperOffset = shownOffsetValue(box, s.SUOffsetScale);
    }
    if (const QLineEdit* box = sideOffsetBox(false)) {
        s.SULowerOffset = -shownOffsetValue(box, s.SUOffsetScale);
    }
    return true;
}

// Steps 11 to 13: the % in-tolerance and limit formats, the MTE limits.
void OffsetCalc::CommitFormats() {
    AnalysisState& s = state();
    if (valueOf(txt_PctInTol[0]) > 0) {
        const std::string shown = text(txt_PctInTol[0]);
        s.SUPctInTolFormat = offsets::MaskOfShown(s.SUPctInTolFormat, valueOf(txt_PctInTol[0]),
                                                  shown, FormatMaskFromText(shown));
    }
    if (valueOf(txt_PctInTol[1]) > 0) {
        const std::string shown = text(txt_PctInTol[1]);
        s.MTEPctInTolFormat = offsets::MaskOfShown(s.MTEPctInTolFormat, valueOf(txt_PctInTol[1]),
                                                   shown, FormatMaskFromText(shown));
    }
    // Each side in use takes its mask from the box its offset is read back from (the hidden
    // lower row of a single-sided lower tolerance may still show an earlier tolerance); a side
    // not in use keeps its mask, as it keeps its offset.
    if (const QLineEdit* box = sideOffsetBox(true)) {
        s.UpperLimitFormat = limitFormat(box);
    }
    if (const QLineEdit* box = sideOffsetBox(false)) {
        s.LowerLimitFormat = limitFormat(box);
    }
    s.MTETotalFormat = mteFigureMask(false);
    s.MTEUpperLimit = s.SUMode + s.MTETotalErrorLimit;
    s.MTELowerLimit = s.SUMode - s.MTETotalErrorLimit;
}

// Steps 14 and 15: the MTE parts, units and the SU limits.
void OffsetCalc::CommitMTEParts() {
    AnalysisState& s = state();
    if (s.MTESpecMode == 0) {
        const double f = s.MTEOffsetScale == 0 ? 1 : s.MTEOffsetScale;
        s.MTEFixedErrorLimit = valueOf(MTEFixedBox) / f;
        s.MTEFixedFormat =
            DecimalFormatMask(CountTypedDecimals(text(MTEFixedBox)) + s.MTEUnitsExponent);
        s.MTEPctOfReading = valueOf(MTEPctBox);
    } else {
        s.MTEFixedErrorLimit = s.MTETotalErrorLimit;
        s.MTEFixedFormat = s.MTETotalFormat;
        s.MTEPctOfReading = 0;
    }
    s.MTEOffsetUnits = MTEOffsetUnitsBox->currentText().toStdString();
    s.SUUpperLimit = s.SUMode + s.SUUpperOffset;
    s.SULowerLimit = s.SUMode - s.SULowerOffset;
    s.SUOffsetUnits = SUOffsetUnitsBox->currentText().toStdString();
    const std::string pctShown = text(MTEPctBox);
    s.MTEPctOfReadingFormat =
        offsets::MaskOfShown(s.MTEPctOfReadingFormat, valueOf(MTEPctBox), pctShown,
                             DecimalFormatMask(CountTypedDecimals(pctShown)));
}

// In uncertainty mode the MTE statistics and the main window's ratio panels follow the U and u
// held (read back by OK, or taken from the boxes by an entry; in tolerance mode the MTE entries
// derive them as they are left): the quiet derivation the main window's own uncertainty entries
// run, the checks of a later command left to it.
void OffsetCalc::deriveUncertaintyStatistics() {
    AnalysisState& s = state();
    if (s.MTESpecMode != 1) {
        return;
    }
    const std::string scope = s.AnalysisScope;
    const bool inputsChanged = s.InputsChanged;
    // The figures typed stay as held: the derivation takes k again from p and u from U / k,
    // which need not give a typed k or u back to the last bit.
    const double k = s.MTECoverageFactor;
    const double u = s.MTEStandardUncertainty;
    s.AnalysisScope = "MTE";
    s.InputsChanged = false;
    ValidateAndPrepare(s);
    if (!s.OperationFailed) {
        if (s.MTECoverageFactorEntered) {
            s.MTECoverageFactor = k;
        }
        if (s.MTEStandardUncertaintyEntered) {
            s.MTEStandardUncertainty = u;
        }
    }
    s.AnalysisScope = scope;
    s.InputsChanged = inputsChanged;
    s.OperationFailed = false;
}

// Steps 16 and 17: the uncertainties written into the main window, the texts kept for the
// next load.
void OffsetCalc::CommitTexts() {
    AnalysisState& s = state();
    if (s.MTESpecMode == 1) {
        auto trimmed = [](double value, const std::string& format) {
            const int d = CountSignificantDecimals(FormatNumber(value, format));
            return FormatNumber(value, DecimalFormatMask(d));
        };
        s.MTEFixedCompareText = trimmed(s.MTETotalErrorLimit, s.MTETotalFormat);
        s.MTEFixedText = trimmed(s.MTEStandardUncertainty, s.MTEStandardUncertaintyFormat);
        // The main window shows U and u in the MTE units, with their figures kept (as its own
        // refresh writes them), trailing zeros dropped.
        const double scale = s.MTEOffsetScale == 0 ? 1 : s.MTEOffsetScale;
        const double expanded = s.MTETotalErrorLimit * scale;
        const double standard = s.MTEStandardUncertainty * scale;
        showInMainWindow("MTEOffsetBox", expanded,
                         trimmed(expanded, DecimalFormatMask(decimals::MTETotal(s))));
        showInMainWindow("MTEFixedOffsetBox", standard,
                         trimmed(standard, DecimalFormatMask(decimals::MTEStandard(s))));
    }
    s.SUUpperOffsetText = FormatNumber(s.SUUpperLimit, s.UpperLimitFormat);
    s.SULowerOffsetText = FormatNumber(s.SULowerLimit, s.LowerLimitFormat);
    switch (sidedness()) {
    case offsets::Sidedness::TwoSided:
        s.SUUpperFixedText = text(SUUpperFixedBox);
        s.SULowerFixedText = text(SULowerFixedBox);
        s.SUUpperPctText = text(SUUpperPctBox);
        s.SULowerPctText = text(SULowerPctBox);
        break;
    case offsets::Sidedness::SingleUpper:
        s.SUUpperFixedText = text(SUUpperFixedBox);
        s.SUUpperPctText = text(SUUpperPctBox);
        break;
    case offsets::Sidedness::SingleLower:
        s.SULowerFixedText = text(SUUpperFixedBox);
        s.SULowerPctText = text(SUUpperPctBox);
        break;
    }
}

// New units handed back (the nominal's, the MTE's, or the nominal a "ppm" unit is relative to):
// the readings keep their numbers in the nominal's units, as the nominal does, so the samples'
// figures in the MTE units and the "MTE Random" / "SU Random" rows they drive are derived from
// them again, and an uncertainty worksheet open under this one shows the rows so (its totals and
// bias analysis follow when it is pressed).
void OffsetCalc::followUnitsInSamples() {
    AnalysisState& s = state();
    if (!uncertainty::OffsetUnitsMoved(s, atOpening_.MTEOffsetScale, atOpening_.MTEUnitsExponent)) {
        return;
    }
    for (const uncertainty::RederivedSampleRow& r : uncertainty::RederiveSamplesInOffsetUnits(s)) {
        const std::string row = "(" + std::to_string(r.row) + ")";
        ui().setWindowControlFigure("MTEError", "LimitsBox" + row, r.texts.LimitsBox,
                                    r.texts.limits);
        ui().setWindowControlFigure("MTEError", "UncertaintyBox" + row, r.texts.UncertaintyBox,
                                    r.texts.uncertainty);
    }
}

// Step 19: the sidedness handed to the main window by the analysis flags.
void OffsetCalc::CommitSidedness() {
    AnalysisState& s = state();
    if (s.ToleranceTwoSided) {
        ui().setControlValue("TwoSideOption", 1);
        setMainVisible("PhysLimitRequired", false);
        setMainVisible("chk_Symmetric", true);
        s.OffsetsInUse = false;
        ui().setControlValue("chk_Symmetric", chk_Symmetric->isChecked() ? 1 : 0);
        s.OffsetsInUse = true;
        return;
    }
    setMainVisible("chk_Symmetric", false);
    ui().setControlValue(s.ToleranceSingleUpper ? "SingleUpperOption" : "SingleLowerOption", 1);
    setMainVisible("PhysLimitRequired", true);
    ui().setControlValue("PhysLimitRequired", s.PhysLimitRequired ? 1 : 0);
}

// ------------------------------------------------------------------------------ Cancel

void OffsetCalc::mnu_Cancel_Click() {
    AnalysisState& s = state();
    DetectChanges();
    if (ChangesDetected) {
        const int answer =
            MsgBox("Do you want to retain changes?", msg::YesNoCancel, "Changes Made");
        if (answer == msg::Yes) {
            CancelUnload = false;
            mnu_OK_Click();
            return;
        }
        if (answer == msg::Cancel) {
            CancelUnload = true;
            return;
        }
    }
    CancelUnload = false;
    s.OffsetsInUse = false;
    RestoreState();
    // The entries and plots re-derived the statistics and rewrote the main window's ratio
    // captions from the edited values: both follow the restored analysis again.
    RederiveStatisticsQuietly(s);
    ui().unloadWindow("form_RunExternal");
    Unload();
}

// ------------------------------------------------------------------------------ menus

void OffsetCalc::mnu_Click(int index) {
    if (index != 1) {
        return;
    }
    const QClipboard* clipboard = QApplication::clipboard();
    mnu_Edit[3]->setEnabled(clipboard && !clipboard->text().isEmpty());
    auto* focused = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    mnu_Edit_Undo->setEnabled(focused && focused->isUndoAvailable());
}

void OffsetCalc::mnu_Edit_Undo_Click() {
    // A second Undo does nothing; the text taken back is the box's edit (its textEdited). An
    // Undo that takes a box back to the figure the worksheet showed there shows that figure
    // again (valueOf).
    EditUndo();
}

void OffsetCalc::mnu_Edit_Click(int index) {
    switch (index) {
    case 1:
        EntryEdited = true;
        EditCut();
        break;
    case 2:
        EditCopy();
        break;
    case 3:
        EntryEdited = true;
        EditPaste();
        break;
    case 4:
        EntryEdited = true;
        EditDelete();
        break;
    case 6:
        ui().showWindowModal("UnitsRevision");
        ReloadUnits();
        break;
    case 8:
        OpenNotesFile(state());
        break;
    default:
        break;
    }
}

void OffsetCalc::mnu_Reliability_Click(int index) {
    AnalysisState& s = state();
    s.CallingFormName = "OffsetCalc";
    s.ReliabilityParameter = index - 1;
    ui().showWindowModal("ReliabilityModelCoefficients");
}

void OffsetCalc::mnu_Bias_Click(int index) {
    AnalysisState& s = state();
    s.OperationFailed = false;
    s.AnalysisScope = index == 1 ? "SU" : "MTE";
    if (index == 2) {
        s.MTEStandardUncertaintyEntered = false;
    }
    ui().showWindowModal("BiasCalcOption");
    if (!s.OperationFailed) {
        // The % in-tolerance the dialog stored, shown with its value kept (the box's change
        // handler reads nothing back from the text), then taken as an entry of the box.
        const int box = index == 1 ? 0 : 1;
        const double pct = index == 1 ? s.SUPctInTol : s.MTEPctInTol;
        // A confidence level taken as typed gives the coverage factor again, as a key in the
        // confidence box does (k stayed that of the old confidence, and u = U / k with it).
        if (index == 2 && opt_MTETolerance[1]->isChecked()) {
            s.MTECoverageFactor = 0;
            s.MTECoverageFactorEntered = false;
        }
        EntryEdited = false;
        showFigure(txt_PctInTol[box], pct,
                   FormatNumber(pct, index == 1 ? s.SUPctInTolFormat : s.MTEPctInTolFormat));
        EntryEdited = true;
        txt_PctInTol_LostFocus(box);
    }
    if (index == 2) {
        s.MTEStandardUncertaintyEntered = false;
    }
}

void OffsetCalc::mnu_View_Click(int index) {
    if (index == 1) {
        PlotSUBiasDistribution();
    } else if (index == 2) {
        PlotMTEBiasDistribution();
    }
}

void OffsetCalc::mnu_Help_Click() {
    ui().showHelp(state().HelpFilePath, help::ShowTopic, 1094);
}

// ------------------------------------------------------------------------------ snapshot

void OffsetCalc::SnapshotState() {
    snapshot_ = offsets::SnapshotState(state());
}

void OffsetCalc::RestoreState() {
    offsets::RestoreState(atOpening_, state());
}

// ------------------------------------------------------------------------------ handlers

void OffsetCalc::ModeUnitsButton_Click() {
    if (WorksheetLoading) {
        return;
    }
    state().OffsetDisplayToleranceUnits = false;
    OffsetUnitsButton_Click();
}

void OffsetCalc::OffsetUnitsButton_Click() {
    AnalysisState& s = state();
    if (WorksheetLoading) {
        return;
    }
    s.OffsetDisplayToleranceUnits = toleranceUnitsShown();
    const offsets::Sidedness side = sidedness();
    if (side != offsets::Sidedness::SingleLower) {
        ComputeSUUpperOffset();
    }
    if (side != offsets::Sidedness::SingleUpper) {
        ComputeSULowerOffset();
    }
    if (opt_MTETolerance[0]->isChecked()) {
        ComputeMTEOffset();
    } else {
        ConvertMTEDisplayUnits();
    }
}

} // namespace vx
