// The readers of the analysis file: the start common to every version, the reader of versions
// 1.11 to 1.512 (whose lines are those of the current format less the lines a version does not
// yet hold) and the readers of versions 1.1 and 1.0.
//
// A file is read into a copy of the state and into a list of what the main window must show;
// only a file read whole is taken over, so that a failed read leaves the analysis and the
// window as the caller left them.
#include "engine/EffectiveDegreesOfFreedom.h"
#include "engine/ErrorSourceRows.h"
#include "engine/UiService.h"
#include "files/core/AnalysisFile.h"
#include "files/core/ErrorSourceNames.h"
#include "files/core/NewAnalysis.h"
#include "files/core/RecordText.h"
#include "files/core/ShownTexts.h"
#include "files/core/TextFile.h"
#include "files/plain/IdentificationBoxes.h"
#include "frame/plain/NumberFormat.h"
#include "frame/plain/NumberText.h"
#include "uncertainty/plain/MeasurementSample.h"
#include "uncertainty/plain/ProcessUncertainty.h"
#include "units/plain/UnitsConversion.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace vx {

namespace {

// The items of the file in sequence, read as the types the file's lines hold.
class ItemReader {
public:
    explicit ItemReader(RecordReader in) : in_(std::move(in)) {}

    bool atEnd() const { return in_.atEnd(); }
    std::string text() { return in_.readText(); }
    double number() { return in_.readNumber(); }
    // Below 2^128 - 2^103 a value rounds to a finite single (the largest is 3.4028235E+38).
    float single() { return static_cast<float>(inRange(number(), 3.4028235677973366e38)); }
    // Integers are rounded half to even; 16-bit and 32-bit values outside their range do not
    // belong in the file.
    int integer16() { return static_cast<int>(rounded(-32768, 32767)); }
    long integer32() { return static_cast<long>(rounded(-2147483648.0, 2147483647.0)); }
    bool flag() { return integer16() != 0; } // any non-zero value is True (-1 or 1)
    // A power of ten and a count of decimals that display masks are built from: beyond what a
    // double can show they do not belong in the file.
    int exponent() { return static_cast<int>(rounded(-kMaxMaskExponent, kMaxMaskExponent)); }
    int decimals() { return static_cast<int>(rounded(-32768, kMaxMaskDecimals)); }
    bool logical() { return in_.readLogical(); }

private:
    static double inRange(double v, double limit) {
        if (std::fabs(v) >= limit) {
            throw RecordError("Overflow");
        }
        return v;
    }
    double rounded(double low, double high) {
        const double v = std::nearbyint(number());
        if (v < low || v > high) {
            throw RecordError("Overflow");
        }
        return v;
    }
    RecordReader in_;
};

// The versions a reader knows, as single-precision values.
constexpr float kVersion10 = 1.0f;
constexpr float kVersion11 = 1.1f;
constexpr float kVersion112 = 1.12f;
constexpr float kVersion114 = 1.14f;
constexpr float kVersion115 = 1.15f;
constexpr float kVersion15 = 1.5f;
constexpr float kVersion1511 = 1.511f;
constexpr float kVersion1512 = 1.512f;
constexpr float kAcceptedVersions[] = {1.0f,  1.1f, 1.11f, 1.12f, 1.13f,  1.14f, 1.15f,
                                       1.16f, 1.2f, 1.5f,  1.51f, 1.511f, 1.512f};

bool isAcceptedVersion(float version) {
    for (const float v : kAcceptedVersions) {
        if (version == v) {
            return true;
        }
    }
    return false;
}

using Screen = AnalysisFileScreen;

class Reader {
public:
    // shown: the record of the texts shown that the file ends with, when it was read before;
    // the table's cells and the masks it holds are then taken as shown.
    Reader(ItemReader& in, AnalysisState& n, Screen& screen, float version,
           const ShownTexts* shown = nullptr)
        : in_(in), n_(n), screen_(screen), version_(version), shown_(shown) {}

    void readCurrent(); // versions 1.11 to 1.512
    void readVersion11();
    void readVersion10();
    // The record of the texts shown, when the file holds one that reads whole.
    const std::optional<ShownTexts>& shownTexts() const { return found_; }
    // Whether a record was there and any of it was set aside: one that does not read whole, or
    // (read with it) a line that does not show its figure.
    bool shownTextsSetAside() const { return setAside_; }
    // The number texts of the table's lines that were set aside, their cells left empty.
    const std::vector<SetAsideTableText>& tableTextsSetAside() const { return tableTextsSetAside_; }

private:
    void sidednessAndPhysicalLimit();
    void box(const char* name) { screen_.boxes.emplace_back(name, in_.text()); }
    void identification(const IdentificationBoxes& names);
    void identificationOfVersion10(const IdentificationBoxes& names);
    void subjectValues();
    void measuringValues();
    void errorSourceRows(int columns);
    void correlations();
    void copyToReport(bool numbersOnly = false);
    void keepComputedValues();
    void baselineRisksAndLastInputs(bool withGuardbandLine);
    void eqRatioAndProcessUncertainty();
    void errorSourceNames();
    void plotOptionsAndConvention();
    void toleranceUnits();
    void entryOptions();
    void rebuildMTEPctOfReading();
    void deriveSUUnitsExponent();
    void modeUnitsAgain();
    void samples();
    void observedAndGuardband();
    void biasAnalysis();
    void guardbandFactors();
    void reliabilityModels();
    void reportHeading();
    void readShownTexts();
    const ShownText* shown(const std::string& key) const;
    void showShownTexts();
    void rebuildReportRow0();

