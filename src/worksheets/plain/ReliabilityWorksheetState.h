// The reliability model worksheet's own state: the variables the window keeps while it is
// loaded (the parameter shown, the chosen model, event flags, the record as it was at opening,
// the display snapshot and the curve's variables), the model list with each model's formula,
// and the interval units list. The compute buttons' two colours are the worksheets' shared
// ones (frame/ui/ButtonHover.h).
//
// The reliability record itself (RelModelIndex ... RelPctSource, per parameter 0 SU, 1 MTE)
// and the two mailboxes the openers leave (ReliabilityParameter, CallingFormName) are part of
// the analysis state (engine/AnalysisState.h).
#pragma once

#include <array>
#include <string>

namespace vx {

// The formula shown for model number 1..8 (engine/Reliability.h names the models in the same
// order); element 0, no model, is empty.
inline const std::array<std::string, 9> kReliabilityFormulaCaptions{
    "",
    "R( t ) = a exp( - bt )",
    "R( t ) = 1 / (1 + at / b )^b",
    "R( t ) = a exp[ -( bt )^c ]",
    "R( t ) = a exp( - bt ) { 1 + bt + [ ( bt )^2 ] / 2 + [ ( bt )^3 ] / 6 }",
    "R( t ) = a exp{ - [ bt + ct^2 ] }",
    "R( t ) = 1 / { 1 + exp[ a( t - b ) ] }",
    "R( t ) = erf[ 1 / sqrt( a + bt ) ]",
    "R( t ) = erf(1 / sqrt{ a + b [ 1 - exp( -ct ) ] } )"};

// The interval units list, positions 0 to 5.
inline const std::array<std::string, 6> kReliabilityIntervalUnits{"",      "Hours",  "Days",
                                                                  "Weeks", "Months", "Years"};

// The reliability record of both parameters as the window found it (index 0 SU, 1 MTE).
struct KeptReliabilityRecord {
    std::array<int, 2> ModelIndex{};
    std::array<std::string, 2> ModelName{};
    std::array<std::array<double, 4>, 2> Coefficients{};
    std::array<std::array<std::string, 4>, 2> CoefficientFormat{};
    std::array<double, 2> Interval{};
    std::array<std::string, 2> IntervalFormat{};
    std::array<std::string, 2> IntervalUnits{};
    std::array<double, 2> BOP{};
    std::array<double, 2> AOP{};
    std::array<double, 2> EOP{};
    std::array<std::string, 2> BOPFormat{};
    std::array<std::string, 2> AOPFormat{};
    std::array<std::string, 2> EOPFormat{};
};

struct ReliabilityWorksheetState {
    int ShownParameter = 0; // 0 SU, 1 MTE
    int ModelNumber = 0;    // 1..8 (list position + 1), 0 none
    std::string FormulaCaption;
    std::string ShownPctFormat; // SUPctInTolFormat or MTEPctInTolFormat of the shown parameter
    std::string LastIntervalUnits;
    bool SuppressEvents = false;
    bool KeyTyped = false;
    bool Initializing = false;
    bool ChangesMade = false;
    bool CancelClose = false;

    // What Cancel puts back.
    KeptReliabilityRecord Kept;
    std::string KeptSUPctInTolFormat;
    std::string KeptMTEPctInTolFormat;
    double KeptSUPctInTol = 0;
    double KeptMTEPctInTol = 0;
    bool KeptDataChanged = false;

    // The display snapshot that change detection compares the window with (its texts), and the
    // record of the shown parameter as it then stood, which a revert puts back (its numbers).
    int SnapModelIndex = 0;
    std::string SnapModelText;
    std::string SnapIntervalText;
    std::string SnapUnitsText;
    std::string SnapTheta1Text;
    std::string SnapTheta2Text;
    std::string SnapTheta3Text;
    std::string SnapBOPText;
    std::string SnapAOPText;
    std::string SnapEOPText;
    std::string SnapPctFormat;
    double SnapInterval = 0;
    std::string SnapIntervalFormat;
    std::array<double, 4> SnapCoefficients{};
    std::array<std::string, 4> SnapCoefficientFormat{};
    double SnapBOP = 0;
    double SnapAOP = 0;
    double SnapEOP = 0;
    std::string SnapBOPFormat;
    std::string SnapAOPFormat;
    std::string SnapEOPFormat;
    std::string SnapParameterPctFormat; // SUPctInTolFormat or MTEPctInTolFormat, which EOP sets

    // The curve and its plot-data boxes.
    double PlotSpan = 0; // time at the right end of the plot ("Plot Limit")
    double PlotA = 0;
    double PlotB = 0;
    double PlotC = 0;
    double PlotTime = 0; // the marked time ("Time ( t )")
    // The masks of the time and the plot limit: those of the text the value was typed in (the
    // interval's own for the interval), or empty for a derived value, which shows at least
    // decimals::kDerivedDigits significant digits (frame/plain/FigureDecimals.h).
    std::string PlotTimeFormat;
    std::string PlotSpanFormat;
    double LastPlotTime = 0;
    double LastPlotSpan = 0;
    double PlotReliability = 0; // percent ("Reliability"); -10 when a model is chosen
    // The mask of a reliability typed in its box, which then shows as typed beside the time that
    // gives it; empty for one derived from the time (R(PlotTime), "#,##0.00"). A new time (typed,
    // the interval's, a reliability typed anew) sets or clears it.
    std::string PlotReliabilityFormat;
    bool KeepCoefficientTexts = false;
};

} // namespace vx
