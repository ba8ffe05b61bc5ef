// Every label of a tolerance side names what its figure holds: over an analysis whose limits and
// offsets cannot be mistaken for each other, every window of the table (EveryWindow.h) opened as
// the program opens it, in each of its views, the texts its plot draws, the printed report with
// its plot pages (under either choice of the plots' tolerance options and of the main window's
// display) and the data summary show "Limit" beside an absolute limit only and "Tolerance"
// (without "Limit") beside an offset only (WordsBesideFigures.h).
#include "EveryWindowFixture.h"
#include "OpenedWindows.h"
#include "RecordedReportPlots.h"
#include "SweptTexts.h"
#include "WordsBesideFigures.h"

#include "EventQueue.h"
#include "LocalNumber.h"
#include "MainWindowEntry.h"
#include "ModalMessageUi.h"
#include "RecordingSurface.h"

#include "engine/AnalysisState.h"
#include "plots/plain/Plots.h"
#include "plots/ui/DistributionPlotFrame.h"
#include "reports/core/PrintSubs.h"
#include "reports/core/ReportPlotSurface.h"
#include "reports/core/SummaryFile.h"
#include "uncertainty/ui/MTEError.h"

#include <QCheckBox>
#include <QFile>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <set>
#include <string>
#include <vector>

namespace vx::test {
namespace {

// The analysis typed in the main window: 10 V within 10.001 and 9.999 V (offsets 0.001 V) at
// 95 %, the MTE 0.0002 V at 95 % (marked on its plot at 9.9998 and 10.0002 V), guardband
// multipliers of 0.8 included (guardband limits 9.9992 and 10.0008 V, guardbands 0.0008 V), a
// process uncertainty of 0.0001 V.
const ReferenceFigures kFigures{{10.001, 9.999, 10.0002, 9.9998, 10.0008, 9.9992},
                                {0.001, 0.0002, 0.0008}};

void PrepareAnalysis(Veltrax* main) {
    AnalysisState& s = state();
    s.MeasurementArea = "DC Voltage";
    s.ModeUnits = s.SUOffsetUnits = s.MTEOffsetUnits = "V";
    main->RefreshMainScreen();
    BackTo(main);
    main->TwoSideOption->click();
    EnterInMainWindow(main, main->ModeBox, QStringLiteral("10"));
    EnterInMainWindow(main, main->UpperLimitBox, QStringLiteral("10.001"));
    EnterInMainWindow(main, main->LowerLimitBox, QStringLiteral("9.999"));
    EnterInMainWindow(main, main->PctInTolBox, QStringLiteral("95"));
    EnterInMainWindow(main, main->MTEFixedOffsetBox, QStringLiteral("0.0002"));
    EnterInMainWindow(main, main->MTEPctInTolBox, QStringLiteral("95"));
    EnterInMainWindow(main, main->txt_GuardbandMultiplier[0], QStringLiteral("0.8"));
    EnterInMainWindow(main, main->txt_GuardbandMultiplier[1], QStringLiteral("0.8"));
    // A process uncertainty (Data Acquisition 0.0001 V, included), taken in by the uncertainty
    // worksheet's OK: the process error plot has something to draw.
    s.ErrorSourceTable[3][3] = Local("0.0001");
    s.ErrorSourceTable[3][4] = "1";
    auto* m = static_cast<MTEError*>(MTEErrorInstance());
    m->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m));
    RunQueuedEvents();
    BackTo(m);
    m->mnu_Exit_Click(1);
    RunQueuedEvents();
    BackTo(main);
    main->chk_IncludeGuardbands->click();
    RunQueuedEvents();
    BackTo(main);
    main->ComputeResults->click();
    RunQueuedEvents();
}

void Prefix(const std::string& where, std::vector<Beside>& pairs) {
    for (Beside& b : pairs) {
        b.where = where + b.where;
    }
}

void Append(std::vector<Beside>& to, std::vector<Beside> pairs, const std::string& where) {
    Prefix(where, pairs);
    to.insert(to.end(), pairs.begin(), pairs.end());
}

// What a distribution plot window draws, drawn again on a recording surface.
std::vector<Beside> DrawnPairs(QWidget* w) {
    auto* plot = qobject_cast<DistributionPlotFrame*>(w);
    if (!plot) {
        return {};
    }
    return PlotPairs(*DrawnAgain(plot), "drawn");
}

