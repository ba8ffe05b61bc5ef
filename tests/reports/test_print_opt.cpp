// The report options window on the real main window: typing limits, the stored defaults
// (apply, set, cancel), OK and the close box, Print / Preview's validation, and the main
// window's "&Report Format".
#include "engine/AnalysisState.h"
#include "files/core/IniFile.h"
#include "files/core/SettingsFile.h"
#include "mainwindow/ui/Veltrax.h"
#include "reports/core/PrintSubs.h"
#include "reports/ui/PrintOpt.h"

#include "TempEnvironment.h"
#include "WindowRecordingUi.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace vx {
namespace {

std::string trimmed(const std::string& text) {
    return QString::fromStdString(text).trimmed().toStdString();
}

class PrintOptTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui.qt().registerWindow(
            "PrintOpt", [] { ShowPrintOpt(); }, [] { UnloadPrintOpt(); });
        w = VeltraxInstance();
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        state().HomeDirectory = home.path().toStdString();
        state().DataChanged = false;
        ASSERT_TRUE(w->RunCommand(QStringLiteral("NewAnalysisFile")));
        QApplication::processEvents(); // the unloaded window is deleted
        w->UpdateCommandStates();
        ui.messages.clear();
        ui.windowsShown.clear();
    }
    void TearDown() override {
        UnloadPrintOpt();
        // The main window's activation (its refresh) runs here, not in a later test.
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }

    // The window shown as from the main window.
    PrintOpt* open() {
        EXPECT_TRUE(w->RunCommand(QStringLiteral("PrintOptions")));
        PrintOpt* o = PrintOptIfLoaded();
        EXPECT_NE(o, nullptr);
        if (o) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(o));
        }
        return o;
    }
    static void type(QLineEdit* box, const QString& text) { QTest::keyClicks(box, text); }
    static void writeKey(const char* key, const char* value) {
        SettingsFile().writeString("ReportFormat", key, value);
    }

    test::TempEnvironment env;
    QTemporaryDir home;
    test::WindowRecordingUi ui;
    Veltrax* w = nullptr;
};

TEST_F(PrintOptTest, TypingStopsPastTheFieldWidthAndTheFieldKeepsItsFirstCharacters) {
    PrintOpt* o = open();
    ASSERT_NE(o, nullptr);
    EXPECT_FALSE(o->isModal());

    const QString sixty(60, QLatin1Char('d'));
    type(o->txt_Department, sixty);
    type(o->txt_Department, QStringLiteral("e")); // counted before the key: taken
    EXPECT_EQ(o->txt_Department->text(), sixty + QStringLiteral("e"));
    type(o->txt_Department, QStringLiteral("fg"));
    QTest::keyClick(o->txt_Department, Qt::Key_Backspace);
    EXPECT_EQ(o->txt_Department->text().size(), 61);
    EXPECT_EQ(state().ReportDepartment, sixty.toStdString());

    type(o->txt_Remarks, QString(95, QLatin1Char('r')));
    EXPECT_EQ(o->txt_Remarks->text().size(), 91);
    EXPECT_EQ(state().ReportRemarks, std::string(90, 'r'));

    type(o->txt_ApprovingDept, QString(70, QLatin1Char('a')));
    EXPECT_EQ(o->txt_ApprovingDept->text().size(), 70);
    EXPECT_EQ(state().ReportApprovingDept, std::string(60, 'a'));
}

