//===- view_test.cpp - Which way the pictures look at the frame ----------===//
#include "frameplot.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace frameplot;

namespace {

// One row of the table: a model, its node displacements, the requested view, and the view wanted
// from choose_view.
struct Case {
  std::string name;
  std::vector<Point> nodes;
  std::vector<Point> trans;  // empty: none
  ViewChoice choice;
  bool plane;
  // -1 when the view direction lies along no global axis. That can happen with plane true as well:
  // the portal turned about Z is seen square-on, yet its normal is neither X nor Y.
  int axis;                  // NORMAL_AXIS wanted
  Point U, V;                // screen right and up wanted
};

const double C30 = std::cos(M_PI / 6), S30 = 0.5;

// A portal of 600 x 400 cm, standing in the X-Z plane; the same turned 30
// degrees about Z; a table; a flat grid.
const std::vector<Point> PORTAL{{0, 0, 0}, {0, 0, 400}, {600, 0, 400}, {600, 0, 0}};
const std::vector<Point> TURNED{{0, 0, 0}, {0, 0, 400}, {600 * C30, 600 * S30, 400}, {600 * C30, 600 * S30, 0}};
const std::vector<Point> TABLE{{0, 0, 0}, {0, 0, 350}, {400, 0, 350}, {400, 300, 350}, {0, 300, 350}};
const std::vector<Point> GRID{{0, 0, 0}, {500, 0, 0}, {500, 400, 0}, {0, 400, 0}};
// Nodes on one line fit many planes, so the rows using BEAM and COLUMN let the displacements
// decide: a sway of 0.4 along Y against a sag of 0.1 wants X-Y, and no displacement at all wants
// X-Z.
const std::vector<Point> BEAM{{0, 0, 0}, {300, 0, 0}, {600, 0, 0}};
const std::vector<Point> COLUMN{{0, 0, 0}, {0, 0, 300}};

// ISO_U and ISO_V are not unit vectors: each has length sqrt(1.5), which draws a unit step along
// X, Y or Z at length 1. X, for example, lands at (C30, -0.5).
const Point X{1, 0, 0}, Y{0, 1, 0}, Z{0, 0, 1}, ISO_U{C30, -C30, 0}, ISO_V{-0.5, -0.5, 1};

TEST(ChooseView, SquareOnToThePlaneTheFrameLiesIn) {
  std::vector<Point> nearly = PORTAL, beyond = PORTAL;
  nearly[2][1] = 0.5;  // within a thousandth of the 600 cm frame
  // 0.5 and 1.0 lie on either side of 600 / 1000 = 0.6, so the two rows bracket the flatness
  // tolerance.
  beyond[2][1] = 1.0;
  const Case cases[] = {
      {"portal", PORTAL, {{0, 0, 0}, {0.3, 0, 0}}, ViewChoice::automatic, true, 1, X, Z},
      {"portal, copied lengths rounded", nearly, {}, ViewChoice::automatic, true, 1, X, Z},
      {"portal, a node off its plane", beyond, {}, ViewChoice::automatic, false, -1, ISO_U, ISO_V},
      {"portal turned about Z", TURNED, {}, ViewChoice::automatic, true, -1, {C30, S30, 0}, Z},
      {"table", TABLE, {}, ViewChoice::automatic, false, -1, ISO_U, ISO_V},
      {"grid bending in its plane", GRID, {{0, 0, 0}, {0.2, 0.1, 0.01}}, ViewChoice::automatic, true, 2, X, Y},
      {"grid bending across its plane", GRID, {{0, 0, 0}, {0, 0, -2}}, ViewChoice::automatic, false, -1, ISO_U, ISO_V},
      {"beam sagging", BEAM, {{0, 0, 0}, {0, 0, -0.5}}, ViewChoice::automatic, true, 1, X, Z},
      {"beam swaying sideways", BEAM, {{0, 0, 0}, {0, 0.4, -0.1}}, ViewChoice::automatic, true, 2, X, Y},
      {"skew beam sagging", {{0, 0, 0}, {300, 400, 0}}, {{0, 0, 0}, {0, 0, -1}}, ViewChoice::automatic, true, -1, {0.6, 0.8, 0}, Z},
      {"beam at rest", BEAM, {}, ViewChoice::automatic, true, 1, X, Z},
      {"column swaying along Y", COLUMN, {{0, 0, 0}, {0, 1, 0}}, ViewChoice::automatic, true, 0, Y, Z},
      {"column at rest", COLUMN, {}, ViewChoice::automatic, true, 1, X, Z},
      {"table, --view xz", TABLE, {}, ViewChoice::xz, true, 1, X, Z},
      {"table, --view yz", TABLE, {}, ViewChoice::yz, true, 0, Y, Z},
      {"table, --view xy", TABLE, {}, ViewChoice::xy, true, 2, X, Y},
      {"portal, --view iso", PORTAL, {}, ViewChoice::iso, false, -1, ISO_U, ISO_V},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Zeroed first, so nodes beyond the end of a short or empty trans list count as unmoved; the
    // portal row gives two entries for four nodes.
    NodePoints POS{}, TRANS{};
    for (std::size_t J = 0; J < c.nodes.size(); ++J) POS[J] = c.nodes[J];
    for (std::size_t J = 0; J < c.trans.size(); ++J) TRANS[J] = c.trans[J];
    View VIEW;
    choose_view(POS, TRANS, static_cast<int>(c.nodes.size()), c.choice, VIEW);
    EXPECT_EQ(VIEW.PLANE, c.plane);
    EXPECT_EQ(VIEW.NORMAL_AXIS, c.axis);
    for (int K = 0; K < 3; ++K) EXPECT_NEAR(VIEW.U[K], c.U[K], 1e-9) << "U " << K;
    // Looser than for U: a V leaning 0.5 in 400, or 1.25e-3, would still pass.
    for (int K = 0; K < 3; ++K) EXPECT_NEAR(VIEW.V[K], c.V[K], 2e-3) << "V " << K;
    // Skipped for the isometric view, where U x V has length 1.5 rather than 1.
    if (VIEW.PLANE) {
      // Right-handed, the viewer on the N side: U x V = N.
      const Point& U = VIEW.U;
      const Point& V = VIEW.V;
      // For U = X and V = Z this gives (0, -1, 0): the X-Z picture is seen from negative Y, a sign
      // that NORMAL_AXIS = 1 does not show.
      const Point n{U[1] * V[2] - U[2] * V[1], U[2] * V[0] - U[0] * V[2], U[0] * V[1] - U[1] * V[0]};
      for (int K = 0; K < 3; ++K) EXPECT_NEAR(n[K], VIEW.N[K], 1e-9);
    }
  }
}

}  // namespace
