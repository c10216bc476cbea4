//===- assemble_band_test.cpp - Band assembly of the global matrix -------===//
#include "fixtures.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <memory>

using namespace stiffness;

namespace {

constexpr float UNTOUCHED = 99.0f;

struct Model {
  std::unique_ptr<BarTable> BARS = std::make_unique<BarTable>();
  std::unique_ptr<BandMatrix> BAND = std::make_unique<BandMatrix>();
  IndexMatrix INDEX{};
  int NBARS = 0, NEQ = 0, JH = 1, MM = 0;

  Model(std::vector<Column> columns, int neq, int jh, unsigned seed = 3) : NEQ(neq), JH(jh) {
    std::mt19937 gen(seed);
    NBARS = static_cast<int>(columns.size());
    lay_out_bars(*BARS, NBARS);
    for (int b = 1; b <= NBARS; ++b) put_bar(*BARS, b, random_bar(gen));
    INDEX = index_of(columns);
    MM = static_cast<int>(band_entries(NEQ, JH));
    BAND->fill(UNTOUCHED);
  }
  void assemble() { assemble_band_matrix(*BAND, *BARS, NBARS, NEQ, JH, MM, INDEX); }
  float band(int r, int c) const { return (*BAND)[band_position(r, c, NEQ, JH) - 1]; }
  // K(I, J) of bar `bar`, either order, as the bar's matrix holds it.
  float K(int bar, int I, int J) const { return coefficient(*BARS, I, J, bar); }
};

TEST(AssembleBand, OneBarNumberedOneToTwelveIsItsOwnPackedMatrix) {
  Model model({{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}}, 12, 11);
  ASSERT_EQ(78, model.MM);
  model.assemble();
  std::array<float, 78> KB;
  bar_stiffness_matrix(*model.BARS, 1, KB);
  for (int p = 1; p <= 78; ++p) EXPECT_EQ(KB[p - 1], (*model.BAND)[p - 1]) << p;
  EXPECT_EQ(UNTOUCHED, (*model.BAND)[78]);
}

TEST(AssembleBand, OneBarNumberedBackwards) {
  Model model({{12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}}, 12, 11);
  model.assemble();
  for (int I = 1; I <= 12; ++I)
    for (int J = 1; J <= I; ++J) EXPECT_EQ(model.K(1, I, J), model.band(13 - I, 13 - J)) << I << "," << J;
}

TEST(AssembleBand, RestrainedEndAddsOnlyItsNumberedRows) {
  // A cantilever: the second end is fixed.
  Model model({{1, 2, 3, 4, 5, 6, 0, 0, 0, 0, 0, 0}}, 6, 5);
  ASSERT_EQ(21, model.MM);
  model.assemble();
  for (int I = 1; I <= 6; ++I)
    for (int J = I; J <= 6; ++J) EXPECT_EQ(model.K(1, I, J), model.band(I, J)) << I << "," << J;
  EXPECT_EQ(UNTOUCHED, (*model.BAND)[21]);
}

// NEQ = 4, JH = 2: the nine elements are K(1,1) K(1,2) K(1,3) K(2,2) K(2,3)
// K(2,4) K(3,3) K(3,4) K(4,4); bar 1 holds unknowns 1-3, bar 2 unknowns 2-4.
TEST(AssembleBand, SmallBandLayout) {
  Model model({{1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 2, 3, 4, 0, 0, 0}}, 4, 2);
  ASSERT_EQ(9, model.MM);
  model.assemble();
  auto K1 = [&](int r, int c) { return model.K(1, r, c); };
  auto K2 = [&](int r, int c) { return model.K(2, r + 5, c + 5); };
  const float expected[9] = {K1(1, 1), K1(1, 2), K1(1, 3),
                             K1(2, 2) + K2(2, 2), K1(2, 3) + K2(2, 3), K2(2, 4),
                             K1(3, 3) + K2(3, 3), K2(3, 4),
                             K2(4, 4)};
  for (int p = 1; p <= 9; ++p) EXPECT_EQ(expected[p - 1], (*model.BAND)[p - 1]) << p;
  EXPECT_EQ(UNTOUCHED, (*model.BAND)[9]);
}

// Three bars whose first ends meet at unknowns 1-6: the sums there are
// formed bar 1, bar 2, bar 3, which the last bits show.
TEST(AssembleBand, SharedNodeSumsInBarOrder) {
  std::vector<Column> columns;
  for (int b = 1; b <= 3; ++b)
    columns.push_back({1, 2, 3, 4, 5, 6, 6 * b + 1, 6 * b + 2, 6 * b + 3, 6 * b + 4, 6 * b + 5, 6 * b + 6});
  Model model(columns, 24, 23, 11);
  model.assemble();
  int order_shows = 0;
  for (int I = 1; I <= 6; ++I)
    for (int J = I; J <= 6; ++J) {
      const float v1 = model.K(1, I, J), v2 = model.K(2, I, J), v3 = model.K(3, I, J);
      const float in_order = (v1 + v2) + v3;
      EXPECT_EQ(std::bit_cast<std::uint32_t>(in_order), std::bit_cast<std::uint32_t>(model.band(I, J)))
          << I << "," << J;
      if (in_order != (v3 + v2) + v1) ++order_shows;
    }
  EXPECT_GT(order_shows, 0) << "the fixture cannot tell the orders apart";
  // Away from the shared node each position has one bar's coefficient.
  for (int b = 1; b <= 3; ++b)
    for (int I = 1; I <= 12; ++I)
      for (int J = 7; J <= 12; ++J)
        if (I <= 6 || I <= J) {
          const int r = I <= 6 ? I : 6 * b + I - 6, c = 6 * b + J - 6;
          EXPECT_EQ(model.K(b, I, J), model.band(r, c)) << b << ": " << I << "," << J;
        }
}

// Both ends of a bar on one unknown: both orders of the pair add, so the
// rigid motion leaves exactly nothing.
TEST(AssembleBand, RepeatedNumberAddsBothOrders) {
  Model model({{1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0}}, 1, 1);
  ASSERT_EQ(1, model.MM);
  model.assemble();
  EXPECT_EQ(0.0f, (*model.BAND)[0]);
  EXPECT_NE(0.0f, model.K(1, 1, 1));
}

TEST(AssembleBand, NothingToClearOrAdd) {
  Model model({}, 0, 1);
  ASSERT_GT(1, model.MM);
  model.assemble();
  EXPECT_EQ(UNTOUCHED, (*model.BAND)[0]);
}

TEST(AssembleBandDeathTest, NumbersOutsideTheMatrixAreCallerBugs) {
  // 7 with NEQ = 4, JH = 1 would land on K(4,4), inside the band.
  Model aliasing({{7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}, 4, 1);
  EXPECT_DEATH(aliasing.assemble(), "");
  Model negative({{1, 0, 0, 0, 0, 0, -2, 0, 0, 0, 0, 0}}, 4, 1);
  EXPECT_DEATH(negative.assemble(), "");
  Model too_many({{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}}, 1, 1);
  too_many.MM = MAX_BAND + 1;
  EXPECT_DEATH(too_many.assemble(), "");
}

}  // namespace
