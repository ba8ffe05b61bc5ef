// The main window as a real widget: its controls and captions, activation, the refresh of
// every value and result from the analysis state, the SU % in-tolerance entry, the tolerance
// sidedness options, and the menus and toolbar.
#include "engine/AnalysisState.h"
#include "frame/plain/ToolbarKeys.h"
#include "frame/ui/QtUiService.h"
#include "mainwindow/plain/MainCommands.h"
#include "mainwindow/ui/BaselineAnalysis.h"
#include "mainwindow/ui/Veltrax.h"

#include "EventQueue.h"
#include "FreshMainWindow.h"
#include "KeptAnalysis.h"
#include "KeptMainWindowOptions.h"
#include "LocalNumber.h"
#include "RecordingUi.h"
#include "WithheldFocusReports.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QFocusEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <vector>

namespace vx {
namespace {

// The text a control shows: a label's or button's caption, a text box's text.
QString textOf(Veltrax* w, const QString& name) {
    // findChild searches the whole tree below the window by object name, so a name such as
    // "optOffsets(0)" is the control's full name and not an index into an array. A name that is
    // not found gives null, which the casts below turn into null again, so nothing is
    // dereferenced.
    QObject* o = w->findChild<QObject*>(name);
    if (auto* l = qobject_cast<QLabel*>(o)) {
        return l->text();
    }
    if (auto* e = qobject_cast<QLineEdit*>(o)) {
        return e->text();
    }
    // Push buttons, option buttons and check boxes all derive from QAbstractButton, so one cast
    // serves the three. The text comes back raw, with the "&" of an access key still in it, as the
    // caption table expects.
    if (auto* b = qobject_cast<QAbstractButton*>(o)) {
        return b->text();
    }
    // Reached for a missing control and for one that is no label, text box or button. The name
    // goes into the returned text, so a comparison fails with the control named instead of
    // crashing.
    return QStringLiteral("<no control %1>").arg(name);
}

// Shared ground of the window tests: a fresh window, a new analysis state and a recorder that
// stands where messages, help and further windows would appear. Members go in the reverse of their
// order here, so ui goes before the two keepers above it. A test may call SetUp again in its body
// to start over, as the refresh table does.
class MainWindowTest : public ::testing::Test {
    // First: put back after everything else has gone.
    test::KeptAnalysis keptAnalysis_;
    test::KeptMainWindowOptions keptOptions_;

protected:
    void SetUp() override {
        // A main window of the test's own: an earlier test's leaves its boxes' undo histories,
        // its marks of a pending edit and its queued refreshes behind.
        w = test::FreshMainWindow();
        // The window has to be really exposed and active before a test begins: hasFocus() is false
        // for a box in an inactive window, and the entry handlers under test run on real focus
        // changes.
        if (!w->isVisible()) {
            w->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        }
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        // The offscreen platform leaves a closed pop-up menu as the active window.
        if (QApplication::activeWindow() != w) {
            QApplication::setActiveWindow(w);
        }
        ASSERT_EQ(QApplication::activeWindow(), w);
        // The option buttons first (their handlers write the state), then a new state.
        w->TwoSideOption->setChecked(true);
        // This and the following options go back to what a new analysis has: limits shown,
        // guardbands as multipliers, no physical limit, no symmetry. Whatever their handlers write
        // is wiped by the state assignment below.
        w->optOffsets[0]->setChecked(true);
        w->optGuardbands[0]->setChecked(true);
        w->PhysLimitRequired->setChecked(false);
        w->chk_Symmetric->setChecked(false);
        // From here the state is that of a new analysis, but the boxes still show what the option
        // handlers wrote. The refresh two lines down brings them into line; without it a test
        // would start with remembered texts that do not belong to its state.
        state() = AnalysisState{};
        w->UpdateCommandStates();
        w->RefreshMainScreen();
        // A known starting place for the focus. A test that then moves to another box leaves an
        // identification box, not a value box with an entry to check.
        w->SystemIDBox->setFocus(Qt::OtherFocusReason);
        // Messages and windows recorded while the options were being reset do not belong to the
        // test, and many tests count both from zero. The help calls are not cleared here, so a
        // second SetUp within one test keeps them.
        ui.messages.clear();
        ui.windowsShown.clear();
    }

