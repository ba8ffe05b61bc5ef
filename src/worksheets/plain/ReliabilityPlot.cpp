#include "worksheets/plain/ReliabilityPlot.h"

#include "engine/MathLibrary.h"
#include "engine/Reliability.h"
#include "engine/ReliabilityArithmetic.h"
#include "frame/plain/FigureDecimals.h"
#include "frame/plain/NumberFormat.h"
#include "frame/plain/NumberText.h"
#include "plots/plain/Plots.h"
#include "worksheets/plain/ReliabilityWorksheet.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace vx {

namespace {

using namespace reliability;

constexpr double kFallOff = 50;        // the span aims at R fallen to 1/50 of its scale
constexpr double kWidening = 1.2;      // the span's margin beyond its estimate or the interval
constexpr double kSpanFloor = 1e-6;    // no span below this is drawn or halved further
constexpr double kWarrantyLimit = 250; // exponent limits of the Warranty model's R(0)
// How near, relatively, the curve's single-precision R at the interval is to the EOP it was
// fitted to when it stands for it.
constexpr double kSingleAgreement = 1e-6;

// Runs one arithmetic step; a fault skips it (nothing it would write is written).
void Step(const std::function<void()>& step) {
    try {
        step();
    } catch (const ArithmeticFault&) {
    }
}

// The first estimate of the span for the models that have a formula; false when the Warranty
// model ends the routine at once (its R(0) is 0).
bool FirstEstimate(AnalysisState& s, ReliabilityWorksheetState& w, const std::string& model) {
    const int p = w.ShownParameter;
    const double a = w.PlotA;
    const double b = w.PlotB;
    const double c = w.PlotC;
    const double lnFall = std::log(kFallOff);
    switch (ReliabilityModelNumber(model)) {
    case 1: // Exponential
    case 4: // Gamma: the exponential model's value
        Step([&] { w.PlotSpan = Div(lnFall, b); });
        break;
    case 2: // Mixed Exponential
        Step([&] { w.PlotSpan = Div(Fin((Pow(kFallOff, Div(1, b)) - 1) * b), a); });
        break;
    case 3: // Weibull
        Step([&] { w.PlotSpan = Div(Pow(lnFall, Div(1, c)), b); });
        break;
    case 5: // Mortality Drift
        Step([&] {
            const double u = Div(b, 2 * c);
            w.PlotSpan = Fin(Sqrt(std::fabs(Fin(Div(lnFall, c) + Fin(u * u)))) - u);
        });
        break;
    case 6: { // Warranty
        double x = 0;
        Step([&] { x = Fin(-a * b); });
        if (x > kWarrantyLimit) {
            s.RelBOP[p] = 0;
            w.PlotSpan = 10;
            return false;
        }
        if (x < -kWarrantyLimit) {
            s.RelBOP[p] = 1;
        } else {
            Step([&] { s.RelBOP[p] = Div(1, 1 + Exp(x)); });
        }
        Step([&] { w.PlotSpan = Fin(Div(Log(Div(kFallOff, s.RelBOP[p]) - 1), a) + b); });
        break;
    }
    case 7: // Random Walk
        Step([&] {
            const double r =
                a == 0 ? 0.01 : (2 * Normal(Sqrt(std::fabs(Div(2, a)))) - 1) / kFallOff;
            const double q = InvNorm((1 + r) / 2);
            w.PlotSpan = Div(Div(2, Fin(q * q)) - a, b);
        });
        break;
    case 8: // Restricted Random Walk
        if (c * b > 0 && a + b > 0) {
            Step([&] {
                w.PlotSpan = Div(Fin(Log(c * b) - Div(1, a + b) - 1.5 * Log(a + b) + 20), c);
            });
        }
        break;
    default:
        break;
    }
    return true;
}

// The halving test: ten intervals or more, or R at half the span at most a quarter of BOP (in
// single precision); a failing R counts as the test holding.
bool HalveSpan(const ReliabilityWorksheetState& w, const std::string& model, double bop) {
    const double T = w.PlotTime;
    if (10 * T <= w.PlotSpan) {
        return true;
    }
    try {
        const float r = ReliabilityFunction(model, w.PlotSpan / 2, w.PlotA, w.PlotB, w.PlotC);
        return static_cast<float>(bop / 4) >= r;
    } catch (const ArithmeticFault&) {
        return true;
    }
}

} // namespace

std::string PlotDataText(double value, const std::string& mask) {
    return FormatNumber(value,
                        mask.empty() ? DecimalFormatMask(decimals::Derived(value, 0)) : mask);
}

void SetPlotTimeToInterval(ReliabilityWorksheetState& w, double interval,
                           const std::string& intervalFormat) {
    w.PlotTime = interval;
    w.PlotTimeFormat = FormatMaskFromText(IntervalText(interval, intervalFormat));
    w.PlotReliabilityFormat.clear();
}

