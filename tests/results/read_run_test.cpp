//===- read_run_test.cpp - A finished run read back, and its nodes -------===//
#include "results.hpp"
#include "report_echo.hpp"

#include "run_capture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfenv>
#include <cmath>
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

Run RUN;  // far too large for the stack

void copy_results(const char* example) { test_support::copy_results(EXAMPLES / example); }

int read_all() {
  std::destroy_at(&RUN);
  std::construct_at(&RUN);
  return test_support::run_here([] { read_run(RUN, "test"); });
}

class ReadRun : public ::testing::Test {
 protected:
  void TearDown() override { fedisableexcept(FE_ALL_EXCEPT); }
  test_support::ScratchDir dir_;
};

// Every group of the portal's report where the run wrote it, the section
// constants too wide for F8.4 marked as such.
TEST_F(ReadRun, ThePortalsReportGroupByGroup) {
  copy_results("portal-frame");
  ASSERT_EQ(read_all(), 0);
  const Report& R = RUN.REPORT;
  EXPECT_TRUE(R.PRESENT);
  EXPECT_EQ(std::string(R.TITLE.data(), 12), "PORTAL FRAME");
  EXPECT_EQ(R.NEQ, 6);
  EXPECT_EQ(R.EMOD[2], 2.1e6f);
  EXPECT_EQ(R.AREA[1], 53.8f);
  EXPECT_EQ(R.BLEN[1], 600.0f);
  EXPECT_EQ(R.ANGLE[6], 180.0f);  // bar 1, z-X: local z along -X
  EXPECT_EQ(R.SECT[0], 59.3f);
  EXPECT_EQ(R.SECT[1], TOO_WIDE_REAL);  // 5696 as ********
  EXPECT_EQ(R.SECT[5], 604.0f);
  EXPECT_EQ(R.LOAD[0], 1000.0f);
  EXPECT_EQ(R.JH, 5);
  EXPECT_EQ(R.MM, 21);
  EXPECT_EQ(R.QUERY_I, 3);
  EXPECT_EQ(R.QUERY_J, 6);
  EXPECT_EQ(R.QUERY_K, 0.5849e8f);
  EXPECT_EQ(R.ERRPAR, 0);
  ASSERT_EQ(R.NDISP, 6);
  EXPECT_EQ(R.DISP[0], 0.3220f);
  EXPECT_EQ(R.DISP[4], -0.6941e-3f);
  EXPECT_EQ(R.FORCE[4], -0.11501e6f);        // bar 1, K = 5
  EXPECT_EQ(R.FORCE[24 + 10], -0.85186e5f);  // bar 3, K = 11
  // The top of column 1 turns about Y by displacement 3; its X and Z
  // rotations are held.
  EXPECT_EQ(end_rotation(RUN.BARS, R, 2, 1), (Point{0, 0.4922e-3f, 0}));
  EXPECT_EQ(end_rotation(RUN.BARS, R, 1, 1), (Point{0, 0, 0}));
}

// The portal's KARKp0.DAT as framecalc reads it, against the report's echo
// of it: the same file echoes as itself, a value printed otherwise in the
// echo's field differs, one it prints alike (the echo keeps four digits, or
// four decimals) does not, and a section constant too wide for F8.4 is the
// echo's asterisks.
TEST_F(ReadRun, ThePortalsEchoAgainstItsModelFile) {
  copy_results("portal-frame");
  ASSERT_EQ(read_all(), 0);
  const Report& R = RUN.REPORT;
  const std::vector<float> areas = {78.1f, 53.8f, 78.1f}, angles = {90, 90, 0, 90, 0, 90, 180, 90, 90, 0, 90, 90,
                                                                       90, 0, 90, 90, 90, 0, 90, 90, 0, 90, 0, 90,
                                                                       180, 90, 90};
  const std::vector<float> sections = {59.3f, 5696, 2003, 20.1f, 8356, 604, 59.3f, 5696, 2003};
  const std::vector<float> loads = {1000, 0, 0, 0, 0, 0};
  EXPECT_EQ(group_difference(R, BarGroup::AREA, areas), "");
  EXPECT_EQ(group_difference(R, BarGroup::ANGLE, angles), "");
  EXPECT_EQ(group_difference(R, BarGroup::SECT, sections), "");
  EXPECT_EQ(load_difference(R, loads), "");
  EXPECT_EQ(count_difference(RUN, 6, 3), "");

  const struct {
    const char* what;
    BarGroup group;
    std::vector<float> values;
    std::size_t at;
    float value;
    const char* differs;
  } rows[] = {
      {"an area in the fifth digit", BarGroup::AREA, areas, 1, 53.804f, ""},
      {"an area in the fourth", BarGroup::AREA, areas, 1, 53.81f, "the area of bar 2"},
      {"an angle by less than half its fourth decimal", BarGroup::ANGLE, angles, 3, 90.00004f, ""},
      {"an angle by its fourth decimal", BarGroup::ANGLE, angles, 3, 90.0001f, "angle 4 of bar 1"},
      {"a section constant still too wide for its field", BarGroup::SECT, sections, 4, 9999, ""},
      {"one that fits it", BarGroup::SECT, sections, 4, 835.6f, "section constant 2 of bar 2"},
  };
  for (const auto& row : rows) {
    std::vector<float> values = row.values;
    values[row.at] = row.value;
    EXPECT_EQ(group_difference(R, row.group, values), row.differs) << row.what;
  }
  EXPECT_EQ(load_difference(R, std::vector<float>{1000.4f, 0, 0, 0, 0, 0}), "");
  EXPECT_EQ(load_difference(R, std::vector<float>{1001, 0, 0, 0, 0, 0}), "the load on unknown 1");
  EXPECT_EQ(count_difference(RUN, 7, 3), "its counts of unknowns and bars");
  EXPECT_EQ(count_difference(RUN, 6, 4), "its counts of unknowns and bars");
  const std::int16_t bar2[12] = {1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0};
  EXPECT_EQ(index_difference(RUN.BARS, 2, bar2), "");
  const std::int16_t other[12] = {1, 0, 2, 0, 3, 0, 4, 0, 6, 0, 5, 0};
  EXPECT_EQ(index_difference(RUN.BARS, 2, other), "index number 9 of bar 2");
  std::array<char, 80> title;
  std::copy(R.TITLE.begin(), R.TITLE.end(), title.begin());
  EXPECT_EQ(title_difference(R, title), "");
  title[0] = 'Q';
  EXPECT_EQ(title_difference(R, title), "its title");
}

