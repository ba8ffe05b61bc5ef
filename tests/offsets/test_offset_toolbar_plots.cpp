// The worksheet's toolbar, its units lists refilled after the units editor, and the bias
// distribution plots of the values typed but not yet accepted.
#include "OffsetWindowTest.h"

#include "engine/ValidateAndPrepare.h"

#include "../plots/PlotWindowTestSupport.h"
#include "frame/plain/NumberText.h"
#include "frame/ui/NumberControls.h"
#include "frame/ui/ToolbarImages.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QMenu>
#include <QRadioButton>
#include <QTimer>
#include <QToolBar>

#include <functional>
#include <utility>

namespace vx {
namespace {

using test::OffsetWindowTest;

// Reads the number at the front of a box that may also carry a unit: "5 mV" gives 5, in whatever
// unit the box shows. The caller divides by the scale where the analysis holds the value in mode
// units.
double shown(const QLineEdit* box) {
    return ParseNumber(box->text().toStdString());
}

// Registers counters in place of the two plot windows, so a test can tell that a plot was asked
// for without one being drawn. Tests here call SetUp and TearDown themselves to start again from a
// fresh analysis, on top of the calls GoogleTest makes around the body. Both must therefore
// tolerate running twice in a row, and the pointer o has to be fetched anew by opening the
// worksheet again.
class OffsetToolbarTest : public OffsetWindowTest {
protected:
    void SetUp() override {
        OffsetWindowTest::SetUp();
        // Reset here as well as in the initializer, because one test object can run SetUp several
        // times and a count must not carry over.
        plotsShown = 0;
        for (const char* plot : {"SUPlot", "MTEPlot"}) {
            ui.qt().registerWindow(plot, [this] { ++plotsShown; });
        }
    }
    // The toolbar button of a key, clicked as the user does.
    void click(const char* key) {
        for (QAction* a : o->tb_Offset->actions()) {
            if (ToolbarKey(a) == key) {
                // A real mouse click on the button's widget also covers the link from the button
                // to its command, which a direct call of tb_Offset_ButtonClick skips.
                QTest::mouseClick(o->tb_Offset->widgetForAction(a), Qt::LeftButton);
                return;
            }
        }
        // Not fatal: the test goes on after a mistyped key, so the expectations that follow may
        // fail as well.
        ADD_FAILURE() << "no button " << key;
    }
    int plotsShown = 0;
};

TEST_F(OffsetToolbarTest, ButtonsInOrder) {
    openFromMain();
    // An empty key stands for a separator. The bar both begins and ends with one, and they count
    // as positions: "reliability" is 12 and "plotMTE" is 16.
    const char* keys[] = {
        "",      "OK",     "cancel",  "",      "undo", "cut",         "copy",
        "paste", "delete", "",        "units", "",     "reliability", "biasRef",
        "",      "plotSU", "plotMTE", "",      "run",  "spreadsheet", "calculator",
        "",      "help",   ""};
    const QList<QAction*> buttons = o->tb_Offset->actions();
    // Fatal on purpose, since the loop below indexes both lists up to 23.
    ASSERT_EQ(buttons.size(), 24);
    for (int i = 0; i < 24; ++i) {
        EXPECT_EQ(ToolbarKey(buttons[i]), keys[i]) << i;
        EXPECT_EQ(buttons[i]->isSeparator(), *keys[i] == '\0') << i;
    }
    EXPECT_EQ(buttons[12]->toolTip(), QStringLiteral("Defing Reliability Model"));
    EXPECT_EQ(buttons[1]->toolTip(), QStringLiteral("Accept Changes"));
    EXPECT_EQ(buttons[16]->toolTip(), QStringLiteral("Plot MTE Distribution"));

    // A separator or an unknown key does nothing.
    const AnalysisState before = state();
    o->tb_Offset_ButtonClick("");
    // Keys are case-sensitive: "ok" is not "OK". If it were taken for it, the worksheet would
    // close and the next check would fail.
    o->tb_Offset_ButtonClick("ok");
    EXPECT_TRUE(OffsetCalcLoaded());
    EXPECT_TRUE(ui.windowsShown.empty());
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(state().DataChanged, before.DataChanged);
}

TEST_F(OffsetToolbarTest, EachKeyReachesItsCommand) {
    AnalysisState& s = state();
    openFromMain();
    // The condition is a function because it has to be evaluated after the click, against what the
    // click left in the recorded calls.
    struct Case {
        const char* key;
        std::function<bool()> reached;
    };
    // For the spreadsheet and the calculator either outcome counts, a program started or a
    // message, so the test does not depend on which of the two the command comes to.
    const Case windows[] = {
        {"units", [this] { return ui.windowsShown == std::vector<std::string>{"UnitsRevision"}; }},
        {"run", [this] { return ui.windowsShown == std::vector<std::string>{"form_RunExternal"}; }},
        {"plotSU", [this] { return plotsShown == 1 && state().PlotShowsSU; }},
        {"plotMTE", [this] { return plotsShown == 1 && state().PlotShowsMTE; }},
        {"help", [this] { return ui.helpCalls.size() == 1 && ui.helpCalls[0].context == 1094; }},
        {"spreadsheet", [this] { return !ui.messages.empty() || !ui.programsStarted.empty(); }},
        {"calculator", [this] { return !ui.messages.empty() || !ui.programsStarted.empty(); }},
    };
    // The records are emptied before each click because the conditions compare whole lists or
    // exact counts. A window left over from the key before would make the next one fail.
    for (const Case& c : windows) {
        ui.windowsShown.clear();
        ui.messages.clear();
        ui.helpCalls.clear();
        ui.programsStarted.clear();
        plotsShown = 0;
        click(c.key);
        EXPECT_TRUE(c.reached()) << c.key;
    }

    // The edit commands act on the focused box; cut, paste and delete mark the edit.
    typeIn(o->SUUpperFixedBox, "12");
    o->SUUpperFixedBox->selectAll();
    o->tb_Offset_ButtonClick("copy");
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("12"));
    // The order matters: cut empties the box, paste puts the "12" from the clipboard back, and
    // delete then has a selection to remove. EntryEdited is cleared on each pass so that one
    // command's mark is not credited to the next.
    for (const char* key : {"cut", "paste", "delete"}) {
        o->EntryEdited = false;
        o->SUUpperFixedBox->selectAll();
        o->tb_Offset_ButtonClick(key);
        EXPECT_TRUE(o->EntryEdited) << key;
    }
    // The figure is put in by code, so the typed 5 is the one step to undo. Undo returns to "7"
    // and leaves nothing further to take back.
    ShowFigure(o->SUUpperFixedBox, 7, QStringLiteral("7"));
    QTest::keyClicks(o->SUUpperFixedBox, QStringLiteral("5"));
    o->tb_Offset_ButtonClick("undo");
    EXPECT_EQ(o->SUUpperFixedBox->text(), QStringLiteral("7"));
    EXPECT_FALSE(o->SUUpperFixedBox->isUndoAvailable());
    leave();

