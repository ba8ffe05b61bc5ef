// The import of the sibling's exchange file JZQTEMP: the questions, the current and older
// layouts, the version gate, the rescaling into the MTE units, the all-or-nothing reading,
// and the takeover of the tolerance and measuring-system data.
#include "engine/ErrorSourceRows.h"
#include "files/core/AnalysisFile.h"
#include "files/core/SiblingImport.h"
#include "files/core/SiblingLink.h"
#include "files/core/TextFile.h"
#include "files/core/VxTempFile.h"

#include "CommaLocale.h"
#include "LocalNumber.h"
#include "RecordingUi.h"
#include "TempEnvironment.h"
#include "fake_kestrium/KestriumExchange.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

namespace vx {
namespace {

using test::KestriumData;

// Fixture for the import tests. A test writes a JZQTEMP into a temporary Kestrium home folder,
// queues the user's answers, runs the import on the global analysis state, and then checks the
// state, the recorded messages and boxes, and whether the file is still there. The state and the
// link hooks are global, so they are set afresh around each test.
class SiblingImportTest : public ::testing::Test {
protected:
    // The members are built before SetUp runs, so env.root() is already usable here. The folder
    // has to exist before the import, which refuses a home folder that is not an existing one.
    void SetUp() override {
        state() = AnalysisState{};
        kestriumHome = (env.root() + QStringLiteral("/kestrium")).toStdString();
        QDir().mkpath(QString::fromStdString(kestriumHome));
        s().KestriumHomeDirectory = kestriumHome;
        // Hooks are global callbacks. Starting from empty ones keeps a test that sets none from
        // running another test's callback.
        siblingLinkHooks() = SiblingLinkHooks{};
    }
    // Test bodies put lambdas here that capture their local variables by reference. Those locals
    // are gone by now, so the hooks must not outlive the test.
    void TearDown() override { siblingLinkHooks() = SiblingLinkHooks{}; }

    // Returns the global object itself and not a copy. Tests that assign a new AnalysisState
    // between passes therefore keep using s() and see the fresh values.
    static AnalysisState& s() { return state(); }
    QString jzqtemp() const { return QString::fromStdString(kestriumHome + "/JZQTEMP"); }

    // The ASSERT ends this helper alone, not the calling test, though the failure is still
    // recorded against that test.
    void write(const std::vector<std::string>& lines) {
        ASSERT_TRUE(WriteRecordLines(jzqtemp(), lines));
    }
    // Turns the described data into the file's lines first. Tests that need a malformed file edit
    // those lines themselves and use the other overload.
    void write(const KestriumData& d) { write(test::KestriumExchangeLines(d)); }

    // Gives "<unset>" for a box that was never written, so a test can tell that apart from a box
    // written with an empty text. It looks in the fixture's ui, so tests that run the import under
    // a local RecordingUi check that object's captions directly.
    std::string caption(const std::string& control) const {
        const auto it = ui.captions.find(control);
        return it == ui.captions.end() ? "<unset>" : it->second;
    }

