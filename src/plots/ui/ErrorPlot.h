// The process error plot window "ErrorPlot" ("Process Error Distribution"): the density of the
// measurement process error about the first sample's mean, its spread the process standard
// uncertainty with or without the MTE bias uncertainty, against the SU tolerance, the MTE
// limits or the 2-sigma limits; on the frame the distribution plot windows share
// (plots/ui/DistributionPlotFrame.h). Modal; loaded when shown, unloaded by Return or the
// close box (which runs Return). Opened by the main window, the uncertainty worksheet and the
// SU and MTE plot windows; it opens no window.
#pragma once

#include "plots/ui/DistributionPlotFrame.h"

namespace vx {

class ErrorPlot : public DistributionPlotFrame {
    Q_OBJECT
public:
    ErrorPlot(); // Load

    void mnu_SUReference_Click();
    void mnu_MTEReference_Click();
    void mnu_TwoSigmaReference_Click();
    void mnu_InclMTEBias_Click();
    void Return() override; // CtrlReturn_Click

    bool PaintRequested = false;
    int IncludeMTEBiasAtLoad = 0;

    QAction* mnu_ComparePlot = nullptr;
    QAction* mnu_SUReference = nullptr;
    QAction* mnu_MTEReference = nullptr;
    QAction* mnu_TwoSigmaReference = nullptr;
    QAction* mnu_Sep1 = nullptr;
    QAction* mnu_InclMTEBias = nullptr;

protected:
    bool BeginPaint() override;
    void Invalidate() override { PaintRequested = true; }
    bool Invalidated() const override { return PaintRequested; }
    void PaintBody() override;
    double& RangeFactor() override;

private:
    void BuildOptions();
    void CheckReference();
    void ChooseReference(const char* reference);
};

ErrorPlot* ErrorPlotIfLoaded();
void ShowErrorPlot();
void UnloadErrorPlot();

} // namespace vx
