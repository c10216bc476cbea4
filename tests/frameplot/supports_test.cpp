//===- supports_test.cpp - Supports by the restrained degrees of freedom -===//
#include "frameplot.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace frameplot;
using namespace stiffness;

namespace {

using Row = std::array<int, 12>;

// The supports of a model given by its index matrix, its nodes (numbered
// by their first bar ends) at `places`.
std::vector<SupportKind> supports_of(const std::vector<Row>& index, const std::vector<Point>& places) {
  Bars BARS;
  BARS.NBARS = static_cast<int>(index.size());
  for (int I = 1; I <= BARS.NBARS; ++I)
    for (int K = 1; K <= 12; ++K) BARS.INDEX[12 * (I - 1) + K - 1] = static_cast<std::int16_t>(index[I - 1][K - 1]);
  int NNODES = 0;
  EndNodes END_NODE{};
  number_bar_ends(BARS.NBARS, BARS.INDEX, NNODES, END_NODE);
  NodeRestraints RESTRAINED{};
  node_restraints(BARS, END_NODE, NNODES, RESTRAINED);
  NodePoints POS{};
  for (int J = 1; J <= NNODES; ++J) POS[J - 1] = places.at(static_cast<std::size_t>(J - 1));
  Supports SUPPORTS{};
  classify_supports(RESTRAINED, POS, NNODES, SUPPORTS);
  std::vector<SupportKind> kinds;
  for (int J = 1; J <= NNODES; ++J) kinds.push_back(SUPPORTS[J - 1].KIND);
  return kinds;
}

// Nodes 300 cm apart along X.
const std::vector<Point> ALONG_X = {{0, 0, 0}, {300, 0, 0}, {600, 0, 0}};

constexpr SupportKind NONE = SupportKind::none, FIXED = SupportKind::fixed,
                      PINNED = SupportKind::pinned, ROLLER = SupportKind::roller,
                      PARTIAL = SupportKind::partial;

TEST(Supports, KindsFromTheHeldComponentsOfOneEnd) {
  // A single bar whose second end is free; its first end holds what the row
  // says. Nothing holds the free end: every component counts.
  struct Case {
    const char* name;
    Row index;
    SupportKind kind;
  } cases[] = {
      {"all six", {0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6}, FIXED},
      {"three translations", {0, 0, 0, 7, 8, 9, 1, 2, 3, 4, 5, 6}, PINNED},
      {"one translation", {7, 8, 0, 9, 10, 11, 1, 2, 3, 4, 5, 6}, ROLLER},
      {"two translations", {0, 7, 0, 8, 9, 10, 1, 2, 3, 4, 5, 6}, ROLLER},
      {"translations and one rotation", {0, 0, 0, 7, 8, 0, 1, 2, 3, 4, 5, 6}, PARTIAL},
      {"a rotation only", {7, 8, 9, 10, 0, 11, 1, 2, 3, 4, 5, 6}, PARTIAL},
      {"free", {7, 8, 9, 10, 11, 12, 1, 2, 3, 4, 5, 6}, NONE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<SupportKind> kinds = supports_of({c.index}, ALONG_X);
    EXPECT_EQ(kinds[0], c.kind);
    EXPECT_EQ(kinds[1], NONE);
  }
}

TEST(Supports, PlaneFrameConditionsAreNotSupports) {
  // The simple beam of the examples: every node held along Y and about X
  // and Z, which holds the beam in its X-Z plane; node 1 then is a pin and
  // node 3 a roller. With node 3 off that plane (and every other plane
  // across a global axis) the same restraints are rotations held.
  const std::vector<Row> beam{{0, 0, 0, 0, 1, 0, 2, 0, 3, 0, 4, 0}, {2, 0, 3, 0, 4, 0, 5, 0, 0, 0, 6, 0}};
  EXPECT_EQ(supports_of(beam, ALONG_X), (std::vector<SupportKind>{PINNED, NONE, ROLLER}));
  EXPECT_EQ(supports_of(beam, {{0, 0, 0}, {300, 0, 0}, {600, 200, 100}}),
            (std::vector<SupportKind>{PARTIAL, PARTIAL, PARTIAL}));

  // A continuous beam held against Z at every node: the nodes lie in the
  // X-Y plane too, but what would hold them in it (the rotation about Y) is
  // free, so Z held everywhere stays a support at every node.
  const std::vector<Row> continuous{{0, 0, 0, 0, 1, 0, 2, 0, 0, 0, 3, 0}, {2, 0, 0, 0, 3, 0, 4, 0, 0, 0, 5, 0}};
  EXPECT_EQ(supports_of(continuous, ALONG_X), (std::vector<SupportKind>{PINNED, ROLLER, ROLLER}));

  // Held along Y at some nodes only: there the restraint is a support.
  const std::vector<Row> braced{{0, 0, 0, 1, 2, 3, 4, 0, 5, 6, 7, 8}, {4, 0, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}};
  EXPECT_EQ(supports_of(braced, ALONG_X), (std::vector<SupportKind>{PINNED, ROLLER, NONE}));
}

TEST(Supports, AComponentIsHeldOnlyWhereEveryBarEndHoldsIt) {
  // A hinge: both bars share node 2's translations, but only bar 1 has a
  // number for the rotation about Y; bar 2's end is held against it. The
  // node still turns, so it is no support; the roller at node 3 stays.
  const std::vector<Row> hinge{{0, 0, 0, 0, 1, 0, 2, 0, 3, 0, 4, 0}, {2, 0, 3, 0, 0, 0, 5, 0, 0, 0, 6, 0}};
  EXPECT_EQ(supports_of(hinge, ALONG_X), (std::vector<SupportKind>{PINNED, NONE, ROLLER}));
}

}  // namespace
