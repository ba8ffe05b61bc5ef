// SU bias distribution choice, case codes and spreads; the two-sided lognormal origin search
// and the physical limit report.
#include "engine/SUStatistics.h"

#include "engine/ArithmeticFault.h"
#include "engine/LogNormalOrigin.h"
#include "engine/MathLibrary.h"

#include "RecordingUi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace vx {
namespace {

// The enum is unscoped so that the case tables below can write a tolerance briefly, as in {Two,
// 10, 9, 11}.
enum Sides { Two, Upper, Lower };

// The tolerance of one case; a single-sided tolerance with phys set has a physical limit.
struct Tolerance {
    Sides sides;
    // A single-sided case gives 0 for the limit it does not use. The rate check in
    // ComputeSUStatistics adds lower and upper to pick out the one that counts, so a new
    // single-sided exponential case must keep that 0.
    double mode, lower, upper;
    bool physRequired = false;
    double phys = 0;
};

// Exactly one of the three side flags comes out true, because each compares the same enum value.
// What is not assigned here keeps the default of AnalysisState, so a test that needs another flag
// or quantile sets it on the returned copy.
AnalysisState Prepared(const Tolerance& t) {
    AnalysisState s;
    s.ToleranceTwoSided = t.sides == Two;
    s.ToleranceSingleUpper = t.sides == Upper;
    s.ToleranceSingleLower = t.sides == Lower;
    s.SUMode = t.mode;
    s.SULowerLimit = t.lower;
    s.SUUpperLimit = t.upper;
    s.PhysLimitRequired = t.physRequired;
    s.SUPhysLimit = t.phys;
    return s;
}

// Successful derivations. References: closed forms evaluated with mpmath at 30 digits (the
// two-sided lognormal origins by mpmath's root finder on the same model); the
// short values (0.5102, 0.57735, 2.99573, 0.34784 ...) are these rounded.
TEST(ComputeSUStatistics, ChoosesTheDistributionAndSolvesItsSpread) {
    struct Case {
        const char* name;
        Tolerance t;
        double pct;
        const char* dist;
        int code;
        int flag; // 1 SULimitFlagA, -1 SULimitFlagB, 0 not checked
        // The tolerance also applies to the lognormal shape, so the two-sided cases compare both
        // figures to 1e-5.
        double sd, sdTol;
        double sigma = 0; // lognormal shape, 0: not checked
        double rate = 0;  // exponential rate per unit, 0: not checked
    };
    // Most figures can be retraced by hand. Symmetric: 1 / 1.959964 = 0.510213; at 100 % the
    // uniform gives 1 / sqrt(3) = 0.577350. Single lower: 1 / 1.644854 = 0.607957. Exponential
    // upward: rate -ln(0.05) / (11 - 10) = 2.99573 and spread 1 / rate; with the upper limit at 9
    // it is -ln(0.95) / (9 - 10) = -0.0512933, so the sign follows the side of the limit. Code 2:
    // sigma solves sigma^2 + 1.644854 sigma - ln(2 / 1) = 0, which gives 0.347844.
    const Case cases[] = {
        {"symmetric", {Two, 10, 9, 11}, 95, "Normal", 6, 0, 0.510213456924654, 1e-13},
        {"symmetric 100 %", {Two, 10, 9, 11}, 100, "Uniform", 9, 0, 0.577350269189626, 1e-13},
        {"nearly symmetric",
         {Two, 10, 9.00000000000005, 11},
         95,
         "Normal",
         6,
         0,
         0.510213456924654,
         1e-13},
        {"single upper 50.1 %", {Upper, 10, 0, 11}, 50.1, "Normal", 5, 0, 398.941862629572, 1e-9},
        {"single lower", {Lower, 10, 9, 0}, 95, "Normal", 4, 0, 0.607956831911769, 1e-13},
        {"exponential upward",
         {Upper, 10, 0, 11, true, 10},
         95,
         "Exponential",
         8,
         1,
         0.333808200695334,
         1e-13,
         0,
         2.99573227355399},
        {"exponential, limit below",
         {Upper, 10, 0, 9, true, 10},
         95,
         "Exponential",
         7,
         -1,
         19.4957257462237,
         1e-11,
         0,
         -0.0512932943875505},
        {"exponential downward",
         {Lower, 10, 9, 0, true, 10},
         95,
         "Exponential",
         8,
         -1,
         0.333808200695334,
         1e-13,
         0,
         -2.99573227355399},
        {"lognormal code 2",
         {Upper, 10, 0, 11, true, 9},
         95,
         "LogNormal",
         2,
         1,
         0.430006281336543,
         1e-13,
         0.347843686914579},
        {"lognormal code 1",
         {Lower, 11, 10, 0, true, 5},
         95,
         "LogNormal",
         1,
         1,
         0.735339092184636,
         1e-13,
         0.119529732296778},
        // Two-sided: the origin search converges to a residual below 1e-5.
        {"two-sided, origin above",
         {Two, 10, 8, 11},
         95,
         "LogNormal",
         3,
         -1,
         0.770032570089848,
         1e-5,
         0.230856758614072},
        {"two-sided, origin below",
         {Two, 10, 9, 12},
         95,
         "LogNormal",
         3,
         1,
         0.770032570089848,
         1e-5,
         0.230856758614072},
        {"two-sided, slight asymmetry",
         {Two, 10, 8.9, 11},
         95,
         "LogNormal",
         3,
         -1,
         0.535784305498804,
         1e-5,
         0.0319745329675515},
    };
    for (const auto& c : cases) {
        // The recorder is not an argument of ComputeSUStatistics, so it has to exist before the
        // call. A new one for each case keeps messages and events of an earlier case out of the
        // checks.
        test::RecordingUi ui;
        AnalysisState s = Prepared(c.t);
        s.SUPctInTol = 50; // the argument, not the stored value, is used
        // The figure 123 is a marker: it must survive at exactly 100 % and be overwritten at any
        // other percentage in the table.
        s.SULowerQuantile = 123;
        double sd = -1;
        ComputeSUStatistics(s, c.pct, sd);
        SCOPED_TRACE(c.name);
        // A failure here leaves the whole test, so the cases after it are not run.
        ASSERT_FALSE(s.OperationFailed);
        EXPECT_TRUE(ui.messages.empty());
        EXPECT_EQ(s.SUDistribution, c.dist);
        EXPECT_EQ(s.SUDistributionCase, c.code);
        if (c.flag != 0) {
            EXPECT_EQ(s.SULimitFlagA, c.flag == 1);
            EXPECT_EQ(s.SULimitFlagB, c.flag == -1);
        }
        EXPECT_NEAR(sd, c.sd, c.sdTol);
        if (c.sigma != 0) {
            EXPECT_NEAR(s.SULogNormalSigma, c.sigma, c.sdTol);
            // W is exp(sigma^2) of the stored shape, compared with the state's own sigma and not
            // with the table's, so it holds to full precision even where sigma itself is only
            // known to 1e-5.
            EXPECT_DOUBLE_EQ(s.SULogNormalW, std::exp(s.SULogNormalSigma * s.SULogNormalSigma));
        }
        if (c.rate != 0) {
            EXPECT_NEAR(s.SUExpRate, c.rate, 1e-13);
            // One of the limits is 0 and the mode is 10 in every exponential case, so this is the
            // distance from limit to mode: |11 + 0 - 10| = 1. The norm is therefore the rate made
            // positive and free of the unit.
            EXPECT_NEAR(s.SUExpRateNorm, std::fabs(c.rate) * std::fabs(c.t.upper + c.t.lower - 10),
                        1e-13);
        }
        if (c.pct == 100) {
            EXPECT_EQ(s.SULowerQuantile, 123); // not recomputed at exactly 100 %
        } else {
            // The stored quantile splits the remainder over two tails even for a single-sided
            // tolerance: 95 % gives InvNorm(0.025) = -1.959964, not the -1.644854 of one tail.
            EXPECT_NEAR(s.SULowerQuantile, InvNorm((1 - c.pct / 100) / 2), 1e-15);
        }
        EXPECT_TRUE(s.SUPlotRecompute);
        // Hourglass for the run and the default pointer back; no pass of the event loop (the
        // derivation runs inside entries' leaves and after the command gate).
        ASSERT_GE(ui.events.size(), 2u);
        EXPECT_EQ(ui.events.front(), "busy on");
        EXPECT_EQ(ui.events.back(), "busy off");
        EXPECT_EQ(ui.yields, 0);
    }
}

// Standardised position of limit a under the lognormal with origin x0, shape sigma and mode
// M: (ln|a - x0| - mu) / sigma with mu = ln|M - x0| + sigma^2.
double Position(double a, double x0, double sigma, double mode) {
    // A lognormal has its mode at exp(mu - sigma^2) from the origin, so adding sigma^2 to the log
    // distance of the mode gives mu. Absolute distances let the same formula serve an origin above
    // or below the limits.
    const double mu = std::log(std::fabs(mode - x0)) + sigma * sigma;
    return (std::log(std::fabs(a - x0)) - mu) / sigma;
}

// The fit is reached through ComputeSUStatistics, and the check puts the solved origin and shape
// back into the model. This catches a wrong solution even if the reference figures were entered
// wrongly.
TEST(FitTwoSidedLogNormal, PutsBothLimitsAtTheCentralQuantiles) {
    struct Case {
        double lower, upper;
        double origin, sigma, sd; // mpmath, 40 digits: the root of the same model
    };
    // The first two tolerances are mirror images about the mode 10: their origins add up to 20,
    // and shape and spread are equal.
    const Case cases[] = {
        {8, 11, 13.038336736578154, 0.23085675861407168, 0.77003257008984783},
        {9, 12, 6.9616632634218465, 0.23085675861407168, 0.77003257008984783},
        {8.9, 11, 26.726641591896544, 0.031974532967551493, 0.53578430549880403},
        // First step 2.001^2 / 0.001 above 11; the step shrinks by sqrt(pi) at every sign
        // change, and the refinement takes the origin to the root.
        {8.999, 11, 1532.1561752920399, 0.00033535880074108689, 0.51046856995427109},
    };
    const double q = InvNorm(0.975);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lower);
        test::RecordingUi ui;
        AnalysisState s = Prepared({Two, 10, c.lower, c.upper});
        double sd = 0;
        ComputeSUStatistics(s, 95, sd);
        ASSERT_EQ(s.SUDistributionCase, 3);
        // No physical limit was entered for these tolerances; the solved origin is read from the
        // same field that holds an entered one.
        const double x0 = s.SUPhysLimit;
        const double sigma = s.SULogNormalSigma;
        // The origin as close as the figures resolve the root (the nearly symmetric case's
        // residual is flat: its origin and shape are known to fewer digits, its spread to all
        // of them).
        const double digits = c.lower == 8.999 ? 1e-9 : 1e-12;
        EXPECT_NEAR(x0, c.origin, digits * c.origin);
        EXPECT_NEAR(sigma, c.sigma, digits * c.sigma);
        EXPECT_NEAR(sd, c.sd, 1e-12 * c.sd);
        // Both limits sit at -1.959964 and +1.959964.
        const double near = s.SULimitFlagA ? c.lower : c.upper;
        const double far = s.SULimitFlagA ? c.upper : c.lower;
        EXPECT_NEAR(Position(near, x0, sigma, 10), -q, 1e-9);
        EXPECT_NEAR(Position(far, x0, sigma, 10), q, 1e-9);
    }
}

