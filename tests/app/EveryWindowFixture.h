// The fixture of the tests that walk every window of the table (EveryWindow.h): the example
// analysis over a seed units database in a temporary home, the main window shown, and each
// other window loaded and shown not modally; the analysis as its file keeps it, the messages
// as a failure names them.
#pragma once

#include "EveryWindow.h"

#include "EventQueue.h"
#include "FreshMainWindow.h"
#include "ModalMessageUi.h"
#include "TempEnvironment.h"
#include "WindowRecordingUi.h"

#include "files/core/AnalysisFile.h"
#include "frame/core/Startup.h"
#include "frame/plain/NumberFormat.h"
#include "frame/plain/NumberText.h"
#include "frame/ui/SplashForm.h"
#include "frame/ui/ToolbarImages.h"
#include "units/core/SeedUnits.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QByteArray>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QList>
#include <QMenuBar>
#include <QRadioButton>
#include <QString>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace vx::test {

// The control belongs to the window itself, not to another window, a menu or tool bar, or the
// inner parts of Qt's own widgets, and lies inside the window (an unseen focus holder placed
// outside it is no control of the user's).
inline bool OwnControl(QWidget* w, QWidget* c) {
    if (c->window() != w || !c->isVisibleTo(w) || c->objectName().startsWith("qt_") ||
        !c->geometry().intersects(c->parentWidget()->rect())) {
        return false;
    }
    for (QWidget* p = c->parentWidget(); p && p != w; p = p->parentWidget()) {
        if (qobject_cast<QToolBar*>(p) || qobject_cast<QMenuBar*>(p) || qobject_cast<QTabBar*>(p) ||
            qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractSpinBox*>(p) ||
            qobject_cast<QAbstractItemView*>(p) ||
            (p->objectName().startsWith("qt_") &&
             p->objectName() != QLatin1String("qt_scrollarea_viewport"))) {
            return false;
        }
    }
    return true;
}

// The window's views: each option button not chosen and each checkable menu item not ticked, by
// name, chosen in turn by the sweeps (what the window shows after each is swept too).
inline std::vector<std::string> Views(QWidget* w) {
    std::vector<std::string> views;
    for (QRadioButton* b : w->findChildren<QRadioButton*>()) {
        if (OwnControl(w, b) && b->isEnabled() && !b->isChecked()) {
            views.push_back(b->objectName().toStdString());
        }
    }
    for (QMenuBar* bar : w->findChildren<QMenuBar*>()) {
        for (QAction* top : bar->actions()) {
            if (bar->window() != w || !top->menu() || !top->isEnabled()) {
                continue;
            }
            for (QAction* a : top->menu()->actions()) {
                if (a->isCheckable() && a->isEnabled() && a->isVisible() && !a->isChecked()) {
                    views.push_back(a->objectName().toStdString());
                }
            }
        }
    }
    return views;
}

inline void ChooseView(QWidget* w, const std::string& name) {
    BackTo(w);
    if (auto* b = w->findChild<QRadioButton*>(QString::fromStdString(name))) {
        b->click();
    } else if (auto* a = w->findChild<QAction*>(QString::fromStdString(name))) {
        a->trigger();
    }
    RunQueuedEvents();
}

// The window's value boxes: every editable box that is not a name, description or units box.
inline std::vector<QLineEdit*> ValueBoxes(QWidget* w, const WindowRow& row) {
    std::vector<QLineEdit*> boxes;
    for (QLineEdit* box : w->findChildren<QLineEdit*>()) {
        if (OwnControl(w, box) && box->isEnabled() && !box->isReadOnly() &&
            box->focusPolicy() != Qt::NoFocus && box->width() > 1 && box->height() > 1 &&
            !row.takesText(box->objectName().toStdString())) {
            boxes.push_back(box);
        }
    }
    return boxes;
}

// Opens the editor of the grid's cell (row, column) as the user does, the cell's text selected;
// the editor, or nullptr when the cell cannot be typed into.
inline QLineEdit* OpenCellEditor(QTableWidget* grid, int row, int column) {
    grid->setFocus(Qt::TabFocusReason);
    grid->setCurrentCell(row, column);
    if (!grid->item(row, column)) {
        grid->setItem(row, column, new QTableWidgetItem);
    }
    grid->editItem(grid->item(row, column));
    RunQueuedEvents();
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (editor) {
        editor->selectAll();
    }
    return editor;
}

// Another number the box takes than the one it shows: 98 % of it, or 1 for an empty box or 0.
inline QString OtherNumberFor(const QLineEdit* box) {
    double value = 0;
    const std::string shown = box->text().toStdString();
    if (TrimBlanks(shown).empty() || !ReadTypedNumber(shown, value) || value == 0) {
        return QStringLiteral("1");
    }
    return QString::fromStdString(GeneralNumberText(value * 0.98));
}

