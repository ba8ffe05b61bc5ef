// A guardband limit shows the decimals of the tolerance beside it and the whole product of a
// typed multiplier and its tolerance, and no zero beyond what it needs: tolerances typed in the
// Tolerance Limits worksheet with 0 to 4 decimals (degrees Celsius; ppm of 10 V; kPa with a %
// of reading) under multipliers 1, a typed 0.83 and a solved one, in the main window's "Show
// Guardbands" under both tolerance displays, both views of the guardband worksheet and both
// panels of the % in-tolerance worksheet. The printed summary and the data summary print the
// multipliers (no guardband limit), as the main window shows them.
#include "offsets/ui/OffsetCalc.h"
#include "reports/core/PrintSubs.h"
#include "reports/core/ReportDocument.h"
#include "reports/core/SummaryFile.h"

#include "frame/plain/NumberText.h"

#include "../units/UnitsTestSupport.h"
#include "LocalNumber.h"
#include "MainWindowEntry.h"
#include "WorksheetTestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace vx {
namespace {

using test::Local;

// An exact decimal figure: m x 10^-d.
struct Decimal {
    long long m = 0;
    int d = 0;
};

Decimal Dec(const char* text) {
    Decimal x;
    bool point = false;
    for (const char* c = text; *c; ++c) {
        if (*c == '.') {
            point = true;
        } else {
            x.m = 10 * x.m + (*c - '0');
            x.d += point ? 1 : 0;
        }
    }
    return x;
}

Decimal Scaled(Decimal x, int powerOfTen) { // x x 10^powerOfTen, powerOfTen <= 0
    x.d -= powerOfTen;
    return x;
}

Decimal Times(Decimal a, Decimal b) {
    return {a.m * b.m, a.d + b.d};
}

Decimal Plus(Decimal a, Decimal b) {
    while (a.d < b.d) {
        a.m *= 10, ++a.d;
    }
    while (b.d < a.d) {
        b.m *= 10, ++b.d;
    }
    return {a.m + b.m, a.d};
}

// The fewest decimals that show it.
int Decimals(Decimal x) {
    while (x.d > 0 && x.m % 10 == 0) {
        x.m /= 10, --x.d;
    }
    return x.d;
}

double Value(Decimal x) {
    return static_cast<double>(x.m) / std::pow(10.0, x.d);
}

// The number of a text that may carry units after a blank.
std::string NumberPart(const QString& text) {
    const std::string t = TrimBlanks(text.toStdString());
    return t.substr(0, t.find(' '));
}

// A guardband text g beside the text t of the tolerance it derives from: at least t's decimals,
// the figure (exact: all of it; a solved multiplier's: right to the last decimal shown), and
// beyond t's decimals no zero at the end.
void ExpectGuardband(const char* where, const QString& g, const QString& t,
                     const std::optional<Decimal>& exact, double figure) {
    SCOPED_TRACE(std::string(where) + ": " + g.toStdString() + " beside " + t.toStdString());
    const std::string gn = NumberPart(g);
    const std::string tn = NumberPart(t);
    ASSERT_FALSE(gn.empty());
    const int dg = CountDecimals(gn);
    const int dt = CountDecimals(tn);
    EXPECT_GE(dg, dt);
    if (exact) {
        EXPECT_GE(dg, Decimals(*exact)) << "the whole product";
    }
    EXPECT_NEAR(std::fabs(ParseNumber(gn)), std::fabs(figure),
                exact ? 1e-12 * std::fabs(figure) : 0.500001 * std::pow(10.0, -dg));
    if (dg > dt) {
        EXPECT_NE(gn.back(), '0') << "no zero the product does not need";
    }
}

struct UnitCase {
    const char* area;
    const char* modeUnits;
    const char* suUnits; // the tolerance's units in the worksheet
    const char* nominal;
    const char* pct;  // % of reading typed beside the fixed part; nullptr: none
    double mteLimit;  // in the mode units
    bool ppm = false; // the fixed part is in ppm of the nominal
};

class GuardbandLimitDecimalsTest : public test::WorksheetWindowTest {
protected:
    void SetUp() override {
        WorksheetWindowTest::SetUp();
        ui.qt().registerWindow(
            "OffsetCalc", [] { OffsetCalcInstance()->show(); }, [] { UnloadOffsetCalc(); });
        database = test::buildDatabase(
            env.root() + QStringLiteral("/units.db"),
            {test::unitRow("DC Voltage", "V", 1), test::unitRow("DC Voltage", "ppm", 1),
             test::unitRow("Temperature", "°C", 1), test::unitRow("Pressure", "kPa", 1)});
    }
    void TearDown() override {
        UnloadOffsetCalc();
        WorksheetWindowTest::TearDown();
    }

