// An analysis saved and opened again holds the numbers it was saved with: the figures the
// uncertainty worksheet derived behind its rounded cells (an uncertainty found from typed limits,
// limits from a typed uncertainty, a % confidence found from both, a sample's figures, degrees
// of freedom with more decimals than shown), what is derived from them (the totals and their
// degrees of freedom, the test uncertainty), the guardbands and the reliability coefficients. An
// analysis saved computed opens computed: the compute request finds nothing to compute and the
// reports print its risks. Saved again, it writes the same bytes.
#include "engine/ChangeDetection.h"
#include "engine/ErrorSourceRows.h"
#include "engine/RiskComputation.h"
#include "engine/ValidateAndPrepare.h"
#include "files/core/AnalysisFile.h"
#include "files/core/FileCommands.h"
#include "files/core/NewAnalysis.h"
#include "files/core/RecordText.h"
#include "reports/core/RisksOnShow.h"
#include "uncertainty/core/SaveErrorTable.h"
#include "uncertainty/plain/MeasurementSample.h"
#include "uncertainty/plain/ProcessUncertainty.h"
#include "uncertainty/plain/WorksheetLoad.h"
#include "worksheets/plain/GuardbandModel.h"

#include "CommaLocale.h"
#include "ComputedAnalysis.h"
#include "FileBytes.h"
#include "LocalNumber.h"
#include "RecordingUi.h"
#include "TempEnvironment.h"

#include <QByteArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace vx {
namespace {

using uncertainty::Column;

// Independent figures (python 3: the Student t quantile by bisection of Simpson's rule over the
// t density, 200000 panels; the normal one by bisection of erf; numpy.std with ddof=1):
//   t(9 df, 88.8 %) = 1.761484454141242   0.3579 / t = 0.203180901857282 (Simpson: 1e-11)
//   z(95 %) = 1.9599639845400536          0.123456 / z = 0.0629889125380901, 0.1 z =
//   0.1959963984540054 ten
//   readings 10.02, 9.97, 10.05, 9.99, 10.01, 9.96, 10.04, 10.00, 9.98, 10.03:
//                                         s = 0.030276503540974564
constexpr double kUFromLimits889 = 0.203180901857282;
constexpr double kUFromLimits95 = 0.0629889125380901;
constexpr double kLimitsFromU95 = 0.1959963984540054;
constexpr double kSampleSd = 0.030276503540974564;
constexpr const char* kReadings = "10.02 9.97 10.05 9.99 10.01 9.96 10.04 10.00 9.98 10.03";

// A row of the uncertainty worksheet as the user fills it: the cells typed, in order.
struct Typing {
    Column column;
    const char* text;
};
struct RowEntry {
    int row;
    std::vector<Typing> typed;
};

// One cell typed and left, and the conversion the worksheet runs then (rows other than the
// random ones): limits give the uncertainty (the confidence when there is none), a confidence
// gives the uncertainty from the limits (else the limits from the uncertainty), an uncertainty
// gives the limits (the confidence when there is none), degrees of freedom show with two
// decimals and give the figure derived from the one typed last.
void Type(uncertainty::ProcessUncertaintyTable& table, int row, Column column, std::string text) {
    AnalysisState& s = table.state();
    std::replace(text.begin(), text.end(), '.', s.DecimalSeparator);
    table.cells.text(column, row) = text;
    const double limits = table.Value(Column::Limits, row);
    const double confidence = table.Value(Column::Confidence, row);
    switch (column) {
    case Column::Limits:
        s.RowUncertaintyEntered[row] = false;
        confidence > 0 ? table.ComputeRowUncertainty(row) : table.ComputeRowConfidence(row);
        break;
    case Column::Confidence:
        limits > 0 ? table.ComputeRowUncertainty(row) : table.ComputeRowLimits(row);
        break;
    case Column::Uncertainty:
        s.RowUncertaintyEntered[row] = true;
        table.cells.ConfidenceBox[row].empty() ? table.ComputeRowConfidence(row)
                                               : table.ComputeRowLimits(row);
        break;
    case Column::DegreesFreedom:
        table.ShowRowDf(row);
        if (confidence > 0) {
            s.RowUncertaintyEntered[row] ? table.ComputeRowLimits(row)
                                         : table.ComputeRowUncertainty(row);
        }
        table.ComputeEffectiveDf();
        break;
    }
}

// The issue's row: limits 0.3579 typed at 88.8 % with 9 degrees of freedom.
const RowEntry kIssueRow{
    3, {{Column::Limits, "0.3579"}, {Column::Confidence, "88.8"}, {Column::DegreesFreedom, "9"}}};
// Limits typed at 95 %, infinitely many degrees of freedom.
const RowEntry kLimits95{4, {{Column::Limits, "0.123456"}, {Column::Confidence, "95"}}};
// An uncertainty typed at 95 %: the limits follow.
const RowEntry kTypedU{2, {{Column::Uncertainty, "0.1"}, {Column::Confidence, "95"}}};
// An uncertainty and 20 degrees of freedom, then limits: the % confidence follows.
const RowEntry kConfidenceFound{
    5, {{Column::Uncertainty, "0.12"}, {Column::DegreesFreedom, "20"}, {Column::Limits, "0.3"}}};
// Degrees of freedom with more decimals than the two shown.
const RowEntry kDfDecimals{
    6, {{Column::Limits, "0.05"}, {Column::Confidence, "95"}, {Column::DegreesFreedom, "12.345"}}};

struct AnalysisCase {
    const char* name;
    std::vector<RowEntry> rows;
    bool typeA = false;      // row 1 from the ten readings (MTE sample)
    bool guardbands = false; // an upper multiplier typed, a lower k-factor typed
    bool symbolFont = false; // infinite degrees of freedom shown as the infinity sign
    bool commaLocale = false;
};

// A text typed with a point; in the comma locale with its comma.
std::string Typed(const AnalysisState& s, const char* text) {
    std::string t = text;
    std::replace(t.begin(), t.end(), '.', s.DecimalSeparator);
    return t;
}

// The numbers the analysis holds, by name: every number cell of the table (the value behind
// its text), the totals and statistics derived from them, the sample's figures, the guardbands
// and the copies of the last computation's inputs that are derived.
std::map<std::string, double> HeldNumbers(const AnalysisState& s) {
    std::map<std::string, double> held;
    for (int r = 1; r <= 8; ++r) {
        for (const int c : {1, 2, 3, 6}) {
            held["row " + std::to_string(r) + " column " + std::to_string(c)] =
                ErrorSourceCell(s, r, c);
        }
    }
    const std::pair<const char*, double> named[] = {
        {"ProcessUncertainty", s.ProcessUncertainty},
        {"ProcessEffectiveDf", s.ProcessEffectiveDf},
        {"TotalEffectiveDf", s.TotalEffectiveDf},
        {"TestUncertainty", s.TestUncertainty},
        {"MTEStandardUncertainty", s.MTEStandardUncertainty},
        {"SUBiasStdDev", s.SUBiasStdDev},
        {"SampleMean", s.SampleMean[1]},
        {"SampleStdDev", s.SampleStdDev[1]},
        {"SampleCoverageFactor", s.SampleCoverageFactor[1]},
        {"SampleLimits", s.SampleLimits[1]},
        {"UpperGuardbandMultiplier", s.UpperGuardbandMultiplier},
        {"LowerGuardbandMultiplier", s.LowerGuardbandMultiplier},
        {"UpperKFactor", s.UpperKFactor},
        {"LowerKFactor", s.LowerKFactor},
        {"LastTestUncertainty", s.LastTestUncertainty},
        {"LastMTEStandardUncertainty", s.LastMTEStandardUncertainty},
        {"LastUpperGuardband", s.LastUpperGuardband},
        {"LastLowerGuardband", s.LastLowerGuardband},
    };
    for (const auto& [name, value] : named) {
        held[name] = value;
    }
    return held;
}

class HeldFiguresFileTest : public ::testing::TestWithParam<AnalysisCase> {
protected:
    std::string path(const char* name) const { return (dir.path() + "/" + name).toStdString(); }

