// The main window behind the program's UI service: the engine's and the file layer's calls by
// control name reach the window's real controls.
#include "engine/AnalysisState.h"
#include "engine/MTEStatistics.h"
#include "files/core/NewAnalysis.h"
#include "frame/ui/QtUiService.h"
#include "mainwindow/ui/Veltrax.h"

#include "FreshMainWindow.h"
#include "KeptAnalysis.h"
#include "KeptMainWindowOptions.h"
#include "LocalNumber.h"
#include "TempEnvironment.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace vx {
namespace {

class UiPortTest : public ::testing::Test {
    // First: put back after everything else has gone.
    test::KeptAnalysis keptAnalysis_;
    test::KeptMainWindowOptions keptOptions_;

protected:
    void SetUp() override {
        previous = setUi(&service);
        state() = AnalysisState{};
        // A main window of the test's own, active whatever window an earlier test left active.
        w = test::FreshMainWindow();
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }
    void TearDown() override { setUi(previous); }

    test::TempEnvironment env;
    QtUiService service;
    UiService* previous = nullptr;
    Veltrax* w = nullptr;
};

TEST_F(UiPortTest, EngineCallsReachTheWindowsControls) {
    // The ratio captions of the engine.
    AnalysisState& s = state();
    s.TestUncertainty = 0.25;
    s.SUBiasStdDev = 1;
    s.SUUpperOffset = s.SULowerOffset = 1;
    FormatUncertaintyRatio(s);
    EXPECT_EQ(w->pnl_UncRatio->text(), QStringLiteral("4 : 1"));
    EXPECT_FALSE(w->pnlTUR->text().isEmpty());
    EXPECT_NE(w->pnlTUR->text(), QStringLiteral("N/A"));

    // Marking a box yellow, then giving it the colour of its panel back, and focusing it.
    ui().setBackColor("UpperLimitBox", kYellow);
    EXPECT_EQ(widgetBackColor(w->UpperLimitBox), kYellow);
    EXPECT_EQ(ui().backColor("pnl_UpperLimit"), kLightGrey);
    ui().setBackColor("UpperLimitBox", ui().backColor("pnl_UpperLimit"));
    EXPECT_EQ(widgetBackColor(w->UpperLimitBox), kLightGrey);
    ui().setFocus("PctInTolBox");
    EXPECT_TRUE(w->PctInTolBox->hasFocus());
    EXPECT_EQ(ui().activeControlName(), "PctInTolBox");

    // The check box the change detection reads, and the window's own title.
    w->PhysLimitRequired->setChecked(true);
    EXPECT_EQ(ui().controlValue("PhysLimitRequired"), 1);
    ui().setCaption("Veltrax", "Veltrax - /data/a.qvz");
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Veltrax - /data/a.qvz"));
}

TEST_F(UiPortTest, ANewAnalysisPutsTheWindowInItsStartingState) {
    w->SingleLowerOption->setChecked(true);
    w->SystemIDBox->setText(QStringLiteral("Fluke"));
    w->MTEParameterUnitsBox->setText(QStringLiteral("mV"));
    NewAnalysis(state());
    service.setBusy(false);
    w->RefreshMainScreen();
    EXPECT_TRUE(w->TwoSideOption->isChecked());
    EXPECT_TRUE(state().ToleranceTwoSided);
    EXPECT_FALSE(w->PhysLimitRequired->isChecked()) << "the box shows the analysis's flag";
    EXPECT_FALSE(state().PhysLimitRequired);
    EXPECT_EQ(w->SystemIDBox->text(), QString());
    EXPECT_EQ(w->MTEParameterUnitsBox->text(), QString());
    EXPECT_EQ(w->pnl_SUUpper->text(), QStringLiteral("Upper Tolerance Limit"));
    EXPECT_EQ(w->UpperLimitBox->text(), test::Local(QStringLiteral("0.0000 ")));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Veltrax - (Untitled)"));
    EXPECT_EQ(w->AcceptRisk->text(), QString());
    EXPECT_EQ(w->BaseAcceptRisk->text(), test::Local(QStringLiteral("4.1048")));
}

} // namespace
} // namespace vx
