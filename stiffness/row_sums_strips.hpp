//===- row_sums_strips.hpp - The vector forms of a row's column sums -----===//
//
// Included by each vector form's file after it defines FORM_TARGET (its
// target attribute) and a struct of vector operations V:
//   V::WIDTH                 doubles in a register
//   V::SUMS                  registers of sums in a strip: enough additions at
//                            once for the units that do them, with room left
//                            for the widened floats
//   V::Sum, V::Mask          a register of sums; a set of its lanes
//   V::zero(), V::broadcast(float)
//   V::first(c)              the first c lanes (none for c <= 0, all from WIDTH)
//   V::madd(u, a, s)         s + u * a[0 .. WIDTH-1], the floats widened, fused
//   V::madd(u, a, m, s)      the same on the lanes of m; no other lane changes
//                            or faults, and no float beyond them is read
//   V::store(p, s, m)        the lanes of m into p
// Everything here carries FORM_TARGET, so the compiler never emits these
// instructions into code that the baseline runs.
//
// The row's columns go in strips of V::SUMS registers. For each strip the walk
// goes up the band once, row by row, the nearest first, each sum staying in
// its register: so each column's sum takes its terms in the order the
// baseline takes them, and the band is read once per strip, each float
// widened once. Row d reaches the columns below JH-d+1, so the rows nearest
// cover the whole strip and the last few a shrinking part of it. The strips
// of even rows go left to right and those of odd rows back, so that a row
// begins with what the row before it read last.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "row_sums.hpp"

#include <algorithm>

namespace stiffness::detail {
namespace {

// The sums of columns l0 .. l0+n-1 of the row, n <= V::SUMS * V::WIDTH.
template <class V>
FORM_TARGET inline void strip_sums(double* sigma, const float* diag, int l0, int n, int rows, int step,
                                   int JH) {
  constexpr int W = V::WIDTH;
  constexpr int REGISTERS = V::SUMS;
  const int all = std::min(rows, JH + 1 - l0 - n);  // rows 1..all reach every column of the strip
  const int any = std::min(rows, JH - l0);          // rows 1..any reach its first
  typename V::Sum s[REGISTERS];
#pragma GCC unroll 16
  for (int j = 0; j < REGISTERS; ++j) s[j] = V::zero();
  // Walked at the strip's first column, the row's factor l0 elements before.
  ColumnWalk walk{diag + l0, step, JH};
  int d = 1;
  if (n == REGISTERS * W) {
    for (; d <= all; ++d) {
      walk.up();
      const float* a = walk.q;
      const typename V::Sum u = V::broadcast(a[-l0]);
#pragma GCC unroll 16
      for (int j = 0; j < REGISTERS; ++j) s[j] = V::madd(u, a + j * W, s[j]);
    }
  } else {  // the last strip of the row, narrower
    typename V::Mask m[REGISTERS];
#pragma GCC unroll 16
    for (int j = 0; j < REGISTERS; ++j) m[j] = V::first(n - j * W);
    for (; d <= all; ++d) {
      walk.up();
      const float* a = walk.q;
      const typename V::Sum u = V::broadcast(a[-l0]);
#pragma GCC unroll 16
      for (int j = 0; j < REGISTERS; ++j) {
        if ((j + 1) * W <= n)
          s[j] = V::madd(u, a + j * W, s[j]);
        else if (j * W < n)
          s[j] = V::madd(u, a + j * W, m[j], s[j]);
      }
    }
  }
  for (; d <= any; ++d) {
    walk.up();
    const float* a = walk.q;
    const typename V::Sum u = V::broadcast(a[-l0]);
    const int c = JH + 1 - d - l0;  // columns of the strip row d reaches, fewer than n
#pragma GCC unroll 16
    for (int j = 0; j < REGISTERS; ++j) {
      if ((j + 1) * W <= c)
        s[j] = V::madd(u, a + j * W, s[j]);
      else if (j * W < c)
        s[j] = V::madd(u, a + j * W, V::first(c - j * W), s[j]);
    }
  }
#pragma GCC unroll 16
  for (int j = 0; j < REGISTERS; ++j)
    if (j * W < n) V::store(sigma + l0 + j * W, s[j], V::first(n - j * W));
}

template <class V>
FORM_TARGET inline void strip_row_sums(double* sigma, const float* diag, int k, int NEQ, int JH) {
  constexpr int STRIP = V::SUMS * V::WIDTH;
  const int width = std::min(JH, NEQ - k) + 1;
  const int rows = std::min(k - 1, JH);
  const int step = std::min(JH, NEQ - k + 1);
  const int strips = (width + STRIP - 1) / STRIP;
  for (int t = 0; t < strips; ++t) {
    const int l0 = (k % 2 == 0 ? t : strips - 1 - t) * STRIP;
    strip_sums<V>(sigma, diag, l0, std::min(STRIP, width - l0), rows, step, JH);
  }
}

}  // namespace
}  // namespace stiffness::detail
