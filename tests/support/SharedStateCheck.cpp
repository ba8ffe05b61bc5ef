/*
 * Turns shared state into lists of named texts and compares the lists taken before and after each
 * test. The listener keeps each piece's first reading and its restore routine at the piece's own
 * index; at the end of the test it reads again, reports through StateDifference and restores what
 * differs. Pieces are handled in list order, so an earlier piece is already put back when a later
 * one is read. The Add overloads turn values into text, and AnalysisEntries applies them member by
 * member.
 */
#include "SharedStateCheck.h"

#include "engine/AnalysisState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <clocale>
#include <type_traits>

namespace vx::test {

namespace {

// to_chars ignores the C locale, so a test that leaves a comma locale does not change how numbers
// read here. A double gets the shortest text that reads back as the same value, so unequal numbers
// get different texts. No terminating zero is written, hence the end taken from result.ptr.
template <class Number> std::string NumberText(Number value) {
    std::array<char, 64> text{};
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value);
    return std::string(text.data(), result.ptr);
}

void Add(StateEntries& out, const std::string& name, const std::string& value) {
    out.emplace_back(name, '"' + value + '"');
}
// Without this overload a char would go to the arithmetic template and show as its code, 44 for a
// comma.
void Add(StateEntries& out, const std::string& name, char value) {
    out.emplace_back(name, std::string("'") + value + "'");
}
void Add(StateEntries& out, const std::string& name, bool value) {
    out.emplace_back(name, value ? "true" : "false");
}
template <class Number, std::enable_if_t<std::is_arithmetic_v<Number>, int> = 0>
void Add(StateEntries& out, const std::string& name, Number value) {
    out.emplace_back(name, NumberText(value));
}
void Add(StateEntries& out, const std::string& name, const KeptFigure& figure) {
    Add(out, name + ".text", figure.text);
    Add(out, name + ".value", figure.value);
    Add(out, name + ".kept", figure.kept);
    Add(out, name + ".users", figure.users);
}
void Add(StateEntries& out, const std::string& name, const UnitMultiplierList& list) {
    // The bound is an entry of its own and is inclusive: 2 gives elements [0], [1] and [2], -1
    // gives none.
    Add(out, name + ".upperBound", list.upperBound());
    for (int i = 0; i <= list.upperBound(); ++i) {
        Add(out, name + "[" + NumberText(i) + "]", list[i]);
    }
}
// The overloads for string and number elements must stand above this template: argument-dependent
// lookup would not find later ones in this namespace.
template <class Element, std::size_t N>
void Add(StateEntries& out, const std::string& name, const std::array<Element, N>& values) {
    for (std::size_t i = 0; i < N; ++i) {
        Add(out, name + "[" + NumberText(i) + "]", values[i]);
    }
}

StateEntries SeparatorEntries() {
    return {{"DecimalSeparator", std::string(1, state().DecimalSeparator)},
            {"ThousandSeparator", std::string(1, state().ThousandSeparator)},
            {"StartingSeparators().decimal", std::string(1, StartingSeparators().decimal)},
            {"StartingSeparators().thousands", std::string(1, StartingSeparators().thousands)}};
}

StateEntries CLocaleEntries() {
    const char* all = std::setlocale(LC_ALL, nullptr);
    return {{"setlocale(LC_ALL)", all ? all : "(none)"},
            {"localeconv()->decimal_point", std::localeconv()->decimal_point}};
}

class SharedStateListener : public ::testing::EmptyTestEventListener {
public:
    explicit SharedStateListener(std::vector<SharedStatePiece> pieces)
        : pieces_(std::move(pieces)) {}

    void OnTestStart(const ::testing::TestInfo&) override {
        before_.clear();
        restore_.clear();
        for (const SharedStatePiece& piece : pieces_) {
            before_.push_back(piece.read());
            // A piece without keep gets an empty function, so restore_ stays index for index with
            // pieces_.
            restore_.push_back(piece.keep ? piece.keep() : std::function<void()>());
        }
    }

