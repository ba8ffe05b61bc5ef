/*
 * Lays a report out on pages while recording its calls as operations, from which an RTF file can
 * be written. Text gathers as items in line_; endLine breaks the page when needed, and placeLine
 * moves the items to page_. Tables have their columns fitted to their words first and then go
 * straight to page_, row by row. finishPage adds header and footer and moves the page to pages_.
 * Text and tables are laid out between StartDoc and EndDoc; outside that span they are recorded
 * without reaching a page. EndDoc closes the last page and exports what was recorded since
 * StartDoc.
 */
#include "reports/core/ReportDocument.h"

#include "frame/plain/FontFamilyName.h"
#include "reports/core/RtfWriter.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace vx {

namespace {

// Taken twice per column when measuring and again when laying out. The two must agree, or a column
// made just wide enough for a word would still break it.
constexpr double kCellPadding = kTableCellPadding;

// In UTF-8 the bytes after the first of a character have the form 10xxxxxx, so counting the other
// bytes counts characters: "é" is C3 A9 and counts as one.
bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The byte length of the first n code points of text (all of it when shorter).
std::size_t CodePointPrefix(const std::string& text, std::size_t n) {
    // Each round takes a first byte and then the continuation bytes behind it, so a cut never
    // splits a character. For "aéb" and n = 2 the result is 3 bytes.
    std::size_t i = 0;
    while (i < text.size() && n > 0) {
        ++i;
        while (i < text.size() && IsContinuationByte(text[i])) {
            ++i;
        }
        --n;
    }
    return i;
}

std::size_t CodePointCount(const std::string& text) {
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return !IsContinuationByte(c); }));
}

// The longest prefix of text that fits in width: cut after a word (at a blank) when one fits;
// otherwise, when mustPlace, as many characters as fit (at least one). Returns the prefix length
// and the offset where the rest starts (blanks at the cut skipped); 0, 0 when nothing fits.
struct Cut {
    std::size_t length = 0;
    std::size_t rest = 0;
};
Cut FitPrefix(const TextMeasurer& measurer, const ReportFont& font, const std::string& text,
              double width, bool mustPlace) {
    // Searches from the end, so the first prefix that fits is the longest one ending at a word. In
    // "one two  three" the last blank is at 8; the run before it shrinks end to 7 and rest moves
    // to 9, which gives "one two" and leaves "three".
    for (std::size_t i = text.size(); i-- > 0;) {
        if (text[i] != ' ') {
            continue;
        }
        std::size_t end = i;
        while (end > 0 && text[end - 1] == ' ') {
            --end;
        }
        // Nothing but blanks stands before this point, so there is no word to cut after. With
        // mustPlace the text is then cut by characters below.
        if (end == 0) {
            break;
        }
        if (measurer.TextWidth(font, text.substr(0, end)) <= width) {
            std::size_t rest = i;
            while (rest < text.size() && text[rest] == ' ') {
                ++rest;
            }
            return {end, rest};
        }
        i = end; // past the run of blanks
    }
    if (!mustPlace) {
        return {};
    }
    const std::size_t count = CodePointCount(text);
    // Starts at one character without measuring it, so a character wider than the width is still
    // placed. Callers that loop until the text is used up depend on this progress.
    std::size_t fit = 1;
    while (fit < count &&
           measurer.TextWidth(font, text.substr(0, CodePointPrefix(text, fit + 1))) <= width) {
        ++fit;
    }
    const std::size_t length = CodePointPrefix(text, fit);
    return {length, length};
}

// The lines of a cell's text wrapped within width (line feeds end lines too).
std::vector<std::string> WrapCell(const TextMeasurer& measurer, const ReportFont& font,
                                  const std::string& text, double width) {
    std::vector<std::string> lines;
    for (std::string paragraph : SplitText(text, '\n')) {
        if (!paragraph.empty() && paragraph.back() == '\r') {
            paragraph.pop_back();
        }
        // Ends because each round removes at least one character. The last piece is added after
        // the loop, so an empty paragraph still yields one line and a cell has a line even when it
        // has no text.
        while (measurer.TextWidth(font, paragraph) > width) {
            const Cut cut = FitPrefix(measurer, font, paragraph, width, true);
            lines.push_back(paragraph.substr(0, cut.length));
            paragraph.erase(0, cut.rest);
        }
        lines.push_back(paragraph);
    }
    return lines;
}

// The widest word (a run without blanks) and the widest line of a cell, in twips.
struct CellExtent {
    double word = 0;
    double line = 0;
};
CellExtent MeasureCell(const TextMeasurer& measurer, const ReportFont& font,
                       const std::string& text) {
    CellExtent extent;
    // Line feeds and a carriage return before them are handled as in WrapCell, so a line measured
    // here is the same line that is wrapped there.
    for (std::string line : SplitText(text, '\n')) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        extent.line = std::max(extent.line, measurer.TextWidth(font, line));
        for (const std::string& word : SplitText(line, ' ')) {
            if (!word.empty()) {
                extent.word = std::max(extent.word, measurer.TextWidth(font, word));
            }
        }
    }
    return extent;
}

