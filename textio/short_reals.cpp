//===- short_reals.cpp - Fw.d and Ew.d of the common shapes, quickly -----===//
//
// The digits come from the 17 cut digits rounded once: cutting to 16 and
// then to n digits, each half up, is floor((T + 5 + 5 x 10^(16-n)) / 10^(17-n))
// for n < 16, as floor(floor(a / b) / c) = floor(a / bc). A carry to n + 1
// digits lands on a power of ten, which both ways print the same.
//
//===----------------------------------------------------------------------===//
#include "short_reals.hpp"

#include "decimal.hpp"
#include "digits.hpp"

#include <cstdint>
#include <cstring>

namespace textio::detail {
namespace {

using namespace digits;

// The first n digits of x, 1 <= n <= 15.
Rounded round_within(Decimal17 x, int n) {
  if (x.digits == 0) return {0, 0, 0};
  const std::uint64_t r = (x.digits + 5 + 5 * POW10[16 - n]) / POW10[17 - n];
  if (r == POW10[n]) return {POW10[n - 1], n, x.exponent + 1};
  return {r, n, x.exponent};
}

// The same for any n: below 1 there is at most a carry into a first digit.
Rounded round_any(Decimal17 x, int n) {
  if (x.digits == 0 || n < 0) return {0, 0, 0};
  if (n == 0) return x.digits + 5 >= 5 * POW10[16] ? Rounded{1, 1, x.exponent + 1} : Rounded{0, 0, 0};
  if (n < 16) return round_within(x, n);
  const std::uint64_t r = (x.digits + 5) / 10;
  if (r == decimal_detail::TEN_16) return {POW10[15], 16, x.exponent + 1};
  return {r, 16, x.exponent};
}

// The low k bytes of a word.
constexpr auto LOW_BYTES = [] {
  std::array<std::uint64_t, 9> t{};
  for (int k = 1; k <= 8; ++k) t[k] = (t[k - 1] << 8) | 0xFF;
  return t;
}();

std::uint32_t pair(std::uint32_t v) {
  std::uint16_t p;
  std::memcpy(&p, &PAIRS[2 * v], 2);
  return p;
}

// The 8 digits of v < 10^count as characters, leading zeros included, the
// first at the lowest address, with the first 8 - count turned into blanks.
// Up to 4 digits take two pairs; more split every lane in two at each step:
// by 10^4 into 32-bit lanes, by 100 into 16-bit, by 10 into bytes, where
// x * 10486 >> 20 is x / 100 below 10^4 and x * 103 >> 10 is x / 10 below 100.
[[gnu::always_inline]] inline std::uint64_t digit_word(std::uint32_t v, int count) {
  std::uint64_t x;
  if (count <= 4) {
    const std::uint32_t high = v / 100;
    x = std::uint64_t{pair(high) | pair(v - 100 * high) << 16} << 32 | 0x3030'3030u;
  } else {
    x = v / 10000 | std::uint64_t{v % 10000} << 32;
    std::uint64_t q = (x * 10486) >> 20 & 0x0000'007F'0000'007Full;
    x = q | (x - 100 * q) << 16;
    q = (x * 103) >> 10 & 0x000F'000F'000F'000Full;
    x = q | (x - 10 * q) << 8 | 0x3030'3030'3030'3030ull;
  }
  return x ^ (0x1010'1010'1010'1010ull & LOW_BYTES[8 - count]);
}

// The field is composed right-aligned in a blank scratch of SHORT_WIDTH.
struct Scratch {
  char bytes[SHORT_WIDTH];
  Scratch() { std::memset(bytes, ' ', sizeof bytes); }
  char* end() { return bytes + SHORT_WIDTH; }
  void put_word(char* at, std::uint64_t word) { std::memcpy(at, &word, 8); }

  // Its last w bytes to out, in two overlapping copies.
  void copy_to(char* out, int w) const {
    const char* from = bytes + SHORT_WIDTH - w;
    if (w >= 16) {
      std::memcpy(out, from, 16);
      std::memcpy(out + w - 16, bytes + SHORT_WIDTH - 16, 16);
    } else if (w >= 8) {
      std::memcpy(out, from, 8);
      std::memcpy(out + w - 8, bytes + SHORT_WIDTH - 8, 8);
    } else if (w >= 4) {
      std::memcpy(out, from, 4);
      std::memcpy(out + w - 4, bytes + SHORT_WIDTH - 4, 4);
    } else if (w >= 2) {
      std::memcpy(out, from, 2);
      std::memcpy(out + w - 2, bytes + SHORT_WIDTH - 2, 2);
    } else {
      out[0] = from[0];
    }
  }
};

void fill_stars(char* out, int w) { std::memset(out, '*', static_cast<std::size_t>(w)); }

}  // namespace

void write_short_f(char* out, int w, int d, double value, int max_digits) {
  if (!is_finite(value)) return write_any_f(out, w, d, value, max_digits);
  const Decimal17 x = decimal17(value);
  const int at = x.exponent + d;
  const Rounded r = round_any(x, at < max_digits ? at : max_digits);
  const bool minus = r.count != 0 && is_negative(value);
  const int before = r.count != 0 && r.exponent > 0 ? r.exponent : 0;
  if (before > 8) return write_any_f(out, w, d, value, max_digits);
  const bool lone_zero = d == 0 && before == 0;
  const int need = (minus ? 1 : 0) + before + (lone_zero ? 1 : 0) + 1 + d;
  if (need > w) return fill_stars(out, w);
  // The field's digits as one integer below 10^16: the rounded digits, then zeros.
  const std::uint64_t all = r.count != 0 ? r.digits * POW10[r.exponent + d - r.count] : 0;
  const std::uint64_t whole = all / POW10[d];
  const auto fraction = static_cast<std::uint32_t>(all - whole * POW10[d]);

  Scratch s;
  char* p = s.end() - d;
  s.put_word(s.end() - 8, digit_word(fraction, d));
  // The whole part's word also blanks what the fraction's left of the point.
  s.put_word(p - 9, digit_word(static_cast<std::uint32_t>(whole), before));
  *--p = '.';
  p -= before;
  if (lone_zero) *--p = '0';
  if (minus) *--p = '-';
  s.copy_to(out, w);
}

void write_short_e(char* out, int w, int d, double value, int max_digits) {
  if (!is_finite(value)) return write_any_e(out, w, d, value, max_digits);
  const Decimal17 x = decimal17(value);
  const int shown = d < max_digits ? d : max_digits;
  const Rounded r = round_within(x, shown);
  if (r.exponent < -99 || r.exponent > 99) return write_any_e(out, w, d, value, max_digits);
  const bool minus = x.digits != 0 && is_negative(value);
  const int need = (minus ? 1 : 0) + 1 + d + 4;
  if (need > w) return fill_stars(out, w);
  const auto all = static_cast<std::uint32_t>(r.digits * POW10[d - r.count]);

  Scratch s;
  char* p = s.end() - 4;
  std::memcpy(p, &EXPONENTS[4 * (r.exponent + 99)], 4);
  s.put_word(p - 8, digit_word(all, d));
  p -= d;
  *--p = '.';
  if (minus) *--p = '-';
  s.copy_to(out, w);
}

}  // namespace textio::detail