TEST(LogNormalSigmaFromLimits, KeepsTheNearDistanceAboveTheFloor) {
    AnalysisState s;
    // Quantiles of -1 and 1 make the divisor 2, so the first check is ln(e^2 / 1) / 2 = 1 with an
    // origin of 0.
    s.SULowerQuantile = -1;
    s.SUUpperQuantile = 1;
    EXPECT_DOUBLE_EQ(LogNormalSigmaFromLimits(s, 0, 1, std::exp(2.0), 1e-6), 1.0);
    // a = x0: the floor takes the sign of b - x0.
    EXPECT_DOUBLE_EQ(LogNormalSigmaFromLimits(s, 5, 5, 3, 1e-3), std::log(2 / 1e-3) / 2);
    // A distance of 1e-9 is not zero but is still under the floor of 1e-3, so the result equals
    // that for a limit exactly on the origin.
    EXPECT_DOUBLE_EQ(LogNormalSigmaFromLimits(s, 5, 5 - 1e-9, 3, 1e-3), std::log(2 / 1e-3) / 2);
}

struct FieldErrorCase {
    const char* name;
    Tolerance t;
    double pct;
    const char* box;
    // The colour is read from the panel but put back on the box, so the two names are kept apart.
    const char* panel;
    std::string text;
    const char* title;
    int code;
};

