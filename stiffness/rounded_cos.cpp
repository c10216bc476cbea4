//===- rounded_cos.cpp - Correctly rounded cosine of a float -------------===//
//
// x = k pi/2 + r with |r| <= pi/4, and cos x is cos r, -sin r, -cos r or
// sin r as k mod 4 is 0, 1, 2 or 3. Write f = x 2/pi - k. Over all floats
// |x| >= pi/4, |f| is never below 2^-29.8 (the exhaustive check prints the
// nearest approach of a float to a multiple of pi/2); the bounds rest on it.
//
// Exact reduction, for every float. |x| = m 2^e with m < 2^24, so the bits
// of 2/pi above weight 2^(1-e) only add multiples of 4 to x 2/pi, and 192
// bits from there on give x 2/pi mod 4 as a fixed-point number with 190
// fraction bits, short by less than m 2^-190 < 2^-166: f to 2^-130 relatively.
// Its top 64 bits, converted to double, give f within 1.01 * 2^-53.
//
// Short reduction, for |x| < 2^16, in double: 2/pi = C1 + C2 + C3 + tail
// with C1, C2 of 29 and 27 bits, so x C1 and x C2 are exact, C3 the next 53
// bits rounded and the tail below 2^-111. k is x C1 rounded to an integer;
// x C1 - k is exact (Sterbenz, k >= 1); adding x C2 and then x C3 rounds
// twice, each within 2^-53 of a sum within 2^-12 of f, and x C3 and the
// tail add below 2^-94 absolutely: f within 2.01 * 2^-53 relatively.
//
// Fast path, in double. r = |f| times pi/2 rounded to double (2^-54.5), one
// product (2^-53): r within 3.72 * 2^-53 relatively at most, which moves
// cos r by at most (pi/4) tan(pi/4) times as much relatively and sin r at
// most as much. Taylor polynomials up to r^16 and r^17 leave out less than
// 2^-58 of the result for |r| <= pi/4 (or a hair above, when x C1 is near a
// half); Horner's scheme adds at most 2 * 2^-53 (the terms after the first
// two are below a tenth of the result). The double y is thus within
// 5.8 * 2^-53 < 2^-50 of |cos x| relatively, i.e. within 8 units in its last
// place. Rounding y to float is then right unless y lies within 8 units of
// a midpoint between two floats; the test takes 16.
//
// Slow path, for those few arguments (about one in 2^23), from the exact
// reduction in 128-bit fixed point: r and the Taylor series to the last
// nonzero term with 127 fraction bits, within 128 units of 2^-127 in all;
// |cos x| is never below 2^-29.2, so that is 2^-90 relatively, far below the
// distance of any float's cosine from a midpoint (the exhaustive check over
// all 2^32 floats finds none closer than 2^-55.9 relatively). The rounding to
// float is done on the integer.
//
//===----------------------------------------------------------------------===//
#include "rounded_math.hpp"

#include <bit>
#include <cstdint>

