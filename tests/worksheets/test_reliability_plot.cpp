// The reliability worksheet's curve: the plot span, the vertical scale, the drawing on the
// recording surface, the plot-data texts, and the same drawing on the image surface.
#include "engine/AnalysisState.h"
#include "plots/ui/ImageSurface.h"
#include "worksheets/plain/ReliabilityPlot.h"

#include "PointSeparators.h"
#include "RecordingSurface.h"
#include "RecordingUi.h"

#include <QColor>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace vx {
namespace {

constexpr ColorValue kLightGrey = 0xE6E6E6;
constexpr ColorValue kTeal = 0xC0C000;

struct Curve {
    AnalysisState s;
    ReliabilityWorksheetState w;

    Curve(const std::string& model, double a, double b, double c, double T, double bop = 0.95) {
        s.RelModelName[1] = model;
        s.RelBOP[1] = bop;
        w.ShownParameter = 1;
        w.PlotA = a;
        w.PlotB = b;
        w.PlotC = c;
        w.PlotTime = T;
    }
};

struct SpanCase {
    std::string name;
    std::string model;
    double a, b, c, T;
    double previousSpan;
    double expected;
    double bopAfter = 0.95;
};

// Expected spans worked out by hand from the models' closed forms (relative tolerance 1e-9):
// - Exponential 0.95, 0.1, T 12: ln 50 / 0.1 = 39.12, widened 46.94; R(23.47) = 0.95 e^-2.347
//   = 0.0909 <= 0.2375 halves once; R(11.74) = 0.294 stops.
// - Gamma, same coefficients: same estimate; R(23.47) = 0.0909 x (1 + 2.347 + 2.754 + 2.155)
//   = 0.751 > 0.2375, no halving.
// - Exponential, T 100: 1.2 T = 120, halved to 60, 30, 15 (R(15) = 0.212); 15 < T gives 1.2 T.
// - Warranty a 1, b 300 (a b > 250): BOP 1, ln 49 + 300 = 303.9, widened 364.7, halved twice
//   while 10 T = 120 <= span; R(45.6) ~ 1.
// - Warranty a 1, b -300 (a b < -250): BOP 0, span 10, not widened to T.
// - Random Walk a 0, b 0.1: q = InvNorm(0.505) = 0.0125334695080693 (normal quantile table),
//   (2 / q^2) / 0.1 = 127,324, widened 152,789; halved while >= 120, to 74.6; R(37.3) =
//   2 Phi(0.732) - 1 = 0.536 stops.
// - Exponential b = 0: the estimate fails, the previous 30 stays: widened 36; R(18) = 0.95.
// - Restricted Random Walk b = 0: previous 30 kept, widened 36, R(18) = 2 Phi(sqrt 2) - 1 =
//   0.843 stops.
// - No model, or no coefficients: previous 30 widened to 36, then the routine ends.
TEST(ComputePlotData, SpanByModel) {
    const double ln50 = std::log(50.0);
    const double q = 0.0125334695080693;
    const SpanCase cases[] = {
        {"exponential", "Exponential", 0.95, 0.1, 0, 12, 0, ln50 / 0.1 * 1.2 / 2},
        {"gamma", "Gamma", 0.95, 0.1, 0, 12, 0, ln50 / 0.1 * 1.2},
        {"beyond T", "Exponential", 0.95, 0.1, 0, 100, 0, 120},
        {"warranty high", "Warranty", 1, 300, 0, 12, 0, (std::log(49.0) + 300) * 1.2 / 4, 1},
        {"warranty low", "Warranty", 1, -300, 0, 12, 0, 10, 0},
        {"random walk", "Random Walk", 0, 0.1, 0, 12, 0, 2 / (q * q) / 0.1 * 1.2 / 2048},
        {"no rate", "Exponential", 0.95, 0, 0, 12, 30, 36},
        {"restricted b 0", "Restricted Random Walk", 1, 0, 1, 12, 30, 36},
        {"no model", "", 0.95, 0.1, 0, 12, 30, 36},
        // No coefficients yet: no estimate, and the Warranty's BOP held stays (not 1/2).
        {"warranty without coefficients", "Warranty", 0, 0, 0, 12, 30, 36, 0.95},
    };
    for (const SpanCase& c : cases) {
        test::RecordingUi ui;
        Curve k(c.model, c.a, c.b, c.c, c.T);
        k.w.PlotSpan = c.previousSpan;
        ComputePlotData(k.s, k.w);
        EXPECT_NEAR(k.w.PlotSpan, c.expected, 1e-9 * c.expected) << c.name;
        EXPECT_DOUBLE_EQ(k.s.RelBOP[1], c.bopAfter) << c.name;
        EXPECT_FALSE(ui.busy) << c.name;
        EXPECT_TRUE(ui.messages.empty()) << c.name;
    }
    // The Random Walk's stopping value, independently: 2 Phi(sqrt(2 / (0.1 t))) - 1 at t = 37.3.
    const double t = 2 / (q * q) / 0.1 * 1.2 / 4096;
    EXPECT_GT(std::erf(std::sqrt(2 / (0.1 * t)) / std::sqrt(2.0)), 0.2375);
}

TEST(ComputePlotData, EndsWhereTheHalvingWouldNot) {
    // Exponential a = 0 with BOP 0 and T = 0: both halving tests hold for ever.
    test::RecordingUi ui;
    Curve k("Exponential", 0, 0.1, 0, 0, 0);
    ComputePlotData(k.s, k.w);
    EXPECT_LT(k.w.PlotSpan, 1e-6);
    EXPECT_GT(k.w.PlotSpan, 0);
    EXPECT_FALSE(ui.busy);

    // The Warranty model's early end shows no busy pointer at all.
    test::RecordingUi quiet;
    Curve warranty("Warranty", 1, -300, 0, 12);
    ComputePlotData(warranty.s, warranty.w);
    EXPECT_TRUE(quiet.events.empty());
}

// The window's drawing on the recording surface: vertical scale from R(0), order, colours.
TEST(DrawReliabilityPlot, ScaleOrderAndColours) {
    test::RecordingUi ui;
    Curve k("Exponential", 1, 0.1, 0, 12);
    k.w.PlotSpan = 30;
    k.s.OperationFailed = true;
    test::RecordingSurface surface;
    DrawReliabilityPlot(k.s, k.w, surface);
    EXPECT_FALSE(k.s.OperationFailed);
    ASSERT_EQ(surface.scales.size(), 3u);
    // SetPlotScale "Control" with R0 = 1: m = 1.02, M = 1.1; then the curve's own scale.
    const std::array<float, 4> own{-0.25f, 1.35f * 1.1f, 1.15f, -0.2f * 1.1f};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(surface.scales[1][i], own[i]);
    }
    EXPECT_EQ(surface.calls.back(), "ScaleDefault");
    const std::vector<std::string> head{"Scale",
                                        "Scale",
                                        "Clear",
                                        "Print R(t)",
                                        "Print Time Since Measurement",
                                        "Print In-tolerance Probability (R) vs. Time",
                                        "Print for the Exponential Model"};
    EXPECT_EQ(std::vector<std::string>(surface.calls.begin(), surface.calls.begin() + 7), head);
    EXPECT_EQ(surface.texts[0].color, kWhite);
    EXPECT_EQ(surface.texts[3].color, kYellow);
    EXPECT_FALSE(surface.texts[0].bold);

