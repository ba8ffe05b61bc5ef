// COMPUTE RISKS on the real main window with the real progress window and engine: the risks
// on display, "Compute not required.", failed validation, the guardband worksheet's read-back
// (only of risks that a successful run produced) and the include-uncertainty check box.
#include "engine/AnalysisState.h"
#include "frame/ui/Computing.h"
#include "mainwindow/plain/MainScreenText.h"
#include "mainwindow/ui/Veltrax.h"

#include "KeptAnalysis.h"
#include "KeptMainWindowOptions.h"
#include "LocalNumber.h"
#include "TempEnvironment.h"
#include "WindowRecordingUi.h"
#include "WithheldFocusReports.h"

#include <QApplication>
#include <QByteArray>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace vx {
namespace {

// The worked Normal example: 10 s +-1.959964 s at 95 % in tolerance, the MTE +-0.489991 s at
// 95 % (4 : 1, u = 0.25 s). Consumer's false accept risk P(out | accepted) = 0.923898 %, false
// reject risk 1.595394 % (mpmath quadrature of the bivariate normal, 30 digits). Against a
// 4 : 1, 95 / 95 baseline the analysis is its own baseline: equivalent ratio 4.
constexpr double kLimit = 1.959964;
constexpr double kMTELimit = 0.489991;

void EnterWorkedExample(AnalysisState& s) {
    s.SUMode = 10;
    s.SUUpperLimit = 10 + kLimit;
    s.SULowerLimit = 10 - kLimit;
    s.SUUpperOffset = s.SULowerOffset = kLimit;
    s.SUPctInTol = 95;
    s.MTENominal = 10;
    s.MTEUpperLimit = 10 + kMTELimit;
    s.MTELowerLimit = 10 - kMTELimit;
    s.MTETotalErrorLimit = s.MTEFixedErrorLimit = kMTELimit;
    s.MTEPctInTol = 95;
    s.BaselineSUPctInTol = 95;
    s.BaselineMTEPctInTol = 95;
    s.EqRatioBeep = false;
    s.InputsChanged = true;
}

// The progress window on the screen, or nullptr.
QWidget* visibleProgressWindow() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QStringLiteral("Computing") && window->isVisible()) {
            return window;
        }
    }
    return nullptr;
}

class ComputeRequestTest : public ::testing::Test {
    // First: put back after everything else has gone.
    test::KeptAnalysis keptAnalysis_;
    test::KeptMainWindowOptions keptOptions_;

protected:
    void SetUp() override {
        ui.qt().registerWindow(
            "Computing", [] { ShowComputing(); }, [] { UnloadComputing(); });
        w = VeltraxInstance();
        if (!w->isVisible()) {
            w->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        }
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        w->TwoSideOption->setChecked(true);
        w->chk_IncludeGuardbands->setChecked(false);
        w->PhysLimitRequired->setChecked(false);
        state() = AnalysisState{};
        EnterWorkedExample(state());
        w->UpdateCommandStates();
        w->RefreshMainScreen();
        ui.messages.clear();
        ui.windowsShown.clear();
    }

    QString shown(QLabel* label) { return label->text().trimmed(); }

    test::TempEnvironment env;
    test::WindowRecordingUi ui;
    Veltrax* w = nullptr;
};

