// The names of the uncertainty table's error sources: the default descriptions and correlation
// variable names, the user's default names of the editable rows in the settings file, and the
// report table (the worksheet table in report order with the current names).
#pragma once

#include "engine/AnalysisState.h"
#include "engine/ErrorSourceRows.h"

#include <array>
#include <functional>
#include <string>

namespace vx {

// Default descriptions of worksheet rows 1..8, of report rows 0..8, and the correlation
// variable names 1..10.
void SetDefaultErrorSources(AnalysisState& s);

// [ErrorSourceNames]: the names of worksheet rows 2, 8, 3, 4, 5 and 6 (at most 29 characters;
// a missing key gives the row's own default name). The write returns false when the settings
// file could not be written, with the first reason in error when given.
void ReadErrorSourceNames(AnalysisState& s);
bool WriteErrorSourceNames(const AnalysisState& s, std::string* error = nullptr);

// While the uncertainty worksheet is open it hands out the texts of its name boxes
// txt_Description(row), so that names typed but not yet confirmed reach the report table.
// The worksheet sets the source when it loads and clears it (an empty function) when it goes.
using NameBoxSource = std::function<std::string(int row)>;
void SetWorksheetNameBoxes(NameBoxSource source);

// Builds ReportErrorSourceTable rows 0..8 in report order, names them, and blanks the values
// of rows whose standard uncertainty reads as 0 (row 9 is left alone). Rows 1..8 come from
// ErrorSourceTable; row 0 is the MTE bias the totals count (ReportMTEBiasRow), whatever the
// worksheet's row 0 held when it was last saved: a read analysis has no stored row 0, and the
// MTE data or the MTE bias check may have changed since.
void FillErrorSourceNameLists(AnalysisState& s);

// Report row 0, "MTE Bias" (columns 1..6): the MTE's own standard uncertainty, limits, %
// in-tolerance and degrees of freedom as the uncertainty worksheet's "MTE Bias" row shows them
// from the MTE data, included (column 4) as IncludeMTEBias says.
std::array<std::string, 7> ReportMTEBiasRow(AnalysisState& s);

// The number of a cell of ReportErrorSourceTable (column 1 limits, 2 % confidence, 3 uncertainty,
// 6 degrees of freedom, infinitely many as 0): row 0 the MTE's own figure, rows 1..8 the cell of
// ErrorSourceTable it copies as every reader of the table reads it (ErrorSourceCell: the value
// kept beside its text, else the text in the analysis's separators).
double ReportCellValue(const AnalysisState& s, int reportRow, int column);

// An include flag as the table keeps it: the number with a blank in place of the sign when it
// is not negative (" 1", " 0", "-1").
std::string IncludeFlagText(int value);

} // namespace vx
