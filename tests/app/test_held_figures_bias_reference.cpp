// The bias reference dialog's held figures: the probability it shows and the % in-tolerance its OK
// stores come from the reliability model, never from the rounded probability on screen, a change
// of the elapsed time's units alone recomputes them, and a stored elapsed time shown rounded is
// kept as held.
#include "HeldFigures.h"

#include "BiasReferenceDialog.h"
#include "EventQueue.h"
#include "FreshMainWindow.h"
#include "WindowRecordingUi.h"

#include "engine/AnalysisState.h"
#include "engine/ValidateAndPrepare.h"
#include "frame/core/Startup.h"
#include "frame/ui/NumberControls.h"
#include "frame/ui/WindowInstance.h"
#include "offsets/ui/BiasCalcOption.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace vx::test {
namespace {

// SU 10 within 9 and 11 at 95 % ("##0.00"), the MTE +-0.2 at 95 %; the SU's Weibull model
// R(t) = a exp(-(b t)^c) over an interval of 12 months with BOP 99 %, AOP 95 %, EOP 90 %: a = 0.99
// and b, c fitted so that R(12) = EOP and the mean of R over the interval is AOP (scipy brentq on
// quad, see test_bias_calc_option.cpp).
void EnterWeibullAnalysis(AnalysisState& s) {
    s = AnalysisState{};
    SetRunDefaults(s);
    s.SUMode = 10;
    s.SUUpperLimit = 11;
    s.SULowerLimit = 9;
    s.SUUpperOffset = s.SULowerOffset = 1;
    s.SUUpperFixedOffset = s.SULowerFixedOffset = 1;
    s.SUPctInTol = 95;
    s.SUPctInTolFormat = "#,##0"; // as the EOP "90" typed in the reliability worksheet leaves it
    s.MTENominal = 10;
    s.MTEUpperLimit = 10.2;
    s.MTELowerLimit = 9.8;
    s.MTETotalErrorLimit = s.MTEFixedErrorLimit = 0.2;
    s.MTEPctInTol = 95;
    s.RelModelIndex[0] = 3;
    s.RelModelName[0] = "Weibull";
    s.RelInterval[0] = 12;
    s.RelIntervalFormat[0] = "#,##0";
    s.RelIntervalUnits[0] = "Months";
    s.RelBOP[0] = 0.99;
    s.RelAOP[0] = 0.95;
    s.RelEOP[0] = 0.90;
    s.RelCoefficients[0] = {0, 0.99, 0.013447095053159901, 1.2886559428712654};
    s.AnalysisScope = "Both";
    s.SilentValidation = true;
    RederiveStatisticsQuietly(s);
}

// The dialog from the main window's menu: the elapsed time 9 typed, Years chosen, then Months
// chosen without retyping (by the list's keys, as a user does), and OK.
const bool kRegistered =
    AddHeldFigureScenario("BiasCalcOption: 9, Years, then Months without retyping, OK", [] {
        AnalysisState& s = state();
        EnterWeibullAnalysis(s);
        WindowRecordingUi ui;
        ui.qt().registerWindow(
            "BiasCalcOption", [] { ShowBiasCalcOption(); }, [] { UnloadBiasCalcOption(); });
        Veltrax* main = FreshMainWindow();
        main->show();
        (void)QTest::qWaitForWindowExposed(main);
        HeldFigures held;
        InBiasReferenceDialog([&] { main->RunCommand(QStringLiteral("mnu_BiasRef_Parameter(1)")); },
                              [&](BiasCalcOption* w) {
                                  w->BiasOption[2]->click();
                                  w->TimeBox->setFocus(Qt::TabFocusReason);
                                  w->TimeBox->selectAll();
                                  QTest::keyClicks(w->TimeBox, QStringLiteral("9"));
                                  w->TimeUnitsBox->setFocus(Qt::TabFocusReason);
                                  QTest::keyClick(w->TimeUnitsBox, Qt::Key_Down); // Years
                                  held["shown at 9 years"] = GetControlValue(w->InTolPanel);
                                  QTest::keyClick(w->TimeUnitsBox, Qt::Key_Up); // Months
                                  held["shown at 9 months"] = GetControlValue(w->InTolPanel);
                                  w->findChild<QAction*>(QStringLiteral("mnu(1)"))->trigger();
                              });
        RunQueuedEvents();
        held["SUPctInTol"] = s.SUPctInTol;
        held["SUBiasStdDev"] = s.SUBiasStdDev;
        held["ElapsedTimeInIntervalUnits"] = s.ElapsedTimeInIntervalUnits[0];
        return held;
    });

// A stored elapsed time of 7.123456 months shown with one decimal ("7.1", the time in interval
// units taken to four decimals, 7.1235), the elapsed-time basis stored: the dialog from the main
// window's menu and OK with nothing typed keeps the time held and the % in-tolerance of that time,
// not of the number its text rounds to.
const bool kStoredTime = AddHeldFigureScenario(
    "BiasCalcOption: a stored elapsed time shown with one decimal, OK with nothing typed", [] {
        AnalysisState& s = state();
        EnterWeibullAnalysis(s);
        s.ElapsedTime[0] = 7.123456;
        s.ElapsedTimeInIntervalUnits[0] = 7.123456;
        s.ElapsedTimeUnits[0] = "Months";
        s.ElapsedTimeFormat[0] = "#,##0.0";
        s.RelPctSource[0] = "User";
        WindowRecordingUi ui;
        ui.qt().registerWindow(
            "BiasCalcOption", [] { ShowBiasCalcOption(); }, [] { UnloadBiasCalcOption(); });
        Veltrax* main = FreshMainWindow();
        main->show();
        (void)QTest::qWaitForWindowExposed(main);
        HeldFigures held;
        InBiasReferenceDialog([&] { main->RunCommand(QStringLiteral("mnu_BiasRef_Parameter(1)")); },
                              [&](BiasCalcOption* w) {
                                  held["shown at the stored time"] = GetControlValue(w->InTolPanel);
                                  w->findChild<QAction*>(QStringLiteral("mnu(1)"))->trigger();
                              });
        RunQueuedEvents();
        held["ElapsedTime"] = s.ElapsedTime[0];
        held["ElapsedTimeInIntervalUnits"] = s.ElapsedTimeInIntervalUnits[0];
        held["SUPctInTol"] = s.SUPctInTol;
        held["SUBiasStdDev"] = s.SUBiasStdDev;
        return held;
    });

} // namespace
} // namespace vx::test
