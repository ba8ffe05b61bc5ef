// The uncertainty worksheet's totals combine each row's value as computed, whatever its cell
// shows: a standard uncertainty found from typed limits, the MTE's own, a sample's; on the
// screen, in the analysis, in the report, and after the analysis is saved and opened again.
// Its Cancel takes nothing typed, however it is given.
#include "LocalNumber.h"
#include "UncertaintyWorksheetTest.h"

#include "files/core/AnalysisFile.h"
#include "files/core/FileCommands.h"
#include "frame/ui/NumberControls.h"
#include "frame/ui/ToolbarImages.h"
#include "reports/core/PrintSubs.h"
#include "uncertainty/ui/DataEntryWorksheet.h"

#include "ModalMessageUi.h"
#include "ReportRecording.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QTableWidget>
#include <QToolBar>
#include <QtTest/qtestspontaneevent.h>

#include <algorithm>
#include <cmath>

namespace vx {
namespace {

using test::indexed;

// Independent figures (scipy 1.10: norm.ppf, t.ppf; numpy.std with ddof=1):
//   MTE +-0.25 at 95 %:     u0 = 0.25 / 1.959963985 = 0.12755336423116348
//   +-0.1 at 95 %:          u3 = 0.1 / 1.959963985 = 0.0510213456924654
//   total of the two:       hypot(u0, u3) = 0.13737917761785412 (0.13742 from the cells'
//                           0.1276 and 0.05102)
//   ten readings 10.02, 9.97, 10.05, 9.99, 10.01, 9.96, 10.04, 10.00, 9.98, 10.03:
//                           s = 0.030276503540974564, t(9, 95 %) = 2.2621571627409915,
//                           limits t s = 0.06849020934796861 (0.06850 from the cell's 0.03028)
//   process:                hypot(u3, s) = 0.05932827641973684, Welch-Satterthwaite
//                           9 (u3^2 + s^2)^2 / s^4 = 132.6986661669319
//   total:                  sqrt(u0^2 + u3^2 + s^2) = 0.14067588673836237, degrees of freedom
//                           9 (u0^2 + u3^2 + s^2)^2 / s^4 = 4194.674604218104
constexpr double kU0 = 0.12755336423116348;
constexpr double kU3 = 0.0510213456924654;
constexpr double kTwoRowTotal = 0.13737917761785412;
constexpr double kLimits1 = 0.06849020934796861;
constexpr double kProcess = 0.05932827641973684;
constexpr double kProcessDf = 132.6986661669319;
constexpr double kTotal = 0.14067588673836237;
constexpr double kTotalDf = 4194.674604218104;

class FiguresTest : public test::UncertaintyWorksheetTest {
protected:
    void SetUp() override {
        UncertaintyWorksheetTest::SetUp();
        ui.qt().registerWindow(
            "DataEntryWorksheet", [] { ShowDataEntryWorksheet(); },
            [] { UnloadDataEntryWorksheet(); });
        state().ModeUnits = "V";
    }

    void include(int row) {
        auto* box = get<QCheckBox>(indexed("IncludeBox", row));
        if (!box->isChecked()) {
            QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
            QApplication::processEvents();
        }
    }
    double figure(const char* name) { return GetControlValue(box(name)); }

    // Row 1 from the ten readings, pasted into the data entry worksheet its panel opens.
    void readings() {
        auto* poll = new QTimer;
        poll->setInterval(5);
        QObject::connect(poll, &QTimer::timeout, [poll] {
            if (!DataEntryWorksheetLoaded() || !DataEntryWorksheetInstance()->isVisible()) {
                return;
            }
            poll->stop();
            poll->deleteLater();
            DataEntryWorksheet* d = DataEntryWorksheetInstance();
            d->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(d));
            EXPECT_TRUE(QTest::qWaitFor(
                [d] { return QGuiApplication::focusWindow() == d->windowHandle(); }));
            auto* grid = d->findChild<QTableWidget*>(QStringLiteral("ss"));
            QApplication::clipboard()->setText(test::Local(QStringLiteral(
                "10.02\n9.97\n10.05\n9.99\n10.01\n9.96\n10.04\n10.00\n9.98\n10.03\n")));
            grid->setFocus(Qt::OtherFocusReason);
            grid->setCurrentCell(0, 0);
            d->EditCommand("Paste");
            d->findChild<QAction*>(QStringLiteral("mnu_Exit(0)"))->trigger();
        });
        poll->start();
        QLabel* panel = get<QLabel>(QStringLiteral("cmd_Random(1)"));
        QTest::mouseClick(panel, Qt::LeftButton, {}, panel->rect().center());
        QApplication::processEvents();
        ASSERT_FALSE(DataEntryWorksheetLoaded());
    }

