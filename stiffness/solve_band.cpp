//===- solve_band.cpp - Band Cholesky solver ------------------------------===//
//
// Factors the symmetric positive definite band matrix A = U'U in place and
// solves with U, for NRHS right-hand sides stored column after column in RHS.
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
// so that a(r,c), r <= c <= min(r+JH,NEQ), is element
//   P(r,c) = (r-1)*JH + c - m*(m+1)/2,  m = max(0, r+JH-NEQ-1),
// and the band has MM = NEQ*(JH+1) - JH*(JH+1)/2 elements. On return from a
// factorization element P(r,c) holds u(r,c). RHS column j (from 1) is
// elements (j-1)*NEQ+1 .. j*NEQ.
//
// MODE: 0 factor; 1 factor, forward (U'y = b) and back (Ux = y); 2 factor and
// back; 3 factor and forward; -1, -2, -3 the same substitutions with the U
// already in BAND, which is then only read.
//
// Quick returns: MODE outside -3..3, JH < 0 or NEQ < JH+1 leave everything
// but ERRPAR as it was. NRHS <= 0 touches no element of RHS, but the pivots
// are still tested.
//
// ERRPAR:
//    0      success.
//    k-1    warning: the reduced diagonal of row k, the first such row, fell
//           to 1.0E-8*a(k,k) or below; the result is complete.
//   -1      bad MODE, JH or NEQ; or A is not positive definite at row k
//           (rows 1..k-1 hold U, rows k.. still A, RHS unchanged); or a zero
//           diagonal of U met by a substitution (rows already passed hold
//           their new values).
//
// Every sum, reduced diagonal, tolerance and reciprocal pivot is a double;
// each sum starts at 0.0 and takes its terms in a fixed order (factorization
// and forward: rows descending; back: columns ascending). Only stored values
// are rounded to float. Elements are reached by stepping through the band,
// never by evaluating P inside a loop. The factorization works on several
// columns of a row at once: their sums are independent, so each still gets
// exactly its own terms in its own order.
//
//===----------------------------------------------------------------------===//

#include "stiffness.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#if defined(__SSE2__) && !defined(SOLVE_BAND_PLAIN)
#include <emmintrin.h>
#endif

namespace {

// Two double sums side by side. Loads widen floats exactly; the "low"
// operations touch lane 0 only, so a lane without a value is never computed.
#if defined(__SSE2__) && !defined(SOLVE_BAND_PLAIN)
using Pair = __m128d;
inline Pair pair_zero() { return _mm_setzero_pd(); }
inline Pair pair_splat(double v) { return _mm_set1_pd(v); }
inline Pair pair_splat(const float* p) { return _mm_set1_pd(static_cast<double>(*p)); }
inline Pair pair_load(const float* p) {
  return _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p))));
}
inline Pair pair_add_product(Pair acc, Pair u, const float* p) {
  return _mm_add_pd(acc, _mm_mul_pd(u, pair_load(p)));
}
inline Pair pair_add_product_low(Pair acc, Pair u, const float* p) {
  return _mm_add_sd(acc, _mm_mul_sd(_mm_set_sd(static_cast<double>(*p)), u));
}
inline Pair pair_product(const float* a, const float* b) { return _mm_mul_pd(pair_load(a), pair_load(b)); }
inline double pair_low(Pair acc) { return _mm_cvtsd_f64(acc); }
inline double pair_high(Pair acc) { return _mm_cvtsd_f64(_mm_unpackhi_pd(acc, acc)); }
// p[0], p[1] := float((p[i] - acc[i]) * r[i]).
inline void pair_reduce(float* p, Pair acc, Pair r) {
  const __m128 f = _mm_cvtpd_ps(_mm_mul_pd(_mm_sub_pd(pair_load(p), acc), r));
  _mm_storel_pi(reinterpret_cast<__m64*>(p), f);
}
#else
struct Pair {
  double lo, hi;
};
inline Pair pair_zero() { return {0.0, 0.0}; }
inline Pair pair_splat(double v) { return {v, v}; }
inline Pair pair_splat(const float* p) { return {*p, *p}; }
inline Pair pair_add_product(Pair acc, Pair u, const float* p) {
  return {acc.lo + u.lo * static_cast<double>(p[0]), acc.hi + u.hi * static_cast<double>(p[1])};
}
inline Pair pair_add_product_low(Pair acc, Pair u, const float* p) {
  return {acc.lo + u.lo * static_cast<double>(p[0]), acc.hi};
}
inline Pair pair_product(const float* a, const float* b) {
  return {static_cast<double>(a[0]) * static_cast<double>(b[0]), static_cast<double>(a[1]) * static_cast<double>(b[1])};
}
inline double pair_low(Pair acc) { return acc.lo; }
inline double pair_high(Pair acc) { return acc.hi; }
inline void pair_reduce(float* p, Pair acc, Pair r) {
  p[0] = static_cast<float>((static_cast<double>(p[0]) - acc.lo) * r.lo);
  p[1] = static_cast<float>((static_cast<double>(p[1]) - acc.hi) * r.hi);
}
#endif

