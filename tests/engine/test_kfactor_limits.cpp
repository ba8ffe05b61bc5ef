// k-factor guardbands: the test-limit check, the two derivations per side and the
// revalidation after the uncertainty or the tolerances changed. Reference values are closed
// forms of k = (1 - m) O / u and m = 1 - u k / O with dyadic inputs, exact in binary.
#include "engine/KFactorLimits.h"

#include "RecordingUi.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vx {
namespace {

using test::RecordingUi;

// Mode 10, offsets 1 both sides, test uncertainty 0.25: the largest allowable k-factor is 4.
AnalysisState Guardbanded() {
    AnalysisState s;
    s.SUMode = 10;
    s.SUUpperOffset = 1;
    s.SULowerOffset = 1;
    s.TestUncertainty = 0.25;
    // Starts true so that the revalidation tests can see RevalidateKFactors clear it.
    s.ResultsStale = true;
    return s;
}

TEST(CheckKFactor, TestLimitMustNotCrossTheMode) {
    struct Case {
        const char* name;
        double k;
        const char* side;
        double u, offset;
        bool invalid;
    };
    // At 4.000001 the guardband is 1.00000025, just over the offset of 1. At k = -3 the margin
    // grows to 1 + 0.75, so the limit moves away from the mode. The 1e6 rows use a k-factor that
    // would fail if the side were tested at all.
    const Case cases[] = {
        {"upper test limit exactly at the mode", 4, "Upper", 0.25, 1, false},
        {"upper just beyond", 4.000001, "Upper", 0.25, 1, true},
        {"lower test limit exactly at the mode", 4, "Lower", 0.25, 1, false},
        {"lower just beyond", 4.000001, "Lower", 0.25, 1, true},
        {"negative k widens: valid", -3, "Upper", 0.25, 1, false},
        {"zero uncertainty: never invalid", 1e6, "Upper", 0, 1, false},
        {"zero offset: not tested", 1e6, "Lower", 0.25, 0, false},
        {"side text is compared exactly", 1e6, "upper", 0.25, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingUi ui;
        AnalysisState s = Guardbanded();
        s.TestUncertainty = c.u;
        s.SUUpperOffset = s.SULowerOffset = c.offset;
        // Seeded with the opposite of the expected result, so a call that leaves the flag
        // unwritten fails the row. This matters most for the zero offset and the unmatched side
        // text, where false must still be written.
        bool invalid = !c.invalid;
        // With the fourth argument false the check only reports through the flag, hence no
        // messages are expected even for the invalid rows.
        CheckKFactor(s, c.k, c.side, false, "", invalid);
        EXPECT_EQ(invalid, c.invalid);
        EXPECT_TRUE(ui.messages.empty());
    }
}

// With messages switched on, the typed text is quoted as entered: "4.50" keeps its trailing zero
// although the value passed is 4.5. The guardbands are 1.125 and 1.25 for the invalid calls and
// 0.75 for the valid one.
TEST(CheckKFactor, ExplainsAnInvalidTypedValue) {
    RecordingUi ui;
    AnalysisState s = Guardbanded();
    bool invalid = false;
    CheckKFactor(s, 4.5, "Upper", true, "4.50", invalid);
    CheckKFactor(s, 5, "Lower", true, "5", invalid);
    CheckKFactor(s, 3, "Lower", true, "3", invalid); // valid: nothing shown
    // ASSERT rather than EXPECT, because the lines below index the messages and must not run with
    // fewer than two.
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[0].text, "Using 4.50 for the upper k-factor value sets the upper test "
                                   "limit below the mode value.");
    EXPECT_EQ(ui.messages[1].text, "Using 5 for the lower k-factor value sets the lower test "
                                   "limit above the mode value.");
    for (const auto& m : ui.messages) {
        EXPECT_EQ(m.title, "Invalid k-Factor");
        EXPECT_EQ(m.style, msg::Information);
    }
}

// Half the offset as guardband gives k = (1 - 0.5) * 1 / 0.25 = 2, and a multiplier of 0 gives the
// limit value 4.
TEST(KFactorFromMultiplier, DerivesTheKFactorAndItsMask) {
    struct Case {
        const char* name;
        bool upperSide;
        double multiplier;
        double k;
        const char* mask;
    };
    // For k = 0 the expected mask differs between the sides, so one side's row does not stand in
    // for the other. In the 1e-12 row the plain formula would give about 4e-13; the exact 0
    // expected shows that such a multiplier is treated as 1.
    const Case cases[] = {
        {"upper, no guardband", true, 1, 0, ""},
        {"lower, no guardband", false, 1, 0, "#,##0.0000"},
        {"within 1e-12 of 1", true, 1 - 1e-13, 0, ""},
        {"half", true, 0.5, 2, "#,##0.000000"},
        {"zero: the largest allowable", false, 0, 4, "#,##0.000000"},
        // k = 2^-30 * 4 = 3.7e-9 shows as 0.000000; the widening adds one decimal per tenfold
        // step from the mask's six up to its limit of eleven.
        {"tiny k", true, 1 - 0x1p-30, 0x1p-28, "#,##0.00000000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnalysisState s = Guardbanded();
        (c.upperSide ? s.UpperGuardbandMultiplier : s.LowerGuardbandMultiplier) = c.multiplier;
        if (c.upperSide) {
            UpperKFactorFromMultiplier(s);
            EXPECT_EQ(s.UpperKFactor, c.k);
            EXPECT_EQ(s.UpperKFactorFormat, c.mask);
        } else {
            LowerKFactorFromMultiplier(s);
            EXPECT_EQ(s.LowerKFactor, c.k);
            EXPECT_EQ(s.LowerKFactorFormat, c.mask);
        }
    }
}

// A skipped derivation must leave both the k-factor and its mask alone. Zero uncertainty would
// otherwise be a divisor.
TEST(KFactorFromMultiplier, SkipsWithoutUncertaintyOrSide) {
    struct Case {
        const char* name;
        double u;
        bool singleUpper, singleLower;
    };
    const Case cases[] = {
        {"zero uncertainty", 0, false, false},
        {"single-sided upper: no lower side", 0.25, true, false},
        {"single-sided lower: no upper side", 0.25, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnalysisState s = Guardbanded();
        s.TestUncertainty = c.u;
        s.ToleranceTwoSided = !c.singleUpper && !c.singleLower;
        s.ToleranceSingleUpper = c.singleUpper;
        s.ToleranceSingleLower = c.singleLower;
        s.UpperGuardbandMultiplier = s.LowerGuardbandMultiplier = 0.5;
        // Sentinels: the derivation would give 2 with a six-decimal mask, so 7 and "kept" can only
        // survive if the function did not write.
        s.UpperKFactor = s.LowerKFactor = 7;
        s.UpperKFactorFormat = s.LowerKFactorFormat = "kept";
        UpperKFactorFromMultiplier(s);
        LowerKFactorFromMultiplier(s);
        // Each side is ruled out by the opposite single-sided flag, and both are ruled out by zero
        // uncertainty.
        const bool upperDerived = c.u != 0 && !c.singleLower;
        const bool lowerDerived = c.u != 0 && !c.singleUpper;
        EXPECT_EQ(s.UpperKFactor, upperDerived ? 2 : 7);
        EXPECT_EQ(s.LowerKFactor, lowerDerived ? 2 : 7);
        EXPECT_EQ(s.UpperKFactorFormat, upperDerived ? "#,##0.000000" : "kept");
        EXPECT_EQ(s.LowerKFactorFormat, lowerDerived ? "#,##0.000000" : "kept");
    }
}

// The reverse direction: 1 - 0.25 * 2 / 1 = 0.5 and 1 - 0.25 * 1 / 1 = 0.75. The later steps reuse
// this state, so their order matters.
TEST(MultiplierFromKFactor, FollowsTheKFactor) {
    AnalysisState s = Guardbanded();
    s.UpperKFactor = 2;
    s.LowerKFactor = 1;
    UpperMultiplierFromKFactor(s);
    LowerMultiplierFromKFactor(s);
    EXPECT_EQ(s.UpperGuardbandMultiplier, 0.5);
    EXPECT_EQ(s.LowerGuardbandMultiplier, 0.75);

    // Unlike the opposite derivation, zero uncertainty is not a skip here: the multiplier is
    // rewritten from 0.5 to 1.
    s.TestUncertainty = 0; // no uncertainty: no guardband
    UpperMultiplierFromKFactor(s);
    EXPECT_EQ(s.UpperGuardbandMultiplier, 1);

    // Uncertainty is still 0, so this also shows that the zero offset takes precedence; otherwise
    // the multiplier would become 1.
    s.SULowerOffset = 0; // zero offset: left as it was
    LowerMultiplierFromKFactor(s);
    EXPECT_EQ(s.LowerGuardbandMultiplier, 0.75);

    // Uncertainty is restored so that only the missing side can stop the update; with k still 2 it
    // would otherwise turn 0.9 into 0.5.
    s.TestUncertainty = 0.25;
    s.ToleranceTwoSided = false;
    s.ToleranceSingleLower = true; // no upper side
    s.UpperGuardbandMultiplier = 0.9;
    UpperMultiplierFromKFactor(s);
    EXPECT_EQ(s.UpperGuardbandMultiplier, 0.9);
}

// The entered flag picks the master on each side. An entered, valid k-factor drives the
// multiplier; otherwise the multiplier drives the k-factor. An entered k-factor above 4 raises a
// question: Yes sets k = 4 and multiplier 0, No rederives k from the multiplier and shows a
// notice. Either answer clears that side's entered flag and the symmetric flag.
TEST(RevalidateKFactors, KeepsEachSideInStep) {
    const std::string upperQuestion =
        "Changes in uncertainty or tolerances have made the current upper k-factor invalid.  Do "
        "you want to solve for the largest allowable k-factor?";
    const std::string lowerQuestion =
        "Changes in uncertainty or tolerances have made the current lower k-factor invalid.  Do "
        "you want to solve for the largest allowable k-factor?";
    struct Case {
        const char* name;
        bool upperEntered, lowerEntered;
        // A value of 9 on a side that was not entered is beyond the limit, yet raises no question
        // because it is simply replaced by 2.
        double upperK, lowerK;
        // Given in the order asked, upper side first: in the last row Yes goes to the upper side
        // and No to the lower.
        std::vector<int> answers;
        std::vector<std::string> titles;
        double upperM, lowerM; // multipliers after
        double upperKAfter, lowerKAfter;
        bool upperEnteredAfter, lowerEnteredAfter;
        bool symmetricAfter;
    };
    // Multipliers start at 0.5 (k = 2) on both sides.
    const Case cases[] = {
        {"multipliers are the masters",
         false,
         false,
         9,
         9,
         {},
         {},
         0.5,
         0.5,
         2,
         2,
         false,
         false,
         true},
        {"entered k-factors still valid",
         true,
         true,
         3,
         1,
         {},
         {},
         0.25,
         0.75,
         3,
         1,
         true,
         true,
         true},
        {"upper invalid, Yes: the largest allowable",
         true,
         false,
         5,
         9,
         {msg::Yes},
         {"Invalid k-factor"},
         0,
         0.5,
         4,
         2,
         false,
         false,
         false},
        {"upper invalid, No: from the multiplier",
         true,
         false,
         5,
         9,
         {msg::No},
         {"Invalid k-factor", "New Upper k-factor"},
         0.5,
         0.5,
         2,
         2,
         false,
         false,
         false},
        {"lower invalid, No",
         false,
         true,
         9,
         6,
         {msg::No},
         {"Invalid k-factor", "New Lower k-factor"},
         0.5,
         0.5,
         2,
         2,
         false,
         false,
         false},
        {"both invalid, Yes and No",
         true,
         true,
         5,
         6,
         {msg::Yes, msg::No},
         {"Invalid k-factor", "Invalid k-factor", "New Lower k-factor"},
         0,
         0.5,
         4,
         2,
         false,
         false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingUi ui;
        for (int a : c.answers) {
            ui.answer(a);
        }
        AnalysisState s = Guardbanded();
        s.UpperGuardbandMultiplier = s.LowerGuardbandMultiplier = 0.5;
        s.UpperKFactorEntered = c.upperEntered;
        s.LowerKFactorEntered = c.lowerEntered;
        s.UpperKFactor = c.upperK;
        s.LowerKFactor = c.lowerK;
        // Set in every row so that clearing it is visible. It survives when the entered values
        // stay valid, even though they differ (3 and 1).
        s.SymmetricKFactors = true;
        RevalidateKFactors(s);
        EXPECT_EQ(ui.titles(), c.titles);
        EXPECT_EQ(s.UpperGuardbandMultiplier, c.upperM);
        EXPECT_EQ(s.LowerGuardbandMultiplier, c.lowerM);
        EXPECT_EQ(s.UpperKFactor, c.upperKAfter);
        EXPECT_EQ(s.LowerKFactor, c.lowerKAfter);
        EXPECT_EQ(s.UpperKFactorEntered, c.upperEnteredAfter);
        EXPECT_EQ(s.LowerKFactorEntered, c.lowerEnteredAfter);
        EXPECT_EQ(s.SymmetricKFactors, c.symmetricAfter);
        // Cleared in every row, whether or not a question was asked.
        EXPECT_FALSE(s.ResultsStale);
        for (const auto& m : ui.messages) {
            // The lower-case "factor" distinguishes this question from CheckKFactor's own "Invalid
            // k-Factor" message, which the expected titles show must not appear during
            // revalidation.
            if (m.title == "Invalid k-factor") {
                EXPECT_EQ(m.style, msg::YesNo + msg::Question);
                EXPECT_TRUE(m.text == upperQuestion || m.text == lowerQuestion);
            } else {
                EXPECT_EQ(m.style, msg::Information);
            }
        }
    }

    // The wording of the answer No, upper side.
    RecordingUi ui;
    ui.answer(msg::No);
    AnalysisState s = Guardbanded();
    s.UpperKFactorEntered = true;
    s.UpperKFactor = 5;
    RevalidateKFactors(s);
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[0].text, upperQuestion);
    EXPECT_EQ(ui.messages[1].text,
              "You elected not to compute a maximum allowable upper k-factor.  Veltrax will now "
              "solve for the upper k-factor from the current upper guardband multiplier.");
}

// Both multipliers would give k = 2, so the lower 7 shows that the missing side was skipped while
// the upper side was still derived and the stale flag cleared.
TEST(RevalidateKFactors, SingleSidedUpperNeverDerivesTheLowerKFactor) {
    RecordingUi ui;
    AnalysisState s = Guardbanded();
    s.ToleranceTwoSided = false;
    s.ToleranceSingleUpper = true;
    s.UpperGuardbandMultiplier = s.LowerGuardbandMultiplier = 0.5;
    s.LowerKFactor = 7;
    RevalidateKFactors(s);
    EXPECT_EQ(s.UpperKFactor, 2);
    EXPECT_EQ(s.LowerKFactor, 7);
    EXPECT_FALSE(s.ResultsStale);
}

} // namespace
} // namespace vx
