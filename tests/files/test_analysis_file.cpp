// The analysis file: the layout the writer produces, a write-read round trip of every variable,
// files of every older version (made here from a current file by leaving out what each version
// lacks, per the first version that holds each line) read with the new-analysis values in the
// gaps, and the refusals and read errors, which leave the analysis as it was.
#include "files/core/AnalysisFile.h"

#include "LocalNumber.h"
#include "RecordingUi.h"
#include "TempEnvironment.h"
#include "engine/ErrorSourceRows.h"
#include "engine/MTEStatistics.h"
#include "files/core/NewAnalysis.h"
#include "files/core/RecordText.h"
#include "frame/plain/NumberText.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace vx {
namespace {

using test::RecordingUi;

const char* const kIdentificationBoxes[] = {
    "SystemIDBox",         "SUModelNumberBox",  "SUDescriptionBox", "ParameterIDBox",
    "Qualifier1Box",       "Qualifier2Box",     "MTESystemIDBox",   "MTEModelNumberBox",
    "MTEDescriptionBox",   "MTEParameterIDBox", "MTEQualifier1Box", "MTEQualifier2Box",
    "MTEParameterUnitsBox"};

// ---------------------------------------------------------------- every variable of the file

// Calls f(name, first version that holds it, accessor) for every variable the file keeps.
template <class F> void forEachFileVariable(F&& f) {
#define FILE_VAR(from, member)                                                                     \
    f(                                                                                             \
        std::string(#member), from, [](AnalysisState & s) -> auto& { return s.member; })
#define FILE_ELEM(from, member, index)                                                             \
    f(                                                                                             \
        std::string(#member "(") + std::to_string(index) + ")",                                    \
        from, [=](AnalysisState & s) -> auto& { return s.member[index]; })

    FILE_VAR(1.0f, ToleranceTwoSided);
    FILE_VAR(1.0f, ToleranceSingleUpper);
    FILE_VAR(1.0f, ToleranceSingleLower);
    FILE_VAR(1.0f, PhysLimitRequired);
    FILE_VAR(1.0f, PhysLimitEntered);
    FILE_VAR(1.0f, ModeUnits);
    FILE_VAR(1.0f, SUMode);
    FILE_VAR(1.0f, SUUpperLimit);
    FILE_VAR(1.0f, SULowerLimit);
    FILE_VAR(1.0f, SUPctInTol);
    FILE_VAR(1.0f, SUPhysLimit);
    FILE_VAR(1.0f, DistributionParamsPending);
    FILE_VAR(1.0f, MTENominal);
    FILE_VAR(1.0f, MTEUpperLimit);
    FILE_VAR(1.0f, MTELowerLimit);
    FILE_VAR(1.0f, MTEPctInTol);
    FILE_VAR(1.0f, TestUncertainty);
    for (int r = 1; r <= 8; ++r) {
        for (int c = 1; c <= 6; ++c) {
            f(
                "ErrorSourceTable(" + std::to_string(r) + "," + std::to_string(c) + ")",
                c <= 4 ? 1.1f : 1.15f,
                [ r, c ](AnalysisState & s) -> auto& { return s.ErrorSourceTable[r][c]; });
        }
    }
    for (int i = 1; i <= 9; ++i) {
        for (int j = i + 1; j <= 10; ++j) {
            f(
                "CorrelationMatrix(" + std::to_string(i) + "," + std::to_string(j) + ")", 1.15f,
                [ i, j ](AnalysisState & s) -> auto& { return s.CorrelationMatrix[i][j]; });
        }
    }
    FILE_VAR(1.0f, BaselineRatioNumerator);
    FILE_VAR(1.0f, BaselineRatioDenominator);
    FILE_VAR(1.0f, BaselineMTEPctInTol);
    FILE_VAR(1.0f, BaselineSUPctInTol);
    FILE_VAR(1.0f, BaselineRatio);
    FILE_VAR(1.0f, BaselineFalseAcceptRisk);
    FILE_VAR(1.0f, BaselineFalseAcceptUnits);
    FILE_VAR(1.0f, BaselineFalseRejectRisk);
    FILE_VAR(1.0f, BaselineFalseRejectUnits);
    FILE_VAR(1.0f, FalseAcceptRisk);
    FILE_VAR(1.0f, FalseAcceptUnits);
    FILE_VAR(1.0f, FalseRejectRisk);
    FILE_VAR(1.0f, FalseRejectUnits);
    FILE_VAR(1.0f, EquivalentRatio);
    FILE_VAR(1.0f, EquivalentRatioText);
    FILE_VAR(1.0f, LastNominal);
    FILE_VAR(1.0f, LastUpperLimit);
    FILE_VAR(1.0f, LastLowerLimit);
    FILE_VAR(1.0f, LastSUPctInTol);
    FILE_VAR(1.0f, LastPhysicalLimit);
    FILE_VAR(1.0f, LastMTENominal);
    FILE_VAR(1.0f, LastMTEUpperLimit);
    FILE_VAR(1.0f, LastMTELowerLimit);
    FILE_VAR(1.0f, LastMTEPctInTol);
    FILE_VAR(1.0f, LastTwoSided);
    FILE_VAR(1.0f, LastSingleUpper);
    FILE_VAR(1.0f, LastSingleLower);
    FILE_VAR(1.0f, LastPhysLimitRequired);
    FILE_VAR(1.0f, LastTestUncertainty);
    FILE_VAR(1.0f, LastBaselineRatioA);
    FILE_VAR(1.0f, LastBaselineRatioB);
    FILE_VAR(1.0f, LastBaselineMTEPctInTol);
    FILE_VAR(1.0f, LastBaselineSUPctInTol);
    FILE_VAR(1.14f, LastIncludeGuardbands);
    FILE_VAR(1.14f, LastUpperGuardband);
    FILE_VAR(1.14f, LastLowerGuardband);
    FILE_VAR(1.14f, LastMTEDegreesOfFreedom);
    FILE_VAR(1.14f, LastMTEStandardUncertainty);
    FILE_VAR(1.0f, EqRatioBeep);
    FILE_VAR(1.0f, EqRatioCompute);
    FILE_VAR(1.0f, EqRatioBasisFalseAccept);
    FILE_VAR(1.0f, ProcessUncertainty);
    FILE_VAR(1.0f, IncludeProcessUncertainty);
    FILE_VAR(1.16f, IncludeMTEBias);
    for (int k = 1; k <= 8; ++k) {
        FILE_ELEM(1.16f, ErrorSourceNames, k);
    }
    FILE_VAR(1.1f, MTEPlotIncludeProcess);
    FILE_VAR(1.1f, ErrorPlotReference);
    FILE_VAR(1.1f, ErrorPlotUnits);
    FILE_VAR(1.1f, ErrorPlotNominalUnits);
    FILE_VAR(1.1f, SUPlotShowLimits);
    FILE_VAR(1.1f, MTEPlotShowLimits);
    FILE_VAR(1.1f, ErrorPlotShowLimits);
    FILE_VAR(1.0f, FalseAcceptConvention);
    FILE_VAR(1.512f, BaselineOption);
    FILE_VAR(1.0f, MeasurementArea);
    FILE_VAR(1.0f, SUOffsetUnits);
    FILE_VAR(1.0f, SUOffsetScale);
    FILE_VAR(1.0f, UpperLimitFormat);
    FILE_VAR(1.0f, LowerLimitFormat);
    FILE_VAR(1.0f, SUModeFormat);
    FILE_VAR(1.0f, PhysicalLimitFormat);
    FILE_VAR(1.0f, SUUpperOffset);
    FILE_VAR(1.0f, SUUpperFixedOffset);
    FILE_VAR(1.0f, SUUpperPctOfReading);
    FILE_VAR(1.0f, SULowerOffset);
    FILE_VAR(1.0f, SULowerFixedOffset);
    FILE_VAR(1.0f, SULowerPctOfReading);
    FILE_VAR(1.0f, MTEOffsetUnits);
    FILE_VAR(1.0f, MTEOffsetScale);
    FILE_VAR(1.0f, MTETotalFormat);
    FILE_VAR(1.0f, MTEFixedFormat);
    FILE_VAR(1.0f, MTETotalErrorLimit);
    FILE_VAR(1.0f, MTEFixedErrorLimit);
    FILE_VAR(1.0f, MTEPctOfReading);
    FILE_VAR(1.11f, OffsetDisplayToleranceUnits);
    FILE_VAR(1.12f, SymmetricTolerances);
    FILE_VAR(1.14f, MTESpecMode);
    FILE_VAR(1.14f, MTEDegreesOfFreedom);
    FILE_VAR(1.14f, MTEStandardUncertainty);
    FILE_VAR(1.14f, MTEStandardUncertaintyFormat);
    FILE_VAR(1.14f, MTEStandardUncertaintyEntered);
    FILE_VAR(1.14f, IncludeGuardbands);
    FILE_VAR(1.14f, SUUnitsExponent);
    FILE_VAR(1.511f, GuardbandMode);
    FILE_VAR(1.1f, MTEUnitsExponent);
    for (int k = 1; k <= 2; ++k) {
        FILE_ELEM(1.1f, SampleSize, k);
        FILE_ELEM(1.1f, SampleMean, k);
        FILE_ELEM(1.1f, SampleStdDev, k);
        FILE_ELEM(1.1f, SampleFormat, k);
        FILE_ELEM(1.1f, SampleSpareValue1, k);
        FILE_ELEM(1.1f, SampleSpareValue2, k);
        FILE_ELEM(1.1f, SampleCoverageFactor, k);
        FILE_ELEM(1.1f, SampleLimits, k);
        FILE_ELEM(1.1f, SampleUseMeanStdDev, k);
        for (int j = 1; j <= 3; ++j) {
            f(
                "SampleReadings(" + std::to_string(j) + "," + std::to_string(k) + ")", 1.1f,
                [ j, k ](AnalysisState & s) -> auto& { return s.SampleReadings[j][k]; });
            f(
                "SampleReadingDecimals(" + std::to_string(j) + "," + std::to_string(k) + ")", 1.1f,
                [ j, k ](AnalysisState & s) -> auto& { return s.SampleReadingDecimals[j][k]; });
        }
        FILE_ELEM(1.1f, SampleEntryMode, k);
        FILE_ELEM(1.1f, SampleUncertaintyTyped, k);
    }
    FILE_VAR(1.11f, ObservedPctInTol);
    FILE_VAR(1.11f, ObservedPctFormat);
    FILE_VAR(1.11f, ObsPctValue2);
    FILE_VAR(1.11f, ObsPctFormat2);
    FILE_VAR(1.11f, ObsLegacyFlag1);
    FILE_VAR(1.11f, ObsLegacyFlag2);
    FILE_VAR(1.11f, ObsLegacyValue1);
    FILE_VAR(1.11f, ObsLegacyValue2);
    FILE_VAR(1.11f, ObsPctParameter);
    FILE_VAR(1.11f, ObsManufacturer);
    FILE_VAR(1.11f, ObsModelNumber);
    FILE_VAR(1.11f, ObsDescription);
    FILE_VAR(1.11f, ObsParameterName);
    FILE_VAR(1.11f, ObsAOPInTol);
    FILE_VAR(1.11f, ObsToleranceOffset);
    FILE_VAR(1.11f, ObsOffsetUnits);
    FILE_VAR(1.11f, ObservingUnitOption);
    FILE_VAR(1.11f, UpperGuardbandMultiplier);
    FILE_VAR(1.11f, LowerGuardbandMultiplier);
    FILE_VAR(1.11f, GuardbandLimitsOption);
    FILE_VAR(1.11f, SymmetricGuardbandLimits);
    FILE_VAR(1.11f, WorksheetFalseAcceptRisk);
    FILE_VAR(1.11f, WorksheetFalseRejectRisk);
    FILE_VAR(1.11f, WorksheetFalseAcceptUnits);
    FILE_VAR(1.11f, WorksheetFalseRejectUnits);
    FILE_VAR(1.11f, WorksheetEqRatio);
    FILE_VAR(1.11f, WorksheetIncludeEqRatio);
    FILE_VAR(1.11f, WorksheetEqRatioComputed);
    for (int i = 1; i <= 2; ++i) {
        FILE_ELEM(1.11f, BiasInput1, i);
        FILE_ELEM(1.11f, BiasInput2, i);
        FILE_ELEM(1.11f, BiasInput3, i);
        FILE_ELEM(1.11f, BiasInput4, i);
        FILE_ELEM(1.11f, BiasInput5, i);
        FILE_ELEM(1.11f, BiasInput6, i);
    }
    FILE_VAR(1.11f, EstimatedDeviation);
    FILE_VAR(1.11f, BiasAnalysisDone);
    FILE_VAR(1.11f, EstimatedBiasA);
    FILE_VAR(1.11f, EstimatedBiasB);
    FILE_VAR(1.11f, BiasCoverageFactor);
    FILE_VAR(1.11f, BiasCoverageFactorFormat);
    FILE_VAR(1.11f, BiasSpareValue);
    FILE_VAR(1.11f, BiasConfidence);
    FILE_VAR(1.11f, BiasConfidenceFormat);
    FILE_VAR(1.11f, BiasCoverageFactorEntered);
    FILE_VAR(1.14f, UpperGuardbandFormat);
    FILE_VAR(1.14f, LowerGuardbandFormat);
    FILE_VAR(1.14f, UpperKFactor);
    FILE_VAR(1.14f, UpperKFactorFormat);
    FILE_VAR(1.14f, UpperKFactorEntered);
    FILE_VAR(1.14f, LowerKFactor);
    FILE_VAR(1.14f, LowerKFactorFormat);
    FILE_VAR(1.14f, LowerKFactorEntered);
    FILE_VAR(1.14f, SymmetricKFactors);
    for (int p = 0; p <= 1; ++p) {
        for (int c = 1; c <= 3; ++c) {
            f(
                "RelCoefficients(" + std::to_string(p) + "," + std::to_string(c) + ")", 1.15f,
                [ p, c ](AnalysisState & s) -> auto& { return s.RelCoefficients[p][c]; });
        }
        FILE_ELEM(1.15f, RelModelName, p);
        FILE_ELEM(1.15f, RelModelIndex, p);
        FILE_ELEM(1.15f, RelInterval, p);
        FILE_ELEM(1.15f, RelIntervalFormat, p);
        FILE_ELEM(1.15f, RelIntervalUnits, p);
        FILE_ELEM(1.15f, RelBOP, p);
        FILE_ELEM(1.15f, RelBOPFormat, p);
        FILE_ELEM(1.15f, RelAOP, p);
        FILE_ELEM(1.15f, RelAOPFormat, p);
        FILE_ELEM(1.15f, RelEOP, p);
        FILE_ELEM(1.15f, RelEOPFormat, p);
        FILE_ELEM(1.15f, ElapsedTime, p);
        FILE_ELEM(1.15f, ElapsedTimeInIntervalUnits, p);
        FILE_ELEM(1.15f, ElapsedTimeUnits, p);
        FILE_ELEM(1.15f, ElapsedTimeFormat, p);
        FILE_ELEM(1.15f, RelPctSource, p);
    }
    FILE_VAR(1.15f, ReportRemarks);
    FILE_VAR(1.5f, IncludeRemarks);
    FILE_VAR(1.5f, ReportOrganization);
    FILE_VAR(1.5f, IncludeOrganization);
    FILE_VAR(1.5f, ReportDepartment);
    FILE_VAR(1.51f, ReportApprovingDept);
    FILE_VAR(1.5f, IncludeDepartment);
    FILE_VAR(1.5f, ReportSubmitter);
    FILE_VAR(1.5f, IncludeSubmitter);
    FILE_VAR(1.51f, IncludeApprovingDept);
    FILE_VAR(1.5f, ReportApprover);
    FILE_VAR(1.5f, IncludeApprover);
    FILE_VAR(1.5f, IncludeFileName);
    FILE_VAR(1.5f, TabDelimited);
    FILE_VAR(1.5f, CommaDelimited);
#undef FILE_VAR
#undef FILE_ELEM
}

// Values no new analysis holds, different from variable to variable.
void setUnique(double& v, int k) {
    char text[40];
    // Parsed from its decimal text, so that the value is the double nearest a number of few
    // digits and 15 significant digits write it back exactly; some values need E notation.
    std::snprintf(text, sizeof text, "%s%d.%03dE%d", k % 3 == 0 ? "-" : "", k + 1, (k * 37) % 1000,
                  k % 11 - 6);
    v = QByteArray(text).toDouble(); // a point, whatever the C library's locale
}
void setUnique(int& v, int k) {
    v = k % 900 + 2;
}
void setUnique(bool& v, int k) {
    v = k % 2 == 0;
}
void setUnique(std::string& v, int k) {
    v = "Text " + std::to_string(k) + " ok";
}

// Every value as comparable text.
std::string show(double v) {
    char b[40];
    std::snprintf(b, sizeof b, "%.17g", v);
    return b;
}
std::string show(int v) {
    return std::to_string(v);
}
std::string show(bool v) {
    return v ? "True" : "False";
}
std::string show(const std::string& v) {
    return '"' + v + '"';
}

const char* kMaker = "Maker";
const char* kModel = "Model 5";
const char* kDescription = "Gauge, 0 to 25 °C"; // a comma, and a letter outside ASCII

// A state with every file variable set to a value of its own, and the main window's boxes.
AnalysisState populatedState(RecordingUi& ui) {
    AnalysisState s;
    int k = 0;
    forEachFileVariable([&](const std::string&, float, auto get) { setUnique(get(s), ++k); });

    s.ToleranceTwoSided = false;
    s.ToleranceSingleUpper = true;
    s.ToleranceSingleLower = false;
    s.PhysLimitRequired = true;
    s.SymmetricTolerances = true;
    s.SampleSize[1] = 3;
    s.SampleSize[2] = 2;
    s.SampleReadings[3][2] = 0; // beyond the SU sample's count: not in the file
    s.SampleUseMeanStdDev = {0, 1, 1};
    s.IncludeMTEBias = -1;
    s.ErrorSourceTable[1][6] = kInfinityText;                // infinite degrees of freedom
    s.ErrorSourceTable[2][5] = "Resolution, display digits"; // a comma inside a text
    s.ErrorSourceTable[3][1] = test::Local("1.5") + " µV";   // as typed on this desktop
    s.ErrorSourceTable[4][6] = "12";
    s.CorrelationMatrix[2][3] = 1E-300;
    s.SUMode = 1.23456789012345E+20;
    s.SUPctInTol = 99.999999999999;
    s.MTEPctInTol = 0.000012345;
    s.MTEPctInTolFormat = "#,##0.000000000"; // shows it: opening keeps a non-zero % from 0
    s.SUOffsetUnits = "mV";
    s.ModeUnits = "V";
    s.MeasurementArea = "DC Voltage";
    s.SUOffsetScale = 1000;
    s.SUUnitsExponent = 5; // stored; a file without it derives 3 from the scale
    // Units exponents and decimal counts stay within what a double can show (the reader
    // refuses more); distinct small values still tell misplaced items.
    s.MTEUnitsExponent = 7;
    for (size_t j = 1; j <= 3; ++j) {
        for (size_t k = 1; k <= 2; ++k) {
            s.SampleReadingDecimals[j][k] = int(j + 3 * k);
        }
    }
    s.SampleReadingDecimals[3][2] = 0;
    s.MTETotalFormat = "#,##0.000000";
    s.MTEFixedFormat = "#,##0.00";
    s.MTEPctOfReadingFormat = "#,##0.0000";
    s.BaselineOption = "Z540";
    s.ReportDepartment = std::string(60, ' ');
    s.ReportApprovingDept = "Quality" + std::string(53, ' ');
    s.ReportSubmitter = std::string(59, 'S') + "s";
    s.ReportApprover = "A. Approver" + std::string(49, ' ');
    s.ReportOrganization = std::string("Metrology Department") + std::string(40, ' ');
    s.LastIncludeUncertainty = s.IncludeProcessUncertainty;
    s.RiskPlotStale = false;
    s.GuardbandResultsStale = false;
    s.AnalysisFileVersion = 1.512f;

    const std::map<std::string, std::string> boxes = {{"SystemIDBox", kMaker},
                                                      {"SUModelNumberBox", kModel},
                                                      {"SUDescriptionBox", kDescription},
                                                      {"ParameterIDBox", "DC Volts"},
                                                      {"Qualifier1Box", "Range 10 V"},
                                                      {"Qualifier2Box", "µ scale"},
                                                      {"MTESystemIDBox", "MTE Maker"},
                                                      {"MTEModelNumberBox", "8508A"},
                                                      {"MTEDescriptionBox", "Reference Multimeter"},
                                                      {"MTEParameterIDBox", "DCV"},
                                                      {"MTEQualifier1Box", "20 V"},
                                                      {"MTEQualifier2Box", "Filter on"},
                                                      {"MTEParameterUnitsBox", "V"}};
    ui.captions.clear();
    ui.values.clear();
    for (const auto& [name, text] : boxes) {
        ui.captions[name] = text;
    }
    ui.values["PhysLimitRequired"] = 1;
    ui.values["chk_Symmetric"] = 1;
    return s;
}

// ---------------------------------------------------------------- files

class AnalysisFileTest : public ::testing::Test {
protected:
    std::string path(const char* name) const { return (dir.path() + "/" + name).toStdString(); }

    static QByteArray readBytes(const std::string& file) {
        QFile f(QString::fromStdString(file));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file;
        return f.readAll();
    }
    static void writeBytes(const std::string& file, const QByteArray& bytes) {
        QFile f(QString::fromStdString(file));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    static QList<QByteArray> lines(const QByteArray& bytes) {
        QList<QByteArray> out = bytes.split('\n');
        if (!out.isEmpty() && out.last().isEmpty()) {
            out.removeLast();
        }
        for (QByteArray& line : out) {
            if (line.endsWith('\r')) {
                line.chop(1);
            }
        }
        return out;
    }
    static QByteArray joined(const QList<QByteArray>& ls) {
        QByteArray out;
        for (const QByteArray& l : ls) {
            out += l + "\r\n";
        }
        return out;
    }

    // The file without the record of the texts shown that follows the report heading.
    void withoutShownTexts(const std::string& file) {
        QList<QByteArray> l = lines(readBytes(file));
        const auto record = std::find_if(l.begin(), l.end(), [](const QByteArray& line) {
            return line.startsWith("\"Shown\",");
        });
        ASSERT_NE(record, l.end());
        l.erase(record, l.end());
        writeBytes(file, joined(l));
    }

    // Reads the file into a new analysis whose window boxes are empty.
    AnalysisState readBack(const std::string& file) {
        ui.captions.clear();
        ui.values.clear();
        ui.messages.clear();
        AnalysisState loaded;
        OpenAnalysisFile(loaded, file);
        return loaded;
    }

    QTemporaryDir dir;
    RecordingUi ui;
};

TEST_F(AnalysisFileTest, NewAnalysisWritesTheCurrentLayout) {
    test::TempEnvironment env;
    AnalysisState s;
    NewAnalysis(s);
    s.IncludeOrganization = true;
    SaveAnalysisFile(s, path("new.qvz"));
    ASSERT_FALSE(s.OperationFailed);

    const QList<QByteArray> l = lines(readBytes(path("new.qvz")));
    // 120 fixed lines, two samples of 11 lines without readings, then 17 + 11 + 22 + 9 + 38
    // worksheet lines, 15 report heading lines and the record of the texts shown: no cell, the
    // three masks.
    ASSERT_EQ(l.size(), 120 + 22 + 17 + 11 + 22 + 9 + 38 + 15 + 4);
    EXPECT_EQ(l[0], "\"KTZDRF\",1.512");
    EXPECT_EQ(l[1], "-1,0,0");
    EXPECT_EQ(l[2], "0,#FALSE#"); // the physical-limit check box shows the new analysis's flag
    EXPECT_EQ(l[120], "0");       // MTE sample count
    EXPECT_EQ(l[131], "0");       // SU sample count
    const QByteArray blank60 = "\"" + QByteArray(60, ' ') + "\"";
    const int heading = 120 + 22 + 17 + 11 + 22 + 9 + 38; // the remarks line
    EXPECT_EQ(l[heading], "\"\"");
    EXPECT_EQ(l[heading + 1], "#FALSE#");
    EXPECT_EQ(l[heading + 2], blank60);
    EXPECT_EQ(l[heading + 3], "#TRUE#"); // IncludeOrganization
    for (int i : {4, 5, 7, 10}) {
        EXPECT_EQ(l[heading + i], blank60) << i;
    }
    EXPECT_EQ(l[heading + 15], "\"Shown\",3");
    EXPECT_EQ(l[heading + 16], "\"SUPctInTolFormat\",\"##0.0000\",0,0");
    EXPECT_EQ(readBytes(path("new.qvz")).count("\r\n"), l.size()); // every line ends CR LF
}

TEST_F(AnalysisFileTest, SamplesWriteTwoLinesPerReadingAndNumbersUseAPoint) {
    AnalysisState s;
    s.SampleSize[1] = 200;
    for (int j = 1; j <= 200; ++j) {
        s.SampleReadings[j][1] = j + 0.5;
        s.SampleReadingDecimals[j][1] = 1;
    }
    s.SUMode = 1234.5; // written with a point also where the locale uses a comma
    s.SUUpperLimit = 1E-07;
    s.SULowerLimit = -2.5E+20;
    state().DecimalSeparator = ',';
    state().ThousandSeparator = '.';
    SaveAnalysisFile(s, path("samples.qvz"));
    state().DecimalSeparator = StartingSeparators().decimal; // the run's
    state().ThousandSeparator = StartingSeparators().thousands;

    const QList<QByteArray> l = lines(readBytes(path("samples.qvz")));
    ASSERT_EQ(l.size(), 254 + 4 + 400);
    EXPECT_EQ(l[11], "1234.5,1E-07,-2.5E+20,0,0");
    EXPECT_EQ(l[120], "200");
    EXPECT_EQ(l[129], "1.5");          // first reading
    EXPECT_EQ(l[130], "1");            // its decimals
    EXPECT_EQ(l[120 + 11 + 400], "0"); // the SU sample follows the 400 reading lines
}

// The error-source table holds the texts the uncertainty worksheet shows, in the user's
// separators; the file holds its numbers with a point and no grouping, so that an analysis
// opens with the same figures where the other separators are used, shown in the reader's. A
// text with both separators reads by the last one, a point alone as a point, a comma alone that
// cannot group thousands (older files of comma locales) as a decimal comma.
TEST_F(AnalysisFileTest, ErrorSourceNumbersTravelBetweenLocales) {
    const NumberSeparators point{'.', ','};
    const NumberSeparators comma{',', '.'};
    struct Case {
        const char* name;
        NumberSeparators writer, reader;
        const char *shown, *df; // the writer's texts of row 1's uncertainty and degrees of freedom
        const char *inFile, *dfInFile;
        const char *opened, *dfOpened;
        double value;
    };
    const Case cases[] = {
        {"point to comma", point, comma, "0.0500", "37.43", "0.0500", "37.43", "0,0500", "37,43",
         0.05},
        {"comma to point", comma, point, "0,0500", "37,43", "0.0500", "37.43", "0.0500", "37.43",
         0.05},
        // The line holds the number; the grouping shown comes back from the record after the
        // report heading.
        {"grouped, point to comma", point, comma, "1,234.5000", "5", "1234.5000", "5", "1.234,5000",
         "5", 1234.5},
        {"grouped, comma to point", comma, point, "1.234,5000", "5", "1234.5000", "5", "1,234.5000",
         "5", 1234.5},
        {"comma to comma", comma, comma, "0,0500", "\u221E", "0.0500", "\u00A5", "0,0500", "\u221E",
         0.05},
    };
    auto use = [](AnalysisState& s, NumberSeparators seps) {
        state().DecimalSeparator = s.DecimalSeparator = seps.decimal;
        state().ThousandSeparator = s.ThousandSeparator = seps.thousands;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnalysisState s;
        use(s, c.writer);
        s.ErrorSourceTable[1] = {"", "", "95", c.shown, "1", "Noise", c.df};
        s.IncludeProcessUncertainty = 1;
        SaveAnalysisFile(s, path("table.qvz"));
        const QList<QByteArray> l = lines(readBytes(path("table.qvz")));
        EXPECT_EQ(QString::fromLatin1(l[22]).toStdString(), std::string("\"\",\"95\",\"") +
                                                                c.inFile + "\",\"1\",\"Noise\",\"" +
                                                                c.dfInFile + "\"");

        AnalysisState loaded;
        use(loaded, c.reader);
        OpenAnalysisFile(loaded, path("table.qvz"));
        ASSERT_FALSE(loaded.OperationFailed);
        EXPECT_EQ(loaded.ErrorSourceTable[1][3], c.opened);
        EXPECT_EQ(loaded.ErrorSourceTable[1][6], c.dfOpened);
        EXPECT_EQ(loaded.ReportErrorSourceTable[1][3], c.opened);
        EXPECT_EQ(loaded.ErrorSourceTable[1][5], "Noise");
        double process = 0, combined = 0;
        CombineUncertainties(loaded, process, combined);
        EXPECT_NEAR(process, c.value, 1e-12);
    }

    // Older files hold the writer's texts: a comma that cannot group thousands ("0,0500",
    // "37,43") is the writer's decimal comma on either desktop.
    AnalysisState s;
    use(s, point);
    SaveAnalysisFile(s, path("old.qvz"));
    QList<QByteArray> l = lines(readBytes(path("old.qvz")));
    l[22] = "\"\",\"95\",\"0,0500\",\"1\",\"\",\"37,43\"";
    writeBytes(path("old.qvz"), joined(l));
    for (const NumberSeparators seps : {point, comma}) {
        AnalysisState loaded;
        use(loaded, seps);
        OpenAnalysisFile(loaded, path("old.qvz"));
        ASSERT_FALSE(loaded.OperationFailed);
        EXPECT_EQ(loaded.ErrorSourceTable[1][3], seps.decimal == ',' ? "0,0500" : "0.0500");
        EXPECT_DOUBLE_EQ(ErrorSourceCell(loaded, 1, 3), 0.05);
        EXPECT_DOUBLE_EQ(loaded.ProcessEffectiveDf, 37.43);
    }
}

// A number text of the table that spells no one number (two decimal separators, separators in
// the decimals, groups that are not threes or that begin with 0, a separator first) is no figure
// of its writer's: read from a file it is set aside on either desktop, since its separators read
// by the desktop's make other numbers of it ("12.0.5" 12 or 1205, "0.050,0000000000000" 0.05 or
// 50). Written, such a text is kept as it stands. Opening says which cells it left empty.
TEST_F(AnalysisFileTest, AnErrorSourceTextThatSpellsNoNumberIsSetAside) {
    const NumberSeparators point{'.', ','};
    const NumberSeparators comma{',', '.'};
    const char* texts[] = {"12.0.5",
                           "0.0629889125380,901",
                           "0.050,0000000000000",
                           ",97.8766454560868",
                           "1,5.0",
                           "1.2345,5",
                           "12.0.5 mV"};
    for (const char* text : texts) {
        for (const NumberSeparators seps : {point, comma}) {
            EXPECT_EQ(ErrorSourceNumberToFile(text, seps), text) << text;
            EXPECT_EQ(ErrorSourceNumberFromFile(text, seps), std::nullopt) << text;
        }
    }
    // A number as the separators spell it still takes the file's form and the reader's.
    EXPECT_EQ(ErrorSourceNumberToFile("1,234,567.5 mV", point), "1234567.5 mV");
    EXPECT_EQ(ErrorSourceNumberToFile("0,05", comma), "0.05");
    EXPECT_EQ(ErrorSourceNumberToFile("x0,05", comma), "x0.05");
    EXPECT_EQ(ErrorSourceNumberFromFile("1.234.567,5", point), "1234567.5");
    EXPECT_EQ(ErrorSourceNumberFromFile("0.050", comma), "0,050");

    // Opened: the cells stay empty, and one message names each with the text the file holds.
    const NumberSeparators before = LocaleSeparators();
    AnalysisState s;
    SaveAnalysisFile(s, path("spells-none.qvz"));
    QList<QByteArray> l = lines(readBytes(path("spells-none.qvz")));
    l[22] = QByteArray("\"") + texts[0] + "\",\"95\",\"" + texts[1] + "\",\" 1\",\"\",\"\"";
    writeBytes(path("spells-none.qvz"), joined(l));
    for (const NumberSeparators seps : {point, comma}) {
        state().DecimalSeparator = seps.decimal;
        state().ThousandSeparator = seps.thousands;
        const AnalysisState loaded = readBack(path("spells-none.qvz"));
        ASSERT_FALSE(loaded.OperationFailed);
        EXPECT_EQ(loaded.ErrorSourceTable[1][1], "");
        EXPECT_EQ(loaded.ErrorSourceTable[1][3], "");
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text,
                  std::string("Some numbers of the uncertainty table could not be read from the "
                              "file as one figure: a comma or a point in them may separate "
                              "decimals or thousands, or they hold no number. Their cells have "
                              "been left empty; please enter them again:\r\n"
                              "MTE Random, Error Limits: \"") +
                      texts[0] + "\"\r\nMTE Random, Uncertainty: \"" + texts[1] + "\"");
        EXPECT_EQ(ui.messages[0].style, msg::Exclamation);
        EXPECT_EQ(ui.messages[0].title, path("spells-none.qvz"));
    }
    state().DecimalSeparator = before.decimal;
    state().ThousandSeparator = before.thousands;
}

TEST_F(AnalysisFileTest, RoundTripKeepsEveryVariable) {
    AnalysisState original = populatedState(ui);
    const std::map<std::string, std::string> boxes = ui.captions;
    SaveAnalysisFile(original, path("full.qvz"));
    ASSERT_FALSE(original.OperationFailed);

    AnalysisState loaded = readBack(path("full.qvz"));
    EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().text;
    EXPECT_FALSE(loaded.OperationFailed);
    EXPECT_FALSE(loaded.DataChanged);
    EXPECT_EQ(loaded.AnalysisFileVersion, 1.512f);
    forEachFileVariable([&](const std::string& name, float, auto get) {
        EXPECT_EQ(show(get(loaded)), show(get(original))) << name;
    });
    for (const char* box : kIdentificationBoxes) {
        EXPECT_EQ(ui.captions[box], boxes.at(box)) << box;
    }
    EXPECT_EQ(ui.values["SingleUpperOption"], 1);
    EXPECT_EQ(ui.values["TwoSideOption"], 0);
    EXPECT_EQ(ui.values["PhysLimitRequired"], 1);
    EXPECT_EQ(ui.values["chk_Symmetric"], 1);
    EXPECT_EQ(ui.values["optOffsets(0)"], 1);

    // The same analysis written again gives the same file.
    SaveAnalysisFile(loaded, path("again.qvz"));
    EXPECT_EQ(readBytes(path("again.qvz")), readBytes(path("full.qvz")));
}

TEST_F(AnalysisFileTest, TextsOutsideASCIIRoundTrip) {
    // "°C" and "µ" have codes in Windows-1252 and are written as single bytes there; a text
    // with "Ω" makes the whole file UTF-8. Infinite degrees of freedom are the byte 165 in a
    // Windows-1252 file.
    AnalysisState s;
    s.ModeUnits = "°C";
    s.MTEOffsetUnits = "µV";
    s.ErrorSourceTable[1][6] = kInfinityText;
    SaveAnalysisFile(s, path("ansi.qvz"));
    const QByteArray ansi = readBytes(path("ansi.qvz"));
    EXPECT_TRUE(ansi.contains("\"\xB0"
                              "C\""));
    EXPECT_TRUE(ansi.contains("\"\xB5V\""));
    EXPECT_TRUE(ansi.contains(",\"\xA5\""));
    AnalysisState loaded = readBack(path("ansi.qvz"));
    EXPECT_EQ(loaded.ModeUnits, "°C");
    EXPECT_EQ(loaded.MTEOffsetUnits, "µV");
    EXPECT_EQ(loaded.ErrorSourceTable[1][6], kInfinityText);

    ui.captions["SystemIDBox"] = "Ω Ohmmeter, °C";
    SaveAnalysisFile(s, path("utf8.qvz"));
    EXPECT_TRUE(readBytes(path("utf8.qvz"))
                    .contains("\"\xCE\xA9 Ohmmeter, \xC2\xB0"
                              "C\""));
    loaded = readBack(path("utf8.qvz"));
    EXPECT_EQ(ui.captions["SystemIDBox"], "Ω Ohmmeter, °C");
    EXPECT_EQ(loaded.ModeUnits, "°C");
    EXPECT_EQ(loaded.ErrorSourceTable[1][6], kInfinityText);
}

TEST_F(AnalysisFileTest, WriteFailureLeavesNoFile) {
    AnalysisState s;
    const std::string target = path("missing-folder/pump.qvz");
    SaveAnalysisFile(s, target);
    EXPECT_TRUE(s.OperationFailed);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text,
              "Error Writing Analysis Data\r\nCannot create a file in the folder: " +
                  std::string(std::strerror(ENOENT)));
    EXPECT_EQ(ui.messages[0].style, msg::Exclamation);
    EXPECT_EQ(ui.messages[0].title, target);
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(target)));
}

// ---------------------------------------------------------------- older versions

// The lines of a file of the given version, made from a current file with m MTE and n SU
// readings: the lines a version does not hold are left out (and, in a version 1.0 file, the
// manufacturer, model and description are one text).
QList<QByteArray> olderFile(const QList<QByteArray>& current, float version,
                            const QByteArray& versionText, int m, int n) {
    const auto holds = [version](float from) { return version >= from; };
    const auto unquoted = [](const QByteArray& line) { return line.mid(1, line.size() - 2); };
    // Fixed lines 2..120 by the first version that holds them.
    const auto fixedFrom = [](int line) -> float {
        if (line <= 4)
            return 1.0f;
        if (line <= 7)
            return 1.1f;
        if (line <= 13)
            return 1.0f;
        if (line <= 16)
            return 1.1f;
        if (line <= 22)
            return 1.0f;
        if (line <= 30)
            return 1.1f;
        if (line <= 75)
            return 1.15f;
        if (line <= 87)
            return 1.0f;
        if (line == 88)
            return 1.14f;
        if (line <= 92)
            return 1.0f;
        if (line <= 101)
            return 1.16f;
        if (line <= 103)
            return 1.1f;
        if (line == 104)
            return 1.0f;
        if (line == 105)
            return 1.512f;
        if (line <= 110)
            return 1.0f;
        if (line == 111)
            return 1.11f;
        if (line == 112)
            return 1.12f;
        if (line <= 117)
            return 1.14f;
        if (line == 118)
            return 1.511f;
        return 1.1f;
    };
    QList<QByteArray> out{"\"KTZDRF\"," + versionText};
    for (int line = 2; line <= 120; ++line) {
        const QByteArray& text = current[line - 1];
        if (version == 1.0f && (line == 5 || line == 14)) {
            out.append("\"" + unquoted(text) + "," + unquoted(current[line]) + "," +
                       unquoted(current[line + 1]) + "\"");
        } else if (holds(fixedFrom(line))) {
            if (line >= 23 && line <= 30 && !holds(1.15f)) {
                // Four texts per error-source row: up to the eighth quote.
                int quotes = 0;
                int cut = 0;
                while (quotes < 8) {
                    cut = text.indexOf('"', cut) + 1;
                    ++quotes;
                }
                out.append(text.left(cut));
            } else {
                out.append(text);
            }
        }
    }
    int next = 120;
    const auto block = [&](int count, float from) {
        if (holds(from)) {
            out.append(current.mid(next, count));
        }
        next += count;
    };
    block(11 + 2 * m, 1.1f); // MTE sample
    block(11 + 2 * n, 1.1f); // SU sample
    block(17, 1.11f);        // observed % in-tolerance
    block(11, 1.11f);        // guardband worksheet
    block(22, 1.11f);        // bias analysis
    block(9, 1.14f);         // guardband factors
    block(38, 1.15f);        // reliability models
    block(1, 1.15f);         // remarks
    const float heading[] = {1.5f, 1.5f,  1.5f, 1.5f, 1.51f, 1.5f, 1.5f,
                             1.5f, 1.51f, 1.5f, 1.5f, 1.5f,  1.5f, 1.5f};
    for (const float from : heading) {
        block(1, from);
    }
    block(current.size() - next, 1.512f); // the record of the texts shown
    EXPECT_EQ(next, current.size());
    return out;
}

struct VersionCase {
    float version;
    const char* text;
};

class OlderVersionTest : public AnalysisFileTest,
                         public ::testing::WithParamInterface<VersionCase> {};

TEST_P(OlderVersionTest, ReadsWhatTheVersionHoldsAndKeepsNewAnalysisValuesForTheRest) {
    const VersionCase c = GetParam();
    AnalysisState original = populatedState(ui);
    const std::map<std::string, std::string> boxes = ui.captions;
    SaveAnalysisFile(original, path("current.qvz"));
    const QList<QByteArray> older =
        olderFile(lines(readBytes(path("current.qvz"))), c.version, c.text, 3, 2);
    writeBytes(path("older.qvz"), joined(older));

    AnalysisState loaded = readBack(path("older.qvz"));
    ASSERT_FALSE(loaded.OperationFailed) << (ui.messages.empty() ? "" : ui.messages[0].text);

    // What the reader must give: the file's values from the version that holds them on, the
    // new-analysis values before it.
    AnalysisState expected;
    AnalysisState reset;
    forEachFileVariable([&](const std::string&, float from, auto get) {
        get(expected) = c.version >= from ? get(original) : get(reset);
    });
    if (c.version < 1.512f) {
        expected.BaselineOption = "User"; // the user's own baseline before the option existed
    }
    if (c.version < 1.14f) {
        expected.SUUnitsExponent = 3; // derived from the scale of 1000
    }
    forEachFileVariable([&](const std::string& name, float, auto get) {
        EXPECT_EQ(show(get(loaded)), show(get(expected))) << name << " version " << c.text;
    });
    EXPECT_EQ(loaded.AnalysisFileVersion, c.version);
    EXPECT_EQ(loaded.DataChanged, c.version <= 1.1f); // saving converts the oldest formats
    EXPECT_EQ(loaded.LastIncludeUncertainty, original.IncludeProcessUncertainty);
    EXPECT_EQ(loaded.SUUpperFixedText, kNoTypedText);
    for (const char* box : kIdentificationBoxes) {
        EXPECT_EQ(ui.captions[box], boxes.at(box)) << box;
    }
    // The report copy of the error-source rows: report row 6 holds table row 4.
    if (c.version >= 1.1f) {
        EXPECT_EQ(loaded.ReportErrorSourceTable[2][1], original.ErrorSourceTable[7][1]);
        EXPECT_EQ(loaded.ReportErrorSourceTable[6][3], original.ErrorSourceTable[4][3]);
        const std::string stress =
            c.version > 1.15f ? original.ErrorSourceNames[4] : reset.ErrorSourceNames[4];
        EXPECT_EQ(loaded.ReportErrorSourceTable[6][5],
                  c.version == 1.1f ? std::string("Stress Response") : stress);
    }
    if (c.version == 1.0f) {
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, "This file is from an earlier version of Veltrax.  If "
                                       "saved, it will be converted to Veltrax 1.6 format");
        EXPECT_EQ(ui.messages[0].style, msg::OkCancel + msg::Information);
        EXPECT_EQ(ui.messages[0].title, "Veltrax");
    } else {
        EXPECT_TRUE(ui.messages.empty());
    }
}

