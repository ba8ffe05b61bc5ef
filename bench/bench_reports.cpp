// Cost of a full printed report: the risk analysis summary, the parameter plot page, the
// uncertainty report and the process error plot page laid out with the real fonts, the plots
// drawn at print resolution, and the whole written to a PDF file. Target: under 1 s.
#include "engine/AnalysisState.h"
#include "reports/core/PrintSubs.h"
#include "reports/core/ReportPlotSurface.h"
#include "reports/ui/ReportPainter.h"
#include "reports/ui/ReportPlotImage.h"

#include "PlotAnalysis.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// The plot analysis with two error sources, one correlation and a bias analysis.
vx::AnalysisState FullAnalysis() {
    vx::AnalysisState s;
    vx::test::EnterPlotAnalysis(s);
    s.MTETotalFormat = "#,##0.00";
    s.FalseAcceptRisk = 0.8123;
    s.FalseRejectRisk = 1.2345;
    s.ErrorSourceTable[7] = {"", "0.1", "95", "0.05", "1", "", "12"};
    s.ErrorSourceTable[1] = {"", "0.08", "95", "0.04", "1", "", "\u221E"};
    s.CorrelationMatrix[3][4] = 0.25;
    s.IncludeMTEBias = -1;
    s.BiasAnalysisDone = true;
    s.EstimatedDeviation = 0.012;
    return s;
}

// The four sections of a full report in one document, as the print set-up window's job lays
// them out.
void LayOutFullReport(vx::ReportDocument& doc) {
    vx::AnalysisState s = FullAnalysis();
    doc.SetMargins(1260, 1080, 1080, 770);
    doc.StartDoc();
    vx::PrintSummaryReport(doc, s);
    doc.NewPage();
    vx::PrintParameterPlotPage(doc, s);
    doc.NewPage();
    vx::PrintUncertaintyReport(doc, s);
    doc.NewPage();
    vx::PrintErrorPlotPage(doc, s);
    doc.EndDoc();
}

// The layout alone (the plots drawn and encoded), then the layout written to PDF.
void FullReport(benchmark::State& st, bool pdf) {
    QTemporaryDir folder;
    const QString path = folder.path() + QStringLiteral("/report.pdf");
    vx::ReportPlotImage picPlot;
    vx::SetReportPlotSurface(&picPlot);
    for (auto _ : st) {
        vx::ReportDocument doc(vx::ReportTextMeasurer());
        LayOutFullReport(doc);
        if (pdf && !vx::WriteReportPdf(doc, path)) {
            st.SkipWithError("the PDF could not be written");
            break;
        }
        benchmark::DoNotOptimize(doc.Pages().size());
    }
    vx::SetReportPlotSurface(nullptr);
}
BENCHMARK_CAPTURE(FullReport, Layout, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FullReport, ToPdf, true)->Unit(benchmark::kMillisecond);

} // namespace
