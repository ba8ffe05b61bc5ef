// Reliability models: evaluation, coefficient solving and the interval from a target EOP.
#include "engine/GaussLegendre.h"
#include "engine/MathLibrary.h"
#include "engine/Reliability.h"

#include "RecordingUi.h"
#include "ReliabilityReference.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace vx {
namespace {

const std::string kEvaluationFault = "A fatal error has occurred in computing the selected "
                                     "reliability function.  Please try again with different "
                                     "input parameters.";
const std::string kIllegalProbabilities = "One or more input probabilities are not allowed.\r\n"
                                          "Please check to see that input probabilities are\r\n"
                                          "greater than or equal to zero, less than or equal\r\n"
                                          "to one, and that BOP > AOP > EOP.";
const std::string kGlitch = "The parameters obtained by solution are questionable.\r\n"
                            "The form of the reliability model selected may not be\r\n"
                            "consistent with the input probabilities.";

// One model with its coefficients over an interval T and its interval probabilities.
struct ModelCase {
    const char* model;
    double a, b, c, T;
    double bop, aop, eop;
};

// References computed with mpmath at 30 digits from the model formulas (the coefficients taken
// as the doubles written here): BOP = R(0), EOP = R(T), AOP = quad(R, [0, T]) / T. The 40-point
// average of these smooth integrands agrees to about 1e-13.
const ModelCase kModels[] = {
    {"Exponential", 0.98, 0.05, 0, 12, 0.98, 0.7369409943797568023, 0.53783540337214587631},
    {"Mixed Exponential", 0.3, 2.0, 0, 5, 1.0, 0.57142857142857143763, 0.32653061224489796954},
    {"Weibull", 0.99, 0.08, 1.7, 10, 0.99, 0.78414092489918215608, 0.49939371823103639557},
    {"Gamma", 0.97, 0.15, 0, 12, 0.97, 0.94302943751218393227, 0.86455285713207076269},
    {"Mortality Drift", 0.98, 0.01, 0.2, 2, 0.98, 0.76437547062555161892, 0.43162302141587925013},
    {"Mortality Drift", 0.95, -0.1, 0.2, 3, 0.95, 0.66315153608510925002, 0.21197365214100830993},
    {"Warranty", 0.8, 15, 0, 12, 0.99999385582539778529, 0.99095520750411750731,
     0.9168273035060776395},
    {"Random Walk", 0.2, 0.05, 0, 12, 0.99843459774199744985, 0.95071655362840826715,
     0.88615370199334193969},
    {"Restricted Random Walk", 0.2, 0.6, 0.3, 6, 0.99843459774199744985, 0.94720522671277775484,
     0.90884159705494235326},
};

TEST(EvaluateReliabilityModel, MatchesIndependentAverages) {
    test::RecordingUi ui;
    for (const auto& m : kModels) {
        AnalysisState s;
        double bop = -1, aop = -1, eop = -1;
        EvaluateReliabilityModel(s, m.model, m.a, m.b, m.c, m.T, bop, aop, eop);
        EXPECT_NEAR(bop, m.bop, 1e-13) << m.model << " b " << m.b;
        EXPECT_NEAR(aop, m.aop, 1e-12) << m.model << " b " << m.b;
        EXPECT_NEAR(eop, m.eop, 1e-13) << m.model << " b " << m.b;
        EXPECT_FALSE(s.OperationFailed);
    }
    EXPECT_TRUE(ui.messages.empty());
}

TEST(EvaluateReliabilityModel, ClosedForms) {
    test::RecordingUi ui;
    struct Case {
        const char* model;
        double a, b, c, T, bop, aop, eop, tol;
    };
    const double e = std::exp(1.0);
    const Case cases[] = {
        // Exponential: BOP 1, EOP e^-1, AOP 1 - e^-1.
        {"Exponential", 1, 0.1, 0, 10, 1, 1 - 1 / e, 1 / e, 1e-12},
        // Weibull with c = 1 is the Exponential.
        {"Weibull", 1, 0.1, 1, 10, 1, 1 - 1 / e, 1 / e, 1e-12},
        // Warranty at T = b: BOP 1 / (1 + e^-5), EOP 1/2; AOP from the antiderivative
        // t - ln(1 + e^(a (t - b))) / a: (10 - 2 ln 2 + 2 ln(1 + e^-5)) / 10.
        {"Warranty", 0.5, 10, 0, 10, 1 / (1 + std::exp(-5.0)),
         (10 - 2 * std::log(2.0) + 2 * std::log(1 + std::exp(-5.0))) / 10, 0.5, 1e-12},
        // Mixed Exponential with b = 1 (logarithmic average): EOP 1/3, AOP ln(3) / 2.
        {"Mixed Exponential", 0.5, 1, 0, 4, 1, 0.5493061443340548457, 1.0 / 3, 1e-14},
        // Weibull with (bT)^c = 36: AOP = sqrt(pi)/2 erf(6) / 6 (mpmath), EOP e^-36.
        {"Weibull", 1, 1, 2, 6, 1, 0.14770448757545966576, std::exp(-36.0), 1e-14},
        // Weibull with (bT)^c = 1000, whose EOP underflows and is shown as 1e-12: the average
        // is still (1 - e^-1000) / 1000.
        {"Weibull", 1, 1, 1, 1000, 1, 0.001, 1e-12, 1e-15},
    };
    for (const auto& k : cases) {
        AnalysisState s;
        double bop = -1, aop = -1, eop = -1;
        EvaluateReliabilityModel(s, k.model, k.a, k.b, k.c, k.T, bop, aop, eop);
        EXPECT_NEAR(bop, k.bop, k.tol) << k.model << " T " << k.T;
        EXPECT_NEAR(aop, k.aop, k.tol) << k.model << " T " << k.T;
        EXPECT_NEAR(eop, k.eop, k.tol) << k.model << " T " << k.T;
    }
    EXPECT_TRUE(ui.messages.empty());
}

TEST(EvaluateReliabilityModel, WritesNothingWithoutIntervalCoefficientsOrModel) {
    test::RecordingUi ui;
    AnalysisState s;
    for (const auto& [model, a, b, T] : {std::tuple{"Exponential", 1.0, 0.1, 0.0},
                                         {"Warranty", 0.0, 0.0, 10.0},
                                         {"Random Walk", 0.0, 0.0, 10.0},
                                         {"Linear", 1.0, 0.1, 10.0}}) {
        double bop = -1, aop = -1, eop = -1;
        EvaluateReliabilityModel(s, model, a, b, 0, T, bop, aop, eop);
        EXPECT_EQ(bop, -1) << model;
        EXPECT_EQ(aop, -1) << model;
        EXPECT_EQ(eop, -1) << model;
    }
    EXPECT_TRUE(ui.messages.empty());
}

// The interval probabilities for every sign of the coefficients, against the formula in long
// double and its average by tanh-sinh quadrature (test/ReliabilityReference.h): a Warranty
// with a < 0 rises (12 weeks, a -0.5, b 10: 0.67 / 21.78 / 73.11 %), a Mortality Drift with
// b < 0 rises to its peak first, a b of 0 is a flat model, a Mixed Exponential with a = 0 is 1
// throughout, a Random Walk with a < 0 starts where its formula does.
TEST(EvaluateReliabilityModel, EverySignOfTheCoefficients) {
    test::RecordingUi ui;
    struct Case {
        int model;
        double a, b, c, T;
    };
    const Case cases[] = {
        {6, -0.5, 10, 0, 12},
        {6, 0.5, 10, 0, 12},
        {6, 0, 3, 0, 12},
        {6, 2, -3, 0, 5},
        {5, 0.99, -0.0042549308887418, 0.0014133872521470, 12},
        {5, 0.9, -0.3, 0.01, 12},
        {5, 0.95, 0.02, -0.001, 12},
        {1, 0.97, 0, 0, 12},
        {1, 0.9, -0.005, 0, 12},
        {3, 0.97, 0, 1.3, 12},
        {4, 0.97, 0, 0, 12},
        {7, 0.3, 0, 0, 12},
        {7, -0.3, -0.01, 0, 12},
        {8, 0.3, 0, 0.2, 12},
        {8, -0.3, -0.1, 0.2, 12},
        {2, 0, 1.5, 0, 12},
        {2, 0, 1, 0, 12},
        {2, 0.2, -3, 0, 12},
    };
    for (const auto& k : cases) {
        AnalysisState s;
        double bop = -1, aop = -1, eop = -1;
        EvaluateReliabilityModel(s, kReliabilityModelNames[size_t(k.model)], k.a, k.b, k.c, k.T,
                                 bop, aop, eop);
        const test::Real at0 = k.model == 2 || ((k.model == 7 || k.model == 8) && k.a == 0)
                                   ? 1.0L
                                   : test::ModelR(k.model, k.a, k.b, k.c, 0);
        const test::Real atT = test::ModelR(k.model, k.a, k.b, k.c, k.T);
        const test::Real mean =
            k.model == 2 && k.a == 0 ? 1.0L : test::ModelAverage(k.model, k.a, k.b, k.c, k.T);
        const auto near = [](double got, test::Real want) {
            return std::fabs(got - want) <= 1e-13L * std::fabs(want) + 1e-300L;
        };
        EXPECT_TRUE(near(bop, at0)) << k.model << " a " << k.a << " b " << k.b << ": " << bop;
        EXPECT_TRUE(near(eop, atT)) << k.model << " a " << k.a << " b " << k.b << ": " << eop;
        EXPECT_TRUE(near(aop, mean)) << k.model << " a " << k.a << " b " << k.b << ": " << aop;
        EXPECT_FALSE(s.OperationFailed) << k.model;
    }
    EXPECT_TRUE(ui.messages.empty());
}

TEST(EvaluateReliabilityModel, FailuresKeepWhatWasWritten) {
    {
        // Mixed Exponential whose base 1 + a T / b is negative.
        test::RecordingUi ui;
        AnalysisState s;
        double bop = -1, aop = -1, eop = -1;
        EvaluateReliabilityModel(s, "Mixed Exponential", -1, 1, 0, 2, bop, aop, eop);
        EXPECT_EQ(bop, 1);
        EXPECT_EQ(aop, 0);
        EXPECT_EQ(eop, 0);
        EXPECT_TRUE(s.OperationFailed);
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, kEvaluationFault);
        EXPECT_EQ(ui.messages[0].title, "Reliability Function Error");
        EXPECT_EQ(ui.messages[0].style, 16);
    }
    {
        // Weibull with c = 0: BOP and EOP are written, the average (1 / c) faults.
        test::RecordingUi ui;
        AnalysisState s;
        double bop = -1, aop = -1, eop = -1;
        EvaluateReliabilityModel(s, "Weibull", 0.9, 0.1, 0, 10, bop, aop, eop);
        EXPECT_EQ(bop, 0.9);
        EXPECT_NEAR(eop, 0.9 / std::exp(1.0), 1e-15);
        EXPECT_EQ(aop, -1);
        EXPECT_TRUE(s.OperationFailed);
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, kEvaluationFault);
    }
}

