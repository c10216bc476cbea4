//===- plane_condition.cpp - What holds a plane frame in its plane -------===//
#include "plane_condition.hpp"

#include <algorithm>
#include <cmath>

namespace results {

// Bounds the nodes with a box, then tries each global axis as a plane's normal: the box must be
// flat along it and every node held in all three out-of-plane components.
std::array<bool, 6> plane_condition(std::span<const std::array<double, 3>> positions,
                                    std::span<const std::array<bool, 6>> held) {
  std::array<bool, 6> condition{};
  if (positions.empty()) return condition;
  std::array<double, 3> lo = positions[0], hi = positions[0];
  for (const auto& p : positions)
    for (int K = 0; K < 3; ++K) {
      lo[K] = std::min(lo[K], p[K]);
      hi[K] = std::max(hi[K], p[K]);
    }
  const double size = std::max({hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]});
  for (int K = 0; K < 3; ++K) {
    // Negated so that a NaN extent also skips the axis; coincident nodes give 0 <= 0 and pass for
    // all three.
    if (!(hi[K] - lo[K] <= 1e-3 * size)) continue;
    // K = 1 gives {1, 5, 3}: uy, rz and rx.
    const int out_of_plane[3] = {K, 3 + (K + 1) % 3, 3 + (K + 2) % 3};
    const bool everywhere = std::all_of(held.begin(), held.end(), [&](const std::array<bool, 6>& h) {
      return h[out_of_plane[0]] && h[out_of_plane[1]] && h[out_of_plane[2]];
    });
    if (everywhere)
      for (int c : out_of_plane) condition[c] = true;
  }
  return condition;
}

}  // namespace results
