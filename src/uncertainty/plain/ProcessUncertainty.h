// The arithmetic of the measurement process uncertainty worksheet over the texts of its table:
// the conversions inside one error-source row (error limits = coverage factor x standard
// uncertainty, the coverage factor from the % confidence and the degrees of freedom), the
// process totals with correlation terms, and the Welch-Satterthwaite effective degrees of
// freedom. The worksheet window copies its boxes into WorksheetCells, calls a routine of the
// same name as its own member and writes the texts back; so the window's members only read and
// write boxes, and everything here runs without a window.
//
// The value of a cell is the value the worksheet computed for it while the cell shows the text
// that value was written with (a derived limit or uncertainty, a sample's standard deviation,
// the MTE's own figures, a derived % confidence or degrees of freedom: WorksheetCells::figures),
// so that every conversion and total takes each row's value as computed and the cells only show
// it rounded. Otherwise it is the number in its text (the number text helpers' reading with the
// analysis' separators), 0 when it holds none: an empty cell, a text that is no number, the
// infinity sign. "> 5000", shown for infinity when the Symbol font is missing, reads as 5000.
#pragma once

#include "engine/AnalysisState.h"
#include "frame/plain/NumberFormat.h"

#include <array>
#include <functional>
#include <string>

namespace vx::uncertainty {

// The four number columns of the table.
enum class Column { Limits, Confidence, DegreesFreedom, Uncertainty };
inline constexpr std::array<Column, 4> kNumberColumns{Column::Limits, Column::Confidence,
                                                      Column::DegreesFreedom, Column::Uncertainty};
// The column of ErrorSourceTable that keeps a number column's texts (1, 2, 6, 3).
constexpr std::size_t TableColumn(Column column) {
    switch (column) {
    case Column::Limits:
        return 1;
    case Column::Confidence:
        return 2;
    case Column::DegreesFreedom:
        return 6;
    case Column::Uncertainty:
        break;
    }
    return 3;
}

// The texts and check states of the worksheet's table (rows 0..8) and of its totals panel, as
// the window shows them.
struct WorksheetCells {
    std::array<std::string, kErrorSourceRows> LimitsBox{};
    std::array<std::string, kErrorSourceRows> ConfidenceBox{};
    std::array<std::string, kErrorSourceRows> txt_DegreesFreedom{};
    std::array<std::string, kErrorSourceRows> UncertaintyBox{};
    std::array<std::string, kErrorSourceRows> txt_Description{}; // name boxes of rows 2..6, 8
    std::array<int, kErrorSourceRows> IncludeBox{};              // 0 clear, non-zero checked
    std::string txt_ProcessUncertainty;
    std::string txt_ProcessDf;
    std::string MTEErrorSigmaBox;
    std::string txt_TotalDegFreedom;
    int OptUncertainty = 0;
    // The values behind the texts the worksheet computed: per column (Column order) and row, and
    // for the four total boxes.
    std::array<std::array<KeptFigure, kErrorSourceRows>, 4> figures{};
    KeptFigure processFigure, processDfFigure, totalFigure, totalDfFigure;

