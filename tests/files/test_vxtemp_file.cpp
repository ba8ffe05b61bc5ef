// The exchange file VXTemp written for the sibling program.
#include "files/core/TextFile.h"
#include "files/core/VxTempFile.h"

#include "CommaLocale.h"
#include "LocalNumber.h"
#include "RecordingUi.h"
#include "TempEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace vx {
namespace {

class VxTempTest : public ::testing::Test {
protected:
    void SetUp() override {
        state() = AnalysisState{};
        AnalysisState& s = state();
        s.HomeDirectory = env.root().toStdString();
        // The table's texts in the program's separators, as the worksheet keeps them.
        using test::Local;
        s.ErrorSourceTable[0] = {"",         Local("0.2"), Local("95.45"), Local("0.1"), "-1",
                                 "MTE Bias", "24"};
        s.ErrorSourceTable[1] = {"", Local("0.015"), "95", Local("0.0077"), "1", "MTE Random", "9"};
        s.ErrorSourceTable[6] = {"", "", "", "", "x", "Miscellaneous", ""};
        s.CorrelationVariableNames[10] = "Miscellaneous";
        s.SUMode = 1;
        s.SUModeFormat = "#,##0.0";
        s.ModeUnits = "V";
        s.MTEOffsetUnits = "mV";
        s.MTEOffsetScale = 1000;
        s.MTEUnitsExponent = 3;
        s.SUOffsetUnits = "cV";
        s.SUOffsetScale = 100;
        s.SUUnitsExponent = 2;
        // Sample 1 (MTE): one reading of four decimals.
        s.SampleSize[1] = 1;
        s.SampleUseMeanStdDev[1] = 1;
        s.SampleReadings[1][1] = 1234.5678;
        s.SampleReadingDecimals[1][1] = 4;
        // Sample 2 (SU): 2.5 typed with one decimal, 0.75 with two.
        s.SampleSize[2] = 2;
        s.SampleReadings[1][2] = 2.5;
        s.SampleReadingDecimals[1][2] = 1;
        s.SampleReadings[2][2] = 0.75;
        s.SampleReadingDecimals[2][2] = 2;
        s.MeasurementArea = "DC Voltage";
        s.SampleMean = {0, 1234.5, 1.625};
        s.SampleStdDev = {0, 0.5, 1.25};
        s.SampleCoverageFactor = {0, 2, 2.5};
        s.SUUpperLimit = 1.5;
        s.SULowerLimit = 0.5;
        s.SUPctInTol = 95;
        s.MTEUpperLimit = 1.2;
        s.MTELowerLimit = 0.8;
        s.MTEPctInTol = 99.73;
        s.SymmetricTolerances = true;
        s.MTESpecMode = 1;
        s.MTEDegreesOfFreedom = 24;
        s.MTEStandardUncertainty = 0.1;
        s.MTETotalErrorLimit = 0.2;
        s.MTETotalFormat = "#,##0.0";
        s.MTEStandardUncertaintyEntered = true;
        s.MTECoverageFactor = 2;
        s.MTEPctInTolFormat = "##0.00";
        ui.values["PhysLimitRequired"] = 1;
        ui.captions = {{"SystemIDBox", "Flukey"},       {"SUModelNumberBox", "8508A"},
                       {"SUDescriptionBox", "DMM"},     {"ParameterIDBox", "DCV"},
                       {"MTESystemIDBox", "Volta"},     {"MTEModelNumberBox", "732B"},
                       {"MTEQualifier2Box", "2 µV rms"}};
    }

