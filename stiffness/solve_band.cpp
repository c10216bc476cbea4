//===- solve_band.cpp - Band Cholesky solver ------------------------------===//
//
// Factors the symmetric positive definite band matrix A = U'U in place and
// solves U'y = b, then Ux = y, with b the right-hand side in RHS, which then
// holds x.
//
// Storage. Row r of the upper band holds a(r,r) .. a(r,min(r+JH,NEQ)), rows
// one after another from element 1. For NEQ = 6, JH = 2 (15 elements):
//
//   row 1:  a11 a12 a13                   BAND  1  2  3
//   row 2:      a22 a23 a24               BAND  4  5  6
//   row 3:          a33 a34 a35           BAND  7  8  9
//   row 4:              a44 a45 a46       BAND 10 11 12
//   row 5:                  a55 a56       BAND 13 14
//   row 6:                      a66       BAND 15
//
// so that a(r,c) is element band_position(r, c, NEQ, JH) and the band has
// band_entries(NEQ, JH) elements (stiffness.hpp). On return element P(r,c)
// holds u(r,c).
//
// Quick return: JH < 0 or NEQ < JH+1 leave everything as it was.
//
// The status (stiffness.hpp) names the row k where the factorization stopped
// (rows 1..k-1 hold U, rows k.. still A, RHS unchanged) or first lost
// precision (the reduced diagonal of row k fell to 1.0E-8*a(k,k) or below;
// the result is complete). Row 1 cannot lose precision: its reduced diagonal
// is its entry. Once the factorization succeeds every pivot is a positive float, so the
// substitutions need no test: products of floats are multiples of 2^-298, so
// a reduced diagonal above 0 is at least 2^-298, whose root 2^-149 is a float.
//
// Every sum, reduced diagonal, tolerance and reciprocal pivot is a double;
// each sum starts at 0.0 and takes its terms in a fixed order (factorization
// and forward: rows descending; back: columns ascending). Only stored values
// are rounded to float. Elements are reached by stepping through the band,
// never by evaluating P inside a loop. The sums of a row's columns are
// independent of each other, so the factorization forms them in whatever
// grouping the CPU's form (solver_forms.hpp, row_sums.hpp) does best, and
// each still gets exactly its own terms in its own order.
//
//===----------------------------------------------------------------------===//

#include "row_sums.hpp"
#include "stiffness.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>

