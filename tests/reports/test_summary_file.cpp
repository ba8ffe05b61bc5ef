// The data summary file: its text line by line for a fixture analysis, what it leaves of the
// analysis, the worksheets' boxes it repeats, and the main window's command.
#include "reports/core/SummaryFile.h"

#include "engine/AnalysisState.h"
#include "files/core/AnalysisFile.h"
#include "files/core/TextFile.h"
#include "mainwindow/ui/Veltrax.h"
#include "uncertainty/ui/MTEError.h"
#include "worksheets/ui/GuardbandAnalysis.h"

#include "CommaLocale.h"
#include "FreshMainWindow.h"
#include "KeptAnalysis.h"
#include "KeptMainWindowOptions.h"
#include "LocalNumber.h"
#include "PointSeparators.h"
#include "TempEnvironment.h"
#include "WindowRecordingUi.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

namespace vx {
namespace {

const DateTimeFields kNow{2026, 3, 5, 14, 7, 9};

class SummaryFileTest : public ::testing::Test {
    // First: put back after everything else has gone.
    test::KeptAnalysis keptAnalysis_;
    test::KeptMainWindowOptions keptOptions_;

protected:
    void SetUp() override {
        // What earlier tests left queued runs now, not inside the summary's yield: a window
        // closed there has the main window activated and refreshed from the analysis state at
        // the next turn of the event loop, which would rewrite this fixture's analysis.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        // A main window of the test's own, loaded over a new analysis: an earlier test's shows
        // the options of the analysis it left (guardbands included), which the summary reads.
        state() = AnalysisState{};
        main = test::FreshMainWindow();
        main->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
        QCoreApplication::processEvents();
        state() = AnalysisState{}; // without the formats the window's first refresh stored
        Fixture(state());
        ui.messages.clear();
        // What the main window shows (its figures in the program's separators).
        for (const auto& [name, text] : std::initializer_list<std::pair<const char*, const char*>>{
                 {"SystemIDBox", "Acme"},
                 {"SUModelNumberBox", "DV-10"},
                 {"SUDescriptionBox", "Voltmeter"},
                 {"ParameterIDBox", "DC V"},
                 {"Qualifier1Box", "10 V range"},
                 {"Qualifier2Box", ""},
                 {"PctInTolBox", "95.00"},
                 {"MTESystemIDBox", "Cal Co"},
                 {"MTEModelNumberBox", "C-1"},
                 {"MTEDescriptionBox", "Calibrator"},
                 {"MTEParameterIDBox", "DC V"},
                 {"MTEQualifier1Box", ""},
                 {"MTEQualifier2Box", ""},
                 {"MTEPctInTolBox", "95.4500"},
                 {"AcceptRisk", "1.2345"},
                 {"AcceptUnits", "%"},
                 {"RejectRisk", "2.5000"},
                 {"RejectUnits", "%"},
                 {"AccRatEquivalent1Box", "4.00"}}) {
            show(name, test::Local(text));
        }
    }

    void show(const char* control, const std::string& text) {
        QWidget* w = main->findChild<QWidget*>(QLatin1String(control));
        ASSERT_NE(w, nullptr) << control;
        if (auto* box = qobject_cast<QLineEdit*>(w)) {
            box->setText(QString::fromStdString(text));
        } else if (auto* label = qobject_cast<QLabel*>(w)) {
            label->setText(QString::fromStdString(text));
        }
    }

