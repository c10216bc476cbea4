//===- assemble_band.cpp - Global stiffness matrix in band storage -------===//
//
// The index matrix steers each bar coefficient (I, J) to row NI, column NJ of
// the global matrix, 0 meaning restrained; only NI <= NJ is stored. The sums
// at shared positions depend on the order bars, I, J, all increasing.
//
//===----------------------------------------------------------------------===//
#include "stiffness.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace stiffness {

void assemble_band_matrix(BandMatrix& BAND, const BarTable& BARS, int NBARS, int NEQ, int JH,
                          int MM, const IndexMatrix& INDEX) {
  // The data are checked before the assembly; a number outside 1..NEQ or
  // anything that would address outside the array here is a caller bug.
  if (MM > MAX_BAND || NBARS > MAX_BARS || NEQ > MAX_NEQ || JH > MAX_NEQ) std::abort();
  for (int P = 1; P <= MM; ++P) BAND[P - 1] = 0.0f;

  BarValues V;
  for (int b = 1; b <= NBARS; ++b) {
    // The bar's unrestrained degrees of freedom in order, with their numbers.
    const std::int16_t* column = &INDEX[12 * (b - 1)];
    int dof[12], number[12], count = 0;
    int lowest = NEQ, highest = 1;
    unsigned free = 0;
    for (int I = 1; I <= 12; ++I) {
      const int NI = column[I - 1];
      if (NI == 0) continue;
      free |= 1u << (I - 1);
      dof[count] = I;
      number[count] = NI;
      ++count;
      lowest = std::min(lowest, NI);
      highest = std::max(highest, NI);
    }
    // Every pair then lies in the band, at or before the diagonal of the
    // highest number: numbers in 1..NEQ, at most JH apart, and that diagonal
    // within MM. Anything else would alias another entry or leave the array.
    if (count == 0) continue;
    if (lowest < 1 || highest > NEQ || highest - lowest > JH) std::abort();
    if (band_position(highest, highest, NEQ, JH) > MM) std::abort();

    // Only the values of the pairs added are formed: one nobody asks for
    // might fault. Of two unrestrained degrees of freedom one order always
    // passes NI <= NJ, and both orders are the same value, so these are the
    // values of all pairs of them. Formed before the additions: a fault in
    // either is an overflow, so the message is the same as pair by pair.
    form_bar_values(BARS, b, bar_values_of_dofs(free), V);

    for (int a = 0; a < count; ++a) {
      const int NI = number[a];
      const unsigned char* value = BAR_VALUE_OF.data() + 12 * (dof[a] - 1);
      // P(NI, NJ) - 1 is row + NJ: P is linear in NJ along a row.
      const int row = band_position(NI, NI, NEQ, JH) - NI - 1;
      for (int c = 0; c < count; ++c) {
        const int NJ = number[c];
        if (NI > NJ) continue;
        BAND[row + NJ] = V[value[dof[c] - 1]] + BAND[row + NJ];
      }
    }
  }
}

}  // namespace stiffness
