// The measurement data entry worksheet opened from the uncertainty worksheet's "MTE Random"
// panel: typing readings, the panels, OK into row 1, Cancel, Delete Row, refused texts.
#include "UncertaintyWorksheetTest.h"

#include "frame/plain/NumberText.h"
#include "frame/ui/NumberControls.h"
#include "uncertainty/ui/DataEntryWorksheet.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QTableWidget>

#include <cmath>

namespace vx {
namespace {

using test::indexed;
using test::Local;

class DataEntryTest : public test::UncertaintyWorksheetTest {
protected:
    void SetUp() override {
        UncertaintyWorksheetTest::SetUp();
        ui.qt().registerWindow(
            "DataEntryWorksheet", [] { ShowDataEntryWorksheet(); },
            [] { UnloadDataEntryWorksheet(); });
        state().ModeUnits = "V";
    }

    // Clicks the "MTE Random" panel and runs steps in the data entry worksheet it opens; a
    // worksheet the steps left open is cancelled.
    void inDataEntry(const std::function<void(DataEntryWorksheet&)>& steps) {
        bool ran = false;
        auto* poll = new QTimer;
        poll->setInterval(5);
        QObject::connect(poll, &QTimer::timeout, [&, poll] {
            if (!DataEntryWorksheetLoaded() || !DataEntryWorksheetInstance()->isVisible()) {
                return;
            }
            poll->stop();
            poll->deleteLater();
            d = DataEntryWorksheetInstance();
            d->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(d));
            EXPECT_TRUE(QTest::qWaitFor(
                [this] { return QGuiApplication::focusWindow() == d->windowHandle(); }));
            grid = d->findChild<QTableWidget*>(QStringLiteral("ss"));
            steps(*d);
            ran = true;
            if (DataEntryWorksheetLoaded()) {
                DataEntryWorksheetInstance()->mnu_Exit_Click(1);
            }
        });
        poll->start();
        QLabel* panel = get<QLabel>(QStringLiteral("cmd_Random(1)"));
        ASSERT_TRUE(panel->isEnabled());
        QTest::mouseClick(panel, Qt::LeftButton, {}, panel->rect().center());
        QApplication::processEvents();
        EXPECT_TRUE(ran);
        EXPECT_FALSE(DataEntryWorksheetLoaded());
    }

    // Types into a grid cell (its editor opened as by a double click) and leaves it with Tab.
    void typeCell(int row, const QString& text) {
        grid->setFocus(Qt::OtherFocusReason);
        grid->setCurrentCell(row, 0);
        grid->editItem(grid->item(row, 0));
        QApplication::processEvents();
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Tab);
        QApplication::processEvents();
    }
    QString panelText(const char* name) {
        return d->findChild<QLabel*>(QLatin1String(name))->text();
    }
    // Pastes readings written as on a point-decimal desktop, in the program's separators.
    void paste(int row, const char* text) {
        QApplication::clipboard()->setText(Local(QLatin1String(text)));
        grid->clearSelection();
        grid->setCurrentCell(row, 0);
        grid->setFocus(Qt::OtherFocusReason);
        d->EditCommand("Paste");
    }

    DataEntryWorksheet* d = nullptr;
    QTableWidget* grid = nullptr;
};

// The window opens for typing: the grid has the keyboard focus on row 1, so the keys typed
// at once become the first reading.
TEST_F(DataEntryTest, OpensWithTheFocusInTheGrid) {
    inWorksheet([&](MTEError&) {
        inDataEntry([&](DataEntryWorksheet&) {
            ASSERT_EQ(QApplication::focusWidget(), grid);
            EXPECT_EQ(grid->currentRow(), 0);
            for (const char key : {'1', '0', LocaleSeparators().decimal, '5'}) {
                QTest::keyClick(QApplication::focusWidget(), key); // the grid, then its editor
            }
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QApplication::processEvents();
            EXPECT_EQ(grid->item(0, 0)->text(), Local(QStringLiteral("10.5")));
            EXPECT_EQ(panelText("SampleSizePanel"), QStringLiteral("1"));
        });
    });
}

