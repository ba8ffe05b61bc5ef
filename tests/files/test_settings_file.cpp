// The settings file's sections and keys: defaults, value forms, buffer cuts, and writes that
// keep the rest of the file.
#include "files/core/SettingsFile.h"

#include "RecordingUi.h"
#include "TempEnvironment.h"
#include "files/core/ErrorSourceNames.h"
#include "files/core/IniFile.h"
#include "frame/core/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace vx {
namespace {

// The file is opened without the Text flag, so line ends come back as stored and the golden
// comparisons check CRLF too. A function that returns a value cannot use ASSERT, so a failed open
// is recorded by EXPECT and the bytes come back empty.
QByteArray readBytes(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

// Sets the locale's separators for the life of a test.
class Separators {
public:
    // The member initialisers copy the separators of the shared state() before the body overwrites
    // them; assigning first would save the new ones and lose the old.
    Separators(char thousands, char decimal)
        : thousands_(state().ThousandSeparator), decimal_(state().DecimalSeparator) {
        state().ThousandSeparator = thousands;
        state().DecimalSeparator = decimal;
    }
    // Restoring in the destructor also covers a test that an ASSERT leaves early, so the next test
    // does not inherit a comma locale.
    ~Separators() {
        state().ThousandSeparator = thousands_;
        state().DecimalSeparator = decimal_;
    }

private:
    char thousands_, decimal_;
};

// Reads everything the start-up reads into a fresh state.
AnalysisState readAll() {
    // The fields set here hold values unlike the built-in defaults, so a check can tell a reader
    // that keeps the current value from one that sets a default. With no file, HomeDirectory stays
    // "/current/home" while FalseAcceptConvention goes from 1 to 0.
    AnalysisState s;
    s.HomeDirectory = "/current/home";
    s.UnitsDatabasePath = "/current/units.mdb";
    s.DefaultReportFont = "Current Font";
    s.FalseAcceptConvention = 1;
    ReadHomeLocation(s);
    ReadBaselineDefaults(s);
    ReadColorScheme(s);
    ReadFontBoldOptions(s);
    ReadReportFont(s);
    ReadErrorSourceNames(s);
    return s;
}

// One key to be stored before a read. The value is a std::string, not a literal, so that a case
// can build texts longer than the readers keep.
struct Entry {
    const char* section;
    const char* key;
    std::string value;
};

// A settings file and what must come out of it. The check runs while the case's environment is
// still alive, so it may also call a reader itself, as the RiskOption cases do with
// ReadFalseAcceptConvention().
struct ReadCase {
    const char* name;
    std::vector<Entry> file; // empty: no settings file at all
    std::function<void(const AnalysisState&)> check;
};

// Each case stores its entries in an environment of its own, runs the readers through readAll()
// and checks the state they fill. Keys a case leaves out take their defaults or keep the values
// readAll() set, so a case needs to name only the keys it is about.
TEST(SettingsFile, ReadCases) {
    const std::string long300(300, 'p');
    const std::string name35 = "Thirty-five characters of a name!!!";
    const std::string long70(70, 'u');
    const ReadCase cases[] = {
        {"no file: every default",
         {},
         [](const AnalysisState& s) {
             EXPECT_EQ(s.HomeDirectory, "/current/home");
             EXPECT_EQ(s.UnitsDatabasePath, "/current/units.mdb");
             EXPECT_EQ(s.DefaultRatioNumerator, 4);
             EXPECT_EQ(s.DefaultRatioDenominator, 1);
             // The ratio is derived from the two sides, not stored: 4 / 1 = 4.
             EXPECT_EQ(s.DefaultRatio, 4);
             EXPECT_EQ(s.DefaultMTEPctInTol, 85);
             EXPECT_EQ(s.DefaultSUPctInTol, 72);
             EXPECT_EQ(s.DefaultFalseAcceptRisk, kShippedBaselineFalseAcceptRisk);
             EXPECT_EQ(s.DefaultFalseAcceptUnits, "%");
             EXPECT_EQ(s.DefaultProducerCriterion, 0);
             EXPECT_EQ(s.DefaultFalseRejectRisk, kShippedBaselineFalseRejectRisk);
             EXPECT_EQ(s.DefaultFalseRejectUnits, "%");
             EXPECT_EQ(s.DefaultBaselineOption, "User");
             EXPECT_EQ(s.FalseAcceptConvention, 0);
             // Missing colours take the readable default scheme, not black.
             EXPECT_EQ(s.BackColorMain, default_colors::BackColorMain);
             EXPECT_EQ(s.BackColorInfoBox, default_colors::BackColorInfoBox);
             EXPECT_EQ(s.ForeColorResultsBox, default_colors::ForeColorResultsBox);
             // The checks above compare with the default scheme only; this one makes sure that the
             // scheme itself keeps the label text apart from the background it is drawn on.
             EXPECT_NE(s.BackColorMain, s.ForeColorLabels);
             EXPECT_EQ(s.FontBoldHeading, 0);
             EXPECT_EQ(s.FontBoldOptionLabels, 0);
             EXPECT_EQ(s.DefaultReportFont, "Current Font");
             EXPECT_EQ(s.ErrorSourceNames[2], "MTE Resolution");
             EXPECT_EQ(s.ErrorSourceNames[8], "SU Resolution");
         }},
        {"ratio 10:2",
         {{"BaselineDefaults", "Veltrax", "10:2"}},
         [](const AnalysisState& s) {
             EXPECT_EQ(s.DefaultRatioNumerator, 10);
             EXPECT_EQ(s.DefaultRatioDenominator, 2);
             EXPECT_EQ(s.DefaultRatio, 5);
         }},
        {"a lone number stands for both sides of the ratio",
         {{"BaselineDefaults", "Veltrax", "4"}},
         [](const AnalysisState& s) {
             // Without a colon the same text serves both sides, so "4" gives 4 / 4 = 1 and not the
             // 4:1 one might expect.
             EXPECT_EQ(s.DefaultRatioNumerator, 4);
             EXPECT_EQ(s.DefaultRatioDenominator, 4);
             EXPECT_EQ(s.DefaultRatio, 1);
         }},
        {"a zero denominator reads as 1",
         {{"BaselineDefaults", "Veltrax", "4:0"}},
         [](const AnalysisState& s) {
             // With the denominator put to 1 the ratio stays finite: 4 / 1 = 4 in place of a
             // division by zero.
             EXPECT_EQ(s.DefaultRatioNumerator, 4);
             EXPECT_EQ(s.DefaultRatioDenominator, 1);
             EXPECT_EQ(s.DefaultRatio, 4);
         }},
        {"the baseline criterion wins over RiskOption",
         {{"FalseAcceptConvention", "RiskOption", "Producer"},
          {"BaselineDefaults", "FalseAcceptCriterion", "Consumer"}},
         [](const AnalysisState& s) {
             // 0 stands for consumer and 1 for producer. ReadBaselineDefaults sets the convention
             // from FalseAcceptCriterion, here Consumer, while ReadFalseAcceptConvention() looks
             // at RiskOption alone and so still answers 1.
             EXPECT_EQ(s.DefaultProducerCriterion, 0);
             EXPECT_EQ(s.FalseAcceptConvention, 0);
             EXPECT_EQ(ReadFalseAcceptConvention(), 1);
         }},
        {"criterion in any letter case; anything but consumer is producer",
         {{"BaselineDefaults", "FalseAcceptCriterion", "producer"},
          {"FalseAcceptConvention", "RiskOption", "cOnSuMeR"}},
         [](const AnalysisState& s) {
             // The reverse of the case before: the criterion gives 1 to both fields, and
             // RiskOption on its own reads as 0.
             EXPECT_EQ(s.DefaultProducerCriterion, 1);
             EXPECT_EQ(s.FalseAcceptConvention, 1);
             EXPECT_EQ(ReadFalseAcceptConvention(), 0);
         }},
        {"units in the baseline option read as User",
         {{"BaselineDefaults", "UserOption", "ppm"}},
         [](const AnalysisState& s) { EXPECT_EQ(s.DefaultBaselineOption, "User"); }},
        {"Z540 baseline option",
         {{"BaselineDefaults", "UserOption", "Z540"},
          {"BaselineDefaults", "FalseAcceptUnits", "ppm"},
          {"BaselineDefaults", "FalseRejectRisk", " 12,345.6000 ppm"}},
         [](const AnalysisState& s) {
             EXPECT_EQ(s.DefaultBaselineOption, "Z540");
             EXPECT_EQ(s.DefaultFalseAcceptUnits, "ppm");
             // The leading blank, the grouping comma and the unit after the number are all passed
             // over, and the trailing zeros add nothing.
             EXPECT_EQ(s.DefaultFalseRejectRisk, 12345.6);
         }},
        {"stored colours and bold flags: leading number, otherwise 0",
         {{"ColorScheme", "BackColor_Morvane", " 14479600"},
          {"ColorScheme", "ForeColor_Heading", "garbage"},
          {"ColorScheme", "ForeColor_Labels", "255 red"},
          {"ColorScheme", "BackColor_InfoBox", "&HFFFF"},
          {"ColorScheme", "ForeColor_InfoBox", "-1"},
          {"FontBoldOptions", "FontBold_Heading", " -1"},
          {"FontBoldOptions", "FontBold_Labels", "1.6"},
          {"FontBoldOptions", "FontBold_InfoBox", "2.5"},
          {"FontBoldOptions", "FontBold_ResultsBox", "bold"}},
         [](const AnalysisState& s) {
             EXPECT_EQ(s.BackColorMain, 14479600);
             EXPECT_EQ(s.ForeColorHeading, 0); // stored but not a number: black
             // Reading stops at the first character that cannot belong to the number, so "255 red"
             // is 255.
             EXPECT_EQ(s.ForeColorLabels, 255);
             // The &H prefix marks hexadecimal, and the result is taken as a positive number: FFFF
             // is 65535, not the -1 of a signed 16-bit value.
             EXPECT_EQ(s.BackColorInfoBox, 65535);
             EXPECT_EQ(s.ForeColorInfoBox, -1);
             EXPECT_EQ(s.BackColorResultsBox, default_colors::BackColorResultsBox); // missing
             // The stored -1 is kept as it is and not turned into 1, so code that tests a bold
             // flag must compare with 0.
             EXPECT_EQ(s.FontBoldHeading, -1);
             // Fractions are rounded, not cut: 1.6 becomes 2.
             EXPECT_EQ(s.FontBoldLabels, 2);
             EXPECT_EQ(s.FontBoldInfoBox, 2); // halves round to even
             EXPECT_EQ(s.FontBoldResultsBox, 0);
         }},
        {"values cut to their buffers",
         {{"Home Location", "Directory", long300},
          {"ErrorSourceNames", "Ancillary", name35},
          {"BaselineDefaults", "FalseRejectUnits", long70},
          {"ReportFormat", "DefCurrentFont", long70}},
         [&](const AnalysisState& s) {
             // The 300 characters are cut to 254, the 35 of the name to 29 and the 70 of the units
             // and the font to 59. The cut is silent, so what is lost shows only in the shorter
             // value.
             EXPECT_EQ(s.HomeDirectory, long300.substr(0, 254));
             EXPECT_EQ(s.UnitsDatabasePath, "/current/units.mdb");
             EXPECT_EQ(s.ErrorSourceNames[5], name35.substr(0, 29));
             EXPECT_EQ(s.DefaultFalseRejectUnits, long70.substr(0, 59));
             EXPECT_EQ(s.DefaultReportFont, long70.substr(0, 59));
         }},
    };
    // The literal was counted by hand; were it 29 characters or shorter, the cut of the error
    // source name would go untested.
    ASSERT_EQ(name35.size(), 35u);
    Separators locale(',', '.'); // the numbers are read in a point locale
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempEnvironment env;
        // Taken after env is set up, so that the path is the one of this case's environment and no
        // entry of an earlier case is found there.
        IniFile ini = SettingsFile();
        for (const auto& e : c.file) {
            ASSERT_TRUE(ini.writeString(e.section, e.key, e.value));
        }
        c.check(readAll());
        EXPECT_EQ(QFileInfo::exists(ini.path()), !c.file.empty()); // reading creates nothing
    }
}

// The default baseline written on a point, a comma and a comma-and-blank desktop, by this program
// and by its earlier versions (which wrote the desktop's separators), reads on each of the three
// as the figures it holds: never "4,5:1" as 45 : 1 nor "87,5000" as 875000 %.
TEST(SettingsFile, BaselineFiguresReadAlikeOnEveryDesktop) {
    // The separators of one locale. The name only labels the trace; no system locale is switched,
    // the two characters go into state() through Separators.
    struct Desktop {
        const char* name;
        char thousands, decimal;
    };
    const Desktop desktops[] = {{"C", ',', '.'}, {"de_DE", '.', ','}, {"fr_FR", ' ', ','}};
    struct Written {
        std::string name;
        std::vector<Entry> file;
    };
    // Builds a file as a desktop's own separators would have spelt it. The third figure has both a
    // grouping and a decimal separator, the others at most a decimal one, so both forms are read
    // back.
    auto earlier = [](const char* name, const char* ratio, const char* pct, const char* risk,
                      const char* decimals) {
        return Written{std::string("written before on ") + name,
                       {{"BaselineDefaults", "Veltrax", ratio},
                        {"BaselineDefaults", "MTEPctInTol", pct},
                        {"BaselineDefaults", "FalseAcceptRisk", risk},
                        {"BaselineDefaults", "FalseRejectRisk", decimals}}};
    };
    // These three files and the three written in the loop below make six, each read on three
    // desktops: 18 reads that must give the same figures.
    std::vector<Written> files{
        earlier("C", "4.5:1", "87.5000", "1,234.5000", "3.0737"),
        earlier("de_DE", "4,5:1", "87,5000", "1.234,5000", "3,0737"),
        earlier("fr_FR", "4,5:1", "87,5000", "1 234,5000", "3,0737"),
    };
    // The same figures written now on each desktop.
    for (const Desktop& d : desktops) {
        // Environment and separators last for one turn of the loop only. The texts therefore have
        // to be copied out into Written before the turn ends, to be stored again in the
        // environment of a later read.
        test::TempEnvironment env;
        Separators locale(d.thousands, d.decimal);
        AnalysisState s;
        s.DefaultRatioNumerator = 4.5;
        s.DefaultRatioDenominator = 1;
        s.DefaultMTEPctInTol = 87.5;
        s.DefaultFalseAcceptRisk = 1234.5;
        s.DefaultFalseRejectRisk = 3.0737;
        ASSERT_TRUE(WriteBaselineDefaults(s));
        Written w{std::string("written on ") + d.name, {}};
        const IniFile ini = SettingsFile();
        for (const char* key : {"Veltrax", "MTEPctInTol", "FalseAcceptRisk", "FalseRejectRisk"}) {
            // The raw text is fetched, not the parsed figure, since the spelling itself is what is
            // compared below and carried over to the other desktops.
            w.file.push_back(
                {"BaselineDefaults", key, ini.readString("BaselineDefaults", key, "", 60)});
        }
        // One form, whatever the desktop.
        EXPECT_EQ(w.file[0].value, "4.5:1");
        // The indexes follow the order of the key list above. A percentage is filled up to four
        // decimals, while the sides of the ratio are written as short as they go ("4.5:1").
        EXPECT_EQ(w.file[1].value, "87.5000");
        EXPECT_EQ(w.file[2].value, "1,234.5000");
        EXPECT_EQ(w.file[3].value, "3.0737");
        files.push_back(w);
    }
    for (const Written& w : files) {
        for (const Desktop& d : desktops) {
            SCOPED_TRACE(w.name + ", read on " + d.name);
            test::TempEnvironment env;
            test::RecordingUi ui;
            // The reader's separators are set apart from those the file was written with. On de_DE
            // the point groups, yet the "87.5000" of a C file must still be 87.5 there.
            Separators locale(d.thousands, d.decimal);
            IniFile ini = SettingsFile();
            for (const auto& e : w.file) {
                ASSERT_TRUE(ini.writeString(e.section, e.key, e.value));
            }
            AnalysisState back;
            ReadBaselineDefaults(back);
            EXPECT_EQ(back.DefaultRatioNumerator, 4.5);
            EXPECT_EQ(back.DefaultRatioDenominator, 1);
            EXPECT_EQ(back.DefaultRatio, 4.5);
            // The lone comma of "87,5000" is the decimal separator, even on the C desktop where a
            // comma groups.
            EXPECT_EQ(back.DefaultMTEPctInTol, 87.5);
            // When both kinds of separator occur, the later one is the decimal: "1.234,5000" and
            // "1,234.5000" are both 1234.5. The blank of "1 234,5000" groups.
            EXPECT_EQ(back.DefaultFalseAcceptRisk, 1234.5);
            // 3.0737 has no exact binary form, so this equality holds only if the reader arrives
            // at the very double the compiler makes of the literal.
            EXPECT_EQ(back.DefaultFalseRejectRisk, 3.0737);
            EXPECT_EQ(back.DefaultSUPctInTol, 72); // built-in defaults keep their figures
            EXPECT_TRUE(ui.messages.empty());
        }
    }
}

// The one rule for a separator met alone: once it is the decimal separator (the program wrote
// every grouped figure with four decimals, so a lone "1,125" is 1.125), more than once it groups.
// A stored figure that cannot be read, or a % in-tolerance no baseline can have, is told to the
// user and gives way to the built-in default.
TEST(SettingsFile, BaselineFiguresThatCannotBeReadAreReportedAndGiveTheDefaults) {
    // One stored text for one key. The field read is an optional rather than a marker number, so
    // no figure has to be set aside to mean "cannot be read".
    struct Case {
        const char* key;
        const char* stored;
        std::optional<double> read; // none: reported, the default used
    };
    // In "1,125:2" the single comma is the decimal, giving 1.125; in "1,000,000" it comes twice
    // and groups, giving a million. "87,5,0" has two commas but no groups of three, and in
    // "1.2.3,4,5" both separators repeat, so neither can be the decimal. "875000" is a number but
    // no percentage. In "4,5:x" a bad right side discards the good left side as well.
    const Case cases[] = {
        {"Veltrax", "1,125:2", 1.125},
        {"FalseAcceptRisk", "1,000,000", 1e6},
        {"FalseAcceptRisk", "2.500.000", 2.5e6},
        {"FalseRejectRisk", " 12,5 ppm", 12.5},
        {"MTEPctInTol", "87,5,0", {}},
        {"MTEPctInTol", "875000", {}},
        {"SUPctInTol", "", {}},
        {"SUPctInTol", "abc", {}},
        {"Veltrax", "4,5:x", {}},
        {"Veltrax", "-2:1", {}},
        {"FalseRejectRisk", "1.2.3,4,5", {}},
    };
    // Leads from a key to the field it fills. For the ratio only the numerator is looked at, which
    // is enough to tell 1.125 from the default 4.
    const std::map<std::string, std::function<double(const AnalysisState&)>> figure{
        {"Veltrax", [](const AnalysisState& s) { return s.DefaultRatioNumerator; }},
        {"MTEPctInTol", [](const AnalysisState& s) { return s.DefaultMTEPctInTol; }},
        {"SUPctInTol", [](const AnalysisState& s) { return s.DefaultSUPctInTol; }},
        {"FalseAcceptRisk", [](const AnalysisState& s) { return s.DefaultFalseAcceptRisk; }},
        {"FalseRejectRisk", [](const AnalysisState& s) { return s.DefaultFalseRejectRisk; }},
    };
    // Must hold the same keys as the map above: both are searched with at(), which throws on a key
    // that is missing.
    const std::map<std::string, double> defaults{
        {"Veltrax", 4},
        {"MTEPctInTol", 85},
        {"SUPctInTol", 72},
        {"FalseAcceptRisk", kShippedBaselineFalseAcceptRisk},
        {"FalseRejectRisk", kShippedBaselineFalseRejectRisk}};
    // Every case runs on both kinds of desktop with one expected result, since the rule looks at
    // the stored text and not at the locale.
    for (const bool comma : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.key) + "=" + c.stored +
                         (comma ? " on a comma desktop" : ""));
            test::TempEnvironment env;
            test::RecordingUi ui;
            Separators locale(comma ? '.' : ',', comma ? ',' : '.');
            ASSERT_TRUE(SettingsFile().writeString("BaselineDefaults", c.key, c.stored));
            AnalysisState s;
            ReadBaselineDefaults(s);
            if (c.read) {
                EXPECT_EQ(figure.at(c.key)(s), *c.read);
                EXPECT_TRUE(ui.messages.empty());
                continue;
            }
            // A key that is present but empty, as in "SUPctInTol=", counts as unreadable and is
            // reported. An absent key takes its default without a message, which the test before
            // this one shows for the same key.
            EXPECT_EQ(figure.at(c.key)(s), defaults.at(c.key));
            // ASSERT, because the next check indexes the first message. Exactly one is wanted: the
            // bad figure is told once, and the keys that are absent add none.
            ASSERT_EQ(ui.messages.size(), 1u);
            // The message has to quote section, key and stored text just as they stand in the
            // file, so that the user can find the entry and correct it.
            EXPECT_NE(ui.messages[0].text.find(std::string("[BaselineDefaults] ") + c.key + "=" +
                                               c.stored),
                      std::string::npos)
                << ui.messages[0].text;
        }
    }
}

