//===- place_nodes_test.cpp - Node positions rebuilt from the bars -------===//
#include "results.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

using namespace results;
using namespace stiffness;

namespace {

// A frame given by its true node coordinates and its bars (node pairs); the
// side file holds each bar's length and x angles rounded as F11.3 prints them.
struct Frame {
  std::vector<Point> nodes;                 // node J at J-1, in the analysis' numbering
  std::vector<std::array<int, 2>> bars;     // END_NODE of each bar
};

double round3(double v) { return std::round(v * 1000.0) / 1000.0; }

void side_file_of(const Frame& f, Bars& BARS, EndNodes& END_NODE) {
  BARS.NBARS = static_cast<int>(f.bars.size());
  for (int I = 1; I <= BARS.NBARS; ++I) {
    const Point& a = f.nodes[f.bars[I - 1][0] - 1];
    const Point& b = f.nodes[f.bars[I - 1][1] - 1];
    const double dx = b[0] - a[0], dy = b[1] - a[1], dz = b[2] - a[2];
    const double L = std::sqrt(dx * dx + dy * dy + dz * dz);
    BARS.BLEN[I - 1] = static_cast<float>(round3(L));
    const double d[3] = {dx / L, dy / L, dz / L};
    for (int K = 0; K < 3; ++K)
      BARS.XANGLE[3 * (I - 1) + K] =
          static_cast<float>(round3(std::acos(d[K]) * 180.0 / std::numbers::pi));
    END_NODE[2 * I - 2] = f.bars[I - 1][0];
    END_NODE[2 * I - 1] = f.bars[I - 1][1];
  }
}

// A frame's side file, and the nodes place_nodes makes of it.
struct Placed {
  Bars BARS;
  EndNodes END_NODE{};
  NodePoints POS{};
  LoopMisfit MISFIT;
  explicit Placed(const Frame& f) { side_file_of(f, BARS, END_NODE); }
  void place(int nnodes) { place_nodes(BARS, END_NODE, nnodes, POS, MISFIT); }
};

// Every node where it truly is, relative to the first end of bar 1.
void expect_recovered(const Frame& f, const NodePoints& POS, double tolerance) {
  const Point& origin = f.nodes[f.bars[0][0] - 1];
  for (std::size_t J = 0; J < f.nodes.size(); ++J) {
    SCOPED_TRACE(J + 1);
    for (int K = 0; K < 3; ++K) EXPECT_NEAR(POS[J][K], f.nodes[J][K] - origin[K], tolerance);
  }
}

const Frame PORTAL{{{0, 0, 0}, {0, 0, 300}, {400, 0, 300}, {400, 0, 0}},
                   {{1, 2}, {2, 3}, {4, 3}}};

const Frame TABLE{{{0, 0, 0}, {0, 0, 80}, {120, 0, 0}, {120, 0, 80},
                   {120, 60, 0}, {120, 60, 80}, {0, 60, 0}, {0, 60, 80}},
                  {{1, 2}, {3, 4}, {5, 6}, {7, 8}, {2, 4}, {4, 6}, {6, 8}, {8, 2}}};

// Sloping legs and a skew top, so that no angle is round: every length and
// angle carries its rounding, and the top loop does not close exactly.
const Frame SKEW_TABLE{{{0, 0, 0}, {13.7, 9.1, 281.3}, {397.2, -21.4, 6.5}, {371.9, 17.3, 276.8},
                        {402.6, 233.1, -3.2}, {388.4, 251.7, 290.1}, {-8.8, 244.9, 1.7},
                        {21.3, 229.6, 284.4}},
                       {{1, 2}, {3, 4}, {5, 6}, {7, 8}, {2, 4}, {4, 6}, {6, 8}, {8, 2}}};

TEST(PlaceNodes, PortalFrameExactly) {
  Placed p(PORTAL);
  p.place(4);
  expect_recovered(PORTAL, p.POS, 1e-9);
  EXPECT_FALSE(p.MISFIT.closed);
}

TEST(PlaceNodes, TableFrameClosesItsLoop) {
  Placed p(TABLE);
  p.place(8);
  expect_recovered(TABLE, p.POS, 1e-9);
  // Breadth first from node 2, bar 7 (6 to 8) is the one that finds both ends placed.
  EXPECT_TRUE(p.MISFIT.closed);
  EXPECT_EQ(p.MISFIT.node, 8);
  EXPECT_LT(p.MISFIT.largest, 1e-9);
}

TEST(PlaceNodes, RoundedLengthsAndAnglesGiveNodesToRounding) {
  Placed p(SKEW_TABLE);
  p.place(8);
  // Per bar at most .0005 cm of length and .0005 degree of each angle: up to
  // .0065 cm on a 400 cm bar. Node 5 is four bars from the origin.
  expect_recovered(SKEW_TABLE, p.POS, 0.025);
  EXPECT_TRUE(p.MISFIT.closed);
  EXPECT_EQ(p.MISFIT.node, 8);
  EXPECT_GT(p.MISFIT.largest, 0.0);
  EXPECT_LT(p.MISFIT.largest, 0.03);
  // Within what rounding can give the loop's six bars: no misfit to show.
  EXPECT_LT(p.MISFIT.largest, p.MISFIT.bound);
}

TEST(PlaceNodes, BoundOfALoopIsTheRoundingReachOfItsBars) {
  // The portal closed by a fourth bar 1 to 4 along X: the loop 1-2-3-4 runs
  // through all four bars; each can miss by .0005 cm of length, 5e-6 of its
  // length as COS.RES prints it, and its length times sqrt(2) times .0055
  // degree of angle, plus 1e-6 of its length.
  Frame f = PORTAL;
  f.bars.push_back({1, 4});
  Placed p(f);
  p.place(4);
  ASSERT_TRUE(p.MISFIT.closed);
  auto reach = [](double L) {
    return 0.0005 + 5e-6 * L + L * std::sqrt(2.0) * 0.0055 * std::numbers::pi / 180 + 1e-6 * L;
  };
  EXPECT_NEAR(p.MISFIT.bound, reach(300) + reach(400) + reach(300) + reach(400), 1e-12);
  EXPECT_LT(p.MISFIT.largest, 1e-9);
}

TEST(PlaceNodes, LoopThatDoesNotCloseKeepsTheFirstPlacement) {
  // A square; breadth first from node 1, bars 1, 4 and 2 place the nodes and
  // bar 3 (node 3 to 4) closes the loop. Its angles are wrong: it claims node
  // 4 lies at (100, 100, 0) + 100 (-.7071, 0, .7071).
  Placed p(Frame{{{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}},
                    {{1, 2}, {2, 3}, {3, 4}, {4, 1}}});
  p.BARS.XANGLE[6] = 135.0f;
  p.BARS.XANGLE[7] = 90.0f;
  p.BARS.XANGLE[8] = 45.0f;
  p.place(4);
  const Point node4{0, 100, 0};
  for (int K = 0; K < 3; ++K) EXPECT_NEAR(p.POS[3][K], node4[K], 1e-9);
  EXPECT_TRUE(p.MISFIT.closed);
  EXPECT_EQ(p.MISFIT.node, 4);
  const double a = 100.0 - 100.0 * std::sqrt(0.5), b = 100.0 * std::sqrt(0.5);
  EXPECT_NEAR(p.MISFIT.largest, std::sqrt(a * a + b * b), 1e-4);
  EXPECT_GT(p.MISFIT.largest, p.MISFIT.bound);  // far beyond any rounding
}

TEST(PlaceNodes, TheLoopShownIsTheOneFurthestBeyondItsRounding) {
  // Two loops: a square of 100 cm bars whose closing bar is .1 cm short,
  // and beside it a square of 2000 cm bars whose closing bar is .3 cm short.
  // The long loop misses more, but within its rounding (about 1.1 cm); the
  // short one is far beyond its own (about .06 cm).
  Frame f{{{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0},
           {0, 0, 0}, {2000, 0, 0}, {2000, 2000, 0}, {0, 2000, 0}},
          {{1, 2}, {2, 3}, {3, 4}, {4, 1}, {5, 6}, {6, 7}, {7, 8}, {8, 5}}};
  f.nodes[4] = {200, 0, 0};
  f.nodes[5] = {2200, 0, 0};
  f.nodes[6] = {2200, 2000, 0};
  f.nodes[7] = {200, 2000, 0};
  Placed p(f);
  p.BARS.BLEN[2] -= 0.1f;  // bar 3, closing the short loop
  p.BARS.BLEN[6] -= 0.3f;  // bar 7, closing the long one
  p.place(8);
  EXPECT_EQ(p.MISFIT.node, 4);
  EXPECT_NEAR(p.MISFIT.largest, 0.1, 1e-5);
  EXPECT_GT(p.MISFIT.largest, p.MISFIT.bound);
}

TEST(PlaceNodes, PartsNotJoinedToBarOneAreSetApartAlongX) {
  // Two cantilevers of 100 cm with no common node: bar 2 points along -X
  // from its first end, so its part reaches 100 cm left of its own origin.
  Placed p(Frame{{{0, 0, 0}, {100, 0, 0}, {0, 0, 0}, {-100, 0, 0}, {-100, 0, 50}},
                    {{1, 2}, {3, 4}, {4, 5}}});
  p.place(5);
  EXPECT_FALSE(p.MISFIT.closed);
  // The second part keeps its shape and begins half the longest bar (50 cm)
  // to the right of the first.
  EXPECT_NEAR(p.POS[3][0], 150.0, 1e-9);  // node 4, its leftmost
  EXPECT_NEAR(p.POS[2][0], 250.0, 1e-9);  // node 3, its own origin
  EXPECT_NEAR(p.POS[4][0], 150.0, 1e-9);
  EXPECT_NEAR(p.POS[4][2], 50.0, 1e-9);
  for (int K = 1; K < 3; ++K) EXPECT_NEAR(p.POS[2][K], 0.0, 1e-9);
}

}  // namespace