    // Called before the result printer's end of the test, so the failure counts in the test.
    void OnTestEnd(const ::testing::TestInfo& test) override {
        for (std::size_t i = 0; i < pieces_.size() && i < before_.size(); ++i) {
            const StateEntries after = pieces_[i].read();
            if (before_[i].empty() || after.empty()) {
                continue; // the piece is not there before or after (a window not loaded)
            }
            const std::string difference = StateDifference(before_[i], after);
            if (!difference.empty()) {
                ADD_FAILURE() << test.test_suite_name() << "." << test.name() << " left "
                              << pieces_[i].name << " changed (put it back as the test found "
                              << "it, in the test or its fixture):\n"
                              << difference;
                if (restore_[i]) {
                    restore_[i]();
                }
            }
        }
        before_.clear();
        restore_.clear();
    }

private:
    std::vector<SharedStatePiece> pieces_;
    std::vector<StateEntries> before_;
    std::vector<std::function<void()>> restore_;
};

} // namespace

StateEntries AnalysisEntries(const AnalysisState& s) {
    StateEntries out;
    out.reserve(6000);
// The included list expands to Add calls that use the local names out and s, with the member's own
// name as the entry's name. A member's type needs a matching Add above.
#define VX_ANALYSIS_MEMBER(name) Add(out, #name, s.name);
#include "AnalysisStateMembers.h"
#undef VX_ANALYSIS_MEMBER
    return out;
}

std::string StateDifference(const StateEntries& before, const StateEntries& after,
                            std::size_t limit) {
    std::string text;
    std::size_t count = 0;
    auto note = [&](const std::string& name, const std::string& was, const std::string& is) {
        // Counts past the limit but stops writing: 15 differences with a limit of 12 give 12 lines
        // and "... and 3 more".
        if (++count <= limit) {
            text += "  " + name + ": " + was + " -> " + is + "\n";
        }
    };
    std::size_t i = 0;
    for (; i < before.size() && i < after.size(); ++i) {
        // Entries pair by position, not by name. A list that grew by one element shifts what
        // follows it, so such pairs are noted under both names.
        if (before[i].first != after[i].first) {
            note(before[i].first + " / " + after[i].first, before[i].second, after[i].second);
        } else if (before[i].second != after[i].second) {
            note(before[i].first, before[i].second, after[i].second);
        }
    }
    // i carries on from the shared length, so at most one of these two loops runs.
    for (; i < before.size(); ++i) {
        note(before[i].first, before[i].second, "(gone)");
    }
    for (; i < after.size(); ++i) {
        note(after[i].first, "(none)", after[i].second);
    }
    if (count > limit) {
        text += "  ... and " + NumberText(count - limit) + " more\n";
    }
    return text;
}

std::vector<SharedStatePiece> PlainSharedState() {
    const auto keepSeparators = [] {
        // The captures copy the values before the test; the returned lambda writes them back
        // later.
        return [decimal = state().DecimalSeparator, thousands = state().ThousandSeparator,
                starting = StartingSeparators()] {
            state().DecimalSeparator = decimal;
            state().ThousandSeparator = thousands;
            StartingSeparators() = starting;
        };
    };
    const auto keepCLocale = [] {
        const char* all = std::setlocale(LC_ALL, nullptr);
        // Copied, because a later setlocale call may overwrite the string returned here.
        return [all = std::string(all ? all : "C")] { std::setlocale(LC_ALL, all.c_str()); };
    };
    const auto readAnalysis = [] {
        StateEntries entries = AnalysisEntries(state());
        std::erase_if(entries, [](const auto& entry) { // named with the separators
            return entry.first == "DecimalSeparator" || entry.first == "ThousandSeparator";
        });
        return entries;
    };
    const auto keepAnalysis = [] {
        return [analysis = state()] {
            // Keeps the separators in force at the moment of the restore. If this piece came first
            // in the list, writing the old ones here would hide a changed separator from the piece
            // that reports it.
            const char decimal = state().DecimalSeparator;
            const char thousands = state().ThousandSeparator;
            state() = analysis;
            state().DecimalSeparator = decimal; // the separators' piece puts them back
            state().ThousandSeparator = thousands;
        };
    };
    return {{"the number separators", SeparatorEntries, keepSeparators},
            {"the C library's locale", CLocaleEntries, keepCLocale},
            {"the analysis", readAnalysis, keepAnalysis}};
}

void InstallSharedStateCheck(std::vector<SharedStatePiece> pieces) {
    ::testing::UnitTest::GetInstance()->listeners().Append(
        new SharedStateListener(std::move(pieces)));
}

} // namespace vx::test
