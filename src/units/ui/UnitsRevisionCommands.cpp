// The units editor's Database and Edit commands.
#include "units/ui/UnitsRevision.h"

#include "engine/AnalysisState.h"
#include "engine/UiService.h"
#include "files/core/SettingsFile.h"
#include "frame/core/QtText.h"
#include "frame/plain/NumberFormat.h"
#include "frame/plain/NumberText.h"
#include "frame/plain/TextCase.h"
#include "frame/ui/NumberControls.h"
#include "frame/ui/QtUiService.h"
#include "frame/ui/TypedNumberBoxes.h"
#include "units/core/UnitsDatabaseEdits.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QSignalBlocker>

#include <optional>

namespace vx {

namespace {

// Carries out the units window's Database and Edit commands. The Database commands change the path
// and open flag in AnalysisState, and creating, opening or closing a database also refills or
// empties the window. The Edit commands read the entry boxes, refuse bad names, duplicates and
// changes to units in use, write to the database file, and then bring the lists and areaUnits_
// back in step with it. Add and Update look at AreaEdited before UnitEdited, and these flags must
// be cleared before a reload, since LoadAreaUnits reads nothing while an edit is pending. Failures
// of the Edit commands' database routines arrive as UnitsDatabaseError and are shown by the click
// handlers.
std::string boxText(const QLineEdit* box) {
    return TrimBlanks(box->text().toStdString());
}

// Gives an empty string when the list has no current item, so callers that must tell "no
// selection" from a blank name test currentRow() as well.
std::string listText(const QListWidget* list) {
    const QListWidgetItem* item = list->currentItem();
    return item ? item->text().toStdString() : std::string();
}

// An empty path and a path that names a folder both count as no file.
bool fileExists(const std::string& path) {
    return !path.empty() && QFileInfo(qs(path)).isFile();
}

// The text a list of the tolerance offset worksheet shows: its selected entry, or the name it
// keeps as its placeholder (an area the database lacks).
std::string shownChoice(const QWidget* window, const char* name) {
    const auto* list = window->findChild<const QComboBox*>(QLatin1String(name));
    if (!list) {
        return {};
    }
    // An index of -1 means no entry is selected; the placeholder then carries the name, so a
    // choice that is not in the list still counts as a use.
    return (list->currentIndex() >= 0 ? list->currentText() : list->placeholderText())
        .toStdString();
}

// Who holds units of the database: the analysis, and the tolerance offset worksheet when it is
// open (its lists may show a choice the analysis has not taken yet).
std::vector<UnitsUse> unitsUsers() {
    const AnalysisState& s = state();
    // The four values go in the order area, mode units, SU offset units, MTE offset units; the
    // worksheet's entry below must keep the same order.
    std::vector<UnitsUse> users{
        {s.MeasurementArea, s.ModeUnits, s.SUOffsetUnits, s.MTEOffsetUnits}};
    // A worksheet that exists but is hidden is left out, so only choices the user can see there
    // block a change.
    if (const QWidget* w = windowWidget("OffsetCalc"); w && w->isVisible()) {
        users.push_back({shownChoice(w, "MeasAreaBox"), shownChoice(w, "ModeUnitsBox"),
                         shownChoice(w, "SUOffsetUnitsBox"), shownChoice(w, "MTEOffsetUnitsBox")});
    }
    return users;
}

// Refuses a change of a unit in use with its message; true when refused.
bool unitChangeRefused(const std::string& area, const std::string& unit, UnitsChange change) {
    // An empty list of uses is the only case that lets the change go on; otherwise the message
    // names what holds the unit, and the caller must stop before it writes.
    const std::vector<std::string> uses = UnitUses(unitsUsers(), area, unit);
    if (uses.empty()) {
        return false;
    }
    MsgBox(UnitInUseText(unit, change, uses), msg::Exclamation, kUnitInUseTitle);
    return true;
}

// Refuses a change of an area in use with its message; true when refused.
bool areaChangeRefused(const std::string& area, UnitsChange change) {
    const std::vector<std::string> uses = AreaUses(unitsUsers(), area);
    if (uses.empty()) {
        return false;
    }
    MsgBox(AreaInUseText(area, change, uses), msg::Exclamation, kAreaInUseTitle);
    return true;
}

} // namespace

// ------------------------------------------------------------------------------ database

void UnitsRevision::mnu_NewDatabase_Click() {
    // Runs the file creation first and touches the window only once that has worked, so a
    // cancelled dialog or a failed build leaves the lists showing the database that was current.
    AnalysisState& s = state();
    // With no database open there is nothing to close: the new one is created at once.
    if (s.UnitsDatabaseOpen && !s.UnitsDatabasePath.empty() &&
        MsgBox(std::string("Creating a new database will close the current database.") + kCrLf +
                   "Do you want to continue?",
               msg::OkCancel, "Close Database?") != msg::Ok) {
        return;
    }
    // Cleared here because CreateUnitsDatabase only ever sets it to true; a value left by an
    // earlier command would otherwise read as a failure of this one.
    s.OperationFailed = false;
    CreateUnitsDatabase();
    if (s.OperationFailed) {
        return;
    }
    // A failure to store the name in the settings is only reported: the new database stays current
    // for this session.
    if (std::string why; !WriteUnitsDatabaseName(s, &why)) {
        ShowSettingsWriteError(why);
    }
    SelectedAreaRow = -1;
    ClearUnitsEditor();
    s.UnitsDatabaseOpen = true;
    mnu_Edit->menuAction()->setVisible(true);
}

void UnitsRevision::CreateUnitsDatabase() {
    AnalysisState& s = state();
    const std::string kept = s.UnitsDatabasePath;
    std::string chosen;
    if (!ui().saveFileDialog("Create Units Database", kUnitsDatabaseFilter, "*.db", chosen)) {
        s.OperationFailed = true;
        return;
    }
    // The path is changed before the build, so each way out other than Built has to pass the lines
    // after the switch, which put the kept path back and set OperationFailed. A new case that
    // returns early would leave the state naming a file that was not built.
    s.UnitsDatabasePath = UnitsDatabaseFileName(chosen);
    std::string error;
    switch (BuildUnitsDatabaseFile(s.UnitsDatabasePath, {}, error)) {
    case BuildResult::Built:
        s.UnitsDatabaseOpen = true;
        return;
    case BuildResult::NotCreated:
        MsgBox("Could not create database", msg::OkOnly, "");
        break;
    case BuildResult::BuildFailed: // the partial file is gone
        MsgBox(error, msg::OkOnly, "");
        break;
    }
    s.UnitsDatabasePath = kept;
    s.OperationFailed = true;
}

void UnitsRevision::mnu_OpenDatabase_Click() {
    UserAction action(*this);
    AnalysisState& s = state();
    s.OperationFailed = false;
    std::string chosen;
    if (!ui().openFileDialog("Locate the Measurement Units Database", kUnitsDatabaseFilter,
                             s.UnitsDatabasePath, chosen)) {
        s.OperationFailed = true;
        return;
    }
    // The chosen file is tried before its path is taken over. On failure UnitsDatabasePath keeps
    // its former value, but the database counts as not open and the Edit menu is hidden.
    if (!OpenUnitsDatabase(chosen)) {
        s.UnitsDatabaseOpen = false;
        mnu_Edit->menuAction()->setVisible(false);
        return;
    }
    s.UnitsDatabasePath = chosen;
    s.UnitsDatabaseOpen = true;
    mnu_Edit->menuAction()->setVisible(true);
    if (std::string why; !WriteUnitsDatabaseName(s, &why)) {
        ShowSettingsWriteError(why);
    }
    // The names are read before the window is cleared. If the read fails, the list of names stays
    // empty, so the window ends up empty as well while the database still counts as open.
    std::vector<std::string> names;
    try {
        names = ReadAreaNames(s.UnitsDatabasePath);
    } catch (const UnitsDatabaseError& e) {
        showDatabaseError(e);
    }
    ClearUnitsEditor();
    fillAreaList(names, false);
    if (List0->count() == 0) {
        return;
    }
    {
        // The row is set with signals blocked and List0_Click is called by hand below, so the
        // handler runs exactly once, even if the row is already the current one. The analysis's
        // own area is preferred; when it is absent, row -1 becomes row 0.
        QSignalBlocker quiet(List0);
        const int row = AreaRowOf(s.MeasurementArea);
        List0->setCurrentRow(row >= 0 ? row : 0);
    }
    // Both flags are cleared before List0_Click, because a pending edit would keep LoadAreaUnits
    // from reading the area's units.
    AreaEdited = false;
    UnitEdited = false;
    List0_Click();
}

void UnitsRevision::mnu_SaveDatabase_Click() {
    UserAction action(*this);
    AnalysisState& s = state();
    s.OperationFailed = false;
    std::string chosen;
    const std::string initial = s.UnitsDatabasePath.empty() ? "*.db" : s.UnitsDatabasePath;
    if (!ui().saveFileDialog("Save the Database As...", kUnitsDatabaseFilter, initial, chosen)) {
        s.OperationFailed = true;
        return;
    }
    const std::string typed = TrimBlanks(chosen);
    const std::string target = UnitsDatabaseFileName(typed);
    if (target.empty() || !fileExists(s.UnitsDatabasePath)) {
        return; // nothing open: nothing to copy
    }
    // The current file itself, however it was named: nothing to do.
    const QString current = QFileInfo(qs(s.UnitsDatabasePath)).canonicalFilePath();
    // The existence test comes first because canonicalFilePath gives an empty string for a missing
    // file. Comparing canonical paths also catches the current file reached through a link or a
    // relative path.
    if (fileExists(target) && QFileInfo(qs(target)).canonicalFilePath() == current) {
        return;
    }
    // The dialog asked about the name as typed; the added extension may name another file.
    if (target != typed && fileExists(target) &&
        MsgBox(target + " already exists." + kCrLf + "Do you want to replace it?",
               msg::YesNo + msg::Exclamation, "Save the Database As...") != msg::Yes) {
        return;
    }
    // The copy is checked before it becomes the current database; a failed one leaves the
    // current database, its path and the target as they were.
    try {
        CopyUnitsDatabase(s.UnitsDatabasePath, target);
    } catch (const UnitsDatabaseError& e) {
        // A state other than Usable means the database itself is the trouble, so the common
        // message fits. With a usable one the copying failed, and the message names the target
        // instead.
        if (e.state() != UnitsDatabaseState::Usable) {
            showDatabaseError(e); // in use or damaged: the words every routine uses
        } else {
            MsgBox("The database could not be copied to " + target + "." + kCrLf + e.what(),
                   msg::Critical, "Units Database Error");
        }
        return;
    }
    // Reached only after a successful copy: from here on the window's commands work on the copy,
    // and the former file is left as it was. The lists need no reload, since the copy holds the
    // same units.
    s.UnitsDatabasePath = target;
}

// Unlike New and Open, this does not write the database name to the settings; it only empties the
// path, hides the Edit menu and clears the window.
void UnitsRevision::mnu_CloseDatabase_Click() {
    AnalysisState& s = state();
    s.UnitsDatabasePath.clear();
    s.UnitsDatabaseOpen = false;
    mnu_Edit->menuAction()->setVisible(false);
    ClearUnitsEditor();
}

void UnitsRevision::ClearUnitsEditor() {
    {
        // Clearing a list can change its current row; with signals blocked, List0's handler does
        // not run for an area that is going away.
        QSignalBlocker quiet(List0);
        List0->clear();
    }
    clearUnitLists();
    areaUnits_.clear();
    Text1->clear();
    for (QLineEdit* box : {MeasAreaBox, txt_UnitsGroup, MultipliersBox, txt_PrimaryUnits, UnitsBox,
                           txt_Description}) {
        box->setText(QString());
    }
    // Has to follow the emptying of the boxes, so that the noted unit agrees with what they now
    // show. Otherwise newAreaEntries would compare the next entries with a unit of the database
    // shown before.
    noteUnitShown(-1);
}

// ------------------------------------------------------------------------------ edit

// The checks Add and Update share after the area test: the multiplier box rewritten, then the
// quote checks. False when a name is refused.
bool UnitsRevision::multiplierRefused() {
    return TypedNumberRefused(MultipliersBox, multiplierAtFocus_, "Units Multiplier");
}

// Reads the boxes into e and returns false after showing a message when something is refused. The
// multiplier is tested first, so that GetControlValue is not asked for the value of a text that is
// no number. multiplierShown has to be taken before ShowFigure rewrites the box, because after
// that even a typed number counts as a shown figure. A multiplier of 25 is rewritten as " 25",
// with a leading blank. Only the area and unit names are tested for an apostrophe.
bool UnitsRevision::readEntries(EditEntries& e) {
    if (multiplierRefused()) {
        return false;
    }
    e.area = boxText(MeasAreaBox);
    e.unit = boxText(UnitsBox);
    // The multiplier the box shows from the database (or from an earlier rewrite), or the number
    // the user typed; never the number a rounded text reads as.
    e.multiplierShown = ShownFigure(MultipliersBox).has_value();
    e.multiplier = GetControlValue(MultipliersBox);
    e.group = boxText(txt_UnitsGroup);
    e.description = boxText(txt_Description);
    // A change of the box (and so an edit of the unit) only when the text was in another form.
    ShowFigure(MultipliersBox, e.multiplier, qs(" " + GeneralNumberText(e.multiplier)));
    if (e.area.find('\'') != std::string::npos) {
        MsgBox("Illegal character in measurement area.", msg::Information, "Operation Cancelled");
        return false;
    }
    if (e.unit.find('\'') != std::string::npos) {
        MsgBox("Illegal character in units.", msg::Information, "Operation Cancelled");
        return false;
    }
    return true;
}

// The text is trimmed before the test, so a box of blanks counts as empty; the focus then goes to
// the box that needs the entry.
bool UnitsRevision::areaEntered() {
    if (!boxText(MeasAreaBox).empty()) {
        return true;
    }
    MsgBox("Please enter a measurement area.", msg::Question, "Missing Data");
    MeasAreaBox->setFocus();
    return false;
}

bool UnitsRevision::primaryUnitEntered(std::string& primary) {
    primary = boxText(txt_PrimaryUnits);
    if (!primary.empty()) {
        return true;
    }
    MsgBox("Please enter a primary unit.", msg::Information, "Missing Unit");
    txt_PrimaryUnits->setFocus();
    return false;
}

// Marks a field as entered when it differs from what the window last put in its box. With a shown
// multiplier of 25, an entry of 25 is not marked and 30 is. With none shown the noted value is
// NaN, which equals nothing, so whatever the box gives is marked. A multiplier of 0 is passed on
// as it is, not turned into 1 here.
NewAreaEntries UnitsRevision::newAreaEntries(const EditEntries& e,
                                             const std::string& primary) const {
    NewAreaEntries n;
    n.primary = primary;
    n.unit = {e.unit, e.description, e.group, e.multiplier};
    n.unitEntered = e.unit != unitShown_.units;
    n.multiplierEntered = !(e.multiplier == unitShown_.multiplier); // NaN: none shown
    n.groupEntered = e.group != unitShown_.group;
    n.descriptionEntered = e.description != unitShown_.description;
    return n;
}

// Lets UnitsDatabaseError through to the click handler, so it must run inside a command that
// catches it. By then the write is done, which is why callers set UnitsDatabaseEdited before
// calling it.
void UnitsRevision::refillAreaList() {
    fillAreaList(ReadAreaNames(state().UnitsDatabasePath), true);
}

void UnitsRevision::mnu_Add_Click() {
    UserAction action(*this);
    try {
        addCommand();
    } catch (const UnitsDatabaseError& e) {
        showDatabaseError(e);
    }
}

// Tests for duplicates first, then reads the boxes, then writes. With AreaEdited set it adds an
// area with its units; with only UnitEdited set it adds one unit to the area selected in List0;
// with neither set nothing is written.
void UnitsRevision::addCommand() {
    const std::string& path = state().UnitsDatabasePath;
    if (!areaEntered()) {
        return;
    }
    const std::string area = boxText(MeasAreaBox);
    if (AreaEdited && AreaExists(path, area)) {
        MsgBox("The Measurement Area you are attempting to add already exists in the database.",
               msg::Information, "Existing Measurement Area");
        MeasAreaBox->setFocus();
        return;
    }
    // A unit added without a name is stored as "ppm": that is the name tested.
    const std::string unit = boxText(UnitsBox).empty() ? std::string("ppm") : boxText(UnitsBox);
    if (UnitEdited && UnitExists(path, area, unit)) {
        MsgBox("The Unit you are attempting to add already exists for this Measurement Area.",
               msg::Information, "Existing Unit");
        MeasAreaBox->setFocus();
        return;
    }
    EditEntries e;
    if (!readEntries(e)) {
        return;
    }
    // Used for a unit added to an existing area: an entry of 0 is stored as 1, while any other
    // number is stored as entered.
    const double m = e.multiplier == 0 ? 1 : e.multiplier;
    if (AreaEdited) {
        std::string primary;
        if (!primaryUnitEntered(primary)) {
            return;
        }
        // The primary unit is the area's unit of multiplier 1; a unit entered beside it is added
        // with its own multiplier.
        const std::vector<UnitFields> units = NewAreaUnits(newAreaEntries(e, primary));
        if (units.empty()) {
            MsgBox(std::string("The primary unit of a measurement area has the multiplier 1.") +
                       kCrLf +
                       "Enter the unit of this multiplier in Units to add it with the area.",
                   msg::Information, "Units Multiplier");
            UnitsBox->setFocus();
            return;
        }
        AddAreaWithUnits(path, e.area, units);
        UnitsDatabaseEdited = true;
        clearUnitLists();
        // Cleared before selectRow, whose click handler loads the new area: with the edit still
        // pending the emptied unit lists would not be filled.
        AreaEdited = false;
        refillAreaList();
        selectRow(List0, AreaRowOf(e.area));
    } else if (UnitEdited) {
        const std::string selected = listText(List0);
        const int a = GetAreaIndex(path, selected);
        const int u = AddUnit(path, a, selected, {unit, e.description, e.group, m});
        UnitsDatabaseEdited = true;
        UnitEdited = false;
        // The new unit gets its row in the lists and in areaUnits_ before SelectAreaAndUnit looks
        // for it. The record takes its fields in the order unit index, area index, area, unit,
        // description, group, multiplier.
        appendUnitRow({u, a, selected, unit, e.description, e.group, m});
        if (!SelectAreaAndUnit(selected, unit)) {
            QSignalBlocker quiet(List0);
            List0->setCurrentRow(0);
        }
        List0_Click();
        PositionDataControls();
    }
}

// Adds one row to each of the four lists and one record to areaUnits_, so that row n of each list
// stays the unit at areaUnits_[n]; deleteUnit relies on this when it erases by row.
void UnitsRevision::appendUnitRow(const UnitRecord& r) {
    const std::pair<QListWidget*, std::string> cells[] = {{List1, r.units},
                                                          {List2, GeneralNumberText(r.multiplier)},
                                                          {List3, r.group},
                                                          {List4, r.description}};
    for (const auto& [list, text] : cells) {
        QSignalBlocker quiet(list);
        list->addItem(qs(text));
    }
    areaUnits_.push_back(r);
}

void UnitsRevision::mnu_Update_Click() {
    UserAction action(*this);
    try {
        updateCommand();
    } catch (const UnitsDatabaseError& e) {
        showDatabaseError(e);
    }
}

void UnitsRevision::updateCommand() {
    const std::string& path = state().UnitsDatabasePath;
    // The rows and names are taken before anything is written, because the lists are cleared and
    // refilled further down and would no longer tell what the user had selected.
    const int areaRow = List0->currentRow();
    const int unitRow = List1->currentRow();
    const std::string selectedArea = listText(List0);
    const std::string selectedUnit = listText(List1);
    if (!areaEntered()) {
        return;
    }
    EditEntries e;
    if (!readEntries(e)) {
        return;
    }
    if (AreaEdited) {
        if (!renameArea(e, selectedArea)) {
            return;
        }
        // Renaming reloads the area's units, which loses the unit selection; this puts back the
        // row selected before the command.
        selectRow(List1, unitRow);
    } else if (UnitEdited) {
        const int a = GetAreaIndex(path, selectedArea);
        // With no unit row selected, the unit to update is looked up as "ppm".
        const std::string lookedFor = unitRow < 0 ? std::string("ppm") : selectedUnit;
        const int u = GetUnitsIndex(path, a, lookedFor);
        if (u == 0) {
            // No return follows this message, so the command still goes on to PositionDataControls
            // at its end.
            MsgBox("The Measurement Unit you are attempting to update does not exist for the "
                   "selected Measurement Area.",
                   msg::Information, "Update Cancelled");
        } else if (const int other = GetUnitsIndex(path, a, e.unit); other != 0 && other != u) {
            // The new name may belong to the unit itself but to no other. If the unit has index 4,
            // a name found at index 4 or not found at all (0) passes, while one found at index 9
            // is refused.
            MsgBox("The Unit you are attempting to update already exists for this Measurement "
                   "Area.",
                   msg::Information, "Existing Unit");
            UnitsBox->setFocus();
            return;
        } else if (const UnitFields f = updatedFields(e, shownUnit(u));
                   !unitUpdateRefused(selectedArea, lookedFor, u, f)) {
            UpdateUnit(path, u, f);
            UnitsDatabaseEdited = true;
            UnitEdited = false;
            clearUnitLists();
            List0_Click();
            // Cleared again after List0_Click, so that none of the three can hold back the
            // LoadAreaUnits below.
            AreaEdited = UnitEdited = UnitsLoadSuppressed = false;
            {
                QSignalBlocker quiet(List0);
                List0->setCurrentRow(areaRow);
            }
            LoadAreaUnits();
            const int row = UnitRowOf(e.unit);
            // The updated unit is looked up by its name as entered, since its row may differ after
            // the reload; when it is not found, the list is left without a selection and no
            // handler runs.
            if (row >= 0) {
                selectRow(List1, row);
            } else {
                QSignalBlocker quiet(List1);
                List1->setCurrentRow(-1);
            }
        }
    }
    ui().yieldEvents();
    PositionDataControls();
}

UnitFields UnitsRevision::updatedFields(const EditEntries& e, const UnitRecord* stored) {
    // Compares the entry with the stored text trimmed, as the box's text is. A stored " mA " with
    // "mA" in the box is written back as " mA "; "A" in the box is written as "A". Without a
    // stored record the entries are written as they are.
    const auto kept = [stored](const std::string& entered, const std::string UnitRecord::*field) {
        return stored && TrimBlanks(stored->*field) == entered ? stored->*field : entered;
    };
    UnitFields f{kept(e.unit, &UnitRecord::units), kept(e.description, &UnitRecord::description),
                 kept(e.group, &UnitRecord::group), e.multiplier == 0 ? 1 : e.multiplier};
    // A stored multiplier of 0 that the box merely shows first becomes 1 above and is put back to
    // 0 here. A 0 the user typed has multiplierShown false and stays 1.
    if (stored && e.multiplierShown && e.multiplier == stored->multiplier) {
        f.multiplier = stored->multiplier;
    }
    return f;
}

// A unit in use keeps its name and multiplier: an Update that would change either is refused
// (its group and description may change). True when refused.
bool UnitsRevision::unitUpdateRefused(const std::string& area, const std::string& unit,
                                      int unitsIndex, const UnitFields& f) const {
    // Holds a copy rather than a pointer, because the records read in the loop below are gone once
    // the loop ends.
    std::optional<UnitRecord> stored;
    if (const UnitRecord* shown = shownUnit(unitsIndex)) {
        stored = *shown;
    } else {
        for (const UnitRecord& r : ReadAreaUnits(state().UnitsDatabasePath, area)) {
            if (r.unitsIndex == unitsIndex) {
                stored = r;
            }
        }
    }
    if (!stored) {
        return false;
    }
    // Blanks around a name do not make it a rename, but the multipliers are compared exactly. That
    // works because updatedFields hands back the stored number when the box was left alone; a 0
    // typed over a stored 0 arrives as 1 and counts as a new multiplier.
    const bool renamed = TrimBlanks(f.units) != TrimBlanks(stored->units);
    const bool resized = f.multiplier != stored->multiplier;
    if (!renamed && !resized) {
        return false;
    }
    const UnitsChange change = renamed && resized ? UnitsChange::RenameAndNewMultiplier
                               : renamed          ? UnitsChange::Rename
                                                  : UnitsChange::NewMultiplier;
    return unitChangeRefused(area, unit, change);
}

// The pointer leads into areaUnits_ and holds only until that vector is changed or reloaded; null
// means the unit is not among those shown.
const UnitRecord* UnitsRevision::shownUnit(int unitsIndex) const {
    for (const UnitRecord& r : areaUnits_) {
        if (r.unitsIndex == unitsIndex) {
            return &r;
        }
    }
    return nullptr;
}

// The area branch of Update: the selected area renamed, in its units too. False when nothing
// was renamed (a refusal, shown).
bool UnitsRevision::renameArea(const EditEntries& e, const std::string& selectedArea) {
    const std::string& path = state().UnitsDatabasePath;
    std::string primary;
    if (!primaryUnitEntered(primary)) {
        return false;
    }
    // A new name the database takes for the same area (another case of its letters) is no change.
    if (!EqualsIgnoringCase(e.area, TrimBlanks(selectedArea)) &&
        areaChangeRefused(selectedArea, UnitsChange::Rename)) {
        return false;
    }
    // Both names are looked up in the same way, so a name that is free (0) or belongs to the area
    // itself goes on to RenameArea. Another index means a second area already has that name.
    const int a = GetAreaIndex(path, selectedArea);
    // Another area of that name (compared as areas are): the lists would merge their units.
    const int named = GetAreaIndex(path, e.area);
    if (named != 0 && named != a) {
        MsgBox("The Measurement Area you are attempting to update already exists in the "
               "database.",
               msg::Information, "Existing Measurement Area");
        MeasAreaBox->setFocus();
        return false;
    }
    if (!RenameArea(path, a, e.area)) {
        MsgBox("The Measurement Area you are attempting to update does not exist in the database.",
               msg::Information, "Update Cancelled");
        return false;
    }
    UnitsDatabaseEdited = true;
    AreaEdited = false;
    refillAreaList();
    clearUnitLists();
    UnitsLoadSuppressed = false;
    // Selecting the row loads the units only if it changes Text1's caption. When the caption stays
    // the same, as after an update that leaves the name as it was, the unit lists cleared above
    // would stay empty without the direct call to LoadAreaUnits.
    const QString shown = Text1->text();
    selectRow(List0, AreaRowOf(e.area));
    if (Text1->text() == shown) {
        LoadAreaUnits();
    }
    return true;
}

void UnitsRevision::mnu_Delete_Click() {
    UserAction action(*this);
    try {
        deleteCommand();
    } catch (const UnitsDatabaseError& e) {
        showDatabaseError(e);
    }
    // Done here for every way out of the delete, since deleteArea and deleteUnit can return or
    // throw with the suppression still set, and later selections would then load no units.
    UnitsLoadSuppressed = false;
    PositionDataControls();
}

void UnitsRevision::deleteCommand() {
    if (EditTarget == "Units" && List1->count() <= 1) {
        EditTarget = "Area"; // the last unit of an area goes with its area
    }
    if (EditTarget == "Area") {
        deleteArea();
    } else if (EditTarget == "Units") {
        deleteUnit();
    }
}

void UnitsRevision::deleteArea() {
    const std::string& path = state().UnitsDatabasePath;
    const std::string selected = listText(List0);
    // -1 stands for no row selected and 0 for a name the database does not have; only an index
    // above 0 is tested for being in use.
    const int a = List0->currentRow() >= 0 ? GetAreaIndex(path, selected) : -1;
    if (MeasAreaBox->text().contains(QLatin1Char('\''))) {
        MsgBox("Illegal character in measurement area.", msg::OkOnly, "");
        return;
    }
    if (CountAreas(path) == 0) {
        MsgBox("No measurement areas found", msg::Information, "Empty Record Set");
        return;
    }
    if (a > 0 && areaChangeRefused(selected, UnitsChange::Delete)) {
        return;
    }
    if (MsgBox("Are you sure you want to delete the Measurement Area " + selected + "?",
               msg::YesNo + msg::Question, "Confirm Action") != msg::Yes) {
        return;
    }
    // Set only after the user has confirmed, and held while the area is deleted and List0
    // refilled, so that no units are loaded halfway. It must be off again before selectRow, which
    // has to load the first remaining area.
    UnitsLoadSuppressed = true;
    if (!DeleteArea(path, a)) {
        MsgBox("No measurement areas match found", msg::Information, "No Match");
        return;
    }
    UnitsDatabaseEdited = true;
    clearUnitLists();
    areaUnits_.clear();
    refillAreaList();
    AreaEdited = false;
    UnitsLoadSuppressed = false;
    if (List0->count() > 0) {
        selectRow(List0, 0);
    } else {
        Text1->clear(); // no area left to show
    }
}

void UnitsRevision::deleteUnit() {
    const std::string& path = state().UnitsDatabasePath;
    const int a = List0->currentRow() >= 0 ? GetAreaIndex(path, listText(List0)) : -1;
    // The same convention as for the area: -1 without a selection, 0 when not found, and the test
    // for use only above 0.
    const int u = List1->currentRow() >= 0 ? GetUnitsIndex(path, a, listText(List1)) : -1;
    if (u > 0 && unitChangeRefused(listText(List0), listText(List1), UnitsChange::Delete)) {
        return;
    }
    if (MsgBox("Are you sure you want to delete the selected Unit?", msg::YesNo + msg::Question,
               "Confirm Action") != msg::Yes) {
        return;
    }
    // Stays set to the end of this method, so the row is taken out of the lists in place instead
    // of the area being read again; mnu_Delete_Click lifts it afterwards.
    UnitsLoadSuppressed = true;
    if (!DeleteUnit(path, a, u)) {
        return; // nothing found, nothing said
    }
    UnitsDatabaseEdited = true;
    const int row = CurrentUnitRow;
    for (QListWidget* list : {List1, List2, List3, List4}) {
        QSignalBlocker quiet(list);
        // takeItem hands the item over to the caller, so it has to be deleted here; for a row out
        // of range it gives null, and the delete does nothing.
        delete list->takeItem(row);
    }
    if (row >= 0 && row < static_cast<int>(areaUnits_.size())) {
        areaUnits_.erase(areaUnits_.begin() + row);
    }
    // Moves to the unit above the deleted one: after row 3 goes, row 2 is selected. After row 0
    // goes, row 0 is selected again, which now holds the unit that followed.
    selectRow(List1, row < 1 ? 0 : row - 1);
}

} // namespace vx
