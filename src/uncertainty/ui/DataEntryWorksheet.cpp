#include "uncertainty/ui/DataEntryWorksheet.h"

#include "engine/AnalysisState.h"
#include "engine/UiService.h"
#include "frame/plain/NumberFormat.h"
#include "frame/plain/NumberText.h"
#include "frame/ui/EditCommands.h"
#include "frame/ui/FocusedEdit.h"
#include "frame/ui/NumberControls.h"
#include "frame/ui/QtUiService.h"
#include "frame/ui/ScreenScaling.h"
#include "frame/ui/TypedNumberBoxes.h"
#include "frame/ui/WindowInstance.h"
#include "uncertainty/ui/MTEError.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionHeader>
#include <QStylePainter>
#include <QTableWidget>

namespace vx {

using uncertainty::Deviations;
using uncertainty::MeasuredValues;

namespace {

QString q(const std::string& text) {
    return QString::fromStdString(text);
}

NumberSeparators Separators(const AnalysisState& s) {
    return {s.DecimalSeparator, s.ThousandSeparator};
}

// The number part of a panel's text ("10.20 V" -> "10.20").
std::string NumberPart(const QString& text) {
    const std::string t = TrimBlanks(text.toStdString());
    return t.substr(0, t.find(' '));
}

// A cell the worksheet wrote keeps the reading it stands for beside its text (SampleCell): the
// text written, the reading and the decimals the text was written with.
constexpr int kShownRole = Qt::UserRole;
constexpr int kReadingRole = Qt::UserRole + 1;
constexpr int kDecimalsRole = Qt::UserRole + 2;

void WriteCell(QTableWidgetItem* item, const uncertainty::SampleCell& cell) {
    item->setText(q(cell.text));
    if (cell.held) {
        item->setData(kShownRole, item->text());
        item->setData(kReadingRole, cell.reading);
        item->setData(kDecimalsRole, cell.decimals);
    } else {
        item->setData(kShownRole, QVariant());
    }
}

// The cell as the statistics read it: the reading kept beside the text it still shows, else the
// text as typed, which is the user's (ReadTypedCell asks).
uncertainty::SampleCell ReadCell(const QTableWidgetItem* item) {
    uncertainty::SampleCell cell;
    if (!item) {
        return cell;
    }
    cell.text = item->text().toStdString();
    const QVariant shown = item->data(kShownRole);
    if (shown.isValid() && shown.toString() == item->text()) {
        cell.held = true;
        cell.reading = KeptNumber(item->data(kReadingRole));
        cell.decimals = int(KeptNumber(item->data(kDecimalsRole)));
    } else if (!TrimBlanks(cell.text).empty()) {
        double typed = 0;
        ReadTypedCell(item, typed);
    }
    return cell;
}

} // namespace

DataEntryWorksheet::DataEntryWorksheet(QWidget* parent) : ModalWorksheet(parent) {
    buildControls();
}

DataEntryWorksheet::~DataEntryWorksheet() {
    ReleaseWindowInstance(this);
}

uncertainty::SampleEntryMode DataEntryWorksheet::mode() const {
    return state().SampleEntryMode[k_] == 1 ? Deviations : MeasuredValues;
}

// ------------------------------------------------------------------------------ load

void DataEntryWorksheet::showEvent(QShowEvent* event) {
    if (!loaded_) {
        Form_Load();
        CentreOnScreen(this);
    }
    QDialog::showEvent(event);
}

void DataEntryWorksheet::Form_Load() {
    AnalysisState& s = state();
    Loading = true;
    k_ = s.DataEntryTarget == 2 ? 2 : 1;
    row_ = k_ == 1 ? 1 : 7;
    SampleSnapshot = uncertainty::SaveSampleSnapshot(s, k_);
    const NumberSeparators seps = Separators(s);
    ShowFigure(NominalValueBox, s.SUMode,
               q(FormatNumber(s.SUMode, s.SUModeFormat, seps) + " " + s.ModeUnits));
    if (s.MTEOffsetScale == 0) {
        s.MTEOffsetScale = 1.0;
    }
    if (s.SUOffsetScale == 0) {
        s.SUOffsetScale = 1.0;
    }
    units_ = uncertainty::SampleDeviationUnits(s, k_);
    DeviationUnits = units_.units;
    Frame3D1->setTitle(k_ == 1 ? tr("MTE Data Entry") : tr("SU Data Entry"));
    // The % confidence of the sample's row: the figure the row shows, or the number typed there.
    double confidence = 0;
    std::string confidenceText;
    if (MTEErrorLoaded()) {
        const QString name = QStringLiteral("ConfidenceBox(%1)").arg(row_);
        if (const auto* box = MTEErrorInstance()->findChild<QLineEdit*>(name)) {
            confidence = GetControlValue(box);
            confidenceText = box->text().toStdString();
        }
    }
    s.SampleConfidence[k_] = confidence / 100;
    s.SampleConfidenceFormat[k_] = FormatMaskFromText(confidenceText, seps);
    setWindowTitle(k_ == 1 ? tr("Measuring Parameter Data Entry")
                           : tr("Subject Parameter Data Entry"));
    MeanUnits = mode() == Deviations ? DeviationUnits : s.ModeUnits;
    measOption[mode() == Deviations ? 1 : 0]->setChecked(true);
    ShowHeader();
    chk_SamplingDistribution->setChecked(s.SampleUseMeanStdDev[k_] != 0);
    LoadGrid();
    ss->setCurrentCell(0, 0);
    // The user opens the window to type readings: the grid has the focus when it shows.
    ss->setFocus(Qt::OtherFocusReason);
    Loading = false;
    ComputeSampleStatistics();
    loaded_ = true;
}

void DataEntryWorksheet::ShowHeader() {
    const bool deviations = mode() == Deviations;
    const std::string header = deviations ? "Measured Deviation (" + DeviationUnits + ")"
                                          : "Measured Value (" + state().ModeUnits + ")";
    ss->setHorizontalHeaderLabels({q(header)});
    Label2->setText(deviations ? tr("Mean Deviation") : tr("Mean Value"));
}

void DataEntryWorksheet::LoadGrid() {
    AnalysisState& s = state();
    gridWriting_ = true;
    acceptedTexts_.assign(size_t(ss->rowCount()), AcceptedText{});
    for (int r = 0; r < ss->rowCount(); ++r) {
        WriteCell(ss->item(r, 0), {});
    }
    for (int j = 1; j <= s.SampleSize[k_] && j <= ss->rowCount(); ++j) {
        std::string mask;
        WriteCell(ss->item(j - 1, 0), uncertainty::StoredReadingCell(s, k_, j, mode(), mask));
        s.SampleReadingFormat[j][k_] = mask;
        acceptedTexts_[size_t(j - 1)] = {ss->item(j - 1, 0)->text(), false};
    }
    gridWriting_ = false;
}

std::vector<uncertainty::SampleCell> DataEntryWorksheet::Cells() const {
    std::vector<uncertainty::SampleCell> cells;
    const int rows = std::min(ss->rowCount(), uncertainty::kSampleGridRows);
    for (int r = 0; r < rows; ++r) {
        cells.push_back(ReadCell(ss->item(r, 0)));
    }
    return cells;
}

// ------------------------------------------------------------------------------ the sample

void DataEntryWorksheet::ComputeSampleStatistics() {
    AnalysisState& s = state();
    CurrentRow = ss->currentRow();
    const uncertainty::SampleComputation r = uncertainty::ComputeStatisticsFromCells(
        s, k_, Cells(), mode(), chk_SamplingDistribution->isChecked());
    MaxDecimals = r.maxDecimals;
    const uncertainty::SamplePanels p =
        uncertainty::SamplePanelTexts(s, k_, mode(), r.sd, MaxDecimals, MeanUnits);
    ShowFigure(MeanValuePanel, p.mean, q(p.MeanValuePanel));
    ShowFigure(SampleSizePanel, s.SampleSize[k_], q(p.SampleSizePanel));
    ShowFigure(StdDeviationPanel, p.stdDev, q(p.StdDeviationPanel));
    ShowFigure(pnl_MeanSigma, p.meanSigma, q(p.pnl_MeanSigma));
}

void DataEntryWorksheet::ConvertReadingsToDeviations() {
    ConvertGrid(true);
}

void DataEntryWorksheet::ConvertReadingsToValues() {
    ConvertGrid(false);
}

// The readings and the mean panel rewritten in the other entry mode; the standard deviation
// panel, always in deviation units, keeps its value.
// Each cell keeps the reading it stands for: a cell rewritten from a reading is never read
// back from its rewritten text, nor are the panels' figures.
void DataEntryWorksheet::ConvertGrid(bool toDeviations) {
    const AnalysisState& s = state();
    const NumberSeparators seps = Separators(s);
    const uncertainty::SampleEntryMode to = toDeviations ? Deviations : MeasuredValues;
    gridWriting_ = true;
    for (int r = 0; r < ss->rowCount() && r < int(acceptedTexts_.size()); ++r) {
        QTableWidgetItem* cell = ss->item(r, 0);
        if (cell && !TrimBlanks(cell->text().toStdString()).empty()) {
            WriteCell(cell, uncertainty::CellInMode(s, units_, ReadCell(cell), to));
            acceptedTexts_[size_t(r)] = {cell->text(), CellTextIsUsers(cell)};
        }
    }
    gridWriting_ = false;
    const std::string mean = NumberPart(MeanValuePanel->text());
    if (!mean.empty()) {
        const uncertainty::ShownMean shown = uncertainty::MeanInMode(
            s, units_, GetControlValue(MeanValuePanel), CountTypedDecimals(mean, seps), to);
        ShowFigure(MeanValuePanel, shown.value, q(shown.text + " " + MeanUnits));
    }
    const double sd = GetControlValue(StdDeviationPanel);
    if (sd > 0) {
        const std::string mask = FormatMaskFromText(NumberPart(StdDeviationPanel->text()), seps);
        ShowFigure(StdDeviationPanel, sd, q(FormatNumber(sd, mask, seps) + " " + DeviationUnits));
    }
}

void DataEntryWorksheet::measOption_Click(int index) {
    AnalysisState& s = state();
    if (Loading || index == s.SampleEntryMode[k_]) {
        return;
    }
    CellEdited = true;
    const int row = std::max(ss->currentRow(), 0);
    if (index == 1) {
        MeanUnits = DeviationUnits;
        ConvertReadingsToDeviations();
    } else {
        MeanUnits = s.ModeUnits;
        ConvertReadingsToValues();
    }
    s.SampleEntryMode[k_] = index;
    ShowHeader();
    ss->setCurrentCell(row, 0);
}

// ------------------------------------------------------------------------------ grid events

// A cell's text was changed by typing: a text that is no number is refused and the cell's
// earlier text comes back; an accepted text recomputes the sample once.
void DataEntryWorksheet::CellChanged(int row) {
    if (gridWriting_ || Loading || unloading_ || row < 0 || row >= int(acceptedTexts_.size())) {
        return;
    }
    QTableWidgetItem* cell = ss->item(row, 0);
    const QString text = cell->text();
    const std::string typed = text.toStdString();
    double reading = 0;
    if (!ReadTypedCell(cell, reading)) {
        gridWriting_ = true;
        const AcceptedText& accepted = acceptedTexts_[size_t(row)];
        PutBackCellText(cell, accepted.text, accepted.users);
        gridWriting_ = false;
        CellEdited = false;
        // The message waits until the grid has finished its edit.
        SayNotANumberLater(this, typed, Frame3D1->title().toStdString());
        return;
    }
    // The user's reading: no reading of the worksheet's stands behind the cell any more.
    gridWriting_ = true;
    cell->setData(kShownRole, QVariant());
    gridWriting_ = false;
    acceptedTexts_[size_t(row)] = {text, CellTextIsUsers(cell)};
    CellEdited = false;
    ComputeSampleStatistics();
}

void DataEntryWorksheet::CellLeft() {
    if (Loading || unloading_ || gridWriting_ || !CellEdited) {
        return;
    }
    CellEdited = false;
    ComputeSampleStatistics();
}

// Delete clears the selected cells. Any other key marks no edit: a reading typed is taken when
// its cell's text changes (CellChanged), and a key that changes no cell (a copy, a modifier, a
// caret or cell move) recomputes nothing.
bool DataEntryWorksheet::GridKeyDown(QKeyEvent* key) {
    if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
        RunGridEdit([this] { GridEditAction(ss, "Clear"); });
        CellEdited = false;
        ComputeSampleStatistics();
        return true;
    }
    return false;
}

