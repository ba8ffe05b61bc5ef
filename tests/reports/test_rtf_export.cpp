// The rich-text export: the writer (escaping, tables, sections, raw text), the page header and
// footer groups and pictures, the exported summary against the printed one, and a real word
// processor opening an export.
#include "engine/AnalysisState.h"
#include "reports/core/PrintSubs.h"
#include "reports/core/RtfWriter.h"
#include "reports/ui/ReportPainter.h"
#include "reports/ui/ReportPlotImage.h"

#include "LocalNumber.h"
#include "RecordingUi.h"
#include "TempEnvironment.h"
#include "ToolOutput.h"

#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vx {
namespace {

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++n;
    }
    return n;
}

using Row = std::vector<std::string>;

// The header and footer groups worked out by hand for Arial, 9 points, bold, x1 1440, x2 10800.
const char* kWorkedHeader =
    "{\\header{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033 {\\fonttbl{\\f999 Arial;}}\\li0\\tqc"
    "\\tx4680\\tqr\\tx9360\\f999\\fs18\\b Measurement Decision Risk Analysis \\tab  \\tab "
    "Uncertainty Analysis Results\\par }}";
const char* kWorkedFooter =
    "{\\footer{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033 {\\fonttbl{\\f999 Arial;}}\\li0\\tqc"
    "\\tx4680\\tqr\\tx9360\\f999\\fs18\\b  \\tab - {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}} - "
    "\\tab \\par }}";

std::vector<std::string> RawTexts(const ReportDocument& doc) {
    std::vector<std::string> raw;
    for (const ReportOperation& op : doc.Operations()) {
        if (op.op == ReportOp::ExportRaw) {
            raw.push_back(op.text);
        }
    }
    return raw;
}

// The report plot surface as the report windows connect it, connected while it lives, with a
// line drawn across it.
struct ConnectedPlotImage {
    ConnectedPlotImage(double dotsPerInch, double widthTwips, double heightTwips)
        : image(dotsPerInch) {
        image.SetSize(widthTwips, heightTwips);
        image.Surface().ScaleDefault();
        image.Surface().Line(0, 0, static_cast<float>(image.image().width()),
                             static_cast<float>(image.image().height()));
        SetReportPlotSurface(&image);
    }
    ~ConnectedPlotImage() { SetReportPlotSurface(nullptr); }
    ConnectedPlotImage(const ConnectedPlotImage&) = delete;
    ConnectedPlotImage& operator=(const ConnectedPlotImage&) = delete;

    ReportPlotImage image;
};

TEST(RtfExport, HeaderAndFooterGroupsAsWorkedOut) {
    ReportDocument doc;
    doc.ExportFile = "/tmp/unused.doc";
    doc.ExportFormat = 4;
    doc.SetHdrFontName("Arial");
    doc.SetHdrFontSize(9);
    doc.SetHdrFontBold(true);
    doc.SetHeader("Measurement Decision Risk Analysis||Uncertainty Analysis Results");
    doc.SetFooter("|- %d -|");
    SetExportHeaderFooter(doc);
    EXPECT_EQ(RawTexts(doc), (std::vector<std::string>{kWorkedHeader, kWorkedFooter}));

    // The report's own margins (left 1260, right 1080 on a letter page).
    ReportDocument report;
    report.SetMargins(1260, 1080, 1080, 770);
    report.ExportFile = "/tmp/unused.doc";
    report.ExportFormat = 4;
    report.SetHeader("a||b");
    SetExportHeaderFooter(report);
    ASSERT_EQ(RawTexts(report).size(), 1u);
    EXPECT_NE(RawTexts(report)[0].find("\\tqc\\tx4950\\tqr\\tx9900\\f999"), std::string::npos);
}

// A right part too wide for the room between the centre stop and the right stop (the export of
// the parameter plots and the uncertainty report): without a centre part the header goes without
// the centre stop, so that the title runs leftwards from the right stop on the header's one line
// instead of wrapping its last word under the left part. The footer keeps both stops.
TEST(RtfExport, LongRightPartStaysOnTheHeaderLine) {
    ReportDocument doc; // fixed measurer: 9-point bold characters 90 twips wide
    doc.SetMargins(1260, 1080, 1080, 770);
    doc.ExportFile = "/tmp/unused.doc";
    doc.ExportFormat = 4;
    doc.SetHdrFontName("Arial");
    doc.SetHdrFontSize(9);
    doc.SetHdrFontBold(true);
    // " " and 56 characters: 5130 twips, more than 9900 / 2.
    doc.SetHeader("Measurement Decision Risk Analysis||"
                  "Parameter Distributions and Uncertainty Analysis Results");
    doc.SetFooter("|- %d -|");
    SetExportHeaderFooter(doc);
    const std::vector<std::string> raw = RawTexts(doc);
    ASSERT_EQ(raw.size(), 2u);
    EXPECT_EQ(raw[0],
              "{\\header{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033 {\\fonttbl{\\f999 "
              "Arial;}}\\li0\\tqr\\tx9900\\f999\\fs18\\b Measurement Decision Risk "
              "Analysis \\tab Parameter Distributions and Uncertainty Analysis Results\\par }}");
    EXPECT_NE(raw[1].find("\\li0\\tqc\\tx4950\\tqr\\tx9900\\f999"), std::string::npos);
    // 54 characters fit (4950 twips): both stops as ever.
    doc.SetHeader("Measurement Decision Risk Analysis||" + std::string(54, 'x'));
    SetExportHeaderFooter(doc);
    EXPECT_NE(RawTexts(doc)[2].find("\\tqc\\tx4950\\tqr"), std::string::npos);
}

