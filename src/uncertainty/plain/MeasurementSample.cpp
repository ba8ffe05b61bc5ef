/*
 * Turns the data entry cells of sample k into readings, statistics and worksheet row figures.
 * Readings are stored as measured values in mode units, and a deviation is (reading - SUMode) *
 * scale. ComputeStatisticsFromCells leaves the spread and limits in mode units, SamplePanelTexts
 * shows them, and CommitSample then scales them to MTE offset units and writes the row. After a
 * change of units RederiveSamplesInOffsetUnits works the figures out again from the readings, and
 * KeepSampleFiguresFromReadings uses the same readings to recover digits that a file cut off.
 */
#include "uncertainty/plain/MeasurementSample.h"

#include "engine/ErrorSourceRows.h"
#include "engine/StatisticsPrimitives.h"
#include "frame/plain/FigureDecimals.h"
#include "frame/plain/NumberText.h"
#include "uncertainty/plain/ProcessUncertainty.h"

#include <algorithm>
#include <cmath>

namespace vx::uncertainty {

bool IsReadingText(const std::string& text, NumberSeparators seps) {
    double value = 0;
    return !TrimBlanks(text).empty() && ReadTypedNumber(text, value, seps);
}

namespace {

constexpr const char* kEmptyMask = "#,##0.0000";

NumberSeparators Separators(const AnalysisState& s) {
    return {s.DecimalSeparator, s.ThousandSeparator};
}

// The error table row that belongs to the sample: row 1 for sample 1, row 7 for the other.
int SampleRow(int k) {
    return k == 1 ? 1 : 7;
}

std::string WithUnits(const std::string& number, const std::string& units) {
    return number + " " + units;
}

// The mean and standard deviation of readings 1..n of sample k (n >= 1).
struct ReadingStatistics {
    double mean = 0;
    double sd = 0;
};
// For 2, 4 and 9 the mean is 5, the squares add up to 26, and the deviation is the root of 26 / 2,
// about 3.606. A single reading has a deviation of 0, and n = 0 would divide by zero.
ReadingStatistics StatisticsOfReadings(const AnalysisState& s, int k, int n) {
    double sum = 0;
    for (int j = 1; j <= n; ++j) {
        sum += s.SampleReadings[j][k];
    }
    // Two passes, the mean corrected by the mean residual: readings far from zero keep their
    // spread (a one-pass sum of squares cancels it away).
    double mean = sum / n;
    double residual = 0;
    for (int j = 1; j <= n; ++j) {
        residual += s.SampleReadings[j][k] - mean;
    }
    mean += residual / n;
    double sd = 0;
    if (n >= 2) {
        double squares = 0;
        for (int j = 1; j <= n; ++j) {
            const double dx = s.SampleReadings[j][k] - mean;
            squares += dx * dx;
        }
        sd = std::sqrt(squares / (n - 1));
    }
    return {mean, sd};
}

// Equal to the 15 significant digits an analysis file holds of a number.
bool SameToFileDigits(double a, double b) {
    // Comparing the texts makes 0.333333333333333 from a file equal to a freshly computed 1.0 / 3,
    // which a direct comparison of the doubles would not.
    return GeneralNumberText(a, kPointSeparators) == GeneralNumberText(b, kPointSeparators);
}

// A figure read from a file becomes candidate when they agree to the file's digits.
void TakeWhole(double& fromFile, double candidate) {
    // A figure that differs in the shown digits is left alone, as it did not come from this
    // computation.
    if (SameToFileDigits(fromFile, candidate)) {
        fromFile = candidate;
    }
}

} // namespace

// The exponent shifts decimals between the units. With a scale of 1000 and an exponent of 3, a
// reading with 5 decimals has 2 as a deviation. A scale of 0 counts as 1, so callers may divide by
// it.
DeviationUnits SampleDeviationUnits(const AnalysisState& s, int k) {
    DeviationUnits u;
    u.scale = k == 1 ? s.MTEOffsetScale : s.SUOffsetScale;
    if (u.scale == 0) {
        u.scale = 1;
    }
    u.exponent = k == 1 ? s.MTEUnitsExponent : s.SUUnitsExponent;
    u.units = k == 1 ? s.MTEOffsetUnits : s.SUOffsetUnits;
    return u;
}

namespace {

// The reading a typed cell stands for (a measured value in the mode units) and its decimals.
void TypedReading(const AnalysisState& s, const DeviationUnits& u, const std::string& text,
                  SampleEntryMode mode, double& x, int& decimals) {
    const NumberSeparators seps = Separators(s);
    decimals = CountTypedDecimals(text, seps);
    x = ParseNumber(text, seps);
    // With a mode of 10 and a scale of 1000, a deviation of 5 is the reading 5 / 1000 + 10 =
    // 10.005. The decimals stay as typed, in the units of the entry mode, until CommitSample
    // converts them.
    if (mode == Deviations) {
        x = x / u.scale + s.SUMode;
    }
}

} // namespace

// The cells carry only text here, so every number is parsed again from what was typed.
SampleComputation ComputeStatisticsFromTexts(AnalysisState& s, int k,
                                             const std::vector<std::string>& cells,
                                             SampleEntryMode mode, bool meanStdDev) {
    std::vector<SampleCell> typed(cells.size());
    for (size_t r = 0; r < cells.size(); ++r) {
        typed[r].text = cells[r];
    }
    return ComputeStatisticsFromCells(s, k, typed, mode, meanStdDev);
}

// Rebuilds sample k from its cells and replaces its readings, size, mean, spread and limits. The
// returned spread is that of single readings even when meanStdDev makes SampleStdDev hold that of
// the mean. The returned decimals already include the extra one, so callers must not add it again.
SampleComputation ComputeStatisticsFromCells(AnalysisState& s, int k,
                                             const std::vector<SampleCell>& cells,
                                             SampleEntryMode mode, bool meanStdDev) {
    const NumberSeparators seps = Separators(s);
    const DeviationUnits u = SampleDeviationUnits(s, k);
    // Clears the whole column first, so a shorter sample leaves no readings of the previous one
    // behind it.
    for (int j = 1; j <= kMaxSampleReadings; ++j) {
        s.SampleReadings[j][k] = 0;
    }
    int maxDecimals = 0;
    int n = 0;
    const size_t rows = std::min(cells.size(), size_t(kSampleGridRows));
    for (size_t r = 0; r < rows; ++r) {
        const SampleCell& cell = cells[r];
        const std::string text = TrimBlanks(cell.text);
        // A cell that holds no number is no reading (the window refuses such texts).
        if (text.empty() || (!cell.held && !IsReadingText(text, seps))) {
            continue;
        }
        // Counts only cells that hold a reading, so blank rows between them close up and readings
        // 1..n have no gaps.
        ++n;
        int d = cell.decimals;
        double x = cell.reading;
        // A held cell brings its unrounded reading along. Parsing its text instead would lose the
        // digits the text does not show.
        if (!cell.held) {
            TypedReading(s, u, text, mode, x, d);
        }
        s.SampleReadings[n][k] = x;
        s.SampleReadingDecimals[n][k] = d;
        maxDecimals = std::max(maxDecimals, d);
    }
    s.SampleSize[k] = n;
    s.SampleMean[k] = 0;
    // Returning here keeps StatisticsOfReadings from dividing by zero. The coverage factor keeps
    // its earlier value.
    if (n == 0) {
        s.SampleStdDev[k] = 0;
        s.SampleLimits[k] = 0;
        return {};
    }
    const ReadingStatistics statistics = StatisticsOfReadings(s, k, n);
    const double sd = statistics.sd;
    s.SampleMean[k] = statistics.mean;
    s.SampleStdDev[k] = sd;
    double factor = 0;
    // The second branch needs sd > 0, which takes two readings or more, so the t factor is not
    // asked for zero degrees of freedom. With one reading the factor stays 0, and so do the
    // limits.
    if (s.SampleConfidence[k] > 0 && n >= 2) {
        factor = StudentTFactor(n - 1, s.SampleConfidence[k]);
    } else if (sd > 0) {
        factor = StudentTFactor(n - 1, 0.95);
    }
    s.SampleCoverageFactor[k] = factor;
    s.SampleLimits[k] = factor * sd;
    // The limits above keep the spread of single readings, and only the stored deviation becomes
    // that of the mean: 0.2 from 4 readings turns into 0.1.
    if (n >= 2 && meanStdDev) {
        s.SampleStdDev[k] = sd / std::sqrt(double(n));
    }
    return {maxDecimals + 1, sd};
}

// Expects sd and maxDecimals as ComputeStatisticsFromCells returns them: sd of single readings in
// mode units, and decimals counted in the entry mode's units with the extra one included. It must
// run before CommitSample, which rescales the stored spread but not the mean.
SamplePanels SamplePanelTexts(const AnalysisState& s, int k, SampleEntryMode mode, double sd,
                              int maxDecimals, const std::string& meanUnits) {
    const NumberSeparators seps = Separators(s);
    const DeviationUnits u = SampleDeviationUnits(s, k);
    SamplePanels p;
    const int n = s.SampleSize[k];
    if (n == 0) {
        const std::string zero = FormatNumber(0, kEmptyMask, seps);
        return {WithUnits(zero, meanUnits), "0", WithUnits(zero, u.units),
                WithUnits(zero, u.units)};
    }
    // The decimals of the most precise reading and one more, more for kDerivedDigits
    // significant digits of each figure (a spread of 0.0404 showed as 0.040).
    const std::string mask = DecimalFormatMask(maxDecimals);
    const auto shown = [&](double value, const std::string& typed) {
        return FormatNumber(
            value, DecimalFormatMask(decimals::Derived(value, CountDecimals(typed))), seps);
    };
    p.mean = mode == Deviations ? (s.SampleMean[k] - s.SUMode) * u.scale : s.SampleMean[k];
    p.MeanValuePanel = WithUnits(shown(p.mean, mask), meanUnits);
    p.SampleSizePanel = std::to_string(n);
    // The deviation is shown in offset units in both modes. Decimals counted on measured values
    // therefore lose the exponent: 6 with an exponent of 3 leave 3.
    const std::string sdMask =
        mode == Deviations ? mask : DecimalFormatMask(maxDecimals - u.exponent);
    p.stdDev = sd * u.scale;
    p.StdDeviationPanel = WithUnits(shown(p.stdDev, sdMask), u.units);
    p.meanSigma = n == 1 ? 0 : sd * u.scale / std::sqrt(double(n));
    p.pnl_MeanSigma = WithUnits(shown(p.meanSigma, mask), u.units);
    return p;
}

std::string ValueTextToDeviation(const AnalysisState& s, const DeviationUnits& u,
                                 const std::string& text) {
    return CellInMode(s, u, SampleCell{text}, Deviations).text;
}

std::string DeviationTextToValue(const AnalysisState& s, const DeviationUnits& u,
                                 const std::string& text) {
    return CellInMode(s, u, SampleCell{text}, MeasuredValues).text;
}

std::string ReadingText(const AnalysisState& s, int k, int j, SampleEntryMode mode,
                        std::string& mask) {
    const DeviationUnits u = SampleDeviationUnits(s, k);
    const int d = s.SampleReadingDecimals[j][k];
    double v = s.SampleReadings[j][k];
    if (mode == Deviations) {
        v = (v - s.SUMode) * u.scale;
        // SampleReadingDecimals is read here as decimals in mode units, the form in which
        // CommitSample leaves it.
        mask = DecimalFormatMask(d - u.exponent);
    } else {
        mask = DecimalFormatMask(d);
    }
    return FormatNumber(v, mask, Separators(s));
}

SampleCell StoredReadingCell(const AnalysisState& s, int k, int j, SampleEntryMode mode,
                             std::string& mask) {
    SampleCell cell;
    cell.text = ReadingText(s, k, j, mode, mask);
    // Holding the stored reading lets the statistics be computed again without going through the
    // rounded text.
    cell.held = true;
    cell.reading = s.SampleReadings[j][k];
    const int d = s.SampleReadingDecimals[j][k];
    // 2 decimals with an exponent of 3 would give -1, so the count stops at 0.
    cell.decimals = std::max(mode == Deviations ? d - SampleDeviationUnits(s, k).exponent : d, 0);
    return cell;
}

// Rewrites a cell for the other entry mode. The cell must still be in the opposite mode of the
// target, because an unheld text is parsed that way. Empty cells and texts that are no number come
// back unchanged, so the user's typing is not lost.
SampleCell CellInMode(const AnalysisState& s, const DeviationUnits& u, const SampleCell& cell,
                      SampleEntryMode to) {
    const NumberSeparators seps = Separators(s);
    if (TrimBlanks(cell.text).empty() || (!cell.held && !IsReadingText(cell.text, seps))) {
        return cell;
    }
    const SampleEntryMode from = to == Deviations ? MeasuredValues : Deviations;
    double x = cell.reading;
    int d = cell.decimals;
    if (!cell.held) {
        // From here on the cell is held, so switching modes back and forth converts the same
        // reading each time and rounding does not build up.
        TypedReading(s, u, TrimBlanks(cell.text), from, x, d);
    }
    SampleCell out;
    out.held = true;
    out.reading = x;
    if (to == Deviations) {
        const int decimals = d - u.exponent;
        // With a mode of 10, a scale of 1000 and an exponent of 3, 10.00512 becomes 5.12 with 5 -
        // 3 = 2 decimals. The branch below turns it back into 10.00512 with 3 + 2 = 5.
        out.text = FormatNumber((x - s.SUMode) * u.scale, DecimalFormatMask(decimals), seps);
        out.decimals = std::max(decimals, 0);
    } else {
        out.decimals = u.exponent + std::max(d, 0);
        out.text = FormatNumber(x, DecimalFormatMask(out.decimals), seps);
    }
    return out;
}

// As in CellInMode, the value is taken to be in the mode opposite to the target. The scale divides
// on the way back, so it must not be 0, which SampleDeviationUnits sees to.
ShownMean MeanInMode(const AnalysisState& s, const DeviationUnits& u, double value, int decimals,
                     SampleEntryMode to) {
    ShownMean out;
    if (to == Deviations) {
        out.value = (value - s.SUMode) * u.scale;
        decimals -= u.exponent;
    } else {
        out.value = value / u.scale + s.SUMode;
        decimals = u.exponent + std::max(decimals, 0);
    }
    const NumberSeparators seps = Separators(s);
    out.text =
        FormatNumber(out.value, DecimalFormatMask(decimals::Derived(out.value, decimals)), seps);
    return out;
}

// Covers what ComputeStatisticsFromCells changes, together with the entry mode, the mean flag and
// DataChanged. The table row, formats and confidence that CommitSample writes are not included, so
// a restore undoes an entry fully only before the commit.
SampleSnapshot SaveSampleSnapshot(const AnalysisState& s, int k) {
    SampleSnapshot snap;
    for (int j = 1; j <= kMaxSampleReadings; ++j) {
        snap.readings[j] = s.SampleReadings[j][k];
        snap.decimals[j] = s.SampleReadingDecimals[j][k];
    }
    snap.size = s.SampleSize[k];
    snap.mean = s.SampleMean[k];
    snap.stdDev = s.SampleStdDev[k];
    snap.limits = s.SampleLimits[k];
    snap.coverageFactor = s.SampleCoverageFactor[k];
    snap.entryMode = s.SampleEntryMode[k];
    snap.useMeanStdDev = s.SampleUseMeanStdDev[k];
    snap.dataChanged = s.DataChanged;
    return snap;
}

// k must be the sample the snapshot was taken from. DataChanged belongs to the whole state, so
// restoring one sample also takes back a change flagged elsewhere since the snapshot.
void RestoreSampleSnapshot(const SampleSnapshot& snap, AnalysisState& s, int k) {
    for (int j = 1; j <= kMaxSampleReadings; ++j) {
        s.SampleReadings[j][k] = snap.readings[j];
        s.SampleReadingDecimals[j][k] = snap.decimals[j];
    }
    s.SampleSize[k] = snap.size;
    s.SampleMean[k] = snap.mean;
    s.SampleStdDev[k] = snap.stdDev;
    s.SampleLimits[k] = snap.limits;
    s.SampleCoverageFactor[k] = snap.coverageFactor;
    s.SampleEntryMode[k] = snap.entryMode;
    s.SampleUseMeanStdDev[k] = snap.useMeanStdDev;
    s.DataChanged = snap.dataChanged;
}

namespace {

// The row's limits and uncertainty from the sample's figures in the MTE offset units, with the
// sample's decimals, more for four significant digits (the row's conversions and the totals read
// these texts back), and the figures kept beside the texts that show them rounded.
void WriteSampleFigures(AnalysisState& s, int k, SampleRowTexts& texts) {
    // The limits and the deviation must already be in MTE offset units, and SampleFormat must be
    // set, because its decimals are the least that the texts show.
    const NumberSeparators seps = Separators(s);
    const int row = SampleRow(k);
    auto& line = s.ErrorSourceTable[row];
    auto& kept = s.ErrorSourceValues[row];
    auto shown = [&](double value) {
        return FormatNumber(
            value, DecimalFormatMask(decimals::Derived(value, CountDecimals(s.SampleFormat[k]))),
            seps);
    };
    line[1] = shown(s.SampleLimits[k]);
    kept[1] = KeptFigure{line[1], s.SampleLimits[k], true};
    // Limits of 0 leave the box empty, although the table still receives the zero as text.
    texts.LimitsBox = s.SampleLimits[k] > 0 ? line[1] : std::string();
    texts.limits = s.SampleLimits[k];
    if (s.SampleStdDev[k] > 0) {
        line[3] = shown(s.SampleStdDev[k]);
        kept[3] = KeptFigure{line[3], s.SampleStdDev[k], true};
        texts.uncertainty = s.SampleStdDev[k];
    } else {
        // The text and its kept number are emptied together, so no earlier number stays behind an
        // empty cell.
        line[3].clear();
        kept[3] = KeptFigure{};
    }
    texts.UncertaintyBox = line[3];
}

// SampleFormat: the decimals shown in the data entry (the most typed in a reading, in the units
// of the entry mode, and one more) in the MTE offset units, at least four.
std::string SampleFormatOf(const AnalysisState& s, int maxDecimals) {
    // With an exponent of 3, 8 decimals leave 5, while 6 would leave 3 and are raised to 4.
    return DecimalFormatMask(std::max(maxDecimals - s.MTEUnitsExponent, 4));
}

} // namespace

// Must run once for each computation: it multiplies the limits and the spread in place, and for
// deviations shifts the readings' decimals, so a second call would convert them twice.
SampleRowTexts CommitSample(AnalysisState& s, int k, SampleEntryMode mode, int maxDecimals) {
    const NumberSeparators seps = Separators(s);
    const int row = SampleRow(k);
    // Both samples use the MTE scale here, because the error table is kept in MTE offset units.
    const double scale = s.MTEOffsetScale == 0 ? 1 : s.MTEOffsetScale;
    s.SampleLimits[k] *= scale;
    s.SampleStdDev[k] *= scale;
    s.SampleFormat[k] = SampleFormatOf(s, maxDecimals);
    if (mode == Deviations) {
        const int e = SampleDeviationUnits(s, k).exponent;
        for (int j = 1; j <= s.SampleSize[k]; ++j) {
            // 2 decimals typed in a deviation with an exponent of 3 become 5 decimals of the
            // measured value.
            s.SampleReadingDecimals[j][k] += e;
            s.SampleReadingFormat[j][k] = DecimalFormatMask(s.SampleReadingDecimals[j][k]);
        }
    }
    auto& line = s.ErrorSourceTable[row];
    SampleRowTexts texts;
    // The sample's own figures stay beside the texts that show them rounded.
    auto& kept = s.ErrorSourceValues[row];
    // Emptying the whole row first removes numbers kept for columns that are not written again
    // below.
    kept.fill(KeptFigure{});
    WriteSampleFigures(s, k, texts);
    // The same 95 % that the statistics fall back on when no confidence is set, so the row states
    // the confidence its limits were computed for.
    if (s.SampleStdDev[k] > 0 && s.SampleConfidence[k] == 0) {
        s.SampleConfidence[k] = 0.95;
        s.SampleConfidenceFormat[k] = "###.00";
    }
    // The state holds a fraction and the table a percentage: 0.95 is written as 95.
    texts.confidence = s.SampleConfidence[k] * 100;
    line[2] = FormatNumber(texts.confidence, s.SampleConfidenceFormat[k], seps);
    kept[2] = KeptFigure{line[2], texts.confidence, true};
    texts.ConfidenceBox = s.SampleConfidence[k] > 0 ? line[2] : std::string();
    // A single reading has no degrees of freedom, and the box then stays empty instead of showing
    // 0.
    const int df = std::max(s.SampleSize[k] - 1, 0);
    s.RowUncertaintyEntered[row] = true;
    if (df > 0) {
        texts.txt_DegreesFreedom = FormatNumber(df, "#,##0.00", seps);
        texts.degreesFreedom = df;
    }
    return texts;
}

namespace {

// The row's limits as the uncertainty worksheet derives them from the sample's uncertainty when
// the data entry hands it over ("Random"): k u for the row's % confidence and the degrees of
// freedom the data entry gives the row (n - 1), shown with the uncertainty's decimals, more for
// four significant digits.
void RowLimitsFromUncertainty(AnalysisState& s, int k, RederivedSampleRow& r) {
    const double u = ErrorSourceCell(s, r.row, 3);
    const double p = ErrorSourceCell(s, r.row, 2) / 100.0;
    // Without a positive uncertainty or a confidence above 0 and up to 100 %, the limits already
    // written to the row stand. The negated tests also stop a NaN.
    if (!(u > 0) || !(p > 0) || p > 1) {
        return;
    }
    const double limits = RowCoverageFactor(p, std::max(s.SampleSize[k] - 1, 0)).k * u;
    auto& line = s.ErrorSourceTable[r.row];
    line[1] = DerivedLimitsText(limits, u, line[3], Separators(s));
    s.ErrorSourceValues[r.row][1] = KeptFigure{line[1], limits, true};
    r.texts.LimitsBox = line[1];
    r.texts.limits = limits;
}

} // namespace

bool OffsetUnitsMoved(const AnalysisState& s, double scale, int exponent) {
    // A stored 0 and a 1 mean the same scale, so a change from one to the other does not count as
    // a move.
    const auto effective = [](double x) { return x == 0 ? 1.0 : x; };
    return effective(s.MTEOffsetScale) != effective(scale) || s.MTEUnitsExponent != exponent;
}

// Starts from the readings, which are in mode units and do not depend on the offset scale, so the
// old scale need not be known. Only the rows it rewrote are returned, for the caller to show.
std::vector<RederivedSampleRow> RederiveSamplesInOffsetUnits(AnalysisState& s) {
    std::vector<RederivedSampleRow> rows;
    const double scale = s.MTEOffsetScale == 0 ? 1 : s.MTEOffsetScale;
    for (int k = 1; k <= 2; ++k) {
        // The size comes from the state and is held to the readings there is room for, so the
        // loops cannot run past them.
        const int n = std::clamp(s.SampleSize[k], 0, kMaxSampleReadings);
        if (n == 0 || (s.SampleStdDev[k] == 0 && s.SampleLimits[k] == 0)) {
            continue; // nothing derived in the offset units
        }
        // The readings' decimals as the data entry counts them in its entry mode, and one more.
        const int e = s.SampleEntryMode[k] == Deviations ? SampleDeviationUnits(s, k).exponent : 0;
        int maxDecimals = 0;
        for (int j = 1; j <= n; ++j) {
            // Takes the stored decimals back to the entry mode's units, undoing the shift made at
            // the commit: 5 - 3 = 2.
            maxDecimals = std::max(maxDecimals, s.SampleReadingDecimals[j][k] - e);
        }
        const ReadingStatistics statistics = StatisticsOfReadings(s, k, n);
        const double sd = statistics.sd;
        s.SampleStdDev[k] =
            (n >= 2 && s.SampleUseMeanStdDev[k] != 0 ? sd / std::sqrt(double(n)) : sd) * scale;
        // The limits use the spread of single readings even when the stored deviation is that of
        // the mean, as in the first computation.
        s.SampleLimits[k] = s.SampleCoverageFactor[k] * sd * scale;
        s.SampleFormat[k] = SampleFormatOf(s, maxDecimals + 1);
        // An uncertainty the user typed keeps its row text, while the sample's own figures above
        // are still brought to the new units.
        if (!s.SampleUncertaintyTyped[k]) {
            RederivedSampleRow r{SampleRow(k), {}};
            WriteSampleFigures(s, k, r.texts);
            // Must follow WriteSampleFigures: it reads the uncertainty written there and replaces
            // the limits written there.
            RowLimitsFromUncertainty(s, k, r);
            rows.push_back(r);
        }
    }
    return rows;
}

} // namespace vx::uncertainty

