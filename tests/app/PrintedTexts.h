// The printed report and the data summary of the analysis as it stands, as texts, for the sweeps
// over every window: every section printed with its plots drawn on a recording surface.
#pragma once

#include "WindowTexts.h"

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

// The report's plots drawn on a recording surface: the texts of each plot, as it is placed.
class RecordedReportPlots final : public ReportPlotSurface {
public:
    void SetSize(double width, double height) override {
        width_ = width;
        height_ = height;
        surface_ = RecordingSurface(1458, static_cast<float>(height * 300 / 1440), 300);
    }
    double Width() const override { return width_; }
    double Height() const override { return height_; }
    DrawingSurface& Surface() override { return surface_; }
    std::shared_ptr<const ReportPicture> Picture() override {
        for (const SurfaceText& t : surface_.texts) {
            texts.push_back({"report plot", t.text});
        }
        auto picture = std::make_shared<ReportPicture>();
        picture->width = width_;
        picture->height = height_;
        return picture;
    }

    std::vector<ShownText> texts;

private:
    double width_ = kReportPlotWidth;
    double height_ = 6000;
    RecordingSurface surface_{1458, 1250, 300};
};

// The printed report (every section, its plots drawn) and the data summary of the analysis as it
// stands.
inline std::vector<ShownText> ReportTexts(const QString& folder) {
    std::vector<ShownText> out;
    RecordedReportPlots plots;
    SetReportPlotSurface(&plots);
    AnalysisState printed = state();
    printed.PrintPreviewMode = true;
    printed.IncludeRiskReport = printed.IncludeParameterPlots = true;
    printed.IncludeUncertaintyReport = printed.IncludeErrorPlot = true;
    ReportDocument report;
    reportPorts().document = [&report]() -> ReportDocument& { return report; };
    PrintReport(printed);
    ResetReportPorts();
    SetReportPlotSurface(nullptr);
    out = plots.texts;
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
