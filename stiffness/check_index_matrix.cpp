//===- check_index_matrix.cpp - Half-band width of the numbering ---------===//
#include "stiffness.hpp"

#include <cstdlib>

namespace stiffness {

int check_index_matrix(int& JH, int& LAST_BAR_MAX, const IndexMatrix& INDEX, int NBARS) {
  if (NBARS > MAX_BARS) std::abort();  // a caller bug: the bar count is checked on input
  int without_unknowns = 0;
  JH = 1;
  for (int I = 1; I <= NBARS; ++I) {
    const std::int16_t* column = &INDEX[12 * (I - 1)];
    int K = 0;
    while (K < 12 && column[K] == 0) ++K;
    if (K == 12) {
      // Nothing to measure: the bar leaves JH and LAST_BAR_MAX alone.
      ++without_unknowns;
      continue;
    }
    int p = column[K], q = column[K];
    for (; K < 12; ++K) {
      const int entry = column[K];
      if (entry == 0) continue;
      if (entry < p) p = entry;
      else if (entry > q) q = entry;
    }
    if (q - p > JH) JH = q - p;
    LAST_BAR_MAX = q;
  }
  return without_unknowns;
}

}  // namespace stiffness
