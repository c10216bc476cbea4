//===- band_times_vector.cpp - Symmetric band matrix times a vector ------===//
//
// FBAR = KBAR * UBAR with only the upper band of KBAR stored: each stored
// off-diagonal element serves its own row (upper part) and, read again from
// the rows above, its column's row (lower part).
//
//===----------------------------------------------------------------------===//
#include "stiffness.hpp"

#include <algorithm>
#include <cstdlib>

void band_times_vector(BarWork& WORK, int NORD, int NCOD) {
  if (NORD < 1) return;
  if (NORD > 12 || NCOD < 0 || NCOD > NORD - 1 ||
      NORD * (NCOD + 1) - NCOD * (NCOD + 1) / 2 > 78)
    std::abort();  // a caller bug: the analysis always passes 12 and 11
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
