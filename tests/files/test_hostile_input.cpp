// Files from outside that must neither hang the program, eat its memory nor come back changed:
// FIFOs, devices and oversize files refused at once, units exponents and decimals beyond what
// a double shows refused by the import, texts that read back exactly in either encoding, the
// extreme numbers written back readable, and a settings file that cannot be read left alone.
#include "engine/AnalysisState.h"
#include "files/core/AnalysisFile.h"
#include "files/core/IniFile.h"
#include "files/core/NewAnalysis.h"
#include "files/core/RecordText.h"
#include "files/core/SiblingImport.h"
#include "files/core/TextFile.h"
#include "frame/core/AppPaths.h"

#include "FileBytes.h"
#include "RecordingUi.h"
#include "TempEnvironment.h"
#include "fake_kestrium/KestriumExchange.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cfloat>
#include <string>

namespace vx {
namespace {

using test::fileBytes;
using test::putBytes;

// A file of the given size whose blocks are not written (a hole): large at no cost.
void putSparse(const QString& path, qint64 size) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_TRUE(f.resize(size));
}

class HostileInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        state() = AnalysisState{};
        NewAnalysis(state());
        ui.messages.clear();
    }
    QString path(const char* name) const { return env.root() + QLatin1Char('/') + name; }
    std::string spath(const char* name) const { return path(name).toStdString(); }

    // Opens the file into the analysis; the messages it showed.
    std::vector<test::MessageRecord> open(const std::string& file) {
        ui.messages.clear();
        state().OperationFailed = false;
        OpenAnalysisFile(state(), file);
        return ui.messages;
    }

    test::TempEnvironment env;
    test::RecordingUi ui;
};

TEST_F(HostileInputTest, FifosDevicesAndOversizeFilesAreRefusedAtOnce) {
    // A FIFO with no writer would block an open for reading; a device never ends.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe.qvz")).constData(), 0600), 0);
    putSparse(path("huge.qvz"), kMaxAnalysisFileBytes + 1);
    state().SUMode = 7; // nothing of a refused file is taken over
    for (const std::string& file : {spath("pipe.qvz"), std::string("/dev/zero"), spath("huge.qvz"),
                                    env.root().toStdString()}) {
        const auto messages = open(file);
        ASSERT_EQ(messages.size(), 1u) << file;
        EXPECT_EQ(messages[0].text.rfind("Not a valid Analysis file.\r\n", 0), 0u)
            << file << ": " << messages[0].text;
        EXPECT_EQ(messages[0].title, file);
        EXPECT_TRUE(state().OperationFailed);
        EXPECT_EQ(state().SUMode, 7);
    }
    EXPECT_NE(open(spath("huge.qvz"))[0].text.find("larger than 4096 KB"), std::string::npos);

    // The same for every other reader: the import, the settings file and the text lists.
    const QString kestrium = path("kestrium");
    QDir().mkpath(kestrium);
    ASSERT_EQ(::mkfifo(QFile::encodeName(kestrium + "/JZQTEMP").constData(), 0600), 0);
    state().KestriumHomeDirectory = kestrium.toStdString();
    ui.messages.clear();
    ImportSiblingResults(state());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].title, "Data Import Error");
    EXPECT_NE(ui.messages[0].text.find("Not a plain file"), std::string::npos);

    ASSERT_EQ(::mkfifo(QFile::encodeName(path("list.txt")).constData(), 0600), 0);
    ReadFailure failure = ReadFailure::None;
    EXPECT_FALSE(ReadTextLines(path("list.txt"), nullptr, kMaxSmallFileBytes, &failure));
    EXPECT_EQ(failure, ReadFailure::NotAFile);
    putSparse(path("big.txt"), kMaxSmallFileBytes + 1);
    EXPECT_FALSE(ReadTextLines(path("big.txt"), nullptr, kMaxSmallFileBytes, &failure));
    EXPECT_EQ(failure, ReadFailure::TooLarge);
}

