// Gauss-Legendre quadrature: the abscissas and weights of the n-point rule for [x1, x2].
#pragma once

namespace vx {

// Fills nodes[1..n] and weights[1..n] (element 0 and n + 1 are never written, so both arrays
// need n + 2 elements). Nodes ascend from the x1 end to the x2 end; weights are symmetric and
// sum to x2 - x1 (negative when x1 > x2, so the sum still approximates the integral from x1
// to x2). The rule on [-1, 1] is computed once per n and mapped to the interval; nothing is
// allocated per call.
void GaussLegendre(double x1, double x2, double* nodes, double* weights, int n);

} // namespace vx
