//===- bar_diagrams_test.cpp - Forces and deflection along a bar ---------===//
//
// Beams whose diagrams and deflections the textbooks give in closed form:
// simply supported and clamped, under uniform, triangular and point loads,
// in both planes of bending, and a bar stretched by a load along it. The
// bar is given as the programs see it: its true end forces and its end
// displacements in local axes, and the loads.
//
//===----------------------------------------------------------------------===//
#include "bar_diagrams.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using results::BarDiagrams;
using results::BarInput;
using results::MemberLoad;
using results::Quantity;
using Kind = results::LoadKind;

constexpr double L = 600.0, EI = 2.1e6 * 8356.0, EA = 2.1e6 * 53.8;

MemberLoad uniform(int axis, double w) { return {Kind::distributed, axis, 0.0, L, w, w}; }
MemberLoad point(int axis, double x, double p) { return {Kind::point, axis, 0.0, 0.0, 0.0, 0.0, x, p}; }

BarInput beam(std::array<double, 12> forces, std::array<double, 12> displacements,
              std::vector<MemberLoad> loads) {
  BarInput in;
  in.length = L;
  in.EA = EA;
  in.EIy = EI;
  in.EIz = EI;
  in.end_forces = forces;
  in.end_displacements = displacements;
  in.loads = std::move(loads);
  return in;
}

// A value against its closed form, to a part in 10^10 of `size`.
void expect_close(double got, double want, double size, const std::string& what) {
  EXPECT_NEAR(got, want, 1e-10 * std::fabs(size) + 1e-300) << what;
}

struct Beam {
  const char* name;
  BarInput in;
  Quantity moment, shear, deflection;
  double moment_mid, moment_end1, shear_end1, deflection_mid;
};

TEST(BarDiagrams, TextbookBeamsGiveTheirMomentsShearsAndMidSpanDeflections) {
  const double q = 12.0, P = 2000.0;  // kgf/cm (down or along +y), kgf
  const double k = 1.0 / EI;
  // Load along -z: the clamps push up (+z); w' = -ry. Load along +y: v' = rz.
  const double ss_q = q * L * L * L / 24.0 * k, ss_p = P * L * L / 16.0 * k;
  const Beam rows[] = {
      {"simply supported, uniform load down",
       beam({0, 0, q * L / 2, 0, 0, 0, 0, 0, q * L / 2, 0, 0, 0},
            {0, 0, 0, 0, ss_q, 0, 0, 0, 0, 0, -ss_q, 0}, {uniform(2, -q)}),
       Quantity::My, Quantity::Vz, Quantity::uz,
       -q * L * L / 8, 0.0, -q * L / 2, -5.0 * q * L * L * L * L / 384.0 * k},
      {"simply supported, point load down at mid-span",
       beam({0, 0, P / 2, 0, 0, 0, 0, 0, P / 2, 0, 0, 0},
            {0, 0, 0, 0, ss_p, 0, 0, 0, 0, 0, -ss_p, 0}, {point(2, L / 2, -P)}),
       Quantity::My, Quantity::Vz, Quantity::uz,
       -P * L / 4, 0.0, -P / 2, -P * L * L * L / 48.0 * k},
      {"clamped, uniform load down",
       beam({0, 0, q * L / 2, 0, -q * L * L / 12, 0, 0, 0, q * L / 2, 0, q * L * L / 12, 0}, {},
            {uniform(2, -q)}),
       Quantity::My, Quantity::Vz, Quantity::uz,
       -q * L * L / 24, q * L * L / 12, -q * L / 2, -q * L * L * L * L / 384.0 * k},
      {"clamped, point load down at mid-span",
       beam({0, 0, P / 2, 0, -P * L / 8, 0, 0, 0, P / 2, 0, P * L / 8, 0}, {},
            {point(2, L / 2, -P)}),
       Quantity::My, Quantity::Vz, Quantity::uz,
       -P * L / 8, P * L / 8, -P / 2, -P * L * L * L / 192.0 * k},
      {"simply supported, uniform load along +y",
       beam({0, -q * L / 2, 0, 0, 0, 0, 0, -q * L / 2, 0, 0, 0, 0},
            {0, 0, 0, 0, 0, ss_q, 0, 0, 0, 0, 0, -ss_q}, {uniform(1, q)}),
       Quantity::Mz, Quantity::Vy, Quantity::uy,
       -q * L * L / 8, 0.0, q * L / 2, 5.0 * q * L * L * L * L / 384.0 * k},
      {"clamped, point load along +y at mid-span",
       beam({0, -P / 2, 0, 0, 0, -P * L / 8, 0, -P / 2, 0, 0, 0, P * L / 8}, {},
            {point(1, L / 2, P)}),
       Quantity::Mz, Quantity::Vy, Quantity::uy,
       -P * L / 8, P * L / 8, P / 2, P * L * L * L / 192.0 * k},
  };
  for (const Beam& b : rows) {
    SCOPED_TRACE(b.name);
    const BarDiagrams d(b.in);
    EXPECT_TRUE(d.loaded());
    expect_close(d.value(b.moment, L / 2), b.moment_mid, b.moment_mid, "moment at mid-span");
    expect_close(d.value(b.moment, 0.0), b.moment_end1, b.moment_mid, "moment at end 1");
    expect_close(d.value(b.moment, L), b.moment_end1, b.moment_mid, "moment at end 2");
    expect_close(d.value(b.shear, 0.0), b.shear_end1, b.shear_end1, "shear at end 1");
    expect_close(d.value(b.shear, L), -b.shear_end1, b.shear_end1, "shear at end 2");
    expect_close(d.value(b.deflection, L / 2), b.deflection_mid, b.deflection_mid, "deflection");
    expect_close(d.value(b.deflection, 0.0), 0.0, b.deflection_mid, "deflection at end 1");
    expect_close(d.value(b.deflection, L), 0.0, b.deflection_mid, "deflection at end 2");

    // The span's extremes are the mid-span values (the sagging moment is the
    // smallest one; a clamped beam's largest stands at its end).
    const results::Extreme m = d.extreme(b.moment), w = d.extreme(b.deflection);
    expect_close(m.min, b.moment_mid, b.moment_mid, "smallest moment");
    EXPECT_NEAR(m.at_min, L / 2, 1e-6);
    expect_close(m.max, b.moment_end1, b.moment_mid, "largest moment");
    EXPECT_NEAR(b.deflection_mid < 0 ? w.at_min : w.at_max, L / 2, 1e-6);
    expect_close(b.deflection_mid < 0 ? w.min : w.max, b.deflection_mid, b.deflection_mid,
                 "extreme deflection");
  }
}

