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
}  // namespace

namespace {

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
    const std::int16_t* column = &INDEX[12 * (b - 1)];
    for (int I = 1; I <= 12; ++I) {
      const int NI = column[I - 1];
      if (NI == 0) continue;
      if (NI < 0 || NI > NEQ) std::abort();  // could alias another entry of the band
      // P = (NI-1)*JH - m*(m+1)/2 + NJ; wide, so that no bad value overflows
      // before the range check.
      const std::int64_t m = std::max<std::int64_t>(0, std::int64_t{JH} - NEQ + NI - 1);
      const std::int64_t row = std::int64_t{NI - 1} * JH - m * (m + 1) / 2;
      for (int J = 1; J <= 12; ++J) {
        const int NJ = column[J - 1];
        if (NJ == 0 || NI > NJ) continue;
        const std::int64_t P = row + NJ;
        if (P < 1 || P > MM) std::abort();
        BAND[P - 1] = KB[BAR_ELEMENT[I - 1][J - 1]] + BAND[P - 1];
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
