// The main window's value entries as a user meets them: typing into the nominal value, limit,
// measuring system and guardband boxes and leaving them, on the real window under the
// offscreen platform.
#include "engine/AnalysisState.h"
#include "engine/ValidateAndPrepare.h"
#include "frame/plain/NumberText.h"
#include "frame/ui/NumberControls.h"
#include "mainwindow/ui/Veltrax.h"
#include "reports/core/SummaryFile.h"

#include "FreshMainWindow.h"
#include "KeptAnalysis.h"
#include "KeptMainWindowOptions.h"
#include "LocalNumber.h"
#include "RecordingUi.h"

#include <QAction>
#include <QApplication>
#include <QByteArray>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace vx {
namespace {

// A number text written as on a point-decimal desktop, in the program's separators: what a box
// shows, a caption or the clipboard holds.
QString LocalText(const char* pointText) {
    return QString::fromStdString(test::Local(pointText));
}

class ValueEntryTest : public ::testing::Test {
    // First: put back after everything else has gone.
    test::KeptAnalysis keptAnalysis_;
    test::KeptMainWindowOptions keptOptions_;

protected:
    void SetUp() override {
        // A main window of the test's own: an earlier test's leaves its boxes' undo histories,
        // its marks of a pending edit and its queued refreshes behind.
        w = test::FreshMainWindow();
        if (!w->isVisible()) {
            w->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        }
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        if (QApplication::activeWindow() != w) {
            QApplication::setActiveWindow(w);
        }
        ASSERT_EQ(QApplication::activeWindow(), w);
        w->SystemIDBox->setFocus(Qt::OtherFocusReason);
        w->PhysLimitRequired->setChecked(false);
        w->chk_Symmetric->setChecked(false);
        w->TwoSideOption->setChecked(true);
        w->optOffsets[0]->setChecked(true);
        w->optGuardbands[0]->setChecked(true);
        w->chk_SymmetricGBands->setChecked(false);
        state() = AnalysisState{};
        // The two-sided layout with both limit boxes open.
        w->TwoSideOptionClick();
        w->RefreshMainScreen();
        ui.messages.clear();
        ui.windowsShown.clear();
        ui.events.clear();
    }

    // Shows the analysis state as it stands on the screen.
    void show() {
        w->RefreshMainScreen();
        ui.messages.clear();
        ui.events.clear();
    }

    // A two-sided tolerance of 10 +/- 1 at 95 %, an MTE of +/- 0.25 at 95 % and an upper
    // guardband multiplier of 0.8, on the screen.
    void showExample() {
        AnalysisState& s = state();
        s.SUMode = 10;
        s.SUUpperLimit = 11;
        s.SULowerLimit = 9;
        s.SUUpperOffset = s.SULowerOffset = 1;
        s.SUPctInTol = 95;
        s.MTETotalErrorLimit = s.MTEFixedErrorLimit = 0.25;
        s.MTEPctOfReading = 0;
        s.MTEPctInTol = 95;
        s.UpperGuardbandMultiplier = 0.8;
        show();
    }

    // Tabs into a box (its text is selected) and types over it a number text written as on a
    // point-decimal desktop, in the program's separators (test::Local).
    void typeInto(QLineEdit* box, const QString& typed) { typeAsIs(box, test::Local(typed)); }
    // The same with the text as it stands: a text taken from a box, or one a test means for
    // separators it sets itself.
    void typeAsIs(QLineEdit* box, const QString& typed) {
        box->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(box, typed);
    }
    // Leaves the box being edited by clicking into another field.
    void leave() { QTest::mouseClick(w->ParameterIDBox, Qt::LeftButton); }
    void enter(QLineEdit* box, const QString& typed) {
        typeInto(box, typed);
        leave();
    }
    void enterAsIs(QLineEdit* box, const QString& typed) {
        typeAsIs(box, typed);
        leave();
    }

    bool busyShown() const {
        return std::find(ui.events.begin(), ui.events.end(), "busy on") != ui.events.end();
    }

