//===- direction_cosines.cpp - Length, local axes and angles of a bar -----===//
//
// The precision of each step is part of the printed result: the differences,
// the lengths, t and u are double; the normal w is rounded to float when
// stored and its length is taken wholly in float; the rest is double again.
//
//===----------------------------------------------------------------------===//
#include "direction_cosines.hpp"

#include <cmath>

namespace dircos {

namespace {

// The single-precision pi widened to double: the angles are divided by it.
constexpr double PI_SINGLE = 3.1415927410125732;

}  // namespace

double bar_length(const std::array<float, 9>& COORD) {
  const double DX = double(COORD[1]) - double(COORD[0]);
  const double DY = double(COORD[4]) - double(COORD[3]);
  const double DZ = double(COORD[7]) - double(COORD[6]);
  return std::sqrt(DX * DX + DY * DY + DZ * DZ);
}

void direction_cosines(const std::array<float, 9>& COORD, double L,
                       std::array<double, 9>& COSINES) {
  const double X1 = COORD[0], X2 = COORD[1], X3 = COORD[2];
  const double Y1 = COORD[3], Y2 = COORD[4], Y3 = COORD[5];
  const double Z1 = COORD[6], Z2 = COORD[7], Z3 = COORD[8];

  const double t1 = (X2 - X1) / L;
  const double t2 = (Y2 - Y1) / L;
  const double t3 = (Z2 - Z1) / L;

  const double D = std::sqrt((X3 - X1) * (X3 - X1) + (Y3 - Y1) * (Y3 - Y1) +
                             (Z3 - Z1) * (Z3 - Z1));
  const double u1 = (X3 - X1) / D;
  const double u2 = (Y3 - Y1) / D;
  const double u3 = (Z3 - Z1) / D;

  const float w1 = static_cast<float>(u2 * t3 - u3 * t2);
  const float w2 = static_cast<float>(u3 * t1 - u1 * t3);
  const float w3 = static_cast<float>(u1 * t2 - u2 * t1);
  const float WLEN = std::sqrt(w1 * w1 + w2 * w2 + w3 * w3);

  const double t4 = double(w1) / double(WLEN);
  const double t5 = double(w2) / double(WLEN);
  const double t6 = double(w3) / double(WLEN);

  COSINES = {t1, t2, t3,
             t4, t5, t6,
             t2 * t6 - t3 * t5, t3 * t4 - t1 * t6, t1 * t5 - t2 * t4};
}

void check_values(const std::array<double, 9>& COSINES,
                  std::array<double, 6>& CHECK) {
  const auto& t = COSINES;
  CHECK[0] = t[0] * t[0] + t[1] * t[1] + t[2] * t[2];
  CHECK[1] = t[3] * t[3] + t[4] * t[4] + t[5] * t[5];
  CHECK[2] = t[6] * t[6] + t[7] * t[7] + t[8] * t[8];
  CHECK[3] = t[0] * t[3] + t[1] * t[4] + t[2] * t[5];
  CHECK[4] = t[0] * t[6] + t[1] * t[7] + t[2] * t[8];
  CHECK[5] = t[3] * t[6] + t[4] * t[7] + t[5] * t[8];
}

void cosines_to_angles(std::array<double, 9>& COSINES) {
  for (double& t : COSINES) {
    // A cosine a rounding error past 1 in size would make arccos invalid.
    if (t > 1.0) t = 1.0;
    if (t < -1.0) t = -1.0;
    t = std::acos(t) * 180.0 / PI_SINGLE;
  }
}

}  // namespace dircos