    // The worksheet's rows and totals as they show them and the values behind them.
    void expectTypeATotals() {
        EXPECT_EQ(box("LimitsBox", 1)->text(), test::Local(QStringLiteral("0.06849")));
        // The program's t factor agrees with scipy's to about 1e-11.
        EXPECT_NEAR(GetControlValue(box("LimitsBox", 1)), kLimits1, 1e-11);
        EXPECT_EQ(box("txt_ProcessUncertainty")->text(), test::Local(QStringLiteral("0.05933 V")));
        EXPECT_NEAR(figure("txt_ProcessUncertainty"), kProcess, 1e-15);
        EXPECT_EQ(box("txt_ProcessDf")->text(), test::Local(QStringLiteral("132.70")));
        EXPECT_EQ(box("MTEErrorSigmaBox")->text(), test::Local(QStringLiteral("0.14068 V")));
        EXPECT_NEAR(figure("MTEErrorSigmaBox"), kTotal, 1e-15);
        EXPECT_EQ(box("txt_TotalDegFreedom")->text(), test::Local(QStringLiteral("4,194.67")));
        EXPECT_NEAR(figure("txt_TotalDegFreedom"), kTotalDf, 1e-9);
    }
    void expectTypeAAnalysis() {
        const AnalysisState& s = state();
        EXPECT_NEAR(s.ProcessUncertainty, kProcess, 1e-15);
        EXPECT_NEAR(s.ProcessEffectiveDf, kProcessDf, 1e-9);
        EXPECT_NEAR(s.TotalEffectiveDf, kTotalDf, 1e-9);
        EXPECT_NEAR(s.TestUncertainty, kTotal, 1e-15); // the process uncertainty included
    }
};

TEST_F(FiguresTest, TotalsCombineEachRowAsComputedBeforeAndAfterTheFileIsOpenedAgain) {
    AnalysisState& s = state();
    s.SymbolFontName.clear(); // infinite degrees of freedom show "> 5000" and count as infinite
    inWorksheet([&](MTEError&) {
        type(box("LimitsBox", 3), "0.1");
        type(box("ConfidenceBox", 3), "95");
        include(3);
        include(0);
        EXPECT_EQ(box("UncertaintyBox", 0)->text(), test::Local(QStringLiteral("0.1276")));
        EXPECT_EQ(box("UncertaintyBox", 3)->text(), test::Local(QStringLiteral("0.05102")));
        EXPECT_EQ(box("MTEErrorSigmaBox")->text(), test::Local(QStringLiteral("0.13738 V")));
        EXPECT_NEAR(figure("MTEErrorSigmaBox"), kTwoRowTotal, 1e-15);
        EXPECT_NEAR(figure("txt_ProcessUncertainty"), kU3, 1e-15);

        readings();
        include(1);
        expectTypeATotals();
        get<QCheckBox>(QStringLiteral("OptUncertainty"))->click();
        get<QAction>(QStringLiteral("mnu_Exit(1)"))->trigger();
    });
    expectTypeAAnalysis();

    const std::string file = (env.root() + QStringLiteral("/figures.qvz")).toStdString();
    AnalysisState saved = s;
    SaveAnalysisFile(saved, file);
    ASSERT_TRUE(OpenAnalysisByName(s, file, [this] { w->RefreshMainScreen(); }));
    expectTypeAAnalysis();
    inWorksheet([&](MTEError&) {
        expectTypeATotals();
        EXPECT_NEAR(GetControlValue(box("UncertaintyBox", 3)), kU3, 1e-15);
        EXPECT_NEAR(GetControlValue(box("UncertaintyBox", 0)), kU0, 1e-15);
    });
    expectTypeAAnalysis();

    // The report: the MTE's own bias uncertainty and the total degrees of freedom, whole.
    ReportDocument doc(std::make_shared<FixedTextMeasurer>());
    doc.StartDoc();
    s.IncludeMTEBias = 1;
    PrintUncertaintyReport(doc, s);
    doc.EndDoc();
    ResetReportPorts();
    const std::vector<std::string> texts = test::WrittenTexts(doc);
    const auto df = std::find(texts.begin(), texts.end(), "Degrees of Freedom:");
    ASSERT_NE(df, texts.end());
    EXPECT_EQ(*(df + 1), test::Local("4,195\n"));
    EXPECT_TRUE(ui.messages.empty());
}

// A typed MTE error limit shows the digits it was typed with in the "MTE Bias" row's Error Limits,
// never rounded (0.4900) or padded (0.0001000, 0.2500), and so the row is kept for the reports'
// table of process uncertainties; its standard uncertainty, derived, shows four significant
// digits.
TEST_F(FiguresTest, TheMTEBiasRowShowsTheErrorLimitAsTyped) {
    for (const char* typed : {"0.4899910", "0.0001", "0.25"}) {
        SCOPED_TRACE(typed);
        w->activateWindow(); // the worksheet that closed left no window active
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        enterMain(w->MTEFixedOffsetBox, typed);
        const QString limit = test::Local(QLatin1String(typed));
        inWorksheet([&](MTEError& sheet) {
            EXPECT_EQ(box("LimitsBox", 0)->text(), limit);
            sheet.mnu_Exit_Click(1); // OK keeps the row's texts
        });
        EXPECT_EQ(state().ErrorSourceTable[0][1], limit.toStdString());
    }
}

// A row given only its standard uncertainty, included: a new uncertainty, or 0, brings the totals
// up to date at once (hypot(u0, 0.2) = 0.23721269090562558, hypot(u0, 0.25) =
// 0.28065968846039835, u0 = 0.12755336423116348 alone; closed forms).
TEST_F(FiguresTest, ARowGivenOnlyItsUncertaintyUpdatesTheTotalsAtOnce) {
    inWorksheet([&](MTEError&) {
        include(0);
        type(box("UncertaintyBox", 4), "0.2");
        include(4);
        EXPECT_NEAR(figure("MTEErrorSigmaBox"), 0.23721269090562558, 1e-15);
        const struct {
            const char* typed;
            double total;
            const char* shown;
        } cases[] = {{"0.25", 0.28065968846039835, "0.2807 V"}, {"0", kU0, "0.1276 V"}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.typed);
            type(box("UncertaintyBox", 4), c.typed);
            EXPECT_NEAR(figure("MTEErrorSigmaBox"), c.total, 1e-15);
            EXPECT_EQ(box("MTEErrorSigmaBox")->text(), test::Local(QLatin1String(c.shown)));
            EXPECT_TRUE(box("LimitsBox", 4)->text().isEmpty());
        }
        EXPECT_TRUE(ui.messages.empty());
    });
}