    // Must be alive for the whole test, because the home folder and the files the tests write lie
    // under its root.
    test::TempEnvironment env;
    // Records messages, titles, captions and window values, and hands out the queued answers in
    // order. Tests that import several times build a local one per pass, so that counts and
    // answers start again from nothing.
    test::RecordingUi ui;
    std::string kestriumHome;
};

// Checks the header by itself, without questions or import: the flag decides the layout, and the
// version text is passed on as written in either layout.
TEST_F(SiblingImportTest, HeaderTellsTheLayout) {
    KestriumData d;
    write(d);
    SiblingExchangeFile f = ReadSiblingFile(jzqtemp().toStdString());
    EXPECT_TRUE(f.current);
    EXPECT_EQ(f.version, "1.2");
    d.current = false;
    d.version = "1.15";
    write(d);
    f = ReadSiblingFile(jzqtemp().toStdString());
    EXPECT_FALSE(f.current);
    EXPECT_EQ(f.version, "1.15");
    std::vector<std::string> lines = test::KestriumExchangeLines(d);
    lines[0] = "\"Kestrium\",\"1.15\""; // any flag other than #TRUE#: the older layout
    write(lines);
    EXPECT_FALSE(ReadSiblingFile(jzqtemp().toStdString()).current);
    EXPECT_THROW(ReadSiblingFile(kestriumHome + "/missing"), RecordError);
    // A trailing slash or backslash on the folder is replaced by a single slash, so the path comes
    // out the same whichever way the sibling spells its home folder.
    EXPECT_EQ(SiblingFilePath("/k/"), "/k/JZQTEMP");
    EXPECT_EQ(SiblingFilePath("/k\\"), "/k/JZQTEMP");
    EXPECT_EQ(SiblingFilePath("/k"), "/k/JZQTEMP");
}

// The broadest check of a takeover with the tolerance question answered No. Values are planted
// beforehand that differ from the file's, so that both a missing takeover and an unwanted one
// would show.
TEST_F(SiblingImportTest, UncertaintyDataOnly) {
    write(KestriumData());
    s().ErrorSourceTable[3][4] = "-1"; // replaced by the file's include flag
    s().SUUpperLimit = 12.5;           // tolerance data stay as they are
    s().SymmetricTolerances = false;   // the tolerance's own flag, parts and their units too
    s().SUOffsetUnits = "V";
    // The held scale differs from the file's on purpose. The rows must be rescaled by the two
    // scales in the file, 1000 / 1000 = 1. Dividing by this held 1 instead would give a ratio of
    // 1000 and turn row 1's 0.015 into 15.
    s().SUOffsetScale = 1;
    s().SUUnitsExponent = 0;
    s().SUUpperFixedOffset = 2.5;
    s().SUUpperFixedFormat = "#,##0.0";
    s().SULowerPctOfReading = 0.1;
    int fromPpm = 0;
    // Counts its calls and looks at the units when called. The import has to run it once, and only
    // after the MTE units are in the state, since a conversion before that would work on the
    // previous units.
    siblingLinkHooks().ConvertFromPpm = [&](AnalysisState& n) {
        ++fromPpm;
        EXPECT_EQ(n.MTEOffsetUnits, "mV"); // called on the imported units
    };
    // The answers are used in the order of the questions: import at all, take the tolerance data
    // as well, clear the current entries.
    ui.answers({msg::Yes, msg::No, msg::No});
    ImportSiblingResults(s());

    // An ASSERT, because the lines below index the three messages and would read past the end if
    // fewer had been shown.
    ASSERT_EQ(ui.messages.size(), 3u);
    EXPECT_EQ(ui.messages[0].text,
              "Link to Kestrium successful.\r\nDo you want to import Kestrium data into Veltrax?");
    EXPECT_EQ(ui.messages[0].title, "Uncertainty Data Link");
    EXPECT_EQ(ui.messages[0].style, msg::YesNo + msg::Question);
    EXPECT_EQ(ui.messages[1].text, "Do you want to import parameter tolerance data as well as\r\n"
                                   "process uncertainty data into Veltrax?");
    EXPECT_EQ(ui.messages[1].title, "Uncertainty Data Available");
    EXPECT_EQ(ui.messages[2].text, "Do you want to clear the current entries?");
    EXPECT_EQ(ui.messages[2].title, "New Analysis");

    // A reference to the global state, so it shows the state as the import left it.
    const AnalysisState& a = s();
    EXPECT_FALSE(a.OperationFailed);
    EXPECT_FALSE(a.SymmetricTolerances);
    // Rows as the file gives them (equal scales: no rescaling; an empty text reads 0).
    const std::array<std::array<std::string, 4>, 9> rows = {{{},
                                                             {"0.015", "95", "0.0077", "1"},
                                                             {"0.001", "100", "0.00058", "1"},
                                                             {"0", "", "0", "0"},
                                                             {"0.004", "99", "0.0016", "1"},
                                                             {"0.002", "95", "0.001", "1"},
                                                             {"0", "", "0", "0"},
                                                             {"0.021", "95", "0.0107", "1"},
                                                             {"0.0005", "100", "0.00029", "1"}}};
    // The expected rows are indexed from 0 and the table's columns from 1, hence c + 1. Row 3
    // shows the difference between the columns: its empty limit and uncertainty come in as 0,
    // while its empty % confidence stays empty. Its include flag 0 also replaces the -1 planted
    // above.
    for (size_t k = 1; k <= 8; ++k) {
        for (size_t c = 0; c < 4; ++c) {
            EXPECT_EQ(a.ErrorSourceTable[k][c + 1], test::Local(rows[k][c]))
                << "row " << k << " col " << c + 1;
        }
    }
    EXPECT_EQ(a.LinkImportField2[1], "95");
    EXPECT_EQ(a.SampleSize[1], 3);
    EXPECT_EQ(a.SampleSize[2], 2);
    // The first index is the reading and the second the sample, both counted from 1, so this is
    // the second reading of sample 1. Its three decimals are stored as a count and as a display
    // mask, which have to agree.
    EXPECT_DOUBLE_EQ(a.SampleReadings[2][1], 10.008);
    EXPECT_EQ(a.SampleReadingDecimals[2][1], 3);
    EXPECT_EQ(a.SampleReadingFormat[2][1], "#,##0.000");
    EXPECT_DOUBLE_EQ(a.SampleReadings[1][2], 10.03);
    EXPECT_EQ(a.LinkReadingText1[3][1], "11");
    EXPECT_EQ(a.LinkImportSampleCount[1], 3);
    // Degrees of freedom: the file's lines replace those derived from the sample sizes.
    EXPECT_EQ(a.ErrorSourceTable[1][6], "9");
    // These come from the file's own lines. Row 1 shows it best: sample 1 has three readings,
    // which by themselves would give 3 - 1 = 2, yet the file's 9 stands.
    EXPECT_EQ(a.ErrorSourceTable[7][6], "4");
    EXPECT_EQ(a.ErrorSourceTable[2][6], "");
    // Kestrium's categories under this program's names.
    EXPECT_EQ(a.ErrorSourceNames[5], "Environmental");
    // One name is kept in several tables that count differently. Category 5 is entry 9 of the
    // correlation names and row 7 of the report table; category 6 is entry 10 and row 8. A rename
    // has to reach all of these places or the screens and the report would disagree.
    EXPECT_EQ(a.ErrorSourceTable[5][5], "Environmental");
    EXPECT_EQ(a.CorrelationVariableNames[9], "Environmental");
    EXPECT_EQ(a.ReportErrorSourceTable[7][5], "Environmental");
    EXPECT_EQ(a.ErrorSourceNames[6], "Miscellaneous");
    EXPECT_EQ(a.CorrelationVariableNames[10], "Miscellaneous");
    EXPECT_EQ(a.ReportErrorSourceTable[8][5], "Miscellaneous");
    EXPECT_EQ(a.ErrorSourceTable[1][5], "MTE Random"); // the default names were set first
    // Statistics, units, the MTE values and the version-dependent lines.
    EXPECT_EQ(a.MeasurementArea, "DC Voltage");
    EXPECT_DOUBLE_EQ(a.SampleStdDev[2], 0.021);
    EXPECT_DOUBLE_EQ(a.SampleCoverageFactor[2], 2.5);
    EXPECT_DOUBLE_EQ(a.SUMode, 10);
    // The mask follows the decimals of the mode's text, two here, and it is also what gives the
    // mode box its "10.00" further down.
    EXPECT_EQ(a.SUModeFormat, "#,##0.00");
    EXPECT_EQ(a.ModeUnits, "V");
    EXPECT_EQ(a.MTEOffsetUnits, "mV");
    EXPECT_DOUBLE_EQ(a.MTEOffsetScale, 1000);
    // The SU tolerance keeps its own parts and their units without the tolerance data.
    EXPECT_EQ(a.SUOffsetUnits, "V");
    EXPECT_DOUBLE_EQ(a.SUOffsetScale, 1);
    EXPECT_EQ(a.SUUnitsExponent, 0);
    EXPECT_DOUBLE_EQ(a.SUUpperFixedOffset, 2.5);
    EXPECT_EQ(a.SUUpperFixedFormat, "#,##0.0");
    EXPECT_DOUBLE_EQ(a.SULowerPctOfReading, 0.1);
    // The measuring system keeps its own entries without the tolerance data.
    const AnalysisState fresh;
    EXPECT_DOUBLE_EQ(a.MTENominal, fresh.MTENominal);
    EXPECT_DOUBLE_EQ(a.MTECoverageFactor, fresh.MTECoverageFactor);
    EXPECT_DOUBLE_EQ(a.MTEStandardUncertainty, fresh.MTEStandardUncertainty);
    EXPECT_EQ(a.MTESpecMode, fresh.MTESpecMode);
    EXPECT_DOUBLE_EQ(a.MTEDegreesOfFreedom, fresh.MTEDegreesOfFreedom);
    // The matrix comes after the statistics and units in the file, so right values here also show
    // that the lines before it were consumed in the right number.
    EXPECT_DOUBLE_EQ(a.CorrelationMatrix[1][2], 0.25);
    EXPECT_DOUBLE_EQ(a.CorrelationMatrix[9][10], -0.5);
    EXPECT_DOUBLE_EQ(a.SUUpperLimit, 12.5);
    // Stays false when the tolerance data are declined; a takeover with tolerances sets it to
    // true.
    EXPECT_FALSE(a.SiblingImportPending);
    EXPECT_EQ(fromPpm, 1);
    // The main window.
    EXPECT_EQ(caption("ModeBox"), test::Local("10.00 V"));
    EXPECT_EQ(caption("MTEParameterUnitsBox"), "mV");
    EXPECT_EQ(caption("SUDescriptionBox"), "Reference DMM");
    EXPECT_EQ(caption("MTEQualifier2Box"), "rear");
    // Without the tolerance data the limit boxes must not be written at all, not even with the
    // values they already show.
    EXPECT_EQ(caption("UpperLimitBox"), "<unset>");
    EXPECT_FALSE(QFile::exists(jzqtemp())); // deleted once taken over
}

// Limit and uncertainty get the same text so that one expected value covers both columns. The
// number of decimals cannot fall below none: "5" with a ratio of 10 would have 0 - 1 = -1 decimals
// and is shown as 50. The % confidence has no unit and must pass through unscaled.
TEST_F(SiblingImportTest, LimitsAndUncertaintiesAreExpressedInTheMTEUnits) {
    struct Case {
        double mteScale, suScale;
        const char* limit;
        const char* expected;
    };
    // ratio = MTE scale / SU scale; e = log10(ratio), truncated when negative, else rounded;
    // the text keeps (its decimals - e) decimals. Values by hand: 0.015 x 10 = 0.15;
    // 5 x 10 = 50 ("#,##0"); 0.015 x 0.5 = 0.0075 -> "0.008" (e = 0, half away from zero);
    // 1234.5 x 0.001 = 1.2345 (e = -3 -> four decimals); 0.015 x 1 (both scales 0 read as 1);
    // 2.50 x 3 = 7.50 (log10 3 = 0.48 rounds to e = 0).
    const Case cases[] = {
        {10000, 1000, "0.015", "0.15"}, {10000, 1000, "5", "50"}, {500, 1000, "0.015", "0.008"},
        {1, 1000, "1234.5", "1.2345"},  {0, 0, "0.015", "0.015"}, {3000, 1000, "2.50", "7.50"},
    };
    // The state is carried from pass to pass, so each expected text must replace the one before
    // it. The answers belong to a new local recorder each time.
    for (const auto& c : cases) {
        KestriumData d;
        d.mteScale = c.mteScale;
        d.suScale = c.suScale;
        d.rows[1] = {c.limit, "95", c.limit, "1"};
        write(d);
        test::RecordingUi local;
        local.answers({msg::Yes, msg::No, msg::No});
        ImportSiblingResults(s());
        EXPECT_EQ(s().ErrorSourceTable[1][1], test::Local(c.expected))
            << c.mteScale << "/" << c.suScale;
        EXPECT_EQ(s().ErrorSourceTable[1][3], test::Local(c.expected));
        EXPECT_EQ(s().ErrorSourceTable[1][2], "95"); // % confidence unchanged
    }
}

// A figure written with an exponent, as the sibling writes small figures (upper or lower case, a
// sign or none), shows the digits that make it: the decimals of its number written out, less the
// scale ratio's exponent. Expected texts by hand: 6.3E-6 is 0.0000063 (seven decimals); in mV from
// V (ratio 1000, e = 3) 0.0063 with four; 1.5E+3 is 1,500 with none. The kept figure is the
// file's number times the ratio.
TEST_F(SiblingImportTest, FiguresWrittenWithAnExponentShowTheirDigits) {
    // The error-source columns are expected in the MTE units, while readingDecimals belongs to a
    // reading that stays in the SU's units. That is why the two differ in the cases with unequal
    // scales.
    struct Case {
        double mteScale, suScale;
        const char* text;
        const char* shown;
        double value;
        int readingDecimals; // the SU's own, unscaled
    };
    // The decimals are those of the mantissa less the exponent, then less the ratio's exponent.
    // 1.23456789012345E-5 has 14 + 5 = 19, and 1.5E+3 has 1 - 3, so none. With scales 1 and 1000
    // the ratio is 0.001 and e = -3, so 6.3E-6 needs 7 + 3 = 10 decimals.
    const Case cases[] = {
        {1000, 1000, "6.3E-6", "0.0000063", 6.3e-6, 7},
        {1000, 1000, "6.3e-6", "0.0000063", 6.3e-6, 7},
        {1000, 1000, "1.23456789012345E-5", "0.0000123456789012345", 1.23456789012345e-5, 19},
        {1000, 1000, "4.2E-05", "0.000042", 4.2e-5, 6},
        {1000, 1000, "1.5E+3", "1,500", 1500, 0},
        {1000, 1000, "2.5e3", "2,500", 2500, 0},
        {1000, 1, "6.3E-6", "0.0063", 6.3e-3, 7},
        {1, 1000, "6.3E-6", "0.0000000063", 6.3e-9, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        KestriumData d;
        d.mteScale = c.mteScale;
        d.suScale = c.suScale;
        d.rows[1] = {c.text, "95", c.text, "1"};
        // A single reading with the same text, to check beside the table that readings are not
        // rescaled.
        d.readings1 = {{c.text, ""}};
        write(d);
        test::RecordingUi local;
        local.answers({msg::Yes, msg::No, msg::No});
        ImportSiblingResults(s());
        ASSERT_FALSE(s().OperationFailed);
        // The text shown and the figure kept are stored apart and checked apart, so neither
        // rounding in the text nor a lost factor in the figure can hide behind the other.
        for (const size_t column : {1, 3}) {
            EXPECT_EQ(s().ErrorSourceTable[1][column], test::Local(c.shown));
            EXPECT_DOUBLE_EQ(s().ErrorSourceValues[1][column].value, c.value);
        }
        // A reading keeps the decimals of its number written out.
        EXPECT_EQ(s().SampleReadingDecimals[1][1], c.readingDecimals);
        // The mask is built from the same count. If the two disagreed, the reading would be shown
        // with other digits than it was given.
        EXPECT_EQ(CountDecimals(s().SampleReadingFormat[1][1]), c.readingDecimals);
    }
}

// 1.18 counts as older than 1.2. Comparing the parts one by one would put 18 after 2 and turn that
// round, and lines would then be read that a 1.18 file does not have.
TEST_F(SiblingImportTest, VersionGateOfTheMTEEntryModeLines) {
    for (const char* version : {"1.18", "1.2"}) {
        state() = AnalysisState{};
        s().KestriumHomeDirectory = kestriumHome;
        // A planted value that is neither the default nor the file's 24, so it shows whether the
        // entry-mode lines were left unread or were read and stored.
        s().MTEDegreesOfFreedom = 7;
        KestriumData d;
        d.version = version;
        write(d);
        test::RecordingUi local;
        // The second Yes is needed: without the tolerance data the measuring system keeps its
        // entries whatever the version, and the gate could not be seen.
        local.answers({msg::Yes, msg::Yes, msg::No}); // the MTE data come with the tolerances
        ImportSiblingResults(s());
        EXPECT_FALSE(s().OperationFailed) << version;
        const bool read = std::string(version) == "1.2";
        EXPECT_EQ(s().MTESpecMode, read ? 1 : 0) << version;
        EXPECT_DOUBLE_EQ(s().MTEDegreesOfFreedom, read ? 24 : 7) << version;
        // The correlation lines follow the optional ones. Reading two lines too many or too few
        // would shift them, so this value has to be right for both versions.
        EXPECT_DOUBLE_EQ(s().CorrelationMatrix[9][10], -0.5) << version; // read in step
    }
}

// The older layout has its own pair of questions and never offers the tolerance data. What the
// layout does not carry, the include flags and the symmetric flag, must keep its current value and
// not fall back to a default.
TEST_F(SiblingImportTest, OlderLayoutAsksAboutTheObsoleteVersion) {
    KestriumData d;
    d.current = false;
    d.version = "1.15";
    write(d);
    s().SymmetricTolerances = false;
    for (size_t k = 1; k <= 8; ++k) {
        s().ErrorSourceTable[k][4] = "-1";
    }
    // Ok accepts the warning about the obsolete version, and Yes agrees to the reset. The import
    // still goes on after the reset, as the 0.015 below shows.
    ui.answers({msg::Ok, msg::Yes});
    ImportSiblingResults(s());
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[0].text, "You are importing from an obsolete version of Kestrium.\r\n"
                                   "Not all update parameters will be captured.  ");
    EXPECT_EQ(ui.messages[0].title, "Obsolete Import");
    EXPECT_EQ(ui.messages[0].style, msg::OkCancel + msg::Exclamation);
    EXPECT_EQ(ui.messages[1].text, "No data were available from Kestrium.\r\n"
                                   "Do you want to reset the uncertainty data in Veltrax?");
    EXPECT_EQ(ui.messages[1].title, "Uncertainty Data Unavailable");
    EXPECT_FALSE(s().OperationFailed);
    EXPECT_FALSE(s().SymmetricTolerances); // no symmetric line in the older layout
    for (size_t k = 1; k <= 8; ++k) {
        EXPECT_EQ(s().ErrorSourceTable[k][4], "-1"); // include flags kept
    }
    EXPECT_EQ(s().ErrorSourceTable[1][1], test::Local("0.015"));
    EXPECT_EQ(s().MTESpecMode, 0); // version 1.15: no MTE entry-mode lines
    EXPECT_FALSE(QFile::exists(jzqtemp()));
}

// Covers the three ways out: No at the first question of a current file, Cancel at the warning for
// an older one, and No at its reset question. Each must come before anything is written to the
// state.
TEST_F(SiblingImportTest, DeclinedImportChangesNothing) {
    KestriumData old;
    old.current = false;
    for (int answerSet = 0; answerSet < 3; ++answerSet) {
        // The first pass needs the current layout and the other two the older one, because the
        // layout decides which questions are asked.
        write(answerSet == 0 ? KestriumData() : old);
        state() = AnalysisState{};
        s().KestriumHomeDirectory = kestriumHome;
        s().ErrorSourceTable[1][1] = "keep";
        test::RecordingUi local;
        if (answerSet == 0) {
            local.answer(msg::No); // "Uncertainty Data Link"
        } else if (answerSet == 1) {
            local.answer(msg::Cancel); // "Obsolete Import"
        } else {
            local.answers({msg::Ok, msg::No}); // "Uncertainty Data Unavailable"
        }
        ImportSiblingResults(s());
        // Declining counts as a failed operation too, so callers cannot read this flag as a sign
        // of a faulty file.
        EXPECT_TRUE(s().OperationFailed) << answerSet;
        EXPECT_EQ(s().ErrorSourceTable[1][1], "keep") << answerSet;
        EXPECT_EQ(s().SampleSize[1], 0);
        // A declined file is kept, unlike one that was taken over or refused for its contents, so
        // the user can still import it later.
        EXPECT_TRUE(QFile::exists(jzqtemp())) << answerSet;
        EXPECT_TRUE(local.captions.empty());
    }
}

// The third Yes clears the analysis before the file's values are stored. In the other order the
// sample size checked here would be wiped out again.
TEST_F(SiblingImportTest, ClearingTheCurrentEntriesStartsANewAnalysis) {
    write(KestriumData());
    s().SUPctInTol = 50;
    s().AnalysisFileName = "/data/old.qvz";
    ui.answers({msg::Yes, msg::No, msg::Yes});
    ImportSiblingResults(s());
    EXPECT_EQ(s().AnalysisFileName, "(Untitled)");
    // 50 has become 0 through the clearing. The file's own percentage is not stored, since the
    // tolerance data were declined.
    EXPECT_DOUBLE_EQ(s().SUPctInTol, 0);
    EXPECT_EQ(s().SampleSize[1], 3); // and the import goes on
}

// A file refused for one of its figures (no number; a figure no cell can show in the MTE units,
// in volts as in units ten times smaller) is refused before anything is asked: the Yes that would
// clear the current entries is never given, and the analysis, its name and the window stay as
// they were. Once read, the file is deleted.
TEST_F(SiblingImportTest, AFileRefusedForAFigureAsksNothingAndClearsNothing) {
    struct Case {
        double mteScale, suScale;
        const char* uncertainty; // row 2's, on line 4
        const char* message;
    };
    // The last two cases sit just past a border. 1E308 is a valid double, but times the ratio 10
    // it exceeds the largest one, about 1.8E308. 1E-28 with a ratio of 0.001 needs 28 + 3 = 31
    // decimals, one more than the 30 allowed.
    const Case cases[] = {
        {1000, 1000, "abc", "Type mismatch: \"abc\" where a number belongs (line 4)"},
        {1000, 1000, "1e305", "Overflow: \"1e305\" cannot be expressed in the MTE units."},
        {10000, 1000, "1E308", "Overflow: \"1E308\" cannot be expressed in the MTE units."},
        {1, 1000, "1E-28",
         "The exchange file's number \"1E-28\" needs more than 30 decimals in the MTE units."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uncertainty);
        KestriumData d;
        d.mteScale = c.mteScale;
        d.suScale = c.suScale;
        d.rows[2] = {"1", "95", c.uncertainty, "1"};
        write(d);
        state() = AnalysisState{};
        s().KestriumHomeDirectory = kestriumHome;
        s().AnalysisFileName = "/data/old.qvz";
        s().SUPctInTol = 50;
        s().ErrorSourceTable[1][1] = "keep";
        test::RecordingUi local;
        // Three Yes answers lie ready that would import and clear. The single message below proves
        // that none of them was asked for.
        local.answers({msg::Yes, msg::Yes, msg::Yes});
        EXPECT_FALSE(ImportSiblingResults(s()));
        ASSERT_EQ(local.messages.size(), 1u);
        EXPECT_EQ(local.messages[0].text, c.message);
        EXPECT_EQ(local.messages[0].title, "Data Import Error");
        EXPECT_TRUE(s().OperationFailed);
        EXPECT_EQ(s().AnalysisFileName, "/data/old.qvz");
        EXPECT_DOUBLE_EQ(s().SUPctInTol, 50);
        EXPECT_EQ(s().ErrorSourceTable[1][1], "keep");
        EXPECT_EQ(s().SampleSize[1], 0);
        EXPECT_TRUE(local.captions.empty());
        // The sibling's file was read and found unusable, so it is removed; keeping it would bring
        // the same refusal at the next import.
        EXPECT_FALSE(QFile::exists(jzqtemp()));
    }
}

// Calls the question step directly, without a file, to see what the reset clears by itself. With
// the worksheet closed the reset works on the table; with it open the table is left alone and the
// window's boxes are emptied instead.
TEST_F(SiblingImportTest, ResetOfTheUncertaintyDataForAnOlderFile) {
    for (const bool worksheetOpen : {false, true}) {
        state() = AnalysisState{};
        s().UncertaintyScreenOpen = worksheetOpen;
        // Every cell gets a recognisable text, including rows 0, 7 and 8, so that a reset reaching
        // too far would show.
        for (size_t k = 0; k <= 8; ++k) {
            s().ErrorSourceTable[k] = {"", "1", "2", "3", "1", "name", "5"};
        }
        // Entry 0 is unused; the entries count the readings the previous import brought, two for
        // sample 1 and one for sample 2. Sample 1 now holds four, and the difference shows which
        // count the clearing follows.
        s().LinkImportSampleCount = {0, 2, 1};
        s().SampleSize = {0, 4, 1};
        s().SampleReadings[1][1] = s().SampleReadings[2][1] = s().SampleReadings[3][1] = 9;
        s().SampleReadingFormat[1][1] = "#,##0.0";
        s().SampleReadings[1][2] = 9;
        s().SampleCoverageFactor = {0, 2, 2};
        test::RecordingUi local;
        local.answers({msg::Ok, msg::Yes});
        // Both start as false and are filled in by the call. For an older file the import is
        // confirmed, but the tolerances stay out without a question.
        bool doImport = false, withTolerances = false;
        ConfirmSiblingImport(s(), false, doImport, withTolerances);
        EXPECT_TRUE(doImport);
        EXPECT_FALSE(withTolerances);
        // The reset covers rows 1 to 6. Rows 0 and 7 are checked separately below and keep their
        // texts in either case.
        for (size_t k = 1; k <= 6; ++k) {
            EXPECT_EQ(s().ErrorSourceTable[k][1], worksheetOpen ? "1" : "");
            EXPECT_EQ(s().ErrorSourceTable[k][3], worksheetOpen ? "3" : "");
        }
        EXPECT_EQ(s().ErrorSourceTable[7][1], "1");
        EXPECT_EQ(s().ErrorSourceTable[0][1], "1");
        if (worksheetOpen) {
            // Row 6 is the last one whose limits box is emptied. Row 0 is treated in part: its
            // degrees of freedom are emptied, but its include box is not touched.
            EXPECT_EQ(local.windowTexts.at("MTEError.LimitsBox(6)"), "");
            EXPECT_EQ(local.windowTexts.at("MTEError.txt_DegreesFreedom(0)"), "");
            EXPECT_EQ(local.windowValues.at("MTEError.IncludeBox(1)"), 0);
            EXPECT_EQ(local.windowValues.count("MTEError.IncludeBox(0)"), 0u); // row 0 keeps it
            EXPECT_EQ(local.windowTexts.count("MTEError.LimitsBox(7)"), 0u);
        } else {
            EXPECT_TRUE(local.windowTexts.empty());
        }
        // Readings up to the previous import's count are cleared; the rest stay.
        EXPECT_EQ(s().SampleReadings[2][1], 0);
        EXPECT_EQ(s().SampleReadings[3][1], 9);
        EXPECT_EQ(s().SampleReadingFormat[1][1], "");
        EXPECT_EQ(s().SampleReadings[1][2], 0);
        // The sizes drop to 0 although reading 3 of sample 1 is still stored. A reading beyond the
        // sample size is leftover and does not count as data.
        EXPECT_EQ(s().SampleSize, (std::array<int, 3>{0, 0, 0}));
        EXPECT_EQ(s().LinkImportSampleCount, (std::array<int, 3>{0, 0, 0}));
        EXPECT_EQ(s().SampleCoverageFactor, (std::array<double, 3>{0, 0, 0}));
    }
}

TEST_F(SiblingImportTest, EmptyReadingLinesAreDroppedAndReadingsPacked) {
    KestriumData d;
    d.readings1 = {{"10.1", "100"}, {"", ""}, {"10.25", "250"}, {"", ""}, {"", "-3"}};
    d.readings2 = {{"", ""}, {"", ""}};
    d.degreesOfFreedom[1] = "";
    write(d);
    s().SampleReadings[3][2] = 4; // beyond the new size: left alone
    ui.answers({msg::Yes, msg::No, msg::No});
    ImportSiblingResults(s());
    EXPECT_EQ(s().SampleSize[1], 3);
    EXPECT_DOUBLE_EQ(s().SampleReadings[1][1], 10.1);
    EXPECT_DOUBLE_EQ(s().SampleReadings[2][1], 10.25);
    EXPECT_DOUBLE_EQ(s().SampleReadings[3][1], 0); // only its deviation text was given
    // The decimals have to move along with the packed reading: "10.25" was on the third line and
    // is now the second reading.
    EXPECT_EQ(s().SampleReadingDecimals[2][1], 2);
    EXPECT_EQ(s().SampleSize[2], 0);
    EXPECT_DOUBLE_EQ(s().SampleReadings[3][2], 4);
    EXPECT_EQ(s().ErrorSourceTable[1][6], ""); // the file's (empty) line replaces "2"
}

// An uncertainty other than zero turns row 6 into the user's own category; zero or an empty text
// leaves it under its usual name. The state is not reset between passes, so the zero also has to
// undo the name that 0.5 gave before it.
TEST_F(SiblingImportTest, RowSixNamedAfterItsUncertainty) {
    for (const auto& [uncertainty, name] :
         {std::pair{"0.5", "User Defined"}, std::pair{"0", "Miscellaneous"},
          std::pair{"", "Miscellaneous"}, std::pair{"n/a", "Miscellaneous"}}) {
        KestriumData d;
        d.rows[6] = {"1", "95", uncertainty, "1"};
        write(d);
        test::RecordingUi local;
        local.answers({msg::Yes, msg::No, msg::No});
        ImportSiblingResults(s());
        EXPECT_EQ(s().ErrorSourceNames[6], name) << uncertainty;
        EXPECT_EQ(s().CorrelationVariableNames[10], name) << uncertainty;
    }
}

// While the worksheet is open it owns the rows, so the import writes to its boxes and must leave
// the table alone. Include boxes take the numbers 1 and 0, the other boxes take texts.
TEST_F(SiblingImportTest, OpenWorksheetShowsTheImportedRows) {
    write(KestriumData());
    s().UncertaintyScreenOpen = true;
    s().ErrorSourceTable[1][1] = "old";
    ui.answers({msg::Yes, msg::No, msg::No});
    ImportSiblingResults(s());
    EXPECT_EQ(s().ErrorSourceTable[1][1], "old"); // the worksheet stores its own table
    EXPECT_EQ(ui.windowTexts.at("MTEError.LimitsBox(1)"), test::Local("0.015"));
    EXPECT_EQ(ui.windowTexts.at("MTEError.ConfidenceBox(4)"), "99");
    EXPECT_EQ(ui.windowTexts.at("MTEError.UncertaintyBox(8)"), test::Local("0.00029"));
    EXPECT_EQ(ui.windowTexts.at("MTEError.txt_DegreesFreedom(7)"), "4");
    EXPECT_EQ(ui.windowValues.at("MTEError.IncludeBox(1)"), 1);
    EXPECT_EQ(ui.windowValues.at("MTEError.IncludeBox(3)"), 0);
}

// Each case damages a good file in one place. A file is read and checked as a whole before the
// first question, so the one message is the error and nothing of the file reaches the state.
TEST_F(SiblingImportTest, FaultyFilesChangeNothingAndAreDeleted) {
    const std::vector<std::string> good = test::KestriumExchangeLines(KestriumData());
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        std::string message;
    };
    std::vector<Case> cases;
    {
        auto lines = good;
        // Cuts the last twelve lines. What comes before them is intact, so a reader that stored
        // values as it went would already have changed the analysis by then.
        lines.resize(lines.size() - 12); // ends within the correlation lines
        cases.push_back({"ends early", lines, "Input past end of file"});
    }
    {
        auto lines = good;
        lines[2 + 8 + 1 + 3 + 1 + 2 + 1] = "\"ten\",0.012,2"; // sample 1's mean
        cases.push_back({"text for a number", lines,
                         "Type mismatch: \"ten\" where a number belongs (line 19)"});
    }
    {
        auto lines = good;
        // The first line after the two header lines and the eight rows is sample 1's reading
        // count. 201 is one above the limit and has to be refused before that many readings are
        // looked for.
        lines[2 + 8] = "201";
        cases.push_back({"too many readings", lines,
                         "A sample of the exchange file holds 201 readings; a sample holds 0 "
                         "to 200."});
    }
    {
        KestriumData d;
        // A negative scale would make the ratio negative, and its logarithm, which sets the
        // decimals, would not exist. A scale of 0 is different: it is read as 1.
        d.mteScale = -1000;
        cases.push_back({"negative scale", test::KestriumExchangeLines(d),
                         "The exchange file's unit scales cannot be used (MTE -1000, SU 1000)."});
    }
    for (const auto& c : cases) {
        write(c.lines);
        state() = AnalysisState{};
        s().KestriumHomeDirectory = kestriumHome;
        s().ErrorSourceTable[1][1] = "keep";
        test::RecordingUi local;
        ImportSiblingResults(s());
        ASSERT_EQ(local.messages.size(), 1u) << c.what; // no question before the message
        EXPECT_EQ(local.messages[0].text, c.message) << c.what;
        EXPECT_EQ(local.messages[0].title, "Data Import Error");
        EXPECT_EQ(local.messages[0].style, msg::OkOnly);
        EXPECT_TRUE(s().OperationFailed);
        EXPECT_EQ(s().ErrorSourceTable[1][1], "keep") << c.what;
        EXPECT_FALSE(QFile::exists(jzqtemp())) << c.what;
    }
}

// Spreads bad number texts over the parts of the file. Words and numbers too large for a double
// get the same message. The two tolerance items are refused as well, although the user has not yet
// been asked about them, so the check does not depend on the answers.
TEST_F(SiblingImportTest, NumberTextsThatDoNotReadAsFiniteNumbersAreImportErrors) {
    struct Case {
        const char* what;
        // Alters one item of otherwise good data, so the message can only be about that item.
        std::function<void(KestriumData&)> change;
        std::string text; // the faulty text, as the file holds it
    };
    const Case cases[] = {
        {"error limits beyond a double", [](KestriumData& d) { d.rows[1][0] = "1e999999"; },
         "1e999999"},
        {"standard uncertainty", [](KestriumData& d) { d.rows[2][2] = "n/a"; }, "n/a"},
        {"include flag", [](KestriumData& d) { d.rows[4][3] = "1E+400"; }, "1E+400"},
        {"reading", [](KestriumData& d) { d.readings1[1].first = "-1e999999"; }, "-1e999999"},
        {"SU upper limit", [](KestriumData& d) { d.suUpper = "1e999"; }, "1e999"},
        {"MTE % in-tolerance", [](KestriumData& d) { d.mtePctInTol = "1e309"; }, "1e309"},
        {"degrees of freedom", [](KestriumData& d) { d.degreesOfFreedom[7] = "many"; }, "many"},
    };
    for (const auto& c : cases) {
        KestriumData d;
        c.change(d);
        const std::vector<std::string> lines = test::KestriumExchangeLines(d);
        // The line of the file that holds the text (a quoted item), counted from 1.
        const auto at = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.find("\"" + c.text + "\"") != std::string::npos;
        });
        // Without this a case whose text never got into the file would compare against a line
        // number past the end.
        ASSERT_NE(at, lines.end()) << c.what;
        write(lines);
        state() = AnalysisState{};
        s().KestriumHomeDirectory = kestriumHome;
        s().ErrorSourceTable[1][1] = "keep";
        test::RecordingUi local;
        ImportSiblingResults(s());
        ASSERT_EQ(local.messages.size(), 1u) << c.what; // no question before the message
        // The iterator difference counts from 0 and the message counts lines from 1, hence the +
        // 1.
        EXPECT_EQ(local.messages[0].text, "Type mismatch: \"" + c.text +
                                              "\" where a number belongs (line " +
                                              std::to_string(at - lines.begin() + 1) + ")")
            << c.what;
        EXPECT_EQ(local.messages[0].title, "Data Import Error");
        EXPECT_TRUE(s().OperationFailed) << c.what;
        EXPECT_EQ(s().ErrorSourceTable[1][1], "keep") << c.what;
        EXPECT_EQ(s().SampleSize[1], 0) << c.what;
        EXPECT_FALSE(QFile::exists(jzqtemp())) << c.what;
    }
}

