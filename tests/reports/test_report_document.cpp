// The report document: table strings, the layout of texts, lines and tables in twips with fixed
// text widths, page breaks, page headers and footers, and the preview's scroll steps.
#include "reports/core/ReportDocument.h"

#include "KeptAnalysis.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vx {
namespace {

// With FixedTextMeasurer(10, 24) a 10-point character is 100 twips wide and a 10-point line 240
// twips high (baseline at 192).
constexpr double kChar = 100;
constexpr double kLine = 240;
constexpr double kLeft = 1260;
constexpr double kTop = 1080;
constexpr double kBodyBottom = 15840 - 770;

class ReportDocumentTest : public ::testing::Test {
    // First: put back after everything else has gone.
    test::KeptAnalysis keptAnalysis_;

protected:
    ReportDocumentTest() : doc(std::make_shared<FixedTextMeasurer>(10, 24)) {
        doc.SetMargins(1260, 1080, 1080, 770);
    }

    // The page's texts in order (header and footer last).
    static std::vector<ReportItem> Texts(const ReportPage& page) {
        std::vector<ReportItem> texts;
        for (const ReportItem& item : page.items) {
            if (item.kind == ReportItem::Kind::Text) {
                texts.push_back(item);
            }
        }
        return texts;
    }
    static const ReportItem* Find(const ReportPage& page, const std::string& text) {
        for (const ReportItem& item : page.items) {
            if (item.kind == ReportItem::Kind::Text && item.text == text) {
                return &item;
            }
        }
        return nullptr;
    }

    ReportDocument doc;
};

TEST(ReportTableString, ColumnsAndRowsAsWritten) {
    struct Case {
        std::string text;
        std::vector<ReportTableColumn> columns;
        std::vector<std::vector<std::string>> rows;
    };
    const Case cases[] = {
        {"<5200|<3600;Parameter:|DC Volts;",
         {{'<', 5200}, {'<', 3600}},
         {{"Parameter:", "DC Volts"}}},
        {"^9360;Subject Parameter;", {{'^', 9360}}, {{"Subject Parameter"}}},
        {"<5200|<3600;", {{'<', 5200}, {'<', 3600}}, {}},
        {"<5000|^1800|^1800; |Acceptable|Computed; |Baseline|Values;",
         {{'<', 5000}, {'^', 1800}, {'^', 1800}},
         {{" ", "Acceptable", "Computed"}, {" ", "Baseline", "Values"}}},
        // An empty cell between separators is a cell; a last row without ";" is a row.
        {"<100|<100;a||b;c", {{'<', 100}, {'<', 100}}, {{"a", "", "b"}, {"c"}}},
    };
    for (const Case& c : cases) {
        const ReportTable table = ParseTableString(c.text);
        EXPECT_EQ(table.columns, c.columns) << c.text;
        EXPECT_EQ(table.rows, c.rows) << c.text;
    }
}

TEST_F(ReportDocumentTest, TableLaidOutInItsColumnsFromTheIndent) {
    doc.StartDoc();
    doc.SetIndentLeft(360);
    doc.AddTable("<5200|<3600;Parameter:|DC Volts;");
    doc.AddTable("^9360;Subject Parameter;");
    // A cell list keeps separators as text.
    doc.AddTable("<3000|<3000;", {{"a|b; c", "x"}});
    doc.EndDoc();
    ASSERT_EQ(doc.Pages().size(), 1u);
    const ReportPage& page = doc.Pages()[0];
    const ReportItem* label = Find(page, "Parameter:");
    const ReportItem* value = Find(page, "DC Volts");
    ASSERT_TRUE(label && value);
    EXPECT_EQ(label->y, kTop);
    EXPECT_EQ(value->y, kTop);
    EXPECT_NEAR(label->x, kLeft + 360, 120);        // inside its column's left edge
    EXPECT_NEAR(value->x, kLeft + 360 + 5200, 120); // the second column starts after 5200
    const ReportItem* centred = Find(page, "Subject Parameter");
    ASSERT_TRUE(centred);
    EXPECT_DOUBLE_EQ(centred->x, kLeft + 360 + (9360 - 17 * kChar) / 2);
    EXPECT_EQ(centred->y, kTop + kLine);
    const ReportItem* cell = Find(page, "a|b; c");
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->y, kTop + 2 * kLine);
    EXPECT_TRUE(Find(page, "x"));
    EXPECT_EQ(doc.CurrentY(), kTop + 3 * kLine);
}

