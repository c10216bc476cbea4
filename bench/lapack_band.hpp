//===- lapack_band.hpp - The same band system for reference LAPACK --------===//
//
// Reference LAPACK's spbtrf + spbtrs (UPLO 'U') on the system that spd_band
// gives, in LAPACK's band storage: LDAB = JH + 1, column by column, a(r,c) at
// AB(JH+1+r-c, c).
//
//===----------------------------------------------------------------------===//
#pragma once

#include "spd_band.hpp"

#include <dlfcn.h>

#include <cstddef>
#include <string>
#include <vector>

extern "C" {
void spbtrf_(const char* uplo, const int* n, const int* kd, float* ab, const int* ldab, int* info,
             std::size_t uplo_len);
void spbtrs_(const char* uplo, const int* n, const int* kd, const int* nrhs, const float* ab,
             const int* ldab, float* b, const int* ldb, int* info, std::size_t uplo_len);
}

// A band matrix in our storage, rearranged for LAPACK.
inline std::vector<float> lapack_storage(const std::vector<float>& band, int NEQ, int JH) {
  std::vector<float> AB(static_cast<std::size_t>(JH + 1) * NEQ, 0.0f);
  for (int c = 1; c <= NEQ; ++c)
    for (int r = std::max(1, c - JH); r <= c; ++r)
      AB[(JH + r - c) + (c - 1) * (JH + 1)] = band[stiffness::band_position(r, c, NEQ, JH) - 1];
  return AB;
}

// Factor AB and solve for B in place; returns INFO.
inline int lapack_solve(std::vector<float>& AB, std::vector<float>& B, int NEQ, int JH) {
  const int n = NEQ, kd = JH, ldab = JH + 1, nrhs = 1;
  int info = 0;
  spbtrf_("U", &n, &kd, AB.data(), &ldab, &info, 1);
  if (info == 0) spbtrs_("U", &n, &kd, &nrhs, AB.data(), &ldab, B.data(), &n, &info, 1);
  return info;
}

// The file the LAPACK routines were loaded from, to say which LAPACK ran.
inline std::string lapack_library() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&spbtrf_), &info) == 0 || info.dli_fname == nullptr) return "unknown";
  return info.dli_fname;
}
