//===- solve_band_bench.cpp - Timing of the band solver -------------------===//
//
// Each iteration copies A and b into the caller's fixed arrays and solves
// (MODE 1: factor, forward, back); the copies are a small fraction of the
// work. SolveOnly times the two substitutions on a factor already held.
//
//===----------------------------------------------------------------------===//

#include "spd_band.hpp"
#include "stiffness.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

BandMatrix BAND;
LoadVector RHS;

void FactorAndSolve(benchmark::State& state) {
  const int NEQ = int(state.range(0)), JH = int(state.range(1));
  const std::vector<float> a = spd_band(NEQ, JH), b = load_vector(NEQ);
  int ERRPAR = 0;
  for (auto _ : state) {
    std::copy(a.begin(), a.end(), BAND.begin());
    std::copy(b.begin(), b.end(), RHS.begin());
    solve_band(RHS, BAND, NEQ, 1, JH, 1, ERRPAR);
    benchmark::DoNotOptimize(RHS.data());
  }
  if (ERRPAR != 0) state.SkipWithError("ERRPAR not 0");
}
BENCHMARK(FactorAndSolve)->Args({105, 50})->Args({360, 50})->Args({360, 359})
    ->Unit(benchmark::kMicrosecond);

void SolveOnly(benchmark::State& state) {
  const int NEQ = int(state.range(0)), JH = int(state.range(1));
  const std::vector<float> a = spd_band(NEQ, JH), b = load_vector(NEQ);
  int ERRPAR = 0;
  std::copy(a.begin(), a.end(), BAND.begin());
  solve_band(RHS, BAND, NEQ, 0, JH, 0, ERRPAR);
  for (auto _ : state) {
    std::copy(b.begin(), b.end(), RHS.begin());
    solve_band(RHS, BAND, NEQ, 1, JH, -1, ERRPAR);
    benchmark::DoNotOptimize(RHS.data());
  }
  if (ERRPAR != 0) state.SkipWithError("ERRPAR not 0");
}
BENCHMARK(SolveOnly)->Args({105, 50})->Args({360, 359})->Unit(benchmark::kMicrosecond);

}  // namespace
