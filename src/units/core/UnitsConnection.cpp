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

} // namespace

UnitsConnection::UnitsConnection(const std::string& path, Mode mode)
    : name_(uniqueConnectionName()) {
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
    db_->setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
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
        throw UnitsDatabaseError(errorText(query.lastError()));
    }
    for (const QVariant& v : values) {
        query.addBindValue(v);
    }
    if (!query.exec()) {
        throw UnitsDatabaseError(errorText(query.lastError()));
    }
    return query;
}

UnitsConnection::Transaction::Transaction(UnitsConnection& c) : c_(c) {
    if (!c_.open_ || !c_.db_->transaction()) {
        throw UnitsDatabaseError(c_.open_ ? errorText(c_.db_->lastError()) : c_.error_);
    }
}

UnitsConnection::Transaction::~Transaction() {
    if (!done_) {
        c_.db_->rollback();
    }
}

void UnitsConnection::Transaction::commit() {
    if (!c_.db_->commit()) {
        throw UnitsDatabaseError(errorText(c_.db_->lastError()));
    }
    done_ = true;
}

} // namespace vx
