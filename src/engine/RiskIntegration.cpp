#include "engine/RiskIntegration.h"

#include "engine/GaussLegendre.h"
#include "engine/MathLibrary.h"
#include "engine/UiService.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace vx {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// An edge narrower than the interval over this ratio splits the interval at the edge.
constexpr double kSplitRatio = 30;
// A panel wider than this many edge widths gets a refinement panel beside the edge ...
constexpr double kRefineRatio = 100;
// ... kEdgeHalfWidth edge widths wide (the edge's normal tail is below 1e-23 beyond it).
constexpr double kEdgeHalfWidth = 10;

enum class Dist { Normal, LogNormal, Exponential, Uniform, Other };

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
    double scale = 0;    // measurement error scale in the integration variable
    double sqrt2Pi = 0;  // the square root of 2 pi
    bool failed = false; // zero spread: the integrand has no value (OperationFailed)
    bool fault = false;  // an arithmetic fault at every x (a zero divisor)

    double Evaluate(double x) const;
};

RiskModel MakeModel(const AnalysisState& s, std::string_view distribution, double A, double B,
                    double sd, bool twoSided, bool singleUpper, double C, double D, double u) {
    RiskModel m;
    m.dist = DistributionOf(distribution);
    m.A = A;
    m.B = B;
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
            return density * (Normal((B - x) / scale) - Normal((A - x) / scale));
        }
        if (singleUpper) {
            return density * Normal((B - x) / scale);
        }
        return density * Normal((x - A) / scale);
    }
    case Dist::LogNormal: {
        const double m = W * std::exp(sigma * x);
        if (!std::isfinite(m)) {
            return kNaN; // overflow of the exponential
        }
        const double density = std::exp(-x * x / 2.0) / sqrt2Pi;
        if (beyondLimit) {
            return density * (1.0 - Normal((A - m) / scale));
        }
        return density * (Normal((B - m) / scale) - Normal((A - m) / scale));
    }
    case Dist::Exponential: {
        const double density = lambda * std::exp(-lambda * x);
        if (withinLimit) {
            // Measured between the bound (0) and B.
            return density * (Normal((B - x) / scale) + Normal(x / scale) - 1.0);
        }
        // Measured beyond the acceptance limit A.
        return density * (1.0 - Normal((A - x) / scale));
    }
    case Dist::Uniform:
        if (x > D || x < -C) {
            return 0;
        }
        return (Normal((B - x) / scale) - Normal((A - x) / scale)) / (2.0 * D);
    case Dist::Other:
        break;
    }
    return 0;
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
    double x = x0;
    for (int n = 0;; ++n) {
        const double f = (x == xr) ? f0 : m.Evaluate(x);
        if (!std::isfinite(f)) {
            return Outcome::Fault;
        }
        if (!(threshold < f)) {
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

// The integration variable of a normalised LogNormal value r: ln(r / W) / sigma.
bool LogScore(double r, double W, double sigma, double& z) {
    if (!(r > 0) || !(W > 0) || sigma == 0) {
        return false;
    }
    z = std::log(r / W) / sigma;
    return std::isfinite(z);
}

// Normalised LogNormal tolerance ratios (limit - phys) / (mode - phys).
bool LogRatio(const RiskModel& m, double limit, double& r) {
    const double span = m.mode - m.phys;
    if (span == 0) {
        return false;
    }
    r = (limit - m.phys) / span;
    return std::isfinite(r);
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
            if (!LogRatio(m, m.upperLimit, ru) || !LogRatio(m, m.lowerLimit, rl) ||
                !LogScore(ru, m.W, m.sigma, zu) || !LogScore(rl, m.W, m.sigma, zl)) {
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
        if (!LogRatio(m, m.singleLower ? m.lowerLimit : m.upperLimit, r) ||
            !LogScore(r, m.W, m.sigma, z)) {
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
        const double W = std::exp(m.sigma * m.sigma);
        double ru = 0, rl = 0, zu = 0, zl = 0;
        if (m.twoSided) {
            if (!LogRatio(m, m.upperLimit, ru) || !LogRatio(m, m.lowerLimit, rl) ||
                !LogScore(std::fabs(ru), W, m.sigma, zu) ||
                !LogScore(std::fabs(rl), W, m.sigma, zl)) {
                return Outcome::Fault;
            }
            return WalkBothWays(m, -std::fabs(zl), std::fabs(zu), probeRatio, lower, upper);
        }
        double r = 0, z = 0;
        if (!LogRatio(m, m.singleUpper ? m.upperLimit : m.lowerLimit, r) ||
            !LogScore(std::fabs(r), W, m.sigma, z)) {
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

// A place where the integrand changes within a width w (0: a jump).
struct Edge {
    double x = 0;
    double w = 0;
};
using Edges = std::array<Edge, 4>;

void AddEdge(Edges& edges, int& n, double x, double w) {
    if (std::isfinite(x) && std::isfinite(w)) {
        edges[n++] = {x, std::fabs(w)};
    }
}

// The acceptance edges of the integrand in the integration variable.
int EdgesOf(const RiskModel& m, Edges& edges) {
    int n = 0;
    switch (m.dist) {
    case Dist::Normal:
        if (m.twoSided || !m.singleUpper) {
            AddEdge(edges, n, m.A, m.scale);
        }
        if (m.twoSided || m.singleUpper) {
            AddEdge(edges, n, m.B, m.scale);
        }
        break;
    case Dist::LogNormal:
        // m(x) crosses a normalised limit a > 0 at ln(a / W) / sigma, within q / (sigma a).
        for (int i = 0; i < (m.beyondLimit ? 1 : 2); ++i) {
            const double a = i == 0 ? m.A : m.B;
            if (a > 0) {
                AddEdge(edges, n, std::log(a / m.W) / m.sigma, m.scale / (m.sigma * a));
            }
        }
        break;
    case Dist::Exponential:
        if (m.withinLimit) {
            AddEdge(edges, n, 0, m.scale);
            AddEdge(edges, n, m.B, m.scale);
        } else {
            AddEdge(edges, n, m.A, m.scale);
        }
        break;
    case Dist::Uniform:
        AddEdge(edges, n, m.A, m.scale);
        AddEdge(edges, n, m.B, m.scale);
        AddEdge(edges, n, -m.C, 0);
        AddEdge(edges, n, m.D, 0);
        break;
    case Dist::Other:
        break;
    }
    return n;
}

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

// The integral of f from lower to upper, in panels split at the sharp edges (see the header).
template <class F>
double IntegratePanels(const F& f, double lower, double upper, const Edge* edges, int edgeCount) {
    double a = lower;
    double b = upper;
    double sign = 1;
    if (a > b) {
        std::swap(a, b);
        sign = -1;
    }
    const double length = b - a;
    if (!(length > 0)) {
        return sign * Panel(f, a, b); // a degenerate interval: every weight is 0
    }
    const double near = 1e-9 * length;

    // Panel ends: the interval's ends and the sharp edges inside it.
    std::array<double, 16> ends{};
    int n = 0;
    ends[n++] = a;
    ends[n++] = b;
    for (int e = 0; e < edgeCount; ++e) {
        const Edge& edge = edges[e];
        if (edge.x > a + near && edge.x < b - near && edge.w * kSplitRatio < length) {
            ends[n++] = edge.x;
        }
    }
    std::sort(ends.begin(), ends.begin() + n);

    // Refinement panels beside every sharp edge at a panel end.
    const int base = n;
    for (int e = 0; e < edgeCount; ++e) {
        const Edge& edge = edges[e];
        if (edge.w == 0) {
            continue;
        }
        for (int i = 0; i < base; ++i) {
            if (std::fabs(ends[i] - edge.x) > near) {
                continue;
            }
            const double half = kEdgeHalfWidth * edge.w;
            if (i > 0 && ends[i] - ends[i - 1] > kRefineRatio * edge.w) {
                ends[n++] = ends[i] - half;
            }
            if (i + 1 < base && ends[i + 1] - ends[i] > kRefineRatio * edge.w) {
                ends[n++] = ends[i] + half;
            }
            break;
        }
    }
    std::sort(ends.begin(), ends.begin() + n);

    double sum = 0;
    for (int i = 0; i + 1 < n; ++i) {
        if (ends[i + 1] > ends[i]) {
            sum += Panel(f, ends[i], ends[i + 1]);
        }
    }
    return sign * sum;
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

std::optional<double> IntegrateRisk(AnalysisState& s, std::string_view mode,
                                    std::string_view distribution, double A, double B, double sd,
                                    bool twoSided, bool singleUpper, double C, double D, double u,
                                    double probeRatio) {
    const RiskModel m = MakeModel(s, distribution, A, B, sd, twoSided, singleUpper, C, D, u);
    double lower = 0;
    double upper = 0;
    const Outcome o = (mode == "xy") ? InToleranceLimits(m, probeRatio, lower, upper)
                                     : FullRangeLimits(m, probeRatio, lower, upper);
    if (o == Outcome::Fault) {
        ReportIntegrationFault();
        return std::nullopt;
    }
    if (o == Outcome::Failed || m.failed) {
        s.OperationFailed = true;
        return std::nullopt;
    }
    if (m.fault) {
        ReportIntegrationFault();
        return std::nullopt;
    }
    Edges edges;
    const int edgeCount = EdgesOf(m, edges);
    const double sum = IntegratePanels([&m](double x) { return m.Evaluate(x); }, lower, upper,
                                       edges.data(), edgeCount);
    if (!std::isfinite(sum)) {
        ReportIntegrationFault();
        return std::nullopt;
    }
    s.OperationFailed = false;
    return sum;
}

std::optional<double> IntegrateNormalRisk(AnalysisState& s, double ratio, double zSU, double zMTE) {
    const double k = ratio * zMTE;
    if (zSU == 0 || !std::isfinite(zSU) || !std::isfinite(k)) {
        ReportIntegrationFault();
        return std::nullopt;
    }
    // In tolerance at x (SU standard deviations) and measured within +-zSU: the measured value
    // has the standard deviation zSU / k.
    const auto integrand = [k, zSU](double x) {
        return std::exp(-x * x / 2.0) *
               (Normal(k * (1.0 + x / zSU)) + Normal(k * (1.0 - x / zSU)) - 1.0);
    };
    Edges edges;
    int edgeCount = 0;
    if (k != 0) {
        AddEdge(edges, edgeCount, -zSU, zSU / k);
        AddEdge(edges, edgeCount, zSU, zSU / k);
    }
    const double sum = IntegratePanels(integrand, -zSU, zSU, edges.data(), edgeCount);
    if (!std::isfinite(sum)) {
        ReportIntegrationFault();
        return std::nullopt;
    }
    const double result = sum / std::sqrt(s.Pi * 2.0);
    ui().yieldEvents();
    return result;
}

} // namespace vx