// Takes up to amount twips from the columns other than skip, each down to its floor; returns
// what is still wanting.
double TakeRoom(std::vector<ReportTableColumn>& columns, const std::vector<double>& floors,
                std::size_t skip, double amount) {
    // Columns give from left to right, each as much as it can before the next is asked. With
    // widths 100, 80, 60, floors 70, 75, 60, skip 2 and amount 32, the first gives 30, the second
    // 2, and 0 is returned.
    for (std::size_t j = 0; j < columns.size() && amount > 0; ++j) {
        const double spare = columns[j].width - floors[j];
        // A column already at or below its floor gives nothing; without this test a negative spare
        // would widen it and raise the amount still wanted.
        if (j == skip || spare <= 0) {
            continue;
        }
        const double take = std::min(spare, amount);
        columns[j].width -= take;
        amount -= take;
    }
    return amount;
}

} // namespace

namespace {

// What each column needs, padding included: for its widest word, and to wrap nothing.
struct ColumnNeeds {
    std::vector<double> word;
    std::vector<double> line;
};
ColumnNeeds MeasureColumns(const TextMeasurer& measurer, std::size_t n,
                           const std::vector<ReportTablePart>& parts) {
    ColumnNeeds needs{std::vector<double>(n, 0), std::vector<double>(n, 0)};
    for (const ReportTablePart& part : parts) {
        if (!part.rows) {
            continue;
        }
        for (const std::vector<std::string>& row : *part.rows) {
            // Cells beyond the column count are not measured, as they are not laid out either, and
            // a short row leaves the needs of its missing columns as they are.
            for (std::size_t c = 0; c < n && c < row.size(); ++c) {
                const CellExtent extent = MeasureCell(measurer, part.font, row[c]);
                // A column whose cells are all empty keeps a need of 0, without padding. It is
                // then never widened, and its whole width can be given to the others.
                if (extent.line > 0) {
                    needs.word[c] =
                        std::max(needs.word[c], std::ceil(extent.word) + 2 * kCellPadding);
                    needs.line[c] =
                        std::max(needs.line[c], std::ceil(extent.line) + 2 * kCellPadding);
                }
            }
        }
    }
    return needs;
}

// Takes amount twips from the columns, first down to their longest lines, then down to their
// longest words; returns what is still wanting.
double TakeRoomInTwoSteps(std::vector<ReportTableColumn>& columns, const ColumnNeeds& needs,
                          std::size_t skip, double amount) {
    const std::size_t n = columns.size();
    std::vector<double> lineFloors(n);
    for (std::size_t j = 0; j < n; ++j) {
        // The line floor never lies below the word floor, so the first pass cannot take a column's
        // room for its widest word.
        lineFloors[j] = std::max(needs.line[j], needs.word[j]);
    }
    // The inner call runs first, and what it could not find is the amount of the outer one. A
    // column of 200 with line need 150 and word need 80, asked for 100, gives 50 in the first pass
    // and 50 in the second, and nothing is left wanting.
    return TakeRoom(columns, needs.word, skip, TakeRoom(columns, lineFloors, skip, amount));
}

std::vector<ReportTableColumn> WidenToWords(std::vector<ReportTableColumn> columns,
                                            const ColumnNeeds& needs) {
    // One pass is enough: a column already widened cannot be taken below its word need again, and
    // one not yet reached that is too narrow has nothing to give.
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const double wanting = needs.word[c] - columns[c].width;
        if (wanting <= 0) {
            continue;
        }
        columns[c].width = needs.word[c];
        // The unmet rest is dropped on purpose of the rule that words stay whole: when a column
        // needs 30 more and the others can spare 20, the table becomes 10 wider.
        TakeRoomInTwoSteps(columns, needs, c, wanting);
    }
    return columns;
}

double TotalWidth(const std::vector<ReportTableColumn>& columns) {
    double total = 0;
    for (const ReportTableColumn& column : columns) {
        total += column.width;
    }
    return total;
}

} // namespace

std::vector<ReportTableColumn> FitTableColumns(const TextMeasurer& measurer,
                                               std::vector<ReportTableColumn> columns,
                                               const std::vector<ReportTablePart>& parts) {
    // Without a room to keep to, the total width may grow as far as the words require.
    const ColumnNeeds needs = MeasureColumns(measurer, columns.size(), parts);
    return WidenToWords(std::move(columns), needs);
}