// No word of a table cell is ever broken: a column whose cell holds a word wider than its room
// widens to it, taking the room first from the columns' space beyond their longest line, then
// beyond their longest word; the table grows by the rest. Tables laid out in parts keep one grid
// (FittedTableFormat), and the export's row definition has the fitted edges.
TEST_F(ReportDocumentTest, ColumnsWidenToTheirLongestWord) {
    // 10-point characters of 100 twips, 60 twips of padding each side of a cell.
    struct Case {
        const char* name;
        std::vector<std::vector<std::string>> rows;
        const char* fitted;
    };
    const Case cases[] = {
        {"fits", {{"ab", "0.123"}}, "<1000|^800;"},
        // "0.1234567" needs 1020: 220 more, from the first column's 1000 - 320 of spare room.
        {"from spare room", {{"ab", "0.1234567"}}, "<780|^1020;"},
        // "0.1234567890123" needs 820 more: the first column's longest line "ab cd" (620) leaves
        // 380, its longest word (320) 300 more, so that it wraps at its blank; the table grows by
        // the 140 left.
        {"from a wrapping column", {{"ab cd", "0.1234567890123"}}, "<320|^1620;"},
        // The first column's own word widens it too, and it has nothing to give.
        {"grows", {{"abcdefghi", "0.1234567890123"}}, "<1020|^1620;"},
    };
    for (const Case& c : cases) {
        ReportDocument d(std::make_shared<FixedTextMeasurer>(10, 24));
        d.SetMargins(1260, 1080, 1080, 770);
        d.StartDoc();
        d.AddTable("<1000|^800;", c.rows);
        d.EndDoc();
        EXPECT_EQ(TableFormatString(d.Operations()[1].table->columns), c.fitted) << c.name;
        for (const auto& row : c.rows) {
            EXPECT_TRUE(Find(d.Pages()[0], row[1])) << c.name << ": " << row[1] << " whole";
        }
    }

    // A bold heading and its rows fitted together keep one grid.
    doc.StartDoc();
    const std::vector<std::vector<std::string>> heading = {{"Name", "Uncertainty"}};
    const std::vector<std::vector<std::string>> rows = {{"MTE Random", "0.000004420562"}};
    // The figure needs 1520; "MTE Random" (1120) leaves the 80 in the first column.
    const std::string format = doc.FittedTableFormat("<1500|^1440;", {{heading, true}, {rows}});
    EXPECT_EQ(format, "<1420|^1520;");
    doc.SetFontBold(true);
    doc.AddTable(format, heading);
    doc.SetFontBold(false);
    doc.AddTable(format, rows);
    doc.EndDoc();
    const ReportItem* uncertainty = Find(doc.Pages()[0], "Uncertainty");
    const ReportItem* figure = Find(doc.Pages()[0], "0.000004420562");
    ASSERT_TRUE(uncertainty && figure);
    EXPECT_DOUBLE_EQ((uncertainty->x + uncertainty->x2) / 2, (figure->x + figure->x2) / 2);
}

TEST_F(ReportDocumentTest, TextsShareALineUntilALineFeed) {
    doc.StartDoc();
    doc.Text("ab");
    doc.Text("c\n");
    EXPECT_EQ(doc.CurrentY(), kTop + kLine);
    EXPECT_EQ(doc.CurrentX(), kLeft);
    doc.Text("\n"); // an empty line
    EXPECT_EQ(doc.CurrentY(), kTop + 2 * kLine);
    doc.Text("d");
    EXPECT_EQ(doc.CurrentX(), kLeft + kChar); // the position stays behind a text
    doc.EndDoc();
    const std::vector<ReportItem> texts = Texts(doc.Pages()[0]);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].text, "ab");
    EXPECT_EQ(texts[1].text, "c");
    EXPECT_EQ(texts[0].y, kTop);
    EXPECT_EQ(texts[1].y, kTop);
    EXPECT_EQ(texts[1].x, kLeft + 2 * kChar);
    EXPECT_EQ(texts[2].text, "d");
    EXPECT_EQ(texts[2].y, kTop + 2 * kLine);
}

TEST_F(ReportDocumentTest, MixedSizesShareABaselineAndTheTallestHeight) {
    doc.StartDoc();
    doc.SetFontSize(18);
    doc.Text("Title");
    doc.SetFontSize(10);
    doc.Text("\n");
    EXPECT_EQ(doc.CurrentY(), kTop + 18 * 24);
    doc.Text("x");
    doc.SetFontSize(20);
    doc.Text("Y\n");
    doc.EndDoc();
    const ReportPage& page = doc.Pages()[0];
    EXPECT_EQ(Find(page, "x")->y2, Find(page, "Y")->y2);
    EXPECT_EQ(Find(page, "Y")->y, kTop + 18 * 24);
}

