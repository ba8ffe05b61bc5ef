// The report document `vs_Print`: one paginated document at a time, laid out in twips (1440 to
// the inch) as the report builders write into it, then painted to the screen, a printer or a
// PDF file (reports/ui/ReportPainter) or written as rich text by the export.
//
// Builders work as on a printer's page: they set the font, the left indent, the alignment code
// and the current position, append text (a line ends only at a line feed; a line feed alone adds
// an empty line), add tables, draw lines and place pictures. The document lays each line out at
// once, so that the current position read after a text is where the next one goes:
//
// - Positions are measured from the page's top-left corner. The current vertical position is the
//   top of the line being written.
// - Text wraps at a blank when it would pass the right margin and goes on at the left margin
//   plus the indent; a word wider than the line is cut where it must.
// - A line is as high as the tallest font on it; texts of one line share their baseline. A line
//   that would pass the bottom margin goes to the top margin of a new page.
// - Alignment code 7 centres a line between the margins; every other code aligns left.
// - A table starts on a line of its own at the left margin plus the indent; each cell's text
//   wraps at its blanks within its column, whose width grows to the widest word of its cells
//   (FitTableColumns), so that no figure is broken; a row that does not fit on the page moves
//   whole to the next one.
// - Pictures and lines are placed where they are asked for and do not move the position.
// - A block kept together (BeginKeep with the block's height, EndKeep after it) starts on a new
//   page when it would pass the bottom margin from where it begins, unless it begins at the top
//   of a page already; the export keeps its paragraphs and table rows together alike. The
//   document remembers the blocks it moved (MovedBlocks), by section and place, so that an
//   export of the report on show begins a new page before the same blocks as the preview
//   (SetBlocksOnNewPage), and the word processor shows it on the preview's pages.
// - A finished page carries the header and footer in force when it is finished: left, centre
//   and right parts separated by "|", "%d" the page number; the header in the header font (bold
//   as HdrFontBold says), the footer in the same font, never bold.
//
// Every operation is also kept, in order, as a recorded operation: tests read what a builder
// wrote, and the rich-text export replays them.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vx {

// Page furniture and body font settings.
struct ReportFont {
    std::string name = "Arial"; // an empty name draws in "Arial"
    double size = 10;           // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const ReportFont&) const = default;
};

// Measures texts in twips. The windows measure with the real fonts at 1440 dots per inch, so
// that preview, print and PDF lay out alike; tests give fixed widths.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    virtual double TextWidth(const ReportFont& font, const std::string& text) const = 0;
    // Height of a line of the font, and the distance from a line's top to its baseline.
    virtual double LineHeight(const ReportFont& font) const = 0;
    virtual double Ascent(const ReportFont& font) const = 0;
    // The family the font is drawn with, as a word processor names it: here the family name of
    // the font's name ("Arial" when it has none); the windows' measurer names the installed
    // family that stands in for it.
    virtual std::string FamilyName(const ReportFont& font) const;
    // The family class of that family, as a rich-text font table names it ("swiss" for a sans
    // face, "roman" for a serif one, "modern" for a fixed-pitch one, "script", "decor", "tech"
    // for symbols, "nil" when unknown), so that a word processor without the face substitutes
    // one of its kind: here by the family's name (RtfFontClassByName); the windows' measurer
    // reads the installed face's own classification first.
    virtual std::string FamilyClass(const ReportFont& font) const;
};

// Every character (UTF-8 code point) charWidth twips wide per point of font size; lines
// lineHeight twips high per point, the baseline at four fifths of it.
class FixedTextMeasurer final : public TextMeasurer {
public:
    explicit FixedTextMeasurer(double charWidth = 10, double lineHeight = 24)
        : charWidth_(charWidth), lineHeight_(lineHeight) {}
    double TextWidth(const ReportFont& font, const std::string& text) const override;
    double LineHeight(const ReportFont& font) const override { return lineHeight_ * font.size; }
    double Ascent(const ReportFont& font) const override { return LineHeight(font) * 0.8; }

private:
    double charWidth_;
    double lineHeight_;
};

// A table: per column an alignment ('<' left, '^' centre, '>' right) and a width in twips; rows
// of cells (missing cells are empty, cells beyond the columns are dropped).
struct ReportTableColumn {
    char align = '<';
    double width = 0;
    bool operator==(const ReportTableColumn&) const = default;
};
struct ReportTable {
    std::vector<ReportTableColumn> columns;
    std::vector<std::vector<std::string>> rows;
};