// The separators are set in the state and the file is written the way a user of that setting would
// type. Such texts must not be taken for type mismatches.
TEST_F(SiblingImportTest, NumberTextsReadAsTheUserWritesThem) {
    // A comma locale: thousands grouped with ".", a unit or "%" after the number, blanks
    // around it, an empty text, and infinite degrees of freedom all read.
    s().DecimalSeparator = ',';
    s().ThousandSeparator = '.';
    KestriumData d;
    d.rows[1] = {"0,015 mV", "95 %", " 0,0077 ", "1"};
    d.readings1 = {{"1.234,5", "x"}, {"", ""}};
    d.suUpper = "10,50";
    // Infinity has its own spelling in the file, so the text is converted on the way out and must
    // come back as kInfinityText.
    d.degreesOfFreedom[1] = ErrorSourceTextToFile(kInfinityText);
    write(d);
    ui.answers({msg::Yes, msg::No, msg::No});
    ImportSiblingResults(s());
    EXPECT_EQ(ui.titles(),
              (std::vector<std::string>{"Uncertainty Data Link", "Uncertainty Data Available",
                                        "New Analysis"}));
    EXPECT_FALSE(s().OperationFailed);
    // The second reading line is empty and is dropped, which leaves one reading.
    EXPECT_EQ(s().SampleSize[1], 1);
    // The point groups thousands here and the comma starts the decimals, so "1.234,5" is 1234.5
    // and not 1.234.
    EXPECT_DOUBLE_EQ(s().SampleReadings[1][1], 1234.5);
    EXPECT_EQ(s().ErrorSourceTable[1][1], "0,015"); // scales 1000 and 1000: unchanged
    EXPECT_EQ(s().ErrorSourceTable[1][6], kInfinityText);
    EXPECT_FALSE(QFile::exists(jzqtemp()));
}

