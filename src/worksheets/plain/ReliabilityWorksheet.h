// The reliability model worksheet's rules that need no window: how a stored probability is
// shown in percent, how typed probabilities are stored, the copies Cancel puts back, the revert
// from the display snapshot, the commit of the model, and when the inputs are complete enough
// for a fit. p is always the parameter shown (ReliabilityWorksheetState::ShownParameter).
#pragma once

#include "engine/AnalysisState.h"
#include "worksheets/plain/ReliabilityWorksheetState.h"

#include <optional>
#include <string>

namespace vx {

// The percent text of a stored fraction: fraction x 100 with d decimals, d = the decimals of
// the stored fraction's format less 2, held within 2..4 (an empty format gives 2).
std::string PercentDisplayText(double fraction, const std::string& fractionFormat);

// The format of a fraction typed as a percent: two decimals more than typed, held within 4..6.
std::string FractionFormatFromTyped(const std::string& typed);

// Typed entries, stored for parameter p: pct is the number the box's text reads as, typed its
// text, which gives the decimals. BOP above 100 % stores nothing; AOP and EOP have no upper
// test; the EOP also gives the parameter's % in-tolerance format (from the text) and its format
// to the AOP. Each fraction is rounded to its format's decimals.
void StoreBOPEntry(AnalysisState& s, int p, double pct, const std::string& typed);
void StoreAOPEntry(AnalysisState& s, int p, double pct, const std::string& typed);
void StoreEOPEntry(AnalysisState& s, int p, double pct, const std::string& typed);

// The interval as its box shows it: with the decimals of its mask (RelIntervalFormat, a typed
// zero kept) or of its general text, whichever are more (decimals::Kept), ungrouped.
std::string IntervalText(double interval, const std::string& intervalFormat);

// Coefficient c (1 to 3) of parameter p as its box shows it: one typed (its mask in
// RelCoefficientFormat) with the decimals typed (decimals::Kept: 0.9630 stays 0.9630, 1E-5 shows
// 0.00001), ungrouped; one fitted or read without its mask in the general number format with
// decimals::kFittedDigits significant digits.
std::string CoefficientText(const AnalysisState& s, int p, int c);

// Keeps what Cancel puts back: both parameters' records, both % in-tolerance values and
// formats, and DataChanged.
void KeepReliabilityRecords(const AnalysisState& s, ReliabilityWorksheetState& w);
// Puts the kept copies back (the % in-tolerance values too, so that a model committed into an
// empty % in-tolerance by a parameter switch does not stay).
void RestoreReliabilityRecords(AnalysisState& s, const ReliabilityWorksheetState& w);

// Keeps the record of the shown parameter beside the display snapshot's texts, as numbers.
void KeepSnapshotRecord(const AnalysisState& s, ReliabilityWorksheetState& w);
// Puts the record of the shown parameter back as it was when the display snapshot was taken:
// the model, interval, units, probabilities with their formats and coefficients as held then
// (never read back from the texts shown), the parameter's % in-tolerance format, and the
// window's % format.
void RevertToSnapshot(AnalysisState& s, ReliabilityWorksheetState& w);

// Stores the chosen model (list position and text) for the shown parameter and fills its %
// in-tolerance when that is 0, from the probability RelPctSource names ("EOP", "AOP", "User":
// at the elapsed time; none: EOP for the SU, AOP for the MTE). A changed model number sets
// DataChanged.
void CommitReliabilityModel(AnalysisState& s, const ReliabilityWorksheetState& w, int listIndex,
                            const std::string& listText);

// True when the interval, BOP and EOP the boxes hold (and the AOP for models 2, 3, 5 and 8)
// are above 0.
bool InputsComplete(int modelNumber, double interval, double bop, double aop, double eop);

// The probabilities of the model at the interval, as fractions.
struct ModelProbabilities {
    double BOP = 0;
    double AOP = 0;
    double EOP = 0;
};

// The probabilities the coefficients of parameter p give over its interval for model number
// 1..8, evaluated without a message; nothing when the model cannot be evaluated (no model, an
// interval of 0, no coefficients, an arithmetic fault).
std::optional<ModelProbabilities> ProbabilitiesOfCoefficients(const AnalysisState& s, int p,
                                                              int model);

// Whether a probability the model gives is the one held: within 1e-12 of it, relatively. A
// probability stored in the analysis file keeps 15 significant digits, and so do the
// coefficients it came from, so the same coefficients read back give it again only to about
// 1e-15; a typed probability has at most six decimals.
bool SameProbability(double derived, double held);

// Stores the probabilities derived from parameter p's coefficients when a fit kept them: each
// one held that the model gives (SameProbability) stays as held, so coefficients read back from
// the analysis file store again the probabilities the file holds.
void TakeDerivedProbabilities(AnalysisState& s, int p, const ModelProbabilities& derived);

// Whether the coefficients of parameter p already fit the probabilities the fit of model number
// 1..8 takes (BOP and EOP for models 1, 4, 6 and 7; AOP and EOP for model 2; all three for
// models 3, 5 and 8): each is the one they give (SameProbability). A fit of them would only move
// the coefficients by its own rounding or the tolerance of its search.
bool CoefficientsFitProbabilities(const AnalysisState& s, int p, int model, double bop, double aop,
                                  double eop);

} // namespace vx
