// Number texts the program reads from files it did not write as it writes them: the error-source
// table of an analysis file without the record of the texts shown (older files, other writers, a
// file from a comma desktop) and the exchange file of the sibling. Each text is read as the figure
// its writer meant on a point desktop and on a comma desktop alike, or set aside with its message;
// no figure changes by a power of ten between desktops.
#include "engine/AnalysisState.h"
#include "engine/ErrorSourceRows.h"
#include "engine/MTEStatistics.h"
#include "engine/UiService.h"
#include "files/core/AnalysisFile.h"
#include "files/core/RecordText.h"
#include "files/core/SiblingImport.h"
#include "files/core/SiblingLink.h"
#include "files/core/TextFile.h"

#include "FileBytes.h"
#include "RecordingUi.h"
#include "TempEnvironment.h"
#include "fake_kestrium/KestriumExchange.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vx {
namespace {

constexpr NumberSeparators kPoint{'.', ','};
constexpr NumberSeparators kComma{',', '.'};

struct Reading {
    const char* text;             // as the file holds it
    const char* neighbour;        // another row's limits in the same file ("" for none)
    std::optional<double> figure; // nothing: set aside
};

// "1,276" is 1.276 written with a decimal comma or 1276 grouped: alone it is set aside, beside a
// text that shows its writer's decimal separator it is read by it. The others tell their own.
const Reading kReadings[] = {
    {"0,1276", "", 0.1276},
    {"0,012", "", 0.012},
    {"12,00", "", 12},
    {"1,276", "", std::nullopt},
    {"1,276", "0,5", 1.276},
    {"1,276", "0.5", 1276},
    {"1.276", "", 1.276},
    {"1.276", "0,5", 1276},
    {"1.276,5", "", 1276.5},
    {"1,276.5", "", 1276.5},
    {"1.234.567", "", 1234567},
    {"1,234,567", "", 1234567},
    {"x0.1276", "", 0.1276},
    {"x0,1276", "", 0.1276},
    {"0.1276", "", 0.1276},
    {"12.0.5", "", std::nullopt},
    {"0.063,901", "", std::nullopt},
    {"V2 0,5", "", 0.5},
    {"+/- 0,5 mV", "", 0.5},
};

// A stray point after a number is the table's (where the sibling's numbers are read strictly).
const Reading kTableReadings[] = {{"12.0000000000000.", "", 12}, {"12,5.", "", 12.5}};

std::string Trace(const Reading& r, NumberSeparators seps) {
    return std::string("\"") + r.text + "\" beside \"" + r.neighbour + "\" on a " +
           (seps.decimal == ',' ? "comma" : "point") + " desktop";
}

class FileNumberTextsTest : public ::testing::Test {
protected:
    void SetUp() override {
        before = LocaleSeparators();
        state() = AnalysisState{};
        siblingLinkHooks() = SiblingLinkHooks{};
    }
    void TearDown() override {
        siblingLinkHooks() = SiblingLinkHooks{};
        state() = AnalysisState{};
        use(before);
    }
    static void use(NumberSeparators seps) {
        state().DecimalSeparator = seps.decimal;
        state().ThousandSeparator = seps.thousands;
    }
    QString path(const char* name) const { return env.root() + '/' + name; }

    // A new analysis's file as written before the record of the texts shown, with row 1 holding
    // the text as its limits and its uncertainty (95 %, included) and row 2 the neighbour as its
    // limits (not included).
    void writeLayout(const Reading& r) {
        AnalysisState s;
        SaveAnalysisFile(s, path("layout.qvz").toStdString());
        QList<QByteArray> lines = test::fileBytes(path("layout.qvz")).split('\n');
        while (!lines.isEmpty() && !lines.last().startsWith("\"Shown\",")) {
            lines.removeLast();
        }
        lines.removeLast();
        lines[22] = QByteArray("\"") + r.text + "\",\"95\",\"" + r.text + "\",\" 1\",\"\",\"\"\r";
        lines[23] = QByteArray("\"") + r.neighbour + "\",\"\",\"\",\" 0\",\"\",\"\"\r";
        test::putBytes(path("layout.qvz"), lines.join('\n') + '\n');
    }

    // The sibling's exchange file with row 1 holding the text as its limits and its uncertainty
    // and row 2 the neighbour; every other text tells no decimal separator.
    void writeExchange(const Reading& r) {
        test::KestriumData d;
        for (auto& row : d.rows) {
            row = {"", "", "", "0"};
        }
        d.rows[1] = {r.text, "95", r.text, "1"};
        d.rows[2] = {r.neighbour, "", "", "0"};
        d.readings1.clear();
        d.readings2.clear();
        d.suUpper = "11";
        d.suLower = "9";
        d.mteUpper = "11";
        d.mteLower = "9";
        d.mtePctInTol = "99";
        d.degreesOfFreedom = {};
        state().KestriumHomeDirectory = env.root().toStdString();
        ASSERT_TRUE(WriteRecordLines(path("JZQTEMP"), test::KestriumExchangeLines(d)));
    }

