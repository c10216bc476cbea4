//===- solve_band_bench.cpp - Wall time of the band solver ----------------===//
//
// Each iteration copies A and b into the solver's arrays and solves (factor,
// forward, back): solve_band in the program's fixed arrays, in each solver
// form the CPU offers (SolveBand_baseline, ...), and reference LAPACK
// spbtrf + spbtrs on the same system in LAPACK's storage; the context names
// the LAPACK library that was loaded. The copies are a small fraction of the
// work.
//
//===----------------------------------------------------------------------===//

#include "lapack_band.hpp"
#include "solver_forms.hpp"
#include "stiffness.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

using namespace stiffness;

namespace {

BandMatrix BAND;
LoadVector RHS;

void SolveBand(benchmark::State& state, SolverForm form) {
  use_solver_form(form);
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

constexpr int SIZES[][2] = {{105, 50}, {360, 50}, {360, 359}};

}  // namespace

int main(int argc, char** argv) {
  for (const SolverForm form : SOLVER_FORMS) {
    if (!cpu_offers(form)) continue;
    auto* b = benchmark::RegisterBenchmark(("SolveBand_" + std::string(form_name(form))).c_str(), SolveBand, form);
    for (const auto& size : SIZES) b->Args({size[0], size[1]});
    b->Unit(benchmark::kMicrosecond);
  }
  auto* b = benchmark::RegisterBenchmark("Lapack", Lapack);
  for (const auto& size : SIZES) b->Args({size[0], size[1]});
  b->Unit(benchmark::kMicrosecond);
  benchmark::AddCustomContext("lapack", lapack_library());
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