TEST(IntegrateReliability, IntegrandAndSumFaultsEndTheIntegration) {
    {
        // A Mortality Drift with a steeply falling hazard overflows part way: the integrand
        // reports it once and the sum stops there.
        test::RecordingUi ui;
        AnalysisState s;
        double S = -1;
        bool recompute = true;
        IntegrateReliability(s, 0, 10, 5, 1, 0, -1000, S, recompute);
        EXPECT_FALSE(recompute);
        EXPECT_TRUE(s.OperationFailed);
        EXPECT_TRUE(std::isfinite(S));
        ASSERT_EQ(ui.messages.size(), 1u); // the nodes after the fault are not evaluated
        EXPECT_EQ(ui.messages[0].text,
                  "A fatal math error occurred while solving for reliability model coefficients.  "
                  "Please try another combination of inputs.");
        EXPECT_EQ(ui.messages[0].title, "Reliability Function Error");
        EXPECT_EQ(ui.messages[0].style, 16);
    }
    {
        // Every value finite, but the last weight times e^709.5 overflows the sum.
        std::array<double, 42> x{}, w{};
        GaussLegendre(0, 1000, x.data(), w.data(), 40);
        const double c = -709.5 / (x[40] * x[40]);
        test::RecordingUi ui;
        AnalysisState s;
        double S = -1;
        bool recompute = true;
        IntegrateReliability(s, 0, 1000, 5, 1, 0, c, S, recompute);
        EXPECT_TRUE(std::isfinite(S));
        EXPECT_GT(S, 1e300);
        EXPECT_FALSE(s.OperationFailed);
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, "A fatal math error occurred during function integration.  "
                                       "Please try a different set of inputs.");
        EXPECT_EQ(ui.messages[0].title, "Function Integration Error");
        EXPECT_EQ(ui.messages[0].style, 16);
    }
}

