//===- decimal.hpp - First 16 decimal digits of a double -----------------===//
//
// Every real field starts from the same 16 digits: the exact decimal value
// cut after 17 significant digits and rounded half up to 16. Integer
// arithmetic only, so no floating-point trap can fire while printing.
//
// A finite double is M x 2^E. Its first 17 digits are T = floor(M 2^E 10^k)
// for the k that puts T in [10^16, 10^17). For the values the programs print
// M 5^k (or M 2^E / 10^-k) fits in 128 bits and T costs a multiply and a
// shift; that path is inline here, as every real field takes it. The rest of
// the range (tiny and huge doubles, tiny floats) goes through a small
// fixed-size big integer in decimal.cpp.
//
//===----------------------------------------------------------------------===//
#pragma once

#include <array>
#include <bit>
#include <cstdint>

namespace textio {

// value = 0.DIGITS x 10^exponent, DIGITS being the 16 decimal digits of
// `digits` (10^15 <= digits < 10^16); zero is {0, 0}.
struct Decimal16 {
  std::uint64_t digits;
  int exponent;
};

// The same with the 17 digits cut from the exact value, before any rounding
// (10^16 <= digits < 10^17).
struct Decimal17 {
  std::uint64_t digits;
  int exponent;
};

namespace decimal_detail {

__extension__ typedef unsigned __int128 u128;

// The largest k with 5^k below 2^128.
inline constexpr int MAX_POW5 = 55;

inline constexpr auto POW5 = [] {
  std::array<u128, MAX_POW5 + 1> t{};
  t[0] = 1;
  for (int i = 1; i <= MAX_POW5; ++i) t[i] = t[i - 1] * 5;
  return t;
}();

inline constexpr auto POW5_BITS = [] {
  std::array<std::uint8_t, MAX_POW5 + 1> t{};
  for (int i = 0; i <= MAX_POW5; ++i) {
    int n = 0;
    for (u128 x = POW5[i]; x != 0; x >>= 1) ++n;
    t[i] = static_cast<std::uint8_t>(n);
  }
  return t;
}();

// 10^0 .. 10^38, the powers that fit in 128 bits.
inline constexpr auto POW10 = [] {
  std::array<u128, 39> t{};
  t[0] = 1;
  for (int i = 1; i < 39; ++i) t[i] = t[i - 1] * 10;
  return t;
}();

inline constexpr std::uint64_t TEN_16 = 10'000'000'000'000'000ull;
inline constexpr std::uint64_t TEN_17 = 100'000'000'000'000'000ull;

// floor(M 2^E 10^k) through the big integer.
std::uint64_t scaled_big(std::uint64_t M, int E, int k);

}  // namespace decimal_detail

// The 17 digits of |value|; `value` must be finite.
inline Decimal17 decimal17(double value) {
  using namespace decimal_detail;
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  const int biased = static_cast<int>((bits >> 52) & 0x7FF);
  std::uint64_t M;
  int E;
  if (biased == 0) {
    if (fraction == 0) return {0, 0};
    M = fraction;
    E = -1074;
  } else {
    M = fraction | (std::uint64_t{1} << 52);
    E = biased - 1075;
  }
  // Fewer bits in M keep more values on the fast path (every float does
  // down to about 1e-27).
  const int zeros = std::countr_zero(M);
  M >>= zeros;
  E += zeros;

  // 2^(b-1) <= value < 2^b gives the decimal exponent exactly or one low.
  const int mbits = std::bit_width(M);
  const int b = mbits + E;
  int X = ((b - 1) * 315653 >> 20) + 1;
  const int k = 17 - X;

  std::uint64_t T;
  if (E >= 0) {
    if (k >= 0)
      T = (M << E) * static_cast<std::uint64_t>(POW10[k]);  // value below 10^18
    else if (b <= 128)
      T = static_cast<std::uint64_t>((u128{M} << E) / POW10[-k]);
    else
      T = scaled_big(M, E, k);
  } else if (k <= MAX_POW5 && mbits + POW5_BITS[k] <= 128) {
    // k >= 1 here: a value with E < 0 is below 2^53
    const u128 p = u128{M} * POW5[k];
    const int s = -E - k;
    T = static_cast<std::uint64_t>(s >= 0 ? p >> s : p << -s);
  } else {
    T = scaled_big(M, E, k);
  }

  // Cut after 17 digits.
  if (T >= TEN_17) {
    T /= 10;
    ++X;
  }
  return {T, X};
}

// The 16 digits of |value|: the 17 rounded half up; `value` must be finite.
inline Decimal16 decimal16(double value) {
  using namespace decimal_detail;
  const Decimal17 x = decimal17(value);
  if (x.digits == 0) return {0, 0};
  const std::uint64_t D = (x.digits + 5) / 10;
  if (D == TEN_16) return {D / 10, x.exponent + 1};
  return {D, x.exponent};
}

}  // namespace textio
