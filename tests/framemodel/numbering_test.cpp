//===- numbering_test.cpp - Held components, own rotations, the order ----===//
#include "model_support.hpp"

#include <algorithm>
#include <numeric>
#include <set>

namespace {

using framemodel::NumberingOrder;
using model_support::FRAME;
using model_support::steps;
using model_support::with;

// Nodes N0..N{n-1} along X, given in the file in `order`, bars between
// neighbours in the line; plane xz, fixed at N0.
std::string beam(const std::vector<int>& order) {
  std::string t = "plane = \"xz\"\n" + model_support::HEAD + "[nodes]\n";
  for (int k : order) t += "N" + std::to_string(k) + " = [" + std::to_string(k) + ", 0, 0]\n";
  for (std::size_t k = 0; k + 1 < order.size(); ++k)
    t += model_support::bar("N" + std::to_string(k), "N" + std::to_string(k + 1));
  return t + "[supports]\nN0 = \"fixed\"\n";
}

// An n x m grid of beams in the plane z = 0 (3-D), nodes given column by column.
std::string grid(int n, int m) {
  std::string t = model_support::HEAD + "[nodes]\n";
  auto name = [](int i, int j) { return "G" + std::to_string(i) + "_" + std::to_string(j); };
  for (int j = 0; j < m; ++j)
    for (int i = 0; i < n; ++i) t += name(i, j) + " = [" + std::to_string(i) + ", " + std::to_string(j) + ", 0]\n";
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < m; ++j) {
      if (i + 1 < n) t += model_support::bar(name(i, j), name(i + 1, j));
      if (j + 1 < m) t += model_support::bar(name(i, j), name(i, j + 1));
    }
  return t + "[supports]\nG0_0 = \"fixed\"\n";
}

// Every unknown 1..neq belongs to exactly one node component or bar end.
void expect_each_unknown_once(const model_support::Steps& s) {
  std::set<int> numbers;
  for (const auto& u : s.n.node_unknowns)
    for (int v : u)
      if (v > 0) {
        EXPECT_TRUE(numbers.insert(v).second) << "unknown " << v << " twice";
      }
  for (const auto& index : s.n.index)
    for (int v : index) {
      EXPECT_GE(v, 0);
      EXPECT_LE(v, s.n.neq);
      if (v > 0) numbers.insert(v);
    }
  EXPECT_EQ(static_cast<std::size_t>(s.n.neq), numbers.size());
}

TEST(Numbering, SmallBandIsNeverWiderThanTheFilesOrder) {
  std::vector<int> scrambled(12);
  std::iota(scrambled.begin(), scrambled.end(), 0);
  std::reverse(scrambled.begin() + 1, scrambled.end());
  std::swap(scrambled[2], scrambled[9]);
  std::vector<int> in_line(12);
  std::iota(in_line.begin(), in_line.end(), 0);
  const struct {
    const char* what;
    std::string model;
    int small_band;  // the half-band reached, when known
  } rows[] = {
      // Three unknowns a node: neighbours in the numbering give 3 + 3 - 1.
      {"a beam given out of order", beam(scrambled), 5},
      {"a beam given in order", beam(in_line), 5},
      {"a 3 x 8 grid given across its long side", grid(3, 8), -1},
      {"an 8 x 3 grid given along its long side", grid(8, 3), -1},
      {"the example of model-toml.md",
       test_support::read_file(std::filesystem::path(SOURCE_DIR) / "docs/example/MODEL.TOML"), 33},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    const auto small = steps(row.model);
    const auto given = steps(row.model, NumberingOrder::as_given);
    EXPECT_EQ(given.n.half_band, given.n.half_band_as_given);
    EXPECT_EQ(small.n.half_band_as_given, given.n.half_band);
    EXPECT_LE(small.n.half_band, given.n.half_band);
    EXPECT_EQ(small.n.neq, given.n.neq);
    if (row.small_band > 0) {
      EXPECT_EQ(row.small_band, small.n.half_band);
    }
    expect_each_unknown_once(small);
    expect_each_unknown_once(given);
  }
  EXPECT_LT(steps(beam(scrambled)).n.half_band, steps(beam(scrambled)).n.half_band_as_given);
  EXPECT_LT(steps(grid(8, 3)).n.half_band, steps(grid(8, 3)).n.half_band_as_given);
}