    // Built with the fixture, so it exists before SetUp creates the window. It records in
    // messages, windowsShown, helpCalls and programsStarted, and a test can also list
    // missingWindows or hook onShowWindow to look at the state while a window is being shown.
    test::RecordingUi ui;
    // Set by SetUp and not deleted by the fixture. A second call of SetUp may put another window
    // here, so a pointer to a control must not be kept across it.
    Veltrax* w = nullptr;
};

// ------------------------------------------------------------------------------ the window

TEST_F(MainWindowTest, OpensWithItsControlsAndCaptions) {
    EXPECT_EQ(w->objectName(), QStringLiteral("Veltrax"));
    // The fresh window must also be the one VeltraxInstance() hands out. Otherwise commands that
    // ask for the instance would work on a second window while the test looks at this one.
    EXPECT_EQ(VeltraxInstance(), w) << "one instance";

    // Object name and exact caption. Leading blanks, double blanks, line breaks and the "&" before
    // an access key count as part of the text. The table relies on the options SetUp chose: under
    // "Tolerances" or a single-sided option the limit captions would differ.
    const std::vector<std::pair<const char*, const char*>> captions = {
        {"cmdSU", "SUBJECT\nUNIT"},
        {"cmdMTE", "MEASURING\nSYSTEM"},
        {"pnl_Lbl(0)", " Manufacturer"},
        {"pnl_Lbl(1)", " Model Number"},
        {"pnl_Lbl(2)", " Description"},
        {"pnl_Lbl(3)", " Parameter Name"},
        {"pnl_Lbl(4)", " Qualifier 1"},
        {"pnl_Lbl(5)", " Qualifier 2"},
        {"pnl_Lbl(6)", " Manufacturer"},
        {"pnl_Lbl(11)", " Qualifier 2"},
        {"pnl_NominalValueLabel", "Nominal or Reading Value"},
        {"pnl_SUUpper", "Upper Tolerance Limit"},
        {"pnl_SULower", "Lower Tolerance Limit"},
        {"Lbl_SUPctInTol", "% In-Tolerance"},
        {"pnl_LblSUTolerances", "Subject Parameter Tolerance Options"},
        {"pnlOffsets", "Display\nOption"},
        {"optOffsets(0)", "Limits"},
        {"optOffsets(1)", "Tolerances"},
        {"PhysLimitRequired", " Enter Physical Limit?"},
        {"TwoSideOption", "Two-Sided"},
        {"SingleUpperOption", "Single-Sided Upper"},
        {"SingleLowerOption", "Single-Sided Lower"},
        {"chk_Symmetric", " Symmetric Tolerances"},
        {"pnl_MTELimit", "Tolerance Limit"},
        {"pnl_MTEFixed", "Fixed Limit"},
        {"pnl_PctReading", "% of Reading"},
        {"pnl_Units(1)", "Units"},
        {"LbL_MTEPctInTol", "% In-Tolerance"},
        {"Lbl_Equals", "="},
        {"Lbl_Plus", "+"},
        {"ComputeResults", "&COMPUTE  RISKS"},
        {"cmd_Baseline", "COMPUTE  &BASELINE"},
        {"pnl_RiskLabel(0)", "False Accept Risk"},
        {"pnl_RiskLabel(1)", "False Reject Risk"},
        {"pnl_RiskLabel(2)", "Baseline Accuracy Ratio"},
        {"pnl_RiskLabel(3)", "False Accept Risk"},
        {"pnl_RiskLabel(4)", "False Reject Risk"},
        {"pnl_RiskLabel(5)", "Equivalent Accuracy Ratio"},
        {"pnl_UncRatioLabel", "Uncertainty Ratio"},
        {"pnlTURLabel", "TUR"},
        {"pnl_GuardbandLabel", "Guardbands"},
        {"Lbl_Guardbands(0)", "Upper"},
        {"Lbl_Guardbands(1)", "Lower"},
        {"optGuardbands(0)", "Show Multipliers"},
        {"optGuardbands(1)", "Show Guardbands"},
        {"chk_IncludeGuardbands", "Include "},
        {"chk_SymmetricGBands", "Symmetric"},
        {"pnl_UncertaintyLabel", "Process Uncertainty"},
        {"chk_IncludeUncertainty", "Include"},
        {"cmd_Form", "Form Control"},
        {"Lbl_TextHeight", "Text Height"},
    };
    // EXPECT rather than ASSERT, so that one run lists all captions that differ.
    for (const auto& [name, caption] : captions) {
        EXPECT_EQ(textOf(w, QLatin1String(name)), QString::fromUtf8(caption)) << name;
    }

    // The remaining controls exist under their names.
    for (const char* name : {"tb_Main",
                             "txt_LostFocus",
                             "pnl_Controls",
                             "pnl_IDData(0)",
                             "pnl_IDData(11)",
                             "SystemIDBox",
                             "SUModelNumberBox",
                             "SUDescriptionBox",
                             "ParameterIDBox",
                             "Qualifier1Box",
                             "Qualifier2Box",
                             "MTESystemIDBox",
                             "MTEModelNumberBox",
                             "MTEDescriptionBox",
                             "MTEParameterIDBox",
                             "MTEQualifier1Box",
                             "MTEQualifier2Box",
                             "pnl_Mode",
                             "ModeBox",
                             "pnl_UpperLimit",
                             "UpperLimitBox",
                             "pnl_LowerLimit",
                             "LowerLimitBox",
                             "pnl_PctInTol",
                             "PctInTolBox",
                             "pnl_SUSpecs",
                             "pnl_MTEOffset",
                             "MTEOffsetBox",
                             "pnl_MTEFixedOffset",
                             "MTEFixedOffsetBox",
                             "pnl_MTEPctReading",
                             "MTEPctOfReadingBox",
                             "pnl_MTEUnits",
                             "MTEParameterUnitsBox",
                             "pnl_MTEPctInTol",
                             "MTEPctInTolBox",
                             "Shape1",
                             "Shape2",
                             "Shape3",
                             "Shape4",
                             "Frame1",
                             "pnl_ComputedRisks",
                             "pnl_BaselineRisks",
                             "Heading(0)",
                             "Heading(1)",
                             "pnl_Color(0)",
                             "pnl_Color(1)",
                             "AcceptRisk",
                             "AcceptUnits",
                             "RejectRisk",
                             "RejectUnits",
                             "AccRatEquivalent1Box",
                             "AccRatEquivalent2Box",
                             "BaseAcceptRisk",
                             "BaseAcceptUnits",
                             "BaseRejectRisk",
                             "BaseRejectUnits",
                             "BaselineAccRat1Box",
                             "BaselineAccRat2Box",
                             "pnl_Options",
                             "pnl_UncRatioCtrls",
                             "pnl_UncRatio",
                             "pnlTUR",
                             "pnl_Guardbands",
                             "pnl_GuardbandMultiplier(0)",
                             "pnl_GuardbandMultiplier(1)",
                             "txt_GuardbandMultiplier(0)",
                             "txt_GuardbandMultiplier(1)",
                             "pnl_Uncertainty",
                             "pnl_ProcessUncertainty"}) {
        // Existence alone is checked here, as QObject, because the list mixes panels, boxes,
        // shapes and the toolbar. Other tests and textOf reach controls by these names, so a
        // renamed control shows up here first.
        EXPECT_NE(w->findChild<QObject*>(QLatin1String(name)), nullptr) << name;
    }

    // The hidden helpers: the "Form Control" button is hidden, the focus sink and the text
    // height measure are out of view; the symmetric box shows, the physical limit box does not.
    EXPECT_FALSE(w->cmd_Form->isVisible());
    // A right edge below 0 puts the whole control to the left of its parent's area. That hides it
    // from the user without hide(), which matters for the focus sink: a hidden widget cannot take
    // the focus.
    EXPECT_LT(w->txt_LostFocus->geometry().right(), 0);
    EXPECT_LT(w->Lbl_TextHeight->geometry().right(), 0);
    // Holds for the two-sided tolerance that SetUp selects. A single-sided option swaps the two
    // boxes, as TwoSidedForgetsThePhysicalLimit checks.
    EXPECT_TRUE(w->chk_Symmetric->isVisible());
    EXPECT_FALSE(w->PhysLimitRequired->isVisible());
}

TEST_F(MainWindowTest, ActivationRetitlesWithTheFileName) {
    // Activate is called directly, so the title is tested without depending on the window system
    // reporting an activation.
    w->Activate();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Veltrax - (Untitled)"));
    // An empty name is repaired in the state and not just in the title: afterwards
    // AnalysisFileName itself reads "(Untitled)", the text that the save question also shows for
    // an analysis without a file.
    state().AnalysisFileName.clear();
    w->Activate();
    EXPECT_EQ(state().AnalysisFileName, "(Untitled)");
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Veltrax - (Untitled)"));
    state().AnalysisFileName = "/home/ann/calibrations/dmm 10 V.qvz";
    w->Activate();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Veltrax - /home/ann/calibrations/dmm 10 V.qvz"));
}

TEST_F(MainWindowTest, ClosingAProgramWindowRefreshesButAMessageBoxDoesNot) {
    // The state is changed behind the window's back. The box goes on showing 0.0000 from SetUp
    // until something refreshes it, so its text tells whether a refresh took place.
    state().SUPctInTol = 12.5;
    QDialog worksheet(w);
    // exec() blocks in its own event loop, so the closing has to be arranged beforehand; the timer
    // fires inside that loop.
    QTimer::singleShot(50, &worksheet, &QDialog::accept);
    worksheet.exec();
    // The refresh after a closed window is queued, not made on the spot, so the queue has to run
    // before the box is read.
    test::RunQueuedEvents();
    EXPECT_EQ(w->PctInTolBox->text(), test::Local(QStringLiteral("12.5000")))
        << "a worksheet closed";

    // The box still shows 12.5000 from the first half. If closing the message box refreshed as
    // well, it would change to 33.0000. This matters because a message can appear in the middle of
    // an entry, and a refresh would then overwrite what was typed.
    state().SUPctInTol = 33;
    QMessageBox box(QMessageBox::Information, QStringLiteral("t"), QStringLiteral("m"),
                    QMessageBox::Ok, w);
    QTimer::singleShot(50, &box, &QMessageBox::accept);
    box.exec();
    test::RunQueuedEvents();
    EXPECT_EQ(w->PctInTolBox->text(), test::Local(QStringLiteral("12.5000")))
        << "a message box closed";
}

// The refresh on the return from a window of the program does not wait for the window system:
// with its focus reports withheld, a modal window and the baseline window (shown without
// waiting) leave the screen showing what they changed once they have closed.
TEST_F(MainWindowTest, ReturningFromAProgramWindowRefreshesWithoutFocusReports) {
    // Holds the focus reports of this window back from here on, so a refresh seen below cannot
    // come from the window system. They are handed over near the end by deliverLate().
    test::WithheldFocusReports reports(w);
    state().SUPctInTol = 12.5;
    // The recorder notes the window and returns at once. The box is read without running queued
    // events, which pins that ShowFormModal refreshes before it returns.
    w->ShowFormModal("EqRatio");
    EXPECT_EQ(ui.windowsShown, std::vector<std::string>{"EqRatio"});
    EXPECT_EQ(w->PctInTolBox->text(), test::Local(QStringLiteral("12.5000")))
        << "a modal window closed";

    // This window is a real one and stays open after the click, so the refresh belongs to its
    // closing and not to the end of the command. The check after the queue has run, with 33 in the
    // state and 12.5000 in the box, shows that nothing refreshes early.
    QTest::mouseClick(w->cmd_Baseline, Qt::LeftButton);
    ASSERT_TRUE(BaselineAnalysisInstance()->isVisible());
    state().SUPctInTol = 33;
    test::RunQueuedEvents();
    EXPECT_EQ(w->PctInTolBox->text(), test::Local(QStringLiteral("12.5000"))) << "still open";
    // Closing must both unload the window and bring the main screen up to date. Both are looked at
    // after the queue has run, since neither has to be finished when close() returns.
    BaselineAnalysisInstance()->close();
    test::RunQueuedEvents();
    EXPECT_FALSE(BaselineAnalysisLoaded());
    EXPECT_EQ(w->PctInTolBox->text(), test::Local(QStringLiteral("33.0000")))
        << "the baseline window closed";

    // The reports arrive after all: the screen is refreshed already, and stays as it is.
    state().SUPctInTol = 50;
    // 50 is in the state, so a second refresh set off by the late reports would show 50.0000. The
    // box staying at 33.0000 proves that the return was counted once, however late the reports
    // come.
    reports.deliverLate();
    test::RunQueuedEvents();
    EXPECT_EQ(w->PctInTolBox->text(), test::Local(QStringLiteral("33.0000")));
}

// A window smaller than the controls' design size (a 1366 x 768 laptop screen under a window
// manager, or a screen of another shape than the design's) scrolls them: the window can be
// made that small, and every control can be scrolled into view.
TEST_F(MainWindowTest, ASmallWindowScrollsItsControlsIntoReach) {
    // The panel's size before anything is resized serves as the design size. The minimum size hint
    // has to lie below it in both directions, or a window manager could not make the window small
    // enough to need scrolling.
    const QSize design = w->pnl_Controls->size();
    EXPECT_LT(w->minimumSizeHint().width(), design.width());
    EXPECT_LT(w->minimumSizeHint().height(), design.height());

    // Kept so that the last lines can put the window back in the state and place it had.
    const Qt::WindowStates states = w->windowState();
    const QRect geometry = w->geometry();
    // A maximized window would not keep the size asked for, so the state is cleared before the
    // resize. Two thirds of the width and half of the height make scrolling necessary both ways: a
    // panel of 1200 by 800 would be seen through about 800 by 400.
    w->setWindowState(Qt::WindowNoState);
    w->resize(design.width() * 2 / 3, design.height() / 2);
    test::RunQueuedEvents(); // the layout the resize asked for
    // Looked up by name because the scroll area wraps the controls from outside. ASSERT, as the
    // pointer is used at once.
    auto* scroller = w->findChild<QScrollArea*>(QStringLiteral("scr_Controls"));
    ASSERT_NE(scroller, nullptr);
    const QRect view = scroller->viewport()->rect();
    for (QWidget* control :
         std::initializer_list<QWidget*>{w->ComputeResults, w->cmd_Baseline, w->MTEPctInTolBox,
                                         w->chk_IncludeUncertainty, w->SystemIDBox, w->cmdSU}) {
        SCOPED_TRACE(control->objectName().toStdString());
        // Margins of 0 ask for no more than the control itself. The position is mapped into the
        // viewport after the scrolling, since the same control has other viewport coordinates
        // before it.
        scroller->ensureWidgetVisible(control, 0, 0);
        const QRect shown(control->mapTo(scroller->viewport(), QPoint(0, 0)), control->size());
        // isVisibleTo asks whether the control is shown at all within the window, scrolled away or
        // not. The next check then takes its centre, so a control may be cut at an edge but its
        // middle has to be in view.
        ASSERT_TRUE(control->isVisibleTo(w));
        EXPECT_TRUE(view.contains(shown.center()));
    }
    // The command buttons are as wide as their captions.
    for (QPushButton* b : {w->ComputeResults, w->cmd_Baseline, w->cmdSU, w->cmdMTE}) {
        // The size hint is the width the caption needs in the current font, so the check holds on
        // a platform whose fonts are wider than the design's.
        EXPECT_GE(b->width(), b->sizeHint().width()) << b->objectName().toStdString();
    }
    // State before geometry: the geometry set last is the one that counts.
    w->setWindowState(states);
    w->setGeometry(geometry);
    test::RunQueuedEvents();
}

TEST_F(MainWindowTest, ACloseRequestFromTheProgramIsRefused) {
    // close() sends a close event that does not come from the window system, and a refused event
    // makes it return false. The user's close box sends a spontaneous event instead, which runs
    // Exit; ExitWindow.TheCloseBoxRunsExit builds that one by hand.
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(w->isVisible());
}

TEST_F(MainWindowTest, CompactLayoutBelowScaleZeroPointEightFive) {
    // 0.849 and 0.85 stand on either side of the limit, and 0.85 itself already gets the full
    // layout. Going back up in the same test shows that the compact layout undoes itself: toolbar
    // and long captions return.
    w->ApplyScreenLayout(0.849);
    EXPECT_FALSE(w->tb_Main->isVisible());
    // Finds a top-level entry's caption by object name. An entry that opens a menu carries the
    // name on the menu, a plain command on the action itself, so both are compared. A name not
    // found gives an empty string, which fails the comparison.
    auto caption = [&](const char* name) {
        for (QAction* a : w->menuBar()->actions()) {
            if ((a->menu() && a->menu()->objectName() == QLatin1String(name)) ||
                a->objectName() == QLatin1String(name)) {
                return a->text();
            }
        }
        return QString();
    };
    EXPECT_EQ(caption("mnu_BiasRef"), QStringLiteral("% &In-Tol"));
    EXPECT_EQ(caption("mnu_ToleranceLimits"), QStringLiteral("&Tol Ref"));
    w->ApplyScreenLayout(0.85);
    EXPECT_TRUE(w->tb_Main->isVisible());
    EXPECT_EQ(caption("mnu_BiasRef"), QStringLiteral("% &In-Tol Reference"));
    EXPECT_EQ(caption("mnu_ToleranceLimits"), QStringLiteral("&Tolerance Limits"));
}

TEST_F(MainWindowTest, PartButtonsChangeColourUnderThePointer) {
    // The enter and leave events are sent straight to the button, so the outcome does not depend
    // on where the real pointer happens to be.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(w->cmdSU, &enter);
    EXPECT_EQ(widgetBackColor(w->cmdSU), Veltrax::PartButtonHoverColour);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(w->cmdSU, &leave);
    EXPECT_EQ(widgetBackColor(w->cmdSU), Veltrax::PartButtonColour);
    // A colour packs three parts into one number, the first in the lowest byte: 190 + 155 x 256 +
    // 35 x 65536 = 2333630. The hover colour has 20 more in each part, so a part at 236 or above
    // could not be raised this way without spilling into the next byte.
    EXPECT_EQ(Veltrax::PartButtonColour, 190 + 155 * 256 + 35 * 65536);
    EXPECT_EQ(Veltrax::PartButtonHoverColour, 210 + 175 * 256 + 55 * 65536);
    QApplication::sendEvent(w->cmd_Baseline, &enter);
    // Below 256, so the lowest byte alone is set. Under the pointer it is 225 and otherwise 200;
    // this button has its own pair of colours, not that of the part buttons.
    EXPECT_EQ(widgetBackColor(w->cmd_Baseline), 225);
    QApplication::sendEvent(w->cmd_Baseline, &leave);
    EXPECT_EQ(widgetBackColor(w->cmd_Baseline), 200);
}

TEST_F(MainWindowTest, HelpKeyOnlyWithoutShiftCtrlOrAlt) {
    // F1 takes the help file from the state at the moment of the key, so the path is set after
    // SetUp and must come back unchanged in the recorded call.
    state().HelpFilePath = "/opt/veltrax/Help/morvane.hlp";
    QTest::keyClick(w->SystemIDBox, Qt::Key_F1);
    ASSERT_EQ(ui.helpCalls.size(), 1u);
    EXPECT_EQ(ui.helpCalls[0].helpFile, "/opt/veltrax/Help/morvane.hlp");
    EXPECT_EQ(ui.helpCalls[0].command, help::Contents);
    // Pressed with the box that answered a plain F1, so the modifier alone makes the difference.
    // The count is checked further down, together with the two keys that follow.
    for (auto mod : {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier}) {
        QTest::keyClick(w->SystemIDBox, Qt::Key_F1, mod);
    }
    QTest::keyClick(w->SUModelNumberBox, Qt::Key_F1);
    QTest::keyClick(w->MTEFixedOffsetBox, Qt::Key_F2);
    EXPECT_EQ(ui.helpCalls.size(), 1u) << "modifiers and boxes without help do nothing";
    // Help is a matter of the single box: the model number box above stayed silent on F1, while
    // this one answers and raises the count to 2.
    QTest::keyClick(w->MTEQualifier2Box, Qt::Key_F1);
    EXPECT_EQ(ui.helpCalls.size(), 2u);

    // The Help menu: the main screen's topic, the contents, the help on using help.
    w->RunCommand(QStringLiteral("mnu_Help_MainScreen"));
    // The count is asserted before the index is used, and the four calls of the test are kept in
    // one list. Context 1030 is the topic number handed over with ShowTopic.
    ASSERT_EQ(ui.helpCalls.size(), 3u);
    EXPECT_EQ(ui.helpCalls[2].command, help::ShowTopic);
    EXPECT_EQ(ui.helpCalls[2].context, 1030);
    w->RunCommand(QStringLiteral("mnu_Help_Using"));
    ASSERT_EQ(ui.helpCalls.size(), 4u);
    EXPECT_EQ(ui.helpCalls[3].command, help::HelpOnHelp);
}

// ------------------------------------------------------------------------------ refresh

struct RefreshCase {
    // One row of the refresh table: a label for failure messages, a change to the analysis, and
    // what chosen controls then show. Controls left out of shows are not checked by that row.
    const char* what;
    // Runs after SetUp and before the refresh. A row that also sets options does so before writing
    // the values, since the option handlers write to the state themselves and could overwrite
    // them.
    std::function<void(AnalysisState&, Veltrax*)> setup;
    // Control name and expected text, written with "." for decimals and "," for thousands. The
    // loop passes it through test::Local, so the table also holds on a machine with other
    // separators.
    std::vector<std::pair<const char*, const char*>> shows;
};

// Each row starts from a new analysis, changes a few fields and refreshes once. The expected texts
// spell out blanks that are easy to miss: " < 1" begins with one, and a limit without units ends
// with one ("0.0000 "), because the number and the units are joined by a blank even when the units
// are empty.
TEST_F(MainWindowTest, RefreshShowsTheAnalysisState) {
    const std::vector<RefreshCase> cases = {
        {"new analysis",
         [](AnalysisState&, Veltrax*) {},
         {{"AcceptRisk", ""},
          {"AcceptUnits", ""},
          {"RejectRisk", ""},
          {"RejectUnits", ""},
          {"AccRatEquivalent1Box", ""},
          {"AccRatEquivalent2Box", ""},
          {"Heading(0)", "    BASELINE RISKS (Consumer Option)"},
          {"Heading(1)", "    COMPUTED RISKS (Consumer Option)"},
          {"BaseAcceptRisk", "4.1048"}, // the baseline model at 4 : 1, 72 %, 85 %
          {"BaseAcceptUnits", "%"},
          {"BaseRejectRisk", "3.7542"},
          {"BaseRejectUnits", "%"},
          {"BaselineAccRat1Box", "4.00"},
          {"BaselineAccRat2Box", "1.00"},
          {"ModeBox", "0.0000 "},
          {"PctInTolBox", "0.0000"},
          {"UpperLimitBox", "0.0000 "},
          {"MTEPctOfReadingBox", "0"},
          {"txt_GuardbandMultiplier(0)", "1"}}},
        {"ppm below 1 shows as less than one",
         [](AnalysisState& s, Veltrax*) {
             // Half a part per million is not shown as 0.5 but as less than one. The rule goes
             // with the units: the 2 % beside it takes the usual four decimals, 2.0000.
             s.FalseAcceptRisk = 0.5;
             s.FalseAcceptUnits = "ppm";
             s.FalseRejectRisk = 2;
             s.FalseRejectUnits = "%";
         },
         {{"AcceptRisk", " < 1"}, {"AcceptUnits", "ppm"}, {"RejectRisk", "2.0000"}}},
        {"ppm with one decimal, % with four",
         [](AnalysisState& s, Veltrax*) {
             // The units choose the decimals: 12.34 ppm becomes 12.3 and 1.23456 % becomes 1.2346.
             s.FalseAcceptRisk = 12.34;
             s.FalseAcceptUnits = "ppm";
             s.FalseRejectRisk = 1.23456;
             s.FalseRejectUnits = "%";
         },
         {{"AcceptRisk", "12.3"}, {"RejectRisk", "1.2346"}, {"RejectUnits", "%"}}},
        {"a zero ppm false accept risk beside a computed false reject risk",
         [](AnalysisState& s, Veltrax*) {
             // Both risks at 0 count as not computed and leave the panels empty, as in the first
             // row. With the other risk at 3 a zero is a result and is shown, here as 0.0 and not
             // as less than one.
             s.FalseAcceptRisk = 0;
             s.FalseAcceptUnits = "ppm";
             s.FalseRejectRisk = 3;
         },
         {{"AcceptRisk", "0.0"}, {"RejectRisk", "3.0000"}}},
        {"a zero ppm false reject risk shows as less than one",
         [](AnalysisState& s, Veltrax*) {
             // The counterpart for false reject, where a zero in ppm does read " < 1". The false
             // accept units are left at their starting value, which gives four decimals: 5.0000.
             s.FalseAcceptRisk = 5;
             s.FalseRejectRisk = 0;
             s.FalseRejectUnits = "ppm";
         },
         {{"AcceptRisk", "5.0000"}, {"RejectRisk", " < 1"}}},
        {"equivalent ratio with grouping",
         [](AnalysisState& s, Veltrax*) {
             // The ratio has two decimals and a thousands separator; its second half is shown as
             // the text stored in the state.
             s.EquivalentRatio = 1234.5;
             s.EquivalentRatioText = ": 1";
         },
         {{"AccRatEquivalent1Box", "1,234.50"}, {"AccRatEquivalent2Box", ": 1"}}},
        {"producer convention",
         [](AnalysisState& s, Veltrax*) { s.FalseAcceptConvention = 1; },
         {{"Heading(0)", "    BASELINE RISKS (Producer Option)"},
          {"Heading(1)", "    COMPUTED RISKS (Producer Option)"}}},
        {"uncertainty mode, degrees of freedom 12.5",
         [](AnalysisState& s, Veltrax*) {
             // In this mode the same boxes carry other quantities, so their captions change and
             // the "=" and "+" between them go blank. 12.5 degrees of freedom show as 12: a half
             // goes to the even neighbour.
             s.MTESpecMode = 1;
             s.MTEDegreesOfFreedom = 12.5;
             s.MTEStandardUncertainty = 0.25;
             s.MTEPctInTol = 95;
         },
         {{"pnl_MTELimit", "Expanded Uncertainty"},
          {"pnl_MTEFixed", "Standard Uncertainty"},
          {"pnl_PctReading", "Deg Freedom"},
          {"LbL_MTEPctInTol", "Confidence Level"},
          {"Lbl_Equals", ""},
          {"Lbl_Plus", ""},
          {"MTEFixedOffsetBox", "0.2500"},
          {"MTEPctOfReadingBox", "12"},
          {"MTEPctInTolBox", "95.0000"}}},
        {"uncertainty mode, degrees of freedom 13.5",
         [](AnalysisState& s, Veltrax*) {
             // With the row before, this pins the rounding of halves: 12.5 goes down to 12 and
             // 13.5 up to 14. Rounding halves upward would give 13 in the other row, and cutting
             // them off would give 13 in this one.
             s.MTESpecMode = 1;
             s.MTEDegreesOfFreedom = 13.5;
         },
         {{"MTEPctOfReadingBox", "14"}}},
        {"tolerance mode parts",
         [](AnalysisState& s, Veltrax*) {
             // The total, the fixed part and the percentage are shown from their own fields; the
             // refresh does not add them up. The percentage uses its own mask, three decimals
             // here, while the two limits keep four.
             s.MTETotalErrorLimit = 0.0125;
             s.MTEFixedErrorLimit = 0.01;
             s.MTEPctOfReading = 0.025;
             s.MTEPctOfReadingFormat = "##0.000";
             s.MTEOffsetUnits = "V";
         },
         {{"MTEOffsetBox", "0.0125"},
          {"MTEFixedOffsetBox", "0.0100"},
          {"MTEPctOfReadingBox", "0.025"},
          {"MTEParameterUnitsBox", "V"},
          {"Lbl_Equals", "="}}},
        {"single-sided upper, physical limit wanted but not entered",
         [](AnalysisState& s, Veltrax* w) {
             // SUPhysLimit holds 3, yet the lower box stays empty because PhysLimitEntered is
             // false. The flag, not the number, tells whether a physical limit exists, so a limit
             // of 0 can be entered too.
             w->PhysLimitRequired->setChecked(true);
             w->SingleUpperOption->setChecked(true);
             s.SUUpperLimit = 12;
             s.SUPhysLimit = 3;
             s.PhysLimitEntered = false;
             s.ModeUnits = "V";
         },
         {{"UpperLimitBox", "12.0000 V"}, {"LowerLimitBox", ""}}},
        {"single-sided upper, physical limit entered",
         [](AnalysisState& s, Veltrax* w) {
             // Now entered, the physical limit takes the box of the side without a tolerance, with
             // its own mask: "3.0 V" and not the four decimals of the limits.
             w->PhysLimitRequired->setChecked(true);
             w->SingleUpperOption->setChecked(true);
             s.SUPhysLimit = 3;
             s.PhysicalLimitFormat = "#,##0.0";
             s.PhysLimitEntered = true;
             s.ModeUnits = "V";
         },
         {{"LowerLimitBox", "3.0 V"}}},
        {"single-sided lower, physical limit not wanted",
         [](AnalysisState& s, Veltrax* w) {
             // The reverse of the row before last: a physical limit counts as entered, but its
             // check box is off, so the upper box stays empty.
             w->SingleLowerOption->setChecked(true);
             s.SULowerLimit = -2;
             s.PhysLimitEntered = true;
         },
         {{"UpperLimitBox", ""}, {"LowerLimitBox", "-2.0000 "}}},
        {"two-sided limits as offsets: each side's own decimals less the units exponent",
         [](AnalysisState& s, Veltrax*) {
             // The value 1 makes the boxes show offsets from the nominal. Upper: 0.00125 x 1000 =
             // 1.25, with 5 - 3 = 2 decimals, "1.25 mV". Lower: 0.002 x 1000 = 2, with 3 - 3 = 0
             // decimals, "2 mV". Using the upper side's decimals for both would show 2.00 mV.
             s.ShowLimitsNotOffsets = 1;
             s.SUMode = 10;
             s.SUUpperOffset = 0.00125;
             s.SULowerOffset = 0.002;
             s.UpperLimitFormat = "#,##0.00000";
             s.LowerLimitFormat = "#,##0.000";
             s.SUOffsetScale = 1000;
             s.SUUnitsExponent = 3;
             s.SUOffsetUnits = "mV";
         },
         {{"UpperLimitBox", "1.25 mV"}, {"LowerLimitBox", "2 mV"}}},
        {"two-sided limits with grouping",
         [](AnalysisState& s, Veltrax*) {
             // Each value brings its own mask, so one screen can show two, no and one decimals
             // side by side. 12345.678 is rounded for display to 12,345.68; the state keeps the
             // full value.
             s.SUUpperLimit = 12345.678;
             s.UpperLimitFormat = "#,##0.00";
             s.SULowerLimit = 9990;
             s.LowerLimitFormat = "#,##0";
             s.SUMode = 10000;
             s.SUModeFormat = "#,##0.0";
             s.ModeUnits = "Hz";
         },
         {{"ModeBox", "10,000.0 Hz"},
          {"UpperLimitBox", "12,345.68 Hz"},
          {"LowerLimitBox", "9,990 Hz"}}},
        {"guardband limits with a single-sided lower tolerance",
         [](AnalysisState& s, Veltrax* w) {
             // The guardband display is chosen before the tolerance side, and the values are
             // written last. The upper side has no tolerance here, so it shows a plain 0.
             w->optGuardbands[1]->setChecked(true);
             w->SingleLowerOption->setChecked(true);
             s.SULowerOffset = 0.5;
             s.LowerGuardbandMultiplier = 0.8;
             s.LowerGuardbandFormat = "#,##0.0";
             s.LowerLimitFormat = "#,##0.00";
         },
         // lower: 0.8 x 0.5 = 0.4 with the two decimals of the tolerance offset (0.50)
         {{"txt_GuardbandMultiplier(0)", "0"}, {"txt_GuardbandMultiplier(1)", "0.40"}}},
        {"guardband multipliers",
         [](AnalysisState& s, Veltrax*) {
             // As multipliers the two values are shown as stored, each in its own mask: 0.85 and
             // 0.9, with no offset involved.
             s.UpperGuardbandMultiplier = 0.85;
             s.UpperGuardbandFormat = "#,##0.00";
             s.LowerGuardbandMultiplier = 0.9;
             s.LowerGuardbandFormat = "#,##0.0";
         },
         {{"txt_GuardbandMultiplier(0)", "0.85"}, {"txt_GuardbandMultiplier(1)", "0.9"}}},
        {"a zero MTE scale is read as 1",
         [](AnalysisState& s, Veltrax*) {
             // Taken as it stands, a scale of 0 would turn the limit into 0.0000. Read as 1 it
             // leaves 0.5 as it is.
             s.MTEOffsetScale = 0;
             s.MTETotalErrorLimit = 0.5;
         },
         {{"MTEOffsetBox", "0.5000"}}},
        {"MTE values in the MTE units",
         [](AnalysisState& s, Veltrax*) {
             // The same conversion as for the tolerance offsets: 0.0015 x 1000 = 1.5, and 5 - 3 =
             // 2 decimals give 1.50.
             s.MTEOffsetScale = 1000;
             s.MTEUnitsExponent = 3;
             s.MTETotalErrorLimit = 0.0015;
             s.MTETotalFormat = "#,##0.00000";
         },
         {{"MTEOffsetBox", "1.50"}}},
        {"a tiny process uncertainty gets the decimals to show",
         [](AnalysisState& s, Veltrax*) {
             // The table holds text, so the number is written with the program's own separator.
             // Four decimals would show this value as 0.0000, which looks like no uncertainty at
             // all, so more decimals are used.
             s.ErrorSourceTable[1][3] = test::Local("0.00003");
             s.ErrorSourceTable[1][4] = "1";
             s.MTEOffsetUnits = "V";
         },
         {{"pnl_ProcessUncertainty", "0.000030000 V"}}},
        {"a process uncertainty of 0.5 keeps four decimals",
         [](AnalysisState& s, Veltrax*) {
             // Large enough for the usual four decimals, so nothing is added. Together with its
             // neighbours this row marks where the extra decimals begin to matter.
             s.ErrorSourceTable[1][3] = test::Local("0.5");
             s.ErrorSourceTable[1][4] = "1";
             s.MTEOffsetUnits = "V";
         },
         {{"pnl_ProcessUncertainty", "0.5000 V"}}},
        {"a small process uncertainty shows four significant digits, not a rounded 0.0001",
         [](AnalysisState& s, Veltrax*) {
             // Four decimals would leave 0.0001, off by almost a fifth. Seven decimals give
             // 0.0001235, the value rounded to four significant digits.
             s.ErrorSourceTable[1][3] = test::Local("0.00012346");
             s.ErrorSourceTable[1][4] = "1";
             s.MTEOffsetUnits = "V";
         },
         {{"pnl_ProcessUncertainty", "0.0001235 V"}}},
        {"the baseline panel has no less-than-one rule",
         [](AnalysisState& s, Veltrax*) {
             // 0.4 ppm and 0 ppm are shown as they are, where the computed panel would write " <
             // 1" for the first. The two halves of the ratio are formatted separately, with two
             // decimals each.
             s.BaselineFalseAcceptRisk = 0.4;
             s.BaselineFalseAcceptUnits = "ppm";
             s.BaselineFalseRejectRisk = 0;
             s.BaselineFalseRejectUnits = "ppm";
             s.BaselineRatioNumerator = 10;
             s.BaselineRatioDenominator = 2.5;
         },
         {{"BaseAcceptRisk", "0.4"},
          {"BaseRejectRisk", "0.0"},
          {"BaselineAccRat1Box", "10.00"},
          {"BaselineAccRat2Box", "2.50"}}},
        {"a value that cannot be shown is skipped, the rest is written",
         [](AnalysisState& s, Veltrax*) {
             // The nominal value comes before the % in-tolerance in the state but must not stop it
             // from being shown. The row checks the later box alone and says nothing about what
             // the nominal box holds.
             s.SUMode = std::numeric_limits<double>::quiet_NaN();
             s.SUPctInTol = 72.5;
         },
         {{"PctInTolBox", "72.5000"}}},
    };
    for (const RefreshCase& c : cases) {
        // Starts the row with its own window and state; otherwise the options and values of one
        // row would leak into the next. w may point to another window afterwards, which is why the
        // row's setup is handed w instead of keeping a pointer.
        SetUp();
        c.setup(state(), w);
        w->RefreshMainScreen();
        // EXPECT with the row's label and the control's name, so one run reports all differences
        // in the whole table.
        for (const auto& [control, expected] : c.shows) {
            EXPECT_EQ(textOf(w, QLatin1String(control)),
                      QString::fromUtf8(test::Local(expected).c_str()))
                << c.what << ": " << control;
        }
    }
}

TEST_F(MainWindowTest, RefreshUpkeepOfTheState) {
    // The refresh does more than show values: it also tidies the state. The fields below are given
    // values it has to correct, and flags it has to clear.
    AnalysisState& s = state();
    s.MTESpecMode = 1;
    s.MTEDegreesOfFreedom = 12.5;
    s.MTEOffsetScale = 0;
    s.SUMode = 7;
    s.FormLoading = true;
    s.ModeChanged = true;
    s.MTEOffsetBoxTyped = true;
    s.FalseAcceptRisk = 3;
    s.FalseAcceptUnits = "ppm";
    s.FalseRejectRisk = 2;
    // Set last, after the other fields. The corrections made by the refresh must not count as a
    // change by the user, or merely looking at an analysis would bring up the save question on
    // exit.
    s.DataChanged = false;
    w->RefreshMainScreen();
    // The rounding shown in the box is written back, so later calculations use the 12 the user
    // sees and not the 12.5 that was stored.
    EXPECT_EQ(s.MTEDegreesOfFreedom, 12);
    // The zero scale is replaced for good here, not just read as 1 for the display.
    EXPECT_EQ(s.MTEOffsetScale, 1);
    // The measuring system's nominal follows the subject's. A refresh is one of the places that
    // brings them together.
    EXPECT_EQ(s.MTENominal, 7);
    EXPECT_FALSE(s.FormLoading);
    EXPECT_FALSE(s.ModeChanged);
    EXPECT_FALSE(s.MTEOffsetBoxTyped);
    // Accept is in ppm and gets one decimal; reject keeps its starting units and gets four.
    EXPECT_EQ(s.FalseAcceptFormat, "##0.0");
    EXPECT_EQ(s.FalseRejectFormat, "##0.0000");
    EXPECT_FALSE(s.DataChanged);
    // The remembered texts are what the boxes show.
    EXPECT_EQ(w->ModeBoxOldText, w->ModeBox->text().toStdString());
    // The remembered text includes the units and the blank before them, exactly as shown. A
    // difference of one blank would make an untouched box look edited.
    EXPECT_EQ(w->UpperLimitBoxOldText, w->UpperLimitBox->text().toStdString());
    EXPECT_EQ(w->MTEPctOfReadingBoxOldText, "12");

    // Both risks 0: the risk formats are left as they are.
    s.FalseAcceptRisk = 0;
    // "x" is no real mask and serves as a marker: if the refresh chose a format here, it would be
    // replaced.
    s.FalseRejectRisk = 0;
    s.FalseAcceptFormat = "x";
    w->RefreshMainScreen();
    EXPECT_EQ(s.FalseAcceptFormat, "x");

    // The stored include-uncertainty flag wins over the check box's handling.
    s.IncludeProcessUncertainty = -1;
    // Ticking the box to match the state fires its handler, which could write a value of its own.
    // The stored -1 has to survive that unchanged, and not come back as 1.
    w->RefreshMainScreen();
    EXPECT_TRUE(w->chk_IncludeUncertainty->isChecked());
    EXPECT_EQ(s.IncludeProcessUncertainty, -1);
}

TEST_F(MainWindowTest, ComputedRiskLabelsFollowTheEquivalentRatioBasis) {
    // Two inputs, then the enabled state expected of the false accept, false reject and ratio
    // labels.
    struct Case {
        bool compute, basisFalseAccept, fa, fr, ratio;
    };
    // Without the computed ratio all three labels are enabled, whatever the basis. With it, the
    // risk that is the basis stays enabled beside the ratio and the other is greyed. All four
    // combinations of the two inputs are listed.
    for (const Case& c :
         {Case{false, true, true, true, true}, Case{false, false, true, true, true},
          Case{true, true, true, false, true}, Case{true, false, false, true, true}}) {
        state().EqRatioCompute = c.compute;
        state().EqRatioBasisFalseAccept = c.basisFalseAccept;
        w->RefreshMainScreen();
        // Labels 3 to 5 belong to the computed risks; 0 to 2 are those of the baseline panel and
        // are not looked at here.
        EXPECT_EQ(w->pnl_RiskLabel[3]->isEnabled(), c.fa) << c.compute << c.basisFalseAccept;
        EXPECT_EQ(w->pnl_RiskLabel[4]->isEnabled(), c.fr) << c.compute << c.basisFalseAccept;
        EXPECT_EQ(w->pnl_RiskLabel[5]->isEnabled(), c.ratio);
    }
}

TEST_F(MainWindowTest, OnlyTheFirstRefreshAfterStartUpMovesTheFocus) {
    // The focus starts somewhere other than the first box, so the move can be seen.
    w->PctInTolBox->setFocus(Qt::OtherFocusReason);
    state().StartupPending = true;
    state().OffsetsInUse = true;
    w->RefreshMainScreen();
    EXPECT_TRUE(w->SystemIDBox->hasFocus());
    EXPECT_FALSE(state().StartupPending);
    EXPECT_FALSE(state().OffsetsInUse);
    // The second half: StartupPending is now false, so a refresh leaves the user where he is.
    // Moving the focus on each refresh would throw him out of the box he is filling in.
    w->ParameterIDBox->setFocus(Qt::OtherFocusReason);
    w->RefreshMainScreen();
    EXPECT_TRUE(w->ParameterIDBox->hasFocus());
}

TEST_F(MainWindowTest, FormControlRepaintsWithoutRefreshing) {
    state().SUPctInTol = 42;
    // click() works on a hidden button as long as it is enabled. The box still showing 0.0000,
    // with 42 in the state, proves that the values were not rewritten.
    w->cmd_Form->click();
    EXPECT_EQ(w->PctInTolBox->text(), test::Local(QStringLiteral("0.0000")));
}

// ------------------------------------------------------------------------------ % in-tolerance

// Gives the % in-tolerance box the focus, types text over its contents (in the program's
// separators, test::Local) and leaves it.
void enterPctInTol(Veltrax* w, const QString& typed) {
    // Goes through the same steps as a user: the old text is selected so that typing replaces it,
    // real key events set off the change handlers, and the move to the parameter box runs the
    // entry. The Tab reason matters, since a focus loss to a menu or another window runs no check.
    w->PctInTolBox->setFocus(Qt::TabFocusReason);
    w->PctInTolBox->selectAll();
    QTest::keyClicks(w->PctInTolBox, test::Local(typed));
    w->ParameterIDBox->setFocus(Qt::TabFocusReason);
}

TEST_F(MainWindowTest, PctInTolAcceptsZeroToOneHundred) {
    // What is typed, whether it is taken, the text afterwards and the value stored. For a refused
    // entry the last two are the 50 that was there before.
    struct Case {
        const char* typed;
        bool accepted;
        const char* shows;
        double stored;
    };
    // 100.00004 is the telling row: with four decimals it would read 100.0000, so it is refused
    // just because the limit is tested on the value as typed. In the same way 99.99996 is kept in
    // full, with a fifth decimal added to the display.
    const Case cases[] = {
        {"100", true, "100.0000", 100},
        {"100.00004", false, "50.0000", 50},
        {"99.99996", true, "99.99996", 99.99996},   // as typed, not rounded to 100
        {"93.100030", true, "93.100030", 93.10003}, // a typed zero past the fourth decimal
        {"-1", false, "50.0000", 50},
        {"0", true, "0.0000", 0},
        {"85.5%", true, "85.5000", 85.5},
        {"1e2", true, "100.0000", 100},
    };
    // The re-derivation of an accepted change validates the scope of the last operation; with
    // "Both" and nothing else entered the engine would report the missing data.
    state().AnalysisScope = "SU";
    for (const Case& c : cases) {
        // Value and format both go back: an accepted entry with more decimals, such as 93.100030,
        // widens the format, and the next row would then show its 50 with six decimals.
        state().SUPctInTol = 50;
        state().SUPctInTolFormat = "##0.0000";
        w->RefreshMainScreen();
        ui.messages.clear();
        enterPctInTol(w, QString::fromUtf8(c.typed));
        EXPECT_EQ(w->PctInTolBox->text(), QString::fromUtf8(test::Local(c.shows).c_str()))
            << c.typed;
        // Compared exactly, not within a tolerance: the number parsed from the box must be the
        // same double as the literal in the table.
        EXPECT_EQ(state().SUPctInTol, c.stored) << c.typed;
        if (c.accepted) {
            EXPECT_TRUE(ui.messages.empty()) << c.typed;
        } else {
            ASSERT_EQ(ui.messages.size(), 1u) << c.typed;
            EXPECT_EQ(ui.messages[0].text, "The Subject Parameter % In-Tolerance must be greater "
                                           "than 0 and less than or equal to 100.");
            EXPECT_EQ(ui.messages[0].title, "Illegal Entry");
            EXPECT_EQ(ui.messages[0].style, msg::Information);
        }
        // Checked after accepted and refused entries alike. If the flag stayed set, later
        // validation messages would be swallowed.
        EXPECT_FALSE(state().SilentValidation);
    }
}

TEST_F(MainWindowTest, PctInTolRefreshesOnlyWhenTheValueChanged) {
    state().SUPctInTol = 95;
    w->RefreshMainScreen();
    // A text no refresh would produce. setText counts as a change by the program, not as typing,
    // and a refresh would replace it with the nominal value, so it shows whether one took place.
    w->ModeBox->setText(QStringLiteral("marker"));
    // The box shows 95.0000 and the user types 95: the texts differ but the values agree, and it
    // is the value that decides.
    enterPctInTol(w, QStringLiteral("95"));
    EXPECT_EQ(w->ModeBox->text(), QStringLiteral("marker")) << "unchanged: no refresh";
    EXPECT_TRUE(ui.windowsShown.empty());

    // 96 is a real change, so the marker goes. OffsetsInUse is still false, and the list compared
    // at the end shows that no worksheet opened for this entry.
    enterPctInTol(w, QStringLiteral("96"));
    EXPECT_EQ(w->ModeBox->text(), test::Local(QStringLiteral("0.0000 ")))
        << "changed: the screen refreshes";
    EXPECT_EQ(state().SUPctInTol, 96);

    // With the limits defined through the tolerance offset worksheet it opens every time.
    state().OffsetsInUse = true;
    // 96 is already stored, so the entry changes nothing, and the worksheet opens all the same.
    // The list has exactly one window, which also rules out a second opening for the same entry.
    enterPctInTol(w, QStringLiteral("96"));
    EXPECT_EQ(ui.windowsShown, std::vector<std::string>{"OffsetCalc"});
}

TEST_F(MainWindowTest, PctInTolEnterRunsTheEntryAndOtherKeysClearTheQuestionFlag) {
    // Both flags are put in the state the typing must change: the question counts as asked, and
    // nothing is marked as edited.
    w->PctInTolBox->setFocus(Qt::TabFocusReason);
    state().WarnedPctInTol100 = true;
    state().InputsChanged = false;
    w->PctInTolBox->selectAll();
    QTest::keyClicks(w->PctInTolBox, QStringLiteral("150"));
    EXPECT_FALSE(state().WarnedPctInTol100);
    EXPECT_TRUE(state().InputsChanged);

    // Raised again, because the typing has just lowered it. The 150 is still in the box waiting to
    // be entered.
    state().WarnedPctInTol100 = true;
    QTest::keyClick(w->PctInTolBox, Qt::Key_Return);
    EXPECT_TRUE(state().WarnedPctInTol100) << "Enter is not a key that clears it";
    ASSERT_EQ(ui.messages.size(), 1u) << "Enter runs the entry at once";
    // The refused 150 gives way to the stored value, with the focus still in the box, so the user
    // can type again at once.
    EXPECT_EQ(w->PctInTolBox->text(), test::Local(QStringLiteral("0.0000")));
    EXPECT_TRUE(w->PctInTolBox->hasFocus()) << "the focus stays in the box";

    w->PctInTolBox->selectAll();
    QTest::keyClicks(w->PctInTolBox, QStringLiteral("7"));
    // Key_Enter is the key of the number pad, Key_Return the main one used above; both have to run
    // the entry.
    QTest::keyClick(w->PctInTolBox, Qt::Key_Enter);
    EXPECT_EQ(state().SUPctInTol, 7);
    // The value was stored by Enter. Leaving the box afterwards must find nothing new, or each
    // entry closed with Enter would be processed twice.
    w->ModeBox->setText(QStringLiteral("marker"));
    w->ParameterIDBox->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(w->ModeBox->text(), QStringLiteral("marker")) << "leaving finds it unchanged";
}

TEST_F(MainWindowTest, FocusLostToAMenuOrAMessageBoxRunsNoCheck) {
    // The 150 is a pending entry that a check would refuse with a message, so silence means that
    // no check ran.
    w->PctInTolBox->setFocus(Qt::TabFocusReason);
    w->PctInTolBox->selectAll();
    QTest::keyClicks(w->PctInTolBox, QStringLiteral("150"));
    // The events are sent by hand with the reason a menu or another window would give, so no menu
    // has to open. A check at this point would put up a message over the menu, or answer one
    // message box with another.
    QFocusEvent popupOut(QEvent::FocusOut, Qt::PopupFocusReason);
    QApplication::sendEvent(w->PctInTolBox, &popupOut);
    QFocusEvent windowOut(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(w->PctInTolBox, &windowOut);
    EXPECT_TRUE(ui.messages.empty());
    // The half-finished entry is neither refused nor put back; the user finds it as he left it.
    EXPECT_EQ(w->PctInTolBox->text(), QStringLiteral("150"));
}

TEST_F(MainWindowTest, IdentificationBoxesSelectTheirTextAndSetNoFlag) {
    // Filled by the program so that there is something to select. Entering with Tab selects it
    // all, and the typing that follows replaces it instead of adding to it.
    w->SUModelNumberBox->setText(QStringLiteral("34401A"));
    state().InputsChanged = false;
    w->SUModelNumberBox->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(w->SUModelNumberBox->selectedText(), QStringLiteral("34401A"));
    QTest::keyClicks(w->SUModelNumberBox, QStringLiteral("34465A"));
    // The identification is no input to the calculation, so typing in it must not call for a new
    // computation. Nor does typing alone raise DataChanged.
    EXPECT_FALSE(state().InputsChanged);
    EXPECT_FALSE(state().DataChanged);
}

// ------------------------------------------------------------------------------ sidedness

TEST_F(MainWindowTest, TwoSidedForgetsThePhysicalLimit) {
    // Begins with an entered physical limit on the lower side, then goes to two-sided and back to
    // see what is left of it.
    AnalysisState& s = state();
    s.ModeUnits = "V";
    s.SUPhysLimit = 5;
    s.PhysicalLimitFormat = "#,##0.0";
    s.PhysLimitEntered = true;
    // The check box comes first, so the lower box already shows the physical limit when the
    // single-sided option is handled.
    w->PhysLimitRequired->setChecked(true);
    w->SingleUpperOption->setChecked(true);
    EXPECT_EQ(w->LowerLimitBox->text(), test::Local(QStringLiteral("5.0 V")));
    EXPECT_EQ(w->pnl_SULower->text(), QStringLiteral("Physical Limit"));
    EXPECT_TRUE(s.ToleranceSingleUpper);
    EXPECT_FALSE(s.ToleranceTwoSided || s.ToleranceSingleLower);
    EXPECT_TRUE(w->PhysLimitRequired->isVisible());
    EXPECT_FALSE(w->chk_Symmetric->isVisible());

    // Cleared here so that the two flags checked below can have been raised by nothing but the
    // change to two-sided.
    s.InputsChanged = false;
    s.DataChanged = false;
    w->TwoSideOption->setChecked(true);
    EXPECT_TRUE(s.ToleranceTwoSided);
    // Value, mask and flag are all reset together. A flag left behind would make the 0 look like a
    // limit the user had entered.
    EXPECT_EQ(s.SUPhysLimit, 0);
    EXPECT_EQ(s.PhysicalLimitFormat, "#,##0.0000");
    EXPECT_FALSE(s.PhysLimitEntered);
    EXPECT_TRUE(s.InputsChanged);
    EXPECT_TRUE(s.DataChanged);
    EXPECT_EQ(w->pnl_SUUpper->text(), QStringLiteral("Upper Tolerance Limit"));
    EXPECT_EQ(w->pnl_SULower->text(), QStringLiteral("Lower Tolerance Limit"));
    EXPECT_EQ(w->LowerLimitBox->text(), test::Local(QStringLiteral("0.0000 V")));
    EXPECT_TRUE(w->LowerLimitBox->isEnabled());

    // The way back brings nothing of the 5 V with it. The check box is still ticked, so the lower
    // box is empty but open for a new entry.
    w->SingleUpperOption->setChecked(true);
    EXPECT_EQ(w->LowerLimitBox->text(), QString()) << "the check box is on, no limit entered";
    EXPECT_TRUE(w->LowerLimitBox->isEnabled());
}

TEST_F(MainWindowTest, SingleSidedSwitchKeepsThePhysicalLimit) {
    // Unlike the change to two-sided, going from one single side to the other keeps the physical
    // limit and moves it to the opposite box: from the lower under "Upper" to the upper under
    // "Lower". The tolerance limits, 12 and 8, stay stored for their own sides.
    AnalysisState& s = state();
    s.ModeUnits = "V";
    s.SUPhysLimit = 5;
    s.PhysLimitEntered = true;
    s.SULowerLimit = 8;
    s.SUUpperLimit = 12;
    w->PhysLimitRequired->setChecked(true);
    w->SingleUpperOption->setChecked(true);
    EXPECT_EQ(w->UpperLimitBox->text(), test::Local(QStringLiteral("12.0000 V")));
    w->SingleLowerOption->setChecked(true);
    EXPECT_TRUE(s.ToleranceSingleLower);
    EXPECT_EQ(w->UpperLimitBox->text(), test::Local(QStringLiteral("5.0000 V")));
    EXPECT_EQ(w->pnl_SUUpper->text(), QStringLiteral("Physical Limit"));
    EXPECT_EQ(w->LowerLimitBox->text(), test::Local(QStringLiteral("8.0000 V")));
    EXPECT_EQ(w->pnl_SULower->text(), QStringLiteral("Lower Tolerance Limit"));
    EXPECT_EQ(s.SUPhysLimit, 5);
    EXPECT_TRUE(s.PhysLimitEntered);
}

TEST_F(MainWindowTest, SidednessShowsOffsetsLikeTheRefresh) {
    // The sidedness handler and the refresh write the same boxes by separate calls, so they must
    // agree on the conversion. Here 0.001 x 100000 = 100, and six decimals less the exponent 5
    // leave one: "100.0 ppm".
    AnalysisState& s = state();
    s.SUMode = 10;
    s.SUUpperLimit = 10.001;
    s.SUUpperOffset = 0.001;
    s.SULowerOffset = 0.001;
    s.SUOffsetUnits = "ppm";
    s.SUOffsetScale = 100000;
    s.SUUnitsExponent = 5;
    s.UpperLimitFormat = "#,##0.000000";
    s.ShowLimitsNotOffsets = 1;
    w->optOffsets[1]->setChecked(true);
    w->SingleUpperOption->setChecked(true);
    EXPECT_EQ(w->pnl_SUUpper->text(), QStringLiteral("Upper Tolerance"));
    EXPECT_EQ(w->UpperLimitBox->text(), test::Local(QStringLiteral("100.0 ppm")));
    // Kept from the handler and compared after the refresh. If the two disagreed, the text would
    // change without an entry.
    const QString shown = w->UpperLimitBox->text();
    w->RefreshMainScreen();
    EXPECT_EQ(w->UpperLimitBox->text(), shown);
}

// A new or opened analysis reads the limit boxes as absolute limits again (ShowLimitsNotOffsets 0)
// without a click of the display option: the refresh must select "Limits" and name the
// sides so, or the boxes take absolute limits under "Tolerances" and offset captions.
TEST_F(MainWindowTest, RefreshShowsTheLimitDisplayTheBoxesAreReadBy) {
    // The option to press and the captions expected for the limit boxes. Under a single-sided
    // option the other side is named after the physical limit.
    struct Case {
        QRadioButton* sidedness;
        const char* upper;
        const char* lower;
    };
    const Case cases[] = {
        {w->TwoSideOption, "Upper Tolerance Limit", "Lower Tolerance Limit"},
        {w->SingleUpperOption, "Upper Tolerance Limit", "Physical Limit"},
        {w->SingleLowerOption, "Physical Limit", "Lower Tolerance Limit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.upper + std::string(" / ") + c.lower);
        c.sidedness->setChecked(true);
        // Selecting "Tolerances" sets the state to 1 through the option's handler. The refresh of
        // the round before went back to "Limits", so this is a real change in each round.
        w->optOffsets[1]->setChecked(true);
        ASSERT_EQ(state().ShowLimitsNotOffsets, 1);
        state().ShowLimitsNotOffsets = 0; // as New and Open leave it
        // State and options now disagree, and the refresh has to follow the state. The last check
        // of the round matters as much as the first: selecting the option fires its handler, which
        // must leave the 0 in place.
        w->RefreshMainScreen();
        EXPECT_TRUE(w->optOffsets[0]->isChecked());
        EXPECT_EQ(w->pnl_SUUpper->text(), QString::fromLatin1(c.upper));
        EXPECT_EQ(w->pnl_SULower->text(), QString::fromLatin1(c.lower));
        EXPECT_EQ(state().ShowLimitsNotOffsets, 0);
    }
    // And back: a state that shows offsets selects "Tolerances".
    w->TwoSideOption->setChecked(true);
    // The opposite disagreement, with the state ahead of the options. The captions lose the word
    // "Limit" because the boxes now hold distances from the nominal.
    state().ShowLimitsNotOffsets = 1;
    w->RefreshMainScreen();
    EXPECT_TRUE(w->optOffsets[1]->isChecked());
    EXPECT_EQ(w->pnl_SUUpper->text(), QStringLiteral("Upper Tolerance"));
    EXPECT_EQ(w->pnl_SULower->text(), QStringLiteral("Lower Tolerance"));
}

TEST_F(MainWindowTest, SymmetricCopiesTheUpperTolerance) {
    // The lower side starts out different on purpose, 0.2 and 9.8, so each copied field can be
    // seen to change. The new limit is worked out from the nominal, 10 - 0.5 = 9.5, and not copied
    // from the upper limit of 10.5.
    AnalysisState& s = state();
    s.ModeUnits = "V";
    s.SUMode = 10;
    s.SUUpperLimit = 10.5;
    s.SUUpperOffset = 0.5;
    s.SULowerOffset = 0.2;
    s.SULowerLimit = 9.8;
    s.SUUpperFixedOffset = 0.4;
    s.SUUpperPctOfReading = 1;
    s.SUUpperFixedText = test::Local("0.4");
    s.SUUpperPctText = "1";
    s.UpperLimitFormat = "#,##0.00";
    // The three flags are cleared just before the click, so what is found afterwards was raised by
    // the symmetric option.
    s.ResultsStale = false;
    s.InputsChanged = false;
    s.DataChanged = false;
    w->chk_Symmetric->setChecked(true);
    EXPECT_TRUE(s.SymmetricTolerances);
    EXPECT_TRUE(s.ResultsStale);
    EXPECT_EQ(s.SULowerLimit, 9.5);
    EXPECT_EQ(s.SULowerOffset, 0.5);
    EXPECT_EQ(s.SULowerFixedOffset, 0.4);
    EXPECT_EQ(s.SULowerPctOfReading, 1);
    EXPECT_EQ(s.SULowerFixedText, test::Local("0.4"));
    EXPECT_EQ(s.SULowerPctText, "1");
    EXPECT_EQ(s.LowerLimitFormat, "#,##0.00");
    // Two decimals, since the upper side's mask is copied too. The remembered text is rewritten
    // with it, so the lower box does not look edited by the user.
    EXPECT_EQ(w->LowerLimitBox->text(), test::Local(QStringLiteral("9.50 V")));
    EXPECT_EQ(w->LowerLimitBoxOldText, test::Local("9.50 V"));
    // While the option is on, the lower side follows the upper, so the box accepts no entry of its
    // own.
    EXPECT_FALSE(w->LowerLimitBox->isEnabled());
    EXPECT_TRUE(s.InputsChanged) << "the lower box's change handler marks the rewrite";
    EXPECT_FALSE(s.DataChanged);
    EXPECT_TRUE(ui.windowsShown.empty());

    // Switching off opens the box again but does not bring back the earlier 9.8; the mirrored
    // values simply become the lower side's own.
    w->chk_Symmetric->setChecked(false);
    EXPECT_FALSE(s.SymmetricTolerances);
    EXPECT_TRUE(w->LowerLimitBox->isEnabled());
    EXPECT_EQ(w->LowerLimitBox->text(), test::Local(QStringLiteral("9.50 V")));
    EXPECT_EQ(s.SULowerLimit, 9.5);

    // A symmetric tolerance stays in force through a single-sided spell.
    w->chk_Symmetric->setChecked(true);
    // The flag survives although the option has no meaning with one side. Returning to two-sided
    // must lock the lower box again, or an entry there would break the symmetry still in force.
    w->SingleUpperOption->setChecked(true);
    EXPECT_TRUE(s.SymmetricTolerances);
    w->TwoSideOption->setChecked(true);
    EXPECT_FALSE(w->LowerLimitBox->isEnabled());

    // With the limits from the tolerance offset worksheet, the worksheet opens.
    s.OffsetsInUse = true;
    w->chk_Symmetric->setChecked(false);
    EXPECT_EQ(ui.windowsShown, std::vector<std::string>{"OffsetCalc"});
}

TEST_F(MainWindowTest, PhysicalLimitOffKeepsTheStoredValue) {
    // The counterpart to TwoSidedForgetsThePhysicalLimit: clearing the check box just hides the
    // limit, so ticking it again brings 2.5 back without a new entry.
    AnalysisState& s = state();
    s.SUPhysLimit = 2.5;
    s.PhysLimitEntered = true;
    w->PhysLimitRequired->setChecked(true);
    w->SingleLowerOption->setChecked(true);
    EXPECT_EQ(w->UpperLimitBox->text(), test::Local(QStringLiteral("2.5000 ")));
    // Lowered so that the check further down sees the effect of switching the limit off, which
    // counts as a changed input although the stored value stays.
    s.InputsChanged = false;
    w->PhysLimitRequired->setChecked(false);
    EXPECT_EQ(w->UpperLimitBox->text(), QString());
    EXPECT_FALSE(w->UpperLimitBox->isEnabled());
    EXPECT_EQ(s.SUPhysLimit, 2.5);
    EXPECT_TRUE(s.PhysLimitEntered);
    EXPECT_FALSE(s.PhysLimitRequired);
    EXPECT_TRUE(s.InputsChanged);
    w->PhysLimitRequired->setChecked(true);
    EXPECT_EQ(w->UpperLimitBox->text(), test::Local(QStringLiteral("2.5000 ")));
    EXPECT_TRUE(w->UpperLimitBox->isEnabled());
    EXPECT_TRUE(s.PhysLimitRequired);
}

TEST_F(MainWindowTest, SingleSidedShowsOneCentredGuardbandRow) {
    // The rows sit in different parents, so their own y values cannot be compared. Mapping the
    // centres to the common guardband panel makes them comparable.
    const auto centreY = [&](QWidget* c) {
        return c->mapTo(w->pnl_Guardbands, c->rect().center()).y();
    };
    for (int side : {0, 1}) {
        (side == 0 ? w->SingleUpperOption : w->SingleLowerOption)->setChecked(true);
        QApplication::processEvents();
        // Hiding a row changes the layout later, not at once. Running the events and activating
        // the layout makes the positions final before they are measured.
        w->pnl_Guardbands->layout()->activate();
        // Row 0 is the upper guardband and row 1 the lower, the same order as in the loop.
        const size_t shown = size_t(side), hidden = size_t(1 - side);
        EXPECT_TRUE(w->pnl_GuardbandMultiplier[shown]->isVisible());
        EXPECT_TRUE(w->Lbl_Guardbands[shown]->isVisible());
        EXPECT_FALSE(w->pnl_GuardbandMultiplier[hidden]->isVisible());
        EXPECT_FALSE(w->Lbl_Guardbands[hidden]->isVisible());
        EXPECT_FALSE(w->chk_SymmetricGBands->isVisible());
        EXPECT_TRUE(w->chk_IncludeGuardbands->isVisible());
        // Three pixels of room for rounding and for controls of different heights. Without the
        // centring, the check box would stand between the two rows' places.
        EXPECT_NEAR(centreY(w->chk_IncludeGuardbands), centreY(w->pnl_GuardbandMultiplier[shown]),
                    3);
    }
    w->TwoSideOption->setChecked(true);
    QApplication::processEvents();
    EXPECT_TRUE(w->pnl_GuardbandMultiplier[0]->isVisible());
    EXPECT_TRUE(w->pnl_GuardbandMultiplier[1]->isVisible());
    EXPECT_TRUE(w->chk_SymmetricGBands->isVisible());
    // Back to two rows, with the upper guardband above the lower.
    EXPECT_LT(centreY(w->pnl_GuardbandMultiplier[0]), centreY(w->pnl_GuardbandMultiplier[1]));
}

// A sidedness option pressed by the mouse or by Space lets the questions be asked again; a key
// that presses no option (a copy, a modifier) leaves them asked.
TEST_F(MainWindowTest, PressingASidednessOptionLetsTheQuestionsBeAskedAgain) {
    // SetUp leaves "Two-Sided" selected, so this order makes each click a real change of the
    // selection.
    for (QRadioButton* option : {w->SingleLowerOption, w->TwoSideOption}) {
        state().WarnedPctInTol100 = true;
        state().WarnedUpperPhysLimit = true;
        // Aimed near the left edge at half height, where the round mark is. An option button
        // reacts to its mark and caption only, so a click in the middle of a wide one could land
        // on empty space.
        QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(8, option->height() / 2));
        EXPECT_TRUE(option->isChecked());
        EXPECT_FALSE(state().WarnedPctInTol100);
        EXPECT_FALSE(state().WarnedUpperPhysLimit);
    }
    state().WarnedPctInTol100 = true;
    state().WarnedUpperPhysLimit = true;
    // Taking the focus this way does not select the option, so the keys below start from an option
    // that is not chosen.
    w->SingleUpperOption->setFocus();
    QTest::keyClick(w->SingleUpperOption, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(w->SingleUpperOption, Qt::Key_Shift);
    EXPECT_TRUE(state().WarnedPctInTol100);
    EXPECT_TRUE(state().WarnedUpperPhysLimit);
    // Space presses the option, so the flag is lowered. With the two keys before it, this shows
    // that it is the press that counts and not any key that reaches the button.
    QTest::keyClick(w->SingleUpperOption, Qt::Key_Space);
    EXPECT_FALSE(state().WarnedPctInTol100);
}

// ------------------------------------------------------------------------------ menus, toolbar

TEST_F(MainWindowTest, MenuTreeAsDesigned) {
    // Compares the built menus with the table they are described in. An entry is either a menu or
    // an action, and menus are tried first; separators are actions too and have no caption to
    // compare.
    for (const MenuEntry& e : MainMenuEntries()) {
        const QString name = QLatin1String(e.name);
        if (auto* menu = w->findChild<QMenu*>(name)) {
            EXPECT_EQ(menu->title(), QString::fromUtf8(e.caption)) << e.name;
            continue;
        }
        auto* action = w->findChild<QAction*>(name);
        ASSERT_NE(action, nullptr) << e.name;
        if (e.isSeparator()) {
            EXPECT_TRUE(action->isSeparator()) << e.name;
        } else {
            EXPECT_EQ(action->text(), QString::fromUtf8(e.caption)) << e.name;
            // An entry without a shortcut compares as an empty key sequence, so a shortcut added
            // by accident is found as well.
            EXPECT_EQ(action->shortcut(), QKeySequence(QString::fromUtf8(e.shortcut))) << e.name;
        }
    }
    EXPECT_FALSE(w->findChild<QAction*>(QStringLiteral("mnu_Link"))->isVisible());
    // Counts the entries of the menu bar, hidden ones included.
    EXPECT_EQ(w->menuBar()->actions().size(), 11);
    auto* select = w->findChild<QMenu*>(QStringLiteral("mnu_Run_Options(4)"));
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(select->actions().size(), 2);
}

TEST_F(MainWindowTest, MissingWindowsLeaveTheirCommandsDisabledWithATooltip) {
    // The recorder now reports this window as missing. The commands do not notice by themselves:
    // UpdateCommandStates has to ask again, both here and after the list is cleared.
    ui.missingWindows = {"UnitsRevision"};
    w->UpdateCommandStates();
    auto* units = w->findChild<QAction*>(QStringLiteral("mnu_Units"));
    EXPECT_FALSE(units->isEnabled());
    EXPECT_FALSE(units->toolTip().isEmpty());
    // The greyed menu entry is not the sole guard: a command started by name is refused as well,
    // returns false and shows nothing.
    EXPECT_FALSE(w->RunCommand(QStringLiteral("mnu_Units")));
    EXPECT_TRUE(ui.windowsShown.empty());
    ui.missingWindows.clear();
    w->UpdateCommandStates();
    EXPECT_TRUE(units->isEnabled());
    units->trigger();
    EXPECT_EQ(ui.windowsShown, std::vector<std::string>{"UnitsRevision"});
}

TEST_F(MainWindowTest, CommandsPrepareTheirWindows) {
    AnalysisState& s = state();
    // The item numbered 2 stores 1: the menu counts from 1 and the state from 0. CallingFormName
    // tells the window that opens who called it.
    w->RunCommand(QStringLiteral("mnu_Reliability_Parameter(2)"));
    EXPECT_EQ(s.CallingFormName, "Veltrax");
    EXPECT_EQ(s.ReliabilityParameter, 1);
    w->RunCommand(QStringLiteral("mnu_BiasRef_Parameter(1)"));
    EXPECT_EQ(s.AnalysisScope, "SU");
    w->RunCommand(QStringLiteral("mnu_BiasRef_Parameter(2)"));
    EXPECT_EQ(s.AnalysisScope, "MTE");
    std::vector<bool> openDuring;
    // Runs while the window is being shown, the one moment at which the two worksheet flags can be
    // seen raised. Reading them after the command would find them lowered again.
    ui.onShowWindow = [&](const std::string&) {
        openDuring.push_back(s.UncertaintyWorksheetOpen && s.UncertaintyScreenOpen);
    };
    w->RunCommand(QStringLiteral("mnu_Uncertainty"));
    // One entry, so one window was shown, and both flags were up at that time.
    EXPECT_EQ(openDuring, std::vector<bool>{true});
    EXPECT_FALSE(s.UncertaintyWorksheetOpen);
    // A part button's command can be run by name like a menu item. It also moves the focus to the
    // first box of the measuring system.
    w->RunCommand(QStringLiteral("cmdMTE"));
    EXPECT_TRUE(w->MTESystemIDBox->hasFocus());
    w->RunCommand(QStringLiteral("mnu_Help_About"));
    EXPECT_EQ(ui.windowsShown,
              (std::vector<std::string>{"ReliabilityModelCoefficients", "BiasCalcOption",
                                        "BiasCalcOption", "MTEError", "OffsetCalc", "AboutBox"}));
}

TEST_F(MainWindowTest, OpeningAMenuEndsThePendingEdit) {
    // Leaves a pending entry that would be refused, so that its check can be recognized by the
    // message.
    w->PctInTolBox->setFocus(Qt::TabFocusReason);
    w->PctInTolBox->selectAll();
    QTest::keyClicks(w->PctInTolBox, QStringLiteral("150"));
    state().InputsChanged = true;
    auto* file = w->findChild<QMenu*>(QStringLiteral("FileAnalysis"));
    // popup() shows the menu and returns, unlike exec(), so the test can go on while it is open.
    // The entry is ended on opening, because a command chosen next would otherwise work on a value
    // not yet stored.
    file->popup(w->mapToGlobal(QPoint(10, 10)));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].title, "Illegal Entry");
    EXPECT_EQ(w->PctInTolBox->text(), test::Local(QStringLiteral("0.0000")));
    // Closed again, since an open pop-up would keep the keyboard and the mouse from whatever
    // follows.
    file->hide();
    QApplication::processEvents();
}

TEST_F(MainWindowTest, EditMenuEnablesPasteAndUndoByState) {
    auto* edit = w->findChild<QMenu*>(QStringLiteral("mnu_Edit"));
    auto* undo = w->findChild<QAction*>(QStringLiteral("mnu_Edit_Undo"));
    w->ParameterIDBox->setFocus(Qt::TabFocusReason);
    // setText fills the box and clears its undo history, so there is a text but nothing to undo.
    w->ParameterIDBox->setText(QStringLiteral("DC Voltage"));
    // Emitting the signal runs the menu's opening handler without showing it; the handler looks at
    // the focused box and enables the items to suit.
    emit edit->aboutToShow();
    EXPECT_FALSE(undo->isEnabled()) << "nothing typed, nothing to undo";
    QTest::keyClicks(w->ParameterIDBox, QStringLiteral(" 10 V"));
    emit edit->aboutToShow();
    EXPECT_TRUE(undo->isEnabled());
    undo->trigger();
    EXPECT_EQ(w->ParameterIDBox->text(), QStringLiteral("DC Voltage"));
    // Undo works once: after it the history is empty, so a second Undo cannot take away the text
    // that was there before the typing.
    EXPECT_FALSE(w->ParameterIDBox->isUndoAvailable()) << "the undo buffer is emptied";
}

// "Measurement &Units" shares its key with "&Undo": with nothing to undo U runs the units
// editor; with something to undo U highlights each in turn and runs neither.
TEST_F(MainWindowTest, EditMenuAccessKeyUReachesTheUnitsEditor) {
    auto* edit = w->findChild<QMenu*>(QStringLiteral("mnu_Edit"));
    auto* undo = w->findChild<QAction*>(QStringLiteral("mnu_Edit_Undo"));
    auto* units = w->findChild<QAction*>(QStringLiteral("mnu_Units"));
    w->ParameterIDBox->setFocus(Qt::TabFocusReason);
    edit->popup(w->mapToGlobal(QPoint(10, 10)));
    // The first half depends on this: with Undo disabled, U has a single item to go to, and it
    // runs at once and closes the menu.
    ASSERT_FALSE(undo->isEnabled());
    QTest::keyClick(edit, Qt::Key_U);
    QApplication::processEvents();
    EXPECT_EQ(ui.windowsShown, std::vector<std::string>{"UnitsRevision"});
    EXPECT_FALSE(edit->isVisible());

    ui.windowsShown.clear();
    // The typing gives Undo something to do. It stays disabled until the menu is opened again,
    // since that is when its state is worked out.
    QTest::keyClicks(w->ParameterIDBox, QStringLiteral("DC"));
    edit->popup(w->mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(undo->isEnabled());
    QTest::keyClick(edit, Qt::Key_U);
    EXPECT_EQ(edit->activeAction(), undo);
    QTest::keyClick(edit, Qt::Key_U);
    EXPECT_EQ(edit->activeAction(), units);
    // Two presses have highlighted two items and run neither; an item sharing its key needs Enter
    // or a click.
    EXPECT_TRUE(ui.windowsShown.empty());
    edit->hide();
    QApplication::processEvents();
}

// "&New Analysis" and "&Notes" share N in the File menu. Opened from the keyboard the menu
// highlights its first item, New; the first N must land there rather than skip to Notes, each
// further N goes on in turn, and Enter runs the item highlighted.
TEST_F(MainWindowTest, FileMenuAccessKeyNGoesThroughNewAndNotesInTurn) {
    auto* file = w->findChild<QMenu*>(QStringLiteral("FileAnalysis"));
    auto* newAnalysis = w->findChild<QAction*>(QStringLiteral("NewAnalysisFile"));
    auto* notes = w->findChild<QAction*>(QStringLiteral("mnu_Notes"));
    ASSERT_TRUE(file && newAnalysis && notes);
    QStringList started;
    // Collects the names of commands as they start. The connection is cut at the end of the test
    // because the function holds a reference to the local list, while the window can live longer.
    const QMetaObject::Connection watch = QObject::connect(
        w, &Veltrax::commandStarted, w, [&started](const QString& name) { started << name; });
    // The two ways of opening differ in the item highlighted at the start: the first one, or none.
    // The cast gives both list elements the same type, which a bare nullptr would not.
    for (QAction* opened : {newAnalysis, static_cast<QAction*>(nullptr)}) {
        SCOPED_TRACE(opened ? "opened from the keyboard" : "opened by the mouse");
        file->popup(w->mapToGlobal(QPoint(10, 10)));
        file->setActiveAction(opened);
        QTest::keyClick(file, Qt::Key_N);
        // Both openings must land on New at the first press. Going on from the highlighted item
        // would be right for the later presses, but would reach Notes on the first one when the
        // keyboard opened the menu.
        EXPECT_EQ(file->activeAction(), newAnalysis);
        QTest::keyClick(file, Qt::Key_N);
        EXPECT_EQ(file->activeAction(), notes);
        QTest::keyClick(file, Qt::Key_N);
        EXPECT_EQ(file->activeAction(), newAnalysis) << "round again";
        EXPECT_TRUE(started.isEmpty()) << "a shared key runs nothing by itself";
        file->hide();
        QApplication::processEvents();
    }
    // Opened afresh, with no item set by hand, to show that the highlight the key left is the one
    // Enter runs.
    file->popup(w->mapToGlobal(QPoint(10, 10)));
    QTest::keyClick(file, Qt::Key_N);
    QTest::keyClick(file, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(started, QStringList{QStringLiteral("NewAnalysisFile")});
    QObject::disconnect(watch);
}

TEST_F(MainWindowTest, ToolbarHoldsFortyFourEntriesInOrder) {
    // The actions in order, separators among them: 28 buttons and 16 separators make the 44.
    const QList<QAction*> entries = w->tb_Main->actions();
    ASSERT_EQ(entries.size(), 44);
    int buttons = 0;
    QStringList keys;
    for (QAction* a : entries) {
        if (!a->isSeparator()) {
            ++buttons;
            // The key travels in the action's data; it links a button to its picture, its tooltip
            // and its command.
            keys << a->data().toString();
        }
    }
    EXPECT_EQ(buttons, 28);
    EXPECT_TRUE(entries.front()->isSeparator());
    EXPECT_TRUE(entries.back()->isSeparator());
    EXPECT_EQ(keys, (QStringList{"exit",        "new",          "open",   "save",     "saveAs",
                                 "reportOpts",  "printPreview", "print",  "undo",     "cut",
                                 "copy",        "paste",        "delete", "units",    "run",
                                 "import",      "notes",        "plotSU", "plotMTE",  "plotError",
                                 "reliability", "biasRef",      "faRisk", "eqAccRat", "trueVsObs",
                                 "guardbands",  "uncertainty",  "help"}));
    // Each button shows the picture of its key and carries its tooltip, also as description.
    for (QAction* a : entries) {
        if (a->isSeparator()) {
            continue;
        }
        const std::string key = a->data().toString().toStdString();
        EXPECT_FALSE(a->icon().isNull()) << key;
        // The description is the bare tooltip. The tooltip itself needs only to begin with it,
        // since a button whose command is unavailable adds a note.
        EXPECT_EQ(a->statusTip().toStdString(), ToolbarTooltip(ToolbarKind::Main, key)) << key;
        EXPECT_TRUE(a->toolTip().startsWith(a->statusTip())) << key;
    }
    // Position 0 is a separator, so the first button is at 1. Position 42 is the help button, the
    // last before the closing separator at 43.
    EXPECT_EQ(entries[1]->statusTip(), QStringLiteral("Exit Veltrax"));
    EXPECT_EQ(entries[22]->toolTip(), QStringLiteral("Update Units"));
    EXPECT_EQ(entries[42]->toolTip(), QStringLiteral("Help"));
}

TEST_F(MainWindowTest, EachToolbarKeyReachesItsHandler) {
    // Commands that would start programs or ask questions are left out of the run below; the
    // dispatch of their keys is checked all the same.
    const QStringList notRun = {"ExitAnalysis", "mnu_File_ImportUncerData"};
    // Records commandStarted, which names the command that ran, so the dispatch can be checked
    // without looking at what the command does.
    QSignalSpy started(w, &Veltrax::commandStarted);
    ASSERT_EQ(MainToolbarCommands().size(), 28u);
    for (const ToolbarCommand& e : MainToolbarCommands()) {
        const QString key = QLatin1String(e.key);
        QAction* button = nullptr;
        // Searched afresh for each key, by the data and not by position, so a regrouped toolbar
        // does not disturb this test.
        for (QAction* a : w->tb_Main->actions()) {
            if (a->data().toString() == key) {
                button = a;
            }
        }
        ASSERT_NE(button, nullptr) << e.key;
        started.clear();
        // A button of this kind opens a menu, and the choice made there starts the command. So the
        // menu must be visible and the spy empty; it is closed before the next button is tried.
        if (e.action == ToolbarAction::Popup) {
            EXPECT_TRUE(button->isEnabled()) << e.key;
            button->trigger();
            auto* menu = w->findChild<QMenu*>(QLatin1String(e.target));
            ASSERT_NE(menu, nullptr) << e.key;
            EXPECT_TRUE(menu->isVisible()) << e.key << " drops down its menu";
            EXPECT_TRUE(started.isEmpty()) << e.key << " runs no command directly";
            menu->hide();
            continue;
        }
        const QString target = QLatin1String(e.target);
        // What is available depends on the windows present. A missing one must leave the button
        // and the menu item disabled alike, with the reason in the tooltip.
        if (!w->CommandAvailable(target)) {
            EXPECT_FALSE(button->isEnabled()) << e.key;
            EXPECT_TRUE(button->toolTip().contains(QStringLiteral("Not available"))) << e.key;
            EXPECT_FALSE(w->findChild<QAction*>(target)->isEnabled()) << e.key;
            continue;
        }
        EXPECT_TRUE(button->isEnabled()) << e.key;
        EXPECT_EQ(button->toolTip(), button->statusTip()) << e.key;
        // Placed after the checks on the button's state and tooltip, so the two commands left out
        // are tested up to the point of running.
        if (notRun.contains(target)) {
            continue;
        }
        button->trigger();
        // Exactly one command per press, and the very one the table names.
        ASSERT_EQ(started.size(), 1) << e.key;
        EXPECT_EQ(started[0][0].toString(), target) << e.key;
    }
    // The run button opens the external applications window, never the spreadsheet.
    ui.windowsShown.clear();
    // Both lists are emptied, because the loop has already pressed this button along with the
    // others.
    ui.programsStarted.clear();
    w->ToolbarButtonClick(QStringLiteral("run"));
    EXPECT_EQ(ui.windowsShown, std::vector<std::string>{"form_RunExternal"});
    EXPECT_TRUE(ui.programsStarted.empty());
    // Unknown keys (and keys in another case) do nothing.
    started.clear();
    // Keys are compared with their case: "units" exists, "Units" does not. An empty key is tried
    // as well.
    w->ToolbarButtonClick(QStringLiteral("Units"));
    w->ToolbarButtonClick(QStringLiteral("screen"));
    w->ToolbarButtonClick(QString());
    EXPECT_TRUE(started.isEmpty());
}

TEST_F(MainWindowTest, ReliabilityPopupOffersBothParameters) {
    // Pressed through its key, as the toolbar does it. The menu drops down without blocking, so
    // its items can be read while it is open.
    w->ToolbarButtonClick(QStringLiteral("reliability"));
    auto* menu = w->findChild<QMenu*>(QStringLiteral("mnu_Reliability"));
    ASSERT_TRUE(menu->isVisible());
    QStringList captions;
    for (QAction* a : menu->actions()) {
        captions << a->text();
    }
    EXPECT_EQ(captions, (QStringList{"&Subject Parameter", "&Measuring Parameter"}));
    menu->hide();
}

TEST_F(MainWindowTest, ToolbarCommandsRunOnlyTheItemsHandler) {
    // The toolbar runs the item's handler, not the opening handler of its menu.
    state().InputsChanged = true;
    w->ToolbarButtonClick(QStringLiteral("units"));
    EXPECT_TRUE(state().InputsChanged);
    auto* edit = w->findChild<QMenu*>(QStringLiteral("PlotControl"));
    // The contrast: opening a menu does lower the flag, here on the plot menu. Had the toolbar
    // gone through the menu's opening handler, the flag would already have been down above.
    emit edit->aboutToShow();
    EXPECT_FALSE(state().InputsChanged);
}

} // namespace
} // namespace vx

namespace vx {
namespace {

TEST_F(MainWindowTest, PlotCommandsCheckTheirParameterFirst) {
    // Walks one command through its refusals and then to success: the other plot is current, the
    // parameter is undefined, the parameter is complete. The order matters, as the flags of one
    // step are checked again in the next.
    AnalysisState& s = state();
    // The MTE plot is the current plot: the SU plot only says so.
    s.PlotShowsMTE = true;
    w->RunCommand(QStringLiteral("SUPlotScreenControl"));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text,
              "Please activate the subject parameter plot from the measuring parameter plot.");
    EXPECT_EQ(ui.messages[0].style, msg::OkOnly);
    EXPECT_EQ(ui.messages[0].title, "");
    // This refusal counts as a failed operation, while the undefined parameter below leaves the
    // flag down, although it too opens no window.
    EXPECT_TRUE(s.OperationFailed);
    EXPECT_TRUE(ui.windowsShown.empty());

