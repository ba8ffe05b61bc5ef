// The input checks: data entered, SU entries, MTE entries and the parameter-defined test.
// Each scenario records the message sequence (titles), the boxes turned yellow, the colour
// they take back, the box that gets the focus and the failure flag.
#include "engine/InputValidation.h"

#include "RecordingUi.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace vx {
namespace {

using test::RecordingUi;

// Panel colours the fake main window reports, distinct so that a box restored to the wrong
// panel shows.
constexpr ColorValue kPctPanel = 0x101010;
constexpr ColorValue kMTEPctPanel = 0x202020;
constexpr ColorValue kMTEOffsetPanel = 0x303030;
constexpr ColorValue kMTEFixedPanel = 0x404040;
constexpr ColorValue kModePanel = 0x505050;
// The value boxes' own colour (the screen appearance's), which a box marked without a panel to
// take its colour from gets back.
constexpr ColorValue kBox = 0x606060;

// The fake window gets its colours here, before the check under test runs, because the checks put
// a marked box back to a colour read from the window. With the boxes at kBox and each panel at a
// value of its own, the colour a box ends with tells where it was taken from.
void PaintPanels(RecordingUi& ui) {
    ui.backColors["pnl_PctInTol"] = kPctPanel;
    ui.backColors["pnl_MTEPctInTol"] = kMTEPctPanel;
    ui.backColors["pnl_MTEOffset"] = kMTEOffsetPanel;
    ui.backColors["pnl_MTEFixedOffset"] = kMTEFixedPanel;
    ui.backColors["pnl_Mode"] = kModePanel;
    // These boxes share kBox on purpose: a box that ends at kBox went back to the screen colour,
    // and one that ends at any other constant took a panel's colour.
    for (const char* box : {"ModeBox", "UpperLimitBox", "LowerLimitBox", "PctInTolBox",
                            "MTEOffsetBox", "MTEFixedOffsetBox", "MTEPctInTolBox"}) {
        ui.backColors[box] = kBox;
    }
}

// A complete, valid analysis: two-sided 10 +/- 1 at 95 %, MTE +/- 0.25 at 95 %.
AnalysisState ValidAnalysis() {
    // No sidedness flag is set here, so the analysis is two-sided by the state's own defaults,
    // which SingleLower and SingleUpper then change. The numbers agree with each other: 10 - 9 =
    // 11 - 10 = 1 for the subject parameter, 10.25 - 10 = 0.25 for the MTE. They are plain fields,
    // so a scenario that edits one leaves the rest as they are.
    AnalysisState s;
    s.SUMode = 10;
    s.SULowerLimit = 9;
    s.SUUpperLimit = 11;
    s.SUPctInTol = 95;
    s.MTENominal = 10;
    s.MTELowerLimit = 9.75;
    s.MTEUpperLimit = 10.25;
    s.MTETotalErrorLimit = 0.25;
    s.MTEFixedErrorLimit = 0.25;
    s.MTEPctInTol = 95;
    return s;
}

// Sidedness is held in separate flags, so the two-sided one has to be cleared as the other is set.
// The limits stay as they were: the upper limit of 11 is still in the state, and the checks must
// ignore it as a tolerance.
void SingleLower(AnalysisState& s) {
    s.ToleranceTwoSided = false;
    s.ToleranceSingleLower = true;
}

// Mirror of SingleLower. The lower limit of 9 stays in the state and no longer counts as a
// tolerance.
void SingleUpper(AnalysisState& s) {
    s.ToleranceTwoSided = false;
    s.ToleranceSingleUpper = true;
}

// A physical limit that is present needs both flags: required with entered false is the "Missing
// Physical Limit" case. The value goes to SUPhysLimit even though the user types it in the unused
// tolerance box, so SULowerLimit and SUUpperLimit are not touched.
void PhysLimit(AnalysisState& s, double value) {
    s.PhysLimitRequired = true;
    s.PhysLimitEntered = true;
    s.SUPhysLimit = value;
}

// No flag says that nothing was entered; the checks infer it from zeros. One zero is not enough:
// the picovolt scenario has a mode of 0 and still counts as data, which is why the limits and the
// percentage are cleared too.
void NoSU(AnalysisState& s) {
    s.SUMode = s.SULowerLimit = s.SUUpperLimit = s.SUPctInTol = 0;
}

// The total and fixed error limits must go to zero along with the nominal, the limits and the
// percentage. Clearing the total alone is a different case, refused as a bad tolerance offset and
// not as missing data.
void NoMTE(AnalysisState& s) {
    s.MTENominal = s.MTELowerLimit = s.MTEUpperLimit = s.MTEPctInTol = 0;
    s.MTETotalErrorLimit = s.MTEFixedErrorLimit = 0;
}

// The scenario tables fill this by position, so a field added or moved here must be matched in
// every row. A row describes one call of a check: how the valid analysis is changed, what the user
// answers, and what must be seen afterwards.
struct Scenario {
    const char* name;
    // Runs on a fresh ValidAnalysis, so a row names just its deviation from a passing state, and a
    // failure can be put down to that deviation.
    std::function<void(AnalysisState&)> setup;
    // Replies for the questions the check asks, queued before it runs. Rows that expect no
    // question leave this empty.
    std::vector<int> answers;
    std::vector<std::string> titles;
    std::string text;    // text of the last message ("" not checked)
    std::string marked;  // boxes turned yellow, in order, joined by blanks
    // Compared when marked is not empty; rows without a marked box put 0 here and it is not read.
    ColorValue restored; // colour the marked boxes end with (when any)
    std::string focused; // box given the focus last ("" none)
    bool failed;
};

// Rebuilds the marked boxes from the event log, since the final colours no longer show them once
// they are restored. An event reads "backcolor <box> <colour>"; the name is what lies between the
// fixed prefix and the suffix. A box marked twice is listed twice.
std::string YellowBoxes(const RecordingUi& ui) {
    const std::string prefix = "backcolor ";
    // The leading blank makes the whole number match. Without it a colour whose decimal digits
    // merely end in those of kYellow would be taken for yellow.
    const std::string suffix = " " + std::to_string(kYellow);
    std::string boxes;
    for (const std::string& e : ui.events) {
        // The length test comes before the subtraction in compare: the sizes are unsigned, so an
        // event shorter than the suffix would wrap to a huge start position, and compare would
        // throw.
        if (e.rfind(prefix, 0) == 0 && e.size() > suffix.size() &&
            e.compare(e.size() - suffix.size(), suffix.size(), suffix) == 0) {
            boxes += (boxes.empty() ? "" : " ") +
                     e.substr(prefix.size(), e.size() - prefix.size() - suffix.size());
        }
    }
    return boxes;
}

// Shared by the tables of CheckDataEntered, ValidateSUData and ValidateMTEData, which all take the
// state alone and report through its failure flag and the window.
void RunScenarios(const std::vector<Scenario>& scenarios,
                  const std::function<void(AnalysisState&)>& check) {
    for (const Scenario& c : scenarios) {
        SCOPED_TRACE(c.name);
        // The check gets no window argument, so the recorder has to exist before it is called. A
        // new one per scenario keeps messages, colours and focus from leaking into the next row.
        RecordingUi ui;
        PaintPanels(ui);
        // Queued ahead of the call because a question is answered while the check is still
        // running.
        for (int a : c.answers) {
            ui.answer(a);
        }
        AnalysisState s = ValidAnalysis();
        c.setup(s);
        // Copied after the setup, so the comparison at the end is with the scenario's own values
        // and not with those of ValidAnalysis.
        const AnalysisState before = s;
        check(s);

        EXPECT_EQ(ui.titles(), c.titles);
        // An empty text means that just the title is compared. The ASSERT guards the dereference
        // below; when it fails it returns from this helper, so the remaining scenarios of the
        // table are not run.
        if (!c.text.empty()) {
            ASSERT_NE(ui.last(), nullptr);
            EXPECT_EQ(ui.last()->text, c.text);
        }
        EXPECT_EQ(YellowBoxes(ui), c.marked);
        // The final colour is read back for the first marked box. For "UpperLimitBox
        // LowerLimitBox" the blank is at 13, which gives "UpperLimitBox"; with a single name find
        // returns npos and substr takes the whole string.
        if (!c.marked.empty()) {
            const std::string first = c.marked.substr(0, c.marked.find(' '));
            EXPECT_EQ(ui.backColors[first], c.restored);
        }
        EXPECT_EQ(ui.focused, c.focused);
        EXPECT_EQ(s.OperationFailed, c.failed);
        // The checks never change a value of the analysis.
        EXPECT_EQ(s.SUMode, before.SUMode);
        EXPECT_EQ(s.SUPctInTol, before.SUPctInTol);
        EXPECT_EQ(s.MTEPctInTol, before.MTEPctInTol);
    }
}

const char* kInsufficient = "Insufficient Data Available";
const char* kNonPhysical = "Non-Physical Situation";
const char* kSUPct = "Subject Parameter % In-Tolerance";
// A std::string, so that the expected texts can be joined to it with +, which two string literals
// do not allow.
const std::string kCrLfText = kCrLf;

// The rows fix which state mutes what. Exiting or an active worksheet drops the message and the
// focus but still fails the check. An open guardband worksheet drops the focus alone, and silent
// validation changes nothing here. With the uncertainty screen open, one missing half of the data
// is accepted.
TEST(CheckDataEntered, ReportsWhatIsMissing) {
    const std::vector<Scenario> scenarios = {
        {"nothing entered",
         [](AnalysisState& s) { NoSU(s), NoMTE(s); },
         {},
         {kInsufficient},
         "No data have been entered for analysis.",
         "",
         0,
         "ModeBox",
         true},
        {"nothing entered, even when silent",
         [](AnalysisState& s) { NoSU(s), NoMTE(s), s.SilentValidation = true; },
         {},
         {kInsufficient},
         "No data have been entered for analysis.",
         "",
         0,
         "ModeBox",
         true},
        {"nothing entered while exiting",
         [](AnalysisState& s) { NoSU(s), NoMTE(s), s.ExitInProgress = true; },
         {},
         {},
         "",
         "",
         0,
         "",
         true},
        {"nothing entered, worksheet active",
         [](AnalysisState& s) { NoSU(s), NoMTE(s), s.WorksheetActive = true; },
         {},
         {},
         "",
         "",
         0,
         "",
         true},
        {"nothing entered, guardband worksheet open",
         [](AnalysisState& s) { NoSU(s), NoMTE(s), s.GuardbandWorksheetOpen = true; },
         {},
         {kInsufficient},
         "",
         "",
         0,
         "",
         true},
        {"no SU data",
         [](AnalysisState& s) { NoSU(s); },
         {},
         {kInsufficient},
         "No subject parameter data have been entered for analysis.",
         "",
         0,
         "ModeBox",
         true},
        {"no SU data, uncertainty screen open",
         [](AnalysisState& s) { NoSU(s), s.UncertaintyScreenOpen = true; },
         {},
         {},
         "",
         "",
         0,
         "",
         false},
        {"no MTE data",
         [](AnalysisState& s) { NoMTE(s); },
         {},
         {kInsufficient},
         "No MTE data have been entered for analysis.",
         "",
         0,
         "MTEOffsetBox",
         true},
        {"no MTE data, uncertainty screen open",
         [](AnalysisState& s) { NoMTE(s), s.UncertaintyScreenOpen = true; },
         {},
         {},
         "",
         "",
         0,
         "",
         false},
        {"all entered", [](AnalysisState&) {}, {}, {}, "", "", 0, "", false},
    };
    RunScenarios(scenarios, CheckDataEntered);

    // The message style is not part of a Scenario, so it gets a run of its own. The at() call
    // turns a missing message into an exception instead of an invalid access.
    RecordingUi ui;
    AnalysisState s = ValidAnalysis();
    NoSU(s);
    NoMTE(s);
    CheckDataEntered(s);
    EXPECT_EQ(ui.messages.at(0).style, msg::Information);
}

// The same refusal shows differently by state. Silent validation drops the message but still marks
// and focuses the box. An active worksheet keeps the limit message and drops the marking. An open
// guardband worksheet mutes the percentage rule altogether, and offsets in use leave its message
// without a mark. In all of these the failure flag is still set.
TEST(ValidateSUData, RangeAndLimitRules) {
    const std::string cannot100 = "Cannot be 100% unless you select Two-Sided" + kCrLfText +
                                  "with equal upper and lower tolerance offsets.";
    // Several rows break a rule by the smallest useful edit: an upper limit of 9.5 is below the
    // mode of 10, a lower limit of 10.5 above it, and 100.0001 is just past the top of the
    // percentage range. Limits equal to the mode on both sides are refused as a pair, so both
    // boxes are marked and the upper one gets the focus.
    const std::vector<Scenario> scenarios = {
        {"valid", [](AnalysisState&) {}, {}, {}, "", "", 0, "", false},
        {"no SU data",
         [](AnalysisState& s) { NoSU(s); },
         {},
         {kInsufficient},
         "No subject parameter data have been entered for analysis.",
         "",
         0,
         "ModeBox",
         true},
        {"no SU data, worksheet active",
         [](AnalysisState& s) { NoSU(s), s.WorksheetActive = true; },
         {},
         {},
         "",
         "",
         0,
         "",
         true},
        {"no SU data, offsets in use",
         [](AnalysisState& s) { NoSU(s), s.OffsetsInUse = true; },
         {},
         {kInsufficient},
         "",
         "",
         0,
         "",
         true},
        {"upper below mode",
         [](AnalysisState& s) { s.SUUpperLimit = 9.5; },
         {},
         {"Subject Parameter Upper Limit"},
         "Must be greater than or equal to the mode.",
         "UpperLimitBox",
         kBox,
         "UpperLimitBox",
         true},
        {"upper below mode, single-sided lower: it is the physical limit box",
         [](AnalysisState& s) { SingleLower(s), s.SUUpperLimit = 5; },
         {},
         {},
         "",
         "",
         0,
         "",
         false},
        {"lower above mode",
         [](AnalysisState& s) { s.SULowerLimit = 10.5; },
         {},
         {"Subject Parameter Lower Limit"},
         "Must be less than or equal to the mode.",
         "LowerLimitBox",
         kBox,
         "LowerLimitBox",
         true},
        {"100 % with unequal offsets",
         [](AnalysisState& s) { s.SUPctInTol = 100, s.SULowerLimit = 9.5; },
         {},
         {kSUPct},
         cannot100,
         "PctInTolBox",
         kBox,
         "PctInTolBox",
         true},
        // Offsets of a tolerance of about 1 pV, 1 % apart (1e-14 V): asymmetric, though less
        // than 1e-13 apart in volts.
        {"100 % with unequal offsets in picovolts",
         [](AnalysisState& s) {
             // The offsets are 1e-12 and 0.99e-12, a gap of 1e-14. Offsets of about 1 with the
             // same gap count as equal in HundredPercentQuestion, so symmetry has to be judged
             // against the size of the figures; one fixed gap cannot satisfy both rows.
             s.SUMode = 0, s.SUUpperLimit = 1e-12, s.SULowerLimit = -0.99e-12, s.SUPctInTol = 100;
         },
         {},
         {kSUPct},
         cannot100,
         "PctInTolBox",
         kBox,
         "PctInTolBox",
         true},
        {"100 % single-sided",
         [](AnalysisState& s) { SingleUpper(s), s.SUPctInTol = 100; },
         {},
         {kSUPct},
         cannot100,
         "PctInTolBox",
         kBox,
         "PctInTolBox",
         true},
        {"both limits at the mode",
         [](AnalysisState& s) { s.SUUpperLimit = s.SULowerLimit = s.SUMode; },
         {},
         {"Subject Parameter Tolerance Violation"},
         "Both tolerance limits cannot equal Mode.",
         "UpperLimitBox LowerLimitBox",
         kBox,
         "UpperLimitBox",
         true},
        {"0 %",
         [](AnalysisState& s) { s.SUPctInTol = 0; },
         {},
         {kSUPct},
         "Must be greater than zero.",
         "PctInTolBox",
         kPctPanel,
         "PctInTolBox",
         true},
        {"negative %",
         [](AnalysisState& s) { s.SUPctInTol = -5; },
         {},
         {kSUPct},
         "Must be greater than zero.",
         "PctInTolBox",
         kPctPanel,
         "PctInTolBox",
         true},
        {"100.0001 %",
         [](AnalysisState& s) { s.SUPctInTol = 100.0001; },
         {},
         {kSUPct},
         "Must be less than 100%.",
         "PctInTolBox",
         kPctPanel,
         "PctInTolBox",
         true},
        {"0 %, guardband worksheet open: silent",
         [](AnalysisState& s) { s.SUPctInTol = 0, s.GuardbandWorksheetOpen = true; },
         {},
         {},
         "",
         "",
         0,
         "",
         true},
        {"0 %, offsets in use: message, no marking",
         [](AnalysisState& s) { s.SUPctInTol = 0, s.OffsetsInUse = true; },
         {},
         {kSUPct},
         "",
         "",
         0,
         "",
         true},
        {"upper below mode while silent: no message",
         [](AnalysisState& s) { s.SUUpperLimit = 9.5, s.SilentValidation = true; },
         {},
         {},
         "",
         "UpperLimitBox",
         kBox,
         "UpperLimitBox",
         true},
        {"upper below mode, worksheet active: message only",
         [](AnalysisState& s) { s.SUUpperLimit = 9.5, s.WorksheetActive = true; },
         {},
         {"Subject Parameter Upper Limit"},
         "",
         "",
         0,
         "",
         true},
    };
    RunScenarios(scenarios, ValidateSUData);
}

// 100 % on a symmetric two-sided tolerance is neither accepted nor refused outright: the user
// decides. When the question cannot be put, the result depends on the reason. Silent validation
// fails the check, while an open guardband worksheet or a question already asked lets it pass.
TEST(ValidateSUData, HundredPercentQuestion) {
    // Compared as a whole with the message shown, so the line breaks and the two blanks before
    // "Continue" count as well.
    const std::string question = "You have indicated 100% in-tolerance." + kCrLfText +
                                 "This is a non-physical situation." + kCrLfText +
                                 "(Note that continuing will cause the computed" + kCrLfText +
                                 "equivalent accuracy ratio to be based on" + kCrLfText +
                                 "the false reject risk.)  Continue anyway?";
    const std::vector<Scenario> scenarios = {
        {"answered OK",
         [](AnalysisState& s) { s.SUPctInTol = 100; },
         {msg::Ok},
         {kNonPhysical},
         question,
         "PctInTolBox",
         kMTEPctPanel,
         "",
         false},
        {"answered Cancel",
         [](AnalysisState& s) { s.SUPctInTol = 100; },
         {msg::Cancel},
         {kNonPhysical},
         question,
         "PctInTolBox",
         kMTEPctPanel,
         "PctInTolBox",
         true},
        // Offsets 1 and 1 - 1e-14 differ by less than 1e-13: still symmetric.
        {"offsets equal within 1e-13",
         [](AnalysisState& s) {
             // Offsets of 1 and about 1 - 1e-14 differ by 1e-14 of their size. This is the row
             // that needs some slack: an exact comparison would refuse it as asymmetric.
             s.SUMode = 0, s.SUUpperLimit = 1, s.SULowerLimit = -1 + 1e-14, s.SUPctInTol = 100;
         },
         {msg::Ok},
         {kNonPhysical},
         "",
         "PctInTolBox",
         kMTEPctPanel,
         "",
         false},
        // Limits 1037.9 and 938.1 typed about 988: offsets 1.1e-13 apart, the rounding of
        // figures in the thousands; symmetric as the same tolerance about 10 is.
        {"symmetric limits in the thousands",
         [](AnalysisState& s) {
             // Both offsets are 49.9 on paper, but doubles near 1000 are spaced about 1e-13 apart,
             // so the subtractions leave a gap of 1.1e-13. That is about 2e-15 of the offset, far
             // below the 1 % gap that must be refused in picovolts.
             s.SUMode = 988, s.SUUpperLimit = 1037.9, s.SULowerLimit = 938.1, s.SUPctInTol = 100;
         },
         {msg::Ok},
         {kNonPhysical},
         "",
         "PctInTolBox",
         kMTEPctPanel,
         "",
         false},
        {"already asked since the last edit",
         [](AnalysisState& s) { s.SUPctInTol = 100, s.WarnedPctInTol100 = true; },
         {},
         {},
         "",
         "",
         0,
         "",
         false},
        {"silent: fails without asking",
         [](AnalysisState& s) { s.SUPctInTol = 100, s.SilentValidation = true; },
         {},
         {},
         "",
         "",
         0,
         "",
         true},
        {"guardband worksheet open: not asked",
         [](AnalysisState& s) { s.SUPctInTol = 100, s.GuardbandWorksheetOpen = true; },
         {},
         {},
         "",
         "",
         0,
         "",
         false},
        {"offsets in use: asked without marking, Cancel does not focus",
         [](AnalysisState& s) { s.SUPctInTol = 100, s.OffsetsInUse = true; },
         {msg::Cancel},
         {kNonPhysical},
         "",
         "",
         0,
         "",
         true},
    };
    RunScenarios(scenarios, ValidateSUData);

    // The question's box is yellow exactly while it is up.
    RecordingUi ui;
    // Needed for the last expected event: the colour the box takes back is read from the painted
    // window.
    PaintPanels(ui);
    AnalysisState s = ValidAnalysis();
    s.SUPctInTol = 100;
    // No answer is queued and nothing is asserted about the failure flag; this run is about the
    // order of events and the flag that records the question.
    ValidateSUData(s);
    // The whole log is compared, so this also proves that no other event comes between marking the
    // box, asking and restoring it.
    EXPECT_EQ(ui.events,
              (std::vector<std::string>{"backcolor PctInTolBox " + std::to_string(kYellow),
                                        "message " + std::string(kNonPhysical),
                                        "backcolor PctInTolBox " + std::to_string(kMTEPctPanel)}));
    // A question carries OK and Cancel buttons, unlike the plain notice of CheckDataEntered,
    // because its answer decides whether the check fails.
    EXPECT_EQ(ui.messages[0].style, msg::OkCancel + msg::Question);
    // This flag is what keeps the next check from asking again; it is cleared when the entry is
    // edited.
    EXPECT_TRUE(s.WarnedPctInTol100);
}

// With one tolerance limit, the other limit box holds the physical limit, so errors about that
// limit mark the box on the side without a tolerance. For a lower limit of 9 and a mode of 10, a
// physical limit of 9 is refused, 8.999 passes and 10 raises a question.
TEST(ValidateSUData, SingleSidedTolerances) {
    // Must stay identical to the text the check shows, character for character, since the whole
    // string is compared.
    const std::string missing = "You indicated an Physical Limit was to entered," + kCrLfText +
                                "but did not enter one.  Try again.";
    const std::string atMode = "You have set the Physical Limit equal to the Mode." + kCrLfText +
                               "This is non-physical.  Continue?";
    // On a symmetric distribution with no physical limit, a tolerance limit beyond the mode on one
    // side takes in more than half of the values, so 50 % or less cannot be met. The bound is
    // strict: 50 is refused and 50.0001 passes. An entered physical limit lifts the rule.
    const std::string fifty = "Must be greater than 50% for single-sided" + kCrLfText +
                              "cases with an unspecified Physical Limit.";
    // Sets the two flags and leaves SUPhysLimit alone: a missing limit is recognised by the flags
    // and not by a value of zero, which could be a real physical limit.
    auto missingPhys = [](AnalysisState& s) {
        s.PhysLimitRequired = true;
        s.PhysLimitEntered = false;
    };
    // For a physical limit at the mode, silent validation and an active worksheet both suppress
    // the question but end differently: silent validation fails the check, the worksheet lets it
    // pass. The 50 % rule is stricter, as an open guardband or active worksheet mutes it and the
    // check still fails.
    const std::vector<Scenario> scenarios = {
        // Single-sided lower: tolerance 9 below mode 10; the upper box holds the physical limit.
        {"lower: physical limit required, none typed",
         [&](AnalysisState& s) { SingleLower(s), missingPhys(s); },
         {},
         {"Missing Physical Limit"},
         missing,
         "UpperLimitBox",
         kBox,
         "UpperLimitBox",
         true},
        {"lower: physical limit at the lower limit",
         [](AnalysisState& s) { SingleLower(s), PhysLimit(s, 9); },
         {},
         {"Physical Limit Violation"},
         "If the Physical Limit is less than the Mode," + kCrLfText +
             "it must also be less than the lower tolerance limit.",
         "UpperLimitBox",
         kBox,
         "UpperLimitBox",
         true},
        {"lower: physical limit below the lower limit",
         [](AnalysisState& s) { SingleLower(s), PhysLimit(s, 8.999); },
         {},
         {},
         "",
         "",
         0,
         "",
         false},
        {"lower: physical limit at the mode, OK",
         [](AnalysisState& s) { SingleLower(s), PhysLimit(s, 10); },
         {msg::Ok},
         {kNonPhysical},
         atMode,
         "UpperLimitBox",
         kBox,
         "",
         false},
        {"lower: physical limit at the mode, Cancel",
         [](AnalysisState& s) { SingleLower(s), PhysLimit(s, 10); },
         {msg::Cancel},
         {kNonPhysical},
         atMode,
         "UpperLimitBox",
         kBox,
         "UpperLimitBox",
         true},
        {"lower: physical limit at the mode, silent",
         [](AnalysisState& s) { SingleLower(s), PhysLimit(s, 10), s.SilentValidation = true; },
         {},
         {},
         "",
         "",
         0,
         "",
         true},
        {"lower: physical limit at the mode, worksheet active: no question",
         [](AnalysisState& s) { SingleLower(s), PhysLimit(s, 10), s.WorksheetActive = true; },
         {},
         {},
         "",
         "",
         0,
         "",
         false},
        {"lower: 50 % without a physical limit",
         [](AnalysisState& s) { SingleLower(s), s.SUPctInTol = 50; },
         {},
         {kSUPct},
         fifty,
         "PctInTolBox",
         kBox,
         "PctInTolBox",
         true},
        {"lower: just above 50 %",
         [](AnalysisState& s) { SingleLower(s), s.SUPctInTol = 50.0001; },
         {},
         {},
         "",
         "",
         0,
         "",
         false},
        {"lower: 50 % with a physical limit",
         [](AnalysisState& s) { SingleLower(s), PhysLimit(s, 5), s.SUPctInTol = 50; },
         {},
         {},
         "",
         "",
         0,
         "",
         false},
        {"lower: 40 %, guardband worksheet open: silent",
         [](AnalysisState& s) {
             // 40 % is below the bound and no physical limit is set, so the check has to fail; the
             // open guardband worksheet takes away just the message and the mark.
             SingleLower(s), s.SUPctInTol = 40, s.GuardbandWorksheetOpen = true;
         },
         {},
         {},
         "",
         "",
         0,
         "",
         true},
        {"lower: limit at the mode",
         [](AnalysisState& s) { SingleLower(s), s.SULowerLimit = 10; },
         {},
         {"Subject Parameter Lower Limit"},
         "Must be less than the Mode for" + kCrLfText + "single-sided lower limit cases.",
         "LowerLimitBox",
         kBox,
         "LowerLimitBox",
         true},
        // Single-sided upper: tolerance 11 above mode 10; the lower box holds the physical limit.
        {"upper: physical limit required, none typed",
         [&](AnalysisState& s) { SingleUpper(s), missingPhys(s); },
         {},
         {"Missing Physical Limit"},
         missing,
         "LowerLimitBox",
         kBox,
         "LowerLimitBox",
         true},
        {"upper: physical limit at the upper limit",
         [](AnalysisState& s) { SingleUpper(s), PhysLimit(s, 11); },
         {},
         {"Physical Limit Violation"},
         "If the Physical Limit is greater than the Mode," + kCrLfText +
             "it must also be greater than upper tolerance limit.",
         "LowerLimitBox",
         kBox,
         "LowerLimitBox",
         true},
        {"upper: physical limit at the mode, Cancel",
         [](AnalysisState& s) { SingleUpper(s), PhysLimit(s, 10); },
         {msg::Cancel},
         {kNonPhysical},
         atMode,
         "LowerLimitBox",
         kBox,
         "LowerLimitBox",
         true},
        {"upper: physical limit at the mode, already checked since the edit",
         [](AnalysisState& s) { SingleUpper(s), PhysLimit(s, 10), s.WarnedUpperPhysLimit = true; },
         {},
         {},
         "",
         "",
         0,
         "",
         false},
        {"upper: limit at the mode",
         [](AnalysisState& s) { SingleUpper(s), s.SUUpperLimit = 10; },
         {},
         {"Subject Parameter Upper Limit"},
         "Must be greater than the Mode for" + kCrLfText + "single-sided upper limit cases.",
         "UpperLimitBox",
         kBox,
         "UpperLimitBox",
         true},
        {"upper: 50 % without a physical limit",
         [](AnalysisState& s) { SingleUpper(s), s.SUPctInTol = 50; },
         {},
         {kSUPct},
         fifty,
         "PctInTolBox",
         kPctPanel,
         "PctInTolBox",
         true},
        {"upper: 40 %, worksheet active: silent",
         [](AnalysisState& s) { SingleUpper(s), s.SUPctInTol = 40, s.WorksheetActive = true; },
         {},
         {},
         "",
         "",
         0,
         "",
         true},
    };
    RunScenarios(scenarios, ValidateSUData);
}

// A question is asked at most once between two edits: the second check without an edit
// passes that point without asking, whatever the first answer was.
TEST(ValidateSUData, QuestionsAreAskedOncePerEdit) {
    // Each case goes through three checks: the first asks, the second runs on unchanged entries,
    // the third follows an edit.
    struct Case {
        const char* name;
        std::function<void(AnalysisState&)> setup;
        int firstAnswer;
        bool firstFails;
        std::function<void(AnalysisState&)> edit; // what the entry boxes' KeyDown clears
    };
    // The upper case clears both WarnedUpperPhysLimit and WarnedPhysLimitAtMode, the lower case
    // just the second. A flag left set would suppress the question that the third check expects.
    const Case cases[] = {
        {"100 %, OK", [](AnalysisState& s) { s.SUPctInTol = 100; }, msg::Ok, false,
         [](AnalysisState& s) { s.WarnedPctInTol100 = false; }},
        {"physical limit at the mode (lower), Cancel",
         [](AnalysisState& s) { SingleLower(s), PhysLimit(s, 10); }, msg::Cancel, true,
         [](AnalysisState& s) { s.WarnedPhysLimitAtMode = false; }},
        {"physical limit at the mode (upper), OK",
         [](AnalysisState& s) { SingleUpper(s), PhysLimit(s, 10); }, msg::Ok, false,
         [](AnalysisState& s) { s.WarnedUpperPhysLimit = s.WarnedPhysLimitAtMode = false; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingUi ui;
        AnalysisState s = ValidAnalysis();
        c.setup(s);
        // One answer for one question. The ASSERT on the message count below stops the test if the
        // first check did not ask, since the later counts build on it.
        ui.answer(c.firstAnswer);
        ValidateSUData(s);
        EXPECT_EQ(s.OperationFailed, c.firstFails);
        ASSERT_EQ(ui.messages.size(), 1u);

        // After a Cancel the failure flag is still true when this call starts, and it must be
        // false afterwards: ValidateSUData clears the flag itself and does not keep an earlier
        // failure. The message count of 1 shows that nothing was asked.
        ValidateSUData(s);
        EXPECT_FALSE(s.OperationFailed);
        EXPECT_EQ(ui.messages.size(), 1u);

        c.edit(s);
        // Cancel is used in each case, whatever the first answer was, so that a failed check
        // proves the question was really put again and its answer obeyed.
        ui.answer(msg::Cancel);
        ValidateSUData(s);
        EXPECT_EQ(ui.messages.size(), 2u);
        EXPECT_TRUE(s.OperationFailed);
    }
}

// The quiet derivation shows no ratio on SU entries the checks refuse: SUEntriesRefused names
// what ValidateSUData refuses (a question answered OK is no refusal), the tolerance or the %
// in-tolerance, and tells nobody (no message, no mark, no focus, no flag).
TEST(SUEntriesRefused, NamesWhatTheSUChecksRefuse) {
    struct Case {
        const char* name;
        std::function<void(AnalysisState&)> setup;
        // Tolerance stands for the limits and the physical limit, PctInTol for the percentage.
        // Where both are involved, as with 100 % on unequal offsets or 50 % on a single-sided
        // tolerance, the percentage is named.
        SURefusal refusal;
    };
    // With limits of 1 and -1 about a mode of 150, the upper limit lies below the mode and the
    // tolerance is refused: offsets typed in the limit boxes are caught this way.
    const Case cases[] = {
        {"valid", [](AnalysisState&) {}, SURefusal::None},
        {"no SU data", [](AnalysisState& s) { NoSU(s); }, SURefusal::Tolerance},
        {"upper below mode", [](AnalysisState& s) { s.SUUpperLimit = 9.5; }, SURefusal::Tolerance},
        {"+/-1 typed as limits of 150",
         [](AnalysisState& s) { s.SUMode = 150, s.SUUpperLimit = 1, s.SULowerLimit = -1; },
         SURefusal::Tolerance},
        {"upper below mode, single-sided lower",
         [](AnalysisState& s) { SingleLower(s), s.SUUpperLimit = 5; }, SURefusal::None},
        {"lower above mode", [](AnalysisState& s) { s.SULowerLimit = 10.5; }, SURefusal::Tolerance},
        {"both limits at the mode", [](AnalysisState& s) { s.SUUpperLimit = s.SULowerLimit = 10; },
         SURefusal::Tolerance},
        {"% of 0", [](AnalysisState& s) { s.SUPctInTol = 0; }, SURefusal::PctInTol},
        {"% above 100", [](AnalysisState& s) { s.SUPctInTol = 100.5; }, SURefusal::PctInTol},
        {"100 % asymmetric", [](AnalysisState& s) { s.SUPctInTol = 100, s.SUUpperLimit = 11.5; },
         SURefusal::PctInTol},
        {"100 % symmetric: a question", [](AnalysisState& s) { s.SUPctInTol = 100; },
         SURefusal::None},
        {"single upper at the mode", [](AnalysisState& s) { SingleUpper(s), s.SUUpperLimit = 10; },
         SURefusal::Tolerance},
        {"single upper at 50 %", [](AnalysisState& s) { SingleUpper(s), s.SUPctInTol = 50; },
         SURefusal::PctInTol},
        {"single upper at 50 % with a physical limit",
         [](AnalysisState& s) { SingleUpper(s), s.SUPctInTol = 50, PhysLimit(s, 8); },
         SURefusal::None},
        {"single upper, physical limit missing",
         [](AnalysisState& s) {
             // The physical limit belongs to the tolerance, so its absence is reported as a
             // Tolerance refusal.
             SingleUpper(s), s.PhysLimitRequired = true, s.PhysLimitEntered = false;
         },
         SURefusal::Tolerance},
        {"single lower, physical limit at the lower limit",
         [](AnalysisState& s) { SingleLower(s), PhysLimit(s, 9); }, SURefusal::Tolerance},
        {"single lower, physical limit at the mode: a question",
         [](AnalysisState& s) { SingleLower(s), PhysLimit(s, 10); }, SURefusal::None},
        {"single lower at the mode", [](AnalysisState& s) { SingleLower(s), s.SULowerLimit = 10; },
         SURefusal::Tolerance},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnalysisState s = ValidAnalysis();
        c.setup(s);
        {
            // The block ends this recorder before the next one is created, so what the quiet
            // function does and what ValidateSUData does are logged apart.
            RecordingUi quiet;
            const AnalysisState before = s;
            EXPECT_EQ(SUEntriesRefused(s), c.refusal);
            EXPECT_TRUE(quiet.messages.empty());
            EXPECT_TRUE(quiet.events.empty());
            // Were the quiet function to set this flag, the later check would take the 100 %
            // question as already asked and skip it.
            EXPECT_EQ(s.WarnedPctInTol100, before.WarnedPctInTol100);
            EXPECT_EQ(s.OperationFailed, before.OperationFailed);
        }
        RecordingUi asked;
        // OK turns the cases marked as questions into passes, which matches SURefusal::None. In
        // the other cases no question comes up and the answer is left unused.
        asked.answer(msg::Ok);
        ValidateSUData(s);
        // Ties the two functions together: on the same state, a refusal is named exactly when
        // ValidateSUData fails. A rule changed in just one of them breaks this line for the cases
        // that cover it.
        EXPECT_EQ(s.OperationFailed, c.refusal != SURefusal::None);
    }
}

// The percentage must lie strictly between 0 and 100: 0.0001 and 99.9999 pass, both ends are
// refused, and there is no question at 100 % as there is for the subject parameter. Within a
// compute request, a refusal can show a message and mark a box; outside it, a bad total limit or
// percentage just sets the failure flag.
TEST(ValidateMTEData, Rules) {
    const char* mtePct = "MTE % In-Tolerance";
    // Rows that leave this out show the check outside COMPUTE RISKS, where the same bad entry
    // fails without a message or a mark.
    auto compute = [](AnalysisState& s) { s.ComputeRequested = true; };
    // The muting flags do not act alike on the MTE rules. Silent validation is ignored for a zero
    // total limit but drops the message for a negative fixed part. An active worksheet mutes the 0
    // % rule completely, while at 100 % the message still comes.
    const std::vector<Scenario> scenarios = {
        {"valid", compute, {}, {}, "", "", 0, "", false},
        {"99.9999 %",
         [&](AnalysisState& s) { compute(s), s.MTEPctInTol = 99.9999; },
         {},
         {},
         "",
         "",
         0,
         "",
         false},
        {"0.0001 %",
         [&](AnalysisState& s) { compute(s), s.MTEPctInTol = 0.0001; },
         {},
         {},
         "",
         "",
         0,
         "",
         false},
        {"no MTE data",
         [&](AnalysisState& s) { compute(s), NoMTE(s); },
         {},
         {kInsufficient},
         "No MTE data have been entered for analysis.",
         "",
         0,
         "",
         true},
        {"no MTE data, worksheet active",
         [&](AnalysisState& s) { compute(s), NoMTE(s), s.WorksheetActive = true; },
         {},
         {},
         "",
         "",
         0,
         "",
         true},
        {"no MTE data, silent",
         [&](AnalysisState& s) { NoMTE(s), s.SilentValidation = true; },
         {},
         {},
         "",
         "",
         0,
         "",
         true},
        {"total limit 0",
         [&](AnalysisState& s) { compute(s), s.MTETotalErrorLimit = 0; },
         {},
         {"MTE Tolerance Offset"},
         "Must be greater than zero.",
         "MTEOffsetBox",
         kMTEOffsetPanel,
         "MTEOffsetBox",
         true},
        {"total limit 0 outside COMPUTE RISKS: silent, unmarked",
         [](AnalysisState& s) { s.MTETotalErrorLimit = 0; },
         {},
         {},
         "",
         "",
         0,
         "",
         true},
        {"total limit 0, silent mode is not consulted",
         [&](AnalysisState& s) { compute(s), s.MTETotalErrorLimit = 0, s.SilentValidation = true; },
         {},
         {"MTE Tolerance Offset"},
         "",
         "MTEOffsetBox",
         kMTEOffsetPanel,
         "MTEOffsetBox",
         true},
        {"total limit 0 while exiting: marked, no message",
         [&](AnalysisState& s) { compute(s), s.MTETotalErrorLimit = 0, s.ExitInProgress = true; },
         {},
         {},
         "",
         "MTEOffsetBox",
         kMTEOffsetPanel,
         "MTEOffsetBox",
         true},
        {"total limit 0 from a % of reading of a zero mode",
         [&](AnalysisState& s) {
             // 1 % of a reading of 0 is 0, so with no fixed part the total can be nothing but
             // zero, and the mode is blamed instead of the offset. MTENominal stays at 10 here; it
             // is SUMode that the check goes by.
             compute(s), s.SUMode = 0, s.MTETotalErrorLimit = s.MTEFixedErrorLimit = 0,
                         s.MTEPctOfReading = 1;
         },
         {},
         {"Mode or Reading"},
         "Must be nonzero.",
         "ModeBox",
         kModePanel,
         "ModeBox",
         true},
        {"total limit 0, % of reading of a non-zero mode",
         [&](AnalysisState& s) {
             // Same entries as in the row above but with the mode left at 10. A zero total is then
             // no longer explained by the reading, so the offset box is the one marked.
             compute(s), s.MTETotalErrorLimit = s.MTEFixedErrorLimit = 0, s.MTEPctOfReading = 1;
         },
         {},
         {"MTE Tolerance Offset"},
         "",
         "MTEOffsetBox",
         kMTEOffsetPanel,
         "MTEOffsetBox",
         true},
        {"negative fixed part with a positive total limit",
         [&](AnalysisState& s) { compute(s), s.MTEFixedErrorLimit = -0.1; },
         {},
         {"MTE Fixed Offset"},
         "Must be greater than or equal to zero.",
         "MTEFixedOffsetBox",
         kMTEFixedPanel,
         "MTEFixedOffsetBox",
         true},
        {"negative fixed part, silent: marked, no message",
         [&](AnalysisState& s) {
             // The total limit stays at 0.25, so the rule for a zero total does not apply and the
             // negative fixed part is what fails the check.
             compute(s), s.MTEFixedErrorLimit = -0.1, s.SilentValidation = true;
         },
         {},
         {},
         "",
         "MTEFixedOffsetBox",
         kMTEFixedPanel,
         "MTEFixedOffsetBox",
         true},
        {"0 %",
         [&](AnalysisState& s) { compute(s), s.MTEPctInTol = 0; },
         {},
         {mtePct},
         "Must be greater than zero.",
         "MTEPctInTolBox",
         kMTEPctPanel,
         "MTEPctInTolBox",
         true},
        {"0 %, worksheet active: silent",
         [&](AnalysisState& s) { compute(s), s.MTEPctInTol = 0, s.WorksheetActive = true; },
         {},
         {},
         "",
         "",
         0,
         "",
         true},
        {"0 %, offsets in use: message only",
         [&](AnalysisState& s) { compute(s), s.MTEPctInTol = 0, s.OffsetsInUse = true; },
         {},
         {mtePct},
         "",
         "",
         0,
         "",
         true},
        {"0 % outside COMPUTE RISKS",
         [](AnalysisState& s) { s.MTEPctInTol = 0; },
         {},
         {},
         "",
         "",
         0,
         "",
         true},
        {"100 %",
         [&](AnalysisState& s) { compute(s), s.MTEPctInTol = 100; },
         {},
         {mtePct},
         "Must be less than 100%.",
         "MTEPctInTolBox",
         kMTEPctPanel,
         "MTEPctInTolBox",
         true},
        {"100 %, silent and worksheet flags not consulted",
         [&](AnalysisState& s) {
             // Both flags are set together to show that neither holds back the message at 100 %.
             // No box is marked or focused in this state.
             compute(s), s.MTEPctInTol = 100, s.SilentValidation = s.WorksheetActive = true;
         },
         {},
         {mtePct},
         "",
         "",
         0,
         "",
         true},
    };
    RunScenarios(scenarios, ValidateMTEData);

    // The focus returns to the total limit box only when it was the active control.
    RecordingUi ui;
    // The table's "no MTE data" row runs without this and expects no focus change. Here the offset
    // box is already active, and the check gives the focus back to it even though no compute was
    // requested.
    ui.activeControl = "MTEOffsetBox";
    AnalysisState s = ValidAnalysis();
    NoMTE(s);
    ValidateMTEData(s);
    EXPECT_EQ(ui.focused, "MTEOffsetBox");
    EXPECT_TRUE(s.OperationFailed);
}

// A negative process uncertainty is entered on another screen, so the check brings that screen up
// for correction instead of marking a box, and unloads it afterwards. Silent validation removes
// the message but still shows the screen.
TEST(ValidateMTEData, NegativeProcessUncertaintyOpensTheUncertaintyWorksheet) {
    struct Case {
        const char* name;
        bool compute;
        bool silent;
        bool worksheetOpen;
        // The complete log in order. No box is marked for this refusal, so a colour event would
        // make the comparison fail, and the panels need no painting.
        std::vector<std::string> events;
    };
    const std::string message = "message Measurement Process Uncertainty";
    const Case cases[] = {
        {"compute", true, false, false, {message, "show MTEError", "unload MTEError"}},
        {"silent, outside compute", false, true, false, {"show MTEError", "unload MTEError"}},
        // Asked for by the worksheet itself: it stays on screen with the user's edits.
        {"from the open worksheet", true, false, true, {message}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingUi ui;
        AnalysisState s = ValidAnalysis();
        // The flag that includes the process uncertainty is not set here, so the negative value is
        // refused on its own account, whether or not it would enter the analysis.
        s.ProcessUncertainty = -0.01;
        s.ComputeRequested = c.compute;
        s.SilentValidation = c.silent;
        // When the worksheet is already open, showing and unloading it again would close it on the
        // user, so just the message is expected.
        s.UncertaintyScreenOpen = c.worksheetOpen;
        ValidateMTEData(s);
        EXPECT_EQ(ui.events, c.events);
        EXPECT_TRUE(s.OperationFailed);
    }
}

// This check takes its numbers as arguments and uses the state for the result, so it can be
// applied to any parameter. It is a silent yes-or-no test without messages or marks.
TEST(CheckParameterDefined, Cases) {
    struct Case {
        const char* name;
        double pct, nominal, lower, upper;
        bool twoSided, upperOnly, lowerOnly;
        bool failed;
    };
    // A single-sided case looks at its own side: with the upper limit only, nominal 10 and limits
    // 10 and 11 pass although the lower limit equals the nominal, while nominal 10 with an upper
    // limit of 10 fails. Two-sided limits must differ, so 10.5 and 10.5 fail. Without any
    // sidedness flag the parameter counts as undefined.
    const Case cases[] = {
        {"two-sided", 95, 10, 9, 11, true, false, false, false},
        {"0 % with valid limits", 0, 10, 9, 11, true, false, false, true},
        {"two-sided limits equal", 95, 10, 10.5, 10.5, true, false, false, true},
        {"upper only, nominal at upper", 95, 10, 0, 10, false, true, false, true},
        {"upper only", 95, 10, 10, 11, false, true, false, false},
        {"lower only, nominal at lower", 95, 10, 10, 0, false, false, true, true},
        {"lower only", 95, 10, 9, 10, false, false, true, false},
        {"no sidedness", 95, 10, 9, 11, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingUi ui;
        AnalysisState s;
        // Starts at the opposite of the expected result, so the test passes only if the function
        // writes the flag in both directions. A flag left untouched would fail the case.
        s.OperationFailed = !c.failed;
        CheckParameterDefined(s, c.pct, c.nominal, c.lower, c.upper, c.twoSided, c.upperOnly,
                              c.lowerOnly);
        EXPECT_EQ(s.OperationFailed, c.failed);
        EXPECT_TRUE(ui.events.empty());
    }
}

} // namespace
} // namespace vx