    s.SUPctInTol = 90; // a change, so that Cancel asks
    // Set before the click, because the question is asked and answered while the click is still
    // being handled.
    ui.answer(msg::No);
    click("cancel");
    EXPECT_FALSE(OffsetCalcLoaded());
    // Cancel has closed the worksheet, so OK needs a new one over a fresh analysis.
    TearDown();
    SetUp();
    openFromMain();
    click("OK");
    EXPECT_FALSE(OffsetCalcLoaded());
}

TEST_F(OffsetToolbarTest, ReliabilityAndBiasReferencePopUpTheirMenus) {
    openFromMain();
    const std::pair<const char*, QMenu*> buttons[] = {{"reliability", o->mnuReliability},
                                                      {"biasRef", o->mnuBias}};
    for (const auto& [key, menu] : buttons) {
        // The menu waits for a choice; closing it chooses nothing.
        QWidget* popup = nullptr;
        // Has to be started before the command, which does not return while the menu is open. The
        // timer fires inside the menu's own event loop and closes it; without it the test would
        // hang. The local popup is still alive then, so capturing it by reference works.
        QTimer::singleShot(50, o, [&popup] {
            popup = QApplication::activePopupWidget();
            if (popup) {
                popup->close();
            }
        });
        o->tb_Offset_ButtonClick(key);
        // Comparing the pointers shows that the right menu came up, not just some menu. A null
        // popup means none was open when the timer fired.
        EXPECT_EQ(popup, menu) << key;
        EXPECT_TRUE(ui.windowsShown.empty()) << key;
    }
}

TEST_F(OffsetToolbarTest, ReloadUnitsAfterTheEditor) {
    AnalysisState& s = state();
    s.MeasurementArea = "None";
    // An editor that changes nothing, so what follows comes from the reload alone.
    ui.qt().registerWindow("UnitsRevision", [] {});
    openFromMain();
    const std::string modeUnits = s.ModeUnits;
    // Values that do not fit an analysis without a measurement area. The reload has to replace
    // them with empty units and a scale of 1, while the mode units stay as they were after
    // opening.
    s.SUOffsetUnits = "mV";
    s.MTEOffsetUnits = "mV";
    s.SUOffsetScale = 1000;
    s.MTEOffsetScale = 1000;
    click("units");
    EXPECT_EQ(s.SUOffsetUnits, "");
    EXPECT_EQ(s.MTEOffsetUnits, "");
    EXPECT_EQ(s.SUOffsetScale, 1);
    EXPECT_EQ(s.MTEOffsetScale, 1);
    EXPECT_EQ(s.ModeUnits, modeUnits);
    EXPECT_EQ(o->MeasAreaBox->currentIndex(), -1);
    TearDown();

    // The editor renames the volt: the lists keep the volt the analysis holds at its size, with
    // one message, and the database's "Volt" beside it.
    SetUp();
    const QString path = QString::fromStdString(state().UnitsDatabasePath);
    // Plays the part of the editor: the database changes while the window is shown, before the
    // lists are refilled. The path is captured by value because the function runs later, during
    // the click.
    ui.qt().registerWindow("UnitsRevision", [path] {
        test::RawDatabase db(path);
        db.exec(QStringLiteral("UPDATE Units SET Units = 'Volt' WHERE Units = 'V'"));
    });
    openFromMain();
    // The reload must neither set nor clear DataChanged, so both values are tried. On the second
    // pass the UPDATE finds no "V" left to rename, yet the message and the lists must come out the
    // same.
    for (const bool changed : {false, true}) {
        ui.messages.clear();
        state().DataChanged = changed;
        click("units");
        EXPECT_EQ(o->ModeUnitsBox->currentText(), QStringLiteral("V"));
        // UnitMultipliers runs parallel to the units list, so the selected position must lead to
        // the volt's own multiplier, 1. A list refilled without its multipliers would fail here.
        EXPECT_EQ(state().UnitMultipliers[o->ModeUnitsBox->currentIndex()], 1);
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].title, "Measurement Units");
        EXPECT_EQ(ui.messages[0].text,
                  "The units database does not hold these units of the analysis (DC Voltage) at "
                  "the sizes the analysis was made with: V.\r\nThe analysis keeps its own sizes "
                  "for them, so its figures do not change.");
        EXPECT_EQ(o->MeasAreaBox->currentText(), QStringLiteral("DC Voltage"));
        EXPECT_EQ(o->ModeUnitsBox->findText(QStringLiteral("Volt")), 2);
        EXPECT_EQ(state().DataChanged, changed);
    }
}

