// An analysis opened is the analysis saved, at every magnitude and in every form its figures
// take: generated analyses (nominals from 1e-6 to 1e7, tolerances typed as limits or built from
// fixed parts and % of reading in another unit, symmetric or not, the MTE as limits or as a
// typed standard uncertainty, uncertainty rows typed as limits with finite degrees of freedom
// or as an uncertainty with infinitely many, guardbands, reliability models) are computed,
// saved and opened. The numbers used after the Open are those saved, to the last bit; the
// decisions are the same (distribution, case code, computed: COMPUTE RISKS right after the
// Open finds nothing to compute); and Open then Save writes the same bytes. What the analysis
// shows is what it showed before the save: the error-source table's texts with the figures kept
// beside them, the worksheet's "MTE Bias" row, the masks of the % in-tolerance and % of reading,
// the nominal's decimals, and the uncertainty report, data summary and measuring parameter plot
// printed from them; for analyses typed and for analyses the sibling's exchange file filled, in
// every unit scale.
#include "engine/ChangeDetection.h"
#include "engine/ErrorSourceRows.h"
#include "engine/MathLibrary.h"
#include "engine/RiskComputation.h"
#include "engine/ValidateAndPrepare.h"
#include "files/core/AnalysisFile.h"
#include "files/core/FileCommands.h"
#include "files/core/NewAnalysis.h"
#include "files/core/SiblingImport.h"
#include "files/core/SiblingLink.h"
#include "files/core/TextFile.h"
#include "frame/plain/NumberFormat.h"
#include "frame/plain/NumberText.h"
#include "plots/plain/PlotWindowRules.h"
#include "reports/core/PrintSubs.h"
#include "reports/core/ReportDocument.h"
#include "reports/core/SummaryFile.h"
#include "uncertainty/core/SaveErrorTable.h"
#include "uncertainty/plain/ProcessUncertainty.h"
#include "worksheets/plain/GuardbandModel.h"

