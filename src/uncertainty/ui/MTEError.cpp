#include "uncertainty/ui/MTEError.h"

#include "engine/FigureTolerance.h"
#include "engine/ValidateAndPrepare.h"

#include "engine/ErrorSourceRows.h"
#include "engine/UiService.h"
#include "files/core/ErrorSourceNames.h"
#include "files/core/SettingsFile.h"
#include "files/core/SiblingLink.h"
#include "frame/plain/NumberFormat.h"
#include "frame/plain/NumberText.h"
#include "frame/ui/EntryFilter.h"
#include "frame/ui/NumberControls.h"
#include "frame/ui/QtUiService.h"
#include "frame/ui/ScreenScaling.h"
#include "frame/ui/WindowInstance.h"
#include "mainwindow/ui/VeltraxEntryHelpers.h"
#include "uncertainty/core/SaveErrorTable.h"
#include "uncertainty/plain/WorksheetLoad.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <cmath>

namespace vx {

namespace {

bool Differs(double a, double b) {
    return !SameFigure(a, b);
}

// Toolkit dialogs and menus are no windows of the program: returning from them does not count
// as activating this window.
bool isProgramWindow(const QWidget* window, const QWidget* self) {
    return window && window != self && !entry::isToolkitWindow(window);
}

} // namespace

MTEError::MTEError(QWidget* parent) : ModalWorksheet(parent), table_(state()) {
    registerCommands();
    buildControls();
    connectHandlers();
    table_.focusCell = [this](Column column, int row) { FocusBack(box(column, row)); };
}

MTEError::~MTEError() {
    // The entry handlers call members of this window: they go first, so that focus moving
    // between the cells while QWidget takes them down reaches no handler.
    delete entries_;
    entries_ = nullptr;
    ReleaseWindowInstance(this);
}

// ------------------------------------------------------------------------------ the cells

namespace {

// A box's text with the value the worksheet showed in it, while the box still shows it; else
// whose the text is (the user's typing, or a text the program wrote without its number).
void ReadBox(const QLineEdit* box, std::string& text, KeptFigure& figure) {
    text = box->text().toStdString();
    const std::optional<double> shown = ShownFigure(box);
    figure = shown ? KeptFigure{text, *shown, true} : KeptFigure{text, 0, false, TextIsUsers(box)};
}

// A figure wider than its box shows its beginning (sign, whole part, leading decimals), not the
// tail a written text leaves in view ("23456789012345" of 0.0000123456789012345); the box the user
// is typing in keeps its cursor.
void ShowBeginning(QLineEdit* box) {
    if (box && !box->hasFocus()) {
        box->setCursorPosition(0);
    }
}

// Writes a text (when it changed) and keeps the value computed for it beside it.
void WriteBox(QLineEdit* box, const std::string& text, const KeptFigure& figure) {
    const QString shown = entry::q(text);
    const double* value = figure.valueFor(text);
    if (box->text() != shown) {
        if (value) {
            ShowFigure(box, *value, shown);
        } else {
            box->setText(shown);
        }
        ShowBeginning(box);
    } else if (value && ShownFigure(box) != *value) {
        KeepFigure(box, *value);
    }
}

} // namespace

void MTEError::ReadCells() {
    uncertainty::WorksheetCells& c = table_.cells;
    for (int r = 0; r < kErrorSourceRows; ++r) {
        for (const Column column : uncertainty::kNumberColumns) {
            ReadBox(box(column, r), c.text(column, r), c.figure(column, r));
        }
        c.txt_Description[r] = txt_Description[r] ? txt_Description[r]->text().toStdString() : "";
        c.IncludeBox[r] = IncludeBox[r]->isChecked() ? 1 : 0;
    }
    ReadBox(txt_ProcessUncertainty, c.txt_ProcessUncertainty, c.processFigure);
    ReadBox(txt_ProcessDf, c.txt_ProcessDf, c.processDfFigure);
    ReadBox(MTEErrorSigmaBox, c.MTEErrorSigmaBox, c.totalFigure);
    ReadBox(txt_TotalDegFreedom, c.txt_TotalDegFreedom, c.totalDfFigure);
    c.OptUncertainty = OptUncertainty->isChecked() ? 1 : 0;
}

void MTEError::WriteCells() {
    const uncertainty::WorksheetCells& c = table_.cells;
    for (int r = 0; r < kErrorSourceRows; ++r) {
        for (const Column column : uncertainty::kNumberColumns) {
            WriteBox(box(column, r), c.text(column, r), c.figure(column, r));
        }
        if (QLineEdit* name = txt_Description[r];
            name && name->text() != entry::q(c.txt_Description[r])) {
            name->setText(entry::q(c.txt_Description[r]));
        }
        IncludeBox[r]->setChecked(c.IncludeBox[r] != 0);
    }
    WriteBox(txt_ProcessUncertainty, c.txt_ProcessUncertainty, c.processFigure);
    WriteBox(txt_ProcessDf, c.txt_ProcessDf, c.processDfFigure);
    WriteBox(txt_TotalDegFreedom, c.txt_TotalDegFreedom, c.totalDfFigure);
    // Last: its change reruns the bias analysis over the texts now shown.
    WriteBox(MTEErrorSigmaBox, c.MTEErrorSigmaBox, c.totalFigure);
}

template <class Routine> void MTEError::WithTable(Routine routine) {
    ReadCells();
    table_.Loading = Loading_;
    routine();
    WriteCells();
}

void MTEError::ComputeRowLimits(int row) {
    WithTable([&] { table_.ComputeRowLimits(row); });
}
void MTEError::ComputeRowUncertainty(int row) {
    WithTable([&] { table_.ComputeRowUncertainty(row); });
}
void MTEError::ComputeRowConfidence(int row) {
    WithTable([&] { table_.ComputeRowConfidence(row); });
}
void MTEError::ComputeProcessUncertainty() {
    WithTable([&] { table_.ComputeProcessUncertainty(); });
}
void MTEError::ComputeEffectiveDf() {
    WithTable([&] { table_.ComputeEffectiveDf(); });
}
void MTEError::ShowRowDf(int row) {
    WithTable([&] { table_.ShowRowDf(row); });
}
void MTEError::SyncIncludeFlags() {
    WithTable([&] { table_.SyncIncludeFlags(); });
}
void MTEError::BlankZeroEntries() {
    WithTable([&] { table_.BlankZeroEntries(); });
}

void MTEError::ShowBiasTexts(const uncertainty::BiasPanelTexts& t) {
    MTEBiasBox->setText(entry::q(t.MTEBiasBox));
    MTEUncertaintyBox->setText(entry::q(t.MTEUncertaintyBox));
    MTEUncertaintyLimitsBox->setText(entry::q(t.MTEUncertaintyLimitsBox));
    TrueValueBox->setText(entry::q(t.TrueValueBox));
    SUBiasBox->setText(entry::q(t.SUBiasBox));
    SUUncertaintyBox->setText(entry::q(t.SUUncertaintyBox));
    SUUncertaintyLimitsBox->setText(entry::q(t.SUUncertaintyLimitsBox));
    for (int k = 1; k <= 2; ++k) {
        pnl_InTolProbability[k]->setText(entry::q(t.pnl_InTolProbability[k]));
    }
}

void MTEError::RunBiasAnalysis() {
    ReadCells();
    const uncertainty::BiasRun run = uncertainty::RunBiasAnalysis(
        state(), table_, CoverageFactorBox->text().toStdString(), saved_);
    if (run.update == uncertainty::BiasPanelUpdate::Show && !unloading_) {
        ShowBiasTexts(run.texts);
    }
}

// ------------------------------------------------------------------------------ load

void MTEError::Form_Load() {
    AnalysisState& s = state();
    Loading_ = true;
    table_.Loading = true;
    s.WorksheetActive = true;
    s.SilentValidation = true;
    if (s.SampleUncertaintyTyped[1]) {
        s.RowUncertaintyEntered[1] = true;
    }
    if (s.SampleUncertaintyTyped[2]) {
        s.RowUncertaintyEntered[7] = true;
    }
    table_.TotalDecimals = 3;
    ReadCells();
    LoadTableRows();
    LoadNameBoxes();
    snapshot_ = uncertainty::SnapshotState(s);
    LoadMTEBiasRow(false);
    KeepStoredFigures();
    WriteCells();
    LoadBiasPanel();
    SetWorksheetNameBoxes([this](int row) -> std::string {
        QLineEdit* name = row >= 0 && row < kErrorSourceRows ? txt_Description[row] : nullptr;
        return name ? name->text().toStdString() : std::string();
    });
    if (s.SiblingDataImported) {
        s.SiblingDataImported = false;
        SyncIncludeFlags();
    }
    ComputeProcessUncertainty();
    OpenProcessUncertainty_ = table_.TotalUncertaintyShown;
    OpenIncludeProcess_ = s.IncludeProcessUncertainty;
    if (s.SampleSize[1] > 0 || s.SampleSize[2] > 0) {
        RunBiasAnalysis();
    }
    BlankZeroEntries();
    s.BiasRowPending = false;
    UpdateCommandStates();
    loaded_ = true;
}

void MTEError::LoadTableRows() {
    uncertainty::LoadTableRows(table_);
}

// Every cell filled from the analysis's table keeps the number the table stores beside its text
// (its value kept, else the number of the text as the table holds it): the cell's text is the
// worksheet's write, and no reading of the cell turns it back into a number.
void MTEError::KeepStoredFigures() {
    const AnalysisState& s = state();
    uncertainty::WorksheetCells& c = table_.cells;
    for (int r = 0; r < kErrorSourceRows; ++r) {
        for (const Column column : uncertainty::kNumberColumns) {
            const auto col = uncertainty::TableColumn(column);
            const std::string& text = c.text(column, r);
            if (!TrimBlanks(text).empty() && !c.figureValue(column, r) &&
                text == s.ErrorSourceTable[r][col]) {
                c.figure(column, r) = KeptFigure{text, ErrorSourceCell(s, r, int(col)), true};
            }
        }
    }
}

void MTEError::LoadNameBoxes() {
    uncertainty::LoadNameBoxes(table_);
}

// The "MTE Bias" row from the MTE data. At load (always false) only when the MTE has a
// standard uncertainty, else from the stored row 0 when it holds one, else empty.
void MTEError::LoadMTEBiasRow(bool always) {
    uncertainty::LoadMTEBiasRow(table_, always);
}

void MTEError::LoadBiasPanel() {
    AnalysisState& s = state();
    const uncertainty::BiasPanelAtLoad panel = uncertainty::LoadBiasPanel(s);
    UncerUnitsBox->setText(entry::q(panel.UncerUnitsBox));
    OptUncertainty->setChecked(s.IncludeProcessUncertainty != 0);
    ShowFigure(PctConfidenceBox, 100.0 * s.BiasConfidence,
               entry::q(panel.entries.PctConfidenceBox));
    ShowFigure(CoverageFactorBox, s.BiasCoverageFactor, entry::q(panel.entries.CoverageFactorBox));
    LastPctConfidenceText_ = panel.entries.PctConfidenceBox;
    LastCoverageFactorText_ = panel.entries.CoverageFactorBox;
    ShowBiasTexts(panel.results);
    if (panel.entries.confidenceRefused) {
        // A stored % confidence the % confidence box would refuse: the box's own message, once
        // the worksheet is on the screen with the empty box.
        QTimer::singleShot(0, this, [this] {
            if (!unloading_) {
                MsgBox("Must be between 0 and 100", msg::OkOnly, "Confidence Level Error");
            }
        });
    }
}

// ------------------------------------------------------------------------------ activation

void MTEError::showEvent(QShowEvent* event) {
    if (!loaded_) {
        Form_Load();
    }
    QDialog::showEvent(event);
    if (!everActivated_) {
        // The first show is the first activation, whether or not the window system reports
        // the window as active.
        everActivated_ = true;
        Form_Activate();
        Form_Paint();
    }
}

bool MTEError::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        const bool run = !everActivated_ || returningFromWindow_;
        everActivated_ = true;
        returningFromWindow_ = false;
        if (run && !unloading_) {
            Form_Activate();
            Form_Paint();
        }
    } else if (event->type() == QEvent::WindowDeactivate) {
        returningFromWindow_ = isProgramWindow(QApplication::activeWindow(), this);
    }
    return QDialog::event(event);
}

