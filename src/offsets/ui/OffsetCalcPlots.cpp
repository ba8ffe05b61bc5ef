// The tolerance offset worksheet's toolbar, the units lists refilled after the units editor,
// and the SU and MTE bias distribution plots of the values typed but not yet accepted: the
// worksheet writes them into the analysis, has the engine validate and derive them with its
// messages shown, and lets the plot window derive its curve when it first draws.
#include "offsets/ui/OffsetCalc.h"

#include "engine/UiService.h"
#include "engine/ValidateAndPrepare.h"
#include "frame/core/PreferredApps.h"
#include "frame/plain/FigureDecimals.h"
#include "frame/plain/NumberText.h"
#include "frame/ui/FocusedEdit.h"
#include "frame/ui/NumberControls.h"
#include "frame/ui/ToolbarImages.h"
#include "mainwindow/ui/VeltraxEntryHelpers.h"
#include "units/ui/UnitsLists.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QToolBar>

#include <exception>
#include <functional>
#include <utility>

namespace vx {

using entry::text;

namespace {

// One step of a plot preparation: a run-time fault is reported and the preparation goes on
// with the next step; the failed step has stored nothing.
template <class F> void guardedStep(F&& step) {
    try {
        step();
    } catch (const std::exception& fault) {
        MsgBox(IllegalInputCombinationText(fault), msg::Critical, kIllegalInputCombinationTitle);
        state().OperationFailed = true;
        ui().setBusy(false);
    }
}

// A refused plot: the message, the failure flag and the default pointer.
void refusePlot(const char* message, const char* title) {
    MsgBox(message, msg::Exclamation, title);
    state().OperationFailed = true;
    ui().setBusy(false);
}

constexpr const char* kSUPlotTitle = "Subject Parameter Plot";
constexpr const char* kMTEPlotTitle = "Measuring Parameter Plot";

double nonZero(double scale) {
    return scale == 0 ? 1 : scale;
}

} // namespace

// ------------------------------------------------------------------------------ toolbar

namespace {

// Each button of the toolbar repeats a command of the menu bar and carries that command's name,
// by which the one gate knows whether it ends the edit of the focused box first.
struct ToolbarCommand {
    const char* key;
    const char* name;
};
constexpr ToolbarCommand kToolbarCommands[] = {
    {"OK", "mnu_OK"},
    {"cancel", "mnu_Cancel"},
    {"undo", "mnu_Edit_Undo"},
    {"cut", "mnu_Edit_Cut"},
    {"copy", "mnu_Edit_Copy"},
    {"paste", "mnu_Edit_Paste"},
    {"delete", "mnu_Edit_Delete"},
    {"units", "mnu_Edit(6)"},
    {"reliability", "mnu(3)"},
    {"biasRef", "mnu(4)"},
    {"plotSU", "mnu_View(1)"},
    {"plotMTE", "mnu_View(2)"},
    {"run", "mnu_Run_Options(0)"},
    {"spreadsheet", "mnu_Run_Options(1)"},
    {"calculator", "mnu_Run_Options(2)"},
    {"help", "mnu_Help"},
};

} // namespace

// The buttons in order, each through the one gate (ConnectCommand) under the name of the menu
// command it repeats; the toolbar's dispatch by key runs under it.
void OffsetCalc::SetupToolbar() {
    BuildToolbar(tb_Offset, ToolbarKind::Offset);
    for (QAction* button : tb_Offset->actions()) {
        const std::string key = ToolbarKey(button);
        for (const ToolbarCommand& c : kToolbarCommands) {
            if (key == c.key) {
                button->setObjectName(QLatin1String(c.name));
                if (key == "cancel") {
                    MarkAsCancel(button);
                }
                ConnectCommand(button, this, [this, key] { tb_Offset_ButtonClick(key); });
            }
        }
    }
}

void OffsetCalc::tb_Offset_ButtonClick(const std::string& key) {
    struct Command {
        const char* key;
        std::function<void()> run;
    };
    const Command commands[] = {
        {"OK", [this] { mnu_OK_Click(); }},
        {"cancel", [this] { mnu_Cancel_Click(); }},
        {"undo", [this] { mnu_Edit_Undo_Click(); }},
        {"cut", [this] { mnu_Edit_Click(1); }},
        {"copy", [this] { mnu_Edit_Click(2); }},
        {"paste", [this] { mnu_Edit_Click(3); }},
        {"delete", [this] { mnu_Edit_Click(4); }},
        {"units", [this] { mnu_Edit_Click(6); }},
        {"run", [] { RunMenuOption(0); }},
        {"spreadsheet", [] { RunMenuOption(1); }},
        {"calculator", [] { RunMenuOption(2); }},
        {"reliability", [this] { mnuReliability->exec(QCursor::pos()); }},
        {"biasRef", [this] { mnuBias->exec(QCursor::pos()); }},
        {"plotSU", [this] { mnu_View_Click(1); }},
        {"plotMTE", [this] { mnu_View_Click(2); }},
        {"help", [this] { mnu_Help_Click(); }},
    };
    for (const Command& c : commands) {
        if (key == c.key) {
            c.run();
            return;
        }
    }
}

// ------------------------------------------------------------------------------ units reload

// After the units editor: the area and the three lists filled again for the units the
// analysis holds; nothing is recomputed. A unit or an area the editor left out or sized
// otherwise keeps its name and size (LoadHeldUnitLists, which says so), so the worksheet's
// factors stay the analysis's.
void OffsetCalc::ReloadUnits() {
    AnalysisState& s = state();
    UnitListsReloading = true;
    const std::string area = s.MeasurementArea;
    LoadMeasurementAreas(MeasAreaBox);
    s.MeasurementArea = area;
    if (!s.MeasurementArea.empty()) {
        const bool dataChanged = s.DataChanged;
        SelectHeldArea(MeasAreaBox, s.MeasurementArea);
        AreaIndexOnEntry = MeasAreaBox->currentIndex();
        LoadHeldUnitLists(
            ModeUnitsBox, SUOffsetUnitsBox, MTEOffsetUnitsBox, s.MeasurementArea,
            {s.ModeUnits, s.SUOffsetUnits, s.MTEOffsetUnits, s.SUOffsetScale, s.MTEOffsetScale});
        if (ModeUnitsBox->count() == 0) {
            MsgBox("No units found", msg::Information, "No Units Available");
        }
        s.DataChanged = dataChanged;
    } else {
        MeasAreaBox->setCurrentIndex(-1);
        MeasAreaBox->setPlaceholderText(QString());
        s.SUOffsetUnits.clear();
        s.MTEOffsetUnits.clear();
        s.SUOffsetScale = 1;
        s.MTEOffsetScale = 1;
    }
    UnitListsReloading = false;
}

// ------------------------------------------------------------------------------ plots

// Step U: the MTE units and both unit scales.
void OffsetCalc::StoreUnitScales() {
    AnalysisState& s = state();
    s.MTEOffsetUnits = MTEOffsetUnitsBox->currentText().toStdString();
    if (!s.MeasurementArea.empty()) {
        ConvertOffsetUnits();
    } else {
        s.SUOffsetScale = 1;
        s.MTEOffsetScale = 1;
    }
}

// Step M, first half: the MTE limit in mode units.
void OffsetCalc::StoreMTELimit() {
    AnalysisState& s = state();
    s.MTETotalErrorLimit = shownOffsetValue(MTEOffsetBox, nonZero(s.MTEOffsetScale));
}

// Step M, second half: the MTE limits and their mask, the one OK files (mteFigureMask: the
// decimals of the figure in the MTE units, whatever the display; in the nominal's units the box
// shows the display's decimals, and a typed 0.25 ppm at 1,000,010 V had the mask of 0.2500025 V).
void OffsetCalc::StoreMTELimits() {
    AnalysisState& s = state();
    const std::string mask = mteFigureMask(false);
    s.MTEUpperLimit = s.SUMode + s.MTETotalErrorLimit;
    s.MTELowerLimit = s.SUMode - s.MTETotalErrorLimit;
    s.MTETotalFormat = mask;
}

// The offsets of the sidedness recomputed from the part boxes.
void OffsetCalc::RecomputeSUOffsets() {
    switch (sidedness()) {
    case offsets::Sidedness::SingleLower:
        ComputeSULowerOffset();
        break;
    case offsets::Sidedness::SingleUpper:
        ComputeSUUpperOffset();
        break;
    case offsets::Sidedness::TwoSided:
        ComputeSULowerOffset();
        ComputeSUUpperOffset();
        break;
    }
}

// The mask of the limit an SU offset box gives (offsets::LimitFormatOfOffset).
std::string OffsetCalc::limitFormat(const QLineEdit* box) const {
    const AnalysisState& s = state();
    const bool ppm = toleranceUnitsShown() && SUOffsetUnitsBox->currentText() == "ppm" &&
                     ModeUnitsBox->currentText() != "ppm";
    const double scale = nonZero(s.SUOffsetScale);
    return offsets::LimitFormatOfOffset(text(box), SUOffsetDisplayExponent,
                                        shownOffsetValue(box, scale), scale, s.SUMode,
                                        s.ModeDecimals, ppm);
}

// Step S: the SU offsets of the sides in use, in mode units, with their masks; the limits of
// the sides read (bothLimits: both limits, the other from the offset already held).
void OffsetCalc::StoreSUOffsets(bool bothLimits) {
    AnalysisState& s = state();
    s.SUOffsetUnits = SUOffsetUnitsBox->currentText().toStdString();
    const double d = nonZero(s.SUOffsetScale);
    auto mask = [this](const QLineEdit* box) { return limitFormat(box); };
    const offsets::Sidedness side = sidedness();
    const bool upper = side != offsets::Sidedness::SingleLower;
    const bool lower = side != offsets::Sidedness::SingleUpper;
    if (upper) {
        const double offset = shownOffsetValue(SUUpperOffsetBox, d);
        const std::string format = mask(SUUpperOffsetBox);
        s.SUUpperOffset = offset;
        s.UpperLimitFormat = format;
    }
    if (lower) {
        const QLineEdit* box =
            side == offsets::Sidedness::TwoSided ? SULowerOffsetBox : SUUpperOffsetBox;
        const double offset = -shownOffsetValue(box, d);
        const std::string format = mask(box);
        s.SULowerOffset = offset;
        s.LowerLimitFormat = format;
    }
    if (upper || bothLimits) {
        s.SUUpperLimit = s.SUMode + s.SUUpperOffset;
    }
    if (lower || bothLimits) {
        s.SULowerLimit = s.SUMode - s.SULowerOffset;
    }
}

void OffsetCalc::PlotMTEBiasDistribution() {
    AnalysisState& s = state();
    ValidateOffsetEntries();
    if (s.OperationFailed) {
        ui().setBusy(false);
        return;
    }
    s.OffsetsInUse = true;
    s.MTEPlotOpen = true;
    s.SUPlotOpen = false;
    s.PlotShowsSU = false;
    s.MeasurementArea = areaText();
    s.ModeUnits = ModeUnitsBox->currentText().toStdString();
    s.MTENominal = s.SUMode;
    if (opt_MTETolerance[0]->isChecked()) {
        guardedStep([this] { ComputeMTEOffset(); });
    }
    guardedStep([this] { StoreUnitScales(); });
    guardedStep([this] { StoreMTELimit(); });
    if (s.MTETotalErrorLimit <= 0) {
        refusePlot("No measuring parameter tolerance data have been entered.", kMTEPlotTitle);
        return;
    }
    if (s.MTEPctInTol <= 0) {
        refusePlot(opt_MTETolerance[0]->isChecked()
                       ? "Please enter a measuring parameter % in-tolerance."
                       : "Please enter a measuring parameter confidence level or coverage factor.",
                   kMTEPlotTitle);
        return;
    }
    guardedStep([this] { StoreMTELimits(); });
    guardedStep([this] { RecomputeSUOffsets(); });
    guardedStep([this] { StoreSUOffsets(true); });
    s.AnalysisScope = "MTE";
    s.InputsChanged = true;
    guardedStep([&s] { ValidateAndPrepare(s); });
    if (s.OperationFailed) {
        ui().setBusy(false);
        return;
    }
    s.MTEPlotRecompute = true;
    s.PlotShowsSU = false;
    s.PlotShowsMTE = true;
    ui().showWindowModal("MTEPlot");
}

// Uncertainty mode: the degrees of freedom, k or the confidence, and the derived uncertainty
// from the boxes; k shown with four decimals.
void OffsetCalc::PrepareMTEUncertainty() {
    AnalysisState& s = state();
    s.MTEDegreesOfFreedom = valueOf(MTEFixedBox);
    if (s.MTECoverageFactorEntered) {
        ComputeConfidenceFromCoverage();
    } else {
        ComputeCoverageFactor();
    }
    deriveUncertainty();
    showFigure(MTEPctBox, s.MTECoverageFactor, FormatNumber(s.MTECoverageFactor, "#,##0.0000"));
}

// Whether the recomputed offset boxes hold an offset for the sidedness.
bool OffsetCalc::SUOffsetEntered() const {
    const double upper = valueOf(SUUpperOffsetBox);
    switch (sidedness()) {
    case offsets::Sidedness::SingleLower:
        return upper < 0;
    case offsets::Sidedness::SingleUpper:
        return upper > 0;
    case offsets::Sidedness::TwoSided:
        break;
    }
    return upper > 0 || valueOf(SULowerOffsetBox) < 0;
}

void OffsetCalc::PlotSUBiasDistribution() {
    AnalysisState& s = state();
    s.OperationFailed = false;
    ValidateOffsetEntries();
    if (s.OperationFailed) {
        ui().setBusy(false);
        return;
    }
    s.OffsetsInUse = true;
    s.SUPlotOpen = true;
    s.MTEPlotOpen = false;
    s.PlotShowsMTE = false;
    s.ModeUnits = ModeUnitsBox->currentText().toStdString();
    s.MeasurementArea = areaText();
    s.MTENominal = s.SUMode;
    if (opt_MTETolerance[0]->isChecked()) {
        guardedStep([this] { ComputeMTEOffset(); });
    } else {
        guardedStep([this] { PrepareMTEUncertainty(); });
    }
    guardedStep([this] { StoreUnitScales(); });
    guardedStep([this] {
        StoreMTELimit();
        StoreMTELimits();
    });
    guardedStep([this] { RecomputeSUOffsets(); });
    if (!SUOffsetEntered()) {
        refusePlot("No subject parameter tolerance data have been entered.", kSUPlotTitle);
        return;
    }
    if (s.SUPctInTol <= 0) {
        refusePlot("Please enter a subject parameter % in-tolerance.", kSUPlotTitle);
        return;
    }
    guardedStep([this] { StoreSUOffsets(false); });
    s.AnalysisScope = "SU";
    s.PhysLimitRequired = chk_PhysicalLimit->isChecked();
    if (!s.ToleranceTwoSided) {
        s.PhysLimitEntered = !SULowerFixedBox->text().isEmpty();
    }
    s.InputsChanged = true;
    guardedStep([&s] { ValidateAndPrepare(s); });
    if (s.OperationFailed) {
        ui().setBusy(false);
        return;
    }
    s.SUPlotRecompute = true;
    s.PlotShowsSU = true;
    s.PlotShowsMTE = false;
    ui().showWindowModal("SUPlot");
}

} // namespace vx
