// The measurement process uncertainty worksheet as a user meets it through the main window's
// Uncertainty command: typing into the table's cells and their checks, the totals, the bias
// analysis panel, the Form Control button, OK with its name prompt, Cancel and the close box.
#include "frame/plain/NumberText.h"
#include "frame/ui/NumberControls.h"
#include "uncertainty/ui/MTEError.h"

#include "engine/AnalysisState.h"
#include "engine/ChangeDetection.h"
#include "engine/ErrorSourceRows.h"
#include "engine/MTEStatistics.h"
#include "engine/ValidateAndPrepare.h"
#include "files/core/ErrorSourceNames.h"
#include "mainwindow/ui/Veltrax.h"

#include "FourDigits.h"
#include "LocalNumber.h"
#include "ModalMessageUi.h"
#include "UncertaintyWorksheetTest.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <boost/math/distributions/normal.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace vx {
namespace {

using test::indexed;
using WorksheetTest = test::UncertaintyWorksheetTest;

TEST_F(WorksheetTest, CellsCheckTheirTextsAndConvertTheirRow) {
    inWorksheet([&](MTEError& sheet) {
        EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Measurement Process Uncertainty Worksheet"));
        // The MTE bias row comes from the MTE: 0.25 / 1.959964 = 0.127553, and the limit as typed.
        EXPECT_EQ(box("UncertaintyBox", 0)->text(), test::Local(QStringLiteral("0.1276")));
        EXPECT_EQ(box("LimitsBox", 0)->text(), test::Local(QStringLiteral("0.25")));

        type(box("ConfidenceBox", 3), "95");
        type(box("UncertaintyBox", 3), "0.0123");
        // 1.959964 x u = 0.024108: the decimals typed, more for four significant digits.
        EXPECT_EQ(box("LimitsBox", 3)->text(), test::Local(QStringLiteral("0.02411")));
        QCheckBox* include = get<QCheckBox>(indexed("IncludeBox", 3));
        QTest::mouseClick(include, Qt::LeftButton, {}, include->rect().center());
        QApplication::processEvents();
        EXPECT_EQ(state().ErrorSourceTable[3][4], "1");
        EXPECT_EQ(box("txt_ProcessUncertainty")->text(), test::Local(QStringLiteral("0.01230 V")));
        EXPECT_EQ(box("txt_ProcessDf")->text(),
                  QString::fromStdString(uncertainty::InfinityDisplayText(state())));
        EXPECT_TRUE(ui.messages.empty());

        type(box("LimitsBox", 3), "abc");
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, "abc is not a valid number.");
        EXPECT_EQ(ui.messages[0].title, "Error Limits");
        EXPECT_EQ(box("LimitsBox", 3)->text(), test::Local(QStringLiteral("0.02411")));
        EXPECT_EQ(QApplication::focusWidget(), box("LimitsBox", 3));

        type(box("UncertaintyBox", 5), "-1");
        ASSERT_EQ(ui.messages.size(), 2u);
        EXPECT_EQ(ui.messages[1].text, "Must be greater that zero");
        EXPECT_EQ(ui.messages[1].title, "Improper Input");
        EXPECT_EQ(box("UncertaintyBox", 5)->text(), QString());

        type(box("ConfidenceBox", 4), "150");
        ASSERT_EQ(ui.messages.size(), 3u);
        EXPECT_EQ(ui.messages[2].text, "Must be between 0 and 100.");
        EXPECT_EQ(box("ConfidenceBox", 4)->text(), QStringLiteral("150"));
        EXPECT_EQ(QApplication::focusWidget(), box("ConfidenceBox", 4));
        type(box("ConfidenceBox", 4), "95");

        // Enter checks the cell and converts its row without leaving it.
        type(box("LimitsBox", 4), "0.50", Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), box("LimitsBox", 4));
        // 0.5 / 1.959964 = 0.255107, four significant digits.
        EXPECT_EQ(box("UncertaintyBox", 4)->text(), test::Local(QStringLiteral("0.2551")));
        EXPECT_EQ(ui.messages.size(), 3u);
    });
}

