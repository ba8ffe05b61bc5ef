/*
 * Collects the sections a command asks for into a job description, drops the plot pages with
 * nothing to draw, and builds the rest into a document that is then printed copy by copy or shown
 * as a preview. The public drivers differ in the section list they pass and in one flag; RunJob
 * does the shared work and reaches windows and printer through the replaceable ports. A
 * process-wide flag turns a nested call into a no-op. Paper must be set before margins, because
 * the margin limits are computed from the page size.
 */
#include "reports/core/PrintSubs.h"

#include "engine/UiService.h"
#include "engine/ValidateAndPrepare.h"
#include "frame/core/LocaleInfo.h"
#include "frame/plain/NumberText.h"
#include "reports/core/RisksOnShow.h"

#include <QDateTime>

#include <algorithm>
#include <exception>
#include <vector>

namespace vx {

namespace {

// The document used while no preview window is connected.
ReportDocument& OwnDocument() {
    static ReportDocument document = [] {
        ReportDocument d;
        d.SetMargins(kReportMarginLeft, kReportMarginRight, kReportMarginTop, kReportMarginBottom);
        return d;
    }();
    return document;
}

ReportPorts DefaultPorts() {
    ReportPorts ports;
    ports.document = []() -> ReportDocument& { return OwnDocument(); };
    // Refusing here means a printing job on the default ports ends as if the user had cancelled;
    // the beginPrinting default below is reached only once this port has been replaced.
    ports.choosePrinter = [](int&) { return false; };
    ports.paper = [] { return ReportPaper{}; };
    ports.beginPrinting = [](std::string& reason) {
        reason = "No printer is available.";
        return false;
    };
    ports.printPages = [](const ReportDocument&) {};
    ports.endPrinting = [] {};
    ports.sampleFontName = [] { return state().ReportFontName; };
    ports.yieldWithoutInput = [] {};
    ports.now = [] { return ToDateTimeFields(QDateTime::currentDateTime()); };
    ports.dateNames = [] { return LocaleDateNames(); };
    return ports;
}

bool& JobRunning() {
    static bool running = false;
    return running;
}

// Clears the running flag however the job ends.
struct JobGuard {
    // The flag is a plain bool, not a counter, so a guard may be created only after JobRunning()
    // was found false; an inner guard would clear the flag while the outer job still ran.
    JobGuard() { JobRunning() = true; }
    ~JobGuard() { JobRunning() = false; }
    JobGuard(const JobGuard&) = delete;
    JobGuard& operator=(const JobGuard&) = delete;
};

// How the three drivers differ.
struct JobSpec {
    bool fromPrintSetup = false; // PrintReport: sample font, busy pointer, body font
    std::vector<ReportSectionKind> sections;
};

const ReportSection& SectionOf(ReportSectionKind kind) {
    ReportSections& sections = reportSections();
    switch (kind) {
    case ReportSectionKind::Summary:
        return sections.summary;
    case ReportSectionKind::ParameterPlots:
        return sections.parameterPlots;
    case ReportSectionKind::Uncertainty:
        return sections.uncertainty;
    case ReportSectionKind::ErrorPlot:
        // Leaves the switch for the return below it, which also gives the function a result on the
        // path after the switch.
        break;
    }
    return sections.errorPlot;
}

// One copy: a document of its own, its sections with a new page between them.
void BuildCopy(ReportDocument& doc, AnalysisState& s, const JobSpec& spec) {
    ReportPorts& ports = reportPorts();
    doc.SetPreview(s.PrintPreviewMode);
    doc.StartDoc();
    if (spec.fromPrintSetup) {
        doc.SetFontName(s.ReportFontName);
    }
    int count = 0;
    for (ReportSectionKind kind : spec.sections) {
        // Counts sections already handled, so three sections get two page breaks and no blank page
        // leads or trails. A section that failed or has no builder still counts.
        if (count > 0) {
            doc.NewPage();
        }
        const bool plot =
            kind == ReportSectionKind::ParameterPlots || kind == ReportSectionKind::ErrorPlot;
        if (plot) {
            ui().setBusy(true);
        }
        const ReportSection& section = SectionOf(kind);
        // The step catches standard exceptions, so after a failing section the busy pointer is
        // still reset and the next section still runs.
        RunReportStep([&] {
            if (section) {
                section(doc, s);
            }
        });
        if (plot) {
            ui().setBusy(false);
        }
        ++count;
    }
    ports.yieldWithoutInput();
    doc.EndDoc();
    ports.yieldWithoutInput();
}

// The job's sections without the plot pages that have nothing to show; a page or a plot left
// out is said once ("No Data to Plot."), but not by the preview rebuilt after an export.
std::vector<ReportSectionKind> SectionsWithContent(const AnalysisState& s,
                                                   const std::vector<ReportSectionKind>& asked) {
    const auto& content = reportSections().content;
    std::vector<ReportSectionKind> kept;
    bool leftOut = false;
    for (ReportSectionKind kind : asked) {
        const ReportSectionContent c = content ? content(kind, s) : ReportSectionContent{};
        // Dropping a page and reporting a gap are separate decisions. A parameter page with one
        // drawable plot of two has any true and all false: it is kept, and the message still
        // appears.
        leftOut = leftOut || !c.all;
        if (c.any) {
            kept.push_back(kind);
        }
    }
    if (leftOut && !s.ExportInProgress) {
        ui().setBusy(false);
        MsgBox("No Data to Plot.", msg::Information, "No Data");
    }
    return kept;
}

// Takes the job description by value because the section list is replaced by the filtered one. The
// guard lives in the inner block, so the early returns there and exceptions clear the running flag
// too.
void RunJob(AnalysisState& s, JobSpec spec) {
    if (JobRunning()) {
        return;
    }
    bool showPreview = false;
    {
        JobGuard guard;
        ReportPorts& ports = reportPorts();
        if (spec.fromPrintSetup) {
            ui().setBusy(true);
            s.ReportFontName = ports.sampleFontName();
        }
        // Remembers whether sections were requested before filtering. A request emptied by the
        // filter stops below, while one that was empty from the start goes on and builds a
        // document without sections.
        const bool asked = !spec.sections.empty();
        spec.sections = SectionsWithContent(s, spec.sections);
        if (asked && spec.sections.empty() && !s.ExportInProgress) {
            ui().setBusy(false);
            return; // nothing to show or print
        }
        // The rebuild after an export runs in the open preview window.
        if (!s.ExportInProgress) {
            // Must come before InitReportFont, which fetches the document and thereby loads the
            // window again; the other way round, the job would lose the window it had just loaded.
            ui().unloadWindow("Print_SS");
        }
        InitReportFont();
        if (spec.fromPrintSetup) {
            ui().setBusy(true);
        }
        int copies = 1;
        const bool printing = !s.PrintPreviewMode;
        if (printing) {
            ui().setBusy(false);
            if (!ports.choosePrinter(copies)) {
                // Lets the caller tell a cancelled chooser from a finished job, since the drivers
                // return nothing.
                s.OperationFailed = true;
                return;
            }
            std::string reason;
            if (!ports.beginPrinting(reason)) {
                MsgBox(std::string("Error Printing Report") + kCrLf + reason, msg::OkOnly, "");
                return;
            }
        }
        // On the paper of the printer (chosen just now when printing), in the report margins.
        TakePrinterPaper(ports.document());
        TakeReportMargins(ports.document(), s);
        for (int copy = 0; copy < copies; ++copy) {
            ReportDocument& doc = ports.document();
            BuildCopy(doc, s, spec);
            if (printing) {
                ports.printPages(doc);
            }
        }
        if (printing) {
            ports.endPrinting();
            ui().setBusy(false);
            return;
        }
        ui().setBusy(true);
        showPreview = !s.ExportInProgress;
    }
    // The preview is shown once the job is over: the window's own commands may start another.
    if (showPreview) {
        ui().showWindowModal("Print_SS");
    }
}

} // namespace

ReportPorts& reportPorts() {
    static ReportPorts ports = DefaultPorts();
    return ports;
}

void ResetReportPorts() {
    // Assigns into the existing object, so references obtained earlier from reportPorts() stay
    // valid and see the defaults.
    reportPorts() = DefaultPorts();
}

ReportSections& reportSections() {
    static ReportSections sections{PrintSummaryReport, PrintParameterPlotPage,
                                   PrintUncertaintyReport, PrintErrorPlotPage,
                                   ReportSectionContentOf};
    return sections;
}

void RunReportStep(const std::function<void()>& step) {
    try {
        step();
    } catch (const std::exception& e) {
        MsgBox(e.what(), msg::OkOnly, "");
    }
}

void RunExportStep(const std::function<void()>& step) {
    try {
        step();
    } catch (const std::exception&) {
        // skipped: the export goes on with its next step
    }
}

std::string ReportDateText() {
    ReportPorts& ports = reportPorts();
    return FormatDateTime(ports.now(), "mmmm dd, yyyy", ports.dateNames());
}

void InitReportFont() {
    // Called for its side effect; the returned document is not needed here.
    reportPorts().document();
}

void TakePrinterPaper(ReportDocument& doc) {
    const ReportPaper paper = reportPorts().paper();
    doc.SetPageSize(paper.width, paper.height);
}

void TakeReportMargins(ReportDocument& doc, const AnalysisState& s) {
    constexpr double kTwipsPerInch = 1440;
    constexpr double kLeastBody = 2 * kTwipsPerInch;
    const auto margin = [](double inches, double most) {
        // Negative input becomes 0, and 1.5 inches becomes 2160 twips unless the limit is lower:
        // with a limit of 2000 it is cut to 2000. On paper too small for the fixed margin plus the
        // body, the limit itself would be negative; raising it to 0 keeps the bounds in the order
        // std::clamp requires.
        return std::clamp(inches * kTwipsPerInch, 0.0, std::max(0.0, most));
    };
    doc.SetMargins(margin(s.LeftMargin, doc.PageWidth() - kReportMarginRight - kLeastBody),
                   kReportMarginRight,
                   margin(s.TopMargin, doc.PageHeight() - kReportMarginBottom - kLeastBody),
                   kReportMarginBottom);
}

std::string ReportBodyFont(const AnalysisState& s) {
    const std::string chosen = TrimBlanks(s.ReportFontName);
    // A name made up of blanks counts as not chosen. The result is empty when both names are
    // blank, so callers must cope with that.
    return chosen.empty() ? TrimBlanks(s.DefaultReportFont) : chosen;
}

bool ReportJobRunning() {
    return JobRunning();
}

// The order of the pushes is the page order, since neither the filter nor BuildCopy sorts. With
// just the summary and error plot flags set, the job has those two sections in that order.
void PrintReport(AnalysisState& s) {
    JobSpec spec;
    spec.fromPrintSetup = true;
    if (s.IncludeRiskReport) {
        spec.sections.push_back(ReportSectionKind::Summary);
    }
    if (s.IncludeParameterPlots) {
        spec.sections.push_back(ReportSectionKind::ParameterPlots);
    }
    if (s.IncludeUncertaintyReport) {
        spec.sections.push_back(ReportSectionKind::Uncertainty);
    }
    if (s.IncludeErrorPlot) {
        spec.sections.push_back(ReportSectionKind::ErrorPlot);
    }
    RunJob(s, spec);
}

// The summary goes in without consulting its include flag. Because fromPrintSetup stays false, the
// sample font is not read and ReportFontName keeps its value.
void PrintMainReport(AnalysisState& s) {
    JobSpec spec;
    spec.sections.push_back(ReportSectionKind::Summary);
    if (s.IncludeParameterPlots) {
        spec.sections.push_back(ReportSectionKind::ParameterPlots);
    }
    if (s.IncludeErrorPlot) {
        spec.sections.push_back(ReportSectionKind::ErrorPlot);
    }
    RunJob(s, spec);
}

void PrintUncertaintyFromWorksheet(AnalysisState& s) {
    JobSpec spec;
    spec.sections.push_back(ReportSectionKind::Uncertainty);
    if (s.IncludeErrorPlot) {
        spec.sections.push_back(ReportSectionKind::ErrorPlot);
    }
    RunJob(s, spec);
}

bool ValidateForReport(AnalysisState& s) {
    // The result is read back from this flag, so a failure left by an earlier command must be
    // cleared first or it would block the report.
    s.OperationFailed = false;
    s.AnalysisScope = "Both";
    s.InputsChanged = true;
    ValidateAndPrepare(s);
    return !s.OperationFailed;
}

void PrintFromMainWindow(AnalysisState& s, bool preview) {
    try {
        // Validation runs first, and the check for stale risks is skipped when it fails.
        if (!ValidateForReport(s) || RefuseStaleReportRisks(s)) {
            return;
        }
        s.IncludeRiskReport = true;
        if (preview) {
            s.PrintCaller = "Veltrax";
        }
        // RunJob takes its choice between printer and preview from this field, so it has to be set
        // before the driver is called.
        s.PrintPreviewMode = preview;
        PrintMainReport(s);
    } catch (const std::exception& e) {
        MsgBox(IllegalInputCombinationText(e), msg::OkOnly + msg::Critical,
               kIllegalInputCombinationTitle);
        s.OperationFailed = true;
        // An exception can leave RunJob while the busy pointer is on, as its guard restores just
        // the running flag.
        ui().setBusy(false);
    }
}

} // namespace vx
