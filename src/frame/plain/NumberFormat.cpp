/*
 * Writes numbers and dates as text by reading a mask into tokens and rendering those tokens with
 * the value. A number first becomes a string of decimal digits with a point position, and
 * rounding, padding and exponent shifts work on those digits rather than on the double.
 * FormatNumber parses the mask, rounds to its decimal places, then renders the integer and
 * fraction parts separately; an empty mask goes to GeneralNumberText instead. Dates follow the
 * same pattern through ParseDateMask and FormatDateTime. The one mutable state here is the count
 * of further decimals, which FormatNumber picks up after parsing a mask.
 */
#include "frame/plain/NumberFormat.h"

#include "engine/AnalysisState.h"
#include "frame/plain/NumberText.h"
#include "frame/plain/TextCase.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace vx {

// Reads the analysis state at each call. As the default argument of the formatting functions it is
// evaluated anew for each call that omits the separators, so a change in the state shows in the
// next text.
NumberSeparators LocaleSeparators() {
    const AnalysisState& s = state();
    return {s.DecimalSeparator, s.ThousandSeparator};
}

namespace {

// A non-negative decimal value: value = 0.d1 d2 d3 ... x 10^pointPos, digits without trailing
// zeros; no digits means zero.
struct Decimal {
    // 1200 is "12" with pointPos 4, 2.675 is "2675" with pointPos 1, and 0.0025 is "25" with
    // pointPos -2. The sign is not kept, so callers take it from the original value.
    std::string digits;
    int pointPos = 0;
};

// Restores the rule that digits end in a nonzero digit. Callers rely on it: an empty string is
// their test for zero, and digits.size() - pointPos is the number of decimals.
void StripTrailingZeros(Decimal& d) {
    while (!d.digits.empty() && d.digits.back() == '0') {
        d.digits.pop_back();
    }
}

// The magnitude of a finite value to 15 significant digits (the decimal value the program
// shows and rounds). to_chars does not depend on the C library's locale.
Decimal ToDecimal(double value, int significantDigits = 15) {
    Decimal d;
    if (value == 0) {
        return d;
    }
    // Ample room: 15 digits, a point and an exponent such as e-308 take 21 characters.
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value),
                                   std::chars_format::scientific, significantDigits - 1);
    const std::string_view text(buf, static_cast<std::size_t>(res.ptr - buf));
    // d.dddddddddddddde[+-]x..., or de[+-]x... for one significant digit
    const std::size_t e = text.find('e');
    d.digits.push_back(text[0]);
    // With a single digit the text has no point and 'e' stands at index 1, so there is nothing to
    // append.
    if (e > 2) {
        d.digits.append(text.substr(2, e - 2));
    }
    int exponent = 0;
    std::string_view exp = text.substr(e + 1);
    const bool negative = !exp.empty() && exp[0] == '-';
    // from_chars accepts a minus but no plus sign, so the sign is noted first and cut off in both
    // cases.
    if (!exp.empty() && (exp[0] == '-' || exp[0] == '+')) {
        exp.remove_prefix(1);
    }
    std::from_chars(exp.data(), exp.data() + exp.size(), exponent);
    // Scientific form has one digit before the point and Decimal has none, hence the added 1:
    // 2.675 has exponent 0 and pointPos 1.
    d.pointPos = (negative ? -exponent : exponent) + 1;
    StripTrailingZeros(d);
    return d;
}

// Rounds half away from zero to the given number of decimals.
void RoundToDecimals(Decimal& d, int decimals) {
    if (d.digits.empty()) {
        return;
    }
    // Number of leading digits that survive, which makes it also the index of the digit that
    // decides the rounding. For 2.675 to two decimals it is 1 + 2 = 3, and digits[3] is '5', so
    // "267" goes up to "268".
    const int keep = d.pointPos + decimals;
    if (keep >= static_cast<int>(d.digits.size())) {
        return;
    }
    // The first nonzero digit lies beyond the deciding place, so the value rounds to zero: 0.04 to
    // whole numbers has keep = -1 + 0.
    if (keep < 0) {
        d.digits.clear();
        return;
    }
    const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
    d.digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        // Carries through trailing nines. With keep 0 there is no digit left and i starts at -1,
        // so 0.6 to whole numbers goes straight to the inserted '1' and becomes 1.
        int i = keep - 1;
        while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') {
            d.digits[static_cast<std::size_t>(i)] = '0';
            --i;
        }
        if (i < 0) {
            // Every kept digit was a nine, so the number gains a place: 9.995 to two decimals goes
            // from "999" to "1000" with pointPos 2, which is 10.
            d.digits.insert(d.digits.begin(), '1');
            ++d.pointPos;
        } else {
            ++d.digits[static_cast<std::size_t>(i)];
        }
    }
    StripTrailingZeros(d);
}

