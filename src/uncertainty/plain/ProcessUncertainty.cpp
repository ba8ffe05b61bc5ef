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
        const NumberSeparators seps = Separators(s_);
        // The decimals typed in the uncertainty (more while u would show as 0), more for four
        // significant digits of the limits: a later conversion of the row reads this text back.
        const double limits = coverage.k * u;
        const std::string typed = VisibleMaskFromText(u, cells.UncertaintyBox[row], seps);
        cells.LimitsBox[row] = FormatNumber(limits, DerivedValueMask(limits, typed, seps), seps);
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
        const NumberSeparators seps = Separators(s_);
        // The decimals typed in the limits, more for four significant digits of u: the totals
        // read this text back.
        const std::string typed = FormatMaskFromText(cells.LimitsBox[row], seps);
        cells.UncertaintyBox[row] = FormatNumber(u, DerivedValueMask(u, typed, seps), seps);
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
    cells.ConfidenceBox[row] = ConfidenceText(100.0 * p, k, nu, Separators(s_));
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
    const std::string processMask = DecimalFormatMask(TotalDecimals);
    const std::string units = " " + s_.MTEOffsetUnits;
    cells.txt_ProcessUncertainty = FormatNumber(process, processMask, seps) + units;
    s_.ProcessUncertainty = process / s_.MTEOffsetScale;
    s_.ProcessUncertaintyFormat = DecimalFormatMask(TotalDecimals - s_.MTEUnitsExponent);

    const double total = std::sqrt(totalSum);
    TotalDecimals = std::max(TotalDecimals, CountTypedDecimals(cells.UncertaintyBox[0], seps));
    std::string totalMask = processMask;
    EnsureVisibleDecimals(total, DecimalFormatMask(TotalDecimals), totalMask, seps);
    const std::string totalText = FormatNumber(total, totalMask, seps);
    cells.MTEErrorSigmaBox = Included(0) ? totalText + units : cells.txt_ProcessUncertainty;
    TotalUncertaintyShown = ParseNumber(totalText, seps);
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
    auto dfText = [&](double value) {
        return value == 0 ? infinity : FormatNumber(value, kDfMask, seps);
    };
    cells.txt_ProcessDf = df.processSums.squares <= 0 ? std::string() : dfText(df.process);
    if (df.totalSums.fourth <= 0) {
        cells.txt_TotalDegFreedom = df.totalSums.squares <= 0 ? std::string() : infinity;
    } else {
        cells.txt_TotalDegFreedom = dfText(df.total);
    }
}

void ProcessUncertaintyTable::ShowRowDf(int row) {
    if (Value(Column::Uncertainty, row) <= 0) {
        cells.txt_DegreesFreedom[row].clear();
        return;
    }
    const double nu = Value(Column::DegreesFreedom, row);
    cells.txt_DegreesFreedom[row] = (nu != 0 && nu <= kStudentTLimit)
                                        ? FormatNumber(nu, kDfMask, Separators(s_))
                                        : InfinityDisplayText(s_);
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
