// A change of unit changes no figure: every position of an analysis (nominal, limits, physical
// limit, MTE nominal, limits and error limit) multiplied by a power of ten from 1e-9 to 1e9
// gives the same distribution, case code, risks, solved guardband multipliers and equivalent
// ratio as the analysis itself. A decision the engine takes on an absolute difference, or a
// search whose steps do not scale with the figures, holds at one magnitude only and fails here.
#include "engine/ComputationRun.h"
#include "engine/ValidateAndPrepare.h"
#include "worksheets/plain/GuardbandSolvers.h"

#include "FakeProgress.h"
#include "RecordingUi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace vx {
namespace {

using test::FakeProgress;
using test::RecordingUi;

enum class Side { Two, Upper, Lower };

// One analysis as a user enters it, in the units of scale 1.
struct Analysis {
    const char* name;
    Side side;
    double mode, upper, lower; // a single-sided tolerance's other box holds the physical limit
    double pctInTol;
    bool physLimit;
    double mteLimit, mtePct;
    double guardband; // both multipliers; 1: no guardbands
    const char* distribution;
    int distributionCase;
    double fa = 0, fr = 0, referenceTolerance = 0; // %, where an independent reference is known
};

// The reference analyses of the engine's tests (the worked examples of its risks and SU
// statistics), one per distribution case, with and without guardbands.
// References: the worked Normal example (SD 1, u = 0.25: FA 0.92390 %, FR 1.59539 %, mpmath)
// and the lognormal 10 +2/-1 at 95 % with MTE 0.25 at 95 % (origin, shape and both risk
// integrals in mpmath at 30 digits: FA 0.733468923885327 % of the accepted, FR
// 1.13784207481216 %).
const Analysis kAnalyses[] = {
    {"normal", Side::Two, 10, 11.959964, 8.040036, 95, false, 0.489991, 95, 1, "Normal", 6, 0.92390,
     1.59539, 5e-5},
    {"normal guardbanded", Side::Two, 10, 11.959964, 8.040036, 95, false, 0.25, 95, 0.8, "Normal",
     6},
    {"uniform", Side::Two, 10, 11, 9, 100, false, 0.25, 95, 1, "Uniform", 9},
    {"lognormal", Side::Two, 10, 12, 9, 95, false, 0.25, 95, 1, "LogNormal", 3, 0.733468923885327,
     1.13784207481216, 1e-9},
    {"lognormal mirrored", Side::Two, 10, 11, 8, 95, false, 0.25, 95, 1, "LogNormal", 3},
    {"lognormal nearly symmetric", Side::Two, 10, 11, 8.999, 95, false, 0.25, 95, 1, "LogNormal",
     3},
    {"lognormal guardbanded", Side::Two, 10, 12, 9, 95, false, 0.25, 95, 0.9, "LogNormal", 3},
    // At a low % in tolerance the origin search starts and floors its distances close to the
    // near limit (e = exp(-10 / 3) = 3.6 % of the span): lengths that do not scale with the
    // figures pass the root in a small unit or never reach it in a large one.
    {"lognormal at 10 %", Side::Two, 10, 12, 9, 10, false, 0.25, 95, 1, "LogNormal", 3},
    {"lognormal mirrored at 10 %", Side::Two, 10, 11, 8, 10, false, 0.25, 95, 1, "LogNormal", 3},
    {"normal single upper", Side::Upper, 10, 11, 0, 95, false, 0.25, 95, 1, "Normal", 5},
    {"normal single lower", Side::Lower, 10, 0, 9, 90, false, 0.2, 95, 1, "Normal", 4},
    {"lognormal single, physical limit inside", Side::Upper, 10, 11, 9, 95, true, 0.25, 95, 1,
     "LogNormal", 2},
    {"lognormal single, physical limit beyond", Side::Lower, 11, 5, 10, 95, true, 0.25, 95, 1,
     "LogNormal", 1},
    {"exponential", Side::Upper, 10, 11, 10, 95, true, 0.1, 95, 1, "Exponential", 8},
    {"exponential guardbanded", Side::Upper, 10, 11, 10, 95, true, 0.1, 95, 0.85, "Exponential", 8},
};

// The analysis in a unit `scale` times smaller: every position multiplied by scale.
AnalysisState Scaled(const Analysis& a, double scale, RecordingUi& ui) {
    AnalysisState s;
    s.ToleranceTwoSided = a.side == Side::Two;
    s.ToleranceSingleUpper = a.side == Side::Upper;
    s.ToleranceSingleLower = a.side == Side::Lower;
    s.SUMode = a.mode * scale;
    s.SUUpperLimit = a.upper * scale;
    s.SULowerLimit = a.lower * scale;
    s.PhysLimitRequired = a.physLimit;
    s.PhysLimitEntered = a.physLimit;
    if (a.side == Side::Upper) {
        s.SUPhysLimit = a.lower * scale;
    } else if (a.side == Side::Lower) {
        s.SUPhysLimit = a.upper * scale;
    }
    s.SUUpperOffset = std::fabs(s.SUUpperLimit - s.SUMode);
    s.SULowerOffset = std::fabs(s.SUMode - s.SULowerLimit);
    s.SUPctInTol = a.pctInTol;
    s.WarnedPctInTol100 = true; // the 100 % question was answered
    s.WarnedPhysLimitAtMode = true;
    s.WarnedUpperPhysLimit = true;
    s.MTENominal = s.SUMode;
    s.MTETotalErrorLimit = a.mteLimit * scale;
    s.MTEFixedErrorLimit = s.MTETotalErrorLimit;
    s.MTEUpperLimit = s.MTENominal + s.MTETotalErrorLimit;
    s.MTELowerLimit = s.MTENominal - s.MTETotalErrorLimit;
    s.MTEPctInTol = a.mtePct;
    s.UpperGuardbandMultiplier = s.LowerGuardbandMultiplier = a.guardband;
    s.IncludeGuardbands = a.guardband != 1;
    s.BaselineRatioNumerator = 4;
    s.BaselineRatioDenominator = 1;
    s.BaselineSUPctInTol = 95;
    s.BaselineMTEPctInTol = 95;
    s.EqRatioCompute = true;
    s.EquivalentRatioText = "";
    s.InputsChanged = true;
    s.ComputeRequested = true;
    s.AnalysisScope = "Both";
    ui.values["PhysLimitRequired"] = a.physLimit ? 1 : 0;
    ui.values["chk_IncludeGuardbands"] = s.IncludeGuardbands ? 1 : 0;
    return s;
}

struct Outcome {
    std::string distribution;
    int distributionCase = 0;
    double fa = 0, fr = 0, ratio = 0;
    double equalRiskMultiplier = 0, multiplierForRisk = 0;
};

Outcome RunScaled(const Analysis& a, double scale) {
    RecordingUi ui;
    AnalysisState s = Scaled(a, scale, ui);
    ValidateAndPrepare(s);
    EXPECT_FALSE(s.OperationFailed) << ui.titles().size() << " messages";
    Outcome o;
    o.distribution = s.SUDistribution;
    o.distributionCase = s.SUDistributionCase;
    s.ComputePending = true;
    FakeProgress form;
    ActivateComputing(s, form);
    EXPECT_FALSE(s.OperationFailed);
    o.fa = s.FalseAcceptRisk;
    o.fr = s.FalseRejectRisk;
    o.ratio = s.EquivalentRatio;
    EXPECT_TRUE(ui.titles().empty()) << (ui.titles().empty() ? "" : ui.titles().front());

    double lower = 0, upper = 0;
    if (a.side == Side::Two && SolveEqualRiskMultipliers(s, StateRiskEvaluator(s), lower, upper)) {
        o.equalRiskMultiplier = upper;
    }
    if (SolveMultipliersForRisk(s, StateRiskEvaluator(s), RiskKey::FalseAccept, 0.005, lower,
                                upper)) {
        o.multiplierForRisk = upper;
    }
    return o;
}

TEST(UnitScale, EveryPowerOfTenGivesTheSameAnalysis) {
    for (const Analysis& a : kAnalyses) {
        SCOPED_TRACE(a.name);
        const Outcome ref = RunScaled(a, 1);
        EXPECT_EQ(ref.distribution, a.distribution);
        EXPECT_EQ(ref.distributionCase, a.distributionCase);
        EXPECT_GT(ref.fr, 0);
        EXPECT_GT(ref.ratio, 0);
        if (a.referenceTolerance > 0) {
            EXPECT_NEAR(ref.fa, a.fa, a.referenceTolerance * a.fa);
            EXPECT_NEAR(ref.fr, a.fr, a.referenceTolerance * a.fr);
        }
        for (int power = -9; power <= 9; ++power) {
            SCOPED_TRACE("scale 1e" + std::to_string(power));
            const Outcome o = RunScaled(a, std::pow(10.0, power));
            EXPECT_EQ(o.distribution, ref.distribution);
            EXPECT_EQ(o.distributionCase, ref.distributionCase);
            // The risks in their display units and the dimensionless results agree to far
            // more digits than any display shows; only the rounding of the scaled figures
            // separates them.
            EXPECT_NEAR(o.fa, ref.fa, 1e-9 * ref.fa);
            EXPECT_NEAR(o.fr, ref.fr, 1e-9 * ref.fr);
            EXPECT_NEAR(o.ratio, ref.ratio, 1e-9 * ref.ratio);
            EXPECT_NEAR(o.equalRiskMultiplier, ref.equalRiskMultiplier,
                        1e-9 * ref.equalRiskMultiplier);
            EXPECT_NEAR(o.multiplierForRisk, ref.multiplierForRisk, 1e-9 * ref.multiplierForRisk);
        }
    }
}

} // namespace
} // namespace vx

