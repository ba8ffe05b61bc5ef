// The record syntax of the program's data files (analysis file, exchange files): each line
// holds items separated by commas; a text is written between double quotes, a logical value
// as #TRUE# or #FALSE#, a number in decimal with a point whatever the locale (E notation when
// very large or very small), integer flags as -1 and 0. A reader takes the items strictly in
// sequence, a line end separating items like a comma.
//
// Texts here are UTF-8; the file layer converts to and from the file's code page.
#pragma once

#include "engine/AnalysisState.h"
#include "frame/plain/NumberFormat.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

// A number as a data file holds it: at most `digits` significant digits (15 for double
// precision, 7 for single), a point as decimal separator, E notation ("1.5E-05", "1E+20")
// below 1E-04 and from 10^digits up, no sign on zero. A double that 15 significant digits do
// not carry back is written with the fewest digits (16 or 17) that read back as the same
// number ("0.1959963984540054"), E notation then from 10^17 up.
std::string FormatRecordNumber(double value, int digits = 15);

// An error-source text as a data file keeps it, and back: the state holds infinite degrees of
// freedom as the infinity sign (kInfinityText); the files hold it as the single character of
// code 165. Every other text is kept as it is.
std::string ErrorSourceTextToFile(const std::string& text);
std::string ErrorSourceTextFromFile(const std::string& text);

// A number text of the error-source table (limits, % confidence, uncertainty, include flag,
// degrees of freedom) as a data file keeps it, and back. The state holds the texts the
// uncertainty worksheet shows, in the user's separators; a file holds the number in its own
// form, a point and no grouping, so that the file reads back with the same figures wherever
// it is opened. Writing, the number at the start of the text (after blanks) drops the user's
// thousands separators and takes a point for the decimal separator. Reading, a number with
// both a point and a comma takes the last of them as its decimal separator and the other as
// grouping; a point alone (once) is the decimal point; commas alone are read as the user reads
// them (older files written where the comma is the decimal separator), so the text is kept.
// Either way only digits and separators that spell one number so are rewritten (at most one
// decimal separator with digits alone after it, the whole part grouped, if at all, in threes
// below a first group of one to three digits that does not begin with 0); any other text
// ("10.5.0", "1.234.567", "0.063,901", ",97.8") is kept as it stands, never made another number.
// The number then shows the user's decimal separator and no grouping. Decimals, sign,
// exponent and whatever follows the number are kept; a text without a number is kept whole.
std::string ErrorSourceNumberToFile(const std::string& text, NumberSeparators seps);
std::string ErrorSourceNumberFromFile(const std::string& text, NumberSeparators seps);

// A figure the uncertainty worksheet computed for a number cell of the error-source table and
// shows rounded (an uncertainty found from limits, limits from an uncertainty, a % confidence,
// a sample's standard deviation and limits, degrees of freedom with more than the two decimals
// shown), as a data file keeps it in place of the rounded text: the number with exactly 15
// significant digits, trailing zeros written ("0.250000000000000"), or with the 16 or 17 that
// it takes to read back as itself, a point as decimal separator and the exponent form of
// FormatRecordNumber. No text the worksheet shows has 15 significant
// digits but a derived % confidence that needs them, and a typed one hardly ever; a reader shows
// each figure as the worksheet shows what it derives (uncertainty::KeepComputedValues).
std::string HeldFigureText(double value);
// Whether a table text of a file is such a figure (digits with at most one point, an exponent,
// and 15 to 17 significant digits, nothing else), with its value.
bool ReadHeldFigure(std::string_view text, double& value);

// A number cell of the error-source table (limits, % confidence, uncertainty, degrees of
// freedom) as a data file keeps it: the figure kept beside its text when the text, read in the
// user's separators, is not that figure exactly; else the text (ErrorSourceNumberToFile). The
// infinity sign and "> 5000" always stay texts.
std::string ErrorSourceCellToFile(const std::string& text, const KeptFigure& figure,
                                  NumberSeparators seps);

// The reading of a number item: a decimal number written in full with a point ("-1.5", ".5",
// "1E-05", "2D+03") that a double holds. False for anything else ("1e999999" included), with
// value left alone.
bool ReadRecordNumber(std::string_view text, double& value);

// Whether a number text a data file keeps as shown (the record of the texts shown,
// files/core/ShownTexts.h), in its point form, spells figure at the digits it shows: a sign,
// digits grouped in threes by commas, a point and an exponent (E or D), nothing else, read
// strictly (ReadTypedNumber), whose number is the figure to within half a unit of its last
// digit ("0.001214" spells 0.0012144, "0.002000" does not, nor do "12.5 mV" or "1,2345").
bool ShownTextSpellsFigure(const std::string& text, double figure);

// The largest power of ten and the most decimals a display mask built from a file's data may
// take: beyond them a double has nothing to show, and a mask would only eat memory.
inline constexpr int kMaxMaskExponent = 308;
inline constexpr int kMaxMaskDecimals = 30;

// Builds one line of items.
class RecordLine {
public:
    RecordLine& text(std::string_view value); // "value" (a " inside becomes ')
    RecordLine& number(double value);         // double precision
    RecordLine& single(double value);         // single precision
    RecordLine& integer(long long value);     // decimal integer
    RecordLine& flag(bool value);             // integer flag: -1 True, 0 False
    RecordLine& logical(bool value);          // #TRUE# / #FALSE#
    const std::string& str() const { return line_; }

private:
    void separate();
    std::string line_;
    bool empty_ = true;
};

// A read that failed: the data ended early or an item had the wrong kind. what() describes
// the failure for the user.
class RecordError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads items in sequence from the lines of a file. Items are taken from the text one at a
// time, as they are asked for: a reader that stops at a wrong first line has looked at
// nothing else.
class RecordReader {
public:
    explicit RecordReader(const std::vector<std::string>& lines);
    // The whole text of a file, lines ended by LF or CR LF.
    static RecordReader OfText(std::string text);

    struct Item {
        std::string text;
        bool quoted = false;
        int line = 0; // 1-based line of the file
    };

    bool atEnd() const { return !inLine_ && pos_ >= text_.size(); }
    // The next item as it stands (throws RecordError at the end of the data). It stays valid
    // until the next item is read.
    const Item& item();
    std::string readText();
    // A number: an unquoted decimal number, #TRUE# (-1) or #FALSE# (0); an empty item reads 0.
    double readNumber();
    // A number rounded to the nearest integer (halves to even).
    int readInteger();
    // #TRUE#, #FALSE#, or a number (non-zero is True).
    bool readLogical();
    // Passes over one item of any kind.
    void skip() { item(); }

    // True when the item is the logical True (#TRUE#, or a non-zero number).
    static bool isTrue(const Item& item);

private:
    RecordReader() = default;
    double numberOf(const Item& item) const;
    [[noreturn]] void mismatch(const Item& item, const char* kind) const;
    std::string text_;
    size_t pos_ = 0;      // where the next item starts
    size_t lineEnd_ = 0;  // end of the current line's items (before its CR LF)
    size_t lineNext_ = 0; // start of the next line
    bool inLine_ = false; // the current line has an item still to come
    int line_ = 0;
    Item current_;
};

} // namespace vx
