#include "frame/ui/PrinterPort.h"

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

namespace vx {

namespace {

std::vector<std::string> SystemFontNames() {
    std::vector<std::string> names;
    for (const QString& family : QFontDatabase::families()) {
        names.push_back(family.toStdString());
    }
    return names;
}

// The font the printer was given last, resolved to the family the system draws it with.
std::string UsePrinterFont(const std::string& name) {
    static QFont font;
    font.setFamily(QString::fromStdString(name));
    return QFontInfo(font).family().toStdString();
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
