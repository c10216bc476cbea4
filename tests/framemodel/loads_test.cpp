//===- loads_test.cpp - Loads on bars: local pieces, nodal equivalents ---===//
//
// Whatever the axes a load is given in, its equivalent nodal loads -T^T Q_f
// must carry the same total force and the same moment about any point as the
// load itself; a bar clamped at both ends passes all of them to its held
// components, which MODEL.JSON keeps.
//
//===----------------------------------------------------------------------===//
#include "model_support.hpp"

#include <cmath>

namespace {

using model_support::with;

constexpr double KN = 1000 / 9.80665;  // kgf

// One inclined bar A (0, 0, 0) to B (3, 0, 4) m, both ends fixed, and one
// load case holding `loads` (TOML bar loads) and `extra` keys.
std::string inclined(const std::string& loads, const std::string& extra = "") {
  const std::string head = with(with(model_support::HEAD, "G = 8.1e7 }", "G = 8.1e7, density = 78.5 }"), "A = 1e-3", "A = 1e-2");
  return head + "[nodes]\nA = [0, 0, 0]\nB = [3, 0, 4]\n" + model_support::bar("A", "B") +
         "[supports]\nA = \"fixed\"\nB = \"fixed\"\n[[load_cases]]\nname = \"one\"\n" + extra + "bar_loads = [" + loads + "]\n";
}

struct Totals {
  framemodel::Vec3 force{}, moment{};  // global, moments about A (cm)
};

// The held loads of the case as a force and a moment about A.
Totals held_totals(const model_support::Steps& s, const framemodel::CaseLoads& c) {
  Totals t;
  for (const auto& [node, held] : c.held) {
    const framemodel::Vec3& r = s.m.nodes[node].xyz;
    const auto& f = held.member;
    for (int k = 0; k < 3; ++k) t.force[k] += f[k];
    t.moment[0] += f[3] + r[1] * f[2] - r[2] * f[1];
    t.moment[1] += f[4] + r[2] * f[0] - r[0] * f[2];
    t.moment[2] += f[5] + r[0] * f[1] - r[1] * f[0];
  }
  return t;
}

TEST(Loads, EquivalentNodalLoadsCarryTheLoadsForceAndMoment) {
  // The bar is 5 m long; its projection square to Z is 3 m, square to X 4 m.
  const struct {
    const char* what;
    std::string model;
    framemodel::Vec3 force;   // kN
    framemodel::Vec3 moment;  // kN m about A
  } rows[] = {
      {"uniform, global, per length", inclined("{ bars = [1], uniform = [0, 0, -10] }"), {0, 0, -50}, {0, 75, 0}},
      {"uniform, global, per projected length", inclined("{ bars = [1], uniform = [0, 0, -10], per = \"projected\" }"),
       {0, 0, -30}, {0, 45, 0}},
      {"uniform along X, per projected length", inclined("{ bars = [1], uniform = [2, 0, 0], per = \"projected\" }"),
       {8, 0, 0}, {0, 16, 0}},
      {"uniform, local z", inclined("{ bars = [1], uniform = [0, 0, -10], axes = \"local\" }"),
       // local z is (-0.8, 0, 0.6): 50 kN along -z at the middle (1.5, 0, 2)
       {40, 0, -30}, {0, 125, 0}},
      {"point, global, across the plane", inclined("{ bars = [1], point = { at = 2.5, force = [0, 6, 0] } }"),
       {0, 6, 0}, {-12, 0, 9}},
      {"couple, global", inclined("{ bars = [1], moment = { at = 1, moment = [1, 2, 3] } }"), {0, 0, 0}, {1, 2, 3}},
      {"trapezoid, global, part of the bar",
       inclined("{ bars = [1], trapezoid = { from = 1, to = 4, w1 = [0, 0, -3], w2 = [0, 0, -6] } }"),
       // 13.5 kN; its centroid 1 + 3 * (3 + 12) / (3 * 9) = 2.6667 m along the bar
       {0, 0, -13.5}, {0, 13.5 * 0.6 * (1 + 3 * 15.0 / 27), 0}},
      {"self-weight", inclined("", "self_weight = [0, 0, -1]\n"), {0, 0, -3.925}, {0, 3.925 * 1.5, 0}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    const auto s = model_support::steps(row.model);
    EXPECT_EQ(0, s.n.neq);
    const framemodel::CaseLoads c = framemodel::case_loads(s.m, s.m.cases[0], s.axes, s.r, s.n);
    const Totals t = held_totals(s, c);
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(row.force[k] * KN, t.force[k], 1e-9 * KN) << "force " << k;
      EXPECT_NEAR(row.moment[k] * KN * 100, t.moment[k], 1e-7 * KN * 100) << "moment " << k;
    }
    ASSERT_EQ(1u, c.fixed_end_forces.count(1));
  }
}

TEST(Loads, GlobalLoadsBecomeLocalPieces) {
  const auto s = model_support::steps(inclined("{ bars = [1], uniform = [0, 0, -10] }"));
  const auto c = framemodel::case_loads(s.m, s.m.cases[0], s.axes, s.r, s.n);
  const auto& pieces = c.member_loads.at(1);
  ASSERT_EQ(2u, pieces.size());  // along local x and z; nothing along y
  EXPECT_EQ(0, pieces[0].axis);
  EXPECT_NEAR(-10 * 0.8 * KN / 100, pieces[0].w1, 1e-12);
  EXPECT_EQ(2, pieces[1].axis);
  EXPECT_NEAR(-10 * 0.6 * KN / 100, pieces[1].w2, 1e-12);
  EXPECT_EQ(0, pieces[1].x1);
  EXPECT_EQ(500, pieces[1].x2);
}

TEST(Loads, NodalLoadsOnHeldComponentsAreKeptForTheReactions) {
  std::string text = with(model_support::FRAME, "nodal = [ { node = \"C\", force = [0, 0, -1] } ]",
                          "nodal = [ { node = \"C\", force = [0, 0, -1] }, { node = \"A\", force = [2, 0, 0], "
                          "moment = [0, 3, 0] }, { node = \"C\", force = [0, 0, -1] } ]");
  const auto s = model_support::steps(text, framemodel::NumberingOrder::as_given);
  const auto c = framemodel::case_loads(s.m, s.m.cases[0], s.axes, s.r, s.n);
  EXPECT_NEAR(2 * KN, c.held.at(0).nodal[0], 1e-9);
  EXPECT_NEAR(300 * KN, c.held.at(0).nodal[4], 1e-9);
  EXPECT_NEAR(-2 * KN, c.nodal.at(2)[2], 1e-9);  // both loads at C, summed
  EXPECT_NEAR(-2 * KN, c.loads[s.n.node_unknowns[2][2] - 1], 1e-9);
  EXPECT_EQ(0u, c.held.count(2));
}

TEST(Loads, HeldLoadsLieOnlyOnComponentsASupportHolds) {
  // MODEL.JSON's held loads are what the supports carry straight away: on a
  // component no support holds there is nothing to carry them.
  const std::string brace = with(model_support::HEAD, "G = 8.1e7 }", "G = 8.1e7, density = 78.5 }") +
                            "[nodes]\nA = [0, 0, 0]\nB = [3, 2, 4]\nC = [0, 0, 4]\n" +
                            model_support::bar("B", "A", "release = { end1 = \"all\", end2 = \"all\" }\n") +
                            model_support::bar("C", "B") +
                            "[supports]\nA = \"pinned\"\nC = \"fixed\"\n[[load_cases]]\nname = \"one\"\n";
  const std::string plane_beam = "plane = \"xz\"\n" + model_support::HEAD +
                                 "[nodes]\nA = [0, 0, 0]\nB = [4, 0, 0]\nC = [4, 0, 3]\n" + model_support::bar("A", "B") +
                                 model_support::bar("B", "C") +
                                 "[supports]\nA = \"fixed\"\nB = \"fixed\"\n[[load_cases]]\nname = \"one\"\n";
  const struct {
    const char* what;
    std::string model;
    framemodel::Vec3 held_force;  // kN, the held loads' sum, nodal and member
  } rows[] = {
      // Its spin is stopped at an own rotation of B's bar end, not at B; A
      // and C carry half of each bar's load.
      {"a pin-ended brace under a load along X", brace + "bar_loads = [ { bars = [1], uniform = [5, 0, 0] } ]\n",
       {5 * std::sqrt(29.0) / 2, 0, 0}},
      {"self-weight on a pin-ended brace", brace + "self_weight = [0, 0, -1]\n",
       {0, 0, -78.5e-3 * (std::sqrt(29.0) + std::sqrt(13.0)) / 2}},
      {"a plane frame loaded across its plane at its supports",
       plane_beam + "nodal = [ { node = \"A\", force = [0, 2, 0], moment = [1, 0, 0] } ]\n"
                    "bar_loads = [ { bars = [1], uniform = [0, -5, 0] } ]\n",
       {0, 2 - 20, 0}},
      {"a plane frame loaded a rounding across its plane at a free node",
       plane_beam + "nodal = [ { node = \"C\", force = [10, 1e-13, 0], moment = [0, 1, -1e-12] } ]\n", {0, 0, 0}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    const auto s = model_support::steps(row.model);
    const framemodel::CaseLoads c = framemodel::case_loads(s.m, s.m.cases[0], s.axes, s.r, s.n);
    framemodel::Vec3 sum{};
    for (const auto& [node, held] : c.held)
      for (int k = 0; k < 6; ++k) {
        const double v = held.nodal[k] + held.member[k];
        EXPECT_TRUE(v == 0 || s.r.supported[node][k]) << "node " << s.m.nodes[node].name << ", component " << k;
        if (k < 3) sum[k] += v;
      }
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(row.held_force[k] * KN, sum[k], 1e-9 * KN) << "force " << k;
  }
}

}  // namespace
