// Guardbands given as k-factors. Per side of the SU tolerance a guardband is either a
// multiplier m (acceptance limit = mode + m x upper offset, or mode - m x lower offset) or a
// k-factor k (the tolerance limit moved inward by k test uncertainties); with O the side's
// offset and u the test uncertainty they move together through
//   k = (1 - m) x O / u   and   m = 1 - u x k / O.
// The largest allowable k-factor of a side is O / u (multiplier 0, test limit at the mode).
//
// A side whose k-factor the user entered (UpperKFactorEntered / LowerKFactorEntered) has the
// k-factor as its master value and the multiplier follows it; otherwise the k-factor follows
// the multiplier.
#pragma once

#include "engine/AnalysisState.h"

#include <string>

namespace vx {

// Tests whether k puts the test limit of side ("Upper" or "Lower"; any other text tests
// nothing) on the wrong side of the mode: upper test limit strictly below the mode, lower
// strictly above. invalid receives the outcome. A zero test uncertainty or a zero offset of
// the side passes without computing. With showMessage an invalid k-factor is explained in an
// "Invalid k-Factor" information box that quotes kText, the k-factor as the user typed it.
void CheckKFactor(AnalysisState& s, double k, const std::string& side, bool showMessage,
                  const std::string& kText, bool& invalid);

// Brings both sides' k-factors and multipliers into step after the uncertainty or the
// tolerances changed. An entered k-factor that has become invalid is not kept: the user is
// asked whether to solve for the largest allowable one (multiplier 0) or to derive it from the
// current multiplier; either way the side's k-factor stops being the master value. Clears
// ResultsStale.
void RevalidateKFactors(AnalysisState& s);

// A side's k-factor and its display mask from its multiplier (nothing while the test
// uncertainty is 0, nor for the absent side of a single-sided tolerance). A multiplier of 1
// (within 1e-12) gives k = 0. Throws ArithmeticFault when k would not be finite.
void UpperKFactorFromMultiplier(AnalysisState& s);
void LowerKFactorFromMultiplier(AnalysisState& s);

// A side's multiplier from its k-factor (nothing while the side's offset is 0, nor for the
// absent side of a single-sided tolerance). Throws ArithmeticFault when m would not be finite.
void UpperMultiplierFromKFactor(AnalysisState& s);
void LowerMultiplierFromKFactor(AnalysisState& s);

} // namespace vx
