//===- solve_band_test.cpp - Band Cholesky solver tests -------------------===//
//
// The solver is checked against a plain reference that finds every element
// by its position formula and must agree with it to the bit, and its
// solutions against a dense double-precision elimination. Floating-point
// traps are on in every test, as in the programs, so a sum that touched a
// lane without a value would stop the test.
//
//===----------------------------------------------------------------------===//

#include "stiffness.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cfenv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

namespace {

using Floats = std::vector<float>;

// Element number (from 1) of a(r,c), r <= c, in the band.
int P(int r, int c, int NEQ, int JH) {
  const int m = std::max(0, r + JH - NEQ - 1);
  return (r - 1) * JH + c - m * (m + 1) / 2;
}

int band_size(int NEQ, int JH) { return NEQ * (JH + 1) - JH * (JH + 1) / 2; }

// The bit-exact oracle: the same arithmetic in the most direct form.
void reference_solve(Floats& RHS, Floats& BAND, int NEQ, int NRHS, int JH, int MODE, int& ERRPAR) {
  if (MODE < -3 || MODE > 3 || JH < 0 || NEQ < JH + 1) {
    ERRPAR = -1;
    return;
  }
  ERRPAR = 0;
  auto u = [&](int r, int c) -> float& { return BAND[P(r, c, NEQ, JH) - 1]; };
  auto b = [&](int k, int col) -> float& { return RHS[(k - 1) + (col - 1) * NEQ]; };
  if (MODE >= 0) {
    for (int k = 1; k <= NEQ; ++k) {
      const double t = double(u(k, k)) * 1.0E-8;
      double r = 0.0;
      for (int c = k; c <= std::min(k + JH, NEQ); ++c) {
        double sigma = 0.0;
        for (int i = k - 1; i >= std::max(1, c - JH); --i) sigma += double(u(i, k)) * double(u(i, c));
        const double d = double(u(k, c)) - sigma;
        if (c == k) {
          if (!std::isgreater(d, 0.0)) {
            ERRPAR = -1;
            return;
          }
          if (d <= t && ERRPAR == 0) ERRPAR = k - 1;
          const double rho = std::sqrt(d);
          u(k, k) = float(rho);
          r = 1.0 / rho;
        } else {
          u(k, c) = float(d * r);
        }
      }
    }
    if (MODE == 0) return;
  }
  const int steps = std::abs(MODE);
  if (steps != 2) {
    for (int k = 1; k <= NEQ; ++k) {
      if (u(k, k) == 0.0f || std::isnan(u(k, k))) {
        ERRPAR = -1;
        return;
      }
      const double r = 1.0 / double(u(k, k));
      for (int col = 1; col <= NRHS; ++col) {
        double sigma = 0.0;
        for (int i = k - 1; i >= std::max(1, k - JH); --i) sigma += double(u(i, k)) * double(b(i, col));
        b(k, col) = float((double(b(k, col)) - sigma) * r);
      }
    }
  }
  if (steps != 3) {
    for (int k = NEQ; k >= 1; --k) {
      if (u(k, k) == 0.0f || std::isnan(u(k, k))) {
        ERRPAR = -1;
        return;
      }
      const double r = 1.0 / double(u(k, k));
      for (int col = 1; col <= NRHS; ++col) {
        double sigma = 0.0;
        for (int c = k + 1; c <= std::min(k + JH, NEQ); ++c) sigma += double(u(k, c)) * double(b(c, col));
        b(k, col) = float((double(b(k, col)) - sigma) * r);
      }
    }
  }
}

// A strictly diagonally dominant, hence positive definite, band matrix.
Floats random_spd_band(int NEQ, int JH, std::mt19937& gen) {
  std::uniform_real_distribution<float> off(-1.0f, 1.0f);
  std::uniform_real_distribution<float> margin(0.5f, 2.0f);
  Floats band(band_size(NEQ, JH));
  std::vector<double> row_sum(NEQ + 1, 0.0);
  for (int r = 1; r <= NEQ; ++r) {
    for (int c = r + 1; c <= std::min(r + JH, NEQ); ++c) {
      const float v = off(gen);
      band[P(r, c, NEQ, JH) - 1] = v;
      row_sum[r] += std::fabs(v);
      row_sum[c] += std::fabs(v);
    }
  }
  for (int r = 1; r <= NEQ; ++r) band[P(r, r, NEQ, JH) - 1] = float(row_sum[r] + margin(gen));
  return band;
}

Floats random_vector(int n, std::mt19937& gen) {
  std::uniform_real_distribution<float> value(-10.0f, 10.0f);
  Floats v(n);
  for (float& x : v) x = value(gen);
  return v;
}

// x = A^-1 b by Gaussian elimination with partial pivoting on the full matrix.
std::vector<double> dense_solve(const Floats& band, const Floats& b, int NEQ, int JH) {
  std::vector<double> a(NEQ * NEQ, 0.0);
  for (int r = 1; r <= NEQ; ++r)
    for (int c = r; c <= std::min(r + JH, NEQ); ++c)
      a[(r - 1) * NEQ + (c - 1)] = a[(c - 1) * NEQ + (r - 1)] = band[P(r, c, NEQ, JH) - 1];
  std::vector<double> x(b.begin(), b.begin() + NEQ);
  for (int k = 0; k < NEQ; ++k) {
    int p = k;
    for (int i = k + 1; i < NEQ; ++i)
      if (std::fabs(a[i * NEQ + k]) > std::fabs(a[p * NEQ + k])) p = i;
    for (int j = 0; j < NEQ; ++j) std::swap(a[k * NEQ + j], a[p * NEQ + j]);
    std::swap(x[k], x[p]);
    for (int i = k + 1; i < NEQ; ++i) {
      const double f = a[i * NEQ + k] / a[k * NEQ + k];
      for (int j = k; j < NEQ; ++j) a[i * NEQ + j] -= f * a[k * NEQ + j];
      x[i] -= f * x[k];
    }
  }
  for (int k = NEQ - 1; k >= 0; --k) {
    double s = x[k];
    for (int j = k + 1; j < NEQ; ++j) s -= a[k * NEQ + j] * x[j];
    x[k] = s / a[k * NEQ + k];
  }
  return x;
}

std::vector<std::uint32_t> bits(const Floats& v) {
  std::vector<std::uint32_t> out;
  for (float x : v) out.push_back(std::bit_cast<std::uint32_t>(x));
  return out;
}

int solve(Floats& RHS, Floats& BAND, int NEQ, int NRHS, int JH, int MODE) {
  int ERRPAR = 12345;
  solve_band(RHS, BAND, NEQ, NRHS, JH, MODE, ERRPAR);
  return ERRPAR;
}

class SolveBand : public ::testing::Test {
 protected:
  void SetUp() override {
    std::feclearexcept(FE_ALL_EXCEPT);
    feenableexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
  }
  void TearDown() override { fedisableexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW); }
};

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

