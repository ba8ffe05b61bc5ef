// What the print set-up window asks of the printer, beside the printer chooser: the printer
// check and its fonts, the font the printer is given and the one it uses, and the printer
// set-up dialog. Tests put their own functions in its place.
//
// The program prints through Qt, whose PDF output is always there: the printer's fonts are the
// font families of the system (QFontDatabase, in its order), each once by its family name
// without a maker's suffix, and the check passes whenever there is a font to print with.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vx {

struct PrinterPort {
    // The printer's font names in the printer's order; an empty list, or an exception, means
    // the printer cannot be reached.
    std::function<std::vector<std::string>()> fontNames;
    // Gives the printer a font by name and returns the name of the font the printer uses in
    // its place (it may substitute another); throws when the printer refuses the font.
    std::function<std::string(const std::string& name)> useFont;
    // The printer set-up dialog on the program's printer (the one every print job starts
    // from): printer, paper and orientation chosen there are offered by the next job. Cancel
    // changes nothing.
    std::function<void()> setUp;
};

// The printer functions in use: unless replaced, the installed font families, the family
// QFontInfo reports for a font given (both by family name, frame/plain/FontFamilyName.h), and
// Qt's printer set-up dialog.
PrinterPort& printerPort();
// Puts back those functions.
void ResetPrinterPort();

} // namespace vx
