// The main window's scenarios for the held-figures test (HeldFigures.h): the measuring system
// given as an uncertainty, its figures derived from one another as they are typed, and the risks
// that COMPUTE RISKS shows and the guardband worksheet takes over; an MTE total built from its
// parts; the guardband limits of the panel when the tolerance changes; and the baseline window's
// default baseline, set and used again.
#include "HeldFigureWindows.h"
#include "HeldFigures.h"

#include "FreshMainWindow.h"
#include "MainWindowEntry.h"
#include "WindowRecordingUi.h"

#include "engine/AnalysisState.h"
#include "frame/core/Startup.h"
#include "frame/ui/Computing.h"
#include "mainwindow/ui/BaselineAnalysis.h"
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

// A box of the baseline window by its name.
template <class T> T* BaselineControl(const char* name) {
    T* control = BaselineAnalysisInstance()->findChild<T*>(QLatin1String(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
}

BaselineAnalysis* OpenBaselineWindow() {
    ShowBaselineAnalysis();
    BaselineAnalysis* w = BaselineAnalysisInstance();
    StartedProgram::activate(w);
    return w;
}

// The baseline window: ratio 8 : 1, MTE 99.2 %, SU 99.6 %, Compute Baseline Risks (about 548 and
// 889 ppm shown), Set default baseline, OK; opened again, Use default baseline, OK. Held: the
// default baseline stored and the analysis baseline taken from it.
const bool kBaselineDefaults = AddHeldFigureScenario(
    "BaselineAnalysis: risks computed, set as the default baseline, used again", [] {
        StartedProgram program;
        BaselineAnalysis* w = OpenBaselineWindow();
        StartedProgram::type(w, BaselineControl<QLineEdit>("BaseAccRat1"), "8");
        StartedProgram::type(w, BaselineControl<QLineEdit>("BaselinePctInTol1"), "99.2");
        StartedProgram::type(w, BaselineControl<QLineEdit>("BaselinePctInTol2"), "99.6");
        StartedProgram::press(w, BaselineControl<QPushButton>("ComputeBaselineResults"));
        StartedProgram::press(w, BaselineControl<QPushButton>("Cmd_SetDefaultBaseline"));
        StartedProgram::choose(w, "mnu_Exit(0)");
        const AnalysisState& s = state();
        HeldFigures held{{"default false accept risk", s.DefaultFalseAcceptRisk},
                         {"default false reject risk", s.DefaultFalseRejectRisk},
                         {"default MTE % in-tolerance", s.DefaultMTEPctInTol},
                         {"default ratio", s.DefaultRatio}};
        w = OpenBaselineWindow();
        StartedProgram::press(w, BaselineControl<QPushButton>("Cmd_RetrieveDefaultBaseline"));
        StartedProgram::choose(w, "mnu_Exit(0)");
        held["baseline false accept risk"] = s.BaselineFalseAcceptRisk;
        held["baseline false reject risk"] = s.BaselineFalseRejectRisk;
        for (const MessageRecord& m : program.ui.messages) {
            ADD_FAILURE() << m.title << ": " << m.text;
        }
        return held;
    });

// Nominal 10 within 10 +/- 1.959964 at 95 %, the MTE +-0.25 at 95 %; "Show Guardbands", an upper
// guardband limit of 1.5 typed (a multiplier of 1.5 / 1.959964, shown rounded); the upper limit
// 13 typed (the limit shown follows: 3 x that multiplier, rounded); "Symmetric" ticked (the lower
// side takes that limit); included, COMPUTE RISKS.
const bool kGuardbandLimitsFollow = AddHeldFigureScenario(
    "Veltrax: guardband limits shown follow a new tolerance, then Symmetric and COMPUTE RISKS", [] {
        StartedProgram program;
        Veltrax* main = program.main;
        program.enter(main->ModeBox, "10");
        program.enter(main->UpperLimitBox, "11.959964");
        program.enter(main->LowerLimitBox, "8.040036");
        program.enter(main->PctInTolBox, "95");
        program.enter(main->MTEFixedOffsetBox, "0.25");
        program.enter(main->MTEPctInTolBox, "95");
        main->optGuardbands[1]->click();
        program.enter(main->txt_GuardbandMultiplier[0], "1.5");
        program.enter(main->UpperLimitBox, "13");
        main->chk_SymmetricGBands->click();
        main->chk_IncludeGuardbands->click();
        program.computeRisks();
        const AnalysisState& s = state();
        return HeldFigures{{"upper multiplier", s.UpperGuardbandMultiplier},
                           {"lower multiplier", s.LowerGuardbandMultiplier},
                           {"false accept risk", s.FalseAcceptRisk},
                           {"false reject risk", s.FalseRejectRisk},
                           {"worksheet false accept risk", s.WorksheetFalseAcceptRisk},
                           {"worksheet false reject risk", s.WorksheetFalseRejectRisk}};
    });

// Nominal 150 within 151 and 149 at 95 %; the MTE 0.12 + 0.01 % of reading (0.135, shown
// 0.1350) at 95 %; COMPUTE RISKS. Held: the total and what was derived and computed from it.
const bool kMTETotalOfParts = AddHeldFigureScenario(
    "Veltrax: an MTE total of a fixed part and a % of reading, then COMPUTE RISKS", [] {
        StartedProgram program;
        Veltrax* main = program.main;
        program.enter(main->ModeBox, "150");
        program.enter(main->UpperLimitBox, "151");
        program.enter(main->LowerLimitBox, "149");
        program.enter(main->PctInTolBox, "95");
        program.enter(main->MTEFixedOffsetBox, "0.12");
        program.enter(main->MTEPctOfReadingBox, "0.01");
        program.enter(main->MTEPctInTolBox, "95");
        program.computeRisks();
        const AnalysisState& s = state();
        return HeldFigures{{"MTE total", s.MTETotalErrorLimit},
                           {"MTE upper limit", s.MTEUpperLimit},
                           {"test uncertainty", s.TestUncertainty},
                           {"false accept risk", s.FalseAcceptRisk},
                           {"false reject risk", s.FalseRejectRisk}};
    });

} // namespace
} // namespace vx::test
