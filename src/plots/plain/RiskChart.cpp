/*
 * Turns the stored risk curve into a plain chart model without touching any widget. BuildRiskChart
 * first rejects input that gives no usable range, then scans the chosen curves for their extremes,
 * because the unit (percent or ppm) and the y axis both depend on the largest risk. Only after
 * that are the series built, so that one factor scales the axis and the points alike. The analysis
 * state is only read.
 */
#include "plots/plain/RiskChart.h"

#include "plots/plain/Plots.h"
#include "plots/plain/RiskPlotText.h"

#include <algorithm>
#include <cmath>

namespace vx {

namespace {

// The points drawn: at most the 31 the arrays hold after index 0.
int PointCount(int count) {
    return std::clamp(count, 0, 31);
}

RiskChartSeries Series(const AnalysisState& s, bool falseAccept, int n, double factor,
                       RiskLinePattern pattern) {
    RiskChartSeries series;
    series.colorIndex = falseAccept ? 9 : 4;
    series.legend = falseAccept ? "FA" : "FR";
    series.pattern = pattern;
    const auto& risks = falseAccept ? s.RiskPlotFalseAccept : s.RiskPlotFalseReject;
    for (int i = 1; i <= n; ++i) {
        // Index 0 of the stored arrays is unused, so point i sits at i in all three. The factor
        // brings the stored percent into the axis unit; a different factor here would put the
        // curve off its own axis.
        series.points.emplace_back(s.RiskPlotX[i], factor * risks[i]);
    }
    return series;
}

} // namespace

std::optional<RiskChartModel> BuildRiskChart(const AnalysisState& s, const RiskChartInputs& in) {
    const int n = PointCount(in.pointCount);
    if (n == 0 || in.lower == in.upper) {
        return std::nullopt;
    }
    // Only a k-factor range may start at, end at or cross zero, so a zero limit is a real limit
    // for that variable alone.
    if (s.RiskPlotVariable != "kFactors" && (in.lower == 0 || in.upper == 0)) {
        return std::nullopt;
    }

    // The range of the plotted risks, as computed.
    const bool fa = in.choice != RiskCurveChoice::FalseReject;
    const bool fr = in.choice != RiskCurveChoice::FalseAccept;
    // The stored risks are percentages, so starting at 100 and 0 lets the first point set both
    // ends. With both curves chosen they share one range.
    double ymin = 100;
    double ymax = 0;
    for (int i = 1; i <= n; ++i) {
        if (fa) {
            ymin = std::min(ymin, s.RiskPlotFalseAccept[i]);
            ymax = std::max(ymax, s.RiskPlotFalseAccept[i]);
        }
        if (fr) {
            ymin = std::min(ymin, s.RiskPlotFalseReject[i]);
            ymax = std::max(ymax, s.RiskPlotFalseReject[i]);
        }
    }

    RiskChartModel m;
    // The test uses the percent values before scaling. A largest risk of 0.05 % selects ppm: the
    // factor 10000 makes it 500, and the upper end before rounding is 550.
    m.ppm = ymax < 0.1;
    const double factor = m.ppm ? 10000.0 : 1.0;
    double low = 0.9 * ymin * factor;
    double high = 1.1 * ymax * factor;
    // Risks that are all zero give 0 for both ends, and the range becomes 0 to 1. A constant
    // positive risk is already spread by the 0.9 and 1.1 above. The negated test also catches a
    // NaN.
    if (!(high > low)) {
        high = low + 1.0;
    }
    const RoundAxis axis = RoundAxisRange(low, high);
    m.yMin = axis.lower;
    m.yMax = axis.upper;
    m.yTickCount = axis.divisions + 1;
    m.yDecimals = axis.decimals;
    m.xMin = in.lower;
    m.xMax = in.upper;
    if (s.RiskPlotXIsUncertainty) {
        // Uncertainties, not the % range typed: the axis the points span.
        const auto [first, last] =
            std::minmax_element(s.RiskPlotX.begin() + 1, s.RiskPlotX.begin() + n + 1);
        const bool flat = !(*last > *first); // one point: a range about it, as for the risks
        // A single point at 2 gives 1.8 to 2.2 before rounding. A point at 0 would still give an
        // empty range, so 1 is added to the upper end.
        const RoundAxis x = RoundAxisRange(flat ? 0.9 * *first : *first,
                                           flat ? 1.1 * *last + (*last == 0 ? 1.0 : 0.0) : *last);
        m.xMin = x.lower;
        m.xMax = x.upper;
        m.tickCount = x.divisions + 1;
        m.xDecimals = x.decimals;
    }
    m.bottomTitle = RiskPlotXTitle(s, in.bottomTitle);
    m.thickLines = in.thickLines;
    const std::string unit = m.ppm ? "(ppm)" : "(%)";
    if (in.choice == RiskCurveChoice::Both) {
        m.leftTitle = "Risk " + unit;
        m.showLegend = true;
        // Normal lines are patterned: the false reject curve dotted. Thick lines are solid.
        const RiskLinePattern rejectPattern =
            in.thickLines ? RiskLinePattern::Solid : RiskLinePattern::Dot;
        m.series.push_back(Series(s, true, n, factor, RiskLinePattern::Solid));
        m.series.push_back(Series(s, false, n, factor, rejectPattern));
    } else {
        m.leftTitle = std::string(fa ? "FA Risk" : "FR Risk") + "\n" + unit;
        m.series.push_back(Series(s, fa, n, factor, RiskLinePattern::Solid));
    }
    return m;
}

} // namespace vx