// Rows of a table laid out in one weight of the body font.
struct ReportTableRows {
    std::vector<std::vector<std::string>> rows;
    bool bold = false;
};

// A table's columns fitted to its cells so that no word (a run of characters without a blank,
// such as a figure) is ever broken inside: a column whose cells hold a word wider than the room
// inside it (its width less a padding on each side) widens to that word. The room comes first
// from the other columns' space beyond their longest line (nothing of theirs then wraps), then
// from their space beyond their longest word (theirs wrap at a blank); the table grows by what
// they cannot give. Columns whose words fit keep their widths. Each part's rows are measured in
// its font; a table laid out in parts (a bold heading, then its rows) fits them together, so that
// they keep one grid.
struct ReportTablePart {
    const std::vector<std::vector<std::string>>* rows = nullptr;
    ReportFont font;
};
inline constexpr double kTableCellPadding = 60; // twips inside each side of a cell
std::vector<ReportTableColumn> FitTableColumns(const TextMeasurer& measurer,
                                               std::vector<ReportTableColumn> columns,
                                               const std::vector<ReportTablePart>& parts);
// The room a table has on its page, from its left edge: a table fitted so that it would reach
// past limit (the paper's edge less a gutter) is narrowed to width (the body's right margin),
// every column in proportion (tables of one design keep one grid), and a column then narrower
// than its widest word widened to it again as above; no word is broken for it. A table within
// the limit keeps its fitted widths.
struct TableRoom {
    double limit = 0;
    double width = 0;
};
std::vector<ReportTableColumn> FitTableColumns(const TextMeasurer& measurer,
                                               std::vector<ReportTableColumn> columns,
                                               const std::vector<ReportTablePart>& parts,
                                               const TableRoom& room);
// The gutter a table keeps from the paper's right edge before it is narrowed to the body.
inline constexpr double kTablePaperGutter = 360;
// The format part of columns ("<5200|^1800;"), widths in whole twips.
std::string TableFormatString(const std::vector<ReportTableColumn>& columns);

// A table string: the format (per column an alignment character and a width, "|" between
// columns, ";" after the last), then the rows (cells separated by "|", each row ended by ";").
// "<5200|<3600;Parameter:|DC Volts;" is one row of two left columns; the format alone no row.
ReportTable ParseTableString(const std::string& text);
// The columns of a format part alone ("<5200|<3600;").
std::vector<ReportTableColumn> ParseTableFormat(const std::string& format);

// A picture: PNG bytes shown at width by height twips.
struct ReportPicture {
    std::string png;
    double width = 0;
    double height = 0;
};

// One thing placed on a page. Texts keep their top, baseline and width; lines their two ends
// (x, y) and (x2, y2); pictures their left, top, width and height.
struct ReportItem {
    enum class Kind { Text, Line, Picture };
    Kind kind = Kind::Text;
    double x = 0;
    double y = 0;
    double x2 = 0; // a line's second end; a text's or picture's right edge
    double y2 = 0; // a line's second end; a picture's bottom edge; a text's baseline
    ReportFont font;
    std::string text;
    std::shared_ptr<const ReportPicture> picture;
};

struct ReportPage {
    double width = 0;
    double height = 0;
    std::vector<ReportItem> items;
    // The header and footer texts as the page carries them ("%d" replaced).
    std::string header;
    std::string footer;
};

// One operation as a builder gave it.
enum class ReportOp {
    Preview,
    StartDoc,
    NewPage,
    EndDoc,
    FontName,
    FontSize,
    FontBold,
    TextAlign,
    IndentLeft,
    CurrentX,
    CurrentY,
    Style,
    Text,
    Paragraph,
    Table,
    Line,
    Picture,
    Header,
    Footer,
    HdrFontName,
    HdrFontSize,
    HdrFontBold,
    HdrFontItalic,
    HdrFontUnderline,
    ExportRaw,
    KeepBegin,
    KeepEnd,
};

// A block kept together, by its section (the pages begun by NewPage before it) and its place
// among the section's blocks (0 first).
struct KeptBlock {
    int section = 0;
    int block = 0;
    bool operator==(const KeptBlock&) const = default;
};

struct ReportOperation {
    ReportOp op;
    std::string text;           // texts, names, headers, raw export text
    std::vector<double> values; // sizes, flags (0/1), positions, line ends, picture place
    std::shared_ptr<const ReportTable> table;
    std::shared_ptr<const ReportPicture> picture;
};

