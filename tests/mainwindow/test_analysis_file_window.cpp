// An analysis written from the real main window and opened into it again: the identification
// boxes, the tolerance options and the check boxes come back, and the option handlers that run
// while the file is opened do not overwrite what the file holds.
#include "files/core/AnalysisFile.h"
#include "files/core/FileCommands.h"
#include "files/core/NewAnalysis.h"
#include "frame/ui/QtUiService.h"
#include "mainwindow/ui/Veltrax.h"

#include "KeptAnalysis.h"
#include "KeptMainWindowOptions.h"
#include "TempEnvironment.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace vx {
namespace {

TEST(AnalysisFileWindow, OpenFillsTheMainWindow) {
    // Put back when the test goes: the analysis and the main window's options it changes.
    const test::KeptAnalysis keptAnalysis;
    const test::KeptMainWindowOptions keptOptions;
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

// Every option button and check box of the main window shows what the analysis holds.
void ExpectOptionsShowTheAnalysis(Veltrax* w, const AnalysisState& s, const char* when) {
    const std::pair<QAbstractButton*, bool> controls[] = {
        {w->TwoSideOption, s.ToleranceTwoSided},
        {w->SingleUpperOption, s.ToleranceSingleUpper},
        {w->SingleLowerOption, s.ToleranceSingleLower},
        {w->chk_Symmetric, s.SymmetricTolerances},
        {w->PhysLimitRequired, s.PhysLimitRequired},
        {w->optOffsets[0], s.ShowLimitsNotOffsets == 0},
        {w->optOffsets[1], s.ShowLimitsNotOffsets != 0},
        {w->chk_IncludeGuardbands, s.IncludeGuardbands},
        {w->chk_IncludeUncertainty, s.IncludeProcessUncertainty != 0},
    };
    for (const auto& [control, on] : controls) {
        EXPECT_EQ(control->isChecked(), on) << when << ": " << control->objectName().toStdString();
    }
}

// After New and after Open of an analysis that sets each option, every option button and check
// box shows the analysis: a tick left from the analysis before (the physical limit box after
// New, " Symmetric Tolerances" after New) was no choice of the new one, and the physical limit
// a tick promises was not in the analysis COMPUTE RISKS ran.
TEST(AnalysisFileWindow, EveryOptionShowsTheAnalysisAfterNewAndOpen) {
    // Put back when the test goes: the analysis and the main window's options it changes.
    const test::KeptAnalysis keptAnalysis;
    const test::KeptMainWindowOptions keptOptions;
    test::TempEnvironment env;
    QTemporaryDir dir;
    QtUiService service;
    UiService* previous = setUi(&service);
    Veltrax* w = VeltraxInstance();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    AnalysisState& s = state();
    const auto refresh = [w] { w->RefreshMainScreen(); };

    struct Case {
        const char* name;
        std::function<void()> choose;
    };
    const Case cases[] = {
        {"symmetric two-sided", [w] { w->chk_Symmetric->setChecked(true); }},
        {"single upper with a physical limit",
         [w, &s] {
             w->SingleUpperOption->setChecked(true);
             w->PhysLimitRequired->setChecked(true);
             s.SUPhysLimit = 0;
             s.PhysLimitEntered = true;
         }},
        {"single lower with a physical limit",
         [w, &s] {
             w->SingleLowerOption->setChecked(true);
             w->PhysLimitRequired->setChecked(true);
             s.SUPhysLimit = 20;
             s.PhysLimitEntered = true;
         }},
        {"single upper without a physical limit", [w] { w->SingleUpperOption->setChecked(true); }},
        {"limits display", [w] { w->optOffsets[1]->setChecked(true); }},
        {"guardbands and process uncertainty included",
         [w] {
             w->chk_IncludeGuardbands->setChecked(true);
             w->chk_IncludeUncertainty->setChecked(true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewAnalysis(s);
        refresh();
        s.SUMode = 10;
        s.SUUpperLimit = 11;
        s.SULowerLimit = 9;
        s.SUUpperOffset = s.SULowerOffset = 1;
        s.SUPctInTol = 95;
        s.MTENominal = 10;
        s.MTEUpperLimit = 10.25;
        s.MTELowerLimit = 9.75;
        s.MTETotalErrorLimit = s.MTEFixedErrorLimit = 0.25;
        s.MTEPctInTol = 95;
        c.choose();
        const std::string file = (dir.path() + QStringLiteral("/options.qvz")).toStdString();
        SaveAnalysisFile(s, file);
        ASSERT_FALSE(s.OperationFailed);

        ASSERT_TRUE(OpenAnalysisByName(s, file, refresh));
        ExpectOptionsShowTheAnalysis(w, s, "after Open");
        NewAnalysis(s);
        refresh();
        ExpectOptionsShowTheAnalysis(w, s, "after New");
        EXPECT_TRUE(w->UpperLimitBox->isEnabled()) << "after New";
        EXPECT_TRUE(w->LowerLimitBox->isEnabled()) << "after New";
    }
    setUi(previous);
}

} // namespace
} // namespace vx
