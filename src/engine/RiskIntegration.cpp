#include "engine/RiskIntegration.h"

#include "engine/GaussLegendre.h"
#include "engine/MathLibrary.h"
#include "engine/UiService.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

namespace vx {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

constexpr double kInf = std::numeric_limits<double>::infinity();

// Acceptance zones reach this many edge widths to either side of an acceptance edge: beyond,
// the edge's normal tail is below Phi(-10) = 7.6e-24.
constexpr double kZoneHalfWidth = 10;
// A LogNormal value below this fraction of the measurement scale counts as the bound itself.
constexpr double kFlatFraction = 1e-17;
// A panel holds at most this many edge widths (the 100-point rule resolves a normal edge in
// such a panel to rounding) ...
constexpr double kPanelEdgeWidths = 30;
// ... and at most this length of the standard normal density,
constexpr double kNormalPanel = 16;
// this many units of 1 / sigma of a LogNormal (m(x) turns by exp(sigma x)),
constexpr double kLogNormalPanelTurn = 6;
// and this many units of 1 / lambda of an Exponential.
constexpr double kExponentialPanel = 16;
// Where the density is below this (relative to its peak), the rest of a zone is one panel and
// an outward walk ends: all the probability beyond is below 1e-30.
constexpr double kNegligibleDensity = 1e-30;
// Below this the Normal model's closed form gives way to panels.
constexpr double kClosedFormSmallest = 1e-5;
// Phi(-kUnderflowWidths) underflows to 0.
constexpr double kUnderflowWidths = 40;
// A zone is never cut into more panels than this.
constexpr int kMaxZonePanels = 64;

enum class Dist { Normal, LogNormal, Exponential, Uniform, Other };

// Below this score the normal probability is under 1.2e-19 (Phi(-9) = 1.13e-19) ...
constexpr double kNegligibleScore = -9;
// ... and above this one at least 2^-6 (Phi(-2) = 0.0228), whose last place is 2^-58 or more.
constexpr double kSubstantialScore = -2;

// Normal(b) - Normal(a), the very double the difference gives, without evaluating a Normal(a)
// that lies below a quarter of the last place of Normal(b): subtracted, it would leave Normal(b)
// as it is. Far in the tail the error function is the dearest to evaluate, and a sharp
// acceptance edge puts most points of an integral there.
double NormalDifference(double b, double a) {
    const double upper = Normal(b);
    if (a < kNegligibleScore && b > kSubstantialScore) {
        return upper;
    }
    return upper - Normal(a);
}

// 1 - Normal(a) likewise: exactly 1 where Normal(a) is below a quarter of the last place
// below 1 (2^-55).
double NormalComplement(double a) {
    return a < kNegligibleScore ? 1.0 : 1.0 - Normal(a);
}

// The LogNormal integrand, the dearest, takes the scores of its acceptance edges divided by
// sqrt(2) (h = t / sqrt(2), one product each) straight to the complementary error function:
// Normal(t) = erfc(-h) / 2. Its differences skip a negligible term as NormalDifference does.
constexpr double kSqrtHalf = 0.70710678118654752440;
double NormalOfHalfScore(double h) {
    return 0.5 * std::erfc(-h);
}
double NormalDifferenceOfHalfScores(double hb, double ha) {
    const double upper = NormalOfHalfScore(hb);
    if (ha < kNegligibleScore * kSqrtHalf && hb > kSubstantialScore * kSqrtHalf) {
        return upper;
    }
    return upper - NormalOfHalfScore(ha);
}
double NormalComplementOfHalfScore(double ha) {
    return ha < kNegligibleScore * kSqrtHalf ? 1.0 : 1.0 - NormalOfHalfScore(ha);
}

// A LogNormal model works in normalised offsets from the mode, g = (v - mode) / (mode - phys)
// (the ratio (v - phys) / (mode - phys) less 1): a tolerance a hair from symmetric has a far
// origin and a small sigma, and its limits and acceptance limits are small offsets that keep
// all their digits where ratios near 1 would keep only those of their distance from 1.
// The offset of the normalised value m(x) = W exp(sigma x), with W = exp(sigma^2):
double LogNormalGrowth(double sigma, double x) {
    return std::expm1(sigma * (sigma + x));
}

// The integration variable of a normalised offset g: ln((1 + g) / W) / sigma.
double LogNormalScore(double g, double sigma) {
    return (std::log1p(g) - sigma * sigma) / sigma;
}

Dist DistributionOf(std::string_view name) {
    if (name == "Normal") {
        return Dist::Normal;
    }
    if (name == "LogNormal") {
        return Dist::LogNormal;
    }
    if (name == "Exponential") {
        return Dist::Exponential;
    }
    if (name == "Uniform") {
        return Dist::Uniform;
    }
    return Dist::Other;
}

// Outcome of a limit routine or of a walk.
enum class Outcome { Ok, Failed, Fault };

// Everything the integrand and the limit routines need, read once per integral.
struct RiskModel {
    Dist dist = Dist::Other;
    double A = 0, B = 0, sd = 0, C = 0, D = 0, u = 0;
    bool twoSided = false;
    bool singleUpper = false;
    bool singleLower = false;
    bool flagA = false;
    bool flagB = false;
    // Single-sided LogNormal and Exponential configurations by the orientation flags:
    // in tolerance beyond the tolerance limit, away from the bound (LogNormal case 1,
    // Exponential case 7), or between the bound and the tolerance limit (cases 2 and 8).
    bool beyondLimit = false;
    bool withinLimit = false;
    double mode = 0, phys = 0, upperLimit = 0, lowerLimit = 0;
    double sigma = 0, W = 0, lambda = 0;
    double scale = 0;      // measurement error scale in the integration variable
    double perScale = 0;   // 1 / (scale sqrt(2)) for the LogNormal integrand's half scores
    double perSqrt2Pi = 0; // 1 / sqrt(2 pi)
    double sqrt2Pi = 0;    // the square root of 2 pi
    bool failed = false;   // zero spread: the integrand has no value (OperationFailed)
    bool fault = false;    // an arithmetic fault at every x (a zero divisor)

