#include "frame/plain/NumberText.h"

#include "frame/plain/FigureDecimals.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

namespace vx {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsHexDigit(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool IsOctalDigit(char c) {
    return c >= '0' && c <= '7';
}

std::string RemoveAll(std::string_view text, char c) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        if (ch != c) {
            out.push_back(ch);
        }
    }
    return out;
}

std::string RemoveFirst(std::string_view text, char c) {
    std::string out(text);
    const std::size_t pos = out.find(c);
    if (pos != std::string::npos) {
        out.erase(pos, 1);
    }
    return out;
}

// Characters after the first occurrence of the separator; 0 when there is none.
int CharactersAfter(std::string_view text, char separator) {
    const std::size_t pos = text.find(separator);
    return pos == std::string_view::npos ? 0 : static_cast<int>(text.size() - pos - 1);
}

// Keeps the run of number characters that starts at the first one: characters before it are
// dropped, the first other character after it ends the text.
template <typename IsNumberChar>
std::string KeepFirstNumberRun(std::string_view text, IsNumberChar isNumberChar) {
    std::string out;
    bool started = false;
    for (char c : text) {
        if (isNumberChar(c)) {
            started = true;
            out.push_back(c);
        } else if (started) {
            break;
        }
    }
    return out;
}

// The text without the blanks and tabs at its ends.
std::string_view TrimBlanksAndTabs(std::string_view text) {
    std::size_t b = 0;
    std::size_t e = text.size();
    while (b < e && (text[b] == ' ' || text[b] == '\t')) {
        ++b;
    }
    while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t')) {
        --e;
    }
    return text.substr(b, e - b);
}

// The no-break spaces a locale that groups thousands with a blank (or a text pasted from one)
// may use, as blanks.
std::string NoBreakSpacesAsBlanks(std::string_view text) {
    std::string t;
    t.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.substr(i, 2) == "\xC2\xA0") { // U+00A0
            t.push_back(' ');
            i += 1;
        } else if (text.substr(i, 3) == "\xE2\x80\xAF") { // U+202F
            t.push_back(' ');
            i += 2;
        } else {
            t.push_back(text[i]);
        }
    }
    return t;
}

// A blank thousands separator: the no-break spaces count as blanks, and a run of blanks between
// two digits is a thousands separator (not the end of the number).
std::string JoinBlankGroups(std::string_view text) {
    const std::string t = NoBreakSpacesAsBlanks(text);
    std::string out;
    out.reserve(t.size());
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i] == ' ' && !out.empty() && IsDigit(out.back())) {
            std::size_t j = i;
            while (j < t.size() && t[j] == ' ') {
                ++j;
            }
            if (j < t.size() && IsDigit(t[j])) {
                i = j - 1;
                continue;
            }
        }
        out.push_back(t[i]);
    }
    return out;
}

} // namespace

std::string TrimBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    const std::size_t last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

std::string FixedWidthText(std::string_view text, std::size_t width) {
    std::size_t chars = 0;
    std::size_t end = 0;
    while (end < text.size() && chars < width) {
        ++end; // past the lead byte, then past its continuation bytes
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
            ++end;
        }
        ++chars;
    }
    std::string field(text.substr(0, end));
    field.append(width - chars, ' ');
    return field;
}

