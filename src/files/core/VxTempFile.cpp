/*
 * Turns the current analysis into the lines of the exchange file VXTemp and writes them to the
 * home folder. The lines are built in one fixed sequence: error sources, the two samples, units
 * and limits, tolerance flags, identification texts taken from the window, and last the
 * uncertainty figures. Building them also changes the analysis, since zero offset scales become 1
 * and the formatted readings are stored in it. The write then either replaces the file or, on
 * failure, removes the earlier one, so that old data is not taken for the current analysis.
 */
#include "files/core/VxTempFile.h"

#include "engine/UiService.h"
#include "files/core/RecordText.h"
#include "files/core/TextFile.h"
#include "files/plain/IdentificationBoxes.h"
#include "frame/plain/NumberFormat.h"
#include "frame/plain/NumberText.h"

#include <QFile>
#include <QString>

#include <algorithm>
#include <cmath>

namespace vx {

namespace {

// A number cell of the error-source table as the exchange file carries it: the number the cell
// stands for, so that the sibling reads the figure the table holds (the value kept beside a
// rounded text, "0.510213456924654" for "0.5102"), else the text in the file's form.
std::string ExchangeCellText(const AnalysisState& s, int row, int column) {
    const auto r = static_cast<std::size_t>(row);
    const auto c = static_cast<std::size_t>(column);
    const std::string& text = s.ErrorSourceTable[r][c];
    const NumberSeparators seps = LocaleSeparators();
    const double* value = s.ErrorSourceValues[r][c].valueFor(text);
    // The kept value is used only when it is finite and differs from what the text parses to.
    // Infinity and "> 5000" stay texts, because a number in their place would lose what the cell
    // says.
    if (value && std::isfinite(*value) && text != kInfinityText && text != "> 5000" &&
        ParseNumber(text, seps) != *value) {
        return FormatRecordNumber(*value); // as many digits as read back as the same number
    }
    return ErrorSourceNumberToFile(text, seps);
}

} // namespace

// The order of the add calls is the file's layout, and the sample blocks vary in length with the
// size written ahead of them, so a line moved, added or dropped here shifts all that follows it.
std::vector<std::string> VxTempLines(AnalysisState& s) {
    std::vector<std::string> lines;
    auto add = [&lines](const RecordLine& line) { lines.push_back(line.str()); };

    add(RecordLine().logical(true).single(1.512));
    // A zero scale would turn the deviations below into 0, and a zero MTEOffsetScale would also be
    // the divisor of the standard deviations. The 1 is stored in the analysis, not just used for
    // the file.
    if (s.SUOffsetScale == 0) {
        s.SUOffsetScale = 1;
    }
    if (s.MTEOffsetScale == 0) {
        s.MTEOffsetScale = 1;
    }
    // One line per row, empty rows included, so the block has a fixed length. Column 5 is not
    // written, and column 4 goes out as the number parsed from its text.
    for (int row = 0; row < kErrorSourceRows; ++row) {
        const auto& r = s.ErrorSourceTable[size_t(row)];
        add(RecordLine()
                .text(ExchangeCellText(s, row, 1))
                .text(ExchangeCellText(s, row, 2))
                .text(ExchangeCellText(s, row, 3))
                .number(ParseNumber(r[4]))
                .text(ExchangeCellText(s, row, 6)));
    }
    // An empty name still takes up its line, which keeps the later lines in place.
    const std::string& misc = s.CorrelationVariableNames[10];
    lines.push_back(misc.empty() ? std::string() : RecordLine().text(misc).str());

    for (int k = 1; k <= 2; ++k) {
        // The clamped size is both written and used as the loop bound, so the count in the file
        // matches the reading lines after it and the array indexes stay in range.
        const int size = std::clamp(s.SampleSize[size_t(k)], 0, kMaxSampleReadings);
        const double scale = k == 1 ? s.MTEOffsetScale : s.SUOffsetScale;
        const int exponent = k == 1 ? s.MTEUnitsExponent : s.SUUnitsExponent;
        add(RecordLine().integer(size));
        add(RecordLine().integer(s.SampleUseMeanStdDev[size_t(k)]));
        for (int j = 1; j <= size; ++j) {
            const double reading = s.SampleReadings[size_t(j)][size_t(k)];
            const int decimals = s.SampleReadingDecimals[size_t(j)][size_t(k)];
            // The deviation is the distance from SUMode in offset units, and its decimals shrink
            // by the exponent. A reading of 10.0021 with 4 decimals, SUMode 10, scale 1000 and
            // exponent 3 gives 2.1 with 1 decimal.
            const double deviation = (reading - s.SUMode) * scale;
            std::string& deviationText = s.LinkReadingText1[size_t(j)][size_t(k)];
            std::string& readingText = s.LinkReadingText2[size_t(j)][size_t(k)];
            deviationText = FormatNumber(deviation, DecimalFormatMask(decimals - exponent));
            readingText = FormatNumber(reading, DecimalFormatMask(decimals));
            add(RecordLine().text(readingText).text(deviationText));
        }
    }
    add(RecordLine().text(s.MeasurementArea));
    for (int k = 1; k <= 2; ++k) {
        add(RecordLine()
                .number(s.SampleMean[size_t(k)])
                .number(s.SampleStdDev[size_t(k)] / s.MTEOffsetScale)
                .number(s.SampleCoverageFactor[size_t(k)]));
    }
    add(RecordLine()
            .number(s.SUMode)
            .text(s.SUModeFormat)
            .text(s.ModeUnits)
            .text(s.MTEOffsetUnits)
            .number(s.MTEOffsetScale)
            .text(s.SUOffsetUnits)
            .number(s.SUOffsetScale));
    add(RecordLine()
            .number(s.SUPhysLimit)
            .number(s.SUUpperLimit)
            .number(s.SULowerLimit)
            .number(s.SUPctInTol)
            .number(s.MTEUpperLimit)
            .number(s.MTELowerLimit)
            .number(s.MTEPctInTol));
    add(RecordLine()
            .flag(s.ToleranceTwoSided)
            .flag(s.ToleranceSingleLower)
            .flag(s.ToleranceSingleUpper)
            .integer(ui().controlValue("PhysLimitRequired"))
            .flag(s.PhysLimitEntered));
    RecordLine su;
    // These texts come from the window's boxes, not from s, so the boxes must be filled before the
    // lines are built; the array's order is the field order.
    for (const char* box : kSUIdentificationBoxes) {
        su.text(ui().caption(box));
    }
    add(su);
    RecordLine mte;
    for (const char* box : kMTEIdentificationBoxes) {
        mte.text(ui().caption(box));
    }
    add(mte);
    add(RecordLine().integer(s.SUUnitsExponent).integer(s.MTEUnitsExponent));
    add(RecordLine().flag(s.SymmetricTolerances));
    add(RecordLine().integer(s.MTESpecMode).number(s.MTEDegreesOfFreedom));
    add(RecordLine().number(s.MTEStandardUncertainty).text(s.MTEStandardUncertaintyFormat));
    add(RecordLine().number(s.MTETotalErrorLimit).text(s.MTETotalFormat));
    add(RecordLine().flag(s.MTEStandardUncertaintyEntered));
    add(RecordLine()
            .number(s.MTECoverageFactor)
            .text(s.MTEPctInTolFormat)
            .flag(s.MTECoverageFactorEntered));
    return lines;
}

// The lines are built before the home folder is checked, so the changes to s happen even when
// nothing is written. The error text is set only on failure and only when error is not null.
bool WriteVxTempFile(AnalysisState& s, std::string* error) {
    const std::vector<std::string> lines = VxTempLines(s);
    if (s.HomeDirectory.empty()) {
        if (error) {
            *error = "No home folder is known.";
        }
        return false;
    }
    const QString path = QString::fromStdString(s.HomeDirectory) + QStringLiteral("/VXTemp");
    QString reason;
    // With the default encoding, characters outside Windows-1252 reach the file as '?' and do not
    // make the write fail.
    if (WriteRecordLines(path, lines, &reason)) {
        return true;
    }
    // The write left the earlier file as it was: it holds another analysis (or an older state
    // of this one) and goes. A link named VXTemp goes, not the file it points to.
    QFile::remove(path);
    if (error) {
        *error = reason.toStdString();
    }
    return false;
}

} // namespace vx
