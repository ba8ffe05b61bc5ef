// A stand-in for the progress window: keeps what a run shows and how it ends.
#pragma once

#include "engine/ComputeProgress.h"

#include <string>
#include <vector>

namespace vx::test {

// Records what a computation sends to its progress window, so that a test can check the display
// without a real one. Texts and closings are kept in order as histories, while colours, meter and
// switches hold just the latest value. The starting values are markers a test can tell from a real
// update. stepsShown() reads the step count back out of the second message.
class FakeProgress : public ComputeProgress {
public:
    void setText(ProgressLabel label, const std::string& text) override {
        if (label == ProgressLabel::Message1) {
            message1 = text;
            message1History.push_back(text);
        } else {
            message2 = text;
            // A label other than Message1 lands in message2, and just the texts that contain
            // "Iteration" raise the count.
            if (text.find("Iteration") != std::string::npos) {
                ++iterationShows;
            }
        }
    }
    void setTextColor(ProgressLabel label, ColorValue color) override {
        (label == ProgressLabel::Message1 ? color1 : color2) = color;
    }
    void setMeterTitleVisible(bool visible) override { meterTitleVisible = visible; }
    void setMeter(double percent) override { meter = percent; }
    void setCancelEnabled(bool enabled) override { cancelEnabled = enabled; }
    void repaint() override { ++repaints; }
    void close(ProgressEnd how) override { closes.push_back(how); }

    // The step count of the last iteration line ("Iteration  12 = ..."), -1 without one.
    int stepsShown() const {
        const auto at = message2.find("Iteration ");
        if (at == std::string::npos) {
            return -1;
        }
        // "Iteration " is 10 characters long. stoi skips the padding blanks and stops at the first
        // non-digit, so "Iteration  12 = ..." gives 12.
        return std::stoi(message2.substr(at + 10));
    }

    std::string message1;
    std::string message2 = "(untouched)";
    std::vector<std::string> message1History;
    ColorValue color1 = -1;
    ColorValue color2 = -1;
    bool meterTitleVisible = true;
    double meter = -1;
    bool cancelEnabled = true;
    int repaints = 0;
    int iterationShows = 0;
    std::vector<ProgressEnd> closes;
};

} // namespace vx::test