void MTEError::Form_Activate() {
    adjustSize();
    // Centred when it opens and whenever its size changed; a window that only became active
    // again stays where it is (moving a shown window once more put it a title bar lower each
    // time a window opened from it closed).
    if (size() != centredSize_) {
        CentreOnScreen(this);
        centredSize_ = size();
    }
    Loading_ = false;
    table_.Loading = false;
    state().UncertaintyScreenOpen = true;
}

void MTEError::Form_Paint() {
    AnalysisState& s = state();
    IncludeBox[0]->setChecked(s.IncludeMTEBias != 0);
    if (s.BiasRowPending) {
        s.BiasRowPending = false;
        RewriteMTEBiasRow();
    }
}

// Row 0 from the MTE data (its degrees of freedom shown), then the totals, under the units the
// tolerance offset worksheet handed back.
void MTEError::RewriteMTEBiasRow() {
    UncerUnitsBox->setText(entry::q(state().MTEOffsetUnits));
    WithTable([&] {
        LoadMTEBiasRow(true);
        table_.ComputeProcessUncertainty();
    });
}

// The data imported here are taken as done: the table shows the rows as imported (zeros blank, as
// at load) with the "MTE Bias" row of the MTE data in the units now in use, their totals and the
// units, the analysis keeps them,
// and Cancel takes back only what is typed after the import (the import also changed units,
// tolerances, samples and texts outside this window, which a Cancel would leave half undone).
// The table's title bar says so; the main window shows the analysis as imported.
void MTEError::TakeImport() {
    AnalysisState& s = state();
    s.SiblingDataImported = false; // the rows' include flags are the file's
    WithTable([&] {
        LoadNameBoxes();
        for (int row = 1; row < kErrorSourceRows; ++row) {
            table_.ShowRowDf(row);
        }
        LoadMTEBiasRow(false);
        table_.ComputeProcessUncertainty();
        table_.BlankZeroEntries();
    });
    UncerUnitsBox->setText(entry::q(s.MTEOffsetUnits));
    for (int r = 0; r < kErrorSourceRows; ++r) {
        for (const Column column : uncertainty::kNumberColumns) {
            ShowBeginning(box(column, r)); // the rows the import wrote
        }
    }
    RunBiasAnalysis();
    ReadCells();
    uncertainty::SaveErrorTable(table_.cells, s);
    snapshot_ = uncertainty::SnapshotState(s);
    RederiveStatisticsQuietly(s);
    if (const auto& refresh = siblingLinkHooks().RefreshMainScreen) {
        refresh();
    }
    if (auto* bar = findChild<QLabel*>(QStringLiteral("pnl_ControlsHdr(0)"))) {
        bar->setText(QStringLiteral("  Measurement Process Errors Table (Kestrium data "
                                    "imported: Cancel keeps them)"));
    }
}