// The printed report (every section, its plots drawn) of the analysis as it stands, with the
// plots' tolerance options as given, and the data summary.
std::vector<Beside> ReportedPairs(const QString& folder, bool plotsShowLimits) {
    RecordedReportPlots plots;
    AnalysisState printed = state();
    printed.SUPlotShowLimits = printed.MTEPlotShowLimits = plotsShowLimits;
    ReportDocument report;
    PrintEverySection(printed, report, plots);
    std::vector<Beside> pairs = ReportPairs(report.Operations());
    for (RecordingSurface& plot : plots.plots) {
        Append(pairs, PlotPairs(plot, "plot page"), "");
    }
    const QString summary = folder + QStringLiteral("/words.txt");
    (void)WriteSummaryFile(state(), summary.toStdString());
    QFile file(summary);
    std::vector<std::string> lines;
    if (file.open(QIODevice::ReadOnly)) {
        for (QByteArray line : file.readAll().split('\n')) {
            lines.push_back(QString::fromLatin1(line.replace('\r', "")).toStdString());
        }
    }
    Append(pairs, SummaryPairs(lines), "");
    return pairs;
}

class EveryWindowWords : public EveryWindowFixture {
protected:
    void SetUp() override {
        EveryWindowFixture::SetUp();
        RegisterOpenedWindows(ui.qt());
        ResetReportPorts();
    }
    void TearDown() override {
        EveryWindowFixture::TearDown();
        ResetReportPorts();
    }

    // The labels beside figures that the window shows and draws, as opened and in each of its
    // views; nothing when the window does not open over the analysis.
    std::vector<Beside> windowPairs(const WindowRow& row) {
        const bool isMain = std::string(row.name) == "Veltrax";
        QWidget* w = isMain ? main : OpenAsTheProgramDoes(row, main);
        std::vector<Beside> pairs;
        if (!w) {
            if (qEnvironmentVariableIsSet("VELTRAX_SWEEP_TEXTS")) {
                std::cout << "[words] " << row.name
                          << " not opened: " << (ui.messages.empty() ? "" : ui.messages.back().text)
                          << "\n";
            }
            row.unload();
            RunQueuedEvents();
            return pairs;
        }
        const auto collect = [&](const std::string& view) {
            Append(pairs, WindowPairs(w, view), std::string(row.name) + " ");
            Append(pairs, DrawnPairs(w), std::string(row.name) + " " + view);
        };
        collect("");
        for (const std::string& view : Views(w)) {
            ChooseView(w, view);
            collect("(" + view + ") ");
        }
        ui.messages.clear();
        if (!isMain) {
            row.unload();
            RunQueuedEvents();
        }
        return pairs;
    }
};

TEST_F(EveryWindowWords, EverySideLabelNamesWhatItsFigureHolds) {
    ASSERT_TRUE(NewAnalysisOverUnsaved(main));
    RunQueuedEvents();
    PrepareAnalysis(main);
    ui.messages.clear();
    const AnalysisState prepared = state();
    std::vector<Beside> pairs;
    for (const bool plotsShowLimits : {true, false}) {
        for (QRadioButton* display : {main->optOffsets[0], main->optOffsets[1]}) {
            state() = prepared;
            main->RefreshMainScreen();
            BackTo(main);
            display->click();
            RunQueuedEvents();
            Append(pairs, ReportedPairs(env.root(), plotsShowLimits), "Print_SS ");
        }
    }
    std::vector<WindowRow> rows = EveryWindow();
    std::rotate(rows.begin(), rows.begin() + 1, rows.end()); // "Veltrax" last
    for (const WindowRow& row : rows) {
        state() = prepared;
        main->RefreshMainScreen();
        Append(pairs, windowPairs(row), "");
    }
    ui.messages.clear();
    // The places that show the analysis's limits or offsets beside a side's label: the check
    // reads each of them.
    std::set<std::string> judged;
    for (const Beside& b : pairs) {
        if (qEnvironmentVariableIsSet("VELTRAX_SWEEP_TEXTS")) {
            std::cout << "[words] " << b.where << ": " << b.label << " | " << b.figure << "\n";
        }
        if (words::NamesSide(b.label) &&
            KindOf(words::FigureValue(b.figure), kFigures) != FigureKind::Other) {
            judged.insert(b.where.substr(0, b.where.find(' ')));
        }
    }
    for (const char* place : {"Veltrax", "OffsetCalc", "GuardbandAnalysis", "ObservedPctWorksheet",
                              "SUPlot", "MTEPlot", "ErrorPlot", "Print_SS"}) {
        EXPECT_TRUE(judged.count(place)) << place << " shows no side's figure to the check";
    }
    EXPECT_EQ(WordFaults(pairs, kFigures), "");
}