// The editor removes or renames the area in use: the area box keeps its name without a
// selection (the "Ratio" area, first in the list, is not taken), the three units lists keep the
// analysis's volt after one message, and an entry afterwards reads the area the analysis holds.
TEST_F(OffsetToolbarTest, ReloadUnitsAfterTheAreaInUseIsGone) {
    // Two edits of two statements each: adjacent literals join into one string, which is split
    // again at ";" below. No statement may therefore contain a semicolon itself.
    const char* edits[] = {
        "DELETE FROM Units WHERE [Measurement Area] = 'DC Voltage';"
        "DELETE FROM Areas WHERE [Measurement Area] = 'DC Voltage'",
        "UPDATE Units SET [Measurement Area] = 'DC Volts' WHERE [Measurement Area] = 'DC Voltage';"
        "UPDATE Areas SET [Measurement Area] = 'DC Volts' WHERE [Measurement Area] = 'DC Voltage'",
    };
    for (const char* edit : edits) {
        SCOPED_TRACE(edit);
        // Each edit needs a database the edit before has not touched.
        SetUp();
        const QString path = QString::fromStdString(state().UnitsDatabasePath);
        ui.qt().registerWindow("UnitsRevision", [path, edit] {
            test::RawDatabase db(path);
            for (const QString& sql : QString::fromLatin1(edit).split(QLatin1Char(';'))) {
                db.exec(sql);
            }
        });
        openFromMain();
        // Cleared after opening, so that the check below shows the reload itself does not mark the
        // analysis as changed.
        state().DataChanged = false;
        click("units");
        EXPECT_EQ(o->MeasAreaBox->currentIndex(), -1);
        EXPECT_EQ(o->MeasAreaBox->placeholderText(), QStringLiteral("DC Voltage"));
        EXPECT_EQ(o->MeasAreaBox->findText(QStringLiteral("DC Voltage")), -1);
        // With the area gone the database offers no units for it, so each list holds just the one
        // the analysis uses.
        for (QComboBox* list : {o->ModeUnitsBox, o->SUOffsetUnitsBox, o->MTEOffsetUnitsBox}) {
            EXPECT_EQ(list->count(), 1);
            EXPECT_EQ(list->currentText(), QStringLiteral("V"));
        }
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].title, "Measurement Units");
        EXPECT_EQ(state().MeasurementArea, "DC Voltage");
        EXPECT_FALSE(state().DataChanged);

        // A later entry stores the area the box shows, not the first area of the list.
        type(o->SUUpperFixedBox, "2");
        EXPECT_EQ(state().MeasurementArea, "DC Voltage");
        TearDown();
    }
}

