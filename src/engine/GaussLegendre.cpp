#include "engine/GaussLegendre.h"

#include <array>
#include <cmath>

namespace vx {

namespace {

constexpr double kPi = 3.14159265358979; // the program's decimal value of pi
constexpr int kMaxCachedPoints = 128;

// Roots z (descending from near 1) and weights of the n-point rule on [-1, 1], for
// i = 1..ceil(n/2). Only the first half is kept; the rule is symmetric.
struct UnitRule {
    bool ready = false;
    std::array<double, kMaxCachedPoints / 2 + 2> z{};
    std::array<double, kMaxCachedPoints / 2 + 2> w{};
};

// The Legendre polynomial of degree n at z by the three-term recurrence, and its derivative.
void Legendre(int n, double z, double& value, double& derivative) {
    double p1 = 1.0;
    double p2 = 0.0;
    for (int j = 1; j <= n; ++j) {
        const double p3 = p2;
        p2 = p1;
        p1 = ((2.0 * j - 1.0) * z * p2 - (j - 1.0) * p3) / j;
    }
    value = p1;
    derivative = n * (z * p1 - p2) / (z * z - 1.0);
}

// Newton iteration on the Legendre polynomial of degree n from the classical starting value.
void UnitRoot(int n, int i, double& z, double& w) {
    z = std::cos(kPi * (i - 0.25) / (n + 0.5));
    double pn = 0;
    double pp = 0;
    while (true) {
        Legendre(n, z, pn, pp);
        const double step = pn / pp;
        z -= step;
        if (std::fabs(step) < 1e-14) {
            break;
        }
    }
    // The weight takes the derivative at the accepted root itself, which keeps the moments
    // of the rule exact to a few units of the last place.
    Legendre(n, z, pn, pp);
    w = 2.0 / ((1.0 - z * z) * pp * pp);
}

const UnitRule* CachedRule(int n) {
    static std::array<UnitRule, kMaxCachedPoints + 1> rules;
    if (n > kMaxCachedPoints) {
        return nullptr;
    }
    UnitRule& rule = rules[n];
    if (!rule.ready) {
        const int m = (n + 1) / 2;
        for (int i = 1; i <= m; ++i) {
            UnitRoot(n, i, rule.z[i], rule.w[i]);
        }
        rule.ready = true;
    }
    return &rule;
}

} // namespace

void GaussLegendre(double x1, double x2, double* nodes, double* weights, int n) {
    if (n < 1) {
        return;
    }
    const int m = (n + 1) / 2;
    const double xm = (x2 + x1) / 2.0;
    const double xl = (x2 - x1) / 2.0;
    const UnitRule* rule = CachedRule(n);
    for (int i = 1; i <= m; ++i) {
        double z = 0;
        double w = 0;
        if (rule) {
            z = rule->z[i];
            w = rule->w[i];
        } else {
            UnitRoot(n, i, z, w);
        }
        nodes[i] = xm - xl * z;
        nodes[n + 1 - i] = xm + xl * z;
        weights[i] = xl * w;
        weights[n + 1 - i] = weights[i];
    }
}

} // namespace vx
