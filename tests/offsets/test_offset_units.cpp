// The worksheet's units lists and the measuring parameter's boxes: unit factors with their
// "ppm" rules, a new unit processed once when its list is left, the display units, and the MTE
// given by tolerances or by an uncertainty (degrees of freedom, coverage factor, confidence).
#include "OffsetWindowTest.h"

#include "frame/plain/NumberText.h"
#include "frame/ui/NumberControls.h"

#include "EventQueue.h"
#include "frame/ui/WindowInstance.h"

#include <QComboBox>
#include <QLabel>
#include <QRadioButton>

#include <boost/math/distributions/students_t.hpp>

#include <cmath>

namespace vx {
namespace {

using test::OffsetWindowTest;

// The two-sided Student t factor, computed here with Boost, independently of the engine.
double TFactor(double df, double p) {
    return boost::math::quantile(boost::math::students_t(df), (1 + p) / 2);
}

double shown(const QLineEdit* box) {
    return ParseNumber(box->text().toStdString());
}

class OffsetUnitsTest : public OffsetWindowTest {
protected:
    // Enters a list, selects a unit and leaves it, as a user picks from the drop-down.
    void choose(QComboBox* list, const char* unit) {
        list->setFocus(Qt::TabFocusReason);
        list->setCurrentIndex(list->findText(QString::fromUtf8(unit)));
        leave();
    }
    int at(const QComboBox* list, const char* unit) {
        return list->findText(QString::fromUtf8(unit));
    }
    // Enters a list and moves it to a unit with the arrow keys, as a user picks it; the list
    // keeps the focus.
    void pick(QComboBox* list, const char* unit) {
        list->setFocus(Qt::TabFocusReason);
        const int steps = at(list, unit) - list->currentIndex();
        for (int i = 0; i < std::abs(steps); ++i) {
            QTest::keyClick(list, steps > 0 ? Qt::Key_Down : Qt::Key_Up);
        }
        test::RunQueuedEvents();
    }
};

TEST_F(OffsetUnitsTest, PpmOfANegativeModeStoresItsMultiplier) {
    AnalysisState& s = state();
    s.SUMode = -250;
    s.SUUpperLimit = -249;
    s.SULowerLimit = -251;
    openFromMain();
    choose(o->SUOffsetUnitsBox, "ppm");
    EXPECT_DOUBLE_EQ(s.UnitMultipliers[at(o->SUOffsetUnitsBox, "ppm")], -0.00025);
    EXPECT_DOUBLE_EQ(s.SUOffsetScale, 4000); // 1,000,000 / 250
}

TEST_F(OffsetUnitsTest, MillivoltOffsetsOfAVoltMode) {
    AnalysisState& s = state();
    openFromMain();
    choose(o->SUOffsetUnitsBox, "mV");
    EXPECT_DOUBLE_EQ(s.SUOffsetScale, 1000);
    o->opt_Tolerance[1]->setChecked(true);
    type(o->SUUpperFixedBox, "5");
    EXPECT_DOUBLE_EQ(shown(o->SUUpperOffsetBox), 0.005);
    EXPECT_TRUE(o->SUUpperOffsetBox->text().endsWith(QStringLiteral(" V")));
    EXPECT_DOUBLE_EQ(s.SUUpperLimit, 10.005);
    o->OffsetUnitsButton->setChecked(true);
    EXPECT_TRUE(s.OffsetDisplayToleranceUnits);
    EXPECT_DOUBLE_EQ(shown(o->SUUpperOffsetBox), 5);
    EXPECT_TRUE(o->SUUpperOffsetBox->text().endsWith(QStringLiteral(" mV")));
}

// A limit or offset built from a fixed part in the tolerance units and a % of reading, where the
// entries' decimals round it (mode 10 y, tolerances in x, 1 y = 100/3 x): the box shows at least
// four significant digits, and the analysis keeps the value computed, not the one read back
// from the rounded box. Expected values are the closed form fixed / (100/3) + % / 100 x 10 y.
TEST_F(OffsetUnitsTest, ADerivedTotalIsStoredAsComputed) {
    enum Row { MTE, SUUpper, SULower };
    struct Case {
        Row row;
        const char* fixed;
        const char* pct;
        const char* shown; // the entries' own decimals would show 0.33 x, 0.33 x, -0.27 x
        double stored;     // MTETotalErrorLimit, SUUpperLimit, SULowerLimit (y)
    };
    const double f = 100.0 / 3;
    const Case cases[] = {
        {MTE, "0.3", "0.01", "0.3333 x", 0.3 / f + 0.0001 * 10},
        {SUUpper, "0.3", "0.01", "0.3333 x", 10 + 0.3 / f + 0.0001 * 10},
        {SULower, "0.2", "0.02", "-0.2667 x", 10 - (0.2 / f + 0.0002 * 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        AnalysisState& s = state();
        s.MeasurementArea = "Ratio";
        s.ModeUnits = "y";
        s.SUOffsetUnits = s.MTEOffsetUnits = "x";
        s.OffsetDisplayToleranceUnits = true;
        s.SymmetricTolerances = false;
        open();
        QLineEdit* const fixed[] = {o->MTEFixedBox, o->SUUpperFixedBox, o->SULowerFixedBox};
        QLineEdit* const pct[] = {o->MTEPctBox, o->SUUpperPctBox, o->SULowerPctBox};
        QLineEdit* const total[] = {o->MTEOffsetBox, o->SUUpperOffsetBox, o->SULowerOffsetBox};
        type(fixed[c.row], c.fixed);
        type(pct[c.row], c.pct);
        EXPECT_EQ(total[c.row]->text().toStdString(), test::Local(c.shown));
        o->mnu_OK_Click();
        ASSERT_FALSE(OffsetCalcLoaded());
        const double stored[] = {s.MTETotalErrorLimit, s.SUUpperLimit, s.SULowerLimit};
        EXPECT_NEAR(stored[c.row], c.stored, 1e-12);
        if (c.row == MTE) {
            EXPECT_NEAR(s.MTEUpperLimit, 10 + c.stored, 1e-12);
        }
        SetUp();
    }
}

TEST_F(OffsetUnitsTest, PpmModeUnitsAndARelativeUnitOfAZeroMode) {
    AnalysisState& s = state();
    openFromMain();
    choose(o->ModeUnitsBox, "ppm");
    for (QComboBox* list : {o->SUOffsetUnitsBox, o->MTEOffsetUnitsBox}) {
        EXPECT_EQ(list->currentText(), QStringLiteral("ppm"));
        EXPECT_FALSE(list->isEnabled());
    }
    EXPECT_EQ(s.ModeUnits, "ppm");
    EXPECT_EQ(o->pnl_PhysLimitUnits->text(), QStringLiteral(" ppm"));
    choose(o->ModeUnitsBox, "V");
    for (QComboBox* list : {o->SUOffsetUnitsBox, o->MTEOffsetUnitsBox}) {
        EXPECT_EQ(list->currentText(), QStringLiteral("ppm"));
        EXPECT_TRUE(list->isEnabled());
    }
    TearDown();

    SetUp();
    state().SUMode = 0;
    openFromMain();
    const std::string units = state().MTEOffsetUnits;
    choose(o->MTEOffsetUnitsBox, "ppm");
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].title, "Undefined Relative Unit");
    EXPECT_EQ(ui.messages[0].style, msg::OkOnly);
    EXPECT_EQ(
        ui.messages[0].text,
        "MTE units cannot be \"ppm\" when the Mode.\r\nis zero.  Please select another unit.");
    EXPECT_EQ(o->MTEOffsetUnitsBox->currentText(), QStringLiteral("V"));
    EXPECT_EQ(state().MTEOffsetUnits, units);
}

// A position set from code is processed when the list is left, a unit the user picks at once;
// each new position once.
TEST_F(OffsetUnitsTest, ANewUnitIsProcessedOnce) {
    // With a zero mode every processed "ppm" asks, so the messages count the processing.
    state().SUMode = 0;
    openFromMain();
    QComboBox* list = o->SUOffsetUnitsBox;
    list->setFocus(Qt::TabFocusReason);
    list->setCurrentIndex(at(list, "ppm"));
    list->setCurrentIndex(at(list, "V"));
    leave();
    EXPECT_TRUE(ui.messages.empty());

    list->setFocus(Qt::TabFocusReason);
    list->setCurrentIndex(at(list, "ppm"));
    test::RunQueuedEvents();
    EXPECT_TRUE(ui.messages.empty()); // not while the list has the focus
    leave();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Subject Parameter units cannot be \"ppm\" when the "
                                   "Mode\r\nis zero.  Please select another unit.");
    EXPECT_EQ(list->currentText(), QStringLiteral("V"));
    list->setFocus(Qt::TabFocusReason);
    leave();
    EXPECT_EQ(ui.messages.size(), 1u);

