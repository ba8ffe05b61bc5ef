// A saved analysis opened afresh shows what it showed before the save: after each analysis of
// the figures sweep (PreparedAnalyses.h) and two more (an observing parameter of another maker
// in the % in-tolerance worksheet; a single-sided exponential SU with guardbands), saved with
// File > Save As, the program started again and the file opened as File > Open opens it, every
// window of the table (EveryWindow.h) opened as the program opens it shows, in each of its views,
// the same texts in its boxes, labels, buttons, lists, grid cells, menus and title as before the
// save, and its plot draws the same picture (texts, their places, lines); the printed report
// with its plots and the data summary say the same.
#include "EveryWindowFixture.h"
#include "OpenedWindows.h"
#include "PreparedAnalyses.h"
#include "SweptTexts.h"
#include "WindowTexts.h"

#include "EventQueue.h"
#include "FreshMainWindow.h"
#include "MainWindowEntry.h"
#include "ModalMessageUi.h"
#include "RecordingSurface.h"

#include "engine/AnalysisState.h"
#include "files/core/ErrorSourceNames.h"
#include "files/core/FileCommands.h"
#include "plots/ui/DistributionPlotFrame.h"
#include "plots/ui/GuardPlot.h"
#include "worksheets/ui/ObservedPctWorksheet.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QXYSeries>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace vx::test {
namespace {

// ---------------------------------------------------------------- two analyses more

// 100 V within 20 V at 95 %, the MTE 5 V at 95 %; in the % in-tolerance worksheet another
// observing parameter with its own identification (Yes to new ID data): maker "Referenz B",
// +-10 V at 99 %, an observed 93.5 % typed and its true % computed; OK.
void PrepareObservingOther(Veltrax* main) {
    AreaAndUnits(state(), "DC Voltage", "V");
    main->RefreshMainScreen();
    EnterInMain(main, "100", "120", "80", "5");
    ComputeRisks(main);
    auto* o = static_cast<ObservedPctWorksheet*>(ObservedPctWorksheetInstance());
    o->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(o));
    RunQueuedEvents();
    Press(o, o->ObservingUnitOption[1]); // "Do you want to enter new ID data ...": Yes
    BackTo(o);
    o->ObsID[0]->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(o->ObsID[0], QStringLiteral("Referenz B"));
    QTest::keyClick(o->ObsID[0], Qt::Key_Tab);
    RunQueuedEvents();
    TypeInto(o, o->StatsData[0], "10");
    TypeInto(o, o->StatsData[1], "99");
    TypeInto(o, o->ObservedPctBox, "93.5");
    Press(o, o->CmdCompute);
    Trigger(o, "mnu_Exit(0)");
    ComputeRisks(main);
}

// Single-sided upper: nominal 0, limit 0.1, physical limit 0 (an exponential SU), 90 %; the MTE
// 0.01 at 95 %; a guardband of 0.9 included.
void PrepareExponentialSingleSided(Veltrax* main) {
    AreaAndUnits(state(), "DC Voltage", "V");
    main->RefreshMainScreen();
    Press(main, main->SingleUpperOption);
    EnterInMainWindow(main, main->ModeBox, QStringLiteral("0"));
    EnterInMainWindow(main, main->UpperLimitBox, QStringLiteral("0.1"));
    Press(main, main->PhysLimitRequired);
    EnterInMainWindow(main, main->LowerLimitBox, QStringLiteral("0"));
    EnterInMainWindow(main, main->PctInTolBox, QStringLiteral("90"));
    EnterInMainWindow(main, main->MTEFixedOffsetBox, QStringLiteral("0.01"));
    EnterInMainWindow(main, main->MTEPctInTolBox, QStringLiteral("95"));
    EnterInMainWindow(main, main->txt_GuardbandMultiplier[0], QStringLiteral("0.9"));
    Press(main, main->chk_IncludeGuardbands);
    ComputeRisks(main);
}

