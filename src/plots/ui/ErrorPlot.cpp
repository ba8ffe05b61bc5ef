/*
 * Draws the process error distribution in a modal window built on the shared plot frame. The
 * constructor takes placement, menu items and their marks from AnalysisState and raises
 * PaintRequested; the first show queues a paint, and PaintBody computes the curve and draws it.
 * Menu choices are written back to the state, raise the request again and repaint at once. Return
 * re-enables the SU or MTE plot beneath, marks it for redrawing and unloads this window.
 */
#include "plots/ui/ErrorPlot.h"

#include "engine/ArithmeticFault.h"
#include "engine/DensityCurves.h"
#include "engine/InputValidation.h"
#include "engine/MTEStatistics.h"
#include "engine/UiService.h"
#include "frame/plain/NumberText.h"
#include "frame/ui/FocusedEdit.h"
#include "frame/ui/WindowInstance.h"
#include "plots/plain/PlotWindowRules.h"
#include "plots/plain/Plots.h"
#include "plots/ui/MTEPlot.h"
#include "plots/ui/SUPlot.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace vx {

namespace {

// The null entries mean no show-other command, and the false no Error Plot command, so the frame
// leaves both actions null.
const PlotFrameNames kErrorPlotNames{"ErrorPlot",  "Process Error Distribution",
                                     "CtrlReturn", nullptr,
                                     nullptr,      nullptr,
                                     false,        "CtrlOptions",
                                     "mnu_Redraw", "Calculator"};

constexpr const char* kIncludeBias = "&Include MTE Bias Uncertainty";
constexpr const char* kExcludeBias = "&Exclude MTE Bias Uncertainty";

QAction* CheckableItem(QMenu* menu, const char* caption, const char* name) {
    QAction* a = menu->addAction(QString::fromUtf8(caption));
    a->setObjectName(QLatin1String(name));
    a->setCheckable(true);
    return a;
}

} // namespace

ErrorPlot::ErrorPlot() : DistributionPlotFrame(kErrorPlotNames) {
    AnalysisState& s = state();
    WindowLoading = true;
    // Busy and loading last until the end of the first PaintBody, which clears both.
    ui().setBusy(true);
    s.ErrorPlotTitle = "Probability Density vs. Measurement Error";
    // Has to precede the visibility and enabling steps below, which use the actions it creates.
    BuildOptions();
    if (s.SUPlotOpen || s.MTEPlotOpen) {
        PlaceOnHalf(true);
    } else {
        PlaceCentred();
    }
    mnu_ComparePlot->setVisible(false);
    // A zero value hides the items that depend on it; data that fail CheckErrorPlotData leave
    // their item visible but disabled.
    if (s.MTEStandardUncertainty == 0) {
        mnu_MTEReference->setVisible(false);
        mnu_InclMTEBias->setVisible(false);
        mnu_Sep1->setVisible(false);
    }
    if (s.SUBiasStdDev == 0) {
        mnu_SUReference->setVisible(false);
    }
    const ErrorPlotDataChecks checks = CheckErrorPlotData(s);
    if (!checks.su) {
        mnu_SUReference->setEnabled(false);
    }
    if (!checks.mte) {
        mnu_MTEReference->setEnabled(false);
    }
    CheckReference();
    // With no error source included, the bias is forced in and its item disabled, so the user
    // cannot take it out again. -1 is the value for included, 0 for excluded.
    if (NoErrorSourceIncluded(s)) {
        mnu_InclMTEBias->setEnabled(false);
        s.IncludeMTEBias = -1;
    }
    if (s.IncludeMTEBias != 0) {
        mnu_InclMTEBias->setText(QLatin1String(kExcludeBias));
    }
    CheckZoomItems();
    returnCommand->setEnabled(true);
    PaintRequested = true;
    s.PlotShowsSU = false;
    s.PlotShowsMTE = false;
    // Taken after the forced value above, so that only a change made by the user counts in Return.
    IncludeMTEBiasAtLoad = s.IncludeMTEBias;
}

