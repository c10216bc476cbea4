//===- number_positions.cpp - The nodes as positions ---------------------===//
//
// A node is a position: bar ends that lie within 1e-6 of the frame's largest
// dimension of a node already numbered are that node, compared along each
// axis with the position of its first end. Nodes are numbered in the order
// their bar ends first appear: bar 1 end 1, bar 1 end 2, bar 2 end 1, ...
//
//===----------------------------------------------------------------------===//
#include "results.hpp"

#include <algorithm>
#include <cmath>

namespace results {

namespace {

constexpr double SAME_POINT = 1e-6;

// The largest extent of the ends along X, Y or Z.
double largest_dimension(int NBARS, const EndPoints& ENDS) {
  double size = 0.0;
  for (int K = 0; K < 3; ++K) {
    double lo = ENDS[0][K], hi = ENDS[0][K];
    for (int e = 1; e < 2 * NBARS; ++e) {
      lo = std::min(lo, ENDS[e][K]);
      hi = std::max(hi, ENDS[e][K]);
    }
    size = std::max(size, hi - lo);
  }
  return size;
}

bool same_point(const Point& a, const Point& b, double tolerance) {
  for (int K = 0; K < 3; ++K)
    if (!(std::fabs(a[K] - b[K]) <= tolerance)) return false;
  return true;
}

}  // namespace

void number_positions(int NBARS, const EndPoints& ENDS, int& NNODES, stiffness::EndNodes& END_NODE,
                      NodePoints& POS) {
  NNODES = 0;
  if (NBARS < 1) return;
  const double tolerance = SAME_POINT * largest_dimension(NBARS, ENDS);
  for (int e = 0; e < 2 * NBARS; ++e) {
    int node = 0;
    for (int J = 1; J <= NNODES && node == 0; ++J)
      if (same_point(ENDS[e], POS[J - 1], tolerance)) node = J;
    if (node == 0) {
      node = ++NNODES;
      POS[node - 1] = ENDS[e];
    }
    END_NODE[e] = node;
  }
}

}  // namespace results