std::vector<PreparedAnalysis> ReopenedAnalyses() {
    std::vector<PreparedAnalysis> analyses = FiguresSweepAnalyses();
    analyses.push_back({"ObservingOther", PrepareObservingOther});
    analyses.push_back({"ExponentialSingleSided", PrepareExponentialSingleSided});
    return analyses;
}

// ---------------------------------------------------------------- what is shown and drawn

// A coordinate to six significant digits: a figure the file holds to fifteen digits draws within
// far less than that of the figure before the save.
std::string At(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", v == 0 ? 0.0 : v);
    return text;
}

// The picture a distribution plot window draws (each text with its place, size and colour, each
// line with its ends, colour and width) and the decision risk plot's chart (its texts and the
// points of its curves).
std::vector<ShownText> DrawnPicture(QWidget* w) {
    std::vector<ShownText> out;
    if (auto* plot = qobject_cast<DistributionPlotFrame*>(w)) {
        const std::unique_ptr<RecordingSurface> drawn = DrawnAgain(plot);
        const RecordingSurface& surface = *drawn;
        for (const SurfaceText& t : surface.texts) {
            out.push_back({"drawn text at " + At(t.x) + " " + At(t.y) + " size " + At(t.size) +
                               (t.bold ? " bold" : "") + " colour " + std::to_string(t.color),
                           t.text});
        }
        for (const SurfaceLine& l : surface.lines) {
            out.push_back({"drawn line", At(l.x1) + " " + At(l.y1) + " " + At(l.x2) + " " +
                                             At(l.y2) + " colour " + std::to_string(l.color) +
                                             " width " + std::to_string(l.width)});
        }
    } else if (auto* risk = qobject_cast<GuardPlot*>(w)) {
        out = DrawnTexts(w);
        for (QAbstractSeries* series : risk->Graph1->chart()->series()) {
            if (auto* xy = qobject_cast<QXYSeries*>(series)) {
                std::string points;
                for (const QPointF& p : xy->points()) {
                    points += At(p.x()) + " " + At(p.y()) + "; ";
                }
                out.push_back({"chart series " + xy->name().toStdString(), points});
            }
        }
    }
    return out;
}

// What the sweep saw: for each window, view and place, the texts shown there in order.
using Seen = std::map<std::string, std::vector<std::string>>;

void Note(Seen& seen, const std::string& window, const std::vector<ShownText>& texts) {
    for (const ShownText& t : texts) {
        seen[window + ", " + t.where].push_back(t.text);
    }
}

// The data summary's lines of the clock, which tell when it was written, not what it holds.
bool OfTheClock(const ShownText& t) {
    return t.where == "data summary" &&
           (t.text.rfind("Report Date\t", 0) == 0 || t.text.rfind("Time of Report\t", 0) == 0);
}

// Windows at fault after a reopen that the check has found and that are not mended yet, by
// analysis and window: their differences are left out while pending, and a pending window that
// shows everything as before fails, so that the list holds only what still fails.
const std::map<std::string, std::string>& Pending() {
    static const std::map<std::string, std::string> pending = [] {
        std::map<std::string, std::string> p;
        return p;
    }();
    return pending;
}

std::string WindowOf(const std::string& place) {
    return place.substr(0, place.find(','));
}

// The places whose texts differ, missing or added, each with what it showed before and after;
// the pending windows of the analysis left out, and named when they show everything as before.
std::string Differences(const std::string& analysis, const Seen& before, const Seen& after) {
    std::string out;
    const auto shown = [](const std::vector<std::string>* texts) {
        std::string all;
        for (std::size_t i = 0; texts && i < texts->size(); ++i) {
            all += (i ? " | \"" : "\"") + (*texts)[i].substr(0, 160) + "\"";
        }
        return texts ? all : std::string("(nothing)");
    };
    std::set<std::string> pendingSeen;
    std::map<std::string, bool> places;
    for (const auto& [place, texts] : before) {
        places[place] = true;
    }
    for (const auto& [place, texts] : after) {
        places[place] = true;
    }
    for (const auto& [place, unused] : places) {
        const auto b = before.find(place);
        const auto a = after.find(place);
        const std::vector<std::string>* was = b == before.end() ? nullptr : &b->second;
        const std::vector<std::string>* is = a == after.end() ? nullptr : &a->second;
        if (!was || !is || *was != *is) {
            const std::string key = analysis + "|" + WindowOf(place);
            if (Pending().count(key)) {
                pendingSeen.insert(key);
                continue;
            }
            out += "\n  " + place + ": before " + shown(was) + ", reopened " + shown(is);
        }
    }
    for (const auto& [key, reason] : Pending()) {
        if (key.rfind(analysis + "|", 0) == 0 && !pendingSeen.count(key)) {
            out += "\n  " + key + ": listed (" + reason +
                   "), but shows everything as before: take it off the list";
        }
    }
    return out;
}

