// The shared analysis state: every variable that describes the current analysis (SU and MTE
// data, options, worksheet data, results) and the program's run (paths, formats, flags).
//
// Windows read and write it directly; the engine computes into it; the file layer resets,
// reads and writes it. Member names are the variable names used throughout the program.
// Flags of the analysis are bool (written to files as -1 / 0); values that the program keeps
// as check-box values (0 off, 1 on, any non-zero on) are int. Texts are UTF-8.
//
// Indices follow the program's own numbering: where a table runs from 1 to n the array has
// n + 1 elements and element 0 is unused; a two-index variable V(j, k) is V[j][k].
//
// The default member values are the values a new analysis starts from, so a freshly
// constructed state is a usable new analysis; NewAnalysis/ResetAnalysisData set them again
// explicitly for a running program.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace vx {

inline constexpr int kMaxSampleReadings = 200; // readings per measurement sample
inline constexpr int kErrorSourceRows = 9;     // rows 0..8 of the uncertainty table
inline constexpr int kCorrelationSize = 11;    // CorrelationMatrix is 0..10 x 0..10

// A fixed-width text of the report heading: 60 blanks for "empty".
inline const std::string kBlankHeading60(60, ' ');

// The sentinel that marks "no typed text stored" in the tolerance offset worksheet memories.
inline const std::string kNoTypedText = "wazoo";

// Infinite degrees of freedom in an error-source text: the infinity sign. Analysis files keep
// it as the single byte 165 (the sign's code in the Symbol font).
inline const std::string kInfinityText = "\u221E";

// A number kept beside the text that shows it rounded: the value a figure was computed as. It
// stands for the text while the text is the very one it was shown with (a typed or another text
// reads as it is written). Without a value (kept false) it may still tell whose its text is: the
// user's typing (users), or a text the program wrote without its number (neither), which no
// reader may turn into a number (ErrorSourceCell).
struct KeptFigure {
    std::string text;
    double value = 0;
    bool kept = false;
    bool users = false;

    const double* valueFor(const std::string& shown) const {
        return kept && !shown.empty() && shown == text ? &value : nullptr;
    }
};

// The baseline risks, in %, that the baseline model gives for the shipped default baseline (4 : 1,
// SU 72 %, MTE 85 % in tolerance, the consumer's convention): its figures in full, so that the
// default baseline shows, prints and files what Compute Baseline Risks gives on the same inputs
// (4.1048 % and 3.7542 % to four decimals; 1 - J / Pacc and Pin - J of the model at 40 digits).
inline constexpr double kShippedBaselineFalseAcceptRisk = 4.104775531062354;
inline constexpr double kShippedBaselineFalseRejectRisk = 3.754195362998549;

// The multipliers of the units listed last for a measurement area, by list position 0..n-1,
// with element -1 (no selection) always 0. A position outside -1..n-1 also reads 0.
class UnitMultiplierList {
public:
    // Bounds -1..n-1, every element 0.
    void resize(int n) { values_.assign(static_cast<std::size_t>(n < 0 ? 0 : n) + 1, 0.0); }
    void set(int i, double m) {
        if (i >= 0 && i + 1 < static_cast<int>(values_.size())) {
            values_[static_cast<std::size_t>(i) + 1] = m;
        }
    }
    double operator[](int i) const {
        return i >= -1 && i + 1 < static_cast<int>(values_.size())
                   ? values_[static_cast<std::size_t>(i) + 1]
                   : 0.0;
    }
    int upperBound() const { return static_cast<int>(values_.size()) - 2; } // n - 1

private:
    std::vector<double> values_{0.0};
};

// The screen colour scheme (0x00BBGGRR) that a colour takes when the settings file stores
// none: a readable light scheme, so that a first run does not show black on black.
namespace default_colors {
inline constexpr double BackColorMain = 0xE0E0E0;       // light grey window
inline constexpr double ForeColorHeading = 0x800000;    // navy headings
inline constexpr double ForeColorLabels = 0x000000;     // black labels
inline constexpr double BackColorInfoBox = 0xFFFFFF;    // white entry boxes
inline constexpr double ForeColorInfoBox = 0x000000;    // black entries
inline constexpr double BackColorResultsBox = 0xE1FFFF; // pale yellow results
inline constexpr double ForeColorResultsBox = 0x800000; // navy results
inline constexpr double BackColorLabels = 0xE0E0E0;     // labels on the window's grey
inline constexpr double ForeColorScreenLabels = 0x000000;
} // namespace default_colors

