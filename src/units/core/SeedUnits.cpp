/*
 * Holds the starting set of measurement areas and units as a fixed table and turns it into
 * database rows. SeedUnits flattens the table into one UnitRecord per unit, with the area's name
 * repeated in each, and WriteSeedUnitsDatabase hands those rows to BuildUnitsDatabaseFile. The
 * order of the table carries through: it decides the numbers that areas and units get in a new
 * file. The table and the rows are built on first use and then kept, so the references handed out
 * stay valid.
 */
#include "units/core/SeedUnits.h"

namespace vx {

namespace {

// Exact definitions of the inch-pound units (SI values). Lengths are written as their exact
// decimal values (12 x 0.0254 is not 0.3048 in binary).
constexpr double kInch = 0.0254;                          // m
constexpr double kPound = 0.45359237;                     // kg
constexpr double kStandardGravity = 9.80665;              // m/s²
// About 4.44822 N. The pound-force units are scaled from it: psi divides it by one square inch,
// 4.44822 / 0.00064516, which gives about 6894.8 Pa.
constexpr double kPoundForce = kPound * kStandardGravity; // N
// Torr is 1/760 of this, about 133.322368 Pa, while mmHg carries its own value, 133.322387415 Pa.
// The two differ slightly, so neither may stand in for the other.
constexpr double kAtmosphere = 101325;                    // Pa

// One unit of an area: name, group, multiplier to the area's primary unit, description. Units
// of the inch-pound system are grouped "US", so that they follow the metric ones.
struct SeedUnit {
    const char* units;
    // ReadAreaUnits sorts by group first, and an empty group comes before "US". The Units table
    // accepts at most 10 characters here.
    const char* group;
    // A value in this unit times the multiplier is the value in the primary unit: 5 kV x 1e3 =
    // 5000 V. For "ppm" the 1 is no conversion, since the result depends on the nominal.
    // Temperatures are intervals without an offset: 18 °F x 5/9 = 10 °C.
    double multiplier;
    const char* description;
};

struct SeedArea {
    const char* area;
    std::vector<SeedUnit> units;
};

// One list serves both DC and AC voltage, so a unit added here appears in both areas; current()
// does the same for the two current areas.
std::vector<SeedUnit> voltage() {
    return {{"nV", "", 1e-9, "nanovolt"},  {"µV", "", 1e-6, "microvolt"},
            {"mV", "", 1e-3, "millivolt"}, {"V", "", 1, "volt"},
            {"kV", "", 1e3, "kilovolt"},   {"ppm", "", 1, "parts per million of the nominal"}};
}

std::vector<SeedUnit> current() {
    return {{"pA", "", 1e-12, "picoampere"}, {"nA", "", 1e-9, "nanoampere"},
            {"µA", "", 1e-6, "microampere"}, {"mA", "", 1e-3, "milliampere"},
            {"A", "", 1, "ampere"},          {"ppm", "", 1, "parts per million of the nominal"}};
}

// clang-format off
const std::vector<SeedArea>& seedAreas() {
    // Filled by the first call; the language makes that safe when threads race for it. Unit names
    // must differ within an area, because GetUnitsIndex returns the first match only. Moving an
    // entry changes the indexes in files built afterwards, not in those that exist.
    static const std::vector<SeedArea> areas = {
        {"DC Voltage", voltage()},
        {"AC Voltage", voltage()},
        {"DC Current", current()},
        {"AC Current", current()},
        {"Resistance", {
            {"µΩ", "", 1e-6, "microohm"}, {"mΩ", "", 1e-3, "milliohm"}, {"Ω", "", 1, "ohm"},
            {"kΩ", "", 1e3, "kilohm"}, {"MΩ", "", 1e6, "megohm"}, {"GΩ", "", 1e9, "gigohm"},
            {"TΩ", "", 1e12, "teraohm"}, {"ppm", "", 1, "parts per million of the nominal"}}},
        {"Capacitance", {
            {"pF", "", 1e-12, "picofarad"}, {"nF", "", 1e-9, "nanofarad"},
            {"µF", "", 1e-6, "microfarad"}, {"mF", "", 1e-3, "millifarad"}, {"F", "", 1, "farad"},
            {"ppm", "", 1, "parts per million of the nominal"}}},
        {"Inductance", {
            {"nH", "", 1e-9, "nanohenry"}, {"µH", "", 1e-6, "microhenry"},
            {"mH", "", 1e-3, "millihenry"}, {"H", "", 1, "henry"},
            {"ppm", "", 1, "parts per million of the nominal"}}},
        {"Frequency", {
            {"mHz", "", 1e-3, "millihertz"}, {"Hz", "", 1, "hertz"}, {"kHz", "", 1e3, "kilohertz"},
            {"MHz", "", 1e6, "megahertz"}, {"GHz", "", 1e9, "gigahertz"},
            {"ppm", "", 1, "parts per million of the nominal"}}},
        {"Time", {
            {"ns", "", 1e-9, "nanosecond"}, {"µs", "", 1e-6, "microsecond"},
            {"ms", "", 1e-3, "millisecond"}, {"s", "", 1, "second"}, {"min", "", 60, "minute"},
            {"h", "", 3600, "hour"}, {"d", "", 86400, "day"},
            {"ppm", "", 1, "parts per million of the nominal"}}},
        {"Length", {
            {"nm", "", 1e-9, "nanometre"}, {"µm", "", 1e-6, "micrometre"},
            {"mm", "", 1e-3, "millimetre"}, {"cm", "", 1e-2, "centimetre"}, {"m", "", 1, "metre"},
            {"km", "", 1e3, "kilometre"}, {"ppm", "", 1, "parts per million of the nominal"},
            {"µin", "US", kInch * 1e-6, "microinch"}, {"mil", "US", kInch * 1e-3, "thousandth of an inch"},
            {"in", "US", kInch, "inch (0.0254 m)"}, {"ft", "US", 0.3048, "foot (12 in)"},
            {"yd", "US", 0.9144, "yard (36 in)"}, {"mi", "US", 1609.344, "mile (5280 ft)"}}},
        {"Mass", {
            {"µg", "", 1e-9, "microgram"}, {"mg", "", 1e-6, "milligram"}, {"g", "", 1e-3, "gram"},
            {"kg", "", 1, "kilogram"}, {"t", "", 1e3, "tonne"},
            {"ppm", "", 1, "parts per million of the nominal"},
            {"gr", "US", kPound / 7000, "grain (1/7000 lb)"}, {"oz", "US", kPound / 16, "ounce (1/16 lb)"},
            {"lb", "US", kPound, "pound (0.45359237 kg)"}}},
        {"Temperature", {
            {"mK", "", 1e-3, "millikelvin (interval)"}, {"°C", "", 1, "degree Celsius (interval)"},
            {"ppm", "", 1, "parts per million of the nominal"},
            {"°F", "US", 5.0 / 9.0, "degree Fahrenheit (interval, 5/9 K)"}}},
        {"Pressure", {
            {"Pa", "", 1, "pascal"}, {"hPa", "", 1e2, "hectopascal"}, {"mbar", "", 1e2, "millibar"},
            {"kPa", "", 1e3, "kilopascal"}, {"bar", "", 1e5, "bar"}, {"MPa", "", 1e6, "megapascal"},
            {"atm", "", kAtmosphere, "standard atmosphere"},
            {"ppm", "", 1, "parts per million of the nominal"},
            {"Torr", "", kAtmosphere / 760, "torr (1/760 atm)"},
            {"mmHg", "", 133.322387415, "conventional millimetre of mercury"},
            {"inH2O", "US", kInch * 1000 * kStandardGravity, "conventional inch of water"},
            {"inHg", "US", 13595.1 * kInch * kStandardGravity, "conventional inch of mercury"},
            {"psi", "US", kPoundForce / (kInch * kInch), "pound-force per square inch"}}},
        {"Force", {
            {"mN", "", 1e-3, "millinewton"}, {"N", "", 1, "newton"}, {"kN", "", 1e3, "kilonewton"},
            {"kgf", "", kStandardGravity, "kilogram-force"},
            {"ppm", "", 1, "parts per million of the nominal"},
            {"ozf", "US", kPoundForce / 16, "ounce-force"}, {"lbf", "US", kPoundForce, "pound-force"}}},
        {"Torque", {
            {"N·m", "", 1, "newton metre"}, {"ppm", "", 1, "parts per million of the nominal"},
            {"ozf·in", "US", kPoundForce / 16 * kInch, "ounce-force inch"},
            {"lbf·in", "US", kPoundForce * kInch, "pound-force inch"},
            {"lbf·ft", "US", kPoundForce * 0.3048, "pound-force foot"}}},
        {"Power", {
            {"µW", "", 1e-6, "microwatt"}, {"mW", "", 1e-3, "milliwatt"}, {"W", "", 1, "watt"},
            {"kW", "", 1e3, "kilowatt"}, {"ppm", "", 1, "parts per million of the nominal"}}},
    };
    return areas;
}
// clang-format on

} // namespace

const std::vector<UnitRecord>& SeedUnits() {
    // The lambda is called on the spot and only once, which lets the rows be filled step by step
    // and still be const.
    static const std::vector<UnitRecord> rows = [] {
        std::vector<UnitRecord> all;
        // voltage() has six units, so rows 1 to 6 are DC Voltage and rows 7 to 12 AC Voltage; in a
        // new file these areas get the indexes 1 and 2.
        for (const SeedArea& a : seedAreas()) {
            for (const SeedUnit& u : a.units) {
                // The two index fields are not set here: the database numbers areas and units
                // itself while the rows are inserted.
                UnitRecord r;
                r.area = a.area;
                r.units = u.units;
                r.group = u.group;
                r.multiplier = u.multiplier;
                r.description = u.description;
                all.push_back(std::move(r));
            }
        }
        return all;
    }();
    return rows;
}

bool WriteSeedUnitsDatabase(const std::string& path, std::string& error) {
    // A file that could not be created and a build that failed both give false; only error tells
    // them apart. On success error keeps what it held before.
    return BuildUnitsDatabaseFile(path, SeedUnits(), error) == BuildResult::Built;
}

} // namespace vx
