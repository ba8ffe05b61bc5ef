/*
 * Puts an AnalysisState back to its starting values and brings the main window's boxes, options
 * and caption into line through ui(). NewAnalysis first runs ResetAnalysisData, which goes through
 * the small reset helpers group by group, then sets the baseline, measuring system, subject unit,
 * tolerance and result fields itself. Some fields are set in both passes, and the later value
 * stands. Order matters at three points: the baseline defaults are read before they are copied,
 * the texts are made from the copied figures, and the saved-state snapshot is taken after the bulk
 * of the resets, with DataChanged cleared after it.
 */
#include "files/core/NewAnalysis.h"

#include "engine/MTEStatistics.h"
#include "engine/UiService.h"
#include "files/core/ErrorSourceNames.h"
#include "files/core/SavedState.h"
#include "files/core/SettingsFile.h"
#include "files/plain/FileNames.h"
#include "files/plain/IdentificationBoxes.h"
#include "frame/plain/NumberFormat.h"

#include <algorithm>
#include <array>

namespace vx {

namespace {

// Takes any range whose elements convert to const char*, so the arrays written out at a call and
// the named box lists share it. It changes captions only; state fields must be reset separately.
template <class Boxes> void clearBoxes(const Boxes& boxes) {
    for (const char* box : boxes) {
        ui().setCaption(box, "");
    }
}

// Clears readings 1..SampleSize(k) of both samples and their statistics.
void resetSamples(AnalysisState& s) {
    // Samples are numbered 1 and 2, and readings start at 1 too; index 0 of these arrays is left
    // as it stands.
    for (int k = 1; k <= 2; ++k) {
        // The count is taken before SampleSize is zeroed below; read afterwards it would be 0 and
        // no reading would be cleared. The clamp keeps the loop inside the table: a negative size
        // clears nothing, and one above kMaxSampleReadings stops at that last row. With a size of
        // 5, readings 1 to 5 are zeroed and a sixth would keep its value.
        const int count = std::clamp(s.SampleSize[k], 0, kMaxSampleReadings);
        for (int j = 1; j <= count; ++j) {
            s.SampleReadings[j][k] = 0;
            s.SampleReadingDecimals[j][k] = 0;
        }
        s.SampleSize[k] = 0;
        s.SampleStdDev[k] = 0;
        s.SampleCoverageFactor[k] = 0;
        s.SampleLimits[k] = 0;
        s.SampleSpareValue1[k] = 0;
        s.SampleSpareValue2[k] = 0;
        s.SampleFormat[k] = "#";
        s.SampleEntryMode[k] = 0;
    }
}

// Measuring system uncertainty, process uncertainty, MTE plot, offsets display.
void resetMeasuringSystem(AnalysisState& s) {
    s.MTEStandardUncertainty = 0;
    s.MTEDegreesOfFreedom = 0;
    s.MTEStandardUncertaintyFormat = "#,##0.0000";
    s.MTEStandardUncertaintyEntered = false;
    s.ProcessUncertainty = 0;
    s.TotalEffectiveDf = 0;
    s.IncludeProcessUncertainty = 0;
    s.MTESpecMode = 0;
    s.MTEPlotShowLimits = true;
    s.PlotShowsMTE = false;
    s.OffsetDisplayToleranceUnits = true;
    // Here the whole matrix is filled, row and column 0 included, unlike the tables elsewhere that
    // are cleared from index 1.
    for (auto& row : s.CorrelationMatrix) {
        row.fill(0.0);
    }
    s.SUPlotUseMTETols = false;
}

// The % in-tolerance worksheet.
void resetObservedPctWorksheet(AnalysisState& s) {
    s.ObservedPctInTol = 0;
    s.ObsPctValue2 = 0;
    s.ObsLegacyValue1 = 0;
    s.ObsLegacyValue2 = 0;
    s.ObsAOPInTol = 0;
    s.ObsToleranceOffset = 0;
    s.ObservedPctFormat = "#,##0.000";
    s.ObsPctFormat2 = "#,##0.000";
    s.ObsLegacyFlag1 = 0;
    s.ObsLegacyFlag2 = 0;
    s.ObservingUnitOption = 0;
    s.ObsPctParameter = "SU";
    s.ObsManufacturer.clear();
    s.ObsModelNumber.clear();
    s.ObsDescription.clear();
    s.ObsParameterName.clear();
    s.ObsOffsetUnits.clear();
}

// Guardbands and the guardband worksheet.
void resetGuardbands(AnalysisState& s) {
    s.UpperGuardbandMultiplier = 1;
    s.LowerGuardbandMultiplier = 1;
    s.UpperGuardbandFormat = "#,###";
    s.LowerGuardbandFormat = "#,###";
    s.UpperKFactor = 0;
    s.LowerKFactor = 0;
    s.UpperKFactorFormat = "#,##0.0000";
    s.LowerKFactorFormat = "#,##0.0000";
    s.UpperKFactorEntered = false;
    s.LowerKFactorEntered = false;
    s.IncludeGuardbands = false;
    // A guardband edit of the analysis before is no change of the new or opened one.
    s.GuardbandsChanged = false;
    s.GuardbandLimitsOption = false;
    s.SymmetricGuardbandLimits = false;
    s.SymmetricKFactors = false;
    s.GuardbandMode = 0;
    s.WorksheetFalseAcceptRisk = 0;
    s.WorksheetFalseRejectRisk = 0;
    s.WorksheetEqRatio = 0;
    s.WorksheetFalseAcceptUnits = "%";
    s.WorksheetFalseRejectUnits = "%";
    s.WorksheetIncludeEqRatio = false;
    s.WorksheetEqRatioComputed = false;
    s.RiskPlotPointCount = 0;
    // The stale flags go up together with the point count of 0, so that points and results of the
    // analysis before do not count as current.
    s.RiskPlotStale = true;
    s.GuardbandResultsStale = true;
}

// The error plot, the error-source tables and the units exponents.
void resetErrorPlotAndTable(AnalysisState& s) {
    s.ErrorPlotShowLimits = false;
    s.ErrorPlotReference = "SU";
    s.ErrorPlotNominalUnits.clear();
    s.ErrorPlotScale = 1;
    s.IncludeMTEBias = -1;

    // Rows count from 0 but columns from 1 to 6, so column 0 of both tables is not touched here.
    // The two tables are cleared in one pass and must both have kErrorSourceRows rows.
    for (int row = 0; row < kErrorSourceRows; ++row) {
        for (int column = 1; column <= 6; ++column) {
            s.ErrorSourceTable[row][column].clear();
            s.ReportErrorSourceTable[row][column].clear();
        }
    }
    // Assigning empty braces resets the whole object at once, so no index range has to be kept in
    // step with its size.
    s.ErrorSourceValues = {};

    s.ModeUnits.clear();
    s.SUUnitsExponent = 0;
    s.MTEUnitsExponent = 0;
}

// The bias analysis.
void resetBiasAnalysis(AnalysisState& s) {
    // The six inputs are held per index 1 and 2; index 0 is not used by this loop.
    for (int i = 1; i <= 2; ++i) {
        s.BiasInput1[i] = 0;
        s.BiasInput2[i] = 0;
        s.BiasInput3[i] = 0;
        s.BiasInput4[i] = 0;
        s.BiasInput5[i] = 0;
        s.BiasInput6[i] = 0;
    }
    s.EstimatedDeviation = 0;
    s.EstimatedBiasA = 0;
    s.EstimatedBiasB = 0;
    s.BiasCoverageFactor = 0;
    s.BiasSpareValue = 0;
    s.BiasCoverageFactorFormat = "#,##0.0000";
    s.BiasConfidence = 0.95;
    s.BiasConfidenceFormat = "##0.00";
    s.BiasAnalysisDone = false;
    s.BiasCoverageFactorEntered = false;
}

// The reliability models of the SU (0) and the MTE (1).
void resetReliabilityModels(AnalysisState& s) {
    for (int p = 0; p <= 1; ++p) {
        // The coefficients are numbered 1 to 3 within each model, while the models themselves are
        // numbered from 0. The coefficient formats are reset as a whole further down instead of by
        // this loop.
        for (int c = 1; c <= 3; ++c) {
            s.RelCoefficients[p][c] = 0;
        }
        s.RelModelName[p].clear();
        s.RelIntervalUnits[p].clear();
        s.RelBOPFormat[p].clear();
        s.RelAOPFormat[p].clear();
        s.RelEOPFormat[p].clear();
        s.ElapsedTimeUnits[p].clear();
        s.RelPctSource[p].clear();
        s.RelModelIndex[p] = 0;
        s.RelInterval[p] = 0;
        s.RelBOP[p] = 0;
        s.RelAOP[p] = 0;
        s.RelEOP[p] = 0;
        s.ElapsedTime[p] = 0;
        s.ElapsedTimeInIntervalUnits[p] = 0;
        s.RelIntervalFormat[p] = "#,##0";
        s.ElapsedTimeFormat[p] = "#,##0";
        s.RelCoefficientFormat[p] = {};
    }
}

// Printing and the report heading.
void resetPrinting(AnalysisState& s) {
    s.IncludeRiskReport = false;
    s.IncludeParameterPlots = false;
    s.IncludeUncertaintyReport = false;
    s.IncludeErrorPlot = false;
    s.PrintPreviewMode = false;
    s.ExportInProgress = false;
    s.PrintDialogActive = false;
    s.PrintDialogShown = false;
    s.PrintCaller.clear();
    s.IncludeOrganization = false;
    s.IncludeDepartment = false;
    s.IncludeApprovingDept = false;
    s.IncludeSubmitter = false;
    s.IncludeApprover = false;
    s.IncludeRemarks = false;
    s.IncludeFileName = false;
    s.TabDelimited = true; // the data summary's delimiter: one of the two is always chosen
    s.CommaDelimited = false;
    // These five headings take the constant kBlankHeading60, whereas the remarks are emptied with
    // clear(). Code that asks whether a heading was filled in has to compare with that constant.
    s.ReportOrganization = kBlankHeading60;
    s.ReportDepartment = kBlankHeading60;
    s.ReportApprovingDept = kBlankHeading60;
    s.ReportSubmitter = kBlankHeading60;
    s.ReportApprover = kBlankHeading60;
    s.ReportRemarks.clear();
}

} // namespace

// Can be run without NewAnalysis, but then the tolerance limits, the baseline, the file name and
// the saved-state snapshot stay as they were, since none of them is set here.
void ResetAnalysisData(AnalysisState& s) {
    // These three are cleared ahead of FormatUncertaintyRatio, which is handed the same state;
    // after it, the call would still find the values of the analysis before.
    s.SUBiasStdDev = 0;
    s.TestUncertainty = 0;
    s.ShowLimitsNotOffsets = 0;
    FormatUncertaintyRatio(s); // the ratio panels show the reset state
    // The braces deduce an array of three const char* although the literals differ in length,
    // which is the element type clearBoxes loops over.
    clearBoxes(std::array{"MTESystemIDBox", "MTEModelNumberBox", "MTEDescriptionBox"});

    resetMeasuringSystem(s);
    clearBoxes(std::array{"SystemIDBox", "SUModelNumberBox", "SUDescriptionBox"});

    s.FalseAcceptUnits = "%";
    s.FalseRejectUnits = "%";
    s.DistributionParamsPending = true;
    s.SUPlotShowLimits = true;
    s.PlotShowsSU = false;

    resetObservedPctWorksheet(s);
    resetGuardbands(s);
    resetErrorPlotAndTable(s);
    resetSamples(s);
    resetBiasAnalysis(s);
    resetReliabilityModels(s);
    resetPrinting(s);

    // Comes after the error-source tables have been emptied, so that no reset in this method wipes
    // what it loads into the state.
    ReadErrorSourceNames(s);
}

// The SU tolerance's offsets and parts, and the parts' masks: those of the analysis before would
// show the new one's parts with its decimals (a % of reading typed 0.50 there padded 0.5 here).
static void clearToleranceParts(AnalysisState& s) {
    // Only the values and masks are reset here. The texts typed for them are emptied by
    // ForgetTypedOffsetTexts, and NewAnalysis needs both, or an old text would remain beside a new
    // 0.
    s.SUUpperOffset = 0;
    s.SULowerOffset = 0;
    s.SUUpperFixedOffset = 0;
    s.SULowerFixedOffset = 0;
    s.SUUpperPctOfReading = 0;
    s.SULowerPctOfReading = 0;
    // The assignment runs from right to left, so the upper and lower parts end with the same mask.
    s.SUUpperFixedFormat = s.SULowerFixedFormat = "#,##0.0000";
    s.SUUpperPctFormat = s.SULowerPctFormat = "##0";
}

void NewAnalysis(AnalysisState& s) {
    ui().setBusy(true);
    // Runs first so that the assignments below have the last word on fields that both set, such as
    // SUPlotShowLimits and ErrorPlotScale.
    ResetAnalysisData(s);

    ForgetTypedOffsetTexts(s);
    s.SymmetricTolerances = false;

    // The analysis baseline from the baseline defaults.
    ReadBaselineDefaults(s);
    // Copies the Default fields that the call above has just refreshed. In the reverse order the
    // baseline would take the defaults of an earlier read.
    TakeBaselineDefaults(s);
    // Each of these three figures is held as a number, as a text, and as the number that text was
    // made from. They are set together after the copy: a default of 95 gives the text of 95 and a
    // text value of 95, so text and figure start in agreement.
    s.BaselineSUPctInTolText = GeneralNumberText(s.BaselineSUPctInTol);
    s.BaselineMTEPctInTolText = GeneralNumberText(s.BaselineMTEPctInTol);
    s.BaselineRatioText = GeneralNumberText(s.BaselineRatioNumerator);
    s.BaselineSUPctInTolTextValue = s.BaselineSUPctInTol;
    s.BaselineMTEPctInTolTextValue = s.BaselineMTEPctInTol;
    s.BaselineRatioTextValue = s.BaselineRatioNumerator;
    // TakeBaselineDefaults does not copy this option, so it is taken here.
    s.BaselineOption = s.DefaultBaselineOption;

    // Measuring system.
    clearBoxes(kMTEIdentificationBoxes);
    ui().setCaption("MTEParameterUnitsBox", "");
    s.MTENominal = 0;
    s.MTEUpperLimit = 0;
    s.MTELowerLimit = 0;
    s.MTEPctInTol = 0;
    s.ProcessUncertainty = 0;
    s.IncludeProcessUncertainty = 0;
    s.MTETotalFormat = "#,##0.0000";
    s.MTEFixedFormat = "#,##0.0000";
    s.MTEPctOfReadingFormat = "##0";
    s.MTEPlotShowLimits = true;
    s.MTEPlotUseSUTols = false;
    s.SUPlotRangeFactor = 1;
    s.MTEPlotRangeFactor = 1;
    s.ErrorPlotRangeFactor = 1;
    s.MTEPctInTolFormat = "##0.0000";

    // Subject unit.
    clearBoxes(kSUIdentificationBoxes);
    s.SUMode = 0;
    s.SUUpperLimit = 0;
    s.SULowerLimit = 0;
    s.SUPhysLimit = 0;
    s.SUPctInTol = 0;
    s.SUModeFormat = "#,##0.0000";
    s.UpperLimitFormat = "#,##0.0000";
    s.LowerLimitFormat = "#,##0.0000";
    s.PhysicalLimitFormat = "#,##0.0000";
    s.DistributionParamsPending = true;
    s.SUPlotShowLimits = true;
    s.SUPctInTolFormat = "##0.0000";
    s.ErrorPlotReference = "SU";
    s.ErrorPlotNominalUnits.clear();
    s.ErrorPlotScale = 1;

    // Tolerance offsets, units and the MTE error limit parts.
    s.MeasurementArea.clear();
    s.SUOffsetUnits.clear();
    s.MTEOffsetUnits.clear();
    // The scales return to 1 along with the emptied unit names, so that no scale of the earlier
    // units stays beside an empty name.
    s.SUOffsetScale = 1;
    s.MTEOffsetScale = 1;
    clearToleranceParts(s);
    s.MTETotalErrorLimit = 0;
    s.MTEFixedErrorLimit = 0;
    s.MTEPctOfReading = 0;
    s.OffsetsInUse = false;

    // Two-sided tolerance; the symmetric and physical limit check boxes show the analysis's
    // flags (a tick left from the analysis before was no choice of this one, and COMPUTE RISKS
    // would have compared the tick, not the flag, with its last run).
    ui().setControlValue("TwoSideOption", 1);
    ui().setControlValue("PhysLimitRequired", 0);
    ui().setControlValue("chk_Symmetric", 0);
    // Exactly one of the three tolerance flags is true, and it matches the option set in the
    // window above. Controls and flags are set separately, so a change to one side needs the same
    // change on the other.
    s.ToleranceTwoSided = true;
    s.ToleranceSingleUpper = false;
    s.ToleranceSingleLower = false;
    s.PhysLimitRequired = false;
    s.PhysLimitEntered = false;

    // Equivalent accuracy ratio options and the results.
    s.EqRatioBeep = true;
    s.EqRatioCompute = true;
    s.EqRatioBasisFalseAccept = true;
    s.FalseAcceptRisk = 0;
    s.FalseRejectRisk = 0;
    s.EquivalentRatio = 0;
    s.EquivalentRatioText.clear();
    s.ModeUnits.clear();
    s.SUUnitsExponent = 0;
    s.MTEUnitsExponent = 0;
    // ResetAnalysisData has already set both sizes to 0, so this second run clears no readings and
    // only sets the figures and formats of each sample again.
    resetSamples(s);
    // The means are not among the fields resetSamples clears.
    s.SampleMean[1] = 0;
    s.SampleMean[2] = 0;

    // Set before the caption, which is built from it.
    s.AnalysisFileName = kUntitledFileName;
    ui().setCaption("Veltrax", "Veltrax - " + s.AnalysisFileName);

    s.OperationFailed = false;
    // Ends true while DataChanged ends false: a new analysis has inputs to compute but no change
    // to save, so the two flags cannot stand in for each other.
    s.InputsChanged = true;
    s.RiskOptionChanged = false;
    s.BaselineComputed = false;
    s.WarnedPctInTol100 = false;
    s.WarnedUpperPhysLimit = false;
    s.WarnedPhysLimitAtMode = false;
    s.ReportRemarks.clear();

    // The report option windows fill themselves from the new analysis when next shown.
    ui().unloadWindow("PrintOpt");
    ui().unloadWindow("PrintDialog");

    // The snapshot follows the resets above, so that it records the new analysis and not a mixture
    // with the one before.
    RecordSavedState(s);
    // Cleared after the calls above, so that a change flagged during the reset does not leave the
    // new analysis marked as changed.
    s.DataChanged = false;
    s.LastSUPctInTol = 0;
    s.LastBaselineMTEPctInTol = 0;
}

// The list holds addresses because a braced list of the strings themselves would hold copies, and
// the fields would keep their old texts. Each gets the marker kNoTypedText, so a field added to
// the worksheet must be listed here too.
void ForgetTypedOffsetTexts(AnalysisState& s) {
    for (std::string* text : {&s.SUUpperOffsetText, &s.SULowerOffsetText, &s.SUUpperFixedText,
                              &s.SULowerFixedText, &s.SUUpperPctText, &s.SULowerPctText,
                              &s.MTEOffsetText, &s.MTEFixedCompareText, &s.MTEFixedText}) {
        *text = kNoTypedText;
    }
}

// Copies from the state's own Default fields and reads no file, so the caller must have filled
// them with ReadBaselineDefaults. The baseline texts are left to the caller.
void TakeBaselineDefaults(AnalysisState& s) {
    // Shown with the figures' own decimals: the settings file keeps no typed mask.
    for (std::string* format : {&s.BaselineRatioNumeratorFormat, &s.BaselineRatioDenominatorFormat,
                                &s.BaselineMTEPctInTolFormat, &s.BaselineSUPctInTolFormat}) {
        format->clear();
    }
    s.BaselineRatioNumerator = s.DefaultRatioNumerator;
    s.BaselineRatioDenominator = s.DefaultRatioDenominator;
    s.BaselineMTEPctInTol = s.DefaultMTEPctInTol;
    s.BaselineSUPctInTol = s.DefaultSUPctInTol;
    s.BaselineFalseAcceptRisk = s.DefaultFalseAcceptRisk;
    s.BaselineFalseRejectRisk = s.DefaultFalseRejectRisk;
    s.BaselineFalseAcceptUnits = s.DefaultFalseAcceptUnits;
    s.BaselineFalseRejectUnits = s.DefaultFalseRejectUnits;
    // Depends on the units copied just above, so it must stay after them. Each risk picks its own
    // mask: with "%" for false accepts and "ppm" for false rejects, the first gets "##0.00" and
    // the second "##0". The comparison is exact, so "PPM" would get two decimals.
    s.BaselineFalseAcceptFormat = s.BaselineFalseAcceptUnits == "ppm" ? "##0" : "##0.00";
    s.BaselineFalseRejectFormat = s.BaselineFalseRejectUnits == "ppm" ? "##0" : "##0.00";
}

} // namespace vx
