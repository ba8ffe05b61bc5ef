// The reliability model worksheet on the offscreen platform, opened from the main window's
// Reliability menu: the fit and its checks, probabilities from typed coefficients, the
// parameter switch, OK, Cancel and the plot-data boxes.
#include "worksheets/ui/ReliabilityModelCoefficients.h"

#include "engine/Reliability.h"
#include "files/core/AnalysisFile.h"
#include "frame/plain/FigureDecimals.h"
#include "frame/plain/NumberFormat.h"
#include "frame/plain/NumberText.h"
#include "frame/ui/WindowInstance.h"
#include "mainwindow/ui/Veltrax.h"
#include "worksheets/plain/ReliabilityWorksheet.h"

#include "EventQueue.h"
#include "KeptAnalysis.h"
#include "KeptMainWindowOptions.h"
#include "LocalNumber.h"
#include "ReliabilityRecord.h"
#include "ReliabilityReference.h"
#include "TempEnvironment.h"
#include "TestLocale.h"
#include "WindowRecordingUi.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QByteArray>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

namespace vx {
namespace {

// Model 1 for the SU: 12 "Months", BOP 95 %, EOP 80 %.
void ExponentialRecord(AnalysisState& s, int p) {
    s.RelModelIndex[p] = 1;
    s.RelModelName[p] = "Exponential";
    s.RelInterval[p] = 12;
    s.RelIntervalUnits[p] = "Months";
    s.RelBOP[p] = 0.95;
    s.RelEOP[p] = 0.8;
}

// The record of the worksheet's scenarios: the SU's model over 12 months, nothing else entered.
void ModelOnly(AnalysisState& s, int model) {
    s.RelModelIndex[0] = model;
    s.RelModelName[0] = kReliabilityModelNames[size_t(model)];
    s.RelInterval[0] = 12;
    s.RelIntervalUnits[0] = "Months";
}

class ReliabilityWindowTest : public ::testing::Test {
    // First: put back after everything else has gone.
    test::KeptAnalysis keptAnalysis_;
    test::KeptMainWindowOptions keptOptions_;

protected:
    void SetUp() override {
        ui.qt().registerWindow(
            "ReliabilityModelCoefficients", [] { ShowReliabilityModelCoefficients(); },
            [] { UnloadReliabilityModelCoefficients(); });
        main = VeltraxInstance();
        if (!main->isVisible()) {
            main->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
        }
        state() = AnalysisState{};
        ui.messages.clear();
    }