    // A new analysis at the case's nominal, the tolerance typed in the Tolerance Limits
    // worksheet (symmetric, the fixed part and the % of reading), OK.
    void EnterTolerance(const UnitCase& u, const char* fixed) {
        AnalysisState& s = state();
        s = AnalysisState{};
        s.UnitsDatabasePath = database;
        s.MeasurementArea = u.area;
        s.ModeUnits = s.SUOffsetUnits = s.MTEOffsetUnits = u.modeUnits;
        s.SUMode = s.MTENominal = Value(Dec(u.nominal));
        s.SUModeFormat = FormatMaskFromText(u.nominal, kPointSeparators);
        s.SUPctInTol = 95;
        s.SUUpperFixedOffset = s.SULowerFixedOffset = s.SUUpperOffset = s.SULowerOffset = 1;
        s.SUUpperLimit = s.SUMode + 1;
        s.SULowerLimit = s.SUMode - 1;
        s.UpperLimitFormat = s.LowerLimitFormat = "0";
        s.MTEFixedErrorLimit = s.MTETotalErrorLimit = u.mteLimit;
        s.MTEPctInTol = 95;
        s.EqRatioCompute = false;
        s.InputsChanged = true;
        main->TwoSideOption->setChecked(true);
        main->RefreshMainScreen();
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main));
        ASSERT_TRUE(main->RunCommand(QStringLiteral("mnu_ToleranceLimits")));
        OffsetCalc* o = OffsetCalcInstance();
        o->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([o] { return QApplication::activeWindow() == o; }));
        o->chk_Symmetric->setChecked(true);
        const auto type = [o](QLineEdit* box, const char* text) {
            box->setFocus(Qt::TabFocusReason);
            box->selectAll();
            QTest::keyClicks(box, Local(QString::fromUtf8(text)));
            o->txt_Focus->setFocus(Qt::TabFocusReason);
        };
        QComboBox* units = o->SUOffsetUnitsBox;
        units->setFocus(Qt::TabFocusReason);
        units->setCurrentIndex(units->findText(QString::fromUtf8(u.suUnits)));
        o->txt_Focus->setFocus(Qt::TabFocusReason);
        type(o->SUUpperFixedBox, fixed);
        if (u.pct) {
            type(o->SUUpperPctBox, u.pct);
        }
        o->mnu_OK_Click();
        ASSERT_FALSE(OffsetCalcLoaded());
        // Back in the main window, which shows the analysis when it is activated.
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main));
        main->Activate();
        main->chk_IncludeGuardbands->setChecked(true);
    }

    // The multipliers: typed in the main window's upper box, symmetric; or solved (held with
    // more digits than its eight decimals show, as the guardband worksheet's OK leaves it).
    void SetMultiplier(const char* typed) {
        main->optGuardbands[0]->click();
        main->chk_SymmetricGBands->setChecked(true);
        if (typed) {
            test::EnterInMainWindow(main, main->txt_GuardbandMultiplier[0], QString(typed));
            return;
        }
        AnalysisState& s = state();
        s.UpperGuardbandMultiplier = s.LowerGuardbandMultiplier = kSolved;
        s.UpperGuardbandFormat = s.LowerGuardbandFormat = "#,##0.00000000";
        main->RefreshMainScreen();
    }

    static constexpr double kSolved = 0.94305442173;
    std::string database;
};

