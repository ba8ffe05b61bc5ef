// The % in-tolerance worksheet window on the offscreen platform with the real engine: its load
// from the main window, Compute and its direction, the observing parameter, OK, Cancel and the
// guardband worksheet's answer.
#include "worksheets/ui/ObservedPctWorksheet.h"

#include "engine/ValidateAndPrepare.h"
#include "files/core/AnalysisFile.h"
#include "files/core/FileCommands.h"
#include "files/core/TextFile.h"
#include "frame/plain/NumberFormat.h"
#include "frame/plain/NumberText.h"
#include "frame/ui/NumberControls.h"
#include "frame/ui/WindowInstance.h"
#include "reports/core/SummaryFile.h"
#include "worksheets/plain/GuardbandModel.h"

#include "AcceptanceReference.h"
#include "LocalNumber.h"
#include "MainWindowEntry.h"
#include "WorksheetTestSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>

namespace vx {
namespace {

constexpr double kMTELimit = test::kExampleMTELimit;

// Runs act once the modal worksheet is on the screen (the main window's command yields to the
// event loop before it shows the window).
void WhenWorksheetShown(std::function<void(ObservedPctWorksheet*)> act) {
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        ObservedPctWorksheet* w = WindowInstance<ObservedPctWorksheet>();
        if (w && w->isVisible()) {
            timer->stop();
            timer->deleteLater();
            act(w);
        }
    });
    timer->start(10);
}

class ObservedWorksheetTest : public test::WorksheetWindowTest {
protected:
    void SetUp() override {
        WorksheetWindowTest::SetUp();
        test::EnterExample(state());
        state().SUPctInTolFormat = "##0.00";
        main->RefreshMainScreen();
    }

    ObservedPctWorksheet* open() { return openWindow(ObservedPctWorksheetInstance()); }

    // Types over the box's text: a number written as on a point-decimal desktop, in the
    // program's separators (Local).
    static void type(QLineEdit* box, const QString& keys) {
        typeAsItStands(box, test::Local(keys));
    }

    // Types over the box's text the keys as they stand (a text already in the program's
    // separators, the box's own say).
    static void typeAsItStands(QLineEdit* box, const QString& keys) {
        box->setFocus(Qt::TabFocusReason);
        box->selectAll();
        QTest::keyClicks(box, keys);
    }
};

TEST_F(ObservedWorksheetTest, OpenedFromTheMainWindowComputesTheObservedPctOnce) {
    QString observed;
    bool active = false;
    WhenWorksheetShown([&](ObservedPctWorksheet* w) {
        observed = w->ObservedPctBox->text();
        active = state().WorksheetActive;
        w->mnu_Exit_Click(1);
    });
    ASSERT_TRUE(main->RunCommand(QStringLiteral("CtrlSURel")));
    EXPECT_TRUE(active);
    // Shown with the decimals Compute shows: four (the true % has two).
    ASSERT_FALSE(observed.isEmpty());
    EXPECT_EQ(CountDecimals(observed.toStdString()), 4) << observed.toStdString();
    EXPECT_GT(ParseNumber(observed.toStdString()), 90);
    EXPECT_LT(ParseNumber(observed.toStdString()), 95);
    EXPECT_FALSE(state().WorksheetActive);
    EXPECT_TRUE(state().ObsPctFromMain) << "nothing edited";
}

// The worksheet's computations and statistics entries prepare the analysis for their own values;
// the main window's ratios show the analysis only as OK commits it.
TEST_F(ObservedWorksheetTest, TheMainWindowsRatiosChangeOnlyByOk) {
    ASSERT_NO_FATAL_FAILURE(computeInMainWindow());
    const QString ur = main->pnl_UncRatio->text();
    const QString tur = main->pnlTUR->text();
    ASSERT_FALSE(ur.isEmpty());
    ObservedPctWorksheet* w = open();
    type(w->TruePctBox, QStringLiteral("80"));
    w->CmdCompute->click();
    EXPECT_EQ(main->pnl_UncRatio->text(), ur);
    ui.answer(msg::No);
    w->ObservingUnitOption[1]->click();
    type(w->StatsData[0], QStringLiteral("0.25"));
    type(w->StatsData[1], QStringLiteral("95"));
    type(w->TruePctBox, QStringLiteral("85"));
    w->CmdCompute->click();
    EXPECT_EQ(main->pnl_UncRatio->text(), ur);
    EXPECT_EQ(main->pnlTUR->text(), tur);
    w->findChild<QAction*>(QStringLiteral("mnu_Exit(0)"))->trigger();
    EXPECT_EQ(state().SUPctInTol, 85);
    EXPECT_NE(main->pnl_UncRatio->text(), ur) << "the ratio of the 85 % committed";
    EXPECT_EQ(main->pnlTUR->text(), tur) << "the MTE of the opening";
}

