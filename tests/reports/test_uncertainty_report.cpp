// The uncertainty analysis report as recorded on the report document: masks, the bias rows,
// the process table, the totals, the post-test bias analysis and the correlations, with the
// main window's texts scripted.
#include "engine/AnalysisState.h"
#include "engine/ValidateAndPrepare.h"
#include "files/core/AnalysisFile.h"
#include "files/core/NewAnalysis.h"
#include "frame/plain/NumberText.h"
#include "reports/core/PrintDialogRules.h"
#include "reports/core/PrintSubs.h"
#include "uncertainty/core/SaveErrorTable.h"
#include "uncertainty/plain/WorksheetLoad.h"

#include "LocalNumber.h"
#include "RecordingUi.h"
#include "ReportRecording.h"
#include "TempEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace vx {
namespace {

using test::Local;
using test::RecordingUi;
using Row = std::vector<std::string>;

constexpr const char* kBiasTable = "<3240|^1440|^1440|^1440|^1440|^770;";
constexpr const char* kProcessTable = "<2520|^1440|^1440|^1440|^1800|^1440;";
constexpr const char* kCorrelationTable = "<2520|<2520|^3240;";

struct UncertaintyReport {
    UncertaintyReport() : doc(std::make_shared<FixedTextMeasurer>()) {
        doc.SetMargins(1260, 1080, 1080, 770);
        reportPorts().now = [] { return DateTimeFields{2026, 3, 5, 9, 30, 0}; };
        reportPorts().dateNames = [] { return EnglishDateNames(); };
        reportPorts().yieldWithoutInput = [this] { ++yields; };
        // A valid analysis (the parameters' figures print only then): 10 V within 9.5 V and
        // 10.5 V at 95 %, measured to 1.25 mV at 99 %.
        s.SUMode = 10;
        s.SUUpperLimit = 10.5;
        s.SULowerLimit = 9.5;
        s.SUPctInTol = 95;
        s.MTENominal = 10;
        s.MTETotalErrorLimit = 0.00125;
        s.MTEFixedErrorLimit = 0.00125;
        s.MTEUpperLimit = 10.00125;
        s.MTELowerLimit = 9.99875;
        s.MTEPctInTol = 99;
        s.ToleranceTwoSided = true;
        s.SUUpperOffset = 0.5;
        s.SULowerOffset = 0.5;
        s.MTEOffsetUnits = "V";
        s.ModeUnits = "V";
        s.MTETotalFormat = "#,##0.000";
        s.IncludeMTEBias = 0;
        ui.captions["PctInTolBox"] = "95";
        ui.captions["MTEPctInTolBox"] = "99";
        ui.captions["MTEOffsetBox"] = Local("0.125");
    }
    ~UncertaintyReport() { ResetReportPorts(); }

    void print() {
        doc.StartDoc();
        PrintUncertaintyReport(doc, s);
        doc.EndDoc();
    }
    void exportReport() {
        doc.StartDoc();
        ExportUncertaintyReport(doc, s);
        doc.EndDoc();
    }
    // The operations of one kind.
    std::vector<ReportOperation> ops(ReportOp kind) const {
        std::vector<ReportOperation> all;
        for (const ReportOperation& op : doc.Operations()) {
            if (op.op == kind) {
                all.push_back(op);
            }
        }
        return all;
    }
    // The row lists of the tables of the format, one per table.
    std::vector<std::vector<Row>> tables(const std::string& format) const {
        std::vector<std::vector<Row>> all;
        for (const ReportOperation& op : ops(ReportOp::Table)) {
            if (op.text == format) {
                all.push_back(op.table->rows);
            }
        }
        return all;
    }
    // True when the vertical position is set between the text and the next text.
    bool movesDownAfter(const std::string& text) const {
        const std::vector<ReportOperation>& all = doc.Operations();
        auto at = std::find_if(all.begin(), all.end(), [&](const ReportOperation& op) {
            return op.op == ReportOp::Text && op.text == text;
        });
        for (at = at == all.end() ? at : at + 1; at != all.end() && at->op != ReportOp::Text;
             ++at) {
            if (at->op == ReportOp::CurrentY) {
                return true;
            }
        }
        return false;
    }
    // The bold setting in force when the first table of the format was added.
    bool boldAtTable(const std::string& format) const {
        bool bold = false;
        for (const ReportOperation& op : doc.Operations()) {
            if (op.op == ReportOp::FontBold) {
                bold = op.values[0] != 0;
            } else if (op.op == ReportOp::Table && op.text == format) {
                return bold;
            }
        }
        return false;
    }
    // The rows of every table of the format, in order.
    std::vector<Row> rows(const std::string& format) const {
        std::vector<Row> all;
        for (const ReportOperation& op : doc.Operations()) {
            if (op.op == ReportOp::Table && op.text == format) {
                all.insert(all.end(), op.table->rows.begin(), op.table->rows.end());
            }
        }
        return all;
    }
    // The first row of the format whose first cell is label.
    Row row(const std::string& format, const std::string& label) const {
        for (const Row& r : rows(format)) {
            if (!r.empty() && r[0] == label) {
                return r;
            }
        }
        return {};
    }
    std::vector<std::string> texts() const { return test::WrittenTexts(doc); }
    bool wrote(const std::string& text) const { return test::Wrote(doc, text); }
    // The text written right after the label.
    std::string after(const std::string& label) const {
        const std::vector<std::string> all = texts();
        const auto at = std::find(all.begin(), all.end(), label);
        return at == all.end() || at + 1 == all.end() ? std::string("(none)") : *(at + 1);
    }
    // A worksheet row: uncertainty, include flag and degrees of freedom as texts (in the
    // program's separators, as the worksheet keeps them: Local).
    void source(int row, const std::string& uncertainty, const std::string& include,
                const std::string& df) {
        s.ErrorSourceTable[row][1] = "lim" + std::to_string(row);
        s.ErrorSourceTable[row][2] = "95";
        s.ErrorSourceTable[row][3] = uncertainty;
        s.ErrorSourceTable[row][4] = include;
        s.ErrorSourceTable[row][6] = df;
    }