    // The analysis: SU 10 V +-1 V at 95 %, MTE +-0.25 V at 95 %, the rows entered into the
    // worksheet's table and run through its conversions, the table saved into the analysis as
    // OK saves it, the process uncertainty included; then the risks computed.
    AnalysisState build(const AnalysisCase& c) {
        AnalysisState s;
        s.DecimalSeparator = state().DecimalSeparator;
        s.ThousandSeparator = state().ThousandSeparator;
        s.SymbolFontName = c.symbolFont ? "Symbol" : "";
        NewAnalysis(s);
        s.ModeUnits = "V";
        s.SUMode = 10;
        s.SUUpperLimit = 11;
        s.SULowerLimit = 9;
        s.SUUpperOffset = s.SULowerOffset = 1;
        s.SUPctInTol = 95;
        s.MTENominal = 10;
        s.MTETotalErrorLimit = s.MTEUpperLimit = 0.25;
        s.MTELowerLimit = -0.25;
        s.MTEPctInTol = 95;
        s.RelCoefficients[0] = {0, 1.0 / 3.0, 0.0004567891234567891, 2.0 / 7.0};
        s.RelCoefficients[1] = {0, 12345.678901234567, 0, 1e-7 / 3.0};

        uncertainty::ProcessUncertaintyTable table(s);
        uncertainty::WorksheetCells& cells = table.cells;
        if (c.typeA) {
            std::vector<std::string> readings;
            std::istringstream in(kReadings);
            for (std::string r; in >> r;) {
                readings.push_back(Typed(s, r.c_str()));
            }
            s.SampleConfidence[1] = 0.95;
            const auto computed = uncertainty::ComputeStatisticsFromTexts(
                s, 1, readings, uncertainty::MeasuredValues, false);
            const auto texts =
                uncertainty::CommitSample(s, 1, uncertainty::MeasuredValues, computed.maxDecimals);
            uncertainty::LoadTableRows(table);
            cells.txt_DegreesFreedom[1] = texts.txt_DegreesFreedom;
            cells.IncludeBox[1] = 1;
        }
        for (const RowEntry& e : c.rows) {
            cells.IncludeBox[e.row] = 1;
            for (const Typing& t : e.typed) {
                Type(table, e.row, t.column, t.text);
            }
        }
        // Opened again, the worksheet shows every row's degrees of freedom (infinitely many
        // where none were typed).
        for (int row = 1; row <= 8; ++row) {
            table.ShowRowDf(row);
        }
        cells.OptUncertainty = 1;
        EXPECT_TRUE(table.ComputeProcessUncertainty());
        uncertainty::SaveErrorTable(cells, s);

        test::ComputeAndRecord(s, c.guardbands);
        return s;
    }