    static void Fixture(AnalysisState& s) {
        s.MeasurementArea = "DC Voltage";
        s.SUMode = 10;
        s.SUModeFormat = "#,##0.00";
        s.SUUpperLimit = 11;
        s.SULowerLimit = 9;
        s.SUUpperOffset = 1;
        s.SULowerOffset = 1;
        s.UpperLimitFormat = s.LowerLimitFormat = "#,##0.000";
        s.ModeUnits = s.SUOffsetUnits = s.MTEOffsetUnits = "V";
        s.SUPctInTol = 95;
        s.SUPctInTolFormat = "##0.00";
        s.MTETotalErrorLimit = 0.25;
        s.MTEPctInTol = 95.45;
        s.ReportSubmitter = "  J. Smith" + std::string(50, ' ');
        // MTE Random (row 1): 0.01 at 95 %, infinite degrees of freedom; SU Random (row 7):
        // no uncertainty, 95 % confidence.
        s.ErrorSourceTable[1] = {
            "", test::Local("0.0200"), test::Local("95.00"), test::Local("0.0100"), "True",
            "", kInfinityText};
        s.ErrorSourceTable[7] = {"", "", test::Local("95.00"), "0", "False", "", "12"};
        s.UpperGuardbandMultiplier = 0; // the worksheet shows 1
        s.LowerGuardbandMultiplier = 0.8;
        s.LowerGuardbandFormat = "#,##0.00";
        // A record of another instrument held while the current MTE observes (as a file of an
        // analysis whose worksheet was never OK'd holds 0s).
        s.ObsToleranceOffset = 0.5;
        s.ObsAOPInTol = 0.875;
        s.ObsManufacturer = "Obs Inc";
        s.ObservedPctInTol = 93.25; // held from other inputs
        s.ObservedPctFormat = "#,##0.000";
    }