// The locale's separators every analysis state of the program's run starts with: start-up reads
// them from the system's locale (ReadLocaleSeparators), and a state built afterwards has them as
// the one start-up filled.
struct RunSeparators {
    char thousands = ',';
    char decimal = '.';
};
RunSeparators& StartingSeparators();

struct AnalysisState {
    // ---------------------------------------------------------------- run-wide values (start-up)
    std::string HomeDirectory;
    std::string UnitsDatabasePath;
    bool UnitsDatabaseOpen = false; // a units database has been opened and its areas listed
    std::string HelpFilePath;
    std::string KestriumHomeDirectory; // the sibling program's home folder as last learnt
    char ThousandSeparator = StartingSeparators().thousands;
    char DecimalSeparator = StartingSeparators().decimal;
    double ScreenScaleX = 1.0;
    double ScreenScaleY = 1.0;
    int TwipsPerPixelX = 12;
    int TwipsPerPixelY = 12;
    int CaptionHeight = 0;
    int FrameHeight = 0;
    int FrameWidth = 0;
    int MenuHeight = 0;
    int VScrollWidth = 0;
    double Pi = 3.14159265358979; // pi to 15 significant digits: the value every risk and plot of
                                  // the program is computed with
    double Ln10 = 2.302585092994046;
    std::string SymbolFontName;
    bool StartupPending = false;
    // The reports' left and top margins, inches from the paper's edges to the body (the print
    // set-up window's margin boxes); at start-up those the report layout is designed with.
    double LeftMargin = 0.875;
    double TopMargin = 0.75;
    // The main window's Print and Print Preview stay off for the rest of the run (the user
    // chose to go on without a printer).
    bool PrintCommandsDisabled = false;

    // Screen colour scheme and bold fonts from the settings file (colours 0x00BBGGRR held as
    // the numbers the file stores; bold flags 0 off, non-zero on).
    double BackColorMain = default_colors::BackColorMain;
    double ForeColorHeading = default_colors::ForeColorHeading;
    double ForeColorLabels = default_colors::ForeColorLabels;
    double BackColorInfoBox = default_colors::BackColorInfoBox;
    double ForeColorInfoBox = default_colors::ForeColorInfoBox;
    double BackColorResultsBox = default_colors::BackColorResultsBox;
    double ForeColorResultsBox = default_colors::ForeColorResultsBox;
    double BackColorLabels = default_colors::BackColorLabels;
    double ForeColorScreenLabels = default_colors::ForeColorScreenLabels;
    int FontBoldHeading = 0;
    int FontBoldLabels = 0;
    int FontBoldInfoBox = 0;
    int FontBoldResultsBox = 0;
    int FontBoldTextLabel = 0;
    int FontBoldTextBox = 0;
    int FontBoldScreenLabels = 0;
    int FontBoldOptionLabels = 0;

    // ---------------------------------------------------------------- file identity and flags
    std::string AnalysisFileName = "(Untitled)";
    float AnalysisFileVersion = 0; // format version of the analysis file opened last
    bool DataChanged = false;
    int AnalysisFileWrites = 0; // analysis files written whole in this run (one more per save)
    bool OperationFailed = false;
    bool InputsChanged = true;
    bool RiskOptionChanged = false;
    bool BaselineComputed = false;
    bool WarnedPctInTol100 = false;
    bool WarnedUpperPhysLimit = false;
    bool WarnedPhysLimitAtMode = false;
    bool DistributionParamsPending = true;
    bool SilentValidation = false;
    std::string AnalysisScope = "Both"; // "Both", "SU" or "MTE"
    bool ResultsStale = false;
    bool FormLoading = false;
    bool ModeChanged = false;
    bool ComputeRequested = false;  // the COMPUTE RISKS command is running
    bool ExitInProgress = false;    // File > Exit is running
    bool MTEOffsetBoxTyped = false; // a key went down in the MTE total box since its last entry
    std::string CallingFormName;    // the window that opened a worksheet or dialog

