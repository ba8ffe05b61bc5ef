#include "uncertainty/plain/ProcessUncertainty.h"

#include "engine/EffectiveDegreesOfFreedom.h"
#include "engine/ErrorSourceRows.h"
#include "engine/MTEStatistics.h"
#include "engine/MathLibrary.h"
#include "engine/StatisticsPrimitives.h"
#include "engine/UiService.h"
#include "frame/plain/NumberFormat.h"
#include "frame/plain/NumberText.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace vx::uncertainty {

namespace {

constexpr double kStudentTLimit = 4999; // the t factor is used up to this many degrees
constexpr const char* kDfMask = "#,##0.00";
constexpr const char* kConfidenceMask = "#,##0.00";

NumberSeparators Separators(const AnalysisState& s) {
    return {s.DecimalSeparator, s.ThousandSeparator};
}

// The most decimals a derived % confidence gets: with its two integer digits, the 15
// significant digits a double keeps.
constexpr int kMaxConfidenceDecimals = 13;

// The mask with the decimals typed in text, raised until value does not show as 0.
std::string VisibleMaskFromText(double value, const std::string& text, NumberSeparators seps) {
    std::string mask = FormatMaskFromText(text, seps);
    EnsureVisibleDecimals(value, mask, mask, seps);
    return DecimalFormatMask(CountDecimalsAfterPoint(mask));
}

// Whether value equals reference to kDerivedDigits significant digits: it lies within half a
// unit of the reference's last such digit.
bool SameToDerivedDigits(double value, double reference) {
    const double a = std::fabs(reference);
    if (!(a > 0) || !std::isfinite(a)) {
        return value == reference;
    }
    const int exponent = static_cast<int>(std::floor(std::log10(a)));
    return std::fabs(value - reference) <= 0.5 * std::pow(10.0, exponent + 1 - kDerivedDigits);
}

// The % confidence found from a coverage factor k, as its cell shows it: two decimals (more
// when a small value needs them to show), and more while the coverage factor that a later
// conversion of the row takes from the text shown would not be k to kDerivedDigits
// significant digits (k = 4 gives 99.99367 %: "99.99" would give 3.891, "100.00" the sqrt(3)
// of 100 %). A percent that a double cannot tell from 100 keeps the two decimals.
std::string ConfidenceText(double percent, double k, double nu, NumberSeparators seps) {
    std::string mask = kConfidenceMask;
    EnsureVisibleDecimals(percent, kConfidenceMask, mask, seps);
    if (percent > 0 && percent < 100 && k > 0) {
        for (int d = CountDecimalsAfterPoint(mask); d <= kMaxConfidenceDecimals; ++d) {
            const std::string text = FormatNumber(percent, DecimalFormatMask(d), seps);
            const double shown = ParseNumber(text, seps) / 100.0;
            if (shown > 0 && shown <= 1 && SameToDerivedDigits(RowCoverageFactor(shown, nu).k, k)) {
                return text;
            }
        }
    }
    return FormatNumber(percent, mask, seps);
}

// Whether a text of the table is what a derivation showed for value: the decimals its text has
// (derivedText), and the value to within half a unit of the last of them. The slack for a value
// that came back from a file (15 significant digits) keeps a rounding at the last decimal apart.
bool ShowsDerived(const std::string& text, const std::string& derivedText, double value,
                  NumberSeparators seps) {
    if (TrimBlanks(text).empty()) {
        return false;
    }
    const int decimals = CountTypedDecimals(text, seps);
    return decimals == CountTypedDecimals(derivedText, seps) &&
           std::fabs(ParseNumber(text, seps) - value) <=
               0.5 * std::pow(10.0, -decimals) + 1e-15 * std::fabs(value);
}

// The limits derived from a typed uncertainty: the decimals typed in the uncertainty (more while
// u would show as 0), more for four significant digits of the limits.
std::string DerivedLimitsText(double limits, double u, const std::string& uncertaintyText,
                              NumberSeparators seps) {
    const std::string typed = VisibleMaskFromText(u, uncertaintyText, seps);
    return FormatNumber(limits, DerivedValueMask(limits, typed, seps), seps);
}

// The uncertainty derived from typed limits: the decimals typed in the limits, more for four
// significant digits of u.
std::string DerivedUncertaintyText(double u, const std::string& limitsText, NumberSeparators seps) {
    const std::string typed = FormatMaskFromText(limitsText, seps);
    return FormatNumber(u, DerivedValueMask(u, typed, seps), seps);
}

} // namespace

