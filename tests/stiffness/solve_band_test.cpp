//===- solve_band_test.cpp - Band Cholesky solver tests -------------------===//
//
// The solver is checked against a plain reference that finds every element
// by its position formula and must agree with it to the bit, and its
// solutions against a dense double-precision elimination. Floating-point
// traps are on in every test, as in the programs, so a sum that touched an
// element without a value would stop the test.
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

using namespace stiffness;

namespace {

using Floats = std::vector<float>;

int P(int r, int c, int NEQ, int JH) { return band_position(r, c, NEQ, JH); }
std::size_t band_size(int NEQ, int JH) { return static_cast<std::size_t>(band_entries(NEQ, JH)); }

// The bit-exact oracle: the same arithmetic in the most direct form.
void reference_solve(Floats& RHS, Floats& BAND, int NEQ, int JH, int& ERRPAR) {
  if (JH < 0 || NEQ < JH + 1) {
    ERRPAR = -1;
    return;
  }
  ERRPAR = 0;
  auto u = [&](int r, int c) -> float& { return BAND[P(r, c, NEQ, JH) - 1]; };
  auto b = [&](int k) -> float& { return RHS[k - 1]; };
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
  for (int k = 1; k <= NEQ; ++k) {
    const double r = 1.0 / double(u(k, k));
    double sigma = 0.0;
    for (int i = k - 1; i >= std::max(1, k - JH); --i) sigma += double(u(i, k)) * double(b(i));
    b(k) = float((double(b(k)) - sigma) * r);
  }
  for (int k = NEQ; k >= 1; --k) {
    const double r = 1.0 / double(u(k, k));
    double sigma = 0.0;
    for (int c = k + 1; c <= std::min(k + JH, NEQ); ++c) sigma += double(u(k, c)) * double(b(c));
    b(k) = float((double(b(k)) - sigma) * r);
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

// The report's ERRPAR of solve_band's status, and in `row` and `outcome` the
// status itself.
int solve(Floats& RHS, Floats& BAND, int NEQ, int JH, int* row = nullptr,
          Solution* outcome = nullptr) {
  const SolveStatus status = solve_band(RHS, BAND, NEQ, JH);
  if (row) *row = status.row;
  if (outcome) *outcome = status.outcome;
  return error_parameter(status);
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
    int NEQ, JH;
  };
  const Case cases[] = {{3, -1}, {2, 2}, {1, 1}, {0, 0}, {3, 3}, {3, INT_MAX}, {3, INT_MIN}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "NEQ " << c.NEQ << " JH " << c.JH);
    Floats band = A3, rhs = B3;
    int row = -1;
    Solution outcome{};
    EXPECT_EQ(-1, solve(rhs, band, c.NEQ, c.JH, &row, &outcome));
    EXPECT_EQ(Solution::order_too_small, outcome);
    EXPECT_EQ(0, row);  // no row failed: the arguments did
    EXPECT_EQ(bits(A3), bits(band));
    EXPECT_EQ(bits(B3), bits(rhs));
  }
}

// The full 3 x 3 matrix (NEQ = JH + 1).
TEST_F(SolveBand, FullMatrix) {
  Floats band = A3, rhs = B3;
  int row = -1;
  EXPECT_EQ(0, solve(rhs, band, 3, 2, &row));
  EXPECT_EQ(0, row);
  EXPECT_EQ(U3, band);
  EXPECT_EQ((Floats{1, 2, 3}), rhs);
}

TEST_F(SolveBand, DiagonalMatrix) {
  const Floats a = {4.0f, 2.0f, 9.0f, 0.3f, 1.0e-6f};
  Floats band = a, rhs = {1.0f, -3.0f, 7.5f, 0.1f, 2.0f};
  const Floats b = rhs;
  EXPECT_EQ(0, solve(rhs, band, 5, 0));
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
    int row = -1;
    Solution outcome{};
    EXPECT_EQ(-1, solve(rhs, band, 3, 2, &row, &outcome));
    EXPECT_EQ(Solution::not_positive_definite, outcome);
    EXPECT_EQ(1, row);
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
  int row = -1;
  EXPECT_EQ(-1, solve(rhs, band, 5, 2, &row));
  EXPECT_EQ(3, row);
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
    reference_solve(ref_rhs, ref_band, 6, 2, ref);
    EXPECT_EQ(c.ERRPAR, ref);
    int row = -1;
    Solution outcome{};
    EXPECT_EQ(c.ERRPAR, solve(rhs, band, 6, 2, &row, &outcome));
    EXPECT_EQ(c.ERRPAR == 0 ? Solution::solved : Solution::precision_lost, outcome);
    EXPECT_EQ(c.ERRPAR == 0 ? 0 : c.ERRPAR + 1, row);  // the row whose precision was lost
    EXPECT_EQ(bits(ref_band), bits(band));
    EXPECT_EQ(bits(ref_rhs), bits(rhs));
  }
}

// Sizes: every half-band up to NEQ = 40, then a few narrow bands at larger
// orders, and the wide bands at a few of them.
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
    const Floats a = random_spd_band(NEQ, JH, gen);
    const Floats b = random_vector(NEQ, gen);
    Floats band = a, rhs = b, ref_band = a, ref_rhs = b;
    int ref = 0;
    reference_solve(ref_rhs, ref_band, NEQ, JH, ref);
    ASSERT_EQ(ref, solve(rhs, band, NEQ, JH));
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
