/*
 * Fills a worksheet table from a stored analysis and, from that, the state of the bias panel after
 * a load. BiasPanelAfterLoad gives the order: stored rows, names, the MTE's row 0 over the stored
 * one, include flags after an import, totals, then the sample analysis. Its table is local, so
 * what outlasts the call is the returned panel and what was written to the analysis state.
 */
#include "uncertainty/plain/WorksheetLoad.h"

#include "engine/ErrorSourceRows.h"
#include "frame/plain/FigureDecimals.h"
#include "frame/plain/NumberFormat.h"
#include "frame/plain/NumberText.h"
#include "uncertainty/plain/WorksheetSnapshot.h"

#include <algorithm>

namespace vx::uncertainty {

namespace {

constexpr const char* kMTEBiasMask = "#,##0.0000";
constexpr const char* kDfMask = "#,##0.00";

NumberSeparators Separators(const AnalysisState& s) {
    return {s.DecimalSeparator, s.ThousandSeparator};
}

// The include flag of a stored table text: "True" and "False" as written, else its leading
// number is not 0.
bool IncludeFlagFromText(const std::string& text) {
    if (text == "True") {
        return true;
    }
    if (text == "False") {
        return false;
    }
    return ReadLeadingNumber(text) != 0;
}

} // namespace

// Each text travels with its kept figure, so later totals use the value as computed instead of the
// rounded text. TotalDecimals only grows here, so the caller sets the starting value: from 3, an
// uncertainty typed as 0.01234 raises it to 5.
void LoadTableRows(ProcessUncertaintyTable& table) {
    const AnalysisState& s = table.state();
    WorksheetCells& c = table.cells;
    const NumberSeparators seps = Separators(s);
    for (int r = 0; r < kErrorSourceRows; ++r) {
        const auto& line = s.ErrorSourceTable[r];
        c.LimitsBox[r] = line[1];
        c.ConfidenceBox[r] = line[2];
        c.UncertaintyBox[r] = line[3];
        c.txt_DegreesFreedom[r] = line[6];
        for (const Column column : kNumberColumns) {
            c.figure(column, r) = s.ErrorSourceValues[r][TableColumn(column)];
        }
        table.ShowRowDf(r);
        table.TotalDecimals =
            std::max(table.TotalDecimals, CountTypedDecimals(c.UncertaintyBox[r], seps));
        c.IncludeBox[r] = IncludeFlagFromText(line[4]) ? 1 : 0;
    }
    // Row 0 takes its flag from IncludeMTEBias, which replaces whatever the loop read from the
    // table's text.
    c.IncludeBox[0] = s.IncludeMTEBias != 0 ? 1 : 0;
}

void LoadNameBoxes(ProcessUncertaintyTable& table) {
    AnalysisState& s = table.state();
    // These are the rows with a name box. A stored name also becomes the correlation variable's
    // name; an empty one leaves both as they were.
    for (const int r : {8, 2, 3, 4, 5, 6}) {
        const std::string& name = s.ErrorSourceNames[r];
        if (!name.empty()) {
            table.cells.txt_Description[r] = name;
            s.CorrelationVariableNames[kCorrelationIndex[r]] = name;
        }
    }
}

// For example, 0.00012346 needs seven decimals to keep four significant digits and shows as
// 0.0001235, where four decimals would leave 0.0001.
std::string MTEBiasRowText(double value, NumberSeparators seps) {
    return FormatNumber(value, DecimalFormatMask(decimals::Derived(value, 4)), seps);
}

// The limit is scaled by the same factor as the uncertainty, so their ratio, the coverage factor,
// is unchanged.
std::string MTEBiasRowLimitText(const AnalysisState& s, NumberSeparators seps) {
    const double value = s.MTETotalErrorLimit * s.MTEOffsetScale;
    return FormatNumber(value, DecimalFormatMask(decimals::Visible(value, decimals::MTETotal(s))),
                        seps);
}

// Row 0 has three sources in order of preference: the MTE's own figures, the stored row if its
// uncertainty text is above 0, else blanks. With always set, the MTE's figures are written even
// when they are 0.
void LoadMTEBiasRow(ProcessUncertaintyTable& table, bool always) {
    const AnalysisState& s = table.state();
    WorksheetCells& c = table.cells;
    const NumberSeparators seps = Separators(s);
    if (always || s.MTEStandardUncertainty > 0) {
        // The uncertainty derived: four decimals, or as many more as four significant digits of a
        // small value need; the limits as typed. The MTE's own figures stand behind the texts.
        const double u = s.MTEStandardUncertainty * s.MTEOffsetScale;
        c.show(Column::Uncertainty, 0, MTEBiasRowText(u, seps), u);
        c.show(Column::Limits, 0, MTEBiasRowLimitText(s, seps),
               s.MTETotalErrorLimit * s.MTEOffsetScale);
        c.show(Column::Confidence, 0, FormatNumber(s.MTEPctInTol, s.MTEPctInTolFormat, seps),
               s.MTEPctInTol);
        c.show(Column::DegreesFreedom, 0, FormatNumber(s.MTEDegreesOfFreedom, kDfMask, seps),
               s.MTEDegreesOfFreedom);
        // Comes after the cell is written, since it sets how those degrees of freedom are
        // displayed.
        table.ShowRowDf(0);
    } else if (ParseNumber(s.ErrorSourceTable[0][3], seps) > 0) {
        const auto& line = s.ErrorSourceTable[0];
        c.UncertaintyBox[0] = line[3];
        c.LimitsBox[0] = line[1];
        c.ConfidenceBox[0] = line[2];
        c.txt_DegreesFreedom[0] = line[6];
        for (const Column column : kNumberColumns) {
            c.figure(column, 0) = s.ErrorSourceValues[0][TableColumn(column)];
        }
    } else {
        // Only the texts are emptied; a figure left behind no longer counts once its cell stops
        // showing the text it was written with.
        c.UncertaintyBox[0].clear();
        c.LimitsBox[0].clear();
        c.ConfidenceBox[0].clear();
        c.txt_DegreesFreedom[0].clear();
    }
    table.TotalDecimals =
        std::max(table.TotalDecimals, CountTypedDecimals(c.UncertaintyBox[0], seps));
}

BiasPanelAtLoad BiasPanelAfterLoad(AnalysisState& s) {
    // Typed flags 1 and 2 belong to the samples of rows 1 and 7. They only ever set the row's flag
    // here, never clear it.
    if (s.SampleUncertaintyTyped[1]) {
        s.RowUncertaintyEntered[1] = true;
    }
    if (s.SampleUncertaintyTyped[2]) {
        s.RowUncertaintyEntered[7] = true;
    }
    ProcessUncertaintyTable table(s);
    table.Loading = true;
    table.TotalDecimals = 3;
    LoadTableRows(table);
    LoadNameBoxes(table);
    LoadMTEBiasRow(table, false);
    BiasPanelAtLoad panel = LoadBiasPanel(s);
    // The import flag is used up here, so the include boxes are rederived once, and before the
    // totals that depend on them.
    if (s.SiblingDataImported) {
        s.SiblingDataImported = false;
        table.SyncIncludeFlags();
    }
    // A refusal does not stop the load: the earlier ProcessUncertainty stays and the panel is
    // still filled.
    table.ComputeProcessUncertainty();
    // Without a sample, or when the run does not answer Show, the panel keeps the results
    // LoadBiasPanel gave it.
    if (s.SampleSize[1] > 0 || s.SampleSize[2] > 0) {
        SavedSampleStatistics saved;
        const BiasRun run = RunBiasAnalysis(s, table, panel.entries.CoverageFactorBox, saved);
        if (run.update == BiasPanelUpdate::Show) {
            panel.results = run.texts;
        }
    }
    return panel;
}

} // namespace vx::uncertainty
