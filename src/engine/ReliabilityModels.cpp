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

void ReportEvaluationFault(AnalysisState& s) {
    MsgBox(kEvaluationFault, msg::Critical, "Reliability Function Error");
    s.OperationFailed = true;
}

// 2 Phi(sqrt(|2 / D|)) - 1, the in-tolerance probability of a random walk of variance term D.
double RandomWalkReliability(double D) {
    return 2.0 * Normal(Sqrt(std::fabs(Div(2.0, D)))) - 1.0;
}

double GammaShape(double u) {
    return 1.0 + u + u * u / 2.0 + u * u * u / 6.0;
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
        if (D <= 0) {
            return 1.0;
        }
        return Normal(Sqrt(std::fabs(Div(2.0, D))));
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
        if (b == 0) {
            return 0.0;
        }
        return RandomWalkReliability(t * b + a);
    case 8: {
        if (a == 0 && t == 0) {
            return 1.0;
        }
        const double D = (1.0 - Exp(-c * t)) * b + a;
        if (D <= 0) {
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

void ReliabilityAt(AnalysisState& s, const std::string& model, double a, double b, double c,
                   double t, double& R) {
    if (t == 0 || b == 0) {
        return;
    }
    try {
        switch (ReliabilityModelNumber(model)) {
        case 1:
            R = Fin(a * Exp(-b * t));
            break;
        case 2: {
            const double y = Div(a * t, b) + 1.0;
            R = y <= 0 ? 0.0 : Div(1.0, Pow(y, b));
            break;
        }
        case 3: {
            const double r = Fin(a * Exp(-Pow(b * t, c)));
            R = r <= 0 ? 1e-12 : r;
            break;
        }
        case 4: {
            const double u = b * t;
            R = Fin(a * Exp(-u) * GammaShape(u));
            break;
        }
        case 5:
            if (2.0 * c * t + b < 0) {
                R = 0.0;
            } else {
                R = Fin(a * Exp(-Fin(c * t * t + b * t)));
            }
            break;
        case 6:
            R = Div(1.0, 1.0 + Fin(Exp(a * t) * Exp(-a * b)));
            break;
        case 7:
            R = RandomWalkReliability(b * t + a);
            break;
        case 8:
            R = RandomWalkReliability((1.0 - Exp(-c * t)) * b + a);
            break;
        default:
            break;
        }
    } catch (const ArithmeticFault&) {
        ReportEvaluationFault(s);
    }
}

void EvaluateReliabilityModel(AnalysisState& s, const std::string& model, double a, double b,
                              double c, double T, double& BOP, double& AOP, double& EOP) {
    const int number = ReliabilityModelNumber(model);
    if (T == 0 || b == 0 || number == 0) {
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
            if (b == 1) {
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
            AOP = Div(sh * BOP * IncompleteGamma(sh, L), Pow(L, sh));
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
            if (2.0 * c * T + b < 0) {
                EOP = 0.0;
            } else {
                EOP = Fin(a * Exp(-Fin(c * T * T + b * T)));
            }
            AOP = Fin(a * average());
            break;
        case 6:
            if (a <= 0) {
                BOP = 1.0;
                AOP = average();
                break;
            }
            {
                const double m = -a * b;
                if (m < -250) {
                    BOP = 1.0;
                    const double sw = a * T + m;
                    EOP = sw > 250 ? 0.0 : (sw < -250 ? 1.0 : 1.0 / (1.0 + std::exp(sw)));
                    AOP = average();
                } else if (m > 250) {
                    BOP = 0.0;
                    AOP = 0.0;
                    EOP = 0.0;
                } else {
                    BOP = 1.0 / (1.0 + std::exp(m));
                    const double sw = (T - b) * a;
                    if (sw < -250) {
                        EOP = 1.0;
                        AOP = 1.0;
                    } else if (sw > 250) {
                        EOP = 0.0;
                        AOP = average();
                    } else {
                        EOP = 1.0 / (1.0 + std::exp(sw));
                        AOP = average();
                    }
                }
            }
            break;
        case 7:
            BOP = a <= 0 ? 1.0 : RandomWalkReliability(a);
            EOP = RandomWalkReliability(b * T + a);
            AOP = 2.0 * average() - 1.0;
            break;
        case 8:
            BOP = a <= 0 ? 1.0 : RandomWalkReliability(a);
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