    test::TempEnvironment env;
    test::WindowRecordingUi ui;
    Veltrax* main = nullptr;
};

// Every line of the file ends in CR LF.
std::string Crlf(std::string text) {
    for (size_t i = text.find('\n'); i != std::string::npos; i = text.find('\n', i + 2)) {
        text.insert(i, 1, '\r');
    }
    return text;
}

// The whole file, written here from the layout: label TAB value CR LF, two headings ending in a
// tab, blank lines closing sections, and the final write's CR LF after the last blank line. The
// figures are the user's, as the windows show them (Local: the program's separators).
TEST_F(SummaryFileTest, GoldenText) {
    using test::Local;
    const std::string expected =
        Crlf("Subject Unit Data\n"
             "Manufacturer\tAcme\nModel Number\tDV-10\nDescription\tVoltmeter\n"
             "Parameter Name\tDC V\nQualifier 1\t10 V range\nQualifier 2\t\n"
             "Measurement Area\tDC Voltage\nMode or Reading Value\t" +
             Local("10.00") + "\nPhysical Limit\t" + Local("0.0000") +
             "\nNominal Units\tV\nUpper Tolerance Offset\t" + Local("1.000") +
             "\nLower Tolerance Offset\t" + Local("1.000") +
             "\nTolerance Units\tV\nPercent In-Tolerance\t" + Local("95.00") +
             "\n\n"
             "Measuring System Data\t\n"
             "Manufacturer\tCal Co\nModel Number\tC-1\nDescription\tCalibrator\n"
             "Parameter Name\tDC V\nQualifier 1\t\nQualifier 2\t\nTolerance Offset\t" +
             Local("0.2500") + "\nTolerance Units\tV\nPercent In-Tolerance\t" + Local("95.4500") +
             "\n\n"
             "Risk Analysis Results\t\n"
             "False Accept Risk\t" +
             Local("1.2345 %") + "\nFalse Reject Risk\t" + Local("2.5000 %") +
             "\nEquivalent Accuracy Ratio\t" + Local("4.00:1.00") +
             "\n\n"
             "Baseline Risk Analysis\n"
             "Subject Parameter % In-Tolerance\t" +
             Local("72.00") + "\nMeasuring Parameter % In-Tolerance:\t" + Local("85.00") +
             "\nFalse Accept Risk\t" + Local("4.10 %") + "\nFalse Reject Risk\t" + Local("3.75 %") +
             "\n\n"
             "Report Format\n"
             "Report Submitter\tJ. Smith\nReport Approver\t\nReport Date\t03-05-2026\n"
             "Time of Report\t14:07:09\n\n"
             "Uncertainty Analysis Results\n"
             "Uncertainty Units\tV\n"
             "Error Source\tStd Uncertainty\tConfidence Level\tDeg Freedom\tError "
             "Limits\tInclude\n" +
             Local("MTE Random\t0.0100\t95.00\tinf\t0.0200\tTrue\n") + "SU Random\t\t" +
             Local("95.00") +
             "\t\t\t\n"
             "MTE Resolution\t\t\t\t\t\nSU Resolution\t\t\t\t\t\n"
             "Data Acquisition\t\t\t\t\t\nStress Response\t\t\t\t\t\n"
             "Ancillary\t\t\t\t\t\nMiscellaneous\t\t\t\t\t\n\n"
             "Measuring Parameter Statistics\n"
             "Sample Size\t0\nSample Mean\t0\nt-Statistic\t0\n"
             "Subject Parameter Statistics\n"
             "Sample Size\t0\nSample Mean\t0\nt-Statistic\t0\n\n"
             "Bayesian (SMPC) Analysis Results\n"
             "Uncertainty Units\tV\nConfidence Level\t" +
             Local("95.00") + "\nCoverage Factor\t" +
             Local("1.9600") + // the normal quantile of 0.975, four decimals
             "\nMeasuring Parameter Bias\t\nBias Uncertaint\t\nConfidence Limits\t\n"
             "Estimated True Value\t\nSubject Parameter Bias\t\nBias Uncertainty\t\n"
             "Confidence Limits\t\n\n"
             "Guardband Analysis\n"
             "Upper Limit Multiplier\t1\nLower Limit Multiplier\t" +
             Local("0.80") +
             "\nFalse Accept Risk\t\nFalse Reject Risk\t\nEquivalent Accuracy Ratio\t\n\n"
             // The observing parameter the worksheet's load takes, the current MTE (not the
             // record held from another instrument): the basis of the observed % below; its
             // limit and AOP as the worksheet and the MTE's Tolerance Offset and Percent
             // In-Tolerance above show them, the zeros their masks hold kept.
             "Observed vs. True % In-Tolerance\n"
             "Observing Parameter Tolerance Offset\t" +
             Local("0.2500") + "\nAOP\t" + Local("95.4500") +
             "\nTolerance Units\t V\n"
             "Manufacturer\tCal Co\nModel Number\tC-1\nDescription\tCalibrator\n"
             "Parameter Name\tDC V\n"
             // The observed % of the 95 % beside it, 94.3046 (2 Phi(1 / sqrt(sd^2 + u^2)) - 1 with
             // sd = 1 / z(0.975), u = 0.25 / z(0.97725)), in Compute's four decimals (the true %
             // has two).
             "Observed Subject Parameter % In-Tolerance\t" +
             Local("94.3046") + "\nTrue % In-Tolerance\t" + Local("95.00") + "\n\n") +
        "\r\n";
    EXPECT_EQ(BuildSummaryText(state(), kNow), expected);

    // Written as Windows-1252 bytes of that text; an empty panel gives ":1.00" alone.
    const QString path = QDir(env.root()).filePath(QStringLiteral("a.sum"));
    ASSERT_TRUE(WriteSummaryFile(state(), path.toStdString(), kNow));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().toStdString(), expected);
    show("AccRatEquivalent1Box", "");
    EXPECT_NE(BuildSummaryText(state(), kNow).find(Local("Equivalent Accuracy Ratio\t:1.00\r\n")),
              std::string::npos);
}

// The tolerance offsets are written in the units their "Tolerance Units" line names, with the
// decimals the main window shows them with (the mask's decimals less the units' exponent), and
// every line of the file ends in CR LF. 10 V, SU +-(50 uV + 0.0035 % of reading) = +-400 uV,
// MTE +-(5 uV + 0.0008 % of reading) = +-85 uV, entered to the microvolt (six decimals of V).
TEST_F(SummaryFileTest, OffsetsInTheUnitsTheyNameWithTheDecimalsShown) {
    struct Case {
        const char* units;
        double scale;
        int exponent;
        double upper, lower, mte;
        const char *upperMask, *lowerMask;
        const char *upperShown, *lowerShown, *mteShown;
    };
    const Case cases[] = {
        {"\u00B5V", 1e6, 6, 0.0004, 0.0004, 0.000085, "#,##0.000000", "#,##0.000000", "400", "400",
         "85"},
        {"mV", 1e3, 3, 0.00125, 0.0015, 0.000085, "#,##0.00000", "#,##0.0000", "1.25", "1.5",
         "0.085"},
        {"V", 1, 0, 0.0004, 0.0004, 0.000085, "#,##0.000000", "#,##0.000000", "0.000400",
         "0.000400", "0.000085"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.units);
        AnalysisState& s = state();
        s.SUOffsetUnits = s.MTEOffsetUnits = c.units;
        s.SUOffsetScale = s.MTEOffsetScale = c.scale;
        s.SUUnitsExponent = s.MTEUnitsExponent = c.exponent;
        s.SUUpperOffset = c.upper;
        s.SULowerOffset = c.lower;
        s.SUUpperLimit = 10 + c.upper;
        s.SULowerLimit = 10 - c.lower;
        s.UpperLimitFormat = c.upperMask;
        s.LowerLimitFormat = c.lowerMask;
        s.MTETotalErrorLimit = c.mte;
        s.MTETotalFormat = "#,##0.000000";
        const std::string text = BuildSummaryText(s, kNow);
        const std::string units = std::string("Tolerance Units\t") + c.units + "\r\n";
        const std::string upper = test::Local(c.upperShown);
        const std::string lower = test::Local(c.lowerShown);
        const std::string mte = test::Local(c.mteShown);
        EXPECT_NE(text.find("Upper Tolerance Offset\t" + upper + "\r\n" +
                            "Lower Tolerance Offset\t" + lower + "\r\n" + units),
                  std::string::npos)
            << text;
        EXPECT_NE(text.find("Tolerance Offset\t" + mte + "\r\n" + units), std::string::npos)
            << text;

        // As the main window shows them: the offsets with the "Tolerances" display, the MTE
        // limit in its box.
        s.ShowLimitsNotOffsets = 1;
        main->RefreshMainScreen();
        EXPECT_EQ(main->UpperLimitBox->text().toStdString(), upper + " " + c.units);
        EXPECT_EQ(main->LowerLimitBox->text().toStdString(), lower + " " + c.units);
        EXPECT_EQ(main->MTEOffsetBox->text().toStdString(), mte);

        // The bytes: CR LF after every line, no LF alone, the final write's CR LF at the end.
        const QString path = QDir(env.root()).filePath(QStringLiteral("offsets.sum"));
        ASSERT_TRUE(WriteSummaryFile(s, path.toStdString(), kNow));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        EXPECT_EQ(bytes.count("\r\n"), bytes.count('\n'));
        EXPECT_EQ(bytes.count('\r'), bytes.count('\n'));
        EXPECT_TRUE(bytes.endsWith(QByteArray::fromStdString(test::Local("\t95.00\r\n\r\n\r\n"))));
    }
}

// The line of the file with that label after the heading, or "<none>".
std::string LineAfter(const std::string& text, const std::string& heading,
                      const std::string& label) {
    const size_t from = text.find(heading + "\r\n");
    const size_t at = from == std::string::npos ? from : text.find(label + "\t", from);
    if (at == std::string::npos) {
        return "<none>";
    }
    return text.substr(at, text.find("\r\n", at) - at);
}

// A single-sided analysis made after a two-sided one (the lower side at 1 V with three decimals
// and a guardband multiplier of 0.8; a physical limit typed and its box unticked again) writes
// the side it does not have, and the physical limit it does not use, as a new single-sided
// analysis writes them: offset 0 and physical limit 0 with four decimals, multiplier 1.
TEST_F(SummaryFileTest, AnAbsentSideIsWrittenAsANewAnalysisWritesIt) {
    struct Case {
        bool upperOnly;
        const char* absentOffset;
        const char* absentMultiplier;
    };
    for (const Case& c :
         {Case{true, "Lower Tolerance Offset\t0.0000", "Lower Limit Multiplier\t1"},
          Case{false, "Upper Tolerance Offset\t0.0000", "Upper Limit Multiplier\t1"}}) {
        SCOPED_TRACE(c.upperOnly ? "single-sided upper" : "single-sided lower");
        AnalysisState& s = state();
        s.UpperGuardbandMultiplier = s.LowerGuardbandMultiplier = 0.8;
        s.UpperGuardbandFormat = s.LowerGuardbandFormat = "#,##0.0";
        s.ToleranceTwoSided = false;
        s.ToleranceSingleUpper = c.upperOnly;
        s.ToleranceSingleLower = !c.upperOnly;
        s.PhysLimitRequired = false;
        s.SUPhysLimit = -0.0005;
        s.PhysicalLimitFormat = "#,##0.0000";
        const std::string text = BuildSummaryText(s, kNow);
        const std::string present = test::Local(c.upperOnly ? "Upper Tolerance Offset\t1.000"
                                                            : "Lower Tolerance Offset\t1.000");
        const std::string absent = test::Local(c.absentOffset);
        EXPECT_EQ(LineAfter(text, "Subject Unit Data", present.substr(0, 22)), present);
        EXPECT_EQ(LineAfter(text, "Subject Unit Data", absent.substr(0, 22)), absent);
        EXPECT_EQ(LineAfter(text, "Subject Unit Data", "Physical Limit"),
                  test::Local("Physical Limit\t0.0000"));
        EXPECT_EQ(
            LineAfter(text, "Guardband Analysis", std::string(c.absentMultiplier).substr(0, 22)),
            c.absentMultiplier);

        // With its box ticked the physical limit is the analysis's.
        s.PhysLimitRequired = true;
        EXPECT_EQ(LineAfter(BuildSummaryText(s, kNow), "Subject Unit Data", "Physical Limit"),
                  test::Local("Physical Limit\t-0.0005"));
    }
    // Two-sided: a lognormal's solved origin is written; an origin an earlier asymmetric
    // tolerance left behind a normal distribution is not.
    AnalysisState& s = state();
    s.ToleranceTwoSided = true;
    s.ToleranceSingleUpper = s.ToleranceSingleLower = false;
    s.SUPhysLimit = 11.7122;
    for (const auto& [distribution, shown] :
         {std::pair{"LogNormal", "11.7122"}, std::pair{"Normal", "0.0000"}}) {
        s.SUDistribution = distribution;
        EXPECT_EQ(LineAfter(BuildSummaryText(s, kNow), "Subject Unit Data", "Physical Limit"),
                  test::Local(std::string("Physical Limit\t") + shown));
    }
}

// The equivalent accuracy ratio's right-hand side in the user's separators like its left-hand
// side; the guardband section's risks, when they are those the main window shows (taken over by
// COMPUTE RISKS), as the main window shows them: "< 1" for 0.4 ppm, not the worksheet's 0.4.
TEST_F(SummaryFileTest, FiguresAsTheMainWindowShowsThem) {
    AnalysisState& s = state();
    main->chk_IncludeGuardbands->setChecked(true);
    s.GuardbandsChanged = false;
    s.GuardbandResultsStale = true; // the risks of the last computation, taken over
    const test::CommaLocale comma;  // put back when the test ends: the separators are run-wide
    show("AccRatEquivalent1Box", "4,00");
    s.FalseAcceptRisk = 0.4;
    s.FalseAcceptUnits = "ppm";
    s.FalseRejectRisk = 2.5;
    s.FalseRejectUnits = "%";
    s.WorksheetFalseAcceptRisk = 0.4;
    s.WorksheetFalseAcceptUnits = "ppm";
    s.WorksheetFalseRejectRisk = 2.5;
    s.WorksheetFalseRejectUnits = "%";
    show("AcceptRisk", " < 1");
    show("AcceptUnits", "ppm");
    show("RejectRisk", "2,5000");
    const std::string text = BuildSummaryText(s, kNow);
    EXPECT_EQ(LineAfter(text, "Risk Analysis Results\t", "Equivalent Accuracy Ratio"),
              "Equivalent Accuracy Ratio\t4,00:1,00");
    EXPECT_EQ(LineAfter(text, "Guardband Analysis", "False Accept Risk"),
              "False Accept Risk\t< 1 ppm");
    EXPECT_EQ(LineAfter(text, "Guardband Analysis", "False Reject Risk"),
              "False Reject Risk\t2,5000 %");
}

// Every risk of the file carries its unit: the guardband worksheet's own risks (a guardband
// multiplier of 0.8 computed there, the main window's risks other) as the worksheet shows them,
// each followed by its unit as the risk lines before it write it; none computed, no unit alone.
TEST_F(SummaryFileTest, EveryRiskCarriesItsUnit) {
    AnalysisState& s = state();
    main->chk_IncludeGuardbands->setChecked(true);
    s.GuardbandsChanged = false;
    s.GuardbandResultsStale = true;
    s.FalseAcceptRisk = 1.2345;
    s.FalseRejectRisk = 2.5;
    s.FalseAcceptUnits = s.FalseRejectUnits = "%";
    s.WorksheetFalseAcceptRisk = 3.7;
    s.WorksheetFalseAcceptUnits = "ppm";
    s.WorksheetFalseRejectRisk = 6.9744;
    s.WorksheetFalseRejectUnits = "%";
    std::string text = BuildSummaryText(s, kNow);
    EXPECT_EQ(LineAfter(text, "Guardband Analysis", "False Accept Risk"),
              test::Local("False Accept Risk\t3.7 ppm"));
    EXPECT_EQ(LineAfter(text, "Guardband Analysis", "False Reject Risk"),
              test::Local("False Reject Risk\t6.9744 %"));
    EXPECT_EQ(LineAfter(text, "Risk Analysis Results\t", "False Accept Risk"),
              test::Local("False Accept Risk\t1.2345 %"));
    EXPECT_EQ(LineAfter(text, "Baseline Risk Analysis", "False Reject Risk"),
              test::Local("False Reject Risk\t3.75 %"));

    s.WorksheetFalseAcceptRisk = s.WorksheetFalseRejectRisk = 0;
    text = BuildSummaryText(s, kNow);
    EXPECT_EQ(LineAfter(text, "Guardband Analysis", "False Accept Risk"), "False Accept Risk\t");
    EXPECT_EQ(LineAfter(text, "Guardband Analysis", "False Reject Risk"), "False Reject Risk\t");
}

// The lines of a tab-delimited text, each split at its tabs.
std::vector<std::vector<std::string>> TabRows(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find("\r\n", at);
        const std::string line = text.substr(at, end - at);
        rows.emplace_back();
        for (std::size_t from = 0;;) {
            const std::size_t tab = line.find('\t', from);
            rows.back().push_back(line.substr(from, tab - from));
            if (tab == std::string::npos) {
                break;
            }
            from = tab + 1;
        }
        at = end + 2;
    }
    return rows;
}

