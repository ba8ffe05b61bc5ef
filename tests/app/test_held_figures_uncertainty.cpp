// The uncertainty worksheet's held figures: the totals, their degrees of freedom and the process
// uncertainty the analysis keeps, combined from each row's value as computed (a standard
// uncertainty found from typed limits, the MTE's own, a sample's), never from the rounded texts
// the cells show; the same once the analysis is saved and opened again. The data entry and
// correlation worksheets take what the uncertainty worksheet holds, not what it shows: a sample
// takes its row's derived % confidence, and an OK of the correlations without typing keeps each
// coefficient as the analysis holds it.
#include "HeldFigures.h"
#include "LocalNumber.h"

#include "EventQueue.h"
#include "FreshMainWindow.h"
#include "WindowRecordingUi.h"

#include "engine/AnalysisState.h"
#include "files/core/AnalysisFile.h"
#include "files/core/FileCommands.h"
#include "frame/ui/NumberControls.h"
#include "mainwindow/ui/Veltrax.h"
#include "uncertainty/ui/CorrelationList.h"
#include "uncertainty/ui/DataEntryWorksheet.h"
#include "uncertainty/ui/MTEError.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace vx::test {
namespace {

// Runs steps in a modal window once it is up (the opener blocks until it closes).
template <class Window>
void WhileShown(Window* (*instance)(), bool (*loaded)(), const std::function<void(Window&)>& steps,
                const std::function<void()>& open) {
    bool ran = false;
    auto* poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [&, poll] {
        if (!loaded() || !instance()->isVisible()) {
            return;
        }
        poll->stop();
        poll->deleteLater();
        Window* w = instance();
        w->activateWindow();
        (void)QTest::qWaitForWindowActive(w);
        (void)QTest::qWaitFor([w] { return QGuiApplication::focusWindow() == w->windowHandle(); });
        steps(*w);
        ran = true;
    });
    poll->start();
    open();
    EXPECT_TRUE(ran);
}

class UncertaintyScenario {
public:
    UncertaintyScenario() {
        ui.qt().registerWindow(
            "MTEError", [] { ShowMTEError(); }, [] { UnloadMTEError(); });
        ui.qt().registerWindow(
            "DataEntryWorksheet", [] { ShowDataEntryWorksheet(); },
            [] { UnloadDataEntryWorksheet(); });
        ui.qt().registerWindow(
            "CorrelationList", [] { ShowCorrelationList(); }, [] { UnloadCorrelationList(); });
        main = FreshMainWindow();
        main->show();
        (void)QTest::qWaitForWindowExposed(main);
        EXPECT_TRUE(NewAnalysisOverUnsaved(main));
        // SU 10 V +-1 V at 95 %, MTE +-0.25 V at 95 %.
        enter(main->ModeBox, "10");
        enter(main->UpperLimitBox, "11");
        enter(main->LowerLimitBox, "9");
        enter(main->PctInTolBox, "95");
        enter(main->MTEFixedOffsetBox, "0.25");
        enter(main->MTEPctInTolBox, "95");
        state().MTEOffsetUnits = state().ModeUnits = "V";
    }
    ~UncertaintyScenario() {
        UnloadCorrelationList();
        UnloadDataEntryWorksheet();
        UnloadMTEError();
        RunQueuedEvents();
    }

    void enter(QLineEdit* box, const char* typed) {
        box->setFocus(Qt::TabFocusReason);
        box->selectAll();
        QTest::keyClicks(box, test::Local(QLatin1String(typed)));
        QTest::keyClick(box, Qt::Key_Tab);
    }

    void inWorksheet(const std::function<void(MTEError&)>& steps) {
        if (!main->isActiveWindow()) {
            main->activateWindow();
            (void)QTest::qWaitForWindowActive(main);
        }
        // Up once its load has ended (the load yields to the event loop).
        const auto ready = [] { return MTEErrorLoaded() && !MTEErrorInstance()->loading(); };
        WhileShown<MTEError>(&MTEErrorInstance, +ready, steps, [this] {
            EXPECT_TRUE(main->RunCommand(QStringLiteral("mnu_Uncertainty")));
        });
    }

    template <class T> static T* child(QWidget* w, const QString& name) {
        T* control = w->findChild<T*>(name);
        EXPECT_NE(control, nullptr) << name.toStdString();
        return control;
    }
    static QLineEdit* cell(MTEError& m, const char* name, int row) {
        return child<QLineEdit>(&m, QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(row));
    }
    static void type(QLineEdit* box, const char* typed) {
        box->setFocus(Qt::MouseFocusReason);
        box->selectAll();
        QTest::keyClicks(box, test::Local(QLatin1String(typed)));
        QTest::keyClick(box, Qt::Key_Tab);
    }
    // Ticks a row's include box with the mouse (the "MTE Bias" row's is ticked in a new analysis).
    static void include(MTEError& m, int row) {
        auto* box = child<QCheckBox>(&m, QStringLiteral("IncludeBox(%1)").arg(row));
        EXPECT_FALSE(box->isChecked()) << row;
        QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
        RunQueuedEvents();
    }