// ------------------------------------------------------------------------------ Form Control

void MTEError::cmdFormControl_Click() {
    AnalysisState& s = state();
    const std::string command = s.FormControlCommand;
    if (command == "Random") {
        if (!s.OperationFailed) {
            ComputeRowLimits(RandomRow);
            ComputeEffectiveDf();
        }
        s.OperationFailed = false;
    } else if (command == "Correlations") {
        ComputeProcessUncertainty();
    }
    RunBiasAnalysis();
}

// ------------------------------------------------------------------------------ OK and Cancel

void MTEError::mnu_Exit_Click(int index) {
    if (index == 2) {
        CancelCommand();
    } else {
        OkCommand();
    }
}

// Steps 1 to 3 of OK: the names typed become the source names; a change asks whether they
// become the default names. False when the user cancelled (the names and DataChanged back).
bool MTEError::AskNameChange(bool& keepOpen) {
    AnalysisState& s = state();
    const bool dataChanged = s.DataChanged;
    bool renamed = false;
    for (const int r : {2, 3, 4, 5, 6, 8}) {
        s.ErrorSourceNames[r] = TrimBlanks(txt_Description[r]->text().toStdString());
        if (s.ErrorSourceNames[r] != snapshot_.ErrorSourceNames[r]) {
            renamed = true;
            s.DataChanged = true;
        }
    }
    keepOpen = false;
    if (!renamed) {
        return true;
    }
    const int answer = MsgBox("You have changed one or more error source names.  Do you want "
                              "the current names to be the default names?",
                              msg::YesNoCancel + msg::Question, "Error Source Name Change");
    if (answer == msg::Cancel) {
        for (int r = 1; r <= 8; ++r) {
            s.ErrorSourceNames[r] = snapshot_.ErrorSourceNames[r];
        }
        s.DataChanged = dataChanged;
        keepOpen = true;
        return false;
    }
    std::string why;
    if (answer == msg::Yes && !WriteErrorSourceNames(s, &why)) {
        ShowSettingsWriteError(why);
    }
    return true;
}

