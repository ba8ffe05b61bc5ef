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
#include <utility>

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

// Where the number of a text lies, as the reading of a number text finds it (ParseNumber): in the
// first blank-separated piece that is made as a number is (a "$" or a sign, digits with "." and
// ",", an exponent), else anywhere in the text ("x0.1276"); there, its first run of digits, with
// a separator ("." or "," or the given grouping character) between two digits or directly before
// a digit; a separator that no digit follows ends it. What stands before begin (blanks, a sign, a
// word or a letter) and from end on (an exponent, a unit, a word) is the text's own. A blank
// grouping character joins digits across a blank.
struct NumberRun {
    size_t begin = 0;
    size_t end = 0;
    bool found = false;
};

bool IsDigitAt(std::string_view text, size_t i) {
    return i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]));
}

// Whether a piece is made as a number is: "$" and a sign, digits with "." and ",", an exponent.
bool NumberLikePiece(std::string_view piece, char grouping) {
    size_t i = 0;
    while (i < piece.size() && (piece[i] == '$' || piece[i] == '-' || piece[i] == '+')) {
        ++i;
    }
    bool digit = false;
    for (; i < piece.size(); ++i) {
        if (IsDigitAt(piece, i)) {
            digit = true;
        } else if (piece[i] != '.' && piece[i] != ',' && piece[i] != grouping) {
            break;
        }
    }
    if (digit && i < piece.size() &&
        std::string_view("EeDd").find(piece[i]) != std::string_view::npos) {
        i += i + 1 < piece.size() && (piece[i + 1] == '-' || piece[i + 1] == '+') ? 2 : 1;
        const size_t exponent = i;
        while (IsDigitAt(piece, i)) {
            ++i;
        }
        digit = i > exponent;
    }
    return digit && i == piece.size();
}

// The first blank-separated piece made as a number is, as [begin, end); nothing when none.
// Where a blank groups thousands, the piece goes on over a blank between two digits while it
// stays made as a number ("1 234,5").
std::optional<std::pair<size_t, size_t>> NumberPiece(std::string_view text, char grouping) {
    const auto pieceEnd = [&](size_t start) {
        const size_t blank = text.find(' ', start);
        return blank == std::string_view::npos ? text.size() : blank;
    };
    for (size_t start = 0; start < text.size(); start = pieceEnd(start) + 1) {
        size_t stop = pieceEnd(start);
        if (stop == start || !NumberLikePiece(text.substr(start, stop - start), grouping)) {
            continue;
        }
        while (grouping == ' ' && IsDigitAt(text, stop - 1) && IsDigitAt(text, stop + 1) &&
               NumberLikePiece(text.substr(start, pieceEnd(stop + 1) - start), grouping)) {
            stop = pieceEnd(stop + 1);
        }
        return std::pair{start, stop};
    }
    return std::nullopt;
}

NumberRun FindNumberRun(const std::string& text, char grouping) {
    const std::optional<std::pair<size_t, size_t>> piece = NumberPiece(text, grouping);
    const size_t first = piece ? piece->first : 0;
    const size_t last = piece ? piece->second : text.size();
    // Outside a piece made as a number, a blank groups nothing.
    if (!piece && grouping == ' ') {
        grouping = '.';
    }
    const auto digit = [&](size_t i) { return i < last && IsDigitAt(text, i); };
    const auto separator = [&](size_t i) {
        return text[i] == '.' || text[i] == ',' || (text[i] == grouping && grouping != ' ');
    };
    const auto grouped = [&](size_t i) { return text[i] == grouping || separator(i); };
    NumberRun run;
    size_t i = first;
    while (i < last && !digit(i) && !(separator(i) && digit(i + 1))) {
        ++i;
    }
    if (i == last) {
        return run;
    }
    run.begin = i;
    while (i < last && (digit(i) || (grouped(i) && digit(i + 1)))) {
        ++i;
    }
    run.end = i;
    run.found = true;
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
    if (!FindNumberRun(text, seps.thousands).found) {
        return ErrorSourceTextToFile(text);
    }
    // The run with the user's grouping, else (where a blank or another character groups) the run
    // of digits, points and commas alone: "1,5 0,5" where a blank groups is "1,5" and "0,5".
    for (const char grouping : {seps.thousands, '.'}) {
        const NumberRun run = FindNumberRun(text, grouping);
        const std::string_view digits(text.data() + run.begin, run.end - run.begin);
        // Only a number as the user's separators spell it goes into the file's form; any other
        // run ("12.0.", "0.063,901") is kept as it stands, for dropping its separators would
        // write another number.
        if (run.found && SpellsOneNumber(digits, seps.decimal, seps.thousands)) {
            const size_t mark = digits.rfind(seps.decimal);
            return text.substr(0, run.begin) +
                   Rejoined(digits, mark, mark != std::string_view::npos, '.') +
                   text.substr(run.end);
        }
    }
    return text;
}