// Three refusals in a row, each with a message of its own and no question. They share one
// recorder, so the total at the end also shows that none of them added a second message.
TEST_F(SiblingImportTest, OnlyAPlainJZQTEMPInAnExistingFolderIsRead) {
    // Missing file, a folder that does not exist, a link named JZQTEMP.
    ImportSiblingResults(s());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "File not found: " + kestriumHome + "/JZQTEMP");

    // A relative path depends on the folder the program was started in; this one does not exist,
    // and the folder is refused before any file is looked for.
    s().KestriumHomeDirectory = "relative/folder";
    ImportSiblingResults(s());
    EXPECT_EQ(ui.messages.back().text,
              "Kestrium's home folder \"relative/folder\" is not an existing folder.");

    s().KestriumHomeDirectory = kestriumHome;
    const QString elsewhere = env.root() + QStringLiteral("/elsewhere");
    // The file behind the link is a good one, so the refusal can only come from JZQTEMP being a
    // link.
    ASSERT_TRUE(WriteRecordLines(elsewhere, test::KestriumExchangeLines(KestriumData())));
    ASSERT_TRUE(QFile::link(elsewhere, jzqtemp()));
    ImportSiblingResults(s());
    EXPECT_EQ(ui.messages.back().text, "Not a plain file: " + kestriumHome + "/JZQTEMP");
    EXPECT_EQ(ui.messages.size(), 3u);
    // Neither the link nor its target may be deleted. Taking the link for the sibling's file would
    // end in removing something the sibling never wrote.
    EXPECT_TRUE(QFile::exists(elsewhere));
    EXPECT_TRUE(QFileInfo(jzqtemp()).isSymLink()); // a link is not the sibling's file: kept
}

