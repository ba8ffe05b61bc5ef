// The decision risk plot's sweep: the false accept and false reject risks of the analysis at
// 31 evenly spaced values of one variable (RiskPlotVariable): the guardband multiplier
// ("Guardbands"), the k-factor ("kFactors"), the SU or MTE % in-tolerance ("SUPctInTol",
// "MTEPctInTol") or the baseline accuracy ratio ("Veltrax").
//
// The sweep works on a copy of the analysis state: every point gets its own acceptance limits,
// SU standard deviation and test uncertainty (SweepTestUncertainty), the % sweeps re-derive the
// statistics on the copy, and the analysis itself is left exactly as it was. Each point's
// risks come from ComputeSweepRisks (ComputeBaselineRisk for "Veltrax"), the routine of the
// analysis's own computation, with what the analysis would take at that value: its test
// uncertainty (the process uncertainty in it as the analysis includes it; with the other
// process uncertainty ticked, the MTE's combined with every other source) and, with the
// guardbands ticked, its guardband multipliers. A point that gives no risk (no probability of
// acceptance, no in-tolerance probability, an arithmetic fault, statistics that cannot be
// derived, a negative risk) is dropped, while a failure of the model itself (zero spread, an
// integration fault) ends the sweep as Cancel does.
#pragma once

#include "engine/AnalysisState.h"

#include <array>
#include <functional>
#include <optional>
#include <string>

namespace vx {

inline constexpr int kRiskPlotPoints = 31;

// The sweep's progress display: the gauge in percent, a yield to the event loop (where Cancel
// can be pressed) and the Cancel request. Once per point: advance by 100 / 31, yield, test.
class RiskSweepProgress {
public:
    virtual ~RiskSweepProgress() = default;
    virtual void advance(double percent) = 0;
    virtual void yield() = 0;
    virtual bool cancelRequested() = 0;
};

// What the window passes to a sweep besides the analysis.
struct RiskSweepRequest {
    std::string variable;           // RiskPlotVariable
    double lower = 0;               // From
    double upper = 0;               // To
    bool includeGuardbands = false; // chk_IncludeGuardbands (% sweeps)
    bool includeMTESigma = false;   // chk_IncludeMTESigma (% sweeps)
    bool showPct = true;    // optShowPct (% sweeps: x is the %, else the parameter's uncertainty)
    double suPctInTol = 0;  // "Veltrax": txt_SUPctInTol's number (percent)
    double mtePctInTol = 0; // "Veltrax": txt_MTEPctInTol's number (percent)
};

// One point's result as the evaluator gives it.
enum class PointOutcome { Computed, Dropped, Failed };
struct PointRisks {
    PointOutcome outcome = PointOutcome::Dropped;
    double x = 0;  // the value stored for the point (an uncertainty for "Show Uncertainty")
    double FA = 0; // fractions
    double FR = 0;
};

// The risks at one value v of the swept variable (point index 1..31).
using RiskPointEvaluator = std::function<PointRisks(int index, double v)>;

enum class SweepEnd { Complete, Cancelled };

struct RiskSweepResult {
    SweepEnd end = SweepEnd::Cancelled;
    int count = 0; // points kept, stored at 1..count
    std::array<double, 32> x{};
    std::array<double, 32> falseAccept{}; // percent, as the risk computation gives them
    std::array<double, 32> falseReject{};
    double lower = 0; // From after the sweep: moved past a leading run of dropped points
    bool dropped = false;
    // x is the swept parameter's standard uncertainty in its display units (a % sweep with
    // "Show Uncertainty"): the SU bias standard deviation, or the MTE standard uncertainty.
    bool xIsUncertainty = false;
};

// The value of point i (1..31) of a range: lower + (i - 1) (upper - lower) / 30, the last one
// exactly upper, each as Copy Data writes it (RiskPlotXDecimals: the risks of a point are the
// risks at the value written).
double SweepValue(double lower, double upper, int index);

// The sweep over the range with any evaluator: progress once per point (none for "Veltrax",
// whose points are closed forms), a point whose risks are computed but negative dropped as well,
// risks stored in percent in full (double) precision. A Failed point or a Cancel request ends the
// sweep as Cancelled with no points.
RiskSweepResult SweepPoints(const RiskSweepRequest& request, RiskSweepProgress& progress,
                            const RiskPointEvaluator& evaluate);

// The sweep of the analysis (on a copy of it).
RiskSweepResult SweepRiskCurve(const AnalysisState& s, const RiskSweepRequest& request,
                               RiskSweepProgress& progress);

// Stores a completed sweep's curve (count, points and what their x values are, range texts)
// and clears RiskPlotStale.
void StoreRiskCurve(AnalysisState& s, const RiskSweepResult& result, const std::string& lowerText,
                    const std::string& upperText);

// ---------------------------------------------------------------- range and texts

// A message that refuses a sweep: text, title and style.
struct RangeMessage {
    std::string text;
    std::string title;
    int style = 0;
};

inline constexpr const char* kPctInTolTooHigh = "Percent in-tolerance must be less than 100%.";

// The range checks before a sweep: From <= 0 or To <= 0 (both allowed for "kFactors"), To not
// above From. No value when the range may be swept. (The % sweeps check for 100 % first,
// PctInTolTooHigh.)
std::optional<RangeMessage> CheckSweepRange(const std::string& variable, double lower,
                                            double upper);
// The % sweeps' check of one limit: 100 or more is refused.
std::optional<RangeMessage> PctInTolTooHigh(double value);

// The From text after a sweep that kept n of 31 points: the (moved) lower limit with the
// decimals typed, one more when those would not show it.
std::string SweptLowerText(const std::string& typedText, double lower, bool dropped);

inline constexpr const char* kPointsDroppedText =
    "Risk could not be computed for all specified points.  Appropriate changes have been made.";
inline constexpr const char* kPointsDroppedTitle = "Automatic Plot Modifications";

// The measurement standard uncertainty made of the MTE bias standard uncertainty u and the
// other included error sources of the uncertainty table, with their correlations, in the
// parameter's units (the table is in the MTE display units: MTEOffsetScale, 0 counting as 1).
// For "Guardbands" and "kFactors" the other sources count only while IncludeProcessUncertainty
// is set. A combination that the correlations make negative gives no value.
std::optional<double> CombineOtherUncertainty(const AnalysisState& s, double u);

// v formatted as the risk plot's uncertainty texts show it, a derived figure: the mask
// decimals::Derived gives for v and "#,##0.0000". One formatter keeps its mask across the values of
// one text: a value of exactly 0 leaves the mask as it was (the general format while there is
// none).
class UncertaintyFormatter {
public:
    std::string operator()(double v);

private:
    std::string mask_;
};

// The caption of pnl_ProcessUncertainty in the SU % sweep ("Measurement Uncertainty:  " ...):
// the measurement uncertainty the sweep takes, with the other process uncertainty or the
// analysis's own.
std::string FormatProcessUncertainty(const AnalysisState& s, bool includeMTESigma);
// ProcessUncertaintyText as the window's load builds it for "SUPctInTol" and "MTEPctInTol"
// (empty for any other variable).
std::string LoadProcessUncertaintyText(const AnalysisState& s);

} // namespace vx