// A window of the table opened in a state of its own: the analysis it opens over, and what the
// user chose in it before the edit.
struct WindowSetting {
    const char* name;
    std::function<void(AnalysisState&)> analysis = {};
    std::function<void(QWidget*)> chosen = {};
};

// Every window opens as the table has it; some also in a state that opens value boxes of their
// own: the main window and the tolerance offset worksheet with the MTE given by an uncertainty
// (expanded and standard uncertainty, degrees of freedom, confidence level; the worksheet's
// coverage factor), the % in-tolerance worksheet with another observing parameter (its ± limit
// and % in-tolerance), the guardband worksheet with symmetric multipliers and another Key On
// choice (an option a Cancel puts back).
inline std::vector<WindowSetting> SettingsOf(const WindowRow& row) {
    std::vector<WindowSetting> settings{{""}};
    if (std::string(row.name) == "Veltrax") {
        settings.push_back({" (MTE uncertainty)", [](AnalysisState& s) {
                                s.MTESpecMode = 1; // U 0.3 V, u 0.153064 V at 95 %, v infinite
                                s.MTECoverageFactor = 1.959963984540054;
                                s.MTEStandardUncertaintyFormat = "#,##0.0000";
                            }});
    } else if (std::string(row.name) == "OffsetCalc") {
        settings.push_back({" (MTE uncertainty)", {}, [](QWidget* w) {
                                static_cast<OffsetCalc*>(w)->opt_MTETolerance[1]->click();
                            }});
    } else if (std::string(row.name) == "GuardbandAnalysis") {
        // Symmetric multipliers (View Plot plots them), the guardbands keyed on equal risks.
        settings.push_back(
            {" (symmetric multipliers, keyed on equal risks)",
             [](AnalysisState& s) {
                 s.SymmetricGuardbandLimits = true;
                 s.LowerGuardbandMultiplier = s.UpperGuardbandMultiplier;
             },
             [](QWidget* w) { static_cast<GuardbandAnalysis*>(w)->opt_EqualizeRisks->click(); }});
    } else if (std::string(row.name) == "ObservedPctWorksheet") {
        settings.push_back({" (observing parameter Other)", [](AnalysisState& s) {
                                s.ObservingUnitOption = 1;
                                s.ObsToleranceOffset = s.MTETotalErrorLimit;
                                s.ObsAOPInTol = s.MTEPctInTol / 100;
                            }});
    }
    return settings;
}

// The lines of the analysis file that differ, each as "before -> after".
inline std::string Differences(const QByteArray& before, const QByteArray& after) {
    const QList<QByteArray> a = before.split('\n');
    const QList<QByteArray> b = after.split('\n');
    std::string lines;
    for (qsizetype l = 0; l < std::max(a.size(), b.size()); ++l) {
        const QByteArray was = a.value(l).trimmed();
        const QByteArray is = b.value(l).trimmed();
        if (was != is) {
            lines += " [line " + std::to_string(l + 1) + ": " + was.toStdString() + " -> " +
                     is.toStdString() + "]";
        }
    }
    return lines;
}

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
        if (row.opensOver) {
            row.opensOver(state());
        }
        QWidget* w = row.load();
        if (!w) {
            return nullptr;
        }
        w->show();
        if (!QTest::qWaitForWindowExposed(w)) {
            return nullptr;
        }
        RunQueuedEvents();
        return w;
    }

    // The window shown over the analysis as it stands with a setting applied (its change of the
    // analysis, shown by the main window, and its choice made in the window), the window active.
    QWidget* showWith(const WindowRow& row, const WindowSetting& setting) {
        if (setting.analysis) {
            setting.analysis(state());
        }
        main->RefreshMainScreen(); // it shows the analysis as the analysis file keeps it
        QWidget* w = show(row);
        if (w && setting.chosen) {
            BackTo(w);
            setting.chosen(w);
        }
        if (w) {
            BackTo(w);
        }
        return w;
    }

    static bool ownControl(QWidget* w, QWidget* c) { return OwnControl(w, c); }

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

// Triggers the window's enabled menu item of that object name; false when it has none.
inline bool TriggerMenuItem(QWidget* w, const char* name) {
    auto* a = w->findChild<QAction*>(QLatin1String(name));
    if (!a || !a->isEnabled()) {
        return false;
    }
    a->trigger();
    return true;
}

// Triggers the window's enabled tool button of that key; false when it has none.
inline bool TriggerToolButton(QWidget* w, const char* key) {
    for (auto* bar : w->findChildren<QToolBar*>()) {
        for (QAction* a : bar->actions()) {
            if (ToolbarKey(a) == key && a->isEnabled()) {
                a->trigger();
                return true;
            }
        }
    }
    return false;
}

} // namespace vx::test