std::vector<ReportTableColumn> FitTableColumns(const TextMeasurer& measurer,
                                               std::vector<ReportTableColumn> columns,
                                               const std::vector<ReportTablePart>& parts,
                                               const TableRoom& room) {
    const ColumnNeeds needs = MeasureColumns(measurer, columns.size(), parts);
    columns = WidenToWords(std::move(columns), needs);
    const double total = TotalWidth(columns);
    // A table past room.width but within room.limit keeps its widths. With limit 11000 and width
    // 9000, a table of 10000 stays, while one of 12000 is scaled and its column of 4000 becomes
    // 3000.
    if (total > room.limit && total > room.width && room.width > 0) {
        // Every column in proportion, so that tables of one design keep one grid; then a column
        // narrower than its widest word widens to it again, from the others' room.
        for (ReportTableColumn& column : columns) {
            // Rounding down keeps the scaled sum within room.width. The widening that follows can
            // pass it again when the words leave no column with room to spare.
            column.width = std::floor(column.width * room.width / total);
        }
        columns = WidenToWords(std::move(columns), needs);
    }
    return columns;
}

// Writes the form that ParseTableFormat reads, with widths rounded up so that no column loses
// room: '<' with 1200.4 and '>' with 800 become "<1201|>800;".
std::string TableFormatString(const std::vector<ReportTableColumn>& columns) {
    std::string format;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        format += (c > 0 ? "|" : "") + std::string(1, columns[c].align) +
                  std::to_string(static_cast<long long>(std::ceil(columns[c].width)));
    }
    return format + ";";
}