    // ---------------------------------------------------------------- subject unit (SU)
    double SUMode = 0;
    double SUUpperLimit = 0;
    double SULowerLimit = 0;
    double SUPhysLimit = 0;
    double SUPctInTol = 0;
    std::string SUModeFormat = "#,##0.0000";
    int ModeDecimals = 0;        // decimals typed in the nominal value
    int ModeControlDecimals = 0; // significant decimals of the nominal value as shown
    int ModeMagnitude = 0;       // 0 for |SUMode| <= 1, else log10 |SUMode| rounded (ties even)
    std::string UpperLimitFormat = "#,##0.0000";
    std::string LowerLimitFormat = "#,##0.0000";
    std::string PhysicalLimitFormat = "#,##0.0000";
    std::string SUPctInTolFormat = "##0.0000";
    std::string ModeUnits;
    double SUBiasStdDev = 0;
    bool ToleranceTwoSided = true;
    bool ToleranceSingleUpper = false;
    bool ToleranceSingleLower = false;
    bool SymmetricTolerances = false;
    bool PhysLimitRequired = false;
    bool PhysLimitEntered = false;
    int ShowLimitsNotOffsets = 0; // 0 "Limits" (absolute), 1 "Tolerances" (offsets)
    bool WorksheetActive = false;
    bool GuardbandWorksheetOpen = false; // the guardband worksheet is loaded

    // SU bias distribution, derived by the SU statistics.
    std::string SUDistribution; // "Normal", "LogNormal", "Exponential" or "Uniform"
    int SUDistributionCase = 0; // 1..9 once derived
    bool SULimitFlagA = false;  // bounded below, extends upward
    bool SULimitFlagB = false;  // bounded above, extends downward
    double SULowerQuantile = 0; // InvNorm((1 - p) / 2)
    double SUUpperQuantile = 0; // InvNorm(1 - (1 - p) / 2)
    double SUExpRateNorm = 0;
    double SUExpRate = 0;
    double SULogNormalSigma = 0;
    double SULogNormalW = 0;
    bool SUPlotRecompute = false;

    // ---------------------------------------------------------------- measuring system (MTE)
    double MTENominal = 0;
    double MTEUpperLimit = 0;
    double MTELowerLimit = 0;
    double MTEPctInTol = 0;
    std::string MTEPctInTolFormat = "##0.0000";
    int MTESpecMode = 0; // 0 error limits, 1 uncertainty
    double MTEStandardUncertainty = 0;
    double MTECoverageFactor = 0; // k of the MTE limit; 0 or less: not yet known
    double MTEDegreesOfFreedom = 0;
    std::string MTEStandardUncertaintyFormat = "#,##0.0000";
    bool MTEStandardUncertaintyEntered = false;
    bool MTECoverageFactorEntered = false;
    double TestUncertainty = 0;
    double ProcessUncertainty = 0;
    std::string ProcessUncertaintyFormat = "#,##0.000"; // display mask of ProcessUncertainty
    double TotalEffectiveDf = 0;
    double ProcessEffectiveDf = 0;
    int IncludeProcessUncertainty = 0; // check-box value
    int IncludeMTEBias = -1;           // flag, True = -1

    // ---------------------------------------------------------------- tolerance offsets and units
    std::string MeasurementArea;
    std::string SUOffsetUnits;
    std::string MTEOffsetUnits;
    double SUOffsetScale = 1;
    double MTEOffsetScale = 1;
    double SUUpperOffset = 0;
    double SULowerOffset = 0;
    double SUUpperFixedOffset = 0;
    double SULowerFixedOffset = 0;
    double SUUpperPctOfReading = 0;
    double SULowerPctOfReading = 0;
    std::string SUUpperFixedFormat = "#,##0.0000";
    std::string SULowerFixedFormat = "#,##0.0000";
    std::string SUUpperPctFormat = "##0";
    std::string SULowerPctFormat = "##0";
    double MTETotalErrorLimit = 0;
    double MTEFixedErrorLimit = 0;
    double MTEPctOfReading = 0;
    std::string MTETotalFormat = "#,##0.0000";
    std::string MTEFixedFormat = "#,##0.0000";
    std::string MTEPctOfReadingFormat = "##0";
    bool OffsetsInUse = false;
    bool OffsetDisplayToleranceUnits = true;
    int SUUnitsExponent = 0;
    int MTEUnitsExponent = 0;
    UnitMultiplierList UnitMultipliers; // the units list filled last (LoadUnitsCombo)
    std::string SUUpperOffsetText = kNoTypedText;
    std::string SULowerOffsetText = kNoTypedText;
    std::string SUUpperFixedText = kNoTypedText;
    std::string SULowerFixedText = kNoTypedText;
    std::string SUUpperPctText = kNoTypedText;
    std::string SULowerPctText = kNoTypedText;
    std::string MTEOffsetText = kNoTypedText;
    std::string MTEFixedCompareText = kNoTypedText;
    std::string MTEFixedText = kNoTypedText;

