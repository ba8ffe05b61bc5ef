// The correlation coefficient worksheet opened from the uncertainty worksheet: picking a
// partner, typing the coefficient, the refusal of an out-of-range value and OK's recompute.
#include "UncertaintyWorksheetTest.h"

#include "EventQueue.h"

#include "uncertainty/ui/CorrelationList.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>

namespace vx {
namespace {

using test::indexed;
using test::Local;

class CorrelationTest : public test::UncertaintyWorksheetTest {
protected:
    void SetUp() override {
        UncertaintyWorksheetTest::SetUp();
        ui.qt().registerWindow(
            "CorrelationList", [] { ShowCorrelationList(); }, [] { UnloadCorrelationList(); });
    }

    // Runs the correlation command and steps in the worksheet it opens; a worksheet the steps
    // left open is cancelled.
    void inCorrelations(const std::function<void(CorrelationList&)>& steps) {
        bool ran = false;
        auto* poll = new QTimer;
        poll->setInterval(5);
        QObject::connect(poll, &QTimer::timeout, [&, poll] {
            if (!CorrelationListLoaded() || !CorrelationListInstance()->isVisible()) {
                return;
            }
            poll->stop();
            poll->deleteLater();
            c = CorrelationListInstance();
            c->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(c));
            EXPECT_TRUE(QTest::qWaitFor(
                [this] { return QGuiApplication::focusWindow() == c->windowHandle(); }));
            grid = c->findChild<QTableWidget*>(QStringLiteral("ss"));
            steps(*c);
            ran = true;
            if (CorrelationListLoaded()) {
                CorrelationListInstance()->mnu_Click(1);
            }
        });
        poll->start();
        QAction* command = get<QAction>(QStringLiteral("mnu_Correlations"));
        ASSERT_TRUE(command->isEnabled());
        command->trigger();
        EXPECT_TRUE(ran);
        EXPECT_FALSE(CorrelationListLoaded());
    }

    // Types a coefficient (the cell's editor opened as by a double click) and moves on with Tab.
    void typeCoefficient(int row, const char* text) {
        grid->setFocus(Qt::OtherFocusReason);
        grid->setCurrentCell(row, 2);
        grid->editItem(grid->item(row, 2));
        QApplication::processEvents();
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, Local(QLatin1String(text))); // in the program's separators
        QTest::keyClick(editor, Qt::Key_Tab);
        QApplication::processEvents();
    }

    void includeRow(int row) {
        type(box("UncertaintyBox", row), "1.0000");
        QCheckBox* include = get<QCheckBox>(indexed("IncludeBox", row));
        QTest::mouseClick(include, Qt::LeftButton, {}, include->rect().center());
        QApplication::processEvents();
    }

    CorrelationList* c = nullptr;
    QTableWidget* grid = nullptr;
};

TEST_F(CorrelationTest, APickedPartnerAndCoefficientEnterTheTotals) {
    AnalysisState& s = state();
    inWorksheet([&](MTEError&) {
        includeRow(3);
        includeRow(4);
        EXPECT_EQ(box("txt_ProcessUncertainty")->text(),
                  Local(QStringLiteral("1.4142 V"))); // sqrt 2
        s.DataChanged = false;
        inCorrelations([&](CorrelationList& sheet) {
            EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Correlation Coefficients List"));
            ASSERT_EQ(grid->rowCount(), 9);
            EXPECT_EQ(grid->item(5, 0)->text(), QStringLiteral("Data Acquisition"));
            EXPECT_FALSE(grid->item(8, 1)->flags().testFlag(Qt::ItemIsEditable));

            grid->setFocus(Qt::OtherFocusReason);
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                              grid->visualItemRect(grid->item(5, 1)).center());
            QApplication::processEvents();
            auto* list = grid->findChild<QComboBox*>();
            ASSERT_NE(list, nullptr);
            EXPECT_FALSE(list->isEditable());
            ASSERT_EQ(list->count(), 4); // "Clear" and variables 8 to 10
            EXPECT_EQ(list->itemText(0), QStringLiteral("Clear"));
            list->setCurrentIndex(1);
            QTest::keyClick(list, Qt::Key_Return);
            QApplication::processEvents(); // the list commits after the key
            EXPECT_EQ(grid->item(5, 1)->text(), QStringLiteral("Stress Response"));

            typeCoefficient(5, "0.5");
            EXPECT_TRUE(ui.messages.empty());
            typeCoefficient(5, "1.5");
            ASSERT_EQ(ui.messages.size(), 1u);
            EXPECT_EQ(ui.messages[0].text, "The correlation coefficient must be between -1 and 1.");
            EXPECT_EQ(ui.messages[0].title, "Unlawful Entry");
            EXPECT_EQ(ui.messages[0].style, msg::Exclamation);
            EXPECT_EQ(grid->item(5, 2)->text(), Local(QStringLiteral("0.5")));
            EXPECT_EQ(grid->currentRow(), 5); // the next move came back to the cell
            EXPECT_EQ(grid->currentColumn(), 2);

            sheet.mnu_Click(0);
        });
        EXPECT_EQ(s.CorrelationMatrix[7][8], 0.5);
        EXPECT_TRUE(s.DataChanged);
        EXPECT_EQ(s.FormControlCommand, "Correlations");
        EXPECT_EQ(box("txt_ProcessUncertainty")->text(),
                  Local(QStringLiteral("1.7321 V"))); // sqrt 3
    });
}

