// One connection to a units database file for the length of one call: opened under a name of
// its own and removed again when it goes out of scope, so that no connection outlives the
// routine that needed it. Statements declared after the connection end before it. A statement
// that finds the file locked by another program waits for it at most kUnitsBusyWaitMs and
// then fails as InUse; the routines stop at their first failure, so each waits once at most.
//
// A program that stops in the middle of a write (killed, or the machine going down) leaves the
// database with changes no one committed and, beside it, the rollback journal that undoes them.
// The database engine undoes such a write on the first read of a connection that may write; a
// read-only connection cannot, so its statement that meets one has it undone by a connection
// that may write, for one moment, and then runs again on the committed database. Where that
// cannot be done (the folder, the database or its journal not writable) nothing is touched
// and the statement fails as Unfinished.
#pragma once

#include "frame/core/QtText.h"
#include "units/core/UnitsDatabase.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <initializer_list>
#include <optional>
#include <string>

namespace vx {

inline constexpr int kUnitsBusyWaitMs = 250;

class UnitsConnection {
public:
    enum class Mode {
        ReadOnly,  // an existing file, read only
        ReadWrite, // an existing file
    };
    // Opens the file at path; a missing file is not created (isOpen() is then false).
    UnitsConnection(const std::string& path, Mode mode);
    ~UnitsConnection();
    UnitsConnection(const UnitsConnection&) = delete;
    UnitsConnection& operator=(const UnitsConnection&) = delete;

    bool isOpen() const { return open_; }
    // The engine's text of the last failure of the connection.
    const std::string& error() const { return error_; }
    QSqlDatabase& db() { return *db_; }

    // A statement prepared with its values bound in order and run; throws UnitsDatabaseError
    // when it fails: the engine's text, or the refusal of a database in use, left mid-write or
    // damaged.
    QSqlQuery run(const QString& sql, std::initializer_list<QVariant> values = {});

    // A transaction that rolls back unless committed; commit() throws UnitsDatabaseError.
    class Transaction {
    public:
        explicit Transaction(UnitsConnection& c);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        void commit();

    private:
        UnitsConnection& c_;
        bool done_ = false;
    };

private:
    [[noreturn]] void fail(const QSqlError& e) const;
    QSqlQuery runOnce(const QString& sql, std::initializer_list<QVariant> values);
    // Undoes the write a stopped program left in the journal of the file at path: Usable when
    // done, InUse when another program holds the file, Unfinished when it cannot be done here
    // (then nothing was touched).
    static UnitsDatabaseState undoUnfinishedWrite(const std::string& path);

    std::string path_;
    Mode mode_;
    QString name_;
    std::optional<QSqlDatabase> db_;
    bool open_ = false;
    std::string error_;
};

} // namespace vx