bool IsNumericText(std::string_view text, NumberSeparators seps) {
    const std::string_view t = TrimBlanksAndTabs(text);
    if (t.empty()) {
        return false;
    }
    if (t[0] == '&') {
        if (t.size() < 3) {
            return false;
        }
        const char kind = static_cast<char>(t[1] | 0x20);
        bool (*digitTest)(char) = kind == 'h' ? IsHexDigit : kind == 'o' ? IsOctalDigit : nullptr;
        if (!digitTest) {
            return false;
        }
        for (char c : t.substr(2)) {
            if (!digitTest(c)) {
                return false;
            }
        }
        return true;
    }
    std::size_t i = 0;
    auto accept = [&](char c) {
        if (i < t.size() && t[i] == c) {
            ++i;
            return true;
        }
        return false;
    };
    const bool currency = accept('$');
    if (!accept('-')) {
        accept('+');
    }
    if (!currency) {
        accept('$');
    }
    int digits = 0;
    while (i < t.size()) {
        if (IsDigit(t[i])) {
            ++digits;
        } else if (!(t[i] == seps.thousands && digits > 0 && t[i] != seps.decimal)) {
            break;
        }
        ++i;
    }
    if (accept(seps.decimal)) {
        while (i < t.size() && IsDigit(t[i])) {
            ++digits;
            ++i;
        }
    }
    if (digits == 0) {
        return false;
    }
    if (i < t.size() && (t[i] == 'E' || t[i] == 'e' || t[i] == 'D' || t[i] == 'd')) {
        ++i;
        if (!accept('-')) {
            accept('+');
        }
        int exponentDigits = 0;
        while (i < t.size() && IsDigit(t[i])) {
            ++exponentDigits;
            ++i;
        }
        if (exponentDigits == 0) {
            return false;
        }
    }
    return i == t.size();
}

double ReadLeadingNumber(std::string_view text) {
    std::string s;
    s.reserve(text.size());
    for (char c : text) {
        if (c != ' ' && c != '\t' && c != '\n') {
            s.push_back(c);
        }
    }
    if (s.size() >= 2 && s[0] == '&' &&
        (s[1] == 'H' || s[1] == 'h' || s[1] == 'O' || s[1] == 'o')) {
        const bool hex = s[1] == 'H' || s[1] == 'h';
        double value = 0;
        for (std::size_t i = 2; i < s.size(); ++i) {
            const char c = s[i];
            if (hex ? !IsHexDigit(c) : !IsOctalDigit(c)) {
                break;
            }
            const int digit = IsDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10;
            value = value * (hex ? 16 : 8) + digit;
        }
        return std::isfinite(value) ? value : 0.0;
    }
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    std::string integer;
    std::string fraction;
    bool point = false;
    while (i < s.size()) {
        if (IsDigit(s[i])) {
            (point ? fraction : integer).push_back(s[i]);
        } else if (s[i] == '.' && !point) {
            point = true;
        } else {
            break;
        }
        ++i;
    }
    if (integer.empty() && fraction.empty()) {
        return 0.0;
    }
    std::string number =
        (integer.empty() ? "0" : integer) + (fraction.empty() ? "" : "." + fraction);
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
        std::size_t j = i + 1;
        std::string exponent;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) {
            exponent.push_back(s[j]);
            ++j;
        }
        std::size_t digitsStart = j;
        while (j < s.size() && IsDigit(s[j])) {
            exponent.push_back(s[j]);
            ++j;
        }
        if (j > digitsStart) {
            number += "e" + exponent;
        }
    }
    double value = 0;
    const auto res = std::from_chars(number.data(), number.data() + number.size(), value);
    if (res.ec != std::errc() || !std::isfinite(value)) {
        return 0.0; // too large (or too small) for a double
    }
    return negative ? -value : value;
}