TEST(RtfExport, HeaderFooterAndPictureEdgeCases) {
    struct Case {
        const char* name;
        std::string file;
        int format;
        std::string header;
        std::string footer;
        double size;
        bool bold;
        bool italic;
        std::vector<std::string> contains; // in the header group (the first raw text)
        std::size_t groups;
    };
    const std::string file = "/tmp/unused.doc";
    const Case cases[] = {
        {"no export file", "", 4, "a||b", "|- %d -|", 9, true, false, {}, 0},
        {"format 3", file, 3, "a||b", "|- %d -|", 9, true, false, {}, 0},
        {"no bar",
         file,
         4,
         "Whole Title",
         "",
         9,
         true,
         false,
         {" Whole Title \\tab  \\tab \\par"},
         1},
        {"four parts", file, 4, "a|b|c|d", "", 9, false, false, {" a \\tab b \\tab c\\par }}"}, 1},
        {"backslash", file, 4, "C:\\x||y", "", 9, false, false, {" C:\\\\x \\tab"}, 1},
        {"two fields",
         file,
         4,
         "%d of %d||",
         "",
         9,
         false,
         false,
         {" {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}} of {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}} "
          "\\tab"},
         1},
        {"size 10.5", file, 4, "a", "", 10.5, false, false, {"\\fs21 a"}, 1},
        {"size 9.25", file, 4, "a", "", 9.25, false, false, {"\\fs18 a"}, 1},
        {"size 9.75", file, 4, "a", "", 9.75, false, false, {"\\fs20 a"}, 1},
        {"bold italic", file, 4, "a", "", 9, true, true, {"\\fs18\\b\\i a"}, 1},
        {"empty header", file, 4, "", "|- %d -|", 9, true, false, {"{\\footer{"}, 1},
    };
    const ConnectedPlotImage picPlot(96, 60, 45);
    for (const Case& c : cases) {
        ReportDocument doc;
        doc.ExportFile = c.file;
        doc.ExportFormat = c.format;
        doc.SetHdrFontSize(c.size);
        doc.SetHdrFontBold(c.bold);
        doc.SetHdrFontItalic(c.italic);
        doc.SetHeader(c.header);
        doc.SetFooter(c.footer);
        SetExportHeaderFooter(doc);
        const std::vector<std::string> raw = RawTexts(doc);
        ASSERT_EQ(raw.size(), c.groups) << c.name;
        for (const std::string& part : c.contains) {
            EXPECT_NE(raw[0].find(part), std::string::npos) << c.name << ": " << raw[0];
        }
        // The picture goes in whenever an export file is named, whatever the format.
        ExportPicture(doc, 100);
        EXPECT_EQ(RawTexts(doc).size(), c.groups + (c.file.empty() ? 0 : 1)) << c.name;
    }
}

TEST(RtfExport, PictureOfThePlotSurfaceIsWrittenDirectlyAsAPngParagraph) {
    ReportDocument doc;
    doc.ExportFile = "/tmp/unused.doc";
    // No plot surface connected (the program's own, which a test of the report windows
    // connects for the rest of the run, taken away): nothing.
    SetReportPlotSurface(nullptr);
    ExportPicture(doc, 1542);
    EXPECT_TRUE(RawTexts(doc).empty());

    // 300 x 150 twips at 96 dots per inch: 20 x 10 pixels.
    ConnectedPlotImage picPlot(96, 300, 150);
    ExportPicture(doc, 1542);
    const std::vector<std::string> raw = RawTexts(doc);
    ASSERT_EQ(raw.size(), 1u);
    const std::string start =
        "\r\n{\\pard\\li1542 {\\pict\\pngblip\\picw20\\pich10\\picwgoal300\\pichgoal150 89504e47";
    EXPECT_EQ(raw[0].substr(0, start.size()), start);
    EXPECT_EQ(raw[0].substr(raw[0].size() - 8), "}\\par}\r\n");
    // The hex digits are the surface's PNG as drawn.
    std::string hex;
    for (std::size_t i = start.size() - 8; i < raw[0].size() - 8; ++i) {
        if (raw[0][i] != '\r' && raw[0][i] != '\n') {
            hex += raw[0][i];
        }
    }
    const QImage written = QImage::fromData(QByteArray::fromHex(QByteArray::fromStdString(hex)));
    EXPECT_EQ(written.size(), QSize(20, 10));
    EXPECT_EQ(written.pixelColor(0, 0), picPlot.image.image().pixelColor(0, 0));

    int w = 0;
    int h = 0;
    EXPECT_FALSE(PngPixelSize("not a picture", w, h));
    EXPECT_TRUE(PngPixelSize(picPlot.image.Picture()->png, w, h));
    EXPECT_EQ(std::make_pair(w, h), std::make_pair(20, 10));
}

