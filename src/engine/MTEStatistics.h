// The measuring system's uncertainty figures: the MTE standard uncertainty from its error
// limit and % in-tolerance, the measurement process uncertainty combined from the uncertainty
// worksheet's error sources (with correlations), their effective degrees of freedom, the MTE
// plot's spread and range, and the two ratio captions of the main window.
#pragma once

#include "engine/AnalysisState.h"

#include <array>

namespace vx {

// Derives MTECoverageFactor and MTEStandardUncertainty from MTETotalErrorLimit and pctInTol
// (percent; nothing happens outside 0 < pctInTol <= 100), brings the process uncertainty up to
// date, sets the MTE plot's spread, degrees of freedom and x range, and writes the test
// uncertainty (the MTE standard uncertainty, or the combined one when the process uncertainty
// is included). Sets OperationFailed when the coverage factor is 0 or the uncertainties cannot
// be combined.
void ComputeMTEStatistics(AnalysisState& s, double pctInTol, double& testUncertainty);

// Recomputes ProcessUncertainty (also written to processUncertainty) and the combined process
// plus MTE standard uncertainty from the error-source table and the correlation coefficients,
// then the effective degrees of freedom. Correlations can make a variance sum negative; then
// nothing is written, a message is shown (unless SilentValidation), OperationFailed is set and
// the result is false.
bool CombineUncertainties(AnalysisState& s, double& processUncertainty, double& combined);

// Welch-Satterthwaite effective degrees of freedom of the included process rows
// (ProcessEffectiveDf, kept up to 4999) and of those rows with the MTE standard uncertainty
// and MTEDegreesOfFreedom (TotalEffectiveDf, kept below 5000); 0 means infinite.
void CombineDegreesOfFreedom(AnalysisState& s);

// Writes the captions of pnl_UncRatio (SU bias standard deviation over the test uncertainty)
// and pnlTUR (test uncertainty ratio of a symmetric two-sided tolerance, else "N/A").
void FormatUncertaintyRatio(AnalysisState& s);

// The sum of c(i)^2 plus the correlation terms 2 CorrelationMatrix(i, j) c(i) c(j) over
// first <= i < j <= 10, c indexed by correlation variable. A sum that is negative only by
// rounding (perfect negative correlations) counts as 0; a really negative one is returned
// negative, and the caller refuses it.
double VarianceSum(const AnalysisState& s, const std::array<double, kCorrelationSize>& c,
                   int first);

// The standard uncertainties (MTE display units) of the included error-source rows 1..8 of
// the uncertainty table at their correlation indexes; every other element 0.
std::array<double, kCorrelationSize> ErrorSourceComponents(const AnalysisState& s);

// The message shown when the correlations make a combined variance negative.
inline constexpr const char* kNegativeVarianceTitle = "Measurement Process Uncertainty";
void ShowNegativeVarianceMessage();

} // namespace vx