    RecordingUi ui;
    AnalysisState s;
    ReportDocument doc;
    int yields = 0;
};

TEST(UncertaintyReport, MasksFromTheMteFormatAndUnitsExponent) {
    struct Case {
        const char* format;
        int exponent;
        const char* trueValue;
        const char* value;
    };
    // d1 = max(4, decimals of the format), d2 = max(4, d1 - exponent), worked by hand.
    const Case cases[] = {
        {"#,##0.000", 6, "#,##0.0000", "#,##0.0000"},
        {"#,##0.00", -3, "#,##0.0000", "#,##0.0000000"},
        {"#,##0.000000", 3, "#,##0.000000", "#,##0.0000"},
        {"#,##0", 0, "#,##0.0000", "#,##0.0000"},
    };
    for (const Case& c : cases) {
        AnalysisState s;
        s.MTETotalFormat = c.format;
        s.MTEUnitsExponent = c.exponent;
        const UncertaintyMasks masks = UncertaintyReportMasks(s);
        EXPECT_EQ(masks.trueValue, c.trueValue) << c.format << " " << c.exponent;
        EXPECT_EQ(masks.value, c.value) << c.format << " " << c.exponent;
    }
}

TEST(UncertaintyReport, TitleBlockFurnitureAndFont) {
    UncertaintyReport r;
    r.ui.captions["SystemIDBox"] = " Fluke";
    r.ui.captions["SUModelNumberBox"] = "";
    r.ui.captions["SUDescriptionBox"] = "";
    r.s.ReportFontName = "   ";
    r.s.OperationFailed = true;
    r.print();
    // Printed in Arial without a report font; no font is chosen for the user by it.
    EXPECT_EQ(r.s.ReportFontName, "   ");
    EXPECT_FALSE(r.s.OperationFailed);
    EXPECT_EQ(r.doc.FontName(), "Arial");
    EXPECT_EQ(r.doc.Header(), "Measurement Decision Risk Analysis||Uncertainty Analysis Results");
    EXPECT_EQ(r.doc.Footer(), "|- %d -|");
    EXPECT_TRUE(r.wrote("Measurement Uncertainty Analysis"));
    EXPECT_TRUE(r.wrote("March 05, 2026\n"));
    EXPECT_EQ(r.after("Subject Unit:  "), "Fluke\n");
    EXPECT_EQ(r.after("MTE System:  "), "\n\n"); // empty identification: nothing on the line
    ASSERT_FALSE(r.doc.Pages().empty());
    EXPECT_EQ(r.doc.Pages()[0].header,
              "Measurement Decision Risk Analysis||Uncertainty Analysis Results");
}

TEST(UncertaintyReport, BiasRowsBySidednessAndMteBiasUncertainty) {
    struct Case {
        const char* name;
        bool twoSided, upper;
        Row su;
    };
    // 0.5 V offsets, SU bias 0.25 V, scale 1000 (mV): 500.0000 and 250.0000.
    const Case cases[] = {
        {"two-sided",
         true,
         false,
         {"Subject Parameter", Local("500.0000"), Local("500.0000"), "95", Local("250.0000"),
          "mV"}},
        {"upper",
         false,
         true,
         {"Subject Parameter", "", Local("500.0000"), "95", Local("250.0000"), "mV"}},
        {"lower",
         false,
         false,
         {"Subject Parameter", Local("500.0000"), "", "95", Local("250.0000"), "mV"}},
    };
    for (const Case& c : cases) {
        UncertaintyReport r;
        r.s.ToleranceTwoSided = c.twoSided;
        r.s.ToleranceSingleUpper = c.upper;
        r.s.ToleranceSingleLower = !c.twoSided && !c.upper;
        r.s.SUBiasStdDev = 0.25;
        r.s.MTEOffsetScale = 1000;
        r.s.MTEOffsetUnits = "mV";
        r.s.SUUpperOffset = 0.5;
        r.s.SULowerOffset = -0.5; // magnitudes print without a sign
        r.s.IncludeProcessUncertainty = 1;
        r.s.MTEStandardUncertainty = 0;               // the MTE part is 0
        r.ui.captions["MTEOffsetBox"] = Local("1.3"); // the main window's text does not print
        r.print();
        // The columns name what they hold: the offsets of the tolerance (and the MTE's +-limit)
        // from the nominal are tolerances, not limits.
        EXPECT_EQ(r.row(kBiasTable, "Parameter"), (Row{"Parameter", "Tolerance", "Tolerance",
                                                       "Tolerance", "Uncertainty", "Units"}));
        EXPECT_EQ(r.row(kBiasTable, ""), (Row{"", "Lower", "Upper", "% In-", "Bias", " "}));
        EXPECT_EQ(r.row(kBiasTable, "Subject Parameter"), c.su) << c.name;
        // The MTE limit, 0.00125 V in mV, twice.
        EXPECT_EQ(r.row(kBiasTable, "Measuring Parameter"),
                  (Row{"Measuring Parameter", Local("1.2500"), Local("1.2500"), "99",
                       Local("0.0000"), "mV"}))
            << c.name;
        EXPECT_TRUE(r.ui.messages.empty()) << c.name;
    }
}

// The MTE bias uncertainty is the MTE's own standard uncertainty as the worksheet's "MTE Bias"
// row shows it (four decimals, more for four significant digits), whatever the test uncertainty
// and the process uncertainty hold: nothing is taken back out of a combined test uncertainty,
// which may be older than the process uncertainty (0.2 beside 0.3 gave "Invalid procedure call
// or argument" and an empty cell; 0.2467164 was printed where the row shows 0.2500).
TEST(UncertaintyReport, MteBiasUncertaintyIsTheMtesOwnFigure) {
    struct Case {
        const char* name;
        double mteU;    // MTEStandardUncertainty, mode units
        double scale;   // MTEOffsetScale
        int include;    // IncludeProcessUncertainty
        double test;    // TestUncertainty, stale
        double process; // ProcessUncertainty
        const char* shown;
    };
    const Case cases[] = {
        // 0.25 / InvNorm(0.975) = 0.25 / 1.959963985 = 0.1275534 (closed form).
        {"process excluded", 0.25 / 1.959963984540054, 1, 0, 0.5, 0.3, "0.1276"},
        {"stale smaller test uncertainty", 0.25 / 1.959963984540054, 1, 1, 0.2, 0.3, "0.1276"},
        {"stale larger test uncertainty", 0.25, 1, 1, 0.3, 0.0, "0.2500"},
        // U 0.06 mV at 95 % with 30 degrees of freedom: u = 0.06 / t(30, 95 %) = 0.06 /
        // 2.042272456 = 0.029379 mV (closed form), not rounded to 0.0294.
        {"small, in mV", 0.00006 / 2.042272456, 1000, 1, 0.0001, 0.00002, "0.02938"},
    };
    for (const Case& c : cases) {
        for (const bool exported : {false, true}) {
            UncertaintyReport r;
            r.s.MTEStandardUncertainty = c.mteU;
            r.s.MTEOffsetScale = c.scale;
            r.s.IncludeProcessUncertainty = c.include;
            r.s.TestUncertainty = c.test;
            r.s.ProcessUncertainty = c.process;
            exported ? r.exportReport() : r.print();
            EXPECT_EQ(r.row(kBiasTable, "Measuring Parameter")[4], Local(c.shown)) << c.name;
            EXPECT_TRUE(r.ui.messages.empty()) << c.name;
        }
    }
}

// The MTE limit is the analysis's figure in MTE units, never the main window's rounded text, and
// shows at least four significant digits; printed and exported alike.
TEST(UncertaintyReport, MteLimitIsTheAnalysisFigure) {
    struct Case {
        const char* name;
        double limit; // MTETotalErrorLimit, mode units
        double scale;
        const char* box; // what the main window's box shows
        const char* printed;
    };
    const Case cases[] = {
        // U = k u for u 6 at 95 %: k = InvNorm(0.975) = 1.959963984540054, U = 11.759783907...
        {"U from u", 6 * 1.959963984540054, 1, "11.76", "11.7598"},
        // 0.12 + 0.01 % of 150 = 0.135.
        {"fixed and % of reading", 0.12 + 0.0001 * 150, 1, "0.14", "0.1350"},
        // 1.23 uV in V: four decimals would show 0.0000; shown with its significant digits.
        {"small", 1.23e-6, 1, "0.0000", nullptr},
        // 0.00125 V in mV.
        {"scaled", 0.00125, 1000, "1.3", "1.2500"},
    };
    for (const Case& c : cases) {
        for (const bool exported : {false, true}) {
            UncertaintyReport r;
            r.s.MTETotalErrorLimit = c.limit;
            r.s.MTEFixedErrorLimit = c.limit;
            r.s.MTEUpperLimit = 10 + c.limit;
            r.s.MTELowerLimit = 10 - c.limit;
            r.s.MTEOffsetScale = c.scale;
            r.ui.captions["MTEOffsetBox"] = Local(c.box);
            exported ? r.exportReport() : r.print();
            const Row row = r.row(kBiasTable, "Measuring Parameter");
            ASSERT_EQ(row.size(), 6u) << c.name;
            EXPECT_EQ(row[2], row[1]) << c.name;
            if (c.printed) {
                EXPECT_EQ(row[1], Local(c.printed)) << c.name;
            }
            // The figure to half a unit of its last decimal, with four significant digits.
            const int decimals = CountDecimals(row[1]);
            EXPECT_NEAR(ParseNumber(row[1]), c.limit * c.scale, 0.5 * std::pow(10.0, -decimals))
                << c.name;
            const std::string digits = row[1].substr(row[1].find_first_of("123456789"));
            const bool separator = digits.find(LocaleSeparators().decimal) != std::string::npos;
            EXPECT_GE(digits.size() - separator, 4u) << row[1];
        }
    }
}

// A figure the analysis derived shows at least four significant digits where the value mask
// (here four decimals) would show fewer; a typed limit keeps the mask.
TEST(UncertaintyReport, DerivedFiguresShowFourSignificantDigits) {
    UncertaintyReport r;
    r.s.SUUpperOffset = 0.0004;
    r.s.SULowerOffset = 0.0004;
    r.s.SUUpperLimit = 10.0004;
    r.s.SULowerLimit = 9.9996;
    r.s.SUBiasStdDev = 0.00020408;
    r.s.ProcessUncertainty = 0.0000123456;
    r.s.BiasAnalysisDone = true;
    r.s.EstimatedDeviation = 0.00123456;
    r.print();
    // The figure to half a unit of its last decimal, with four significant digits or more.
    const auto expectDerived = [](std::string text, double figure) {
        text = TrimBlanks(text.substr(0, text.find(" V")));
        const int decimals = CountDecimals(text);
        EXPECT_NEAR(ParseNumber(text), figure, 0.5 * std::pow(10.0, -decimals)) << text;
        const std::string digits = text.substr(text.find_first_of("123456789"));
        EXPECT_GE(digits.size(), 4u) << text;
    };
    const Row su = r.row(kBiasTable, "Subject Parameter");
    ASSERT_EQ(su.size(), 6u);
    EXPECT_EQ(su[1], Local("0.0004")); // typed: the value mask
    expectDerived(su[4], 0.00020408);
    expectDerived(r.after("Total Process Uncertainty:"), 0.0000123456);
    expectDerived(r.row("<5040|<2880;", "Estimated Measurand Deviation:")[1], 0.00123456);
}

// A parameter whose data COMPUTE RISKS would refuse prints none of its figures: 150 with the
// tolerances 1 and -1 stored as limits (the upper limit below the mode) leaves the subject
// parameter's limits and its bias uncertainty (a 62-digit figure from an earlier derivation)
// empty; an MTE without a limit leaves the measuring parameter's limit and uncertainty empty,
// and the total with the MTE bias term and its degrees of freedom. The rest prints.
TEST(UncertaintyReport, FiguresComputeRisksWouldRefuseAreNotPrinted) {
    UncertaintyReport su;
    su.s.SUMode = 150;
    su.s.SUUpperLimit = 1;
    su.s.SULowerLimit = -1;
    su.s.SUUpperOffset = 149;
    su.s.SULowerOffset = 151;
    su.s.SUBiasStdDev = 2.227e61;
    su.s.MTENominal = 150;
    su.s.MTEUpperLimit = 150.00125;
    su.s.MTELowerLimit = 149.99875;
    const AnalysisState before = su.s;
    su.print();
    EXPECT_EQ(su.row(kBiasTable, "Subject Parameter"),
              (Row{"Subject Parameter", "", "", "95", "", "V"}));
    EXPECT_EQ(su.row(kBiasTable, "Measuring Parameter")[1], Local("0.001250"));
    EXPECT_TRUE(su.ui.messages.empty());
    EXPECT_EQ(su.s.SUBiasStdDev, 2.227e61) << "the analysis is left as it was";
    EXPECT_EQ(su.s.InputsChanged, before.InputsChanged);
    EXPECT_EQ(su.s.AnalysisScope, before.AnalysisScope);

    UncertaintyReport mte;
    mte.s.MTETotalErrorLimit = 0;
    mte.s.MTEFixedErrorLimit = 0;
    mte.s.MTEStandardUncertainty = 0.4;
    mte.s.IncludeMTEBias = -1;
    mte.s.ProcessUncertainty = 0.3;
    mte.s.SUBiasStdDev = 0.25;
    mte.print();
    EXPECT_EQ(mte.row(kBiasTable, "Measuring Parameter"),
              (Row{"Measuring Parameter", "", "", "99", "", "V"}));
    EXPECT_EQ(mte.row(kBiasTable, "Subject Parameter")[4], Local("0.2500"));
    EXPECT_EQ(mte.after("Total Process Uncertainty:"), "\n");
    EXPECT_EQ(mte.after("Degrees of Freedom:"), "\n");
    EXPECT_TRUE(mte.ui.messages.empty());
}

// A figure is never broken across lines: a column takes the width of its longest figure (the
// others give room), its heading keeps the column's grid, and the export's table the same.
TEST(UncertaintyReport, AFigureWiderThanItsColumnStaysWhole) {
    // With the fixed measurer a 10-point character is 100 twips: "0.00000442056286" needs 1600
    // twips and 120 of padding, the column has 1440.
    for (const bool exported : {false, true}) {
        UncertaintyReport r;
        r.source(1, Local("0.00000442056286"), "1", "9");
        exported ? r.exportReport() : r.print();
        const ReportOperation* heading = nullptr;
        const ReportOperation* rows = nullptr;
        for (const ReportOperation& op : r.doc.Operations()) {
            if (op.op == ReportOp::Table && !op.table->rows.empty() &&
                op.table->rows[0][0] == "Description") {
                heading = &op;
            } else if (op.op == ReportOp::Table && heading && !rows) {
                rows = &op;
            }
        }
        ASSERT_TRUE(heading && rows);
        // The uncertainty column takes 280 twips from the description's room beyond its
        // longest line ("Description" in bold, 1220 twips with its padding).
        EXPECT_EQ(rows->text, "<2240|^1720|^1440|^1440|^1800|^1440;");
        EXPECT_EQ(heading->table->columns, rows->table->columns);
        std::size_t whole = 0;
        for (const ReportPage& page : r.doc.Pages()) {
            for (const ReportItem& item : page.items) {
                whole += item.text == Local("0.00000442056286");
                EXPECT_NE(item.text, Local("0.0000044205628")) << "broken";
            }
        }
        EXPECT_EQ(whole, 1u);
    }
}

// An analysis of a comma-decimal desktop: every row whose uncertainty is a number prints whole,
// its infinitely many degrees of freedom as "-" (a text read with a point alone would make "0,5"
// beside "-" a row of zeros and print it blank).
TEST(UncertaintyReport, ProcessRowsAsStored) {
    UncertaintyReport r;
    r.s.DecimalSeparator = ',';
    r.s.ThousandSeparator = '.';
    r.source(7, "0,3", "1", "\u221E");     // SU Random, infinite degrees of freedom
    r.source(1, "0,5", "1", "\u221E");     // MTE Random: 0.5, and "-"
    r.source(3, "0", "1", "10");           // Data Acquisition: zero uncertainty, left out
    r.source(4, "0,1", "0", "12");         // Stress Response: not included
    r.source(2, " 0,02", "-1", "1.234,5"); // MTE Resolution: printed as stored
    r.print();
    const std::vector<Row> rows = r.rows(kProcessTable);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], (Row{"Description", "Uncertainty", "Confidence", "Error Limits",
                            "Deg Freedom", "Units"}));
    // Report order: MTE Bias, MTE Random, SU Random, MTE Resolution, ...
    EXPECT_EQ(rows[1], (Row{"MTE Random", "0,5", "95", "lim1", "-", "V"}));
    EXPECT_EQ(rows[2], (Row{"SU Random", "0,3", "95", "lim7", "-", "V"}));
    EXPECT_EQ(rows[3], (Row{"MTE Resolution", " 0,02", "95", "lim2", "1.234,5", "V"}));
    EXPECT_EQ(r.yields, 3);                          // one yield before each included row
    EXPECT_EQ(r.s.ReportErrorSourceTable[5][4], ""); // the zero source no longer included

    UncertaintyReport none;
    none.print();
    EXPECT_EQ(none.rows(kProcessTable).size(), 1u); // the heading row alone
    EXPECT_TRUE(none.wrote("Total Process Uncertainty:"));
}

