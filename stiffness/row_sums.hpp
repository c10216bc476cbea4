//===- row_sums.hpp - The column sums of one row of the factorization ----===//
//
// For row k (its diagonal element at diag) and every column offset l of the
// row, 0 <= l < width = min(JH, NEQ-k) + 1:
//
//   sigma[l] = sum of u(k-d, k) * u(k-d, k+l) over d = 1 .. min(k-1, JH-l),
//
// each product exact in double, added d ascending (the nearer row first) to
// a sum that starts at 0.0. Each form does exactly these operations on these
// operands, so the forms give the same bits, and on a band that holds an
// infinity or a NaN they fault (invalid operation, the only fault a sum of
// exact products can raise) in the same rows.
//
//===----------------------------------------------------------------------===//
#pragma once

#include <cstddef>

namespace stiffness::detail {

// A walk up column k of the band, nearest row first. From row i+1 to row i is
// len(i)-1 elements back: the first step from row k is min(JH, NEQ-k+1), and
// each later one is one longer until it reaches JH.
struct ColumnWalk {
  const float* q;       // element of u(i,k) for the row i reached
  std::ptrdiff_t step;  // back to the row above
  std::ptrdiff_t JH;

  void up() {
    q -= step;
    if (step < JH) ++step;
  }
};

using RowSums = void (*)(double* sigma, const float* diag, int k, int NEQ, int JH);

void row_sums_baseline(double* sigma, const float* diag, int k, int NEQ, int JH);
void row_sums_avx2(double* sigma, const float* diag, int k, int NEQ, int JH);
void row_sums_avx512(double* sigma, const float* diag, int k, int NEQ, int JH);

// The form solve_band uses (solver_forms.cpp).
extern RowSums ROW_SUMS;

}  // namespace stiffness::detail
