// The uncertainty worksheet's held figures: the totals, their degrees of freedom and the process
// uncertainty the analysis keeps, combined from each row's value as computed (a standard
// uncertainty found from typed limits, the MTE's own, a sample's), never from the rounded texts
// the cells show; the same once the analysis is saved and opened again.
#include "HeldFigures.h"

#include "EventQueue.h"
#include "FreshMainWindow.h"
#include "WindowRecordingUi.h"

#include "engine/AnalysisState.h"
#include "files/core/AnalysisFile.h"
#include "files/core/FileCommands.h"
#include "frame/ui/NumberControls.h"
#include "mainwindow/ui/Veltrax.h"
#include "uncertainty/ui/DataEntryWorksheet.h"
#include "uncertainty/ui/MTEError.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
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
        UnloadDataEntryWorksheet();
        UnloadMTEError();
        RunQueuedEvents();
    }

    void enter(QLineEdit* box, const char* typed) {
        box->setFocus(Qt::TabFocusReason);
        box->selectAll();
        QTest::keyClicks(box, QLatin1String(typed));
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
        QTest::keyClicks(box, QLatin1String(typed));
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
                QApplication::clipboard()->setText(QLatin1String(lines));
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
    }

    // OK, then the analysis saved and opened again, and the worksheet opened over it.
    HeldFigures acceptSaveAndReopen(const std::function<void(MTEError&)>& steps) {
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
        const std::string file = QDir(QDir::tempPath()).filePath("held.qvz").toStdString();
        AnalysisState saved = state();
        SaveAnalysisFile(saved, file);
        EXPECT_TRUE(OpenAnalysisByName(state(), file, [this] { main->RefreshMainScreen(); }));
        QFile::remove(QString::fromStdString(file));
        analysis(held, "reopened: ");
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

} // namespace
} // namespace vx::test
