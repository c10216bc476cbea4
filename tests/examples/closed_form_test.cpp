//===- closed_form_test.cpp - Shipped examples against hand formulas -----===//
//
// The expected reports of examples/ are byte-compared with fresh runs by the
// example tests; here the same reports are read back and held against what a
// structural engineer would check by hand: textbook deflections, stiffness
// coefficients, end forces, support reactions by statics, and equilibrium of
// the bar end forces at every unknown displacement. Displacements are printed
// with 4 significant digits and end forces with 5: every value read carries
// the half unit of its last digit as its error, and a formula must hold
// within that error plus 1E-5 for the single-precision arithmetic.
//
//===----------------------------------------------------------------------===//
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cp866.hpp"

namespace {

constexpr auto INPUT_HEADING = textio::cp866("ИCXOДHЫE ДAHHЫE");
constexpr auto INDEX_HEADING = textio::cp866("MATPИЦA ИHДEKCOB");
constexpr auto LOAD_HEADING = textio::cp866("BEKTOP HAГPУЗKИ");
constexpr auto QUERY_TEXT = textio::cp866("КОЭФФИЦИЕНТ ЖECTKOCTИ I=");
constexpr auto ERROR_TEXT = textio::cp866("ПAPAMETP OШИБKИ=");
constexpr auto BAR_HEADING = textio::cp866("ЛOKAЛЬHЫE УЗЛOBЫE УCИЛИЯ B");

// A value read from the report, with what printing may have cut off it.
struct Printed {
  double v = 0, err = 0;
  Printed operator+(Printed o) const { return {v + o.v, err + o.err}; }
  Printed operator-(Printed o) const { return {v - o.v, err + o.err}; }
  friend Printed operator*(double k, Printed p) { return {k * p.v, std::abs(k) * p.err}; }
};

// Half a unit in the last of `digits` significant digits of v.
double half_unit(double v, int digits) {
  if (v == 0) return 0;
  return 0.5 * std::pow(10.0, std::floor(std::log10(std::abs(v))) + 1 - digits);
}
Printed printed(double v, int digits) { return {v, half_unit(v, digits)}; }

// The parts of "KARK00.RES" that the checks need.
struct Report {
  int NEQ = 0, NBARS = 0, JH = 0, MM = 0, I = 0, J = 0, ERRPAR = 0;
  double coefficient = 0;
  std::vector<double> EMOD, AREA, BLEN;       // as echoed
  std::vector<std::array<double, 9>> angle;   // degrees, as echoed
  std::vector<std::array<int, 12>> index;
  std::vector<double> load, disp;
  std::vector<std::array<double, 12>> force;  // local end forces

  Printed u(int n) const { return printed(disp.at(n - 1), 4); }
  Printed K() const { return printed(coefficient, 4); }
  Printed local(int bar, int K) const { return printed(force.at(bar - 1).at(K - 1), 5); }
  Printed global(int bar, int K) const;
  double rounding(int bar) const;
};

// Component K (1..12) of a bar's end forces in global axes. The report gives
// them in local axes, rotated by the cosines of the bar's angles; these are
// undone with the inverse of that matrix, since angles rounded to 0.01 degree
// leave it a little short of orthogonal.
Printed Report::global(int bar, int K) const {
  const auto& a = angle.at(bar - 1);
  double l[3][3];
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) l[r][c] = std::cos(a[3 * r + c] * std::numbers::pi / 180.0);
  double inv[3][3];
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      int r1 = (c + 1) % 3, r2 = (c + 2) % 3, c1 = (r + 1) % 3, c2 = (r + 2) % 3;
      inv[r][c] = l[r1][c1] * l[r2][c2] - l[r1][c2] * l[r2][c1];
    }
  double det = l[0][0] * inv[0][0] + l[0][1] * inv[1][0] + l[0][2] * inv[2][0];
  int first = (K - 1) / 3 * 3, row = (K - 1) % 3;
  Printed sum;
  for (int j = 0; j < 3; ++j) sum = sum + inv[row][j] / det * local(bar, first + j + 1);
  return sum;
}

