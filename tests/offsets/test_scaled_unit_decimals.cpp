// An MTE error limit typed in "ppm" or another unit scaled from the nominal's keeps the decimals
// it was typed with at every nominal: in the main window after OK, in the number the reports and
// the data summary print (MTETotalNumber), in an analysis file saved and opened again, and in a
// file written while "ppm" counted six decimals at every nominal. The analysis holds the figure
// typed, in nominal units.
#include "OffsetWindowTest.h"

#include "files/core/AnalysisFile.h"
#include "frame/plain/NumberText.h"
#include "mainwindow/plain/MainScreenText.h"
#include "reports/core/PrintSubs.h"
#include "reports/core/ReportDocument.h"
#include "reports/core/SummaryFile.h"
#include "units/core/SeedUnits.h"

#include "EventQueue.h"
#include "LocalNumber.h"
#include "MainWindowEntry.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QRadioButton>
#include <QTest>

#include <cmath>
#include <string>
#include <utility>

namespace vx {
namespace {

using test::Local;
using test::OffsetWindowTest;

std::string str(const QString& text) {
    return text.toStdString();
}

class ScaledUnitDecimalsTest : public OffsetWindowTest {
protected:
    // An analysis at this nominal with the SU at +-2 ppm of it, the worksheet shown in the
    // tolerance units.
    void Nominal(double nominal, const char* modeUnits, const char* nominalText) {
        AnalysisState& s = state();
        s.ModeUnits = modeUnits;
        s.SUOffsetUnits = modeUnits;
        s.MTEOffsetUnits = modeUnits;
        s.SUMode = nominal;
        s.MTENominal = nominal;
        s.SUModeFormat = FormatMaskFromText(nominalText, kPointSeparators);
        const double offset = 2e-6 * std::fabs(nominal);
        s.SUUpperFixedOffset = offset;
        s.SULowerFixedOffset = offset;
        s.SUUpperOffset = offset;
        s.SULowerOffset = offset;
        s.SUUpperLimit = nominal + offset;
        s.SULowerLimit = nominal - offset;
        s.UpperLimitFormat = DecimalFormatMask(CountDecimals(s.SUModeFormat) + 8);
        s.LowerLimitFormat = s.UpperLimitFormat;
        s.OffsetDisplayToleranceUnits = true;
    }
    // Picks the MTE units, types the fixed part (a point text, typed in the run's separators)
    // and presses OK.
    void Commit(const char* units, const std::string& typed) {
        openFromMain();
        ASSERT_NE(o, nullptr);
        QComboBox* list = o->MTEOffsetUnitsBox;
        list->setFocus(Qt::TabFocusReason);
        list->setCurrentIndex(list->findText(QString::fromUtf8(units)));
        leave();
        test::RunQueuedEvents();
        type(o->MTEFixedBox, typed.c_str());
        o->mnu_OK_Click();
        ASSERT_FALSE(OffsetCalcLoaded());
        test::RunQueuedEvents();
    }
    // Opens the file as File > Open does and lets the main window show it.
    void Open(const std::string& file) {
        OpenAnalysisFile(state(), file);
        ASSERT_FALSE(state().OperationFailed);
        activateMain();
        test::RunQueuedEvents();
    }
    void ExpectShown(const std::string& typed) {
        EXPECT_EQ(str(w->MTEOffsetBox->text()), typed);
        EXPECT_EQ(str(w->MTEFixedOffsetBox->text()), typed);
        EXPECT_EQ(MTETotalNumber(state()), typed);
    }
    std::string path(const char* name) const {
        return QDir(env.root()).filePath(QString::fromUtf8(name)).toStdString();
    }
    // The units database a first start gives the user, for the analysis.
    void SeedDatabase() {
        const std::string units = path("seed.db");
        std::string error;
        if (!QFile::exists(QString::fromStdString(units))) {
            ASSERT_TRUE(WriteSeedUnitsDatabase(units, error)) << error;
        }
        state().UnitsDatabasePath = units;
    }
    // The value the printed summary gives a label, empty when it prints none.
    std::string Printed(const std::string& label) {
        ReportDocument doc(std::make_shared<FixedTextMeasurer>());
        doc.StartDoc();
        PrintSummaryReport(doc, state());
        doc.EndDoc();
        for (const ReportOperation& op : doc.Operations()) {
            if (op.op != ReportOp::Table) {
                continue;
            }
            for (const auto& r : op.table->rows) {
                if (r.size() >= 2 && r[0] == label) {
                    return r[1];
                }
            }
        }
        return {};
    }
};

TEST_F(ScaledUnitDecimalsTest, AnErrorLimitKeepsItsTypedDecimalsAtEveryNominal) {
    struct Case {
        double nominal;
        const char* nominalText;
        const char* modeUnits;
        const char* mteUnits;
        double factor; // MTE units per mode unit
        int leastDecimals = 0;
    };
    // "ppm": 1E6 / |nominal| per mode unit. V as MTE units of a nominal in mV: 0.001, whose
    // power of ten the masks take as -3 (its own; ln(0.001) / ln(10) comes out just above -3); a
    // mask counts no fewer than 0 mode-unit decimals, so a figure typed with one decimal there
    // shows three (more, never fewer).
    const Case cases[] = {
        {0.001, "0.001", "V", "ppm", 1e9}, {1, "1", "V", "ppm", 1e6},
        {10, "10", "V", "ppm", 1e5},       {-100, "-100", "V", "ppm", 1e4},
        {1000, "1000", "V", "ppm", 1e3},   {1000010, "1000010", "V", "ppm", 1e6 / 1000010},
        {10, "10", "mV", "V", 0.001, 3},   {0.001, "0.001", "V", "uV", 1e6},
    };
    const std::pair<const char*, double> typed[] = {
        {"1.5", 1.5}, {"0.25", 0.25}, {"0.125", 0.125}, {"0.0625", 0.0625}};
    for (const Case& c : cases) {
        for (const auto& [t, figure] : typed) {
            SCOPED_TRACE(std::string(c.nominalText) + " " + c.modeUnits + ", " + t + " " +
                         c.mteUnits);
            SetUp();
            Nominal(c.nominal, c.modeUnits, c.nominalText);
            Commit(c.mteUnits, t); // typed in the run's separators
            AnalysisState& s = state();
            ASSERT_EQ(s.MTEOffsetUnits, c.mteUnits);
            std::string shown = t;
            while (CountDecimals(shown, kPointSeparators) < c.leastDecimals) {
                shown += "0";
            }
            ExpectShown(Local(shown));
            // The analysis holds the figure typed, in nominal units.
            const double held = figure / c.factor;
            EXPECT_NEAR(s.MTETotalErrorLimit, held, 1e-12 * held);
            EXPECT_NEAR(s.MTEFixedErrorLimit, held, 1e-12 * held);

            const std::string file = path("scaled.qvz");
            SaveAnalysisFile(s, file);
            ASSERT_FALSE(s.OperationFailed);
            Open(file);
            ExpectShown(Local(shown));
            EXPECT_NEAR(state().MTETotalErrorLimit, held, 1e-12 * held);
            TearDown();
        }
    }
}

// A file written while "ppm" counted six decimals at every nominal: the fixed part's mask
// counts the decimals typed + 6, the total's (an OK in ppm wrote it) + the power of ten of the
// factor, and the exponent 6 is stored. It opens showing the figure typed, and saved again it
// holds the nominal's exponent.
TEST_F(ScaledUnitDecimalsTest, AFileOfTheOldPpmExponentOpensShowingTheTypedFigure) {
    struct Case {
        double nominal;
        const char* nominalText;
        const char* typed;
        int power; // of 1E6 / |nominal|
    };
    const Case cases[] = {{10, "10", "0.25", 5},
                          {10, "10", "1.5", 5},
                          {100, "100", "0.125", 4},
                          {1000010, "1000010", "0.25", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " ppm of " + c.nominalText + " V");
        SetUp();
        Nominal(c.nominal, "V", c.nominalText);
        Commit("ppm", c.typed); // typed in the run's separators
        AnalysisState& s = state();
        const int decimals = CountDecimals(c.typed, kPointSeparators);
        s.MTEUnitsExponent = 6;
        s.MTETotalFormat = DecimalFormatMask(decimals + c.power);
        s.MTEFixedFormat = DecimalFormatMask(decimals + 6);
        const std::string file = path("old.qvz");
        SaveAnalysisFile(s, file);
        ASSERT_FALSE(s.OperationFailed);
        Open(file);
        ExpectShown(Local(c.typed));
        EXPECT_EQ(state().MTEUnitsExponent, c.power);
        TearDown();
    }
}

// A figure in "ppm" of the nominal, set in the worksheet, and then the nominal changed in the
// main window or in the worksheet: the ppm figure stays what was typed, and it shows with the
// decimals it was typed with in the main window, in the worksheet opened again (its uncertainty
// mode too) and in the file saved and opened again, which saved once more holds the same bytes. The
// MTE limit and its uncertainty (U, and u = U / 1.959964 shown with four significant digits) and
// the SU tolerance alike.
TEST_F(ScaledUnitDecimalsTest, APpmFigureKeepsItsDecimalsWhenTheNominalChanges) {
    enum Figure { MTELimit, MTEUncertainty, SUTolerance };
    struct Case {
        Figure figure;
        const char* nominal;      // typed over 10
        bool inWorksheet = false; // in its mode box, then OK; else in the main window's ModeBox
    };
    const Case cases[] = {
        {MTELimit, "100"},
        {MTELimit, "0.001"},
        {MTELimit, "1000010"},
        {MTELimit, "-100"},
        {MTEUncertainty, "100"},
        {MTEUncertainty, "0.001"},
        {MTEUncertainty, "-100"},
        {MTEUncertainty, "1000010"},
        {SUTolerance, "100"},
        {SUTolerance, "0.001"},
        {SUTolerance, "-100"},
        {MTELimit, "100", true},
        {MTEUncertainty, "100", true},
        {MTEUncertainty, "0.001", true},
        {MTEUncertainty, "1000010", true},
        {SUTolerance, "100", true},
    };
    const auto pick = [this](QComboBox* list) {
        list->setFocus(Qt::TabFocusReason);
        list->setCurrentIndex(list->findText(QStringLiteral("ppm")));
        leave();
        test::RunQueuedEvents();
    };
    const auto bytes = [](const std::string& file) {
        QFile f(QString::fromStdString(file));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll().toStdString();
    };
    const std::string ppm = Local("0.25") + " ppm";
    for (const Case& c : cases) {
        const char* names[] = {"MTE limit", "MTE uncertainty", "SU tolerance"};
        SCOPED_TRACE(std::string(names[c.figure]) + ", 10 V to " + c.nominal + " V" +
                     (c.inWorksheet ? " in the worksheet" : ""));
        SetUp();
        Nominal(10, "V", "10");
        AnalysisState& s = state();
        openFromMain();
        ASSERT_NE(o, nullptr);
        if (c.figure == SUTolerance) {
            pick(o->SUOffsetUnitsBox);
            type(o->SUUpperFixedBox, "0.25");
            type(o->SULowerFixedBox, "0.25");
        } else {
            pick(o->MTEOffsetUnitsBox);
            if (c.figure == MTEUncertainty) {
                o->opt_MTETolerance[1]->click();
            }
            type(c.figure == MTEUncertainty ? o->MTEOffsetBox : o->MTEFixedBox, "0.25");
        }
        o->mnu_OK_Click();
        test::RunQueuedEvents();
        ASSERT_FALSE(OffsetCalcLoaded());
        activateMain();
        w->optOffsets[1]->click(); // the SU tolerance as offsets, in ppm

        if (c.inWorksheet) {
            openFromMain();
            ASSERT_NE(o, nullptr);
            type(o->txt_Mode, c.nominal);
            o->mnu_OK_Click();
            ASSERT_FALSE(OffsetCalcLoaded());
        } else {
            w->ModeBox->setFocus(Qt::TabFocusReason);
            w->ModeBox->selectAll();
            QTest::keyClicks(w->ModeBox, QString::fromStdString(Local(c.nominal)));
            QTest::keyClick(w->ModeBox, Qt::Key_Tab);
        }
        test::RunQueuedEvents();
        ASSERT_EQ(s.SUMode, ParseNumber(c.nominal, kPointSeparators));
        // The figure stays 0.25 ppm of the nominal now, held in nominal units.
        const double held = 0.25e-6 * std::fabs(s.SUMode);
        EXPECT_NEAR(c.figure == SUTolerance ? s.SUUpperOffset : s.MTETotalErrorLimit, held,
                    1e-12 * held);
        activateMain();
        const auto expectShown = [&] {
            if (c.figure == SUTolerance) {
                EXPECT_EQ(str(w->UpperLimitBox->text()), ppm);
                EXPECT_EQ(str(w->LowerLimitBox->text()), ppm);
            } else if (c.figure == MTEUncertainty) {
                EXPECT_EQ(str(w->MTEOffsetBox->text()), Local("0.25"));
                EXPECT_EQ(MTETotalNumber(state()), Local("0.25"));
                EXPECT_EQ(str(w->MTEFixedOffsetBox->text()), Local("0.1276"));
                EXPECT_EQ(MTEStandardNumber(state()), Local("0.1276"));
            } else {
                ExpectShown(Local("0.25"));
            }
        };
        expectShown();

        // The worksheet opened again shows the figure typed; Cancel keeps the analysis.
        openFromMain();
        ASSERT_NE(o, nullptr);
        if (c.figure == SUTolerance) {
            EXPECT_EQ(str(o->SUUpperOffsetBox->text()), ppm);
            EXPECT_EQ(str(o->SUUpperFixedBox->text()), Local("0.25"));
        } else {
            EXPECT_EQ(str(o->MTEOffsetBox->text()), ppm);
            if (c.figure == MTELimit) {
                EXPECT_EQ(str(o->MTEFixedBox->text()), Local("0.25"));
                o->opt_MTETolerance[1]->click(); // U is the limit
                EXPECT_EQ(str(o->MTEOffsetBox->text()), ppm);
            }
        }
        ui.answer(msg::No);
        o->mnu_Cancel_Click();
        test::RunQueuedEvents();
        ASSERT_FALSE(OffsetCalcLoaded());
        activateMain();
        expectShown();

        const std::string file = path("nominal.qvz");
        SaveAnalysisFile(s, file);
        ASSERT_FALSE(s.OperationFailed);
        const std::string saved = bytes(file);
        Open(file);
        w->optOffsets[1]->click();
        expectShown();
        SaveAnalysisFile(state(), file);
        ASSERT_FALSE(state().OperationFailed);
        EXPECT_TRUE(bytes(file) == saved) << "the analysis opened is saved with other bytes";
        TearDown();
    }
}

// A tolerance typed in units other than the nominal's: its limit shows at least the decimals of
// the offset converted into the nominal's units (0.5 °F is 0.2778 °C: 100.2778 °C, not 100.3), on
// screen, in print and after a reopen, whichever display the worksheet had at OK, for each
// sidedness, typed again in the main window's "Tolerances" display and after a new nominal; the
// offset in its own units keeps the decimals typed (that display and the data summary: 0.5 °F,
// not 0.5000). The expected limits
// are the nominal plus or minus the typed figure times the units' exact ratio, rounded by hand.
TEST_F(ScaledUnitDecimalsTest, ALimitShowsTheDecimalsOfItsOffsetInTheNominalsUnits) {
    struct Case {
        const char* area;
        const char* nominalUnits;
        const char* toleranceUnits;
        const char* typed; // the fixed part, in the tolerance units
        const char* upper; // the limits at the nominal 100 (10 V)
        const char* lower;
        const char* upperAt120; // after the nominal 120 (12 V) typed in the main window
    };
    const Case cases[] = {
        {"Temperature", "°C", "°F", "0.5", "100.2778", "99.7222", "120.2778"},  // 0.5 x 5 / 9
        {"Temperature", "°F", "°C", "0.3", "100.54", "99.46", "120.54"},        // 0.3 x 9 / 5
        {"Length", "mm", "in", "0.001", "100.0254", "99.9746", "120.0254"},     // x 25.4
        {"Length", "in", "mm", "0.1", "100.003937", "99.996063", "120.003937"}, // / 25.4
        // x 0.45359237 x 9.80665 x 0.3048 = 0.677909 N·m
        {"Torque", "N·m", "lbf·ft", "0.5", "100.6779", "99.3221", "120.6779"},
        // x 0.45359237 x 9.80665 / 0.0254² = 0.689476 kPa
        {"Pressure", "kPa", "psi", "0.1", "100.6895", "99.3105", "120.6895"},
        {"DC Voltage", "V", "ppm", "1.5", "10.000015", "9.999985", "12.000018"},
    };
    enum Sides { TwoSided, SingleUpper, SingleLower };
    for (const Case& c : cases) {
        for (const Sides sides : {TwoSided, SingleUpper, SingleLower}) {
            for (const bool toleranceUnits : {true, false}) {
                const char* sideNames[] = {"two-sided", "single-sided upper", "single-sided lower"};
                SCOPED_TRACE(
                    std::string(c.typed) + " " + c.toleranceUnits + " on " + c.nominalUnits + ", " +
                    sideNames[sides] +
                    (toleranceUnits ? ", OK in tolerance units" : ", OK in nominal units"));
                SetUp();
                SeedDatabase();
                const bool volts = std::string(c.area) == "DC Voltage";
                Nominal(volts ? 10 : 100, c.nominalUnits, volts ? "10" : "100");
                AnalysisState& s = state();
                s.MeasurementArea = c.area;
                openFromMain();
                ASSERT_NE(o, nullptr);
                o->opt_Tolerance[sides]->click();
                QComboBox* list = o->SUOffsetUnitsBox;
                list->setFocus(Qt::TabFocusReason);
                list->setCurrentIndex(list->findText(QString::fromUtf8(c.toleranceUnits)));
                leave();
                test::RunQueuedEvents();
                type(o->SUUpperFixedBox, c.typed);
                if (sides == TwoSided) {
                    type(o->SULowerFixedBox, c.typed);
                }
                (toleranceUnits ? o->OffsetUnitsButton : o->ModeUnitsButton)->click();
                o->mnu_OK_Click();
                ASSERT_FALSE(OffsetCalcLoaded());
                test::RunQueuedEvents();
                activateMain();
                const std::string units = std::string(" ") + c.nominalUnits;
                const auto expectLimits = [&](const std::string& upper, const std::string& lower) {
                    if (sides != SingleLower) {
                        EXPECT_EQ(str(w->UpperLimitBox->text()), Local(upper) + units);
                        EXPECT_EQ(Printed("Upper Tolerance Limit:"), Local(upper) + units);
                    }
                    if (sides != SingleUpper) {
                        EXPECT_EQ(str(w->LowerLimitBox->text()), Local(lower) + units);
                        EXPECT_EQ(Printed("Lower Tolerance Limit:"), Local(lower) + units);
                    }
                };
                expectLimits(c.upper, c.lower);
                // The worksheet opened again shows the figure typed in both rows (0.5 °F, never
                // the 0.5000 of the limit's decimals); Cancel keeps the analysis.
                openFromMain();
                ASSERT_NE(o, nullptr);
                EXPECT_EQ(str(o->SUUpperFixedBox->text()), Local(c.typed));
                if (sides == TwoSided) {
                    EXPECT_EQ(str(o->SULowerFixedBox->text()), Local(c.typed));
                }
                if (toleranceUnits) {
                    EXPECT_EQ(str(o->SUUpperOffsetBox->text()), (sides == SingleLower ? "-" : "") +
                                                                    Local(c.typed) + " " +
                                                                    c.toleranceUnits);
                }
                ui.answer(msg::No);
                o->mnu_Cancel_Click();
                ASSERT_FALSE(OffsetCalcLoaded());
                activateMain();
                expectLimits(c.upper, c.lower);
                // The offset in its own units as typed, in the "Tolerances" display and the data
                // summary; typed there again, in the main window, it gives the same limits.
                w->optOffsets[1]->click();
                const std::string offset = Local(c.typed) + " " + c.toleranceUnits;
                const auto expectOffsets = [&] {
                    const std::string summary = BuildSummaryText(s, DateTimeFields{});
                    for (const bool upper : {true, false}) {
                        if (sides == (upper ? SingleLower : SingleUpper)) {
                            continue;
                        }
                        QLineEdit* box = upper ? w->UpperLimitBox : w->LowerLimitBox;
                        EXPECT_EQ(str(box->text()), offset);
                        const std::string line = std::string(upper ? "Upper" : "Lower") +
                                                 " Tolerance Offset\t" + Local(c.typed) + "\r\n";
                        EXPECT_NE(summary.find(line), std::string::npos) << summary;
                    }
                };
                expectOffsets();
                for (QLineEdit* box : {w->UpperLimitBox, w->LowerLimitBox}) {
                    if (box == w->UpperLimitBox ? sides != SingleLower : sides != SingleUpper) {
                        test::EnterInMainWindow(w, box, QString::fromUtf8(c.typed));
                    }
                }
                expectOffsets();
                w->optOffsets[0]->click();
                expectLimits(c.upper, c.lower);

                const std::string file = path("converted.qvz");
                SaveAnalysisFile(s, file);
                ASSERT_FALSE(s.OperationFailed);
                Open(file);
                expectLimits(c.upper, c.lower);

                // A new nominal keeps the figure typed and the decimals of its conversion.
                test::EnterInMainWindow(w, w->ModeBox, QString::fromUtf8(volts ? "12" : "120"));
                test::RunQueuedEvents();
                activateMain();
                const double nominal = volts ? 12 : 120;
                const double lower = 2 * nominal - ParseNumber(c.upperAt120, kPointSeparators);
                expectLimits(c.upperAt120,
                             FormatNumber(lower, FormatMaskFromText(c.upperAt120, kPointSeparators),
                                          kPointSeparators));
                TearDown();
            }
        }
    }
}

} // namespace
} // namespace vx
