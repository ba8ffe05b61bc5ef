// The decision risk plot's sweep, its drop rule and range checks, and the chart model.
#include "plots/plain/RiskChart.h"
#include "plots/plain/RiskCurve.h"
#include "plots/plain/RiskPlotText.h"

#include "engine/AnalysisState.h"
#include "engine/UiService.h"
#include "engine/ValidateAndPrepare.h"

#include "KeptAnalysis.h"
#include "PlotWindowTestSupport.h"
#include "PointSeparators.h"
#include "RecordingUi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace vx {
namespace {

// Progress that only counts, with an optional Cancel at a given yield.
struct CountingProgress final : RiskSweepProgress {
    void advance(double percent) override { total += percent; }
    void yield() override { ++yields; }
    bool cancelRequested() override { return yields == cancelAtYield; }
    double total = 0;
    int yields = 0;
    int cancelAtYield = -1;
};

// 10 with the tolerance 9..11 at 95 % (+-1.959964 sigma), measured to +-0.25 at 95 %, so that
// the test uncertainty is a quarter of the SU sigma.
AnalysisState PreparedAnalysis(int convention = 0) {
    AnalysisState s;
    test::EnterPlotAnalysis(s);
    s.FalseAcceptConvention = convention;
    s.InputsChanged = true;
    s.AnalysisScope = "Both";
    ValidateAndPrepare(s);
    return s;
}

RiskSweepResult Sweep(const AnalysisState& s, const char* variable, double lower, double upper,
                      RiskSweepRequest request = {}) {
    CountingProgress progress;
    request.variable = variable;
    request.lower = lower;
    request.upper = upper;
    return SweepRiskCurve(s, request, progress);
}

class RiskCurve : public ::testing::Test {
    // First: put back after everything else has gone.
    test::KeptAnalysis keptAnalysis_;

protected:
    // The texts expected are written as a point-decimal desktop's (RiskPlotData.CommaDecimalLocale
    // tries a comma desktop).
    test::PointRunSeparators points;
    test::RecordingUi ui;
};

// Reference figures: the two-sided Normal example of the risk engine (tolerance +-1.959964
// sigma, u = 0.25 sigma): at the tolerance limits FA 0.9239 % (consumer) / 0.8710 %
// (producer), FR 1.5954 %; at multiplier 0.9 FA 0.3155 % / 0.2880 %, FR 3.9906 %. Baseline
// 4 : 1 at 72 % / 85 %: FA 4.105 % / 2.921 %, FR 3.754 %. Tolerance: the digits given.
TEST_F(RiskCurve, GuardbandKFactorAndBaselineSweepsMatchTheEngineExamples) {
    for (const int convention : {0, 1}) {
        AnalysisState s = PreparedAnalysis(convention);
        ASSERT_FALSE(s.OperationFailed);
        const bool consumer = convention == 0;
        const double fa90 = consumer ? 0.3155 : 0.2880;
        const double fa100 = consumer ? 0.9239 : 0.8710;

        s.RiskPlotVariable = "Guardbands";
        const RiskSweepResult g = Sweep(s, "Guardbands", 0.9, 1.2);
        ASSERT_EQ(g.end, SweepEnd::Complete);
        ASSERT_EQ(g.count, 31);
        EXPECT_FALSE(g.dropped);
        EXPECT_NEAR(g.x[1], 0.9, 1e-15);
        EXPECT_NEAR(g.falseAccept[1], fa90, 6e-5);
        EXPECT_NEAR(g.falseReject[1], 3.9906, 6e-5);
        EXPECT_NEAR(g.x[11], 1.0, 1e-15);
        EXPECT_NEAR(g.falseAccept[11], fa100, 6e-5);
        EXPECT_NEAR(g.falseReject[11], 1.5954, 6e-5);
        EXPECT_EQ(g.x[31], 1.2);

        // k = 0.7839856 brings the multiplier to 1 - 0.7839856 x 0.25 / 1.959964 = 0.9.
        s.RiskPlotVariable = "kFactors";
        const RiskSweepResult k = Sweep(s, "kFactors", -0.7839856, 0.7839856);
        ASSERT_EQ(k.count, 31);
        EXPECT_NEAR(k.x[16], 0.0, 1e-15);
        EXPECT_NEAR(k.falseAccept[16], fa100, 6e-5);
        EXPECT_NEAR(k.falseAccept[31], fa90, 6e-5);
        EXPECT_NEAR(k.falseReject[31], 3.9906, 6e-5);

        s.RiskPlotVariable = "Veltrax";
        RiskSweepRequest baseline;
        baseline.suPctInTol = 72;
        baseline.mtePctInTol = 85;
        const RiskSweepResult r = Sweep(s, "Veltrax", 1, 4, baseline);
        ASSERT_EQ(r.count, 31);
        EXPECT_EQ(r.x[31], 4.0);
        EXPECT_NEAR(r.falseAccept[31], consumer ? 4.105 : 2.921, 6e-4);
        EXPECT_NEAR(r.falseReject[31], 3.754, 6e-4);
    }
}

double Phi(double z) {
    return 0.5 * std::erfc(-z / std::sqrt(2.0));
}

// The SU % sweep against an independent computation: sigma = T / InvNorm((1 + p) / 2) found by
// bisection on Phi, J by Simpson's rule over the tolerance with 20,000 panels, Pacc in closed
// form; relative agreement 1e-6.
TEST_F(RiskCurve, SUPercentSweepMatchesAnIndependentComputation) {
    const AnalysisState s = [] {
        AnalysisState a = PreparedAnalysis();
        a.RiskPlotVariable = "SUPctInTol";
        return a;
    }();
    const double u = s.MTEStandardUncertainty;
    const RiskSweepResult r = Sweep(s, "SUPctInTol", 80, 99);
    ASSERT_EQ(r.count, 31);
    for (int i = 1; i <= 31; i += 5) {
        // The % swept as Copy Data writes it: seven decimals (83.1666667).
        const double p = std::round((80 + (i - 1) * 19.0 / 30) * 1e7) / 1e7;
        EXPECT_NEAR(r.x[i], p, 1e-12);
        double lo = 0.01;
        double hi = 10;
        for (int k = 0; k < 200; ++k) { // 2 Phi(1 / sigma) - 1 = p / 100
            const double mid = (lo + hi) / 2;
            (2 * Phi(1 / mid) - 1 > p / 100 ? lo : hi) = mid;
        }
        const double sigma = (lo + hi) / 2;
        const int n = 20000;
        const double h = 2.0 / n;
        double J = 0;
        for (int j = 0; j <= n; ++j) {
            const double x = -1 + j * h;
            const double f = std::exp(-x * x / (2 * sigma * sigma)) /
                             (sigma * std::sqrt(2 * std::numbers::pi)) *
                             (Phi((1 - x) / u) - Phi((-1 - x) / u));
            J += f * (j == 0 || j == n ? 1 : (j % 2 ? 4 : 2));
        }
        J *= h / 3;
        const double Pacc = 2 * Phi(1 / std::sqrt(sigma * sigma + u * u)) - 1;
        EXPECT_NEAR(r.falseAccept[i], 100 * (1 - J / Pacc), 1e-6 * 100 * (1 - J / Pacc)) << p;
        EXPECT_NEAR(r.falseReject[i], 100 * (p / 100 - J), 1e-6 * 100 * (p / 100 - J)) << p;
    }
}

RiskSweepRequest Range(const char* variable, double lower, double upper) {
    RiskSweepRequest request;
    request.variable = variable;
    request.lower = lower;
    request.upper = upper;
    return request;
}

// One table of the drop rule: which points are kept, where From moves, how the sweep ends.
TEST_F(RiskCurve, DropRule) {
    enum Kind { K, D, Neg, F }; // kept, not computable, negative risk, failure of the model
    struct Case {
        const char* what;
        std::vector<std::pair<int, Kind>> special; // point index and its outcome; others kept
        SweepEnd end;
        int count;
        int lowerIndex; // From after the sweep: the value of this point
    };
    const Case cases[] = {
        {"all kept", {}, SweepEnd::Complete, 31, 1},
        {"leading run", {{1, D}, {2, Neg}, {3, D}}, SweepEnd::Complete, 28, 4},
        {"inner point", {{10, D}}, SweepEnd::Complete, 30, 1},
        {"leading and inner", {{1, D}, {5, D}}, SweepEnd::Complete, 29, 2},
        {"top of the range",
         {{27, D}, {28, D}, {29, D}, {30, D}, {31, D}},
         SweepEnd::Complete,
         26,
         1},
        {"model failure", {{5, F}}, SweepEnd::Cancelled, 0, 1},
    };
    for (const Case& c : cases) {
        CountingProgress progress;
        const RiskSweepRequest request = Range("Guardbands", 0.3, 1.7);
        const RiskSweepResult r =
            SweepPoints(request, progress, [&c](int i, double v) -> PointRisks {
                Kind kind = K;
                for (const auto& [index, k] : c.special) {
                    kind = index == i ? k : kind;
                }
                switch (kind) {
                case D:
                    return {PointOutcome::Dropped, v, 0, 0};
                case Neg:
                    return {PointOutcome::Computed, v, -1e-9, 0.01};
                case F:
                    return {PointOutcome::Failed, v, 0, 0};
                case K:
                    break;
                }
                return {PointOutcome::Computed, v, i / 1000.0, 0.02};
            });
        EXPECT_EQ(r.end, c.end) << c.what;
        EXPECT_EQ(r.count, c.count) << c.what;
        EXPECT_EQ(r.lower, SweepValue(0.3, 1.7, c.lowerIndex)) << c.what;
        EXPECT_EQ(r.dropped, c.count != 31 && c.end == SweepEnd::Complete) << c.what;
        if (c.end == SweepEnd::Complete) {
            EXPECT_EQ(r.x[1], SweepValue(0.3, 1.7, c.lowerIndex)) << c.what;
            EXPECT_NEAR(progress.total, 100, 1e-9) << c.what;
            EXPECT_EQ(progress.yields, 31) << c.what;
        }
    }

    // A Cancel at the third yield ends the sweep with nothing kept.
    CountingProgress cancelling;
    cancelling.cancelAtYield = 3;
    const RiskSweepResult cancelled =
        SweepPoints(Range("kFactors", -1, 1), cancelling, [](int, double v) {
            return PointRisks{PointOutcome::Computed, v, 0.01, 0.02};
        });
    EXPECT_EQ(cancelled.end, SweepEnd::Cancelled);
    EXPECT_EQ(cancelled.count, 0);
    EXPECT_EQ(cancelling.yields, 3);
}

TEST_F(RiskCurve, PointsThatCannotBeComputedAreDroppedQuietly) {
    AnalysisState s = PreparedAnalysis();
    ui.messages.clear();
    // k-factors 8 to 20 cross the acceptance limits at every point.
    s.RiskPlotVariable = "kFactors";
    EXPECT_EQ(Sweep(s, "kFactors", 8, 20).count, 0);
    // A baseline % in-tolerance of 100, 0 or text computes nothing.
    s.RiskPlotVariable = "Veltrax";
    for (const double pct : {100.0, 0.0}) {
        RiskSweepRequest request;
        request.suPctInTol = pct;
        request.mtePctInTol = 85;
        const RiskSweepResult r = Sweep(s, "Veltrax", 1, 4, request);
        EXPECT_EQ(r.end, SweepEnd::Complete);
        EXPECT_EQ(r.count, 0) << pct;
    }
    // Guardband multipliers from 0: the first point has no acceptance region.
    s.RiskPlotVariable = "Guardbands";
    const RiskSweepResult g = Sweep(s, "Guardbands", 0, 1.5);
    EXPECT_EQ(g.count, 30);
    EXPECT_EQ(g.lower, 0.05);
    EXPECT_TRUE(ui.messages.empty());
    // A zero SU spread fails the model: the sweep ends as cancelled.
    s.SUBiasStdDev = 0;
    EXPECT_EQ(Sweep(s, "Guardbands", 0.5, 1.5).end, SweepEnd::Cancelled);
}

TEST_F(RiskCurve, RangeMessagesAndTheLowerLimitText) {
    struct Case {
        const char* variable;
        double lower;
        double upper;
        const char* text; // nullptr: accepted
        const char* title;
    };
    const Case cases[] = {
        {"Guardbands", 0, 1, "Must be greater than zero.", "Lower Limit Multiplier"},
        {"SUPctInTol", 80, -1, "Must be between greater than zero.", "Upper Limit Multiplier"},
        {"Veltrax", 2, 2, "Must be greater than the lower multiplier.", "Upper Limit Multiplier"},
        {"kFactors", -1, 0, nullptr, nullptr},
        {"kFactors", 0, -1, "Must be greater than the lower multiplier.", "Upper Limit Multiplier"},
    };
    for (const Case& c : cases) {
        const auto m = CheckSweepRange(c.variable, c.lower, c.upper);
        ASSERT_EQ(m.has_value(), c.text != nullptr) << c.variable << c.lower;
        if (m) {
            EXPECT_EQ(m->text, c.text);
            EXPECT_EQ(m->title, c.title);
            EXPECT_EQ(m->style, msg::Information);
        }
    }
    EXPECT_FALSE(PctInTolTooHigh(99.99));
    ASSERT_TRUE(PctInTolTooHigh(100));
    EXPECT_EQ(PctInTolTooHigh(100)->text, "Percent in-tolerance must be less than 100%.");
    EXPECT_EQ(PctInTolTooHigh(100)->title, "Illegal Input");

    EXPECT_EQ(SweptLowerText("1000", 1000, false), "1,000");
    EXPECT_EQ(SweptLowerText("0.30", 0.3, false), "0.30");
    // A moved limit that the typed decimals would not show gets one more decimal, once.
    EXPECT_EQ(SweptLowerText("0.3", SweepValue(0.3, 1.7, 2), true), "0.35");
    EXPECT_EQ(SweptLowerText("0.5", 0.55, true), "0.55");
    EXPECT_EQ(SweptLowerText("0.5", 0.6, true), "0.6");
}

TEST_F(RiskCurve, UncertaintyTexts) {
    AnalysisState s = PreparedAnalysis();
    s.MTEOffsetUnits = "V";
    s.SUOffsetUnits = "mV";
    s.SUOffsetScale = 1000;
    s.MTEStandardUncertainty = 0.125;
    s.SUBiasStdDev = 0.5;
    s.ProcessUncertainty = 0; // a zero value reuses the mask of the value before it
    s.RiskPlotVariable = "MTEPctInTol";
    EXPECT_EQ(LoadProcessUncertaintyText(s),
              "Subject Parameter Standard Uncertainty:  500.0000 mV\r\n"
              "Measurement Process Uncertainty:  0.0000 V");
    s.RiskPlotVariable = "SUPctInTol";
    s.MTEStandardUncertainty = 0.00012345;
    s.TestUncertainty = 0.00012345; // the analysis's: the MTE's while it includes no process
    // Four significant digits of a derived figure, never a rounded 0.0001.
    EXPECT_EQ(LoadProcessUncertaintyText(s), "Measuring Parameter Bias Uncertainty:  0.0001235 V");
    // Without other sources the combined uncertainty is the MTE one.
    EXPECT_EQ(FormatProcessUncertainty(s, false), "Measurement Uncertainty:  0.0001235 V\r\n");
    EXPECT_EQ(FormatProcessUncertainty(s, true), "Measurement Uncertainty:  0.0001235 V");
    // Two uncorrelated sources of 0.3 and 0.4 with the MTE's 0 give 0.5.
    s.ErrorSourceTable[1][3] = "0.3";
    s.ErrorSourceTable[1][4] = "1";
    s.ErrorSourceTable[3][3] = "0.4";
    s.ErrorSourceTable[3][4] = "1";
    EXPECT_NEAR(CombineOtherUncertainty(s, 0).value(), 0.5, 1e-15);
    s.RiskPlotVariable = "Guardbands"; // the other sources only with the process included
    s.IncludeProcessUncertainty = 0;
    EXPECT_EQ(CombineOtherUncertainty(s, 1.2).value(), 1.2);
    s.IncludeProcessUncertainty = 1;
    EXPECT_NEAR(CombineOtherUncertainty(s, 1.2).value(), 1.3, 1e-15);
}

// ---------------------------------------------------------------- chart model

AnalysisState StoredCurve(float faTop, float frTop) {
    AnalysisState s;
    s.RiskPlotVariable = "Guardbands";
    s.RiskPlotPointCount = 3;
    for (int i = 1; i <= 3; ++i) {
        s.RiskPlotX[i] = 0.5 + 0.25 * i;
        s.RiskPlotFalseAccept[i] = faTop * static_cast<float>(i) / 3;
        s.RiskPlotFalseReject[i] = frTop * static_cast<float>(4 - i) / 3;
    }
    return s;
}

RiskChartInputs Inputs(RiskCurveChoice choice, bool thick = false) {
    return {3, 0.75, 1.25, choice, thick, "Guardband Multiplier"};
}

TEST(RiskChart, UnitRangeTitlesAndLines) {
    // Largest plotted risk 0.05 %: ppm; 0.9 x 100 to 1.1 x 500 ppm, widened to 0 .. 600 in
    // steps of 100.
    const auto ppm = BuildRiskChart(StoredCurve(0.05F, 0.03F), Inputs(RiskCurveChoice::Both));
    ASSERT_TRUE(ppm);
    EXPECT_TRUE(ppm->ppm);
    EXPECT_EQ(ppm->leftTitle, "Risk (ppm)");
    EXPECT_NEAR(ppm->yMax, 600, 1e-9);
    EXPECT_NEAR(ppm->yMin, 0, 1e-9);
    EXPECT_EQ(ppm->yTickCount, 7);
    EXPECT_EQ(ppm->yDecimals, 0);
    EXPECT_EQ(ppm->tickCount, 6);
    EXPECT_EQ(ppm->xMin, 0.75);
    EXPECT_EQ(ppm->xMax, 1.25);
    ASSERT_EQ(ppm->series.size(), 2U);
    EXPECT_EQ(ppm->series[0].colorIndex, 9);
    EXPECT_EQ(ppm->series[0].legend, "FA");
    EXPECT_EQ(ppm->series[1].colorIndex, 4);
    EXPECT_EQ(ppm->series[1].pattern, RiskLinePattern::Dot);
    EXPECT_NEAR(ppm->series[0].points[2].second, 500, 1e-3);
    EXPECT_TRUE(ppm->showLegend);

    // Exactly 0.1 %: percent.
    const auto pct = BuildRiskChart(StoredCurve(0.1F, 0.05F), Inputs(RiskCurveChoice::Both, true));
    ASSERT_TRUE(pct);
    EXPECT_EQ(pct->leftTitle, "Risk (%)");
    EXPECT_NEAR(pct->yMax, 0.12, 1e-9); // 0.015 .. 0.11 in steps of 0.02
    EXPECT_EQ(pct->yDecimals, 2);
    EXPECT_EQ(pct->series[1].pattern, RiskLinePattern::Solid); // thick lines are solid

    const auto fa = BuildRiskChart(StoredCurve(0.5F, 3), Inputs(RiskCurveChoice::FalseAccept));
    ASSERT_TRUE(fa);
    EXPECT_EQ(fa->leftTitle, "FA Risk\n(%)");
    ASSERT_EQ(fa->series.size(), 1U);
    EXPECT_EQ(fa->series[0].colorIndex, 9);
    EXPECT_FALSE(fa->showLegend);
    EXPECT_NEAR(fa->yMin, 0.1, 1e-9); // 0.15 .. 0.55 in steps of 0.1
    EXPECT_NEAR(fa->yMax, 0.6, 1e-9);
    EXPECT_EQ(fa->yTickCount, 6);

    // A flat curve of zeros still has a y range.
    const auto flat = BuildRiskChart(StoredCurve(0, 2), Inputs(RiskCurveChoice::FalseAccept));
    ASSERT_TRUE(flat);
    EXPECT_LT(flat->yMin, flat->yMax);
}

TEST(RiskChart, NothingToDraw) {
    const AnalysisState s = StoredCurve(1, 2);
    RiskChartInputs in = Inputs(RiskCurveChoice::Both);
    in.pointCount = 0;
    EXPECT_FALSE(BuildRiskChart(s, in));
    in = Inputs(RiskCurveChoice::Both);
    in.lower = 0;
    EXPECT_FALSE(BuildRiskChart(s, in));
    in.upper = 0.75;
    in.lower = 0.75;
    EXPECT_FALSE(BuildRiskChart(s, in));
    AnalysisState k = s;
    k.RiskPlotVariable = "kFactors";
    in = Inputs(RiskCurveChoice::Both);
    in.lower = -1;
    in.upper = 0;
    EXPECT_TRUE(BuildRiskChart(k, in));
}

} // namespace
} // namespace vx

