// The guardband worksheet window on the offscreen platform: its load from the analysis, the
// multiplier and k-factor entries, the symmetry checks, OK, Cancel and the close box, the links
// of its procedure text and its menus.
#include "worksheets/ui/GuardbandAnalysis.h"

#include "frame/plain/NumberFormat.h"
#include "frame/plain/NumberText.h"
#include "mainwindow/ui/Veltrax.h"

#include "KeptAnalysis.h"
#include "KeptMainWindowOptions.h"
#include "LocalNumber.h"
#include "TempEnvironment.h"
#include "WindowRecordingUi.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace vx {
namespace {

// The normal two-sided example: 10 +-1.959964 at 95 %, test uncertainty u = 0.25.
constexpr double kT = 1.959964;
constexpr double kU = 0.25;

void EnterNormalExample(AnalysisState& s) {
    s.SUMode = 10;
    s.SUUpperOffset = s.SULowerOffset = kT;
    s.SUUpperLimit = 10 + kT;
    s.SULowerLimit = 10 - kT;
    s.SUPctInTol = 95;
    s.TestUncertainty = kU;
    s.SUDistribution = "Normal";
}

QString Fmt(double value, const char* mask) {
    return QString::fromStdString(FormatNumber(value, mask));
}

class GuardbandWorksheetTest : public ::testing::Test {
    // First: put back after everything else has gone.
    test::KeptAnalysis keptAnalysis_;
    test::KeptMainWindowOptions keptOptions_;

protected:
    void SetUp() override {
        ui.qt().registerWindow(
            "GuardbandAnalysis", [] { ShowGuardbandAnalysis(); },
            [] { UnloadGuardbandAnalysis(); });
        main = VeltraxInstance();
        if (!main->isVisible()) {
            main->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
        }
        state() = AnalysisState{};
        EnterNormalExample(state());
        main->chk_IncludeGuardbands->setChecked(false);
        // The commands as this fixture's windows make them (not as an earlier test left them).
        main->UpdateCommandStates();
        ui.messages.clear();
    }

