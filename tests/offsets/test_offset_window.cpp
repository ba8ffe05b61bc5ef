// The tolerance offset worksheet as a window, opened directly over the main window: what it
// shows when it loads, OK's hand-back to the analysis and the main window, Symmetric Specs,
// Cancel and the close box.
#include "OffsetWindowTest.h"

#include "engine/ChangeDetection.h"
#include "engine/ValidateAndPrepare.h"
#include "files/core/AnalysisFile.h"
#include "units/ui/UnitsRevision.h"

#include "EventQueue.h"
#include "ModalMessageUi.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <boost/math/distributions/normal.hpp>
#include <boost/math/distributions/students_t.hpp>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vx {
namespace {

double NormalFactor(double p) {
    return boost::math::quantile(boost::math::normal(), (1 + p) / 2);
}

using test::OffsetWindowTest;

// The titles of the windows on the screen other than the main window.
std::vector<std::string> visibleWindowsButMain() {
    std::vector<std::string> titles;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (window->isVisible() && window != VeltraxInstance()->windowHandle()) {
            titles.push_back(window->title().toStdString());
        }
    }
    return titles;
}

TEST_F(OffsetWindowTest, LoadsItsControlsAndUnits) {
    AnalysisState& s = state();
    s.SUOffsetUnits = "mV";
    open();
    EXPECT_EQ(o->windowTitle(), QStringLiteral("Parameter Bias Uncertainty Worksheet"));
    for (const char* name :
         {"MeasAreaBox", "ModeUnitsBox", "txt_Mode", "SUUpperOffsetBox", "SULowerFixedBox",
          "MTEOffsetUnitsBox", "opt_Tolerance(2)", "opt_MTETolerance(1)", "chk_Symmetric",
          "chk_PhysicalLimit", "tb_Offset", "cmd_Form", "txt_Focus", "pnl_Distribution(1)",
          "txt_PctInTol(1)", "mnu_Edit(6)", "mnu_Bias(2)", "mnu_View(1)", "mnu_Run_Options(0)"}) {
        EXPECT_NE(o->findChild<QObject*>(QLatin1String(name)), nullptr) << name;
    }
    EXPECT_FALSE(o->MeasAreaBox->isEditable());
    EXPECT_TRUE(o->SUUpperOffsetBox->isReadOnly());
    EXPECT_EQ(o->MeasAreaBox->currentText(), QStringLiteral("DC Voltage"));
    EXPECT_EQ(o->SUOffsetUnitsBox->currentText(), QStringLiteral("mV"));
    EXPECT_EQ(s.SUUnitsExponent, 3);
    // An upper fixed part of 1 mV shown in V: three more decimals.
    EXPECT_EQ(o->SUUpperOffsetBox->text(), test::Local(QStringLiteral("0.001 V")));
    EXPECT_EQ(o->SUUpperFixedBox->text(), QStringLiteral("1"));
    EXPECT_TRUE(s.OffsetsInUse);
    EXPECT_FALSE(o->WorksheetLoading);
    EXPECT_EQ(o->pnl_Distribution[0]->text(), QStringLiteral("Normal"));
    // A window that is not there yet leaves its commands disabled.
    EXPECT_FALSE(o->mnu_Bias[1]->isEnabled());
}

TEST_F(OffsetWindowTest, LoadingTable) {
    struct Case {
        const char* what;
        const char* area;
        const char* mode;
        const char* su;
        double modeValue;
        double suScale;
        int suExponent;
        bool listsEnabled;
        const char* suShown;
    };
    const Case cases[] = {
        {"no area", "None", "V", "mV", 10, 1, 0, true, ""},
        {"ppm mode units", "DC Voltage", "ppm", "mV", 10, 1, 0, false, "ppm"},
        {"ppm of 2000", "DC Voltage", "V", "ppm", 2000, 500, 3, true, "ppm"},
        {"ratio 0.03", "Ratio", "x", "y", 10, 1, -1, true, "y"},
    };
    for (const Case& c : cases) {
        SetUp();
        AnalysisState& s = state();
        s.MeasurementArea = c.area;
        s.ModeUnits = c.mode;
        s.SUOffsetUnits = c.su;
        s.MTEOffsetUnits = c.su;
        s.SUMode = c.modeValue;
        s.SUUpperLimit = c.modeValue + 1;
        s.SULowerLimit = c.modeValue - 1;
        open();
        EXPECT_EQ(o->SUOffsetUnitsBox->currentText().toStdString(), c.suShown) << c.what;
        EXPECT_EQ(o->SUOffsetUnitsBox->isEnabled(), c.listsEnabled) << c.what;
        EXPECT_EQ(o->MTEOffsetUnitsBox->isEnabled(), c.listsEnabled) << c.what;
        EXPECT_EQ(s.SUUnitsExponent, c.suExponent) << c.what;
        if (std::string(c.area) == "None") {
            EXPECT_EQ(o->MeasAreaBox->currentIndex(), -1);
            EXPECT_EQ(s.MeasurementArea, "");
            EXPECT_EQ(s.SUOffsetScale, 1);
            EXPECT_EQ(s.MTEOffsetScale, 1);
            EXPECT_EQ(o->MTEOffsetDisplayExponent, 0);
        } else if (c.suScale != 1) {
            EXPECT_DOUBLE_EQ(s.SUOffsetScale, c.suScale) << c.what;
            EXPECT_DOUBLE_EQ(s.UnitMultipliers[o->SUOffsetUnitsBox->currentIndex()], 0.002);
        }
        TearDown();
    }
}

