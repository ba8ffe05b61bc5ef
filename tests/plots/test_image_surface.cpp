// The image surface: user coordinates onto pixels, texts measured in the picture's resolution,
// and whole plots drawn offscreen. Set VELTRAX_PLOT_PNG_DIR to keep the pictures as PNG files.
#include "engine/AnalysisState.h"
#include "engine/DensityCurves.h"
#include "mainwindow/plain/DistributionPlot.h"
#include "plots/plain/Plots.h"
#include "plots/ui/ImageSurface.h"

#include "RecordingUi.h"

#include <QColor>
#include <QDir>

#include <gtest/gtest.h>

#include <cstdlib>

namespace vx {
namespace {

// Draws onto an ImageSurface and judges the result by the pixels of its image. The first test
// drives the surface alone, through scale, text and line calls. The second runs the whole chain
// for two plots: the analysis state is prepared, SetPlotScale fits the surface to the curve's
// peak, and DrawDistributionPlot draws with the axis maximum and factor that call returned.
// PixelAt takes plot coordinates and truncates the device point to a whole pixel, so checks hold
// at whatever size the picture has; CountPixels serves where the exact position is not known.
QColor PixelAt(const ImageSurface& surface, float x, float y) {
    const QPointF p = surface.DevicePoint(x, y);
    return surface.image().pixelColor(static_cast<int>(p.x()), static_cast<int>(p.y()));
}

// Only exact colour matches count. A pixel blended with its background is left out, which is why
// the plot checks use lower bounds.
int CountPixels(const QImage& image, QColor colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            n += image.pixelColor(x, y) == colour ? 1 : 0;
        }
    }
    return n;
}

// Writes nothing while the environment variable is unset, and the result of the save does not
// affect the test.
void KeepPicture(const ImageSurface& surface, const char* name) {
    const char* folder = std::getenv("VELTRAX_PLOT_PNG_DIR");
    if (folder != nullptr) {
        surface.image().save(QDir(QString::fromUtf8(folder)).filePath(QString::fromUtf8(name)));
    }
}

TEST(ImageSurface, MapsUserCoordinatesAndMeasuresTexts) {
    ImageSurface surface(QSize(400, 300));
    // Left, top, right, bottom: 1.3 units wide and 1.55 high. The origin lies 0.2 units from the
    // left and 1.2 from the top, so at 400 x 300 it falls near pixel (61.5, 232.3).
    surface.Scale(-0.2f, 1.2f, 1.1f, -0.35f);
    const QPointF origin = surface.DevicePoint(0, 0);
    EXPECT_NEAR(origin.x(), 400 * 0.2 / 1.3, 1e-3);
    EXPECT_NEAR(origin.y(), 300 * 1.2 / 1.55, 1e-3);
    surface.SetFontSize(8);
    const float height = surface.TextHeight("");
    EXPECT_LT(height, 0) << "the vertical axis points up";
    EXPECT_GT(surface.TextWidth("Nominal"), surface.TextWidth("Nom"));
    surface.SetFontBold(true);
    EXPECT_GE(surface.TextWidth("Nominal"), surface.TextWidth("Nom"));

    surface.SetCurrentX(0.1f);
    surface.SetCurrentY(0.5f);
    surface.Print("Lower");
    // The width is measured after printing, so the font must not change between the two calls.
    EXPECT_FLOAT_EQ(surface.CurrentX(), 0.1f + surface.TextWidth("Lower"));
    EXPECT_FLOAT_EQ(surface.CurrentY(), 0.5f);

    // Red is the lowest byte and blue the highest: 0x808000 has red 0, green 128 and blue 128,
    // while 0x000080 below is pure red 128.
    surface.SetForeColor(0x808000); // teal, RGB(0, 128, 128)
    surface.Line(0, 0, 1, 0);
    EXPECT_EQ(PixelAt(surface, 0.5f, 0), QColor(0, 128, 128));
    EXPECT_FLOAT_EQ(surface.CurrentX(), 1);
    surface.Line(0, 0, 0, 1, 0x000080);
    EXPECT_EQ(PixelAt(surface, 0, 0.5f), QColor(128, 0, 0)) << "a given colour wins";
    surface.Clear();
    EXPECT_EQ(CountPixels(surface.image(), Qt::white), 400 * 300);
}

