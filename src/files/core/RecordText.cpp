#include "files/core/RecordText.h"

#include "engine/AnalysisState.h"
#include "frame/plain/NumberText.h"
#include "frame/plain/TextCase.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <system_error>

namespace vx {

std::string FormatRecordNumber(double value, int digits) {
    // A value that is not a number cannot be stored; the program never holds one in a field
    // it writes, so the field reads back as 0 rather than making the file unreadable.
    if (!std::isfinite(value) || value == 0) {
        return "0";
    }
    char buffer[64];
    std::to_chars_result r;
    if (digits <= 7) {
        r = std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(value),
                          std::chars_format::general, digits);
    } else {
        r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general,
                          digits);
    }
    // A double that its `digits` significant digits do not carry back (0.1 x 1.959963984540054,
    // or a value next to the largest one, whose rounding overflows on reading) is written with
    // the fewest digits that read back as the same number: a number written and read back is
    // the same number.
    double back = 0;
    if (digits > 7) {
        const auto read = std::from_chars(buffer, r.ptr, back);
        if (read.ec != std::errc() || back != value) {
            r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general);
        }
    }
    std::string s(buffer, r.ptr);
    for (char& c : s) {
        if (c == 'e') {
            c = 'E';
        }
    }
    return s;
}

namespace {
// The character of code 165 as a UTF-8 text ("\u00A5"; the file layer writes it as one byte).
const std::string kFileInfinity = "\u00A5";
} // namespace

std::string ErrorSourceTextToFile(const std::string& text) {
    return text == kInfinityText ? kFileInfinity : text;
}

std::string ErrorSourceTextFromFile(const std::string& text) {
    return text == kFileInfinity ? kInfinityText : text;
}

namespace {

// Where the number at the start of a text lies: after blanks, an optional sign, then a run of
// digits, points, commas and the given grouping character holding at least one digit. An
// exponent and the rest of the text follow `end`.
struct NumberRun {
    size_t begin = 0;
    size_t end = 0;
    bool found = false;
};

NumberRun FindNumberRun(const std::string& text, char grouping) {
    NumberRun run;
    size_t i = text.find_first_not_of(' ');
    if (i == std::string::npos) {
        return run;
    }
    if (text[i] == '-' || text[i] == '+') {
        ++i;
    }
    run.begin = i;
    bool digit = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (std::isdigit(static_cast<unsigned char>(c))) {
            digit = true;
        } else if (c != '.' && c != ',' && c != grouping) {
            break;
        }
    }
    // A grouping blank after the number belongs to what follows ("12,5 mV").
    while (i > run.begin && text[i - 1] == grouping && grouping != '.' && grouping != ',') {
        --i;
    }
    run.end = i;
    run.found = digit;
    return run;
}

// The run's digits with `decimal` in place of the character at `mark` (when hasMark), every
// other separator dropped.
std::string Rejoined(std::string_view run, size_t mark, bool hasMark, char decimal) {
    std::string out;
    for (size_t i = 0; i < run.size(); ++i) {
        if (std::isdigit(static_cast<unsigned char>(run[i]))) {
            out += run[i];
        } else if (hasMark && i == mark) {
            out += decimal;
        }
    }
    return out;
}

