/*
 * Runs the subject parameter's plot window, the counterpart of MTEPlot: it sets up the tolerance
 * options, refills the SU curve on request, draws it with the SU or MTE limits and passes control
 * to the MTE and process error windows. An option click stores the choice and the recompute flag
 * in the shared AnalysisState, and Refresh leads to PaintBody, which acts on them. Either plot
 * window may be the one that opened the other, so the open flags decide whether a command opens a
 * window or redraws one already there, and Return hands the stack back to the MTE window if that
 * is still open.
 */
#include "plots/ui/SUPlot.h"

#include "engine/InputValidation.h"
#include "engine/UiService.h"
#include "frame/ui/FocusedEdit.h"
#include "frame/ui/QtUiService.h"
#include "frame/ui/WindowInstance.h"
#include "plots/plain/PlotWindowRules.h"
#include "plots/plain/Plots.h"
#include "plots/ui/MTEPlot.h"

#include <QAction>
#include <QMenu>

namespace vx {

namespace {

const PlotFrameNames kSUPlotNames{"SUPlot",      "Subject Parameter Bias Distribution",
                                  "Cmd_Return",  "Cmd_ShowMTEPlot",
                                  "&MTE Plot",   "MTEPlot",
                                  true,          "Cmd_Options",
                                  "mnu_Refresh", "Calculator"};

// Qt toggles the mark itself on a click, so mnu_SUPlotTolOption_Click sets both marks afterwards
// to keep exactly one ticked.
QAction* CheckableItem(QMenu* menu, const char* caption, const QString& name) {
    QAction* a = menu->addAction(QString::fromUtf8(caption));
    a->setObjectName(name);
    a->setCheckable(true);
    return a;
}

} // namespace

SUPlot::SUPlot()
    : ParameterPlotWindow(kSUPlotNames,
                          {&AnalysisState::SUPlotPainted, &AnalysisState::SUPlotPaintGuard,
                           &AnalysisState::SUPlotRecompute, &AnalysisState::SUPlotRangeFactor,
                           &AnalysisState::SUPlotShowLimits},
                          true) {
    AnalysisState& s = state();
    BuildOptions();
    s.SUPlotTitle = "Probability Density vs. Parameter Value";
    WindowLoading = true;
    const MTEPlot* mte = MTEPlotIfLoaded();
    // The right half is taken only beside a maximised MTE window. The flag alone isn't enough, as
    // the window's own state is needed, hence the null test before it is asked.
    const bool right = s.MTEPlotOpen && mte && mte->isMaximized();
    PlaceOnHalf(right);
    if (right) {
        mnu_ErrorPlot->setEnabled(false);
    }
    // A silent probe of the MTE entries: its failure flag tells whether the MTE plot and the MTE
    // limits can be offered, and is cleared so that it doesn't pass for a failure of this window.
    s.SilentValidation = true;
    ValidateMTEData(s);
    if (s.OperationFailed) {
        // Without MTE data there are no MTE limits to mark: the SU tolerances are used.
        s.OperationFailed = false;
        otherCommand->setEnabled(false);
        mnu_SUPlotTolOption[1]->setEnabled(false);
        s.SUPlotUseMTETols = false;
        OtherPlotAvailable = false;
    } else {
        OtherPlotAvailable = true;
    }
    s.SilentValidation = false;
    CheckLimitItems();
    // The tolerance-source item that holds is ticked.
    mnu_SUPlotTolOption[0]->setChecked(!s.SUPlotUseMTETols);
    mnu_SUPlotTolOption[1]->setChecked(s.SUPlotUseMTETols);
    CheckZoomItems();
    // Comes after CheckZoomItems, so the first two zoom factors end up disabled for a uniform
    // distribution whatever that call set.
    if (s.SUDistribution == "Uniform") {
        mnu_ZoomFactor[0]->setEnabled(false);
        mnu_ZoomFactor[1]->setEnabled(false);
    }
    s.SUPlotPaintGuard = true;
    s.SUPlotPainted = false;
    WindowLoading = false;
}

void SUPlot::BuildOptions() {
    optionsMenu->addSeparator()->setObjectName(QStringLiteral("OptionsSep1"));
    // The order fixes the meaning of the index: 0 is the SU tolerances and 1 the MTE's, as the
    // click handler's test for index 1 and the constructor's check marks assume.
    const char* captions[] = {"Use &Subject Parameter Tolerances", "Use &MTE Tolerances"};
    for (int i = 0; i < 2; ++i) {
        QAction* a = CheckableItem(optionsMenu, captions[i],
                                   QStringLiteral("mnu_SUPlotTolOption(%1)").arg(i));
        // The index is captured by value, since i is gone by the time the item is clicked.
        ConnectCommand(a, this, [this, i] { mnu_SUPlotTolOption_Click(i); });
        mnu_SUPlotTolOption[static_cast<std::size_t>(i)] = a;
    }
}

// ------------------------------------------------------------------------------ painting

void SUPlot::PaintBody() {
    AnalysisState& s = state();
    if (s.SUPlotRecompute) {
        s.AnalysisScope = "SU";
        ui().setBusy(true);
        // Lowered here, so one request refills the curve once and later paints reuse it. MTEPlot
        // differs: its flag stays up.
        s.SUPlotRecompute = false;
        FillPlotCurve(s, true);
        ui().setBusy(false);
    }
    SetMenuState();
    if (s.SUCurvePeak == 0) {
        ShowNoData();
    } else {
        // Cleared first, so the test after the drawing reports this drawing alone.
        s.OperationFailed = false;
        float axisMax = 0;
        float scaleFactor = 1;
        float leftX = 0;
        float rightX = 0;
        DrawingSurface& surface = Surface();
        SetPlotScale(surface, "SU", s.SUCurvePeak, axisMax, scaleFactor, leftX, rightX);
        ui().yieldEvents();
        // The SU tolerance limits, or the MTE's about the mode ("Use MTE Tolerances").
        const SUPlotReference ref = SUPlotReferenceLimits(s);
        DrawDistributionPlot(s, surface, SUPlotData(s, ref, axisMax, scaleFactor));
        if (s.OperationFailed) {
            // The range factor lives in the shared state and would outlast the window, so it goes
            // back to 1.0 before the return is queued; the next opening then doesn't start from
            // the range that failed.
            s.SUPlotRangeFactor = 1.0;
            QueueReturn();
        }
    }
    ui().setBusy(false);
}

// ------------------------------------------------------------------------------ options

void SUPlot::mnu_SUPlotTolOption_Click(int index) {
    // Only 0 and 1 have an entry in the item array; another index is ignored and changes nothing.
    if (index != 0 && index != 1) {
        return;
    }
    AnalysisState& s = state();
    s.SUPlotUseMTETols = index == 1;
    mnu_SUPlotTolOption[0]->setChecked(index == 0);
    mnu_SUPlotTolOption[1]->setChecked(index == 1);
    s.SUPlotRecompute = true;
    Refresh();
}

// ------------------------------------------------------------------------------ the stack

void SUPlot::Cmd_ShowMTEPlot_Click() {
    AnalysisState& s = state();
    if (!s.MTEPlotOpen) {
        OpenMTEPlot();
        return;
    }
    // Redraw or compare the MTE window beneath.
    if (isMaximized()) {
        // A maximised window would hide the MTE plot, so the two are tiled, and the MTE window is
        // marked as unpainted before its button is pressed below so that it draws at its new size.
        TileWith("MTEPlot", false);
        s.MTEPlotPainted = false;
        s.MTEPlotPaintGuard = true;
        returnCommand->setEnabled(true);
    } else {
        s.PlotShowsSU = true;
        s.PlotShowsMTE = false;
    }
    PressWindowButton("MTEPlot", "cmd_Form");
    s.SUPlotPaintGuard = true;
}

void SUPlot::OpenMTEPlot() {
    AnalysisState& s = state();
    // A failed preparation returns before any flag is set, leaving this window alone in the stack.
    if (!PrepareOtherDistribution(s, false)) {
        return;
    }
    // Must be set before the MTE window is shown: its constructor reads this flag to take its half
    // of the screen and to disable its own error plot item.
    s.SUPlotOpen = true;
    s.MTEPlotOpen = true;
    s.PlotShowsMTE = true;
    s.PlotShowsSU = false;
    if (isMaximized()) {
        s.SUPlotPaintGuard = false;
    }
    SetStackCommandsEnabled(false);
    ui().showWindowModal("MTEPlot");
    // The guard was lowered for a maximised window while the other one was up; it is raised again
    // when the modal call returns.
    state().SUPlotPaintGuard = true;
}

void SUPlot::mnu_ErrorPlot_Click() {
    AnalysisState& s = state();
    if (!s.ErrorPlotFromSUPlot) {
        OpenErrorPlot();
        return;
    }
    // An error plot that is already open is only tiled beside this window. Unlike the MTE window's
    // handler, this one presses no button in it.
    TileWith("ErrorPlot", false);
    returnCommand->setEnabled(true);
    s.SUPlotPaintGuard = true;
}

void SUPlot::OpenErrorPlot() {
    AnalysisState& s = state();
    ui().setBusy(false);
    // Tested before the flags below are set, so with nothing to plot the error window isn't
    // recorded as open.
    if (s.ProcessUncertainty == 0) {
        MsgBox("No data to plot.", msg::Information, "No Data Available");
        return;
    }
    s.ErrorPlotFromSUPlot = true;
    s.SUPlotOpen = true;
    s.PlotShowsSU = false;
    if (isMaximized()) {
        s.SUPlotPaintGuard = false;
    }
    SetStackCommandsEnabled(false);
    ui().showWindowModal("ErrorPlot");
    state().SUPlotPaintGuard = true;
}

void SUPlot::Return() {
    AnalysisState& s = state();
    s.PlotShowsSU = false;
    s.SUPlotOpen = false;
    // Fetched before this window is unloaded and null when no MTE window is loaded, so both uses
    // below test it.
    MTEPlot* mte = MTEPlotIfLoaded();
    if (s.MTEPlotOpen) {
        s.PlotShowsMTE = true;
        if (mte) {
            // Undoes the disabling done by MTEPlot::OpenSUPlot before it showed this window.
            mte->SetStackCommandsEnabled(true);
        }
        if (!isNormalState()) {
            s.MTEPlotPainted = false;
            showNormal();
        }
    }
    UnloadSUPlot();
    if (s.MTEPlotOpen) {
        // Not pressed: the MTE window redraws at its next paint.
        s.MTEPlotPaintGuard = true;
        s.MTEPlotPainted = false;
        if (mte) {
            // update only schedules a paint, so the two flags set above are in place when the
            // paint event arrives.
            mte->pic_Plot->update();
        }
    }
}

// ------------------------------------------------------------------------------ instance

SUPlot* SUPlotIfLoaded() {
    return WindowInstance<SUPlot>();
}

void ShowSUPlot() {
    // Loads the window if needed and blocks in exec until it is closed.
    LoadWindowInstance<SUPlot>()->exec();
}

void UnloadSUPlot() {
    UnloadWindowInstance<SUPlot>();
}

} // namespace vx