TEST_F(OffsetWindowTest, TypedTextsAndRowsBySidedness) {
    AnalysisState& s = state();
    // The typed "5.000" comes back while the main limit box shows the stored limit text.
    s.SUUpperFixedOffset = 5;
    s.SUUpperLimit = 15;
    s.SUUpperFixedText = test::Local("5.000"); // as typed on this desktop
    s.SUUpperPctText = "";
    s.SUUpperOffsetText = "15";
    s.SymmetricTolerances = true;
    open();
    EXPECT_EQ(o->SUUpperFixedBox->text(), test::Local(QStringLiteral("5.000")));
    EXPECT_FALSE(o->SULowerFixedBox->isEnabled());
    EXPECT_FALSE(o->SULowerPctBox->isEnabled());
    EXPECT_FALSE(o->SULowerOffsetBox->isEnabled());
    TearDown();

    // Another text in the main window: the stored number.
    SetUp();
    state().SUUpperFixedOffset = 5;
    state().SUUpperFixedText = "5.000";
    state().SUUpperOffsetText = "15";
    state().SUUpperLimit = 16; // the main window shows another limit
    open();
    EXPECT_EQ(o->SUUpperFixedBox->text(), QStringLiteral("5"));
    TearDown();

    // Single-sided lower: the lower parts in the first row, the physical limit row below.
    SetUp();
    state().ToleranceTwoSided = false;
    state().ToleranceSingleLower = true;
    state().SULowerFixedOffset = 2;
    state().PhysLimitRequired = true;
    state().SUPhysLimit = 0;
    state().PhysicalLimitFormat = "0.0";
    open();
    EXPECT_TRUE(o->opt_Tolerance[2]->isChecked());
    EXPECT_EQ(o->SUUpperFixedBox->text(), QStringLiteral("2"));
    EXPECT_EQ(o->SUUpperOffsetBox->text(), QStringLiteral("-2 V"));
    EXPECT_EQ(o->Lbl_SULower->text(), QStringLiteral("Physical Limit"));
    EXPECT_TRUE(o->chk_PhysicalLimit->isChecked());
    EXPECT_FALSE(o->chk_PhysicalLimit->isHidden());
    EXPECT_TRUE(o->pnl_SULowerPct->isHidden());
    EXPECT_FALSE(o->pnl_PhysLimitUnits->isHidden());
    EXPECT_TRUE(o->pnl_Plus[1]->isHidden());
    EXPECT_EQ(o->SULowerFixedBox->text(), test::Local(QStringLiteral("0.0")));
    o->chk_PhysicalLimit->setChecked(false);
    EXPECT_FALSE(o->SULowerFixedBox->isEnabled());
    EXPECT_EQ(o->SULowerFixedBox->text(), QString());
    EXPECT_FALSE(state().PhysLimitRequired);
}

TEST_F(OffsetWindowTest, SymmetricSpecsCopiesTheUpperRow) {
    AnalysisState& s = state();
    s.SUUpperFixedOffset = 0.5;
    s.SUUpperPctOfReading = 0.1;
    open();
    EXPECT_EQ(o->SUUpperOffsetBox->text(),
              test::Local(QStringLiteral("0.51 V"))); // 0.5 + 0.1 % of 10, no zero added
    o->chk_Symmetric->setChecked(true);
    EXPECT_TRUE(s.SymmetricTolerances);
    EXPECT_EQ(o->SULowerFixedBox->text(), o->SUUpperFixedBox->text());
    EXPECT_EQ(o->SULowerPctBox->text(), o->SUUpperPctBox->text());
    EXPECT_FALSE(o->SULowerFixedBox->isEnabled());
    EXPECT_DOUBLE_EQ(s.SULowerLimit, 10 - 0.51);
    EXPECT_EQ(o->SULowerOffsetBox->text(), test::Local(QStringLiteral("-0.51 V")));
    o->chk_Symmetric->setChecked(false);
    EXPECT_TRUE(o->SULowerFixedBox->isEnabled());
    EXPECT_EQ(o->SULowerFixedBox->text(), o->SUUpperFixedBox->text());
}