// A = U'U with U = [2 1 1; 0 2 1; 0 0 2]: every step is exact.
const Floats A3 = {4, 2, 2, 5, 3, 6};
const Floats U3 = {2, 1, 1, 2, 1, 2};
const Floats B3 = {14, 21, 26};  // A * (1, 2, 3)

TEST_F(SolveBand, RefusedArgumentsTouchNothing) {
  struct Case {
    int NEQ, NRHS, JH, MODE;
  };
  const Case cases[] = {
      {3, 1, 2, 4},  {3, 1, 2, -4},      {3, 1, 2, INT_MAX}, {3, 1, 2, INT_MIN},
      {3, 1, -1, 1}, {2, 1, 2, 1},       {1, 1, 1, 1},       {1, 1, 1, 0},
      {0, 1, 0, 1},  {3, 0, INT_MAX, 1}, {3, 1, 3, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "NEQ " << c.NEQ << " JH " << c.JH << " MODE " << c.MODE);
    Floats band = A3, rhs = B3;
    EXPECT_EQ(-1, solve(rhs, band, c.NEQ, c.NRHS, c.JH, c.MODE));
    EXPECT_EQ(bits(A3), bits(band));
    EXPECT_EQ(bits(B3), bits(rhs));
  }
}

// The full 3 x 3 matrix (NEQ = JH + 1) through every mode.
TEST_F(SolveBand, EveryModeOnAFullMatrix) {
  struct Case {
    int MODE;
    Floats rhs;
  };
  const Case cases[] = {
      {0, {14, 21, 26}},  {1, {1, 2, 3}},  {2, {-1.5f, 4, 13}},  {3, {7, 7, 6}},
      {-1, {1, 2, 3}},    {-2, {-1.5f, 4, 13}}, {-3, {7, 7, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "MODE " << c.MODE);
    Floats band = c.MODE >= 0 ? A3 : U3, rhs = B3;
    EXPECT_EQ(0, solve(rhs, band, 3, 1, 2, c.MODE));
    EXPECT_EQ(U3, band);
    EXPECT_EQ(c.rhs, rhs);
  }
}

TEST_F(SolveBand, DiagonalMatrix) {
  const Floats a = {4.0f, 2.0f, 9.0f, 0.3f, 1.0e-6f};
  Floats band = a, rhs = {1.0f, -3.0f, 7.5f, 0.1f, 2.0f};
  const Floats b = rhs;
  EXPECT_EQ(0, solve(rhs, band, 5, 1, 0, 1));
  for (int k = 0; k < 5; ++k) {
    const float u = float(std::sqrt(double(a[k])));
    const double r = 1.0 / double(u);
    EXPECT_EQ(u, band[k]);
    EXPECT_EQ(float(double(float(double(b[k]) * r)) * r), rhs[k]);
  }
}

TEST_F(SolveBand, FirstDiagonalNotPositive) {
  for (float a11 : {0.0f, -0.0f, -1.0f, NaN}) {
    SCOPED_TRACE(::testing::Message() << "a11 " << a11);
    Floats band = A3, rhs = B3;
    band[0] = a11;
    const Floats before = band;
    EXPECT_EQ(-1, solve(rhs, band, 3, 1, 2, 1));
    EXPECT_EQ(bits(before), bits(band));
    EXPECT_EQ(bits(B3), bits(rhs));
  }
}

// Row 3 reduces to exactly 0: a failure, not a warning, with rows 1 and 2
// factored and the rest untouched.
TEST_F(SolveBand, ZeroReducedDiagonal) {
  const Floats a = {4, 0, 2, 1, 0, 0.5f, 1, 0.25f, 0.125f, 3, 0.5f, 2};
  Floats band = a, rhs = {1, 2, 3, 4, 5};
  const Floats b = rhs;
  EXPECT_EQ(-1, solve(rhs, band, 5, 1, 2, 1));
  const Floats expected = {2, 0, 1, 1, 0, 0.5f, 1, 0.25f, 0.125f, 3, 0.5f, 2};
  EXPECT_EQ(bits(expected), bits(band));
  EXPECT_EQ(bits(b), bits(rhs));
}

// Two uncoupled 3 x 3 blocks, each of which can be made nearly singular at its
// last row: the reduced diagonal 1 - x23^2 - x13^2 is about 2.4E-9.
TEST_F(SolveBand, WarningNamesTheFirstRow) {
  const float x23 = 0.99999994f;
  const float x13 = 0.99f * 3.4526698e-4f;
  const double d = 1.0 - (double(x23) * double(x23) + double(x13) * double(x13));
  ASSERT_GT(d, 0.0);
  ASSERT_LE(d, 1.0E-8);
  struct Case {
    bool first, second;
    int ERRPAR;
  };
  for (const Case& c : {Case{true, true, 2}, Case{false, true, 5}, Case{true, false, 2},
                        Case{false, false, 0}}) {
    SCOPED_TRACE(::testing::Message() << "blocks " << c.first << c.second);
    Floats band(band_size(6, 2), 0.0f);
    for (int r = 1; r <= 6; ++r) band[P(r, r, 6, 2) - 1] = 1.0f;
    if (c.first) {
      band[P(1, 3, 6, 2) - 1] = x13;
      band[P(2, 3, 6, 2) - 1] = x23;
    }
    if (c.second) {
      band[P(4, 6, 6, 2) - 1] = x13;
      band[P(5, 6, 6, 2) - 1] = x23;
    }
    Floats rhs = {1, 2, 3, 4, 5, 6};
    Floats ref_band = band, ref_rhs = rhs;
    int ref = 0;
    reference_solve(ref_rhs, ref_band, 6, 1, 2, 1, ref);
    EXPECT_EQ(c.ERRPAR, ref);
    EXPECT_EQ(c.ERRPAR, solve(rhs, band, 6, 1, 2, 1));
    EXPECT_EQ(bits(ref_band), bits(band));
    EXPECT_EQ(bits(ref_rhs), bits(rhs));
  }
}

// A zero (or NaN) diagonal in a factor already held: the rows passed before it
// keep their new values, in every column, and with no column at all the test
// is still made.
TEST_F(SolveBand, ZeroPivotInSubstitution) {
  struct Case {
    int MODE, NRHS;
    float u22;
    Floats rhs;
  };
  const Case cases[] = {
      {-1, 1, 0.0f, {7, 21, 26}},
      {-3, 2, -0.0f, {7, 21, 26, 7, 21, 26}},
      {-2, 1, NaN, {14, 21, 13}},
      {-2, 2, 0.0f, {14, 21, 13, 14, 21, 13}},
      {-1, 0, 0.0f, {14, 21, 26}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "MODE " << c.MODE << " NRHS " << c.NRHS);
    Floats band = U3;
    band[3] = c.u22;
    const Floats before = band;
    Floats rhs = {14, 21, 26, 14, 21, 26};
    rhs.resize(c.rhs.size() > 3 ? 6 : 3);
    EXPECT_EQ(-1, solve(rhs, band, 3, c.NRHS, 2, c.MODE));
    EXPECT_EQ(bits(before), bits(band));
    EXPECT_EQ(bits(c.rhs), bits(rhs));
  }
}

TEST_F(SolveBand, FactorOnceSolveAgain) {
  std::mt19937 gen(7);
  const int NEQ = 40, JH = 9;
  const Floats a = random_spd_band(NEQ, JH, gen);
  const Floats b1 = random_vector(NEQ, gen), b2 = random_vector(NEQ, gen);

  Floats fresh_band = a, fresh = b2;
  ASSERT_EQ(0, solve(fresh, fresh_band, NEQ, 1, JH, 1));

  Floats band = a, rhs = b1;
  ASSERT_EQ(0, solve(rhs, band, NEQ, 1, JH, 0));
  EXPECT_EQ(bits(b1), bits(rhs));
  EXPECT_EQ(bits(fresh_band), bits(band));
  rhs = b2;
  EXPECT_EQ(0, solve(rhs, band, NEQ, 1, JH, -1));
  EXPECT_EQ(bits(fresh), bits(rhs));

  // Forward alone, then back alone, is the whole solution.
  band = a;
  rhs = b2;
  EXPECT_EQ(0, solve(rhs, band, NEQ, 1, JH, 3));
  EXPECT_EQ(0, solve(rhs, band, NEQ, 1, JH, -2));
  EXPECT_EQ(bits(fresh), bits(rhs));
  EXPECT_EQ(bits(fresh_band), bits(band));
}

TEST_F(SolveBand, NoRightHandSideStillFactors) {
  std::mt19937 gen(11);
  const int NEQ = 25, JH = 6;
  const Floats a = random_spd_band(NEQ, JH, gen);
  Floats U = a, unused;
  int ref = 0;
  reference_solve(unused, U, NEQ, 0, JH, 0, ref);
  for (int NRHS : {0, -2}) {
    Floats band = a, rhs = {1.5f, 2.5f};
    EXPECT_EQ(0, solve(rhs, band, NEQ, NRHS, JH, 1));
    EXPECT_EQ(bits(U), bits(band));
    EXPECT_EQ((Floats{1.5f, 2.5f}), rhs);
  }
  Floats band = a, none;
  EXPECT_EQ(0, solve(none, band, NEQ, 0, JH, 1));
  EXPECT_EQ(0, solve(none, band, NEQ, 0, JH, -1));
  EXPECT_EQ(bits(U), bits(band));
}

TEST_F(SolveBand, ColumnsAreIndependent) {
  std::mt19937 gen(3);
  const int NEQ = 30, JH = 12, NRHS = 3;
  const Floats a = random_spd_band(NEQ, JH, gen);
  const Floats b = random_vector(NEQ * NRHS, gen);
  for (int MODE : {1, 2, 3}) {
    SCOPED_TRACE(::testing::Message() << "MODE " << MODE);
    Floats band = a, rhs = b;
    ASSERT_EQ(0, solve(rhs, band, NEQ, NRHS, JH, MODE));
    for (int col = 0; col < NRHS; ++col) {
      Floats one_band = a, one(b.begin() + col * NEQ, b.begin() + (col + 1) * NEQ);
      ASSERT_EQ(0, solve(one, one_band, NEQ, 1, JH, MODE));
      EXPECT_EQ(bits(one), bits(Floats(rhs.begin() + col * NEQ, rhs.begin() + (col + 1) * NEQ)));
    }
  }
}

// Sizes: every half-band up to NEQ = 40, then the widths around the solver's
// column blocks, and the wide bands at a few larger orders.
std::vector<std::pair<int, int>> battery_sizes() {
  std::vector<std::pair<int, int>> sizes;
  for (int NEQ = 1; NEQ <= 40; ++NEQ)
    for (int JH = 0; JH < NEQ; ++JH) sizes.emplace_back(NEQ, JH);
  for (int NEQ = 41; NEQ <= 120; ++NEQ) {
    for (int JH : {0, 1, 2, 3, 7, 8, 9, 16, 17}) sizes.emplace_back(NEQ, JH);
    if (NEQ % 8 == 1 || NEQ == 64 || NEQ == 105 || NEQ == 120)
      for (int JH : {NEQ / 2, 50, NEQ - 2, NEQ - 1})
        if (JH < NEQ) sizes.emplace_back(NEQ, JH);
  }
  sizes.emplace_back(360, 50);
  sizes.emplace_back(360, 359);
  return sizes;
}

TEST_F(SolveBand, MatchesReferenceBitForBit) {
  std::mt19937 gen(2024);
  for (auto [NEQ, JH] : battery_sizes()) {
    SCOPED_TRACE(::testing::Message() << "NEQ " << NEQ << " JH " << JH);
    const int NRHS = 2;
    const Floats a = random_spd_band(NEQ, JH, gen);
    const Floats b = random_vector(NEQ * NRHS, gen);
    Floats band = a, rhs = b, ref_band = a, ref_rhs = b;
    int ref = 0;
    reference_solve(ref_rhs, ref_band, NEQ, NRHS, JH, 1, ref);
    ASSERT_EQ(ref, solve(rhs, band, NEQ, NRHS, JH, 1));
    ASSERT_EQ(bits(ref_band), bits(band));
    ASSERT_EQ(bits(ref_rhs), bits(rhs));

    // The float solution is close to the exact one.
    const std::vector<double> x = dense_solve(a, b, NEQ, JH);
    double size = 0.0, error = 0.0;
    for (int k = 0; k < NEQ; ++k) {
      size = std::max(size, std::fabs(x[k]));
      error = std::max(error, std::fabs(x[k] - double(rhs[k])));
    }
    ASSERT_LE(error, 1.0e-5 * size);
  }
}

}  // namespace