// Runs the writers on an empty environment and compares the outcome byte for byte, so a change of
// key order, padding or number form shows up here. Such a change needs the golden file changed
// with it.
TEST(SettingsFile, FreshlyWrittenFileMatchesTheGoldenFile) {
    test::TempEnvironment env;
    Separators locale(',', '.');
    AnalysisState s;
    // Fixed paths instead of those of the environment, since they are written into the file and
    // the golden file holds the same text.
    s.HomeDirectory = "/home/user/.local/share/Veltrax";
    s.UnitsDatabasePath = "/home/user/.local/share/Veltrax/Measurement Units.mdb";
    s.DefaultReportFont = "Arial";
    // The order of these calls matters: a section not yet in the file is added at its end, so the
    // calls fix the order of the sections.
    WriteHomeLocation(s);
    WriteBaselineDefaults(s);
    WriteFalseAcceptConvention(s);
    WriteColorScheme(s);
    WriteFontBoldOptions(s);
    WriteReportFont(s);
    WriteReportHeadings(ReportHeadingSettings{});
    WriteErrorSourceNames(s);
    WritePreferredApplication("Spreadsheet", "/usr/bin/localc");
    WritePreferredApplication("Calculator", "/usr/bin/gnome-calculator");
    // The folder macro must be a string literal, as it is joined to the file name at compile time.
    const QString golden = QStringLiteral(VELTRAX_FILES_GOLDEN "/Morvane16.ini");
    EXPECT_EQ(readBytes(SettingsFile().path()).toStdString(), readBytes(golden).toStdString());

    // And it reads back as written.
    const AnalysisState back = readAll();
    // readAll() starts from "/current/home" and other values of its own, so equality here means
    // that the values came out of the file.
    EXPECT_EQ(back.HomeDirectory, s.HomeDirectory);
    EXPECT_EQ(back.UnitsDatabasePath, s.UnitsDatabasePath);
    EXPECT_EQ(back.BackColorResultsBox, s.BackColorResultsBox);
    EXPECT_EQ(back.DefaultReportFont, "Arial");
    EXPECT_EQ(ReadPreferredApplication("Spreadsheet"), "/usr/bin/localc");
}

