// The guardband worksheet's commands on the real engine: Compute Risks with its up-to-date
// rule, the risk boxes, Compute Guardbands, View Plot and Round Off.
#include "worksheets/ui/GuardbandAnalysis.h"

#include "engine/RiskComputation.h"
#include "engine/ValidateAndPrepare.h"
#include "frame/plain/NumberFormat.h"
#include "frame/ui/NumberControls.h"

#include "LocalNumber.h"
#include "WorksheetTestSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace vx {
namespace {

constexpr double kT = test::kExampleT;
using test::EnterExample;

class GuardbandCommandsTest : public test::WorksheetWindowTest {
protected:
    GuardbandAnalysis* open() { return openWindow(GuardbandAnalysisInstance()); }

    // Typed into a box as the user types, and the box left by Tab.
    static void type(QLineEdit* box, const char* keys) {
        box->setFocus(Qt::TabFocusReason);
        box->selectAll();
        QTest::keyClicks(box, test::Local(QLatin1String(keys)));
        QTest::keyClick(box, Qt::Key_Tab);
    }
};

TEST_F(GuardbandCommandsTest, ComputeRisksThenNotRequiredWhileNothingChanged) {
    EnterExample(state());
    main->RefreshMainScreen();
    ASSERT_NO_FATAL_FAILURE(computeInMainWindow());
    GuardbandAnalysis* w = open();

    // The main window's computation left the worksheet's results stale: computed again.
    w->CmdCompute->click();
    EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().text;
    double FA = 0, FR = 0;
    ASSERT_TRUE(ComputeRisks(state(), kT, kT, FA, FR));
    EXPECT_EQ(w->FARiskBox->text(), QString::fromStdString(FormatNumber(FA * 100, "#,##0.0000")));
    EXPECT_EQ(w->FARiskUnitsBox->text(), QStringLiteral("%"));
    EXPECT_EQ(w->FRRiskBox->text(), QString::fromStdString(FormatNumber(FR * 100, "#,##0.0000")));
    EXPECT_FALSE(state().GuardbandResultsStale);

    w->CmdCompute->click();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "No changes have been made to guardband limits.");
    EXPECT_EQ(ui.messages[0].title, "Compute Not Required");
    EXPECT_FALSE(state().OperationFailed);

    // A changed resolution counts as a change.
    ui.messages.clear();
    type(w->txt_DisplayedResolution, "3");
    w->CmdCompute->click();
    EXPECT_TRUE(ui.messages.empty());
}

// A "Uniform" SU has no false accept risk, so no equivalent ratio either: the search fails and
// shows 0.00, and OK keeps no ratio as computed (a ratio computed and stored before, which the
// worksheet showed at its opening, stood for it).
TEST_F(GuardbandCommandsTest, UniformShowsOnlyTheFalseRejectRisk) {
    AnalysisState& s = state();
    EnterExample(s, 100);
    s.WorksheetIncludeEqRatio = s.WorksheetEqRatioComputed = true;
    s.WorksheetEqRatio = 5;
    s.GuardbandResultsStale = false; // the stored results are the worksheet's own, kept
    GuardbandAnalysis* w = open();
    ASSERT_EQ(w->EqAccRatBox->text(), test::Local(QStringLiteral("5.00")))
        << "the stored ratio, computed";
    type(w->UpperMultiplierBox, "0.9");
    type(w->LowerMultiplierBox, "0.9");
    w->CmdCompute->click();
    EXPECT_EQ(s.SUDistribution, "Uniform");
    EXPECT_TRUE(w->FARiskBox->text().isEmpty());
    EXPECT_TRUE(w->FARiskUnitsBox->text().isEmpty());
    EXPECT_FALSE(w->FRRiskBox->text().isEmpty());
    EXPECT_EQ(w->EqAccRatBox->text(), test::Local(QStringLiteral("0.00")));
    w->findChild<QAction*>(QStringLiteral("mnu_Exit(0)"))->trigger();
    EXPECT_EQ(s.WorksheetEqRatio, 0);
    EXPECT_FALSE(s.WorksheetEqRatioComputed);
}

