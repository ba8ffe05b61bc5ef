// The settings file class: private-profile reading rules, buffer cuts, in-place writes that
// keep every other line, encodings and line ends.
#include "files/core/IniFile.h"

#include "TempEnvironment.h"
#include "frame/core/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vx {
namespace {

// Checks IniFile from both sides: the tests put exact bytes on disk and read them through value
// and readString, or write through writeString and compare the raw bytes or read the value back.
// The two byte helpers bypass IniFile, so an error made alike in its reading and its writing
// cannot cancel out. In the fixture tests the file exists only once writeBytes or writeString has
// made it. The last test stands apart from the fixture and asks SettingsFile() for the real
// location, inside a temporary environment.
QByteArray readBytes(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

// ASSERT_TRUE returns from the enclosing function, so it needs a void one; readBytes returns a
// value and has to use EXPECT_TRUE. A failed open here ends only this helper, not the calling
// test. The bytes are on disk on return, because the QFile destructor closes the file.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// GoogleTest builds a new fixture object for each test, so every test starts with an empty folder
// of its own.
class IniFileTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path() const { return dir.path() + QStringLiteral("/test.ini"); }
};

TEST_F(IniFileTest, MissingFileGivesDefaultsAndIsNotCreated) {
    IniFile ini(path());
    // value tells a missing key apart by nullopt, where readString hands back the caller's
    // default.
    EXPECT_EQ(ini.value("Home Location", "Directory", 255), std::nullopt);
    EXPECT_EQ(ini.readString("BaselineDefaults", "Veltrax", "4:1", 60), "4:1");
    EXPECT_FALSE(QFileInfo::exists(path()));
}

TEST_F(IniFileTest, ReadingRules) {
    // Line ends are mixed on purpose: bare LF and CRLF must both end a line, and no CR may stay in
    // a value.
    writeBytes(path(), "; a comment=not a key\n"
                       "orphan=before any section\n"
                       "[Home Location]\r\n"
                       "  directory =  /data/Veltrax  \r\n"
                       "no equals sign here\r\n"
                       "Units Database=first\r\n"
                       "UNITS DATABASE=second\r\n"
                       "Empty=\r\n"
                       "\r\n"
                       "[ home location ]\n"
                       "Extra=in a repeated section\n"
                       "[Other]\n"
                       "Directory=other section\n");
    IniFile ini(path());
    struct Case {
        const char* section;
        const char* key;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"HOME LOCATION", "Directory", "/data/Veltrax"}, // case and blanks ignored
        {"home location", "units database", "first"},    // the first of two keys counts
        {"Home Location", "Empty", ""},                  // present but empty: not the default
        {"Home Location", "no equals sign here", std::nullopt},
        {"Home Location", "Extra", std::nullopt}, // only the first matching section counts
        {"Home Location", "orphan", std::nullopt},
        {"Other", "Directory", "other section"},
        {"Missing", "Directory", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ini.value(c.section, c.key, 255), c.expected) << c.section << "/" << c.key;
    }
    // The default stands in for a missing key only; a key with nothing after the equals sign
    // yields the empty text.
    EXPECT_EQ(ini.readString("Home Location", "Empty", "default", 60), "");
}

TEST_F(IniFileTest, ValuesAndDefaultsAreCutToTheBuffer) {
    const std::string long35 = "An error source name of 35 letters.";
    ASSERT_EQ(long35.size(), 35u);
    IniFile ini(path());
    ASSERT_TRUE(ini.writeString("ErrorSourceNames", "Ancillary", long35));
    // The buffer size includes one place for a terminator, so at most buffer - 1 characters come
    // back: 30 gives 29, 36 just holds all 35, 35 loses the last one and 1 leaves nothing.
    struct Case {
        int buffer;
        size_t length;
    };
    for (const Case c : {Case{30, 29}, Case{60, 35}, Case{36, 35}, Case{35, 34}, Case{1, 0}}) {
        EXPECT_EQ(ini.readString("ErrorSourceNames", "Ancillary", "", c.buffer),
                  long35.substr(0, c.length))
            << "buffer " << c.buffer;
    }
    EXPECT_EQ(ini.readString("ErrorSourceNames", "Missing", long35, 30), long35.substr(0, 29));
    // A character outside Windows-1252 counts as one character, and is never split.
    ASSERT_TRUE(ini.writeString("S", "K", "\xD0\x96\xD0\x96\xD0\x96")); // three Cyrillic Zhe
    // A buffer of 3 leaves room for two characters, which are four bytes in UTF-8; counting bytes
    // would have cut after the first Zhe.
    EXPECT_EQ(ini.readString("S", "K", "", 3), "\xD0\x96\xD0\x96");
}

