//===- reactions_test.cpp - Support reactions against closed forms -------===//
//
// Plane frames in the XZ plane whose reactions textbooks give: a
// cantilever's fixed end, a fixed-base portal under a sway load, a propped
// beam. Their bars lie along X (orientation point above) or along Z
// (orientation point at -X), where dircos's angles are 0, 90 and 180.
//
//===----------------------------------------------------------------------===//
#include "check_support.hpp"

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

using check_support::check;
using check_support::Files;
using framecheck::Findings;
using framecheck::Reaction;

struct Node {
  double x, z;
  std::array<int, 6> free;  // 1: an unknown
};

struct Bar {
  int a, b;  // nodes, from 0
  const char* E;
  const char* A;
  const char* Jt;
  const char* Iy;
};

constexpr std::array<int, 6> FIXED{0, 0, 0, 0, 0, 0};
constexpr std::array<int, 6> FREE{1, 1, 1, 1, 1, 1};
constexpr std::array<int, 6> IN_PLANE{1, 0, 1, 0, 1, 0};  // ux, uz, rotation about Y

// KARKp0.DAT and COS.DAT of a frame; loads[k] are node k's six components.
Files frame(const std::vector<Node>& nodes, const std::vector<Bar>& bars,
            const std::vector<std::array<double, 6>>& loads) {
  std::vector<std::array<int, 6>> number(nodes.size());
  int neq = 0;
  for (std::size_t k = 0; k < nodes.size(); ++k)
    for (int c = 0; c < 6; ++c) number[k][c] = nodes[k].free[c] ? ++neq : 0;
  std::string e, area, g, length, angles, sections, index, cos = std::to_string(bars.size()) + "\r\n";
  char buf[200];
  for (const Bar& b : bars) {
    const Node &p = nodes[b.a], &q = nodes[b.b];
    const bool along_x = q.z == p.z;
    e += std::string(b.E) + " ";
    area += std::string(b.A) + " ";
    g += "8.1E5 ";
    std::snprintf(buf, sizeof buf, "%.9g ", std::fabs(along_x ? q.x - p.x : q.z - p.z));
    length += buf;
    angles += along_x ? "0 90 90 90 0 90 90 90 0\r\n" : "90 90 0 90 0 90 180 90 90\r\n";
    sections += std::string(b.Jt) + " " + b.Iy + " 800.\r\n";
    for (int end = 0; end < 2; ++end)
      for (int c = 0; c < 6; ++c) index += std::to_string(number[end ? b.b : b.a][c]) + " ";
    index += "\r\n";
    const double x3 = along_x ? p.x : p.x - 100, z3 = along_x ? p.z + 100 : p.z;
    std::snprintf(buf, sizeof buf, "%g %g %g  0 0 0  %g %g %g\r\n", p.x, q.x, x3, p.z, q.z, z3);
    cos += buf;
  }
  std::string load;
  for (std::size_t k = 0; k < nodes.size(); ++k)
    for (int c = 0; c < 6; ++c)
      if (number[k][c]) load += std::to_string(loads[k][c]) + " ";
  const std::string model = "CLOSED FORM\r\n" + std::to_string(neq) + " " +
                            std::to_string(bars.size()) + "\r\n" + e + "\r\n" + area + "\r\n" + g +
                            "\r\n" + length + "\r\n" + angles + sections + index + load + "\r\n";
  return {{"KARKp0.DAT", model}, {"COS.DAT", cos}};
}

// The reaction holding bar end (bar, end).
const Reaction& at(const Findings& f, int bar, int end) {
  for (const Reaction& r : f.reactions)
    for (const auto& e : r.ends)
      if (e[0] == bar && e[1] == end) return r;
  ADD_FAILURE() << "no reaction at bar " << bar << " end " << end;
  static const Reaction none;
  return none;
}

void expect_near(const std::array<double, 3>& want, const std::array<double, 3>& got, double tol) {
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(want[k], got[k], tol) << "component " << k;
}

TEST(Reactions, CantileverFixedEndCarriesEveryTipLoad) {
  // RHS 200x100x6.3, 250 cm along X; tip forces P and moments M.
  const double L = 250;
  const std::array<double, 6> tip{10, 20, -800, -4000, 300, 500};
  const Files files = frame({{0, 0, FIXED}, {L, 0, FREE}}, {{0, 1, "2.1E6", "35.8", "1522.", "1829."}},
                            {{}, tip});
  // The wall holds -P and -(M + r x P) with r = (L, 0, 0).
  const std::array<double, 3> force{-tip[0], -tip[1], -tip[2]};
  const std::array<double, 3> moment{-tip[3], -(tip[4] - L * tip[2]), -(tip[5] + L * tip[1])};

  Files without_geometry = files;
  without_geometry.erase("COS.DAT");
  for (const Files& fs : {files, without_geometry}) {
    const bool nodes = fs.count("COS.DAT") != 0;
    SCOPED_TRACE(nodes ? "with COS.DAT" : "without COS.DAT");
    const Findings f = check(fs);
    EXPECT_TRUE(f.warnings.empty()) << check_support::all_warnings(f);
    ASSERT_EQ(1u, f.reactions.size());
    const Reaction& r = f.reactions[0];
    EXPECT_EQ((std::vector<std::array<int, 2>>{{1, 1}}), r.ends);
    expect_near(force, r.force, 1e-9);
    expect_near(moment, r.moment, 1e-6);
    EXPECT_EQ(nodes, r.xyz.has_value());
    EXPECT_EQ(nodes, f.equilibrium.has_value());
    if (nodes) {
      expect_near({0, 0, 0}, *r.xyz, 0);
      for (double v : *f.equilibrium) EXPECT_NEAR(0, v, 1e-6);
    }
  }
}