TEST_F(GuardbandCommandsTest, RiskBoxesSwitchToPpmAndUnitsBoxesKeepPercentOrPpm) {
    EnterExample(state());
    GuardbandAnalysis* w = open();
    w->FRRiskUnitsBox->setText(QStringLiteral("%"));
    w->FRRiskBox->setFocus(Qt::TabFocusReason);
    w->FRRiskBox->selectAll();
    QTest::keyClicks(w->FRRiskBox, QStringLiteral("150"));
    EXPECT_EQ(w->FRRiskUnitsBox->text(), QStringLiteral("ppm"));
    w->FARiskUnitsBox->setFocus(Qt::TabFocusReason);
    w->FARiskUnitsBox->selectAll();
    QTest::keyClicks(w->FARiskUnitsBox, QStringLiteral(" pct "));
    w->FRRiskUnitsBox->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(w->FARiskUnitsBox->text(), QStringLiteral("ppm"));
}

TEST_F(GuardbandCommandsTest, ComputeGuardbands) {
    EnterExample(state());
    GuardbandAnalysis* w = open();
    w->opt_EqualizeRisks->click();
    w->cmdComputeGuardbands->click();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Only works for symmetric multipliers or k-Factors.");
    EXPECT_EQ(ui.messages[0].title, "Guardband Calculation");
    EXPECT_EQ(ui.messages[0].style, msg::Exclamation);

    ui.messages.clear();
    w->SymmetryCheckBox->click();
    type(w->txt_DisplayedResolution, "2");
    w->cmdComputeGuardbands->click();
    EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().text;
    const QString m = w->UpperMultiplierBox->text();
    EXPECT_EQ(m.size() - m.indexOf(test::Local(QStringLiteral("."))) - 1, 8) << m.toStdString();
    EXPECT_EQ(w->LowerMultiplierBox->text(), m);
    EXPECT_EQ(state().LowerGuardbandMultiplier, state().UpperGuardbandMultiplier);
    EXPECT_TRUE(w->txt_DisplayedResolution->text().isEmpty());
    double FA = 0, FR = 0;
    const double g = state().UpperGuardbandMultiplier;
    ASSERT_TRUE(ComputeRisks(state(), g * kT, g * kT, FA, FR));
    EXPECT_LT(std::fabs(FA - FR), 1e-8);
}

TEST_F(GuardbandCommandsTest, ViewPlotNamesTheSweptVariable) {
    int plots = 0;
    ui.qt().registerWindow("GuardPlot", [&] { ++plots; });
    EnterExample(state());
    GuardbandAnalysis* w = open();
    ASSERT_TRUE(w->CmdPlot->isEnabled());
    w->CmdPlot->click();
    EXPECT_EQ(plots, 0) << "neither symmetric option: no plot";
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].title, "Guardband Plot Function");
    w->chk_SymmetricK->click();
    w->CmdPlot->click();
    EXPECT_EQ(state().RiskPlotVariable, "kFactors");
    EXPECT_EQ(plots, 1);
    EXPECT_EQ(ui.windowsShown.back(), "GuardPlot");
}

TEST_F(GuardbandCommandsTest, RoundOffRoundsTheGuardbandsAndRecomputes) {
    EnterExample(state());
    state().UpperGuardbandMultiplier = state().LowerGuardbandMultiplier = 0.876;
    state().UpperGuardbandFormat = state().LowerGuardbandFormat = "#,##0.000";
    ValidateAndPrepare(state()); // the test uncertainty, as after the main window's computation
    GuardbandAnalysis* w = open();
    ASSERT_EQ(w->UpperMultiplierBox->text(), test::Local(QStringLiteral("0.876")));
    type(w->txt_DisplayedResolution, "2");
    w->cmd_RoundOff->click();
    EXPECT_EQ(w->UpperMultiplierBox->text(), test::Local(QStringLiteral("0.88")));
    EXPECT_EQ(w->LowerMultiplierBox->text(), test::Local(QStringLiteral("0.88")));
    EXPECT_DOUBLE_EQ(state().UpperGuardbandMultiplier, 0.88);
    // k from 0.88: 0.12 x T / u = 0.9407827 (the k-factor of the rounded multiplier, shown with
    // two decimals).
    EXPECT_EQ(w->txt_kFactor[0]->text(), test::Local(QStringLiteral("0.94")));
    EXPECT_DOUBLE_EQ(state().UpperKFactor, 0.12 * kT / state().TestUncertainty);
    EXPECT_FALSE(w->FARiskBox->text().isEmpty()) << "the risks are recomputed";
}

