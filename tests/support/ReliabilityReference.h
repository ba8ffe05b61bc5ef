// An evaluation of the eight reliability models and of their fits that shares nothing with the
// program's: the model formulas in long double, averages by Boost's tanh-sinh quadrature of the
// formula itself (never a closed form or the program's 40-point rule), normal quantiles from
// Boost's erf_inv, and each fit's one coefficient without a closed form found by bisection in
// long double to the last bit. The tests compare the program's figures with these.
#pragma once

#include <boost/math/quadrature/tanh_sinh.hpp>
#include <boost/math/special_functions/erf.hpp>

#include <array>
#include <cmath>
#include <functional>

namespace vx::test {

using Real = long double;

inline Real Phi(Real x) {
    return 0.5L * std::erfc(-x / std::sqrt(2.0L));
}

// R(t) of model number 1..8 by its formula.
inline Real ModelR(int model, Real a, Real b, Real c, Real t) {
    switch (model) {
    case 1:
        return a * std::exp(-b * t);
    case 2: {
        // A base fallen to 0 or below: the parameter is out of tolerance, R = 0.
        const Real base = 1 + a * t / b;
        return base <= 0 ? 0 : std::pow(base, -b);
    }
    case 3:
        return a * std::exp(-std::pow(b * t, c));
    case 4: {
        const Real u = b * t;
        return a * std::exp(-u) * (1 + u + u * u / 2 + u * u * u / 6);
    }
    case 5:
        return a * std::exp(-(b * t + c * t * t));
    case 6:
        return 1 / (1 + std::exp(a * (t - b)));
    case 7:
        return 2 * Phi(std::sqrt(std::fabs(2 / (a + b * t)))) - 1;
    case 8:
        return 2 * Phi(std::sqrt(std::fabs(2 / (a + b * (1 - std::exp(-c * t)))))) - 1;
    default:
        return 0;
    }
}

// (1/T) times the integral of R over [0, T].
inline Real ModelAverage(int model, Real a, Real b, Real c, Real T) {
    static boost::math::quadrature::tanh_sinh<Real> rule;
    const auto R = [&](Real t) { return ModelR(model, a, b, c, t); };
    return rule.integrate(R, Real(0), T, 1e-18L) / T;
}

struct Coefficients {
    Real a = 0, b = 0, c = 0;
};

// The random walk's variance term of an in-tolerance probability P: 2 / z^2 with
// P = 2 Phi(z) - 1, that is z = sqrt(2) erf_inv(P); 0 for P = 1.
inline Real VarianceTerm(Real P) {
    if (P == 1) {
        return 0;
    }
    const Real z = std::sqrt(2.0L) * boost::math::erf_inv(P);
    return 2 / (z * z);
}

// The root of f in [lo, hi] (a sign change), bisected until no long double lies between.
inline Real Bisect(const std::function<Real(Real)>& f, Real lo, Real hi) {
    Real fLo = f(lo);
    for (int i = 0; i < 200; ++i) {
        const Real mid = (lo + hi) / 2;
        if (mid <= lo || mid >= hi) {
            break;
        }
        const Real fMid = f(mid);
        if ((fMid < 0) == (fLo < 0)) {
            lo = mid;
            fLo = fMid;
        } else {
            hi = mid;
        }
    }
    return (lo + hi) / 2;
}

// The coefficients that give BOP = R(0), EOP = R(T) and, for models 2, 3, 5 and 8, AOP (model 2
// fits AOP and EOP with R(0) = 1 by its form). The coefficient without a closed form (model 2 x
// = a T / b, 3 c, 4 u = b T, 5 c, 8 c) is bisected in [lo, hi], the others follow from the
// model's R(0) and R(T) by algebra.
inline Coefficients FitReference(int model, Real B, Real A, Real E, Real T, Real lo = 0,
                                 Real hi = 0) {
    Coefficients k;
    switch (model) {
    case 1:
        k = {B, -std::log(E / B) / T, 0};
        break;
    case 2: {
        const auto make = [&](Real x) {
            const Real b = std::log(1 / E) / std::log1p(x);
            return Coefficients{x * b / T, b, 0};
        };
        const Real x = Bisect(
            [&](Real v) {
                const Coefficients m = make(v);
                return ModelAverage(2, m.a, m.b, 0, T) - A;
            },
            lo, hi);
        k = make(x);
        break;
    }
    case 3: {
        const auto make = [&](Real c) {
            return Coefficients{B, std::pow(std::log(B / E), 1 / c) / T, c};
        };
        const Real c = Bisect(
            [&](Real v) {
                const Coefficients m = make(v);
                return ModelAverage(3, m.a, m.b, m.c, T) - A;
            },
            lo, hi);
        k = make(c);
        break;
    }
    case 4: {
        const Real u = Bisect([&](Real v) { return ModelR(4, B, v, 0, 1) - E; }, lo,
                              hi); // R at t = 1 with b = u
        k = {B, u / T, 0};
        break;
    }
    case 5: {
        const auto make = [&](Real c) { return Coefficients{B, std::log(B / E) / T - c * T, c}; };
        const Real c = Bisect(
            [&](Real v) {
                const Coefficients m = make(v);
                return ModelAverage(5, m.a, m.b, m.c, T) - A;
            },
            lo, hi);
        k = make(c);
        break;
    }
    case 6: {
        const Real a = std::log((1 / E - 1) / (1 / B - 1)) / T;
        k = {a, std::log(B / (1 - B)) / a, 0};
        break;
    }
    case 7: {
        const Real a = VarianceTerm(B);
        k = {a, (VarianceTerm(E) - a) / T, 0};
        break;
    }
    case 8: {
        const Real a = VarianceTerm(B);
        const auto make = [&](Real c) {
            return Coefficients{a, (VarianceTerm(E) - a) / (1 - std::exp(-c * T)), c};
        };
        const Real c = Bisect(
            [&](Real v) {
                const Coefficients m = make(v);
                return ModelAverage(8, m.a, m.b, m.c, T) - A;
            },
            lo, hi);
        k = make(c);
        break;
    }
    default:
        break;
    }
    return k;
}

} // namespace vx::test
