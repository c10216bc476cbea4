//===- nodes_test.cpp - The nodes as positions, and where they come from -===//
#include "results.hpp"

#include "run_capture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfenv>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace results;

namespace {

namespace fs = std::filesystem;
using test_support::read_file;
using test_support::write_file;

const fs::path EXAMPLES(FRAME_EXAMPLES);

// Bar ends at the given points, in bar order (bar 1 end 1, bar 1 end 2, ...),
// numbered; the nodes of the ends in the same order.
std::vector<int> nodes_of(const std::vector<Point>& ends, int& NNODES, NodePoints& POS) {
  static EndPoints ENDS;
  static stiffness::EndNodes END_NODE;
  for (std::size_t e = 0; e < ends.size(); ++e) ENDS[e] = ends[e];
  number_positions(static_cast<int>(ends.size() / 2), ENDS, NNODES, END_NODE, POS);
  return std::vector<int>(END_NODE.begin(), END_NODE.begin() + static_cast<long>(ends.size()));
}

// The frame's largest dimension is 100 cm in every case: ends less than
// 1e-4 cm apart along each axis are one node, ends further apart two.
TEST(NumberPositions, OneNodePerPositionInTheOrderTheEndsAppear) {
  const struct {
    const char* what;
    std::vector<Point> ends;
    std::vector<int> nodes;
  } cases[] = {
      {"a portal, bar by bar", {{0, 0, 0}, {0, 0, 100}, {0, 0, 100}, {100, 0, 100}, {100, 0, 0}, {100, 0, 100}},
       {1, 2, 2, 3, 4, 3}},
      {"a later bar back to the first end", {{0, 0, 0}, {100, 0, 0}, {100, 0, 0}, {0, 0, 0}}, {1, 2, 2, 1}},
      {"two ends at one point, whatever the index matrix says", {{0, 0, 0}, {0, 0, 100}, {0, 0, 0}, {100, 0, 100}},
       {1, 2, 1, 3}},
      {"within 1e-6 of the largest dimension", {{0, 0, 0}, {100, 0, 0}, {100, 0.5e-4, -0.9e-4}, {100, 100, 0}},
       {1, 2, 2, 3}},
      {"just beyond it", {{0, 0, 0}, {100, 0, 0}, {100, 2e-4, 0}, {100, 100, 0}}, {1, 2, 3, 4}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    int NNODES = 0;
    NodePoints POS{};
    EXPECT_EQ(nodes_of(c.ends, NNODES, POS), c.nodes);
    EXPECT_EQ(NNODES, *std::max_element(c.nodes.begin(), c.nodes.end()));
    // A node stands where its first end is.
    for (std::size_t e = 0; e < c.ends.size(); ++e) {
      if (std::find(c.nodes.begin(), c.nodes.end(), c.nodes[e]) - c.nodes.begin() == static_cast<long>(e)) {
        EXPECT_EQ(POS[c.nodes[e] - 1], c.ends[e]) << "end " << e;
      }
    }
  }
}

Run RUN;  // far too large for the stack

class Positions : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* f : {"st_S.DAT", "st_DB.DAT", "KARK00.RES"})
      fs::copy_file(EXAMPLES / "building-frame/expected" / f, f);
  }
  void TearDown() override { fedisableexcept(FE_ALL_EXCEPT); }
  static void read_all() {
    std::destroy_at(&RUN);
    std::construct_at(&RUN);
    ASSERT_EQ(test_support::run_here([] { read_run(RUN, "test"); }), 0);
  }
  test_support::ScratchDir dir_;
};

// The building frame: each of its two diagonals' feet is fully restrained,
// a calc node of its own, but stands where a column's foot stands. With
// COS.DAT they are one node; placed from the bars, the rounding of the
// copied angles puts them apart.
TEST_F(Positions, FromCosDatWhenItDescribesTheBars) {
  read_all();
  EXPECT_EQ(RUN.PLACED, Placement::from_bars);
  const int placed = RUN.NNODES;
  EXPECT_EQ(placed, RUN.NCALC);

  fs::copy_file(EXAMPLES / "building-frame/COS.DAT", "COS.DAT");
  read_all();
  EXPECT_EQ(RUN.PLACED, Placement::from_geometry);
  EXPECT_EQ(RUN.NNODES, RUN.NCALC - 2);
  EXPECT_EQ(RUN.END_NODE[2 * 8], RUN.END_NODE[0]);  // bar 9's foot is bar 1's
  EXPECT_EQ(RUN.POS[RUN.END_NODE[1] - 1], (Point{0, 0, 350}));
  EXPECT_FALSE(RUN.MISFIT.closed);  // positions given, not rebuilt
}

TEST_F(Positions, ACosDatOfOtherBarsIsSetAside) {
  const std::string geometry = read_file(EXAMPLES / "building-frame/COS.DAT");
  const struct {
    const char* what;
    std::string cos;
    int bar;  // the first bar it disagrees on; 0: the count
  } cases[] = {
      {"the portal's", read_file(EXAMPLES / "portal-frame/COS.DAT"), 0},
      {"bar 3's second end moved by 1 cm", [&] {
         std::string s = geometry;
         const std::size_t line3 = s.find("600. 600. 500.  500.");
         s.replace(line3, 14, "600. 601. 500.");
         return s;
       }(),
       3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    write_file("COS.DAT", c.cos);
    read_all();
    EXPECT_EQ(RUN.PLACED, Placement::not_its_geometry);
    EXPECT_EQ(RUN.GEOMETRY_BAR, c.bar);
    EXPECT_EQ(RUN.NNODES, RUN.NCALC);
  }
}

}  // namespace
