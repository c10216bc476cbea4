//===- spd_band.hpp - Test matrices for the solver benchmarks -------------===//
//
// A strictly diagonally dominant (so positive definite) band matrix in the
// band storage of the solver, and a right-hand side, both from a fixed seed.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "stiffness.hpp"

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

inline std::vector<float> spd_band(int NEQ, int JH) {
  std::mt19937 gen(1);
  std::uniform_real_distribution<float> off(-1.0f, 1.0f);
  std::vector<float> band(static_cast<std::size_t>(stiffness::band_entries(NEQ, JH)));
  std::vector<double> row_sum(NEQ + 1, 0.0);
  for (int r = 1; r <= NEQ; ++r) {
    for (int c = r + 1; c <= std::min(r + JH, NEQ); ++c) {
      const float v = off(gen);
      band[stiffness::band_position(r, c, NEQ, JH) - 1] = v;
      row_sum[r] += std::fabs(v);
      row_sum[c] += std::fabs(v);
    }
  }
  for (int r = 1; r <= NEQ; ++r) band[stiffness::band_position(r, r, NEQ, JH) - 1] = float(row_sum[r] + 1.0);
  return band;
}

inline std::vector<float> load_vector(int NEQ) {
  std::vector<float> b(NEQ);
  for (int k = 0; k < NEQ; ++k) b[k] = float(k % 7) - 3.0f;
  return b;
}
