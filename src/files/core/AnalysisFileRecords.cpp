/*
 * Converts values to comma-separated text items and back, and lines of such items to file bytes
 * and back. For writing, a LineBuilder appends items to one growing string and EncodeLines joins
 * the finished lines. For reading, DecodeLines splits the bytes into lines and the ItemReader
 * constructor cuts these into one flat list, which the typed reads consume from front to back. The
 * list keeps no line boundaries, so reads must follow the order in which the items were written;
 * one that finds no fitting item throws ReadError.
 */
#include "files/core/AnalysisFileRecords.h"

#include <QStringConverter>
#include <QStringList>

#include <charconv>
#include <cmath>

namespace vx::analysis_file {

// Infinities and NaN also come out as "0", because parseDecimal refuses them and the line could
// not be read back.
std::string FormatNumberItem(double value, int digits) {
    if (!std::isfinite(value) || value == 0) {
        return "0";
    }
    char buffer[64];
    // Up to 7 digits the value is narrowed to float first. 1.512 becomes about 1.51199996 as a
    // float, and 7 significant digits bring it back to "1.512".
    const auto r = digits <= 7
                       ? std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(value),
                                       std::chars_format::general, digits)
                       : std::to_chars(buffer, buffer + sizeof buffer, value,
                                       std::chars_format::general, digits);
    std::string s(buffer, r.ptr);
    for (char& c : s) {
        if (c == 'e') {
            c = 'E';
        }
    }
    return s;
}

void LineBuilder::separate() {
    if (!empty_) {
        line_ += ',';
    }
    empty_ = false;
}

LineBuilder& LineBuilder::text(std::string_view value) {
    separate();
    line_ += '"';
    // No escapes exist: a double quote would end the item and a line break split the line,
    // shifting every later item. They are written as a single quote and a blank.
    for (const char c : value) {
        line_ += c == '"' ? '\'' : (c == '\r' || c == '\n') ? ' ' : c;
    }
    line_ += '"';
    return *this;
}

LineBuilder& LineBuilder::number(double value) {
    separate();
    line_ += FormatNumberItem(value, 15);
    return *this;
}

LineBuilder& LineBuilder::single(double value) {
    separate();
    line_ += FormatNumberItem(value, 7);
    return *this;
}

LineBuilder& LineBuilder::integer(long long value) {
    separate();
    line_ += std::to_string(value);
    return *this;
}

LineBuilder& LineBuilder::flag(bool value) {
    // integer() already calls separate(); a second call here would add a stray comma and so an
    // extra empty item.
    return integer(value ? -1 : 0);
}

LineBuilder& LineBuilder::logical(bool value) {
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

// A decimal number written in full: "-1.5", ".5", "0.5", "1E-07", "2D+03"; nothing else.
bool parseDecimal(std::string s, double& out) {
    // from_chars takes no leading plus. Only one is removed, so "++5" fails the first-character
    // test below.
    if (!s.empty() && s[0] == '+') {
        s.erase(0, 1);
    }
    if (s.empty()) {
        return false;
    }
    for (char& c : s) {
        if (c == 'd' || c == 'D') {
            c = 'E';
        }
    }
    // from_chars also accepts words such as "inf" and "nan". This test stops them, and the
    // isfinite test below stops "-inf".
    const char first = s[0];
    if (!(std::isdigit(static_cast<unsigned char>(first)) || first == '.' || first == '-')) {
        return false;
    }
    const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    // The whole string must be used up: "12abc" fails instead of reading as 12.
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out);
}

} // namespace