TEST(UncertaintyReport, TotalsAndDegreesOfFreedom) {
    // SU Random 0.3 and MTE Random 0.4 with rho 0.5: u^2 = 0.09 + 0.16 + 2(0.5)(0.3)(0.4) =
    // 0.37; with the MTE standard uncertainty 1.2 added, 0.37 + 1.44 = 1.81.
    const double without = std::sqrt(0.09 + 0.16 + 2 * 0.5 * 0.3 * 0.4);
    const double with = std::sqrt(without * without + 1.2 * 1.2);
    auto prepare = [](UncertaintyReport& r) {
        r.source(7, Local("0.3"), "1", "\u221E");
        r.source(1, Local("0.4"), "1", "\u221E");
        r.s.CorrelationMatrix[3][4] = 0.5;
        r.s.MTEStandardUncertainty = 1.2;
        r.s.MTEOffsetScale = 1;
        r.s.MTEUnitsExponent = 0;
    };
    UncertaintyReport off;
    prepare(off);
    off.s.ProcessUncertainty = without;
    off.s.ProcessEffectiveDf = 0;
    off.print();
    EXPECT_EQ(off.after("Total Process Uncertainty:"), Local("0.6083 V\n"));
    EXPECT_EQ(FormatNumber(without, "0.0000"), Local("0.6083"));
    EXPECT_EQ(off.after("Degrees of Freedom:"), "Infinite\n");

    UncertaintyReport on;
    prepare(on);
    on.s.IncludeMTEBias = -1;
    on.s.MTEDegreesOfFreedom = 0;
    on.print();
    EXPECT_EQ(on.after("Total Process Uncertainty:"), Local("1.3454 V\n"));
    EXPECT_EQ(FormatNumber(with, "0.0000"), Local("1.3454"));
    EXPECT_EQ(on.s.ProcessUncertainty, 0); // combined on a copy: the analysis stays as it was
    EXPECT_EQ(on.after("Degrees of Freedom:"), "Infinite\n");

    UncertaintyReport finite;
    finite.s.ProcessEffectiveDf = 1234.4;
    finite.print();
    EXPECT_EQ(finite.after("Degrees of Freedom:"), Local("1,234\n"));

    // Correlations that make the variance negative: the step's error, shown once.
    UncertaintyReport negative;
    prepare(negative);
    negative.s.CorrelationMatrix[3][4] = -1;
    negative.s.CorrelationMatrix[2][3] = -1;
    negative.s.CorrelationMatrix[2][4] = -1;
    negative.s.IncludeMTEBias = -1;
    negative.print();
    ASSERT_EQ(negative.ui.messages.size(), 1u);
    EXPECT_EQ(negative.ui.messages[0].text, "Invalid procedure call or argument");
    EXPECT_FALSE(negative.s.OperationFailed);
    EXPECT_FALSE(negative.wrote("Total Process Uncertainty:"));
    EXPECT_TRUE(negative.wrote("Post-Test Parameter Bias Analysis\n"));
}

