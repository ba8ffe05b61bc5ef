// The probability-density curves that the plot windows and the reports draw: the SU bias
// distribution, the MTE distribution and the process error distribution. Each plot's x range
// is fixed here, the densities are sampled into the curve arrays of the analysis state
// (single precision, rows from 1, column 1 the normalised abscissa u with
// x = u * span + xmin, column 2 the density) and the reference marks are placed on the same
// normalised scale. Drawing code only reads these arrays and uses the peaks as y scales.
//
// Order of use: SetDistributionParameters before FillDensityCurve; SetErrorPlotRange before
// FillErrorCurve (these two serve the process error plot). A zero span or a zero exponential
// rate is an arithmetic fault (ArithmeticFault), raised before anything is written.
#pragma once

#include "engine/AnalysisState.h"

#include <string_view>

namespace vx {

// Density at x of a normal ("Normal") or Student t ("t") distribution with centre c, scale
// sigma and df degrees of freedom; 0 for a non-positive sigma, a t with df < 1, or any other
// name.
double NormalOrTDensity(const AnalysisState& s, double x, std::string_view name, double c,
                        double sigma, double df);

// The SU bias density at x = u * scale + origin for SUDistribution (0 for an unknown name).
double SUDensity(const AnalysisState& s, double u, double origin, double scale);

// The SU plot range and, when MTEPlotUseSUTols, the MTE plot range from the SU distribution,
// widened by the plots' range factors; clears DistributionParamsPending.
void SetDistributionParameters(AnalysisState& s);

// Fills the SU curve, the MTE curve or both, as AnalysisScope says ("SU", "MTE", else both).
void FillDensityCurve(AnalysisState& s);

// The process error plot's range, reference lines, units and scale for the process standard
// deviation sigma, by ErrorPlotReference ("SU", "MTE" or "Error").
void SetErrorPlotRange(AnalysisState& s, double sigma);

// Fills the process error curve for the standard deviation sigma.
void FillErrorCurve(AnalysisState& s, double sigma);

} // namespace vx
