/*
 * Readies the analysis for plotting the distribution of one parameter, the subject one when su is
 * true and the measuring one otherwise. It validates the inputs for that scope without messages,
 * then fills the density curve and sets the plot flags. If validation fails, it shows its own
 * message and returns false before any plot flag changes.
 */
#include "mainwindow/plain/DistributionPlot.h"

#include "engine/DensityCurves.h"
#include "engine/UiService.h"
#include "engine/ValidateAndPrepare.h"

#include <string>

namespace vx {

bool PrepareDistributionPlot(AnalysisState& s, bool su) {
    s.AnalysisScope = su ? "SU" : "MTE";
    s.InputsChanged = true;
    ui().setBusy(true);
    s.SilentValidation = true;
    ValidateAndPrepare(s);
    ui().yieldEvents();
    s.SilentValidation = false;
    if (s.OperationFailed) {
        // Only the failing path ends the busy state here; after success this function leaves it
        // on.
        ui().setBusy(false);
        s.OperationFailed = false;
        if (su) {
            MsgBox(std::string("The subject parameter is not properly defined.") + kCrLf + kCrLf +
                       "To define the parameter, enter tolerance limits " + kCrLf +
                       "and a non-zero % in-tolerance.",
                   msg::Information, "Subject Parameter Not Defined");
        } else {
            MsgBox(std::string("The measuring parameter is not properly defined.") + kCrLf + kCrLf +
                       "To define the parameter, enter tolerance limits " + kCrLf +
                       "and a non-zero % in-tolerance or error containment " + kCrLf +
                       "limits and a % confidence level.",
                   msg::Information, "Measuring Parameter Not Defined");
        }
        return false;
    }
    // This step is for the subject parameter only and must precede filling the curve.
    if (su) {
        SetDistributionParameters(s);
    }
    FillDensityCurve(s);
    // The flags are set as opposites, so one plot at a time is marked open and shown.
    s.SUPlotOpen = su;
    s.MTEPlotOpen = !su;
    s.PlotShowsSU = su;
    s.PlotShowsMTE = !su;
    // The other plot's recompute flag is left alone, so a pending recompute there is not lost.
    if (su) {
        s.SUPlotRecompute = false;
    } else {
        s.MTEPlotRecompute = false;
    }
    return true;
}

} // namespace vx
