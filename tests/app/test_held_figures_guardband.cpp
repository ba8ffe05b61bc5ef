// The guardbands the main window's panel and the guardband worksheet hold, and the risks computed
// for them, come from the numbers the boxes were filled with, never from the texts they show.
#include "HeldFigureWindows.h"

#include "frame/ui/NumberControls.h"
#include "worksheets/ui/GuardbandAnalysis.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

namespace vx::test {
namespace {

HeldFigures GuardbandFigures(const std::string& prefix) {
    const AnalysisState& s = state();
    return {{prefix + "UpperGuardbandMultiplier", s.UpperGuardbandMultiplier},
            {prefix + "LowerGuardbandMultiplier", s.LowerGuardbandMultiplier},
            {prefix + "UpperKFactor", s.UpperKFactor},
            {prefix + "LowerKFactor", s.LowerKFactor},
            {prefix + "WorksheetFalseAcceptRisk", s.WorksheetFalseAcceptRisk},
            {prefix + "WorksheetFalseRejectRisk", s.WorksheetFalseRejectRisk},
            {prefix + "FalseAcceptRisk", s.FalseAcceptRisk},
            {prefix + "FalseRejectRisk", s.FalseRejectRisk}};
}

void Add(HeldFigures& held, const HeldFigures& more) {
    held.insert(more.begin(), more.end());
}

GuardbandAnalysis* OpenWorksheet() {
    GuardbandAnalysis* w = GuardbandAnalysisInstance();
    w->show();
    StartedProgram::activate(w);
    return w;
}

// Nominal 10 within 10.5 and 9.8 at 95 %, the MTE +-0.1 at 95 %; guardband limits 0.40 and 0.15
// typed under "Show Limits" (multipliers 0.8 and 0.75 of the offsets 0.5 and 0.2) and included;
// COMPUTE RISKS, "Show Multipliers", then the worksheet's Compute Risks and OK.
const bool kLimitsShownAsMultipliers = AddHeldFigureScenario(
    "Guardband panel: limits 0.40 / 0.15 shown as multipliers, worksheet Compute Risks and OK", [] {
        StartedProgram program;
        Veltrax* main = program.main;
        program.enter(main->ModeBox, "10");
        program.enter(main->UpperLimitBox, "10.5");
        program.enter(main->LowerLimitBox, "9.8");
        program.enter(main->PctInTolBox, "95");
        program.enter(main->MTEFixedOffsetBox, "0.1");
        program.enter(main->MTEPctInTolBox, "95");
        main->optGuardbands[1]->click();
        program.enter(main->txt_GuardbandMultiplier[0], "0.40");
        program.enter(main->txt_GuardbandMultiplier[1], "0.15");
        main->chk_IncludeGuardbands->click();
        program.computeRisks();
        HeldFigures held = GuardbandFigures("computed: ");
        main->optGuardbands[0]->click();
        RunQueuedEvents();
        GuardbandAnalysis* w = OpenWorksheet();
        StartedProgram::press(w, w->CmdCompute);
        StartedProgram::choose(w, "mnu_Exit(0)");
        Add(held, GuardbandFigures("worksheet OK: "));
        return held;
    });

// Nominal 10 within 11 and 9 at 90 %, the MTE +-0.5 at 95 %, guardbands included and computed;
// in the worksheet k-factors 0.5 and 1 typed, Compute Risks, Round Off to 2 digits, Symmetric
// Multipliers ticked, OK; the worksheet opened again and closed with OK.
const bool kKFactorsRoundedAndSymmetric = AddHeldFigureScenario(
    "Guardband worksheet: k-factors 0.5 / 1, Round Off, Symmetric Multipliers, OK and again OK",
    [] {
        StartedProgram program;
        Veltrax* main = program.main;
        program.enter(main->ModeBox, "10");
        program.enter(main->UpperLimitBox, "11");
        program.enter(main->LowerLimitBox, "9");
        program.enter(main->PctInTolBox, "90");
        program.enter(main->MTEFixedOffsetBox, "0.5");
        program.enter(main->MTEPctInTolBox, "95");
        main->chk_IncludeGuardbands->click();
        program.computeRisks();
        GuardbandAnalysis* w = OpenWorksheet();
        StartedProgram::type(w, w->txt_kFactor[0], "0.5");
        StartedProgram::type(w, w->txt_kFactor[1], "1");
        StartedProgram::press(w, w->CmdCompute);
        HeldFigures held = GuardbandFigures("k typed: ");
        held["k typed: false accept risk shown"] = GetControlValue(w->FARiskBox);
        held["k typed: false reject risk shown"] = GetControlValue(w->FRRiskBox);
        StartedProgram::type(w, w->txt_DisplayedResolution, "2");
        StartedProgram::press(w, w->cmd_RoundOff);
        Add(held, GuardbandFigures("rounded: "));
        held["rounded: false accept risk shown"] = GetControlValue(w->FARiskBox);
        w->SymmetryCheckBox->click();
        StartedProgram::choose(w, "mnu_Exit(0)");
        Add(held, GuardbandFigures("symmetric, OK: "));
        w = OpenWorksheet();
        StartedProgram::choose(w, "mnu_Exit(0)");
        Add(held, GuardbandFigures("opened again, OK: "));
        return held;
    });

} // namespace
} // namespace vx::test
