// Plot ranges, density curves and reference marks of the SU, MTE and process error plots.
#include "engine/DensityCurves.h"

#include "engine/ArithmeticFault.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace vx {
namespace {

constexpr double kSqrt2Pi = 2.5066282746310002; // sqrt(2 pi)

AnalysisState NormalSU() {
    AnalysisState s;
    s.SUDistribution = "Normal";
    s.SUMode = 10;
    s.SULowerLimit = 9;
    s.SUUpperLimit = 11;
    s.SUBiasStdDev = 0.5;
    s.AnalysisScope = "SU";
    return s;
}

TEST(DensityCurves, NormalSUCurveIsCentredOnTheMode) {
    AnalysisState s = NormalSU();
    SetDistributionParameters(s);
    EXPECT_FALSE(s.DistributionParamsPending);
    EXPECT_DOUBLE_EQ(s.SUPlotXMin, 8); // mode -+ 4 SD at 100 % zoom
    EXPECT_DOUBLE_EQ(s.SUPlotXMax, 12);
    FillDensityCurve(s);
    ASSERT_EQ(s.SUCurvePoints, 101);
    EXPECT_FLOAT_EQ(s.SUCurve[1][1], 0.0f);
    EXPECT_NEAR(s.SUCurve[50][1], 0.49f, 1e-6);
    EXPECT_FLOAT_EQ(s.SUCurve[51][1], 0.5f);
    EXPECT_NEAR(s.SUCurve[52][1], 0.51f, 1e-6);
    EXPECT_NEAR(s.SUCurve[101][1], 1.0f, 1e-6);
    // Closed form: peak 1 / (sqrt(2 pi) SD); at u = 0 (4 SD out) exp(-8) times the peak.
    const float peak = static_cast<float>(1 / (kSqrt2Pi * 0.5));
    EXPECT_FLOAT_EQ(s.SUCurvePeak, peak);
    EXPECT_FLOAT_EQ(s.SUCurve[51][2], peak);
    EXPECT_NEAR(s.SUCurve[1][2], peak * std::exp(-8.0), 1e-7);
    const float marks[] = {0, 0, 1, 0.5f, 0.25f, 0.75f};
    for (int i = 1; i <= 5; ++i) {
        EXPECT_FLOAT_EQ(s.SUCurveMarks[i], marks[i]) << i;
    }
    // The MTE curve is not touched for the scope "SU".
    EXPECT_EQ(s.MTECurve[51][2], 0.0f);
}

TEST(DensityCurves, ZoomWidensTheRangesAboutTheMode) {
    AnalysisState s = NormalSU();
    s.SUPlotRangeFactor = 2;
    s.MTEPlotRangeFactor = 0.5;
    s.MTEPlotUseSUTols = true;
    SetDistributionParameters(s);
    EXPECT_DOUBLE_EQ(s.SUPlotXMin, 6);
    EXPECT_DOUBLE_EQ(s.SUPlotXMax, 14);
    EXPECT_DOUBLE_EQ(s.MTEPlotXMin, 9);
    EXPECT_DOUBLE_EQ(s.MTEPlotXMax, 11);
}

TEST(DensityCurves, UniformCurveIsASixPointOutline) {
    AnalysisState s = NormalSU();
    s.SUDistribution = "Uniform";
    SetDistributionParameters(s); // limits widened by a tenth of their span
    EXPECT_DOUBLE_EQ(s.SUPlotXMin, 8.8);
    EXPECT_DOUBLE_EQ(s.SUPlotXMax, 11.2);
    FillDensityCurve(s);
    ASSERT_EQ(s.SUCurvePoints, 6);
    const float uL = static_cast<float>(0.2 / 2.4);
    const float uU = static_cast<float>(2.2 / 2.4);
    const float rows[7][2] = {{}, {0, 0}, {uL, 0}, {uL, 0.5f}, {uU, 0.5f}, {uU, 0}, {1, 0}};
    for (int i = 1; i <= 6; ++i) {
        EXPECT_FLOAT_EQ(s.SUCurve[i][1], rows[i][0]) << i;
        EXPECT_FLOAT_EQ(s.SUCurve[i][2], rows[i][1]) << i;
    }
    EXPECT_FLOAT_EQ(s.SUCurvePeak, 0.5f); // 1 / (upper - lower)
}

// Exponential from the physical limit at the mode 10, rate -ln(0.05) = 2.99573227355399
// per unit; the plot reaches the point where the density has fallen to 1 %.
AnalysisState ExponentialSU(bool above) {
    AnalysisState s;
    s.SUDistribution = "Exponential";
    s.SUMode = 10;
    s.SUPhysLimit = 10;
    s.SULimitFlagA = above;
    s.SULimitFlagB = !above;
    s.SUExpRate = above ? 2.99573227355399 : -2.99573227355399;
    s.SULowerLimit = above ? 0 : 9;
    s.SUUpperLimit = above ? 11 : 0;
    s.AnalysisScope = "SU";
    return s;
}

TEST(DensityCurves, ExponentialCurveHasAVerticalEdgeAtTheMode) {
    const double rate = 2.99573227355399;
    const double reach = 1.53724357368048; // ln(100) / rate
    {
        AnalysisState s = ExponentialSU(true);
        SetDistributionParameters(s);
        EXPECT_DOUBLE_EQ(s.SUPlotXMin, 10);
        EXPECT_NEAR(s.SUPlotXMax, 10 + reach, 1e-12);
        FillDensityCurve(s);
        ASSERT_EQ(s.SUCurvePoints, 102);
        EXPECT_EQ(s.SUCurve[1][1], 0.0f);
        EXPECT_EQ(s.SUCurve[1][2], 0.0f);
        EXPECT_EQ(s.SUCurve[2][1], 0.0f);
        EXPECT_FLOAT_EQ(s.SUCurve[2][2], static_cast<float>(rate));
        EXPECT_FLOAT_EQ(s.SUCurvePeak, static_cast<float>(rate));
        EXPECT_NEAR(s.SUCurve[3][1], 0.01f, 1e-6);
        EXPECT_NEAR(s.SUCurve[3][2], rate * std::exp(-rate * 0.01 * reach), 1e-5);
        EXPECT_NEAR(s.SUCurve[102][1], 1.0f, 1e-6);
        EXPECT_NEAR(s.SUCurve[102][2], rate / 100, 1e-5);
    }
    {
        AnalysisState s = ExponentialSU(false); // decays downward from the mode
        SetDistributionParameters(s);
        EXPECT_NEAR(s.SUPlotXMin, 10 - reach, 1e-12);
        EXPECT_DOUBLE_EQ(s.SUPlotXMax, 10);
        FillDensityCurve(s);
        ASSERT_EQ(s.SUCurvePoints, 102);
        EXPECT_NEAR(s.SUCurve[1][2], rate / 100, 1e-5);
        EXPECT_FLOAT_EQ(s.SUCurve[101][1], 1.0f);
        EXPECT_FLOAT_EQ(s.SUCurve[101][2], static_cast<float>(rate));
        EXPECT_FLOAT_EQ(s.SUCurve[102][1], 1.0f);
        EXPECT_EQ(s.SUCurve[102][2], 0.0f);
    }
}

// Lognormal of the single-sided upper example: mode 10, physical limit 9 below it,
// sigma 0.347843 (mode of ln w ~ N(sigma^2, sigma^2) at w = 1).
AnalysisState LogNormalSU() {
    AnalysisState s;
    s.SUDistribution = "LogNormal";
    s.SUMode = 10;
    s.SUPhysLimit = 9;
    s.SULimitFlagA = true;
    s.SULogNormalSigma = 0.347843;
    s.SULowerLimit = 9;
    s.SUUpperLimit = 11;
    s.AnalysisScope = "SU";
    return s;
}

TEST(DensityCurves, LogNormalDensityIsZeroBeyondThePhysicalLimit) {
    for (bool above : {true, false}) {
        AnalysisState s = LogNormalSU();
        if (!above) { // mirror image about the mode
            s.SUPhysLimit = 11;
            s.SULimitFlagA = false;
            s.SULimitFlagB = true;
        }
        const double p = s.SUPhysLimit;
        const double outward = above ? -1 : 1;
        EXPECT_EQ(SUDensity(s, 0, p, 1), 0.0);
        EXPECT_EQ(SUDensity(s, 0, p + 0.5 * outward, 1), 0.0);
        EXPECT_GT(SUDensity(s, 0, p - 1e-3 * outward, 1), 0.0);
        // Closed form at the mode: exp(-sigma^2 / 2) / (sqrt(2 pi) sigma |M - P|) = 1.07957575.
        EXPECT_NEAR(SUDensity(s, 0, 10, 1), 1.0795757510966676, 1e-12);
        // It is a density: the midpoint rule over 60 units from the limit gives 1.
        double area = 0;
        const double h = 1e-4;
        for (int i = 0; i < 600000; ++i) {
            area += SUDensity(s, 0, p - outward * (i + 0.5) * h, 1) * h;
        }
        EXPECT_NEAR(area, 1.0, 1e-6);
    }
}

TEST(DensityCurves, LogNormalCurveRunsAcrossTheRangeWithItsPeakAtTheMode) {
    AnalysisState s = LogNormalSU();
    SetDistributionParameters(s);
    // The range starts at the physical limit and reaches where the log-normal factor has
    // fallen to 1/1000: 9 + exp(sqrt(2 ln 1000) sigma).
    EXPECT_DOUBLE_EQ(s.PlotRangeLower, 9);
    EXPECT_NEAR(s.PlotRangeUpper, 9 + std::exp(std::sqrt(2 * std::log(1000.0)) * 0.347843), 1e-12);
    EXPECT_EQ(s.SUPlotXMin, s.PlotRangeLower);
    EXPECT_EQ(s.SUPlotXMax, s.PlotRangeUpper);
    FillDensityCurve(s);
    ASSERT_EQ(s.SUCurvePoints, 101);
    EXPECT_EQ(s.SUCurve[1][1], 0.0f);
    EXPECT_NEAR(s.SUCurve[101][1], 1.0f, 1e-5);
    float highest = 0;
    for (int i = 2; i <= 101; ++i) {
        EXPECT_GT(s.SUCurve[i][1], s.SUCurve[i - 1][1]) << i;
        highest = std::max(highest, s.SUCurve[i][2]);
    }
    EXPECT_FLOAT_EQ(s.SUCurvePeak, 1.0795757510966676f);
    EXPECT_EQ(highest, s.SUCurvePeak);
    EXPECT_EQ(s.SUCurve[1][2], 0.0f); // at the physical limit
}

AnalysisState MTEPlot(double df) {
    AnalysisState s;
    s.MTENominal = 5;
    s.MTELowerLimit = 4.5;
    s.MTEUpperLimit = 5.5;
    s.MTEPlotStdDev = 0.25;
    s.MTEPlotDf = df;
    s.MTEPlotXMin = 4;
    s.MTEPlotXMax = 6;
    s.AnalysisScope = "MTE";
    return s;
}

TEST(DensityCurves, MTECurveIsNormalOrStudentT) {
    struct Case {
        double df;
        double peak; // closed form at the centre, sigma 0.25
    };
    const Case cases[] = {
        {0, 1 / (kSqrt2Pi * 0.25)},
        {5000, 1 / (kSqrt2Pi * 0.25)},
        // Gamma(5.5) / (Gamma(5) sqrt(10 pi)) = 0.389108383966031 (mpmath), over sigma.
        {10, 0.389108383966031 / 0.25},
    };
    for (const auto& c : cases) {
        AnalysisState s = MTEPlot(c.df);
        s.SUCurvePoints = 0;
        FillDensityCurve(s);
        EXPECT_EQ(s.SUCurvePoints, 101) << "set whatever the scope";
        EXPECT_EQ(s.SUCurve[51][2], 0.0f) << "no SU curve for the scope MTE";
        EXPECT_FLOAT_EQ(s.MTECurve[51][1], 0.5f);
        EXPECT_NEAR(s.MTECurve[51][2], c.peak, 1e-6) << c.df;
        EXPECT_FLOAT_EQ(s.MTECurvePeak, s.MTECurve[51][2]);
        const float marks[] = {0, 0, 1, 0.5f, 0.25f, 0.75f};
        for (int i = 1; i <= 5; ++i) {
            EXPECT_FLOAT_EQ(s.MTECurveMarks[i], marks[i]) << i;
        }
    }
    EXPECT_LT(0.389108383966031, 1 / kSqrt2Pi); // the t peak lies below the normal's
}

TEST(DensityCurves, MTECurveFollowsTheSUToleranceWhenAsked) {
    AnalysisState s = MTEPlot(0);
    s.MTEPlotUseSUTols = true;
    s.SUMode = 5.2;
    s.SULowerLimit = 4.2;
    s.SUUpperLimit = 5.8;
    s.SUUpperOffset = 0.6;
    FillDensityCurve(s);
    EXPECT_FLOAT_EQ(s.MTECurveMarks[3], 0.6f);
    EXPECT_FLOAT_EQ(s.MTECurveMarks[4], 0.1f);
    EXPECT_FLOAT_EQ(s.MTECurveMarks[5], 0.9f);
    EXPECT_NEAR(s.MTECurvePeak, 1 / (kSqrt2Pi * 0.25), 1e-6); // centred on the SU mode
    // Without an SU offset the MTE nominal and limits are used.
    s.SUUpperOffset = 0;
    FillDensityCurve(s);
    EXPECT_FLOAT_EQ(s.MTECurveMarks[3], 0.5f);
}

TEST(DensityCurves, ErrorCurveUsesTheDegreesOfFreedomOfTheIncludedSources) {
    AnalysisState s;
    s.SampleMean[1] = 1;
    s.ErrorPlotXMin = 0;
    s.ErrorPlotXSpan = 2;
    s.ErrorPlotLowerRef = 0.5;
    s.ErrorPlotUpperRef = 1.5;
    s.TotalEffectiveDf = 10;
    s.ProcessEffectiveDf = 0;
    s.IncludeMTEBias = -1; // total degrees of freedom: Student t
    FillErrorCurve(s, 0.25);
    EXPECT_NEAR(s.ErrorCurvePeak, 0.389108383966031 / 0.25, 1e-6);
    s.IncludeMTEBias = 0; // process degrees of freedom 0: normal
    FillErrorCurve(s, 0.25);
    EXPECT_NEAR(s.ErrorCurvePeak, 1 / (kSqrt2Pi * 0.25), 1e-6);
    const float marks[] = {0, 0, 1, 0.5f, 0.25f, 0.75f};
    for (int i = 1; i <= 5; ++i) {
        EXPECT_FLOAT_EQ(s.ErrorCurveMarks[i], marks[i]) << i;
    }
}

TEST(SetErrorPlotRange, RangeAndReferenceLinesByReference) {
    struct Case {
        const char* name;
        const char* reference;
        int sides; // 0 two-sided, 1 single upper, 2 single lower
        double sigma, zoom;
        double lowerRef, upperRef, xmin, xmax;
        const char* units;
        double scale;
    };
    // Sample mean 10; SU offsets +1 / -0.5, SU SD 0.4; test uncertainty 0.2, MTE limit 0.25;
    // SU units "mV" at scale 1000, MTE units "uV" at scale 1e6.
    const Case cases[] = {
        {"SU two-sided", "SU", 0, 0, 1, 9.5, 11, 8.8, 11.2, "mV", 1000},
        {"SU single upper", "SU", 1, 0, 1, 10 - 2.4, 11, 8.8, 11.2, "mV", 1000},
        {"SU single lower", "SU", 2, 0, 1, 9.5, 10 + 1.2, 9.4, 10.6, "mV", 1000},
        {"SU zoomed", "SU", 0, 0, 2, 9.5, 11, 7.6, 12.4, "mV", 1000},
        // MTE: extent max(4 x 0.2, 1.5 x 0.25) = 0.8.
        {"MTE", "MTE", 0, 0, 1, 9.75, 10.25, 9.2, 10.8, "uV", 1e6},
        // Any other reference: h = 0, extent 1.5 x 0.25.
        {"unknown", "", 0, 0, 1, 9.75, 10.25, 9.625, 10.375, "uV", 1e6},
        // Error: the lines at 2 sigma as displayed, a derived figure with four significant
        // digits (0.12345 shows 0.1235), the range at 4 sigma.
        {"Error", "Error", 0, 0.12345, 1, 10 - 0.247, 10 + 0.247, 10 - 0.4938, 10 + 0.4938, "uV",
         1e6},
        // A small sigma gets enough decimals to show: 0.0001234.
        {"Error small", "Error", 0, 0.0001234, 1, 10 - 0.0002468, 10 + 0.0002468, 10 - 0.0004936,
         10 + 0.0004936, "uV", 1e6},
    };
    for (const auto& c : cases) {
        AnalysisState s;
        s.SampleMean[1] = 10;
        s.ErrorPlotReference = c.reference;
        s.ToleranceTwoSided = c.sides == 0;
        s.ToleranceSingleUpper = c.sides == 1;
        s.ToleranceSingleLower = c.sides == 2;
        s.SUUpperOffset = c.sides == 2 ? 0 : 1;
        s.SULowerOffset = c.sides == 1 ? 0 : 0.5;
        s.SUBiasStdDev = 0.4;
        s.TestUncertainty = 0.2;
        s.MTETotalErrorLimit = 0.25;
        s.ErrorPlotRangeFactor = c.zoom;
        s.ModeUnits = "V";
        s.SUOffsetUnits = "mV";
        s.SUOffsetScale = 1000;
        s.MTEOffsetUnits = "uV";
        s.MTEOffsetScale = 1e6;
        SetErrorPlotRange(s, c.sigma);
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(s.ErrorPlotLowerRef, c.lowerRef, 1e-12);
        EXPECT_NEAR(s.ErrorPlotUpperRef, c.upperRef, 1e-12);
        EXPECT_NEAR(s.ErrorPlotXMin, c.xmin, 1e-12);
        EXPECT_NEAR(s.ErrorPlotXMax, c.xmax, 1e-12);
        EXPECT_NEAR(s.ErrorPlotXSpan, c.xmax - c.xmin, 1e-12);
        EXPECT_EQ(s.ErrorPlotUnits, c.units);
        EXPECT_EQ(s.ErrorPlotScale, c.scale);
        EXPECT_EQ(s.ErrorPlotNominalUnits, "V");
    }
}

TEST(SetErrorPlotRange, ZeroDisplayScalesBecomeOne) {
    AnalysisState s;
    s.ErrorPlotReference = "MTE";
    s.MTETotalErrorLimit = 1;
    s.MTEOffsetScale = 0;
    s.SUOffsetScale = 0;
    SetErrorPlotRange(s, 0);
    EXPECT_EQ(s.MTEOffsetScale, 1);
    EXPECT_EQ(s.SUOffsetScale, 1);
    EXPECT_EQ(s.ErrorPlotScale, 1);
}

TEST(DensityCurves, ZeroSpanOrRateIsAFaultThatWritesNothing) {
    AnalysisState s = NormalSU();
    s.SUPlotXMin = s.SUPlotXMax = 3;
    s.SUCurvePeak = 7;
    EXPECT_THROW(FillDensityCurve(s), ArithmeticFault);
    EXPECT_EQ(s.SUCurvePeak, 7);

    AnalysisState e = ExponentialSU(true);
    e.SUExpRate = 0;
    e.SUPlotXMax = 7;
    EXPECT_THROW(SetDistributionParameters(e), ArithmeticFault);
    EXPECT_EQ(e.SUPlotXMax, 7);

    AnalysisState m = MTEPlot(0);
    m.MTEPlotXMax = m.MTEPlotXMin;
    EXPECT_THROW(FillDensityCurve(m), ArithmeticFault);
}

TEST(DensityCurves, NormalOrTDensityRejectsUnusableParameters) {
    AnalysisState s;
    EXPECT_EQ(NormalOrTDensity(s, 0, "Normal", 0, 0, 0), 0.0);
    EXPECT_EQ(NormalOrTDensity(s, 0, "t", 0, 1, 0.5), 0.0);
    EXPECT_EQ(NormalOrTDensity(s, 0, "t", 0, -1, 10), 0.0);
    EXPECT_EQ(NormalOrTDensity(s, 0, "Student's t", 0, 1, 10), 0.0);
    // df = 1 is the Cauchy density 1 / (pi (1 + z^2)).
    EXPECT_NEAR(NormalOrTDensity(s, 2, "t", 1, 1, 1), 1 / (std::numbers::pi * 2), 1e-12);
}

} // namespace
} // namespace vx
