// The reliability worksheet's curve: the plot span (ComputePlotData), the drawing with its
// vertical scale (DrawReliabilityPlot) and the plot-data texts (ComputePlotReliability), all
// for the parameter the worksheet shows (ReliabilityWorksheetState::ShownParameter) and the
// curve's coefficients PlotA, PlotB, PlotC.
#pragma once

#include "engine/AnalysisState.h"
#include "plots/plain/DrawingSurface.h"
#include "worksheets/plain/ReliabilityWorksheetState.h"

#include <array>
#include <optional>
#include <string>

namespace vx {

// Chooses PlotSpan, the time at the right end of the plot: a first estimate by model (the time
// at which R has fallen to 1/50 of its scale; the Warranty model also rewrites RelBOP),
// widened to 1.2 x the larger of it and PlotTime, halved while it is ten intervals or more or
// R at its half is at most a quarter of RelBOP, and at least 1.2 x PlotTime. A step whose
// arithmetic fails changes nothing and the routine goes on (a failed halving test halves). The
// halving also ends once the span falls below 1e-6. Shows the busy pointer from the widening
// on; reports nothing. The span is a derived value: PlotSpanFormat is emptied.
void ComputePlotData(AnalysisState& s, ReliabilityWorksheetState& w);

// Draws the curve on the surface: nothing when R(0) fails or the curve is 0 throughout;
// otherwise clears OperationFailed, takes the axis maximum M and factor f from SetPlotScale
// ("Control", the highest probability the curve reaches: R(0) for a falling model),
// scales the surface from 1.35 M at the top to -0.2 M at the bottom and draws
// (plots/plain/Plots.h), then returns the surface to its own coordinates.
void DrawReliabilityPlot(AnalysisState& s, const ReliabilityWorksheetState& w,
                         DrawingSurface& surface);

// The text of a plot time or plot limit: with mask, or for a derived value (mask empty) with
// at least kDerivedDigits significant digits, so a time solved from a reliability shows the
// time that gives it (8.826, not 9).
std::string PlotDataText(double value, const std::string& mask);

// The time marked is the interval, shown as its box shows it (IntervalText).
void SetPlotTimeToInterval(ReliabilityWorksheetState& w, double interval,
                           const std::string& intervalFormat);

// A plot-data box's figure: the value it stands for and the text it is shown with.
struct PlotDataFigure {
    double value = 0;
    std::string text;
};

// R(PlotTime) of the curve (single precision, as drawn); nothing when the model fails there or
// gives a value outside 0..1, which is no probability.
std::optional<double> PlotTimeReliability(const AnalysisState& s,
                                          const ReliabilityWorksheetState& w);

// The reliability r (a fraction) of the curve at the time marked: at the interval, where it is
// the end-of-period probability held (to the curve's single precision), that probability as its
// box shows it (PercentDisplayText: a typed 78.4037 is not 78.40); elsewhere 100 x r with
// "#,##0.00".
PlotDataFigure IntervalReliability(const AnalysisState& s, const ReliabilityWorksheetState& w,
                                   double r);

// Redraws the curve, then gives the plot-data figures: (0) PlotTime and (2) PlotSpan with their
// texts by PlotDataText, (1) the reliability typed (PlotReliability with PlotReliabilityFormat),
// or else IntervalReliability of PlotTimeReliability. Nothing happens, and false is returned, when
// PlotA, PlotB and PlotC are all 0. Where the model gives no reliability figure (1) is left out:
// its box is emptied. No pass of the event loop: a leave or a command runs it, and a command
// reads the boxes after it.
bool ComputePlotReliability(AnalysisState& s, const ReliabilityWorksheetState& w,
                            DrawingSurface& surface,
                            std::array<std::optional<PlotDataFigure>, 3>& figures);

} // namespace vx