// Cells that hold no number after a paste or another edit of several cells are emptied, with
// one message for the first of them.
void DataEntryWorksheet::RefuseInvalidCells(bool oneMessage) {
    std::string first;
    gridWriting_ = true;
    for (int r = 0; r < ss->rowCount() && r < int(acceptedTexts_.size()); ++r) {
        QTableWidgetItem* cell = ss->item(r, 0);
        double reading = 0;
        if (cell && !ReadCell(cell).held && !ReadTypedCell(cell, reading)) {
            if (first.empty()) {
                first = cell->text().toStdString();
            }
            cell->setText(QString());
        }
        acceptedTexts_[size_t(r)] = {cell ? cell->text() : QString(), CellTextIsUsers(cell)};
    }
    gridWriting_ = false;
    if (oneMessage && !first.empty()) {
        SayNotANumber(first, Frame3D1->title().toStdString());
    }
}

void DataEntryWorksheet::RunGridEdit(const std::function<void()>& edit) {
    gridWriting_ = true;
    edit();
    gridWriting_ = false;
    if (ss->rowCount() != uncertainty::kSampleGridRows) {
        ss->setRowCount(uncertainty::kSampleGridRows);
    }
    acceptedTexts_.resize(size_t(ss->rowCount()));
    ApplyRowColors();
    RefuseInvalidCells(true);
}

