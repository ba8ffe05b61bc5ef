/*
 * Copies the worksheet's cells into the analysis state row by row, then sets the name lists, the
 * correlation variable names and a usable offset scale. ErrorSourceTable receives the texts, and
 * ErrorSourceValues the unrounded numbers that belong to those same texts.
 */
#include "uncertainty/core/SaveErrorTable.h"

#include "engine/ErrorSourceRows.h"
#include "files/core/ErrorSourceNames.h"
#include "frame/plain/NumberText.h"

namespace vx::uncertainty {

void SaveErrorTable(const WorksheetCells& cells, AnalysisState& s) {
    s.IncludeMTEBias = cells.IncludeBox[0];
    for (int row = 0; row < kErrorSourceRows; ++row) {
        auto& line = s.ErrorSourceTable[row];
        line[1] = cells.LimitsBox[row];
        line[2] = cells.ConfidenceBox[row];
        line[3] = cells.UncertaintyBox[row];
        line[4] = IncludeFlagText(cells.IncludeBox[row]);
        if (row >= 2 && row <= 6) {
            line[5] = cells.txt_Description[row];
        }
        line[6] = cells.txt_DegreesFreedom[row];
        // The values behind the texts the worksheet computed stay beside them; a text without
        // one keeps what its cell knew of whose it is (the user's typing).
        for (const Column column : kNumberColumns) {
            // A number is kept only while it still belongs to the text now in the cell. A record
            // with the same text but no number passes on just its users mark, and a record of
            // another text is dropped, so an old number cannot stand behind a new text.
            const std::string& text = cells.text(column, row);
            const KeptFigure& record = cells.figure(column, row);
            const double* value = record.valueFor(text);
            s.ErrorSourceValues[row][TableColumn(column)] =
                value                 ? KeptFigure{text, *value, true}
                : record.text == text ? KeptFigure{text, 0, false, record.users}
                                      : KeptFigure{};
        }
    }
    FillErrorSourceNameLists(s);
    for (const int row : {8, 2, 3, 4, 5, 6}) {
        s.CorrelationVariableNames[kCorrelationIndex[row]] = TrimBlanks(cells.txt_Description[row]);
    }
    // The bias analysis divides standard deviations by this scale, so it must not stay 0.
    if (s.MTEOffsetScale == 0) {
        s.MTEOffsetScale = 1.0;
    }
    s.IncludeProcessUncertainty = cells.OptUncertainty;
}

} // namespace vx::uncertainty
