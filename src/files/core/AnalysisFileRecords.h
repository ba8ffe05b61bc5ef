// Items and lines of the analysis file: building lines of items, reading items in sequence,
// and the file's encoding. Used by the analysis file's reader and writer only.
#pragma once

#include <QByteArray>
#include <QString>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vx::analysis_file {

// A number with at most `digits` significant digits, "." as decimal separator, E notation
// below 1E-04 and from 10^digits up ("1E-05", "1.5E+20"); "0" for zero.
std::string FormatNumberItem(double value, int digits);

// Builds one line of items.
class LineBuilder {
public:
    LineBuilder& text(std::string_view value); // "value"
    LineBuilder& number(double value);         // double precision
    LineBuilder& single(double value);         // single precision
    LineBuilder& integer(long long value);     // decimal integer
    LineBuilder& flag(bool value);             // -1 True, 0 False
    LineBuilder& logical(bool value);          // #TRUE# / #FALSE#
    std::string str() const { return line_; }

private:
    void separate();
    std::string line_;
    bool empty_ = true;
};

// A read that cannot go on: the items ended early, or an item is not of the kind its place
// needs.
class ReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads the items of the file's lines in sequence.
class ItemReader {
public:
    explicit ItemReader(const QStringList& lines);

    bool atEnd() const { return next_ >= items_.size(); }
    std::string text();
    double number();  // a decimal number, #TRUE# (-1) or #FALSE# (0); empty reads 0
    float single();   // a number held in single precision
    int integer16();  // a number rounded half to even, -32768..32767
    long integer32(); // the same, -2147483648..2147483647
    bool flag() { return integer16() != 0; } // an integer flag, any non-zero True
    bool logical();                          // #TRUE#, #FALSE#, or a number (non-zero True)

private:
    struct Item {
        std::string text;
        bool quoted = false;
    };
    const Item& next();
    double numberOf(const Item& item) const;
    long rounded(double low, double high);
    std::vector<Item> items_;
    size_t next_ = 0;
};

// The bytes of the lines, each ended by CR LF: Windows-1252 when every character has a code
// there, else UTF-8.
QByteArray EncodeLines(const std::vector<std::string>& lines);

// The lines of file contents (UTF-8 when the bytes are valid UTF-8, else Windows-1252), split
// at CR LF or LF.
QStringList DecodeLines(const QByteArray& bytes);

} // namespace vx::analysis_file