namespace stiffness {

namespace {

using u32 = std::uint32_t;
using u64 = std::uint64_t;
using u128 = unsigned __int128;

// 2/pi * 2^-26, most significant bit first: word w holds the bits of weight
// 2^-(64w+1) ... 2^-(64w+64). The leading zeros let the window of the
// smallest reduced argument (e = -24) start at bit 0.
constexpr int LEADING_ZEROS = 26;
constexpr u64 TWO_OVER_PI[6] = {
    0x00000028be60db93, 0x91054a7f09d5f47d, 0x4d377036d8a5664f,
    0x10e4107f9458eaf7, 0xaef1586dc91b8e90, 0x9374b801924bba82,
};

// pi/2 * 2^127, truncated.
constexpr u128 HALF_PI_FIXED = (u128{0xc90fdaa22168c234} << 64) | 0xc4c6628b80dc1cd1;
constexpr u128 ONE_FIXED = u128{1} << 127;

constexpr u32 TINY = 0x39800000;           // 2^-12: cos rounds to 1 up to here
constexpr u32 QUARTER_PI_UP = 0x3f490fdb;  // the float just above pi/4
constexpr u32 SHORT_REDUCTION_END = 0x47800000;  // 2^16
constexpr u32 INFINITE = 0x7f800000;

// Word k of the 2/pi bits starting at bit j (0 <= j <= 128).
u64 two_over_pi_word(int j, int k) {
  const int w = j / 64 + k, s = j % 64;
  return (TWO_OVER_PI[w] << s) | ((TWO_OVER_PI[w + 1] >> 1) >> (63 - s));
}

// The nearest k to |x| 2/pi, modulo 4, and |f| = ||x| 2/pi - k| * 2^128 for
// |x| >= 1/2 given by its bits.
struct Reduced {
  int quadrant;
  bool negative;  // f < 0
  u128 magnitude;
};

Reduced reduce(u32 abs_bits) {
  const u64 m = (abs_bits & 0x7fffff) | 0x800000;
  const int e = static_cast<int>(abs_bits >> 23) - 150;
  const int j = e + LEADING_ZEROS - 2;
  // m times the 192-bit window, modulo 2^192: 2 integer bits, 190 fraction bits.
  const u128 low = u128{m} * two_over_pi_word(j, 2);
  const u128 mid = u128{m} * two_over_pi_word(j, 1) + static_cast<u64>(low >> 64);
  const u64 top = m * two_over_pi_word(j, 0) + static_cast<u64>(mid >> 64);
  const u64 fraction_lo = static_cast<u64>(mid);
  const u64 fraction_lowest = static_cast<u64>(low);

  Reduced red;
  red.negative = (top >> 61) & 1;  // fraction >= 1/2: k rounds up
  red.quadrant = static_cast<int>((top >> 62) + red.negative) & 3;
  const u128 f = (u128{top} << 66) | (u128{fraction_lo} << 2) | (fraction_lowest >> 62);
  red.magnitude = red.negative ? -f : f;
  return red;
}

// cos r and sin r for |r| <= pi/4: Taylor's polynomials, coefficients 1/n!
// correctly rounded (n! is exact in double up to 18!).
double cos_poly(double r) {
  const double z = r * r;
  double q = 1.0 / 20922789888000.0;
  q = -1.0 / 87178291200.0 + z * q;
  q = 1.0 / 479001600.0 + z * q;
  q = -1.0 / 3628800.0 + z * q;
  q = 1.0 / 40320.0 + z * q;
  q = -1.0 / 720.0 + z * q;
  q = 1.0 / 24.0 + z * q;
  q = -0.5 + z * q;
  return 1.0 + z * q;
}

double sin_poly(double r) {
  const double z = r * r;
  double q = 1.0 / 355687428096000.0;
  q = -1.0 / 1307674368000.0 + z * q;
  q = 1.0 / 6227020800.0 + z * q;
  q = -1.0 / 39916800.0 + z * q;
  q = 1.0 / 362880.0 + z * q;
  q = -1.0 / 5040.0 + z * q;
  q = 1.0 / 120.0 + z * q;
  q = -1.0 / 6.0 + z * q;
  return r + (r * z) * q;
}

// Whether y > 0 lies within 16 units in its last place of a midpoint
// between two floats: the 29 bits a float does not keep are then near
// 1000...0.
bool near_midpoint(double y) {
  constexpr u64 MIDPOINT = u64{1} << 28;
  const u64 rest = std::bit_cast<u64>(y) & ((u64{1} << 29) - 1);
  return (rest > MIDPOINT ? rest - MIDPOINT : MIDPOINT - rest) <= 16;
}

// floor(a b / 2^127) for a, b <= 2^128 - 1 with a b < 2^255.
u128 mul_fixed(u128 a, u128 b) {
  const u64 a1 = static_cast<u64>(a >> 64), a0 = static_cast<u64>(a);
  const u64 b1 = static_cast<u64>(b >> 64), b0 = static_cast<u64>(b);
  const u128 p00 = u128{a0} * b0, p01 = u128{a0} * b1, p10 = u128{a1} * b0, p11 = u128{a1} * b1;
  const u128 mid = (p00 >> 64) + static_cast<u64>(p01) + static_cast<u64>(p10);
  const u128 high = p11 + (p01 >> 64) + (p10 >> 64) + (mid >> 64);
  return (high << 1) | (static_cast<u64>(mid) >> 63);
}

// cos r or sin r times 2^127 for r = R 2^-127 in [0, pi/4]: each term is
// the previous one times r^2 / (n (n+1)), truncated, till it vanishes.
u128 fixed_cos_sin(u128 R, bool sine) {
  const u128 Z = mul_fixed(R, R);
  u128 term = sine ? R : ONE_FIXED;
  u128 sum = term;
  bool subtract = true;
  for (u64 n = sine ? 2 : 1; term != 0; n += 2, subtract = !subtract) {
    term = mul_fixed(term, Z) / (n * (n + 1));
    sum = subtract ? sum - term : sum + term;
  }
  return sum;
}

// Whether cos x is negative: -sin r in quadrant 1, sin r in 3, -cos r in 2.
bool negative_result(int quadrant, bool f_negative) {
  return quadrant & 1 ? (quadrant == 1) != f_negative : quadrant == 2;
}

int leading_zeros(u128 v) {
  const u64 hi = static_cast<u64>(v >> 64);
  return hi != 0 ? std::countl_zero(hi) : 64 + std::countl_zero(static_cast<u64>(v));
}

// V 2^-127, 2^-40 < V 2^-127 <= 1, rounded to float, ties to even.
float fixed_to_float(u128 V) {
  const int p = 127 - leading_zeros(V);  // V 2^-127 in [2^(p-127), 2^(p-126))
  const int shift = p - 23;
  u64 M = static_cast<u64>(V >> shift);
  const u128 rest = V & ((u128{1} << shift) - 1), half = u128{1} << (shift - 1);
  if (rest > half || (rest == half && (M & 1) != 0)) ++M;
  // M 2^(p-150) with M in [2^23, 2^24]: adding M carries into the exponent.
  return std::bit_cast<float>((static_cast<u32>(p - 1) << 23) + static_cast<u32>(M));
}

constexpr double HALF_PI = 0x1.921fb54442d18p0;

// The slow path for |x| > 2^-12, from the exact reduction.
[[gnu::noinline, gnu::cold]] float slow_cos(u32 ax) {
  if (ax < QUARTER_PI_UP) {  // r = |x|
    const int e = static_cast<int>(ax >> 23) - 150;  // -35 and above here
    return fixed_to_float(fixed_cos_sin(u128{(ax & 0x7fffff) | 0x800000} << (e + 127), false));
  }
  const Reduced red = reduce(ax);
  const float v = fixed_to_float(fixed_cos_sin(mul_fixed(red.magnitude, HALF_PI_FIXED) >> 1, red.quadrant & 1));
  return negative_result(red.quadrant, red.negative) ? -v : v;
}

// cos x from r = |f| pi/2 in double, or from the slow path.
float from_reduced(double r, int quadrant, bool f_negative, u32 ax) {
  if (r != 0.0) {
    const double y = quadrant & 1 ? sin_poly(r) : cos_poly(r);
    if (!near_midpoint(y)) {
      const float v = static_cast<float>(y);
      return negative_result(quadrant, f_negative) ? -v : v;
    }
  }
  return slow_cos(ax);
}

// |x| >= 2^16: the fast path from the exact reduction.
[[gnu::noinline]] float cos_of_large(u32 ax) {
  const Reduced red = reduce(ax);
  const u64 f_hi = static_cast<u64>(red.magnitude >> 64);
  double r = 0.0;
  if (f_hi != 0) {  // |f| >= 2^-64, as it always is
    const int n = std::countl_zero(f_hi);
    const u64 f_top = (f_hi << n) | ((static_cast<u64>(red.magnitude) >> 1) >> (63 - n));
    // |f| = (f_top / 2) 2^(-63-n); the scale is folded into pi/2.
    const double scaled_half_pi =
        std::bit_cast<double>(std::bit_cast<u64>(HALF_PI) - (static_cast<u64>(63 + n) << 52));
    r = static_cast<double>(static_cast<std::int64_t>(f_top >> 1)) * scaled_half_pi;
  }
  return from_reduced(r, red.quadrant, red.negative, ax);
}

}  // namespace

float rounded_cos(float x) {
  const u32 ax = std::bit_cast<u32>(x) & 0x7fffffff;
  // 1 - x^2/2 < cos x <= 1 and x^2/2 <= 2^-25: above the midpoint below 1.
  if (ax <= TINY) return 1.0f;
  if (ax >= INFINITE) return x - x;  // NaN, and for an infinity the invalid exception

  if (ax < QUARTER_PI_UP) {  // r = |x| as it stands
    const double y = cos_poly(std::bit_cast<float>(ax));
    return near_midpoint(y) ? slow_cos(ax) : static_cast<float>(y);
  }
  if (ax >= SHORT_REDUCTION_END) return cos_of_large(ax);

  constexpr double C1 = 0x1.45f306dp-1, C2 = 0x1.9391054p-30, C3 = 0x1.4fe13abe8fa9ap-59;
  constexpr double ROUNDER = 0x1.8p52;  // adding it rounds to an integer
  const double a = std::bit_cast<float>(ax);
  const double t = a * C1;
  const double shifted = t + ROUNDER;
  const double k = shifted - ROUNDER;
  const double f = ((t - k) + a * C2) + a * C3;
  const bool negative = f < 0.0;
  const int quadrant = static_cast<int>(std::bit_cast<u64>(shifted) & 3);
  return from_reduced((negative ? -f : f) * HALF_PI, quadrant, negative, ax);
}

}  // namespace stiffness
