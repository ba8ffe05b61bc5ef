// The report module: the printing drivers that turn a request from a window into one report
// job on the preview window's document, and the section builders that write into it.
//
// A job: the drivers unload the preview window (so the job starts on a fresh one), ask for the
// number of copies when printing (the printer chooser), then, per copy, start the document,
// call the section builders of their section table in order with a new page between sections,
// end the document and print its pages; a preview shows the preview window modally ("Print_SS")
// at the end. Printing runs with no user input: the yields between steps repaint the windows
// and hold back key presses and clicks until the job is over, and a driver called while a job
// runs does nothing.
//
// What the drivers need of the windows goes through ReportPorts, which the report windows
// connect (ConnectReportPorts in reports/ui) and tests replace.
#pragma once

#include "engine/AnalysisState.h"
#include "frame/plain/NumberFormat.h"
#include "reports/core/ReportDocument.h"

#include <functional>
#include <string>
#include <vector>

namespace vx {

// The size of a sheet of paper in twips.
struct ReportPaper {
    double width = kLetterWidth;
    double height = kLetterHeight;
};

struct ReportPorts {
    // The preview window's document, the window loaded (hidden) when it is not.
    std::function<ReportDocument&()> document;
    // The print dialog: false when the user cancels it or it fails; copies is the number
    // chosen.
    std::function<bool(int& copies)> choosePrinter;
    // The paper of the program's printer, as chosen last (in the print dialog or the printer
    // set-up): every job, previewed, printed or exported, lays its document out on it.
    std::function<ReportPaper()> paper;
    // Opens the chosen printer for the job's pages; false, with the reason, when it cannot.
    std::function<bool(std::string& reason)> beginPrinting;
    // Prints the pages of a finished document after the pages printed so far in this job.
    std::function<void(const ReportDocument&)> printPages;
    // Ends the printing of the job.
    std::function<void()> endPrinting;
    // The print set-up window's font sample's font name.
    std::function<std::string()> sampleFontName;
    // Lets pending window events run without user input.
    std::function<void()> yieldWithoutInput;
    // Today's date and time.
    std::function<DateTimeFields()> now;
    // The system language's month and weekday names.
    std::function<DateNames()> dateNames;
};

// The ports in use (defaults: a document of the module's own, no printer, Letter paper, the
// state's ReportFontName as sample font, no yields, the system clock and English names).
ReportPorts& reportPorts();
// Puts back the defaults.
void ResetReportPorts();

// A section builder: writes into the open document from the current position on.
using ReportSection = std::function<void(ReportDocument&, AnalysisState&)>;

// The drivers' section table, in the order every driver calls them.
enum class ReportSectionKind { Summary, ParameterPlots, Uncertainty, ErrorPlot };

// What a section would show: a plot page whether any and whether all of its plots have a curve
// to draw (each derived as the page derives it, on a copy of the analysis); every other section
// shows.
struct ReportSectionContent {
    bool any = true;
    bool all = true;
};
ReportSectionContent ReportSectionContentOf(ReportSectionKind kind, const AnalysisState& s);

struct ReportSections {
    ReportSection summary;        // PrintSummaryReport
    ReportSection parameterPlots; // PrintParameterPlotPage
    ReportSection uncertainty;    // PrintUncertaintyReport
    ReportSection errorPlot;      // PrintErrorPlotPage
    // What a section would show (ReportSectionContentOf); unset, every section shows.
    std::function<ReportSectionContent(ReportSectionKind, const AnalysisState&)> content;
};
// The builders in use (sections not built yet are empty and print nothing).
ReportSections& reportSections();

// Drivers. PrintReport serves the print set-up window (its sections chosen by the four include
// flags), PrintMainReport the main window (the summary, then the plot pages asked for),
// PrintUncertaintyFromWorksheet the uncertainty worksheet (its report, then the error plot page
// if asked for). A cancelled printer chooser sets OperationFailed and prints nothing. A plot
// page none of whose plots has a curve is left out (no page, no heading), and a job that leaves
// out a page or a plot says "No Data to Plot." once, before its first copy (not in the preview
// rebuilt after an export, whose run has said so).
void PrintReport(AnalysisState& s);
void PrintMainReport(AnalysisState& s);
void PrintUncertaintyFromWorksheet(AnalysisState& s);
// Loads the preview window when it is not loaded.
void InitReportFont();
// Gives the document the page size of the printer's paper (reportPorts().paper).
void TakePrinterPaper(ReportDocument& doc);
// Gives the document the report margins: the print set-up window's left and top margins
// (LeftMargin, TopMargin, inches from the paper's edges), the right and bottom ones of the
// design (kReportMarginRight, kReportMarginBottom). A margin that would leave less than two
// inches of body on the document's paper (the paper changed since it was typed) is cut to leave
// them. Every job, previewed, printed or exported, takes them after the paper.
void TakeReportMargins(ReportDocument& doc, const AnalysisState& s);
// The report's body font: the one chosen in the print set-up window (ReportFontName, which its
// font choice sets), else the default report font (DefaultReportFont), else none (the builders'
// own: "Arial"). Every job prints in it, whichever window asked for it.
std::string ReportBodyFont(const AnalysisState& s);
// True while a job runs.
bool ReportJobRunning();

// The validation before a report: OperationFailed cleared, scope "Both", InputsChanged set,
// ValidateAndPrepare; true when it did not fail.
bool ValidateForReport(AnalysisState& s);

// The main window's Print (preview false) and Print Preview (true) commands: validation of
// both parameters, the refusal of risks not computed from the entries (RefuseStaleReportRisks,
// RisksOnShow.h), then PrintMainReport; a run-time error shows "Illegal Input Combination".
void PrintFromMainWindow(AnalysisState& s, bool preview);

// Builders.
// The risk analysis summary ("Risk Analysis Report").
void PrintSummaryReport(ReportDocument& doc, AnalysisState& s);

// The plot pages: the parameter page ("Parameter Bias Distributions": the SU plot, then the MTE
// plot from 8280 twips down) and the error page ("Measurement Process Error Distribution"),
// drawn on the report plot surface (ReportPlotSurface.h), and their three plot sections. Each
// section derives its plot on a copy of the analysis (ReportAnalysis.h): the analysis, its
// flags, the plot windows' navigation flags and the error plot's reference stay as they were. A
// plot without a curve is left out, caption and all; the drivers have said so.
void PrintParameterPlotPage(ReportDocument& doc, AnalysisState& s);
void PrintErrorPlotPage(ReportDocument& doc, AnalysisState& s);
void PrintSubjectPlot(ReportDocument& doc, AnalysisState& s);
void PrintMeasuringPlot(ReportDocument& doc, AnalysisState& s);
void PrintErrorPlot(ReportDocument& doc, AnalysisState& s);

// The uncertainty analysis report ("Measurement Uncertainty Analysis").
void PrintUncertaintyReport(ReportDocument& doc, AnalysisState& s);

// The uncertainty report's masks: the estimated true value's, with the larger of 4 and the
// decimals of MTETotalFormat, and every other value's in MTE units, with the larger of 4 and
// those decimals less MTEUnitsExponent.
struct UncertaintyMasks {
    std::string trueValue;
    std::string value;
};
UncertaintyMasks UncertaintyReportMasks(const AnalysisState& s);

// Today's date as the reports print it ("mmmm dd, yyyy" in the system's month names).
std::string ReportDateText();

// The same summary for the rich-text export: the differences of the export (line feeds for the
// space at the top, identification texts in 10 points, headings without their line feeds, no
// rules, sign-off blocks as tables, "Accuracy Ratio:" in the Z540 baseline) on one layout.
void ExportSummaryReport(ReportDocument& doc, AnalysisState& s);
// The same uncertainty report for the rich-text export: one value mask (the larger of 4 and the
// decimals of MTETotalFormat less MTEUnitsExponent), no page furniture, two line feeds above the
// title, no gaps after the bias and process headings, the bias rows in one table, the totals as
// a bold table, the post-test table without the estimated true value; on one layout.
void ExportUncertaintyReport(ReportDocument& doc, AnalysisState& s);

// Rich-text export. SetExportHeaderFooter writes the document's Header and Footer, in its header
// font, as the export's page header and footer groups (nothing unless an export file is set and
// the export format is 4; an empty text writes no group). ExportPicture writes the picture of
// the report plot surface (ReportPlotSurface.h), as last drawn, raw into the export as its own
// paragraph indented by indent twips (nothing without an export file or a surface).
// PngPixelSize reads a PNG's size in pixels; false when the bytes are no PNG.
void SetExportHeaderFooter(ReportDocument& doc);
void ExportPicture(ReportDocument& doc, double indent);
bool PngPixelSize(const std::string& png, int& width, int& height);

// The summary's computed risk cell: "Not Computed" when neither risk was computed, "< 1 ppm"
// for a ppm risk below 1 but not 0, else the risk in its mask and units.
std::string SummaryRiskCell(const AnalysisState& s, double risk, const std::string& units,
                            const std::string& mask);

// Runs one step of a builder: a run-time error shows its text once (OK, default title) and the
// builder goes on with its next step.
void RunReportStep(const std::function<void()>& step);
// Runs one step of the export: a run-time error skips it without a message.
void RunExportStep(const std::function<void()>& step);

// The report export from the preview window ("&Export in MS &Word Format"): when the sections
// hold the summary, the refusal of risks not computed from the entries (before anything else),
// the save dialog,
// the export run into the chosen ".doc" file, its messages, the preview rebuilt in the open
// window by the driver that made it (PrintCaller), and the file opened in its program.
// showExportStatus(true) hides the document and shows the status panel; false puts the
// rebuilt document back.
void ExportFromPreview(AnalysisState& s, const std::function<void(bool)>& showExportStatus);
// The export run: the sections PrintCaller asks for (ExportSectionsFor), in the drivers' order
// with a new page between them, each starting with its page header and footer groups, on the
// printer's paper; a block kept together that the document's last layout (the preview's) began
// on a new page begins one in the export too. A plot page with nothing to show is left out and
// said once ("No Data to Plot."). A failing step is skipped without a message. OperationFailed is
// cleared first: set afterwards, a section failed.
void ExportReport(ReportDocument& doc, AnalysisState& s);
// "MTEError": the uncertainty report; "Veltrax": the summary and the plot pages flagged;
// "PrintDialog": the four include flags; anything else: nothing.
std::vector<ReportSectionKind> ExportSectionsFor(const AnalysisState& s);
// A section's page header from the header the section before it left (trimmed; empty for the
// first section).
std::string ExportSectionHeader(ReportSectionKind section, const std::string& previousHeader);
// The exported sections: the summary and uncertainty reports, the parameter plot page (the SU
// plot, then the MTE plot from 8280 twips down) and the error plot page, the plots centred in a
// 10080-twip width under bold captions.
void ExportSummarySection(ReportDocument& doc, AnalysisState& s);
void ExportUncertaintySection(ReportDocument& doc, AnalysisState& s);
void ExportParameterSection(ReportDocument& doc, AnalysisState& s);
void ExportErrorSection(ReportDocument& doc, AnalysisState& s);
void ExportSubjectPlot(ReportDocument& doc, AnalysisState& s);
void ExportMeasuringPlot(ReportDocument& doc, AnalysisState& s);

} // namespace vx
