//===- solver_forms.cpp - solve_band's speed in each form, and its limit --===//
//
//   solver_forms [repeats]      (default 7)
//
// For each solver form the CPU offers: solve_band on the systems of
// spd_band.hpp at a few sizes (median of the repeats, each on a fresh copy
// of A and b, the copy outside the timing), as GF/s of its multiply-adds
// (two flops each: factorization, forward and back substitution), and the
// limit of the factorization's loop in that form: the same instructions
// (widen a float, multiply it by the row's factor, add it to one of eight
// independent double sums; fused where the form has FMA) on floats held in
// L1, and streamed through 1.1 MB, the triangle of the band that one row of
// the largest band (half-band 743) reads.
//
//===----------------------------------------------------------------------===//
#include "solver_forms.hpp"
#include "spd_band.hpp"
#include "stiffness.hpp"

#include <immintrin.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace stiffness;

namespace {

BandMatrix BAND;
LoadVector RHS;

double seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Multiply-adds of one solve: every term of every sum.
double multiply_adds(int NEQ, int JH) {
  double n = 0;
  for (int k = 1; k <= NEQ; ++k) {
    const int rows = std::min(k - 1, JH);
    for (int l = 0; l <= std::min(JH, NEQ - k); ++l) n += std::max(0, std::min(rows, JH - l));
    n += 2 * rows;  // forward: min(k-1, JH) terms; back as many in all
  }
  return n;
}

// The loop's limit: `passes` passes over `floats` floats (a multiple of the
// strip), each float widened and multiply-added into one of eight sums.
using Limit = double (*)(const float* a, long floats, int passes);

double limit_baseline(const float* a, long floats, int passes) {
  __m128d s[8];
  for (auto& x : s) x = _mm_setzero_pd();
  for (int p = 0; p < passes; ++p)
    for (long i = 0; i < floats; i += 16) {
      const __m128d u = _mm_set1_pd(a[i]);
#pragma GCC unroll 8
      for (int j = 0; j < 8; ++j)
        s[j] = _mm_add_pd(s[j], _mm_mul_pd(u, _mm_cvtps_pd(_mm_castpd_ps(_mm_load_sd(
                                                  reinterpret_cast<const double*>(a + i + 2 * j))))));
    }
  double t = 0;
  for (auto& x : s) t += _mm_cvtsd_f64(x);
  return t;
}

__attribute__((target("avx2,fma"))) double limit_avx2(const float* a, long floats, int passes) {
  __m256d s[8];
  for (auto& x : s) x = _mm256_setzero_pd();
  for (int p = 0; p < passes; ++p)
    for (long i = 0; i < floats; i += 32) {
      const __m256d u = _mm256_set1_pd(a[i]);
#pragma GCC unroll 8
      for (int j = 0; j < 8; ++j) s[j] = _mm256_fmadd_pd(u, _mm256_cvtps_pd(_mm_loadu_ps(a + i + 4 * j)), s[j]);
    }
  double t = 0;
  for (auto& x : s) t += _mm256_cvtsd_f64(x);
  return t;
}

__attribute__((target("avx512f,avx512vl"))) double limit_avx512(const float* a, long floats, int passes) {
  __m512d s[8];
  for (auto& x : s) x = _mm512_setzero_pd();
  for (int p = 0; p < passes; ++p)
    for (long i = 0; i < floats; i += 64) {
      const __m512d u = _mm512_set1_pd(a[i]);
#pragma GCC unroll 8
      for (int j = 0; j < 8; ++j)
        s[j] = _mm512_fmadd_pd(u, _mm512_maskz_cvtps_pd(0xFF, _mm256_loadu_ps(a + i + 8 * j)), s[j]);
    }
  double t = 0;
  for (auto& x : s) t += _mm512_cvtsd_f64(x);
  return t;
}

Limit limit_of(SolverForm form) {
  switch (form) {
    case SolverForm::baseline: return limit_baseline;
    case SolverForm::avx2: return limit_avx2;
    case SolverForm::avx512: return limit_avx512;
  }
  return limit_baseline;
}

volatile double sink;

// GF/s of the limit loop over `floats` floats, best of the repeats.
double limit_gfs(Limit limit, const std::vector<float>& a, long floats, int repeats) {
  const int passes = static_cast<int>(std::max(1L, 200'000'000L / floats));
  std::vector<double> t;
  for (int r = 0; r < repeats; ++r) {
    const double start = seconds();
    sink = limit(a.data(), floats, passes);
    t.push_back(seconds() - start);
  }
  return 2.0 * static_cast<double>(floats) * passes / *std::min_element(t.begin(), t.end()) * 1e-9;
}

}  // namespace

int main(int argc, char** argv) {
  const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
  const int sizes[][2] = {{360, 359}, {2160, 251}, {5994, 600}, {5994, 743}};
  std::vector<float> floats(743 * 744 / 2 + 64);
  for (std::size_t i = 0; i < floats.size(); ++i) floats[i] = 1e-3f * static_cast<float>(i % 1000);
  std::printf("%-8s | %-36s | %s\n", "form", "loop limit, GF/s: in L1, from 1.1 MB",
              "solve_band, GF/s (ms) at NEQ/JH 360/359, 2160/251, 5994/600, 5994/743");
  for (const SolverForm form : SOLVER_FORMS) {
    if (!cpu_offers(form)) continue;
    use_solver_form(form);
    const double in_l1 = limit_gfs(limit_of(form), floats, 4096, repeats);
    const double streamed = limit_gfs(limit_of(form), floats, static_cast<long>(floats.size()) / 64 * 64, repeats);
    std::printf("%-8.*s | %16.1f %19.1f |", static_cast<int>(form_name(form).size()), form_name(form).data(),
                in_l1, streamed);
    for (const auto& size : sizes) {
      const int NEQ = size[0], JH = size[1];
      const std::vector<float> a = spd_band(NEQ, JH), b = load_vector(NEQ);
      std::vector<double> t;
      for (int r = 0; r < repeats; ++r) {
        std::copy(a.begin(), a.end(), BAND.begin());
        std::copy(b.begin(), b.end(), RHS.begin());
        const double start = seconds();
        const SolveStatus status = solve_band(RHS, BAND, NEQ, JH);
        t.push_back(seconds() - start);
        if (status.outcome != Solution::solved) return 1;
      }
      const double s = median(t);
      std::printf(" %5.1f (%.3f)", 2.0 * multiply_adds(NEQ, JH) / s * 1e-9, s * 1e3);
    }
    std::printf("\n");
  }
  return 0;
}
