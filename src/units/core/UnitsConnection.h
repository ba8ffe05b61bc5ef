// One connection to a units database file for the length of one call: opened under a name of
// its own and removed again when it goes out of scope, so that no connection outlives the
// routine that needed it. Statements declared after the connection end before it. A statement
// that finds the file locked by another program waits for it at most kUnitsBusyWaitMs and
// then fails as InUse; the routines stop at their first failure, so each waits once at most.
#pragma once

#include "frame/core/QtText.h"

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
    // when it fails: the engine's text, or the refusal of a database in use or damaged.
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

    std::string path_;
    QString name_;
    std::optional<QSqlDatabase> db_;
    bool open_ = false;
    std::string error_;
};

} // namespace vx