// A cell's text the program wrote without keeping its number is the program's, not the user's:
// including its row reads it into the totals through the table's strict read check, which hears
// of it (and fails the running test everywhere else) instead of taking it as the user's typing.
TEST_F(WorksheetTest, AProgramsCellTextWithoutItsNumberIsToldToTheStrictReadCheck) {
    inWorksheet([&](MTEError&) {
        const QString written = test::Local(QStringLiteral("0.0456"));
        box("UncertaintyBox", 3)->setText(written);
        std::vector<std::string> reported;
        const ProgramTableTextReadHandler before = SetProgramTableTextReadHandler(
            [&](const std::string& text) { reported.push_back(text); });
        QCheckBox* include = get<QCheckBox>(indexed("IncludeBox", 3));
        QTest::mouseClick(include, Qt::LeftButton, {}, include->rect().center());
        QApplication::processEvents();
        SetProgramTableTextReadHandler(before);
        ASSERT_FALSE(reported.empty());
        for (const std::string& text : reported) {
            EXPECT_EQ(text, written.toStdString());
        }
    });
}

// "MTE Random" typed as limits of 0.03 at 95 % with 9 degrees of freedom shows the uncertainty
// 0.03 / t(9) = 0.03 / 2.262157 = 0.013262 to four significant digits, not the 0.01 of the two
// decimals typed; beside a typed 0.1020 the totals, the table that OK stores and the process
// uncertainty the engine combines from it follow sqrt(0.1020^2 + 0.013262^2) = 0.102859.
TEST_F(WorksheetTest, AnUncertaintyDerivedFromTypedLimitsReachesTheAnalysisToFourDigits) {
    AnalysisState& s = state();
    const double total = std::hypot(0.1020, 0.03 / 2.262157);
    inWorksheet([&](MTEError& sheet) {
        type(box("ConfidenceBox", 1), "95");
        type(box("LimitsBox", 1), "0.03");
        type(box("txt_DegreesFreedom", 1), "9");
        EXPECT_EQ(box("UncertaintyBox", 1)->text(), test::Local(QStringLiteral("0.01326")));
        type(box("ConfidenceBox", 3), "95");
        type(box("UncertaintyBox", 3), "0.1020");
        for (const int row : {1, 3}) {
            QCheckBox* include = get<QCheckBox>(indexed("IncludeBox", row));
            QTest::mouseClick(include, Qt::LeftButton, {}, include->rect().center());
            QApplication::processEvents();
        }
        EXPECT_EQ(box("txt_ProcessUncertainty")->text(), test::Local(QStringLiteral("0.10286 V")));
        EXPECT_TRUE(ui.messages.empty());
        get<QCheckBox>(QStringLiteral("OptUncertainty"))->setChecked(true);
        sheet.mnu_Exit_Click(1);
    });
    EXPECT_EQ(s.ErrorSourceTable[1][3], test::Local("0.01326"));
    EXPECT_TRUE(test::SameToFourDigits(s.ProcessUncertainty, total));
    double process = 0, combined = 0;
    ASSERT_TRUE(CombineUncertainties(s, process, combined));
    EXPECT_TRUE(test::SameToFourDigits(process, total));
}

TEST_F(WorksheetTest, OkStoresTheTableAsksAboutRenamesAndHandsOverTheIncludeFlag) {
    AnalysisState& s = state();
    s.DataChanged = false;
    inWorksheet([&](MTEError& sheet) {
        type(box("ConfidenceBox", 2), "95");
        type(box("UncertaintyBox", 2), "0.020");
        QCheckBox* include = get<QCheckBox>(indexed("IncludeBox", 2));
        QTest::mouseClick(include, Qt::LeftButton, {}, include->rect().center());
        QApplication::processEvents();
        get<QCheckBox>(QStringLiteral("OptUncertainty"))->setChecked(true);
        type(box("txt_Description", 3), "  DAQ card ");

        ui.answer(msg::Cancel); // the name prompt's Cancel keeps the worksheet open
        sheet.mnu_Exit_Click(1);
        ASSERT_TRUE(MTEErrorLoaded());
        EXPECT_EQ(s.ErrorSourceNames[3], "Data Acquisition");
        EXPECT_FALSE(s.DataChanged);

        ui.answer(msg::Yes);
        sheet.mnu_Exit_Click(1);
    });
    ASSERT_GE(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[0].title, "Error Source Name Change");
    EXPECT_EQ(ui.messages[0].style, msg::YesNoCancel + msg::Question);
    EXPECT_EQ(s.ErrorSourceTable[2][3], test::Local("0.020"));
    EXPECT_EQ(s.ErrorSourceTable[2][4], " 1");
    EXPECT_EQ(s.ErrorSourceTable[3][5], "  DAQ card ");
    EXPECT_EQ(s.ErrorSourceNames[3], "DAQ card");
    EXPECT_EQ(s.CorrelationVariableNames[7], "DAQ card");
    EXPECT_DOUBLE_EQ(s.ProcessUncertainty, 0.02); // the shown total over the scale of 1
    EXPECT_TRUE(s.DataChanged);
    EXPECT_EQ(s.IncludeProcessUncertainty, 1);
    EXPECT_TRUE(w->chk_IncludeUncertainty->isChecked());
    EXPECT_FALSE(s.UncertaintyScreenOpen);
    EXPECT_FALSE(s.SilentValidation);
    // Yes made the names the default names in the settings file.
    AnalysisState fresh;
    ReadErrorSourceNames(fresh);
    EXPECT_EQ(fresh.ErrorSourceNames[3], "DAQ card");
    EXPECT_EQ(fresh.ErrorSourceNames[2], "MTE Resolution");
}

