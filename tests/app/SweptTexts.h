// What the sweeps over every window collect of a window besides its controls' texts: the texts
// a distribution plot or the decision risk plot draws, the printed report (its plots drawn on a
// recording surface) and the data summary of the analysis as it stands, and the window's views
// (the option buttons and checkable menu items not chosen) with the choice of one.
#pragma once

#include "EveryWindowFixture.h"
#include "OpenedWindows.h"
#include "WindowTexts.h"

#include "EventQueue.h"
#include "RecordingSurface.h"

#include "engine/AnalysisState.h"
#include "plots/ui/DistributionPlotFrame.h"
#include "plots/ui/GuardPlot.h"
#include "reports/core/PrintSubs.h"
#include "reports/core/ReportPlotSurface.h"
#include "reports/core/SummaryFile.h"

#include <QAction>
#include <QChartView>
#include <QFile>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QString>

#include <memory>
#include <string>
#include <vector>

namespace vx::test {

// The texts a distribution plot window draws, drawn again on a recording surface.
inline std::vector<ShownText> DrawnTexts(QWidget* w) {
    std::vector<ShownText> out;
    if (auto* plot = qobject_cast<DistributionPlotFrame*>(w)) {
        RecordingSurface surface(static_cast<float>(plot->pic_Plot->width()),
                                 static_cast<float>(plot->pic_Plot->height()));
        plot->SetDrawingSurface(&surface);
        plot->Form_Resize();
        RunQueuedEvents();
        plot->SetDrawingSurface(nullptr);
        for (const SurfaceText& t : surface.texts) {
            out.push_back({"drawn", t.text});
        }
    } else if (auto* risk = qobject_cast<GuardPlot*>(w)) {
        DrawRiskCurve(w);
        for (QGraphicsItem* item : risk->Graph1->scene()->items()) {
            if (auto* text = dynamic_cast<QGraphicsTextItem*>(item)) {
                out.push_back({"chart", text->toPlainText().toStdString()});
            } else if (auto* simple = dynamic_cast<QGraphicsSimpleTextItem*>(item)) {
                out.push_back({"chart", simple->text().toStdString()});
            }
        }
    }
    return out;
}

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

// The window's views: each option button not chosen and each checkable menu item not ticked, by
// name, chosen in turn (what the window shows after each is swept too).
inline std::vector<std::string> Views(QWidget* w) {
    std::vector<std::string> views;
    for (QRadioButton* b : w->findChildren<QRadioButton*>()) {
        if (OwnControl(w, b) && b->isEnabled() && !b->isChecked()) {
            views.push_back(b->objectName().toStdString());
        }
    }
    for (QMenuBar* bar : w->findChildren<QMenuBar*>()) {
        for (QAction* top : bar->actions()) {
            if (bar->window() != w || !top->menu() || !top->isEnabled()) {
                continue;
            }
            for (QAction* a : top->menu()->actions()) {
                if (a->isCheckable() && a->isEnabled() && a->isVisible() && !a->isChecked()) {
                    views.push_back(a->objectName().toStdString());
                }
            }
        }
    }
    return views;
}

inline void ChooseView(QWidget* w, const std::string& name) {
    BackTo(w);
    if (auto* b = w->findChild<QRadioButton*>(QString::fromStdString(name))) {
        b->click();
    } else if (auto* a = w->findChild<QAction*>(QString::fromStdString(name))) {
        a->trigger();
    }
    RunQueuedEvents();
}

} // namespace vx::test