TEST_F(ComputeRequestTest, ComputesShowsTheRisksAndThenAnswersNotRequired) {
    AnalysisState& s = state();
    bool enabledDuringRun = true;
    QPointer<QWidget> progress;
    ui.onYield = [&] {
        enabledDuringRun = w->ComputeResults->isEnabled();
        if (!progress) {
            progress = visibleProgressWindow();
        }
    };
    w->ComputeResults->click();

    EXPECT_EQ(ui.windowsShown, std::vector<std::string>{"Computing"});
    EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().text;
    EXPECT_FALSE(enabledDuringRun);
    EXPECT_TRUE(w->ComputeResults->isEnabled());
    EXPECT_FALSE(s.OperationFailed);
    EXPECT_FALSE(s.ComputeRequested);
    EXPECT_NEAR(s.FalseAcceptRisk, 0.923898, 5e-6);
    EXPECT_NEAR(s.FalseRejectRisk, 1.595394, 5e-6);
    EXPECT_EQ(shown(w->AcceptRisk), test::Local(QStringLiteral("0.9239")));
    EXPECT_EQ(shown(w->AcceptUnits), QStringLiteral("%"));
    EXPECT_EQ(shown(w->RejectRisk), test::Local(QStringLiteral("1.5954")));
    EXPECT_EQ(shown(w->RejectUnits), QStringLiteral("%"));
    EXPECT_EQ(shown(w->AccRatEquivalent1Box), test::Local(QStringLiteral("4.00")));
    EXPECT_TRUE(s.RiskPlotStale);
    EXPECT_TRUE(s.GuardbandResultsStale);
    EXPECT_EQ(w->focusWidget(), w->SystemIDBox);
    ASSERT_FALSE(progress.isNull()) << "the run yields while the progress window is up";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(progress.isNull()) << "the request unloads the progress window";
    ui.onYield = nullptr;

    // Nothing changed: no second computation.
    ui.windowsShown.clear();
    w->ComputeResults->click();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "No changes have been made.\r\nCompute not required.");
    EXPECT_EQ(ui.messages[0].title, "Compute Not Required");
    EXPECT_EQ(ui.messages[0].style, msg::Information);
    EXPECT_TRUE(ui.windowsShown.empty());
    EXPECT_TRUE(s.OperationFailed);
    EXPECT_FALSE(s.ComputeRequested);
    EXPECT_EQ(shown(w->AcceptRisk), test::Local(QStringLiteral("0.9239")));

    // A changed false accept convention forces the computation although no input changed.
    ui.messages.clear();
    s.RiskOptionChanged = true;
    w->ComputeResults->click();
    EXPECT_EQ(ui.windowsShown, std::vector<std::string>{"Computing"});
    EXPECT_FALSE(s.RiskOptionChanged);
}

