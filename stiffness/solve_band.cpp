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

#if defined(__SSE2__) && !defined(SOLVE_BAND_PLAIN)
#include <emmintrin.h>
#endif

namespace {

// Two double sums side by side. Loads widen floats exactly; the "low"
// operations touch lane 0 only, so a lane without a value is never computed.
#if defined(__SSE2__) && !defined(SOLVE_BAND_PLAIN)
using Pair = __m128d;
inline Pair pair_zero() { return _mm_setzero_pd(); }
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
inline void pair_store(double* out, Pair acc) { _mm_storeu_pd(out, acc); }
#else
struct Pair {
  double lo, hi;
};
inline Pair pair_zero() { return {0.0, 0.0}; }
inline Pair pair_splat(const float* p) { return {*p, *p}; }
inline Pair pair_add_product(Pair acc, Pair u, const float* p) {
  return {acc.lo + u.lo * static_cast<double>(p[0]), acc.hi + u.hi * static_cast<double>(p[1])};
}
inline Pair pair_add_product_low(Pair acc, Pair u, const float* p) {
  return {acc.lo + u.lo * static_cast<double>(p[0]), acc.hi};
}
inline void pair_store(double* out, Pair acc) {
  out[0] = acc.lo;
  out[1] = acc.hi;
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

// Sums of the 2*NP columns j0 .. j0+2*NP-1 (offsets from the diagonal) of a
// row. All columns share the first `n` rows of the walk; after them the
// column j0+2*NP-m still has the m-th of the `tail` further rows, and so do
// the columns before it.
template <int NP>
void column_sums(ColumnWalk walk, int j0, int n, int tail, double* out) {
  Pair acc[NP];
  for (int p = 0; p < NP; ++p) acc[p] = pair_zero();
  walk.rows(n, [&](const float* q) {
    const Pair u = pair_splat(q);
    const float* row = q + j0;
    for (int p = 0; p < NP; ++p) acc[p] = pair_add_product(acc[p], u, row + 2 * p);
  });
  int live = 2 * NP;  // lanes 0 .. live-1 still have the row
  walk.rows(tail, [&](const float* q) {
    --live;
    const Pair u = pair_splat(q);
    const float* row = q + j0;
    for (int p = 0; p < NP; ++p) {
      if (2 * p + 2 <= live)
        acc[p] = pair_add_product(acc[p], u, row + 2 * p);
      else if (2 * p + 1 == live)
        acc[p] = pair_add_product_low(acc[p], u, row + 2 * p);
    }
  });
  for (int p = 0; p < NP; ++p) pair_store(out + 2 * p, acc[p]);
}

// The sum of column j of a row over its `n` rows above.
double column_sum(ColumnWalk walk, int j, int n) {
  double sigma = 0.0;
  walk.rows(n, [&](const float* q) { sigma += static_cast<double>(q[0]) * static_cast<double>(q[j]); });
  return sigma;
}

// A diagonal of U that is zero, or not a number, stops a substitution.
inline bool zero_pivot(float u) { return u == 0.0f || std::isnan(u); }

// Returns false when A is not positive definite.
bool factor(float* B, int NEQ, int JH, int& ERRPAR) {
  constexpr int WIDE = 8;  // columns summed together
  double sigma[WIDE];
  float* diag = B;
  for (int k = 1; k <= NEQ; ++k) {
    const int last = std::min(JH, NEQ - k);       // offset of the last column
    const int above = k - 1;                      // rows above row k
    const int first_step = std::min(JH, NEQ - k + 1);
    const double tol = static_cast<double>(diag[0]) * 1.0E-8;
    double r = 0.0;
    for (int j0 = 0; j0 <= last;) {
      const int left = last - j0 + 1;
      const int width = left >= WIDE ? WIDE : (left >= 2 ? (left & ~1) : 1);
      const int n = std::min(above, JH - (j0 + width - 1));
      const int tail = std::min(above, JH - j0) - n;
      const ColumnWalk walk{diag, first_step, JH};
      switch (width) {
        case 8: column_sums<4>(walk, j0, n, tail, sigma); break;
        case 6: column_sums<3>(walk, j0, n, tail, sigma); break;
        case 4: column_sums<2>(walk, j0, n, tail, sigma); break;
        case 2: column_sums<1>(walk, j0, n, tail, sigma); break;
        default: sigma[0] = column_sum(walk, j0, n); break;
      }
      for (int l = 0; l < width; ++l) {
        const int j = j0 + l;
        const double d = static_cast<double>(diag[j]) - sigma[l];
        if (j == 0) {
          if (!std::isgreater(d, 0.0)) {
            ERRPAR = -1;
            return false;
          }
          if (d <= tol && ERRPAR == 0) ERRPAR = k - 1;
          const double rho = std::sqrt(d);
          diag[0] = static_cast<float>(rho);
          r = 1.0 / rho;
        } else {
          diag[j] = static_cast<float>(d * r);
        }
      }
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
      double sigma = 0.0;
      for (int c = 1; c <= w; ++c) sigma += static_cast<double>(diag[c]) * static_cast<double>(x[c]);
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
