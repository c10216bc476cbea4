//===- elastic_curve_test.cpp - Deflected shape of a bar -----------------===//
#include "frameplot.hpp"
#include "geometry.hpp"

#include <gtest/gtest.h>

#include <cmath>

using namespace frameplot;

namespace {

using geometry::cross;
using geometry::dot;
constexpr auto at = geometry::bezier;

TEST(ElasticCurve, CantileverUnderATipLoadIsTheBeamTheoryCubic) {
  // Fixed at x = 0, tip load P down at x = L: w(x) = -P x^2 (3L - x) / (6EI),
  // the tip turning about +y by P L^2 / (2EI), since w' = -ry.
  const double L = 250.0, PEI = 2e-6;  // P / (E I), 1/cm^2
  const double tip = -PEI * L * L * L / 3.0, turn = PEI * L * L / 2.0;
  for (double SCALE : {1.0, 20.0}) {
    const auto c = elastic_curve({0, 0, 0}, {L, 0, 0}, {0, 0, 0}, {0, 0, tip}, {0, 0, 0},
                                 {0, turn, 0}, SCALE);
    for (double t = 0.0; t <= 1.0; t += 0.125) {
      SCOPED_TRACE(t);
      const double x = t * L;
      const Point p = at(c, t);
      EXPECT_NEAR(p[0], x, 1e-12);
      EXPECT_NEAR(p[1], 0.0, 1e-12);
      EXPECT_NEAR(p[2], SCALE * -PEI * x * x * (3 * L - x) / 6.0, 1e-12);
    }
  }
}

TEST(ElasticCurve, SkewBarBendsAsTheLocalFormulasSay) {
  // A bar along a skew direction with local axes x, y, z; in them, with
  // s = x / L, the Hermite shape functions give
  //   v = h00 v1 + h10 L rz1 + h01 v2 + h11 L rz2   (along y)
  //   w = h00 w1 - h10 L ry1 + h01 w2 - h11 L ry2   (along z)
  // and the axial displacement runs linearly.
  const Point A{10, -20, 30}, x{2.0 / 7, 3.0 / 7, 6.0 / 7};
  const Point y{3.0 / 7, -6.0 / 7, 2.0 / 7}, z = cross(x, y);
  const double L = 350.0;
  const Point B{A[0] + L * x[0], A[1] + L * x[1], A[2] + L * x[2]};
  struct Ends {
    double u1[3], r1[3], u2[3], r2[3];  // local components of each end
  } rows[] = {
      {{0.1, -0.3, 0.2}, {0.001, 0.002, -0.003}, {-0.05, 0.4, -0.1}, {-0.002, 0.0005, 0.001}},
      {{0, 0, 0}, {0, 0, 0}, {0, 1.0, 0}, {0, 0, 0.004}},
      {{0.2, 0, 0}, {0.3, 0, 0}, {0.1, 0, 0}, {-0.3, 0, 0}},  // stretch and twist only: straight
  };
  auto global = [&](const double (&v)[3]) {
    Point g{};
    for (int K = 0; K < 3; ++K) g[K] = v[0] * x[K] + v[1] * y[K] + v[2] * z[K];
    return g;
  };
  for (const Ends& e : rows) {
    const auto c = elastic_curve(A, B, global(e.u1), global(e.u2), global(e.r1), global(e.r2), 3.0);
    for (double s = 0.0; s <= 1.0; s += 0.1) {
      SCOPED_TRACE(s);
      const double h00 = 2 * s * s * s - 3 * s * s + 1, h10 = s * s * s - 2 * s * s + s;
      const double h01 = -2 * s * s * s + 3 * s * s, h11 = s * s * s - s * s;
      const double u = (1 - s) * e.u1[0] + s * e.u2[0];
      const double v = h00 * e.u1[1] + h10 * L * e.r1[2] + h01 * e.u2[1] + h11 * L * e.r2[2];
      const double w = h00 * e.u1[2] - h10 * L * e.r1[1] + h01 * e.u2[2] - h11 * L * e.r2[1];
      const Point p = at(c, s);
      for (int K = 0; K < 3; ++K)
        EXPECT_NEAR(p[K], A[K] + s * L * x[K] + 3.0 * (u * x[K] + v * y[K] + w * z[K]), 1e-9);
    }
  }
}

TEST(ElasticCurve, RigidMotionKeepsTheBarStraight) {
  // Every point moving by t + r x (p - O): the bar moves as a whole, with no
  // bending, and its control points lie on its displaced chord.
  const Point A{0, 0, 0}, B{0, 400, 300}, O{50, -10, 20};
  const Point t{0.3, -0.2, 0.1}, r{0.001, -0.0005, 0.002};
  auto moved = [&](const Point& p) {
    const Point q = cross(r, {p[0] - O[0], p[1] - O[1], p[2] - O[2]});
    return Point{t[0] + q[0], t[1] + q[1], t[2] + q[2]};
  };
  const double SCALE = 50.0;
  const auto c = elastic_curve(A, B, moved(A), moved(B), r, r, SCALE);
  for (double s = 0.0; s <= 1.0; s += 0.25) {
    SCOPED_TRACE(s);
    const Point p{A[0] + s * (B[0] - A[0]), A[1] + s * (B[1] - A[1]), A[2] + s * (B[2] - A[2])};
    const Point u = moved(p);
    const Point q = at(c, s);
    for (int K = 0; K < 3; ++K) EXPECT_NEAR(q[K], p[K] + SCALE * u[K], 1e-9);
  }
  const Point chord{c[3][0] - c[0][0], c[3][1] - c[0][1], c[3][2] - c[0][2]};
  for (int k : {1, 2}) {
    const Point off = cross(chord, {c[k][0] - c[0][0], c[k][1] - c[0][1], c[k][2] - c[0][2]});
    EXPECT_NEAR(std::sqrt(dot(off, off)) / std::sqrt(dot(chord, chord)), 0.0, 1e-9);
  }
}

TEST(ElasticCurve, BarOfNoLengthIsItsDisplacedEnds) {
  const auto c = elastic_curve({5, 5, 5}, {5, 5, 5}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 1}, 2.0);
  EXPECT_EQ(c[0], (Point{7, 5, 5}));
  EXPECT_EQ(c[1], (Point{7, 5, 5}));
  EXPECT_EQ(c[2], (Point{5, 7, 5}));
  EXPECT_EQ(c[3], (Point{5, 7, 5}));
}

}  // namespace
