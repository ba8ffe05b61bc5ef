#include "reports/core/RtfWriter.h"

#include "files/core/TextFile.h"
#include "frame/plain/FontFamilyName.h"

#include <QString>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <initializer_list>

namespace vx {

namespace {

// Whole twips of a measure.
std::string Twips(double value) {
    return std::to_string(std::lround(value));
}

const char kHex[] = "0123456789abcdef";

// The writer's state while it walks the operations.
class RtfBuilder {
public:
    explicit RtfBuilder(const RtfPage& page) : page_(page), headerFont_(family("Arial")) {
        fonts_.push_back(headerFont_);
    }

    void apply(const ReportOperation& op);
    std::string finish();

private:
    std::string family(const std::string& name) const;
    // The family class control word of a family of the font table (\fswiss ...).
    std::string fontClass(const std::string& family) const;
    int fontIndex(const std::string& name);
    std::string characterFormat() const;
    void beginUnit();
    void beginParagraph();
    void endParagraph();
    std::string run(const std::string& text) const;
    void text(const std::string& text);
    void table(const ReportTable& table);
    void rule();
    void pageBreak();
    void sectionBreak();

    RtfPage page_;
    std::vector<std::string> fonts_;
    // The page header and footer groups select font 999, named in their own font tables; the
    // document's table names it too, for word processors that take fonts from there alone.
    std::string headerFont_;
    std::string body_;
    bool paragraphOpen_ = false;
    int font_ = 0;
    double size_ = 10;
    bool bold_ = false;
    double indent_ = 0;
    int align_ = 0;
    // Blocks kept together: their paragraphs and rows are kept with the next one, but for the
    // block's last paragraph or row (from unitStart_ on, the keep marks are taken out again).
    int keepDepth_ = 0;
    std::size_t unitStart_ = 0;
    // Nothing has been written since the end of a table.
    bool afterTable_ = false;
};

constexpr std::string_view kKeepNext = "\\keepn";
// The paragraph a table ends in (a word processor needs one after it) and the paragraph that
// carries a page break: 1 point high, so that it never runs past the page's end by itself.
constexpr std::string_view kTinyParagraph = "\\fs2\\sl-20\\slmult0";

std::string RtfBuilder::family(const std::string& name) const {
    if (page_.fontFamily) {
        return page_.fontFamily(name);
    }
    const std::string clean = FontFamilyName(name);
    return clean.empty() ? std::string("Arial") : clean;
}

std::string RtfBuilder::fontClass(const std::string& family) const {
    std::string kind = page_.fontClass ? page_.fontClass(family) : RtfFontClassByName(family);
    if (kind.empty() || kind.find_first_not_of("abcdefghijklmnopqrstuvwxyz") != std::string::npos) {
        kind = "nil";
    }
    return "\\f" + kind;
}

int RtfBuilder::fontIndex(const std::string& name) {
    const std::string drawn = family(name);
    for (std::size_t i = 0; i < fonts_.size(); ++i) {
        if (fonts_[i] == drawn) {
            return static_cast<int>(i);
        }
    }
    fonts_.push_back(drawn);
    return static_cast<int>(fonts_.size() - 1);
}

// The font, size and weight in force, for a paragraph's or cell's end mark: an empty line or
// cell is as high as the document makes it, not a word processor's default size.
std::string RtfBuilder::characterFormat() const {
    return "\\f" + std::to_string(font_) + "\\fs" + std::to_string(std::lround(size_ * 2)) +
           (bold_ ? "\\b" : "");
}

// A paragraph or table row begins: within a kept block it is kept with the next one.
void RtfBuilder::beginUnit() {
    unitStart_ = body_.size();
    afterTable_ = false;
}

void RtfBuilder::beginParagraph() {
    if (paragraphOpen_) {
        return;
    }
    beginUnit();
    body_ += "\\pard\\plain\\li" + Twips(indent_) + (align_ == 7 ? "\\qc" : "") +
             (keepDepth_ > 0 ? std::string(kKeepNext) : std::string()) + " ";
    paragraphOpen_ = true;
}

void RtfBuilder::endParagraph() {
    beginParagraph(); // a line feed alone is an empty paragraph
    body_ += characterFormat() + "\\par\r\n";
    paragraphOpen_ = false;
}

std::string RtfBuilder::run(const std::string& text) const {
    if (text.empty()) {
        return {};
    }
    return "{\\f" + std::to_string(font_) + "\\fs" + std::to_string(std::lround(size_ * 2)) +
           (bold_ ? "\\b" : "") + " " + RtfEscape(text) + "}";
}

void RtfBuilder::text(const std::string& text) {
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\n', start);
        std::string piece = text.substr(start, end == std::string::npos ? end : end - start);
        if (!piece.empty() && piece.back() == '\r') {
            piece.pop_back();
        }
        if (!piece.empty()) {
            beginParagraph();
            body_ += run(piece);
        }
        if (end == std::string::npos) {
            return;
        }
        endParagraph();
        start = end + 1;
    }
}

void RtfBuilder::table(const ReportTable& t) {
    if (paragraphOpen_) {
        endParagraph(); // a table starts on a line of its own
    }
    const std::string keep = keepDepth_ > 0 ? std::string(kKeepNext) : std::string();
    std::string definition = "\\trowd\\trgaph60\\trleft" + Twips(indent_) + "\\trkeep";
    double right = indent_;
    for (const ReportTableColumn& column : t.columns) {
        right += column.width;
        definition += "\\cellx" + Twips(right);
    }
    for (const std::vector<std::string>& row : t.rows) {
        beginUnit();
        body_ += definition + "\r\n";
        for (std::size_t c = 0; c < t.columns.size(); ++c) {
            const char align = t.columns[c].align;
            body_ += std::string("\\pard\\plain\\intbl") +
                     (align == '^'   ? "\\qc"
                      : align == '>' ? "\\qr"
                                     : "") +
                     keep + characterFormat() + " ";
            body_ += run(c < row.size() ? row[c] : std::string());
            body_ += "\\cell\r\n";
        }
        body_ += "\\row\r\n";
    }
    body_ += "\\pard\\plain" + std::string(kTinyParagraph) + "\r\n";
    afterTable_ = true;
}

void RtfBuilder::rule() {
    if (paragraphOpen_) {
        endParagraph();
    }
    beginUnit();
    body_ += std::string("\\pard\\plain\\li0") + (keepDepth_ > 0 ? std::string(kKeepNext) : "") +
             "\\brdrb\\brdrs\\brdrw10\\brsp20\\fs4\\par\r\n";
}

// A block that the preview began on a new page begins on one in the export too.
void RtfBuilder::pageBreak() {
    if (paragraphOpen_) {
        endParagraph();
    }
    beginUnit();
    body_ += "\\pard\\plain\\pagebb" + (keepDepth_ > 0 ? std::string(kKeepNext) : std::string()) +
             std::string(kTinyParagraph) + "\\par\r\n";
}

void RtfBuilder::sectionBreak() {
    if (paragraphOpen_) {
        endParagraph();
    }
    body_ += "\\sect\\sectd\r\n";
    keepDepth_ = 0;
    afterTable_ = false;
}

void RtfBuilder::apply(const ReportOperation& op) {
    const double value = op.values.empty() ? 0 : op.values.front();
    switch (op.op) {
    case ReportOp::FontName:
        font_ = fontIndex(op.text);
        break;
    case ReportOp::FontSize:
        size_ = value;
        break;
    case ReportOp::FontBold:
        bold_ = value != 0;
        break;
    case ReportOp::TextAlign:
        align_ = static_cast<int>(value);
        break;
    case ReportOp::IndentLeft:
        indent_ = value;
        break;
    case ReportOp::Text:
        text(op.text);
        break;
    case ReportOp::Paragraph:
        if (paragraphOpen_) {
            endParagraph();
        }
        text(op.text + "\n");
        break;
    case ReportOp::Table:
        if (op.table) {
            table(*op.table);
        } else {
            table(ParseTableString(op.text));
        }
        break;
    case ReportOp::Line:
        if (op.values.size() == 4 && op.values[1] == op.values[3]) {
            rule();
        }
        break;
    case ReportOp::NewPage:
        sectionBreak();
        break;
    case ReportOp::HdrFontName:
        headerFont_ = family(op.text);
        break;
    case ReportOp::KeepBegin:
        keepDepth_ = 1; // blocks do not nest: a block left open ends with the next one
        if (op.values.size() > 1 && op.values[1] != 0) {
            pageBreak();
        }
        break;
    case ReportOp::KeepEnd:
        if (keepDepth_ > 0) {
            keepDepth_ = 0;
            // The block's last paragraph, row or raw text keeps no more than the block.
            std::string last = body_.substr(unitStart_);
            body_.erase(unitStart_);
            body_ += ReplaceAllText(std::move(last), std::string(kKeepNext), "");
        }
        break;
    case ReportOp::ExportRaw:
        if (paragraphOpen_) {
            endParagraph(); // raw text (a picture's paragraph) stands on a line of its own
        }
        beginUnit();
        body_ += op.text;
        break;
    default:
        break; // positions, pictures, styles and page furniture stay out of the file
    }
}

std::string RtfBuilder::finish() {
    if (paragraphOpen_) {
        endParagraph();
    }
    if (afterTable_) {
        body_ += "\\par\r\n"; // the paragraph the table ends in, not a word processor's own
    }
    std::string rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033\r\n{\\fonttbl";
    for (std::size_t i = 0; i < fonts_.size(); ++i) {
        rtf +=
            "{\\f" + std::to_string(i) + fontClass(fonts_[i]) + " " + RtfEscape(fonts_[i]) + ";}";
    }
    rtf += "{\\f999" + fontClass(headerFont_) + " " + RtfEscape(headerFont_) + ";}";
    rtf += "}\r\n\\paperw" + Twips(page_.width) + "\\paperh" + Twips(page_.height) +
           (page_.width > page_.height ? "\\landscape" : "") + "\\margl" + Twips(page_.marginLeft) +
           "\\margr" + Twips(page_.marginRight) + "\\margt" + Twips(page_.marginTop) + "\\margb" +
           Twips(page_.marginBottom) + "\r\n\\sectd\r\n";
    return rtf + body_ + "}\r\n";
}

// Whether the lower-case name holds one of the words.
bool NameHas(const std::string& name, std::initializer_list<const char*> words) {
    return std::any_of(words.begin(), words.end(),
                       [&](const char* word) { return name.find(word) != std::string::npos; });
}

} // namespace

std::string RtfFontClassByName(const std::string& family) {
    std::string name = family;
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (NameHas(name, {"symbol", "dingbat", "wingding", "webding"})) {
        return "tech";
    }
    if (NameHas(name, {"mono", "courier", "consolas", "typewriter", "fixed"})) {
        return "modern";
    }
    if (NameHas(name, {"sans", "arial", "arimo", "helvetica", "verdana", "tahoma", "calibri",
                       "carlito", "segoe", "trebuchet", "univers", "frutiger", "futura", "optima",
                       "gill", "cantarell", "ubuntu", "gothic"})) {
        return "swiss";
    }
    if (NameHas(name, {"serif", "roman", "times", "tinos", "georgia", "garamond", "palatino",
                       "cambria", "caladea", "baskerville", "bodoni", "schoolbook", "antiqua",
                       "bookman", "century", "charter"})) {
        return "roman";
    }
    if (NameHas(name, {"script", "chancery", "brush", "hand"})) {
        return "script";
    }
    return "nil";
}

std::string RtfFontClassByPanose(const unsigned char (&panose)[10]) {
    enum : unsigned char { kTextAndDisplay = 2, kScript = 3, kDecorative = 4, kPictorial = 5 };
    const unsigned char familyKind = panose[0];
    const unsigned char serifStyle = panose[1];
    const unsigned char proportion = panose[3];
    switch (familyKind) {
    case kScript:
        return "script";
    case kDecorative:
        return "decor";
    case kPictorial:
        return "tech";
    case kTextAndDisplay:
        if (proportion == 9) { // monospaced
            return "modern";
        }
        if (serifStyle >= 2 && serifStyle <= 10) { // cove, square, thin, ... triangle serifs
            return "roman";
        }
        if (serifStyle >= 11 && serifStyle <= 15) { // normal, obtuse, perpendicular sans,
            return "swiss";                         // flared, rounded
        }
        return "nil";
    default:
        return "nil";
    }
}

std::string RtfEscape(std::string_view text) {
    std::string out;
    const QString q = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    for (const QChar ch : q) {
        const char16_t u = ch.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += static_cast<char>(u);
        } else if (u == '\t') {
            out += "\\tab ";
        } else if (u == '\n') {
            out += "\\line "; // a line break inside a table cell
        } else if (u >= 0x20 && u < 0x80) {
            out += static_cast<char>(u);
        } else if (u < 0x20) {
            continue; // other control characters have no place in a run
        } else if (FitsWindows1252(QString(ch))) {
            const auto byte = static_cast<unsigned char>(EncodeWindows1252(QString(ch)).at(0));
            out += "\\'";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        } else {
            // One UTF-16 unit, as a signed 16-bit number, with "?" for readers without Unicode.
            out += "\\u" + std::to_string(static_cast<int16_t>(u)) + "?";
        }
    }
    return out;
}

std::string RtfFromOperations(const std::vector<ReportOperation>& operations, const RtfPage& page) {
    RtfBuilder builder(page);
    for (const ReportOperation& op : operations) {
        builder.apply(op);
    }
    return builder.finish();
}

bool WriteRtfFile(const std::string& path, const std::string& rtf, std::string* error) {
    QString reason;
    const bool ok =
        WriteFileBytes(QString::fromStdString(path),
                       QByteArray(rtf.data(), static_cast<qsizetype>(rtf.size())), &reason);
    if (!ok && error) {
        *error = reason.toStdString();
    }
    return ok;
}

} // namespace vx