// ---- Our own reader of the written file -------------------------------------------------

// The plain text of rich text: destinations ("\*", font table, pictures, header and footer
// groups) skipped, \par and \cell as line feeds and "|", escapes decoded from Windows-1252 or
// Unicode. Also checks the braces balance and every row definition ends in \row.
struct RtfReading {
    std::string text;
    bool balanced = true;
    bool rowsClosed = true;
};

RtfReading ReadRtf(const std::string& rtf) {
    RtfReading r;
    int depth = 0;
    int skipBelow = -1; // skipping while depth > skipBelow
    bool inRow = false;
    QString out;
    for (std::size_t i = 0; i < rtf.size(); ++i) {
        const char c = rtf[i];
        const bool skipping = skipBelow >= 0 && depth > skipBelow;
        if (c == '{') {
            ++depth;
            continue;
        }
        if (c == '}') {
            if (--depth < 0) {
                r.balanced = false;
            }
            if (skipBelow >= 0 && depth <= skipBelow) {
                skipBelow = -1;
            }
            continue;
        }
        if (c == '\r' || c == '\n') {
            continue;
        }
        if (c != '\\') {
            if (!skipping) {
                out += QChar::fromLatin1(c);
            }
            continue;
        }
        const char n = i + 1 < rtf.size() ? rtf[i + 1] : '\0';
        if (n == '\\' || n == '{' || n == '}') {
            if (!skipping) {
                out += QChar::fromLatin1(n);
            }
            ++i;
            continue;
        }
        if (n == '\'') {
            const QByteArray byte = QByteArray::fromHex(QByteArray(rtf.data() + i + 2, 2));
            if (!skipping) {
                out += QString::fromLatin1(byte) == QStringLiteral("\x80")
                           ? QString(QChar(0x20AC))
                           : QString::fromLatin1(byte);
            }
            i += 3;
            continue;
        }
        if (n == '*') {
            skipBelow = depth - 1;
            ++i;
            continue;
        }
        std::size_t end = i + 1;
        while (end < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[end]))) {
            ++end;
        }
        const std::string word = rtf.substr(i + 1, end - i - 1);
        std::size_t numEnd = end;
        while (numEnd < rtf.size() &&
               (rtf[numEnd] == '-' || std::isdigit(static_cast<unsigned char>(rtf[numEnd])))) {
            ++numEnd;
        }
        const std::string number = rtf.substr(end, numEnd - end);
        i = numEnd < rtf.size() && rtf[numEnd] == ' ' ? numEnd : numEnd - 1;
        if (word == "fonttbl" || word == "pict" || word == "header" || word == "footer") {
            skipBelow = depth - 1;
        } else if (skipping) {
            continue;
        } else if (word == "u") {
            out += QChar(static_cast<char16_t>(std::stoi(number)));
            if (i + 1 < rtf.size() && rtf[i + 1] == '?') {
                ++i;
            }
        } else if (word == "par" || word == "line") {
            out += QLatin1Char('\n');
        } else if (word == "cell") {
            out += QLatin1Char('|');
        } else if (word == "tab") {
            out += QLatin1Char('\t');
        } else if (word == "trowd") {
            r.rowsClosed = r.rowsClosed && !inRow;
            inRow = true;
        } else if (word == "row") {
            inRow = false;
            out += QLatin1Char('\n');
        }
    }
    r.balanced = r.balanced && depth == 0;
    r.rowsClosed = r.rowsClosed && !inRow;
    r.text = out.toStdString();
    return r;
}

