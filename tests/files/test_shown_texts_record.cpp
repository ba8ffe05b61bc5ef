// The record of the texts shown that follows the report heading of an analysis file adds to the
// layout and never stands in its way: a record that does not read whole is set aside and the
// analysis opens from the lines before it, as a file written without the record; a line of the
// record that does not show its figure is set aside and the cell or mask made from the figure.
// Either is said once. The file the program writes opens without a word, on either desktop.
#include "engine/AnalysisState.h"
#include "engine/ErrorSourceRows.h"
#include "engine/UiService.h"
#include "files/core/AnalysisFile.h"
#include "files/core/NewAnalysis.h"
#include "files/core/RecordText.h"
#include "files/core/ShownTexts.h"

#include "FileBytes.h"
#include "LocalNumber.h"
#include "RecordingUi.h"
#include "TempEnvironment.h"

#include <QByteArray>
#include <QList>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace vx {
namespace {

using test::Local;

// The file's form of a text of the user's separators (a point and grouping commas).
std::string PointForm(const std::string& text) {
    return ShownTextToFile(text, LocaleSeparators());
}

class ShownTextsRecordTest : public ::testing::Test {
protected:
    // An analysis whose record holds each kind of line: a rounded text beside its figure
    // (0.001214 beside 0.0012144), a grouped text the line holds without grouping, and the masks
    // of 95.45 % in tolerance and of 0.031 % of reading. Its MTE limits (fixed 0.01, total 0.0131
    // at 10 V) have two decimals more in the total than in the fixed part, which the layout's
    // rule of old took for the decimals of the % of reading ("0.03").
    void SetUp() override {
        AnalysisState& s = state();
        s = AnalysisState{};
        NewAnalysis(s);
        s.ErrorSourceTable[1] = {"", "", "95", Local("0.001214"), "1", "Noise", ""};
        s.ErrorSourceValues[1][3] = KeptFigure{s.ErrorSourceTable[1][3], 0.0012144, true};
        s.ErrorSourceTable[2] = {"", Local("1,234.5000"), "95", "", "0", "Drift", ""};
        s.SUPctInTol = 95.45;
        s.SUPctInTolFormat = "##0.000"; // typed 95.450
        s.MTEPctOfReading = 0.031;
        s.MTEPctOfReadingFormat = "#,##0.000";
        s.MTETotalFormat = "#,##0.0000";
        s.MTEFixedFormat = "#,##0.00";
        SaveAnalysisFile(s, file("saved.qvz"));
        ASSERT_FALSE(s.OperationFailed);
        saved = test::fileBytes(path("saved.qvz")).split('\n');
        saved.removeLast(); // after the last line's end
        for (record = 0; record < saved.size() && !saved[record].startsWith("\"Shown\",");
             ++record) {
        }
        ASSERT_LT(record, saved.size());
        ASSERT_EQ(saved[record], "\"Shown\",5\r"); // two cells, three masks
        // The layout alone: the file as written before the record.
        test::putBytes(path("layout.qvz"), saved.mid(0, record).join('\n') + '\n');
    }

    QString path(const char* name) const { return env.root() + '/' + name; }
    std::string file(const char* name) const { return path(name).toStdString(); }

    // The lines with the record's line i (1 the first after the count) replaced.
    QList<QByteArray> withRecordLine(int i, const QByteArray& line) const {
        QList<QByteArray> lines = saved;
        lines[record + i] = line + '\r';
        return lines;
    }

    // Opens the lines as a file into a fresh analysis; the messages go to ui.messages.
    AnalysisState open(const QList<QByteArray>& lines, const char* name = "opened.qvz") {
        test::putBytes(path(name), lines.join('\n') + '\n');
        return open(name);
    }
    AnalysisState open(const char* name) {
        ui.messages.clear();
        ui.captions.clear();
        AnalysisState opened;
        NewAnalysis(opened);
        OpenAnalysisFile(opened, file(name));
        return opened;
    }

