// The analysis file: the current format (version 1.512) written by SaveAnalysisFile, every
// format from version 1.0 on read by OpenAnalysisFile.
//
// The file is text of comma-separated items, one or more per line, lines ended by CR LF: texts
// in double quotes, integers and flags (-1 True, 0 False) in decimal, logical values as #TRUE#
// and #FALSE#, numbers with a point as decimal separator whatever the locale (at most 15
// significant digits, 7 for the version, E notation when very large or very small). A reader
// takes the items in sequence; a line end separates items like a comma. The file is written
// in Windows-1252; when a text needs characters that code page lacks, the whole file is
// written in UTF-8, and a reader tries UTF-8 first. Infinite degrees of freedom in an
// error-source text are kept as the single byte 165. After the last line of the report heading
// comes the record of the texts shown beside their figures (files/core/ShownTexts.h).
#pragma once

#include "engine/AnalysisState.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vx {

inline constexpr const char* kAnalysisFileIdentifier = "KTZDRF";
inline constexpr float kAnalysisFileVersion = 1.512f;

// Writes the analysis to fileName (full path), replacing the file atomically: a failed write
// leaves any previous file as it was. The identification boxes and the PhysLimitRequired and
// chk_Symmetric check boxes are read from the main window through the UI service, everything
// else from the state. On failure shows "Error Writing Analysis Data", CR LF and the reason
// (exclamation, the path as title) and sets OperationFailed. Changes neither DataChanged nor
// AnalysisFileName; a whole write counts one more in AnalysisFileWrites.
void SaveAnalysisFile(AnalysisState& s, const std::string& fileName);

// What the main window shows of an analysis file beyond the analysis state: the identification
// boxes it holds, the tolerance options and check boxes, and the steps that put them on the
// window.
struct AnalysisFileScreen {
    std::vector<std::pair<std::string, std::string>> boxes; // identification boxes
    bool twoSided = true;
    bool singleUpper = false;
    bool singleLower = false;
    bool physLimitRequired = false;
    std::optional<bool> symmetric;         // chk_Symmetric, with the "Limits" display
    std::optional<bool> lowerLimitEnabled; // LowerLimitBox
    std::string mtePctOfReading;           // MTEPctOfReadingBox
    bool unloadPrintOpt = false;
    bool repaint = false;
};

// An analysis file read whole: the analysis it holds and what the main window shows of it.
struct ReadAnalysis {
    AnalysisState analysis;
    AnalysisFileScreen screen;
};

// What opening says, once, when it set aside the record of the texts shown that follows the
// report heading, or a line of it (files/core/ShownTexts.h): the analysis is then what the
// lines before it hold, its texts and masks made from its figures.
inline constexpr const char* kShownTextsSetAsideMessage =
    "Some of the texts this analysis was shown with could not be read back from the file. The "
    "analysis has been opened from its stored figures; some values may show other decimals than "
    "when it was saved.";

// A number text of the uncertainty table's lines that opening set aside (FileNumberText,
// RecordText.h): one no figure can be read from as its writer meant it on every desktop
// ("1,276", a decimal comma or a thousands one; "12.0.", no number). Its cell is left empty.
struct SetAsideTableText {
    int row = 0;    // 1 to 8
    int column = 0; // 1 limits, 2 % confidence, 3 uncertainty, 4 include flag, 6 degrees of freedom
    std::string text; // as the file holds it
};

// What opening says, once, when it set aside such texts: each cell (the row's name, the
// column's name written out: "Degrees of Freedom" for the heading "Deg Fdm") and the text the
// file holds.
std::string TableTextsSetAsideMessage(const AnalysisState& s,
                                      const std::vector<SetAsideTableText>& texts);

// Reads the analysis file fileName over start (the analysis the caller has reset): every line
// the file lacks keeps start's value. Refuses a file that is not an analysis file ("Not a
// valid Analysis file.") or of an unknown version ("Invalid file structure."), asks before
// converting a version 1.0 file, and reports a file it cannot read whole ("Error Reading
// Analysis Data"); each of these gives nothing. A record of the texts shown that is damaged or
// contradicts its figures, and a number text of the table that reads as no one figure, are set
// aside with one message (kShownTextsSetAsideMessage, TableTextsSetAsideMessage; exclamation, the
// path as title) and the analysis read. Shows only those messages and the busy pointer: neither
// the analysis nor the window is touched. After a version 1.0 or 1.1 file the analysis read has
// DataChanged True, so that saving converts it.
std::optional<ReadAnalysis> ReadAnalysisFile(const AnalysisState& start,
                                             const std::string& fileName);

// Puts an analysis read whole in place: the window's tolerance options, physical limit check
// box and identification boxes (their handlers act on the analysis being replaced), then the
// analysis itself, then the symmetry check box, the "Limits" display and the boxes that
// follow from it.
void ShowReadAnalysis(AnalysisState& s, ReadAnalysis read);

// ReadAnalysisFile over the state, which the caller has reset, then ShowReadAnalysis. A failed,
// refused or cancelled read sets OperationFailed and changes nothing else: the state,
// AnalysisFileVersion and the window stay as the caller left them.
void OpenAnalysisFile(AnalysisState& s, const std::string& fileName);

// A report heading text as the file keeps it: exactly 60 characters, cut or padded with
// blanks.
std::string ReportHeadingText(const std::string& text);

// Splits the identification text of a version 1.0 file at its first two commas: part1 before
// the first, part2 up to the second, part3 the rest (further commas included). Nothing is
// trimmed. text is left holding what followed the first comma.
void SplitIdentification(std::string& text, std::string& part1, std::string& part2,
                         std::string& part3);

} // namespace vx
