// The units editor's held figures: the multipliers the units database holds after Update and Add
// come from the multipliers the editor read or the numbers typed, never from the texts its
// multiplier box shows ("1.01E+05" for the standard atmosphere's 101325 Pa, "6.89E+06" for a
// unit added as 6894757.29316836).
#include "HeldFigures.h"
#include "LocalNumber.h"

#include "EventQueue.h"
#include "WindowRecordingUi.h"

#include "engine/AnalysisState.h"
#include "frame/core/Startup.h"
#include "units/core/SeedUnits.h"
#include "units/core/UnitsDatabase.h"
#include "units/ui/UnitsRevision.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <string>

namespace vx::test {
namespace {

// A row of one of the editor's lists clicked.
void Click(UnitsRevision* w, const char* list, const char* text) {
    auto* l = w->findChild<QListWidget*>(QLatin1String(list));
    const QList<QListWidgetItem*> items = l->findItems(QLatin1String(text), Qt::MatchExactly);
    EXPECT_EQ(items.size(), 1) << text;
    if (items.isEmpty()) {
        return;
    }
    l->scrollToItem(items.front());
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(items.front()).center());
    RunQueuedEvents();
}

void Type(UnitsRevision* w, const char* box, const char* text) {
    auto* b = w->findChild<QLineEdit*>(QLatin1String(box));
    b->setFocus(Qt::TabFocusReason);
    b->selectAll();
    QTest::keyClicks(b, test::Local(QLatin1String(text)));
    QTest::keyClick(b, Qt::Key_Tab);
    RunQueuedEvents();
}

void Choose(UnitsRevision* w, const char* item) {
    auto* action = w->findChild<QAction*>(QLatin1String(item));
    EXPECT_TRUE(action && action->isEnabled()) << item;
    if (action) {
        action->trigger();
    }
    RunQueuedEvents();
}

// The seed database's Pressure area: atm clicked and updated with nothing changed; a unit ksi
// added with 6894757.29316836 typed; the area read again, ksi clicked and updated with nothing
// changed; a unit ksi2 added from ksi's row; Return.
const bool kRegistered = AddHeldFigureScenario(
    "UnitsRevision: Pressure, atm updated unchanged, ksi added, shown again and updated", [] {
        AnalysisState& s = state();
        s = AnalysisState{};
        SetRunDefaults(s);
        s.HomeDirectory = QDir::homePath().toStdString();
        s.UnitsDatabasePath = s.HomeDirectory + "/Measurement Units.db";
        std::string error;
        EXPECT_TRUE(WriteSeedUnitsDatabase(s.UnitsDatabasePath, error)) << error;
        WindowRecordingUi ui;
        UnitsRevision* w = LoadUnitsRevision();
        EXPECT_NE(w, nullptr);
        if (!w) {
            return HeldFigures{};
        }
        w->show();
        w->activateWindow();
        (void)QTest::qWaitForWindowActive(w);
        RunQueuedEvents();

        Click(w, "List0", "Pressure");
        Click(w, "List1", "atm");
        Choose(w, "mnu_Update");
        Type(w, "UnitsBox", "ksi");
        Type(w, "MultipliersBox", "6894757.29316836");
        Choose(w, "mnu_Add");
        Click(w, "List0", "Mass");
        Click(w, "List0", "Pressure");
        Click(w, "List1", "ksi");
        Choose(w, "mnu_Update");
        Type(w, "UnitsBox", "ksi2");
        Choose(w, "mnu_Add");
        Choose(w, "mnu_Return");
        RunQueuedEvents();
        EXPECT_TRUE(ui.messages.empty());

        HeldFigures held;
        for (const UnitRecord& u : ReadAreaUnits(s.UnitsDatabasePath, "Pressure")) {
            held["Pressure multiplier of " + u.units] = u.multiplier;
        }
        return held;
    });

} // namespace
} // namespace vx::test
