// The reliability curve: axis texts, titles, the curve in 100 segments, the marker and the
// axes, each step skipped when its arithmetic fails.
#include "engine/ArithmeticFault.h"
#include "engine/Reliability.h"
#include "engine/UiService.h"
#include "plots/plain/Plots.h"

#include <cmath>
#include <limits>
#include <optional>

namespace vx {

namespace {

// White and yellow are the UI service's kWhite and kYellow.
constexpr ColorValue kLightGrey = 0xE6E6E6; // RGB(230, 230, 230)
constexpr ColorValue kTeal = 0xC0C000;      // RGB(0, 192, 192)

// A single-precision plot value n / d, or nothing when the division fails (a zero divisor, or
// a result that is not finite in single precision).
std::optional<float> PlotQuotient(double n, double d) {
    if (d == 0) {
        return std::nullopt;
    }
    const double q = n / d;
    if (!std::isfinite(q) || std::fabs(q) > std::numeric_limits<float>::max()) {
        return std::nullopt;
    }
    return static_cast<float>(q);
}

// R(t) / f as plotted, or nothing when R(t) or the division fails.
std::optional<float> PlottedReliability(const std::string& model, double t, double a, double b,
                                        double c, float f) {
    try {
        return PlotQuotient(ReliabilityFunction(model, t, a, b, c), f);
    } catch (const ArithmeticFault&) {
        return std::nullopt;
    }
}

void DrawTexts(DrawingSurface& surface, const std::string& modelName, float axisMax) {
    surface.SetForeColor(kWhite);
    surface.SetFontBold(false);
    PrintCentered(surface, "R(t)", -0.11f, 2 * axisMax / 3, 1);
    PrintCentered(surface, "Time Since Measurement", 0.5f, 0.05f * axisMax, 1);
    surface.SetForeColor(kYellow);
    const std::string line1 = "In-tolerance Probability (R) vs. Time";
    const std::string line2 = "for the " + modelName + " Model";
    PrintCentered(surface, line1, 0.5f, 1.2f * axisMax - 2 * surface.TextHeight(line1), 1);
    PrintCentered(surface, line2, 0.5f, 1.2f * axisMax - surface.TextHeight(line2), 1);
}

// The curve from t = 0 to span; returns the last x reached (the marker step reuses it).
float DrawCurve(DrawingSurface& surface, const std::string& model, double span, double a, double b,
                double c, float f) {
    surface.SetForeColor(kLightGrey);
    surface.SetDrawWidth(1);
    const float dt = PlotQuotient(span, 100).value_or(0.0f);
    double t = 0;
    float x = 0;
    if (const auto r0 = PlottedReliability(model, 0, a, b, c, f)) {
        SetPrintPosition(surface, 0, *r0);
    }
    for (int i = 0; i < 100; ++i) {
        t += dt;
        if (const auto q = PlotQuotient(t, span)) {
            x = *q;
        }
        if (const auto r = PlottedReliability(model, t, a, b, c, f)) {
            surface.LineTo(x, *r);
        }
    }
    return x;
}

} // namespace

void DrawReliabilityPlot(DrawingSurface& surface, const std::string& modelName, float axisMax,
                         float f, double span, double markedTime, double a, double b, double c) {
    ui().setBusy(true);
    surface.Clear();
    DrawTexts(surface, modelName, axisMax);
    float x = DrawCurve(surface, modelName, span, a, b, c, f);
    surface.SetForeColor(kYellow);
    surface.SetDrawWidth(2);
    if (const auto q = PlotQuotient(markedTime, span)) {
        x = *q;
    }
    surface.Line(x, 0, x, axisMax);
    surface.SetForeColor(kTeal);
    surface.SetDrawWidth(2);
    surface.Line(0, 0, 1, 0);
    surface.Line(0, 0, 0, axisMax);
    ui().setBusy(false);
}

} // namespace vx