TEST(ReliabilityFunction, ValuesAndSpecialCases) {
    // R(t) from the model formulas with mpmath (30 digits); single precision.
    struct Case {
        const char* model;
        double a, b, c, t, expected;
    };
    const Case cases[] = {
        {"Exponential", 0.98, 0.05, 0, 7, 0.69059432792433913973},
        {"Mixed Exponential", 0.3, 2.0, 0, 3, 0.47562425683709870296},
        {"Weibull", 0.99, 0.08, 1.7, 6, 0.74289453875292168827},
        {"Gamma", 0.97, 0.15, 0, 9, 0.92319944913014395822},
        {"Mortality Drift", 0.98, 0.01, 0.2, 1.5, 0.61557240308584797058},
        {"Warranty", 0.8, 15, 0, 14, 0.68997448112761245213},
        {"Random Walk", 0.2, 0.05, 0, 8, 0.93211084513817096872},
        {"Restricted Random Walk", 0.2, 0.6, 0.3, 4, 0.92767894636015783783},
        // Special values.
        {"Random Walk", 0, 0.05, 0, 0, 1},
        {"Random Walk", 0.2, 0, 0, 5, 0.99843459774199744985}, // flat: R(0) throughout
        {"Restricted Random Walk", 0, 0.6, 0.3, 0, 1},
        // A negative variance term: the model's |2 / D| (mpmath), as its EOP takes it.
        {"Restricted Random Walk", -1, 0.6, 0.3, 1, 0.87617743406995161409},
        {"Mixed Exponential", 0.3, 0, 0, 3, 0},
        {"Mixed Exponential", -1, 1, 0, 3, 0}, // 1 + a t / b <= 0
        {"Warranty", 1, 10, 0, 400, 0},
        {"Warranty", 1, 10, 0, -400, 1},
        {"Linear", 1, 1, 1, 1, 0},
        {"", 1, 1, 1, 1, 0},
    };
    for (const auto& k : cases) {
        EXPECT_NEAR(ReliabilityFunction(k.model, k.t, k.a, k.b, k.c), k.expected, 1e-7)
            << k.model << " t " << k.t;
    }
    // A division by zero (a + b t = 0) and an overflow reach the caller.
    EXPECT_THROW(ReliabilityFunction("Random Walk", 1, 1, -1, 0), ArithmeticFault);
    EXPECT_THROW(ReliabilityFunction("Exponential", 1, 1e30, -100, 0), ArithmeticFault);
}