namespace {

// Where the blank rule of the cleaning finds the number of a text: the first blank-separated
// piece that is a number, [start, stop). What stands before start (a word before the number)
// and from stop on (a unit after it) is dropped. The piece and the rest are views into the
// text (no copies), the rest is tested without the trailing blanks that the test ignores
// anyway, and a run of blanks is passed in one step (the rest it leaves tests the same): each
// character is so looked at a bounded number of times, however many blanks the text holds.
// When no piece is a number, the piece is the last one.
struct PieceBounds {
    std::size_t start = 0;
    std::size_t stop = 0;
};

PieceBounds NumberPieceBounds(std::string_view v, NumberSeparators seps) {
    const std::size_t last = v.find_last_not_of(" \t");
    const std::size_t end = last == std::string_view::npos ? 0 : last + 1;
    std::size_t start = 0;
    std::size_t stop = v.size();
    for (std::size_t blank = v.find(' '); blank != std::string_view::npos;
         blank = v.find(' ', start)) {
        if (IsNumericText(v.substr(start, blank - start), seps)) {
            stop = blank;
            break;
        }
        start = blank + 1;
        if (start < end && IsNumericText(v.substr(start, end - start), seps)) {
            break;
        }
        while (start < v.size() && v[start] == ' ') {
            ++start;
        }
    }
    return {start, stop};
}

// The piece of a text that the blank rule of the cleaning keeps as its number, when a piece is
// one: a word before it and a unit after it go ("ca. 12.5" gives "12.5", so its point is not
// counted as the number's). The text itself when no piece is a number. Where the locale groups
// thousands with a blank, the groups are joined first.
std::string NumberPieceText(std::string_view text, NumberSeparators seps) {
    const std::string t = seps.thousands == ' ' ? JoinBlankGroups(text) : std::string(text);
    const PieceBounds piece = NumberPieceBounds(t, seps);
    const std::string_view number =
        std::string_view(t).substr(piece.start, piece.stop - piece.start);
    if (IsNumericText(number, seps)) {
        return std::string(number);
    }
    // The piece as the reading takes it, without its "%" and "$" (".$5", "0.5%"), so that its
    // decimals are the number's.
    const std::string bare = RemoveAll(RemoveAll(number, '%'), '$');
    return IsNumericText(bare, seps) ? bare : t;
}

// The first steps of the cleaning, shared by the lenient and the strict reading: keeps the
// first blank-separated piece that is a number, then removes every "%" and "$".
std::string KeepNumberPiece(std::string_view v, NumberSeparators seps) {
    const PieceBounds piece = NumberPieceBounds(v, seps);
    return RemoveAll(RemoveAll(v.substr(piece.start, piece.stop - piece.start), '%'), '$');
}

} // namespace

std::string CleanNumberText(std::string_view text, NumberSeparators seps) {
    // 1.-3. The number piece, without percent and currency signs.
    std::string t =
        KeepNumberPiece(seps.thousands == ' ' ? JoinBlankGroups(text) : std::string(text), seps);
    // 4. Thousands separators.
    t = RemoveAll(t, seps.thousands);
    // 5. Stray characters: keep the first run of , - . / 0-9 E e.
    if (!IsNumericText(t, seps)) {
        t = KeepFirstNumberRun(
            t, [](char c) { return (c >= ',' && c <= '9') || c == 'E' || c == 'e'; });
    }
    // 6. The decimal point.
    if (seps.decimal != '.') {
        const std::size_t pos = t.find(seps.decimal);
        if (pos != std::string::npos) {
            t[pos] = '.';
        }
    }
    return TrimBlanks(t);
}

double ParseNumber(std::string_view text, NumberSeparators seps) {
    return ReadLeadingNumber(CleanNumberText(TrimBlanks(text), seps));
}

