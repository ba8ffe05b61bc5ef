#include "reports/ui/ReportPrinting.h"

#include "frame/ui/PrinterChooser.h"
#include "reports/core/PrintSubs.h"
#include "reports/ui/PrintDialog.h"
#include "reports/ui/Print_SS.h"
#include "reports/ui/ReportPainter.h"
#include "reports/ui/ReportPlotImage.h"
#include "uncertainty/plain/WorksheetCommands.h"

#include <QCoreApplication>
#include <QPageLayout>
#include <QPrinter>

#include <optional>

namespace vx {

namespace {

ReportPrintJob& Job() {
    static ReportPrintJob job;
    return job;
}

// The paper of the program's printer, as it is oriented, in twips (from millimetres: Qt gives
// whole points).
ReportPaper PrinterPaper() {
    constexpr double kTwipsPerMillimetre = 1440 / 25.4;
    const QRectF paper = ProgramPrinter().pageLayout().fullRect(QPageLayout::Millimeter);
    if (paper.width() <= 0 || paper.height() <= 0) {
        return {};
    }
    return {paper.width() * kTwipsPerMillimetre, paper.height() * kTwipsPerMillimetre};
}

// The printer's layout as the job found it, put back when the job ends.
std::optional<PrinterLayoutKeeper>& KeptLayout() {
    static std::optional<PrinterLayoutKeeper> kept;
    return kept;
}

// The job paints each page from the paper's top-left corner (the document has its margins).
bool BeginReportPrinting(std::string& reason) {
    QPrinter& printer = ProgramPrinter();
    KeptLayout().emplace();
    printer.setFullPage(true);
    QString error;
    if (!Job().Begin(printer, &error)) {
        KeptLayout().reset();
        reason = error.toStdString();
        return false;
    }
    return true;
}

void EndReportPrinting() {
    Job().End();
    KeptLayout().reset();
}

} // namespace

void ConnectReportPorts() {
    ReportPorts& ports = reportPorts();
    ports.document = []() -> ReportDocument& { return Print_SSInstance()->vs_Print(); };
    ports.choosePrinter = ChoosePrinter;
    ports.paper = PrinterPaper;
    ports.beginPrinting = BeginReportPrinting;
    ports.printPages = [](const ReportDocument& document) { Job().AddPages(document); };
    ports.endPrinting = EndReportPrinting;
    // Repaints and layouts only: user input, timers and other posted events wait until the
    // job is over, so nothing can start a second job or unload the document mid-job.
    ports.yieldWithoutInput = [] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    };
    // The report font: the print set-up window's font sample.
    ConnectPrintDialogFont();
    // The report plot surface picPlot, kept for the program's run.
    static auto* picPlot = new ReportPlotImage();
    SetReportPlotSurface(picPlot);
    // The uncertainty worksheet's Print Report and Print Preview.
    uncertainty::worksheetHooks().PrintUncertaintyFromWorksheet = PrintUncertaintyFromWorksheet;
}

} // namespace vx