// An item is stored before the end of the line is tested, so an empty line still gives one empty
// item.
ItemReader::ItemReader(const QStringList& lines) {
    for (const QString& qline : lines) {
        const std::string line = qline.toStdString();
        size_t pos = 0;
        while (true) {
            while (pos < line.size() && isBlank(line[pos])) {
                ++pos;
            }
            Item item;
            if (pos < line.size() && line[pos] == '"') {
                const size_t close = line.find('"', pos + 1);
                // Without a closing quote the rest of the line, commas included, becomes the item.
                const size_t end = close == std::string::npos ? line.size() : close;
                item.text = line.substr(pos + 1, end - pos - 1);
                item.quoted = true;
                // Anything between the closing quote and the next comma is passed over.
                pos = close == std::string::npos ? std::string::npos : line.find(',', close);
            } else {
                const size_t comma = line.find(',', pos);
                const size_t end = comma == std::string::npos ? line.size() : comma;
                item.text = trimmed(std::string_view(line).substr(pos, end - pos));
                pos = comma;
            }
            items_.push_back(std::move(item));
            if (pos == std::string::npos) {
                break;
            }
            ++pos; // past the comma: another item follows, even an empty one
        }
    }
}

const ItemReader::Item& ItemReader::next() {
    if (atEnd()) {
        throw ReadError("Input past end of file");
    }
    return items_[next_++];
}

std::string ItemReader::text() {
    return next().text;
}

// Quoted numbers are accepted, so "1.5" in quotes reads as 1.5, but a quoted #TRUE# is a type
// mismatch.
double ItemReader::numberOf(const Item& item) const {
    const std::string t = trimmed(item.text);
    if (t.empty()) {
        return 0;
    }
    if (!item.quoted) {
        if (t == "#TRUE#") {
            return -1;
        }
        if (t == "#FALSE#") {
            return 0;
        }
    }
    double v = 0;
    if (!parseDecimal(t, v)) {
        throw ReadError("Type mismatch");
    }
    return v;
}

double ItemReader::number() {
    return numberOf(next());
}

float ItemReader::single() {
    const double v = number();
    // Tested before the cast, because converting a double beyond float's range is undefined.
    if (std::fabs(v) > 3.4028234663852886e38) {
        throw ReadError("Overflow");
    }
    return static_cast<float>(v);
}

long ItemReader::rounded(double low, double high) {
    // Rounding comes before the range test: for 16 bits, 32767.4 passes as 32767 while 32767.5
    // becomes 32768 and overflows.
    const double v = std::nearbyint(number());
    if (v < low || v > high) {
        throw ReadError("Overflow");
    }
    return static_cast<long>(v);
}

int ItemReader::integer16() {
    return static_cast<int>(rounded(-32768, 32767));
}

long ItemReader::integer32() {
    return rounded(-2147483648.0, 2147483647.0);
}

// Quotes count the other way round than in numberOf: a quoted #TRUE# is accepted, a quoted number
// refused.
bool ItemReader::logical() {
    const Item& item = next();
    const std::string t = trimmed(item.text);
    if (t == "#TRUE#") {
        return true;
    }
    if (t == "#FALSE#" || t.empty()) {
        return false;
    }
    double v = 0;
    if (!item.quoted && parseDecimal(t, v)) {
        return v != 0;
    }
    throw ReadError("Type mismatch");
}

QByteArray EncodeLines(const std::vector<std::string>& lines) {
    QString text;
    for (const std::string& line : lines) {
        text += QString::fromStdString(line);
        text += QStringLiteral("\r\n");
    }
    QStringEncoder ansi("windows-1252");
    QByteArray bytes = ansi.encode(text);
    // One character outside Windows-1252 turns the whole file to UTF-8. No byte order mark is
    // added; DecodeLines tells the two apart by the bytes.
    if (ansi.hasError()) {
        bytes = text.toUtf8();
    }
    return bytes;
}

QStringList DecodeLines(const QByteArray& raw) {
    QByteArray bytes = raw;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        bytes.remove(0, 3);
    }
    // UTF-8 must be tried first, since its check can fail: a lone E9 byte ("é" in Windows-1252)
    // before a plain letter is invalid UTF-8 and leads to the fallback.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) {
        QStringDecoder ansi("windows-1252");
        text = ansi.decode(bytes);
    }
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r'))) {
            line.chop(1);
        }
    }
    // Only one empty entry is dropped, so a file ending in two line breaks keeps its last blank
    // line.
    if (!lines.isEmpty() && lines.last().isEmpty()) {
        lines.removeLast(); // the end of the last line, not a line of its own
    }
    return lines;
}

} // namespace vx::analysis_file
