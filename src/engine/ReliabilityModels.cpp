// Evaluation of the reliability models: R(t), the interval probabilities BOP, AOP, EOP and the
// 40-point average.
#include "engine/GaussLegendre.h"
#include "engine/MathLibrary.h"
#include "engine/Reliability.h"
#include "engine/ReliabilityArithmetic.h"
#include "engine/StatisticsPrimitives.h"
#include "engine/UiService.h"

#include <cfloat>
#include <cmath>
#include <optional>

namespace vx {

using namespace reliability;

namespace {

constexpr int kAveragePoints = 40;

const char* const kEvaluationFault = "A fatal error has occurred in computing the selected "
                                     "reliability function.  Please try again with different "
                                     "input parameters.";
const char* const kIntegrandFault = "A fatal math error occurred while solving for reliability "
                                    "model coefficients.  Please try another combination of "
                                    "inputs.";
const char* const kIntegrationFault = "A fatal math error occurred during function integration.  "
                                      "Please try a different set of inputs.";

// 2 Phi(sqrt(|2 / D|)) - 1, the in-tolerance probability of a random walk of variance term D.
double RandomWalkReliability(double D) {
    return 2.0 * Normal(Sqrt(std::fabs(Div(2.0, D)))) - 1.0;
}

double GammaShape(double u) {
    return 1.0 + u + u * u / 2.0 + u * u * u / 6.0;
}

// 1 / (1 + e^s), the Warranty's reliability at s = a (t - b), for either sign of a: 1 below
// s = -250 and 0 above 250, where the exponential alone would overflow.
double WarrantyValue(double s) {
    if (s < -250) {
        return 1.0;
    }
    if (s > 250) {
        return 0.0;
    }
    return 1.0 / (1.0 + std::exp(s));
}

// The random walks' in-tolerance probability at t = 0: 1 for a variance term of 0, else the
// model's 2 Phi(sqrt(|2 / a|)) - 1.
double RandomWalkStart(double a) {
    return a == 0 ? 1.0 : RandomWalkReliability(a);
}

bool NoCoefficients(double a, double b, double c) {
    return a == 0 && b == 0 && c == 0;
}

const char* const kOutsideModel = "The reliability model gives no in-tolerance probability at "
                                  "this time (a value below 0 % or above 100 %): its "
                                  "coefficients are outside the model.";

// R(t) of model number 1..8 as ReliabilityAt gives it, for every sign of the coefficients (a
// Mortality Drift before its peak, a rising Warranty, a b of 0); throws on a fault.
double ModelValueAt(int model, double a, double b, double c, double t) {
    switch (model) {
    case 1:
        return Fin(a * Exp(-b * t));
    case 2: {
        const double y = Div(a * t, b) + 1.0;
        return y <= 0 ? 0.0 : Div(1.0, Pow(y, b));
    }
    case 3: {
        const double r = Fin(a * Exp(-Pow(b * t, c)));
        return r == 0 ? 1e-12 : r; // an underflow; a negative value stays outside the model
    }
    case 4: {
        const double u = b * t;
        return Fin(a * Exp(-u) * GammaShape(u));
    }
    case 5:
        return Fin(a * Exp(-Fin(c * t * t + b * t)));
    case 6:
        return WarrantyValue(Fin(a * (t - b)));
    case 7:
        return RandomWalkReliability(b * t + a);
    case 8:
        return RandomWalkReliability((1.0 - Exp(-c * t)) * b + a);
    default:
        return 0.0;
    }
}

// The integrand of the averages (throws on a fault). The Mortality Drift is the model's own
// e^(-(b t + c t^2)), the same function the EOP evaluates, so the average is that of the model.
double IntegrandValue(int model, double a, double b, double c, double t) {
    switch (model) {
    case 1:
        return Exp(-b * t);
    case 2: {
        const double y = Div(t * a, b) + 1.0;
        if (y <= 0) {
            return 0.0;
        }
        return Div(1.0, Pow(y, b));
    }
    case 3:
        return Exp(-Pow(t * b, c));
    case 4: {
        const double u = t * b;
        return Fin(Exp(-u) * GammaShape(u));
    }
    case 5:
        return Exp(-Fin(t * (b + c * t)));
    case 6: {
        const double sw = (t - b) * a;
        if (sw < -250) {
            return 1.0;
        }
        if (sw > 250) {
            return 0.0;
        }
        return 1.0 / (1.0 + std::exp(sw));
    }
    case 7:
        return Normal(Sqrt(std::fabs(Div(2.0, t * b + a))));
    case 8: {
        const double D = (1.0 - Exp(-c * t)) * b + a;
        if (D == 0) {
            return 1.0; // the limit of a variance term of 0
        }
        return Normal(Sqrt(std::fabs(Div(2.0, D)))); // the model's |2 / D|, as its EOP
    }
    default:
        return 0.0;
    }
}

// R(t) of ReliabilityFunction, in double precision (throws on a fault).
double FunctionValue(int model, double t, double a, double b, double c) {
    switch (model) {
    case 1:
        return Fin(a * Exp(-b * t));
    case 2: {
        if (b == 0) {
            return 0.0;
        }
        const double y = 1.0 + Div(t * a, b);
        if (y <= 0) {
            return 0.0;
        }
        return Div(1.0, Pow(y, b));
    }
    case 3:
        return Fin(a * Exp(-Pow(t * b, c)));
    case 4: {
        const double u = t * b;
        return Fin(a * Exp(-u) * GammaShape(u));
    }
    case 5:
        return Fin(a * Exp(-Fin(c * t * t + b * t)));
    case 6: {
        const double sw = (t - b) * a;
        if (sw < -250) {
            return 1.0;
        }
        if (sw > 250) {
            return 0.0;
        }
        return 1.0 / (1.0 + std::exp(sw));
    }
    case 7:
        if (a == 0 && t == 0) {
            return 1.0;
        }
        if (a == 0 && b == 0) {
            return 0.0; // no coefficients
        }
        return RandomWalkReliability(t * b + a); // a b of 0 is a flat walk
    case 8: {
        if (a == 0 && t == 0) {
            return 1.0;
        }
        const double D = (1.0 - Exp(-c * t)) * b + a;
        if (D == 0) {
            return 1.0;
        }
        return RandomWalkReliability(D);
    }
    default:
        return 0.0;
    }
}

} // namespace

int ReliabilityModelNumber(const std::string& model) {
    for (int i = 1; i <= 8; ++i) {
        if (kReliabilityModelNames[i] == model) {
            return i;
        }
    }
    return 0;
}

float ReliabilityFunction(const std::string& model, double t, double a, double b, double c) {
    const double r = FunctionValue(ReliabilityModelNumber(model), t, a, b, c);
    if (std::fabs(r) > FLT_MAX) {
        Fault(kOverflowFault); // beyond single precision
    }
    return static_cast<float>(r);
}

void ReportEvaluationFault(AnalysisState& s) {
    MsgBox(kEvaluationFault, msg::Critical, "Reliability Function Error");
    s.OperationFailed = true;
}

void ReportOutsideModel(AnalysisState& s) {
    MsgBox(kOutsideModel, msg::Exclamation, "Reliability Function Error");
    s.OperationFailed = true;
}

void ReliabilityAt(AnalysisState& s, const std::string& model, double a, double b, double c,
                   double t, double& R) {
    const int number = ReliabilityModelNumber(model);
    if (t == 0 || number == 0 || NoCoefficients(a, b, c)) {
        return;
    }
    try {
        const double r = ModelValueAt(number, a, b, c, t);
        if (!IsModelProbability(r)) {
            ReportOutsideModel(s);
            return;
        }
        R = r;
    } catch (const ArithmeticFault&) {
        ReportEvaluationFault(s);
    }
}

std::optional<double> ReliabilityAtQuietly(const std::string& model, double a, double b, double c,
                                           double t) {
    const int number = ReliabilityModelNumber(model);
    if (t == 0 || number == 0 || NoCoefficients(a, b, c)) {
        return std::nullopt;
    }
    try {
        const double r = ModelValueAt(number, a, b, c, t);
        if (!IsModelProbability(r)) {
            return std::nullopt;
        }
        return r;
    } catch (const ArithmeticFault&) {
        return std::nullopt;
    }
}

void EvaluateReliabilityModel(AnalysisState& s, const std::string& model, double a, double b,
                              double c, double T, double& BOP, double& AOP, double& EOP) {
    const int number = ReliabilityModelNumber(model);
    if (T == 0 || number == 0 || NoCoefficients(a, b, c)) {
        return;
    }
    bool recompute = true;
    // The average of the model's integrand over [0, T].
    auto average = [&] {
        double S = 0;
        IntegrateReliability(s, 0.0, T, number, a, b, c, S, recompute);
        return Div(S, T);
    };
    try {
        switch (number) {
        case 1:
            BOP = a;
            EOP = Fin(a * Exp(-b * T));
            AOP = Fin(a * average());
            break;
        case 2: {
            BOP = 1.0;
            const double y = Div(a * T, b) + 1.0;
            if (y <= 0) {
                EOP = 0.0;
                AOP = 0.0;
                ReportEvaluationFault(s);
                return;
            }
            EOP = Div(1.0, Pow(y, b));
            if (a == 0) {
                AOP = 1.0; // the model is 1 throughout
            } else if (b == 1) {
                AOP = Div(b * Log(y), a * T);
            } else {
                AOP = Div(b * (y * EOP - 1.0), (1.0 - b) * a * T);
            }
            break;
        }
        case 3: {
            BOP = a;
            const double bTc = Pow(b * T, c);
            const double eop = Fin(a * Exp(-bTc));
            EOP = eop <= 0 ? 1e-12 : eop;
            // The exponent of the EOP is (b T)^c itself; when the EOP underflows that exponent
            // is still the one the average needs (the clamped 1e-12 would stand for 27.6).
            double L = 0;
            if (a > 0 && eop <= 0) {
                L = bTc;
            } else if (Div(BOP, EOP) > 0) {
                L = Log(BOP / EOP);
            }
            const double sh = Div(1.0, c);
            // L = 0: a flat model (b = 0, or a = 0), whose average is its value.
            AOP = L == 0 ? BOP : Div(sh * BOP * IncompleteGamma(sh, L), Pow(L, sh));
            break;
        }
        case 4: {
            BOP = a;
            const double u = b * T;
            EOP = Fin(a * Exp(-u) * GammaShape(u));
            AOP = Fin(a * average());
            break;
        }
        case 5:
            BOP = a;
            EOP = Fin(a * Exp(-Fin(c * T * T + b * T)));
            AOP = Fin(a * average());
            break;
        case 6:
            // Falling for a > 0, rising for a < 0, 1/2 throughout for a = 0.
            BOP = WarrantyValue(Fin(-a * b));
            EOP = WarrantyValue(Fin(a * (T - b)));
            AOP = average();
            break;
        case 7:
            BOP = RandomWalkStart(a);
            EOP = RandomWalkReliability(b * T + a);
            AOP = 2.0 * average() - 1.0;
            break;
        case 8:
            BOP = RandomWalkStart(a);
            EOP = RandomWalkReliability((1.0 - Exp(-c * T)) * b + a);
            AOP = 2.0 * average() - 1.0;
            break;
        default:
            break;
        }
    } catch (const ArithmeticFault&) {
        ReportEvaluationFault(s);
    }
}

void IntegrateReliability(AnalysisState& s, double t1, double t2, int model, double a, double b,
                          double c, double& S, bool& recompute) {
    auto& nodes = s.ReliabilityGaussNodes;
    auto& weights = s.ReliabilityGaussWeights;
    if (recompute) {
        GaussLegendre(t1, t2, nodes.data(), weights.data(), kAveragePoints);
        recompute = false;
    }
    S = 0;
    s.OperationFailed = false;
    for (int i = 1; i <= kAveragePoints; ++i) {
        const double f = ReliabilityIntegrand(s, model, a, b, c, nodes[i]);
        const double sum = S + weights[i] * f;
        if (!std::isfinite(sum)) {
            MsgBox(kIntegrationFault, msg::Critical, "Function Integration Error");
            return;
        }
        S = sum;
        if (s.OperationFailed) {
            return;
        }
    }
}

double ReliabilityIntegrand(AnalysisState& s, int model, double a, double b, double c, double t) {
    try {
        return IntegrandValue(model, a, b, c, t);
    } catch (const ArithmeticFault&) {
        MsgBox(kIntegrandFault, msg::Critical, "Reliability Function Error");
        s.OperationFailed = true;
        return 0.0;
    }
}

} // namespace vx
