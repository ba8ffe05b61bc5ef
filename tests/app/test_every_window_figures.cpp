// No window shows a figure with binary noise or more digits than a double holds: after each of a
// set of analyses prepared as a user prepares them (a tolerance in ppm, one given as a % of
// reading, °F on a nominal in °C, a lognormal SU, guardbands solved in the guardband worksheet,
// an uncertainty budget with a correlation, a reliability model fitted and used), every window of
// the table (EveryWindow.h) opened as the program opens it shows, in every box, label, button,
// list, grid cell, menu and title, and in the texts its plot draws, no figure with a run of 9s or
// of 0s before a last digit past its own digits ("0.000999999999999446") and none of more than
// fifteen significant digits; nor do the printed report its preview shows and the data summary.
// Nominals of five to eight digits before the point with % of reading parts and solved
// guardbands give figures of as many digits as a double holds; tolerances in units 1,000 times
// the nominal's (or a thousandth) move decimals by a power of ten whose logarithm is not whole in
// binary: the worksheet shows their fixed parts as they are, and the main window the guardbands
// of a tolerance made of parts as the parts give them.
#include "EveryWindowFixture.h"
#include "OpenedWindows.h"
#include "PreparedAnalyses.h"
#include "PrintedTexts.h"
#include "SweptTexts.h"
#include "WindowTexts.h"

#include "EventQueue.h"
#include "LocalNumber.h"
#include "MainWindowEntry.h"
#include "ModalMessageUi.h"
#include "RecordingSurface.h"

#include "engine/AnalysisState.h"
#include "files/core/AnalysisFile.h"
#include "frame/plain/NumberFormat.h"
#include "frame/plain/NumberText.h"
#include "frame/ui/WindowInstance.h"
#include "offsets/ui/BiasCalcOption.h"
#include "offsets/ui/OffsetCalc.h"
#include "plots/ui/DistributionPlotFrame.h"
#include "plots/ui/GuardPlot.h"
#include "reports/core/PrintSubs.h"
#include "reports/core/ReportPlotSurface.h"
#include "reports/core/SummaryFile.h"
#include "uncertainty/ui/DataEntryWorksheet.h"
#include "uncertainty/ui/MTEError.h"
#include "worksheets/ui/GuardbandAnalysis.h"
#include "worksheets/ui/ObservedPctWorksheet.h"
#include "worksheets/ui/ReliabilityModelCoefficients.h"

