// The plot procedures shared by every hand-drawn plot: texts placed at plot coordinates plus a
// number of text lines, axis divisions, the vertical display range of a plot, and the
// probability density plot renderer.
//
// Text placement counts lines: one line is TextHeight("") of the surface's current font, so a
// positive number of lines moves a text down the picture and a negative number up (the
// vertical axis points up). Numbers are single precision as the plots keep them.
//
// Calling order for a density plot: fill the curve and its peak (engine/DensityCurves.h),
// call SetPlotScale (screen) or SetPlotScaleReport (report page) with the peak, then
// DrawDistributionPlot with the axis maximum and scale factor they returned.
#pragma once

#include "engine/AnalysisState.h"
#include "plots/plain/DrawingSurface.h"

#include <array>
#include <span>
#include <string>

namespace vx {

// Prints the text with its left edge at x and its top edge lines text lines below y.
void PrintTextAt(DrawingSurface& surface, const std::string& text, float x, float y, float lines);

// Prints the text centred on x, its top edge lines text lines below y.
void PrintCentered(DrawingSurface& surface, const std::string& text, float x, float y, float lines);

// The same placement as PrintCentered, applied through SetPrintPosition.
void PrintCenteredAt(DrawingSurface& surface, const std::string& text, float x, float y,
                     float lines);

// Sets the print position.
void SetPrintPosition(DrawingSurface& surface, float x, float y);

// Splits a positive value into mantissa x power, power a whole power of ten and
// 1 <= mantissa < 10. A value that is zero, negative or not a number leaves both outputs as
// the caller had them.
void SplitPowerOfTen(float value, float& mantissa, float& power);

// Divisions of an axis over the span (rounded half to even): 4, 5 or 3 when the whole number
// is divisible by it (0 counts as divisible by 4), else 1 for odd and 2 for even.
int GetAxisDivisions(float span);

// The largest text width of the three texts in the surface's current font.
float MaxTextWidth3(DrawingSurface& surface, const std::string& a, const std::string& b,
                    const std::string& c);

// The display maximum of a vertical axis whose headroom-adjusted peak is m: m rounded up to
// the step of the first band that holds it (always strictly above m).
float PlotAxisMaximum(float m);

// An axis from lower to upper widened to round numbers: the step is 1, 2 or 5 times a power of
// ten (the power found as for a plot's axis maximum), the smallest such step that covers the
// range in at most six divisions, and both ends are whole multiples of it, so every division
// is labelled at a round number. decimals is how many decimals those labels need. A range that
// is empty or not finite is returned as it is, with one division.
struct RoundAxis {
    double lower = 0;
    double upper = 0;
    int divisions = 1;
    int decimals = 0;
};
RoundAxis RoundAxisRange(double lower, double upper);

// The vertical display range and horizontal margins of a plot, applied to the surface with
// Scale. plotKind "Control" (the reliability curve) gives the margins -0.25 and 1.15, any
// other kind -0.2 and 1.1. A peak value whose power of ten is above 1000 or below 0.1 is shown
// divided by that power (scaleFactor); the axis maximum is the shown peak plus 2 % rounded up.
// The surface runs from 1.2 x axisMax at the top to -0.35 x axisMax at the bottom. value must
// be positive (otherwise the scale factor comes out 0).
void SetPlotScale(DrawingSurface& surface, const std::string& plotKind, float value, float& axisMax,
                  float& scaleFactor, float& leftX, float& rightX);

// The same for a plot drawn for a report page: -0.45 x axisMax at the bottom. A picture too
// low for the renderer's texts at its resolution (a report's 6000-twip plot in print) is given
// more room, so that they print whole: the top edge rises until the title, kPlotTitleLines
// lines of its font above the axis maximum, stands a quarter line inside the picture, and the
// bottom edge sinks until kPlotLegendLines lines of the label font fit under the axis; the
// curve's share of the height shrinks by as much.
void SetPlotScaleReport(DrawingSurface& surface, const std::string& plotKind, float value,
                        float& axisMax, float& scaleFactor, float& leftX, float& rightX);

// Where the density plot renderer writes: its title in a kPlotTitlePoints-point regular font
// kPlotTitleLines lines above the axis maximum; its labels and legend in a kPlotLabelPoints-
// point bold font, the legend's last line ending kPlotLegendLines lines under the axis.
inline constexpr float kPlotTitlePoints = 10;
inline constexpr float kPlotTitleLines = 4;
inline constexpr float kPlotLabelPoints = 8;
inline constexpr float kPlotLegendLines = 8.5f;

// ---------------------------------------------------------------- density plot renderer

// Curve rows from 1: column 1 the normalised position (0 at rangeMin, 1 at rangeMax), column 2
// the density in natural units. Marks: element 3 the centre, 4 the lower and 5 the upper
// reference, normalised the same way.
using PlotCurve = std::span<const std::array<float, 3>>;
using PlotMarks = std::span<const float>; // elements 0..5

// What one distribution plot shows besides the analysis state's titles, sidedness and legend
// values.
// The decimals a plot's centre and limit labels show at least: those the figures were typed or
// are held with, so that a typed zero (9.800030) stays a digit; 0 leaves the label to its value.
struct PlotMarkDecimals {
    int centre = 0;
    int lowerLimit = 0;
    int upperLimit = 0;
    int lowerOffset = 0; // a limit shown as an offset from the centre, in the offset units
    int upperOffset = 0;
};

struct DistributionPlotData {
    std::string plotKind; // "SU", "MTE" or "Error"
    PlotCurve curve;
    int pointCount = 0;
    float axisMax = 0;
    float scaleFactor = 1;
    PlotMarks marks;
    double rangeMin = 0;
    double rangeMax = 0;
    double centreValue = 0;
    double lowerLimit = 0;
    double upperLimit = 0;
    std::string distributionName; // "Normal", "Student's t", "LogNormal", "Exponential", "Uniform"
    double standardDeviation = 0;
    bool showOffsets = false; // limits as signed offsets from the centre ("Tolerance")
    double offsetScale = 1;
    std::string centreUnits;
    std::string offsetUnits;
    // Both limit markers drawn on an "SU" plot whatever the SU tolerance's sides (the MTE's
    // limits marked on it); "MTE" and "Error" plots always draw both.
    bool bothLimits = false;
    PlotMarkDecimals least;
};

// Draws one complete probability density plot on a surface that SetPlotScale or
// SetPlotScaleReport has scaled: axes with the vertical tick labels, the title, the centre
// and limit markers with their labels, the vertical scale note, the legend and the curve
// (grey, two pixels wide; the colour and width stay set). An unknown distribution name shows
// "Unknown Distribution type: " and the name, sets OperationFailed and draws no curve.
// Reads the plots' titles, the SU sidedness flags, MTESpecMode, SUPhysLimit and the bias
// analysis and degrees-of-freedom values of the state; writes only OperationFailed.
void DrawDistributionPlot(AnalysisState& s, DrawingSurface& surface, const std::string& plotKind,
                          PlotCurve curve, int pointCount, float axisMax, float scaleFactor,
                          PlotMarks marks, double rangeMin, double rangeMax, double centreValue,
                          double lowerLimit, double upperLimit, const std::string& distributionName,
                          double standardDeviation, bool showOffsets, double offsetScale,
                          const std::string& centreUnits, const std::string& offsetUnits,
                          const PlotMarkDecimals& least = {});

// The same with its arguments gathered.
void DrawDistributionPlot(AnalysisState& s, DrawingSurface& surface,
                          const DistributionPlotData& plot);

// ---------------------------------------------------------------- reliability curve

// Draws the in-tolerance probability R(t) of the named reliability model (engine/Reliability.h)
// on a surface whose coordinates the caller set (time as a fraction of span from 0 to 1,
// probabilities divided by f up to axisMax): the axis texts "R(t)" and "Time Since
// Measurement" in white, two yellow title lines naming the model, the curve in 100 light grey
// segments from t = 0 to span, a yellow marker at markedTime and the teal axes. A step whose
// arithmetic fails is skipped: a failed division keeps the previous x, a failed R(t) skips its
// segment and the next one starts from the last point drawn. Shows the busy pointer and restores
// the default one; runs no pass of the event loop (the worksheet draws from a box's leave, and a
// command reads the boxes after it); reports nothing.
void DrawReliabilityPlot(DrawingSurface& surface, const std::string& modelName, float axisMax,
                         float f, double span, double markedTime, double a, double b, double c);

} // namespace vx