namespace {

// The decimal separator a run of digits and separators shows by itself (nothing for a run without
// separators, one that spells no number, or one that can be read both ways, "1,276"), and its
// separator's count. A run with both separators shows its last; a separator more than once
// groups thousands and shows the other; a separator once shows itself where the run cannot be a
// number grouped by it.
struct RunSeparators {
    std::optional<char> decimal;
    bool twoReadings = false; // one separator, once, in a run that can be grouped by it
    bool spellsNone = false;
};

RunSeparators SeparatorsOfRun(std::string_view run) {
    RunSeparators r;
    const size_t point = run.rfind('.');
    const size_t comma = run.rfind(',');
    if (point == std::string_view::npos && comma == std::string_view::npos) {
        return r;
    }
    if (point != std::string_view::npos && comma != std::string_view::npos) {
        const char decimal = run[std::max(point, comma)];
        if (SpellsOneNumber(run, decimal, decimal == '.' ? ',' : '.')) {
            r.decimal = decimal;
        } else {
            r.spellsNone = true;
        }
        return r;
    }
    const char separator = point != std::string_view::npos ? '.' : ',';
    const char other = separator == '.' ? ',' : '.';
    if (std::count(run.begin(), run.end(), separator) > 1) {
        if (SpellsOneNumber(run, other, separator)) {
            r.decimal = other; // thousands only
        } else {
            r.spellsNone = true;
        }
    } else if (SpellsOneNumber(run, other, separator)) {
        r.twoReadings = true; // "1,276": a decimal separator, or a number grouped by it
    } else {
        r.decimal = separator;
    }
    return r;
}

std::string_view RunOf(const std::string& text, const NumberRun& run) {
    return std::string_view(text).substr(run.begin, run.end - run.begin);
}

// The run of a file's number text in the files' own form (digits, at most one point), by the
// rule of FileNumberText; nothing when the run spells no number, or two.
std::optional<std::string> RunInFileForm(std::string_view run, WriterDecimal writer,
                                         bool& ambiguous) {
    const RunSeparators seps = SeparatorsOfRun(run);
    if (seps.spellsNone) {
        return std::nullopt;
    }
    std::optional<char> decimal = seps.decimal;
    if (seps.twoReadings) {
        const char separator = run.find('.') != std::string_view::npos ? '.' : ',';
        if (writer != WriterDecimal::Unknown) {
            decimal = writer == WriterDecimal::Point ? '.' : ',';
        } else if (separator == '.') {
            decimal = '.'; // the files' own decimal point
        } else {
            ambiguous = true;
            return std::nullopt;
        }
    }
    const size_t mark = decimal ? run.rfind(*decimal) : std::string_view::npos;
    return Rejoined(run, mark, mark != std::string_view::npos, '.');
}

} // namespace

std::optional<std::string> FileNumberText(const std::string& held, WriterDecimal writer,
                                          bool* ambiguous) {
    // A line break in a text is a blank once the text is written again (RecordLine::text), and
    // the text is read as it will then stand.
    std::string text = held;
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    bool twoReadings = false;
    const NumberRun run = FindNumberRun(text, '.');
    std::optional<std::string> number;
    if (run.found) {
        number = RunInFileForm(RunOf(text, run), writer, twoReadings);
    }
    if (ambiguous) {
        *ambiguous = twoReadings;
    }
    if (!run.found) {
        return text;
    }
    if (!number) {
        return std::nullopt;
    }
    return text.substr(0, run.begin) + *number + text.substr(run.end);
}

WriterDecimal WriterDecimalOf(const std::vector<std::string>& texts) {
    bool point = false;
    bool comma = false;
    for (const std::string& text : texts) {
        double held = 0;
        const NumberRun run = FindNumberRun(text, '.');
        if (!run.found || ReadHeldFigure(TrimBlanks(text), held)) {
            continue;
        }
        const std::optional<char> decimal = SeparatorsOfRun(RunOf(text, run)).decimal;
        point = point || decimal == '.';
        comma = comma || decimal == ',';
    }
    return point == comma ? WriterDecimal::Unknown
                          : (point ? WriterDecimal::Point : WriterDecimal::Comma);
}

std::optional<std::string> ErrorSourceNumberFromFile(const std::string& text, NumberSeparators seps,
                                                     WriterDecimal writer) {
    const std::optional<std::string> inFileForm = FileNumberText(text, writer);
    if (!inFileForm) {
        return std::nullopt;
    }
    const NumberRun run = FindNumberRun(*inFileForm, '.');
    std::string shown = ErrorSourceTextFromFile(*inFileForm);
    if (run.found) {
        std::replace(shown.begin() + std::ptrdiff_t(run.begin),
                     shown.begin() + std::ptrdiff_t(run.end), '.', seps.decimal);
    }
    // The text is the figure its writer meant only where the user's separators read it so, as
    // every reader of the table reads it (whatever else it holds: "1,5 2,5", "V2 0.5", "&Hb.."),
    // and where it goes back into the file as it came ("1 505" where a blank groups thousands
    // is one number of the user's, two of the file's).
    if (ParseNumber(shown, seps) != ParseNumber(*inFileForm, kPointSeparators) ||
        ErrorSourceNumberToFile(shown, seps) != ErrorSourceTextToFile(*inFileForm)) {
        return std::nullopt;
    }
    return shown;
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
    // A text shows at most 15 significant digits of its figure, the mask's further decimals as
    // zeros (FormatNumber rounds there: 1.0302765035409746 with 16 decimals is
    // "1.0302765035409700"), so it spells its figure to half a unit of its 15th digit too.
    const double fifteenth =
        figure == 0 ? 0 : 0.5 * std::pow(10.0, std::floor(std::log10(std::fabs(figure))) - 14);
    return std::fabs(value - figure) <=
           0.5 * std::pow(10.0, lastDigit) + std::max(fifteenth, 1e-15 * std::fabs(figure));
}

} // namespace vx
