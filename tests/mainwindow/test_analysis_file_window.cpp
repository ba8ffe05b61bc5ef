// An analysis written from the real main window and opened into it again: the identification
// boxes, the tolerance options and the check boxes come back, and the option handlers that run
// while the file is opened do not overwrite what the file holds.
#include "files/core/AnalysisFile.h"
#include "files/core/NewAnalysis.h"
#include "frame/ui/QtUiService.h"
#include "mainwindow/ui/Veltrax.h"

#include "TempEnvironment.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace vx {
namespace {

TEST(AnalysisFileWindow, OpenFillsTheMainWindow) {
    test::TempEnvironment env;
    QTemporaryDir dir;
    QtUiService service;
    UiService* previous = setUi(&service);
    Veltrax* w = VeltraxInstance();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));

    AnalysisState& s = state();
    NewAnalysis(s);
    w->SingleUpperOption->setChecked(true);
    w->PhysLimitRequired->setChecked(true);
    s.SUMode = 10;
    s.SUUpperLimit = 10.5;
    s.SUUpperOffset = 0.5;
    s.SUPhysLimit = 9.5;
    s.PhysLimitEntered = true;
    s.SUPctInTol = 95;
    w->SystemIDBox->setText(QStringLiteral("Maker Ω"));
    w->MTEQualifier1Box->setText(QStringLiteral("°C"));
    const std::string file = (dir.path() + QStringLiteral("/pump.qvz")).toStdString();
    SaveAnalysisFile(s, file);
    ASSERT_FALSE(s.OperationFailed);

    // The Open command's order: a new analysis, the reset again, then the file.
    NewAnalysis(s);
    ResetAnalysisData(s);
    EXPECT_TRUE(w->TwoSideOption->isChecked());
    EXPECT_EQ(w->SystemIDBox->text(), QString());
    OpenAnalysisFile(s, file);
    ASSERT_FALSE(s.OperationFailed);
    w->RefreshMainScreen();

    EXPECT_TRUE(w->SingleUpperOption->isChecked());
    EXPECT_TRUE(w->PhysLimitRequired->isChecked());
    EXPECT_EQ(w->SystemIDBox->text(), QStringLiteral("Maker Ω"));
    EXPECT_EQ(w->MTEQualifier1Box->text(), QStringLiteral("°C"));
    EXPECT_TRUE(s.ToleranceSingleUpper);
    EXPECT_TRUE(s.PhysLimitRequired);
    EXPECT_TRUE(s.PhysLimitEntered);
    EXPECT_EQ(s.SUPhysLimit, 9.5);
    EXPECT_EQ(s.SUUpperLimit, 10.5);
    EXPECT_EQ(s.SUPctInTol, 95);

    // Back to a two-sided analysis for the window's other tests.
    NewAnalysis(s);
    w->RefreshMainScreen();
    setUi(previous);
}

} // namespace
} // namespace vx
