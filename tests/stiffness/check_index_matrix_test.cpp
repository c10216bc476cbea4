//===- check_index_matrix_test.cpp - Half-band width of the numbering ----===//
#include "fixtures.hpp"

#include <gtest/gtest.h>

using namespace stiffness;

namespace {

// Runs check_index_matrix on small index matrices and compares the two numbers it writes and the
// count it returns with a table. Each row lists 12 numbers per bar, which index_of packs into the
// matrix before the call.
struct JhCase {
  const char* name;
  std::vector<Column> bars;
  int JH;
  int LAST_BAR_MAX;  // -77: left as it was
  int without_unknowns;
};

// In the widest bar row the spreads of nonzero numbers are 6 - 1 = 5, 30 - 4 = 26 and 31 - 30 = 1,
// so JH is 26, while the last bar alone sets 31.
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

TEST(CheckIndexMatrix, HalfBandWidthLastNumberAndBarsWithoutUnknowns) {
  for (const JhCase& c : CASES) {
    SCOPED_TRACE(c.name);
    const IndexMatrix INDEX = index_of(c.bars);
    const int NBARS = static_cast<int>(c.bars.size());
    // No row expects -5, so JH must be written even without bars; -77 matches the table's mark for
    // an output left alone.
    int JH = -5, LAST_BAR_MAX = -77;
    EXPECT_EQ(c.without_unknowns, check_index_matrix(JH, LAST_BAR_MAX, INDEX, NBARS));
    EXPECT_EQ(c.JH, JH);
    EXPECT_EQ(c.LAST_BAR_MAX, LAST_BAR_MAX);
  }
}

}  // namespace