TEST_P(OlderVersionTest, SavedOnceSavesTheSameBytesAfterReopening) {
    // A file of any version, saved, opened and saved again: the two saves are the same file
    // (the SU units exponent that older files lack is derived once, when first read).
    const VersionCase c = GetParam();
    AnalysisState original = populatedState(ui);
    SaveAnalysisFile(original, path("current.qvz"));
    writeBytes(path("older.qvz"),
               joined(olderFile(lines(readBytes(path("current.qvz"))), c.version, c.text, 3, 2)));
    AnalysisState loaded = readBack(path("older.qvz"));
    ASSERT_FALSE(loaded.OperationFailed);
    SaveAnalysisFile(loaded, path("first.qvz"));
    AnalysisState again = readBack(path("first.qvz"));
    ASSERT_FALSE(again.OperationFailed);
    SaveAnalysisFile(again, path("second.qvz"));
    EXPECT_EQ(readBytes(path("second.qvz")), readBytes(path("first.qvz")));
}

INSTANTIATE_TEST_SUITE_P(EveryVersion, OlderVersionTest,
                         ::testing::Values(VersionCase{1.0f, "1"}, VersionCase{1.1f, "1.1"},
                                           VersionCase{1.11f, "1.11"}, VersionCase{1.12f, "1.12"},
                                           VersionCase{1.13f, "1.13"}, VersionCase{1.14f, "1.14"},
                                           VersionCase{1.15f, "1.15"}, VersionCase{1.16f, "1.16"},
                                           VersionCase{1.2f, "1.2"}, VersionCase{1.5f, "1.5"},
                                           VersionCase{1.51f, "1.510"},
                                           VersionCase{1.511f, "1.511"},
                                           VersionCase{1.512f, "1.512"}),
                         [](const ::testing::TestParamInfo<VersionCase>& info) {
                             std::string name = std::string("Version") + info.param.text;
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });

