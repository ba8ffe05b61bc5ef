// The arithmetic of the bias reference dialog: a parameter's % in-tolerance taken from its
// reliability model at the end of the interval, averaged over it, or at a time elapsed since
// calibration. The two time-unit lists hold the six entries of kReliabilityIntervalUnits
// ("", "Hours", "Days", "Weeks", "Months", "Years"); one days-per-unit table serves both.
#pragma once

#include "engine/AnalysisState.h"

#include <optional>
#include <string>

namespace vx {

// Days per entry of the time-unit lists: 0, 1/24, 1, 7, 365/12, 365; 0 for an index outside.
double UnitDays(int index);

// The factor that turns a time in the elapsed-time units into interval units: the days per
// elapsed-time unit over the days per interval unit (an empty interval unit counts as one day).
// A list without a selection (index -1) gives 1; an empty elapsed-time unit gives 0.
double ComputeTimeUnitRatio(int timeUnitsIndex, int intervalUnitsIndex);

// The position of a unit text in the time-unit lists as a list selects it by text: an empty
// text or one not in the list gives 0.
int TimeUnitIndex(const std::string& units);

// The mask of a probability shown by the dialog: as many decimals as the parameter's
// % in-tolerance format has, at least 2 and at most 4 ("#,##0.00" ... "#,##0.0000").
std::string ProbabilityDisplayMask(const std::string& pctInTolFormat);

// The % in-tolerance the dialog holds for a probability (a fraction): the percentage to the four
// decimals the main window shows a % in-tolerance with, whatever decimals the dialog shows it
// with (92.6968 for 0.9269675, shown "92.70" under a two-decimal format).
inline constexpr int kStoredPctDecimals = 4;
double StoredPct(double fraction);

// The basis options: 0 end of period, 1 average over period, 2 elapsed time; none acted on yet.
inline constexpr int kNoBasis = 4;
// The basis text stored for an option ("EOP", "AOP", "User"); empty for none.
std::string BasisText(int basisIndex);
// The option a stored basis text selects; kNoBasis for any other text.
int BasisIndexOf(const std::string& source);

// The elapsed time of parameter p as the dialog shows it at load: empty units take the
// interval's, the time in interval units is rounded to four decimals (the master value) and the
// time in the user's units is derived again from it with the ratio of the units the lists then
// select (TimeUnitIndex of the elapsed-time and of the interval units). The analysis keeps its
// values until OK stores what is shown: an opening ended by Cancel changes nothing.
struct ElapsedTimeShown {
    std::string units;
    double inIntervalUnits = 0;
    double time = 0;
};
ElapsedTimeShown NormalisedElapsedTime(const AnalysisState& s, int p);

// The in-tolerance probability (fraction) of parameter p at t interval units since
// calibration: RelBOP at t = 0; otherwise its model evaluated at t for every sign of its
// coefficients (ReliabilityAt). Nothing where the model gives none: no model or no
// coefficients (silently), a fault or a value outside 0..1 (ReliabilityAt's message and
// OperationFailed, unless quiet: a time still being typed says nothing and leaves
// OperationFailed as it was).
std::optional<double> ProbabilityAtElapsedTime(AnalysisState& s, int p, double t,
                                               bool quiet = false);

// What OK reads from the dialog.
struct BiasReferenceEntry {
    double elapsedTime = 0;        // the time box's number (0 when unreadable)
    std::string elapsedTimeFormat; // the mask of the time box's text
    std::string elapsedTimeUnits;  // the units list's text
    double timeUnitRatio = 1;      // ComputeTimeUnitRatio of both lists
    int basisIndex = kNoBasis;     // the option last acted on
    double shownPct = 0;           // the probability display's number, as shown
    bool pctShown = true;          // false when the display is empty (no probability to store)
};

// What the dialog kept when it opened, to tell what OK changed.
struct BiasReferenceKept {
    double pctInTolAtLoad = 0;
    double elapsedTime = 0;
    std::string elapsedTimeFormat;
    std::string pctSource;
};

// OK of the dialog for parameter p (0 SU, 1 MTE): stores the elapsed time, its format, units
// and time in interval units and the basis; with a basis acted on and a probability shown (an
// empty display, where the model gave none, is no value and acts as no basis), writes the
// percentage held
// (StoredPct) as the parameter's % in-tolerance with a four-decimal format (the windows that show
// it then show the figure stored) and re-derives its statistics when the parameter is defined
// well enough (the MTE taken as two-sided), the main window's ratio captions following them
// (a quiet derivation of that side); with none, the % in-tolerance, its format, its statistics
// and ResultsStale stay as they were. DataChanged is set when the time moved by
// more than 1e-13, its format or the basis changed; ResultsStale when the percentage written
// differs from the one at load. OperationFailed ends set only when a re-derivation failed.
void StoreBiasReference(AnalysisState& s, int p, const BiasReferenceEntry& entry,
                        const BiasReferenceKept& kept);

} // namespace vx
