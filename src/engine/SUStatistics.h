// The subject unit (SU) bias distribution: which distribution the tolerance description calls
// for, its case code and orientation, and the spread that puts the given % in-tolerance
// inside the tolerance limits.
#pragma once

#include "engine/AnalysisState.h"

namespace vx {

// Chooses SUDistribution ("Normal", "LogNormal", "Exponential" or "Uniform"), writes
// SUDistributionCase (1..9), the orientation flags for the bounded distributions, the central
// quantiles, the exponential rates or the lognormal shape (and, for an asymmetric two-sided
// tolerance, the solved origin in SUPhysLimit), and returns the SU bias standard deviation in
// stdDev (mode units). pctInTol is in percent; a plot sweep may pass a value other than
// SUPctInTol. A check that fails shows its message, marks the entry box of the main window,
// sets OperationFailed and leaves stdDev untouched. Throws ArithmeticFault when the entries
// admit no distribution (nothing non-finite is stored).
void ComputeSUStatistics(AnalysisState& s, double pctInTol, double& stdDev);

} // namespace vx
