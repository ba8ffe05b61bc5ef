// Which parts of an analysis are given in a unit or an area of the units database, and the
// message the units editor gives when a change of that unit or area would change their figures:
// a unit in use is never deleted, renamed or given another multiplier, and an area in use is
// never deleted or renamed, since the analysis keeps its figures with the units' names and
// factors (a tolerance typed in mL/min would be read as L/min once mL/min is gone).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vx {

// The units one user of the database holds: the analysis, or a worksheet open over it whose
// lists show a choice not yet taken. Texts as held (blanks around them are not compared).
struct UnitsUse {
    std::string area;
    std::string modeUnits;
    std::string suUnits;
    std::string mteUnits;
};

// What the users give in the unit of that area (areas compared without regard to case, as the
// database compares them; units exactly): "the nominal value", "the subject parameter
// tolerances", "the measuring parameter's limits and uncertainty" (the uncertainty worksheet's
// figures are in its units), each once, in that order.
// Empty when the unit is not in use.
std::vector<std::string> UnitUses(const std::vector<UnitsUse>& users, std::string_view area,
                                  std::string_view unit);

// What the users give in the units of that area; empty when the area is not in use.
std::vector<std::string> AreaUses(const std::vector<UnitsUse>& users, std::string_view area);

// What the units editor would do to a unit or an area in use.
enum class UnitsChange { Delete, Rename, NewMultiplier, RenameAndNewMultiplier };

// The refusal of a change of a unit in use (uses from UnitUses, not empty): "The unit mL/min
// cannot be deleted: the analysis gives the subject parameter tolerances in it." and, on a line
// of its own, what to do first.
std::string UnitInUseText(std::string_view unit, UnitsChange change,
                          const std::vector<std::string>& uses);
// The refusal of a change (Delete or Rename) of an area in use (uses from AreaUses, not empty).
std::string AreaInUseText(std::string_view area, UnitsChange change,
                          const std::vector<std::string>& uses);

// The titles of the two refusals.
inline constexpr const char* kUnitInUseTitle = "Units in Use";
inline constexpr const char* kAreaInUseTitle = "Measurement Area in Use";

} // namespace vx