// Cancel stores nothing: by the close box after a coefficient was typed, and by its menu item
// (known by its mark, whatever its caption says) while a mistyped coefficient is being typed,
// which it neither reads nor refuses.
TEST_F(CorrelationTest, CancelStoresNothing) {
    AnalysisState& s = state();
    s.CorrelationMatrix[7][8] = 0.25;
    inWorksheet([&](MTEError&) {
        s.DataChanged = false;
        inCorrelations([&](CorrelationList& sheet) {
            EXPECT_EQ(grid->item(5, 2)->text(), Local(QStringLiteral("0.250")));
            typeCoefficient(5, "0.75");
            sheet.close(); // the close box runs Cancel
        });
        EXPECT_EQ(s.CorrelationMatrix[7][8], 0.25);
        EXPECT_TRUE(s.OperationFailed);
        EXPECT_FALSE(s.DataChanged);

        inCorrelations([&](CorrelationList& sheet) {
            QAction* cancel = sheet.findChild<QAction*>(QStringLiteral("mnu(1)"));
            cancel->setText(QStringLiteral("&Abbrechen"));
            grid->setFocus(Qt::OtherFocusReason);
            grid->setCurrentCell(5, 2);
            grid->editItem(grid->item(5, 2));
            QApplication::processEvents();
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("abc"));
            cancel->trigger();
            EXPECT_FALSE(CorrelationListLoaded());
        });
        test::RunQueuedEvents();
        EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().text;
        EXPECT_EQ(s.CorrelationMatrix[7][8], 0.25);
        EXPECT_FALSE(s.DataChanged);
    });
}

// A coefficient nobody typed is stored as the matrix holds it, not as its cell shows it rounded:
// 0.12345, shown as "0.123", stays 0.12345 after an OK without typing; typed again as the text
// its cell shows, it is the number typed.
TEST_F(CorrelationTest, ACoefficientNobodyTypedKeepsItsValue) {
    AnalysisState& s = state();
    s.CorrelationMatrix[7][8] = 0.12345;
    inWorksheet([&](MTEError&) {
        s.DataChanged = false;
        inCorrelations([&](CorrelationList& sheet) {
            EXPECT_EQ(grid->item(5, 2)->text(), Local(QStringLiteral("0.123")));
            sheet.mnu_Click(0);
        });
        EXPECT_EQ(s.CorrelationMatrix[7][8], 0.12345);
        EXPECT_FALSE(s.DataChanged);

        inCorrelations([&](CorrelationList& sheet) {
            typeCoefficient(5, "0.123");
            sheet.mnu_Click(0);
        });
        EXPECT_EQ(s.CorrelationMatrix[7][8], 0.123);
        EXPECT_TRUE(s.DataChanged);
        EXPECT_TRUE(ui.messages.empty());
    });
}

} // namespace
} // namespace vx