namespace {

// The digits of a typed integer part with its thousands separators: a first group of one to
// three digits and further groups of exactly three, or digits without any separator. Returns
// the position after the part, or npos when a separator is misplaced.
std::size_t ScanGroupedDigits(std::string_view t, std::size_t i, char thousands,
                              std::string& digits) {
    const std::size_t start = i;
    while (i < t.size() && IsDigit(t[i])) {
        digits.push_back(t[i++]);
    }
    const std::size_t firstGroup = i - start;
    // A separator followed by exactly three digits.
    const auto groupFollows = [&](std::size_t at) {
        return at + 3 < t.size() && t[at] == thousands && IsDigit(t[at + 1]) &&
               IsDigit(t[at + 2]) && IsDigit(t[at + 3]) &&
               (at + 4 == t.size() || !IsDigit(t[at + 4]));
    };
    if (i >= t.size() || t[i] != thousands || firstGroup == 0) {
        return i;
    }
    // A blank thousands separator that is not followed by a group of three digits ends the
    // number (a units text follows); any other separator must be followed by one.
    if (!groupFollows(i)) {
        return thousands == ' ' ? i : std::string_view::npos;
    }
    if (firstGroup > 3) {
        return std::string_view::npos;
    }
    while (groupFollows(i)) {
        digits.append(t.substr(i + 1, 3));
        i += 4;
    }
    if (i < t.size() && t[i] == thousands && thousands != ' ') {
        return std::string_view::npos;
    }
    return i;
}

// Where the thousands separator is a blank: whether every run of digits that JoinBlankGroups
// joins into one number (digits with runs of blanks or no-break spaces between them) has a
// first group of one to three digits and further groups of exactly three ("1 234 567").
bool BlankGroupsWellFormed(std::string_view text) {
    const std::string t = NoBreakSpacesAsBlanks(text);
    std::size_t i = 0;
    while (i < t.size()) {
        if (!IsDigit(t[i])) {
            ++i;
            continue;
        }
        std::size_t groups = 0;
        bool wellFormed = true;
        while (true) {
            const std::size_t start = i;
            while (i < t.size() && IsDigit(t[i])) {
                ++i;
            }
            const std::size_t length = i - start;
            wellFormed = wellFormed && (groups > 0 ? length == 3 : length <= 3);
            ++groups;
            std::size_t j = i;
            while (j < t.size() && t[j] == ' ') {
                ++j;
            }
            if (j == i || j == t.size() || !IsDigit(t[j])) {
                break;
            }
            i = j;
        }
        if (groups > 1 && !wellFormed) {
            return false;
        }
    }
    return true;
}

// One character of a UTF-8 text: its code point and its length in bytes (a byte that begins no
// well-formed character counts as one character of its own).
char32_t CodePointAt(std::string_view s, std::size_t i, std::size_t& length) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (length == 1 || i + length > s.size()) {
        length = 1;
        return lead;
    }
    char32_t c = lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            length = 1;
            return lead;
        }
        c = (c << 6) | (byte(i + k) & 0x3F);
    }
    return c;
}

// A currency mark: "$", the cent, pound, currency and yen signs, and the currency block.
bool IsCurrencyMark(char32_t c) {
    return c == '$' || (c >= 0xA2 && c <= 0xA5) || (c >= 0x20A0 && c <= 0x20CF);
}

// The marks a number may begin with: signs and the dashes that stand for one (the minus sign,
// hyphens, en and em dashes), points and commas (either locale's decimal separator), and
// currency marks.
bool IsNumberLeadMark(char32_t c) {
    return c == '+' || c == '-' || c == '.' || c == ',' || (c >= 0x2010 && c <= 0x2015) ||
           c == 0x2212 || c == 0xFE58 || c == 0xFE63 || c == 0xFF0B || c == 0xFF0D ||
           IsCurrencyMark(c);
}

// Whether a word the blank rule drops spells a number, part of one or a sign of one, so that
// reading the text as its other piece alone would read another number than the one written:
// - a word made only of signs, dashes, points, commas and currency marks, one at least not a
//   currency mark ("-", "−", "–", "--", ".", "-.", "-$", "$-"; a lone "$" or "€" drops no part
//   of a number), or one that begins with digits after such marks ("5", "000", "-3", ".5", ",5",
//   "$5", "−5");
// - an exponent: E, e, D or d, an optional sign and a digit ("E-3", "e3");
// - a power of ten or another factor: x, X or × before a digit ("x10", "×10^3").
// A unit or a word ("mV", "m2", "%", "approx", "ca.", "+/-", "±") is none of these.
bool DropsANumber(std::string_view word) {
    std::size_t i = 0;
    std::size_t length = 1;
    const auto digitAt = [&](std::size_t k) { return k < word.size() && IsDigit(word[k]); };
    const char32_t first = CodePointAt(word, 0, length);
    if (first == 'E' || first == 'e' || first == 'D' || first == 'd') {
        const std::size_t k = 1 + (word.size() > 1 && (word[1] == '+' || word[1] == '-') ? 1 : 0);
        if (digitAt(k)) {
            return true;
        }
    }
    if ((first == 'x' || first == 'X' || first == 0xD7) && digitAt(length)) {
        return true;
    }
    bool signOrPoint = false;
    for (char32_t c = 0; i < word.size() && IsNumberLeadMark(c = CodePointAt(word, i, length));) {
        signOrPoint = signOrPoint || !IsCurrencyMark(c);
        i += length;
    }
    return i == word.size() ? signOrPoint : IsDigit(word[i]);
}

