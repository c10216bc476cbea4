//===- place_nodes.cpp - Node positions rebuilt from the bars ------------===//
//
// The side file keeps no coordinates, only each bar's length and direction.
// Walking out from a placed node (a calc node of the index matrix), every
// bar puts its other end at +- length x direction. Lengths and angles were copied with rounding, so a
// closed loop seldom closes: the first placement of a node is kept, and each
// loop's gap is set against what the rounding of its bars can give.
//
//===----------------------------------------------------------------------===//
#include "results.hpp"

#include "bar_rotation.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace results {

Point bar_direction(const Bars& BARS, int I) {
  Point d{};
  for (int K = 0; K < 3; ++K) d[K] = cos_degrees(BARS.XANGLE[3 * (I - 1) + K]);
  return d;
}

// How far rounding alone can move the far end of a bar of length L: the
// lengths of COS.RES carry six digits and its angles two decimals, copied
// into st_S.DAT as F11.3 (another .0005 in length and angle). Three angles
// off by e move the direction by at most e * sqrt(2).
double rounding_reach(double L) {
  constexpr double ANGLE_ERROR = (0.005 + 0.0005) * std::numbers::pi / 180.0;
  const double a = std::fabs(L);
  return 0.0005 + 5e-6 * a + a * std::numbers::sqrt2 * ANGLE_ERROR + 1e-6 * a;
}

namespace {

struct Walk {
  const Bars& BARS;
  const stiffness::EndNodes& END_NODE;  // calc nodes
  NodePoints& POS;
  std::array<bool, MAX_NODES + 1> placed{};
  std::array<bool, MAX_BARS + 1> placing{};  // the bar placed one of its ends
  // The tree of placements: the node and bar each node was placed from.
  std::array<int, MAX_NODES + 1> parent{}, parent_bar{}, depth{};

  int end_node(int L, int I) const { return END_NODE[2 * (I - 1) + L - 1]; }

  // Places everything joined to `start`, breadth first, bars in their order.
  void spread_from(int start, const Point& at) {
    std::array<int, MAX_NODES> queue{};
    int head = 0, tail = 0;
    POS[start - 1] = at;
    placed[start] = true;
    parent[start] = 0;
    depth[start] = 0;
    queue[tail++] = start;
    while (head < tail) {
      const int node = queue[head++];
      for (int I = 1; I <= BARS.NBARS; ++I) {
        for (int L = 1; L <= 2; ++L) {
          const int other = end_node(3 - L, I);
          if (end_node(L, I) != node || placed[other]) continue;
          const Point d = bar_direction(BARS, I);
          const double step = (L == 1 ? 1.0 : -1.0) * static_cast<double>(BARS.BLEN[I - 1]);
          for (int K = 0; K < 3; ++K) POS[other - 1][K] = POS[node - 1][K] + step * d[K];
          placed[other] = true;
          placing[I] = true;
          parent[other] = node;
          parent_bar[other] = I;
          depth[other] = depth[node] + 1;
          queue[tail++] = other;
        }
      }
    }
  }

  // The rounding reach summed over the tree path from a to b.
  double path_reach(int a, int b) const {
    double sum = 0.0;
    while (a != b && a != 0 && b != 0) {
      int& deeper = depth[a] >= depth[b] ? a : b;
      sum += rounding_reach(BARS.BLEN[parent_bar[deeper] - 1]);
      deeper = parent[deeper];
    }
    return sum;
  }
};

// Smallest and largest X of the placed nodes.
void x_range(const NodePoints& POS, const std::array<bool, MAX_NODES + 1>& mask, int NNODES,
             double& lo, double& hi) {
  bool any = false;
  for (int J = 1; J <= NNODES; ++J) {
    if (!mask[J]) continue;
    const double x = POS[J - 1][0];
    lo = any ? std::min(lo, x) : x;
    hi = any ? std::max(hi, x) : x;
    any = true;
  }
}

}  // namespace

void place_nodes(const Bars& BARS, const stiffness::EndNodes& CALC_NODE, int NNODES,
                 NodePoints& POS, LoopMisfit& MISFIT) {
  Walk walk{BARS, CALC_NODE, POS};
  MISFIT = LoopMisfit{};
  POS.fill(Point{});

  // Parts apart from bar 1 keep half the longest bar as a gap.
  double gap = 0.0;
  for (int I = 1; I <= BARS.NBARS; ++I) gap = std::max(gap, std::fabs(double(BARS.BLEN[I - 1])));
  gap = gap > 0.0 ? 0.5 * gap : 1.0;

  for (int I = 1; I <= BARS.NBARS; ++I) {
    const int start = walk.end_node(1, I);
    if (walk.placed[start] || walk.placed[walk.end_node(2, I)]) continue;
    const std::array<bool, MAX_NODES + 1> before = walk.placed;
    walk.spread_from(start, Point{});
    if (I == 1) continue;
    // Shift the new part so that it begins right of everything placed before.
    std::array<bool, MAX_NODES + 1> part{};
    for (int J = 1; J <= NNODES; ++J) part[J] = walk.placed[J] && !before[J];
    double old_lo = 0, old_hi = 0, new_lo = 0, new_hi = 0;
    x_range(POS, before, NNODES, old_lo, old_hi);
    x_range(POS, part, NNODES, new_lo, new_hi);
    const double shift = old_hi + gap - new_lo;
    for (int J = 1; J <= NNODES; ++J)
      if (part[J]) POS[J - 1][0] += shift;
  }

  // A bar that placed neither end closes a loop: measure how far its second
  // end lies from where the bar would put it, and keep the loop that most
  // exceeds what rounding can explain.
  for (int I = 1; I <= BARS.NBARS; ++I) {
    if (walk.placing[I]) continue;
    const Point& a = POS[walk.end_node(1, I) - 1];
    const Point& b = POS[walk.end_node(2, I) - 1];
    const Point d = bar_direction(BARS, I);
    const double L = BARS.BLEN[I - 1];
    double sum = 0.0;
    for (int K = 0; K < 3; ++K) {
      const double miss = b[K] - (a[K] + L * d[K]);
      sum += miss * miss;
    }
    const double misfit = std::sqrt(sum);
    const double bound =
        rounding_reach(L) + walk.path_reach(walk.end_node(1, I), walk.end_node(2, I));
    if (!MISFIT.closed || misfit * MISFIT.bound > MISFIT.largest * bound) {
      MISFIT.largest = misfit;
      MISFIT.bound = bound;
      MISFIT.node = walk.end_node(2, I);
    }
    MISFIT.closed = true;
  }
}

}  // namespace results
