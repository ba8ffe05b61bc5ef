// An analysis saved in one program run and opened in two more, each a program of its own (this
// test program started again as a child process, with a new analysis state, a new main window
// and a new user's settings): once by File > Open after a start without a file, once named on
// the command line through the program's own start-up. Both show what the analysis showed
// when it was saved: the ratio panels, the process uncertainty, the values and the risks; both
// point out its false accept convention, and COMPUTE RISKS finds nothing changed.
#include "engine/AnalysisState.h"
#include "files/core/AnalysisFile.h"
#include "files/core/SavedState.h"
#include "frame/ui/Computing.h"
#include "frame/ui/SplashForm.h"
#include "mainwindow/ui/Veltrax.h"
#include "mainwindow/ui/VeltraxStartup.h"

#include "FreshMainWindow.h"
#include "KeptAnalysis.h"
#include "KeptMainWindowOptions.h"
#include "LocalNumber.h"
#include "MainWindowEntry.h"
#include "TempEnvironment.h"
#include "TestLocale.h"
#include "WindowRecordingUi.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace vx {
namespace {

// The child run: "menu" (File > Open) or "command line"; the analysis file; where the child
// writes what it showed.
constexpr const char* kRunVariable = "VELTRAX_OPENED_ANALYSIS_RUN";
constexpr const char* kFileVariable = "VELTRAX_OPENED_ANALYSIS_FILE";
constexpr const char* kShownVariable = "VELTRAX_OPENED_ANALYSIS_SHOWN";

// What the main window shows of the analysis, by control name.
QJsonObject Shown(const Veltrax* w) {
    QJsonObject shown;
    for (const QLineEdit* box :
         {w->ModeBox, w->UpperLimitBox, w->LowerLimitBox, w->PctInTolBox, w->MTEOffsetBox,
          w->MTEFixedOffsetBox, w->MTEPctOfReadingBox, w->MTEPctInTolBox}) {
        shown[box->objectName()] = box->text();
    }
    for (const QLabel* panel : {w->pnl_UncRatio, w->pnlTUR, w->pnl_ProcessUncertainty,
                                w->AcceptRisk, w->AcceptUnits, w->RejectRisk, w->RejectUnits,
                                w->AccRatEquivalent1Box, w->AccRatEquivalent2Box, w->Heading[1]}) {
        shown[panel->objectName()] = panel->text();
    }
    shown[QStringLiteral("chk_IncludeUncertainty")] = w->chk_IncludeUncertainty->isChecked();
    return shown;
}

// The progress window of COMPUTE RISKS, as the program registers it.
void RegisterComputing(test::WindowRecordingUi& ui) {
    ui.qt().registerWindow(
        "Computing", [] { ShowComputing(); }, [] { UnloadComputing(); });
}

// A value as text, for comparing and for the failure's report.
std::string Text(const QJsonValue& value) {
    if (value.isArray()) {
        return QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact).toStdString();
    }
    return value.toVariant().toString().toStdString();
}

QJsonArray Messages(const test::RecordingUi& ui) {
    QJsonArray messages;
    for (const test::MessageRecord& m : ui.messages) {
        messages.append(QString::fromStdString(m.title + ": " + m.text));
    }
    return messages;
}

const QString kReminder = QStringLiteral(
    "False Accept Risk Option Reminder: Notice: In this analysis, the False Accept Risk Option "
    "is\r\nreferenced to the producer's perspective.\r\n\r\nThe default False Accept Risk Option "
    "is referenced to the\r\nconsumer's perspective.");
const QString kNoChanges =
    QStringLiteral("Compute Not Required: No changes have been made.\r\nCompute not required.");