TEST_F(OffsetWindowTest, MissingDatabaseClosesAtActivation) {
    state().UnitsDatabasePath = (env.root() + QStringLiteral("/missing/none.db")).toStdString();
    OffsetCalc* window = OffsetCalcInstance();
    window->show();
    ASSERT_TRUE(test::RunQueuedEvents());
    EXPECT_FALSE(OffsetCalcLoaded());
    EXPECT_EQ(visibleWindowsButMain(), std::vector<std::string>{});
    EXPECT_FALSE(state().OperationFailed);
    EXPECT_FALSE(ui.messages.empty()); // the units layer's own message
}

// The windows that read the units database when they load, opened from the main window as the
// user opens them (shown modally by the program's own show) while the database cannot be read,
// their messages taking the activation as under a window manager. After the messages no window
// is on the screen but the main window: the command returns by itself, no modal window is left
// and the main window takes typing; the analysis saves the same bytes as before and is not
// marked changed.
TEST_F(OffsetWindowTest, AWindowWhoseUnitsDatabaseCannotBeReadLeavesOnlyTheMainWindow) {
    AnalysisState& s = state();
    const QString path = env.root() + QStringLiteral("/unusable.db");
    std::optional<test::RawDatabase> holder; // another program's lock
    struct Case {
        const char* what;
        std::function<void()> prepare;
        // The messages of each window (as the units database's routines and the editor's load
        // give them), "" for the window whose load does not fail.
        std::vector<std::string> worksheetTitles;
        std::vector<std::string> editorTitles;
    };
    const Case cases[] = {
        {"another kind of file",
         [&] {
             QFile f(path);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("Nominal,Tolerance\r\n10,0.1\r\n");
         },
         {"Failure Opening Database", "Missing Database"},
         {"Failure Opening Database", "Database Unavailable"}},
        {"in use by another program",
         [&] {
             test::buildDatabase(path, {test::unitRow("DC Voltage", "V", 1)});
             holder.emplace(path);
             holder->exec(QStringLiteral("BEGIN EXCLUSIVE"));
         },
         {"Failure Opening Database"},
         {"Failure Opening Database"}},
        {"missing, and not located",
         [] {},
         {"Database Unavailable", "Missing Database"},
         {"Database Unavailable"}},
        {"without areas", [&] { test::buildDatabase(path, {}); }, {"Loading Error"}, {}},
    };
    struct Opening {
        const char* command;
        const char* window;
        std::vector<std::string> Case::*titles;
    };
    const Opening openings[] = {
        {"mnu_ToleranceLimits", "OffsetCalc", &Case::worksheetTitles},
        {"mnu_Units", "UnitsRevision", &Case::editorTitles},
    };
    const QString saved[] = {env.root() + QStringLiteral("/before.qvz"),
                             env.root() + QStringLiteral("/after.qvz")};
    const auto bytes = [](const QString& name) {
        QFile f(name);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    };
    for (const Opening& opening : openings) {
        for (const Case& c : cases) {
            if ((c.*opening.titles).empty()) {
                continue; // the editor shows a database without areas
            }
            SCOPED_TRACE(std::string(opening.window) + ", " + c.what);
            QFile::remove(path);
            c.prepare();
            s.UnitsDatabasePath = path.toStdString();
            s.DataChanged = false;
            test::ModalMessageUi modal;
            modal.qt().registerWindow(
                "OffsetCalc", [] { ShowOffsetCalc(); }, [] { UnloadOffsetCalc(); });
            modal.qt().registerWindow(
                "UnitsRevision", [] { ShowUnitsRevision(); }, [] { UnloadUnitsRevision(); });
            activateMain();
            // The analysis as the main window settles it whenever a window closes over it.
            w->Activate();
            SaveAnalysisFile(s, saved[0].toStdString());

            // A window left on the screen keeps the command from returning: after a while it
            // is noted and closed.
            std::vector<std::string> leftOnScreen;
            QTimer watchdog;
            watchdog.setSingleShot(true);
            QObject::connect(&watchdog, &QTimer::timeout, [&] {
                leftOnScreen = visibleWindowsButMain();
                for (QWidget* t : QApplication::topLevelWidgets()) {
                    auto* dialog = qobject_cast<QDialog*>(t);
                    if (dialog && t->windowHandle() && t->windowHandle()->isVisible()) {
                        // Hidden already while its frame is on the screen: shown to be hidden,
                        // which ends its modal run.
                        dialog->show();
                        dialog->hide();
                    }
                }
            });
            watchdog.start(3000);
            EXPECT_TRUE(w->RunCommand(QLatin1String(opening.command)));
            watchdog.stop();
            holder.reset();
            EXPECT_EQ(leftOnScreen, std::vector<std::string>{})
                << "the command returned only once these were closed";
            ASSERT_TRUE(test::RunQueuedEvents());
            EXPECT_EQ(visibleWindowsButMain(), std::vector<std::string>{});
            EXPECT_EQ(modal.titles(), c.*opening.titles);
            EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
            EXPECT_EQ(QGuiApplication::modalWindow(), nullptr);
            EXPECT_FALSE(OffsetCalcLoaded());

            EXPECT_FALSE(s.OperationFailed);
            EXPECT_FALSE(s.DataChanged);
            SaveAnalysisFile(s, saved[1].toStdString());
            EXPECT_EQ(bytes(saved[1]).toStdString(), bytes(saved[0]).toStdString());

            // The main window takes the keys the window system gives it.
            test::BackTo(w);
            w->SystemIDBox->setFocus(Qt::TabFocusReason);
            w->SystemIDBox->clear();
            QTest::keyClick(w->windowHandle(), Qt::Key_X);
            EXPECT_EQ(w->SystemIDBox->text(), QStringLiteral("x"));
            w->SystemIDBox->clear();
        }
    }
}