// The bar's end forces are sums of stiffness times displacement formed in
// single precision. The largest such terms are the axial ones, E A/L times a
// translation of the bar's ends, which can be far larger than the force they
// add up to (a deep girder's posts shorten little but move a lot); each end
// force may carry a few roundings of that size.
double Report::rounding(int bar) const {
  double largest = 0;
  for (int K : {1, 2, 3, 7, 8, 9})
    if (int n = index.at(bar - 1)[K - 1]) largest = std::max(largest, std::abs(disp.at(n - 1)));
  return 4 * std::ldexp(EMOD.at(bar - 1) * AREA.at(bar - 1) / BLEN.at(bar - 1) * largest, -24);
}

// A field of `width` columns starting at column `col` (from 1).
std::string field(const std::string& line, int col, int width) {
  if (static_cast<int>(line.size()) < col - 1 + width) return {};
  return line.substr(col - 1, width);
}
double real_at(const std::string& line, int col, int width) {
  std::string f = field(line, col, width);
  EXPECT_NE(f.find_first_not_of(' '), std::string::npos) << "no value at column " << col << " of [" << line << "]";
  return std::strtod(f.c_str(), nullptr);
}
int int_at(const std::string& line, int col, int width) {
  return static_cast<int>(std::strtol(field(line, col, width).c_str(), nullptr, 10));
}

std::string example_file(const std::string& example, const std::string& name) {
  return std::string(EXAMPLES_DIR) + "/" + example + "/" + name;
}

Report read_report(const std::string& example) {
  std::ifstream in(example_file(example, "expected/KARK00.RES"), std::ios::binary);
  EXPECT_TRUE(in) << "no expected report for " << example;
  std::stringstream text;
  text << in.rdbuf();
  std::vector<std::string> lines;
  std::string all = text.str();
  for (std::size_t at = 0, end; (end = all.find("\r\n", at)) != std::string::npos; at = end + 2)
    lines.push_back(all.substr(at, end - at));

  auto find = [&](std::string_view text, std::size_t from) {
    for (std::size_t k = from; k < lines.size(); ++k)
      if (lines[k].find(text) != std::string::npos) return k;
    ADD_FAILURE() << "report of " << example << " lacks a line";
    return lines.size();
  };
  auto line = [&](std::size_t k) -> const std::string& {
    static const std::string none;
    return k < lines.size() ? lines[k] : none;
  };
  auto reals = [&](std::size_t first, int count, std::vector<double>& out) {
    for (int v = 0; v < count; ++v) out.push_back(real_at(line(first + v / 10), 2 + 12 * (v % 10), 12));
    return first + (count + 9) / 10;
  };

  Report r;
  std::size_t k = find(INPUT_HEADING.view(), 0) + 3;
  r.NEQ = int_at(line(k), 2, 3);
  r.NBARS = int_at(line(k), 5, 3);
  std::vector<double> GMOD;
  k = reals(reals(reals(reals(k + 1, r.NBARS, r.EMOD), r.NBARS, r.AREA), r.NBARS, GMOD), r.NBARS, r.BLEN);
  for (int b = 0; b < r.NBARS; ++b) {
    auto& a = r.angle.emplace_back();
    for (int c = 0; c < 9; ++c) a[c] = real_at(line(k + b), 2 + 8 * c, 8);
  }
  k = find(INDEX_HEADING.view(), k) + 1;
  for (int b = 0; b < r.NBARS; ++b) {
    auto& row = r.index.emplace_back();
    for (int c = 0; c < 12; ++c) row[c] = int_at(line(k + b), 2 + 3 * c, 3);
  }
  k = find(LOAD_HEADING.view(), k) + 2;
  reals(k, r.NEQ, r.load);
  k = find("     JH=", k);
  r.JH = int_at(line(k), 9, 3);
  // Above 9999, MM fills its field with asterisks: -1 here.
  r.MM = field(line(k), 15, 4) == "****" ? -1 : int_at(line(k), 15, 4);
  k = find(QUERY_TEXT.view(), k);
  r.I = int_at(line(k), 30, 3);
  r.J = int_at(line(k), 36, 3);
  r.coefficient = real_at(line(k), 44, 12);
  k = find(ERROR_TEXT.view(), k);
  r.ERRPAR = int_at(line(k), 22, 2);
  reals(k + 1, r.NEQ, r.disp);
  for (int b = 0; b < r.NBARS; ++b) {
    k = find(BAR_HEADING.view(), k) + 1;
    auto& f = r.force.emplace_back();
    for (int K = 0; K < 12; ++K) {
      const std::string& l = line(k + K / 6);
      int pair = K % 6;
      EXPECT_EQ(K + 1, int_at(l, 6 + 20 * pair, 2));
      f[K] = real_at(l, 9 + 20 * pair, 12);
    }
  }
  return r;
}