// R(t) for every model and every sign of its coefficients is the model's formula (long double,
// test/ReliabilityReference.h): a Mortality Drift before and after its peak, a rising Warranty, a
// b of 0, a Warranty far past its b, where the exponential alone would overflow, and the ends
// 1 and 0, which are probabilities.
TEST(ReliabilityAt, TheModelAtEveryTimeAndSign) {
    test::RecordingUi ui;
    struct Case {
        int model;
        double a, b, c, t;
    };
    const Case cases[] = {
        {5, 0.99, -0.0042549308887418, 0.0014133872521470, 0.92}, // before the peak at 1.5
        {5, 0.99, -0.0042549308887418, 0.0014133872521470, 2},
        {5, 0.99, 0.0130860452638875, 0.00038931022426430, 7},
        {5, 0.9, -0.3, 0.01, 40}, // past the peak at 15 and back below
        {6, -0.5, 10, 0, 4},
        {6, 0.5, 10, 0, 4},
        {6, 0.4, -2.7, 0, 11},
        {6, 1, 0.5, 0, 800},
        {1, 0.98, 0.05, 0, 7},
        {1, 0.97, 0, 0, 7},
        {1, 1, 0, 0, 7},   // exactly 1: a probability, inside the model
        {6, 1, 500, 0, 4}, // a Warranty long before its b: exactly 1
        {2, 0.3, 2, 0, 3},
        {2, -1, 2, 0, 2}, // the base 1 + a t / b exactly 0: R = 0, no fault
        {3, 0.99, 0.08, 1.7, 6},
        {3, 0.97, 0, 1.2, 6},
        {4, 0.97, 0.15, 0, 9},
        {7, 0.2, 0.05, 0, 8},
        {7, 0.3, 0, 0, 8},
        {8, 0.2, 0.6, 0.3, 4},
        {8, 0.2, 0, 0.3, 4},
    };
    for (const auto& k : cases) {
        AnalysisState s;
        const std::string& model = kReliabilityModelNames[size_t(k.model)];
        double R = -1;
        ReliabilityAt(s, model, k.a, k.b, k.c, k.t, R);
        const test::Real want = test::ModelR(k.model, k.a, k.b, k.c, k.t);
        EXPECT_LE(std::fabs(R - want), 1e-14L * want + 1e-300L) << model << " t " << k.t;
        const std::optional<double> quiet = ReliabilityAtQuietly(model, k.a, k.b, k.c, k.t);
        ASSERT_TRUE(quiet.has_value()) << model;
        EXPECT_EQ(*quiet, R) << model;
        EXPECT_FALSE(s.OperationFailed) << model;
    }
    EXPECT_TRUE(ui.messages.empty());
}