// A walk up column k of the band, nearest row first. From row i+1 to row i is
// len(i)-1 elements back: the first step from row k is min(JH, NEQ-k+1), and
// each later one is one longer until it reaches JH.
struct ColumnWalk {
  const float* q;       // element of u(i,k) for the row i reached
  std::ptrdiff_t step;  // back to the row above
  std::ptrdiff_t JH;

  // Moves up `count` rows, calling visit(q) at each.
  template <class Visit>
  void rows(int count, Visit visit) {
    int t = 0;
    for (const std::ptrdiff_t grow = std::min<std::ptrdiff_t>(count, JH - step); t < grow; ++t) {
      q -= step;
      ++step;
      visit(q);
    }
    for (; t < count; ++t) {
      q -= JH;
      visit(q);
    }
  }
};

// Adds row q's products to the sums of the first LIVE columns of a block
// (j0 is the offset of its first column): in pairs, an odd last one alone.
template <int LIVE>
inline void add_row(Pair* acc, const float* q, int j0) {
  const Pair u = pair_splat(q);
  const float* row = q + j0;
  for (int p = 0; p < LIVE / 2; ++p) acc[p] = pair_add_product(acc[p], u, row + 2 * p);
  if constexpr (LIVE % 2 == 1) acc[LIVE / 2] = pair_add_product_low(acc[LIVE / 2], u, row + LIVE - 1);
}

// The M-th and later of the `tail` rows after those that all W columns share:
// there the last M columns have no term left. The walk has its full step JH
// by then (a tail needs at least JH - last rows above it, which is more than
// the rows of growing steps).
template <int W, int M = 1>
inline void tail_rows(Pair* acc, const float* q, std::ptrdiff_t JH, int j0, int tail) {
  if constexpr (M < W) {
    if (M > tail) return;
    q -= JH;
    add_row<W - M>(acc, q, j0);
    tail_rows<W, M + 1>(acc, q, JH, j0, tail);
  }
}

// Sums of the W columns j0 .. j0+W-1 (offsets from the diagonal) of a row,
// lane l of acc[l/2] for column j0+l. All columns share the first `n` rows of
// the walk; the `tail` rows after them serve one column fewer each.
template <int W>
void block_sums(ColumnWalk walk, int j0, int n, int tail, Pair* out) {
  Pair acc[(W + 1) / 2];  // local, so that the sums stay in registers
  for (int p = 0; p < (W + 1) / 2; ++p) acc[p] = pair_zero();
  walk.rows(n, [&](const float* q) { add_row<W>(acc, q, j0); });
  tail_rows<W>(acc, walk.q, walk.JH, j0, tail);
  for (int p = 0; p < (W + 1) / 2; ++p) out[p] = acc[p];
}

constexpr int WIDE = 16;  // columns summed together at most
using BlockSums = void (*)(ColumnWalk, int, int, int, Pair*);
struct BlockSumsTable {
  BlockSums of_width[WIDE + 1];  // of_width[w] sums a block of w columns
};
template <int... W>
constexpr BlockSumsTable block_sums_table(std::integer_sequence<int, W...>) {
  return {{nullptr, &block_sums<W + 1>...}};
}
constexpr BlockSumsTable BLOCK_SUMS = block_sums_table(std::make_integer_sequence<int, WIDE>{});

// A diagonal of U that is zero, or not a number, stops a substitution.
inline bool zero_pivot(float u) { return u == 0.0f || std::isnan(u); }

