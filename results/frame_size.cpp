//===- frame_size.cpp - How far the nodes spread -------------------------===//
//
// The frame's extents along X, Y and Z and the largest of them, its one
// measure of size: frameplot scales its drawings to it, framecheck measures
// displacements against it.
//
//===----------------------------------------------------------------------===//
#include "results.hpp"

#include <algorithm>

namespace results {

Point frame_extents(const NodePoints& POS, int NNODES) {
  Point extent{};
  for (int K = 0; K < 3; ++K) {
    double lo = POS[0][K], hi = POS[0][K];
    for (int J = 2; J <= NNODES; ++J) {
      lo = std::min(lo, POS[J - 1][K]);
      hi = std::max(hi, POS[J - 1][K]);
    }
    extent[K] = hi - lo;
  }
  return extent;
}

double frame_size(const NodePoints& POS, int NNODES) {
  const Point extent = frame_extents(POS, NNODES);
  return std::max({extent[0], extent[1], extent[2]});
}

}  // namespace results
