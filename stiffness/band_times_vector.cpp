//===- band_times_vector.cpp - Symmetric band matrix times a vector ------===//
//
// FBAR = KBAR * UBAR with only the upper band of KBAR stored: each stored
// off-diagonal element serves its own row (upper part) and, read again from
// the rows above, its column's row (lower part).
//
//===----------------------------------------------------------------------===//
#include "stiffness.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

// Element (from 0) of K(r, c), r <= c (from 0), in the full upper triangle of
// order 12, the bar matrices of the end forces.
constexpr auto FULL_12 = [] {
  std::array<std::array<unsigned char, 12>, 12> at{};
  int p = 0;
  for (int r = 0; r < 12; ++r)
    for (int c = r; c < 12; ++c) at[r][c] = static_cast<unsigned char>(p++);
  return at;
}();

// The case of every bar, NORD = 12 and NCOD = 11, with its element positions
// known: the same terms in the same order, as straight-line code.
void full_12_times_vector(BarWork& WORK) {
  const auto& K = WORK.KBAR;
  const auto& u = WORK.UBAR;
#pragma GCC unroll 12
  for (int i = 0; i < 12; ++i) {
    float fi = 0.0f;
#pragma GCC unroll 12
    for (int c = i; c < 12; ++c) fi = fi + K[FULL_12[i][c]] * u[c];
#pragma GCC unroll 12
    for (int r = i - 1; r >= 0; --r) fi = fi + K[FULL_12[r][i]] * u[r];
    WORK.FBAR[i] = fi;
  }
}

}  // namespace

void band_times_vector(BarWork& WORK, int NORD, int NCOD) {
  if (NORD < 1) return;
  if (NORD > 12 || NCOD < 0 || NCOD > NORD - 1 ||
      NORD * (NCOD + 1) - NCOD * (NCOD + 1) / 2 > 78)
    std::abort();  // a caller bug: the analysis always passes 12 and 11
  if (NORD == 12 && NCOD == 11) return full_12_times_vector(WORK);
  const auto& K = WORK.KBAR;
  const auto& u = WORK.UBAR;
  auto& f = WORK.FBAR;
  // Elements in row i (from 1) of the band.
  auto len = [NORD, NCOD](int i) { return std::min(NCOD + 1, NORD - i + 1); };

  for (int i = 1; i <= NORD; ++i) f[i - 1] = 0.0f;
  int s = 1;  // first element of row i, the diagonal
  for (int i = 1; i <= NORD; ++i) {
    const int n = len(i);
    float fi = f[i - 1];  // every addition still rounds to float
    for (int k = 0; k < n; ++k) fi = fi + K[s + k - 1] * u[i + k - 1];
    // K(i-l, i) lies len(i-l) - 1 elements before K(i-l+1, i).
    int e = s;
    for (int l = 1; l <= NCOD && i - l >= 1; ++l) {
      e -= len(i - l) - 1;
      fi = fi + K[e - 1] * u[i - l - 1];
    }
    f[i - 1] = fi;
    s += n;
  }
}