// ---------------------------------------------------------------- derived values

TEST_F(AnalysisFileTest, ReaderRebuildsWhatTheFileDoesNotHold) {
    // The run's separators, whatever an earlier test of the run left.
    state().DecimalSeparator = StartingSeparators().decimal;
    state().ThousandSeparator = StartingSeparators().thousands;
    AnalysisState s;
    s.MTEOffsetScale = 1000;
    s.MTETotalErrorLimit = 0.0012345;
    s.MTEPctInTol = 95.45;
    s.TestUncertainty = 0.0009; // the MTE and process uncertainties combined
    s.MTEStandardUncertainty = 0.0005;
    s.IncludeMTEBias = -1;
    s.MTEDegreesOfFreedom = 12.5;
    s.MTETotalFormat = "#,##0.0000";
    s.MTEFixedFormat = "#,##0.0000";
    s.MTEPctOfReading = 0.0125;
    s.SampleUseMeanStdDev = {0, -1, -1};
    s.ErrorSourceTable[1][3] = "1";
    s.ErrorSourceTable[1][4] = "1";
    s.ErrorSourceTable[1][6] = "10";
    s.ErrorSourceTable[2][3] = "1";
    s.ErrorSourceTable[2][4] = "1";
    s.ErrorSourceTable[2][6] = "10";
    SaveAnalysisFile(s, path("derived.qvz"));
    withoutShownTexts(path("derived.qvz")); // as written before the masks were kept

    AnalysisState loaded = readBack(path("derived.qvz"));
    const auto& row0 = loaded.ReportErrorSourceTable[0];
    // The worksheet's "MTE Bias" row from the MTE data: 1000 x 0.0012345 with "#,##0.0000",
    // the % in-tolerance with its own mask, the MTE's own standard uncertainty (not the test
    // uncertainty, which holds the process uncertainty too).
    EXPECT_EQ(row0[1], test::Local("1.2345"));
    EXPECT_EQ(row0[2], test::Local("95.4500")); // with the % in-tolerance mask, "##0.0000"
    EXPECT_EQ(row0[3], test::Local("0.5000"));
    EXPECT_EQ(row0[4], "-1");
    EXPECT_EQ(row0[5], "MTE Bias");
    EXPECT_EQ(row0[6], test::Local("12.50"));
    EXPECT_EQ(loaded.SampleUseMeanStdDev[1], 1); // a stored -1 reads as 1
    EXPECT_EQ(loaded.SampleUseMeanStdDev[2], 1);
    // Equal decimals in the total and fixed masks: the % of reading as it stands.
    EXPECT_EQ(ui.captions["MTEPctOfReadingBox"], test::Local("0.0125"));
    EXPECT_EQ(loaded.MTEPctOfReadingFormat, "#,##0.0000");
    // Two included rows of u = 1, 10 degrees of freedom each: 2^2 / (2 / 10) = 20.
    EXPECT_DOUBLE_EQ(loaded.ProcessEffectiveDf, 20);
    EXPECT_FALSE(loaded.RiskPlotStale);
    EXPECT_FALSE(loaded.GuardbandResultsStale);
    EXPECT_EQ(ui.windowsUnloaded, std::vector<std::string>{"PrintOpt"});
    EXPECT_EQ(ui.enabled["LowerLimitBox"], true); // two-sided, not symmetric

    s.MTEDegreesOfFreedom = 0;
    s.MTETotalFormat = "#,##0.000000"; // two decimals more than the % needs
    s.ErrorSourceNames[4] = "  ";
    SaveAnalysisFile(s, path("derived2.qvz"));
    withoutShownTexts(path("derived2.qvz"));
    loaded = readBack(path("derived2.qvz"));
    EXPECT_EQ(loaded.ReportErrorSourceTable[0][6], "> 5000"); // infinite, without a Symbol font
    EXPECT_EQ(loaded.ReportErrorSourceTable[6][5], "Stress Response");
    EXPECT_EQ(loaded.MTEPctOfReadingFormat, "#,##0.0000");
    EXPECT_EQ(ui.captions["MTEPctOfReadingBox"], test::Local("0.0125"));
}

