/*
 * Writes changes to the rows of a units database and copies whole database files. A change opens
 * its own read-write connection, starts a transaction, runs its statements with bound values and
 * commits last; leaving by a return or an exception before the commit undoes what it did. An
 * area's name is stored in its own row and again in the rows of its units, so both tables must
 * change together. NewAreaUnits touches no file: it decides the list that AddAreaWithUnits then
 * writes.
 */
#include "units/core/UnitsDatabaseEdits.h"

#include "files/core/TextFile.h"
#include "files/plain/FileNames.h"
#include "frame/plain/NumberText.h"
#include "units/core/UnitsConnection.h"

#include <QFile>

#include <optional>

namespace vx {

namespace {

using Mode = UnitsConnection::Mode;

// Runs inside the caller's transaction and does not commit. The bound values must stay in the
// order of the column list. The index and the name of the area are stored as given, so the caller
// must pass a pair that belongs together.
int insertUnit(UnitsConnection& c, int areaIndex, const std::string& area, const UnitFields& u) {
    const QSqlQuery q =
        c.run(QStringLiteral("INSERT INTO [Units] ([Area Index], [Measurement Area], [Units], "
                             "[Description], [Units Group], [Multipliers]) "
                             "VALUES (?, ?, ?, ?, ?, ?)"),
              {areaIndex, qs(area), qs(u.units), qs(u.description), qs(u.group), u.multiplier});
    return q.lastInsertId().toInt();
}

} // namespace

std::vector<UnitFields> NewAreaUnits(const NewAreaEntries& e) {
    const UnitFields& typed = e.unit;
    // A box that was not entered may still show a value of another area's unit, so its content is
    // dropped here.
    const double m = e.multiplierEntered ? typed.multiplier : 0;
    const std::string group = e.groupEntered ? typed.group : std::string();
    const std::string description = e.descriptionEntered ? typed.description : std::string();
    // With primary "V" and "mV" entered at 0.001, the result is V at 1, then mV at 0.001. The
    // names are compared exactly, so "mV" and "MV" differ.
    if (e.unitEntered && !typed.units.empty() && typed.units != e.primary) {
        return {{e.primary, {}, {}, 1}, {typed.units, description, group, m == 0 ? 1 : m}};
    }
    // Both 0 (empty box) and 1 agree with a primary unit; 5, for example, gives the empty list,
    // which the caller must take as a refusal.
    if (m != 0 && m != 1) {
        return {}; // the primary unit given another multiplier
    }
    return {{e.primary, description, group, 1}};
}

// An empty list of units would still add the area, so a refusal by NewAreaUnits has to be caught
// before this call.
int AddAreaWithUnits(const std::string& path, const std::string& area,
                     const std::vector<UnitFields>& units) {
    UnitsConnection c(path, Mode::ReadWrite);
    UnitsConnection::Transaction t(c);
    // The area goes in first because its new index is needed for each unit's row.
    const int areaIndex =
        c.run(QStringLiteral("INSERT INTO [Areas] ([Measurement Area]) VALUES (?)"), {qs(area)})
            .lastInsertId()
            .toInt();
    for (const UnitFields& unit : units) {
        insertUnit(c, areaIndex, area, unit);
    }
    t.commit();
    return areaIndex;
}

int AddUnit(const std::string& path, int areaIndex, const std::string& area,
            const UnitFields& unit) {
    UnitsConnection c(path, Mode::ReadWrite);
    UnitsConnection::Transaction t(c);
    const int unitsIndex = insertUnit(c, areaIndex, area, unit);
    t.commit();
    return unitsIndex;
}

bool RenameArea(const std::string& path, int areaIndex, const std::string& name) {
    UnitsConnection c(path, Mode::ReadWrite);
    UnitsConnection::Transaction t(c);
    // The area's row is updated first because its row count shows whether the index exists. The
    // count for the units proves nothing: an area without units changes no row there.
    const QSqlQuery area =
        c.run(QStringLiteral("UPDATE [Areas] SET [Measurement Area] = ? WHERE [Area Index] = ?"),
              {qs(name), areaIndex});
    if (area.numRowsAffected() < 1) {
        return false;
    }
    c.run(QStringLiteral("UPDATE [Units] SET [Measurement Area] = ? WHERE [Area Index] = ?"),
          {qs(name), areaIndex});
    t.commit();
    return true;
}

bool UpdateUnit(const std::string& path, int unitsIndex, const UnitFields& unit) {
    UnitsConnection c(path, Mode::ReadWrite);
    UnitsConnection::Transaction t(c);
    // SQLite counts the rows matched, not those whose values differ, so saving a unit unchanged
    // still returns true.
    const QSqlQuery q = c.run(
        QStringLiteral("UPDATE [Units] SET [Units] = ?, [Description] = ?, [Units Group] = ?, "
                       "[Multipliers] = ? WHERE [Units Index] = ?"),
        {qs(unit.units), qs(unit.description), qs(unit.group), unit.multiplier, unitsIndex});
    if (q.numRowsAffected() < 1) {
        return false;
    }
    t.commit();
    return true;
}

bool DeleteArea(const std::string& path, int areaIndex) {
    UnitsConnection c(path, Mode::ReadWrite);
    UnitsConnection::Transaction t(c);
    // The units are deleted before it is known whether the area exists; the row count of the
    // second statement decides whether both deletions are kept.
    c.run(QStringLiteral("DELETE FROM [Units] WHERE [Area Index] = ?"), {areaIndex});
    const QSqlQuery q =
        c.run(QStringLiteral("DELETE FROM [Areas] WHERE [Area Index] = ?"), {areaIndex});
    if (q.numRowsAffected() < 1) {
        return false; // rolled back: the units stay too
    }
    t.commit();
    return true;
}

bool DeleteUnit(const std::string& path, int areaIndex, int unitsIndex) {
    UnitsConnection c(path, Mode::ReadWrite);
    UnitsConnection::Transaction t(c);
    // Both indices must match, so a unit index that belongs to another area deletes nothing.
    const QSqlQuery q =
        c.run(QStringLiteral("DELETE FROM [Units] WHERE [Area Index] = ? AND [Units Index] = ?"),
              {areaIndex, unitsIndex});
    if (q.numRowsAffected() < 1) {
        return false;
    }
    t.commit();
    return true;
}

int CountAreas(const std::string& path) {
    UnitsConnection c(path, Mode::ReadOnly);
    QSqlQuery q = c.run(QStringLiteral("SELECT COUNT(*) FROM [Areas]"));
    // COUNT gives one row even for an empty table, so a table without areas yields 0 through the
    // value itself.
    return q.next() ? q.value(0).toInt() : 0;
}

std::string UnitsDatabaseFileName(const std::string& chosen) {
    std::string path = TrimBlanks(chosen);
    if (path.empty()) {
        return path;
    }
    const std::string title = GetFileTitle(path).empty() ? path : GetFileTitle(path);
    const auto dot = title.rfind('.');
    // The extension is compared in lower case: "cal.DB" is returned as typed, while "cal.txt" goes
    // on to AddDefaultExtension.
    if (dot != std::string::npos && QString::fromStdString(title.substr(dot + 1)).toLower() ==
                                        QLatin1String(kUnitsDatabaseExtension)) {
        return path;
    }
    // Only path is used after the call; the title and folder are received and dropped.
    std::string fileTitle;
    std::string folder;
    std::string extension = kUnitsDatabaseExtension;
    AddDefaultExtension(path, fileTitle, folder, extension);
    return path;
}

void CopyUnitsDatabase(const std::string& from, const std::string& to) {
    UnitsConnection source(from, Mode::ReadOnly);
    if (!source.isOpen()) {
        throw UnitsDatabaseError(source.error());
    }
    // Holds an engine error caught inside the callback, so that it can be thrown with its state()
    // once ReplaceFileWith has returned.
    std::optional<UnitsDatabaseError> refused;
    QString writeError;
    const bool copied = ReplaceFileWith(
        qs(to),
        [&](int, const QByteArray& temporary, QString* why) {
            const QString copy = QFile::decodeName(temporary);
            bool whole = false;
            try {
                // The engine writes the database as one read of it sees it; the copy's file
                // name is a bound value.
                source.run(QStringLiteral("VACUUM INTO ?"), {copy});
                // The full check reads the finished copy through a connection of its own, before
                // the target is replaced.
                whole = CheckUnitsDatabase(copy.toStdString(), UnitsCheck::Full) ==
                        UnitsDatabaseState::Usable;
                if (!whole && why) {
                    *why = QStringLiteral("The copy did not pass the database check.");
                }
            } catch (const UnitsDatabaseError& e) {
                // whole is still false here, so the callback reports failure and the cleanup below
                // still runs.
                refused = e;
            }
            // Whatever the engine kept beside the copy goes with it.
            for (const char* suffix : {"-journal", "-wal", "-shm"}) {
                QFile::remove(copy + QLatin1String(suffix));
            }
            return whole;
        },
        &writeError);
    // Tested before copied, since the engine's error says more than the general write failure and
    // carries the state.
    if (refused) {
        throw *refused;
    }
    if (!copied) {
        throw UnitsDatabaseError(writeError.toStdString());
    }
}

} // namespace vx
