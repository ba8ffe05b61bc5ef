// A nominal value typed in the tolerance offset worksheet while its SU tolerance and its MTE
// figure are given in "ppm" of the nominal: every figure the worksheet shows in ppm stays the
// figure it shows, and what it stands for follows the new nominal at once: the SU and MTE bias
// uncertainties, the uncertainty ratio, and after OK the main window, the printed summary, the
// data summary, the analysis saved and opened again and the risks, which are those of the same
// figures at 10 V. The figure typed before the nominal or after it alike, the MTE given as an
// error limit, an expanded uncertainty (typed, or a limit computed in tolerance mode and read as
// U) or a standard uncertainty; the nominal typed, and OK given, with the offsets shown in the
// tolerance units or in the nominal's units.
#include "OffsetWindowTest.h"

#include "engine/RiskComputation.h"
#include "engine/ValidateAndPrepare.h"
#include "files/core/AnalysisFile.h"
#include "frame/plain/NumberText.h"
#include "reports/core/SummaryFile.h"

#include "EventQueue.h"
#include "LocalNumber.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QRadioButton>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace vx {
namespace {

using test::Local;
using test::OffsetWindowTest;

std::string str(const QString& text) {
    return text.toStdString();
}

// How the MTE figure is given, what is typed and what the worksheet and the main window show
// for it (point texts, in ppm).
struct MTEFigure {
    const char* name;
    bool uncertainty;     // "Error Containment Limits / Uncertainties"
    bool standard;        // u typed (else U, or the fixed part of the limit)
    const char* typed;    // in ppm
    const char* expanded; // the limit or U, as the worksheet's box shows it (ppm)
    const char* u;        // the MTE bias (standard) uncertainty box (ppm)
    const char* mainU;    // U (or the limit) and u in the main window, the reports, the file
    const char* mainStd;
    bool limitReadAsU = false; // typed as the limit's fixed part, then the mode switched to U
};

// The SU tolerance typed, +-T ppm at 95 %: its bias uncertainty T / 1.959964 and the uncertainty
// ratio (T / 1.959964) / u (closed forms).
struct SUTolerance {
    const char* typed;
    const char* bias;
    const char* ratio;
};
const SUTolerance kTolerances[] = {{"2", "1.0204", "8 : 1"}, {"25", "12.7553", "100 : 1"}};

// 0.25 ppm at 95 %: u = 0.25 / 1.959964 = 0.12755 ppm; u typed 0.12755 gives
// U = 1.959964 x 0.12755 = 0.24999 ppm (a ratio 1.0002 times that of 0.25 ppm).
const MTEFigure kFigures[] = {
    {"limit", false, false, "0.25", "0.25", "0.1276", "0.25", nullptr},
    {"expanded uncertainty", true, false, "0.25", "0.25", "0.1276", "0.25", "0.1276"},
    {"standard uncertainty", true, true, "0.12755", "0.24999", "0.12755", "0.24999", "0.12755"},
    // The limit the worksheet computed at 10 V is read as U after the new nominal: the value it
    // was computed with at 10 V is no longer what its text stands for.
    {"limit read as U", true, false, "0.25", "0.25", "0.1276", "0.25", "0.1276", true},
};

// The nominal typed in the worksheet, in the units of an analysis at 10 of them.
struct Nominal {
    const char* typed;
    const char* area;
    const char* units;
};
const Nominal kNominals[] = {{"100", "DC Voltage", "V"},   {"1000", "DC Voltage", "V"},
                             {"0.001", "DC Voltage", "V"}, {"1000010", "DC Voltage", "V"},
                             {"-100", "DC Voltage", "V"},  {"5", "Frequency", "MHz"}};

// What a box shows in the nominal's units for a figure of ppmText ppm: a blank and the units
// after that figure x |nominal| / 1E6 to the digits shown (and to those of ppmText, itself
// rounded), with at least the decimals that give back those of the ppm text (log10 of
// 1E6 / |nominal| more, to the nearest power) and no more than four significant digits need
// beyond them. A derived bias uncertainty shows four significant digits.
void expectInNominalUnits(const QLineEdit* box, const char* ppmText, double nominal,
                          const char* units, bool derived = false) {
    const std::string text = str(box->text());
    SCOPED_TRACE(text);
    const std::string suffix = std::string(" ") + units;
    ASSERT_GT(text.size(), suffix.size());
    EXPECT_EQ(text.substr(text.size() - suffix.size()), suffix);
    const double shownValue = ParseNumber(text.substr(0, text.size() - suffix.size()));
    const QString ppm = QString::fromLatin1(ppmText);
    const double value = ppm.toDouble() * std::fabs(nominal) / 1e6;
    if (derived) {
        EXPECT_NEAR(shownValue, value, 6e-4 * value);
        return;
    }
    const QString number = QString::fromStdString(text.substr(0, text.size() - suffix.size()));
    const int separator = number.indexOf(Local(QStringLiteral(".")));
    const int shown = separator < 0 ? 0 : int(number.size() - separator - 1);
    const int dot = ppm.indexOf(QLatin1Char('.'));
    const int ppmDecimals = dot < 0 ? 0 : int(ppm.size() - dot - 1);
    const int typed = ppmDecimals + int(std::nearbyint(std::log10(1e6 / std::fabs(nominal))));
    const int significant = 3 - int(std::floor(std::log10(value)));
    EXPECT_GE(shown, typed);
    EXPECT_LE(shown, std::max(typed, significant));
    EXPECT_NEAR(shownValue, value,
                0.5000001 * (std::pow(10.0, -shown) +
                             std::pow(10.0, -ppmDecimals) * std::fabs(nominal) / 1e6));
}

class WorksheetNominalPpmTest : public OffsetWindowTest {
protected:
    void SetUp() override {
        OffsetWindowTest::SetUp();
        AnalysisState& s = state();
        // The fixture's units and a frequency area (an analysis at 10 MHz).
        static int databases = 0;
        s.UnitsDatabasePath = test::buildDatabase(
            env.root() + QStringLiteral("/nominal%1.db").arg(++databases),
            {test::unitRow("DC Voltage", "uV", 0.000001), test::unitRow("DC Voltage", "mV", 0.001),
             test::unitRow("DC Voltage", "V", 1), test::unitRow("DC Voltage", "ppm", 1),
             test::unitRow("Frequency", "Hz", 1), test::unitRow("Frequency", "kHz", 1000),
             test::unitRow("Frequency", "MHz", 1e6), test::unitRow("Frequency", "ppm", 1)});
        s.OffsetDisplayToleranceUnits = true;
        // An MTE limit other than the figure typed, so that the ratio shown must follow it.
        s.MTEFixedErrorLimit = 0.5;
        s.MTETotalErrorLimit = 0.5;
    }
    // The analysis at 10 of the nominal's units.
    void inUnitsOf(const Nominal& n) {
        AnalysisState& s = state();
        s.MeasurementArea = n.area;
        s.ModeUnits = s.SUOffsetUnits = s.MTEOffsetUnits = n.units;
    }
    void pick(QComboBox* list, const char* unit) {
        list->setFocus(Qt::TabFocusReason);
        list->setCurrentIndex(list->findText(QString::fromUtf8(unit)));
        leave();
        test::RunQueuedEvents();
    }
    // The SU tolerance in ppm and the MTE figure, typed in the open worksheet with the offsets
    // shown in the tolerance units.
    void typeFigures(const MTEFigure& f) {
        o->OffsetUnitsButton->click();
        pick(o->SUOffsetUnitsBox, "ppm");
        type(o->SUUpperFixedBox, su->typed);
        type(o->SULowerFixedBox, su->typed);
        pick(o->MTEOffsetUnitsBox, "ppm");
        if (f.limitReadAsU) {
            type(o->MTEFixedBox, f.typed);
            o->opt_MTETolerance[1]->click();
        } else if (f.uncertainty) {
            o->opt_MTETolerance[1]->click();
            type(f.standard ? o->txt_MTEBiasUncertainty : o->MTEOffsetBox, f.typed);
        } else {
            type(o->MTEFixedBox, f.typed);
        }
    }
    // The risks of the analysis as it stands, in %.
    std::pair<double, double> risks() {
        AnalysisState& s = state();
        s.AnalysisScope = "Both";
        s.InputsChanged = true;
        ValidateAndPrepare(s);
        EXPECT_FALSE(s.OperationFailed);
        double fa = -1, fr = -1;
        EXPECT_TRUE(ComputeRisks(s, s.SULowerLimit, s.SUUpperLimit, fa, fr));
        return {fa * 100, fr * 100};
    }
    // The main window, the printed summary and the data summary show the figures typed.
    void expectReported(const MTEFigure& f) {
        activateMain();
        const std::string ppm = " ppm";
        const std::string tolerance = su->typed + ppm;
        EXPECT_EQ(str(w->UpperLimitBox->text()), tolerance);
        EXPECT_EQ(str(w->LowerLimitBox->text()), tolerance);
        EXPECT_EQ(str(w->MTEOffsetBox->text()), Local(f.mainU));
        if (f.mainStd) {
            EXPECT_EQ(str(w->MTEFixedOffsetBox->text()), Local(f.mainStd));
        }
        EXPECT_EQ(str(w->pnl_UncRatio->text()), su->ratio);
        const auto rows = printedRows();
        const auto has = [&rows](const std::string& label, const std::string& value) {
            return printed(rows, label, value);
        };
        EXPECT_TRUE(has("Upper Tolerance Limit:", tolerance));
        EXPECT_TRUE(has("Lower Tolerance Limit:", tolerance));
        if (f.uncertainty) {
            EXPECT_TRUE(has("Expanded Uncertainty:", Local(f.mainU) + ppm)) << f.mainU;
            EXPECT_TRUE(has("Standard Uncertainty:", Local(f.mainStd) + ppm)) << f.mainStd;
        } else {
            EXPECT_TRUE(has("Tolerance Limit:", Local(f.mainU) + ppm)) << f.mainU;
        }
        const std::string summary = BuildSummaryText(state(), DateTimeFields{});
        EXPECT_NE(summary.find("Tolerance Offset\t" + Local(f.mainU) + "\r\n"), std::string::npos)
            << summary;
        EXPECT_NE(summary.find("Upper Tolerance Offset\t" + std::string(su->typed) + "\r\n"),
                  std::string::npos)
            << summary;
    }
    // The worksheet's boxes: the figures in ppm, or in the nominal's units what they stand for.
    void expectWorksheet(const MTEFigure& f, bool toleranceDisplay, const Nominal& n) {
        if (toleranceDisplay) {
            const std::string ppm = " ppm";
            EXPECT_EQ(str(o->SUUpperOffsetBox->text()), su->typed + ppm);
            EXPECT_EQ(str(o->MTEOffsetBox->text()), Local(f.expanded) + ppm);
            EXPECT_EQ(str(o->txt_MTEBiasUncertainty->text()), Local(f.u) + ppm);
            EXPECT_EQ(str(o->txt_SUBiasUncertainty->text()), Local(su->bias) + ppm);
            return;
        }
        const double nominal = state().SUMode;
        expectInNominalUnits(o->SUUpperOffsetBox, su->typed, nominal, n.units);
        expectInNominalUnits(o->MTEOffsetBox, f.expanded, nominal, n.units);
        expectInNominalUnits(o->txt_MTEBiasUncertainty, f.u, nominal, n.units, !f.uncertainty);
        expectInNominalUnits(o->txt_SUBiasUncertainty, su->bias, nominal, n.units, true);
    }