// The user edits a field and clicks COMPUTE RISKS without leaving it. The window system
// delivers the button's release right behind its press; the field's check (which lets events
// run) must not swallow it, and it runs before the inputs are compared.
TEST_F(ComputeRequestTest, AClickWhileAFieldIsEditedChecksTheFieldAndComputes) {
    AnalysisState& s = state();
    w->PctInTolBox->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(w->PctInTolBox->hasFocus());
    QTest::keyClicks(w->PctInTolBox, QStringLiteral("90"));
    const QPoint centre = w->ComputeResults->rect().center();
    QCoreApplication::postEvent(w->ComputeResults,
                                new QMouseEvent(QEvent::MouseButtonRelease, centre,
                                                w->ComputeResults->mapToGlobal(centre),
                                                Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    QTest::mousePress(w->ComputeResults, Qt::LeftButton, Qt::NoModifier, centre);
    QApplication::processEvents();

    EXPECT_EQ(ui.windowsShown, std::vector<std::string>{"Computing"});
    EXPECT_EQ(s.SUPctInTol, 90);
    // 90 % in tolerance: P(out | accepted) = 1.564476 %, false reject risk 2.140446 %
    // (mpmath quadrature, 30 digits).
    EXPECT_EQ(shown(w->AcceptRisk), test::Local(QStringLiteral("1.5645")));
    EXPECT_EQ(shown(w->RejectRisk), test::Local(QStringLiteral("2.1404")));
}

// COMPUTE RISKS runs under the command gate, which ends the edit of the box being typed in; no
// event loop pass runs between that box's leave (the % of reading entry's hand-over included)
// and the request's reading of the inputs, so a key queued meanwhile (posted to that box) waits
// for the request and cannot edit the box behind the value its leave stored.
TEST_F(ComputeRequestTest, AKeyQueuedBehindTheRequestWaitsForIt) {
    AnalysisState& s = state();
    QString shownAtRun;
    double storedAtRun = -1;
    ui.qt().registerWindow(
        "Computing",
        [&] {
            shownAtRun = w->MTEPctOfReadingBox->text();
            storedAtRun = s.MTEPctOfReading;
        },
        [] {});
    w->MTEPctOfReadingBox->setFocus(Qt::TabFocusReason);
    w->MTEPctOfReadingBox->selectAll();
    QTest::keyClicks(w->MTEPctOfReadingBox, test::Local(QStringLiteral("0.1")));
    QCoreApplication::postEvent(
        w->MTEPctOfReadingBox,
        new QKeyEvent(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, QStringLiteral("5")));
    w->ComputeResults->click();
    EXPECT_EQ(storedAtRun, 0.1);
    EXPECT_EQ(shownAtRun, test::Local(QStringLiteral("0.1")));
    QCoreApplication::removePostedEvents(w->MTEPctOfReadingBox, QEvent::KeyPress);
}

// A window manager reports focus changes when it gets to them: a short run can end before the
// progress window is reported as focused, or the reports come after the request has ended.
// Each computation of a sweep of the MTE % in-tolerance shows its own risks all the same,
// with the window system's focus reports withheld, and reports arriving late change nothing.
TEST_F(ComputeRequestTest, EachComputeShowsItsOwnRisksWhateverTheFocusReports) {
    AnalysisState& s = state();
    QString previous;
    for (const char* pct : {"95", "94", "93", "92", "91", "90"}) {
        SCOPED_TRACE(pct);
        ui.windowsShown.clear();
        // The user comes back to the window (no window manager does that here).
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        test::WithheldFocusReports reports(w);
        w->MTEPctInTolBox->setFocus(Qt::TabFocusReason);
        w->MTEPctInTolBox->selectAll();
        QTest::keyClicks(w->MTEPctInTolBox, QString::fromLatin1(pct));
        w->ComputeResults->click();
        EXPECT_GT(reports.count(), 0) << "the progress window took the focus and gave it back";
        ASSERT_EQ(ui.windowsShown, std::vector<std::string>{"Computing"});
        ASSERT_FALSE(s.OperationFailed);
        EXPECT_EQ(s.MTEPctInTol, QByteArray(pct).toDouble());
        const QString risk = shown(w->AcceptRisk);
        EXPECT_EQ(risk, QString::fromStdString(
                            ComputedFalseAcceptText(s.FalseAcceptRisk, s.FalseAcceptUnits)));
        EXPECT_EQ(shown(w->RejectRisk), QString::fromStdString(ComputedFalseRejectText(
                                            s.FalseRejectRisk, s.FalseRejectUnits)));
        if (previous.isEmpty()) {
            EXPECT_EQ(risk, test::Local(QStringLiteral("0.9239"))) << "the worked example at 95 %";
        } else {
            EXPECT_NE(risk, previous) << "a changed MTE % in-tolerance changes the risk";
        }
        previous = risk;

        // The reports that were withheld arrive now: the display stays as it is.
        reports.deliverLate();
        QApplication::processEvents();
        EXPECT_EQ(shown(w->AcceptRisk), risk);
    }
    // The display was right, so a second press has nothing to compute.
    ui.messages.clear();
    w->ComputeResults->click();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].title, "Compute Not Required");
}

TEST_F(ComputeRequestTest, AFailedValidationOpensNoProgressWindow) {
    AnalysisState& s = state();
    s = AnalysisState{}; // nothing entered
    w->RefreshMainScreen();
    w->ComputeResults->click();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "No data have been entered for analysis.");
    EXPECT_TRUE(ui.windowsShown.empty());
    EXPECT_TRUE(s.OperationFailed);
    EXPECT_FALSE(s.ComputeRequested);
    EXPECT_TRUE(w->ComputeResults->isEnabled());
}