void ErrorPlot::BuildOptions() {
    mnu_ComparePlot = new QAction(QStringLiteral("&Compare SU Plot"), this);
    mnu_ComparePlot->setObjectName(QStringLiteral("mnu_ComparePlot"));
    // Inserted before Options, since the frame has already filled the menu bar.
    menuBar->insertAction(optionsMenu->menuAction(), mnu_ComparePlot);
    mnu_SUReference =
        CheckableItem(optionsMenu, "Reference to &SU tolerance limits", "mnu_SUReference");
    ConnectCommand(mnu_SUReference, this, [this] { mnu_SUReference_Click(); });
    mnu_MTEReference =
        CheckableItem(optionsMenu, "Reference to &MTE tolerance limits", "mnu_MTEReference");
    ConnectCommand(mnu_MTEReference, this, [this] { mnu_MTEReference_Click(); });
    mnu_TwoSigmaReference =
        CheckableItem(optionsMenu, "Reference to &2-sigma limits", "mnu_TwoSigmaReference");
    ConnectCommand(mnu_TwoSigmaReference, this, [this] { mnu_TwoSigmaReference_Click(); });
    mnu_Sep1 = optionsMenu->addSeparator();
    mnu_Sep1->setObjectName(QStringLiteral("mnu_Sep1"));
    mnu_InclMTEBias = optionsMenu->addAction(QLatin1String(kIncludeBias));
    mnu_InclMTEBias->setObjectName(QStringLiteral("mnu_InclMTEBias"));
    ConnectCommand(mnu_InclMTEBias, this, [this] { mnu_InclMTEBias_Click(); });
}

void ErrorPlot::CheckReference() {
    const std::string& reference = state().ErrorPlotReference;
    mnu_SUReference->setChecked(reference == "SU");
    mnu_MTEReference->setChecked(reference == "MTE");
    // The 2-sigma item stands for any other text, an empty one included; its own command stores
    // "Error".
    mnu_TwoSigmaReference->setChecked(reference != "SU" && reference != "MTE");
}

// ------------------------------------------------------------------------------ painting

bool ErrorPlot::BeginPaint() {
    if (!PaintRequested) {
        return false;
    }
    // Lowered before the body runs: PaintBody yields to events, and a request raised meanwhile
    // must survive.
    PaintRequested = false;
    return true;
}

double& ErrorPlot::RangeFactor() {
    return state().ErrorPlotRangeFactor;
}

void ErrorPlot::PaintBody() {
    AnalysisState& s = state();
    double sigma = 0;
    double df = 0;
    PrepareProcessErrorPlot(s, sigma, df);
    ui().yieldEvents();
    // Tested only after the preparation above; a peak of 0 means there is no curve to scale or
    // draw.
    if (s.ErrorCurvePeak == 0) {
        ShowNoData();
    } else {
        // Cleared just before scaling and drawing, so that a failure left from earlier work does
        // not close the window after a good drawing.
        s.OperationFailed = false;
        float axisMax = 0;
        float scaleFactor = 1;
        float leftX = 0;
        float rightX = 0;
        DrawingSurface& surface = Surface();
        // Runs first because the drawing call takes the axis maximum and scale factor declared
        // above.
        SetPlotScale(surface, "Error", s.ErrorCurvePeak, axisMax, scaleFactor, leftX, rightX);
        DrawDistributionPlot(s, surface, "Error", s.ErrorCurve, 101, axisMax, scaleFactor,
                             s.ErrorCurveMarks, s.ErrorPlotXMin, s.ErrorPlotXMax, s.SampleMean[1],
                             s.ErrorPlotLowerRef, s.ErrorPlotUpperRef, PlotDistributionName(df),
                             sigma, s.ErrorPlotShowLimits, s.ErrorPlotScale,
                             s.ErrorPlotNominalUnits, s.ErrorPlotUnits, ErrorPlotMarkDecimals(s));
    }
    // Reached on both branches, after any message has been answered. From here Form_Resize and the
    // bias command take effect.
    WindowLoading = false;
    ui().setBusy(false);
    if (s.OperationFailed) {
        QueueReturn();
    }
}