TEST_F(OffsetWindowTest, OkStoresInModeUnitsAndTellsTheMainWindow) {
    AnalysisState& s = state();
    s.SUOffsetUnits = "ppm";
    s.SUMode = 2000;
    s.SUUpperLimit = 2001;
    s.SULowerLimit = 1999;
    s.OffsetDisplayToleranceUnits = true;
    open();
    EXPECT_EQ(o->SUUpperOffsetBox->text(), QStringLiteral("1 ppm"));
    type(o->SUUpperFixedBox, "50");
    o->ComputeSUUpperOffset();
    EXPECT_EQ(o->SUUpperOffsetBox->text(), QStringLiteral("50 ppm"));

    // The uncertainty worksheet's button is pressed before the main window's.
    QWidget fakeWorksheet;
    fakeWorksheet.setObjectName(QStringLiteral("MTEError"));
    auto* formControl = new QPushButton(&fakeWorksheet);
    formControl->setObjectName(QStringLiteral("cmdFormControl"));
    std::vector<std::string> order;
    QObject::connect(formControl, &QPushButton::clicked,
                     [&] { order.push_back("cmdFormControl"); });
    auto* mainForm = w->findChild<QPushButton*>(QStringLiteral("cmd_Form"));
    ASSERT_NE(mainForm, nullptr);
    QObject::connect(mainForm, &QPushButton::clicked, &fakeWorksheet,
                     [&] { order.push_back("cmd_Form"); });
    s.UncertaintyScreenOpen = true;
    s.FormControlCommand = "Random";

    o->mnu_OK_Click();
    EXPECT_FALSE(OffsetCalcLoaded());
    EXPECT_DOUBLE_EQ(s.SUUpperOffset, 0.1); // 50 / (1,000,000 / 2000)
    EXPECT_DOUBLE_EQ(s.SUUpperLimit, 2000.1);
    EXPECT_EQ(s.SUUnitsExponent, 3);
    EXPECT_EQ(order, (std::vector<std::string>{"cmdFormControl", "cmd_Form"}));
    EXPECT_TRUE(s.BiasRowPending);
    EXPECT_EQ(s.FormControlCommand, "");
    EXPECT_FALSE(s.OffsetsInUse);
    EXPECT_TRUE(s.InputsChanged);
    EXPECT_TRUE(s.DataChanged);
    EXPECT_EQ(s.SUUpperFixedText, "50");
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("pnl_MTELimit"))->text(),
              QStringLiteral("Tolerance Limit"));
    s.UncertaintyScreenOpen = false;
}

