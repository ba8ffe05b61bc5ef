// The units database a first start gives the user: the common measurement areas with their
// units, each unit's multiplier to the area's primary unit taken from the unit's exact
// definition, and "ppm" (1) in every area.
#pragma once

#include "units/core/UnitsDatabase.h"

#include <string>
#include <vector>

namespace vx {

// The rows of the seed database, area by area.
const std::vector<UnitRecord>& SeedUnits();

// Builds the seed database at path when no file is there (user-writable, like any database
// the program creates). False when a file is there already or the build failed (error then
// holds the engine's text).
bool WriteSeedUnitsDatabase(const std::string& path, std::string& error);

} // namespace vx