TEST_F(OffsetToolbarTest, RefusedPlots) {
    struct Case {
        const char* what;
        std::function<void()> before; // after opening
        bool su;
        const char* text; // nullptr: the plot is shown
    };
    const Case cases[] = {
        {"MTE limit 0",
         [this] {
             type(o->MTEFixedBox, "0");
             type(o->MTEPctBox, "0");
         },
         false, "No measuring parameter tolerance data have been entered."},
        {"MTE % 0, tolerances", [this] { type(o->txt_PctInTol[1], "0"); }, false,
         "Please enter a measuring parameter % in-tolerance."},
        {"MTE % 0, uncertainty",
         [this] {
             // Switches to the uncertainty entry, where the same zero % gives a different message.
             // The 0.5 keeps the limit from being zero, so that the % is what gets refused.
             o->opt_MTETolerance[1]->setChecked(true);
             type(o->MTEOffsetBox, "0.5");
             type(o->txt_PctInTol[1], "0");
         },
         false, "Please enter a measuring parameter confidence level or coverage factor."},
        {"SU two-sided without offsets",
         [this] {
             type(o->SUUpperFixedBox, "0");
             type(o->SULowerFixedBox, "0");
         },
         true, "No subject parameter tolerance data have been entered."},
        {"SU two-sided with only a lower offset", [this] { type(o->SUUpperFixedBox, "0"); }, true,
         nullptr},
        {"SU single-sided lower reads the upper row",
         [this] {
             // The lower row keeps its value, but a zero in the upper row is enough for a refusal.
             // In the two-sided case above, a remaining lower offset was enough to plot.
             o->opt_Tolerance[2]->setChecked(true);
             type(o->SUUpperFixedBox, "0");
         },
         true, "No subject parameter tolerance data have been entered."},
        {"SU % 0", [this] { type(o->txt_PctInTol[0], "0"); }, true,
         "Please enter a subject parameter % in-tolerance."},
    };
    for (const Case& c : cases) {
        SetUp();
        AnalysisState& s = state();
        openFromMain();
        c.before();
        // From here the fields are given values the plot command must overwrite. This comes after
        // the case's own typing, which may write some of them itself.
        ui.messages.clear();
        s.OffsetsInUse = false;
        s.MTEPlotOpen = s.SUPlotOpen = false;
        s.MTENominal = -1;
        s.MeasurementArea = s.ModeUnits = "";
        c.su ? o->PlotSUBiasDistribution() : o->PlotMTEBiasDistribution();
        EXPECT_EQ(plotsShown, c.text ? 0 : 1) << c.what;
        EXPECT_EQ(s.OperationFailed, c.text != nullptr) << c.what;
        if (c.text) {
            // The recomputations before the check may have spoken first.
            ASSERT_FALSE(ui.messages.empty()) << c.what;
            EXPECT_EQ(ui.messages.back().text, c.text) << c.what;
            EXPECT_EQ(ui.messages.back().title,
                      c.su ? "Subject Parameter Plot" : "Measuring Parameter Plot");
            EXPECT_EQ(ui.messages.back().style, msg::Exclamation) << c.what;
        }
        // Written before any refusal.
        EXPECT_TRUE(s.OffsetsInUse) << c.what;
        // The flag of the plot asked for is set even when the plot is refused; the other one stays
        // false.
        EXPECT_EQ(s.MTEPlotOpen, !c.su) << c.what;
        EXPECT_EQ(s.SUPlotOpen, c.su) << c.what;
        EXPECT_EQ(s.MeasurementArea, "DC Voltage") << c.what;
        EXPECT_EQ(s.ModeUnits, "V") << c.what;
        EXPECT_EQ(s.MTENominal, 10) << c.what;
        TearDown();
    }
}

