// The report's plot pages: the parameter page (the SU bias distribution in its upper half, the
// MTE bias distribution from 8280 twips down, with the design top margin) and the process error
// page. Each plot section derives its distribution as the plot windows do (silent checks, the
// engine's curve routines), on a copy of the analysis, so that the report leaves the analysis, its
// flags and the plot windows' navigation flags as they were; has the plot renderer draw on the
// report plot surface; and writes its caption row and the surface's picture, centred on a
// 12240-twip page, at the current position, moved with the left margin and kept inside the margins.
// A plot without a curve is left out, caption and all (the drivers leave out a page that has none
// and say so once). The exported pages take the same steps up to the drawing and write their own
// captions and pictures.
#include "engine/DensityCurves.h"
#include "engine/InputValidation.h"
#include "engine/UiService.h"
#include "frame/plain/NumberText.h"
#include "plots/plain/PlotWindowRules.h"
#include "plots/plain/Plots.h"
#include "reports/core/PrintSubs.h"
#include "reports/core/ReportAnalysis.h"
#include "reports/core/ReportPlotSurface.h"

#include <algorithm>
#include <exception>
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

// The analyses the plots are drawn from: copies of the report's, checked silently for the plot's
// scope (whatever the checks find, the plot goes on) with the curve filled.
AnalysisState SubjectPlotAnalysis(const AnalysisState& s) {
    AnalysisState a = ValidatedCopy(s, "SU").state;
    const QuietUi quiet;
    // MTE data that fail their checks give no MTE limits to mark: the SU tolerances are marked,
    // as the SU plot window marks them.
    if (a.SUPlotUseMTETols) {
        AnalysisState checked = s;
        checked.SilentValidation = true;
        checked.OperationFailed = false;
        ValidateMTEData(checked);
        a.SUPlotUseMTETols = !checked.OperationFailed;
    }
    FillPlotCurve(a, true);
    return a;
}

AnalysisState MeasuringPlotAnalysis(const AnalysisState& s) {
    AnalysisState a = ValidatedCopy(s, s.MTEPlotUseSUTols ? "Both" : "MTE").state;
    const QuietUi quiet;
    FillPlotCurve(a, s.MTEPlotUseSUTols);
    return a;
}

// The error plot's, with its standard deviation and degrees of freedom; a parameter whose data
// fail its checks cannot be the plot's reference, which falls back to 2-sigma limits in the copy.
AnalysisState ErrorPlotAnalysis(const AnalysisState& s, double& sigma, double& df) {
    AnalysisState a = s;
    a.OperationFailed = false;
    const QuietUi quiet;
    CheckErrorPlotData(a);
    PrepareProcessErrorPlot(a, sigma, df);
    a.OperationFailed = false;
    return a;
}

// What a section hands the renderer once the surface is scaled.
using DrawPlot = std::function<void(DrawingSurface&, float axisMax, float scaleFactor)>;

