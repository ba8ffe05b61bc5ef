// The program's one printer and the print dialog that chooses it. Every print job starts from
// this printer, so the paper, printer and output file chosen last are offered again. A job sets
// the page layout it needs (the report paints from the paper's corner, Print Graph inside the
// printer's margins) and leaves none behind (PrinterLayoutKeeper).
#pragma once

#include <QPageLayout>

#include <functional>

class QPrinter;

namespace vx {

// The program's printer (created on first use).
QPrinter& ProgramPrinter();

// Chooses the printer and the number of copies: false when the user cancels (or the dialog
// fails). The standard dialog has the copies preset to 1, page range, current page and selection
// off, and Qt's PDF output offered. The printer's own copy count is put back to 1 afterwards:
// a job prints its copies itself.
bool ChoosePrinter(int& copies);

// Replaces the dialog (tests answer it: set the printer's output and the copies). An empty
// chooser puts the dialog back.
using PrinterChooser = std::function<bool(QPrinter& printer, int& copies)>;
void SetPrinterChooser(PrinterChooser chooser);

// Keeps the program printer's page layout and full-page mode as a job found them (after its
// print dialog, so that the paper chosen there stays) and puts them back when it is destroyed,
// once the job's painter has ended.
class PrinterLayoutKeeper {
public:
    PrinterLayoutKeeper();
    ~PrinterLayoutKeeper();
    PrinterLayoutKeeper(const PrinterLayoutKeeper&) = delete;
    PrinterLayoutKeeper& operator=(const PrinterLayoutKeeper&) = delete;

private:
    QPageLayout layout_;
    bool fullPage_ = false;
};

} // namespace vx