TEST(Reactions, FixedBasePortalUnderSwayLoad) {
  // Columns h with Ic, beam L with Ib; areas large enough that the closed
  // form, which ignores shortening, holds to 1e-4 (far larger ones cost
  // framecalc its precision: the axial stiffness swamps the bending).
  const double h = 400, L = 600, Ic = 5696, Ib = 8356, H = 1000;
  const Files files = frame({{0, 0, FIXED}, {0, h, IN_PLANE}, {L, h, IN_PLANE}, {L, 0, FIXED}},
                            {{0, 1, "2.1E6", "5E3", "59.3", "5696."},
                             {1, 2, "2.1E6", "5E3", "20.1", "8356."},
                             {3, 2, "2.1E6", "5E3", "59.3", "5696."}},
                            {{}, {H, 0, 0, 0, 0, 0}, {}, {}});
  const double k = (Ib / L) / (Ic / h);
  const double base_moment = H * h * (1 + 3 * k) / (2 * (1 + 6 * k));
  const double vertical = (H * h - 2 * base_moment) / L;

  const Findings f = check(files);
  EXPECT_TRUE(f.warnings.empty()) << check_support::all_warnings(f);
  const double tol = 1e-4;
  expect_near({-H / 2, 0, -vertical}, at(f, 1, 1).force, tol * H);
  expect_near({0, -base_moment, 0}, at(f, 1, 1).moment, tol * base_moment);
  expect_near({-H / 2, 0, vertical}, at(f, 3, 1).force, tol * H);
  expect_near({0, -base_moment, 0}, at(f, 3, 1).moment, tol * base_moment);
  // The beam's ends are held out of the plane only, and carry nothing there.
  for (const Reaction* r : {&at(f, 1, 2), &at(f, 2, 2)}) {
    expect_near({0, 0, 0}, r->force, 1e-9 * H);
    expect_near({0, 0, 0}, r->moment, 1e-9 * base_moment);
  }
}

TEST(Reactions, ProppedBeamUnderMidSpanLoad) {
  // Fixed at A, on a roller at B, P at mid-span: 11P/16 and 3PL/16 at A, 5P/16 at B.
  const double L = 600, P = 2000;
  const Files files = frame({{0, 0, FIXED}, {L / 2, 0, IN_PLANE}, {L, 0, {1, 0, 0, 0, 1, 0}}},
                            {{0, 1, "2.1E6", "53.8", "20.1", "8356."},
                             {1, 2, "2.1E6", "53.8", "20.1", "8356."}},
                            {{}, {0, 0, -P, 0, 0, 0}, {}});
  const Findings f = check(files);
  EXPECT_TRUE(f.warnings.empty()) << check_support::all_warnings(f);
  expect_near({0, 0, 11 * P / 16}, at(f, 1, 1).force, 1e-7 * P);
  expect_near({0, -3 * P * L / 16, 0}, at(f, 1, 1).moment, 1e-7 * P * L);
  expect_near({0, 0, 5 * P / 16}, at(f, 2, 2).force, 1e-7 * P);
  expect_near({0, 0, 0}, at(f, 2, 2).moment, 1e-7 * P * L);
}

TEST(Reactions, EndsAtOnePointAreOneSupportNode) {
  // The building frame: at each corner of the ground floor a column, and at
  // two of them a wall diagonal too, rise from the foundation.
  const Findings f = check(check_support::example_files("building-frame"));
  ASSERT_EQ(4u, f.reactions.size());
  EXPECT_EQ((std::vector<std::array<int, 2>>{{1, 1}, {9, 1}}), at(f, 1, 1).ends);
  expect_near({0, 0, 0}, *at(f, 1, 1).xyz, 0);
  expect_near({600, 500, 0}, *at(f, 3, 1).xyz, 0);
  // Together they carry the twelve floor loads: 4000 kgf down at each node
  // and 1000 kgf of wind along X at two nodes of each floor.
  std::array<double, 3> total{};
  for (const Reaction& r : f.reactions)
    for (int k = 0; k < 3; ++k) total[k] += r.force[k];
  expect_near({-6000, 0, 48000}, total, 1e-6);
}

}  // namespace