    ItemReader& in_;
    AnalysisState& n_;
    Screen& screen_;
    float version_;
    const ShownTexts* shown_;
    std::optional<ShownTexts> found_;
    bool setAside_ = false;
    std::vector<SetAsideTableText> tableTextsSetAside_;
};

void Reader::sidednessAndPhysicalLimit() {
    n_.ToleranceTwoSided = in_.flag();
    n_.ToleranceSingleUpper = in_.flag();
    n_.ToleranceSingleLower = in_.flag();
    screen_.twoSided = n_.ToleranceTwoSided;
    screen_.singleUpper = n_.ToleranceSingleUpper;
    screen_.singleLower = n_.ToleranceSingleLower;
    n_.PhysLimitRequired = in_.integer32() != 0; // the check box's value, 1 or -1 when on
    in_.text();                                  // always False
    screen_.physLimitRequired = n_.PhysLimitRequired;
    n_.PhysLimitEntered = in_.flag();
}

void Reader::identification(const IdentificationBoxes& names) {
    for (const char* name : names) {
        box(name);
    }
}

// Version 1.0 keeps manufacturer, model number and description as one text.
void Reader::identificationOfVersion10(const IdentificationBoxes& names) {
    std::string text = in_.text();
    std::string part1, part2, part3;
    SplitIdentification(text, part1, part2, part3);
    screen_.boxes.emplace_back(names[0], part1);
    screen_.boxes.emplace_back(names[1], part2);
    screen_.boxes.emplace_back(names[2], part3);
    for (size_t i = 3; i < names.size(); ++i) {
        box(names[i]);
    }
}

void Reader::subjectValues() {
    n_.ModeUnits = in_.text();
    n_.SUMode = in_.number();
    n_.SUUpperLimit = in_.number();
    n_.SULowerLimit = in_.number();
    n_.SUPctInTol = in_.number();
    n_.SUPhysLimit = in_.number();
    n_.DistributionParamsPending = in_.flag();
}

void Reader::measuringValues() {
    n_.MTENominal = in_.number();
    n_.MTEUpperLimit = in_.number();
    n_.MTELowerLimit = in_.number();
    n_.MTEPctInTol = in_.number();
    n_.TestUncertainty = in_.number();
}

void Reader::errorSourceRows(int columns) {
    // The number texts of the lines are read as their writer meant them: by the decimal
    // separator the texts tell together (WriterDecimalOf), where one of them can be read two ways.
    std::vector<std::vector<std::string>> texts(9, std::vector<std::string>(7));
    std::vector<std::string> numberTexts;
    for (int r = 1; r <= 8; ++r) {
        for (int c = 1; c <= columns; ++c) {
            texts[r][c] = in_.text();
            if (c != 5) {
                numberTexts.push_back(texts[r][c]);
            }
        }
    }
    const WriterDecimal writer = WriterDecimalOf(numberTexts);
    for (int r = 1; r <= 8; ++r) {
        ForgetErrorSourceValues(n_, r);
        for (int c = 1; c <= columns; ++c) {
            // The description (column 5) is a name; the other columns are number texts, or the
            // figures the worksheet computed behind the texts it showed (shown again once the
            // rows are read whole: uncertainty::KeepComputedValues). A file with the record of
            // the texts shown holds the texts, and the figures in that record.
            const std::string& text = texts[r][c];
            const ShownText* given = c != 4 && c != 5 ? shown(ErrorSourceCellKey(r, c)) : nullptr;
            if (given && !given->figure) {
                if (ShownTextIsLine(given->text, text)) {
                    n_.ErrorSourceTable[r][c] = ShownTextFromFile(given->text, LocaleSeparators());
                    continue;
                }
                setAside_ = true; // another number than the line's: the line's text
                given = nullptr;
            }
            double figure = 0;
            if (shown_ && given) {
                figure = *given->figure;
            }
            if (c != 4 && c != 5 && (given || (!shown_ && ReadHeldFigure(text, figure)))) {
                n_.ErrorSourceTable[r][c] = GeneralNumberText(figure, LocaleSeparators());
                n_.ErrorSourceValues[r][c] = KeptFigure{n_.ErrorSourceTable[r][c], figure, true};
            } else if (c == 5) {
                n_.ErrorSourceTable[r][c] = ErrorSourceTextFromFile(text);
            } else if (auto number = ErrorSourceNumberFromFile(text, LocaleSeparators(), writer)) {
                n_.ErrorSourceTable[r][c] = std::move(*number);
            } else {
                // A text no figure can be taken from as its writer meant it, whatever the
                // desktop: the cell stays empty, and the user is told.
                n_.ErrorSourceTable[r][c].clear();
                tableTextsSetAside_.push_back(SetAsideTableText{r, c, text});
            }
        }
    }
}

void Reader::correlations() {
    for (int i = 1; i <= 9; ++i) {
        for (int j = i + 1; j <= 10; ++j) {
            n_.CorrelationMatrix[i][j] = in_.number();
        }
    }
}

// Rows 1 to 8 of the report's table in the report's order of the rows: every column, or the
// number columns alone.
void Reader::copyToReport(bool numbersOnly) {
    for (int c = 1; c <= 6; ++c) {
        if (numbersOnly && (c == 4 || c == 5)) {
            continue;
        }
        for (int r = 1; r <= 8; ++r) {
            n_.ReportErrorSourceTable[r][c] = n_.ErrorSourceTable[kErrorSourceDisplayOrder[r]][c];
        }
    }
}

// The samples' figures computed again from their readings, then the values the worksheet
// computed behind the table's texts (the figures the file holds, or as far as older files' texts
// tell them) and the texts it shows them with, before the degrees of freedom are summed from
// them; the report's copy shows those texts.
void Reader::keepComputedValues() {
    uncertainty::KeepSampleFiguresFromReadings(n_);
    // A text of the lines is taken beside a figure by the rule a text of the record is: one rule
    // for a text, wherever it comes from, so that the analysis saved reads back as it was read.
    uncertainty::KeepComputedValues(n_, [](const std::string& text, double figure) {
        return ShownTextSpellsFigure(ShownTextToFile(text, LocaleSeparators()), figure);
    });
    // The texts shown beside the figures, as they were shown, where they spell them; another
    // text stays as the figure shows.
    for (int r = 1; shown_ && r <= 8; ++r) {
        for (const int c : {1, 2, 3, 6}) {
            const ShownText* given = shown(ErrorSourceCellKey(r, c));
            if (given && given->figure && !ShownTextSpellsFigure(given->text, *given->figure)) {
                setAside_ = true;
            } else if (given && given->figure) {
                n_.ErrorSourceTable[r][c] = ShownTextFromFile(given->text, LocaleSeparators());
                n_.ErrorSourceValues[r][c] =
                    KeptFigure{n_.ErrorSourceTable[r][c], *given->figure, true};
            }
        }
    }
    copyToReport(true);
}

void Reader::baselineRisksAndLastInputs(bool withGuardbandLine) {
    n_.BaselineRatioNumerator = in_.number();
    n_.BaselineRatioDenominator = in_.number();
    n_.BaselineMTEPctInTol = in_.number();
    n_.BaselineSUPctInTol = in_.number();
    // Shown with their figures' decimals, unless the record keeps the masks they were typed with.
    for (std::string* format :
         {&n_.BaselineRatioNumeratorFormat, &n_.BaselineRatioDenominatorFormat,
          &n_.BaselineMTEPctInTolFormat, &n_.BaselineSUPctInTolFormat}) {
        format->clear();
    }
    n_.BaselineRatio = in_.number();
    n_.BaselineFalseAcceptRisk = in_.number();
    n_.BaselineFalseAcceptUnits = in_.text();
    n_.BaselineFalseRejectRisk = in_.number();
    n_.BaselineFalseRejectUnits = in_.text();
    n_.FalseAcceptRisk = in_.number();
    n_.FalseAcceptUnits = in_.text();
    n_.FalseRejectRisk = in_.number();
    n_.FalseRejectUnits = in_.text();
    n_.EquivalentRatio = in_.number();
    n_.EquivalentRatioText = in_.text();

    n_.LastNominal = in_.number();
    n_.LastUpperLimit = in_.number();
    n_.LastLowerLimit = in_.number();
    n_.LastSUPctInTol = in_.number();
    n_.LastPhysicalLimit = in_.number();
    n_.LastMTENominal = in_.number();
    n_.LastMTEUpperLimit = in_.number();
    n_.LastMTELowerLimit = in_.number();
    n_.LastMTEPctInTol = in_.number();
    n_.LastTwoSided = in_.flag();
    n_.LastSingleUpper = in_.flag();
    n_.LastSingleLower = in_.flag();
    n_.LastPhysLimitRequired = in_.integer16();
    n_.LastTestUncertainty = in_.number();
    n_.LastBaselineRatioA = in_.integer16();
    n_.LastBaselineRatioB = in_.integer16();
    n_.LastBaselineMTEPctInTol = in_.integer16();
    n_.LastBaselineSUPctInTol = in_.integer16();
    if (withGuardbandLine) {
        n_.LastIncludeGuardbands = in_.flag();
        n_.LastUpperGuardband = in_.number();
        n_.LastLowerGuardband = in_.number();
        n_.LastMTEDegreesOfFreedom = in_.number();
        n_.LastMTEStandardUncertainty = in_.number();
    }
}

void Reader::eqRatioAndProcessUncertainty() {
    n_.EqRatioBeep = in_.flag();
    n_.EqRatioCompute = in_.flag();
    n_.EqRatioBasisFalseAccept = in_.flag();
    n_.ProcessUncertainty = in_.number();
    n_.IncludeProcessUncertainty = in_.integer16();
    // The include flag read from the file is no change of the inputs.
    n_.LastIncludeUncertainty = n_.IncludeProcessUncertainty;
}

void Reader::errorSourceNames() {
    n_.IncludeMTEBias = in_.integer16();
    for (int k = 1; k <= 8; ++k) {
        n_.ErrorSourceNames[k] = in_.text();
    }
}

void Reader::plotOptionsAndConvention() {
    n_.MTEPlotIncludeProcess = in_.flag();
    n_.ErrorPlotReference = in_.text();
    n_.ErrorPlotUnits = in_.text();
    n_.ErrorPlotNominalUnits = in_.text();
    n_.SUPlotShowLimits = in_.flag();
    n_.MTEPlotShowLimits = in_.flag();
    n_.ErrorPlotShowLimits = in_.flag();
    n_.FalseAcceptConvention = in_.integer16();
}

void Reader::toleranceUnits() {
    n_.MeasurementArea = in_.text();
    n_.SUOffsetUnits = in_.text();
    n_.SUOffsetScale = in_.number();
    n_.UpperLimitFormat = in_.text();
    n_.LowerLimitFormat = in_.text();
    n_.SUModeFormat = in_.text();
    n_.PhysicalLimitFormat = in_.text();
    n_.SUUpperOffset = in_.number();
    n_.SUUpperFixedOffset = in_.number();
    n_.SUUpperPctOfReading = in_.number();
    n_.SULowerOffset = in_.number();
    n_.SULowerFixedOffset = in_.number();
    n_.SULowerPctOfReading = in_.number();
    n_.MTEOffsetUnits = in_.text();
    n_.MTEOffsetScale = in_.number();
    n_.MTETotalFormat = in_.text();
    n_.MTEFixedFormat = in_.text();
    n_.MTETotalErrorLimit = in_.number();
    n_.MTEFixedErrorLimit = in_.number();
    n_.MTEPctOfReading = in_.number();
    // The nominal shows the decimals it was typed with, which its mask keeps.
    n_.ModeDecimals = std::min(CountDecimals(n_.SUModeFormat, kPointSeparators), kMaxMaskDecimals);
}

void Reader::entryOptions() {
    n_.MTESpecMode = in_.integer16();
    n_.MTEDegreesOfFreedom = in_.number();
    n_.MTEStandardUncertainty = in_.number();
    n_.MTEStandardUncertaintyFormat = in_.text();
    n_.MTEStandardUncertaintyEntered = in_.flag();
    n_.IncludeGuardbands = in_.flag();
    n_.SUUnitsExponent = in_.exponent();
}

// The layout holds no mask for the MTE % of reading: it shows the decimals of its figure (the
// decimals the total error limit has beyond the fixed part's tell them only at a nominal of
// order 1: 0.031 % of 10 V adds four decimals to a fixed 0.01 and would show "0.03"). A file
// with the record of the texts shown gives the mask it was shown with. Nor for the SU % of
// reading parts, which show the decimals of their figures likewise (0.5, never the "##0" of a new
// analysis, which shows it as 1), or the mask the record gives.
void Reader::rebuildMTEPctOfReading() {
    n_.MTEPctOfReadingFormat = FigureMask(n_.MTEPctOfReading);
    screen_.mtePctOfReading = FormatNumber(n_.MTEPctOfReading, n_.MTEPctOfReadingFormat);
    n_.SUUpperPctFormat = FigureMask(n_.SUUpperPctOfReading);
    n_.SULowerPctFormat = FigureMask(n_.SULowerPctOfReading);
}

// The SU units exponent from the SU offset units and scale (a zero scale becomes 1). An
// exponent beyond what a double can show is refused as a stored one is.
void Reader::deriveSUUnitsExponent() {
    ComputeSUUnitsExponent(n_);
    if (std::abs(n_.SUUnitsExponent) > kMaxMaskExponent) {
        throw RecordError("Overflow");
    }
}

// A "ppm" MTE exponent stored as 6 at a nominal whose own is another comes with masks to match
// (AdoptPpmMTEUnitsExponent).
void Reader::modeUnitsAgain() {
    n_.ModeUnits = in_.text();
    n_.MTEUnitsExponent = in_.exponent();
    AdoptPpmMTEUnitsExponent(n_);
}

void Reader::samples() {
    for (int k = 1; k <= 2; ++k) {
        const int count = in_.integer16();
        // The readings fill arrays of 200; a count beyond them is no analysis file's.
        if (count < 0 || count > kMaxSampleReadings) {
            throw RecordError("Sample count out of range");
        }
        n_.SampleSize[k] = count;
        n_.SampleMean[k] = in_.number();
        n_.SampleStdDev[k] = in_.number();
        n_.SampleFormat[k] = in_.text();
        n_.SampleSpareValue1[k] = in_.number();
        n_.SampleSpareValue2[k] = in_.number();
        n_.SampleCoverageFactor[k] = in_.number();
        n_.SampleLimits[k] = in_.number();
        // A stored -1 is 1; -32768 has no positive 16-bit value and is held as 32767.
        n_.SampleUseMeanStdDev[k] = std::min(std::abs(in_.integer16()), 32767);
        for (int j = 1; j <= count; ++j) {
            n_.SampleReadings[j][k] = in_.number();
            n_.SampleReadingDecimals[j][k] = in_.decimals();
        }
        n_.SampleEntryMode[k] = in_.integer16();
        n_.SampleUncertaintyTyped[k] = in_.flag();
    }
}

void Reader::observedAndGuardband() {
    n_.ObservedPctInTol = in_.number();
    n_.ObservedPctFormat = in_.text();
    n_.ObsPctValue2 = in_.number();
    n_.ObsPctFormat2 = in_.text();
    n_.ObsLegacyFlag1 = in_.integer16();
    n_.ObsLegacyFlag2 = in_.integer16();
    n_.ObsLegacyValue1 = in_.number();
    n_.ObsLegacyValue2 = in_.number();
    n_.ObsPctParameter = in_.text();
    n_.ObsManufacturer = in_.text();
    n_.ObsModelNumber = in_.text();
    n_.ObsDescription = in_.text();
    n_.ObsParameterName = in_.text();
    n_.ObsAOPInTol = in_.number();
    n_.ObsToleranceOffset = in_.number();
    n_.ObsOffsetUnits = in_.text();
    n_.ObservingUnitOption = in_.integer16();

    n_.UpperGuardbandMultiplier = in_.number();
    n_.LowerGuardbandMultiplier = in_.number();
    n_.GuardbandLimitsOption = in_.flag();
    n_.SymmetricGuardbandLimits = in_.flag();
    n_.WorksheetFalseAcceptRisk = in_.number();
    n_.WorksheetFalseRejectRisk = in_.number();
    n_.WorksheetFalseAcceptUnits = in_.text();
    n_.WorksheetFalseRejectUnits = in_.text();
    n_.WorksheetEqRatio = in_.number();
    n_.WorksheetIncludeEqRatio = in_.flag();
    n_.WorksheetEqRatioComputed = in_.flag();
    // The stored worksheet risks count as current.
    n_.RiskPlotStale = false;
    n_.GuardbandResultsStale = false;
}

void Reader::biasAnalysis() {
    for (int i = 1; i <= 2; ++i) {
        n_.BiasInput1[i] = in_.number();
        n_.BiasInput2[i] = in_.number();
        n_.BiasInput3[i] = in_.number();
        n_.BiasInput4[i] = in_.number();
        n_.BiasInput5[i] = in_.number();
        n_.BiasInput6[i] = in_.number();
    }
    n_.EstimatedDeviation = in_.number();
    n_.BiasAnalysisDone = in_.flag();
    n_.EstimatedBiasA = in_.number();
    n_.EstimatedBiasB = in_.number();
    n_.BiasCoverageFactor = in_.number();
    n_.BiasCoverageFactorFormat = in_.text();
    n_.BiasSpareValue = in_.number();
    n_.BiasConfidence = in_.number();
    n_.BiasConfidenceFormat = in_.text();
    n_.BiasCoverageFactorEntered = in_.flag();
}

void Reader::guardbandFactors() {
    n_.UpperGuardbandFormat = in_.text();
    n_.LowerGuardbandFormat = in_.text();
    n_.UpperKFactor = in_.number();
    n_.UpperKFactorFormat = in_.text();
    n_.UpperKFactorEntered = in_.flag();
    n_.LowerKFactor = in_.number();
    n_.LowerKFactorFormat = in_.text();
    n_.LowerKFactorEntered = in_.flag();
    n_.SymmetricKFactors = in_.flag();
}

void Reader::reliabilityModels() {
    for (int p = 0; p <= 1; ++p) {
        for (int c = 1; c <= 3; ++c) {
            n_.RelCoefficients[p][c] = in_.number();
        }
        n_.RelCoefficientFormat[p] = {}; // the record of the texts shown gives typed ones
        n_.RelModelName[p] = in_.text();
        n_.RelModelIndex[p] = in_.integer16();
        n_.RelInterval[p] = in_.number();
        n_.RelIntervalFormat[p] = in_.text();
        n_.RelIntervalUnits[p] = in_.text();
        n_.RelBOP[p] = in_.number();
        n_.RelBOPFormat[p] = in_.text();
        n_.RelAOP[p] = in_.number();
        n_.RelAOPFormat[p] = in_.text();
        n_.RelEOP[p] = in_.number();
        n_.RelEOPFormat[p] = in_.text();
        n_.ElapsedTime[p] = in_.number();
        n_.ElapsedTimeInIntervalUnits[p] = in_.number();
        n_.ElapsedTimeUnits[p] = in_.text();
        n_.ElapsedTimeFormat[p] = in_.text();
        n_.RelPctSource[p] = in_.text();
    }
}

void Reader::reportHeading() {
    const bool withApprovingDept = version_ > kVersion15;
    n_.IncludeRemarks = in_.logical();
    n_.ReportOrganization = ReportHeadingText(in_.text());
    n_.IncludeOrganization = in_.logical();
    n_.ReportDepartment = ReportHeadingText(in_.text());
    if (withApprovingDept) {
        n_.ReportApprovingDept = ReportHeadingText(in_.text());
    }
    n_.IncludeDepartment = in_.logical();
    n_.ReportSubmitter = ReportHeadingText(in_.text());
    n_.IncludeSubmitter = in_.logical();
    if (withApprovingDept) {
        n_.IncludeApprovingDept = in_.logical();
    }
    n_.ReportApprover = ReportHeadingText(in_.text());
    n_.IncludeApprover = in_.logical();
    n_.IncludeFileName = in_.logical();
    n_.TabDelimited = in_.logical();
    n_.CommaDelimited = in_.logical();
}

// The record of the texts shown after the report heading. Anything else there (no file of the
// program's) is left unread, as before the record was written. A record that does not read
// whole is set aside: the analysis is what the lines before it hold.
void Reader::readShownTexts() {
    try {
        if (in_.atEnd() || in_.text() != kShownTextsMarker) {
            return;
        }
        const int count = in_.integer16();
        if (count < 0 || count > kMaxShownTexts) {
            throw RecordError("Overflow");
        }
        ShownTexts texts;
        for (int i = 0; i < count; ++i) {
            std::string key = in_.text();
            ShownText entry{in_.text(), std::nullopt};
            const bool withFigure = in_.flag();
            const double figure = in_.number();
            if (withFigure) {
                entry.figure = figure;
            }
            texts[std::move(key)] = std::move(entry);
        }
        found_ = std::move(texts);
    } catch (const RecordError&) {
        found_.reset();
        setAside_ = true;
    }
}

const ShownText* Reader::shown(const std::string& key) const {
    if (!shown_) {
        return nullptr;
    }
    const auto it = shown_->find(key);
    return it == shown_->end() ? nullptr : &it->second;
}

// The masks the analysis showed its % in-tolerance and MTE % of reading with, where they are
// number masks; in place of another, said once, the mask made from the figure.
void Reader::showShownTexts() {
    const auto take = [&](const char* key, std::string& format, double figure) {
        const ShownText* mask = shown(key);
        if (!mask) {
            return false;
        }
        const bool numberMask = IsShownNumberMask(mask->text);
        format = numberMask ? mask->text : FigureMask(figure);
        setAside_ = setAside_ || !numberMask;
        return true;
    };
    take("SUPctInTolFormat", n_.SUPctInTolFormat, n_.SUPctInTol);
    take("MTEPctInTolFormat", n_.MTEPctInTolFormat, n_.MTEPctInTol);
    if (take("MTEPctOfReadingFormat", n_.MTEPctOfReadingFormat, n_.MTEPctOfReading)) {
        screen_.mtePctOfReading = FormatNumber(n_.MTEPctOfReading, n_.MTEPctOfReadingFormat);
    }
    // The SU % of reading parts' masks, where they were typed with more than their figures'
    // decimals (0.50); a mask that does not show its figure whole gives way to the figure's.
    for (const auto& [key, format, figure] :
         {std::tuple{"SUUpperPctFormat", &n_.SUUpperPctFormat, n_.SUUpperPctOfReading},
          std::tuple{"SULowerPctFormat", &n_.SULowerPctFormat, n_.SULowerPctOfReading}}) {
        if (take(key, *format, figure) && !MaskShowsFigureWhole(*format, figure)) {
            *format = FigureMask(figure);
        }
    }
    // The SU fixed parts' masks of a tolerance in other units than the nominal's.
    for (const auto& [key, format] : {std::pair{"SUUpperFixedFormat", &n_.SUUpperFixedFormat},
                                      std::pair{"SULowerFixedFormat", &n_.SULowerFixedFormat}}) {
        if (const ShownText* mask = shown(key); mask && IsShownNumberMask(mask->text)) {
            *format = mask->text;
        }
    }
    // The baseline entries' masks, where they were typed with more than their figures' decimals;
    // a mask that does not show its figure whole gives way to the figure's own decimals.
    for (const auto& [key, format, figure] : BaselineTypedMasks(n_)) {
        if (take(key, *format, figure) && !MaskShowsFigureWhole(*format, figure)) {
            format->clear();
        }
    }
    // The reliability coefficients typed with their masks; a mask that does not show its figure
    // whole gives way to the figure's general text.
    for (int p = 0; p <= 1; ++p) {
        for (int c = 1; c <= 3; ++c) {
            std::string& format = n_.RelCoefficientFormat[size_t(p)][size_t(c)];
            if (take(RelCoefficientFormatKey(p, c).c_str(), format,
                     n_.RelCoefficients[size_t(p)][size_t(c)]) &&
                !MaskShowsFigureWhole(format, n_.RelCoefficients[size_t(p)][size_t(c)])) {
                format.clear();
            }
        }
    }
    if (const ShownText* option = shown(kSUPlotTolOptionKey)) {
        n_.SUPlotUseMTETols = option->text == kSUPlotTolOptionMTE;
    }
}

// Row 0 ("MTE Bias") of the report's table, which the file does not hold, from the MTE data.
void Reader::rebuildReportRow0() {
    n_.ReportErrorSourceTable[0] = ReportMTEBiasRow(n_);
}

void Reader::readCurrent() {
    ForgetTypedOffsetTexts(n_);
    sidednessAndPhysicalLimit();
    identification(kSUIdentificationBoxes);
    subjectValues();
    identification(kMTEIdentificationBoxes);
    box("MTEParameterUnitsBox");
    measuringValues();

    if (version_ <= kVersion114) {
        errorSourceRows(4);
    } else {
        errorSourceRows(6);
        correlations();
    }
    copyToReport();
    baselineRisksAndLastInputs(version_ >= kVersion114);
    eqRatioAndProcessUncertainty();
    if (version_ > kVersion115) {
        errorSourceNames();
    }
    // The report names the stress row as the user does.
    const std::string& stressName = n_.ErrorSourceNames[4];
    n_.ReportErrorSourceTable[6][5] =
        TrimBlanks(stressName).empty() ? std::string("Stress Response") : stressName;

    plotOptionsAndConvention();
    n_.BaselineOption = "User";
    if (version_ >= kVersion1512) {
        n_.BaselineOption = in_.text();
    }
    toleranceUnits();
    n_.OffsetDisplayToleranceUnits = in_.flag();
    if (version_ >= kVersion112) {
        n_.SymmetricTolerances = in_.integer32() != 0; // the check box's value
    }
    if (version_ >= kVersion114) {
        entryOptions();
        if (version_ >= kVersion1511) {
            n_.GuardbandMode = in_.integer16();
        }
    }
    screen_.symmetric = n_.SymmetricTolerances;
    n_.ShowLimitsNotOffsets = 0;
    if (n_.ToleranceTwoSided) {
        screen_.lowerLimitEnabled = !n_.SymmetricTolerances;
    }
    rebuildMTEPctOfReading();
    modeUnitsAgain();
    // Files before 1.14 do not store the SU units exponent. It is derived from the units the
    // analysis keeps, those read last (a file of the program holds the same units in both
    // places), so that the analysis saved and read again derives nothing new.
    if (n_.ModeUnits != n_.SUOffsetUnits && !n_.MeasurementArea.empty() &&
        n_.SUUnitsExponent == 0) {
        deriveSUUnitsExponent();
    }
    samples();
    keepComputedValues();
    SumSquares(n_);
    observedAndGuardband();
    biasAnalysis();
    if (version_ >= kVersion114) {
        guardbandFactors();
    }
    if (version_ > kVersion114) {
        reliabilityModels();
        n_.ReportRemarks = in_.text();
    }
    if (version_ >= kVersion15) {
        reportHeading();
        readShownTexts();
        showShownTexts();
    }
    screen_.unloadPrintOpt = true;
    rebuildReportRow0();
    screen_.repaint = true;
}

void Reader::readVersion11() {
    ForgetTypedOffsetTexts(n_);
    sidednessAndPhysicalLimit();
    identification(kSUIdentificationBoxes);
    subjectValues();
    identification(kMTEIdentificationBoxes);
    box("MTEParameterUnitsBox");
    measuringValues();
    errorSourceRows(4);
    copyToReport();
    n_.ReportErrorSourceTable[6][5] = "Stress Response"; // these files hold no names
    baselineRisksAndLastInputs(false);
    eqRatioAndProcessUncertainty();
    plotOptionsAndConvention();
    n_.BaselineOption = "User";
    toleranceUnits();
    rebuildMTEPctOfReading();
    modeUnitsAgain();
    samples();
    keepComputedValues();
    deriveSUUnitsExponent();
    screen_.repaint = true;
}

void Reader::readVersion10() {
    ForgetTypedOffsetTexts(n_);
    n_.RowUncertaintyEntered.fill(false); // these files hold no error-source rows
    sidednessAndPhysicalLimit();
    identificationOfVersion10(kSUIdentificationBoxes);
    subjectValues();
    identificationOfVersion10(kMTEIdentificationBoxes);
    box("MTEParameterUnitsBox");
    measuringValues();
    baselineRisksAndLastInputs(false);
    eqRatioAndProcessUncertainty();
    n_.FalseAcceptConvention = in_.integer16();
    n_.BaselineOption = "User";
    toleranceUnits();
    deriveSUUnitsExponent();
    rebuildMTEPctOfReading();
}

// Shows on the main window what the file holds: the tolerance options and the physical limit
// check box and identification boxes first, as the reading of the rest relies on them.
void showSidednessAndIdentification(const Screen& screen) {
    UiService& u = ui();
    const std::pair<const char*, bool> options[] = {{"TwoSideOption", screen.twoSided},
                                                    {"SingleUpperOption", screen.singleUpper},
                                                    {"SingleLowerOption", screen.singleLower}};
    for (const auto& [name, on] : options) { // the selected option first
        if (on) {
            u.setControlValue(name, 1);
        }
    }
    for (const auto& [name, on] : options) {
        if (!on) {
            u.setControlValue(name, 0);
        }
    }
    u.setControlValue("PhysLimitRequired", screen.physLimitRequired ? 1 : 0);
    for (const auto& [name, text] : screen.boxes) {
        u.setCaption(name, text);
    }
}

void showRest(const Screen& screen) {
    UiService& u = ui();
    if (screen.symmetric) {
        u.setControlValue("chk_Symmetric", *screen.symmetric ? 1 : 0);
        u.setControlValue("optOffsets(0)", 1); // the "Limits" display
    }
    if (screen.lowerLimitEnabled) {
        u.setControlEnabled("LowerLimitBox", *screen.lowerLimitEnabled);
    }
    u.setCaption("MTEPctOfReadingBox", screen.mtePctOfReading);
    if (screen.unloadPrintOpt) {
        u.unloadWindow("PrintOpt");
    }
    if (screen.repaint) {
        u.yieldEvents();
    }
}

void refuse(const std::string& text, const std::string& fileName) {
    ui().setBusy(false);
    MsgBox(text, msg::Information, fileName);
}

// A mask of the % in-tolerance or the MTE % of reading that would show its figure, not 0, as 0
// gives way to the mask made from the figure, whether the record held it, the layout gave it or
// the analysis kept its own.
void keepFiguresVisible(ReadAnalysis& read) {
    AnalysisState& n = read.analysis;
    for (const auto& [format, figure] : {std::pair{&n.SUPctInTolFormat, n.SUPctInTol},
                                         std::pair{&n.MTEPctInTolFormat, n.MTEPctInTol}}) {
        if (!MaskShowsFigure(*format, figure)) {
            *format = FigureMask(figure);
        }
    }
    if (!MaskShowsFigure(n.MTEPctOfReadingFormat, n.MTEPctOfReading)) {
        n.MTEPctOfReadingFormat = FigureMask(n.MTEPctOfReading);
        read.screen.mtePctOfReading = FormatNumber(n.MTEPctOfReading, n.MTEPctOfReadingFormat);
    }
}

// The name a row of the table shows: its own, else its default name.
std::string tableRowName(const AnalysisState& s, int row) {
    static const char* const defaults[] = {
        "",          "MTE Random",    "MTE Resolution", "Data Acquisition", "Stress Response",
        "Ancillary", "Miscellaneous", "SU Random",      "SU Resolution"};
    if (row == 1 || row == 7) {
        return defaults[row];
    }
    const std::string name = TrimBlanks(s.ErrorSourceNames[size_t(row)]);
    return name.empty() ? defaults[row] : name;
}

} // namespace

