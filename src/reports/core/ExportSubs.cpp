// The export's page header and footer groups and its pictures, written raw into the rich-text
// export of the report document.
#include "mainwindow/plain/MainScreenText.h"
#include "reports/core/PrintSubs.h"
#include "reports/core/ReportPlotSurface.h"

#include <cstdint>

namespace vx {

namespace {

constexpr const char* kPrefixStart = "\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033 ";
constexpr const char* kPrefixFonts =
    "{\\fonttbl{\\f999 {{fname}};}}\\li0\\tqc\\tx{{center}}\\tqr\\tx{{right}}\\f999\\fs{{fsize}}";
constexpr const char* kGroupTail = " {{left}} \\tab {{center}} \\tab {{right}}\\par }}";
// The page number field carries a result: a word processor that finds none drops the header or
// footer paragraph's font and weight and prints the whole line in its default face.
constexpr const char* kPageField = "{\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}";

// A whole number of twips or half points (a half to the even neighbour).
std::string WholeText(double value) {
    return std::to_string(static_cast<long long>(RoundHalfEven(value)));
}

// True when the text has no centre part and a right part too wide for the room between the
// centre stop and the right one: a word processor would wrap it and leave its last words under
// the left part.
bool RightPartCrowded(const ReportDocument& doc, const std::string& text, double room) {
    const std::vector<std::string> parts = SplitText(text, '|');
    if (parts.size() < 3 || !parts[1].empty()) {
        return false;
    }
    const ReportFont font{doc.HdrFontName(), doc.HdrFontSize(), doc.HdrFontBold(),
                          doc.HdrFontItalic(), doc.HdrFontUnderline()};
    return doc.TextWidthOf(font, " " + parts[2]) > room;
}

// The header or footer group of a text on the filled prefix. Without its centre stop (given)
// and the tab to it, a crowded right part runs leftwards from the right stop on the same line.
std::string FurnitureGroup(const char* opening, std::string prefix, std::string text,
                           const std::string& centreStop = {}) {
    std::string tail = kGroupTail;
    if (!centreStop.empty()) {
        prefix = ReplaceAllText(prefix, centreStop, "");
        tail = ReplaceAllText(tail, " \\tab {{center}}", "");
    }
    text = ReplaceAllText(text, "\\", "\\\\");
    text = ReplaceAllText(text, "%d", kPageField);
    const std::vector<std::string> parts = SplitText(text, '|');
    std::string group = std::string(opening) + prefix + tail;
    group = ReplaceAllText(group, "{{left}}", parts[0]);
    if (parts.size() >= 2) {
        group = ReplaceAllText(group, "{{center}}", parts[1]);
    }
    if (parts.size() >= 3) {
        group = ReplaceAllText(group, "{{right}}", parts[2]);
    }
    group = ReplaceAllText(group, "{{center}}", "");
    return ReplaceAllText(group, "{{right}}", "");
}

std::uint32_t BigEndian32(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    }
    return value;
}

} // namespace

void SetExportHeaderFooter(ReportDocument& doc) {
    if (doc.ExportFile.empty() || doc.ExportFormat < 4) {
        return;
    }
    std::string prefix = std::string(kPrefixStart) + kPrefixFonts;
    doc.GetMargins();
    const double x1 = doc.x1();
    const double x2 = doc.x2();
    const std::string centre = WholeText((x1 + x2) / 2 - x1);
    prefix = ReplaceAllText(prefix, "{{center}}", centre);
    prefix = ReplaceAllText(prefix, "{{right}}", WholeText(x2 - x1));
    // The family the pages' header is drawn with, so that the export shows the same face.
    prefix = ReplaceAllText(prefix, "{{fname}}", doc.FontFamily(doc.HdrFontName()));
    prefix = ReplaceAllText(prefix, "{{fsize}}", WholeText(doc.HdrFontSize() * 2));
    if (doc.HdrFontBold()) {
        prefix += "\\b";
    }
    if (doc.HdrFontItalic()) {
        prefix += "\\i";
    }
    if (doc.HdrFontUnderline()) {
        prefix += "\\ul";
    }
    const double room = (x2 - x1) / 2;
    for (const auto& [opening, text] :
         {std::pair{"{\\header{", doc.Header()}, std::pair{"{\\footer{", doc.Footer()}}) {
        if (!text.empty()) {
            const bool crowded = RightPartCrowded(doc, text, room);
            doc.ExportRaw(FurnitureGroup(opening, prefix, text,
                                         crowded ? "\\tqc\\tx" + centre : std::string()));
        }
    }
}

bool PngPixelSize(const std::string& png, int& width, int& height) {
    static const std::string signature("\x89PNG\r\n\x1a\n", 8);
    if (png.size() < 24 || png.compare(0, 8, signature) != 0 || png.compare(12, 4, "IHDR") != 0) {
        return false;
    }
    const std::uint32_t w = BigEndian32(png, 16);
    const std::uint32_t h = BigEndian32(png, 20);
    if (w == 0 || h == 0 || w > 0x7FFFFFFF || h > 0x7FFFFFFF) {
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

void ExportPicture(ReportDocument& doc, double indent) {
    ReportPlotSurface* picPlot = reportPlotSurface();
    if (doc.ExportFile.empty() || picPlot == nullptr) {
        return;
    }
    const std::shared_ptr<const ReportPicture> picture = picPlot->Picture();
    int pixelsWide = 0;
    int pixelsHigh = 0;
    if (!picture || !PngPixelSize(picture->png, pixelsWide, pixelsHigh)) {
        return;
    }
    const std::string& png = picture->png;
    static const char hex[] = "0123456789abcdef";
    std::string data;
    data.reserve(png.size() * 2 + png.size() / 64 * 2);
    for (std::size_t i = 0; i < png.size(); ++i) {
        const auto byte = static_cast<unsigned char>(png[i]);
        data += hex[byte >> 4];
        data += hex[byte & 0xF];
        if (i % 64 == 63) {
            data += "\r\n";
        }
    }
    doc.ExportRaw("\r\n{\\pard\\li" + WholeText(indent) + " {\\pict\\pngblip\\picw" +
                  std::to_string(pixelsWide) + "\\pich" + std::to_string(pixelsHigh) +
                  "\\picwgoal" + WholeText(picture->width) + "\\pichgoal" +
                  WholeText(picture->height) + " " + data + "}\\par}\r\n");
}

} // namespace vx