TEST(Numbering, HeldComponentsOwnRotationsAndRotationsNothingStiffens) {
  // 3-D: B and C free in all six; index records run node by node.
  auto s = steps(FRAME, NumberingOrder::as_given);
  EXPECT_EQ(12, s.n.neq);
  EXPECT_EQ((std::array<int, 12>{0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6}), s.n.index[0]);
  EXPECT_EQ((std::array<int, 12>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}), s.n.index[1]);

  // A plane frame holds uy, rx, rz everywhere; a hinge at the beam's free end
  // gives that end a rotation of its own, and C's rotation, which no bar
  // stiffens any more, is not numbered.
  s = steps(with(with(FRAME, "units", "plane = \"xz\"\nunits"), "nodes = [\"B\", \"C\"]",
                 "nodes = [\"B\", \"C\"]\nrelease = { end2 = [\"ry\", \"rx\"] }"),
            NumberingOrder::as_given);
  EXPECT_EQ(6, s.n.neq);
  EXPECT_EQ((std::array<int, 6>{0, 0, 0, 0, 0, 0}), s.n.node_unknowns[0]);
  EXPECT_EQ((std::array<int, 6>{1, 0, 2, 0, 3, 0}), s.n.node_unknowns[1]);
  EXPECT_EQ((std::array<int, 6>{4, 0, 5, 0, -1, 0}), s.n.node_unknowns[2]);
  // rx, freed out of the plane, stays held.
  EXPECT_EQ((std::array<int, 12>{1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0}), s.n.index[1]);
  expect_each_unknown_once(s);
}

TEST(Numbering, PinnedBarIsStoppedFromSpinningAboutItsAxis) {
  const struct {
    const char* what;
    const char* c;        // node C
    int held_component;   // the own rotation of end 1 held: 0 rx, 1 ry, 2 rz
  } rows[] = {
      {"along X", "[5, 0, 4]", 0},
      {"mostly along Y", "[1, 3, 4.5]", 1},
      {"mostly along Z", "[0.5, -0.5, 9]", 2},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    const auto s = steps(with(with(FRAME, "[5, 0, 4]", row.c), "nodes = [\"B\", \"C\"]",
                              "nodes = [\"B\", \"C\"]\nrelease = { end1 = \"all\", end2 = [\"rx\", \"ry\", \"rz\"] }"),
                         NumberingOrder::as_given);
    const auto& index = s.n.index[1];
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(s.n.node_unknowns[1][k], index[k]);  // translations follow the nodes
      EXPECT_EQ(k == row.held_component, index[3 + k] == 0) << "end 1 rotation " << k;
      if (index[3 + k] != 0) {
        EXPECT_NE(s.n.node_unknowns[1][3 + k], index[3 + k]);
      }
      EXPECT_GT(index[9 + k], 0);
      EXPECT_EQ(-1, s.n.node_unknowns[2][3 + k]);  // C: nothing stiffens its rotations
    }
    expect_each_unknown_once(s);
  }
}

// The bar ends whose own rotation framemodel holds to stop a spin: (bar
// index, end, global rotation), the plane's own holds left out.
std::vector<std::array<int, 3>> spins_stopped(const model_support::Steps& s) {
  std::vector<std::array<int, 3>> out;
  for (std::size_t i = 0; i < s.r.own.size(); ++i)
    for (int e = 0; e < 2; ++e)
      for (int k = 0; k < 3; ++k)
        if (s.r.own_held[i][e][k] && !s.r.plane[3 + k]) out.push_back({static_cast<int>(i), e, k});
  return out;
}