// A comma-separated text read as a spreadsheet reads it (records ended by CR LF, fields
// separated by commas, a field within quotation marks holding commas, line breaks and doubled
// quotation marks); false when a quoted field is not closed or is followed by anything else.
bool CsvRows(const std::string& text, std::vector<std::vector<std::string>>& rows) {
    rows.clear();
    std::size_t i = 0;
    while (i < text.size()) {
        std::vector<std::string> row;
        for (;;) {
            std::string field;
            if (i < text.size() && text[i] == '"') {
                for (++i;; ++i) {
                    if (i >= text.size()) {
                        return false;
                    }
                    if (text[i] == '"' && (i + 1 >= text.size() || text[i + 1] != '"')) {
                        ++i;
                        break;
                    }
                    i += text[i] == '"' ? 1 : 0;
                    field += text[i];
                }
            } else {
                while (i < text.size() && text[i] != ',' && text.compare(i, 2, "\r\n") != 0) {
                    field += text[i++];
                }
            }
            row.push_back(field);
            if (i < text.size() && text[i] == ',') {
                ++i;
                continue;
            }
            if (text.compare(i, 2, "\r\n") != 0) {
                return false;
            }
            i += 2;
            break;
        }
        rows.push_back(std::move(row));
    }
    return true;
}

// "Comma Delimited": read back by a CSV reader, the file gives the rows and the cells the tab
// form gives, on a point and on a comma desktop; the cells holding a comma (a grouping or a
// decimal comma, a name) or a quotation mark are quoted, and no tab is left. A file edited by
// hand with both delimiter flags is written as the report options show it, with commas.
TEST_F(SummaryFileTest, CommaDelimitedReadsAsTheColumnsOfTheTabForm) {
    for (const bool commaDesktop : {false, true}) {
        SCOPED_TRACE(commaDesktop ? "comma desktop" : "point desktop");
        std::optional<test::PointSeparators> point;
        std::optional<test::CommaLocale> comma;
        if (commaDesktop) {
            comma.emplace();
        } else {
            point.emplace();
        }
        AnalysisState& s = state();
        s.SUMode = 1234.5; // "1,234.50" or "1.234,50"
        show("SystemIDBox", "Acme, Inc.");
        show("SUDescriptionBox", "DC \"reference\" meter");
        show("AcceptRisk", commaDesktop ? "1,2345" : "1.2345");
        s.TabDelimited = true;
        s.CommaDelimited = false;
        const std::string tabs = BuildSummaryText(s, kNow);
        s.TabDelimited = false;
        s.CommaDelimited = true;
        const std::string commas = BuildSummaryText(s, kNow);
        s.TabDelimited = true;
        EXPECT_EQ(BuildSummaryText(s, kNow), commas);

        std::vector<std::vector<std::string>> read;
        ASSERT_TRUE(CsvRows(commas, read)) << commas;
        EXPECT_EQ(read, TabRows(tabs));
        EXPECT_EQ(commas.find('\t'), std::string::npos);
        EXPECT_NE(commas.find("Manufacturer,\"Acme, Inc.\"\r\n"), std::string::npos);
        EXPECT_NE(commas.find("Description,\"DC \"\"reference\"\" meter\"\r\n"), std::string::npos);
        EXPECT_NE(commas.find(commaDesktop ? "Mode or Reading Value,\"1.234,50\"\r\n"
                                           : "Mode or Reading Value,\"1,234.50\"\r\n"),
                  std::string::npos);
        EXPECT_NE(commas.find("Measuring System Data,\r\n"), std::string::npos);
        EXPECT_NE(commas.find("Error Source,Std Uncertainty,Confidence Level,Deg Freedom,Error "
                              "Limits,Include\r\n"),
                  std::string::npos);
        s.CommaDelimited = false;
    }
}

