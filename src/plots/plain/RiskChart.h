// The decision risk chart as a plain model: what DrawRiskGraph puts into the window's chart for
// the stored risk curve (RiskPlotX, RiskPlotFalseAccept, RiskPlotFalseReject), the curve option
// and the thick-line option. The window draws the model with Qt Charts.
//
// The y axis covers 0.9 times the smallest to 1.1 times the largest plotted risk, in percent,
// or in ppm (times 10,000) when the largest plotted risk is below 0.1 %, widened to round
// numbers (RoundAxisRange, plots/plain/Plots.h) so that every division is labelled at one;
// the x axis runs over the swept range in five divisions, or, where the stored x values are
// uncertainties ("Show Uncertainty"), over the points' own range widened to round numbers, with
// the uncertainty's title (RiskPlotXTitle). Both curves: the false accept curve in
// colour 9, the false reject curve in colour 4, legend "FA" and "FR", the vertical title "Risk (%)"
// or "Risk (ppm)", and with normal lines the two told apart by their patterns (solid and dotted).
// One curve: "FA Risk" or "FR Risk" over its unit as the vertical title, a solid line, no legend.
#pragma once

#include "engine/AnalysisState.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vx {

enum class RiskCurveChoice { Both, FalseAccept, FalseReject }; // Opt_Both, Opt_FalseAccept, ...

// Line patterns 0, 1 and 2.
enum class RiskLinePattern { Solid = 0, Dash = 1, Dot = 2 };

struct RiskChartSeries {
    int colorIndex = 9; // 9 the false accept curve, 4 the false reject curve
    std::string legend; // "FA", "FR"
    RiskLinePattern pattern = RiskLinePattern::Solid;
    std::vector<std::pair<double, double>> points; // x, risk in the chart's unit
};

struct RiskChartModel {
    double xMin = 0;
    double xMax = 0;
    double yMin = 0; // the rounded y axis
    double yMax = 0;
    int yTickCount = 6; // its divisions + 1
    int yDecimals = 0;  // the decimals its labels need
    int tickCount = 6;  // the x axis: five divisions
    int xDecimals = -1; // the decimals its labels need; -1: the swept values' own digits
    bool ppm = false;
    std::string leftTitle;
    std::string bottomTitle;
    bool thickLines = false;
    bool showLegend = false;
    std::vector<RiskChartSeries> series;
};

struct RiskChartInputs {
    int pointCount = 0; // the points the last complete sweep kept (NumberPointsBox)
    double lower = 0;   // LowerLimitBox's number
    double upper = 0;   // UpperLimitBox's number
    RiskCurveChoice choice = RiskCurveChoice::Both;
    bool thickLines = false; // Chk3D_ThickLines
    std::string bottomTitle; // the long title of the variable
};

// The chart for the stored curve; no value (the chart is left as it is) when the point count
// is 0, when the variable is not "kFactors" and a limit is 0, or when the limits are equal.
// Points beyond the stored arrays are not drawn. A flat curve gets a y range of its own (Qt
// Charts would keep its old scale for an empty range).
std::optional<RiskChartModel> BuildRiskChart(const AnalysisState& s, const RiskChartInputs& in);

} // namespace vx