// Follows one infinite value through each file it passes on the way, so a failure shows at which
// step it was lost.
TEST_F(SiblingImportTest, InfiniteDegreesOfFreedomSurviveTheExchange) {
    // Analysis file -> VXTemp -> the sibling carries the text over into JZQTEMP -> import.
    const std::string analysis = env.root().toStdString() + "/dof.qvz";
    // WriteVxTempFile puts VXTemp into this folder, where it is read back below.
    s().HomeDirectory = env.root().toStdString();
    s().ErrorSourceTable[2][6] = kInfinityText;
    SaveAnalysisFile(s(), analysis);
    ASSERT_FALSE(s().OperationFailed);
    // Emptied first, so that the value found after opening must come from the analysis file and
    // not from what was still in the state.
    s().ErrorSourceTable[2][6].clear();
    OpenAnalysisFile(s(), analysis);
    ASSERT_EQ(s().ErrorSourceTable[2][6], kInfinityText);

    WriteVxTempFile(s());
    const auto vxtemp = ReadRecordLines(env.root() + QStringLiteral("/VXTemp"));
    ASSERT_TRUE(vxtemp.has_value());
    // Line 4 is row 2; its fifth item the degrees of freedom, as the byte 165.
    QFile raw(env.root() + QStringLiteral("/VXTemp"));
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    // Splitting at the line feed leaves the carriage return on the line, so this also fixes the
    // line ending. The raw bytes are looked at because reading the text back could hide which byte
    // was written.
    EXPECT_TRUE(raw.readAll().split('\n').at(3).endsWith(",\"\xA5\"\r"));
    // A reader over this one line: skipping four items leaves it at the fifth, the degrees of
    // freedom, which is then passed on untouched as the sibling would do.
    RecordReader row((std::vector<std::string>{(*vxtemp)[3]}));
    for (int i = 0; i < 4; ++i) {
        row.skip();
    }
    KestriumData d;
    d.degreesOfFreedom[2] = row.readText();
    write(d);
    ui.answers({msg::Yes, msg::No, msg::No});
    ImportSiblingResults(s());
    EXPECT_FALSE(s().OperationFailed);
    EXPECT_EQ(s().ErrorSourceTable[2][6], kInfinityText);
}

