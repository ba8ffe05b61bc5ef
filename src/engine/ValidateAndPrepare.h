// The one entry point through which every window readies the analysis before it computes
// risks, draws a distribution, prints or exports: it validates the SU and/or MTE entries when
// they have changed, then derives the MTE and/or SU statistics and rewrites the two ratio
// captions of the main window.
#pragma once

#include "engine/AnalysisState.h"

#include <exception>
#include <string>

namespace vx {

// Validates and derives what AnalysisScope names, compared exactly:
//   "Both": data-entered check, SU checks, MTE checks; MTE statistics, then SU statistics
//   "SU":   SU checks; SU statistics
//   "MTE":  MTE checks; MTE statistics
// Any other text validates and derives nothing. The checks run only while InputsChanged is
// set; the first failing check ends the call with OperationFailed and InputsChanged still
// set (its own message has told the user). Otherwise InputsChanged is cleared, the statistics
// of the scope are derived and FormatUncertaintyRatio rewrites the captions. A failure of
// either derivation leaves OperationFailed set for the caller, also when the other one
// succeeds afterwards.
//
// An arithmetic fault of a derivation ends the call with OperationFailed set. When the call
// ran the checks (InputsChanged was set) and SilentValidation is clear, the user sees the
// "Illegal Input Combination" message; quiet derivations and silent callers only get the
// flag (the latter show their own failure message). Nothing non-finite is stored.
void ValidateAndPrepare(AnalysisState& s);

// The one quiet derivation: the MTE and SU statistics derived again from the analysis as it
// now stands, without checks or messages, and the two ratio captions rewritten. The main
// window's entries run it after each value they store (the MTE entries with the scope "MTE",
// the SU entries "SU", a nominal change and an opened file both), and so do the windows that
// put back or change values behind its back (a worksheet's Cancel, the bias reference's OK),
// so that the main window and the up-to-date test see the analysis as it stands.
// AnalysisScope, InputsChanged, SilentValidation and OperationFailed keep the caller's values.
// A scope of "SU" or "MTE" derives that side's statistics alone. One failure rule for both
// sides: a derivation that fails, or that has nothing to derive from (an MTE % in-tolerance or
// confidence level outside 0 to 100, or an MTE error limit or expanded uncertainty of 0: the
// MTE side is then not derived; SU entries that the SU checks would refuse, SUEntriesRefused:
// the SU side is then not derived), leaves the figures of its side unknown, and the ratio panels
// that show them are emptied (both after the MTE side or a refused tolerance, the uncertainty
// ratio alone after the SU side otherwise: the TUR reads the test uncertainty and the upper
// offset). No panel shows a ratio COMPUTE RISKS would refuse to compute. Returns whether the
// statistics were derived.
bool RederiveStatisticsQuietly(AnalysisState& s, const char* scope = "Both");

// Both ratio panels show once both sides are known: when the SU statistics were never derived
// (SUBiasStdDev 0, a new analysis whose SU entries derive nothing) while a test uncertainty
// and an SU % in-tolerance are there, the SU statistics are derived quietly as above and the
// captions rewritten. Does nothing otherwise.
void DeriveSUStatisticsOnceKnown(AnalysisState& s);

// The message for a fault that ends a computation (an ArithmeticFault or another run-time
// error): the fault's description, an empty line and the advice to check the inputs.
std::string IllegalInputCombinationText(const std::exception& fault);
inline constexpr const char* kIllegalInputCombinationTitle = "Illegal Input Combination";

} // namespace vx
