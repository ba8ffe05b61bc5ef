/*
 * Runs the measuring parameter's plot window: it builds the option menu, prepares the density
 * curve when asked, draws it with its limits and moves between this window and the SU and process
 * error windows. The option handlers change flags in the shared AnalysisState, set
 * MTEPlotRecompute and call Refresh; PaintBody then does the computing and drawing. The windows
 * coordinate through the same state: the open flags say which windows are in the stack, the
 * PlotShows flags are switched as control passes between them, and the paint guard and painted
 * flags are set around each change. Flags a new window reads while loading must therefore be set
 * before it is shown.
 */
#include "plots/ui/MTEPlot.h"

#include "engine/ArithmeticFault.h"
#include "engine/InputValidation.h"
#include "engine/MTEStatistics.h"
#include "engine/UiService.h"
#include "engine/ValidateAndPrepare.h"
#include "frame/plain/NumberFormat.h"
#include "frame/plain/NumberText.h"
#include "frame/ui/FocusedEdit.h"
#include "frame/ui/QtUiService.h"
#include "frame/ui/WindowInstance.h"
#include "plots/plain/PlotWindowRules.h"
#include "plots/plain/Plots.h"
#include "plots/ui/SUPlot.h"

#include <QAction>
#include <QMenu>

namespace vx {

namespace {

// Filled by position, so the order must follow PlotFrameNames. "SUPlot" is also the name by which
// this window tiles, presses and opens the other one.
const PlotFrameNames kMTEPlotNames{"MTEPlot",     "Measuring Parameter Bias Distribution",
                                   "Cmd_Return",  "Cmd_ShowSUPlot",
                                   "&SU Plot",    "SUPlot",
                                   true,          "Cmd_Options",
                                   "mnu_Refresh", "&Calculator"};

// Qt flips a checkable action's mark on a click before its handler runs, and the items made here
// are in no exclusive group. The handlers therefore set both marks themselves; otherwise a click
// on the ticked item would leave neither ticked.
QAction* CheckableItem(QMenu* menu, const char* caption, const char* name) {
    QAction* a = menu->addAction(QString::fromUtf8(caption));
    a->setObjectName(QLatin1String(name));
    a->setCheckable(true);
    return a;
}

} // namespace

MTEPlot::MTEPlot()
    : ParameterPlotWindow(kMTEPlotNames,
                          {&AnalysisState::MTEPlotPainted, &AnalysisState::MTEPlotPaintGuard,
                           &AnalysisState::MTEPlotRecompute, &AnalysisState::MTEPlotRangeFactor,
                           &AnalysisState::MTEPlotShowLimits},
                          false) {
    AnalysisState& s = state();
    BuildOptions();
    // Raised before the events are yielded below, so that a command arriving during the load
    // returns at once from the handlers that test it.
    WindowLoading = true;
    if (s.MTESpecMode == 1) {
        Cmd_ShowTolerances->setText(QStringLiteral("Show Error &Boundaries"));
        Cmd_ShowOffsets->setText(QString::fromUtf8("Show \u00B1 Error &Limits"));
        mnu_UseMTETols->setText(QStringLiteral("Use MTE &Expanded Uncertainty"));
    }
    // With the SU window already open this one takes half of the plot area beside it, and the
    // process error plot can't be opened from here.
    PlaceOnHalf(s.SUPlotOpen);
    if (s.SUPlotOpen) {
        mnu_ErrorPlot->setEnabled(false);
    }
    s.MTEPlotPainted = false;
    s.MTEPlotPaintGuard = true;
    SetProcessCaptions(true);
    ui().yieldEvents();
    // The SU entries are only probed here, to learn whether an SU plot can be offered. The failure
    // flag is the probe's answer and is cleared again, so that a missing SU specification doesn't
    // count as a failure of this window.
    s.SilentValidation = true;
    ValidateSUData(s);
    if (s.OperationFailed) {
        s.OperationFailed = false;
        mnu_UseSUTols->setEnabled(false);
        otherCommand->setEnabled(false);
        // Must come before the recompute test below: with the SU option withdrawn, the first
        // drawing isn't forced to prepare SU data that failed validation.
        s.MTEPlotUseSUTols = false;
        OtherPlotAvailable = false;
    } else {
        OtherPlotAvailable = true;
    }
    s.SilentValidation = false;
    // Referred to the SU tolerances, the plot spans the SU distribution, which the openers do
    // not prepare (their scope is the MTE alone, with an SU spread possibly never computed or
    // left from earlier entries): the first drawing prepares both, as the option does.
    if (s.MTEPlotUseSUTols) {
        s.MTEPlotRecompute = true;
    }
    mnu_UseSUTols->setChecked(s.MTEPlotUseSUTols);
    mnu_UseMTETols->setChecked(!s.MTEPlotUseSUTols);
    CheckLimitItems();
    CheckZoomItems();
    WindowLoading = false;
}

// Needs optionsMenu from the base class and must run before the rest of the constructor, which
// sets texts and marks on the actions created here.
void MTEPlot::BuildOptions() {
    optionsMenu->addSeparator()->setObjectName(QStringLiteral("OptSep1"));
    mnu_UseMTETols = CheckableItem(optionsMenu, "Use &MTE Tolerances", "mnu_UseMTETols");
    ConnectCommand(mnu_UseMTETols, this, [this] { mnu_UseMTETols_Click(); });
    mnu_UseSUTols =
        CheckableItem(optionsMenu, "Use &Subject Parameter Tolerances", "mnu_UseSUTols");
    ConnectCommand(mnu_UseSUTols, this, [this] { mnu_UseSUTols_Click(); });
    optionsMenu->addSeparator()->setObjectName(QStringLiteral("OptSep2"));
    CmdIncludeUncertainty = optionsMenu->addAction(QStringLiteral("&Include Process Uncertainty"));
    CmdIncludeUncertainty->setObjectName(QStringLiteral("CmdIncludeUncertainty"));
    ConnectCommand(CmdIncludeUncertainty, this, [this] { CmdIncludeUncertainty_Click(); });
}

// The toggle caption, the window caption and the plot title by the process option: Load's
// texts, or those after a toggle.
void MTEPlot::SetProcessCaptions(bool atLoad) {
    AnalysisState& s = state();
    // The command names the opposite of the present state, because it says what a click will do;
    // the window caption and plot title describe the present state.
    if (s.MTEPlotIncludeProcess) {
        CmdIncludeUncertainty->setText(QStringLiteral("&Exclude Process Uncertainty"));
        setWindowTitle(QStringLiteral("Total Measurement Error Distribution"));
        s.MTEPlotTitle = atLoad ? "Probability Density vs. Measured Value"
                                : "Probability Density vs. Measurement Error";
    } else {
        CmdIncludeUncertainty->setText(QStringLiteral("&Include Process Uncertainty"));
        setWindowTitle(atLoad ? QStringLiteral("Measuring Parameter Bias Distribution")
                              : QStringLiteral("MTE Bias Error Distribution"));
        s.MTEPlotTitle = "Probability Density vs. MTE Bias";
    }
}

// ------------------------------------------------------------------------------ painting

void MTEPlot::RedrawCommand() {
    AnalysisState& s = state();
    // The guard is saved because the drawing needs it down, and the saved value is put back
    // whatever the painting did to it.
    const bool guard = s.MTEPlotPaintGuard;
    s.MTEPlotPaintGuard = false;
    s.MTEPlotPainted = false;
    Form_Paint();
    state().MTEPlotPaintGuard = guard;
}

void MTEPlot::PaintBody() {
    AnalysisState& s = state();
    if (s.MTEPlotRecompute) { // stays set: every later drawing recomputes too
        // SU limits need the SU distribution as well, so the scope widens to "Both". The scope
        // must be set before ValidateAndPrepare is called.
        s.AnalysisScope = s.MTEPlotUseSUTols ? "Both" : "MTE";
        ui().setBusy(true);
        ValidateAndPrepare(s);
        FillPlotCurve(s, s.MTEPlotUseSUTols);
        ui().setBusy(false);
    }
    // The centre and the limits rounded to the decimals they show; each SU offset with its
    // own limit's mask.
    s.SUModeFormat = DecimalFormatMask(s.ModeDecimals);
    const MTEPlotReference ref = MTEPlotReferenceLimits(s);
    SetMenuState();
    // A peak of 0 marks an empty curve, including the one CmdIncludeUncertainty_Click leaves after
    // an arithmetic fault.
    if (s.MTECurvePeak == 0) {
        ShowNoData();
    } else {
        // Cleared so that the test at the end sees a failure of this drawing and not an older one.
        // The branch for an empty curve doesn't clear it here, so a failure left by the
        // preparation can queue the return too.
        s.OperationFailed = false;
        float axisMax = 0;
        float scaleFactor = 1;
        float leftX = 0;
        float rightX = 0;
        DrawingSurface& surface = Surface();
        SetPlotScale(surface, "MTE", s.MTECurvePeak, axisMax, scaleFactor, leftX, rightX);
        DrawDistributionPlot(s, surface, "MTE", s.MTECurve, 101, axisMax, scaleFactor,
                             s.MTECurveMarks, s.MTEPlotXMin, s.MTEPlotXMax, ref.centre, ref.lower,
                             ref.upper, PlotDistributionName(s.MTEPlotDf), s.MTEPlotStdDev,
                             !s.MTEPlotShowLimits, ref.offsetScale, s.ModeUnits, ref.offsetUnits,
                             ref.least);
    }
    ui().setBusy(false);
    if (s.OperationFailed) {
        QueueReturn();
    }
}

// ------------------------------------------------------------------------------ options

void MTEPlot::mnu_UseMTETols_Click() {
    AnalysisState& s = state();
    s.MTEPlotUseSUTols = false;
    mnu_UseMTETols->setChecked(true);
    mnu_UseSUTols->setChecked(false);
    s.MTEPlotRecompute = true;
    Refresh();
}

void MTEPlot::mnu_UseSUTols_Click() {
    AnalysisState& s = state();
    // Refused only when all three values are zero; an upper offset of 0.5 with a zero spread and
    // lower offset is enough to go on. Nothing but the check mark has been touched by then, so the
    // plot stays as it was.
    if (s.SUBiasStdDev == 0 && s.SUUpperOffset == 0 && s.SULowerOffset == 0) {
        // The item's check mark stays as the option is.
        mnu_UseSUTols->setChecked(s.MTEPlotUseSUTols);
        MsgBox("Subject parameter limits not available.", msg::Exclamation, "Non-viable Option");
        return;
    }
    s.MTEPlotUseSUTols = true;
    mnu_UseMTETols->setChecked(false);
    mnu_UseSUTols->setChecked(true);
    s.MTEPlotRecompute = true;
    Refresh();
}

void MTEPlot::CmdIncludeUncertainty_Click() {
    if (WindowLoading) {
        return;
    }
    AnalysisState& s = state();
    s.MTEPlotIncludeProcess = !s.MTEPlotIncludeProcess;
    SetProcessCaptions(false);
    try {
        // The flag is flipped before this call, so the statistics are computed for the new
        // setting. A fault is caught here, and the redraw below still takes place.
        ComputeMTEStatistics(s, s.MTEPctInTol, s.TestUncertainty);
    } catch (const ArithmeticFault&) {
        s.MTECurvePeak = 0; // shown as an empty curve unless the recompute succeeds
    }
    s.MTEPlotRecompute = true;
    Refresh();
}

// ------------------------------------------------------------------------------ the stack

void MTEPlot::Cmd_ShowSUPlot_Click() {
    if (WindowLoading) {
        return;
    }
    AnalysisState& s = state();
    if (!s.SUPlotOpen) {
        OpenSUPlot();
        return;
    }
    // Redraw or compare the SU window beneath.
    returnCommand->setEnabled(true);
    s.PlotShowsMTE = true;
    s.PlotShowsSU = false;
    if (isMaximized()) {
        TileWith("SUPlot", true);
    }
    PressWindowButton("SUPlot", "cmd_Form");
    s.MTEPlotPaintGuard = true;
}

void MTEPlot::OpenSUPlot() {
    AnalysisState& s = state();
    // Nothing has been changed yet when this fails, so returning leaves the stack as it was.
    if (!PrepareOtherDistribution(s, true)) {
        return;
    }
    s.SUPlotOpen = true;
    s.PlotShowsSU = true;
    // Set before the SU window is shown, because its constructor reads this flag together with
    // this window's maximised state to choose its half.
    s.MTEPlotOpen = true;
    s.PlotShowsMTE = false;
    const bool maximised = isMaximized();
    if (maximised) {
        s.MTEPlotPaintGuard = false;
    }
    SetStackCommandsEnabled(false);
    if (!maximised) {
        PlaceOnHalf(true);
    }
    ui().showWindowModal("SUPlot");
    // Raised again once the modal call is over, since it was lowered above for a maximised window.
    state().MTEPlotPaintGuard = true;
}

void MTEPlot::mnu_ErrorPlot_Click() {
    if (WindowLoading) {
        return;
    }
    AnalysisState& s = state();
    // Despite its name the flag is raised by this window's OpenErrorPlot as well as by SUPlot's,
    // so it means that an error plot has been opened from either.
    if (!s.ErrorPlotFromSUPlot) {
        OpenErrorPlot();
        return;
    }
    if (isMaximized()) {
        TileWith("ErrorPlot", false);
        returnCommand->setEnabled(true);
    } else {
        s.PlotShowsMTE = true;
    }
    PressWindowButton("ErrorPlot", "cmd_Form");
    s.MTEPlotPaintGuard = true;
}

void MTEPlot::OpenErrorPlot() {
    AnalysisState& s = state();
    ui().setBusy(false);
    // Zero process uncertainty gives no error distribution to draw. The test comes before any
    // stack flag is set, so a refusal changes none of them.
    if (s.ProcessUncertainty == 0) {
        MsgBox("No data to plot.", msg::Information, "No Data Available");
        return;
    }
    if (isNormalState()) {
        move(PlotScreenArea().x(), y());
    }
    s.ErrorPlotFromSUPlot = true;
    s.MTEPlotOpen = true;
    s.PlotShowsMTE = false;
    if (isMaximized()) {
        s.MTEPlotPaintGuard = false;
    }
    SetStackCommandsEnabled(false);
    ui().showWindowModal("ErrorPlot");
    state().MTEPlotPaintGuard = true;
}

void MTEPlot::Return() {
    AnalysisState& s = state();
    // The flags are lowered before events are yielded, so whatever runs then already sees this
    // window as closed.
    s.PlotShowsMTE = false;
    s.MTEPlotOpen = false;
    ui().yieldEvents();
    if (s.SUPlotOpen) {
        s.PlotShowsSU = true;
        // The SU window's commands were disabled when it opened this one; its error plot command
        // comes back only with a process uncertainty above zero.
        if (SUPlot* su = SUPlotIfLoaded()) {
            su->SetStackCommandsEnabled(true, s.ProcessUncertainty > 0);
        }
        if (!isNormalState()) {
            s.SUPlotPainted = false;
            showNormal();
        }
    }
    UnloadMTEPlot();
    // Pressed only after this window is unloaded, so the SU window redraws without it.
    if (s.SUPlotOpen) {
        PressWindowButton("SUPlot", "cmd_Form");
    }
}

// ------------------------------------------------------------------------------ instance

MTEPlot* MTEPlotIfLoaded() {
    return WindowInstance<MTEPlot>();
}

void ShowMTEPlot() {
    // exec runs the window modally, so this returns only when it has been closed.
    LoadWindowInstance<MTEPlot>()->exec();
}

void UnloadMTEPlot() {
    UnloadWindowInstance<MTEPlot>();
}

} // namespace vx