    void TearDown() override {
        UnloadReliabilityModelCoefficients();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Opens the worksheet from the main window's menu for parameter 1 (SU) or 2 (MTE) and
    // runs the steps while it is shown modally, once its first activation has ended (the
    // activation yields, so a timer can fire inside it) and the window is active, as the user
    // finds it.
    void openFromMenu(int parameter,
                      const std::function<void(ReliabilityModelCoefficients*)>& steps) {
        std::function<void()> whenReady = [steps, &whenReady] {
            ReliabilityModelCoefficients* w = ReliabilityModelCoefficientsInstance();
            if (w->worksheet().Initializing || !w->isActiveWindow()) {
                QTimer::singleShot(0, whenReady);
                return;
            }
            steps(w);
            // The instance as it stands (asking for it would load a new one after an OK).
            if (ReliabilityModelCoefficients* still =
                    WindowInstance<ReliabilityModelCoefficients>();
                still == w && w->isVisible()) {
                UnloadReliabilityModelCoefficients();
            }
        };
        QTimer::singleShot(0, whenReady);
        ASSERT_TRUE(
            main->RunCommand(QStringLiteral("mnu_Reliability_Parameter(%1)").arg(parameter)));
    }

    // Types over the box's text: a number in the program's separators (Local).
    static void type(QLineEdit* box, const QString& keys) {
        box->setFocus(Qt::TabFocusReason);
        box->selectAll();
        QTest::keyClicks(box, test::Local(keys));
    }

    test::TempEnvironment env;
    test::WindowRecordingUi ui;
    Veltrax* main = nullptr;
};

// The fit of the first activation: a = BOP, b = ln(BOP / EOP) / T; the AOP box shows the
// model's average 95 (1 - 80/95) / ln(95/80) = 87.29 (closed form, two decimals).
TEST_F(ReliabilityWindowTest, FitOfTheExponentialModel) {
    ExponentialRecord(state(), 0);
    openFromMenu(1, [&](ReliabilityModelCoefficients* w) {
        EXPECT_EQ(w->windowTitle(),
                  QStringLiteral("Subject Parameter Reliability Model Worksheet"));
        // Shown by the model display, each after a blank; the fit writes them without.
        EXPECT_EQ(w->thetaBox[0]->text(), test::Local(QStringLiteral(" 0.95")));
        w->Compute->click();
        EXPECT_EQ(w->thetaBox[0]->text(), test::Local(QStringLiteral("0.95")));
        // The general format with the 12 digits a fit holds.
        EXPECT_EQ(w->thetaBox[1]->text().toStdString(),
                  GeneralNumberText(std::log(0.95 / 0.8) / 12, LocaleSeparators(), 12));
        EXPECT_EQ(w->AOPBox->text(), test::Local(QStringLiteral("87.29")));
        EXPECT_FALSE(w->thetaBox[2]->isEnabled());
        EXPECT_FALSE(w->AOPBox->isEnabled());
        EXPECT_EQ(w->ReliabilityModelCaption->text(), QStringLiteral("R( t ) = a exp( - bt )"));
        EXPECT_EQ(w->txt_RPlotData[0]->text(), QStringLiteral("12"));
        EXPECT_EQ(w->txt_RPlotData[1]->text(), test::Local(QStringLiteral("80.00")));
        EXPECT_TRUE(ui.messages.empty());
    });
}

// A key that changes no text (a copy, a caret move, a modifier) is no edit of the box: after a
// new EOP of 70 %, the fit that follows writes its coefficients and stores them, b =
// ln(95 / 70) / 12 (closed form); the coefficient boxes' texts of the first fit are not taken
// for typed ones.
TEST_F(ReliabilityWindowTest, AKeyThatChangesNoTextTypesNothing) {
    const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {
        {Qt::Key_C, Qt::ControlModifier}, {Qt::Key_Left, {}}, {Qt::Key_Shift, {}}};
    for (const auto& [key, modifiers] : keys) {
        SCOPED_TRACE(key);
        state() = AnalysisState{};
        ExponentialRecord(state(), 0);
        openFromMenu(1, [&](ReliabilityModelCoefficients* w) {
            type(w->EOPBox, QStringLiteral("70"));
            w->thetaBox[0]->setFocus(Qt::TabFocusReason);
            QTest::keyClick(w->thetaBox[0], key, modifiers);
            w->Compute->click();
            const auto& c = state().RelCoefficients[0];
            EXPECT_NEAR(c[1], 0.95, 1e-14);
            EXPECT_NEAR(c[2], std::log(0.95 / 0.7) / 12, 1e-14);
            EXPECT_EQ(w->thetaBox[1]->text().toStdString(),
                      GeneralNumberText(c[2], LocaleSeparators(), decimals::kFittedDigits));
            EXPECT_TRUE(ui.messages.empty());
        });
    }
}

TEST_F(ReliabilityWindowTest, FitChecks) {
    ExponentialRecord(state(), 0);
    openFromMenu(1, [&](ReliabilityModelCoefficients* w) {
        AnalysisState& s = state();
        const auto coefficients = s.RelCoefficients[0];
        type(w->BOPBox, QStringLiteral("80"));
        type(w->EOPBox, QStringLiteral("95"));
        w->Compute->click();
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, "Can't have End-of-Period reliability higher than "
                                       "Beginning-of-Period reliability.");
        EXPECT_EQ(ui.messages[0].title, "Missing Data");
        EXPECT_EQ(ui.messages[0].style, msg::Exclamation);
        EXPECT_TRUE(s.OperationFailed);
        EXPECT_EQ(w->focusWidget(), w->BOPBox);
        EXPECT_EQ(s.RelCoefficients[0], coefficients);

        // Mixed Exponential with AOP empty; Weibull with BOP = EOP = 0 and AOP 50 reaches the
        // engine, whose own check answers.
        w->cbo_RModels->setCurrentIndex(1);
        w->ModelChosen();
        w->AOPBox->setFocus();
        w->AOPBox->selectAll();
        QTest::keyClick(w->AOPBox, Qt::Key_Delete); // typed empty: AOP 0
        EXPECT_EQ(s.RelAOP[0], 0);
        type(w->EOPBox, QStringLiteral("80"));
        ui.messages.clear();
        w->Compute->click();
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, "Please input an Average over Period % in-tolerance");
        w->cbo_RModels->setCurrentIndex(2);
        w->ModelChosen();
        s.RelAOP[0] = 0.5;
        type(w->BOPBox, QStringLiteral("0"));
        type(w->EOPBox, QStringLiteral("0"));
        ui.messages.clear();
        w->Compute->click();
        ASSERT_FALSE(ui.messages.empty());
        EXPECT_EQ(ui.messages[0].title, "Illegal Input Probabilities");
        EXPECT_FALSE(s.OperationFailed) << "the fit clears the solver's failure";
    });
}

// A model chosen from the list's pop-up is taken when the user leaves the list: the pop-up's
// own list takes the focus while it is open, which is no leave (it took the model shown before
// the choice, and its fit moved the focus, so the list was never left again).
TEST_F(ReliabilityWindowTest, AModelChosenInTheListsPopUpIsTakenOnLeavingTheList) {
    ExponentialRecord(state(), 0);
    openFromMenu(1, [&](ReliabilityModelCoefficients* w) {
        QComboBox* list = w->cbo_RModels;
        QTest::mouseClick(list, Qt::LeftButton);
        QAbstractItemView* items = list->view();
        ASSERT_TRUE(items->isVisible());
        items->setFocus(Qt::OtherFocusReason); // where the pop-up puts it on a desktop
        QTest::keyClick(items, Qt::Key_Down);
        QTest::keyClick(items, Qt::Key_Down);
        QTest::keyClick(items, Qt::Key_Return);
        ASSERT_EQ(list->currentText(), QStringLiteral("Weibull"));
        ASSERT_FALSE(items->isVisible());
        QTest::mouseClick(w->thetaBox[0], Qt::LeftButton);
        EXPECT_EQ(w->ReliabilityModelCaption->text(),
                  QStringLiteral("R( t ) = a exp[ -( bt )^c ]"));
        EXPECT_TRUE(w->thetaBox[2]->isEnabled());
        EXPECT_EQ(state().RelModelName[0], "Weibull");
        EXPECT_TRUE(ui.messages.empty());
    });
}

TEST_F(ReliabilityWindowTest, NoModelAtOpeningIsSilent) {
    openFromMenu(2, [&](ReliabilityModelCoefficients* w) {
        EXPECT_TRUE(ui.messages.empty());
        EXPECT_EQ(w->windowTitle(),
                  QStringLiteral("Measuring Parameter Reliability Model Worksheet"));
        EXPECT_TRUE(w->optParameter1->isChecked());
        EXPECT_EQ(w->worksheet().ShownParameter, 1);
        EXPECT_EQ(w->cbo_RModels->currentIndex(), -1);
    });
}

// Typed coefficients a = 0.9, b = 0.01: the boxes show BOP 90, EOP 100 x 0.9 e^-0.12 = 79.82
// and AOP 90 (1 - e^-0.12) / 0.12 = 84.81 (closed forms); the typed texts stay after the refit.
TEST_F(ReliabilityWindowTest, ProbabilitiesFromTypedCoefficients) {
    ExponentialRecord(state(), 0);
    openFromMenu(1, [&](ReliabilityModelCoefficients* w) {
        type(w->thetaBox[0], QStringLiteral("0.9"));
        type(w->thetaBox[1], QStringLiteral("0.010"));
        w->cmdComputePct->click();
        EXPECT_EQ(w->BOPBox->text(), test::Local(QStringLiteral("90.00")));
        EXPECT_EQ(w->EOPBox->text(), test::Local(QStringLiteral("79.82")));
        EXPECT_EQ(w->AOPBox->text(), test::Local(QStringLiteral("84.81")));
        EXPECT_EQ(w->thetaBox[0]->text(), test::Local(QStringLiteral("0.9")));
        EXPECT_EQ(w->thetaBox[1]->text(), test::Local(QStringLiteral("0.010")));
        EXPECT_DOUBLE_EQ(state().RelCoefficients[0][2], 0.01);
        EXPECT_TRUE(ui.messages.empty());
    });
}

TEST_F(ReliabilityWindowTest, ParameterSwitchCancelKeepsTheShownParameter) {
    ExponentialRecord(state(), 0);
    ui.answer(msg::Cancel);
    openFromMenu(1, [&](ReliabilityModelCoefficients* w) {
        type(w->BOPBox, QStringLiteral("96"));
        w->optParameter1->setChecked(true);
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, "Do you want to implement changes made to the subject "
                                       "parameter reliability model?");
        EXPECT_EQ(ui.messages[0].title, "Save Changes?");
        EXPECT_TRUE(w->optParameter0->isChecked());
        EXPECT_EQ(w->worksheet().ShownParameter, 0);
    });
}