// ------------------------------------------------------------------ tolerance takeover

// The exchange file this program writes, taken by the sibling and sent back as its own, gives
// every figure of the table as it was held: the rows' figures the worksheet computed (a derived
// uncertainty, derived limits, a % confidence found from both, degrees of freedom with more
// decimals than shown), typed texts and infinitely many degrees of freedom; on a point and on a
// comma desktop.
TEST_F(SiblingImportTest, ALinkRoundTripGivesEveryFigureAsHeld) {
    // The shown text alone is not enough for this. 0.489991 is shown as 0.4900, and an exchange
    // carrying the shown text would bring back 0.49.
    for (const bool comma : {false, true}) {
        SCOPED_TRACE(comma ? "comma desktop" : "point desktop");
        // Optional, so that the comma locale exists in the second pass alone and ends with it. It
        // has to be in place before the separators are read from the locale below.
        std::optional<test::CommaLocale> locale;
        if (comma) {
            locale.emplace();
            ASSERT_TRUE(locale->ok()) << "the locale de_DE.UTF-8 is missing";
        }
        const NumberSeparators seps = LocaleSeparators();
        state() = AnalysisState{};
        state().DecimalSeparator = seps.decimal;
        state().ThousandSeparator = seps.thousands;
        s().KestriumHomeDirectory = kestriumHome;
        s().MTEOffsetUnits = "mV";
        s().MTEOffsetScale = 1000;
        // Row, column, text shown, figure held (none: the text is typed, or spells it).
        struct Cell {
            // One cell to plant: its place, the figure held behind it, and the text as written
            // with a point. A NaN figure marks a typed cell, whose text is all there is.
            int row, column;
            double figure; // NaN: typed
            const char* pointText;
        };
        const double nan = std::nan("");
        const std::vector<Cell> cells{{1, 1, 0.489991, "0.4900"},
                                      {1, 2, 95, "95.0000"},
                                      {1, 3, 0.250000001971968, "0.2500"},
                                      {1, 6, 9.000000123, "9.00"},
                                      {3, 1, nan, "1"},
                                      {3, 2, nan, "95"},
                                      {3, 3, 0.510213456924654, "0.5102"},
                                      {4, 1, 0.004, "0.0040"},
                                      {4, 2, 99.99366575163, "99.99367"},
                                      {4, 3, nan, "0.001"},
                                      {7, 3, nan, "1,234.5"},
                                      {7, 2, nan, "100"}};
        for (const Cell& c : cells) {
            std::string text = c.pointText;
            // The commas are parked on a placeholder first. For the comma desktop "1,234.5" then
            // becomes "1.234,5"; replacing them directly would yield points that the next step
            // turns into decimal commas.
            std::replace(text.begin(), text.end(), ',', '\x01');
            std::replace(text.begin(), text.end(), '.', seps.decimal);
            std::replace(text.begin(), text.end(), '\x01', seps.thousands);
            s().ErrorSourceTable[size_t(c.row)][size_t(c.column)] = text;
            // A typed cell is stored without a figure, a computed one with the figure behind its
            // text. Both kinds must come through the exchange.
            s().ErrorSourceValues[size_t(c.row)][size_t(c.column)] =
                std::isnan(c.figure) ? KeptFigure{text, 0, false, true}
                                     : KeptFigure{text, c.figure, true};
        }
        s().ErrorSourceTable[4][6] = kInfinityText;
        s().ErrorSourceValues[4][6] = KeptFigure{kInfinityText, 0, true};
        for (const int row : {1, 3, 4, 7}) {
            s().ErrorSourceTable[size_t(row)][4] = "1";
        }
        std::array<std::array<double, 7>, kErrorSourceRows> held{};
        // Taken through ErrorSourceCell before the import overwrites the table, and compared
        // through the same call afterwards, so typed and computed cells are judged by the number
        // they stand for.
        for (int row = 1; row <= 8; ++row) {
            for (const int column : {1, 2, 3, 6}) {
                held[size_t(row)][size_t(column)] = ErrorSourceCell(s(), row, column);
            }
        }

        // The whole trip in one line: this program's VXTemp lines are read as the sibling would
        // read them, turned into its own data, and written as JZQTEMP.
        write(test::KestriumExchangeLines(test::KestriumDataFromVxTemp(VxTempLines(s()))));
        ui.answers({msg::Yes, msg::No, msg::No});
        ASSERT_TRUE(ImportSiblingResults(s()));
        for (int row = 1; row <= 8; ++row) {
            for (const int column : {1, 2, 3, 6}) {
                // An exact comparison without rounding tolerance, since the figures must come back
                // as the same doubles. Infinite degrees of freedom compare equal here too.
                EXPECT_EQ(ErrorSourceCell(s(), row, column), held[size_t(row)][size_t(column)])
                    << "row " << row << " column " << column << " \""
                    << s().ErrorSourceTable[size_t(row)][size_t(column)] << "\"";
            }
        }
        EXPECT_EQ(s().MTEOffsetUnits, "mV");
    }
}