// A blank-separated word of a text: what stands between blanks, tabs and no-break spaces.
bool IsWordBreak(std::string_view s, std::size_t i, std::size_t& length) {
    const char32_t c = CodePointAt(s, i, length);
    return c == ' ' || c == '\t' || c == 0xA0 || c == 0x202F;
}

// Whether any word of a dropped part is such a number or sign.
bool DroppedPartHoldsANumber(std::string_view part) {
    std::size_t at = 0;
    std::size_t length = 1;
    for (std::size_t i = 0; i <= part.size(); i += length) {
        length = 1;
        if (i == part.size() || IsWordBreak(part, i, length)) {
            if (i > at && DropsANumber(part.substr(at, i - at))) {
                return true;
            }
            at = i + length;
        }
    }
    return false;
}

// Whether a "%" or "$" stands between two digits of the piece ("4%5", "1$2", "12%.5"), where
// removing it would join two numbers into one.
bool PercentOrDollarBetweenDigits(std::string_view piece) {
    bool digitBefore = false;
    bool markAfterDigit = false;
    for (char c : piece) {
        if (IsDigit(c)) {
            if (markAfterDigit) {
                return true;
            }
            digitBefore = true;
        } else if ((c == '%' || c == '$') && digitBefore) {
            markAfterDigit = true;
        }
    }
    return false;
}

} // namespace

bool ReadTypedNumber(std::string_view text, double& value, NumberSeparators seps) {
    // The text taken apart as the reading of a stored text takes it, so that a text taken here
    // is stored as the number read: blanks at both ends go first; where the locale groups
    // thousands with a blank, its no-break spaces then count as blanks and a run of blanks
    // between two digits as its separator, which must stand between groups of three digits
    // ("1 000" and "1 234 567" are one number there, "12 5" and "1 00 0" are refused). A tab (two
    // cells of a pasted row), or a no-break space in another locale, is no blank: "Mean<tab>10.02"
    // is refused, never read as 10.02 and stored as 0.
    std::string cleaned = TrimBlanks(text);
    if (cleaned.empty()) {
        value = 0;
        return true;
    }
    if (seps.thousands == ' ') {
        if (!BlankGroupsWellFormed(cleaned)) {
            return false;
        }
        cleaned = JoinBlankGroups(cleaned);
    }
    // What the cleaning of a typed text keeps as its number (a unit after a blank, a word before
    // one, "%" and "$" go); that must be a number as written, with its separators in place.
    // What the blank rule drops must hold no number and no lone sign, and no "%" or "$" may
    // join two runs of digits: a text that spells more than one number is refused, never read
    // as one of them ("1 000" as 1, "- 5" as 5, "4%5" as 45).
    const PieceBounds piece = NumberPieceBounds(cleaned, seps);
    const std::string_view whole(cleaned);
    if (DroppedPartHoldsANumber(whole.substr(0, piece.start)) ||
        DroppedPartHoldsANumber(whole.substr(piece.stop)) ||
        PercentOrDollarBetweenDigits(whole.substr(piece.start, piece.stop - piece.start))) {
        return false;
    }
    cleaned = RemoveAll(RemoveAll(whole.substr(piece.start, piece.stop - piece.start), '%'), '$');
    const std::string_view t = TrimBlanksAndTabs(cleaned);
    std::size_t i = 0;
    std::string number;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        number.push_back(t[i++]);
    }
    std::string integer;
    i = ScanGroupedDigits(t, i, seps.thousands, integer);
    if (i == std::string_view::npos) {
        return false;
    }
    std::string fraction;
    if (i < t.size() && t[i] == seps.decimal) {
        ++i;
        while (i < t.size() && IsDigit(t[i])) {
            fraction.push_back(t[i++]);
        }
    }
    if (integer.empty() && fraction.empty()) {
        return false;
    }
    number += (integer.empty() ? "0" : integer) + (fraction.empty() ? "" : "." + fraction);
    if (i < t.size() && (t[i] == 'E' || t[i] == 'e' || t[i] == 'D' || t[i] == 'd')) {
        std::size_t j = i + 1;
        std::string exponent = "e";
        if (j < t.size() && (t[j] == '+' || t[j] == '-')) {
            exponent.push_back(t[j++]);
        }
        const std::size_t digitsStart = j;
        while (j < t.size() && IsDigit(t[j])) {
            exponent.push_back(t[j++]);
        }
        if (j == digitsStart) {
            return false;
        }
        number += exponent;
        i = j;
    }
    if (i != t.size()) {
        return false;
    }
    double read = 0;
    const char* first = number.data() + (number[0] == '+' ? 1 : 0);
    const auto res = std::from_chars(first, number.data() + number.size(), read);
    if (res.ec != std::errc() || res.ptr != number.data() + number.size() || !std::isfinite(read)) {
        return false;
    }
    value = read;
    return true;
}

