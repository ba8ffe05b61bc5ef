// The report's plot pages: the parameter page (the SU bias distribution in its upper half, the
// MTE bias distribution from 8280 twips down) and the process error page. Each plot section
// brings the analysis up to date for its distribution as the plot windows do (silent checks,
// the engine's curve routines, the windows' navigation flags), has the plot renderer draw on
// the report plot surface, and writes its caption row and the surface's picture, centred on
// a 12240-twip page, at the current position. The picture goes on the page even when nothing
// could be drawn ("No Data to Plot."): the cleared surface leaves an empty area.
#include "engine/DensityCurves.h"
#include "engine/UiService.h"
#include "engine/ValidateAndPrepare.h"
#include "frame/plain/NumberText.h"
#include "plots/plain/PlotWindowRules.h"
#include "plots/plain/Plots.h"
#include "reports/core/PrintSubs.h"
#include "reports/core/ReportPlotSurface.h"

#include <functional>

namespace vx {

namespace {

constexpr double kCentringWidth = 12240;
constexpr double kParameterPlotHeight = 6000;
constexpr double kErrorPlotHeight = 12000;
constexpr double kMeasuringPlotTop = 8280;

void Yield() {
    reportPorts().yieldWithoutInput();
}

void PageHeader(ReportDocument& doc, const char* title) {
    doc.SetHdrFontSize(9);
    doc.SetHdrFontBold(true);
    doc.SetHeader(std::string("Measurement Decision Risk Analysis||") + title);
    doc.SetFooter("|- %d -|");
}

// Checks and prepares the scope's parameters without messages, whatever they find.
void ValidateSilently(AnalysisState& s, const char* scope) {
    s.AnalysisScope = scope;
    s.InputsChanged = true;
    s.SilentValidation = true;
    try {
        ValidateAndPrepare(s);
    } catch (...) {
        s.SilentValidation = false;
        throw;
    }
    Yield();
    s.SilentValidation = false;
}

// What a section hands the renderer once the surface is scaled.
using DrawPlot = std::function<void(DrawingSurface&, float axisMax, float scaleFactor)>;

// A curve with a peak: the surface at the plot's height, scaled for a report page, drawn.
// No curve: the surface cleared (its height as last set) and "No Data to Plot.".
void DrawOrNoData(AnalysisState& s, float peak, const char* kind, double height,
                  bool yieldBeforeDrawing, const DrawPlot& draw) {
    ReportPlotSurface* picPlot = reportPlotSurface();
    if (peak == 0) {
        if (picPlot) {
            picPlot->Surface().Clear();
        }
        MsgBox("No Data to Plot.", msg::Information, "No Data");
        return;
    }
    s.OperationFailed = false;
    if (!picPlot) {
        return;
    }
    picPlot->SetSize(kReportPlotWidth, height);
    DrawingSurface& surface = picPlot->Surface();
    float axisMax = 0;
    float scaleFactor = 1;
    float leftX = 0;
    float rightX = 0;
    SetPlotScaleReport(surface, kind, peak, axisMax, scaleFactor, leftX, rightX);
    if (yieldBeforeDrawing) {
        Yield();
    }
    draw(surface, axisMax, scaleFactor);
}

// The caption row and the surface's picture under it.
void PagePart(ReportDocument& doc, int lineBreaks, const char* caption) {
    doc.SetFontSize(12);
    doc.Text(std::string(static_cast<std::size_t>(lineBreaks), '\n'));
    doc.AddTable("^9360;", {{caption}});
    doc.SetFontSize(10);
    if (ReportPlotSurface* picPlot = reportPlotSurface()) {
        doc.DrawPicture(picPlot->Picture(), (kCentringWidth - picPlot->Width()) / 2,
                        doc.CurrentY());
    }
}

} // namespace

void PrintSubjectPlot(ReportDocument& doc, AnalysisState& s) {
    RunReportStep([&] {
        ValidateSilently(s, "SU");
        FillPlotCurve(s, true);
        s.SUPlotOpen = true;
        s.PlotShowsSU = true;
        s.SUPlotRecompute = false;
        s.MTEPlotOpen = false;
        s.PlotShowsMTE = false;
        s.ErrorPlotFromSUPlot = false;
        DrawOrNoData(s, s.SUCurvePeak, "SU", kParameterPlotHeight, true,
                     [&](DrawingSurface& surface, float axisMax, float scaleFactor) {
                         DrawDistributionPlot(
                             s, surface, "SU", s.SUCurve, s.SUCurvePoints, axisMax, scaleFactor,
                             s.SUCurveMarks, s.SUPlotXMin, s.SUPlotXMax, s.SUMode, s.SULowerLimit,
                             s.SUUpperLimit, s.SUDistribution, s.SUBiasStdDev, s.SUPlotShowLimits,
                             s.SUOffsetScale, s.ModeUnits, s.SUOffsetUnits);
                     });
    });
    PagePart(doc, 1, "Subject Parameter");
}

void PrintMeasuringPlot(ReportDocument& doc, AnalysisState& s) {
    RunReportStep([&] {
        ValidateSilently(s, s.MTEPlotUseSUTols ? "Both" : "MTE");
        FillPlotCurve(s, s.MTEPlotUseSUTols);
        // Local roundings: the offset worksheet's remembered box texts stay as they are.
        const MTEPlotReference ref = MTEPlotReferenceLimits(s);
        s.MTEPlotOpen = true;
        s.PlotShowsMTE = true;
        s.PlotShowsSU = true;
        s.SUPlotRecompute = false;
        s.SUPlotOpen = false;
        s.ErrorPlotFromSUPlot = false;
        DrawOrNoData(s, s.MTECurvePeak, "MTE", kParameterPlotHeight, true,
                     [&](DrawingSurface& surface, float axisMax, float scaleFactor) {
                         DrawDistributionPlot(
                             s, surface, "MTE", s.MTECurve, 101, axisMax, scaleFactor,
                             s.MTECurveMarks, s.MTEPlotXMin, s.MTEPlotXMax, ref.centre, ref.lower,
                             ref.upper, PlotDistributionName(s.MTEPlotDf), s.MTEPlotStdDev,
                             s.MTEPlotShowLimits, ref.offsetScale, s.ModeUnits, ref.offsetUnits);
                     });
    });
    doc.SetCurrentY(kMeasuringPlotTop);
    doc.SetCurrentX(doc.MarginLeft());
    PagePart(doc, 1, "Measuring Parameter");
}

void PrintErrorPlot(ReportDocument& doc, AnalysisState& s) {
    RunReportStep([&] {
        CheckErrorPlotData(s);
        double sigma = 0;
        double df = 0;
        PrepareProcessErrorPlot(s, sigma, df);
        Yield();
        DrawOrNoData(s, s.ErrorCurvePeak, "Error", kErrorPlotHeight, false,
                     [&](DrawingSurface& surface, float axisMax, float scaleFactor) {
                         DrawDistributionPlot(s, surface, "Error", s.ErrorCurve, 101, axisMax,
                                              scaleFactor, s.ErrorCurveMarks, s.ErrorPlotXMin,
                                              s.ErrorPlotXMax, s.SampleMean[1], s.ErrorPlotLowerRef,
                                              s.ErrorPlotUpperRef, PlotDistributionName(df), sigma,
                                              s.ErrorPlotShowLimits, s.ErrorPlotScale,
                                              s.ErrorPlotNominalUnits, s.ErrorPlotUnits);
                     });
    });
    PagePart(doc, 2, "Measurement Process Error");
}

void PrintParameterPlotPage(ReportDocument& doc, AnalysisState& s) {
    PageHeader(doc, "Parameter Bias Distributions");
    PrintSubjectPlot(doc, s);
    PrintMeasuringPlot(doc, s);
}

void PrintErrorPlotPage(ReportDocument& doc, AnalysisState& s) {
    PageHeader(doc, "Measurement Process Error Distribution");
    PrintErrorPlot(doc, s);
}

namespace {

ReportPlotSurface*& PlotSurfaceSlot() {
    static ReportPlotSurface* surface = nullptr;
    return surface;
}

} // namespace

ReportPlotSurface* reportPlotSurface() {
    return PlotSurfaceSlot();
}

void SetReportPlotSurface(ReportPlotSurface* surface) {
    PlotSurfaceSlot() = surface;
}

} // namespace vx
