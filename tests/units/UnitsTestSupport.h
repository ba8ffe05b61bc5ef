// Units databases for the tests: built in a temporary folder from a few rows.
#pragma once

#include "units/core/UnitsDatabase.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vx::test {

inline UnitRecord unitRow(const char* area, const char* units, double m, const char* group = "",
                          const char* description = "") {
    UnitRecord r;
    r.area = area;
    r.units = units;
    r.multiplier = m;
    r.group = group;
    r.description = description;
    return r;
}

// DC Voltage (mV 0.001, V 1, ppm 1, kV 1000) and Resistance (mΩ, Ω, MΩ, ppm).
inline std::vector<UnitRecord> sampleUnits() {
    return {unitRow("DC Voltage", "mV", 0.001, "", "millivolt"),
            unitRow("DC Voltage", "V", 1, "", "volt"),
            unitRow("DC Voltage", "ppm", 1),
            unitRow("DC Voltage", "kV", 1000),
            unitRow("Resistance", "mΩ", 0.001),
            unitRow("Resistance", "Ω", 1),
            unitRow("Resistance", "MΩ", 1e6),
            unitRow("Resistance", "ppm", 1)};
}

inline std::string buildDatabase(const QString& path, const std::vector<UnitRecord>& rows) {
    std::string error;
    EXPECT_EQ(BuildUnitsDatabaseFile(path.toStdString(), rows, error), BuildResult::Built) << error;
    return path.toStdString();
}

// Every unit of the file, area by area, as "area/unit/description" texts.
inline QStringList unitRows(const std::string& path) {
    QStringList rows;
    for (const std::string& area : ReadAreaNames(path)) {
        for (const UnitRecord& u : ReadAreaUnits(path, area)) {
            rows << QString::fromStdString(area + "/" + u.units + "/" + u.description);
        }
    }
    return rows;
}

// Runs statements on the file directly (to damage a layout, add a trigger, count rows).
class RawDatabase {
public:
    explicit RawDatabase(const QString& path) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        db.setDatabaseName(path);
        EXPECT_TRUE(db.open());
    }
    ~RawDatabase() {
        QSqlDatabase::database(name_).close();
        QSqlDatabase::removeDatabase(name_);
    }
    void exec(const QString& sql) {
        QSqlQuery q(QSqlDatabase::database(name_));
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
    }
    // The first column of the first row of a query, as text.
    QString value(const QString& sql) {
        QSqlQuery q(QSqlDatabase::database(name_));
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        return q.next() ? q.value(0).toString() : QString();
    }

private:
    QString name_ = QStringLiteral("raw-test-connection");
};

} // namespace vx::test
