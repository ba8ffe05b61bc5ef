// The drawing surface of the screen and the report pages: QPainter on a QImage, with the user
// coordinates of Scale mapped onto the image's pixels and texts measured in the image's own
// resolution. A plot window shows its image as a persistent picture; report printing and the
// reliability worksheet's curve draw on such an image too.
//
// Fonts are "Arial" (through the frame's fallback families) at the size and weight set; lines
// are drawn without antialiasing, as wide as the plots ask in pixels of a 96 dpi screen (a
// picture of a higher resolution, such as a report plot, widens them in proportion).
#pragma once

#include "plots/plain/DrawingSurface.h"

#include <QFont>
#include <QImage>
#include <QPointF>
#include <QSize>

namespace vx {

class ImageSurface : public DrawingSurface {
public:
    // A picture of the size given in pixels, cleared to the background colour (0x00BBGGRR), at
    // dotsPerInch for font sizes in points. Until Scale is called the user units are pixels.
    explicit ImageSurface(QSize size = QSize(480, 360), ColorValue background = 0xFFFFFF,
                          double dotsPerInch = 96);

    // The picture as drawn so far.
    const QImage& image() const { return image_; }
    // A new size: the picture is cleared; user coordinates keep their edges, pixel coordinates
    // (ScaleDefault) follow the new size.
    void Resize(QSize size);
    void SetBackColor(ColorValue color);
    ColorValue BackColor() const { return background_; }
    // The pixel position of a point in user coordinates.
    QPointF DevicePoint(float x, float y) const;

    void Scale(float x1, float y1, float x2, float y2) override;
    void ScaleDefault() override;
    float CurrentX() const override { return currentX_; }
    float CurrentY() const override { return currentY_; }
    void SetCurrentX(float x) override { currentX_ = x; }
    void SetCurrentY(float y) override { currentY_ = y; }
    float TextWidth(const std::string& text) override;
    float TextHeight(const std::string& text) override;
    void Print(const std::string& text) override;
    void Line(float x1, float y1, float x2, float y2,
              std::optional<ColorValue> color = std::nullopt) override;
    void Clear() override;
    void SetForeColor(ColorValue color) override { foreColor_ = color; }
    ColorValue ForeColor() const override { return foreColor_; }
    void SetDrawWidth(int pixels) override { drawWidth_ = pixels < 1 ? 1 : pixels; }
    int DrawWidth() const override { return drawWidth_; }
    void SetFontSize(float points) override;
    float FontSize() const override { return fontSize_; }
    void SetFontBold(bool bold) override;
    bool FontBold() const override { return font_.bold(); }

private:
    double UnitsPerPixelX() const;
    double UnitsPerPixelY() const;

    QImage image_;
    ColorValue background_;
    QFont font_;
    float fontSize_ = 8;
    double penScale_ = 1;
    float scaleX1_ = 0;
    float scaleY1_ = 0;
    float scaleX2_;
    float scaleY2_;
    float currentX_ = 0;
    float currentY_ = 0;
    ColorValue foreColor_ = 0;
    int drawWidth_ = 1;
};

} // namespace vx
