// The printed report and the data summary of the analysis as it stands, as texts, for the sweeps
// over every window: every section printed with its plots drawn on a recording surface.
#pragma once

#include "WindowTexts.h"

#include "RecordedReportPlots.h"
#include "RecordingSurface.h"

#include "engine/AnalysisState.h"
#include "reports/core/PrintSubs.h"
#include "reports/core/ReportPlotSurface.h"
#include "reports/core/SummaryFile.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <memory>
#include <string>
#include <vector>

namespace vx::test {

// The report of the analysis given printed with every section onto the document, its plots
// drawn on the recording surfaces.
inline void PrintEverySection(AnalysisState printed, ReportDocument& report,
                              RecordedReportPlots& plots) {
    SetReportPlotSurface(&plots);
    printed.PrintPreviewMode = true;
    printed.IncludeRiskReport = printed.IncludeParameterPlots = true;
    printed.IncludeUncertaintyReport = printed.IncludeErrorPlot = true;
    reportPorts().document = [&report]() -> ReportDocument& { return report; };
    PrintReport(printed);
    ResetReportPorts();
    SetReportPlotSurface(nullptr);
}

// The printed report (every section, its plots drawn) and the data summary of the analysis as it
// stands.
inline std::vector<ShownText> ReportTexts(const QString& folder) {
    std::vector<ShownText> out;
    RecordedReportPlots plots;
    ReportDocument report;
    PrintEverySection(state(), report, plots);
    for (const RecordingSurface& plot : plots.plots) {
        for (const SurfaceText& t : plot.texts) {
            out.push_back({"report plot", t.text});
        }
    }
    for (const ReportOperation& op : report.Operations()) {
        if (op.op == ReportOp::Text || op.op == ReportOp::Paragraph) {
            out.push_back({"report", op.text});
        }
        if (op.table) {
            for (const auto& row : op.table->rows) {
                for (const std::string& cell : row) {
                    out.push_back({"report table", cell});
                }
            }
        }
    }
    const QString summary = folder + QStringLiteral("/figures.txt");
    (void)WriteSummaryFile(state(), summary.toStdString());
    QFile file(summary);
    if (file.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : file.readAll().split('\n')) {
            out.push_back({"data summary", QString::fromLatin1(line).toStdString()});
        }
    }
    return out;
}

} // namespace vx::test
