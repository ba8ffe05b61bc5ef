#include "frame/ui/PrinterPort.h"

#include "frame/plain/FontFamilyName.h"

#include "frame/ui/PrinterChooser.h"
#include "frame/ui/QtUiService.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

#include <algorithm>

namespace vx {

namespace {

// Each family once, by its family name: Qt names a family that several makers offer with the
// maker in brackets ("Nimbus Sans [urw]"), which no other program knows.
std::vector<std::string> SystemFontNames() {
    std::vector<std::string> names;
    for (const QString& family : QFontDatabase::families()) {
        std::string name = FontFamilyName(family.toStdString());
        if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end()) {
            names.push_back(std::move(name));
        }
    }
    return names;
}

// The font the printer was given last, resolved to the family the system draws it with.
std::string UsePrinterFont(const std::string& name) {
    static QFont font;
    font.setFamily(QString::fromStdString(FontFamilyName(name)));
    return FontFamilyName(QFontInfo(font).family().toStdString());
}

void ShowPrinterSetUp() {
    QPrinter& printer = ProgramPrinter();
    QWidget* parent = QApplication::activeWindow();
    QPrintDialog dialog(&printer, parent ? parent : mainWindowWidget());
    dialog.setWindowTitle(QStringLiteral("Print Setup"));
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    // The dialog chooses; it prints nothing.
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>()) {
        if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok)) {
            ok->setText(QStringLiteral("OK"));
        }
    }
    dialog.exec();           // Cancel leaves the printer as it was
    printer.setCopyCount(1); // a job asks for its copies itself
}

PrinterPort DefaultPort() {
    return PrinterPort{SystemFontNames, UsePrinterFont, ShowPrinterSetUp};
}

} // namespace

PrinterPort& printerPort() {
    static PrinterPort port = DefaultPort();
    return port;
}

void ResetPrinterPort() {
    printerPort() = DefaultPort();
}

} // namespace vx