TEST(RtfExport, WrittenFileReadsBackWhole) {
    test::TempEnvironment env;
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("export.doc")).toStdString();
    ReportDocument doc;
    doc.ExportFile = path;
    doc.ExportFormat = 4;
    doc.StartDoc();
    doc.SetFontName("Times New Roman");
    doc.SetFontBold(true);
    doc.Text("Café 50 Ω\n");
    doc.SetFontBold(false);
    doc.SetIndentLeft(360);
    doc.AddTable("<2000|^1500;", {{"a|b; c", "{x}\\y"}, {"second"}});
    doc.AddTable("<2000|^1000;", {{"label", "0.1234567890"}});
    doc.SetTextAlign(7);
    doc.Text("centred\n");
    doc.DrawLine(1260, 5000, 11160, 5000);
    doc.NewPage();
    doc.Text("page two\n");
    doc.EndDoc();
    ASSERT_FALSE(doc.ExportError());

    QFile f(QString::fromStdString(path));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const std::string rtf = f.readAll().toStdString();
    EXPECT_EQ(rtf.rfind("{\\rtf1\\ansi\\ansicpg1252", 0), 0u);
    EXPECT_NE(rtf.find("\\froman Times New Roman;}"), std::string::npos);
    EXPECT_NE(rtf.find("\\trowd\\trgaph60\\trleft360\\trkeep\\cellx2360\\cellx3860"),
              std::string::npos);
    // A cell's word wider than its column widens it in the export as on the page: "0.1234567890"
    // needs 1320 twips (12 characters of 100, 60 each side) where the format gives 1000, and the
    // first column gives 320 of its room.
    EXPECT_NE(rtf.find("\\trowd\\trgaph60\\trleft360\\trkeep\\cellx2040\\cellx3360"),
              std::string::npos);
    EXPECT_NE(rtf.find("\\li360\\qc "), std::string::npos);
    EXPECT_NE(rtf.find("\\brdrb"), std::string::npos);
    EXPECT_NE(rtf.find("\\sect\\sectd"), std::string::npos);
    EXPECT_NE(rtf.find("{\\f1\\fs20\\b Caf\\'e9 50 \\u937?}"), std::string::npos);

    const RtfReading r = ReadRtf(rtf);
    EXPECT_TRUE(r.balanced);
    EXPECT_TRUE(r.rowsClosed);
    for (const char* text :
         {"Café 50 Ω\n", "a|b; c|{x}\\y|\n", "second||\n", "centred\n", "page two\n"}) {
        EXPECT_NE(r.text.find(text), std::string::npos) << text << " in " << r.text;
    }
}

// Font names are family names in the font table; empty cells and empty lines carry the font,
// size and weight in force; a kept block's paragraphs and rows but its last are kept with the
// next one, and its rows are never split.
TEST(RtfExport, FamilyNamesFormattedEmptyCellsAndKeptBlocks) {
    ReportDocument doc;
    doc.StartDoc();
    doc.SetFontName("Nimbus Sans [urw]");
    doc.SetFontSize(10);
    doc.Text("\n");
    doc.BeginKeep(1000);
    doc.SetFontBold(true);
    doc.Text("Heading\n");
    doc.SetFontBold(false);
    doc.AddTable("<2000|^1500;", {{"label", ""}, {"", "value"}});
    doc.EndKeep();
    doc.SetFontName("Liberation Serif");
    doc.Text("after\n");
    doc.EndDoc();
    const std::string rtf = RtfFromOperations(doc.Operations(), RtfPage{});
    EXPECT_NE(rtf.find("{\\f1\\fswiss Nimbus Sans;}{\\f2\\froman Liberation Serif;}"),
              std::string::npos)
        << rtf;
    EXPECT_EQ(rtf.find('['), std::string::npos);
    // The empty line before the block, in 10 points.
    EXPECT_NE(rtf.find("\\pard\\plain\\li0 \\f1\\fs20\\par"), std::string::npos) << rtf;
    // Heading and first row kept with the next; the last row's cells are not; empty cells too
    // carry the font and size.
    EXPECT_NE(rtf.find("\\pard\\plain\\li0\\keepn {\\f1\\fs20\\b Heading}\\f1\\fs20\\b\\par"),
              std::string::npos)
        << rtf;
    EXPECT_NE(rtf.find("\\pard\\plain\\intbl\\qc\\keepn\\f1\\fs20 \\cell"), std::string::npos)
        << rtf;
    EXPECT_NE(rtf.find("\\pard\\plain\\intbl\\f1\\fs20 \\cell"), std::string::npos) << rtf;
    EXPECT_EQ(Count(rtf, "\\keepn"), 3u) << rtf; // the heading and the first row's two cells
    EXPECT_EQ(Count(rtf, "\\trkeep"), 2u);
    EXPECT_NE(rtf.find("\\pard\\plain\\li0 {\\f2\\fs20 after}"), std::string::npos) << rtf;
}

