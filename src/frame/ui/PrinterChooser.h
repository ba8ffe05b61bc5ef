// The program's one printer and the print dialog that chooses it. Every print job starts from
// this printer, so the paper, printer and output file chosen last are offered again.
#pragma once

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

} // namespace vx
