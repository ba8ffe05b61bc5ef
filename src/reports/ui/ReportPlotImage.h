// The report plot surface as a picture: the image surface drawn at a print resolution (300
// dots per inch by default), handed to the document as PNG with its size in twips.
#pragma once

#include "plots/ui/ImageSurface.h"
#include "reports/core/ReportPlotSurface.h"

namespace vx {

class ReportPlotImage final : public ReportPlotSurface {
public:
    // A picture kReportPlotWidth x 6000 twips.
    explicit ReportPlotImage(double dotsPerInch = 300);

    void SetSize(double widthTwips, double heightTwips) override;
    double Width() const override { return width_; }
    double Height() const override { return height_; }
    DrawingSurface& Surface() override { return image_; }
    std::shared_ptr<const ReportPicture> Picture() override;

    const QImage& image() const { return image_.image(); }

private:
    QSize PixelSize(double widthTwips, double heightTwips) const;

    double dotsPerInch_;
    double width_;
    double height_;
    ImageSurface image_;
};

} // namespace vx
