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

#include <optional>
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
// it is opened. Writing, the first number of the text (its first run of digits, before it a
// sign, a word or a letter, after it an exponent, a unit or a word) drops the user's thousands
// separators and takes a point for the decimal separator, where the run spells one number in
// the user's separators; any other run is kept as it stands. Reading takes the text as its
// writer meant it (FileNumberText) and shows its number in the user's decimal separator, without
// grouping; a text whose number cannot be read so is set aside (nothing), so that no figure ever
// changes between desktops. Whatever stands around the number is kept; a text without a number
// is kept whole (the infinity sign in its form).
// The decimal separator the writer of a data file's texts used, as the texts themselves tell it
// (WriterDecimalOf): a point, a comma, or unknown (no text tells, or texts tell both).
enum class WriterDecimal { Unknown, Point, Comma };

std::string ErrorSourceNumberToFile(const std::string& text, NumberSeparators seps);
std::optional<std::string> ErrorSourceNumberFromFile(const std::string& text, NumberSeparators seps,
                                                     WriterDecimal writer = WriterDecimal::Unknown);

// A number text read from a data file (the analysis file's table, an exchange file), as its
// writer meant it, whatever the desktop that reads it: the text with its first number (as
// above) in the files' own form, a point and no grouping. The program writes a point; older
// files, other writers and the sibling may hold the separators of the desktop they were written
// on. Where both "." and "," occur, the last is the decimal separator and the other groups
// thousands ("1.276,5" and "1,276.5" are 1276.5); one separator more than once groups thousands
// ("1.234.567", "1,234,567"); one separator once is the decimal separator where the text cannot
// be a number grouped by it ("0,1276", "0,012", "12,00", "0.1276"). A text that can ("1,276",
// "1.276") is read by the writer's decimal separator as its other texts tell it (writer); where
// they tell none, a point is the files' own decimal point ("1.276" is 1.276) and a comma is set
// aside, as a text that spells no number so is ("12.0.", "0.063,901", ",97.8", "1,5.0"): nothing,
// and ambiguous tells which of the two it was (when given).
std::optional<std::string> FileNumberText(const std::string& text,
                                          WriterDecimal writer = WriterDecimal::Unknown,
                                          bool* ambiguous = nullptr);

// The decimal separator the texts of one file tell (their number texts as the file holds them):
// each text whose number has a decimal separator by the rule above ("0,1276", "1.276,5",
// "1,234,567" a point) tells it; a figure the program keeps in full ("0.0230194242288230",
// HeldFigureText) tells nothing, nor does a text that can be read both ways ("1,276").
WriterDecimal WriterDecimalOf(const std::vector<std::string>& texts);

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