TEST_F(ReadRun, AFolderWithoutAReportHasNone) {
  copy_results("portal-frame");
  fs::remove("KARK00.RES");
  ASSERT_EQ(read_all(), 0);
  EXPECT_FALSE(RUN.REPORT.PRESENT);
  EXPECT_EQ(RUN.NNODES, 4);
  EXPECT_FALSE(fs::exists("KARK00.RES"));  // not created by looking for it
  EXPECT_FALSE(fs::exists("COS.DAT"));
}

// A chain of 200 bars along X, fixed at its first end and pulled along X at
// its tip: 1200 unknowns, more than the echo's I3 holds, index numbers from
// 1000 on and bar numbers from 100 on as asterisks, MM past its I4. Read
// back, every bar carries the tip load (to the single precision of the
// analysis).
TEST_F(ReadRun, AReportWhoseCountsAndNumbersOverflowTheirFields) {
  constexpr int BARS = 200, NEQ = 6 * BARS;
  std::string model = "A CHAIN OF 200 BARS\r\n" + std::to_string(NEQ) + " " + std::to_string(BARS) + "\r\n";
  for (const char* group : {"200*2.1E6", "200*100", "200*8.1E5", "200*10"}) model += std::string(group) + "\r\n";
  for (int I = 1; I <= BARS; ++I) model += "0 90 90 90 0 90 90 90 0\r\n";
  model += "600*1E6\r\n";
  for (int I = 1; I <= BARS; ++I) {
    for (int k = 1; k <= 12; ++k) {
      const int node = k <= 6 ? I - 1 : I;  // free nodes 1..200 past the fixed end
      model += std::to_string(node == 0 ? 0 : 6 * (node - 1) + (k - 1) % 6 + 1) + (k < 12 ? " " : "\r\n");
    }
  }
  model += std::to_string(NEQ - 6) + "*0 100 5*0\r\n";
  write_file("KARKp0.DAT", model);
  const test_support::RunResult calc = test_support::run_program(FRAMECALC_EXE, "1 1\r\n");
  ASSERT_EQ(calc.status, 0) << calc.err;
  ASSERT_NE(read_file("KARK00.RES").find(" *********"), std::string::npos);

  ASSERT_EQ(read_all(), 0);
  const Report& R = RUN.REPORT;
  EXPECT_EQ(R.NEQ, TOO_WIDE);
  EXPECT_EQ(R.NDISP, NEQ);
  EXPECT_EQ(R.JH, 11);
  EXPECT_EQ(R.MM, TOO_WIDE);
  EXPECT_EQ(R.LOAD[NEQ - 6], 100.0f);
  for (int I : {1, 99, 100, 150, 200}) {
    SCOPED_TRACE(I);
    EXPECT_NEAR(R.FORCE[12 * (I - 1)], -100.0, 1.0);     // F1, end 1
    EXPECT_NEAR(R.FORCE[12 * (I - 1) + 6], 100.0, 1.0);  // F7, end 2
  }
  EXPECT_EQ(RUN.NNODES, BARS + 1);
  // The echo's I3 shows any count from 1000 as asterisks; the loads and
  // displacements the report holds tell the count.
  EXPECT_EQ(count_difference(RUN, NEQ, BARS), "");
  EXPECT_EQ(count_difference(RUN, NEQ + 6, BARS), "its number of unknowns");
}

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

class Positions : public ::testing::Test {
 protected:
  void SetUp() override { copy_results("building-frame"); }
  void TearDown() override { fedisableexcept(FE_ALL_EXCEPT); }
  test_support::ScratchDir dir_;
};

// The building frame: each of its two diagonals' feet is fully restrained,
// a calc node of its own, but stands where a column's foot stands. With
// COS.DAT they are one node; placed from the bars, the rounding of the
// copied angles puts them apart.
TEST_F(Positions, FromCosDatWhenItDescribesTheBars) {
  ASSERT_EQ(read_all(), 0);
  EXPECT_EQ(RUN.PLACED, Placement::from_bars);
  const int placed = RUN.NNODES;
  EXPECT_EQ(placed, RUN.NCALC);

  fs::copy_file(EXAMPLES / "building-frame/COS.DAT", "COS.DAT");
  ASSERT_EQ(read_all(), 0);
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
    ASSERT_EQ(read_all(), 0);
    EXPECT_EQ(RUN.PLACED, Placement::not_its_geometry);
    EXPECT_EQ(RUN.GEOMETRY_BAR, c.bar);
    EXPECT_EQ(RUN.NNODES, RUN.NCALC);
  }
}

}  // namespace
