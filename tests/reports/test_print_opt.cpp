// The report options window on the real main window: typing limits, the stored defaults
// (apply, set, cancel), OK and the close box, a header read from a file kept as it was by
// opening the window, Print / Preview's validation, and the main window's "&Report Format".
#include "engine/AnalysisState.h"
#include "files/core/AnalysisFile.h"
#include "files/core/FileCommands.h"
#include "files/core/IniFile.h"
#include "files/core/SettingsFile.h"
#include "mainwindow/ui/Veltrax.h"
#include "reports/core/PrintSubs.h"
#include "reports/core/ReportHeader.h"
#include "reports/ui/PrintOpt.h"
#include "reports/ui/Print_SS.h"
#include "reports/ui/ReportPrinting.h"

#include "FreshMainWindow.h"
#include "KeptAnalysis.h"
#include "KeptMainWindowOptions.h"
#include "TempEnvironment.h"
#include "WindowRecordingUi.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace vx {
namespace {

std::string trimmed(const std::string& text) {
    return QString::fromStdString(text).trimmed().toStdString();
}

class PrintOptTest : public ::testing::Test {
    // First: put back after everything else has gone.
    test::KeptAnalysis keptAnalysis_;
    test::KeptMainWindowOptions keptOptions_;

protected:
    void SetUp() override {
        ui.qt().registerWindow(
            "PrintOpt", [] { ShowPrintOpt(); }, [] { UnloadPrintOpt(); });
        w = VeltraxInstance();
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        state().HomeDirectory = home.path().toStdString();
        ASSERT_TRUE(test::NewAnalysisOverUnsaved(w));
        QApplication::processEvents(); // the unloaded window is deleted
        w->UpdateCommandStates();
        ui.messages.clear();
        ui.windowsShown.clear();
    }
    void TearDown() override {
        UnloadPrintOpt();
        UnloadPrint_SS(); // the preview a test's print left loaded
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

// Each box takes what its field stores and no more, and its editing keys work at the limit:
// typing stops at the width, Backspace and Delete take a character away, typing over a
// selection replaces it, a long paste is cut to what fits; the field always holds what the
// box shows.
TEST_F(PrintOptTest, BoxesTakeWhatTheirFieldsStoreAndEditAtTheLimit) {
    PrintOpt* o = open();
    ASSERT_NE(o, nullptr);
    EXPECT_FALSE(o->isModal());
    const std::pair<QLineEdit*, int> boxes[] = {
        {o->txt_Organization, 60}, {o->txt_Department, 60}, {o->txt_ApprovingDept, 60},
        {o->txt_Submitter, 60},    {o->txt_Approver, 60},   {o->txt_Remarks, 90},
    };
    for (const auto& [box, width] : boxes) {
        const std::string name = box->objectName().toStdString();
        SCOPED_TRACE(name);
        const HeaderTextBox* entry = FindHeaderTextBox(name);
        ASSERT_NE(entry, nullptr);
        const auto stored = [&] { return state().*(entry->field); };
        // The field as the box's text makes it: the text padded with blanks to the width.
        const auto field = [&](const QString& text) {
            return (text + QString(width - text.size(), QLatin1Char(' '))).toStdString();
        };
        const auto shown = [&] { return box->text().toStdString(); };
        box->setFocus();

        const QString full = QString(width - 1, QLatin1Char('a')) + QLatin1Char('b');
        type(box, full + QStringLiteral("cdef"));
        EXPECT_EQ(shown(), full.toStdString());
        EXPECT_EQ(stored(), full.toStdString());

        QTest::keyClick(box, Qt::Key_Backspace);
        EXPECT_EQ(shown(), full.left(width - 1).toStdString());
        EXPECT_EQ(stored(), field(box->text()));
        type(box, QStringLiteral("xy"));
        EXPECT_EQ(shown(), (full.left(width - 1) + QLatin1Char('x')).toStdString());

        QTest::keyClick(box, Qt::Key_Home);
        QTest::keyClick(box, Qt::Key_Delete);
        EXPECT_EQ(box->text().size(), width - 1);
        EXPECT_EQ(stored(), field(box->text()));

        // At the limit again, three characters selected and typed over by three.
        type(box, QStringLiteral("z"));
        ASSERT_EQ(box->text().size(), width);
        box->setSelection(10, 3);
        type(box, QStringLiteral("XYZ"));
        EXPECT_EQ(box->text().size(), width);
        EXPECT_EQ(box->text().mid(10, 3).toStdString(), "XYZ");
        EXPECT_EQ(stored(), box->text().toStdString());

        // A paste longer than the field over the whole text: its first characters.
        QString pasted;
        for (int i = 0; pasted.size() < 200; ++i) {
            pasted += QString::number(i % 10);
        }
        QApplication::clipboard()->setText(pasted);
        box->selectAll();
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(shown(), pasted.left(width).toStdString());
        EXPECT_EQ(stored(), pasted.left(width).toStdString());
        // Into a shorter text: what fits.
        box->setText(QStringLiteral("Lab "));
        box->end(false);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(shown(), (QStringLiteral("Lab ") + pasted.left(width - 4)).toStdString());
        EXPECT_EQ(stored(), box->text().toStdString());
    }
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
    // A text that its box shows as the default's text (blanks before it) takes the default.
    writeKey("ApprovingDepartment", "Quality");
    state().ReportApprovingDept = "  Quality" + std::string(51, ' ');
    PrintOpt* o = open();
    ASSERT_NE(o, nullptr);
    type(o->txt_Remarks, QStringLiteral("kept"));
    o->chk_Remarks->setChecked(true);

    o->opt_Defaults[0]->click();
    EXPECT_EQ(o->txt_Organization->text(), QStringLiteral("Acme Calibration"));
    EXPECT_EQ(state().ReportDepartment, dept60); // whole, not cut to 59
    EXPECT_EQ(state().ReportApprovingDept, "Quality" + std::string(53, ' '));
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

QByteArray FileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The header as text, to compare and show.
std::string HeaderText(const ReportHeaderCopy& h) {
    std::string text;
    for (const std::string* field :
         {&h.ReportOrganization, &h.ReportDepartment, &h.ReportApprovingDept, &h.ReportSubmitter,
          &h.ReportApprover, &h.ReportRemarks}) {
        text += "[" + *field + "] ";
    }
    for (bool flag : {h.IncludeOrganization, h.IncludeDepartment, h.IncludeApprovingDept,
                      h.IncludeSubmitter, h.IncludeApprover, h.IncludeRemarks, h.IncludeFileName,
                      h.TabDelimited, h.CommaDelimited}) {
        text += flag ? '1' : '0';
    }
    return text;
}

// The first line in which two files differ, with its number; empty when they are the same.
std::string FirstDifference(const QByteArray& a, const QByteArray& b) {
    const QList<QByteArray> x = a.split('\n');
    const QList<QByteArray> y = b.split('\n');
    for (qsizetype i = 0; i < std::max(x.size(), y.size()); ++i) {
        const QByteArray u = i < x.size() ? x[i] : QByteArray("(none)");
        const QByteArray v = i < y.size() ? y[i] : QByteArray("(none)");
        if (u != v) {
            return "line " + std::to_string(i + 1) + ": " + u.toStdString() + " / " +
                   v.toStdString();
        }
    }
    return {};
}

// The long remarks analysis (remarks of 550 characters) edited by hand: an approving
// department with blanks before it and without its padding, a department longer than its
// 60-character field, and both summary file delimiters set.
QString HandEditedAnalysis(const QString& folder) {
    QList<QByteArray> lines =
        FileBytes(QStringLiteral(VELTRAX_REPORT_FIXTURES "/remarks-550.qvz")).split('\n');
    const auto replace = [&](const QByteArray& from, const QByteArray& to) {
        const auto line = std::find(lines.begin(), lines.end(), from + '\r');
        EXPECT_NE(line, lines.end()) << from.toStdString();
        if (line != lines.end()) {
            *line = to + '\r';
        }
    };
    replace("\"Quality Assurance                                           \"",
            "\"  Quality Assurance\"");
    replace("\"Electrical Standards                                        \"",
            "\"Electrical Standards, Direct Current and Low Frequency Section, Room 12\"");
    // The last two lines, the tab and comma flags, before the file's final line end.
    EXPECT_EQ(lines.size(), 255);
    lines[252] = "#TRUE#\r";
    lines[253] = "#TRUE#\r";
    const QString path = folder + QStringLiteral("/hand-edited.qvz");
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(lines.join('\n'));
    return path;
}

// Opening the report options window and leaving it by Cancel, or by OK without editing a
// box, changes nothing of a header read from a file: not its texts (remarks longer than their
// box, blanks around a text), not its flags, not the preview's remarks, not the exported or the
// saved bytes.
// A text longer than its box stays whole until that box is edited; an edit undone gives it
// back whole; an edit keeps what the box holds.
TEST_F(PrintOptTest, OpeningTheWindowKeepsAHeaderReadFromAFile) {
    std::string previewRemarks; // the text the preview prints after the remarks' heading
    ui.qt().registerWindow(
        "Print_SS",
        [&] {
            const std::vector<ReportOperation>& ops = Print_SSInstance()->vs_Print().Operations();
            previewRemarks.clear();
            bool heading = false;
            for (const ReportOperation& op : ops) {
                if (op.op == ReportOp::Text && heading) {
                    previewRemarks = op.text;
                    heading = false;
                } else if (op.op == ReportOp::Text) {
                    heading = op.text == "Remarks:  ";
                }
            }
        },
        [] { UnloadPrint_SS(); });
    struct Ports {
        Ports() { ConnectReportPorts(); }
        ~Ports() { ResetReportPorts(); }
    } ports;
    ui.chooseFile(HandEditedAnalysis(home.path()).toStdString());
    OpenAnalysisCommand(state(), [this] { w->RefreshMainScreen(); });
    ASSERT_FALSE(state().OperationFailed);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ui.messages.clear();

    // As read: the remarks whole, the headings in their fields (cut at 60 as the file stores
    // them), the approving department with its blanks, both delimiters.
    const std::string remarks = state().ReportRemarks;
    ASSERT_EQ(remarks.size(), 550u);
    EXPECT_EQ(state().ReportDepartment,
              "Electrical Standards, Direct Current and Low Frequency Secti");
    EXPECT_EQ(state().ReportApprovingDept, "  Quality Assurance" + std::string(41, ' '));
    EXPECT_TRUE(state().TabDelimited && state().CommaDelimited);
    const std::string asRead = HeaderText(KeepHeaderCopy(state()));

    // The preview's remarks, the export's bytes (kept in `exported`) and a save's bytes.
    int saves = 0;
    QByteArray exported;
    const auto previewAndSave = [&] {
        PrintFromMainWindow(state(), true);
        EXPECT_TRUE(ui.messages.empty());
        const QString path = home.path() + QStringLiteral("/saved-%1").arg(++saves);
        ui.chooseFile((path + QStringLiteral(".doc")).toStdString());
        Print_SSInstance()->mnu_Export_Click();
        exported = FileBytes(path + QStringLiteral(".doc"));
        SaveAnalysisFile(state(), (path + QStringLiteral(".qvz")).toStdString());
        EXPECT_FALSE(state().OperationFailed);
        state().DataChanged = false;
        return FileBytes(path + QStringLiteral(".qvz"));
    };
    const QByteArray saved = previewAndSave();
    const QByteArray exportedAsRead = exported;
    EXPECT_EQ(previewRemarks, remarks + "\n");
    EXPECT_TRUE(exported.contains(QByteArray::fromStdString(remarks)));
    EXPECT_TRUE(saved.contains(QByteArray::fromStdString("\"" + remarks + "\"\r\n")));

    const std::string shown = remarks.substr(0, 90); // what the box takes
    const auto backspaceInRemarks = [](PrintOpt* o) {
        o->txt_Remarks->setFocus();
        QApplication::processEvents(); // the focus selects the whole text
        o->txt_Remarks->end(false);
        QTest::keyClick(o->txt_Remarks, Qt::Key_Backspace);
    };
    struct Round {
        const char* leave;
        bool undoneEdit; // a character taken away and the edit undone before leaving
    };
    for (const Round& round :
         {Round{"mnu_Cancel", false}, Round{"mnu_OK", false}, Round{"mnu_OK", true}}) {
        SCOPED_TRACE(std::string(round.leave) + (round.undoneEdit ? " after an undone edit" : ""));
        PrintOpt* o = open();
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->txt_Remarks->text().toStdString(), shown);
        EXPECT_EQ(o->txt_ApprovingDept->text().toStdString(), "Quality Assurance");
        EXPECT_EQ(HeaderText(KeepHeaderCopy(state())), asRead);
        if (round.undoneEdit) {
            backspaceInRemarks(o);
            EXPECT_EQ(state().ReportRemarks, remarks.substr(0, 89) + " ");
            QTest::keyClick(o->txt_Remarks, Qt::Key_Z, Qt::ControlModifier);
            EXPECT_EQ(o->txt_Remarks->text().toStdString(), shown);
            EXPECT_EQ(state().ReportRemarks, remarks);
        }
        o->findChild<QAction*>(QLatin1String(round.leave))->trigger();
        EXPECT_FALSE(o->isVisible());
        EXPECT_EQ(HeaderText(KeepHeaderCopy(state())), asRead);
        EXPECT_FALSE(state().DataChanged);
        EXPECT_EQ(FirstDifference(previewAndSave(), saved), "");
        EXPECT_EQ(previewRemarks, remarks + "\n");
        EXPECT_EQ(FirstDifference(exported, exportedAsRead), "");
    }

    // An edit of the box: the remarks become what the box holds, and the analysis changed.
    PrintOpt* o = open();
    ASSERT_NE(o, nullptr);
    backspaceInRemarks(o);
    o->findChild<QAction*>(QStringLiteral("mnu_OK"))->trigger();
    EXPECT_TRUE(state().DataChanged);
    EXPECT_EQ(state().ReportRemarks, remarks.substr(0, 89) + " ");
    PrintFromMainWindow(state(), true);
    EXPECT_EQ(previewRemarks, remarks.substr(0, 89) + " \n");
}

// Cancel takes back every edit since the window was opened, whichever windows were visited
// meanwhile: Apply Current Defaults, a typed department and Set Current Entries as Defaults,
// then another window and back, then Cancel: the header, the changed flag, the stored defaults
// (the settings file's bytes) and a save's bytes are those of before the opening. A save from
// the main window meanwhile wrote the edits: Cancel then marks the analysis changed, so that
// the exit asks, and the next save writes the header as it was.
TEST_F(PrintOptTest, CancelTakesBackEveryEditSinceTheOpening) {
    struct Ports {
        Ports() { ConnectReportPorts(); }
        ~Ports() { ResetReportPorts(); }
    } ports;
    ui.qt().registerWindow("Print_SS", [] {
        Print_SS* preview = Print_SSInstance();
        preview->show();
        preview->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(preview));
        UnloadPrint_SS();
    });
    ui.qt().registerWindow("PrintDialog", [] {});
    // Active itself (a dialog counts as active already while its parent is).
    const auto activate = [](QWidget* window) {
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }));
    };
    struct Visit {
        const char* name;
        std::function<void()> go; // from the report options window, ending elsewhere
        bool saves;               // the analysis is saved meanwhile
    };
    const Visit visits[] = {
        {"the main window", [&] { activate(w); }, false},
        {"the main window's preview",
         [&] {
             activate(w);
             ASSERT_TRUE(w->RunCommand(QStringLiteral("mnu_Preview")));
         },
         false},
        {"a second Report Format",
         [&] {
             activate(w);
             ASSERT_TRUE(w->RunCommand(QStringLiteral("PrintOptions")));
         },
         false},
        {"the print set-up window taking over",
         [&] {
             state().PrintDialogShown = true;
             ASSERT_TRUE(w->RunCommand(QStringLiteral("PrintOptions")));
             EXPECT_FALSE(PrintOptIfLoaded()->isVisible());
             state().PrintDialogShown = false;
             activate(w);    // standing in for the print set-up window
             ShowPrintOpt(); // its "&Report Options"
         },
         false},
        {"the main window's Save",
         [&] {
             activate(w);
             ASSERT_TRUE(w->RunCommand(QStringLiteral("mnu_File_Save")));
         },
         true},
    };
    // The stored defaults, every key present as Cancel writes them (unpadded).
    const ReportHeadingTexts defaults = {
        "Acme Calibration", "Yes", "Metrology", "Yes",   "QA", "No", "J. Smith", "Yes",
        "A. Jones",         "Yes", "Yes",       "Comma", "No"};
    const QString settings = SettingsFile().path();
    int round = 0;
    const auto cancelAfter = [&](const Visit& visit) {
        ASSERT_TRUE(WriteReportHeadingTexts(defaults));
        const QByteArray settingsBefore = FileBytes(settings);
        const QString file = home.path() + QStringLiteral("/analysis-%1.qvz").arg(++round);
        ASSERT_TRUE(QFile::copy(QStringLiteral(VELTRAX_REPORT_FIXTURES "/remarks-550.qvz"), file));
        state().DataChanged = false;
        ui.chooseFile(file.toStdString());
        OpenAnalysisCommand(state(), [this] { w->RefreshMainScreen(); });
        ASSERT_FALSE(state().OperationFailed);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const std::string before = HeaderText(KeepHeaderCopy(state()));
        const QByteArray fileBefore = FileBytes(file);
        const auto saved = [&](const char* name) {
            const std::string path = (home.path() + "/" + name).toStdString();
            SaveAnalysisFile(state(), path);
            EXPECT_FALSE(state().OperationFailed);
            return FileBytes(QString::fromStdString(path));
        };
        const QByteArray savedBefore = saved("before.qvz");
        // The fixture was written before the record of the texts shown that now ends a save.
        const qsizetype record = savedBefore.indexOf("\r\n\"Shown\",");
        ASSERT_GT(record, 0);
        EXPECT_EQ(FirstDifference(savedBefore.left(record + 2), fileBefore), "");

        PrintOpt* o = open();
        ASSERT_NE(o, nullptr);
        activate(o);
        o->opt_Defaults[0]->click();
        o->txt_Department->end(false);
        type(o->txt_Department, QStringLiteral(" Lab"));
        o->opt_Defaults[1]->click();
        ASSERT_EQ(trimmed(state().ReportDepartment), "Metrology Lab");
        ASSERT_EQ(ReadReportHeadingTexts()[2], "Metrology Lab");
        ASSERT_NE(HeaderText(KeepHeaderCopy(state())), before);

        visit.go();
        EXPECT_EQ(FileBytes(file) != fileBefore, visit.saves);
        EXPECT_EQ(PrintOptIfLoaded(), o);
        ASSERT_TRUE(o->isVisible());
        activate(o);
        o->findChild<QAction*>(QStringLiteral("mnu_Cancel"))->trigger();

        EXPECT_FALSE(o->isVisible());
        EXPECT_EQ(HeaderText(KeepHeaderCopy(state())), before);
        EXPECT_EQ(state().DataChanged, visit.saves);
        EXPECT_EQ(FirstDifference(FileBytes(settings), settingsBefore), "");
        EXPECT_EQ(FirstDifference(saved("after.qvz"), savedBefore), "");
        EXPECT_EQ(trimmed(o->txt_Department->text().toStdString()), "Electrical Standards");
    };
    for (const Visit& visit : visits) {
        SCOPED_TRACE(visit.name);
        cancelAfter(visit);
    }
    EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().text;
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
    ASSERT_TRUE(test::NewAnalysisOverUnsaved(w));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(PrintOptIfLoaded(), nullptr);
    o = open();
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(o->txt_Organization->text().isEmpty());
    EXPECT_FALSE(o->chk_Organization->isChecked());
    // The data summary's delimiter is always chosen: a new analysis's is the tab.
    EXPECT_TRUE(o->Opt_TabDelimited->isChecked());
    EXPECT_FALSE(o->Opt_CommaDelimited->isChecked());
}

} // namespace
} // namespace vx
