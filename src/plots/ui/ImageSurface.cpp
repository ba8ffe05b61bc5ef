/*
 * Draws text and lines given in user coordinates into a QImage and measures text in the same
 * units. Scale only stores the four edges; they are turned into pixels at the moment of use, so a
 * new scale affects later drawing and leaves existing pixels alone. Print and Line both move the
 * shared current point on.
 */
#include "plots/ui/ImageSurface.h"

#include "frame/ui/QtUiService.h"
#include "frame/ui/ScreenScaling.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>

#include <cmath>
#include <utility>

namespace vx {

namespace {

constexpr double kMetresPerInch = 0.0254;

QString Utf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

// An empty size is raised to 1 by 1, since width and height are divisors later. scaleX2_ and
// scaleY2_ read image_, so image_ must stay declared before them. The pen factor is 3.125 at 300
// dpi but stays 1 at 72.
ImageSurface::ImageSurface(QSize size, ColorValue background, double dotsPerInch)
    : image_(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32), background_(background),
      penScale_(dotsPerInch > 96 ? dotsPerInch / 96 : 1),
      scaleX2_(static_cast<float>(image_.width())), scaleY2_(static_cast<float>(image_.height())) {
    const int dotsPerMetre = static_cast<int>(std::lround(dotsPerInch / kMetresPerInch));
    image_.setDotsPerMeterX(dotsPerMetre);
    image_.setDotsPerMeterY(dotsPerMetre);
    font_.setFamily(ArialFontFamily());
    font_.setPointSizeF(fontSize_);
    image_.fill(toQColor(background_));
}

void ImageSurface::Resize(QSize size) {
    QImage resized(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    resized.setDotsPerMeterX(image_.dotsPerMeterX());
    resized.setDotsPerMeterY(image_.dotsPerMeterY());
    // Must be worked out before image_ is replaced: pixel units are recognised by edges equal to
    // the old size.
    const bool pixels = scaleX1_ == 0 && scaleY1_ == 0 &&
                        scaleX2_ == static_cast<float>(image_.width()) &&
                        scaleY2_ == static_cast<float>(image_.height());
    image_ = std::move(resized); // not shared: the fill writes in place
    image_.fill(toQColor(background_));
    if (pixels) {
        ScaleDefault();
    }
}

void ImageSurface::SetBackColor(ColorValue color) {
    background_ = color;
}

double ImageSurface::UnitsPerPixelX() const {
    return (static_cast<double>(scaleX2_) - scaleX1_) / image_.width();
}

// Negative when y2 is less than y1: Scale(0, 10, 100, 0) on 360 rows gives -10/360, so y = 10
// lands on row 0 and y = 0 on row 360. Equal edges give 0, by which DevicePoint divides, so they
// must differ.
double ImageSurface::UnitsPerPixelY() const {
    return (static_cast<double>(scaleY2_) - scaleY1_) / image_.height();
}

QPointF ImageSurface::DevicePoint(float x, float y) const {
    return {(x - static_cast<double>(scaleX1_)) / UnitsPerPixelX(),
            (y - static_cast<double>(scaleY1_)) / UnitsPerPixelY()};
}

void ImageSurface::Scale(float x1, float y1, float x2, float y2) {
    scaleX1_ = x1;
    scaleY1_ = y1;
    scaleX2_ = x2;
    scaleY2_ = y2;
}

void ImageSurface::ScaleDefault() {
    Scale(0, 0, static_cast<float>(image_.width()), static_cast<float>(image_.height()));
}

float ImageSurface::TextWidth(const std::string& text) {
    const QFontMetricsF metrics(font_, &image_);
    return static_cast<float>(std::fabs(metrics.horizontalAdvance(Utf8(text)) * UnitsPerPixelX()));
}

// One line's height whatever the text. Unlike TextWidth it keeps the sign, so it is negative when
// y grows upwards.
float ImageSurface::TextHeight(const std::string& /*text*/) {
    const QFontMetricsF metrics(font_, &image_);
    return static_cast<float>(metrics.height() * UnitsPerPixelY());
}

void ImageSurface::Print(const std::string& text) {
    const QString shown = Utf8(text);
    const QPointF topLeft = DevicePoint(currentX_, currentY_);
    QPainter painter(&image_);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setFont(font_);
    painter.setPen(toQColor(foreColor_));
    const QFontMetricsF metrics(font_, &image_);
    // drawText takes the baseline, while the current point is the text's top left corner, hence
    // the ascent.
    painter.drawText(QPointF(topLeft.x(), topLeft.y() + metrics.ascent()), shown);
    currentX_ += TextWidth(text);
}

void ImageSurface::Line(float x1, float y1, float x2, float y2, std::optional<ColorValue> color) {
    QPainter painter(&image_);
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(toQColor(color.value_or(foreColor_)));
    pen.setWidthF(drawWidth_ * penScale_);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    painter.drawLine(DevicePoint(x1, y1), DevicePoint(x2, y2));
    currentX_ = x2;
    currentY_ = y2;
}

void ImageSurface::Clear() {
    image_.fill(toQColor(background_));
    currentX_ = 0;
    currentY_ = 0;
}

void ImageSurface::SetFontSize(float points) {
    fontSize_ = points;
    // Qt refuses point sizes of 0 or less, so the font gets 1 while FontSize still returns the
    // size asked for.
    font_.setPointSizeF(points > 0 ? points : 1);
}

void ImageSurface::SetFontBold(bool bold) {
    font_.setBold(bold);
}

} // namespace vx