TEST(BarDiagrams, TriangularLoadHasItsMomentPeakOffCentre) {
  // Simply supported, load down growing from 0 at end 1 to q0 at end 2:
  // reactions q0 L / 6 and q0 L / 3, the largest moment q0 L^2 / (9 sqrt 3)
  // at x = L / sqrt 3, mid-span deflection 5 q0 L^4 / (768 E I); end
  // slopes 7 and 8 q0 L^3 / (360 E I).
  const double q0 = 9.0, t = q0 * L * L * L / (360.0 * EI);
  const BarDiagrams d(beam({0, 0, q0 * L / 6, 0, 0, 0, 0, 0, q0 * L / 3, 0, 0, 0},
                           {0, 0, 0, 0, 7 * t, 0, 0, 0, 0, 0, -8 * t, 0},
                           {{Kind::distributed, 2, 0.0, L, 0.0, -q0}}));
  const double peak = q0 * L * L / (9.0 * std::sqrt(3.0));
  const results::Extreme m = d.extreme(Quantity::My);
  expect_close(m.min, -peak, peak, "peak moment");
  EXPECT_NEAR(m.at_min, L / std::sqrt(3.0), 1e-6);
  const double mid = 5.0 * q0 * L * L * L * L / (768.0 * EI);
  expect_close(d.value(Quantity::uz, L / 2), -mid, mid, "mid-span deflection");
  // The shear runs from -q0 L / 6 to q0 L / 3 as a parabola through 0 at the peak.
  EXPECT_NEAR(d.value(Quantity::Vz, L / std::sqrt(3.0)), 0.0, 1e-9);
}

