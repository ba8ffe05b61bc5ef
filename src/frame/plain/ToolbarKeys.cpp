/*
 * Supplies the fixed data behind the three toolbars: one table of pictures with a tooltip per
 * toolbar, and one left-to-right list of keys per toolbar. The key links the two: a key taken from
 * a list of ToolbarButtonOrder can be passed to ToolbarTooltip, which looks it up in
 * ToolbarImageTable. For each toolbar, the keys in its list are exactly those whose tooltip column
 * for that toolbar is filled, so a button added to a list needs its tooltip in the table as well.
 * The data is constant.
 */
#include "frame/plain/ToolbarKeys.h"

namespace vx {

// The position of an entry is its picture number less one, so a new picture belongs at the end: an
// entry put before "open" would move "open" from picture 3 to picture 4 and shift everything after
// it. The returned reference stays valid until the program ends.
const std::array<ToolbarImageEntry, kToolbarImageCount>& ToolbarImageTable() {
    // The columns are the key, the picture name, then the tips for the main, uncertainty and
    // offset toolbars. kToolbarImageCount must change together with the entries: one entry too
    // many does not compile, while one too few compiles and leaves a last entry of null pointers,
    // which the key comparison in ToolbarTooltip cannot take.
    static const std::array<ToolbarImageEntry, kToolbarImageCount> table{{
        {"exit", "picExit", "Exit Veltrax", "", ""},
        {"new", "picNew", "New Analysis", "", ""},
        {"open", "picOpen", "Open Analysis File", "", ""},
        {"save", "picSave", "Save Analysis", "", ""},
        {"saveAs", "picSaveAs", "Save Analysis As...", "", ""},
        {"print", "picPrint", "Print Report", "Print Report", ""},
        {"printPreview", "picPrintPreview", "Preview Report", "Preview Report", ""},
        {"run", "picRun", "Run External Application", "Run External Application",
         "Run External Application"},
        {"import", "picImport", "Import from Kestrium", "Import from Kestrium", ""},
        {"notes", "picNotes", "View Notes", "View Notes", ""},
        {"reportOpts", "picReportOptions", "Format Report", "", ""},
        {"cut", "picCut", "Cut", "Cut", "Cut"},
        {"copy", "picCopy", "Copy", "Copy", "Copy"},
        {"paste", "picPaste", "Paste", "Paste", "Paste"},
        {"delete", "picDelete", "Delete", "Delete", "Delete"},
        {"units", "picUnits", "Update Units", "", "Update Units"},
        {"plotSU", "picSUPlot", "Plot SU Distribution", "", "Plot SU Distribution"},
        {"plotMTE", "picMTEPlot", "Plot MTE Distribution", "", "Plot MTE Distribution"},
        {"plotError", "picErrorPlot", "Plot Process Error Distribution",
         "Plot Process Error Distribution", ""},
        {"faRisk", "picFAOpts", "Select False Accept Risk Option", "", ""},
        {"eqAccRat", "picEqAccRatKey", "Select Equivalent Accuracy Ratio Key", "", ""},
        {"screen", "picScreenOpts", "", "", ""},
        {"trueVsObs", "picTrueVsObs", "Compute True vs. Observed % In-tol", "", ""},
        {"guardbands", "picGuardbands", "Establish Guardbands", "", ""},
        {"uncertainty", "picUncertainty", "Estimate Process Uncertainty", "", ""},
        {"help", "picHelp", "Help", "Help", "Help"},
        {"reliability", "picReliability", "Define Reliability Model", "",
         "Defing Reliability Model"},
        {"biasRef", "picBiasRef", "Set Bias Reference", "", "Set Bias Reference"},
        {"undo", "picUndo", "Undo", "Undo", "Undo"},
        {"OK", "picOK", "", "Accept Changes", "Accept Changes"},
        {"cancel", "picCancel", "", "Cancel Changes", "Cancel Changes"},
        {"correlations", "picCorrelations", "", "Account for Correlations", ""},
        {"spreadsheet", "picSpreadsheet", "", "Run External Spreadsheet", "Run Spreadsheet"},
        {"calculator", "picCalculator", "", "Run External Calculator", "Run Calculator"},
    }};
    return table;
}

// Scans the table from the top and answers from the first entry with the same key, so keys must be
// unique. For example, "units" gives "Update Units" for Main and Offset, but an empty text for
// Uncertainty, whose list has no such button.
std::string ToolbarTooltip(ToolbarKind kind, std::string_view key) {
    for (const auto& e : ToolbarImageTable()) {
        if (key == e.key) {
            // Each kind reads its own column. The pointer found becomes a std::string, so the
            // caller owns a copy, and a tip that does not exist must be "" in the table, not null.
            switch (kind) {
            case ToolbarKind::Main:
                return e.mainTip;
            case ToolbarKind::Uncertainty:
                return e.uncertaintyTip;
            case ToolbarKind::Offset:
                return e.offsetTip;
            }
        }
    }
    // Reached when no entry has the key, as with the empty text of a separator.
    return {};
}

// Control passes all three lists before it gets to the switch, so the first call builds them all,
// whichever kind it asks for; later calls only pick one. The caller gets a reference to the shared
// list, not a copy.
const std::vector<std::string>& ToolbarButtonOrder(ToolbarKind kind) {
    // Two empty texts in a row, as after "exit", are two separators, and each takes a position of
    // its own: "new" is at index 4, not 3.
    static const std::vector<std::string> mainOrder{"",
                                                    "exit",
                                                    "",
                                                    "",
                                                    "new",
                                                    "open",
                                                    "save",
                                                    "saveAs",
                                                    "",
                                                    "",
                                                    "reportOpts",
                                                    "printPreview",
                                                    "print",
                                                    "",
                                                    "",
                                                    "undo",
                                                    "cut",
                                                    "copy",
                                                    "paste",
                                                    "delete",
                                                    "",
                                                    "",
                                                    "units",
                                                    "",
                                                    "run",
                                                    "import",
                                                    "notes",
                                                    "",
                                                    "plotSU",
                                                    "plotMTE",
                                                    "plotError",
                                                    "",
                                                    "reliability",
                                                    "biasRef",
                                                    "faRisk",
                                                    "eqAccRat",
                                                    "",
                                                    "trueVsObs",
                                                    "guardbands",
                                                    "",
                                                    "uncertainty",
                                                    "",
                                                    "help",
                                                    ""};
    // A key may stand in more than one list and have a different tip in each: "spreadsheet" reads
    // "Run External Spreadsheet" here and "Run Spreadsheet" on the offset toolbar.
    static const std::vector<std::string> uncertaintyOrder{"",
                                                           "OK",
                                                           "cancel",
                                                           "",
                                                           "print",
                                                           "printPreview",
                                                           "",
                                                           "undo",
                                                           "cut",
                                                           "copy",
                                                           "paste",
                                                           "delete",
                                                           "",
                                                           "notes",
                                                           "",
                                                           "correlations",
                                                           "",
                                                           "import",
                                                           "",
                                                           "plotError",
                                                           "",
                                                           "run",
                                                           "spreadsheet",
                                                           "calculator",
                                                           "",
                                                           "help",
                                                           ""};
    // Several keys share a line here: the order runs along each line and then down, so "units"
    // follows "delete" after one separator.
    static const std::vector<std::string> offsetOrder{
        "",      "OK",     "cancel",  "",      "undo", "cut",         "copy",
        "paste", "delete", "",        "units", "",     "reliability", "biasRef",
        "",      "plotSU", "plotMTE", "",      "run",  "spreadsheet", "calculator",
        "",      "help",   ""};
    switch (kind) {
    case ToolbarKind::Uncertainty:
        return uncertaintyOrder;
    case ToolbarKind::Offset:
        return offsetOrder;
    // Main leaves the switch for the final return, which also serves a value outside the
    // enumeration, so a list is returned in every case.
    case ToolbarKind::Main:
        break;
    }
    return mainOrder;
}

} // namespace vx