double ParseNumber(double value, NumberSeparators seps) {
    return ParseNumber(GeneralNumberText(value, seps), seps);
}

int CountDecimals(std::string_view text, NumberSeparators seps) {
    const std::string trimmed = TrimBlanks(text);
    // A mask ("#,##0.0000", "0.000") writes its point as "." and its grouping as "," in every
    // locale; read under a comma locale, its point would pass for a thousands separator and
    // its decimals would be lost. Masks are therefore read with the point separators.
    const bool mask = !trimmed.empty() && trimmed.find_first_not_of("#0,.") == std::string::npos &&
                      trimmed.find_first_of("#.") != std::string::npos;
    if (mask) {
        return CharactersAfter(CleanNumberText(trimmed, kPointSeparators), '.');
    }
    return CharactersAfter(CleanNumberText(trimmed, seps), '.');
}

int CountDecimalsAfterPoint(std::string& text) {
    text = TrimBlanks(text);
    return CharactersAfter(text, '.');
}

std::string ExpandExponentText(std::string_view text, NumberSeparators seps) {
    // The exponent of the number: an E or D (either case) right after a digit or a point and
    // before a digit or a sign, so that a letter of a word before the number ("ref 1.5E-3",
    // "Mean 2D3") is not taken for it and the number's decimals are counted written out.
    std::size_t e = 0;
    const auto isExponent = [&](std::size_t at) {
        const char c = static_cast<char>(text[at] | 0x20);
        return (c == 'e' || c == 'd') && at > 0 &&
               (IsDigit(text[at - 1]) || text[at - 1] == '.' || text[at - 1] == seps.decimal) &&
               at + 1 < text.size() &&
               (IsDigit(text[at + 1]) || text[at + 1] == '+' || text[at + 1] == '-');
    };
    while (e < text.size() && !isExponent(e)) {
        ++e;
    }
    if (e == text.size()) {
        return std::string(text);
    }
    const double value = ParseNumber(text, seps);
    std::string general = GeneralNumberText(value, seps);
    if (general.find('E') == std::string::npos) {
        return general;
    }
    // Too small or too large for the general text to write out: every digit in place, so
    // that 2.5E-6 counts the seven decimals of 0.0000025 (not the characters of "5E-06").
    static const std::string allDecimals = "0." + std::string(340, '#');
    std::string positional = FormatNumber(value, allDecimals, seps);
    if (!positional.empty() && positional.back() == seps.decimal) {
        positional.pop_back();
    }
    return positional;
}