// Whether a run of digits and separators spells one number with `decimal` as its decimal
// separator and `grouping` between the groups of its whole part: at most one decimal separator,
// after it digits alone; before it digits, grouped (if at all) from the right in threes below a
// first group of one to three digits that does not begin with 0 ("1,234.5", "0.5", ".5" and
// "12." do; "12.0.", "0.063,901", "0.050,0", ",97.8" and "1,5" with "," grouping do not).
bool SpellsOneNumber(std::string_view run, char decimal, char grouping) {
    const size_t mark = run.find(decimal);
    const std::string_view whole = run.substr(0, mark);
    const std::string_view fraction =
        mark == std::string_view::npos ? std::string_view() : run.substr(mark + 1);
    const auto digitsOnly = [](std::string_view part) {
        return std::all_of(part.begin(), part.end(),
                           [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
    };
    if (!digitsOnly(fraction) || (whole.empty() && fraction.empty())) {
        return false;
    }
    const size_t first = whole.find(grouping);
    if (first == std::string_view::npos) {
        return digitsOnly(whole);
    }
    if (first == 0 || first > 3 || whole[0] == '0' || !digitsOnly(whole.substr(0, first))) {
        return false;
    }
    for (size_t at = first; at < whole.size(); at += 4) {
        if (whole[at] != grouping || at + 4 > whole.size() ||
            !digitsOnly(whole.substr(at + 1, 3))) {
            return false;
        }
    }
    return true;
}

} // namespace

std::string ErrorSourceNumberToFile(const std::string& text, NumberSeparators seps) {
    const NumberRun run = FindNumberRun(text, seps.thousands);
    if (!run.found) {
        return ErrorSourceTextToFile(text);
    }
    const std::string_view digits(text.data() + run.begin, run.end - run.begin);
    // Only a number as the user's separators spell it goes into the file's form; any other run
    // ("12.0.", "0.063,901") is kept as it stands, for dropping its separators would write
    // another number.
    if (!SpellsOneNumber(digits, seps.decimal, seps.thousands)) {
        return text;
    }
    const size_t mark = digits.rfind(seps.decimal);
    return text.substr(0, run.begin) + Rejoined(digits, mark, mark != std::string_view::npos, '.') +
           text.substr(run.end);
}

std::string ErrorSourceNumberFromFile(const std::string& text, NumberSeparators seps) {
    const NumberRun run = FindNumberRun(text, '.');
    if (!run.found) {
        return ErrorSourceTextFromFile(text);
    }
    const std::string_view digits(text.data() + run.begin, run.end - run.begin);
    const size_t point = digits.rfind('.');
    const size_t comma = digits.rfind(',');
    if (point == std::string_view::npos && comma == std::string_view::npos) {
        return text; // a whole number
    }
    if (point == std::string_view::npos) {
        return text; // commas alone: read by the user's separators
    }
    // The decimal separator is the last separator, the other one groups; a run that does not
    // spell one number so ("10.5.0", "0.063,901", ",97.8") is left to the reading of the
    // user's separators, which refuses what is no number, and saved again as it stands.
    const size_t mark = comma == std::string_view::npos ? point : std::max(point, comma);
    if (!SpellsOneNumber(digits, digits[mark], digits[mark] == '.' ? ',' : '.')) {
        return text;
    }
    return text.substr(0, run.begin) + Rejoined(digits, mark, true, seps.decimal) +
           text.substr(run.end);
}

namespace {

constexpr int kHeldFigureDigits = 15;
// The most significant digits a double takes to read back as itself.
constexpr int kMostRecordDigits = 17;

// The significant digits of a number's mantissa (sign, point and leading zeros aside).
int SignificantDigits(std::string_view mantissa) {
    int count = 0;
    bool leading = true;
    for (const char c : mantissa) {
        if (!std::isdigit(static_cast<unsigned char>(c))) {
            continue;
        }
        leading = leading && c == '0';
        if (!leading) {
            ++count;
        }
    }
    return count;
}

// A sign, digits with at most one point among them, then an optional exponent: where the
// mantissa ends, or npos when the text is not of that form.
size_t PlainNumberMantissaEnd(std::string_view text) {
    size_t i = !text.empty() && text[0] == '-' ? 1 : 0;
    bool digit = false;
    bool point = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (std::isdigit(static_cast<unsigned char>(c))) {
            digit = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    const size_t end = i;
    if (!digit) {
        return std::string_view::npos;
    }
    if (i < text.size() && text[i] == 'E') {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            ++i;
        }
        const size_t exponent = i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
            ++i;
        }
        if (i == exponent) {
            return std::string_view::npos;
        }
    }
    return i == text.size() ? end : std::string_view::npos;
}

bool IsInfinityDisplay(const std::string& text) {
    return text == kInfinityText || text == "> 5000";
}

} // namespace

std::string HeldFigureText(double value) {
    const std::string text = FormatRecordNumber(value, kHeldFigureDigits);
    const size_t e = text.find('E');
    std::string mantissa = text.substr(0, e);
    const int digits = SignificantDigits(mantissa);
    if (digits == 0 || digits >= kHeldFigureDigits) {
        return text;
    }
    if (mantissa.find('.') == std::string::npos) {
        mantissa += '.';
    }
    mantissa.append(static_cast<size_t>(kHeldFigureDigits - digits), '0');
    return e == std::string::npos ? mantissa : mantissa + text.substr(e);
}