    // Nothing entered: the validation stays silent and the command explains.
    s.PlotShowsMTE = false;
    ui.messages.clear();
    // Exactly one message is expected: the validation would have one of its own, which is held
    // back in favour of the fuller explanation. SilentValidation must be down again afterwards.
    w->RunCommand(QStringLiteral("SUPlotScreenControl"));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].title, "Subject Parameter Not Defined");
    EXPECT_EQ(ui.messages[0].text, "The subject parameter is not properly defined.\r\n\r\nTo "
                                   "define the parameter, enter tolerance limits \r\nand a "
                                   "non-zero % in-tolerance.");
    EXPECT_EQ(ui.messages[0].style, msg::Information);
    EXPECT_FALSE(s.OperationFailed);
    EXPECT_FALSE(s.SilentValidation);
    ui.messages.clear();
    w->RunCommand(QStringLiteral("MTEPlotScreenControl"));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].title, "Measuring Parameter Not Defined");

    // A defined SU: the plot opens with the navigation flags set.
    s.SUMode = 10;
    // A complete and consistent parameter: the limits 11 and 9 lie 1 away from the nominal 10,
    // which matches the two offsets, and the % in-tolerance is not zero.
    s.SUUpperLimit = 11;
    s.SULowerLimit = 9;
    s.SUUpperOffset = 1;
    s.SULowerOffset = 1;
    s.SUPctInTol = 95;
    s.PlotShowsSU = false;
    ui.messages.clear();
    w->RunCommand(QStringLiteral("SUPlotScreenControl"));
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(ui.windowsShown, std::vector<std::string>{"SUPlot"});
    // The flags tell the plot windows which of them is current. Those of the measuring plot and
    // the request to recompute have to be down, or the next plot command would be refused as in
    // the first step.
    EXPECT_TRUE(s.PlotShowsSU && s.SUPlotOpen);
    EXPECT_FALSE(s.PlotShowsMTE || s.MTEPlotOpen || s.SUPlotRecompute);
    EXPECT_EQ(s.SUDistribution, "Normal");

    // The process error plot needs a process uncertainty.
    s.ProcessUncertainty = 0;
    ui.windowsShown.clear();
    // Has its own condition: the complete subject parameter does not help it while the process
    // uncertainty is 0.
    w->RunCommand(QStringLiteral("mnu_Plots_ProcessError"));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "No data to plot.");
    EXPECT_EQ(ui.messages[0].title, "No Data Available");
    EXPECT_TRUE(ui.windowsShown.empty());
}

