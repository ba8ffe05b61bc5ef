// Every window of the program, each a row of one table (EveryWindow.h): every value box refuses
// a text that is not a number, and every box, label and button is as large as its text needs,
// with the window inside a 1366 x 768 screen at 96 dpi and at twice that scale.
#include "EveryWindow.h"

#include "TempEnvironment.h"
#include "WindowRecordingUi.h"

#include "files/core/AnalysisFile.h"
#include "frame/core/Startup.h"
#include "frame/ui/SplashForm.h"
#include "units/core/SeedUnits.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

namespace vx::test {
namespace {

constexpr int kScreenWidth = 1366;
constexpr int kScreenHeight = 768;

// Loads and shows the windows of the table over the example analysis.
class EveryWindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        AnalysisState& s = state();
        s = AnalysisState{};
        EnterWindowExample(s);
        std::string error;
        const std::string units =
            (env.root() + QStringLiteral("/Measurement Units.db")).toStdString();
        ASSERT_TRUE(WriteSeedUnitsDatabase(units, error)) << error;
        s.UnitsDatabasePath = units;
        s.HomeDirectory = env.root().toStdString();
        SetScreenMetrics(s, CurrentScreenMetrics());
        main = VeltraxInstance();
        if (!main->isVisible()) {
            main->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
        }
    }