// Tests that also take over the tolerance and measuring-system data. They share the fixture's
// state and recorder, so a test that imports twice has to clear whatever must not carry over.
class TakeoverTest : public SiblingImportTest {
protected:
    // Suited to the current layout, whose three questions it answers with the tolerance data taken
    // and the current entries kept. A failed check ends this helper and is recorded, but the
    // calling test continues.
    void importWithTolerances(const KestriumData& d) {
        write(d);
        ui.answers({msg::Yes, msg::Yes, msg::No});
        ImportSiblingResults(s());
        ASSERT_FALSE(s().OperationFailed);
    }
};

TEST_F(TakeoverTest, SymmetricTolerance) {
    // t = 0.5 about the mode 10: limits 10.5 and 9.5, offsets 0.5, no % of reading.
    KestriumData d;
    // The file writes a set flag as -1. With it the limits are worked out from the single
    // tolerance and the mode.
    d.suSymmetric = -1;
    // With no measurement area the typed texts are rewritten from the imported values; with one
    // they would stay as the worksheet has them.
    d.measurementArea = "";
    // The side flags and the limits view start out opposite to the result, so the checks below
    // show that the import switches them.
    s().ToleranceSingleUpper = true;
    s().ToleranceTwoSided = false;
    s().ShowLimitsNotOffsets = 1;
    importWithTolerances(d);
    const AnalysisState& a = s();
    EXPECT_DOUBLE_EQ(a.SUUpperLimit, 10.5);
    EXPECT_DOUBLE_EQ(a.SULowerLimit, 9.5);
    EXPECT_DOUBLE_EQ(a.SUUpperOffset, 0.5);
    EXPECT_DOUBLE_EQ(a.SULowerOffset, 0.5);
    EXPECT_DOUBLE_EQ(a.SUUpperPctOfReading, 0);
    EXPECT_DOUBLE_EQ(a.SULowerPctOfReading, 0);
    EXPECT_EQ(a.UpperLimitFormat, "#,##0.00");
    // Fixed parts in the offset units (scale 1000), mask of 2 - 3 + 1 = 0 decimals.
    EXPECT_DOUBLE_EQ(a.SUUpperFixedOffset, 500);
    EXPECT_EQ(a.SUUpperFixedFormat, "#,##0");
    // 0.5 times the scale 1000 is 500. The text keeps the tolerance's two decimals although the
    // mask next to it has none.
    EXPECT_EQ(a.SUUpperFixedText, test::Local("500.00"));
    EXPECT_EQ(a.SULowerPctText, "0");
    EXPECT_TRUE(a.ToleranceTwoSided);
    EXPECT_FALSE(a.ToleranceSingleUpper);
    EXPECT_EQ(a.ShowLimitsNotOffsets, 0);
    EXPECT_EQ(ui.values.at("TwoSideOption"), 1);
    EXPECT_EQ(ui.values.at("optOffsets(0)"), 1);
    EXPECT_EQ(caption("UpperLimitBox"), test::Local("10.50 V"));
    EXPECT_EQ(caption("LowerLimitBox"), test::Local("9.50 V"));
    // Each percentage keeps the decimals of its own text: none for 95, two for 99.73.
    EXPECT_EQ(caption("PctInTolBox"), "95");
    EXPECT_EQ(caption("MTEPctInTolBox"), test::Local("99.73"));
    EXPECT_DOUBLE_EQ(a.SUPctInTol, 95);
    EXPECT_EQ(a.SUPctInTolFormat, "#,##0");
    EXPECT_DOUBLE_EQ(a.MTEPctInTol, 99.73);
    EXPECT_EQ(a.MTEPctInTolFormat, "#,##0.00");
    EXPECT_TRUE(a.SiblingImportPending);
    EXPECT_FALSE(QFile::exists(jzqtemp()));
}

// Kestrium writes its numbers with a point; imported where the comma is the decimal separator
// (the program's separators and the C library's locale) they read as the same numbers, and the
// texts the analysis keeps are in the user's separators.
TEST_F(TakeoverTest, PointNumbersReadRightUnderACommaLocale) {
    test::CommaLocale comma;
    ASSERT_TRUE(comma.ok()) << "the locale de_DE.UTF-8 is missing";
    KestriumData d;
    // A tell-tale number: with the point taken for a thousands separator, 1234.5 would come in as
    // 12345.
    d.readings1 = {{"1234.5", "x"}, {"10.008", "8"}};
    importWithTolerances(d);
    const AnalysisState& a = s();
    EXPECT_EQ(a.ErrorSourceTable[1][1], "0,015");
    EXPECT_EQ(a.ErrorSourceTable[1][3], "0,0077");
    EXPECT_EQ(a.ErrorSourceTable[8][3], "0,00029");
    EXPECT_DOUBLE_EQ(a.SampleReadings[1][1], 1234.5);
    // Masks keep the point and comma of their own notation in any locale, unlike the texts around
    // them.
    EXPECT_EQ(a.SampleReadingFormat[1][1], "#,##0.0");
    EXPECT_DOUBLE_EQ(a.SampleReadings[2][1], 10.008);
    EXPECT_EQ(a.SampleReadingDecimals[2][1], 3);
    EXPECT_DOUBLE_EQ(a.SampleMean[1], 10.01);
    EXPECT_DOUBLE_EQ(a.SampleStdDev[2], 0.021);
    EXPECT_DOUBLE_EQ(a.SampleCoverageFactor[2], 2.5);
    EXPECT_DOUBLE_EQ(a.MTEStandardUncertainty, 0.0666);
    EXPECT_DOUBLE_EQ(a.CorrelationMatrix[1][2], 0.25);
    EXPECT_DOUBLE_EQ(a.SUUpperLimit, 10.5);
    EXPECT_DOUBLE_EQ(a.SULowerLimit, 9.5);
    EXPECT_DOUBLE_EQ(a.SUPctInTol, 95);
    EXPECT_DOUBLE_EQ(a.MTEPctInTol, 99.73);
    EXPECT_EQ(caption("ModeBox"), "10,00 V");
    EXPECT_EQ(caption("UpperLimitBox"), "10,50 V");
    EXPECT_EQ(caption("MTEPctInTolBox"), "99,73");
}

