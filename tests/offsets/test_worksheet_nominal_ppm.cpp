// A nominal value typed in the tolerance offset worksheet while its SU tolerance and its MTE
// figure are given in "ppm" of the nominal: every figure the worksheet shows in ppm stays the
// figure it shows, and what it stands for follows the new nominal at once: the SU and MTE bias
// uncertainties, the uncertainty ratio, and after OK the main window, the printed summary, the
// data summary, the analysis saved and opened again and the risks, which are those of the same
// figures at 10 V. The figure typed before the nominal or after it alike, the MTE given as an
// error limit, an expanded uncertainty (typed, or a limit computed in tolerance mode and read as
// U) or a standard uncertainty; the nominal typed, and OK given, with the offsets shown in the
// tolerance units or in the nominal's units (the figures typed before the display is switched, or
// typed in that display): in the nominal's units a figure shows every digit of its amount, and
// the plots of the values not yet accepted hand the analysis the masks OK files.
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
                             {"-100", "DC Voltage", "V"},  {"5", "Frequency", "MHz"},
                             {"3", "DC Voltage", "V"},     {"250", "Pressure", "kPa"}};

// How the figures are given: in ppm with the offsets shown in the tolerance units, the display
// then switched to the one of the row; or typed with the offsets shown in the nominal's units
// (an uncertainty then typed as the nominal's units show it).
enum class Display { Tolerance, Nominal, TypedInNominal };

// A decimal text as its digits and the count of decimals among them (its magnitude).
struct Decimal {
    unsigned long long digits = 0;
    int decimals = 0;
};
Decimal decimalOf(const std::string& text) {
    Decimal d;
    bool point = false;
    for (const char c : text) {
        if (c == '.') {
            point = true;
        } else if (c >= '0' && c <= '9') {
            d.digits = d.digits * 10 + static_cast<unsigned long long>(c - '0');
            d.decimals += point ? 1 : 0;
        }
    }
    return d;
}

// The amount of ppmText ppm of the nominal (point texts) in the nominal's units, by decimal
// arithmetic: every digit of the product ppm x |nominal| / 1E6, and no fewer decimals than those
// of ppmText plus the power of ten of 1E6 / |nominal| (to the nearest), a zero typed a digit:
// 0.25 ppm of 5 is 0.00000125, 0.20 ppm of 10 is 0.0000020.
std::string amountText(const std::string& ppmText, const std::string& nominalText) {
    const Decimal ppm = decimalOf(ppmText);
    const Decimal nominal = decimalOf(nominalText);
    unsigned long long digits = ppm.digits * nominal.digits;
    int decimals = ppm.decimals + nominal.decimals + 6;
    const double magnitude = std::fabs(QString::fromStdString(nominalText).toDouble());
    const int least = ppm.decimals + int(std::nearbyint(std::log10(1e6 / magnitude)));
    while (decimals > least && digits % 10 == 0) {
        digits /= 10;
        --decimals;
    }
    std::string text = std::to_string(digits);
    for (; decimals < least; ++decimals) {
        text += '0';
    }
    if (decimals > 0) {
        if (int(text.size()) <= decimals) {
            text.insert(0, std::string(std::size_t(decimals - int(text.size()) + 1), '0'));
        }
        text.insert(text.size() - std::size_t(decimals), ".");
    }
    return text;
}

