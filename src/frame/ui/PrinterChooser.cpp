#include "frame/ui/PrinterChooser.h"

#include "frame/ui/QtUiService.h"

#include <QApplication>
#include <QPrintDialog>
#include <QPrinter>

namespace vx {

namespace {

PrinterChooser& Chooser() {
    static PrinterChooser chooser;
    return chooser;
}

bool ShowPrintDialog(QPrinter& printer, int& copies) {
    printer.setCopyCount(1);
    // Over the modal window that asked (a plot window), else over the main window.
    QWidget* parent = QApplication::activeModalWidget();
    QPrintDialog dialog(&printer, parent ? parent : mainWindowWidget());
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize |
                      QAbstractPrintDialog::PrintCollateCopies);
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    copies = printer.copyCount();
    return true;
}

} // namespace

QPrinter& ProgramPrinter() {
    // Kept to the end of the process: a printer's engine must not outlive the application's
    // shut-down order, so it is never destroyed.
    static QPrinter* const printer = new QPrinter(QPrinter::HighResolution);
    return *printer;
}

bool ChoosePrinter(int& copies) {
    QPrinter& printer = ProgramPrinter();
    copies = 1;
    const bool chosen = Chooser() ? Chooser()(printer, copies) : ShowPrintDialog(printer, copies);
    printer.setCopyCount(1);
    if (copies < 1) {
        copies = 1;
    }
    return chosen;
}

void SetPrinterChooser(PrinterChooser chooser) {
    Chooser() = std::move(chooser);
}

PrinterLayoutKeeper::PrinterLayoutKeeper()
    : layout_(ProgramPrinter().pageLayout()), fullPage_(ProgramPrinter().fullPage()) {}

PrinterLayoutKeeper::~PrinterLayoutKeeper() {
    QPrinter& printer = ProgramPrinter();
    printer.setPageLayout(layout_);
    printer.setFullPage(fullPage_);
}

} // namespace vx