std::string TableTextsSetAsideMessage(const AnalysisState& s,
                                      const std::vector<SetAsideTableText>& texts) {
    static const char* const headings[] = {
        "", "Error Limits", "% Confidence", "Uncertainty", "Include", "", "Degrees of Freedom"};
    std::string message =
        "Some numbers of the uncertainty table could not be read from the file as one figure: a "
        "comma or a point in them may separate decimals or thousands, or they hold no number. "
        "Their cells have been left empty; please enter them again:";
    for (const SetAsideTableText& t : texts) {
        message += std::string(kCrLf) + tableRowName(s, t.row) + ", " +
                   headings[std::clamp(t.column, 0, 6)] + ": \"" + t.text + "\"";
    }
    return message;
}

void SplitIdentification(std::string& text, std::string& part1, std::string& part2,
                         std::string& part3) {
    auto comma = text.find(',');
    if (comma == std::string::npos) {
        part1 = text;
        part2.clear();
        part3.clear();
        return;
    }
    part1 = text.substr(0, comma);
    text = text.substr(comma + 1);
    comma = text.find(',');
    if (comma == std::string::npos) {
        part2 = text;
        part3.clear();
        return;
    }
    part2 = text.substr(0, comma);
    part3 = text.substr(comma + 1);
}

std::optional<ReadAnalysis> ReadAnalysisFile(const AnalysisState& start,
                                             const std::string& fileName) {
    ui().setBusy(true);
    const auto readError = [&] {
        ui().setBusy(false);
        MsgBox("Error Reading Analysis Data", msg::Exclamation, fileName);
    };

    QString why;
    ReadFailure failure = ReadFailure::None;
    auto text =
        ReadRecordText(QString::fromStdString(fileName), kMaxAnalysisFileBytes, &why, &failure);
    if (!text) {
        if (failure == ReadFailure::NotAFile || failure == ReadFailure::TooLarge) {
            refuse(std::string("Not a valid Analysis file.") + kCrLf + why.toStdString(), fileName);
        } else {
            readError();
        }
        return std::nullopt;
    }
    const std::string whole = *text;
    ItemReader in(RecordReader::OfText(std::move(*text)));

    float version = 0;
    try {
        if (in.atEnd() || in.text() != kAnalysisFileIdentifier) {
            refuse("Not a valid Analysis file.", fileName);
            return std::nullopt;
        }
        version = in.single();
    } catch (const RecordError&) {
        readError();
        return std::nullopt;
    }
    if (!isAcceptedVersion(version)) {
        refuse("Invalid file structure.", fileName);
        return std::nullopt;
    }
    if (version == kVersion10) {
        ui().setBusy(false);
        const int answer = MsgBox("This file is from an earlier version of Veltrax.  If saved, it "
                                  "will be converted to Veltrax 1.6 format",
                                  msg::OkCancel + msg::Information, "Veltrax");
        if (answer == msg::Cancel) {
            return std::nullopt;
        }
        ui().setBusy(true);
    }

    ReadAnalysis read{start, {}};
    bool setAside = false;
    std::vector<SetAsideTableText> tableTexts;
    try {
        Reader reader(in, read.analysis, read.screen, version);
        if (version == kVersion10) {
            reader.readVersion10();
        } else if (version == kVersion11) {
            reader.readVersion11();
        } else {
            reader.readCurrent();
        }
        // The record of the texts shown comes last: with it, the file is read again from the
        // start, the table's cells and the masks taken as shown.
        // A record set aside, or a line of it, is said once.
        setAside = reader.shownTextsSetAside();
        tableTexts = reader.tableTextsSetAside();
        if (const std::optional<ShownTexts> shown = reader.shownTexts()) {
            ItemReader again(RecordReader::OfText(whole));
            again.text();
            again.single();
            read = ReadAnalysis{start, {}};
            Reader withShown(again, read.analysis, read.screen, version, &*shown);
            withShown.readCurrent();
            setAside = withShown.shownTextsSetAside();
            tableTexts = withShown.tableTextsSetAside();
        }
    } catch (const RecordError&) {
        readError();
        return std::nullopt;
    }

    keepFiguresVisible(read);
    read.analysis.AnalysisFileVersion = version;
    if (version == kVersion10 || version == kVersion11) {
        read.analysis.DataChanged = true; // saving converts the file to the current format
    }
    ui().setBusy(false);
    // What was set aside is said once.
    std::vector<std::string> said;
    if (!tableTexts.empty()) {
        said.push_back(TableTextsSetAsideMessage(read.analysis, tableTexts));
    }
    if (setAside) {
        said.emplace_back(kShownTextsSetAsideMessage);
    }
    if (!said.empty()) {
        MsgBox(said.size() == 1 ? said[0] : said[0] + kCrLf + kCrLf + said[1], msg::Exclamation,
               fileName);
    }
    return read;
}

void ShowReadAnalysis(AnalysisState& s, ReadAnalysis read) {
    showSidednessAndIdentification(read.screen);
    s = std::move(read.analysis);
    showRest(read.screen);
}

void OpenAnalysisFile(AnalysisState& s, const std::string& fileName) {
    std::optional<ReadAnalysis> read = ReadAnalysisFile(s, fileName);
    if (!read) {
        s.OperationFailed = true;
        return;
    }
    ShowReadAnalysis(s, std::move(*read));
}

} // namespace vx
