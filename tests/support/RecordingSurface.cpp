#include "RecordingSurface.h"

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
    calls.back() = "ScaleDefault";
}

float RecordingSurface::TextWidth(const std::string& text) {
    const float pixels = 0.6f * fontSize_ * static_cast<float>(text.size());
    const float span = scaleX2 - scaleX1;
    return pixels * (span < 0 ? -span : span) / widthPixels_;
}

float RecordingSurface::TextHeight(const std::string& /*text*/) {
    return 1.6f * fontSize_ * (scaleY2 - scaleY1) / heightPixels_;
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

const SurfaceText* RecordingSurface::findText(const std::string& text) const {
    for (const SurfaceText& t : texts) {
        if (t.text == text) {
            return &t;
        }
    }
    return nullptr;
}

std::vector<std::string> RecordingSurface::textList() const {
    std::vector<std::string> out;
    for (const SurfaceText& t : texts) {
        out.push_back(t.text);
    }
    return out;
}

} // namespace vx::test
