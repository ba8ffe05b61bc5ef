// The mask formatter, the general text of a value and the date masks. Expected texts are
// worked by hand from the mask rules; the half-way roundings were checked with python3's
// decimal module (ROUND_HALF_UP on the decimal value: 2.675 -> 2.68, 1.005 -> 1.01,
// 999.999 -> 1000.00), and the weekday of 2011-09-19 (Monday) with python3's datetime.
#include "frame/plain/NumberFormat.h"

#include "engine/AnalysisState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vx {
namespace {

const NumberSeparators kPoint{'.', ','};
const NumberSeparators kComma{',', '.'};

struct FormatRow {
    double value;
    const char* mask;
    const char* point; // with '.' decimal and ',' thousands
    const char* comma; // with ',' decimal and '.' thousands
};

void ExpectRows(const std::vector<FormatRow>& rows) {
    for (const FormatRow& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.value << " with \"" << row.mask << "\"");
        EXPECT_EQ(FormatNumber(row.value, row.mask, kPoint), row.point);
        EXPECT_EQ(FormatNumber(row.value, row.mask, kComma), row.comma);
    }
}

TEST(FormatNumber, RoundsHalfAwayFromZeroOnTheDecimalValue) {
    ExpectRows({
        {2.675, "0.00", "2.68", "2,68"}, // the double lies just below 2.675
        {1.005, "0.00", "1.01", "1,01"},
        {0.125, "0.00", "0.13", "0,13"},
        {1.0049, "0.00", "1.00", "1,00"},
        {-2.5, "0", "-3", "-3"},
        {0.5, "##0", "1", "1"},
        {2.5, "##0", "3", "3"},
        {0.00005, "0.0000", "0.0001", "0,0001"},
        {0.000049999, "0.0000", "0.0000", "0,0000"},
    });
}

TEST(FormatNumber, GroupingPlaceholdersAndLiterals) {
    ExpectRows({
        {1234567.891, "#,##0.00", "1,234,567.89", "1.234.567,89"},
        {999.999, "#,##0.00", "1,000.00", "1.000,00"},
        {1234.5, "###,##0.00", "1,234.50", "1.234,50"},
        {1234, "#,###", "1,234", "1.234"},
        {0, "#,###", "", ""},
        {1e15, "#,##0", "1,000,000,000,000,000", "1.000.000.000.000.000"},
        {1234, "0", "1234", "1234"}, // digits beyond the placeholders are all written
        {7, "00", "07", "07"},
        {0.25, ".000", ".250", ",250"}, // no digit before the point
        {12.5, ".00", "12.50", "12,50"},
        {0.5, "#.##0", ".500", ",500"},
        {3, "##0.####", "3.", "3,"}, // the separator stays
        {1.5, "#,##0.0###", "1.5", "1,5"},
        {1.23456, "#,##0.0###", "1.2346", "1,2346"},
        {12, "#,##0.", "12.", "12,"},
        {12.5, "0.0\" mV\"", "12.5 mV", "12,5 mV"},
        {1.5, "\\$0.00", "$1.50", "$1,50"},
        {-1234.5, "$#,##0.00", "-$1,234.50", "-$1.234,50"},
    });
}

TEST(FormatNumber, MinusOnlyWhenTheRoundedValueIsNotZero) {
    ExpectRows({
        {-0.004, "0.00", "0.00", "0,00"},
        {-0.005, "0.00", "-0.01", "-0,01"},
        {-0.0, "##0", "0", "0"},
        {-0.4, "###", "", ""},
        {-0.0, "", "0", "0"},
        {-1e-300, "0.00E+00", "-1.00E-300", "-1,00E-300"},
    });
}

TEST(FormatNumber, ExponentMasksAndScientific) {
    ExpectRows({
        {12345, "0.00E+00", "1.23E+04", "1,23E+04"},
        {0.000123456, "0.00E+00", "1.23E-04", "1,23E-04"},
        {9.995, "0.00E+00", "1.00E+01", "1,00E+01"}, // rounding carries into the exponent
        {0, "0.00E+00", "0.00E+00", "0,00E+00"},
        {1234, "0.0E-0", "1.2E3", "1,2E3"}, // "-": sign of negative exponents only
        {0.00123, "0.0e-00", "1.2e-03", "1,2e-03"},
        {12345, "00.0E+00", "12.3E+03", "12,3E+03"}, // two integer digits in the mantissa
        {0.0000123, "Scientific", "1.23E-05", "1,23E-05"},
        {1e100, "Scientific", "1.00E+100", "1,00E+100"},
        {-1.5e-7, "Scientific", "-1.50E-07", "-1,50E-07"},
        {0, "Scientific", "0.00E+00", "0,00E+00"},
        {123456, "scientific", "1.23E+05", "1,23E+05"},
    });
}