// "No" to keeping the changes at a parameter switch puts the record back as it was shown: the
// probabilities and coefficients as held (not as their rounded texts read), with their formats
// and the % in-tolerance format the typed EOP set.
TEST_F(ReliabilityWindowTest, ParameterSwitchAnsweredNoPutsTheRecordBack) {
    AnalysisState& s = state();
    ModelOnly(s, 1);
    s.RelCoefficients[0] = {0, 0.99, 0.0123456, 0};
    s.RelBOP[0] = 0.99;
    s.RelAOP[0] = 0.920158243417847; // the model's, mpmath
    s.RelEOP[0] = 0.853681132680727;
    s.RelBOPFormat[0] = s.RelAOPFormat[0] = s.RelEOPFormat[0] = "#,##0.000000";
    s.SUPctInTolFormat = "##0.0000";
    const AnalysisState before = s;
    ui.answer(msg::No);
    openFromMenu(1, [&](ReliabilityModelCoefficients* w) {
        EXPECT_EQ(w->EOPBox->text(), test::Local(QStringLiteral("85.3681")));
        type(w->EOPBox, QStringLiteral("80"));
        type(w->thetaBox[1], QStringLiteral("0.05"));
        QTest::keyClick(w->thetaBox[1], Qt::Key_Tab);
        w->optParameter1->setChecked(true);
        ASSERT_EQ(ui.titles(), std::vector<std::string>{"Save Changes?"});
        EXPECT_EQ(w->worksheet().ShownParameter, 1);
    });
    EXPECT_EQ(s.RelCoefficients[0], before.RelCoefficients[0]);
    EXPECT_EQ(s.RelBOP[0], before.RelBOP[0]);
    EXPECT_EQ(s.RelAOP[0], before.RelAOP[0]);
    EXPECT_EQ(s.RelEOP[0], before.RelEOP[0]);
    EXPECT_EQ(s.RelEOPFormat[0], before.RelEOPFormat[0]);
    EXPECT_EQ(s.RelBOPFormat[0], before.RelBOPFormat[0]);
    EXPECT_EQ(s.SUPctInTolFormat, before.SUPctInTolFormat);
}

// A coefficient refused after its keystrokes rewrote the probabilities puts back what they were:
// the BOP typed before (96 %) is what the fit then takes, a = BOP and b = ln(BOP / EOP) / 12
// (closed form), not the fraction the box showed before it was typed.
TEST_F(ReliabilityWindowTest, ARefusedCoefficientPutsBackTheProbabilitiesTyped) {
    ExponentialRecord(state(), 0);
    openFromMenu(1, [&](ReliabilityModelCoefficients* w) {
        type(w->BOPBox, QStringLiteral("96"));
        type(w->thetaBox[1], QStringLiteral("0.01x"));
        EXPECT_NE(w->BOPBox->text(), QStringLiteral("96")) << "the keystrokes rewrote it";
        QTest::keyClick(w->thetaBox[1], Qt::Key_Tab);
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, test::Local("0.01x") + " is not a valid number.");
        EXPECT_EQ(w->BOPBox->text(), QStringLiteral("96"));
        w->Compute->click();
        const auto& c = state().RelCoefficients[0];
        EXPECT_DOUBLE_EQ(c[1], 0.96);
        EXPECT_NEAR(c[2], std::log(0.96 / 0.8) / 12, 1e-15);
    });
}

// Edits to both parameters, the switch answered Yes (which commits the SU model into an empty
// % in-tolerance), then Cancel answered No: both records and the % in-tolerance come back.
TEST_F(ReliabilityWindowTest, CancelRestoresBothParameters) {
    AnalysisState& s = state();
    ExponentialRecord(s, 0);
    ExponentialRecord(s, 1);
    const AnalysisState before = s;
    ui.answers({msg::Yes, msg::No});
    openFromMenu(1, [&](ReliabilityModelCoefficients* w) {
        type(w->EOPBox, QStringLiteral("70"));
        w->optParameter1->setChecked(true);
        EXPECT_GT(s.SUPctInTol, 0) << "the switch committed the SU model";
        EXPECT_EQ(w->worksheet().ShownParameter, 1);
        type(w->thetaBox[0], QStringLiteral("0.5"));
        w->mnu_Exit_Click(1);
    });
    EXPECT_EQ(ui.titles(), (std::vector<std::string>{"Save Changes?", "Changes Made"}));
    EXPECT_EQ(s.SUPctInTol, 0);
    EXPECT_EQ(s.RelEOP, before.RelEOP);
    EXPECT_EQ(s.RelCoefficients, before.RelCoefficients);
    EXPECT_EQ(s.RelModelName, before.RelModelName);
    EXPECT_EQ(s.SUPctInTolFormat, before.SUPctInTolFormat);
    EXPECT_FALSE(s.DataChanged);
    EXPECT_EQ(s.CallingFormName, "Veltrax") << "Cancel presses nothing";
}

TEST_F(ReliabilityWindowTest, OkCommitsAndRefreshesTheMainWindow) {
    ExponentialRecord(state(), 1);
    int refreshes = 0;
    QObject scope; // the connection ends with the test
    QObject::connect(main->cmd_Form, &QPushButton::clicked, &scope, [&] { ++refreshes; });
    openFromMenu(2, [&](ReliabilityModelCoefficients* w) { w->mnu_Exit_Click(0); });
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(state().CallingFormName, "");
    EXPECT_NEAR(state().MTEPctInTol, 100 * state().RelAOP[1], 1e-12) << "AOP for the MTE";
    // The main window's refresh ran on return and shows the committed value.
    EXPECT_EQ(main->MTEPctInTolBox->text().toStdString(),
              FormatNumber(100 * state().RelAOP[1], "#0.0000"));
}

// Model 1 fitted to BOP 100 % and EOP 80 % over 12: R(t) = e^(-b t), b = ln(1.25) / 12.
TEST_F(ReliabilityWindowTest, PlotDataBoxes) {
    ExponentialRecord(state(), 0);
    state().RelBOP[0] = 1;
    openFromMenu(1, [&](ReliabilityModelCoefficients* w) {
        QLineEdit* reliability = w->txt_RPlotData[1];
        for (const char* bad : {"0", "100"}) {
            ui.messages.clear();
            type(reliability, QLatin1String(bad));
            QTest::keyClick(reliability, Qt::Key_Return);
            ASSERT_EQ(ui.messages.size(), 1u) << bad;
            EXPECT_EQ(ui.messages[0].text, "Must be between 0 and 100.");
        }
        // 99.5 %: t = -ln(0.995) / b (closed form), applied by Enter at once.
        ui.messages.clear();
        type(reliability, QStringLiteral("99.5"));
        QTest::keyClick(reliability, Qt::Key_Return);
        const double b = std::log(1.25) / 12;
        EXPECT_NEAR(w->worksheet().PlotTime, -std::log(0.995) / b, 1e-6);
        // 0.2694: four significant digits (an empty box before, "#,###" showing no digits).
        EXPECT_EQ(w->txt_RPlotData[0]->text(),
                  QString::fromStdString(FormatNumber(-std::log(0.995) / b, "#,##0.0000")));
        const double timeAfterEnter = w->worksheet().PlotTime;
        w->txt_RPlotData[2]->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(w->worksheet().PlotTime, timeAfterEnter) << "leaving adds nothing";
        EXPECT_TRUE(ui.messages.empty());

        // A box focused by a click is selected whole too: typed 0 replaces the shown
        // probability and is refused, rather than reading "0…" followed by the old digits.
        ui.messages.clear();
        w->txt_RPlotData[0]->setFocus(Qt::TabFocusReason);
        QTest::mouseClick(reliability, Qt::LeftButton, {}, QPoint(4, reliability->height() / 2));
        test::RunQueuedEvents(); // the selection the click queued
        ASSERT_TRUE(reliability->hasFocus());
        EXPECT_EQ(reliability->selectedText(), reliability->text());
        QTest::keyClicks(reliability, QStringLiteral("0"));
        QTest::keyClick(reliability, Qt::Key_Return);
        ASSERT_EQ(ui.messages.size(), 1u) << reliability->text().toStdString();
        EXPECT_EQ(ui.messages[0].text, "Must be between 0 and 100.");
        ui.messages.clear();

        type(w->txt_RPlotData[0], QStringLiteral("6"));
        QTest::keyClick(w->txt_RPlotData[0], Qt::Key_Return);
        EXPECT_NEAR(w->worksheet().PlotReliability, 100 * std::exp(-6 * b), 1e-4);
        EXPECT_EQ(w->txt_RPlotData[1]->text(),
                  QString::fromStdString(FormatNumber(100 * std::exp(-6 * b), "#,##0.00")));
    });
}