// The check itself: a side's "Limit" beside an offset and its "Tolerance" beside an absolute
// limit are found, in either desktop's separators and whatever sign the offset carries; the
// right words, "% In-Tolerance", labels of no side and figures that are neither are not.
TEST(WordFault, FindsASideLabelNamingTheOtherFigure) {
    struct Case {
        const char* label;
        const char* figure; // point-decimal; shown in the run's separators
        bool fault;
    };
    const Case cases[] = {
        {"Upper Tolerance Limit", "10.001", false},
        {"Upper Tolerance Limit", "0.001", true},
        {"Lower Limit", "-0.001", true},
        {"Lower Limit", "9.999", false},
        {"Upper Tolerance", "+0.001", false},
        {"Upper Tolerance", "10.001", true},
        {"Lower Tolerance:", "9.999", true},
        {"Upper Guardband Limit:", "0.0008", true},
        {"Upper Guardband Limit:", "10.0008", false},
        {"Upper Guardband:", "10.0008", false}, // names no tolerance nor limit
        {"Tolerance Limit", "0.0002", false},   // the MTE's +- limit: no side
        {"Lower Tolerance", "0.5", false},      // neither a limit nor an offset of the analysis
        {"Upper % In-Tolerance", "10.001", false},
        {"Upper Bound", "-0.0002", false},
    };
    for (const Case& c : cases) {
        const std::string figure = Local(c.figure);
        EXPECT_EQ(!WordFault(c.label, figure, kFigures).empty(), c.fault)
            << c.label << " / " << figure;
    }
}

// The pairing: a plot's marker words with the figure centred on the same marker, a report row's
// caption and a column heading with the figures under them, a summary line's label and value.
TEST(WordFault, PairsLabelsWithTheFiguresBesideThem) {
    RecordingSurface surface;
    surface.Scale(-0.2f, 1.2f, 1.1f, -0.35f);
    PrintCenteredAt(surface, "Lower", 0.3f, 0, 1.5f);
    PrintCenteredAt(surface, "Limit", 0.3f, 0, 2.5f);
    PrintCenteredAt(surface, Local("-0.001") + " V", 0.3f, 1, -1);
    PrintCenteredAt(surface, Local("10.0") + " V", 0.5f, 1, -1);
    const std::vector<Beside> drawn = PlotPairs(surface, "plot");
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].label, "Lower Limit");
    EXPECT_NE(WordFaults(drawn, kFigures), "");

    ReportDocument doc;
    doc.AddTable("<1000|<1000|<1000;",
                 {{"", "Lower", "Upper"}, {"Parameter", "Tolerance", "Limit"}});
    doc.AddTable("<1000|<1000|<1000;", {{"Subject", Local("0.001"), Local("0.001")}});
    doc.AddTable("<1000|<1000;", {{"Upper Tolerance:", Local("10.001") + " V"}});
    const std::vector<Beside> reported = ReportPairs(doc.Operations());
    const std::string faults = WordFaults(reported, kFigures);
    EXPECT_NE(faults.find("\"Upper Limit\""), std::string::npos) << faults;
    EXPECT_NE(faults.find("\"Upper Tolerance:\""), std::string::npos) << faults;
    EXPECT_EQ(faults.find("\"Lower Tolerance\""), std::string::npos) << faults;

    const std::vector<Beside> filed = SummaryPairs(
        {"Upper Tolerance Offset\t" + Local("0.001"), "Upper Limit\t" + Local("0.001")});
    EXPECT_EQ(WordFaults(filed, kFigures).find("Offset"), std::string::npos);
    EXPECT_NE(WordFaults(filed, kFigures).find("\"Upper Limit\""), std::string::npos);
}

} // namespace
} // namespace vx::test