    test::TempEnvironment env;
    test::RecordingUi ui;
};

// Golden content worked out by hand from the layout. The reading texts: deviation =
// (reading - SU mode) x scale, shown with (typed decimals - units exponent) decimals:
// 1234.5678 -> 1,233,567.8 (4 - 3 = 1 decimal); 2.5 -> 150 (1 - 2 < 1: none); 0.75 -> -25. The
// reading texts are the user's (Local: the program's separators); every other number of the
// file, the error-source table's included, keeps the file's point on every desktop.
std::vector<std::string> Golden() {
    const auto reading = [](const char* reading, const char* deviation) {
        return "\"" + test::Local(reading) + "\",\"" + test::Local(deviation) + "\"";
    };
    return {
        "#TRUE#,1.512",
        "\"0.2\",\"95.45\",\"0.1\",-1,\"24\"",
        "\"0.015\",\"95\",\"0.0077\",1,\"9\"",
        "\"\",\"\",\"\",0,\"\"",
        "\"\",\"\",\"\",0,\"\"",
        "\"\",\"\",\"\",0,\"\"",
        "\"\",\"\",\"\",0,\"\"",
        "\"\",\"\",\"\",0,\"\"", // row 6: an include text that is not a number writes 0
        "\"\",\"\",\"\",0,\"\"",
        "\"\",\"\",\"\",0,\"\"",
        "\"Miscellaneous\"",
        "1",
        "1",
        reading("1,234.5678", "1,233,567.8"),
        "2",
        "0",
        reading("2.5", "150"),
        reading("0.75", "-25"),
        "\"DC Voltage\"",
        "1234.5,0.0005,2",   // standard deviations divided by the MTE scale 1000
        "1.625,0.00125,2.5", // (the same divisor for the SU sample)
        "1,\"#,##0.0\",\"V\",\"mV\",1000,\"cV\",100",
        "0,1.5,0.5,95,1.2,0.8,99.73",
        "-1,0,0,1,0",
        "\"Flukey\",\"8508A\",\"DMM\",\"DCV\",\"\",\"\"",
        "\"Volta\",\"732B\",\"\",\"\",\"\",\"2 µV rms\"",
        "2,3",
        "-1",
        "1,24",
        "0.1,\"#,##0.0000\"",
        "0.2,\"#,##0.0\"",
        "-1",
        "2,\"##0.00\",0",
    };
}

TEST_F(VxTempTest, GoldenContent) {
    EXPECT_EQ(VxTempLines(state()), Golden());
    EXPECT_EQ(state().LinkReadingText2[1][2], test::Local("2.5"));
    EXPECT_EQ(state().LinkReadingText1[1][2], "150");
}

TEST_F(VxTempTest, WrittenInTheHomeFolderInTheFilesCodePage) {
    WriteVxTempFile(state());
    QFile file(env.root() + QStringLiteral("/VXTemp"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QByteArray expected;
    for (const auto& line : Golden()) {
        expected += QString::fromStdString(line).toLatin1() + "\r\n";
    }
    EXPECT_EQ(bytes, expected);
    EXPECT_TRUE(bytes.contains("\"2 \xB5V rms\"")); // µ in Windows-1252
    // A second write without changes gives the same file.
    WriteVxTempFile(state());
    QFile again(file.fileName());
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), bytes);
}

TEST_F(VxTempTest, ZeroScalesBecomeOneAndEmptySamplesKeepTheirHeads) {
    AnalysisState& s = state();
    s.SUOffsetScale = 0;
    s.MTEOffsetScale = 0;
    s.SampleSize = {0, 0, 0};
    s.SampleUseMeanStdDev = {0, 0, 1};
    const auto lines = VxTempLines(s);
    EXPECT_EQ(s.SUOffsetScale, 1);
    EXPECT_EQ(s.MTEOffsetScale, 1);
    EXPECT_EQ(lines[11], "0");
    EXPECT_EQ(lines[12], "0");
    EXPECT_EQ(lines[13], "0");
    EXPECT_EQ(lines[14], "1");
    EXPECT_EQ(lines[15], "\"DC Voltage\"");
    EXPECT_EQ(lines[16], "1234.5,0.5,2");
    EXPECT_EQ(lines[18], "1,\"#,##0.0\",\"V\",\"mV\",1,\"cV\",1");
}

// Written where the comma is the decimal separator (the program's separators and the C
// library's locale): the reading texts are the user's, every number of the file and the
// error-source table's number texts (held in the user's separators) keep the file's point.
TEST_F(VxTempTest, WrittenUnderACommaLocaleNumbersKeepThePoint) {
    test::CommaLocale comma;
    ASSERT_TRUE(comma.ok()) << "the locale de_DE.UTF-8 is missing";
    AnalysisState& s = state();
    s.ErrorSourceTable[0] = {"", "0,2", "95,45", "0,1", "-1", "MTE Bias", "24"};
    s.ErrorSourceTable[1] = {"", "1.234,5", "95", "0,0077", "1", "MTE Random", "9,5"};
    WriteVxTempFile(s);
    const auto lines = ReadRecordLines(env.root() + QStringLiteral("/VXTemp"));
    ASSERT_TRUE(lines.has_value());
    std::vector<std::string> expected = Golden();
    expected[1] = "\"0.2\",\"95.45\",\"0.1\",-1,\"24\"";
    expected[2] = "\"1234.5\",\"95\",\"0.0077\",1,\"9.5\"";
    expected[13] = "\"1.234,5678\",\"1.233.567,8\"";
    expected[16] = "\"2,5\",\"150\"";
    expected[17] = "\"0,75\",\"-25\"";
    EXPECT_EQ(*lines, expected);
}

TEST_F(VxTempTest, UnwritableHomeFolderShowsNothingAndTellsTheCaller) {
    state().HomeDirectory = (env.root() + QStringLiteral("/no/such/folder")).toStdString();
    std::string error;
    EXPECT_FALSE(WriteVxTempFile(state(), &error));
    EXPECT_EQ(error, "Cannot create a file in the folder: " + std::string(std::strerror(ENOENT)));
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_FALSE(QFile::exists(env.root() + QStringLiteral("/no/such/folder/VXTemp")));
}

} // namespace
} // namespace vx