#include <QApplication>
#include <QChartView>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsTextItem>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace vx::test {
namespace {

// ---------------------------------------------------------------- preparing the analyses

void PreparePpm(Veltrax* main) {
    AreaAndUnits(state(), "DC Voltage", "V");
    main->RefreshMainScreen();
    // 10 V within 15 ppm at 95 %, measured to 0.15 ppm at 95 % (risks in ppm), both typed in ppm.
    EnterInMain(main, "10", "10.00015", "9.99985", "0.0000015");
    InOffsetWorksheet(main, [](OffsetCalc* o) {
        Choose(o, o->SUOffsetUnitsBox, "ppm");
        TypeInto(o, o->SUUpperFixedBox, "15");
        TypeInto(o, o->SULowerFixedBox, "15");
        Choose(o, o->MTEOffsetUnitsBox, "ppm");
        TypeInto(o, o->MTEFixedBox, "0.15");
        o->OffsetUnitsButton->click();
    });
    ComputeRisks(main);
}

void PreparePctOfReading(Veltrax* main) {
    AreaAndUnits(state(), "DC Voltage", "V");
    main->RefreshMainScreen();
    // 10 V within 10.001 and 9.999 V typed in the main window; in the worksheet a % of reading of
    // 0.0005 on both rows (their fixed parts what is left) and the MTE 0.05 V + 0.0005 %.
    EnterInMain(main, "10", "10.001", "9.999", "0.25");
    InOffsetWorksheet(main, [](OffsetCalc* o) {
        TypeInto(o, o->SUUpperPctBox, "0.0005");
        TypeInto(o, o->SULowerPctBox, "0.0005");
        TypeInto(o, o->MTEFixedBox, "0.05");
        TypeInto(o, o->MTEPctBox, "0.0005");
    });
    ComputeRisks(main);
}

void PrepareFahrenheitOnCelsius(Veltrax* main) {
    AreaAndUnits(state(), "Temperature", "°C");
    main->RefreshMainScreen();
    // 100 °C within 0.5 °F, measured to 0.1 °F, both typed in °F and shown so.
    EnterInMain(main, "100", "101", "99", "0.2");
    InOffsetWorksheet(main, [](OffsetCalc* o) {
        Choose(o, o->SUOffsetUnitsBox, "°F");
        TypeInto(o, o->SUUpperFixedBox, "0.5");
        TypeInto(o, o->SULowerFixedBox, "0.5");
        Choose(o, o->MTEOffsetUnitsBox, "°F");
        TypeInto(o, o->MTEFixedBox, "0.1");
        o->OffsetUnitsButton->click();
    });
    ComputeRisks(main);
}

void PrepareLognormal(Veltrax* main) {
    AreaAndUnits(state(), "DC Voltage", "V");
    main->RefreshMainScreen();
    // 10 V within +0.003 / -0.001 V: a lognormal SU; the MTE 0.0005 V.
    EnterInMain(main, "10", "10.003", "9.999", "0.0005");
    ComputeRisks(main);
}

void PrepareGuardbands(Veltrax* main) {
    AreaAndUnits(state(), "DC Voltage", "V");
    main->RefreshMainScreen();
    // 10 V within 0.001 V, MTE 0.00025 V; guardbands of 0.8 included, then solved for equal
    // risks in the guardband worksheet; the observed % in-tolerance at them.
    EnterInMain(main, "10", "10.001", "9.999", "0.00025");
    EnterInMainWindow(main, main->txt_GuardbandMultiplier[0], QStringLiteral("0.8"));
    EnterInMainWindow(main, main->txt_GuardbandMultiplier[1], QStringLiteral("0.8"));
    Press(main, main->chk_IncludeGuardbands);
    ComputeRisks(main);
    auto* g = static_cast<GuardbandAnalysis*>(GuardbandAnalysisInstance());
    g->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(g));
    RunQueuedEvents();
    Press(g, g->SymmetryCheckBox);
    Press(g, g->opt_EqualizeRisks);
    Press(g, g->cmdComputeGuardbands);
    Press(g, g->CmdCompute);
    Trigger(g, "mnu_Exit(0)");
    ComputeRisks(main);
    // The observed % in-tolerance at those guardbands, computed in its worksheet, OK.
    auto* o = static_cast<ObservedPctWorksheet*>(ObservedPctWorksheetInstance());
    o->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(o));
    RunQueuedEvents();
    Press(o, o->opt_UseGuardbands[1]);
    Press(o, o->CmdCompute);
    Trigger(o, "mnu_Exit(0)");
}

void PrepareCorrelatedBudget(Veltrax* main) {
    AreaAndUnits(state(), "DC Voltage", "V");
    main->RefreshMainScreen();
    EnterInMain(main, "10", "10.001", "9.999", "0.00025");
    // Two sources beside the MTE: Data Acquisition 0.00012 V and Stress Response 0.000034 V,
    // included and correlated by 0.3, as an analysis file holds them; the worksheet's OK takes
    // them into the analysis.
    AnalysisState& s = state();
    s.ErrorSourceTable[3][3] = Local("0.00012");
    s.ErrorSourceTable[3][4] = "1";
    s.ErrorSourceTable[4][3] = Local("0.000034");
    s.ErrorSourceTable[4][4] = "1";
    s.CorrelationMatrix[7][8] = s.CorrelationMatrix[8][7] = 0.3;
    s.TestUncertainty = s.MTEStandardUncertainty;
    auto* m = static_cast<MTEError*>(MTEErrorInstance());
    m->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m));
    RunQueuedEvents();
    // The MTE Random row from eight readings typed (pasted) into the data entry worksheet its
    // panel opens, then included.
    m->cmd_Random_Click(1);
    RunQueuedEvents();
    auto* d = static_cast<DataEntryWorksheet*>(DataEntryWorksheetInstance());
    ASSERT_TRUE(d->isVisible());
    BackTo(d);
    auto* grid = d->findChild<QTableWidget*>(QStringLiteral("ss"));
    ASSERT_NE(grid, nullptr);
    QApplication::clipboard()->setText(
        Local(QStringLiteral("10.00012\n9.99998\n10.00005\n10.00001\n9.99996\n10.00009\n"
                             "10.00003\n10.00002\n")));
    grid->setFocus(Qt::OtherFocusReason);
    grid->setCurrentCell(0, 0);
    d->EditCommand("Paste");
    Trigger(d, "mnu_Exit(0)");
    BackTo(m);
    auto* random = m->findChild<QCheckBox*>(QStringLiteral("IncludeBox(1)"));
    ASSERT_NE(random, nullptr);
    if (!random->isChecked()) {
        Press(m, random);
    }
    auto* include = m->findChild<QCheckBox*>(QStringLiteral("OptUncertainty"));
    ASSERT_NE(include, nullptr);
    if (!include->isChecked()) {
        Press(m, include);
    }
    BackTo(m);
    m->mnu_Exit_Click(1);
    RunQueuedEvents();
    ComputeRisks(main);
}

