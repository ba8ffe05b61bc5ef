// The worksheet's entry boxes as a user types in them, the worksheet opened from the main
// window on a 10 V analysis: the SU rows by sidedness and symmetry, Enter and keys alone, the
// mode, the % in-tolerance range check, the MTE standard uncertainty, and Cancel's restore.
#include "OffsetWindowTest.h"

#include "engine/ValidateAndPrepare.h"

#include "ModalMessageUi.h"

#include "frame/plain/NumberText.h"
#include "frame/ui/NumberControls.h"
#include "frame/ui/ToolbarImages.h"
#include "offsets/plain/WorksheetSnapshot.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QRadioButton>
#include <QToolBar>

#include <functional>

#include <string>
#include <vector>

namespace vx {
namespace {

using test::OffsetWindowTest;

// A text that is not a number as typed is refused by every value box the worksheet reads, in
// both MTE modes: one message, the box's text from when it took the focus, nothing stored (the %
// boxes, which store while they are typed, store their text back).
TEST_F(OffsetWindowTest, ValueBoxesRefuseTextsThatAreNoNumbers) {
    open();
    for (const int mode : {0, 1}) {
        o->opt_MTETolerance[size_t(mode)]->setChecked(true);
        const std::vector<QLineEdit*> boxes =
            mode == 0 ? std::vector<QLineEdit*>{o->txt_Mode,        o->SUUpperFixedBox,
                                                o->SULowerFixedBox, o->SUUpperPctBox,
                                                o->SULowerPctBox,   o->txt_PctInTol[0],
                                                o->txt_PctInTol[1], o->MTEFixedBox,
                                                o->MTEPctBox}
                      : std::vector<QLineEdit*>{o->MTEOffsetBox, o->MTEPctBox,
                                                o->txt_MTEBiasUncertainty, o->txt_PctInTol[1]};
        for (const char* typed : {"abc", "1.2.3"}) {
            for (QLineEdit* box : boxes) {
                SCOPED_TRACE(box->objectName().toStdString() + " " + typed);
                ASSERT_TRUE(box->isEnabled() && !box->isReadOnly());
                const offsets::WorksheetSnapshot before = offsets::SnapshotState(state());
                const QString shown = box->text();
                ui.messages.clear();
                type(box, typed, true); // "1.2.3" is no number in any desktop's separators
                ASSERT_EQ(ui.messages.size(), 1u);
                EXPECT_EQ(ui.messages[0].text, std::string(typed) + " is not a valid number.");
                EXPECT_EQ(ui.messages[0].title, "Illegal Entry");
                EXPECT_EQ(box->text(), shown);
                EXPECT_TRUE(offsets::SnapshotState(state()) == before);
            }
        }
    }
}

double shown(const QLineEdit* box) {
    return ParseNumber(box->text().toStdString());
}

TEST_F(OffsetWindowTest, OpensFromTheMainWindowsCommands) {
    ui.qt().registerWindow(
        "OffsetCalc", [] { OffsetCalcInstance()->show(); }, [] { UnloadOffsetCalc(); });
    activateMain();
    for (const char* command : {"cmdSU", "cmdMTE", "mnu_ToleranceLimits"}) {
        EXPECT_TRUE(w->CommandAvailable(QLatin1String(command))) << command;
    }
    ASSERT_TRUE(w->RunCommand(QStringLiteral("cmdSU")));
    EXPECT_TRUE(OffsetCalcLoaded());
}

TEST_F(OffsetWindowTest, TwoSidedSymmetricRows) {
    AnalysisState& s = state();
    openFromMain();
    o->chk_Symmetric->setChecked(true);

    // The fixed part reaches the lower row when the upper box is left.
    const QString lowerFixed = o->SULowerFixedBox->text();
    typeIn(o->SUUpperFixedBox, "0.5");
    EXPECT_EQ(o->SULowerFixedBox->text(), lowerFixed);
    leave();
    EXPECT_EQ(o->SULowerFixedBox->text(), test::Local(QStringLiteral("0.5")));

    // Each % keystroke at once.
    typeIn(o->SUUpperPctBox, "1");
    EXPECT_EQ(o->SULowerPctBox->text(), QStringLiteral("1"));
    EXPECT_EQ(s.SULowerPctOfReading, 1);
    QTest::keyClicks(o->SUUpperPctBox, QStringLiteral("0"));
    EXPECT_EQ(o->SULowerPctBox->text(), QStringLiteral("10"));
    QTest::keyClick(o->SUUpperPctBox, Qt::Key_Backspace);
    leave();

    // 0.5 + 1 % of 10.
    EXPECT_DOUBLE_EQ(shown(o->SUUpperOffsetBox), 0.6);
    EXPECT_TRUE(o->SUUpperOffsetBox->text().endsWith(QStringLiteral(" V")));
    EXPECT_DOUBLE_EQ(s.SUUpperLimit, 10.6);
    EXPECT_DOUBLE_EQ(shown(o->SULowerOffsetBox), -0.6);
    EXPECT_DOUBLE_EQ(s.SULowerLimit, 9.4);
    EXPECT_EQ(s.SUUpperFixedOffset, 0.5);
    EXPECT_EQ(s.SULowerFixedOffset, 0.5);
}

TEST_F(OffsetWindowTest, SingleSidedLowerEditsTheLowerValues) {
    AnalysisState& s = state();
    s.SULowerFixedOffset = 2;
    s.SULowerFixedFormat = "0";
    openFromMain();
    o->opt_Tolerance[2]->setChecked(true);
    EXPECT_TRUE(s.ToleranceSingleLower);
    EXPECT_EQ(o->Lbl_SUUpper->text(), QStringLiteral("Lower Tolerance"));
    EXPECT_EQ(o->Lbl_SULower->text(), QStringLiteral("Physical Limit"));
    EXPECT_EQ(o->SUUpperFixedBox->text(), QStringLiteral("2"));
    EXPECT_DOUBLE_EQ(shown(o->SUUpperOffsetBox), -2);

    type(o->SUUpperFixedBox, "3");
    type(o->SUUpperPctBox, "1");
    EXPECT_EQ(s.SULowerFixedOffset, 3);
    EXPECT_EQ(s.SULowerPctOfReading, 1);
    EXPECT_EQ(s.SUUpperFixedOffset, 1);
    EXPECT_EQ(s.SUUpperPctOfReading, 0);
    EXPECT_DOUBLE_EQ(shown(o->SUUpperOffsetBox), -3.1); // 3 + 1 % of 10, below the mode
    EXPECT_DOUBLE_EQ(s.SULowerLimit, 6.9);

    // Back to two-sided: the lower row again, both offsets recomputed.
    o->opt_Tolerance[0]->setChecked(true);
    EXPECT_FALSE(o->pnl_SULowerOffset->isHidden());
    EXPECT_FALSE(o->pnl_SULowerPct->isHidden());
    EXPECT_FALSE(o->pnl_Plus[1]->isHidden());
    EXPECT_TRUE(o->chk_PhysicalLimit->isHidden());
    EXPECT_TRUE(o->pnl_PhysLimitUnits->isHidden());
    EXPECT_EQ(o->Lbl_SUUpper->text(), QStringLiteral("Upper Tolerance"));
    EXPECT_EQ(o->SULowerFixedBox->text(), QStringLiteral("3"));
    EXPECT_DOUBLE_EQ(shown(o->SUUpperOffsetBox), 1);
    EXPECT_DOUBLE_EQ(shown(o->SULowerOffsetBox), -3.1);
    EXPECT_DOUBLE_EQ(s.SUUpperLimit, 11);
    EXPECT_DOUBLE_EQ(s.SULowerLimit, 6.9);
}

TEST_F(OffsetWindowTest, EnterAndKeysAlone) {
    AnalysisState& s = state();
    openFromMain();
    typeIn(o->SUUpperFixedBox, "2");
    QTest::keyClick(o->SUUpperFixedBox, Qt::Key_Return);
    EXPECT_TRUE(o->SUUpperFixedBox->hasFocus());
    EXPECT_EQ(s.SUUpperFixedOffset, 2);
    EXPECT_DOUBLE_EQ(s.SUUpperLimit, 12);
    s.SUUpperFixedOffset = 99; // a second Enter stores nothing
    QTest::keyClick(o->SUUpperFixedBox, Qt::Key_Return);
    EXPECT_EQ(s.SUUpperFixedOffset, 99);
    leave();
    EXPECT_EQ(s.SUUpperFixedOffset, 99);

    // An arrow key alone is no edit: the analysis is not marked changed, nothing is stored, the
    // % box keeps its text as typed.
    s.DataChanged = false;
    s.SUUpperFixedOffset = 7;
    o->SUUpperFixedBox->setFocus(Qt::TabFocusReason);
    QTest::keyClick(o->SUUpperFixedBox, Qt::Key_Left);
    leave();
    EXPECT_FALSE(s.DataChanged);
    EXPECT_EQ(s.SUUpperFixedOffset, 7);
    const QString pct = o->SUUpperPctBox->text();
    o->SUUpperPctBox->setFocus(Qt::TabFocusReason);
    QTest::keyClick(o->SUUpperPctBox, Qt::Key_Left);
    leave();
    EXPECT_FALSE(s.DataChanged);
    EXPECT_EQ(o->SUUpperPctBox->text(), pct);

    // The offset boxes take no typing.
    const QString offset = o->SUUpperOffsetBox->text();
    o->SUUpperOffsetBox->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(o->SUUpperOffsetBox, QStringLiteral("5"));
    leave();
    EXPECT_EQ(o->SUUpperOffsetBox->text(), offset);
}

// The MTE "\u00B1 Tolerance Limit" box only shows the total of tolerance mode (it is read-only):
// a 0.3 V total at 95 % has the bias uncertainty 0.3 / 1.959964 = 0.1531 V (1.959964 the
// two-sided 95 % normal factor). Ctrl+C, a letter or an arrow in the box and Tab, or the box
// entered and left after the mode box was typed in (whose edit mark stays for its next leave),
// leave that uncertainty as it was; the uncertainty mode then shows it as the Standard
// Uncertainty, and OK hands it to the main window, which shows the 0.1531 and keeps 0.3 / k, not
// the rounded text.
TEST_F(OffsetWindowTest, TheToleranceLimitBoxDerivesNothingFromItsText) {
    const double u = 0.3 / 1.959964;
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } ways[] = {{"Ctrl+C", Qt::Key_C, Qt::ControlModifier},
                {"a letter", Qt::Key_A, {}},
                {"an arrow", Qt::Key_Left, {}},
                {"after the mode box", Qt::Key_unknown, {}}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        SetUp();
        AnalysisState& s = state();
        s.MTEFixedErrorLimit = 0.3;
        s.MTETotalErrorLimit = 0.3;
        s.MTEFixedFormat = "0.0";
        s.MTETotalFormat = "0.0";
        openFromMain();
        test::BackTo(o);
        ASSERT_EQ(o->MTEOffsetBox->text(), test::Local(QStringLiteral("0.3 V")));
        ASSERT_EQ(o->txt_MTEBiasUncertainty->text(), test::Local(QStringLiteral("0.1531 V")));
        ASSERT_NEAR(s.MTEStandardUncertainty, u, 1e-6);
        if (way.key == Qt::Key_unknown) {
            type(o->txt_Mode, "10.0");
            ASSERT_EQ(s.SUMode, 10);
        }
        QTest::mouseClick(o->MTEOffsetBox, Qt::LeftButton);
        if (way.key != Qt::Key_unknown) {
            QTest::keyClick(o->MTEOffsetBox, way.key, way.modifiers);
        }
        QTest::keyClick(o->MTEOffsetBox, Qt::Key_Tab);
        test::BackTo(o);
        EXPECT_EQ(o->MTEOffsetBox->text(), test::Local(QStringLiteral("0.3 V")));
        EXPECT_EQ(o->txt_MTEBiasUncertainty->text(), test::Local(QStringLiteral("0.1531 V")));
        EXPECT_NEAR(s.MTEStandardUncertainty, u, 1e-6);
        EXPECT_FALSE(s.MTEStandardUncertaintyEntered);

        o->opt_MTETolerance[1]->click();
        EXPECT_EQ(o->txt_MTEBiasUncertainty->text(), test::Local(QStringLiteral("0.1531 V")));
        o->mnu_OK_Click();
        ASSERT_FALSE(OffsetCalcLoaded());
        EXPECT_NEAR(s.MTEStandardUncertainty, u, 1e-6);
        EXPECT_EQ(w->MTEFixedOffsetBox->text(), test::Local(QStringLiteral("0.1531")));
        ui.messages.clear();
    }
}

// OK ends the edit of the box being typed in and reads the worksheet with no pass of the event
// loop between: a key queued meanwhile (posted to that box) cannot edit the box behind the value
// its leave stored (degrees of freedom 12 and a queued "5" stored 125).
TEST_F(OffsetWindowTest, AKeyQueuedBehindOkWaitsForIt) {
    AnalysisState& s = state();
    struct Case {
        const char* box;
        int specMode;
        const char* typed;
        std::function<void()> check; // what OK stored
    };
    const Case cases[] = {
        {"MTEFixedBox", 1, "12", [&s] { EXPECT_EQ(s.MTEDegreesOfFreedom, 12); }},
        {"MTEFixedBox", 0, "0.3", [&s] { EXPECT_EQ(s.MTEFixedErrorLimit, 0.3); }},
        {"MTEPctBox", 0, "0.1", [&s] { EXPECT_EQ(s.MTEPctOfReading, 0.1); }},
        {"SUUpperFixedBox", 0, "2",
         [&s] {
             EXPECT_EQ(s.SUUpperOffset, 2);
             EXPECT_EQ(s.SUUpperFixedText, "2");
         }},
        {"txt_Mode", 0, "20", [&s] { EXPECT_EQ(s.SUMode, 20); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        SetUp();
        state().MTESpecMode = c.specMode;
        openFromMain();
        const QPointer<QLineEdit> box = o->findChild<QLineEdit*>(QLatin1String(c.box));
        ASSERT_NE(box, nullptr);
        typeIn(box, c.typed);
        QCoreApplication::postEvent(
            box, new QKeyEvent(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, QStringLiteral("5")));
        o->findChild<QAction*>(QStringLiteral("mnu_OK"))->trigger();
        if (box) {
            QCoreApplication::removePostedEvents(box, QEvent::KeyPress);
        }
        ASSERT_FALSE(OffsetCalcLoaded());
        c.check();
        TearDown();
    }
}

TEST_F(OffsetWindowTest, ZeroModeWithPpmUnitsIsRefused) {
    AnalysisState& s = state();
    s.SUOffsetUnits = "ppm";
    openFromMain();
    s.OperationFailed = false;
    type(o->txt_Mode, "0");
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].title, "Illegal Mode Value");
    EXPECT_EQ(ui.messages[0].style, msg::Critical);
    EXPECT_EQ(ui.messages[0].text,
              "The mode value cannot be zero when units are expressed in ppm.\r\n\r\n"
              "You may need to change the units on the Veltrax screen or on the Tolerance "
              "Offset Worksheet.");
    EXPECT_EQ(o->txt_Mode->text(), QStringLiteral("10"));
    EXPECT_EQ(s.SUMode, 10);
    EXPECT_TRUE(s.OperationFailed);

    // Another mode is taken and every offset follows.
    type(o->txt_Mode, "20.0");
    EXPECT_EQ(s.SUMode, 20);
    EXPECT_EQ(s.SUModeFormat, "#,##0.0");
    EXPECT_EQ(o->txt_Mode->text(), test::Local(QStringLiteral("20.0")));
    EXPECT_EQ(s.ModeMagnitude, 1);
    EXPECT_TRUE(s.ModeChanged);
    // The fixed part in ppm of 20: f = 1,000,000 / 20.
    EXPECT_DOUBLE_EQ(s.SUUpperLimit, 20 + shown(o->SUUpperFixedBox) / 50000);
}

TEST_F(OffsetWindowTest, PctInToleranceRangeWhileTyping) {
    AnalysisState& s = state();
    openFromMain();
    QLineEdit* su = o->txt_PctInTol[0];
    typeIn(su, "15");
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(s.SUPctInTol, 15);
    QTest::keyClicks(su, QStringLiteral("0")); // 150
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].title, "Illegal Entry");
    EXPECT_EQ(ui.messages[0].style, msg::Information);
    EXPECT_EQ(ui.messages[0].text,
              "Must be greater than or equal to 0 and less than or equal to 100%.");
    EXPECT_EQ(su->text(), QStringLiteral("95"));
    EXPECT_EQ(s.SUPctInTol, 95);
    leave();

    struct Case {
        int index;
        const char* typed;
        double stored; // -1: refused, the focus-time 95 kept
    };
    const Case cases[] = {
        {0, "100", 100}, {1, "100", -1}, {1, "99.9", 99.9}, {0, "", 0}, {1, "", 0}};
    for (const Case& c : cases) {
        ui.messages.clear();
        QLineEdit* box = o->txt_PctInTol[size_t(c.index)];
        box->setFocus(Qt::TabFocusReason);
        box->selectAll();
        if (*c.typed) {
            QTest::keyClicks(box, test::Local(QLatin1String(c.typed)));
        } else {
            QTest::keyClick(box, Qt::Key_Backspace);
        }
        leave();
        const double stored = c.index == 0 ? s.SUPctInTol : s.MTEPctInTol;
        EXPECT_EQ(stored, c.stored < 0 ? 95 : c.stored) << c.index << " " << c.typed;
        EXPECT_EQ(ui.messages.size(), c.stored < 0 ? 1u : 0u) << c.index << " " << c.typed;
        type(box, "95");
    }
}