TEST_F(DataEntryTest, ReadingsFillTheMTERandomRowOnOK) {
    AnalysisState& s = state();
    inWorksheet([&](MTEError&) {
        inDataEntry([&](DataEntryWorksheet& sheet) {
            EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Measuring Parameter Data Entry"));
            EXPECT_EQ(grid->rowCount(), 200);
            EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), QStringLiteral("Measured Value (V)"));
            typeCell(0, Local(QStringLiteral("10.0")));
            typeCell(1, Local(QStringLiteral("10.2")));
            typeCell(2, Local(QStringLiteral("10.4")));
            EXPECT_EQ(panelText("MeanValuePanel"), Local(QStringLiteral("10.20 V")));
            EXPECT_EQ(panelText("SampleSizePanel"), QStringLiteral("3"));
            EXPECT_EQ(panelText("StdDeviationPanel"), Local(QStringLiteral("0.2000 V")));
            EXPECT_TRUE(ui.messages.empty());
            sheet.mnu_Exit_Click(0);
        });
        EXPECT_FALSE(s.OperationFailed);
        EXPECT_EQ(s.SampleSize[1], 3);
        EXPECT_EQ(box("ConfidenceBox", 1)->text(), Local(QStringLiteral("95.00")));
        EXPECT_EQ(box("UncertaintyBox", 1)->text(), Local(QStringLiteral("0.2000")));
        EXPECT_EQ(box("txt_DegreesFreedom", 1)->text(), Local(QStringLiteral("2.00")));
        // t(2, 95 %) x 0.2 = 4.302653 x 0.2, recomputed by the worksheet from the row.
        EXPECT_NEAR(ParseNumber(box("LimitsBox", 1)->text().toStdString()), 0.8605, 1e-4);
        EXPECT_EQ(s.FormControlCommand, "Random");
    });
}

// The sample takes the % confidence its row holds, not the number its rounded text spells:
// limits 0.1 and an uncertainty of 0.04 give k = 2.5 and a confidence of 2 Phi(2.5) - 1 =
// 98.7580669348448 % (closed form), shown rounded. The t factor of the sample's two degrees of
// freedom, t = p sqrt(2 / (1 - p^2)) (closed form of Student's t with 2 degrees of freedom), and
// the row's limits t x 0.2 follow that confidence, which the row keeps beside the text OK writes.
TEST_F(DataEntryTest, TheSampleTakesTheConfidenceItsRowHolds) {
    AnalysisState& s = state();
    const double p = 0.987580669348448;
    const double t = p * std::sqrt(2 / (1 - p * p));
    inWorksheet([&](MTEError&) {
        type(box("LimitsBox", 1), "0.1");
        type(box("UncertaintyBox", 1), "0.04");
        EXPECT_EQ(box("ConfidenceBox", 1)->text(), Local(QStringLiteral("98.758")));
        inDataEntry([&](DataEntryWorksheet& sheet) {
            EXPECT_NEAR(s.SampleConfidence[1], p, 1e-15);
            paste(0, "10.0\r\n10.2\r\n10.4\r\n");
            sheet.mnu_Exit_Click(0);
        });
        EXPECT_NEAR(s.SampleCoverageFactor[1], t, 1e-9);
        EXPECT_NEAR(GetControlValue(box("ConfidenceBox", 1)), 100 * p, 1e-12);
        EXPECT_NEAR(GetControlValue(box("LimitsBox", 1)), t * 0.2, 1e-9);
        EXPECT_TRUE(ui.messages.empty());
    });
}

