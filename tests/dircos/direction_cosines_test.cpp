//===- direction_cosines_test.cpp - Bits of the bar geometry -------------===//
//
// The printed digits rarely show which steps run in float and which in
// double, so the results are pinned to the bit here. The expected values
// come from an independent recomputation (tests/cases/dircos/reference.py)
// with the same steps: w and its length in float, everything else double.
//
//===----------------------------------------------------------------------===//
#include "direction_cosines.hpp"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>

using namespace dircos;

namespace {

struct Bar {
  const char* name;
  std::array<float, 9> COORD;  // X1, X2, X3, Y1, Y2, Y3, Z1, Z2, Z3
  double L;
  std::array<double, 9> COSINES;
  std::array<double, 9> ANGLES;
};

const Bar BARS[] = {
    {"skew, tiny negative checks",
     {-15.8f, 13.4f, 2.3f, 5.1f, 5.0f, 7.2f, -0.4f, -19.9f, 11.9f},
     0x1.18e6c25c29e39p+5,
     {0x1.a9c89754ca682p-1, -0x1.754a12533689cp-9, -0x1.1c577d5c12921p-1,
      -0x1.c67255194ec34p-5, 0x1.fd36e6ddd801cp-1, -0x1.6924a6c509f9fp-4,
      0x1.1aec613f192a4p-1, 0x1.aa84f2f0e2dcap-4, 0x1.a762dd56bd4a9p-1},
     {0x1.0de2a7bd4bff3p+5, 0x1.68a71735313b7p+6, 0x1.eef0cf52dec8bp+6,
      0x1.74b867332824dp+6, 0x1.7eadc4e9b8ef4p+2, 0x1.7c3bb7d4f5bf3p+6,
      0x1.c3a4d4c0248b2p+5, 0x1.5017768729aa2p+6, 0x1.11b9d43cd76efp+5}},
    // The float length of w leaves t7 just above 1: its angle is held at 0.
    {"t7 above 1",
     {0, 0, 1, 0, 8, 0, 0, 7, 0},
     0x1.542a278d2d036p+3,
     {0x0p+0, 0x1.8151bb86fee1dp-1, 0x1.512784161f059p-1,
      0x0p+0, -0x1.5127840000000p-1, 0x1.8151bc0000000p-1,
      0x1.000000263fc3fp+0, 0x0p+0, -0x0p+0},
     {0x1.67ffff57ed64ep+6, 0x1.497cc5bb7e052p+5, 0x1.868338f45cc4ap+5,
      0x1.67ffff57ed64ep+6, 0x1.065f3114420dfp+7, 0x1.497cc516fc2e1p+5,
      0x0p+0, 0x1.67ffff57ed64ep+6, 0x1.67ffff57ed64ep+6}},
    // ... and here just below -1: held at 180 degrees (pi over pi').
    {"t7 below -1",
     {0, 0, -1, 0, 3, 0, 0, 2, 0},
     0x1.cd82b446159f3p+1,
     {0x0p+0, 0x1.aa027f059dce1p-1, 0x1.1c01aa03be896p-1,
      0x0p+0, 0x1.1c01aa0000000p-1, -0x1.aa02800000000p-1,
      -0x1.00000067209c6p+0, 0x0p+0, 0x0p+0},
     {0x1.67ffff57ed64ep+6, 0x1.0d8541a1ac44bp+5, 0x1.c27abd0e2e851p+5,
      0x1.67ffff57ed64ep+6, 0x1.c27abd1235dc1p+5, 0x1.249eaf5488ce5p+7,
      0x1.67ffff57ed64ep+7, 0x1.67ffff57ed64ep+6, 0x1.67ffff57ed64ep+6}},
};

std::uint64_t bits(double v) { return std::bit_cast<std::uint64_t>(v); }

TEST(DirectionCosines, EveryStepToTheBit) {
  for (const Bar& bar : BARS) {
    SCOPED_TRACE(bar.name);
    const double L = bar_length(bar.COORD);
    EXPECT_EQ(bits(bar.L), bits(L));
    std::array<double, 9> COSINES{};
    direction_cosines(bar.COORD, L, COSINES);
    for (int k = 0; k < 9; ++k) EXPECT_EQ(bits(bar.COSINES[k]), bits(COSINES[k])) << "t" << k + 1;
    cosines_to_angles(COSINES);
    for (int k = 0; k < 9; ++k) EXPECT_EQ(bits(bar.ANGLES[k]), bits(COSINES[k])) << "angle " << k + 1;
  }
}

TEST(DirectionCosines, CheckValuesOfTheSkewBar) {
  std::array<double, 9> COSINES{};
  direction_cosines(BARS[0].COORD, bar_length(BARS[0].COORD), COSINES);
  std::array<double, 6> CHECK{};
  check_values(COSINES, CHECK);
  // x.z and y.z come out a rounding error below zero (printed as .0).
  const std::array<double, 6> WANT = {0x1p+0, 0x1.fffffc8dd24a4p-1, 0x1.fffffc8dd24a4p-1,
                                      0x1.76f866p-34, -0x1p-54, -0x1p-56};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(bits(WANT[k]), bits(CHECK[k])) << "s" << k + 1;
}

}  // namespace