// A curve with a peak: the surface at the plot's height, scaled for a report page, drawn; true.
// No curve: nothing drawn, false.
bool DrawOnSurface(float peak, const char* kind, double height, bool yieldBeforeDrawing,
                   const DrawPlot& draw) {
    ReportPlotSurface* picPlot = reportPlotSurface();
    if (peak == 0) {
        return false;
    }
    if (!picPlot) {
        return true; // the caption alone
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
    return true;
}

// The caption with the plot under it, kept on one page: the line breaks and the caption line
// (12 points), then the picture.
void KeepCaptionWithPlot(ReportDocument& doc, int lineBreaks, bool bold) {
    const ReportPlotSurface* picPlot = reportPlotSurface();
    doc.BeginKeep((lineBreaks + 1) * doc.LineHeightOf(12, bold) +
                  (picPlot ? picPlot->Height() : 0));
}

// A printed plot's left edge: centred on a 12240-twip page with the design margins, moved with
// the left margin, and kept inside the margins where it fits between them.
double PictureLeft(const ReportDocument& doc, double width) {
    const double centred = LayoutX(doc, (kCentringWidth - width) / 2);
    const double right = doc.PageWidth() - doc.MarginRight() - width;
    return std::max(doc.MarginLeft(), std::min(centred, right));
}

// The caption row and the surface's picture under it.
void PagePart(ReportDocument& doc, int lineBreaks, const char* caption) {
    KeepCaptionWithPlot(doc, lineBreaks, doc.FontBold());
    doc.SetFontSize(12);
    doc.Text(std::string(static_cast<std::size_t>(lineBreaks), '\n'));
    doc.AddTable("^9360;", {{caption}});
    doc.SetFontSize(10);
    if (ReportPlotSurface* picPlot = reportPlotSurface()) {
        doc.DrawPicture(picPlot->Picture(), PictureLeft(doc, picPlot->Width()), doc.CurrentY());
    }
    doc.EndKeep();
}

// The sections' steps up to the drawing: the plot's analysis derived, the plot drawn on the
// surface; false when there is no curve to draw.
bool DrawSubjectPlot(const AnalysisState& report) {
    AnalysisState s = SubjectPlotAnalysis(report);
    Yield();
    // The limits the SU window marks: the SU tolerances, or the MTE's ("Use MTE Tolerances").
    const SUPlotReference ref = SUPlotReferenceLimits(s);
    return DrawOnSurface(s.SUCurvePeak, "SU", kParameterPlotHeight, true,
                         [&](DrawingSurface& surface, float axisMax, float scaleFactor) {
                             DrawDistributionPlot(s, surface,
                                                  SUPlotData(s, ref, axisMax, scaleFactor));
                         });
}

bool DrawMeasuringPlot(const AnalysisState& report) {
    AnalysisState s = MeasuringPlotAnalysis(report);
    Yield();
    // Local roundings: the offset worksheet's remembered box texts stay as they are.
    const MTEPlotReference ref = MTEPlotReferenceLimits(s);
    return DrawOnSurface(s.MTECurvePeak, "MTE", kParameterPlotHeight, true,
                         [&](DrawingSurface& surface, float axisMax, float scaleFactor) {
                             DrawDistributionPlot(
                                 s, surface, "MTE", s.MTECurve, 101, axisMax, scaleFactor,
                                 s.MTECurveMarks, s.MTEPlotXMin, s.MTEPlotXMax, ref.centre,
                                 ref.lower, ref.upper, PlotDistributionName(s.MTEPlotDf),
                                 s.MTEPlotStdDev, !s.MTEPlotShowLimits, ref.offsetScale,
                                 s.ModeUnits, ref.offsetUnits, ref.least);
                         });
}

bool DrawErrorPlot(const AnalysisState& report) {
    double sigma = 0;
    double df = 0;
    AnalysisState s = ErrorPlotAnalysis(report, sigma, df);
    Yield();
    return DrawOnSurface(s.ErrorCurvePeak, "Error", kErrorPlotHeight, false,
                         [&](DrawingSurface& surface, float axisMax, float scaleFactor) {
                             DrawDistributionPlot(
                                 s, surface, "Error", s.ErrorCurve, 101, axisMax, scaleFactor,
                                 s.ErrorCurveMarks, s.ErrorPlotXMin, s.ErrorPlotXMax,
                                 s.SampleMean[1], s.ErrorPlotLowerRef, s.ErrorPlotUpperRef,
                                 PlotDistributionName(df), sigma, s.ErrorPlotShowLimits,
                                 s.ErrorPlotScale, s.ErrorPlotNominalUnits, s.ErrorPlotUnits,
                                 ErrorPlotMarkDecimals(s));
                         });
}

// Runs a section's drawing as one step of the report: false when it drew nothing (no curve, or
// a run-time error, which the step has shown).
bool DrawStep(const std::function<bool()>& draw, bool exported) {
    bool drawn = false;
    const auto step = [&] { drawn = draw(); };
    if (exported) {
        RunExportStep(step);
    } else {
        RunReportStep(step);
    }
    return drawn;
}

} // namespace

ReportSectionContent ReportSectionContentOf(ReportSectionKind kind, const AnalysisState& s) {
    ReportSectionContent content;
    try {
        if (kind == ReportSectionKind::ParameterPlots) {
            const bool su = SubjectPlotAnalysis(s).SUCurvePeak != 0;
            const bool mte = MeasuringPlotAnalysis(s).MTECurvePeak != 0;
            content = {su || mte, su && mte};
        } else if (kind == ReportSectionKind::ErrorPlot) {
            double sigma = 0;
            double df = 0;
            const bool error = ErrorPlotAnalysis(s, sigma, df).ErrorCurvePeak != 0;
            content = {error, error};
        }
    } catch (const std::exception&) {
        content = {true, true}; // the section shows its own error when it runs
    }
    return content;
}

void PrintSubjectPlot(ReportDocument& doc, AnalysisState& s) {
    if (DrawStep([&] { return DrawSubjectPlot(s); }, false)) {
        PagePart(doc, 1, "Subject Parameter");
    }
}

void PrintMeasuringPlot(ReportDocument& doc, AnalysisState& s) {
    const bool drawn = DrawStep([&] { return DrawMeasuringPlot(s); }, false);
    doc.SetCurrentY(LayoutY(doc, kMeasuringPlotTop));
    doc.SetCurrentX(doc.MarginLeft());
    if (drawn) {
        PagePart(doc, 1, "Measuring Parameter");
    }
}

void PrintErrorPlot(ReportDocument& doc, AnalysisState& s) {
    if (DrawStep([&] { return DrawErrorPlot(s); }, false)) {
        PagePart(doc, 2, "Measurement Process Error");
    }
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
    if (DrawStep([&] { return DrawSubjectPlot(s); }, true)) {
        ExportPagePart(doc, {1, "Subject Parameter", 3, -1});
    }
}

void ExportMeasuringPlot(ReportDocument& doc, AnalysisState& s) {
    const bool drawn = DrawStep([&] { return DrawMeasuringPlot(s); }, true);
    doc.SetCurrentY(LayoutY(doc, kMeasuringPlotTop));
    doc.SetCurrentX(doc.MarginLeft());
    if (drawn) {
        ExportPagePart(doc, {1, "Measuring Parameter", -1, 11});
    }
}

void ExportParameterSection(ReportDocument& doc, AnalysisState& s) {
    ExportPageHeader(doc, ReportSectionKind::ParameterPlots);
    ExportSubjectPlot(doc, s);
    ExportMeasuringPlot(doc, s);
}

void ExportErrorSection(ReportDocument& doc, AnalysisState& s) {
    ExportPageHeader(doc, ReportSectionKind::ErrorPlot);
    if (DrawStep([&] { return DrawErrorPlot(s); }, true)) {
        ExportPagePart(doc, {4, "Measurement Process Error", -1, -1});
    }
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
