// The arithmetic behind the main window's value entries: the magnitude of the nominal value,
// the unit scales that follow a new nominal value, the tolerance sides re-derived from the
// fixed and % of reading parts of their offsets, the decimals of the MTE total error limit,
// the coverage factor and confidence level of an MTE uncertainty, and the guardband multiplier
// of a typed guardband limit.
//
// The routines work on the analysis state and plain values; the window reads its boxes and
// writes the texts. A routine that would store a value that is not finite (a division by zero,
// an overflow) throws ArithmeticFault before it stores anything; the entries skip such a step
// and go on with the next one.
#pragma once

#include "engine/AnalysisState.h"
#include "engine/ArithmeticFault.h"

#include <string>

namespace vx {

// 0 when |mode| is at most 1, else log10 |mode| rounded to the nearest whole number (halves to
// the even one).
int ModeMagnitudeOf(double mode);

// A value converted to a 16-bit whole number, halves to the even neighbour; throws
// ArithmeticFault (overflow) outside -32768..32767 or for a value that is not finite.
int WholeNumber(double value);

// An offset that a limit less the nominal value (or the reverse) gives carries the rounding
// of those subtractions, far below the decimals typed. When it lies within that rounding (a
// billionth of itself) of the offset at the decimals typed, it is taken at those decimals, so
// that the decimals then counted are the figures': 1001.959964 - 1000 gives 1.959964 (6
// decimals), not 1.95996399999991 (14). A figure truly finer than the decimals typed stays, as
// does any figure for a count of decimals outside 0 to 14.
double AtTypedDecimals(double offset, int typedDecimals);

// The mask of a figure typed as text: the decimals typed, a typed zero kept ("12.30" gives
// "#,##0.00", "1.5E-3" "#,##0.0000"). A % in-tolerance's (PctInTolText shows at least four), a
// reliability interval's or coefficient's.
std::string TypedFigureFormat(const std::string& typed);

// The SU offset scale after a change of the nominal value or of a limit: 1 with "ppm" mode
// units; 1,000,000 / |SUMode| with "ppm" offset units; otherwise unchanged.
void UpdateSUOffsetScale(AnalysisState& s);

// Re-derives one tolerance side (upper true) from the parts of its offset after a change of
// the nominal value: the limit SUMode +/- fixed / SUOffsetScale +/- (% / 100) x |SUMode|, the
// offset, and the side's limit mask: the largest of the decimals of the side's own parts (the
// fixed part's, and those that reproduce it in the nominal's units), the % of reading part's
// and ModeDecimals, never a neighbour's (the measuring system's total does not pad a limit:
// 10 V +/- 2 ppm taken to 100 V is 100.0002 V). Each of the three steps that fails is skipped.
void RederiveToleranceSide(AnalysisState& s, bool upper);

// A symmetric two-sided tolerance: the lower side takes the upper side's offset, its fixed and
// % of reading parts with their texts, and its limit mask; the lower limit becomes SUMode less
// that offset (kept as it was when that is not finite).
void MirrorUpperTolerance(AnalysisState& s);

// The measuring system's error limit for its parts: MTETotalErrorLimit = MTEFixedErrorLimit +
// (MTEPctOfReading / 100) x |SUMode|, and the MTE limits around MTENominal.
void DeriveMTETotalFromParts(AnalysisState& s);

// The MTE limits MTENominal +/- MTETotalErrorLimit.
void DeriveMTELimits(AnalysisState& s);

// ---- the measuring system as an uncertainty

// The coverage factor k of confidence level p (percent) with v degrees of freedom: the square
// root of 3 for p exactly 100; the two-sided Student t factor for 0 < v < 4999 (the busy
// pointer shows while it is computed for v above 250); otherwise the normal quantile of
// (p / 100 + 1) / 2. The default pointer is set after a Student t factor.
double CoverageFactorRule(double p, double v);

// The confidence level (percent) that coverage factor k gives with v degrees of freedom:
// (2 Normal(k) - 1) x 100 for v <= 0 or v >= 4999 (infinitely many), else tDistribution(k, v)
// x 100 (with the busy pointer for v above 250).
double ConfidenceFromCoverage(double k, double v);

// ---- guardbands

// A typed guardband limit g (in the SU offset units) as a multiplier of the side's tolerance
// offset (mode units) and the mask that shows the multiplier: g / offset / scale, with
// DecimalFormatMask of the larger of (decimals of limitFormat - unitsExponent) and
// (typedDecimals + e), e being log10(offset x scale) rounded to a whole number (0 for a
// product that is not positive). Returns false, changing nothing, when the offset is 0: a
// side without a tolerance has no multiplier.
bool GuardbandMultiplierFromLimitValue(double g, double offset, double scale,
                                       const std::string& limitFormat, int unitsExponent,
                                       int typedDecimals, double& multiplier, std::string& format);

} // namespace vx
