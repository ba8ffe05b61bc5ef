// Reliability models: the probability R(t) that a parameter is in tolerance at a time t since
// calibration or test, for eight model forms with up to three coefficients a, b, c, and the
// inverse problems the reliability worksheet asks for.
//
//   No. Name                      R(t)
//   1   "Exponential"             a e^(-b t)
//   2   "Mixed Exponential"       (1 + a t / b)^(-b)
//   3   "Weibull"                 a e^(-(b t)^c)
//   4   "Gamma"                   a e^(-u) (1 + u + u^2/2 + u^3/6), u = b t
//   5   "Mortality Drift"         a e^(-(b t + c t^2))
//   6   "Warranty"                1 / (1 + e^(a (t - b)))
//   7   "Random Walk"             2 Phi(Q) - 1, Q = sqrt(|2 / (a + b t)|)
//   8   "Restricted Random Walk"  2 Phi(Q) - 1, Q = sqrt(|2 / (a + b (1 - e^(-c t)))|)
//
// For an interval T: BOP = R(0), EOP = R(T) and AOP = (1/T) times the integral of R over
// [0, T], all fractions. Each routine keeps its own guards and special values, as documented
// beside it; none of them touches any variable of the SU statistics.
//
// Arithmetic faults (overflow, division by zero, the logarithm or root of a value out of
// range, a fractional power of a negative number) are detected explicitly: no NaN or infinity
// is ever written to an output. Where a routine reports a fault it does so with its own
// message and sets OperationFailed, as stated beside it; the routines without a handler throw
// ArithmeticFault, before writing the output concerned.
#pragma once

#include "engine/AnalysisState.h"
#include "engine/ArithmeticFault.h"

#include <array>
#include <optional>
#include <string>