    test::RecordingUi ui;
    Veltrax* w = nullptr;
};

// ------------------------------------------------------------------------------ nominal value

// The tolerance sides follow a new nominal value through the fixed and % of reading parts of
// their offsets (the % part on the magnitude of the nominal value); expected values worked by
// hand from limit = nominal +/- fixed / scale +/- % / 100 x |nominal|.
TEST_F(ValueEntryTest, NominalValueRederivesTheToleranceFromItsParts) {
    struct Case {
        const char* name;
        bool singleUpper;
        int show; // ShowLimitsNotOffsets
        const char* offsetUnits;
        double scale, upperFixed, upperPct, lowerFixed, lowerPct;
        int unitsExponent;
        const char* typed;
        double upper, lower;
        const char* upperBox;
        const char* lowerBox;
    };
    const Case cases[] = {
        {"two-sided", false, 0, "V", 1, 0.5, 1, 0.5, 1, 0, "20", 20.7, 19.3, "20.7 V", "19.3 V"},
        {"negative nominal", false, 0, "V", 1, 0.5, 1, 0.5, 1, 0, "-10", -9.4, -10.6, "-9.4 V",
         "-10.6 V"},
        {"single-sided upper", true, 0, "V", 1, 0.5, 1, 0.5, 1, 0, "20", 20.7, 0, "20.7 V",
         "untouched"},
        {"ppm offsets", false, 1, "ppm", 100000, 100, 0, 100, 0, 5, "20", 20.002, 19.998, "100 ppm",
         "100 ppm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        AnalysisState& s = state();
        if (c.singleUpper) {
            w->SingleUpperOption->setChecked(true);
        }
        w->optOffsets[size_t(c.show)]->setChecked(true);
        s.ShowLimitsNotOffsets = c.show;
        s.ToleranceTwoSided = !c.singleUpper;
        s.ToleranceSingleUpper = c.singleUpper;
        s.ModeUnits = "V";
        s.SUOffsetUnits = c.offsetUnits;
        s.SUOffsetScale = c.scale;
        s.SUUnitsExponent = c.unitsExponent;
        s.SUMode = 10;
        s.SUModeFormat = "#,##0";
        s.SUUpperFixedOffset = c.upperFixed;
        s.SUUpperPctOfReading = c.upperPct;
        s.SULowerFixedOffset = c.lowerFixed;
        s.SULowerPctOfReading = c.lowerPct;
        s.MTEFixedErrorLimit = 0.1;
        s.MTETotalErrorLimit = 0.1;
        show();
        if (c.singleUpper) {
            w->LowerLimitBox->setText(QStringLiteral("untouched"));
        }
        s.ResultsStale = false;

        enter(w->ModeBox, QString::fromUtf8(c.typed));

        const double nominal = QByteArray(c.typed).toDouble();
        EXPECT_EQ(s.SUMode, nominal);
        EXPECT_EQ(w->ModeBox->text().toStdString(), std::string(c.typed) + " V");
        EXPECT_NEAR(s.SUUpperLimit, c.upper, 1e-12);
        EXPECT_NEAR(s.SUUpperOffset, c.upper - nominal, 1e-12);
        if (!c.singleUpper) {
            EXPECT_NEAR(s.SULowerLimit, c.lower, 1e-12);
            EXPECT_NEAR(s.SULowerOffset, nominal - c.lower, 1e-12);
        }
        EXPECT_EQ(w->UpperLimitBox->text(), LocalText(c.upperBox));
        EXPECT_EQ(w->LowerLimitBox->text(), LocalText(c.lowerBox));
        // The measuring system moves with the nominal value.
        EXPECT_EQ(s.MTENominal, nominal);
        EXPECT_NEAR(s.MTEUpperLimit, nominal + 0.1, 1e-12);
        EXPECT_NEAR(s.MTELowerLimit, nominal - 0.1, 1e-12);
        EXPECT_TRUE(s.ModeChanged);
        EXPECT_TRUE(s.ResultsStale);
        EXPECT_FALSE(s.SilentValidation);
        EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().text;
    }
    // ppm offsets: 1,000,000 / 20 offset units per volt.
    EXPECT_EQ(state().SUOffsetScale, 50000);
}

TEST_F(ValueEntryTest, NominalValueKeepsAPpmMeasuringSystemPartInPpm) {
    AnalysisState& s = state();
    s.ModeUnits = "V";
    s.MTEOffsetUnits = "ppm";
    s.MTEOffsetScale = 100000; // 1,000,000 / 10
    s.MTEUnitsExponent = 6;
    s.MTEFixedFormat = "#,##0.000000";
    s.MTEFixedErrorLimit = 0.001; // 100 ppm of 10 V
    s.SUMode = 10;
    s.SUModeFormat = "#,##0";
    show();
    ASSERT_EQ(w->MTEFixedOffsetBox->text(), QStringLiteral("100"));
    enter(w->ModeBox, QStringLiteral("20"));
    EXPECT_DOUBLE_EQ(s.MTEOffsetScale, 50000);
    EXPECT_DOUBLE_EQ(s.MTEFixedErrorLimit, 0.002);
    EXPECT_EQ(w->MTEFixedOffsetBox->text(), QStringLiteral("100"));
    EXPECT_DOUBLE_EQ(s.MTEUpperLimit, 20.002);
}

TEST_F(ValueEntryTest, AZeroNominalValueIsRefusedWhileUnitsAreInPpm) {
    AnalysisState& s = state();
    s.ModeUnits = "V";
    s.SUOffsetUnits = "ppm";
    s.SUMode = 10.25;
    s.SUModeFormat = "#,##0.00";
    s.ModeDecimals = 2;
    show();
    enter(w->ModeBox, QStringLiteral("0"));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text,
              "The mode value cannot be zero when units are expressed in ppm.\r\n\r\nYou may "
              "need to change the units on the Veltrax screen or on the Tolerance Offset "
              "Worksheet.");
    EXPECT_EQ(ui.messages[0].title, "Illegal Mode Value");
    EXPECT_EQ(ui.messages[0].style, msg::Critical);
    EXPECT_EQ(w->ModeBox->text(), LocalText("10.25 V"));
    EXPECT_EQ(s.SUMode, 10.25);
    EXPECT_EQ(s.SUModeFormat, "#,##0.00");
    EXPECT_EQ(s.ModeDecimals, 2);
    EXPECT_TRUE(s.OperationFailed);
    EXPECT_FALSE(s.ModeChanged);

    // Without ppm units anywhere, 0 is a nominal value like any other.
    s.SUOffsetUnits = "V";
    s.SUUpperFixedOffset = 0.5;
    s.SULowerFixedOffset = 0.5;
    enter(w->ModeBox, QStringLiteral("0"));
    EXPECT_EQ(s.SUMode, 0);
    EXPECT_EQ(s.SUUpperLimit, 0.5);
    EXPECT_EQ(s.SULowerLimit, -0.5);
}

TEST_F(ValueEntryTest, NominalValueEnterRunsTheEntryAndLeavingFindsItUnchanged) {
    AnalysisState& s = state();
    s.SUUpperFixedOffset = 1;
    s.SULowerFixedOffset = 1;
    typeInto(w->ModeBox, QStringLiteral("5.5"));
    QTest::keyClick(w->ModeBox, Qt::Key_Return);
    EXPECT_TRUE(w->ModeBox->hasFocus());
    EXPECT_EQ(s.SUMode, 5.5);
    EXPECT_EQ(s.SUUpperLimit, 6.5);
    // A change of the parts now shows only if the entry ran again.
    s.SUUpperFixedOffset = 2;
    leave();
    EXPECT_EQ(s.SUUpperLimit, 6.5) << "unchanged text: nothing re-derived";

    // With the limits from the tolerance offset worksheet, leaving each of the three boxes
    // opens it, changed or not.
    s.OffsetsInUse = true;
    for (QLineEdit* box : {w->ModeBox, w->UpperLimitBox, w->LowerLimitBox}) {
        box->setFocus(Qt::TabFocusReason);
        leave();
    }
    EXPECT_EQ(ui.windowsShown, std::vector<std::string>(3, "OffsetCalc"));
}

// ------------------------------------------------------------------------------ limits

TEST_F(ValueEntryTest, TypedLimitsAndOffsets) {
    struct Case {
        const char* name;
        int show;
        const char* typed;
        const char* box;
        double limit, offset;
        const char* format;
    };
    const Case cases[] = {
        {"limit", 0, "10.55", "10.55 V", 10.55, 0.55, "#,##0.00"},
        {"offset", 1, "0.250", "0.250 mV", 10.00025, 0.00025, "#,##0.000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        AnalysisState& s = state();
        w->optOffsets[size_t(c.show)]->setChecked(true);
        s.ShowLimitsNotOffsets = c.show;
        s.ModeUnits = "V";
        s.SUOffsetUnits = "mV";
        s.SUOffsetScale = 1000;
        s.SUUnitsExponent = 3;
        s.SUMode = 10;
        s.SUUpperPctOfReading = 1;
        show();
        s.ResultsStale = false;
        enter(w->UpperLimitBox, QString::fromUtf8(c.typed));
        EXPECT_EQ(w->UpperLimitBox->text(), LocalText(c.box));
        EXPECT_EQ(w->UpperLimitBoxOldText, test::Local(c.box));
        EXPECT_NEAR(s.SUUpperLimit, c.limit, 1e-12);
        EXPECT_NEAR(s.SUUpperOffset, c.offset, 1e-12);
        EXPECT_EQ(s.UpperLimitFormat, c.format);
        EXPECT_TRUE(s.ResultsStale);
        // The typed limit replaces the worksheet's parts by one fixed part in offset units.
        EXPECT_EQ(s.SUUpperPctOfReading, 0);
        EXPECT_NEAR(s.SUUpperFixedOffset, c.offset * 1000, 1e-9);
        EXPECT_EQ(s.SUUpperFixedFormat, c.show == 0 ? "#,##0" : "#,##0.000");
        EXPECT_EQ(s.SUUpperPctText, "0");
    }
}

// The two limit boxes read a typed number with one meaning, the one the selected "Display"
// option and the captions over the boxes name: "Limits" (index 0) shows and takes the absolute
// tolerance limits in the nominal value's units, "Tolerances" (index 1) the offsets from the
// nominal value. A user's path: the option clicked, 10 typed as the nominal value, and into each
// box what its caption asks for: the limits 11 and 9, or the tolerances 1 and 1. Either way the
// analysis meant, 10 +- 1: limits 11 and 9, offsets 1 and 1.
TEST_F(ValueEntryTest, BothLimitBoxesReadWhatTheirCaptionsName) {
    struct Case {
        int option;
        const char *optionCaption, *upperCaption, *lowerCaption, *upperTyped, *lowerTyped;
    };
    const Case cases[] = {
        {0, "Limits", "Upper Tolerance Limit", "Lower Tolerance Limit", "11", "9"},
        {1, "Tolerances", "Upper Tolerance", "Lower Tolerance", "1", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        SetUp();
        // Away from the option first, so that the click below really switches.
        w->optOffsets[size_t(1 - c.option)]->click();
        w->optOffsets[size_t(c.option)]->click();
        ASSERT_EQ(state().ShowLimitsNotOffsets, c.option);
        EXPECT_EQ(w->optOffsets[size_t(c.option)]->text(), QString::fromUtf8(c.optionCaption));
        EXPECT_EQ(w->pnl_SUUpper->text(), QString::fromUtf8(c.upperCaption));
        EXPECT_EQ(w->pnl_SULower->text(), QString::fromUtf8(c.lowerCaption));
        enter(w->ModeBox, QStringLiteral("10"));
        enter(w->UpperLimitBox, QString::fromUtf8(c.upperTyped));
        enter(w->LowerLimitBox, QString::fromUtf8(c.lowerTyped));
        const AnalysisState& s = state();
        EXPECT_EQ(s.SUUpperLimit, 11);
        EXPECT_EQ(s.SULowerLimit, 9);
        EXPECT_EQ(s.SUUpperOffset, 1);
        EXPECT_EQ(s.SULowerOffset, 1);
        EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().text;
    }
}

TEST_F(ValueEntryTest, ANegativeOffsetIsRefused) {
    AnalysisState& s = state();
    w->optOffsets[1]->setChecked(true);
    s.ShowLimitsNotOffsets = 1;
    s.ModeUnits = "V";
    s.SUOffsetUnits = "V";
    s.SUMode = 10;
    s.SUUpperLimit = 10.5;
    s.SUUpperOffset = 0.5;
    s.UpperLimitFormat = "#,##0.0";
    show();
    ASSERT_EQ(w->UpperLimitBox->text(), LocalText("0.5 V"));
    enter(w->UpperLimitBox, QStringLiteral("-0.1"));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Must be greater than or equal to zero.");
    EXPECT_EQ(ui.messages[0].title, "Upper Tolerance Offset");
    EXPECT_EQ(ui.messages[0].style, msg::Critical);
    EXPECT_EQ(w->UpperLimitBox->text(), LocalText("0.5 V"));
    EXPECT_EQ(s.SUUpperOffset, 0.5);
    EXPECT_EQ(s.SUUpperLimit, 10.5);
    EXPECT_EQ(s.UpperLimitFormat, "#,##0.0");

    ui.messages.clear();
    enter(w->LowerLimitBox, QStringLiteral("-2"));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].title, "Lower Tolerance Offset");
}

// The greyed lower box of a symmetric tolerance shows the lower side as the display option
// shows sides: with "Limits" its absolute limit (nominal less the offset: 10 - 1.959964 =
// 8.040036, not the upper limit typed), with "Tolerances" the offset, which both sides share.
TEST_F(ValueEntryTest, SymmetricToleranceCopiesEveryUpperVisit) {
    struct Case {
        int display;
        const char* typed;
        double lowerOffset, lowerLimit;
        const char* lowerFormat;
        const char* lowerShown;
    };
    const Case cases[] = {
        {0, "10.25", 0.25, 9.75, "#,##0.00", "9.75 V"},
        {0, "11.959964", 1.959964, 8.040036, "#,##0.000000", "8.040036 V"},
        {1, "0.25", 0.25, 9.75, "#,##0.00", "0.25 V"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        SetUp();
        AnalysisState& s = state();
        s.ModeUnits = "V";
        s.SUOffsetUnits = "V";
        s.SUMode = 10;
        s.ShowLimitsNotOffsets = c.display;
        show();
        w->chk_Symmetric->setChecked(true);
        enter(w->UpperLimitBox, QString::fromLatin1(c.typed));
        EXPECT_NEAR(s.SULowerOffset, c.lowerOffset, 1e-12);
        EXPECT_NEAR(s.SULowerLimit, c.lowerLimit, 1e-12);
        EXPECT_EQ(s.LowerLimitFormat, c.lowerFormat);
        EXPECT_NEAR(s.SULowerFixedOffset, c.lowerOffset, 1e-12);
        EXPECT_EQ(w->LowerLimitBox->text(), LocalText(c.lowerShown));
        EXPECT_FALSE(w->LowerLimitBox->isEnabled());

        // An unchanged visit copies again.
        w->LowerLimitBox->setText(QStringLiteral("other"));
        s.SULowerOffset = 7;
        w->UpperLimitBox->setFocus(Qt::TabFocusReason);
        leave();
        EXPECT_NEAR(s.SULowerOffset, c.lowerOffset, 1e-12);
        EXPECT_EQ(w->LowerLimitBox->text(), LocalText(c.lowerShown));
    }
}

TEST_F(ValueEntryTest, PhysicalLimitIsStoredOnlyAfterAnEditInItsBox) {
    AnalysisState& s = state();
    w->SingleLowerOption->setChecked(true);
    w->PhysLimitRequired->setChecked(true);
    s.ModeUnits = "V";
    s.PhysLimitEntered = false;
    // Written by the program (no key, no edit): nothing is stored.
    w->UpperLimitBox->setFocus(Qt::TabFocusReason);
    w->UpperLimitBox->setText(QStringLiteral("12"));
    leave();
    EXPECT_EQ(s.SUPhysLimit, 0);
    EXPECT_FALSE(s.PhysLimitEntered);

    s.WarnedPhysLimitAtMode = true;
    enter(w->UpperLimitBox, QStringLiteral("12.50"));
    EXPECT_TRUE(s.PhysLimitEntered);
    EXPECT_FALSE(s.WarnedPhysLimitAtMode);
    EXPECT_EQ(s.SUPhysLimit, 12.5);
    EXPECT_EQ(s.PhysicalLimitFormat, "#,##0.00");
    EXPECT_EQ(w->UpperLimitBox->text(), LocalText("12.50 V"));

    // Pasted with the box's own menu: the user's entry, stored as a typed one.
    s.PhysLimitEntered = false;
    QApplication::clipboard()->setText(LocalText("13.5"));
    w->UpperLimitBox->setFocus(Qt::TabFocusReason);
    w->UpperLimitBox->selectAll();
    w->UpperLimitBox->paste();
    leave();
    EXPECT_TRUE(s.PhysLimitEntered);
    EXPECT_EQ(s.SUPhysLimit, 13.5);
}

// Right after a nominal change, passing through a limit box without typing keeps the parts of
// the offsets (a Tab is navigation, not typing); typing replaces them.
TEST_F(ValueEntryTest, NominalChangeProtectsTheOffsetPartsUntilAnEditInALimitBox) {
    AnalysisState& s = state();
    s.SUMode = 10;
    s.SUUpperFixedOffset = 0.5;
    s.SUUpperPctOfReading = 1;
    s.SULowerFixedOffset = 0.5;
    s.SULowerPctOfReading = 1;
    show();
    enter(w->ModeBox, QStringLiteral("20"));
    w->UpperLimitBox->setFocus(Qt::TabFocusReason);
    QTest::keyClick(w->UpperLimitBox, Qt::Key_Tab);
    EXPECT_FALSE(w->UpperLimitBox->hasFocus());
    EXPECT_EQ(s.SUUpperPctOfReading, 1) << "visited after the nominal change, nothing typed";
    EXPECT_EQ(s.SUUpperFixedOffset, 0.5);

    enter(w->UpperLimitBox, QStringLiteral("20.8"));
    EXPECT_EQ(s.SUUpperPctOfReading, 0);
    EXPECT_NEAR(s.SUUpperFixedOffset, 0.8, 1e-12);

    // A limit pasted with the box's own menu after a nominal change replaces them as typing does.
    enter(w->ModeBox, QStringLiteral("30"));
    ASSERT_EQ(s.SULowerPctOfReading, 1);
    QApplication::clipboard()->setText(LocalText("29.7"));
    w->LowerLimitBox->setFocus(Qt::TabFocusReason);
    w->LowerLimitBox->selectAll();
    w->LowerLimitBox->paste();
    leave();
    EXPECT_EQ(s.SULowerPctOfReading, 0);
    EXPECT_NEAR(s.SULowerFixedOffset, 0.3, 1e-12);
}

TEST_F(ValueEntryTest, DisplayOptionShowsOffsetsInTheOffsetUnits) {
    AnalysisState& s = state();
    s.ModeUnits = "V";
    s.SUOffsetUnits = "ppm";
    s.SUOffsetScale = 100000;
    s.SUUnitsExponent = 5;
    s.SUMode = 10;
    s.SUUpperLimit = 10.001;
    s.SULowerLimit = 9.999;
    s.SUUpperOffset = 0.001;
    s.SULowerOffset = 0.001;
    s.UpperLimitFormat = "#,##0.000";
    s.LowerLimitFormat = "#,##0.000";
    show();
    const std::string oldText = w->UpperLimitBoxOldText;
    w->optOffsets[1]->setChecked(true);
    EXPECT_EQ(s.ShowLimitsNotOffsets, 1);
    EXPECT_EQ(w->pnl_SUUpper->text(), QStringLiteral("Upper Tolerance"));
    EXPECT_EQ(w->pnl_SULower->text(), QStringLiteral("Lower Tolerance"));
    EXPECT_EQ(w->UpperLimitBox->text(), QStringLiteral("100 ppm"));
    EXPECT_EQ(w->LowerLimitBox->text(), QStringLiteral("100 ppm"));
    EXPECT_EQ(w->UpperLimitBoxOldText, oldText) << "the switch stores nothing";

    w->optOffsets[0]->setChecked(true);
    EXPECT_EQ(w->pnl_SUUpper->text(), QStringLiteral("Upper Tolerance Limit"));
    EXPECT_EQ(w->UpperLimitBox->text(), LocalText("10.001 V"));

    // Nothing happens while the window loads.
    s.FormLoading = true;
    w->optOffsets[1]->setChecked(true);
    EXPECT_EQ(s.ShowLimitsNotOffsets, 0);
    EXPECT_EQ(w->UpperLimitBox->text(), LocalText("10.001 V"));
    s.FormLoading = false;
}

// ------------------------------------------------------------------------------ measuring system

TEST_F(ValueEntryTest, MeasuringSystemTotalIsFixedPlusPercentOfTheNominalMagnitude) {
    AnalysisState& s = state();
    s.SUMode = -200;
    s.SUModeFormat = "#,##0";
    s.AnalysisScope = "Both";
    show();
    enter(w->MTEPctOfReadingBox, QStringLiteral("0.1"));
    enter(w->MTEFixedOffsetBox, QStringLiteral("0.5"));
    // 0.5 + 0.1 / 100 x 200 = 0.7 (hand computation).
    EXPECT_NEAR(s.MTETotalErrorLimit, 0.7, 1e-12);
    EXPECT_NEAR(s.MTEUpperLimit, -199.3, 1e-12);
    EXPECT_NEAR(s.MTELowerLimit, -200.7, 1e-12);
    EXPECT_EQ(w->MTEOffsetBox->text(), LocalText("0.7"));
    EXPECT_EQ(s.MTEFixedFormat, "#,##0.0");
    EXPECT_EQ(s.MTEPctOfReadingFormat, "#,##0.0");
    EXPECT_EQ(s.AnalysisScope, "Both") << "the quiet derivation keeps the caller's scope";
    EXPECT_FALSE(s.SilentValidation);
    EXPECT_TRUE(ui.messages.empty()) << "no check, no message";
}

TEST_F(ValueEntryTest, ATypedOrPastedTotalReplacesBothParts) {
    AnalysisState& s = state();
    s.SUMode = 10;
    s.MTEFixedErrorLimit = 0.5;
    s.MTEPctOfReading = 1;
    show();
    enter(w->MTEOffsetBox, QStringLiteral("2.5"));
    EXPECT_EQ(w->MTEPctOfReadingBox->text(), QStringLiteral("0"));
    EXPECT_EQ(w->MTEFixedOffsetBox->text(), LocalText("2.5"));
    EXPECT_EQ(s.MTEFixedErrorLimit, 2.5);
    EXPECT_EQ(s.MTEPctOfReading, 0);
    EXPECT_EQ(s.MTETotalErrorLimit, 2.5);
    EXPECT_EQ(s.MTEUpperLimit, 12.5);
    EXPECT_FALSE(s.MTEOffsetBoxTyped);

    // A total pasted by Edit > Paste or by the box's own menu (no key in the box) is the user's
    // as a typed one is: it replaces the parts too.
    const std::function<void()> pastes[] = {
        [&] { w->RunCommand(QStringLiteral("mnu_Edit_Paste")); },
        [&] { w->MTEOffsetBox->paste(); },
    };
    double total = 3;
    for (const auto& paste : pastes) {
        s.MTEFixedErrorLimit = 0.5;
        s.MTEPctOfReading = 1;
        show();
        QApplication::clipboard()->setText(QString::number(total));
        w->MTEOffsetBox->setFocus(Qt::TabFocusReason);
        w->MTEOffsetBox->selectAll();
        paste();
        leave();
        EXPECT_EQ(s.MTETotalErrorLimit, total);
        EXPECT_EQ(s.MTELowerLimit, 10 - total);
        EXPECT_EQ(s.MTEFixedErrorLimit, total);
        EXPECT_EQ(s.MTEPctOfReading, 0);
        EXPECT_EQ(w->MTEFixedOffsetBox->text(), QString::number(total));
        EXPECT_EQ(w->MTEPctOfReadingBox->text(), QStringLiteral("0"));
        total += 1;
    }

    // A total the program wrote, visited without a key, is no edit: leaving the box stores
    // nothing, and the parts stay.
    s.MTEFixedErrorLimit = 0.5;
    s.MTEPctOfReading = 1;
    show();
    const double before = s.MTETotalErrorLimit;
    w->MTEOffsetBox->setFocus(Qt::TabFocusReason);
    w->MTEOffsetBox->setText(QStringLiteral("3"));
    leave();
    EXPECT_EQ(s.MTETotalErrorLimit, before);
    EXPECT_EQ(s.MTEFixedErrorLimit, 0.5);
    EXPECT_EQ(s.MTEPctOfReading, 1);
}

TEST_F(ValueEntryTest, MeasuringSystemPctInToleranceAcceptsZeroUpToBelowOneHundred) {
    struct Case {
        const char* typed;
        bool accepted;
        const char* shows;
        double stored;
    };
    const Case cases[] = {
        {"100", false, "50.0000", 50},
        {"99.99999", true, "99.99999", 99.99999},
        {"0", true, "0.0000", 0},
        {"-1", false, "50.0000", 50},
        {"95.45", true, "95.4500", 95.45},
        {"100.5", false, "50.0000", 50},
        {"95.450030", true, "95.450030", 95.45003},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        state().MTEPctInTol = 50;
        state().MTEPctInTolFormat = "##0.0000";
        show();
        enter(w->MTEPctInTolBox, QString::fromUtf8(c.typed));
        EXPECT_EQ(w->MTEPctInTolBox->text(), LocalText(c.shows));
        EXPECT_EQ(state().MTEPctInTol, c.stored);
        if (c.accepted) {
            EXPECT_TRUE(ui.messages.empty());
        } else {
            ASSERT_EQ(ui.messages.size(), 1u);
            EXPECT_EQ(ui.messages[0].text, "The Measuring Parameter % In-Tolerance must be "
                                           "greater than 0 and less than 100.");
            EXPECT_EQ(ui.messages[0].title, "Illegal Entry");
            EXPECT_EQ(ui.messages[0].style, msg::Information);
        }
        EXPECT_FALSE(state().SilentValidation);
    }
}

// A mistyped number is refused in every value box: the typed text and " is not a valid
// number." with the box's title and the exclamation icon, the box shows its text from when it
// took the focus, and nothing is stored (no tenfold value from a misplaced separator, no 0
// from letters). Well-formed numbers with the locale's separators are read in full.
TEST_F(ValueEntryTest, MistypedNumbersAreRefusedInEveryValueBox) {
    AnalysisState& s = state();
    struct Box {
        QLineEdit* box;
        const char* title;
        double* stored;
    };
    const Box boxes[] = {
        {w->ModeBox, "Illegal Mode Value", &s.SUMode},
        {w->UpperLimitBox, "Upper Tolerance Offset", &s.SUUpperLimit},
        {w->LowerLimitBox, "Lower Tolerance Offset", &s.SULowerLimit},
        {w->PctInTolBox, "Illegal Entry", &s.SUPctInTol},
        {w->MTEOffsetBox, "Illegal Entry", &s.MTETotalErrorLimit},
        {w->MTEFixedOffsetBox, "Illegal Entry", &s.MTEFixedErrorLimit},
        {w->MTEPctOfReadingBox, "Illegal Entry", &s.MTEPctOfReading},
        {w->MTEPctInTolBox, "Illegal Entry", &s.MTEPctInTol},
        {w->txt_GuardbandMultiplier[0], "Illegal Entry", &s.UpperGuardbandMultiplier},
    };
    struct Typed {
        const char* text;
        char decimal, thousands;
    };
    const Typed refused[] = {{"abc", '.', ','},    {"1.2.3", '.', ','}, {"10,5", '.', ','},
                             {"1,00,0", '.', ','}, {"10.5", ',', '.'},  {"12.5V", '.', ','}};
    for (const Typed& t : refused) {
        s.DecimalSeparator = t.decimal;
        s.ThousandSeparator = t.thousands;
        for (const Box& b : boxes) {
            SCOPED_TRACE(std::string(t.text) + " in " + b.box->objectName().toStdString());
            showExample();
            const QString before = b.box->text();
            const double storedBefore = *b.stored;
            enterAsIs(b.box, QString::fromUtf8(t.text));
            ASSERT_EQ(ui.messages.size(), 1u);
            EXPECT_EQ(ui.messages[0].text, std::string(t.text) + " is not a valid number.");
            EXPECT_EQ(ui.messages[0].title, b.title);
            EXPECT_EQ(ui.messages[0].style, msg::Exclamation);
            EXPECT_EQ(b.box->text(), before);
            EXPECT_EQ(*b.stored, storedBefore);
        }
    }

    // 1000.5 written with each locale's separators.
    for (const Typed& t : {Typed{"1,000.5", '.', ','}, Typed{"1.000,5", ',', '.'}}) {
        SCOPED_TRACE(t.text);
        s.DecimalSeparator = t.decimal;
        s.ThousandSeparator = t.thousands;
        s.SUMode = 10;
        show();
        enterAsIs(w->ModeBox, QString::fromUtf8(t.text));
        EXPECT_TRUE(ui.messages.empty());
        EXPECT_EQ(s.SUMode, 1000.5);
        EXPECT_EQ(w->ModeBox->text().trimmed(), QString::fromUtf8(t.text));
    }
    s.DecimalSeparator = '.';
    s.ThousandSeparator = ',';
}

// Enter on a mistyped entry refuses it in place; the box then holds the value accepted last.
TEST_F(ValueEntryTest, AMistypedEntryAfterAnAcceptedOneGetsTheAcceptedTextBack) {
    state().SUMode = 10;
    show();
    typeInto(w->ModeBox, QStringLiteral("12.5"));
    QTest::keyClick(w->ModeBox, Qt::Key_Return);
    ASSERT_EQ(state().SUMode, 12.5);
    const QString accepted = w->ModeBox->text();
    w->ModeBox->selectAll();
    QTest::keyClicks(w->ModeBox, QStringLiteral("12..5"));
    QTest::keyClick(w->ModeBox, Qt::Key_Return);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "12..5 is not a valid number.");
    EXPECT_EQ(w->ModeBox->text(), accepted);
    EXPECT_EQ(state().SUMode, 12.5);
    leave();
    EXPECT_EQ(ui.messages.size(), 1u) << "the restored text passes";
    EXPECT_EQ(state().SUMode, 12.5);
}

// Edit > Undo after "1.2.3", Home, "9" takes back the mistyped number, and the Undo empties the
// box's undo history: leaving the box refuses "1.2.3" as typing is refused, in every value box
// (not read as 1.2). Undo back to the text the program wrote is no refusal.
TEST_F(ValueEntryTest, EditUndoOfAMistypedNumberIsRefused) {
    AnalysisState& s = state();
    auto* edit = w->findChild<QMenu*>(QStringLiteral("mnu_Edit"));
    auto* undo = w->findChild<QAction*>(QStringLiteral("mnu_Edit_Undo"));
    ASSERT_TRUE(edit && undo);
    const auto undoTyping = [&](QLineEdit* box, const char* typed, bool toHome) {
        typeAsIs(box, QLatin1String(typed));
        if (toHome) {
            QTest::keyClick(box, Qt::Key_Home);
            QTest::keyClicks(box, QStringLiteral("9"));
        }
        emit edit->aboutToShow();
        ASSERT_TRUE(undo->isEnabled());
        undo->trigger();
        EXPECT_FALSE(box->isUndoAvailable());
    };
    for (QLineEdit* box : {w->ModeBox, w->UpperLimitBox, w->PctInTolBox, w->MTEOffsetBox,
                           w->MTEPctInTolBox, w->txt_GuardbandMultiplier[0]}) {
        SCOPED_TRACE(box->objectName().toStdString());
        showExample();
        const QString before = box->text();
        const AnalysisState stored = s;

        undoTyping(box, "1.2.3", true);
        ASSERT_EQ(box->text(), QStringLiteral("1.2.3"));
        leave();
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, "1.2.3 is not a valid number.");
        EXPECT_EQ(box->text(), before);
        EXPECT_EQ(s.SUMode, stored.SUMode);
        EXPECT_EQ(s.SUUpperLimit, stored.SUUpperLimit);
        EXPECT_EQ(s.SUPctInTol, stored.SUPctInTol);
        EXPECT_EQ(s.MTETotalErrorLimit, stored.MTETotalErrorLimit);
        EXPECT_EQ(s.MTEPctInTol, stored.MTEPctInTol);
        EXPECT_EQ(s.UpperGuardbandMultiplier, stored.UpperGuardbandMultiplier);

        // Back to the program's text: left as a box tabbed through is (rewritten, not refused).
        ui.messages.clear();
        undoTyping(box, "abc", false);
        ASSERT_EQ(box->text(), before);
        leave();
        EXPECT_TRUE(ui.messages.empty());
        EXPECT_EQ(ParseNumber(box->text().toStdString()), ParseNumber(before.toStdString()));
    }
}