// ---------------------------------------------------------------- Copy Data

namespace vx {
namespace {

// Three guardband points: 0.25, 0.5 and 1.2345 (written ".250", ".500" and "1.2345": the
// risks beside a value are the risks at the value written, not at 1.235).
AnalysisState ThreePoints(const char* variable) {
    AnalysisState s;
    s.RiskPlotVariable = variable;
    s.RiskPlotPointCount = 3;
    s.RiskPlotX[1] = 0.25;
    s.RiskPlotX[2] = 0.5;
    s.RiskPlotX[3] = 1.2345;
    s.RiskPlotFalseAccept[1] = 0.3155;
    s.RiskPlotFalseAccept[2] = 0.9239;
    s.RiskPlotFalseAccept[3] = 12.5;
    s.RiskPlotFalseReject[1] = 3.9906;
    s.RiskPlotFalseReject[2] = 1.5954;
    s.RiskPlotFalseReject[3] = 0.0000125;
    s.SUOffsetUnits = "mV";
    s.SUOffsetScale = 1000;
    s.MTEOffsetUnits = "V";
    s.MTEOffsetScale = 1;
    return s;
}

const std::string kDataLines = ".250\t0.3155\t3.9906\r\n"
                               ".500\t0.9239\t1.5954\r\n"
                               "1.2345\t12.5\t1.25E-05\r\n";

TEST(RiskPlotData, GuardbandPointsUnderTheConsumerConvention) {
    const test::PointRunSeparators points; // the texts as on a point-decimal desktop
    AnalysisState s = ThreePoints("Guardbands");
    s.SUBiasStdDev = 0; // a zero first value: general format
    s.MTEStandardUncertainty = 0.125;
    EXPECT_EQ(RiskPlotDataText(s, false, ""),
              "Guardband Multiplier\tFalse Accept Risk (Consumer Option)\tFalse Reject Risk\r\n" +
                  kDataLines +
                  "\r\nSubject Parameter Standard Uncertainty:  0 mV\r\n"
                  "Measurement Uncertainty:  0.1250 V");
    // A zero second value takes the first one's mask.
    s.SUBiasStdDev = 0.0000005; // 0.0005 mV, four significant digits
    s.MTEStandardUncertainty = 0;
    EXPECT_EQ(RiskPlotDataText(s, false, ""),
              "Guardband Multiplier\tFalse Accept Risk (Consumer Option)\tFalse Reject Risk\r\n" +
                  kDataLines +
                  "\r\nSubject Parameter Standard Uncertainty:  0.0005000 mV\r\n"
                  "Measurement Uncertainty:  0.0000000 V");
    s.RiskPlotPointCount = 0;
    EXPECT_EQ(RiskPlotDataText(s, false, ""), "");
}

TEST(RiskPlotData, HeadsAndFootersByVariable) {
    const test::PointRunSeparators points; // the texts as on a point-decimal desktop
    struct Case {
        const char* variable;
        int convention;
        bool includeMTESigma;
        const char* head;
        const char* tail; // after the data lines
    };
    const std::string caption = "Subject Parameter Standard Uncertainty:  500.0000 mV\r\n"
                                "Measurement Process Uncertainty:  0.0100 V";
    const Case cases[] = {
        {"Veltrax", 0, false,
         "Baseline Accuracy Ratio\tFalse Accept Risk (Consumer Option)\tFalse Reject Risk", ""},
        {"MTEPctInTol", 1, true,
         "MTE Pct In-tolerance\tFalse Accept Risk (Producer Option)\tFalse Reject Risk",
         "\r\nSubject Parameter Standard Uncertainty:  500.0000 mV\r\n"
         "Measurement Process Uncertainty:  0.0100 V\r\n\r\n"
         "Measurement Process Uncertainty Included"},
        {"MTEPctInTol", 0, false,
         "MTE Pct In-tolerance\tFalse Accept Risk (Consumer Option)\tFalse Reject Risk",
         "\r\nSubject Parameter Standard Uncertainty:  500.0000 mV"},
        {"SUPctInTol", 2, false,
         "SU Pct In-tolerance\tFalse Accept Risk (Producer Option)\tFalse Reject Risk",
         "\r\nSubject Parameter Standard Uncertainty:  500.0000 mV\r\n"
         "Measurement Process Uncertainty:  0.0100 V"},
        {"kFactors", 0, false,
         "k-Factor Multiplier\tFalse Accept Risk (Consumer Option)\tFalse Reject Risk",
         "\r\nSubject Parameter Standard Uncertainty:  500.0000 mV\r\n"
         "Measurement Uncertainty:  0.2000 V"},
    };
    for (const Case& c : cases) {
        AnalysisState s = ThreePoints(c.variable);
        s.FalseAcceptConvention = c.convention;
        s.SUBiasStdDev = 0.5;
        s.MTEStandardUncertainty = 0.2;
        EXPECT_EQ(RiskPlotDataText(s, c.includeMTESigma, caption),
                  std::string(c.head) + "\r\n" + kDataLines + c.tail)
            << c.variable;
    }
}

// x as written: the Part's three decimals where they show it, else the decimals of the value
// itself; an uncertainty with a leading zero, under a head with its units.
TEST(RiskPlotData, XValuesAreWrittenAsTheyWereSwept) {
    const NumberSeparators seps = kPointSeparators;
    EXPECT_EQ(RiskPlotXText(0.25, false, seps), ".250");
    EXPECT_EQ(RiskPlotXText(80, false, seps), "80.000");
    EXPECT_EQ(RiskPlotXText(80 + 28 * (19.9 / 30), false, seps), "98.5733333");
    EXPECT_EQ(RiskPlotXText(0.0001 + (1.5 - 0.0001) / 30, false, seps), ".0500966667");
    EXPECT_EQ(RiskPlotXText(1.959964 / 2.5758293035489, true, seps), "0.760906011");
    EXPECT_EQ(RiskPlotXText(0.5, true, seps), "0.500");

    const test::PointRunSeparators points;
    AnalysisState s = ThreePoints("MTEPctInTol");
    s.RiskPlotXIsUncertainty = true;
    EXPECT_TRUE(RiskPlotDataText(s, false, "").starts_with("MTE Standard Uncertainty (V)\tFalse"));
    s.RiskPlotVariable = "SUPctInTol";
    EXPECT_EQ(RiskPlotDataText(s, false, "caption"),
              "SU Standard Uncertainty (mV)\tFalse Accept Risk (Consumer Option)\tFalse Reject "
              "Risk\r\n0.250\t0.3155\t3.9906\r\n0.500\t0.9239\t1.5954\r\n"
              "1.2345\t12.5\t1.25E-05\r\n\r\ncaption");
}

// A risk is written with the digits it holds: seven significant digits at most (the risks of
// the reference cases), none below 1E-12 % (the integration's resolution), and a risk
// below it, one computed as 0 included, as such; a uniform distribution's false accept risk is
// 0 by its model.
TEST(RiskPlotData, RisksWithTheDigitsTheyHold) {
    const NumberSeparators seps = kPointSeparators;
    const std::pair<double, const char*> cases[] = {
        {0.71286127, "0.7128613"}, {0.82045834, "0.8204583"},       {2.0773025001, "2.077303"},
        {0.0000125, "1.25E-05"},   {1.2345678912e-8, "1.2346E-08"}, {1.137644e-12, "1E-12"},
        {1.273447e-11, "1.3E-11"}, {6.934363e-14, "< 1E-12"},       {0, "< 1E-12"},
    };
    for (const auto& [percent, text] : cases) {
        EXPECT_EQ(RiskPlotRiskText(percent, seps), text) << percent;
    }
    const test::PointRunSeparators points;
    AnalysisState s = ThreePoints("Guardbands");
    s.RiskPlotPointCount = 1;
    s.RiskPlotFalseAccept[1] = 0;
    s.SUDistribution = "Normal";
    EXPECT_NE(RiskPlotDataText(s, false, "").find("\n.250\t< 1E-12\t3.9906\r\n"),
              std::string::npos);
    s.SUDistribution = "Uniform";
    EXPECT_NE(RiskPlotDataText(s, false, "").find("\n.250\t0\t3.9906\r\n"), std::string::npos);
}

TEST(RiskPlotData, CommaDecimalLocale) {
    AnalysisState& s = state();
    const AnalysisState kept = s;
    s = ThreePoints("Veltrax");
    s.DecimalSeparator = ',';
    s.ThousandSeparator = '.';
    EXPECT_EQ(RiskPlotDataText(s, false, ""),
              "Baseline Accuracy Ratio\tFalse Accept Risk (Consumer Option)\tFalse Reject Risk\r\n"
              ",250\t0,3155\t3,9906\r\n"
              ",500\t0,9239\t1,5954\r\n"
              "1,2345\t12,5\t1,25E-05\r\n");
    s = kept;
}

} // namespace
} // namespace vx
