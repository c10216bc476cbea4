//===- legacy_solve_time.cpp - framecalc's solver at a given band size ---===//
//
// framecheck runs framecalc's own solver in-process; this times that solver
// alone on a positive definite band of NEQ unknowns and half-band JH, for
// sizes beyond the capacities framecalc is built with today.
//
//   legacy_solve_time NEQ JH
//
//===----------------------------------------------------------------------===//
#include "spd_band.hpp"
#include "stiffness.hpp"

#include <chrono>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const int NEQ = std::atoi(argv[1]), JH = std::atoi(argv[2]);
  std::vector<float> band = spd_band(NEQ, JH), rhs = load_vector(NEQ);
  int ERRPAR = 0;
  const auto start = std::chrono::steady_clock::now();
  solve_band(rhs, band, NEQ, 1, JH, 1, ERRPAR);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("solve_band NEQ %d JH %d: %.3f s (error parameter %d)\n", NEQ, JH, seconds, ERRPAR);
}
