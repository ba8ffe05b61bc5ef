// What an analysis shows that the lines of the analysis file do not carry: the texts of the
// error-source table's number cells as the worksheet shows them (thousands separators
// included) with the figures the worksheet computed behind them, and the display masks of the
// SU and MTE % in-tolerance and of the MTE % of reading. The file keeps them in a record after
// the last line of the report heading, which a reader of the lines before it never reaches:
// every reader of the format still reads the file, and a file written without the record reads
// as it did.
//
//     "Shown",n
//     then n lines of "key","text",flag,figure
//
// key is "ErrorSourceTable(r,c)" (row r 1 to 8, column c 1, 2, 3 or 6), "SUPctInTolFormat",
// "MTEPctInTolFormat" or "MTEPctOfReadingFormat"; text is the cell's text with a point as
// decimal and a comma as thousands separator, or the mask; flag is -1 when figure is the value
// kept beside the text (a value the text does not spell exactly, written to read back as
// itself), else 0 and figure 0. The record is always written: in a file that holds it, the
// table's lines hold the texts as shown (never a figure in place of a text), and a cell without
// a line of the record is its line's text.
#pragma once

#include "engine/AnalysisState.h"
#include "frame/plain/NumberFormat.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vx {

inline constexpr const char* kShownTextsMarker = "Shown";
// More lines than the record ever holds are no file of the program.
inline constexpr int kMaxShownTexts = 64;

struct ShownText {
    std::string text; // in the file's form
    std::optional<double> figure;
};
using ShownTexts = std::map<std::string, ShownText>;

std::string ErrorSourceCellKey(int row, int column);

// A shown number text in the file's form (a point as decimal and a comma as thousands
// separator) and back in the user's separators.
std::string ShownTextToFile(const std::string& text, NumberSeparators seps);
std::string ShownTextFromFile(const std::string& text, NumberSeparators seps);

// The lines of the record for the analysis (the table's texts read in the user's separators).
std::vector<std::string> ShownTextLines(const AnalysisState& s, NumberSeparators seps);

// Whether a number cell's text needs its line in the record: a figure kept beside it that it
// does not spell exactly, or a form the table's line does not give back (grouping).
std::optional<ShownText> ShownCell(const std::string& text, const KeptFigure& kept,
                                   NumberSeparators seps);

} // namespace vx
