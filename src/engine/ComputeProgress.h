// What a computation run shows while it works. The progress window "Computing" implements it
// with its controls: the stage and result text Lbl_Message1, the ratio search text
// Lbl_Message2, the precision gauge Meter with its title Lbl_MeterTitle, and the Cancel button
// Cmd_Cancel. Tests implement it with a recorder. Yielding to the event loop, the pointer and
// messages go through the UI service as everywhere else.
#pragma once

#include "engine/UiService.h"

#include <string>

namespace vx {

// Text colours of the progress window (0x00BBGGRR).
inline constexpr ColorValue kProgressRed = 0x0000FF;
inline constexpr ColorValue kProgressBlack = 0x000000;
inline constexpr ColorValue kProgressDarkRed = 0x000080;

enum class ProgressLabel { Message1, Message2 };
enum class ProgressEnd { Unload, Hide };

class ComputeProgress {
public:
    virtual ~ComputeProgress() = default;

    // Lines of a label are joined by CR LF.
    virtual void setText(ProgressLabel label, const std::string& text) = 0;
    virtual void setTextColor(ProgressLabel label, ColorValue color) = 0;
    virtual void setMeterTitleVisible(bool visible) = 0;
    // The gauge's fill, 0 to 100; a fraction may be rounded by the gauge.
    virtual void setMeter(double percent) = 0;
    virtual void setCancelEnabled(bool enabled) = 0;
    // Paints the window now, so that a change shows before the run goes on.
    virtual void repaint() = 0;
    // Ends the window's modal display: Unload releases the window, Hide keeps it for the
    // caller to unload.
    virtual void close(ProgressEnd how) = 0;
};

// The gauge value of a search that is residual away from its target and stops within
// tolerance: with q the whole part of residual / tolerance and L = log10(q + 1), 100 - 20 L
// below one decade, 80 - 10 L in the second, 60 - 6.67 L in the third, 40 - 5 L in the fourth
// and 0 from the fifth on. A residual within the tolerance gives 100.
double PrecisionMeter(double residual, double tolerance);

// The search's progress: Lbl_Message2 = heading, CR LF, "Iteration ", the step count (a blank
// before a count that is not negative), " = ", the trial ratio with "#0.00" and " : 1"; the
// gauge from PrecisionMeter; a repaint.
void ShowIterationProgress(ComputeProgress& form, const std::string& heading, int steps,
                           double ratio, double residual, double tolerance);

} // namespace vx