std::string& WorksheetCells::text(Column column, int row) {
    switch (column) {
    case Column::Limits:
        return LimitsBox[row];
    case Column::Confidence:
        return ConfidenceBox[row];
    case Column::DegreesFreedom:
        return txt_DegreesFreedom[row];
    case Column::Uncertainty:
        break;
    }
    return UncertaintyBox[row];
}

const std::string& WorksheetCells::text(Column column, int row) const {
    return const_cast<WorksheetCells*>(this)->text(column, row);
}

KeptFigure& WorksheetCells::figure(Column column, int row) {
    return figures[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)];
}

const KeptFigure& WorksheetCells::figure(Column column, int row) const {
    return figures[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)];
}

void WorksheetCells::show(Column column, int row, std::string shown, double value) {
    figure(column, row) = KeptFigure{shown, value, true};
    text(column, row) = std::move(shown);
}

const double* WorksheetCells::figureValue(Column column, int row) const {
    return figure(column, row).valueFor(text(column, row));
}

void ShowTotal(std::string& text, KeptFigure& figure, std::string shown, double value) {
    figure = KeptFigure{shown, value, true};
    text = std::move(shown);
}

RowCoverage RowCoverageFactor(double p, double nu) {
    if (p == 1.0) {
        return {std::sqrt(3.0), 0};
    }
    if (nu > 0 && nu <= kStudentTLimit) {
        const double t = StudentTFactor(nu, p);
        return {t, t};
    }
    return {InvNorm((1.0 + p) / 2.0), 0};
}

std::string InfinityDisplayText(const AnalysisState& s) {
    return s.SymbolFontName.empty() ? std::string("> 5000") : kInfinityText;
}

double ProcessUncertaintyTable::Value(const std::string& text) const {
    return ParseNumber(text, Separators(s_));
}

bool ProcessUncertaintyTable::RefuseConfidence(int row, double p) {
    if (p >= 0 && p <= 1) {
        return false;
    }
    MsgBox("Must be between 0 and 100.", msg::Exclamation, "Confidence Level");
    if (!Loading && focusCell) {
        focusCell(Column::Confidence, row);
    }
    return true;
}

void ProcessUncertaintyTable::SetSampleCoverageFactor(int row, double k) {
    if (row == 1) {
        s_.SampleCoverageFactor[1] = k;
    } else if (row == 7) {
        s_.SampleCoverageFactor[2] = k;
    }
}

void ProcessUncertaintyTable::ComputeRowLimits(int row) {
    const double u = Value(Column::Uncertainty, row);
    const double p = Value(Column::Confidence, row) / 100.0;
    if (RefuseConfidence(row, p)) {
        return;
    }
    const double nu = Value(Column::DegreesFreedom, row);
    double tFactor = 0;
    if (p <= 0 || u <= 0) {
        cells.LimitsBox[row].clear();
    } else {
        const RowCoverage coverage = RowCoverageFactor(p, nu);
        tFactor = coverage.tFactor;
        const double limits = coverage.k * u;
        cells.show(Column::Limits, row,
                   DerivedLimitsText(limits, u, cells.UncertaintyBox[row], Separators(s_)), limits);
    }
    SetSampleCoverageFactor(row, tFactor);
    if (Included(row)) {
        ComputeProcessUncertainty();
    }
}

void ProcessUncertaintyTable::ComputeRowUncertainty(int row) {
    const double limits = Value(Column::Limits, row);
    const double p = Value(Column::Confidence, row) / 100.0;
    if (RefuseConfidence(row, p)) {
        return;
    }
    const double nu = Value(Column::DegreesFreedom, row);
    double tFactor = 0;
    if (p <= 0 || limits <= 0) {
        cells.UncertaintyBox[row].clear();
    } else {
        const RowCoverage coverage = RowCoverageFactor(p, nu);
        tFactor = coverage.tFactor;
        const double u = limits / coverage.k;
        cells.show(Column::Uncertainty, row,
                   DerivedUncertaintyText(u, cells.LimitsBox[row], Separators(s_)), u);
    }
    SetSampleCoverageFactor(row, tFactor);
    if (Included(row)) {
        ComputeProcessUncertainty();
    }
}