TEST(Numbering, ALineOfBarsFreeToSpinIsStoppedOnce) {
  // A member A-B along (3, 2, 4) m split at nodes along it, pinned at A and
  // B; `ends` frees the rotations at its ends and `more` adds to the model.
  auto member = [](int parts, const std::string& ends, const std::string& more = "") {
    std::string t = model_support::HEAD + "[nodes]\n";
    for (int k = 0; k <= parts; ++k) {
      const double f = static_cast<double>(k) / parts;
      t += "N" + std::to_string(k) + " = [" + std::to_string(3 * f) + ", " + std::to_string(2 * f) + ", " +
           std::to_string(4 * f) + "]\n";
    }
    t += "D = [3, -2, 0]\n";
    for (int k = 0; k < parts; ++k) {
      std::string release;
      if (k == 0) release += "end1 = " + ends;
      if (k == parts - 1) release += std::string(release.empty() ? "" : ", ") + "end2 = " + ends;
      t += model_support::bar("N" + std::to_string(k), "N" + std::to_string(k + 1),
                              release.empty() ? "" : "release = { " + release + " }\n");
    }
    return t + more + "[supports]\nN0 = \"pinned\"\nN" + std::to_string(parts) + " = \"pinned\"\n" +
           (more.empty() ? "" : "D = \"fixed\"\n");
  };
  const std::string brace_at_n1 = model_support::bar("D", "N1", "release = { end2 = \"all\" }\n");
  const std::string beam_at_n1 = model_support::bar("D", "N1");
  const struct {
    const char* what;
    std::string model;
    std::vector<std::array<int, 3>> stopped;  // (bar, end, rotation) held
  } rows[] = {
      // z has the largest part of the axis: rz is held at the first end.
      {"one bar pinned at both ends", member(1, "\"all\""), {{0, 0, 2}}},
      {"split at its middle", member(2, "\"all\""), {{0, 0, 2}}},
      {"split in three", member(3, "\"all\""), {{0, 0, 2}}},
      {"freed about rz alone at its ends", member(2, "[\"rz\"]"), {{0, 0, 2}}},
      {"each part pinned at both ends",
       with(member(2, "\"all\""), "release = { end2 = \"all\" }", "release = { end1 = \"all\", end2 = \"all\" }"),
       {{0, 0, 2}, {1, 0, 2}}},
      {"a brace pinned to its middle node", member(2, "\"all\"", brace_at_n1), {{0, 0, 2}}},
      {"a beam fixed to its middle node", member(2, "\"all\"", beam_at_n1), {}},
      {"its middle node held about z", member(2, "\"all\"") + "N1 = [0, 0, 0, 0, 0, 1]\n", {}},
      // Its end nodes turn with it about z, nothing else turns them.
      {"freed about rx and ry alone at its ends", member(2, "[\"rx\", \"ry\"]"), {{0, 0, 0}}},
      {"freed about rz alone at a fixed end", with(member(2, "[\"rz\"]"), "N0 = \"pinned\"", "N0 = \"fixed\""), {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    ASSERT_EQ("", model_support::refusal_of([&] { steps(row.model); }));
    const auto s = steps(row.model, NumberingOrder::as_given);
    EXPECT_EQ(row.stopped, spins_stopped(s));
    expect_each_unknown_once(s);
  }
}

TEST(Numbering, HingeAboutALocalAxisIsMadeAboutItsGlobalAxis) {
  // Bar B-C along Y: its unrolled local y is -X, local z is Z.
  const std::string along_y = with(FRAME, "[5, 0, 4]", "[0, 5, 4]");
  const auto my = steps(with(along_y, "nodes = [\"B\", \"C\"]", "nodes = [\"B\", \"C\"]\nrelease = { end1 = [\"my\"] }"),
                        NumberingOrder::as_given);
  const auto rx = steps(with(along_y, "nodes = [\"B\", \"C\"]", "nodes = [\"B\", \"C\"]\nrelease = { end1 = [\"rx\"] }"),
                        NumberingOrder::as_given);
  EXPECT_EQ(rx.n.index, my.n.index);
  EXPECT_NE(my.n.node_unknowns[1][3], my.n.index[1][3]);
  const auto mz = steps(with(along_y, "nodes = [\"B\", \"C\"]", "nodes = [\"B\", \"C\"]\nrelease = { end1 = [\"mz\"] }"),
                        NumberingOrder::as_given);
  EXPECT_NE(mz.n.node_unknowns[1][5], mz.n.index[1][5]);
  EXPECT_EQ(mz.n.node_unknowns[1][3], mz.n.index[1][3]);
}

}  // namespace
