// The % in-tolerance values, the observed % and the guardbands the % in-tolerance worksheet
// stores come from the numbers it computed, never from the texts its boxes and panels show them
// in.
#include "HeldFigureWindows.h"

#include "worksheets/ui/ObservedPctWorksheet.h"

#include <QRadioButton>

namespace vx::test {
namespace {

HeldFigures PctFigures(const std::string& prefix) {
    const AnalysisState& s = state();
    return {{prefix + "SUPctInTol", s.SUPctInTol},
            {prefix + "ObservedPctInTol", s.ObservedPctInTol},
            {prefix + "UpperGuardbandMultiplier", s.UpperGuardbandMultiplier},
            {prefix + "LowerGuardbandMultiplier", s.LowerGuardbandMultiplier},
            {prefix + "FalseAcceptRisk", s.FalseAcceptRisk},
            {prefix + "FalseRejectRisk", s.FalseRejectRisk}};
}

void Add(HeldFigures& held, const HeldFigures& more) {
    held.insert(more.begin(), more.end());
}

// The worksheet as the main window's command opens it.
ObservedPctWorksheet* OpenWorksheet() {
    state().ObsPctFromMain = true;
    ObservedPctWorksheet* w = ObservedPctWorksheetInstance();
    w->show();
    StartedProgram::activate(w);
    return w;
}

// Nominal 10 within 11 and 9 at 95 %, the MTE +-0.25 at 95 %, computed. In the worksheet:
// an observed % of 90 typed, Compute (the true % of it, shown rounded), OK, and COMPUTE RISKS as
// the main window runs it after a changed true %; "Equalize Obs to True" with a true % of 87.5
// typed, Compute (the multiplier solved, shown with seven decimals, and the observed %), OK,
// COMPUTE RISKS; the worksheet opened again and closed with OK.
const bool kObservedTypedAndEqualized = AddHeldFigureScenario(
    "% in-tolerance worksheet: observed 90 typed, Compute, OK; Equalize Obs to True at 87.5, "
    "Compute, OK; opened again and OK",
    [] {
        StartedProgram program;
        Veltrax* main = program.main;
        program.enter(main->ModeBox, "10");
        program.enter(main->UpperLimitBox, "11");
        program.enter(main->LowerLimitBox, "9");
        program.enter(main->PctInTolBox, "95");
        program.enter(main->MTEFixedOffsetBox, "0.25");
        program.enter(main->MTEPctInTolBox, "95");
        program.computeRisks();
        ObservedPctWorksheet* w = OpenWorksheet();
        StartedProgram::type(w, w->ObservedPctBox, "90");
        StartedProgram::press(w, w->CmdCompute);
        StartedProgram::choose(w, "mnu_Exit(0)");
        program.computeRisks();
        HeldFigures held = PctFigures("true % of 90 observed: ");

        w = OpenWorksheet();
        w->opt_UseGuardbands[2]->click();
        StartedProgram::type(w, w->TruePctBox, "87.5");
        StartedProgram::press(w, w->CmdCompute);
        StartedProgram::choose(w, "mnu_Exit(0)");
        program.computeRisks();
        Add(held, PctFigures("equalized at 87.5: "));

        w = OpenWorksheet();
        StartedProgram::choose(w, "mnu_Exit(0)");
        Add(held, PctFigures("opened again, OK: "));
        return held;
    });

} // namespace
} // namespace vx::test