TEST_F(OffsetWindowTest, OkInUncertaintyMode) {
    AnalysisState& s = state();
    s.MTESpecMode = 1;
    s.MTEPctInTol = 95;
    s.MTECoverageFactor = 0;
    s.MTETotalFormat = "#,##0.0000";
    s.MTEStandardUncertaintyFormat = "#,##0.0000";
    s.MTETotalErrorLimit = 0.25;
    open();
    EXPECT_EQ(o->MTEOffsetBox->text(), test::Local(QStringLiteral("0.2500 V")));
    o->mnu_OK_Click();
    EXPECT_EQ(w->MTEOffsetBox->text(), test::Local(QStringLiteral("0.25")));
    EXPECT_EQ(s.MTEFixedErrorLimit, s.MTETotalErrorLimit);
    EXPECT_EQ(s.MTEPctOfReading, 0);
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("pnl_MTELimit"))->text(),
              QStringLiteral("Expanded Uncertainty"));
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("LbL_MTEPctInTol"))->text(),
              QStringLiteral("Confidence Level"));

    // u typed: U = k u at full precision, not the rounded U on screen.
    SetUp();
    state().MTESpecMode = 1;
    state().MTEPctInTol = 95;
    state().MTECoverageFactor = 0;
    state().MTEStandardUncertaintyEntered = true;
    state().MTEStandardUncertainty = 0.1;
    state().MTEStandardUncertaintyFormat = "0.0";
    open();
    // U = 0.195996 shows four significant digits, here and on the main window after OK.
    EXPECT_EQ(o->MTEOffsetBox->text(), test::Local(QStringLiteral("0.1960 V")));
    o->mnu_OK_Click();
    EXPECT_NEAR(state().MTETotalErrorLimit, 0.1 * NormalFactor(0.95), 1e-12);
    EXPECT_EQ(state().MTETotalFormat, "#,##0.0000");

    // U typed: u = U / k shown with four significant digits (0.03 / t(9) = 0.013262 shows
    // "0.01326", not U's "0.01") and stored at full precision, for the uncertainty worksheet's
    // "MTE Bias" row.
    SetUp();
    state().MTESpecMode = 1;
    state().MTEPctInTol = 95;
    state().MTEDegreesOfFreedom = 9;
    state().MTECoverageFactor = 0;
    state().MTEStandardUncertaintyEntered = false;
    state().MTETotalFormat = "#,##0.00";
    state().MTETotalErrorLimit = 0.03;
    open();
    EXPECT_EQ(o->txt_MTEBiasUncertainty->text(), test::Local(QStringLiteral("0.01326 V")));
    o->mnu_OK_Click();
    EXPECT_NEAR(state().MTEStandardUncertainty,
                0.03 / boost::math::quantile(boost::math::students_t(9), 0.975), 1e-12);
    EXPECT_DOUBLE_EQ(state().MTETotalErrorLimit, 0.03);
}

// Opening the worksheet in uncertainty mode and OK with nothing typed stores nothing new: the
// figures shown rounded (U 0.123456 as "0.12", k 2.5758 as "2.58" under a two-decimal confidence,
// u in mV) are taken as held, and a second opening and OK leaves the analysis file as the first
// left it, byte for byte.
TEST_F(OffsetWindowTest, OkWithNothingTypedStoresNothingNew) {
    struct Case {
        const char* what;
        std::function<void(AnalysisState&)> enter;
    };
    const Case cases[] = {
        {"U typed, more digits than shown",
         [](AnalysisState& s) {
             s.MTETotalErrorLimit = 0.123456;
             s.MTETotalFormat = "0.00";
         }},
        {"u typed",
         [](AnalysisState& s) {
             s.MTEStandardUncertaintyEntered = true;
             s.MTEStandardUncertainty = 0.0999999999999998;
             s.MTEStandardUncertaintyFormat = "0.0";
             s.MTEDegreesOfFreedom = 10;
             s.MTETotalErrorLimit =
                 boost::math::quantile(boost::math::students_t(10), 0.975) * 0.0999999999999998;
         }},
        {"k typed",
         [](AnalysisState& s) {
             // p = (2 Phi(2.5758) - 1) x 100 (Boost's normal).
             s.MTECoverageFactorEntered = true;
             s.MTECoverageFactor = 2.5758;
             s.MTEPctInTol = (2 * boost::math::cdf(boost::math::normal(), 2.5758) - 1) * 100;
             s.MTEPctInTolFormat = "0.00";
             s.MTETotalErrorLimit = 0.25;
             s.MTETotalFormat = "0.00";
             // The standard uncertainty the worksheet found from them, U / k, which the
             // derivation keeps (U / k' by the confidence differs in its last bits).
             s.MTEStandardUncertainty = 0.25 / 2.5758;
         }},
        {"shown in mV",
         [](AnalysisState& s) {
             s.OffsetDisplayToleranceUnits = true;
             s.MTEOffsetUnits = "mV";
             s.MTEOffsetScale = 1000;
             s.MTETotalErrorLimit = 0.000123456;
             s.MTETotalFormat = "0.000000";
         }},
    };
    const QString saved[] = {env.root() + QStringLiteral("/first.vxa"),
                             env.root() + QStringLiteral("/second.vxa")};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        AnalysisState& s = state();
        s.MTESpecMode = 1;
        s.MTEPctInTol = 95;
        s.MTEPctInTolFormat = "0";
        s.MTECoverageFactor = 0;
        s.MTECoverageFactorEntered = s.MTEStandardUncertaintyEntered = false;
        s.MTEStandardUncertaintyFormat = "0.0000";
        c.enter(s);
        s.AnalysisScope = "Both";
        s.SilentValidation = true;
        RederiveStatisticsQuietly(s);
        s.SilentValidation = false;
        c.enter(s); // what the user typed, over what the derivation made of it
        const AnalysisState before = s;
        for (int opening = 0; opening < 2; ++opening) {
            open();
            o->findChild<QAction*>(QStringLiteral("mnu_OK"))->trigger();
            ASSERT_FALSE(OffsetCalcLoaded());
            SaveAnalysisFile(s, saved[opening].toStdString());
        }
        if (before.MTEStandardUncertaintyEntered) {
            EXPECT_EQ(s.MTEStandardUncertainty, before.MTEStandardUncertainty);
        } else {
            EXPECT_EQ(s.MTETotalErrorLimit, before.MTETotalErrorLimit);
        }
        EXPECT_EQ(s.MTEDegreesOfFreedom, before.MTEDegreesOfFreedom);
        EXPECT_NEAR(s.MTEPctInTol, before.MTEPctInTol, 1e-12);
        if (before.MTECoverageFactorEntered) {
            EXPECT_EQ(s.MTECoverageFactor, before.MTECoverageFactor);
        }
        QFile first(saved[0]), second(saved[1]);
        ASSERT_TRUE(first.open(QIODevice::ReadOnly) && second.open(QIODevice::ReadOnly));
        const QList<QByteArray> was = first.readAll().split('\n');
        const QList<QByteArray> is = second.readAll().split('\n');
        ASSERT_EQ(is.size(), was.size());
        for (qsizetype line = 0; line < was.size(); ++line) {
            EXPECT_EQ(is[line].toStdString(), was[line].toStdString()) << "line " << line + 1;
        }
        TearDown();
    }
}

