// A drawing surface for tests: records every text (position, font size, bold, colour) and every
// line (ends, colour, width) in user coordinates, and the order of all calls. Texts are
// measured on a fixed pixel model: each character is 0.6 x the font size wide and a line is
// 1.6 x the font size high, in pixels of a 96-dpi picture widthPixels x heightPixels (in
// proportion more pixels at a higher resolution), converted to the user units of the last
// Scale.
#pragma once

#include "plots/plain/DrawingSurface.h"

#include <array>
#include <string>
#include <vector>

namespace vx::test {

struct SurfaceText {
    std::string text;
    float x = 0; // top-left corner
    float y = 0;
    float size = 0;
    bool bold = false;
    ColorValue color = 0;
};

struct SurfaceLine {
    float x1 = 0;
    float y1 = 0;
    float x2 = 0;
    float y2 = 0;
    ColorValue color = 0;
    int width = 1;
};

class RecordingSurface : public DrawingSurface {
public:
    explicit RecordingSurface(float widthPixels = 640, float heightPixels = 480,
                              float dotsPerInch = 96)
        : widthPixels_(widthPixels), heightPixels_(heightPixels),
          pixelsPerPoint_(dotsPerInch / 96) {}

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
    void SetDrawWidth(int pixels) override { drawWidth_ = pixels; }
    int DrawWidth() const override { return drawWidth_; }
    void SetFontSize(float points) override { fontSize_ = points; }
    float FontSize() const override { return fontSize_; }
    void SetFontBold(bool bold) override { bold_ = bold; }
    bool FontBold() const override { return bold_; }

    // What was drawn since the last Clear, and every call in order ("Scale", "ScaleDefault",
    // "Clear", "Line", "Print <text>").
    std::vector<SurfaceText> texts;
    std::vector<SurfaceLine> lines;
    std::vector<std::string> calls;
    std::vector<std::array<float, 4>> scales; // every Scale and ScaleDefault, in order
    float scaleX1 = 0;
    float scaleY1 = 0;
    float scaleX2 = 1;
    float scaleY2 = 1;

    // Helpers for assertions: the first text equal to the given one, or nullptr.
    const SurfaceText* findText(const std::string& text) const;
    std::vector<std::string> textList() const;
    // The texts of which any part, measured in its own font, lies outside the picture (the
    // edges of the last Scale).
    std::vector<SurfaceText> textsOutside() const;

private:
    float pixels(float points, std::size_t characters = 1) const;

    float widthPixels_;
    float heightPixels_;
    float pixelsPerPoint_;
    float currentX_ = 0;
    float currentY_ = 0;
    ColorValue foreColor_ = 0;
    int drawWidth_ = 1;
    float fontSize_ = 8;
    bool bold_ = false;
};

} // namespace vx::test