// A block the preview began on a new page begins with a page break; a table ends in a paragraph
// of 1 point, also at the end of the document, where a word processor's own paragraph would be
// of its default size and could fill a page of its own.
TEST(RtfExport, PageBreakBeforeAMovedBlockAndTinyParagraphsAfterTables) {
    ReportDocument doc;
    doc.SetBlocksOnNewPage({{0, 1}});
    doc.StartDoc();
    doc.AddTable("<2000;", {{"first"}});
    doc.BeginKeep(240);
    doc.Text("kept\n");
    doc.EndKeep();
    doc.BeginKeep(240);
    doc.AddTable("<2000|<2000;", {{"moved", "row"}, {"second", "row"}});
    doc.EndKeep();
    doc.EndDoc();
    const std::string rtf = RtfFromOperations(doc.Operations(), RtfPage{});
    EXPECT_EQ(Count(rtf, "\\pagebb"), 1u) << rtf;
    const std::size_t pageBreak =
        rtf.find("\\pard\\plain\\pagebb\\keepn\\fs2\\sl-20\\slmult0\\par");
    ASSERT_NE(pageBreak, std::string::npos) << rtf;
    EXPECT_LT(rtf.find("kept"), pageBreak);
    EXPECT_LT(pageBreak, rtf.find("moved"));
    // After each table its 1-point paragraph; the last one ends the document.
    EXPECT_EQ(Count(rtf, "\\row\r\n\\pard\\plain\\fs2\\sl-20\\slmult0\r\n"), 2u) << rtf;
    const std::string end = "\\row\r\n\\pard\\plain\\fs2\\sl-20\\slmult0\r\n\\par\r\n}\r\n";
    EXPECT_EQ(rtf.compare(rtf.size() - end.size(), end.size(), end), 0) << rtf;
    const RtfReading r = ReadRtf(rtf);
    EXPECT_TRUE(r.balanced);
    EXPECT_TRUE(r.rowsClosed);
}