    double Evaluate(double x) const;
    double Factor(double x) const;
    double DensityIntegral(double a, double b) const;
    double DensityBound(double x) const;
    double EdgeWidth(double x) const;
    double DensityPanel() const;
    double NegligibleBeyond(double direction) const;
    double Density(double x) const;
    double IntegrandFloor(double x) const;
};

RiskModel MakeModel(const AnalysisState& s, std::string_view distribution, double A, double B,
                    double sd, bool twoSided, bool singleUpper, double C, double D, double u) {
    RiskModel m;
    m.dist = DistributionOf(distribution);
    // A LogNormal model holds its acceptance limits as offsets from the mode (see
    // LogNormalGrowth); single-sided callers give them as ratios.
    const bool ratios = m.dist == Dist::LogNormal && !twoSided;
    m.A = ratios ? A - 1.0 : A;
    m.B = ratios ? B - 1.0 : B;
    m.sd = sd;
    m.C = C;
    m.D = D;
    m.u = u;
    m.twoSided = twoSided;
    m.singleUpper = singleUpper;
    m.singleLower = s.ToleranceSingleLower;
    m.flagA = s.SULimitFlagA;
    m.flagB = s.SULimitFlagB;
    m.beyondLimit = (m.flagA && m.singleLower) || (m.flagB && m.singleUpper);
    m.withinLimit = (m.flagA && m.singleUpper) || (m.flagB && m.singleLower);
    m.mode = s.SUMode;
    m.phys = s.SUPhysLimit;
    m.upperLimit = s.SUUpperLimit;
    m.lowerLimit = s.SULowerLimit;
    m.sigma = s.SULogNormalSigma;
    m.W = s.SULogNormalW;
    m.lambda = s.SUExpRateNorm;
    m.sqrt2Pi = std::sqrt(s.Pi * 2.0);
    m.perSqrt2Pi = 1.0 / m.sqrt2Pi;

    switch (m.dist) {
    case Dist::Normal:
        if (sd == 0) {
            m.failed = true;
            break;
        }
        m.scale = u / sd;
        m.failed = (m.scale == 0);
        m.fault = !std::isfinite(m.scale);
        break;
    case Dist::LogNormal: {
        if (m.sigma == 0) {
            m.failed = true;
            break;
        }
        const double span = std::fabs(m.mode - m.phys);
        m.scale = span == 0 ? 0 : u / span;
        m.perScale = kSqrtHalf / m.scale;
        m.fault = !(m.scale != 0 && std::isfinite(m.scale) && std::isfinite(m.W));
        break;
    }
    case Dist::Exponential: {
        const double offset = singleUpper ? D : C;
        m.scale = offset == 0 ? 0 : u / offset;
        m.fault = !(m.scale != 0 && std::isfinite(m.scale) && std::isfinite(m.lambda));
        break;
    }
    case Dist::Uniform:
        m.scale = u;
        m.fault = (u == 0 || D == 0);
        break;
    case Dist::Other:
        break;
    }
    return m;
}

double RiskModel::Evaluate(double x) const {
    switch (dist) {
    case Dist::Normal: {
        const double density = std::exp(-x * x / 2.0) / sqrt2Pi;
        if (twoSided) {
            return density * NormalDifference((B - x) / scale, (A - x) / scale);
        }
        if (singleUpper) {
            return density * Normal((B - x) / scale);
        }
        return density * Normal((x - A) / scale);
    }
    case Dist::LogNormal: {
        const double g = LogNormalGrowth(sigma, x);
        if (!std::isfinite(g)) {
            return kNaN; // overflow of the exponential
        }
        // The model's dearest integrand: products in place of quotients.
        const double density = std::exp(-x * x / 2.0) * perSqrt2Pi;
        if (beyondLimit) {
            return density * NormalComplementOfHalfScore((A - g) * perScale);
        }
        return density * NormalDifferenceOfHalfScores((B - g) * perScale, (A - g) * perScale);
    }
    case Dist::Exponential: {
        const double density = lambda * std::exp(-lambda * x);
        if (withinLimit) {
            // Measured between the bound (0) and B.
            return density * (Normal((B - x) / scale) + Normal(x / scale) - 1.0);
        }
        // Measured beyond the acceptance limit A.
        return density * NormalComplement((A - x) / scale);
    }
    case Dist::Uniform:
        if (x > D || x < -C) {
            return 0;
        }
        return NormalDifference((B - x) / scale, (A - x) / scale) / (2.0 * D);
    case Dist::Other:
        break;
    }
    return 0;
}

// A lower bound of the integrand at x that takes no error function, or 0. A LogNormal unit whose
// normalised value lies at or above the lower acceptance edge (a <= 0) and, unless it is
// accepted beyond that edge alone, more than six half scores below the upper one (Normal(b)
// rounds to 1 there) is accepted with a probability of at least 1/2; a quarter of the density
// is taken, clear of any rounding. An outward walk passes the points where this bound exceeds
// its threshold without the integrand's value.
double RiskModel::IntegrandFloor(double x) const {
    if (dist != Dist::LogNormal) {
        return 0;
    }
    const double g = LogNormalGrowth(sigma, x);
    if (!std::isfinite(g) || !(perScale > 0) || !((A - g) * perScale <= 0) ||
        !(beyondLimit || (B - g) * perScale > 6)) {
        return 0;
    }
    return 0.25 * std::exp(-x * x / 2.0) * perSqrt2Pi;
}

// The probability that a unit at x is accepted: the integrand without the density.
double RiskModel::Factor(double x) const {
    switch (dist) {
    case Dist::Normal:
        if (twoSided) {
            return NormalDifference((B - x) / scale, (A - x) / scale);
        }
        return singleUpper ? Normal((B - x) / scale) : Normal((x - A) / scale);
    case Dist::LogNormal: {
        const double g = LogNormalGrowth(sigma, x);
        if (beyondLimit) {
            return NormalComplementOfHalfScore((A - g) * perScale);
        }
        return NormalDifferenceOfHalfScores((B - g) * perScale, (A - g) * perScale);
    }
    case Dist::Exponential:
        if (withinLimit) {
            return Normal((B - x) / scale) + Normal(x / scale) - 1.0;
        }
        return NormalComplement((A - x) / scale);
    case Dist::Uniform:
        return NormalDifference((B - x) / scale, (A - x) / scale);
    case Dist::Other:
        break;
    }
    return 0;
}

struct Zone {
    double a = 0;
    double b = 0;
};
using Zones = std::array<Zone, 4>;

void AddZone(Zones& zones, int& n, double a, double b) {
    if (std::isfinite(a) && std::isfinite(b)) {
        zones[n++] = {std::min(a, b), std::max(a, b)};
    }
}

// The zones of the integration variable in which the acceptance probability changes: beyond
// them each acceptance edge's normal tail is below Phi(-kZoneHalfWidth), so the probability
// is constant there to far better than the accuracy sought.
int ZonesOf(const RiskModel& m, Zones& zones) {
    int n = 0;
    const double reach = kZoneHalfWidth * std::fabs(m.scale);
    const auto linear = [&](double e) { AddZone(zones, n, e - reach, e + reach); };
    switch (m.dist) {
    case Dist::Normal:
        if (m.twoSided || !m.singleUpper) {
            linear(m.A);
        }
        if (m.twoSided || m.singleUpper) {
            linear(m.B);
        }
        break;
    case Dist::LogNormal:
        // In normalised values m(x) - 1 the edge at a is linear: [a - reach, a + reach].
        // Below kFlatFraction * q (in m) the probability is constant too (it changes by less
        // than kFlatFraction / sqrt(2 pi) between 0 and there).
        for (int i = 0; i < (m.beyondLimit ? 1 : 2); ++i) {
            const double a = i == 0 ? m.A : m.B;
            const double flat = kFlatFraction * m.scale;
            if (1.0 + (a + reach) > flat) {
                const double low = 1.0 + (a - reach) > flat
                                       ? LogNormalScore(a - reach, m.sigma)
                                       : (std::log(flat) - m.sigma * m.sigma) / m.sigma;
                AddZone(zones, n, low, LogNormalScore(a + reach, m.sigma));
            }
        }
        break;
    case Dist::Exponential:
        if (m.withinLimit) {
            linear(0);
            linear(m.B);
        } else {
            linear(m.A);
        }
        break;
    case Dist::Uniform:
        linear(m.A);
        linear(m.B);
        break;
    case Dist::Other:
        break;
    }
    return n;
}

// The gap between acceptance zones that holds x (the number of zones below it), or -1 when
// x lies in a zone.
int GapOf(const Zones& zones, int count, double x) {
    int below = 0;
    for (int i = 0; i < count; ++i) {
        if (x >= zones[i].a && x <= zones[i].b) {
            return -1;
        }
        below += zones[i].b < x ? 1 : 0;
    }
    return below;
}

// Walks from x0 in steps of h (at least kWalkMinStep, in direction dir when h is 0, doubling
// every kWalkStepsPerDoubling steps) until the integrand is at or below probeRatio times its
// value at xr; end is the first such point.
Outcome Walk(const RiskModel& m, double x0, double xr, double h, double dir, double probeRatio,
             double& end) {
    if (m.failed) {
        end = x0; // no integrand value: the reference is 0 and the walk ends at once
        return Outcome::Ok;
    }
    if (m.fault || !std::isfinite(x0) || !std::isfinite(xr) || !std::isfinite(h)) {
        return Outcome::Fault;
    }
    const double f0 = m.Evaluate(xr);
    if (!std::isfinite(f0)) {
        return Outcome::Fault;
    }
    const double threshold = probeRatio * f0;
    double step = h;
    if (std::fabs(step) < kWalkMinStep) {
        step = std::copysign(kWalkMinStep, step != 0 ? step : dir);
    }
    // The integrand vanishes at the reference (an acceptance limit far inside the tolerance):
    // no point of the walk can fall below it, so the walk ends where the density has become
    // negligible.
    const double negligible = m.NegligibleBeyond(step);
    if (!(threshold > 0) && std::isfinite(negligible)) {
        end = step < 0 ? std::min(x0, negligible) : std::max(x0, negligible);
        return Outcome::Ok;
    }
    // Between the acceptance zones the acceptance probability is constant: there the walk
    // multiplies the density by the probability found at the first point of the same gap.
    Zones zones;
    const int zoneCount = ZonesOf(m, zones);
    int cachedGap = -1;
    double cachedFactor = 0;
    double x = x0;
    for (int n = 0;; ++n) {
        const int gap = GapOf(zones, zoneCount, x);
        double f = 0;
        // Above the threshold by a bound of the integrand, whose value is then not needed.
        const bool above = x != xr && gap < 0 && m.IntegrandFloor(x) > threshold;
        if (x == xr) {
            f = f0;
        } else if (above) {
            f = threshold;
        } else if (gap >= 0 && gap == cachedGap) {
            f = cachedFactor * m.Density(x);
        } else {
            f = m.Evaluate(x);
            if (gap >= 0) {
                cachedGap = gap;
                cachedFactor = m.Factor(x);
            }
        }
        if (!std::isfinite(f)) {
            return Outcome::Fault;
        }
        if (!(above || threshold < f) || m.DensityBound(x) < kNegligibleDensity) {
            end = x;
            return Outcome::Ok;
        }
        if (n == kWalkMaxSteps) {
            return Outcome::Fault;
        }
        if (n > 0 && n % kWalkStepsPerDoubling == 0) {
            step *= 2.0;
        }
        x += step;
        if (!std::isfinite(x)) {
            return Outcome::Fault;
        }
    }
}

// A walk whose step is a tenth of its start point.
Outcome WalkFrom(const RiskModel& m, double x0, double xr, double dir, double probeRatio,
                 double& end) {
    return Walk(m, x0, xr, x0 / 10.0, dir, probeRatio, end);
}

// Start and reference of the Exponential walks: the tolerance limit (1), or, when units are
// accepted only beyond an acceptance limit A > 1 (in tolerance beyond the limit), A itself,
// since the integrand at the tolerance limit may then vanish and would end the walk there.
double ExponentialWalkStart(const RiskModel& m) {
    return (m.beyondLimit && m.A > 1) ? m.A : 1.0;
}

// The integration variable of a normalised LogNormal offset g = r - 1 (r > 0).
bool LogScore(double g, double sigma, double& z) {
    if (!(g > -1.0) || sigma == 0) {
        return false;
    }
    z = LogNormalScore(g, sigma);
    return std::isfinite(z);
}

// Normalised LogNormal tolerance offsets (limit - mode) / (mode - phys).
bool LogOffset(const RiskModel& m, double limit, double& g) {
    const double span = m.mode - m.phys;
    if (span == 0) {
        return false;
    }
    g = (limit - m.mode) / span;
    return std::isfinite(g);
}

// The offset of |r| for the offset g = r - 1.
double AbsoluteOffset(double g) {
    return g < -1.0 ? -2.0 - g : g;
}

bool Finite(double a, double b) {
    return std::isfinite(a) && std::isfinite(b);
}

Outcome InToleranceLimits(const RiskModel& m, double probeRatio, double& lower, double& upper) {
    switch (m.dist) {
    case Dist::Normal: {
        if (m.sd == 0) {
            return Outcome::Failed;
        }
        if (m.twoSided) {
            const double lo = -m.C / m.sd;
            const double hi = m.D / m.sd;
            if (!Finite(lo, hi)) {
                return Outcome::Fault;
            }
            lower = lo;
            upper = hi;
            return Outcome::Ok;
        }
        double end = 0;
        if (m.singleUpper) {
            const double hi = m.D / m.sd;
            const Outcome o = WalkFrom(m, -hi, -hi, -1, probeRatio, end);
            if (o != Outcome::Ok) {
                return o;
            }
            lower = -std::fabs(end);
            upper = hi;
            return Outcome::Ok;
        }
        const double lo = -m.C / m.sd;
        const Outcome o = WalkFrom(m, -lo, -lo, 1, probeRatio, end);
        if (o != Outcome::Ok) {
            return o;
        }
        lower = lo;
        upper = std::fabs(end);
        return Outcome::Ok;
    }
    case Dist::LogNormal: {
        if (m.sigma == 0) {
            return Outcome::Failed;
        }
        if (m.twoSided) {
            if (!m.flagA && !m.flagB) {
                return Outcome::Ok;
            }
            double ru = 0, rl = 0, zu = 0, zl = 0;
            if (!LogOffset(m, m.upperLimit, ru) || !LogOffset(m, m.lowerLimit, rl) ||
                !LogScore(ru, m.sigma, zu) || !LogScore(rl, m.sigma, zl)) {
                return Outcome::Fault;
            }
            lower = m.flagA ? zl : zu;
            upper = m.flagA ? zu : zl;
            return Outcome::Ok;
        }
        if (!m.beyondLimit && !m.withinLimit) {
            return Outcome::Ok;
        }
        double r = 0, z = 0;
        if (!LogOffset(m, m.singleLower ? m.lowerLimit : m.upperLimit, r) ||
            !LogScore(r, m.sigma, z)) {
            return Outcome::Fault;
        }
        double end = 0;
        if (m.beyondLimit) {
            // In tolerance from z upward: walk upward from |z|.
            const double x0 = std::fabs(z);
            const Outcome o = WalkFrom(m, x0, x0, 1, probeRatio, end);
            if (o != Outcome::Ok) {
                return o;
            }
            lower = z;
            upper = std::fabs(end);
            return Outcome::Ok;
        }
        // In tolerance up to z: walk downward from -|z|, against the integrand at z.
        const double x0 = -std::fabs(z);
        const Outcome o = WalkFrom(m, x0, z, -1, probeRatio, end);
        if (o != Outcome::Ok) {
            return o;
        }
        lower = -std::fabs(end);
        upper = z;
        return Outcome::Ok;
    }
    case Dist::Exponential: {
        if (m.twoSided) {
            return Outcome::Ok;
        }
        if (m.withinLimit) {
            lower = 0;
            upper = 1;
            return Outcome::Ok;
        }
        if (m.beyondLimit) {
            double end = 0;
            const double x0 = ExponentialWalkStart(m);
            const Outcome o = Walk(m, x0, x0, 0.1, 1, probeRatio, end);
            if (o != Outcome::Ok) {
                return o;
            }
            lower = 1;
            upper = end;
        }
        return Outcome::Ok;
    }
    case Dist::Uniform:
        if (!std::isfinite(m.D)) {
            return Outcome::Fault;
        }
        lower = -m.D;
        upper = m.D;
        return Outcome::Ok;
    case Dist::Other:
        break;
    }
    return Outcome::Ok;
}

// Two walks outward from -start (downward) and +start (upward); each start is its own
// reference.
Outcome WalkBothWays(const RiskModel& m, double lowStart, double highStart, double probeRatio,
                     double& lower, double& upper) {
    double low = 0, high = 0;
    Outcome o = WalkFrom(m, highStart, highStart, 1, probeRatio, high);
    if (o != Outcome::Ok) {
        return o;
    }
    o = WalkFrom(m, lowStart, lowStart, -1, probeRatio, low);
    if (o != Outcome::Ok) {
        return o;
    }
    lower = -std::fabs(low);
    upper = std::fabs(high);
    return Outcome::Ok;
}

Outcome FullRangeLimits(const RiskModel& m, double probeRatio, double& lower, double& upper) {
    switch (m.dist) {
    case Dist::Normal: {
        if (m.sd == 0) {
            return Outcome::Failed;
        }
        const double x0 = (m.twoSided || m.singleUpper) ? m.D / m.sd : -m.C / m.sd;
        const double a = std::fabs(x0);
        return WalkBothWays(m, -a, a, probeRatio, lower, upper);
    }
    case Dist::LogNormal: {
        if (m.sigma == 0) {
            return Outcome::Failed;
        }
        double ru = 0, rl = 0, zu = 0, zl = 0;
        if (m.twoSided) {
            if (!LogOffset(m, m.upperLimit, ru) || !LogOffset(m, m.lowerLimit, rl) ||
                !LogScore(AbsoluteOffset(ru), m.sigma, zu) ||
                !LogScore(AbsoluteOffset(rl), m.sigma, zl)) {
                return Outcome::Fault;
            }
            return WalkBothWays(m, -std::fabs(zl), std::fabs(zu), probeRatio, lower, upper);
        }
        double r = 0, z = 0;
        if (!LogOffset(m, m.singleUpper ? m.upperLimit : m.lowerLimit, r) ||
            !LogScore(AbsoluteOffset(r), m.sigma, z)) {
            return Outcome::Fault;
        }
        return WalkBothWays(m, -std::fabs(z), std::fabs(z), probeRatio, lower, upper);
    }
    case Dist::Exponential: {
        double end = 0;
        const double x0 = ExponentialWalkStart(m);
        const Outcome o = Walk(m, x0, x0, 0.1, 1, probeRatio, end);
        if (o != Outcome::Ok) {
            return o;
        }
        lower = 0;
        upper = end;
        return Outcome::Ok;
    }
    case Dist::Uniform:
    case Dist::Other:
        break;
    }
    return Outcome::Ok;
}

// The full range's interval beside the in-tolerance interval [keptLower, keptUpper] of the same
// model. Where that interval ends in an outward walk, the full range ends there too: its own walk
// from the same start ends within a step of it (the same point, for the walks that share their
// reference), and the integrand beyond either end is negligible. The other end is walked as
// FullRangeLimits walks it; every other configuration takes FullRangeLimits itself.
Outcome FullRangeBeside(const RiskModel& m, double probeRatio, double keptLower, double keptUpper,
                        double& lower, double& upper) {
    const bool walkedSingle = (m.dist == Dist::LogNormal && !m.twoSided && m.sigma != 0 &&
                               (m.beyondLimit || m.withinLimit)) ||
                              (m.dist == Dist::Exponential && !m.twoSided && m.beyondLimit);
    if (!walkedSingle) {
        return FullRangeLimits(m, probeRatio, lower, upper);
    }
    if (m.dist == Dist::Exponential) {
        lower = 0; // from the bound; the walk is the in-tolerance interval's own
        upper = keptUpper;
        return Outcome::Ok;
    }
    double r = 0, z = 0;
    if (!LogOffset(m, m.singleUpper ? m.upperLimit : m.lowerLimit, r) ||
        !LogScore(AbsoluteOffset(r), m.sigma, z)) {
        return Outcome::Fault;
    }
    const double start = m.beyondLimit ? -std::fabs(z) : std::fabs(z);
    double end = 0;
    const Outcome o = WalkFrom(m, start, start, m.beyondLimit ? -1 : 1, probeRatio, end);
    if (o != Outcome::Ok) {
        return o;
    }
    lower = m.beyondLimit ? -std::fabs(end) : keptLower;
    upper = m.beyondLimit ? keptUpper : std::fabs(end);
    return Outcome::Ok;
}

// ------------------------------------------------------------------ bivariate normal

// P(X > h, Y > k) for standard normal X, Y of correlation r > 0, with oneMinusR2 = 1 - r^2
// given separately so that it keeps its digits when r is close to 1. The method of Drezner
// and Wesolowsky as refined by Genz: Gauss-Legendre sums over the correlation for r < 0.925,
// an asymptotic series with a Gauss-Legendre correction near r = 1; about 1e-15 absolute.
double UpperOrthant(double h, double k, double r, double oneMinusR2) {
    if (h == kInf || k == kInf) {
        return 0;
    }
    if (h == -kInf) {
        return k == -kInf ? 1.0 : Normal(-k);
    }
    if (k == -kInf) {
        return Normal(-h);
    }
    constexpr int n = 20;
    std::array<double, n + 2> xs;
    std::array<double, n + 2> ws;
    GaussLegendre(-1.0, 1.0, xs.data(), ws.data(), n);
    constexpr double twoPi = 2.0 * std::numbers::pi;
    const double hk = h * k;
    double bvn = 0;
    if (r < 0.925) {
        const double hs = (h * h + k * k) / 2.0;
        const double asr = std::asin(r) / 2.0;
        for (int i = 1; i <= n; ++i) {
            const double sn = std::sin(asr * (1.0 + xs[i]));
            bvn += ws[i] * std::exp((sn * hk - hs) / (1.0 - sn * sn));
        }
        return bvn * asr / twoPi + Normal(-h) * Normal(-k);
    }
    const double as = oneMinusR2;
    double a = std::sqrt(as);
    const double bs = (h - k) * (h - k);
    const double c = (4.0 - hk) / 8.0;
    const double d = (12.0 - hk) / 80.0;
    double asr = -(bs / as + hk) / 2.0;
    if (asr > -100) {
        bvn = a * std::exp(asr) * (1.0 - c * (bs - as) * (1.0 - d * bs) / 3.0 + c * d * as * as);
    }
    if (hk > -100) {
        const double b = std::sqrt(bs);
        const double sp = std::sqrt(twoPi) * Normal(-b / a);
        bvn -= std::exp(-hk / 2.0) * sp * b * (1.0 - c * bs * (1.0 - d * bs) / 3.0);
    }
    a /= 2.0;
    double sum = 0;
    for (int i = 1; i <= n; ++i) {
        const double x = a * (1.0 + xs[i]);
        const double x2 = x * x;
        asr = -(bs / x2 + hk) / 2.0;
        if (asr > -100) {
            const double sp = 1.0 + c * x2 * (1.0 + 5.0 * d * x2);
            const double rs = std::sqrt(1.0 - x2);
            const double ep = std::exp(-(hk / 2.0) * x2 / ((1.0 + rs) * (1.0 + rs))) / rs;
            sum += ws[i] * std::exp(asr) * (sp - ep);
        }
    }
    bvn = (a * sum - bvn) / twoPi;
    return bvn + Normal(-std::max(h, k));
}

// P(lo < X < hi, A < X + t Z < B) for independent standard normal X and Z and t > 0: the
// Normal model's integral of phi(x) [Phi((B - x) / t) - Phi((A - x) / t)] over [lo, hi] in
// closed form (lo <= hi; A and B may be infinite).
double NormalRectangle(double lo, double hi, double A, double B, double t) {
    const double norm = std::sqrt(1.0 + t * t);
    const double r = 1.0 / norm;
    const double oneMinusR2 = t * t / (1.0 + t * t);
    const double a = A / norm;
    const double b = B / norm;
    return UpperOrthant(lo, a, r, oneMinusR2) - UpperOrthant(hi, a, r, oneMinusR2) -
           UpperOrthant(lo, b, r, oneMinusR2) + UpperOrthant(hi, b, r, oneMinusR2);
}

// ------------------------------------------------------------------ panels

// The 100-point rule on [a, b].
template <class F> double Panel(const F& f, double a, double b) {
    std::array<double, kRiskNodes + 2> nodes;
    std::array<double, kRiskNodes + 2> weights;
    GaussLegendre(a, b, nodes.data(), weights.data(), kRiskNodes);
    double sum = 0;
    for (int i = 1; i <= kRiskNodes; ++i) {
        sum += f(nodes[i]) * weights[i];
    }
    return sum;
}

// The density at x, as in the integrand.
double RiskModel::Density(double x) const {
    switch (dist) {
    case Dist::Normal:
    case Dist::LogNormal:
        return std::exp(-x * x / 2.0) / sqrt2Pi;
    case Dist::Exponential:
        return lambda * std::exp(-lambda * x);
    case Dist::Uniform:
        return (x > D || x < -C) ? 0.0 : 1.0 / (2.0 * D);
    case Dist::Other:
        break;
    }
    return 0;
}

// The integral of the density alone over [a, b] (closed forms).
double RiskModel::DensityIntegral(double a, double b) const {
    switch (dist) {
    case Dist::Normal:
    case Dist::LogNormal:
        return Normal(b) - Normal(a);
    case Dist::Exponential:
        return -std::exp(-lambda * a) * std::expm1(-lambda * (b - a));
    case Dist::Uniform:
        return std::max(0.0, std::min(b, D) - std::max(a, -C)) / (2.0 * D);
    case Dist::Other:
        break;
    }
    return 0;
}

// The density at x relative to its peak (for the Exponential also the probability beyond x).
double RiskModel::DensityBound(double x) const {
    switch (dist) {
    case Dist::Normal:
    case Dist::LogNormal:
        return std::exp(-x * x / 2.0);
    case Dist::Exponential:
        return std::exp(-lambda * x);
    case Dist::Uniform:
    case Dist::Other:
        break;
    }
    return 1;
}

// The point in the direction given beyond which the density is negligible (below
// kNegligibleDensity of its peak); infinite when there is none.
double RiskModel::NegligibleBeyond(double direction) const {
    const double score = std::sqrt(-2.0 * std::log(kNegligibleDensity));
    switch (dist) {
    case Dist::Normal:
    case Dist::LogNormal:
        return std::copysign(score, direction);
    case Dist::Exponential:
        return (direction > 0 && lambda > 0) ? -std::log(kNegligibleDensity) / lambda : kInf;
    case Dist::Uniform:
    case Dist::Other:
        break;
    }
    return kInf;
}

// The width over which the acceptance probability changes at x.
double RiskModel::EdgeWidth(double x) const {
    if (dist == Dist::LogNormal) {
        return std::fabs(scale / (sigma * W * std::exp(sigma * x)));
    }
    return std::fabs(scale);
}

// The longest panel the density allows (see kPanelEdgeWidths for the edges).
double RiskModel::DensityPanel() const {
    switch (dist) {
    case Dist::Normal:
        return kNormalPanel;
    case Dist::LogNormal:
        return std::min(kNormalPanel, kLogNormalPanelTurn / std::fabs(sigma));
    case Dist::Exponential:
        return kExponentialPanel / std::fabs(lambda);
    case Dist::Uniform:
    case Dist::Other:
        break;
    }
    return kInf;
}

// A zone in panels, marched from its sharp end (where the edge is narrowest) towards the
// other: each panel at most kPanelEdgeWidths edge widths and the density's own panel long; a
// rest where the density has become negligible is one panel.
double IntegrateZone(const RiskModel& m, double a, double b) {
    const auto f = [&m](double x) { return m.Evaluate(x); };
    const bool fromRight = m.dist == Dist::LogNormal && m.sigma > 0;
    const double minimum = (b - a) / kMaxZonePanels;
    const double densityPanel = m.DensityPanel();
    double sum = 0;
    double p = fromRight ? b : a;
    for (int i = 0; i < kMaxZonePanels && (fromRight ? p > a : p < b); ++i) {
        const double rest = fromRight ? p - a : b - p;
        // The point of the rest nearest the density's peak bounds the density on it.
        const double nearest = std::clamp(0.0, fromRight ? a : p, fromRight ? p : b);
        double length = std::min(densityPanel, kPanelEdgeWidths * m.EdgeWidth(p));
        if (!(length > minimum)) {
            length = minimum;
        }
        if (length >= rest || i + 1 == kMaxZonePanels ||
            m.DensityBound(nearest) < kNegligibleDensity) {
            length = rest;
        }
        const double q = fromRight ? p - length : p + length;
        sum += fromRight ? Panel(f, q, p) : Panel(f, p, q);
        p = (length == rest) ? (fromRight ? a : b) : q;
    }
    return sum;
}

// The integral of the model's integrand from lower to upper: closed forms where the
// acceptance probability is constant, panels in the zones where it changes.
double IntegrateZones(const RiskModel& m, double lower, double upper) {
    double a = lower;
    double b = upper;
    double sign = 1;
    if (a > b) {
        std::swap(a, b);
        sign = -1;
    }
    if (!(b > a)) {
        return 0;
    }
    Zones zones;
    const int count = ZonesOf(m, zones);
    std::array<Zone, 6> cuts{}; // clipped, merged, ascending
    int n = 0;
    for (int i = 1; i < count; ++i) { // ascending by start (at most four)
        for (int j = i; j > 0 && zones[j].a < zones[j - 1].a; --j) {
            std::swap(zones[j], zones[j - 1]);
        }
    }
    for (int i = 0; i < count; ++i) {
        const double za = std::max(zones[i].a, a);
        const double zb = std::min(zones[i].b, b);
        if (!(zb > za)) {
            continue;
        }
        if (n > 0 && za <= cuts[n - 1].b) {
            cuts[n - 1].b = std::max(cuts[n - 1].b, zb);
        } else {
            cuts[n++] = {za, zb};
        }
    }
    // The uniform density jumps at -C and D: a zone is split there.
    if (m.dist == Dist::Uniform) {
        for (const double jump : {-m.C, m.D}) {
            for (int i = 0; i < n && n < static_cast<int>(cuts.size()); ++i) {
                if (jump > cuts[i].a && jump < cuts[i].b) {
                    std::copy_backward(cuts.begin() + i + 1, cuts.begin() + n,
                                       cuts.begin() + n + 1);
                    cuts[i + 1] = {jump, cuts[i].b};
                    cuts[i].b = jump;
                    ++n;
                    break;
                }
            }
        }
    }
    double sum = 0;
    double cursor = a;
    const auto gap = [&m](double g0, double g1) {
        return m.Factor((g0 + g1) / 2.0) * m.DensityIntegral(g0, g1);
    };
    for (int i = 0; i < n; ++i) {
        if (cuts[i].a > cursor) {
            sum += gap(cursor, cuts[i].a);
        }
        sum += IntegrateZone(m, cuts[i].a, cuts[i].b);
        cursor = cuts[i].b;
    }
    if (b > cursor) {
        sum += gap(cursor, b);
    }
    return sign * sum;
}

// The integral of the model's integrand over [lower, upper]: the Normal model in closed form.
double IntegrateModel(const RiskModel& m, double lower, double upper) {
    if (m.dist == Dist::Normal && m.scale > 0 && std::isfinite(m.scale)) {
        const double A = (m.twoSided || !m.singleUpper) ? m.A : -kInf;
        const double B = (m.twoSided || m.singleUpper) ? m.B : kInf;
        const double lo = std::min(lower, upper);
        const double hi = std::max(lower, upper);
        const double sign = lower > upper ? -1.0 : 1.0;
        if (!(A <= B)) {
            return sign * NormalRectangle(lo, hi, A, B, m.scale); // crossed: negative
        }
        // The integrand is never negative. Acceptance so far from the interval that every
        // acceptance probability in it underflows gives exactly 0, as a sum of the integrand
        // would.
        const double reach = kUnderflowWidths * m.scale;
        if (A - reach > hi || B + reach < lo) {
            return 0;
        }
        const double value = NormalRectangle(lo, hi, A, B, m.scale);
        // The closed form is accurate to about 1e-15 absolute; a smaller probability is summed
        // in panels, which keep its relative digits.
        if (value > kClosedFormSmallest) {
            return sign * value;
        }
    }
    return IntegrateZones(m, lower, upper);
}

void ReportIntegrationFault() {
    MsgBox(kIntegrationFaultText, msg::OkOnly + msg::Critical, kIntegrationFaultTitle);
}

} // namespace

