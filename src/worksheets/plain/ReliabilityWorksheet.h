// The reliability model worksheet's rules that need no window: how a stored probability is
// shown in percent, how typed probabilities are stored, the copies Cancel puts back, the revert
// from the display snapshot, the commit of the model, and when the inputs are complete enough
// for a fit. p is always the parameter shown (ReliabilityWorksheetState::ShownParameter).
#pragma once

#include "engine/AnalysisState.h"
#include "worksheets/plain/ReliabilityWorksheetState.h"

#include <string>

namespace vx {

// The percent text of a stored fraction: fraction x 100 with d decimals, d = the decimals of
// the stored fraction's format less 2, held within 2..4 (an empty format gives 2).
std::string PercentDisplayText(double fraction, const std::string& fractionFormat);

// The format of a fraction typed as a percent: two decimals more than typed, held within 4..6.
std::string FractionFormatFromTyped(const std::string& typed);

// Typed entries, stored for parameter p. BOP above 100 % stores nothing; AOP and EOP have no
// upper test; the EOP also gives the parameter's % in-tolerance format (from the text) and its
// format to the AOP. Each fraction is rounded to its format's decimals.
void StoreBOPEntry(AnalysisState& s, int p, const std::string& text);
void StoreAOPEntry(AnalysisState& s, int p, const std::string& text);
void StoreEOPEntry(AnalysisState& s, int p, const std::string& text);

// Keeps what Cancel puts back: both parameters' records, both % in-tolerance values and
// formats, and DataChanged.
void KeepReliabilityRecords(const AnalysisState& s, ReliabilityWorksheetState& w);
// Puts the kept copies back (the % in-tolerance values too, so that a model committed into an
// empty % in-tolerance by a parameter switch does not stay).
void RestoreReliabilityRecords(AnalysisState& s, const ReliabilityWorksheetState& w);

// Puts the record of the shown parameter back as the display snapshot shows it.
void RevertToSnapshot(AnalysisState& s, ReliabilityWorksheetState& w);

// Stores the chosen model (list position and text) for the shown parameter and fills its %
// in-tolerance when that is 0, from the probability RelPctSource names ("EOP", "AOP", "User":
// at the elapsed time; none: EOP for the SU, AOP for the MTE). A changed model number sets
// DataChanged.
void CommitReliabilityModel(AnalysisState& s, const ReliabilityWorksheetState& w, int listIndex,
                            const std::string& listText);

// True when the interval, BOP and EOP texts (and the AOP text for models 2, 3, 5 and 8) begin
// with a number above 0.
bool InputsComplete(int modelNumber, const std::string& interval, const std::string& bop,
                    const std::string& aop, const std::string& eop);

} // namespace vx
