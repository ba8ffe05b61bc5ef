// Every figure the program holds comes from the number it stands for, never from the text it was
// shown in: each window's scenarios (HeldFigures.h, registered by the test_held_figures_*.cpp
// files) hold the same figures when every mask writes ten further decimals.
#include "HeldFigures.h"

#include "KeptAnalysis.h"
#include "KeptMainWindowOptions.h"
#include "TempEnvironment.h"

#include "frame/plain/NumberFormat.h"

#include <gtest/gtest.h>

namespace vx::test {
namespace {

// Each run in a home of its own, as the program starts.
HeldFigures RunWithFurtherDecimals(const HeldFigureScenario& scenario, int further) {
    TempEnvironment home;
    SetFurtherShownDecimals(further);
    HeldFigures held = scenario.run();
    SetFurtherShownDecimals(0);
    return held;
}

TEST(HeldFigures, AreTheSameWhateverDigitsTheWindowsShow) {
    // The scenarios' analyses and main windows go when the test does.
    const KeptAnalysis keptAnalysis;
    const KeptMainWindowOptions keptOptions;
    if (HeldFigureScenarios().empty()) {
        GTEST_SKIP() << "no scenario registered";
    }
    for (const HeldFigureScenario& scenario : HeldFigureScenarios()) {
        SCOPED_TRACE(scenario.name);
        const HeldFigures shown = RunWithFurtherDecimals(scenario, 0);
        const HeldFigures longer = RunWithFurtherDecimals(scenario, 10);
        ASSERT_FALSE(shown.empty());
        for (const auto& [name, value] : shown) {
            const auto other = longer.find(name);
            ASSERT_NE(other, longer.end()) << name;
            EXPECT_DOUBLE_EQ(other->second, value) << scenario.name << ": " << name;
        }
    }
}

} // namespace
} // namespace vx::test