// Empty parts are kept, so positions match columns: "a||b" gives three parts. An empty text gives
// one empty part, so the result is never empty and callers may use back() unchecked.
std::vector<std::string> SplitText(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        if (end == std::string::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

// The search goes on behind the inserted text, so a replacement that contains from is not replaced
// again. from must not be empty, since an empty text is found at every position.
std::string ReplaceAllText(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

std::string TextMeasurer::FamilyName(const ReportFont& font) const {
    const std::string family = FontFamilyName(font.name);
    // A name that resolves to no family becomes Arial, and FamilyClass goes through this same
    // fallback, so family and class belong together.
    return family.empty() ? std::string("Arial") : family;
}

std::string TextMeasurer::FamilyClass(const ReportFont& font) const {
    return RtfFontClassByName(FamilyName(font));
}

double FixedTextMeasurer::TextWidth(const ReportFont& font, const std::string& text) const {
    // Counts characters, not bytes, so accented text is as wide as plain text of the same length.
    // Bold makes no difference to the result.
    return static_cast<double>(CodePointCount(text)) * charWidth_ * font.size;
}

std::vector<ReportTableColumn> ParseTableFormat(const std::string& format) {
    std::vector<ReportTableColumn> columns;
    for (const std::string& descriptor : SplitText(format, '|')) {
        // Every descriptor gives a column, even an empty or unreadable one, so that later columns
        // still match their cells. A missing alignment or width leaves the default of
        // ReportTableColumn.
        ReportTableColumn column;
        std::size_t at = 0;
        while (at < descriptor.size() && descriptor[at] == ' ') {
            ++at;
        }
        if (at < descriptor.size() &&
            (descriptor[at] == '<' || descriptor[at] == '^' || descriptor[at] == '>')) {
            column.align = descriptor[at++];
        }
        double width = 0;
        const char* first = descriptor.data() + at;
        const char* last = descriptor.data() + descriptor.size();
        // from_chars ignores the locale and skips no blanks, so " >1200" gives '>' and 1200, while
        // "> 1200" keeps the default width. It also accepts "inf" and "nan", which the finite test
        // turns away.
        if (std::from_chars(first, last, width).ec == std::errc() && std::isfinite(width) &&
            width > 0) {
            column.width = width;
        }
        columns.push_back(column);
    }
    return columns;
}

ReportTable ParseTableString(const std::string& text) {
    ReportTable table;
    // The first ";" ends the format. "<1000|>500;a|b;c|d;" gives two columns and the rows a, b and
    // c, d; a text without ";" is all format and gives no rows.
    const std::size_t formatEnd = text.find(';');
    if (formatEnd == std::string::npos) {
        table.columns = ParseTableFormat(text);
        return table;
    }
    table.columns = ParseTableFormat(text.substr(0, formatEnd));
    std::vector<std::string> rows = SplitText(text.substr(formatEnd + 1), ';');
    // The text after the last ";" is a row only when there is something in it.
    if (rows.back().empty()) {
        rows.pop_back();
    }
    for (const std::string& row : rows) {
        table.rows.push_back(SplitText(row, '|'));
    }
    return table;
}

PreviewScrollSteps ScrollStepsFor(double height, double width) {
    PreviewScrollSteps steps;
    // A large step is a fifth of the extent, at least 1, and a small step a tenth of that: a
    // height of 1000 gives 200 and 20, a height of 3 gives 1 and 0.1.
    steps.verticalLarge = std::max(1.0, std::floor(height / 5));
    steps.verticalSmall = steps.verticalLarge / 10;
    steps.horizontalLarge = std::max(1.0, std::floor(width / 5));
    steps.horizontalSmall = steps.horizontalLarge / 10;
    return steps;
}

ReportDocument::ReportDocument(std::shared_ptr<const TextMeasurer> measurer) {
    SetMeasurer(std::move(measurer));
}

void ReportDocument::SetMeasurer(std::shared_ptr<const TextMeasurer> measurer) {
    // A null measurer is replaced by the fixed one, so measurer_ is never null and the layout code
    // uses it without checking.
    measurer_ = measurer ? std::move(measurer) : std::make_shared<FixedTextMeasurer>();
}

void ReportDocument::record(ReportOp op, std::string text, std::vector<double> values) {
    // Table and picture start as null. The callers that have one set it on operations_.back()
    // right after this call, so nothing else may be recorded in between.
    operations_.push_back({op, std::move(text), std::move(values), nullptr, nullptr});
}

const ReportFont& ReportDocument::drawFont() const {
    // Refreshes one shared member and returns a reference to it: a caller that holds the reference
    // sees later font changes after the next call. font_ itself keeps the blank name; only the
    // copy gets Arial.
    drawFont_ = font_;
    if (drawFont_.name.find_first_not_of(' ') == std::string::npos) {
        drawFont_.name = "Arial";
    }
    return drawFont_;
}

// ---- Document ----

void ReportDocument::SetPreview(bool on) {
    record(ReportOp::Preview, {}, {on ? 1.0 : 0.0});
    preview_ = on;
}

void ReportDocument::StartDoc() {
    // Taken before StartDoc is recorded, so the exported range begins with that operation.
    docStart_ = operations_.size();
    exportError_.reset();
    record(ReportOp::StartDoc);
    pages_.clear();
    line_.clear();
    // Blocks are numbered afresh in each run, so the positions held in onNewPage_ can match the
    // same blocks when a report is built again. onNewPage_ is therefore not cleared here but in
    // EndDoc.
    nextBlock_ = {};
    moved_.clear();
    open_ = true;
    beginPage();
}

void ReportDocument::NewPage() {
    record(ReportOp::NewPage);
    if (!open_) {
        return;
    }
    // Block numbers restart after each explicit page break, so a block added before the break does
    // not shift the positions of those after it.
    nextBlock_ = {nextBlock_.section + 1, 0};
    // The unfinished line must be placed before the page closes; beginPage does not clear line_,
    // so its text would otherwise turn up on the next page.
    placeLine(lineTop_);
    finishPage();
    beginPage();
}

void ReportDocument::EndDoc() {
    record(ReportOp::EndDoc);
    if (!open_) {
        return;
    }
    placeLine(lineTop_);
    finishPage();
    open_ = false;
    // Requests to move blocks hold for one run. moved_ is kept until the next StartDoc, so it can
    // still be read after the document ends.
    onNewPage_.clear();
    if (!ExportFile.empty() && ExportFormat == 4) {
        writeExport();
    }
}

void ReportDocument::writeExport() {
    // Just the operations of the current run are exported, while page size and margins are those
    // in force at EndDoc.
    const std::vector<ReportOperation> ops(operations_.begin() + std::ptrdiff_t(docStart_),
                                           operations_.end());
    RtfPage page;
    page.width = pageWidth_;
    page.height = pageHeight_;
    page.marginLeft = marginLeft_;
    page.marginRight = marginRight_;
    page.marginTop = marginTop_;
    page.marginBottom = marginBottom_;
    // Fonts are resolved by the document's own measurer, so the file names the same families the
    // pages were measured with.
    page.fontFamily = [this](const std::string& name) { return FontFamily(name); };
    page.fontClass = [this](const std::string& family) { return FontFamilyClass(family); };
    std::string error;
    if (!WriteRtfFile(ExportFile, RtfFromOperations(ops, page), &error)) {
        exportError_ = error.empty() ? std::string("The file could not be written.") : error;
    }
}

void ReportDocument::beginPage() {
    // The page takes its size now, so a later SetPageSize does not change the recorded size of a
    // page already begun. line_ is left alone because endLine may carry a line over to the new
    // page.
    page_.emplace();
    page_->width = pageWidth_;
    page_->height = pageHeight_;
    lineTop_ = marginTop_;
    x_ = lineStart();
}

void ReportDocument::finishPage() {
    if (!page_) {
        return;
    }
    ReportPage page = std::move(*page_);
    page_.reset();
    // The page is not yet in pages_, hence the 1. Header and footer are filled in when a page
    // ends, so a text set while the page is being written applies to it.
    const std::string number = std::to_string(pages_.size() + 1);
    page.header = ReplaceAllText(header_, "%d", number);
    page.footer = ReplaceAllText(footer_, "%d", number);
    ReportFont headerFont = hdrFont_;
    if (headerFont.name.find_first_not_of(' ') == std::string::npos) {
        headerFont.name = "Arial";
    }
    ReportFont footerFont = headerFont;
    footerFont.bold = false;
    const double headerHeight = measurer_->LineHeight(headerFont);
    const double footerHeight = measurer_->LineHeight(footerFont);
    // Centres the header's line in the top margin: a margin of 1440 and a line of 240 put it at
    // 600. A line taller than the margin starts at the paper's edge instead of above it.
    addFurniture(page, page.header, headerFont, std::max(0.0, (marginTop_ - headerHeight) / 2));
    addFurniture(page, page.footer, footerFont,
                 bodyBottom() + std::max(0.0, (marginBottom_ - footerHeight) / 2));
    pages_.push_back(std::move(page));
}

void ReportDocument::addFurniture(ReportPage& page, const std::string& text, const ReportFont& font,
                                  double top) {
    if (text.empty()) {
        return;
    }
    const std::vector<std::string> parts = SplitText(text, '|');
    const double left = marginLeft_;
    const double right = rightEdge();
    // The parts are left, centre and right, and further ones are ignored; "||Page 3" fills the
    // right place alone. Between edges 1000 and 11000 a centred text 2000 wide starts at 5000.
    for (std::size_t i = 0; i < parts.size() && i < 3; ++i) {
        if (parts[i].empty()) {
            continue;
        }
        const double width = measurer_->TextWidth(font, parts[i]);
        double x = left;
        if (i == 1) {
            x = left + (right - left - width) / 2;
        } else if (i == 2) {
            x = right - width;
        }
        ReportItem item;
        item.kind = ReportItem::Kind::Text;
        item.x = x;
        item.y = top;
        item.x2 = x + width;
        // For texts y2 is the baseline, not the bottom of the line; placeLine and layoutTable set
        // it the same way.
        item.y2 = top + measurer_->Ascent(font);
        item.font = font;
        item.text = parts[i];
        page.items.push_back(std::move(item));
    }
}

// ---- Geometry ----

void ReportDocument::SetPageSize(double width, double height) {
    // Both sizes must be positive or neither is taken, so width and height always change as a
    // pair.
    if (width > 0 && height > 0) {
        pageWidth_ = width;
        pageHeight_ = height;
    }
}

void ReportDocument::SetMargins(double left, double right, double top, double bottom) {
    marginLeft_ = left;
    marginRight_ = right;
    marginTop_ = top;
    marginBottom_ = bottom;
    // With text already on the line, x_ stays put so that the next run follows the last one
    // instead of overprinting it.
    if (line_.empty()) {
        x_ = lineStart();
    }
}

void ReportDocument::SetCurrentX(double x) {
    record(ReportOp::CurrentX, {}, {x});
    // The line being written is not ended, so text before and after the move shares one baseline,
    // and its alignment is still decided by the first item.
    x_ = x;
}

void ReportDocument::SetCurrentY(double y) {
    record(ReportOp::CurrentY, {}, {y});
    // What was written on the line so far stays where it was written.
    placeLine(lineTop_);
    lineTop_ = y;
}

void ReportDocument::SetIndentLeft(double indent) {
    record(ReportOp::IndentLeft, {}, {indent});
    // x_ is not moved, so text on a line already begun continues where it was.
    indent_ = indent;
}

// ---- Fonts ----

void ReportDocument::SetFontName(const std::string& name) {
    record(ReportOp::FontName, name);
    font_.name = name;
}

void ReportDocument::SetFontSize(double points) {
    record(ReportOp::FontSize, {}, {points});
    // A size that is zero, negative or not finite leaves the font unchanged, although the
    // operation has been recorded with the value as given.
    if (points > 0 && std::isfinite(points)) {
        font_.size = points;
    }
}

void ReportDocument::SetFontBold(bool bold) {
    record(ReportOp::FontBold, {}, {bold ? 1.0 : 0.0});
    font_.bold = bold;
}

void ReportDocument::SetTextAlign(int code) {
    record(ReportOp::TextAlign, {}, {static_cast<double>(code)});
    align_ = code;
}

void ReportDocument::AddStyle(const std::string& name, double value) {
    // Styles go into the record alone and do not affect the page layout.
    record(ReportOp::Style, name, {value});
}

// ---- Text ----

void ReportDocument::Text(const std::string& text) {
    record(ReportOp::Text, text);
    if (!open_) {
        return;
    }
    // Each line feed ends a line, but the text after the last one stays open: "a\nb" finishes the
    // line with a, and the next Text continues right after b.
    std::size_t start = 0;
    for (;;) {
        const std::size_t feed = text.find('\n', start);
        std::string run =
            text.substr(start, feed == std::string::npos ? std::string::npos : feed - start);
        if (!run.empty() && run.back() == '\r') {
            run.pop_back();
        }
        writeRun(run);
        if (feed == std::string::npos) {
            return;
        }
        endLine();
        start = feed + 1;
    }
}

void ReportDocument::Paragraph(const std::string& text) {
    record(ReportOp::Paragraph, text);
    if (!open_) {
        return;
    }
    // Ends a line left open by Text, so the paragraph starts on its own line. An empty paragraph
    // still advances by one line, because endLine runs regardless.
    if (!line_.empty()) {
        endLine();
    }
    writeRun(text);
    endLine();
}

void ReportDocument::writeRun(const std::string& text) {
    std::string rest = text;
    while (!rest.empty()) {
        const ReportFont& font = drawFont();
        const double width = measurer_->TextWidth(font, rest);
        const double room = rightEdge() - x_;
        if (width <= room) {
            addRunItem(rest, width);
            return;
        }
        // At the start of a line something must be placed; further along the line a text
        // with no blank to cut at goes on the next line whole.
        const bool lineStarts = line_.empty() && x_ <= lineStart();
        // The loop cannot stall: if nothing fits here, endLine empties the line and resets x_, and
        // the next round then has to place at least one character.
        const Cut cut = FitPrefix(*measurer_, font, rest, room, lineStarts);
        if (cut.length > 0) {
            const std::string part = rest.substr(0, cut.length);
            addRunItem(part, measurer_->TextWidth(font, part));
        }
        // When nothing was placed the whole text is kept for the next line. Otherwise cut.rest
        // also drops the blanks at the cut, so the new line begins with a word.
        rest.erase(0, cut.length > 0 ? cut.rest : 0);
        endLine();
    }
}

void ReportDocument::addRunItem(const std::string& text, double width) {
    LineItem entry;
    entry.item.kind = ReportItem::Kind::Text;
    entry.item.x = x_;
    entry.item.x2 = x_ + width;
    // Font and alignment are stored with the item because they may change before the line ends. y
    // is left to placeLine, as the baseline depends on the tallest item of the whole line.
    entry.item.font = drawFont();
    entry.item.text = text;
    entry.align = align_;
    line_.push_back(std::move(entry));
    x_ += width;
}

// Ends the line being written: it goes on the page (on a new page when it would pass the
// bottom margin) and the position moves to the start of the next line.
void ReportDocument::endLine() {
    // An empty line is as high as the current font; a line with text is as high as its tallest
    // item, whatever the current font is by then.
    double height = measurer_->LineHeight(drawFont());
    if (!line_.empty()) {
        height = 0;
        for (const LineItem& entry : line_) {
            height = std::max(height, measurer_->LineHeight(entry.item.font));
        }
    }
    double top = lineTop_;
    // The second test keeps a line taller than the body on the page it starts; without it an empty
    // page would be added first. line_ survives the change of page, so its items land on the new
    // one.
    if (top + height > bodyBottom() && top > marginTop_) {
        finishPage();
        beginPage();
        top = marginTop_;
    }
    placeLine(top);
    lineTop_ = top + height;
    x_ = lineStart();
}

// Puts the texts of the line being written on the page with their top at top, sharing one
// baseline; a line written with alignment code 7 is centred between the margins.
void ReportDocument::placeLine(double top) {
    if (line_.empty() || !page_) {
        line_.clear();
        return;
    }
    // With ascents 200 and 150 and top 1000 the baseline is 1200 for both items, and the smaller
    // one starts at 1050.
    double ascent = 0;
    for (const LineItem& entry : line_) {
        ascent = std::max(ascent, measurer_->Ascent(entry.item.font));
    }
    double shift = 0;
    // The first item decides for the whole line. A line from 1000 to 3000 between margins at 1000
    // and 11000 is shifted by 4000, and all its items move together so their spacing stays.
    if (line_.front().align == 7) {
        const double width = line_.back().item.x2 - line_.front().item.x;
        shift = marginLeft_ + (rightEdge() - marginLeft_ - width) / 2 - line_.front().item.x;
    }
    for (LineItem& entry : line_) {
        ReportItem& item = entry.item;
        item.x += shift;
        item.x2 += shift;
        item.y2 = top + ascent;
        item.y = item.y2 - measurer_->Ascent(item.font);
        page_->items.push_back(std::move(item));
    }
    line_.clear();
}

// ---- Tables ----

void ReportDocument::AddTable(const std::string& tableString) {
    addTable(std::make_shared<ReportTable>(ParseTableString(tableString)), tableString);
}

void ReportDocument::AddTable(const std::string& format,
                              const std::vector<std::vector<std::string>>& rows) {
    auto table = std::make_shared<ReportTable>();
    // The format ends at the first ";" or runs to the end of the string. The rows arrive as
    // separate cells, so "|" and ";" inside a cell remain ordinary text here.
    table->columns = ParseTableFormat(format.substr(0, format.find(';')));
    table->rows = rows;
    addTable(std::move(table), format);
}

// The table's columns fitted to its cells in the font it is laid out in, so that the document
// and the export show the same grid.
void ReportDocument::addTable(std::shared_ptr<ReportTable> table, const std::string& text) {
    if (open_) {
        // Fitting comes before recording and layout because both use this one table. The operation
        // shares it by pointer, so a later change to its columns would make the export differ from
        // the page.
        table->columns =
            FitTableColumns(*measurer_, table->columns, {{&table->rows, drawFont()}}, tableRoom());
    }
    record(ReportOp::Table, text);
    operations_.back().table = table;
    if (open_) {
        layoutTable(*table);
    }
}

std::string ReportDocument::FittedTableFormat(const std::string& format,
                                              const std::vector<ReportTableRows>& parts) const {
    std::vector<ReportTablePart> measured;
    // All parts are measured together, each in its own weight, so tables written one after another
    // with the returned format share a grid. The pointers go into parts and are used during this
    // call alone.
    for (const ReportTableRows& part : parts) {
        ReportFont font = drawFont();
        font.bold = part.bold;
        measured.push_back({&part.rows, font});
    }
    return TableFormatString(FitTableColumns(
        *measurer_, ParseTableFormat(format.substr(0, format.find(';'))), measured, tableRoom()));
}

TableRoom ReportDocument::tableRoom() const {
    // Both widths start where a table starts: one reaches to the paper's edge less the gutter, the
    // other to the right margin.
    return {pageWidth_ - kTablePaperGutter - lineStart(), rightEdge() - lineStart()};
}

void ReportDocument::layoutTable(const ReportTable& table) {
    // An open line is ended first, so the table starts below it. The caller must have checked that
    // the document is open, since page_ is used without a test.
    if (!line_.empty()) {
        endLine();
    }
    const ReportFont& font = drawFont();
    const double lineHeight = measurer_->LineHeight(font);
    const double ascent = measurer_->Ascent(font);
    for (const std::vector<std::string>& row : table.rows) {
        std::vector<std::vector<std::string>> cells(table.columns.size());
        std::size_t lines = 1;
        for (std::size_t c = 0; c < table.columns.size(); ++c) {
            // Never negative, so a column narrower than its padding still wraps, one character to
            // a line. A row with too few cells is filled with empty ones.
            const double room = std::max(0.0, table.columns[c].width - 2 * kCellPadding);
            cells[c] = WrapCell(*measurer_, font, c < row.size() ? row[c] : std::string(), room);
            lines = std::max(lines, cells[c].size());
        }
        const double height = static_cast<double>(lines) * lineHeight;
        // A row is moved whole and never split between pages. One taller than the body stays at
        // the top of its page and runs past the bottom.
        if (lineTop_ + height > bodyBottom() && lineTop_ > marginTop_) {
            finishPage();
            beginPage();
        }
        double left = lineStart();
        for (std::size_t c = 0; c < table.columns.size(); ++c) {
            const ReportTableColumn& column = table.columns[c];
            for (std::size_t l = 0; l < cells[c].size(); ++l) {
                const std::string& text = cells[c][l];
                if (text.empty()) {
                    continue;
                }
                const double width = measurer_->TextWidth(font, text);
                // The default is left alignment, one padding in from the column's edge. Centring
                // uses the full column width: with left 1000, width 1000 and text 300 it starts at
                // 1350.
                double x = left + kCellPadding;
                if (column.align == '^') {
                    x = left + (column.width - width) / 2;
                } else if (column.align == '>') {
                    x = left + column.width - kCellPadding - width;
                }
                ReportItem item;
                item.kind = ReportItem::Kind::Text;
                item.x = x;
                item.x2 = x + width;
                item.y = lineTop_ + static_cast<double>(l) * lineHeight;
                item.y2 = item.y + ascent;
                item.font = font;
                item.text = text;
                page_->items.push_back(std::move(item));
            }
            left += column.width;
        }
        // The whole row advances by its tallest cell, so the next row starts below all wrapped
        // lines, also those of neighbouring cells.
        lineTop_ += height;
    }
    x_ = lineStart();
}

// ---- Drawing ----

void ReportDocument::DrawLine(double x1, double y1, double x2, double y2) {
    record(ReportOp::Line, {}, {x1, y1, x2, y2});
    // The coordinates are used as given; the writing position does not move and no page break is
    // tried.
    if (!page_) {
        return;
    }
    ReportItem item;
    item.kind = ReportItem::Kind::Line;
    item.x = x1;
    item.y = y1;
    item.x2 = x2;
    item.y2 = y2;
    page_->items.push_back(std::move(item));
}

void ReportDocument::DrawPicture(std::shared_ptr<const ReportPicture> picture, double left,
                                 double top) {
    if (!picture) {
        return;
    }
    record(ReportOp::Picture, {}, {left, top, picture->width, picture->height});
    // The operation and the page item share one picture. The pointer is moved from at the very
    // end, after its width and height have been read.
    operations_.back().picture = picture;
    if (!page_) {
        return;
    }
    ReportItem item;
    item.kind = ReportItem::Kind::Picture;
    item.x = left;
    item.y = top;
    item.x2 = left + picture->width;
    item.y2 = top + picture->height;
    item.picture = std::move(picture);
    page_->items.push_back(std::move(item));
}

// ---- Blocks kept together ----

bool ReportDocument::BeginKeep(double height) {
    // The position is taken and the counter raised whether or not the block moves, so the
    // numbering depends on the order of calls alone and not on how the pages fall.
    const KeptBlock block = nextBlock_;
    ++nextBlock_.block;
    const bool asked = std::find(onNewPage_.begin(), onNewPage_.end(), block) != onNewPage_.end();
    // The block is measured from the top of the line being written, as a builder's moves are;
    // at the top of a page it stays there.
    const bool moves =
        open_ && page_ && lineTop_ > marginTop_ && (asked || lineTop_ + height > bodyBottom());
    // The second value is 1 just for a move that was asked for. A block at 12000 with height 3000
    // and a body ending at 14000 moves by itself and is recorded with 0.
    record(ReportOp::KeepBegin, {}, {height, asked && moves ? 1.0 : 0.0});
    if (!moves) {
        return false;
    }
    // The line begun before the block stays on the old page. After the return of true the position
    // is at the top of a new page, so a caller's earlier coordinates no longer apply.
    placeLine(lineTop_);
    finishPage();
    beginPage();
    moved_.push_back(block);
    return true;
}

void ReportDocument::EndKeep() {
    // Marks the end for the record; the move was already decided in BeginKeep from the height
    // given there.
    record(ReportOp::KeepEnd);
}

double ReportDocument::LineHeightOf(double points, bool bold) const {
    // Works on a copy, so a builder can ask for the height of another size or weight without
    // changing the font in use.
    ReportFont font = drawFont();
    font.size = points;
    font.bold = bold;
    return measurer_->LineHeight(font);
}

double ReportDocument::TextWidthOf(const ReportFont& font, const std::string& text) const {
    return measurer_->TextWidth(font, text);
}

std::string ReportDocument::FontFamily(const std::string& name) const {
    ReportFont font;
    font.name = name;
    return measurer_->FamilyName(font);
}

std::string ReportDocument::FontFamilyClass(const std::string& family) const {
    ReportFont font;
    font.name = family;
    return measurer_->FamilyClass(font);
}

// ---- Page furniture and export ----

void ReportDocument::SetHeader(const std::string& text) {
    record(ReportOp::Header, text);
    header_ = text;
}

void ReportDocument::SetFooter(const std::string& text) {
    record(ReportOp::Footer, text);
    footer_ = text;
}

void ReportDocument::SetHdrFontName(const std::string& name) {
    record(ReportOp::HdrFontName, name);
    hdrFont_.name = name;
}

void ReportDocument::SetHdrFontSize(double points) {
    record(ReportOp::HdrFontSize, {}, {points});
    // As with the body font, an unusable size is recorded but not applied. The footer is measured
    // and drawn in this size too.
    if (points > 0 && std::isfinite(points)) {
        hdrFont_.size = points;
    }
}

void ReportDocument::SetHdrFontBold(bool on) {
    record(ReportOp::HdrFontBold, {}, {on ? 1.0 : 0.0});
    hdrFont_.bold = on;
}

void ReportDocument::SetHdrFontItalic(bool on) {
    record(ReportOp::HdrFontItalic, {}, {on ? 1.0 : 0.0});
    hdrFont_.italic = on;
}

void ReportDocument::SetHdrFontUnderline(bool on) {
    record(ReportOp::HdrFontUnderline, {}, {on ? 1.0 : 0.0});
    hdrFont_.underline = on;
}

void ReportDocument::ExportRaw(const std::string& text) {
    // Recorded for the export and not placed on the page.
    record(ReportOp::ExportRaw, text);
}

void ReportDocument::GetMargins() {
    // Copies the edges as positions from the left of the paper: width 12240 and right margin 1440
    // give 10800. Later changes of margins or page size show after another call.
    x1_ = marginLeft_;
    x2_ = pageWidth_ - marginRight_;
}

} // namespace vx
