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

#include "spd_band.hpp"
#include "stiffness.hpp"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

extern "C" {
void spbtrf_(const char* uplo, const int* n, const int* kd, float* ab, const int* ldab, int* info,
             std::size_t uplo_len);
void spbtrs_(const char* uplo, const int* n, const int* kd, const int* nrhs, const float* ab,
             const int* ldab, float* b, const int* ldb, int* info, std::size_t uplo_len);
}

namespace {

constexpr int NEQ = 105;
constexpr int JH = 50;

BandMatrix BAND;
LoadVector RHS;
std::vector<float> AB;  // LAPACK band storage, LDAB = JH + 1, column by column
std::vector<float> B;

}  // namespace

extern "C" __attribute__((noinline)) int count_solve_band() {
  int ERRPAR = 0;
  solve_band(RHS, BAND, NEQ, 1, JH, 1, ERRPAR);
  return ERRPAR;
}

extern "C" __attribute__((noinline)) int count_lapack() {
  const int n = NEQ, kd = JH, ldab = JH + 1, nrhs = 1;
  int info = 0;
  spbtrf_("U", &n, &kd, AB.data(), &ldab, &info, 1);
  if (info == 0) spbtrs_("U", &n, &kd, &nrhs, AB.data(), &ldab, B.data(), &n, &info, 1);
  return info;
}

int main(int argc, char** argv) {
  const char* which = argc > 1 ? argv[1] : "none";
  const std::vector<float> a = spd_band(NEQ, JH), b = load_vector(NEQ);
  std::copy(a.begin(), a.end(), BAND.begin());
  std::copy(b.begin(), b.end(), RHS.begin());
  AB.assign((JH + 1) * NEQ, 0.0f);
  for (int c = 1; c <= NEQ; ++c)
    for (int r = std::max(1, c - JH); r <= c; ++r)
      AB[(JH + r - c) + (c - 1) * (JH + 1)] = a[band_position(r, c, NEQ, JH) - 1];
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