TEST_F(OffsetToolbarTest, PlotsStoreTheShownValuesInModeUnits) {
    AnalysisState& s = state();
    // Different units on the two sides, so that mixing up the scales would show: 1 V is 1,000 mV
    // and 1,000,000 uV.
    s.SUOffsetUnits = "mV";
    s.MTEOffsetUnits = "uV";
    s.OffsetDisplayToleranceUnits = true;
    openFromMain();
    type(o->SUUpperFixedBox, "5");
    type(o->SULowerFixedBox, "3");
    type(o->MTEFixedBox, "250");
    // With no % of reading, the limit is the fixed part alone: 250 uV, or 0.00025 V.
    type(o->MTEPctBox, "0");
    o->PlotSUBiasDistribution();
    ASSERT_EQ(plotsShown, 1);
    EXPECT_EQ(o->SUUpperOffsetBox->text(), QStringLiteral("5 mV"));
    EXPECT_DOUBLE_EQ(s.SUOffsetScale, 1000);
    EXPECT_DOUBLE_EQ(s.MTEOffsetScale, 1000000);
    // The limits are held in mode units around the mode of 10 V: 10 + 5 / 1000 = 10.005 and 10 - 3
    // / 1000 = 9.997.
    EXPECT_DOUBLE_EQ(s.SUUpperLimit, 10.005);
    EXPECT_DOUBLE_EQ(s.SULowerLimit, 9.997);
    EXPECT_DOUBLE_EQ(s.MTETotalErrorLimit, shown(o->MTEOffsetBox) / 1e6);
    EXPECT_DOUBLE_EQ(s.MTETotalErrorLimit, 0.00025);
    // "5 mV" has no decimals; in volts it needs three more.
    EXPECT_EQ(s.UpperLimitFormat, "#,##0.000");
    EXPECT_EQ(s.LowerLimitFormat, "#,##0.000");

    // The boxes now show volts, so their numbers are compared without a scale. The stored limits
    // must not move, since only the display has changed.
    o->ModeUnitsButton->setChecked(true);
    o->PlotMTEBiasDistribution();
    EXPECT_EQ(plotsShown, 2);
    EXPECT_DOUBLE_EQ(s.SUUpperOffset, shown(o->SUUpperOffsetBox));
    EXPECT_DOUBLE_EQ(s.SUUpperLimit, 10.005);
    EXPECT_DOUBLE_EQ(s.MTETotalErrorLimit, shown(o->MTEOffsetBox));
    TearDown();

    SetUp();
    state().MeasurementArea = "None";
    // Without a measurement area there is nothing to convert, so the odd scale of 7 must become 1
    // when the plot stores its values.
    state().SUOffsetScale = state().MTEOffsetScale = 7;
    openFromMain();
    o->PlotMTEBiasDistribution();
    EXPECT_EQ(state().SUOffsetScale, 1);
    EXPECT_EQ(state().MTEOffsetScale, 1);
}

