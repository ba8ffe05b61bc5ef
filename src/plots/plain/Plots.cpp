/*
 * Places text, chooses axis ranges and sets the coordinate scale for the hand-drawn plots. For a
 * peak value, the scale setters split off its power of ten, round the shown peak up to an axis
 * maximum and apply the range to the surface. The report variant then measures its fonts under
 * that scale and scales again if the texts need more room. The print helpers measure with the
 * surface's current scale and font, so both must be set before they run. Nothing is kept between
 * calls except on the surface.
 */
#include "plots/plain/Plots.h"

#include "engine/PlotHelpers.h"

#include <algorithm>
#include <cmath>

namespace vx {

namespace {

// One text line of the surface's current font, in vertical user units.
float LineHeight(DrawingSurface& surface) {
    // Negative while the vertical axis points up, which is why adding a positive number of lines
    // to y moves a text down.
    return surface.TextHeight("");
}

// The band table of the axis maximum: (upper bound of m, step).
struct AxisBand {
    float below;
    double step;
};
// Bounds must stay in ascending order because the first one above m wins. Each step is a hundredth
// of its bound, and a value equal to a bound belongs to the next band.
constexpr std::array<AxisBand, 9> kAxisBands{{{0.001f, 0.00001},
                                              {0.01f, 0.0001},
                                              {0.1f, 0.001},
                                              {1.0f, 0.01},
                                              {10.0f, 0.1},
                                              {100.0f, 1.0},
                                              {1000.0f, 10.0},
                                              {10000.0f, 100.0},
                                              {100000.0f, 1000.0}}};
constexpr double kLargestStep = 10000.0;

void SetPlotScaleWithBottom(DrawingSurface& surface, const std::string& plotKind, float value,
                            double bottom, float& axisMax, float& scaleFactor, float& leftX,
                            float& rightX) {
    if (plotKind == "Control") {
        leftX = -0.25f;
        rightX = 1.15f;
    } else {
        leftX = -0.2f;
        rightX = 1.1f;
    }
    float mantissa = 0;
    float power = 0;
    SplitPowerOfTen(value, mantissa, power);
    float x = value;
    // A peak of 2500 has power 1000 and is drawn as it is; 25000 has power 10000, so 2.5 is drawn
    // with scale factor 10000. A peak that is not positive leaves power at its initial 0 and also
    // lands here, with x 0.
    if (power > 1000.0 || power < 0.1) {
        scaleFactor = power;
        x = mantissa;
    } else {
        scaleFactor = 1;
    }
    axisMax = PlotAxisMaximum(static_cast<float>(x * 1.02));
    surface.Scale(leftX, static_cast<float>(1.2 * axisMax), rightX,
                  static_cast<float>(bottom * axisMax));
}

} // namespace

void PrintTextAt(DrawingSurface& surface, const std::string& text, float x, float y, float lines) {
    surface.SetCurrentX(x);
    surface.SetCurrentY(y + lines * LineHeight(surface));
    surface.Print(text);
}

void PrintCentered(DrawingSurface& surface, const std::string& text, float x, float y,
                   float lines) {
    surface.SetCurrentX(x - surface.TextWidth(text) / 2);
    surface.SetCurrentY(y + lines * LineHeight(surface));
    surface.Print(text);
}

void PrintCenteredAt(DrawingSurface& surface, const std::string& text, float x, float y,
                     float lines) {
    const float left = x - surface.TextWidth(text) / 2;
    const float top = y + lines * LineHeight(surface);
    SetPrintPosition(surface, left, top);
    surface.Print(text);
}

void SetPrintPosition(DrawingSurface& surface, float x, float y) {
    surface.SetCurrentX(x);
    surface.SetCurrentY(y);
}

void SplitPowerOfTen(float value, float& mantissa, float& power) {
    if (!(value > 0)) {
        return;
    }
    // For 250 the logarithm is about 2.398: the whole part 2 gives power 100 and the rest gives
    // mantissa 2.5.
    const float logValue = static_cast<float>(std::log10(static_cast<double>(value)));
    float exponent = std::floor(logValue);
    float fraction = logValue - exponent;
    if (fraction < 0) {
        fraction += 1;
        exponent -= 1;
    }
    mantissa = static_cast<float>(std::pow(10.0, static_cast<double>(fraction)));
    power = static_cast<float>(std::pow(10.0, static_cast<double>(exponent)));
}

int GetAxisDivisions(float span) {
    const long long n = std::llrint(static_cast<double>(span)); // ties to even
    // The order of the tests decides for numbers with several divisors: 20 gives 4 rather than 5,
    // and 15 gives 5 rather than 3.
    if (n % 4 == 0) {
        return 4;
    }
    if (n % 5 == 0) {
        return 5;
    }
    if (n % 3 == 0) {
        return 3;
    }
    return n % 2 != 0 ? 1 : 2;
}

float MaxTextWidth3(DrawingSurface& surface, const std::string& a, const std::string& b,
                    const std::string& c) {
    return MaxSingle(MaxSingle(surface.TextWidth(a), surface.TextWidth(b)), surface.TextWidth(c));
}

float PlotAxisMaximum(float m) {
    // Stays in force when no band holds m, that is from 100000 upward.
    double step = kLargestStep;
    for (const AxisBand& band : kAxisBands) {
        if (m < band.below) {
            step = band.step;
            break;
        }
    }
    // Int(m / step + 1) * step, written as the division by the reciprocal the bands state
    // (Int(m x 100000 + 1) / 100000 ...), so the result is the nearest float to the decimal.
    const double perStep = 1.0 / step;
    const double scaled =
        step < 1 ? static_cast<double>(m) * std::round(perStep) : static_cast<double>(m) * perStep;
    // Adding 1 before the floor lifts even an exact multiple to the next step. With step 0.001,
    // 0.0255 becomes floor(26.5) / 1000 = 0.026; with step 1, 20 becomes 21.
    const double count = std::floor(scaled + 1);
    return static_cast<float>(step < 1 ? count / std::round(perStep) : count * step);
}

RoundAxis RoundAxisRange(double lower, double upper) {
    RoundAxis axis{lower, upper, 1, 0};
    const double span = upper - lower;
    if (!(span > 0) || !std::isfinite(span)) {
        return axis;
    }
    float mantissa = 0;
    float power = 0;
    SplitPowerOfTen(static_cast<float>(span / 6), mantissa, power);
    // A span too small for single precision turns into 0 and leaves power at 0, whose logarithm
    // could not be used below.
    if (!(power > 0)) {
        return axis;
    }
    // The ends as whole numbers of steps, with a little slack for the binary fractions.
    constexpr double kSlack = 1e-9;
    // The search starts a decade below the power found, so rounding in that power cannot skip the
    // smallest fitting step.
    const double firstUnit = std::pow(10.0, std::round(std::log10(double(power))) - 1);
    for (double unit = firstUnit;; unit *= 10) {
        for (const double m : {1.0, 2.0, 5.0}) {
            const double step = m * unit;
            // Without the slack, 0.3 / 0.1, which is slightly under 3 in binary, would be floored
            // to 2 and add a needless division.
            const double first = std::floor(lower / step + kSlack);
            const double last = std::ceil(upper / step - kSlack);
            // For 9.3 to 10.7, step 0.2 needs 8 divisions and fails; step 0.5 runs from 18 to 22
            // steps, giving an axis from 9 to 11 in 4 divisions with one decimal.
            if (last - first <= 6) {
                axis.lower = first * step;
                axis.upper = last * step;
                axis.divisions = static_cast<int>(last - first);
                axis.decimals =
                    std::max(0, -static_cast<int>(std::floor(std::log10(step) + kSlack)));
                return axis;
            }
        }
    }
}

void SetPlotScale(DrawingSurface& surface, const std::string& plotKind, float value, float& axisMax,
                  float& scaleFactor, float& leftX, float& rightX) {
    SetPlotScaleWithBottom(surface, plotKind, value, -0.35, axisMax, scaleFactor, leftX, rightX);
}

namespace {

// The share of the picture's height that the lines of the font take.
double HeightShare(DrawingSurface& surface, float points, bool bold, float lines, float span) {
    // The caller's size and weight are put back after measuring, so the check leaves the font as
    // it was.
    const float size = surface.FontSize();
    const bool wasBold = surface.FontBold();
    surface.SetFontSize(points);
    surface.SetFontBold(bold);
    // As a fraction of the span the surface has now, the result still holds after the vertical
    // range changes, since the font keeps its physical height.
    const double share = lines * std::fabs(LineHeight(surface)) / span;
    surface.SetFontSize(size);
    surface.SetFontBold(wasBold);
    return share;
}

} // namespace

void SetPlotScaleReport(DrawingSurface& surface, const std::string& plotKind, float value,
                        float& axisMax, float& scaleFactor, float& leftX, float& rightX) {
    constexpr double kTop = 1.2;
    constexpr double kBottom = -0.45;
    // This scale has to be applied first, because the line heights below are measured in its units
    // and divided by its span.
    SetPlotScaleWithBottom(surface, plotKind, value, kBottom, axisMax, scaleFactor, leftX, rightX);
    const double a = axisMax;
    const auto span = static_cast<float>((kTop - kBottom) * a);
    if (!(span > 0)) {
        return;
    }
    const double head =
        HeightShare(surface, kPlotTitlePoints, false, kPlotTitleLines + 0.25f, span);
    const double foot = HeightShare(surface, kPlotLabelPoints, true, kPlotLegendLines, span);
    if (!(head + foot < 1)) {
        return; // no height can hold them
    }
    // Each edge where its texts need it, at least where it stands: the needs grow with the
    // height they share, so the edges move out until they hold still.
    double top = kTop * a;
    double bottom = kBottom * a;
    for (int i = 0; i < 100; ++i) {
        // With shares 0.2 and 0.4 and an axis maximum of 1, the height grows from 1.65 to 1.99 and
        // on towards 2.5, where the edges rest at 1.5 and -1. The growth converges because the
        // shares sum to less than 1; the pass limit bounds it if the exact comparison is never
        // met.
        const double height = top - bottom;
        const double newTop = std::max(kTop * a, a + head * height);
        const double newBottom = std::min(kBottom * a, -foot * height);
        if (newTop == top && newBottom == bottom) {
            break;
        }
        top = newTop;
        bottom = newBottom;
    }
    if (top != kTop * a || bottom != kBottom * a) {
        surface.Scale(leftX, static_cast<float>(top), rightX, static_cast<float>(bottom));
    }
}

} // namespace vx
