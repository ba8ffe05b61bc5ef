#include "uncertainty/plain/ProcessUncertainty.h"

#include "engine/EffectiveDegreesOfFreedom.h"
#include "engine/ErrorSourceRows.h"
#include "engine/MTEStatistics.h"
#include "engine/MathLibrary.h"
#include "engine/StatisticsPrimitives.h"
#include "engine/UiService.h"
#include "frame/plain/FigureDecimals.h"
#include "frame/plain/NumberFormat.h"
#include "frame/plain/NumberText.h"

#include <algorithm>
#include <cmath>
#include <optional>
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
    return std::fabs(value - reference) <=
           0.5 * std::pow(10.0, exponent + 1 - decimals::kDerivedDigits);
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
// The text must also be one the reader takes beside that value (showsFigure), wherever it comes
// from, so that the analysis saved with the value beside it reads back the same.
bool ShowsDerived(const std::string& text, const std::string& derivedText, double value,
                  NumberSeparators seps, const ShowsFigureRule& showsFigure) {
    if (TrimBlanks(text).empty()) {
        return false;
    }
    const int decimals = CountTypedDecimals(text, seps);
    return decimals == CountTypedDecimals(derivedText, seps) &&
           std::fabs(ParseNumber(text, seps) - value) <=
               0.5 * std::pow(10.0, -decimals) + 1e-15 * std::fabs(value) &&
           showsFigure(text, value);
}

// The uncertainty derived from typed limits: the decimals typed in the limits, more for four
// significant digits of u.
std::string DerivedUncertaintyText(double u, const std::string& limitsText, NumberSeparators seps) {
    const std::string typed = FormatMaskFromText(limitsText, seps);
    return FormatNumber(u, DecimalFormatMask(decimals::Derived(u, CountDecimals(typed))), seps);
}

} // namespace

// The limits derived from a typed uncertainty: the decimals typed in the uncertainty (more while
// u would show as 0), more for four significant digits of the limits.
std::string DerivedLimitsText(double limits, double u, const std::string& uncertaintyText,
                              NumberSeparators seps) {
    const std::string typed = VisibleMaskFromText(u, uncertaintyText, seps);
    return FormatNumber(limits, DecimalFormatMask(decimals::Derived(limits, CountDecimals(typed))),
                        seps);
}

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