    // Picked by the user (a key): processed at once, and leaving processes nothing more.
    pick(list, "ppm");
    EXPECT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(list->currentText(), QStringLiteral("V"));
    leave();
    test::RunQueuedEvents();
    EXPECT_EQ(ui.messages.size(), 2u);
}

TEST_F(OffsetUnitsTest, UncertaintyBoxesRelabelledWithoutConversion) {
    AnalysisState& s = state();
    s.MTESpecMode = 1;
    s.MTEOffsetUnits = "mV";
    s.OffsetDisplayToleranceUnits = true;
    openFromMain();
    ShowFigure(o->MTEOffsetBox, 1.5, test::Local(QStringLiteral("1.50 mV")));
    ShowFigure(o->txt_MTEBiasUncertainty, 1.5, test::Local(QStringLiteral("1.50 mV")));
    choose(o->MTEOffsetUnitsBox, "V");
    EXPECT_EQ(o->MTEOffsetBox->text(), test::Local(QStringLiteral("1.50 V")));
    EXPECT_EQ(o->txt_MTEBiasUncertainty->text(), test::Local(QStringLiteral("1.50 V")));
    EXPECT_EQ(s.MTEOffsetUnits, "V");
}

std::string str(const QString& text) {
    return text.toStdString();
}

// The number before " : 1" in a ratio caption of the main window, thousands marks dropped.
double ratioShown(const QLabel* caption) {
    return QString::fromStdString(
               CleanNumberText(caption->text().section(QStringLiteral(" : "), 0, 0).toStdString()))
        .toDouble();
}

// A unit the user picks in the MTE list shows its result at once, in every box it touches,
// while the list still has the focus; OK given next stores what was shown. SU +-1 V and an MTE
// limit of 0.25 (two decimals) at 95 % of a 10 V mode: the number stays and is read in the new
// units, so in mV it is 0.00025 V. Texts worked by hand: the limit keeps the typed decimals (3
// more while 0.25 mV is shown in V, the factor being 1000); a tolerance-mode bias uncertainty
// is the limit / 1.959964 (0.127554 of the unit shown) with at least 4 decimals ("#,##0.0000"
// in tolerance units) and four significant digits; an uncertainty-mode u = U / k takes the decimals
// of U, more for four significant digits ("0.1276"). The main window shows the limit times the
// scale in the MTE units, with the decimals typed in those units.
TEST_F(OffsetUnitsTest, APickedUnitShowsAtOnceWhatOkStores) {
    struct Shown {
        const char* total;
        const char* bias;
    };
    struct Case {
        const char* name;
        int specMode;
        bool toleranceUnits;
        Shown inMillivolts;
        Shown inVolts;
        double limit;          // MTETotalErrorLimit after OK in mV, in V
        const char* mainLimit; // the main window's limit and fixed (or u) boxes then
        const char* mainFixed;
    };
    const Case cases[] = {
        {"tolerances, nominal units",
         0,
         false,
         {"0.00025 V", "0.0001276 V"},
         {"0.25 V", "0.1276 V"},
         0.00025,
         "0.25",
         "0.25"},
        {"tolerances, tolerance units",
         0,
         true,
         {"0.25 mV", "0.1276 mV"},
         {"0.25 V", "0.1276 V"},
         0.00025,
         "0.25",
         "0.25"},
        // In nominal units U and u are shown in V whatever the MTE units: nothing to change.
        {"uncertainty, nominal units",
         1,
         false,
         {"0.25 V", "0.1276 V"},
         {"0.25 V", "0.1276 V"},
         0.25,
         "250",
         "127.6"},
        {"uncertainty, tolerance units",
         1,
         true,
         {"0.25 mV", "0.1276 mV"},
         {"0.25 V", "0.1276 V"},
         0.00025,
         "0.25",
         "0.1276"},
    };
    for (const Case& c : cases) {
        for (const bool andBack : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (andBack ? ": V, mV and back to V" : ": V to mV"));
            SetUp();
            AnalysisState& s = state();
            s.MTESpecMode = c.specMode;
            s.MTETotalFormat = "0.00";
            s.MTECoverageFactor = 0;
            s.OffsetDisplayToleranceUnits = c.toleranceUnits;
            openFromMain();
            ASSERT_EQ(str(o->MTEOffsetBox->text()), test::Local("0.25 V"));
            QComboBox* list = o->MTEOffsetUnitsBox;
            pick(list, "mV");
            EXPECT_EQ(str(o->MTEOffsetBox->text()), test::Local(c.inMillivolts.total));
            EXPECT_EQ(str(o->txt_MTEBiasUncertainty->text()), test::Local(c.inMillivolts.bias));
            if (andBack) {
                pick(list, "V");
                EXPECT_EQ(str(o->MTEOffsetBox->text()), test::Local(c.inVolts.total));
                EXPECT_EQ(str(o->txt_MTEBiasUncertainty->text()), test::Local(c.inVolts.bias));
            }
            ASSERT_TRUE(list->hasFocus());
            const std::string total = str(o->MTEOffsetBox->text());
            o->mnu_OK_Click();
            ASSERT_FALSE(OffsetCalcLoaded());
            test::RunQueuedEvents();
            EXPECT_NEAR(s.MTETotalErrorLimit, andBack ? 0.25 : c.limit, 1e-15);
            EXPECT_EQ(s.MTEOffsetUnits, andBack ? "V" : "mV");
            EXPECT_EQ(str(w->MTEParameterUnitsBox->text()), s.MTEOffsetUnits);
            EXPECT_EQ(str(w->MTEOffsetBox->text()), test::Local(andBack ? "0.25" : c.mainLimit));
            EXPECT_EQ(str(w->MTEFixedOffsetBox->text()),
                      test::Local(andBack ? (c.specMode == 0 ? "0.25" : "0.1276") : c.mainFixed));
            // SU +-1 V against the limit or expanded uncertainty, both at 95 %.
            EXPECT_NEAR(ratioShown(w->pnlTUR), 1 / s.MTETotalErrorLimit, 0.0005) << total;
            TearDown();
        }
    }
}

