// The windows that derive figures (the guardband worksheet and panel, the uncertainty worksheet,
// the bias reference, the tolerance offset worksheet, the % in-tolerance worksheet ...) each give
// scenarios: steps a user takes there, ending with the figures the program then holds (risks,
// multipliers, k-factors, totals, degrees of freedom, the stored % in-tolerance), by name. The
// held-figures test (test_held_figures.cpp) runs each scenario twice, once as the program shows
// its figures and once with every mask writing many further decimals (SetFurtherShownDecimals):
// a figure read back from the text it was shown in differs between the two runs.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace vx::test {

using HeldFigures = std::map<std::string, double>;

struct HeldFigureScenario {
    std::string name;
    std::function<HeldFigures()> run; // over the test's temporary home, from start-up defaults
};

inline std::vector<HeldFigureScenario>& HeldFigureScenarios() {
    static std::vector<HeldFigureScenario> scenarios;
    return scenarios;
}

// Registers a scenario from a scenario file of this folder (at its static initialisation):
//     const bool kRegistered = AddHeldFigureScenario("GuardbandAnalysis: ...", [] { ... });
inline bool AddHeldFigureScenario(std::string name, std::function<HeldFigures()> run) {
    HeldFigureScenarios().push_back({std::move(name), std::move(run)});
    return true;
}

} // namespace vx::test