TEST(UncertaintyReport, PostTestBiasAnalysis) {
    UncertaintyReport done;
    done.s.BiasAnalysisDone = true;
    done.s.SUMode = 10;
    done.s.EstimatedDeviation = 0.00123456;
    done.s.MTEOffsetScale = 1000;
    done.s.MTEOffsetUnits = "mV";
    done.s.MTEUnitsExponent = 3; // d1 = 4, d2 = max(4, 1) = 4
    done.s.BiasInput3 = {0, -0.0005, 0.002};
    done.s.EstimatedBiasA = 0.0011;
    done.s.EstimatedBiasB = 0.0004;
    done.s.BiasInput2 = {0, 0.98765, 0.5};
    done.print();
    EXPECT_TRUE(done.wrote("Pre-Test Bias Uncertainty Estimates"));
    const std::vector<Row> rows = done.rows("<5040|<2880;");
    const std::vector<Row> expected = {
        {"Estimated True Value:", Local("10.0012 V")},
        {"Estimated Measurand Deviation:", Local("1.2346 mV")},
        {"Estimated Subject Parameter Bias:", Local("2.0000 mV")},
        {"Subject Parameter Bias Uncertainty:", Local("1.1000 mV")},
        {"Subject Parameter In-Tolerance Probability:", Local("50.00 %")},
        {"Estimated Measuring Parameter Bias:", Local("-0.5000 mV")},
        {"Measuring Parameter Bias Uncertainty:", Local("0.4000 mV")},
        {"Measuring Parameter In-Tolerance Probability:", Local("98.77 %")},
    };
    EXPECT_EQ(rows, expected);
    EXPECT_FALSE(done.wrote("Measurement Data Not Available\n"));

    UncertaintyReport notDone;
    notDone.print();
    EXPECT_TRUE(notDone.wrote("Bias Uncertainties"));
    EXPECT_TRUE(notDone.wrote("Post-Test Parameter Bias Analysis\n"));
    EXPECT_TRUE(notDone.wrote("Measurement Data Not Available\n"));
    EXPECT_TRUE(notDone.rows("<5040|<2880;").empty());
}