// The leaves and commands run no pass of the event loop between the gate and what they read: a
// key queued meanwhile would edit a box they read. The model list left, a reliability and a time
// applied by the leave of their boxes, Compute Coefficients and Compute % In-Tolerance.
TEST_F(ReliabilityWindowTest, LeavesAndCommandsPassNoEvents) {
    state() = AnalysisState{};
    test::EnterWeibullRecord(state());
    openFromMenu(1, [&](ReliabilityModelCoefficients* w) {
        const int before = ui.yields;
        w->cbo_RModels->setFocus(Qt::TabFocusReason);
        type(w->txt_RPlotData[1], QStringLiteral("90"));
        w->Compute->click(); // the gate applies the reliability, then the fit
        type(w->txt_RPlotData[0], QStringLiteral("6"));
        w->cmdComputePct->click();
        EXPECT_EQ(ui.yields, before);
        EXPECT_TRUE(ui.messages.empty());
    });
}

// The time of the plot data: one solved from a typed reliability shows at least four
// significant digits, the time that gives that reliability (not the whole units 9 or 1, at which
// the model gives another); one typed keeps the decimals typed; the interval's shows as stored.
// References (mpmath): Weibull fitted to BOP 98, AOP 93, EOP 85 % over 12 (a = 0.98, c =
// 1.671370, b = 0.02595380) reaches 90 % at t = (ln(0.98 / 0.9))^(1/c) / b = 8.825510, while
// R(9) = 89.75 %; the exponential e^(-ln(1.25) t) over 1 reaches 90 % at ln(0.9) / ln(0.8) =
// 0.4721647.
TEST_F(ReliabilityWindowTest, PlotTimeShowsTheTimeAsItStands) {
    struct Case {
        const char* name;
        std::function<void(AnalysisState&)> record;
        int box; // the plot-data box typed in: 0 time, 1 reliability
        const char* typed;
        const char* time; // the time box afterwards
        double value;     // PlotTime
    };
    const auto weibull = [](AnalysisState& s) {
        s.RelModelIndex[0] = 3;
        s.RelModelName[0] = "Weibull";
        s.RelInterval[0] = 12;
        s.RelIntervalUnits[0] = "Months";
        s.RelBOP[0] = 0.98;
        s.RelAOP[0] = 0.93;
        s.RelEOP[0] = 0.85;
    };
    const auto exponentialYears = [](AnalysisState& s) {
        ExponentialRecord(s, 0);
        s.RelInterval[0] = 1;
        s.RelIntervalUnits[0] = "Years";
        s.RelBOP[0] = 1;
    };
    const Case cases[] = {
        {"Weibull, 90 %", weibull, 1, "90", "8.826", 8.825510},
        {"exponential in years, 90 %", exponentialYears, 1, "90", "0.4722", 0.4721647},
        {"typed time", weibull, 0, "8.5", "8.5", 8.5},
        {"typed time, three decimals", exponentialYears, 0, "0.250", "0.250", 0.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state() = AnalysisState{};
        c.record(state());
        openFromMenu(1, [&](ReliabilityModelCoefficients* w) {
            w->Compute->click();
            EXPECT_EQ(w->txt_RPlotData[0]->text().toStdString(),
                      FormatNumber(state().RelInterval[0], "#,##0"))
                << "the interval's time";
            QLineEdit* box = w->txt_RPlotData[c.box];
            type(box, QLatin1String(c.typed));
            QTest::keyClick(box, Qt::Key_Tab);
            EXPECT_EQ(w->txt_RPlotData[0]->text().toStdString(), test::Local(c.time));
            EXPECT_NEAR(w->worksheet().PlotTime, c.value, 5e-5);
            EXPECT_TRUE(ui.messages.empty());
        });
    }
}

// A figure typed shows as typed in the worksheet, after OK and after the analysis is saved and
// read back: the interval typed 12.30 in its box and as the plot time; the EOP typed 78.4037 or
// 78.4030 as the reliability at the interval, which the curve was fitted to; coefficients typed
// with a trailing zero or fifteen digits in their boxes (the model display puts a blank before
// them). Exponential record: BOP 95 %, EOP 80 % over 12 months.
TEST_F(ReliabilityWindowTest, TypedFiguresShowAsTyped) {
    struct Case {
        const char* box;
        const char* typed;
        const char* place; // the box that shows it
    };
    const Case cases[] = {
        {"CalibrationIntervalBox", "12.30", "CalibrationIntervalBox"},
        {"CalibrationIntervalBox", "12.30", "txt_RPlotData(0)"},
        {"EOPBox", "78.4037", "txt_RPlotData(1)"},
        {"EOPBox", "78.4030", "txt_RPlotData(1)"},
        {"theta1Box", "0.9630", "theta1Box"},
        {"theta2Box", "0.024688809613330", "theta2Box"},
        {"theta2Box", "0.024688809613337", "theta2Box"},
    };
    const QString path = env.root() + QStringLiteral("/typed.qvz");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.typed + " in " + c.place);
        const std::string want = test::Local(c.typed);
        const auto shown = [&](ReliabilityModelCoefficients* w) {
            return w->findChild<QLineEdit*>(QLatin1String(c.place))->text().trimmed().toStdString();
        };
        state() = AnalysisState{};
        ExponentialRecord(state(), 0);
        openFromMenu(1, [&](ReliabilityModelCoefficients* w) {
            type(w->findChild<QLineEdit*>(QLatin1String(c.box)), QLatin1String(c.typed));
            QTest::keyClick(w->findChild<QLineEdit*>(QLatin1String(c.box)), Qt::Key_Tab);
            QTest::mouseClick(w->Compute, Qt::LeftButton);
            EXPECT_EQ(shown(w), want) << "typed";
            w->findChild<QAction*>(QStringLiteral("mnu_Exit(0)"))->trigger();
        });
        openFromMenu(1, [&](ReliabilityModelCoefficients* w) {
            EXPECT_EQ(shown(w), want) << "opened again";
        });
        SaveAnalysisFile(state(), path.toStdString());
        const auto read = ReadAnalysisFile(AnalysisState{}, path.toStdString());
        ASSERT_TRUE(read.has_value());
        state() = read->analysis;
        openFromMenu(1, [&](ReliabilityModelCoefficients* w) {
            EXPECT_EQ(shown(w), want) << "read from the file";
        });
        EXPECT_TRUE(ui.messages.empty());
        ui.messages.clear();
    }
    // A fit of other probabilities writes its own coefficients, which show the digits a fit
    // holds, not the decimals typed before: b = ln(95 / 70) / 12 (closed form).
    state() = AnalysisState{};
    ExponentialRecord(state(), 0);
    openFromMenu(1, [&](ReliabilityModelCoefficients* w) {
        type(w->thetaBox[1], QStringLiteral("0.0200"));
        QTest::keyClick(w->thetaBox[1], Qt::Key_Tab);
        type(w->EOPBox, QStringLiteral("70"));
        QTest::keyClick(w->EOPBox, Qt::Key_Tab);
        QTest::mouseClick(w->Compute, Qt::LeftButton);
        EXPECT_EQ(w->thetaBox[1]->text().toStdString(),
                  GeneralNumberText(std::log(0.95 / 0.7) / 12, LocaleSeparators(), 12));
    });
    EXPECT_TRUE(ui.messages.empty());
}

