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
// "MTEPctInTolFormat", "MTEPctOfReadingFormat", "SUUpperPctFormat" / "SULowerPctFormat" (only
// for a % of reading part typed with more decimals than its figure has, 0.50), the baseline
// entries' "BaselineRatioNumeratorFormat", "BaselineRatioDenominatorFormat",
// "BaselineMTEPctInTolFormat" and "BaselineSUPctInTolFormat" (likewise), the reliability
// coefficients' "RelCoefficientFormat(p,c)" (p 0 or 1, c 1 to 3; only for a coefficient typed,
// whose mask keeps its decimals: 0.9630) or "SUPlotTolOption"
// (the tolerance source the SU plot marks, written only when it is the MTE's: text "MTE"); text is
// the cell's text with a point as decimal and a comma as thousands separator, or the mask; flag is
// -1 when figure is the value kept beside the text (a value the text does not spell exactly,
// written to read back as itself), else 0 and figure 0. The record is always written: in a file
// that holds it, the table's lines hold the texts as shown (never a figure in place of a text),
// and a cell without a line of the record is its line's text.
//
// The record adds to the layout and never stands in its way: a record that cannot be read whole
// (a count beyond the lines it holds, negative or above kMaxShownTexts, a file that ends inside
// it, an item of the wrong kind) is set aside and the analysis opens from the lines before it, as
// a file written without it. A line of the record is taken only where it shows its figure: a
// text beside a figure only where it spells that figure at the digits it shows
// (ShownTextSpellsFigure, RecordText.h), a text alone only where it is its table line's number
// (ShownTextIsLine), a mask only where it is a number mask (IsShownNumberMask); any other line
// is set aside, the cell shown from its figure and the mask made from its figure (FigureMask).
// The reader says once when it set aside any of the record. A number mask that would show its
// figure, not 0, as 0 gives way to the figure's mask (MaskShowsFigure) without a word, wherever
// the mask comes from.
#pragma once

#include "engine/AnalysisState.h"
#include "frame/plain/NumberFormat.h"

#include <array>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace vx {

inline constexpr const char* kShownTextsMarker = "Shown";
// The SU plot's tolerance source when it is the MTE's (SUPlotUseMTETols); no line: the SU's.
inline constexpr const char* kSUPlotTolOptionKey = "SUPlotTolOption";
inline constexpr const char* kSUPlotTolOptionMTE = "MTE";
// More lines than the record ever holds are no file of the program.
inline constexpr int kMaxShownTexts = 64;

struct ShownText {
    std::string text; // in the file's form
    std::optional<double> figure;
};
using ShownTexts = std::map<std::string, ShownText>;

std::string ErrorSourceCellKey(int row, int column);

// The key of the mask of reliability coefficient c (1 to 3) of parameter p (0 SU, 1 MTE) typed in
// the reliability worksheet: "RelCoefficientFormat(p,c)".
std::string RelCoefficientFormatKey(int p, int c);

// A shown number text in the file's form (a point as decimal and a comma as thousands
// separator) and back in the user's separators.
std::string ShownTextToFile(const std::string& text, NumberSeparators seps);
std::string ShownTextFromFile(const std::string& text, NumberSeparators seps);

// The lines of the record for the analysis (the table's texts read in the user's separators).
std::vector<std::string> ShownTextLines(const AnalysisState& s, NumberSeparators seps);

// The baseline entries' typed masks by their keys of the record, with their figures.
template <class State> auto BaselineTypedMasks(State& s) {
    return std::array{
        std::tuple{"BaselineRatioNumeratorFormat", &s.BaselineRatioNumeratorFormat,
                   s.BaselineRatioNumerator},
        std::tuple{"BaselineRatioDenominatorFormat", &s.BaselineRatioDenominatorFormat,
                   s.BaselineRatioDenominator},
        std::tuple{"BaselineMTEPctInTolFormat", &s.BaselineMTEPctInTolFormat,
                   s.BaselineMTEPctInTol},
        std::tuple{"BaselineSUPctInTolFormat", &s.BaselineSUPctInTolFormat, s.BaselineSUPctInTol}};
}

// Whether a number cell's text needs its line in the record: a figure kept beside it that it
// does not spell exactly, or a form the table's line does not give back (grouping).
std::optional<ShownText> ShownCell(const std::string& text, const KeptFigure& kept,
                                   NumberSeparators seps);

// Whether a text of the record without a figure (in the file's form) is the number its table
// line holds ("1,234.5000" beside a line's "1234.5000").
bool ShownTextIsLine(const std::string& text, const std::string& line);

// Whether a mask of the record is a number mask the program shows a figure with: '#', '0',
// grouping commas and at most one point, with at most kMaxMaskDecimals decimals.
bool IsShownNumberMask(const std::string& mask);

// Whether a number mask shows figure: a figure other than 0 as other than 0 ("#,##0" does not
// show 0.031).
bool MaskShowsFigure(const std::string& mask, double figure);

// Whether a number mask shows figure with all its digits (0.5 with "#,##0.00", not with "##0").
bool MaskShowsFigureWhole(const std::string& mask, double figure);

// The mask made from a figure: the decimals of a figure held without its text (decimals::Held:
// 0.031 gives "#,##0.000"), at most kMaxMaskDecimals.
std::string FigureMask(double figure);

} // namespace vx
