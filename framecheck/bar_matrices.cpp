//===- bar_matrices.cpp - A prismatic bar's stiffness in double ----------===//
//
// The textbook formulation, independent of framecalc's closed block
// formulas: k in the bar's own axes (axial, torsion, bending in both
// principal planes, no shear deformation), turned into global axes as
// K = T' k T, T = diag(lambda, lambda, lambda, lambda). Each 3x3 block of K
// is lambda' k_IJ lambda, formed once per pair of blocks.
//
//===----------------------------------------------------------------------===//
#include "framecheck.hpp"

namespace framecheck {

Rotation bar_rotation(const ModelData& m, int bar) {
  return results::bar_rotation(std::span<const float, 9>(&m.ANGLE[9 * static_cast<std::size_t>(bar - 1)], 9));
}

Rotation framecalc_rotation(const ModelData& m, int bar) {
  Rotation lambda;
  for (int k = 0; k < 9; ++k) lambda[k] = m.BARCOS[9 * static_cast<std::size_t>(bar - 1) + k];
  return lambda;
}

namespace {

using Block = std::array<double, 9>;  // row-major 3x3

// lambda' b lambda.
Block turned(const Block& b, const Rotation& l) {
  Block bl{}, out{};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      bl[3 * r + c] = b[3 * r] * l[c] + b[3 * r + 1] * l[3 + c] + b[3 * r + 2] * l[6 + c];
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      out[3 * r + c] = l[r] * bl[c] + l[3 + r] * bl[3 + c] + l[6 + r] * bl[6 + c];
  return out;
}

}  // namespace

Matrix12 global_stiffness(const ModelData& m, int bar, const Rotation& lambda) {
  const std::size_t b = static_cast<std::size_t>(bar - 1);
  const double E = m.EMOD[b], A = m.AREA[b], G = m.GMOD[b], L = m.BLEN[b];
  const double Jt = m.SECT[3 * b], Iy = m.SECT[3 * b + 1], Iz = m.SECT[3 * b + 2];
  const double axial = E * A / L, torsion = G * Jt / L;
  const double z12 = 12 * E * Iz / (L * L * L), z6 = 6 * E * Iz / (L * L);
  const double z4 = 4 * E * Iz / L, z2 = 2 * E * Iz / L;
  const double y12 = 12 * E * Iy / (L * L * L), y6 = 6 * E * Iy / (L * L);
  const double y4 = 4 * E * Iy / L, y2 = 2 * E * Iy / L;
  // The local blocks k_IJ, I, J = 0..3 (translations and rotations of each
  // end), of the upper half: u along x, v along y with the rotation about
  // z, w along z with the rotation about y, twist about x.
  Block k[4][4]{};
  k[0][0] = {axial, 0, 0, 0, z12, 0, 0, 0, y12};
  k[0][1] = {0, 0, 0, 0, 0, z6, 0, -y6, 0};
  k[0][2] = {-axial, 0, 0, 0, -z12, 0, 0, 0, -y12};
  k[0][3] = {0, 0, 0, 0, 0, z6, 0, -y6, 0};
  k[1][1] = {torsion, 0, 0, 0, y4, 0, 0, 0, z4};
  k[1][2] = {0, 0, 0, 0, 0, y6, 0, -z6, 0};
  k[1][3] = {-torsion, 0, 0, 0, y2, 0, 0, 0, z2};
  k[2][2] = {axial, 0, 0, 0, z12, 0, 0, 0, y12};
  k[2][3] = {0, 0, 0, 0, 0, -z6, 0, y6, 0};
  k[3][3] = {torsion, 0, 0, 0, y4, 0, 0, 0, z4};
  Matrix12 K;
  for (int I = 0; I < 4; ++I)
    for (int J = I; J < 4; ++J) {
      const Block g = turned(k[I][J], lambda);
      for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
          K[static_cast<std::size_t>((3 * I + r) * 12 + 3 * J + c)] = g[3 * r + c];
          K[static_cast<std::size_t>((3 * J + c) * 12 + 3 * I + r)] = g[3 * r + c];
        }
    }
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
  Vector12 y{};
  for (int r = 0; r < 12; ++r) {
    double s = 0;
    for (int c = 0; c < 12; ++c) s += a[static_cast<std::size_t>(12 * r + c)] * x[c];
    y[r] = s;
  }
  return y;
}

}  // namespace framecheck