    // 100 curve segments, the marker, the two axes.
    ASSERT_EQ(surface.lines.size(), 103u);
    const auto& first = surface.lines[0];
    EXPECT_EQ(first.x1, 0);
    EXPECT_EQ(first.y1, 1);
    EXPECT_EQ(first.color, kLightGrey);
    EXPECT_EQ(first.width, 1);
    const auto& last = surface.lines[99];
    EXPECT_NEAR(last.x2, 1, 1e-5);
    EXPECT_NEAR(last.y2, std::exp(-3.0), 1e-6);
    for (int i = 1; i < 100; ++i) {
        EXPECT_EQ(surface.lines[i].x1, surface.lines[i - 1].x2);
    }
    const auto& marker = surface.lines[100];
    EXPECT_FLOAT_EQ(marker.x1, 12.0f / 30);
    EXPECT_EQ(marker.y1, 0);
    EXPECT_FLOAT_EQ(marker.x2, 12.0f / 30);
    EXPECT_FLOAT_EQ(marker.y2, 1.1f);
    EXPECT_EQ(marker.color, kYellow);
    EXPECT_EQ(marker.width, 2);
    const std::array<float, 4> xAxis{0, 0, 1, 0};
    const std::array<float, 4> yAxis{0, 0, 0, 1.1f};
    for (int i = 0; i < 2; ++i) {
        const auto& axis = surface.lines[101 + i];
        const auto& want = i == 0 ? xAxis : yAxis;
        EXPECT_FLOAT_EQ(axis.x1, want[0]);
        EXPECT_FLOAT_EQ(axis.y1, want[1]);
        EXPECT_FLOAT_EQ(axis.x2, want[2]);
        EXPECT_FLOAT_EQ(axis.y2, want[3]);
        EXPECT_EQ(axis.color, kTeal);
        EXPECT_EQ(axis.width, 2);
    }
    EXPECT_EQ(ui.yields, 0) << "a box's leave draws, and a command reads the boxes after it";
    EXPECT_FALSE(ui.busy);

