// Analysis states for the risk tests, filled by hand from closed forms, and an independent
// reference for the three probabilities behind the risks: J (in tolerance and accepted), Pacc
// (accepted) and Pin (in tolerance).
//
// The reference works in parameter units: it writes the SU value v as a function of a
// variable y with a known density, decides "in tolerance" by comparing v with the tolerance
// limits and "accepted" with the probability that a Normal measurement of v falls inside the
// acceptance limits, and integrates with a composite 5-point Gauss-Legendre rule whose panels
// are a quarter of the measurement edge wide. It shares no code with the engine's integrals.
#pragma once

#include "engine/AnalysisState.h"
#include "engine/MathLibrary.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace vx::test {

// ------------------------------------------------------------------ states

inline AnalysisState NormalTwoSided(double mode, double offset, double sd, double u) {
    AnalysisState s;
    s.SUDistribution = "Normal";
    s.SUDistributionCase = 6;
    s.ToleranceTwoSided = true;
    s.SUMode = mode;
    s.SUBiasStdDev = sd;
    s.SUUpperOffset = s.SULowerOffset = offset;
    s.SUUpperLimit = mode + offset;
    s.SULowerLimit = mode - offset;
    s.TestUncertainty = u;
    return s;
}

inline AnalysisState NormalSingle(bool upper, double mode, double offset, double sd, double u) {
    AnalysisState s = NormalTwoSided(mode, offset, sd, u);
    s.SUDistributionCase = upper ? 5 : 4;
    s.ToleranceTwoSided = false;
    s.ToleranceSingleUpper = upper;
    s.ToleranceSingleLower = !upper;
    return s;
}

// Single-sided LogNormal with the physical limit as origin at p in tolerance (closed forms of
// the SU statistics): code 2 (physical limit on the in-tolerance side) or code 1 (beyond the
// tolerance limit).
inline AnalysisState LogNormalSingle(bool upper, double mode, double limit, double phys, double p,
                                     double u) {
    AnalysisState s;
    s.SUDistribution = "LogNormal";
    s.ToleranceTwoSided = false;
    s.ToleranceSingleUpper = upper;
    s.ToleranceSingleLower = !upper;
    s.SUMode = mode;
    s.SUPhysLimit = phys;
    (upper ? s.SUUpperLimit : s.SULowerLimit) = limit;
    (upper ? s.SUUpperOffset : s.SULowerOffset) = std::fabs(limit - mode);
    s.SULimitFlagA = limit > phys;
    s.SULimitFlagB = !s.SULimitFlagA;
    const bool code2 = upper == s.SULimitFlagA;
    s.SUDistributionCase = code2 ? 2 : 1;
    const double R = (limit - phys) / (mode - phys);
    double sigma = 0;
    if (code2) {
        const double h = InvNorm(p) / 2;
        sigma = std::sqrt(h * h + std::log(R)) - h;
    } else {
        const double h = InvNorm(1 - p) / 2;
        const double D = h * h + std::log(R);
        sigma = -std::sqrt(D) - h;
        if (sigma < 0) {
            sigma = std::sqrt(D) - h;
        }
    }
    s.SULogNormalSigma = sigma;
    s.SULogNormalW = std::exp(sigma * sigma);
    s.SUBiasStdDev =
        std::fabs(mode - phys) * std::sqrt(std::pow(s.SULogNormalW, 3) * (s.SULogNormalW - 1));
    s.TestUncertainty = u;
    return s;
}

// Two-sided LogNormal with the given origin and shape (code 3).
inline AnalysisState LogNormalTwoSided(double mode, double lower, double upper, double origin,
                                       double sigma, double u) {
    AnalysisState s;
    s.SUDistribution = "LogNormal";
    s.SUDistributionCase = 3;
    s.ToleranceTwoSided = true;
    s.SUMode = mode;
    s.SUPhysLimit = origin;
    s.SUUpperLimit = upper;
    s.SULowerLimit = lower;
    s.SUUpperOffset = upper - mode;
    s.SULowerOffset = mode - lower;
    s.SULimitFlagA = s.SUUpperOffset > s.SULowerOffset;
    s.SULimitFlagB = !s.SULimitFlagA;
    s.SULogNormalSigma = sigma;
    s.SULogNormalW = std::exp(sigma * sigma);
    s.SUBiasStdDev =
        std::fabs(mode - origin) * std::sqrt(std::pow(s.SULogNormalW, 3) * (s.SULogNormalW - 1));
    s.TestUncertainty = u;
    return s;
}