double RiskIntegrand(AnalysisState& s, std::string_view distribution, double x, double A, double B,
                     double sd, bool twoSided, bool singleUpper, double C, double D, double u) {
    const RiskModel m = MakeModel(s, distribution, A, B, sd, twoSided, singleUpper, C, D, u);
    if (m.failed) {
        s.OperationFailed = true;
        return 0;
    }
    if (m.fault) {
        return kNaN;
    }
    return m.Evaluate(x);
}

bool FindInToleranceLimits(AnalysisState& s, std::string_view distribution, double A, double B,
                           double sd, bool twoSided, bool singleUpper, double C, double D, double u,
                           double probeRatio, double& lower, double& upper) {
    const RiskModel m = MakeModel(s, distribution, A, B, sd, twoSided, singleUpper, C, D, u);
    const Outcome o = InToleranceLimits(m, probeRatio, lower, upper);
    if (o == Outcome::Failed) {
        s.OperationFailed = true;
    }
    return o == Outcome::Ok;
}

bool FindFullRangeLimits(AnalysisState& s, std::string_view distribution, double A, double B,
                         double sd, bool twoSided, bool singleUpper, double C, double D, double u,
                         double probeRatio, double& lower, double& upper) {
    const RiskModel m = MakeModel(s, distribution, A, B, sd, twoSided, singleUpper, C, D, u);
    const Outcome o = FullRangeLimits(m, probeRatio, lower, upper);
    if (o == Outcome::Failed) {
        s.OperationFailed = true;
    }
    return o == Outcome::Ok;
}

