/*
 * Draws a report plot into an image sized in twips, 1440 to the inch, and hands it over as PNG
 * bytes. The size in twips is kept beside the image because the pixel size is rounded and depends
 * on the resolution.
 */
#include "reports/ui/ReportPlotImage.h"

#include <QBuffer>

#include <cmath>

namespace vx {

namespace {

constexpr double kTwipsPerInch = 1440;
constexpr double kFirstHeight = 6000;

} // namespace

// image_ is sized through PixelSize, which reads dotsPerInch_, so dotsPerInch_ must stay declared
// before image_.
ReportPlotImage::ReportPlotImage(double dotsPerInch)
    : dotsPerInch_(dotsPerInch), width_(kReportPlotWidth), height_(kFirstHeight),
      image_(PixelSize(kReportPlotWidth, kFirstHeight), 0xFFFFFF, dotsPerInch) {}

QSize ReportPlotImage::PixelSize(double widthTwips, double heightTwips) const {
    const double perTwip = dotsPerInch_ / kTwipsPerInch;
    // At 300 dots per inch, 6000 twips become 6000 * 300 / 1440 = 1250 pixels.
    return {static_cast<int>(std::lround(widthTwips * perTwip)),
            static_cast<int>(std::lround(heightTwips * perTwip))};
}

void ReportPlotImage::SetSize(double widthTwips, double heightTwips) {
    width_ = widthTwips;
    height_ = heightTwips;
    image_.Resize(PixelSize(widthTwips, heightTwips));
}

std::shared_ptr<const ReportPicture> ReportPlotImage::Picture() {
    auto picture = std::make_shared<ReportPicture>();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image_.image().save(&buffer, "PNG", 80);
    picture->png.assign(png.constData(), static_cast<std::size_t>(png.size()));
    picture->width = width_;
    picture->height = height_;
    return picture;
}

} // namespace vx