// The digits before the decimal point, without leading zeros ("" for a value below 1).
std::string IntegerDigits(const Decimal& d) {
    // Returns an empty text rather than "0"; whether a zero is written is left to the caller,
    // since a mask such as "#.0" wants none.
    if (d.digits.empty() || d.pointPos <= 0) {
        return {};
    }
    std::string out = d.digits.substr(0, static_cast<std::size_t>(d.pointPos));
    // Puts back the zeros that Decimal drops: "12" with pointPos 4 becomes "1200".
    out.resize(static_cast<std::size_t>(d.pointPos), '0');
    return out;
}

// The first n digits after the decimal point.
std::string FractionDigits(const Decimal& d, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) {
        // A negative index is a zero between the point and the first stored digit, and one past
        // the end is a dropped trailing zero. For 0.0025 with n = 4 the indexes -2, -1, 0, 1 give
        // "0025".
        const int index = d.pointPos + i;
        out.push_back(index >= 0 && index < static_cast<int>(d.digits.size())
                          ? d.digits[static_cast<std::size_t>(index)]
                          : '0');
    }
    return out;
}

// Takes only values that failed std::isfinite; a finite one would come out as an infinity.
const char* NonFiniteText(double value) {
    if (std::isnan(value)) {
        return "NaN";
    }
    return value < 0 ? "-Inf" : "Inf";
}

// minDigits counts digits without the sign: 5 with alwaysSign and a minimum of 2 gives "+05", and
// 100 keeps its three digits.
std::string ExponentText(int exponent, bool alwaysSign, int minDigits) {
    std::string out;
    if (exponent < 0) {
        out.push_back('-');
    } else if (alwaysSign) {
        out.push_back('+');
    }
    std::string digits = std::to_string(std::abs(exponent));
    if (static_cast<int>(digits.size()) < minDigits) {
        digits.insert(0, static_cast<std::size_t>(minDigits) - digits.size(), '0');
    }
    return out + digits;
}

// ---------------------------------------------------------------- number masks

struct MaskItem {
    enum Kind { Zero, Hash, Literal } kind = Literal;
    std::string text; // for literals
};

// A parsed number mask. Items stand in mask order from left to right, and neighbouring literal
// characters are merged into one item. The separators are not items: the point and the grouping
// comma are kept as flags, because the rendering writes them from NumberSeparators.
struct NumberMask {
    std::vector<MaskItem> integerPart;
    bool hasPoint = false;
    std::vector<MaskItem> fractionPart;
    bool grouping = false;
    bool hasExponent = false;
    char exponentLetter = 'E';
    bool exponentAlwaysSigned = false;
    int exponentMinDigits = 0;
    std::vector<MaskItem> tail; // after the exponent
};

bool IsPlaceholder(char c) {
    return c == '0' || c == '#';
}