// Based on OffsetWindowTest directly, because it needs the real plot window where the other
// fixture only counts.
TEST_F(OffsetWindowTest, SUPlotOfUnacceptedValuesThenCancel) {
    ui.qt().registerWindow(
        "SUPlot", [] { ShowSUPlot(); }, [] { UnloadSUPlot(); });
    AnalysisState& s = state();
    s.ToleranceTwoSided = false;
    s.ToleranceSingleUpper = true;
    // A pair the worksheet will disturb: switching the check box on and off clears
    // PhysLimitEntered, and Cancel has to bring it back.
    s.PhysLimitRequired = false;
    s.PhysLimitEntered = true;
    RederiveStatisticsQuietly(s); // the statistics of the analysis, as Cancel derives them again
    const offsets::WorksheetSnapshot beforeOpening = offsets::SnapshotState(s);
    openFromMain();
    type(o->SUUpperFixedBox, "2");
    // Checked first because unchecking a box that is already unchecked sends no signal, and the
    // worksheet would not react.
    o->chk_PhysicalLimit->setChecked(true);
    o->chk_PhysicalLimit->setChecked(false);

    QObject context;
    int draws = 0;
    double drawnLimit = 0;
    // The limit is read at the moment of drawing, since Cancel later puts the old one back. The
    // typed 2 on the mode of 10 must give 12 there.
    test::WhenDrawn<SUPlot>(&context, [&](SUPlot* plot) {
        draws = plot->DrawCount();
        drawnLimit = state().SUUpperLimit;
    });
    o->tb_Offset_ButtonClick("plotSU");
    EXPECT_EQ(draws, 1);
    EXPECT_DOUBLE_EQ(drawnLimit, 12);
    EXPECT_FALSE(s.PhysLimitEntered);

    ui.answer(msg::No);
    o->mnu_Cancel_Click();
    EXPECT_FALSE(OffsetCalcLoaded());
    // The snapshot was taken before the worksheet opened, so this covers what opening, typing and
    // plotting wrote. The upper limit goes from 12 back to 11.
    EXPECT_TRUE(offsets::SnapshotState(s) == beforeOpening);
    EXPECT_DOUBLE_EQ(s.SUUpperLimit, 11);
    EXPECT_TRUE(s.PhysLimitEntered);
    EXPECT_FALSE(s.PhysLimitRequired);
}

} // namespace
} // namespace vx