// A std::string is needed here because two string literals cannot be joined with +.
const std::string kCrLfText = "\r\n";

TEST(ComputeSUStatistics, FieldErrorsMarkTheBoxAndFail) {
    // The texts are compared character by character, including the blank before the line break
    // that the single upper message lacks and the single lower and code 1 messages have. At 50 %
    // the one-tail quantile is 0, so a limit distance cannot be divided by it to give a spread. A
    // limit exactly at the mode is refused just like one on the wrong side.
    const FieldErrorCase cases[] = {
        {"single upper at 50 %",
         {Upper, 10, 0, 11},
         50,
         "PctInTolBox",
         "pnl_PctInTol",
         "Must be greater than 50% for" + kCrLfText + "the case in question.",
         "Subject Parameter % In-Tolerance",
         5},
        {"single lower at 50 %",
         {Lower, 10, 9, 0},
         50,
         "PctInTolBox",
         "pnl_PctInTol",
         "Must be greater than 50% for " + kCrLfText + "the case in question.",
         "Subject Parameter % In-Tolerance",
         4},
        {"lower limit at the mode",
         {Lower, 10, 10, 0},
         95,
         "LowerLimitBox",
         "pnl_LowerLimit",
         "Must be less than the" + kCrLfText + "Mode for the case in question.",
         "Subject Parameter Lower Limit",
         4},
        {"upper limit below the mode",
         {Upper, 10, 0, 9.5},
         95,
         "UpperLimitBox",
         "pnl_UpperLimit",
         "Must be greater than the Mode" + kCrLfText + "for the case in question.",
         "Subject Parameter Upper Limit",
         5},
        {"code 1 at 50 %",
         {Upper, 10, 0, 11, true, 12},
         50,
         "PctInTolBox",
         "pnl_PctInTol",
         "Must be greater than 50% for " + kCrLfText + "the case in question.",
         "Subject Parameter % In-Tolerance",
         1},
    };
    for (const auto& c : cases) {
        test::RecordingUi ui;
        // 0xC0C0C0 is 12632256 in decimal, the colour expected back on the box after the message.
        ui.backColors[c.panel] = 0xC0C0C0;
        AnalysisState s = Prepared(c.t);
        // Like sd = -1, the shape of 7 is a marker: a refused entry must leave earlier results as
        // they were.
        s.SULogNormalSigma = 7;
        double sd = -1;
        ComputeSUStatistics(s, c.pct, sd);
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(s.OperationFailed);
        EXPECT_EQ(sd, -1);
        EXPECT_EQ(s.SULogNormalSigma, 7);
        EXPECT_EQ(s.SUDistributionCase, c.code); // the new choice is recorded
        EXPECT_FALSE(s.SUPlotRecompute);
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, c.text);
        EXPECT_EQ(ui.messages[0].title, c.title);
        EXPECT_EQ(ui.messages[0].style, 16);
        const std::string box = c.box;
        // The box has to be highlighted while the message is on screen, and only afterwards get
        // its colour back and the focus. Only the end of the event list is compared, because the
        // code 1 case has an extra "busy off" before its message.
        const std::vector<std::string> tail = {
            "backcolor " + box + " 65535", std::string("message ") + c.title,
            "backcolor " + box + " 12632256", "focus " + box, "busy off"};
        // The size is checked first because end() - tail.size() would point before the start of a
        // shorter list.
        ASSERT_GE(ui.events.size(), tail.size());
        EXPECT_EQ(std::vector<std::string>(ui.events.end() - tail.size(), ui.events.end()), tail);
        EXPECT_EQ(ui.yields, 0);
    }
}

