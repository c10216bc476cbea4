//===- band_times_vector.cpp - Bar matrix times a vector -----------------===//
//
// FBAR = KBAR * UBAR with only the upper triangle of the bar's symmetric
// 12x12 matrix stored (band order 12 with 11 codiagonals): row i takes its
// own elements K(i, i..12), then the column above the diagonal, K(i-1..1, i).
// Every addition rounds to float, in that order.
//
//===----------------------------------------------------------------------===//
#include "stiffness.hpp"

namespace stiffness {

void band_times_vector(BarWork& WORK) {
  const auto& K = WORK.KBAR;
  const auto& u = WORK.UBAR;
  // The element positions are constants once the loops are unrolled.
#pragma GCC unroll 12
  for (int i = 1; i <= 12; ++i) {
    float fi = 0.0f;
#pragma GCC unroll 12
    for (int c = i; c <= 12; ++c) fi = fi + K[band_position(i, c, 12, 11) - 1] * u[c - 1];
#pragma GCC unroll 12
    for (int r = i - 1; r >= 1; --r) fi = fi + K[band_position(r, i, 12, 11) - 1] * u[r - 1];
    WORK.FBAR[i - 1] = fi;
  }
}

}  // namespace stiffness