TEST_F(ReportDocumentTest, LongTextWrapsAtABlankAndGoesOnAtTheIndent) {
    doc.StartDoc();
    doc.SetIndentLeft(360);
    doc.SetCurrentX(kLeft);
    // The line holds 99 characters from the left margin: a 60-character word, a blank and a
    // 50-character word wrap after the first word.
    const std::string first(60, 'a');
    const std::string second(50, 'b');
    std::string text = first;
    text.append(" ").append(second).append("\n");
    doc.Text(text);
    // A word too long for a whole line is cut where the line ends.
    std::string word(120, 'c');
    word.push_back('\n');
    doc.Text(word);
    doc.EndDoc();
    const std::vector<ReportItem> texts = Texts(doc.Pages()[0]);
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0].text, first);
    EXPECT_EQ(texts[0].x, kLeft);
    EXPECT_EQ(texts[1].text, second);
    EXPECT_EQ(texts[1].x, kLeft + 360);
    EXPECT_EQ(texts[1].y, kTop + kLine);
    EXPECT_EQ(texts[2].text, std::string(95, 'c')); // 9540 twips of room from the indent
    EXPECT_EQ(texts[3].text, std::string(25, 'c'));
}

TEST_F(ReportDocumentTest, AlignmentSevenCentresBetweenTheMargins) {
    doc.StartDoc();
    doc.SetTextAlign(7);
    doc.Paragraph("Caption");
    doc.SetTextAlign(0);
    doc.Text("Left\n");
    doc.EndDoc();
    const ReportPage& page = doc.Pages()[0];
    EXPECT_DOUBLE_EQ(Find(page, "Caption")->x, kLeft + (9900 - 7 * kChar) / 2);
    EXPECT_EQ(Find(page, "Left")->x, kLeft);
    EXPECT_EQ(Find(page, "Left")->y, kTop + kLine);
}

TEST_F(ReportDocumentTest, LongTableBreaksBetweenRows) {
    doc.StartDoc();
    doc.Text("Heading\n");
    std::vector<std::vector<std::string>> rows;
    for (int i = 1; i <= 80; ++i) {
        rows.push_back({"Row " + std::to_string(i), "value"});
    }
    // Row 30 wraps to three lines in its 700-twip column.
    rows[29][1] = "one two three";
    doc.AddTable("<2000|<700;", rows);
    doc.EndDoc();
    ASSERT_EQ(doc.Pages().size(), 2u);
    const ReportPage& first = doc.Pages()[0];
    const ReportPage& second = doc.Pages()[1];
    for (const ReportItem& item : Texts(first)) {
        if (item.text.rfind("Row ", 0) == 0) {
            EXPECT_LE(item.y + kLine, kBodyBottom) << item.text;
        }
    }
    // 1 heading line + 29 rows + 3 lines of row 30 + 25 rows fill 13920 of 13990 twips.
    EXPECT_TRUE(Find(first, "Row 55"));
    EXPECT_FALSE(Find(first, "Row 56"));
    ASSERT_TRUE(Find(second, "Row 56"));
    EXPECT_EQ(Find(second, "Row 56")->y, kTop);
    EXPECT_EQ(Find(first, "three")->y, Find(first, "Row 30")->y + 2 * kLine);
}

TEST_F(ReportDocumentTest, RowThatDoesNotFitMovesWhole) {
    doc.StartDoc();
    doc.SetCurrentY(kBodyBottom - 2 * kLine);
    doc.AddTable("<700|<2000;", {{"one two three", "next"}});
    doc.EndDoc();
    ASSERT_EQ(doc.Pages().size(), 2u);
    EXPECT_TRUE(Texts(doc.Pages()[0]).empty());
    EXPECT_EQ(Find(doc.Pages()[1], "one")->y, kTop);
    EXPECT_EQ(Find(doc.Pages()[1], "next")->y, kTop);
    EXPECT_EQ(Find(doc.Pages()[1], "three")->y, kTop + 2 * kLine);
}