TEST_F(OffsetWindowTest, ARefusedTextOutOfRangeAtFocusAsksOnce) {
    openFromMain();
    QLineEdit* box = o->txt_PctInTol[1];
    o->EntryEdited = false;
    ShowFigure(box, 150, QStringLiteral("150")); // written from code: no check
    box->setFocus(Qt::TabFocusReason);
    box->end(false);
    QTest::keyClicks(box, QStringLiteral("0"));
    EXPECT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(box->text(), QStringLiteral("150"));
    EXPECT_EQ(state().MTEPctInTol, 95);
}

TEST_F(OffsetWindowTest, TypedStandardUncertaintyGivesTheExpanded) {
    AnalysisState& s = state();
    s.MTESpecMode = 1;
    s.MTECoverageFactor = 0;
    s.MTETotalFormat = "0.00";
    s.MTEStandardUncertaintyFormat = "0.00";
    openFromMain();
    type(o->txt_MTEBiasUncertainty, "0.50");
    EXPECT_EQ(o->txt_MTEBiasUncertainty->text(), test::Local(QStringLiteral("0.50 V")));
    // 1.959964 x 0.5 with u's decimals, more for four significant digits.
    EXPECT_EQ(o->MTEOffsetBox->text(), test::Local(QStringLiteral("0.9800 V")));
    EXPECT_TRUE(s.MTEStandardUncertaintyEntered);
    EXPECT_DOUBLE_EQ(s.MTEStandardUncertainty, 0.5);
    EXPECT_EQ(o->pnl_Distribution[1]->text(), QStringLiteral("Normal"));

    // Degrees of freedom typed while u drives U: the distribution follows as U does.
    type(o->MTEFixedBox, "10");
    EXPECT_EQ(o->pnl_Distribution[1]->text(), QStringLiteral("Student's t"));
    type(o->MTEFixedBox, "0");
    EXPECT_EQ(o->pnl_Distribution[1]->text(), QStringLiteral("Normal"));

    // The mode box leaves the uncertainty alone: its boxes hold no limit parts.
    type(o->txt_Mode, "12");
    EXPECT_EQ(s.SUMode, 12);
    EXPECT_EQ(o->MTEOffsetBox->text(), test::Local(QStringLiteral("0.9800 V")));

    // "-" is never typed.
    typeIn(o->txt_MTEBiasUncertainty, "-1");
    EXPECT_EQ(o->txt_MTEBiasUncertainty->text(), QStringLiteral("1"));
}

