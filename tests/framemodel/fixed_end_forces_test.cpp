//===- fixed_end_forces_test.cpp - Q_f against textbook closed forms ------===//
//
// A clamped beam of length L, a load at a from its first end, b = L - a.
// The forces the supports exert on the beam (the report's sign: along the
// positive local axes, moments by the right-hand rule):
//   uniform w along z:  Fz1 = Fz2 = -w L/2, My1 = w L^2/12, My2 = -w L^2/12
//   point P along z:    Fz1 = -P b^2 (3a + b)/L^3, Fz2 = -P a^2 (a + 3b)/L^3,
//                       My1 = P a b^2/L^2, My2 = -P a^2 b/L^2
// (a load down, w < 0, is held up by +|w| L/2 with the hogging end moments
// w L^2/12: My1 < 0 turns the first end back against the sag). Along y the
// forces are the same and Mz = -My. A partial trapezoid is checked against
// the point-load forms integrated numerically over its length.
//
//===----------------------------------------------------------------------===//
#include "framemodel.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

using framemodel::fixed_end_forces;
using results::LoadKind;
using results::MemberLoad;
using Q = std::array<double, 12>;

MemberLoad distributed(int axis, double x1, double x2, double w1, double w2) {
  return {LoadKind::distributed, axis, x1, x2, w1, w2, 0, 0};
}
MemberLoad point(int axis, double x, double P) { return {LoadKind::point, axis, 0, 0, 0, 0, x, P}; }
MemberLoad couple(int axis, double x, double M) { return {LoadKind::moment, axis, 0, 0, 0, 0, x, M}; }

// The textbook point-load forms along `axis` (1 y, 2 z), at a on a span L.
Q point_form(int axis, double L, double a, double P) {
  const double b = L - a;
  Q q{};
  q[axis] = -P * b * b * (3 * a + b) / (L * L * L);
  q[6 + axis] = -P * a * a * (a + 3 * b) / (L * L * L);
  const double m1 = P * a * b * b / (L * L), m2 = -P * a * a * b / (L * L);
  const int about = axis == 2 ? 4 : 5;  // z loads bend about y, y loads about z
  const double sign = axis == 2 ? 1 : -1;
  q[about] = sign * m1;
  q[6 + about] = sign * m2;
  return q;
}

void expect_near(const Q& want, const Q& got, double tolerance) {
  for (int k = 0; k < 12; ++k) EXPECT_NEAR(want[k], got[k], tolerance) << "end force " << k + 1;
}

// Sum of forces and of moments about the first end, loads included: zero.
void expect_equilibrium(const std::vector<MemberLoad>& pieces, double L, const Q& q) {
  std::array<double, 3> force = {q[0] + q[6], q[1] + q[7], q[2] + q[8]};
  std::array<double, 3> moment = {q[3] + q[9], q[4] + q[10] - L * q[8], q[5] + q[11] + L * q[7]};
  double size = 0;
  for (double v : q) size = std::max(size, std::fabs(v));
  for (const MemberLoad& p : pieces) {
    if (p.kind == LoadKind::moment) {
      moment[p.axis] += p.value;
      continue;
    }
    double F = p.value, x = p.x;
    if (p.kind == LoadKind::distributed) {
      F = (p.w1 + p.w2) / 2 * (p.x2 - p.x1);
      x = F == 0 ? 0 : p.x1 + (p.x2 - p.x1) * (p.w1 + 2 * p.w2) / (3 * (p.w1 + p.w2));
    }
    force[p.axis] += F;
    if (p.axis == 1) moment[2] += x * F;
    if (p.axis == 2) moment[1] -= x * F;
  }
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(0, force[k], 1e-12 * size) << "force " << k;
    EXPECT_NEAR(0, moment[k], 1e-12 * size * L) << "moment " << k;
  }
}