// One program run that opens the saved analysis: started as the program starts, with the
// program's own start-up hooks (the link endpoint and the font check left out), the main
// window shown on the timer's tick.
TEST(OpenedAnalysisRun, OpensTheSavedAnalysis) {
    // Put back when the test goes: the analysis and the main window's options it changes.
    const test::KeptAnalysis keptAnalysis;
    const test::KeptMainWindowOptions keptOptions;
    const QString run = qEnvironmentVariable(kRunVariable);
    if (run.isEmpty()) {
        GTEST_SKIP() << "run as a program of its own by OpenedAnalysis.ShowsWhatItWasSavedWith";
    }
    test::TempEnvironment env;
    test::WindowRecordingUi ui;
    RegisterComputing(ui);
    const QString file = qEnvironmentVariable(kFileVariable);
    StartupHooks hooks = VeltraxStartupHooks();
    hooks.loadLinkEndpoint = [] {};
    hooks.symbolsShown = [] { return true; };
    StartVeltrax(run == QStringLiteral("command line") ? file : QString(), hooks);
    SplashFormInstance()->Timer1_Timer();
    Veltrax* w = VeltraxIfLoaded();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    if (run == QStringLiteral("menu")) {
        ASSERT_TRUE(ui.messages.empty());
        ui.chooseFile(file.toStdString());
        ASSERT_TRUE(w->RunCommand(QStringLiteral("mnu_File_Open")));
        QApplication::processEvents();
    }

    QJsonObject shown = Shown(w);
    shown[QStringLiteral("caption")] = w->windowTitle();
    shown[QStringLiteral("focus")] = w->focusWidget() ? w->focusWidget()->objectName() : QString();
    shown[QStringLiteral("messages")] = Messages(ui);
    ui.messages.clear();
    if (!w->isActiveWindow()) {
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }
    QTest::mouseClick(w->ComputeResults, Qt::LeftButton);
    shown[QStringLiteral("compute")] = Messages(ui);

    QFile out(qEnvironmentVariable(kShownVariable));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(QJsonDocument(shown).toJson());
}

class OpenedAnalysis : public ::testing::Test {
    // First: put back after everything else has gone.
    test::KeptAnalysis keptAnalysis_;
    test::KeptMainWindowOptions keptOptions_;

protected:
    void SetUp() override {
        RegisterComputing(ui);
        w = VeltraxInstance();
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        state().EqRatioBeep = false;
        w->UpdateCommandStates();
    }

    void enter(QLineEdit* box, const QString& typed) { test::EnterInMainWindow(w, box, typed); }

    // The program run that opens the file (see OpenedAnalysisRun), and what it showed; locale,
    // when not empty, is the run's locale, else it runs in this run's own locale (the one
    // kTestLocaleVariable names, else the test locale of TestLocale.h), whose separators this
    // run's analysis holds, so that both runs show the same desktop's texts.
    QJsonObject openInAnotherRun(const QString& run, const QString& file,
                                 const QString& locale = QString()) {
        const QString shownFile = files.filePath(QStringLiteral("shown.json"));
        QFile::remove(shownFile);
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QLatin1String(kRunVariable), run);
        environment.insert(QLatin1String(kFileVariable), file);
        environment.insert(QLatin1String(kShownVariable), shownFile);
        environment.insert(QLatin1String(test::kTestLocaleVariable),
                           !locale.isEmpty() ? locale
                           : test::ChosenTestLocale()
                               ? qEnvironmentVariable(test::kTestLocaleVariable)
                               : QLatin1String(test::kTestLocale));
        if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM"))) {
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        }
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=OpenedAnalysisRun.*")});
        const bool finished = child.waitForFinished(300000);
        const QString output = QString::fromUtf8(child.readAll());
        EXPECT_TRUE(finished && child.exitCode() == 0) << output.toStdString();
        QFile in(shownFile);
        if (!in.open(QIODevice::ReadOnly)) {
            ADD_FAILURE() << "the " << run.toStdString() << " run showed nothing";
            return {};
        }
        return QJsonDocument::fromJson(in.readAll()).object();
    }

    test::TempEnvironment env;
    QTemporaryDir files;
    test::WindowRecordingUi ui;
    Veltrax* w = nullptr;
};