TEST_F(ValueEntryTest, UnitsBoxRefusesTyping) {
    state().MTEOffsetUnits = "mV";
    show();
    typeInto(w->MTEParameterUnitsBox, QStringLiteral("V"));
    QTest::keyClick(w->MTEParameterUnitsBox, Qt::Key_Backspace);
    leave();
    EXPECT_EQ(w->MTEParameterUnitsBox->text(), QStringLiteral("mV"));
    EXPECT_EQ(state().MTEOffsetUnits, "mV");
}

// ------------------------------------------------------------------------------ uncertainty mode

class UncertaintyModeTest : public ValueEntryTest {
protected:
    void uncertaintyMode(double p, double v, double k) {
        AnalysisState& s = state();
        s.MTESpecMode = 1;
        s.MTEPctInTol = p;
        s.MTEDegreesOfFreedom = v;
        s.MTECoverageFactor = k;
        s.SUMode = 10;
        show();
    }
};

TEST_F(UncertaintyModeTest, CaptionsOfTheUncertaintyMode) {
    uncertaintyMode(95, 0, 0);
    EXPECT_EQ(w->pnl_MTELimit->text(), QStringLiteral("Expanded Uncertainty"));
    EXPECT_EQ(w->pnl_MTEFixed->text(), QStringLiteral("Standard Uncertainty"));
    EXPECT_EQ(w->pnl_PctReading->text(), QStringLiteral("Deg Freedom"));
    EXPECT_EQ(w->LbL_MTEPctInTol->text(), QStringLiteral("Confidence Level"));
}