// Reads the mask in one pass that moves from the integer part to the fraction or the tail and
// never back. A character that has no meaning in the current part falls through to the last branch
// and becomes a literal, so no mask is rejected.
NumberMask ParseNumberMask(std::string_view mask) {
    NumberMask m;
    enum { Integer, Fraction, Tail } part = Integer;
    // Picks the list by the current value of part, so the branches below must change part only
    // after they have stored what belongs to the old one.
    auto items = [&]() -> std::vector<MaskItem>& {
        return part == Integer ? m.integerPart : part == Fraction ? m.fractionPart : m.tail;
    };
    auto literal = [&](std::string_view text) {
        auto& list = items();
        if (!list.empty() && list.back().kind == MaskItem::Literal) {
            list.back().text.append(text);
        } else {
            list.push_back({MaskItem::Literal, std::string(text)});
        }
    };
    std::size_t i = 0;
    while (i < mask.size()) {
        const char c = mask[i];
        // After the exponent, '0' and '#' are plain text, because the tail takes no digits of the
        // number.
        if (part != Tail && IsPlaceholder(c)) {
            items().push_back({c == '0' ? MaskItem::Zero : MaskItem::Hash, {}});
            ++i;
        } else if (c == '.' && part == Integer) {
            m.hasPoint = true;
            part = Fraction;
            ++i;
        } else if (c == ',' && part == Integer &&
                   std::any_of(m.integerPart.begin(), m.integerPart.end(),
                               [](const MaskItem& it) { return it.kind != MaskItem::Literal; })) {
            m.grouping = true;
            // An 'E' counts as an exponent only with a sign and a placeholder behind it; otherwise
            // it is an ordinary letter, so a word in the mask survives.
            ++i;
        } else if ((c == 'E' || c == 'e') && part != Tail && i + 2 < mask.size() &&
                   (mask[i + 1] == '+' || mask[i + 1] == '-') && IsPlaceholder(mask[i + 2])) {
            m.hasExponent = true;
            m.exponentLetter = c;
            m.exponentAlwaysSigned = mask[i + 1] == '+';
            // Skips the letter and the sign and stops at the first exponent placeholder, which the
            // loop then counts.
            i += 2;
            while (i < mask.size() && IsPlaceholder(mask[i])) {
                m.exponentMinDigits += mask[i] == '0' ? 1 : 0;
                ++i;
            }
            part = Tail;
        } else if (c == '\\' && i + 1 < mask.size()) {
            literal(mask.substr(i + 1, 1));
            i += 2;
        } else if (c == '"') {
            const std::size_t end = mask.find('"', i + 1);
            // A quote without a partner takes the rest of the mask. Then i becomes mask.size() +
            // 1, which still ends the loop.
            const std::size_t stop = end == std::string_view::npos ? mask.size() : end;
            literal(mask.substr(i + 1, stop - i - 1));
            i = stop + 1;
        } else {
            literal(mask.substr(i, 1));
            ++i;
        }
    }
    return m;
}

// The integer part: digits fill the placeholders from the right; the leftmost placeholder
// takes every digit left over; literals stay where they stand.
std::string RenderIntegerPart(const NumberMask& m, const std::string& digits,
                              NumberSeparators seps) {
    // The text is built backwards because digits are matched to placeholders from the right and
    // thousands are counted from the point. Each literal is therefore appended reversed, and the
    // return statement turns the whole round.
    std::string reversed;
    int emitted = 0;
    int next = static_cast<int>(digits.size()) - 1;
    auto emitDigit = [&] {
        // The separator is written just before a fourth, seventh, ... digit, so none can lead the
        // number: 1234567 gives "1,234,567" and 123 stays "123".
        if (m.grouping && emitted > 0 && emitted % 3 == 0) {
            reversed.push_back(seps.thousands);
        }
        reversed.push_back(digits[static_cast<std::size_t>(next)]);
        --next;
        ++emitted;
    };
    const auto& items = m.integerPart;
    int leftmost = -1;
    for (int j = 0; j < static_cast<int>(items.size()); ++j) {
        if (items[static_cast<std::size_t>(j)].kind != MaskItem::Literal) {
            leftmost = j;
            break;
        }
    }
    if (leftmost < 0) { // no placeholders: the digits stand just before the decimal point
        while (next >= 0) {
            emitDigit();
        }
    }
    // "000-0000" with 5551234 places 4, 3, 2, 1, then the dash, then 5, 5, and the leftmost
    // placeholder takes the last 5: "555-1234". Once the digits run out, placeholders write
    // nothing but literals are still written.
    for (int j = static_cast<int>(items.size()) - 1; j >= 0; --j) {
        const MaskItem& item = items[static_cast<std::size_t>(j)];
        if (item.kind == MaskItem::Literal) {
            reversed.append(item.text.rbegin(), item.text.rend());
        } else if (j == leftmost) {
            while (next >= 0) {
                emitDigit();
            }
        } else if (next >= 0) {
            emitDigit();
        }
    }
    return {reversed.rbegin(), reversed.rend()};
}