// Each face of the font table carries its family class, so that a word processor without the
// face substitutes one of its kind: from the installed face's PANOSE classification, else from
// its name.
TEST(RtfExport, FontTableGivesEachFaceItsFamilyClass) {
    struct Named {
        const char* family;
        const char* kind;
    };
    for (const Named& n : {Named{"Arial", "swiss"}, Named{"Liberation Sans Narrow", "swiss"},
                           Named{"DejaVu Sans", "swiss"}, Named{"Times New Roman", "roman"},
                           Named{"DejaVu Serif", "roman"}, Named{"Nimbus Roman", "roman"},
                           Named{"Courier New", "modern"}, Named{"DejaVu Sans Mono", "modern"},
                           Named{"Standard Symbols PS", "tech"}, Named{"Z003", "nil"},
                           Named{"Chancery", "script"}, Named{"", "nil"}}) {
        EXPECT_EQ(RtfFontClassByName(n.family), n.kind) << n.family;
    }
    // PANOSE: family kind, serif style, weight, proportion, then six bytes that do not count.
    struct Panose {
        unsigned char bytes[10];
        const char* kind;
    };
    const Panose panoses[] = {
        {{2, 11, 6, 4, 2, 2, 2, 2, 2, 4}, "swiss"}, // a sans text face
        {{2, 15, 5, 2, 2, 2, 4, 3, 2, 4}, "swiss"}, // rounded
        {{2, 2, 6, 3, 5, 4, 5, 2, 3, 4}, "roman"},  // cove serifs
        {{2, 7, 4, 9, 2, 2, 5, 2, 4, 4}, "modern"}, // monospaced
        {{3, 0, 5, 0, 0, 0, 0, 0, 0, 0}, "script"}, // hand-written
        {{4, 2, 7, 5, 2, 0, 0, 0, 0, 0}, "decor"},  // decorative
        {{5, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "tech"},   // pictorial
        {{2, 0, 5, 0, 0, 0, 0, 0, 0, 0}, "nil"},    // a text face of any serif style
        {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "nil"},    // no classification
    };
    for (const Panose& p : panoses) {
        EXPECT_EQ(RtfFontClassByPanose(p.bytes), p.kind) << int(p.bytes[0]) << " " << p.kind;
    }

    // The installed faces, as the report measures them: a name that tells nothing ("C059", a
    // serif face; "P052" too) is classed by the face itself.
    const QtTextMeasurer measurer;
    const QStringList installed = QFontDatabase::families();
    int checked = 0;
    for (const Named& n :
         {Named{"Liberation Sans", "swiss"}, Named{"Liberation Serif", "roman"},
          Named{"Liberation Mono", "modern"}, Named{"C059", "roman"}, Named{"P052", "roman"}}) {
        if (!installed.contains(QLatin1String(n.family))) {
            continue;
        }
        ReportFont font;
        font.name = n.family;
        EXPECT_EQ(measurer.FamilyClass(font), n.kind) << n.family;
        ++checked;
    }
    if (checked == 0) {
        GTEST_SKIP() << "none of the faces classed here is installed";
    }

    // The font table of an export, the page header and footer font (999) included.
    ReportDocument doc(ReportTextMeasurer());
    doc.StartDoc();
    doc.SetFontName("Liberation Serif");
    doc.Text("serif\n");
    doc.SetHdrFontName("Liberation Sans");
    doc.EndDoc();
    RtfPage page;
    page.fontFamily = [&](const std::string& name) { return doc.FontFamily(name); };
    page.fontClass = [&](const std::string& family) { return doc.FontFamilyClass(family); };
    const std::string rtf = RtfFromOperations(doc.Operations(), page);
    if (installed.contains(QStringLiteral("Liberation Serif")) &&
        installed.contains(QStringLiteral("Liberation Sans"))) {
        EXPECT_NE(rtf.find("\\froman Liberation Serif;}"), std::string::npos) << rtf;
        EXPECT_NE(rtf.find("{\\f999\\fswiss Liberation Sans;}"), std::string::npos) << rtf;
    }
    EXPECT_EQ(rtf.find("\\fnil"), std::string::npos) << rtf;
}

TEST(RtfExport, FailedWriteIsReportedAndKeepsTheOldFile) {
    QTemporaryDir dir;
    ReportDocument doc;
    doc.ExportFile = dir.filePath(QStringLiteral("missing/export.doc")).toStdString();
    doc.ExportFormat = 4;
    doc.StartDoc();
    doc.Text("x\n");
    doc.EndDoc();
    EXPECT_TRUE(doc.ExportError());

    // Without the rich-text format nothing is written.
    ReportDocument other;
    other.ExportFile = dir.filePath(QStringLiteral("other.doc")).toStdString();
    other.ExportFormat = 3;
    other.StartDoc();
    other.EndDoc();
    EXPECT_FALSE(QFile::exists(QString::fromStdString(other.ExportFile)));
}

// ---- The exported summary against the printed one -----------------------------------------

struct SummaryPair {
    SummaryPair() {
        reportPorts().now = [] { return DateTimeFields{2026, 3, 5, 9, 30, 0}; };
        reportPorts().dateNames = [] { return EnglishDateNames(); };
        s.SUDistribution = "Normal";
        s.SUPctInTol = 95;
        s.ToleranceTwoSided = true;
        s.BaselineOption = "Z540";
        s.IncludeSubmitter = true;
        s.IncludeApprover = true;
        s.IncludeDepartment = false;
        s.ReportSubmitter = "  J. Smith  ";
        s.ReportDepartment = "Metrology";
        s.IncludeApprovingDept = true;
        s.ReportApprover = "A. Jones";
        s.ReportApprovingDept = " Quality ";
        ui.captions["ParameterIDBox"] = "DC Volts";
        ui.captions["SystemIDBox"] = "Acme";
        ui.captions["MTESystemIDBox"] = "Fluke";
        ui.values["chk_IncludeGuardbands"] = 1;
        for (ReportDocument* doc : {&printed, &exported}) {
            doc->SetMargins(1260, 1080, 1080, 770);
            doc->StartDoc();
        }
        PrintSummaryReport(printed, s);
        ExportSummaryReport(exported, s);
        printed.EndDoc();
        exported.EndDoc();
    }
    ~SummaryPair() { ResetReportPorts(); }

    static std::vector<ReportOperation> Ops(const ReportDocument& doc, ReportOp kind) {
        std::vector<ReportOperation> ops;
        for (const ReportOperation& op : doc.Operations()) {
            if (op.op == kind) {
                ops.push_back(op);
            }
        }
        return ops;
    }
    static std::vector<Row> Rows(const ReportDocument& doc) {
        std::vector<Row> rows;
        for (const ReportOperation& op : Ops(doc, ReportOp::Table)) {
            rows.insert(rows.end(), op.table->rows.begin(), op.table->rows.end());
        }
        return rows;
    }
    // Every text written, its line feeds taken out.
    static std::string Words(const ReportDocument& doc) {
        std::string all;
        for (const ReportOperation& op : Ops(doc, ReportOp::Text)) {
            for (char c : op.text) {
                if (c != '\n') {
                    all += c;
                }
            }
            all += '|';
        }
        return all;
    }

    test::RecordingUi ui;
    AnalysisState s;
    ReportDocument printed;
    ReportDocument exported;
};

TEST(ExportedSummary, DiffersFromThePrintedOneOnlyAsListed) {
    SummaryPair pair;
    // The export sets no page furniture and no positions; it draws the date rule alone.
    for (ReportOp op : {ReportOp::Header, ReportOp::Footer, ReportOp::HdrFontSize}) {
        EXPECT_TRUE(SummaryPair::Ops(pair.exported, op).empty());
        EXPECT_FALSE(SummaryPair::Ops(pair.printed, op).empty());
    }
    for (const ReportOperation& op : SummaryPair::Ops(pair.exported, ReportOp::CurrentY)) {
        EXPECT_NE(op.values[0], 1080); // the top is made with line feeds
    }
    // The rules of the printed summary are drawn in the export too (under the date, above
    // "Analysis Results", above the sign-off), the same length; the printed sign-off's signature
    // and date lines are the export's underscore runs.
    std::vector<std::pair<double, double>> printedRules;
    for (const ReportOperation& op : SummaryPair::Ops(pair.printed, ReportOp::Line)) {
        if (op.values[0] == 1260) {
            printedRules.emplace_back(op.values[0], op.values[2]);
        }
    }
    std::vector<std::pair<double, double>> exportedRules;
    for (const ReportOperation& op : SummaryPair::Ops(pair.exported, ReportOp::Line)) {
        exportedRules.emplace_back(op.values[0], op.values[2]);
    }
    EXPECT_EQ(printedRules.size(), 3u);
    EXPECT_EQ(exportedRules, printedRules);

    // The same rows, but the Z540 baseline's third label and the sign-off tables.
    std::vector<Row> printedRows = SummaryPair::Rows(pair.printed);
    std::vector<Row> exportedRows = SummaryPair::Rows(pair.exported);
    for (Row& row : printedRows) {
        if (row[0] == "Test Uncertainty Ratio:") {
            row[0] = "Accuracy Ratio:";
        }
    }
    const std::string sign(45, '_');
    const std::string date(16, '_');
    const std::vector<Row> signOff = {{"Submitted By: ", sign, date},
                                      {" ", "J. Smith", " Date"},
                                      {"Approved By: ", sign, date},
                                      {" ", "A. Jones, Quality", " Date"}};
    printedRows.insert(printedRows.end(), signOff.begin(), signOff.end());
    EXPECT_EQ(exportedRows, printedRows);
    const auto tables = SummaryPair::Ops(pair.exported, ReportOp::Table);
    EXPECT_EQ(tables.back().text, "<1600|<5300|<2200;");
    EXPECT_NE(std::find(exportedRows.begin(), exportedRows.end(), Row{"Accuracy Ratio:", "4 : 1"}),
              exportedRows.end());

    // The same texts but the sign-off's positioned ones; line feeds differ as listed.
    std::string printedWords = SummaryPair::Words(pair.printed);
    const std::size_t signOffStart = printedWords.find("Submitted By:|");
    ASSERT_NE(signOffStart, std::string::npos);
    printedWords.erase(signOffStart);
    EXPECT_EQ(SummaryPair::Words(pair.exported), "|" + printedWords); // "|": the top line feeds
    const auto texts = SummaryPair::Ops(pair.exported, ReportOp::Text);
    EXPECT_EQ(texts.front().text, "\n\n");
    for (const char* heading :
         {"Analysis Baseline:", "Tolerance Guardbands:", "Analysis Results", "Acme", "Fluke"}) {
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const ReportOperation& op) {
            return op.text == heading;
        })) << heading;
    }
}