double ProcessUncertaintyTable::Value(Column column, int row) const {
    return ReadErrorSourceText(cells.text(column, row), cells.figure(column, row), Separators(s_));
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
    const std::string processMask = DecimalFormatMask(decimals::Derived(process, TotalDecimals));
    const std::string units = " " + s_.MTEOffsetUnits;
    ShowTotal(cells.txt_ProcessUncertainty, cells.processFigure,
              FormatNumber(process, processMask, seps) + units, process);
    s_.ProcessUncertainty = process / s_.MTEOffsetScale;
    s_.ProcessUncertaintyFormat = DecimalFormatMask(TotalDecimals - s_.MTEUnitsExponent);

    const double total = std::sqrt(totalSum);
    TotalDecimals = std::max(TotalDecimals, CountTypedDecimals(cells.UncertaintyBox[0], seps));
    const std::string totalMask =
        total > 0 ? DecimalFormatMask(decimals::Derived(total, TotalDecimals)) : processMask;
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
        return value == 0
                   ? infinity
                   : FormatNumber(value, DecimalFormatMask(decimals::Derived(value, 2)), seps);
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
        // The cell's value (its kept figure, else its text in the analysis's separators): a
        // comma-decimal "0,0077" is above 0 as much as "0.0077" is.
        cells.IncludeBox[row] = Value(Column::Uncertainty, row) > 0 ? 1 : 0;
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

// Equal to the 15 significant digits an analysis file holds of a number.
bool SameToFileDigits(double a, double b) {
    return GeneralNumberText(a, kPointSeparators) == GeneralNumberText(b, kPointSeparators);
}

// The sample behind row 1 (1) or 7 (2); 0 for the other rows.
int SampleOfRow(int row) {
    return row == 1 ? 1 : (row == 7 ? 2 : 0);
}

// A row whose uncertainty its sample supplies (not typed).
bool SampleDriven(const AnalysisState& s, int row) {
    const int k = SampleOfRow(row);
    return k != 0 && !s.SampleUncertaintyTyped[k] && s.SampleStdDev[k] > 0;
}

// How the worksheet shows a figure of its sample: the sample's decimals, more for four
// significant digits.
std::string SampleFigureText(const AnalysisState& s, int row, double value, NumberSeparators seps) {
    const std::string& format = s.SampleFormat[SampleOfRow(row)];
    return FormatNumber(value, DecimalFormatMask(decimals::Derived(value, CountDecimals(format))),
                        seps);
}

// Row 1 or 7 shows its sample's standard deviation as the data entry's OK wrote it: the sample.
void KeepSampleUncertainty(AnalysisState& s, int row, NumberSeparators seps,
                           const ShowsFigureRule& showsFigure) {
    const int k = SampleOfRow(row);
    const double sd = k != 0 ? s.SampleStdDev[k] : 0;
    const std::string& text = s.ErrorSourceTable[row][3];
    if (SampleDriven(s, row) &&
        ShowsDerived(text, SampleFigureText(s, row, sd, seps), sd, seps, showsFigure)) {
        s.ErrorSourceValues[row][3] = KeptFigure{text, sd, true};
    }
}

// A row of a file that holds only texts (written before the figures were kept, or a row in which
// the worksheet derived nothing): the values the worksheet computed behind them, as far as the
// texts tell them.
void KeepShownDerivations(AnalysisState& s, int row, NumberSeparators seps,
                          const ShowsFigureRule& showsFigure) {
    auto& line = s.ErrorSourceTable[row];
    auto& kept = s.ErrorSourceValues[row];
    KeepSampleUncertainty(s, row, seps, showsFigure);
    const double u = ErrorSourceCell(s, row, 3);
    const double limits = ErrorSourceCell(s, row, 1);
    const double p = ErrorSourceCell(s, row, 2) / 100.0;
    if (!(u > 0) || !(limits > 0) || !(p > 0) || p > 1) {
        return;
    }
    // Which of the limits and the uncertainty the worksheet derived from the other: the one
    // whose text is what the derivation shows.
    const double k = RowCoverageFactor(p, ErrorSourceCell(s, row, 6)).k;
    if (ShowsDerived(line[1], DerivedLimitsText(k * u, u, line[3], seps), k * u, seps,
                     showsFigure)) {
        kept[1] = KeptFigure{line[1], k * u, true};
    } else if (!kept[3].kept &&
               ShowsDerived(line[3], DerivedUncertaintyText(limits / k, line[1], seps), limits / k,
                            seps, showsFigure)) {
        kept[3] = KeptFigure{line[3], limits / k, true};
    }
}

// The figures a file holds for one row (the limits, % confidence, uncertainty and degrees of
// freedom the worksheet computed), each shown again as the worksheet showed it. A figure the
// file holds to 15 significant digits is the figure the worksheet derived from the row's other
// cells when that derivation, made again, agrees with it to those digits: the derivation then
// gives it back whole.
class HeldRow {
public:
    HeldRow(AnalysisState& s, int row, NumberSeparators seps)
        : s_(s), row_(row), seps_(seps), line_(s.ErrorSourceTable[row]),
          kept_(s.ErrorSourceValues[row]) {}

    // Returns whether the row was last entered by its uncertainty (RowUncertaintyEntered).
    bool keep();

private:
    bool held(int c) const { return kept_[c].kept; }
    double value(int c) const { return ErrorSourceCell(s_, row_, c); }
    void show(int c, double value, std::string text) {
        line_[c] = text;
        kept_[c] = KeptFigure{std::move(text), value, true};
        shown_[c] = true;
    }
    // The figure, or the derivation that gives it back whole.
    double derived(int c, std::optional<double> derivation) const {
        return derivation && SameToFileDigits(*derivation, kept_[c].value) ? *derivation
                                                                           : kept_[c].value;
    }
    std::optional<double> coverage() const {
        const double p = value(2) / 100.0;
        if (!(p > 0) || p > 1) {
            return std::nullopt;
        }
        return RowCoverageFactor(p, value(6)).k;
    }
    void degreesOfFreedom();
    void sampleFigures();
    void confidence();
    void uncertainty(bool fromShownLimits);
    void limits(bool fromShownUncertainty);

    AnalysisState& s_;
    int row_;
    NumberSeparators seps_;
    std::array<std::string, 7>& line_;
    std::array<KeptFigure, 7>& kept_;
    std::array<bool, 7> shown_{};
    bool limitsFromUncertainty_ = false;
};

// Degrees of freedom with more decimals than the two shown (infinitely many beyond 4999).
void HeldRow::degreesOfFreedom() {
    if (!held(6) || line_[6] == "> 5000") {
        return;
    }
    const double nu = kept_[6].value;
    if (nu != 0 && nu <= kStudentTLimit) {
        show(6, nu, FormatNumber(nu, kDfMask, seps_));
    } else {
        show(6, 0, InfinityDisplayText(s_));
    }
}

// The sample's standard deviation and limits, as the data entry's OK wrote them.
void HeldRow::sampleFigures() {
    if (!SampleDriven(s_, row_)) {
        return;
    }
    const int k = SampleOfRow(row_);
    if (held(3) && SameToFileDigits(kept_[3].value, s_.SampleStdDev[k])) {
        show(3, s_.SampleStdDev[k], SampleFigureText(s_, row_, s_.SampleStdDev[k], seps_));
    }
    if (held(1) && SameToFileDigits(kept_[1].value, s_.SampleLimits[k])) {
        show(1, s_.SampleLimits[k], SampleFigureText(s_, row_, s_.SampleLimits[k], seps_));
        limitsFromUncertainty_ = true;
    }
}

// A % confidence found from the limits and the uncertainty.
void HeldRow::confidence() {
    if (!held(2) || shown_[2]) {
        return;
    }
    const double u = value(3);
    const double limits = value(1);
    const double nu = value(6);
    std::optional<double> derivation;
    if (u > 0 && limits > 0) {
        const double k = limits / u;
        derivation = 100.0 * ((nu > 0 && nu <= kStudentTLimit) ? tDistribution(k, nu)
                                                               : 2.0 * Normal(limits / u) - 1.0);
    }
    const double percent = derived(2, derivation);
    const double k = u > 0 ? limits / u : 0;
    show(2, percent, ConfidenceText(percent, k, nu, seps_));
}

// An uncertainty found from the limits; shown with the decimals of the limits' text, which is
// the text typed (or, when the limits are a figure too, as they are shown).
void HeldRow::uncertainty(bool fromShownLimits) {
    if (!held(3) || shown_[3] || (held(1) && !shown_[1] && !fromShownLimits)) {
        return;
    }
    const std::optional<double> k = coverage();
    const double limits = value(1);
    const double u =
        derived(3, k && limits > 0 ? std::optional<double>(limits / *k) : std::nullopt);
    show(3, u, DerivedUncertaintyText(u, line_[1], seps_));
}

// Limits found from the uncertainty, likewise.
void HeldRow::limits(bool fromShownUncertainty) {
    if (!held(1) || shown_[1] || (held(3) && !shown_[3] && !fromShownUncertainty)) {
        return;
    }
    const std::optional<double> k = coverage();
    const double u = value(3);
    const std::optional<double> derivation =
        k && u > 0 ? std::optional<double>(*k * u) : std::nullopt;
    const double limits = derived(1, derivation);
    limitsFromUncertainty_ = derivation && limits == *derivation;
    show(1, limits, DerivedLimitsText(limits, u, line_[3], seps_));
}

bool HeldRow::keep() {
    degreesOfFreedom();
    sampleFigures();
    confidence();
    uncertainty(false);
    limits(false);
    // Both a figure (a derivation made from another): each shown from the other as it stands.
    uncertainty(true);
    limits(true);
    return limitsFromUncertainty_;
}

} // namespace

