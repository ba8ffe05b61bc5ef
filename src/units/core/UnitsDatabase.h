// The units database: one SQLite file with the tables "Areas" (the measurement areas) and
// "Units" (the units of each area with their multipliers to the area's primary unit).
//
// Every routine opens its own connection to the file it is given and closes it before it
// returns; nothing stays open between calls. Reads never create a file. Names reach the
// statements only as bound values. Areas are compared without regard to letter case (the
// columns are NOCASE); unit names exactly, so that SI prefixes that differ by case only (mΩ,
// MΩ) are two units.
#pragma once

#include "engine/AnalysisState.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace vx {

// The filter of every units database file dialog.
inline constexpr const char* kUnitsDatabaseFilter = "Units Database (*.db)|*.db";
// The extension of a units database file.
inline constexpr const char* kUnitsDatabaseExtension = "db";

// The most characters each text field of the tables holds (the tables refuse longer ones).
inline constexpr int kAreaNameLength = 120;    // "Measurement Area"
inline constexpr int kUnitsNameLength = 80;    // "Units"
inline constexpr int kDescriptionLength = 255; // "Description"
inline constexpr int kUnitsGroupLength = 10;   // "Units Group"

// What the file at a units database path is, as far as the program can use it.
enum class UnitsDatabaseState {
    Usable,           // a units database that could be read whole
    Missing,          // no file there
    InUse,            // another program holds the database locked
    Unfinished,       // a write left unfinished by a program that stopped, not undone here
    Damaged,          // a database file that cannot be read (cut short or corrupted)
    NotUnitsDatabase, // another kind of file, or a database without the units tables
};

// A failed statement. what() is the database engine's own text, except for a database that
// is in use, left mid-write or damaged, which is told as UnitsDatabaseRefusal tells it; state()
// says which.
class UnitsDatabaseError : public std::runtime_error {
public:
    explicit UnitsDatabaseError(const std::string& what,
                                UnitsDatabaseState state = UnitsDatabaseState::Usable)
        : std::runtime_error(what), state_(state) {}
    // InUse, Unfinished or Damaged when the engine said so, Usable for any other failure.
    UnitsDatabaseState state() const { return state_; }

private:
    UnitsDatabaseState state_;
};

// One row of "Units".
struct UnitRecord {
    int unitsIndex = 0;
    int areaIndex = 0;
    std::string area;
    std::string units;
    std::string description;
    std::string group;
    double multiplier = 0;
};

enum class BuildResult {
    Built,
    NotCreated,  // the file exists already or cannot be created: nothing was written
    BuildFailed, // the tables could not be built; the partial file was removed
};

// Creates a new units database file at path with its two empty tables, then adds the rows
// given (each row's area is added before its first unit, in the order of the rows; the rows'
// indices are ignored), all in one transaction. An existing file is refused and left alone; a
// failure after the file was created removes it. error receives the engine's text.
BuildResult BuildUnitsDatabaseFile(const std::string& path, const std::vector<UnitRecord>& rows,
                                   std::string& error);

// What the file at path is, without a message: Usable when it is a units database (both
// tables there, "Areas" with "Area Index" and "Measurement Area" first, "Units" with "Units
// Index", "Area Index", (any third field), "Units", "Description", "Units Group" and
// "Multipliers" first) whose every page reads. A database another program holds locked is
// waited for once, briefly, then InUse; a database file that is cut short or corrupted is
// Damaged; any other file is NotUnitsDatabase. The file is only read, with one exception: a
// write left unfinished by a program that stopped in the middle of it (the database with its
// rollback journal beside it) is undone as the database engine undoes it, by a connection that
// may write, and the committed database is then checked; where that cannot be done (the
// folder or the files are not writable) the check says Unfinished and changes nothing.
// Quick runs the engine's quick check of every page; Full its whole integrity check, which
// also compares every index with its table.
enum class UnitsCheck { Quick, Full };
UnitsDatabaseState CheckUnitsDatabase(const std::string& path,
                                      UnitsCheck depth = UnitsCheck::Quick);

// The message for a file refused in that state: "<path>" CR LF and "is in use by another
// program. Please try again when that program has finished with it.", the words of a write
// left unfinished (which program state, what to make writable, which journal file to keep),
// "is damaged and cannot be read as a units database." or (missing or another kind of file)
// "is not a Veltrax units database.".
std::string UnitsDatabaseRefusal(const std::string& path, UnitsDatabaseState state);

// CheckUnitsDatabase; a refused file gets its UnitsDatabaseRefusal ("Failure Opening
// Database", exclamation). Returns the state. Changes nothing.
UnitsDatabaseState VerifyUnitsDatabase(const std::string& path);
// True when VerifyUnitsDatabase finds the file Usable.
bool OpenUnitsDatabase(const std::string& path);

// True at once when a file is at UnitsDatabasePath; otherwise asks the user to locate one
// ("Database Unavailable"). A located file that passes OpenUnitsDatabase becomes
// UnitsDatabasePath; a cancelled dialog or a refused file sets UnitsDatabaseOpen false.
bool LocateUnitsDatabase(AnalysisState& s);

// The area names in name order. Throws UnitsDatabaseError.
std::vector<std::string> ReadAreaNames(const std::string& path);
// The units of an area (found without regard to case), by group and then multiplier. Throws
// UnitsDatabaseError.
std::vector<UnitRecord> ReadAreaUnits(const std::string& path, const std::string& area);

// Whether an area of that name (any case) is stored; false without a path or on any error.
bool AreaExists(const std::string& path, const std::string& area);
// Whether that area exists and has a unit of exactly that name; false without a path or on
// any error.
bool UnitExists(const std::string& path, const std::string& area, const std::string& unit);
// "Area Index" of the area (any case), 0 when absent or without a path. Throws
// UnitsDatabaseError.
int GetAreaIndex(const std::string& path, const std::string& area);
// "Units Index" of the unit of exactly that name among the units of the area index, 0 when
// absent or without a path. Throws UnitsDatabaseError.
int GetUnitsIndex(const std::string& path, int areaIndex, const std::string& unit);

} // namespace vx