TEST(UncertaintyReport, NonZeroCorrelationsFromTheMteBiasOn) {
    UncertaintyReport r;
    for (int i = 1; i <= 10; ++i) {
        r.s.CorrelationVariableNames[i] = "v" + std::to_string(i);
    }
    r.s.CorrelationMatrix[1][2] = 0.9; // the SU bias is neither tested nor listed
    r.s.CorrelationMatrix[3][4] = 0.25;
    r.s.CorrelationMatrix[2][10] = 0.0004;
    r.s.CorrelationMatrix[9][10] = -1;
    r.print();
    EXPECT_TRUE(r.wrote("Correlations"));
    const std::vector<Row> rows = r.rows(kCorrelationTable);
    // Variables 7 to 10 carry the error sources' current names once the report has rebuilt its
    // table; 0.0004 needs four multiplications by ten to reach 1, so 3 + 4 decimals.
    const std::vector<Row> expected = {
        {"Variable 1", "Variable 2", "Correlation Coefficient"},
        {"v2", "Miscellaneous", Local("0.0004000")},
        {"v3", "v4", Local("0.250")},
        {"Ancillary", "Miscellaneous", Local("-1.000")},
    };
    EXPECT_EQ(rows, expected);

    UncertaintyReport none;
    none.s.CorrelationMatrix[1][5] = 0.5;
    none.print();
    EXPECT_FALSE(none.wrote("Correlations"));
    EXPECT_TRUE(none.rows(kCorrelationTable).empty());
}

