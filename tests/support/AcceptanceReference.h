// The observed % in-tolerance in closed form, computed with Boost independently of the engine,
// for the tests of the % in-tolerance worksheet and of the files that repeat it.
#pragma once

#include <boost/math/distributions/normal.hpp>

#include <cmath>

namespace vx::test {

// A Normal SU centred on the mode with tolerance +-T, accepted within +-m T (m = 1: at the
// tolerance limits) by a measurement of uncertainty u: under either convention the observed
// fraction, (p - FR) / (1 - FA) or FA + p - FR, is the probability of acceptance,
// o = 2 Phi(m T / sqrt(sd^2 + u^2)) - 1 with sd = T / z((1 + p) / 2). The observed fraction at
// a true fraction given by its distance q = 1 - p from 1, and the inverse (m = 1) in closed
// form, sd^2 = (T / z((1 + o) / 2))^2 - u^2 and q = 2 Phi(-T / sd); no true fraction when
// o >= 2 Phi(T / u) - 1.
struct AcceptanceReference {
    double T, u;
    double m = 1;
    boost::math::normal n{};

    double observedAt(double q) const {
        const double sd = T / boost::math::quantile(boost::math::complement(n, q / 2));
        return 1 - 2 * boost::math::cdf(boost::math::complement(n, m * T / std::hypot(sd, u)));
    }
    // The observed % of a true %.
    double observedPct(double truePct) const { return 100 * observedAt(1 - truePct / 100); }
    // 1 - p for the observed fraction o; negative when no true fraction gives o.
    double trueGap(double o) const {
        const double a = T / boost::math::quantile(n, (1 + o) / 2);
        if (a <= u) {
            return -1;
        }
        return 2 * boost::math::cdf(boost::math::complement(n, T / std::sqrt(a * a - u * u)));
    }
};

} // namespace vx::test