bool DataEntryWorksheet::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ss) {
        if (event->type() == QEvent::ShortcutOverride) {
            // The Delete key belongs to the grid while it has the focus.
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
                event->accept();
                return true;
            }
        } else if (event->type() == QEvent::KeyPress) {
            return GridKeyDown(static_cast<QKeyEvent*>(event));
        }
    } else if (event->type() == QEvent::Paint) {
        if (auto* corner = qobject_cast<QAbstractButton*>(watched)) {
            QStylePainter painter(corner);
            QStyleOptionHeader option;
            option.initFrom(corner);
            option.rect = corner->rect();
            option.text = QStringLiteral("#");
            option.textAlignment = Qt::AlignCenter;
            painter.drawControl(QStyle::CE_Header, option);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ------------------------------------------------------------------------------ edit commands

void DataEntryWorksheet::EditCommand(const std::string& command) {
    AnalysisState& s = state();
    if (command == "Copy") {
        EditCopy();
        return;
    }
    if (command == "Insert") {
        const QTableWidgetItem* last = ss->item(uncertainty::kSampleGridRows - 1, 0);
        if (last && !TrimBlanks(last->text().toStdString()).empty()) {
            ui().beep(); // the last reading would leave the sample
            return;
        }
        RunGridEdit([this] { GridEditAction(ss, "Insert"); });
        return;
    }
    if (command == "Cut") {
        RunGridEdit([] { EditCut(); });
        s.DataChanged = true;
    } else if (command == "Paste") {
        RunGridEdit([] { EditPaste(); });
        s.DataChanged = true;
    } else if (command == "Delete") {
        RunGridEdit([] { EditDelete(); });
    } else if (command == "DeleteRow") {
        RunGridEdit([this] { GridEditAction(ss, "Delete"); });
    } else if (command == "FillDown") {
        FillDown();
    } else {
        return;
    }
    ComputeSampleStatistics();
}

// The first row of the marked block is copied onto every row of the block (the active cell
// alone when no block is marked).
void DataEntryWorksheet::FillDown() {
    int top = ss->currentRow(), bottom = top, left = 0, right = 0;
    const QList<QTableWidgetSelectionRange> ranges = ss->selectedRanges();
    if (!ranges.isEmpty()) {
        top = ranges.first().topRow();
        bottom = ranges.first().bottomRow();
        left = ranges.first().leftColumn();
        right = ranges.first().rightColumn();
    }
    if (top < 0) {
        return;
    }
    RunGridEdit([&] {
        ss->clearSelection();
        ss->setRangeSelected(QTableWidgetSelectionRange(top, left, top, right), true);
        GridEditAction(ss, "Copy");
        for (int r = top; r <= bottom; ++r) {
            ss->clearSelection();
            ss->setCurrentCell(r, left);
            GridEditAction(ss, "Paste");
        }
    });
}

// ------------------------------------------------------------------------------ OK and Cancel

void DataEntryWorksheet::mnu_Exit_Click(int index) {
    index == 0 ? OkCommand() : CancelCommand();
}

void DataEntryWorksheet::OkCommand() {
    AnalysisState& s = state();
    s.OperationFailed = false;
    s.SampleUncertaintyTyped[k_] = false;
    ComputeSampleStatistics();
    const uncertainty::SampleRowTexts texts = uncertainty::CommitSample(s, k_, mode(), MaxDecimals);
    // The limits and uncertainty go with the sample's figures: the worksheet's recomputation
    // takes them, not the numbers their rounded texts spell.
    QWidget* sheet = MTEErrorLoaded() ? MTEErrorInstance() : nullptr;
    auto write = [this, sheet](const char* box, const std::string& text, const double* figure) {
        const QString name = QStringLiteral("%1(%2)").arg(QLatin1String(box)).arg(row_);
        auto* cell = sheet ? sheet->findChild<QLineEdit*>(name) : nullptr;
        if (cell && figure && !text.empty()) {
            ShowFigure(cell, *figure, QString::fromStdString(text));
        } else {
            ui().setWindowControlText("MTEError", name.toStdString(), text);
        }
    };
    write("LimitsBox", texts.LimitsBox, &texts.limits);
    write("ConfidenceBox", texts.ConfidenceBox, &texts.confidence);
    if (!texts.txt_DegreesFreedom.empty()) {
        write("txt_DegreesFreedom", texts.txt_DegreesFreedom, &texts.degreesFreedom);
    }
    write("UncertaintyBox", texts.UncertaintyBox, &texts.uncertainty);
    s.FormControlCommand = "Random";
    if (MTEErrorLoaded()) {
        if (auto* button =
                MTEErrorInstance()->findChild<QPushButton*>(QStringLiteral("cmdFormControl"))) {
            button->click();
        }
    }
    ui().unloadWindow("form_RunExternal");
    Unload();
}

void DataEntryWorksheet::CancelCommand() {
    AnalysisState& s = state();
    s.OperationFailed = false;
    uncertainty::RestoreSampleSnapshot(SampleSnapshot, s, k_);
    s.OperationFailed = true;
    ui().unloadWindow("form_RunExternal");
    Unload();
}

void DataEntryWorksheet::closeRequested() {
    CancelCommand();
}

const QObject* DataEntryWorksheet::closeCommand() const {
    return cancel_;
}

// ------------------------------------------------------------------------------ instance

QWidget* DataEntryWorksheet::Owner() {
    return MTEErrorLoaded() ? static_cast<QWidget*>(MTEErrorInstance()) : mainWindowWidget();
}

DataEntryWorksheet* DataEntryWorksheetInstance() {
    return DataEntryWorksheet::Instance();
}

bool DataEntryWorksheetLoaded() {
    return DataEntryWorksheet::Loaded();
}

void ShowDataEntryWorksheet() {
    DataEntryWorksheet::Show();
}

void UnloadDataEntryWorksheet() {
    DataEntryWorksheet::UnloadInstance();
}

} // namespace vx