TEST_F(OffsetWindowTest, ANegativeEntryKeepsTheWindowOpen) {
    open();
    typeIn(o->SUUpperPctBox, "-1");
    const double limit = state().SUUpperLimit;
    o->mnu_OK_Click();
    EXPECT_TRUE(OffsetCalcLoaded());
    EXPECT_FALSE(state().OffsetsInUse);
    EXPECT_EQ(state().SUUpperLimit, limit);
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_EQ(ui.messages.back().title, "Subject Parameter Upper Percent of Reading Spec");
}

TEST_F(OffsetWindowTest, CancelAnswersAndTheCloseBox) {
    AnalysisState& s = state();
    s.SUPctInTol = 95.3;
    s.DataChanged = false;
    open();
    // No change: no question, the window closes.
    o->mnu_Cancel_Click();
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_FALSE(OffsetCalcLoaded());
    EXPECT_FALSE(s.OffsetsInUse);
    TearDown();

    SetUp();
    state().SUPctInTol = 95.3;
    open();
    state().SUPctInTol = 90; // a change
    ui.answer(msg::Cancel);
    o->close(); // the close box: answered Cancel, stays
    EXPECT_TRUE(OffsetCalcLoaded());
    EXPECT_TRUE(o->CancelUnload);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Do you want to retain changes?");
    EXPECT_EQ(ui.messages[0].title, "Changes Made");
    EXPECT_EQ(ui.messages[0].style, msg::YesNoCancel);

    // Yes whose OK fails validation: the window stays with its entries.
    typeIn(o->SUUpperFixedBox, "-1");
    ui.answer(msg::Yes);
    o->close();
    EXPECT_TRUE(OffsetCalcLoaded());
    EXPECT_FALSE(o->CancelUnload);
    EXPECT_EQ(o->SUUpperFixedBox->text(), QStringLiteral("-1"));

    // No: everything back as loaded, 95.3 exactly.
    ui.answer(msg::No);
    o->close();
    EXPECT_FALSE(OffsetCalcLoaded());
    EXPECT_EQ(state().SUPctInTol, 95.3);
    EXPECT_FALSE(state().OffsetsInUse);
}

// The number before " : 1" in one of the main window's ratio captions.
double RatioShown(const QLabel* caption) {
    return caption->text().section(QLatin1Char(' '), 0, 0).toDouble();
}

