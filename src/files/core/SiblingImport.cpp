#include "files/core/SiblingImport.h"

#include "engine/ErrorSourceRows.h"
#include "frame/plain/FigureDecimals.h"

#include "engine/UiService.h"
#include "files/core/ErrorSourceNames.h"
#include "files/core/NewAnalysis.h"
#include "files/core/SiblingLink.h"
#include "files/core/TextFile.h"
#include "files/plain/IdentificationBoxes.h"
#include "frame/core/QtText.h"
#include "frame/plain/NumberFormat.h"
#include "frame/plain/NumberText.h"
#include "units/plain/UnitsConversion.h"

#include <QFile>
#include <QFileInfo>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <tuple>

namespace vx {

namespace {

std::string indexed(const char* name, int i) {
    return std::string(name) + "(" + std::to_string(i) + ")";
}

// A reader of the exchange file at path, checked to be a plain file of a sensible size
// (JZQTEMP is a few hundred lines).
RecordReader exchangeFile(const std::string& path) {
    if (QFileInfo(qs(path)).isSymLink()) {
        throw RecordError("Not a plain file: " + path);
    }
    QString error;
    ReadFailure failure = ReadFailure::None;
    auto text = ReadRecordText(qs(path), kMaxExchangeFileBytes, &error, &failure);
    switch (failure) {
    case ReadFailure::None:
        return RecordReader::OfText(std::move(*text));
    case ReadFailure::Missing:
        throw RecordError("File not found: " + path);
    case ReadFailure::NotAFile:
        throw RecordError("Not a plain file: " + path);
    case ReadFailure::TooLarge:
        throw RecordError("The file is too large to be an exchange file: " + path);
    case ReadFailure::CannotRead:
        break;
    }
    throw RecordError(error.toStdString() + ": " + path);
}

// Refuses a units exponent, or a number or mask text with more decimals, than a double can
// show: display masks are built from them.
void checkExponent(int e, const char* what) {
    if (e < -kMaxMaskExponent || e > kMaxMaskExponent) {
        throw RecordError(std::string("The exchange file's ") + what + " " + std::to_string(e) +
                          " is outside -" + std::to_string(kMaxMaskExponent) + " to " +
                          std::to_string(kMaxMaskExponent) + ".");
    }
}

void checkDecimals(const std::string& text) {
    if (CountDecimals(text) > kMaxMaskDecimals ||
        CountDecimals(FormatMaskFromNumberText(text)) > kMaxMaskDecimals) {
        throw RecordError("The exchange file's number \"" + text.substr(0, 40) +
                          (text.size() > 40 ? "..." : "") + "\" has more than " +
                          std::to_string(kMaxMaskDecimals) + " decimals.");
    }
}

// Every text of the file that a display mask is built from.
void checkMasks(const SiblingExchangeFile& f) {
    checkExponent(f.suUnitsExponent, "SU units exponent");
    for (const auto& row : f.rows) {
        checkDecimals(row[0]);
        checkDecimals(row[2]);
    }
    for (const auto& readings : f.readings) {
        for (const auto& reading : readings) {
            checkDecimals(reading.first);
        }
    }
    for (const std::string* text :
         {&f.physLimitText, &f.suUpperText, &f.suLowerText, &f.suPctInTolText, &f.mteUpperText,
          &f.mteLowerText, &f.mtePctInTolText, &f.suModeFormat, &f.symmetricToleranceFormat,
          &f.symmetricMTELimitFormat, &f.mteStandardUncertaintyFormat, &f.suUpperFixedFormat,
          &f.suUpperPctFormat, &f.suLowerFixedFormat, &f.suLowerPctFormat}) {
        checkDecimals(*text);
    }
}

// The text items the import takes as numbers, read as their writer meant them once the whole
// file is read: by the decimal separator they tell together (WriterDecimalOf, the unused deviation
// texts of the readings included), where one of them can be read two ways ("1,276"). Each goes in
// the user's separators (ErrorSourceNumberFromFile, which gives the infinity sign its form too)
// into its place, and must read as the data files' number items read (ReadRecordNumber) once
// cleaned as every number text is (the user's separators, "%", a unit after the number): an empty
// text stands for 0, and the infinity sign is taken where infinityAllowed (degrees of freedom);
// anything else, a value no double holds or a text that reads as two numbers included, is a read
// error.
class NumberTexts {
public:
    // The next item, for the place given (which must stay where it is until take()).
    void read(RecordReader& r, std::string& place, bool infinityAllowed = false) {
        const RecordReader::Item& item = r.item();
        place = item.text;
        entries_.push_back(Entry{&place, item.text, item.line, infinityAllowed});
    }
    // A text of the file that tells its writer's separators but is not used.
    void tells(const std::string& text) { others_.push_back(text); }

