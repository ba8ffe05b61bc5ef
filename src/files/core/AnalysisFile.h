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
// error-source text are kept as the single byte 165.
#pragma once

#include "engine/AnalysisState.h"

#include <string>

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

// Reads the analysis file fileName into the state, which the caller has reset, and into the
// main window's identification boxes, tolerance options and check boxes. Refuses a file that
// is not an analysis file ("Not a valid Analysis file.") or of an unknown version ("Invalid
// file structure."), asks before converting a version 1.0 file, and reports a file it cannot
// read whole ("Error Reading Analysis Data"); each of these sets OperationFailed. A failed or
// refused read changes nothing else: the state, AnalysisFileVersion and the window stay as
// the caller left them. After a version 1.0 or 1.1 file DataChanged is True, so that saving
// converts it.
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
