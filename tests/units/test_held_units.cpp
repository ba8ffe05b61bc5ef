// The units an analysis holds against the units database: the worksheet's lists keep them at the
// sizes the analysis was made with (ListHeldUnits), and the units editor finds what the analysis
// gives in a unit or an area (UnitUses, AreaUses).
#include "units/plain/HeldUnits.h"
#include "units/plain/UnitsInUse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace vx {
namespace {

// DC Voltage as the database lists it: by multiplier.
std::vector<ListedUnit> Volts() {
    return {{"uV", 1e-6}, {"mV", 1e-3}, {"V", 1}, {"ppm", 1}, {"kV", 1e3}};
}

// The factor mode / offset unit of the lists at two positions (the worksheet's unit factor).
double Factor(const HeldUnitLists& l, int mode, int offset) {
    return l.units[static_cast<std::size_t>(mode)].multiplier /
           l.units[static_cast<std::size_t>(offset)].multiplier;
}

std::string Name(const HeldUnitLists& l, int at) {
    return at < 0 ? "(none)" : l.units[static_cast<std::size_t>(at)].name;
}

// Every case holds V mode units, SU and MTE units with the factors the analysis was made with;
// whatever the database lost or resized, the lists select the held names and give the held
// factors (the SU's 1000 for mV, the MTE's 1,000,000 for uV, or 1 for V), and name the units
// kept against the database.
TEST(ListHeldUnits, KeepsTheAnalysisUnitsAtTheirSizes) {
    struct Case {
        const char* what;
        std::vector<ListedUnit> area;
        HeldUnits held;
        std::vector<std::string> kept;
    };
    const auto without = [](const char* name) {
        std::vector<ListedUnit> v;
        for (const ListedUnit& u : Volts()) {
            if (u.name != name) {
                v.push_back(u);
            }
        }
        return v;
    };
    const auto resized = [](const char* name, double m) {
        std::vector<ListedUnit> v = Volts();
        for (ListedUnit& u : v) {
            if (u.name == name) {
                u.multiplier = m;
            }
        }
        return v;
    };
    const Case cases[] = {
        {"all there", Volts(), {"V", "mV", "uV", 1000, 1e6}, {}},
        {"mV deleted", without("mV"), {"V", "mV", "uV", 1000, 1e6}, {"mV"}},
        {"mV 0.01", resized("mV", 0.01), {"V", "mV", "uV", 1000, 1e6}, {"mV"}},
        {"mV 0 (a factor of 1 by the database)",
         resized("mV", 0),
         {"V", "mV", "V", 1000, 1},
         {"mV"}},
        {"V deleted: its size from mV", without("V"), {"V", "mV", "uV", 1000, 1e6}, {"V"}},
        {"V 2: mV and uV follow", resized("V", 2), {"V", "mV", "uV", 1000, 1e6}, {"mV", "uV"}},
        {"the area gone", {}, {"V", "mV", "uV", 1000, 1e6}, {"V", "mV", "uV"}},
        {"the area gone, one unit", {}, {"V", "V", "V", 1, 1}, {"V"}},
        {"MTE in the SU's units", without("mV"), {"V", "mV", "mV", 1000, 1000}, {"mV"}},
        {"blanks around the names", Volts(), {" V ", "mV ", " uV", 1000, 1e6}, {}},
    };
    for (const Case& c : cases) {
        const HeldUnitLists l = ListHeldUnits(c.area, c.held);
        const std::string mode = Name(l, l.mode), su = Name(l, l.su), mte = Name(l, l.mte);
        EXPECT_EQ(mode + " " + su + " " + mte,
                  "V " + std::string(c.held.suScale == 1 ? "V" : "mV") + " " +
                      (c.held.mteScale == 1      ? "V"
                       : c.held.mteScale == 1000 ? "mV"
                                                 : "uV"))
            << c.what;
        EXPECT_NEAR(Factor(l, l.mode, l.su), c.held.suScale, 1e-12 * c.held.suScale) << c.what;
        EXPECT_NEAR(Factor(l, l.mode, l.mte), c.held.mteScale, 1e-12 * c.held.mteScale) << c.what;
        EXPECT_EQ(l.kept, c.kept) << c.what;
        // The units the database has keep their places: the held ones it lacks come last.
        for (std::size_t i = 0; i < c.area.size(); ++i) {
            EXPECT_EQ(l.units[i].name, c.area[i].name) << c.what;
        }
    }
}

// "ppm" is sized by the nominal, never by a held factor; an empty held unit selects as the list
// does (the last unit other than ppm of multiplier 1); ppm mode units take ppm for every list.
TEST(ListHeldUnits, PpmAndEmptyNames) {
    HeldUnitLists l = ListHeldUnits(Volts(), {"V", "ppm", "", 100000, 1});
    EXPECT_EQ(Name(l, l.su), "ppm");
    EXPECT_EQ(l.units[3].multiplier, 1);
    EXPECT_EQ(Name(l, l.mte), "V");
    EXPECT_TRUE(l.kept.empty());

    l = ListHeldUnits({{"V", 1}}, {"ppm", "ppm", "ppm", 1, 1});
    EXPECT_EQ(Name(l, l.mode) + Name(l, l.su) + Name(l, l.mte), "ppmppmppm");
    EXPECT_EQ(l.kept, std::vector<std::string>{"ppm"});

    // mV held with a factor of exactly 1 was never sized by the worksheet: the database's size
    // stands.
    l = ListHeldUnits(Volts(), {"V", "mV", "V", 1, 1});
    EXPECT_EQ(Factor(l, l.mode, l.su), 1000);
    EXPECT_TRUE(l.kept.empty());

    l = ListHeldUnits({}, {"", "", "", 1, 1});
    EXPECT_TRUE(l.units.empty());
    EXPECT_EQ(l.mode, -1);
    EXPECT_EQ(l.su, -1);
}

TEST(UnitsInUse, WhatTheAnalysisGivesInAUnitOrAnArea) {
    const std::vector<UnitsUse> users = {{"DC Voltage", "V", "mV", "V"},
                                         {" dc voltage ", "V", "mV", "kV"}};
    EXPECT_EQ(UnitUses(users, "DC VOLTAGE", "V"),
              (std::vector<std::string>{"the nominal value",
                                        "the measuring parameter's limits and uncertainty"}));
    EXPECT_EQ(UnitUses(users, "DC Voltage", "mV"),
              std::vector<std::string>{"the subject parameter tolerances"});
    EXPECT_EQ(UnitUses(users, "DC Voltage", "kV").size(), 1u);
    EXPECT_TRUE(UnitUses(users, "DC Voltage", "uV").empty());
    EXPECT_TRUE(UnitUses(users, "AC Voltage", "V").empty());  // the same name in another area
    EXPECT_TRUE(UnitUses(users, "DC Voltage", "mv").empty()); // units compare exactly
    EXPECT_EQ(AreaUses(users, "dc voltage").size(), 3u);
    EXPECT_TRUE(AreaUses(users, "AC Voltage").empty());
    EXPECT_TRUE(AreaUses({{"", "", "", ""}}, "").empty()); // no area, nothing in use
}

} // namespace
} // namespace vx