TEST(UncertaintyReport, IsTheWorksheetDriversSection) {
    RecordingUi ui;
    AnalysisState s;
    ReportDocument doc(std::make_shared<FixedTextMeasurer>());
    reportPorts().document = [&]() -> ReportDocument& { return doc; };
    s.PrintPreviewMode = true;
    PrintUncertaintyFromWorksheet(s);
    ResetReportPorts();
    ASSERT_FALSE(doc.Pages().empty());
    EXPECT_EQ(doc.Pages()[0].header,
              "Measurement Decision Risk Analysis||Uncertainty Analysis Results");
    EXPECT_EQ(ui.windowsShown, std::vector<std::string>{"Print_SS"});
}

// ---- Every row the total counts ------------------------------------------------------------

// The analysis as File > Open leaves it, validated as the print set-up window's Preview does.
void OpenAnalysis(AnalysisState& s, const std::string& path) {
    NewAnalysis(s);
    ResetAnalysisData(s);
    s.AnalysisFileName = path;
    OpenAnalysisFile(s, path);
    s.AnalysisScope = "Both";
    s.InputsChanged = true;
    ValidateAndPrepare(s);
}

// The uncertainty worksheet opened and closed with OK, nothing changed.
void WorksheetOK(AnalysisState& s) {
    uncertainty::ProcessUncertaintyTable table(s);
    table.Loading = true;
    uncertainty::LoadTableRows(table);
    uncertainty::LoadNameBoxes(table);
    uncertainty::LoadMTEBiasRow(table, false);
    table.ComputeProcessUncertainty();
    table.Loading = false;
    uncertainty::SaveErrorTable(table.cells, s);
}

