// What the sweeps over every window collect of a window besides its controls' texts: the texts
// a distribution plot or the decision risk plot draws (the printed report and the data summary
// are in PrintedTexts.h, the window's views in EveryWindowFixture.h).
#pragma once

#include "EveryWindowFixture.h"
#include "OpenedWindows.h"
#include "PrintedTexts.h"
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

// A distribution plot window drawn again, on a recording surface of its picture's size.
inline std::unique_ptr<RecordingSurface> DrawnAgain(DistributionPlotFrame* plot) {
    auto surface = std::make_unique<RecordingSurface>(static_cast<float>(plot->pic_Plot->width()),
                                                      static_cast<float>(plot->pic_Plot->height()));
    plot->SetDrawingSurface(surface.get());
    plot->Form_Resize();
    RunQueuedEvents();
    plot->SetDrawingSurface(nullptr);
    return surface;
}

// The texts a distribution plot window draws, drawn again on a recording surface.
inline std::vector<ShownText> DrawnTexts(QWidget* w) {
    std::vector<ShownText> out;
    if (auto* plot = qobject_cast<DistributionPlotFrame*>(w)) {
        const std::unique_ptr<RecordingSurface> drawn = DrawnAgain(plot);
        for (const SurfaceText& t : drawn->texts) {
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

} // namespace vx::test
