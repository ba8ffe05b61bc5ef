// The units database file: its layout and check, the look-ups, the seed database and the
// locate question.
#include "engine/AnalysisState.h"
#include "frame/core/Startup.h"
#include "units/core/SeedUnits.h"
#include "units/core/UnitsDatabase.h"
#include "units/core/UnitsDatabaseEdits.h"

#include "DiskRoom.h"
#include "KeptAnalysis.h"
#include "RecordingUi.h"
#include "TempEnvironment.h"
#include "UnitsTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <vector>

#include <sys/fsuid.h>
#include <unistd.h>

namespace vx {
namespace {

using test::RawDatabase;
using test::RecordingUi;
using test::unitRow;
using test::unitRows;

class UnitsDatabaseTest : public ::testing::Test {
    // First: put back after everything else has gone.
    test::KeptAnalysis keptAnalysis_;

protected:
    QString file(const char* name) const {
        return env_.root() + QLatin1Char('/') + QLatin1String(name);
    }
    test::TempEnvironment env_;
    RecordingUi ui_;
};

const std::string kNotADatabase = "is not a Veltrax units database.";

TEST_F(UnitsDatabaseTest, ANewFilePassesTheCheckWithNoAreasAndIsNeverBuiltTwice) {
    const std::string path = test::buildDatabase(file("new.db"), {});
    EXPECT_TRUE(OpenUnitsDatabase(path));
    EXPECT_TRUE(ui_.messages.empty());
    EXPECT_TRUE(ReadAreaNames(path).empty());

    RawDatabase(file("new.db"))
        .exec(QStringLiteral("INSERT INTO Areas ([Measurement Area]) VALUES ('Kept')"));
    std::string error;
    EXPECT_EQ(BuildUnitsDatabaseFile(path, {}, error), BuildResult::NotCreated);
    EXPECT_EQ(ReadAreaNames(path), std::vector<std::string>{"Kept"}); // left untouched
}

TEST_F(UnitsDatabaseTest, TheLayoutRefusesEmptyAndOverlongNames) {
    const std::string area120(120, 'a');
    const std::string path = test::buildDatabase(file("u.db"), {unitRow(area120.c_str(), "V", 1)});
    EXPECT_EQ(ReadAreaNames(path), std::vector<std::string>{area120}); // stored whole
    // A unit without group or description is stored and listed.
    ASSERT_EQ(ReadAreaUnits(path, area120).size(), 1u);

    const std::string area121(121, 'a');
    for (const UnitRecord& bad :
         {unitRow(area121.c_str(), "V", 1), unitRow("", "V", 1), unitRow("Area", "", 1),
          unitRow("Area", std::string(81, 'u').c_str(), 1),
          unitRow("Area", "V", 1, "ElevenChars")}) {
        std::string error;
        EXPECT_EQ(BuildUnitsDatabaseFile(file("bad.db").toStdString(), {bad}, error),
                  BuildResult::BuildFailed);
        EXPECT_FALSE(error.empty());
        EXPECT_FALSE(QFileInfo::exists(file("bad.db"))) << "the partial file is removed";
    }
}

TEST_F(UnitsDatabaseTest, TheCheckNamesTheFileThatIsNotAUnitsDatabase) {
    struct Case {
        const char* what;
        const char* damage; // statement run on a new file; empty: a text file
        bool passes;
    };
    const Case cases[] = {
        {"third field renamed", "ALTER TABLE Units RENAME COLUMN [Measurement Area] TO Area", true},
        {"more fields after the seventh", "ALTER TABLE Units ADD COLUMN Extra TEXT", true},
        {"fifth field renamed", "ALTER TABLE Units RENAME COLUMN Description TO Notes", false},
        {"only six fields", "ALTER TABLE Units DROP COLUMN Multipliers", false},
        {"Areas' second field renamed",
         "ALTER TABLE Areas RENAME COLUMN [Measurement Area] TO Name", false},
        {"no Units table", "DROP TABLE Units", false},
        {"a text file", "", false},
    };
    for (const Case& c : cases) {
        const QString name = file("check.db");
        QFile::remove(name);
        if (*c.damage) {
            test::buildDatabase(name, {});
            RawDatabase(name).exec(QLatin1String(c.damage));
        } else {
            QFile text(name);
            ASSERT_TRUE(text.open(QIODevice::WriteOnly));
            text.write("Area,Unit\r\nDC Voltage,V\r\n");
        }
        ui_.messages.clear();
        EXPECT_EQ(OpenUnitsDatabase(name.toStdString()), c.passes) << c.what;
        if (c.passes) {
            EXPECT_TRUE(ui_.messages.empty()) << c.what;
        } else {
            ASSERT_EQ(ui_.messages.size(), 1u) << c.what;
            EXPECT_EQ(ui_.messages[0].text, name.toStdString() + "\r\n" + kNotADatabase);
            EXPECT_EQ(ui_.messages[0].title, "Failure Opening Database");
            EXPECT_EQ(ui_.messages[0].style, msg::Exclamation);
        }
    }
    // A missing file is refused and not created.
    EXPECT_FALSE(OpenUnitsDatabase(file("missing.db").toStdString()));
    EXPECT_FALSE(QFileInfo::exists(file("missing.db")));
}

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

void putFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

const std::string kInUse = "is in use by another program. Please try again when that program "
                           "has finished with it.";
const std::string kDamaged = "is damaged and cannot be read as a units database.";

// A database another connection holds locked: each routine gives up after one short wait
// and says the file is in use; nothing is written, and once the lock goes all is as before.
TEST_F(UnitsDatabaseTest, ADatabaseLockedByAnotherConnectionIsCalledInUseAndLeftAsItWas) {
    const QString name = file("held.db");
    const std::string path = test::buildDatabase(name, test::sampleUnits());
    const QByteArray before = bytesOf(name);
    {
        RawDatabase holder(name);
        holder.exec(QStringLiteral("BEGIN EXCLUSIVE"));

        EXPECT_EQ(CheckUnitsDatabase(path), UnitsDatabaseState::InUse);
        EXPECT_TRUE(ui_.messages.empty());
        EXPECT_FALSE(OpenUnitsDatabase(path));
        ASSERT_EQ(ui_.messages.size(), 1u);
        EXPECT_EQ(ui_.messages[0].text, path + "\r\n" + kInUse);
        EXPECT_EQ(ui_.messages[0].title, "Failure Opening Database");
        EXPECT_EQ(ui_.messages[0].style, msg::Exclamation);

        // The list reads and look-ups fail with the same words; the edits change nothing.
        for (const auto& routine : std::vector<std::function<void()>>{
                 [&] { ReadAreaNames(path); }, [&] { ReadAreaUnits(path, "DC Voltage"); },
                 [&] { GetAreaIndex(path, "DC Voltage"); }}) {
            try {
                routine();
                ADD_FAILURE() << "a locked database was read";
            } catch (const UnitsDatabaseError& e) {
                EXPECT_EQ(e.state(), UnitsDatabaseState::InUse);
                EXPECT_EQ(e.what(), path + "\r\n" + kInUse);
            }
        }
        EXPECT_FALSE(AreaExists(path, "DC Voltage"));
        holder.exec(QStringLiteral("ROLLBACK"));
    }
    EXPECT_EQ(bytesOf(name), before);
    EXPECT_EQ(CheckUnitsDatabase(path), UnitsDatabaseState::Usable);
    EXPECT_TRUE(AreaExists(path, "DC Voltage"));
}

// Damaged files are called damaged, other files not units databases; none is changed.
TEST_F(UnitsDatabaseTest, ACutShortOrCorruptedDatabaseIsCalledDamagedAndLeftAsItWas) {
    const QString whole = file("whole.db");
    test::buildDatabase(whole, test::sampleUnits());
    const QByteArray good = bytesOf(whole);
    constexpr int kPage = 4096; // the engine's default page size
    ASSERT_GE(good.size(), 3 * kPage);
    QByteArray lastPageOverwritten = good;
    lastPageOverwritten.replace(good.size() - kPage, kPage, QByteArray(kPage, '\x55'));
    struct Case {
        const char* what;
        QByteArray bytes;
        UnitsDatabaseState state;
    };
    const Case cases[] = {
        {"one page short", good.left(good.size() - kPage), UnitsDatabaseState::Damaged},
        {"cut to its first page", good.left(kPage), UnitsDatabaseState::Damaged},
        {"cut inside the header", good.left(100), UnitsDatabaseState::Damaged},
        {"cut inside the header's name", good.left(10), UnitsDatabaseState::Damaged},
        {"last page overwritten", lastPageOverwritten, UnitsDatabaseState::Damaged},
        {"a text file", "Area,Unit\r\nDC Voltage,V\r\n", UnitsDatabaseState::NotUnitsDatabase},
        {"an empty file", QByteArray(), UnitsDatabaseState::NotUnitsDatabase},
    };
    for (const Case& c : cases) {
        const QString name = file("damaged.db");
        putFile(name, c.bytes);
        const std::string path = name.toStdString();
        ui_.messages.clear();
        EXPECT_EQ(CheckUnitsDatabase(path), c.state) << c.what;
        EXPECT_FALSE(OpenUnitsDatabase(path)) << c.what;
        ASSERT_EQ(ui_.messages.size(), 1u) << c.what;
        EXPECT_EQ(ui_.messages[0].text,
                  path + "\r\n" +
                      (c.state == UnitsDatabaseState::Damaged ? kDamaged : kNotADatabase))
            << c.what;
        EXPECT_EQ(ui_.messages[0].title, "Failure Opening Database");
        EXPECT_EQ(bytesOf(name), c.bytes) << c.what;
        EXPECT_EQ(QDir(env_.root()).entryList({QStringLiteral("damaged.db*")}, QDir::Files),
                  QStringList{QStringLiteral("damaged.db")})
            << c.what << ": no journal or other file left";
    }
    EXPECT_EQ(CheckUnitsDatabase(whole.toStdString()), UnitsDatabaseState::Usable);
    EXPECT_EQ(CheckUnitsDatabase(file("missing.db").toStdString()), UnitsDatabaseState::Missing);
}

// A copy that cannot be written whole (the disk runs out of room, the folder is gone) is
// refused with its reason and leaves the target as it was and no file behind; a copy that
// can is the database, whole, in place of the target.
TEST_F(UnitsDatabaseTest, ACopyIsWrittenWholeInPlaceOfTheTargetOrNotAtAll) {
    const std::string path = test::buildDatabase(file("units.db"), test::sampleUnits());
    const QString target = file("copy.db");
    putFile(target, "old copy");
    struct Case {
        const char* what;
        std::string to;
        rlim_t room;
        std::string reason; // the start of the reason given
    };
    const Case cases[] = {
        {"disk full", target.toStdString(), 6000, ""},
        {"no folder", file("gone/copy.db").toStdString(), RLIM_INFINITY,
         "Cannot create a file in the folder: " + std::string(std::strerror(ENOENT))},
    };
    for (const Case& c : cases) {
        bool copied = false;
        try {
            test::DiskRoom room(c.room);
            ASSERT_TRUE(room.ok());
            CopyUnitsDatabase(path, c.to);
            copied = true; // said once the room is back (DiskRoom.h)
        } catch (const UnitsDatabaseError& e) {
            EXPECT_EQ(e.state(), UnitsDatabaseState::Usable) << c.what;
            EXPECT_EQ(std::string(e.what()).substr(0, c.reason.size()), c.reason) << c.what;
            EXPECT_FALSE(std::string(e.what()).empty()) << c.what;
        }
        EXPECT_FALSE(copied) << c.what;
        EXPECT_EQ(bytesOf(target), QByteArray("old copy")) << c.what;
        EXPECT_EQ(QDir(env_.root()).entryList(QDir::Files | QDir::Hidden),
                  QStringList({QStringLiteral("copy.db"), QStringLiteral("units.db")}))
            << c.what;
    }
    CopyUnitsDatabase(path, target.toStdString());
    EXPECT_EQ(CheckUnitsDatabase(target.toStdString(), UnitsCheck::Full),
              UnitsDatabaseState::Usable);
    EXPECT_EQ(ReadAreaUnits(target.toStdString(), "Resistance").size(), 4u);
    EXPECT_EQ(QDir(env_.root()).entryList(QDir::Files | QDir::Hidden),
              QStringList({QStringLiteral("copy.db"), QStringLiteral("units.db")}));
}

// ------------------------------------------------------------------ a write left unfinished

// Some 30 pages of units in three areas: more than a page cache of two holds.
std::vector<UnitRecord> manyUnits() {
    std::vector<UnitRecord> rows;
    for (int i = 0; i < 300; ++i) {
        const std::string unit = "u" + std::to_string(i);
        const std::string description = "unit number " + std::to_string(i) + std::string(80, '.');
        rows.push_back(unitRow(i % 3 == 0   ? "Length"
                               : i % 3 == 1 ? "Mass"
                                            : "Time",
                               unit.c_str(), i + 1, "", description.c_str()));
    }
    return rows;
}

// Another program takes the database for a write, its changes spilled into the file, and is
// killed in the middle of it (SIGKILL): the file holds changes no one committed, and the
// rollback journal beside it the pages they replaced.
void leaveMidWrite(const QString& database) {
    QProcess writer;
    writer.start(QStringLiteral(UNFINISHED_WRITER_PATH), {database});
    ASSERT_TRUE(writer.waitForStarted());
    ASSERT_TRUE(writer.waitForReadyRead(20000)) << writer.readAllStandardError().toStdString();
    ASSERT_EQ(writer.readLine().trimmed(), QByteArray("HOLDING"));
    writer.kill();
    ASSERT_TRUE(writer.waitForFinished());
    ASSERT_EQ(writer.exitStatus(), QProcess::CrashExit);
    ASSERT_TRUE(QFileInfo(database + QStringLiteral("-journal")).size() > 0);
}

// A database left mid-write is undone as the database engine undoes it, by the check that comes
// first (the units editor's load, the area lists' load, Open Database) or by the first read,
// and then used: its committed rows, the file as it was before the write, no journal left.
TEST_F(UnitsDatabaseTest, ADatabaseLeftMidWriteIsUndoneAndUsedWithItsCommittedRows) {
    const QString name = file("units.db");
    const std::string path = test::buildDatabase(name, manyUnits());
    const QStringList committed = unitRows(path);
    const QByteArray before = bytesOf(name);
    struct Case {
        const char* what;
        std::function<void()> use;
    };
    const Case cases[] = {
        {"the check", [&] { EXPECT_TRUE(OpenUnitsDatabase(path)); }},
        {"a read of the areas",
         [&] {
             EXPECT_EQ(ReadAreaNames(path), (std::vector<std::string>{"Length", "Mass", "Time"}));
         }},
        {"a copy", [&] { CopyUnitsDatabase(path, file("copy.db").toStdString()); }},
    };
    for (const Case& c : cases) {
        leaveMidWrite(name);
        ASSERT_NE(bytesOf(name), before) << c.what << ": the uncommitted changes are on disk";
        ui_.messages.clear();
        c.use();
        EXPECT_TRUE(ui_.messages.empty()) << c.what;
        EXPECT_FALSE(QFileInfo::exists(name + QStringLiteral("-journal"))) << c.what;
        EXPECT_EQ(bytesOf(name), before) << c.what;
        EXPECT_EQ(CheckUnitsDatabase(path, UnitsCheck::Full), UnitsDatabaseState::Usable) << c.what;
        EXPECT_EQ(unitRows(path), committed) << c.what;
    }
    EXPECT_EQ(unitRows(file("copy.db").toStdString()), committed);
}

// This thread's file accesses as the user nobody, for the length of its life, when the tests
// run as root (who writes into a folder without write permission): nobody may write neither the
// folder nor the files, which root owns. Otherwise it changes nothing.
class FileAccessAsNobody {
public:
    FileAccessAsNobody() {
        if (geteuid() == 0) {
            setfsgid(65534);
            setfsuid(65534);
            active_ = true;
        }
    }
    ~FileAccessAsNobody() {
        if (active_) {
            setfsuid(0);
            setfsgid(0);
        }
    }
    FileAccessAsNobody(const FileAccessAsNobody&) = delete;
    FileAccessAsNobody& operator=(const FileAccessAsNobody&) = delete;

private:
    bool active_ = false;
};

// Where the write cannot be undone (a folder the program may not write to), the database is
// told as left unfinished by a program that stopped, with what to do, never as another kind of
// file; the database and its journal are left exactly as they are, and once the folder may be
// written to the database is undone and used.
TEST_F(UnitsDatabaseTest, ADatabaseLeftMidWriteInAReadOnlyFolderIsToldUnfinishedAndLeftAsItIs) {
    const QString folder = file("shared");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString name = folder + QStringLiteral("/units.db");
    const QString journal = name + QStringLiteral("-journal");
    const std::string path = test::buildDatabase(name, manyUnits());
    const QStringList committed = unitRows(path);
    leaveMidWrite(name);
    const QByteArray database = bytesOf(name);
    const QByteArray undo = bytesOf(journal);
    const auto readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    for (const QString& f : {name, journal}) {
        ASSERT_TRUE(QFile::setPermissions(f, readOnly | QFile::WriteOwner));
    }
    ASSERT_TRUE(QFile::setPermissions(env_.root(), readOnly | QFile::WriteOwner | QFile::ExeOwner |
                                                       QFile::ExeGroup | QFile::ExeOther));
    ASSERT_TRUE(QFile::setPermissions(folder, readOnly | QFile::ExeOwner | QFile::ExeGroup |
                                                  QFile::ExeOther));
    struct Writable { // the folder again, whatever happens, so that it can be removed
        QString folder;
        ~Writable() {
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
    } writable{folder};
    const std::string unfinished =
        path + "\r\nwas left unfinished by a program that stopped while it was writing to it. "
               "Veltrax undoes that unfinished write when it may write to the database, to the "
               "file units.db-journal beside it and to their folder: make them writable and try "
               "again. Keep units.db-journal with the database: it holds what undoes the write.";
    {
        FileAccessAsNobody nobody;
        if (QFile probe(folder + QStringLiteral("/probe")); probe.open(QIODevice::WriteOnly)) {
            probe.remove();
            GTEST_SKIP() << "this run may write into a folder without write permission";
        }
        EXPECT_EQ(CheckUnitsDatabase(path), UnitsDatabaseState::Unfinished);
        EXPECT_FALSE(OpenUnitsDatabase(path));
        ASSERT_EQ(ui_.messages.size(), 1u);
        EXPECT_EQ(ui_.messages[0].text, unfinished);
        EXPECT_EQ(ui_.messages[0].title, "Failure Opening Database");
        try {
            ReadAreaNames(path);
            ADD_FAILURE() << "read";
        } catch (const UnitsDatabaseError& e) {
            EXPECT_EQ(e.state(), UnitsDatabaseState::Unfinished);
            EXPECT_EQ(e.what(), unfinished);
        }
    }
    EXPECT_EQ(bytesOf(name), database);
    EXPECT_EQ(bytesOf(journal), undo);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
              QStringList({QStringLiteral("units.db"), QStringLiteral("units.db-journal")}));

    ASSERT_TRUE(QFile::setPermissions(folder, readOnly | QFile::WriteOwner | QFile::ExeOwner));
    EXPECT_EQ(CheckUnitsDatabase(path), UnitsDatabaseState::Usable); // once it may write
    EXPECT_EQ(unitRows(path), committed);
    EXPECT_FALSE(QFileInfo::exists(journal));
}

TEST_F(UnitsDatabaseTest, LookUpsTakeNamesAsValuesAreasWithoutCaseUnitsExactly) {
    const std::vector<UnitRecord> rows = {
        unitRow("O'Brien's \"area\"", "it's", 1), unitRow("50% [x]", "a]b", 2),
        unitRow("Resistance", "mΩ", 0.001), unitRow("Resistance", "MΩ", 1e6),
        unitRow("Other", "V", 1)};
    const std::string path = test::buildDatabase(file("u.db"), rows);
    for (const UnitRecord& r : rows) {
        EXPECT_TRUE(AreaExists(path, r.area)) << r.area;
        EXPECT_TRUE(UnitExists(path, r.area, r.units)) << r.units;
        EXPECT_NE(GetUnitsIndex(path, GetAreaIndex(path, r.area), r.units), 0) << r.units;
    }
    const int resistance = GetAreaIndex(path, "RESISTANCE"); // areas: any case
    EXPECT_EQ(resistance, GetAreaIndex(path, "Resistance"));
    EXPECT_TRUE(AreaExists(path, "resistance"));
    const int milli = GetUnitsIndex(path, resistance, "mΩ");
    const int mega = GetUnitsIndex(path, resistance, "MΩ");
    EXPECT_NE(milli, mega); // units: exactly
    EXPECT_FALSE(UnitExists(path, "Resistance", "mω"));
    EXPECT_FALSE(UnitExists(path, "Resistance", "V")); // a unit of another area
    EXPECT_FALSE(AreaExists(path, "50%"));
    EXPECT_EQ(GetAreaIndex(path, "Absent"), 0);
    EXPECT_EQ(GetUnitsIndex(path, resistance, "Ω"), 0);
    // No path: nothing is found, nothing is opened.
    EXPECT_FALSE(AreaExists("", "Resistance"));
    EXPECT_FALSE(UnitExists("", "Resistance", "mΩ"));
    EXPECT_EQ(GetAreaIndex("", "Resistance"), 0);
    EXPECT_EQ(GetUnitsIndex("", resistance, "mΩ"), 0);
    // A missing file: the existence tests say no, the index look-ups pass the error on.
    const std::string missing = file("missing.db").toStdString();
    EXPECT_FALSE(AreaExists(missing, "Resistance"));
    EXPECT_THROW(GetAreaIndex(missing, "Resistance"), UnitsDatabaseError);
    EXPECT_FALSE(QFileInfo::exists(file("missing.db")));
}

TEST_F(UnitsDatabaseTest, ListsComeInNameAndInGroupThenMultiplierOrder) {
    const std::string path = test::buildDatabase(
        file("u.db"),
        {unitRow("beta", "b2", 2, "G"), unitRow("beta", "b3", 0.5, "G"), unitRow("beta", "b1", 9),
         unitRow("Alpha", "a", 1), unitRow("ALPHA", "A", 1), unitRow("gamma", "g", 1)});
    EXPECT_EQ(ReadAreaNames(path), (std::vector<std::string>{"Alpha", "ALPHA", "beta", "gamma"}));
    std::vector<std::string> units;
    for (const UnitRecord& u : ReadAreaUnits(path, "BETA")) {
        units.push_back(u.units);
    }
    EXPECT_EQ(units, (std::vector<std::string>{"b1", "b3", "b2"})); // no group first
    EXPECT_EQ(ReadAreaUnits(path, "alpha").size(), 2u);             // areas of one name in any case
}

TEST_F(UnitsDatabaseTest, LocatingAMissingDatabase) {
    AnalysisState s;
    s.UnitsDatabaseOpen = true;
    ui_.answer(msg::Cancel);
    EXPECT_FALSE(LocateUnitsDatabase(s));
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].text,
              "Unable to find the units database.\r\nPlease locate the database.");
    EXPECT_EQ(ui_.messages[0].title, "Database Unavailable");
    EXPECT_EQ(ui_.messages[0].style, msg::OkCancel + msg::Critical);
    EXPECT_TRUE(s.UnitsDatabaseOpen); // Cancel at the question changes nothing

