/*
 * Turns the state of a running ratio search into what the progress window shows:
 * ShowIterationProgress writes the step and the trial ratio, takes the gauge value from
 * PrecisionMeter and repaints.
 */
#include "engine/ComputeProgress.h"

#include "frame/plain/NumberFormat.h"

#include <cmath>
#include <limits>

namespace vx {

double PrecisionMeter(double residual, double tolerance) {
    double q = 0;
    if (tolerance > 0) {
        q = std::floor(residual / tolerance);
    } else if (residual > 0) {
        q = std::numeric_limits<double>::infinity(); // no tolerance: never within it
    }
    // The negated test also catches a NaN quotient, which q < 0 would let through to the integer
    // cast below.
    if (!(q >= 0)) {
        q = 0;
    }
    const double L = std::log10(q + 1);
    if (L >= 5) {
        return 0;
    }
    // The default branch takes L from 0 up to 2: a residual of 9 tolerances gives q = 9, L = 1 and
    // a gauge of 80.
    switch (static_cast<int>(L)) {
    case 4:
        return 40 - 5 * L;
    case 3:
        return 60 - 6.67 * L;
    case 2:
        return 80 - 10 * L;
    default:
        return 100 - 20 * L;
    }
}

void ShowIterationProgress(ComputeProgress& form, const std::string& heading, int steps,
                           double ratio, double residual, double tolerance) {
    const std::string count = (steps >= 0 ? " " : "") + std::to_string(steps);
    form.setText(ProgressLabel::Message2, heading + kCrLf + "Iteration " + count + " = " +
                                              FormatNumber(ratio, "#0.00") + " : 1");
    form.setMeter(PrecisionMeter(residual, tolerance));
    form.repaint();
}

} // namespace vx