    // Row 1 from ten readings typed (pasted) into the data entry worksheet its panel opens.
    static void readings(MTEError& m, const char* lines) {
        QLabel* panel = child<QLabel>(&m, QStringLiteral("cmd_Random(1)"));
        WhileShown<DataEntryWorksheet>(
            &DataEntryWorksheetInstance, &DataEntryWorksheetLoaded,
            [&](DataEntryWorksheet& d) {
                auto* grid = child<QTableWidget>(&d, QStringLiteral("ss"));
                QApplication::clipboard()->setText(test::Local(QLatin1String(lines)));
                grid->setFocus(Qt::OtherFocusReason);
                grid->setCurrentCell(0, 0);
                d.EditCommand("Paste");
                child<QAction>(&d, QStringLiteral("mnu_Exit(0)"))->trigger();
            },
            [&] {
                QTest::mouseClick(panel, Qt::LeftButton, {}, panel->rect().center());
                RunQueuedEvents();
            });
    }

    // The correlations worksheet opened from the uncertainty worksheet: steps, then its OK.
    static void correlations(MTEError& m, const std::function<void(QTableWidget&)>& steps) {
        WhileShown<CorrelationList>(
            &CorrelationListInstance, &CorrelationListLoaded,
            [&](CorrelationList& c) {
                auto* grid = child<QTableWidget>(&c, QStringLiteral("ss"));
                grid->setFocus(Qt::OtherFocusReason);
                steps(*grid);
                child<QAction>(&c, QStringLiteral("mnu(0)"))->trigger();
            },
            [&] {
                child<QAction>(&m, QStringLiteral("mnu_Correlations"))->trigger();
                RunQueuedEvents();
            });
    }
    // In the correlations grid: row's partner, the list's item, and the coefficient typed.
    static void correlate(QTableWidget& grid, int row, int item, const char* coefficient) {
        grid.setCurrentCell(row, 1);
        grid.editItem(grid.item(row, 1));
        QApplication::processEvents();
        auto* list = grid.findChild<QComboBox*>();
        ASSERT_NE(list, nullptr);
        list->setCurrentIndex(item);
        QTest::keyClick(list, Qt::Key_Return);
        QApplication::processEvents();
        grid.setCurrentCell(row, 2);
        grid.editItem(grid.item(row, 2));
        QApplication::processEvents();
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, test::Local(QLatin1String(coefficient)));
        QTest::keyClick(editor, Qt::Key_Tab);
        QApplication::processEvents();
    }

    // The worksheet's totals as its boxes hold them.
    static void totals(MTEError& m, HeldFigures& held, const std::string& when) {
        for (const char* name : {"MTEErrorSigmaBox", "txt_ProcessUncertainty",
                                 "txt_TotalDegFreedom", "txt_ProcessDf"}) {
            held[when + name] = GetControlValue(child<QLineEdit>(&m, QLatin1String(name)));
        }
        held[when + "LimitsBox(1)"] = GetControlValue(cell(m, "LimitsBox", 1));
    }
    static void analysis(HeldFigures& held, const std::string& when) {
        const AnalysisState& s = state();
        held[when + "ProcessUncertainty"] = s.ProcessUncertainty;
        held[when + "TotalEffectiveDf"] = s.TotalEffectiveDf;
        held[when + "ProcessEffectiveDf"] = s.ProcessEffectiveDf;
        held[when + "TestUncertainty"] = s.TestUncertainty;
        held[when + "SampleCoverageFactor(1)"] = s.SampleCoverageFactor[1];
        held[when + "SampleLimits(1)"] = s.SampleLimits[1];
        held[when + "CorrelationMatrix(7, 8)"] = s.CorrelationMatrix[7][8];
    }

    // OK, then the analysis saved and opened again (or, without throughFile, kept as it is), and
    // the worksheet opened over it.
    HeldFigures acceptSaveAndReopen(const std::function<void(MTEError&)>& steps,
                                    bool throughFile = true) {
        HeldFigures held;
        inWorksheet([&](MTEError& m) {
            steps(m);
            child<QCheckBox>(&m, QStringLiteral("OptUncertainty"))->click();
            totals(m, held, "shown: ");
            child<QAction>(&m, QStringLiteral("mnu_Exit(1)"))->trigger();
        });
        RunQueuedEvents();
        analysis(held, "accepted: ");
        // The steps were taken: the rows reached the analysis, without a message.
        EXPECT_GT(state().ProcessUncertainty, 0);
        EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().text;
        if (throughFile) {
            // A folder of this run's own: the C and de_DE runs of this test go side by side.
            const QTemporaryDir folder;
            EXPECT_TRUE(folder.isValid());
            const std::string file = folder.filePath(QStringLiteral("held.qvz")).toStdString();
            AnalysisState saved = state();
            SaveAnalysisFile(saved, file);
            EXPECT_TRUE(OpenAnalysisByName(state(), file, [this] { main->RefreshMainScreen(); }));
            analysis(held, "reopened: ");
        }
        inWorksheet([&](MTEError& m) {
            totals(m, held, "shown again: ");
            child<QAction>(&m, QStringLiteral("mnu_Exit(2)"))->trigger();
        });
        return held;
    }

    WindowRecordingUi ui;
    Veltrax* main = nullptr;
};