#include "ComputedAnalysis.h"
#include "FileBytes.h"
#include "LocalNumber.h"
#include "RecordingUi.h"
#include "ReportRecording.h"
#include "TempEnvironment.h"
#include "fake_kestrium/KestriumExchange.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace vx {
namespace {

using uncertainty::Column;

// One way of entering an analysis.
struct Form {
    const char* name;
    bool asymmetric = false;       // upper offset 1.2, lower 0.9 of the half-width
    bool percentOfReading = false; // offsets and the MTE limit as fixed part + % of reading
    double unitFactor = 1;       // the tolerance units: one of them is 1 / unitFactor nominal units
    bool mteUncertainty = false; // the MTE given as a typed standard uncertainty
    bool rows = false;           // uncertainty rows, included
    bool guardbands = false;     // an upper multiplier and a lower k-factor typed
    bool reliability = false;    // Weibull coefficients of both parameters
};

const Form kForms[] = {
    {"typed limits"},
    {"asymmetric limits", true},
    {"fixed and % of reading in another unit", false, true, 1000},
    {"asymmetric, % of reading, another unit", true, true, 1 / 6894.75729316836},
    {"MTE as an uncertainty", false, false, 1, true},
    {"uncertainty rows", false, true, 1, false, true},
    {"guardbands and reliability", false, false, 1, false, false, true, true},
    {"everything", true, true, 1000, true, true, true, true},
};

const double kNominals[] = {1e-6, 3.3e-3, 1, 47.5, 988, 123456.7, 1e7};

// A row typed into the uncertainty worksheet: the text typed in each cell, then the
// conversion the worksheet runs as the cell is left.
void EnterRows(AnalysisState& s, double magnitude) {
    uncertainty::ProcessUncertaintyTable table(s);
    uncertainty::WorksheetCells& cells = table.cells;
    const auto typed = [&](double v) {
        std::string t = FormatNumber(v, "0.######", {s.DecimalSeparator, s.ThousandSeparator});
        return t;
    };
    // Limits at 88.8 % with 9 degrees of freedom: the uncertainty follows.
    cells.IncludeBox[3] = 1;
    cells.text(Column::Limits, 3) = typed(0.003579 * magnitude);
    cells.text(Column::Confidence, 3) = typed(88.8);
    cells.text(Column::DegreesFreedom, 3) = "9";
    table.ShowRowDf(3);
    table.ComputeRowUncertainty(3);
    // An uncertainty typed at 95 %, infinitely many degrees of freedom: the limits follow.
    cells.IncludeBox[4] = 1;
    s.RowUncertaintyEntered[4] = true;
    cells.text(Column::Uncertainty, 4) = typed(0.0007 * magnitude);
    cells.text(Column::Confidence, 4) = "95";
    table.ComputeRowLimits(4);
    for (int row = 1; row <= 8; ++row) {
        table.ShowRowDf(row);
    }
    table.ComputeEffectiveDf();
    cells.OptUncertainty = 1;
    EXPECT_TRUE(table.ComputeProcessUncertainty());
    uncertainty::SaveErrorTable(cells, s);
}

// The analysis of one nominal value in one form, computed as COMPUTE RISKS computes it.
AnalysisState Build(double nominal, const Form& f) {
    AnalysisState s;
    NewAnalysis(s);
    s.ModeUnits = "V";
    s.SUMode = nominal;
    // The tolerance: 4.99 % of the nominal, typed in the tolerance units.
    const double typedFixed = 0.0499 * nominal * f.unitFactor;
    const double upperPart = f.asymmetric ? 1.2 : 1;
    const double lowerPart = f.asymmetric ? 0.9 : 1;
    if (f.unitFactor != 1) {
        s.SUOffsetUnits = "mV";
        s.SUOffsetScale = f.unitFactor;
    }
    if (f.percentOfReading) {
        s.SUUpperFixedOffset = typedFixed * upperPart / 2;
        s.SULowerFixedOffset = typedFixed * lowerPart / 2;
        s.SUUpperPctOfReading = 2.495 * upperPart;
        s.SULowerPctOfReading = 2.495 * lowerPart;
        s.SUUpperOffset =
            s.SUUpperFixedOffset / f.unitFactor + s.SUUpperPctOfReading / 100 * std::fabs(nominal);
        s.SULowerOffset =
            s.SULowerFixedOffset / f.unitFactor + s.SULowerPctOfReading / 100 * std::fabs(nominal);
    } else {
        s.SUUpperOffset = typedFixed * upperPart / f.unitFactor;
        s.SULowerOffset = typedFixed * lowerPart / f.unitFactor;
    }
    s.SUUpperLimit = nominal + s.SUUpperOffset;
    s.SULowerLimit = nominal - s.SULowerOffset;
    s.SUPctInTol = 92.5;

    s.MTENominal = nominal;
    s.MTEPctInTol = 95;
    if (f.mteUncertainty) {
        s.MTESpecMode = 1;
        s.MTEStandardUncertaintyEntered = true;
        s.MTEStandardUncertainty = 0.00637 * nominal;
        s.MTETotalErrorLimit = InvNorm(0.975) * s.MTEStandardUncertainty;
    } else if (f.percentOfReading) {
        s.MTEFixedErrorLimit = 0.0005 * nominal;
        s.MTEPctOfReading = 0.7;
        s.MTETotalErrorLimit = s.MTEFixedErrorLimit + s.MTEPctOfReading / 100 * std::fabs(nominal);
    } else {
        s.MTETotalErrorLimit = s.MTEFixedErrorLimit = 0.0123 * nominal;
    }
    s.MTEUpperLimit = nominal + s.MTETotalErrorLimit;
    s.MTELowerLimit = nominal - s.MTETotalErrorLimit;

    if (f.rows) {
        EnterRows(s, nominal);
        s.IncludeProcessUncertainty = 1;
    }
    // The masks the entries set as they are typed: the nominal's decimals, the % in-tolerance
    // (92.5 and 95) and the MTE % of reading (0.7).
    const NumberSeparators seps{s.DecimalSeparator, s.ThousandSeparator};
    s.ModeDecimals = CountTypedDecimals(GeneralNumberText(nominal, seps), seps);
    s.SUModeFormat = DecimalFormatMask(s.ModeDecimals);
    s.SUPctInTolFormat = DecimalFormatMask(1);
    s.MTEPctInTolFormat = DecimalFormatMask(0);
    s.MTEPctOfReadingFormat = DecimalFormatMask(f.percentOfReading ? 1 : 0);
    if (f.reliability) {
        for (int p = 0; p <= 1; ++p) {
            s.RelModelName[p] = "Weibull";
            s.RelCoefficients[p] = {0, 0.99, 0.02 / (p + 3), 1.5};
        }
    }

    test::ComputeAndRecord(s, f.guardbands);
    return s;
}

// The figures the analysis computes with: every one is the one saved, to the last bit.
std::vector<std::pair<const char*, double>> FiguresUsed(const AnalysisState& s) {
    return {{"SUMode", s.SUMode},
            {"SUUpperLimit", s.SUUpperLimit},
            {"SULowerLimit", s.SULowerLimit},
            {"SUPhysLimit", s.SUPhysLimit},
            {"SUBiasStdDev", s.SUBiasStdDev},
            {"SULogNormalSigma", s.SULogNormalSigma},
            {"MTETotalErrorLimit", s.MTETotalErrorLimit},
            {"MTEStandardUncertainty", s.MTEStandardUncertainty},
            {"TestUncertainty", s.TestUncertainty},
            {"ProcessUncertainty", s.ProcessUncertainty},
            {"TotalEffectiveDf", s.TotalEffectiveDf},
            {"UpperGuardbandMultiplier", s.UpperGuardbandMultiplier},
            {"LowerGuardbandMultiplier", s.LowerGuardbandMultiplier},
            {"UpperKFactor", s.UpperKFactor},
            {"LowerKFactor", s.LowerKFactor},
            {"FalseAcceptRisk", s.FalseAcceptRisk},
            {"FalseRejectRisk", s.FalseRejectRisk},
            {"RelCoefficients SU b", s.RelCoefficients[0][2]},
            {"RelCoefficients MTE b", s.RelCoefficients[1][2]}};
}

// A figure as text, to the last bit.
std::string Bits(double v) {
    return QString::number(v, 'g', 17).toStdString();
}

// What the analysis shows and prints (printing works on a copy: it may prepare the analysis):
// the worksheet's cells with the figures they read as, the report's table as printing fills it
// ("MTE Bias" from the MTE data), the % in-tolerance and % of reading as shown, the measuring
// parameter plot's centre and limits, the data summary and the uncertainty report.
std::vector<std::string> Shown(AnalysisState s) {
    s.AnalysisFileName.clear(); // the same analysis, whichever file it was read from
    std::vector<std::string> out;
    ReportDocument doc(std::make_shared<FixedTextMeasurer>());
    doc.StartDoc();
    PrintUncertaintyReport(doc, s);
    doc.EndDoc();
    for (std::string& text : test::WrittenTexts(doc)) {
        out.push_back("printed " + text);
    }
    for (int r = 1; r <= 8; ++r) {
        for (const int c : {1, 2, 3, 6}) {
            out.push_back("table(" + std::to_string(r) + "," + std::to_string(c) + ") " +
                          s.ErrorSourceTable[size_t(r)][size_t(c)] + " = " +
                          Bits(ErrorSourceCell(s, r, c)));
        }
    }
    for (int r = 0; r <= 8; ++r) {
        for (int c = 1; c <= 6; ++c) {
            out.push_back("report(" + std::to_string(r) + "," + std::to_string(c) + ") " +
                          s.ReportErrorSourceTable[size_t(r)][size_t(c)]);
        }
    }
    out.push_back("% in-tolerance " + FormatNumber(s.SUPctInTol, s.SUPctInTolFormat) + " / " +
                  FormatNumber(s.MTEPctInTol, s.MTEPctInTolFormat));
    out.push_back("MTEPctOfReadingBox " + ui().caption("MTEPctOfReadingBox"));
    const MTEPlotReference plot = MTEPlotReferenceLimits(s);
    out.push_back("MTE plot " + Bits(plot.centre) + " " + Bits(plot.lower) + " " +
                  Bits(plot.upper));
    out.push_back(BuildSummaryText(s, DateTimeFields{2026, 3, 5, 9, 30, 0}));
    return out;
}

// The main window's % of reading box as the refresh shows it.
void ShowPctOfReading(const AnalysisState& s) {
    ui().setCaption("MTEPctOfReadingBox", FormatNumber(s.MTEPctOfReading, s.MTEPctOfReadingFormat));
}

class OpenIsSavedTest : public ::testing::Test {
protected:
    OpenIsSavedTest() {
        // The run's separators, whatever an earlier test of the run left.
        state().DecimalSeparator = StartingSeparators().decimal;
        state().ThousandSeparator = StartingSeparators().thousands;
        reportPorts().now = [] { return DateTimeFields{2026, 3, 5, 9, 30, 0}; };
        reportPorts().dateNames = [] { return EnglishDateNames(); };
    }
    ~OpenIsSavedTest() override { ResetReportPorts(); }