namespace vx::uncertainty {

// Puts back the digits lost in a file by computing each figure again and taking the result only
// where it agrees with the stored one. Figures that do not match stay as read, so it changes no
// value beyond the digits a file holds.
void KeepSampleFiguresFromReadings(AnalysisState& s) {
    const double scale = s.MTEOffsetScale == 0 ? 1 : s.MTEOffsetScale;
    for (int k = 1; k <= 2; ++k) {
        const int n = std::clamp(s.SampleSize[k], 0, kMaxSampleReadings);
        if (n == 0) {
            continue;
        }
        const ReadingStatistics statistics = StatisticsOfReadings(s, k, n);
        TakeWhole(s.SampleMean[k], statistics.mean);
        // The standard deviation of the readings, or of their mean, in MTE offset units.
        TakeWhole(s.SampleStdDev[k], statistics.sd * scale);
        if (n >= 2) {
            // The file figure may be the spread of one reading or of the mean, so both are offered
            // and the one that agrees is taken.
            TakeWhole(s.SampleStdDev[k], statistics.sd / std::sqrt(double(n)) * scale);
        }
        // The coverage factor for the row's confidence (95 % when it has none), and the limits.
        if (n >= 2) {
            const double p = ErrorSourceCell(s, SampleRow(k), 2) / 100.0;
            TakeWhole(s.SampleCoverageFactor[k], StudentTFactor(n - 1, p > 0 && p < 1 ? p : 0.95));
        }
        // Comes after the coverage factor, so that the product uses its recovered digits. A
        // cut-off factor could shift the limits enough to miss the match.
        TakeWhole(s.SampleLimits[k], s.SampleCoverageFactor[k] * statistics.sd * scale);
    }
}

} // namespace vx::uncertainty