TEST_F(GuardbandLimitDecimalsTest, AGuardbandLimitShowsItsTolerancesDecimalsAndTheWholeProduct) {
    const UnitCase units[] = {
        {"Temperature", "°C", "°C", "100", nullptr, 0.5},
        {"DC Voltage", "V", "ppm", "10", nullptr, 0.00001, true},
        {"Pressure", "kPa", "kPa", "200", "0.1", 0.1},
    };
    const char* fixedParts[][5] = {{"5", "5.5", "5.25", "5.125", "5.0625"},
                                   {"25", "17.5", "12.25", "10.125", "10.0625"},
                                   {"1", "0.5", "0.25", "0.125", "0.0625"}};
    const char* multipliers[] = {"1", "0.83", nullptr}; // nullptr: solved
    for (int c = 0; c < 3; ++c) {
        const UnitCase& u = units[c];
        for (const char* fixed : fixedParts[c]) {
            SCOPED_TRACE(std::string(fixed) + " " + u.suUnits + (u.pct ? " + 0.1 %" : "") + " at " +
                         u.nominal + " " + u.modeUnits);
            ASSERT_NO_FATAL_FAILURE(EnterTolerance(u, fixed));
            // The tolerance in the mode units and as the offset shows it, exactly.
            const Decimal nominal = Dec(u.nominal);
            Decimal shownT = Dec(fixed);
            Decimal T = u.ppm ? Scaled(Times(shownT, nominal), -6) : shownT;
            if (u.pct) {
                T = shownT = Plus(T, Scaled(Times(Dec(u.pct), nominal), -2));
            }
            for (const char* typed : multipliers) {
                SCOPED_TRACE(typed ? typed : "solved");
                ASSERT_NO_FATAL_FAILURE(SetMultiplier(typed));
                const QString multiplierShown = main->txt_GuardbandMultiplier[0]->text();
                std::optional<Decimal> product, distance, upper, lower;
                const double m = typed ? Value(Dec(typed)) : kSolved;
                if (typed) {
                    product = Times(Dec(typed), T);
                    distance = Times(Dec(typed), shownT);
                    upper = Plus(nominal, *product);
                    lower = Plus(nominal, {-product->m, product->d});
                }
                const double mT = m * Value(T), mShownT = m * Value(shownT);
                const double nominalValue = Value(nominal);

                // The main window: the tolerances in both displays, the guardband limits
                // (distances in the offset units) under each.
                main->optOffsets[0]->click();
                const QString upperLimit = main->UpperLimitBox->text();
                const QString lowerLimit = main->LowerLimitBox->text();
                ASSERT_NEAR(ParseNumber(NumberPart(upperLimit)), nominalValue + Value(T),
                            0.5 * std::pow(10.0, -CountDecimals(NumberPart(upperLimit))))
                    << "the main window shows the tolerance entered";
                main->optGuardbands[1]->click();
                const QString gbLimitsDisplay = main->txt_GuardbandMultiplier[0]->text();
                main->optOffsets[1]->click();
                const QString upperOffset = main->UpperLimitBox->text();
                main->optGuardbands[0]->click();
                main->optGuardbands[1]->click();
                ExpectGuardband("main window, limits display", gbLimitsDisplay, upperOffset,
                                distance, mShownT);
                ExpectGuardband("main window, tolerances display",
                                main->txt_GuardbandMultiplier[0]->text(), upperOffset, distance,
                                mShownT);
                ExpectGuardband("main window, lower", main->txt_GuardbandMultiplier[1]->text(),
                                main->LowerLimitBox->text(), distance, mShownT);
                main->optGuardbands[0]->click();
                main->optOffsets[0]->click();

                // The guardband worksheet's two views.
                GuardbandAnalysis* g = openWindow(GuardbandAnalysisInstance());
                g->LimitsOptionButton->click();
                ExpectGuardband("worksheet, Limits", g->UpperGuardbandBox->text(),
                                g->UpperTolLimitBox->text(), upper, nominalValue + mT);
                ExpectGuardband("worksheet, Limits, lower", g->LowerGuardbandBox->text(),
                                g->LowerTolLimitBox->text(), lower, nominalValue - mT);
                g->OffsetsOptionButton->click();
                ExpectGuardband("worksheet, Tolerances", g->UpperGuardbandBox->text(),
                                g->UpperTolLimitBox->text(), distance, mShownT);
                ExpectGuardband("worksheet, Tolerances, lower", g->LowerGuardbandBox->text(),
                                g->LowerTolLimitBox->text(), distance, mShownT);
                UnloadGuardbandAnalysis();

                // The % in-tolerance worksheet's two panels.
                ObservedPctWorksheet* w = openWindow(ObservedPctWorksheetInstance());
                w->opt_Limits[0]->click();
                ExpectGuardband("% in-tolerance, Show Guardband Limits", w->pnl_Limit[0]->text(),
                                upperLimit, upper, nominalValue + mT);
                ExpectGuardband("% in-tolerance, Show Guardband Limits, lower",
                                w->pnl_Limit[1]->text(), lowerLimit, lower, nominalValue - mT);
                w->opt_Limits[1]->click();
                ExpectGuardband("% in-tolerance, Show Guardbands", w->pnl_Limit[0]->text(),
                                upperOffset, distance, mShownT);
                UnloadObservedPctWorksheet();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

                // The printed summary and the data summary: the multipliers as shown.
                ReportDocument doc;
                doc.StartDoc();
                PrintSummaryReport(doc, state());
                doc.EndDoc();
                bool printed = false;
                for (const ReportOperation& op : doc.Operations()) {
                    if (op.op != ReportOp::Table) {
                        continue;
                    }
                    for (const std::vector<std::string>& row : op.table->rows) {
                        if (row.size() == 2 && row[0] == "Upper Limit Multiplier:") {
                            EXPECT_EQ(row[1], multiplierShown.toStdString());
                            printed = true;
                        }
                    }
                }
                EXPECT_TRUE(printed);
                const std::string summary = BuildSummaryText(state(), DateTimeFields{});
                EXPECT_NE(summary.find("Upper Limit Multiplier\t" + multiplierShown.toStdString() +
                                       "\r\n"),
                          std::string::npos);
            }
        }
    }
}

} // namespace
} // namespace vx