// two-sources.qvz, the program's own save of an analysis with the MTE bias (0.25, its row
// ticked) and two error sources, "MTE Resolution" 0.02 and "Stress Response" 0.04, no
// correlations: whatever road led to the report, the process table lists every row the total
// counts, so that the listed uncertainties' root-sum-square is the total to the decimals shown.
TEST(UncertaintyReport, ListsEveryRowItsTotalCounts) {
    const std::string file = VELTRAX_REPORT_FIXTURES "/two-sources.qvz";
    struct Road {
        const char* name;
        void (*after)(AnalysisState&);
        std::vector<std::string> listed;
    };
    const std::vector<std::string> three = {"MTE Bias", "MTE Resolution", "Stress Response"};
    const Road roads[] = {
        {"read", [](AnalysisState&) {}, three},
        {"read, worksheet OK", WorksheetOK, three},
        {"MTE bias left out in the print set-up window",
         [](AnalysisState& s) {
             WorksheetOK(s);
             SetIncludeMTEBias(s, 0);
         },
         {"MTE Resolution", "Stress Response"}},
        {"MTE bias check ticked in the print set-up window",
         [](AnalysisState& s) {
             SetIncludeMTEBias(s, 0);
             WorksheetOK(s);
             SetIncludeMTEBias(s, 1);
         },
         three},
        {"MTE limit changed after the worksheet's OK",
         [](AnalysisState& s) {
             WorksheetOK(s);
             s.MTETotalErrorLimit = 0.9799928; // 2 x 0.49 at 95 %: u = 0.49999...
             s.MTEFixedErrorLimit = 0.9799928;
             s.InputsChanged = true;
             ValidateAndPrepare(s);
         },
         three},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        test::TempEnvironment env;
        UncertaintyReport r;
        r.s = AnalysisState{};
        OpenAnalysis(r.s, file);
        ASSERT_TRUE(r.ui.messages.empty()) << r.ui.messages.front().text;
        road.after(r.s);
        r.print();
        ASSERT_TRUE(r.ui.messages.empty()) << r.ui.messages.front().text;

        std::vector<Row> rows = r.rows(kProcessTable);
        ASSERT_FALSE(rows.empty());
        rows.erase(rows.begin()); // the heading row
        std::vector<std::string> names;
        double sum = 0;
        double uncertaintyOfSum = 0; // half a unit in the last decimal of each listed value
        for (const Row& row : rows) {
            names.push_back(row[0]);
            const double u = ParseNumber(row[1]);
            sum += u * u;
            uncertaintyOfSum += u * 0.5 * std::pow(10.0, -CountDecimals(row[1]));
        }
        EXPECT_EQ(names, road.listed);
        const std::string total = r.after("Total Process Uncertainty:");
        const double rss = std::sqrt(sum);
        ASSERT_GT(rss, 0);
        const double tolerance =
            uncertaintyOfSum / rss + 0.5 * std::pow(10.0, -CountDecimals(TrimBlanks(total)));
        EXPECT_NEAR(ParseNumber(total), rss, tolerance) << total;
    }
}

TEST(UncertaintyReport, TwoSourcesFileTotalAsTheIssueQuotes) {
    // sqrt(0.25^2 + 0.02^2 + 0.04^2) = sqrt(0.0645) = 0.25396850...; the value mask has the 7
    // decimals of the file's MTE total format.
    test::TempEnvironment env;
    UncertaintyReport r;
    r.s = AnalysisState{};
    OpenAnalysis(r.s, VELTRAX_REPORT_FIXTURES "/two-sources.qvz");
    r.s.SymbolFontName = "Symbol"; // infinite degrees of freedom shown as the sign, printed "-"
    r.print();
    EXPECT_EQ(r.after("Total Process Uncertainty:"), Local("0.2539685 \n"));
    // The "MTE Bias" row as the worksheet shows it, in the program's separators: the MTE limit
    // with the seven decimals it was typed with (the file's own text rounded it to 0.4900).
    EXPECT_EQ(r.row(kProcessTable, "MTE Bias"),
              (Row{"MTE Bias", Local("0.2500"), Local("95.0000"), Local("0.4899910"), "-", ""}));
}

// ---- The exported report -----------------------------------------------------------------

constexpr const char* kTotalsTable = "<3960|<3960;";

// An analysis that reaches every part: two error sources, a bias analysis, a correlation.
void FullAnalysis(UncertaintyReport& r) {
    r.ui.captions["SystemIDBox"] = "Acme";
    r.ui.captions["MTESystemIDBox"] = "Fluke";
    r.source(7, Local("0.3"), "1", "\u221E");
    r.source(1, Local("0.4"), "1", "12");
    r.s.ProcessUncertainty = 0.5;
    r.s.ProcessEffectiveDf = 0;
    r.s.TestUncertainty = 0.6;
    r.s.SUBiasStdDev = 0.25;
    r.s.CorrelationMatrix[3][4] = 0.5;
    r.s.BiasAnalysisDone = true;
    r.s.SUMode = 10;
    r.s.ModeUnits = "mode units"; // read by the printed true value alone
    r.s.EstimatedDeviation = 0.00123456;
    r.s.BiasInput3 = {0, -0.0005, 0.002};
    r.s.EstimatedBiasA = 0.0011;
    r.s.EstimatedBiasB = 0.0004;
    r.s.BiasInput2 = {0, 0.98765, 0.5};
}

