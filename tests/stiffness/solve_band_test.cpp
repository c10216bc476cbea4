//===- solve_band_test.cpp - Band Cholesky solver tests -------------------===//
//
// The solver is checked against a plain reference that finds every element
// by its position formula and must agree with it to the bit, and its
// solutions against a dense double-precision elimination. Floating-point
// traps are on in every test, as in the programs, so a sum that touched an
// element without a value would stop the test. Every test runs under each
// form of the sums the CPU offers, and each form must give the bits of the
// reference; on a band with an infinity or a NaN each must fault, or not, as
// the baseline does.
//
//===----------------------------------------------------------------------===//

#include "solver_forms.hpp"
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
#include <csetjmp>
#include <csignal>
#include <string>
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

constexpr int TRAPS = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

class SolveBand : public ::testing::TestWithParam<SolverForm> {
 protected:
  void SetUp() override {
    if (!cpu_offers(GetParam())) GTEST_SKIP() << "this CPU lacks the " << form_name(GetParam()) << " form";
    use_solver_form(GetParam());
    std::feclearexcept(FE_ALL_EXCEPT);
    feenableexcept(TRAPS);
  }
  void TearDown() override {
    fedisableexcept(TRAPS);
    use_solver_form(chosen_);
  }

 private:
  SolverForm chosen_ = solver_form();  // as the test program's main chose it
};

INSTANTIATE_TEST_SUITE_P(Forms, SolveBand, ::testing::ValuesIn(SOLVER_FORMS),
                         [](const auto& info) { return std::string(form_name(info.param)); });

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

// A = U'U with U = [2 1 1; 0 2 1; 0 0 2]: every step is exact.
const Floats A3 = {4, 2, 2, 5, 3, 6};
const Floats U3 = {2, 1, 1, 2, 1, 2};
const Floats B3 = {14, 21, 26};  // A * (1, 2, 3)