// Where the model gives no probability (a value above 1 or below 0, or a fault) ReliabilityAt
// says so and writes nothing; ReliabilityAtQuietly gives nothing and says nothing. Without a
// model or coefficients, or at t = 0, nothing happens at all.
TEST(ReliabilityAt, NoProbabilityIsSaidAndNothingWritten) {
    const std::string outside = "The reliability model gives no in-tolerance probability at this "
                                "time (a value below 0 % or above 100 %): its coefficients are "
                                "outside the model.";
    struct Case {
        const char* model;
        double a, b, c, t;
        std::string text; // empty: nothing is said
        int style;
    };
    const Case cases[] = {
        {"Mortality Drift", 1, -0.1, 0.05, 1, outside, 48}, // e^0.05 above its peak
        {"Exponential", -0.5, 0.1, 0, 1, outside, 48},
        {"Gamma", 0.9, -1, 0, 5, outside, 48},                // e^5 (1 - 5 + 12.5 - 20.8) < 0
        {"Weibull", 0.9, -0.1, 0.5, 1, kEvaluationFault, 16}, // a root of a negative number
        {"Random Walk", 1, -1, 0, 1, kEvaluationFault, 16},   // a + b t = 0
        {"Exponential", 0, 0, 0, 1, "", 0},
        {"Linear", 1, 0.1, 0, 1, "", 0},
        {"Exponential", 1, 0.1, 0, 0, "", 0},
    };
    for (const auto& k : cases) {
        test::RecordingUi ui;
        AnalysisState s;
        double R = -1;
        ReliabilityAt(s, k.model, k.a, k.b, k.c, k.t, R);
        EXPECT_EQ(R, -1) << k.model;
        EXPECT_EQ(s.OperationFailed, !k.text.empty()) << k.model;
        if (k.text.empty()) {
            EXPECT_TRUE(ui.messages.empty()) << k.model;
        } else {
            ASSERT_EQ(ui.messages.size(), 1u) << k.model;
            EXPECT_EQ(ui.messages[0].text, k.text);
            EXPECT_EQ(ui.messages[0].title, "Reliability Function Error");
            EXPECT_EQ(ui.messages[0].style, k.style);
        }
        ui.messages.clear();
        EXPECT_FALSE(ReliabilityAtQuietly(k.model, k.a, k.b, k.c, k.t).has_value()) << k.model;
        EXPECT_TRUE(ui.messages.empty()) << k.model;
    }
}

// ---------------------------------------------------------------- coefficient solving

TEST(SolveReliabilityCoefficients, RoundTripThroughTheIntervalProbabilities) {
    // Coefficients -> BOP, AOP, EOP -> coefficients, for every model; the Mixed Exponential's
    // BOP is 1 by its form, the Warranty's a and b come back through BOP and EOP alone.
    test::RecordingUi ui;
    for (const auto& m : kModels) {
        AnalysisState s;
        s.SULowerQuantile = -1.5;
        s.SUUpperQuantile = 2.5;
        double bop = 0, aop = 0, eop = 0;
        EvaluateReliabilityModel(s, m.model, m.a, m.b, m.c, m.T, bop, aop, eop);
        double a = 0, b = 0, c = 0;
        SolveReliabilityCoefficients(s, bop, aop, eop, m.T, a, b, c,
                                     ReliabilityModelNumber(m.model));
        EXPECT_FALSE(s.OperationFailed) << m.model;
        EXPECT_NEAR(a, m.a, 1e-8 * std::fabs(m.a)) << m.model;
        EXPECT_NEAR(b, m.b, 1e-7 * std::fabs(m.b)) << m.model;
        EXPECT_NEAR(c, m.c, 1e-7 * std::fabs(m.c) + 1e-300) << m.model;
        // The solver keeps to its own variables.
        EXPECT_EQ(s.SULowerQuantile, -1.5);
        EXPECT_EQ(s.SUUpperQuantile, 2.5);
    }
    EXPECT_TRUE(ui.messages.empty());
}

// Fits from beginning / average / end probabilities for every model (b of both signs, curves
// with and without a peak inside the interval), against the roots of an independent fit in
// long double (test/ReliabilityReference.h: the model formula, tanh-sinh averages, bisection
// to the last bit): every coefficient is right to 5e-14 of itself (the search goes on to the
// last digit its double objective resolves, not to a residual of 1e-11, which left the tenth
// digit wrong), so that the 12 significant digits the worksheet shows are right.
struct FitCase {
    int model;
    double bop, aop, eop, T;
    test::Real lo, hi; // the bracket of the reference's search
};
const FitCase kFits[] = {
    {1, 0.99, 0, 0.985, 12, 0, 0},
    {2, 1, 0.91, 0.85, 12, 0.01, 50},
    {3, 0.98, 0.92, 0.85, 12, 0.3, 5},
    {3, 0.99, 0.95, 0.9, 12, 0.3, 5},
    {3, 0.98, 0.98 * (1 - 0.54881163609402643263) / 0.6, 0.98 * 0.54881163609402643263, 12, 0.5,
     2}, // exactly exponential data: c = 1 (e^-0.6 by mpmath)
    {4, 0.98, 0, 0.85, 12, 0.01, 20},
    {5, 0.99, 0.95, 0.85, 12, 1e-4, 0.01}, // b < 0: a peak at 1.5 months
    {5, 0.99, 0.9, 0.8, 12, -0.001, 0.005},
    {6, 0.95, 0, 0.85, 12, 0, 0},
    {6, 0.4, 0, 0.1, 12, 0, 0}, // b < 0
    {7, 0.99, 0, 0.85, 12, 0, 0},
    {8, 0.99, 0.89, 0.85, 12, 0.001, 5},
};