namespace vx {

// The eight model names; a model's number is its position in this list (1..8).
inline const std::array<std::string, 9> kReliabilityModelNames{
    "",         "Exponential", "Mixed Exponential",     "Weibull", "Gamma", "Mortality Drift",
    "Warranty", "Random Walk", "Restricted Random Walk"};

// The model number (1..8) of a model name, 0 for any other text.
int ReliabilityModelNumber(const std::string& model);

// ---------------------------------------------------------------- model evaluation

// R(t) of the named model in single precision, 0 for a name not in the list (and for a Random
// Walk without coefficients; a b of 0 is a flat walk). No message: throws ArithmeticFault (a
// value beyond single precision is an overflow).
float ReliabilityFunction(const std::string& model, double t, double a, double b, double c);

// Writes R(t), the model's formula for every sign of its coefficients (a Mortality Drift before
// its peak, a rising Warranty, a b of 0), into R; acts only when t <> 0, the name is a model and
// the coefficients are not all 0 (none entered). A Weibull value that underflows to 0 becomes
// 1e-12. An arithmetic fault shows "A fatal error has occurred in computing the selected
// reliability function. ..." ("Reliability Function Error", critical), a value outside 0..1
// (no probability) "The reliability model gives no in-tolerance probability at this time ...:
// its coefficients are outside the model." (the same title, exclamation); either sets
// OperationFailed and leaves R unchanged.
void ReliabilityAt(AnalysisState& s, const std::string& model, double a, double b, double c,
                   double t, double& R);

// The message of a value outside 0..1, which is no probability: "The reliability model gives no
// in-tolerance probability at this time (a value below 0 % or above 100 %): its coefficients are
// outside the model." ("Reliability Function Error", exclamation); sets OperationFailed.
void ReportOutsideModel(AnalysisState& s);
// The message of an arithmetic fault of the model: "A fatal error has occurred in computing the
// selected reliability function. ..." ("Reliability Function Error", critical); sets
// OperationFailed.
void ReportEvaluationFault(AnalysisState& s);

// Whether a value the model gives is an in-tolerance probability (0..1, both ends included: a
// model that stays at 1, or that has fallen to exactly 0, is inside the model).
inline bool IsModelProbability(double r) {
    return r >= 0 && r <= 1;
}

// The value ReliabilityAt writes, without a message and without OperationFailed; nothing where
// ReliabilityAt leaves R unchanged.
std::optional<double> ReliabilityAtQuietly(const std::string& model, double a, double b, double c,
                                           double t);

// Writes BOP, EOP and AOP of the named model over the interval T, for every sign of the
// coefficients (the Warranty rising for a < 0, the Mortality Drift before its peak, a b of 0, a
// Mixed Exponential with a = 0 that is 1 throughout); acts only when T <> 0, the name is a model
// and the coefficients are not all 0. A fault shows the message of ReliabilityAt, sets
// OperationFailed and ends the evaluation; outputs written before it keep their values.
void EvaluateReliabilityModel(AnalysisState& s, const std::string& model, double a, double b,
                              double c, double T, double& BOP, double& AOP, double& EOP);

// S = integral from t1 to t2 of ReliabilityIntegrand by the 40-point Gauss-Legendre rule. When
// recompute is true the nodes for [t1, t2] are computed and recompute becomes false; otherwise
// the nodes of the previous call are reused (the caller keeps t1 and t2 unchanged meanwhile).
// Clears OperationFailed first; stops after a node at which the integrand failed. A fault of
// the sum itself shows "A fatal math error occurred during function integration. ..."
// ("Function Integration Error") and ends with the partial sum.
void IntegrateReliability(AnalysisState& s, double t1, double t2, int model, double a, double b,
                          double c, double& S, bool& recompute);

// R(t) of model number 1..8 without its leading coefficient (0 for another number); the
// random walks give Phi(Q), whose average the caller turns into that of 2 Phi(Q) - 1; the
// Mortality Drift gives e^(-(b t + c t^2)) for any signs of b and c. A fault
// shows "A fatal math error occurred while solving for reliability model coefficients. ..."
// ("Reliability Function Error"), sets OperationFailed and gives 0.
double ReliabilityIntegrand(AnalysisState& s, int model, double a, double b, double c, double t);

// ---------------------------------------------------------------- coefficient solving

// Fits the coefficients a, b, c of model number 1..8 to BOP, AOP and EOP over the interval T,
// in closed form or by a root search on the one coefficient that has none. Clears
// OperationFailed first. Probabilities above 1, EOP > BOP, or (models 2, 3, 5, 8) AOP outside
// [EOP, BOP] show "Illegal Input Probabilities", set OperationFailed and write nothing. Inputs a
// model cannot use end the routine silently. A questionable solution (a failed search, or a
// sign change in the Mixed Exponential) is written and then reported as a "Reliability Model
// Glitch". An arithmetic fault shows "A fatal math error ocurred while solving ..." ("Reliability
// Function Error"), sets OperationFailed and the routine goes on with its next step. For the
// Warranty a BOP of exactly 1 is replaced by 0.999999999999 in the caller's variable.
void SolveReliabilityCoefficients(AnalysisState& s, double& BOP, double AOP, double EOP, double T,
                                  double& a, double& b, double& c, int model);

// Searches x with CoefficientObjective(x) = 0 from the starting value x (replaced by 1 outside
// [1, 100000]): bracket, expansion of the bracket, bisection to |F| < tol (tol is set to 1e-11).
// fail becomes true when the step halves to 0, the expansion finds no sign change within its
// limit, or the root is negative. x is written as the bisection goes. Stops when a trial sets
// OperationFailed. Throws ArithmeticFault.
void FindCoefficientRoot(AnalysisState& s, double BOP, double EOP, double AOP, double T, int model,
                         double& tol, double& x, bool& fail);

// F = the residual of trial x for model 2 (x = a T / b), 3 (x = 1 / c), 4 (x = b T), 5 (x = c)
// or 8 (x = c); F is not written for another model. Models 5 and 8 integrate with the shared
// recompute flag. Throws ArithmeticFault.
void CoefficientObjective(AnalysisState& s, double AOP, double BOP, double EOP, double T, int model,
                          double x, double& F, bool& recompute);

// ---------------------------------------------------------------- interval from the EOP

// Sets T to the time at which the named model falls to the target reliability Rstar. T is
// written only when a solution is found; otherwise a message says why ("Illegal EOP",
// "Ill-Conditioned Reliability Function", and for a suspect Gamma solution "Dubious Cal /Test
// Interval", after which T is still written). Nothing happens when a, b and c are all 0 or the
// name is not a model. Throws ArithmeticFault (for example the Random Walk with b = 0), with T
// unchanged; the caller reports it.
void SolveIntervalFromEOP(const std::string& model, double& T, double a, double b, double c,
                          double Rstar);

// Solves a e^(-u) (1 + u + u^2/2 + u^3/6) = Rstar for u >= 0 (bracket expansion from 0, then
// bisection to 1e-9), rounded to four decimals. fail becomes true when the bisection step halves
// to 0, or when no sign change exists (Rstar >= a): u is then 0 after a bounded expansion.
void SolveGammaInterval(double& u, double a, double Rstar, bool& fail);

} // namespace vx