// A source of +-0.1 V at 95 % beside the MTE's +-0.25 V at 95 %: the total is
// sqrt(0.127553^2 + 0.0510213^2) = 0.13738, not the 0.13742 of the rows' shown 0.1276 and 0.05102.
const bool kTwoLimits = AddHeldFigureScenario("MTEError: limits at 95 % beside the MTE", [] {
    UncertaintyScenario scenario;
    return scenario.acceptSaveAndReopen([](MTEError& m) {
        UncertaintyScenario::type(UncertaintyScenario::cell(m, "LimitsBox", 3), "0.1");
        UncertaintyScenario::type(UncertaintyScenario::cell(m, "ConfidenceBox", 3), "95");
        UncertaintyScenario::include(m, 3);
    });
});

// The same with a Type A row of ten readings (standard deviation 0.0302765 V, 9 degrees of
// freedom): its limits t x u, the process uncertainty and the total degrees of freedom from the
// sample's own standard deviation.
const bool kTypeA = AddHeldFigureScenario("MTEError: a Type A row of ten readings", [] {
    UncertaintyScenario scenario;
    return scenario.acceptSaveAndReopen([](MTEError& m) {
        UncertaintyScenario::type(UncertaintyScenario::cell(m, "LimitsBox", 3), "0.1");
        UncertaintyScenario::type(UncertaintyScenario::cell(m, "ConfidenceBox", 3), "95");
        UncertaintyScenario::include(m, 3);
        UncertaintyScenario::readings(
            m, "10.02\n9.97\n10.05\n9.99\n10.01\n9.96\n10.04\n10.00\n9.98\n10.03\n");
        UncertaintyScenario::include(m, 1);
    });
});

// Row 1 given limits of 0.1 V and an uncertainty of 0.04 V: its % confidence is derived,
// 2 Phi(2.5) - 1 = 98.758067 %, and shown rounded. The ten readings then take that confidence
// for their t factor (9 degrees of freedom), and the row's limits are t x s.
const bool kDerivedConfidence =
    AddHeldFigureScenario("MTEError: a sample under its row's derived % confidence", [] {
        UncertaintyScenario scenario;
        return scenario.acceptSaveAndReopen(
            [](MTEError& m) {
                UncertaintyScenario::type(UncertaintyScenario::cell(m, "LimitsBox", 1), "0.1");
                UncertaintyScenario::type(UncertaintyScenario::cell(m, "UncertaintyBox", 1),
                                          "0.04");
                UncertaintyScenario::readings(
                    m, "10.02\n9.97\n10.05\n9.99\n10.01\n9.96\n10.04\n10.00\n9.98\n10.03\n");
                UncertaintyScenario::include(m, 1);
            },
            false);
    });

// Rows 3 and 4 of 0.1 V and 0.2 V correlated by 0.12345, typed: the total
// sqrt(0.1^2 + 0.2^2 + 2 x 0.12345 x 0.1 x 0.2). The correlations opened again and accepted
// without typing keep 0.12345, which their grid shows as 0.123.
const bool kCorrelated = AddHeldFigureScenario("MTEError: a correlated total", [] {
    UncertaintyScenario scenario;
    return scenario.acceptSaveAndReopen([](MTEError& m) {
        UncertaintyScenario::type(UncertaintyScenario::cell(m, "UncertaintyBox", 3), "0.1");
        UncertaintyScenario::include(m, 3);
        UncertaintyScenario::type(UncertaintyScenario::cell(m, "UncertaintyBox", 4), "0.2");
        UncertaintyScenario::include(m, 4);
        // Row 6 of the grid is variable 7 ("Data Acquisition"); item 1 its next, 8.
        UncertaintyScenario::correlations(
            m, [](QTableWidget& grid) { UncertaintyScenario::correlate(grid, 5, 1, "0.12345"); });
        UncertaintyScenario::correlations(m, [](QTableWidget&) {});
    });
});

} // namespace
} // namespace vx::test