constexpr double E = 2.1E6, G = 8.1E5;  // steel, kgf/cm2
constexpr double SINGLE = 1E-5;         // what single-precision solving may lose

// The formula's value within the printing error of the report's value, plus
// the single-precision allowance.
#define EXPECT_PRINTED(want, got)                                                   \
  do {                                                                              \
    Printed p_ = (got);                                                             \
    EXPECT_NEAR(want, p_.v, p_.err + SINGLE * std::abs(want)) << #got;              \
  } while (0)

struct Section { double A, Jt, Iy, Iz; };
constexpr Section RHS200x100 = {35.8, 1522., 1829., 613.};
constexpr Section IPE300 = {53.8, 20.1, 8356., 604.};
constexpr Section IPE240 = {39.1, 12.9, 3892., 284.};
constexpr Section HEB200 = {78.1, 59.3, 5696., 2003.};
constexpr Section HEB160 = {54.3, 31.2, 2492., 889.};

// Sway of a fixed-base portal (columns h, EIc, EAc; beam L, EIb) under a
// horizontal load H at beam level, with the columns' shortening, which the
// textbook formula H h^3/(12 E Ic) (2 + 3k)/(1 + 6k), k = (Ib/L)/(Ic/h),
// neglects. Antisymmetric half: equal sway and equal joint rotations, the
// column tops moving up and down by v; three equations in sway, rotation, v.
double portal_sway(double H, double h, double L, const Section& column, const Section& beam) {
  double kc = E * column.Iy / h, kb = E * beam.Iy / L;
  double a11 = 24 * kc / (h * h), a12 = 12 * kc / h;
  double a22 = 8 * kc + 12 * kb, a23 = 24 * kb / L;
  double a33 = 2 * E * column.A / h + 48 * kb / (L * L);
  double rotation_per_sway = -a12 / (a22 - a23 * a23 / a33);
  return H / (a11 + a12 * rotation_per_sway);
}
double textbook_portal_sway(double H, double h, double L, const Section& column, const Section& beam) {
  double k = (beam.Iy / L) / (column.Iy / h);
  return H * h * h * h / (12 * E * column.Iy) * (2 + 3 * k) / (1 + 6 * k);
}

TEST(Examples, CantileverTipLoadBendsAndTwists) {
  Report r = read_report("cantilever");
  const double P = 800, T = -4000, L = 250;  // load down, 5 cm off the axis
  const Section s = RHS200x100;
  EXPECT_PRINTED(-P * L * L * L / (3 * E * s.Iy), r.u(3));
  EXPECT_PRINTED(T * L / (G * s.Jt), r.u(4));
  EXPECT_PRINTED(P * L * L / (2 * E * s.Iy), r.u(5));
  EXPECT_EQ(3, r.I);
  EXPECT_EQ(5, r.J);
  EXPECT_PRINTED(6 * E * s.Iy / (L * L), r.K());
  // The wall holds the load, its torque and the moment P L.
  EXPECT_PRINTED(P, r.local(1, 3));
  EXPECT_PRINTED(-T, r.local(1, 4));
  EXPECT_PRINTED(-P * L, r.local(1, 5));
  EXPECT_PRINTED(-P, r.local(1, 9));
  EXPECT_PRINTED(T, r.local(1, 10));
}

