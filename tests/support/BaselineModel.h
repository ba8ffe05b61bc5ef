// The baseline model computed here, independently of the engine: the SU bias Normal with
// standard deviation 1 and the tolerance at +-zSU, the measurement error Normal with standard
// uncertainty u = zSU / (ratio x zMTE), acceptance at the tolerance limits. J (in tolerance and
// accepted) by adaptive Gauss-Kronrod quadrature of the normal densities of Boost.Math, the
// consumer's false accept risk 1 - J / Pacc, the producer's Pacc - J, the false reject risk
// Pin - J, all in % as the program shows them.
#pragma once

#include <boost/math/distributions/normal.hpp>
#include <boost/math/quadrature/gauss_kronrod.hpp>

#include <cmath>

namespace vx::test {

struct BaselineModelRisks {
    double falseAccept = 0; // %
    double falseReject = 0; // %
};

inline BaselineModelRisks BaselineModel(double ratio, double pSU, double pMTE, int convention) {
    const boost::math::normal n;
    const double zSU = boost::math::quantile(n, (1 + pSU) / 2);
    const double zMTE = boost::math::quantile(n, (1 + pMTE) / 2);
    const double u = zSU / (ratio * zMTE);
    const auto accepted = [&](double x) {
        return boost::math::pdf(n, x) *
               (boost::math::cdf(n, (zSU - x) / u) - boost::math::cdf(n, (-zSU - x) / u));
    };
    using Quadrature = boost::math::quadrature::gauss_kronrod<double, 61>;
    const double J = Quadrature::integrate(accepted, -zSU, 0.0, 15, 1e-15) +
                     Quadrature::integrate(accepted, 0.0, zSU, 15, 1e-15);
    const double pacc = 2 * boost::math::cdf(n, zSU / std::sqrt(1 + u * u)) - 1;
    const double pin = 2 * boost::math::cdf(n, zSU) - 1;
    return {100 * (convention == 1 ? pacc - J : 1 - J / pacc), 100 * (pin - J)};
}

} // namespace vx::test