// In uncertainty mode shown in nominal units, new mode units relabel both U and u, which keep
// their numbers and are then read in the new units.
TEST_F(OffsetUnitsTest, NewModeUnitsRelabelBothUncertaintyBoxes) {
    AnalysisState& s = state();
    s.MTESpecMode = 1;
    s.MTETotalFormat = "0.00";
    s.MTECoverageFactor = 0;
    openFromMain();
    ASSERT_EQ(str(o->txt_MTEBiasUncertainty->text()), test::Local("0.1276 V")); // 0.25 / 1.959964
    pick(o->ModeUnitsBox, "mV");
    EXPECT_EQ(str(o->MTEOffsetBox->text()), test::Local("0.25 mV"));
    EXPECT_EQ(str(o->txt_MTEBiasUncertainty->text()), test::Local("0.1276 mV"));
    o->mnu_OK_Click();
    EXPECT_EQ(s.ModeUnits, "mV");
    EXPECT_DOUBLE_EQ(s.MTETotalErrorLimit, 0.25);
    // u = U / k at full precision (InvNorm(0.975) = 1.959963984540054).
    EXPECT_NEAR(s.MTEStandardUncertainty, 0.25 / 1.959963984540054, 1e-12);
}

// The MTE units change also runs while the worksheet loads: the units and scales are taken
// before the limit is shown in them; the bias uncertainty waits for the end of the load.
TEST_F(OffsetUnitsTest, AnMTEUnitChangeWhileLoadingTakesTheUnitsFirst) {
    AnalysisState& s = state();
    s.OffsetDisplayToleranceUnits = true;
    openFromMain();
    const std::string bias = str(o->txt_MTEBiasUncertainty->text());
    o->WorksheetLoading = true;
    o->EntryEdited = true;
    o->MTEOffsetUnitsBox->setCurrentIndex(at(o->MTEOffsetUnitsBox, "mV"));
    EXPECT_EQ(s.MTEOffsetUnits, "mV");
    EXPECT_DOUBLE_EQ(s.MTEOffsetScale, 1000);
    EXPECT_EQ(str(o->MTEOffsetBox->text()), test::Local("0.25 mV"));
    EXPECT_EQ(str(o->txt_MTEBiasUncertainty->text()), bias);
    o->WorksheetLoading = false;
}

