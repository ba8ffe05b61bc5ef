// The drawing surface of the hand-drawn plots: a picture with user coordinates, a print
// position, text measurement, text, lines, colours, line width and font. The distribution
// plots, the report pages' plots and the reliability curve are all drawn through it; the
// windows and reports use the image surface (plots/ui/ImageSurface.h), tests a recording one.
//
// Coordinates are user units set by Scale. On every plot surface the top edge's y is larger
// than the bottom edge's, so the vertical axis points up and TextHeight is negative: a positive
// multiple of it moves the print position down the picture, a negative multiple up.
#pragma once

#include "engine/UiService.h"

#include <optional>
#include <string>

namespace vx {

class DrawingSurface {
public:
    virtual ~DrawingSurface() = default;

    // User coordinates: x1 at the left edge, x2 at the right edge, y1 at the top edge, y2 at
    // the bottom edge.
    virtual void Scale(float x1, float y1, float x2, float y2) = 0;
    // Back to the surface's own coordinates (pixels from the top-left corner, y downwards).
    virtual void ScaleDefault() = 0;

    // The print position in user units; lines and prints move it (see below).
    virtual float CurrentX() const = 0;
    virtual float CurrentY() const = 0;
    virtual void SetCurrentX(float x) = 0;
    virtual void SetCurrentY(float y) = 0;

    // Width of the text in horizontal user units (never negative) and height of one line of
    // it in vertical user units, signed like the vertical axis; both in the current font.
    virtual float TextWidth(const std::string& text) = 0;
    virtual float TextHeight(const std::string& text) = 0;

    // Draws the text with its top-left corner at the print position in the current font and
    // ForeColor, and leaves the print position at the end of the text on the same line.
    virtual void Print(const std::string& text) = 0;

    // A straight line from (x1, y1) to (x2, y2) in the colour given, else ForeColor, DrawWidth
    // wide; the print position moves to its end.
    virtual void Line(float x1, float y1, float x2, float y2,
                      std::optional<ColorValue> color = std::nullopt) = 0;
    // The same from the print position.
    void LineTo(float x2, float y2, std::optional<ColorValue> color = std::nullopt) {
        Line(CurrentX(), CurrentY(), x2, y2, color);
    }

    // Clears the picture to its background colour; the print position returns to (0, 0) of
    // the user coordinates.
    virtual void Clear() = 0;

    // Line and text colour (0x00BBGGRR), line width in pixels, font size in points, bold.
    virtual void SetForeColor(ColorValue color) = 0;
    virtual ColorValue ForeColor() const = 0;
    virtual void SetDrawWidth(int pixels) = 0;
    virtual int DrawWidth() const = 0;
    virtual void SetFontSize(float points) = 0;
    virtual float FontSize() const = 0;
    virtual void SetFontBold(bool bold) = 0;
    virtual bool FontBold() const = 0;
};

} // namespace vx