TEST_F(ReportDocumentTest, LineThatPassesTheBottomMarginGoesToTheNextPageTop) {
    doc.StartDoc();
    doc.SetCurrentY(kBodyBottom - 100);
    doc.Text("last\n");
    EXPECT_EQ(doc.CurrentY(), kTop + kLine);
    doc.EndDoc();
    EXPECT_EQ(Find(doc.Pages()[1], "last")->y, kTop);
}

// The blocks a layout moved to a new page are known by section and place; a later document asked
// to begin those blocks on a new page does so with room to spare, but not at the top of a page,
// and its operations say so.
TEST_F(ReportDocumentTest, BlocksMovedByOneLayoutBeginNewPagesInTheNext) {
    // Section 0: a block that fits, then one that does not; section 1: one at the page top.
    auto layOut = [this](double secondHeight) {
        doc.StartDoc();
        doc.BeginKeep(kLine);
        doc.Text("first\n");
        doc.EndKeep();
        doc.SetCurrentY(kBodyBottom - 3 * kLine);
        doc.BeginKeep(secondHeight);
        doc.Text("second\n");
        doc.EndKeep();
        doc.NewPage();
        doc.BeginKeep(kLine);
        doc.Text("third\n");
        doc.EndKeep();
        doc.EndDoc();
    };
    layOut(4 * kLine);
    const std::vector<KeptBlock> moved = doc.MovedBlocks();
    EXPECT_EQ(moved, (std::vector<KeptBlock>{{0, 1}}));
    EXPECT_EQ(doc.Pages().size(), 3u);

    // The same blocks, the second one short enough to fit: asked, it begins a new page all the
    // same; the third, asked too, stays at the top of its page, and its operation says no break.
    doc.SetBlocksOnNewPage({{0, 1}, {1, 0}});
    layOut(kLine);
    ASSERT_EQ(doc.Pages().size(), 3u);
    EXPECT_EQ(Find(doc.Pages()[1], "second")->y, kTop);
    EXPECT_EQ(Find(doc.Pages()[2], "third")->y, kTop);
    EXPECT_EQ(doc.MovedBlocks(), (std::vector<KeptBlock>{{0, 1}}));
    std::vector<double> asked;
    for (const ReportOperation& op : doc.Operations()) {
        if (op.op == ReportOp::KeepBegin && op.values.size() == 2) {
            asked.push_back(op.values[1]);
        }
    }
    EXPECT_EQ(asked, (std::vector<double>{0, 0, 0, 0, 1, 0}));

    // The request holds for one document only.
    layOut(kLine);
    EXPECT_EQ(doc.Pages().size(), 2u);
    EXPECT_TRUE(doc.MovedBlocks().empty());
}

TEST_F(ReportDocumentTest, PagesCarryTheHeaderAndFooterInForceWhenFinished) {
    doc.SetHdrFontSize(9);
    doc.SetHdrFontBold(true);
    doc.StartDoc();
    doc.SetHeader("Measurement Decision Risk Analysis||Summary Report");
    doc.SetFooter("|- %d -|");
    doc.Text("page one\n");
    doc.NewPage();
    EXPECT_EQ(doc.CurrentY(), kTop);
    doc.Text("page two\n");
    doc.SetHeader("Left only");
    doc.EndDoc();
    ASSERT_EQ(doc.Pages().size(), 2u);
    const ReportPage& one = doc.Pages()[0];
    EXPECT_EQ(one.header, "Measurement Decision Risk Analysis||Summary Report");
    EXPECT_EQ(one.footer, "|- 1 -|");
    const ReportItem* left = Find(one, "Measurement Decision Risk Analysis");
    const ReportItem* right = Find(one, "Summary Report");
    const ReportItem* number = Find(one, "- 1 -");
    ASSERT_TRUE(left && right && number);
    EXPECT_EQ(left->x, kLeft);
    EXPECT_DOUBLE_EQ(right->x2, 12240 - 1080);
    EXPECT_EQ(left->y, right->y);
    EXPECT_LT(left->y + 9 * 24, kTop);
    EXPECT_DOUBLE_EQ((number->x + number->x2) / 2, (kLeft + 12240 - 1080) / 2);
    EXPECT_GT(number->y, kBodyBottom);
    EXPECT_TRUE(left->font.bold);
    EXPECT_EQ(left->font.size, 9);
    EXPECT_EQ(left->font.name, "Arial");
    EXPECT_FALSE(number->font.bold);
    const ReportPage& two = doc.Pages()[1];
    EXPECT_EQ(two.header, "Left only");
    EXPECT_TRUE(Find(two, "- 2 -"));
}