TEST_F(TakeoverTest, TwoSidedLimitsFromTheirTexts) {
    KestriumData d; // two-sided 10.50 / 9.50 with measurement area set
    importWithTolerances(d);
    const AnalysisState& a = s();
    EXPECT_DOUBLE_EQ(a.SUUpperLimit, 10.5);
    EXPECT_EQ(a.UpperLimitFormat, "#,##0.00");
    // The offset is not in the file as such; it is the distance from the mode, 10 - 9.5 = 0.5.
    EXPECT_NEAR(a.SULowerOffset, 0.5, 1e-12);
    EXPECT_EQ(a.SUUpperFixedText, kNoTypedText); // a measurement area keeps the worksheet's texts
    EXPECT_EQ(caption("UpperLimitBox"), test::Local("10.50 V"));
    EXPECT_EQ(caption("LowerLimitBox"), test::Local("9.50 V"));
}

// With one limit, the opposite box belongs to the physical limit. It is left alone when none was
// entered and shows that limit when there is one.
TEST_F(TakeoverTest, SingleSidedWithAndWithoutPhysicalLimit) {
    KestriumData lower;
    lower.twoSided = 0;
    lower.singleLower = -1;
    lower.physLimitEntered = 0;
    // A planted caption, because a box that is left alone and a box that is emptied would
    // otherwise look alike.
    ui.captions["UpperLimitBox"] = "as it was";
    importWithTolerances(lower);
    EXPECT_TRUE(s().ToleranceSingleLower);
    EXPECT_FALSE(s().ToleranceTwoSided);
    EXPECT_EQ(ui.values.at("SingleLowerOption"), 1);
    EXPECT_EQ(ui.values.at("PhysLimitRequired"), 0);
    EXPECT_FALSE(s().PhysLimitEntered);
    EXPECT_EQ(caption("UpperLimitBox"), "as it was");
    EXPECT_EQ(caption("LowerLimitBox"), test::Local("9.50 V"));
    EXPECT_DOUBLE_EQ(s().SULowerLimit, 9.5);

    KestriumData upper;
    upper.twoSided = 0;
    upper.physLimit = "9.0";
    upper.physLimitEntered = -1;
    // The first import left the flags of a lower limit behind, so the second starts from a new
    // state and from empty captions.
    state() = AnalysisState{};
    s().KestriumHomeDirectory = kestriumHome;
    ui.captions.clear();
    importWithTolerances(upper);
    EXPECT_TRUE(s().ToleranceSingleUpper);
    EXPECT_EQ(ui.values.at("SingleUpperOption"), 1);
    EXPECT_EQ(ui.values.at("PhysLimitRequired"), 1);
    EXPECT_TRUE(s().PhysLimitEntered);
    EXPECT_DOUBLE_EQ(s().SUPhysLimit, 9);
    // One decimal, from the text "9.0"; the limit box below shows the same precision.
    EXPECT_EQ(s().PhysicalLimitFormat, "#,##0.0");
    EXPECT_EQ(caption("UpperLimitBox"), test::Local("10.50 V"));
    EXPECT_EQ(caption("LowerLimitBox"), test::Local("9.0 V"));
}

TEST_F(TakeoverTest, MeasuringSystemLimitsSymmetricAboutTheNominal) {
    // 10.2 / 9.8 about 10: one total of 0.2 (format of "10.2": one decimal), shown in the MTE
    // units (scale 1000, exponent 3): 200 with 1 - 3 < 1 decimals. The total is the decimal
    // offset 0.2 itself, not the subtraction's 10.2 - 10 = 0.1999999999999993.
    siblingLinkHooks().ConvertFromPpm = [](AnalysisState& n) { n.MTEUnitsExponent = 3; };
    // The hook above supplies the exponent 3 that the captions use: 0.2 is kept in the SU's units
    // and shown as 0.2 x 1000 = 200.
    importWithTolerances(KestriumData());
    const AnalysisState& a = s();
    EXPECT_EQ(a.MTETotalErrorLimit, 0.2);
    EXPECT_EQ(a.MTETotalFormat, "#,##0.0");
    EXPECT_EQ(a.MTEFixedErrorLimit, 0.2);
    EXPECT_EQ(a.MTEFixedFormat, "#,##0.0");
    EXPECT_DOUBLE_EQ(a.MTEPctOfReading, 0);
    EXPECT_EQ(a.MTEPctOfReadingFormat, "##0");
    // The measuring system's nominal follows the imported mode, which is the centre its limits are
    // compared about.
    EXPECT_DOUBLE_EQ(a.MTENominal, a.SUMode);
    EXPECT_EQ(caption("MTEOffsetBox"), "200");
    EXPECT_EQ(caption("MTEFixedOffsetBox"), "200");

    // The symmetric flag gives m itself.
    KestriumData flagged;
    flagged.mteSymmetric = -1;
    // The file's limits still stand at 10.2 and 9.8, which would give 0.2. The flagged value has
    // to win, and it is shown as 0.25 x 1000 = 250.
    flagged.symmetricMTELimit = 0.25;
    flagged.symmetricMTELimitFormat = "#,##0.00";
    ui.captions.clear();
    importWithTolerances(flagged);
    EXPECT_DOUBLE_EQ(s().MTETotalErrorLimit, 0.25);
    EXPECT_EQ(caption("MTEOffsetBox"), "250");
}

// 10.2 and 9.7 lie 0.2 and 0.3 from the nominal 10, so no single total describes them. The
// previous total and its mask stay, while both limits are still taken over.
TEST_F(TakeoverTest, AsymmetricMeasuringSystemKeepsItsErrorLimits) {
    KestriumData d;
    d.mteLower = "9.7";
    s().MTETotalErrorLimit = 0.3;
    // The mask tells a kept total from a recomputed one, since the planted 0.3 happens to equal
    // the lower distance.
    s().MTETotalFormat = "#,##0.000";
    importWithTolerances(d);
    EXPECT_DOUBLE_EQ(s().MTETotalErrorLimit, 0.3);
    EXPECT_EQ(s().MTETotalFormat, "#,##0.000");
    EXPECT_DOUBLE_EQ(s().MTEUpperLimit, 10.2);
    EXPECT_DOUBLE_EQ(s().MTELowerLimit, 9.7);
    EXPECT_EQ(caption("MTEOffsetBox"), "<unset>");
}

// The validation hook has to run with the MTE scope and with offsets in use. The caller's offset
// setting is switched for that time and must be back afterwards.
TEST_F(TakeoverTest, ValidatesTheMeasuringSystemAndFillsWorksheetRowZero) {
    s().OffsetsInUse = false;
    s().UncertaintyScreenOpen = true;
    std::string scope;
    bool offsetsDuring = false;
    // Notes what the state looks like during the call and stores results as a validation would.
    // Row 0 is filled from these, so it has to be written after the hook.
    siblingLinkHooks().ValidateAndPrepare = [&](AnalysisState& a) {
        scope = a.AnalysisScope;
        offsetsDuring = a.OffsetsInUse;
        a.MTEStandardUncertainty = 0.05;
        a.MTEDegreesOfFreedom = 12.5;
    };
    importWithTolerances(KestriumData());
    EXPECT_EQ(scope, "MTE");
    EXPECT_TRUE(offsetsDuring);
    EXPECT_FALSE(s().OffsetsInUse);
    // Row 0 is shown in the MTE units: 0.05 x 1000 = 50 for the uncertainty and 0.2 x 1000 = 200
    // for the limit. The percentage and the degrees of freedom have no unit and stay unscaled.
    EXPECT_EQ(ui.windowTexts.at("MTEError.UncertaintyBox(0)"), test::Local("50.0000"));
    EXPECT_EQ(ui.windowTexts.at("MTEError.LimitsBox(0)"), test::Local("200.0000"));
    EXPECT_EQ(ui.windowTexts.at("MTEError.ConfidenceBox(0)"), test::Local("99.73"));
    EXPECT_EQ(ui.windowTexts.at("MTEError.txt_DegreesFreedom(0)"), test::Local("12.50"));

    // No standard uncertainty: row 0 is emptied.
    siblingLinkHooks().ValidateAndPrepare = [](AnalysisState& a) { a.MTEStandardUncertainty = 0; };
    // The boxes still hold the first import's texts. A standard uncertainty of 0 must therefore
    // write empty texts over them; skipping the row would leave the old figures standing.
    importWithTolerances(KestriumData());
    EXPECT_EQ(ui.windowTexts.at("MTEError.UncertaintyBox(0)"), "");
    EXPECT_EQ(ui.windowTexts.at("MTEError.LimitsBox(0)"), "");
}

} // namespace
} // namespace vx
