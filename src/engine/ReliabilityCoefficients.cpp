// Coefficients of a reliability model from its beginning-, average- and end-of-period
// reliabilities: closed forms where the model has them, otherwise a root search on the one
// coefficient that has none.
#include "engine/MathLibrary.h"
#include "engine/Reliability.h"
#include "engine/ReliabilityArithmetic.h"
#include "engine/StatisticsPrimitives.h"
#include "engine/UiService.h"

#include <cmath>
#include <string>

namespace vx {

using namespace reliability;

namespace {

// Bounds on the searches that the formulas alone would leave open: without a sign change the
// bracket would grow until its trial values overflow (or, with equal residuals at both ends,
// turn forever), and the lower Gamma end would halve forever. Reaching a bound marks the
// solution questionable.
constexpr int kMaxBracketExpansions = 1000;
constexpr double kMaxBracketMagnitude = 1e100;
constexpr int kMaxGammaEndMoves = 1100; // the lower end reaches 0 after about 1075 halvings

const char* const kSolveFault = "A fatal math error ocurred while solving for reliability model "
                                "coefficients.  Please try another combination of inputs.";

void ReportIllegalProbabilities() {
    const std::string text = std::string("One or more input probabilities are not allowed.") +
                             kCrLf + "Please check to see that input probabilities are" + kCrLf +
                             "greater than or equal to zero, less than or equal" + kCrLf +
                             "to one, and that BOP > AOP > EOP.";
    MsgBox(text, msg::Information, "Illegal Input Probabilities");
}

void ReportGlitch() {
    const std::string text = std::string("The parameters obtained by solution are questionable.") +
                             kCrLf + "The form of the reliability model selected may not be" +
                             kCrLf + "consistent with the input probabilities.";
    MsgBox(text, msg::Information, "Reliability Model Glitch");
}

// ln(BOP / EOP), or 0 when the ratio is not positive.
double LogRatio(double BOP, double EOP) {
    const double ratio = Div(BOP, EOP);
    return ratio > 0 ? Log(ratio) : 0.0;
}

// The busy pointer for the length of a long search, put back however the search ends.
class BusyPointer {
public:
    BusyPointer() { ui().setBusy(true); }
    ~BusyPointer() { ui().setBusy(false); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};

} // namespace

void CoefficientObjective(AnalysisState& s, double AOP, double BOP, double EOP, double T, int model,
                          double x, double& F, bool& recompute) {
    switch (model) {
    case 2: {
        if (x == 0) {
            x = 1.000000000001;
        }
        const double q = x + 1.0 > 0 ? Div(Log(Div(1.0, EOP)), Log(x + 1.0)) : 0.0;
        F = Fin(AOP - Div(Pow(EOP, 1.0 - Div(1.0, q)) - 1.0, (1.0 - q) * x));
        break;
    }
    case 3: {
        const double L = LogRatio(BOP, EOP);
        F = Fin(AOP - Div(BOP * x * IncompleteGamma(x, L), Pow(L, x)));
        break;
    }
    case 4:
        F = Fin(EOP - BOP * Exp(-x) * (1.0 + x + x * x / 2.0 + x * x * x / 6.0));
        break;
    case 5: {
        const double L = LogRatio(BOP, EOP);
        const double b = Div(L, T) - T * x;
        double S = 0;
        IntegrateReliability(s, 0.0, T, 5, BOP, b, x, S, recompute);
        F = Fin(AOP - Div(BOP * S, T));
        break;
    }
    case 8: {
        const double c1 = BOP < 1 ? RandomWalkTerm(BOP) : 0.0;
        const double c2 = RandomWalkTerm(EOP);
        const double d = Div(c2 - c1, 1.0 - Exp(-x * T));
        double S = 0;
        IntegrateReliability(s, 0.0, T, 8, c1, d, x, S, recompute);
        F = Fin(AOP - (Div(2.0 * S, T) - 1.0));
        break;
    }
    default:
        break;
    }
}

namespace {

// The bisection's halving on from its bracket [lo, lo + d] (f the signed residual at the last
// trial x), until the bracket holds no double between its ends: a residual below the tolerance
// still leaves the root uncertain in its tenth digit, and the coefficients are shown with every
// digit the objective resolves. Stops when a trial sets OperationFailed.
template <class Objective>
void HalveToTheLastDigit(AnalysisState& s, const Objective& F, double lo, double d, double sign,
                         double f, double& x) {
    while (f != 0) {
        d /= 2.0;
        const double mid = lo + d;
        if (mid <= lo || mid >= lo + 2.0 * d) {
            return;
        }
        f = F(mid);
        if (s.OperationFailed) {
            return;
        }
        x = mid;
        f *= sign;
        if (f < 0) {
            lo = mid;
        }
    }
}

} // namespace

void FindCoefficientRoot(AnalysisState& s, double BOP, double EOP, double AOP, double T, int model,
                         double& tol, double& x, bool& fail) {
    bool recompute = true;
    auto F = [&](double v) {
        double f = 0;
        CoefficientObjective(s, AOP, BOP, EOP, T, model, v, f, recompute);
        return f;
    };

    tol = 1e-11;
    if (x < 1 || x > 100000) {
        x = 1;
    }
    const double r = std::fabs(x / 5.1);
    fail = false;
    double lo = x / 2.0;
    double hi = 2.0 * x;
    double fLo = 0;
    double fHi = 0;

    if (model == 4) {
        // Each end moves once more after the value that ends its loop; the objective is
        // monotone, so the moved ends still bracket the root.
        int moves = 0;
        while (fLo >= 0) {
            if (++moves > kMaxGammaEndMoves) {
                fail = true;
                return;
            }
            fLo = F(lo);
            lo /= 2.0;
        }
        moves = 0;
        while (fHi <= 0) {
            if (++moves > kMaxGammaEndMoves) {
                fail = true;
                return;
            }
            fHi = F(hi);
            hi *= 2.0;
        }
    } else {
        fLo = F(lo);
        if (s.OperationFailed) {
            return;
        }
        fHi = F(hi);
        if (s.OperationFailed) {
            return;
        }
    }

    const double sign = fHi > fLo ? 1.0 : -1.0;

    int expansions = 0;
    while (fHi * fLo >= 0) {
        if (++expansions > kMaxBracketExpansions || std::fabs(lo) > kMaxBracketMagnitude ||
            std::fabs(hi) > kMaxBracketMagnitude) {
            fail = true;
            return;
        }
        if (std::fabs(fHi) > std::fabs(fLo)) {
            lo += (lo - hi) * r;
            fLo = F(lo);
        } else if (std::fabs(fHi) < std::fabs(fLo)) {
            hi += (hi - lo) * r;
            fHi = F(hi);
        } else {
            fHi = -fLo;
        }
    }

    double d = std::fabs(hi - lo);
    if (lo > hi) {
        lo = hi;
    }
    double f = F(lo);
    if (std::fabs(f) < tol) {
        x = lo;
    }
    while (std::fabs(f) >= tol) {
        d /= 2.0;
        if (d == 0) {
            fail = true;
            break;
        }
        x = lo + d;
        f = F(x);
        if (s.OperationFailed) {
            break;
        }
        f *= sign;
        if (f < 0) {
            lo = x;
        }
    }
    if (!fail && !s.OperationFailed) {
        HalveToTheLastDigit(s, F, lo, d, sign, f, x);
    }
    if (x < 0) {
        fail = true;
    }
}

namespace {

// One solution of a model's coefficients. Each step of it that meets an arithmetic fault reports
// it, fails the solution and is left without effect; the next step still runs.
struct CoefficientSolver {
    AnalysisState& s;
    double& BOP;
    double AOP;
    double EOP;
    double T;
    double& a;
    double& b;
    double& c;
    int model;
    bool questionable = false;
    double x = 0;
    double tol = 0;

