// The report's plot pages: the parameter page (the SU bias distribution in its upper half, the
// MTE bias distribution from 8280 twips down) and the process error page. Each plot section
// brings the analysis up to date for its distribution as the plot windows do (silent checks,
// the engine's curve routines, the windows' navigation flags), has the plot renderer draw on
// the report plot surface, and writes its caption row and the surface's picture, centred on
// a 12240-twip page, at the current position. The picture goes on the page even when nothing
// could be drawn ("No Data to Plot."): the cleared surface leaves an empty area. The exported
// pages take the same steps up to the drawing and write their own captions and pictures.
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

// The caption with the plot under it, kept on one page: the line breaks and the caption line
// (12 points), then the picture.
void KeepCaptionWithPlot(ReportDocument& doc, int lineBreaks, bool bold) {
    const ReportPlotSurface* picPlot = reportPlotSurface();
    doc.BeginKeep((lineBreaks + 1) * doc.LineHeightOf(12, bold) +
                  (picPlot ? picPlot->Height() : 0));
}

// The caption row and the surface's picture under it.
void PagePart(ReportDocument& doc, int lineBreaks, const char* caption) {
    KeepCaptionWithPlot(doc, lineBreaks, doc.FontBold());
    doc.SetFontSize(12);
    doc.Text(std::string(static_cast<std::size_t>(lineBreaks), '\n'));
    doc.AddTable("^9360;", {{caption}});
    doc.SetFontSize(10);
    if (ReportPlotSurface* picPlot = reportPlotSurface()) {
        doc.DrawPicture(picPlot->Picture(), (kCentringWidth - picPlot->Width()) / 2,
                        doc.CurrentY());
    }
    doc.EndKeep();
}

// The sections' steps up to the drawing: the analysis brought up to date for the plot, the
// plot windows' navigation flags, the plot drawn on the surface (or "No Data to Plot.").
void PrepareSubjectPlot(AnalysisState& s) {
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
                     DrawDistributionPlot(s, surface, "SU", s.SUCurve, s.SUCurvePoints, axisMax,
                                          scaleFactor, s.SUCurveMarks, s.SUPlotXMin, s.SUPlotXMax,
                                          s.SUMode, s.SULowerLimit, s.SUUpperLimit,
                                          s.SUDistribution, s.SUBiasStdDev, s.SUPlotShowLimits,
                                          s.SUOffsetScale, s.ModeUnits, s.SUOffsetUnits);
                 });
}

void PrepareMeasuringPlot(AnalysisState& s) {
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
                     DrawDistributionPlot(s, surface, "MTE", s.MTECurve, 101, axisMax, scaleFactor,
                                          s.MTECurveMarks, s.MTEPlotXMin, s.MTEPlotXMax, ref.centre,
                                          ref.lower, ref.upper, PlotDistributionName(s.MTEPlotDf),
                                          s.MTEPlotStdDev, s.MTEPlotShowLimits, ref.offsetScale,
                                          s.ModeUnits, ref.offsetUnits);
                 });
}

void PrepareErrorPlot(AnalysisState& s) {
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
}

} // namespace

void PrintSubjectPlot(ReportDocument& doc, AnalysisState& s) {
    RunReportStep([&] { PrepareSubjectPlot(s); });
    PagePart(doc, 1, "Subject Parameter");
}

void PrintMeasuringPlot(ReportDocument& doc, AnalysisState& s) {
    RunReportStep([&] { PrepareMeasuringPlot(s); });
    doc.SetCurrentY(kMeasuringPlotTop);
    doc.SetCurrentX(doc.MarginLeft());
    PagePart(doc, 1, "Measuring Parameter");
}

void PrintErrorPlot(ReportDocument& doc, AnalysisState& s) {
    RunReportStep([&] { PrepareErrorPlot(s); });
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

// ---- The exported plot pages ----------------------------------------------------------------
//
// The same steps up to the drawing; then the caption as bold text, the picture centred in the
// export's 10080-twip width on the document, and the same picture, indented alike, in the file.

namespace {

constexpr double kExportWidth = 10080;

// The page header of an exported plot page, from the header the section before left.
void ExportPageHeader(ReportDocument& doc, ReportSectionKind page) {
    doc.SetHdrFontSize(9);
    doc.SetHdrFontBold(true);
    doc.SetHeader(ExportSectionHeader(page, doc.Header()));
    doc.SetFooter("|- %d -|");
    if (page == ReportSectionKind::ParameterPlots) {
        doc.AddStyle("Title", 7);
        doc.AddStyle("Normal", 7);
    }
    SetExportHeaderFooter(doc);
}

// How a section writes its caption: its line feeds, and the alignment codes after the caption
// (before the 10-point font, after it; -1: none).
struct ExportCaption {
    int lineBreaks;
    const char* text;
    int alignBeforeBody;
    int alignAfterBody;
};

void ExportPagePart(ReportDocument& doc, const ExportCaption& caption) {
    KeepCaptionWithPlot(doc, caption.lineBreaks, true);
    doc.SetFontSize(12);
    doc.SetFontBold(true);
    doc.Text(std::string(static_cast<std::size_t>(caption.lineBreaks), '\n'));
    doc.SetTextAlign(7);
    doc.Text(caption.text);
    if (caption.alignBeforeBody >= 0) {
        doc.SetTextAlign(caption.alignBeforeBody);
    }
    doc.SetFontSize(10);
    doc.SetFontBold(false);
    if (caption.alignAfterBody >= 0) {
        doc.SetTextAlign(caption.alignAfterBody);
    }
    ReportPlotSurface* picPlot = reportPlotSurface();
    if (picPlot) {
        const double left = (kExportWidth - picPlot->Width()) / 2;
        doc.DrawPicture(picPlot->Picture(), left, doc.CurrentY());
        ExportPicture(doc, left);
    }
    doc.EndKeep();
}

} // namespace

void ExportSubjectPlot(ReportDocument& doc, AnalysisState& s) {
    RunExportStep([&] { PrepareSubjectPlot(s); });
    ExportPagePart(doc, {1, "Subject Parameter", 3, -1});
}

void ExportMeasuringPlot(ReportDocument& doc, AnalysisState& s) {
    RunExportStep([&] { PrepareMeasuringPlot(s); });
    doc.SetCurrentY(kMeasuringPlotTop);
    doc.SetCurrentX(doc.MarginLeft());
    ExportPagePart(doc, {1, "Measuring Parameter", -1, 11});
}

void ExportParameterSection(ReportDocument& doc, AnalysisState& s) {
    ExportPageHeader(doc, ReportSectionKind::ParameterPlots);
    ExportSubjectPlot(doc, s);
    ExportMeasuringPlot(doc, s);
}

void ExportErrorSection(ReportDocument& doc, AnalysisState& s) {
    ExportPageHeader(doc, ReportSectionKind::ErrorPlot);
    RunExportStep([&] { PrepareErrorPlot(s); });
    ExportPagePart(doc, {4, "Measurement Process Error", -1, -1});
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
