//===- rounded_math_test.cpp - Correctly rounded cosine and cube ---------===//
//
// Expected values are raw bits, each the exact value rounded to nearest
// (computed in quad precision, not by the code under test). The full proof is
// bench/check_rounded_math, which covers all 2^32 arguments; these tables
// keep the hard ones in every build.
//
//===----------------------------------------------------------------------===//
#include "rounded_math.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <limits>

using namespace stiffness;

namespace {

struct Case {
  std::uint32_t x, expected;
};

constexpr int TRAPPING = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

float from_bits(std::uint32_t b) { return std::bit_cast<float>(b); }
std::uint32_t bits(float v) { return std::bit_cast<std::uint32_t>(v); }

// Angles in degrees converted as the model reader converts them.
std::uint32_t converted(float degrees) { return bits((degrees * 3.1415925f) / 180.0f); }

// Each row also must raise none of the trapping exceptions.
TEST(RoundedCos, HardArguments) {
  const Case table[] = {
      // The angles of the examples, and typed angles where glibc's cosf is
      // one unit off.
      {converted(0.0f), 0x3f800000},
      {converted(30.26f), 0x3f5d1e90},
      {converted(59.74f), 0x3f010137},
      {converted(90.0f), 0x33a22169},  // 7.549790e-8, not 0
      {converted(120.26f), 0xbf010136},
      {converted(180.0f), 0xbf800000},
      {converted(-341.27f), 0x3f727159},
      {converted(-314.94f), 0x3f34d465},
      {converted(-312.78f), 0x3f2ddf11},
      {converted(114.29f), 0xbed29d29},  // of the inclined_cantilever case
      {converted(1e30f), 0xbf1e7bc9},
      // Zeros, subnormals and the edge of "rounds to 1".
      {0x00000000, 0x3f800000},
      {0x80000000, 0x3f800000},
      {0x00000001, 0x3f800000},
      {0x807fffff, 0x3f800000},
      {0x39800000, 0x3f800000},  // 2^-12
      {0x39800001, 0x3f7fffff},
      // Either side of pi/4, where the reduction starts.
      {0x3f490fda, 0x3f3504f4},
      {0x3f490fdb, 0x3f3504f3},
      // Near multiples of pi/2: the cosine is tiny and all its bits come
      // from the reduction.
      {0x3fc90fdb, 0xb33bbd2e},  // nearest pi/2
      {0x40490fdb, 0xbf800000},  // nearest pi
      {0x4096cbe4, 0x324cde2e},  // nearest 3 pi/2
      {0x40c90fdb, 0x3f800000},  // nearest 2 pi
      {0x47c90fdb, 0x3f7fffbb},  // nearest 2^16 pi/2
      {0xef79be45, 0xb0ddeea9},  // the smallest |cos x| of all floats
      // The largest floats and a huge argument.
      {0x7f7fffff, 0x3f5a5f96},
      {0xff7fffff, 0x3f5a5f96},
      {0x7f7ffffe, 0xbf443bd1},
      {0x7149f2ca, 0xbf1c9222},  // 1e30
      // Double results within 16 units of a midpoint: the slow path decides.
      {0xe115cb11, 0x3f78142f},  // the closest of all floats to a midpoint
      {0x3dac4fc0, 0x3f7f182d},
      {0x3e5fa70e, 0x3f79eb10},
      {0x3f8626a5, 0x3eff9eb8},
      {0x424790ce, 0x3f6e4c01},
      {0x4475404c, 0x3f2d324a},
  };
  for (const Case& c : table) {
    std::feclearexcept(FE_ALL_EXCEPT);
    const float got = rounded_cos(from_bits(c.x));
    const int raised = std::fetestexcept(TRAPPING);
    EXPECT_EQ(c.expected, bits(got)) << std::hex << "cos of 0x" << c.x;
    EXPECT_EQ(0, raised) << std::hex << "cos of 0x" << c.x;
  }
}

// Cubes, each with the trapping exceptions it must raise: overflow exactly
// where the cube is beyond the largest float.
TEST(RoundedCube, HardArguments) {
  struct CubeCase {
    std::uint32_t x, expected;
    int raised;
  };
  const CubeCase table[] = {
      {0x00000000, 0x00000000, 0},
      {0x80000000, 0x80000000, 0},  // -0 stays negative
      {0x3f800000, 0x3f800000, 0},
      {0xbf800000, 0xbf800000, 0},
      {0x43c80000, 0x4c742400, 0},  // 400, exact
      {0x442da7cf, 0x4d9fd078, 0},  // 694.622 of building-frame
      // Where glibc's powf is one unit off; 65.25^3 is exactly halfway
      // between two floats and goes to the even one.
      {0x42828000, 0x4887a5be, 0},
      {0x41c0147b, 0x46584526, 0},  // 24.01, of the inclined_cantilever case
      {0x42862e14, 0x48937314, 0},  // 67.09
      // Subnormal and vanishing cubes: 2^-150 is a tie between 0 and the
      // smallest subnormal.
      {0x2a000000, 0x00100000, 0},
      {0x26800001, 0x00000001, 0},
      {0x26800000, 0x00000000, 0},
      {0x00000001, 0x00000000, 0},
      // Both sides of overflow.
      {0x54cb2ff5, 0x7f7fffff, 0},
      {0xd4cb2ff5, 0xff7fffff, 0},
      {0x54cb2ff6, 0x7f800000, FE_OVERFLOW},
      {0x7f7fffff, 0x7f800000, FE_OVERFLOW},
      {0xff7fffff, 0xff800000, FE_OVERFLOW},
  };
  for (const CubeCase& c : table) {
    std::feclearexcept(FE_ALL_EXCEPT);
    const float got = rounded_cube(from_bits(c.x));
    const int raised = std::fetestexcept(TRAPPING);
    EXPECT_EQ(c.expected, bits(got)) << std::hex << "cube of 0x" << c.x;
    EXPECT_EQ(c.raised, raised) << std::hex << "cube of 0x" << c.x;
  }
}

TEST(RoundedMath, InfinityAndNaN) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_TRUE(std::isnan(rounded_cos(inf)));
  EXPECT_TRUE(std::isnan(rounded_cos(-inf)));
  EXPECT_TRUE(std::isnan(rounded_cos(nan)));
  EXPECT_EQ(bits(inf), bits(rounded_cube(inf)));
  EXPECT_EQ(bits(-inf), bits(rounded_cube(-inf)));
  EXPECT_TRUE(std::isnan(rounded_cube(nan)));
}