// Single-sided Exponential starting at the mode (= physical limit) at p in tolerance: code 8
// when the limit lies on the side the distribution extends to, code 7 otherwise.
inline AnalysisState ExponentialSingle(bool upper, double mode, double limit, double p, double u) {
    AnalysisState s;
    s.SUDistribution = "Exponential";
    s.ToleranceTwoSided = false;
    s.ToleranceSingleUpper = upper;
    s.ToleranceSingleLower = !upper;
    s.SUMode = mode;
    s.SUPhysLimit = mode;
    (upper ? s.SUUpperLimit : s.SULowerLimit) = limit;
    (upper ? s.SUUpperOffset : s.SULowerOffset) = std::fabs(limit - mode);
    s.SULimitFlagA = limit > mode;
    s.SULimitFlagB = !s.SULimitFlagA;
    const bool code8 = upper == s.SULimitFlagA;
    s.SUDistributionCase = code8 ? 8 : 7;
    s.SUExpRateNorm = code8 ? -std::log(1 - p) : -std::log(p);
    s.SUExpRate = s.SUExpRateNorm / (limit - mode);
    s.SUBiasStdDev = std::fabs(limit - mode) / s.SUExpRateNorm;
    s.TestUncertainty = u;
    return s;
}

inline AnalysisState Uniform(double mode, double offset, double u) {
    AnalysisState s = NormalTwoSided(mode, offset, 2 * offset / std::sqrt(12.0), u);
    s.SUDistribution = "Uniform";
    s.SUDistributionCase = 9;
    return s;
}

// ------------------------------------------------------------------ reference

struct Probabilities {
    double J = 0;
    double Pacc = 0;
    double Pin = 0;
};

inline double Phi(double z) {
    return 0.5 * std::erfc(-z / std::sqrt(2.0));
}

// Composite 5-point Gauss-Legendre rule with n equal panels on [a, b], summed with
// compensation (Neumaier) so that a hundred thousand panels add no rounding of their own.
inline double Composite(const std::function<double(double)>& f, double a, double b, int n) {
    static const double r = std::sqrt(10.0 / 7.0);
    const double x[5] = {0, std::sqrt(5 - 2 * r) / 3, -std::sqrt(5 - 2 * r) / 3,
                         std::sqrt(5 + 2 * r) / 3, -std::sqrt(5 + 2 * r) / 3};
    const double w[5] = {128.0 / 225, (322 + 13 * std::sqrt(70.0)) / 900,
                         (322 + 13 * std::sqrt(70.0)) / 900, (322 - 13 * std::sqrt(70.0)) / 900,
                         (322 - 13 * std::sqrt(70.0)) / 900};
    const double h = (b - a) / n;
    double sum = 0;
    double carry = 0;
    for (int i = 0; i < n; ++i) {
        const double c = a + (i + 0.5) * h;
        double panel = 0;
        for (int k = 0; k < 5; ++k) {
            panel += w[k] * f(c + x[k] * h / 2);
        }
        const double next = sum + panel;
        carry += std::fabs(sum) >= std::fabs(panel) ? (sum - next) + panel : (panel - next) + sum;
        sum = next;
    }
    return (sum + carry) * h / 2;
}