    // R0 = 0.95: m = 0.969, M = 0.97.
    k.w.PlotA = 0.95;
    DrawReliabilityPlot(k.s, k.w, surface);
    EXPECT_FLOAT_EQ(surface.lines.back().y2, 0.97f);
}

// Exponential a = 1, b = -10 over a span of 20: e^(10 t) leaves single precision beyond
// t = ln(3.4e38) / 10 = 8.87, so only the 44 segments up to t = 8.8 are drawn, all joined.
TEST(DrawReliabilityPlot, FailingStepsAreSkipped) {
    test::RecordingUi ui;
    Curve k("Exponential", 1, -10, 0, 5);
    k.w.PlotSpan = 20;
    test::RecordingSurface surface;
    DrawReliabilityPlot(k.s, k.w, surface);
    int curve = 0;
    for (const auto& l : surface.lines) {
        curve += l.color == kLightGrey ? 1 : 0;
    }
    EXPECT_EQ(curve, 44);
    EXPECT_NEAR(surface.lines[43].x2, 0.44f, 1e-6);
    EXPECT_EQ(surface.lines[44].color, kYellow) << "the marker follows the last good segment";
    EXPECT_FLOAT_EQ(surface.lines[44].x1, 0.25f);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_FALSE(k.s.OperationFailed);

    // A span of 0: every division fails, the curve and marker fall on the probability axis.
    k.w.PlotB = 0.1;
    k.w.PlotSpan = 0;
    DrawReliabilityPlot(k.s, k.w, surface);
    for (const auto& l : surface.lines) {
        EXPECT_EQ(l.x2 == 1 ? 0.0f : l.x2, 0.0f); // the time axis alone reaches 1
    }
}

// A rising model (the Warranty with a = -0.5, b = 10 from 0.67 % at t = 0 to 90 % at 14.4) is
// scaled to the top it reaches, not to R(0): every segment lies under the marker's top, the
// axis maximum.
TEST(DrawReliabilityPlot, ARisingCurveStaysInsideItsScale) {
    test::RecordingUi ui;
    Curve k("Warranty", -0.5, 10, 0, 12);
    k.w.PlotSpan = 14.4;
    test::RecordingSurface surface;
    DrawReliabilityPlot(k.s, k.w, surface);
    ASSERT_EQ(surface.lines.size(), 103u);
    const float axisMax = surface.lines[100].y2;
    float highest = 0;
    for (int i = 0; i < 100; ++i) {
        highest = std::max(highest, surface.lines[size_t(i)].y2);
    }
    EXPECT_NEAR(highest, 1 / (1 + std::exp(-0.5 * (14.4 - 10))), 1e-6) << "R(14.4), unscaled";
    EXPECT_LE(highest, axisMax);
    EXPECT_GT(highest, 0.5f * axisMax);
}

TEST(DrawReliabilityPlot, NoCurveLeavesTheSurfaceUntouched) {
    const Curve cases[] = {Curve("Exponential", 0, 0.1, 0, 12), Curve("", 1, 0.1, 0, 12)};
    for (int i = 0; i < 2; ++i) {
        test::RecordingUi ui;
        Curve k = cases[i];
        k.s.OperationFailed = true;
        test::RecordingSurface surface;
        DrawReliabilityPlot(k.s, k.w, surface);
        EXPECT_TRUE(surface.calls.empty()) << i;
        EXPECT_TRUE(k.s.OperationFailed) << i;
    }
    // A fault in R(0) (1e39 is beyond single precision) draws nothing either.
    test::RecordingUi ui;
    Curve fault("Exponential", 1e39, 0.1, 0, 12);
    test::RecordingSurface surface;
    DrawReliabilityPlot(fault.s, fault.w, surface);
    EXPECT_TRUE(surface.calls.empty());
}