bool ReadHeldFigure(std::string_view text, double& value) {
    const size_t end = PlainNumberMantissaEnd(text);
    return end != std::string_view::npos &&
           SignificantDigits(text.substr(0, end)) >= kHeldFigureDigits &&
           SignificantDigits(text.substr(0, end)) <= kMostRecordDigits &&
           ReadRecordNumber(text, value);
}

std::string ErrorSourceCellToFile(const std::string& text, const KeptFigure& figure,
                                  NumberSeparators seps) {
    const double* value = figure.valueFor(text);
    if (value && std::isfinite(*value) && !IsInfinityDisplay(text) &&
        ParseNumber(text, seps) != *value) {
        return HeldFigureText(*value);
    }
    return ErrorSourceNumberToFile(text, seps);
}

void RecordLine::separate() {
    if (!empty_) {
        line_ += ',';
    }
    empty_ = false;
}

RecordLine& RecordLine::text(std::string_view value) {
    separate();
    line_ += '"';
    // A text item has no escapes: a double quote inside it would end the item early and a line
    // break would split the record, so that every later item would be read into the wrong
    // field. They are written as a single quote and a blank.
    for (const char c : value) {
        line_ += c == '"' ? '\'' : (c == '\r' || c == '\n') ? ' ' : c;
    }
    line_ += '"';
    return *this;
}

RecordLine& RecordLine::number(double value) {
    separate();
    line_ += FormatRecordNumber(value, 15);
    return *this;
}

RecordLine& RecordLine::single(double value) {
    separate();
    line_ += FormatRecordNumber(value, 7);
    return *this;
}

RecordLine& RecordLine::integer(long long value) {
    separate();
    line_ += std::to_string(value);
    return *this;
}

RecordLine& RecordLine::flag(bool value) {
    return integer(value ? -1 : 0);
}

RecordLine& RecordLine::logical(bool value) {
    separate();
    line_ += value ? "#TRUE#" : "#FALSE#";
    return *this;
}

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string trimmed(std::string_view s) {
    size_t b = 0;
    size_t e = s.size();
    while (b < e && isBlank(s[b])) {
        ++b;
    }
    while (e > b && isBlank(s[e - 1])) {
        --e;
    }
    return std::string(s.substr(b, e - b));
}

// A decimal number written in full ("-1.5", ".5", "1E-05", "2D+03"); nothing else.
bool parseDecimal(std::string s, double& out) {
    if (s.empty()) {
        return false;
    }
    size_t start = 0;
    if (s[0] == '+') {
        start = 1;
    }
    for (char& c : s) {
        if (c == 'd' || c == 'D') {
            c = 'E';
        }
    }
    const char* first = s.data() + start;
    const char* last = s.data() + s.size();
    if (first == last ||
        !(std::isdigit(static_cast<unsigned char>(*first)) || *first == '.' || *first == '-')) {
        return false;
    }
    const auto r = std::from_chars(first, last, out, std::chars_format::general);
    return r.ec == std::errc() && r.ptr == last && std::isfinite(out);
}

} // namespace

bool ReadRecordNumber(std::string_view text, double& value) {
    double v = 0;
    if (!parseDecimal(std::string(text), v)) {
        return false;
    }
    value = v;
    return true;
}

RecordReader::RecordReader(const std::vector<std::string>& lines) {
    size_t size = 0;
    for (const std::string& line : lines) {
        size += line.size() + 1;
    }
    text_.reserve(size);
    for (const std::string& line : lines) {
        text_ += line;
        text_ += '\n';
    }
}

RecordReader RecordReader::OfText(std::string text) {
    RecordReader r;
    r.text_ = std::move(text);
    return r;
}