namespace vx {
namespace {

// A symmetric tolerance counts as symmetric however its limits were reached: typed as limits,
// as a nominal and offsets, through a unit of another size, or read back from a file of 15
// significant digits. Each route leaves offsets that differ by the rounding of the limits'
// magnitude; each is the worked Normal example scaled (MTE limit a quarter of the tolerance at
// 95 %: FA 0.92390 %, FR 1.59539 %). Asymmetric tolerances stay lognormal.
TEST(UnitScale, SymmetricToleranceIsNormalAtEveryMagnitude) {
    struct Case {
        const char* route;
        double mode, upper, lower;
        const char* distribution;
    };
    const double lbfFt = 1.3558179483314004; // N m per lbf ft
    const Case cases[] = {
        {"typed limits", 988, 1037.9, 938.1, "Normal"},
        {"typed offsets", 988, 988 + 49.9, 988 - 49.9, "Normal"},
        {"typed limits in the hundreds of thousands", 500000, 512345.6, 487654.4, "Normal"},
        {"a unit of 123,456.789 Pa", 1000000, 1000000 + 1 * 123456.789, 1000000 - 1 * 123456.789,
         "Normal"},
        {"lbf ft and % of reading about 100 N m", 100, 100 + (0.5 * lbfFt + 4.0 / 100 * 100),
         100 - (0.5 * lbfFt + 4.0 / 100 * 100), "Normal"},
        {"read from a file of 15 digits", 100, 104.677908974166, 95.3220910258343, "Normal"},
        {"millions, read from a file", 7654321, 7654321.98765432, 7654320.01234568, "Normal"},
        {"asymmetric", 10, 11, 8.9, "LogNormal"},
        {"asymmetric in the hundreds", 988, 1037.9, 938.0, "LogNormal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.route);
        const double offset = (c.upper - c.lower) / 2;
        const Analysis a{c.route, Side::Two,  c.mode, c.upper, c.lower, 95,
                         false,   offset / 4, 95,     1,       "",      0};
        const Outcome o = RunScaled(a, 1);
        EXPECT_EQ(o.distribution, c.distribution);
        if (std::string(c.distribution) == "Normal") {
            EXPECT_EQ(o.distributionCase, 6);
            EXPECT_NEAR(o.fa, 0.92390, 5e-5 * 0.92390);
            EXPECT_NEAR(o.fr, 1.59539, 5e-5 * 1.59539);
        } else {
            EXPECT_EQ(o.distributionCase, 3);
        }
    }
}

} // namespace
} // namespace vx

namespace vx {
namespace {

// A tolerance a hair from symmetric: 10 +1/-(1 + a) at 95 %, MTE 0.25 at 95 %, for asymmetries
// a from 1e-3 to 1e-12 of the offset, in units from 1e-6 to 1e9 times as large. Above the
// symmetry test's reach it is lognormal, its origin ever farther (about 1.5206 / a of the
// offset beyond the near limit) and its log spread ever smaller as a shrinks; the risks tend to
// the Normal's continuously, differing from them about in proportion to a. The origin and the
// risks are the same in every unit and match the references to 1e-9 at every asymmetry.
// References (mpmath at 50 digits: the origin by findroot on the mode and the two limits'
// quantiles +-1.959964, the joint probabilities by quadrature over the log's score, FA
// conditional on acceptance), quadrature error below 1e-15: the origin's distance beyond the
// near limit, FA %, FR %.
TEST(UnitScale, NearlySymmetricToleranceTendsToTheNormalInEveryUnit) {
    struct Reference {
        double origin, fa, fr;
    };
    // Indexed by k for a = 1e-k; k = 12 is within the symmetry test's reach: the Normal.
    const Reference references[] = {
        {1521.15617529204, 0.9235550969597754, 1.594346571999836},
        {15206.87606773284, 0.9238633535867474, 1.595288750988008},
        {152064.0749609093, 0.9238942026236908, 1.595383085846124},
        {1520636.063889551, 0.9238972877612878, 1.595392520502894},
        {15206355.95317566, 0.9238975962773867, 1.595393463980282},
        {152063554.8460367, 0.92389762712902, 1.595393558328138},
        {1520635543.774647, 0.9238976302141835, 1.595393567762925},
        {15206355433.06075, 0.9238976305226999, 1.595393568706404},
        {152063554325.9218, 0.9238976305535515, 1.595393568800752},
        {0, 0.9238976305569795, 1.595393568811235},
    };
    for (int k = 3; k <= 12; ++k) {
        const double asymmetry = std::pow(10.0, -k);
        const Reference& r = references[k - 3];
        SCOPED_TRACE("asymmetry 1e-" + std::to_string(k));
        const Analysis a{
            "nearly symmetric", Side::Two, 10, 11, 9 - asymmetry, 95, false, 0.25, 95, 1, "", 0};
        for (int power = -6; power <= 9; power += 3) {
            SCOPED_TRACE("scale 1e" + std::to_string(power));
            const double scale = std::pow(10.0, power);
            RecordingUi ui;
            AnalysisState s = Scaled(a, scale, ui);
            const Outcome o = RunScaled(a, scale);
            ValidateAndPrepare(s);
            if (k < 12) {
                ASSERT_EQ(s.SUDistribution, "LogNormal");
                // Beyond the near (upper) limit. The fit fixes the origin through a log ratio
                // whose pull on it falls as a: it keeps about 1e-15 / a of its relative digits,
                // while the risks move with it only in proportion to a.
                const double origin = (s.SUPhysLimit - s.SUUpperLimit) / scale;
                EXPECT_NEAR(origin, r.origin, std::max(1e-6, 1e-14 / asymmetry) * r.origin);
            } else {
                EXPECT_EQ(s.SUDistribution, "Normal");
            }
            EXPECT_NEAR(o.fa, r.fa, 1e-9 * r.fa);
            EXPECT_NEAR(o.fr, r.fr, 1e-9 * r.fr);
        }
    }
}

} // namespace
} // namespace vx
