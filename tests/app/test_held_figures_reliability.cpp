// The reliability model worksheet's held figures: the coefficients and probabilities it stores come
// from the numbers typed and derived, never from the percentages or coefficients as shown. A user
// enters a model, OK, and opens the worksheet again and closes it with OK: what is stored after
// each OK is the same however many digits the boxes show.
#include "HeldFigureWindows.h"
#include "LocalNumber.h"

#include "frame/ui/WindowInstance.h"
#include "worksheets/ui/ReliabilityModelCoefficients.h"

#include <QComboBox>
#include <QObject>
#include <QTimer>

#include <functional>

namespace vx::test {
namespace {

using Steps = std::function<void(ReliabilityModelCoefficients*)>;

// The worksheet opened from the main window's Reliability menu for the subject parameter; the
// steps run once it is up and active, as the user finds it, and end with its OK.
void OpenAndOk(StartedProgram& program, const Steps& steps) {
    program.ui.qt().registerWindow(
        "ReliabilityModelCoefficients", [] { ShowReliabilityModelCoefficients(); },
        [] { UnloadReliabilityModelCoefficients(); });
    QObject scope; // no step outlives the opening
    std::function<void()> whenReady = [&] {
        ReliabilityModelCoefficients* w = WindowInstance<ReliabilityModelCoefficients>();
        if (!w || !w->isVisible() || w->worksheet().Initializing || !w->isActiveWindow()) {
            QTimer::singleShot(0, &scope, whenReady);
            return;
        }
        steps(w);
        StartedProgram::choose(w, "mnu_Exit(0)");
    };
    QTimer::singleShot(0, &scope, whenReady);
    EXPECT_TRUE(program.main->RunCommand(QStringLiteral("mnu_Reliability_Parameter(1)")));
    RunQueuedEvents();
}

// A list entry picked by the keys (Down from the top), the list left by Tab.
void Pick(QComboBox* list, int downs) {
    list->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < downs; ++i) {
        QTest::keyClick(list, Qt::Key_Down);
    }
    QTest::keyClick(list, Qt::Key_Tab);
    RunQueuedEvents();
}

// The model (list position), "12" typed as the interval and "Months" picked.
void ModelOver12Months(ReliabilityModelCoefficients* w, int position) {
    Pick(w->cbo_RModels, position + 1);
    StartedProgram::type(w, w->CalibrationIntervalBox, "12");
    Pick(w->IntervalUnitsBox, 4);
}

HeldFigures RecordFigures(const std::string& prefix) {
    const AnalysisState& s = state();
    return {{prefix + "a", s.RelCoefficients[0][1]}, {prefix + "b", s.RelCoefficients[0][2]},
            {prefix + "c", s.RelCoefficients[0][3]}, {prefix + "BOP", s.RelBOP[0]},
            {prefix + "AOP", s.RelAOP[0]},           {prefix + "EOP", s.RelEOP[0]},
            {prefix + "SUPctInTol", s.SUPctInTol}};
}

// The entries, OK; the worksheet opened again and closed with OK.
HeldFigures EnterThenOpenAgain(const Steps& enter) {
    StartedProgram program;
    OpenAndOk(program, enter);
    HeldFigures held = RecordFigures("entered, OK: ");
    OpenAndOk(program, [](ReliabilityModelCoefficients*) {});
    const HeldFigures again = RecordFigures("opened again, OK: ");
    held.insert(again.begin(), again.end());
    return held;
}

const bool kExponential = AddHeldFigureScenario(
    "ReliabilityModelCoefficients: Exponential over 12 months, a 0.99 and b 0.0123456 typed, OK, "
    "opened again and OK",
    [] {
        return EnterThenOpenAgain([](ReliabilityModelCoefficients* w) {
            ModelOver12Months(w, 0);
            StartedProgram::type(w, w->thetaBox[0], "0.99");
            StartedProgram::type(w, w->thetaBox[1], "0.0123456");
        });
    });

const bool kEnterInB = AddHeldFigureScenario(
    "ReliabilityModelCoefficients: Exponential over 12 months, a 0.99 typed, b 0.03 typed and "
    "Enter, OK, opened again and OK",
    [] {
        return EnterThenOpenAgain([](ReliabilityModelCoefficients* w) {
            ModelOver12Months(w, 0);
            StartedProgram::type(w, w->thetaBox[0], "0.99");
            w->thetaBox[1]->setFocus(Qt::TabFocusReason);
            w->thetaBox[1]->selectAll();
            QTest::keyClicks(w->thetaBox[1], test::Local(QStringLiteral("0.03")));
            QTest::keyClick(w->thetaBox[1], Qt::Key_Return);
            RunQueuedEvents();
        });
    });

const bool kWeibull = AddHeldFigureScenario(
    "ReliabilityModelCoefficients: Weibull over 12 months, c 1.5, a 0.99 and b 0.02 typed, "
    "Compute % In-Tolerance, OK, opened again and OK",
    [] {
        return EnterThenOpenAgain([](ReliabilityModelCoefficients* w) {
            ModelOver12Months(w, 2);
            StartedProgram::type(w, w->thetaBox[2], "1.5");
            StartedProgram::type(w, w->thetaBox[0], "0.99");
            StartedProgram::type(w, w->thetaBox[1], "0.02");
            StartedProgram::press(w, w->cmdComputePct);
        });
    });

} // namespace
} // namespace vx::test
