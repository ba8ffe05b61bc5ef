// The nine error-source rows of the uncertainty table. A row number 0..8 indexes the worksheet's
// cells and ErrorSourceTable; each row also has a correlation index, its place among the
// correlatable variables of CorrelationMatrix (1 is the SU bias, which has no row; 0 carries
// no variable), and a place on the screen, which is also its place in the report's table.
//
//   row  name                correlation index
//   0    "MTE Bias"          2
//   1    "MTE Random"        4
//   2    "MTE Resolution"    6
//   3    "Data Acquisition"  7
//   4    "Stress Response"   8
//   5    "Ancillary"         9
//   6    "Miscellaneous"     10
//   7    "SU Random"         3
//   8    "SU Resolution"     5
#pragma once

#include "engine/AnalysisState.h"
#include "frame/plain/NumberText.h"

#include <array>
#include <functional>
#include <string>

namespace vx {

// The correlation index of each row 0..8.
inline constexpr std::array<int, kErrorSourceRows> kCorrelationIndex{2, 4, 6, 7, 8, 9, 10, 3, 5};

// The rows from top to bottom on the screen and in the report.
inline constexpr std::array<int, kErrorSourceRows> kErrorSourceDisplayOrder{0, 1, 7, 2, 8,
                                                                            3, 4, 5, 6};

// The number of a text of the error-source table (a cell of ErrorSourceTable or of the
// uncertainty worksheet) with the record kept beside it. The value kept beside the text, while the
// cell holds that very text; an empty text is 0; a text the record tells is the user's typing is
// read strictly, as typed (ReadTypedNumber); any other text (a file's, as it is written) reads as
// it stands in the separators given. A text the record tells the program wrote without its number
// is never turned into one silently: the number its rounded text spells is not the figure it
// shows, and the handler set below (the tests' check) hears of it before the text is read.
double ReadErrorSourceText(const std::string& text, const KeptFigure& record,
                           NumberSeparators seps);

// Hears of every text of the table the program wrote without its number and a reader read (the
// text); returns the handler it replaces. Nothing is set in the program; the test mains set one
// that fails the running test.
using ProgramTableTextReadHandler = std::function<void(const std::string& text)>;
ProgramTableTextReadHandler SetProgramTableTextReadHandler(ProgramTableTextReadHandler handler);

// The number of one cell of ErrorSourceTable. The cells hold the texts the uncertainty worksheet
// shows, in the user's separators (the analysis's own, which a reader of a file brought them
// to), and every reader of the table reads them here: a cell that still holds the text a value
// was kept beside (ErrorSourceValues) is that value, not the number its rounded text spells.
inline double ErrorSourceCell(const AnalysisState& s, int row, int column) {
    const auto r = static_cast<std::size_t>(row);
    const auto c = static_cast<std::size_t>(column);
    return ReadErrorSourceText(s.ErrorSourceTable[r][c], s.ErrorSourceValues[r][c],
                               NumberSeparators{s.DecimalSeparator, s.ThousandSeparator});
}

// Forgets the values kept beside a row's texts (texts that came from elsewhere).
inline void ForgetErrorSourceValues(AnalysisState& s, int row) {
    s.ErrorSourceValues[static_cast<std::size_t>(row)].fill(KeptFigure{});
}

} // namespace vx