TEST(ComputePlotReliability, DrawsAndGivesThePlotDataFigures) {
    const test::PointSeparators points;
    test::RecordingUi ui;
    Curve k("Exponential", 0.95, 0.1, 0, 12);
    k.w.PlotSpan = 23.47;
    test::RecordingSurface surface;
    std::array<std::optional<PlotDataFigure>, 3> figures;
    const auto texts = [&] {
        std::array<std::string, 3> t;
        for (size_t i = 0; i < 3; ++i) {
            t[i] = figures[i] ? figures[i]->text : "(none)";
        }
        return t;
    };
    ASSERT_TRUE(ComputePlotReliability(k.s, k.w, surface, figures));
    // 100 x 0.95 e^-1.2 = 28.61 (closed form; the figure is the single-precision R, as drawn). A
    // derived time or limit shows at least four significant digits, one typed (or the interval)
    // the decimals of its text.
    EXPECT_EQ(texts(), (std::array<std::string, 3>{"12.00", "28.61", "23.47"}));
    EXPECT_EQ(figures[0]->value, 12);
    EXPECT_NEAR(figures[1]->value, 95 * std::exp(-1.2), 1e-5);
    EXPECT_EQ(figures[2]->value, 23.47);
    EXPECT_EQ(surface.lines.size(), 103u);
    EXPECT_EQ(ui.yields, 0) << "a box's leave runs it, and a command reads the boxes after it";

    k.w.PlotTimeFormat = "#,##0";
    k.w.PlotSpanFormat = "#,##0.0";
    ComputePlotReliability(k.s, k.w, surface, figures);
    EXPECT_EQ(texts()[0], "12");
    EXPECT_EQ(texts()[2], "23.5");
    EXPECT_EQ(figures[2]->value, 23.47) << "the limit as it stands, not as shown";

    k.w.PlotTime = 0.4;
    k.w.PlotSpan = 0.3;
    k.w.PlotTimeFormat.clear();
    k.w.PlotSpanFormat.clear();
    ComputePlotReliability(k.s, k.w, surface, figures);
    EXPECT_EQ(texts()[0], "0.4000") << "below 0.5 too";
    EXPECT_EQ(texts()[2], "0.3000");

    // A reliability typed shows as typed, with its decimals, beside the time that gives it.
    k.w.PlotReliability = 97.125;
    k.w.PlotReliabilityFormat = "#,##0.000";
    ComputePlotReliability(k.s, k.w, surface, figures);
    EXPECT_EQ(texts()[1], "97.125");
    k.w.PlotReliabilityFormat.clear();

    // Where the model gives no reliability the figure is left out (its box is emptied): R(12) =
    // 1e40 e^-1.2 beyond single precision, and 0.95 e^(0.1 x 12) = 3.15 above 1, no probability.
    k.w.PlotTime = 12;
    for (const auto& [a, b] : {std::pair{1e40, 0.1}, {0.95, -0.1}}) {
        k.w.PlotA = a;
        k.w.PlotB = b;
        ComputePlotReliability(k.s, k.w, surface, figures);
        EXPECT_EQ(texts()[1], "(none)") << a << " " << b;
    }

    k.w.PlotA = k.w.PlotB = k.w.PlotC = 0;
    test::RecordingSurface untouched;
    EXPECT_FALSE(ComputePlotReliability(k.s, k.w, untouched, figures));
    EXPECT_EQ(texts(), (std::array<std::string, 3>{"(none)", "(none)", "(none)"}));
    EXPECT_TRUE(untouched.calls.empty());
}

// The image surface draws the curve offscreen; the axes are teal where the coordinates put
// them (the curve's scale: x from -0.25 to 1.15, y from 1.35 M to -0.2 M, M = 1.1).
TEST(DrawReliabilityPlot, OnTheImageSurface) {
    test::RecordingUi ui;
    Curve k("Weibull", 0.98, 0.05, 1.5, 12);
    k.w.PlotSpan = 40;
    ImageSurface surface(QSize(560, 310), 0x000000);
    DrawReliabilityPlot(k.s, k.w, surface);
    const auto pixel = [&](float x, float y) {
        const double px = (x + 0.25) / 1.4 * 560;
        const double py = (1.35 * 1.1 - y) / (1.55 * 1.1) * 310;
        return surface.image().pixelColor(static_cast<int>(px), static_cast<int>(py));
    };
    EXPECT_EQ(pixel(0.5f, 0), QColor(0, 192, 192));
    EXPECT_EQ(pixel(0, 0.5f), QColor(0, 192, 192));
    int grey = 0;
    for (int y = 0; y < surface.image().height(); ++y) {
        for (int x = 0; x < surface.image().width(); ++x) {
            grey += surface.image().pixelColor(x, y) == QColor(230, 230, 230) ? 1 : 0;
        }
    }
    EXPECT_GT(grey, 200) << "the curve";
    if (const char* folder = std::getenv("VELTRAX_PLOT_PNG_DIR")) {
        surface.image().save(QString::fromUtf8(folder) + "/reliability-curve.png");
    }
}

} // namespace
} // namespace vx