// The digits arrive already cut to the places to be shown, so a placeholder without a digit writes
// nothing and the literals still follow: "0.0## mm" with 2.5 ends in "5 mm".
std::string RenderFractionPart(const NumberMask& m, const std::string& digits) {
    std::string out;
    std::size_t next = 0;
    for (const MaskItem& item : m.fractionPart) {
        if (item.kind == MaskItem::Literal) {
            out += item.text;
        } else if (next < digits.size()) {
            out.push_back(digits[next++]);
        }
    }
    return out;
}

int CountPlaceholders(const std::vector<MaskItem>& items) {
    return static_cast<int>(std::count_if(items.begin(), items.end(), [](const MaskItem& it) {
        return it.kind != MaskItem::Literal;
    }));
}

} // namespace

std::string GeneralNumberText(double value, NumberSeparators seps, int significantDigits) {
    if (!std::isfinite(value)) {
        return NonFiniteText(value);
    }
    // More than 15 digits would bring out the binary error of the double, as in 0.1 becoming
    // 0.10000000000000001.
    const Decimal d = ToDecimal(value, std::clamp(significantDigits, 1, 15));
    if (d.digits.empty()) {
        return "0";
    }
    std::string out = value < 0 ? "-" : "";
    const int exponent = d.pointPos - 1;
    // At exponent 14 the integer part has 15 digits, as many as ToDecimal delivers; beyond that a
    // written-out number would need filler zeros. 0.0001 has exponent -4 and is still written out.
    if (exponent < -4 || exponent >= 15) {
        out.push_back(d.digits[0]);
        if (d.digits.size() > 1) {
            out.push_back(seps.decimal);
            out.append(d.digits, 1);
        }
        return out + "E" + ExponentText(exponent, true, 2);
    }
    const std::string integer = IntegerDigits(d);
    out += integer.empty() ? "0" : integer;
    // Negative or zero when the digits end before the point: 1200 gives 2 - 4 = -2, so no
    // separator is written. 0.0001 gives 1 + 3 = 4.
    const int decimals = static_cast<int>(d.digits.size()) - d.pointPos;
    if (decimals > 0) {
        out.push_back(seps.decimal);
        out += FractionDigits(d, decimals);
    }
    return out;
}

namespace {

// Applies to each later FormatNumber call that parses a mask. GeneralNumberText and
// RoundedToDecimals do not look at it, so neither does an empty mask.
int gFurtherDecimals = 0;

// The mask with the further decimals of SetFurtherShownDecimals: optional places right after its
// last decimal place (after the decimal point when it has none; that point is then written only
// before a digit).
void AddFurtherDecimals(NumberMask& m, bool& pointOnlyBeforeDigits) {
    if (gFurtherDecimals <= 0) {
        return;
    }
    if (!m.hasPoint) {
        m.hasPoint = true;
        pointOnlyBeforeDigits = true;
    }
    auto& items = m.fractionPart;
    auto last = std::find_if(items.rbegin(), items.rend(),
                             [](const MaskItem& it) { return it.kind != MaskItem::Literal; });
    // base() of the reverse iterator points just behind the last placeholder, so the added places
    // come before a closing literal: "0.0 mm" becomes "0.0## mm" for a count of 2.
    const auto at = last == items.rend() ? items.begin() : last.base();
    items.insert(at, static_cast<std::size_t>(gFurtherDecimals), MaskItem{MaskItem::Hash, {}});
}

} // namespace

void SetFurtherShownDecimals(int count) {
    // A count out of range is pulled in rather than refused: -3 stores 0 and 40 stores 15.
    gFurtherDecimals = std::clamp(count, 0, 15);
}

int FurtherShownDecimals() {
    return gFurtherDecimals;
}