TEST_F(UncertaintyModeTest, StandardUncertaintyGivesTheExpandedUncertainty) {
    uncertaintyMode(95, 0, 0);
    AnalysisState& s = state();
    enter(w->MTEFixedOffsetBox, QStringLiteral("1.00"));
    // k = InvNorm(0.975) = 1.959963984540054 (mpmath, 30 digits).
    EXPECT_NEAR(s.MTECoverageFactor, 1.959963984540054, 1e-12);
    EXPECT_NEAR(s.MTETotalErrorLimit, 1.959963984540054, 1e-12);
    // U with u's decimals and at least four significant digits.
    EXPECT_EQ(w->MTEOffsetBox->text(), LocalText("1.960"));
    EXPECT_EQ(w->MTEOffsetBoxOldText, test::Local("1.960"));
    EXPECT_EQ(s.MTETotalFormat, "#,##0.000");
    EXPECT_EQ(s.MTEStandardUncertaintyFormat, "#,##0.00");
    EXPECT_TRUE(s.MTEStandardUncertaintyEntered);

    // A known k is used as it stands (here the k = 2 of p = 2 Normal(2) - 1 = 95.4499736 %,
    // mpmath, which the MTE statistics derived after the entry keep).
    s.MTECoverageFactor = 2;
    s.MTEPctInTol = 95.4499736103641586;
    enter(w->MTEFixedOffsetBox, QStringLiteral("1.5"));
    EXPECT_NEAR(s.MTETotalErrorLimit, 3, 1e-12);
    EXPECT_NEAR(s.MTECoverageFactor, 2, 1e-12);
    EXPECT_NEAR(s.MTEStandardUncertainty, 1.5, 1e-12);
}

// An expanded uncertainty derived from a typed u shows at least four significant digits (not
// u's one decimal), keeps its figure beside its text, and is what the refresh and the data
// summary show: SU 10 +- 1 at 95 %, U 0.25 at 95 %, then u 0.1: U = 0.1 k with k the two-sided
// Student t factor (scipy t.ppf): infinite degrees of freedom 0.195996, 10 of them 0.222814,
// 10 at 99 % 0.316927.
TEST_F(UncertaintyModeTest, AnExpandedUncertaintyFromUShowsFourSignificantDigits) {
    uncertaintyMode(95, 0, 0);
    AnalysisState& s = state();
    s.SUUpperLimit = 11;
    s.SULowerLimit = 9;
    s.SUUpperOffset = s.SULowerOffset = 1;
    s.SUPctInTol = 95;
    show();
    enter(w->MTEOffsetBox, QStringLiteral("0.25"));
    struct Step {
        QLineEdit* Veltrax::*box;
        const char* typed;
        double U;
        const char* shown;
    };
    for (const Step& e : {Step{&Veltrax::MTEFixedOffsetBox, "0.1", 0.1959963984540054, "0.1960"},
                          Step{&Veltrax::MTEPctOfReadingBox, "10", 0.22281388519649387, "0.2228"},
                          Step{&Veltrax::MTEPctInTolBox, "99", 0.3169272667175838, "0.3169"}}) {
        SCOPED_TRACE(e.typed);
        enter(w->*e.box, QString::fromLatin1(e.typed));
        EXPECT_NEAR(s.MTETotalErrorLimit, e.U, 1e-9);
        EXPECT_EQ(w->MTEOffsetBox->text(), LocalText(e.shown));
        EXPECT_EQ(GetControlValue(w->MTEOffsetBox), s.MTETotalErrorLimit);
        w->RefreshMainScreen();
        EXPECT_EQ(w->MTEOffsetBox->text(), LocalText(e.shown));
        EXPECT_EQ(GetControlValue(w->MTEOffsetBox), s.MTETotalErrorLimit);
        const std::string summary = BuildSummaryText(s, DateTimeFields{});
        EXPECT_NE(summary.find("Tolerance Offset\t" + test::Local(e.shown) + "\r\n"),
                  std::string::npos);
    }
}

// A figure an entry writes into another MTE box is what a later typed text is compared with:
// typing again the text that box showed before the program rewrote it is a change, stored and
// derived. Uncertainty mode: u 0.1, then U 0.25 (u shows 0.1276), then u 0.1 again gives
// U = 0.1 k = 0.1960 (k = InvNorm(0.975), mpmath); likewise the confidence level rewrites u.
// With tolerance limits instead: the MTE limit 0.3, then 0.25 typed as its fixed part (the limit
// becomes 0.25), then the limit 0.3 typed again; and a limit shifted by a changed nominal value,
// then typed again with its earlier text.
TEST_F(UncertaintyModeTest, RetypingATextTheProgramReplacedIsAChange) {
    uncertaintyMode(95, 0, 0);
    AnalysisState& s = state();
    enter(w->MTEFixedOffsetBox, QStringLiteral("0.1"));
    enter(w->MTEOffsetBox, QStringLiteral("0.25"));
    ASSERT_EQ(w->MTEFixedOffsetBox->text(), LocalText("0.1276"));
    enter(w->MTEFixedOffsetBox, QStringLiteral("0.1"));
    EXPECT_NEAR(s.MTETotalErrorLimit, 0.1959963984540054, 1e-12);
    EXPECT_EQ(w->MTEOffsetBox->text(), LocalText("0.1960"));

    // U drives u again; 99 % rewrites u (0.25 / 2.5758293035489 = 0.097056), then u 0.1.
    enter(w->MTEOffsetBox, QStringLiteral("0.25"));
    enter(w->MTEFixedOffsetBox, QStringLiteral("0.1"));
    enter(w->MTEOffsetBox, QStringLiteral("0.25"));
    enter(w->MTEPctInTolBox, QStringLiteral("99"));
    ASSERT_NE(w->MTEFixedOffsetBox->text(), LocalText("0.1"));
    enter(w->MTEFixedOffsetBox, QStringLiteral("0.1"));
    EXPECT_NEAR(s.MTETotalErrorLimit, 0.2575829303548901, 1e-12);

    s.MTESpecMode = 0;
    show();
    enter(w->MTEOffsetBox, QStringLiteral("0.3"));
    enter(w->MTEFixedOffsetBox, QStringLiteral("0.25"));
    ASSERT_NE(w->MTEOffsetBox->text(), LocalText("0.3"));
    enter(w->MTEOffsetBox, QStringLiteral("0.3"));
    EXPECT_EQ(s.MTETotalErrorLimit, 0.3);
    EXPECT_EQ(s.MTEFixedErrorLimit, 0.3);

    // A new nominal value moves a total with a % of reading part: 0.3 + 1 % of 10, then of 20.
    enter(w->MTEPctOfReadingBox, QStringLiteral("1"));
    const QString before = w->MTEOffsetBox->text();
    enter(w->ModeBox, QStringLiteral("20"));
    ASSERT_NE(w->MTEOffsetBox->text(), before);
    enterAsIs(w->MTEOffsetBox, before);
    EXPECT_NEAR(s.MTETotalErrorLimit, 0.4, 1e-12);
    EXPECT_EQ(s.MTEPctOfReading, 0);
}

