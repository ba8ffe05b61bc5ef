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

UnitsDatabaseState stateOf(const QSqlError& e) {
    bool number = false;
    const int code = e.nativeErrorCode().toInt(&number) & 0xFF; // extended codes keep it low
    if (!number) {
        return UnitsDatabaseState::Usable;
    }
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
    : path_(path), name_(uniqueConnectionName()) {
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
