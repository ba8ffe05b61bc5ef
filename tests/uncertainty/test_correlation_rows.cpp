// The correlation worksheet's rows against CorrelationMatrix: loading, the coefficient check
// and what OK stores.
#include "uncertainty/plain/CorrelationRows.h"

#include "engine/AnalysisState.h"

#include "LocalNumber.h"

#include <gtest/gtest.h>

#include <functional>

namespace vx::uncertainty {
namespace {

using test::Local;

// Builds a state whose variables 1 to 10 carry the worksheet's names, index 0 staying blank
// because partner 0 means no partner. The tests load rows from such a state, edit them as the grid
// would, store them and compare the matrix. Row r stands for variable r + 2, so row 5 is variable
// 7, and it offers only variables of a higher number, which keeps the pairs above the diagonal.
AnalysisState Named() {
    AnalysisState s;
    const char* names[] = {"",
                           "SU Bias",
                           "MTE Bias",
                           "SU random",
                           "MTE random",
                           "SU Resolution",
                           "MTE Resolution",
                           "Data Acquisition",
                           "Stress Response",
                           "Ancillary",
                           "Miscellaneous"};
    // The list above needs at least kCorrelationSize entries, or this loop reads past its end.
    for (int i = 0; i < kCorrelationSize; ++i) {
        s.CorrelationVariableNames[i] = names[i];
    }
    return s;
}

TEST(CorrelationRows, CoefficientCheck) {
    // Fixed separators keep the texts below valid whatever locale the run uses.
    const NumberSeparators seps{'.', ','};
    // Empty text passes, as do blanks around a number and both limits themselves.
    for (const char* ok : {"", "1", "-1", "0.5", " -0.25 ", "1.0000"}) {
        EXPECT_TRUE(CoefficientAccepted(ok, seps)) << ok;
    }
    for (const char* refused : {"1.0001", "-1.0001", "abc", "2"}) {
        EXPECT_FALSE(CoefficientAccepted(refused, seps)) << refused;
    }
}

TEST(CorrelationRows, LoadShowsTheFirstLaterPartnerWithVisibleDecimals) {
    AnalysisState s = Named();
    s.CorrelationMatrix[7][8] = 0.0004;
    // The row shows partner 8, the lower number, so this pair stays out of sight.
    s.CorrelationMatrix[7][10] = 0.3; // a second partner of variable 7
    s.CorrelationMatrix[3][4] = -1;
    const CorrelationRows rows = LoadCorrelationRows(s);
    EXPECT_EQ(rows[5].variable, 7);
    EXPECT_EQ(rows[5].partner, 8);
    EXPECT_EQ(rows[5].partnerName, "Stress Response");
    EXPECT_EQ(rows[5].coefficient, Local("0.0004000")); // three decimals and four more to show it
    EXPECT_EQ(rows[1].coefficient, Local("-1.000"));
    // Variable 2 has no coefficient with a later variable, so its row loads without a partner.
    EXPECT_EQ(rows[0].partner, 0);
    EXPECT_EQ(PartnerItems(s, 5),
              (std::vector<std::string>{"Clear", "Stress Response", "Ancillary", "Miscellaneous"}));
    // Row 8 is variable 10, the last one, so no later variable is left to offer.
    EXPECT_EQ(PartnerItems(s, 8), (std::vector<std::string>{"Clear"}));
    // Item 1 of row 5 is the first variable after 7; item 0 is "Clear" and gives 0.
    EXPECT_EQ(PartnerVariable(5, 1), 8);
    EXPECT_EQ(PartnerVariable(5, 0), 0);
}

// Each case edits the rows loaded from a matrix, stores them and checks the matrix.
struct StoreCase {
    const char* name;
    std::function<void(AnalysisState&)> matrix;
    std::function<void(CorrelationRows&)> edit;
    std::function<void(const AnalysisState&)> check;
    // The expected return of StoreCorrelationRows: whether the store altered the matrix.
    bool changed;
};

TEST(CorrelationRows, OkStoresOnlyThePairsTheGridShowed) {
    const StoreCase cases[] = {
        {"plus and minus one kept", [](AnalysisState&) {},
         [](CorrelationRows& r) {
             r[5].partner = 8;
             r[5].coefficient = "1";
             r[0].partner = 3;
             r[0].coefficient = "-1";
         },
         [](const AnalysisState& s) {
             EXPECT_EQ(s.CorrelationMatrix[7][8], 1);
             EXPECT_EQ(s.CorrelationMatrix[2][3], -1);
         },
         true},
        {"Clear zeroes the shown pair", [](AnalysisState& s) { s.CorrelationMatrix[7][8] = 0.5; },
         [](CorrelationRows& r) { r[5].partner = 0; },
         [](const AnalysisState& s) { EXPECT_EQ(s.CorrelationMatrix[7][8], 0); }, true},
        {"empty coefficient stores 0", [](AnalysisState& s) { s.CorrelationMatrix[4][9] = 0.2; },
         [](CorrelationRows& r) { r[2].coefficient = ""; },
         [](const AnalysisState& s) { EXPECT_EQ(s.CorrelationMatrix[4][9], 0); }, true},
        {"a new partner replaces the shown one",
         [](AnalysisState& s) { s.CorrelationMatrix[7][8] = 0.5; },
         [](CorrelationRows& r) { r[5].partner = 9; },
         [](const AnalysisState& s) {
             // Only the partner was edited, so the loaded coefficient text moves to pair 7, 9 and
             // the pair shown before is zeroed.
             EXPECT_EQ(s.CorrelationMatrix[7][8], 0);
             EXPECT_EQ(s.CorrelationMatrix[7][9], 0.5);
         },
         true},
        {"second partner and untouched elements kept without typing",
         [](AnalysisState& s) {
             s.CorrelationMatrix[7][8] = 0.5;
             s.CorrelationMatrix[7][10] = 0.3;
             // Variable 1 has no row, since row 0 is variable 2, so no store may touch this
             // element.
             s.CorrelationMatrix[1][7] = 0.7; // the SU bias
             s.CorrelationMatrix[8][7] = 0.9; // below the diagonal
         },
         [](CorrelationRows&) {},
         [](const AnalysisState& s) {
             EXPECT_EQ(s.CorrelationMatrix[7][8], 0.5);
             EXPECT_EQ(s.CorrelationMatrix[7][10], 0.3);
             EXPECT_EQ(s.CorrelationMatrix[1][7], 0.7);
             EXPECT_EQ(s.CorrelationMatrix[8][7], 0.9);
         },
         false},
        {"two sources of one name: only the picked one",
         [](AnalysisState& s) {
             // Variables 8 and 9 now share a name, so a store that looked partners up by name
             // could write pair 7, 8 as well; the partner number tells them apart.
             s.CorrelationVariableNames[9] = "Stress Response";
             s.CorrelationVariableNames[6] = "";
         },
         [](CorrelationRows& r) {
             r[5].partner = 9;
             r[5].coefficient = Local("0.25"); // typed in the program's separators
             r[3].partner = 0; // a row with no partner matches the blank name of variable 6
         },
         [](const AnalysisState& s) {
             EXPECT_EQ(s.CorrelationMatrix[7][9], 0.25);
             EXPECT_EQ(s.CorrelationMatrix[7][8], 0);
             EXPECT_EQ(s.CorrelationMatrix[5][6], 0);
         },
         true},
    };
    for (const StoreCase& c : cases) {
        SCOPED_TRACE(c.name);
        AnalysisState s = Named();
        // The matrix is filled before the load because the store relies on which pair each row
        // showed.
        c.matrix(s);
        CorrelationRows rows = LoadCorrelationRows(s);
        c.edit(rows);
        EXPECT_EQ(StoreCorrelationRows(rows, s), c.changed);
        c.check(s);
    }
}

} // namespace
} // namespace vx::uncertainty
