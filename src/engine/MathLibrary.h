// The mathematics library of the risk engine: the standard normal distribution and its
// inverse, the Student t quantile and coverage probability, log-gamma, and small min/max and
// sign helpers. Every function is total: arguments outside a function's range give the value
// stated beside it, never an exception.
#pragma once

namespace vx {

// Standard normal cumulative probability Phi(x).
double Normal(double x);

// Standard normal quantile Phi^-1(p) for 0 < p < 1 (full double precision);
// -inf at p <= 0 and +inf at p >= 1, NaN for NaN.
double InvNorm(double p);

// One-sided Student t quantile: t with P(T < t) = p for df degrees of freedom.
// 0 when df <= 0 or p is outside (0, 1); the normal quantile when df is infinite.
double StudentsT(double df, double p);

// Probability that a Student t variable with df degrees of freedom lies between -t and t.
// df <= 0 or infinite stands for unlimited degrees of freedom (the normal probability).
double tDistribution(double t, double df);

// ln Gamma(x) for x > 0.
double Gammln(double x);

inline double dMax(double a, double b) {
    return a > b ? a : b;
}
inline double dMin(double a, double b) {
    return a < b ? a : b;
}
inline int iMax(int a, int b) {
    return a > b ? a : b;
}
inline int iMin(int a, int b) {
    return a < b ? a : b;
}

// The sign of x: 1, -1, or 0 for zero (and NaN).
inline int Sign(double x) {
    return x > 0 ? 1 : (x < 0 ? -1 : 0);
}

} // namespace vx
