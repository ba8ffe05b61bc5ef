/*
 * Turns the distribution settings in the analysis state into sampled curves and marks on a
 * normalised axis, where 0 and 1 are the ends of the plot range. The range setters write the x
 * limits into the state and the fill functions read them back from there. FillSUCurve spaces its
 * points by the shape of the distribution and takes the peak at the mode, while the MTE and
 * process error curves share FillNormalOrTCurve, which samples evenly and searches for the peak.
 * Curve rows and marks count from 1.
 */
#include "engine/DensityCurves.h"

#include "engine/ArithmeticFault.h"
#include "engine/MathLibrary.h"
#include "frame/plain/FigureDecimals.h"
#include "frame/plain/NumberFormat.h"
#include "frame/plain/NumberText.h"

#include <cmath>

namespace vx {

namespace {

// The two constants belong together: 101 points make 100 steps of 0.01, which just cover 0 to 1.
constexpr int kCurvePoints = 101;
constexpr double kStep = 0.01;

// A plot span that would make the normalised scale meaningless.
void RequireSpan(double span) {
    if (span == 0) {
        throw ArithmeticFault(kDivisionByZeroFault);
    }
    RequireFinite(span);
}

// The subtraction and division run in double and only the quotient is narrowed, so a small span
// around a large origin keeps its digits.
float Normalised(double value, double origin, double span) {
    return static_cast<float>((value - origin) / span);
}

// Slots 1 and 2 hold the ends of the axis, 3 the centre, 4 and 5 the lower and upper limits, so N
// must be at least 6. Nothing is clamped: a limit outside the plot range gives a mark below 0 or
// above 1.
template <std::size_t N>
void SetMarks(std::array<float, N>& marks, double centre, double lower, double upper, double origin,
              double span) {
    marks[1] = 0.0f;
    marks[2] = 1.0f;
    marks[3] = Normalised(centre, origin, span);
    marks[4] = Normalised(lower, origin, span);
    marks[5] = Normalised(upper, origin, span);
}

// A df of 0 stands for infinitely many degrees of freedom, so it falls to the normal curve just as
// 5000 and above do.
bool IsStudentT(double df) {
    return df > 0 && df < 5000;
}

} // namespace

double NormalOrTDensity(const AnalysisState& s, double x, std::string_view name, double c,
                        double sigma, double df) {
    if (name == "Normal") {
        if (sigma <= 0) {
            return 0;
        }
        const double z = x - c;
        return std::exp(-z * z / (2.0 * sigma * sigma)) / (std::sqrt(2.0 * s.Pi) * sigma);
    }
    if (name == "t") {
        // Written as negated comparisons so that a NaN df or sigma also gives 0.
        if (!(df >= 1) || !(sigma > 0)) {
            return 0;
        }
        const double z = (x - c) / sigma;
        // The gamma functions are divided through their logarithms: for df near 5000, Gamma(2500)
        // itself would overflow a double although the ratio is moderate.
        const double ratio = std::exp(Gammln((df + 1.0) / 2.0) - Gammln(df / 2.0));
        return ratio / (std::sqrt(df * s.Pi) * sigma) *
               std::pow(1.0 + z * z / df, -(df + 1.0) / 2.0);
    }
    return 0;
}

double SUDensity(const AnalysisState& s, double u, double origin, double scale) {
    const double x = u * scale + origin;
    const std::string& dist = s.SUDistribution;
    const double p = s.SUPhysLimit;
    const double m = s.SUMode;
    if (dist == "Normal") {
        const double sd = s.SUBiasStdDev;
        return std::exp(-(x - m) * (x - m) / (2.0 * sd * sd)) / (std::sqrt(2.0 * s.Pi) * sd);
    }
    if (dist == "LogNormal") {
        const double u0 = (p - origin) / scale;
        if ((s.SULimitFlagA && u <= u0) || (s.SULimitFlagB && u >= u0)) {
            return 0;
        }
        // w is the distance from the physical limit in units of the mode's distance, so it is 1 at
        // the mode and positive on the mode's side, whichever side of the limit that is.
        const double w = (x - p) / (m - p);
        if (w < 0) {
            return 0;
        }
        const double sigma = s.SULogNormalSigma;
        const double lw = std::log(w);
        // With the mode at w = 1 the mean of log w is sigma^2; expanding the exponent then cancels
        // the usual factor 1 / w and leaves the constant exp(-sigma^2 / 2).
        return std::exp(-lw * lw / (2.0 * sigma * sigma)) * std::exp(-sigma * sigma / 2.0) /
               (std::sqrt(2.0 * s.Pi) * sigma * std::fabs(m - p));
    }
    if (dist == "Exponential") {
        const double u0 = (p - origin) / scale;
        // Strict comparisons, unlike the LogNormal case: at the limit itself t is 0 and the
        // density is at its largest, so that point must keep its value.
        if ((s.SULimitFlagA && u < u0) || (s.SULimitFlagB && u > u0)) {
            return 0;
        }
        // The rate carries the direction: for a distribution that falls away below its limit it
        // must be negative, so that t grows with the distance. The density takes its absolute
        // value.
        const double t = (x - p) * s.SUExpRate;
        if (t > 50) {
            return 0;
        }
        return std::fabs(s.SUExpRate) * std::exp(-t);
    }
    if (dist == "Uniform") {
        const double lower = (s.SULowerLimit - origin) / scale;
        const double upper = (s.SUUpperLimit - origin) / scale;
        if (lower <= u && u <= upper) {
            return 1.0 / (s.SUUpperLimit - s.SULowerLimit);
        }
        return 0;
    }
    return 0;
}

void SetDistributionParameters(AnalysisState& s) {
    s.DistributionParamsPending = false;
    const double f = s.SUPlotRangeFactor;
    const double g = s.MTEPlotRangeFactor;
    const double m = s.SUMode;
    const std::string& dist = s.SUDistribution;

    // New ranges: SU first, then MTE; written only when all are finite.
    double suMin = 0;
    double suMax = 0;
    double mteMin = 0;
    double mteMax = 0;
    if (dist == "Normal") {
        // Both plots are scaled from the SU deviation here, four deviations to each side before
        // zoom. With m = 10, a deviation of 0.5 and f = 1.5, the SU plot runs from 7 to 13.
        const double h = 4.0 * s.SUBiasStdDev;
        suMax = m + f * h;
        suMin = m - f * h;
        mteMax = m + g * h;
        mteMin = m - g * h;
    } else if (dist == "LogNormal") {
        const double p = s.SUPhysLimit;
        // At w = c the exponent log(w)^2 / (2 sigma^2) equals log(1000), so the long tail is cut
        // where the density has dropped to 1/1000 of its peak. A sigma of 0.5 gives c of about
        // 6.4.
        const double c = std::exp(std::sqrt(2.0 * std::log(1000.0)) * s.SULogNormalSigma);
        const double e = std::fabs(m - p) * c;
        double lower = 0;
        double upper = 0;
        if (s.SULimitFlagA) {
            upper = p + e;
            // The side towards the limit ends at p, but never reaches further from the mode than
            // the tail side does.
            const double r = upper - m;
            lower = m - p <= r ? p : m - r;
        } else {
            lower = p - e;
            const double r = m - lower;
            upper = p - m <= r ? p : m + r;
        }
        RequireFinite(lower);
        RequireFinite(upper);
        // Stored without the zoom factors, because FillSUCurve divides its points between the two
        // sides by the unzoomed range.
        s.PlotRangeLower = lower;
        s.PlotRangeUpper = upper;
        suMax = m + f * (upper - m);
        suMin = m - f * (m - lower);
        mteMax = m + g * (upper - m);
        mteMin = m - g * (m - lower);
    } else if (dist == "Exponential") {
        if (s.SUExpRate == 0) {
            throw ArithmeticFault(kDivisionByZeroFault);
        }
        // The density falls to 1/100 of its peak at this distance. It has the sign of the rate:
        // with a rate of -2, m = 10 and f = 1, reach is about -2.3 and the plot runs from 7.7 to
        // 10.
        const double reach = std::log(100.0) / s.SUExpRate;
        const double eSU = reach * f + m;
        const double eMTE = reach * g + m;
        if (s.SULimitFlagA) {
            suMin = m;
            suMax = eSU;
            mteMin = m;
            mteMax = eMTE;
        } else {
            suMax = m;
            suMin = eSU;
            mteMax = m;
            mteMin = eMTE;
        }
    } else if (dist == "Uniform") {
        // A tenth of the width is left free beyond each limit, so that the vertical edges show
        // inside the plot. Limits 9 and 11 with mode 10 and f = 1 give 8.8 to 11.2. The MTE plot
        // uses its own limits here, not the SU spread.
        const double margin = (s.SUUpperLimit - s.SULowerLimit) / 10.0;
        suMin = m - (m - (s.SULowerLimit - margin)) * f;
        suMax = m + ((s.SUUpperLimit + margin) - m) * f;
        const double mteMargin = (s.MTEUpperLimit - s.MTELowerLimit) / 10.0;
        mteMin = m - (m - (s.MTELowerLimit - mteMargin)) * g;
        mteMax = m + ((s.MTEUpperLimit + mteMargin) - m) * g;
    } else {
        // An unknown distribution keeps the ranges from before, though the pending flag is already
        // cleared.
        return;
    }
    s.SUPlotXMin = RequireFinite(suMin);
    s.SUPlotXMax = RequireFinite(suMax);
    if (s.MTEPlotUseSUTols) {
        s.MTEPlotXMin = RequireFinite(mteMin);
        s.MTEPlotXMax = RequireFinite(mteMax);
    }
}

namespace {

void FillSUCurve(AnalysisState& s) {
    int n = kCurvePoints;
    const double xmin = s.SUPlotXMin;
    const double span = s.SUPlotXMax - xmin;
    RequireSpan(span);
    RequireSpan(s.SUPlotRangeFactor);
    const double unzoomed = span / s.SUPlotRangeFactor;
    double dL = kStep;
    double dR = kStep;
    const double m = s.SUMode;
    const std::string& dist = s.SUDistribution;
    auto& curve = s.SUCurve;
    auto density = [&](double u) { return SUDensity(s, u, xmin, span); };

    SetMarks(s.SUCurveMarks, m, s.SULowerLimit, s.SUUpperLimit, xmin, span);

    // On every path that reaches the sampling loops nL + nR + 1 equals n: the left points, the
    // mode and the right points.
    int nL = (n - 1) / 2;
    int nR = (n - 1) / 2;
    if (dist == "LogNormal") {
        RequireSpan(unzoomed);
        if (s.SULimitFlagA) {
            // Points are shared out by the mode's place in the unzoomed range. For a range of 8 to
            // 18 with the mode at 10, the left side gets 20 + 1 = 21 points and the right side 79.
            nL = static_cast<int>(std::floor((m - s.PlotRangeLower) * (n - 1) / unzoomed)) + 1;
            // The clamp keeps both counts from going negative, so the rows written stay within the
            // n planned.
            nL = iMax(0, iMin(nL, n - 1));
            nR = n - nL - 1;
        } else {
            nR = static_cast<int>(std::floor((s.PlotRangeUpper - m) * (n - 1) / unzoomed)) + 1;
            nR = iMax(0, iMin(nR, n - 1));
            nL = n - nR - 1;
        }
        // Each side gets its own step, so that the left points lead up to the mode and the last
        // right point falls on u = 1. A side without points keeps the default step, which also
        // avoids a division by zero.
        if (nL > 0) {
            dL = std::fabs(m - xmin) / span / nL;
        }
        if (nR > 0) {
            dR = std::fabs(s.SUPlotXMax - m) / span / nR;
        }
    } else if (dist == "Exponential") {
        nL = s.SULimitFlagA ? 0 : n - 1;
        nR = s.SULimitFlagA ? n - 1 : 0;
    } else if (dist == "Uniform") {
        const double uL = (s.SULowerLimit - xmin) / span;
        const double uU = (s.SUUpperLimit - xmin) / span;
        // uL comes from the same expression as the lower bound inside SUDensity, so the point
        // counts as inside and d is the height of the plateau.
        const float d = static_cast<float>(density(uL));
        // Row 0 is a filler that lets the index match the curve's rows from 1. The other six trace
        // the base line, the rising edge, the plateau, the falling edge and the base line again.
        const float outline[7][2] = {{0, 0},
                                     {0, 0},
                                     {static_cast<float>(uL), 0},
                                     {static_cast<float>(uL), d},
                                     {static_cast<float>(uU), d},
                                     {static_cast<float>(uU), 0},
                                     {1, 0}};
        for (int i = 1; i <= 6; ++i) {
            curve[i][1] = outline[i][0];
            curve[i][2] = outline[i][1];
        }
        s.SUCurvePoints = 6;
        s.SUCurvePeak = d;
        return;
    }

    const bool exponential = dist == "Exponential";
    double u = 0;
    for (int i = 1; i <= nL; ++i) {
        curve[i][1] = static_cast<float>(u);
        curve[i][2] = static_cast<float>(density(u));
        u += dL;
    }
    // Computed afresh instead of carried on from the loop, so that rounding in the added steps
    // cannot shift the peak away from the mode.
    u = (m - xmin) / span;
    int i = nL + 1;
    curve[i][1] = static_cast<float>(u);
    if (exponential && s.SULimitFlagA) { // a vertical edge at the mode
        // The edge takes an extra row, 102 in all: the same u comes first with density 0 and then
        // with the peak, which draws a vertical line.
        ++n;
        curve[i][2] = 0.0f;
        ++i;
        curve[i][1] = static_cast<float>(u);
    }
    const double peak = density(u);
    curve[i][2] = static_cast<float>(peak);
    s.SUCurvePeak = static_cast<float>(peak);
    if (exponential && s.SULimitFlagB) {
        // The mirror image of the lower-limit case: the peak comes first, then the drop to 0 at
        // the same u, as the last row.
        ++n;
        ++i;
        curve[i][1] = static_cast<float>(u);
        curve[i][2] = 0.0f;
    }
    if (nR > 0) {
        for (++i; i <= n; ++i) {
            u += dR;
            curve[i][1] = static_cast<float>(u);
            curve[i][2] = static_cast<float>(density(u));
        }
    }
    s.SUCurvePoints = n;
}

// Samples the normal density, or the Student t density for 0 < df < 5000, with centre c and
// scale sigma at the kCurvePoints normalised abscissas of [xmin, xmin + span] into rows 1.. of
// curve; returns the largest density (-1 when none is above it).
float FillNormalOrTCurve(const AnalysisState& s, decltype(AnalysisState::MTECurve)& curve,
                         double xmin, double span, double c, double sigma, double df) {
    const std::string_view name = IsStudentT(df) ? "t" : "Normal";
    float peak = -1.0f;
    double u = 0;
    for (int i = 1; i <= kCurvePoints; ++i) {
        const float d =
            static_cast<float>(NormalOrTDensity(s, span * u + xmin, name, c, sigma, df));
        curve[i][1] = static_cast<float>(u);
        curve[i][2] = d;
        if (d > peak) {
            peak = d;
        }
        u += kStep;
    }
    return peak;
}

void FillMTECurve(AnalysisState& s) {
    // The MTE curve is centred on the SU mode with the SU limits only when that is asked for and
    // at least one SU offset is non-zero; otherwise its own nominal and limits apply.
    const bool onSU = s.MTEPlotUseSUTols && (s.SUUpperOffset != 0 || s.SULowerOffset != 0);
    const double c = onSU ? s.SUMode : s.MTENominal;
    const double lower = onSU ? s.SULowerLimit : s.MTELowerLimit;
    const double upper = onSU ? s.SUUpperLimit : s.MTEUpperLimit;
    const double xmin = s.MTEPlotXMin;
    const double span = s.MTEPlotXMax - xmin;
    RequireSpan(span);

    SetMarks(s.MTECurveMarks, c, lower, upper, xmin, span);
    s.MTECurvePeak = FillNormalOrTCurve(s, s.MTECurve, xmin, span, c, s.MTEPlotStdDev, s.MTEPlotDf);
}

} // namespace

void FillDensityCurve(AnalysisState& s) {
    // This count stands when only the MTE curve is drawn; FillSUCurve replaces it with its own, 6
    // for a Uniform outline.
    s.SUCurvePoints = kCurvePoints;
    if (s.AnalysisScope != "MTE") {
        FillSUCurve(s);
        if (s.AnalysisScope == "SU") {
            return;
        }
    }
    FillMTECurve(s);
}

void SetErrorPlotRange(AnalysisState& s, double sigma) {
    const double mean = s.SampleMean[1];
    const std::string& reference = s.ErrorPlotReference;
    double h = 0;
    if (reference == "SU") {
        h = 4.0 * s.SUBiasStdDev;
    } else if (reference == "MTE") {
        h = 4.0 * s.TestUncertainty;
    } else if (reference == "Error") {
        h = 4.0 * sigma;
    }
    // A zero scale is replaced by 1 in the state itself, so the ErrorPlotScale copied from it
    // below is never 0.
    if (s.MTEOffsetScale == 0) {
        s.MTEOffsetScale = 1;
    }
    if (s.SUOffsetScale == 0) {
        s.SUOffsetScale = 1;
    }
    s.ErrorPlotNominalUnits = s.ModeUnits;

    double extent = 0;
    if (reference == "Error") {
        // The reference lines sit at two standard deviations as the plot displays them: a
        // derived figure, with four significant digits at least (decimals::Derived).
        const double shown = RoundedToDecimals(sigma, decimals::Derived(sigma, 3));
        s.ErrorPlotUpperRef = mean + 2.0 * shown;
        s.ErrorPlotLowerRef = mean - 2.0 * shown;
        s.ErrorPlotUnits = s.MTEOffsetUnits;
        s.ErrorPlotScale = s.MTEOffsetScale;
        extent = h;
    } else if (reference == "SU") {
        s.ErrorPlotUnits = s.SUOffsetUnits;
        s.ErrorPlotScale = s.SUOffsetScale;
        // The reference on an untoleranced side lies at twice the extent, outside the range
        // drawn at 100 % zoom.
        if (s.ToleranceTwoSided) {
            s.ErrorPlotUpperRef = mean + s.SUUpperOffset;
            s.ErrorPlotLowerRef = mean - s.SULowerOffset;
            // The larger offset decides, so both lines fall inside a plot that is symmetric about
            // the mean. Offsets of 5 above and 3 below a mean of 100 give an extent of 6: the
            // range is 94 to 106 at factor 1, with lines at 105 and 97.
            extent = dMax(1.2 * s.SUUpperOffset, 1.2 * s.SULowerOffset);
        } else if (s.ToleranceSingleUpper) {
            extent = 1.2 * s.SUUpperOffset;
            s.ErrorPlotUpperRef = mean + s.SUUpperOffset;
            s.ErrorPlotLowerRef = mean - 2.0 * extent;
        } else if (s.ToleranceSingleLower) {
            extent = 1.2 * s.SULowerOffset;
            s.ErrorPlotUpperRef = mean + 2.0 * extent;
            s.ErrorPlotLowerRef = mean - s.SULowerOffset;
        }
    } else {
        s.ErrorPlotUnits = s.MTEOffsetUnits;
        s.ErrorPlotScale = s.MTEOffsetScale;
        s.ErrorPlotUpperRef = mean + s.MTETotalErrorLimit;
        s.ErrorPlotLowerRef = mean - s.MTETotalErrorLimit;
        // Any reference other than "Error" and "SU" lands here. For a name that is not "MTE" h is
        // still 0, so the error limit alone sets the extent.
        extent = dMax(h, 1.5 * s.MTETotalErrorLimit);
    }
    const double f = s.ErrorPlotRangeFactor;
    s.ErrorPlotXMax = mean + f * extent;
    s.ErrorPlotXMin = mean - f * extent;
    s.ErrorPlotXSpan = 2.0 * f * extent;
}

void FillErrorCurve(AnalysisState& s, double sigma) {
    // The bias contribution enters only the total degrees of freedom, so the choice follows
    // whether the MTE bias is included. The caller's sigma is used as given.
    const double df = s.IncludeMTEBias != 0 ? s.TotalEffectiveDf : s.ProcessEffectiveDf;
    const double mean = s.SampleMean[1];
    const double xmin = s.ErrorPlotXMin;
    const double span = s.ErrorPlotXSpan;
    RequireSpan(span);

    SetMarks(s.ErrorCurveMarks, mean, s.ErrorPlotLowerRef, s.ErrorPlotUpperRef, xmin, span);
    s.ErrorCurvePeak = FillNormalOrTCurve(s, s.ErrorCurve, xmin, span, mean, sigma, df);
}

} // namespace vx
