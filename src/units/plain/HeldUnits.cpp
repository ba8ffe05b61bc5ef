#include "units/plain/HeldUnits.h"

#include "frame/plain/NumberText.h"

#include <cmath>

namespace vx {

namespace {

constexpr double kSameSize = 1e-12; // relative: two multipliers of one size but for rounding

bool KnownFactor(double factor) {
    return std::isfinite(factor) && factor > 0;
}

bool SameSize(double a, double b) {
    return std::fabs(a - b) <= kSameSize * std::fmax(std::fabs(a), std::fabs(b));
}

class Lists {
public:
    explicit Lists(std::vector<ListedUnit> units) { r_.units = std::move(units); }

    // The last unit of that name, -1 when none.
    int find(const std::string& name) const {
        int found = -1;
        for (int i = 0; i < static_cast<int>(r_.units.size()); ++i) {
            if (TrimBlanks(r_.units[static_cast<std::size_t>(i)].name) == name) {
                found = i;
            }
        }
        return found;
    }
    // The position an empty wanted unit selects.
    int primary() const {
        int found = -1;
        for (int i = 0; i < static_cast<int>(r_.units.size()); ++i) {
            const ListedUnit& u = r_.units[static_cast<std::size_t>(i)];
            if (TrimBlanks(u.name) != "ppm" && u.multiplier == 1) {
                found = i;
            }
        }
        return found >= 0 || r_.units.empty() ? found : 0;
    }
    double multiplier(int i) const { return r_.units[static_cast<std::size_t>(i)].multiplier; }
    int add(const std::string& name, double multiplier) {
        r_.units.push_back({name, multiplier});
        keep(name);
        return static_cast<int>(r_.units.size()) - 1;
    }
    void resize(int i, double multiplier) {
        r_.units[static_cast<std::size_t>(i)].multiplier = multiplier;
        keep(TrimBlanks(r_.units[static_cast<std::size_t>(i)].name));
    }
    HeldUnitLists& result() { return r_; }

private:
    void keep(const std::string& name) {
        for (const std::string& k : r_.kept) {
            if (k == name) {
                return;
            }
        }
        r_.kept.push_back(name);
    }
    HeldUnitLists r_;
};

// The mode unit's multiplier when the database lacks it: from an offset unit it has.
double ModeMultiplierFrom(const Lists& lists, const std::string& mode,
                          const std::pair<std::string, double> (&offsets)[2]) {
    for (const auto& [name, factor] : offsets) {
        const int i = name.empty() || name == "ppm" || name == mode ? -1 : lists.find(name);
        if (i >= 0 && KnownFactor(factor) && lists.multiplier(i) > 0) {
            return factor * lists.multiplier(i);
        }
    }
    return 1;
}

} // namespace

HeldUnitLists ListHeldUnits(std::vector<ListedUnit> area, const HeldUnits& held) {
    Lists lists(std::move(area));
    const std::string mode = TrimBlanks(held.mode);
    const std::pair<std::string, double> offsets[2] = {{TrimBlanks(held.su), held.suScale},
                                                       {TrimBlanks(held.mte), held.mteScale}};
    int modeAt = mode.empty() ? lists.primary() : lists.find(mode);
    if (modeAt < 0 && !mode.empty()) {
        modeAt = lists.add(mode, mode == "ppm" ? 1 : ModeMultiplierFrom(lists, mode, offsets));
    }
    const double modeMultiplier = modeAt >= 0 ? lists.multiplier(modeAt) : 0;
    int at[2] = {-1, -1};
    for (int k = 0; k < 2; ++k) {
        const auto& [name, factor] = offsets[k];
        at[k] = name.empty() ? lists.primary() : lists.find(name);
        if (name.empty() || name == mode || mode == "ppm") {
            if (at[k] < 0 && !name.empty()) {
                at[k] = lists.add(name, 1);
            }
            continue;
        }
        // An unknown factor is read as 1, as the exponents read a factor of 0.
        const bool sizeKnown = name != "ppm" && KnownFactor(factor) && modeMultiplier > 0;
        const double wanted = sizeKnown                             ? modeMultiplier / factor
                              : name != "ppm" && modeMultiplier > 0 ? modeMultiplier
                                                                    : 1;
        if (at[k] < 0) {
            at[k] = lists.add(name, wanted);
        } else if (sizeKnown && factor != 1 && !SameSize(lists.multiplier(at[k]), wanted) &&
                   (k == 0 || name != offsets[0].first)) {
            // A factor of exactly 1 between two units of other names sizes nothing: it is the
            // factor of an analysis whose units the worksheet never sized (a new analysis, an
            // import that gave none), and the database's size stands.
            lists.resize(at[k], wanted);
        }
    }
    HeldUnitLists& r = lists.result();
    r.mode = modeAt;
    r.su = at[0];
    r.mte = at[1];
    return std::move(r);
}

} // namespace vx