    std::string& text(Column column, int row);
    const std::string& text(Column column, int row) const;
    KeptFigure& figure(Column column, int row);
    const KeptFigure& figure(Column column, int row) const;
    // Writes a cell's text with the value it shows rounded.
    void show(Column column, int row, std::string shown, double value);
    // The value kept beside the cell's text, while the cell shows that text.
    const double* figureValue(Column column, int row) const;
};

// Writes text into a total box's text with the value it shows.
void ShowTotal(std::string& text, KeptFigure& figure, std::string shown, double value);

// The coverage factor of a row for the confidence p (a fraction) and degrees of freedom nu:
// sqrt(3) at p = 1 exactly; the two-sided Student t factor for 0 < nu <= 4999; else the normal
// factor InvNorm((1 + p) / 2). tFactor is k only in the Student t case, else 0.
struct RowCoverage {
    double k = 0;
    double tFactor = 0;
};
RowCoverage RowCoverageFactor(double p, double nu);

// The text of a row's limits derived from its uncertainty u (limits = k u) as the worksheet shows
// them: the decimals of the uncertainty's text (more while u would show as 0), more for four
// significant digits.
std::string DerivedLimitsText(double limits, double u, const std::string& uncertaintyText,
                              NumberSeparators seps);

// The values the worksheet computed behind the texts of ErrorSourceTable rows 1..8 as an
// analysis file gives them, and RowUncertaintyEntered. A file keeps those values as figures of
// 15 significant digits in place of the rounded texts (the reader puts each in ErrorSourceValues
// with a provisional text): each is shown again as the worksheet showed it (a derived
// uncertainty with the decimals of the limits' text, more for four significant digits; derived
// limits likewise; a derived % confidence; a sample's figures with the sample's decimals; degrees
// of freedom with two decimals), and is the value the worksheet derived from the row's other
// cells whenever that derivation, made again, agrees with it to its 15 digits (so a derived
// value comes back whole). A row is taken as last entered by its uncertainty when its limits are
// derived from it (or are its sample's). A row of texts alone (a file written before the values
// were kept) keeps what its texts tell: a random row showing its sample's standard deviation (not
// typed) is that standard deviation; limits or an uncertainty whose text is what the row's
// conversion derives from the other (and its % confidence and degrees of freedom) are that
// derived value, where the reader's rule for a text beside its figure (showsFigure: the rule
// it holds a text of the record of the texts shown to) takes that text beside that value, so a
// text such as "0.1276 " or "0.1276 mV" reads as it is written. Degrees of freedom shown as
// "> 5000" are infinitely many; every other text reads as it is written.
using ShowsFigureRule = std::function<bool(const std::string& text, double figure)>;
void KeepComputedValues(AnalysisState& s, const ShowsFigureRule& showsFigure);

// What a box shows for infinite degrees of freedom: the infinity sign while the Symbol font is
// installed (SymbolFontName set), else "> 5000".
std::string InfinityDisplayText(const AnalysisState& s);

// The worksheet's table with the routines that convert a row and combine the rows. The
// routines read and write the cells and the analysis state they were given; messages go
// through the UI service.
class ProcessUncertaintyTable {
public:
    explicit ProcessUncertaintyTable(AnalysisState& s) : s_(s) {}

    WorksheetCells cells;
    // True while the window loads: a refused value does not take the focus back.
    bool Loading = false;
    // Decimals of the totals display.
    int TotalDecimals = 3;
    // The full total (row 0 counted whether or not it is included) that is displayed, as
    // computed (its box shows it rounded).
    double TotalUncertaintyShown = 0;
    // Standard uncertainty of each correlation index as last combined.
    std::array<double, kCorrelationSize> SourceUncertainties{};
    // Gives a cell the focus back after a refused value (the window's; nothing by default).
    std::function<void(Column column, int row)> focusCell;

    AnalysisState& state() { return s_; }

    // The value of a text, and of a row's cell (the value kept beside its text, else its text's).
    double Value(const std::string& text) const;
    double Value(Column column, int row) const;
    bool Included(int row) const { return cells.IncludeBox[row] != 0; }

    // Error limits from the standard uncertainty and the % confidence; standard uncertainty
    // from the limits and the confidence; % confidence from the limits and the uncertainty.
    // Each recomputes the totals when the row is included. The first two refuse a confidence
    // outside 0..100 ("Must be between 0 and 100." / "Confidence Level") and change nothing.
    // A derived limit or uncertainty shows the decimals of the text it came from, more for
    // kDerivedDigits significant digits (decimals::Derived).
    void ComputeRowLimits(int row);
    void ComputeRowUncertainty(int row);
    void ComputeRowConfidence(int row);

    // Both totals and their display (the decimals typed in the included uncertainties, more for
    // kDerivedDigits significant digits), ProcessUncertainty and ProcessUncertaintyFormat,
    // TotalDecimals and TotalUncertaintyShown; then ComputeEffectiveDf. Correlations that make
    // a variance really negative are refused with the engine's message: the result texts and
    // ProcessUncertainty stay as they were. Returns false then.
    bool ComputeProcessUncertainty();
    // ProcessEffectiveDf (included rows 1..8) and TotalEffectiveDf (with row 0, whatever its
    // include state), and their boxes.
    void ComputeEffectiveDf();
    // The display of one row's degrees of freedom.
    void ShowRowDf(int row);
    // Include check boxes from the uncertainties (checked when the cell's value is above 0).
    void SyncIncludeFlags();
    // Empties the limits and uncertainty cells whose value is 0.
    void BlankZeroEntries();
    // BiasProcessRSS: root-sum-square of the included rows 2..6 and 8, no correlation terms.
    void ComputeBiasProcessRSS();

private:
    // A confidence outside 0..100 for a conversion: the message, the focus back; true when
    // refused.
    bool RefuseConfidence(int row, double p);
    // Rows 1 and 7 keep the coverage factor last used or found in SampleCoverageFactor.
    void SetSampleCoverageFactor(int row, double k);
    AnalysisState& s_;
};

} // namespace vx::uncertainty