// The parts of a text between separators (an empty text is one empty part).
std::vector<std::string> SplitText(const std::string& text, char separator);
// Every occurrence of from replaced by to, left to right.
std::string ReplaceAllText(std::string text, const std::string& from, const std::string& to);

// The twips of the page sizes and margins the reports are designed for.
inline constexpr double kLetterWidth = 12240;
inline constexpr double kLetterHeight = 15840;
// The margins the report layout is designed with (the preview window's document starts with
// them): left, right, top, bottom.
inline constexpr double kReportMarginLeft = 1260;
inline constexpr double kReportMarginRight = 1080;
inline constexpr double kReportMarginTop = 1080;
inline constexpr double kReportMarginBottom = 770;

class ReportDocument {
public:
    // Without a measurer the document measures with a FixedTextMeasurer.
    explicit ReportDocument(std::shared_ptr<const TextMeasurer> measurer = nullptr);

    void SetMeasurer(std::shared_ptr<const TextMeasurer> measurer);

    // Document. The preview switch keeps the document for display (on) or has it printed.
    void SetPreview(bool on);
    bool Preview() const { return preview_; }
    void StartDoc();
    void NewPage();
    void EndDoc();
    // Between StartDoc and EndDoc.
    bool IsOpen() const { return open_; }

    // Geometry, in twips.
    void SetPageSize(double width, double height);
    double PageWidth() const { return pageWidth_; }
    double PageHeight() const { return pageHeight_; }
    void SetMargins(double left, double right, double top, double bottom);
    double MarginLeft() const { return marginLeft_; }
    double MarginRight() const { return marginRight_; }
    double MarginTop() const { return marginTop_; }
    double MarginBottom() const { return marginBottom_; }
    double CurrentX() const { return x_; }
    double CurrentY() const { return lineTop_; }
    void SetCurrentX(double x);
    void SetCurrentY(double y);
    double IndentLeft() const { return indent_; }
    void SetIndentLeft(double indent);

    // Body font and alignment.
    void SetFontName(const std::string& name);
    const std::string& FontName() const { return font_.name; }
    void SetFontSize(double points);
    double FontSize() const { return font_.size; }
    void SetFontBold(bool bold);
    bool FontBold() const { return font_.bold; }
    void SetTextAlign(int code);
    int TextAlign() const { return align_; }
    // A named text style (recorded only).
    void AddStyle(const std::string& name, double value);

    // Content.
    void Text(const std::string& text);
    // The text as a paragraph of its own: on a new line, ended by a line end.
    void Paragraph(const std::string& text);
    void AddTable(const std::string& tableString);
    // A table from its format part and cell lists: a cell keeps "|" and ";" as text.
    // Either way the columns are fitted to the cells in the body font (FitTableColumns), and the
    // table's operation holds the fitted columns, which the export writes.
    void AddTable(const std::string& format, const std::vector<std::vector<std::string>>& rows);
    // The format of a table laid out in parts with one grid (a heading table in bold, then its
    // rows), its columns fitted to every part in the body font, each part in its weight.
    std::string FittedTableFormat(const std::string& format,
                                  const std::vector<ReportTableRows>& parts) const;
    void DrawLine(double x1, double y1, double x2, double y2);
    // The picture at its own size with its top-left corner at (left, top).
    void DrawPicture(std::shared_ptr<const ReportPicture> picture, double left, double top);

    // A block kept on one page: BeginKeep begins a new page first when a block of the given
    // height, in twips, would pass the bottom margin from the current position (not when the
    // position is at the top of a page) and tells whether it did; EndKeep ends the block.
    // A block asked to begin a new page (SetBlocksOnNewPage) begins one whatever room is left,
    // unless at the top of a page; its operation then says so (values {height, 1}), so that the
    // export breaks its page there too.
    bool BeginKeep(double height);
    void EndKeep();
    // The blocks of the document (of the last one once it has ended) that began a new page.
    const std::vector<KeptBlock>& MovedBlocks() const { return moved_; }
    // The blocks of the next document that begin a new page, held until its EndDoc.
    void SetBlocksOnNewPage(std::vector<KeptBlock> blocks) { onNewPage_ = std::move(blocks); }
    // The height of a line of the body font at the given size and weight, in twips.
    double LineHeightOf(double points, bool bold) const;
    // The width of a text in the font, in twips.
    double TextWidthOf(const ReportFont& font, const std::string& text) const;
    // The family a font name is drawn with, as the export names it (the measurer's), and that
    // family's class.
    std::string FontFamily(const std::string& name) const;
    std::string FontFamilyClass(const std::string& family) const;

