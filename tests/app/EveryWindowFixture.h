// The fixture of the tests that walk every window of the table (EveryWindow.h): the example
// analysis over a seed units database in a temporary home, the main window shown, and each
// other window loaded and shown not modally; the analysis as its file keeps it, the messages
// as a failure names them.
#pragma once

#include "EveryWindow.h"

#include "FreshMainWindow.h"
#include "TempEnvironment.h"
#include "WindowRecordingUi.h"

#include "files/core/AnalysisFile.h"
#include "frame/core/Startup.h"
#include "frame/ui/SplashForm.h"
#include "units/core/SeedUnits.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QByteArray>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QMenuBar>
#include <QString>
#include <QTabBar>
#include <QTest>
#include <QToolBar>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vx::test {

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
        // A main window of the test's own: an earlier test's shows its texts (in its locale)
        // and keeps its marks of the entries made there.
        main = FreshMainWindow();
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

// The analysis as an analysis file would keep it.
inline QByteArray SavedAnalysis(const QString& path) {
    AnalysisState copy = state();
    SaveAnalysisFile(copy, path.toStdString());
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline std::string Messages(const std::vector<MessageRecord>& messages) {
    std::string all;
    for (const MessageRecord& m : messages) {
        all += " [message \"" + m.text + "\"]";
    }
    return all;
}

} // namespace vx::test
