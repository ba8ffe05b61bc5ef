// The main window's scenarios for the held-figures test (HeldFigures.h): the measuring system
// given as an uncertainty, its figures derived from one another as they are typed, and the risks
// that COMPUTE RISKS shows and the guardband worksheet takes over.
#include "HeldFigures.h"

#include "FreshMainWindow.h"
#include "MainWindowEntry.h"
#include "WindowRecordingUi.h"

#include "engine/AnalysisState.h"
#include "frame/core/Startup.h"
#include "frame/ui/Computing.h"
#include "mainwindow/ui/Veltrax.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace vx::test {
namespace {

// SU 10 +- 1 at 95 %; the MTE as an uncertainty: confidence 95 %, U 0.25, then u 0.1 typed (U
// follows: 0.1960), 10 degrees of freedom (0.2228), confidence 99 % (0.3169); guardband
// multipliers 0.9 included; COMPUTE RISKS. Held: the uncertainty figures, the risks and what the
// guardband worksheet takes over from the panels that show them.
HeldFigures UncertaintyTypedThrough() {
    WindowRecordingUi ui;
    ui.qt().registerWindow(
        "Computing", [] { ShowComputing(); }, [] { UnloadComputing(); });
    AnalysisState& s = state();
    s = AnalysisState{};
    SetRunDefaults(s);
    Veltrax* w = FreshMainWindow();
    w->show();
    if (!QTest::qWaitForWindowExposed(w)) {
        ADD_FAILURE() << "the main window does not show";
        return {};
    }
    NewAnalysisOverUnsaved(w);
    s.EqRatioBeep = false;
    w->TwoSideOption->setChecked(true);
    EnterInMainWindow(w, w->ModeBox, QStringLiteral("10"));
    EnterInMainWindow(w, w->UpperLimitBox, QStringLiteral("11"));
    EnterInMainWindow(w, w->LowerLimitBox, QStringLiteral("9"));
    EnterInMainWindow(w, w->PctInTolBox, QStringLiteral("95"));

    s.MTESpecMode = 1; // as the tolerance offset worksheet chooses it
    w->RefreshMainScreen();
    EnterInMainWindow(w, w->MTEPctInTolBox, QStringLiteral("95"));
    EnterInMainWindow(w, w->MTEOffsetBox, QStringLiteral("0.25"));
    EnterInMainWindow(w, w->MTEFixedOffsetBox, QStringLiteral("0.1"));
    EnterInMainWindow(w, w->MTEPctOfReadingBox, QStringLiteral("10"));
    EnterInMainWindow(w, w->MTEPctInTolBox, QStringLiteral("99"));

    EnterInMainWindow(w, w->txt_GuardbandMultiplier[0], QStringLiteral("0.9"));
    EnterInMainWindow(w, w->txt_GuardbandMultiplier[1], QStringLiteral("0.9"));
    w->chk_IncludeGuardbands->click();
    w->ComputeResults->click();
    QCoreApplication::processEvents();
    for (const MessageRecord& m : ui.messages) {
        ADD_FAILURE() << m.title << ": " << m.text;
    }

    HeldFigures held{
        {"expanded uncertainty", s.MTETotalErrorLimit},
        {"standard uncertainty", s.MTEStandardUncertainty},
        {"coverage factor", s.MTECoverageFactor},
        {"degrees of freedom", s.MTEDegreesOfFreedom},
        {"confidence level", s.MTEPctInTol},
        {"test uncertainty", s.TestUncertainty},
        {"false accept risk", s.FalseAcceptRisk},
        {"false reject risk", s.FalseRejectRisk},
        {"equivalent ratio", s.EquivalentRatio},
        {"worksheet false accept risk", s.WorksheetFalseAcceptRisk},
        {"worksheet false reject risk", s.WorksheetFalseRejectRisk},
        {"worksheet equivalent ratio", s.WorksheetEqRatio},
    };
    delete w;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return held;
}

const bool kRegistered =
    AddHeldFigureScenario("Veltrax: an uncertainty typed through, then COMPUTE RISKS with "
                          "guardbands included",
                          UncertaintyTypedThrough);

} // namespace
} // namespace vx::test