TEST(ExportedUncertaintyReport, DiffersFromThePrintedOneOnlyAsListed) {
    UncertaintyReport printed;
    UncertaintyReport exported;
    FullAnalysis(printed);
    FullAnalysis(exported);
    printed.print();
    exported.exportReport();

    // No page furniture: the export section sets it.
    for (ReportOp op : {ReportOp::Header, ReportOp::Footer, ReportOp::HdrFontSize}) {
        EXPECT_TRUE(exported.ops(op).empty());
        EXPECT_FALSE(printed.ops(op).empty());
    }
    // Two line feeds above the system name, in its bold 12 points.
    const std::vector<std::string> texts = exported.texts();
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[0], "\n\n");
    EXPECT_EQ(texts[1], "Veltrax Risk Analysis System\n");
    EXPECT_EQ(exported.after("MTE System:  "), "Fluke\n\n\n");
    // No gaps after the bias and process headings: two vertical moves fewer (the top and the
    // gaps after the system name, the date and "Correlations" stay); no horizontal moves.
    EXPECT_EQ(exported.ops(ReportOp::CurrentY).size() + 2, printed.ops(ReportOp::CurrentY).size());
    for (const char* heading : {"Pre-Test Bias Uncertainty Estimates", "Process Uncertainties"}) {
        EXPECT_FALSE(exported.movesDownAfter(heading)) << heading;
        EXPECT_TRUE(printed.movesDownAfter(heading)) << heading;
        EXPECT_EQ(exported.after(heading), "\n") << heading;
    }
    EXPECT_TRUE(exported.ops(ReportOp::CurrentX).empty());
    EXPECT_EQ(exported.ops(ReportOp::Line).size(), 1u); // the rule under the date

    // The bias rows: the heading table, then one table of both parameter rows, not bold.
    const std::vector<std::vector<Row>> bias = exported.tables(kBiasTable);
    ASSERT_EQ(bias.size(), 2u);
    EXPECT_EQ(bias[0], printed.tables(kBiasTable)[0]);
    EXPECT_EQ(bias[1], (std::vector<Row>{printed.row(kBiasTable, "Subject Parameter"),
                                         printed.row(kBiasTable, "Measuring Parameter")}));
    EXPECT_EQ(printed.tables(kBiasTable).size(), 3u);

    // The totals: one bold table in place of the positioned texts.
    const std::vector<std::vector<Row>> totals = exported.tables(kTotalsTable);
    ASSERT_EQ(totals.size(), 1u);
    EXPECT_EQ(totals[0], (std::vector<Row>{{"Total Process Uncertainty:", Local("0.5000 V")},
                                           {"Degrees of Freedom:", "Infinite"}}));
    EXPECT_TRUE(exported.boldAtTable(kTotalsTable));
    EXPECT_FALSE(exported.wrote("Total Process Uncertainty:"));

    // The post-test table: seven rows from the estimated measurand deviation on, as printed.
    std::vector<Row> postTest = printed.rows("<5040|<2880;");
    ASSERT_EQ(postTest.size(), 8u);
    postTest.erase(postTest.begin());
    EXPECT_EQ(exported.rows("<5040|<2880;"), postTest);
    EXPECT_EQ(postTest.front()[0], "Estimated Measurand Deviation:");

    // Everything else as printed: the same process and correlation tables, the same texts
    // once the top line feeds, the third line feed and the totals' texts are taken out.
    for (const char* format : {kProcessTable, kCorrelationTable}) {
        EXPECT_EQ(exported.tables(format), printed.tables(format)) << format;
    }
    std::vector<std::string> printedTexts = printed.texts();
    for (const std::string& positioned :
         {std::string("Total Process Uncertainty:"), Local("0.5000 V\n"),
          std::string("Degrees of Freedom:"), std::string("Infinite\n")}) {
        const auto at = std::find(printedTexts.begin(), printedTexts.end(), positioned);
        ASSERT_NE(at, printedTexts.end()) << positioned;
        printedTexts.erase(at);
    }
    std::vector<std::string> exportedTexts(texts.begin() + 1, texts.end());
    std::replace(exportedTexts.begin(), exportedTexts.end(), std::string("Fluke\n\n\n"),
                 std::string("Fluke\n\n"));
    EXPECT_EQ(exportedTexts, printedTexts);
    for (const ReportOperation& op : exported.ops(ReportOp::Table)) {
        for (const Row& row : op.table->rows) {
            for (const std::string& cell : row) {
                EXPECT_EQ(cell.find("mode units"), std::string::npos) << cell;
            }
        }
    }
    EXPECT_EQ(exported.doc.FontName(), "Arial");
}

TEST(ExportedUncertaintyReport, OneValueMaskAndTheTotalsTable) {
    struct Case {
        const char* format;
        int exponent;
        double df;
        const char* exportedTotal; // the larger of 4 and decimals - exponent
        const char* printedTotal;  // the larger of 4 and (the larger of 4 and decimals) - exponent
        const char* dfCell;
    };
    // 1234.56789012 V rounded by hand.
    const Case cases[] = {
        {"#,##0.00", -3, 0, "1,234.56789 V", "1,234.5678901 V\n", "Infinite"},
        {"#,##0.000000", 3, 12345.6, "1,234.5679 V", "1,234.5679 V\n", "12,346"},
        {"#,##0.000", 6, 2.4, "1,234.5679 V", "1,234.5679 V\n", "2"},
    };
    for (const Case& c : cases) {
        UncertaintyReport exported;
        UncertaintyReport printed;
        for (UncertaintyReport* r : {&exported, &printed}) {
            r->s.MTETotalFormat = c.format;
            r->s.MTEUnitsExponent = c.exponent;
            r->s.ProcessUncertainty = 1234.56789012;
            r->s.ProcessEffectiveDf = c.df;
        }
        exported.exportReport();
        printed.print();
        EXPECT_EQ(
            exported.tables(kTotalsTable),
            (std::vector<std::vector<Row>>{{{"Total Process Uncertainty:", Local(c.exportedTotal)},
                                            {"Degrees of Freedom:", Local(c.dfCell)}}}))
            << c.format << " " << c.exponent;
        EXPECT_EQ(printed.after("Total Process Uncertainty:"), Local(c.printedTotal)) << c.format;
        // Without a bias analysis, as printed.
        EXPECT_TRUE(exported.wrote("Bias Uncertainties"));
        EXPECT_TRUE(exported.wrote("Measurement Data Not Available\n"));
        EXPECT_TRUE(exported.rows("<5040|<2880;").empty());
    }
}

} // namespace
} // namespace vx