TEST_F(OffsetUnitsTest, DegreesOfFreedomCoverageAndConfidence) {
    AnalysisState& s = state();
    s.MTESpecMode = 1;
    s.MTECoverageFactor = 0;
    s.MTECoverageFactorEntered = false;
    openFromMain();
    EXPECT_EQ(o->pnl_Label[4]->text(), QStringLiteral("Deg. Freedom"));
    EXPECT_EQ(o->Lbl_MTE->text(), QStringLiteral("Expanded Uncertainty"));

    type(o->MTEFixedBox, "12.5");
    EXPECT_EQ(s.MTEDegreesOfFreedom, 12); // halves to even
    EXPECT_EQ(o->MTEFixedBox->text(), QStringLiteral("12"));
    // t(0.975, 12) = 2.178813: two decimals more than the confidence, four significant digits.
    EXPECT_EQ(o->MTEPctBox->text(), test::Local(QStringLiteral("2.179")));
    EXPECT_NEAR(s.MTECoverageFactor, TFactor(12, 0.95), 1e-6);
    type(o->MTEFixedBox, "13.5");
    EXPECT_EQ(s.MTEDegreesOfFreedom, 14);

    type(o->txt_PctInTol[1], "95.5");
    type(o->MTEFixedBox, "12");
    EXPECT_EQ(o->MTEPctBox->text(),
              QString::fromStdString(FormatNumber(TFactor(12, 0.955), "0.000")));

    // "-" never in the expanded uncertainty, kept in the other two.
    typeIn(o->MTEOffsetBox, "-2");
    EXPECT_EQ(o->MTEOffsetBox->text(), QStringLiteral("2"));
    typeIn(o->MTEFixedBox, "-3");
    EXPECT_EQ(o->MTEFixedBox->text(), QStringLiteral("-3"));
    typeIn(o->MTEPctBox, "-1");
    EXPECT_EQ(o->MTEPctBox->text(), QStringLiteral("-1"));
    leave();
    TearDown();

    // A stored confidence of 100: k is the square root of 3 whatever the degrees of freedom.
    SetUp();
    state().MTESpecMode = 1;
    state().MTEPctInTol = 100;
    state().MTEDegreesOfFreedom = 7;
    state().MTECoverageFactor = 0;
    state().MTECoverageFactorEntered = false;
    openFromMain();
    EXPECT_EQ(o->MTEPctBox->text(), test::Local(QStringLiteral("1.732")));
    type(o->MTEFixedBox, "30");
    EXPECT_EQ(o->MTEPctBox->text(), test::Local(QStringLiteral("1.732")));
}