    template <class Body> void step(Body&& body) {
        try {
            body();
        } catch (const ArithmeticFault&) {
            MsgBox(kSolveFault, msg::Critical, "Reliability Function Error");
            s.OperationFailed = true;
        }
    }
    void search(double start) {
        questionable = false;
        x = start;
        step([&] { FindCoefficientRoot(s, BOP, EOP, AOP, T, model, tol, x, questionable); });
    }
    void busySearch(double start) {
        BusyPointer busy;
        search(start);
    }
    // For the random walks the coefficient a comes from BOP before any guard.
    void randomWalkStart() {
        if (BOP > 0 && BOP < 1) {
            step([&] { a = RandomWalkTerm(BOP); });
        } else if (BOP == 1) {
            a = 0;
        }
    }

    // Each model's solution; false when a guard ends it before the glitch report.
    bool exponential() {
        if (BOP > 0) {
            a = BOP;
        }
        if (EOP <= 0 || T <= 0 || a <= 0) {
            return false;
        }
        step([&] { b = Div(-Log(Div(EOP, a)), T); });
        return true;
    }
    bool mixedExponential() {
        if (AOP <= 0 || EOP <= 0 || T <= 0) {
            return false;
        }
        search(1.0);
        if (1.0 + x > 0) {
            step([&] { b = Div(Log(Div(1.0, EOP)), Log(1.0 + x)); });
        }
        step([&] { a = Div(x * b, T); });
        if (a * b < 0) {
            a = std::fabs(a);
            b = std::fabs(b);
            questionable = true;
        }
        return true;
    }
    bool weibull() {
        a = BOP;
        if (AOP <= 0 || EOP <= 0 || T <= 0) {
            return false;
        }
        search(1.0);
        step([&] { b = Div(Pow(Log(Div(BOP, EOP)), x), T); });
        step([&] { c = Div(1.0, x); });
        return true;
    }
    bool gamma() {
        a = BOP;
        if (EOP <= 0 || T <= 0) {
            return false;
        }
        search(0.01 * T);
        step([&] { b = Div(x, T); });
        return true;
    }
    bool mortalityDrift() {
        a = BOP;
        if (AOP <= 0 || EOP <= 0 || T <= 0) {
            return false;
        }
        busySearch(0.0001);
        step([&] { b = Fin(Div(Log(Div(BOP, EOP)), T) - x * T); });
        c = x;
        return true;
    }
    bool warranty() {
        if (BOP <= 0 || EOP <= 0 || T <= 0) {
            return false;
        }
        if (BOP == 1) {
            BOP = 0.999999999999;
        }
        step([&] { a = Div(Log(Div(Div(1.0, EOP) - 1.0, Div(1.0, BOP) - 1.0)), T); });
        step([&] { b = Div(Log(Div(BOP, 1.0 - BOP)), a); });
        return true;
    }
    bool randomWalk() {
        randomWalkStart();
        if (BOP <= 0 || EOP <= 0 || T <= 0) {
            return false;
        }
        step([&] { b = Div(RandomWalkTerm(EOP) - a, T); });
        return true;
    }
    bool restrictedRandomWalk() {
        randomWalkStart();
        if (BOP <= 0 || AOP <= 0 || EOP <= 0 || T <= 0) {
            return false;
        }
        busySearch(0.01);
        step([&] { b = Div(RandomWalkTerm(EOP) - a, 1.0 - Exp(-x * T)); });
        c = x;
        return true;
    }

    bool solve() {
        switch (model) {
        case 1:
            return exponential();
        case 2:
            return mixedExponential();
        case 3:
            return weibull();
        case 4:
            return gamma();
        case 5:
            return mortalityDrift();
        case 6:
            return warranty();
        case 7:
            return randomWalk();
        case 8:
            return restrictedRandomWalk();
        default:
            return false;
        }
    }
};

} // namespace

void SolveReliabilityCoefficients(AnalysisState& s, double& BOP, double AOP, double EOP, double T,
                                  double& a, double& b, double& c, int model) {
    s.OperationFailed = false;

    if (!(BOP <= 1 && AOP <= 1 && EOP <= 1 && EOP <= BOP)) {
        ReportIllegalProbabilities();
        s.OperationFailed = true;
        return;
    }
    if ((model == 2 || model == 3 || model == 5 || model == 8) && !(EOP <= AOP && AOP <= BOP)) {
        ReportIllegalProbabilities();
        s.OperationFailed = true;
        return;
    }

    CoefficientSolver solver{s, BOP, AOP, EOP, T, a, b, c, model};
    if (solver.solve() && solver.questionable) {
        ReportGlitch();
    }
}

} // namespace vx