    // Opens the file as File > Open does, over another analysis.
    AnalysisState open(const std::string& file) { return test::OpenedAnalysis(file); }

    test::TempEnvironment env;
    test::RecordingUi ui;
    QTemporaryDir dir;
};

TEST_P(HeldFiguresFileTest, OpensWithTheNumbersItWasSavedWithAndComputed) {
    const AnalysisCase& c = GetParam();
    std::optional<test::CommaLocale> comma;
    if (c.commaLocale) {
        comma.emplace();
        ASSERT_TRUE(comma->ok());
    }
    AnalysisState saved = build(c);
    const std::string file = path("held.qvz");
    SaveAnalysisFile(saved, file);
    ASSERT_FALSE(saved.OperationFailed);
    const QByteArray bytes = test::fileBytes(QString::fromStdString(file));
    AnalysisState opened = open(file);

    // Every held number is the one saved, to the last bit, and every cell shows what it showed.
    const auto before = HeldNumbers(saved);
    const auto after = HeldNumbers(opened);
    for (const auto& [name, value] : before) {
        EXPECT_EQ(after.at(name), value) << name;
    }
    for (int r = 1; r <= 8; ++r) {
        EXPECT_EQ(opened.ErrorSourceTable[r], saved.ErrorSourceTable[r]) << "row " << r;
        EXPECT_EQ(opened.RowUncertaintyEntered[r], saved.RowUncertaintyEntered[r]) << "row " << r;
    }
    // The risks and the reliability coefficients, stored numbers, to the file's 15 digits.
    EXPECT_EQ(FormatRecordNumber(opened.FalseAcceptRisk),
              FormatRecordNumber(saved.FalseAcceptRisk));
    EXPECT_EQ(FormatRecordNumber(opened.FalseRejectRisk),
              FormatRecordNumber(saved.FalseRejectRisk));
    for (int p = 0; p <= 1; ++p) {
        for (int k = 1; k <= 3; ++k) {
            EXPECT_EQ(FormatRecordNumber(opened.RelCoefficients[p][k]),
                      FormatRecordNumber(saved.RelCoefficients[p][k]));
        }
    }

    // Computed: COMPUTE RISKS answers "Compute not required." and Print prints the risks.
    CheckInputsChanged(opened);
    CheckSavedIntegers(opened);
    EXPECT_TRUE(opened.RisksUpToDate && opened.RisksUpToDate2 && opened.BaselineUpToDate);
    EXPECT_FALSE(opened.RiskOptionChanged);
    EXPECT_FALSE(ReportRisksStale(opened));
    EXPECT_TRUE(ui.messages.empty());

    // Saved again, the same bytes.
    SaveAnalysisFile(opened, path("again.qvz"));
    EXPECT_EQ(test::fileBytes(QString::fromStdString(path("again.qvz"))).toStdString(),
              bytes.toStdString());
}

INSTANTIATE_TEST_SUITE_P(
    Analyses, HeldFiguresFileTest,
    ::testing::Values(AnalysisCase{"TypedLimitsAndFiniteDf", {kIssueRow}},
                      AnalysisCase{"TypedUncertaintyAndInfiniteDf",
                                   {kLimits95, kTypedU, kConfidenceFound},
                                   false,
                                   false,
                                   true},
                      AnalysisCase{
                          "TypeADataInACommaLocale", {kDfDecimals}, true, false, false, true},
                      AnalysisCase{"Guardbands", {kIssueRow}, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The figures the issue names, against independent values: an uncertainty found from typed
// limits comes back whole and shows as it showed; a typed uncertainty stays as typed, with the
// limits found from it; a sample's standard deviation is the sample's.
TEST_F(HeldFiguresFileTest, DerivedFiguresComeBackWhole) {
    const struct {
        AnalysisCase analysis;
        int row;
        Column column;
        double expected;
        double tolerance;
        const char* shown;
    } cases[] = {
        {{"", {kIssueRow}}, 3, Column::Uncertainty, kUFromLimits889, 1e-11, "0.2032"},
        {{"", {kLimits95}}, 4, Column::Uncertainty, kUFromLimits95, 1e-15, "0.062989"},
        {{"", {kTypedU}}, 2, Column::Limits, kLimitsFromU95, 1e-15, "0.1960"},
        {{"", {kTypedU}}, 2, Column::Uncertainty, 0.1, 0, "0.1"},
        {{"", {}, true}, 1, Column::Uncertainty, kSampleSd, 1e-15, "0.03028"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        AnalysisState saved = build(c.analysis);
        SaveAnalysisFile(saved, path("issue.qvz"));
        const AnalysisState opened = open(path("issue.qvz"));
        const auto column = static_cast<int>(uncertainty::TableColumn(c.column));
        EXPECT_NEAR(ErrorSourceCell(opened, c.row, column), c.expected, c.tolerance);
        EXPECT_EQ(opened.ErrorSourceTable[c.row][column], test::Local(c.shown));
    }
}

// A guardband edit of the analysis on the screen, not computed, is no change of the analysis
// opened after it: saved computed with guardbands included, it opens computed.
TEST_F(HeldFiguresFileTest, AGuardbandEditBeforeTheOpenIsNoChangeOfTheOpenedAnalysis) {
    AnalysisState saved = build({"", {kIssueRow}, false, true});
    SaveAnalysisFile(saved, path("guardbands.qvz"));
    AnalysisState s;
    NewAnalysis(s);
    s.GuardbandsChanged = true;
    ASSERT_TRUE(OpenAnalysisByName(s, path("guardbands.qvz"), {}));
    ASSERT_TRUE(s.IncludeGuardbands);
    EXPECT_TRUE(RisksMatchEntries(s));
    EXPECT_FALSE(ReportRisksStale(s));
}

// Saved after an entry changed without computing again, the analysis does not open computed.
TEST_F(HeldFiguresFileTest, RisksOfOtherEntriesDoNotOpenComputed) {
    AnalysisState saved = build({"", {kIssueRow}});
    saved.SUPctInTol = 90;
    SaveAnalysisFile(saved, path("stale.qvz"));
    AnalysisState opened = open(path("stale.qvz"));
    EXPECT_FALSE(RisksMatchEntries(opened));
    EXPECT_TRUE(ReportRisksStale(opened));
}

// The figures' form in the file: 15 significant digits, trailing zeros written, so that a
// typed or shown text is told from them; the infinity sign stays a sign, and a text that is
// its figure exactly stays the text.
TEST(HeldFigureText, FiguresAreToldFromShownAndTypedTexts) {
    const struct {
        double value;
        const char* text;
    } figures[] = {{0.203180901857282, "0.203180901857282"},
                   {0.023019424228823, "0.0230194242288230"},
                   {12.345, "12.3450000000000"},
                   {1.5e-5, "1.50000000000000E-05"},
                   {-2e20, "-2.00000000000000E+20"}};
    for (const auto& f : figures) {
        EXPECT_EQ(HeldFigureText(f.value), f.text);
        double read = 0;
        EXPECT_TRUE(ReadHeldFigure(f.text, read)) << f.text;
        EXPECT_EQ(read, f.value) << f.text;
    }
    for (const char* typed : {"0.2032", "95.45", "1,234.56789012345", "0.203180901857282 V",
                              "1.23E-05", "9.00", "", "\xA5"}) {
        double read = 0;
        EXPECT_FALSE(ReadHeldFigure(typed, read)) << typed;
    }

    const struct {
        const char* shown;
        KeptFigure figure;
        const char* file;
    } cells[] = {{"0.2032", {"0.2032", 0.203180901857282, true}, "0.203180901857282"},
                 {"9.12", {"9.12", 9.123, true}, "9.12300000000000"},
                 {"9.00", {"9.00", 9, true}, "9.00"},
                 {"0.3579", {"0.3579", 0.3579, true}, "0.3579"},
                 {"0.2032", {"0.2030", 0.203180901857282, true}, "0.2032"},
                 {"\u221E", {"\u221E", 0, true}, "\u00A5"},
                 {"> 5000", {"> 5000", 0, true}, "> 5000"}};
    for (const auto& c : cells) {
        EXPECT_EQ(ErrorSourceCellToFile(c.shown, c.figure, kPointSeparators), c.file) << c.shown;
    }
}

} // namespace
} // namespace vx
