// Reading numbers from typed text, counting their decimals and building display masks.
//
// Every window reads what the user typed through these helpers, checks it, stores it and
// writes it back with as many decimals as the user typed. How many decimals a figure shows is
// decided in frame/plain/FigureDecimals.h; these helpers count a text's digits and write the
// mask of a number of decimals. They are plain functions of a text and the two locale separators
// (by default the ones start-up stored in the analysis state, see LocaleSeparators()). None
// of them reports anything: a text without a number reads as 0, a text without a separator
// has 0 decimals.
//
// Four text rules hold throughout:
// - The numeric test (IsNumericText): blanks around, an optional "$" and sign, digits with the
//   locale's thousands separators, at most one locale decimal separator, an optional exponent
//   (E or D, optional sign, digits); or &H followed by hexadecimal digits, &O by octal digits.
//   An empty text, a lone sign or a lone separator fails, and so does any other letter.
// - The leading-number reading (ReadLeadingNumber): blanks, tabs and line feeds are skipped
//   wherever they stand; then a sign, digits with at most one ".", and an exponent (E, e, D or
//   d, optional sign, digits); the first other character ends the number. Only "." is a
//   decimal point here. &H and &O read a hexadecimal or octal integer. No number, or one too
//   large for a double, reads as 0.
// - The general text of a value: GeneralNumberText (NumberFormat.h).
// - Formatting with a mask: FormatNumber (NumberFormat.h).
//
// The masks built here are "#,##0" (no decimals) or "#,##0." followed by one "0" per decimal.
#pragma once

#include "frame/plain/NumberFormat.h"

#include <string>
#include <string_view>

