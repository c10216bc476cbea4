//===- bar_rotation.cpp - A bar's local axes from its nine angles --------===//
#include "bar_rotation.hpp"

#include <cmath>
#include <numbers>

namespace results {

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

Rotation bar_rotation(std::span<const float, 9> degrees) {
  Rotation lambda;
  for (int k = 0; k < 9; ++k) lambda[k] = cos_degrees(degrees[k]);
  return lambda;
}

}  // namespace results
