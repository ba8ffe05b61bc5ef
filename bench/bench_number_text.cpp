// Cost of reading numbers out of long texts full of blanks (a pasted cell, a long remark read
// as a number): the cleaning must stay linear in the length of the text.
#include "frame/plain/NumberText.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// n bytes of words and blanks ending with a number: the worst case for the blank rule, which
// tries every blank.
std::string blankRichText(std::size_t n) {
    std::string text;
    text.reserve(n + 8);
    while (text.size() < n) {
        text += "ab ";
    }
    text += "12.5";
    return text;
}

void BM_CleanNumberTextBlankRich(benchmark::State& st) {
    const std::string text = blankRichText(std::size_t(st.range(0)));
    for (auto _ : st) {
        benchmark::DoNotOptimize(vx::CleanNumberText(text, vx::NumberSeparators{'.', ','}));
    }
    st.SetBytesProcessed(int64_t(st.iterations()) * st.range(0));
    st.SetComplexityN(st.range(0));
}
BENCHMARK(BM_CleanNumberTextBlankRich)->RangeMultiplier(4)->Range(1 << 12, 1 << 20)->Complexity();

void BM_ParseNumberBlankThousands(benchmark::State& st) {
    // A blank thousands separator: the blanks between digit groups are joined first.
    std::string text(std::size_t(st.range(0)), ' ');
    text += "1 234,5";
    for (auto _ : st) {
        benchmark::DoNotOptimize(vx::ParseNumber(text, vx::NumberSeparators{',', ' '}));
    }
    st.SetComplexityN(st.range(0));
}
BENCHMARK(BM_ParseNumberBlankThousands)->RangeMultiplier(4)->Range(1 << 12, 1 << 20)->Complexity();

} // namespace
