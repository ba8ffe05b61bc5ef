// The measuring parameter plot window "MTEPlot" ("Measuring Parameter Bias Distribution", or
// a total or MTE bias error title with the process uncertainty option): the MTE bias or total
// measurement error density about the rounded SU mode with the MTE or the SU limits marked, on
// the frame the distribution plot windows share (plots/ui/DistributionPlotFrame.h). Modal;
// loaded when shown, unloaded by Return or the close box (which runs Return). Opens the SU
// window or the process error window above itself, or redraws them beside it.
#pragma once

#include "plots/ui/DistributionPlotFrame.h"

namespace vx {

class MTEPlot : public ParameterPlotWindow {
    Q_OBJECT
public:
    MTEPlot(); // Load

    void mnu_UseMTETols_Click();
    void mnu_UseSUTols_Click();
    void CmdIncludeUncertainty_Click();
    void Cmd_ShowSUPlot_Click();
    void mnu_ErrorPlot_Click();
    void Return() override; // Cmd_Return_Click

    QAction* mnu_UseMTETols = nullptr;
    QAction* mnu_UseSUTols = nullptr;
    QAction* CmdIncludeUncertainty = nullptr;

protected:
    void PaintBody() override;
    void OtherCommand() override { Cmd_ShowSUPlot_Click(); }
    void ErrorPlotCommand() override { mnu_ErrorPlot_Click(); }
    void RedrawCommand() override; // keeps the guard as it was

private:
    void BuildOptions();
    void SetProcessCaptions(bool atLoad);
    void OpenSUPlot();
    void OpenErrorPlot();
};

MTEPlot* MTEPlotIfLoaded();
void ShowMTEPlot();
void UnloadMTEPlot();

} // namespace vx