    const SUTolerance* su = nullptr;
};

TEST_F(WorksheetNominalPpmTest, PpmFiguresStayWhenTheNominalIsTypedInTheWorksheet) {
    for (const SUTolerance& tolerance : kTolerances) {
        su = &tolerance;
        for (const MTEFigure& f : kFigures) {
            // The risks of the figures at 10 V, where no nominal is typed (+-2 ppm and 0.25 ppm
            // at 95 %: FA 0.5291 %, FR 0.6813 %, the figures, computed independently).
            std::pair<double, double> atTen;
            {
                SCOPED_TRACE(std::string(f.name) + ", +-" + su->typed + " ppm at 10 V");
                SetUp();
                openFromMain();
                ASSERT_NE(o, nullptr);
                typeFigures(f);
                o->mnu_OK_Click();
                ASSERT_FALSE(OffsetCalcLoaded());
                test::RunQueuedEvents();
                atTen = risks();
                if (!f.standard && su == &kTolerances[0]) {
                    EXPECT_NEAR(atTen.first, 0.5291, 0.00005);
                    EXPECT_NEAR(atTen.second, 0.6813, 0.00005);
                }
                TearDown();
            }
            const auto expectRisks = [&] {
                const auto [fa, fr] = risks();
                EXPECT_NEAR(fa, atTen.first, 1e-6 * atTen.first);
                EXPECT_NEAR(fr, atTen.second, 1e-6 * atTen.second);
            };
            for (const Nominal& n : kNominals) {
                for (const bool figureFirst : {true, false}) {
                    if (f.limitReadAsU && !figureFirst) {
                        continue; // a limit computed at the new nominal is U's figure there
                    }
                    for (const bool toleranceDisplay : {true, false}) {
                        SCOPED_TRACE(std::string(f.name) + ", +-" + su->typed + " ppm, 10 " +
                                     n.units + " to " + n.typed + ", " +
                                     (figureFirst ? "figure first" : "nominal first") + ", " +
                                     (toleranceDisplay ? "tolerance units" : "nominal units"));
                        SetUp();
                        inUnitsOf(n);
                        openFromMain();
                        ASSERT_NE(o, nullptr);
                        QRadioButton* display =
                            toleranceDisplay ? o->OffsetUnitsButton : o->ModeUnitsButton;
                        if (figureFirst) {
                            typeFigures(f);
                        }
                        display->click();
                        type(o->txt_Mode, n.typed);
                        if (!figureFirst) {
                            typeFigures(f);
                            display->click();
                        }
                        AnalysisState& s = state();
                        ASSERT_EQ(s.SUMode, ParseNumber(n.typed, kPointSeparators));
                        // At once: the boxes, both bias uncertainties and the ratio.
                        expectWorksheet(f, toleranceDisplay, n);
                        EXPECT_EQ(str(w->pnl_UncRatio->text()), su->ratio);

                        o->mnu_OK_Click();
                        ASSERT_FALSE(OffsetCalcLoaded());
                        test::RunQueuedEvents();
                        w->optOffsets[1]->click(); // the SU tolerance as offsets, in ppm
                        // Held in nominal units: the figures in ppm of the nominal now.
                        const double ppm = 1e-6 * std::fabs(s.SUMode);
                        const double tolerancePpm = ParseNumber(su->typed, kPointSeparators);
                        const double expanded = f.standard ? 1.959963985 * 0.12755 : 0.25;
                        EXPECT_NEAR(s.SUUpperOffset, tolerancePpm * ppm, 1e-12 * ppm);
                        EXPECT_NEAR(s.MTETotalErrorLimit, expanded * ppm, 1e-9 * ppm);
                        expectReported(f);
                        expectRisks();

                        const std::string file =
                            QDir(env.root()).filePath(QStringLiteral("nominal.qvz")).toStdString();
                        SaveAnalysisFile(s, file);
                        ASSERT_FALSE(s.OperationFailed);
                        OpenAnalysisFile(state(), file);
                        ASSERT_FALSE(state().OperationFailed);
                        activateMain();
                        test::RunQueuedEvents();
                        w->optOffsets[1]->click();
                        expectReported(f);
                        expectRisks();

                        // The worksheet opened again shows the figures typed, in the display
                        // it was left in.
                        openFromMain();
                        ASSERT_NE(o, nullptr);
                        expectWorksheet(f, toleranceDisplay, n);
                        TearDown();
                    }
                }
            }
        }
    }
}

} // namespace
} // namespace vx