TEST_F(WorksheetTest, CancelAndTheCloseBoxGiveBackTheStateAtLoadSamplesIncluded) {
    AnalysisState& s = state();
    s.ErrorSourceTable[4][3] = test::Local("0.5");
    s.ErrorSourceTable[4][4] = "1";
    s.ProcessUncertainty = 0.5;
    s.SampleSize[1] = 3;
    s.SampleStdDev[1] = 0.01;
    const AnalysisState before = s;
    for (const bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox);
        inWorksheet([&](MTEError& sheet) {
            type(box("ConfidenceBox", 4), "95");
            type(box("LimitsBox", 4), "3");
            EXPECT_NE(s.ProcessUncertainty, before.ProcessUncertainty);
            // What the data entry and correlation worksheets would commit meanwhile.
            s.SampleSize[1] = 7;
            s.SampleStdDev[1] = 0.2;
            s.CorrelationMatrix[3][8] = 0.4;
            closeBox ? (void)sheet.close() : sheet.mnu_Exit_Click(2);
        });
        EXPECT_EQ(s.ProcessUncertainty, before.ProcessUncertainty);
        EXPECT_EQ(s.ErrorSourceTable, before.ErrorSourceTable);
        EXPECT_EQ(s.SampleSize, before.SampleSize);
        EXPECT_EQ(s.SampleStdDev, before.SampleStdDev);
        EXPECT_EQ(s.CorrelationMatrix, before.CorrelationMatrix);
        EXPECT_EQ(s.IncludeProcessUncertainty, before.IncludeProcessUncertainty);
        EXPECT_FALSE(s.UncertaintyScreenOpen);
    }
}

// A key queued behind OK reaches nothing OK reads: the leave OK runs for the cell being typed in
// and OK itself let no event run. (The bias analysis that the new total reran passed the event
// loop, where the key went into the cell, and OK stored "0.57" beside totals of 0.5.)
TEST_F(WorksheetTest, AKeyQueuedBehindOKChangesNothingOKReads) {
    AnalysisState& s = state();
    inWorksheet([&](MTEError&) {
        get<QCheckBox>(QStringLiteral("OptUncertainty"))->click(); // a new total reruns the bias
        QCheckBox* include = get<QCheckBox>(indexed("IncludeBox", 3));
        QTest::mouseClick(include, Qt::LeftButton, {}, include->rect().center());
        QApplication::processEvents();
        QLineEdit* cell = box("UncertaintyBox", 3);
        QTest::mouseClick(cell, Qt::LeftButton);
        QTest::keyClicks(cell, test::Local(QStringLiteral("0.5")));
        QCoreApplication::postEvent(
            cell, new QKeyEvent(QEvent::KeyPress, Qt::Key_7, Qt::NoModifier, QStringLiteral("7")));
        get<QAction>(QStringLiteral("mnu_Exit(1)"))->trigger();
        EXPECT_FALSE(MTEErrorLoaded());
    });
    EXPECT_EQ(s.ErrorSourceTable[3][3], test::Local("0.5"));
    EXPECT_EQ(s.ProcessUncertainty, 0.5); // row 3 alone
    EXPECT_TRUE(ui.messages.empty());
}