namespace vx {

// The numeric test described above.
bool IsNumericText(std::string_view text, NumberSeparators seps = LocaleSeparators());

// The leading-number reading described above (independent of the locale).
double ReadLeadingNumber(std::string_view text);

// Cleans a typed text into a number text with "." as its decimal point: keeps the first
// blank-separated piece that is a number (so "12.5 mV" and "approx 12.5" give "12.5"), removes
// "%", "$" and the thousands separators, drops stray characters around the number, and makes
// the locale's decimal separator ".". When the thousands separator is a blank, blanks between
// two digits are taken as thousands separators first, so "1 000" gives "1000".
std::string CleanNumberText(std::string_view text, NumberSeparators seps = LocaleSeparators());

// The number in a text: trimmed, cleaned and read; 0 when there is none.
double ParseNumber(std::string_view text, NumberSeparators seps = LocaleSeparators());

// The strict reading of a number the user typed into a value box, for the box's leave check
// (texts read from files and settings keep the lenient reading above). The text is cleaned as
// CleanNumberText begins: the first blank-separated piece that is a number is kept (so a unit
// after a blank, "12.5 mV" or "12.5 m2", and a word before one, "approx 12.5", "+/- 0.5" or
// "± 0.5", go), and every "%" and "$" is removed ("45%", "45 %", "$1,234"). What the blank rule
// drops must hold no part of a number: a dropped word that begins with digits after any signs,
// dashes, points, commas or currency marks, or that is made only of such marks (one at least not
// a currency mark), or that is an exponent (E or D, optional sign, digits) or a factor (x or ×
// before digits), refuses the text ("1 000" and "12 5" in a locale that groups with "," or ".",
// "1.2.3 5", "- 5", "− 5", "-. 5", ". 5", "1 ,5", "1.5 E-3", "5 x10"), and so does a "%" or
// "$" between two digits ("4%5", "1$2"): such a text spells another number than the one it
// would be read as. What is left must then be a number as written: an optional sign, digits in
// which the thousands separator stands only between groups of exactly three digits
// ("1,000,000", never "10,5" or "1,00,0"), at most one decimal separator of the locale followed
// by digits, and an optional exponent (E or D, optional sign, digits). Stray characters are
// never dropped ("12.5V" and "abc12" are refused). The blanks are those the lenient reading
// splits at, so that a text taken here reads as the same number there (a value box stores what
// its check read): the blank, and where the locale groups thousands with a blank, the no-break
// spaces too, a blank between two digits then separating such groups ("1 000 V" is 1000 there,
// "12 5" is refused); a tab, or a no-break space in another locale, is no blank ("Mean<tab>10.02"
// is refused). An empty text is a valid entry and reads as 0 (each box gives it its own
// meaning). On success value is the number (a value too large for a double is no number); on
// failure value is left alone and false returned: "abc", "1.2.3" and "10,5" are refused in a
// point locale, "10.5" and "1 000,5" in a comma one.
bool ReadTypedNumber(std::string_view text, double& value,
                     NumberSeparators seps = LocaleSeparators());
// The number a value stands for once written as its general text (15 significant digits).
double ParseNumber(double value, NumberSeparators seps = LocaleSeparators());

// Characters after the first "." of the cleaned text (a number text or a mask such as
// "#,##0.0000"); trailing zeros count. 1.5E-3 gives 4.
int CountDecimals(std::string_view text, NumberSeparators seps = LocaleSeparators());

// Trims the caller's text and counts the characters after its first ".".
int CountDecimalsAfterPoint(std::string& text);

// The decimals the user typed: exponents are written out first (1.5E-3 counts 4), "%", "$"
// and a unit or word around the number are dropped; trailing zeros count.
int CountTypedDecimals(std::string_view text, NumberSeparators seps = LocaleSeparators());

// Decimals after the locale separator of the trimmed text, trailing zeros not counted
// (12.500 gives 1, 12.000 gives 0).
int CountSignificantDecimals(std::string_view text, NumberSeparators seps = LocaleSeparators());

// The significant decimals of the number in a text, counted on its general text written out
// (trailing zeros not counted, so 12.500 gives 1; 1.5E-7 gives the 8 of 0.00000015).
int CountValueDecimals(std::string_view text, NumberSeparators seps = LocaleSeparators());

// "#,##0" for n < 1, else "#,##0." followed by n zeros.
std::string DecimalFormatMask(int n);

// The mask that shows as many decimals as the text has (a unit or word around the number is
// dropped first): "1,234.50" gives "#,##0.00", "12." gives "#,##0".
std::string FormatMaskFromText(std::string_view text, NumberSeparators seps = LocaleSeparators());

// As FormatMaskFromText, but a text ending with its separator keeps it: "12." gives "#,##0.".
std::string FormatMaskFromNumberText(std::string_view text,
                                     NumberSeparators seps = LocaleSeparators());

// The mask with the fewest decimals that shows x within the relative tolerance (decimals::Within,
// at most 14): "###" for 0, "##0" for a value that rounds to 0 at 14 decimals, else
// DecimalFormatMask(k).
std::string SignificantFormatMask(double x, double tolerance);

// A mask with enough decimals that a small non-zero x does not show as zero: result = mask
// when x shows with the mask's decimals, else DecimalFormatMask(k) with k the decimals needed
// (decimals::Visible, at most 11). Zero x leaves result as it was.
void EnsureVisibleDecimals(double x, std::string_view mask, std::string& result,
                           NumberSeparators seps = LocaleSeparators());

// Drops trailing zeros after the decimal separator and then a separator left at the end: 12.500
// gives 12.5, 3.000 gives 3 (on a comma-decimal desktop 12,500 gives 12,5 and 3, gives 3); a
// text without the decimal separator is returned unchanged (a grouping separator is no decimal
// one: 1,000 stays 1,000).
std::string TrimTrailingZeros(std::string_view text, NumberSeparators seps = LocaleSeparators());

// The text with its exponent written out when its number has one (an E or D, either case, right
// after a digit or a point and before a digit or a sign; a letter of a word before the number is
// none): its value's general text, or every digit in place when that is itself in exponent form
// ("1.5E-3" and "ref 1.5E-3" become "0.0015", "1.5D-7" becomes "0.00000015", "2.5E-6" becomes
// "0.0000025", "1.5E+20" becomes "150000000000000000000").
std::string ExpandExponentText(std::string_view text, NumberSeparators seps = LocaleSeparators());

// Blanks at both ends removed.
std::string TrimBlanks(std::string_view text);

// A fixed-width text field of width characters (UTF-8 code points): a longer text keeps its
// first width characters, a shorter one is filled with blanks on the right.
std::string FixedWidthText(std::string_view text, std::size_t width);

} // namespace vx