    test::TempEnvironment env;
    test::RecordingUi ui;
    NumberSeparators before;
};

// The analysis file's table: the cell reads as the figure on either desktop (the totals too), and
// the analysis saved writes the same line on both and opens again without a word; a text set
// aside leaves its cells empty and says so once.
TEST_F(FileNumberTextsTest, AnalysisFileTableTextsReadAlikeOnEveryDesktop) {
    std::vector<Reading> readings(std::begin(kReadings), std::end(kReadings));
    readings.insert(readings.end(), std::begin(kTableReadings), std::end(kTableReadings));
    for (const Reading& r : readings) {
        std::map<char, QByteArray> savedLines;
        for (const NumberSeparators seps : {kPoint, kComma}) {
            SCOPED_TRACE(Trace(r, seps));
            writeLayout(r);
            use(seps);
            ui.messages.clear();
            AnalysisState opened = state();
            OpenAnalysisFile(opened, path("layout.qvz").toStdString());
            ASSERT_FALSE(opened.OperationFailed);
            if (!r.figure) {
                EXPECT_EQ(opened.ErrorSourceTable[1][1], "");
                EXPECT_EQ(opened.ErrorSourceTable[1][3], "");
                ASSERT_EQ(ui.messages.size(), 1u);
                EXPECT_NE(ui.messages[0].text.find(std::string("Uncertainty: \"") + r.text + "\""),
                          std::string::npos);
                continue;
            }
            EXPECT_TRUE(ui.messages.empty());
            EXPECT_DOUBLE_EQ(ErrorSourceCell(opened, 1, 1), *r.figure);
            EXPECT_DOUBLE_EQ(ErrorSourceCell(opened, 1, 3), *r.figure);
            double process = 0, combined = 0;
            CombineUncertainties(opened, process, combined);
            EXPECT_DOUBLE_EQ(process, *r.figure);

            SaveAnalysisFile(opened, path("saved.qvz").toStdString());
            savedLines[seps.decimal] = test::fileBytes(path("saved.qvz")).split('\n')[22];
            AnalysisState again = state();
            OpenAnalysisFile(again, path("saved.qvz").toStdString());
            EXPECT_TRUE(ui.messages.empty());
            EXPECT_DOUBLE_EQ(ErrorSourceCell(again, 1, 3), *r.figure);
        }
        EXPECT_EQ(savedLines['.'], savedLines[',']) << r.text;
    }
}

// The sibling's exchange file: the row reads as the figure on either desktop; a text set aside is
// a "Data Import Error" that imports nothing.
TEST_F(FileNumberTextsTest, ExchangeFileTextsReadAlikeOnEveryDesktop) {
    for (const Reading& r : kReadings) {
        for (const NumberSeparators seps : {kPoint, kComma}) {
            SCOPED_TRACE(Trace(r, seps));
            state() = AnalysisState{};
            use(seps);
            writeExchange(r);
            test::RecordingUi local; // its own script of answers
            local.answers({msg::Yes, msg::No, msg::No});
            ImportSiblingResults(state());
            if (!r.figure) {
                ASSERT_EQ(local.messages.size(), 1u);
                EXPECT_EQ(local.messages[0].title, "Data Import Error");
                EXPECT_NE(local.messages[0].text.find(std::string("\"") + r.text + "\""),
                          std::string::npos);
                EXPECT_TRUE(state().OperationFailed);
                EXPECT_EQ(state().ErrorSourceTable[1][3], "");
                continue;
            }
            ASSERT_FALSE(state().OperationFailed);
            EXPECT_DOUBLE_EQ(ErrorSourceCell(state(), 1, 1), *r.figure);
            EXPECT_DOUBLE_EQ(ErrorSourceCell(state(), 1, 3), *r.figure);
        }
    }
}

// The exchange row of a comma desktop, imported on either desktop: the MTE Random row holds
// 0.012 and 0.0061 (in the MTE units, here those of the SU), its degrees of freedom 12.
TEST_F(FileNumberTextsTest, ACommaDesktopsExchangeRowKeepsItsFigures) {
    for (const NumberSeparators seps : {kPoint, kComma}) {
        SCOPED_TRACE(seps.decimal);
        state() = AnalysisState{};
        use(seps);
        writeExchange(Reading{"", "", 0});
        test::KestriumData d;
        d.rows[1] = {"0,012", "95", "0,0061", "1"};
        d.degreesOfFreedom[1] = "12,00";
        ASSERT_TRUE(WriteRecordLines(path("JZQTEMP"), test::KestriumExchangeLines(d)));
        test::RecordingUi local;
        local.answers({msg::Yes, msg::No, msg::No});
        ImportSiblingResults(state());
        ASSERT_FALSE(state().OperationFailed);
        EXPECT_DOUBLE_EQ(ErrorSourceCell(state(), 1, 1), 0.012);
        EXPECT_DOUBLE_EQ(ErrorSourceCell(state(), 1, 3), 0.0061);
        EXPECT_DOUBLE_EQ(ErrorSourceCell(state(), 1, 6), 12);
        EXPECT_DOUBLE_EQ(ErrorSourceCell(state(), 2, 3), 0.00058); // "0.00058" beside them
    }
}

// A version text of a comma desktop ("1,2") is 1.2: the lines of the MTE entry mode follow it.
TEST_F(FileNumberTextsTest, AnExchangeVersionWithADecimalCommaIsReadAsWritten) {
    test::KestriumData d;
    d.mteSpecMode = 1;
    d.mteDegreesOfFreedom = 24;
    std::vector<std::string> lines = test::KestriumExchangeLines(d); // version "1.2"
    lines[0] = "#TRUE#,\"1,2\"";
    ASSERT_TRUE(WriteRecordLines(path("JZQTEMP"), lines));
    const SiblingExchangeFile f = ReadSiblingFile(path("JZQTEMP").toStdString());
    EXPECT_TRUE(f.hasSpecMode);
    EXPECT_EQ(f.mteSpecMode, 1);
    EXPECT_EQ(f.mteDegreesOfFreedom, 24);
}

// A file with the record of the texts shown whose table line and record both hold a comma text
// ("0,1276"): the record's text is no number of the line's form and is set aside, the line read
// as its writer meant it, on either desktop.
TEST_F(FileNumberTextsTest, ARecordTextBesideACommaLineIsSetAside) {
    AnalysisState s;
    SaveAnalysisFile(s, path("record.qvz").toStdString());
    QList<QByteArray> lines = test::fileBytes(path("record.qvz")).split('\n');
    lines[22] = "\"\",\"95\",\"0,1276\",\" 1\",\"\",\"\"\r";
    for (int i = 0; i < lines.size(); ++i) {
        if (lines[i].startsWith("\"Shown\",")) {
            const int count = lines[i].mid(8).trimmed().toInt();
            lines[i] = "\"Shown\"," + QByteArray::number(count + 1) + "\r";
            lines.insert(i + 1, "\"ErrorSourceTable(1,3)\",\"0,1276\",0,0\r");
            break;
        }
    }
    test::putBytes(path("record.qvz"), lines.join('\n'));
    for (const NumberSeparators seps : {kPoint, kComma}) {
        SCOPED_TRACE(seps.decimal);
        use(seps);
        test::RecordingUi local;
        AnalysisState opened = state();
        OpenAnalysisFile(opened, path("record.qvz").toStdString());
        ASSERT_FALSE(opened.OperationFailed);
        EXPECT_DOUBLE_EQ(ErrorSourceCell(opened, 1, 3), 0.1276);
        ASSERT_EQ(local.messages.size(), 1u);
        EXPECT_EQ(local.messages[0].text, kShownTextsSetAsideMessage);
    }
}

// The writer's decimal separator as a file's texts tell it.
TEST(FileNumberText, TheTextsOfAFileTellTheirWritersDecimalSeparator) {
    EXPECT_EQ(WriterDecimalOf({"95", " 1", "1,276", "1.276", ""}), WriterDecimal::Unknown);
    EXPECT_EQ(WriterDecimalOf({"0,5", "1,276"}), WriterDecimal::Comma);
    EXPECT_EQ(WriterDecimalOf({"1.234.567"}), WriterDecimal::Comma);
    EXPECT_EQ(WriterDecimalOf({"0.5 mV", "1,276"}), WriterDecimal::Point);
    EXPECT_EQ(WriterDecimalOf({"1,276.5"}), WriterDecimal::Point);
    EXPECT_EQ(WriterDecimalOf({"0,5", "0.5"}), WriterDecimal::Unknown);
    // A figure the program keeps in full tells nothing.
    EXPECT_EQ(WriterDecimalOf({"0,5", "0.0230194242288230"}), WriterDecimal::Comma);
    bool ambiguous = false;
    EXPECT_EQ(FileNumberText("1,276", WriterDecimal::Unknown, &ambiguous), std::nullopt);
    EXPECT_TRUE(ambiguous);
    EXPECT_EQ(FileNumberText("12.0.5", WriterDecimal::Unknown, &ambiguous), std::nullopt);
    EXPECT_FALSE(ambiguous);
    EXPECT_EQ(FileNumberText("-1.276,5E-3 mV"), "-1276.5E-3 mV");
    // A text the user's separators would read as another figure than its writer's is set aside:
    // where a blank groups thousands, "1,5 2.5" would join into 1.52.
    EXPECT_EQ(ErrorSourceNumberFromFile("1.5 2.5", NumberSeparators{',', ' '}), std::nullopt);
    EXPECT_EQ(ErrorSourceNumberFromFile("1.5 2.5", kComma), "1,5 2.5");
}

} // namespace
} // namespace vx