    s.UnitsDatabasePath = file("gone.db").toStdString();
    ui_.answer(msg::Ok);
    ui_.chooseFile(std::nullopt);
    EXPECT_FALSE(LocateUnitsDatabase(s));
    EXPECT_FALSE(s.UnitsDatabaseOpen); // a cancelled dialog
    ASSERT_EQ(ui_.fileDialogs.size(), 1u);
    EXPECT_EQ(ui_.fileDialogs[0].title, "Locate the Measurement Units Database");
    EXPECT_EQ(ui_.fileDialogs[0].filter, kUnitsDatabaseFilter);
    EXPECT_EQ(ui_.fileDialogs[0].initialName, s.UnitsDatabasePath);

    const std::string good = test::buildDatabase(file("good.db"), test::sampleUnits());
    ui_.answer(msg::Ok);
    ui_.chooseFile(good);
    EXPECT_TRUE(LocateUnitsDatabase(s));
    EXPECT_EQ(s.UnitsDatabasePath, good);
    EXPECT_TRUE(LocateUnitsDatabase(s)); // now there: no question
    EXPECT_EQ(ui_.messages.size(), 3u);
}

TEST_F(UnitsDatabaseTest, FirstStartCopiesTheSeedAndALaterStartKeepsTheEditedFile) {
    AnalysisState s;
    SetStartupPaths(s);
    const QString path = QString::fromStdString(s.UnitsDatabasePath);
    EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("Measurement Units.db"));
    EXPECT_EQ(QFileInfo(path).absolutePath(), QString::fromStdString(s.HomeDirectory));
    ASSERT_TRUE(QFileInfo(path).isFile());
    EXPECT_TRUE(QFileInfo(path).isWritable());
    EXPECT_TRUE(OpenUnitsDatabase(s.UnitsDatabasePath));
    EXPECT_TRUE(ui_.messages.empty());

    // Multipliers equal their definitions (in = 0.0254 m, lb = 0.45359237 kg, °F = 5/9 K,
    // psi = lbf / in² = 0.45359237 × 9.80665 / 0.0254² Pa), and every area has ppm 1.
    const auto multiplier = [&](const char* area, const char* unit) {
        for (const UnitRecord& u : ReadAreaUnits(s.UnitsDatabasePath, area)) {
            if (u.units == unit) {
                return u.multiplier;
            }
        }
        return -1.0;
    };
    EXPECT_EQ(multiplier("Length", "in"), 0.0254);
    EXPECT_EQ(multiplier("Length", "ft"), 0.3048);
    EXPECT_EQ(multiplier("Mass", "lb"), 0.45359237);
    EXPECT_EQ(multiplier("Temperature", "°F"), 5.0 / 9.0);
    EXPECT_NEAR(multiplier("Pressure", "psi"), 6894.757293168361, 1e-9);
    EXPECT_EQ(multiplier("Resistance", "MΩ"), 1e6);
    const std::vector<std::string> areas = ReadAreaNames(s.UnitsDatabasePath);
    EXPECT_GE(areas.size(), 12u);
    for (const std::string& area : areas) {
        EXPECT_EQ(multiplier(area.c_str(), "ppm"), 1) << area;
    }

    RawDatabase(path).exec(QStringLiteral("DELETE FROM Units WHERE Units = 'ft'"));
    AnalysisState later;
    SetStartupPaths(later);
    EXPECT_EQ(later.UnitsDatabasePath, s.UnitsDatabasePath);
    EXPECT_EQ(multiplier("Length", "ft"), -1.0); // the edited file is kept
}

} // namespace
} // namespace vx
