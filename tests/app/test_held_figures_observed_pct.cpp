// The % in-tolerance the % in-tolerance worksheet stores comes from the number it computed, never
// from the text its true % box shows.
#include "HeldFigureWindows.h"

#include "worksheets/ui/ObservedPctWorksheet.h"

namespace vx::test {
namespace {

HeldFigures PctFigures(const std::string& prefix) {
    const AnalysisState& s = state();
    return {{prefix + "SUPctInTol", s.SUPctInTol},
            {prefix + "ObservedPctInTol", s.ObservedPctInTol},
            {prefix + "FalseAcceptRisk", s.FalseAcceptRisk},
            {prefix + "FalseRejectRisk", s.FalseRejectRisk}};
}

// Nominal 10 within 11 and 9 at 95 %, the MTE +-0.25 at 95 %, computed; in the worksheet an
// observed % of 90 typed, Compute (the true % of it), OK, and COMPUTE RISKS as the main window
// runs it after a changed true %; the worksheet opened again and closed with OK.
const bool kObservedTyped = AddHeldFigureScenario(
    "% in-tolerance worksheet: observed 90 typed, Compute, OK, opened again and OK", [] {
        StartedProgram program;
        Veltrax* main = program.main;
        program.enter(main->ModeBox, "10");
        program.enter(main->UpperLimitBox, "11");
        program.enter(main->LowerLimitBox, "9");
        program.enter(main->PctInTolBox, "95");
        program.enter(main->MTEFixedOffsetBox, "0.25");
        program.enter(main->MTEPctInTolBox, "95");
        program.computeRisks();
        const auto open = [] {
            state().ObsPctFromMain = true;
            ObservedPctWorksheet* w = ObservedPctWorksheetInstance();
            w->show();
            StartedProgram::activate(w);
            return w;
        };
        ObservedPctWorksheet* w = open();
        StartedProgram::type(w, w->ObservedPctBox, "90");
        StartedProgram::press(w, w->CmdCompute);
        StartedProgram::choose(w, "mnu_Exit(0)");
        program.computeRisks();
        HeldFigures held = PctFigures("computed: ");
        w = open();
        StartedProgram::choose(w, "mnu_Exit(0)");
        const HeldFigures again = PctFigures("opened again, OK: ");
        held.insert(again.begin(), again.end());
        return held;
    });

} // namespace
} // namespace vx::test
