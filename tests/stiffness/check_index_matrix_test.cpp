//===- check_index_matrix_test.cpp - Half-band width and its warning -----===//
#include "fixtures.hpp"
#include "run_capture.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

// The warning in code page 866 (its carriage-control blank is not shown),
// then the empty record.
const std::string WARNING_LINES =
    "\x8F\x50\x4F\x42\x45\x50\x9C\x20\x4D\x41\x54\x50\x88\x96\x93\x20\x88\x48\x84\x45\x4B\x43\x4F\x42"
    "\r\n\r\n";

struct JhCase {
  const char* name;
  std::vector<Column> bars;
  int JH;
  int LAST_BAR_MAX;  // -77: left as it was
  int warnings;
};

const JhCase CASES[] = {
    {"no bars", {}, 1, -77, 0},
    {"zeros never count as smallest", {{0, 0, 5, 0, 0, 0, 9, 0, 0, 0, 0, 7}}, 4, 9, 0},
    {"single numbers give 1, not 0",
     {{0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0}, {3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}, 1, 3, 0},
    {"equal numbers give 1", {{2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2}}, 1, 2, 0},
    {"order in a column does not matter",
     {{13, 14, 15, 16, 17, 18, 1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6, 13, 14, 15, 16, 17, 18}}, 17, 18, 0},
    {"widest bar wins", {{1, 2, 3, 0, 0, 0, 4, 5, 6, 0, 0, 0}, {4, 0, 0, 0, 0, 0, 30, 0, 0, 0, 0, 0},
                         {30, 31, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}, 26, 31, 0},
    {"last bar only", {{1, 0, 0, 0, 0, 0, 40, 0, 0, 0, 0, 0}, {7, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}, 39, 8, 0},
    {"bar without unknowns changes nothing",
     {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, Column{}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}, 11, 12, 2},
    {"only a bar without unknowns", {Column{}}, 1, -77, 1},
};

TEST(CheckIndexMatrix, HalfBandWidthLastNumberAndWarnings) {
  for (const JhCase& c : CASES) {
    SCOPED_TRACE(c.name);
    const IndexMatrix INDEX = index_of(c.bars);
    const int NBARS = static_cast<int>(c.bars.size());
    int JH = -5, LAST_BAR_MAX = -77;
    test_support::ScratchDir dir;
    auto run = test_support::run_in_process([&] { check_index_matrix(JH, LAST_BAR_MAX, INDEX, NBARS); });
    EXPECT_EQ(c.JH, JH);
    EXPECT_EQ(c.LAST_BAR_MAX, LAST_BAR_MAX);
    std::string expected;
    for (int k = 0; k < c.warnings; ++k) expected += WARNING_LINES;
    EXPECT_EQ(expected + "Stop - Program terminated.\r\n", run.out);
  }
}

}  // namespace