// 10 within 9 and 11 at 90 %, the MTE +-0.5 at 95 %: u = 0.5 / 1.959963984540054. The risks are
// those of a normal SU (sigma 1 / 1.6448536) measured with a normal error of u, accepted within
// the guardband limits: false accept P(out of tolerance | accepted), false reject P(in tolerance,
// rejected); the references from scipy.integrate.quad over the densities (tolerance 1e-13).
class GuardbandFiguresTest : public GuardbandCommandsTest {
protected:
    void SetUp() override {
        GuardbandCommandsTest::SetUp();
        AnalysisState& s = state();
        EnterExample(s, 90);
        s.SUUpperLimit = 11;
        s.SULowerLimit = 9;
        s.SUUpperOffset = s.SULowerOffset = 1;
        s.MTEUpperLimit = 10.5;
        s.MTELowerLimit = 9.5;
        s.MTETotalErrorLimit = s.MTEFixedErrorLimit = 0.5;
        s.UpperGuardbandMultiplier = s.LowerGuardbandMultiplier = 1;
        ValidateAndPrepare(s);
    }
    static constexpr double kU = 0.5 / 1.959963984540054;
};

// Typed k-factors give their own multipliers and risks (not those of the four decimals shown);
// Round Off rounds the multipliers and the k-factors follow them.
TEST_F(GuardbandFiguresTest, KFactorsTypedAndRoundedOff) {
    GuardbandAnalysis* w = open();
    type(w->txt_kFactor[0], "0.5");
    type(w->txt_kFactor[1], "1");
    EXPECT_EQ(w->UpperMultiplierBox->text(), test::Local(QStringLiteral("0.8724")));
    EXPECT_DOUBLE_EQ(state().UpperGuardbandMultiplier, 1 - 0.5 * kU);
    EXPECT_DOUBLE_EQ(state().LowerGuardbandMultiplier, 1 - kU);
    w->CmdCompute->click();
    EXPECT_NEAR(GetControlValue(w->FARiskBox), 1.120726774398695, 1e-9);
    EXPECT_NEAR(GetControlValue(w->FRRiskBox), 13.086936066372246, 1e-9);
    EXPECT_EQ(w->FARiskBox->text(), test::Local(QStringLiteral("1.1207")));

    type(w->txt_DisplayedResolution, "2");
    w->cmd_RoundOff->click();
    EXPECT_EQ(w->UpperMultiplierBox->text(), test::Local(QStringLiteral("0.87")));
    EXPECT_EQ(w->LowerMultiplierBox->text(), test::Local(QStringLiteral("0.74")));
    EXPECT_DOUBLE_EQ(state().UpperGuardbandMultiplier, 0.87);
    EXPECT_DOUBLE_EQ(state().LowerGuardbandMultiplier, 0.74);
    // The k-factors of the rounded multipliers: 0.13 / u = 0.5096 and 0.26 / u = 1.0192.
    EXPECT_EQ(w->txt_kFactor[0]->text(), test::Local(QStringLiteral("0.51")));
    EXPECT_EQ(w->txt_kFactor[1]->text(), test::Local(QStringLiteral("1.02")));
    EXPECT_DOUBLE_EQ(state().UpperKFactor, 0.13 / kU);
    EXPECT_DOUBLE_EQ(state().LowerKFactor, 0.26 / kU);
    EXPECT_FALSE(state().UpperKFactorEntered) << "the rounded multipliers lead";
    EXPECT_FALSE(state().LowerKFactorEntered);
    EXPECT_NEAR(GetControlValue(w->FARiskBox), 1.1012602320965021, 1e-9);
    EXPECT_NEAR(GetControlValue(w->FRRiskBox), 13.288273486463916, 1e-9);

    // OK, and the next opening shows the same guardbands and asks nothing at Cancel.
    w->findChild<QAction*>(QStringLiteral("mnu_Exit(0)"))->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    w = open();
    EXPECT_EQ(w->UpperMultiplierBox->text(), test::Local(QStringLiteral("0.87")));
    EXPECT_DOUBLE_EQ(state().UpperGuardbandMultiplier, 0.87);
    w->findChild<QAction*>(QStringLiteral("mnu_Exit(1)"))->trigger();
    EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().text;
}