QByteArray FileBytes(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// What a user enters, then OK; the analysis saved. The worksheet opened again and closed with OK
// stores nothing new: the file saved again is byte for byte the same, whether the analysis stayed
// in memory or was read back from the file first. Typed coefficients are stored as typed and the
// probabilities are those of the coefficients at full precision. References (mpmath, 40 digits):
// 0.99 e^(-12 x 0.0123456) = 0.853681132680727, its average over 12 months 0.920158243417847;
// the Weibull 0.99 e^(-(0.02 t)^1.5): EOP 0.880182643593631, AOP 0.945103162747016 (quad).
TEST_F(ReliabilityWindowTest, AnOpeningClosedWithOkStoresNothingNew) {
    struct Case {
        const char* name;
        int model;
        std::function<void(ReliabilityModelCoefficients*)> enter;
        std::array<double, 4> coefficients; // 0: not checked
        double eop, aop;                    // 0: not checked
    };
    const auto typeAndTab = [](QLineEdit* box, const char* text) {
        type(box, QLatin1String(text));
        QTest::keyClick(box, Qt::Key_Tab);
    };
    const Case cases[] = {
        {"Exponential, a and b typed",
         1,
         [&](ReliabilityModelCoefficients* w) {
             typeAndTab(w->thetaBox[0], "0.99");
             typeAndTab(w->thetaBox[1], "0.0123456");
             EXPECT_EQ(w->EOPBox->text(), test::Local(QStringLiteral("85.37")));
         },
         {0, 0.99, 0.0123456, 0},
         0.853681132680727,
         0.920158243417847},
        {"Exponential, b typed and Enter",
         1,
         [&](ReliabilityModelCoefficients* w) {
             typeAndTab(w->thetaBox[0], "0.99");
             type(w->thetaBox[1], QStringLiteral("0.03"));
             QTest::keyClick(w->thetaBox[1], Qt::Key_Return);
             EXPECT_EQ(w->thetaBox[1]->text(), test::Local(QStringLiteral("0.03"))) << "as typed";
         },
         {0, 0.99, 0.03, 0},
         0,
         0},
        {"Weibull, a, b and c typed, Compute % In-Tolerance",
         3,
         [&](ReliabilityModelCoefficients* w) {
             // c first: a Weibull model with c = 0 has no average, which the probabilities
             // that follow a typed b would say.
             typeAndTab(w->thetaBox[2], "1.5");
             typeAndTab(w->thetaBox[0], "0.99");
             typeAndTab(w->thetaBox[1], "0.02");
             QTest::mouseClick(w->cmdComputePct, Qt::LeftButton);
             EXPECT_EQ(w->EOPBox->text(), test::Local(QStringLiteral("88.02")));
         },
         {0, 0.99, 0.02, 1.5},
         0.880182643593631,
         0.945103162747016},
        {"Weibull fitted to BOP 98, AOP 93, EOP 85 typed",
         3,
         [&](ReliabilityModelCoefficients* w) {
             typeAndTab(w->BOPBox, "98");
             typeAndTab(w->AOPBox, "93");
             typeAndTab(w->EOPBox, "85");
             QTest::mouseClick(w->Compute, Qt::LeftButton);
         },
         {},
         0.85,
         0.93},
    };
    const QString first = env.root() + QStringLiteral("/first.qvz");
    const QString again = env.root() + QStringLiteral("/again.qvz");
    const auto ok = [](ReliabilityModelCoefficients* w) {
        w->findChild<QAction*>(QStringLiteral("mnu_Exit(0)"))->trigger();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state() = AnalysisState{};
        ModelOnly(state(), c.model);
        openFromMenu(1, [&](ReliabilityModelCoefficients* w) {
            c.enter(w);
            ok(w);
        });
        const AnalysisState& s = state();
        for (int i = 1; i <= 3; ++i) {
            if (c.coefficients[size_t(i)] != 0) {
                EXPECT_EQ(s.RelCoefficients[0][size_t(i)], c.coefficients[size_t(i)]) << i;
            }
        }
        if (c.eop != 0) {
            EXPECT_NEAR(s.RelEOP[0], c.eop, 1e-14);
            EXPECT_NEAR(s.RelAOP[0], c.aop, 1e-13);
        }
        SaveAnalysisFile(state(), first.toStdString());
        const QByteArray saved = FileBytes(first);

        openFromMenu(1, ok);
        SaveAnalysisFile(state(), again.toStdString());
        EXPECT_EQ(FileBytes(again), saved) << "opened again in memory";

        const auto read = ReadAnalysisFile(AnalysisState{}, first.toStdString());
        ASSERT_TRUE(read.has_value());
        state() = read->analysis;
        openFromMenu(1, ok);
        SaveAnalysisFile(state(), again.toStdString());
        EXPECT_EQ(FileBytes(again), saved) << "read from the file, opened and closed";
        EXPECT_TRUE(ui.messages.empty());
        ui.messages.clear();
    }
}

// The probability box texts of the model's own probabilities over 12 months (long double,
// test/ReliabilityReference.h), with the two decimals an empty format shows.
std::array<QString, 3> ModelProbabilityTexts(int model, const std::array<double, 4>& k) {
    const test::Real T = 12;
    const test::Real bop = model == 2 ? 1 : test::ModelR(model, k[1], k[2], k[3], 0);
    const test::Real aop = test::ModelAverage(model, k[1], k[2], k[3], T);
    const test::Real eop = test::ModelR(model, k[1], k[2], k[3], T);
    std::array<QString, 3> texts;
    const std::array<test::Real, 3> values{bop, aop, eop};
    for (size_t i = 0; i < 3; ++i) {
        texts[i] = QString::fromStdString(FormatNumber(double(100 * values[i]), "#,##0.00"));
    }
    return texts;
}

// Every model's coefficients typed in every order of its boxes, one key at a time, into a
// model whose coefficients are still 0: no message while a box is typed in nor when it is left
// (a Weibull's c still 0 after a and b, a Mixed Exponential's a still 0, a random walk without
// its a), every key kept, the record holding what was typed; Compute % In-Tolerance then shows
// the model's probabilities, a Warranty with a negative a rising from 0.67 to 73.11 %.
TEST_F(ReliabilityWindowTest, CoefficientsTypedInEveryOrderKeyByKey) {
    struct Case {
        int model;
        std::array<const char*, 3> texts; // a, b, c
    };
    const Case cases[] = {
        {1, {"0.98", "0.03", nullptr}},
        {2, {"0.3", "2", nullptr}},
        {3, {"1", "0.03", "0.8"}},
        {4, {"0.97", "0.15", nullptr}},
        {5, {"0.99", "-0.0042549", "0.0014134"}},
        {6, {"-0.5", "10", nullptr}},
        {7, {"0.2", "0.05", nullptr}},
        {8, {"0.2", "0.6", "0.3"}},
    };
    for (const Case& k : cases) {
        std::vector<int> order{0, 1};
        if (k.texts[2] != nullptr) {
            order.push_back(2);
        }
        do {
            SCOPED_TRACE(testing::Message() << "model " << k.model << " order " << order[0]
                                            << order[1] << (order.size() > 2 ? order[2] : 9));
            state() = AnalysisState{};
            ModelOnly(state(), k.model);
            openFromMenu(1, [&](ReliabilityModelCoefficients* w) {
                std::array<double, 4> typed{};
                for (int i : order) {
                    QLineEdit* box = w->thetaBox[size_t(i)];
                    box->setFocus(Qt::TabFocusReason);
                    box->selectAll();
                    const QString text = test::Local(QString::fromLatin1(k.texts[size_t(i)]));
                    QString sofar;
                    for (const QChar key : text) {
                        sofar += key;
                        QTest::keyClicks(box, QString(key));
                        ASSERT_TRUE(ui.messages.empty()) << "at " << sofar.toStdString();
                        ASSERT_EQ(box->text(), sofar);
                    }
                    QTest::keyClick(box, Qt::Key_Tab);
                    EXPECT_TRUE(ui.messages.empty()) << "left";
                    typed[size_t(i) + 1] = ParseNumber(k.texts[size_t(i)], kPointSeparators);
                }
                for (int i = 1; i <= 3; ++i) {
                    EXPECT_EQ(state().RelCoefficients[0][size_t(i)], typed[size_t(i)]) << i;
                }
                w->cmdComputePct->click();
                EXPECT_TRUE(ui.messages.empty());
                const std::array<QString, 3> want = ModelProbabilityTexts(k.model, typed);
                EXPECT_EQ(w->BOPBox->text(), want[0]);
                EXPECT_EQ(w->AOPBox->text(), want[1]);
                EXPECT_EQ(w->EOPBox->text(), want[2]);
                if (k.model == 6) {
                    EXPECT_EQ(w->BOPBox->text(), test::Local(QStringLiteral("0.67")));
                    EXPECT_EQ(w->AOPBox->text(), test::Local(QStringLiteral("21.78")));
                    EXPECT_EQ(w->EOPBox->text(), test::Local(QStringLiteral("73.11")));
                }
            });
            ui.messages.clear();
        } while (std::next_permutation(order.begin(), order.end()));
    }
}

// Coefficients that give no probabilities show none (a Weibull whose c is still 0 after a and
// b: empty boxes and nothing held, not the probabilities of the coefficients before), and the
// model cannot take (a Weibull with b < 0 raises a negative number to the power c) say so once,
// when the box typed last is left, never while it is typed.
TEST_F(ReliabilityWindowTest, CoefficientsOutsideTheModelAreSaidWhenTheBoxIsLeft) {
    test::EnterWeibullRecord(state());
    openFromMenu(1, [&](ReliabilityModelCoefficients* w) {
        ASSERT_FALSE(w->EOPBox->text().isEmpty());
        w->thetaBox[2]->setFocus(Qt::TabFocusReason);
        w->thetaBox[2]->selectAll();
        QTest::keyClick(w->thetaBox[2], Qt::Key_0);
        QTest::keyClick(w->thetaBox[2], Qt::Key_Tab);
        EXPECT_TRUE(ui.messages.empty());
        for (QLineEdit* box : {w->BOPBox, w->AOPBox, w->EOPBox}) {
            EXPECT_TRUE(box->text().isEmpty()) << box->objectName().toStdString();
        }
        EXPECT_EQ(state().RelEOP[0], 0);
        for (const auto& [i, text] : {std::pair{0, "1"}, {2, "0.8"}, {1, "-0.03"}}) {
            w->thetaBox[size_t(i)]->setFocus(Qt::TabFocusReason);
            w->thetaBox[size_t(i)]->selectAll();
            QTest::keyClicks(w->thetaBox[size_t(i)], test::Local(QString::fromLatin1(text)));
            EXPECT_TRUE(ui.messages.empty()) << text;
        }
        QTest::keyClick(w->thetaBox[1], Qt::Key_Tab);
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].title, "Reliability Function Error");
        EXPECT_EQ(w->thetaBox[1]->text(), test::Local(QStringLiteral("-0.03")));
        EXPECT_TRUE(w->EOPBox->text().isEmpty());
    });
}

