// The risk analysis summary as recorded on the report document, and the printing drivers'
// sections, copies, chooser and printer failures, with a scripted user interface.
#include "engine/AnalysisState.h"
#include "reports/core/PrintSubs.h"

#include "KeptAnalysis.h"
#include "LocalNumber.h"
#include "RecordingUi.h"
#include "ReportRecording.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

namespace vx {
namespace {

using test::Local;
using test::RecordingUi;
using Row = std::vector<std::string>;

// One summary printed into a document of its own, with the main window's texts scripted. Number
// texts, the main window's and the report's, are written as on a point-decimal desktop and taken
// into the program's separators (Local): the report shows every figure as the user's desktop
// writes it.
struct Summary {
    // Only what the tests read back is scripted. A test overrides single fields of s, ui or the
    // report ports before calling print(), so whatever it leaves alone keeps these values or the
    // state's own defaults.
    Summary() : doc(std::make_shared<FixedTextMeasurer>()) {
        // The first figure is the left margin: headings are expected at x 1260. The right margin
        // is 1080, which puts the right edge of the text at 12240 - 1080 = 11160, where the
        // sign-off's date line has to end.
        doc.SetMargins(1260, 1080, 1080, 770);
        // A fixed clock keeps the printed date predictable: 2026, 3, 5 with the English month
        // names must come out as "March 05, 2026".
        reportPorts().now = [] { return DateTimeFields{2026, 3, 5, 9, 30, 0}; };
        reportPorts().dateNames = [] { return EnglishDateNames(); };
        s.SUDistribution = "Normal";
        s.SUPctInTol = 95;
        ui.captions["ParameterIDBox"] = "DC Volts";
        ui.captions["ModeBox"] = Local("10.000 V");
        ui.captions["UpperLimitBox"] = Local(" 10.5 V ");
        ui.captions["LowerLimitBox"] = Local("9.5 V");
    }
    // The ports are shared by the whole program, so the fixed clock and date names have to be
    // taken out again, or the next test would print with them.
    ~Summary() { ResetReportPorts(); }

    // The tests read the operations and pages only after this has returned. Settings changed after
    // the call have no effect on what is already recorded.
    void print() {
        doc.StartDoc();
        PrintSummaryReport(doc, s);
        doc.EndDoc();
    }
    // Every table row written, in order.
    std::vector<Row> rows() const {
        // Rows of all tables are joined into one list and the table borders are lost. A label used
        // in two tables therefore appears twice, and only the order tells which table a row came
        // from.
        std::vector<Row> all;
        for (const ReportOperation& op : doc.Operations()) {
            if (op.op == ReportOp::Table) {
                all.insert(all.end(), op.table->rows.begin(), op.table->rows.end());
            }
        }
        return all;
    }
    // The first row whose first cell is label (empty when there is none).
    Row row(const std::string& label) const {
        for (const Row& r : rows()) {
            if (!r.empty() && r[0] == label) {
                return r;
            }
        }
        // An empty row stands for "no such label", which lets a test assert absence with empty().
        // A test that indexes a cell, as in row(...)[1], relies on the row being there.
        return {};
    }
    // The last such row (the MTE table repeats some of the SU table's labels).
    Row lastRow(const std::string& label) const {
        const std::vector<Row> all = rows();
        // Walking backwards makes the last table win. With "Percent In-Tolerance:" in both the SU
        // and the MTE table, row() finds the SU figure and this one the MTE figure.
        for (auto r = all.rbegin(); r != all.rend(); ++r) {
            if (!r->empty() && (*r)[0] == label) {
                return *r;
            }
        }
        return {};
    }
    std::vector<std::string> texts() const { return test::WrittenTexts(doc); }
    bool wrote(const std::string& text) const { return test::Wrote(doc, text); }
    // Every text placed on the pages.
    std::vector<ReportItem> placed() const {
        // Unlike rows() and texts(), which go by the recorded operations, this collects the items
        // laid out on the pages with their coordinates, so positions can be checked.
        std::vector<ReportItem> items;
        for (const ReportPage& page : doc.Pages()) {
            items.insert(items.end(), page.items.begin(), page.items.end());
        }
        return items;
    }