TEST(FixedEndForces, TextbookClosedForms) {
  const double L = 600, w = -5, P = -800, a = 150, b = L - a, T = 4000, M = 2.5e5;
  const struct {
    const char* what;
    std::vector<MemberLoad> pieces;
    Q want;
  } rows[] = {
      {"uniform along z: wL/2 and wL^2/12",
       {distributed(2, 0, L, w, w)},
       {0, 0, -w * L / 2, 0, w * L * L / 12, 0, 0, 0, -w * L / 2, 0, -w * L * L / 12, 0}},
      {"uniform along y: the same forces, Mz the other way",
       {distributed(1, 0, L, w, w)},
       {0, -w * L / 2, 0, 0, 0, -w * L * L / 12, 0, -w * L / 2, 0, 0, 0, w * L * L / 12}},
      {"point load along z: P a b^2 / L^2", {point(2, a, P)}, point_form(2, L, a, P)},
      {"point load along y", {point(1, a, P)}, point_form(1, L, a, P)},
      {"point load at the first end: all on that end", {point(2, 0, P)}, {0, 0, -P, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"uniform along the axis: wL/2 at each end",
       {distributed(0, 0, L, w, w)},
       {-w * L / 2, 0, 0, 0, 0, 0, -w * L / 2, 0, 0, 0, 0, 0}},
      {"axial point load: P b/L and P a/L", {point(0, a, P)}, {-P * b / L, 0, 0, 0, 0, 0, -P * a / L, 0, 0, 0, 0, 0}},
      {"torque: T b/L and T a/L", {couple(0, a, T)}, {0, 0, 0, -T * b / L, 0, 0, 0, 0, 0, -T * a / L, 0, 0}},
      {"couple about z: M b(2a-b)/L^2, M a(2b-a)/L^2, 6Mab/L^3",
       {couple(2, a, M)},
       {0, 6 * M * a * b / (L * L * L), 0, 0, 0, M * b * (2 * a - b) / (L * L), 0, -6 * M * a * b / (L * L * L), 0, 0, 0,
        M * a * (2 * b - a) / (L * L)}},
      {"couple about y: the same moments, the forces the other way",
       {couple(1, a, M)},
       {0, 0, -6 * M * a * b / (L * L * L), 0, M * b * (2 * a - b) / (L * L), 0, 0, 0, 6 * M * a * b / (L * L * L), 0,
        M * a * (2 * b - a) / (L * L), 0}},
      {"couple at mid-span about z: M/4 at each end", {couple(2, L / 2, M)},
       {0, 1.5 * M / L, 0, 0, 0, M / 4, 0, -1.5 * M / L, 0, 0, 0, M / 4}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    const Q got = fixed_end_forces(row.pieces, L);
    expect_near(row.want, got, 1e-9 * 1e6);
    expect_equilibrium(row.pieces, L, got);
  }
}

// The point-load forms integrated over a partial trapezoid by Simpson's rule.
Q integrated(int axis, double L, double x1, double x2, double w1, double w2) {
  const int n = 4000;
  const double h = (x2 - x1) / n;
  Q sum{};
  for (int k = 0; k <= n; ++k) {
    const double x = x1 + k * h;
    const double weight = (k == 0 || k == n) ? 1 : (k % 2 ? 4 : 2);
    const Q q = point_form(axis, L, x, w1 + (w2 - w1) * (x - x1) / (x2 - x1));
    for (int j = 0; j < 12; ++j) sum[j] += weight * h / 3 * q[j];
  }
  return sum;
}

TEST(FixedEndForces, PartialTrapezoidsAgreeWithTheIntegratedPointLoadForms) {
  const double L = 500;
  const struct {
    int axis;
    double x1, x2, w1, w2;
  } rows[] = {
      {2, 50, 300, -2, -6},   // rising, not reaching either end
      {2, 0, 500, -4, 0},     // a triangle over the whole bar
      {1, 420, 500, 3, -1},   // changing sign, up to the second end
      {1, 240, 240.001, -1e3, -1e3},  // a short one far along the bar
      {2, 10, 20, 7, 7},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << "axis " << r.axis << " from " << r.x1 << " to " << r.x2);
    const std::vector<MemberLoad> pieces = {distributed(r.axis, r.x1, r.x2, r.w1, r.w2)};
    const Q got = fixed_end_forces(pieces, L);
    const Q want = integrated(r.axis, L, r.x1, r.x2, r.w1, r.w2);
    double size = 0;
    for (double v : want) size = std::max(size, std::fabs(v));
    expect_near(want, got, 1e-9 * size);
    expect_equilibrium(pieces, L, got);
  }
}

TEST(FixedEndForces, PiecesAddUp) {
  const double L = 400;
  const std::vector<MemberLoad> both = {distributed(2, 0, L, -3, -3), point(1, 100, 50), couple(0, 300, 70)};
  Q sum{};
  for (const MemberLoad& p : both) {
    const Q one = fixed_end_forces({p}, L);
    for (int k = 0; k < 12; ++k) sum[k] += one[k];
  }
  expect_near(sum, fixed_end_forces(both, L), 1e-9);
}

}  // namespace