    // What the analysis shows of the record's lines and the figures behind them.
    struct Shown {
        std::string uncertainty, limits, suMask, mteMask, pctOfReadingBox;
        double uncertaintyFigure = 0, limitsFigure = 0;
        bool operator==(const Shown&) const = default;
        friend void PrintTo(const Shown& s, std::ostream* os) {
            *os << s.uncertainty << " | " << s.limits << " | " << s.suMask << " | " << s.mteMask
                << " | " << s.pctOfReadingBox << " | " << s.uncertaintyFigure << " | "
                << s.limitsFigure;
        }
    };
    Shown shown(const AnalysisState& s) {
        return {
            s.ErrorSourceTable[1][3], s.ErrorSourceTable[2][1],          s.SUPctInTolFormat,
            s.MTEPctOfReadingFormat,  ui.captions["MTEPctOfReadingBox"], ErrorSourceCell(s, 1, 3),
            ErrorSourceCell(s, 2, 1)};
    }

    // The one message that says the record, or a line of it, was set aside.
    void expectSetAsideOnce(const std::string& name) {
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, kShownTextsSetAsideMessage);
        EXPECT_EQ(ui.messages[0].style, msg::Exclamation);
        EXPECT_EQ(ui.messages[0].title, file(name.c_str()));
    }

    test::TempEnvironment env;
    test::RecordingUi ui;
    QList<QByteArray> saved; // the saved file's lines, each with its CR
    int record = 0;          // the line of the record's count
};

TEST_F(ShownTextsRecordTest, TheProgramsFileOpensAsShownWithoutAWord) {
    const AnalysisState opened = open("saved.qvz");
    ASSERT_FALSE(opened.OperationFailed);
    EXPECT_TRUE(ui.messages.empty());
    const Shown expected{Local("0.001214"), Local("1,234.5000"), "##0.000", "#,##0.000",
                         Local("0.031"),    0.0012144,           1234.5};
    EXPECT_EQ(shown(opened), expected);
}

