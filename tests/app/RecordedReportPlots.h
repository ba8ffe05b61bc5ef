// The report's plots drawn on recording surfaces, for the sweeps that read what a printed plot
// shows: each plot's surface kept as it is placed on the page.
#pragma once

#include "RecordingSurface.h"

#include "reports/core/ReportPlotSurface.h"

#include <memory>
#include <vector>

namespace vx::test {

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
        plots.push_back(surface_);
        auto picture = std::make_shared<ReportPicture>();
        picture->width = width_;
        picture->height = height_;
        return picture;
    }

    std::vector<RecordingSurface> plots; // each plot as it was placed

private:
    double width_ = kReportPlotWidth;
    double height_ = 6000;
    RecordingSurface surface_{1458, 1250, 300};
};

} // namespace vx::test