    RecordingUi ui;
    AnalysisState s;
    ReportDocument doc;
};

// Each results row is label, baseline figure, analysis figure. The asterisks tie the third cell to
// its footnote and stay even when nothing was computed. In that case the footnote is still
// written, but with no text after its mark.
TEST(SummaryReport, RiskCellsFootnotesAndRatios) {
    struct Case {
        const char* name;
        double fa, fr, ratio;
        const char* faUnits;
        const char* faMask;
        Row expectedFa, expectedRatio;
        const char* note1;
        const char* note2;
    };
    // A zero risk is ambiguous. With both risks zero the cell says "Not Computed"; with a false
    // reject risk of 2 the same zero is a real result and prints as "0.0 ppm". The "< 1" wording
    // belongs to ppm alone: 0.4 ppm becomes "< 1 ppm", while 0.5 % prints as "0.5000%". The ratio
    // is judged by itself, so a zero ratio is "Not Computed" even beside computed risks.
    const Case cases[] = {
        {"never computed",
         0,
         0,
         0,
         "%",
         "##0.0000",
         {"False Accept Risk:", Local("4.10%"), "Not Computed *"},
         {"Equivalent Accuracy Ratio:", Local("4.00:1"), "Not Computed **"},
         "*   \n",
         "**  \n"},
        {"ppm below one",
         0.4,
         2,
         4,
         "ppm",
         "##0.0",
         {"False Accept Risk:", Local("4.10%"), "< 1 ppm *"},
         {"Equivalent Accuracy Ratio:", Local("4.00:1"), Local("4.00:1 **")},
         "*   Based on False Accept Risk Option 1 (Consumer's Perspective)\n",
         "**  Keyed to False Accept Risk\n"},
        {"ppm zero with the other risk",
         0,
         2,
         3.5,
         "ppm",
         "##0.0",
         {"False Accept Risk:", Local("4.10%"), Local("0.0 ppm *")},
         {"Equivalent Accuracy Ratio:", Local("4.00:1"), Local("3.50:1 **")},
         "*   \n",
         "**  Keyed to False Accept Risk\n"},
        {"percent below one",
         0.5,
         2,
         0,
         "%",
         "##0.0000",
         {"False Accept Risk:", Local("4.10%"), Local("0.5000% *")},
         {"Equivalent Accuracy Ratio:", Local("4.00:1"), "Not Computed **"},
         "*   Based on False Accept Risk Option 1 (Consumer's Perspective)\n",
         "**  \n"},
    };
    for (const Case& c : cases) {
        // A new document for every case: row() returns the first match, so a shared one would keep
        // answering with the first case's rows.
        Summary t;
        t.s.FalseAcceptRisk = c.fa;
        t.s.FalseRejectRisk = c.fr;
        t.s.EquivalentRatio = c.ratio;
        t.s.FalseAcceptUnits = c.faUnits;
        t.s.FalseAcceptFormat = c.faMask;
        // The baseline keeps its own default format and units, so 4.1 prints as "4.10%" in every
        // case, whatever mask and units the case gives the analysis figure.
        t.s.BaselineFalseAcceptRisk = 4.1;
        t.print();
        EXPECT_EQ(t.row("False Accept Risk:"), c.expectedFa) << c.name;
        EXPECT_EQ(t.row("Equivalent Accuracy Ratio:"), c.expectedRatio) << c.name;
        EXPECT_TRUE(t.wrote(c.note1)) << c.name;
        EXPECT_TRUE(t.wrote(c.note2)) << c.name;
    }
    // The producer's note, the false reject basis and a ppm baseline.
    Summary t;
    AnalysisState& s = t.s;
    s.FalseAcceptRisk = 12;
    s.FalseRejectRisk = 3;
    s.EquivalentRatio = 2;
    // Convention 1 switches the first footnote to Option 2. The cases above leave the default,
    // which gives Option 1.
    s.FalseAcceptConvention = 1;
    // The basis is a separate choice from the convention, so the second footnote can name the
    // false reject risk while the first speaks of the false accept risk.
    s.EqRatioBasisFalseAccept = false;
    s.BaselineFalseRejectRisk = 37.5;
    s.BaselineFalseRejectFormat = "##0";
    s.BaselineFalseRejectUnits = "ppm";
    t.print();
    EXPECT_TRUE(t.wrote("*   Based on False Accept Risk Option 2 (Producer's Perspective)\n"));
    EXPECT_TRUE(t.wrote("**  Keyed to False Reject Risk\n"));
    // Baseline and result are formatted independently in one row: 37.5 under "##0" with ppm rounds
    // to "38 ppm", while the result of 3 keeps the default percent format and prints as "3.00%".
    EXPECT_EQ(t.row("False Reject Risk:"), (Row{"False Reject Risk:", "38 ppm", Local("3.00%")}));
}

// The sidedness decides where the physical limit comes from. Two-sided, it is a stored figure or
// "Unlimited"; single-sided, it is the text of the limit box on the side that carries no
// tolerance, and that side's tolerance row is left out.
TEST(SummaryReport, SubjectUnitRowsBySidednessAndDistribution) {
    struct Case {
        const char* name;
        bool twoSided, upper;
        const char* distribution;
        int limitsShown; // optOffsets(0): the "Limits" display, the boxes hold absolute limits
        std::vector<Row> expected;
    };
    // In the single-sided lower case the upper box supplies the physical limit exactly as typed,
    // outer blanks included (" 10.5 V "), whereas the same text in a tolerance row is trimmed to
    // "10.5 V". The labels end in "Limit:" only when the limits display is on, so with 0 the row
    // is "Upper Tolerance:".
    const Case cases[] = {
        {"two-sided normal",
         true,
         false,
         "Normal",
         1,
         {{"Distribution:", "Normal"},
          {"Physical Limit:", "Unlimited"},
          {"Nominal or Reading Value:", Local("10.000 V")},
          {"Upper Tolerance Limit:", Local("10.5 V")},
          {"Lower Tolerance Limit:", Local("9.5 V")}}},
        {"two-sided uniform has no physical limit",
         true,
         false,
         "Uniform",
         1,
         {{"Distribution:", "Uniform"}, {"Physical Limit:", "Unlimited"}}},
        {"two-sided lognormal",
         true,
         false,
         "LogNormal",
         1,
         {{"Distribution:", "Lognormal"}, {"Physical Limit:", Local("0.2500 V")}}},
        {"single-sided upper, tolerances shown",
         false,
         true,
         "Normal",
         0,
         {{"Physical Limit:", Local("9.5 V")},
          {"Upper Tolerance:", Local("10.5 V")},
          {"Lower Tolerance:"}}},
        {"single-sided lower",
         false,
         false,
         "Exponential",
         1,
         {{"Physical Limit:", Local(" 10.5 V ")},
          {"Lower Tolerance Limit:", Local("9.5 V")},
          {"Upper Tolerance Limit:"}}},
    };
    for (const Case& c : cases) {
        Summary t;
        t.s.ToleranceTwoSided = c.twoSided;
        t.s.ToleranceSingleUpper = c.upper;
        t.s.SUDistribution = c.distribution;
        // Set in every case but expected in one: only the two-sided lognormal case prints it, with
        // the mode's units, as "0.2500 V". For the normal and uniform cases the row must still say
        // "Unlimited".
        t.s.SUPhysLimit = 0.25;
        t.s.ModeUnits = "V";
        t.ui.values["optOffsets(0)"] = c.limitsShown;
        t.print();
        for (const Row& expected : c.expected) {
            // A label alone expects no such row.
            const Row found = t.row(expected[0]);
            // A one-cell expectation is turned into an empty row, which is what row() returns for
            // a label that was never written.
            EXPECT_EQ(found, expected.size() == 1 ? Row{} : expected) << c.name;
        }
    }
    // The percentages in "##0.####" with their trailing zeros dropped, a whole one without its
    // decimal separator (where it is a comma too: "95", never "95,"); a figure typed with more
    // than four decimals with all of them, a zero typed past the fourth too.
    const struct {
        double percent;
        const char* format;
        const char* shown;
    } percents[] = {{95.0, "##0.0000", "95"},
                    {95.45, "#,##0.00", "95.45"},
                    {99.5, "##0.0000", "99.5"},
                    {93.10003, "#,##0.000000", "93.100030"},
                    {93.100037, "#,##0.000000", "93.100037"}};
    for (const auto& [percent, format, shown] : percents) {
        Summary t;
        // Both tables get the same percentage and mask, so one expected text serves for the SU row
        // (the first match) and the MTE row (the last match).
        t.s.SUPctInTol = percent;
        t.s.MTEPctInTol = percent;
        t.s.SUPctInTolFormat = format;
        t.s.MTEPctInTolFormat = format;
        t.print();
        EXPECT_EQ(t.row("Percent In-Tolerance:"), (Row{"Percent In-Tolerance:", Local(shown)}));
        EXPECT_EQ(t.lastRow("Percent In-Tolerance:"), (Row{"Percent In-Tolerance:", Local(shown)}));
    }
}

// Three separate printouts follow, each in its own scope, so that the document and ports of one
// are gone before the next is set up.
TEST(SummaryReport, GuardbandsBaselineAndIdentification) {
    {
        Summary t;
        // The blanks around the captions are deliberate: those at the outer ends of the joined
        // heading must vanish, while the ones between the two names remain.
        t.ui.captions["SystemIDBox"] = "  Fluke";
        t.ui.captions["SUModelNumberBox"] = "8846A ";
        t.ui.captions["MTESystemIDBox"] = " Ref ";
        t.ui.captions["MTEDescriptionBox"] = "Calibrator";
        t.ui.captions["Qualifier1Box"] = "10 V | range; high";
        t.ui.values["chk_IncludeGuardbands"] = 1;
        // Each multiplier with its mask: 0.15 of an offset of 0.2 (10 - 9.8) is
        // 0.750000000000003 as a double.
        t.s.LowerGuardbandMultiplier = 0.15 / (10 - 9.8);
        t.s.LowerGuardbandFormat = "#,##0.00";
        t.s.UpperGuardbandMultiplier = 0.85;
        t.s.UpperGuardbandFormat = "#,##0.0000";
        // This option prints under the name "Z540.3" and brings its own baseline section: a false
        // accept risk of 2 % and an uncertainty ratio row in place of the accuracy ratio row.
        t.s.BaselineOption = "Z540";
        t.print();
        EXPECT_TRUE(t.wrote("Fluke  8846A\n"));
        EXPECT_TRUE(t.wrote("Ref    Calibrator\n"));
        // A typed "|" or ";" stays in its cell.
        EXPECT_EQ(t.row("Qualifier 1:"), (Row{"Qualifier 1:", "10 V | range; high"}));
        EXPECT_TRUE(t.wrote("Tolerance Guardbands:\n"));
        EXPECT_EQ(t.row("Lower Limit Multiplier:"),
                  (Row{"Lower Limit Multiplier:", Local("0.75")}));
        EXPECT_EQ(t.row("Upper Limit Multiplier:"),
                  (Row{"Upper Limit Multiplier:", Local("0.8500")}));
        EXPECT_EQ(t.row("Baseline Option:"), (Row{"Baseline Option:", "Z540.3"}));
        // The label also heads a three-cell row in the results table. The two-cell baseline row is
        // printed earlier, so it is the one row() finds.
        EXPECT_EQ(t.row("False Accept Risk:"), (Row{"False Accept Risk:", Local("2.0000%")}));
        EXPECT_EQ(t.row("Test Uncertainty Ratio:"), (Row{"Test Uncertainty Ratio:", "4 : 1"}));
        EXPECT_TRUE(t.row("Accuracy Ratio:").empty());
        // The results table still prints the stored baseline ratio.
        EXPECT_EQ(t.row("Equivalent Accuracy Ratio:")[1], Local("4.00:1"));
        EXPECT_TRUE(t.wrote("March 05, 2026\n"));
    }
    {
        Summary user;
        // Neither two-sided nor upper means single-sided lower. The guardband heading then turns
        // singular and only the lower multiplier has a row.
        user.s.ToleranceTwoSided = false;
        user.s.ToleranceSingleUpper = false;
        user.ui.values["chk_IncludeGuardbands"] = 1;
        user.print();
        // The baseline section writes the ratio with blanks around the colon and the results table
        // without them, so the same stored 4 appears as "4.00 : 1" here and "4.00:1" below.
        EXPECT_EQ(user.row("Accuracy Ratio:"), (Row{"Accuracy Ratio:", Local("4.00 : 1")}));
        EXPECT_EQ(user.row("Equivalent Accuracy Ratio:")[1], Local("4.00:1"));
        EXPECT_EQ(user.row("Subject Parameter % In-Tolerance:")[1], Local("72.0000"));
        EXPECT_TRUE(user.wrote("Tolerance Guardband:\n"));
        EXPECT_TRUE(user.row("Upper Limit Multiplier:").empty());
        EXPECT_FALSE(user.row("Lower Limit Multiplier:").empty());
    }
    {
        Summary none;
        // With the guardband check box left unscripted, neither the heading nor a multiplier row
        // may appear, even though the state still holds multiplier fields.
        none.print();
        EXPECT_FALSE(none.wrote("Tolerance Guardbands:\n"));
        EXPECT_TRUE(none.row("Lower Limit Multiplier:").empty());
    }
}

// The MTE figures are printed as the main window shows them, with or without a measurement
// area, never derived again with other decimals. Uncertainty mode, U 0.06 mV at 95 % with 30
// degrees of freedom: the window shows u = 0.06 / t(0.975, 30) = 0.06 / 2.042272456 = 0.02938
// mV (closed form), which the report rounded to "0.03 mV" (the decimals of U). Error limits,
// +-(5 uV + 0.0008 % of 10 V) = 85 uV: the window shows the total with the decimals entered.
TEST(SummaryReport, MeasuringSystemFiguresAsTheMainWindowShowsThem) {
    struct Case {
        const char* name;
        const char* area;
        int mode;
        const char *total, *fixed, *third, *unitsBox;
        const char* offsetUnits;
        std::vector<Row> expected;
    };
    // The same three boxes change meaning with the mode. In mode 1 they hold expanded uncertainty,
    // standard uncertainty and degrees of freedom; in mode 0 total limit, fixed limit and percent
    // of reading. For the error limits, 0.0008 % of 10 V is 80 uV, and with the fixed 5 uV that
    // makes the 85.0 shown.
    const Case cases[] = {
        {"uncertainty, area",
         "DC Voltage",
         1,
         "0.06",
         "0.02938",
         "30",
         "mV",
         "mV",
         {{"Standard Uncertainty:", Local("0.02938 mV")},
          {"Expanded Uncertainty:", Local("0.06 mV")},
          {"Degrees of Freedom:", "30"},
          {"Coverage Factor:", Local("2.0423")}}},
        {"uncertainty, no area",
         "",
         1,
         "0.06",
         "0.02938",
         "30",
         "mV",
         "",
         {{"Standard Uncertainty:", Local("0.02938 mV")},
          {"Expanded Uncertainty:", Local("0.06 mV")}}},
        {"error limits, area",
         "DC Voltage",
         0,
         "85.0",
         "5.0",
         "0.0008",
         "\u00B5V",
         "\u00B5V",
         {{"Fixed Limit:", Local("5.0 \u00B5V")},
          {"Percent of Reading:", Local("0.0008")},
          {"Tolerance Limit:", Local("85.0 \u00B5V")}}},
    };
    for (const Case& c : cases) {
        Summary t;
        t.s.MeasurementArea = c.area;
        t.s.MTESpecMode = c.mode;
        // The case without an area leaves the units box empty yet still expects "mV" in its rows,
        // so the unit has to be found without the box; this field supplies it.
        t.s.MTEOffsetUnits = c.offsetUnits;
        // What the state holds (nominal units, V) and would round otherwise.
        t.s.MTEOffsetScale = c.mode == 1 ? 1e3 : 1e6;
        t.s.MTETotalErrorLimit = c.mode == 1 ? 0.00006 : 0.000085;
        // The expanded uncertainty as its box shows it: 0.06 mV, two decimals in the units shown.
        t.s.MTEUnitsExponent = c.mode == 1 ? 3 : 6;
        t.s.MTETotalFormat = "#,##0.00000";
        t.s.MTEStandardUncertainty = 0.00006 / 2.042272456;
        t.s.MTEFixedErrorLimit = 0.000005;
        t.s.MTEPctOfReading = 0.0008;
        t.s.MTEDegreesOfFreedom = 30;
        // The coverage factor has no box in this set-up; it is printed from the state to four
        // decimals, 2.042272456 as "2.0423".
        t.s.MTECoverageFactor = 2.042272456;
        t.s.MTEPctInTol = 95;
        t.ui.captions["MTEOffsetBox"] = Local(c.total);
        t.ui.captions["MTEFixedOffsetBox"] = Local(c.fixed);
        t.ui.captions["MTEPctOfReadingBox"] = Local(c.third);
        t.ui.captions["MTEParameterUnitsBox"] = c.unitsBox;
        t.print();
        for (const Row& row : c.expected) {
            EXPECT_EQ(t.row(row[0]), row) << c.name;
        }
        // An error raised while printing would be shown as a message and the report would carry
        // on, so an empty list is what proves that the section ran through.
        EXPECT_TRUE(t.ui.messages.empty()) << c.name;
    }
}

TEST(SummaryReport, RunTimeErrorShowsOnceAndTheReportGoesOn) {
    Summary t;
    RecordingUi& ui = t.ui;
    // Reading the clock is made to fail, which hits the report at its date. The exception's text
    // is what the user must see.
    reportPorts().now = []() -> DateTimeFields { throw std::runtime_error("Overflow"); };
    t.print();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Overflow");
    EXPECT_EQ(ui.messages[0].style, msg::OkOnly);
    EXPECT_EQ(ui.messages[0].title, "");
    // These rows come from the MTE table, the baseline and the results. Finding all three shows
    // that the failure cost the date and not the sections after it.
    EXPECT_FALSE(t.row("Tolerance Limit:").empty());
    EXPECT_FALSE(t.row("Accuracy Ratio:").empty());
    EXPECT_FALSE(t.row("False Accept Risk:").empty());
    for (const ReportItem& item : t.placed()) {
        EXPECT_EQ(item.text.find("NaN"), std::string::npos) << item.text;
    }
}

TEST(SummaryReport, HeaderOptionsRemarksAndSignOff) {
    Summary t;
    AnalysisState& s = t.s;
    s.IncludeOrganization = true;
    // The 13 characters are padded with 47 blanks to 60, like a fixed-width field. The heading
    // prints the padding too, while the names in the sign-off are trimmed.
    s.ReportOrganization = std::string("Metrology Lab") + std::string(47, ' ');
    s.IncludeFileName = true;
    s.IncludeRemarks = true;
    s.ReportRemarks = " As found.";
    s.IncludeSubmitter = true;
    s.ReportSubmitter = "  Jane Doe  ";
    s.IncludeDepartment = true;
    s.ReportDepartment = " QA ";
    s.IncludeApprover = true;
    s.ReportApprover = "John Roe";
    s.IncludeApprovingDept = true;
    // Sixty blanks count as no department even though the option is on, so the approver's name
    // must stand alone without a trailing comma.
    s.ReportApprovingDept = std::string(60, ' ');
    t.print();
    EXPECT_TRUE(t.wrote(s.ReportOrganization + "\n")); // the field with its trailing blanks
    EXPECT_TRUE(t.wrote("Analysis File Name:  (Untitled)\n"));
    EXPECT_TRUE(t.wrote("Remarks:  "));
    EXPECT_TRUE(t.wrote(" As found.\n")); // as stored
    EXPECT_TRUE(t.wrote("Jane Doe, QA"));
    EXPECT_TRUE(t.wrote("John Roe")); // an empty department adds no ", "

    // The name at y + 45 from x 2880, "Date" at 8820; lines from 2880 to 8280 and from 8820 to
    // the right margin at y.
    const std::vector<ReportItem> items = t.placed();
    // The result of the search is dereferenced at once, so the text asked for must be on a page.
    // The first match is returned as a copy.
    const auto text = [&](const std::string& t) {
        return *std::find_if(items.begin(), items.end(), [&](const ReportItem& i) {
            return i.kind == ReportItem::Kind::Text && i.text == t;
        });
    };
    const ReportItem name = text("Jane Doe, QA");
    EXPECT_EQ(name.x, 2880);
    // The name sits 45 below its rule, so subtracting 45 gives the exact height at which the
    // submitter's two lines are looked for.
    const double y = name.y - 45;
    int signature = 0;
    int date = 0;
    for (const ReportItem& item : items) {
        if (item.kind != ReportItem::Kind::Line || item.y != y) {
            continue;
        }
        // Each comparison adds 1 when it holds. Lines at other heights were skipped above, so a
        // total of 1 means the rule was drawn once for this signature and not doubled.
        signature += item.x == 2880 && item.x2 == 8280;
        date += item.x == 8820 && item.x2 == 12240 - 1080;
    }
    EXPECT_EQ(signature, 1);
    EXPECT_EQ(date, 1);
    const auto dates = std::count_if(items.begin(), items.end(), [](const ReportItem& i) {
        return i.kind == ReportItem::Kind::Text && i.text == "Date";
    });
    // One "Date" for the submitter and one for the approver.
    EXPECT_EQ(dates, 2);
}

TEST(SummaryReport, BlankRemarksAndAnEmptySubmitter) {
    // Blank remarks print nothing; an included submitter without a name draws the rule alone.
    Summary blank;
    blank.s.IncludeRemarks = true;
    blank.s.ReportRemarks = "   ";
    blank.s.IncludeSubmitter = true;
    blank.print();
    EXPECT_FALSE(blank.wrote("Remarks:  "));
    EXPECT_FALSE(blank.wrote("Submitted By:\n"));
    int rules = 0;
    for (const ReportOperation& op : blank.doc.Operations()) {
        // Operations are counted rather than placed items, so this takes in every rule the report
        // drew, whatever its position.
        rules += op.op == ReportOp::Line;
    }
    EXPECT_EQ(rules, 3); // under the date, above the results and above the sign-off
}

TEST(SummaryReport, PageFurnitureAndHeadingsAtTheLeftMargin) {
    Summary t;
    ReportDocument& doc = t.doc;
    t.print();
    const std::vector<ReportOperation>& ops = doc.Operations();
    // Finds the first operation of a kind. The end is not checked, so it is meant for operations
    // the report is sure to record.
    const auto find = [&](ReportOp op) {
        return std::find_if(ops.begin(), ops.end(),
                            [op](const ReportOperation& o) { return o.op == op; });
    };
    EXPECT_EQ(find(ReportOp::Header)->text, "Measurement Decision Risk Analysis||Summary Report");
    EXPECT_EQ(find(ReportOp::Footer)->text, "|- %d -|");
    EXPECT_EQ(find(ReportOp::HdrFontSize)->values, std::vector<double>{9});
    // The operation keeps the footer pattern with its "%d", while a finished page holds the text
    // with its own number filled in, so the two are checked apart.
    EXPECT_EQ(doc.Pages().front().footer, "|- 1 -|");
    for (const ReportItem& item : t.placed()) {
        if (item.text == "Subject Unit:  " || item.text == "MTE System:  " ||
            item.text == "Analysis Baseline:" || item.text == "Analysis Results") {
            EXPECT_EQ(item.x, 1260) << item.text;
        }
        if (item.text == "Parameter:") {
            EXPECT_GT(item.x, 1260 + 360) << item.text; // tables are indented
        }
    }
    // The report must hand the document back as it would be for plain text: no indent, size 10 and
    // not bold. Whatever is printed next into the same document starts from these settings.
    EXPECT_EQ(doc.IndentLeft(), 0);
    EXPECT_EQ(doc.FontSize(), 10);
    EXPECT_FALSE(doc.FontBold());
}

// ---- drivers ----

class DriverTest : public ::testing::Test {
    // First: put back after everything else has gone.
    test::KeptAnalysis keptAnalysis_;

protected:
    DriverTest() {
        // Kept before anything is replaced: the sections are program-wide, and the destructor puts
        // this copy back.
        saved = reportSections();
        ReportSections& sections = reportSections();
        const auto recorder = [this](const char* name) {
            return [this, name](ReportDocument& d, AnalysisState&) {
                calls.push_back(name);
                d.Text(std::string(name) + "\n");
            };
        };
        sections.summary = recorder("summary");
        sections.parameterPlots = recorder("parameter");
        sections.uncertainty = recorder("uncertainty");
        sections.errorPlot = recorder("error");
        sections.content = [this](ReportSectionKind kind, const AnalysisState&) {
            const auto it = contents.find(kind);
            // A section that is not listed gets a default content, which counts as having
            // something to show, so a test lists only the pages it wants empty.
            return it == contents.end() ? ReportSectionContent{} : it->second;
        };
        ReportPorts& ports = reportPorts();
        ports.document = [this]() -> ReportDocument& { return doc; };
        // Zero copies doubles as the cancelled chooser: the port returns false for it. Counting
        // the calls lets a test prove that the user was never asked.
        ports.choosePrinter = [this](int& copies) {
            ++chooserShown;
            copies = copiesChosen;
            return copiesChosen > 0;
        };
        ports.beginPrinting = [this](std::string& reason) {
            // The reason is filled in whether or not the printer opens; a job that starts normally
            // has to ignore it.
            reason = "The printer is out of paper.";
            return printerOpens;
        };
        // Reduces a copy to its texts and page breaks. The list is emptied at each StartDoc, so
        // only what was written since the latest start counts, and an earlier copy in the reused
        // document cannot show through.
        ports.printPages = [this](const ReportDocument& d) {
            std::vector<std::string> copy;
            for (const ReportOperation& op : d.Operations()) {
                if (op.op == ReportOp::StartDoc) {
                    copy.clear();
                } else if (op.op == ReportOp::Text) {
                    copy.push_back(op.text);
                } else if (op.op == ReportOp::NewPage) {
                    copy.push_back("page");
                }
            }
            printed.push_back(copy);
            pageCounts.push_back(d.Pages().size());
        };
        ports.endPrinting = [this] { ++ended; };
        ports.sampleFontName = [] { return std::string("Courier"); };
    }
    ~DriverTest() override {
        reportSections() = saved;
        // The ports hold lambdas that point into this fixture, so they must be replaced before its
        // members are destroyed.
        ResetReportPorts();
    }