TEST_F(ObservedWorksheetTest, ComputeDirectionAndNoChange) {
    ObservedPctWorksheet* w = open();
    w->CmdCompute->click();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "No changes have been made.");
    EXPECT_EQ(ui.messages[0].title, "No Change");
    EXPECT_EQ(ui.messages[0].style, msg::Information);

    // A key in the true box with 100: the observed % from it.
    type(w->TruePctBox, QStringLiteral("100"));
    EXPECT_EQ(w->actionText(), QStringLiteral("Compute Observed %"));
    const QString observedBefore = w->ObservedPctBox->text();
    w->CmdCompute->click();
    EXPECT_EQ(state().SUPctInTol, 100);
    EXPECT_NE(w->ObservedPctBox->text(), observedBefore);
    EXPECT_TRUE(w->actionText().isEmpty());

    // With 101: the true % from the observed box instead.
    type(w->ObservedPctBox, QStringLiteral("90"));
    type(w->TruePctBox, QStringLiteral("101"));
    w->CmdCompute->click();
    const double truePct = ParseNumber(w->TruePctBox->text().toStdString());
    EXPECT_GT(truePct, 90);
    EXPECT_LT(truePct, 100);
    EXPECT_NEAR(state().SUPctInTol, truePct, 1e-4);
}

TEST_F(ObservedWorksheetTest, OtherObservingParameter) {
    AnalysisState& s = state();
    // The MTE's limit typed with a last zero, which the main window shows.
    test::EnterInMainWindow(main, main->MTEFixedOffsetBox, QStringLiteral("0.4899910"));
    ASSERT_EQ(main->MTEOffsetBox->text(), test::Local(QStringLiteral("0.4899910")));
    ObservedPctWorksheet* w = open();
    // The current MTE: its values in grey panels, no boxes; its limit as the main window shows it.
    EXPECT_FALSE(w->ObsID[0]->isVisibleTo(w));
    EXPECT_FALSE(w->StatsData[0]->isVisibleTo(w));
    EXPECT_EQ(w->StatsPanel[0]->text(), QLatin1Char(' ') + main->MTEOffsetBox->text());
    UnloadObservedPctWorksheet();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Another instrument identified earlier: its identification shows in its boxes again.
    s.ObservingUnitOption = 1;
    s.ObsManufacturer = "Fluke";
    w = open();
    EXPECT_TRUE(w->ObsID[0]->isVisibleTo(w));
    EXPECT_EQ(w->ObsID[0]->text(), QStringLiteral("Fluke"));

    ui.answer(msg::No);
    w->ObservingUnitOption[1]->click();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Do you want to enter new ID data for the Observing Parameter?");
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(w->ObsID[i]->isVisibleTo(w));
        EXPECT_TRUE(w->ObsIDPanel[i]->text().isEmpty());
    }
    EXPECT_TRUE(w->StatsData[0]->isVisibleTo(w));
    EXPECT_TRUE(w->StatsData[0]->text().isEmpty());

    // Typed statistics are used at once.
    type(w->StatsData[0], QStringLiteral("0.25"));
    type(w->StatsData[1], QStringLiteral("90"));
    EXPECT_DOUBLE_EQ(s.MTETotalErrorLimit, 0.25);
    EXPECT_DOUBLE_EQ(s.MTEPctInTol, 90);

    // OK without a Yes keeps the identification; the MTE's values are those of the opening.
    w->mnu_Exit_Click(0);
    EXPECT_EQ(s.ObsManufacturer, "Fluke");
    EXPECT_DOUBLE_EQ(s.ObsToleranceOffset, 0.25);
    EXPECT_DOUBLE_EQ(s.MTETotalErrorLimit, kMTELimit);
    EXPECT_DOUBLE_EQ(s.MTEPctInTol, 95);
    EXPECT_FALSE(s.WorksheetActive);
}