// The measuring parameter given by an uncertainty (U 0.5 V at 95 %, u 0.2551 V), given by
// tolerances again: the expanded uncertainty becomes the fixed part of the limit, the % of
// reading 0, and the limit and bias uncertainty follow; OK hands the main window 0.5 = 0.5 + 0,
// which a new nominal value keeps (the boxes were emptied while the limit stayed 0.5: OK stored
// 0.5 = 0 + 0 and the nominal change then made the limit 0). A fixed part typed in the main
// window equal to the U an uncertainty OK kept is the fixed part the worksheet shows (it showed
// u's text, and OK stored 0.2551).
TEST_F(OffsetUnitsTest, BackToTolerancesTakesTheExpandedUncertaintyAsTheLimit) {
    AnalysisState& s = state();
    s.MTESpecMode = 1;
    s.MTECoverageFactor = 0;
    openFromMain();
    type(o->MTEOffsetBox, "0.5");
    ASSERT_EQ(o->txt_MTEBiasUncertainty->text(),
              test::Local(QStringLiteral("0.2551 V"))); // 0.5 / 1.959964
    o->mnu_OK_Click();
    test::RunQueuedEvents();
    ASSERT_EQ(s.MTESpecMode, 1);
    EXPECT_EQ(w->MTEOffsetBox->text(), test::Local(QStringLiteral("0.5")));
    EXPECT_EQ(w->MTEFixedOffsetBox->text(), test::Local(QStringLiteral("0.2551")));

    openFromMain();
    type(o->MTEFixedBox, "12"); // degrees of freedom: gone with the uncertainty
    o->opt_MTETolerance[0]->click();
    EXPECT_EQ(s.MTESpecMode, 0);
    EXPECT_EQ(s.MTEDegreesOfFreedom, 0);
    EXPECT_EQ(o->Lbl_MTE->text(), QStringLiteral("\u00B1 Tolerance Limit"));
    EXPECT_EQ(o->MTEFixedBox->text(), test::Local(QStringLiteral("0.5")));
    EXPECT_EQ(o->MTEPctBox->text(), QStringLiteral("0"));
    EXPECT_EQ(o->MTEOffsetBox->text(), test::Local(QStringLiteral("0.5 V")));
    EXPECT_EQ(o->txt_MTEBiasUncertainty->text(), test::Local(QStringLiteral("0.2551 V")));
    EXPECT_EQ(o->pnl_Distribution[1]->text(), QStringLiteral("Normal"));
    // Typing in the total changes nothing.
    typeIn(o->MTEOffsetBox, "7");
    EXPECT_EQ(o->MTEOffsetBox->text(), test::Local(QStringLiteral("0.5 V")));
    leave();
    o->mnu_OK_Click();
    test::RunQueuedEvents();
    EXPECT_EQ(s.MTEFixedErrorLimit, 0.5);
    EXPECT_EQ(s.MTEPctOfReading, 0);
    EXPECT_EQ(s.MTETotalErrorLimit, 0.5);
    EXPECT_EQ(w->MTEOffsetBox->text(), test::Local(QStringLiteral("0.5")));
    EXPECT_EQ(w->MTEFixedOffsetBox->text(), test::Local(QStringLiteral("0.5")));
    EXPECT_EQ(ParseNumber(w->MTEPctOfReadingBox->text().toStdString()), 0);

    // A new nominal value in the main window keeps the limit its parts give.
    activateMain();
    w->ModeBox->setFocus(Qt::TabFocusReason);
    w->ModeBox->selectAll();
    QTest::keyClicks(w->ModeBox, QStringLiteral("20"));
    QTest::keyClick(w->ModeBox, Qt::Key_Tab);
    test::RunQueuedEvents();
    ASSERT_EQ(s.SUMode, 20);
    EXPECT_EQ(s.MTETotalErrorLimit, 0.5);
    EXPECT_EQ(w->MTEOffsetBox->text(), test::Local(QStringLiteral("0.5")));

    // The fixed part typed in the main window as it stands, then the worksheet again.
    w->MTEFixedOffsetBox->setFocus(Qt::TabFocusReason);
    w->MTEFixedOffsetBox->selectAll();
    QTest::keyClicks(w->MTEFixedOffsetBox, QStringLiteral("0.5"));
    QTest::keyClick(w->MTEFixedOffsetBox, Qt::Key_Tab);
    test::RunQueuedEvents();
    openFromMain();
    EXPECT_EQ(o->MTEFixedBox->text(), test::Local(QStringLiteral("0.5")));
    EXPECT_EQ(o->MTEOffsetBox->text(), test::Local(QStringLiteral("0.5 V")));
    o->mnu_OK_Click();
    EXPECT_EQ(s.MTEFixedErrorLimit, 0.5);
    EXPECT_EQ(s.MTETotalErrorLimit, 0.5);

    // From tolerances the other way: the limit is the expanded uncertainty, k from the
    // confidence with the normal distribution.
    openFromMain();
    o->opt_MTETolerance[1]->click();
    EXPECT_EQ(o->MTEFixedBox->text(), QString());
    EXPECT_EQ(o->MTEPctBox->text(), test::Local(QStringLiteral("1.960")));
    o->mnu_OK_Click();
    EXPECT_EQ(s.MTESpecMode, 1);
    EXPECT_EQ(s.MTETotalErrorLimit, 0.5);
    EXPECT_NEAR(s.MTEStandardUncertainty, 0.5 / 1.959963984540054, 1e-15);
}