// The program started afresh, an analysis typed, saved and opened again.
class Reopened : public EveryWindowFixture {
protected:
    void SetUp() override {
        EveryWindowFixture::SetUp();
        // The run as the program starts it: the start gives the error sources their names (which
        // the correlation list shows, and which an opened file's names replace).
        SetDefaultErrorSources(state());
        started_ = state();
        RegisterOpenedWindows(ui.qt());
        ResetReportPorts();
    }
    void TearDown() override {
        EveryWindowFixture::TearDown();
        ResetReportPorts();
    }

    // Every window (the main window last, whose views change the analysis) in each of its views,
    // the report and the data summary, each over the analysis as it stands now.
    Seen sweep();
    void sweepWindow(const WindowRow& row, Seen& seen);

    // The program started again (a new main window over the run's start) and the file opened.
    void startAgainAndOpen(const std::string& file);

    // The analysis prepared in a new analysis and saved with File > Save As; returns its file.
    std::string prepareAndSave(const PreparedAnalysis& analysis);

    AnalysisState started_;
};

class ReopenedWindows : public Reopened, public ::testing::WithParamInterface<PreparedAnalysis> {};

void Reopened::sweepWindow(const WindowRow& row, Seen& seen) {
    const bool isMain = std::string(row.name) == "Veltrax";
    QWidget* w = isMain ? main : OpenAsTheProgramDoes(row, main);
    if (!w) {
        // A window the program declines to open says why; the reason is what it shows.
        seen[std::string(row.name) + ", not opened"].push_back(
            ui.messages.empty() ? "" : ui.messages.back().text);
        ui.messages.clear();
        row.unload();
        RunQueuedEvents();
        return;
    }
    const auto collect = [&](const std::string& view) {
        std::vector<ShownText> shown = ShownTexts(w);
        const std::vector<ShownText> drawn = DrawnPicture(w);
        shown.insert(shown.end(), drawn.begin(), drawn.end());
        for (ShownText& t : shown) {
            t.where = view + t.where;
        }
        Note(seen, row.name, shown);
    };
    collect("");
    for (const std::string& view : Views(w)) {
        ChooseView(w, view);
        collect("(" + view + ") ");
    }
    for (const MessageRecord& m : ui.messages) {
        seen[std::string(row.name) + ", message"].push_back(m.text);
    }
    ui.messages.clear();
    if (!isMain) {
        row.unload();
        RunQueuedEvents();
    }
}

Seen Reopened::sweep() {
    // The scope the last operation left is no part of the analysis (Open leaves "SU"); a window
    // the sweep loads directly (the bias reference) would otherwise name the last one's.
    state().AnalysisScope = "SU";
    // The limits' display is the main window's choice, not the analysis's: a file opens in the
    // display a new analysis starts in. Each sweep starts there; the main window's views show
    // the other display.
    if (!main->optOffsets[0]->isChecked()) {
        BackTo(main);
        main->optOffsets[0]->click();
        RunQueuedEvents();
    }
    const AnalysisState shown = state();
    Seen seen;
    std::vector<ShownText> printed = ReportTexts(env.root());
    printed.erase(std::remove_if(printed.begin(), printed.end(), OfTheClock), printed.end());
    Note(seen, "Print_SS", printed);
    std::vector<WindowRow> rows = EveryWindow();
    std::rotate(rows.begin(), rows.begin() + 1, rows.end()); // "Veltrax" last
    for (const WindowRow& row : rows) {
        state() = shown;
        main->RefreshMainScreen();
        sweepWindow(row, seen);
    }
    state() = shown;
    main->RefreshMainScreen();
    return seen;
}