TEST_F(HostileInputTest, SettingsFileThatCannotBeReadIsLeftAlone) {
    const QString settings = SettingsFilePath();
    QDir().mkpath(QFileInfo(settings).absolutePath());
    putSparse(settings, kMaxSmallFileBytes + 1); // too large to be a settings file
    IniFile ini = SettingsFile();
    EXPECT_EQ(ini.readString("BaselineDefaults", "UserOption", "User", 60), "User");
    EXPECT_FALSE(ini.writeString("BaselineDefaults", "UserOption", "Z540"));
    EXPECT_EQ(QFileInfo(settings).size(), kMaxSmallFileBytes + 1);

    QFile::remove(settings);
    ASSERT_EQ(::mkfifo(QFile::encodeName(settings).constData(), 0600), 0);
    EXPECT_FALSE(ini.writeString("BaselineDefaults", "UserOption", "Z540"));
    EXPECT_FALSE(QFileInfo(settings).isFile());

    if (::geteuid() != 0) { // permissions do not stop the superuser
        QFile::remove(settings);
        putBytes(settings, "[Home Location]\r\nDirectory=/lab\r\n");
        QFile::setPermissions(settings, QFile::WriteOwner);
        EXPECT_FALSE(ini.writeString("BaselineDefaults", "UserOption", "Z540"));
        QFile::setPermissions(settings, QFile::ReadOwner | QFile::WriteOwner);
        EXPECT_EQ(fileBytes(settings), QByteArray("[Home Location]\r\nDirectory=/lab\r\n"));
    }
}

TEST_F(HostileInputTest, TextsReadBackExactlyInEitherEncoding) {
    // Windows-1252 texts whose bytes happen to be valid UTF-8, and one that needs UTF-8.
    const std::string texts[] = {"Ø±0.05 mm", "CAFÉ™", "5 Ω shunt"};
    for (const std::string& text : texts) {
        ui.captions["SystemIDBox"] = text;
        state().ModeUnits = text;
        SaveAnalysisFile(state(), spath("enc.qvz"));
        ASSERT_FALSE(state().OperationFailed);
        const QByteArray bytes = fileBytes(path("enc.qvz"));
        // Only a file that needs UTF-8 carries the byte order mark.
        EXPECT_EQ(bytes.startsWith("\xEF\xBB\xBF"), text == "5 Ω shunt") << text;
        ui.captions.clear();
        state().ModeUnits.clear();
        ASSERT_TRUE(open(spath("enc.qvz")).empty()) << text;
        EXPECT_EQ(state().ModeUnits, text);
        EXPECT_EQ(ui.captions["SystemIDBox"], text);

        IniFile ini(path("enc.ini"));
        ASSERT_TRUE(ini.writeString("S", "K", text));
        EXPECT_EQ(ini.readString("S", "K", "", 255), text);
    }
    EXPECT_EQ(fileBytes(path("enc.ini")), QByteArray("\xEF\xBB\xBF[S]\r\nK=5 \xCE\xA9 shunt\r\n"));

    // A first line that begins with the three characters whose Windows-1252 bytes are those of
    // the mark (found by fuzzing the lists) is written in UTF-8, so it does not read as a mark.
    const QString lookalike = QString::fromUtf8("\u00EF\u00BB\u00BF\tEditor");
    ASSERT_TRUE(
        WriteTextLines(path("apps.txt"), {lookalike}, nullptr, TextEncoding::Windows1252OrUtf8));
    EXPECT_EQ(ReadTextLines(path("apps.txt")), QStringList({lookalike}));
    // A first line that begins with the mark itself (U+FEFF, found by fuzzing the lists) keeps
    // it: only the one mark the writer put before the text is taken off.
    const QString marked = QString(QChar(0xFEFF)) + QStringLiteral("\tEditor \u03A9");
    ASSERT_TRUE(
        WriteTextLines(path("apps.txt"), {marked}, nullptr, TextEncoding::Windows1252OrUtf8));
    EXPECT_EQ(ReadTextLines(path("apps.txt")), QStringList({marked}));

    // A file another program wrote with a byte order mark: the mark is not part of the first
    // value, in the analysis file and in the settings file alike.
    state().ModeUnits.clear(); // nothing that needs UTF-8: the file is written without a mark
    ui.captions.clear();
    SaveAnalysisFile(state(), spath("bom.qvz"));
    ASSERT_FALSE(fileBytes(path("bom.qvz")).startsWith("\xEF\xBB\xBF"));
    putBytes(path("bom.qvz"), "\xEF\xBB\xBF" + fileBytes(path("bom.qvz")));
    EXPECT_TRUE(open(spath("bom.qvz")).empty());
    putBytes(path("bom.ini"), "\xEF\xBB\xBF[Home Location]\r\nDirectory=/lab\r\n");
    EXPECT_EQ(IniFile(path("bom.ini")).readString("Home Location", "Directory", "", 255), "/lab");
}

