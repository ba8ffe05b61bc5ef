// Save, open, save gives the same bytes: for the stored analysis files of the fuzz seed corpus
// (files the program wrote and the odd inputs fuzzing found), and for the units that a file
// holds twice, from which the reader derives the SU units exponent.
#include "files/core/AnalysisFile.h"

#include "FileBytes.h"
#include "RecordingUi.h"
#include "TempEnvironment.h"
#include "files/core/NewAnalysis.h"

#include <QByteArray>
#include <QDir>
#include <QList>
#include <QTemporaryDir>

#include <ostream>
#include <string>

#include <gtest/gtest.h>

namespace vx {
namespace {

class AnalysisRoundTripTest : public ::testing::Test {
protected:
    QString path(const char* name) const { return dir.path() + QLatin1Char('/') + name; }

    // Opens the file as the Open command does, into a new analysis with its main window.
    AnalysisState open(const QString& file) {
        ui.captions.clear();
        ui.values.clear();
        ui.messages.clear();
        AnalysisState a;
        NewAnalysis(a);
        a.OperationFailed = false;
        OpenAnalysisFile(a, file.toStdString());
        return a;
    }

    // Saves the analysis read from the file, opens the saved file and saves it again: the
    // bytes of the two saves. Empty when the file is refused.
    std::pair<QByteArray, QByteArray> saveOpenSave(const QString& file) {
        AnalysisState a = open(file);
        if (a.OperationFailed) {
            return {};
        }
        SaveAnalysisFile(a, path("first.qvz").toStdString());
        EXPECT_FALSE(a.OperationFailed);
        AnalysisState again = open(path("first.qvz"));
        EXPECT_FALSE(again.OperationFailed) << "what the program wrote, it reads";
        SaveAnalysisFile(again, path("second.qvz").toStdString());
        EXPECT_FALSE(again.OperationFailed);
        return {test::fileBytes(path("first.qvz")), test::fileBytes(path("second.qvz"))};
    }

    test::TempEnvironment env;
    test::RecordingUi ui;
    QTemporaryDir dir;
};

TEST_F(AnalysisRoundTripTest, EverySeedFileSavesTheSameBytesAfterReopening) {
    const QDir seeds(QStringLiteral(VELTRAX_ANALYSIS_FILE_SEEDS));
    const QStringList files = seeds.entryList(QDir::Files, QDir::Name);
    ASSERT_GE(files.size(), 3);
    int accepted = 0;
    for (const QString& name : files) {
        const auto [first, second] = saveOpenSave(seeds.filePath(name));
        if (first.isEmpty()) {
            continue; // refused: nothing is saved
        }
        ++accepted;
        EXPECT_EQ(first, second) << name.toStdString();
    }
    // The files the program wrote are among them: a new analysis, a full one, a UTF-8 one.
    EXPECT_GE(accepted, 3);
}

// A file whose first units line (line 11) and last units line (line 119) differ, as only an
// edited or damaged file has them: the SU units exponent is derived from the units kept.
struct UnitsCase {
    const char* name;
    QByteArray firstUnits; // line 11
    QByteArray lastUnits;  // line 119
    QByteArray scale;      // the SU offset scale (offset units "mV")
    double keptScale;      // SUOffsetScale after reading
    int exponent;          // SUUnitsExponent after reading
};

void PrintTo(const UnitsCase& c, std::ostream* os) {
    *os << c.name;
}

class UnitsTwiceTest : public AnalysisRoundTripTest,
                       public ::testing::WithParamInterface<UnitsCase> {};

TEST_P(UnitsTwiceTest, TheExponentComesFromTheUnitsKeptAndSavesStably) {
    const UnitsCase c = GetParam();
    AnalysisState s;
    NewAnalysis(s);
    SaveAnalysisFile(s, path("new.qvz").toStdString());
    QList<QByteArray> lines = test::fileBytes(path("new.qvz")).split('\n');
    lines[10] = "\"" + c.firstUnits + "\"\r";
    lines[105] = "\"DC Voltage\"\r"; // the measurement area
    lines[106] =
        "\"mV\"," + c.scale + ",\"#,##0.0000\",\"#,##0.0000\",\"#,##0.0000\",\"#,##0.0000\"\r";
    lines[116] = "0\r"; // no stored exponent
    lines[118] = "\"" + c.lastUnits + "\"\r";
    test::putBytes(path("edited.qvz"), lines.join('\n'));

    const AnalysisState a = open(path("edited.qvz"));
    ASSERT_FALSE(a.OperationFailed);
    EXPECT_EQ(a.ModeUnits, c.lastUnits.toStdString());
    EXPECT_EQ(a.SUOffsetScale, c.keptScale);
    EXPECT_EQ(a.SUUnitsExponent, c.exponent);

    const auto [first, second] = saveOpenSave(path("edited.qvz"));
    EXPECT_EQ(first, second);
}

// The exponent is log10 of the scale (a zero scale counts as 1), derived only when the kept
// mode units differ from the offset units.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnitsTwiceTest,
    ::testing::Values(UnitsCase{"ZeroScaleDerivedFromTheLastUnits", "mV", "V", "0", 1, 0},
                      UnitsCase{"ScaleOf1000DerivedFromTheLastUnits", "mV", "V", "1000", 1000, 3},
                      UnitsCase{"LastUnitsEqualTheOffsetUnits", "V", "mV", "0", 0, 0},
                      UnitsCase{"BothLinesAgree", "V", "V", "10", 10, 1}),
    [](const ::testing::TestParamInfo<UnitsCase>& info) { return std::string(info.param.name); });

TEST_F(AnalysisRoundTripTest, AnExponentDerivedBeyondWhatADoubleShowsIsARefusedRead) {
    // log10(1E-320) = -320, beyond the 308 decimals a display mask can have: refused as a
    // stored exponent of -320 is, with the analysis left as it was.
    AnalysisState s;
    NewAnalysis(s);
    SaveAnalysisFile(s, path("new.qvz").toStdString());
    QList<QByteArray> lines = test::fileBytes(path("new.qvz")).split('\n');
    lines[10] = "\"V\"\r";
    lines[105] = "\"DC Voltage\"\r";
    lines[106] = "\"mV\",1E-320,\"#,##0.0000\",\"#,##0.0000\",\"#,##0.0000\",\"#,##0.0000\"\r";
    lines[116] = "0\r";
    lines[118] = "\"V\"\r";
    test::putBytes(path("tiny.qvz"), lines.join('\n'));

    const AnalysisState a = open(path("tiny.qvz"));
    EXPECT_TRUE(a.OperationFailed);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Error Reading Analysis Data");
    EXPECT_EQ(a.SUOffsetScale, 1);
    EXPECT_EQ(a.ModeUnits, "");
}

} // namespace
} // namespace vx