// The comparison of the last five events in the previous test cannot see an early release of the
// pointer, so the absolute positions are checked here.
TEST(ComputeSUStatistics, Code1UpperRestoresThePointerBeforeItsMessage) {
    test::RecordingUi ui;
    AnalysisState s = Prepared({Upper, 10, 0, 11, true, 12});
    double sd = 0;
    ComputeSUStatistics(s, 50, sd);
    ASSERT_GE(ui.events.size(), 3u);
    EXPECT_EQ(ui.events[1], "busy off");
    EXPECT_EQ(ui.events[2], "backcolor PctInTolBox 65535");
}

TEST(ComputeSUStatistics, NoBoxIsTouchedWhileAWorksheetIsActive) {
    // Each pass sets exactly one of the three flags, and any one of them is enough to keep colour
    // and focus untouched. The operation still fails with its message. Only WorksheetActive also
    // leaves the pointer busy. No panel colour is seeded, since backColors has to be empty at the
    // end.
    for (int which = 0; which < 3; ++which) {
        test::RecordingUi ui;
        AnalysisState s = Prepared({Upper, 10, 0, 11});
        s.WorksheetActive = which == 0;
        s.GuardbandWorksheetOpen = which == 1;
        s.OffsetsInUse = which == 2;
        double sd = 0;
        ComputeSUStatistics(s, 50, sd);
        EXPECT_TRUE(s.OperationFailed);
        EXPECT_EQ(ui.messages.size(), 1u);
        EXPECT_TRUE(ui.backColors.empty()) << which;
        EXPECT_TRUE(ui.focused.empty()) << which;
        // The pointer is left to the active worksheet.
        EXPECT_EQ(ui.busy, which == 0) << which;
    }
}