TEST_F(ComputeRequestTest, GuardbandWorksheetTakesOverTheDisplayedRisks) {
    AnalysisState& s = state();
    s.IncludeGuardbands = true;
    s.GuardbandsChanged = true;
    w->RefreshMainScreen();
    ASSERT_TRUE(w->chk_IncludeGuardbands->isChecked());
    w->ComputeResults->click();
    ASSERT_FALSE(s.OperationFailed);
    // The risks on display in their units (not fractions), as the panels hold them, never
    // read back from their four decimals: 0.923898 % and 1.595394 % (mpmath, see above).
    EXPECT_EQ(s.WorksheetFalseAcceptRisk, s.FalseAcceptRisk);
    EXPECT_NEAR(s.WorksheetFalseAcceptRisk, 0.923898, 5e-6);
    EXPECT_EQ(s.WorksheetFalseAcceptUnits, "%");
    EXPECT_EQ(s.WorksheetFalseRejectRisk, s.FalseRejectRisk);
    EXPECT_NEAR(s.WorksheetFalseRejectRisk, 1.595394, 5e-6);
    EXPECT_EQ(s.WorksheetFalseRejectUnits, "%");
    EXPECT_EQ(s.WorksheetEqRatio, s.EquivalentRatio);
    EXPECT_NEAR(s.WorksheetEqRatio, 4, 5e-3);
    EXPECT_TRUE(s.WorksheetEqRatioComputed);
    EXPECT_FALSE(s.GuardbandsChanged);

    // Without the ratio option the worksheet keeps no ratio.
    s.EqRatioCompute = false;
    s.UpperGuardbandMultiplier = s.LowerGuardbandMultiplier = 0.9;
    w->ComputeResults->click();
    ASSERT_FALSE(s.OperationFailed);
    EXPECT_EQ(s.WorksheetEqRatio, 0);
    EXPECT_FALSE(s.WorksheetEqRatioComputed);
    EXPECT_LT(s.WorksheetFalseAcceptRisk, 0.9239) << "guardbands lower the false accept risk";
}

// A run that ends in failure (guardband limits that accept nothing) or is cancelled in its
// ratio search: the guardband worksheet keeps its own results rather than take over risks
// that the run did not produce.
TEST_F(ComputeRequestTest, AFailedOrCancelledRunLeavesTheWorksheetRisksAlone) {
    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "cancelled" : "failed");
        SetUp();
        AnalysisState& s = state();
        s.IncludeGuardbands = true;
        if (cancel) {
            s.BaselineMTEPctInTol = 90; // a ratio search of several steps
        } else {
            s.UpperGuardbandMultiplier = s.LowerGuardbandMultiplier = 0;
        }
        // Risks of an earlier computation on display, and the worksheet's own results.
        s.FalseAcceptRisk = 2.5;
        s.FalseRejectRisk = 3.5;
        s.WorksheetFalseAcceptRisk = 0.125;
        s.WorksheetFalseRejectRisk = 0.25;
        s.WorksheetEqRatio = 7;
        s.GuardbandsChanged = true;
        w->RefreshMainScreen();
        ASSERT_EQ(shown(w->AcceptRisk), test::Local(QStringLiteral("2.5000")));
        ui.onYield = [&] {
            QWidget* progress = visibleProgressWindow();
            if (cancel && progress && s.FalseAcceptRisk != 2.5) {
                progress->findChild<QPushButton*>(QStringLiteral("Cmd_Cancel"))->click();
                ui.onYield = nullptr;
            }
        };
        w->ComputeResults->click();

        EXPECT_TRUE(s.OperationFailed);
        if (!cancel) {
            ASSERT_FALSE(ui.messages.empty());
            EXPECT_EQ(ui.messages.back().title, "Compute Failed");
            EXPECT_EQ(s.FalseAcceptRisk, 2.5);
        }
        EXPECT_EQ(s.WorksheetFalseAcceptRisk, 0.125);
        EXPECT_EQ(s.WorksheetFalseRejectRisk, 0.25);
        EXPECT_EQ(s.WorksheetEqRatio, 7);
        EXPECT_TRUE(s.GuardbandsChanged);
        EXPECT_TRUE(s.GuardbandResultsStale);
        EXPECT_TRUE(w->ComputeResults->isEnabled());
        EXPECT_FALSE(s.ComputeRequested);
    }
}

TEST_F(ComputeRequestTest, IncludeUncertaintyMarksTheResultsStaleAndRederivesTheMTE) {
    AnalysisState& s = state();
    s.InputsChanged = false;
    s.ResultsStale = false;
    w->chk_IncludeUncertainty->setChecked(true);
    EXPECT_EQ(s.IncludeProcessUncertainty, 1);
    EXPECT_TRUE(s.ResultsStale);
    EXPECT_EQ(s.AnalysisScope, "MTE");
    EXPECT_GT(s.TestUncertainty, 0) << "the MTE statistics were derived";
    w->chk_IncludeUncertainty->setChecked(false);
    EXPECT_EQ(s.IncludeProcessUncertainty, 0);
    EXPECT_TRUE(s.ResultsStale);
    EXPECT_TRUE(ui.messages.empty());
}

} // namespace
} // namespace vx