std::string FormatNumber(double value, std::string_view mask, NumberSeparators seps) {
    if (!std::isfinite(value)) {
        return NonFiniteText(value);
    }
    if (mask.empty()) {
        return GeneralNumberText(value, seps);
    }
    // Has to be replaced before parsing; read as a mask, the word would be a row of literals.
    if (EqualsIgnoringCase(mask, "Scientific")) {
        mask = "0.00E+00";
    }
    NumberMask m = ParseNumberMask(mask);
    bool pointOnlyBeforeDigits = false;
    AddFurtherDecimals(m, pointOnlyBeforeDigits);

    // Counted after AddFurtherDecimals so that the rounding keeps the further places too.
    const int decimals = CountPlaceholders(m.fractionPart);
    int minDecimals = 0;
    {
        int position = 0;
        for (const MaskItem& item : m.fractionPart) {
            if (item.kind != MaskItem::Literal) {
                ++position;
                if (item.kind == MaskItem::Zero) {
                    // The last '0' sets the minimum, and any '#' to its left is then filled as
                    // well: "0.0##" needs one decimal, "0.0#0" three.
                    minDecimals = position;
                }
            }
        }
    }
    const int integerPlaces = CountPlaceholders(m.integerPart);
    int minIntegerDigits = 0;
    {
        int position = 0;
        for (const MaskItem& item : m.integerPart) {
            if (item.kind != MaskItem::Literal) {
                ++position;
                if (item.kind == MaskItem::Zero && minIntegerDigits == 0) {
                    // The leftmost '0' decides, and every place from there to the point is filled:
                    // "#,##0" has it fourth of four places and needs 1 digit, "#00#" second of
                    // four and needs 3.
                    minIntegerDigits = integerPlaces - position + 1;
                }
            }
        }
    }

    Decimal d = ToDecimal(value);
    int exponent = 0;
    if (m.hasExponent) {
        // A mask without integer places still gets a one-digit mantissa.
        const int mantissaDigits = std::max(1, integerPlaces);
        if (!d.digits.empty()) {
            // Moves the point so that mantissaDigits digits stand before it and puts the
            // difference into the exponent: 12345 with "0.00E+00" has pointPos 5, so the exponent
            // is 4 and 1.2345 rounds to 1.23. Zero skips this and keeps exponent 0.
            exponent = d.pointPos - mantissaDigits;
            d.pointPos = mantissaDigits;
            RoundToDecimals(d, decimals);
            if (d.pointPos > mantissaDigits) { // 9.995 became 10.00: renormalise
                ++exponent;
                d.pointPos = mantissaDigits;
            }
        }
    } else {
        RoundToDecimals(d, decimals);
    }

    std::string integer = IntegerDigits(d);
    if (static_cast<int>(integer.size()) < minIntegerDigits) {
        integer.insert(0, static_cast<std::size_t>(minIntegerDigits) - integer.size(), '0');
    }
    std::string fraction = FractionDigits(d, decimals);
    // Removes only zeros the mask marks as optional: 2.5 with "0.0##" goes from "500" to "5", and
    // 2 stops at "0".
    while (static_cast<int>(fraction.size()) > minDecimals && fraction.back() == '0') {
        fraction.pop_back();
    }

    std::string out;
    // The sign goes in front of the whole integer part, its literals included: -5 with "$0" gives
    // "-$5".
    if (value < 0 && !d.digits.empty()) {
        out.push_back('-');
    }
    out += RenderIntegerPart(m, integer, seps);
    if (m.hasPoint && !(pointOnlyBeforeDigits && fraction.empty())) {
        out.push_back(seps.decimal);
        out += RenderFractionPart(m, fraction);
    }
    if (m.hasExponent) {
        out.push_back(m.exponentLetter);
        out += ExponentText(exponent, m.exponentAlwaysSigned, m.exponentMinDigits);
        for (const MaskItem& item : m.tail) {
            out += item.text;
        }
    }
    return out;
}