TEST(Examples, SimpleBeamMidSpanLoad) {
  Report r = read_report("simple-beam");
  const double P = 2000, L = 600;
  const double EI = E * IPE300.Iy;
  EXPECT_PRINTED(P * L * L / (16 * EI), r.u(1));   // rotation at the pin
  EXPECT_PRINTED(-P * L * L * L / (48 * EI), r.u(3));
  EXPECT_PRINTED(-P * L * L / (16 * EI), r.u(6));  // rotation at the roller
  EXPECT_PRINTED(24 * EI / ((L / 2) * (L / 2) * (L / 2)), r.K());
  EXPECT_PRINTED(P / 2, r.local(1, 3));            // reactions
  EXPECT_PRINTED(P / 2, r.local(2, 9));
  EXPECT_PRINTED(-P * L / 4, r.local(1, 11));      // moment under the load
  EXPECT_PRINTED(P * L / 4, r.local(2, 5));
}

TEST(Examples, PortalFrameSway) {
  Report r = read_report("portal-frame");
  const double H = 1000, h = 400, L = 600;
  Printed sway = 0.5 * (r.u(1) + r.u(4));
  EXPECT_PRINTED(portal_sway(H, h, L, HEB200, IPE300), sway);
  EXPECT_NEAR(textbook_portal_sway(H, h, L, HEB200, IPE300), sway.v, 2E-3 * sway.v);
  EXPECT_EQ(3, r.I);
  EXPECT_EQ(6, r.J);
  EXPECT_PRINTED(2 * E * IPE300.Iy / L, r.K());
  EXPECT_PRINTED(-H, r.global(1, 1) + r.global(3, 1));  // base shear
}

// Largest end force (first = 1) or end moment (first = 4) of a bar.
double largest(const Report& r, int bar, int first) {
  double m = 0;
  for (int K : {first, first + 1, first + 2, first + 6, first + 7, first + 8})
    m = std::max(m, std::abs(r.local(bar, K).v));
  return m;
}

TEST(Examples, TableFrameShortensAndSways) {
  Report r = read_report("table-frame");
  const double P = 3000, H = 500, h = 350, Lx = 400, Ly = 300;
  // Each side along X is a portal carrying H (corners 1-2 and 4-3); the
  // cross beams carry nothing.
  for (auto [a, b] : {std::pair{1, 2}, std::pair{4, 3}}) {
    int n = 6 * (a - 1), m = 6 * (b - 1);
    EXPECT_PRINTED(portal_sway(H, h, Lx, HEB160, IPE240), 0.5 * (r.u(n + 1) + r.u(m + 1)));
    EXPECT_PRINTED(-P * h / (E * HEB160.A), 0.5 * (r.u(n + 3) + r.u(m + 3)));
  }
  for (int bar : {6, 8})
    for (int K = 1; K <= 12; ++K) {
      int kind = (K - 1) % 6 < 3 ? 1 : 4;
      EXPECT_NEAR(0, r.local(bar, K).v, SINGLE * largest(r, 5, kind)) << "bar " << bar << " K " << K;
    }
  EXPECT_PRINTED(E * HEB160.A / h + 12 * E * IPE240.Iy / (Lx * Lx * Lx) + 12 * E * IPE240.Iy / (Ly * Ly * Ly),
                 r.K());
}

