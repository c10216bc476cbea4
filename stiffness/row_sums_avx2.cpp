//===- row_sums_avx2.cpp - A row's column sums with AVX2 and FMA ---------===//
//
// Four double sums in a register. AVX2 has no masked arithmetic: in a lane
// past the columns a row reaches, the multiply-add works on 1.0 (no float is
// read there) and 0.0, giving u, which cannot fault for any u the widening
// of the multiplier did not fault on, and the lane's sum is put back.
//
//===----------------------------------------------------------------------===//
#include <immintrin.h>

#define FORM_TARGET __attribute__((target("avx2,fma"), always_inline))
#include "row_sums_strips.hpp"

namespace stiffness::detail {
namespace {

struct Ymm {
  static constexpr int SUMS = 12;
  static constexpr int WIDTH = 4;
  using Sum = __m256d;
  using Mask = __m128i;
  FORM_TARGET static Sum zero() { return _mm256_setzero_pd(); }
  FORM_TARGET static Sum broadcast(float x) { return _mm256_set1_pd(static_cast<double>(x)); }
  FORM_TARGET static Mask first(int c) {
    alignas(32) static const int LANES[8] = {-1, -1, -1, -1, 0, 0, 0, 0};
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(LANES + 4 - std::clamp(c, 0, 4)));
  }
  FORM_TARGET static Sum madd(Sum u, const float* a, Sum s) {
    return _mm256_fmadd_pd(u, _mm256_cvtps_pd(_mm_loadu_ps(a)), s);
  }
  FORM_TARGET static Sum madd(Sum u, const float* a, Mask m, Sum s) {
    const __m256d live = _mm256_castsi256_pd(_mm256_cvtepi32_epi64(m));
    const __m256d x = _mm256_blendv_pd(_mm256_set1_pd(1.0), _mm256_cvtps_pd(_mm_maskload_ps(a, m)), live);
    return _mm256_blendv_pd(s, _mm256_fmadd_pd(u, x, _mm256_and_pd(s, live)), live);
  }
  FORM_TARGET static void store(double* p, Sum s, Mask m) {
    _mm256_maskstore_pd(p, _mm256_cvtepi32_epi64(m), s);
  }
};

}  // namespace

__attribute__((target("avx2,fma"))) void row_sums_avx2(double* sigma, const float* diag, int k,
                                                        int NEQ, int JH) {
  strip_row_sums<Ymm>(sigma, diag, k, NEQ, JH);
}

}  // namespace stiffness::detail