void PrepareReliability(Veltrax* main) {
    AreaAndUnits(state(), "DC Voltage", "V");
    main->RefreshMainScreen();
    EnterInMain(main, "10", "10.001", "9.999", "0.00025");
    // A Weibull model over 12 months fitted to 99 / 95 / 90 %, OK; the SU's % in-tolerance then
    // taken from it at 7 months since calibration.
    auto* r = static_cast<ReliabilityModelCoefficients*>(ReliabilityModelCoefficientsInstance());
    r->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(r));
    RunQueuedEvents();
    Choose(r, r->cbo_RModels, "Weibull");
    TypeInto(r, r->CalibrationIntervalBox, "12");
    Choose(r, r->IntervalUnitsBox, "Months");
    TypeInto(r, r->BOPBox, "99");
    TypeInto(r, r->AOPBox, "95");
    TypeInto(r, r->EOPBox, "90");
    Press(r, r->Compute);
    Trigger(r, "mnu_Exit(0)");
    BackTo(main);
    ASSERT_TRUE(main->RunCommand(QStringLiteral("mnu_BiasRef_Parameter(1)")));
    RunQueuedEvents();
    BiasCalcOption* b = WindowInstance<BiasCalcOption>();
    ASSERT_NE(b, nullptr);
    Press(b, b->BiasOption[2]);
    TypeInto(b, b->TimeBox, "7");
    BackTo(b);
    b->mnu_Click(1);
    RunQueuedEvents();
    ComputeRisks(main);
}

void PrepareTenthsInMillivolts(Veltrax* main) {
    AreaAndUnits(state(), "DC Voltage", "V");
    main->RefreshMainScreen();
    // 0.1 V within offsets of 0.2 V typed in the offsets' display (limits 0.1 + 0.2 and
    // 0.1 - 0.2), MTE 0.03 V; then the nominal's units changed to mV in the worksheet.
    BackTo(main);
    main->optOffsets[1]->click();
    EnterInMain(main, "0.1", "0.2", "0.2", "0.03");
    InOffsetWorksheet(main, [](OffsetCalc* o) { Choose(o, o->ModeUnitsBox, "mV"); });
    ComputeRisks(main);
}

// A nominal of three decimals at a power of ten from 1E4 to 1E7 within 0.0125 + 0.00004 % of
// reading on both sides, the MTE 0.0031 + 0.00004 %, typed in the worksheet; guardbands then
// solved, symmetric, for a false accept risk of 0.5 % in the guardband worksheet. Its limits and
// guardbands have as many digits as a double holds, and would show more if they were let.
void PrepareLargeNominal(Veltrax* main, const char* nominal) {
    AreaAndUnits(state(), "DC Voltage", "V");
    main->RefreshMainScreen();
    BackTo(main);
    main->optOffsets[1]->click();
    EnterInMain(main, nominal, "0.02", "0.02", "0.01");
    InOffsetWorksheet(main, [](OffsetCalc* o) {
        TypeInto(o, o->SUUpperFixedBox, "0.0125");
        TypeInto(o, o->SUUpperPctBox, "0.00004");
        TypeInto(o, o->SULowerFixedBox, "0.0125");
        TypeInto(o, o->SULowerPctBox, "0.00004");
        TypeInto(o, o->MTEFixedBox, "0.0031");
        TypeInto(o, o->MTEPctBox, "0.00004");
    });
    ComputeRisks(main);
    auto* g = static_cast<GuardbandAnalysis*>(GuardbandAnalysisInstance());
    g->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(g));
    RunQueuedEvents();
    if (!g->SymmetryCheckBox->isChecked()) {
        Press(g, g->SymmetryCheckBox);
    }
    Press(g, g->opt_FARisk);
    TypeInto(g, g->FARiskBox, "0.5");
    Press(g, g->cmdComputeGuardbands);
    Trigger(g, "mnu_Exit(0)");
    ComputeRisks(main);
}