// A change of entry mode rewrites the readings and the panels in the other units (nominal 10 V,
// deviations in mV: 10.00123 V is 1.23 mV, 10.1 V is 100 mV, and comes back as 10.100 V) and
// keeps each reading as typed: OK stores the numbers typed, not the ones the rewritten texts
// spell. The mean (10.00123 + 10.1) / 2 = 10.050615 V is 50.615 mV.
TEST_F(DataEntryTest, AChangeOfEntryModeRewritesTheTextsAndKeepsTheReadings) {
    AnalysisState& s = state();
    inWorksheet([&](MTEError&) {
        s.MTEOffsetUnits = "mV";
        s.MTEOffsetScale = 1000;
        s.MTEUnitsExponent = 3;
        inDataEntry([&](DataEntryWorksheet& sheet) {
            typeCell(0, Local(QStringLiteral("10.00123")));
            typeCell(1, Local(QStringLiteral("10.1")));
            EXPECT_EQ(panelText("MeanValuePanel"), Local(QStringLiteral("10.050615 V")));
            sheet.measOption_Click(1);
            EXPECT_EQ(grid->item(0, 0)->text(), Local(QStringLiteral("1.23")));
            EXPECT_EQ(grid->item(1, 0)->text(), QStringLiteral("100"));
            EXPECT_EQ(panelText("MeanValuePanel"), Local(QStringLiteral("50.615 mV")));
            sheet.measOption_Click(0);
            EXPECT_EQ(grid->item(0, 0)->text(), Local(QStringLiteral("10.00123")));
            EXPECT_EQ(grid->item(1, 0)->text(), Local(QStringLiteral("10.100")));
            EXPECT_EQ(panelText("MeanValuePanel"), Local(QStringLiteral("10.050615 V")));
            sheet.mnu_Exit_Click(0);
        });
        EXPECT_EQ(s.SampleReadings[1][1], 10.00123);
        EXPECT_EQ(s.SampleReadings[2][1], 10.1);
        EXPECT_EQ(s.SampleReadingDecimals[2][1], 3);
        EXPECT_TRUE(ui.messages.empty());
    });
}

TEST_F(DataEntryTest, CancelPutsBackTheSampleTheOptionAndTheChangedFlag) {
    AnalysisState& s = state();
    s.SampleSize[1] = 2;
    s.SampleReadings[1][1] = 1;
    s.SampleReadings[2][1] = 2;
    s.SampleReadingDecimals[1][1] = 0;
    s.SampleReadingDecimals[2][1] = 0;
    s.SampleUseMeanStdDev[1] = 0;
    inWorksheet([&](MTEError&) {
        s.DataChanged = false;
        inDataEntry([&](DataEntryWorksheet& sheet) {
            EXPECT_EQ(grid->item(1, 0)->text(), QStringLiteral("2"));
            paste(2, "5\r\n6\r\n");
            EXPECT_TRUE(s.DataChanged);
            EXPECT_EQ(s.SampleSize[1], 4);
            QTest::mouseClick(
                sheet.findChild<QCheckBox*>(QStringLiteral("chk_SamplingDistribution")),
                Qt::LeftButton);
            EXPECT_EQ(s.SampleUseMeanStdDev[1], 1);
            sheet.close(); // the close box runs Cancel
        });
        EXPECT_TRUE(s.OperationFailed);
        EXPECT_EQ(s.SampleSize[1], 2);
        EXPECT_EQ(s.SampleReadings[2][1], 2);
        EXPECT_EQ(s.SampleUseMeanStdDev[1], 0);
        EXPECT_FALSE(s.DataChanged);
    });
}

