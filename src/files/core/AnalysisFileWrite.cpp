// The writer of the analysis file, version 1.512: every line in its fixed order, then the
// record of the texts shown (files/core/ShownTexts.h).
#include "engine/UiService.h"
#include "files/core/AnalysisFile.h"
#include "files/core/RecordText.h"
#include "files/core/ShownTexts.h"
#include "files/core/TextFile.h"
#include "files/plain/IdentificationBoxes.h"
#include "frame/plain/NumberText.h"
#include "worksheets/plain/GuardbandModel.h"

#include <QString>

#include <algorithm>

namespace vx {

namespace {

// Gathers the file's lines in memory from an analysis state held by reference, which must outlive
// the writer. Most values come from that state, but some captions and control values are asked
// from ui() while the lines are built, so the user interface must still hold the analysis being
// saved. The section methods write values without names: a value is known only by its position,
// and adding, dropping or moving one shifts all that follow.
class Writer {
public:
    explicit Writer(const AnalysisState& s) : s_(s) {}
    std::vector<std::string> lines();

private:
    // The one-value helpers below pass through here, so each call of them adds exactly one line.
    // Values that share a line are chained on a single RecordLine instead.
    void line(const RecordLine& b) { lines_.push_back(b.str()); }
    void text(const std::string& v) { line(RecordLine().text(v)); }
    void number(double v) { line(RecordLine().number(v)); }
    void integer(long long v) { line(RecordLine().integer(v)); }
    void flag(bool v) { line(RecordLine().flag(v)); }
    void logical(bool v) { line(RecordLine().logical(v)); }

    void subjectParameter();
    void measuringParameter();
    void errorSources();
    void baselineAndRisks();
    void options();
    void samples();
    void worksheets();
    void reportHeading();