// A cell and the bias panel's two entries refuse a text that is not a number as typed ("1.2.3"
// read leniently would be 1.2): the message, the earlier text back, nothing stored.
TEST_F(WorksheetTest, EntriesRefuseTextsThatAreNoNumbers) {
    AnalysisState& s = state();
    inWorksheet([&](MTEError&) {
        for (const char* typed : {"abc", "1.2.3"}) {
            for (QLineEdit* entry :
                 {box("LimitsBox", 4), box("CoverageFactorBox"), box("PctConfidenceBox")}) {
                SCOPED_TRACE(entry->objectName().toStdString() + " " + typed);
                const QString shown = entry->text();
                const double k = s.BiasCoverageFactor;
                const double confidence = s.BiasConfidence;
                ui.messages.clear();
                type(entry, typed);
                ASSERT_FALSE(ui.messages.empty());
                EXPECT_EQ(ui.messages[0].text, test::Local(typed) + " is not a valid number.");
                EXPECT_EQ(entry->text(), shown);
                EXPECT_EQ(s.BiasCoverageFactor, k);
                EXPECT_EQ(s.BiasConfidence, confidence);
            }
        }
    });
}

// A refused cell traps nobody (its message takes the worksheet's activation, as under a window
// manager): the "MTE Bias" row's degrees of freedom show infinity, the infinity sign or "> 5000"
// without the Symbol font, which the program wrote and no leave reads as typed. After "abc" or
// "1.2.3" is refused there the cell shows it again and counts as untouched: leaving it by Tab
// or by a click into another cell, and a number typed there, give no further message.
TEST_F(WorksheetTest, ARefusedCellTrapsNobody) {
    for (const char* symbolFont : {"Symbol", ""}) {
        SCOPED_TRACE(symbolFont);
        test::ModalMessageUi modal;
        modal.qt().registerWindow(
            "MTEError", [] { ShowMTEError(); }, [] { UnloadMTEError(); });
        state().SymbolFontName = symbolFont;
        state().ErrorSourceTable[4][3] = test::Local("0.5"); // infinite degrees of freedom shown
        inWorksheet([&](MTEError& sheet) {
            QLineEdit* df = box("txt_DegreesFreedom", 4);
            const QString infinity =
                QString::fromStdString(uncertainty::InfinityDisplayText(state()));
            ASSERT_EQ(df->text(), infinity);
            for (const bool byTab : {true, false}) {
                const char* typed = byTab ? "abc" : "1.2.3";
                modal.messages.clear();
                type(df, typed);
                test::BackTo(&sheet);
                ASSERT_EQ(modal.messages.size(), 1u);
                EXPECT_EQ(modal.messages[0].text, test::Local(typed) + " is not a valid number.");
                EXPECT_EQ(modal.messages[0].title, "Error Limits");
                EXPECT_EQ(df->text(), infinity);
                EXPECT_EQ(QApplication::focusWidget(), df);
                if (byTab) {
                    QTest::keyClick(df, Qt::Key_Tab);
                    test::BackTo(&sheet);
                    EXPECT_EQ(QApplication::focusWidget(), box("UncertaintyBox", 4));
                }
                type(box("ConfidenceBox", 3), "95");
                test::BackTo(&sheet);
                EXPECT_EQ(modal.messages.size(), 1u) << modal.messages.back().text;
                EXPECT_EQ(box("ConfidenceBox", 3)->text(), QStringLiteral("95"));
            }
            EXPECT_EQ(df->text(), infinity);
        });
    }
}