void Reopened::startAgainAndOpen(const std::string& file) {
    for (const WindowRow& row : EveryWindow()) {
        if (std::string(row.name) != "Veltrax") {
            row.unload();
        }
    }
    RunQueuedEvents();
    state() = started_;
    main = FreshMainWindow();
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    RunQueuedEvents();
    // File > Open's opening of the chosen file.
    ASSERT_TRUE(OpenAnalysisByName(state(), file, [this] { main->RefreshMainScreen(); }))
        << Messages(ui.messages);
    RunQueuedEvents();
}

// After the prepared analysis is saved, what every window, the report and the data summary show
// of it; then the same after the program has started again and opened the file.
std::string Reopened::prepareAndSave(const PreparedAnalysis& analysis) {
    EXPECT_TRUE(NewAnalysisOverUnsaved(main));
    RunQueuedEvents();
    analysis.prepare(main);
    RunQueuedEvents();
    ui.messages.clear();
    const std::string file = (env.root() + QStringLiteral("/reopened.qvz")).toStdString();
    ui.chooseFile(file);
    EXPECT_TRUE(main->RunCommand(QStringLiteral("mnu_File_SaveAs")));
    RunQueuedEvents();
    EXPECT_TRUE(QFile::exists(QString::fromStdString(file)));
    EXPECT_TRUE(ui.messages.empty()) << Messages(ui.messages);
    ui.messages.clear();
    return file;
}

TEST_P(ReopenedWindows, ShowEverythingAsBeforeTheSave) {
    const std::string file = prepareAndSave(GetParam());
    ASSERT_FALSE(HasFailure());
    const Seen before = sweep();

    startAgainAndOpen(file);
    ASSERT_FALSE(state().OperationFailed) << Messages(ui.messages);
    ui.messages.clear();
    const Seen reopened = sweep();
    EXPECT_EQ(Differences(GetParam().name, before, reopened), "") << GetParam().name;
}

// The subject parameter plot of the single-sided exponential analysis, whose physical limit at
// the nominal value COMPUTE RISKS asked about before the save (answered OK), opens on the
// analysis opened afresh as it did before the save: with no question or refusal, no COMPUTE
// RISKS first, and the spread of the exponential whose 90 % lies below 0.1, that is the scale
// 0.1 / ln 10 (closed form, to 1e-9 relative).
TEST_F(Reopened, ExponentialSubjectPlotOpensAsBeforeTheSave) {
    const auto plotOpens = [this] {
        UnloadSUPlot();
        RunQueuedEvents();
        BackTo(main);
        main->RunCommand(QStringLiteral("SUPlotScreenControl"));
        RunQueuedEvents();
        const SUPlot* plot = SUPlotIfLoaded();
        const bool opened = plot && plot->isVisible();
        UnloadSUPlot();
        RunQueuedEvents();
        return opened;
    };
    const double scale = 0.1 / std::log(10.0);
    const std::string file =
        prepareAndSave({"ExponentialSingleSided", PrepareExponentialSingleSided});
    ASSERT_FALSE(HasFailure());
    EXPECT_TRUE(plotOpens()) << "before the save: " << Messages(ui.messages);
    EXPECT_NEAR(state().SUBiasStdDev, scale, 1e-9 * scale);
    ui.messages.clear();

    startAgainAndOpen(file);
    ui.messages.clear();
    EXPECT_TRUE(plotOpens()) << "reopened: " << Messages(ui.messages);
    EXPECT_TRUE(ui.messages.empty()) << Messages(ui.messages);
    EXPECT_NEAR(state().SUBiasStdDev, scale, 1e-9 * scale);
}

INSTANTIATE_TEST_SUITE_P(Analysis, ReopenedWindows, ::testing::ValuesIn(ReopenedAnalyses()),
                         [](const ::testing::TestParamInfo<PreparedAnalysis>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace vx::test