TEST(FormatNumber, GeneralTextAndItsBoundaries) {
    ExpectRows({
        {1e15, "", "1E+15", "1E+15"},
        {999999999999999, "", "999999999999999", "999999999999999"},
        {9.999999999999999e14, "", "1E+15", "1E+15"}, // 15 digits round up to 1E+15
        {1e-4, "", "0.0001", "0,0001"},
        {9.9999e-5, "", "9.9999E-05", "9,9999E-05"},
        {1e-5, "", "1E-05", "1E-05"},
        {1.5e20, "", "1.5E+20", "1,5E+20"},
        {1e100, "", "1E+100", "1E+100"},
        {1.0 / 3.0, "", "0.333333333333333", "0,333333333333333"},
        {2.0 / 3.0, "", "0.666666666666667", "0,666666666666667"},
        {0.1 + 0.2, "", "0.3", "0,3"},
        {-1.5, "", "-1.5", "-1,5"},
        {100, "", "100", "100"},
        {0, "", "0", "0"},
        {123456789012345680.0, "", "1.23456789012346E+17", "1,23456789012346E+17"},
    });
    EXPECT_EQ(GeneralNumberText(1e-5, kPoint), "1E-05");
    // One significant digit asked for: the digit alone.
    EXPECT_EQ(GeneralNumberText(7.1969655e-12, kPoint, 1), "7E-12");
    EXPECT_EQ(GeneralNumberText(0.26, kPoint, 1), "0.3");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(FormatNumber(nan, "0.00", kPoint), "NaN");
    EXPECT_EQ(FormatNumber(-inf, "0.00", kPoint), "-Inf");
}

TEST(FormatNumber, UsesTheLocaleSeparatorsOfTheAnalysisState) {
    const char savedDecimal = state().DecimalSeparator;
    const char savedThousands = state().ThousandSeparator;
    state().DecimalSeparator = ',';
    state().ThousandSeparator = '.';
    EXPECT_EQ(FormatNumber(1234.5, "#,##0.00"), "1.234,50");
    EXPECT_EQ(GeneralNumberText(0.25), "0,25");
    state().DecimalSeparator = savedDecimal;
    state().ThousandSeparator = savedThousands;
    EXPECT_EQ(FormatNumber(1234.5, "#,##0.00", kPointSeparators), "1,234.50");
}

// The test seam for held figures: the masks write further significant decimals, right after
// their last decimal place, and a mask without decimals writes its point only before a digit.
TEST(FormatNumber, FurtherShownDecimalsWriteMoreOfTheFigureOnly) {
    SetFurtherShownDecimals(8);
    ExpectRows({
        {0.75, "0.0", "0.75", "0,75"},
        {0.1960, "#,##0.0 \\%", "0.196 %", "0,196 %"},
        {3, "#,##0", "3", "3"},
        {1234.5, "#,##0", "1,234.5", "1.234,5"},
        {0.0000123, "0.00E+00", "1.23E-05", "1,23E-05"},
        {1.0 / 3, "0.00", "0.3333333333", "0,3333333333"},
    });
    SetFurtherShownDecimals(0);
    EXPECT_EQ(FormatNumber(0.75, "0.0", kPoint), "0.8");
}

TEST(FormatDateTime, DateAndTimeMasks) {
    const DateTimeFields afternoon{2011, 9, 19, 13, 5, 9};
    struct Row {
        DateTimeFields when;
        const char* mask;
        const char* expected;
    };
    const Row rows[] = {
        {afternoon, "mm-dd-yyyy", "09-19-2011"},
        {afternoon, "h:mm AM/PM", "1:05 PM"},
        {{2011, 9, 19, 0, 7, 0}, "h:mm AM/PM", "12:07 AM"},
        {{2011, 9, 19, 12, 0, 0}, "h:mm AM/PM", "12:00 PM"},
        {{2011, 9, 19, 9, 30, 0}, "hh:mm am/pm", "09:30 am"},
        {afternoon, "mmmm dd, yyyy", "September 19, 2011"},
        {{2011, 1, 5, 0, 0, 0}, "mmmm dd, yyyy", "January 05, 2011"},
        {afternoon, "hh:nn:ss", "13:05:09"},
        {afternoon, "h:mm:ss", "13:05:09"},
        {afternoon, "m/d/yy", "9/19/11"},
        {afternoon, "dddd, mmm d", "Monday, Sep 19"},
        {afternoon, "MM-DD-YYYY", "09-19-2011"},
        {afternoon, "\"Date: \"mm-dd-yyyy", "Date: 09-19-2011"},
        {afternoon, "h:mm A/P", "1:05 P"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(FormatDateTime(row.when, row.mask), row.expected) << row.mask;
    }
}

} // namespace
} // namespace vx
