// The calibration/test interval at which a reliability model falls to a target end-of-period
// reliability.
#include "engine/MathLibrary.h"
#include "engine/Reliability.h"
#include "engine/ReliabilityArithmetic.h"
#include "engine/UiService.h"
#include "frame/plain/NumberFormat.h"
#include "frame/plain/NumberText.h"

#include <cmath>

namespace vx {

using namespace reliability;

namespace {

// Without a sign change (Rstar above a) the bracket's step would double until it overflows;
// 100 doublings reach 1e27, far beyond the root of any Rstar below a.
constexpr int kMaxGammaDoublings = 100;

const char* const kIllConditionedTitle = "Ill-Conditioned Reliability Function";
const char* const kNoInterval = "An interval cannot be found for the value entered.";

void ReportIllConditioned() {
    MsgBox("Reliability function parameters are absent or ill-defined.", msg::Information,
           kIllConditionedTitle);
    MsgBox(kNoInterval, msg::Information, kIllConditionedTitle);
}

// u as it reads back after being shown with four decimals.
double RoundToFourDecimals(double u) {
    // Formatting and parsing share one set of separators, so the grouping commas of a large u are
    // read back correctly. A u below 0.00005 becomes 0.
    return ParseNumber(FormatNumber(u, "#,##0.0000", kPointSeparators), kPointSeparators);
}

// For a > 0 this rises steadily from Rstar - a at v = 0 towards Rstar, since the derivative of the
// bracketed product is -e^(-v) v^3/6. It is negative while the model is still above the target,
// and the bisection relies on that sign.
double GammaShortfall(double v, double a, double Rstar) {
    return Rstar - a * (std::exp(-v) * (1.0 + v + v * v / 2.0 + v * v * v / 6.0));
}

} // namespace

void SolveGammaInterval(double& u, double a, double Rstar, bool& fail) {
    fail = false;
    double step = 0.001;
    // A target equal to a would make fLo 0, and the product tested below could then never turn
    // negative.
    if (std::fabs(a - Rstar) < 1e-10) {
        u = 0;
        return;
    }
    double lo = 0;
    const double fLo = Rstar - a;
    double hi = 0.001;
    double fHi = GammaShortfall(hi, a, Rstar);
    int doublings = 0;
    // The upper end doubles each time (0.001, 0.002, 0.004, 0.008) while lo stays at 0, so fLo
    // remains valid.
    while (fHi * fLo >= 0) {
        if (++doublings > kMaxGammaDoublings) {
            // The model never falls to the target: it starts below it.
            fail = true;
            u = 0;
            return;
        }
        hi += step;
        fHi = GammaShortfall(hi, a, Rstar);
        step *= 2.0;
    }
    double d = std::fabs(hi - lo);
    u = lo;
    double f = GammaShortfall(u, a, Rstar);
    // Only lo and the width d are kept; the upper end is implied as lo + d. A negative shortfall
    // means the root lies above u, so lo moves up; otherwise halving d alone discards the upper
    // half.
    while (std::fabs(f) >= 1e-9) {
        d /= 2.0;
        if (d == 0) {
            fail = true;
            break;
        }
        u = lo + d;
        f = GammaShortfall(u, a, Rstar);
        if (f < 0) {
            lo = u;
        }
    }
    u = RoundToFourDecimals(u);
}

void SolveIntervalFromEOP(const std::string& model, double& T, double a, double b, double c,
                          double Rstar) {
    if (a == 0 && b == 0 && c == 0) {
        return;
    }
    if (Rstar <= 0) {
        MsgBox("EOP Reliability must be greater than zero.", msg::Information, "Illegal EOP");
        return;
    }
    // At the starting reliability the answer is 0 directly. Computed instead, a rounding error
    // could make the Weibull logarithm negative and its fractional power a fault, and a Mortality
    // Drift with h < 0 would give its second crossing, -2h.
    const bool atStart = std::fabs(a - Rstar) < 1e-12;
    switch (ReliabilityModelNumber(model)) {
    case 1:
        if (a == 0 || b == 0) {
            ReportIllConditioned();
        } else {
            T = atStart ? 0.0 : Div(Log(Div(a, Rstar)), b);
        }
        break;
    case 2:
        if (Rstar == 0 || b == 0 || a == 0) {
            ReportIllConditioned();
        } else {
            // With a = 0.25, b = 1 and Rstar = 0.8 this gives (1.25 - 1) * 1 / 0.25 = 1.
            T = Div((Pow(Div(1.0, Rstar), Div(1.0, b)) - 1.0) * b, a);
        }
        break;
    case 3:
        if (Rstar == 0 || b == 0 || a == 0 || c == 0) {
            ReportIllConditioned();
        } else {
            T = atStart ? 0.0 : Div(Pow(Log(Div(a, Rstar)), Div(1.0, c)), b);
        }
        break;
    case 4:
        if (b == 0) {
            ReportIllConditioned();
        } else {
            double u = 0;
            bool fail = false;
            SolveGammaInterval(u, a, Rstar, fail);
            if (fail) {
                MsgBox("Cal /Test interval solution is suspect.", msg::Critical,
                       "Dubious Cal /Test Interval");
            }
            // The rounding applies to u, so T moves in steps of 0.0001 / b: with b = 0.01, steps
            // of 0.01.
            T = Div(u, b);
        }
        break;
    case 5:
        if (Rstar == 0 || a == 0 || c == 0) {
            ReportIllConditioned();
        } else {
            const double h = Div(b, 2.0 * c);
            // Solves c T^2 + b T = ln(a / Rstar) by completing the square. With b = 0.1, c = 0.01
            // and a logarithm of 0.11, h is 5 and T = -5 + sqrt(11 + 25) = 1.
            T = atStart ? 0.0 : Fin(-h + Sqrt(std::fabs(Fin(Div(Log(Div(a, Rstar)), c) + h * h))));
        }
        break;
    case 6:
        if (a == 0 || !(Rstar > 0 && Rstar < 1)) {
            ReportIllConditioned();
        } else {
            T = Fin(Div(Log(Div(1.0, Rstar) - 1.0), a) + b);
        }
        break;
    case 7: {
        if (a == 0 && b == 0) {
            ReportIllConditioned();
            break;
        }
        const double p = (Rstar + 1.0) / 2.0;
        // A reliability of 1 needs a variance term of 0, which the walk has at time 0 when a is 0.
        if (p == 1) {
            if (a == 0) {
                T = 0;
            } else {
                ReportIllConditioned();
            }
        } else {
            T = Div(RandomWalkTerm(Rstar) - a, b);
        }
        break;
    }
    case 8: {
        if (b == 0) {
            ReportIllConditioned();
            break;
        }
        const double p = (Rstar + 1.0) / 2.0;
        if (p == 1) {
            if (a == 0) {
                T = 0;
            } else {
                ReportIllConditioned();
            }
            break;
        }
        // v stands for e^(-c T). With a = 0, b = 4 and a target term of 2, v is 0.5 and T = ln 2 /
        // c. For positive b and c, v <= 0 means the target term is at or beyond the limit a + b,
        // which the walk approaches but does not reach.
        const double v = 1.0 - Div(RandomWalkTerm(Rstar) - a, b);
        if (v <= 0) {
            MsgBox(kNoInterval, msg::Information, kIllConditionedTitle);
        } else {
            T = Div(-Log(v), c);
        }
        break;
    }
    default:
        break;
    }
}

} // namespace vx
