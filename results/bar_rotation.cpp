//===- bar_rotation.cpp - A bar's local axes from its nine angles --------===//
#include "bar_rotation.hpp"

#include <cmath>
#include <numbers>

namespace results {

// The angle is split into a whole number of quarter turns and a rest of at most 45 degrees either
// way, and the quarter picks which of cos and sin of the rest applies. For 120, quarter is 1 and
// the rest 30, so the result is -sin(30) = -0.5.
double cos_degrees(double degrees) {
  // Reduce to the nearest multiple of 90 so that right angles give 0
  // exactly, as a drawing means them, not cos(pi/2 rounded).
  double r = std::fmod(degrees, 360.0);
  // fmod keeps the sign of its argument, and a negative quarter would miss its case: -180 would
  // give -2 % 4 = -2 and fall to the default, 0 in place of -1.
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

Rotation bar_rotation(std::span<const float, 9> degrees) {
  Rotation lambda;
  for (int k = 0; k < 9; ++k) lambda[k] = cos_degrees(degrees[k]);
  return lambda;
}

std::array<double, 3> to_local(const Rotation& l, const std::array<double, 3>& v) {
  return {l[0] * v[0] + l[1] * v[1] + l[2] * v[2], l[3] * v[0] + l[4] * v[1] + l[5] * v[2],
          l[6] * v[0] + l[7] * v[1] + l[8] * v[2]};
}

// The transpose undoes to_local only as far as the rows of lambda are unit vectors at right angles
// to each other.
std::array<double, 3> to_global(const Rotation& l, const std::array<double, 3>& v) {
  return {l[0] * v[0] + l[3] * v[1] + l[6] * v[2], l[1] * v[0] + l[4] * v[1] + l[7] * v[2],
          l[2] * v[0] + l[5] * v[1] + l[8] * v[2]};
}

namespace {

template <class Turn>
std::array<double, 12> turned(const std::array<double, 12>& v, Turn turn) {
  std::array<double, 12> out{};
  // Each three components are one vector, a force or a moment, and are turned on their own.
  for (int part = 0; part < 4; ++part) {
    const std::array<double, 3> t = turn({v[3 * part], v[3 * part + 1], v[3 * part + 2]});
    for (int k = 0; k < 3; ++k) out[3 * part + k] = t[k];
  }
  return out;
}

}  // namespace

std::array<double, 12> ends_to_local(const Rotation& l, const std::array<double, 12>& v) {
  return turned(v, [&](const std::array<double, 3>& t) { return to_local(l, t); });
}

std::array<double, 12> ends_to_global(const Rotation& l, const std::array<double, 12>& v) {
  return turned(v, [&](const std::array<double, 3>& t) { return to_global(l, t); });
}

}  // namespace results