// A name outside Windows-1252 makes the whole file UTF-8 after a byte order mark.
TEST_F(SummaryFileTest, NamesOutsideTheCodePageKeepTheirLetters) {
    show("SystemIDBox", "Ω Labs");
    const QString path = QDir(env.root()).filePath(QStringLiteral("u.sum"));
    ASSERT_TRUE(WriteSummaryFile(state(), path.toStdString(), kNow));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(bytes.contains("Manufacturer\t\xCE\xA9 Labs\r\n"));
}

// The save reads the analysis and changes none of it, with a sample present and a stored
// multiplier of 0.
TEST_F(SummaryFileTest, TheAnalysisIsLeftAsItWas) {
    AnalysisState& s = state();
    s.SampleSize[1] = 5;
    s.SampleMean[1] = 0.01;
    s.SampleStdDev[1] = 0.002;
    s.SUPctInTol = 95;
    const QString before = QDir(env.root()).filePath(QStringLiteral("before.vxa"));
    const QString after = QDir(env.root()).filePath(QStringLiteral("after.vxa"));
    AnalysisState copy = s;
    SaveAnalysisFile(copy, before.toStdString());
    ASSERT_TRUE(WriteSummaryFile(s, QDir(env.root()).filePath("s.sum").toStdString(), kNow));
    copy = s;
    SaveAnalysisFile(copy, after.toStdString());
    EXPECT_EQ(ReadFileBytes(before, kMaxAnalysisFileBytes),
              ReadFileBytes(after, kMaxAnalysisFileBytes));
}

} // namespace
} // namespace vx
