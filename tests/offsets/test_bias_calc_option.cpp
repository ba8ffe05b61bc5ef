// The bias reference dialog over the real main window: the basis options, the elapsed time,
// OK, Cancel and the close box.
#include "offsets/ui/BiasCalcOption.h"

#include "engine/AnalysisState.h"
#include "engine/Reliability.h"
#include "engine/ValidateAndPrepare.h"
#include "frame/plain/NumberFormat.h"
#include "frame/plain/NumberText.h"
#include "frame/ui/WindowInstance.h"
#include "mainwindow/ui/Veltrax.h"
#include "worksheets/ui/ObservedPctWorksheet.h"

#include "KeptAnalysis.h"
#include "KeptMainWindowOptions.h"
#include "LocalNumber.h"
#include "ReliabilityReference.h"
#include "TempEnvironment.h"
#include "WindowRecordingUi.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <boost/math/distributions/normal.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace vx {
namespace {

// SU 10 within 9 and 11 (two-sided), 95 %; the Exponential model R(t) = a e^(-b t) with a = 1,
// b = 0.1 over an interval of 1 year.
void Record(AnalysisState& s) {
    s.SUMode = 10;
    s.SULowerLimit = 9;
    s.SUUpperLimit = 11;
    s.ToleranceTwoSided = true;
    s.SUPctInTol = 95;
    s.SUPctInTolFormat = "##0.00";
    s.RelModelName[0] = "Exponential";
    s.RelCoefficients[0] = {0, 1, 0.1, 0};
    s.RelInterval[0] = 1;
    s.RelIntervalUnits[0] = "Years";
    s.RelBOP[0] = 1;
    s.RelEOP[0] = std::exp(-0.1); // 90.4837... %
    s.RelAOP[0] = (1 - std::exp(-0.1)) / 0.1;
}

class BiasCalcOptionTest : public ::testing::Test {
    // First: put back after everything else has gone.
    test::KeptAnalysis keptAnalysis_;
    test::KeptMainWindowOptions keptOptions_;

protected:
    void SetUp() override {
        ui.qt().registerWindow(
            "BiasCalcOption", [] { ShowBiasCalcOption(); }, [] { UnloadBiasCalcOption(); });
        main = VeltraxInstance();
        if (!main->isVisible()) {
            main->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
        }
        state() = AnalysisState{};
        Record(state());
        state().AnalysisScope = "SU";
        ui.messages.clear();
    }
    void TearDown() override {
        UnloadBiasCalcOption();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Shows the dialog modally (from the main window's menu when fromMenu) and runs the steps
    // once its first focus has run.
    void open(const std::function<void(BiasCalcOption*)>& steps, bool fromMenu = false) {
        std::function<void()> whenReady = [steps, &whenReady] {
            BiasCalcOption* w = BiasCalcOptionInstance();
            if (!w->isVisible() || w->txt_Focus->focusPolicy() != Qt::NoFocus) {
                QTimer::singleShot(0, whenReady);
                return;
            }
            steps(w);
            if (BiasCalcOption* still = WindowInstance<BiasCalcOption>(); still == w) {
                UnloadBiasCalcOption();
            }
        };
        QTimer::singleShot(0, whenReady);
        if (fromMenu) {
            ASSERT_TRUE(main->RunCommand(QStringLiteral("mnu_BiasRef_Parameter(1)")));
        } else {
            ShowBiasCalcOption();
        }
    }

    static void typeTime(BiasCalcOption* w, const char* text) {
        w->TimeBox->setFocus(Qt::TabFocusReason);
        w->TimeBox->selectAll();
        QTest::keyClicks(w->TimeBox, QLatin1String(text));
    }

    static void menu(BiasCalcOption* w, int index) {
        w->findChild<QAction*>(QStringLiteral("mnu(%1)").arg(index))->trigger();
    }

    test::TempEnvironment env;
    test::WindowRecordingUi ui;
    Veltrax* main = nullptr;
};

// 1 / z with z the normal quantile of (1 + p) / 2: the SU sigma of a symmetric two-sided
// tolerance of half-width 1 (closed form, Boost's quantile).
double SigmaFor(double p) {
    return 1 / boost::math::quantile(boost::math::normal(), (1 + p) / 2);
}

TEST_F(BiasCalcOptionTest, EndOfPeriodWritesTheFourDecimalPercentage) {
    state().DataChanged = false;
    open([&](BiasCalcOption* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Subject Parameter % In-Tolerance Reference"));
        EXPECT_EQ(w->IntervalPanel->text(), QStringLiteral("1 Years"));
        EXPECT_TRUE(w->InTolPanel->text().isEmpty()) << "no basis yet";
        w->BiasOption[0]->click();
        EXPECT_EQ(w->InTolPanel->text(), test::Local(QStringLiteral("90.48")));
        EXPECT_FALSE(w->TimeBox->isEnabled());
        menu(w, 1);
    });
    // 100 e^-0.1 = 90.4837418 to the four decimals the main window shows, not the two shown here.
    EXPECT_EQ(state().SUPctInTol, 90.4837);
    EXPECT_EQ(state().SUPctInTolFormat, "#,##0.0000");
    EXPECT_EQ(state().RelPctSource[0], "EOP");
    EXPECT_NEAR(state().SUBiasStdDev, SigmaFor(0.904837), 1e-9);
    EXPECT_TRUE(state().DataChanged);
    EXPECT_TRUE(state().ResultsStale);
    EXPECT_FALSE(state().OperationFailed);
}

TEST_F(BiasCalcOptionTest, ElapsedTimeEvaluatesTheModel) {
    open([&](BiasCalcOption* w) {
        w->BiasOption[2]->click();
        EXPECT_TRUE(w->TimeBox->isEnabled());
        EXPECT_EQ(w->InTolPanel->text(), test::Local(QStringLiteral("100.00"))) << "time 0: BOP";
        w->TimeUnitsBox->setCurrentIndex(4); // Months
        typeTime(w, "6");
        EXPECT_EQ(w->InTolPanel->text(), test::Local(QStringLiteral("95.12"))) << "100 e^-0.05";
        menu(w, 1);
    });
    const AnalysisState& s = state();
    EXPECT_EQ(s.SUPctInTol, 95.1229); // 100 e^-0.05 = 95.1229425
    EXPECT_NEAR(s.SUBiasStdDev, SigmaFor(0.951229), 1e-9);
    EXPECT_EQ(s.RelPctSource[0], "User");
    EXPECT_EQ(s.ElapsedTime[0], 6);
    EXPECT_EQ(s.ElapsedTimeUnits[0], "Months");
    EXPECT_DOUBLE_EQ(s.ElapsedTimeInIntervalUnits[0], 0.5);
    EXPECT_TRUE(s.DataChanged);
    EXPECT_TRUE(s.ResultsStale);

    // Opening again shows the model at the stored time, in the stored units.
    open([&](BiasCalcOption* w) {
        EXPECT_TRUE(w->BiasOption[2]->isChecked());
        EXPECT_EQ(w->TimeBox->text(), QStringLiteral("6"));
        EXPECT_EQ(w->TimeUnitsBox->currentText(), QStringLiteral("Months"));
        EXPECT_EQ(w->InTolPanel->text(), test::Local(QStringLiteral("95.1229")))
            << "the stored format";
        // Other units, left: the recompute (6 weeks of a year).
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        w->TimeUnitsBox->setFocus(Qt::TabFocusReason);
        w->TimeUnitsBox->setCurrentIndex(3);
        w->BiasOption[2]->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(w->InTolPanel->text().toStdString(),
                  FormatNumber(100 * std::exp(-0.1 * 42 / 365.0), "#,##0.0000"));
    });
}

// The SU 10 within 9 and 11 with a Weibull model R(t) = a exp(-(b t)^c) over 12 months with BOP
// 99 %, AOP 95 %, EOP 90 % (a = 0.99; b and c fitted by scipy: brentq over c of the quad mean of R
// on [0, 12] against AOP, with b = ln(a / EOP)^(1/c) / 12); the MTE +-0.2 at 95 %.
void WeibullRecord(AnalysisState& s) {
    s.SUPctInTolFormat = "#,##0"; // as the EOP "90" typed in the reliability worksheet leaves it
    s.MTENominal = 10;
    s.MTEUpperLimit = 10.2;
    s.MTELowerLimit = 9.8;
    s.MTETotalErrorLimit = 0.2;
    s.MTEPctInTol = 95;
    s.SUUpperOffset = s.SULowerOffset = 1;
    s.RelModelName[0] = "Weibull";
    s.RelCoefficients[0] = {0, 0.99, 0.013447095053159901, 1.2886559428712654};
    s.RelInterval[0] = 12;
    s.RelIntervalUnits[0] = "Months";
    s.RelBOP[0] = 0.99;
    s.RelAOP[0] = 0.95;
    s.RelEOP[0] = 0.90;
    s.AnalysisScope = "Both";
    s.SilentValidation = true;
    RederiveStatisticsQuietly(s);
    s.AnalysisScope = "SU";
}

// A units change alone recomputes at once, and OK stores what the dialog holds for what it shows:
// 9 months is 92.6967518 % (the model at t = 9 by scipy), stored to four decimals, whatever
// decimals the dialog shows; the main window's ratio panel then shows the new SU sigma over the
// MTE's, and the % in-tolerance worksheet the stored figure.
TEST_F(BiasCalcOptionTest, AUnitsChangeRecomputesAndOkStoresFourDecimals) {
    WeibullRecord(state());
    open(
        [&](BiasCalcOption* w) {
            w->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(w));
            w->BiasOption[2]->click();
            typeTime(w, "9");
            EXPECT_EQ(w->InTolPanel->text(), test::Local(QStringLiteral("92.70"))) << "9 months";
            w->TimeUnitsBox->setFocus(Qt::TabFocusReason);
            QTest::keyClick(w->TimeUnitsBox, Qt::Key_Down);
            ASSERT_EQ(w->TimeUnitsBox->currentText(), QStringLiteral("Years"));
            EXPECT_EQ(w->InTolPanel->text(), test::Local(QStringLiteral("19.64")))
                << "108 months: 19.6421 %";
            QTest::keyClick(w->TimeUnitsBox, Qt::Key_Up);
            EXPECT_EQ(w->InTolPanel->text(), test::Local(QStringLiteral("92.70")))
                << "9 months again";
            menu(w, 1);
        },
        true);
    const AnalysisState& s = state();
    EXPECT_EQ(s.SUPctInTol, 92.6968);
    EXPECT_EQ(s.ElapsedTimeUnits[0], "Months");
    EXPECT_EQ(s.ElapsedTimeInIntervalUnits[0], 9);
    EXPECT_NEAR(s.SUBiasStdDev, SigmaFor(0.926968), 1e-12);
    main->Activate();
    EXPECT_EQ(main->findChild<QLineEdit*>(QStringLiteral("PctInTolBox"))->text(),
              test::Local(QStringLiteral("92.6968")));
    // sigma 1 / z(0.963484) = 0.557839 over 0.2 / z(0.975) = 0.102043 (scipy): 5.4667, not the
    // 5 of 95 %.
    EXPECT_NEAR(main->pnl_UncRatio->text()
                    .section(QLatin1Char(' '), 0, 0)
                    .replace(QLatin1Char(LocaleSeparators().decimal), QLatin1Char('.'))
                    .toDouble(),
                5.4667, 0.005);
    ObservedPctWorksheet* observed = ObservedPctWorksheetInstance();
    observed->show();
    EXPECT_EQ(observed->TruePctBox->text(), test::Local(QStringLiteral("92.6968")));
    UnloadObservedPctWorksheet();
}

// An elapsed time that is no number is refused when the box is left or OK is pressed: the box
// and the probability as they were, nothing stored, the dialog open.
TEST_F(BiasCalcOptionTest, ElapsedTimeThatIsNoNumberIsRefused) {
    open([&](BiasCalcOption* w) {
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        w->BiasOption[2]->click();
        w->TimeUnitsBox->setCurrentIndex(4); // Months
        typeTime(w, "6");
        w->BiasOption[2]->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(w->InTolPanel->text(), test::Local(QStringLiteral("95.12"))) << "100 e^-0.05";
        for (const char* typed : {"abc", "1.2.3"}) {
            ui.messages.clear();
            typeTime(w, typed);
            w->BiasOption[2]->setFocus(Qt::TabFocusReason);
            ASSERT_EQ(ui.messages.size(), 1u) << typed;
            EXPECT_EQ(ui.messages[0].text, std::string(typed) + " is not a valid number.");
            EXPECT_EQ(w->TimeBox->text(), QStringLiteral("6")) << typed;
            EXPECT_EQ(w->InTolPanel->text(), test::Local(QStringLiteral("95.12"))) << typed;
        }
        ui.messages.clear();
        typeTime(w, "abc");
        menu(w, 1); // OK by its access key: the focus stays in the box
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, "abc is not a valid number.");
        EXPECT_TRUE(w->isVisible()) << "OK stopped";
        EXPECT_EQ(state().SUPctInTol, 95);
        EXPECT_TRUE(state().RelPctSource[0].empty());
        menu(w, 1);
    });
    EXPECT_EQ(state().SUPctInTol, 95.1229);
    EXPECT_EQ(state().ElapsedTime[0], 6);
}

// Cancel writes no field nobody changed: not the interval's units for elapsed-time units never
// chosen, nor the time the opening showed rounded.
TEST_F(BiasCalcOptionTest, CancelAndCloseStoreNothing) {
    for (int how = 0; how < 2; ++how) {
        state().OperationFailed = false;
        state().ElapsedTimeUnits[0].clear();
        state().ElapsedTimeInIntervalUnits[0] = 0.123456;
        state().ElapsedTime[0] = 0.123456;
        open([&](BiasCalcOption* w) {
            w->BiasOption[1]->click();
            if (how == 0) {
                menu(w, 2);
            } else {
                w->close();
            }
        });
        EXPECT_TRUE(state().OperationFailed) << how;
        EXPECT_EQ(state().SUPctInTol, 95) << how;
        EXPECT_TRUE(state().RelPctSource[0].empty()) << how;
        EXPECT_EQ(state().ElapsedTimeUnits[0], "") << how;
        EXPECT_EQ(state().ElapsedTimeInIntervalUnits[0], 0.123456) << how;
        EXPECT_EQ(state().ElapsedTime[0], 0.123456) << how;
    }
}

// From the main window's menu: OK refreshes it through cmd_Form and clears CallingFormName.
// Nothing chosen: the % in-tolerance stays.
TEST_F(BiasCalcOptionTest, FromTheMainWindowWithoutABasis) {
    int refreshes = 0;
    QObject scope; // the connection ends with the test
    QObject::connect(main->findChild<QPushButton*>(QStringLiteral("cmd_Form")),
                     &QPushButton::clicked, &scope, [&] { ++refreshes; });
    open([&](BiasCalcOption* w) { menu(w, 1); }, true);
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(state().CallingFormName, "");
    EXPECT_EQ(state().SUPctInTol, 95);
    EXPECT_FALSE(state().ResultsStale);
    EXPECT_FALSE(state().OperationFailed);
}

// The % in-tolerance at a time since calibration for every model fitted from beginning /
// average / end probabilities (b of both signs; a Mortality Drift rising to a peak inside the
// interval, as 99 / 95 / 85 % over 12 months gives, and falling from the start), the time typed
// in hours, days, weeks, months and years against an interval in months, years or weeks: the
// dialog shows the model at that time (its formula in long double at the time turned into
// interval units by 1/24, 1, 7, 365/12 and 365 days, test/ReliabilityReference.h) with the
// two decimals of the format, and OK files it to four decimals. 4 weeks of the peaked drift is
// 99.27 %, not 0.00.
TEST_F(BiasCalcOptionTest, AReferenceTimeGivesTheFittedModelThere) {
    struct Fit {
        int model;
        double bop, aop, eop;
        const char* intervalUnits;
        int bSign; // the sign of the fitted b
    };
    const Fit fits[] = {
        {5, 0.99, 0.95, 0.85, "Months", -1}, {5, 0.99, 0.9, 0.8, "Months", 1},
        {1, 0.99, 0, 0.85, "Years", 1},      {2, 1, 0.91, 0.85, "Months", 1},
        {3, 0.98, 0.92, 0.85, "Weeks", 1},   {4, 0.98, 0, 0.85, "Months", 1},
        {6, 0.4, 0, 0.1, "Months", -1},      {6, 0.95, 0, 0.85, "Years", 1},
        {7, 0.99, 0, 0.85, "Months", 1},     {8, 0.99, 0.89, 0.85, "Months", 1},
    };
    const double days[] = {0, 1.0 / 24, 1, 7, 365.0 / 12, 365};
    struct Time {
        const char* text;
        int units; // index in the units list
    };
    const Time times[] = {{"100", 1}, {"10", 2}, {"4", 3}, {"1.5", 4}, {"0.5", 5}};
    for (const Fit& f : fits) {
        AnalysisState fitted;
        double bop = f.bop, a = 0, b = 0, c = 0;
        SolveReliabilityCoefficients(fitted, bop, f.aop, f.eop, 12, a, b, c, f.model);
        ASSERT_FALSE(fitted.OperationFailed) << f.model;
        ASSERT_EQ(b > 0 ? 1 : -1, f.bSign) << f.model;
        const double intervalDays = days[TimeUnitIndex(f.intervalUnits)];
        for (const Time& t : times) {
            SCOPED_TRACE(testing::Message() << "model " << f.model << " BOP " << f.bop << ", "
                                            << t.text << " " << t.units);
            state() = AnalysisState{};
            Record(state());
            state().AnalysisScope = "SU";
            state().RelModelName[0] = kReliabilityModelNames[size_t(f.model)];
            state().RelCoefficients[0] = {0, a, b, c};
            state().RelInterval[0] = 12;
            state().RelIntervalUnits[0] = f.intervalUnits;
            state().RelBOP[0] = bop;
            const test::Real elapsed =
                ParseNumber(t.text, kPointSeparators) * test::Real(days[t.units]) / intervalDays;
            const double want = double(100 * test::ModelR(f.model, a, b, c, elapsed));
            open([&](BiasCalcOption* w) {
                w->BiasOption[2]->click();
                w->TimeUnitsBox->setCurrentIndex(t.units);
                typeTime(w, test::Local(t.text).c_str());
                EXPECT_EQ(w->InTolPanel->text().toStdString(), FormatNumber(want, "#,##0.00"));
                menu(w, 1);
            });
            EXPECT_TRUE(ui.messages.empty());
            EXPECT_NEAR(state().SUPctInTol, want, 0.5e-4 + 1e-12);
            EXPECT_EQ(state().RelPctSource[0], "User");
            EXPECT_FALSE(state().OperationFailed);
            if (f.model == 5 && f.bSign < 0 && t.units == 3) {
                EXPECT_EQ(state().SUPctInTol, 99.2696)
                    << "4 weeks before the peak: 99.2695623 (mpmath)";
            }
        }
    }
}

// A time at which the model gives no probability (a Mortality Drift above 100 % before its
// peak, from a BOP of 100 %): nothing is said while the time is typed, the display is empty,
// leaving the box says why once, and OK files nothing: the % in-tolerance stays.
TEST_F(BiasCalcOptionTest, ATimeWithoutAProbabilityFilesNothing) {
    state().RelModelName[0] = "Mortality Drift";
    state().RelCoefficients[0] = {0, 1, -0.01, 0.001};
    state().RelIntervalUnits[0] = "Months";
    state().RelInterval[0] = 12;
    open([&](BiasCalcOption* w) {
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        w->BiasOption[2]->click();
        w->TimeUnitsBox->setCurrentIndex(4);
        typeTime(w, "3");
        EXPECT_TRUE(ui.messages.empty());
        EXPECT_TRUE(w->InTolPanel->text().isEmpty()) << "e^(0.03 - 0.009) is above 1";
        w->BiasOption[2]->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].title, "Reliability Function Error");
        menu(w, 1);
    });
    EXPECT_EQ(state().SUPctInTol, 95);
    EXPECT_EQ(state().ElapsedTime[0], 3);
    EXPECT_EQ(ui.messages.size(), 1u);
}

} // namespace
} // namespace vx