// Compute with an entry it needs empty says which entry and where ("Missing Data", the
// exclamation icon), puts the focus there and computes nothing: the other observing parameter's
// two statistics, and the % the computation starts from.
TEST_F(ObservedWorksheetTest, ComputeWithAMissingEntrySaysWhichAndWhere) {
    struct Case {
        const char* limit;      // the other observing parameter's +- limit typed ("" empty)
        const char* confidence; // its error confidence level
        const char* truePct;    // typed over the true box (nullptr: left as loaded)
        const char* observed;   // typed over the observed box last (nullptr: not typed)
        const char* message;
        int box; // 0, 1 the statistics, 2 the true box, 3 the observed box
    };
    const Case cases[] = {
        {"0.1", "", nullptr, nullptr,
         "Please input an Error Confidence Level under Observing Parameter Statistics.", 1},
        {"", "95", nullptr, nullptr, "Please input a ± Limit under Observing Parameter Statistics.",
         0},
        {"0.1", "95", "", nullptr, "Please input a True % In-Tolerance.", 2},
        {"0.1", "95", "", "", "Please input an Observed % In-Tolerance.", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        ObservedPctWorksheet* w = open();
        ui.answer(msg::No);
        w->ObservingUnitOption[1]->click();
        QLineEdit* boxes[] = {w->StatsData[0], w->StatsData[1], w->TruePctBox, w->ObservedPctBox};
        // Types the text over the box's, or empties it.
        const auto enter = [](QLineEdit* box, const char* text) {
            if (*text) {
                type(box, QString::fromUtf8(text));
            } else {
                box->setFocus(Qt::TabFocusReason);
                box->selectAll();
                QTest::keyClick(box, Qt::Key_Backspace);
            }
        };
        enter(w->StatsData[0], c.limit);
        enter(w->StatsData[1], c.confidence);
        if (c.truePct) {
            enter(w->TruePctBox, c.truePct);
        }
        if (c.observed) {
            enter(w->ObservedPctBox, c.observed);
        }
        const QString observedBefore = w->ObservedPctBox->text();
        const double pctBefore = state().SUPctInTol;
        ui.messages.clear();
        w->CmdCompute->click();
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, c.message);
        EXPECT_EQ(ui.messages[0].title, "Missing Data");
        EXPECT_EQ(ui.messages[0].style, msg::Exclamation);
        EXPECT_TRUE(boxes[c.box]->hasFocus());
        // Nothing computed; the observed % of the current MTE no longer shows beside an
        // observing parameter without its statistics.
        EXPECT_EQ(w->ObservedPctBox->text(), c.box < 2 ? QString() : observedBefore);
        EXPECT_EQ(state().SUPctInTol, pctBefore);
        UnloadObservedPctWorksheet();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(ObservedWorksheetTest, OtherAnsweredYesShowsEmptyWhiteBoxes) {
    state().ObsManufacturer = "Fluke";
    ObservedPctWorksheet* w = open();
    ui.answer(msg::Yes);
    w->ObservingUnitOption[1]->click();
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(w->ObsID[i]->isVisibleTo(w));
        EXPECT_TRUE(w->ObsID[i]->text().isEmpty());
        EXPECT_EQ(w->ObsID[i]->palette().color(QPalette::Base), QColor(Qt::white));
    }
    type(w->ObsID[0], QStringLiteral("  Acme"));
    w->mnu_Exit_Click(0);
    EXPECT_EQ(state().ObsManufacturer, "Acme");
}

TEST_F(ObservedWorksheetTest, CancelWithChangesAsks) {
    ObservedPctWorksheet* w = open();
    QPointer<ObservedPctWorksheet> guard = w;
    type(w->TruePctBox, QStringLiteral("90"));
    w->CmdCompute->click();
    ui.messages.clear();
    ui.answer(msg::Cancel);
    w->mnu_Exit_Click(1);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Do you want to retain changes?");
    EXPECT_EQ(ui.messages[0].title, "Change Made");
    ASSERT_FALSE(guard.isNull());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(state().SUPctInTol, 90);

    ui.answer(msg::No);
    w->close();
    EXPECT_EQ(state().SUPctInTol, 95) << "put back";
    EXPECT_FALSE(state().WorksheetActive);
}

TEST_F(ObservedWorksheetTest, GuardbandWorksheetOkFillsTheGuardbandPanels) {
    AnalysisState& s = state();
    s.UpperGuardbandMultiplier = s.LowerGuardbandMultiplier = 0.8;
    s.UpperGuardbandFormat = s.LowerGuardbandFormat = "#,##0.0";
    ObservedPctWorksheet* w = open();
    w->pnl_kFactor[0]->clear();
    QTimer::singleShot(0, [] { GuardbandAnalysisInstance()->mnu_Exit_Click(0); });
    w->cmd_Update->click();
    EXPECT_EQ(w->pnl_Multiplier[0]->text(), test::Local(QStringLiteral("0.8")));
    EXPECT_EQ(w->pnl_Multiplier[1]->text(), test::Local(QStringLiteral("0.8")));
    // k = 0.2 x T / u = 1.5679712 with four significant digits (the multiplier has one decimal).
    EXPECT_EQ(w->pnl_kFactor[0]->text(), test::Local(QStringLiteral("1.568")));
    EXPECT_EQ(w->pnl_kFactor[1]->text(), test::Local(QStringLiteral("1.568")));
    // "Show Guardband Limits": the guardband limits, 10 +- 0.8 x T with 4 + 1 decimals, no mode
    // units.
    EXPECT_EQ(w->pnl_Limit[0]->text(), test::Local(QStringLiteral("11.56797 ")));
    EXPECT_EQ(w->pnl_Limit[1]->text(), test::Local(QStringLiteral("8.43203 ")));
}

TEST_F(ObservedWorksheetTest, GuardbandPanelsShowTheGuardbandWorksheetsLimitTexts) {
    // A solved multiplier's seven decimals: the panels show the limit and offset as the
    // guardband worksheet shows them, whatever the main window's limit box holds; the option and
    // the labels name a limit where the panels hold the absolute guardband limits, guardbands
    // where they hold the offsets from the mode.
    AnalysisState& s = state();
    s.UpperGuardbandMultiplier = s.LowerGuardbandMultiplier = 1.0075523922;
    s.UpperGuardbandFormat = s.LowerGuardbandFormat = "#,##0.0000000";
    s.ShowLimitsNotOffsets = 1;
    s.SUUnitsExponent = 3;
    ObservedPctWorksheet* w = open();
    AnalysisState c = state();
    const auto worksheet = GuardbandLimitTexts(c, GuardSide::Upper, test::Local("1.0075524"));
    ASSERT_TRUE(worksheet);
    EXPECT_EQ(w->opt_Limits[0]->text(), QStringLiteral("Show Guardband Limits"));
    EXPECT_EQ(w->opt_Limits[1]->text(), QStringLiteral("Show Guardbands"));
    const auto expectLabels = [w](const char* upper, const char* lower) {
        EXPECT_EQ(w->UpperGuardbandLabel->text(), QLatin1String(upper));
        EXPECT_EQ(w->LowerGuardbandLabel->text(), QLatin1String(lower));
    };
    ASSERT_TRUE(w->opt_Limits[0]->isChecked());
    expectLabels("Upper Guardband Limit", "Lower Guardband Limit");
    EXPECT_EQ(w->pnl_Limit[0]->text().toStdString(), worksheet->limit);
    w->opt_Limits[1]->click();
    expectLabels("Upper Guardband", "Lower Guardband");
    EXPECT_EQ(w->pnl_Limit[0]->text().toStdString(), worksheet->offset);
    w->opt_Limits[0]->click();
    expectLabels("Upper Guardband Limit", "Lower Guardband Limit");
    EXPECT_EQ(w->pnl_Limit[0]->text().toStdString(), worksheet->limit);
}

TEST_F(ObservedWorksheetTest, UnloadedWithoutOkOrCancelPutsTheMteBack) {
    ObservedPctWorksheet* w = open();
    ui.answer(msg::No);
    w->ObservingUnitOption[1]->click();
    type(w->StatsData[0], QStringLiteral("0.3"));
    EXPECT_DOUBLE_EQ(state().MTETotalErrorLimit, 0.3);
    UnloadObservedPctWorksheet();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(state().WorksheetActive);
    EXPECT_DOUBLE_EQ(state().MTETotalErrorLimit, kMTELimit);
}

// The value of the n-th item (1-based, blank lines are no items) of a data summary text, whose
// lines end in CR LF.
std::string SummaryValue(const std::string& text, int n) {
    std::size_t start = 0;
    for (int item = 0;; start = text.find("\r\n", start) + 2) {
        const std::string line = text.substr(start, text.find("\r\n", start) - start);
        if (!line.empty() && ++item == n) {
            return line.substr(line.find('\t') + 1);
        }
    }
}

// An observed % is computed in the worksheet, the worksheet closes with OK, and then an input it
// depends on changes: the true % typed and committed without Compute, or the true %, the MTE,
// the tolerance or the guardbands changed in the main window. The data summary written then
// and the reopened worksheet show the observed % of the inputs as they now stand (the closed
// form for the example, within half a unit of the last decimal shown) beside the true % shown,
// the same pair in both; reopening and cancelling marks nothing changed; Compute alone then has
// nothing to compute, and Compute of the true % shown gives the observed % shown again.
TEST_F(ObservedWorksheetTest, TheObservedPctShownBelongsToTheInputsAsTheyStand) {
    const double z975 = boost::math::quantile(boost::math::normal(), 0.975);
    using Step = std::function<void(Veltrax*, ObservedPctWorksheet*)>;
    struct Case {
        const char* what;
        const char* computedTrue; // the true % typed and computed at the first opening
        Step change;              // with the worksheet open, or (no window) after its OK
        bool inWorksheet;
        double truePct, T, mteLimit, m; // the inputs as they then stand
    };
    const Case cases[] = {
        {"true % typed, OK without Compute", "12.5",
         [](Veltrax*, ObservedPctWorksheet* w) {
             type(w->TruePctBox, QStringLiteral("60"));
             QTest::keyClick(w->TruePctBox, Qt::Key_Tab);
         },
         true, 60, test::kExampleT, kMTELimit, 1},
        {"true % changed in the main window", "95.00",
         [](Veltrax* main, ObservedPctWorksheet*) {
             test::EnterInMainWindow(main, main->PctInTolBox, QStringLiteral("80"));
         },
         false, 80, test::kExampleT, kMTELimit, 1},
        {"MTE limit doubled in the main window", "95.00",
         [](Veltrax* main, ObservedPctWorksheet*) {
             test::EnterInMainWindow(main, main->MTEFixedOffsetBox, QStringLiteral("0.979982"));
         },
         false, 95, test::kExampleT, 2 * kMTELimit, 1},
        {"tolerance widened in the main window", "95.00",
         [](Veltrax* main, ObservedPctWorksheet*) {
             test::EnterInMainWindow(main, main->UpperLimitBox, QStringLiteral("12.5"));
             test::EnterInMainWindow(main, main->LowerLimitBox, QStringLiteral("7.5"));
         },
         false, 95, 2.5, kMTELimit, 1},
        {"guardbands of 0.8 included in the main window", "95.00",
         [](Veltrax* main, ObservedPctWorksheet*) {
             state().UpperGuardbandMultiplier = state().LowerGuardbandMultiplier = 0.8;
             main->chk_IncludeGuardbands->setChecked(true);
         },
         false, 95, test::kExampleT, kMTELimit, 0.8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        AnalysisState& s = state();
        ObservedPctWorksheet* w = open();
        type(w->TruePctBox, QLatin1String(c.computedTrue));
        w->CmdCompute->click();
        if (c.inWorksheet) {
            c.change(main, w);
        }
        w->mnu_Exit_Click(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!c.inWorksheet) {
            c.change(main, nullptr);
        }
        ASSERT_DOUBLE_EQ(s.SUPctInTol, c.truePct);
        ui.messages.clear();
        const std::string summary = BuildSummaryText(s, DateTimeFields{});
        EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().text;

        s.DataChanged = false;
        w = open();
        const std::string shown = w->ObservedPctBox->text().toStdString();
        ASSERT_FALSE(shown.empty());
        const test::AcceptanceReference ref{c.T, c.mteLimit / z975, c.m};
        EXPECT_NEAR(ParseNumber(shown), ref.observedPct(c.truePct),
                    0.5 * std::pow(10.0, -CountDecimals(shown)) + 1e-6)
            << shown;
        EXPECT_EQ(SummaryValue(summary, 84), shown);
        EXPECT_EQ(SummaryValue(summary, 85), w->TruePctBox->text().toStdString());
        ui.messages.clear();
        w->mnu_Exit_Click(1);
        EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().text;
        EXPECT_FALSE(s.DataChanged);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        w = open();
        EXPECT_EQ(w->ObservedPctBox->text().toStdString(), shown);
        w->CmdCompute->click();
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, "No changes have been made.");
        const std::string format = s.ObservedPctFormat;
        typeAsItStands(w->TruePctBox, w->TruePctBox->text());
        w->CmdCompute->click();
        EXPECT_EQ(FormatNumber(GetControlValue(w->ObservedPctBox), format), shown)
            << w->ObservedPctBox->text().toStdString();
        UnloadObservedPctWorksheet();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A user computes the observed % at one true % and commits others without Compute, each time
// through the main window's command: 70 computed, OK; 50 typed, Tab, OK; then 60 typed, Tab, OK.
// The observed % the worksheet shows at each reopening, the one "Save Data Summary..." writes
// beside the true % and the one the analysis file keeps after OK are the observed % of the true
// % committed, in Compute's four decimals, equal to the closed form to those decimals (SU +-T
// Normal at that true %, measured with u = 0.25, accepted at the tolerance limits).
TEST_F(ObservedWorksheetTest, OkCommitsTheObservedPctOfTheTruePctItCommits) {
    AnalysisState& s = state();
    const double z975 = boost::math::quantile(boost::math::normal(), 0.975);
    const test::AcceptanceReference ref{test::kExampleT, kMTELimit / z975};
    const auto expectObservedOf = [&](const std::string& observed, double truePct) {
        EXPECT_EQ(CountDecimals(observed), 4) << observed;
        EXPECT_NEAR(ParseNumber(observed), ref.observedPct(truePct), 0.5e-4 + 1e-7) << observed;
    };
    // The worksheet opened from the main window, act run in it, and closed.
    const auto inWorksheet = [&](const std::function<void(ObservedPctWorksheet*)>& act) {
        WhenWorksheetShown(act);
        ASSERT_TRUE(main->RunCommand(QStringLiteral("CtrlSURel")));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_FALSE(s.WorksheetActive);
    };
    const auto commitTyped = [&](const char* truePct, bool compute) {
        inWorksheet([&](ObservedPctWorksheet* w) {
            type(w->TruePctBox, QLatin1String(truePct));
            if (compute) {
                w->CmdCompute->click();
            } else {
                QTest::keyClick(w->TruePctBox, Qt::Key_Tab);
            }
            w->mnu_Exit_Click(0);
        });
    };
    const std::string summaryFile = (env.root() + QStringLiteral("/steps.sum")).toStdString();
    const auto summary = [&] {
        ui.messages.clear();
        ui.chooseFile(summaryFile);
        EXPECT_TRUE(main->RunCommand(QStringLiteral("mnu_FileSaveSummary")));
        EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().text;
        const auto bytes = ReadFileBytes(QString::fromStdString(summaryFile), 1 << 20);
        return bytes ? bytes->toStdString() : std::string();
    };
    const auto shownAtOpening = [&] {
        std::pair<std::string, std::string> shown; // observed, true
        inWorksheet([&](ObservedPctWorksheet* w) {
            shown = {w->ObservedPctBox->text().toStdString(), w->TruePctBox->text().toStdString()};
            w->mnu_Exit_Click(1);
        });
        return shown;
    };

    commitTyped("70", true);
    EXPECT_EQ(shownAtOpening().second, "70");
    commitTyped("50", false);
    ASSERT_DOUBLE_EQ(s.SUPctInTol, 50);
    const auto [observed, truePct] = shownAtOpening();
    EXPECT_EQ(truePct, "50");
    expectObservedOf(observed, 50);
    std::string text = summary();
    EXPECT_EQ(SummaryValue(text, 84), observed);
    EXPECT_EQ(SummaryValue(text, 85), "50");

    commitTyped("60", false);
    ASSERT_DOUBLE_EQ(s.SUPctInTol, 60);
    const QString file = env.root() + QStringLiteral("/steps.vxa");
    SaveAnalysisFile(s, file.toStdString());
    AnalysisState saved;
    OpenAnalysisFile(saved, file.toStdString());
    ASSERT_FALSE(saved.OperationFailed);
    EXPECT_DOUBLE_EQ(saved.SUPctInTol, 60);
    expectObservedOf(FormatNumber(saved.ObservedPctInTol, saved.ObservedPctFormat), 60);
    text = summary();
    expectObservedOf(SummaryValue(text, 84), 60);
    EXPECT_EQ(SummaryValue(text, 84),
              FormatNumber(saved.ObservedPctInTol, saved.ObservedPctFormat));
    EXPECT_EQ(shownAtOpening().first, SummaryValue(text, 84));
}

// The worksheet opened again over an analysis it was OK'd on shows what it showed at OK: the true
// % computed from an observed % typed 93.5 with its digits, that observed % as typed, and the
// other instrument identified after a Yes; opened again in the same run and after the analysis
// was saved and opened.
TEST_F(ObservedWorksheetTest, OpenedAgainShowsWhatItShowedAtOk) {
    ObservedPctWorksheet* w = open();
    ui.answer(msg::Yes);
    w->ObservingUnitOption[1]->click();
    typeAsItStands(w->ObsID[0], QStringLiteral("Referenz B"));
    type(w->StatsData[0], QStringLiteral("0.5"));
    type(w->StatsData[1], QStringLiteral("99"));
    type(w->ObservedPctBox, QStringLiteral("93.5"));
    w->CmdCompute->click();
    const QString truePct = w->TruePctBox->text();
    const QString observed = w->ObservedPctBox->text();
    ASSERT_EQ(observed, test::Local(QStringLiteral("93.5")));
    ASSERT_GT(CountDecimals(truePct.toStdString()), 2) << truePct.toStdString();
    w->findChild<QAction*>(QStringLiteral("mnu_Exit(0)"))->trigger();
    const std::string file = (env.root() + QStringLiteral("/observed.qvz")).toStdString();
    for (const bool throughFile : {false, true}) {
        SCOPED_TRACE(throughFile ? "saved and opened" : "in the same run");
        if (throughFile) {
            AnalysisState saved = state();
            SaveAnalysisFile(saved, file);
            ASSERT_TRUE(OpenAnalysisByName(state(), file, [this] { main->RefreshMainScreen(); }));
        }
        w = open();
        EXPECT_EQ(w->TruePctBox->text(), truePct);
        EXPECT_EQ(w->ObservedPctBox->text(), observed);
        EXPECT_TRUE(w->ObsID[0]->isVisibleTo(w));
        EXPECT_EQ(w->ObsID[0]->text(), QStringLiteral("Referenz B"));
        w->mnu_Exit_Click(1);
    }
}

// Opening the worksheet and leaving it with Cancel gives back the observed % held before the
// opening (here one of other inputs, which the load replaced with that of the true % shown),
// format and all, and marks nothing changed; so does Cancel answered No after a computation.
TEST_F(ObservedWorksheetTest, CancelGivesBackTheObservedPctHeldBeforeTheOpening) {
    AnalysisState& s = state();
    for (bool computed : {false, true}) {
        SCOPED_TRACE(computed ? "computed, No" : "nothing done");
        s.ObservedPctInTol = 50;
        s.ObservedPctFormat = "##0.00";
        s.DataChanged = false;
        ObservedPctWorksheet* w = open();
        ASSERT_NE(w->ObservedPctBox->text(), test::Local(QStringLiteral("50.00")));
        if (computed) {
            type(w->TruePctBox, QStringLiteral("90"));
            w->CmdCompute->click();
            ui.answer(msg::No);
        }
        ui.messages.clear();
        w->mnu_Exit_Click(1);
        EXPECT_EQ(ui.messages.size(), computed ? 1u : 0u);
        EXPECT_EQ(s.ObservedPctInTol, 50);
        EXPECT_EQ(s.ObservedPctFormat, "##0.00");
        EXPECT_FALSE(s.DataChanged);
        EXPECT_EQ(s.SUPctInTol, 95);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Opening the worksheet and leaving it with Cancel changes nothing the analysis file holds:
// with nothing typed (the load shows the MTE as the observing parameter, which writes its limit
// and % into the observing record, here 0 and 0), after entries left by Tab (which change
// nothing to ask about), and after a computation answered No.
TEST_F(ObservedWorksheetTest, CancelLeavesTheAnalysisFileAsItWas) {
    AnalysisState& s = state();
    s.InputsChanged = true;
    s.AnalysisScope = "Both";
    ValidateAndPrepare(s); // the statistics as the main window derives them
    ASSERT_FALSE(s.OperationFailed);
    const QString file = env.root() + QStringLiteral("/cancel.vxa");
    const auto typeAndTab = [this](QLineEdit* box, const char* text) {
        type(box, QLatin1String(text));
        QTest::keyClick(box, Qt::Key_Tab);
    };
    struct Case {
        const char* name;
        std::function<void(ObservedPctWorksheet*)> act;
        std::size_t questions; // "Do you want to retain changes?", answered No
    };
    const Case cases[] = {
        {"nothing typed", [](ObservedPctWorksheet*) {}, 0},
        {"true % typed and left by Tab",
         [&](ObservedPctWorksheet* w) { typeAndTab(w->TruePctBox, "90"); }, 0},
        {"observed % typed and left by Tab",
         [&](ObservedPctWorksheet* w) { typeAndTab(w->ObservedPctBox, "93"); }, 0},
        {"true % typed and computed",
         [&](ObservedPctWorksheet* w) {
             typeAndTab(w->TruePctBox, "90");
             w->CmdCompute->click();
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.ObsToleranceOffset = 0;
        s.ObsAOPInTol = 0;
        s.DataChanged = false;
        const QByteArray before = test::SavedAnalysisBytes(s, file);
        ObservedPctWorksheet* w = open();
        c.act(w);
        ui.messages.clear();
        if (c.questions > 0) {
            ui.answer(msg::No);
        }
        w->mnu_Exit_Click(1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(ui.messages.size(), c.questions);
        EXPECT_EQ(s.ObsToleranceOffset, 0);
        EXPECT_EQ(s.ObsAOPInTol, 0);
        EXPECT_EQ(test::SavedAnalysisBytes(s, file).toStdString(), before.toStdString());
    }
}

// Within one opening, Compute computes while the box shows no observed % of the true % with the
// inputs shown: after the observing parameter was chosen again, and after a Compute that gave
// none (another instrument without a limit, which it asks for), which empties the box rather
// than leave the figure of the earlier inputs beside the true %.
TEST_F(ObservedWorksheetTest, ComputeComputesWhileTheBoxShowsNoObservedPctOfTheTruePct) {
    ObservedPctWorksheet* w = open();
    const QString observed = w->ObservedPctBox->text();
    ASSERT_FALSE(observed.isEmpty());
    ui.answer(msg::No);
    w->ObservingUnitOption[1]->click();
    ui.messages.clear();
    w->CmdCompute->click();
    EXPECT_TRUE(w->ObservedPctBox->text().isEmpty()) << "nothing observes without a limit";
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].title, "Missing Data");
    w->ObservingUnitOption[0]->click();
    EXPECT_EQ(w->actionText(), QStringLiteral("Compute Observed %"));
    ui.messages.clear();
    w->CmdCompute->click();
    EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().text;
    // The current MTE's again, in Compute's four decimals (the load's two decimals).
    EXPECT_NEAR(GetControlValue(w->ObservedPctBox), ParseNumber(observed.toStdString()), 0.005);
    w->CmdCompute->click();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "No changes have been made.");
}

// Shift, Ctrl or Alt alone, and an Alt chord no menu takes, are no edits: the boxes keep their
// texts, nothing is marked changed, and Compute still finds nothing to compute.
TEST_F(ObservedWorksheetTest, ModifierKeysAndAltChordsAreNoEdits) {
    AnalysisState& s = state();
    ObservedPctWorksheet* w = open();
    s.DataChanged = false;
    s.ObsPctFromMain = true;
    const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {
        {Qt::Key_Shift, Qt::ShiftModifier},
        {Qt::Key_Control, Qt::ControlModifier},
        {Qt::Key_Alt, Qt::AltModifier},
        {Qt::Key_X, Qt::AltModifier},
        {Qt::Key_5, Qt::AltModifier}};
    for (QLineEdit* box : {w->TruePctBox, w->ObservedPctBox}) {
        const QString shown = box->text();
        box->setFocus(Qt::TabFocusReason);
        for (const auto& [key, modifiers] : keys) {
            QTest::keyClick(box, key, modifiers);
            EXPECT_EQ(box->text(), shown) << box->objectName().toStdString() << " key " << key;
        }
    }
    EXPECT_FALSE(s.DataChanged);
    EXPECT_TRUE(s.ObsPctFromMain);
    EXPECT_TRUE(w->actionText().isEmpty());
    w->CmdCompute_Click();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "No changes have been made.");
}

// An observed % that no true % gives: the message follows the box entered last, and that box
// gets back the value it had when it took the focus; the true % stays as it was.
TEST_F(ObservedWorksheetTest, AnUnreachableObservedPctPutsTheLastEnteredValueBack) {
    AnalysisState& s = state();
    ObservedPctWorksheet* w = open();
    ui.answer(msg::No);
    w->ObservingUnitOption[1]->click();
    const QString observedBefore = w->ObservedPctBox->text();
    const double observedHeld = GetControlValue(w->ObservedPctBox); // the figure it shows
    // Other instrument +-4 at 95 % (u = 2.04): at most 2 Phi(1.96 / 2.04) - 1 = 66 % observed.
    type(w->StatsData[0], QStringLiteral("4"));
    type(w->StatsData[1], QStringLiteral("95"));
    type(w->ObservedPctBox, QStringLiteral("90.00"));
    ui.messages.clear();
    w->CmdCompute->click();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Observed % in-tolerance not feasible.");
    EXPECT_EQ(ui.messages[0].title, "Unrealistic observed % in-tolerance.");
    EXPECT_EQ(w->ObservedPctBox->text(), observedBefore);
    EXPECT_EQ(s.ObservedPctInTol, observedHeld);
    EXPECT_EQ(GetControlValue(w->ObservedPctBox), observedHeld);
    EXPECT_EQ(s.SUPctInTol, 95);

    // +-0.5 makes 90 % reachable; then +-4 typed again is put back to 0.5.
    type(w->StatsData[0], QStringLiteral("0.5"));
    type(w->ObservedPctBox, QStringLiteral("90.00"));
    ui.messages.clear();
    w->CmdCompute->click();
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_GT(s.SUPctInTol, 90);
    const double truePct = GetControlValue(w->TruePctBox); // the true % as shown
    type(w->StatsData[0], QStringLiteral("4"));
    w->CmdCompute->click();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Can't observe the indicated % in-tolerance.");
    EXPECT_EQ(ui.messages[0].title, "Unrealistic measuring parameter limits.");
    EXPECT_EQ(w->StatsData[0]->text(), test::Local(QStringLiteral("0.5")));
    EXPECT_DOUBLE_EQ(s.ObsToleranceOffset, 0.5);
    EXPECT_DOUBLE_EQ(s.SUPctInTol, truePct);

    // +-2 at 95 % reaches 90 % (at most 94.5 %), at 60 % it does not (at most 59 %): the AOP %
    // goes back to 95.
    type(w->StatsData[0], QStringLiteral("2"));
    type(w->StatsData[1], QStringLiteral("60"));
    ui.messages.clear();
    w->CmdCompute->click();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Can't observe the indicated % in-tolerance.");
    EXPECT_EQ(ui.messages[0].title, "Unrealistic measuring parameter % in-tolerance.");
    EXPECT_EQ(w->StatsData[1]->text(), QStringLiteral("95"));
    EXPECT_DOUBLE_EQ(s.MTEPctInTol, 95);
    EXPECT_DOUBLE_EQ(s.ObsAOPInTol, 0.95);
    EXPECT_DOUBLE_EQ(s.SUPctInTol, truePct);
}

// Observed by another instrument +-1.959964 at 95 % (1 : 1), the largest observable value is
// 94.122469 % (closed form 2 Phi(1.959964 / sqrt(1 + sd^2)) - 1, sd = 1.959964 / z, at a true
// % 1e-12 below 100, where the iteration's range ends): 94.123 is not feasible, said at once;
// 94.122 comes from a true % just below 100. Typed with 20 decimals, finer than the doubles
// there, it is answered too: the bracket ends between two neighbouring doubles.
TEST_F(ObservedWorksheetTest, AnObservedPctAboveTheLargestObservableIsNotFeasible) {
    AnalysisState& s = state();
    ObservedPctWorksheet* w = open();
    ui.answer(msg::No);
    w->ObservingUnitOption[1]->click();
    type(w->StatsData[0], QStringLiteral("1.959964"));
    type(w->StatsData[1], QStringLiteral("95"));
    const QString observedBefore = w->ObservedPctBox->text();
    const double observedHeld = GetControlValue(w->ObservedPctBox);
    type(w->ObservedPctBox, QStringLiteral("94.123"));
    ui.messages.clear();
    w->CmdCompute->click();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Observed % in-tolerance not feasible.");
    EXPECT_EQ(w->ObservedPctBox->text(), observedBefore);
    EXPECT_EQ(GetControlValue(w->ObservedPctBox), observedHeld);
    EXPECT_EQ(s.SUPctInTol, 95);

    for (const QString& typed :
         {QStringLiteral("94.122"), QStringLiteral("94.12200000000000000000")}) {
        SCOPED_TRACE(typed.toStdString());
        type(w->ObservedPctBox, typed);
        ui.messages.clear();
        w->CmdCompute->click();
        EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().text;
        EXPECT_GT(s.SUPctInTol, 99.99);
        EXPECT_LT(s.SUPctInTol, 100);
        EXPECT_NEAR(GetControlValue(w->TruePctBox), s.SUPctInTol, 5e-5); // as shown
    }
}

} // namespace
} // namespace vx
