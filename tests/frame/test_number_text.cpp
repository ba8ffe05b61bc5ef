// Reading typed numbers, counting decimals and building masks, under a point-decimal and a
// comma-decimal locale. Expected values are the documented examples of these helpers (texts
// rewritten with the comma locale's separators where the locale matters) and hand-worked
// cases; none is taken from the code under test.
#include "frame/plain/NumberFormat.h"
#include "frame/plain/NumberText.h"

#include "engine/AnalysisState.h"

#include "KeptAnalysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace vx {
namespace {

struct LocaleCase {
    const char* name;
    NumberSeparators seps;
    int column; // which input column of the tables below applies
};

void PrintTo(const LocaleCase& c, std::ostream* os) {
    *os << c.name;
}

// The helpers take their separators from the analysis state by default; each test sets them
// there, as start-up would, and puts the previous ones back.
class NumberTextInBothLocales : public ::testing::TestWithParam<LocaleCase> {
    // First: put back after everything else has gone.
    test::KeptAnalysis keptAnalysis_;

protected:
    void SetUp() override {
        saved_ = {state().DecimalSeparator, state().ThousandSeparator};
        state().DecimalSeparator = GetParam().seps.decimal;
        state().ThousandSeparator = GetParam().seps.thousands;
    }
    void TearDown() override {
        state().DecimalSeparator = saved_.decimal;
        state().ThousandSeparator = saved_.thousands;
    }
    // The input of a row for this locale; nullptr skips the row here.
    const char* Input(const char* const (&inputs)[2]) const { return inputs[GetParam().column]; }

private:
    NumberSeparators saved_;
};

TEST_P(NumberTextInBothLocales, CleaningAndReading) {
    struct Row {
        const char* input[2]; // point locale, comma locale
        const char* cleaned;
        double value;
    };
    const Row rows[] = {
        {{"12.5 mV", "12,5 mV"}, "12.5", 12.5}, // a unit after the number
        {{"mV 12.5", "mV 12,5"}, "12.5", 12.5}, // a word before it
        {{"approx 12.5", "approx 12,5"}, "12.5", 12.5},
        {{"1,234.5", "1.234,5"}, "1234.5", 1234.5}, // thousands separators
        {{"$1,234", "$1.234"}, "1234", 1234},
        {{"45%", "45%"}, "45", 45},
        {{"12.5V", "12,5V"}, "12.5", 12.5}, // stray letters cut
        {{"abc", "abc"}, "", 0},
        {{"", ""}, "", 0},
        {{"1 000", "1 000"}, "1", 1}, // a blank is not this locale's separator
        {{" < 1", " < 1"}, "1", 1},
        {{"-2.5", "-2,5"}, "-2.5", -2.5},
        {{"1.5E-3", "1,5E-3"}, "1.5E-3", 0.0015},
        {{"1.5", "1,5"}, "1.5", 1.5},
        {{"1,5", "1.5"}, "15", 15},     // the thousands separator is removed
        {{"&H1F", "&H1F"}, "&H1F", 31}, // hexadecimal and octal prefixes
        {{"&O17", "&O17"}, "&O17", 15},
        {{"1E400", "1E400"}, "1E400", 0}, // too large: reads as 0
    };
    for (const Row& row : rows) {
        const char* input = Input(row.input);
        SCOPED_TRACE(input);
        EXPECT_EQ(CleanNumberText(input), row.cleaned);
        EXPECT_EQ(ParseNumber(input), row.value);
    }
    // A value reads through its general text: 15 significant digits.
    EXPECT_EQ(ParseNumber(1.0 / 3.0), 0.333333333333333);
    EXPECT_EQ(ParseNumber(-2.5), -2.5);
    EXPECT_EQ(ParseNumber(std::nan("")), 0.0);
}

TEST_P(NumberTextInBothLocales, DecimalCounters) {
    enum Op { Count, Typed, Significant };
    struct Row {
        Op op;
        const char* input[2];
        int expected;
    };
    const Row rows[] = {
        {Count, {"12.50", "12,50"}, 2},
        {Count, {"12", "12"}, 0},
        {Count, {"1.5E-3", "1,5E-3"}, 4}, // characters after the point, whatever they are
        // A mask is written with "." in every locale and keeps its decimals.
        {Count, {"#,##0.0000", "#,##0.0000"}, 4},
        {Count, {"0.000", "0.000"}, 3},
        {Typed, {"12.50", "12,50"}, 2},
        {Typed, {"1.5E-3", "1,5E-3"}, 4}, // written out as 0.0015 first
        {Typed, {"2.5E-6", "2,5E-6"}, 7}, // 0.0000025
        {Typed, {"1.5E+20", "1,5E+20"}, 0},
        {Typed, {"ref 1.5E-3", "ref 1,5E-3"}, 4}, // the exponent is the number's, not "ef"'s
        {Typed, {"Mean 2.5E-6 V", "Mean 2,5E-6 V"}, 7},
        {Typed, {"1.5D-7", "1,5D-7"}, 8}, // a D exponent is written out too
        {Typed, {"2D3", "2D3"}, 0},
        {Typed, {"12.5 dB", "12,5 dB"}, 1},
        {Typed, {"ca. 12.5", "ca. 12,5"}, 1}, // the word's point is not the number's
        {Typed, {"No. 7 12.25", "No. 7 12,25"}, 0},
        {Typed, {"45.5%", "45,5%"}, 1},
        {Typed, {"12.5 mV", "12,5 mV"}, 1},
        {Typed, {"12.5V", "12,5V"}, 1},
        {Typed, {"$1,234.50", "$1.234,50"}, 2},
        {Typed, {".$5", ",$5"}, 1},         // the number read is .5
        {Typed, {"k2V .5%", "k2V ,5%"}, 1}, // the word's digit is not the number's
        {Significant, {"12.500", "12,500"}, 1},
        {Significant, {"12.000", "12,000"}, 0},
        {Significant, {"12", "12"}, 0},
    };
    for (const Row& row : rows) {
        const char* input = Input(row.input);
        SCOPED_TRACE(input);
        const int got = row.op == Count   ? CountDecimals(input)
                        : row.op == Typed ? CountTypedDecimals(input)
                                          : CountSignificantDecimals(input);
        EXPECT_EQ(got, row.expected);
    }
}

TEST_P(NumberTextInBothLocales, MasksFromTexts) {
    enum Op { FromText, FromNumberText };
    struct Row {
        Op op;
        const char* input[2];
        const char* expected;
    };
    const Row rows[] = {
        {FromText, {"1,234.50", "1.234,50"}, "#,##0.00"},
        {FromText, {"12.", "12,"}, "#,##0"},
        {FromText, {"12.5 mV", "12,5 mV"}, "#,##0.0"},
        {FromText, {"mV 1.25", "mV 1,25"}, "#,##0.00"},
        {FromText, {"45%", "45%"}, "#,##0"},
        {FromText, {"1.5E-3", "1,5E-3"}, "#,##0.0000"},
        {FromText, {"2.5E-6", "2,5E-6"}, "#,##0.0000000"},
        {FromText, {"ref 1.5E-3", "ref 1,5E-3"}, "#,##0.0000"},
        {FromText, {"ca. 12.5", "ca. 12,5"}, "#,##0.0"},
        {FromText, {"1.5D-7 V", "1,5D-7 V"}, "#,##0.00000000"},
        {FromText, {".$5", ",$5"}, "#,##0.0"}, // the number read is .5: it stays 0.5
        {FromText, {"k2V .5%", "k2V ,5%"}, "#,##0.0"},
        {FromText, {"$1,234.50", "$1.234,50"}, "#,##0.00"},
        {FromNumberText, {"12.", "12,"}, "#,##0."},
        {FromNumberText, {"12.345", "12,345"}, "#,##0.000"},
        {FromNumberText, {"12.5 mV", "12,5 mV"}, "#,##0.0"},
        {FromNumberText, {"abc", "abc"}, "#,##0"},
    };
    for (const Row& row : rows) {
        const char* input = Input(row.input);
        SCOPED_TRACE(input);
        EXPECT_EQ(row.op == FromText ? FormatMaskFromText(input) : FormatMaskFromNumberText(input),
                  row.expected);
    }
    EXPECT_EQ(DecimalFormatMask(0), "#,##0");
    EXPECT_EQ(DecimalFormatMask(-1), "#,##0");
    EXPECT_EQ(DecimalFormatMask(3), "#,##0.000");
}

TEST_P(NumberTextInBothLocales, MasksFromValues) {
    struct SigRow {
        double x;
        const char* expected;
    };
    // Hand-worked: 1.2 needs one decimal; 3.14 is within 0.001 of 3.14159 (5.1e-4), 3.1 not.
    const SigRow sig[] = {{0, "###"},          {4.00001, "#,##0"},
                          {1.2, "#,##0.0"},    {3.14159, "#,##0.00"},
                          {-1.25, "#,##0.00"}, {1e-15, "##0"}};
    for (const SigRow& row : sig) {
        EXPECT_EQ(SignificantFormatMask(row.x, 0.001), row.expected) << row.x;
    }
    EXPECT_EQ(SignificantFormatMask(1.2345, 0), "#,##0.0000");
    EXPECT_EQ(SignificantFormatMask(1.2345, -1), "#,##0.00000000000000"); // ends anyway

    std::string result = "kept";
    EnsureVisibleDecimals(0, "#,##0.00", result);
    EXPECT_EQ(result, "kept");
    EnsureVisibleDecimals(0.5, "#,##0.00", result);
    EXPECT_EQ(result, "#,##0.00");
    EnsureVisibleDecimals(1e-20, "#,##0.00", result);
    EXPECT_EQ(result, "#,##0.00000000000"); // eleven decimals, the most it gives
    EnsureVisibleDecimals(-0.000123, "#,##0.00", result);
    EXPECT_EQ(result, "#,##0.000000"); // 0.000123
}

INSTANTIATE_TEST_SUITE_P(Locales, NumberTextInBothLocales,
                         ::testing::Values(LocaleCase{"Point", {'.', ','}, 0},
                                           LocaleCase{"Comma", {',', '.'}, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NumericTest, LocaleNumbersPassAndLettersFail) {
    const NumberSeparators point{'.', ','};
    const char* pass[] = {"1,234.5", "-1.5E-3", " 12 ", "$12",  "-$12", "+.5",
                          "1D3",     "12.",     "&HFF", "&o17", "1,5"};
    const char* fail[] = {"", "-", ".", "12.5V", "abc", "1.2.3", ",5", "1e", "&H", "&HG", "&O8"};
    for (const char* t : pass) {
        EXPECT_TRUE(IsNumericText(t, point)) << t;
    }
    for (const char* t : fail) {
        EXPECT_FALSE(IsNumericText(t, point)) << t;
    }
    EXPECT_TRUE(IsNumericText("1.234,5", {',', '.'}));
    EXPECT_FALSE(IsNumericText("1,234.5", {',', '.'})); // a second decimal separator
}

TEST(LeadingNumber, ReadsTheNumberAtTheStart) {
    struct Row {
        const char* text;
        double value;
    };
    const Row rows[] = {
        {"1 2 3", 123}, {"\t-1.5e2x", -150}, {"1.2.3", 1.2}, {"1,5", 1}, {"2D3", 2000},
        {".5", 0.5},    {"e5", 0},           {"1e", 1},      {"1e+", 1}, {"&HFF", 255},
        {"&o17", 15},   {"1E400", 0},        {"-\n7", -7},   {"x1", 0},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(ReadLeadingNumber(row.text), row.value) << row.text;
    }
}

TEST(CleanNumberText, BlankThousandsSeparatorJoinsDigitGroups) {
    // A locale that groups with a blank: "1 000" is one thousand, not 1; a unit or a word
    // around the number still goes, and a text without a number still reads as 0.
    const NumberSeparators blank{',', ' '};
    struct Row {
        const char* text;
        double value;
    };
    const Row rows[] = {
        {"1 000", 1000},
        {"1 000 000,5", 1000000.5},
        {"1 000,5 mV", 1000.5},
        {"12,5 mV", 12.5},
        {"approx 12,5", 12.5},
        {"1\xC2\xA0"
         "000",
         1000},
        {"1\xE2\x80\xAF"
         "000",
         1000},
        {"abc", 0},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(ParseNumber(row.text, blank), row.value) << row.text;
    }
    EXPECT_FALSE(IsNumericText("1 000 x", blank));
    // What the formatter writes in such a locale reads back.
    EXPECT_EQ(ParseNumber(FormatNumber(1234567.25, DecimalFormatMask(2), blank), blank),
              1234567.25);
}

// The strict reading of typed entries takes what the cleaning of a typed text makes a number (a
// unit after a blank, a word before one, "%" and "$" dropped), but refuses a misplaced
// separator, a second decimal separator or letters in place of digits instead of reading them as
// another number (10,5 read as 105, abc as 0, 12.5V as 12.5), and a text whose dropped part is
// a number or a sign, or whose "%" or "$" joins two numbers (1 000 read as 1, - 5 as 5, 4%5 as
// 45). Values are the numbers the texts spell; each English row is also tried in a comma-decimal
// locale with its separators swapped.
TEST(ReadTypedNumber, TakesCleanedNumbersAndRefusesMisreadableOnes) {
    const NumberSeparators enUS{'.', ','};
    const NumberSeparators deDE{',', '.'};
    const NumberSeparators frFR{',', ' '};
    const double refused = std::nan("");
    struct Row {
        const char* text; // as typed in the English locale
        double value;     // NaN: refused
    };
    const Row rows[] = {
        {"12.5 mV", 12.5},
        {"  -12.5 mV ", -12.5},
        {"approx 12.5", 12.5},
        {"mV 12.5", 12.5},
        {"$1,234", 1234},
        {"45%", 45},
        {"45 %", 45},
        {"1,234.5", 1234.5},
        {"-1.5E-3", -0.0015},
        {"2D3", 2000},
        {"+.5", 0.5},
        {"12.", 12},
        {"1,234,567", 1234567},
        {"12.5 m2", 12.5},
        {"approx 12.5 mV", 12.5},
        {"+/- 0.5", 0.5},
        {"ca. 12.5", 12.5},
        {"-$12", -12},
        {"12.5 %", 12.5},
        {"", 0}, // empty keeps its meaning: each box gives it one
        {"   ", 0},
        {"abc", refused},
        {"1.2.3", refused},
        {"1.2.3 mV", refused},
        {"10,5", refused},
        {"10,5 mV", refused},
        {"12.5V", refused},
        {"12.5mV", refused},
        {"abc12", refused},
        {"1,00,0", refused},
        {"1000,000", refused},
        {"1,0000", refused},
        {"1,000,", refused},
        {",5", refused},
        {"1e", refused},
        {"1E400", refused},
        {"-", refused},
        {"%", refused},
        {"$", refused},
        {"&HFF", refused},
        // A number or a sign in what the blank rule drops, a "%" or "$" between digits: the
        // text spells more than one number (a blank is no thousands separator here).
        {"12 5", refused},
        {"1 000", refused},
        {"1 000 V", refused},
        {"1 000.5", refused},
        {"1,000 000", refused},
        {"1.2.3 5", refused},
        {"abc 1.2.3 5", refused},
        {"- 5", refused},
        {"+ 5", refused},
        {"12.5 -", refused},
        {"12.5 -3", refused},
        {"12.5 .5", refused},
        {"12.5 mV 3", refused},
        {"approx 5 12.5", refused},
        {"12.5% 3", refused},
        {"$ 5 12", refused},
        {"4%5", refused},
        {"1$2", refused},
        {"12%.5", refused},
        {"1,2$34", refused},
        // A dropped word that is an exponent or a factor, marks alone, or a number after its
        // decimal separator (a point or a comma in either locale): the text is not the number
        // its other piece spells (1.5 E-3 read as 1.5, - - 5 as 5, 1 ,5 as 1).
        {"1.5 E-3", refused},
        {"1 e3", refused},
        {"1.5 E+03 V", refused},
        {"2 D3", refused},
        {"5 x10", refused},
        {"5 x10^3", refused},
        {"5 \xC3\x97"
         "10",
         refused}, // 5 ×10
        {". 5", refused},
        {"-. 5", refused},
        {"-- 5", refused},
        {"-$ 5", refused},
        {"$- 5", refused},
        {"\xE2\x88\x92 5", refused}, // a minus sign and a blank
        {"\xE2\x80\x93 5", refused}, // an en dash
        {"\xE2\x88\x92"
         "5 12",
         refused},
        {"1 ,5", refused},
        {"12 ,5", refused},
        {"12.5 .", refused},
        // A tab (two cells of a pasted row) and a no-break space are no blanks where the
        // thousands separator is not a blank: the stored reading splits at neither.
        {"Mean\t10.02", refused},
        {"Ref\t12.5", refused},
        {"12.5\tmV", refused},
        {"12.5 mV\t3", refused},
        {"Vref\xC2\xA0"
         "2.5",
         refused},
        {"2.5\xC2\xA0V", refused},
        // Words and units that hold no number go.
        {"\xC2\xB1 0.5", 0.5}, // ± 0.5
        {"+/- 0.5 V", 0.5},
        {"$ 5", 5},
        {"12.5 eV", 12.5},
        {"12.5 dB", 12.5},
        {"12.5 x", 12.5},
        {"\t12.5", 12.5},
        {"12.5\t", 12.5},
    };
    // The same text in a locale with "," as its decimal and "." as its thousands separator.
    const auto swapped = [](std::string text) {
        for (char& c : text) {
            c = c == '.' ? ',' : c == ',' ? '.' : c;
        }
        return text;
    };
    const auto check = [](const std::string& text, NumberSeparators seps, double expected) {
        double value = -7;
        const bool read = ReadTypedNumber(text, value, seps);
        if (std::isnan(expected)) {
            EXPECT_FALSE(read) << text;
            EXPECT_EQ(value, -7) << text << ": a refused text leaves the value alone";
        } else {
            EXPECT_TRUE(read) << text;
            EXPECT_EQ(value, expected) << text;
            // What a value box then stores: the stored-file reading of the same text.
            EXPECT_EQ(ParseNumber(text, seps), expected) << text << ": stored as another number";
        }
    };
    for (const Row& row : rows) {
        check(row.text, enUS, row.value);
        check(swapped(row.text), deDE, row.value);
    }
    // Each separator only where its locale has it, and a blank thousands separator only between
    // groups of three digits.
    const std::pair<const char*, double> frRows[] = {
        {"1 000,5", 1000.5},
        {"1\xC2\xA0"
         "000,5",
         1000.5},
        {"1 234 567 mV", 1234567},
        {"approx 1 000,5", 1000.5},
        {"10,5 %", 10.5},
        {"1 000 V", 1000},
        {"+/- 0,5", 0.5},
        {"12 5", refused},
        {"1 00 0", refused},
        {"1 000 5", refused},
        {"1 000,5 2", refused},
        {"- 5", refused},
        {"1 000 -", refused},
        {"12,5 V 3", refused},
        {"4%5", refused},
        {"4 % 5", refused},
        {"10.5", refused},
        // The no-break spaces such a locale groups with are blanks here; a tab is none.
        {"1\xE2\x80\xAF"
         "000",
         1000},
        {"Vref\xC2\xA0"
         "2,5",
         2.5},
        {"2,5\xC2\xA0V", 2.5},
        {"1\t000", refused},
        {"Mean\t10,02", refused},
        {"1,5 E-3", refused},
        {"1 e3", refused},
        {"5 x10", refused},
        {"\xE2\x88\x92 5", refused},
        {", 5", refused},
        {"1 .5", refused},
    };
    for (const auto& [text, expected] : frRows) {
        check(text, frFR, expected);
    }
    // The comma locale's own texts: its decimal separator starts a number, its word "ca."
    // does not.
    const std::pair<const char*, double> deRows[] = {
        {"ca. 12,5", 12.5}, {"1 000,5", refused}, {"12 ,5", refused},
        {"12 .5", refused}, {"1,5 e-3", refused}, {"10.5", refused},
    };
    for (const auto& [text, expected] : deRows) {
        check(text, deDE, expected);
    }
}

// A value box checks a typed text with the strict reading and stores it with the lenient one
// (its text read as a stored text is, or the text itself kept for the engine to read): whatever
// the strict reading takes, the lenient one reads as the same number. Texts of up to eight
// characters drawn from digits, separators, blanks, tabs, no-break spaces, signs, dashes,
// currency and percent marks, exponent and factor letters and a unit, in the point, comma and
// blank-thousands locales. The text a box rewrites when it is left, the number with the decimals
// typed, reads as that number too: ".$5" and "k2V .5%" become "0.5", never "1".
TEST(ReadTypedNumber, TakesOnlyWhatTheStoredReadingReadsTheSame) {
    const char* const pieces[] = {
        "0", "1", "5", "9", ".", ",", " ", " ", "\t",       "\xC2\xA0",     "\xE2\x80\xAF",
        "-", "+", "$", "%", "E", "e", "D", "x", "\xC3\x97", "\xE2\x88\x92", "m",
        "V", "a", "'", "&H"};
    const NumberSeparators locales[] = {{'.', ','}, {',', '.'}, {',', ' '}, {'.', '\''}};
    std::mt19937 random(20261215);
    std::uniform_int_distribution<std::size_t> piece(0, std::size(pieces) - 1);
    std::uniform_int_distribution<int> size(1, 8);
    int taken = 0;
    for (int n = 0; n < 60000; ++n) {
        std::string text;
        for (int k = size(random); k > 0; --k) {
            text += pieces[piece(random)];
        }
        for (const NumberSeparators seps : locales) {
            double value = 0;
            if (ReadTypedNumber(text, value, seps)) {
                ++taken;
                const auto where = [&] {
                    return "\"" + text + "\" with the separators '" + seps.decimal + "' '" +
                           seps.thousands + "'";
                };
                ASSERT_EQ(ParseNumber(text, seps), value) << where();
                // A box that reformats its text when left (its number with the decimals typed)
                // keeps the number the check read, and so does a mask built from the decimals.
                const std::string rewritten =
                    FormatNumber(value, FormatMaskFromText(text, seps), seps);
                ASSERT_EQ(ParseNumber(rewritten, seps), value) << where() << " -> " << rewritten;
                ASSERT_EQ(
                    ParseNumber(FormatNumber(
                                    value, DecimalFormatMask(CountTypedDecimals(text, seps)), seps),
                                seps),
                    value)
                    << where();
            }
        }
    }
    EXPECT_GT(taken, 10000) << "the texts drawn hold numbers";
}

TEST(CountDecimalsAfterPoint, TrimsTheCallersText) {
    std::string text = "  12.50 ";
    EXPECT_EQ(CountDecimalsAfterPoint(text), 2);
    EXPECT_EQ(text, "12.50");
    text = "12,50"; // only "." counts
    EXPECT_EQ(CountDecimalsAfterPoint(text), 0);
}

// Zeros go after the decimal separator only, a grouping separator is no decimal one: on a
// comma-decimal desktop "95," (95 through "##0.####") gives "95", never "95,"; "1.000" stays.
TEST(TrimTrailingZeros, DropsZerosAfterTheDecimalSeparatorOnly) {
    struct Row {
        NumberSeparators seps;
        const char* in;
        const char* out;
    };
    constexpr NumberSeparators kComma{',', '.'};
    const Row rows[] = {
        {kPointSeparators, "12.500", "12.5"},
        {kPointSeparators, "3.000", "3"},
        {kPointSeparators, "0.0", "0"},
        {kPointSeparators, "100", "100"},
        {kPointSeparators, "12,500", "12,500"},
        {kPointSeparators, "95.", "95"},
        {kComma, "12,500", "12,5"},
        {kComma, "95,", "95"},
        {kComma, "1.000", "1.000"},
        {kComma, "1.000,0500", "1.000,05"},
        {kComma, "0,0", "0"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(TrimTrailingZeros(r.in, r.seps), r.out) << r.in;
    }
}

// The mask that shows a small non-zero value. The decimals are counted on the value itself:
// when the value does not show with the mask's k decimals, |x| is multiplied by 10 (k + 1 each
// time) until its whole part is above 0, at most to 11 decimals, not on |x| x 10^k: 0.000123
// with two decimals gives six (0.000123), 0.00003 with four gives nine (0.000030000), as the
// documented examples of the helper and of the process uncertainty's display say. Masks and
// texts worked by hand from that rule.
TEST(EnsureVisibleDecimals, WidensTheMaskOnlyForValuesThatWouldShowAsZero) {
    struct Row {
        double x;
        const char* mask;
        const char* expectedMask;
        const char* text;
    };
    const Row rows[] = {
        {0.5, "#,##0.00", "#,##0.00", "0.50"},
        {0.004, "#,##0.000", "#,##0.000", "0.004"}, // 10^3 x 0.004 = 4: shows
        {12345.6, "#,##0", "#,##0", "12,346"},
        {0.000123, "#,##0.00", "#,##0.000000", "0.000123"}, // x 10 four times
        {0.00003, "#,##0.0000", "#,##0.000000000", "0.000030000"},
        {0.0004, "#,##0.000", "#,##0.0000000", "0.0004000"}, // a correlation of 0.0004
        {0.0005, "#,##0.000", "#,##0.0000000", "0.0005000"}, // would round up, yet 10^3 x a < 1
        {-0.02, "#,##0", "#,##0.00", "-0.02"},
        {1e-10, "#,##0.00", "#,##0.00000000000", "0.00000000010"}, // stops at 11 decimals
        {1e-20, "#,##0.00", "#,##0.00000000000", "0.00000000000"},
    };
    const NumberSeparators seps{'.', ','};
    for (const Row& r : rows) {
        std::string result = "kept";
        EnsureVisibleDecimals(r.x, r.mask, result, seps);
        EXPECT_EQ(result, r.expectedMask) << r.x;
        EXPECT_EQ(FormatNumber(r.x, result, seps), r.text) << r.x;
    }
    std::string result = "kept";
    EnsureVisibleDecimals(0, "#,##0.00", result, seps);
    EXPECT_EQ(result, "kept") << "a zero value leaves the result as it was";
}

} // namespace
} // namespace vx