TEST_F(AnalysisFileTest, ReadsBothNumberSpellingsAndBothCheckBoxValues) {
    AnalysisState s;
    SaveAnalysisFile(s, path("plain.qvz"));
    QList<QByteArray> l = lines(readBytes(path("plain.qvz")));
    l[1] = "0,-1,0";
    l[2] = "-1,#FALSE#";
    l[11] = ".5,0.5,1E-07,5E+1,-.25";
    l[111] = "-1"; // chk_Symmetric
    writeBytes(path("edited.qvz"), joined(l));
    AnalysisState loaded = readBack(path("edited.qvz"));
    ASSERT_FALSE(loaded.OperationFailed);
    EXPECT_TRUE(loaded.ToleranceSingleUpper);
    EXPECT_TRUE(loaded.PhysLimitRequired);
    EXPECT_TRUE(loaded.SymmetricTolerances);
    EXPECT_EQ(loaded.SUMode, 0.5);
    EXPECT_EQ(loaded.SUUpperLimit, 0.5);
    EXPECT_EQ(loaded.SULowerLimit, 1E-07);
    EXPECT_EQ(loaded.SUPctInTol, 50);
    EXPECT_EQ(loaded.SUPhysLimit, -0.25);
    EXPECT_EQ(ui.values["PhysLimitRequired"], 1);
}

