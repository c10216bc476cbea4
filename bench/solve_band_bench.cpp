//===- solve_band_bench.cpp - Wall time of the band solver ----------------===//
//
// Each iteration copies A and b into the solver's arrays and solves (factor,
// forward, back): solve_band in the program's fixed arrays, and reference
// LAPACK spbtrf + spbtrs on the same system in LAPACK's storage. The copies
// are a small fraction of the work.
//
//===----------------------------------------------------------------------===//

#include "lapack_band.hpp"
#include "stiffness.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>

using namespace stiffness;

namespace {

BandMatrix BAND;
LoadVector RHS;

void SolveBand(benchmark::State& state) {
  const int NEQ = int(state.range(0)), JH = int(state.range(1));
  const std::vector<float> a = spd_band(NEQ, JH), b = load_vector(NEQ);
  int ERRPAR = 0;
  for (auto _ : state) {
    std::copy(a.begin(), a.end(), BAND.begin());
    std::copy(b.begin(), b.end(), RHS.begin());
    ERRPAR = error_parameter(solve_band(RHS, BAND, NEQ, JH));
    benchmark::DoNotOptimize(RHS.data());
  }
  if (ERRPAR != 0) state.SkipWithError("ERRPAR not 0");
}

void Lapack(benchmark::State& state) {
  const int NEQ = int(state.range(0)), JH = int(state.range(1));
  const std::vector<float> a = lapack_storage(spd_band(NEQ, JH), NEQ, JH), b = load_vector(NEQ);
  std::vector<float> AB(a.size()), B(b.size());
  int info = 0;
  for (auto _ : state) {
    std::copy(a.begin(), a.end(), AB.begin());
    std::copy(b.begin(), b.end(), B.begin());
    info = lapack_solve(AB, B, NEQ, JH);
    benchmark::DoNotOptimize(B.data());
  }
  if (info != 0) state.SkipWithError("INFO not 0");
}

BENCHMARK(SolveBand)->Args({105, 50})->Args({360, 50})->Args({360, 359})->Unit(benchmark::kMicrosecond);
BENCHMARK(Lapack)->Args({105, 50})->Args({360, 50})->Args({360, 359})->Unit(benchmark::kMicrosecond);

}  // namespace