TEST_F(UncertaintyModeTest, ExpandedUncertaintyGivesTheStandardUncertainty) {
    uncertaintyMode(95, 0, 2);
    AnalysisState& s = state();
    enter(w->MTEOffsetBox, QStringLiteral("3.920"));
    // k recomputed from p and v; u = 3.92 / 1.959963984540054 = 2.000036739... (hand).
    EXPECT_NEAR(s.MTECoverageFactor, 1.959963984540054, 1e-12);
    EXPECT_NEAR(s.MTEStandardUncertainty, 3.92 / 1.959963984540054, 1e-12);
    EXPECT_EQ(w->MTEFixedOffsetBox->text(), LocalText("2.000"));
    EXPECT_EQ(w->MTEOffsetBox->text(), LocalText("3.920"));
    EXPECT_FALSE(s.MTEStandardUncertaintyEntered);
    EXPECT_DOUBLE_EQ(s.MTEUpperLimit, 13.92);

    // With p = 0 the expanded uncertainty is stored and nothing else changes.
    s.MTEPctInTol = 0;
    enter(w->MTEOffsetBox, QStringLiteral("5"));
    EXPECT_EQ(s.MTETotalErrorLimit, 5);
    EXPECT_NEAR(s.MTEStandardUncertainty, 3.92 / 1.959963984540054, 1e-12);

    s.MTEPctInTol = 95;
    // u derived from U shows U's decimals, more for four significant digits, and keeps them
    // when the window is refreshed; U keeps the decimals typed. u = U / 1.959963984540054:
    // 0.5 -> 0.255107, 0.03 -> 0.0153064, 500 -> 255.107 (hand).
    struct Case {
        const char* typed;
        const char* shown;
        const char* uFormat;
        const char* totalFormat;
    };
    for (const Case& c : {Case{"0.5", "0.2551", "#,##0.0000", "#,##0.0"},
                          Case{"0.03", "0.01531", "#,##0.00000", "#,##0.00"},
                          Case{"500", "255.1", "#,##0.0", "#,##0"}}) {
        SCOPED_TRACE(c.typed);
        enter(w->MTEOffsetBox, QString::fromLatin1(c.typed));
        EXPECT_NEAR(s.MTEStandardUncertainty, QByteArray(c.typed).toDouble() / 1.959963984540054,
                    1e-12);
        EXPECT_EQ(w->MTEFixedOffsetBox->text(), LocalText(c.shown));
        EXPECT_EQ(s.MTEStandardUncertaintyFormat, c.uFormat);
        EXPECT_EQ(s.MTETotalFormat, c.totalFormat);
        w->RefreshMainScreen();
        EXPECT_EQ(w->MTEFixedOffsetBox->text(), LocalText(c.shown));
    }
}

TEST_F(UncertaintyModeTest, EnteredCoverageFactorGivesTheConfidenceLevel) {
    uncertaintyMode(90, 10, 2);
    state().MTECoverageFactorEntered = true;
    state().MTEPctInTolFormat = "#,##0.000000"; // of a level typed before, 90.000000
    enter(w->MTEPctOfReadingBox, QStringLiteral("0"));
    // (2 Normal(2) - 1) x 100 = 95.44997361036416 (mpmath).
    EXPECT_NEAR(state().MTEPctInTol, 95.44997361036416, 1e-10);
    EXPECT_EQ(w->MTEPctInTolBox->text(), LocalText("95.4500"));
    // Shown again, the computed level keeps its four decimals (not the typed level's six).
    w->RefreshMainScreen();
    EXPECT_EQ(w->MTEPctInTolBox->text(), LocalText("95.4500"));
    // The expanded uncertainty drives: k is recomputed from that p, which gives 2 back.
    EXPECT_NEAR(state().MTECoverageFactor, 2, 1e-9);
}

// A confidence level typed just short of 100 % is the one used, not 100 % (whose k is root
// three): the two-sided Student t factor of 99.99999 % at 12 degrees of freedom is
// 11.2389604378303 (mpmath, the regularized incomplete beta solved for the tail 1E-7).
TEST_F(UncertaintyModeTest, ConfidenceLevelIsUsedAsTyped) {
    uncertaintyMode(95, 12, 0);
    state().MTECoverageFactorEntered = true;
    enter(w->MTEPctInTolBox, QStringLiteral("99.99999"));
    EXPECT_EQ(state().MTEPctInTol, 99.99999);
    EXPECT_EQ(w->MTEPctInTolBox->text(), LocalText("99.99999"));
    EXPECT_NEAR(state().MTECoverageFactor, 11.2389604378303, 1e-6 * 11.2389604378303);
}

// A nominal change keeps an uncertainty given in ppm of the nominal value at its ppm value and
// moves the limits with the nominal value. k = 2 goes with p = 2 Normal(2) - 1 = 95.4499736 %
// (mpmath), which the MTE statistics derived after the change keep.
TEST_F(UncertaintyModeTest, NominalChangeKeepsPpmUncertaintiesInPpm) {
    AnalysisState& s = state();
    s.MTEOffsetUnits = "ppm";
    s.MTEOffsetScale = 100000; // 1,000,000 / 10
    s.MTEUnitsExponent = 6;
    s.MTEStandardUncertaintyFormat = "#,##0.000000";
    s.MTEStandardUncertainty = 0.0001; // 10 ppm of 10 V
    s.MTETotalErrorLimit = 0.0002;
    uncertaintyMode(95.4499736103641586, 0, 2);
    ASSERT_EQ(w->MTEFixedOffsetBox->text(), QStringLiteral("10"));
    enter(w->ModeBox, QStringLiteral("20"));
    EXPECT_DOUBLE_EQ(s.MTEOffsetScale, 50000);
    EXPECT_DOUBLE_EQ(s.MTEStandardUncertainty, 0.0002);
    EXPECT_DOUBLE_EQ(s.MTETotalErrorLimit, 0.0004);
    EXPECT_EQ(w->MTEFixedOffsetBox->text(), QStringLiteral("10"));
    EXPECT_DOUBLE_EQ(s.MTEUpperLimit, 20.0004);
    EXPECT_DOUBLE_EQ(s.MTELowerLimit, 19.9996);
}