const RecordReader::Item& RecordReader::item() {
    if (atEnd()) {
        throw RecordError("Input past end of file");
    }
    if (!inLine_) {
        const size_t lf = text_.find('\n', pos_);
        lineNext_ = lf == std::string::npos ? text_.size() : lf + 1;
        lineEnd_ = lf == std::string::npos ? text_.size() : lf;
        if (lineEnd_ > pos_ && text_[lineEnd_ - 1] == '\r') {
            --lineEnd_;
        }
        inLine_ = true;
        ++line_;
    }
    const std::string_view line(text_.data() + pos_, lineEnd_ - pos_);
    size_t at = 0;
    while (at < line.size() && isBlank(line[at])) {
        ++at;
    }
    Item it;
    it.line = line_;
    size_t comma = std::string_view::npos;
    if (at < line.size() && line[at] == '"') {
        const size_t close = line.find('"', at + 1);
        const size_t end = close == std::string_view::npos ? line.size() : close;
        it.text = std::string(line.substr(at + 1, end - at - 1));
        it.quoted = true;
        // Anything between the closing quote and the next comma is passed over.
        comma = close == std::string_view::npos ? close : line.find(',', close);
    } else {
        comma = line.find(',', at);
        const size_t end = comma == std::string_view::npos ? line.size() : comma;
        it.text = trimmed(line.substr(at, end - at));
    }
    if (comma == std::string_view::npos) {
        pos_ = lineNext_;
        inLine_ = false;
    } else {
        pos_ += comma + 1; // another item follows on this line, even an empty one
    }
    current_ = std::move(it);
    return current_;
}

void RecordReader::mismatch(const Item& item, const char* kind) const {
    throw RecordError("Type mismatch: \"" + item.text + "\" where " + kind + " belongs (line " +
                      std::to_string(item.line) + ")");
}

std::string RecordReader::readText() {
    return item().text;
}

double RecordReader::readNumber() {
    return numberOf(item());
}

double RecordReader::numberOf(const Item& it) const {
    const std::string t = trimmed(it.text);
    if (t.empty()) {
        return 0;
    }
    if (!it.quoted) {
        if (t == "#TRUE#") {
            return -1;
        }
        if (t == "#FALSE#") {
            return 0;
        }
    }
    double v = 0;
    if (!parseDecimal(t, v)) {
        mismatch(it, "a number");
    }
    return v;
}

int RecordReader::readInteger() {
    const Item& it = item();
    const double v = std::nearbyint(numberOf(it));
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
        throw RecordError("Overflow: \"" + it.text + "\" (line " + std::to_string(it.line) + ")");
    }
    return int(v);
}

bool RecordReader::isTrue(const Item& item) {
    const std::string t = trimmed(item.text);
    if (t == "#TRUE#" || (!item.quoted && EqualsIgnoringCase(t, "True"))) {
        return true;
    }
    double v = 0;
    return !item.quoted && parseDecimal(t, v) && v != 0;
}

bool RecordReader::readLogical() {
    const Item& it = item();
    const std::string t = trimmed(it.text);
    if (isTrue(it)) {
        return true;
    }
    double v = 0;
    if (t == "#FALSE#" || EqualsIgnoringCase(t, "False") || t.empty() || parseDecimal(t, v)) {
        return false;
    }
    mismatch(it, "a logical value");
}

namespace {

// The number of a shown number text and the power of ten of its last digit ("0.001214" gives
// -6, "1.5E-05" -6, "2E+03" 3); false for anything but a number text alone, or an exponent beyond
// twice a double's.
bool ReadShownNumberText(std::string_view text, double& value, int& lastDigit) {
    double number = 0;
    if (text.empty() || text.find_first_not_of("+-0123456789.,EeDd") != std::string_view::npos ||
        !ReadTypedNumber(text, number, kPointSeparators)) {
        return false;
    }
    const size_t e = text.find_first_of("EeDd");
    const std::string_view mantissa = text.substr(0, e);
    long exponent = 0;
    if (e != std::string_view::npos) {
        std::string_view digits = text.substr(e + 1);
        const bool negative = !digits.empty() && digits.front() == '-';
        if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) {
            digits.remove_prefix(1);
        }
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), exponent);
        if (error != std::errc() || std::labs(exponent) > 2 * kMaxMaskExponent) {
            return false; // no digit of such a text is one a double holds
        }
        exponent = negative ? -exponent : exponent;
    }
    const size_t point = mantissa.find('.');
    const long decimals = point == std::string_view::npos ? 0 : long(mantissa.size() - point - 1);
    value = number;
    lastDigit = int(exponent - std::min(decimals, 4L * kMaxMaskExponent));
    return true;
}

} // namespace

bool ShownTextSpellsFigure(const std::string& text, double figure) {
    double value = 0;
    int lastDigit = 0;
    if (!ReadShownNumberText(text, value, lastDigit)) {
        return false;
    }
    // The slack keeps a figure that came back from a file at 15 digits on the side it was shown.
    return std::fabs(value - figure) <= 0.5 * std::pow(10.0, lastDigit) + 1e-15 * std::fabs(figure);
}

} // namespace vx
