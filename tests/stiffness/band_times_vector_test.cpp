//===- band_times_vector_test.cpp - Bar matrix times a vector ------------===//
#include "fixtures.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>

using namespace stiffness;

namespace {

// K(r, c) of the bar's symmetric matrix, either order.
float at(const BarWork& w, int r, int c) {
  if (r > c) std::swap(r, c);
  return w.KBAR[band_position(r, c, 12, 11) - 1];
}

BarWork random_work(unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<float> value(-1000.0f, 1000.0f);
  BarWork w;
  for (float& k : w.KBAR) k = value(gen);
  for (float& u : w.UBAR) u = value(gen) / 1000.0f;
  w.FBAR.fill(42.0f);
  return w;
}

// f_i: the row's own elements from the diagonal on, then the column above
// the diagonal from the nearest row up, each addition rounded.
TEST(BandTimesVector, MatchesDenseProductTermByTerm) {
  for (unsigned seed : {1u, 2u, 3u}) {
    BarWork w = random_work(seed);
    const BarWork in = w;
    band_times_vector(w);
    for (int i = 1; i <= 12; ++i) {
      float f = 0.0f;
      double exact = 0.0, size = 0.0;
      for (int c = i; c <= 12; ++c) f = f + at(in, i, c) * in.UBAR[c - 1];
      for (int r = i - 1; r >= 1; --r) f = f + at(in, r, i) * in.UBAR[r - 1];
      for (int c = 1; c <= 12; ++c) {
        exact += double(at(in, i, c)) * in.UBAR[c - 1];
        size += std::abs(double(at(in, i, c)) * in.UBAR[c - 1]);
      }
      EXPECT_EQ(std::bit_cast<std::uint32_t>(f), std::bit_cast<std::uint32_t>(w.FBAR[i - 1])) << "row " << i;
      EXPECT_NEAR(exact, w.FBAR[i - 1], 1e-6 * size) << "row " << i;
    }
    EXPECT_EQ(in.KBAR, w.KBAR);
    EXPECT_EQ(in.UBAR, w.UBAR);
  }
}

TEST(BandTimesVector, UnitVectorGivesAColumn) {
  for (int j = 1; j <= 12; ++j) {
    BarWork w = random_work(5);
    w.UBAR.fill(0.0f);
    w.UBAR[j - 1] = 1.0f;
    band_times_vector(w);
    for (int i = 1; i <= 12; ++i) EXPECT_EQ(at(w, i, j), w.FBAR[i - 1]) << i << "," << j;
  }
}

TEST(BandTimesVector, ZeroVectorGivesExactZeros) {
  BarWork w = random_work(9);
  w.UBAR.fill(0.0f);
  band_times_vector(w);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(0u, std::bit_cast<std::uint32_t>(w.FBAR[i])) << i;
}

}  // namespace