TEST(SolveReliabilityCoefficients, EveryDigitOfTheRoot) {
    test::RecordingUi ui;
    for (const auto& f : kFits) {
        AnalysisState s;
        double bop = f.bop, a = 0, b = 0, c = 0;
        SolveReliabilityCoefficients(s, bop, f.aop, f.eop, f.T, a, b, c, f.model);
        const test::Coefficients ref =
            test::FitReference(f.model, f.bop, f.aop, f.eop, f.T, f.lo, f.hi);
        const std::array<std::pair<double, test::Real>, 3> pairs{
            std::pair{a, ref.a}, std::pair{b, ref.b}, std::pair{c, ref.c}};
        for (size_t i = 0; i < pairs.size(); ++i) {
            const auto [got, want] = pairs[i];
            EXPECT_LE(std::fabs(got - want), 5e-14L * std::fabs(want))
                << "model " << f.model << " coefficient " << i + 1 << " BOP " << f.bop;
        }
    }
    EXPECT_TRUE(ui.messages.empty());
}

TEST(SolveReliabilityCoefficients, ClosedFormCases) {
    test::RecordingUi ui;
    {
        // Exponential from BOP 0.9, EOP 0.7: a = 0.9, b = ln(0.9 / 0.7) / T; AOP unused.
        AnalysisState s;
        double bop = 0.9, a = 0, b = 0, c = -3;
        SolveReliabilityCoefficients(s, bop, 0.8, 0.7, 12, a, b, c, 1);
        EXPECT_EQ(a, 0.9);
        EXPECT_NEAR(b, std::log(0.9 / 0.7) / 12, 1e-16);
        EXPECT_EQ(c, -3);
    }
    {
        // Random Walk from BOP 1: a = 0, b = 2 / (T InvNorm(0.95)^2) with EOP 0.9, T 10
        // (mpmath: 0.073922301893639014633).
        AnalysisState s;
        double bop = 1, a = 5, b = 0, c = 0;
        SolveReliabilityCoefficients(s, bop, 0.95, 0.9, 10, a, b, c, 7);
        EXPECT_EQ(a, 0);
        EXPECT_NEAR(b, 0.073922301893639014633, 1e-15);
    }
    {
        // Warranty from BOP 1: the caller's BOP becomes 0.999999999999, and a, b follow from
        // the closed forms of that BOP and EOP.
        AnalysisState s;
        double bop = 1, a = 0, b = 0, c = 0;
        SolveReliabilityCoefficients(s, bop, 0.9, 0.8, 12, a, b, c, 6);
        EXPECT_EQ(bop, 0.999999999999);
        const double bopUsed = 0.999999999999;
        const double expectA = std::log((1 / 0.8 - 1) / (1 / bopUsed - 1)) / 12;
        EXPECT_NEAR(a, expectA, 1e-12 * expectA);
        EXPECT_NEAR(b, std::log(bopUsed / (1 - bopUsed)) / expectA, 1e-9);
        EXPECT_FALSE(s.OperationFailed);
    }
    EXPECT_TRUE(ui.messages.empty());
}

TEST(SolveReliabilityCoefficients, IllegalProbabilitiesWriteNothing) {
    struct Case {
        int model;
        double bop, aop, eop;
        bool illegal;
    };
    const Case cases[] = {
        {1, 0.7, 0.8, 0.9, true},   // EOP above BOP
        {4, 1.1, 0.9, 0.8, true},   // above 1
        {6, 0.9, 1.2, 0.8, true},   // AOP above 1
        {3, 0.9, 0.95, 0.8, true},  // AOP outside [EOP, BOP]
        {2, 0.9, 0.7, 0.8, true},   //
        {5, 0.9, 0.95, 0.8, true},  //
        {8, 0.9, 0.7, 0.8, true},   //
        {1, 0.9, 0.95, 0.8, false}, // these models do not use the AOP
        {4, 0.9, 0.95, 0.8, false}, //
        {6, 0.9, 0.95, 0.8, false}, //
        {7, 0.9, 0.7, 0.8, false},  //
    };
    for (const auto& k : cases) {
        test::RecordingUi ui;
        AnalysisState s;
        double bop = k.bop, a = -7, b = -7, c = -7;
        SolveReliabilityCoefficients(s, bop, k.aop, k.eop, 10, a, b, c, k.model);
        EXPECT_EQ(s.OperationFailed, k.illegal) << k.model;
        if (k.illegal) {
            ASSERT_EQ(ui.messages.size(), 1u);
            EXPECT_EQ(ui.messages[0].text, kIllegalProbabilities);
            EXPECT_EQ(ui.messages[0].title, "Illegal Input Probabilities");
            EXPECT_EQ(ui.messages[0].style, 64);
            EXPECT_EQ(a, -7);
            EXPECT_EQ(b, -7);
            EXPECT_EQ(c, -7);
        } else {
            EXPECT_NE(b, -7) << k.model;
        }
    }
}

