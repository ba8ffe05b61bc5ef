// The tolerance offset worksheet's held figures: in uncertainty mode a standard uncertainty typed
// gives the expanded uncertainty k u, the MTE plot derives its spread from that figure and not
// from its rounded text, and OK after a reopening with nothing typed stores nothing new; given by
// tolerances again, the measuring parameter's limit is that figure; in tolerance mode the
// offsets come from the parts the worksheet holds.
#include "HeldFigures.h"
#include "LocalNumber.h"

#include "BiasReferenceDialog.h"
#include "EventQueue.h"
#include "FreshMainWindow.h"
#include "MainWindowEntry.h"
#include "WindowRecordingUi.h"

#include "engine/AnalysisState.h"
#include "engine/ValidateAndPrepare.h"
#include "frame/core/Startup.h"
#include "frame/ui/WindowInstance.h"
#include "offsets/ui/BiasCalcOption.h"
#include "offsets/ui/OffsetCalc.h"
#include "units/core/SeedUnits.h"

#include <QAction>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>

namespace vx::test {
namespace {

// SU 10 V within 9 and 11 V at 95 %; the MTE given by an expanded uncertainty of 0.25 V at 95 %
// with infinitely many degrees of freedom, shown with two decimals; the units database is a seeded
// one in folder.
void EnterUncertaintyAnalysis(AnalysisState& s, const QTemporaryDir& folder) {
    std::string error;
    const std::string units = (folder.path() + QStringLiteral("/units.db")).toStdString();
    (void)WriteSeedUnitsDatabase(units, error);
    s = AnalysisState{};
    SetRunDefaults(s);
    s.UnitsDatabasePath = units;
    s.MeasurementArea = "DC Voltage";
    s.ModeUnits = s.SUOffsetUnits = s.MTEOffsetUnits = "V";
    s.SUMode = 10;
    s.SUUpperLimit = 11;
    s.SULowerLimit = 9;
    s.SUUpperOffset = s.SULowerOffset = 1;
    s.SUUpperFixedOffset = s.SULowerFixedOffset = 1;
    s.SUPctInTol = 95;
    s.MTESpecMode = 1;
    s.MTENominal = 10;
    s.MTETotalErrorLimit = s.MTEFixedErrorLimit = 0.25;
    s.MTEUpperLimit = 10.25;
    s.MTELowerLimit = 9.75;
    s.MTETotalFormat = s.MTEFixedFormat = "0.00";
    s.MTEStandardUncertaintyFormat = "0.0000";
    s.MTEPctInTol = 95;
    s.MTEPctInTolFormat = "0";
    s.AnalysisScope = "Both";
    s.SilentValidation = true;
    RederiveStatisticsQuietly(s);
}

OffsetCalc* OpenWorksheet(Veltrax* main) {
    main->activateWindow();
    (void)QTest::qWaitForWindowActive(main);
    main->Activate();
    OffsetCalc* o = OffsetCalcInstance();
    o->show();
    (void)QTest::qWaitForWindowExposed(o);
    o->activateWindow();
    (void)QTest::qWaitForWindowActive(o);
    RunQueuedEvents();
    return o;
}

void Trigger(OffsetCalc* o, const char* item) {
    o->findChild<QAction*>(QLatin1String(item))->trigger();
    RunQueuedEvents();
}

// u 0.1 typed and Tab, the MTE plot, OK; the worksheet opened again and OK with nothing typed.
const bool kRegistered =
    AddHeldFigureScenario("OffsetCalc: u typed, MTE plot, OK, reopened, OK", [] {
        QTemporaryDir folder;
        AnalysisState& s = state();
        EnterUncertaintyAnalysis(s, folder);
        WindowRecordingUi ui;
        ui.qt().registerWindow("MTEPlot", [] {});
        Veltrax* main = FreshMainWindow();
        main->show();
        (void)QTest::qWaitForWindowExposed(main);
        HeldFigures held;

        OffsetCalc* o = OpenWorksheet(main);
        o->txt_MTEBiasUncertainty->setFocus(Qt::TabFocusReason);
        o->txt_MTEBiasUncertainty->selectAll();
        QTest::keyClicks(o->txt_MTEBiasUncertainty, test::Local(QStringLiteral("0.1")));
        QTest::keyClick(o->txt_MTEBiasUncertainty, Qt::Key_Tab);
        Trigger(o, "mnu_View(2)");
        held["plot: MTE standard uncertainty"] = s.MTEStandardUncertainty;
        held["plot: test uncertainty"] = s.TestUncertainty;
        Trigger(o, "mnu_OK");
        held["OK: U"] = s.MTETotalErrorLimit;
        held["OK: u"] = s.MTEStandardUncertainty;
        held["OK: test uncertainty"] = s.TestUncertainty;

        o = OpenWorksheet(main);
        Trigger(o, "mnu_OK");
        held["reopened OK: U"] = s.MTETotalErrorLimit;
        held["reopened OK: u"] = s.MTEStandardUncertainty;
        held["reopened OK: test uncertainty"] = s.TestUncertainty;
        held["reopened OK: k"] = s.MTECoverageFactor;
        UnloadOffsetCalc();
        RunQueuedEvents();
        return held;
    });

// u 0.1 typed and Tab (U = 1.959964 u shows "0.1960"), OK; the worksheet opened again and the
// measuring parameter given by tolerances again, OK: the fixed part and the limit are the U
// derived, not the number its text rounds to; a new nominal value in the main window keeps them.
const bool kBackToTolerances = AddHeldFigureScenario(
    "OffsetCalc: u typed, OK, reopened, Parameter Tolerances, OK, nominal changed", [] {
        QTemporaryDir folder;
        AnalysisState& s = state();
        EnterUncertaintyAnalysis(s, folder);
        WindowRecordingUi ui;
        Veltrax* main = FreshMainWindow();
        main->show();
        (void)QTest::qWaitForWindowExposed(main);
        HeldFigures held;

        OffsetCalc* o = OpenWorksheet(main);
        o->txt_MTEBiasUncertainty->setFocus(Qt::TabFocusReason);
        o->txt_MTEBiasUncertainty->selectAll();
        QTest::keyClicks(o->txt_MTEBiasUncertainty, test::Local(QStringLiteral("0.1")));
        QTest::keyClick(o->txt_MTEBiasUncertainty, Qt::Key_Tab);
        Trigger(o, "mnu_OK");
        held["uncertainty OK: U"] = s.MTETotalErrorLimit;

        o = OpenWorksheet(main);
        o->opt_MTETolerance[0]->click();
        RunQueuedEvents();
        Trigger(o, "mnu_OK");
        held["tolerances OK: spec mode"] = s.MTESpecMode;
        held["tolerances OK: fixed part"] = s.MTEFixedErrorLimit;
        held["tolerances OK: limit"] = s.MTETotalErrorLimit;
        held["tolerances OK: test uncertainty"] = s.TestUncertainty;

        EnterInMainWindow(main, main->ModeBox, QStringLiteral("20"));
        RunQueuedEvents();
        held["nominal 20: limit"] = s.MTETotalErrorLimit;
        held["nominal 20: fixed part"] = s.MTEFixedErrorLimit;
        UnloadOffsetCalc();
        RunQueuedEvents();
        return held;
    });

// The measuring parameter given by U 0.25 V at a confidence its reliability model gives: the
// worksheet's Bias Reference for it, the elapsed time 9 months typed in the dialog and OK (the
// confidence R(9) stored to four decimals and shown with them), then the worksheet's OK: k, u and
// the test uncertainty come from the confidence held. The model is the Weibull R(t) = a exp(-(b
// t)^c) over 12 months with BOP 99 %, AOP 95 % and EOP 90 % of the bias reference's tests.
const bool kBiasReference = AddHeldFigureScenario(
    "OffsetCalc: Bias Reference of the MTE given by an uncertainty, 9 months, OK, OK", [] {
        QTemporaryDir folder;
        AnalysisState& s = state();
        EnterUncertaintyAnalysis(s, folder);
        s.RelModelIndex[1] = 3;
        s.RelModelName[1] = "Weibull";
        s.RelInterval[1] = 12;
        s.RelIntervalFormat[1] = "#,##0";
        s.RelIntervalUnits[1] = "Months";
        s.RelBOP[1] = 0.99;
        s.RelAOP[1] = 0.95;
        s.RelEOP[1] = 0.90;
        s.RelCoefficients[1] = {0, 0.99, 0.013447095053159901, 1.2886559428712654};
        WindowRecordingUi ui;
        ui.qt().registerWindow(
            "BiasCalcOption", [] { ShowBiasCalcOption(); }, [] { UnloadBiasCalcOption(); });
        Veltrax* main = FreshMainWindow();
        main->show();
        (void)QTest::qWaitForWindowExposed(main);
        HeldFigures held;

        OffsetCalc* o = OpenWorksheet(main);
        InBiasReferenceDialog([&] { Trigger(o, "mnu_Bias(2)"); },
                              [&](BiasCalcOption* w) {
                                  w->BiasOption[2]->click();
                                  w->TimeBox->setFocus(Qt::TabFocusReason);
                                  w->TimeBox->selectAll();
                                  QTest::keyClicks(w->TimeBox, QStringLiteral("9"));
                                  w->findChild<QAction*>(QStringLiteral("mnu(1)"))->trigger();
                              });
        held["bias reference: confidence"] = s.MTEPctInTol;
        held["bias reference: k"] = s.MTECoverageFactor;
        held["bias reference: u"] = s.MTEStandardUncertainty;
        Trigger(o, "mnu_OK");
        held["OK: confidence"] = s.MTEPctInTol;
        held["OK: k"] = s.MTECoverageFactor;
        held["OK: U"] = s.MTETotalErrorLimit;
        held["OK: u"] = s.MTEStandardUncertainty;
        held["OK: test uncertainty"] = s.TestUncertainty;
        UnloadOffsetCalc();
        RunQueuedEvents();
        return held;
    });

// SU 10 V within 10.123456 and 9.8 V at 95 % as the main window keeps limits typed with six and
// one decimals (the fixed parts their differences from the mode: 0.12345599999999912 for the
// upper); the MTE +-(0.1 V + 0.0123 % of reading) at 95 %. The worksheet opened and OK: the
// offsets are the parts held, not the numbers their texts round to.
const bool kTolerances = AddHeldFigureScenario("OffsetCalc: limits and MTE parts, OK", [] {
    QTemporaryDir folder;
    AnalysisState& s = state();
    EnterUncertaintyAnalysis(s, folder);
    s.MTESpecMode = 0;
    s.SUUpperLimit = 10.123456;
    s.SULowerLimit = 9.8;
    s.SUUpperOffset = s.SUUpperFixedOffset = s.SUUpperLimit - s.SUMode;
    s.SULowerOffset = s.SULowerFixedOffset = s.SUMode - s.SULowerLimit;
    s.UpperLimitFormat = "#,##0.000000";
    s.LowerLimitFormat = "#,##0.0";
    s.MTEFixedErrorLimit = 0.1;
    s.MTEPctOfReading = 0.0123;
    s.MTETotalErrorLimit = 0.1 + 0.0123 / 100 * 10;
    s.MTEFixedFormat = "#,##0.0";
    s.MTEPctOfReadingFormat = "#,##0.0000";
    s.MTETotalFormat = "#,##0.00000";
    s.MTEUpperLimit = 10 + s.MTETotalErrorLimit;
    s.MTELowerLimit = 10 - s.MTETotalErrorLimit;
    RederiveStatisticsQuietly(s);
    WindowRecordingUi ui;
    Veltrax* main = FreshMainWindow();
    main->show();
    (void)QTest::qWaitForWindowExposed(main);
    main->RefreshMainScreen();
    Trigger(OpenWorksheet(main), "mnu_OK");
    HeldFigures held{{"SUUpperOffset", s.SUUpperOffset},
                     {"SULowerOffset", s.SULowerOffset},
                     {"SUUpperLimit", s.SUUpperLimit},
                     {"SULowerLimit", s.SULowerLimit},
                     {"MTETotalErrorLimit", s.MTETotalErrorLimit},
                     {"TestUncertainty", s.TestUncertainty},
                     {"SUBiasStdDev", s.SUBiasStdDev}};
    UnloadOffsetCalc();
    RunQueuedEvents();
    return held;
});

} // namespace
} // namespace vx::test