// Returns false when A is not positive definite.
bool factor(float* B, int NEQ, int JH, int& ERRPAR) {
  Pair sigma[WIDE / 2];
  float* diag = B;
  for (int k = 1; k <= NEQ; ++k) {
    const int last = std::min(JH, NEQ - k);       // offset of the last column
    const int above = k - 1;                      // rows above row k
    const int first_step = std::min(JH, NEQ - k + 1);
    const double tol = static_cast<double>(diag[0]) * 1.0E-8;
    double r = 0.0;
    Pair rr = pair_zero();
    for (int j0 = 0; j0 <= last;) {
      const int width = std::min(WIDE, last - j0 + 1);
      const int n = std::min(above, JH - (j0 + width - 1));
      const int tail = std::min(above, JH - j0) - n;
      BLOCK_SUMS.of_width[width](ColumnWalk{diag, first_step, JH}, j0, n, tail, sigma);
      int l = 0;  // next column of the block to store
      if (j0 == 0) {
        const double d = static_cast<double>(diag[0]) - pair_low(sigma[0]);
        if (!std::isgreater(d, 0.0)) {
          ERRPAR = -1;
          return false;
        }
        if (d <= tol && ERRPAR == 0) ERRPAR = k - 1;
        const double rho = std::sqrt(d);
        diag[0] = static_cast<float>(rho);
        r = 1.0 / rho;
        rr = pair_splat(r);
        if (width >= 2) diag[1] = static_cast<float>((static_cast<double>(diag[1]) - pair_high(sigma[0])) * r);
        l = 2;
      }
      float* row = diag + j0;
      for (; l + 1 < width; l += 2) pair_reduce(row + l, sigma[l / 2], rr);
      if (l < width) row[l] = static_cast<float>((static_cast<double>(row[l]) - pair_low(sigma[l / 2])) * r);
      j0 += width;
    }
    diag += last + 1;
  }
  return true;
}

// U'y = b, rows downwards. Returns false at a zero pivot.
bool forward(float* R, const float* B, int NEQ, int NRHS, int JH) {
  const float* diag = B;
  for (int k = 1; k <= NEQ; ++k) {
    if (zero_pivot(diag[0])) return false;
    const double r = 1.0 / static_cast<double>(diag[0]);
    const int n = std::min(k - 1, JH);
    const int first_step = std::min(JH, NEQ - k + 1);
    for (int col = 0, at = k - 1; col < NRHS; ++col, at += NEQ) {
      float* y = R + at;
      double sigma = 0.0;
      const float* yi = y;
      ColumnWalk{diag, first_step, JH}.rows(n, [&](const float* q) {
        sigma += static_cast<double>(q[0]) * static_cast<double>(*--yi);
      });
      y[0] = static_cast<float>((static_cast<double>(y[0]) - sigma) * r);
    }
    diag += std::min(JH, NEQ - k) + 1;
  }
  return true;
}

// Ux = y, rows upwards. Returns false at a zero pivot.
bool back(float* R, const float* B, int NEQ, int NRHS, int JH) {
  const float* next_row = B + (NEQ + JH * (2 * NEQ - JH - 1) / 2);  // one past the band
  for (int k = NEQ; k >= 1; --k) {
    const int w = std::min(JH, NEQ - k);
    const float* diag = next_row - 1 - w;
    if (zero_pivot(diag[0])) return false;
    const double r = 1.0 / static_cast<double>(diag[0]);
    for (int col = 0, at = k - 1; col < NRHS; ++col, at += NEQ) {
      float* x = R + at;
      // Two products at a time (both exact), added one by one in order.
      double sigma = 0.0;
      int c = 1;
      for (; c < w; c += 2) {
        const Pair t = pair_product(diag + c, x + c);
        sigma += pair_low(t);
        sigma += pair_high(t);
      }
      if (c == w) sigma += static_cast<double>(diag[c]) * static_cast<double>(x[c]);
      x[0] = static_cast<float>((static_cast<double>(x[0]) - sigma) * r);
    }
    next_row = diag;
  }
  return true;
}

}  // namespace

void solve_band(std::span<float> RHS, std::span<float> BAND, int NEQ, int NRHS, int JH, int MODE,
                int& ERRPAR) {
  if (MODE < -3 || MODE > 3 || JH < 0 || NEQ <= JH) {
    ERRPAR = -1;
    return;
  }
  ERRPAR = 0;
  float* B = BAND.data();
  float* R = RHS.data();
  if (MODE >= 0) {
    if (!factor(B, NEQ, JH, ERRPAR) || MODE == 0) return;
  }
  const int steps = MODE < 0 ? -MODE : MODE;
  if (steps != 2 && !forward(R, B, NEQ, NRHS, JH)) {
    ERRPAR = -1;
    return;
  }
  if (steps != 3 && !back(R, B, NEQ, NRHS, JH)) ERRPAR = -1;
}
