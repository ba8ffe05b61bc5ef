// A change of the nominal's units in the tolerance offset worksheet after sample data, a budget
// row and a tolerance were entered (V to mV, kPa to Pa, °C to °F, the tolerance and the MTE in
// the first units): the nominal and the readings keep their numbers, now in the new units (the
// readings are in the nominal's units, as the nominal is), a part or a budget row keeps its
// number in its own units, and every figure derived from them is derived again: the sample's
// "MTE Random" row shows what the data entry shows for the same readings, in the MTE units; the
// totals, the bias analysis and the data summary are those of the analysis typed afresh in the new
// units; the tolerance keeps its figure in its units.
#include "OffsetWindowTest.h"

#include "engine/ErrorSourceRows.h"
#include "frame/plain/NumberText.h"
#include "reports/core/SummaryFile.h"
#include "uncertainty/plain/MeasurementSample.h"
#include "uncertainty/plain/ProcessUncertainty.h"
#include "uncertainty/plain/WorksheetLoad.h"

#include "../units/UnitsTestSupport.h"
#include "EventQueue.h"
#include "LocalNumber.h"

#include <QByteArray>
#include <QComboBox>
#include <QLabel>

#include <cmath>
#include <string>
#include <vector>

namespace vx {
namespace {

using test::buildDatabase;
using test::Local;
using test::unitRow;

struct UnitChange {
    const char* area;
    const char* from; // the nominal's, the tolerance's and the MTE's units at first
    const char* to;   // the nominal's units chosen afterwards
    double toOverFrom;
    double nominal;
    const char* tolerance; // +/- in the first units
    const char* mteLimit;  // in the first units
    std::vector<const char*> readings;
};

const UnitChange kChanges[] = {
    {"DC Voltage",
     "V",
     "mV",
     0.001,
     10,
     "0.001",
     "0.00025",
     {"10.00012", "10.00005", "9.99990", "10.00015", "10.00001", "9.99995", "10.00010", "9.99998"}},
    {"Pressure",
     "kPa",
     "Pa",
     0.001,
     250,
     "0.5",
     "0.1",
     {"250.02", "249.98", "250.05", "249.99", "250.01"}},
    {"Temperature",
     "°C",
     "°F",
     5.0 / 9.0,
     100,
     "0.5",
     "0.1",
     {"100.02", "99.97", "100.04", "100.01"}},
};

double Number(const char* pointText) {
    return QByteArray(pointText).toDouble();
}

// The standard deviation of the readings' numbers (two passes), independent of the program.
double StdDev(const std::vector<const char*>& readings) {
    double mean = 0;
    for (const char* r : readings) {
        mean += Number(r);
    }
    mean /= double(readings.size());
    double squares = 0;
    for (const char* r : readings) {
        squares += (Number(r) - mean) * (Number(r) - mean);
    }
    return std::sqrt(squares / double(readings.size() - 1));
}

// The data summary, written at one fixed time.
std::string Summary(const AnalysisState& s) {
    return BuildSummaryText(s, {});
}

// The rows of every table the printed summary and uncertainty report hold.
std::vector<std::vector<std::string>> PrintedTables(AnalysisState s) {
    ReportDocument doc(std::make_shared<FixedTextMeasurer>());
    doc.StartDoc();
    PrintSummaryReport(doc, s);
    PrintUncertaintyReport(doc, s);
    doc.EndDoc();
    std::vector<std::vector<std::string>> rows;
    for (const ReportOperation& op : doc.Operations()) {
        if (op.op == ReportOp::Table) {
            rows.insert(rows.end(), op.table->rows.begin(), op.table->rows.end());
        }
    }
    return rows;
}

// A sample the data entry commits as the uncertainty worksheet takes it: the row's limits derived
// from its uncertainty for its % confidence and degrees of freedom ("Random").
void RandomRowAsTheWorksheetTakesIt(AnalysisState& a) {
    uncertainty::ProcessUncertaintyTable table(a);
    uncertainty::LoadTableRows(table);
    table.ComputeRowLimits(1);
    a.ErrorSourceTable[1][1] = table.cells.LimitsBox[1];
    a.ErrorSourceValues[1][1] = table.cells.figures[0][1];
}

class UnitsAfterDataEntryTest : public test::OffsetWindowTest {
protected:
    void SetUp() override {
        OffsetWindowTest::SetUp();
        static int databases = 0;
        state().UnitsDatabasePath = buildDatabase(
            env.root() + QStringLiteral("/change%1.db").arg(++databases),
            {unitRow("DC Voltage", "mV", 0.001), unitRow("DC Voltage", "V", 1),
             unitRow("Pressure", "Pa", 1), unitRow("Pressure", "kPa", 1000),
             unitRow("Temperature", "°C", 1), unitRow("Temperature", "°F", 5.0 / 9.0)});
    }