TEST_F(ReportDocumentTest, PositionsLinesAndPicturesAsGiven) {
    doc.StartDoc();
    doc.SetFontName("");
    doc.Text("Submitted By:\n");
    const double y = doc.CurrentY();
    doc.DrawLine(2880, y, 8280, y);
    doc.SetCurrentX(2880);
    doc.SetCurrentY(y + 45);
    doc.Text("Name");
    doc.SetCurrentX(8820);
    doc.Text("Date");
    auto picture = std::make_shared<ReportPicture>(ReportPicture{"png", 6996, 6000});
    doc.DrawPicture(picture, 2622, 3000);
    EXPECT_EQ(doc.CurrentY(), y + 45); // drawings do not move the position
    doc.GetMargins();
    doc.EndDoc();
    EXPECT_EQ(doc.x1(), kLeft);
    EXPECT_EQ(doc.x2(), 12240 - 1080);
    const ReportPage& page = doc.Pages()[0];
    EXPECT_EQ(Find(page, "Name")->x, 2880);
    EXPECT_EQ(Find(page, "Name")->y, y + 45);
    EXPECT_EQ(Find(page, "Date")->x, 8820);
    EXPECT_EQ(Find(page, "Date")->y, y + 45);
    EXPECT_EQ(Find(page, "Name")->font.name, "Arial"); // an empty name draws in Arial
    int lines = 0;
    int pictures = 0;
    for (const ReportItem& item : page.items) {
        if (item.kind == ReportItem::Kind::Line) {
            ++lines;
            EXPECT_EQ(item.x, 2880);
            EXPECT_EQ(item.x2, 8280);
            EXPECT_EQ(item.y, y);
        } else if (item.kind == ReportItem::Kind::Picture) {
            ++pictures;
            EXPECT_EQ(item.x2 - item.x, 6996);
            EXPECT_EQ(item.y2 - item.y, 6000);
        }
    }
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(pictures, 1);
}

TEST_F(ReportDocumentTest, OperationsAreRecordedInOrder) {
    const QTemporaryDir folder; // the export is written, in a folder of this test's own
    ASSERT_TRUE(folder.isValid());
    doc.ExportFile = folder.filePath(QStringLiteral("report.doc")).toStdString();
    doc.ExportFormat = 4;
    doc.StartDoc();
    doc.SetFontBold(true);
    doc.AddStyle("Title", 7);
    doc.Text("a");
    doc.ExportRaw("{\\pict}");
    doc.AddTable("<100;x;");
    doc.EndDoc();
    const std::vector<ReportOperation>& ops = doc.Operations();
    ASSERT_EQ(ops.size(), 7u);
    EXPECT_EQ(ops[0].op, ReportOp::StartDoc);
    EXPECT_EQ(ops[1].op, ReportOp::FontBold);
    EXPECT_EQ(ops[1].values, std::vector<double>{1});
    EXPECT_EQ(ops[2].op, ReportOp::Style);
    EXPECT_EQ(ops[2].text, "Title");
    EXPECT_EQ(ops[3].text, "a");
    EXPECT_EQ(ops[4].op, ReportOp::ExportRaw);
    EXPECT_EQ(ops[4].text, "{\\pict}");
    ASSERT_TRUE(ops[5].table);
    EXPECT_EQ(ops[5].table->rows.size(), 1u);
    EXPECT_EQ(ops[6].op, ReportOp::EndDoc);
}

TEST(PreviewScrollSteps, AFifthAndATenthOfIt) {
    struct Case {
        double size;
        double large;
        double small;
    };
    const Case cases[] = {{10000, 2000, 200}, {4, 1, 0.1}, {10004, 2000, 200}, {0, 1, 0.1}};
    for (const Case& c : cases) {
        const PreviewScrollSteps steps = ScrollStepsFor(c.size, c.size);
        EXPECT_EQ(steps.verticalLarge, c.large) << c.size;
        EXPECT_DOUBLE_EQ(steps.verticalSmall, c.small) << c.size;
        EXPECT_EQ(steps.horizontalLarge, c.large) << c.size;
        EXPECT_DOUBLE_EQ(steps.horizontalSmall, c.small) << c.size;
    }
    const PreviewScrollSteps mixed = ScrollStepsFor(10000, 4);
    EXPECT_EQ(mixed.verticalLarge, 2000);
    EXPECT_EQ(mixed.horizontalLarge, 1);
}

} // namespace
} // namespace vx