TEST_F(OpenedAnalysis, ShowsWhatItWasSavedWith) {
    AnalysisState& s = state();
    ASSERT_TRUE(test::NewAnalysisOverUnsaved(w));
    ui.messages.clear();

    // 10 +- 1 at 95 % in tolerance, measured with +- 0.39 at 95 % (infinitely many degrees of
    // freedom) and a process uncertainty of 0.05 with 37.43 degrees of freedom (the uncertainty
    // worksheet's "MTE Random" row) included; the producer's false accept convention.
    enter(w->ModeBox, QStringLiteral("10"));
    enter(w->UpperLimitBox, QStringLiteral("11"));
    enter(w->LowerLimitBox, QStringLiteral("9"));
    enter(w->PctInTolBox, QStringLiteral("95"));
    enter(w->MTEFixedOffsetBox, QStringLiteral("0.39"));
    enter(w->MTEPctInTolBox, QStringLiteral("95"));
    s.ErrorSourceTable[1][3] = test::Local("0.05");
    s.ErrorSourceTable[1][4] = "1";
    s.ErrorSourceTable[1][6] = test::Local("37.43");
    s.FalseAcceptConvention = 1;
    QTest::mouseClick(w->chk_IncludeUncertainty, Qt::LeftButton);
    ASSERT_EQ(s.IncludeProcessUncertainty, 1);
    QTest::mouseClick(w->ComputeResults, Qt::LeftButton);
    for (const auto& m : ui.messages) {
        ADD_FAILURE() << m.title << ": " << m.text;
    }
    ASSERT_NE(w->AcceptRisk->text(), QString());

    // Closed form: u = sqrt((0.39 / z)^2 + 0.05^2) with z = 1.959963984540054, the two-sided
    // 95 % normal factor (the total degrees of freedom are beyond 5000); the SU bias standard
    // deviation is 1 / z, and both ratios are 1 / (u z) = 2.4868.
    const QJsonObject saved = Shown(w);
    const double z = 1.959963984540054;
    const double tur = 1 / (std::hypot(0.39 / z, 0.05) * z);
    EXPECT_NEAR(w->pnlTUR->text()
                    .section(QLatin1Char(' '), 0, 0)
                    .replace(QLatin1Char(LocaleSeparators().decimal), QLatin1Char('.'))
                    .toDouble(),
                tur, 0.0005);
    EXPECT_EQ(w->pnl_UncRatio->text(), w->pnlTUR->text());

    const QString file = files.filePath(QStringLiteral("process.qvz"));
    ui.chooseFile(file.toStdString());
    ASSERT_TRUE(w->RunCommand(QStringLiteral("mnu_File_SaveAs")));
    ASSERT_TRUE(QFile::exists(file));

    for (const QString& run : {QStringLiteral("menu"), QStringLiteral("command line")}) {
        SCOPED_TRACE(run.toStdString());
        const QJsonObject opened = openInAnotherRun(run, file);
        for (auto it = saved.begin(); it != saved.end(); ++it) {
            EXPECT_EQ(Text(opened.value(it.key())), Text(it.value())) << it.key().toStdString();
        }
        EXPECT_EQ(Text(opened.value(QStringLiteral("caption"))), "Veltrax - " + file.toStdString());
        EXPECT_EQ(Text(opened.value(QStringLiteral("focus"))), "SystemIDBox");
        EXPECT_EQ(Text(opened.value(QStringLiteral("messages"))), Text(QJsonArray{kReminder}));
        EXPECT_EQ(Text(opened.value(QStringLiteral("compute"))), Text(QJsonArray{kNoChanges}));
    }

    // Opened where the decimal separator is a comma, the analysis shows the same figures in
    // that form: the uncertainty worksheet's texts ("0.05" and "37.43" as saved on a point
    // desktop) are read as the numbers they were, not as 5 and 3743.
    SCOPED_TRACE("de_DE.UTF-8");
    const QJsonObject opened =
        openInAnotherRun(QStringLiteral("command line"), file, QStringLiteral("de_DE.UTF-8"));
    for (auto it = saved.begin(); it != saved.end(); ++it) {
        std::string expected = Text(it.value());
        std::replace(expected.begin(), expected.end(), '.', ',');
        EXPECT_EQ(Text(opened.value(it.key())), expected) << it.key().toStdString();
    }
    EXPECT_EQ(Text(opened.value(QStringLiteral("compute"))), Text(QJsonArray{kNoChanges}));

    // Saved where the decimal separator is a comma (a run in such a locale) and opened on a
    // point desktop, the analysis shows the same figures with a point.
    if (LocaleSeparators().decimal == ',') {
        SCOPED_TRACE(test::kTestLocale);
        const QJsonObject onPoint = openInAnotherRun(QStringLiteral("command line"), file,
                                                     QLatin1String(test::kTestLocale));
        for (auto it = saved.begin(); it != saved.end(); ++it) {
            std::string expected = Text(it.value());
            std::replace(expected.begin(), expected.end(), ',', '.');
            EXPECT_EQ(Text(onPoint.value(it.key())), expected) << it.key().toStdString();
        }
        EXPECT_EQ(Text(onPoint.value(QStringLiteral("compute"))), Text(QJsonArray{kNoChanges}));
    }
}

// Everything the main window shows: each box's and panel's text, each option's and check box's
// value, each control's enabled state, and the caption.
std::map<std::string, std::string> Screen(const Veltrax* w) {
    std::map<std::string, std::string> screen;
    for (const QLineEdit* box : w->findChildren<QLineEdit*>()) {
        screen[box->objectName().toStdString()] =
            box->text().toStdString() + (box->isEnabled() ? "" : " (off)");
    }
    for (const QLabel* panel : w->findChildren<QLabel*>()) {
        screen[panel->objectName().toStdString()] = panel->text().toStdString();
    }
    for (const QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
        if (b->isCheckable()) {
            screen[b->objectName().toStdString()] =
                std::string(b->isChecked() ? "on" : "off") + (b->isVisible() ? "" : " hidden");
        }
    }
    screen["caption"] = w->windowTitle().toStdString();
    return screen;
}

