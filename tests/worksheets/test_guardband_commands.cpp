// The guardband worksheet's commands on the real engine: Compute Risks with its up-to-date
// rule, the risk boxes, Compute Guardbands, View Plot and Round Off.
#include "worksheets/ui/GuardbandAnalysis.h"

#include "engine/RiskComputation.h"
#include "engine/ValidateAndPrepare.h"
#include "frame/plain/NumberFormat.h"

#include "WorksheetTestSupport.h"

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
};

TEST_F(GuardbandCommandsTest, ComputeRisksThenNotRequiredWhileNothingChanged) {
    EnterExample(state());
    main->RefreshMainScreen();
    main->ComputeResults->click();
    ASSERT_FALSE(state().OperationFailed);
    GuardbandAnalysis* w = open();

    // The main window's computation left the worksheet's results stale: computed again.
    w->CmdCompute->click();
    EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().text;
    double FA = 0, FR = 0;
    ASSERT_TRUE(ComputeRisks(state(), 10 - kT, 10 + kT, FA, FR));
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
    w->txt_DisplayedResolution->setText(QStringLiteral("3"));
    w->CmdCompute->click();
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(GuardbandCommandsTest, UniformShowsOnlyTheFalseRejectRisk) {
    EnterExample(state(), 100);
    GuardbandAnalysis* w = open();
    w->UpperMultiplierBox->setText(QStringLiteral("0.9"));
    w->LowerMultiplierBox->setText(QStringLiteral("0.9"));
    w->CmdCompute->click();
    EXPECT_EQ(state().SUDistribution, "Uniform");
    EXPECT_TRUE(w->FARiskBox->text().isEmpty());
    EXPECT_TRUE(w->FARiskUnitsBox->text().isEmpty());
    EXPECT_FALSE(w->FRRiskBox->text().isEmpty());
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
    w->txt_DisplayedResolution->setText(QStringLiteral("2"));
    w->cmdComputeGuardbands->click();
    EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().text;
    const QString m = w->UpperMultiplierBox->text();
    EXPECT_EQ(m.size() - m.indexOf(QLatin1Char('.')) - 1, 8) << m.toStdString();
    EXPECT_EQ(w->LowerMultiplierBox->text(), m);
    EXPECT_EQ(state().LowerGuardbandMultiplier, state().UpperGuardbandMultiplier);
    EXPECT_TRUE(w->txt_DisplayedResolution->text().isEmpty());
    double FA = 0, FR = 0;
    const double g = state().UpperGuardbandMultiplier;
    ASSERT_TRUE(ComputeRisks(state(), 10 - g * kT, 10 + g * kT, FA, FR));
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
    ASSERT_EQ(w->UpperMultiplierBox->text(), QStringLiteral("0.876"));
    w->txt_DisplayedResolution->setText(QStringLiteral("2"));
    w->cmd_RoundOff->click();
    EXPECT_EQ(w->UpperMultiplierBox->text(), QStringLiteral("0.88"));
    EXPECT_EQ(w->LowerMultiplierBox->text(), QStringLiteral("0.88"));
    EXPECT_DOUBLE_EQ(state().UpperGuardbandMultiplier, 0.88);
    // k from 0.88: 0.12 x T / u = 0.9407827, rounded to two decimals.
    EXPECT_EQ(w->txt_kFactor[0]->text(), QStringLiteral("0.94"));
    EXPECT_DOUBLE_EQ(state().UpperKFactor, 0.94);
    EXPECT_FALSE(w->FARiskBox->text().isEmpty()) << "the risks are recomputed";
}

} // namespace
} // namespace vx