TEST_F(PrintOptTest, ApplyCurrentDefaultsReadsTheStoredKeys) {
    const std::string dept60(60, 'D');
    writeKey("Organization", "Acme Calibration");
    writeKey("IncludeOrganization", "yes");
    writeKey("Department", dept60.c_str());
    writeKey("IncludeDepartment", "YES");
    writeKey("IncludeSubmitter", "True");
    writeKey("IncludeApprover", "1");
    writeKey("Delimiter", "tAB");
    PrintOpt* o = open();
    ASSERT_NE(o, nullptr);
    type(o->txt_Remarks, QStringLiteral("kept"));
    o->chk_Remarks->setChecked(true);

    o->opt_Defaults[0]->click();
    EXPECT_EQ(o->txt_Organization->text(), QStringLiteral("Acme Calibration"));
    EXPECT_EQ(state().ReportDepartment, dept60); // whole, not cut to 59
    EXPECT_TRUE(o->chk_Organization->isChecked());
    EXPECT_TRUE(state().IncludeDepartment);
    EXPECT_FALSE(state().IncludeSubmitter);
    EXPECT_FALSE(state().IncludeApprover);
    EXPECT_TRUE(o->Opt_TabDelimited->isChecked());
    EXPECT_TRUE(state().TabDelimited);

    writeKey("Delimiter", "Comma");
    o->opt_Defaults[0]->click();
    EXPECT_TRUE(state().CommaDelimited);
    EXPECT_FALSE(state().TabDelimited);

    // No section at all: five empty boxes, six clear check boxes, the tab option; the remarks
    // stay as they were.
    ASSERT_TRUE(QFile::remove(SettingsFile().path()));
    o->opt_Defaults[0]->click();
    for (QLineEdit* box : {o->txt_Organization, o->txt_Department, o->txt_ApprovingDept,
                           o->txt_Submitter, o->txt_Approver}) {
        EXPECT_TRUE(box->text().isEmpty()) << box->objectName().toStdString();
    }
    for (QCheckBox* check : {o->chk_Organization, o->chk_Department, o->chk_ApprovingDept,
                             o->Chk_IncludeSub, o->Chk_IncludeApp, o->chk_FileName}) {
        EXPECT_FALSE(check->isChecked()) << check->objectName().toStdString();
    }
    EXPECT_TRUE(state().TabDelimited);
    EXPECT_EQ(o->txt_Remarks->text(), QStringLiteral("kept"));
    EXPECT_TRUE(state().IncludeRemarks);
}

TEST_F(PrintOptTest, CancelAfterSetCurrentEntriesPutsBackTheDefaultsAndTheHeader) {
    writeKey("Organization", "Old Lab");
    writeKey("IncludeDepartment", "Yes");
    state().DataChanged = true;
    PrintOpt* o = open();
    ASSERT_NE(o, nullptr);
    type(o->txt_Organization, QStringLiteral("New Lab"));
    o->chk_Organization->setChecked(true);
    o->Opt_CommaDelimited->setChecked(true);
    o->opt_Defaults[1]->click();
    EXPECT_EQ(ReadReportHeadingTexts()[0], "New Lab");
    EXPECT_EQ(ReadReportHeadingTexts()[11], "Comma");

    state().DataChanged = false;
    ASSERT_TRUE(o->findChild<QAction*>(QStringLiteral("mnu_Cancel")));
    o->findChild<QAction*>(QStringLiteral("mnu_Cancel"))->trigger();
    EXPECT_FALSE(o->isVisible());
    // The keys as read at the activation, an absent key with its default, unpadded.
    const ReportHeadingTexts expected = {"Old Lab", "No", "",   "Yes", "",    "No", "",
                                         "No",      "",   "No", "No",  "Tab", "No"};
    EXPECT_EQ(ReadReportHeadingTexts(), expected);
    QFile f(SettingsFile().path());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.contains("\r\nOrganization=Old Lab\r\n"));
    EXPECT_TRUE(bytes.contains("\r\nIncludeOrganization=No\r\n"));
    EXPECT_TRUE(bytes.contains("\r\nDelimiter=Tab\r\n"));
    // The header and the changed flag as they were.
    EXPECT_EQ(trimmed(state().ReportOrganization), "");
    EXPECT_FALSE(state().IncludeOrganization);
    EXPECT_FALSE(state().CommaDelimited);
    EXPECT_TRUE(state().DataChanged);
    EXPECT_TRUE(o->txt_Organization->text().isEmpty());
}

TEST_F(PrintOptTest, OkMarksOnlyRealChangesAndTheCloseBoxActsAsOk) {
    PrintOpt* o = open();
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->pnl_FileName->text(), QStringLiteral("(untitled) "));
    QAction* ok = o->findChild<QAction*>(QStringLiteral("mnu_OK"));
    ASSERT_TRUE(ok);

    type(o->txt_Submitter, QStringLiteral("J. Smith"));
    o->txt_Submitter->clear();
    o->chk_FileName->setChecked(true);
    o->chk_FileName->setChecked(false);
    ok->trigger();
    EXPECT_FALSE(o->isVisible());
    EXPECT_FALSE(state().DataChanged);

    // Remarks beginning with a blank differ from their trimmed field at every OK.
    ShowPrintOpt();
    type(o->txt_Remarks, QStringLiteral(" note"));
    ok->trigger();
    EXPECT_TRUE(state().DataChanged);
    state().DataChanged = false;
    ShowPrintOpt();
    ok->trigger();
    EXPECT_TRUE(state().DataChanged);

    // The close box keeps the edits, marks them and unloads the window.
    state().DataChanged = false;
    ShowPrintOpt();
    type(o->txt_Approver, QStringLiteral("A. Jones"));
    QPointer<PrintOpt> guard(o);
    o->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
    EXPECT_EQ(PrintOptIfLoaded(), nullptr);
    EXPECT_TRUE(state().DataChanged);
    EXPECT_EQ(trimmed(state().ReportApprover), "A. Jones");
}