// Risks computed for guardbands that then change are not shown beside them: a symmetric copy of
// the upper multiplier empties the computed risks and the ratio (a risk typed as a target stays),
// and OK hands the main window no risks of other guardbands.
TEST_F(GuardbandFiguresTest, RisksOfEarlierGuardbandsAreNotShown) {
    main->RefreshMainScreen();
    main->chk_IncludeGuardbands->setChecked(true);
    ASSERT_NO_FATAL_FAILURE(computeInMainWindow());
    const double mainRisk = state().FalseAcceptRisk;
    GuardbandAnalysis* w = open();
    w->IncludeEqAccRatBox->setChecked(true);
    type(w->UpperMultiplierBox, "0.87");
    type(w->LowerMultiplierBox, "0.74");
    w->CmdCompute->click();
    ASSERT_FALSE(w->FRRiskBox->text().isEmpty());
    ASSERT_FALSE(w->EqAccRatBox->text().isEmpty());
    type(w->FARiskBox, "1");
    w->SymmetryCheckBox->click();
    EXPECT_EQ(state().LowerGuardbandMultiplier, 0.87);
    EXPECT_TRUE(w->FRRiskBox->text().isEmpty());
    EXPECT_TRUE(w->EqAccRatBox->text().isEmpty());
    EXPECT_EQ(w->FARiskBox->text(), QStringLiteral("1")) << "a typed target stays";
    w->findChild<QAction*>(QStringLiteral("mnu_Exit(0)"))->trigger();
    EXPECT_EQ(state().FalseAcceptRisk, mainRisk);
    EXPECT_EQ(state().WorksheetFalseRejectRisk, 0);
    EXPECT_FALSE(state().WorksheetEqRatioComputed) << "no ratio kept for these guardbands";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Computed for the symmetric guardbands, they are the main window's (1.4659 % / 9.8901 %),
    // and so is the ratio computed with them.
    w = open();
    w->CmdCompute->click();
    EXPECT_FALSE(w->EqAccRatBox->text().isEmpty());
    w->findChild<QAction*>(QStringLiteral("mnu_Exit(0)"))->trigger();
    EXPECT_NEAR(state().FalseAcceptRisk, 1.465944962386325, 1e-9);
    EXPECT_NEAR(state().FalseRejectRisk, 9.890055228406144, 1e-9);
    EXPECT_GT(state().EquivalentRatio, 0);
}

// The risks of 10 within 9 and 11 at 95 % and at 70 %, accepted within the guardband limits of
// the multiplier 0.9: P(out of tolerance | accepted) and P(in tolerance, rejected) for an SU sigma
// of 1 / z((1 + p) / 2) measured with u = 0.5 / z(0.975), by mpmath quadrature (30 digits).
constexpr double kFalseAccept95 = 0.950361708372264;
constexpr double kFalseReject95 = 7.303948405964573;
constexpr double kFalseAccept70 = 3.882189888574391;
constexpr double kFalseReject70 = 9.173055588459551;
// Their equivalent accuracy ratios: the accuracy ratio at which the baseline model (a normal SU
// at 72 % and a normal MTE at 85 % in tolerance, accepted at the tolerance limits) has the same
// false accept risk, by mpmath root finding; the search settles on the two decimals shown, so
// within half a hundredth.
constexpr double kRatio95 = 18.96758800492413;
constexpr double kRatio70 = 4.258168203252701;