namespace stiffness {

namespace detail {

// The baseline form: all columns of the row in one walk up the band, four
// rows of the walk at a time. Row d+j reaches one column fewer than row
// d+j-1, or as many when the row's width is the limit: past the columns all
// four reach, each row drops out after at most one more column.
void row_sums_baseline(double* sigma, const float* diag, int k, int NEQ, int JH) {
  const int width = std::min(JH, NEQ - k) + 1;  // columns k .. k+width-1
  for (int l = 0; l < width; ++l) sigma[l] = 0.0;
  ColumnWalk walk{diag, std::min(JH, NEQ - k + 1), JH};
  const int rows = std::min(k - 1, JH);
  int d = 1;
  for (; d + 3 <= rows; d += 4) {
    walk.up();
    const float* a0 = walk.q;
    walk.up();
    const float* a1 = walk.q;
    walk.up();
    const float* a2 = walk.q;
    walk.up();
    const float* a3 = walk.q;
    const double u0 = a0[0], u1 = a1[0], u2 = a2[0], u3 = a3[0];
    const int live0 = std::min(width, JH - d + 1);
    const int live1 = std::min(width, JH - d);
    const int live2 = std::min(width, JH - d - 1);
    const int live3 = std::min(width, JH - d - 2);
    int l = 0;
    for (; l < live3; ++l)
      sigma[l] = (((sigma[l] + u0 * static_cast<double>(a0[l])) + u1 * static_cast<double>(a1[l])) +
                  u2 * static_cast<double>(a2[l])) +
                 u3 * static_cast<double>(a3[l]);
    if (l < live2) {
      sigma[l] = ((sigma[l] + u0 * static_cast<double>(a0[l])) + u1 * static_cast<double>(a1[l])) +
                 u2 * static_cast<double>(a2[l]);
      ++l;
    }
    if (l < live1) {
      sigma[l] = (sigma[l] + u0 * static_cast<double>(a0[l])) + u1 * static_cast<double>(a1[l]);
      ++l;
    }
    if (l < live0) sigma[l] += u0 * static_cast<double>(a0[l]);
  }
  for (; d < rows; d += 2) {
    walk.up();
    const float* a1 = walk.q;
    walk.up();
    const float* a2 = walk.q;
    const double u1 = a1[0], u2 = a2[0];
    const int live2 = std::min(width, JH - d);  // columns row d+1 reaches
    int l = 0;
    for (; l < live2; ++l)
      sigma[l] = (sigma[l] + u1 * static_cast<double>(a1[l])) + u2 * static_cast<double>(a2[l]);
    if (l < std::min(width, JH - d + 1)) sigma[l] += u1 * static_cast<double>(a1[l]);
  }
  if (d == rows) {
    walk.up();
    const double u = walk.q[0];
    for (int l = 0; l < std::min(width, JH - d + 1); ++l) sigma[l] += u * static_cast<double>(walk.q[l]);
  }
}

}  // namespace detail

namespace {

using detail::ColumnWalk;

// Factors in place; stops at the row whose reduced diagonal is not positive.
// The rounding of each result to float, the only step that can overflow, is
// the same code for every form of the sums.
SolveStatus factor(float* B, int NEQ, int JH) {
  SolveStatus status{Solution::solved, 0};
  // The sums of the columns of one row (static: a row of the largest band
  // would be much for the stack).
  alignas(4096) static double sigma[MAX_NEQ];  // one page up to a half-band of 511
  const detail::RowSums row_sums = detail::ROW_SUMS;
  float* diag = B;
  for (int k = 1; k <= NEQ; ++k) {
    const int width = std::min(JH, NEQ - k) + 1;  // columns k .. k+width-1
    row_sums(sigma, diag, k, NEQ, JH);
    const double reduced = static_cast<double>(diag[0]) - sigma[0];
    if (!std::isgreater(reduced, 0.0)) return {Solution::not_positive_definite, k};
    if (reduced <= static_cast<double>(diag[0]) * 1.0E-8 && status.outcome == Solution::solved)
      status = {Solution::precision_lost, k};
    const double rho = std::sqrt(reduced);
    diag[0] = static_cast<float>(rho);
    const double r = 1.0 / rho;
    for (int l = 1; l < width; ++l) diag[l] = static_cast<float>((static_cast<double>(diag[l]) - sigma[l]) * r);
    diag += width;
  }
  return status;
}

// U'y = b, rows downwards.
void forward(float* y, const float* B, int NEQ, int JH) {
  const float* diag = B;
  for (int k = 1; k <= NEQ; ++k) {
    const double r = 1.0 / static_cast<double>(diag[0]);
    ColumnWalk walk{diag, std::min(JH, NEQ - k + 1), JH};
    double sigma = 0.0;
    for (int d = 1; d <= std::min(k - 1, JH); ++d) {
      walk.up();
      sigma += static_cast<double>(walk.q[0]) * static_cast<double>(y[k - 1 - d]);
    }
    y[k - 1] = static_cast<float>((static_cast<double>(y[k - 1]) - sigma) * r);
    diag += std::min(JH, NEQ - k) + 1;
  }
}

// Ux = y, rows upwards.
void back(float* x, const float* B, int NEQ, int JH) {
  const float* next_row = B + band_entries(NEQ, JH);  // one past the band
  for (int k = NEQ; k >= 1; --k) {
    const int w = std::min(JH, NEQ - k);
    const float* diag = next_row - 1 - w;
    const double r = 1.0 / static_cast<double>(diag[0]);
    double sigma = 0.0;
    int c = 1;
    // Two products formed side by side, added one after the other.
    for (; c < w; c += 2) {
      const double p1 = static_cast<double>(diag[c]) * static_cast<double>(x[k - 1 + c]);
      const double p2 = static_cast<double>(diag[c + 1]) * static_cast<double>(x[k + c]);
      sigma += p1;
      sigma += p2;
    }
    if (c == w) sigma += static_cast<double>(diag[c]) * static_cast<double>(x[k - 1 + c]);
    x[k - 1] = static_cast<float>((static_cast<double>(x[k - 1]) - sigma) * r);
    next_row = diag;
  }
}

}  // namespace

SolveStatus solve_band(std::span<float> RHS, std::span<float> BAND, int NEQ, int JH) {
  if (JH < 0 || NEQ <= JH) return {Solution::order_too_small, 0};
  if (JH >= MAX_NEQ) std::abort();  // a caller bug: no band of the program is that wide
  const SolveStatus status = factor(BAND.data(), NEQ, JH);
  if (status.outcome == Solution::not_positive_definite) return status;
  forward(RHS.data(), BAND.data(), NEQ, JH);
  back(RHS.data(), BAND.data(), NEQ, JH);
  return status;
}

int error_parameter(SolveStatus status) {
  switch (status.outcome) {
    case Solution::solved: return 0;
    case Solution::precision_lost: return status.row - 1;
    case Solution::not_positive_definite:
    case Solution::order_too_small: return -1;
  }
  return -1;
}

}  // namespace stiffness