TEST_F(OffsetWindowTest, CancelNoRestoresTheAnalysisExactly) {
    AnalysisState& s = state();
    s.SUPctInTol = 95.3;
    s.SUPctInTolFormat = "0.0";
    s.PhysLimitRequired = false;
    s.PhysLimitEntered = false;
    s.DataChanged = false;
    // Cancel gives back the analysis as it was before the opening, not as the opening left it.
    RederiveStatisticsQuietly(s); // the statistics of the analysis, as Cancel derives them again
    const offsets::WorksheetSnapshot beforeOpening = offsets::SnapshotState(s);
    const bool dataChanged = s.DataChanged;
    openFromMain();

    type(o->txt_PctInTol[0], "90");
    type(o->txt_Mode, "12");
    o->opt_Tolerance[1]->setChecked(true);
    o->chk_PhysicalLimit->setChecked(true);
    type(o->SULowerFixedBox, "8");
    EXPECT_TRUE(s.PhysLimitRequired);
    EXPECT_TRUE(s.PhysLimitEntered);
    EXPECT_EQ(s.SUPctInTol, 90);

    ui.answer(msg::No);
    o->mnu_Cancel_Click();
    EXPECT_FALSE(OffsetCalcLoaded());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Do you want to retain changes?");
    EXPECT_TRUE(offsets::SnapshotState(s) == beforeOpening);
    EXPECT_EQ(s.SUPctInTol, 95.3);
    EXPECT_FALSE(s.PhysLimitRequired);
    EXPECT_FALSE(s.PhysLimitEntered);
    EXPECT_TRUE(s.ToleranceTwoSided);
    EXPECT_EQ(s.SUMode, 10);
    EXPECT_FALSE(s.OffsetsInUse);
    EXPECT_EQ(s.DataChanged, dataChanged);
}

