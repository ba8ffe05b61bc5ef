// The units lists of the tolerance offset worksheet for the units an analysis holds. The analysis
// keeps its figures with its units' names and the factors they had when it was made
// (SUOffsetScale, MTEOffsetScale): a tolerance typed as 1.959964 mL/min is stored as that part
// with the factor 1000 to the nominal's L/min. The units database may have changed since (a unit
// deleted, renamed or given another multiplier), or be another one; the lists then keep the
// analysis's units at the sizes they had, so that no figure changes its magnitude when the
// worksheet is opened and accepted.
#pragma once

#include <string>
#include <vector>

namespace vx {

// A unit as a units list holds it.
struct ListedUnit {
    std::string name;
    double multiplier = 0;
};

// The units an analysis holds (ModeUnits, SUOffsetUnits, MTEOffsetUnits) with the factors of its
// offset units (SUOffsetScale, MTEOffsetScale: a value in mode units times the factor is in the
// offset units; a factor that is not a positive number is unknown).
struct HeldUnits {
    std::string mode;
    std::string su;
    std::string mte;
    double suScale = 1;
    double mteScale = 1;
};

// The list and the positions selected in it.
struct HeldUnitLists {
    std::vector<ListedUnit> units;
    int mode = -1;
    int su = -1;
    int mte = -1;
    // The held units the database lacks (added at the end of the list) or sizes otherwise than
    // the analysis (their multipliers set to the analysis's), each once, in list order of the
    // analysis: mode, SU, MTE.
    std::vector<std::string> kept;
};

// The area's units as the database lists them, with the held units kept. A held unit is found by
// its name (blanks around it trimmed, compared exactly; the last of that name); an empty name
// selects as an empty wanted unit does (the last unit other than "ppm" of multiplier exactly 1,
// else the first). The mode unit keeps its database multiplier; when the database lacks it, it
// is added with the multiplier the held factors give from a held offset unit the database has
// (the SU's first), else 1. An offset unit other than "ppm" and the mode unit takes the
// multiplier mode / factor when the database lacks it, or gives it another (beyond the rounding
// of a double) while the factor is not exactly 1 (the factor of units the worksheet never sized:
// the database's size stands); an unknown factor counts as 1, as the exponents read a factor of
// 0. "ppm" is sized by the nominal elsewhere and is only added when missing (multiplier 1), as
// is every held unit under "ppm" mode units. A unit is sized once: MTE units that are the SU's
// keep the SU's size.
HeldUnitLists ListHeldUnits(std::vector<ListedUnit> area, const HeldUnits& held);

} // namespace vx
