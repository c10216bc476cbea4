//===- bar_matrices.cpp - A prismatic bar's stiffness in double ----------===//
//
// The textbook formulation, independent of framecalc's closed block
// formulas: k in the bar's own axes (axial, torsion, bending in both
// principal planes, no shear deformation), turned into global axes as
// K = T' k T, T = diag(lambda, lambda, lambda, lambda), lambda the cosines
// of the model's nine angles (row = local axis, column = global axis).
//
//===----------------------------------------------------------------------===//
#include "framecheck.hpp"

#include <cblas.h>

#include <cmath>
#include <numbers>

namespace framecheck {

double cos_degrees(double degrees) {
  // Reduce to the nearest multiple of 90 so that right angles give 0
  // exactly, as a drawing means them, not cos(pi/2 rounded).
  double r = std::fmod(degrees, 360.0);
  if (r < 0) r += 360.0;
  const double quarter = std::nearbyint(r / 90.0);
  const double rad = (r - 90.0 * quarter) * (std::numbers::pi / 180.0);
  switch (static_cast<int>(quarter) % 4) {
    case 0: return std::cos(rad);
    case 1: return -std::sin(rad);
    case 2: return -std::cos(rad);
    default: return std::sin(rad);
  }
}

std::array<double, 9> bar_rotation(const ModelData& m, int bar) {
  std::array<double, 9> lambda;
  for (int k = 0; k < 9; ++k) lambda[k] = cos_degrees(m.ANGLE[9 * (bar - 1) + k]);
  return lambda;
}

Matrix12 local_stiffness(const ModelData& m, int bar) {
  const std::size_t b = static_cast<std::size_t>(bar - 1);
  const double E = m.EMOD[b], A = m.AREA[b], G = m.GMOD[b], L = m.BLEN[b];
  const double Jt = m.SECT[3 * b], Iy = m.SECT[3 * b + 1], Iz = m.SECT[3 * b + 2];
  Matrix12 k{};
  auto set = [&k](int i, int j, double v) {  // from 1, both halves
    k[(i - 1) * 12 + (j - 1)] = v;
    k[(j - 1) * 12 + (i - 1)] = v;
  };
  const double axial = E * A / L, torsion = G * Jt / L;
  const double z12 = 12 * E * Iz / (L * L * L), z6 = 6 * E * Iz / (L * L);
  const double z4 = 4 * E * Iz / L, z2 = 2 * E * Iz / L;
  const double y12 = 12 * E * Iy / (L * L * L), y6 = 6 * E * Iy / (L * L);
  const double y4 = 4 * E * Iy / L, y2 = 2 * E * Iy / L;
  // u along x
  set(1, 1, axial), set(7, 7, axial), set(1, 7, -axial);
  // v along y with the rotation about z
  set(2, 2, z12), set(8, 8, z12), set(2, 8, -z12);
  set(2, 6, z6), set(2, 12, z6), set(6, 8, -z6), set(8, 12, -z6);
  set(6, 6, z4), set(12, 12, z4), set(6, 12, z2);
  // w along z with the rotation about y
  set(3, 3, y12), set(9, 9, y12), set(3, 9, -y12);
  set(3, 5, -y6), set(3, 11, -y6), set(5, 9, y6), set(9, 11, y6);
  set(5, 5, y4), set(11, 11, y4), set(5, 11, y2);
  // twist
  set(4, 4, torsion), set(10, 10, torsion), set(4, 10, -torsion);
  return k;
}

namespace {

Matrix12 transformation(const std::array<double, 9>& lambda) {
  Matrix12 t{};
  for (int block = 0; block < 4; ++block)
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) t[(3 * block + r) * 12 + 3 * block + c] = lambda[3 * r + c];
  return t;
}

}  // namespace

Matrix12 global_stiffness(const Matrix12& k, const std::array<double, 9>& lambda) {
  const Matrix12 t = transformation(lambda);
  Matrix12 kt, K;
  cblas_dgemm(CblasRowMajor, CblasNoTrans, CblasNoTrans, 12, 12, 12, 1.0, k.data(), 12, t.data(),
              12, 0.0, kt.data(), 12);
  cblas_dgemm(CblasRowMajor, CblasTrans, CblasNoTrans, 12, 12, 12, 1.0, t.data(), 12, kt.data(),
              12, 0.0, K.data(), 12);
  return K;
}

Vector12 bar_displacements(const ModelData& m, int bar, const std::vector<double>& u) {
  Vector12 d{};
  for (int k = 1; k <= 12; ++k) {
    const int n = index_number(m, bar, k);
    if (n != 0) d[k - 1] = u[static_cast<std::size_t>(n - 1)];
  }
  return d;
}

Vector12 times(const Matrix12& a, const Vector12& x) {
  Vector12 y;
  cblas_dgemv(CblasRowMajor, CblasNoTrans, 12, 12, 1.0, a.data(), 12, x.data(), 1, 0.0, y.data(), 1);
  return y;
}

Vector12 to_local(const std::array<double, 9>& lambda, const Vector12& global) {
  return times(transformation(lambda), global);
}

}  // namespace framecheck
