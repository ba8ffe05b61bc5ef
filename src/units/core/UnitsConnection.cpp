#include "units/core/UnitsConnection.h"

#include "units/core/UnitsDatabase.h"

#include <QFileInfo>
#include <QSqlError>
#include <QUrl>

#include <atomic>

namespace vx {

namespace {

QString uniqueConnectionName() {
    static std::atomic<unsigned long long> counter{0};
    return QStringLiteral("vx-units-%1").arg(++counter);
}

std::string errorText(const QSqlError& e) {
    QString text = e.databaseText();
    if (text.isEmpty()) {
        text = e.text();
    }
    return text.toStdString();
}

// The engine's primary result codes that tell a busy or a damaged file.
constexpr int kBusy = 5;
constexpr int kLocked = 6;
constexpr int kCorrupt = 11;
constexpr int kNotADatabase = 26;
// The engine's extended result code of a read-only connection that met a write left unfinished
// (a hot journal), which only a connection that may write can undo.
constexpr int kReadOnlyRollback = 8 | (3 << 8);

UnitsDatabaseState stateOf(const QSqlError& e) {
    bool number = false;
    const int extended = e.nativeErrorCode().toInt(&number);
    if (!number) {
        return UnitsDatabaseState::Usable;
    }
    if (extended == kReadOnlyRollback) {
        return UnitsDatabaseState::Unfinished;
    }
    const int code = extended & 0xFF; // extended codes keep the primary one low
    if (code == kBusy || code == kLocked) {
        return UnitsDatabaseState::InUse;
    }
    if (code == kCorrupt || code == kNotADatabase) {
        return UnitsDatabaseState::Damaged;
    }
    return UnitsDatabaseState::Usable;
}

} // namespace

void UnitsConnection::fail(const QSqlError& e) const {
    const UnitsDatabaseState state = stateOf(e);
    if (state == UnitsDatabaseState::Usable) {
        throw UnitsDatabaseError(errorText(e));
    }
    throw UnitsDatabaseError(UnitsDatabaseRefusal(path_, state), state);
}

UnitsConnection::UnitsConnection(const std::string& path, Mode mode)
    : path_(path), mode_(mode), name_(uniqueConnectionName()) {
    const QString file = qs(path);
    if (path.empty() || !QFileInfo(file).isFile()) {
        error_ = "The file does not exist.";
        return;
    }
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
    // The file is opened by a URI whose mode never creates one.
    QString uri =
        QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()).toString(QUrl::FullyEncoded);
    uri += mode == Mode::ReadOnly ? QStringLiteral("?mode=ro") : QStringLiteral("?mode=rw");
    db_->setDatabaseName(uri);
    db_->setConnectOptions(
        QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(kUnitsBusyWaitMs));
    open_ = db_->open();
    if (!open_) {
        error_ = errorText(db_->lastError());
    }
}

UnitsConnection::~UnitsConnection() {
    if (db_) {
        db_->close();
        db_.reset();
        QSqlDatabase::removeDatabase(name_);
    }
}

QSqlQuery UnitsConnection::run(const QString& sql, std::initializer_list<QVariant> values) {
    try {
        return runOnce(sql, values);
    } catch (const UnitsDatabaseError& e) {
        if (mode_ != Mode::ReadOnly || e.state() != UnitsDatabaseState::Unfinished) {
            throw;
        }
    }
    const UnitsDatabaseState undone = undoUnfinishedWrite(path_);
    if (undone != UnitsDatabaseState::Usable) {
        throw UnitsDatabaseError(UnitsDatabaseRefusal(path_, undone), undone);
    }
    return runOnce(sql, values); // on the committed database
}

QSqlQuery UnitsConnection::runOnce(const QString& sql, std::initializer_list<QVariant> values) {
    if (!open_) {
        throw UnitsDatabaseError(error_);
    }
    QSqlQuery query(*db_);
    query.setForwardOnly(true);
    if (!query.prepare(sql)) {
        fail(query.lastError());
    }
    for (const QVariant& v : values) {
        query.addBindValue(v);
    }
    if (!query.exec()) {
        fail(query.lastError());
    }
    return query;
}

UnitsDatabaseState UnitsConnection::undoUnfinishedWrite(const std::string& path) {
    // The engine writes the journal's pages back into the database and then deletes the
    // journal: both files and their folder must be writable, or it would be left half done.
    const QFileInfo database(qs(path));
    const QFileInfo journal(qs(path + "-journal"));
    if (!QFileInfo(database.absolutePath()).isWritable() || !database.isWritable() ||
        (journal.exists() && !journal.isWritable())) {
        return UnitsDatabaseState::Unfinished;
    }
    UnitsConnection writer(path, Mode::ReadWrite);
    if (!writer.isOpen()) {
        return UnitsDatabaseState::Unfinished;
    }
    try {
        // Its first read takes the lock under which the engine undoes the write.
        writer.run(QStringLiteral("SELECT COUNT(*) FROM sqlite_master"));
    } catch (const UnitsDatabaseError& e) {
        return e.state() == UnitsDatabaseState::InUse ? UnitsDatabaseState::InUse
                                                      : UnitsDatabaseState::Unfinished;
    }
    return UnitsDatabaseState::Usable;
}

UnitsConnection::Transaction::Transaction(UnitsConnection& c) : c_(c) {
    if (!c_.open_) {
        throw UnitsDatabaseError(c_.error_);
    }
    if (!c_.db_->transaction()) {
        c_.fail(c_.db_->lastError());
    }
}

UnitsConnection::Transaction::~Transaction() {
    if (!done_) {
        c_.db_->rollback();
    }
}

void UnitsConnection::Transaction::commit() {
    if (!c_.db_->commit()) {
        c_.fail(c_.db_->lastError());
    }
    done_ = true;
}

} // namespace vx