void KeepComputedValues(AnalysisState& s, const ShowsFigureRule& showsFigure) {
    const NumberSeparators seps = Separators(s);
    s.RowUncertaintyEntered.fill(false);
    for (int row = 1; row < kErrorSourceRows; ++row) {
        auto& line = s.ErrorSourceTable[row];
        auto& kept = s.ErrorSourceValues[row];
        if (line[6] == "> 5000") {
            kept[6] = KeptFigure{line[6], 0, true}; // the worksheet's sign of infinitely many
        }
        if (kept[1].kept || kept[2].kept || kept[3].kept || kept[6].kept) {
            s.RowUncertaintyEntered[row] = HeldRow(s, row, seps).keep();
        }
        // A row whose texts spell its figures exactly is a row of texts, as a file saved from it
        // holds it and reads it again.
        const auto spelled = [&](int c) {
            return !kept[c].kept || ParseNumber(line[c], seps) == kept[c].value;
        };
        if (spelled(1) && spelled(2) && spelled(3)) {
            for (const int c : {1, 2, 3}) {
                kept[c] = KeptFigure{};
            }
            KeepShownDerivations(s, row, seps, showsFigure);
            s.RowUncertaintyEntered[row] = kept[1].kept;
        }
    }
}

} // namespace vx::uncertainty
