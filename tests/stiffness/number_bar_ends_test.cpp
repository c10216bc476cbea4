//===- number_bar_ends_test.cpp - The node of every bar end --------------===//
#include "stiffness.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

using namespace stiffness;

namespace {

using Column = std::array<std::int16_t, 12>;

// Tests number_bar_ends in three ways: against tables of expected nodes, against the translation
// numbers of number_nodes, and against a plain search on random matrices. This helper packs 12
// numbers per bar, six for each end, and leaves the rest of the matrix zero. An end is recognised
// by its first nonzero number, which must stand at the same position in an end of an earlier bar;
// an end of six zeros always gets a new node.
IndexMatrix index_of(const std::vector<Column>& bars) {
  IndexMatrix INDEX{};
  for (std::size_t I = 0; I < bars.size(); ++I)
    for (int K = 0; K < 12; ++K) INDEX[12 * I + K] = bars[I][K];
  return INDEX;
}

struct EndCase {
  const char* name;
  std::vector<Column> bars;
  std::vector<int> ends;  // END_NODE(1, 1), END_NODE(2, 1), END_NODE(1, 2), ...
};

// In the 16-bit row, 32767 is the second number of bar 2's first end but the first number of bar
// 1's second end, so they do not match and node 3 is new. Bar 2's second end has it in first
// position and gets node 2.
const EndCase CASES[] = {
    {"one bar", {{1, 2, 3, 4, 5, 6, 0, 0, 0, 0, 0, 0}}, {1, 2}},
    {"portal: supports are nodes of their own",
     {{0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6},
      {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
      {0, 0, 0, 0, 0, 0, 7, 8, 9, 10, 11, 12}},
     {1, 2, 2, 3, 4, 3}},
    {"within an earlier bar its first end wins over its second",
     {{5, 0, 0, 0, 0, 0, 5, 0, 0, 0, 0, 0}, {5, 0, 0, 0, 0, 0, 6, 0, 0, 0, 0, 0}},
     {1, 2, 1, 3}},
    {"matched through the rotation about X",
     {{1, 2, 3, 4, 5, 6, 0, 0, 0, 7, 8, 9}, {0, 0, 0, 7, 10, 11, 12, 13, 14, 15, 16, 17}},
     {1, 2, 2, 3}},
    {"different first components are different nodes",
     {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {22, 8, 9, 10, 11, 12, 16, 17, 18, 19, 20, 21}},
     {1, 2, 3, 4}},
    {"an earlier bar wins over a first end",
     {{0, 0, 0, 0, 0, 0, 5, 0, 0, 0, 0, 0}, {5, 0, 0, 0, 0, 0, 6, 0, 0, 0, 0, 0},
      {5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
     {1, 2, 2, 3, 2, 4}},
    {"numbers at both ends of the 16-bit range",
     {{-32768, 0, 0, 0, 0, 0, 32767, 0, 0, 0, 0, 0}, {0, 32767, 0, 0, 0, 0, 32767, 0, 0, 0, 0, 0},
      {32767, 0, 0, 0, 0, 0, -32768, 0, 0, 0, 0, 0}},
     {1, 2, 3, 2, 2, 1}},
    {"a bar's own ends are never compared",
     {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {30, 31, 32, 0, 0, 0, 30, 31, 32, 0, 0, 0}},
     {1, 2, 3, 4}},
    {"table: four legs and a loop of beams",
     {{0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6},
      {0, 0, 0, 0, 0, 0, 7, 8, 9, 10, 11, 12},
      {0, 0, 0, 0, 0, 0, 13, 14, 15, 16, 17, 18},
      {0, 0, 0, 0, 0, 0, 19, 20, 21, 22, 23, 24},
      {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
      {7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18},
      {13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24},
      {19, 20, 21, 22, 23, 24, 1, 2, 3, 4, 5, 6}},
     {1, 2, 3, 4, 5, 6, 7, 8, 2, 4, 4, 6, 6, 8, 8, 2}},
};

// The ends must carry the analysis' own node numbers: rebuilding the
// per-node translation numbers from them (the last bar at a node wins) must
// give exactly what number_nodes gives.
TEST(NumberBarEnds, SameNodesAsTheNodeNumbering) {
  for (const EndCase& c : CASES) {
    SCOPED_TRACE(c.name);
    const IndexMatrix INDEX = index_of(c.bars);
    const int NBARS = static_cast<int>(c.bars.size());

    int COUNT = -1;
    EndNodes END_NODE{};
    number_bar_ends(NBARS, INDEX, COUNT, END_NODE);
    EXPECT_EQ(std::vector<int>(END_NODE.begin(), END_NODE.begin() + 2 * NBARS), c.ends);

    int NNODES = -1;
    NodeNumbers X{}, Y{}, Z{};
    number_nodes(NBARS, INDEX, NNODES, X, Y, Z);
    // Stops the test on a mismatch, since the loops below rely on both numberings having the same
    // nodes.
    ASSERT_EQ(NNODES, COUNT);
    NodeNumbers RX{}, RY{}, RZ{};
    // Bars must be taken in ascending order, because a later bar overwrites the numbers an earlier
    // one left at a shared node.
    for (int I = 1; I <= NBARS; ++I) {
      for (int L = 1; L <= 2; ++L) {
        // Two entries per bar: bar 2, end 1 is at index 2, and its six numbers start at index 12
        // of INDEX.
        const int J = END_NODE[2 * (I - 1) + L - 1];
        RX[J - 1] = INDEX[12 * (I - 1) + 6 * (L - 1)];
        RY[J - 1] = INDEX[12 * (I - 1) + 6 * (L - 1) + 1];
        RZ[J - 1] = INDEX[12 * (I - 1) + 6 * (L - 1) + 2];
      }
    }
    for (int J = 1; J <= NNODES; ++J) {
      SCOPED_TRACE(J);
      EXPECT_EQ(X[J - 1], RX[J - 1]);
      EXPECT_EQ(Y[J - 1], RY[J - 1]);
      EXPECT_EQ(Z[J - 1], RZ[J - 1]);
    }
  }
}

TEST(NumberBarEnds, FullyRestrainedBarsFillTheNodeTable) {
  // Ends without any number never match, so each of the 2 * MAX_BARS ends needs its own node and
  // the last entry holds the highest number.
  const std::vector<Column> bars(MAX_BARS, Column{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  int COUNT = 0;
  EndNodes END_NODE{};
  number_bar_ends(MAX_BARS, index_of(bars), COUNT, END_NODE);
  EXPECT_EQ(COUNT, 2 * MAX_BARS);
  EXPECT_EQ(END_NODE[2 * MAX_BARS - 1], 2 * MAX_BARS);
}

}  // namespace

// The straight search through all earlier bars, as the rule reads.
std::vector<int> searched_ends(const IndexMatrix& INDEX, int NBARS) {
  auto entry = [&INDEX](int K, int I) -> int { return INDEX[12 * (I - 1) + K - 1]; };
  // Bar 1 has no earlier bar to match, so its ends are nodes 1 and 2 without a search.
  std::vector<int> ends = {1, 2};
  int nodes = 2;
  for (int I = 2; I <= NBARS; ++I)
    for (int L = 1; L <= 2; ++L) {
      // Node numbers start at 1, so 0 can mean not found. K stops at the first nonzero number, or
      // at 7 for a fully restrained end, which then skips the search.
      int node = 0, K = 1;
      while (K <= 6 && entry(6 * (L - 1) + K, I) == 0) ++K;
      for (int M = 1; K <= 6 && M < I && node == 0; ++M) {
        const int v = entry(6 * (L - 1) + K, I);
        // Testing the first end before the second settles a tie within bar M.
        if (entry(K, M) == v) node = ends[2 * (M - 1)];
        else if (entry(K + 6, M) == v) node = ends[2 * (M - 1) + 1];
      }
      ends.push_back(node != 0 ? node : ++nodes);
    }
  return ends;
}

// Full tables of bars with a few numbers each, many shared, some negative;
// one call after another, so what a call leaves behind would show in the next.
TEST(NumberBarEnds, SameAsTheSearchThroughEarlierBars) {
  std::mt19937 gen(18);
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    // Odd rounds reach down to -40; the upper limit cycles through 40, 240 and 440, so the amount
    // of sharing varies.
    std::uniform_int_distribution<int> number(round % 2 ? -40 : 1, 40 + 200 * (round % 3));
    std::bernoulli_distribution zero(0.5);
    IndexMatrix INDEX{};
    // The first ten rounds fill the table; the others use 371 to 704 bars, so a shorter call
    // follows a full one.
    const int NBARS = round < 10 ? MAX_BARS : 1 + 37 * round;
    for (int e = 0; e < 12 * NBARS; ++e) INDEX[e] = zero(gen) ? 0 : static_cast<std::int16_t>(number(gen));
    int NNODES = 0;
    EndNodes END_NODE{};
    number_bar_ends(NBARS, INDEX, NNODES, END_NODE);
    const std::vector<int> want = searched_ends(INDEX, NBARS);
    ASSERT_EQ(want, std::vector<int>(END_NODE.begin(), END_NODE.begin() + 2 * NBARS));
    // New nodes are numbered without gaps, so the largest number in the list is also the node
    // count.
    EXPECT_EQ(*std::max_element(want.begin(), want.end()), NNODES);
  }
}
