//===- deformation_test.cpp - Drawing scale and deformed positions -------===//
#include "frameplot.hpp"

#include <gtest/gtest.h>

#include <cmath>

using namespace frameplot;

namespace {

// A 100 cm bar along X whose tip moves by `t` along Z.
Deformation scale_for(double t) {
  NodePoints POS{}, TRANS{};
  POS[1] = {100, 0, 0};
  TRANS[0] = {0, 0, t};
  Deformation DEF;
  choose_scale(POS, TRANS, 2, DEF);
  return DEF;
}

TEST(ChooseScale, RoundNumberNearATenthOfTheFrame) {
  struct Row {
    double t;       // translation, cm
    double scale;   // wanted scale: 10 / t rounded to 1, 2 or 5 x 10^k
  } rows[] = {
      {7.936508, 1.0},  // the cantilever of the model example: 1.26
      {1.0, 10.0},      {3.5, 2.0},  // 2.86 is nearer 2 than 5 on a log scale
      {3.0, 5.0},       // 3.33 is nearer 5
      {0.0123, 1000.0}, // 813
      {-0.0021, 5000.0}, {250.0, 0.05}, {1e-30, 1e31},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.t);
    const Deformation DEF = scale_for(r.t);
    EXPECT_DOUBLE_EQ(DEF.SCALE, r.scale);
    EXPECT_DOUBLE_EQ(DEF.LARGEST, std::fabs(r.t));
    EXPECT_EQ(DEF.NODE, 1);
    // "About a tenth": never off by more than the round-number step.
    const double drawn = DEF.SCALE * DEF.LARGEST / 100.0;
    EXPECT_GT(drawn, 0.1 / 2.5);
    EXPECT_LT(drawn, 0.1 * 2.5);
  }
}

TEST(ChooseScale, NoTranslationKeepsScaleOne) {
  const Deformation DEF = scale_for(0.0);
  EXPECT_EQ(DEF.SCALE, 1.0);
  EXPECT_EQ(DEF.NODE, 0);
}

TEST(ChooseScale, SizeIsTheLargestExtentAndLargestIsTheLength) {
  // 300 cm high, 40 wide; translation (3, 4, 0) is 5 cm: 30 / 5 = 6 -> 5.
  NodePoints POS{}, TRANS{};
  POS[1] = {40, 0, 0};
  POS[2] = {40, 0, 300};
  TRANS[2] = {3, 4, 0};
  TRANS[1] = {0, 0, -4.9};
  Deformation DEF;
  choose_scale(POS, TRANS, 3, DEF);
  EXPECT_DOUBLE_EQ(DEF.LARGEST, 5.0);
  EXPECT_EQ(DEF.NODE, 3);
  EXPECT_DOUBLE_EQ(DEF.SCALE, 5.0);
}

TEST(DeformNodes, PositionPlusScaledTranslation) {
  NodePoints POS{}, TRANS{}, DEFPOS{};
  POS[0] = {1, 2, 3};
  POS[1] = {100, 0, 0};
  TRANS[0] = {0.5, -0.25, 2};
  deform_nodes(POS, TRANS, 2, 4.0, DEFPOS);
  EXPECT_EQ(DEFPOS[0], (Point{3, 1, 11}));
  EXPECT_EQ(DEFPOS[1], (Point{100, 0, 0}));
}

}  // namespace