void ProcessUncertaintyTable::ComputeRowConfidence(int row) {
    const double u = Value(Column::Uncertainty, row);
    if (u == 0) {
        return;
    }
    const double limits = Value(Column::Limits, row);
    if (limits == 0) {
        return;
    }
    const double k = limits / u;
    SetSampleCoverageFactor(row, k);
    const double nu = Value(Column::DegreesFreedom, row);
    const double p =
        (nu > 0 && nu <= kStudentTLimit) ? tDistribution(k, nu) : 2.0 * Normal(limits / u) - 1.0;
    cells.show(Column::Confidence, row, ConfidenceText(100.0 * p, k, nu, Separators(s_)),
               100.0 * p);
    if (Included(row)) {
        ComputeProcessUncertainty();
    }
}

bool ProcessUncertaintyTable::ComputeProcessUncertainty() {
    SourceUncertainties.fill(0);
    if (s_.MTEOffsetScale == 0) {
        s_.MTEOffsetScale = 1.0;
    }
    const NumberSeparators seps = Separators(s_);
    int decimals = 0;
    for (const int row : {7, 1, 8, 2, 3, 4, 5, 6}) {
        if (Included(row)) {
            SourceUncertainties[kCorrelationIndex[row]] = Value(Column::Uncertainty, row);
            decimals = std::max(decimals, CountTypedDecimals(cells.UncertaintyBox[row], seps));
        }
    }
    const double processSum = VarianceSum(s_, SourceUncertainties, 3);
    SourceUncertainties[kCorrelationIndex[0]] = Value(Column::Uncertainty, 0);
    const double totalSum = VarianceSum(s_, SourceUncertainties, 2);
    if (!(processSum >= 0) || !(totalSum >= 0) || !std::isfinite(processSum) ||
        !std::isfinite(totalSum)) {
        ShowNegativeVarianceMessage();
        return false;
    }

    TotalDecimals = decimals;
    const double process = std::sqrt(processSum);
    // The totals show the decimals typed in the uncertainties, more for kDerivedDigits
    // significant digits (two rows of 1 total 1.414, not 1).
    const std::string processMask =
        DerivedValueMask(process, DecimalFormatMask(TotalDecimals), seps);
    const std::string units = " " + s_.MTEOffsetUnits;
    ShowTotal(cells.txt_ProcessUncertainty, cells.processFigure,
              FormatNumber(process, processMask, seps) + units, process);
    s_.ProcessUncertainty = process / s_.MTEOffsetScale;
    s_.ProcessUncertaintyFormat = DecimalFormatMask(TotalDecimals - s_.MTEUnitsExponent);

    const double total = std::sqrt(totalSum);
    TotalDecimals = std::max(TotalDecimals, CountTypedDecimals(cells.UncertaintyBox[0], seps));
    const std::string totalMask =
        total > 0 ? DerivedValueMask(total, DecimalFormatMask(TotalDecimals), seps) : processMask;
    if (Included(0)) {
        ShowTotal(cells.MTEErrorSigmaBox, cells.totalFigure,
                  FormatNumber(total, totalMask, seps) + units, total);
    } else {
        ShowTotal(cells.MTEErrorSigmaBox, cells.totalFigure, cells.txt_ProcessUncertainty, process);
    }
    TotalUncertaintyShown = total;
    ComputeEffectiveDf();
    return true;
}

void ProcessUncertaintyTable::ComputeEffectiveDf() {
    std::array<DfComponent, kErrorSourceRows> rows{};
    std::size_t count = 0;
    auto component = [this](int row) {
        return DfComponent{Value(Column::Uncertainty, row), Value(Column::DegreesFreedom, row)};
    };
    for (int row = 1; row <= 8; ++row) {
        if (Included(row)) {
            rows[count++] = component(row);
        }
    }
    // Row 0 counts in the total whatever its include state. The bias-excluded figure is kept
    // up to 5000, the total only up to 4999.
    const EffectiveDf df =
        WelchSatterthwaiteDf(std::span(rows.data(), count), component(0), DfCutoff{5000, true},
                             DfCutoff{kStudentTLimit, true});
    s_.ProcessEffectiveDf = df.process;
    s_.TotalEffectiveDf = df.total;

    const NumberSeparators seps = Separators(s_);
    const std::string infinity = InfinityDisplayText(s_);
    // Two decimals, more for kDerivedDigits significant digits of a small figure (1.234).
    auto dfText = [&](double value) {
        return value == 0 ? infinity
                          : FormatNumber(value, DerivedValueMask(value, kDfMask, seps), seps);
    };
    ShowTotal(cells.txt_ProcessDf, cells.processDfFigure,
              df.processSums.squares <= 0 ? std::string() : dfText(df.process), df.process);
    if (df.totalSums.fourth <= 0) {
        ShowTotal(cells.txt_TotalDegFreedom, cells.totalDfFigure,
                  df.totalSums.squares <= 0 ? std::string() : infinity, 0);
    } else {
        ShowTotal(cells.txt_TotalDegFreedom, cells.totalDfFigure, dfText(df.total), df.total);
    }
}