TEST_F(HostileInputTest, ExtremeValuesAreWrittenBackReadable) {
    EXPECT_EQ(FormatRecordNumber(DBL_MAX), "1.7976931348623157E+308");
    EXPECT_EQ(FormatRecordNumber(-DBL_MAX), "-1.7976931348623157E+308");
    EXPECT_EQ(FormatRecordNumber(1.2345678901234567e300), "1.2345678901234567E+300");

    AnalysisState& s = state();
    s.SUMode = DBL_MAX;
    s.SULowerLimit = -DBL_MAX;
    s.SampleUseMeanStdDev[1] = -32768;
    SaveAnalysisFile(s, spath("extreme.qvz"));
    ASSERT_FALSE(s.OperationFailed);
    s = AnalysisState{};
    ASSERT_TRUE(open(spath("extreme.qvz")).empty());
    EXPECT_EQ(s.SUMode, DBL_MAX);
    EXPECT_EQ(s.SULowerLimit, -DBL_MAX);
    EXPECT_EQ(s.SampleUseMeanStdDev[1], 32767); // on, as any non-zero value
    SaveAnalysisFile(s, spath("again.qvz"));
    ASSERT_TRUE(open(spath("again.qvz")).empty());
    EXPECT_EQ(s.SampleUseMeanStdDev[1], 32767);
}

TEST_F(HostileInputTest, ImportRefusesExponentsAndDecimalsNoDoubleCanShow) {
    const QString kestrium = path("kestrium");
    QDir().mkpath(kestrium);
    struct Case {
        const char* what;
        void (*spoil)(test::KestriumData&);
    };
    const Case cases[] = {
        {"exponent -2,000,000,000", [](test::KestriumData& d) { d.suUnitsExponent = -2000000000; }},
        {"exponent -2147483648", [](test::KestriumData& d) { d.suUnitsExponent = INT32_MIN; }},
        {"exponent 309", [](test::KestriumData& d) { d.suUnitsExponent = 309; }},
        {"31 decimals", [](test::KestriumData& d) { d.suUpper = "10." + std::string(31, '5'); }},
        {"a format of 100,000 decimals",
         [](test::KestriumData& d) { d.suModeFormat = "#,##0." + std::string(100000, '0'); }},
        {"a reading of 1E-300", [](test::KestriumData& d) { d.readings1[0].first = "1E-300"; }},
    };
    for (const Case& c : cases) {
        test::KestriumData d;
        c.spoil(d);
        ASSERT_TRUE(WriteRecordLines(kestrium + "/JZQTEMP", test::KestriumExchangeLines(d)));
        state() = AnalysisState{};
        state().KestriumHomeDirectory = kestrium.toStdString();
        state().MeasurementArea = "before";
        ui.messages.clear();
        ImportSiblingResults(state());
        ASSERT_EQ(ui.messages.size(), 1u) << c.what; // no question: refused before asking
        EXPECT_EQ(ui.messages[0].title, "Data Import Error") << c.what;
        EXPECT_TRUE(state().OperationFailed) << c.what;
        EXPECT_EQ(state().MeasurementArea, "before") << c.what;
    }
    // The largest exponent and decimals allowed still import.
    test::KestriumData d;
    d.suUnitsExponent = 308;
    d.suUpper = "10." + std::string(30, '5');
    ASSERT_TRUE(WriteRecordLines(kestrium + "/JZQTEMP", test::KestriumExchangeLines(d)));
    state().OperationFailed = false;
    ui.messages.clear();
    ui.answers({msg::Yes, msg::Yes, msg::No});
    ImportSiblingResults(state());
    EXPECT_FALSE(state().OperationFailed);
    EXPECT_EQ(state().SUUnitsExponent, 308);
}

TEST_F(HostileInputTest, AnalysisFileExponentsBeyondADoubleAreReadErrors) {
    SaveAnalysisFile(state(), spath("ok.qvz"));
    QList<QByteArray> lines = fileBytes(path("ok.qvz")).split('\n');
    ASSERT_GT(lines.size(), 120);
    ASSERT_EQ(lines[116], "0\r"); // line 117: SUUnitsExponent
    lines[116] = "-309\r";
    putBytes(path("exp.qvz"), lines.join('\n'));
    const auto messages = open(spath("exp.qvz"));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Error Reading Analysis Data");
}

} // namespace
} // namespace vx