// ---- A word processor opens the export -----------------------------------------------------

// The uncertainty analysis of the word-processor export: 10 V within 9.5 V and 10.5 V, measured
// to 0.125 V at 99 % (the parameters' figures print for a valid analysis only), one error
// source, a bias analysis.
void EnterUncertaintyAnalysis(SummaryPair& pair) {
    AnalysisState& s = pair.s;
    s.SUMode = 10;
    s.SUUpperLimit = 10.5;
    s.SULowerLimit = 9.5;
    s.MTENominal = 10;
    s.MTETotalErrorLimit = 0.125;
    s.MTEFixedErrorLimit = 0.125;
    s.MTEUpperLimit = 10.125;
    s.MTELowerLimit = 9.875;
    s.MTEPctInTol = 99;
    s.SUUpperOffset = 0.5;
    s.SULowerOffset = 0.5;
    s.MTEOffsetScale = 1;
    s.MTEOffsetUnits = "V";
    s.MTETotalFormat = "#,##0.000";
    s.SUBiasStdDev = 0.25;
    s.TestUncertainty = 0.6;
    s.MTEStandardUncertainty = 0.6; // the MTE bias row prints the MTE's own
    s.ProcessUncertainty = 0.5;
    s.IncludeMTEBias = 0;
    s.ErrorSourceTable[7][1] = "lim7";
    s.ErrorSourceTable[7][2] = "95";
    s.ErrorSourceTable[7][3] = test::Local("0.3");
    s.ErrorSourceTable[7][4] = "1";
    s.ErrorSourceTable[7][6] = "\u221E";
    s.BiasAnalysisDone = true;
    s.EstimatedDeviation = 0.00123456;
    s.BiasInput2 = {0, 0.98765, 0.5};
    pair.ui.captions["PctInTolBox"] = "95";
    pair.ui.captions["MTEPctInTolBox"] = "99";
    pair.ui.captions["MTEOffsetBox"] = test::Local("0.125");
}

