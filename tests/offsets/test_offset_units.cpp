// The worksheet's units lists and the measuring parameter's boxes: unit factors with their
// "ppm" rules, a new unit processed once when its list is left, the display units, and the MTE
// given by tolerances or by an uncertainty (degrees of freedom, coverage factor, confidence).
#include "OffsetWindowTest.h"

#include "frame/plain/NumberText.h"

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

TEST_F(OffsetUnitsTest, ANewUnitIsProcessedOnceWhenTheListIsLeft) {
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
    EXPECT_TRUE(ui.messages.empty()); // not while the list has the focus
    leave();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Subject Parameter units cannot be \"ppm\" when the "
                                   "Mode\r\nis zero.  Please select another unit.");
    EXPECT_EQ(list->currentText(), QStringLiteral("V"));
    list->setFocus(Qt::TabFocusReason);
    leave();
    EXPECT_EQ(ui.messages.size(), 1u);
}

TEST_F(OffsetUnitsTest, UncertaintyBoxesRelabelledWithoutConversion) {
    AnalysisState& s = state();
    s.MTESpecMode = 1;
    s.MTEOffsetUnits = "mV";
    s.OffsetDisplayToleranceUnits = true;
    openFromMain();
    o->MTEOffsetBox->setText(QStringLiteral("1.50 mV"));
    o->txt_MTEBiasUncertainty->setText(QStringLiteral("1.50 mV"));
    choose(o->MTEOffsetUnitsBox, "V");
    EXPECT_EQ(o->MTEOffsetBox->text(), QStringLiteral("1.50 V"));
    EXPECT_EQ(o->txt_MTEBiasUncertainty->text(), QStringLiteral("1.50 V"));
    EXPECT_EQ(s.MTEOffsetUnits, "V");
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
    EXPECT_EQ(o->MTEPctBox->text(), QStringLiteral("2.18")); // t(0.975, 12) = 2.178813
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
    EXPECT_EQ(o->MTEPctBox->text(), QStringLiteral("1.73"));
    type(o->MTEFixedBox, "30");
    EXPECT_EQ(o->MTEPctBox->text(), QStringLiteral("1.73"));
}

TEST_F(OffsetUnitsTest, BackToTolerancesEmptiesTheUncertaintyBoxes) {
    AnalysisState& s = state();
    s.MTESpecMode = 1;
    openFromMain();
    type(o->MTEFixedBox, "12");
    ASSERT_FALSE(o->MTEPctBox->text().isEmpty());
    o->opt_MTETolerance[0]->setChecked(true);
    EXPECT_EQ(s.MTESpecMode, 0);
    EXPECT_EQ(s.MTEDegreesOfFreedom, 0);
    EXPECT_EQ(o->MTEFixedBox->text(), QString());
    EXPECT_EQ(o->MTEPctBox->text(), QString());
    EXPECT_EQ(o->Lbl_MTE->text(), QStringLiteral("\u00B1 Tolerance Limit"));

    // Typing in the total changes nothing; the next limit comes from what is typed now.
    const QString total = o->MTEOffsetBox->text();
    typeIn(o->MTEOffsetBox, "7");
    EXPECT_EQ(o->MTEOffsetBox->text(), total);
    leave();
    type(o->MTEPctBox, "1");
    EXPECT_DOUBLE_EQ(shown(o->MTEOffsetBox), 0.1); // 1 % of 10
    EXPECT_DOUBLE_EQ(s.MTETotalErrorLimit, 0.1);
}

} // namespace
} // namespace vx