// A text an edit command leaves in a cell is read as typing is: a mistyped number that Edit >
// Undo takes back (after "1.2.3", Home, "9"), that Edit > Cut leaves or that the cell's own
// Paste (its context menu, no key pressed) puts in is refused with the cell's text from the
// entry back; a row's infinite degrees of freedom, taken back by Undo after a number typed
// over them, are the program's text again and no refusal.
TEST_F(WorksheetTest, WhatTheEditCommandsLeaveIsReadAsTyping) {
    state().ErrorSourceTable[5][3] = test::Local("0.5"); // infinite degrees of freedom shown
    inWorksheet([&](MTEError& sheet) {
        auto* undo = get<QAction>(QStringLiteral("mnu_Edit_Undo"));
        auto* cut = get<QAction>(QStringLiteral("mnu_Edit_Cut"));
        const auto enter = [](QLineEdit* cell, const char* typed) {
            QTest::mouseClick(cell, Qt::LeftButton);
            cell->selectAll();
            QTest::keyClicks(cell, QLatin1String(typed));
        };
        const auto leave = [&](QLineEdit* cell) {
            ui.messages.clear();
            QTest::keyClick(cell, Qt::Key_Tab);
            QApplication::processEvents();
        };
        QLineEdit* limits = box("LimitsBox", 4);
        const QString shown = limits->text();

        enter(limits, "1.2.3");
        QTest::keyClick(limits, Qt::Key_Home);
        QTest::keyClicks(limits, QStringLiteral("9"));
        sheet.mnu_Edit_Opening();
        ASSERT_TRUE(undo->isEnabled());
        undo->trigger();
        ASSERT_EQ(limits->text(), QStringLiteral("1.2.3"));
        leave(limits);
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, "1.2.3 is not a valid number.");
        EXPECT_EQ(limits->text(), shown);

        enter(limits, "1.2.3x");
        limits->setSelection(5, 1);
        cut->trigger();
        ASSERT_EQ(limits->text(), QStringLiteral("1.2.3"));
        leave(limits);
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(limits->text(), shown);

        QTest::mouseClick(limits, Qt::LeftButton);
        limits->selectAll();
        QApplication::clipboard()->setText(QStringLiteral("1.2.3"));
        limits->paste();
        leave(limits);
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, "1.2.3 is not a valid number.");
        EXPECT_EQ(limits->text(), shown);

        QLineEdit* df = box("txt_DegreesFreedom", 5);
        const QString infinity = QString::fromStdString(uncertainty::InfinityDisplayText(state()));
        ASSERT_EQ(df->text(), infinity);
        enter(df, "5");
        sheet.mnu_Edit_Opening();
        undo->trigger();
        ASSERT_EQ(df->text(), infinity);
        leave(df);
        EXPECT_TRUE(ui.messages.empty()) << ui.messages[0].text;
        EXPECT_EQ(df->text(), infinity);
    });
}

// The "MTE Bias" row shows the MTE's data, which change in the tolerance offset worksheet: its
// cells take no typing. A degrees of freedom of 30 typed there gave a total of 36.44 degrees
// of freedom on the worksheet, while OK kept the MTE's infinite ones for the risks; now the
// key, a paste and the edit menu's Paste leave the row, the totals and the analysis as they
// were.
TEST_F(WorksheetTest, TheMTEBiasRowTakesNoTyping) {
    AnalysisState& s = state();
    const double dfBefore = s.MTEDegreesOfFreedom;
    inWorksheet([&](MTEError& sheet) {
        auto* paste = get<QAction>(QStringLiteral("mnu_Edit_Paste"));
        for (const char* name :
             {"LimitsBox", "ConfidenceBox", "txt_DegreesFreedom", "UncertaintyBox"}) {
            SCOPED_TRACE(name);
            QLineEdit* cell = box(name, 0);
            const QString shown = cell->text();
            const QString total = box("MTEErrorSigmaBox")->text();
            const QString totalDf = box("txt_TotalDegFreedom")->text();
            EXPECT_TRUE(cell->isReadOnly());
            type(cell, "30");
            QTest::mouseClick(cell, Qt::LeftButton);
            QApplication::clipboard()->setText(QStringLiteral("30"));
            QTest::keyClick(cell, Qt::Key_V, Qt::ControlModifier);
            sheet.mnu_Edit_Opening();
            EXPECT_FALSE(paste->isEnabled());
            paste->trigger();
            QTest::keyClick(cell, Qt::Key_Tab);
            EXPECT_EQ(cell->text(), shown);
            EXPECT_EQ(box("MTEErrorSigmaBox")->text(), total);
            EXPECT_EQ(box("txt_TotalDegFreedom")->text(), totalDf);
        }
        EXPECT_TRUE(ui.messages.empty());
        sheet.mnu_Exit_Click(1);
    });
    EXPECT_EQ(s.MTEDegreesOfFreedom, dfBefore);
    EXPECT_EQ(s.ErrorSourceTable[0][6], uncertainty::InfinityDisplayText(s)) << "not 30";
    EXPECT_EQ(s.TotalEffectiveDf, 0);
}