    // ---------------------------------------------------------------- computed results and options
    double FalseAcceptRisk = 0;
    double FalseRejectRisk = 0;
    double EquivalentRatio = 0;
    std::string FalseAcceptUnits = "%";
    std::string FalseRejectUnits = "%";
    std::string FalseAcceptFormat = "##0.00";
    std::string FalseRejectFormat = "##0.00";
    std::string EquivalentRatioText;
    bool EqRatioBeep = true;
    bool EqRatioCompute = true;
    bool EqRatioBasisFalseAccept = true;
    int FalseAcceptConvention = 0;  // 0 consumer, 1 producer
    bool ZeroResultFailure = false; // the in-tolerance integral came out 0 (guardband solvers)
    bool SolvingEqRatio = false;    // the equivalent ratio search is running: baseline quiet
    bool RisksUpToDate = false;     // risk inputs and guardband switch match the snapshot
    bool RisksUpToDate2 = false;    // no guardband setting changed since the snapshot
    bool BaselineUpToDate = false;  // baseline inputs match the snapshot
    bool ComputePending = false;    // the progress window runs a computation on activation
    bool ComputeWorksheetEqRatio = false; // ... the guardband worksheet's ratio run

    // ---------------------------------------------------------------- computation snapshot
    // Copies of the inputs of the last successful computation ("Last" + input name).
    double LastNominal = 0;
    double LastUpperLimit = 0;
    double LastLowerLimit = 0;
    double LastSUPctInTol = 0;
    double LastPhysicalLimit = 0;
    double LastMTENominal = 0;
    double LastMTEUpperLimit = 0;
    double LastMTELowerLimit = 0;
    double LastMTEPctInTol = 0;
    double LastProcessUncertainty = 0;
    double LastTestUncertainty = 0;
    int LastIncludeUncertainty = 0; // check-box value
    double LastMTEDegreesOfFreedom = 0;
    double LastMTEStandardUncertainty = 0;
    bool LastTwoSided = false;
    bool LastSingleUpper = false;
    bool LastSingleLower = false;
    int LastPhysLimitRequired = 0; // value of the PhysLimitRequired check box
    int LastBaselineRatioA = 0;    // baseline values rounded half to even
    int LastBaselineRatioB = 0;
    int LastBaselineMTEPctInTol = 0;
    int LastBaselineSUPctInTol = 0;
    bool LastIncludeGuardbands = false;
    double LastUpperGuardband = 0;
    double LastLowerGuardband = 0;

    // ---------------------------------------------------------------- baseline
    double BaselineRatioNumerator = 4;
    double BaselineRatioDenominator = 1;
    double BaselineMTEPctInTol = 85;
    double BaselineSUPctInTol = 72;
    double BaselineFalseAcceptRisk = kShippedBaselineFalseAcceptRisk;
    double BaselineFalseRejectRisk = kShippedBaselineFalseRejectRisk;
    std::string BaselineFalseAcceptUnits = "%";
    std::string BaselineFalseRejectUnits = "%";
    std::string BaselineFalseAcceptFormat = "##0.00";
    std::string BaselineFalseRejectFormat = "##0.00";
    std::string BaselineSUPctInTolText = "72";
    std::string BaselineMTEPctInTolText = "85";
    std::string BaselineRatioText = "4";
    // The numbers those texts stand for (the baseline window shows them again with both).
    double BaselineSUPctInTolTextValue = 72;
    double BaselineMTEPctInTolTextValue = 85;
    double BaselineRatioTextValue = 4;
    std::string BaselineOption = "User"; // "User" or "Z540"
    // The masks the baseline's entries were typed with ("" for none: the figure's own
    // decimals); every place that shows one shows at least these decimals beside its own mask.
    std::string BaselineRatioNumeratorFormat;
    std::string BaselineRatioDenominatorFormat;
    std::string BaselineMTEPctInTolFormat;
    std::string BaselineSUPctInTolFormat;
    double BaselineRatio = 0;
    bool BaselineOptionChanged = false; // the baseline window's OK changed the convention
    bool BaselineFormLoaded = false;    // the baseline analysis window is loaded

    // Baseline defaults from the settings file.
    double DefaultRatioNumerator = 4;
    double DefaultRatioDenominator = 1;
    double DefaultMTEPctInTol = 85;
    double DefaultSUPctInTol = 72;
    double DefaultFalseAcceptRisk = kShippedBaselineFalseAcceptRisk;
    std::string DefaultFalseAcceptUnits = "%";
    std::string DefaultFalseAcceptFormat = "##0.00";
    int DefaultProducerCriterion = 0; // 0 consumer, 1 producer
    double DefaultFalseRejectRisk = kShippedBaselineFalseRejectRisk;
    std::string DefaultFalseRejectUnits = "%";
    std::string DefaultFalseRejectFormat = "##0.00";
    std::string DefaultBaselineOption = "User";
    double DefaultRatio = 4; // DefaultRatioNumerator / DefaultRatioDenominator