// Multipliers 0.9 included and the equivalent accuracy ratio computed with the main window's
// risks of 95 %.
class GuardbandRatioTest : public GuardbandFiguresTest {
protected:
    void SetUp() override {
        GuardbandFiguresTest::SetUp();
        AnalysisState& s = state();
        s.SUPctInTol = 95;
        s.UpperGuardbandMultiplier = s.LowerGuardbandMultiplier = 0.9;
        s.EqRatioCompute = true;
        s.InputsChanged = true;
        main->RefreshMainScreen();
        main->chk_IncludeGuardbands->setChecked(true);
        ASSERT_NO_FATAL_FAILURE(computeInMainWindow());
        ASSERT_NEAR(s.FalseAcceptRisk, kFalseAccept95, 1e-9);
        ASSERT_NEAR(s.FalseRejectRisk, kFalseReject95, 1e-9);
        ASSERT_NEAR(s.EquivalentRatio, kRatio95, 0.005);
        ui.messages.clear();
    }
    void ok(GuardbandAnalysis* w) {
        w->findChild<QAction*>(QStringLiteral("mnu_Exit(0)"))->trigger();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// The SU % in-tolerance then changed to 70 %: the worksheet's Compute Risks shows the risks of
// 70 % and the ratio of those risks (4.26), never the 18.97 of the risks of 95 %;
// OK keeps that ratio with them, and the main window, whose risks are still those of 95 % until
// it computes, takes neither.
TEST_F(GuardbandRatioTest, TheRatioShownBelongsToTheRisksBesideIt) {
    AnalysisState& s = state();
    s.SUPctInTol = 70;
    s.InputsChanged = true;
    GuardbandAnalysis* w = open();
    ASSERT_TRUE(w->IncludeEqAccRatBox->isChecked());
    w->CmdCompute->click();
    EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().text;
    EXPECT_EQ(w->FARiskBox->text(), test::Local(QStringLiteral("3.8822")));
    EXPECT_EQ(w->FRRiskBox->text(), test::Local(QStringLiteral("9.1731")));
    EXPECT_EQ(w->EqAccRatBox->text(), test::Local(QStringLiteral("4.26")));
    ok(w);
    EXPECT_NEAR(s.WorksheetFalseAcceptRisk, kFalseAccept70, 1e-9);
    EXPECT_NEAR(s.WorksheetFalseRejectRisk, kFalseReject70, 1e-9);
    EXPECT_NEAR(s.WorksheetEqRatio, kRatio70, 0.005);
    EXPECT_TRUE(s.WorksheetEqRatioComputed);
    EXPECT_NEAR(s.FalseAcceptRisk, kFalseAccept95, 1e-9);
    EXPECT_NEAR(s.EquivalentRatio, kRatio95, 0.005) << "the ratio of the main window's risks";

    // Computed again at 95 %, the risks and the ratio are the main window's again, and OK hands
    // the ratio computed here back with them.
    s.SUPctInTol = 95;
    s.InputsChanged = true;
    w = open();
    w->CmdCompute->click();
    EXPECT_EQ(w->EqAccRatBox->text(), test::Local(QStringLiteral("18.97")));
    ok(w);
    EXPECT_NEAR(s.WorksheetEqRatio, kRatio95, 0.005);
    EXPECT_NEAR(s.EquivalentRatio, kRatio95, 0.005);
    EXPECT_FALSE(s.RiskOptionChanged);
}

// The false accept option changed (as its dialog changes it: the main window's risks and ratio
// cleared for the computation it asks for): the worksheet does not show the copies of the earlier
// option's risks and ratio, and OK leaves the main window's computation due.
TEST_F(GuardbandRatioTest, AChangedFalseAcceptOptionLeavesNoRatioOfTheEarlierOne) {
    AnalysisState& s = state();
    s.FalseAcceptConvention = 1;
    s.FalseAcceptRisk = s.FalseRejectRisk = s.EquivalentRatio = 0;
    s.RiskOptionChanged = true;
    s.GuardbandResultsStale = true;
    GuardbandAnalysis* w = open();
    EXPECT_TRUE(w->FARiskBox->text().isEmpty());
    EXPECT_TRUE(w->FRRiskBox->text().isEmpty());
    EXPECT_TRUE(w->EqAccRatBox->text().isEmpty());
    ok(w);
    EXPECT_TRUE(s.RiskOptionChanged);
    EXPECT_FALSE(s.WorksheetEqRatioComputed);
    ASSERT_NO_FATAL_FAILURE(computeInMainWindow());
    EXPECT_GT(s.FalseAcceptRisk, 0) << "COMPUTE RISKS computed the risks of the new option";
}

} // namespace
} // namespace vx