// Degrees of freedom typed before the row has an uncertainty are kept, and the conversion that
// gives the uncertainty or the limits uses their t factor: t(5 degrees, 95 %) = 2.570582 (t
// table), 0.15 x t = 0.385587, 0.50 / t = 0.194508. They were emptied, and the row converted
// with the normal factor 1.959964 (limits 0.2940).
TEST_F(WorksheetTest, DegreesOfFreedomTypedBeforeTheUncertaintyAreKept) {
    struct Step {
        const char* cell;
        const char* typed;
    };
    struct Case {
        int row;
        std::vector<Step> steps;
        const char* limits;
        const char* uncertainty;
    };
    const Case cases[] = {
        {3,
         {{"ConfidenceBox", "95"}, {"txt_DegreesFreedom", "5"}, {"UncertaintyBox", "0.15"}},
         "0.3856",
         "0.15"},
        {4,
         {{"txt_DegreesFreedom", "5"}, {"ConfidenceBox", "95"}, {"UncertaintyBox", "0.15"}},
         "0.3856",
         "0.15"},
        {5,
         {{"LimitsBox", "0.50"}, {"txt_DegreesFreedom", "5"}, {"ConfidenceBox", "95"}},
         "0.50",
         "0.1945"},
    };
    inWorksheet([&](MTEError&) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.row);
            for (const Step& step : c.steps) {
                type(box(step.cell, c.row), step.typed);
            }
            EXPECT_EQ(box("LimitsBox", c.row)->text().toStdString(), test::Local(c.limits));
            EXPECT_EQ(box("UncertaintyBox", c.row)->text().toStdString(),
                      test::Local(c.uncertainty));
            EXPECT_EQ(box("txt_DegreesFreedom", c.row)->text(), QStringLiteral("5")) << "as typed";
        }
        EXPECT_TRUE(ui.messages.empty());
    });
}

// The number before " : 1" in one of the main window's ratio captions.
double RatioShown(const QLabel* caption) {
    return ParseNumber(caption->text().section(QLatin1Char(' '), 0, 0).toStdString());
}

// Cancel gives back the test uncertainty with the table, so the main window's ratio captions and
// the up-to-date test of COMPUTE RISKS see the analysis as it was: SU +-1 V and MTE +-0.25 V,
// both at 95 %, give a ratio and a TUR of (1/z) / (0.25/z) = 4; the process row of +-0.25 V at
// 95 % typed, plotted and taken by the bias analysis meanwhile made the test uncertainty about
// 0.25 sqrt(2) / z and the ratio about 4 / sqrt(2).
TEST_F(WorksheetTest, CancelPutsTheTestUncertaintyAndTheRatioBack) {
    AnalysisState& s = state();
    const double z = boost::math::quantile(boost::math::normal(), 0.975);
    s.IncludeProcessUncertainty = 1;
    s.AnalysisScope = "Both";
    s.InputsChanged = true;
    ValidateAndPrepare(s);
    ASSERT_FALSE(s.OperationFailed);
    RecordComputeSnapshot(s); // as a computation of these inputs leaves it
    ASSERT_NEAR(RatioShown(w->pnl_UncRatio), 4.0, 0.0005);
    for (const bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox);
        inWorksheet([&](MTEError& sheet) {
            type(box("ConfidenceBox", 4), "95");
            type(box("LimitsBox", 4), "0.25");
            QCheckBox* include = get<QCheckBox>(indexed("IncludeBox", 4));
            QTest::mouseClick(include, Qt::LeftButton, {}, include->rect().center());
            QApplication::processEvents();
            get<QCheckBox>(QStringLiteral("OptUncertainty"))->setChecked(true);
            sheet.mnu_ViewDistribution_Click();  // the plot takes the table as it stands
            type(box("CoverageFactorBox"), "2"); // the bias analysis derives the statistics
            // The row's uncertainty is its shown 0.1276, so about sqrt(2) times the MTE's.
            EXPECT_NEAR(s.TestUncertainty, 0.25 * std::sqrt(2.0) / z, 0.002);
            EXPECT_NEAR(RatioShown(w->pnl_UncRatio), 4.0 / std::sqrt(2.0), 0.03);
            closeBox ? (void)sheet.close() : sheet.mnu_Exit_Click(2);
        });
        EXPECT_NEAR(s.TestUncertainty, 0.25 / z, 1e-12);
        EXPECT_NEAR(RatioShown(w->pnl_UncRatio), 4.0, 0.0005);
        EXPECT_NEAR(RatioShown(w->pnlTUR), 4.0, 0.0005);
        CheckInputsChanged(s);
        EXPECT_TRUE(s.RisksUpToDate) << "nothing to compute after Cancel";
    }
}