    // Page furniture.
    void SetHeader(const std::string& text);
    const std::string& Header() const { return header_; }
    void SetFooter(const std::string& text);
    const std::string& Footer() const { return footer_; }
    void SetHdrFontName(const std::string& name);
    const std::string& HdrFontName() const { return hdrFont_.name; }
    void SetHdrFontSize(double points);
    double HdrFontSize() const { return hdrFont_.size; }
    void SetHdrFontBold(bool on);
    bool HdrFontBold() const { return hdrFont_.bold; }
    void SetHdrFontItalic(bool on);
    bool HdrFontItalic() const { return hdrFont_.italic; }
    void SetHdrFontUnderline(bool on);
    bool HdrFontUnderline() const { return hdrFont_.underline; }

    // Export: the file being written (empty when no export runs), its format (4 = rich text),
    // text written unchanged into the export at the current point, and the printable area's
    // left and right edges loaded by GetMargins.
    // While ExportFile is set and ExportFormat is 4, EndDoc writes the document's operations
    // from its StartDoc on to that file as rich text (reports/core/RtfWriter), replacing the
    // file only once the new one is whole; ExportError then tells why a write failed.
    std::string ExportFile;
    int ExportFormat = 0;
    const std::optional<std::string>& ExportError() const { return exportError_; }
    void ExportRaw(const std::string& text);
    void GetMargins();
    double x1() const { return x1_; }
    double x2() const { return x2_; }

    // What was written.
    const std::vector<ReportOperation>& Operations() const { return operations_; }
    // The pages finished so far (all of them once the document has ended).
    const std::vector<ReportPage>& Pages() const { return pages_; }

private:
    struct LineItem {
        ReportItem item;
        int align = 0;
    };

    void record(ReportOp op, std::string text = {}, std::vector<double> values = {});
    double lineStart() const { return marginLeft_ + indent_; }
    double rightEdge() const { return pageWidth_ - marginRight_; }
    // A table's room from the current line start (FitTableColumns).
    TableRoom tableRoom() const;
    double bodyBottom() const { return pageHeight_ - marginBottom_; }
    const ReportFont& drawFont() const;
    void writeRun(const std::string& text);
    void addRunItem(const std::string& text, double width);
    void endLine();
    void placeLine(double top);
    void addTable(std::shared_ptr<ReportTable> table, const std::string& text);
    void layoutTable(const ReportTable& table);
    void finishPage();
    void beginPage();
    void writeExport();
    void addFurniture(ReportPage& page, const std::string& text, const ReportFont& font,
                      double top);

    std::shared_ptr<const TextMeasurer> measurer_;
    std::vector<ReportOperation> operations_;
    std::size_t docStart_ = 0; // the operation of the open document's StartDoc
    std::optional<std::string> exportError_;
    std::vector<ReportPage> pages_;
    std::optional<ReportPage> page_; // the page being written
    KeptBlock nextBlock_;            // the place of the next kept block
    std::vector<KeptBlock> moved_;
    std::vector<KeptBlock> onNewPage_;

    bool preview_ = true;
    bool open_ = false;
    double pageWidth_ = kLetterWidth;
    double pageHeight_ = kLetterHeight;
    double marginLeft_ = 1440;
    double marginRight_ = 1440;
    double marginTop_ = 1440;
    double marginBottom_ = 1440;
    double x_ = 1440;
    double lineTop_ = 1440;
    double indent_ = 0;
    ReportFont font_;
    mutable ReportFont drawFont_;
    int align_ = 0;
    std::vector<LineItem> line_;

    std::string header_;
    std::string footer_;
    ReportFont hdrFont_;
    double x1_ = 0;
    double x2_ = 0;
};

// A place of the report layout, designed for the design margins (kReportMarginLeft,
// kReportMarginTop), on the document: it moves with the document's left and top margins.
inline double LayoutX(const ReportDocument& doc, double x) {
    return x + doc.MarginLeft() - kReportMarginLeft;
}
inline double LayoutY(const ReportDocument& doc, double y) {
    return y + doc.MarginTop() - kReportMarginTop;
}

// The preview's scroll steps from the height and width of the document view in twips: the large
// step the greater of 1 and the whole part of a fifth, the small step a tenth of the large one.
struct PreviewScrollSteps {
    double verticalLarge = 1;
    double verticalSmall = 0.1;
    double horizontalLarge = 1;
    double horizontalSmall = 0.1;
};
PreviewScrollSteps ScrollStepsFor(double height, double width);

} // namespace vx