// Cancel's restore reaches the main window's ratio captions and the up-to-date test of COMPUTE
// RISKS: SU +-1 V and MTE +-0.25 V, both at 95 %, give a ratio and a TUR of (1/z) / (0.25/z) = 4;
// the MTE limit of 0.5 V typed meanwhile made them 2.
TEST_F(OffsetWindowTest, CancelPutsTheRatioBackOnTheMainWindow) {
    AnalysisState& s = state();
    const double z = NormalFactor(0.95);
    s.AnalysisScope = "Both";
    s.InputsChanged = true;
    s.SilentValidation = true;
    ValidateAndPrepare(s);
    ASSERT_FALSE(s.OperationFailed);
    s.SilentValidation = false;
    open();
    RecordComputeSnapshot(s); // as a computation of the inputs as loaded leaves it
    ASSERT_NEAR(RatioShown(w->pnl_UncRatio), 4.0, 0.0005);
    type(o->MTEFixedBox, "0.5");
    EXPECT_NEAR(RatioShown(w->pnl_UncRatio), 2.0, 0.0005) << "the edit reached the captions";
    ui.answer(msg::No);
    o->mnu_Cancel_Click();
    ASSERT_FALSE(OffsetCalcLoaded());
    EXPECT_NEAR(s.TestUncertainty, 0.25 / z, 1e-12);
    EXPECT_NEAR(RatioShown(w->pnl_UncRatio), 4.0, 0.0005);
    EXPECT_NEAR(RatioShown(w->pnlTUR), 4.0, 0.0005);
    CheckInputsChanged(s);
    EXPECT_TRUE(s.RisksUpToDate) << "nothing to compute after Cancel";
}

TEST_F(OffsetWindowTest, CancelledBiasReferenceClearsTheTypedFlag) {
    ui.qt().registerWindow("BiasCalcOption", [] { state().OperationFailed = true; });
    state().MTEStandardUncertaintyEntered = true;
    open();
    const QString before = o->txt_PctInTol[1]->text();
    o->mnu_Bias_Click(2);
    EXPECT_FALSE(state().MTEStandardUncertaintyEntered);
    EXPECT_EQ(o->txt_PctInTol[1]->text(), before);
    EXPECT_EQ(state().AnalysisScope, "MTE");
}

// A confidence level the bias reference gives the measuring parameter given by an uncertainty
// (U 0.25 V): k follows it (the normal quantile of 0.95, InvNorm(0.95) = 1.6448536269514722,
// for 90 %), and u = U / k with it; the box shows the confidence stored with its figure.
TEST_F(OffsetWindowTest, ABiasReferenceConfidenceGivesKAndU) {
    AnalysisState& s = state();
    ui.qt().registerWindow("BiasCalcOption", [] {
        state().MTEPctInTol = 90;
        state().MTEPctInTolFormat = "#,##0.0000";
        state().OperationFailed = false;
    });
    s.MTESpecMode = 1;
    s.MTETotalFormat = "0.00";
    s.MTECoverageFactor = 0;
    open();
    ASSERT_EQ(o->MTEPctBox->text(), test::Local(QStringLiteral("1.960")));
    o->mnu_Bias_Click(2);
    EXPECT_EQ(o->txt_PctInTol[1]->text(), test::Local(QStringLiteral("90.0000")));
    EXPECT_NEAR(s.MTECoverageFactor, 1.6448536269514722, 1e-12);
    EXPECT_EQ(o->MTEPctBox->text(), test::Local(QStringLiteral("1.644854")));
    EXPECT_NEAR(s.MTEStandardUncertainty, 0.25 / 1.6448536269514722, 1e-12);
    EXPECT_EQ(o->txt_MTEBiasUncertainty->text(), test::Local(QStringLiteral("0.1520 V")));
}

// Focus that moves between the boxes while QWidget takes the window's children down (a deleted
// box hands the focus on) must reach no entry handler: the window's own part is gone by then.
// The move is made here as the first child goes, with an edit pending in a box.
TEST_F(OffsetWindowTest, FocusMovesWhileTheWindowIsTakenDownRunNoEntryHandler) {
    open();
    o->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(o));
    typeIn(o->SUUpperFixedBox, "2");
    ASSERT_TRUE(o->EntryEdited);
    state().DataChanged = false;
    QPointer<QLineEdit> box = o->SUUpperFixedBox;
    bool moved = false;
    QObject::connect(o->children().first(), &QObject::destroyed, [&] {
        if (box) {
            QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
            QCoreApplication::sendEvent(box, &out);
            moved = true;
        }
    });
    delete o;
    o = nullptr;
    ASSERT_TRUE(moved);
    EXPECT_FALSE(state().DataChanged) << "the box's leave handler ran";
}

} // namespace

