// Turning values into display text: the one mask formatter that every window, file writer and
// report uses, the general text of a value, and date/time masks.
//
// Number masks
// ------------
//   0        a digit that is always shown (leading or trailing zeros pad the number)
//   #        a digit that is shown only when significant
//   .        the decimal separator (the first '.'; always written when the mask has one, so
//            3 with "##0.####" gives "3.")
//   ,        in the integer part, between digit placeholders: group the thousands
//   E+ E- e+ e-  followed by 0/# placeholders: exponent form; "+" always shows the exponent's
//            sign, "-" only a negative one; the count of '0's is the minimum exponent width;
//            the mantissa has as many integer digits as the mask has integer placeholders
//            (at least one)
//   \c       the character c, unchanged;  "text"  the text, unchanged
//   anything else is written unchanged where it stands.
// The value is rounded half away from zero on its decimal value (its 15 significant digits,
// the digits a person sees), not on the binary double: 2.675 with "0.00" gives "2.68".
// Integer digits beyond the mask's placeholders are all written ("0" with 1234 gives "1234");
// a mask whose integer part has only '#' writes nothing before the decimal separator for
// values below 1 (".000" with 0.25 gives ".250", "###" with 0 gives an empty text). A minus
// sign leads the text only when the rounded value is not zero, so -0.004 with "0.00" gives
// "0.00". Grouping and the decimal point are written with the locale's two separators.
//
// Named and empty masks
//   ""            the general text of the value (see GeneralNumberText)
//   "Scientific"  (any case) one digit, the decimal separator, two decimals, "E", the
//                 exponent's sign and at least two exponent digits: 1.23E-05, 1.00E+100;
//                 the same as the mask "0.00E+00".
// A value that is not finite is written "NaN", "Inf" or "-Inf"; the program checks for such
// values before it displays anything, so these texts only show a fault.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace vx {

// The two characters of a number text: the decimal separator and the thousands separator.
struct NumberSeparators {
    char decimal = '.';
    char thousands = ',';
};

// The user's separators, as start-up stored them in the analysis state.
NumberSeparators LocaleSeparators();

// Point-decimal separators, independent of the user's locale (files use these).
inline constexpr NumberSeparators kPointSeparators{'.', ','};

// The general text of a value: up to 15 significant digits (fewer when asked, 1 to 15: a
// single-precision value is written with 7), no thousands separators, the decimal separator
// only when there are decimals, no trailing zeros; magnitudes below 0.0001 or from 1E+15 up in
// exponent form with a signed exponent of at least two digits (1E-05, 1.5E+20). Zero (also
// negative zero) is "0".
std::string GeneralNumberText(double value, NumberSeparators seps = LocaleSeparators(),
                              int significantDigits = 15);

// The value formatted with a number mask (rules above).
std::string FormatNumber(double value, std::string_view mask,
                         NumberSeparators seps = LocaleSeparators());

// The number a mask with that many decimals shows for value (rounded as FormatNumber rounds, half
// away from zero on its 15 significant digits, whatever SetFurtherShownDecimals writes): a figure
// rounded to a resolution is this number, never the text it is shown in read back. A negative
// count rounds to whole numbers, as its mask "#,##0" shows them; a value that is not finite is
// returned as it is.
double RoundedToDecimals(double value, int decimals);

// A seam for tests that hold the program to its figures: every mask then writes up to count
// further decimals where they are significant (0.75 with "0.0" gives "0.75", 3 with "#,##0" still
// "3"), so that a figure read back from the text it was shown in differs from the figure itself.
// 0 (the program's setting) writes the masks as they are; at most 15.
void SetFurtherShownDecimals(int count);
int FurtherShownDecimals();

// ---------------------------------------------------------------- dates and times

// A calendar date and a time of day (month 1..12, day 1..31, hour 0..23).
struct DateTimeFields {
    int year = 1900;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// Month and weekday names (weekdays from Sunday).
struct DateNames {
    std::array<std::string, 12> months;
    std::array<std::string, 12> monthsShort;
    std::array<std::string, 7> weekdays;
    std::array<std::string, 7> weekdaysShort;
};

// English names, the default.
const DateNames& EnglishDateNames();

// A date and time formatted with a date mask. Letters are read without regard to case:
//   d dd        day without / with a leading zero;  ddd dddd  short / full weekday name
//   m mm        month without / with a leading zero; directly after an hour (h, hh) or before
//               a second (s, ss), with only separators between, they are the minutes
//   mmm mmmm    short / full month name
//   yy yyyy     two-digit / four-digit year
//   h hh        hour without / with a leading zero (1..12 when the mask has AM/PM)
//   n nn        minutes;  s ss  seconds
//   AM/PM am/pm A/P a/p   the half of the day, in the case written
//   \c and "text"  literal; any other character is written unchanged.
// "mm-dd-yyyy" gives 09-19-2011, "h:mm AM/PM" gives 1:05 PM, "mmmm dd, yyyy" gives
// September 19, 2011.
std::string FormatDateTime(const DateTimeFields& when, std::string_view mask,
                           const DateNames& names = EnglishDateNames());

} // namespace vx
