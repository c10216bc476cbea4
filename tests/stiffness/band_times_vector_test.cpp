//===- band_times_vector_test.cpp - Symmetric band matrix times a vector -===//
#include "fixtures.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>

namespace {

constexpr float UNUSED = 1.0e30f;  // any read of it spoils the result
constexpr float UNTOUCHED = 42.0f;

struct Band {
  int NORD, NCOD;
  int stored() const { return NORD * (NCOD + 1) - NCOD * (NCOD + 1) / 2; }
  // K(r, c) of the symmetric matrix, 0 outside the band.
  float at(const BarWork& w, int r, int c) const {
    if (r > c) std::swap(r, c);
    if (c - r > NCOD) return 0.0f;
    return w.KBAR[band_position(r, c, NORD, NCOD) - 1];
  }
};

BarWork random_work(const Band& b, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<float> value(-1000.0f, 1000.0f);
  BarWork w;
  w.KBAR.fill(UNUSED);
  w.UBAR.fill(UNUSED);
  w.FBAR.fill(UNTOUCHED);
  for (int p = 0; p < b.stored(); ++p) w.KBAR[p] = value(gen);
  for (int i = 0; i < b.NORD; ++i) w.UBAR[i] = value(gen) / 1000.0f;
  return w;
}

const Band CASES[] = {{12, 11}, {12, 0}, {12, 3}, {7, 2}, {5, 4}, {2, 1}, {1, 0}};

// f_i: the row's own elements from the diagonal on, then the column above
// the diagonal from the nearest row up, each addition rounded.
TEST(BandTimesVector, MatchesDenseProductTermByTerm) {
  for (const Band& b : CASES) {
    SCOPED_TRACE(testing::Message() << "NORD " << b.NORD << " NCOD " << b.NCOD);
    ASSERT_LE(b.stored(), 78);
    BarWork w = random_work(b, static_cast<unsigned>(b.NORD * 100 + b.NCOD));
    const BarWork in = w;
    band_times_vector(w, b.NORD, b.NCOD);
    for (int i = 1; i <= b.NORD; ++i) {
      float f = 0.0f;
      double exact = 0.0, size = 0.0;
      for (int c = i; c <= std::min(i + b.NCOD, b.NORD); ++c) f = f + b.at(in, i, c) * in.UBAR[c - 1];
      for (int l = 1; l <= b.NCOD && i - l >= 1; ++l) f = f + b.at(in, i - l, i) * in.UBAR[i - l - 1];
      for (int c = 1; c <= b.NORD; ++c) {
        exact += double(b.at(in, i, c)) * in.UBAR[c - 1];
        size += std::abs(double(b.at(in, i, c)) * in.UBAR[c - 1]);
      }
      EXPECT_EQ(std::bit_cast<std::uint32_t>(f), std::bit_cast<std::uint32_t>(w.FBAR[i - 1])) << "row " << i;
      EXPECT_NEAR(exact, w.FBAR[i - 1], 1e-6 * size) << "row " << i;
    }
    for (int i = b.NORD + 1; i <= 12; ++i) EXPECT_EQ(UNTOUCHED, w.FBAR[i - 1]) << "row " << i;
    EXPECT_EQ(in.KBAR, w.KBAR);
    EXPECT_EQ(in.UBAR, w.UBAR);
  }
}

TEST(BandTimesVector, UnitVectorGivesAColumn) {
  const Band b{12, 11};
  for (int j = 1; j <= 12; ++j) {
    BarWork w = random_work(b, 5);
    w.UBAR.fill(0.0f);
    w.UBAR[j - 1] = 1.0f;
    band_times_vector(w, 12, 11);
    for (int i = 1; i <= 12; ++i) EXPECT_EQ(b.at(w, i, j), w.FBAR[i - 1]) << i << "," << j;
  }
}

TEST(BandTimesVector, ZeroVectorGivesExactZeros) {
  const Band b{12, 11};
  BarWork w = random_work(b, 9);
  w.UBAR.fill(0.0f);
  band_times_vector(w, 12, 11);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(0u, std::bit_cast<std::uint32_t>(w.FBAR[i])) << i;
}

TEST(BandTimesVector, EmptyOrderWritesNothing) {
  BarWork w = random_work({1, 0}, 1);
  band_times_vector(w, 0, 0);
  EXPECT_EQ(UNTOUCHED, w.FBAR[0]);
}

}  // namespace
