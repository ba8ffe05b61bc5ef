#include "reports/ui/ReportPrinting.h"

#include "frame/ui/PrinterChooser.h"
#include "reports/core/PrintSubs.h"
#include "reports/ui/PrintDialog.h"
#include "reports/ui/Print_SS.h"
#include "reports/ui/ReportPainter.h"
#include "reports/ui/ReportPlotImage.h"
#include "uncertainty/plain/WorksheetCommands.h"

#include <QCoreApplication>
#include <QPrinter>

namespace vx {

namespace {

ReportPrintJob& Job() {
    static ReportPrintJob job;
    return job;
}

bool ChooseReportPrinter(int& copies) {
    if (!ChoosePrinter(copies)) {
        return false;
    }
    // The document takes the paper of the printer chosen.
    const QRectF paper = ProgramPrinter().pageLayout().fullRectPoints();
    if (paper.width() > 0 && paper.height() > 0) {
        Print_SSInstance()->vs_Print().SetPageSize(paper.width() * 20, paper.height() * 20);
    }
    return true;
}

bool BeginReportPrinting(std::string& reason) {
    QPrinter& printer = ProgramPrinter();
    printer.setFullPage(true);
    QString error;
    if (!Job().Begin(printer, &error)) {
        reason = error.toStdString();
        return false;
    }
    return true;
}

} // namespace

void ConnectReportPorts() {
    ReportPorts& ports = reportPorts();
    ports.document = []() -> ReportDocument& { return Print_SSInstance()->vs_Print(); };
    ports.choosePrinter = ChooseReportPrinter;
    ports.beginPrinting = BeginReportPrinting;
    ports.printPages = [](const ReportDocument& document) { Job().AddPages(document); };
    ports.endPrinting = [] { Job().End(); };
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