// Every 4099th float of each sign. The cosine against the C library's
// double cos where that decides the rounding (more than 2^8 of its units from
// a midpoint between floats; it is within 1); the cube against the exact
// cube in quad precision.
TEST(RoundedMath, StridedSweepOverAllFloats) {
  int cos_checked = 0, cos_wrong = 0, cube_wrong = 0;
  for (std::uint64_t b = 0; b < 0x7f800000; b += 4099) {
    for (const std::uint32_t sign : {0u, 0x80000000u}) {
      const float x = from_bits(static_cast<std::uint32_t>(b) | sign);
      const double d = std::cos(static_cast<double>(x));
      const std::uint64_t rest = std::bit_cast<std::uint64_t>(std::fabs(d)) & ((1ull << 29) - 1);
      const std::uint64_t mid = 1ull << 28;
      if ((rest > mid ? rest - mid : mid - rest) > 256) {
        ++cos_checked;
        if (bits(rounded_cos(x)) != bits(static_cast<float>(d)) && ++cos_wrong <= 5)
          ADD_FAILURE() << std::hex << "cos of 0x" << bits(x);
      }
      const float cube = static_cast<float>(static_cast<__float128>(x) * x * x);
      if (bits(rounded_cube(x)) != bits(cube) && ++cube_wrong <= 5)
        ADD_FAILURE() << std::hex << "cube of 0x" << bits(x);
    }
  }
  EXPECT_GT(cos_checked, 1000000);
  EXPECT_EQ(0, cos_wrong);
  EXPECT_EQ(0, cube_wrong);
}

}  // namespace