    // ---------------------------------------------------------------- uncertainty worksheet
    // ErrorSourceTable(row, column): rows 0..8, columns 1..6; ReportErrorSourceTable has a row 9.
    std::array<std::array<std::string, 7>, kErrorSourceRows> ErrorSourceTable{};
    std::array<std::array<std::string, 7>, kErrorSourceRows + 1> ReportErrorSourceTable{};
    // ErrorSourceValues(row, column): beside the limits, % confidence, uncertainty and degrees of
    // freedom of ErrorSourceTable, the value the worksheet computed for a text it shows rounded
    // (an uncertainty found from limits, limits from an uncertainty, a sample's standard
    // deviation); read by ErrorSourceCell while the cell holds that text. Files keep the texts.
    std::array<std::array<KeptFigure, 7>, kErrorSourceRows> ErrorSourceValues{};
    std::array<std::array<double, kCorrelationSize>, kCorrelationSize> CorrelationMatrix{};
    std::array<std::string, kCorrelationSize> CorrelationVariableNames{};
    // ErrorSourceNames(row): the user's names of the editable rows 2..6 and 8.
    std::array<std::string, kErrorSourceRows> ErrorSourceNames{"",
                                                               "",
                                                               "MTE Resolution",
                                                               "Data Acquisition",
                                                               "Stress Response",
                                                               "Ancillary",
                                                               "Miscellaneous",
                                                               "",
                                                               "SU Resolution"};
    bool UncertaintyWorksheetOpen = false;
    bool UncertaintyScreenOpen = false; // the uncertainty worksheet MTEError is open
    // The uncertainty worksheet's mailboxes: the command word its Form Control button acts on
    // ("Random", "Correlations"; never cleared by it), and a reload of its "MTE Bias" row at
    // its next repaint.
    std::string FormControlCommand;
    bool BiasRowPending = false;
    bool SiblingDataImported = false; // Kestrium's data were imported (the worksheet clears it)
    // The sample the data entry worksheet edits: 1 the MTE sample, 2 the SU sample; written by
    // the uncertainty worksheet before it opens that window, never cleared.
    int DataEntryTarget = 0;

    // ---------------------------------------------------------------- measurement samples
    // Sample k = 1 MTE, k = 2 SU; readings j = 1..200: SampleReadings[j][k].
    std::array<std::array<double, 3>, kMaxSampleReadings + 1> SampleReadings{};
    std::array<std::array<int, 3>, kMaxSampleReadings + 1> SampleReadingDecimals{};
    std::array<int, 3> SampleSize{};
    std::array<double, 3> SampleMean{};
    std::array<double, 3> SampleStdDev{};
    std::array<double, 3> SampleCoverageFactor{};
    std::array<double, 3> SampleLimits{};
    std::array<double, 3> SampleSpareValue1{};
    std::array<double, 3> SampleSpareValue2{};
    std::array<std::string, 3> SampleFormat{"#", "#", "#"};
    std::array<int, 3> SampleEntryMode{};
    std::array<int, 3> SampleUseMeanStdDev{};
    // The confidence level of each sample as a fraction (0.95) and its display mask in
    // percent; taken again from the uncertainty worksheet whenever the data entry worksheet
    // opens, not stored in the analysis file.
    std::array<double, 3> SampleConfidence{};
    std::array<std::string, 3> SampleConfidenceFormat{};
    std::array<std::array<std::string, 3>, kMaxSampleReadings + 1> SampleReadingFormat{};
    std::array<bool, 3> SampleUncertaintyTyped{}; // the Random row's uncertainty was typed
    // RowUncertaintyEntered(row), rows 0..8 of the uncertainty table used: the row was last
    // entered as a standard uncertainty (true) or as error limits (false).
    std::array<bool, kCorrelationSize> RowUncertaintyEntered{};

