// The area and units lists of other windows filled from the units database.
#include "engine/AnalysisState.h"
#include "units/ui/UnitsLists.h"

#include "KeptAnalysis.h"
#include "RecordingUi.h"
#include "TempEnvironment.h"
#include "UnitsTestSupport.h"

#include <QComboBox>
#include <QFile>

#include <gtest/gtest.h>

namespace vx {
namespace {

using test::RecordingUi;
using test::unitRow;

class UnitsListsTest : public ::testing::Test {
    // First: put back after everything else has gone.
    test::KeptAnalysis keptAnalysis_;

protected:
    void SetUp() override {
        saved_ = state();
        state().UnitsDatabasePath = test::buildDatabase(
            env_.root() + QStringLiteral("/u.db"),
            {unitRow("DC Voltage", "mV", 0.001), unitRow("DC Voltage", "V", 1),
             unitRow("DC Voltage", "ppm", 1), unitRow("DC Voltage", "kV", 1000),
             unitRow("Ratio", "ppm", 1), unitRow("Ratio", "part", 0.5), unitRow("Ratio", "x", 2)});
    }
    void TearDown() override { state() = saved_; }
    QStringList entries() const {
        QStringList all;
        for (int i = 0; i < box_.count(); ++i) {
            all << box_.itemText(i);
        }
        return all;
    }
    test::TempEnvironment env_;
    RecordingUi ui_;
    QComboBox box_;
    AnalysisState saved_;
};

TEST_F(UnitsListsTest, UnitsListSelectsTheWantedOrTheDefaultUnit) {
    struct Case {
        const char* area;
        const char* wanted;
        int selected;
        const char* wantedAfter;
    };
    const Case cases[] = {
        {"DC Voltage", "", 1, ""},     // the last unit of multiplier 1 that is not ppm
        {"DC Voltage", " V ", 1, "V"}, // trimmed, also in the caller's text
        {"DC Voltage", "v", 0, "v"},   // exact: another case matches nothing
        {"DC Voltage", "ppm", 2, "ppm"},
        {"dc voltage", "kV", 3, "kV"}, // the area in any case
        {"Ratio", "", 0, ""},          // no unit of multiplier 1 but ppm: the first
    };
    for (const Case& c : cases) {
        std::string wanted = c.wanted;
        LoadUnitsCombo(&box_, c.area, wanted);
        EXPECT_EQ(box_.currentIndex(), c.selected) << c.area << " / " << c.wanted;
        EXPECT_EQ(wanted, c.wantedAfter);
    }
    const AnalysisState& s = state();
    std::string empty;
    LoadUnitsCombo(&box_, "DC Voltage", empty);
    EXPECT_EQ(entries(), QStringList({"mV", "V", "ppm", "kV"}));
    EXPECT_EQ(s.UnitMultipliers.upperBound(), 3);
    EXPECT_EQ(s.UnitMultipliers[-1], 0);
    EXPECT_EQ(s.UnitMultipliers[0], 0.001);
    EXPECT_EQ(s.UnitMultipliers[3], 1000);

    // An empty area keeps the entries and multipliers, with no selection.
    std::string none;
    LoadUnitsCombo(&box_, "", none);
    EXPECT_EQ(box_.currentIndex(), -1);
    EXPECT_EQ(box_.count(), 4);
    // An area without units: an empty list, the multipliers as they were.
    LoadUnitsCombo(&box_, "Absent", none);
    EXPECT_EQ(box_.count(), 0);
    EXPECT_EQ(s.UnitMultipliers[3], 1000);
    EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(UnitsListsTest, AreaListAndItsFailures) {
    AnalysisState& s = state();
    LoadMeasurementAreas(&box_);
    EXPECT_FALSE(s.OperationFailed);
    EXPECT_EQ(entries(), QStringList({"DC Voltage", "Ratio"}));
    EXPECT_EQ(box_.currentIndex(), -1);

    std::string area = "Ratio";
    RestoreComboSelection(&box_, area);
    EXPECT_EQ(box_.currentIndex(), 1);
    area = "ratio"; // exact: the first entry
    RestoreComboSelection(&box_, area);
    EXPECT_EQ(box_.currentIndex(), 0);
    area = "None";
    RestoreComboSelection(&box_, area);
    EXPECT_EQ(area, "");
    EXPECT_EQ(box_.currentIndex(), -1);

    // A file that is not a units database: its message, then "Missing Database"; the list
    // is left as it was.
    const QString text = env_.root() + QStringLiteral("/text.db");
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a database\r\n");
    f.close();
    s.UnitsDatabasePath = text.toStdString();
    LoadMeasurementAreas(&box_);
    EXPECT_TRUE(s.OperationFailed);
    EXPECT_EQ(ui_.titles(),
              (std::vector<std::string>{"Failure Opening Database", "Missing Database"}));
    EXPECT_EQ(ui_.messages[1].style, msg::Critical);
    EXPECT_EQ(ui_.messages[1].text,
              "The measurement units database was not located.  To locate this database, attempt "
              "to open the Update Measurement Units screen and follow the on-screen instructions.");
    EXPECT_EQ(box_.count(), 2);

    // A database in use by another program: only its own message, nothing to locate.
    const std::string held = test::buildDatabase(env_.root() + QStringLiteral("/held.db"),
                                                 {test::unitRow("Mass", "kg", 1)});
    s.UnitsDatabasePath = held;
    ui_.messages.clear();
    {
        test::RawDatabase holder(QString::fromStdString(held));
        holder.exec(QStringLiteral("BEGIN EXCLUSIVE"));
        LoadMeasurementAreas(&box_);
        holder.exec(QStringLiteral("ROLLBACK"));
    }
    EXPECT_TRUE(s.OperationFailed);
    EXPECT_EQ(ui_.titles(), std::vector<std::string>{"Failure Opening Database"});
    EXPECT_EQ(ui_.messages[0].text, held + "\r\nis in use by another program. Please try again "
                                           "when that program has finished with it.");
    EXPECT_EQ(box_.count(), 2);

    // An empty Areas table.
    ui_.messages.clear();
    s.UnitsDatabasePath = test::buildDatabase(env_.root() + QStringLiteral("/empty.db"), {});
    LoadMeasurementAreas(&box_);
    EXPECT_TRUE(s.OperationFailed);
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].text, "No measurement areas found in (" + s.UnitsDatabasePath + ").");
    EXPECT_EQ(ui_.messages[0].title, "Loading Error");
    EXPECT_EQ(ui_.messages[0].style, msg::Information);
    EXPECT_EQ(box_.count(), 0);
    EXPECT_EQ(box_.currentIndex(), -1);
}

// The tolerance worksheet's lists for the units an analysis holds. An area named in other
// capitals (renamed so in the units editor, which compares areas without regard to case) is the
// area. An area whose units the database cannot read gives that one message, not a claim that
// the database lacks the analysis's units.
TEST_F(UnitsListsTest, HeldUnitListsFindTheAreaAndSayWhyTheDatabaseCannotGiveItsUnits) {
    box_.addItems({QStringLiteral("DC voltage"), QStringLiteral("Ratio")});
    SelectHeldArea(&box_, "DC Voltage");
    EXPECT_EQ(box_.currentIndex(), 0);

    QComboBox mode, su, mte;
    const HeldUnits held{"V", "mV", "V", 1000, 1};
    LoadHeldUnitLists(&mode, &su, &mte, "DC Voltage", held);
    EXPECT_TRUE(ui_.messages.empty());
    EXPECT_EQ(su.currentText(), QStringLiteral("mV"));

    test::RawDatabase(QString::fromStdString(state().UnitsDatabasePath))
        .exec(QStringLiteral("UPDATE [Units] SET [Multipliers] = '1,000' WHERE [Units] = 'kV'"));
    LoadHeldUnitLists(&mode, &su, &mte, "DC Voltage", held);
    ASSERT_EQ(ui_.messages.size(), 1U);
    EXPECT_EQ(ui_.messages[0].title, "Units Database Error");
    EXPECT_NE(ui_.messages[0].text.find("\"1,000\""), std::string::npos);
    EXPECT_EQ(su.currentText(), QStringLiteral("mV")) << "the held units at their own sizes";
}

} // namespace
} // namespace vx