// Cancel takes nothing typed, even a mistyped number: by its menu item, its tool button or the
// close box, no refusal message, the worksheet closes, and the analysis is as it was. (Ended as
// Tab would, "1.2.3" would be refused and the worksheet stay open.) Cancel is known by its mark,
// whatever its caption says: a translated caption changes nothing.
TEST_F(FiguresTest, CancelTakesNothingTypedHoweverItIsGiven) {
    test::ModalMessageUi modal;
    modal.qt().registerWindow(
        "MTEError", [] { ShowMTEError(); }, [] { UnloadMTEError(); });
    AnalysisState& s = state();
    const auto table = s.ErrorSourceTable;
    const double process = s.ProcessUncertainty;
    for (const char* way : {"menu item", "tool button", "close box"}) {
        SCOPED_TRACE(way);
        inWorksheet([&](MTEError& sheet) {
            get<QAction>(QStringLiteral("mnu_Exit(2)"))->setText(QStringLiteral("&Abbrechen"));
            for (QAction* button : get<QToolBar>(QStringLiteral("tb_Sigma"))->actions()) {
                if (ToolbarKey(button) == "cancel") {
                    button->setText(QStringLiteral("Abbrechen"));
                }
            }
            QLineEdit* limits = box("LimitsBox", 3);
            QTest::mouseClick(limits, Qt::LeftButton);
            QTest::keyClicks(limits, QStringLiteral("1.2.3"));
            if (std::string(way) == "menu item") {
                get<QAction>(QStringLiteral("mnu_Exit(2)"))->trigger();
            } else if (std::string(way) == "tool button") {
                for (QAction* button : get<QToolBar>(QStringLiteral("tb_Sigma"))->actions()) {
                    if (ToolbarKey(button) == "cancel") {
                        button->trigger();
                    }
                }
            } else {
                QCloseEvent closeBox;
                QSpontaneKeyEvent::setSpontaneous(&closeBox);
                qApp->notify(&sheet, &closeBox);
            }
            EXPECT_FALSE(MTEErrorLoaded());
        });
        EXPECT_TRUE(modal.messages.empty()) << modal.messages.front().text;
        EXPECT_EQ(s.ErrorSourceTable, table);
        EXPECT_EQ(s.ProcessUncertainty, process);
    }
}

} // namespace
} // namespace vx