TEST_F(DataEntryTest, RowEditsAndRefusedTexts) {
    AnalysisState& s = state();
    inWorksheet([&](MTEError&) {
        inDataEntry([&](DataEntryWorksheet& sheet) {
            paste(0, "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n");
            EXPECT_EQ(s.SampleSize[1], 8);
            grid->clearSelection();
            grid->setRangeSelected(QTableWidgetSelectionRange(2, 0, 4, 0), true);
            sheet.EditCommand("DeleteRow");
            EXPECT_EQ(s.SampleSize[1], 5);
            EXPECT_EQ(panelText("SampleSizePanel"), QStringLiteral("5"));
            EXPECT_EQ(grid->item(2, 0)->text(), QStringLiteral("6"));
            EXPECT_EQ(grid->item(2, 0)->background().color(), QColor(250, 250, 235));

            // A typed text that is no number is refused and the cell's text comes back.
            typeCell(1, QStringLiteral("abc"));
            ASSERT_EQ(ui.messages.size(), 1u);
            EXPECT_EQ(ui.messages[0].text, "abc is not a valid number.");
            EXPECT_EQ(ui.messages[0].title, "MTE Data Entry");
            EXPECT_EQ(ui.messages[0].style, msg::Exclamation);
            EXPECT_EQ(grid->item(1, 0)->text(), QStringLiteral("2"));
            EXPECT_EQ(s.SampleSize[1], 5);
            // A separator out of place is refused too, not read as 105.
            typeCell(1, Local(QStringLiteral("10,5")));
            ASSERT_EQ(ui.messages.size(), 2u);
            const std::string typed = Local("10,5");
            EXPECT_EQ(ui.messages[1].text, typed + std::string(" is not a valid number."));
            EXPECT_EQ(grid->item(1, 0)->text(), QStringLiteral("2"));
            EXPECT_EQ(s.SampleSize[1], 5);
            // A paste empties such cells after one message.
            paste(5, "x\r\ny\r\n9\r\n");
            ASSERT_EQ(ui.messages.size(), 3u);
            EXPECT_EQ(ui.messages[2].text, "x is not a valid number.");
            EXPECT_EQ(grid->item(5, 0)->text(), QString());
            EXPECT_EQ(s.SampleSize[1], 6);

            // Insert Row would push the reading of row 200 out of the sample: refused.
            paste(199, "4");
            grid->setCurrentCell(0, 0);
            sheet.EditCommand("Insert");
            EXPECT_EQ(ui.beeps, 1);
            EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("1"));
        });
    });
}

// A reading typed in a point-decimal desktop's form where the decimal separator is a comma and a
// blank groups thousands ("0.25") is no number there: OK given while the cell is still being
// edited refuses it as Tab then OK does (one message, the cell empty again), and neither path
// stores it as another number.
TEST_F(DataEntryTest, OKRefusesAReadingThatIsNoNumberOnThisDesktop) {
    AnalysisState& s = state();
    const NumberSeparators run = LocaleSeparators();
    s.DecimalSeparator = ',';
    s.ThousandSeparator = ' ';
    for (const bool tabFirst : {true, false}) {
        SCOPED_TRACE(tabFirst ? "Tab, then OK" : "OK in the cell");
        ui.messages.clear();
        inWorksheet([&](MTEError&) {
            const QString limits = box("LimitsBox", 1)->text();
            inDataEntry([&](DataEntryWorksheet& sheet) {
                if (tabFirst) {
                    typeCell(0, QStringLiteral("0.25"));
                } else {
                    grid->setFocus(Qt::OtherFocusReason);
                    grid->setCurrentCell(0, 0);
                    grid->editItem(grid->item(0, 0));
                    QApplication::processEvents();
                    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
                    ASSERT_NE(editor, nullptr);
                    QTest::keyClicks(editor, QStringLiteral("0.25"));
                }
                sheet.findChild<QAction*>(QStringLiteral("mnu_Exit(0)"))->trigger();
                QApplication::processEvents();
                ASSERT_EQ(ui.messages.size(), 1u);
                EXPECT_EQ(ui.messages[0].text, "0.25 is not a valid number.");
                EXPECT_EQ(s.SampleSize[1], 0);
                if (DataEntryWorksheetLoaded()) {
                    EXPECT_FALSE(tabFirst) << "OK after the refusal closes the window";
                    EXPECT_EQ(grid->item(0, 0)->text(), QString());
                }
            });
            EXPECT_EQ(s.SampleSize[1], 0);
            // OK of an empty sample empties the row's limits; Cancel leaves them.
            EXPECT_EQ(box("LimitsBox", 1)->text(), tabFirst ? QString() : limits);
        });
    }
    s.DecimalSeparator = run.decimal;
    s.ThousandSeparator = run.thousands;
}

} // namespace
} // namespace vx