// A tolerance of 1 mV typed in V about a nominal typed in V, whose units then become mV in the
// worksheet (the tolerance's units a factor 0.001 of the nominal's); and one of 0.5 kPa about a
// nominal in kPa whose units become Pa (1,000).
void PrepareVoltsOnMillivolts(Veltrax* main) {
    AreaAndUnits(state(), "DC Voltage", "V");
    main->RefreshMainScreen();
    EnterInMain(main, "10", "10.001", "9.999", "0.00025");
    InOffsetWorksheet(main, [](OffsetCalc* o) { Choose(o, o->ModeUnitsBox, "mV"); });
    ComputeRisks(main);
}

void PrepareKilopascalsOnPascals(Veltrax* main) {
    AreaAndUnits(state(), "Pressure", "kPa");
    main->RefreshMainScreen();
    EnterInMain(main, "100", "100.5", "99.5", "0.1");
    InOffsetWorksheet(main, [](OffsetCalc* o) { Choose(o, o->ModeUnitsBox, "Pa"); });
    ComputeRisks(main);
}

std::vector<PreparedAnalysis> PreparedAnalyses() {
    return {
        {"Ppm", PreparePpm},
        {"PctOfReading", PreparePctOfReading},
        {"FahrenheitOnCelsius", PrepareFahrenheitOnCelsius},
        {"Lognormal", PrepareLognormal},
        {"Guardbands", PrepareGuardbands},
        {"CorrelatedBudget", PrepareCorrelatedBudget},
        {"Reliability", PrepareReliability},
        {"TenthsInMillivolts", PrepareTenthsInMillivolts},
        {"TenThousands", [](Veltrax* m) { PrepareLargeNominal(m, "12345.678"); }},
        {"HundredThousands", [](Veltrax* m) { PrepareLargeNominal(m, "123456.789"); }},
        {"Millions", [](Veltrax* m) { PrepareLargeNominal(m, "1234567.891"); }},
        {"TenMillions", [](Veltrax* m) { PrepareLargeNominal(m, "12345678.912"); }},
        {"VoltsOnMillivolts", PrepareVoltsOnMillivolts},
        {"KilopascalsOnPascals", PrepareKilopascalsOnPascals},
    };
}

// ---------------------------------------------------------------- what the windows show

// Figures at fault that an item mended elsewhere covers, by analysis, window and place: they are
// left out while pending, and a pending place that shows its figures right fails, so that the
// list holds only what still fails.
const std::map<std::string, std::string>& Pending() {
    static const std::map<std::string, std::string> pending = [] {
        std::map<std::string, std::string> p;
        return p;
    }();
    return pending;
}

// The faults of the texts a window shows (each text in each place once, whatever the view), the
// pending ones left out and noted as seen.
class FaultList {
public:
    explicit FaultList(std::string analysis) : analysis_(std::move(analysis)) {}

    void add(const std::string& window, const std::vector<ShownText>& texts) {
        std::set<std::string> seen;
        for (const ShownText& t : texts) {
            const std::size_t view = t.where.find(") ");
            const std::string place =
                window + " " + (view == std::string::npos ? t.where : t.where.substr(view + 2));
            if (!seen.insert(place + ": " + t.text).second) {
                continue; // the same text in the same place, in another view
            }
            const std::string found = FigureFaults(t.text);
            if (found.empty()) {
                continue;
            }
            if (Pending().count(analysis_ + "|" + place)) {
                pendingSeen_.insert(analysis_ + "|" + place);
                continue;
            }
            faults_ +=
                "\n  " + window + ", " + t.where + ": \"" + t.text.substr(0, 200) + "\": " + found;
        }
    }

    void note(const std::string& fault) { faults_ += "\n  " + fault; }

