// Copy Data's risks, read back as numbers: each is the analysis's risk at the x beside it
// (ComputeRisks on the analysis at that value, computed here apart from the sweep) to the
// digits written, and carries only the digits the risk integrals hold; a risk below their
// resolution is written as such.
#include "plots/plain/RiskCurve.h"
#include "plots/plain/RiskPlotText.h"

#include "engine/AnalysisState.h"
#include "engine/MTEStatistics.h"
#include "engine/RiskComputation.h"
#include "engine/SUStatistics.h"
#include "engine/ValidateAndPrepare.h"
#include "frame/plain/NumberFormat.h"

#include "RecordingUi.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace vx {
namespace {

struct NoProgress final : RiskSweepProgress {
    void advance(double) override {}
    void yield() override {}
    bool cancelRequested() override { return false; }
};

enum Sides { Two, Upper };

// One analysis: the SU tolerance about the mode (a lognormal one with a physical limit or
// asymmetric limits), the MTE limit at 95 %.
struct Analysis {
    const char* name;
    Sides sides;
    double mode, lower, upper;
    bool physRequired;
    double phys;
    double mteLimit;
};

std::unique_ptr<AnalysisState> Prepared(const Analysis& a, const char* variable) {
    auto s = std::make_unique<AnalysisState>();
    s->ToleranceTwoSided = a.sides == Two;
    s->ToleranceSingleUpper = a.sides == Upper;
    s->ToleranceSingleLower = false;
    s->SUMode = a.mode;
    s->SUUpperLimit = a.upper;
    s->SULowerLimit = a.sides == Two ? a.lower : 0;
    s->SUUpperOffset = a.upper - a.mode;
    s->SULowerOffset = a.sides == Two ? a.mode - a.lower : 0;
    s->PhysLimitRequired = a.physRequired;
    s->PhysLimitEntered = a.physRequired;
    s->SUPhysLimit = a.phys;
    s->SUPctInTol = 95;
    s->MTENominal = a.mode;
    s->MTETotalErrorLimit = a.mteLimit;
    s->MTEFixedErrorLimit = a.mteLimit;
    s->MTEUpperLimit = a.mode + a.mteLimit;
    s->MTELowerLimit = a.mode - a.mteLimit;
    s->MTEPctInTol = 95;
    s->ModeUnits = s->SUOffsetUnits = s->MTEOffsetUnits = "V";
    s->UpperGuardbandMultiplier = s->LowerGuardbandMultiplier = 0.9;
    s->RiskPlotVariable = variable;
    s->InputsChanged = true;
    s->AnalysisScope = "Both";
    ValidateAndPrepare(*s);
    return s;
}

// The risks (percent) of the analysis at the value v of the swept variable, as the analysis
// computes them there: its own routines with v in place of the input it stands for.
bool RisksAt(const AnalysisState& analysis, const RiskSweepRequest& r, double v, double& fa,
             double& fr) {
    auto copy = std::make_unique<AnalysisState>(analysis);
    AnalysisState& c = *copy;
    double lowerM = r.includeGuardbands ? c.LowerGuardbandMultiplier : 1;
    double upperM = r.includeGuardbands ? c.UpperGuardbandMultiplier : 1;
    if (r.variable == "Guardbands") {
        lowerM = upperM = v;
    } else if (r.variable == "kFactors") {
        lowerM = c.SULowerOffset == 0 ? 1 : 1 - v * c.TestUncertainty / c.SULowerOffset;
        upperM = 1 - v * c.TestUncertainty / c.SUUpperOffset;
    } else if (r.variable == "SUPctInTol") {
        double sd = c.SUBiasStdDev;
        ComputeSUStatistics(c, v, sd);
        c.SUBiasStdDev = sd;
    } else if (r.variable == "MTEPctInTol") {
        double u = c.TestUncertainty;
        ComputeMTEStatistics(c, v, u);
        c.TestUncertainty = u;
    }
    double FA = 0;
    double FR = 0;
    if (!ComputeRisks(c, c.SULowerOffset * lowerM, c.SUUpperOffset * upperM, FA, FR)) {
        return false;
    }
    fa = FA * 100;
    fr = FR * 100;
    return true;
}

// A number text of the program read as a number (the program's decimal separator).
double Read(std::string text) {
    for (char& ch : text) {
        if (ch == LocaleSeparators().decimal) {
            ch = '.';
        }
    }
    double v = 0; // from_chars knows no locale

    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
    EXPECT_TRUE(error == std::errc() && end == text.data() + text.size()) << text;
    return v;
}

// The significant digits of a number text (exponent and separators aside).
int DigitsWritten(const std::string& text) {
    int digits = 0;
    bool leading = true;
    for (const char ch : text.substr(0, text.find('E'))) {
        if (ch >= '1' && ch <= '9') {
            leading = false;
        }
        digits += ch >= '0' && ch <= '9' && !leading ? 1 : 0;
    }
    return digits;
}

std::vector<std::vector<std::string>> DataRows(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(text);
    std::string line;
    std::getline(in, line); // the heads
    while (std::getline(in, line) && line != "\r") {
        line.erase(line.find_last_not_of('\r') + 1);
        std::vector<std::string> fields;
        std::istringstream cells(line);
        std::string cell;
        while (std::getline(cells, cell, '\t')) {
            fields.push_back(cell);
        }
        rows.push_back(fields);
    }
    return rows;
}

// Every risk plot kind over analyses one- and two-sided, Normal and lognormal, with and without
// guardbands: each copied risk, read as a number, is the analysis's risk at the x written,
// rounded to the digits it holds (seven at most, none below 1E-12 %: the risk integrals agree
// with an independent rule to about 1e-14 absolute), or "< 1E-12" where it is below that.
TEST(RiskPlotCopy, EachCopiedRiskIsTheAnalysisRiskAtItsInput) {
    test::RecordingUi ui;
    const Analysis twoSided{"Normal, two-sided", Two, 10, 9, 11, false, 0, 0.25};
    const Analysis upper{"Normal, single-sided upper", Upper, 10, 0, 11, false, 0, 0.02};
    const Analysis logTwo{"lognormal, asymmetric", Two, 10, 9.5, 11, false, 0, 0.1};
    const Analysis logUpper{"lognormal, physical limit", Upper, 2, 0, 5, true, 0, 0.2};
    struct Case {
        const Analysis* analysis;
        RiskSweepRequest request;
    };
    const Case cases[] = {
        {&twoSided, {"Guardbands", 0.5, 1.2}},        {&twoSided, {"kFactors", -1, 2}},
        {&twoSided, {"SUPctInTol", 80, 99.9, true}},  {&twoSided, {"MTEPctInTol", 80, 99.9}},
        {&upper, {"Guardbands", 0.9, 1.1}},           {&upper, {"SUPctInTol", 80, 99.9}},
        {&logTwo, {"Guardbands", 0.8, 1.2}},          {&logUpper, {"Guardbands", 0.8, 1.2}},
        {&logUpper, {"MTEPctInTol", 60, 99.5, true}},
    };
    int compared = 0;
    int belowResolution = 0;
    for (const Case& c : cases) {
        const std::unique_ptr<AnalysisState> s = Prepared(*c.analysis, c.request.variable.c_str());
        ASSERT_FALSE(s->OperationFailed)
            << c.analysis->name << ": " << (ui.last() ? ui.last()->text : std::string());
        NoProgress progress;
        const RiskSweepResult sweep = SweepRiskCurve(*s, c.request, progress);
        ASSERT_EQ(sweep.end, SweepEnd::Complete) << c.analysis->name;
        StoreRiskCurve(*s, sweep, "", "");
        const auto rows = DataRows(RiskPlotDataText(*s, false, ""));
        ASSERT_EQ(static_cast<int>(rows.size()), sweep.count) << c.analysis->name;
        for (const auto& row : rows) {
            const std::string where =
                std::string(c.analysis->name) + " " + c.request.variable + " at " + row[0];
            ASSERT_EQ(row.size(), 3U) << where;
            double fa = 0;
            double fr = 0;
            ASSERT_TRUE(RisksAt(*s, c.request, Read(row[0]), fa, fr)) << where;
            for (const auto& [text, risk] : {std::pair{row[1], fa}, std::pair{row[2], fr}}) {
                ++compared;
                if (risk < 1e-12) {
                    ++belowResolution;
                    EXPECT_EQ(text, "< 1E-12") << where << " " << risk;
                    continue;
                }
                const int held =
                    std::min(7, static_cast<int>(std::floor(std::log10(risk / 1e-12))) + 1);
                const double place = std::pow(10.0, std::floor(std::log10(risk)) - held + 1);
                EXPECT_LE(std::fabs(Read(text) - risk), 0.5 * place * (1 + 1e-9))
                    << where << ": " << text << " for " << risk;
                EXPECT_LE(DigitsWritten(text), held) << where << ": " << text;
            }
        }
    }
    EXPECT_GE(compared, 400); // over 200 points
    EXPECT_GT(belowResolution, 0);
}

// ---------------------------------------------------------------- the digits a risk holds

long double Q(long double z) {
    return 0.5L * std::erfc(z / std::sqrt(2.0L));
}

// Simpson's rule with n (even) panels, in long double.
template <class F> long double Simpson(F f, long double a, long double b, int n) {
    const long double h = (b - a) / n;
    long double sum = f(a) + f(b);
    for (int i = 1; i < n; ++i) {
        sum += f(a + i * h) * (i % 2 == 1 ? 4 : 2);
    }
    return sum * h / 3;
}

// A Normal SU (sd about the mode) with the tolerance offset D on one side (twoSided: both),
// measured with the standard uncertainty u and accepted within the offset U = m D: the false
// reject and (consumer) false accept risks in percent, each integrated as the probability it is,
// with no difference of probabilities near 1 (so that a tiny risk keeps its relative digits).
struct Truth {
    long double fa, fr;
};
Truth NormalRisks(bool twoSided, long double sd, long double u, long double D, long double m) {
    const long double U = m * D;
    const auto density = [&](long double x) {
        return std::exp(-0.5L * (x / sd) * (x / sd)) /
               (sd * std::sqrt(2 * std::numbers::pi_v<long double>));
    };
    // Measured beyond U (and, two-sided, beyond -U) from x; measured within from x.
    const auto rejected = [&](long double x) {
        return Q((U - x) / u) + (twoSided ? Q((U + x) / u) : 0.0L);
    };
    const auto accepted = [&](long double x) {
        return 1 - Q((U - x) / u) - (twoSided ? Q((U + x) / u) : 0.0L);
    };
    const int n = 100000;
    const long double far = 14 * sd;
    const long double fr = Simpson([&](long double x) { return density(x) * rejected(x); },
                                   twoSided ? -D : -far, D, n);
    // Out of tolerance (above D, and below -D twice as much by symmetry) and accepted.
    const long double outAccepted =
        (twoSided ? 2 : 1) *
        Simpson([&](long double x) { return density(x) * accepted(x); }, D, D + far, n);
    const long double total = std::sqrt(sd * sd + u * u);
    const long double pAcc = twoSided ? 1 - 2 * Q(U / total) : 1 - Q(U / total);
    return {100 * outAccepted / pAcc, 100 * fr};
}

// Guardband sweeps whose risks fall far below the integration's resolution at one end (an MTE
// fifty times finer than the tolerance): every digit written is right against the risks
// integrated here apart (to within half a unit of the last digit, and the risk's own
// resolution), and a risk written "< 1E-12" is below 1E-12 % up to that resolution.
TEST(RiskPlotCopy, ACopiedRiskShowsOnlyTheDigitsItsComputationHolds) {
    test::RecordingUi ui;
    const Analysis analyses[] = {
        {"Normal, single-sided upper", Upper, 10, 0, 11, false, 0, 0.02},
        {"Normal, two-sided", Two, 10, 9, 11, false, 0, 0.04},
    };
    int written = 0;
    int below = 0;
    for (const Analysis& a : analyses) {
        const std::unique_ptr<AnalysisState> s = Prepared(a, "Guardbands");
        NoProgress progress;
        const RiskSweepResult sweep = SweepRiskCurve(*s, {"Guardbands", 0.85, 1.15}, progress);
        // A point whose risk came out below 0 by a rounding is dropped, as any negative risk.
        ASSERT_GE(sweep.count, 25) << a.name;
        StoreRiskCurve(*s, sweep, "", "");
        for (const auto& row : DataRows(RiskPlotDataText(*s, false, ""))) {
            const Truth truth = NormalRisks(a.sides == Two, s->SUBiasStdDev, s->TestUncertainty,
                                            s->SUUpperOffset, Read(row[0]));
            for (const auto& [text, risk] :
                 {std::pair{row[1], truth.fa}, std::pair{row[2], truth.fr}}) {
                const std::string where = std::string(a.name) + " at " + row[0] + ": " + text;
                if (text == kBelowRiskResolutionText) {
                    ++below;
                    EXPECT_LT(risk, 1.1e-12L) << where << " for " << static_cast<double>(risk);
                    continue;
                }
                ++written;
                const double v = Read(text);
                const int digits = DigitsWritten(text);
                const double place = std::pow(10.0, std::floor(std::log10(v)) - digits + 1);
                EXPECT_LE(std::fabs(v - static_cast<double>(risk)), 0.5 * place + 1e-13)
                    << where << " for " << static_cast<double>(risk);
            }
        }
    }
    EXPECT_GT(below, 4);
    EXPECT_GT(written, 60);
}

} // namespace
} // namespace vx