void MTEError::OkCommand() {
    AnalysisState& s = state();
    bool keepOpen = false;
    if (!AskNameChange(keepOpen)) {
        return;
    }
    ReadCells();
    uncertainty::SaveErrorTable(table_.cells, s);
    s.InputsChanged = true;
    RunBiasAnalysis();
    if (s.SampleSize[1] == 0 && s.SampleSize[2] == 0) {
        s.BiasAnalysisDone = false;
    }
    const uncertainty::WorksheetSnapshot& w = snapshot_;
    if (s.ProcessUncertainty != w.ProcessUncertainty) {
        s.DataChanged = true;
        s.InputsChanged = true;
        if (s.IncludeProcessUncertainty != 0) {
            s.LastMTEPctInTol = 0;
        }
    }
    if (s.IncludeProcessUncertainty != w.IncludeProcessUncertainty) {
        s.DataChanged = true;
        s.LastMTEPctInTol = 0;
    }
    for (int p = 1; p <= 2; ++p) {
        if (Differs(s.BiasInput3[p], w.BiasInput3[p]) ||
            Differs(s.BiasInput4[p], w.BiasInput4[p]) ||
            Differs(s.BiasInput2[p], w.BiasInput2[p])) {
            s.DataChanged = true;
        }
    }
    if (Differs(s.EstimatedBiasA, w.EstimatedBiasA) ||
        Differs(s.EstimatedBiasB, w.EstimatedBiasB) ||
        Differs(s.BiasCoverageFactor, w.BiasCoverageFactor) ||
        s.BiasCoverageFactorFormat != w.BiasCoverageFactorFormat ||
        Differs(s.BiasConfidence, w.BiasConfidence) ||
        s.BiasConfidenceFormat != w.BiasConfidenceFormat ||
        s.BiasCoverageFactorEntered != w.BiasCoverageFactorEntered) {
        s.DataChanged = true;
    }
    if (table_.TotalUncertaintyShown != OpenProcessUncertainty_ ||
        s.IncludeProcessUncertainty != OpenIncludeProcess_) {
        s.ResultsStale = true;
    }
    s.OffsetsInUse = false;
    s.WorksheetActive = false;
    const int include = s.IncludeProcessUncertainty;
    ui().setControlValue("chk_IncludeUncertainty", include);
    s.IncludeProcessUncertainty = include;
    s.UncertaintyScreenOpen = false;
    s.SilentValidation = false;
    ui().unloadWindow("CorrelationList");
    ui().unloadWindow("form_RunExternal");
    Unload();
    PressMainWindowButton("cmd_Form");
}

