// The guardbands the main window's panel and the guardband worksheet hold, and the risks and the
// equivalent accuracy ratio computed for them, come from the numbers the boxes were filled with,
// never from the texts they show. The scenarios use figures whose shown texts are not exact (a
// multiplier of 2/3, one derived from a k-factor, a risk or ratio rounded for its box), so that a
// figure taken from a text differs between the two runs.
#include "HeldFigureWindows.h"

#include "frame/ui/NumberControls.h"
#include "worksheets/ui/GuardbandAnalysis.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <limits>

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
            {prefix + "WorksheetEqRatio", s.WorksheetEqRatio},
            {prefix + "FalseAcceptRisk", s.FalseAcceptRisk},
            {prefix + "FalseRejectRisk", s.FalseRejectRisk},
            {prefix + "EquivalentRatio", s.EquivalentRatio}};
}

// The figures the worksheet's risk boxes hold (none: NaN, which differs from every figure).
HeldFigures ShownRisks(const std::string& prefix, const GuardbandAnalysis* w) {
    const double none = std::numeric_limits<double>::quiet_NaN();
    return {{prefix + "false accept risk shown", ShownFigure(w->FARiskBox).value_or(none)},
            {prefix + "false reject risk shown", ShownFigure(w->FRRiskBox).value_or(none)}};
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

// Nominal 10 within 10.6 and 9.7 at 95 %, the MTE +-0.1 at 95 %; guardband limits 0.40 and 0.25
// typed under "Show Guardbands" (multipliers 2/3 and 5/6 of the offsets 0.6 and 0.3) and included;
// COMPUTE RISKS, "Show Multipliers", then the worksheet's Compute Risks and OK.
const bool kLimitsShownAsMultipliers = AddHeldFigureScenario(
    "Guardband panel: limits 0.40 / 0.25 shown as multipliers, worksheet Compute Risks and OK", [] {
        StartedProgram program;
        Veltrax* main = program.main;
        program.enter(main->ModeBox, "10");
        program.enter(main->UpperLimitBox, "10.6");
        program.enter(main->LowerLimitBox, "9.7");
        program.enter(main->PctInTolBox, "95");
        program.enter(main->MTEFixedOffsetBox, "0.1");
        program.enter(main->MTEPctInTolBox, "95");
        main->optGuardbands[1]->click();
        program.enter(main->txt_GuardbandMultiplier[0], "0.40");
        program.enter(main->txt_GuardbandMultiplier[1], "0.25");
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
// in the worksheet k-factors 0.5 and 1 typed (multipliers 0.8724... and 0.7448...), Compute
// Risks, Symmetric Multipliers ticked (the lower side takes the upper multiplier and the k-factor
// it gives), Compute Risks, Round Off to 3 digits, OK; the worksheet opened again and closed
// with OK.
const bool kKFactorsSymmetricAndRounded = AddHeldFigureScenario(
    "Guardband worksheet: k-factors 0.5 / 1, Symmetric Multipliers, Round Off, OK and again OK",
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
        Add(held, ShownRisks("k typed: ", w));
        w->SymmetryCheckBox->click();
        StartedProgram::press(w, w->CmdCompute);
        Add(held, GuardbandFigures("symmetric: "));
        Add(held, ShownRisks("symmetric: ", w));
        StartedProgram::type(w, w->txt_DisplayedResolution, "3");
        StartedProgram::press(w, w->cmd_RoundOff);
        Add(held, GuardbandFigures("rounded: "));
        Add(held, ShownRisks("rounded: ", w));
        StartedProgram::choose(w, "mnu_Exit(0)");
        Add(held, GuardbandFigures("OK: "));
        w = OpenWorksheet();
        StartedProgram::choose(w, "mnu_Exit(0)");
        Add(held, GuardbandFigures("opened again, OK: "));
        return held;
    });

// Nominal 10 within 11 and 9 at 95 %, the MTE +-0.5 at 95 %, multipliers 0.9 included and the
// equivalent accuracy ratio computed with the risks; the SU % in-tolerance then typed as 70, the
// worksheet's Compute Risks (the risks of 70 % and their ratio) and OK; COMPUTE RISKS.
const bool kRatioOfTheRisksBesideIt = AddHeldFigureScenario(
    "Guardband worksheet: ratio of the risks of a changed % in-tolerance, OK, COMPUTE RISKS", [] {
        StartedProgram program;
        Veltrax* main = program.main;
        state().EqRatioCompute = true;
        program.enter(main->ModeBox, "10");
        program.enter(main->UpperLimitBox, "11");
        program.enter(main->LowerLimitBox, "9");
        program.enter(main->PctInTolBox, "95");
        program.enter(main->MTEFixedOffsetBox, "0.5");
        program.enter(main->MTEPctInTolBox, "95");
        program.enter(main->txt_GuardbandMultiplier[0], "0.9");
        program.enter(main->txt_GuardbandMultiplier[1], "0.9");
        main->chk_IncludeGuardbands->click();
        program.computeRisks();
        HeldFigures held = GuardbandFigures("computed at 95 %: ");
        program.enter(main->PctInTolBox, "70");
        GuardbandAnalysis* w = OpenWorksheet();
        StartedProgram::press(w, w->CmdCompute);
        Add(held, ShownRisks("worksheet at 70 %: ", w));
        held["worksheet at 70 %: ratio shown"] =
            ShownFigure(w->EqAccRatBox).value_or(std::numeric_limits<double>::quiet_NaN());
        StartedProgram::choose(w, "mnu_Exit(0)");
        Add(held, GuardbandFigures("worksheet OK: "));
        program.computeRisks();
        Add(held, GuardbandFigures("computed at 70 %: "));
        return held;
    });

} // namespace
} // namespace vx::test