    // ---------------------------------------------------------------- sibling program exchange
    // Reading texts of the exchange files (readings 0..200 by samples 0..2): 1 the deviation
    // from the nominal, 2 the reading.
    std::array<std::array<std::string, 3>, kMaxSampleReadings + 1> LinkReadingText1{};
    std::array<std::array<std::string, 3>, kMaxSampleReadings + 1> LinkReadingText2{};
    // The sibling's error limits, % confidence and standard uncertainty per row (1..8 used).
    std::array<std::string, 11> LinkImportField1{};
    std::array<std::string, 11> LinkImportField2{};
    std::array<std::string, 11> LinkImportField3{};
    std::array<int, 3> LinkImportSampleCount{}; // readings taken over per sample (1, 2)
    bool SiblingImportPending = false; // an import with tolerance data awaits the worksheet

    // Which samples hold readings, as prepared for the bias analysis (count > 0: present).
    std::array<long, 3> SampleSizeLong{};

    // ---------------------------------------------------------------- bias analysis
    // BiasInput1..6 for i = 1 (MTE) and 2 (SU); element 0 unused. The analysis file and the
    // uncertainty worksheet know them by these names; the estimation (engine/BiasAnalysis.h)
    // reads and writes them through accessors named by their meaning:
    //   BiasInput1 mean uncertainty, BiasInput2 post-test in-tolerance probability,
    //   BiasInput3 bias estimate, BiasInput4 confidence limit of the estimate,
    //   BiasInput5 prior tolerance limit, BiasInput6 prior % in-tolerance;
    //   EstimatedBiasB = uncertainty of the MTE bias estimate, EstimatedBiasA = of the SU one.
    std::array<double, 3> BiasInput1{};
    std::array<double, 3> BiasInput2{};
    std::array<double, 3> BiasInput3{};
    std::array<double, 3> BiasInput4{};
    std::array<double, 3> BiasInput5{};
    std::array<double, 3> BiasInput6{};
    double EstimatedDeviation = 0;
    double EstimatedBiasA = 0;
    double EstimatedBiasB = 0;
    double BiasCoverageFactor = 0;
    double BiasSpareValue = 0;
    double BiasProcessRSS = 0; // process standard uncertainty added to each sample mean
    std::string BiasCoverageFactorFormat = "#,##0.0000";
    double BiasConfidence = 0.95;
    std::string BiasConfidenceFormat = "##0.00";
    bool BiasAnalysisDone = false;
    bool BiasCoverageFactorEntered = false;

    // ---------------------------------------------------------------- % in-tolerance worksheet
    double ObservedPctInTol = 0;
    double ObsPctValue2 = 0;
    double ObsLegacyValue1 = 0;
    double ObsLegacyValue2 = 0;
    double ObsAOPInTol = 0;
    double ObsToleranceOffset = 0;
    std::string ObservedPctFormat = "#,##0.000";
    std::string ObsPctFormat2 = "#,##0.000";
    int ObsLegacyFlag1 = 0;
    int ObsLegacyFlag2 = 0;
    int ObservingUnitOption = 0;
    std::string ObsPctParameter = "SU";
    bool ObsPctFromMain = false; // the worksheet was opened from the main window
    std::string ObsManufacturer;
    std::string ObsModelNumber;
    std::string ObsDescription;
    std::string ObsParameterName;
    std::string ObsOffsetUnits;
    bool IgnoreGuardbandsOption = false; // "Ignore Guardbands": observed risks at the tolerances

    // ---------------------------------------------------------------- guardbands
    double UpperGuardbandMultiplier = 1;
    double LowerGuardbandMultiplier = 1;
    std::string UpperGuardbandFormat = "#,###";
    std::string LowerGuardbandFormat = "#,###";
    double UpperKFactor = 0;
    double LowerKFactor = 0;
    std::string UpperKFactorFormat = "#,##0.0000";
    std::string LowerKFactorFormat = "#,##0.0000";
    bool UpperKFactorEntered = false;
    bool LowerKFactorEntered = false;
    bool IncludeGuardbands = false;
    bool GuardbandsChanged = false; // a guardband entry or symmetry changed since computing
    bool GuardbandLimitsOption = false;
    bool SymmetricGuardbandLimits = false;
    bool SymmetricGuardbandMultipliers = false;
    bool SymmetricKFactors = false;
    int GuardbandMode = 0;
    double WorksheetFalseAcceptRisk = 0;
    double WorksheetFalseRejectRisk = 0;
    double WorksheetEqRatio = 0;
    std::string WorksheetFalseAcceptUnits = "%";
    std::string WorksheetFalseRejectUnits = "%";
    bool WorksheetIncludeEqRatio = false;
    bool WorksheetEqRatioComputed = false;
    // The decision risk plot's last complete sweep: points 1..RiskPlotPointCount (0 to 31) of
    // the swept value and the two risks in percent (element 0 unused; elements past the count
    // keep earlier sweeps' values), and the range texts it was swept over.
    int RiskPlotPointCount = 0;
    std::array<double, 32> RiskPlotX{};
    // The x values of a % in-tolerance sweep are the parameter's standard uncertainty (in its
    // display units) rather than the % in-tolerance: the sweep's "Show Uncertainty".
    bool RiskPlotXIsUncertainty = false;
    std::array<double, 32> RiskPlotFalseAccept{}; // the analysis's risks, in full precision
    std::array<double, 32> RiskPlotFalseReject{};
    std::string RiskPlotLowerText;
    std::string RiskPlotUpperText;
    bool RiskPlotStale = true;
    bool GuardbandResultsStale = true;

