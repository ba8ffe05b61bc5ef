// The tolerance offset worksheet opened from the uncertainty worksheet's "MTE Bias" row, accepted
// and opened again while the uncertainty worksheet stays open (the main window, under it, is not
// activated in between and still shows what it showed before the first opening): every opening
// shows the MTE parts with the digits they were typed with, and hands them back so to the main
// window, the printed summary and the masks the analysis file keeps. Typed with the limits shown
// in either display, with or without a fixed limit typed in the main window first; the nominal and
// the SU tolerance typed in the first opening likewise.
#include "OffsetWindowTest.h"

#include "files/core/AnalysisFile.h"
#include "uncertainty/plain/MeasurementSample.h"
#include "uncertainty/ui/MTEError.h"

#include "EventQueue.h"
#include "LocalNumber.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QRadioButton>

#include <boost/math/distributions/students_t.hpp>

#include <string>

namespace vx {
namespace {

using test::Local;

std::string str(const QString& text) {
    return text.toStdString();
}

// The MTE parts typed in the worksheet (point texts, in the MTE units), and the limit they make
// at 10 V: the fixed part plus the % of reading of 10, with the decimals of the sum: the fixed
// part's and those of the % part's amount (0.0005 % of 10 V is 0.00005 V), no more.
struct MTEParts {
    const char* units;
    const char* mainFixed; // typed in the main window before the first opening, or none
    const char* fixed;
    const char* pct;
    const char* limit; // as the main window shows it, in the MTE units
};
const MTEParts kParts[] = {
    {"V", nullptr, "0.05", "0.0005", "0.05005"},     // 0.05 + 0.00005 V
    {"V", "0.0001", "0.00005", "0.0005", "0.00010"}, // 0.00005 + 0.00005 V
    {"mV", nullptr, "50", "0.0005", "50.05"},        // 50 + 0.05 mV
};

class ReopenedWorksheetTest : public test::OffsetWindowTest {
protected:
    void SetUp() override {
        OffsetWindowTest::SetUp();
        ui.qt().registerWindow(
            "OffsetCalc", [] { OffsetCalcInstance()->show(); }, [] { UnloadOffsetCalc(); });
        ui.qt().registerWindow(
            "MTEError", [] {}, [] { UnloadMTEError(); });
    }
    void TearDown() override {
        OffsetWindowTest::TearDown();
        UnloadMTEError();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The worksheet through the "MTE Bias" row of the uncertainty worksheet, made active.
    void openFromBiasRow() {
        MTEError* m = MTEErrorInstance();
        m->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m));
        auto* row = m->findChild<QLabel*>(QStringLiteral("cmd_Tolerances(1)"));
        ASSERT_NE(row, nullptr);
        QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
        test::RunQueuedEvents(); // the click is taken once the mouse event is over
        o = WindowInstance<OffsetCalc>();
        ASSERT_NE(o, nullptr);
        o->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(o));
    }
    void expectParts(const MTEParts& p) {
        EXPECT_EQ(str(o->MTEFixedBox->text()), Local(p.fixed));
        EXPECT_EQ(str(o->MTEPctBox->text()), Local(p.pct));
    }
    // The main window, the printed summary and the analysis state show the parts as typed.
    void expectReported(const MTEParts& p) {
        activateMain();
        // The limits with the nominal's decimals.
        EXPECT_EQ(str(w->UpperLimitBox->text()), Local("11.000") + " V");
        EXPECT_EQ(str(w->LowerLimitBox->text()), Local("9.000") + " V");
        EXPECT_EQ(str(w->MTEFixedOffsetBox->text()), Local(p.fixed));
        EXPECT_EQ(str(w->MTEPctOfReadingBox->text()), Local(p.pct));
        EXPECT_EQ(str(w->MTEOffsetBox->text()), Local(p.limit));
        const auto rows = printedRows();
        const std::string units = std::string(" ") + p.units;
        EXPECT_TRUE(printed(rows, "Fixed Limit:", Local(p.fixed) + units));
        EXPECT_TRUE(printed(rows, "Percent of Reading:", Local(p.pct)));
        EXPECT_TRUE(printed(rows, "Tolerance Limit:", Local(p.limit) + units));
    }
};