// What a box shows in the nominal's units for a figure of ppmText ppm: the amount with every
// digit (amountText), a blank and the units; a figure derived there (a bias uncertainty, one of
// U and u derived from the other) shows that amount to four significant digits.
void expectInNominalUnits(const QLineEdit* box, const char* ppmText, const Nominal& n,
                          bool derived = false) {
    const std::string text = str(box->text());
    if (!derived) {
        EXPECT_EQ(text, Local(amountText(ppmText, n.typed)) + " " + n.units);
        return;
    }
    SCOPED_TRACE(text);
    const std::string suffix = std::string(" ") + n.units;
    ASSERT_GT(text.size(), suffix.size());
    EXPECT_EQ(text.substr(text.size() - suffix.size()), suffix);
    const double shownValue = ParseNumber(text.substr(0, text.size() - suffix.size()));
    const double value = QString::fromLatin1(ppmText).toDouble() *
                         std::fabs(QString::fromLatin1(n.typed).toDouble()) / 1e6;
    EXPECT_NEAR(shownValue, value, 6e-4 * value);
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
             test::unitRow("Frequency", "MHz", 1e6), test::unitRow("Frequency", "ppm", 1),
             test::unitRow("Pressure", "Pa", 1), test::unitRow("Pressure", "kPa", 1000),
             test::unitRow("Pressure", "ppm", 1)});
        s.OffsetDisplayToleranceUnits = true;
        // The plots of the values not yet accepted, which hand them to the analysis first.
        for (const char* plot : {"SUPlot", "MTEPlot"}) {
            ui.qt().registerWindow(plot, [] {});
        }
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
    // shown in the tolerance units, or in the nominal's units (nominal: the nominal typed, whose
    // units then show an uncertainty typed).
    void typeFigures(const MTEFigure& f, const Nominal* nominal = nullptr) {
        (nominal ? o->ModeUnitsButton : o->OffsetUnitsButton)->click();
        pick(o->SUOffsetUnitsBox, "ppm");
        type(o->SUUpperFixedBox, su->typed);
        type(o->SULowerFixedBox, su->typed);
        pick(o->MTEOffsetUnitsBox, "ppm");
        if (f.limitReadAsU) {
            type(o->MTEFixedBox, f.typed);
            o->opt_MTETolerance[1]->click();
        } else if (f.uncertainty) {
            o->opt_MTETolerance[1]->click();
            const std::string typed = nominal ? amountText(f.typed, nominal->typed) : f.typed;
            type(f.standard ? o->txt_MTEBiasUncertainty : o->MTEOffsetBox, typed.c_str());
        } else {
            type(o->MTEFixedBox, f.typed);
        }
    }
    // The masks of the limits the analysis holds.
    static std::vector<std::string> limitMasks() {
        const AnalysisState& s = state();
        return {s.MTETotalFormat, s.UpperLimitFormat, s.LowerLimitFormat};
    }
    // The risks of the analysis as it stands, in %.
    std::pair<double, double> risks() {
        AnalysisState& s = state();
        s.AnalysisScope = "Both";
        s.InputsChanged = true;
        ValidateAndPrepare(s);
        EXPECT_FALSE(s.OperationFailed);
        double fa = -1, fr = -1;
        EXPECT_TRUE(ComputeRisks(s, s.SULowerOffset, s.SUUpperOffset, fa, fr));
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
        EXPECT_TRUE(has("Upper Tolerance:", tolerance));
        EXPECT_TRUE(has("Lower Tolerance:", tolerance));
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
        EXPECT_EQ(str(o->SUUpperFixedBox->text()), Local(su->typed));
        EXPECT_EQ(str(o->SULowerFixedBox->text()), Local(su->typed));
        if (toleranceDisplay) {
            const std::string ppm = " ppm";
            EXPECT_EQ(str(o->SUUpperOffsetBox->text()), su->typed + ppm);
            EXPECT_EQ(str(o->MTEOffsetBox->text()), Local(f.expanded) + ppm);
            EXPECT_EQ(str(o->txt_MTEBiasUncertainty->text()), Local(f.u) + ppm);
            EXPECT_EQ(str(o->txt_SUBiasUncertainty->text()), Local(su->bias) + ppm);
            return;
        }
        expectInNominalUnits(o->SUUpperOffsetBox, su->typed, n);
        expectInNominalUnits(o->MTEOffsetBox, f.expanded, n, f.standard);
        expectInNominalUnits(o->txt_MTEBiasUncertainty, f.u, n, !f.standard);
        expectInNominalUnits(o->txt_SUBiasUncertainty, su->bias, n, true);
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
                for (const Display display :
                     {Display::Tolerance, Display::Nominal, Display::TypedInNominal}) {
                    for (const bool figureFirst : {true, false}) {
                        if (f.limitReadAsU && !figureFirst) {
                            continue; // a limit computed at the new nominal is U's figure there
                        }
                        if (display == Display::TypedInNominal && figureFirst) {
                            continue; // typed as the nominal's units show it
                        }
                        const bool toleranceDisplay = display == Display::Tolerance;
                        const char* displays[] = {"tolerance units", "nominal units",
                                                  "typed in nominal units"};
                        SCOPED_TRACE(std::string(f.name) + ", +-" + su->typed + " ppm, 10 " +
                                     n.units + " to " + n.typed + ", " +
                                     (figureFirst ? "figure first" : "nominal first") + ", " +
                                     displays[int(display)]);
                        SetUp();
                        inUnitsOf(n);
                        openFromMain();
                        ASSERT_NE(o, nullptr);
                        QRadioButton* shown =
                            toleranceDisplay ? o->OffsetUnitsButton : o->ModeUnitsButton;
                        if (display == Display::TypedInNominal) {
                            shown->click();
                            type(o->txt_Mode, n.typed);
                            typeFigures(f, &n);
                        } else if (figureFirst) {
                            typeFigures(f);
                            shown->click();
                            type(o->txt_Mode, n.typed);
                        } else {
                            shown->click();
                            type(o->txt_Mode, n.typed);
                            typeFigures(f);
                            shown->click();
                        }
                        AnalysisState& s = state();
                        ASSERT_EQ(s.SUMode, ParseNumber(n.typed, kPointSeparators));
                        // At once: the boxes, both bias uncertainties and the ratio.
                        expectWorksheet(f, toleranceDisplay, n);
                        EXPECT_EQ(str(w->pnl_UncRatio->text()), su->ratio);

                        // Either plot hands the analysis the masks OK files.
                        o->PlotSUBiasDistribution();
                        ASSERT_FALSE(s.OperationFailed);
                        const std::vector<std::string> suPlotMasks = limitMasks();
                        o->PlotMTEBiasDistribution();
                        ASSERT_FALSE(s.OperationFailed);
                        const std::vector<std::string> mtePlotMasks = limitMasks();
                        o->mnu_OK_Click();
                        ASSERT_FALSE(OffsetCalcLoaded());
                        EXPECT_EQ(suPlotMasks, limitMasks());
                        EXPECT_EQ(mtePlotMasks, limitMasks());
                        // The SU limits show every digit of the nominal and the tolerance's
                        // amount, in either display.
                        const int limitDecimals = std::max(
                            CountDecimals(n.typed, kPointSeparators),
                            CountDecimals(amountText(su->typed, n.typed), kPointSeparators));
                        EXPECT_EQ(CountDecimals(s.UpperLimitFormat, kPointSeparators),
                                  limitDecimals);
                        EXPECT_EQ(CountDecimals(s.LowerLimitFormat, kPointSeparators),
                                  limitDecimals);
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
                        // it was left in, while the main window shows the limits (the lower
                        // part comes back from its limit's digits).
                        w->optOffsets[0]->click();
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
