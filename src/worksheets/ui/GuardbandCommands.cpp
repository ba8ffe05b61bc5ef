// The guardband worksheet's commands: Compute Risks, Compute Guardbands, View Plot, Round Off.
#include "worksheets/ui/GuardbandAnalysis.h"

#include <QLineEdit>
#include <QPushButton>

namespace vx {

// Not built yet: the buttons and the risk boxes stay disabled.
void GuardbandAnalysis::DisableCommandsNotBuilt() {
    const QString tip = QStringLiteral("Not available in this version of Veltrax.");
    for (QPushButton* b : {CmdCompute, cmdComputeGuardbands, CmdPlot, cmd_RoundOff}) {
        b->setEnabled(false);
        b->setToolTip(tip);
    }
    for (QLineEdit* box : {FARiskBox, FRRiskBox, FARiskUnitsBox, FRRiskUnitsBox}) {
        box->setReadOnly(true);
        box->setToolTip(tip);
    }
}

void GuardbandAnalysis::CmdCompute_Click() {}
void GuardbandAnalysis::cmdComputeGuardbands_Click() {}
void GuardbandAnalysis::CmdPlot_Click() {}
void GuardbandAnalysis::cmd_RoundOff_Click() {}

} // namespace vx