TEST_F(IniFileTest, WritesKeepEveryOtherLine) {
    writeBytes(path(), "; kept comment\n"
                       "[Home Location]\n"
                       "Directory=/old\n"
                       "Something Else=kept\n"
                       "\n"
                       "[ReportFormat]\n"
                       "Organization=Acme\n");
    IniFile ini(path());
    ASSERT_TRUE(ini.writeString("home location", "DIRECTORY", "/new")); // in place, spelling kept
    ASSERT_TRUE(ini.writeString("Home Location", "Units Database", "/u")); // end of its section
    ASSERT_TRUE(ini.writeString("ColorScheme", "BackColor_Morvane", " 14479600")); // new section
    // The whole file is compared, so untouched lines are covered too: their LF ends have become
    // CRLF. The added key goes before the blank line that closes its section, and the new section
    // is set off by a blank line.
    EXPECT_EQ(readBytes(path()), QByteArray("; kept comment\r\n"
                                            "[Home Location]\r\n"
                                            "Directory=/new\r\n"
                                            "Something Else=kept\r\n"
                                            "Units Database=/u\r\n"
                                            "\r\n"
                                            "[ReportFormat]\r\n"
                                            "Organization=Acme\r\n"
                                            "\r\n"
                                            "[ColorScheme]\r\n"
                                            "BackColor_Morvane= 14479600\r\n"));
    // The leading blank of a stored number is written but not read back.
    EXPECT_EQ(ini.readString("ColorScheme", "BackColor_Morvane", "", 60), "14479600");
}

TEST_F(IniFileTest, EncodingsAndLineBreaks) {
    IniFile ini(path());
    ASSERT_TRUE(ini.writeString("ReportFormat", "Organization", "Soci\xC3\xA9t\xC3\xA9"));
    // Each é is the two bytes C3 A9 in the UTF-8 text passed in, but the single byte E9 in the
    // Windows-1252 file.
    EXPECT_EQ(readBytes(path()), QByteArray("[ReportFormat]\r\nOrganization=Soci\xE9t\xE9\r\n"));
    EXPECT_EQ(ini.readString("ReportFormat", "Organization", "", 150), "Soci\xC3\xA9t\xC3\xA9");

    // A value Windows-1252 cannot hold turns the file into UTF-8; nothing is lost.
    const std::string cyrillic = "/home/\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD";
    ASSERT_TRUE(ini.writeString("Home Location", "Directory", cyrillic));
    EXPECT_EQ(ini.readString("Home Location", "Directory", "", 255), cyrillic);
    // The older value must survive the change of encoding: its E9 bytes would not be valid UTF-8
    // if they were left as they were.
    EXPECT_EQ(ini.readString("ReportFormat", "Organization", "", 150), "Soci\xC3\xA9t\xC3\xA9");

    // A value is one line: a line break cannot smuggle in another key or section.
    ASSERT_TRUE(ini.writeString("ReportFormat", "Department", "Lab\r\n[Home Location]\nX=1"));
    // CR and LF are replaced one by one, so the CRLF leaves two blanks and the lone LF one.
    EXPECT_EQ(ini.readString("ReportFormat", "Department", "", 150), "Lab  [Home Location] X=1");
    // [Home Location] already exists from the write above, so nullopt here shows that no X was
    // added to it.
    EXPECT_EQ(ini.value("Home Location", "X", 60), std::nullopt);
}

TEST_F(IniFileTest, FailedWriteReportsFalse) {
    // The parent folder does not exist, so there is nowhere to create the file.
    IniFile ini(dir.path() + QStringLiteral("/no such folder/test.ini"));
    EXPECT_FALSE(ini.writeString("S", "K", "V"));
}

TEST(SettingsFile, LivesInTheUsersConfigFolder) {
    // Declared before SettingsFile() is called, because the path is expected under this
    // environment's configDir().
    test::TempEnvironment env;
    IniFile ini = SettingsFile();
    EXPECT_EQ(ini.path(), env.configDir() + QStringLiteral("/Veltrax/Morvane16.ini"));
    EXPECT_EQ(ini.readString("Home Location", "Directory", "d", 255), "d");
    EXPECT_FALSE(QFileInfo::exists(ini.path()));
}

} // namespace
} // namespace vx
