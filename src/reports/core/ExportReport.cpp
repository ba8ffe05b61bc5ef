// The report export: the preview window's Export command and the export run. The run lays the
// report of the window that made the preview out once more on the preview's document, with the
// document's export switched on, so that ending the document writes the ".doc" rich-text file;
// each section starts with its page header and footer groups. The preview is rebuilt
// afterwards, in the open window, by the driver that made it.
#include "engine/UiService.h"
#include "files/plain/FileNames.h"
#include "frame/plain/NumberText.h"
#include "reports/core/PrintSubs.h"
#include "reports/core/RisksOnShow.h"

#include <algorithm>
#include <filesystem>
#include <optional>

namespace vx {

namespace {

constexpr const char* kHeaderStart = "Measurement Decision Risk Analysis||";

void SectionFurniture(ReportDocument& doc, const std::string& header) {
    doc.SetHdrFontSize(9);
    doc.SetHdrFontBold(true);
    doc.SetFooter("|- %d -|");
    doc.SetHeader(header);
    SetExportHeaderFooter(doc);
}

void RunSection(ReportSectionKind kind, ReportDocument& doc, AnalysisState& s) {
    switch (kind) {
    case ReportSectionKind::Summary:
        ExportSummarySection(doc, s);
        return;
    case ReportSectionKind::ParameterPlots:
        ExportParameterSection(doc, s);
        return;
    case ReportSectionKind::Uncertainty:
        ExportUncertaintySection(doc, s);
        return;
    case ReportSectionKind::ErrorPlot:
        ExportErrorSection(doc, s);
        return;
    }
}

// Lays the preview out again, in the open window, with the driver that made it.
void RebuildPreview(AnalysisState& s) {
    if (s.PrintCaller == "Veltrax") {
        PrintMainReport(s);
    } else if (s.PrintCaller == "MTEError") {
        PrintUncertaintyFromWorksheet(s);
    } else {
        PrintReport(s);
    }
}

bool FileExists(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(std::filesystem::u8path(path), error);
}

} // namespace

std::vector<ReportSectionKind> ExportSectionsFor(const AnalysisState& s) {
    std::vector<ReportSectionKind> sections;
    const std::string& caller = s.PrintCaller;
    if (caller == "MTEError") {
        sections.push_back(ReportSectionKind::Uncertainty);
        return sections;
    }
    const bool dialog = caller == "PrintDialog";
    if (!dialog && caller != "Veltrax") {
        return sections;
    }
    if (!dialog || s.IncludeRiskReport) {
        sections.push_back(ReportSectionKind::Summary);
    }
    if (s.IncludeParameterPlots) {
        sections.push_back(ReportSectionKind::ParameterPlots);
    }
    if (dialog && s.IncludeUncertaintyReport) {
        sections.push_back(ReportSectionKind::Uncertainty);
    }
    if (s.IncludeErrorPlot) {
        sections.push_back(ReportSectionKind::ErrorPlot);
    }
    return sections;
}

std::string ExportSectionHeader(ReportSectionKind section, const std::string& previousHeader) {
    const std::string start = kHeaderStart;
    const std::string before = TrimBlanks(previousHeader);
    const bool first = before.empty();
    const bool afterParameterPage = before == start + "Parameter Bias Distributions";
    const char* title = "Summary Report";
    if (section == ReportSectionKind::ParameterPlots) {
        title = first ? "Parameter Bias Distributions" : "Analysis Results";
    } else if (section == ReportSectionKind::Uncertainty) {
        title = first                ? "Uncertainty Analysis Results"
                : afterParameterPage ? "Parameter Distributions and Uncertainty Analysis Results"
                                     : "Risk and Uncertainty Analysis Results";
    } else if (section == ReportSectionKind::ErrorPlot) {
        if (first) {
            title = "Measurement Process Error Distribution";
        } else if (before == start + "Uncertainty Analysis Results") {
            title = "Uncertainty Analysis Results";
        } else {
            title = afterParameterPage ? "Error Distributions" : "Risk Analysis Results";
        }
    }
    return start + title;
}

void ExportSummarySection(ReportDocument& doc, AnalysisState& s) {
    SectionFurniture(doc, ExportSectionHeader(ReportSectionKind::Summary, doc.Header()));
    ExportSummaryReport(doc, s);
}

void ExportUncertaintySection(ReportDocument& doc, AnalysisState& s) {
    SectionFurniture(doc, ExportSectionHeader(ReportSectionKind::Uncertainty, doc.Header()));
    ExportUncertaintyReport(doc, s);
}

namespace {

// The sections to export without the plot pages that have nothing to show; a page or a plot
// left out is said once.
std::vector<ReportSectionKind> ExportedSections(const AnalysisState& s) {
    std::vector<ReportSectionKind> kept;
    bool leftOut = false;
    for (ReportSectionKind kind : ExportSectionsFor(s)) {
        const ReportSectionContent content = ReportSectionContentOf(kind, s);
        leftOut = leftOut || !content.all;
        if (content.any) {
            kept.push_back(kind);
        }
    }
    if (leftOut) {
        MsgBox("No Data to Plot.", msg::Information, "No Data");
    }
    return kept;
}

} // namespace

void ExportReport(ReportDocument& doc, AnalysisState& s) {
    s.OperationFailed = false;
    const std::vector<ReportSectionKind> sections = ExportedSections(s);
    RunExportStep(InitReportFont);
    RunExportStep([&] {
        TakePrinterPaper(doc);
        TakeReportMargins(doc, s);
    });
    // The pages of the report on show: a block the preview began on a new page begins one in
    // the export too.
    doc.SetBlocksOnNewPage(doc.MovedBlocks());
    doc.StartDoc();
    int count = 0;
    for (ReportSectionKind kind : sections) {
        if (count > 0) {
            doc.NewPage();
        }
        RunExportStep([&] { RunSection(kind, doc, s); });
        ++count;
    }
    doc.EndDoc();
}

void ExportFromPreview(AnalysisState& s, const std::function<void(bool)>& showExportStatus) {
    const std::vector<ReportSectionKind> sections = ExportSectionsFor(s);
    const bool summary =
        std::find(sections.begin(), sections.end(), ReportSectionKind::Summary) != sections.end();
    if (summary && RefuseStaleReportRisks(s)) {
        return;
    }
    ui().setBusy(true);
    std::string path;
    if (!ui().saveFileDialog("Save File", "Rich Text Files (*.doc)|*.doc", "", path)) {
        ui().setBusy(false);
        return;
    }
    std::string title;
    std::string folder;
    std::string extension = "doc";
    path = TrimBlanks(path);
    AddDefaultExtension(path, title, folder, extension);

    ReportDocument& doc = reportPorts().document();
    doc.ExportFile = path;
    doc.ExportFormat = 4;
    doc.SetPreview(true);
    showExportStatus(true);
    doc.SetHeader("");
    RunExportStep([&] { ExportReport(doc, s); });
    const std::optional<std::string> writeError = doc.ExportError();
    // Cleared, failed or not, so that the rebuilt preview is never written into the file.
    doc.ExportFile.clear();
    if (s.OperationFailed) {
        s.OperationFailed = false;
        MsgBox("The Report Type is not registered.", msg::Information, "No Report Available");
    }
    if (writeError) {
        MsgBox("Error Writing Report File" + std::string(kCrLf) + *writeError, msg::OkOnly,
               GetFileTitle(path));
    }

    s.PrintPreviewMode = true;
    s.ExportInProgress = true;
    RunReportStep([&] { RebuildPreview(s); });
    reportPorts().yieldWithoutInput();
    showExportStatus(false);
    s.ExportInProgress = false;

    if (!writeError && FileExists(path)) {
        ui().openDocument(path, GetFileDirectory(path));
    }
    ui().setBusy(false);
}

} // namespace vx