TEST_F(PrintOptTest, PrintPreviewWithInvalidEntriesStaysAndMarksNothing) {
    // Print / Preview stays disabled until the print set-up window exists.
    PrintOpt* o = open();
    ASSERT_NE(o, nullptr);
    QAction* print = o->findChild<QAction*>(QStringLiteral("mnu_Print"));
    ASSERT_TRUE(print);
    EXPECT_FALSE(print->isEnabled());

    int printDialogShown = 0;
    ui.qt().registerWindow("PrintDialog", [&] { ++printDialogShown; });
    UnloadPrintOpt();
    o = open();
    ASSERT_NE(o, nullptr);
    print = o->findChild<QAction*>(QStringLiteral("mnu_Print"));
    EXPECT_TRUE(print->isEnabled());
    type(o->txt_Organization, QStringLiteral("Acme"));
    print->trigger();
    EXPECT_FALSE(ui.messages.empty()); // the validation's own message
    EXPECT_TRUE(state().OperationFailed);
    EXPECT_TRUE(o->isVisible());
    EXPECT_FALSE(state().DataChanged);
    EXPECT_EQ(printDialogShown, 0);
}

// Alt+C is the access key of "&Cancel" and of "&Comma Delimited": the command wins on every
// press, wherever the focus is; the option keeps Tab and the mouse.
TEST_F(PrintOptTest, AltCRunsCancelOnEveryPress) {
    for (int round = 0; round < 2; ++round) {
        PrintOpt* o = open();
        ASSERT_NE(o, nullptr);
        o->activateWindow();
        QWidget* focus = round == 0 ? static_cast<QWidget*>(o->txt_Organization)
                                    : static_cast<QWidget*>(o->Opt_TabDelimited);
        focus->setFocus();
        type(o->txt_Organization, QStringLiteral("Typed"));
        QTest::keyClick(focus, Qt::Key_C, Qt::AltModifier);
        EXPECT_FALSE(o->isVisible()) << "round " << round;
        EXPECT_FALSE(o->Opt_CommaDelimited->isChecked());
        EXPECT_EQ(trimmed(state().ReportOrganization), "") << "round " << round;
    }
}

TEST_F(PrintOptTest, ReportFormatFromTheMainWindow) {
    EXPECT_TRUE(w->CommandAvailable(QStringLiteral("PrintOptions")));
    PrintOpt* o = open();
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(o->isVisible());
    EXPECT_EQ(ui.windowsShown, std::vector<std::string>{"PrintOpt"});

    // A typed organization is in the analysis at once, so a report made meanwhile shows it.
    type(o->txt_Organization, QStringLiteral("Acme Calibration"));
    o->chk_Organization->setChecked(true);
    EXPECT_EQ(trimmed(state().ReportOrganization), "Acme Calibration");
    ReportDocument doc;
    doc.StartDoc();
    PrintSummaryReport(doc, state());
    doc.EndDoc();
    bool shown = false;
    for (const ReportOperation& op : doc.Operations()) {
        shown = shown || (op.op == ReportOp::Text && trimmed(op.text) == "Acme Calibration");
    }
    EXPECT_TRUE(shown);

    // A new analysis unloads the window; the next opening shows empty fields.
    state().DataChanged = false;
    ASSERT_TRUE(w->RunCommand(QStringLiteral("NewAnalysisFile")));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(PrintOptIfLoaded(), nullptr);
    o = open();
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(o->txt_Organization->text().isEmpty());
    EXPECT_FALSE(o->chk_Organization->isChecked());
    EXPECT_FALSE(o->Opt_TabDelimited->isChecked());
    EXPECT_FALSE(o->Opt_CommaDelimited->isChecked());
}

} // namespace
} // namespace vx
