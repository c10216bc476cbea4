//===- bar_rotation_test.cpp - A bar's local axes from its nine angles ----===//
#include "bar_rotation.hpp"

#include <gtest/gtest.h>

#include <cmath>

using namespace results;

namespace {

TEST(CosDegrees, RightAnglesAreExact) {
  for (double d : {90.0, -90.0, 270.0, 450.0}) EXPECT_EQ(0.0, cos_degrees(d)) << d;
  EXPECT_EQ(1.0, cos_degrees(0));
  EXPECT_EQ(-1.0, cos_degrees(180));
  EXPECT_EQ(1.0, cos_degrees(-360));
  for (double d : {0.01, 30.0, 45.0, 59.74, 123.4, 179.99, 200.0, -75.0})
    EXPECT_NEAR(std::cos(d * M_PI / 180), cos_degrees(d), 1e-15) << d;
}

// The portal's first column as typed: local x up Z, y along Y, z along -X.
// Every cosine of a right angle is 0, not cos(pi/2) rounded.
TEST(BarRotation, TheAnglesInTheirOrderExactAtRightAngles) {
  const float degrees[9] = {90, 90, 0, 90, 0, 90, 180, 90, 90};
  EXPECT_EQ(bar_rotation(degrees), (Rotation{0, 0, 1, 0, 1, 0, -1, 0, 0}));
  const float tilted[9] = {60, 90, 30, 90, 0, 90, 150, 90, 60};
  const Rotation l = bar_rotation(tilted);
  EXPECT_NEAR(l[0], 0.5, 1e-15);
  EXPECT_NEAR(l[2], std::sqrt(3.0) / 2, 1e-15);
  EXPECT_EQ(l[1], 0.0);
  EXPECT_NEAR(l[6], -std::sqrt(3.0) / 2, 1e-15);
}

}  // namespace