// ---------------------------------------------------------------- refusals and read errors

TEST_F(AnalysisFileTest, RefusesOtherFilesAndUnknownVersions) {
    struct Case {
        QByteArray header;
        const char* message;
    };
    const Case cases[] = {
        {"\"ktzdrf\",1.512", "Not a valid Analysis file."},
        {"\"KTZDRFX\",1.512", "Not a valid Analysis file."},
        {"", "Not a valid Analysis file."},
        {"\"KTZDRF\",1.17", "Invalid file structure."},
        {"\"KTZDRF\",1.3", "Invalid file structure."},
        {"\"KTZDRF\",1.5121", "Invalid file structure."},
    };
    for (const Case& c : cases) {
        writeBytes(path("refused.qvz"), c.header.isEmpty() ? QByteArray() : c.header + "\r\n");
        AnalysisState loaded = readBack(path("refused.qvz"));
        EXPECT_TRUE(loaded.OperationFailed) << c.header.constData();
        ASSERT_EQ(ui.messages.size(), 1u) << c.header.constData();
        EXPECT_EQ(ui.messages[0].text, c.message);
        EXPECT_EQ(ui.messages[0].style, msg::Information);
        EXPECT_EQ(ui.messages[0].title, path("refused.qvz"));
        EXPECT_EQ(loaded.AnalysisFileVersion, 0.0f);
        EXPECT_FALSE(ui.busy);
    }
}