    // ---------------------------------------------------------------- reliability models
    // Per parameter p = 0 SU, 1 MTE; RelCoefficients[p][c] for c = 1..3.
    std::array<std::array<double, 4>, 2> RelCoefficients{};
    // The mask of a coefficient typed in the reliability worksheet ([p][c], the decimals typed,
    // a typed zero kept), empty for one fitted or read without its mask.
    std::array<std::array<std::string, 4>, 2> RelCoefficientFormat{};
    std::array<std::string, 2> RelModelName{};
    int ReliabilityParameter = 0; // the worksheet's parameter: 0 SU, 1 MTE
    std::array<std::string, 2> RelIntervalUnits{};
    std::array<std::string, 2> RelBOPFormat{};
    std::array<std::string, 2> RelAOPFormat{};
    std::array<std::string, 2> RelEOPFormat{};
    std::array<std::string, 2> ElapsedTimeUnits{};
    std::array<std::string, 2> RelPctSource{};
    std::array<int, 2> RelModelIndex{};
    std::array<double, 2> RelInterval{};
    std::array<double, 2> RelBOP{};
    std::array<double, 2> RelAOP{};
    std::array<double, 2> RelEOP{};
    std::array<double, 2> ElapsedTime{};
    std::array<double, 2> ElapsedTimeInIntervalUnits{};
    std::array<std::string, 2> RelIntervalFormat{"#,##0", "#,##0"};
    std::array<std::string, 2> ElapsedTimeFormat{"#,##0", "#,##0"};
    // The 40-point rule of the reliability averages, elements 1..40, for the interval of the
    // last average that asked for new nodes (reused while a coefficient search runs).
    std::array<double, 42> ReliabilityGaussNodes{};
    std::array<double, 42> ReliabilityGaussWeights{};

    // ---------------------------------------------------------------- plots
    // The distribution plots' titles, set by each plot window as it loads.
    std::string SUPlotTitle;
    std::string MTEPlotTitle;
    std::string ErrorPlotTitle;
    // The SU and MTE plots' "Show Tolerance &Limits" (True) marks the limits with their values
    // ("Lower Limit"), "Show &Tolerances" (False) as signed offsets from the centre ("Lower
    // Tolerance"). The error plot sets its flag True before every drawing and labels its
    // reference lines as offsets from the sample's mean.
    bool SUPlotShowLimits = true;
    bool MTEPlotShowLimits = true;
    bool ErrorPlotShowLimits = false;
    bool PlotShowsSU = false;
    bool SUPlotOpen = false;
    bool MTEPlotOpen = false;
    bool MTEPlotRecompute = false;
    std::string
        RiskPlotVariable; // what the decision risk plot sweeps ("SUPctInTol", "Veltrax", ...)
    bool PlotShowsMTE = false;
    // The process error window lies on the SU or MTE window that opened it.
    bool ErrorPlotFromSUPlot = false;
    // Draw once: a window with its guard set draws only when its painted flag is clear.
    bool SUPlotPainted = false;
    bool MTEPlotPainted = false;
    bool SUPlotPaintGuard = false;
    bool MTEPlotPaintGuard = false;
    bool SUPlotUseMTETols = false;
    bool MTEPlotUseSUTols = false;
    std::string ErrorPlotReference = "SU";
    std::string ErrorPlotNominalUnits;
    double ErrorPlotScale = 1;
    double SUPlotRangeFactor = 1;
    double MTEPlotRangeFactor = 1;
    double ErrorPlotRangeFactor = 1;
    bool MTEPlotIncludeProcess = false;
    std::string ErrorPlotUnits;

