//===- bar_stiffness_test.cpp - Bar stiffness coefficients in global axes ===//
#include "fixtures.hpp"
#include "rounded_math.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

using namespace stiffness;

namespace {

// Element b becomes bar b + 1, since bars are numbered from 1; the table is laid out for the full
// count before a bar is put in.
BarTable table_of(const std::vector<BarData>& bars) {
  BarTable BARS{};
  lay_out_bars(BARS, static_cast<int>(bars.size()));
  for (std::size_t b = 0; b < bars.size(); ++b) put_bar(BARS, static_cast<int>(b) + 1, bars[b]);
  return BARS;
}

// The example bar along global Y with local y along -X.
BarData bar_along_y() {
  BarData b = example_bar();
  // The angles go in threes, one local axis after another, each against global X, Y, Z. Here 90,
  // 0, 90 puts local x along Y, 180, 90, 90 puts local y along -X, and 90, 90, 0 leaves local z
  // along Z, which keeps the axes right-handed.
  b.angle = driver_angles({90, 0, 90, 180, 90, 90, 90, 90, 0});
  return b;
}

std::vector<BarData> some_bars() {
  // The seed is fixed, so each call returns the same eight bars in the same order.
  std::mt19937 gen(20240611);
  std::vector<BarData> bars{example_bar(), bar_along_y()};
  for (int k = 0; k < 6; ++k) bars.push_back(random_bar(gen));
  return bars;
}

struct Expected {
  int I, J;
  float value;
};

TEST(BarStiffness, ExampleBarAlongTheGlobalAxes) {
  const BarTable BARS = table_of({example_bar()});
  // With L = 100, a = 210000, by = 50.4 and bz = 75.6, bending gives K(2,6) = bz L/2 = 3780,
  // K(5,5) = by L^2/3 = 168000 and K(5,11) = by L^2/6 = 84000. The torsion term GJt/L is 8100.
  const Expected table[] = {
      {1, 1, 210000.0f}, {2, 2, 75.6f},      {3, 3, 50.4f},     {2, 6, 3780.0f},
      {3, 5, -2520.0f},  {4, 4, 8100.0f},    {5, 5, 168000.0f}, {6, 6, 252000.0f},
      {5, 11, 84000.0f}, {6, 12, 126000.0f}, {4, 10, -8100.0f}, {6, 8, -3780.0f},
  };
  for (const Expected& e : table) {
    SCOPED_TRACE(testing::Message() << "K(" << e.I << "," << e.J << ")");
    EXPECT_FLOAT_EQ(e.value, coefficient(BARS, e.I, e.J, 1));
  }
  // The cosines of the converted right angles are about 7.5e-8, not 0, and
  // are used as they are.
  EXPECT_NEAR(0.0159f, coefficient(BARS, 1, 2, 1), 0.0001f);
  // Those small cosines leave a trace in each position: K(1,2) is mostly 210000 * 7.5e-8, about
  // 0.016. Snapping them to 0 would turn such entries into exact zeros.
  for (int I = 1; I <= 12; ++I)
    for (int J = I; J <= 12; ++J) EXPECT_NE(0.0f, coefficient(BARS, I, J, 1)) << I << "," << J;
}

TEST(BarStiffness, BarAlongGlobalY) {
  const BarTable BARS = table_of({bar_along_y()});
  auto K = [&](int I, int J) { return coefficient(BARS, I, J, 1); };
  const float a = 210000.0f, bz = 75.6f, L = 100.0f;
  EXPECT_FLOAT_EQ(bz, K(1, 1));
  EXPECT_FLOAT_EQ(a, K(2, 2));
  EXPECT_FLOAT_EQ(-bz * L / 2, K(1, 6));
  // Only near 0, because the cosines of the right angles are not exact: 75.6 * 7.5e-8 * 100 / 2 is
  // about 2.8e-4, within the tolerance.
  EXPECT_NEAR(0.0f, K(2, 6), 1e-3f);
  EXPECT_FLOAT_EQ(bz * L * L / 3, K(6, 6));
}

// Every one of the 78 positions is written, and the second end repeats the
// first: K(7,7) = K(1,1), K(1,7) = -K(1,1).
TEST(BarStiffness, AllPositionsWrittenAndSecondEndRepeatsFirst) {
  const std::vector<BarData> bars = some_bars();
  const BarTable BARS = table_of(bars);
  auto bits = [](float v) { return std::bit_cast<std::uint32_t>(v); };
  for (int bar = 1; bar <= static_cast<int>(bars.size()); ++bar) {
    SCOPED_TRACE(testing::Message() << "bar " << bar);
    std::array<float, 78> KB;
    KB.fill(std::bit_cast<float>(0x7FC0DEADu));  // a NaN no coefficient can be
    bar_stiffness_matrix(BARS, bar, KB);
    // Compared as bits, because a NaN is unequal to everything, itself included, and a float
    // comparison would pass even for a position left unwritten.
    for (float v : KB) EXPECT_NE(0x7FC0DEADu, bits(v));
    const float k11 = coefficient(BARS, 1, 1, bar);
    EXPECT_EQ(bits(k11), bits(coefficient(BARS, 7, 7, bar)));
    EXPECT_EQ(bits(-k11), bits(coefficient(BARS, 7, 1, bar)));
  }
}

// The grouping the project fixes, one float rounding per operation, written
// out over the upper blocks directly: pins the bits against a "cleaner"
// formula (a shortened TR(r,r), a product regrouped, a wider cube).
float decided_coefficient(const BarData& d, int I, int J) {  // I <= J
  // l, m and n are the cosines of local x, y and z against the global axes, r picking the global
  // axis.
  float l[3], m[3], n[3];
  for (int r = 0; r < 3; ++r) {
    l[r] = rounded_cos(d.angle[r]);
    m[r] = rounded_cos(d.angle[3 + r]);
    n[r] = rounded_cos(d.angle[6 + r]);
  }
  const float L = d.L, L3 = rounded_cube(d.L);
  const float a = (d.E * d.A) / L, t = (d.G * d.Jt) / L;
  const float bz = ((d.E * d.Iz) / L3) * 12.0f, by = ((d.E * d.Iy) / L3) * 12.0f;
  // TT couples translations, TR a translation with a rotation, RR rotations at one end, RS
  // rotations at opposite ends. As by = 12EIy/L^3, by L^2/3 is the familiar 4EIy/L and by L^2/6 is
  // 2EIy/L; torsion changes sign between RR and RS.
  auto TT = [&](int r, int s) { return ((a * l[r]) * l[s] + (bz * m[r]) * m[s]) + (by * n[r]) * n[s]; };
  auto TR = [&](int r, int s) { return (((bz * m[r]) * n[s] - (by * n[r]) * m[s]) * L) / 2.0f; };
  auto RR = [&](int r, int s) { return ((((by * m[r]) * m[s] + (bz * n[r]) * n[s]) * L) * L) / 3.0f + (t * l[r]) * l[s]; };
  auto RS = [&](int r, int s) { return ((((by * m[r]) * m[s] + (bz * n[r]) * n[s]) * L) * L) / 6.0f - (t * l[r]) * l[s]; };
  // g and h number the 3x3 blocks: translations then rotations of end 1, then the same for end 2.
  // K(3,5) has g = 0, h = 1, r = 2, s = 1, so it is TR(2,1), which is -50.4 * 100 / 2 = -2520 for
  // the example bar.
  const int g = (I - 1) / 3, h = (J - 1) / 3, r = (I - 1) % 3, s = (J - 1) % 3;
  switch (4 * g + h) {
    case 0: case 10: return TT(r, s);
    case 1: case 3: return TR(r, s);
    case 2: return -TT(r, s);
    case 5: case 15: return RR(r, s);
    // The row is now the rotation and the column the translation, so the arguments swap: K(6,8) is
    // -TR(1,2).
    case 6: return -TR(s, r);
    case 7: return RS(r, s);
    case 11: return -TR(r, s);
  }
  ADD_FAILURE() << "no upper block for " << I << "," << J;
  return 0.0f;
}

TEST(BarStiffness, BitsFollowTheFixedGrouping) {
  const std::vector<BarData> bars = some_bars();
  const BarTable BARS = table_of(bars);
  for (int bar = 1; bar <= static_cast<int>(bars.size()); ++bar)
    for (int I = 1; I <= 12; ++I)
      for (int J = I; J <= 12; ++J)
        EXPECT_EQ(std::bit_cast<std::uint32_t>(decided_coefficient(bars[bar - 1], I, J)),
                  std::bit_cast<std::uint32_t>(coefficient(BARS, I, J, bar)))
            << "bar " << bar << " K(" << I << "," << J << ")";
}

// T' k T in double from the local stiffness matrix of the bar.
std::array<std::array<double, 12>, 12> reference_matrix(const BarData& d) {
  // The float inputs are widened before any arithmetic, so the reference starts from the same data
  // and its own rounding is negligible beside the float result's.
  const double E = d.E, A = d.A, G = d.G, L = d.L, Jt = d.Jt, Iy = d.Iy, Iz = d.Iz;
  double k[12][12] = {};
  // Takes numbers from 1 and writes both triangles, so each pair below is given once.
  auto set = [&k](int r, int c, double v) { k[r - 1][c - 1] = v; k[c - 1][r - 1] = v; };
  set(1, 1, E * A / L); set(7, 7, E * A / L); set(1, 7, -E * A / L);
  set(2, 2, 12 * E * Iz / (L * L * L)); set(8, 8, 12 * E * Iz / (L * L * L)); set(2, 8, -12 * E * Iz / (L * L * L));
  set(2, 6, 6 * E * Iz / (L * L)); set(2, 12, 6 * E * Iz / (L * L));
  set(6, 8, -6 * E * Iz / (L * L)); set(8, 12, -6 * E * Iz / (L * L));
  set(3, 3, 12 * E * Iy / (L * L * L)); set(9, 9, 12 * E * Iy / (L * L * L)); set(3, 9, -12 * E * Iy / (L * L * L));
  set(3, 5, -6 * E * Iy / (L * L)); set(3, 11, -6 * E * Iy / (L * L));
  set(5, 9, 6 * E * Iy / (L * L)); set(9, 11, 6 * E * Iy / (L * L));
  set(4, 4, G * Jt / L); set(10, 10, G * Jt / L); set(4, 10, -G * Jt / L);
  set(5, 5, 4 * E * Iy / L); set(11, 11, 4 * E * Iy / L); set(5, 11, 2 * E * Iy / L);
  set(6, 6, 4 * E * Iz / L); set(12, 12, 4 * E * Iz / L); set(6, 12, 2 * E * Iz / L);
  double T[12][12] = {};
  // The same 3x3 rotation serves the translations and rotations of both ends. Rows are local axes
  // and columns global ones, hence T[p][i] with the row index first in the product below.
  for (int blk = 0; blk < 4; ++blk)
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) T[3 * blk + r][3 * blk + c] = std::cos(static_cast<double>(d.angle[3 * r + c]));
  std::array<std::array<double, 12>, 12> K{};
  for (int i = 0; i < 12; ++i)
    for (int j = 0; j < 12; ++j)
      for (int p = 0; p < 12; ++p)
        for (int q = 0; q < 12; ++q) K[i][j] += T[p][i] * k[p][q] * T[q][j];
  return K;
}

TEST(BarStiffness, AgreesWithRotatedLocalMatrixOnRandomBars) {
  std::mt19937 gen(7);
  for (int trial = 0; trial < 40; ++trial) {
    const BarData d = random_bar(gen);
    const BarTable BARS = table_of({d});
    const auto ref = reference_matrix(d);
    for (int I = 1; I <= 12; ++I)
      for (int J = I; J <= 12; ++J) {
        // The natural scale of entry (I, J) of a semi-definite matrix.
        const double scale = std::sqrt(ref[I - 1][I - 1] * ref[J - 1][J - 1]);
        // No entry of such a matrix exceeds this scale in size, so entries that nearly cancel are
        // not held to a relative error of their own. For the example bar's K(1,2) the scale is
        // sqrt(210000 * 75.6), about 3984, and the tolerance about 0.008.
        EXPECT_NEAR(ref[I - 1][J - 1], coefficient(BARS, I, J, 1), 2e-6 * scale)
            << "trial " << trial << " K(" << I << "," << J << ")";
      }
  }
}

}  // namespace