// A limit the worksheet hands back is the nominal value and its offset: it shows the decimals of
// both, at OK and when a plot stores the offsets (hand sums). 121.5 +/- 1 showed 123 / 121.
TEST_F(OffsetWindowTest, ALimitHandedBackShowsTheDecimalsOfTheNominalAndTheOffset) {
    struct Case {
        const char *nominal, *fixed, *upper, *lower, *format;
        bool ppm = false;
    };
    // 2 ppm of 10.5 V is 0.000021 V: six decimals, where the units' exponent counts five.
    for (const Case& c : {Case{"121.5", "1", "122.5 V", "120.5 V", "#,##0.0"},
                          Case{"12.345", "0.01", "12.355 V", "12.335 V", "#,##0.000"},
                          Case{"7", "0.25", "7.25 V", "6.75 V", "#,##0.00"},
                          Case{"10.5", "2", "10.500021 V", "10.499979 V", "#,##0.000000", true}}) {
        SCOPED_TRACE(c.nominal);
        AnalysisState& s = state();
        if (c.ppm) {
            s.SUOffsetUnits = "ppm";
            s.OffsetDisplayToleranceUnits = true;
        }
        open();
        type(o->txt_Mode, c.nominal);
        type(o->SUUpperFixedBox, c.fixed);
        type(o->SULowerFixedBox, c.fixed);
        o->PlotSUBiasDistribution();
        EXPECT_EQ(s.UpperLimitFormat, c.format);
        EXPECT_EQ(s.LowerLimitFormat, c.format);
        o->mnu_OK_Click();
        EXPECT_FALSE(OffsetCalcLoaded());
        EXPECT_EQ(s.UpperLimitFormat, c.format);
        EXPECT_EQ(s.LowerLimitFormat, c.format);
        activateMain();
        EXPECT_EQ(w->UpperLimitBox->text().trimmed(), test::Local(QString::fromUtf8(c.upper)));
        EXPECT_EQ(w->LowerLimitBox->text().trimmed(), test::Local(QString::fromUtf8(c.lower)));
        TearDown();
        SetUp();
    }
}

// A single-sided lower tolerance is typed in the first row, which shows its offset; the lower
// limit takes its mask from that figure, never from the hidden lower row, whatever that still
// shows of an earlier two-sided tolerance (-1 V, no decimals) or of none, and after a new
// nominal. 1.5 ppm of 10 V is 0.000015 V, of 100 V 0.00015 V (hand products).
TEST_F(OffsetWindowTest, ASingleSidedLowerLimitTakesItsMaskFromTheRowThatShowsIt) {
    enum Earlier { TwoSided, SingleUpper, SingleLower };
    struct Case {
        Earlier earlier;
        const char* nominal; // typed in the worksheet before the single-sided lower tolerance
        const char* lower;
        const char* format;
    };
    const Case cases[] = {
        {TwoSided, nullptr, "9.999985 V", "#,##0.000000"},
        {SingleUpper, nullptr, "9.999985 V", "#,##0.000000"},
        {SingleLower, nullptr, "9.999985 V", "#,##0.000000"},
        {TwoSided, "100", "99.99985 V", "#,##0.00000"},
        {SingleUpper, "100", "99.99985 V", "#,##0.00000"},
        {SingleLower, "100", "99.99985 V", "#,##0.00000"},
    };
    for (const Case& c : cases) {
        const char* names[] = {"two-sided", "single-sided upper", "single-sided lower"};
        SCOPED_TRACE(std::string("after ") + names[c.earlier] + (c.nominal ? ", nominal " : "") +
                     (c.nominal ? c.nominal : ""));
        SetUp();
        AnalysisState& s = state();
        s.OffsetDisplayToleranceUnits = true;
        s.ToleranceTwoSided = c.earlier == TwoSided;
        s.ToleranceSingleUpper = c.earlier == SingleUpper;
        s.ToleranceSingleLower = c.earlier == SingleLower;
        s.SymmetricTolerances = false;
        open();
        if (c.nominal) {
            type(o->txt_Mode, c.nominal);
        }
        o->opt_Tolerance[2]->click();
        QComboBox* list = o->SUOffsetUnitsBox;
        list->setFocus(Qt::TabFocusReason);
        list->setCurrentIndex(list->findText(QStringLiteral("ppm")));
        leave();
        test::RunQueuedEvents();
        type(o->SUUpperFixedBox, "1.5");
        o->mnu_OK_Click();
        ASSERT_FALSE(OffsetCalcLoaded());
        EXPECT_EQ(s.LowerLimitFormat, c.format);
        activateMain();
        EXPECT_EQ(w->LowerLimitBox->text().trimmed(), test::Local(QString::fromUtf8(c.lower)));
        TearDown();
    }
}

} // namespace vx