// Cutting, pasting or deleting in a guardband box marks its pending edit, as typing does; the
// same commands in another box, and a copy, mark no guardband edit (a guardband box left without
// an edit stores nothing).
TEST_F(MainWindowTest, EditCommandsMarkAPendingEditOnlyOfTheGuardbandBoxTheyChange) {
    QLineEdit* guardband = w->txt_GuardbandMultiplier[0];
    // The parameter box is the control: the same commands run in it must leave the guardband mark
    // alone.
    for (QLineEdit* box : {w->ParameterIDBox, guardband}) {
        for (const char* command :
             {"mnu_Edit_Copy", "mnu_Edit_Cut", "mnu_Edit_Paste", "mnu_Edit_Delete"}) {
            box->setFocus(Qt::TabFocusReason);
            ASSERT_EQ(QApplication::focusWidget(), box);
            // Filled and selected anew for each command, since Cut and Delete empty the box. The
            // mark is lowered after that, so the preparation cannot be taken for an edit.
            box->setText(QStringLiteral("0.5"));
            box->selectAll();
            QApplication::clipboard()->setText(QStringLiteral("0.75"));
            w->GuardbandTextEdited = false;
            w->RunCommand(QLatin1String(command));
            const bool edits = std::string(command) != "mnu_Edit_Copy";
            // True in three of the eight rounds: Cut, Paste and Delete in the guardband box.
            EXPECT_EQ(w->GuardbandTextEdited, box == guardband && edits)
                << box->objectName().toStdString() << " " << command;
        }
    }
    // Delete comes last and must not touch the clipboard. Had it worked like Cut, the clipboard
    // would now hold the 0.5 of the box.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("0.75"));
}

} // namespace
} // namespace vx

