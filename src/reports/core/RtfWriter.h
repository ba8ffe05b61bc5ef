// The rich-text export of a report document: the document's operations from its start to its
// end, written as one rich-text file that a word processor opens with its page headers, page
// numbers, tables and pictures.
//
// What reaches the file, operation by operation:
// - the prologue: code page 1252, the font table of the fonts the document uses (Arial first),
//   each by the family name it is drawn with (no maker's suffix) and its family class (\fswiss
//   for a sans face, \froman for a serif one ...), and font 999, the page header and footer
//   groups' font (named in their own groups as well), the paper size (\landscape when it is
//   wider than high) and margins;
// - texts as runs of their font (\f), size (\fs, half points) and weight (\b); a line feed ends
//   the paragraph (\par) in the font, size and weight in force, so that an empty line is as high
//   as in the document; a paragraph takes the left indent (\li) and the alignment in force when
//   it begins (code 7 centres it, \qc);
// - a table as one row definition per row (\trowd, never split, \trkeep), its cells' right
//   edges (\cellx) from the format's widths after the left indent; a centred column's cells are
//   centred; every cell, an empty one too, carries the table's font, size and weight;
// - a table ends in a paragraph of 1 point (a word processor's own would be of its default size
//   and could run onto a page of its own);
// - a block kept together: its paragraphs and rows but the last are kept with the next (\keepn);
//   a block whose operation asks for a new page (the preview began one there) begins with a page
//   break (\pagebb);
// - a new page as a section break (\sect\sectd), so that the header and footer groups written at
//   the start of a section apply from its first page;
// - raw export text verbatim at its place, after the end of a paragraph left open;
// - a horizontal line as a paragraph's bottom border across the text width.
// Set positions, other lines, pictures drawn on the document, named styles, and the header and
// footer settings themselves do not reach the file. Texts are escaped: "\", "{" and "}" with a
// backslash, characters above 127 as \'hh in Windows-1252 or \uN? beyond it.
#pragma once

#include "reports/core/ReportDocument.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

// The page the export is laid out on, in twips.
struct RtfPage {
    double width = kLetterWidth;
    double height = kLetterHeight;
    double marginLeft = 1440;
    double marginRight = 1440;
    double marginTop = 1440;
    double marginBottom = 1440;
    // The family a font name of the document is written as in the font table; unset, the
    // family name of the name ("Arial" for none).
    std::function<std::string(const std::string&)> fontFamily;
    // The family class of a family of the font table ("swiss", "roman" ...); unset, the class
    // by its name (RtfFontClassByName).
    std::function<std::string(const std::string&)> fontClass;
};

// A font family's class by its name: "tech" for symbol faces, "modern" for fixed-pitch ones
// ("Mono", "Courier" ...), "swiss" for sans faces ("Sans", "Arial", "Helvetica" ...), "roman"
// for serif ones ("Serif", "Roman", "Times" ...), "script" for hand-written ones; "nil" when
// the name does not tell.
std::string RtfFontClassByName(const std::string& family);
// A font's class by the PANOSE classification of its face (the ten bytes of its OS/2 table):
// hand-written "script", decorative "decor", symbols "tech"; text faces "modern" when
// monospaced, else "roman" with serifs and "swiss" without; "nil" when the bytes leave it open.
std::string RtfFontClassByPanose(const unsigned char (&panose)[10]);

// The rich text of the operations (those of one document, from StartDoc to EndDoc; others are
// taken as they come).
std::string RtfFromOperations(const std::vector<ReportOperation>& operations, const RtfPage& page);

// A text escaped for a rich-text run.
std::string RtfEscape(std::string_view text);

// Writes the rich text to the file, replacing it only once the new file is whole; false, with
// the reason, when it could not be written.
bool WriteRtfFile(const std::string& path, const std::string& rtf, std::string* error = nullptr);

} // namespace vx