TEST(Examples, BuildingFrameBaseReactions) {
  Report r = read_report("building-frame");
  EXPECT_EQ(30, r.NBARS);
  EXPECT_LE(r.NEQ, 105);
  EXPECT_LE(r.JH, 50);
  const double H = 1000, W = 4000, storey = 350, X = 600, Y = 500;
  const int base[] = {1, 2, 3, 4, 9, 10};  // ground-floor columns and braces
  Printed Fx, Fy, Fz, My;
  for (int bar : base) {
    Fx = Fx + r.global(bar, 1);
    Fy = Fy + r.global(bar, 2);
    Fz = Fz + r.global(bar, 3);
    My = My + r.global(bar, 5);
  }
  My = My - X * (r.global(2, 3) + r.global(3, 3));  // columns 2 and 3 stand at x = 600
  EXPECT_PRINTED(-6 * H, Fx);
  EXPECT_NEAR(0, Fy.v, Fy.err + SINGLE * 6 * H);
  EXPECT_PRINTED(12 * W, Fz);
  // Moment about the Y axis through the origin: wind at 2 nodes of each
  // floor, weight at every node, 6 of them at x = 600. The braces' angles
  // were copied to 0.01 degree, so each brace points up to about 0.005 degree
  // off the line of its nodes, which shifts its forces' moment by up to
  // 2 x 0.005 degree x its length x its force.
  double off_line = 0;
  for (int bar = 9; bar <= 30; bar += 10)
    for (int brace : {bar, bar + 1}) {
      double f = std::hypot(r.local(brace, 7).v, r.local(brace, 8).v, r.local(brace, 9).v);
      off_line += 2 * 0.005 * std::numbers::pi / 180 * std::hypot(X, storey) * f;
    }
  double moment = -(2 * H * storey * (1 + 2 + 3) + 6 * W * X);
  EXPECT_NEAR(moment, My.v, My.err + off_line + SINGLE * std::abs(moment));
  EXPECT_EQ(69, r.I);
  EXPECT_PRINTED(E * HEB200.A / storey + 12 * E * IPE300.Iy / (X * X * X) + 12 * E * IPE300.Iy / (Y * Y * Y),
                 r.K());
}

TEST(Examples, VierendeelGirderReactions) {
  Report r = read_report("vierendeel-girder");
  EXPECT_GT(r.NEQ, 105);
  const double P = 2000, Q = 3000, span = 1800, panel = 200;
  // Statics: 8 deck loads at the bottom nodes, Q on the top chord at x = 400.
  double right = (P * panel * (1 + 2 + 3 + 4 + 5 + 6 + 7 + 8) + Q * 2 * panel) / span;
  double left = 8 * P + Q - right;
  // The chords and posts move up to 3.3 cm as a whole, so their end forces
  // carry the roundings of E A/L times that (Report::rounding), and a
  // reaction gathers the unbalance of every node: allow the roundings of all
  // bars.
  double rounding = 0;
  for (int bar = 1; bar <= r.NBARS; ++bar) rounding += r.rounding(bar);
  Printed A = r.global(1, 3) + r.global(2, 3);    // post 0 and chord 1 at the pin
  Printed B = r.global(26, 9) + r.global(28, 3);  // chord 9 and post 9 at the roller
  Printed Fx = r.global(1, 1) + r.global(2, 1);
  EXPECT_NEAR(left, A.v, A.err + rounding);
  EXPECT_NEAR(right, B.v, B.err + rounding);
  EXPECT_NEAR(0, Fx.v, Fx.err + rounding);
  EXPECT_PRINTED(2 * 12 * E * HEB200.Iy / (panel * panel * panel) + E * HEB160.A / 150, r.K());
}

