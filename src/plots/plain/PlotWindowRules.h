// The rules of the distribution plot windows that need no window: the zoom table, the menu
// state that each drawing of the SU or MTE plot window sets for its stack commands, and the
// curve computations the windows run.
#pragma once

#include "engine/AnalysisState.h"
#include "plots/plain/Plots.h"

#include <array>
#include <optional>
#include <string>

namespace vx {

// The zoom items 0..6 ("400%" ... "25%") and the factor each gives the plotted half-width:
// 0.25, 0.5, 1 / 1.5, 1, 1 / 0.75, 2, 4 (items 2 and 4 computed in double precision). An item
// outside 0..6 gives 0.
inline constexpr int kZoomItemCount = 7;
double ZoomRangeFactor(int item);
// The item whose factor equals the factor exactly, or -1 when none does.
int ZoomItemForFactor(double factor);
// The caption of a zoom item ("400%" ...), empty outside 0..6.
const char* ZoomItemCaption(int item);

// What a distribution plot window knows when its drawing sets its menus. "Other" is the other
// distribution window (the MTE window for the SU window and the reverse).
struct PlotMenuInputs {
    bool su = true;                  // the SU window (else the MTE window)
    bool otherOpen = false;          // the other distribution window is in the stack
    bool ownActive = false;          // this window is the active one (PlotShowsSU / PlotShowsMTE)
    bool errorFromPlot = false;      // ErrorPlotFromSUPlot
    bool maximised = false;          // this window is maximised
    bool processUncertainty = false; // ProcessUncertainty > 0
    bool otherAvailable = false;     // the other parameter's data passed the silent check at Load
};

// The state of the stack commands; a caption left empty keeps the item's caption.
struct PlotMenuState {
    bool otherEnabled = false;
    std::optional<std::string> otherCaption;
    bool errorEnabled = false;
    std::optional<std::string> errorCaption;
    bool optionsEnabled = false; // Options, Redraw and Return together
};

// The menu state a drawing sets: beside the other distribution window, the show-other command
// compares ("&Compare ... Plot" when maximised, "Re&draw ... Plot" otherwise) and Error Plot is
// off; above the error window, Error Plot compares and show-other is off; alone, show-other
// follows the other parameter's data and Error Plot the process uncertainty. A window that is
// not active has all five stack commands off.
PlotMenuState DistributionPlotMenuState(const PlotMenuInputs& in);

// The density curve of AnalysisScope ("SU", "MTE", else both), after the distribution
// parameters when withParameters: an arithmetic fault of the curve routines leaves the curves
// of the scope empty (peak 0), which the windows show as "No Data to Plot.".
void FillPlotCurve(AnalysisState& s, bool withParameters);

// A plot window readying the other distribution window's curve (otherSU: the SU curve, from
// the MTE window; else the MTE curve): validates the other parameter with its messages, then
// computes its curve and clears its recompute flag. When the validation fails, the failure
// flag is cleared, the scope and the active flags go back to the opener and the result is
// false.
bool PrepareOtherDistribution(AnalysisState& s, bool otherSU);

// "Student's t" for degrees of freedom above 0 and below 5000, else "Normal" (0 and 5000 or
// more stand for infinite degrees of freedom).
const char* PlotDistributionName(double df);

// The MTE plot's centre (the mode rounded to the decimals typed in it) and its reference
// limits: with MTEPlotUseSUTols the SU offsets, each rounded to the decimals the main window
// shows it with in the SU offset units; otherwise the MTE total error limit rounded to the
// decimals it shows in the MTE units. Both are held in nominal units.
struct MTEPlotReference {
    double centre = 0;
    double lower = 0;
    double upper = 0;
    double offsetScale = 1;
    std::string offsetUnits;
    PlotMarkDecimals least; // the decimals the centre and the limits are held with
};
MTEPlotReference MTEPlotReferenceLimits(const AnalysisState& s);

// The SU plot's reference limits: the SU tolerance limits where the curve routine marked them,
// labelled on the sides the tolerance has; or, with SUPlotUseMTETols ("Use MTE Tolerances"), the
// MTE's limits about the SU mode: the mode plus and minus the MTE total error limit rounded as
// the MTE plot rounds it (the decimals it shows in the MTE units), marked at their places in the
// SU plot's range and drawn on both sides (the SU tolerances while there is no MTE limit above
// 0). Either is labelled in the SU window's units
// (SUOffsetUnits, SUOffsetScale), as the MTE plot labels the SU limits it marks in its own.
struct SUPlotReference {
    double lower = 0;
    double upper = 0;
    std::array<float, 6> marks{}; // as SUCurveMarks: 3 the centre, 4 and 5 the limits
    bool bothSides = false;       // both limits drawn, whatever the SU tolerance's sides
    PlotMarkDecimals least;       // the decimals the centre and the limits are held with
};
SUPlotReference SUPlotReferenceLimits(const AnalysisState& s);

// The SU plot as the window and the printed plot page draw it, on a surface scaled for axisMax
// and scaleFactor (the reference limits from SUPlotReferenceLimits, whose marks ref holds).
DistributionPlotData SUPlotData(const AnalysisState& s, const SUPlotReference& ref, float axisMax,
                                float scaleFactor);

// The process error plot's silent checks as it opens: a parameter whose data fail cannot be
// its reference, which then falls back to 2-sigma limits ("Error"). Returns false for the
// parameter that failed (OperationFailed is left clear).
struct ErrorPlotDataChecks {
    bool su = true;
    bool mte = true;
};
ErrorPlotDataChecks CheckErrorPlotData(AnalysisState& s);

// Readies a drawing of the process error plot: the mode's mask from the decimals typed, the
// limits shown, the standard deviation and degrees of freedom (with IncludeMTEBias the
// combined total, 0 when the uncertainties cannot be combined, and TotalEffectiveDf; else
// ProcessUncertainty and ProcessEffectiveDf), and the curve for it, after the SU distribution
// when the plot refers to the SU tolerances. An arithmetic fault (or a zero spread) leaves the
// curve empty (peak 0).
void PrepareProcessErrorPlot(AnalysisState& s, double& sigma, double& df);

// The decimals the process error plot's reference marks show at least, as offsets from its
// centre in the reference's units: the SU tolerance offsets as the main window shows them
// (a typed zero of a fixed part kept: +1.920830) for reference "SU", the MTE total error limit
// as it shows in the MTE units for "MTE"; none of its own for the 2-sigma lines ("Error").
PlotMarkDecimals ErrorPlotMarkDecimals(const AnalysisState& s);

} // namespace vx

namespace vx {

// True unless one of the error-source rows 1 to 8 has both a non-zero include cell and a
// non-zero uncertainty cell (texts that are not numbers count as 0); the MTE bias row 0 is not
// looked at.
bool NoErrorSourceIncluded(const AnalysisState& s);

} // namespace vx