    void take() const {
        std::vector<std::string> texts = others_;
        for (const Entry& e : entries_) {
            texts.push_back(e.text);
        }
        const WriterDecimal writer = WriterDecimalOf(texts);
        for (const Entry& e : entries_) {
            *e.place = converted(e, writer);
        }
    }

private:
    struct Entry {
        std::string* place;
        std::string text;
        int line;
        bool infinityAllowed;
    };
    static std::string converted(const Entry& e, WriterDecimal writer) {
        const std::string shown = e.text.size() > 40 ? e.text.substr(0, 40) + "..." : e.text;
        const std::string line = " (line " + std::to_string(e.line) + ")";
        bool ambiguous = false;
        if (!FileNumberText(e.text, writer, &ambiguous) && ambiguous) {
            throw RecordError("Ambiguous number: \"" + shown +
                              "\" may have a decimal comma or a thousands comma" + line);
        }
        std::string text =
            ErrorSourceNumberFromFile(e.text, LocaleSeparators(), writer).value_or("?");
        const std::string trimmed = TrimBlanks(text);
        double value = 0;
        if (trimmed.empty() || (e.infinityAllowed && trimmed == kInfinityText) ||
            ReadRecordNumber(CleanNumberText(trimmed), value)) {
            return text;
        }
        throw RecordError("Type mismatch: \"" + shown + "\" where a number belongs" + line);
    }
    std::vector<Entry> entries_;
    std::vector<std::string> others_;
};

// Reads past n items of the given kinds: 'n' a number, 't' a text, '*' any item.
void readPast(RecordReader& r, const char* kinds) {
    for (const char* k = kinds; *k; ++k) {
        if (*k == 'n') {
            r.readNumber();
        } else {
            r.skip();
        }
    }
}

// The power of ten of the scale ratio, as every units exponent takes it (UnitsExponentOf).
int ratioExponent(double ratio) {
    return UnitsExponentOf(ratio);
}

// Expresses a value text given in the SU units in the MTE units: the text with the decimals the
// scale ratio leaves, and the exact conversion it shows rounded. The decimals are those of the
// text's number written out ("6.3E-6" has the seven of 0.0000063, "1.5e+3" none), so that a figure
// written with an exponent shows its digits, never 0. A figure whose square is no double (the
// table's totals sum the squares), or that would need more decimals than a mask holds, cannot be
// shown in a cell: RecordError.
KeptFigure rescaled(const std::string& text, double ratio, int e) {
    const double value = ParseNumber(text) * ratio;
    if (!std::isfinite(value * value)) {
        throw RecordError("Overflow: \"" + text + "\" cannot be expressed in the MTE units.");
    }
    const int decimals = CountTypedDecimals(text) - e;
    if (decimals > kMaxMaskDecimals) {
        throw RecordError("The exchange file's number \"" + text.substr(0, 40) +
                          (text.size() > 40 ? "..." : "") + "\" needs more than " +
                          std::to_string(kMaxMaskDecimals) + " decimals in the MTE units.");
    }
    return KeptFigure{FormatNumber(value, DecimalFormatMask(decimals)), value, true};
}

// The factor that expresses the rows' figures, given in the SU units, in the MTE units (a scale
// of 0 stands for 1).
double rowRatio(double mteScale, double suScale) {
    return (mteScale == 0 ? 1 : mteScale) / (suScale == 0 ? 1 : suScale);
}

// Every row's limit and uncertainty can be expressed in the MTE units: checked with the rest of
// the file, before anything is asked or cleared.
void checkRowsExpressible(const SiblingExchangeFile& f) {
    const double ratio = rowRatio(f.mteOffsetScale, f.suOffsetScale);
    const int e = ratioExponent(ratio);
    for (size_t k = 1; k <= 8; ++k) {
        rescaled(f.rows[k][0], ratio, e);
        rescaled(f.rows[k][2], ratio, e);
    }
}

void checkScales(double mteScale, double suScale) {
    const double m = mteScale == 0 ? 1 : mteScale;
    const double s = suScale == 0 ? 1 : suScale;
    const double ratio = m / s;
    if (!(ratio > 0) || !std::isfinite(ratio)) {
        throw RecordError("The exchange file's unit scales cannot be used (MTE " +
                          FormatRecordNumber(mteScale) + ", SU " + FormatRecordNumber(suScale) +
                          ").");
    }
}

// Sets one side of the SU tolerance from a limit value and its mask (upper: +1, lower: -1).
void setSide(AnalysisState& s, bool upper, double limit, const std::string& mask,
             const double* offsetOverride = nullptr) {
    double& L = upper ? s.SUUpperLimit : s.SULowerLimit;
    std::string& format = upper ? s.UpperLimitFormat : s.LowerLimitFormat;
    double& offset = upper ? s.SUUpperOffset : s.SULowerOffset;
    L = limit;
    format = mask;
    offset = offsetOverride ? *offsetOverride : (upper ? L - s.SUMode : s.SUMode - L);
    (upper ? s.SUUpperPctOfReading : s.SULowerPctOfReading) = 0;
    double& fixed = upper ? s.SUUpperFixedOffset : s.SULowerFixedOffset;
    fixed = offset * s.SUOffsetScale;
    (upper ? s.SUUpperFixedFormat : s.SULowerFixedFormat) =
        DecimalFormatMask(CountDecimals(format) - s.SUUnitsExponent + 1);
    if (s.MeasurementArea.empty()) {
        (upper ? s.SUUpperFixedText : s.SULowerFixedText) = FormatNumber(fixed, format);
        (upper ? s.SUUpperPctText : s.SULowerPctText) = "0";
    }
}

void setSideFromText(AnalysisState& s, bool upper, const std::string& text) {
    setSide(s, upper, ParseNumber(text), FormatMaskFromNumberText(text));
}

void setSidedness(AnalysisState& s, bool twoSided, bool singleUpper, bool singleLower) {
    s.ToleranceTwoSided = twoSided;
    s.ToleranceSingleUpper = singleUpper;
    s.ToleranceSingleLower = singleLower;
}

// The main window's writes of the tolerance takeover, made once the state is in place.
struct TakeoverDisplay {
    std::string option;        // "TwoSideOption", ...
    bool physLimitBox = false; // the physical-limit check box is set
    int physLimitValue = 0;
    // Per box: the control, its text and the number the text shows.
    struct Box {
        std::string control, text;
        double value = 0;
    };
    std::vector<Box> boxes;
    void show(const char* control, std::string text, double value) {
        boxes.push_back(Box{control, std::move(text), value});
    }
};

// The tolerance and measuring-system takeover on the state (the file's held texts and flags).
TakeoverDisplay takeOverTolerances(AnalysisState& s, const SiblingExchangeFile& f) {
    TakeoverDisplay d;
    const std::string units = " " + s.ModeUnits;
    s.SUPhysLimit = ParseNumber(f.physLimitText);
    s.PhysicalLimitFormat = FormatMaskFromNumberText(f.physLimitText);
    s.SUPctInTol = ParseNumber(f.suPctInTolText);
    s.SUPctInTolFormat = FormatMaskFromNumberText(f.suPctInTolText);
    s.MTEUpperLimit = ParseNumber(f.mteUpperText);
    s.MTELowerLimit = ParseNumber(f.mteLowerText);
    s.MTEPctInTol = ParseNumber(f.mtePctInTolText);
    s.MTEPctInTolFormat = FormatMaskFromNumberText(f.mtePctInTolText);

    auto physicalLimit = [&](const char* box) {
        s.PhysLimitEntered = f.physLimitEntered != 0;
        s.PhysLimitRequired = f.physLimitEntered != 0;
        d.physLimitBox = true;
        d.physLimitValue = std::abs(f.physLimitEntered);
        if (f.physLimitEntered != 0) {
            d.show(box, f.physLimitText + units, s.SUPhysLimit);
        }
    };
    if (f.suSymmetric != 0) {
        const double t = f.symmetricTolerance;
        setSide(s, true, s.SUMode + t, f.symmetricToleranceFormat, &t);
        setSide(s, false, s.SUMode - t, f.symmetricToleranceFormat, &t);
        setSidedness(s, true, false, false);
        d.option = "TwoSideOption";
        s.ShowLimitsNotOffsets = 0;
        d.show("UpperLimitBox", FormatNumber(s.SUUpperLimit, s.UpperLimitFormat) + units,
               s.SUUpperLimit);
        d.show("LowerLimitBox", FormatNumber(s.SULowerLimit, s.LowerLimitFormat) + units,
               s.SULowerLimit);
    } else if (f.twoSided != 0) {
        setSideFromText(s, true, f.suUpperText);
        setSideFromText(s, false, f.suLowerText);
        setSidedness(s, true, false, false);
        d.option = "TwoSideOption";
        s.ShowLimitsNotOffsets = 0;
        d.show("UpperLimitBox", f.suUpperText + units, s.SUUpperLimit);
        d.show("LowerLimitBox", f.suLowerText + units, s.SULowerLimit);
    } else if (f.singleLower != 0) {
        setSideFromText(s, false, f.suLowerText);
        setSidedness(s, false, false, true);
        d.option = "SingleLowerOption";
        physicalLimit("UpperLimitBox");
        s.ShowLimitsNotOffsets = 0;
        d.show("LowerLimitBox", f.suLowerText + units, s.SULowerLimit);
    } else {
        setSideFromText(s, true, f.suUpperText);
        setSidedness(s, false, true, false);
        d.option = "SingleUpperOption";
        s.ShowLimitsNotOffsets = 0;
        d.show("UpperLimitBox", f.suUpperText + units, s.SUUpperLimit);
        physicalLimit("LowerLimitBox");
    }
    d.show("PctInTolBox", f.suPctInTolText, s.SUPctInTol);

    // The measuring system: its error limits become one symmetric total when they are
    // symmetric about the nominal; asymmetric limits are kept as they are.
    double up = f.symmetricMTELimit;
    double low = f.symmetricMTELimit;
    if (f.mteSymmetric == 0) {
        up = s.MTEUpperLimit - s.MTENominal;
        low = s.MTELowerLimit - s.MTENominal;
    }
    bool symmetric = false;
    if (up != 0) {
        symmetric = std::fabs((up + low) / up) < 1e-05;
    } else if (low != 0) {
        symmetric = std::fabs((up + low) / low) < 1e-05;
    } else {
        symmetric = std::fabs(up + low) < 1e-10;
    }
    bool haveTotal = true;
    double total = 0;
    std::string format;
    if (f.mteSymmetric != 0) {
        total = f.symmetricMTELimit;
        format = f.symmetricMTELimitFormat;
    } else if (symmetric) {
        // The limit's decimal offset from the nominal ("10.0012" - 10 is 0.0012), not the
        // subtraction's binary rounding of it.
        format = FormatMaskFromNumberText(f.mteUpperText);
        const double decimal = RoundedToDecimals(up, CountDecimals(format));
        total = std::fabs(decimal - up) <= 1e-9 * std::fabs(up) ? decimal : up;
    } else {
        haveTotal = false;
    }
    if (haveTotal) {
        s.MTETotalErrorLimit = total;
        s.MTETotalFormat = format;
        s.MTEFixedErrorLimit = total;
        s.MTEFixedFormat = s.MTETotalFormat;
        s.MTEPctOfReading = 0;
        s.MTEPctOfReadingFormat = "##0";
        s.MTENominal = s.SUMode;
        const std::string shown = FormatNumber(s.MTETotalErrorLimit * s.MTEOffsetScale,
                                               DecimalFormatMask(decimals::MTETotal(s)));
        const double value = s.MTETotalErrorLimit * s.MTEOffsetScale;
        d.show("MTEOffsetBox", shown, value);
        d.show("MTEFixedOffsetBox", shown, value);
    }
    d.show("MTEPctInTolBox", f.mtePctInTolText, s.MTEPctInTol);
    // The boxes written above are entries the risks depend on.
    s.InputsChanged = true;
    return d;
}

// The SU tolerance's parts and the symmetric SU and MTE figures, with the items between them
// that are not used.
void readToleranceParts(RecordReader& r, SiblingExchangeFile& f) {
    f.suUpperFixed = r.readNumber();
    f.suUpperFixedFormat = r.readText();
    readPast(r, "ntnt");
    f.suUpperPct = r.readNumber();
    f.suUpperPctFormat = r.readText();
    readPast(r, "nt**");
    f.suLowerFixed = r.readNumber();
    f.suLowerFixedFormat = r.readText();
    readPast(r, "ntnt");
    f.suLowerPct = r.readNumber();
    f.suLowerPctFormat = r.readText();
    readPast(r, "ntnt");
    readPast(r, "**ntnt");
    readPast(r, "**nt**");
    readPast(r, "**ntnt");
    readPast(r, "**ntnt");

    r.readInteger();
    readPast(r, "ntntntntnt");
    f.symmetricTolerance = r.readNumber();
    f.symmetricToleranceFormat = r.readText();

    r.readInteger();
    f.mteCoverageFactor = r.readNumber();
    r.readText();
    f.mteStandardUncertainty = r.readNumber();
    f.mteStandardUncertaintyFormat = r.readText();
    readPast(r, "ntntnt");
    f.symmetricMTELimit = r.readNumber();
    f.symmetricMTELimitFormat = r.readText();
}

} // namespace

std::string SiblingFilePath(const std::string& kestriumHome) {
    std::string folder = kestriumHome;
    if (!folder.empty() && (folder.back() == '/' || folder.back() == '\\')) {
        folder.pop_back();
    }
    return folder + "/JZQTEMP";
}

SiblingExchangeFile ReadSiblingFile(const std::string& path) {
    RecordReader r = exchangeFile(path);
    SiblingExchangeFile f;
    NumberTexts numbers;
    f.current = RecordReader::isTrue(r.item());
    f.version = r.readText();
    if (f.current) {
        f.symmetric = r.readLogical();
    }
    for (int k = 1; k <= 8; ++k) {
        auto& row = f.rows[size_t(k)];
        for (int c = 0; c < (f.current ? 4 : 3); ++c) {
            numbers.read(r, row[size_t(c)]);
        }
    }
    for (int k = 1; k <= 2; ++k) {
        const int count = r.readInteger();
        if (count < 0 || count > kMaxSampleReadings) {
            throw RecordError("A sample of the exchange file holds " + std::to_string(count) +
                              " readings; a sample holds 0 to " +
                              std::to_string(kMaxSampleReadings) + ".");
        }
        auto& readings = f.readings[size_t(k)];
        readings.reserve(size_t(count)); // the places of the reading texts stay
        for (int j = 0; j < count; ++j) {
            readings.emplace_back();
            numbers.read(r, readings.back().first);
            readings.back().second = r.readText(); // not used
            numbers.tells(readings.back().second);
        }
    }
    f.measurementArea = r.readText();
    for (int k = 1; k <= 2; ++k) {
        f.sampleMean[size_t(k)] = r.readNumber();
        f.sampleStdDev[size_t(k)] = r.readNumber();
        f.sampleCoverageFactor[size_t(k)] = r.readNumber();
    }
    f.suMode = r.readNumber();
    f.suModeFormat = r.readText();
    f.modeUnits = r.readText();
    f.mteOffsetUnits = r.readText();
    f.mteOffsetScale = r.readNumber();
    f.suOffsetUnits = r.readText();
    f.suOffsetScale = r.readNumber();
    checkScales(f.mteOffsetScale, f.suOffsetScale);
    for (auto& text : f.suIdentification) {
        text = r.readText();
    }
    for (auto& text : f.mteIdentification) {
        text = r.readText();
    }
    for (std::string* text :
         {&f.physLimitText, &f.suUpperText, &f.suLowerText, &f.suPctInTolText}) {
        numbers.read(r, *text);
    }
    f.mteNominal = r.readNumber();
    for (std::string* text : {&f.mteUpperText, &f.mteLowerText, &f.mtePctInTolText}) {
        numbers.read(r, *text);
    }
    f.twoSided = r.readInteger();
    f.singleLower = r.readInteger();
    f.singleUpper = r.readInteger();
    f.physLimitRequired = r.readInteger();
    f.physLimitEntered = r.readInteger();
    f.suUnitsExponent = r.readInteger();

    readToleranceParts(r, f);

    f.suSymmetric = r.readInteger();
    f.mteSymmetric = r.readInteger();
    // The version as its writer meant it ("1,19" from a comma desktop is 1.19).
    f.hasSpecMode = ReadLeadingNumber(FileNumberText(f.version).value_or(f.version)) > 1.18;
    if (f.hasSpecMode) {
        f.mteSpecMode = r.readInteger();
        f.mteDegreesOfFreedom = r.readNumber();
        f.coverageFactorEntered = r.readLogical();
        f.standardUncertaintyEntered = r.readLogical();
    }
    for (int k = 1; k <= 8; ++k) {
        numbers.read(r, f.degreesOfFreedom[size_t(k)], /*infinityAllowed=*/true);
    }
    for (int i = 1; i <= 9; ++i) {
        for (int j = i + 1; j <= 10; ++j) {
            f.correlation[size_t(i)][size_t(j)] = r.readNumber();
        }
    }
    for (int n = 0; n < 10; ++n) {
        r.readInteger();
    }
    numbers.take();
    checkMasks(f);
    checkRowsExpressible(f);
    return f;
}

void ConfirmSiblingImport(AnalysisState& s, bool available, bool& doImport, bool& withTolerances) {
    const int yesNo = msg::YesNo + msg::Question;
    if (available) {
        if (MsgBox(std::string("Link to Kestrium successful.") + kCrLf +
                       "Do you want to import Kestrium data into Veltrax?",
                   yesNo, "Uncertainty Data Link") != msg::Yes) {
            doImport = false;
            return;
        }
        doImport = true;
        if (MsgBox(std::string("Do you want to import parameter tolerance data as well as") +
                       kCrLf + "process uncertainty data into Veltrax?",
                   yesNo, "Uncertainty Data Available") == msg::Yes) {
            withTolerances = true;
        }
        if (MsgBox("Do you want to clear the current entries?", yesNo, "New Analysis") ==
            msg::Yes) {
            NewAnalysis(s);
        }
        return;
    }
    if (MsgBox(std::string("You are importing from an obsolete version of Kestrium.") + kCrLf +
                   "Not all update parameters will be captured.  ",
               msg::OkCancel + msg::Exclamation, "Obsolete Import") == msg::Cancel) {
        doImport = false;
        return;
    }
    if (MsgBox(std::string("No data were available from Kestrium.") + kCrLf +
                   "Do you want to reset the uncertainty data in Veltrax?",
               yesNo, "Uncertainty Data Unavailable") != msg::Yes) {
        doImport = false;
        return;
    }
    doImport = true;
    if (s.UncertaintyScreenOpen) {
        for (int i = 1; i <= 6; ++i) {
            for (const char* box : {"LimitsBox", "ConfidenceBox", "UncertaintyBox"}) {
                ui().setWindowControlText("MTEError", indexed(box, i), "");
            }
            ui().setWindowControlValue("MTEError", indexed("IncludeBox", i), 0);
            ui().setWindowControlText("MTEError", indexed("txt_DegreesFreedom", i), "");
        }
        for (const char* box :
             {"UncertaintyBox", "LimitsBox", "ConfidenceBox", "txt_DegreesFreedom"}) {
            ui().setWindowControlText("MTEError", indexed(box, 0), "");
        }
    } else {
        for (int i = 1; i <= 6; ++i) {
            for (int c = 1; c <= 3; ++c) {
                s.ErrorSourceTable[size_t(i)][size_t(c)].clear();
            }
            ForgetErrorSourceValues(s, i);
        }
    }
    for (int k = 1; k <= 2; ++k) {
        const int count = std::clamp(s.LinkImportSampleCount[size_t(k)], 0, kMaxSampleReadings);
        for (int j = 1; j <= count; ++j) {
            s.SampleReadings[size_t(j)][size_t(k)] = 0;
            s.SampleReadingFormat[size_t(j)][size_t(k)].clear();
        }
        s.LinkImportSampleCount[size_t(k)] = 0;
        s.SampleSize[size_t(k)] = 0;
        s.SampleCoverageFactor[size_t(k)] = 0;
    }
}

namespace {

// Deletes the exchange file of a usable Kestrium home folder once it has been read, taken over
// or refused; anything there but a plain file (a link, a pipe, a folder) is left alone.
void removeExchangeFile(const AnalysisState& s, const std::string& path) {
    const QFileInfo info(qs(path));
    if (IsUsableSiblingFolder(s.KestriumHomeDirectory) && info.isFile() && !info.isSymLink()) {
        QFile::remove(qs(path));
    }
}

// Reads the whole exchange file of the Kestrium home folder; false (message shown, failure
// flag set, a faulty file deleted) when the folder or the file cannot be used.
bool readExchangeFile(AnalysisState& s, const std::string& path, SiblingExchangeFile& f) {
    try {
        if (!IsUsableSiblingFolder(s.KestriumHomeDirectory)) {
            throw RecordError("Kestrium's home folder \"" + s.KestriumHomeDirectory +
                              "\" is not an existing folder.");
        }
        f = ReadSiblingFile(path);
    } catch (const RecordError& e) {
        s.OperationFailed = true;
        removeExchangeFile(s, path);
        MsgBox(e.what(), msg::OkOnly, "Data Import Error");
        return false;
    }
    return true;
}

// The error source rows and the sample readings; empty reading lines are dropped.
void takeOverRowsAndReadings(AnalysisState& n, const SiblingExchangeFile& f) {
    for (int k = 1; k <= 8; ++k) {
        const auto& row = f.rows[size_t(k)];
        n.LinkImportField1[size_t(k)] = row[0];
        n.LinkImportField2[size_t(k)] = row[1];
        n.LinkImportField3[size_t(k)] = row[2];
        if (f.current) {
            n.ErrorSourceTable[size_t(k)][4] = row[3];
        }
    }
    for (int k = 1; k <= 2; ++k) {
        const auto& readings = f.readings[size_t(k)];
        int taken = 0;
        for (size_t j = 0; j < readings.size(); ++j) {
            const auto& [reading, deviation] = readings[j];
            n.LinkReadingText2[j + 1][size_t(k)] = reading;
            n.LinkReadingText1[j + 1][size_t(k)] = deviation;
            if (reading.empty() && deviation.empty()) {
                continue; // empty lines are dropped; later readings move up
            }
            ++taken;
            n.SampleReadings[size_t(taken)][size_t(k)] = ParseNumber(reading);
            n.SampleReadingDecimals[size_t(taken)][size_t(k)] = CountTypedDecimals(reading);
            n.SampleReadingFormat[size_t(taken)][size_t(k)] = FormatMaskFromNumberText(reading);
        }
        n.LinkImportSampleCount[size_t(k)] = taken;
        n.SampleSize[size_t(k)] = taken;
    }
    if (n.SampleSize[1] > 1) {
        n.ErrorSourceTable[1][6] = std::to_string(n.SampleSize[1] - 1);
    }
    if (n.SampleSize[2] > 1) {
        n.ErrorSourceTable[7][6] = std::to_string(n.SampleSize[2] - 1);
    }
}

// The sample statistics, units, scales, tolerance parts, MTE uncertainty, degrees of freedom
// and correlations.
void takeOverValues(AnalysisState& n, const SiblingExchangeFile& f) {
    n.MeasurementArea = f.measurementArea;
    for (size_t k = 1; k <= 2; ++k) {
        n.SampleMean[k] = f.sampleMean[k];
        n.SampleStdDev[k] = f.sampleStdDev[k];
        n.SampleCoverageFactor[k] = f.sampleCoverageFactor[k];
    }
    n.SUMode = f.suMode;
    n.SUModeFormat = f.suModeFormat;
    n.ModeUnits = f.modeUnits;
    n.MTEOffsetUnits = f.mteOffsetUnits;
    n.MTEOffsetScale = f.mteOffsetScale;
    for (size_t k = 1; k <= 8; ++k) {
        n.ErrorSourceTable[k][6] = f.degreesOfFreedom[k];
    }
    for (size_t i = 1; i <= 9; ++i) {
        for (size_t j = i + 1; j <= 10; ++j) {
            n.CorrelationMatrix[i][j] = f.correlation[i][j];
        }
    }
}

// The SU tolerance as the sibling describes it: its symmetric flag (current layout only), the
// units and scale of its offsets and the fixed and % of reading parts of each side. Taken with the
// tolerance data only: without them the analysis keeps its own tolerance whole, parts and the
// units they are in alike, so that the tolerance offset worksheet shows that tolerance and its OK
// gives the limits kept (the sibling's parts beside them made an OK with nothing typed another
// tolerance's limits).
void takeOverToleranceParts(AnalysisState& n, const SiblingExchangeFile& f) {
    if (f.current) {
        n.SymmetricTolerances = f.symmetric;
    }
    n.SUOffsetUnits = f.suOffsetUnits;
    n.SUOffsetScale = f.suOffsetScale;
    n.SUUnitsExponent = f.suUnitsExponent;
    n.SUUpperFixedOffset = f.suUpperFixed;
    n.SUUpperFixedFormat = f.suUpperFixedFormat;
    n.SUUpperPctOfReading = f.suUpperPct;
    n.SUUpperPctFormat = f.suUpperPctFormat;
    n.SULowerFixedOffset = f.suLowerFixed;
    n.SULowerFixedFormat = f.suLowerFixedFormat;
    n.SULowerPctOfReading = f.suLowerPct;
    n.SULowerPctFormat = f.suLowerPctFormat;
}

// The analysis's own tolerance, kept, typed without units: it is in the mode units, which the
// measurement area the import gives now names. Named so, the tolerance offset worksheet shows it
// in those units and its OK keeps it (it picked the area's first units, and OK stored them).
void nameOwnToleranceUnits(AnalysisState& n) {
    if (TrimBlanks(n.SUOffsetUnits).empty() && !TrimBlanks(n.MeasurementArea).empty() &&
        (n.SUOffsetScale == 1 || n.SUOffsetScale == 0)) {
        n.SUOffsetUnits = n.ModeUnits;
        n.SUOffsetScale = 1;
    }
}

// The measuring system's own data (nominal, uncertainty, coverage factor, degrees of freedom and
// entry mode): taken with the tolerance data only, so that an import of the process
// uncertainty alone leaves the measuring system's entries whole (the sibling's uncertainty beside
// the error limits kept would be another measuring system's).
void takeOverMeasuringSystem(AnalysisState& n, const SiblingExchangeFile& f) {
    n.MTENominal = f.mteNominal;
    n.MTECoverageFactor = f.mteCoverageFactor;
    n.MTEStandardUncertainty = f.mteStandardUncertainty;
    n.MTEStandardUncertaintyFormat = f.mteStandardUncertaintyFormat;
    if (f.hasSpecMode) {
        n.MTESpecMode = f.mteSpecMode;
        n.MTEDegreesOfFreedom = f.mteDegreesOfFreedom;
        n.MTECoverageFactorEntered = f.coverageFactorEntered;
        n.MTEStandardUncertaintyEntered = f.standardUncertaintyEntered;
    }
}

// Kestrium's categories under this program's names.
void nameSiblingCategories(AnalysisState& n, const SiblingExchangeFile& f) {
    const std::string& row6Uncertainty = f.rows[6][2];
    const std::string row6Name = IsNumericText(row6Uncertainty) && ParseNumber(row6Uncertainty) > 0
                                     ? "User Defined"
                                     : "Miscellaneous";
    for (const auto& [row, name, variable, reportRow] :
         {std::tuple{5, std::string("Environmental"), 9, 7}, std::tuple{6, row6Name, 10, 8}}) {
        n.ErrorSourceNames[size_t(row)] = name;
        n.ErrorSourceTable[size_t(row)][5] = name;
        n.CorrelationVariableNames[size_t(variable)] = name;
        n.ReportErrorSourceTable[size_t(reportRow)][5] = name;
    }
}

// The number each imported text of the table stands for, kept beside it (ErrorSourceValues): per
// row 1..8 and table column (1 limits, 2 % confidence, 3 uncertainty, 6 degrees of freedom).
using ImportedFigures = std::array<std::array<KeptFigure, 7>, kErrorSourceRows>;

// A text the import writes as it stands: the number it spells (infinitely many degrees of freedom
// as 0); none for an empty text.
KeptFigure spelled(const std::string& text) {
    if (TrimBlanks(text).empty()) {
        return {};
    }
    return KeptFigure{text, TrimBlanks(text) == kInfinityText ? 0.0 : ParseNumber(text), true};
}

// Limits and uncertainties come in the sibling's SU units (rowScale of them per mode unit); the
// table holds them in the MTE units, each text with the exact conversion kept beside it. The file
// was refused when a value cannot be shown in the MTE units (ReadSiblingFile), so nothing here
// fails once the user has been asked and the entries perhaps cleared.
ImportedFigures rescaleToMeasuringUnits(AnalysisState& n, double rowScale) {
    if (n.SUOffsetScale == 0) {
        n.SUOffsetScale = 1;
    }
    if (n.MTEOffsetScale == 0) {
        n.MTEOffsetScale = 1;
    }
    const double ratio = rowRatio(n.MTEOffsetScale, rowScale);
    const int e = ratioExponent(ratio);
    ImportedFigures figures; // empty by KeptFigure's initialisers; "{}" crashes clang 14
    for (size_t k = 1; k <= 8; ++k) {
        figures[k][1] = rescaled(n.LinkImportField1[k], ratio, e);
        figures[k][3] = rescaled(n.LinkImportField3[k], ratio, e);
        n.LinkImportField1[k] = figures[k][1].text;
        n.LinkImportField3[k] = figures[k][3].text;
        figures[k][2] = spelled(n.LinkImportField2[k]);
        figures[k][6] = spelled(n.ErrorSourceTable[k][6]);
    }
    return figures;
}

// The imported rows into the analysis's table, each text with its number beside it.
void storeImportedRows(AnalysisState& n, const ImportedFigures& figures) {
    for (size_t k = 1; k <= 8; ++k) {
        n.ErrorSourceTable[k][1] = n.LinkImportField1[k];
        n.ErrorSourceTable[k][2] = n.LinkImportField2[k];
        n.ErrorSourceTable[k][3] = n.LinkImportField3[k];
        ForgetErrorSourceValues(n, int(k));
        for (const size_t c : {1, 2, 3, 6}) {
            n.ErrorSourceValues[k][c] = figures[k][c];
        }
    }
}

// The open uncertainty worksheet shows the imported rows, each text with its number beside it.
void showImportedRows(const AnalysisState& s, const ImportedFigures& figures) {
    auto show = [&](const char* box, int k, size_t c, const std::string& text) {
        const double* value = figures[size_t(k)][c].valueFor(text);
        if (value) {
            ui().setWindowControlFigure("MTEError", indexed(box, k), text, *value);
        } else {
            ui().setWindowControlText("MTEError", indexed(box, k), text);
        }
    };
    for (int k = 1; k <= 8; ++k) {
        show("LimitsBox", k, 1, s.LinkImportField1[size_t(k)]);
        show("ConfidenceBox", k, 2, s.LinkImportField2[size_t(k)]);
        show("UncertaintyBox", k, 3, s.LinkImportField3[size_t(k)]);
        show("txt_DegreesFreedom", k, 6, s.ErrorSourceTable[size_t(k)][6]);
        ui().setWindowControlValue("MTEError", indexed("IncludeBox", k),
                                   int(ParseNumber(s.ErrorSourceTable[size_t(k)][4])));
    }
}

// The tolerances and measuring-system data taken over: the main window's options and boxes,
// then the validation of the new inputs and the worksheet's row 0.
void showTakenOverTolerances(AnalysisState& s, const TakeoverDisplay& takeover) {
    auto& hooks = siblingLinkHooks();
    ui().setControlValue(takeover.option, 1);
    ui().setControlValue("optOffsets(0)", 1);
    if (takeover.physLimitBox) {
        ui().setControlValue("PhysLimitRequired", takeover.physLimitValue);
    }
    for (const auto& box : takeover.boxes) {
        ui().showFigure(box.control, box.text, box.value);
    }
    s.AnalysisScope = "MTE";
    const bool offsetsInUse = s.OffsetsInUse;
    s.OffsetsInUse = true;
    if (hooks.ValidateAndPrepare) {
        hooks.ValidateAndPrepare(s); // its messages are its own; a failure does not stop us
    }
    s.OffsetsInUse = offsetsInUse;
    if (s.UncertaintyScreenOpen) {
        // The MTE's own figures stand behind the row's rounded texts.
        const bool known = s.MTEStandardUncertainty > 0;
        auto row0 = [&](const char* box, double value, const char* mask) {
            if (known) {
                ui().setWindowControlFigure("MTEError", indexed(box, 0), FormatNumber(value, mask),
                                            value);
            } else {
                ui().setWindowControlText("MTEError", indexed(box, 0), std::string());
            }
        };
        row0("UncertaintyBox", s.MTEStandardUncertainty * s.MTEOffsetScale, "#,##0.0000");
        row0("LimitsBox", s.MTETotalErrorLimit * s.MTEOffsetScale, "#,##0.0000");
        row0("ConfidenceBox", s.MTEPctInTol, s.MTEPctInTolFormat.c_str());
        row0("txt_DegreesFreedom", s.MTEDegreesOfFreedom, "#,##0.00");
    }
    s.SiblingImportPending = true;
    ui().yieldEvents();
}

} // namespace

bool ImportSiblingResults(AnalysisState& s) {
    const std::string path = SiblingFilePath(s.KestriumHomeDirectory);
    SiblingExchangeFile f;
    if (!readExchangeFile(s, path, f)) {
        return false;
    }

    bool doImport = false;
    bool withTolerances = false;
    ConfirmSiblingImport(s, f.current, doImport, withTolerances);
    if (!doImport) {
        s.OperationFailed = true;
        return false;
    }

    // The new state is built on a copy and taken over whole.
    AnalysisState n = s;
    SetDefaultErrorSources(n);
    takeOverRowsAndReadings(n, f);
    takeOverValues(n, f);
    if (withTolerances) {
        takeOverToleranceParts(n, f);
        takeOverMeasuringSystem(n, f);
    } else {
        nameOwnToleranceUnits(n);
    }
    nameSiblingCategories(n, f);
    const ImportedFigures figures = rescaleToMeasuringUnits(n, f.suOffsetScale);
    auto& hooks = siblingLinkHooks();
    if (hooks.ConvertFromPpm) {
        hooks.ConvertFromPpm(n);
    }
    if (hooks.ConvertToPpm) {
        hooks.ConvertToPpm(n);
    }
    if (!n.UncertaintyScreenOpen) {
        storeImportedRows(n, figures);
    }
    TakeoverDisplay takeover;
    if (withTolerances) {
        takeover = takeOverTolerances(n, f);
    }
    n.SiblingDataImported = true;
    n.DataChanged = true;
    n.InputsChanged = true;
    s = std::move(n);

    // The windows show what was taken over.
    if (s.UncertaintyScreenOpen) {
        showImportedRows(s, figures);
    }
    ui().showFigure("ModeBox", FormatNumber(s.SUMode, s.SUModeFormat) + " " + s.ModeUnits,
                    s.SUMode);
    ui().setCaption("MTEParameterUnitsBox", s.MTEOffsetUnits);
    for (size_t i = 0; i < 6; ++i) {
        ui().setCaption(kSUIdentificationBoxes[i], f.suIdentification[i]);
    }
    for (size_t i = 0; i < 6; ++i) {
        ui().setCaption(kMTEIdentificationBoxes[i], f.mteIdentification[i]);
    }
    if (withTolerances) {
        showTakenOverTolerances(s, takeover);
    }
    removeExchangeFile(s, path);
    return true;
}

} // namespace vx