TEST(Examples, OfficeBuildingBaseReactions) {
  Report r = read_report("office-building");
  EXPECT_EQ(318, r.NBARS);
  EXPECT_EQ(720, r.NEQ);
  EXPECT_GT(r.JH, 100);
  // Six storeys of 53 bars: 20 columns on a grid of 5 x 4 nodes (x = 600 i),
  // 16 beams along X, 15 along Y, and 2 diagonals from x = 600 at the
  // bottom. 3000 kgf down at every floor node, 500 kgf of wind along X at
  // the 4 nodes of each floor at x = 0.
  const double H = 500, W = 3000, storey = 350, X = 600, Y = 500;
  const int per_storey = 53, floors = 6, windward = 4 * floors, floor_nodes = 20 * floors;
  std::vector<std::pair<int, double>> base;  // bar and its x at the base
  for (int k = 1; k <= 20; ++k) base.push_back({k, X * ((k - 1) % 5)});
  base.push_back({52, X});
  base.push_back({53, X});
  // Each end force may carry the roundings of its bar's axial terms
  // (Report::rounding): the columns carry 18000 kgf and move 0.1 cm.
  Printed Fx, Fy, Fz, My;
  double rounding = 0, moment_rounding = 0;
  for (auto [bar, x] : base) {
    Fx = Fx + r.global(bar, 1);
    Fy = Fy + r.global(bar, 2);
    Fz = Fz + r.global(bar, 3);
    My = My + r.global(bar, 5) - x * r.global(bar, 3);
    rounding += r.rounding(bar);
    moment_rounding += x * r.rounding(bar);
  }
  EXPECT_NEAR(-windward * H, Fx.v, Fx.err + rounding);
  EXPECT_NEAR(0, Fy.v, Fy.err + rounding);
  EXPECT_NEAR(floor_nodes * W, Fz.v, Fz.err + rounding);
  // About the Y axis through the origin: the wind at the heights of the
  // floors, the weights at the x of their nodes (0 .. 2400, 24 nodes each);
  // the diagonals' copied angles shift their forces as in the building frame.
  double off_line = 0;
  for (int s = 0; s < floors; ++s)
    for (int brace : {per_storey * s + 52, per_storey * s + 53}) {
      double f = std::hypot(r.local(brace, 7).v, r.local(brace, 8).v, r.local(brace, 9).v);
      off_line += 2 * 0.005 * std::numbers::pi / 180 * std::hypot(X, storey) * f;
    }
  double moment = -(4 * H * storey * (1 + 2 + 3 + 4 + 5 + 6) + 24 * W * X * (0 + 1 + 2 + 3 + 4));
  EXPECT_NEAR(moment, My.v, My.err + off_line + moment_rounding + SINGLE * std::abs(moment));
  // The top corner at the origin, vertically: the column's axial stiffness
  // and the shear stiffness of one beam along X and one along Y.
  EXPECT_EQ(603, r.I);
  EXPECT_EQ(603, r.J);
  EXPECT_PRINTED(E * HEB200.A / storey + 12 * E * IPE300.Iy / (X * X * X) + 12 * E * IPE240.Iy / (Y * Y * Y),
                 r.K());
}

class Equilibrium : public testing::TestWithParam<const char*> {};

// K u = load, row by row: the end forces that meet at an unknown, turned back
// into global axes, add up to the load along it. Besides the printing error,
// a sum may carry the roundings of its bars' axial terms and the
// single-precision noise of the largest end force (or moment) of the frame.
TEST_P(Equilibrium, EndForcesBalanceTheLoadAtEveryUnknown) {
  Report r = read_report(GetParam());
  ASSERT_EQ(r.NBARS, static_cast<int>(r.force.size()));
  EXPECT_EQ(0, r.ERRPAR);
  const int MM = (r.JH + 1) * r.NEQ - r.JH * (r.JH + 1) / 2;
  if (r.MM >= 0)
    EXPECT_EQ(MM, r.MM);
  else
    EXPECT_GT(MM, 9999);
  double frame_largest[2] = {0, 0};
  for (int bar = 1; bar <= r.NBARS; ++bar)
    for (int kind : {0, 1}) frame_largest[kind] = std::max(frame_largest[kind], largest(r, bar, 1 + 3 * kind));
  for (int n = 1; n <= r.NEQ; ++n) {
    Printed sum;
    int kind = 0;
    double rounding = 0;
    for (int bar = 1; bar <= r.NBARS; ++bar)
      for (int K = 1; K <= 12; ++K)
        if (r.index[bar - 1][K - 1] == n) {
          sum = sum + r.global(bar, K);
          kind = (K - 1) % 6 < 3 ? 0 : 1;
          rounding += r.rounding(bar);
        }
    EXPECT_NEAR(r.load[n - 1], sum.v, sum.err + rounding + SINGLE * frame_largest[kind]) << "unknown " << n;
  }
}

INSTANTIATE_TEST_SUITE_P(Examples, Equilibrium,
                         testing::Values("cantilever", "simple-beam", "portal-frame", "table-frame",
                                         "building-frame", "vierendeel-girder", "office-building"),
                         [](const auto& info) {
                           std::string name = info.param;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

}  // namespace