TEST(RtfExportInWordProcessor, ConvertsToPdfWithHeadersPageNumbersTablesAndPicture) {
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
        GTEST_SKIP() << "soffice (libreoffice-writer-nogui) or pdftotext is not installed";
    }
    test::TempEnvironment env;
    QTemporaryDir dir;
    SummaryPair pair; // the fixture's analysis and main-window texts
    ReportDocument doc;
    doc.SetMargins(1260, 1080, 1080, 770);
    doc.ExportFile = dir.filePath(QStringLiteral("report.doc")).toStdString();
    doc.ExportFormat = 4;
    doc.StartDoc();
    doc.SetHdrFontSize(9);
    doc.SetHdrFontBold(true);
    doc.SetFooter("|- %d -|");
    doc.SetHeader("Measurement Decision Risk Analysis||Summary Report");
    SetExportHeaderFooter(doc);
    ExportSummaryReport(doc, pair.s);
    // The uncertainty report after the summary: its own header group from its new page on.
    doc.NewPage();
    doc.SetHeader("Measurement Decision Risk Analysis||Risk and Uncertainty Analysis Results");
    SetExportHeaderFooter(doc);
    EnterUncertaintyAnalysis(pair);
    ExportUncertaintyReport(doc, pair.s);
    const ConnectedPlotImage picPlot(96, kReportPlotWidth, 6000);
    ExportPicture(doc, (10080 - picPlot.image.Width()) / 2);
    doc.EndDoc();
    ASSERT_FALSE(doc.ExportError());

    const test::PdfConversion conversion =
        test::ConvertToPdf(soffice, QString::fromStdString(doc.ExportFile));
    ASSERT_TRUE(conversion.converted()) << conversion.why();
    const QString pdf = conversion.pdfs.front();
    const QString text = test::ToolOutput(QStringLiteral("pdftotext"),
                                          {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    const QStringList pages = text.split(QLatin1Char('\f'));
    ASSERT_GE(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Measurement Decision Risk Analysis")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Summary Report")));
    EXPECT_TRUE(pages[0].contains(QRegularExpression(QStringLiteral("-\\s*1\\s*-"))));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Risk Analysis Report")));
    // Table cells stay whole: label and value on one line.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Parameter:\\s+DC Volts"))));
    EXPECT_TRUE(
        text.contains(QRegularExpression(QStringLiteral("Accuracy Ratio:\\s+4\\s*:\\s*1"))));
    // Every page from the one with the uncertainty report's title on has the second header.
    const qsizetype first = pages.indexOf(
        QRegularExpression(QStringLiteral("(?s).*Measurement Uncertainty Analysis.*")));
    ASSERT_GT(first, 0) << text.toStdString();
    for (qsizetype page = first; page < pages.size(); ++page) {
        if (pages[page].trimmed().isEmpty()) {
            continue;
        }
        EXPECT_TRUE(pages[page].contains(QStringLiteral("Risk and Uncertainty Analysis Results")))
            << page;
        EXPECT_FALSE(pages[page].contains(QStringLiteral("Summary Report"))) << page;
        EXPECT_TRUE(
            pages[page].contains(QRegularExpression(QStringLiteral("-\\s*%1\\s*-").arg(page + 1))))
            << page;
    }
    // The figures in the program's separators (Local turns the escaped point into the escaped
    // decimal separator).
    for (const char* line : {
             "Subject Parameter\\s+0\\.5000\\s+0\\.5000\\s+95\\s+0\\.2500\\s+V",
             "Measuring Parameter\\s+0\\.1250\\s+0\\.1250\\s+99\\s+0\\.6000\\s+V",
             "SU Random\\s+0\\.3\\s+95\\s+lim7\\s+-\\s+V",
             "Total Process Uncertainty:\\s+0\\.5000 V",
             "Degrees of Freedom:\\s+Infinite",
             // 0.00123456 V, a derived figure: four significant digits.
             "Estimated Measurand Deviation:\\s+0\\.001235 V",
             "Measuring Parameter In-Tolerance Probability:\\s+98\\.77 %",
         }) {
        EXPECT_TRUE(text.contains(QRegularExpression(QString::fromStdString(test::Local(line)))))
            << line;
    }
    EXPECT_FALSE(text.contains(QStringLiteral("Estimated True Value:")));

    const QString images =
        test::ToolOutput(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    EXPECT_GE(images.split(QLatin1Char('\n'), Qt::SkipEmptyParts).size(), 3)
        << images.toStdString();
}

} // namespace
} // namespace vx
