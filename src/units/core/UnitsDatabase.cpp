/*
 * Creates, checks and reads the SQLite file that holds the measurement areas and their units. Each
 * routine that reads opens its own UnitsConnection and drops it on return, so no file stays open
 * between calls. Failed statements arrive as UnitsDatabaseError: the readers let it through, the
 * two existence tests turn it into false, and CheckUnitsDatabase turns it into a state. For the
 * user, LocateUnitsDatabase asks for a file and accepts it only after that check, with
 * UnitsDatabaseRefusal supplying the text of a refusal.
 */
#include "units/core/UnitsDatabase.h"

#include "engine/UiService.h"
#include "files/core/RecordText.h"
#include "units/core/UnitsConnection.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlRecord>

#include <map>
#include <optional>

namespace vx {

namespace {

// The layout of the file. Index fields number themselves; names and unit names must not be
// empty; areas and groups compare without regard to case.
const char* const kCreateAreas = "CREATE TABLE [Areas] ("
                                 "[Area Index] INTEGER PRIMARY KEY AUTOINCREMENT, "
                                 "[Measurement Area] TEXT COLLATE NOCASE NOT NULL "
                                 "CHECK (length([Measurement Area]) BETWEEN 1 AND 120))";
// A unit stores its area's name as well as its index, so ReadAreaUnits needs no join; no
// constraint ties the two together, so whoever writes a row must keep them in step. A REAL field
// still keeps a text that SQLite cannot read as a number, such as "0,001", which is why
// multiplierOf deals with texts.
const char* const kCreateUnits =
    "CREATE TABLE [Units] ("
    "[Units Index] INTEGER PRIMARY KEY AUTOINCREMENT, "
    "[Area Index] INTEGER NOT NULL, "
    "[Measurement Area] TEXT COLLATE NOCASE NOT NULL "
    "CHECK (length([Measurement Area]) BETWEEN 1 AND 120), "
    "[Units] TEXT NOT NULL CHECK (length([Units]) BETWEEN 1 AND 80), "
    "[Description] TEXT CHECK ([Description] IS NULL OR length([Description]) <= 255), "
    "[Units Group] TEXT COLLATE NOCASE "
    "CHECK ([Units Group] IS NULL OR length([Units Group]) <= 10), "
    "[Multipliers] REAL NOT NULL)";

const char* const kInsertArea = "INSERT INTO [Areas] ([Measurement Area]) VALUES (?)";
// The values are bound by position, so the order of these fields must match the list in
// buildTables; the description comes before the group.
const char* const kInsertUnit =
    "INSERT INTO [Units] ([Area Index], [Measurement Area], [Units], [Description], "
    "[Units Group], [Multipliers]) VALUES (?, ?, ?, ?, ?, ?)";

bool fileExists(const std::string& path) {
    return !path.empty() && QFileInfo(qs(path)).isFile();
}

// The field names a query result starts with equal the names given; an empty name is not
// checked.
bool fieldsAre(const QSqlRecord& record, std::initializer_list<const char*> names) {
    int i = 0;
    for (const char* name : names) {
        // Too few fields fail, while further fields after the named ones are accepted.
        if (i >= record.count()) {
            return false;
        }
        if (*name && record.fieldName(i) != QLatin1String(name)) {
            return false;
        }
        ++i;
    }
    return true;
}

// Both tables with their fields in place (throws UnitsDatabaseError when a statement fails).
bool hasUnitsLayout(UnitsConnection& c) {
    // LIMIT 0 yields the field names without reading a row. A table that is missing makes the
    // statement throw instead of returning false.
    const QSqlQuery areas = c.run(QStringLiteral("SELECT * FROM [Areas] LIMIT 0"));
    if (!fieldsAre(areas.record(), {"Area Index", "Measurement Area"})) {
        return false;
    }
    const QSqlQuery units = c.run(QStringLiteral("SELECT * FROM [Units] LIMIT 0"));
    return fieldsAre(units.record(), {"Units Index", "Area Index", "", "Units", "Description",
                                      "Units Group", "Multipliers"});
}

// Every page of the file reads and fits, and with the full check every index matches its
// table (throws UnitsDatabaseError when a statement fails).
bool readsWhole(UnitsConnection& c, UnitsCheck depth) {
    QSqlQuery q = c.run(depth == UnitsCheck::Full ? QStringLiteral("PRAGMA integrity_check")
                                                  : QStringLiteral("PRAGMA quick_check"));
    // The engine answers with the single row "ok" when it finds nothing wrong, and otherwise with
    // rows that describe the problems.
    return q.next() && q.value(0).toString() == QLatin1String("ok") && !q.next();
}

// The file begins with the database engine's file header (or with a first part of it): such
// a file that the engine refuses is a damaged database rather than another kind of file.
bool hasDatabaseHeader(const std::string& path) {
    static const QByteArray header("SQLite format 3", 16); // with its closing zero byte
    QFile file(qs(path));
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray start = file.read(header.size());
    // A file shorter than the header passes when its bytes match so far, for example one cut off
    // after "SQLite". The empty file needs its own test, because every array starts with an empty
    // one.
    return !start.isEmpty() && header.startsWith(start);
}

void buildTables(UnitsConnection& c, const std::vector<UnitRecord>& rows) {
    // Tables and rows form one transaction: if a statement throws, the destructor rolls everything
    // back.
    UnitsConnection::Transaction t(c);
    c.run(QLatin1String(kCreateAreas));
    c.run(QLatin1String(kCreateUnits));
    // Gives each area one row however its units are spread over the rows. The keys are compared
    // with case, so units of one area must spell its name alike.
    std::map<std::string, int> areaIndex;
    for (const UnitRecord& r : rows) {
        auto found = areaIndex.find(r.area);
        if (found == areaIndex.end()) {
            const QSqlQuery q = c.run(QLatin1String(kInsertArea), {qs(r.area)});
            // Must be read before the next insert: the engine keeps only the last row number of
            // the connection, and a unit's insert would replace it.
            found = areaIndex.emplace(r.area, q.lastInsertId().toInt()).first;
        }
        c.run(QLatin1String(kInsertUnit), {found->second, qs(r.area), qs(r.units),
                                           qs(r.description), qs(r.group), r.multiplier});
    }
    t.commit();
}

std::string textOf(const QVariant& v) {
    // Description and group may be NULL in the file; the records show that as empty text.
    return v.isNull() ? std::string() : v.toString().toStdString();
}

} // namespace

BuildResult BuildUnitsDatabaseFile(const std::string& path, const std::vector<UnitRecord>& rows,
                                   std::string& error) {
    QFile file(qs(path));
    // NewOnly makes the open fail when the file exists, so a database already there is never
    // overwritten.
    if (path.empty() || !file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        error = file.errorString().toStdString();
        return BuildResult::NotCreated;
    }
    // The empty file has to exist by now, since UnitsConnection refuses a missing one; SQLite
    // takes an empty file as a database without tables.
    file.close();
    bool built = false;
    {
        // The inner block closes the connection before the file may be removed below; Windows does
        // not delete a file that is still open. A connection that did not open needs no test here,
        // as the transaction then throws its error text.
        UnitsConnection c(path, UnitsConnection::Mode::ReadWrite);
        try {
            buildTables(c, rows);
            built = true;
        } catch (const UnitsDatabaseError& e) {
            error = e.what();
        }
    }
    if (!built) {
        // Only a file this call created gets here, so removing it loses no earlier data and lets a
        // later attempt create it again.
        QFile::remove(qs(path));
        return BuildResult::BuildFailed;
    }
    return BuildResult::Built;
}

UnitsDatabaseState CheckUnitsDatabase(const std::string& path, UnitsCheck depth) {
    if (!fileExists(path)) {
        return UnitsDatabaseState::Missing;
    }
    // SQLite reads the content only at the first statement, so opening can succeed on any kind of
    // file; the layout query is the first real test.
    UnitsConnection c(path, UnitsConnection::Mode::ReadOnly);
    if (!c.isOpen()) {
        return UnitsDatabaseState::NotUnitsDatabase;
    }
    try {
        // The layout comes before the page check, so a sound database of another program is turned
        // away without being read whole.
        if (!hasUnitsLayout(c)) {
            return UnitsDatabaseState::NotUnitsDatabase;
        }
        return readsWhole(c, depth) ? UnitsDatabaseState::Usable : UnitsDatabaseState::Damaged;
    } catch (const UnitsDatabaseError& e) {
        // A write left unfinished that could not be undone here is no other kind of file.
        if (e.state() == UnitsDatabaseState::InUse || e.state() == UnitsDatabaseState::Unfinished) {
            return e.state();
        }
        // The engine's "not a database" code also arrives as Damaged, so a plain text file would
        // look like a broken database. The header decides between the two.
        if (e.state() == UnitsDatabaseState::Damaged && hasDatabaseHeader(path)) {
            return UnitsDatabaseState::Damaged;
        }
        return UnitsDatabaseState::NotUnitsDatabase;
    }
}

std::string UnitsDatabaseRefusal(const std::string& path, UnitsDatabaseState state) {
    switch (state) {
    case UnitsDatabaseState::InUse:
        return path + kCrLf +
               "is in use by another program. Please try again when that program has finished "
               "with it.";
    case UnitsDatabaseState::Unfinished: {
        // The engine names the journal after the whole file name: "units.db" gives
        // "units.db-journal".
        const std::string journal = QFileInfo(qs(path)).fileName().toStdString() + "-journal";
        return path + kCrLf +
               "was left unfinished by a program that stopped while it was writing to it. "
               "Veltrax undoes that unfinished write when it may write to the database, to "
               "the file " +
               journal + " beside it and to their folder: make them writable and try again. Keep " +
               journal + " with the database: it holds what undoes the write.";
    }
    case UnitsDatabaseState::Damaged:
        return path + kCrLf + "is damaged and cannot be read as a units database.";
    // Missing also ends here, so a file that is not there gets the same text as one of another
    // kind.
    default:
        return path + kCrLf + "is not a Veltrax units database.";
    }
}

UnitsDatabaseState VerifyUnitsDatabase(const std::string& path) {
    const UnitsDatabaseState state = CheckUnitsDatabase(path);
    if (state != UnitsDatabaseState::Usable) {
        MsgBox(UnitsDatabaseRefusal(path, state), msg::Exclamation, "Failure Opening Database");
    }
    return state;
}

// Leaves nothing open: the file is checked, a refusal is shown to the user, and the connection is
// gone on return.
bool OpenUnitsDatabase(const std::string& path) {
    return VerifyUnitsDatabase(path) == UnitsDatabaseState::Usable;
}

bool LocateUnitsDatabase(AnalysisState& s) {
    // Only the presence of the file is tested here, not its content.
    if (fileExists(s.UnitsDatabasePath)) {
        return true;
    }
    const std::string where =
        s.UnitsDatabasePath.empty() ? std::string("the units database") : s.UnitsDatabasePath;
    // Declining at this message leaves the state as it was; from here on, a cancelled dialog or a
    // refused file clears UnitsDatabaseOpen.
    if (MsgBox("Unable to find " + where + "." + kCrLf + "Please locate the database.",
               msg::OkCancel + msg::Critical, "Database Unavailable") != msg::Ok) {
        ui().yieldEvents();
        return false;
    }
    s.OperationFailed = false;
    std::string chosen;
    if (!ui().openFileDialog("Locate the Measurement Units Database", kUnitsDatabaseFilter,
                             s.UnitsDatabasePath, chosen)) {
        s.UnitsDatabaseOpen = false;
        return false;
    }
    if (OpenUnitsDatabase(chosen)) {
        // The path is replaced only after the check, so a refused choice keeps the old one.
        s.UnitsDatabasePath = chosen;
        return true;
    }
    s.UnitsDatabaseOpen = false;
    return false;
}

std::vector<std::string> ReadAreaNames(const std::string& path) {
    UnitsConnection c(path, UnitsConnection::Mode::ReadOnly);
    QSqlQuery q = c.run(QStringLiteral(
        "SELECT [Measurement Area] FROM [Areas] ORDER BY [Measurement Area], [Area Index]"));
    std::vector<std::string> names;
    while (q.next()) {
        names.push_back(textOf(q.value(0)));
    }
    return names;
}

namespace {

// A unit's multiplier. A database another program wrote may hold it as a text ("0,001" where the
// comma is the decimal separator): read as its writer meant it on every desktop
// (FileNumberText), and refused with the unit named where it reads as no one number ("1,000").
double multiplierOf(const QVariant& stored, const std::string& unit) {
    if (stored.typeId() != QMetaType::QString) {
        return stored.toDouble();
    }
    const std::string text = stored.toString().trimmed().toStdString();
    double value = 0;
    const std::optional<std::string> inFileForm = FileNumberText(text);
    // A NULL or blank multiplier is not refused and reads as 0.
    if (!text.empty() && (!inFileForm || !ReadRecordNumber(*inFileForm, value))) {
        throw UnitsDatabaseError("The multiplier \"" + text + "\" of the unit \"" + unit +
                                 "\" does not read as one number.");
    }
    return value;
}

} // namespace

// Finds units by the area's name, and an unknown area gives an empty list. Equal multipliers keep
// the order of their index: the seeded Length units come as nm, µm, mm, cm, m, ppm, km, then µin,
// mil, in, ft, yd, mi. One unreadable multiplier throws and no list is returned.
std::vector<UnitRecord> ReadAreaUnits(const std::string& path, const std::string& area) {
    UnitsConnection c(path, UnitsConnection::Mode::ReadOnly);
    QSqlQuery q =
        c.run(QStringLiteral("SELECT [Units Index], [Area Index], [Measurement Area], [Units], "
                             "[Description], [Units Group], [Multipliers] FROM [Units] "
                             "WHERE [Measurement Area] = ? COLLATE NOCASE "
                             "ORDER BY [Units Group] COLLATE NOCASE, [Multipliers], [Units Index]"),
              {qs(area)});
    std::vector<UnitRecord> units;
    while (q.next()) {
        UnitRecord r;
        r.unitsIndex = q.value(0).toInt();
        r.areaIndex = q.value(1).toInt();
        r.area = textOf(q.value(2));
        r.units = textOf(q.value(3));
        r.description = textOf(q.value(4));
        r.group = textOf(q.value(5));
        // Needs r.units set first, as the error text names the unit.
        r.multiplier = multiplierOf(q.value(6), r.units);
        units.push_back(std::move(r));
    }
    return units;
}

// False can also mean that the database could not be read, for example because another program
// holds it; it does not prove that the area is absent.
bool AreaExists(const std::string& path, const std::string& area) {
    try {
        return !path.empty() && GetAreaIndex(path, area) != 0;
    } catch (const UnitsDatabaseError&) {
        return false;
    }
}

bool UnitExists(const std::string& path, const std::string& area, const std::string& unit) {
    try {
        // 0 stands for "not found" throughout, as SQLite numbers the rows of a new table from 1.
        // The second lookup opens a connection of its own.
        const int a = path.empty() ? 0 : GetAreaIndex(path, area);
        return a != 0 && GetUnitsIndex(path, a, unit) != 0;
    } catch (const UnitsDatabaseError&) {
        return false;
    }
}

// Areas match without regard to case, though NOCASE folds only the letters A to Z. Nothing in the
// table forbids equal names, so the lowest index is taken. Unlike AreaExists, a failing statement
// throws.
int GetAreaIndex(const std::string& path, const std::string& area) {
    if (path.empty()) {
        return 0;
    }
    UnitsConnection c(path, UnitsConnection::Mode::ReadOnly);
    QSqlQuery q = c.run(QStringLiteral("SELECT [Area Index] FROM [Areas] "
                                       "WHERE [Measurement Area] = ? COLLATE NOCASE "
                                       "ORDER BY [Measurement Area], [Area Index] LIMIT 1"),
                        {qs(area)});
    return q.next() ? q.value(0).toInt() : 0;
}

// Unit names must match exactly, because case changes their meaning: without regard to case, a
// search for "MΩ" (1e6) would find the seeded "mΩ" (1e-3), which has the lower index.
int GetUnitsIndex(const std::string& path, int areaIndex, const std::string& unit) {
    if (path.empty()) {
        return 0;
    }
    UnitsConnection c(path, UnitsConnection::Mode::ReadOnly);
    QSqlQuery q = c.run(QStringLiteral("SELECT [Units Index] FROM [Units] "
                                       "WHERE [Area Index] = ? AND [Units] = ? COLLATE BINARY "
                                       "ORDER BY [Units Index] LIMIT 1"),
                        {areaIndex, qs(unit)});
    return q.next() ? q.value(0).toInt() : 0;
}

} // namespace vx
