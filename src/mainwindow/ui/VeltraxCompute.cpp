// The compute request (COMPUTE RISKS) and the include-process-uncertainty check box.
#include "mainwindow/ui/Veltrax.h"

#include "engine/AnalysisState.h"
#include "engine/ChangeDetection.h"
#include "engine/UiService.h"
#include "engine/ValidateAndPrepare.h"
#include "frame/plain/NumberText.h"
#include "frame/ui/FocusedEdit.h"
#include "frame/ui/HelpWindow.h"
#include "frame/ui/NumberControls.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <exception>

namespace vx {

namespace {

inline constexpr const char* kComputeNotRequiredTitle = "Compute Not Required";

} // namespace

// The request runs under the command gate, which has ended the focused box's edit: no event
// loop pass runs before the inputs are compared (a key queued meanwhile would edit the box the
// gate just left); the progress window's own loop and painting come after.
void Veltrax::ComputeResults_Click() {
    AnalysisState& s = state();
    s.OperationFailed = false;
    try {
        s.ComputeRequested = true;
        s.SilentValidation = false;
        CheckInputsChanged(s);
        CheckSavedIntegers(s);
        if (s.RisksUpToDate && s.RisksUpToDate2 && s.BaselineUpToDate && !s.RiskOptionChanged) {
            s.OperationFailed = true;
            MsgBox(std::string("No changes have been made.") + kCrLf + "Compute not required.",
                   msg::Information, kComputeNotRequiredTitle);
            s.ComputeRequested = false;
            return;
        }

        s.AnalysisScope = "Both";
        s.InputsChanged = true;
        ValidateAndPrepare(s);
        if (s.OperationFailed) {
            s.ComputeRequested = false;
            return;
        }

        ComputeResults->setEnabled(false);
        s.ComputePending = true;
        // The new risks are on display when this returns, however short the run was.
        ShowFormModal("Computing");
        // Every failure of the run (a risk integral that failed, Cancel, an arithmetic fault,
        // a ratio search that was cancelled) leaves the failure flag set.
        const bool computed = !s.OperationFailed;

        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        ui().unloadWindow("Computing");
        repaint();
        ComputeResults->setEnabled(true);

        s.RiskPlotStale = true;
        s.GuardbandResultsStale = true;
        s.WorksheetEqRatioComputed = false;
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

        // The guardband worksheet takes over the risks now on display, but only when they
        // belong to this computation: after a failure the panels still show earlier risks.
        // The figures themselves, never the panels' rounded texts read back.
        if (chk_IncludeGuardbands->isChecked() && computed) {
            s.WorksheetFalseAcceptRisk = s.FalseAcceptRisk;
            s.WorksheetFalseAcceptUnits = TrimBlanks(s.FalseAcceptUnits);
            s.WorksheetFalseRejectRisk = s.FalseRejectRisk;
            s.WorksheetFalseRejectUnits = TrimBlanks(s.FalseRejectUnits);
            if (s.EqRatioCompute) {
                s.WorksheetEqRatio = s.EquivalentRatio;
                s.WorksheetEqRatioComputed = true;
            } else {
                s.WorksheetEqRatio = 0;
            }
            s.GuardbandsChanged = false;
        }

        repaint();
        s.ComputeRequested = false;
        SystemIDBox->setFocus(Qt::OtherFocusReason);
    } catch (const std::exception& fault) {
        // An arithmetic fault or any other run-time error of the request.
        MsgBox(IllegalInputCombinationText(fault), msg::OkOnly + msg::Critical,
               kIllegalInputCombinationTitle);
        s.OperationFailed = true;
        s.ComputeRequested = false;
        ui().setBusy(false);
        ComputeResults->setEnabled(true);
    }
}

void Veltrax::IncludeUncertaintyClick(int value) {
    AnalysisState& s = state();
    if (value != s.IncludeProcessUncertainty) {
        s.ResultsStale = true;
    }
    s.IncludeProcessUncertainty = value;
    if (s.ResultsStale) {
        s.AnalysisScope = "MTE";
        ValidateAndPrepare(s);
        repaint();
    }
}

void Veltrax::registerComputeAndFileCommands() {
    addCommand(
        QStringLiteral("ComputeResults"), [this] { ComputeResults_Click(); },
        [] { return windowAvailable("Computing"); });
    ConnectCommand(ComputeResults, this, [this] { RunCommand(QStringLiteral("ComputeResults")); });
    // A click leaves the focus in the field being edited: the gate ends that edit once the click
    // is over (a leave check between the button's press and release must not happen). Tab
    // still reaches the button.
    ComputeResults->setFocusPolicy(Qt::TabFocus);
    // F1 on the button opens the help contents.
    SetEntryHandlers(ComputeResults, {{}, {}, [](QKeyEvent* e) {
                                          HelpKeyPressed(e);
                                          return false;
                                      }});
    connect(chk_IncludeUncertainty, &QCheckBox::toggled, this,
            [this](bool on) { IncludeUncertaintyClick(on ? 1 : 0); });

    registerFileCommands();
}

} // namespace vx