    void TearDown() override {
        for (const WindowRow& row : EveryWindow()) {
            if (std::string(row.name) != "Veltrax") {
                row.unload();
            }
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The window loaded and shown (not modally), with its queued first steps run.
    static QWidget* show(const WindowRow& row) {
        QWidget* w = row.load();
        if (!w) {
            return nullptr;
        }
        w->show();
        if (!QTest::qWaitForWindowExposed(w)) {
            return nullptr;
        }
        QTest::qWait(30);
        return w;
    }

    // The control belongs to the window itself, not to another window, a menu or tool bar, or
    // the inner parts of Qt's own widgets, and lies inside the window (an unseen focus holder
    // placed outside it is no control of the user's).
    static bool ownControl(QWidget* w, QWidget* c) {
        if (c->window() != w || !c->isVisibleTo(w) || c->objectName().startsWith("qt_") ||
            !c->geometry().intersects(c->parentWidget()->rect())) {
            return false;
        }
        for (QWidget* p = c->parentWidget(); p && p != w; p = p->parentWidget()) {
            if (qobject_cast<QToolBar*>(p) || qobject_cast<QMenuBar*>(p) ||
                qobject_cast<QTabBar*>(p) || qobject_cast<QComboBox*>(p) ||
                qobject_cast<QAbstractSpinBox*>(p) || qobject_cast<QAbstractItemView*>(p) ||
                (p->objectName().startsWith("qt_") &&
                 p->objectName() != QLatin1String("qt_scrollarea_viewport"))) {
                return false;
            }
        }
        return true;
    }

    TempEnvironment env;
    WindowRecordingUi ui;
    Veltrax* main = nullptr;
};

// ---------------------------------------------------------------- typed numbers

// The analysis as an analysis file would keep it.
QByteArray SavedAnalysis(const QString& path) {
    AnalysisState copy = state();
    SaveAnalysisFile(copy, path.toStdString());
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class EveryValueBox : public EveryWindowFixture {};

// Every editable box of every window that is not a name, description or units box takes a
// number: "abc" and "1.2.3" typed into it and left with Tab are refused with "<text> is not a
// valid number.", the box shows its text again and the analysis is as before.
TEST_F(EveryValueBox, RefusesATextThatIsNotANumber) {
    const QString saved = env.root() + QStringLiteral("/state.vxa");
    for (const WindowRow& row : EveryWindow()) {
        QWidget* w = show(row);
        if (!w) {
            ADD_FAILURE() << row.name << ": the window does not open";
            continue;
        }
        std::ostringstream faults;
        int boxes = 0;
        for (QLineEdit* box : w->findChildren<QLineEdit*>()) {
            const std::string name = box->objectName().toStdString();
            if (!ownControl(w, box) || !box->isEnabled() || box->isReadOnly() ||
                box->focusPolicy() == Qt::NoFocus || box->width() <= 1 || box->height() <= 1 ||
                row.takesText(name)) {
                continue;
            }
            ++boxes;
            for (const char* typed : {"abc", "1.2.3"}) {
                w->activateWindow();
                (void)QTest::qWaitForWindowActive(w);
                box->setFocus(Qt::TabFocusReason);
                QCoreApplication::processEvents();
                const QString before = box->text();
                const QByteArray analysis = SavedAnalysis(saved);
                ui.messages.clear();
                box->selectAll();
                QTest::keyClicks(box, QLatin1String(typed));
                QTest::keyClick(box, Qt::Key_Tab);
                QCoreApplication::processEvents();
                const std::string expected = std::string(typed) + " is not a valid number.";
                bool refused = false;
                for (const MessageRecord& m : ui.messages) {
                    refused = refused || m.text == expected;
                }
                if (!refused) {
                    faults << "\n  " << name << ": \"" << typed << "\" not refused";
                    for (const MessageRecord& m : ui.messages) {
                        faults << " [message \"" << m.text << "\"]";
                    }
                }
                if (box->text() != before) {
                    faults << "\n  " << name << ": shows \"" << box->text().toStdString()
                           << "\" after \"" << typed << "\", not \"" << before.toStdString()
                           << "\"";
                    box->setText(before);
                }
                if (SavedAnalysis(saved) != analysis) {
                    faults << "\n  " << name << ": \"" << typed << "\" changed the analysis";
                }
            }
        }
        auto* grid = w->findChild<QTableWidget*>(QStringLiteral("ss"));
        for (const auto& [r, c] : row.numberCells) {
            const std::string cell = "ss(" + std::to_string(r) + ", " + std::to_string(c) + ")";
            if (!grid || r >= grid->rowCount() || c >= grid->columnCount()) {
                faults << "\n  " << cell << ": no such cell";
                continue;
            }
            ++boxes;
            for (const char* typed : {"abc", "1.2.3"}) {
                w->activateWindow();
                (void)QTest::qWaitForWindowActive(w);
                const QString before = grid->item(r, c) ? grid->item(r, c)->text() : QString();
                const QByteArray analysis = SavedAnalysis(saved);
                ui.messages.clear();
                grid->setFocus(Qt::OtherFocusReason);
                grid->setCurrentCell(r, c);
                if (!grid->item(r, c)) {
                    grid->setItem(r, c, new QTableWidgetItem);
                }
                grid->editItem(grid->item(r, c));
                QCoreApplication::processEvents();
                auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
                if (!editor) {
                    faults << "\n  " << cell << ": cannot be typed into";
                    break;
                }
                editor->selectAll();
                QTest::keyClicks(editor, QLatin1String(typed));
                QTest::keyClick(editor, Qt::Key_Tab);
                QCoreApplication::processEvents();
                const std::string expected = std::string(typed) + " is not a valid number.";
                bool refused = false;
                for (const MessageRecord& m : ui.messages) {
                    refused = refused || m.text == expected;
                }
                if (!refused) {
                    faults << "\n  " << cell << ": \"" << typed << "\" not refused";
                }
                const QString after = grid->item(r, c) ? grid->item(r, c)->text() : QString();
                if (after != before) {
                    faults << "\n  " << cell << ": shows \"" << after.toStdString() << "\" after \""
                           << typed << "\", not \"" << before.toStdString() << "\"";
                }
                if (SavedAnalysis(saved) != analysis) {
                    faults << "\n  " << cell << ": \"" << typed << "\" changed the analysis";
                }
            }
        }
        EXPECT_TRUE(faults.str().empty())
            << row.name << " (" << boxes << " value boxes):" << faults.str();
        std::cout << "[ walked   ] " << row.name << ": " << boxes << " value boxes\n";
        if (std::string(row.name) != "Veltrax") {
            row.unload();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        ui.messages.clear();
    }
}

// ---------------------------------------------------------------- sizes at two scales

// What is smaller than its text needs in the window, one line each.
std::string SizeFaults(QWidget* w, bool (*own)(QWidget*, QWidget*)) {
    std::ostringstream faults;
    const auto report = [&faults](QWidget* c, const char* what, int has, int needs) {
        if (has < needs) {
            faults << "\n  " << c->metaObject()->className() << " " << c->objectName().toStdString()
                   << ": " << what << " " << has << " < " << needs;
        }
    };
    for (QWidget* c : w->findChildren<QWidget*>()) {
        if (!own(w, c)) {
            continue;
        }
        if (auto* box = qobject_cast<QLineEdit*>(c)) {
            if (box->width() <= 1 || box->height() <= 1) {
                continue; // an unseen focus holder
            }
            report(c, "height", box->height(), box->sizeHint().height());
            if (box->isReadOnly() || !box->isEnabled()) { // a display: its text cannot scroll
                const QFontMetrics fm = box->fontMetrics();
                const int frame = box->sizeHint().height() - fm.height();
                report(c, "width", box->width(), fm.horizontalAdvance(box->text()) + frame);
            }
        } else if (auto* label = qobject_cast<QLabel*>(c)) {
            if (label->text().trimmed().isEmpty() || label->width() <= 1) {
                continue;
            }
            if (label->wordWrap()) {
                report(c, "height", label->height(), label->heightForWidth(label->width()));
            } else {
                report(c, "width", label->width(), label->sizeHint().width());
                report(c, "height", label->height(), label->sizeHint().height());
            }
        } else if (auto* button = qobject_cast<QAbstractButton*>(c)) {
            if (button->text().isEmpty()) {
                continue;
            }
            report(c, "width", button->width(), button->sizeHint().width());
            report(c, "height", button->height(), button->sizeHint().height());
        } else if (auto* list = qobject_cast<QComboBox*>(c)) {
            report(c, "height", list->height(), list->sizeHint().height());
        } else if (auto* area = qobject_cast<QScrollArea*>(c)) {
            if (area->horizontalScrollBar()->isVisible()) {
                faults << "\n  " << area->objectName().toStdString() << ": scrolls horizontally";
            }
        }
    }
    const QRect frame = w->frameGeometry();
    if (frame.width() > kScreenWidth || frame.height() > kScreenHeight) {
        faults << "\n  the window is " << frame.width() << " x " << frame.height()
               << " with its frame";
    }
    return faults.str();
}

class EveryWindowOnThisScreen : public EveryWindowFixture {};

// Run by EveryWindow.FitsItsTextsAndTheScreenAt96DpiAndTwiceThat on a screen of its own.
TEST_F(EveryWindowOnThisScreen, FitsItsTexts) {
    if (!qEnvironmentVariableIsSet("VELTRAX_SCREEN_CHECK")) {
        GTEST_SKIP() << "run on a configured screen by EveryWindow.FitsItsTexts...";
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_EQ(screen->geometry().size(), QSize(kScreenWidth, kScreenHeight));
    for (const WindowRow& row : EveryWindow()) {
        QWidget* w = show(row);
        if (!w) {
            ADD_FAILURE() << row.name << ": the window does not open";
            continue;
        }
        const std::string faults = SizeFaults(w, &EveryWindowFixture::ownControl);
        EXPECT_TRUE(faults.empty())
            << row.name << " at " << screen->devicePixelRatio() << " x:" << faults;
        if (std::string(row.name) != "Veltrax") {
            row.unload();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

// Each window at 96 dpi and at 192 dpi (twice the scale) on a 1366 x 768 screen with window
// frames: each configuration runs the check above in a program of its own, since a screen's
// configuration is read when the program starts.
TEST(EveryWindow, FitsItsTextsAndTheScreenAt96DpiAndTwiceThat) {
    if (qEnvironmentVariableIsSet("VELTRAX_SCREEN_CHECK")) {
        GTEST_SKIP();
    }
    QTemporaryDir dir;
    for (const int scale : {1, 2}) {
        SCOPED_TRACE(scale);
        const QString config = dir.filePath(QStringLiteral("screen%1.json").arg(scale));
        QFile file(config);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral(R"({"synchronousWindowSystemEvents": false,)"
                                  R"( "windowFrameMargins": true, "screens": [{"name": "Laptop",)"
                                  R"( "x": 0, "y": 0, "width": %1, "height": %2,)"
                                  R"( "logicalDpi": %3, "logicalBaseDpi": 96, "dpr": 1}]})")
                       .arg(kScreenWidth * scale)
                       .arg(kScreenHeight * scale)
                       .arg(96 * scale)
                       .toUtf8());
        file.close();
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"),
                           QStringLiteral("offscreen:configfile=") + config);
        environment.insert(QStringLiteral("VELTRAX_SCREEN_CHECK"), QString::number(scale));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=EveryWindowOnThisScreen.*")});
        ASSERT_TRUE(child.waitForFinished(600000));
        const QString output = QString::fromUtf8(child.readAll());
        EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    }
}

} // namespace
} // namespace vx::test
