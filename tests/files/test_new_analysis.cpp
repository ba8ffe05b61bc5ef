// A new analysis and the reset of the analysis data give exactly the new-analysis values; the
// reset alone leaves what only a new analysis sets.
#include "files/core/NewAnalysis.h"

#include "LocalNumber.h"
#include "RecordingUi.h"
#include "TempEnvironment.h"
#include "files/core/IniFile.h"
#include "files/core/SavedState.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace vx {
namespace {

// Values of every type as comparable text.
std::string text(double v) {
    // 17 significant digits are enough to tell any two different doubles apart, so equal text
    // means equal value and no tolerance creeps into the comparison. The longest result, such as a
    // negative number with a three-digit exponent, takes 24 characters, well inside the 40.
    char b[40];
    std::snprintf(b, sizeof b, "%.17g", v);
    return b;
}
// Needs its own overload: without it a bool would be promoted to int and a failed check would
// print 1 or 0 instead of True or False.
std::string text(bool v) {
    return v ? "True" : "False";
}
std::string text(int v) {
    return std::to_string(v);
}
// The quotes make an empty string and one of blanks visible in a failure message, which matters
// here because some expected texts are "" and others are 60 spaces.
std::string text(const std::string& v) {
    return '"' + v + '"';
}

// Changes a value to one no new analysis gives.
void dirty(double& v) {
    // Multiplying and adding moves zero as well as nonzero values: 0 becomes 7.25, 1 becomes 10.25
    // and 85 becomes 262.25. The only finite value it leaves unchanged is -3.625, so no expected
    // value in the table may be that number.
    v = v * 3 + 7.25;
}
void dirty(bool& v) {
    // A flag has just one other value, so a second call restores the first. Each flag may
    // therefore stand in the table only once, or dirtying the table would leave it at its
    // new-analysis value.
    v = !v;
}
void dirty(int& v) {
    // An offset rather than a factor, so that a zero moves too: 0 becomes 7 and -1 becomes 6.
    v += 7;
}
void dirty(std::string& v) {
    // Appending lengthens the text, so the result differs from any starting value, the empty
    // string included.
    v += "dirty";
}

// Who sets a variable: the reset (R), the new analysis only (N), both (B), or neither (K,
// kept as it was).
struct Row {
    // Labels the row in failure messages: the member as written in VAR, or a built name such as
    // "SampleMean(2)" for the indexed rows.
    std::string name;
    char by;
    // The two functions hide the member's type, so that rows for doubles, ints, flags and strings
    // can share one vector and be handled by one loop.
    std::function<void(AnalysisState&)> dirty;
    // Reads the current value as text, in the same form as expected, so a check is a plain string
    // comparison.
    std::function<std::string(const AnalysisState&)> text;
    std::string expected; // for K rows: filled in with the dirty value
};

// Builds a row from a member expression, so the name, the dirtying and the reading cannot drift
// apart. The value is cast to the member's own type before text() sees it. Without the cast a
// literal such as "" would choose the bool overload, since pointer to bool is a built-in
// conversion and beats the one to std::string, and the expected text would be True. decay_t strips
// the reference that an element such as ErrorSourceNames[2] yields; the AnalysisState{} inside
// decltype is not evaluated.
#define VAR(member, value, by)                                                                       \
    Row {                                                                                            \
#member, by,                                                                                 \
            [](AnalysisState &                                                                       \
               s) { dirty(s.member); },                                                              \
                                     [](const AnalysisState&                                         \
                                            s) { return text(s.member); },                           \
                                                                        text(static_cast <           \
                                                                             std::decay_t <decltype( \
                                                                                 AnalysisState{}     \
                                                                                     .member)>>(     \
                                                                            value))                  \
    }

// Each row's letter decides how the tests judge it, so a variable that moves from the reset to the
// new analysis needs its letter changed here. For N, R and B rows the value is the one a new
// analysis leaves. For K rows it is a placeholder that dirtyEverything overwrites, and it must not
// be compared before that.
std::vector<Row> newAnalysisTable() {
    // The offset texts start with this word rather than empty, so the expected value has to match
    // it letter for letter.
    const std::string noText = "wazoo";
    // Five report heading fields start as 60 spaces, not as empty strings. The parentheses matter:
    // braces would make a two-character string out of 60 and the blank.
    const std::string blank60(60, ' ');
    std::vector<Row> rows = {
        // File identity and run flags.
        VAR(AnalysisFileName, "(Untitled)", 'N'),
        VAR(DataChanged, false, 'N'),
        VAR(OperationFailed, false, 'N'),
        VAR(InputsChanged, true, 'N'),
        VAR(RiskOptionChanged, false, 'N'),
        VAR(BaselineComputed, false, 'N'),
        VAR(WarnedPctInTol100, false, 'N'),
        VAR(WarnedUpperPhysLimit, false, 'N'),
        VAR(WarnedPhysLimitAtMode, false, 'N'),
        VAR(DistributionParamsPending, true, 'B'),
        // Subject unit.
        VAR(SUMode, 0, 'N'),
        VAR(SUUpperLimit, 0, 'N'),
        VAR(SULowerLimit, 0, 'N'),
        VAR(SUPhysLimit, 0, 'N'),
        VAR(SUPctInTol, 0, 'N'),
        VAR(SUModeFormat, "#,##0.0000", 'N'),
        VAR(UpperLimitFormat, "#,##0.0000", 'N'),
        VAR(LowerLimitFormat, "#,##0.0000", 'N'),
        VAR(PhysicalLimitFormat, "#,##0.0000", 'N'),
        VAR(SUPctInTolFormat, "##0.0000", 'N'),
        VAR(ModeUnits, "", 'B'),
        VAR(SUBiasStdDev, 0, 'R'),
        VAR(ToleranceTwoSided, true, 'N'),
        VAR(ToleranceSingleUpper, false, 'N'),
        VAR(ToleranceSingleLower, false, 'N'),
        VAR(SymmetricTolerances, false, 'N'),
        VAR(PhysLimitRequired, false, 'N'),
        VAR(PhysLimitEntered, false, 'N'),
        VAR(ShowLimitsNotOffsets, 0, 'R'),
        // Measuring system and process uncertainty.
        VAR(MTENominal, 0, 'N'),
        VAR(MTEUpperLimit, 0, 'N'),
        VAR(MTELowerLimit, 0, 'N'),
        VAR(MTEPctInTol, 0, 'N'),
        VAR(MTEPctInTolFormat, "##0.0000", 'N'),
        VAR(MTESpecMode, 0, 'R'),
        VAR(MTEStandardUncertainty, 0, 'R'),
        VAR(MTEDegreesOfFreedom, 0, 'R'),
        VAR(MTEStandardUncertaintyFormat, "#,##0.0000", 'R'),
        VAR(MTEStandardUncertaintyEntered, false, 'R'),
        VAR(TestUncertainty, 0, 'R'),
        VAR(ProcessUncertainty, 0, 'B'),
        VAR(TotalEffectiveDf, 0, 'R'),
        VAR(IncludeProcessUncertainty, 0, 'B'),
        VAR(IncludeMTEBias, -1, 'R'),
        // Tolerance offsets and units.
        VAR(MeasurementArea, "", 'N'),
        VAR(SUOffsetUnits, "", 'N'),
        VAR(MTEOffsetUnits, "", 'N'),
        VAR(SUOffsetScale, 1, 'N'),
        VAR(MTEOffsetScale, 1, 'N'),
        VAR(SUUpperOffset, 0, 'N'),
        VAR(SULowerOffset, 0, 'N'),
        VAR(SUUpperFixedOffset, 0, 'N'),
        VAR(SULowerFixedOffset, 0, 'N'),
        VAR(SUUpperPctOfReading, 0, 'N'),
        VAR(SULowerPctOfReading, 0, 'N'),
        VAR(MTETotalErrorLimit, 0, 'N'),
        VAR(MTEFixedErrorLimit, 0, 'N'),
        VAR(MTEPctOfReading, 0, 'N'),
        VAR(MTETotalFormat, "#,##0.0000", 'N'),
        VAR(MTEFixedFormat, "#,##0.0000", 'N'),
        VAR(MTEPctOfReadingFormat, "##0", 'N'),
        VAR(SUUpperFixedFormat, "#,##0.0000", 'N'),
        VAR(SULowerFixedFormat, "#,##0.0000", 'N'),
        VAR(SUUpperPctFormat, "##0", 'N'),
        VAR(SULowerPctFormat, "##0", 'N'),
        VAR(OffsetsInUse, false, 'N'),
        VAR(OffsetDisplayToleranceUnits, true, 'R'),
        VAR(SUUnitsExponent, 0, 'B'),
        VAR(MTEUnitsExponent, 0, 'B'),
        VAR(SUUpperOffsetText, noText, 'N'),
        VAR(SULowerOffsetText, noText, 'N'),
        VAR(SUUpperFixedText, noText, 'N'),
        VAR(SULowerFixedText, noText, 'N'),
        VAR(SUUpperPctText, noText, 'N'),
        VAR(SULowerPctText, noText, 'N'),
        VAR(MTEOffsetText, noText, 'N'),
        VAR(MTEFixedCompareText, noText, 'N'),
        VAR(MTEFixedText, noText, 'N'),
        // Computed results and options.
        VAR(FalseAcceptRisk, 0, 'N'),
        VAR(FalseRejectRisk, 0, 'N'),
        VAR(EquivalentRatio, 0, 'N'),
        VAR(FalseAcceptUnits, "%", 'R'),
        VAR(FalseRejectUnits, "%", 'R'),
        VAR(EquivalentRatioText, "", 'N'),
        VAR(EqRatioBeep, true, 'N'),
        VAR(EqRatioCompute, true, 'N'),
        VAR(EqRatioBasisFalseAccept, true, 'N'),
        VAR(LastSUPctInTol, 0, 'N'),
        VAR(LastBaselineMTEPctInTol, 0, 'N'),
        // The convention follows the default criterion that the baseline defaults read.
        VAR(FalseAcceptConvention, 0, 'N'),
        // Analysis baseline from the defaults of a missing settings file.
        VAR(BaselineRatioNumerator, 4, 'N'),
        VAR(BaselineRatioDenominator, 1, 'N'),
        VAR(BaselineMTEPctInTol, 85, 'N'),
        VAR(BaselineSUPctInTol, 72, 'N'),
        VAR(BaselineFalseAcceptRisk, kShippedBaselineFalseAcceptRisk, 'N'),
        VAR(BaselineFalseRejectRisk, kShippedBaselineFalseRejectRisk, 'N'),
        VAR(BaselineFalseAcceptUnits, "%", 'N'),
        VAR(BaselineFalseRejectUnits, "%", 'N'),
        VAR(BaselineSUPctInTolText, "72", 'N'),
        VAR(BaselineMTEPctInTolText, "85", 'N'),
        VAR(BaselineRatioText, "4", 'N'),
        VAR(BaselineOption, "User", 'N'),
        VAR(BaselineFalseAcceptFormat, "##0.00", 'N'),
        VAR(BaselineFalseRejectFormat, "##0.00", 'N'),
        // Error-source names from a missing settings file.
        VAR(ErrorSourceNames[2], "MTE Resolution", 'R'),
        VAR(ErrorSourceNames[3], "Data Acquisition", 'R'),
        VAR(ErrorSourceNames[4], "Stress Response", 'R'),
        VAR(ErrorSourceNames[5], "Ancillary", 'R'),
        VAR(ErrorSourceNames[6], "Miscellaneous", 'R'),
        VAR(ErrorSourceNames[8], "SU Resolution", 'R'),
        // Bias analysis.
        VAR(EstimatedDeviation, 0, 'R'),
        VAR(EstimatedBiasA, 0, 'R'),
        VAR(EstimatedBiasB, 0, 'R'),
        VAR(BiasCoverageFactor, 0, 'R'),
        VAR(BiasSpareValue, 0, 'R'),
        VAR(BiasCoverageFactorFormat, "#,##0.0000", 'R'),
        VAR(BiasConfidence, 0.95, 'R'),
        VAR(BiasConfidenceFormat, "##0.00", 'R'),
        VAR(BiasAnalysisDone, false, 'R'),
        VAR(BiasCoverageFactorEntered, false, 'R'),
        // % in-tolerance worksheet.
        VAR(ObservedPctInTol, 0, 'R'),
        VAR(ObsPctValue2, 0, 'R'),
        VAR(ObsLegacyValue1, 0, 'R'),
        VAR(ObsLegacyValue2, 0, 'R'),
        VAR(ObsAOPInTol, 0, 'R'),
        VAR(ObsToleranceOffset, 0, 'R'),
        VAR(ObservedPctFormat, "#,##0.000", 'R'),
        VAR(ObsPctFormat2, "#,##0.000", 'R'),
        VAR(ObsLegacyFlag1, 0, 'R'),
        VAR(ObsLegacyFlag2, 0, 'R'),
        VAR(ObservingUnitOption, 0, 'R'),
        VAR(ObsPctParameter, "SU", 'R'),
        VAR(ObsManufacturer, "", 'R'),
        VAR(ObsModelNumber, "", 'R'),
        VAR(ObsDescription, "", 'R'),
        VAR(ObsParameterName, "", 'R'),
        VAR(ObsOffsetUnits, "", 'R'),
        // Guardbands and the guardband worksheet.
        VAR(UpperGuardbandMultiplier, 1, 'R'),
        VAR(LowerGuardbandMultiplier, 1, 'R'),
        VAR(UpperGuardbandFormat, "#,###", 'R'),
        VAR(LowerGuardbandFormat, "#,###", 'R'),
        VAR(UpperKFactor, 0, 'R'),
        VAR(LowerKFactor, 0, 'R'),
        VAR(UpperKFactorFormat, "#,##0.0000", 'R'),
        VAR(LowerKFactorFormat, "#,##0.0000", 'R'),
        VAR(UpperKFactorEntered, false, 'R'),
        VAR(LowerKFactorEntered, false, 'R'),
        VAR(IncludeGuardbands, false, 'R'),
        VAR(GuardbandLimitsOption, false, 'R'),
        VAR(SymmetricGuardbandLimits, false, 'R'),
        VAR(SymmetricKFactors, false, 'R'),
        VAR(GuardbandMode, 0, 'R'),
        VAR(WorksheetFalseAcceptRisk, 0, 'R'),
        VAR(WorksheetFalseRejectRisk, 0, 'R'),
        VAR(WorksheetEqRatio, 0, 'R'),
        VAR(WorksheetFalseAcceptUnits, "%", 'R'),
        VAR(WorksheetFalseRejectUnits, "%", 'R'),
        VAR(WorksheetIncludeEqRatio, false, 'R'),
        VAR(WorksheetEqRatioComputed, false, 'R'),
        VAR(RiskPlotPointCount, 0, 'R'),
        VAR(RiskPlotStale, true, 'R'),
        VAR(GuardbandResultsStale, true, 'R'),
        // Plots.
        VAR(SUPlotShowLimits, true, 'B'),
        VAR(MTEPlotShowLimits, true, 'B'),
        VAR(ErrorPlotShowLimits, false, 'R'),
        VAR(PlotShowsSU, false, 'R'),
        VAR(PlotShowsMTE, false, 'R'),
        VAR(SUPlotUseMTETols, false, 'R'),
        VAR(MTEPlotUseSUTols, false, 'N'),
        VAR(ErrorPlotReference, "SU", 'B'),
        VAR(ErrorPlotNominalUnits, "", 'B'),
        VAR(ErrorPlotScale, 1, 'B'),
        VAR(SUPlotRangeFactor, 1, 'N'),
        VAR(MTEPlotRangeFactor, 1, 'N'),
        VAR(ErrorPlotRangeFactor, 1, 'N'),
        // Printing and the report heading.
        VAR(IncludeRiskReport, false, 'R'),
        VAR(IncludeParameterPlots, false, 'R'),
        VAR(IncludeUncertaintyReport, false, 'R'),
        VAR(IncludeErrorPlot, false, 'R'),
        VAR(PrintPreviewMode, false, 'R'),
        VAR(ExportInProgress, false, 'R'),
        VAR(PrintDialogActive, false, 'R'),
        VAR(PrintDialogShown, false, 'R'),
        VAR(PrintCaller, "", 'R'),
        VAR(IncludeOrganization, false, 'R'),
        VAR(IncludeDepartment, false, 'R'),
        VAR(IncludeApprovingDept, false, 'R'),
        VAR(IncludeSubmitter, false, 'R'),
        VAR(IncludeApprover, false, 'R'),
        VAR(IncludeRemarks, false, 'R'),
        VAR(IncludeFileName, false, 'R'),
        VAR(TabDelimited, true, 'R'),
        VAR(CommaDelimited, false, 'R'),
        VAR(ReportOrganization, blank60, 'R'),
        VAR(ReportDepartment, blank60, 'R'),
        VAR(ReportApprovingDept, blank60, 'R'),
        VAR(ReportSubmitter, blank60, 'R'),
        VAR(ReportApprover, blank60, 'R'),
        VAR(ReportRemarks, "", 'B'),
        // Settings of the run that a new analysis keeps.
        VAR(HomeDirectory, "", 'K'),
        VAR(BackColorMain, 0, 'K'),
        VAR(FontBoldHeading, 0, 'K'),
        VAR(DefaultReportFont, "", 'K'),
        VAR(ReportErrorSourceTable[9][5], "", 'K'),
        VAR(SymmetricGuardbandMultipliers, false, 'K'),
    };

    // Indexed variables.
    const auto add = [&rows](std::string name, char by, auto member, auto value) {
        // Here member is a function that returns a reference to one element, and the type of that
        // reference picks the dirty and text overloads. It is captured by copy, so the row stays
        // valid after the loops and this function have ended. Unlike VAR, nothing casts the value
        // to the member's type, so callers must pass a std::string for text; a bare literal would
        // be taken as a bool.
        rows.push_back({std::move(name), by, [member](AnalysisState& s) { dirty(member(s)); },
                        [member](const AnalysisState& s) {
                            // The accessors take a non-const state so that one function serves
                            // both dirtying and reading. The cast is used only to read; nothing is
                            // written through it.
                            return text(member(const_cast<AnalysisState&>(s)));
                        },
                        text(value)});
    };
    // Formats a pair of indexes for the row name: at(3, 5) gives "(3,5)".
    const auto at = [](int i, int j) {
        return "(" + std::to_string(i) + "," + std::to_string(j) + ")";
    };
    // Rows count from 0 but columns from 1, which gives 54 elements in each table. Row 9 is left
    // out on purpose of the reset's range: element (9,5) of the report table is listed above as a
    // K row, so going one row too far would be noticed.
    for (int row = 0; row <= 8; ++row) {
        for (int col = 1; col <= 6; ++col) {
            // The accessor copies row and col. Captured by reference, they would dangle once the
            // loops end, since the rows are used much later.
            add(
                "ErrorSourceTable" + at(row, col), 'R',
                [=](AnalysisState& s) -> std::string& { return s.ErrorSourceTable[row][col]; },
                std::string());
            add(
                "ReportErrorSourceTable" + at(row, col), 'R',
                [=](AnalysisState& s) -> std::string& {
                    return s.ReportErrorSourceTable[row][col];
                },
                std::string());
        }
    }
    // All 121 elements are expected to be 0, the diagonal included; a new analysis does not start
    // from an identity matrix.
    for (int i = 0; i <= 10; ++i) {
        for (int j = 0; j <= 10; ++j) {
            add(
                "CorrelationMatrix" + at(i, j), 'R',
                [=](AnalysisState& s) -> double& { return s.CorrelationMatrix[i][j]; }, 0.0);
        }
    }
    // The two samples use indexes 1 and 2, so index 0 is not checked in any of these arrays.
    for (int k = 1; k <= 2; ++k) {
        const std::string K = "(" + std::to_string(k) + ")";
        // The first readings of each sample; the fixture fills 12 of them.
        for (int j = 1; j <= 12; ++j) {
            // The reading number comes first and the sample second, in the array as in the name:
            // "SampleReadings(12,2)" is the twelfth reading of sample 2.
            add(
                "SampleReadings" + at(j, k), 'B',
                [=](AnalysisState& s) -> double& { return s.SampleReadings[j][k]; }, 0.0);
            add(
                "SampleReadingDecimals" + at(j, k), 'B',
                [=](AnalysisState& s) -> int& { return s.SampleReadingDecimals[j][k]; }, 0);
        }
        add(
            "SampleSize" + K, 'B', [=](AnalysisState& s) -> int& { return s.SampleSize[k]; }, 0);
        // The one sample variable marked N. The reset alone must leave the mean as it was,
        // although it clears the standard deviation and the readings beside it.
        add(
            "SampleMean" + K, 'N', [=](AnalysisState& s) -> double& { return s.SampleMean[k]; },
            0.0);
        add(
            "SampleStdDev" + K, 'B', [=](AnalysisState& s) -> double& { return s.SampleStdDev[k]; },
            0.0);
        add(
            "SampleCoverageFactor" + K, 'B',
            [=](AnalysisState& s) -> double& { return s.SampleCoverageFactor[k]; }, 0.0);
        add(
            "SampleLimits" + K, 'B', [=](AnalysisState& s) -> double& { return s.SampleLimits[k]; },
            0.0);
        add(
            "SampleSpareValue1" + K, 'B',
            [=](AnalysisState& s) -> double& { return s.SampleSpareValue1[k]; }, 0.0);
        add(
            "SampleSpareValue2" + K, 'B',
            [=](AnalysisState& s) -> double& { return s.SampleSpareValue2[k]; }, 0.0);
        // The starting format is "#", not empty. The explicit std::string keeps add from treating
        // the literal as a bool.
        add(
            "SampleFormat" + K, 'B',
            [=](AnalysisState& s) -> std::string& { return s.SampleFormat[k]; }, std::string("#"));
        add(
            "SampleEntryMode" + K, 'B',
            [=](AnalysisState& s) -> int& { return s.SampleEntryMode[k]; }, 0);
    }
    // Like the samples, these arrays are used from index 1.
    for (int i = 1; i <= 2; ++i) {
        const std::string I = "(" + std::to_string(i) + ")";
        add(
            "BiasInput1" + I, 'R', [=](AnalysisState& s) -> double& { return s.BiasInput1[i]; },
            0.0);
        add(
            "BiasInput2" + I, 'R', [=](AnalysisState& s) -> double& { return s.BiasInput2[i]; },
            0.0);
        add(
            "BiasInput3" + I, 'R', [=](AnalysisState& s) -> double& { return s.BiasInput3[i]; },
            0.0);
        add(
            "BiasInput4" + I, 'R', [=](AnalysisState& s) -> double& { return s.BiasInput4[i]; },
            0.0);
        add(
            "BiasInput5" + I, 'R', [=](AnalysisState& s) -> double& { return s.BiasInput5[i]; },
            0.0);
        add(
            "BiasInput6" + I, 'R', [=](AnalysisState& s) -> double& { return s.BiasInput6[i]; },
            0.0);
    }
    // These arrays are indexed from 0, unlike the sample and bias arrays, while the coefficients
    // within each still run from 1 to 3.
    for (int p = 0; p <= 1; ++p) {
        const std::string P = "(" + std::to_string(p) + ")";
        for (int c = 1; c <= 3; ++c) {
            add(
                "RelCoefficients" + at(p, c), 'R',
                [=](AnalysisState& s) -> double& { return s.RelCoefficients[p][c]; }, 0.0);
        }
        using Text = std::array<std::string, 2> AnalysisState::*;
        // Pointers to members let one body serve every array of this exact type, two strings each;
        // an array of another size or element type needs its own call. The first pair spells out
        // its type because the braced entries after it have none to deduce.
        for (auto [name, member] :
             {std::pair<const char*, Text>{"RelModelName", &AnalysisState::RelModelName},
              {"RelIntervalUnits", &AnalysisState::RelIntervalUnits},
              {"RelBOPFormat", &AnalysisState::RelBOPFormat},
              {"RelAOPFormat", &AnalysisState::RelAOPFormat},
              {"RelEOPFormat", &AnalysisState::RelEOPFormat},
              {"ElapsedTimeUnits", &AnalysisState::ElapsedTimeUnits},
              {"RelPctSource", &AnalysisState::RelPctSource}}) {
            // Adding P turns the name into a std::string, for example "RelBOP(1)". The accessor
            // first picks the array through the pointer to member and then the element.
            add(
                name + P, 'R', [=](AnalysisState& s) -> std::string& { return (s.*member)[p]; },
                std::string());
        }
        using Number = std::array<double, 2> AnalysisState::*;
        for (auto [name, member] :
             {std::pair<const char*, Number>{"RelInterval", &AnalysisState::RelInterval},
              {"RelBOP", &AnalysisState::RelBOP},
              {"RelAOP", &AnalysisState::RelAOP},
              {"RelEOP", &AnalysisState::RelEOP},
              {"ElapsedTime", &AnalysisState::ElapsedTime},
              {"ElapsedTimeInIntervalUnits", &AnalysisState::ElapsedTimeInIntervalUnits}}) {
            add(
                name + P, 'R', [=](AnalysisState& s) -> double& { return (s.*member)[p]; }, 0.0);
        }
        add(
            "RelModelIndex" + P, 'R', [=](AnalysisState& s) -> int& { return s.RelModelIndex[p]; },
            0);
        // Kept out of the loop above because its starting value is "#,##0", where the formats in
        // the loop start empty. The same holds for ElapsedTimeFormat.
        add(
            "RelIntervalFormat" + P, 'R',
            [=](AnalysisState& s) -> std::string& { return s.RelIntervalFormat[p]; },
            std::string("#,##0"));
        add(
            "ElapsedTimeFormat" + P, 'R',
            [=](AnalysisState& s) -> std::string& { return s.ElapsedTimeFormat[p]; },
            std::string("#,##0"));
    }
    return rows;
}

class NewAnalysisTest : public ::testing::Test {
protected:
    // Declared first, so it is constructed before the other members and destroyed after them, and
    // the whole test runs within it.
    test::TempEnvironment env;
    // NewAnalysis takes only the state as its argument; what it does to the windows is read from
    // here. Tests also fill captions and values beforehand to stand for what the user had entered.
    test::RecordingUi ui;
    AnalysisState s;
    // Built anew for each test, because dirtyEverything writes into the K rows and those values
    // must not carry over.
    std::vector<Row> rows = newAnalysisTable();

