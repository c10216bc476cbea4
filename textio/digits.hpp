//===- digits.hpp - Tables shared by the writers of real fields ----------===//
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace textio::digits {

inline constexpr auto POW10 = [] {
  std::array<std::uint64_t, 20> t{};
  t[0] = 1;
  for (int i = 1; i < 20; ++i) t[i] = t[i - 1] * 10;
  return t;
}();

// "00" .. "99": two digits per division.
inline constexpr auto PAIRS = [] {
  std::array<char, 200> t{};
  for (int i = 0; i < 100; ++i) {
    t[2 * i] = static_cast<char>('0' + i / 10);
    t[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return t;
}();

// "E-99" .. "E+99", the exponents that keep their letter.
inline constexpr auto EXPONENTS = [] {
  std::array<char, 4 * 199> t{};
  for (int e = -99; e <= 99; ++e) {
    const int mag = e < 0 ? -e : e;
    char* q = &t[static_cast<std::size_t>(4 * (e + 99))];
    q[0] = 'E';
    q[1] = e < 0 ? '-' : '+';
    q[2] = static_cast<char>('0' + mag / 10);
    q[3] = static_cast<char>('0' + mag % 10);
  }
  return t;
}();

// A value rounded to its first digits: value = 0.DIGITS x 10^exponent with
// `count` digits in `digits`; zero has count 0.
struct Rounded {
  std::uint64_t digits;
  int count;
  int exponent;
};

inline bool is_negative(double value) { return std::bit_cast<std::uint64_t>(value) >> 63 != 0; }

inline bool is_finite(double value) {
  return (std::bit_cast<std::uint64_t>(value) & 0x7FF0'0000'0000'0000ull) != 0x7FF0'0000'0000'0000ull;
}

}  // namespace textio::digits
