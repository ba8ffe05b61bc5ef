// The check that every test leaves the program's shared state as it found it. A GoogleTest
// listener notes each piece of that state before a test and compares it after the test (its
// fixture gone): a piece that differs fails the test, naming the test, the piece and each entry
// changed with its texts before and after. A test that leaves the separators at a comma, say,
// then fails where it does so, whatever order the tests run in, not in the later test that
// trips over it.
//
// The test mains install it (InstallSharedStateCheck): the plain main with the pieces of plain
// code, the Qt main with those and the pieces of the Qt program (QtSharedState.h).
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace vx {
struct AnalysisState;
}

namespace vx::test {

// A piece of state as entries of a name and a text, in an order that stays the same.
using StateEntries = std::vector<std::pair<std::string, std::string>>;

struct SharedStatePiece {
    std::string name; // "the number separators", "the analysis" ...
    // No entries: the piece is not there (a window not loaded), so nothing is compared.
    std::function<StateEntries()> read;
    // Where the piece can be put back: taken before a test, the routine that puts it back as it
    // was then, called after a failure for it, so that the tests after it start from what they
    // would have found and only the test that changed it fails.
    std::function<std::function<void()>()> keep = {};
};

// The pieces plain code shares: the program's separators (the analysis state's and those every
// new state starts with), the C library's locale and the analysis state, member by member.
std::vector<SharedStatePiece> PlainSharedState();

// Every member of an analysis state with its value as text (arrays element by element).
StateEntries AnalysisEntries(const AnalysisState& s);

// What differs between two readings of a piece: "Member: before -> after" lines, at most
// `limit` of them and a count of the rest. Empty when nothing differs.
std::string StateDifference(const StateEntries& before, const StateEntries& after,
                            std::size_t limit = 12);

// Adds the listener for these pieces to GoogleTest's listeners (call after InitGoogleTest).
void InstallSharedStateCheck(std::vector<SharedStatePiece> pieces);

} // namespace vx::test