    // The faults, and the pending places of this analysis that showed none.
    std::string all() const {
        std::string faults = faults_;
        for (const auto& [place, reason] : Pending()) {
            if (place.rfind(analysis_ + "|", 0) == 0 && !pendingSeen_.count(place)) {
                faults += "\n  " + place + ": listed (" + reason +
                          "), but shows its figures "
                          "right: take it off the list";
            }
        }
        return faults;
    }

private:
    std::string analysis_;
    std::string faults_;
    std::set<std::string> pendingSeen_;
};

// The SU fixed parts the tolerance offset worksheet shows as it opens over the analysis: each
// reads back as the analysis's part in the SU units and ends in no zero it does not need (the
// parts of these analyses have none typed): 1 mV typed in V about a nominal in mV shows "0.001",
// never "0.00"; 0.5 kPa about one in Pa "0.5", never "0.50".
void CheckFixedParts(QWidget* w, FaultList& faults) {
    auto* o = qobject_cast<OffsetCalc*>(w);
    if (!o) {
        return;
    }
    const AnalysisState& s = state();
    const std::pair<QLineEdit*, double> parts[] = {{o->SUUpperFixedBox, s.SUUpperFixedOffset},
                                                   {o->SULowerFixedBox, s.SULowerFixedOffset}};
    for (const auto& [box, part] : parts) {
        if (!box->isVisibleTo(o) || part == 0) {
            continue;
        }
        const std::string text = box->text().toStdString();
        const double shown = ParseNumber(text);
        const std::string number = CleanNumberText(text);
        const bool padded = number.find('.') != std::string::npos && number.back() == '0';
        if (std::fabs(shown - part) > 1e-9 * std::fabs(part) || padded) {
            faults.note("OffsetCalc " + box->objectName().toStdString() + ": \"" + text +
                        "\" for a fixed part of " + GeneralNumberText(part, kPointSeparators));
        }
    }
}

// The guardbands the main window shows as distances (Show Limits) of a tolerance made of parts:
// each is the multiplier times the offset worked out from its parts, fixed / scale + % / 100 x
// |nominal| (in the SU units), to the last decimal shown, never the binary noise of the
// difference of two limits near the nominal (0.0140961654497 for 0.0140961654486 at 12,345.678).
void CheckGuardbandDistances(Veltrax* main, FaultList& faults) {
    const AnalysisState& s = state();
    if (s.SUUpperPctOfReading == 0 && s.SULowerPctOfReading == 0) {
        return;
    }
    BackTo(main);
    main->optGuardbands[1]->click();
    RunQueuedEvents();
    const double scale = s.SUOffsetScale == 0 ? 1 : s.SUOffsetScale;
    const double parts[] = {
        s.UpperGuardbandMultiplier *
            (s.SUUpperFixedOffset + s.SUUpperPctOfReading / 100 * std::fabs(s.SUMode) * scale),
        s.LowerGuardbandMultiplier *
            (s.SULowerFixedOffset + s.SULowerPctOfReading / 100 * std::fabs(s.SUMode) * scale)};
    for (int side = 0; side < 2; ++side) {
        const std::string text = main->txt_GuardbandMultiplier[side]->text().toStdString();
        const double shown = ParseNumber(text);
        const double lastDigit = std::pow(10.0, -CountTypedDecimals(text));
        if (std::fabs(shown - parts[side]) > 0.5 * lastDigit + 1e-15 * std::fabs(parts[side])) {
            faults.note("Veltrax txt_GuardbandMultiplier(" + std::to_string(side) + "): \"" + text +
                        "\" for " + GeneralNumberText(parts[side], kPointSeparators));
        }
    }
}

class EveryWindowFigure : public EveryWindowFixture,
                          public ::testing::WithParamInterface<PreparedAnalysis> {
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

    void sweepWindow(const WindowRow& row, FaultList& faults);

    const bool report = qEnvironmentVariableIsSet("VELTRAX_SWEEP_REPORT");
};