namespace {

// The failures of an interval (see IntegrateRisk); true when the integral may go ahead.
bool IntervalReady(AnalysisState& s, const RiskModel& m, Outcome o) {
    if (o == Outcome::Fault) {
        ReportIntegrationFault();
        return false;
    }
    if (o == Outcome::Failed || m.failed) {
        s.OperationFailed = true;
        return false;
    }
    if (m.fault) {
        ReportIntegrationFault();
        return false;
    }
    return true;
}

// A finite sum as the integral's value; any other reports the fault.
std::optional<double> IntegralValue(AnalysisState& s, double sum) {
    if (!std::isfinite(sum)) {
        ReportIntegrationFault();
        return std::nullopt;
    }
    s.OperationFailed = false;
    return sum;
}

} // namespace

std::optional<double> IntegrateRisk(AnalysisState& s, std::string_view mode,
                                    std::string_view distribution, double A, double B, double sd,
                                    bool twoSided, bool singleUpper, double C, double D, double u,
                                    double probeRatio) {
    if (mode == "xy") {
        InToleranceIntegral kept;
        return IntegrateInTolerance(s, distribution, A, B, sd, twoSided, singleUpper, C, D, u,
                                    probeRatio, kept);
    }
    const RiskModel m = MakeModel(s, distribution, A, B, sd, twoSided, singleUpper, C, D, u);
    double lower = 0;
    double upper = 0;
    if (!IntervalReady(s, m, FullRangeLimits(m, probeRatio, lower, upper))) {
        return std::nullopt;
    }
    return IntegralValue(s, IntegrateModel(m, lower, upper));
}

