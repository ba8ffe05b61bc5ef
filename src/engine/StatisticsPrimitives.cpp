#include "engine/StatisticsPrimitives.h"

#include "engine/MathLibrary.h"
#include "engine/UiService.h"

#include <boost/math/special_functions/gamma.hpp>

#include <cmath>

namespace vx {

namespace {

// Coverage error of t: P(-t < T < t) - p, written as 1 - I_x(df/2, 1/2) - p.
double CoverageError(double df, double p, double t) {
    const double x = 1.0 / (1.0 + t * t / df);
    return 1.0 - BetaI(df / 2.0, 0.5, x) - p;
}

constexpr double kFactorTolerance = 1e-11;

} // namespace

double StudentTFactor(double df, double p) {
    const double pOneSided = (p + 1.0) / 2.0;
    const double t0 = StudentsT(df, pOneSided);
    if (t0 == 0) {
        return 0;
    }
    const double e0 = CoverageError(df, p, t0);
    if (std::fabs(e0) < kFactorTolerance) {
        return t0;
    }
    // Bracket [t0/2, 2 t0]; walk from the end whose error is negative.
    const double fLow = CoverageError(df, p, t0 / 2.0);
    double r = 0;
    double d = 0;
    if (fLow < 0) {
        r = t0 / 2.0;
        d = 2.0 * t0 - t0 / 2.0;
    } else {
        r = 2.0 * t0;
        d = t0 / 2.0 - 2.0 * t0;
    }
    double t = r;
    for (int i = 0; i < 201; ++i) {
        d /= 2.0;
        t = r + d;
        const double e = CoverageError(df, p, t);
        if (e < 0) {
            r = t;
        }
        if (std::fabs(e) < kFactorTolerance) {
            break;
        }
    }
    return t;
}

double BetaI(double a, double b, double x) {
    if (x < 0 || x > 1) {
        MsgBox("Bad argument in the incomplete beta function (BetaI).", msg::Exclamation,
               "Bad Ju-Ju");
        return 0;
    }
    double bt = 0;
    if (x != 0 && x != 1) {
        bt = std::exp(Gammln(a + b) - Gammln(a) - Gammln(b) + a * std::log(x) +
                      b * std::log(1.0 - x));
    }
    if (x < (a + 1.0) / (a + b + 2.0)) {
        return bt * BetaContinuedFraction(a, b, x) / a;
    }
    return 1.0 - bt * BetaContinuedFraction(b, a, 1.0 - x) / b;
}

double BetaContinuedFraction(double a, double b, double x) {
    const double qab = a + b;
    const double qap = a + 1.0;
    const double qam = a - 1.0;
    double am = 1.0;
    double bm = 1.0;
    double az = 1.0;
    double bz = 1.0 - qab * x / qap;
    for (int m = 1; m <= 1000; ++m) {
        const double em = m;
        const double tem = em + em;
        double d = em * (b - em) * x / ((qam + tem) * (a + tem));
        const double ap = az + d * am;
        const double bp = bz + d * bm;
        d = -(a + em) * (qab + em) * x / ((a + tem) * (qap + tem));
        const double app = ap + d * az;
        const double bpp = bp + d * bz;
        const double aold = az;
        am = ap / bpp;
        bm = bp / bpp;
        az = app / bpp;
        bz = 1.0;
        if (std::fabs(az - aold) < 1e-10 * std::fabs(az)) {
            return az;
        }
    }
    return az;
}

double IncompleteGamma(double a, double x) {
    if (a == 0) {
        MsgBox("Error in Incomplete Gamma Function Argument", msg::Exclamation,
               "Illegal Math Operation");
        return 0;
    }
    // The alternating power series cancels badly once x grows (its largest term is about
    // e^x), and its stop at terms below 1e-12 leaves the sum right to about 1e-13 only, where
    // the reliability coefficients that are solved through it need every digit: for a > 0 the
    // lower incomplete gamma function is evaluated by Boost's stable method (series or
    // continued fraction as appropriate, to the double's precision); the series serves a < 0.
    if (a > 0 && x >= 0) {
        namespace bmp = boost::math::policies;
        using Quiet = bmp::policy<bmp::overflow_error<bmp::ignore_error>,
                                  bmp::domain_error<bmp::ignore_error>,
                                  bmp::evaluation_error<bmp::ignore_error>>;
        return boost::math::tgamma_lower(a, x, Quiet());
    }
    double term = std::pow(x, a) / a;
    double sum = term;
    long k = 0;
    while (std::fabs(term) >= 1e-12) {
        ++k;
        term = term * (-x) * (k + a - 1.0) / ((k + a) * k);
        sum += term;
        if (!std::isfinite(term)) {
            break; // an infinite argument can never meet the tolerance
        }
    }
    return sum;
}

double Log10(double x) {
    if (x <= 0) {
        return 0;
    }
    return std::log(x) / 2.302585092994046;
}

double LogNormalLimitResidual(const AnalysisState& s, double x, double L, double sigma, double m,
                              double scale) {
    double d = s.SUMode - x;
    const double sign = d < 0 ? -1.0 : 1.0;
    const double distanceFloor = m * scale;
    const bool floored = std::fabs(d) < distanceFloor;
    if (floored) {
        d = sign * distanceFloor;
    }
    // r = (L - x) / d; away from the floors its logarithm is taken as log1p((L - mode) / d),
    // which keeps its digits when the origin lies far beyond the limits.
    const double r = (L - x) / d;
    double logRatio = 0;
    if (r < m) {
        logRatio = std::log(m / 100.0);
    } else if (floored) {
        logRatio = std::log(r);
    } else {
        logRatio = std::log1p((L - s.SUMode) / d);
    }
    return logRatio / sigma - sigma - s.SULowerQuantile;
}

} // namespace vx