TEST_F(AnalysisFileTest, VersionOneConversionAnsweredCancelReadsNothing) {
    AnalysisState original = populatedState(ui);
    SaveAnalysisFile(original, path("current.qvz"));
    writeBytes(path("v10.dat"),
               joined(olderFile(lines(readBytes(path("current.qvz"))), 1.0f, "1.0", 3, 2)));
    ui.answer(msg::Cancel);
    AnalysisState loaded = readBack(path("v10.dat"));
    EXPECT_TRUE(loaded.OperationFailed);
    EXPECT_FALSE(loaded.DataChanged);
    EXPECT_EQ(loaded.SUMode, 0);
    EXPECT_TRUE(ui.captions.empty());
    EXPECT_EQ(ui.messages.size(), 1u);
}

TEST_F(AnalysisFileTest, SplitIdentificationAtTheFirstTwoCommas) {
    struct Case {
        const char* text;
        const char* part1;
        const char* part2;
        const char* part3;
    };
    const Case cases[] = {
        {"Fluke 8508A Reference Multimeter", "Fluke 8508A Reference Multimeter", "", ""},
        {"Fluke, 8508A", "Fluke", " 8508A", ""},
        {"Fluke, 8508A, Multimeter, 8.5 digits, DC", "Fluke", " 8508A",
         " Multimeter, 8.5 digits, DC"},
        {",,", "", "", ""},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        std::string p1 = "x", p2 = "x", p3 = "x";
        SplitIdentification(text, p1, p2, p3);
        EXPECT_EQ(p1, c.part1) << c.text;
        EXPECT_EQ(p2, c.part2) << c.text;
        EXPECT_EQ(p3, c.part3) << c.text;
    }
}