// ------------------------------------------------------------------ refusals, as under a window
// manager

// The refusal's message takes the worksheet's activation, as under a window manager: the
// focus that Tab moved on reaches the next box only when the window is active again.
class OffsetRefusalTest : public OffsetWindowTest {
protected:
    // Types over the focused box's text and leaves it with Tab; the message, if any, closes.
    void typeAndTab(QLineEdit* box, const char* typed) {
        box->selectAll();
        QTest::keyClicks(box, QLatin1String(typed));
        QTest::keyClick(box, Qt::Key_Tab);
        test::BackTo(o);
    }

    test::ModalMessageUi modal;
};

// The box the focus reached after a refusal puts back its own text when it refuses in turn,
// however the focus came, and the worksheet keeps no refused text, neither through OK nor
// through Cancel -> No: SU Fixed -> % of Reading, MTE Fixed -> MTE % of Reading and, with the
// MTE given by an uncertainty, Confidence -> Standard Uncertainty.
TEST_F(OffsetRefusalTest, TheBoxReachedAfterARefusalPutsBackItsOwnText) {
    struct Case {
        const char* what;
        int mode;
        QLineEdit* (*from)(OffsetCalc*);
        QLineEdit* (*to)(OffsetCalc*);
    };
    const Case cases[] = {
        {"SU Fixed", 0, [](OffsetCalc* c) { return c->SUUpperFixedBox; },
         [](OffsetCalc* c) { return c->SUUpperPctBox; }},
        {"MTE Fixed", 0, [](OffsetCalc* c) { return c->MTEFixedBox; },
         [](OffsetCalc* c) { return c->MTEPctBox; }},
        {"Confidence", 1, [](OffsetCalc* c) { return c->txt_PctInTol[1]; },
         [](OffsetCalc* c) { return c->txt_MTEBiasUncertainty; }},
    };
    for (const Case& c : cases) {
        for (const bool ok : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (ok ? ", OK" : ", Cancel -> No"));
            open();
            test::BackTo(o);
            if (c.mode == 1) {
                o->opt_MTETolerance[1]->click();
                test::BackTo(o);
            }
            QLineEdit* from = c.from(o);
            QLineEdit* to = c.to(o);
            const QString fromText = from->text();
            const QString toText = to->text();
            modal.messages.clear();
            from->setFocus(Qt::TabFocusReason);
            typeAndTab(from, "abc");
            ASSERT_EQ(QApplication::focusWidget(), to);
            QTest::mouseClick(to, Qt::LeftButton, {}, to->rect().center());
            test::BackTo(o);
            typeAndTab(to, "abc");
            ASSERT_EQ(modal.messages.size(), 2u);
            EXPECT_EQ(modal.messages[1].text, "abc is not a valid number.");
            EXPECT_EQ(from->text(), fromText);
            EXPECT_EQ(to->text(), toText);

            if (ok) {
                o->mnu_OK_Click();
            } else {
                modal.answer(msg::No);
                o->mnu_Cancel_Click();
            }
            UnloadOffsetCalc();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            open();
            for (QLineEdit* box : o->findChildren<QLineEdit*>()) {
                EXPECT_NE(box->text(), QStringLiteral("abc")) << box->objectName().toStdString();
            }
            UnloadOffsetCalc();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

// The display-only SU bias uncertainty keeps its own value when the focus reached it from a
// refused SU % in-tolerance and a key was pressed in it: it never takes the % text.
TEST_F(OffsetRefusalTest, TheSUBiasUncertaintyKeepsItsValue) {
    open();
    test::BackTo(o);
    QLineEdit* pct = o->txt_PctInTol[0];
    QLineEdit* bias = o->txt_SUBiasUncertainty;
    const QString biasText = bias->text();
    ASSERT_NE(biasText, pct->text());
    modal.messages.clear();
    pct->setFocus(Qt::TabFocusReason);
    typeAndTab(pct, "1.2.3");
    ASSERT_EQ(QApplication::focusWidget(), bias);
    QTest::keyClick(bias, Qt::Key_Delete);
    QTest::keyClick(bias, Qt::Key_Tab);
    test::BackTo(o);
    EXPECT_EQ(bias->text(), biasText);
    ASSERT_EQ(modal.messages.size(), 1u);
    EXPECT_EQ(modal.messages[0].text, "1.2.3 is not a valid number.");
}

// A mistyped number that an edit command leaves in a value box is refused when the box is left,
// as typing is: Undo of the Edit menu or the toolbar after "1.2.3", Home, "9" (the Undo empties
// the box's undo history), Cut and Delete that leave "1.2.3", and a pasted "1.2.3". One message,
// the box's text from the entry back, and the analysis as before, whatever the box: the SU fixed
// and % of reading parts (the % boxes store while they are typed), the SU % in-tolerance and the
// MTE fixed part.
TEST_F(OffsetRefusalTest, AMistypedNumberAnEditCommandLeavesIsRefused) {
    struct Command {
        const char* what;
        const char* typed; // typed over the box's text first, then the caret goes Home
        std::function<void(OffsetCalc*, QLineEdit*)> run;
    };
    // The Edit menu opened, as the user does, and its item chosen.
    const auto menu = [](QAction* OffsetCalc::*item, int index = -1) {
        return [item, index](OffsetCalc* c, QLineEdit*) {
            emit c->mnuEdit->aboutToShow();
            QAction* a = index < 0 ? c->*item : c->mnu_Edit[size_t(index)];
            ASSERT_TRUE(a->isEnabled());
            a->trigger();
        };
    };
    // The toolbar's button, clicked.
    const auto button = [](const char* key) {
        return [key](OffsetCalc* c, QLineEdit*) {
            for (QAction* a : c->tb_Offset->actions()) {
                if (ToolbarKey(a) == key) {
                    QTest::mouseClick(c->tb_Offset->widgetForAction(a), Qt::LeftButton);
                    return;
                }
            }
            ADD_FAILURE() << "no button " << key;
        };
    };
    const auto selectingX = [](auto then) { // selects the "x" that ends "1.2.3x"
        return [then](OffsetCalc* c, QLineEdit* box) {
            box->setSelection(5, 1);
            then(c, box);
        };
    };
    const auto beforeX = [](auto then) {
        return [then](OffsetCalc* c, QLineEdit* box) {
            box->setCursorPosition(5);
            then(c, box);
        };
    };
    const auto pasting = [](auto then) {
        return [then](OffsetCalc* c, QLineEdit* box) {
            QApplication::clipboard()->setText(QStringLiteral("1.2.3"));
            box->selectAll();
            then(c, box);
        };
    };
    const Command commands[] = {
        {"Edit > Undo", "1.2.3", menu(&OffsetCalc::mnu_Edit_Undo)},
        {"toolbar Undo", "1.2.3", button("undo")},
        {"Edit > Cut", "1.2.3x", selectingX(menu(nullptr, 1))},
        {"toolbar Cut", "1.2.3x", selectingX(button("cut"))},
        {"Edit > Delete", "1.2.3x", beforeX(menu(nullptr, 4))},
        {"toolbar Delete", "1.2.3x", beforeX(button("delete"))},
        {"Edit > Paste", nullptr, pasting(menu(nullptr, 3))},
        {"toolbar Paste", nullptr, pasting(button("paste"))},
    };
    QLineEdit* (*const boxes[])(OffsetCalc*) = {
        [](OffsetCalc* c) { return c->SUUpperFixedBox; },
        [](OffsetCalc* c) { return c->SUUpperPctBox; },
        [](OffsetCalc* c) { return c->txt_PctInTol[0]; },
        [](OffsetCalc* c) { return c->MTEFixedBox; },
    };
    for (const Command& command : commands) {
        open();
        test::BackTo(o);
        for (QLineEdit* (*const which)(OffsetCalc*) : boxes) {
            QLineEdit* box = which(o);
            SCOPED_TRACE(std::string(command.what) + " in " + box->objectName().toStdString());
            const offsets::WorksheetSnapshot before = offsets::SnapshotState(state());
            const QString shown = box->text();
            modal.messages.clear();
            QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
            test::BackTo(o);
            if (command.typed) {
                box->selectAll();
                QTest::keyClicks(box, QLatin1String(command.typed));
                QTest::keyClick(box, Qt::Key_Home);
                if (std::string(command.typed) == "1.2.3") {
                    QTest::keyClicks(box, QStringLiteral("9"));
                }
            }
            command.run(o, box);
            test::BackTo(o);
            ASSERT_EQ(QApplication::focusWidget(), box);
            ASSERT_EQ(box->text(), QStringLiteral("1.2.3"));
            QTest::keyClick(box, Qt::Key_Tab);
            test::BackTo(o);
            ASSERT_EQ(modal.messages.size(), 1u);
            EXPECT_EQ(modal.messages[0].text, "1.2.3 is not a valid number.");
            EXPECT_EQ(box->text(), shown);
            EXPECT_TRUE(offsets::SnapshotState(state()) == before);
        }
        UnloadOffsetCalc();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The box's own edit commands (its context menu: Paste, Undo) are edits as keys are: a pasted
// number is taken when the box is left, a pasted "1.2.3" refused, without a key pressed.
TEST_F(OffsetRefusalTest, TheBoxsOwnEditCommandsAreRead) {
    open();
    test::BackTo(o);
    QLineEdit* box = o->SUUpperFixedBox;
    QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    test::BackTo(o);
    box->selectAll();
    QApplication::clipboard()->setText(test::Local(QStringLiteral("2.5")));
    box->paste();
    modal.messages.clear();
    QTest::keyClick(box, Qt::Key_Tab);
    test::BackTo(o);
    EXPECT_TRUE(modal.messages.empty());
    EXPECT_EQ(state().SUUpperFixedOffset, 2.5);
    EXPECT_EQ(state().SUUpperLimit, 12.5);

    const offsets::WorksheetSnapshot before = offsets::SnapshotState(state());
    QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    test::BackTo(o);
    box->selectAll();
    QApplication::clipboard()->setText(QStringLiteral("1.2.3"));
    box->paste();
    QTest::keyClick(box, Qt::Key_Tab);
    test::BackTo(o);
    ASSERT_EQ(modal.messages.size(), 1u);
    EXPECT_EQ(modal.messages[0].text, "1.2.3 is not a valid number.");
    EXPECT_EQ(box->text(), test::Local(QStringLiteral("2.5")));
    EXPECT_TRUE(offsets::SnapshotState(state()) == before);
}

} // namespace
} // namespace vx