    std::string path(const std::string& name) const {
        return (dir.path() + "/").toStdString() + name;
    }
    // Opens the file as File > Open does, over another analysis.
    AnalysisState open(const std::string& file) { return test::OpenedAnalysis(file); }

    test::TempEnvironment env;
    test::RecordingUi ui;
    QTemporaryDir dir;
};

TEST_F(OpenIsSavedTest, GeneratedAnalysesOpenAsSavedAndSaveTheSameBytes) {
    for (const Form& f : kForms) {
        for (const double nominal : kNominals) {
            SCOPED_TRACE(std::string(f.name) + ", nominal " + std::to_string(nominal));
            AnalysisState saved = Build(nominal, f);
            ShowPctOfReading(saved);
            const std::vector<std::string> shown = Shown(saved);
            const std::string file = path("saved.qvz");
            SaveAnalysisFile(saved, file);
            ASSERT_FALSE(saved.OperationFailed);
            ui.messages.clear();
            AnalysisState opened = open(file);

            EXPECT_EQ(opened.SUDistribution, saved.SUDistribution);
            EXPECT_EQ(opened.SUDistributionCase, saved.SUDistributionCase);
            EXPECT_EQ(opened.SUDistribution, f.asymmetric ? "LogNormal" : "Normal");
            const auto before = FiguresUsed(saved);
            const auto after = FiguresUsed(opened);
            for (size_t i = 0; i < before.size(); ++i) {
                EXPECT_EQ(after[i].second, before[i].second) << before[i].first;
            }
            CheckInputsChanged(opened);
            CheckSavedIntegers(opened);
            EXPECT_TRUE(opened.RisksUpToDate && opened.RisksUpToDate2 && opened.BaselineUpToDate);
            EXPECT_TRUE(ui.messages.empty());
            EXPECT_EQ(Shown(opened), shown);

            SaveAnalysisFile(opened, path("again.qvz"));
            EXPECT_EQ(test::fileBytes(QString::fromStdString(path("again.qvz"))).toStdString(),
                      test::fileBytes(QString::fromStdString(file)).toStdString());
        }
    }
}

void RoundToFifteenDigits(const QString& file);

// The same analyses as the program wrote them when it kept 15 significant digits: opened, the
// figures the file holds that the opening derives again (the MTE standard uncertainty, the test
// and process uncertainties, a two-sided lognormal's origin) stay as the file holds them, the
// decisions are those saved, and Save writes the file's bytes again.
TEST_F(OpenIsSavedTest, GeneratedAnalysesOfFifteenDigitsOpenAsTheyWereSaved) {
    int rounded = 0;
    int lognormal = 0;
    for (const Form& f : kForms) {
        for (const double nominal : kNominals) {
            SCOPED_TRACE(std::string(f.name) + ", nominal " + std::to_string(nominal));
            AnalysisState saved = Build(nominal, f);
            const QString file = dir.path() + QStringLiteral("/fifteen.qvz");
            SaveAnalysisFile(saved, file.toStdString());
            const QByteArray whole = test::fileBytes(file);
            RoundToFifteenDigits(file);
            const QByteArray fifteen = test::fileBytes(file);
            rounded += fifteen != whole;

            AnalysisState opened = open(file.toStdString());
            EXPECT_EQ(opened.SUDistribution, f.asymmetric ? "LogNormal" : "Normal");
            EXPECT_EQ(opened.SUDistributionCase, saved.SUDistributionCase);
            lognormal += opened.SUDistribution == "LogNormal";
            SaveAnalysisFile(opened, path("again.qvz"));
            EXPECT_EQ(test::fileBytes(QString::fromStdString(path("again.qvz"))).toStdString(),
                      fifteen.toStdString());
        }
    }
    EXPECT_GT(rounded, 40);
    EXPECT_GT(lognormal, 0);
    EXPECT_TRUE(ui.messages.empty());
}

// Every analysis file of the suite (the fuzz seeds the program wrote, the reports' fixtures):
// opened as File > Open opens it, saved, opened again and saved again, it takes the same
// decisions at both opens and writes the same bytes.
TEST_F(OpenIsSavedTest, EveryAnalysisFileOfTheSuiteOpensAsSaved) {
    int opened = 0;
    for (const char* folder : {VELTRAX_ANALYSIS_FILE_SEEDS, VELTRAX_REPORT_FIXTURES}) {
        const QDir dir(QString::fromUtf8(folder));
        for (const QString& name : dir.entryList({QStringLiteral("*.qvz")}, QDir::Files)) {
            SCOPED_TRACE(name.toStdString());
            AnalysisState first;
            NewAnalysis(first);
            if (!OpenAnalysisByName(first, dir.filePath(name).toStdString(), {})) {
                continue; // an odd input the reader refuses
            }
            ++opened;
            const std::vector<std::string> shown = Shown(first);
            SaveAnalysisFile(first, path("first.qvz"));
            AnalysisState second = open(path("first.qvz"));
            EXPECT_EQ(Shown(second), shown);
            SaveAnalysisFile(second, path("second.qvz"));
            EXPECT_EQ(test::fileBytes(QString::fromStdString(path("second.qvz"))).toStdString(),
                      test::fileBytes(QString::fromStdString(path("first.qvz"))).toStdString());
            EXPECT_EQ(second.SUDistribution, first.SUDistribution);
            EXPECT_EQ(second.SUDistributionCase, first.SUDistributionCase);
            CheckInputsChanged(first);
            CheckInputsChanged(second);
            EXPECT_EQ(second.RisksUpToDate, first.RisksUpToDate);
            EXPECT_EQ(second.RisksUpToDate2, first.RisksUpToDate2);
            const auto before = FiguresUsed(first);
            const auto after = FiguresUsed(second);
            for (size_t i = 0; i < before.size(); ++i) {
                EXPECT_EQ(after[i].second, before[i].second) << before[i].first;
            }
        }
    }
    EXPECT_GE(opened, 5);
}

// Analyses the sibling's exchange file filled, in every unit scale (the SU's and the MTE's units
// per base unit: mV and mV, V and mV, V and µV, mV and V, psi and Pa, Pa and psi, mV and 3 mV),
// its rows shown as the import rescales them ("0.015" psi shows "103" Pa beside 103.421...;
// "12.3456789" V shows "12,345,678.9" µV), and typed rows and masks beside them (a limit
// "1.23456789012345E-5" of 15 digits, a grouped limit, a typed MTE % of reading 0.01, a true %
// in-tolerance 95.45): saved and opened, they show and print what they showed, and Open then
// Save writes the same bytes. A file's table lines hold the texts shown, never a figure.
TEST_F(OpenIsSavedTest, ImportedAnalysesOpenAsShownInEveryUnitScale) {
    const std::string home = (dir.path() + QStringLiteral("/kestrium")).toStdString();
    QDir().mkpath(QString::fromStdString(home));
    siblingLinkHooks() = SiblingLinkHooks{};
    const double psi = 1 / 6894.75729316836; // psi per Pa
    const std::pair<double, double> scales[] = {{1000, 1000}, {1, 1000}, {1, 1e6},    {1000, 1},
                                                {psi, 1},     {1, psi},  {1000, 3000}};
    for (const auto& [suScale, mteScale] : scales) {
        SCOPED_TRACE(Bits(suScale) + " -> " + Bits(mteScale));
        test::KestriumData d;
        d.suScale = suScale;
        d.mteScale = mteScale;
        d.rows[3] = {"12.3456789", "95", "", "1"};
        d.rows[6] = {"", "", "0.5", "1"};
        ASSERT_TRUE(WriteRecordLines(QString::fromStdString(home + "/JZQTEMP"),
                                     test::KestriumExchangeLines(d)));
        AnalysisState saved;
        saved.DecimalSeparator = state().DecimalSeparator;
        saved.ThousandSeparator = state().ThousandSeparator;
        NewAnalysis(saved);
        saved.KestriumHomeDirectory = home;
        ui.answers({msg::Yes, msg::No, msg::No});
        ASSERT_TRUE(ImportSiblingResults(saved));
        ui.messages.clear();
        // Typed beside the import: row 5's limit, row 4's grouped limit, the MTE % of reading,
        // the true % in-tolerance (as the worksheets keep their masks).
        saved.ErrorSourceTable[5][1] = test::Local("1.23456789012345E-5");
        saved.ErrorSourceTable[4][1] = test::Local("12,345.6789");
        saved.MTEPctOfReading = 0.01;
        saved.MTEPctOfReadingFormat = DecimalFormatMask(2);
        saved.SUPctInTol = 95.45;
        saved.SUPctInTolFormat = FormatMaskFromText(test::Local("95.45"));
        ShowPctOfReading(saved);
        const std::vector<std::string> shown = Shown(saved);
        const std::string file = path("imported.qvz");
        SaveAnalysisFile(saved, file);
        const std::string bytes = test::fileBytes(QString::fromStdString(file)).toStdString();
        // The table's lines (23 to 30) hold the texts shown: no figure of 16 or 17 digits, nor
        // the 15 of a figure the file once kept ("103.421359397525").
        const QList<QByteArray> lines = QByteArray::fromStdString(bytes).split('\n');
        ASSERT_GT(lines.size(), 30);
        static const QRegularExpression digits(QStringLiteral("[1-9][0-9.]*"));
        for (int i = 22; i < 30; ++i) {
            EXPECT_FALSE(lines[i].contains("103.42")) << lines[i].toStdString();
            for (const QByteArray& item : lines[i].split(',')) {
                const QString mantissa = QString::fromLatin1(item).section(QLatin1Char('E'), 0, 0);
                const QString run = digits.match(mantissa).captured().remove(QLatin1Char('.'));
                EXPECT_LE(run.size(), 15) << lines[i].toStdString();
            }
        }
        EXPECT_TRUE(lines[26].startsWith("\"1.23456789012345E-5\"")) << lines[26].toStdString();

        ui.messages.clear();
        AnalysisState opened = open(file);
        EXPECT_TRUE(ui.messages.empty());
        EXPECT_EQ(Shown(opened), shown);
        SaveAnalysisFile(opened, path("again.qvz"));
        EXPECT_EQ(test::fileBytes(QString::fromStdString(path("again.qvz"))).toStdString(), bytes);
    }
}

// A file as the program wrote it before figures were kept whole: every number with more than 15
// significant digits rounded to 15.
void RoundToFifteenDigits(const QString& file) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QString text = QString::fromLatin1(f.readAll());
    f.close();
    static const QRegularExpression number(
        QStringLiteral("(?<=^|,)-?[0-9.]{17,}(E[-+][0-9]+)?(?=,|\\r)"),
        QRegularExpression::MultilineOption);
    QString out;
    qsizetype at = 0;
    for (auto it = number.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        out += text.mid(at, m.capturedStart() - at);
        out += QString::number(m.captured().toDouble(), 'G', 15);
        at = m.capturedEnd();
    }
    out += text.mid(at);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(out.toLatin1());
}