std::optional<double> IntegrateInTolerance(AnalysisState& s, std::string_view distribution,
                                           double A, double B, double sd, bool twoSided,
                                           bool singleUpper, double C, double D, double u,
                                           double probeRatio, InToleranceIntegral& kept) {
    const RiskModel m = MakeModel(s, distribution, A, B, sd, twoSided, singleUpper, C, D, u);
    double lower = 0;
    double upper = 0;
    if (!IntervalReady(s, m, InToleranceLimits(m, probeRatio, lower, upper))) {
        return std::nullopt;
    }
    const std::optional<double> value = IntegralValue(s, IntegrateModel(m, lower, upper));
    if (value) {
        kept = {*value, lower, upper};
    }
    return value;
}

std::optional<double> IntegrateAccepted(AnalysisState& s, std::string_view distribution, double A,
                                        double B, double sd, bool twoSided, bool singleUpper,
                                        double C, double D, double u, double probeRatio,
                                        const InToleranceIntegral& kept) {
    const RiskModel m = MakeModel(s, distribution, A, B, sd, twoSided, singleUpper, C, D, u);
    double lower = 0;
    double upper = 0;
    if (!IntervalReady(s, m,
                       FullRangeBeside(m, probeRatio, kept.lower, kept.upper, lower, upper))) {
        return std::nullopt;
    }
    // The full range less the in-tolerance interval: the signed integrals from each end of the
    // range to the in-tolerance interval's end on its side.
    return IntegralValue(s, kept.value + IntegrateModel(m, lower, kept.lower) +
                                IntegrateModel(m, kept.upper, upper));
}

std::optional<double> IntegrateNormalRisk(AnalysisState& s, double ratio, double zSU, double zMTE) {
    const double k = ratio * zMTE;
    if (zSU == 0 || !std::isfinite(zSU) || !std::isfinite(k)) {
        ReportIntegrationFault();
        return std::nullopt;
    }
    // In tolerance at x (SU standard deviations) and measured within +-zSU: the Normal model
    // with the acceptance limits at the tolerance limits and the measurement scale zSU / k.
    double sum = 0;
    if (k != 0) {
        RiskModel m;
        m.dist = Dist::Normal;
        m.twoSided = true;
        m.A = -zSU;
        m.B = zSU;
        m.scale = zSU / k;
        m.sqrt2Pi = std::sqrt(s.Pi * 2.0);
        sum = IntegrateModel(m, -zSU, zSU);
    }
    if (!std::isfinite(sum)) {
        ReportIntegrationFault();
        return std::nullopt;
    }
    const double result = sum;
    ui().yieldEvents();
    return result;
}

} // namespace vx