TEST_F(WorksheetTest, BiasPanelOnTheWorkedExample) {
    // Limits 1 at 95 % for both parameters, one reading each: means 10.3 (MTE), 10.1 (SU).
    enterMain(w->MTEFixedOffsetBox, "1");
    AnalysisState& s = state();
    s.SampleSize = {0, 1, 1};
    s.SampleMean = {0, 10.3, 10.1};
    s.SampleStdDev = {0, 0, 0};
    // Closed form: sigma = 1 / z95 for both, g = 1, so the bias uncertainty is sigma / sqrt 2,
    // the limits z95 times it = 1 / sqrt 2, and the in-tolerance probability
    // Phi((1 + 0.1) q) + Phi((1 - 0.1) q) - 1 with q = sqrt 2 / sigma.
    const boost::math::normal n;
    const double z = boost::math::quantile(n, 0.975);
    const double sigma = 1 / z;
    const double q = std::sqrt(2.0) / sigma;
    const double inTol = boost::math::cdf(n, 1.1 * q) + boost::math::cdf(n, 0.9 * q) - 1;
    inWorksheet([&](MTEError&) {
        EXPECT_EQ(caption("MTEBiasBox"), test::Local(QStringLiteral("-0.1000")));
        EXPECT_EQ(caption("SUBiasBox"), test::Local(QStringLiteral("0.1000")));
        EXPECT_NEAR(ParseNumber(caption("MTEUncertaintyBox").toStdString()), sigma / std::sqrt(2.0),
                    5e-5);
        EXPECT_NEAR(ParseNumber(caption("MTEUncertaintyLimitsBox").toStdString()),
                    1 / std::sqrt(2.0), 5e-5);
        EXPECT_NEAR(
            ParseNumber(get<QLabel>(indexed("pnl_InTolProbability", 1))->text().toStdString()),
            inTol, 5e-5);
        EXPECT_NEAR(s.EstimatedBiasB, sigma / std::sqrt(2.0), 1e-12);
        EXPECT_NEAR(s.BiasInput4[1], 1 / std::sqrt(2.0), 1e-12);
        EXPECT_NEAR(s.BiasInput2[1], inTol, 1e-12);
        EXPECT_EQ(s.SampleSize[2], 1); // put back after the run

        type(box("CoverageFactorBox"), "2");
        EXPECT_EQ(box("PctConfidenceBox")->text(), test::Local(QStringLiteral("95.45")));
        EXPECT_NEAR(s.BiasInput4[1], 2 * sigma / std::sqrt(2.0), 1e-12);
        type(box("PctConfidenceBox"), "95");
        // z(0.975) = 1.959964 with the typed decimals and 2, four significant digits at least.
        EXPECT_EQ(box("CoverageFactorBox")->text(), test::Local(QStringLiteral("1.960")));
        type(box("PctConfidenceBox"), "95.45");
        EXPECT_EQ(box("CoverageFactorBox")->text(), test::Local(QStringLiteral("2.0000")));
        const std::size_t before = ui.messages.size();
        type(box("PctConfidenceBox"), "100");
        ASSERT_EQ(ui.messages.size(), before + 1);
        EXPECT_EQ(ui.messages.back().text, "Must be between 0 and 100");
        EXPECT_EQ(ui.messages.back().title, "Confidence Level Error");
        EXPECT_EQ(box("PctConfidenceBox")->text(), test::Local(QStringLiteral("95.45")));
        EXPECT_TRUE(std::isfinite(s.BiasCoverageFactor));
    });

    s.SampleSize = {0, 0, 0};
    inWorksheet([&](MTEError&) {
        for (const char* name :
             {"MTEBiasBox", "MTEUncertaintyBox", "MTEUncertaintyLimitsBox", "TrueValueBox",
              "SUBiasBox", "SUUncertaintyBox", "SUUncertaintyLimitsBox"}) {
            EXPECT_EQ(caption(name), QString()) << name;
        }
        EXPECT_EQ(s.BiasInput3[1], 0);
    });
}