// J, Pacc and Pin of the analysis in s for the acceptance limits [lowerAccept, upperAccept].
inline Probabilities Reference(const AnalysisState& s, double lowerAccept, double upperAccept) {
    const double mode = s.SUMode;
    const double phys = s.SUPhysLimit;
    const double u = s.TestUncertainty;
    const bool two = s.ToleranceTwoSided;
    const bool upper = s.ToleranceSingleUpper;
    const int code = s.SUDistributionCase;

    // The SU value as a function of y, the density of y and y's range.
    std::function<double(double)> value;
    std::function<double(double)> density;
    double y0 = -12;
    double y1 = 12;
    double slope = 0; // smallest |dv/dy| near the acceptance limits, for the panel width
    if (s.SUDistribution == "Normal") {
        value = [&](double y) { return mode + s.SUBiasStdDev * y; };
        density = [](double y) { return std::exp(-y * y / 2) / std::sqrt(2 * std::numbers::pi); };
        slope = s.SUBiasStdDev;
    } else if (s.SUDistribution == "LogNormal") {
        const double sg = s.SULogNormalSigma;
        const double W = std::exp(sg * sg);
        value = [=](double y) { return phys + (mode - phys) * W * std::exp(sg * y); };
        density = [](double y) { return std::exp(-y * y / 2) / std::sqrt(2 * std::numbers::pi); };
        slope = sg * std::min(std::fabs(lowerAccept - phys), std::fabs(upperAccept - phys));
        if (!two) {
            slope = sg * std::fabs((upper ? upperAccept : lowerAccept) - phys);
        }
    } else if (s.SUDistribution == "Exponential") {
        const double offset = upper ? s.SUUpperOffset : s.SULowerOffset;
        const double dir = s.SULimitFlagA ? 1 : -1;
        const double lambda = s.SUExpRateNorm;
        value = [=](double y) { return mode + dir * offset * y; };
        density = [=](double y) { return lambda * std::exp(-lambda * y); };
        y0 = 0;
        y1 = 40 / lambda + 2;
        slope = offset;
    } else {
        value = [=](double y) { return mode + y; };
        density = [&](double) { return 1 / (s.SUUpperOffset + s.SULowerOffset); };
        y0 = -s.SULowerOffset;
        y1 = s.SUUpperOffset;
        slope = 1;
    }

    // The probability that a unit of value v is accepted: the measured value lies within the
    // acceptance limits; where the model bounds the distribution by the physical limit on the
    // in-tolerance side (codes 2 and 8) a measured value beyond that limit is rejected too.
    const auto accepted = [&](double v) {
        if (two || code == 9) {
            return Phi((upperAccept - v) / u) - Phi((lowerAccept - v) / u);
        }
        const double limit = upper ? upperAccept : lowerAccept;
        if (code == 2 || code == 8) {
            const double lo = std::min(phys, limit);
            const double hi = std::max(phys, limit);
            return Phi((hi - v) / u) - Phi((lo - v) / u);
        }
        return upper ? Phi((limit - v) / u) : 1 - Phi((limit - v) / u);
    };
    const auto inTolerance = [&](double v) {
        if (two) {
            return v >= s.SULowerLimit && v <= s.SUUpperLimit;
        }
        return upper ? v <= s.SUUpperLimit : v >= s.SULowerLimit;
    };

    // Panels break at the tolerance limits (where "in tolerance" jumps), found by bisection on
    // the monotone value(y).
    std::vector<double> breaks{y0, y1};
    for (double limit : {s.SULowerLimit, s.SUUpperLimit}) {
        double a = y0, b = y1;
        const bool rising = value(b) > value(a);
        if ((limit - value(a)) * (limit - value(b)) >= 0) {
            continue;
        }
        for (int i = 0; i < 200; ++i) {
            const double m = (a + b) / 2;
            ((value(m) < limit) == rising ? a : b) = m;
        }
        breaks.push_back((a + b) / 2);
    }
    std::sort(breaks.begin(), breaks.end());
    const double h = std::min(0.01, 0.25 * u / slope);

    Probabilities p;
    for (std::size_t i = 0; i + 1 < breaks.size(); ++i) {
        const double a = breaks[i], b = breaks[i + 1];
        const int n = std::max(1, static_cast<int>(std::ceil((b - a) / h)));
        const double acc =
            Composite([&](double y) { return density(y) * accepted(value(y)); }, a, b, n);
        p.Pacc += acc;
        if (inTolerance(value((a + b) / 2))) {
            p.J += acc;
            p.Pin += Composite(density, a, b, n);
        }
    }
    return p;
}

} // namespace vx::test