TEST(SettingsFile, WritesKeepUnrelatedSectionsAndKeys) {
    test::TempEnvironment env;
    Separators locale(',', '.'); // the numbers are written in a point locale
    // Holds what a rewrite could lose: a key the program does not know inside a section it writes,
    // and a whole section it does not know.
    const QByteArray before = "[Home Location]\r\n"
                              "Directory=/data\r\n"
                              "\r\n"
                              "[BaselineDefaults]\r\n"
                              "Veltrax=10:2\r\n"
                              "Comment=kept by hand\r\n"
                              "\r\n"
                              "[Somebody Else]\r\n"
                              "Key=Value\r\n";
    {
        // The block closes the file, and so flushes it, before the settings code reads it.
        QFile f(SettingsFile().path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(before);
    }
    AnalysisState s;
    // Read first, so that the state holds the file's figures and the defaults for the keys it
    // lacks; then only the ratio is changed.
    ReadBaselineDefaults(s);
    s.DefaultRatioNumerator = 8;
    s.DefaultRatioDenominator = 1;
    WriteBaselineDefaults(s);
    s.FalseAcceptConvention = 1;
    WriteFalseAcceptConvention(s);
    // A known key is changed on its own line, new keys go after the last key of their section and
    // a new section goes to the end after a blank line. 85 is filled up to "85.0000", but a risk
    // that needs more than four decimals is written with all its digits, so that it reads back
    // unchanged. Criterion and RiskOption differ because they come from two separate fields of the
    // state.
    EXPECT_EQ(readBytes(SettingsFile().path()).toStdString(),
              "[Home Location]\r\n"
              "Directory=/data\r\n"
              "\r\n"
              "[BaselineDefaults]\r\n"
              "Veltrax=8:1\r\n"
              "Comment=kept by hand\r\n"
              "MTEPctInTol=85.0000\r\n"
              "SUPctInTol=72.0000\r\n"
              "FalseAcceptRisk=4.104775531062354\r\n"
              "FalseAcceptUnits=%\r\n"
              "FalseAcceptCriterion=Consumer\r\n"
              "FalseRejectRisk=3.754195362998549\r\n"
              "FalseRejectUnits=%\r\n"
              "UserOption=User\r\n"
              "\r\n"
              "[Somebody Else]\r\n"
              "Key=Value\r\n"
              "\r\n"
              "[FalseAcceptConvention]\r\n"
              "RiskOption=Producer\r\n");
}

// No separators are set because these numbers have none: 14479600 is written without grouping,
// whatever the locale.
TEST(SettingsFile, ColoursAndBoldFlagsWrittenAsPlainNumbers) {
    test::TempEnvironment env;
    AnalysisState s;
    s.BackColorMain = 14479600;
    s.ForeColorHeading = -1;
    s.FontBoldLabels = 1;
    s.FontBoldTextBox = -1;
    WriteColorScheme(s);
    WriteFontBoldOptions(s);
    const IniFile ini = SettingsFile();
    const QByteArray bytes = readBytes(ini.path());
    // A number that is not negative gets a blank in the place of the sign, a negative one its
    // minus. The readers below have to skip that blank.
    EXPECT_TRUE(bytes.contains("BackColor_Morvane= 14479600\r\n"));
    EXPECT_TRUE(bytes.contains("ForeColor_Heading=-1\r\n"));
    EXPECT_TRUE(bytes.contains("FontBold_Labels= 1\r\n"));
    EXPECT_TRUE(bytes.contains("FontBold_TextBox=-1\r\n"));
    AnalysisState back;
    ReadColorScheme(back);
    ReadFontBoldOptions(back);
    EXPECT_EQ(back.BackColorMain, 14479600);
    EXPECT_EQ(back.ForeColorHeading, -1);
    EXPECT_EQ(back.FontBoldLabels, 1);
    EXPECT_EQ(back.FontBoldTextBox, -1);
}

TEST(SettingsFile, ReportHeadingsRoundTrip) {
    test::TempEnvironment env;
    // Nothing has been stored yet, so these are the defaults: empty texts, flags off, and "Tab" as
    // delimiter.
    ReportHeadingSettings none = ReadReportHeadings();
    EXPECT_EQ(none.Organization, "");
    EXPECT_FALSE(none.IncludeOrganization);
    EXPECT_EQ(none.Delimiter, "Tab");

    ReportHeadingSettings h;
    h.Organization = "Calibration Laboratory";
    h.IncludeOrganization = true;
    h.Approver = "J. Smith";
    h.IncludeApprover = true;
    h.IncludeRemarks = true;
    h.Delimiter = "Comma";
    WriteReportHeadings(h);
    const ReportHeadingSettings back = ReadReportHeadings();
    EXPECT_EQ(back.Organization, "Calibration Laboratory");
    EXPECT_TRUE(back.IncludeOrganization);
    EXPECT_EQ(back.Approver, "J. Smith");
    EXPECT_TRUE(back.IncludeApprover);
    // The submitter was left untouched, so its flag shows that those switched on around it do not
    // spill over.
    EXPECT_FALSE(back.IncludeSubmitter);
    EXPECT_TRUE(back.IncludeRemarks);
    EXPECT_EQ(back.Delimiter, "Comma");

    // "Yes" in any letter case is on; anything else is off.
    IniFile ini = SettingsFile();
    // Stored through the ini file directly, because WriteReportHeadings spells a flag only as Yes
    // or No and could not produce these texts.
    ini.writeString("ReportFormat", "IncludeDepartment", "yEs");
    // This flag was on from the write above, so reading it as off shows that "Y" really counts as
    // no and is not just skipped.
    ini.writeString("ReportFormat", "IncludeOrganization", "Y");
    EXPECT_TRUE(ReadReportHeadings().IncludeDepartment);
    EXPECT_FALSE(ReadReportHeadings().IncludeOrganization);
}

// The header keys as the defaults command writes them: padded to their fields, in their order;
// read back trimmed and whole (a 60-character text keeps its last character).
TEST(SettingsFile, ReportHeadingsWrittenPaddedInTheirOrderAndReadWhole) {
    test::TempEnvironment env;
    ReportHeadingSettings h;
    h.Organization = "Acme Calibration";
    h.IncludeOrganization = true;
    // The last character differs from the rest, so a reader that kept only 59, as the one for the
    // baseline units does, would visibly lose the "D".
    h.Department.assign(59, 'd').push_back('D'); // 60 characters
    h.Delimiter = "Comma";
    ASSERT_TRUE(WriteReportHeadings(h));
    const std::string pad60(60, ' ');
    // The organization's field is 150 wide: its text has 16 characters, so 134 blanks follow. The
    // other texts are filled to 60, which the department already is, and the flags to 5, as in
    // "Yes  ".
    const std::string expected = "[ReportFormat]\r\n"
                                 "Organization=Acme Calibration" +
                                 std::string(150 - 16, ' ') + "\r\n" +
                                 "IncludeOrganization=Yes  \r\n"
                                 "Department=" +
                                 h.Department + "\r\n" +
                                 "IncludeDepartment=No   \r\n"
                                 "ApprovingDepartment=" +
                                 pad60 + "\r\n" +
                                 "IncludeApprovingDepartment=No   \r\n"
                                 "Submitter=" +
                                 pad60 + "\r\n" +
                                 "IncludeSubmitter=No   \r\n"
                                 "Approver=" +
                                 pad60 + "\r\n" +
                                 "IncludeApprover=No   \r\n"
                                 "IncludeFileName=No   \r\n"
                                 "Delimiter=Comma\r\n"
                                 "IncludeRemarks=No   \r\n";
    EXPECT_EQ(readBytes(SettingsFile().path()).toStdString(), expected);

    // The texts come in the order of the keys in the file, text and flag in turn: 0 is the
    // organization, 1 its flag, 2 the department, 4 the approving department, 6 the submitter, 11
    // the delimiter.
    const ReportHeadingTexts back = ReadReportHeadingTexts();
    EXPECT_EQ(back[0], "Acme Calibration");
    EXPECT_EQ(back[1], "Yes");
    EXPECT_EQ(back[2], h.Department);
    EXPECT_EQ(back[11], "Comma");

    // Written back unpadded; a longer text is cut by the writer to its field.
    ReportHeadingTexts texts = back;
    texts[4] = "Quality";
    ASSERT_TRUE(WriteReportHeadingTexts(texts));
    // The line ends on both sides are part of the search, so the check fails if blanks follow the
    // text.
    EXPECT_TRUE(readBytes(SettingsFile().path()).contains("\r\nApprovingDepartment=Quality\r\n"));
    h.Submitter = std::string(70, 's');
    WriteReportHeadings(h);
    // The 70 characters were cut to 60 when written, and the reader returns all 60.
    EXPECT_EQ(ReadReportHeadingTexts()[6], std::string(60, 's'));
}

// Absent keys read as their defaults; Include keys are on for "Yes" in any case only.
TEST(SettingsFile, ReportHeadingDefaultsAndFlagRule) {
    test::TempEnvironment env;
    const ReportHeadingTexts none = ReadReportHeadingTexts();
    // Thirteen texts in file order. The flags read as the word "No" and not as an empty text; the
    // delimiter is the "Tab" near the end.
    const ReportHeadingTexts expected = {"",   "No", "",   "No", "",    "No", "",
                                         "No", "",   "No", "No", "Tab", "No"};
    EXPECT_EQ(none, expected);
    for (const char* on : {"Yes", "yes", "YES", "yEs"}) {
        EXPECT_TRUE(HeadingFlagOn(on)) << on;
    }
    // "Yes!" makes sure that the whole text is compared and not only its beginning. Other common
    // spellings of true count as off.
    for (const char* off : {"True", "1", "Y", "", "Yes!"}) {
        EXPECT_FALSE(HeadingFlagOn(off)) << off;
    }
}

TEST(SettingsFile, UnitsDatabaseNameAndPreferredApplications) {
    test::TempEnvironment env;
    AnalysisState s;
    s.UnitsDatabasePath = "/data/Measurement Units.mdb";
    WriteUnitsDatabaseName(s);
    EXPECT_EQ(SettingsFile().readString("Units Database", "Database Name", "", 255),
              "/data/Measurement Units.mdb");
    EXPECT_EQ(ReadPreferredApplication("Calculator"), "");
    WritePreferredApplication("Calculator", "/usr/bin/galculator");
    EXPECT_EQ(ReadPreferredApplication("Calculator"), "/usr/bin/galculator");
    // Each application has its own key, so storing the calculator leaves the spreadsheet empty.
    EXPECT_EQ(ReadPreferredApplication("Spreadsheet"), "");
    // A program path is read whole, even beyond the 254 characters of the other paths.
    const std::string deep = "/opt/" + std::string(300, 'd') + "/localc";
    // The path has 5 + 300 + 7 = 312 characters, so a cut at 254 would leave a program that does
    // not exist.
    WritePreferredApplication("Spreadsheet", deep);
    EXPECT_EQ(ReadPreferredApplication("Spreadsheet"), deep);
}

// Every settings writer says why it failed (here: a folder stands where the file belongs) and
// leaves what is there alone.
TEST(SettingsFileWriters, EachWriterGivesTheReasonItFailed) {
    test::TempEnvironment env;
    const QString settings = SettingsFilePath();
    // A file at this path would make mkpath fail. The result is not checked because having no file
    // there is just as good.
    QFile::remove(settings);
    ASSERT_TRUE(QDir().mkpath(settings));
    const AnalysisState s;
    // The lambdas bring the writers to one signature, taking only the place for the reason, so
    // that a single loop can test them all. A new settings writer belongs in this list.
    const std::vector<std::pair<const char*, std::function<bool(std::string*)>>> writers = {
        {"WriteHomeLocation", [&](std::string* e) { return WriteHomeLocation(s, e); }},
        {"WriteUnitsDatabaseName", [&](std::string* e) { return WriteUnitsDatabaseName(s, e); }},
        {"WriteBaselineDefaults", [&](std::string* e) { return WriteBaselineDefaults(s, e); }},
        {"WriteFalseAcceptConvention",
         [&](std::string* e) { return WriteFalseAcceptConvention(s, e); }},
        {"WriteColorScheme", [&](std::string* e) { return WriteColorScheme(s, e); }},
        {"WriteFontBoldOptions", [&](std::string* e) { return WriteFontBoldOptions(s, e); }},
        {"WriteReportFont", [&](std::string* e) { return WriteReportFont(s, e); }},
        {"WriteReportHeadings", [&](std::string* e) { return WriteReportHeadings({}, e); }},
        {"WritePreferredApplication",
         [&](std::string* e) { return WritePreferredApplication("Calculator", "/bin/bc", e); }},
        {"WriteErrorSourceNames", [&](std::string* e) { return WriteErrorSourceNames(s, e); }},
    };
    for (const auto& [name, write] : writers) {
        std::string why;
        EXPECT_FALSE(write(&why)) << name;
        EXPECT_EQ(why, "It is not a file but a folder or a device.") << name;
        // The place for the reason is optional: a writer must look at the pointer before it fills
        // it, and still return false.
        EXPECT_FALSE(write(nullptr)) << name << " without a place for the reason";
    }
    // After all the failed writes the folder still stands and lists nothing, so no writer replaced
    // it or left a file inside.
    EXPECT_TRUE(QFileInfo(settings).isDir());
    EXPECT_TRUE(QDir(settings).isEmpty());
}

} // namespace
} // namespace vx
