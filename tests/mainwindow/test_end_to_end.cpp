// The main road as a user travels it, on the real main window, progress window and engine:
// typing a test into the named boxes, COMPUTE RISKS, the risks read from the result panels,
// "Compute not required.", Save As, New, Open back, and Exit with unsaved changes.
#include "engine/AnalysisState.h"
#include "frame/ui/Computing.h"
#include "mainwindow/core/ExitCommand.h"
#include "mainwindow/ui/Veltrax.h"

#include "FreshMainWindow.h"
#include "KeptAnalysis.h"
#include "KeptMainWindowOptions.h"
#include "LocalNumber.h"
#include "MainWindowEntry.h"
#include "TempEnvironment.h"
#include "WindowRecordingUi.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace vx {
namespace {

class EndToEndTest : public ::testing::Test {
    // First: put back after everything else has gone.
    test::KeptAnalysis keptAnalysis_;
    test::KeptMainWindowOptions keptOptions_;

protected:
    void SetUp() override {
        ui.qt().registerWindow(
            "Computing", [] { ShowComputing(); }, [] { UnloadComputing(); });
        SetEndProgramRoutine([this] { ++ended; });
        w = VeltraxInstance();
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        state().HomeDirectory = home.path().toStdString();
        state().EqRatioBeep = false;
        w->UpdateCommandStates();
    }
    void TearDown() override { SetEndProgramRoutine({}); }

    // Tabs into a box, types over its text (a number in the program's separators) and clicks
    // into the next field, as a user does.
    void enter(QLineEdit* box, const QString& typed) { test::EnterInMainWindow(w, box, typed); }
    // The same with a text that is no number, typed as it stands (its commas kept).
    void enterText(QLineEdit* box, const QString& typed) {
        if (!w->isActiveWindow()) { // as EnterInMainWindow does (a user's click activates it)
            w->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        }
        box->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(box, typed);
        QTest::mouseClick(w->ParameterIDBox, Qt::LeftButton);
    }
    void command(const char* name) {
        ASSERT_TRUE(w->RunCommand(QLatin1String(name))) << name;
        QApplication::processEvents();
    }

    // What the screen shows: every box and result panel of the analysis.
    std::map<std::string, QString> screen() const {
        std::map<std::string, QString> shown;
        for (QLineEdit* box :
             {w->SystemIDBox, w->SUModelNumberBox, w->SUDescriptionBox, w->ParameterIDBox,
              w->Qualifier1Box, w->Qualifier2Box, w->MTESystemIDBox, w->MTEModelNumberBox,
              w->MTEDescriptionBox, w->MTEParameterIDBox, w->ModeBox, w->UpperLimitBox,
              w->LowerLimitBox, w->PctInTolBox, w->MTEOffsetBox, w->MTEFixedOffsetBox,
              w->MTEPctOfReadingBox, w->MTEPctInTolBox}) {
            shown[box->objectName().toStdString()] = box->text();
        }
        for (QLabel* panel :
             {w->AcceptRisk, w->AcceptUnits, w->RejectRisk, w->RejectUnits, w->AccRatEquivalent1Box,
              w->BaseAcceptRisk, w->BaseRejectRisk, w->pnl_UncRatio}) {
            shown[panel->objectName().toStdString()] = panel->text().trimmed();
        }
        return shown;
    }

