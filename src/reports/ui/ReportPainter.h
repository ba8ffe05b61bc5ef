// Painting the report document's pages with QPainter: on a printer, a PDF writer or an image.
// Twips map to the device's own resolution, so every device shows the page the document laid
// out; texts are measured with the same fonts at 1440 dots per inch (ReportTextMeasurer).
#pragma once

#include "reports/core/ReportDocument.h"

#include <QFont>
#include <QImage>
#include <QString>

#include <memory>

class QPainter;
class QPagedPaintDevice;

namespace vx {

// The font of a report text, sized in twips (so that a painter whose unit is the twip draws it
// at its size in points): "Arial" (or no name) through the frame's fallback families.
QFont ReportQFont(const ReportFont& font);

// The measurer of the real fonts, with widths and heights in twips.
class QtTextMeasurer final : public TextMeasurer {
public:
    double TextWidth(const ReportFont& font, const std::string& text) const override;
    double LineHeight(const ReportFont& font) const override;
    double Ascent(const ReportFont& font) const override;
    // The installed family that draws the font ("Arial" through the frame's stand-ins).
    std::string FamilyName(const ReportFont& font) const override;
    // The class of the installed face that draws the font, from the PANOSE classification in
    // its OS/2 table; by the family's name when the face does not tell.
    std::string FamilyClass(const ReportFont& font) const override;
};

// The program's one measurer of report texts.
std::shared_ptr<const TextMeasurer> ReportTextMeasurer();

// Paints one page; the painter's unit is the device pixel at dpiX by dpiY.
void PaintReportPage(QPainter& painter, const ReportPage& page, double dpiX, double dpiY);

// Gives the device the page size of the page (in twips) with no margins, so that the page's
// top-left corner is the painter's origin.
void SetDevicePage(QPagedPaintDevice& device, const ReportPage& page);

// One print job on a printer or PDF writer: the pages of one or more documents, one device page
// each, in the order added.
class ReportPrintJob {
public:
    ReportPrintJob();
    ~ReportPrintJob();
    ReportPrintJob(const ReportPrintJob&) = delete;
    ReportPrintJob& operator=(const ReportPrintJob&) = delete;

    // False, with the reason, when the painter cannot begin on the device.
    bool Begin(QPagedPaintDevice& device, QString* error = nullptr);
    void AddPages(const ReportDocument& document);
    bool End();

private:
    std::unique_ptr<QPainter> painter_;
    QPagedPaintDevice* device_ = nullptr;
    bool first_ = true;
};

// Paints every page of the document on a printer or PDF writer in the document's page size.
// False, with the reason, when the painter cannot begin on the device (nothing is painted).
bool PaintReportDocument(const ReportDocument& document, QPagedPaintDevice& device,
                         QString* error = nullptr);

// The page as an image at dpi dots per inch on white.
QImage RenderReportPage(const ReportPage& page, double dpi);

// Writes the document to a PDF file; false, with the reason, when it cannot.
bool WriteReportPdf(const ReportDocument& document, const QString& path, QString* error = nullptr);

} // namespace vx