    RecordingUi ui;
    AnalysisState s;
    ReportDocument doc;
    ReportSections saved;
    std::vector<std::string> calls;
    std::vector<std::vector<std::string>> printed;
    std::vector<std::size_t> pageCounts;
    int copiesChosen = 1;
    int chooserShown = 0;
    bool printerOpens = true;
    int ended = 0;
    // What the sections would show (unlisted: everything).
    std::map<ReportSectionKind, ReportSectionContent> contents;
};

TEST_F(DriverTest, SectionsInOrderWithPageBreaksByDriver) {
    struct Case {
        const char* driver;
        bool risk, parameter, uncertainty, error;
        std::vector<std::string> expected;
    };
    // The drivers read the options differently. PrintReport follows all four. PrintMainReport
    // begins with the summary even with the risk option off and leaves out the uncertainty report.
    // PrintUncertaintyFromWorksheet begins with the uncertainty report and takes only the error
    // plot option. Page breaks stand between sections, never before the first or after the last.
    const Case cases[] = {
        {"PrintReport",
         true,
         true,
         true,
         true,
         {"summary\n", "page", "parameter\n", "page", "uncertainty\n", "page", "error\n"}},
        {"PrintReport", false, false, true, false, {"uncertainty\n"}},
        {"PrintReport", false, false, false, false, {}},
        {"PrintMainReport", false, false, true, false, {"summary\n"}},
        {"PrintMainReport",
         false,
         true,
         false,
         true,
         {"summary\n", "page", "parameter\n", "page", "error\n"}},
        {"PrintUncertaintyFromWorksheet",
         true,
         true,
         false,
         true,
         {"uncertainty\n", "page", "error\n"}},
    };
    for (const Case& c : cases) {
        printed.clear();
        s.PrintPreviewMode = false;
        s.IncludeRiskReport = c.risk;
        s.IncludeParameterPlots = c.parameter;
        s.IncludeUncertaintyReport = c.uncertainty;
        s.IncludeErrorPlot = c.error;
        const std::string driver = c.driver;
        if (driver == "PrintReport") {
            PrintReport(s);
        } else if (driver == "PrintMainReport") {
            PrintMainReport(s);
        } else {
            PrintUncertaintyFromWorksheet(s);
        }
        // One document goes to the printer even when no section is selected; that case expects an
        // empty list, not a missing copy.
        ASSERT_EQ(printed.size(), 1u) << c.driver;
        EXPECT_EQ(printed[0], c.expected) << c.driver;
    }
    EXPECT_EQ(s.ReportFontName, "Courier"); // PrintReport reads the print set-up's font
    EXPECT_FALSE(ReportJobRunning());
}

TEST_F(DriverTest, EachCopyIsADocumentOfItsOwn) {
    copiesChosen = 2;
    s.IncludeUncertaintyReport = true;
    s.IncludeErrorPlot = true;
    PrintReport(s);
    ASSERT_EQ(printed.size(), 2u);
    for (const auto& copy : printed) {
        EXPECT_EQ(copy, (std::vector<std::string>{"uncertainty\n", "page", "error\n"}));
    }
    // Two pages for each copy, not 2 and then 4: the document is started afresh, so pages do not
    // pile up from one copy to the next.
    EXPECT_EQ(pageCounts, (std::vector<std::size_t>{2, 2}));
    // The printer is closed once for the whole job, after both copies.
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(ui.windowsShown.empty());
    EXPECT_EQ(ui.windowsUnloaded, std::vector<std::string>{"Print_SS"});
}

// A plot page with nothing to show is left out (no page, no heading) and the job says so once,
// before its copies: in print, in a preview, but not in the preview rebuilt after an export (its
// run said so). A page with one of its plots is kept; a job of empty pages alone shows and prints
// nothing.
TEST_F(DriverTest, EmptyPlotPagesAreLeftOutAndSaidOnce) {
    contents[ReportSectionKind::ParameterPlots] = {false, false};
    // One of the two plots has data, which is enough to keep the page.
    contents[ReportSectionKind::ErrorPlot] = {true, false};
    copiesChosen = 2;
    s.IncludeRiskReport = true;
    s.IncludeParameterPlots = true;
    s.IncludeErrorPlot = true;
    PrintReport(s);
    // One message although the job makes two copies: the check belongs to the job and not to the
    // copy.
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "No Data to Plot.");
    EXPECT_EQ(ui.messages[0].title, "No Data");
    EXPECT_EQ(ui.messages[0].style, msg::Information);
    ASSERT_EQ(printed.size(), 2u);
    for (const auto& copy : printed) {
        EXPECT_EQ(copy, (std::vector<std::string>{"summary\n", "page", "error\n"}));
    }