void ProcessUncertaintyTable::ShowRowDf(int row) {
    if (Value(Column::Uncertainty, row) <= 0) {
        cells.txt_DegreesFreedom[row].clear();
        return;
    }
    const double nu = Value(Column::DegreesFreedom, row);
    if (nu != 0 && nu <= kStudentTLimit) {
        cells.show(Column::DegreesFreedom, row, FormatNumber(nu, kDfMask, Separators(s_)), nu);
    } else {
        // Infinitely many: the sign reads back as 0, whatever number stood for them.
        cells.show(Column::DegreesFreedom, row, InfinityDisplayText(s_), 0);
    }
}

void ProcessUncertaintyTable::SyncIncludeFlags() {
    for (int row = 0; row < kErrorSourceRows; ++row) {
        cells.IncludeBox[row] = ReadLeadingNumber(cells.UncertaintyBox[row]) > 0 ? 1 : 0;
    }
}

void ProcessUncertaintyTable::BlankZeroEntries() {
    for (int row = 0; row < kErrorSourceRows; ++row) {
        for (const Column column : {Column::Limits, Column::Uncertainty}) {
            if (Value(column, row) == 0) {
                cells.text(column, row).clear();
            }
        }
    }
}

void ProcessUncertaintyTable::ComputeBiasProcessRSS() {
    double sum = 0;
    for (const int row : {2, 3, 4, 5, 6, 8}) {
        if (Included(row)) {
            const double u = Value(Column::Uncertainty, row);
            sum += u * u;
        }
    }
    const double scale = s_.MTEOffsetScale != 0 ? s_.MTEOffsetScale : 1.0;
    s_.BiasProcessRSS = std::sqrt(sum) / scale;
}

} // namespace vx::uncertainty

namespace vx::uncertainty {

namespace {

// Row 1 or 7 shows its sample's standard deviation as the data entry's OK wrote it: the sample.
void KeepSampleUncertainty(AnalysisState& s, int row, NumberSeparators seps) {
    const int k = row == 1 ? 1 : (row == 7 ? 2 : 0);
    const double sd = k != 0 ? s.SampleStdDev[k] : 0;
    const std::string& text = s.ErrorSourceTable[row][3];
    if (k != 0 && !s.SampleUncertaintyTyped[k] && sd > 0 &&
        ShowsDerived(text, FormatNumber(sd, DerivedValueMask(sd, s.SampleFormat[k], seps), seps),
                     sd, seps)) {
        s.ErrorSourceValues[row][3] = KeptFigure{text, sd, true};
    }
}

} // namespace

void KeepComputedValues(AnalysisState& s) {
    const NumberSeparators seps = Separators(s);
    for (int row = 1; row < kErrorSourceRows; ++row) {
        ForgetErrorSourceValues(s, row);
        auto& line = s.ErrorSourceTable[row];
        auto& kept = s.ErrorSourceValues[row];
        if (line[6] == "> 5000") {
            kept[6] = KeptFigure{line[6], 0, true}; // the worksheet's sign of infinitely many
        }
        KeepSampleUncertainty(s, row, seps);
        const double u = ErrorSourceCell(s, row, 3);
        const double limits = ErrorSourceCell(s, row, 1);
        const double p = ErrorSourceCell(s, row, 2) / 100.0;
        if (!(u > 0) || !(limits > 0) || !(p > 0) || p > 1) {
            continue;
        }
        // Which of the limits and the uncertainty the worksheet derived from the other: the one
        // whose text is what the derivation shows.
        const double k = RowCoverageFactor(p, ErrorSourceCell(s, row, 6)).k;
        if (ShowsDerived(line[1], DerivedLimitsText(k * u, u, line[3], seps), k * u, seps)) {
            kept[1] = KeptFigure{line[1], k * u, true};
        } else if (!kept[3].kept &&
                   ShowsDerived(line[3], DerivedUncertaintyText(limits / k, line[1], seps),
                                limits / k, seps)) {
            kept[3] = KeptFigure{line[3], limits / k, true};
        }
    }
}

} // namespace vx::uncertainty
