/*
 * Stands in for a real drawing surface by storing texts, lines and call names instead of painting.
 * Scale sets the user coordinates that the text measures convert into, and Print and Line move the
 * current position that later drawing can start from. Texts keep the font and colour in force when
 * they were printed.
 */
#include "RecordingSurface.h"

#include <algorithm>
#include <cmath>

namespace vx::test {

void RecordingSurface::Scale(float x1, float y1, float x2, float y2) {
    scaleX1 = x1;
    scaleY1 = y1;
    scaleX2 = x2;
    scaleY2 = y2;
    scales.push_back({x1, y1, x2, y2});
    calls.push_back("Scale");
}

void RecordingSurface::ScaleDefault() {
    Scale(0, 0, widthPixels_, heightPixels_);
    // Scale has just logged itself as "Scale"; renaming that entry keeps one call in the log,
    // while the edges still go into scales.
    calls.back() = "ScaleDefault";
}

float RecordingSurface::pixels(float points, std::size_t characters) const {
    return points * pixelsPerPoint_ * static_cast<float>(characters);
}

float RecordingSurface::TextWidth(const std::string& text) {
    const float span = scaleX2 - scaleX1;
    // The width is positive even when the x axis runs right to left. Ten characters at size 8 on
    // the default 640-pixel surface take 48 pixels, or 0.075 units on a scale from 0 to 1.
    return 0.6f * pixels(fontSize_, text.size()) * (span < 0 ? -span : span) / widthPixels_;
}

float RecordingSurface::TextHeight(const std::string& /*text*/) {
    // The sign follows the y axis: with y growing upwards (scaleY2 below scaleY1) the height is
    // negative, so y + height is still the bottom edge.
    return 1.6f * pixels(fontSize_) * (scaleY2 - scaleY1) / heightPixels_;
}

void RecordingSurface::Print(const std::string& text) {
    texts.push_back({text, currentX_, currentY_, fontSize_, bold_, foreColor_});
    currentX_ += TextWidth(text);
    calls.push_back("Print " + text);
}

void RecordingSurface::Line(float x1, float y1, float x2, float y2,
                            std::optional<ColorValue> color) {
    lines.push_back({x1, y1, x2, y2, color.value_or(foreColor_), drawWidth_});
    currentX_ = x2;
    currentY_ = y2;
    calls.push_back("Line");
}

void RecordingSurface::Clear() {
    texts.clear();
    lines.clear();
    currentX_ = 0;
    currentY_ = 0;
    calls.push_back("Clear");
}

// The pointer goes into texts, so a later Print or Clear can invalidate it.
const SurfaceText* RecordingSurface::findText(const std::string& text) const {
    for (const SurfaceText& t : texts) {
        if (t.text == text) {
            return &t;
        }
    }
    return nullptr;
}

std::vector<SurfaceText> RecordingSurface::textsOutside() const {
    const auto between = [](float v, float a, float b) {
        return v >= std::min(a, b) && v <= std::max(a, b);
    };
    std::vector<SurfaceText> outside;
    for (const SurfaceText& t : texts) {
        const float width =
            0.6f * pixels(t.size, t.text.size()) * std::abs(scaleX2 - scaleX1) / widthPixels_;
        // Each text is measured with its stored size, but against the present scale.
        const float height = 1.6f * pixels(t.size) * (scaleY2 - scaleY1) / heightPixels_;
        if (!between(t.x, scaleX1, scaleX2) || !between(t.x + width, scaleX1, scaleX2) ||
            !between(t.y, scaleY1, scaleY2) || !between(t.y + height, scaleY1, scaleY2)) {
            outside.push_back(t);
        }
    }
    return outside;
}

std::vector<std::string> RecordingSurface::textList() const {
    std::vector<std::string> out;
    for (const SurfaceText& t : texts) {
        out.push_back(t.text);
    }
    return out;
}

} // namespace vx::test