    // Every variable of the table away from its new-analysis value; 12 readings per sample.
    void dirtyEverything() {
        for (auto& row : rows) {
            row.dirty(s);
        }
        // Must follow the loop, which has already turned 0 into 7. Set before it, 12 would end up
        // as 19 and no longer match the 12 readings filled.
        s.SampleSize[1] = 12; // 12 readings in use (still not the new-analysis count 0)
        s.SampleSize[2] = 12;
        // Taken last, when the state is in its final dirty form, so that the K rows expect exactly
        // what the call under test receives.
        for (auto& row : rows) {
            if (row.by == 'K') {
                row.expected = row.text(s);
            }
        }
    }
};

// No call is made here: a default-constructed state must already agree with the table, including
// the baseline and the error-source names that NewAnalysis takes from the settings.
TEST_F(NewAnalysisTest, FreshStateHoldsTheNewAnalysisValues) {
    for (const auto& row : rows) {
        // The K rows still hold placeholders at this point, since dirtyEverything has not run.
        if (row.by != 'K') {
            EXPECT_EQ(row.text(s), row.expected) << row.name;
        }
    }
}

// One comparison suits all four letters, because expected holds the table value for N, R and B and
// the captured dirty value for K. SampleSize(1), for instance, must go from 12 back to 0. As the R
// rows are included, a new analysis must also cover everything the reset does.
TEST_F(NewAnalysisTest, NewAnalysisGivesEveryTabledValue) {
    dirtyEverything();
    NewAnalysis(s);
    for (const auto& row : rows) {
        EXPECT_EQ(row.text(s), row.expected) << row.name << " (set by " << row.by << ")";
    }
}

TEST_F(NewAnalysisTest, ResetLeavesWhatOnlyANewAnalysisSets) {
    dirtyEverything();
    // Copied after the dirtying and before the reset, so it holds what the reset was given.
    const AnalysisState before = s;
    ResetAnalysisData(s);
    for (const auto& row : rows) {
        if (row.by == 'R' || row.by == 'B') {
            EXPECT_EQ(row.text(s), row.expected) << row.name;
        } else {
            // An N row's expected text is the new-analysis value, which the reset alone must not
            // produce, so the comparison is with the copy. SampleMean(1) was dirtied from 0 to
            // 7.25 and has to stay 7.25.
            EXPECT_EQ(row.text(s), row.text(before)) << row.name << " (set by " << row.by << ")";
        }
    }
}

TEST_F(NewAnalysisTest, ClearsTheMainWindowAndMarksTheAnalysisUntitledAndUnchanged) {
    const char* boxes[] = {"SystemIDBox",         "SUModelNumberBox",  "SUDescriptionBox",
                           "ParameterIDBox",      "Qualifier1Box",     "Qualifier2Box",
                           "MTESystemIDBox",      "MTEModelNumberBox", "MTEDescriptionBox",
                           "MTEParameterIDBox",   "MTEQualifier1Box",  "MTEQualifier2Box",
                           "MTEParameterUnitsBox"};
    // Filled beforehand so that the later check for empty text proves the boxes were cleared and
    // not merely left alone.
    for (const char* box : boxes) {
        ui.captions[box] = "typed";
    }
    ui.values["chk_Symmetric"] = 1;
    ui.captions["pnlTUR"] = "4.00 : 1";
    ui.captions["pnl_UncRatio"] = "2.00 : 1";
    // A nonzero uncertainty to start with, so the empty ratio panels below show that they follow
    // the cleared value and not the previous analysis.
    s.TestUncertainty = 0.5;
    s.DataChanged = true;
    NewAnalysis(s);
    EXPECT_EQ(ui.captions["pnlTUR"], ""); // no test uncertainty: no ratio
    EXPECT_EQ(ui.captions["pnl_UncRatio"], "");
    for (const char* box : boxes) {
        EXPECT_EQ(ui.captions[box], "") << box;
    }
    // The window title carries the same "(Untitled)" that the table expects in AnalysisFileName.
    EXPECT_EQ(ui.captions["Veltrax"], "Veltrax - (Untitled)");
    // The check boxes show the new analysis's flags, not a tick left from the one before.
    EXPECT_EQ(ui.values["PhysLimitRequired"], 0);
    EXPECT_FALSE(s.PhysLimitRequired);
    EXPECT_EQ(ui.values["chk_Symmetric"], 0);
    EXPECT_FALSE(s.SymmetricTolerances);
    // Matches ToleranceTwoSided, which a new analysis sets to true.
    EXPECT_EQ(ui.values["TwoSideOption"], 1);
    // Comparing the whole list checks the order too, and that no other window was unloaded. The
    // outer parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(ui.windowsUnloaded, (std::vector<std::string>{"PrintOpt", "PrintDialog"}));
    EXPECT_TRUE(ui.busy); // the caller restores the pointer
    // DataChanged was true at the start, so this also shows that NewAnalysis drops changed data
    // without any message.
    EXPECT_TRUE(ui.messages.empty());
    // The snapshot matches the cleared window.
    EXPECT_EQ(s.SavedSystemID, "");
    EXPECT_EQ(s.SavedSymmetric, 0); // the symmetric box unticked with the analysis's flag
    EXPECT_FALSE(s.DataChanged);
    // Reports through DataChanged, so the flag is checked once before the call, for NewAnalysis
    // itself, and once after it. A snapshot that differed from the cleared window would show in
    // the second check.
    AnalysisChangedSinceSave(s);
    EXPECT_FALSE(s.DataChanged);
}

TEST_F(NewAnalysisTest, BaselineAndNamesComeFromTheSettingsFile) {
    IniFile ini = SettingsFile();
    // One entry holds both parts of the ratio, split at the colon into 10 and 2. They are stored
    // as written, not reduced to 5 and 1.
    ini.writeString("BaselineDefaults", "Veltrax", "10:2");
    // The settings file keeps the baseline numbers in the desktop's separators.
    ini.writeString("BaselineDefaults", "MTEPctInTol", test::Local("96.0280"));
    ini.writeString("BaselineDefaults", "SUPctInTol", test::Local("85.0000"));
    ini.writeString("BaselineDefaults", "FalseAcceptRisk", test::Local("2.1234"));
    ini.writeString("BaselineDefaults", "FalseAcceptUnits", "%");
    // Selects convention 1 below; with no settings file the table expects 0.
    ini.writeString("BaselineDefaults", "FalseAcceptCriterion", "Producer");
    // Paired with ppm, while the false accept risk is in percent, so the two risks need different
    // display formats: "##0" for ppm and "##0.00" for percent.
    ini.writeString("BaselineDefaults", "FalseRejectRisk", test::Local("850.0000"));
    ini.writeString("BaselineDefaults", "FalseRejectUnits", "ppm");
    ini.writeString("BaselineDefaults", "UserOption", "Z540");
    // Only this name is written, so the test can tell a stored name at index 5 from the built-in
    // one still expected at index 6.
    ini.writeString("ErrorSourceNames", "Ancillary", "Temperature");
    NewAnalysis(s);
    EXPECT_EQ(s.BaselineRatioNumerator, 10);
    EXPECT_EQ(s.BaselineRatioDenominator, 2);
    // Exact comparison works because the stored "96.0280" and the literal denote the same decimal
    // number and so give the same double.
    EXPECT_EQ(s.BaselineMTEPctInTol, 96.028);
    EXPECT_EQ(s.BaselineSUPctInTol, 85);
    EXPECT_EQ(s.BaselineFalseAcceptRisk, 2.1234);
    EXPECT_EQ(s.BaselineFalseRejectRisk, 850);
    EXPECT_EQ(s.BaselineFalseAcceptUnits, "%");
    EXPECT_EQ(s.BaselineFalseRejectUnits, "ppm");
    EXPECT_EQ(s.BaselineFalseAcceptFormat, "##0.00");
    EXPECT_EQ(s.BaselineFalseRejectFormat, "##0");
    // The text holds only the numerator, not the whole "10:2".
    EXPECT_EQ(s.BaselineRatioText, "10");
    // The trailing zero of the stored "96.0280" is gone, but the text still uses the desktop's
    // decimal separator. The next value, stored as "85.0000", shrinks to "85" and has no separator
    // left to localise.
    EXPECT_EQ(s.BaselineMTEPctInTolText, test::Local("96.028"));
    EXPECT_EQ(s.BaselineSUPctInTolText, "85");
    EXPECT_EQ(s.BaselineOption, "Z540");
    EXPECT_EQ(s.FalseAcceptConvention, 1);
    EXPECT_EQ(s.ErrorSourceNames[5], "Temperature");
    EXPECT_EQ(s.ErrorSourceNames[6], "Miscellaneous");
    // A later new analysis brings the stored names back after the user renamed a source.
    s.ErrorSourceNames[5] = "Humidity";
    // The rename above changed only the state and not the settings file, so this second call finds
    // the stored name again.
    NewAnalysis(s);
    EXPECT_EQ(s.ErrorSourceNames[5], "Temperature");
}

} // namespace
} // namespace vx
