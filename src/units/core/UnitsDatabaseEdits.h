// Changes to a units database file and copies of it. Each change runs in one transaction on a
// connection of its own: a failed statement rolls the whole change back and is thrown as
// UnitsDatabaseError with the engine's text, so the file never keeps half of a change.
#pragma once

#include "units/core/UnitsDatabase.h"

#include <string>
#include <vector>

namespace vx {

// The fields of a unit that the editor writes.
struct UnitFields {
    std::string units;
    std::string description;
    std::string group;
    double multiplier = 1;
};

// The editor's unit boxes when Add makes a new area: the unit they name with its fields (trimmed
// texts; a multiplier of 0 for an empty box), and which boxes the user entered. A box that still
// shows what the window filled it with from the unit shown (a unit of another area) is no entry
// for the new area.
struct NewAreaEntries {
    std::string primary;
    UnitFields unit;
    bool unitEntered = false; // the Units box names another unit than the one shown
    bool multiplierEntered = false;
    bool groupEntered = false;
    bool descriptionEntered = false;
};

// The units a new area is added with, its primary unit first, with the multiplier 1. Only the
// boxes the user entered count; a box that was not entered counts as empty (a multiplier of 0,
// read as 1). When the Units box was entered with another unit than the primary unit, that unit
// follows with the multiplier, group and description and the primary unit has none of them;
// otherwise the group and description are the primary unit's. Empty (refused) when the primary
// unit would get another multiplier than 1: no other unit entered, and a multiplier entered that
// is neither 0 nor 1.
std::vector<UnitFields> NewAreaUnits(const NewAreaEntries& e);

// Adds an area with its units, in their order, in one transaction; returns the new "Area Index".
int AddAreaWithUnits(const std::string& path, const std::string& area,
                     const std::vector<UnitFields>& units);
// Adds a unit to the area of that index and name; returns the new "Units Index".
int AddUnit(const std::string& path, int areaIndex, const std::string& area,
            const UnitFields& unit);
// Renames the area of that index and carries the name into its units; false (nothing
// changed) when no area has that index.
bool RenameArea(const std::string& path, int areaIndex, const std::string& name);
// Writes the fields of the unit of that index (its area stays); false when there is none.
bool UpdateUnit(const std::string& path, int unitsIndex, const UnitFields& unit);
// Deletes the area of that index with all its units; false (nothing deleted) when there is
// no such area.
bool DeleteArea(const std::string& path, int areaIndex);
// Deletes the unit of that index when it belongs to the area index; false when there is none.
bool DeleteUnit(const std::string& path, int areaIndex, int unitsIndex);
// The number of rows of "Areas".
int CountAreas(const std::string& path);

// The name a units database file is given: blanks trimmed; a name whose extension is "db" in
// any case is kept, another extension is replaced by "db", a name without one gets ".db".
// Empty for an empty name.
std::string UnitsDatabaseFileName(const std::string& chosen);

// Copies the units database from to the path to. The database engine writes the copy
// (VACUUM INTO), so that it is the whole database as it stood at one moment, whatever another
// program is writing: a database another program holds locked past the short wait
// (kUnitsBusyWaitMs) is not copied. The copy goes into a temporary file in the target's folder,
// passes the engine's full integrity check and the units layout, and only then replaces the
// target; a failed copy leaves the source and the target as they were and no file behind.
// Throws UnitsDatabaseError when the copy fails: the refusal of a database in use or damaged
// (state() InUse or Damaged), the engine's text, or the reason the copy could not be written
// or checked.
void CopyUnitsDatabase(const std::string& from, const std::string& to);

} // namespace vx