// Half a unit of the last digit a coefficient box shows ("0.0168874658522", "4.2194182971E-04").
double HalfUnitOfLastDigit(std::string text) {
    text = TrimBlanks(text);
    int exponent = 0;
    if (const auto e = text.find('E'); e != std::string::npos) {
        exponent = std::stoi(text.substr(e + 1));
        text.resize(e);
    }
    const auto point = text.find(LocaleSeparators().decimal);
    const int decimals = point == std::string::npos ? 0 : int(text.size() - point - 1);
    return 0.5 * std::pow(10.0, exponent - decimals);
}

// Fitted coefficients show only right digits: against the roots of an independent fit in long
// double (test/ReliabilityReference.h), each box's text is within half a unit of its last digit
// (and the reference's 1e-14). Exactly exponential data give a Weibull c of "1", not
// 0.999999999767169.
TEST_F(ReliabilityWindowTest, FittedCoefficientsShowOnlyRightDigits) {
    struct Case {
        int model;
        double bop, aop, eop;
        test::Real lo, hi;
    };
    const double e06 = 0.54881163609402643263; // e^-0.6 (mpmath)
    const Case cases[] = {
        {1, 0.99, 0, 0.985, 0, 0},          {2, 1, 0.91, 0.85, 0.01, 50},
        {3, 0.98, 0.92, 0.85, 0.3, 5},      {3, 0.98, 0.98 * (1 - e06) / 0.6, 0.98 * e06, 0.5, 2},
        {4, 0.98, 0, 0.85, 0.01, 20},       {5, 0.99, 0.95, 0.85, 1e-4, 0.01},
        {5, 0.99, 0.9, 0.8, -0.001, 0.005}, {6, 0.4, 0, 0.1, 0, 0},
        {7, 0.99, 0, 0.85, 0, 0},           {8, 0.99, 0.89, 0.85, 0.001, 5},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "model " << k.model << " AOP " << k.aop);
        state() = AnalysisState{};
        ModelOnly(state(), k.model);
        state().RelBOP[0] = k.bop;
        state().RelAOP[0] = k.aop;
        state().RelEOP[0] = k.eop;
        openFromMenu(1, [&](ReliabilityModelCoefficients* w) {
            w->Compute->click();
            EXPECT_TRUE(ui.messages.empty());
            const test::Coefficients ref =
                test::FitReference(k.model, k.bop, k.aop, k.eop, 12, k.lo, k.hi);
            const std::array<test::Real, 3> want{ref.a, ref.b, ref.c};
            for (size_t i = 0; i < 3; ++i) {
                if (!w->thetaBox[i]->isEnabled()) {
                    continue;
                }
                const std::string text = w->thetaBox[i]->text().toStdString();
                const double shown = ParseNumber(text);
                EXPECT_LE(std::fabs(shown - want[i]),
                          HalfUnitOfLastDigit(text) + 1e-14L * std::fabs(want[i]))
                    << "coefficient " << i + 1 << " shown " << text;
            }
            if (k.model == 3 && k.aop < 0.92) {
                EXPECT_EQ(w->thetaBox[2]->text(), QStringLiteral("1")) << "exactly exponential";
            }
        });
        ui.messages.clear();
    }
}