TEST_P(SolveBand, RefusedArgumentsTouchNothing) {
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
TEST_P(SolveBand, FullMatrix) {
  Floats band = A3, rhs = B3;
  int row = -1;
  EXPECT_EQ(0, solve(rhs, band, 3, 2, &row));
  EXPECT_EQ(0, row);
  EXPECT_EQ(U3, band);
  EXPECT_EQ((Floats{1, 2, 3}), rhs);
}

TEST_P(SolveBand, DiagonalMatrix) {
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

TEST_P(SolveBand, FirstDiagonalNotPositive) {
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
TEST_P(SolveBand, ZeroReducedDiagonal) {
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
TEST_P(SolveBand, WarningNamesTheFirstRow) {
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
  // Around the strips of the vector forms (32 and 64 columns): a row of
  // whole strips, one column more or less, and rows that end in short ones.
  for (int JH : {31, 32, 33, 63, 64, 65, 127, 128, 129})
    for (int NEQ : {JH + 1, JH + 2, 2 * JH + 3, 300}) sizes.emplace_back(NEQ, JH);
  return sizes;
}

TEST_P(SolveBand, MatchesReferenceBitForBit) {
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

// How a solve with the traps on ends: the trap's code (0: none), else the
// outcome, and the arrays as they are then, every NaN written as one.
struct Ending {
  int code;
  Solution outcome;
  std::vector<std::uint32_t> band, rhs;
  bool operator==(const Ending&) const = default;
};

// The solve's arrays and outcome, outside the frame the trap jumps out of.
Floats trapped_band, trapped_rhs;
volatile Solution trapped_outcome;
sigjmp_buf trap_jump;
volatile std::sig_atomic_t trap_code = 0;

void on_trap(int, siginfo_t* info, void*) {
  trap_code = info->si_code;
  siglongjmp(trap_jump, 1);
}

std::vector<std::uint32_t> bits_nan_as_one(const Floats& v) {
  std::vector<std::uint32_t> out = bits(v);
  for (std::size_t k = 0; k < v.size(); ++k)
    if (std::isnan(v[k])) out[k] = 0x7FC00000u;
  return out;
}

Ending solve_trapped(const Floats& band, const Floats& rhs, int NEQ, int JH) {
  trapped_band = band;
  trapped_rhs = rhs;
  trapped_outcome = Solution::order_too_small;
  trap_code = 0;
  struct sigaction action {}, saved {};
  action.sa_sigaction = on_trap;
  action.sa_flags = SA_SIGINFO;
  sigemptyset(&action.sa_mask);
  sigaction(SIGFPE, &action, &saved);
  if (sigsetjmp(trap_jump, 1) == 0) {
    std::feclearexcept(FE_ALL_EXCEPT);
    feenableexcept(TRAPS);
    trapped_outcome = solve_band(trapped_rhs, trapped_band, NEQ, JH).outcome;
  }
  fedisableexcept(TRAPS);
  std::feclearexcept(FE_ALL_EXCEPT);
  sigaction(SIGFPE, &saved, nullptr);
  return {trap_code, trap_code == 0 ? trapped_outcome : Solution::order_too_small,
          bits_nan_as_one(trapped_band), bits_nan_as_one(trapped_rhs)};
}

// Bands the assembly cannot give (it traps at the first overflow), and
// values the rounding to float cannot hold: whatever the baseline does with
// them, fault or not, each form must do in the same row, with the same code,
// leaving the arrays as the baseline leaves them.
TEST_P(SolveBand, FaultsWhereTheBaselineFaults) {
  constexpr float INF = std::numeric_limits<float>::infinity();
  constexpr int NEQ = 10, JH = 6;
  struct Entry {
    int r, c;
    float value;
  };
  struct Case {
    const char* what;
    std::vector<Entry> entries;  // into a band of 4.0 on the diagonal, 0 elsewhere
    float load3;                 // the third load; the others are 1
    int code;                    // the baseline's trap
  };
  const Case cases[] = {
      {"row 1 holds an infinity that row 2's sums multiply by 0", {{1, 3, INF}}, 1.0f, FPE_FLTINV},
      // Row 2's sums multiply row 1 by u(1,2) = inf, and its row is nonzero
      // as far as row 2 reaches; then the reduced pivot is -inf.
      {"an infinite multiplier beside no zero: not positive definite, no fault",
       {{1, 2, INF}, {1, 3, 1}, {1, 4, 1}, {1, 5, 1}, {1, 6, 1}, {1, 7, 1}}, 1.0f, 0},
      {"a NaN runs through", {{2, 5, NaN}, {3, 4, 1}}, 1.0f, 0},
      {"a factor value beyond single precision", {{1, 1, 1e-30f}, {1, 2, 1e30f}}, 1.0f, FPE_FLTOVF},
      {"a displacement beyond single precision", {{3, 3, 1e-30f}}, 1e30f, FPE_FLTOVF},
  };
  const SolverForm form = GetParam();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Floats band(band_size(NEQ, JH), 0.0f);
    for (int r = 1; r <= NEQ; ++r) band[P(r, r, NEQ, JH) - 1] = 4.0f;
    for (const Entry& e : c.entries) band[P(e.r, e.c, NEQ, JH) - 1] = e.value;
    Floats rhs(NEQ, 1.0f);
    rhs[2] = c.load3;
    use_solver_form(SolverForm::baseline);
    const Ending baseline = solve_trapped(band, rhs, NEQ, JH);
    use_solver_form(form);
    const Ending ending = solve_trapped(band, rhs, NEQ, JH);
    EXPECT_EQ(c.code, baseline.code);
    EXPECT_EQ(baseline.code, ending.code);
    EXPECT_EQ(baseline.outcome, ending.outcome);
    EXPECT_EQ(baseline.band, ending.band);
    EXPECT_EQ(baseline.rhs, ending.rhs);
  }
}

}  // namespace