    ui.messages.clear();
    printed.clear();
    s.PrintPreviewMode = true;
    PrintMainReport(s);
    EXPECT_EQ(ui.messages.size(), 1u);
    // The error plot is the last section of the preview as well, so the page with one plot
    // survives there too.
    EXPECT_EQ(calls.back(), "error");

    ui.messages.clear();
    s.ExportInProgress = true;
    PrintReport(s);
    EXPECT_TRUE(ui.messages.empty());
    s.ExportInProgress = false;

    ui.messages.clear();
    ui.windowsShown.clear();
    calls.clear();
    chooserShown = 0;
    // Now both selected plot pages are empty and the summary is off, which leaves nothing at all
    // to print.
    contents[ReportSectionKind::ErrorPlot] = {false, false};
    s.IncludeRiskReport = false;
    s.PrintPreviewMode = false;
    PrintReport(s);
    EXPECT_EQ(ui.messages.size(), 1u);
    // The emptiness is found before the chooser opens, so the user is not asked for a printer and
    // copies for a job that would print nothing.
    EXPECT_EQ(chooserShown, 0);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(ui.windowsShown.empty());
    EXPECT_FALSE(ReportJobRunning());
}

TEST_F(DriverTest, CancelledChooserPrintsAndShowsNothing) {
    copiesChosen = 0;
    PrintMainReport(s);
    // Cancelling is passed on to the caller through this flag alone; no message goes with it.
    EXPECT_TRUE(s.OperationFailed);
    EXPECT_EQ(chooserShown, 1);
    EXPECT_TRUE(printed.empty());
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(ui.windowsShown.empty());
}

TEST_F(DriverTest, PrinterThatCannotBeOpenedIsReported) {
    printerOpens = false;
    PrintMainReport(s);
    ASSERT_EQ(ui.messages.size(), 1u);
    // The driver's own heading comes first and the reason given by the printer port follows on a
    // second line.
    EXPECT_EQ(ui.messages[0].text, "Error Printing Report\r\nThe printer is out of paper.");
    EXPECT_EQ(ui.messages[0].style, msg::OkOnly);
    EXPECT_EQ(ui.messages[0].title, "");
    EXPECT_TRUE(calls.empty());
    // The running mark must be cleared on this early way out too, because a job still marked as
    // running makes the next request do nothing.
    EXPECT_FALSE(ReportJobRunning());
}

TEST_F(DriverTest, PreviewShowsTheWindowAfterTheJob) {
    s.PrintPreviewMode = true;
    // Starts as true so that the check below fails if the window is never shown and the callback
    // never runs.
    bool runningWhenShown = true;
    ui.onShowWindow = [&](const std::string&) { runningWhenShown = ReportJobRunning(); };
    PrintMainReport(s);
    EXPECT_EQ(chooserShown, 0);
    EXPECT_EQ(ui.windowsShown, std::vector<std::string>{"Print_SS"});
    EXPECT_FALSE(runningWhenShown);
    EXPECT_EQ(calls, std::vector<std::string>{"summary"});
    ASSERT_EQ(doc.Pages().size(), 1u);
    EXPECT_TRUE(doc.Preview());

    // During an export's rebuild the set-up window's driver neither unloads nor shows it.
    ui.windowsShown.clear();
    ui.windowsUnloaded.clear();
    s.ExportInProgress = true;
    s.IncludeRiskReport = true;
    PrintReport(s);
    EXPECT_TRUE(ui.windowsShown.empty());
    EXPECT_TRUE(ui.windowsUnloaded.empty());
}

TEST_F(DriverTest, ASecondJobWhileOneRunsDoesNothing) {
    // Replaces the recorder set up by the fixture. The nested call is made while the outer job is
    // marked as running and must return at once; otherwise it would call this builder again, and
    // so on without end.
    reportSections().summary = [this](ReportDocument&, AnalysisState& state) {
        calls.push_back("summary");
        PrintMainReport(state); // a second request arriving mid-job
    };
    s.PrintPreviewMode = true;
    PrintMainReport(s);
    EXPECT_EQ(calls, std::vector<std::string>{"summary"});
    // The refused request must not open a second preview window either.
    EXPECT_EQ(ui.windowsShown.size(), 1u);
}

TEST_F(DriverTest, BuilderErrorShowsOnceAndTheNextSectionRuns) {
    reportSections().summary = [](ReportDocument&, AnalysisState&) {
        throw std::runtime_error("Overflow");
    };
    s.IncludeErrorPlot = true;
    PrintMainReport(s);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Overflow");
    ASSERT_EQ(printed.size(), 1u);
    // The failed summary leaves no text, but the page break before the error plot is still made:
    // the break depends on the section's place in the job, not on whether the one before it
    // succeeded.
    EXPECT_EQ(printed[0], (std::vector<std::string>{"page", "error\n"}));
}

TEST_F(DriverTest, MainWindowCommandValidatesFirst) {
    // A new analysis has no SU data: validation shows its message and no job starts.
    s.PrintPreviewMode = true;
    PrintFromMainWindow(s, true);
    // The same flag that marks a cancelled chooser, here raised by the validation, so a caller
    // sees one signal for a job that did not take place.
    EXPECT_TRUE(s.OperationFailed);
    EXPECT_FALSE(ui.messages.empty());
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(ui.windowsShown.empty());
}

} // namespace
} // namespace vx