// ---------------------------------------------------------------- entries in every order

// One entry of the order sweep: the interval, a coefficient (0 a, 1 b, 2 c), a time or a
// reliability of the plot data.
enum class Entry { Interval, A, B, C, Time, Reliability };

// How a box is left: Tab, Enter, a click on another box, or Tab after a visit to help (which
// leaves the edit alone).
enum class Leave { Tab, Enter, Click, Help };

// A model, its coefficients, a time and a reliability as a user types them; the long-double
// formula of the model (ReliabilityReference.h) gives what the worksheet must show.
struct OrderCase {
    int model;
    std::array<const char*, 3> coefficients; // a, b, c (nullptr: the model has no c)
    const char* time;
    const char* reliability;   // nullptr: none the model reaches
    bool outside;              // the model gives a value outside 0..1, which is said
    test::Real timeLo, timeHi; // a bracket of the time of the reliability
    // The tolerance of R at the time solved from the reliability (the Gamma's solve rounds its
    // u = b t to four decimals: 0.5e-4 in u moves R by at most 2e-5 here).
    test::Real solveTolerance = 1e-9L;
};

// The time at which the model falls (or rises) to R, bisected in long double.
test::Real ReferenceTime(const OrderCase& k, const std::array<double, 4>& c, test::Real R) {
    return test::Bisect(
        [&](test::Real t) { return test::ModelR(k.model, c[1], c[2], c[3], t) - R; }, k.timeLo,
        k.timeHi);
}

class OrderSweep {
public:
    OrderSweep(const OrderCase& k, ReliabilityModelCoefficients* w) : k_(k), w_(w) {}

    // Types the entry key by key and leaves its box, then checks every box.
    void enter(Entry e, Leave leave) {
        QLineEdit* box = boxOf(e);
        const char* text = textOf(e);
        box->setFocus(Qt::TabFocusReason);
        box->selectAll();
        QTest::keyClicks(box, test::Local(QString::fromLatin1(text)));
        switch (leave) {
        case Leave::Tab:
            QTest::keyClick(box, Qt::Key_Tab);
            break;
        case Leave::Enter:
            QTest::keyClick(box, Qt::Key_Return);
            break;
        case Leave::Click: {
            QLineEdit* other =
                box == w_->CalibrationIntervalBox ? w_->thetaBox[0] : w_->CalibrationIntervalBox;
            QTest::mouseClick(other, Qt::LeftButton);
            break;
        }
        case Leave::Help: // help leaves the edit alone; back from it, the user goes on by Tab
            w_->findChild<QAction*>(QStringLiteral("mnu_Help"))->trigger();
            test::RunQueuedEvents();
            EXPECT_TRUE(box->hasFocus());
            QTest::keyClick(box, Qt::Key_Tab);
            break;
        }
        test::RunQueuedEvents();
        const double v = ParseNumber(text, kPointSeparators);
        if (e == Entry::Interval) {
            interval_ = v;
            plot_ = Entry::Interval;
        } else if (e == Entry::A || e == Entry::B || e == Entry::C) {
            typed_[size_t(e) - size_t(Entry::A) + 1] = v;
            anyCoefficient_ = true;
            plot_ = Entry::Interval; // the plot data return to the interval
        } else if (anyCoefficient_) {
            plot_ = e;
        }
        check();
    }

    bool complete() const {
        return interval_ > 0 && typed_[1] != 0 && typed_[2] != 0 &&
               (k_.coefficients[2] == nullptr || typed_[3] != 0);
    }

    // The probability the model gives at the end of the interval, as OK files it.
    test::Real referenceEOP() const { return R(12); }
    bool inside(test::Real r) const { return r >= 0 && r <= 1; }

private:
    QLineEdit* boxOf(Entry e) const {
        switch (e) {
        case Entry::Interval:
            return w_->CalibrationIntervalBox;
        case Entry::A:
        case Entry::B:
        case Entry::C:
            return w_->thetaBox[size_t(e) - size_t(Entry::A)];
        case Entry::Time:
            return w_->txt_RPlotData[0];
        default:
            return w_->txt_RPlotData[1];
        }
    }
    const char* textOf(Entry e) const {
        switch (e) {
        case Entry::Interval:
            return "12";
        case Entry::A:
        case Entry::B:
        case Entry::C:
            return k_.coefficients[size_t(e) - size_t(Entry::A)];
        case Entry::Time:
            return k_.time;
        default:
            return k_.reliability;
        }
    }
    test::Real R(test::Real t) const {
        return test::ModelR(k_.model, typed_[1], typed_[2], typed_[3], t);
    }

    // Each box shows the model's figure or nothing; with every entry the figure needs typed, it
    // shows the figure, or nothing where the model gives no probability (a value outside 0..1).
    void checkFigure(const QLineEdit* box, test::Real want, test::Real tolerance) const {
        const std::string name = box->objectName().toStdString();
        const QString text = box->text().trimmed();
        if (!inside(want)) {
            EXPECT_TRUE(text.isEmpty()) << name << " shows " << text.toStdString()
                                        << " where the model gives " << double(100 * want);
            return;
        }
        if (text.isEmpty()) {
            EXPECT_FALSE(complete())
                << name << " empty where the model gives " << double(100 * want);
            return;
        }
        const std::string shown = text.toStdString();
        EXPECT_LE(std::fabs(ParseNumber(shown) - 100 * want),
                  HalfUnitOfLastDigit(shown) + tolerance)
            << name << " shows " << shown << " where the model gives " << double(100 * want);
    }