TEST_F(WorksheetTest, AnAnalysisFileWithABiasConfidenceOf100OpensWithoutInfinity) {
    AnalysisState& s = state();
    s.SampleSize = {0, 1, 1};
    s.SampleMean = {0, 10.3, 10.1};
    s.SampleStdDev = {0, 0, 0};
    s.BiasConfidence = 1; // as an older file can hold it
    s.BiasCoverageFactor = 0;
    s.BiasCoverageFactorEntered = false;
    const QString dir = env.root() + QStringLiteral("/files");
    ASSERT_TRUE(QDir().mkpath(dir));
    const std::string file = (dir + QStringLiteral("/bias100.qvz")).toStdString();
    ui.chooseFile(file);
    ASSERT_TRUE(w->RunCommand(QStringLiteral("mnu_File_SaveAs")));
    ASSERT_TRUE(w->RunCommand(QStringLiteral("NewAnalysisFile")));
    ASSERT_EQ(s.BiasConfidence, 0.95);
    ui.messages.clear();
    ui.chooseFile(file);
    ASSERT_TRUE(w->RunCommand(QStringLiteral("mnu_File_Open")));
    ASSERT_EQ(s.BiasConfidence, 1);
    ASSERT_TRUE(ui.messages.empty());

    inWorksheet([&](MTEError& sheet) {
        // The stored value refused as a typed one would be: the box's message, once the
        // worksheet is up, and both entry boxes empty.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !ui.messages.empty(); }));
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, "Must be between 0 and 100");
        EXPECT_EQ(ui.messages[0].title, "Confidence Level Error");
        EXPECT_EQ(box("PctConfidenceBox")->text(), QString());
        EXPECT_EQ(box("CoverageFactorBox")->text(), QString());
        for (const QLineEdit* edit : sheet.findChildren<QLineEdit*>()) {
            EXPECT_FALSE(edit->text().contains(QStringLiteral("inf"), Qt::CaseInsensitive) ||
                         edit->text().contains(QStringLiteral("nan"), Qt::CaseInsensitive))
                << edit->objectName().toStdString() << " " << edit->text().toStdString();
        }
        for (const QLabel* label : sheet.findChildren<QLabel*>()) {
            EXPECT_FALSE(label->text().contains(QStringLiteral("inf"), Qt::CaseInsensitive) ||
                         label->text().contains(QStringLiteral("nan"), Qt::CaseInsensitive))
                << label->objectName().toStdString() << " " << label->text().toStdString();
        }
        EXPECT_EQ(caption("MTEBiasBox"),
                  test::Local(QStringLiteral("0.0000"))); // no analysis without it
        EXPECT_FALSE(s.BiasAnalysisDone);
        EXPECT_EQ(s.BiasConfidence, 1); // not rewritten
        EXPECT_EQ(s.BiasCoverageFactor, 0);

        // A % confidence typed now is taken and the analysis runs.
        type(box("PctConfidenceBox"), "95");
        EXPECT_EQ(box("CoverageFactorBox")->text(), test::Local(QStringLiteral("1.960")));
        EXPECT_NE(caption("MTEBiasBox"), test::Local(QStringLiteral("0.0000")));
        EXPECT_TRUE(s.BiasAnalysisDone);
        EXPECT_EQ(s.BiasConfidence, 0.95);
    });
}

TEST_F(WorksheetTest, FormControlActsOnTheCommandWord) {
    AnalysisState& s = state();
    s.ErrorSourceTable[3][3] = test::Local("1.0");
    s.ErrorSourceTable[3][4] = "1";
    s.ErrorSourceTable[4][3] = test::Local("1.0");
    s.ErrorSourceTable[4][4] = "1";
    inWorksheet([&](MTEError& sheet) {
        EXPECT_EQ(box("txt_ProcessUncertainty")->text(),
                  test::Local(QStringLiteral("1.414 V"))); // sqrt 2
        s.CorrelationMatrix[7][8] = 0.5;
        s.FormControlCommand = "Correlations";
        get<QPushButton>(QStringLiteral("cmdFormControl"))->click();
        EXPECT_EQ(box("txt_ProcessUncertainty")->text(),
                  test::Local(QStringLiteral("1.732 V"))); // sqrt 3

        // "Random" after a failed data entry only reruns the bias analysis.
        sheet.RandomRow = 1;
        // As the data entry's OK writes the row: its figures beside the texts.
        ShowFigure(box("UncertaintyBox", 1), 0.5, QStringLiteral("0.5"));
        ShowFigure(box("ConfidenceBox", 1), 95, QStringLiteral("95"));
        s.FormControlCommand = "Random";
        s.OperationFailed = true;
        const int busyBefore = static_cast<int>(ui.events.size());
        get<QPushButton>(QStringLiteral("cmdFormControl"))->click();
        EXPECT_EQ(box("LimitsBox", 1)->text(), QString());
        EXPECT_FALSE(s.OperationFailed);
        EXPECT_GT(static_cast<int>(ui.events.size()), busyBefore); // the analysis ran
        s.OperationFailed = false;
        get<QPushButton>(QStringLiteral("cmdFormControl"))->click();
        // 1.959964 x 0.5 = 0.979982: four significant digits, more than the one decimal typed.
        EXPECT_EQ(box("LimitsBox", 1)->text(), test::Local(QStringLiteral("0.9800")));
    });
}

} // namespace
} // namespace vx