TEST(SolveReliabilityCoefficients, QuestionableSolutionsAreWrittenAndReported) {
    {
        // An average below what any non-negative drift gives: the root c is negative.
        test::RecordingUi ui;
        AnalysisState s;
        double bop = 0.98, a = 0, b = 0, c = 0;
        SolveReliabilityCoefficients(s, bop, 0.6, 0.5, 2, a, b, c, 5);
        EXPECT_LT(c, 0);
        EXPECT_EQ(a, 0.98);
        EXPECT_FALSE(s.OperationFailed);
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, kGlitch);
        EXPECT_EQ(ui.messages[0].title, "Reliability Model Glitch");
        EXPECT_EQ(ui.messages[0].style, 64);
        EXPECT_FALSE(ui.busy); // the pointer is back
    }
    for (int model : {2, 8}) {
        // An average equal to the EOP is only approached as the coefficient grows without
        // bound: the bracket never finds a sign change, and its bounded expansion ends the
        // search as questionable instead of running on to an overflow.
        test::RecordingUi ui;
        AnalysisState s;
        double bop = 1, a = 0, b = 0, c = 0;
        SolveReliabilityCoefficients(s, bop, 0.5, 0.5, 10, a, b, c, model);
        EXPECT_FALSE(s.OperationFailed) << model;
        EXPECT_TRUE(std::isfinite(a) && std::isfinite(b) && std::isfinite(c)) << model;
        ASSERT_EQ(ui.messages.size(), 1u) << model;
        EXPECT_EQ(ui.messages[0].title, "Reliability Model Glitch");
    }
}

TEST(SolveReliabilityCoefficients, ArithmeticFaultIsReportedAndTheNextStepRuns) {
    // Weibull with BOP = EOP: the search divides by ln(BOP / EOP)^x = 0. The fault is reported
    // once; the steps after the search still write b and c from the starting value 1.
    test::RecordingUi ui;
    AnalysisState s;
    double bop = 0.9, a = 0, b = -7, c = -7;
    SolveReliabilityCoefficients(s, bop, 0.9, 0.9, 10, a, b, c, 3);
    EXPECT_TRUE(s.OperationFailed);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text,
              "A fatal math error ocurred while solving for reliability model coefficients.  "
              "Please try another combination of inputs.");
    EXPECT_EQ(ui.messages[0].title, "Reliability Function Error");
    EXPECT_EQ(ui.messages[0].style, 16);
    EXPECT_EQ(a, 0.9);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(c, 1);
}

TEST(FindCoefficientRoot, StartingValuesBelowOneAreRaised) {
    // Gamma: F(x) = EOP - BOP Q(x) with Q the Poisson tail e^-x (1 + x + x^2/2 + x^3/6); the
    // root for EOP / BOP = 0.5 is 3.67206074885089610 (mpmath).
    test::RecordingUi ui;
    AnalysisState s;
    for (double start : {0.0001, 0.01, 1e6}) {
        double tol = 0, x = start;
        bool fail = true;
        FindCoefficientRoot(s, 1.0, 0.5, 0, 10, 4, tol, x, fail);
        EXPECT_EQ(tol, 1e-11);
        EXPECT_FALSE(fail);
        EXPECT_NEAR(x, 3.67206074885089610, 1e-9) << start;
    }
}

// ---------------------------------------------------------------- interval from the EOP

TEST(SolveIntervalFromEOP, RecoversTheIntervalOfEachModel) {
    // R* = R(T) of each model at the interval of kModels (mpmath, as the EOP there); the
    // solved interval is that T. The Gamma's u is rounded to four decimals (T within 5e-5 / b).
    test::RecordingUi ui;
    for (const auto& m : kModels) {
        double T = -1;
        SolveIntervalFromEOP(m.model, T, m.a, m.b, m.c, m.eop);
        const double tol = std::string(m.model) == "Gamma" ? 5e-5 / m.b : 1e-9 * m.T;
        EXPECT_NEAR(T, m.T, tol) << m.model << " b " << m.b;
    }
    EXPECT_TRUE(ui.messages.empty());
}