void ComputePlotData(AnalysisState& s, ReliabilityWorksheetState& w) {
    const int p = w.ShownParameter;
    w.PlotSpanFormat.clear();
    const std::string& model = s.RelModelName[p];
    // No coefficients yet give no estimate (a division by 0 for every model), and the Warranty's
    // would write a BOP of 1/2 that no model gave over the BOP held.
    const bool noCoefficients = w.PlotA == 0 && w.PlotB == 0 && w.PlotC == 0;
    if (!noCoefficients && !FirstEstimate(s, w, model)) {
        return;
    }
    ui().setBusy(true);
    const double T = w.PlotTime;
    Step([&] { w.PlotSpan = Fin(dMax(w.PlotSpan, T) * kWidening); });
    if (TrimBlanks(model).empty() || w.PlotSpan < kSpanFloor || noCoefficients) {
        ui().setBusy(false);
        return;
    }
    while (w.PlotSpan >= kSpanFloor && HalveSpan(w, model, s.RelBOP[p])) {
        w.PlotSpan /= 2;
    }
    if (w.PlotSpan < T) {
        Step([&] { w.PlotSpan = Fin(kWidening * T); });
    }
    ui().setBusy(false);
}

namespace {

// The highest probability the curve reaches over its span, from R(0) on: a model that rises (a
// Warranty with a < 0, a Mortality Drift to its peak) is scaled to its top, not to R(0); a value
// above 1, which is no probability, counts as 1.
float CurveTop(const std::string& model, const ReliabilityWorksheetState& w, float r0) {
    float top = r0;
    if (!(w.PlotSpan > 0) || !std::isfinite(w.PlotSpan)) {
        return top;
    }
    for (int i = 1; i <= 100; ++i) {
        try {
            const float r =
                ReliabilityFunction(model, w.PlotSpan * i / 100, w.PlotA, w.PlotB, w.PlotC);
            top = std::max(top, std::min(r, 1.0f));
        } catch (const ArithmeticFault&) {
        }
    }
    return top;
}

} // namespace

void DrawReliabilityPlot(AnalysisState& s, const ReliabilityWorksheetState& w,
                         DrawingSurface& surface) {
    const std::string& model = s.RelModelName[w.ShownParameter];
    float r0 = 0;
    try {
        r0 = ReliabilityFunction(model, 0, w.PlotA, w.PlotB, w.PlotC);
    } catch (const ArithmeticFault&) {
        return; // drawn as nothing, like R(0) = 0
    }
    const float top = CurveTop(model, w, r0);
    if (top == 0) {
        return;
    }
    s.OperationFailed = false;
    float axisMax = 0;
    float f = 0;
    float left = 0;
    float right = 0;
    SetPlotScale(surface, "Control", top, axisMax, f, left, right);
    surface.Scale(left, static_cast<float>(1.35 * axisMax), right,
                  static_cast<float>(-0.2 * axisMax));
    DrawReliabilityPlot(surface, model, axisMax, f, w.PlotSpan, w.PlotTime, w.PlotA, w.PlotB,
                        w.PlotC);
    surface.ScaleDefault();
}

std::optional<double> PlotTimeReliability(const AnalysisState& s,
                                          const ReliabilityWorksheetState& w) {
    try {
        const float r = ReliabilityFunction(s.RelModelName[w.ShownParameter], w.PlotTime, w.PlotA,
                                            w.PlotB, w.PlotC);
        if (IsModelProbability(r)) {
            return static_cast<double>(r);
        }
    } catch (const ArithmeticFault&) {
    }
    return std::nullopt;
}

PlotDataFigure IntervalReliability(const AnalysisState& s, const ReliabilityWorksheetState& w,
                                   double r) {
    const int p = w.ShownParameter;
    const double eop = s.RelEOP[size_t(p)];
    // The curve's single precision holds about seven significant digits of the EOP it was
    // fitted to.
    if (w.PlotTime == s.RelInterval[size_t(p)] && eop > 0 &&
        std::fabs(r - eop) <= kSingleAgreement * eop) {
        return PlotDataFigure{eop * 100, PercentDisplayText(eop, s.RelEOPFormat[size_t(p)])};
    }
    return PlotDataFigure{r * 100, FormatNumber(r * 100, "#,##0.00")};
}

bool ComputePlotReliability(AnalysisState& s, const ReliabilityWorksheetState& w,
                            DrawingSurface& surface,
                            std::array<std::optional<PlotDataFigure>, 3>& figures) {
    figures = {};
    if (w.PlotA == 0 && w.PlotB == 0 && w.PlotC == 0) {
        return false;
    }
    DrawReliabilityPlot(s, w, surface);
    figures[0] = PlotDataFigure{w.PlotTime, PlotDataText(w.PlotTime, w.PlotTimeFormat)};
    if (!w.PlotReliabilityFormat.empty()) {
        figures[1] = PlotDataFigure{w.PlotReliability,
                                    FormatNumber(w.PlotReliability, w.PlotReliabilityFormat)};
    } else if (const std::optional<double> r = PlotTimeReliability(s, w)) {
        figures[1] = IntervalReliability(s, w, *r);
    }
    figures[2] = PlotDataFigure{w.PlotSpan, PlotDataText(w.PlotSpan, w.PlotSpanFormat)};
    return true;
}

} // namespace vx