// What differs between two screens, control by control.
std::string ScreenChanges(const std::map<std::string, std::string>& before,
                          const std::map<std::string, std::string>& after) {
    std::string changes;
    for (const auto& [name, text] : before) {
        const auto it = after.find(name);
        if (it == after.end() || it->second != text) {
            changes += " [" + name + ": \"" + text + "\" -> \"" +
                       (it == after.end() ? std::string("gone") : it->second) + "\"]";
        }
    }
    return changes;
}

// The analysis as its file would hold it.
QByteArray Saved(const QString& path) {
    AnalysisState copy = state();
    SaveAnalysisFile(copy, path.toStdString());
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An analysis typed, saved and typed in again (so changed), then File > Open answered No to the
// save question and given a file it does not open: a version 1.0 file whose conversion question
// is cancelled, an analysis file cut short, a file of another program. The analysis, its name,
// its change, the caption and the screen stay as they were, and a later Save still writes the
// analysis's own file.
TEST_F(OpenedAnalysis, AnOpenThatDoesNotReadLeavesEverythingAsItWas) {
    AnalysisState& s = state();
    ASSERT_TRUE(test::NewAnalysisOverUnsaved(w));
    w->SystemIDBox->setText(QStringLiteral("Maker"));
    w->SingleUpperOption->click();
    enter(w->ModeBox, QStringLiteral("10"));
    enter(w->UpperLimitBox, QStringLiteral("10.5"));
    enter(w->PctInTolBox, QStringLiteral("95"));
    enter(w->MTEFixedOffsetBox, QStringLiteral("0.125"));
    enter(w->MTEPctInTolBox, QStringLiteral("95"));
    const QString own = files.filePath(QStringLiteral("own.qvz"));
    ui.chooseFile(own.toStdString());
    ASSERT_TRUE(w->RunCommand(QStringLiteral("mnu_File_SaveAs")));
    ASSERT_TRUE(QFile::exists(own));
    enter(w->PctInTolBox, QStringLiteral("90"));
    w->MTEQualifier1Box->setText(QStringLiteral("edited"));
    ui.messages.clear();

    struct Case {
        const char* what;
        QByteArray bytes;
        int answerToQuestion; // the reader's question, when it asks one
        const char* message;
    };
    const Case cases[] = {
        {"a version 1.0 file, its conversion cancelled", "\"KTZDRF\",1\r\n\"Old\"\r\n", msg::Cancel,
         "This file is from an earlier version of Veltrax.  If saved, it will be converted to "
         "Veltrax 1.6 format"},
        {"an analysis file cut short", "\"KTZDRF\",1.512\r\n-1,0,0\r\n", msg::Ok,
         "Error Reading Analysis Data"},
        {"a file of another program", "\"Shopping\",1\r\n", msg::Ok, "Not a valid Analysis file."},
    };
    const QString scratch = files.filePath(QStringLiteral("scratch.qvz"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray analysis = Saved(scratch);
        const auto screen = Screen(w);
        const QString file = files.filePath(QStringLiteral("other.qvz"));
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(c.bytes);
        out.close();

        ui.answers({msg::No, c.answerToQuestion});
        ui.chooseFile(file.toStdString());
        w->findChild<QAction*>(QStringLiteral("mnu_File_Open"))->trigger();
        QApplication::processEvents();
        ASSERT_EQ(ui.messages.size(), 2u);
        EXPECT_EQ(ui.messages[0].text, "Save changes to " + own.toStdString() + "?");
        EXPECT_EQ(ui.messages[1].text, c.message);
        ui.messages.clear();

        EXPECT_EQ(Saved(scratch), analysis) << "the analysis";
        EXPECT_EQ(s.AnalysisFileName, own.toStdString());
        EXPECT_TRUE(s.DataChanged) << "still changed since it was saved";
        EXPECT_EQ(ScreenChanges(screen, Screen(w)), "");
    }
    ASSERT_TRUE(w->RunCommand(QStringLiteral("mnu_File_Save")));
    const auto reread = ReadAnalysisFile(AnalysisState{}, own.toStdString());
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->analysis.SUPctInTol, 90);
}

} // namespace
} // namespace vx