    void check() const {
        if (!anyCoefficient_) {
            return; // no model to show yet
        }
        const auto& c = state().RelCoefficients[0];
        for (int i = 1; i <= 3; ++i) {
            EXPECT_EQ(c[size_t(i)], typed_[size_t(i)]) << "coefficient " << i << " held";
        }
        const ReliabilityWorksheetState& W = w_->worksheet();
        EXPECT_EQ((std::array<double, 3>{W.PlotA, W.PlotB, W.PlotC}),
                  (std::array<double, 3>{typed_[1], typed_[2], typed_[3]}))
            << "the curve is of the coefficients shown";
        if (interval_ > 0) {
            const test::Real T = interval_;
            checkFigure(w_->BOPBox, k_.model == 2 ? 1 : R(0), 1e-9L);
            checkFigure(w_->AOPBox,
                        test::ModelAverage(k_.model, typed_[1], typed_[2], typed_[3], T), 1e-9L);
            checkFigure(w_->EOPBox, R(T), 1e-9L);
        }
        // The plot data: the time, its reliability and the plot limit belong together.
        const std::string timeText = w_->txt_RPlotData[0]->text().toStdString();
        const std::string spanText = w_->txt_RPlotData[2]->text().toStdString();
        EXPECT_LE(std::fabs(ParseNumber(timeText) - W.PlotTime), HalfUnitOfLastDigit(timeText))
            << "time shown " << timeText;
        EXPECT_LE(std::fabs(ParseNumber(spanText) - W.PlotSpan), HalfUnitOfLastDigit(spanText))
            << "plot limit shown " << spanText;
        if (plot_ == Entry::Interval) {
            EXPECT_EQ(W.PlotTime, interval_) << "the time marked is the interval";
            if (interval_ > 0) {
                EXPECT_GE(W.PlotSpan, interval_) << "the curve spans the interval";
            }
        } else if (plot_ == Entry::Time) {
            EXPECT_EQ(timeText, test::Local(k_.time)) << "the time shows as typed";
        }
        const QString reliability = w_->txt_RPlotData[1]->text();
        if (plot_ == Entry::Reliability && complete()) {
            EXPECT_EQ(reliability, test::Local(QString::fromLatin1(k_.reliability)))
                << "the reliability shows as typed";
            const test::Real want = ParseNumber(k_.reliability, kPointSeparators) / 100;
            EXPECT_LE(std::fabs(R(W.PlotTime) - want), k_.solveTolerance)
                << "beside the time that gives it";
            EXPECT_LE(std::fabs(W.PlotTime - ReferenceTime(k_, typed_, want)),
                      HalfUnitOfLastDigit(timeText) + k_.solveTolerance * 1e4L)
                << "time shown " << timeText;
        } else if (plot_ != Entry::Reliability && complete()) {
            // R in single precision, as the curve is drawn.
            checkFigure(w_->txt_RPlotData[1], R(W.PlotTime), 1e-4L);
        }
    }

    const OrderCase& k_;
    ReliabilityModelCoefficients* w_;
    double interval_ = 0;
    std::array<double, 4> typed_{};
    bool anyCoefficient_ = false;
    Entry plot_ = Entry::Interval;
};

// Every model's interval, coefficients, a time and a reliability typed key by key in the orders
// a user may take (each entry first once and last once: the rotations of the entries), each box
// left by Tab, Enter, a click on another box or a visit to help in turn. After each entry every
// box shows the model's figure (ReliabilityReference.h) for the coefficients and the interval
// shown, or nothing where the model gives no probability (a Mortality Drift above 100 % over
// its first weeks, which is said); the curve is that of the coefficients shown, the time and
// the reliability shown belong together (a reliability typed shows as typed), and OK files the
// end-of-period probability the model gives, or nothing.
TEST_F(ReliabilityWindowTest, EntriesInEveryOrderShowAndFileTheModel) {
    const OrderCase cases[] = {
        {1, {"0.99", "0.015", nullptr}, "6", "97.125", false, 0, 100},
        {1, {"1", "-0.01", nullptr}, "6", nullptr, true, 0, 0}, // rising from exactly 100 %
        {2, {"0.05", "2.5", nullptr}, "6", "95.125", false, 0, 100},
        {3, {"0.95", "0.03", "0.8"}, "6", "91.125", false, 0, 100},
        {4, {"0.97", "0.15", nullptr}, "6", "95.125", false, 0, 100, 2e-5L},
        {5, {"0.99", "-0.0042549", "0.0014134"}, "6", "95.125", false, 1.6L, 100},
        {5, {"1", "-0.01", "0.001"}, "5", "95.125", true, 5, 100}, // above 100 % to t = 10
        {6, {"-0.5", "10", nullptr}, "6", "50.125", false, 0, 100},
        {7, {"0.2", "0.05", nullptr}, "6", "95.125", false, 0, 100},
        {8, {"0.2", "0.6", "0.3"}, "6", "95.125", false, 0, 100},
    };
    const std::string outside = "The reliability model gives no in-tolerance probability at this "
                                "time (a value below 0 % or above 100 %): its coefficients are "
                                "outside the model.";
    const Leave leaves[] = {Leave::Tab, Leave::Enter, Leave::Click, Leave::Help};
    int leaveTurn = 0;
    for (const OrderCase& k : cases) {
        std::vector<Entry> entries{Entry::Interval, Entry::A, Entry::B};
        if (k.coefficients[2] != nullptr) {
            entries.push_back(Entry::C);
        }
        entries.push_back(Entry::Time);
        if (k.reliability != nullptr) {
            entries.push_back(Entry::Reliability);
        }
        for (size_t first = 0; first < entries.size(); ++first) {
            std::vector<Entry> order(entries.begin() + long(first), entries.end());
            order.insert(order.end(), entries.begin(), entries.begin() + long(first));
            SCOPED_TRACE(testing::Message()
                         << "model " << k.model << " a " << k.coefficients[0] << ", rotation "
                         << first << (test::ChosenTestLocale() ? ", comma" : ""));
            state() = AnalysisState{};
            ModelOnly(state(), k.model);
            state().RelInterval[0] = 0;
            ui.messages.clear();
            bool sawOutside = false;
            test::Real eop = -1;
            std::array<QString, 3> shown; // BOP, AOP, EOP
            openFromMenu(1, [&](ReliabilityModelCoefficients* w) {
                OrderSweep sweep(k, w);
                for (Entry e : order) {
                    const Leave leave = leaves[leaveTurn++ % 4];
                    SCOPED_TRACE(testing::Message()
                                 << "entry " << int(e) << " left by " << int(leave));
                    sweep.enter(e, leave);
                }
                eop = sweep.referenceEOP();
                shown = {w->BOPBox->text(), w->AOPBox->text(), w->EOPBox->text()};
                w->findChild<QAction*>(QStringLiteral("mnu_Exit(0)"))->trigger();
                test::RunQueuedEvents();
            });
            for (const auto& m : ui.messages) {
                sawOutside = sawOutside || m.text == outside;
            }
            // A model above 100 % says so (its average, the time typed). (Half typed, a
            // Mortality Drift without its c rises above 100 % too.)
            if (k.outside || k.model != 5) {
                EXPECT_EQ(sawOutside, k.outside);
            }
            if (eop >= 0 && eop <= 1) {
                EXPECT_NEAR(state().SUPctInTol, double(100 * eop), 1e-10 * double(100 * eop))
                    << "OK files the model's end-of-period probability";
            } else {
                EXPECT_EQ(state().SUPctInTol, 0) << "no probability, nothing filed";
            }
            if (first == 0) { // opened again: the same probabilities, the same empty boxes
                openFromMenu(1, [&](ReliabilityModelCoefficients* w) {
                    EXPECT_EQ((std::array<QString, 3>{w->BOPBox->text(), w->AOPBox->text(),
                                                      w->EOPBox->text()}),
                              shown);
                });
            }
        }
    }
}

} // namespace
} // namespace vx