// Shares ToDecimal and RoundToDecimals with FormatNumber, so the figure and its shown text round
// alike.
double RoundedToDecimals(double value, int decimals) {
    if (!std::isfinite(value) || value == 0) {
        return value;
    }
    Decimal d = ToDecimal(value);
    RoundToDecimals(d, std::max(decimals, 0));
    if (d.digits.empty()) {
        return 0.0;
    }
    // Goes back to a double through decimal text instead of scaling by a power of ten, which would
    // add a binary error of its own: 2.675 to two decimals is read from "0.268e1".
    const std::string text =
        (value < 0 ? "-0." : "0.") + d.digits + "e" + std::to_string(d.pointPos);
    double rounded = 0;
    std::from_chars(text.data(), text.data() + text.size(), rounded);
    return rounded;
}

// ---------------------------------------------------------------- dates and times

const DateNames& EnglishDateNames() {
    static const DateNames names{
        {"January", "February", "March", "April", "May", "June", "July", "August", "September",
         "October", "November", "December"},
        {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"},
        {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"},
        {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"},
    };
    return names;
}

namespace {

// Day of the week, 0 = Sunday, of a proleptic Gregorian date.
int Weekday(int year, int month, int day) {
    static const int offsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    // January and February count as months of the year before, which puts the leap day at the end
    // of the counted year.
    if (month < 3) {
        --year;
    }
    // For 19 September 2011 this is 2011 + 502 - 20 + 5 + 4 + 19 = 2521, and 2521 % 7 = 1, a
    // Monday. The clamp keeps a month out of range inside the table.
    const int w = (year + year / 4 - year / 100 + year / 400 +
                   offsets[(std::clamp(month, 1, 12) - 1)] + day) %
                  7;
    // The remainder is negative for a negative sum in C++; this brings it back to 0..6, as the
    // callers use it as an index.
    return (w + 7) % 7;
}

std::string TwoDigits(int v) {
    std::string s = std::to_string(v);
    return s.size() < 2 ? "0" + s : s;
}

struct DateToken {
    enum Kind { Literal, Day, Month, Year, Hour, Minute, Second, HalfOfDay } kind = Literal;
    int width = 0;    // letters of the token (d, dd, ddd, dddd ...)
    std::string text; // literals; AM/PM tokens keep their spelling
};

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           EqualsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

// Splits the mask into tokens, then settles which m's are minutes. Unquoted letters d, m, y, h, n
// and s are tokens wherever they stand, so a word that contains one must be quoted or escaped in
// the mask.
std::vector<DateToken> ParseDateMask(std::string_view mask) {
    std::vector<DateToken> tokens;
    std::size_t i = 0;
    auto run = [&](char letter) {
        std::size_t n = 0;
        while (i + n < mask.size() &&
               std::tolower(static_cast<unsigned char>(mask[i + n])) == letter) {
            ++n;
        }
        return static_cast<int>(n);
    };
    while (i < mask.size()) {
        const std::string_view rest = mask.substr(i);
        const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(mask[i])));
        // Tested at the 'A', before the single letters; otherwise the 'A' would become a literal
        // and the 'M' after it a month.
        if (StartsWithIgnoringCase(rest, "AM/PM")) {
            tokens.push_back({DateToken::HalfOfDay, 2, std::string(rest.substr(0, 5))});
            i += 5;
        } else if (StartsWithIgnoringCase(rest, "A/P")) {
            tokens.push_back({DateToken::HalfOfDay, 1, std::string(rest.substr(0, 3))});
            i += 3;
        } else if (lower == 'd' || lower == 'm' || lower == 'y' || lower == 'h' || lower == 'n' ||
                   lower == 's') {
            const int n = run(lower);
            DateToken t;
            t.kind = lower == 'd'   ? DateToken::Day
                     : lower == 'm' ? DateToken::Month
                     : lower == 'y' ? DateToken::Year
                     : lower == 'h' ? DateToken::Hour
                     : lower == 'n' ? DateToken::Minute
                                    : DateToken::Second;
            t.width = n;
            tokens.push_back(t);
            i += static_cast<std::size_t>(n);
        } else if (mask[i] == '\\' && i + 1 < mask.size()) {
            tokens.push_back({DateToken::Literal, 0, std::string(mask.substr(i + 1, 1))});
            i += 2;
        } else if (mask[i] == '"') {
            const std::size_t end = mask.find('"', i + 1);
            const std::size_t stop = end == std::string_view::npos ? mask.size() : end;
            tokens.push_back(
                {DateToken::Literal, 0, std::string(mask.substr(i + 1, stop - i - 1))});
            i = stop + 1;
        } else {
            tokens.push_back({DateToken::Literal, 0, std::string(mask.substr(i, 1))});
            ++i;
        }
    }
    // m or mm right after an hour, or right before a second (separators between), is minutes.
    for (std::size_t j = 0; j < tokens.size(); ++j) {
        DateToken& t = tokens[j];
        // Three or more m's ask for a month name and stay a month even next to an hour.
        if (t.kind != DateToken::Month || t.width > 2) {
            continue;
        }
        auto neighbour = [&](int step) -> DateToken::Kind {
            for (int k = static_cast<int>(j) + step; k >= 0 && k < static_cast<int>(tokens.size());
                 k += step) {
                if (tokens[static_cast<std::size_t>(k)].kind != DateToken::Literal) {
                    return tokens[static_cast<std::size_t>(k)].kind;
                }
            }
            // No neighbour on that side; Literal matches neither test below.
            return DateToken::Literal;
        };
        if (neighbour(-1) == DateToken::Hour || neighbour(+1) == DateToken::Second) {
            t.kind = DateToken::Minute;
        }
    }
    return tokens;
}

} // namespace

std::string FormatDateTime(const DateTimeFields& when, std::string_view mask,
                           const DateNames& names) {
    const std::vector<DateToken> tokens = ParseDateMask(mask);
    // Looked up before any output, because the AM/PM token usually comes after the hour it
    // affects.
    const bool twelveHour = std::any_of(tokens.begin(), tokens.end(), [](const DateToken& t) {
        return t.kind == DateToken::HalfOfDay;
    });
    // Guards only the lookup of names. A month of 13 would be named December, but the numeric
    // forms write it as given.
    const std::size_t monthIndex = static_cast<std::size_t>(std::clamp(when.month, 1, 12) - 1);
    std::string out;
    for (const DateToken& t : tokens) {
        switch (t.kind) {
        case DateToken::Literal:
            out += t.text;
            break;
        case DateToken::Day:
            if (t.width >= 4) {
                out += names.weekdays[static_cast<std::size_t>(
                    Weekday(when.year, when.month, when.day))];
            } else if (t.width == 3) {
                out += names.weekdaysShort[static_cast<std::size_t>(
                    Weekday(when.year, when.month, when.day))];
            } else {
                out += t.width == 2 ? TwoDigits(when.day) : std::to_string(when.day);
            }
            break;
        case DateToken::Month:
            if (t.width >= 4) {
                out += names.months[monthIndex];
            } else if (t.width == 3) {
                out += names.monthsShort[monthIndex];
            } else {
                out += t.width == 2 ? TwoDigits(when.month) : std::to_string(when.month);
            }
            break;
        case DateToken::Year:
            // One or two letters give the last two digits, so 2005 is "05"; three or more give the
            // year unpadded.
            out += t.width >= 3 ? std::to_string(when.year) : TwoDigits(when.year % 100);
            break;
        case DateToken::Hour: {
            int h = when.hour;
            if (twelveHour) {
                // Hours 0 and 12 both show as 12, and 13 shows as 1.
                h = h % 12 == 0 ? 12 : h % 12;
            }
            out += t.width >= 2 ? TwoDigits(h) : std::to_string(h);
            break;
        }
        case DateToken::Minute:
            out += t.width >= 2 ? TwoDigits(when.minute) : std::to_string(when.minute);
            break;
        case DateToken::Second:
            out += t.width >= 2 ? TwoDigits(when.second) : std::to_string(when.second);
            break;
        case DateToken::HalfOfDay: {
            // Uses the 24-hour value, not the reduced one: hour 0 gives 12 AM and hour 12 gives 12
            // PM.
            const bool pm = when.hour >= 12;
            // The spelling of the mask: "AM/PM" gives AM or PM, "am/pm" am or pm, "A/P" A or P.
            const std::size_t slash = t.text.find('/');
            out += pm ? t.text.substr(slash + 1) : t.text.substr(0, slash);
            break;
        }
        }
    }
    return out;
}

} // namespace vx
