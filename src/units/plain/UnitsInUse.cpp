/*
 * Finds which figures of an analysis depend on a unit or a measurement area, and words the refusal
 * of a change to one that is in use. UnitUses and AreaUses fold the users into three flags, which
 * Ordered turns into phrases; the caller hands that list to UnitInUseText or AreaInUseText, which
 * join it into a sentence. An empty list means not in use, so the message functions expect at
 * least one entry. No state is kept between calls.
 */
#include "units/plain/UnitsInUse.h"

#include "engine/UiService.h"
#include "frame/plain/NumberText.h"
#include "frame/plain/TextCase.h"

#include <algorithm>

namespace vx {

namespace {

constexpr const char* kNominalUse = "the nominal value";
constexpr const char* kSUUse = "the subject parameter tolerances";
constexpr const char* kMTEUse = "the measuring parameter's limits and uncertainty";

// A user whose area is blank matches no area, not even a blank one.
bool SameArea(std::string_view held, std::string_view area) {
    const std::string a = TrimBlanks(held);
    return !a.empty() && EqualsIgnoringCase(a, TrimBlanks(area));
}

// The uses in their fixed order, each once.
std::vector<std::string> Ordered(bool nominal, bool su, bool mte) {
    std::vector<std::string> uses;
    for (const auto& [used, text] :
         {std::pair{nominal, kNominalUse}, {su, kSUUse}, {mte, kMTEUse}}) {
        if (used) {
            uses.emplace_back(text);
        }
    }
    return uses;
}

// "a", "a and b", "a, b and c".
std::string Listed(const std::vector<std::string>& items) {
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) {
            // With three items the second follows a comma and the third " and "; with two, the
            // second is already the last and takes " and ".
            text += i + 1 == items.size() ? " and " : ", ";
        }
        text += items[i];
    }
    return text;
}

const char* ChangeWords(UnitsChange change) {
    switch (change) {
    case UnitsChange::Delete:
        return "deleted";
    case UnitsChange::Rename:
        return "renamed";
    case UnitsChange::NewMultiplier:
        return "given another multiplier";
    // Leaves the switch for the return below, which also gives a value outside the enumerators a
    // text.
    case UnitsChange::RenameAndNewMultiplier:
        break;
    }
    return "renamed or given another multiplier";
}

} // namespace

std::vector<std::string> UnitUses(const std::vector<UnitsUse>& users, std::string_view area,
                                  std::string_view unit) {
    const std::string name = TrimBlanks(unit);
    bool nominal = false, su = false, mte = false;
    for (const UnitsUse& u : users) {
        // Without the check for an empty name, a blank unit would match each user of the area that
        // has a units field blank.
        if (name.empty() || !SameArea(u.area, area)) {
            continue;
        }
        nominal = nominal || TrimBlanks(u.modeUnits) == name;
        su = su || TrimBlanks(u.suUnits) == name;
        mte = mte || TrimBlanks(u.mteUnits) == name;
    }
    return Ordered(nominal, su, mte);
}

std::vector<std::string> AreaUses(const std::vector<UnitsUse>& users, std::string_view area) {
    bool nominal = false, su = false, mte = false;
    for (const UnitsUse& u : users) {
        if (!SameArea(u.area, area)) {
            continue;
        }
        nominal = nominal || !TrimBlanks(u.modeUnits).empty();
        su = su || !TrimBlanks(u.suUnits).empty();
        mte = mte || !TrimBlanks(u.mteUnits).empty();
    }
    std::vector<std::string> uses = Ordered(nominal, su, mte);
    // An area held without any units is still in use; this phrase stands for that case alone.
    if (uses.empty() && std::any_of(users.begin(), users.end(),
                                    [&](const UnitsUse& u) { return SameArea(u.area, area); })) {
        uses.emplace_back("its measurement area");
    }
    return uses;
}

std::string UnitInUseText(std::string_view unit, UnitsChange change,
                          const std::vector<std::string>& uses) {
    return "The unit " + TrimBlanks(unit) + " cannot be " + ChangeWords(change) +
           ": the analysis gives " + Listed(uses) + " in it." + kCrLf +
           "Choose other units for the analysis in the Tolerance Limits worksheet first.";
}

std::string AreaInUseText(std::string_view area, UnitsChange change,
                          const std::vector<std::string>& uses) {
    // The text must stay equal to the one AreaUses adds, or the message would say that the
    // analysis gives its measurement area in its units.
    const bool areaOnly = uses.size() == 1 && uses[0] == "its measurement area";
    return "The measurement area " + TrimBlanks(area) + " cannot be " + ChangeWords(change) +
           (areaOnly ? ": it is the analysis's measurement area."
                     : ": the analysis gives " + Listed(uses) + " in its units.") +
           kCrLf +
           "Choose another measurement area for the analysis in the Tolerance Limits worksheet "
           "first.";
}

} // namespace vx
