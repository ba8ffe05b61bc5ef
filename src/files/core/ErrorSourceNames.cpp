/*
 * Fills the name column of the error source tables and builds the report table from the worksheet
 * table. Defaults are set first; the settings file then supplies names into ErrorSourceNames,
 * which reach the report only when FillErrorSourceNameLists runs. That function reorders the
 * worksheet rows, picks names from the open worksheet's boxes or from the stored names, and blanks
 * the rows without uncertainty. The name box source is shared by the whole program, while
 * everything else lives in the AnalysisState passed in.
 */
#include "files/core/ErrorSourceNames.h"

#include "engine/ErrorSourceRows.h"

#include "files/core/IniFile.h"
#include "frame/plain/NumberText.h"
#include "uncertainty/plain/WorksheetLoad.h"

#include <array>
#include <utility>

namespace vx {

namespace {

constexpr int kNameBuffer = 30;
constexpr int kDescription = 5; // column of the row's name
constexpr int kUncertainty = 3; // column of the standard uncertainty

// The settings keys in the order they are read and written, with the worksheet row each holds.
constexpr std::array<std::pair<const char*, int>, 6> kNameKeys{{
    {"MTE Resolution", 2},
    {"SU Resolution", 8},
    {"Data Acquisition", 3},
    {"Stress Response", 4},
    {"Ancillary", 5},
    {"Miscellaneous", 6},
}};

// Created on first use and empty until a worksheet sets it; an empty std::function tests false,
// which FillErrorSourceNameLists relies on.
NameBoxSource& nameBoxes() {
    static NameBoxSource source;
    return source;
}

} // namespace

void SetDefaultErrorSources(AnalysisState& s) {
    const char* descriptions[] = {"MTE Random",         "MTE resolution", "Data Acquisition",
                                  "Uncertainty Growth", "Ancillary",      "Miscellaneous",
                                  "SU random",          "SU resolution"};
    // Rows count from 1 and the array from 0, so row 7 gets descriptions[6], "SU random". Row 0 is
    // not written.
    for (int row = 1; row <= 8; ++row) {
        s.ErrorSourceTable[row][kDescription] = descriptions[row - 1];
    }
    auto& report = s.ReportErrorSourceTable;
    const auto& table = s.ErrorSourceTable;
    // Report order differs from worksheet order: report row 2 takes worksheet row 7. Rows 0 and 6
    // are literals, since table row 0 has no default here and table row 4 holds "Uncertainty
    // Growth", not the report's "Stress Response". The copies need the loop above to have run.
    report[0][kDescription] = "MTE Bias";
    report[1][kDescription] = table[1][kDescription];
    report[2][kDescription] = table[7][kDescription];
    report[3][kDescription] = table[2][kDescription];
    report[4][kDescription] = table[8][kDescription];
    report[5][kDescription] = table[3][kDescription];
    report[6][kDescription] = "Stress Response";
    report[7][kDescription] = table[5][kDescription];
    report[8][kDescription] = table[6][kDescription];
    const char* variables[] = {
        "SU Bias",        "MTE Bias",         "SU random",       "MTE random", "SU Resolution",
        "MTE Resolution", "Data Acquisition", "Stress Response", "Ancillary",  "Miscellaneous"};
    for (int i = 1; i <= 10; ++i) {
        s.CorrelationVariableNames[i] = variables[i - 1];
    }
}

void ReadErrorSourceNames(AnalysisState& s) {
    const IniFile ini = SettingsFile();
    for (const auto& [key, row] : kNameKeys) {
        // The key doubles as the default, so a missing "Ancillary" entry reads as "Ancillary".
        s.ErrorSourceNames[row] = ini.readString("ErrorSourceNames", key, key, kNameBuffer);
    }
}

bool WriteErrorSourceNames(const AnalysisState& s, std::string* error) {
    IniFile ini = SettingsFile();
    bool ok = true;
    for (const auto& [key, row] : kNameKeys) {
        std::string why;
        if (!ini.writeString("ErrorSourceNames", key, s.ErrorSourceNames[row], &why)) {
            // ok is still true only at the first failure, so later reasons do not overwrite it;
            // the remaining keys are still written.
            if (ok && error) {
                *error = why;
            }
            ok = false;
        }
    }
    return ok;
}

void SetWorksheetNameBoxes(NameBoxSource source) {
    nameBoxes() = std::move(source);
}

void FillErrorSourceNameLists(AnalysisState& s) {
    auto& report = s.ReportErrorSourceTable;
    report[0] = ReportMTEBiasRow(s);
    // Column 5 is copied too, but each of these rows gets its name again below.
    for (int r = 1; r <= 8; ++r) {
        for (int column = 1; column <= 6; ++column) {
            report[r][column] = s.ErrorSourceTable[kErrorSourceDisplayOrder[r]][column];
        }
    }
    report[1][kDescription] = "MTE Random";
    report[2][kDescription] = "SU Random";

    // Both conditions matter: calling an empty std::function would throw. Names taken from the
    // boxes leave CorrelationVariableNames unchanged.
    if (s.UncertaintyWorksheetOpen && nameBoxes()) {
        for (int r = 3; r <= 8; ++r) {
            report[r][kDescription] = nameBoxes()(kErrorSourceDisplayOrder[r]);
        }
    } else {
        // Stored names replace the correlation variable names of their sources; an empty
        // name leaves the variable's name as it was.
        constexpr std::array<std::pair<int, int>, 6> rowToVariable{
            {{8, 5}, {2, 6}, {3, 7}, {4, 8}, {5, 9}, {6, 10}}};
        for (const auto& [row, variable] : rowToVariable) {
            if (!s.ErrorSourceNames[row].empty()) {
                s.CorrelationVariableNames[variable] = s.ErrorSourceNames[row];
            }
        }
        // Report row 3 uses element 0, variable 6 (MTE resolution by default), and row 4 uses
        // variable 5, because the variables list SU resolution first.
        constexpr std::array<int, 6> variableOfReportRow{6, 5, 7, 8, 9, 10};
        for (int r = 3; r <= 8; ++r) {
            report[r][kDescription] = s.CorrelationVariableNames[variableOfReportRow[r - 3]];
        }
    }

    for (int r = 0; r <= 8; ++r) {
        // The test reads the state's figures rather than the report's text, so clearing cells
        // cannot affect it. Confidence (column 2) and name (column 5) stay.
        if (ReportCellValue(s, r, kUncertainty) == 0) {
            for (int column : {1, 3, 4, 6}) {
                report[r][column].clear();
            }
        }
    }
}

std::array<std::string, 7> ReportMTEBiasRow(AnalysisState& s) {
    uncertainty::ProcessUncertaintyTable table(s);
    uncertainty::LoadMTEBiasRow(table, true);
    const uncertainty::WorksheetCells& c = table.cells;
    // The empty element 0 keeps the indexes equal to the column numbers, which count from 1.
    return {"",
            c.LimitsBox[0],
            c.ConfidenceBox[0],
            c.UncertaintyBox[0],
            IncludeFlagText(s.IncludeMTEBias),
            "MTE Bias",
            c.txt_DegreesFreedom[0]};
}

double ReportCellValue(const AnalysisState& s, int reportRow, int column) {
    if (reportRow != 0) {
        return ErrorSourceCell(s, kErrorSourceDisplayOrder[static_cast<std::size_t>(reportRow)],
                               column);
    }
    // The "MTE Bias" row: the MTE's own figures, which the worksheet shows in it.
    switch (column) {
    // Limits and uncertainty are multiplied by the offset scale; the percentage and degrees of
    // freedom are not. Any column other than 1, 2 and 6 yields the uncertainty.
    case 1:
        return s.MTETotalErrorLimit * s.MTEOffsetScale;
    case 2:
        return s.MTEPctInTol;
    case 6:
        return s.MTEDegreesOfFreedom;
    default:
        return s.MTEStandardUncertainty * s.MTEOffsetScale;
    }
}

std::string IncludeFlagText(int value) {
    // std::to_string supplies the minus sign itself, so only non-negative values need the leading
    // blank.
    return (value < 0 ? "" : " ") + std::to_string(value);
}

} // namespace vx
