/*
 * Draws report pages, laid out in twips, on printers, PDF writers and images. Fonts get a pixel
 * size equal to their height in twips and the painter is scaled from twips to device dots, so
 * measuring and painting share one unit. PaintReportDocument sets the page size, then runs a
 * ReportPrintJob through Begin, AddPages and End, and each page goes through PaintReportPage.
 * RenderReportPage uses the same page painting without a job, and WriteReportPdf passes a PDF
 * writer to PaintReportDocument.
 */
#include "reports/ui/ReportPainter.h"

#include "frame/plain/FontFamilyName.h"
#include "frame/ui/ScreenScaling.h"
#include "reports/core/RtfWriter.h"

#include <QDir>
#include <QFileInfo>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QRawFont>

#include <cmath>
#include <map>
#include <tuple>

namespace vx {

namespace {

constexpr double kTwipsPerInch = 1440;
// Width of drawn lines, in twips (half a point).
constexpr double kLineWidth = 10;
// Resolution of a plot picture in a recorded page (the preview's): the page is replayed scaled
// to the screen, and a picture reduced there by more than about two drops lines one or two
// dots wide (the reduction samples, it does not average). Reduced once here, averaging, to
// about the screen's size, the limit lines stay; printed and PDF pages keep the full picture.
constexpr double kRecordedPictureDpi = 96;

// A device other than a recording one gets the picture untouched. For a recorded page the target
// is the drawn size at 96 dots per inch: a box 8640 twips wide gives 8640 * 96 / 1440 = 576
// pixels.
QImage PictureForDevice(const QPainter& painter, const QImage& image, double widthTwips,
                        double heightTwips) {
    const QPaintEngine* engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Picture) {
        return image;
    }
    const QSize size(
        std::max(1,
                 static_cast<int>(std::lround(widthTwips * kRecordedPictureDpi / kTwipsPerInch))),
        std::max(1,
                 static_cast<int>(std::lround(heightTwips * kRecordedPictureDpi / kTwipsPerInch))));
    // Reduces only when both sides shrink, so a picture is not enlarged here in either direction.
    if (size.width() >= image.width() || size.height() >= image.height()) {
        return image;
    }
    // The aspect ratio can be ignored because the caller stretches the picture to the same box
    // anyway.
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Keeps metrics for the life of the program, since layout asks for the same few fonts over and
// over. The size is keyed in hundredths of a point, 9.75 as 975. The returned reference stays
// valid when fonts are added, because a std::map does not move its entries.
const QFontMetricsF& MetricsOf(const ReportFont& font) {
    using Key = std::tuple<std::string, long, bool, bool, bool>;
    static std::map<Key, QFontMetricsF> cache;
    const Key key{font.name, std::lround(font.size * 100), font.bold, font.italic, font.underline};
    auto it = cache.find(key);
    if (it == cache.end()) {
        it = cache.emplace(key, QFontMetricsF(ReportQFont(font))).first;
    }
    return it->second;
}

} // namespace

QFont ReportQFont(const ReportFont& font) {
    const QString name = QString::fromStdString(FontFamilyName(font.name));
    QFont qfont(name.isEmpty() || name == QLatin1String("Arial") ? ArialFontFamily() : name);
    // A point is 20 twips, so 10 points become 200 "pixels", which are twips once the painter is
    // scaled. Qt refuses a pixel size of zero or less, hence the minimum of 1.
    qfont.setPixelSize(std::max(1, static_cast<int>(std::lround(font.size * 20))));
    qfont.setBold(font.bold);
    qfont.setItalic(font.italic);
    qfont.setUnderline(font.underline);
    // Layout and painting use the font's own metrics, not those of a screen's grid.
    qfont.setHintingPreference(QFont::PreferNoHinting);
    return qfont;
}

double QtTextMeasurer::TextWidth(const ReportFont& font, const std::string& text) const {
    // The advance is already in twips because the font's pixel size is; the same holds for the
    // line height and the ascent.
    return MetricsOf(font).horizontalAdvance(QString::fromStdString(text));
}

double QtTextMeasurer::LineHeight(const ReportFont& font) const {
    return MetricsOf(font).lineSpacing();
}

double QtTextMeasurer::Ascent(const ReportFont& font) const {
    return MetricsOf(font).ascent();
}

std::string QtTextMeasurer::FamilyName(const ReportFont& font) const {
    // QFontInfo tells the family Qt really matched, which can differ from the one asked for when
    // that is not installed.
    return FontFamilyName(QFontInfo(ReportQFont(font)).family().toStdString());
}

std::string QtTextMeasurer::FamilyClass(const ReportFont& font) const {
    // The OS/2 table keeps the face's ten PANOSE bytes from offset 32 on.
    constexpr qsizetype kPanoseAt = 32;
    const QByteArray os2 = QRawFont::fromFont(ReportQFont(font)).fontTable("OS/2");
    // A font without the table gives an empty array, and a short one is passed over too, so the
    // loop cannot read past the end.
    if (os2.size() >= kPanoseAt + 10) {
        unsigned char panose[10];
        for (qsizetype i = 0; i < 10; ++i) {
            panose[i] = static_cast<unsigned char>(os2.at(kPanoseAt + i));
        }
        const std::string kind = RtfFontClassByPanose(panose);
        // "nil" means that the bytes settle no class; the base class then decides.
        if (kind != "nil") {
            return kind;
        }
    }
    return TextMeasurer::FamilyClass(font);
}

std::shared_ptr<const TextMeasurer> ReportTextMeasurer() {
    // Created on the first call and shared by later callers.
    static const auto measurer = std::make_shared<QtTextMeasurer>();
    return measurer;
}

void PaintReportPage(QPainter& painter, const ReportPage& page, double dpiX, double dpiY) {
    painter.save();
    // From here on coordinates are twips: at 1200 dots per inch the scale is 0.833, so 1440 twips
    // cover 1200 dots. restore at the end takes the scale back, so the next page does not scale on
    // top of it.
    painter.scale(dpiX / kTwipsPerInch, dpiY / kTwipsPerInch);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    QPen pen(Qt::black);
    pen.setWidthF(kLineWidth);
    for (const ReportItem& item : page.items) {
        switch (item.kind) {
        case ReportItem::Kind::Text:
            painter.setFont(ReportQFont(item.font));
            painter.setPen(Qt::black);
            // The point given to drawText is the left end of the baseline, so y2 of a text item is
            // its baseline and not the bottom of a box.
            painter.drawText(QPointF(item.x, item.y2), QString::fromStdString(item.text));
            break;
        case ReportItem::Kind::Line:
            // Set again for each line, because a text item before it has changed the pen.
            painter.setPen(pen);
            painter.drawLine(QPointF(item.x, item.y), QPointF(item.x2, item.y2));
            break;
        case ReportItem::Kind::Picture:
            // An item without a picture, or with data that does not decode as PNG, is left out and
            // the rest of the page is still painted.
            if (item.picture) {
                const QImage image =
                    QImage::fromData(reinterpret_cast<const uchar*>(item.picture->png.data()),
                                     static_cast<int>(item.picture->png.size()), "PNG");
                if (!image.isNull()) {
                    const double w = item.x2 - item.x;
                    const double h = item.y2 - item.y;
                    painter.drawImage(QRectF(item.x, item.y, w, h),
                                      PictureForDevice(painter, image, w, h));
                }
            }
            break;
        }
    }
    painter.restore();
}

void SetDevicePage(QPagedPaintDevice& device, const ReportPage& page) {
    if (auto* printer = dynamic_cast<QPrinter*>(&device)) {
        // Without full page mode the origin of a QPrinter is the corner of its printable area, and
        // everything would shift by the unprintable edge.
        printer->setFullPage(true);
    }
    // 12240 by 15840 twips become 8.5 by 11 inches. The exact match keeps Qt from replacing an odd
    // size by a standard one close to it.
    const QPageSize size(QSizeF(page.width / kTwipsPerInch, page.height / kTwipsPerInch),
                         QPageSize::Inch, QString(), QPageSize::ExactMatch);
    // Portrait means that the sides are not swapped: a page wider than high already has its width
    // and height that way round.
    device.setPageLayout(QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
}

ReportPrintJob::ReportPrintJob() = default;

ReportPrintJob::~ReportPrintJob() {
    // Closes a job left open, so the device must outlive the job.
    End();
}

bool ReportPrintJob::Begin(QPagedPaintDevice& device, QString* error) {
    // A job still open is finished first; one object can serve several jobs in turn.
    End();
    device_ = &device;
    first_ = true;
    painter_ = std::make_unique<QPainter>();
    if (painter_->begin(&device)) {
        return true;
    }
    // With no painter left, AddPages and End do nothing after a failed Begin.
    painter_.reset();
    if (error) {
        auto* printer = dynamic_cast<QPrinter*>(&device);
        if (printer && !printer->outputFileName().isEmpty()) {
            *error = QStringLiteral("Cannot write the file %1.").arg(printer->outputFileName());
        } else if (printer) {
            *error = QStringLiteral("The printer %1 cannot be opened.").arg(printer->printerName());
        } else {
            *error = QStringLiteral("The output cannot be opened.");
        }
    }
    return false;
}

void ReportPrintJob::AddPages(const ReportDocument& document) {
    if (!painter_) {
        return;
    }
    for (const ReportPage& page : document.Pages()) {
        // Beginning the job has already opened the first device page, so a new one is asked for
        // only between pages. first_ carries over from one document to the next: documents of 2
        // and 3 pages give 4 page breaks and 5 pages.
        if (!first_) {
            device_->newPage();
        }
        first_ = false;
        PaintReportPage(*painter_, page, device_->logicalDpiX(), device_->logicalDpiY());
    }
}

bool ReportPrintJob::End() {
    // False here means that no job was open, as on a second End.
    if (!painter_) {
        return false;
    }
    const bool ended = painter_->end();
    painter_.reset();
    return ended;
}

bool PaintReportDocument(const ReportDocument& document, QPagedPaintDevice& device,
                         QString* error) {
    // The size must be set before the painter begins, and the first page's size serves the whole
    // document. A document without pages still opens and ends a job.
    if (!document.Pages().empty()) {
        SetDevicePage(device, document.Pages().front());
    }
    ReportPrintJob job;
    if (!job.Begin(device, error)) {
        return false;
    }
    job.AddPages(document);
    return job.End();
}

QImage RenderReportPage(const ReportPage& page, double dpi) {
    // 12240 twips at 150 dots per inch give 1275 pixels; the minimum of 1 keeps the image valid
    // for a page of no size.
    const int width = std::max(1, static_cast<int>(std::lround(page.width * dpi / kTwipsPerInch)));
    const int height =
        std::max(1, static_cast<int>(std::lround(page.height * dpi / kTwipsPerInch)));
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    // Dots per metre, 5906 for 150 dots per inch, let a program that receives the image show it at
    // the page's real size. Text is not affected, as its font size is set in pixels.
    const int dotsPerMeter = static_cast<int>(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    QPainter painter(&image);
    PaintReportPage(painter, page, dpi, dpi);
    return image;
}

bool WriteReportPdf(const ReportDocument& document, const QString& path, QString* error) {
    const QFileInfo info(path);
    // Checked first so that a missing folder gets its own message instead of the general one about
    // writing.
    if (!info.absoluteDir().exists()) {
        if (error) {
            *error = QStringLiteral("The folder %1 does not exist.").arg(info.absolutePath());
        }
        return false;
    }
    QPdfWriter writer(path);
    writer.setResolution(1200);
    writer.setCreator(QStringLiteral("Veltrax"));
    // The reason is not asked for here, because for a PDF writer it would not name the file; the
    // message below does.
    if (!PaintReportDocument(document, writer)) {
        if (error) {
            *error = QStringLiteral("Cannot write the file %1.").arg(path);
        }
        return false;
    }
    return true;
}

} // namespace vx