    // Plot ranges (parameter units) and the MTE plot's spread.
    double SUPlotXMin = 0;
    double SUPlotXMax = 0;
    double MTEPlotXMin = 0;
    double MTEPlotXMax = 0;
    double MTEPlotStdDev = 0;
    double MTEPlotDf = 0; // 0 means infinite
    double ErrorPlotXMin = 0;
    double ErrorPlotXMax = 0;
    double ErrorPlotXSpan = 0;
    double PlotRangeLower = 0; // unzoomed range of a LogNormal SU distribution
    double PlotRangeUpper = 0;
    double ErrorPlotLowerRef = 0;
    double ErrorPlotUpperRef = 0;

    // Density curves: row i = (normalised abscissa u in column 1, density in column 2), rows
    // from 1; marks 1..5 on the same normalised scale (0, 1, centre, lower, upper).
    std::array<std::array<float, 3>, 103> SUCurve{};
    int SUCurvePoints = 0;
    std::array<float, 6> SUCurveMarks{};
    float SUCurvePeak = 0;
    std::array<std::array<float, 3>, 102> MTECurve{};
    std::array<float, 6> MTECurveMarks{};
    float MTECurvePeak = 0;
    std::array<std::array<float, 3>, 102> ErrorCurve{};
    std::array<float, 6> ErrorCurveMarks{};
    float ErrorCurvePeak = 0;

    // ---------------------------------------------------------------- printing and report heading
    bool IncludeRiskReport = false;
    bool IncludeParameterPlots = false;
    bool IncludeUncertaintyReport = false;
    bool IncludeErrorPlot = false;
    bool PrintPreviewMode = false;
    bool ExportInProgress = false;
    bool PrintDialogActive = false;
    bool PrintDialogShown = false;
    std::string PrintCaller;
    bool IncludeOrganization = false;
    bool IncludeDepartment = false;
    bool IncludeApprovingDept = false;
    bool IncludeSubmitter = false;
    bool IncludeApprover = false;
    bool IncludeRemarks = false;
    bool IncludeFileName = false;
    bool TabDelimited = true; // a new analysis files its data summary with tabs
    bool CommaDelimited = false;
    std::string ReportOrganization = kBlankHeading60;
    std::string ReportDepartment = kBlankHeading60;
    std::string ReportApprovingDept = kBlankHeading60;
    std::string ReportSubmitter = kBlankHeading60;
    std::string ReportApprover = kBlankHeading60;
    std::string ReportRemarks;
    std::string DefaultReportFont;
    std::string ReportFontName; // the report body font; empty draws in "Arial"

    // ---------------------------------------------------------------- saved-state snapshot
    // The main window's entries as they were when the analysis last matched its file.
    std::string SavedSystemID;
    std::string SavedParameterID;
    std::string SavedQualifier1;
    std::string SavedQualifier2;
    std::string SavedSUModelNumber; // model number and description boxes: an edit there is a
    std::string SavedSUDescription; // change of the analysis too (they are saved in the file)
    std::string SavedModeUnits;
    double SavedNominal = 0;
    double SavedUpperLimit = 0;
    double SavedLowerLimit = 0;
    double SavedSUPctInTol = 0;
    double SavedPhysicalLimit = 0;
    std::string SavedMTESystemID;
    std::string SavedMTEParameterID;
    std::string SavedMTEQualifier1;
    std::string SavedMTEQualifier2;
    std::string SavedMTEModelNumber;
    std::string SavedMTEDescription;
    double SavedMTENominal = 0;
    double SavedMTEUpperLimit = 0;
    double SavedMTELowerLimit = 0;
    double SavedMTEPctInTol = 0;
    double SavedProcessUncertainty = 0;
    int SavedIncludeUncertainty = 0;
    int SavedIncludeUncertaintyCheck = 0;
    int SavedSymmetric = 0;
    int SavedBiasInclude = -1;
    double SavedBaselineFalseAcceptRisk = kShippedBaselineFalseAcceptRisk;
    double SavedBaselineFalseRejectRisk = kShippedBaselineFalseRejectRisk;
    double SavedBaselineRatioA = 4;
    double SavedBaselineRatioB = 1;
    double SavedFalseRejectRisk = 0;
    double SavedFalseAcceptRisk = 0;
    double SavedEquivalentRatio = 0;
    std::string SavedEquivalentRatioText;
    int SavedIncludeGuardbands = 0;
    double SavedUpperGuardband = 1;
    std::string SavedUpperGuardbandFormat = "#,###";
    double SavedLowerGuardband = 1;
    std::string SavedLowerGuardbandFormat = "#,###";
};

// The program-wide state. Engine routines take the state by reference so that tests can
// build their own; windows use this accessor.
AnalysisState& state();

} // namespace vx
