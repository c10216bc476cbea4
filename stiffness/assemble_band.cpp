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

namespace {
// Element of a bar's 78-coefficient matrix holding (I, J), either order.
constexpr auto BAR_ELEMENT = [] {
  std::array<std::array<unsigned char, 12>, 12> at{};
  int p = 0;
  for (int I = 0; I < 12; ++I)
    for (int J = I; J < 12; ++J) {
      at[I][J] = static_cast<unsigned char>(p);
      at[J][I] = static_cast<unsigned char>(p);
      ++p;
    }
  return at;
}();
// The assembly, with bar b's coefficients formed into kept(b).
template <class Kept>
void assemble(BandMatrix& BAND, const BarTable& BARS, int NBARS, int NEQ, int JH, int MM,
              const IndexMatrix& INDEX, Kept kept) {
  // The data are checked before the assembly; a number outside 1..NEQ or
  // anything that would address outside the array here is a caller bug.
  if (MM > MAX_BAND || NBARS > MAX_BARS) std::abort();
  for (int P = 1; P <= MM; ++P) BAND[P - 1] = 0.0f;

  for (int b = 1; b <= NBARS; ++b) {
    std::array<float, 78>& KB = kept(b);
    bar_stiffness_matrix(BARS, b, KB);

    // The bar's unrestrained degrees of freedom in order, with their numbers.
    const std::int16_t* column = &INDEX[12 * (b - 1)];
    int dof[12], number[12], count = 0;
    int lowest = NEQ, highest = 1;
    for (int I = 1; I <= 12; ++I) {
      const int NI = column[I - 1];
      if (NI == 0) continue;
      dof[count] = I - 1;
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
    const std::int64_t m_last = std::max<std::int64_t>(0, std::int64_t{JH} - NEQ + highest - 1);
    if (std::int64_t{highest - 1} * JH - m_last * (m_last + 1) / 2 + highest > MM) std::abort();

    for (int a = 0; a < count; ++a) {
      const int NI = number[a];
      // P = (NI-1)*JH - m*(m+1)/2 + NJ
      const int m = std::max(0, JH - NEQ + NI - 1);
      const int row = (NI - 1) * JH - m * (m + 1) / 2 - 1;  // element row + NJ is P - 1
      const unsigned char* element = BAR_ELEMENT[dof[a]].data();
      for (int c = 0; c < count; ++c) {
        const int NJ = number[c];
        if (NI > NJ) continue;
        BAND[row + NJ] = KB[element[dof[c]]] + BAND[row + NJ];
      }
    }
  }
}

}  // namespace

void assemble_band_matrix(BandMatrix& BAND, const BarTable& BARS, const int& NBARS, const int& NEQ,
                          const int& JH, const int& MM, const IndexMatrix& INDEX) {
  std::array<float, 78> KB;
  assemble(BAND, BARS, NBARS, NEQ, JH, MM, INDEX, [&KB](int) -> std::array<float, 78>& { return KB; });
}

void assemble_band_matrix(BandMatrix& BAND, const BarTable& BARS, const int& NBARS, const int& NEQ,
                          const int& JH, const int& MM, const IndexMatrix& INDEX, BarMatrices& KEPT) {
  assemble(BAND, BARS, NBARS, NEQ, JH, MM, INDEX,
           [&KEPT](int b) -> std::array<float, 78>& { return KEPT[b - 1]; });
}