TEST(SolveIntervalFromEOP, WorkedExamples) {
    test::RecordingUi ui;
    double T = -1;
    // Exponential a = 1, b = 0.1, R* = e^-1: T = 10.
    SolveIntervalFromEOP("Exponential", T, 1, 0.1, 0, std::exp(-1.0));
    EXPECT_NEAR(T, 10, 1e-13);
    // Gamma a = 1, b = 2, R* = 0.5: u = 3.67206... shown as 3.6721, T = u / 2 = 1.83605.
    SolveIntervalFromEOP("Gamma", T, 1, 2, 0, 0.5);
    EXPECT_NEAR(T, 1.83605, 1e-15);
    double u = 0;
    bool fail = true;
    SolveGammaInterval(u, 1, 0.5, fail);
    EXPECT_EQ(u, 3.6721);
    EXPECT_FALSE(fail);
    // Starting at the target: T = 0.
    for (const char* model : {"Exponential", "Weibull", "Mortality Drift"}) {
        T = -1;
        SolveIntervalFromEOP(model, T, 0.95, 0.1, 1.5, 0.95);
        EXPECT_EQ(T, 0) << model;
    }
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(ui.yields, 0) << "no pass of the event loop: a box's leave solves";
}

TEST(SolveIntervalFromEOP, MessagesLeaveTheIntervalUnchanged) {
    struct Case {
        const char* model;
        double a, b, c, target;
        std::vector<std::string> texts;
        std::string title;
        int style;
    };
    const std::string absent = "Reliability function parameters are absent or ill-defined.";
    const std::string cannot = "An interval cannot be found for the value entered.";
    const std::string ill = "Ill-Conditioned Reliability Function";
    const Case cases[] = {
        {"Exponential",
         1,
         0.1,
         0,
         0,
         {"EOP Reliability must be greater than zero."},
         "Illegal EOP",
         64},
        {"Exponential", 0, 0, 0, 0.5, {}, "", 0}, // no coefficients: nothing at all
        {"Warranty", 0.5, 10, 0, 1, {absent, cannot}, ill, 64},
        {"Warranty", 0.5, 10, 0, 1.5, {absent, cannot}, ill, 64},
        {"Exponential", 0, 0.1, 0, 0.5, {absent, cannot}, ill, 64},
        {"Weibull", 1, 0.1, 0, 0.5, {absent, cannot}, ill, 64},
        {"Random Walk", 0.2, 0.05, 0, 1, {absent, cannot}, ill, 64},
        {"Restricted Random Walk", 0.2, 0, 0.3, 0.5, {absent, cannot}, ill, 64},
        // The restricted walk levels off above 50 %: no interval reaches it.
        {"Restricted Random Walk", 0.2, 0.6, 0.3, 0.5, {cannot}, ill, 64},
    };
    for (const auto& k : cases) {
        test::RecordingUi ui;
        double T = -1;
        SolveIntervalFromEOP(k.model, T, k.a, k.b, k.c, k.target);
        EXPECT_EQ(T, -1) << k.model;
        EXPECT_EQ(ui.texts(), k.texts) << k.model << " " << k.target;
        for (const auto& m : ui.messages) {
            EXPECT_EQ(m.title, k.title);
            EXPECT_EQ(m.style, k.style);
        }
    }
}

TEST(SolveIntervalFromEOP, SuspectGammaAndArithmeticFaults) {
    {
        // A Gamma model that starts below the target never reaches it: the bounded search
        // reports a suspect solution and the interval written is 0.
        test::RecordingUi ui;
        double T = -1;
        SolveIntervalFromEOP("Gamma", T, 0.8, 0.5, 0, 0.9);
        EXPECT_EQ(T, 0);
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, "Cal /Test interval solution is suspect.");
        EXPECT_EQ(ui.messages[0].title, "Dubious Cal /Test Interval");
        EXPECT_EQ(ui.messages[0].style, 16);
    }
    {
        // Random Walk with b = 0 divides by zero: left to the caller, T unchanged, no message.
        test::RecordingUi ui;
        double T = -1;
        EXPECT_THROW(SolveIntervalFromEOP("Random Walk", T, 0.2, 0, 0, 0.9), ArithmeticFault);
        EXPECT_EQ(T, -1);
        EXPECT_TRUE(ui.messages.empty());
    }
}

} // namespace
} // namespace vx
