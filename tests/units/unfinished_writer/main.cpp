// Another program writing to a units database, for the tests of a write left unfinished:
//
//   unfinished_writer <database>
//
// It takes the database for itself (BEGIN EXCLUSIVE) with a page cache of two pages, so that
// the changes it makes spill into the database file while the rollback journal beside it holds
// the pages they replaced; it changes every unit's description and deletes every third unit,
// prints "HOLDING" once the changes are on disk, and then waits, never committing, until it is
// ended. Ended with SIGKILL it leaves the database mid-write: the file with changes no one
// committed and the journal that undoes them. Its exit code is 1 when a statement failed.
#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <iostream>

#include <unistd.h>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::cerr << "usage: unfinished_writer <database>" << std::endl;
        return 2;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    db.setDatabaseName(QString::fromLocal8Bit(argv[1]));
    if (!db.open()) {
        std::cerr << db.lastError().text().toStdString() << std::endl;
        return 1;
    }
    QSqlQuery q(db);
    for (const char* sql :
         {"PRAGMA cache_size=2", "BEGIN EXCLUSIVE",
          "UPDATE [Units] SET [Description] = 'uncommitted ' || [Units Index]",
          "DELETE FROM [Units] WHERE [Units Index] % 3 = 0",
          "UPDATE [Areas] SET [Measurement Area] = 'uncommitted ' || [Area Index]"}) {
        if (!q.exec(QLatin1String(sql))) {
            std::cerr << sql << ": " << q.lastError().text().toStdString() << std::endl;
            return 1;
        }
    }
    std::cout << "HOLDING" << std::endl;
    for (;;) {
        pause();
    }
}