int CountTypedDecimals(std::string_view text, NumberSeparators seps) {
    std::string t = NumberPieceText(ExpandExponentText(text, seps), seps);
    t = TrimBlanks(RemoveFirst(t, '%'));
    t = RemoveAll(t, '$');
    if (!IsNumericText(t, seps)) {
        t = KeepFirstNumberRun(t, [&](char c) { return IsDigit(c) || c == seps.decimal; });
    }
    return CharactersAfter(t, seps.decimal);
}

int CountSignificantDecimals(std::string_view text, NumberSeparators seps) {
    std::string t = TrimBlanks(text);
    const std::size_t pos = t.find(seps.decimal);
    if (pos == std::string::npos) {
        return 0;
    }
    while (t.size() > pos + 1 && t.back() == '0') {
        t.pop_back();
    }
    return static_cast<int>(t.size() - pos - 1);
}

int CountValueDecimals(std::string_view text, NumberSeparators seps) {
    // A value whose general text is in exponent form (1.5E-07) is counted written out
    // (0.00000015), not by the characters after its point.
    return CountSignificantDecimals(
        ExpandExponentText(GeneralNumberText(ParseNumber(text, seps), seps), seps), seps);
}

std::string DecimalFormatMask(int n) {
    if (n < 1) {
        return "#,##0";
    }
    return "#,##0." + std::string(static_cast<std::size_t>(n), '0');
}

std::string FormatMaskFromText(std::string_view text, NumberSeparators seps) {
    std::string t =
        TrimBlanks(RemoveAll(NumberPieceText(ExpandExponentText(text, seps), seps), '%'));
    if (!IsNumericText(t, seps)) {
        t = KeepFirstNumberRun(RemoveAll(t, ' '),
                               [&](char c) { return IsDigit(c) || c == seps.decimal; });
    }
    return DecimalFormatMask(CharactersAfter(TrimBlanks(t), seps.decimal));
}

std::string FormatMaskFromNumberText(std::string_view text, NumberSeparators seps) {
    const std::string before = RemoveFirst(ExpandExponentText(TrimBlanks(text), seps), '%');
    std::string left = before;
    if (!IsNumericText(before, seps)) {
        left.clear();
        for (char c : before) {
            if (IsDigit(c) || c == seps.decimal) {
                left.push_back(c);
            }
        }
    }
    // p is 1-based; 0 when the separator is missing.
    const std::string& examined = left.empty() ? before : left;
    const std::size_t found = examined.find(left.empty() ? '.' : seps.decimal);
    if (found == std::string::npos) {
        return "#,##0";
    }
    return "#,##0." + std::string(examined.size() - found - 1, '0');
}

std::string SignificantFormatMask(double x, double tolerance) {
    if (x == 0) {
        return "###";
    }
    if (RoundedToDecimals(std::fabs(x), 14) == 0) {
        return "##0";
    }
    return DecimalFormatMask(decimals::Within(x, tolerance, 14));
}

void EnsureVisibleDecimals(double x, std::string_view mask, std::string& result,
                           NumberSeparators seps) {
    if (x == 0) {
        return;
    }
    const int k = CountDecimals(mask, seps);
    const int visible = decimals::Visible(x, k);
    result = visible == k ? std::string(mask) : DecimalFormatMask(visible);
}

std::string TrimTrailingZeros(std::string_view text, NumberSeparators seps) {
    std::string t(text);
    if (t.find(seps.decimal) == std::string::npos) {
        return t;
    }
    while (!t.empty() && t.back() == '0') {
        t.pop_back();
    }
    if (!t.empty() && t.back() == seps.decimal) {
        t.pop_back();
    }
    return t;
}

} // namespace vx