// ------------------------------------------------------------------------------ options

void ErrorPlot::ChooseReference(const char* reference) {
    state().ErrorPlotReference = reference;
    CheckReference();
    // BeginPaint draws only on request, so without this the new reference would be stored and
    // checked but not shown.
    PaintRequested = true;
    Form_Paint();
}

void ErrorPlot::mnu_SUReference_Click() {
    const AnalysisState& s = state();
    // Refused only when all three are 0; a single nonzero offset is enough to allow the choice.
    // The stored reference stays unchanged on refusal.
    if (s.SUBiasStdDev == 0 && s.SUUpperOffset == 0 && s.SULowerOffset == 0) {
        CheckReference(); // the check mark the click toggled goes back
        MsgBox("Subject parameter limits not available.", msg::Exclamation, "Non-viable Option");
        return;
    }
    ChooseReference("SU");
}

void ErrorPlot::mnu_MTEReference_Click() {
    ChooseReference("MTE");
}

void ErrorPlot::mnu_TwoSigmaReference_Click() {
    ChooseReference("Error");
}

void ErrorPlot::mnu_InclMTEBias_Click() {
    if (WindowLoading) {
        return;
    }
    AnalysisState& s = state();
    // The caption names what the next click does and also serves as the toggle's state. With
    // "Exclude" showing, a click changes it to "Include" and stores 0.
    if (mnu_InclMTEBias->text() == QLatin1String(kIncludeBias)) {
        mnu_InclMTEBias->setText(QLatin1String(kExcludeBias));
        s.IncludeMTEBias = -1;
    } else {
        mnu_InclMTEBias->setText(QLatin1String(kIncludeBias));
        s.IncludeMTEBias = 0;
    }
    PaintRequested = true;
    Form_Paint();
}

// ------------------------------------------------------------------------------ Return

void ErrorPlot::Return() {
    AnalysisState& s = state();
    DistributionPlotFrame* beneath = nullptr;
    // With both plots open the SU window is the one returned to. The window beneath stays null
    // when neither is open.
    if (s.SUPlotOpen) {
        s.PlotShowsSU = true;
        beneath = SUPlotIfLoaded();
        if (!isNormalState()) {
            s.SUPlotPainted = false;
        }
    } else if (s.MTEPlotOpen) {
        s.PlotShowsMTE = true;
        beneath = MTEPlotIfLoaded();
        if (!isNormalState()) {
            s.MTEPlotPainted = false;
        }
    }
    if (beneath) {
        beneath->SetStackCommandsEnabled(true);
    }
    // Leaves the maximised or minimised state before unloading, but only when there is a window to
    // return to.
    if (beneath && !isNormalState()) {
        showNormal();
    }
    UnloadErrorPlot();
    // The window beneath is not pressed: it redraws at its next paint.
    if (s.SUPlotOpen) {
        // A cleared painted flag lets BeginPaint pass once; with the guard set, later paints are
        // refused until the window is invalidated again.
        s.SUPlotPaintGuard = true;
        s.SUPlotPainted = false;
    } else if (s.MTEPlotOpen) {
        s.MTEPlotPaintGuard = true;
        s.MTEPlotPainted = false;
    }
    if (beneath) {
        // Only posts a paint event; its onPaint finds the window invalidated and queues the
        // drawing there.
        beneath->pic_Plot->update();
    }
    s.ErrorPlotFromSUPlot = false;
    // Compares with the value at load, so switching the bias out and back in (-1, 0, -1) does not
    // count as a change.
    if (s.IncludeMTEBias != IncludeMTEBiasAtLoad) {
        s.DataChanged = true;
    }
}

// ------------------------------------------------------------------------------ instance

ErrorPlot* ErrorPlotIfLoaded() {
    return WindowInstance<ErrorPlot>();
}

void ShowErrorPlot() {
    // exec() runs its own event loop, so the caller continues only once the window has been closed
    // or hidden.
    LoadWindowInstance<ErrorPlot>()->exec();
}

void UnloadErrorPlot() {
    UnloadWindowInstance<ErrorPlot>();
}

} // namespace vx
