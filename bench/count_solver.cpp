//===- count_solver.cpp - One solve, for counting instructions ------------===//
//
// Solves the same band system (NEQ 105, JH 50, one right-hand side) once with
// solve_band or once with the reference LAPACK pair spbtrf + spbtrs (UPLO 'U').
// count_solver.sh runs it under callgrind, collecting only inside
// count_solve_band or count_lapack.
//
//   count_solver solve_band | lapack | none
//
//===----------------------------------------------------------------------===//

#include "lapack_band.hpp"
#include "stiffness.hpp"

#include <cstdio>
#include <cstring>
#include <vector>

using namespace stiffness;

namespace {

constexpr int NEQ = 105;
constexpr int JH = 50;

BandMatrix BAND;
LoadVector RHS;
std::vector<float> AB;
std::vector<float> B;

}  // namespace

extern "C" __attribute__((noinline)) int count_solve_band() {
  return error_parameter(solve_band(RHS, BAND, NEQ, JH));
}

extern "C" __attribute__((noinline)) int count_lapack() { return lapack_solve(AB, B, NEQ, JH); }

int main(int argc, char** argv) {
  const char* which = argc > 1 ? argv[1] : "none";
  const std::vector<float> a = spd_band(NEQ, JH), b = load_vector(NEQ);
  std::copy(a.begin(), a.end(), BAND.begin());
  std::copy(b.begin(), b.end(), RHS.begin());
  AB = lapack_storage(a, NEQ, JH);
  B = b;

  if (std::strcmp(which, "solve_band") == 0) {
    const int ERRPAR = count_solve_band();
    std::printf("solve_band ERRPAR %d x1 %.7g xN %.7g\n", ERRPAR, RHS[0], RHS[NEQ - 1]);
    return ERRPAR == 0 ? 0 : 1;
  }
  if (std::strcmp(which, "lapack") == 0) {
    const int info = count_lapack();
    std::printf("spbtrf+spbtrs INFO %d x1 %.7g xN %.7g\n", info, B[0], B[NEQ - 1]);
    return info == 0 ? 0 : 1;
  }
  return 0;
}