    void TearDown() override {
        UnloadGuardbandAnalysis();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The worksheet loaded from the state and shown (not modally), active.
    GuardbandAnalysis* open() {
        GuardbandAnalysis* w = GuardbandAnalysisInstance();
        w->show();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        return w;
    }

    // Types into a box as the user would: focus (which selects its text), keys (a number in
    // the program's separators: Local).
    static void type(QLineEdit* box, const QString& keys) {
        box->setFocus(Qt::TabFocusReason);
        box->selectAll();
        QTest::keyClicks(box, test::Local(keys));
    }

    static void leave(GuardbandAnalysis* w) {
        w->txt_DisplayedResolution->setFocus(Qt::TabFocusReason);
    }

    test::TempEnvironment env;
    test::WindowRecordingUi ui;
    Veltrax* main = nullptr;
};

TEST_F(GuardbandWorksheetTest, OpenedFromTheMainWindowAZeroMultiplierShowsAndStaysOne) {
    AnalysisState& s = state();
    s.UpperGuardbandMultiplier = 0;
    s.LowerGuardbandMultiplier = 0;
    QString upperShown, lowerShown;
    bool openFlag = false;
    QTimer::singleShot(0, [&] {
        GuardbandAnalysis* w = GuardbandAnalysisInstance();
        upperShown = w->UpperMultiplierBox->text();
        lowerShown = w->LowerMultiplierBox->text();
        openFlag = state().GuardbandWorksheetOpen;
        w->mnu_Exit_Click(1);
    });
    ASSERT_TRUE(main->RunCommand(QStringLiteral("CtrlGuardband")));
    EXPECT_EQ(upperShown, QStringLiteral("1"));
    EXPECT_EQ(lowerShown, QStringLiteral("1"));
    EXPECT_TRUE(openFlag);
    EXPECT_TRUE(ui.messages.empty()) << "nothing changed: no question";
    EXPECT_EQ(s.UpperGuardbandMultiplier, 1);
    EXPECT_EQ(s.LowerGuardbandMultiplier, 1);
    EXPECT_FALSE(s.GuardbandWorksheetOpen);
}

// Multipliers of 1 (no guardband) with a process uncertainty: the k-factor boxes open showing
// what typing 1 leaves in them (the upper 0.0000, the lower empty), not a figure 0 with other
// decimals.
TEST_F(GuardbandWorksheetTest, AMultiplierOfOneShowsTheKFactorsAsTypingOneLeavesThem) {
    state().UpperGuardbandMultiplier = state().LowerGuardbandMultiplier = 1;
    ASSERT_NE(state().TestUncertainty, 0);
    QStringList opened, typed;
    QTimer::singleShot(0, [&] {
        GuardbandAnalysis* w = GuardbandAnalysisInstance();
        opened = {w->txt_kFactor[0]->text(), w->txt_kFactor[1]->text()};
        for (QLineEdit* box : {w->UpperMultiplierBox, w->LowerMultiplierBox}) {
            box->setFocus(Qt::TabFocusReason);
            box->selectAll();
            QTest::keyClicks(box, QStringLiteral("1"));
            w->txt_DisplayedResolution->setFocus(Qt::TabFocusReason);
        }
        typed = {w->txt_kFactor[0]->text(), w->txt_kFactor[1]->text()};
        w->mnu_Exit_Click(1);
    });
    ASSERT_TRUE(main->RunCommand(QStringLiteral("CtrlGuardband")));
    EXPECT_EQ(opened, (QStringList{test::Local(QStringLiteral("0.0000")), QString()}));
    EXPECT_EQ(opened, typed);
}

TEST_F(GuardbandWorksheetTest, TypedLowerMultiplierGivesTheKFactorAtOnceAndOnLeaving) {
    GuardbandAnalysis* w = open();
    type(w->LowerMultiplierBox, QStringLiteral("0.9"));
    // k = 0.1 x T / u = 0.7839856: four significant digits, not the one decimal typed.
    EXPECT_EQ(w->txt_kFactor[1]->text(), test::Local(QStringLiteral("0.7840")));
    QTest::keyClick(w->LowerMultiplierBox, Qt::Key_5);
    leave(w);
    // The multiplier as typed (0.95, never 0.9500), the k-factor as it was shown while typing:
    // k = 0.05 x T / u = 0.3919928, a derived figure of four significant digits.
    EXPECT_EQ(w->LowerMultiplierBox->text(), test::Local(QStringLiteral("0.95")));
    EXPECT_EQ(w->txt_kFactor[1]->text(), test::Local(QStringLiteral("0.3920")));
    EXPECT_DOUBLE_EQ(state().LowerGuardbandMultiplier, 0.95);
    EXPECT_NEAR(state().LowerKFactor, 0.05 * kT / kU, 1e-12);
    EXPECT_FALSE(state().LowerKFactorEntered);
}

// A typed multiplier is shown with the decimals typed, after leaving its box, in the format OK
// keeps and at the next opening (0.83, never 0.8300); the k-factors it gives, derived figures,
// show the same digits on both sides each time: k = 0.17 x T / u = 1.33277552 has the
// multiplier's two decimals raised to four significant digits, 1.333.
TEST_F(GuardbandWorksheetTest, ATypedMultiplierKeepsItsDecimalsAndBothKFactorsAgree) {
    state().SymmetricGuardbandLimits = true;
    GuardbandAnalysis* w = open();
    ASSERT_TRUE(w->SymmetryCheckBox->isChecked());
    const QString m = test::Local(QStringLiteral("0.83"));
    const QString k = Fmt((1 - 0.83) * kT / kU, "#,##0.000");
    const auto expectShown = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(w->UpperMultiplierBox->text(), m);
        EXPECT_EQ(w->LowerMultiplierBox->text(), m);
        EXPECT_EQ(w->txt_kFactor[0]->text(), k);
        EXPECT_EQ(w->txt_kFactor[1]->text(), k);
    };
    type(w->UpperMultiplierBox, QStringLiteral("0.83"));
    leave(w);
    expectShown("left");
    w->mnu_Exit_Click(0);
    EXPECT_EQ(state().UpperGuardbandFormat, "#,##0.00");
    EXPECT_EQ(state().LowerGuardbandFormat, "#,##0.00");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    w = open();
    expectShown("opened again");
}

TEST_F(GuardbandWorksheetTest, SmallKFactorsShowMoreDecimals) {
    // u so large that k = 0.1 x T / u is below 0.05: six decimals, or up to eleven.
    const std::pair<double, const char*> cases[] = {{100, "0.001960"}, {1e6, "0.00000019600"}};
    for (const auto& [u, shown] : cases) {
        state().TestUncertainty = u;
        GuardbandAnalysis* w = open();
        type(w->LowerMultiplierBox, QStringLiteral("0.9"));
        EXPECT_EQ(w->txt_kFactor[1]->text(), test::Local(QLatin1String(shown))) << u;
        UnloadGuardbandAnalysis();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(GuardbandWorksheetTest, SingleSidedUpperHasNoLowerSide) {
    AnalysisState& s = state();
    s.ToleranceTwoSided = false;
    s.ToleranceSingleUpper = true;
    GuardbandAnalysis* w = open();
    for (QWidget* box :
         {static_cast<QWidget*>(w->LowerMultiplierBox), static_cast<QWidget*>(w->txt_kFactor[1])}) {
        EXPECT_FALSE(box->isVisibleTo(w));
        EXPECT_FALSE(box->isEnabled());
    }
    EXPECT_TRUE(w->UpperMultiplierBox->isEnabled());
    EXPECT_FALSE(w->SymmetryCheckBox->isEnabled());
    EXPECT_FALSE(w->chk_SymmetricK->isEnabled());
    for (QRadioButton* option : {w->LimitsOptionButton, w->OffsetsOptionButton}) {
        option->click();
        EXPECT_TRUE(w->LowerTolLimitBox->text().isEmpty());
        EXPECT_TRUE(w->LowerGuardbandBox->text().isEmpty());
        EXPECT_FALSE(w->UpperTolLimitBox->text().isEmpty());
        EXPECT_FALSE(w->UpperGuardbandBox->text().isEmpty());
    }
}

TEST_F(GuardbandWorksheetTest, SymmetryChecks) {
    AnalysisState& s = state();
    s.SymmetricGuardbandLimits = true;
    s.SymmetricKFactors = true;
    s.SymmetricGuardbandMultipliers = true;
    s.UpperGuardbandMultiplier = 0.8;
    s.UpperGuardbandFormat = "#,##0.00";
    GuardbandAnalysis* w = open();
    EXPECT_FALSE(w->SymmetryCheckBox->isChecked());
    EXPECT_TRUE(w->chk_SymmetricK->isChecked());
    EXPECT_FALSE(w->LowerMultiplierBox->isEnabled());

    w->SymmetryCheckBox->click();
    EXPECT_TRUE(w->SymmetryCheckBox->isChecked());
    EXPECT_FALSE(w->chk_SymmetricK->isChecked());
    EXPECT_EQ(w->LowerMultiplierBox->text(), w->UpperMultiplierBox->text());
    EXPECT_EQ(s.LowerGuardbandMultiplier, 0.8);
    EXPECT_TRUE(s.SymmetricGuardbandLimits);
    EXPECT_FALSE(s.SymmetricKFactors);
    EXPECT_FALSE(s.SymmetricGuardbandMultipliers);
    EXPECT_FALSE(w->txt_kFactor[1]->isEnabled());

    w->SymmetryCheckBox->click();
    EXPECT_TRUE(w->LowerMultiplierBox->isEnabled());
    EXPECT_EQ(s.LowerGuardbandMultiplier, 0.8) << "unchecking leaves the values";
}

TEST_F(GuardbandWorksheetTest, KFactorPuttingTheLimitBelowTheModeIsRefused) {
    GuardbandAnalysis* w = open();
    AnalysisState& s = state();
    const QString before = w->txt_kFactor[0]->text();
    // T / u = 7.84: k = 9 puts the upper test limit below the mode.
    type(w->txt_kFactor[0], QStringLiteral("9"));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].title, "Invalid k-Factor");
    EXPECT_EQ(w->txt_kFactor[0]->text(), before);
    EXPECT_EQ(s.UpperKFactor, 0);
    EXPECT_FALSE(s.UpperKFactorEntered);
    EXPECT_EQ(s.UpperGuardbandMultiplier, 1);
}

TEST_F(GuardbandWorksheetTest, CancelAfterAKFactorEdit) {
    AnalysisState& s = state();
    s.UpperGuardbandMultiplier = 0.9;
    s.UpperGuardbandFormat = "#,##0.0";
    s.WorksheetFalseAcceptRisk = 1.5;
    s.GuardbandResultsStale = false; // the stored risks are kept at load
    QPointer<GuardbandAnalysis> w = open();
    type(w->txt_kFactor[0], QStringLiteral("1.5"));
    EXPECT_TRUE(s.UpperKFactorEntered);
    EXPECT_DOUBLE_EQ(s.UpperGuardbandMultiplier, 1 - kU * 1.5 / kT);

    // Cancel answered Cancel: the window stays open, nothing put back.
    ui.answer(msg::Cancel);
    w->mnu_Exit_Click(1);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Do you want to retain changes?");
    EXPECT_EQ(ui.messages[0].title, "Changes Made");
    EXPECT_EQ(ui.messages[0].style, msg::YesNoCancel + msg::Question);
    ASSERT_FALSE(w.isNull());
    EXPECT_TRUE(w->isVisible());
    EXPECT_DOUBLE_EQ(s.UpperGuardbandMultiplier, 1 - kU * 1.5 / kT);

    // The close box asks the same; No puts the kept values back, the k-factors with them.
    ui.answer(msg::No);
    w->close();
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[1].text, "Do you want to retain changes?");
    EXPECT_EQ(s.UpperGuardbandMultiplier, 0.9);
    EXPECT_EQ(s.UpperGuardbandFormat, "#,##0.0");
    EXPECT_EQ(s.WorksheetFalseAcceptRisk, 1.5);
    EXPECT_EQ(s.UpperKFactor, 0);
    EXPECT_FALSE(s.UpperKFactorEntered);
    EXPECT_FALSE(s.GuardbandWorksheetOpen);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
}

