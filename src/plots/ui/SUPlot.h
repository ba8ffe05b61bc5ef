// The subject parameter plot window "SUPlot" ("Subject Parameter Bias Distribution"): the SU
// bias density about its mode with the tolerance limits marked, on the frame the distribution
// plot windows share (plots/ui/DistributionPlotFrame.h). Modal; loaded when shown, unloaded by
// Return or the close box (which runs Return). Opens the MTE window or the process error
// window above itself, or redraws them beside it.
#pragma once

#include "plots/ui/DistributionPlotFrame.h"

#include <array>

namespace vx {

class SUPlot : public ParameterPlotWindow {
    Q_OBJECT
public:
    SUPlot(); // Load

    void mnu_SUPlotTolOption_Click(int index);
    void Cmd_ShowMTEPlot_Click();
    void mnu_ErrorPlot_Click();
    void Return() override; // Cmd_Return_Click

    std::array<QAction*, 2> mnu_SUPlotTolOption{};

protected:
    void PaintBody() override;
    void OtherCommand() override { Cmd_ShowMTEPlot_Click(); }
    void ErrorPlotCommand() override { mnu_ErrorPlot_Click(); }

private:
    void BuildOptions();
    void OpenMTEPlot();
    void OpenErrorPlot();
};

// The window when it is loaded, else nullptr.
SUPlot* SUPlotIfLoaded();
// Loads the window and shows it modally; unloads it by name.
void ShowSUPlot();
void UnloadSUPlot();

} // namespace vx
