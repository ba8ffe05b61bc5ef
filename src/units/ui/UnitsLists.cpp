/*
 * Fills combo boxes with the areas and units of the units database and sets their selections. Row
 * i of a units list belongs to entry i of UnitMultipliers in the shared analysis state, so both
 * are refilled together, before the final selection runs handlers that may read them. Filling
 * happens under QuietRefill; a selection that handlers must see is made after it has ended. A
 * failed read is told through OperationFailed and a message for areas, silently for a single units
 * list, and by a message and the held units for the three worksheet lists.
 */
#include "units/ui/UnitsLists.h"

#include "engine/AnalysisState.h"
#include "engine/UiService.h"
#include "frame/plain/NumberText.h"
#include "units/core/UnitsDatabase.h"

#include <QComboBox>
#include <QFileInfo>
#include <QSignalBlocker>

#include <algorithm>

namespace vx {

namespace {

// Redrawing and change handlers are held off while a list is cleared and refilled.
class QuietRefill {
public:
    // Restores on every way out of the scope, early returns included: the destructor turns
    // redrawing on, then the blocker member lets signals through again. The list is not owned and
    // must outlive the guard.
    explicit QuietRefill(QComboBox* list) : list_(list), blocker_(list) {
        list_->setUpdatesEnabled(false);
    }
    ~QuietRefill() { list_->setUpdatesEnabled(true); }
    QuietRefill(const QuietRefill&) = delete;
    QuietRefill& operator=(const QuietRefill&) = delete;

private:
    QComboBox* list_;
    QSignalBlocker blocker_;
};

const char* const kMissingDatabase =
    "The measurement units database was not located.  To locate this database, "
    "attempt to open the Update Measurement Units screen and follow the "
    "on-screen instructions.";

} // namespace

void LoadMeasurementAreas(QComboBox* list) {
    AnalysisState& s = state();
    s.OperationFailed = false;
    UnitsDatabaseState found = UnitsDatabaseState::Missing;
    // A file at the stored path is only verified, whatever the outcome; the search runs just when
    // the path names no file.
    if (QFileInfo(QString::fromStdString(s.UnitsDatabasePath)).isFile()) {
        found = VerifyUnitsDatabase(s.UnitsDatabasePath);
    } else if (LocateUnitsDatabase(s)) {
        found = UnitsDatabaseState::Usable;
    }
    if (found != UnitsDatabaseState::Usable) {
        // A database in use, or left mid-write, is there: its own message says so and what
        // to do, and nothing is to be located.
        if (found != UnitsDatabaseState::InUse && found != UnitsDatabaseState::Unfinished) {
            MsgBox(kMissingDatabase, msg::Critical, "Missing Database");
        }
        s.OperationFailed = true;
        ui().setBusy(false);
        return;
    }
    QuietRefill quiet(list);
    list->clear();
    std::vector<std::string> names;
    try {
        names = ReadAreaNames(s.UnitsDatabasePath);
    } catch (const UnitsDatabaseError& e) {
        MsgBox(e.what(), msg::Critical, "Units Database Error");
        s.OperationFailed = true;
        ui().setBusy(false);
        return;
    }
    if (names.empty()) {
        s.OperationFailed = true;
        MsgBox("No measurement areas found in (" + s.UnitsDatabasePath + ").", msg::Information,
               "Loading Error");
        list->setCurrentIndex(-1);
        return;
    }
    for (const std::string& name : names) {
        list->addItem(QString::fromStdString(name));
    }
    // Qt can make the first item added to an empty combo box current, so the selection is cleared
    // again, still without running handlers.
    list->setCurrentIndex(-1);
}

void LoadUnitsCombo(QComboBox* list, const std::string& area, std::string& wanted) {
    if (area.empty()) {
        list->setCurrentIndex(-1);
        return;
    }
    AnalysisState& s = state();
    int selected = 0;
    {
        QuietRefill quiet(list);
        list->clear();
        std::vector<UnitRecord> units;
        try {
            units = ReadAreaUnits(s.UnitsDatabasePath, area);
        } catch (const UnitsDatabaseError&) {
            units.clear(); // shows nothing: the list stays empty
        }
        list->setCurrentIndex(-1);
        // Returns before the resize, so UnitMultipliers and the caller's text stay untouched.
        if (units.empty()) {
            return;
        }
        s.UnitMultipliers.resize(static_cast<int>(units.size()));
        wanted = TrimBlanks(wanted);
        for (int i = 0; i < static_cast<int>(units.size()); ++i) {
            const std::string text = TrimBlanks(units[static_cast<std::size_t>(i)].units);
            const double m = units[static_cast<std::size_t>(i)].multiplier;
            list->addItem(QString::fromStdString(text));
            s.UnitMultipliers.set(i, m);
            // There is no break, so the last match wins. With nothing wanted, rows mV 0.001, V 1
            // and ppm 1 select V, row 1: ppm is passed over although its multiplier is 1.
            if (wanted.empty() ? (text != "ppm" && m == 1) : text == wanted) {
                selected = i;
            }
        }
        // Adding items may have made row 0 current while signals were blocked. From -1, the
        // selection below is a change even for row 0; without this Qt would send no signal and the
        // handlers would not run.
        list->setCurrentIndex(-1);
    }
    list->setCurrentIndex(selected);
}

void SelectHeldArea(QComboBox* list, const std::string& area) {
    const QString name = QString::fromStdString(area);
    const int row = area.empty() ? -1 : list->findText(name, Qt::MatchFixedString);
    // Set before the row, so that a handler run by the selection already finds the name of a
    // missing area here.
    list->setPlaceholderText(row < 0 ? name : QString());
    list->setCurrentIndex(row);
}

void LoadHeldUnitLists(QComboBox* mode, QComboBox* su, QComboBox* mte, const std::string& area,
                       const HeldUnits& held) {
    AnalysisState& s = state();
    std::vector<ListedUnit> listed;
    bool unreadable = false;
    if (!area.empty()) {
        try {
            for (const UnitRecord& r : ReadAreaUnits(s.UnitsDatabasePath, area)) {
                listed.push_back({TrimBlanks(r.units), r.multiplier});
            }
        } catch (const UnitsDatabaseError& e) {
            // The held units alone, at their own sizes; the one message says why.
            listed.clear();
            unreadable = true;
            MsgBox(e.what(), msg::Critical, "Units Database Error");
        }
    }
    // One merged list fills all three boxes, so a row means the same unit in each and a single
    // UnitMultipliers serves them all.
    const HeldUnitLists lists = ListHeldUnits(std::move(listed), held);
    QComboBox* const boxes[] = {mode, su, mte};
    for (QComboBox* list : boxes) {
        QuietRefill quiet(list);
        list->clear();
        for (const ListedUnit& u : lists.units) {
            list->addItem(QString::fromStdString(u.name));
        }
        list->setCurrentIndex(-1);
    }
    if (!lists.units.empty()) {
        s.UnitMultipliers.resize(static_cast<int>(lists.units.size()));
        for (int i = 0; i < static_cast<int>(lists.units.size()); ++i) {
            s.UnitMultipliers.set(i, lists.units[static_cast<std::size_t>(i)].multiplier);
        }
    }
    // Selected only once all boxes and multipliers are filled. The handlers of the first selection
    // still find the other two boxes without one.
    mode->setCurrentIndex(lists.mode);
    su->setCurrentIndex(lists.su);
    mte->setCurrentIndex(lists.mte);
    if (!lists.kept.empty() && !unreadable) {
        std::string names;
        for (const std::string& name : lists.kept) {
            names += (names.empty() ? "" : ", ") + name;
        }
        MsgBox("The units database does not hold these units of the analysis (" + area +
                   ") at the sizes the analysis was made with: " + names + "." + kCrLf +
                   "The analysis keeps its own sizes for them, so its figures do not change.",
               msg::Information, "Measurement Units");
    }
}

void RestoreComboSelection(QComboBox* list, std::string& text) {
    if (text == "None") {
        text.clear();
    }
    if (text.empty()) {
        list->setCurrentIndex(-1);
        return;
    }
    const int row =
        list->findText(QString::fromStdString(text), Qt::MatchExactly | Qt::MatchCaseSensitive);
    // A text not found gives row -1, which becomes 0, the first entry; an empty list has no row 0
    // and keeps -1.
    list->setCurrentIndex(list->count() > 0 ? std::max(row, 0) : -1);
}

} // namespace vx