// A file cut after any line, or with a sample count beyond the 200-reading arrays, is reported
// once and leaves the analysis, its file version and the window's boxes as they were.
TEST_F(AnalysisFileTest, FailedReadLeavesTheAnalysisUntouched) {
    AnalysisState original = populatedState(ui);
    SaveAnalysisFile(original, path("current.qvz"));
    const QList<QByteArray> current = lines(readBytes(path("current.qvz")));

    AnalysisState before;
    before.SUMode = 42; // what the caller had
    ui.captions.clear();
    ui.values.clear();
    SaveAnalysisFile(before, path("before.qvz"));
    const QByteArray beforeBytes = readBytes(path("before.qvz"));

    const auto expectUntouched = [&](const QList<QByteArray>& file, const std::string& what) {
        writeBytes(path("broken.qvz"), joined(file));
        ui.messages.clear();
        AnalysisState s = before;
        OpenAnalysisFile(s, path("broken.qvz"));
        EXPECT_TRUE(s.OperationFailed) << what;
        // One error message, after the conversion question of a version 1.0 file.
        ASSERT_FALSE(ui.messages.empty()) << what;
        const auto errors = std::count_if(ui.messages.begin(), ui.messages.end(), [](auto& m) {
            return m.text == "Error Reading Analysis Data";
        });
        EXPECT_EQ(errors, 1) << what;
        EXPECT_EQ(ui.messages.back().text, "Error Reading Analysis Data") << what;
        EXPECT_EQ(ui.messages.back().style, msg::Exclamation);
        EXPECT_EQ(ui.messages.back().title, path("broken.qvz"));
        EXPECT_TRUE(ui.captions.empty()) << what;
        EXPECT_TRUE(ui.values.empty()) << what;
        EXPECT_FALSE(ui.busy);
        EXPECT_FALSE(s.DataChanged) << what;
        EXPECT_EQ(s.AnalysisFileVersion, 0.0f) << what;
        s.OperationFailed = false;
        SaveAnalysisFile(s, path("after.qvz"));
        EXPECT_EQ(readBytes(path("after.qvz")), beforeBytes) << what;
    };

    for (const auto& [version, text] : {std::pair{1.0f, "1"}, std::pair{1.1f, "1.1"},
                                        std::pair{1.14f, "1.14"}, std::pair{1.512f, "1.512"}}) {
        const QList<QByteArray> file = olderFile(current, version, text, 3, 2);
        for (int keep = 1; keep < file.size(); ++keep) {
            if (file[keep].startsWith("\"Shown\",")) {
                // The layout is whole: a file cut inside the record of the texts shown opens from
                // it (test_shown_texts_record.cpp).
                break;
            }
            expectUntouched(file.mid(0, keep), "version " + std::string(text) + " cut after line " +
                                                   std::to_string(keep));
        }
        ui.captions.clear();
    }

    for (const QByteArray count : {"201", "-1", "40000"}) {
        QList<QByteArray> file = current;
        file[120] = count; // MTE sample count
        expectUntouched(file, "sample count " + count.toStdString());
    }
    QList<QByteArray> file = current;
    file[11] = "1.5,\"text\",0,0,0"; // a text where a number belongs
    expectUntouched(file, "text for a number");

    // A file that cannot be opened.
    ui.messages.clear();
    AnalysisState s = before;
    OpenAnalysisFile(s, path("no such file.qvz"));
    EXPECT_TRUE(s.OperationFailed);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Error Reading Analysis Data");
}

} // namespace
} // namespace vx