TEST_F(GuardbandWorksheetTest, OkFillsTheObservedWorksheetWhileItIsActiveElseRefreshesTheMain) {
    int mainRefreshes = 0;
    QObject scope; // the connection ends with the test
    QObject::connect(main->cmd_Form, &QPushButton::clicked, &scope, [&] { ++mainRefreshes; });
    AnalysisState& s = state();
    s.UpperGuardbandMultiplier = s.LowerGuardbandMultiplier = 0.8;
    s.UpperGuardbandFormat = s.LowerGuardbandFormat = "#,##0.0";
    s.ModeUnits = "V";

    // A stand-in for the % in-tolerance worksheet with its guardband panels.
    QWidget observed;
    observed.setObjectName(QStringLiteral("ObservedPctWorksheet"));
    auto* column = new QVBoxLayout(&observed);
    auto* limitsOption = new QRadioButton;
    limitsOption->setObjectName(QStringLiteral("opt_Limits(0)"));
    limitsOption->setChecked(true);
    column->addWidget(limitsOption);
    for (const char* name : {"pnl_Multiplier(0)", "pnl_Multiplier(1)", "pnl_kFactor(0)",
                             "pnl_kFactor(1)", "pnl_Limit(0)", "pnl_Limit(1)"}) {
        auto* label = new QLabel;
        label->setObjectName(QLatin1String(name));
        column->addWidget(label);
    }
    const auto panel = [&](const char* name) {
        return observed.findChild<QLabel*>(QLatin1String(name))->text();
    };
    s.WorksheetActive = true;
    open()->mnu_Exit_Click(0);
    EXPECT_EQ(panel("pnl_Multiplier(0)"), test::Local(QStringLiteral("0.8")));
    EXPECT_EQ(panel("pnl_Multiplier(1)"), test::Local(QStringLiteral("0.8")));
    // k = 0.2 x T / u = 1.5679712, as the k box shows it (four significant digits).
    EXPECT_EQ(panel("pnl_kFactor(0)"), test::Local(QStringLiteral("1.568")));
    // 10 + 0.8 x 1.959964 with 4 + 1 - 0 decimals.
    EXPECT_EQ(panel("pnl_Limit(0)"), test::Local(QStringLiteral("11.56797 V")));
    EXPECT_EQ(panel("pnl_Limit(1)"), test::Local(QStringLiteral("8.43203 V")));
    EXPECT_EQ(mainRefreshes, 0);
    EXPECT_FALSE(s.GuardbandWorksheetOpen);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    s.WorksheetActive = false;
    open()->mnu_Exit_Click(0);
    EXPECT_EQ(mainRefreshes, 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Loaded and unloaded without being shown: the open flag does not stay set.
    GuardbandAnalysisInstance();
    EXPECT_TRUE(s.GuardbandWorksheetOpen);
    UnloadGuardbandAnalysis();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(s.GuardbandWorksheetOpen);
}

TEST_F(GuardbandWorksheetTest, LinksProcedurePanelAndRiskKey) {
    AnalysisState& s = state();
    s.GuardbandMode = 2;
    GuardbandAnalysis* w = open();
    EXPECT_TRUE(w->opt_EqualizeRisks->isChecked());
    EXPECT_EQ(w->pnl_RiskKey->text(), QStringLiteral("Equalize Risks"));
    w->txt_Procedure_LinkClick(QStringLiteral("False Accept"));
    EXPECT_EQ(w->pnl_RiskKey->text(), QStringLiteral("False Accept Risk - Consumer Option"));
    w->txt_Procedure_LinkClick(QStringLiteral("Equalize Risks"));
    EXPECT_EQ(w->pnl_RiskKey->text(), QStringLiteral("Equalizing Risks"));

    w->txt_Procedure_LinkClick(QStringLiteral("Symmetric k-Factors"));
    EXPECT_TRUE(w->chk_SymmetricK->isChecked());
    EXPECT_TRUE(s.SymmetricKFactors);
    w->txt_Procedure_LinkClick(QStringLiteral("Displayed Resolution"));
    EXPECT_EQ(QApplication::focusWidget(), w->txt_DisplayedResolution);
    w->txt_Procedure_LinkClick(QStringLiteral("symmetric k-factors")); // case counts: nothing

    // Hiding the procedure gives up its room: the panels' width; the window narrows as far as
    // that takes it (on a screen narrower than the other panels it stays as wide as the screen).
    auto* panels = w->findChild<QScrollArea*>(QStringLiteral("scr_Controls"))->widget();
    const int wide = w->width();
    const int widePanels = panels->minimumWidth();
    w->mnu_Procedure_Click();
    EXPECT_FALSE(w->procedureShown());
    EXPECT_LT(panels->minimumWidth(), widePanels);
    EXPECT_LE(w->width(), wide);
    EXPECT_LT(w->width(), panels->minimumWidth() + w->pnl_Procedure->width());
    EXPECT_EQ(w->mnu_Procedure->text(), QStringLiteral("Show Procedure"));
    w->mnu_Procedure_Click();
    EXPECT_EQ(w->width(), w->wideWidth());
    EXPECT_EQ(w->mnu_Procedure->text(), QStringLiteral("Hide Procedure"));

    w->mnu_Exit_Click(0);
    EXPECT_EQ(s.GuardbandMode, 2);
}

// On a screen smaller than the worksheet (the offscreen screen is 800 x 600) the window fits the
// screen and its panels scroll, so that the procedure at the far right and the Round Off row at
// the bottom can be reached.
TEST_F(GuardbandWorksheetTest, FitsTheScreenAndScrollsToEveryPanel) {
    GuardbandAnalysis* w = open();
    const QRect screen = w->screen()->availableGeometry();
    auto* scroller = w->findChild<QScrollArea*>(QStringLiteral("scr_Controls"));
    ASSERT_NE(scroller, nullptr);
    ASSERT_GT(scroller->widget()->sizeHint().width(), screen.width()) << "the case needs a cut";
    EXPECT_LE(w->frameGeometry().width(), screen.width());
    EXPECT_LE(w->frameGeometry().height(), screen.height());
    const std::array<QWidget*, 3> farControls = {w->pnl_Procedure, w->cmd_RoundOff, w->CmdCompute};
    for (QWidget* control : farControls) {
        EXPECT_TRUE(scroller->widget()->isAncestorOf(control));
        scroller->ensureWidgetVisible(control, 0, 0);
        const QRect place(control->mapTo(scroller->viewport(), QPoint(0, 0)),
                          QSize(std::min(control->width(), scroller->viewport()->width()),
                                std::min(control->height(), scroller->viewport()->height())));
        EXPECT_TRUE(scroller->viewport()->rect().contains(place))
            << control->objectName().toStdString();
    }
    w->mnu_Exit_Click(1);
}

// Each view names what its panels hold, whichever way the window opens: "Limits" the absolute
// limits (the tolerance limit 11.959964 and the guardband limit mode + m x T beside it),
// "Tolerances" the offsets from the mode (1.959964 and m x T); a label names a limit only where
// its panel holds an absolute value.
TEST_F(GuardbandWorksheetTest, EachViewNamesWhatItsPanelsHold) {
    struct Labels {
        const char *upper, *lower, *upperGuardband, *lowerGuardband;
    };
    const Labels limitsAtLoad{"Upper Limit", "Lower Limit", "Upper Guardband Limit",
                              "Lower Guardband Limit"};
    const Labels limits{
        "Upper Limit:", "Lower Limit:", "Upper Guardband Limit:", "Lower Guardband Limit:"};
    const Labels tolerances{
        "Upper Tolerance:", "Lower Tolerance:", "Upper Guardband:", "Lower Guardband:"};
    state().UpperGuardbandMultiplier = state().LowerGuardbandMultiplier = 0.5;
    const auto expectView = [](GuardbandAnalysis* w, const Labels& l, bool absolute) {
        EXPECT_EQ(w->UpperLimitLabel->text(), QLatin1String(l.upper));
        EXPECT_EQ(w->LowerLimitLabel->text(), QLatin1String(l.lower));
        EXPECT_EQ(w->UpperGuardbandLabel->text(), QLatin1String(l.upperGuardband));
        EXPECT_EQ(w->LowerGuardbandLabel->text(), QLatin1String(l.lowerGuardband));
        const auto number = [](QLabel* panel) {
            const std::string t = TrimBlanks(panel->text().toStdString());
            return ParseNumber(t.substr(0, t.find(' ')));
        };
        // (each with the decimals of the limits entered: close enough to tell the two apart)
        EXPECT_NEAR(number(w->UpperTolLimitBox), absolute ? 10 + kT : kT, 0.01);
        EXPECT_NEAR(number(w->LowerTolLimitBox), absolute ? 10 - kT : -kT, 0.01);
        EXPECT_NEAR(number(w->UpperGuardbandBox), absolute ? 10 + 0.5 * kT : 0.5 * kT, 0.01);
        EXPECT_NEAR(number(w->LowerGuardbandBox), absolute ? 10 - 0.5 * kT : -0.5 * kT, 0.01);
    };
    for (const bool limitsOption : {true, false}) {
        SCOPED_TRACE(limitsOption ? "opened on Limits" : "opened on Tolerances");
        state().GuardbandLimitsOption = limitsOption;
        GuardbandAnalysis* w = open();
        EXPECT_EQ(w->LimitsOptionButton->text(), QStringLiteral("&Limits"));
        EXPECT_EQ(w->OffsetsOptionButton->text(), QStringLiteral("Tolerances"));
        EXPECT_EQ(w->LimitsOptionButton->isChecked(), limitsOption);
        expectView(w, limitsOption ? limitsAtLoad : tolerances, limitsOption);
        w->OffsetsOptionButton->click();
        EXPECT_FALSE(state().GuardbandLimitsOption);
        expectView(w, tolerances, false);
        w->LimitsOptionButton->click();
        EXPECT_TRUE(state().GuardbandLimitsOption);
        expectView(w, limits, true);
        UnloadGuardbandAnalysis();
    }
}

} // namespace
} // namespace vx