// A torque analysis saved by the program when it wrote 15 digits: limits 104.677908974166 and
// 95.3220910258343 N m about 100 (0.5 lbf ft + 4 % of reading both sides), whose offsets read
// back 2.98e-13 apart, and the physical limit a lognormal search had left (98.6620444496577).
// It opens computed as a Normal tolerance with its ratios; Save As with no edit keeps every
// figure; at 92.5 % it computes (mpmath, 30 digits: FA 0.616116258879 %, FR 0.706353685143 %;
// at 92 % the file's 0.644191079174 % and 0.729299112273 %).
TEST_F(OpenIsSavedTest, AFileOfFifteenDigitsOpensAsTheAnalysisItHeld) {
    AnalysisState s;
    NewAnalysis(s);
    s.ModeUnits = "N·m";
    s.SUMode = 100;
    s.SUUpperLimit = 104.677908974166;
    s.SULowerLimit = 95.3220910258343;
    s.SUUpperOffset = s.SUUpperLimit - 100;
    s.SULowerOffset = 100 - s.SULowerLimit;
    s.SUPctInTol = 92;
    s.MTENominal = 100;
    s.MTEPctOfReading = 0.5;
    s.MTETotalErrorLimit = 0.5;
    s.MTEUpperLimit = 100.5;
    s.MTELowerLimit = 99.5;
    s.MTEPctInTol = 95;
    test::ComputeAndRecord(s, false);
    EXPECT_NEAR(s.FalseAcceptRisk, 0.644191079174, 1e-9);
    EXPECT_NEAR(s.FalseRejectRisk, 0.729299112273, 1e-9);
    s.SUPhysLimit = 98.6620444496577;
    const QString file = dir.path() + QStringLiteral("/torque.qvz");
    SaveAnalysisFile(s, file.toStdString());
    RoundToFifteenDigits(file);
    const QByteArray bytes = test::fileBytes(file);
    ASSERT_TRUE(bytes.contains("\n0.255106728462327\r\n")) << bytes.toStdString();

    AnalysisState opened = open(file.toStdString());
    EXPECT_EQ(opened.SUDistribution, "Normal");
    EXPECT_EQ(opened.SUPhysLimit, 98.6620444496577);
    EXPECT_NE(ui.caption("pnl_UncRatio"), "");
    CheckInputsChanged(opened);
    CheckSavedIntegers(opened);
    EXPECT_TRUE(opened.RisksUpToDate && opened.RisksUpToDate2);
    SaveAnalysisFile(opened, path("save-as.qvz"));
    EXPECT_EQ(test::fileBytes(QString::fromStdString(path("save-as.qvz"))).toStdString(),
              bytes.toStdString());

    opened.SUPctInTol = 92.5;
    opened.AnalysisScope = "Both";
    opened.InputsChanged = true;
    ValidateAndPrepare(opened);
    ASSERT_FALSE(opened.OperationFailed);
    double fa = 0;
    double fr = 0;
    ASSERT_TRUE(ComputeRisks(opened, opened.SULowerOffset, opened.SUUpperOffset, fa, fr));
    StoreComputedRisks(opened, fa, fr);
    EXPECT_EQ(opened.SUDistributionCase, 6);
    EXPECT_NEAR(opened.FalseAcceptRisk, 0.616116258879, 1e-9);
    EXPECT_NEAR(opened.FalseRejectRisk, 0.706353685143, 1e-9);
    EXPECT_TRUE(ui.messages.empty());
}

} // namespace
} // namespace vx
