// The tolerance offset worksheet over the real main window: a 10 V analysis in the "DC Voltage"
// area of a units database fixture (uV, mV, V, ppm; and a "Ratio" area), the worksheet opened
// directly or through the main window's command, and typing as a user does.
#pragma once

#include "offsets/ui/OffsetCalc.h"

#include "engine/AnalysisState.h"
#include "frame/ui/WindowInstance.h"
#include "mainwindow/ui/Veltrax.h"
#include "reports/core/PrintSubs.h"

#include "../units/UnitsTestSupport.h"
#include "FreshMainWindow.h"
#include "KeptAnalysis.h"
#include "KeptMainWindowOptions.h"
#include "LocalNumber.h"
#include "TempEnvironment.h"
#include "WindowRecordingUi.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vx::test {

class OffsetWindowTest : public ::testing::Test {
    // First: put back after everything else has gone.
    KeptAnalysis keptAnalysis_;
    KeptMainWindowOptions keptOptions_;

protected:
    void SetUp() override {
        w = VeltraxInstance();
        ASSERT_TRUE(NewAnalysisOverUnsaved(w));
        AnalysisState& s = state();
        // DC Voltage: uV, mV, V, ppm; Ratio: a unit 33.3 times the primary one (ratio 0.03).
        static int databases = 0;
        s.UnitsDatabasePath = buildDatabase(
            env.root() + QStringLiteral("/units%1.db").arg(++databases),
            {unitRow("DC Voltage", "uV", 0.000001), unitRow("DC Voltage", "mV", 0.001),
             unitRow("DC Voltage", "V", 1), unitRow("DC Voltage", "ppm", 1),
             unitRow("Ratio", "x", 1), unitRow("Ratio", "y", 100.0 / 3)});
        s.MeasurementArea = "DC Voltage";
        s.ModeUnits = "V";
        s.SUOffsetUnits = "V";
        s.MTEOffsetUnits = "V";
        s.SUMode = 10;
        s.SUModeFormat = "0";
        s.SUPctInTol = 95;
        s.SUPctInTolFormat = "0";
        s.MTEPctInTol = 95;
        s.MTEPctInTolFormat = "0";
        s.SUUpperFixedOffset = 1;
        s.SULowerFixedOffset = 1;
        s.SUUpperLimit = 11;
        s.SULowerLimit = 9;
        s.SUUpperOffset = 1;
        s.SULowerOffset = 1;
        s.MTENominal = 10;
        s.MTEFixedErrorLimit = 0.25;
        s.MTETotalErrorLimit = 0.25;
        s.OffsetDisplayToleranceUnits = false;
        s.UpperLimitFormat = "0";
        s.LowerLimitFormat = "0";
        s.MTEFixedFormat = "0.00";
        ui.messages.clear();
    }
    void TearDown() override {
        UnloadOffsetCalc();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    OffsetCalc* open() {
        // The main window shows the analysis as set up: it rewrites its boxes when it is
        // activated.
        activateMain();
        o = OffsetCalcInstance();
        o->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(o));
        return o;
    }
    // Through the main window's "&Tolerance Limits" command; the worksheet is shown without
    // waiting (the test goes on in it) and made the active window.
    OffsetCalc* openFromMain() {
        ui.qt().registerWindow(
            "OffsetCalc", [] { OffsetCalcInstance()->show(); }, [] { UnloadOffsetCalc(); });
        activateMain();
        EXPECT_TRUE(w->RunCommand(QStringLiteral("mnu_ToleranceLimits")));
        o = WindowInstance<OffsetCalc>();
        EXPECT_NE(o, nullptr);
        if (o) {
            o->activateWindow();
            EXPECT_TRUE(QTest::qWaitFor([this] { return QApplication::activeWindow() == o; }));
        }
        ui.messages.clear();
        ui.windowsShown.clear();
        return o;
    }
    void activateMain() {
        if (!w->isVisible()) {
            w->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        }
        if (QApplication::activeWindow() != w) {
            w->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        }
        // Whether an activation rewrites the boxes depends on the window the focus came from
        // (an earlier test's, or none); the activation runs here whatever it was.
        w->Activate();
    }
    // Enters a box, types over its text (a number in the program's separators: Local; asTyped,
    // the text as it stands) and stays.
    void typeIn(QLineEdit* box, const char* typed, bool asTyped = false) {
        box->setFocus(Qt::TabFocusReason);
        box->selectAll();
        QTest::keyClicks(box, asTyped ? QString::fromUtf8(typed) : Local(QString::fromUtf8(typed)));
    }
    // Leaves the focused box.
    void leave() { o->txt_Focus->setFocus(Qt::TabFocusReason); }
    // Types over a box's text and leaves it.
    void type(QLineEdit* box, const char* typed, bool asTyped = false) {
        typeIn(box, typed, asTyped);
        leave();
    }

    // The rows of the printed summary's tables, as label and value.
    static std::vector<std::vector<std::string>> printedRows() {
        ReportDocument doc(std::make_shared<FixedTextMeasurer>());
        doc.StartDoc();
        PrintSummaryReport(doc, state());
        doc.EndDoc();
        std::vector<std::vector<std::string>> rows;
        for (const ReportOperation& op : doc.Operations()) {
            if (op.op == ReportOp::Table) {
                rows.insert(rows.end(), op.table->rows.begin(), op.table->rows.end());
            }
        }
        return rows;
    }
    // Whether the printed summary has the row.
    static bool printed(const std::vector<std::vector<std::string>>& rows, const std::string& label,
                        const std::string& value) {
        for (const auto& r : rows) {
            if (r.size() >= 2 && r[0] == label && r[1] == value) {
                return true;
            }
        }
        return false;
    }

    TempEnvironment env;
    WindowRecordingUi ui;
    Veltrax* w = nullptr;
    OffsetCalc* o = nullptr;
};

} // namespace vx::test
