// The about box: captions, the system information rows filled on this system, a grid that
// typing cannot change, and an instance released by OK and by the close box.
#include "engine/AnalysisState.h"
#include "frame/ui/AboutBox.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace vx {
namespace {

// A cell without an item reads as an empty text, so a missing cell shows up as a failed comparison
// instead of a null dereference.
QString cell(QTableWidget* grid, int row, int column) {
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

// Deletions requested with deleteLater wait in the event queue, and no event loop runs between the
// statements of a test. Sending the deferred deletes by hand, for all objects, carries them out
// before the pointers are checked.
void flushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(AboutBox, CaptionsTabsAndSystemRows) {
    // The guarded pointer turns null when the box is destroyed, which is how the end of the test
    // sees the unloading.
    QPointer<AboutBox> box = AboutBoxInstance();
    EXPECT_EQ(box->windowTitle(), QStringLiteral("About Veltrax"));
    auto* tabs = box->findChild<QTabWidget*>(QStringLiteral("tabOptions"));
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("&General"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("&Veltrax"));
    EXPECT_EQ(tabs->tabText(2), QStringLiteral("&System Information"));
    EXPECT_EQ(tabs->currentIndex(), 0);
    // A label that cannot be found gives a text no caption has, so the comparison fails and the
    // test goes on.
    const auto label = [&](const char* name) {
        auto* l = box->findChild<QLabel*>(QLatin1String(name));
        return l ? l->text() : QStringLiteral("<missing>");
    };
    EXPECT_EQ(label("Label1"), QStringLiteral("Veltrax 1.6"));
    EXPECT_EQ(label("Label3"), QStringLiteral("Veltrax"));
    EXPECT_EQ(label("Lbl_Version"), QStringLiteral("Version:  1.6"));
    EXPECT_EQ(label("Label7"), QStringLiteral("Veltrax"));
    EXPECT_EQ(label("Label8"), QStringLiteral("Version 1.6"));
    EXPECT_EQ(box->findChild<QPushButton*>(QStringLiteral("cmd_Exit"))->text(),
              QStringLiteral("&OK"));

    auto* grid = box->findChild<QTableWidget*>(QStringLiteral("ss_SysInfo"));
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->rowCount(), 8);
    ASSERT_EQ(grid->columnCount(), 2);
    EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), QStringLiteral("Item"));
    EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), QStringLiteral("Value"));
    const char* labels[] = {" Operating System",      " Processor Class",
                            " Total Physical Memory", " Available Physical Memory",
                            " Memory Utilization",    " Swap File Utilization",
                            " Screen Resolution",     " Logged On As"};
    // The values differ from machine to machine, so only their form is checked. The first pattern
    // has no anchors: "Linux 6.8" matches even with more text after it, while the memory rows must
    // be digits and " KB" from end to end.
    const char* values[] = {"Linux \\d+\\.\\d+", ".+",      "^\\d+ KB$",     "^\\d+ KB$",
                            "^\\d+%$",           "^\\d+%$", "^\\d+ X \\d+$", "^.+ on .+$"};
    for (int row = 0; row < 8; ++row) {
        EXPECT_EQ(cell(grid, row, 0), QLatin1String(labels[row])) << row;
        EXPECT_TRUE(
            QRegularExpression(QLatin1String(values[row])).match(cell(grid, row, 1)).hasMatch())
            << row << ": " << cell(grid, row, 1).toStdString();
    }

    // Typing into the grid changes nothing.
    tabs->setCurrentIndex(2);
    box->show();
    // The cell tried is the value of " Total Physical Memory". Digits, F2 and Delete cover typing
    // over a cell, opening its editor and clearing it.
    grid->setCurrentCell(2, 1);
    grid->setFocus();
    const QString before = cell(grid, 2, 1);
    QTest::keyClicks(grid, QStringLiteral("123"));
    QTest::keyClick(grid, Qt::Key_F2);
    QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_EQ(cell(grid, 2, 1), before);
    EXPECT_EQ(cell(grid, 0, 0), QLatin1String(labels[0]));

    // OK unloads the box; the next opening builds a fresh one.
    box->findChild<QPushButton*>(QStringLiteral("cmd_Exit"))->click();
    flushDeletes();
    EXPECT_TRUE(box.isNull());
    QPointer<AboutBox> next = AboutBoxInstance();
    EXPECT_FALSE(next.isNull());
    delete next;
}

// The share of the spare height above the box depends on the scale: a third at 1.0, half at 0.8,
// since 0.8 is below 0.85. With a screen 1080 high and a box of 480, 600 are spare and the box
// stands at 200 or 300 from the top.
TEST(AboutBox, PlacedHigherOnLargerScreens) {
    const double saved = state().ScreenScaleY;
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    for (double scale : {1.0, 0.8}) {
        // The scale is set before the instance is asked for, and each box is deleted at the end of
        // its pass, so the next one is placed by its own scale.
        state().ScreenScaleY = scale;
        QPointer<AboutBox> box = AboutBoxInstance();
        const int spare = screen.height() - box->height();
        EXPECT_EQ(box->x(), screen.x() + (screen.width() - box->width()) / 2);
        EXPECT_EQ(box->y(), screen.y() + (scale < 0.85 ? spare / 2 : spare / 3)) << scale;
        delete box;
    }
    state().ScreenScaleY = saved;
}

TEST(AboutBox, ClosingFromTheFrameUnloadsLikeOk) {
    QPointer<AboutBox> shown;
    // The timer fires once the modal box runs its event loop, as ShowAboutBox does not return
    // until the box is closed.
    QTimer::singleShot(0, [&] {
        shown = qobject_cast<AboutBox*>(QApplication::activeModalWidget());
        ASSERT_FALSE(shown.isNull());
        shown->close();
    });
    ShowAboutBox();
    flushDeletes();
    EXPECT_TRUE(shown.isNull());
}

} // namespace
} // namespace vx