TEST(BarDiagrams, PointForcesAndMomentsMakeTheDiagramsJump) {
  // A moment m about +y at mid-span of a simply supported beam: reactions
  // -+ m / L, the moment diagram m x / L before it and -m (L - x) / L after.
  const double m = 5.0e5, P = 800.0, a = 200.0;
  const BarDiagrams d(beam({0, 0, -m / L, 0, 0, 0, 0, 0, m / L, 0, 0, 0}, {},
                           {{Kind::moment, 1, 0.0, 0.0, 0.0, 0.0, L / 2, m}}));
  expect_close(d.value(Quantity::My, L / 2, results::Side::before), m / 2, m, "before");
  expect_close(d.value(Quantity::My, L / 2, results::Side::after), -m / 2, m, "after");
  const results::Extreme e = d.extreme(Quantity::My);
  expect_close(e.max, m / 2, m, "largest");
  expect_close(e.min, -m / 2, m, "smallest");

  // A bar held at both ends, a force P along it at a: tension P b / L before,
  // compression P a / L after, and the point moves by P a b / (L E A).
  const double b = L - a;
  const BarDiagrams axial(beam({-P * b / L, 0, 0, 0, 0, 0, -P * a / L, 0, 0, 0, 0, 0}, {},
                               {point(0, a, P)}));
  expect_close(axial.value(Quantity::N, a / 2), P * b / L, P, "tension before");
  expect_close(axial.value(Quantity::N, a + b / 2), -P * a / L, P, "compression after");
  expect_close(axial.value(Quantity::ux, a), P * a * b / (L * EA), P * a * b / (L * EA),
               "stretch at the load");

  // Stations show both sides of the jump, in order.
  const auto stations = d.stations(4);
  ASSERT_EQ(stations.size(), 10u);
  EXPECT_DOUBLE_EQ(stations[4].x, L / 2);
  EXPECT_DOUBLE_EQ(stations[5].x, L / 2);
  EXPECT_NEAR(stations[4].values[4] - stations[5].values[4], m, 1e-6);

  // A force P down at an end of a cantilever (its clamp at the other end),
  // as framemodel gives it: the bar's true end forces leave that end free.
  // Just inside, the shear has taken P; at the end itself it is the end's
  // own force, 0; and the stations and extremes show both.
  const BarDiagrams at_end(beam({0, 0, P, 0, -P * L, 0, 0, 0, 0, 0, 0, 0}, {}, {point(2, L, -P)}));
  expect_close(at_end.value(Quantity::Vz, L, results::Side::before), -P, P, "just before the end");
  EXPECT_EQ(at_end.value(Quantity::Vz, L), 0.0) << "at end 2: its force";
  expect_close(at_end.value(Quantity::My, L), 0.0, P * L, "no moment at the free end");
  const results::Extreme shear = at_end.extreme(Quantity::Vz);
  expect_close(shear.min, -P, P, "the shear inside");
  EXPECT_EQ(shear.max, 0.0);
  const auto last = at_end.stations(4);
  ASSERT_EQ(last.size(), 6u);
  EXPECT_DOUBLE_EQ(last[4].x, L);
  EXPECT_EQ(last[5].x, L);
  EXPECT_EQ(last[5].values[2], 0.0);
  const BarDiagrams at_start(beam({0, 0, 0, 0, 0, 0, 0, 0, P, 0, P * L, 0}, {}, {point(2, 0.0, -P)}));
  EXPECT_EQ(at_start.value(Quantity::Vz, 0.0, results::Side::before), 0.0) << "at end 1: minus its force";
  expect_close(at_start.value(Quantity::Vz, 0.0), P, P, "just after the start");
  expect_close(at_start.value(Quantity::Vz, L), P, P, "at end 2");
}

TEST(BarDiagrams, UnloadedBarIsStraightDiagramsAndTheEndCubic) {
  // A cantilever fixed at end 1, tip force F down and a torque at its tip:
  // shear constant, moment linear, twist constant, deflection the cubic
  // w = -F x^2 (3L - x) / (6 E I) through the tip's rotation ry = F L^2 / (2 E I).
  const double F = 300.0, Tq = 4000.0;
  const double tip = -F * L * L * L / (3 * EI), turn = F * L * L / (2 * EI);
  const BarDiagrams d(beam({0, 0, F, -Tq, -F * L, 0, 0, 0, -F, Tq, 0, 0},
                           {0, 0, 0, 0, 0, 0, 0, 0, tip, 0, turn, 0}, {}));
  EXPECT_FALSE(d.loaded());
  for (double x = 0.0; x <= L; x += L / 8) {
    SCOPED_TRACE(x);
    expect_close(d.value(Quantity::Vz, x), -F, F, "shear");
    expect_close(d.value(Quantity::My, x), F * (L - x), F * L, "moment");
    expect_close(d.value(Quantity::T, x), Tq, Tq, "twist");
    expect_close(d.value(Quantity::uz, x), -F * x * x * (3 * L - x) / (6 * EI), tip, "deflection");
  }
  EXPECT_EQ(d.stations(8).size(), 9u);
}

TEST(BarDiagrams, PartialLoadAndLoadsOutsideTheBar) {
  // A cantilever (fixed at end 2, free at end 1) with a uniform load on its
  // last third: nothing before the load, then V and M of the load alone.
  const double q = 5.0, c = 2 * L / 3;
  const double R = q * (L - c);
  // End 2 carries all: Fz2 = R (up), M2y from the load's moment about end 2.
  const BarDiagrams d(beam({0, 0, 0, 0, 0, 0, 0, 0, R, 0, R * (L - c) / 2, 0}, {},
                           {{Kind::distributed, 2, c, L, -q, -q}}));
  expect_close(d.value(Quantity::My, c / 2), 0.0, R * L, "unloaded part");
  expect_close(d.value(Quantity::My, L), R * (L - c) / 2, R * L, "at the fixed end");
  const double x = c + (L - c) / 2;
  expect_close(d.value(Quantity::My, x), q * (x - c) * (x - c) / 2, R * L, "within the load");

  // Zero length, or loads of no extent or value, leave nothing to draw.
  const BarDiagrams none(beam({}, {}, {{Kind::distributed, 2, 100.0, 100.0, -1, -1},
                                       {Kind::point, 1, 0.0, 0.0, 0.0, 0.0, 50.0, 0.0}}));
  EXPECT_FALSE(none.loaded());
  BarInput zero = beam({1, 2, 3, 4, 5, 6}, {}, {uniform(2, -1.0)});
  zero.length = 0.0;
  const BarDiagrams empty(zero);
  EXPECT_EQ(empty.value(Quantity::My, 0.0), 0.0);
}

}  // namespace