// What the window shows, as opened and in each of its views, that is at fault (each text once).
void EveryWindowFigure::sweepWindow(const WindowRow& row, FaultList& faults) {
    const bool isMain = std::string(row.name) == "Veltrax";
    QWidget* w = isMain ? main : OpenAsTheProgramDoes(row, main);
    if (!w) {
        // A window the program declines to open over this analysis says why.
        const std::string why = ui.messages.empty() ? "" : ui.messages.back().text;
        ui.messages.clear();
        row.unload();
        RunQueuedEvents();
        if (report) {
            std::cout << "[figures] " << GetParam().name << ": " << row.name
                      << " not opened: " << why << "\n";
        }
        if (why.empty()) {
            faults.note(std::string(row.name) + ": does not open, and says nothing");
        }
        return;
    }
    CheckFixedParts(w, faults);
    std::vector<ShownText> texts;
    const auto collect = [&](const std::string& view) {
        std::vector<ShownText> shown = ShownTexts(w);
        const std::vector<ShownText> drawn = DrawnTexts(w);
        shown.insert(shown.end(), drawn.begin(), drawn.end());
        for (ShownText& t : shown) {
            t.where = view + t.where;
            if (qEnvironmentVariableIsSet("VELTRAX_SWEEP_TEXTS")) {
                std::cout << "[text] " << GetParam().name << " " << row.name << " " << t.where
                          << ": " << t.text << "\n";
            }
            texts.push_back(t);
        }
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
    faults.add(row.name, texts);
}

// After the prepared analysis, every window opened over it (the main window last, whose views
// change the analysis), then the report and the data summary.
TEST_P(EveryWindowFigure, ShowsNoBinaryNoiseAndNoMoreThanFifteenDigits) {
    ASSERT_TRUE(NewAnalysisOverUnsaved(main));
    RunQueuedEvents();
    GetParam().prepare(main);
    RunQueuedEvents();
    std::string messages;
    for (const MessageRecord& m : ui.messages) {
        messages += "\n  [" + m.title + "] " + m.text;
    }
    ui.messages.clear();
    const AnalysisState prepared = state();
    const std::vector<ShownText> printed = ReportTexts(env.root());
    if (qEnvironmentVariableIsSet("VELTRAX_SWEEP_TEXTS")) {
        for (const ShownText& t : printed) {
            std::cout << "[text] " << GetParam().name << " Print_SS " << t.where << ": " << t.text
                      << "\n";
        }
    }
    FaultList faults(GetParam().name);
    faults.add("Print_SS", printed);
    state() = prepared;
    main->RefreshMainScreen();
    CheckGuardbandDistances(main, faults);
    std::vector<WindowRow> rows = EveryWindow();
    std::rotate(rows.begin(), rows.begin() + 1, rows.end()); // "Veltrax" last
    for (const WindowRow& row : rows) {
        state() = prepared;
        main->RefreshMainScreen();
        sweepWindow(row, faults);
    }
    if (report) {
        std::cout << "[figures] " << GetParam().name << ": messages while preparing:" << messages
                  << "\n[figures] " << GetParam().name << ":" << faults.all() << "\n";
    }
    EXPECT_EQ(faults.all(), "") << GetParam().name;
}

// The check itself: the noise of the worksheet's subtractions and a 17-digit figure are found in
// either desktop's separators; figures of few digits, a small figure's leading zeros, a typed
// figure of many 9s or 0s that ends there, grouped thousands and 15 significant digits are not.
TEST(FigureFaults, FindsBinaryNoiseAndFiguresLongerThanADoubleHolds) {
    const std::pair<const char*, bool> cases[] = {
        {"0.000999999999999446", true},
        {"-0.001049999999999450 V", true},
        {"-0,001049999999999450 V", true},
        {"Lower 0.30000000000000004 V", true},
        {"10.0000001", true},
        {"12345678901234567", true},
        {"1,234.5678 V", false},
        {"1.234,5678 V", false},
        {"0.0000001 V", false},
        {"99.9999 %", false},
        {"0.000535724129770544 V", false}, // fifteen significant digits
        {"9.99772340962805 V", false},
        {"4,194.67", false},
    };
    for (const auto& [text, faulty] : cases) {
        EXPECT_EQ(!FigureFaults(text).empty(), faulty) << text << ": " << FigureFaults(text);
    }
}

INSTANTIATE_TEST_SUITE_P(Analysis, EveryWindowFigure, ::testing::ValuesIn(PreparedAnalyses()),
                         [](const ::testing::TestParamInfo<PreparedAnalysis>& info) {
                             return std::string(info.param.name);
                         });

} // namespace

std::vector<PreparedAnalysis> FiguresSweepAnalyses() {
    return PreparedAnalyses();
}

} // namespace vx::test