    // The analysis in the first units: the tolerance and the MTE limit typed in the main window's
    // units, the sample committed by the data entry, a budget row typed into the table.
    void enter(const UnitChange& c) {
        AnalysisState& s = state();
        s.MeasurementArea = c.area;
        s.ModeUnits = s.SUOffsetUnits = s.MTEOffsetUnits = c.from;
        s.SUMode = c.nominal;
        const double tol = Number(c.tolerance);
        const int tolDecimals = CountTypedDecimals(c.tolerance, kPointSeparators);
        s.SUUpperFixedOffset = s.SULowerFixedOffset = s.SUUpperOffset = s.SULowerOffset = tol;
        s.SUUpperLimit = c.nominal + tol;
        s.SULowerLimit = c.nominal - tol;
        s.UpperLimitFormat = s.LowerLimitFormat = s.SUUpperFixedFormat = s.SULowerFixedFormat =
            DecimalFormatMask(tolDecimals);
        s.SymmetricTolerances = true;
        const double mte = Number(c.mteLimit);
        s.MTEFixedErrorLimit = s.MTETotalErrorLimit = mte;
        s.MTEFixedFormat = s.MTETotalFormat =
            DecimalFormatMask(CountTypedDecimals(c.mteLimit, kPointSeparators));
        s.MTEUpperLimit = c.nominal + mte;
        s.MTELowerLimit = c.nominal - mte;
        std::vector<std::string> cells;
        for (const char* r : c.readings) {
            cells.push_back(Local(r));
        }
        s.SampleConfidence[1] = 0.95;
        const auto r = uncertainty::ComputeStatisticsFromTexts(s, 1, cells,
                                                               uncertainty::MeasuredValues, false);
        uncertainty::CommitSample(s, 1, uncertainty::MeasuredValues, r.maxDecimals);
        // The row's degrees of freedom (n - 1), which the uncertainty worksheet's OK files.
        s.ErrorSourceTable[1][6] = FormatNumber(double(c.readings.size() - 1), "#,##0.00");
        RandomRowAsTheWorksheetTakesIt(s);
        s.ErrorSourceTable[1][4] = "1";
        // "MTE Resolution" typed as its standard uncertainty, a tenth of the MTE limit.
        s.ErrorSourceTable[3][3] = Local(FormatNumber(mte / 10, "0.000000", kPointSeparators));
        s.ErrorSourceTable[3][4] = "1";
        s.IncludeProcessUncertainty = 1;
    }
};

TEST_F(UnitsAfterDataEntryTest, EveryFigureOfTheSameReadingsIsInOneUnitAndMagnitude) {
    for (const UnitChange& c : kChanges) {
        SCOPED_TRACE(std::string(c.from) + " to " + c.to);
        SetUp();
        enter(c);
        openFromMain();
        ASSERT_NE(o, nullptr);
        const int to = o->ModeUnitsBox->findText(QString::fromUtf8(c.to));
        ASSERT_GE(to, 0);
        o->ModeUnitsBox->setFocus();
        o->ModeUnitsBox->setCurrentIndex(to);
        emit o->ModeUnitsBox->activated(to);
        o->mnu_OK_Click();
        ASSERT_FALSE(OffsetCalcLoaded());
        test::RunQueuedEvents();
        AnalysisState& s = state();
        ASSERT_EQ(s.ModeUnits, c.to);
        ASSERT_EQ(s.MTEOffsetUnits, c.from);

        // The row: the readings' standard deviation, now in the nominal's new units, in the MTE
        // units (to over from).
        const double sd = StdDev(c.readings) * c.toOverFrom;
        const KeptFigure& u = s.ErrorSourceValues[1][3];
        EXPECT_NEAR(u.value, sd, 1e-9 * sd);
        EXPECT_EQ(u.text, s.ErrorSourceTable[1][3]);
        // The data entry shows the same figure for the same readings, in the same units.
        AnalysisState entry = s;
        std::vector<uncertainty::SampleCell> cells;
        for (int j = 1; j <= entry.SampleSize[1]; ++j) {
            std::string mask;
            cells.push_back(
                uncertainty::StoredReadingCell(entry, 1, j, uncertainty::MeasuredValues, mask));
        }
        const auto r = uncertainty::ComputeStatisticsFromCells(entry, 1, cells,
                                                               uncertainty::MeasuredValues, false);
        const uncertainty::SamplePanels panels = uncertainty::SamplePanelTexts(
            entry, 1, uncertainty::MeasuredValues, r.sd, r.maxDecimals, entry.ModeUnits);
        EXPECT_NEAR(panels.stdDev, u.value, 1e-12 * sd);
        EXPECT_EQ(panels.StdDeviationPanel, s.ErrorSourceTable[1][3] + " " + c.from);

        // The analysis as if typed in the new units from the start: the sample committed by the
        // data entry under them. Totals, bias analysis and data summary are the same.
        AnalysisState afresh = s;
        const auto again = uncertainty::ComputeStatisticsFromCells(
            afresh, 1, cells, uncertainty::MeasuredValues, false);
        uncertainty::CommitSample(afresh, 1, uncertainty::MeasuredValues, again.maxDecimals);
        RandomRowAsTheWorksheetTakesIt(afresh);
        EXPECT_EQ(s.ErrorSourceTable[1], afresh.ErrorSourceTable[1]);
        EXPECT_EQ(s.SampleFormat[1], afresh.SampleFormat[1]); // the row's mask derived again
        EXPECT_EQ(s.ErrorSourceValues[1][1].value, afresh.ErrorSourceValues[1][1].value);
        EXPECT_EQ(Summary(s), Summary(afresh));
        EXPECT_EQ(PrintedTables(s), PrintedTables(afresh));
        AnalysisState biasNow = s;
        AnalysisState biasAfresh = afresh;
        EXPECT_EQ(uncertainty::BiasPanelAfterLoad(biasNow).results.MTEBiasBox,
                  uncertainty::BiasPanelAfterLoad(biasAfresh).results.MTEBiasBox);

        // The tolerance keeps its figure in its units, in the main window's offsets and the data
        // summary alike.
        const std::string summary = Summary(s);
        EXPECT_NE(summary.find("Upper Tolerance Offset\t" + Local(c.tolerance) + "\r\n"),
                  std::string::npos)
            << summary.substr(0, 400);
        // The measuring system's limit in its units (its decimals are the masks' matter).
        const size_t mte = summary.find("Tolerance Offset\t", summary.find("Measuring System"));
        ASSERT_NE(mte, std::string::npos);
        const std::string mteLine = summary.substr(mte, summary.find('\r', mte) - mte);
        EXPECT_EQ(ParseNumber(mteLine.substr(mteLine.find('\t') + 1)), Number(c.mteLimit))
            << mteLine;
        EXPECT_NE(summary.find("Tolerance Units\t" + std::string(c.from), mte), std::string::npos);
        EXPECT_NE(summary.find("\t" + s.ErrorSourceTable[1][3] + "\t"), std::string::npos);
        // The main window's process uncertainty: the rows' root sum of squares, in the MTE units.
        activateMain();
        const double resolution = Number(c.mteLimit) / 10;
        const double process = std::sqrt(sd * sd + resolution * resolution);
        const std::string shown = w->pnl_ProcessUncertainty->text().toStdString();
        EXPECT_NEAR(ParseNumber(shown), process, 5e-4 * process) << shown;
        TearDown();
    }
}

// The MTE units "ppm" of the nominal: a nominal typed anew in the main window (10 V to 20 V) moves
// what the readings give in ppm (their standard deviation 0.0001 V is 10 ppm of 10 V, 5 ppm of
// 20 V), and the "MTE Random" row follows.
TEST_F(UnitsAfterDataEntryTest, ARowInPpmFollowsANewNominal) {
    AnalysisState& s = state();
    s.MTEOffsetUnits = "ppm";
    s.MTEOffsetScale = 1e5;
    s.MTEUnitsExponent = 5;
    s.MTEFixedErrorLimit = s.MTETotalErrorLimit = 0.0005; // 50 ppm
    s.MTEFixedFormat = s.MTETotalFormat = "0.0000";
    s.SampleConfidence[1] = 0.95;
    const auto r = uncertainty::ComputeStatisticsFromTexts(
        s, 1, {Local("10.0001"), Local("10.0003"), Local("10.0002")}, uncertainty::MeasuredValues,
        false);
    uncertainty::CommitSample(s, 1, uncertainty::MeasuredValues, r.maxDecimals);
    ASSERT_NEAR(s.ErrorSourceValues[1][3].value, 10, 1e-9 * 10);
    activateMain();
    typeIn(w->ModeBox, "20");
    w->ParameterIDBox->setFocus(Qt::TabFocusReason);
    test::RunQueuedEvents();
    ASSERT_EQ(s.SUMode, 20);
    EXPECT_NEAR(s.ErrorSourceValues[1][3].value, 5, 1e-9 * 5);
    EXPECT_NEAR(s.SampleStdDev[1], 5, 1e-9 * 5);
}

} // namespace
} // namespace vx