TEST(ComputeSUStatistics, EntriesWithoutADistributionAreAFault) {
    test::RecordingUi ui;
    // With 0 % in tolerance the quantile is InvNorm((1 - 0) / 2) = InvNorm(0.5) = 0, the divisor
    // of the symmetric Normal spread. The exception must leave sd alone and still release the
    // pointer.
    AnalysisState s = Prepared({Two, 10, 9, 11});
    double sd = -1;
    EXPECT_THROW(ComputeSUStatistics(s, 0, sd), ArithmeticFault); // zero spread factor
    EXPECT_EQ(sd, -1);
    EXPECT_FALSE(ui.busy);
}

// With code 1, sigma solves sigma^2 - |t| sigma + ln(|mode - x0| / |limit - x0|) = 0, which has a
// real root only if the distance ratio |limit - x0| / |mode - x0| is at least K. A physical limit
// of 11.001 gives 0.001 / 1.001, far below 0.508, and X is the point where the ratio equals K.
TEST(ReportPhysicalLimitViolation, ShowsTheRangeToStayOutOf) {
    struct Case {
        const char* name;
        Tolerance t;
        // The box marked is that of the opposite limit, which holds the physical limit of a
        // single-sided tolerance.
        const char* box;
        const char* panel;
        // The lower end comes first, so the mode leads in one case and the computed bound in the
        // other. The mode is written with four decimals, the bound with 15 significant digits.
        std::string range;
    };
    // K = exp(-(t/2)^2) = 0.508451288017919 for t = InvNorm(0.05); X = (mode K - lim)/(K - 1):
    // 12.0343863703104 (upper 11, mode 10) and 8.96561362968956 (lower 10, mode 11), mpmath.
    const Case cases[] = {
        {"single upper",
         {Upper, 10, 0, 11, true, 11.001},
         "LowerLimitBox",
         "pnl_LowerLimit",
         "10.0000 to 12.0343863703104."},
        {"single lower",
         {Lower, 11, 10, 0, true, 9},
         "UpperLimitBox",
         "pnl_UpperLimit",
         "8.96561362968956 to 11.0000."},
    };
    for (const auto& c : cases) {
        test::RecordingUi ui;
        AnalysisState s = Prepared(c.t);
        double sd = -1;
        ComputeSUStatistics(s, 95, sd);
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(s.OperationFailed);
        EXPECT_EQ(sd, -1);
        EXPECT_EQ(s.SUDistributionCase, 1);
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text,
                  "The Physical Limit must lie outside the range\r\n" + c.range);
        EXPECT_EQ(ui.messages[0].title, "Physical Limit Violation");
        EXPECT_EQ(ui.messages[0].style, 64);
        const std::string box = c.box;
        const std::vector<std::string> tail = {
            "backcolor " + box + " 65535", "message Physical Limit Violation",
            "backcolor " + box + " 15790320", "focus " + box, "busy off"};
        EXPECT_EQ(std::vector<std::string>(ui.events.end() - tail.size(), ui.events.end()), tail);
    }
}

// Figures above a thousand show that the two numbers are formatted differently: the mode gets the
// thousands separator, the bound only the decimal one.
TEST(ReportPhysicalLimitViolation, WritesNumbersWithTheUsersSeparators) {
    test::RecordingUi ui;
    AnalysisState s = Prepared({Upper, 1000, 0, 1100, true, 1100.1});
    s.DecimalSeparator = ',';
    s.ThousandSeparator = '.';
    // X = (1000 K - 1100) / (K - 1) = 1203.43863703104 (mpmath, 15 digits).
    ReportPhysicalLimitViolation(s, InvNorm(0.05), 1100);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text,
              "The Physical Limit must lie outside the range\r\n1.000,0000 to 1203,43863703104.");
}

TEST(ReportPhysicalLimitViolation, LeavesTheMainWindowAloneUnderAWorksheet) {
    test::RecordingUi ui;
    AnalysisState s = Prepared({Upper, 10, 0, 11, true, 11.001});
    s.GuardbandWorksheetOpen = true;
    ReportPhysicalLimitViolation(s, InvNorm(0.05), 11);
    // The report is called directly here, so it must set the failure itself and not rely on
    // ComputeSUStatistics.
    EXPECT_TRUE(s.OperationFailed);
    EXPECT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.backColors.empty());
    EXPECT_TRUE(ui.focused.empty());
}

} // namespace
} // namespace vx
