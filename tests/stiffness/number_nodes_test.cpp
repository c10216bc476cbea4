//===- number_nodes_test.cpp - Nodes from the index matrix ---------------===//
#include "fixtures.hpp"

#include <gtest/gtest.h>

using namespace stiffness;

namespace {

// Checks number_nodes through what it writes: the node count and the three translation numbers of
// each node. Each table row is packed by index_of, the outputs are filled with this marker, and
// after the call the listed nodes must hold their numbers while all later entries still hold the
// marker. The marker works because no row expects -7. A last test fills the model with fully
// restrained bars.
constexpr int UNTOUCHED = -7;

struct Translations {
  int X, Y, Z;
};

struct NodeCase {
  const char* name;
  std::vector<Column> bars;
  std::vector<Translations> nodes;  // node 1, 2, ...: NNODES is their count
};

// The tie rows show the winner by which node is overwritten. In the first, bar 3 starts with 0, 0,
// 3 and its 3 matches both bar 1 (node 1) and bar 2 (node 3). Bar 1 wins, so node 3 keeps 9, 0, 3;
// otherwise it would read 0, 0, 3.
const NodeCase CASES[] = {
    {"no bars still has two nodes and writes none", {}, {}},
    {"one bar", {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}}, {{1, 2, 3}, {7, 8, 9}}},
    {"chain",
     {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}},
     {{1, 2, 3}, {7, 8, 9}, {13, 14, 15}}},
    {"fully restrained ends never match",
     {{0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6}, {0, 0, 0, 0, 0, 0, 7, 8, 9, 10, 11, 12},
      {0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6}},
     {{0, 0, 0}, {1, 2, 3}, {0, 0, 0}, {7, 8, 9}, {0, 0, 0}}},
    {"matched through the rotation about X",
     {{1, 2, 3, 4, 5, 6, 0, 0, 0, 7, 8, 9}, {0, 0, 0, 7, 10, 11, 12, 13, 14, 15, 16, 17}},
     {{1, 2, 3}, {0, 0, 0}, {12, 13, 14}}},
    {"hinge: shared translations, own rotations",
     {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {7, 8, 9, 13, 14, 15, 16, 17, 18, 19, 20, 21}},
     {{1, 2, 3}, {7, 8, 9}, {16, 17, 18}}},
    {"different first components are different nodes",
     {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {22, 8, 9, 10, 11, 12, 16, 17, 18, 19, 20, 21}},
     {{1, 2, 3}, {7, 8, 9}, {22, 8, 9}, {16, 17, 18}}},
    {"same first component is one node; the last bar sets its translations",
     {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {7, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30}},
     {{1, 2, 3}, {7, 20, 21}, {25, 26, 27}}},
    {"tie: the lower earlier bar wins",
     {{0, 0, 3, 0, 0, 0, 1, 2, 4, 0, 0, 0}, {9, 0, 3, 0, 0, 0, 8, 0, 0, 0, 0, 0},
      {0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
     {{0, 0, 3}, {1, 2, 4}, {9, 0, 3}, {8, 0, 0}, {0, 0, 0}}},
    {"tie: the first end wins over the second",
     {{0, 0, 3, 0, 0, 0, 0, 5, 3, 0, 0, 0}, {0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
     {{0, 0, 3}, {0, 5, 3}, {0, 0, 0}}},
    {"a bar's own ends are never compared",
     {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {30, 31, 32, 0, 0, 0, 30, 31, 32, 0, 0, 0}},
     {{1, 2, 3}, {7, 8, 9}, {30, 31, 32}, {30, 31, 32}}},
};

TEST(NumberNodes, NodesAndTheirTranslationNumbers) {
  for (const NodeCase& c : CASES) {
    SCOPED_TRACE(c.name);
    const IndexMatrix INDEX = index_of(c.bars);
    const int NBARS = static_cast<int>(c.bars.size());
    int NNODES = -1;
    NodeNumbers X, Y, Z;
    X.fill(UNTOUCHED);
    Y.fill(UNTOUCHED);
    Z.fill(UNTOUCHED);
    number_nodes(NBARS, INDEX, NNODES, X, Y, Z);
    const int written = static_cast<int>(c.nodes.size());
    // Without bars the count is still 2 although the row lists no nodes, so the list's size cannot
    // serve as the expected count there.
    EXPECT_EQ(NBARS == 0 ? 2 : written, NNODES);
    for (int k = 1; k <= written; ++k) {
      EXPECT_EQ(c.nodes[k - 1].X, X[k - 1]) << "node " << k;
      EXPECT_EQ(c.nodes[k - 1].Y, Y[k - 1]) << "node " << k;
      EXPECT_EQ(c.nodes[k - 1].Z, Z[k - 1]) << "node " << k;
    }
    // Covers the tables up to their end; without bars it starts at node 1, so the two counted
    // nodes must be unwritten too.
    for (int k = written + 1; k <= MAX_NODES; ++k) {
      EXPECT_EQ(UNTOUCHED, X[k - 1]) << "node " << k;
      EXPECT_EQ(UNTOUCHED, Y[k - 1]) << "node " << k;
      EXPECT_EQ(UNTOUCHED, Z[k - 1]) << "node " << k;
    }
  }
}

// Thirty bars with both ends fully restrained: every end is its own node.
TEST(NumberNodes, CapacityOfTheNodeTables) {
  // If ends of zeros were matched with each other, the count would fall below 2 * MAX_BARS.
  const std::vector<Column> bars(MAX_BARS, Column{});
  const IndexMatrix INDEX = index_of(bars);
  int NNODES = 0;
  NodeNumbers X, Y, Z;
  number_nodes(MAX_BARS, INDEX, NNODES, X, Y, Z);
  EXPECT_EQ(2 * MAX_BARS, NNODES);
}

}  // namespace