namespace vx {
namespace {

TEST_F(MainWindowTest, BaselineButtonShowsTheBaselineWindowWithoutWaiting) {
    // Both flags are raised first, so that the command can be seen to lower them.
    state().InputsChanged = true;
    state().BaselineOptionChanged = true;
    QTest::mouseClick(w->cmd_Baseline, Qt::LeftButton);
    EXPECT_TRUE(BaselineAnalysisLoaded());
    EXPECT_TRUE(BaselineAnalysisInstance()->isVisible());
    // Not modal, so the user can go on in the main window; the command returns with the baseline
    // window still open.
    EXPECT_FALSE(BaselineAnalysisInstance()->isModal());
    EXPECT_FALSE(state().InputsChanged);
    EXPECT_FALSE(state().BaselineOptionChanged);
    // Taken down by hand: the window outlives the command, and the next test starts by requiring
    // that none is loaded.
    UnloadBaselineAnalysis();
}

// COMPUTE BASELINE shares its access key with the Baseline menu command, which runs the same
// command: Alt+B opens the baseline window at once rather than moving the focus to the button.
TEST_F(MainWindowTest, AltBOpensTheBaselineWindow) {
    ASSERT_FALSE(BaselineAnalysisLoaded());
    // Sent to the window itself, as the key is a shortcut and belongs to no box. Two enabled
    // claims on the same key would be ambiguous to Qt and start neither, which is why the outcome
    // is checked and not just the focus.
    QTest::keyClick(w, Qt::Key_B, Qt::AltModifier);
    EXPECT_TRUE(BaselineAnalysisLoaded());
    EXPECT_NE(QApplication::focusWidget(), w->cmd_Baseline);
    UnloadBaselineAnalysis();
}

// Focus that moves between the boxes while QWidget takes the main window's children down (a
// deleted box hands the focus on) must reach no entry handler: the window's own part is gone
// by then. The move is made here as the first child goes, with 5 typed into the nominal box;
// the next use of the main window builds a fresh one.
TEST(MainWindowTeardown, FocusMovesWhileTheWindowIsTakenDownRunNoEntryHandler) {
    // Stands outside the fixture because it deletes the main window itself, and so does the
    // showing and activating on its own.
    test::RecordingUi ui;
    // A guarded pointer: it turns null when the window is deleted instead of pointing at freed
    // memory.
    QPointer<Veltrax> w = VeltraxInstance();
    if (!w->isVisible()) {
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    }
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    state() = AnalysisState{};
    w->ModeBox->setFocus(Qt::TabFocusReason);
    w->ModeBox->selectAll();
    // The 5 is typed but not entered. If the leave handler ran during the teardown, it would store
    // 5, which the check on SUMode at the end would find.
    QTest::keyClicks(w->ModeBox, QStringLiteral("5"));
    // Guarded as well, since the box may or may not still exist when the first child goes; the
    // function below asks before it sends the event.
    QPointer<QLineEdit> box = w->ModeBox;
    bool moved = false;
    // The children are deleted in the base class destructor, after the window's own destructor has
    // finished. The signal of the first child therefore comes at just the moment in question: the
    // boxes can still be there, the window's own members are not.
    QObject::connect(w->children().first(), &QObject::destroyed, [&] {
        if (box) {
            QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
            QCoreApplication::sendEvent(box, &out);
            moved = true;
        }
    });
    delete w.data();
    // Without this the test could pass with nothing tried: had the box gone before the first
    // child's signal, no event would have been sent.
    ASSERT_TRUE(moved);
    EXPECT_EQ(state().SUMode, 0) << "the nominal value's leave handler ran";
    // Leaves a new analysis behind, as no keeper restores the state in this test.
    state() = AnalysisState{};
}

} // namespace
} // namespace vx