    test::TempEnvironment env;
    QTemporaryDir home;
    QTemporaryDir files;
    test::WindowRecordingUi ui;
    Veltrax* w = nullptr;
    int ended = 0;
};

TEST_F(EndToEndTest, EnterComputeSaveReopenAndExit) {
    AnalysisState& s = state();
    ASSERT_TRUE(test::NewAnalysisOverUnsaved(w)); // what an earlier test left is not saved
    QApplication::processEvents();
    ui.messages.clear();

    // A 10 s nominal with +-1.959964 s at 95 % in tolerance, measured with +-0.489991 s
    // (4 : 1) at 95 %.
    enter(w->SystemIDBox, QStringLiteral("Acme Timing"));
    enter(w->SUModelNumberBox, QStringLiteral("T-100"));
    enter(w->ParameterIDBox, QStringLiteral("Interval"));
    enter(w->MTESystemIDBox, QStringLiteral("Reference Counter"));
    enter(w->MTEDescriptionBox, QStringLiteral("Universal counter"));
    enter(w->ModeBox, QStringLiteral("10"));
    enter(w->UpperLimitBox, QStringLiteral("11.959964"));
    enter(w->LowerLimitBox, QStringLiteral("8.040036"));
    enter(w->PctInTolBox, QStringLiteral("95"));
    enter(w->MTEFixedOffsetBox, QStringLiteral("0.489991"));
    enter(w->MTEPctInTolBox, QStringLiteral("95"));
    ASSERT_TRUE(ui.messages.empty())
        << ui.messages.front().title << ": " << ui.messages.front().text;
    EXPECT_NEAR(s.SUUpperOffset, 1.959964, 1e-12);
    EXPECT_NEAR(s.MTETotalErrorLimit, 0.489991, 1e-12);

    // COMPUTE RISKS. Consumer's false accept risk P(out | accepted) = 0.923898 % and false
    // reject risk 1.595394 % (mpmath quadrature of the bivariate normal, 30 digits; shown
    // with four decimals).
    QTest::mouseClick(w->ComputeResults, Qt::LeftButton);
    EXPECT_EQ(ui.windowsShown, std::vector<std::string>{"Computing"});
    for (const auto& m : ui.messages) {
        ADD_FAILURE() << m.title << ": " << m.text;
    }
    EXPECT_EQ(w->AcceptRisk->text().trimmed(), test::Local(QStringLiteral("0.9239")));
    EXPECT_EQ(w->AcceptUnits->text(), QStringLiteral("%"));
    EXPECT_EQ(w->RejectRisk->text().trimmed(), test::Local(QStringLiteral("1.5954")));
    EXPECT_EQ(w->RejectUnits->text(), QStringLiteral("%"));
    EXPECT_EQ(w->pnl_UncRatio->text(), QStringLiteral("4 : 1"));
    EXPECT_NEAR(s.FalseAcceptRisk, 0.923898, 5e-6);
    EXPECT_NEAR(s.FalseRejectRisk, 1.595394, 5e-6);

    // Pressed again with nothing changed.
    ui.messages.clear();
    ui.windowsShown.clear();
    QTest::mouseClick(w->ComputeResults, Qt::LeftButton);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "No changes have been made.\r\nCompute not required.");
    EXPECT_EQ(ui.messages[0].title, "Compute Not Required");
    EXPECT_TRUE(ui.windowsShown.empty());

    // Save As, typed without the extension.
    const std::map<std::string, QString> computed = screen();
    const std::string file = (files.path() + QStringLiteral("/timer.qvz")).toStdString();
    ui.messages.clear();
    ui.chooseFile((files.path() + QStringLiteral("/timer")).toStdString());
    command("mnu_File_SaveAs");
    ASSERT_TRUE(QFile::exists(QString::fromStdString(file)));
    EXPECT_EQ(w->windowTitle(), QString::fromStdString("Veltrax - " + file));
    EXPECT_TRUE(ui.messages.empty());

    // New: nothing changed since the save, so no question; the screen is empty again.
    command("NewAnalysisFile");
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Veltrax - (Untitled)"));
    EXPECT_EQ(w->SystemIDBox->text(), QString());
    EXPECT_EQ(w->AcceptRisk->text(), QString());
    EXPECT_EQ(s.SUPctInTol, 0);

    // Open it back: every entry and result as it was.
    ui.chooseFile(file);
    command("mnu_File_Open");
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(w->windowTitle(), QString::fromStdString("Veltrax - " + file));
    const std::map<std::string, QString> reopened = screen();
    for (const auto& [name, text] : computed) {
        EXPECT_EQ(reopened.at(name), text) << name;
    }
    EXPECT_NEAR(s.FalseAcceptRisk, 0.923898, 5e-6);
    EXPECT_EQ(w->focusWidget(), w->SystemIDBox);

    // Exit with an unsaved change asks; Cancel keeps the program running with the change.
    enterText(w->MTEDescriptionBox, QStringLiteral("Universal counter, recalibrated"));
    ui.messages.clear();
    ui.answers({msg::Ok, msg::Cancel});
    command("ExitAnalysis");
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[0].text, "This will end your Veltrax session.");
    EXPECT_EQ(ui.messages[1].text, "Save changes to " + file + "?");
    EXPECT_EQ(ended, 0);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(s.ExitInProgress);
    EXPECT_EQ(w->MTEDescriptionBox->text(), QStringLiteral("Universal counter, recalibrated"));
    EXPECT_TRUE(QFile::exists(home.path() + QStringLiteral("/VXTemp")));

    // Exit again, saving: the change is in the file and the program ends.
    ui.answers({msg::Ok, msg::Yes});
    command("ExitAnalysis");
    EXPECT_EQ(ended, 1);
    QFile saved(QString::fromStdString(file));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().contains("Universal counter, recalibrated"));
}

} // namespace
} // namespace vx
