// The zoom table and the menu state of the distribution plot windows' stack commands.
#include "plots/plain/PlotWindowRules.h"

#include "engine/AnalysisState.h"

#include <gtest/gtest.h>

namespace vx {
namespace {

// Checks the plot windows' rules as plain functions, with tables of inputs and expected results
// and no window or surface. The zoom table is read in both directions, from item to range factor
// and back, and the factor is the reciprocal of the zoom: 200% halves the range. The menu rules
// turn a set of window flags into enabled states and captions, and the reference limits are
// computed from an AnalysisState filled afresh for each row.
TEST(PlotWindowRules, ZoomTable) {
    // Compared for exact equality, so the quotients must stay written as quotients. The array
    // needs an entry for every item up to kZoomItemCount, or the loop reads past its end.
    const double factors[] = {0.25, 0.5, 1.0 / 1.5, 1.0, 1.0 / 0.75, 2.0, 4.0};
    for (int i = 0; i < kZoomItemCount; ++i) {
        EXPECT_EQ(ZoomRangeFactor(i), factors[i]) << i;
        EXPECT_EQ(ZoomItemForFactor(factors[i]), i) << i;
    }
    // Items 2 and 4 match only the double-precision quotients.
    EXPECT_EQ(ZoomItemForFactor(static_cast<double>(static_cast<float>(1.0 / 1.5))), -1);
    // A factor without an exact match gives -1; the nearest item is not chosen.
    EXPECT_EQ(ZoomItemForFactor(0.6667), -1);
    EXPECT_EQ(ZoomItemForFactor(3.0), -1);
    EXPECT_STREQ(ZoomItemCaption(1), "200%");
    // An index past the last item gives 0, which is no valid range factor.
    EXPECT_EQ(ZoomRangeFactor(7), 0);
}

TEST(PlotWindowRules, MenuStateOfTheStackCommands) {
    struct Case {
        const char* what;
        // Filled by position with seven bools, so reordering the fields would still compile. As
        // the rows use them: this is the SU plot, the other plot is open, this window is active,
        // the error window is open, the window is maximised, and last the two flags for MTE data
        // and process, which change together here.
        PlotMenuInputs in;
        bool other;
        const char* otherCaption; // nullptr: kept
        bool error;
        const char* errorCaption;
        bool options;
    };
    // An open partner window is offered as "Redraw", or as "Compare" when maximised. While the
    // other plot is open the error command is disabled with its caption kept, and the same holds
    // the other way round. An inactive window has all three commands disabled; the options command
    // follows the active flag alone.
    const Case cases[] = {
        {"MTE alone, data and process",
         {false, false, true, false, false, true, true},
         true,
         "&SU Plot",
         true,
         "&Error Plot",
         true},
        {"SU alone, no MTE data, no process",
         {true, false, true, false, false, false, false},
         false,
         "&MTE Plot",
         false,
         "&Error Plot",
         true},
        {"MTE above SU, normal",
         {false, true, true, false, false, true, true},
         true,
         "Re&draw SU Plot",
         false,
         nullptr,
         true},
        {"SU above MTE, maximised",
         {true, true, true, false, true, true, true},
         true,
         "&Compare MTE Plot",
         false,
         nullptr,
         true},
        {"SU beneath MTE",
         {true, true, false, false, false, true, true},
         false,
         "&MTE Plot",
         false,
         nullptr,
         false},
        {"SU beneath the error window",
         {true, false, false, true, false, true, true},
         false,
         nullptr,
         false,
         "&Error Plot",
         false},
        {"MTE active with the error window open, maximised",
         {false, false, true, true, true, true, true},
         false,
         nullptr,
         true,
         "&Compare Error Plot",
         true},
        {"SU active with the error window open",
         {true, false, true, true, false, true, true},
         false,
         nullptr,
         true,
         "Re&draw Error Plot",
         true},
        {"not active, alone",
         {true, false, false, false, false, true, true},
         false,
         "&MTE Plot",
         false,
         "&Error Plot",
         false},
    };
    for (const Case& c : cases) {
        const PlotMenuState m = DistributionPlotMenuState(c.in);
        EXPECT_EQ(m.otherEnabled, c.other) << c.what;
        // The placeholder stands on both sides for a caption left unchanged, so an empty optional
        // matches a nullptr in the table and no null pointer is compared as text.
        EXPECT_EQ(m.otherCaption.value_or("(kept)"), c.otherCaption ? c.otherCaption : "(kept)")
            << c.what;
        EXPECT_EQ(m.errorEnabled, c.error) << c.what;
        EXPECT_EQ(m.errorCaption.value_or("(kept)"), c.errorCaption ? c.errorCaption : "(kept)")
            << c.what;
        EXPECT_EQ(m.optionsEnabled, c.options) << c.what;
    }
}

// The MTE plot's reference limits are the figures as the main window shows them, in nominal
// units: rounded in the display units (0.25 ppm of 5 MHz is 0.00000125 MHz, which a mask of
// seven decimals in MHz rounded to 0.0000013, drawn as 0.26 ppm), still rounded where the figure
// has more digits than it shows. References: hand products.
TEST(PlotWindowRules, MTEPlotReferenceLimitsAreTheFiguresShown) {
    struct Case {
        const char* what;
        // Chooses the source of the limits: the SU offsets and their formats, or the MTE's total
        // error limit and its format.
        bool suTolerances;
        double mode, offset, scale;
        int unitsExponent;
        const char* format;
        double expectedOffset;
    };
    // The scale turns nominal units into display units: 1.25e-6 x 200000 = 0.25 ppm and 2.5e-4 x
    // 100000 = 25 ppm. The third row has more digits than its format shows, so 0.01305 must come
    // back as 0.013.
    const Case cases[] = {
        {"0.25 ppm of 5 MHz", false, 5, 1.25e-6, 200000, 5, "#,##0.0000000", 1.25e-6},
        {"25 ppm of 10 V", false, 10, 2.5e-4, 100000, 5, "#,##0.00000", 2.5e-4},
        {"a volt figure shown with three decimals", false, 10, 0.01305, 1, 0, "#,##0.000", 0.013},
        {"SU 0.25 ppm of 5 MHz", true, 5, 1.25e-6, 200000, 5, "#,##0.00000000", 1.25e-6},
        {"SU 0.01 V", true, 10, 0.01, 1, 0, "#,##0.00", 0.01},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AnalysisState s;
        s.SUMode = c.mode;
        // The nominal values 5 and 10 are whole, so showing them without decimals does not shift
        // the centre.
        s.ModeDecimals = 0;
        s.MTEPlotUseSUTols = c.suTolerances;
        s.MTETotalErrorLimit = c.offset;
        s.MTEOffsetScale = c.scale;
        s.MTEUnitsExponent = c.unitsExponent;
        s.MTETotalFormat = c.format;
        // A scale of 1 means the offsets are already in nominal units, so the unit text must then
        // equal ModeUnits.
        s.MTEOffsetUnits = c.scale == 1 ? "V" : "ppm";
        // The SU tolerance is held per side, the MTE's as one figure. Equal sides let both
        // distances from the centre be checked against one expected offset.
        s.SUUpperOffset = s.SULowerOffset = c.offset;
        s.SUOffsetScale = c.scale;
        s.SUUnitsExponent = c.unitsExponent;
        s.UpperLimitFormat = s.LowerLimitFormat = c.format;
        s.SUOffsetUnits = s.MTEOffsetUnits;
        s.ModeUnits = "V";
        const MTEPlotReference r = MTEPlotReferenceLimits(s);
        // The tolerance is relative to the offset: 1.25e-15 for 1.25e-6. A limit rounded to 1.3e-6
        // would miss by 5e-8 and fail, while the rounding of doubles near 5, below 1e-15, still
        // passes.
        EXPECT_NEAR(r.upper - r.centre, c.expectedOffset, 1e-9 * c.expectedOffset);
        EXPECT_NEAR(r.centre - r.lower, c.expectedOffset, 1e-9 * c.expectedOffset);
    }
}

} // namespace
} // namespace vx