TEST_F(ReopenedWorksheetTest, EveryOpeningShowsAndHandsBackThePartsAsTyped) {
    for (const MTEParts& p : kParts) {
        for (const bool toleranceDisplay : {true, false}) {
            SCOPED_TRACE(std::string(p.fixed) + " " + p.units + " + " + p.pct + " %" +
                         (p.mainFixed ? ", a fixed limit typed in the main window first" : "") +
                         (toleranceDisplay ? ", tolerance units" : ", nominal units"));
            SetUp();
            AnalysisState& s = state();
            s.MTEOffsetUnits = p.units;
            s.UpperLimitFormat = s.LowerLimitFormat = "0.000";
            s.SUUpperLimit = 10.001;
            s.SULowerLimit = 9.999;
            activateMain();
            if (p.mainFixed) {
                typeIn(w->MTEFixedOffsetBox, p.mainFixed);
                w->ParameterIDBox->setFocus(Qt::TabFocusReason);
                test::RunQueuedEvents();
            }
            MTEErrorInstance()->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(MTEErrorInstance()));
            test::RunQueuedEvents();

            openFromBiasRow();
            (toleranceDisplay ? o->OffsetUnitsButton : o->ModeUnitsButton)->click();
            // The nominal with three decimals, the SU tolerance +-1 V typed with one.
            type(o->txt_Mode, "10.000");
            o->chk_Symmetric->setChecked(true);
            type(o->SUUpperFixedBox, "1.0");
            type(o->MTEFixedBox, p.fixed);
            type(o->MTEPctBox, p.pct);
            const std::string limit = str(o->MTEOffsetBox->text());
            o->mnu_OK_Click();
            ASSERT_FALSE(OffsetCalcLoaded());
            test::RunQueuedEvents();
            for (int opening = 2; opening <= 3; ++opening) {
                SCOPED_TRACE(opening);
                openFromBiasRow();
                expectParts(p);
                EXPECT_EQ(str(o->MTEOffsetBox->text()), limit);
                // The nominal and the SU part as typed (the texts typed come back while the
                // limits are those they gave).
                EXPECT_EQ(str(o->txt_Mode->text()), Local("10.000"));
                EXPECT_EQ(str(o->SUUpperFixedBox->text()), Local("1.0"));
                o->mnu_OK_Click();
                ASSERT_FALSE(OffsetCalcLoaded());
                test::RunQueuedEvents();
            }
            MTEErrorInstance()->mnu_Exit_Click(1);
            ASSERT_FALSE(MTEErrorLoaded());
            test::RunQueuedEvents();
            expectReported(p);

            // The masks the file keeps give the same texts once it is opened again.
            const std::string file =
                QDir(env.root()).filePath(QStringLiteral("reopened.qvz")).toStdString();
            SaveAnalysisFile(s, file);
            ASSERT_FALSE(s.OperationFailed);
            OpenAnalysisFile(state(), file);
            ASSERT_FALSE(state().OperationFailed);
            expectReported(p);
            openFromMain();
            ASSERT_NE(o, nullptr);
            expectParts(p);
            TearDown();
        }
    }
}

// The nominal's units changed (V to mV, the MTE units staying V, or going to mV as well) in the
// worksheet opened from the uncertainty worksheet's "MTE Bias" row after an "MTE Random" sample:
// the uncertainty worksheet under it shows the row as the readings give it in the new units (the
// standard deviation 0.0001 of the readings, now in mV: 0.0000001 V, or 0.0001 mV), in its cells
// and its units label, and keeps it so whether it is then OK'd or cancelled (its Cancel puts the
// sample back, in the units the tolerance offset worksheet accepted).
TEST_F(ReopenedWorksheetTest, TheSampleRowFollowsAUnitChangeUnderTheUncertaintyWorksheet) {
    for (const bool cancel : {false, true}) {
        for (const bool mteUnitsToo : {false, true}) {
            SCOPED_TRACE(std::string(cancel ? "cancelled" : "OK'd") +
                         (mteUnitsToo ? ", the MTE units in mV too" : ""));
            SetUp();
            AnalysisState& s = state();
            s.SampleConfidence[1] = 0.95;
            const std::vector<std::string> readings = {Local("10.0001"), Local("10.0003"),
                                                       Local("10.0002")};
            const auto r = uncertainty::ComputeStatisticsFromTexts(
                s, 1, readings, uncertainty::MeasuredValues, false);
            uncertainty::CommitSample(s, 1, uncertainty::MeasuredValues, r.maxDecimals);
            s.ErrorSourceTable[1][4] = "1";
            activateMain();
            MTEErrorInstance()->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(MTEErrorInstance()));
            test::RunQueuedEvents();
            openFromBiasRow();
            const int mV = o->ModeUnitsBox->findText(QStringLiteral("mV"));
            for (QComboBox* list :
                 {o->ModeUnitsBox, mteUnitsToo ? o->MTEOffsetUnitsBox : nullptr}) {
                if (list) {
                    list->setFocus();
                    list->setCurrentIndex(mV);
                    emit list->activated(mV);
                }
            }
            o->mnu_OK_Click();
            ASSERT_FALSE(OffsetCalcLoaded());
            test::RunQueuedEvents();
            MTEError* m = MTEErrorInstance();
            m->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(m));
            test::RunQueuedEvents();
            const double sd = mteUnitsToo ? 1e-4 : 1e-7;
            const KeptFigure& u = s.ErrorSourceValues[1][3];
            EXPECT_NEAR(u.value, sd, 1e-9 * sd);
            const auto shown = [m](const char* name) {
                const QObject* box = m->findChild<QObject*>(QLatin1String(name));
                return box ? str(box->property("text").toString()) : std::string("(none)");
            };
            EXPECT_EQ(shown("UncertaintyBox(1)"), u.text);
            EXPECT_EQ(shown("LimitsBox(1)"), s.ErrorSourceTable[1][1]);
            // The limits the worksheet derives from u for 95 % and the 2 degrees of freedom it
            // shows.
            const double limits = boost::math::quantile(boost::math::students_t(2), 0.975) * sd;
            EXPECT_NEAR(s.ErrorSourceValues[1][1].value, limits, 1e-9 * limits);
            EXPECT_EQ(shown("UncerUnitsBox"), mteUnitsToo ? "mV" : "V");
            m->mnu_Exit_Click(cancel ? 2 : 1);
            ASSERT_FALSE(MTEErrorLoaded());
            test::RunQueuedEvents();
            EXPECT_NEAR(s.ErrorSourceValues[1][3].value, sd, 1e-9 * sd);
            EXPECT_NEAR(s.SampleStdDev[1], sd, 1e-9 * sd);
            EXPECT_EQ(s.ModeUnits, "mV");
            TearDown();
        }
    }
}

} // namespace
} // namespace vx
