//===- row_sums_avx512.cpp - A row's column sums with AVX-512 ------------===//
//
// Eight double sums in a register; the lanes past the columns a row reaches
// are masked off, and a masked lane neither reads, computes nor faults.
//
//===----------------------------------------------------------------------===//
#include <immintrin.h>

#define FORM_TARGET __attribute__((target("avx512f,avx512vl"), always_inline))
#include "row_sums_strips.hpp"

namespace stiffness::detail {
namespace {

struct Zmm {
  static constexpr int SUMS = 12;
  static constexpr int WIDTH = 8;
  using Sum = __m512d;
  using Mask = __mmask8;
  FORM_TARGET static Sum zero() { return _mm512_setzero_pd(); }
  FORM_TARGET static Sum broadcast(float x) { return _mm512_set1_pd(static_cast<double>(x)); }
  FORM_TARGET static Mask first(int c) {
    return static_cast<Mask>(c >= 8 ? 0xFFu : c <= 0 ? 0u : (1u << c) - 1u);
  }
  // All lanes widened; GCC 12's _mm512_cvtps_pd warns of its own undefined
  // source.
  FORM_TARGET static Sum widen(__m256 x) { return _mm512_maskz_cvtps_pd(0xFF, x); }
  FORM_TARGET static Sum madd(Sum u, const float* a, Sum s) {
    return _mm512_fmadd_pd(u, widen(_mm256_loadu_ps(a)), s);
  }
  FORM_TARGET static Sum madd(Sum u, const float* a, Mask m, Sum s) {
    return _mm512_mask3_fmadd_pd(u, widen(_mm256_maskz_loadu_ps(m, a)), s, m);
  }
  FORM_TARGET static void store(double* p, Sum s, Mask m) { _mm512_mask_storeu_pd(p, m, s); }
};

}  // namespace

__attribute__((target("avx512f,avx512vl"))) void row_sums_avx512(double* sigma, const float* diag,
                                                                  int k, int NEQ, int JH) {
  strip_row_sums<Zmm>(sigma, diag, k, NEQ, JH);
}

}  // namespace stiffness::detail