// An analysis made with units the database has since lost or sized otherwise (a unit deleted,
// renamed or given another multiplier in the units editor while the analysis was saved, the area
// gone, or another units database): the worksheet opened over it says so once, shows the
// analysis's units, and its OK with nothing typed changes no figure. It took a tolerance typed in
// mV as V (1,000 times wider) once mV was gone.
TEST_F(OffsetUnitsTest, UnitsTheDatabaseNoLongerHoldsKeepTheirSizes) {
    struct Case {
        const char* what;
        const char* sql; // statements separated by ";"; none for the database as it was
    };
    const Case cases[] = {
        {"as it was", ""},
        {"mV deleted", "DELETE FROM Units WHERE Units = 'mV'"},
        {"mV renamed", "UPDATE Units SET Units = 'millivolt' WHERE Units = 'mV'"},
        {"mV given another multiplier", "UPDATE Units SET Multipliers = 0.01 WHERE Units = 'mV'"},
        {"V deleted", "DELETE FROM Units WHERE Units = 'V'"},
        {"V given another multiplier", "UPDATE Units SET Multipliers = 2 WHERE Units = 'V'"},
        {"the area deleted", "DELETE FROM Units WHERE [Measurement Area] = 'DC Voltage';"
                             "DELETE FROM Areas WHERE [Measurement Area] = 'DC Voltage'"},
        {"the area renamed",
         "UPDATE Units SET [Measurement Area] = 'DC Volts' WHERE [Measurement Area] = 'DC Voltage';"
         "UPDATE Areas SET [Measurement Area] = 'DC Volts' WHERE [Measurement Area] = 'DC "
         "Voltage'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        AnalysisState& s = state();
        openFromMain();
        choose(o->SUOffsetUnitsBox, "mV");
        choose(o->MTEOffsetUnitsBox, "uV");
        type(o->SUUpperFixedBox, "1.959964");
        type(o->SULowerFixedBox, "1.959964");
        type(o->MTEFixedBox, "250");
        o->mnu_OK_Click();
        ASSERT_TRUE(ui.messages.empty());
        ASSERT_NEAR(s.SUUpperLimit, 10.001959964, 1e-15);
        const AnalysisState made = s;

        const QString path = QString::fromStdString(s.UnitsDatabasePath);
        for (const QString& sql : QString::fromLatin1(c.sql).split(QLatin1Char(';'))) {
            if (!sql.isEmpty()) {
                test::RawDatabase(path).exec(sql);
            }
        }
        // Opened as openFromMain opens it, keeping the messages of the load.
        ui.messages.clear();
        activateMain();
        EXPECT_TRUE(w->RunCommand(QStringLiteral("mnu_ToleranceLimits")));
        o = WindowInstance<OffsetCalc>();
        ASSERT_NE(o, nullptr);
        o->activateWindow();
        EXPECT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == o; }));
        const bool changed = *c.sql != 0;
        EXPECT_EQ(ui.messages.size(), changed ? 1u : 0u);
        if (changed && !ui.messages.empty()) {
            EXPECT_EQ(ui.messages[0].title, "Measurement Units");
        }
        EXPECT_EQ(o->SUOffsetUnitsBox->currentText(), QStringLiteral("mV"));
        EXPECT_EQ(o->MTEOffsetUnitsBox->currentText(), QStringLiteral("uV"));
        EXPECT_EQ(o->ModeUnitsBox->currentText(), QStringLiteral("V"));
        o->mnu_OK_Click();

        EXPECT_EQ(s.MeasurementArea, made.MeasurementArea);
        EXPECT_EQ(s.ModeUnits + s.SUOffsetUnits + s.MTEOffsetUnits,
                  made.ModeUnits + made.SUOffsetUnits + made.MTEOffsetUnits);
        const std::pair<const char*, double AnalysisState::*> figures[] = {
            {"SUUpperLimit", &AnalysisState::SUUpperLimit},
            {"SULowerLimit", &AnalysisState::SULowerLimit},
            {"SUUpperOffset", &AnalysisState::SUUpperOffset},
            {"SULowerOffset", &AnalysisState::SULowerOffset},
            {"SUUpperFixedOffset", &AnalysisState::SUUpperFixedOffset},
            {"SUOffsetScale", &AnalysisState::SUOffsetScale},
            {"MTETotalErrorLimit", &AnalysisState::MTETotalErrorLimit},
            {"MTEFixedErrorLimit", &AnalysisState::MTEFixedErrorLimit},
            {"MTEOffsetScale", &AnalysisState::MTEOffsetScale},
        };
        for (const auto& [name, figure] : figures) {
            EXPECT_NEAR(s.*figure, made.*figure, 1e-12 * std::fabs(made.*figure)) << name;
        }
    }
}

} // namespace
} // namespace vx
