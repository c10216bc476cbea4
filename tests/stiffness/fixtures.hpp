//===- fixtures.hpp - Small models for the stiffness core tests ----------===//
#pragma once

#include "rounded_math.hpp"
#include "stiffness.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

using Column = std::array<int, 12>;

// Index matrix from one column of 12 numbers per bar.
inline stiffness::IndexMatrix index_of(const std::vector<Column>& bars) {
  stiffness::IndexMatrix INDEX{};
  for (std::size_t b = 0; b < bars.size(); ++b)
    for (int K = 0; K < 12; ++K) INDEX[12 * b + K] = static_cast<std::int16_t>(bars[b][K]);
  return INDEX;
}

struct BarData {
  float E, A, G, L, Jt, Iy, Iz;
  std::array<float, 9> angle;  // radians as stored
};

// Degrees to radians as the run driver converts them.
inline float driver_radians(float deg) { return (deg * 3.1415925f) / 180.0f; }

inline std::array<float, 9> driver_angles(const std::array<float, 9>& deg) {
  std::array<float, 9> rad;
  for (int k = 0; k < 9; ++k) rad[k] = driver_radians(deg[k]);
  return rad;
}

// K(I, J) of bar `bar`, I and J in either order, from its 78 coefficients.
inline float coefficient(const stiffness::BarTable& BARS, int I, int J, int bar) {
  std::array<float, 78> K;
  stiffness::bar_stiffness_matrix(BARS, bar, K);
  return K[stiffness::band_position(std::min(I, J), std::max(I, J), 12, 11) - 1];
}

// The table is laid out for `bar` bars or more.
inline void put_bar(stiffness::BarTable& BARS, int bar, const BarData& d) {
  const int b = bar - 1;
  BARS.EMOD()[b] = d.E;
  BARS.AREA()[b] = d.A;
  BARS.GMOD()[b] = d.G;
  BARS.BLEN()[b] = d.L;
  for (int k = 0; k < 9; ++k) {
    BARS.ANGLE()[9 * b + k] = d.angle[k];
    BARS.BARCOS()[9 * b + k] = stiffness::rounded_cos(d.angle[k]);  // as the run driver forms them
  }
  BARS.SECT()[3 * b] = d.Jt;
  BARS.SECT()[3 * b + 1] = d.Iy;
  BARS.SECT()[3 * b + 2] = d.Iz;
}

// The bar of the worked example, with local axes along the global ones.
inline BarData example_bar() {
  return {2.1e6f, 10.0f, 8.1e5f, 100.0f, 1.0f, 2.0f, 3.0f,
          driver_angles({0, 90, 90, 90, 0, 90, 90, 90, 0})};
}

// A bar in a random orientation: the angles of a random rotation, stored
// as radians, and section values over a few decades.
inline BarData random_bar(std::mt19937& gen) {
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  std::uniform_real_distribution<double> decade(0.0, 1.0);
  auto spread = [&](double lo, double decades) { return static_cast<float>(lo * std::pow(10.0, decades * decade(gen))); };
  // Gram-Schmidt on two random vectors gives x and y; z = x cross y.
  double x[3], y[3], z[3];
  for (auto& v : x) v = unit(gen);
  for (auto& v : y) v = unit(gen);
  double nx = std::sqrt(x[0] * x[0] + x[1] * x[1] + x[2] * x[2]);
  for (auto& v : x) v /= nx;
  double d = x[0] * y[0] + x[1] * y[1] + x[2] * y[2];
  for (int k = 0; k < 3; ++k) y[k] -= d * x[k];
  double ny = std::sqrt(y[0] * y[0] + y[1] * y[1] + y[2] * y[2]);
  for (auto& v : y) v /= ny;
  z[0] = x[1] * y[2] - x[2] * y[1];
  z[1] = x[2] * y[0] - x[0] * y[2];
  z[2] = x[0] * y[1] - x[1] * y[0];
  BarData b{spread(1e5, 1.5), spread(1.0, 2.0), spread(4e4, 1.5), spread(10.0, 2.0),
            spread(0.1, 3.0), spread(0.1, 3.0), spread(0.1, 3.0), {}};
  for (int k = 0; k < 3; ++k) {
    b.angle[k] = static_cast<float>(std::acos(x[k]));
    b.angle[3 + k] = static_cast<float>(std::acos(y[k]));
    b.angle[6 + k] = static_cast<float>(std::acos(z[k]));
  }
  return b;
}