// The coverage factor for p = 95 by the degrees of freedom typed: two-sided Student t factors
// for 0 < v < 4999 (mpmath root of the incomplete beta coverage), the normal quantile for
// infinitely many; the busy pointer only above 250. Halves of v round to the even neighbour.
TEST_F(UncertaintyModeTest, DegreesOfFreedomThresholds) {
    struct Case {
        const char* typed;
        const char* shows;
        double k;
        bool busy;
    };
    const double normal = 1.959963984540054;
    const Case cases[] = {
        {"10.5", "10", 2.2281388519862747, false},
        {"11.5", "12", 2.1788128296672289, false},
        {"250", "250", 1.9694983934211536, false},
        {"251", "251", 1.9694602272245438, true},
        {"4998", "4998", 1.9604387416545481, true},
        {"4999", "4999", normal, false},
        {"5000", "5000", normal, false},
        {"0", "0", normal, false},
        {"-3", "-3", normal, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        uncertaintyMode(95, 7, 0);
        enter(w->MTEPctOfReadingBox, QString::fromUtf8(c.typed));
        EXPECT_EQ(w->MTEPctOfReadingBox->text(), QString::fromUtf8(c.shows));
        EXPECT_EQ(state().MTEDegreesOfFreedom, QByteArray(c.shows).toDouble());
        EXPECT_NEAR(state().MTECoverageFactor, c.k, 1e-9);
        EXPECT_EQ(busyShown(), c.busy);
        EXPECT_FALSE(ui.busy) << "the default pointer comes back";
    }
}

// Every MTE entry of the uncertainty mode, and every SU entry, brings the test uncertainty and
// both ratio panels up to date as the expanded uncertainty does, without COMPUTE RISKS. SU 10
// +/- 1 at 95 % (sd = 1 / 1.959964 = 0.510213), MTE U = 0.25 at 95 % (or 25,000 ppm of 10);
// references by mpmath (30 digits): u = 0.25 / 1.959964 = 0.127553 (ratios 4.0); u typed 0.1
// (ratios 5.10213); v = 10, u = 0.25 / t(10) 2.2281389 = 0.112201 (ratios 4.54731); p = 99 %,
// u = 0.25 / 2.5758293 = 0.0970561 (ratios 5.25689). SU limits 10 +/- 2: sd = 2 / 1.959964
// (ratios 8.0); SU 99 %: sd = 1 / 2.5758293, UR = 3.04362, the TUR stays (at 0 % there is no
// SU sigma: no UR); nominal 20 with the MTE in ppm: U = 0.5, u = 0.255107 (ratios 2.0).
TEST_F(UncertaintyModeTest, EveryEntryBringsTheRatiosUpToDate) {
    struct Entry {
        QLineEdit* Veltrax::*box;
        const char* typed;
    };
    struct Case {
        const char* name;
        std::vector<Entry> entries;
        double testUncertainty;
        const char* ratio;
        const char* tur;
        bool ppm = false;
    };
    const double u = 0.127553364231163;
    const Case cases[] = {
        {"standard uncertainty", {{&Veltrax::MTEFixedOffsetBox, "0.1"}}, 0.1, "5.1 : 1", "5.1 : 1"},
        {"degrees of freedom",
         {{&Veltrax::MTEPctOfReadingBox, "10"}},
         0.112201265992529,
         "4.55 : 1",
         "4.55 : 1"},
        {"confidence level",
         {{&Veltrax::MTEPctInTolBox, "99"}},
         0.0970561207823661,
         "5.26 : 1",
         "5.26 : 1"},
        {"SU limits",
         {{&Veltrax::UpperLimitBox, "12"}, {&Veltrax::LowerLimitBox, "8"}},
         u,
         "8 : 1",
         "8 : 1"},
        {"SU % in-tolerance", {{&Veltrax::PctInTolBox, "99"}}, u, "3.044 : 1", "4 : 1"},
        {"SU % in-tolerance of 0, no SU sigma", {{&Veltrax::PctInTolBox, "0"}}, u, "", "4 : 1"},
        {"nominal value, MTE in ppm", {{&Veltrax::ModeBox, "20"}}, 2 * u, "2 : 1", "2 : 1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        AnalysisState& s = state();
        s.SUUpperLimit = 11;
        s.SULowerLimit = 9;
        s.SUUpperOffset = s.SULowerOffset = 1;
        s.SUUpperFixedOffset = s.SULowerFixedOffset = 1;
        s.SUPctInTol = 95;
        if (c.ppm) {
            s.MTEOffsetUnits = "ppm";
            s.MTEOffsetScale = 100000; // 1,000,000 / 10
            s.MTEUnitsExponent = 6;
        }
        uncertaintyMode(95, 0, 0);
        enter(w->MTEOffsetBox, c.ppm ? QStringLiteral("25000") : QStringLiteral("0.25"));
        ASSERT_NEAR(s.TestUncertainty, u, 1e-12);
        ASSERT_EQ(ui.caption("pnl_UncRatio"), "4 : 1");
        ASSERT_EQ(ui.caption("pnlTUR"), "4 : 1");

        for (const Entry& e : c.entries) {
            enter(w->*e.box, QString::fromUtf8(e.typed));
        }
        EXPECT_NEAR(s.TestUncertainty, c.testUncertainty, 1e-12);
        EXPECT_NEAR(s.MTEStandardUncertainty, c.testUncertainty, 1e-12);
        EXPECT_EQ(ui.caption("pnl_UncRatio"), test::Local(c.ratio));
        EXPECT_EQ(ui.caption("pnlTUR"), test::Local(c.tur));
        EXPECT_TRUE(ui.messages.empty());
    }
}

// One failure rule for the quiet derivation of either side: an entry that leaves a side's
// figures unknown empties the ratio panels that show them, with no message. 10 +/- 1 at 95 %
// measured with +/- 0.25 at 95 %: both ratios 1 / 0.25 = 4 (closed form). An MTE % in-tolerance
// of 0 or an MTE limit of 0 leaves no test uncertainty (both panels); an SU % in-tolerance of 0
// no SU standard deviation (the uncertainty ratio; the TUR reads the offset and the test
// uncertainty). Before, the MTE entries left both panels at the analysis before.
TEST_F(ValueEntryTest, AnEntryThatLeavesAFigureUnknownEmptiesItsRatioPanels) {
    struct Case {
        QLineEdit* Veltrax::*box;
        const char* ratio;
        const char* tur;
    };
    for (const Case& c :
         {Case{&Veltrax::MTEPctInTolBox, "", ""}, Case{&Veltrax::MTEFixedOffsetBox, "", ""},
          Case{&Veltrax::MTEOffsetBox, "", ""}, Case{&Veltrax::PctInTolBox, "", "4 : 1"},
          // An upper limit below the nominal value: COMPUTE RISKS refuses the tolerance.
          Case{&Veltrax::UpperLimitBox, "", ""}}) {
        SetUp();
        showExample();
        ASSERT_TRUE(RederiveStatisticsQuietly(state()));
        ASSERT_EQ(ui.caption("pnl_UncRatio"), "4 : 1");
        ASSERT_EQ(ui.caption("pnlTUR"), "4 : 1");
        enter(w->*c.box, QStringLiteral("0"));
        SCOPED_TRACE((w->*c.box)->objectName().toStdString());
        EXPECT_EQ(ui.caption("pnl_UncRatio"), c.ratio);
        EXPECT_EQ(ui.caption("pnlTUR"), c.tur);
        EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().text;
    }
}

// A sidedness click brings the ratio panels up to date without COMPUTE RISKS: 10 +/- 1 at 95 %
// measured with +/- 0.25 at 95 % has both ratios 4 : 1; single-sided, the SU standard deviation
// is 1 / z(0.95) = 0.607957 over u = 0.25 / z(0.975) = 0.127553, a ratio of 4.76629 (Python's
// NormalDist), "4.77" within 0.1 %, and there is no TUR ("N/A"); back to two-sided, 4 : 1 again.
// Before, the panels kept the ratios of the sidedness before.
TEST_F(ValueEntryTest, ASidednessClickBringsTheRatiosUpToDate) {
    showExample();
    ASSERT_TRUE(RederiveStatisticsQuietly(state()));
    ASSERT_EQ(ui.caption("pnlTUR"), "4 : 1");
    struct Case {
        QRadioButton* Veltrax::*option;
        const char* ratio;
        const char* tur;
    };
    for (const Case& c : {Case{&Veltrax::SingleUpperOption, "4.77 : 1", "N/A"},
                          Case{&Veltrax::TwoSideOption, "4 : 1", "4 : 1"},
                          Case{&Veltrax::SingleLowerOption, "4.77 : 1", "N/A"}}) {
        SCOPED_TRACE((w->*c.option)->objectName().toStdString());
        QTest::mouseClick(w->*c.option, Qt::LeftButton, {},
                          QPoint(4, (w->*c.option)->height() / 2));
        ASSERT_TRUE((w->*c.option)->isChecked());
        EXPECT_EQ(ui.caption("pnl_UncRatio"), test::Local(c.ratio));
        EXPECT_EQ(ui.caption("pnlTUR"), test::Local(c.tur));
    }
    EXPECT_TRUE(ui.messages.empty());
}

// A nominal change moves a % of reading part of the MTE error limit, and the ratios with it:
// 10 +/- 1 at 95 % measured with 0.25 + 1 % of reading at 95 %, nominal 10 -> 20: limit 0.45,
// u = 0.45 / 1.959964, both ratios 1 / 0.45 = 2.2222 (closed form), "2.22" within 0.1 %.
TEST_F(ValueEntryTest, ANominalChangeBringsTheRatiosUpToDate) {
    showExample();
    AnalysisState& s = state();
    s.SUUpperFixedOffset = s.SULowerFixedOffset = 1;
    enter(w->MTEPctOfReadingBox, QStringLiteral("1"));
    ASSERT_NEAR(s.MTETotalErrorLimit, 0.35, 1e-12);
    enter(w->ModeBox, QStringLiteral("20"));
    EXPECT_NEAR(s.MTETotalErrorLimit, 0.45, 1e-12);
    EXPECT_NEAR(s.TestUncertainty, 0.45 / 1.959963984540054, 1e-12);
    EXPECT_EQ(ui.caption("pnl_UncRatio"), test::Local("2.22 : 1"));
    EXPECT_EQ(ui.caption("pnlTUR"), test::Local("2.22 : 1"));
    EXPECT_TRUE(ui.messages.empty());
}

// A new analysis typed through shows both ratios once both sides are known, without COMPUTE
// RISKS, and no message mid-entry whatever is typed first (an SU % in-tolerance before any MTE
// data or SU limits brought up the missing-data message): 10 +/- 1 at 95 % measured with 0.25
// at 95 % (u = 0.127553, sd = 0.510213, both ratios 4.0; mpmath). Before, the uncertainty ratio
// stayed empty beside the TUR.
TEST_F(ValueEntryTest, ANewAnalysisTypedThroughShowsBothRatios) {
    enum class Order { SUFirst, MTEFirst, PctInTolFirst };
    struct Case {
        const char* name;
        Order order;
    };
    for (const Case& c : {Case{"SU first", Order::SUFirst}, Case{"MTE first", Order::MTEFirst},
                          Case{"SU % in-tolerance first", Order::PctInTolFirst}}) {
        SCOPED_TRACE(c.name);
        SetUp();
        const auto limits = [&] {
            enter(w->ModeBox, QStringLiteral("10"));
            enter(w->UpperLimitBox, QStringLiteral("11"));
            enter(w->LowerLimitBox, QStringLiteral("9"));
        };
        const auto pct = [&] { enter(w->PctInTolBox, QStringLiteral("95")); };
        const auto mte = [&] {
            enter(w->MTEFixedOffsetBox, QStringLiteral("0.25"));
            enter(w->MTEPctInTolBox, QStringLiteral("95"));
        };
        if (c.order == Order::MTEFirst) {
            enter(w->ModeBox, QStringLiteral("10"));
            mte();
            limits();
            pct();
        } else if (c.order == Order::SUFirst) {
            limits();
            pct();
            mte();
        } else {
            pct();
            limits();
            mte();
        }
        EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().text;
        EXPECT_NEAR(state().TestUncertainty, 0.127553364231164, 1e-12);
        EXPECT_NEAR(state().SUBiasStdDev, 0.510213456924654, 1e-9);
        EXPECT_EQ(ui.caption("pnl_UncRatio"), "4 : 1");
        EXPECT_EQ(ui.caption("pnlTUR"), "4 : 1");
    }
}

// A limit re-derived from a new nominal value and the offset typed shows the decimals of the
// figures typed, never the rounding of the subtraction (1001.959964 - 1000 is
// 1.95996399999991 in binary), nor a neighbour's decimals (the measuring system's total of six
// decimals padded 100.0002 to 100.000200): written, stored as the side's mask and so saved and
// printed.
TEST_F(ValueEntryTest, ANominalChangeKeepsTheDecimalsOfTheFiguresTyped) {
    struct Case {
        const char *nominal, *upper, *lower, *mte, *newNominal, *upperShown, *lowerShown, *format;
    };
    const Case cases[] = {
        {"10", "11.959964", "8.040036", "", "1000", "1,001.959964", "998.040036", "#,##0.000000"},
        {"1000", "1001.959964", "998.040036", "", "10", "11.959964", "8.040036", "#,##0.000000"},
        {"0.1", "0.3", "-0.1", "", "1000", "1,000.2", "999.8", "#,##0.0"},
        {"10", "10.0002", "9.9998", "0.000025", "100", "100.0002", "99.9998", "#,##0.0000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.newNominal);
        SetUp();
        enter(w->ModeBox, QString::fromUtf8(c.nominal));
        enter(w->UpperLimitBox, QString::fromUtf8(c.upper));
        enter(w->LowerLimitBox, QString::fromUtf8(c.lower));
        if (*c.mte != 0) {
            enter(w->MTEFixedOffsetBox, QString::fromUtf8(c.mte));
        }
        enter(w->ModeBox, QString::fromUtf8(c.newNominal));
        EXPECT_EQ(w->UpperLimitBox->text().trimmed(), LocalText(c.upperShown));
        EXPECT_EQ(w->LowerLimitBox->text().trimmed(), LocalText(c.lowerShown));
        EXPECT_EQ(state().UpperLimitFormat, c.format);
        EXPECT_EQ(state().LowerLimitFormat, c.format);
    }
}

// A limit is the nominal value and its offset: it shows, prints and files the decimals of both,
// typed as offsets ("Tolerances" display) or as limits, and after a new nominal value with a % of
// reading part (hand sums). 121.5 +/- 1 showed 123 / 121, the offset's decimals alone; the
// limits typed 123 / 120 about 121.5 showed the offsets 1.5 / 1.5 as "2".
TEST_F(ValueEntryTest, ALimitShowsTheDecimalsOfTheNominalAndOfItsOffset) {
    struct Case {
        const char *nominal, *upper, *lower;
        bool offsets;
        const char *upperShown, *lowerShown, *offsetShown;
    };
    const Case cases[] = {
        {"121.5", "1", "1", true, "122.5", "120.5", "1.0"},
        {"12.345", "0.01", "0.01", true, "12.355", "12.335", "0.010"},
        {"689.476", "1", "1", true, "690.476", "688.476", "1.000"},
        {"10", "0.0125", "0.0125", true, "10.0125", "9.9875", "0.0125"},
        {"7", "2", "2", true, "9", "5", "2"},
        {"121.5", "123", "120", false, "123.0", "120.0", "1.5"},
        // 2 ppm of 10.5 V is 0.000021 V: six decimals, where the units' exponent counts five.
        {"10.5", "2", "2", true, "10.500021 V", "10.499979 V", "2 ppm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.nominal) + " / " + c.upper);
        SetUp();
        AnalysisState& s = state();
        if (std::string(c.offsetShown).ends_with("ppm")) {
            s.ModeUnits = "V";
            s.SUOffsetUnits = "ppm";
            s.SUOffsetScale = 100000;
            s.SUUnitsExponent = 5;
        }
        enter(w->ModeBox, QString::fromUtf8(c.nominal));
        w->optOffsets[c.offsets ? 1 : 0]->setChecked(true);
        enter(w->UpperLimitBox, QString::fromUtf8(c.upper));
        enter(w->LowerLimitBox, QString::fromUtf8(c.lower));
        w->optOffsets[0]->setChecked(true);
        show();
        EXPECT_EQ(w->UpperLimitBox->text().trimmed(), LocalText(c.upperShown));
        EXPECT_EQ(w->LowerLimitBox->text().trimmed(), LocalText(c.lowerShown));
        const std::string summary = BuildSummaryText(s, DateTimeFields{});
        const std::string shown = c.offsetShown;
        const std::string offset = test::Local(shown.substr(0, shown.find(' '))) + "\r\n";
        EXPECT_NE(summary.find("Upper Tolerance Offset\t" + offset), std::string::npos);
        EXPECT_NE(summary.find("Lower Tolerance Offset\t" + offset), std::string::npos);
        w->optOffsets[1]->setChecked(true);
        show();
        EXPECT_EQ(w->UpperLimitBox->text().trimmed(), LocalText(c.offsetShown));
    }
}

// A tolerance of 0.5 + 0.2 % of reading on 250 (limits 251.000, typed through the parts), the
// nominal then typed 260: 0.5 + 0.52 = 1.02, so 261.02 / 258.98 (hand sums), where the count of
// the percentage's decimals less the nominal's magnitude showed "261.0". The measuring system's
// 0.05 + 0.0235 % follows the nominal: 0.10875 at 250, 0.1205 at 300, 0.10875 at 250 again
// (0.1088 showed).
TEST_F(ValueEntryTest, ANewNominalShowsTheDecimalsOfTheReadingPart) {
    AnalysisState& s = state();
    enter(w->ModeBox, QStringLiteral("250"));
    enter(w->MTEFixedOffsetBox, QStringLiteral("0.05"));
    enter(w->MTEPctOfReadingBox, QStringLiteral("0.0235"));
    EXPECT_EQ(w->MTEOffsetBox->text(), LocalText("0.10875"));
    for (bool upper : {true, false}) {
        (upper ? s.SUUpperFixedOffset : s.SULowerFixedOffset) = 0.5;
        (upper ? s.SUUpperPctOfReading : s.SULowerPctOfReading) = 0.2;
        (upper ? s.SUUpperFixedFormat : s.SULowerFixedFormat) = "#,##0.0";
    }
    enter(w->ModeBox, QStringLiteral("260"));
    show();
    EXPECT_EQ(w->UpperLimitBox->text().trimmed(), LocalText("261.02"));
    EXPECT_EQ(w->LowerLimitBox->text().trimmed(), LocalText("258.98"));
    const std::string summary = BuildSummaryText(s, DateTimeFields{});
    EXPECT_NE(summary.find("Upper Tolerance Offset\t" + test::Local("1.02") + "\r\n"),
              std::string::npos);
    enter(w->ModeBox, QStringLiteral("300"));
    EXPECT_EQ(w->MTEOffsetBox->text(), LocalText("0.1205"));
    enter(w->ModeBox, QStringLiteral("250"));
    EXPECT_EQ(w->MTEOffsetBox->text(), LocalText("0.10875"));
    show();
    EXPECT_EQ(w->MTEOffsetBox->text(), LocalText("0.10875"));
    EXPECT_TRUE(ui.messages.empty());
}

// A % in-tolerance typed in the main window is filed with the decimals typed (at most the four
// it is kept with): 91.7 was filed as "92" under the mask an earlier analysis left; the baseline
// % in-tolerance likewise, at least with two.
TEST_F(ValueEntryTest, APctInToleranceIsFiledAsTyped) {
    AnalysisState& s = state();
    s.SUPctInTolFormat = "#,##0";
    s.MTEPctInTolFormat = "#,##0";
    s.BaselineSUPctInTol = 91.725;
    s.BaselineMTEPctInTol = 85;
    enter(w->PctInTolBox, QStringLiteral("91.7"));
    enter(w->MTEPctInTolBox, QStringLiteral("95.4512"));
    EXPECT_EQ(s.MTEPctInTolFormat, "#,##0.0000");
    const std::string summary = BuildSummaryText(s, DateTimeFields{});
    for (const std::string& line :
         {"True % In-Tolerance\t" + test::Local("91.7") + "\r\n",
          "Subject Parameter % In-Tolerance\t" + test::Local("91.725") + "\r\n",
          "Measuring Parameter % In-Tolerance:\t" + test::Local("85.00") + "\r\n"}) {
        EXPECT_NE(summary.find(line), std::string::npos) << line;
    }
    // More than four decimals are filed as typed too, the figure with them.
    enter(w->PctInTolBox, QStringLiteral("91.712345"));
    EXPECT_EQ(s.SUPctInTolFormat, "#,##0.000000");
    EXPECT_EQ(s.SUPctInTol, 91.712345);
}

// A user who means +/- 1 types the limits 1 and -1 of the nominal value 150 ("Limits"
// display), SU 95 %, MTE 0.12 at 95 %: COMPUTE RISKS refuses the upper limit ("Must be greater
// than or equal to the mode."), so neither ratio panel shows a figure (the uncertainty ratio
// showed a number of dozens of digits). Typed correctly, both come back: 1 / 0.12 = 8.33
// (closed form, equal coverage of both), "8.33 : 1".
TEST_F(ValueEntryTest, NoRatioIsShownThatComputeRisksWouldRefuse) {
    enter(w->ModeBox, QStringLiteral("150"));
    enter(w->UpperLimitBox, QStringLiteral("1"));
    enter(w->LowerLimitBox, QStringLiteral("-1"));
    enter(w->PctInTolBox, QStringLiteral("95"));
    enter(w->MTEFixedOffsetBox, QStringLiteral("0.12"));
    enter(w->MTEPctInTolBox, QStringLiteral("95"));
    EXPECT_EQ(ui.caption("pnl_UncRatio"), "");
    EXPECT_EQ(ui.caption("pnlTUR"), "");
    EXPECT_TRUE(ui.messages.empty());

    enter(w->UpperLimitBox, QStringLiteral("151"));
    enter(w->LowerLimitBox, QStringLiteral("149"));
    EXPECT_EQ(ui.caption("pnl_UncRatio"), test::Local("8.33 : 1"));
    EXPECT_EQ(ui.caption("pnlTUR"), test::Local("8.33 : 1"));
}

// A measuring system limit built from its parts shows the decimals its parts have: 0.12 + 0.01 %
// of 150 is 0.12 + 0.015 = 0.135 (hand computation), three decimals where the count of the
// percentage's decimals less the nominal's magnitude gave two (0.14); in either order, and the
// refresh and a new nominal value keep them. A sum the decimals show as it is keeps them
// (0.12 + 0.01 % of 100 = 0.13).
TEST_F(ValueEntryTest, AMeasuringSystemTotalOfPartsShowsTheDecimalsOfItsParts) {
    struct Case {
        const char* name;
        const char* nominal;
        bool pctFirst;
        double total;
        const char* shown;
        const char* format;
    };
    const Case cases[] = {
        {"fixed part first", "150", false, 0.135, "0.135", "#,##0.000"},
        {"% of reading first", "150", true, 0.135, "0.135", "#,##0.000"},
        {"a sum shown as it is", "100", false, 0.13, "0.13", "#,##0.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        AnalysisState& s = state();
        enter(w->ModeBox, QString::fromUtf8(c.nominal));
        if (c.pctFirst) {
            enter(w->MTEPctOfReadingBox, QStringLiteral("0.01"));
        }
        enter(w->MTEFixedOffsetBox, QStringLiteral("0.12"));
        if (!c.pctFirst) {
            enter(w->MTEPctOfReadingBox, QStringLiteral("0.01"));
        }
        EXPECT_NEAR(s.MTETotalErrorLimit, c.total, 1e-15);
        EXPECT_EQ(w->MTEOffsetBox->text(), LocalText(c.shown));
        EXPECT_EQ(s.MTETotalFormat, c.format);
        w->RefreshMainScreen();
        EXPECT_EQ(w->MTEOffsetBox->text(), LocalText(c.shown));
        EXPECT_TRUE(ui.messages.empty());
    }
    // A new nominal value: 0.12 + 0.01 % of 250 = 0.145 (hand computation).
    enter(w->ModeBox, QStringLiteral("250"));
    EXPECT_NEAR(state().MTETotalErrorLimit, 0.145, 1e-15);
    EXPECT_EQ(w->MTEOffsetBox->text(), LocalText("0.145"));
}

// An opened analysis has the masks of its limits but not those of the offsets' fixed parts
// (they stay "#,##0.0000", as a new analysis has them): nominal 10, limits 10 +/- 1.959964, then
// nominal 1000 typed. The limits keep the six decimals they were typed with, 1,001.959964 and
// 998.040036, as the same steps typed into a new analysis give; the binary rounding of
// 1001.959964 - 1000 showed fourteen.
TEST_F(ValueEntryTest, ANominalChangeAfterAnOpenKeepsTheLimitsDecimals) {
    AnalysisState& s = state();
    s.SUMode = 10;
    s.SUModeFormat = "#,##0";
    s.SUUpperLimit = 11.959964;
    s.SULowerLimit = 8.040036;
    s.SUUpperOffset = s.SUUpperLimit - s.SUMode;
    s.SULowerOffset = s.SUMode - s.SULowerLimit;
    s.UpperLimitFormat = s.LowerLimitFormat = "#,##0.000000";
    s.SUUpperFixedOffset = s.SULowerFixedOffset = 1.959964;
    ASSERT_EQ(s.SUUpperFixedFormat, "#,##0.0000");
    show();
    enter(w->ModeBox, QStringLiteral("1000"));
    EXPECT_EQ(w->UpperLimitBox->text().trimmed(), LocalText("1,001.959964"));
    EXPECT_EQ(w->LowerLimitBox->text().trimmed(), LocalText("998.040036"));
    EXPECT_EQ(s.UpperLimitFormat, "#,##0.000000");
    EXPECT_EQ(s.LowerLimitFormat, "#,##0.000000");
    EXPECT_NEAR(s.SUUpperLimit, 1001.959964, 1e-12);
}

// ------------------------------------------------------------------------------ guardbands

// The guardband limits shown are the multipliers held times the tolerance offsets: a new
// tolerance moves them. Multipliers 0.7 on 10 +/- 1.959964, "Show Limits": 1.3719748; the upper
// limit 13 typed: 0.7 x 3 = 2.1 (it kept 1.3719748); "Symmetric" then copies 2.1 to the lower
// side, whose multiplier becomes 2.1 / 1.959964 (hand computation). A new nominal value moves
// them too.
TEST_F(ValueEntryTest, GuardbandLimitsShownFollowTheTolerance) {
    AnalysisState& s = state();
    enter(w->ModeBox, QStringLiteral("10"));
    enter(w->UpperLimitBox, QStringLiteral("11.959964"));
    enter(w->LowerLimitBox, QStringLiteral("8.040036"));
    enter(w->txt_GuardbandMultiplier[0], QStringLiteral("0.7"));
    enter(w->txt_GuardbandMultiplier[1], QStringLiteral("0.7"));
    w->chk_IncludeGuardbands->setChecked(true);
    w->optGuardbands[1]->setChecked(true);
    ASSERT_EQ(w->txt_GuardbandMultiplier[0]->text().trimmed(), LocalText("1.3719748"));

    enter(w->UpperLimitBox, QStringLiteral("13"));
    EXPECT_EQ(w->txt_GuardbandMultiplier[0]->text(), LocalText("2.1"));
    EXPECT_EQ(w->txt_GuardbandMultiplier[1]->text(), LocalText("1.3719748"));
    EXPECT_EQ(s.UpperGuardbandMultiplier, 0.7);

    w->chk_SymmetricGBands->setChecked(true);
    EXPECT_EQ(w->txt_GuardbandMultiplier[1]->text(), LocalText("2.1"));
    EXPECT_NEAR(s.LowerGuardbandMultiplier, 2.1 / 1.959964, 1e-12);
    EXPECT_EQ(s.UpperGuardbandMultiplier, 0.7);

    // Nominal 20: the upper limit 23 (offset 3) and the lower 18.040036 keep their offsets, and
    // the limits shown stay 2.1 (with the decimals of the limits re-derived).
    enter(w->ModeBox, QStringLiteral("20"));
    EXPECT_NEAR(s.SUUpperLimit, 23, 1e-12);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^") +
                                   QRegularExpression::escape(LocalText("2.1")) +
                                   QStringLiteral("0*$"))
                    .match(w->txt_GuardbandMultiplier[0]->text())
                    .hasMatch())
        << w->txt_GuardbandMultiplier[0]->text().toStdString();
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(ValueEntryTest, GuardbandLimitsInTheOffsetUnits) {
    AnalysisState& s = state();
    s.SUOffsetUnits = "V";
    s.SUMode = 10;
    s.SUUpperOffset = 0.5;
    s.SULowerOffset = 0.5;
    s.UpperLimitFormat = "#,##0.00";
    s.UpperGuardbandFormat = "#,##0.0";
    s.UpperGuardbandMultiplier = 0.8;
    show();
    w->optGuardbands[1]->setChecked(true);
    // 0.8 x 0.5 = 0.4 with the two decimals of the tolerance offset (0.50 V), no zero more.
    EXPECT_EQ(w->txt_GuardbandMultiplier[0]->text(), LocalText("0.40 V"));

    enter(w->txt_GuardbandMultiplier[0], QStringLiteral("0.25"));
    EXPECT_EQ(s.UpperGuardbandMultiplier, 0.5);
    EXPECT_EQ(s.UpperGuardbandFormat, "#,##0.00");
    EXPECT_TRUE(s.GuardbandsChanged);

    // A limit of 0.15 on an offset of 0.2 gives 0.75 (0.750000000000003 of 10 - 9.8): shown with
    // the decimals it needs, not as 0.8 (1 + 2 - 1 decimals).
    s.SULowerOffset = 10 - 9.8;
    s.LowerLimitFormat = "#,##0.0";
    enter(w->txt_GuardbandMultiplier[1], QStringLiteral("0.15"));
    EXPECT_NEAR(s.LowerGuardbandMultiplier, 0.75, 1e-14); // the offset's binary rounding
    EXPECT_EQ(s.LowerGuardbandFormat, "#,##0.00");
    w->optGuardbands[0]->setChecked(true);
    EXPECT_EQ(w->txt_GuardbandMultiplier[1]->text(), LocalText("0.75"));
    w->optGuardbands[1]->setChecked(true);

    // A side without a tolerance keeps its multiplier.
    s.SULowerOffset = 0;
    s.LowerGuardbandMultiplier = 0.9;
    enter(w->txt_GuardbandMultiplier[1], QStringLiteral("0.1"));
    EXPECT_EQ(s.LowerGuardbandMultiplier, 0.9);
}

TEST_F(ValueEntryTest, MultipliersOfZeroOrLessBecomeOne) {
    for (const char* typed : {"0", "-0.5", ""}) {
        SCOPED_TRACE(typed);
        state().UpperGuardbandMultiplier = 0.8;
        show();
        if (*typed) {
            enter(w->txt_GuardbandMultiplier[0], QString::fromUtf8(typed));
        } else {
            // The box emptied: the whole text selected on entry and deleted.
            typeInto(w->txt_GuardbandMultiplier[0], {});
            QTest::keyClick(w->txt_GuardbandMultiplier[0], Qt::Key_Backspace);
            leave();
        }
        EXPECT_EQ(state().UpperGuardbandMultiplier, 1);
        EXPECT_EQ(w->txt_GuardbandMultiplier[0]->text(), QStringLiteral("1"));
        EXPECT_TRUE(ui.messages.empty());
    }
    enter(w->txt_GuardbandMultiplier[1], QStringLiteral("0.75"));
    EXPECT_EQ(state().LowerGuardbandMultiplier, 0.75);
    EXPECT_EQ(state().LowerGuardbandFormat, "#,##0.00");
}

TEST_F(ValueEntryTest, SymmetricGuardbandStatesAreExclusive) {
    AnalysisState& s = state();
    s.SUOffsetUnits = "V";
    s.SUUpperOffset = 0.5;
    s.SULowerOffset = 0.25;
    s.UpperGuardbandMultiplier = 0.8;
    s.UpperGuardbandFormat = "#,##0.0";
    s.UpperLimitFormat = "#,##0.00";
    s.SymmetricGuardbandMultipliers = true;
    show();
    s.GuardbandsChanged = false;
    w->chk_SymmetricGBands->setChecked(true);
    EXPECT_TRUE(s.SymmetricGuardbandLimits);
    EXPECT_FALSE(s.SymmetricGuardbandMultipliers) << "the other display's state is cleared";
    EXPECT_EQ(s.LowerGuardbandMultiplier, 0.8);
    EXPECT_EQ(s.LowerGuardbandFormat, "#,##0.0");
    EXPECT_EQ(w->txt_GuardbandMultiplier[1]->text(), LocalText("0.8"));
    EXPECT_FALSE(w->txt_GuardbandMultiplier[1]->isEnabled());
    EXPECT_TRUE(s.GuardbandsChanged);

    // Typing in the upper box mirrors each keystroke; the program's own writes do not.
    typeInto(w->txt_GuardbandMultiplier[0], QStringLiteral("0.7"));
    EXPECT_EQ(w->txt_GuardbandMultiplier[1]->text(), LocalText("0.7"));
    leave();
    EXPECT_EQ(s.LowerGuardbandMultiplier, 0.7);

    w->optGuardbands[1]->setChecked(true);
    EXPECT_FALSE(w->chk_SymmetricGBands->isChecked());
    EXPECT_TRUE(w->txt_GuardbandMultiplier[1]->isEnabled());
    EXPECT_TRUE(s.SymmetricGuardbandLimits) << "kept for the multiplier display";

    // Checking it in the limit display: the lower limit copies the upper one (0.7 x 0.5 V =
    // 0.35 V, the tolerance's two decimals) and gives the lower multiplier 0.35 V / 0.25 V = 1.4.
    EXPECT_EQ(w->txt_GuardbandMultiplier[0]->text(), LocalText("0.35 V"));
    w->chk_SymmetricGBands->setChecked(true);
    EXPECT_TRUE(s.SymmetricGuardbandMultipliers);
    EXPECT_FALSE(s.SymmetricGuardbandLimits);
    EXPECT_EQ(w->txt_GuardbandMultiplier[1]->text(), LocalText("0.35 V"));
    EXPECT_NEAR(s.LowerGuardbandMultiplier, 1.4, 1e-12);
    EXPECT_FALSE(w->txt_GuardbandMultiplier[1]->isEnabled());

    w->optGuardbands[0]->setChecked(true);
    EXPECT_FALSE(w->chk_SymmetricGBands->isChecked());
}

TEST_F(ValueEntryTest, GuardbandEnterAppliesTheEntryInPlace) {
    AnalysisState& s = state();
    s.GuardbandsChanged = false;
    w->txt_GuardbandMultiplier[0]->setFocus(Qt::TabFocusReason);
    QTest::keyClick(w->txt_GuardbandMultiplier[0], Qt::Key_Return);
    EXPECT_FALSE(s.GuardbandsChanged) << "Enter in an untouched box";
    w->txt_GuardbandMultiplier[0]->selectAll();
    QTest::keyClicks(w->txt_GuardbandMultiplier[0], LocalText("0.9"));
    QTest::keyClick(w->txt_GuardbandMultiplier[0], Qt::Key_Return);
    EXPECT_TRUE(s.GuardbandsChanged);
    EXPECT_EQ(s.UpperGuardbandMultiplier, 0.9);
    EXPECT_TRUE(w->txt_GuardbandMultiplier[0]->hasFocus());
}

TEST_F(ValueEntryTest, IncludeGuardbandsIsIgnoredWhileLoading) {
    AnalysisState& s = state();
    s.RisksUpToDate = true;
    s.FormLoading = true;
    w->chk_IncludeGuardbands->setChecked(true);
    EXPECT_FALSE(s.IncludeGuardbands);
    EXPECT_TRUE(s.RisksUpToDate);
    s.FormLoading = false;
    w->chk_IncludeGuardbands->setChecked(false);
    w->chk_IncludeGuardbands->setChecked(true);
    EXPECT_TRUE(s.IncludeGuardbands);
    EXPECT_FALSE(s.RisksUpToDate);
}

} // namespace
} // namespace vx
