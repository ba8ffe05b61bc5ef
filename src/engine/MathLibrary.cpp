#include "engine/MathLibrary.h"

#include <boost/math/distributions/students_t.hpp>
#include <boost/math/special_functions/beta.hpp>
#include <boost/math/special_functions/erf.hpp>

#include <cmath>
#include <limits>

namespace vx {

namespace {

namespace bmp = boost::math::policies;
// Report nothing through exceptions: a value outside a function's range gives inf or NaN,
// which the functions below turn into their documented results.
using QuietPolicy =
    bmp::policy<bmp::domain_error<bmp::ignore_error>, bmp::overflow_error<bmp::ignore_error>,
                bmp::evaluation_error<bmp::ignore_error>, bmp::pole_error<bmp::ignore_error>,
                bmp::underflow_error<bmp::ignore_error>, bmp::denorm_error<bmp::ignore_error>>;

constexpr double kSqrt2 = 1.41421356237309504880;

} // namespace

double Normal(double x) {
    return 0.5 * std::erfc(-x / kSqrt2);
}

double InvNorm(double p) {
    if (std::isnan(p)) {
        return p;
    }
    if (p <= 0) {
        return -std::numeric_limits<double>::infinity();
    }
    if (p >= 1) {
        return std::numeric_limits<double>::infinity();
    }
    return -kSqrt2 * boost::math::erfc_inv(2.0 * p, QuietPolicy());
}

double StudentsT(double df, double p) {
    if (!(df > 0) || !(p > 0 && p < 1)) {
        return 0;
    }
    if (std::isinf(df)) {
        return InvNorm(p);
    }
    const boost::math::students_t_distribution<double, QuietPolicy> t(df);
    const double q = boost::math::quantile(t, p);
    return std::isfinite(q) ? q : 0;
}

double tDistribution(double t, double df) {
    const double a = std::fabs(t);
    if (!(df > 0) || std::isinf(df)) {
        return std::erf(a / kSqrt2);
    }
    if (std::isinf(a)) {
        return 1;
    }
    // P(-t < T < t) = 1 - I_x(df/2, 1/2) with x = df / (df + t^2).
    const double x = df / (df + a * a);
    return 1.0 - boost::math::ibeta(df / 2.0, 0.5, x, QuietPolicy());
}

double Gammln(double x) {
    return std::lgamma(x);
}

} // namespace vx