// An SU plot of a normal distribution and a process error plot, drawn as the screen does.
TEST(ImageSurface, DrawsDistributionPlots) {
    test::RecordingUi ui;
    AnalysisState s;
    // The limits are the nominal 10 plus and minus the offsets of 1, and the two must agree. For a
    // normal distribution, 95 % inside them means a standard deviation of about 1 / 1.96 = 0.51 V.
    s.SUMode = 10;
    s.SUUpperLimit = 11;
    s.SULowerLimit = 9;
    s.SUUpperOffset = 1;
    s.SULowerOffset = 1;
    s.SUPctInTol = 95;
    s.ModeUnits = "V";
    s.SUOffsetUnits = "V";
    s.SUPlotTitle = "Subject Parameter Bias Distribution";
    // The curve, its peak and its marks are not set by this test, so going on after a failed
    // preparation would draw nothing meaningful.
    ASSERT_TRUE(PrepareDistributionPlot(s, true));
    ASSERT_EQ(s.SUDistribution, "Normal");

    ImageSurface su(QSize(720, 600));
    float axisMax = 0, factor = 0, left = 0, right = 0;
    // Sets the surface's coordinates as well as the four outputs, so it has to come before the
    // drawing.
    SetPlotScale(su, "SU", s.SUCurvePeak, axisMax, factor, left, right);
    DrawDistributionPlot(s, su, "SU", s.SUCurve, s.SUCurvePoints, axisMax, factor, s.SUCurveMarks,
                         s.SUPlotXMin, s.SUPlotXMax, s.SUMode, s.SULowerLimit, s.SUUpperLimit,
                         s.SUDistribution, s.SUBiasStdDev, !s.SUPlotShowLimits, s.SUOffsetScale,
                         s.ModeUnits, s.SUOffsetUnits);
    EXPECT_FALSE(s.OperationFailed);
    EXPECT_EQ(PixelAt(su, 0.9f, 0), QColor(Qt::black)) << "the horizontal axis";
    // One unit of x covers 720 / 1.3, about 554 pixels, which leaves 300 as a loose lower bound.
    EXPECT_GT(CountPixels(su.image(), QColor(160, 160, 160)), 300) << "the curve";
    EXPECT_GT(CountPixels(su.image(), QColor(128, 0, 0)), 3 * 100) << "three marker lines";
    KeepPicture(su, "issue-25-su-normal.png");

    s.SampleMean[1] = 0;
    s.ErrorPlotReference = "Error";
    s.MTEOffsetUnits = "mV";
    // The scale has to match the unit text: 1000 mV to the volt, so the sigma of 0.0042 below is
    // 4.2 mV.
    s.MTEOffsetScale = 1000;
    s.ErrorPlotTitle = "Measurement Process Error";
    const double sigma = 0.0042;
    SetErrorPlotRange(s, sigma);
    FillErrorCurve(s, sigma);
    ImageSurface error(QSize(720, 600));
    // Needs the peak of the filled curve, and overwrites the SU plot's axis maximum and factor,
    // which are no longer used by then.
    SetPlotScale(error, "Error", s.ErrorCurvePeak, axisMax, factor, left, right);
    // The SU plot takes its point count from the state; the literal 101 here must stay in step
    // with what FillErrorCurve writes.
    DrawDistributionPlot(s, error, "Error", s.ErrorCurve, 101, axisMax, factor, s.ErrorCurveMarks,
                         s.ErrorPlotXMin, s.ErrorPlotXMax, s.SampleMean[1], s.ErrorPlotLowerRef,
                         s.ErrorPlotUpperRef, "Normal", sigma, true, s.ErrorPlotScale,
                         s.ErrorPlotNominalUnits, s.ErrorPlotUnits);
    EXPECT_FALSE(s.OperationFailed);
    EXPECT_GT(CountPixels(error.image(), QColor(160, 160, 160)), 300);
    KeepPicture(error, "issue-25-error.png");
    EXPECT_TRUE(ui.messages.empty());
}

} // namespace
} // namespace vx