// Damaged in every way the record can be: it is set aside whole, and the analysis is what the
// lines before it hold, exactly as the file without the record opens (which says nothing). The
// % of reading, whose mask no line holds, then shows the decimals of its figure, and a save
// files that mask.
TEST_F(ShownTextsRecordTest, ADamagedRecordOpensTheAnalysisFromTheLayout) {
    AnalysisState layout = open("layout.qvz");
    ASSERT_FALSE(layout.OperationFailed);
    EXPECT_TRUE(ui.messages.empty());
    const Shown fromLayout = shown(layout);
    const Shown expected{Local("0.001214"), Local("1234.5000"), "##0.0000", "#,##0.000",
                         Local("0.031"),    0.001214,           1234.5};
    EXPECT_EQ(fromLayout, expected);
    SaveAnalysisFile(layout, file("layout saved.qvz"));
    EXPECT_TRUE(test::fileBytes(path("layout saved.qvz"))
                    .contains("\"MTEPctOfReadingFormat\",\"#,##0.000\",0,0\r\n"));

    struct Case {
        const char* what;
        std::function<void(QList<QByteArray>&)> damage;
    };
    const int at = record;
    const Case cases[] = {
        {"count larger than the lines held", [&](auto& l) { l[at] = "\"Shown\",6\r"; }},
        {"count of 65", [&](auto& l) { l[at] = "\"Shown\",65\r"; }},
        {"negative count", [&](auto& l) { l[at] = "\"Shown\",-1\r"; }},
        {"huge count", [&](auto& l) { l[at] = "\"Shown\",1E+300\r"; }},
        {"count not a number", [&](auto& l) { l[at] = "\"Shown\",\"five\"\r"; }},
        {"no count",
         [&](auto& l) {
             l.erase(l.begin() + at + 1, l.end());
             l[at] = "\"Shown\"";
         }},
        {"ends after a whole line", [&](auto& l) { l.removeLast(); }},
        {"ends inside a text", [&](auto& l) { l.last() = "\"MTEPctOfReadingFormat\",\"#,#"; }},
        {"ends inside a line", [&](auto& l) { l.last() = "\"MTEPctOfReadingFormat\",\"#,##0\""; }},
        {"a text for a figure", [&](auto& l) { l[at + 1].replace(",-1,", ",\"yes\","); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QList<QByteArray> lines = saved;
        c.damage(lines);
        const AnalysisState opened = open(lines);
        ASSERT_FALSE(opened.OperationFailed);
        expectSetAsideOnce("opened.qvz");
        EXPECT_EQ(shown(opened), fromLayout);
        EXPECT_EQ(opened.ErrorSourceTable, layout.ErrorSourceTable);
        EXPECT_EQ(opened.SUPctInTol, 95.45);
        EXPECT_EQ(opened.MTEPctOfReading, 0.031);
    }
}

// A line of the record that does not show its figure is set aside alone, with one message: the
// cell shows its figure as a file without the record does, the mask is made from the figure, and
// the rest of the record is taken.
TEST_F(ShownTextsRecordTest, ALineThatContradictsItsFigureIsSetAside) {
    ASSERT_TRUE(saved[record + 1].startsWith("\"ErrorSourceTable(1,3)\",\"0.001214\",-1,"));
    ASSERT_TRUE(saved[record + 2].startsWith("\"ErrorSourceTable(2,1)\",\"1,234.5000\",0,"));
    ASSERT_EQ(saved[record + 3], "\"SUPctInTolFormat\",\"##0.000\",0,0\r");
    ASSERT_EQ(saved[record + 5], "\"MTEPctOfReadingFormat\",\"#,##0.000\",0,0\r");
    const QByteArray figure = saved[record + 1].mid(saved[record + 1].lastIndexOf(',') + 1);
    const Shown asSaved{Local("0.001214"), Local("1,234.5000"), "##0.000", "#,##0.000",
                        Local("0.031"),    0.0012144,           1234.5};

    struct Case {
        const char* what;
        int line;
        QByteArray text;
        std::function<void(Shown&)> expect; // what differs from the analysis as saved
        bool said = true;                   // the line was set aside, and that is said
    };
    const Case cases[] = {
        {"a text that spells another figure", 1,
         "\"ErrorSourceTable(1,3)\",\"0.002000\",-1," + figure.chopped(1),
         [](Shown& e) { e.uncertainty = "made from the figure"; }},
        {"a grouped text of another number than its line's", 2,
         "\"ErrorSourceTable(2,1)\",\"9,999.0000\",0,0",
         [](Shown& e) { e.limits = Local("1234.5000"); }},
        // A number mask that shows the % of reading as 0 gives way to the figure's, as a mask
        // the layout gives does.
        {"a mask that shows the % of reading as 0", 5, "\"MTEPctOfReadingFormat\",\"#,##0\",0,0",
         [](Shown&) {}, false},
        {"a mask that is no number mask", 3, "\"SUPctInTolFormat\",\"Scientific\",0,0",
         [](Shown& e) { e.suMask = "#,##0.00"; }},
        {"a mask of 40 decimals", 3, "\"SUPctInTolFormat\",\"0." + QByteArray(40, '0') + "\",0,0",
         [](Shown& e) { e.suMask = "#,##0.00"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const AnalysisState opened = open(withRecordLine(c.line, c.text));
        ASSERT_FALSE(opened.OperationFailed);
        if (c.said) {
            expectSetAsideOnce("opened.qvz");
        } else {
            EXPECT_TRUE(ui.messages.empty());
        }
        Shown expected = asSaved;
        c.expect(expected);
        Shown got = shown(opened);
        if (expected.uncertainty == "made from the figure") {
            // The figure whole behind a text that spells it, never the text of the record.
            EXPECT_NE(got.uncertainty, Local("0.002000"));
            EXPECT_TRUE(ShownTextSpellsFigure(PointForm(got.uncertainty), 0.0012144))
                << got.uncertainty;
            expected.uncertainty = got.uncertainty;
        }
        EXPECT_EQ(got, expected);
        EXPECT_EQ(opened.ReportErrorSourceTable[1][3], got.uncertainty); // what is printed
    }
}

// A file without the record whose table text is no number text alone ("0.1276 " with a blank
// after it, "0.1276 mV", "x0.1276"), though a rounding of what the row derives (0.25 / 1.96 =
// 0.12755...): the reader's rule for a text beside its figure is the record's, so the text stays
// the text it is, and the analysis saved opens without a word and saves the same bytes. The
// rounding alone is taken beside the figure the row derives.
TEST_F(ShownTextsRecordTest, ALayoutTextIsTakenBesideItsFigureByTheRecordsRule) {
    const int row3 = 22 + 2; // the line of error-source row 3
    struct Case {
        QByteArray text; // in the file
        bool withFigure; // shown beside the derived uncertainty
    };
    const Case cases[] = {
        {"0.1276", true},     {"0.1276 ", false}, {"0.1276  ", false},
        {"0.1276 mV", false}, {"x0.1276", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        QList<QByteArray> lines = saved.mid(0, record);
        lines[row3] = "\"0.25\",\"95\",\"" + c.text + "\",\" 1\",\"Drift\",\"\"\r";
        AnalysisState opened = open(lines, "layout row.qvz");
        ASSERT_FALSE(opened.OperationFailed);
        EXPECT_TRUE(ui.messages.empty());
        // The line's text, its number in the user's separators ("x0,1276" on a comma desktop).
        EXPECT_EQ(opened.ErrorSourceTable[3][3],
                  ErrorSourceNumberFromFile(c.text.toStdString(), LocaleSeparators()));
        EXPECT_EQ(opened.ErrorSourceValues[3][3].kept, c.withFigure);
        if (c.withFigure) {
            EXPECT_NEAR(ErrorSourceCell(opened, 3, 3), 0.25 / 1.959963984540054, 1e-15);
        }
        SaveAnalysisFile(opened, file("first.qvz"));
        AnalysisState again = open("first.qvz");
        EXPECT_TRUE(ui.messages.empty());
        EXPECT_EQ(again.ErrorSourceTable[3][3], opened.ErrorSourceTable[3][3]);
        SaveAnalysisFile(again, file("second.qvz"));
        EXPECT_EQ(test::fileBytes(path("second.qvz")), test::fileBytes(path("first.qvz")));
    }
}

// A text spells its figure at the digits it shows: within half a unit of its last digit
// (either side of a tie), exponent forms by their mantissa's digits.
TEST(ShownTexts, ATextSpellsItsFigureAtTheDigitsItShows) {
    struct Case {
        const char* text;
        double figure;
        bool spells;
    };
    const Case cases[] = {
        {"0.001214", 0.0012144, true},
        {"0.002000", 0.0012144, false},
        {"0.0012", 0.0012144, true},
        {"1,234.5000", 1234.5, true},
        // At most 15 significant digits of a figure show, the mask's further decimals as zeros.
        {"1.0302765035409700", 1.0302765035409747, true},
        {"1.0302765035409800", 1.0302765035409747, false},
        {"1,234.5001", 1234.5, false},
        {"-0.50", -0.5, true},
        {"0.012", 0.0125, true},
        {"0.013", 0.0125, true},
        {"0.014", 0.0125, false},
        {"1.5E-05", 1.52e-5, true},
        {"1.5E-05", 1.56e-5, false},
        {"2E+03", 2400, true},
        {"2E+03", 2600, false},
        {"12.5 mV", 12.5, false},
        {"1,2345", 12345, false},
        {"0E+99999", 5, false},
        {"", 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShownTextSpellsFigure(c.text, c.figure), c.spells) << c.text << " " << c.figure;
    }
    EXPECT_TRUE(MaskShowsFigure("#,##0.000", 0.031));
    EXPECT_FALSE(MaskShowsFigure("#,##0", 0.031));
    EXPECT_TRUE(MaskShowsFigure("#,##0", 0));
    EXPECT_TRUE(IsShownNumberMask("##0.0000"));
    EXPECT_FALSE(IsShownNumberMask("0.0.0"));
    EXPECT_EQ(FigureMask(0.031), "#,##0.000");
    EXPECT_EQ(FigureMask(1.5e-5), "#,##0.000000");
}

} // namespace
} // namespace vx
