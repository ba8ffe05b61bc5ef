#include "offsets/ui/OffsetCalc.h"

#include "engine/UiService.h"
#include "frame/plain/FigureDecimals.h"
#include "frame/plain/NumberText.h"
#include "frame/ui/EntryFilter.h"
#include "frame/ui/FocusedEdit.h"
#include "frame/ui/NumberControls.h"
#include "frame/ui/QtUiService.h"
#include "frame/ui/ScreenScaling.h"
#include "frame/ui/ToolbarImages.h"
#include "frame/ui/WindowInstance.h"
#include "mainwindow/plain/MainScreenText.h"
#include "offsets/plain/MTEUncertaintyMode.h"
#include "offsets/plain/WorksheetLoad.h"
#include "units/ui/UnitsLists.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>

#include <cmath>
#include <exception>

namespace vx {

namespace {

std::string text(const QLineEdit* box) {
    return box->text().toStdString();
}

UnitListChoice choice(const QComboBox* list) {
    return {list->currentIndex(), list->currentText().toStdString()};
}

// The text of a main window control (a text box's text), empty without a main window.
std::string mainText(const char* control) {
    return ui().caption(control);
}

// The text a main window box shows once the main window is active: the text its refresh writes
// from the analysis (its box itself may still show what it showed before an earlier OK of this
// worksheet: opened again from the uncertainty worksheet, the main window is not activated in
// between). A figure the refresh cannot write leaves the box's own text.
std::string shownInMain(const char* control, std::string (*shown)(const AnalysisState&)) {
    try {
        return shown(state());
    } catch (const std::exception&) {
        return mainText(control);
    }
}

std::string nominalText(const AnalysisState& s) {
    return ValueWithUnits(s.SUMode, s.SUModeFormat, s.ModeUnits);
}

} // namespace

OffsetCalc::OffsetCalc(QWidget* parent) : ModalWorksheet(parent) {
    buildControls();
    connectHandlers();
}

OffsetCalc::~OffsetCalc() {
    // The entry handlers call members of this window: they go first, so that focus moving
    // between the boxes while QWidget takes them down reaches no handler.
    delete entries_;
    entries_ = nullptr;
    ReleaseWindowInstance(this);
}

// ------------------------------------------------------------------------------ the boxes

offsets::UnitsView OffsetCalc::unitsView() const {
    return {areaText(), choice(ModeUnitsBox), choice(SUOffsetUnitsBox), choice(MTEOffsetUnitsBox),
            toleranceUnitsShown()};
}

std::string OffsetCalc::areaText() const {
    return (MeasAreaBox->currentIndex() >= 0 ? MeasAreaBox->currentText()
                                             : MeasAreaBox->placeholderText())
        .toStdString();
}

bool OffsetCalc::toleranceUnitsShown() const {
    return !ModeUnitsButton->isChecked();
}

offsets::PartEntries OffsetCalc::partEntries() const {
    return {valueOf(SUUpperFixedBox), valueOf(SULowerFixedBox), valueOf(MTEFixedBox),
            valueOf(SUUpperPctBox),   valueOf(SULowerPctBox),   valueOf(MTEPctBox)};
}

offsets::PartTexts OffsetCalc::partsOf(const QLineEdit* fixed, const QLineEdit* pct) const {
    return {text(fixed), text(pct), valueOf(fixed), valueOf(pct)};
}

double OffsetCalc::valueOf(const QLineEdit* box) const {
    if (box == figureBox_) {
        return figureValue_;
    }
    // A text of the program's again (an Undo, by key or menu, that took back the typing) that is
    // the text a figure was shown with reads as that figure.
    if (!TextIsUsers(box)) {
        RestoreShownFigure(const_cast<QLineEdit*>(box));
    }
    return GetControlValue(box);
}

void OffsetCalc::showParts(QLineEdit* fixed, QLineEdit* pct, const offsets::PartTexts& parts) {
    showFigure(fixed, parts.fixedValue, parts.fixed);
    showFigure(pct, parts.pctValue, parts.pct);
}

void OffsetCalc::copyBox(const QLineEdit* from, QLineEdit* to) {
    showFigure(to, valueOf(from), text(from));
}

offsets::Sidedness OffsetCalc::sidedness() const {
    if (opt_Tolerance[2]->isChecked()) {
        return offsets::Sidedness::SingleLower;
    }
    return opt_Tolerance[0]->isChecked() ? offsets::Sidedness::TwoSided
                                         : offsets::Sidedness::SingleUpper;
}

const QLineEdit* OffsetCalc::sideOffsetBox(bool upper) const {
    switch (sidedness()) {
    case offsets::Sidedness::TwoSided:
        return upper ? SUUpperOffsetBox : SULowerOffsetBox;
    case offsets::Sidedness::SingleUpper:
        return upper ? SUUpperOffsetBox : nullptr;
    case offsets::Sidedness::SingleLower:
        return upper ? nullptr : SUUpperOffsetBox;
    }
    return nullptr;
}

void OffsetCalc::setBoxText(QLineEdit* box, const std::string& value) {
    const QString t = QString::fromStdString(value);
    if (box->text() != t) {
        box->setText(t);
    }
}

void OffsetCalc::showFigure(QLineEdit* box, double value, const std::string& shown) {
    const QLineEdit* outerBox = figureBox_;
    const double outerValue = figureValue_;
    figureBox_ = box;
    figureValue_ = value;
    ShowFigure(box, value, QString::fromStdString(shown));
    figureBox_ = outerBox;
    figureValue_ = outerValue;
}

offsets::ShownNumber OffsetCalc::shownNumber(const QLineEdit* box) const {
    return {valueOf(box), text(box)};
}

void OffsetCalc::writeOffset(const offsets::OffsetResult& r) {
    QLineEdit* box = r.box == offsets::OffsetBox::SUUpperOffsetBox   ? SUUpperOffsetBox
                     : r.box == offsets::OffsetBox::SULowerOffsetBox ? SULowerOffsetBox
                                                                     : MTEOffsetBox;
    showFigure(box, r.boxFigure, r.boxText);
    computedOffsets_.insert(box, {text(box), r.boxFigure, r.shownValue});
}

offsets::ShownOffset OffsetCalc::shownOffset(const QLineEdit* box) const {
    offsets::ShownOffset shown{text(box), valueOf(box)};
    const auto computed = computedOffsets_.constFind(box);
    if (computed != computedOffsets_.cend() && computed->text == shown.text && ShownFigure(box)) {
        shown.value = computed->value;
    }
    return shown;
}

// The box's value in mode units: the value computed for its text, or the figure it shows (an
// uncertainty derived or the number typed, in the units shown).
double OffsetCalc::shownOffsetValue(const QLineEdit* box, double scale) const {
    return offsets::ShownOffsetValue(shownOffset(box), toleranceUnitsShown(), scale);
}

void OffsetCalc::focusBox(const std::string& name) {
    if (auto* box = findChild<QLineEdit*>(QString::fromStdString(name))) {
        if (box->isEnabled() && box->isVisible()) {
            box->setFocus(Qt::OtherFocusReason);
        }
    }
}

void OffsetCalc::showBias(const offsets::BiasResult& r, QLineEdit* box, QLabel* caption) {
    if (r.focus) {
        focusBox(*r.focus);
    }
    if (r.biasText) {
        showFigure(box, r.biasFigure, *r.biasText);
    }
    if (r.distribution) {
        caption->setText(QString::fromStdString(*r.distribution));
    }
}

// ------------------------------------------------------------------------------ arithmetic

void OffsetCalc::ComputeSUUpperOffset() {
    AnalysisState& s = state();
    const auto r = offsets::ComputeSUUpperOffset(
        s, unitsView(), partsOf(SUUpperFixedBox, SUUpperPctBox), text(txt_Mode));
    if (!r) {
        return;
    }
    SUOffsetDisplayExponent = r->displayExponent;
    writeOffset(*r);
    s.UpperLimitFormat = r->mask;
    s.SUUpperLimit = r->limit;
    ComputeSUBiasUncertainty();
}

void OffsetCalc::ComputeSULowerOffset() {
    AnalysisState& s = state();
    const auto r = offsets::ComputeSULowerOffset(
        s, unitsView(), sidedness(), partsOf(SUUpperFixedBox, SUUpperPctBox),
        partsOf(SULowerFixedBox, SULowerPctBox), text(txt_Mode));
    if (!r) {
        return;
    }
    SUOffsetDisplayExponent = r->displayExponent;
    if (r->box == offsets::OffsetBox::None) {
        return;
    }
    writeOffset(*r);
    s.LowerLimitFormat = r->mask;
    s.SULowerLimit = r->limit;
    ComputeSUBiasUncertainty();
}

void OffsetCalc::ComputeMTEOffset() {
    const auto r = offsets::ComputeMTEOffset(state(), unitsView(), partsOf(MTEFixedBox, MTEPctBox),
                                             text(txt_Mode));
    if (!r) {
        return;
    }
    MTEOffsetDisplayExponent = r->displayExponent;
    MTEOffsetFormat = r->mask;
    writeOffset(*r);
    ComputeMTEBiasUncertainty();
}

void OffsetCalc::ComputeSUBiasUncertainty() {
    if (WorksheetLoading) {
        return;
    }
    const offsets::BiasResult r = offsets::ComputeSUBiasUncertainty(
        state(), unitsView(), sidedness(), partEntries(),
        {shownOffset(SUUpperOffsetBox), shownOffset(SULowerOffsetBox)});
    showBias(r, txt_SUBiasUncertainty, pnl_Distribution[0]);
}

void OffsetCalc::ComputeMTEBiasUncertainty() {
    if (WorksheetLoading) {
        return;
    }
    const offsets::BiasResult r = offsets::ComputeMTEBiasUncertainty(
        state(), unitsView(), partEntries(), shownOffset(MTEOffsetBox), mteFigureMask(false));
    showBias(r, txt_MTEBiasUncertainty, pnl_Distribution[1]);
}

void OffsetCalc::ValidateOffsetEntries() {
    if (const auto box = offsets::ValidateOffsetEntries(state(), partEntries())) {
        focusBox(*box);
    }
}

void OffsetCalc::DetectChanges() {
    ChangesDetected = offsets::DetectChanges(state(), snapshot_);
}

// The uncertainty conversions read the figures the boxes hold (GetControlValue) and write the
// figures they derive with their values kept: a box read again gives the figure, never the
// number its rounded text reads as.
void OffsetCalc::ComputeConfidenceFromCoverage() {
    AnalysisState& s = state();
    if (const auto t = offsets::ComputeConfidenceFromCoverage(s, shownNumber(MTEPctBox),
                                                              valueOf(MTEFixedBox))) {
        showFigure(txt_PctInTol[1], s.MTEPctInTol, *t);
    }
}

void OffsetCalc::ComputeCoverageFactor() {
    AnalysisState& s = state();
    if (const auto t = offsets::ComputeCoverageFactor(s, text(txt_PctInTol[1]))) {
        showFigure(MTEPctBox, s.MTECoverageFactor, *t);
    }
}

void OffsetCalc::ExpandedFromStandardUncertainty() {
    const offsets::UncertaintyText r = offsets::ExpandedFromStandardUncertainty(
        state(), unitsView(), shownNumber(txt_MTEBiasUncertainty));
    MTEOffsetDisplayExponent = r.displayExponent;
    if (r.text) {
        showFigure(MTEOffsetBox, r.shownValue, *r.text);
        // The distribution follows the degrees of freedom U was derived with, as it does when
        // U drives u.
        pnl_Distribution[1]->setText(
            QString::fromStdString(offsets::MTEDistributionCaption(state())));
    }
}

void OffsetCalc::StandardFromExpandedUncertainty() {
    const offsets::StandardUncertaintyText r =
        offsets::StandardFromExpandedUncertainty(state(), unitsView(), shownNumber(MTEOffsetBox));
    MTEOffsetDisplayExponent = r.displayExponent;
    if (r.text) {
        showFigure(txt_MTEBiasUncertainty, r.shownValue, *r.text);
    }
    if (r.distribution) {
        pnl_Distribution[1]->setText(QString::fromStdString(*r.distribution));
    }
}

void OffsetCalc::ConvertMTEDisplayUnits() {
    reexpressMTEFigures(shownNumber(MTEOffsetBox), shownNumber(txt_MTEBiasUncertainty));
}

void OffsetCalc::reexpressMTEFigures(const offsets::ShownNumber& expanded,
                                     const offsets::ShownNumber& standard) {
    const offsets::DisplayUnitsTexts t =
        offsets::ConvertMTEDisplayUnits(state(), unitsView(), expanded, standard);
    MTEOffsetDisplayExponent = t.displayExponent;
    showFigure(MTEOffsetBox, t.expandedValue, t.expanded);
    showFigure(txt_MTEBiasUncertainty, t.standardValue, t.standard);
}

offsets::DisplayUnitsTexts OffsetCalc::mteFiguresInToleranceUnits() const {
    const offsets::ShownNumber expanded = shownNumber(MTEOffsetBox);
    const offsets::ShownNumber standard = shownNumber(txt_MTEBiasUncertainty);
    if (toleranceUnitsShown()) {
        return {expanded.text, standard.text, MTEOffsetDisplayExponent, expanded.value,
                standard.value};
    }
    offsets::UnitsView view = unitsView();
    view.toleranceUnits = true;
    if (opt_MTETolerance[1]->isChecked()) {
        return offsets::ConvertMTEDisplayUnits(state(), view, expanded, standard);
    }
    if (const auto r = offsets::ComputeMTEOffset(state(), view, partsOf(MTEFixedBox, MTEPctBox),
                                                 text(txt_Mode))) {
        return {r->boxText, standard.text, r->displayExponent, r->boxFigure, standard.value};
    }
    return {expanded.text, standard.text, 0, expanded.value, standard.value};
}

std::string OffsetCalc::mteFigureMask(bool standard) const {
    const offsets::DisplayUnitsTexts t = mteFiguresInToleranceUnits();
    return DecimalFormatMask(CountTypedDecimals(standard ? t.standard : t.expanded) +
                             t.displayExponent);
}

// ------------------------------------------------------------------------------ load

bool OffsetCalc::LoadAreaList() {
    if (areaListRead_) {
        return !CloseOnActivate;
    }
    areaListRead_ = true;
    AnalysisState& s = state();
    atOpening_ = offsets::SnapshotState(s);
    SetupToolbar();
    WorksheetLoading = true;
    EntryEdited = false;
    s.OffsetsInUse = false;
    Lbl_SUUpper->setText(QStringLiteral("Upper Tolerance"));
    Lbl_SULower->setText(QStringLiteral("Lower Tolerance"));
    mnu_Edit[6]->setEnabled(ui().hasWindow("UnitsRevision"));
    for (int i = 1; i <= 2; ++i) {
        mnu_Reliability[i]->setEnabled(ui().hasWindow("ReliabilityModelCoefficients"));
        mnu_Bias[i]->setEnabled(ui().hasWindow("BiasCalcOption"));
        mnu_View[i]->setEnabled(ui().hasWindow(i == 1 ? "SUPlot" : "MTEPlot"));
    }
    CloseOnActivate = false;
    LoadMeasurementAreas(MeasAreaBox);
    if (s.OperationFailed) {
        ui().setBusy(false);
        s.OperationFailed = false;
        CloseOnActivate = true;
        return false;
    }
    return true;
}

void OffsetCalc::Form_Load() {
    AnalysisState& s = state();
    loaded_ = true;
    if (!LoadAreaList()) {
        return;
    }
    if (MeasAreaBox->count() > 0) {
        s.UnitsDatabaseOpen = true;
    }
    showFigure(txt_PctInTol[0], s.SUPctInTol, FormatNumber(s.SUPctInTol, s.SUPctInTolFormat));
    showFigure(txt_PctInTol[1], s.MTEPctInTol, FormatNumber(s.MTEPctInTol, s.MTEPctInTolFormat));
    chk_Symmetric->setChecked(s.SymmetricTolerances);
    chk_PhysicalLimit->setChecked(s.PhysLimitRequired);
    const int side = s.ToleranceSingleUpper ? 1 : (s.ToleranceSingleLower ? 2 : 0);
    opt_Tolerance[side]->setChecked(true);
    opt_MTETolerance[s.MTESpecMode == 1 ? 1 : 0]->setChecked(true);
    LoadWorksheetValues();
    SnapshotState();
}

void OffsetCalc::LoadWorksheetValues() {
    AnalysisState& s = state();
    (s.OffsetDisplayToleranceUnits ? OffsetUnitsButton : ModeUnitsButton)->setChecked(true);
    if (!s.OffsetsInUse) {
        EntryEdited = false;
        SnapshotState();
        snapshot_.OffsetDisplayToleranceUnits = s.OffsetDisplayToleranceUnits;
        s.OffsetsInUse = true;
    }
    LoadUnitLists();
    showFigure(txt_Mode, s.SUMode, FormatNumber(s.SUMode, s.SUModeFormat));
    s.ModeDecimals = CountTypedDecimals(shownInMain("ModeBox", nominalText));
    showFigure(txt_PctInTol[0], s.SUPctInTol, FormatNumber(s.SUPctInTol, s.SUPctInTolFormat));
    showFigure(txt_PctInTol[1], s.MTEPctInTol, FormatNumber(s.MTEPctInTol, s.MTEPctInTolFormat));
    LoadScales();
    LoadRows();
    LoadMTERow();
    const offsets::Sidedness side = sidedness();
    if (side != offsets::Sidedness::SingleLower) {
        ComputeSUUpperOffset();
    }
    if (side != offsets::Sidedness::SingleUpper) {
        ComputeSULowerOffset();
    }
    if (s.MTESpecMode == 0) {
        ComputeMTEOffset();
    }
    s.OffsetsInUse = true;
    WorksheetLoading = false;
    ComputeSUBiasUncertainty();
    if (s.MTESpecMode == 0) {
        ComputeMTEBiasUncertainty();
    } else {
        LoadUncertaintyValues();
    }
    ui().setBusy(false);
}

// Steps 3 and 4: the area and the three unit lists of the stored units; loading never marks
// the analysis changed.
void OffsetCalc::LoadUnitLists() {
    AnalysisState& s = state();
    UnitListsReloading = true;
    ModeUnitsBox->clear();
    SUOffsetUnitsBox->clear();
    MTEOffsetUnitsBox->clear();
    if (s.MeasurementArea == "None") {
        s.MeasurementArea.clear();
    }
    if (s.MeasurementArea.empty()) {
        MeasAreaBox->setCurrentIndex(-1);
        s.SUOffsetUnits.clear();
        s.MTEOffsetUnits.clear();
        s.SUOffsetScale = 1;
        s.MTEOffsetScale = 1;
    } else {
        // The analysis's area and units as it was made with them, whatever the units database
        // holds now (a unit deleted, renamed or sized otherwise since).
        const bool dataChanged = s.DataChanged;
        SelectHeldArea(MeasAreaBox, s.MeasurementArea);
        AreaIndexOnEntry = MeasAreaBox->currentIndex();
        LoadHeldUnitLists(
            ModeUnitsBox, SUOffsetUnitsBox, MTEOffsetUnitsBox, s.MeasurementArea,
            {s.ModeUnits, s.SUOffsetUnits, s.MTEOffsetUnits, s.SUOffsetScale, s.MTEOffsetScale});
        s.DataChanged = dataChanged;
    }
    UnitListsReloading = false;
}

// Steps 6 to 11: "ppm" scales, the lists under "ppm" mode units, the exponents.
void OffsetCalc::LoadScales() {
    AnalysisState& s = state();
    const bool modePpm = ModeUnitsBox->currentText() == QStringLiteral("ppm");
    struct OffsetList {
        QComboBox* list;
        double& scale;
    };
    const OffsetList lists[] = {{SUOffsetUnitsBox, s.SUOffsetScale},
                                {MTEOffsetUnitsBox, s.MTEOffsetScale}};
    for (const OffsetList& l : lists) {
        if (modePpm) {
            l.scale = 1;
        } else if (l.list->currentText() == QStringLiteral("ppm")) {
            if (!RelativeUnitRefused(l.list)) {
                l.scale = 1000000.0 / std::fabs(s.SUMode);
                s.UnitMultipliers.set(l.list->currentIndex(), 1.0 / l.scale);
            }
        }
    }
    for (QComboBox* list : {SUOffsetUnitsBox, MTEOffsetUnitsBox}) {
        if (modePpm) {
            list->setCurrentIndex(ModeUnitsBox->currentIndex());
        }
        list->setEnabled(!modePpm);
    }
    pnl_PhysLimitUnits->setText(QStringLiteral(" ") + ModeUnitsBox->currentText());
    s.SUUnitsExponent = offsets::SUUnitsExponentOfLists(s, unitsView());
    pnl_SULowerOffset->setVisible(s.ToleranceTwoSided);
}

// Steps 12 and 13: the fixed-part formats and the two rows by sidedness.
void OffsetCalc::LoadRows() {
    AnalysisState& s = state();
    const bool offsetsInMain = ui().controlValue("optOffsets(1)") != 0;
    const std::string upperText = shownInMain("UpperLimitBox", UpperSideText);
    const std::string lowerText = shownInMain("LowerLimitBox", LowerSideText);
    const std::optional<double> ppmOf = offsets::PpmNominal(s, unitsView(), true);
    const bool decimalShift = DecimalShiftFactor(s.SUOffsetScale);
    auto format = [&](double fixed, double pct, const std::string& limitText,
                      const std::string& held) {
        return offsets::FixedPartFormat({fixed, pct, limitText, offsetsInMain, s.SUUnitsExponent,
                                         s.ModeDecimals, ppmOf, decimalShift, held});
    };
    if (!s.ToleranceSingleLower) {
        s.SUUpperFixedFormat =
            format(s.SUUpperFixedOffset, s.SUUpperPctOfReading, upperText, s.SUUpperFixedFormat);
    }
    if (!s.ToleranceSingleUpper) {
        s.SULowerFixedFormat =
            format(s.SULowerFixedOffset, s.SULowerPctOfReading, lowerText, s.SULowerFixedFormat);
    }
    const offsets::PartTexts first =
        offsets::RowTexts(s.ToleranceSingleLower ? offsets::LowerSide(s, lowerText)
                                                 : offsets::UpperSide(s, upperText));
    showParts(SUUpperFixedBox, SUUpperPctBox, first);
    if (s.ToleranceTwoSided) {
        for (QLineEdit* box : {SULowerOffsetBox, SULowerFixedBox, SULowerPctBox}) {
            box->setEnabled(!s.SymmetricTolerances);
        }
        showParts(SULowerFixedBox, SULowerPctBox,
                  {offsets::FixedPartText(s.SULowerFixedOffset, s.SULowerFixedFormat,
                                          s.LowerLimitFormat, s.SUUnitsExponent),
                   offsets::PctPartText(s.SULowerPctOfReading, s.SULowerPctFormat),
                   s.SULowerFixedOffset, s.SULowerPctOfReading});
        ComputeSULowerOffset();
        chk_PhysicalLimit->hide();
        return;
    }
    Lbl_SULower->setText(QStringLiteral("Physical Limit"));
    chk_PhysicalLimit->show();
    chk_PhysicalLimit->setChecked(s.PhysLimitRequired);
    pnl_SULowerOffset->hide();
    pnl_SULowerPct->hide();
    SULowerFixedBox->setEnabled(s.PhysLimitRequired);
    showPhysicalLimit(s.PhysLimitRequired);
}

// Steps 14 to 16: the MTE row in tolerance or uncertainty mode. In tolerance mode the fixed
// box shows the fixed part stored: the texts kept beside the main window's MTE boxes are those
// of an uncertainty (U and u, written by an OK in uncertainty mode), never a fixed part typed
// (a fixed part typed in the main window equal to the U kept brought back u's text as the
// fixed part, and OK stored it). The fixed part and the % of reading show the decimals of the
// masks the analysis holds for them (which an entry in the main window stores too), as the main
// window shows them once it is active: its boxes may still show what they showed before an
// earlier OK of this worksheet (opened again from the uncertainty worksheet, the main window is
// not activated in between), and their decimals made 0.05 + 0.0005 % "0.05 + 0" and a fixed
// part 0.00005 "0.0001".
void OffsetCalc::LoadMTERow() {
    AnalysisState& s = state();
    MTEOffsetDisplayExponent = offsets::MTEDisplayExponentOfLists(s, unitsView());
    if (s.MTESpecMode == 0) {
        MTEFixedMask = offsets::HeldFixedPartMask(s);
        const double fixed = s.MTEFixedErrorLimit * s.MTEOffsetScale;
        showFigure(MTEFixedBox, fixed, FormatNumber(fixed, MTEFixedMask));
        showFigure(MTEPctBox, s.MTEPctOfReading,
                   FormatNumber(s.MTEPctOfReading, s.MTEPctOfReadingFormat));
        return;
    }
    showDegreesOfFreedom();
    if (s.MTECoverageFactorEntered) {
        showFigure(MTEPctBox, s.MTECoverageFactor,
                   FormatNumber(s.MTECoverageFactor, s.MTEPctInTolFormat));
        ComputeConfidenceFromCoverage();
    } else {
        showFigure(txt_PctInTol[1], s.MTEPctInTol,
                   FormatNumber(s.MTEPctInTol, s.MTEPctInTolFormat));
        ComputeCoverageFactor();
    }
    showDegreesOfFreedom();
}

void OffsetCalc::showDegreesOfFreedom() {
    const double df = state().MTEDegreesOfFreedom;
    showFigure(MTEFixedBox, df, GeneralNumberText(df));
}

void OffsetCalc::showPhysicalLimit(bool shown) {
    const AnalysisState& s = state();
    if (shown) {
        showFigure(SULowerFixedBox, s.SUPhysLimit,
                   FormatNumber(s.SUPhysLimit, s.PhysicalLimitFormat));
    } else {
        setBoxText(SULowerFixedBox, "");
    }
}

// Step 19 in uncertainty mode: the typed uncertainty shown, the other derived from it.
void OffsetCalc::LoadUncertaintyValues() {
    AnalysisState& s = state();
    if (s.MTEOffsetScale == 0) {
        s.MTEOffsetScale = 1;
    }
    const bool tol = s.OffsetDisplayToleranceUnits;
    // The stored figure, in the units shown, with its value kept: what the other box derives from
    // it, and what OK stores, is the figure itself. The mask counts its decimals in the MTE units
    // with the exponent; in the nominal's units a figure in "ppm" of the nominal shows every digit
    // of its amount (0.25 ppm of 5 MHz is 0.00000125 MHz, which the mask's seven decimals round).
    const std::optional<double> ppmOf = offsets::PpmNominal(s, unitsView(), false);
    auto show = [&](QLineEdit* box, double value, const std::string& format) {
        const double inMTEUnits = value * s.MTEOffsetScale;
        const int decimals = decimals::Shifted(CountDecimals(format), MTEOffsetDisplayExponent);
        const double shown = tol ? inMTEUnits : value;
        std::string number = FormatNumber(shown, format);
        if (tol) {
            number = FormatNumber(shown, DecimalFormatMask(decimals));
        } else if (ppmOf) {
            number = FormatNumber(shown, DecimalFormatMask(decimals::PpmInNominalUnits(
                                             inMTEUnits, decimals, *ppmOf)));
        }
        showFigure(box, shown, number + " " + (tol ? s.MTEOffsetUnits : s.ModeUnits));
    };
    if (s.MTEStandardUncertaintyEntered) {
        show(txt_MTEBiasUncertainty, s.MTEStandardUncertainty, s.MTEStandardUncertaintyFormat);
        ExpandedFromStandardUncertainty();
    } else {
        show(MTEOffsetBox, s.MTETotalErrorLimit, s.MTETotalFormat);
        StandardFromExpandedUncertainty();
    }
}

// ------------------------------------------------------------------------------ area box

void OffsetCalc::MeasAreaBox_Event0() {
    AreaIndexOnEntry = MeasAreaBox->currentIndex();
}

void OffsetCalc::MeasAreaBox_Event13() {
    if (WorksheetLoading || MeasAreaBox->currentIndex() == AreaIndexOnEntry) {
        return;
    }
    EntryEdited = true;
    MeasAreaBox_Event9();
    AreaIndexOnEntry = MeasAreaBox->currentIndex();
}

void OffsetCalc::MeasAreaBox_Event9() {
    if (!EntryEdited || UnitListsReloading) {
        return;
    }
    AnalysisState& s = state();
    EntryEdited = false;
    s.DataChanged = true;
    ui().setBusy(true);
    UnitListsReloading = true;
    for (QComboBox* list : {ModeUnitsBox, SUOffsetUnitsBox, MTEOffsetUnitsBox}) {
        list->clear();
    }
    const std::string area = areaText();
    for (QComboBox* list : {ModeUnitsBox, SUOffsetUnitsBox, MTEOffsetUnitsBox}) {
        std::string primary;
        LoadUnitsCombo(list, area, primary);
    }
    UnitListsReloading = false;
    EntryEdited = true;
    ModeUnitsBox_Event9();
    EntryEdited = false;
    if (!area.empty() && ModeUnitsBox->count() == 0) {
        MsgBox(JoinLines({"Error: No units were found in this Measurement Area.",
                          "The Units.Inf file may be corrupt."}),
               msg::OkOnly, "Invalid Units.Inf Entry");
    } else {
        s.ModeUnits = ModeUnitsBox->currentText().toStdString();
        s.SUOffsetUnits = s.ModeUnits;
        s.MTEOffsetUnits = s.ModeUnits;
    }
    ui().setBusy(false);
}

// ------------------------------------------------------------------------------ activation

void OffsetCalc::showEvent(QShowEvent* event) {
    if (!loaded_) {
        Form_Load();
    }
    QDialog::showEvent(event);
    if (activation_.firstShown()) {
        Form_Activate();
    }
}

bool OffsetCalc::event(QEvent* event) {
    if (activation_.activated(this, event) && !unloading_) {
        Form_Activate();
    }
    return QDialog::event(event);
}

void OffsetCalc::Form_Activate() {
    adjustSize();
    // Centred when it opens and whenever its size changed; a window that only became active
    // again stays where it is (moving a shown window once more put it a title bar lower each
    // time).
    if (size() != centredSize_) {
        CentreOnScreen(this);
        centredSize_ = size();
    }
    if (CloseOnActivate) {
        // Once the show that runs this is over: a window hidden while it is being shown is
        // still put on the screen, as an empty frame, and a modal run not yet started cannot be
        // ended.
        QMetaObject::invokeMethod(
            this, [this] { Unload(); }, Qt::QueuedConnection);
    }
}

// ------------------------------------------------------------------------------ check boxes

void OffsetCalc::chk_PhysicalLimit_Click(bool value) {
    AnalysisState& s = state();
    s.PhysLimitRequired = value;
    SULowerFixedBox->setEnabled(value);
    showPhysicalLimit(value);
    ui().setBusy(false);
}

void OffsetCalc::chk_Symmetric_Click(bool value) {
    AnalysisState& s = state();
    if (WorksheetLoading || value == s.SymmetricTolerances) {
        return;
    }
    s.SymmetricTolerances = value;
    if (value) {
        s.SULowerLimit = s.SUMode - s.SUUpperOffset;
        s.SULowerOffset = s.SUUpperOffset;
        s.SULowerFixedOffset = s.SUUpperFixedOffset;
        s.SULowerFixedFormat = s.SUUpperFixedFormat;
        s.SULowerPctOfReading = s.SUUpperPctOfReading;
        s.SULowerPctFormat = s.SUUpperPctFormat;
        s.SULowerFixedText = s.SUUpperFixedText;
        s.SULowerPctText = s.SUUpperPctText;
        s.LowerLimitFormat = s.UpperLimitFormat;
        copyBox(SUUpperFixedBox, SULowerFixedBox);
        copyBox(SUUpperPctBox, SULowerPctBox);
    }
    for (QLineEdit* box : {SULowerFixedBox, SULowerPctBox, SULowerOffsetBox}) {
        box->setEnabled(!value);
    }
    ComputeSULowerOffset();
    ui().setBusy(false);
}

void OffsetCalc::cmd_Form_Click() {
    AnalysisState& s = state();
    s.WarnedPctInTol100 = false;
    EntryEdited = true;
    txt_PctInTol_LostFocus(0);
    if (opt_MTETolerance[1]->isChecked() && !s.RelPctSource[1].empty()) {
        s.MTECoverageFactorEntered = false;
        s.MTECoverageFactor = 0;
    }
    EntryEdited = true;
    txt_PctInTol_LostFocus(1);
}

// ------------------------------------------------------------------------------ close, unload

// The close box asks the one gate once, as a command of its own: the edit of the focused box
// ends as Tab would (Cancel's question may keep the changes), a refused text keeps the window
// open. Then it runs Cancel; the window stays unless Cancel unloaded it.
void OffsetCalc::closeEvent(QCloseEvent* event) {
    event->ignore();
    if (unloading_) {
        event->accept();
        return;
    }
    if (event->spontaneous() && !CommandMayRun(this, objectName().toStdString())) {
        return;
    }
    closeRequested();
}

void OffsetCalc::closeRequested() {
    mnu_Cancel_Click();
}

// Escape is the worksheet's Cancel, through the gate (which leaves what was typed alone).
void OffsetCalc::escapePressed() {
    if (CommandMayRun(this, mnu_Cancel->objectName().toStdString(), true)) {
        mnu_Cancel_Click();
    }
}

// ------------------------------------------------------------------------------ instance

QWidget* OffsetCalc::Owner() {
    return mainWindowWidget();
}

OffsetCalc* OffsetCalcInstance() {
    return OffsetCalc::Instance();
}

bool OffsetCalcLoaded() {
    return OffsetCalc::Loaded();
}

void ShowOffsetCalc() {
    // The units database is read before the window is put on the screen, so that a window
    // whose database could not be read closes after its messages without ever being shown.
    if (!OffsetCalcInstance()->LoadAreaList()) {
        UnloadOffsetCalc();
        return;
    }
    OffsetCalc::Show();
}

void UnloadOffsetCalc() {
    OffsetCalc::UnloadInstance();
}

} // namespace vx