void MTEError::CancelCommand() {
    AnalysisState& s = state();
    uncertainty::RestoreState(snapshot_, s);
    // The edits re-derived the test uncertainty and rewrote the main window's ratio captions:
    // both follow the restored table again.
    RederiveStatisticsQuietly(s);
    s.OffsetsInUse = false;
    s.WorksheetActive = false;
    ui().unloadWindow("CorrelationList");
    Unload();
    s.UncertaintyScreenOpen = false;
    s.SilentValidation = false;
}

void MTEError::closeRequested() {
    // The close box runs Cancel, which unloads the window (not while the window loads).
    if (!Loading_) {
        mnu_Exit_Click(2);
    }
}

const QObject* MTEError::closeCommand() const {
    return mnu_Exit[2];
}

// Escape belongs to the cells (a name box takes back its name): the window leaves it alone.

void MTEError::aboutToUnload() {
    SetWorksheetNameBoxes({});
}

// ------------------------------------------------------------------------------ instance

QWidget* MTEError::Owner() {
    return mainWindowWidget();
}

MTEError* MTEErrorInstance() {
    return MTEError::Instance();
}

bool MTEErrorLoaded() {
    return MTEError::Loaded();
}

void ShowMTEError() {
    MTEError::Show();
}

void UnloadMTEError() {
    MTEError::UnloadInstance();
}

} // namespace vx