    const AnalysisState& s_;
    std::vector<std::string> lines_;
};

// The order of these calls is the layout of the file. Identifier and version share the first line,
// ahead of everything whose layout could depend on them.
std::vector<std::string> Writer::lines() {
    line(RecordLine().text(kAnalysisFileIdentifier).single(kAnalysisFileVersion));
    subjectParameter();
    measuringParameter();
    errorSources();
    baselineAndRisks();
    options();
    samples();
    worksheets();
    reportHeading();
    for (std::string& shown : ShownTextLines(s_, LocaleSeparators())) {
        lines_.push_back(std::move(shown));
    }
    // lines_ is a member, so a plain return would copy it. The move leaves the writer emptied,
    // which makes this a method to call once per object.
    return std::move(lines_);
}

void Writer::subjectParameter() {
    line(RecordLine()
             .flag(s_.ToleranceTwoSided)
             .flag(s_.ToleranceSingleUpper)
             .flag(s_.ToleranceSingleLower));
    // The first item is read from the control and not from s_, so the file gets the control's
    // value at the moment of saving. The second is a constant that only holds its place.
    line(RecordLine().integer(ui().controlValue("PhysLimitRequired")).logical(false));
    flag(s_.PhysLimitEntered);
    // One line per box, in the order of the array. Changing the array's length or order therefore
    // changes the file's layout as well.
    for (const char* box : kSUIdentificationBoxes) {
        text(ui().caption(box));
    }
    // The same field is written a second time near the end of options(); both lines have to stay
    // for the positions to hold.
    text(s_.ModeUnits);
    line(RecordLine()
             .number(s_.SUMode)
             .number(s_.SUUpperLimit)
             .number(s_.SULowerLimit)
             .number(s_.SUPctInTol)
             .number(s_.SUPhysLimit));
    flag(s_.DistributionParamsPending);
}

void Writer::measuringParameter() {
    for (const char* box : kMTEIdentificationBoxes) {
        text(ui().caption(box));
    }
    // The units caption is written apart from the loop, directly after the identification boxes
    // and before the limits.
    text(ui().caption("MTEParameterUnitsBox"));
    line(RecordLine()
             .number(s_.MTENominal)
             .number(s_.MTEUpperLimit)
             .number(s_.MTELowerLimit)
             .number(s_.MTEPctInTol));
    number(s_.TestUncertainty);
}

void Writer::errorSources() {
    // The texts as the worksheet shows them; the figures it computed behind them follow the
    // report heading (ShownTextLines).
    for (int r = 1; r <= 8; ++r) {
        // One line per table row, with six items each. Rows and columns count from 1; index 0 is
        // not written.
        RecordLine b;
        for (int c = 1; c <= 6; ++c) {
            const std::string& text = s_.ErrorSourceTable[r][c];
            // Column 5 is converted as words. The other five columns hold numbers as typed text,
            // so their conversion is given the locale's separators; they too are filed as text
            // items.
            if (c == 5) {
                b.text(ErrorSourceTextToFile(text));
            } else {
                b.text(ErrorSourceNumberToFile(text, LocaleSeparators()));
            }
        }
        line(b);
    }
    // Only the pairs above the diagonal are written, row by row: 1-2 to 1-10, then 2-3 and so on
    // to 9-10. That makes 9 + 8 + ... + 1 = 45 lines. The diagonal and the lower half are not
    // filed.
    for (int i = 1; i <= 9; ++i) {
        for (int j = i + 1; j <= 10; ++j) {
            number(s_.CorrelationMatrix[i][j]);
        }
    }
}

// Current baseline, risks and ratio come first, each risk sharing a line with its units. The
// Last... values after them are filed separately, so the inputs behind the stored results can
// differ from the inputs now in the analysis.
void Writer::baselineAndRisks() {
    line(RecordLine().number(s_.BaselineRatioNumerator).number(s_.BaselineRatioDenominator));
    line(RecordLine().number(s_.BaselineMTEPctInTol).number(s_.BaselineSUPctInTol));
    number(s_.BaselineRatio);
    line(RecordLine().number(s_.BaselineFalseAcceptRisk).text(s_.BaselineFalseAcceptUnits));
    line(RecordLine().number(s_.BaselineFalseRejectRisk).text(s_.BaselineFalseRejectUnits));
    line(RecordLine().number(s_.FalseAcceptRisk).text(s_.FalseAcceptUnits));
    line(RecordLine().number(s_.FalseRejectRisk).text(s_.FalseRejectUnits));
    line(RecordLine().number(s_.EquivalentRatio).text(s_.EquivalentRatioText));

    // The inputs of the last computation.
    line(RecordLine()
             .number(s_.LastNominal)
             .number(s_.LastUpperLimit)
             .number(s_.LastLowerLimit)
             .number(s_.LastSUPctInTol)
             .number(s_.LastPhysicalLimit));
    line(RecordLine()
             .number(s_.LastMTENominal)
             .number(s_.LastMTEUpperLimit)
             .number(s_.LastMTELowerLimit)
             .number(s_.LastMTEPctInTol));
    line(RecordLine()
             .flag(s_.LastTwoSided)
             .flag(s_.LastSingleUpper)
             .flag(s_.LastSingleLower)
             .integer(s_.LastPhysLimitRequired)
             .number(s_.LastTestUncertainty));
    line(RecordLine()
             .integer(s_.LastBaselineRatioA)
             .integer(s_.LastBaselineRatioB)
             .integer(s_.LastBaselineMTEPctInTol)
             .integer(s_.LastBaselineSUPctInTol));
    line(RecordLine()
             .flag(s_.LastIncludeGuardbands)
             .number(s_.LastUpperGuardband)
             .number(s_.LastLowerGuardband)
             .number(s_.LastMTEDegreesOfFreedom)
             .number(s_.LastMTEStandardUncertainty));
}

void Writer::options() {
    flag(s_.EqRatioBeep);
    flag(s_.EqRatioCompute);
    flag(s_.EqRatioBasisFalseAccept);
    line(RecordLine().number(s_.ProcessUncertainty).integer(s_.IncludeProcessUncertainty));
    integer(s_.IncludeMTEBias);
    // Eight names, one per line, matching the eight rows that errorSources() writes.
    for (int n = 1; n <= 8; ++n) {
        text(s_.ErrorSourceNames[n]);
    }

    line(RecordLine()
             .flag(s_.MTEPlotIncludeProcess)
             .text(s_.ErrorPlotReference)
             .text(s_.ErrorPlotUnits)
             .text(s_.ErrorPlotNominalUnits));
    line(RecordLine()
             .flag(s_.SUPlotShowLimits)
             .flag(s_.MTEPlotShowLimits)
             .flag(s_.ErrorPlotShowLimits));
    integer(s_.FalseAcceptConvention);
    text(s_.BaselineOption);

    // Tolerance units and offsets.
    text(s_.MeasurementArea);
    line(RecordLine()
             .text(s_.SUOffsetUnits)
             .number(s_.SUOffsetScale)
             .text(s_.UpperLimitFormat)
             .text(s_.LowerLimitFormat)
             .text(s_.SUModeFormat)
             .text(s_.PhysicalLimitFormat));
    line(RecordLine()
             .number(s_.SUUpperOffset)
             .number(s_.SUUpperFixedOffset)
             .number(s_.SUUpperPctOfReading)
             .number(s_.SULowerOffset)
             .number(s_.SULowerFixedOffset)
             .number(s_.SULowerPctOfReading));
    line(RecordLine()
             .text(s_.MTEOffsetUnits)
             .number(s_.MTEOffsetScale)
             .text(s_.MTETotalFormat)
             .text(s_.MTEFixedFormat));
    line(RecordLine()
             .number(s_.MTETotalErrorLimit)
             .number(s_.MTEFixedErrorLimit)
             .number(s_.MTEPctOfReading));
    flag(s_.OffsetDisplayToleranceUnits);

    // Entry options.
    integer(ui().controlValue("chk_Symmetric"));
    line(RecordLine().integer(s_.MTESpecMode).number(s_.MTEDegreesOfFreedom));
    line(RecordLine().number(s_.MTEStandardUncertainty).text(s_.MTEStandardUncertaintyFormat));
    flag(s_.MTEStandardUncertaintyEntered);
    flag(s_.IncludeGuardbands);
    integer(s_.SUUnitsExponent);
    integer(s_.GuardbandMode);
    text(s_.ModeUnits);
    integer(s_.MTEUnitsExponent);
}

// Writes two blocks of varying length. Each has 9 lines, then 2 per reading, then 2 more: with 3
// readings, 9 + 6 + 2 = 17 lines. The count must come first, as nothing else marks where the
// readings end.
void Writer::samples() {
    for (int k = 1; k <= 2; ++k) {
        // A count outside the 200-reading arrays cannot be read back; the arrays hold no more.
        const int n = std::clamp(s_.SampleSize[k], 0, kMaxSampleReadings);
        // The limited count is written, not the stored one, so that it agrees with the number of
        // reading lines below. A stored -1 is filed as 0 with no readings, and a count above the
        // maximum as the maximum.
        integer(n);
        number(s_.SampleMean[k]);
        number(s_.SampleStdDev[k]);
        text(s_.SampleFormat[k]);
        number(s_.SampleSpareValue1[k]);
        number(s_.SampleSpareValue2[k]);
        number(s_.SampleCoverageFactor[k]);
        number(s_.SampleLimits[k]);
        integer(s_.SampleUseMeanStdDev[k]);
        // Each reading is followed directly by its decimals. The first index is the reading, the
        // second the sample, both from 1.
        for (int j = 1; j <= n; ++j) {
            number(s_.SampleReadings[j][k]);
            integer(s_.SampleReadingDecimals[j][k]);
        }
        integer(s_.SampleEntryMode[k]);
        flag(s_.SampleUncertaintyTyped[k]);
    }
}

void Writer::worksheets() {
    // Observed % in-tolerance.
    number(s_.ObservedPctInTol);
    text(s_.ObservedPctFormat);
    number(s_.ObsPctValue2);
    text(s_.ObsPctFormat2);
    integer(s_.ObsLegacyFlag1);
    integer(s_.ObsLegacyFlag2);
    number(s_.ObsLegacyValue1);
    number(s_.ObsLegacyValue2);
    text(s_.ObsPctParameter);
    text(s_.ObsManufacturer);
    text(s_.ObsModelNumber);
    text(s_.ObsDescription);
    text(s_.ObsParameterName);
    number(s_.ObsAOPInTol);
    number(s_.ObsToleranceOffset);
    text(s_.ObsOffsetUnits);
    integer(s_.ObservingUnitOption);

    // Guardband worksheet. Its risks and ratio are filed as its next load keeps them: a
    // computation since its OK has made them stale and the load forgets them, while an opened
    // file counts them current; so the opened analysis shows what the saved one showed.
    AnalysisState shown = s_;
    // Works on a copy, so saving leaves the analysis itself unchanged. Only the seven worksheet
    // results below are taken from the copy; multipliers and limit options still come from s_.
    // Another result that this call resets would have to be written from the copy too.
    KeepOrResetStoredResults(shown, s_.IncludeGuardbands);
    number(s_.UpperGuardbandMultiplier);
    number(s_.LowerGuardbandMultiplier);
    flag(s_.GuardbandLimitsOption);
    flag(s_.SymmetricGuardbandLimits);
    number(shown.WorksheetFalseAcceptRisk);
    number(shown.WorksheetFalseRejectRisk);
    text(shown.WorksheetFalseAcceptUnits);
    text(shown.WorksheetFalseRejectUnits);
    number(shown.WorksheetEqRatio);
    flag(shown.WorksheetIncludeEqRatio);
    flag(shown.WorksheetEqRatioComputed);

    // Bias analysis.
    for (int i = 1; i <= 2; ++i) {
        // Grouped by index, not by input: all six inputs for 1, then all six for 2, which makes 12
        // lines.
        number(s_.BiasInput1[i]);
        number(s_.BiasInput2[i]);
        number(s_.BiasInput3[i]);
        number(s_.BiasInput4[i]);
        number(s_.BiasInput5[i]);
        number(s_.BiasInput6[i]);
    }
    number(s_.EstimatedDeviation);
    flag(s_.BiasAnalysisDone);
    number(s_.EstimatedBiasA);
    number(s_.EstimatedBiasB);
    number(s_.BiasCoverageFactor);
    text(s_.BiasCoverageFactorFormat);
    number(s_.BiasSpareValue);
    number(s_.BiasConfidence);
    text(s_.BiasConfidenceFormat);
    flag(s_.BiasCoverageFactorEntered);

    // Guardband factors.
    text(s_.UpperGuardbandFormat);
    text(s_.LowerGuardbandFormat);
    // Each factor is written as value, format and entered flag, first the upper and then the
    // lower, with the common symmetry flag last.
    number(s_.UpperKFactor);
    text(s_.UpperKFactorFormat);
    flag(s_.UpperKFactorEntered);
    number(s_.LowerKFactor);
    text(s_.LowerKFactorFormat);
    flag(s_.LowerKFactorEntered);
    flag(s_.SymmetricKFactors);

    // Reliability models of the SU (0) and the MTE (1).
    for (int p = 0; p <= 1; ++p) {
        // The coefficients count from 1 although the unit index p counts from 0. Each unit takes 3
        // + 16 = 19 lines, and the whole SU block comes before the MTE block.
        for (int c = 1; c <= 3; ++c) {
            number(s_.RelCoefficients[p][c]);
        }
        text(s_.RelModelName[p]);
        integer(s_.RelModelIndex[p]);
        number(s_.RelInterval[p]);
        text(s_.RelIntervalFormat[p]);
        text(s_.RelIntervalUnits[p]);
        number(s_.RelBOP[p]);
        text(s_.RelBOPFormat[p]);
        number(s_.RelAOP[p]);
        text(s_.RelAOPFormat[p]);
        number(s_.RelEOP[p]);
        text(s_.RelEOPFormat[p]);
        number(s_.ElapsedTime[p]);
        number(s_.ElapsedTimeInIntervalUnits[p]);
        text(s_.ElapsedTimeUnits[p]);
        text(s_.ElapsedTimeFormat[p]);
        text(s_.RelPctSource[p]);
    }
}

// Texts and their include flags do not simply alternate: both department texts precede the first
// department flag, and the approving department's flag follows the submitter's. The flags here go
// through logical(), unlike the flag() used in the other sections. Remarks are written as they
// stand, while the five other texts pass through ReportHeadingText.
void Writer::reportHeading() {
    text(s_.ReportRemarks);
    logical(s_.IncludeRemarks);
    text(ReportHeadingText(s_.ReportOrganization));
    logical(s_.IncludeOrganization);
    text(ReportHeadingText(s_.ReportDepartment));
    text(ReportHeadingText(s_.ReportApprovingDept));
    logical(s_.IncludeDepartment);
    text(ReportHeadingText(s_.ReportSubmitter));
    logical(s_.IncludeSubmitter);
    logical(s_.IncludeApprovingDept);
    text(ReportHeadingText(s_.ReportApprover));
    logical(s_.IncludeApprover);
    logical(s_.IncludeFileName);
    logical(s_.TabDelimited);
    logical(s_.CommaDelimited);
}

} // namespace

// Keeps the width of 60 in one place for all heading texts. It stands outside the unnamed
// namespace, so code beyond this one can apply the same form.
std::string ReportHeadingText(const std::string& text) {
    return FixedWidthText(text, 60);
}

// All lines are built before WriteRecordLines is entered, so an exception while collecting them
// comes before any writing. The state is not const because the outcome is recorded in it:
// OperationFailed on failure, the write counter on success.
void SaveAnalysisFile(AnalysisState& s, const std::string& fileName) {
    QString why;
    if (!WriteRecordLines(QString::fromStdString(fileName), Writer(s).lines(), &why,
                          TextEncoding::Windows1252OrUtf8)) {
        MsgBox("Error Writing Analysis Data" + std::string(kCrLf) + why.toStdString(),
               msg::Exclamation, fileName);
        // Set on failure only; success does not clear it. A caller that tests the flag afterwards
        // must have reset it before the call.
        s.OperationFailed = true;
        return;
    }
    ++s.AnalysisFileWrites;
}

} // namespace vx
